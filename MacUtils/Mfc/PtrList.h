// Doubly linked lists of pointers walked by position handles: CPtrList and CObList.
// Nodes are carved from blocks and recycled; the lists never touch what the items
// point to. A position is the address of a node; NULL stands for no node.
#pragma once

#include "MacUtils/Mfc/Object.h"
#include "platform/PlatListLinks.h"

// The shared body of the two lists; TYPE is void* or CObject*.
template <class TYPE>
class CPtrListBase : public CObject
{
protected:
    struct CNode
    {
        CNode* pNext;
        CNode* pPrev;
        TYPE data;
    };
    typedef plat::ListLinks<CNode, &CNode::pNext, &CNode::pPrev> Links;

public:
    explicit CPtrListBase(int nBlockSize)
        : m_pNodeHead(nullptr), m_pNodeTail(nullptr), m_nCount(0), m_pNodeFree(nullptr),
          m_pBlocks(nullptr), m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
    {
    }
    ~CPtrListBase() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    TYPE& GetHead() { return m_pNodeHead->data; }
    TYPE GetHead() const { return m_pNodeHead->data; }
    TYPE& GetTail() { return m_pNodeTail->data; }
    TYPE GetTail() const { return m_pNodeTail->data; }

    POSITION GetHeadPosition() const { return reinterpret_cast<POSITION>(m_pNodeHead); }
    POSITION GetTailPosition() const { return reinterpret_cast<POSITION>(m_pNodeTail); }

    // The item at the position; the position moves to the next (previous) node.
    TYPE& GetNext(POSITION& rPosition)
    {
        CNode* pNode = reinterpret_cast<CNode*>(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pNext);
        return pNode->data;
    }
    TYPE GetNext(POSITION& rPosition) const
    {
        CNode* pNode = reinterpret_cast<CNode*>(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pNext);
        return pNode->data;
    }
    TYPE& GetPrev(POSITION& rPosition)
    {
        CNode* pNode = reinterpret_cast<CNode*>(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
        return pNode->data;
    }
    TYPE GetPrev(POSITION& rPosition) const
    {
        CNode* pNode = reinterpret_cast<CNode*>(rPosition);
        rPosition = reinterpret_cast<POSITION>(pNode->pPrev);
        return pNode->data;
    }
    TYPE& GetAt(POSITION position) { return reinterpret_cast<CNode*>(position)->data; }
    TYPE GetAt(POSITION position) const { return reinterpret_cast<CNode*>(position)->data; }
    void SetAt(POSITION pos, TYPE newElement) { reinterpret_cast<CNode*>(pos)->data = newElement; }

    POSITION AddHead(TYPE newElement)
    {
        CNode* pNewNode = NewNode(nullptr, m_pNodeHead);
        pNewNode->data = newElement;
        Links::LinkFirst(m_pNodeHead, m_pNodeTail, pNewNode);
        return reinterpret_cast<POSITION>(pNewNode);
    }

    POSITION AddTail(TYPE newElement)
    {
        CNode* pNewNode = NewNode(m_pNodeTail, nullptr);
        pNewNode->data = newElement;
        Links::LinkLast(m_pNodeHead, m_pNodeTail, pNewNode);
        return reinterpret_cast<POSITION>(pNewNode);
    }

    // Every item of the other list, in its order, at the head or the tail. A list
    // may be added to itself: only the items it held before are added.
    void AddHead(CPtrListBase* pNewList)
    {
        if (!pNewList)
            return;
        int n = pNewList->m_nCount;
        POSITION pos = pNewList->GetTailPosition();
        for (int i = 0; i < n && pos; ++i)
            AddHead(pNewList->GetPrev(pos));
    }
    void AddTail(CPtrListBase* pNewList)
    {
        if (!pNewList)
            return;
        int n = pNewList->m_nCount;
        POSITION pos = pNewList->GetHeadPosition();
        for (int i = 0; i < n && pos; ++i)
            AddTail(pNewList->GetNext(pos));
    }

    // Unlinks the first or last node and returns its item (NULL on an empty list).
    TYPE RemoveHead()
    {
        if (!m_pNodeHead)
            return TYPE();
        CNode* pOldNode = m_pNodeHead;
        TYPE returnValue = pOldNode->data;
        Links::Unlink(m_pNodeHead, m_pNodeTail, pOldNode);
        FreeNode(pOldNode);
        return returnValue;
    }
    TYPE RemoveTail()
    {
        if (!m_pNodeTail)
            return TYPE();
        CNode* pOldNode = m_pNodeTail;
        TYPE returnValue = pOldNode->data;
        Links::Unlink(m_pNodeHead, m_pNodeTail, pOldNode);
        FreeNode(pOldNode);
        return returnValue;
    }

    // With NULL the same as AddHead.
    POSITION InsertBefore(POSITION position, TYPE newElement)
    {
        if (!position)
            return AddHead(newElement);
        CNode* pOldNode = reinterpret_cast<CNode*>(position);
        CNode* pNewNode = NewNode(pOldNode->pPrev, pOldNode);
        pNewNode->data = newElement;
        Links::LinkBefore(m_pNodeHead, m_pNodeTail, pOldNode, pNewNode);
        return reinterpret_cast<POSITION>(pNewNode);
    }

    // With NULL the same as AddTail.
    POSITION InsertAfter(POSITION position, TYPE newElement)
    {
        if (!position)
            return AddTail(newElement);
        CNode* pOldNode = reinterpret_cast<CNode*>(position);
        CNode* pNewNode = NewNode(pOldNode, pOldNode->pNext);
        pNewNode->data = newElement;
        Links::LinkAfter(m_pNodeHead, m_pNodeTail, pOldNode, pNewNode);
        return reinterpret_cast<POSITION>(pNewNode);
    }

    void RemoveAt(POSITION position)
    {
        CNode* pOldNode = reinterpret_cast<CNode*>(position);
        if (!pOldNode)
            return;
        Links::Unlink(m_pNodeHead, m_pNodeTail, pOldNode);
        FreeNode(pOldNode);
    }

    void RemoveAll()
    {
        m_nCount = 0;
        m_pNodeHead = m_pNodeTail = m_pNodeFree = nullptr;
        if (m_pBlocks)
            m_pBlocks->FreeDataChain();
        m_pBlocks = nullptr;
    }

    // The i-th node from the head; NULL when i is negative or not below the count.
    POSITION FindIndex(int nIndex) const
    {
        if (nIndex >= m_nCount || nIndex < 0)
            return nullptr;
        CNode* pNode = m_pNodeHead;
        while (nIndex--)
            pNode = pNode->pNext;
        return reinterpret_cast<POSITION>(pNode);
    }

    // The first node after startAfter (from the head when NULL) holding the item.
    POSITION Find(TYPE searchValue, POSITION startAfter = nullptr) const
    {
        CNode* pNode = reinterpret_cast<CNode*>(startAfter);
        pNode = pNode ? pNode->pNext : m_pNodeHead;
        for (; pNode; pNode = pNode->pNext)
        {
            if (pNode->data == searchValue)
                return reinterpret_cast<POSITION>(pNode);
        }
        return nullptr;
    }

protected:
    CNode* m_pNodeHead;
    CNode* m_pNodeTail;
    int m_nCount;
    CNode* m_pNodeFree;
    CPlex* m_pBlocks;
    int m_nBlockSize;

    CNode* NewNode(CNode* pPrev, CNode* pNext)
    {
        if (!m_pNodeFree)
        {
            CPlex* pNewBlock = CPlex::Create(m_pBlocks, (size_t)m_nBlockSize, sizeof(CNode));
            CNode* pNode = static_cast<CNode*>(pNewBlock->data()) + m_nBlockSize - 1;
            for (int i = m_nBlockSize - 1; i >= 0; --i, --pNode)
            {
                pNode->pNext = m_pNodeFree;
                m_pNodeFree = pNode;
            }
        }
        CNode* pNode = m_pNodeFree;
        m_pNodeFree = m_pNodeFree->pNext;
        pNode->pPrev = pPrev;
        pNode->pNext = pNext;
        pNode->data = TYPE();
        ++m_nCount;
        return pNode;
    }

    void FreeNode(CNode* pNode)
    {
        pNode->pNext = m_pNodeFree;
        m_pNodeFree = pNode;
        --m_nCount;
        if (m_nCount == 0)
            RemoveAll();
    }

private:
    CPtrListBase(const CPtrListBase&) = delete;
    CPtrListBase& operator=(const CPtrListBase&) = delete;
};

class CPtrList : public CPtrListBase<void*>
{
public:
    explicit CPtrList(int nBlockSize = 10) : CPtrListBase<void*>(nBlockSize) {}
};

class CObList : public CPtrListBase<CObject*>
{
public:
    explicit CObList(int nBlockSize = 10) : CPtrListBase<CObject*>(nBlockSize) {}
};
