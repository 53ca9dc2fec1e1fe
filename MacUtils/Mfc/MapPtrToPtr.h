// CMapPtrToPtr: hash map from a pointer to a pointer. 17 bins; a key's bin is its
// address shifted right by 4 bits, modulo the bin count. Associations are carved
// from blocks and recycled; the map never touches what the values point to.
#pragma once

#include <cstdint>

#include "MacUtils/Mfc/Object.h"

class CMapPtrToPtr : public CObject
{
protected:
    struct CAssoc
    {
        CAssoc* pNext;
        void* key;
        void* value;
    };

public:
    explicit CMapPtrToPtr(int nBlockSize = 10);
    ~CMapPtrToPtr();

    int GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    bool Lookup(void* key, void*& rValue) const;
    void* GetValueAt(void* key) const;
    void*& operator[](void* key);
    void SetAt(void* key, void* newValue) { (*this)[key] = newValue; }
    bool RemoveKey(void* key);
    void RemoveAll();

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }
    void GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const;

    unsigned int GetHashTableSize() const { return m_nHashTableSize; }
    void InitHashTable(unsigned int nHashSize, bool bAllocNow = true);
    unsigned int HashKey(void* key) const { return (unsigned int)((uintptr_t)key >> 4); }

protected:
    CAssoc** m_pHashTable;
    unsigned int m_nHashTableSize;
    int m_nCount;
    CAssoc* m_pFreeList;
    CPlex* m_pBlocks;
    int m_nBlockSize;

    CAssoc* NewAssoc();
    void FreeAssoc(CAssoc* pAssoc);
    CAssoc* GetAssocAt(void* key, unsigned int& nHash) const;

private:
    CMapPtrToPtr(const CMapPtrToPtr&) = delete;
    CMapPtrToPtr& operator=(const CMapPtrToPtr&) = delete;
};
