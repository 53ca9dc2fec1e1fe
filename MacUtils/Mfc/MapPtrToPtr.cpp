/*
 * Keeps associations in singly linked chains, one per bin, and recycles their memory through a
 * free list carved from CPlex blocks. Lookups and insertions go through GetAssocAt, which also
 * yields the bin for a new entry. The bin array is allocated on the first insertion, and removing
 * the last entry releases the bins and blocks together.
 */
#include "MacUtils/Mfc/MapPtrToPtr.h"

#include <cstdlib>
#include <cstring>

#include "MacUtils/Mfc/MapBins.h"

CMapPtrToPtr::CMapPtrToPtr(int nBlockSize)
    : m_pHashTable(nullptr), m_nHashTableSize(17), m_nCount(0), m_pFreeList(nullptr),
      m_pBlocks(nullptr), m_nBlockSize(nBlockSize > 0 ? nBlockSize : 10)
{
}

CMapPtrToPtr::~CMapPtrToPtr()
{
    RemoveAll();
}

void CMapPtrToPtr::InitHashTable(unsigned int nHashSize, bool bAllocNow)
{
    MapInitBins(m_pHashTable, m_nHashTableSize, m_nCount, nHashSize, bAllocNow);
}

// Keeps m_nHashTableSize, so the next insertion allocates the same number of bins again.
void CMapPtrToPtr::RemoveAll()
{
    std::free(m_pHashTable);
    m_pHashTable = nullptr;
    m_nCount = 0;
    m_pFreeList = nullptr;
    if (m_pBlocks)
        m_pBlocks->FreeDataChain();
    m_pBlocks = nullptr;
}

CMapPtrToPtr::CAssoc* CMapPtrToPtr::NewAssoc()
{
    if (!m_pFreeList)
    {
        // A new block; its associations come out of the free list in address order.
        CPlex* pNewBlock = CPlex::Create(m_pBlocks, (size_t)m_nBlockSize, sizeof(CAssoc));
        // Links the block from its last association to its first, so that the first ends up at the
        // head of the free list.
        CAssoc* pAssoc = static_cast<CAssoc*>(pNewBlock->data()) + m_nBlockSize - 1;
        for (int i = m_nBlockSize - 1; i >= 0; --i, --pAssoc)
        {
            pAssoc->pNext = m_pFreeList;
            m_pFreeList = pAssoc;
        }
    }
    CAssoc* pAssoc = m_pFreeList;
    m_pFreeList = m_pFreeList->pNext;
    ++m_nCount;
    pAssoc->key = nullptr;
    pAssoc->value = nullptr;
    return pAssoc;
}

void CMapPtrToPtr::FreeAssoc(CAssoc* pAssoc)
{
    // Overwrites the chain link, so the entry must already be out of its bin.
    pAssoc->pNext = m_pFreeList;
    m_pFreeList = pAssoc;
    --m_nCount;
    // RemoveAll frees the block that holds pAssoc, so callers must not use the entry afterwards.
    if (m_nCount == 0)
        RemoveAll();
}

CMapPtrToPtr::CAssoc* CMapPtrToPtr::GetAssocAt(void* key, unsigned int& nHash) const
{
    // Set even on a miss, since operator[] inserts at this bin. With 17 bins, key 0x1230 gives
    // 0x123 = 291, and 291 % 17 = bin 2.
    nHash = HashKey(key) % m_nHashTableSize;
    if (!m_pHashTable)
        return nullptr;
    for (CAssoc* pAssoc = m_pHashTable[nHash]; pAssoc; pAssoc = pAssoc->pNext)
    {
        if (pAssoc->key == key)
            return pAssoc;
    }
    return nullptr;
}

bool CMapPtrToPtr::Lookup(void* key, void*& rValue) const
{
    unsigned int nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (!pAssoc)
        return false;
    rValue = pAssoc->value;
    return true;
}

void* CMapPtrToPtr::GetValueAt(void* key) const
{
    unsigned int nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    return pAssoc ? pAssoc->value : nullptr;
}

void*& CMapPtrToPtr::operator[](void* key)
{
    unsigned int nHash;
    CAssoc* pAssoc = GetAssocAt(key, nHash);
    if (!pAssoc)
    {
        // The bin count stays the same here, so nHash remains valid.
        if (!m_pHashTable)
            InitHashTable(m_nHashTableSize);
        pAssoc = NewAssoc();
        pAssoc->key = key;
        pAssoc->pNext = m_pHashTable[nHash];
        m_pHashTable[nHash] = pAssoc;
    }
    return pAssoc->value;
}

bool CMapPtrToPtr::RemoveKey(void* key)
{
    if (!m_pHashTable)
        return false;
    // Points at the link that leads to the current entry, so the bin head and later entries are
    // unlinked the same way.
    CAssoc** ppAssocPrev = &m_pHashTable[HashKey(key) % m_nHashTableSize];
    for (CAssoc* pAssoc = *ppAssocPrev; pAssoc; pAssoc = pAssoc->pNext)
    {
        if (pAssoc->key == key)
        {
            *ppAssocPrev = pAssoc->pNext;
            FreeAssoc(pAssoc);
            return true;
        }
        ppAssocPrev = &pAssoc->pNext;
    }
    return false;
}

void CMapPtrToPtr::GetNextAssoc(POSITION& rNextPosition, void*& rKey, void*& rValue) const
{
    // An entry's bin is found again from its key.
    CAssoc* pAssoc =
        MapWalkStep(m_pHashTable, m_nHashTableSize, rNextPosition,
                    [this](const CAssoc* a) { return HashKey(a->key) % m_nHashTableSize; });
    // When the walk is over, rKey and rValue keep their old values.
    if (!pAssoc)
        return;
    rKey = pAssoc->key;
    rValue = pAssoc->value;
}
