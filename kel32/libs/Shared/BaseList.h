// Intrusive doubly linked lists: an object joins a list through the links of the
// list item it derives from. The lists never allocate, copy or free their items.
#pragma once

class CBaseList;
struct ListLinkOps;

class CBaseListItem
{
public:
    CBaseListItem() : m_pNext(nullptr), m_pPrev(nullptr) {}

    CBaseListItem* Next() const { return m_pNext; }
    CBaseListItem* Prev() const { return m_pPrev; }

protected:
    friend class CBaseList;
    friend struct ListLinkOps;
    CBaseListItem* m_pNext;
    CBaseListItem* m_pPrev;
};

class CBaseList
{
public:
    CBaseList() : m_pFirst(nullptr), m_pLast(nullptr) {}
    ~CBaseList() {} // the items are not touched

    void Insert(CBaseListItem* pItem) { InsertFirst(pItem); }
    void InsertFirst(CBaseListItem* pItem);
    void InsertLast(CBaseListItem* pItem);
    // A NULL anchor puts the item at the head.
    void InsertAfter(CBaseListItem* pAnchor, CBaseListItem* pItem);
    // A NULL anchor puts the item at the tail.
    void InsertBefore(CBaseListItem* pAnchor, CBaseListItem* pItem);
    // Unlinks the item; its own links are left as they were.
    void Delete(CBaseListItem* pItem);

    CBaseListItem* GetFirst() const { return m_pFirst; }
    CBaseListItem* GetLast() const { return m_pLast; }

protected:
    CBaseListItem* m_pFirst;
    CBaseListItem* m_pLast;

private:
    CBaseList(const CBaseList&) = delete;
    CBaseList& operator=(const CBaseList&) = delete;
};

// The same list for polymorphic items. VirtualFoo gives derived lists and items
// their run-time type and does nothing.
class CVirtBaseList;

class CVirtBaseListItem
{
public:
    CVirtBaseListItem() : m_pNext(nullptr), m_pPrev(nullptr) {}
    virtual ~CVirtBaseListItem() {}
    virtual void VirtualFoo() {}

    CVirtBaseListItem* Next() const { return m_pNext; }
    CVirtBaseListItem* Prev() const { return m_pPrev; }

protected:
    friend class CVirtBaseList;
    friend struct ListLinkOps;
    CVirtBaseListItem* m_pNext;
    CVirtBaseListItem* m_pPrev;
};

class CVirtBaseList
{
public:
    CVirtBaseList() : m_pFirst(nullptr), m_pLast(nullptr) {}
    virtual ~CVirtBaseList() {} // the items are not touched
    virtual void VirtualFoo() {}

    void Insert(CVirtBaseListItem* pItem) { InsertFirst(pItem); }
    void InsertFirst(CVirtBaseListItem* pItem);
    void InsertLast(CVirtBaseListItem* pItem);
    void InsertAfter(CVirtBaseListItem* pAnchor, CVirtBaseListItem* pItem);
    void InsertBefore(CVirtBaseListItem* pAnchor, CVirtBaseListItem* pItem);
    void Delete(CVirtBaseListItem* pItem);

    CVirtBaseListItem* GetFirst() const { return m_pFirst; }
    CVirtBaseListItem* GetLast() const { return m_pLast; }

protected:
    CVirtBaseListItem* m_pFirst;
    CVirtBaseListItem* m_pLast;

private:
    CVirtBaseList(const CVirtBaseList&) = delete;
    CVirtBaseList& operator=(const CVirtBaseList&) = delete;
};
