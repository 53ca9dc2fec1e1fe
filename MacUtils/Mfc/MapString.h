// Hash maps keyed by text: CMapStringToPtr, CMapStringToOb and CMapStringToString.
// 17 bins; a key hashes to h = h * 33 + c over its characters, each taken as a
// signed char, and lands in bin h modulo the bin count. Keys compare exactly.
// A walk gives bin after bin in ascending order, newest entry first in a bin; the
// entry just returned may be removed during a walk.
#pragma once

#include <cstdlib>
#include <new>

#include "MacUtils/Mfc/MapBins.h"
#include "MacUtils/Mfc/Object.h"
#include "MacUtils/Mfc/String.h"

// The text hash of the maps.
unsigned int MapString_HashKey(const char* key);

// The shared body of the text maps; VALUE is void*, CObject* or CString.
template <class VALUE>
class CMapStringBase : public CObject
{
protected:
    struct CAssoc
    {
        CAssoc* pNext;
        unsigned int nHashValue; // the bin the entry lives in
        CString key;
        VALUE value;
    };

public:
    explicit CMapStringBase(int nBlockSize)
        : m_pHashTable(nullptr), m_nHashTableSize(17), m_nCount(0), m_pFreeList(nullptr),
          m_pBlocks(nullptr), m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
    {
    }
    ~CMapStringBase() { RemoveAll(); }

    int GetCount() const { return m_nCount; }
    int GetSize() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    bool Lookup(const char* key, VALUE& rValue) const
    {
        unsigned int nHash;
        CAssoc* pAssoc = GetAssocAt(key, nHash);
        if (!pAssoc)
            return false;
        rValue = pAssoc->value;
        return true;
    }

    // A pointer to the map's own copy of the key text.
    bool LookupKey(const char* key, const char*& rKey) const
    {
        unsigned int nHash;
        CAssoc* pAssoc = GetAssocAt(key, nHash);
        if (!pAssoc)
            return false;
        rKey = pAssoc->key;
        return true;
    }

    VALUE& operator[](const char* key)
    {
        unsigned int nHash;
        CAssoc* pAssoc = GetAssocAt(key, nHash);
        if (!pAssoc)
        {
            if (!m_pHashTable)
                InitHashTable(m_nHashTableSize);
            pAssoc = NewAssoc();
            pAssoc->nHashValue = nHash;
            pAssoc->key = key;
            pAssoc->pNext = m_pHashTable[nHash];
            m_pHashTable[nHash] = pAssoc;
        }
        return pAssoc->value;
    }

    bool RemoveKey(const char* key)
    {
        if (!m_pHashTable)
            return false;
        if (!key)
            key = "";
        CAssoc** ppAssocPrev = &m_pHashTable[HashKey(key) % m_nHashTableSize];
        for (CAssoc* pAssoc = *ppAssocPrev; pAssoc; pAssoc = pAssoc->pNext)
        {
            if (pAssoc->key.Compare(key) == 0)
            {
                *ppAssocPrev = pAssoc->pNext;
                FreeAssoc(pAssoc);
                return true;
            }
            ppAssocPrev = &pAssoc->pNext;
        }
        return false;
    }

    void RemoveAll()
    {
        std::free(m_pHashTable);
        m_pHashTable = nullptr;
        m_nCount = 0;
        m_pFreeList = nullptr;
        // Every association of every block was constructed with its block.
        for (CPlex* pBlock = m_pBlocks; pBlock; pBlock = pBlock->pNext)
        {
            CAssoc* pAssoc = static_cast<CAssoc*>(pBlock->data());
            for (int i = 0; i < m_nBlockSize; ++i)
                pAssoc[i].~CAssoc();
        }
        if (m_pBlocks)
            m_pBlocks->FreeDataChain();
        m_pBlocks = nullptr;
    }

    POSITION GetStartPosition() const { return m_nCount == 0 ? nullptr : BEFORE_START_POSITION; }

    void GetNextAssoc(POSITION& rNextPosition, CString& rKey, VALUE& rValue) const
    {
        CAssoc* pAssoc = MapWalkStep(m_pHashTable, m_nHashTableSize, rNextPosition,
                                     [](const CAssoc* a) { return a->nHashValue; });
        if (!pAssoc)
            return;
        rKey = pAssoc->key;
        rValue = pAssoc->value;
    }

    unsigned int GetHashTableSize() const { return m_nHashTableSize; }

    // Frees any bin array, allocates an empty one of nHashSize bins when asked and
    // sets the bin count. Refused while the map holds entries.
    void InitHashTable(unsigned int nHashSize, bool bAllocNow = true)
    {
        MapInitBins(m_pHashTable, m_nHashTableSize, m_nCount, nHashSize, bAllocNow);
    }

    unsigned int HashKey(const char* key) const { return MapString_HashKey(key); }

protected:
    CAssoc** m_pHashTable;
    unsigned int m_nHashTableSize;
    int m_nCount;
    CAssoc* m_pFreeList;
    CPlex* m_pBlocks;
    int m_nBlockSize;

    CAssoc* NewAssoc()
    {
        if (!m_pFreeList)
        {
            // A new block of constructed associations, handed out in address order.
            CPlex* pNewBlock = CPlex::Create(m_pBlocks, (size_t)m_nBlockSize, sizeof(CAssoc));
            CAssoc* pFirst = static_cast<CAssoc*>(pNewBlock->data());
            for (int i = m_nBlockSize - 1; i >= 0; --i)
            {
                CAssoc* pAssoc = new (pFirst + i) CAssoc();
                pAssoc->pNext = m_pFreeList;
                m_pFreeList = pAssoc;
            }
        }
        CAssoc* pAssoc = m_pFreeList;
        m_pFreeList = m_pFreeList->pNext;
        ++m_nCount;
        pAssoc->value = VALUE();
        return pAssoc;
    }

    void FreeAssoc(CAssoc* pAssoc)
    {
        pAssoc->key.Empty();
        pAssoc->value = VALUE();
        pAssoc->pNext = m_pFreeList;
        m_pFreeList = pAssoc;
        --m_nCount;
        if (m_nCount == 0)
            RemoveAll();
    }

    CAssoc* GetAssocAt(const char* key, unsigned int& nHash) const
    {
        if (!key)
            key = "";
        nHash = HashKey(key) % m_nHashTableSize;
        if (!m_pHashTable)
            return nullptr;
        for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc; pAssoc = pAssoc->pNext)
        {
            if (pAssoc->key.Compare(key) == 0)
                return pAssoc;
        }
        return nullptr;
    }

private:
    CMapStringBase(const CMapStringBase&) = delete;
    CMapStringBase& operator=(const CMapStringBase&) = delete;
};

class CMapStringToPtr : public CMapStringBase<void*>
{
public:
    explicit CMapStringToPtr(int nBlockSize = 10) : CMapStringBase<void*>(nBlockSize) {}
    void SetAt(const char* key, void* newValue) { (*this)[key] = newValue; }
};

class CMapStringToOb : public CMapStringBase<CObject*>
{
public:
    explicit CMapStringToOb(int nBlockSize = 10) : CMapStringBase<CObject*>(nBlockSize) {}
    void SetAt(const char* key, CObject* newValue) { (*this)[key] = newValue; }
};

class CMapStringToString : public CMapStringBase<CString>
{
public:
    explicit CMapStringToString(int nBlockSize = 10) : CMapStringBase<CString>(nBlockSize) {}
    void SetAt(const char* key, const char* newValue) { (*this)[key] = newValue; }
};
