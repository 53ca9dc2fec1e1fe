// The manager's list of dynamic objects. Nodes unlinked while a walk is
// running stay allocated, with their forward link, until the walk ends, so
// a walk that saved the next node never reads freed memory.
#pragma once

#include "MacUtils/Mfc/Object.h"
#include "platform/PlatListLinks.h"

#include <cstddef>
#include <vector>

class CDynamic;

// A node is also the list position handed to callers as POSITION.
struct CDynamicNode : public __POSITION
{
    CDynamic* m_pObj;
    CDynamicNode* m_pPrev;
    CDynamicNode* m_pNext;
    // The object's z, kept by the object: the manager's insert reads it
    // here rather than from each object it passes.
    int m_nZ;
    bool m_bLinked;
};

// A position in the object list; null when none.
typedef CDynamicNode* KELPOS;

inline KELPOS ToKelPos(POSITION pos)
{
    return static_cast<KELPOS>(pos);
}

class CDynamicList
{
    typedef plat::ListLinks<CDynamicNode, &CDynamicNode::m_pNext, &CDynamicNode::m_pPrev> Links;

public:
    CDynamicList() : m_pHead(nullptr), m_pTail(nullptr), m_nCount(0), m_nWalks(0), m_nChanges(0) {}
    ~CDynamicList()
    {
        RemoveAll();
        FreeRetired();
    }
    CDynamicList(const CDynamicList&) = delete;
    CDynamicList& operator=(const CDynamicList&) = delete;

    KELPOS GetHeadPosition() const { return m_pHead; }
    KELPOS GetTailPosition() const { return m_pTail; }
    int GetCount() const { return m_nCount; }
    // Counts every link and unlink.
    unsigned GetChanges() const { return m_nChanges; }
    bool IsEmpty() const { return m_nCount == 0; }

    // The object at the position; the position moves to the next linked
    // node (null after the last).
    CDynamic* GetNext(KELPOS& pos) const
    {
        CDynamic* obj = pos->m_pObj;
        pos = Skip(pos->m_pNext);
        return obj;
    }
    static CDynamic* GetAt(KELPOS pos) { return pos->m_pObj; }
    // The first linked node at or after pos (pos may be unlinked).
    static KELPOS Skip(KELPOS pos)
    {
        while (pos && !pos->m_bLinked)
            pos = pos->m_pNext;
        return pos;
    }

    KELPOS AddTail(CDynamic* obj)
    {
        CDynamicNode* node = NewNode(obj);
        Links::LinkLast(m_pHead, m_pTail, node);
        ++m_nCount;
        ++m_nChanges;
        return node;
    }

    KELPOS InsertBefore(KELPOS pos, CDynamic* obj)
    {
        if (!pos)
            return AddTail(obj);
        CDynamicNode* node = NewNode(obj);
        Links::LinkBefore(m_pHead, m_pTail, pos, node);
        ++m_nCount;
        ++m_nChanges;
        return node;
    }

    void RemoveAt(KELPOS pos)
    {
        if (!pos || !pos->m_bLinked)
            return;
        Links::Unlink(m_pHead, m_pTail, pos);
        --m_nCount;
        ++m_nChanges;
        pos->m_bLinked = false;
        pos->m_pObj = nullptr;
        pos->m_pPrev = nullptr;
        // The forward link stays so a walk standing here can go on.
        if (m_nWalks > 0)
            m_Retired.push_back(pos);
        else
            delete pos;
    }

    void RemoveAll()
    {
        while (m_pHead)
            RemoveAt(m_pHead);
    }

    // A running walk keeps unlinked nodes alive until it ends.
    void BeginWalk() { ++m_nWalks; }
    void EndWalk()
    {
        if (--m_nWalks == 0)
            FreeRetired();
    }

private:
    static CDynamicNode* NewNode(CDynamic* obj)
    {
        CDynamicNode* node = new CDynamicNode;
        node->m_pObj = obj;
        node->m_pPrev = nullptr;
        node->m_pNext = nullptr;
        node->m_nZ = 0;
        node->m_bLinked = true;
        return node;
    }
    void FreeRetired()
    {
        for (CDynamicNode* node : m_Retired)
            delete node;
        m_Retired.clear();
    }

    CDynamicNode* m_pHead;
    CDynamicNode* m_pTail;
    int m_nCount;
    int m_nWalks;
    unsigned m_nChanges;
    std::vector<CDynamicNode*> m_Retired;
};
