/*
 * Links and unlinks items for the plain and the polymorphic list, which share no base class. Both
 * pass their first and last pointers to the same ListLinks template, which works directly on the
 * links inside the items. A null item is ignored throughout.
 */
#include "kel32/libs/Shared/BaseList.h"

#include "platform/PlatListLinks.h"

// Both item types let this name their links.
struct ListLinkOps
{
    // The link members are protected, so they are named inside this struct, which both item types
    // make a friend.
    template <class ITEM>
    using Links = plat::ListLinks<ITEM, &ITEM::m_pNext, &ITEM::m_pPrev>;
};

void CBaseList::InsertFirst(CBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Links<CBaseListItem>::LinkFirst(m_pFirst, m_pLast, pItem);
}

void CBaseList::InsertLast(CBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Links<CBaseListItem>::LinkLast(m_pFirst, m_pLast, pItem);
}

// The anchor must already be in this list, as an item keeps no record of which list holds it.
void CBaseList::InsertAfter(CBaseListItem* pAnchor, CBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Links<CBaseListItem>::LinkAfter(m_pFirst, m_pLast, pAnchor, pItem);
}

void CBaseList::InsertBefore(CBaseListItem* pAnchor, CBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Links<CBaseListItem>::LinkBefore(m_pFirst, m_pLast, pAnchor, pItem);
}

// The item must be in this list, because this list's ends are the ones passed along for updating.
void CBaseList::Delete(CBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Links<CBaseListItem>::Unlink(m_pFirst, m_pLast, pItem);
}

void CVirtBaseList::InsertFirst(CVirtBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Links<CVirtBaseListItem>::LinkFirst(m_pFirst, m_pLast, pItem);
}

void CVirtBaseList::InsertLast(CVirtBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Links<CVirtBaseListItem>::LinkLast(m_pFirst, m_pLast, pItem);
}

void CVirtBaseList::InsertAfter(CVirtBaseListItem* pAnchor, CVirtBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Links<CVirtBaseListItem>::LinkAfter(m_pFirst, m_pLast, pAnchor, pItem);
}

void CVirtBaseList::InsertBefore(CVirtBaseListItem* pAnchor, CVirtBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Links<CVirtBaseListItem>::LinkBefore(m_pFirst, m_pLast, pAnchor, pItem);
}

void CVirtBaseList::Delete(CVirtBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Links<CVirtBaseListItem>::Unlink(m_pFirst, m_pLast, pItem);
}
