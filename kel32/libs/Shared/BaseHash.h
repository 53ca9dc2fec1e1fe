// Intrusive hash table: an array of bins, each a list of entries. An entry derives
// from CBaseHashItem and computes its own bin with HashFunc. A walk visits the bins
// in ascending order and, inside a bin, the entries newest first. The table owns
// only its bin array.
#pragma once

#include <cstdint>

#include "kel32/libs/Shared/BaseList.h"

class CBaseHash;

class CBaseHashItem : public CBaseListItem
{
public:
    CBaseHashItem() : m_pParentHash(nullptr), m_nBin(0) {}
    virtual ~CBaseHashItem() {}

    // The entry's bin in its table.
    virtual uint32_t HashFunc() = 0;

    // The next entry of the same bin, else the first of the next non-empty bin.
    CBaseHashItem* Next() const;
    // The other way round.
    CBaseHashItem* Prev() const;
    CBaseHashItem* NextInBin() const { return static_cast<CBaseHashItem*>(CBaseListItem::Next()); }
    CBaseHashItem* PrevInBin() const { return static_cast<CBaseHashItem*>(CBaseListItem::Prev()); }
    CBaseHash* GetParentHash() const { return m_pParentHash; }
    uint32_t GetBin() const { return m_nBin; }

protected:
    friend class CBaseHash;
    CBaseHash* m_pParentHash;
    uint32_t m_nBin;
};

// One bin: an item whose links are not used, and the list of the bin's entries.
class CHashBin : public CBaseListItem
{
public:
    CBaseList m_List;
};

class CBaseHash
{
public:
    // A table without bins: usable only as an empty table.
    CBaseHash();
    explicit CBaseHash(uint32_t nNumBins);
    ~CBaseHash(); // frees the bins; entries are not touched

    // Records this table and the entry's bin in it and puts the entry at the head
    // of that bin. A bin number past the table wraps round; a table without bins
    // takes nothing.
    void Insert(CBaseHashItem* pItem);
    // Unlinks the entry from the bin recorded in it.
    void Delete(CBaseHashItem* pItem);

    CBaseHashItem* GetFirst() const;
    CBaseHashItem* GetLast() const;
    CBaseHashItem* GetFirstInBin(uint32_t nBin) const;
    CBaseHashItem* GetLastInBin(uint32_t nBin) const;
    uint32_t GetNumBins() const { return m_nNumBins; }

protected:
    uint32_t m_nNumBins;
    CHashBin* m_pBins;

private:
    CBaseHash(const CBaseHash&) = delete;
    CBaseHash& operator=(const CBaseHash&) = delete;
};
