#include "lib/VekStd/VekBaseList.h"

CVekBaseListElem* CVekBaseList::InsertFirst(CVekBaseListElem* pElem)
{
    pElem->m_pNext = m_pFirst;
    pElem->m_pPrev = nullptr;
    if (m_pFirst)
        m_pFirst->m_pPrev = pElem;
    else
        m_pLast = pElem;
    m_pFirst = pElem;
    return pElem;
}

CVekBaseListElem* CVekBaseList::InsertLast(CVekBaseListElem* pElem)
{
    pElem->m_pNext = nullptr;
    pElem->m_pPrev = m_pLast;
    if (m_pLast)
        m_pLast->m_pNext = pElem;
    else
        m_pFirst = pElem;
    m_pLast = pElem;
    return pElem;
}

CVekBaseListElem* CVekBaseList::InsertAfter(CVekBaseListElem* pAfter, CVekBaseListElem* pElem)
{
    if (!pAfter)
        return InsertFirst(pElem);
    if (pAfter->m_pNext)
        pAfter->m_pNext->m_pPrev = pElem;
    else
        m_pLast = pElem;
    pElem->m_pPrev = pAfter;
    pElem->m_pNext = pAfter->m_pNext;
    pAfter->m_pNext = pElem;
    return pElem;
}

CVekBaseListElem* CVekBaseList::InsertBefore(CVekBaseListElem* pBefore, CVekBaseListElem* pElem)
{
    if (!pBefore)
        return InsertLast(pElem);
    if (pBefore->m_pPrev)
        pBefore->m_pPrev->m_pNext = pElem;
    else
        m_pFirst = pElem;
    pElem->m_pNext = pBefore;
    pElem->m_pPrev = pBefore->m_pPrev;
    pBefore->m_pPrev = pElem;
    return pElem;
}

void CVekBaseList::Delete(CVekBaseListElem* pElem)
{
    if (pElem->m_pPrev)
        pElem->m_pPrev->m_pNext = pElem->m_pNext;
    else
        m_pFirst = pElem->m_pNext;
    if (pElem->m_pNext)
        pElem->m_pNext->m_pPrev = pElem->m_pPrev;
    else
        m_pLast = pElem->m_pPrev;
}

CVekBaseListElem* CVekBaseListWithCount::InsertFirst(CVekBaseListElem* pElem)
{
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
    --m_nCount;
    CVekBaseList::Delete(pElem);
}
