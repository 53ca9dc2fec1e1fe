// The bin array of the hash maps: its allocation and the walk over its entries.
// ASSOC is a map's association with its pNext link.
#pragma once

#include <cstdlib>

#include "MacUtils/Mfc/Object.h"

// The first entry in the bins from nBin on, or NULL.
template <class ASSOC>
ASSOC* MapFirstInBins(ASSOC* const* pHashTable, unsigned int nBin, unsigned int nHashTableSize)
{
    ASSOC* pAssoc = nullptr;
    for (; nBin < nHashTableSize && !pAssoc; nBin++)
        pAssoc = pHashTable[nBin];
    return pAssoc;
}

// Frees any bin array, allocates an empty one of nHashSize bins when asked and
// sets the bin count. Refused while the map holds entries (they would be lost
// from their bins).
template <class ASSOC>
void MapInitBins(ASSOC**& pHashTable, unsigned int& nHashTableSize, int nCount,
                 unsigned int nHashSize, bool bAllocNow)
{
    if (nCount > 0)
        return;
    if (nHashSize == 0)
        nHashSize = 1;
    std::free(pHashTable);
    pHashTable = nullptr;
    if (bAllocNow)
    {
        pHashTable = static_cast<ASSOC**>(std::calloc(nHashSize, sizeof(ASSOC*)));
        if (!pHashTable)
            std::abort();
    }
    nHashTableSize = nHashSize;
}

// One step of a walk: returns the entry at rNextPosition (the first entry for
// BEFORE_START_POSITION), or NULL when the walk is over, and moves rNextPosition
// on to the entry after it: the next in its bin, else the first of a later bin.
// binOf(pAssoc) gives the bin an entry lives in.
template <class ASSOC, class BinOf>
ASSOC* MapWalkStep(ASSOC* const* pHashTable, unsigned int nHashTableSize, POSITION& rNextPosition,
                   BinOf binOf)
{
    ASSOC* pAssocRet = reinterpret_cast<ASSOC*>(rNextPosition);
    if (pAssocRet && pHashTable && pAssocRet == reinterpret_cast<ASSOC*>(BEFORE_START_POSITION))
        pAssocRet = MapFirstInBins(pHashTable, 0, nHashTableSize);
    if (!pAssocRet || !pHashTable)
    {
        rNextPosition = nullptr;
        return nullptr;
    }
    ASSOC* pAssocNext = pAssocRet->pNext;
    if (!pAssocNext)
        pAssocNext = MapFirstInBins(pHashTable, binOf(pAssocRet) + 1, nHashTableSize);
    rNextPosition = reinterpret_cast<POSITION>(pAssocNext);
    return pAssocRet;
}
