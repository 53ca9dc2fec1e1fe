/*
 * Passes the list's first and last pointers, together with the element, to one shared link
 * template, which does all the pointer work. Every insertion returns the element it was given. The
 * counting list only steps its counter and then makes the same call on the plain list.
 */
#include "lib/VekStd/VekBaseList.h"

#include "platform/PlatListLinks.h"

namespace
{
typedef plat::ListLinks<CVekBaseListElem, &CVekBaseListElem::m_pNext, &CVekBaseListElem::m_pPrev>
    Links;
}

CVekBaseListElem* CVekBaseList::InsertFirst(CVekBaseListElem* pElem)
{
    Links::LinkFirst(m_pFirst, m_pLast, pElem);
    return pElem;
}

CVekBaseListElem* CVekBaseList::InsertLast(CVekBaseListElem* pElem)
{
    Links::LinkLast(m_pFirst, m_pLast, pElem);
    return pElem;
}

CVekBaseListElem* CVekBaseList::InsertAfter(CVekBaseListElem* pAfter, CVekBaseListElem* pElem)
{
    Links::LinkAfter(m_pFirst, m_pLast, pAfter, pElem);
    return pElem;
}

CVekBaseListElem* CVekBaseList::InsertBefore(CVekBaseListElem* pBefore, CVekBaseListElem* pElem)
{
    Links::LinkBefore(m_pFirst, m_pLast, pBefore, pElem);
    return pElem;
}

void CVekBaseList::Delete(CVekBaseListElem* pElem)
{
    Links::Unlink(m_pFirst, m_pLast, pElem);
}

CVekBaseListElem* CVekBaseListWithCount::InsertFirst(CVekBaseListElem* pElem)
{
    // The methods are not virtual: a counted list changed through a CVekBaseList pointer or
    // reference would skip this step and leave the count stale.
    ++m_nCount;
    return CVekBaseList::InsertFirst(pElem);
}

CVekBaseListElem* CVekBaseListWithCount::InsertLast(CVekBaseListElem* pElem)
{
    ++m_nCount;
    return CVekBaseList::InsertLast(pElem);
}

CVekBaseListElem* CVekBaseListWithCount::InsertAfter(CVekBaseListElem* pAfter,
                                                     CVekBaseListElem* pElem)
{
    ++m_nCount;
    return CVekBaseList::InsertAfter(pAfter, pElem);
}

CVekBaseListElem* CVekBaseListWithCount::InsertBefore(CVekBaseListElem* pBefore,
                                                      CVekBaseListElem* pElem)
{
    ++m_nCount;
    return CVekBaseList::InsertBefore(pBefore, pElem);
}

void CVekBaseListWithCount::Delete(CVekBaseListElem* pElem)
{
    // Membership is not checked here, so pElem must be in this list or the count drifts.
    --m_nCount;
    CVekBaseList::Delete(pElem);
}
