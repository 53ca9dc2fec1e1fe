#include "kel32/libs/Shared/BaseList.h"

// Both lists share one set of link operations over their item type.
struct ListLinkOps
{
    template <class ITEM>
    static void LinkFirst(ITEM*& pFirst, ITEM*& pLast, ITEM* pItem)
    {
        pItem->m_pNext = pFirst;
        pItem->m_pPrev = nullptr;
        if (pFirst)
            pFirst->m_pPrev = pItem;
        else
            pLast = pItem;
        pFirst = pItem;
    }

    template <class ITEM>
    static void LinkLast(ITEM*& pFirst, ITEM*& pLast, ITEM* pItem)
    {
        pItem->m_pPrev = pLast;
        pItem->m_pNext = nullptr;
        if (pLast)
            pLast->m_pNext = pItem;
        else
            pFirst = pItem;
        pLast = pItem;
    }

    template <class ITEM>
    static void LinkAfter(ITEM*& pFirst, ITEM*& pLast, ITEM* pAnchor, ITEM* pItem)
    {
        if (!pAnchor)
        {
            LinkFirst(pFirst, pLast, pItem);
            return;
        }
        pItem->m_pPrev = pAnchor;
        pItem->m_pNext = pAnchor->m_pNext;
        if (pAnchor->m_pNext)
            pAnchor->m_pNext->m_pPrev = pItem;
        else
            pLast = pItem;
        pAnchor->m_pNext = pItem;
    }

    template <class ITEM>
    static void LinkBefore(ITEM*& pFirst, ITEM*& pLast, ITEM* pAnchor, ITEM* pItem)
    {
        if (!pAnchor)
        {
            LinkLast(pFirst, pLast, pItem);
            return;
        }
        pItem->m_pNext = pAnchor;
        pItem->m_pPrev = pAnchor->m_pPrev;
        if (pAnchor->m_pPrev)
            pAnchor->m_pPrev->m_pNext = pItem;
        else
            pFirst = pItem;
        pAnchor->m_pPrev = pItem;
    }

    template <class ITEM>
    static void Unlink(ITEM*& pFirst, ITEM*& pLast, ITEM* pItem)
    {
        if (pItem->m_pPrev)
            pItem->m_pPrev->m_pNext = pItem->m_pNext;
        else
            pFirst = pItem->m_pNext;
        if (pItem->m_pNext)
            pItem->m_pNext->m_pPrev = pItem->m_pPrev;
        else
            pLast = pItem->m_pPrev;
    }
};

void CBaseList::InsertFirst(CBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::LinkFirst(m_pFirst, m_pLast, pItem);
}

void CBaseList::InsertLast(CBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::LinkLast(m_pFirst, m_pLast, pItem);
}

void CBaseList::InsertAfter(CBaseListItem* pAnchor, CBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::LinkAfter(m_pFirst, m_pLast, pAnchor, pItem);
}

void CBaseList::InsertBefore(CBaseListItem* pAnchor, CBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::LinkBefore(m_pFirst, m_pLast, pAnchor, pItem);
}

void CBaseList::Delete(CBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Unlink(m_pFirst, m_pLast, pItem);
}

void CVirtBaseList::InsertFirst(CVirtBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::LinkFirst(m_pFirst, m_pLast, pItem);
}

void CVirtBaseList::InsertLast(CVirtBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::LinkLast(m_pFirst, m_pLast, pItem);
}

void CVirtBaseList::InsertAfter(CVirtBaseListItem* pAnchor, CVirtBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::LinkAfter(m_pFirst, m_pLast, pAnchor, pItem);
}

void CVirtBaseList::InsertBefore(CVirtBaseListItem* pAnchor, CVirtBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::LinkBefore(m_pFirst, m_pLast, pAnchor, pItem);
}

void CVirtBaseList::Delete(CVirtBaseListItem* pItem)
{
    if (!pItem)
        return;
    ListLinkOps::Unlink(m_pFirst, m_pLast, pItem);
}
