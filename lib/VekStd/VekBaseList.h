// Intrusive doubly linked list. An object joins a list by deriving from
// CVekBaseListElem; the list never allocates, copies or frees its elements.
#pragma once

class CVekBaseListElem
{
public:
    CVekBaseListElem* Next() const { return m_pNext; }
    CVekBaseListElem* Prev() const { return m_pPrev; }

    // Written by the list on insertion; left as they were on deletion.
    CVekBaseListElem* m_pNext;
    CVekBaseListElem* m_pPrev;
};

class CVekBaseList
{
public:
    CVekBaseList() : m_pFirst(nullptr), m_pLast(nullptr) {}

    CVekBaseListElem* GetFirst() const { return m_pFirst; }
    CVekBaseListElem* GetLast() const { return m_pLast; }

    CVekBaseListElem* InsertFirst(CVekBaseListElem* pElem);
    CVekBaseListElem* Insert(CVekBaseListElem* pElem) { return InsertFirst(pElem); }
    CVekBaseListElem* InsertLast(CVekBaseListElem* pElem);
    // pAfter NULL: pElem becomes the first element.
    CVekBaseListElem* InsertAfter(CVekBaseListElem* pAfter, CVekBaseListElem* pElem);
    // pBefore NULL: pElem becomes the last element.
    CVekBaseListElem* InsertBefore(CVekBaseListElem* pBefore, CVekBaseListElem* pElem);
    // Unlinks the element; its own links are kept.
    void Delete(CVekBaseListElem* pElem);
    // Forgets every element without visiting it.
    void FastDeleteAll() { m_pFirst = m_pLast = nullptr; }

    CVekBaseListElem* m_pFirst;
    CVekBaseListElem* m_pLast;
};

class CVekBaseListWithCount : public CVekBaseList
{
public:
    CVekBaseListWithCount() : m_nCount(0) {}

    CVekBaseListElem* InsertFirst(CVekBaseListElem* pElem);
    CVekBaseListElem* Insert(CVekBaseListElem* pElem) { return InsertFirst(pElem); }
    CVekBaseListElem* InsertLast(CVekBaseListElem* pElem);
    CVekBaseListElem* InsertAfter(CVekBaseListElem* pAfter, CVekBaseListElem* pElem);
    CVekBaseListElem* InsertBefore(CVekBaseListElem* pBefore, CVekBaseListElem* pElem);
    void Delete(CVekBaseListElem* pElem);
    void FastDeleteAll()
    {
        CVekBaseList::FastDeleteAll();
        m_nCount = 0;
    }
    int GetCount() const { return m_nCount; }

    int m_nCount;
};
