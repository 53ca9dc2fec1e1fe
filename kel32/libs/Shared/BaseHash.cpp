/*
 * Files entries in bins chosen by their own hash and walks them across bin borders. Insert stores
 * the table and the bin number in the entry; Delete, Next and Prev rely on that record and do not
 * hash again. An entry's hash may therefore change while it is filed without losing it.
 */
#include "kel32/libs/Shared/BaseHash.h"

CBaseHash::CBaseHash() : m_nNumBins(0), m_pBins(nullptr) {}

CBaseHash::CBaseHash(uint32_t nNumBins) : m_nNumBins(nNumBins), m_pBins(nullptr)
{
    if (nNumBins > 0)
        m_pBins = new CHashBin[nNumBins];
}

CBaseHash::~CBaseHash()
{
    delete[] m_pBins;
}

void CBaseHash::Insert(CBaseHashItem* pItem)
{
    if (!pItem || m_nNumBins == 0)
        return;
    // Overwrites any earlier record, so an entry still linked in a table must be deleted from it
    // first.
    pItem->m_pParentHash = this;
    uint32_t nBin = pItem->HashFunc() % m_nNumBins;
    pItem->m_nBin = nBin;
    m_pBins[nBin].m_List.InsertFirst(pItem);
}

void CBaseHash::Delete(CBaseHashItem* pItem)
{
    // Entries that were never inserted, or that belong to another table, are ignored.
    if (!pItem || pItem->m_pParentHash != this || pItem->m_nBin >= m_nNumBins)
        return;
    m_pBins[pItem->m_nBin].m_List.Delete(pItem);
}

CBaseHashItem* CBaseHash::GetFirstInBin(uint32_t nBin) const
{
    if (nBin >= m_nNumBins)
        return nullptr;
    return static_cast<CBaseHashItem*>(m_pBins[nBin].m_List.GetFirst());
}

CBaseHashItem* CBaseHash::GetLastInBin(uint32_t nBin) const
{
    if (nBin >= m_nNumBins)
        return nullptr;
    return static_cast<CBaseHashItem*>(m_pBins[nBin].m_List.GetLast());
}

CBaseHashItem* CBaseHash::GetFirst() const
{
    for (uint32_t i = 0; i < m_nNumBins; ++i)
    {
        if (CBaseHashItem* p = GetFirstInBin(i))
            return p;
    }
    return nullptr;
}

CBaseHashItem* CBaseHash::GetLast() const
{
    // Testing before the decrement lets the unsigned index reach bin 0 and stop there; with no
    // bins the loop never runs.
    for (uint32_t i = m_nNumBins; i-- > 0;)
    {
        if (CBaseHashItem* p = GetLastInBin(i))
            return p;
    }
    return nullptr;
}

CBaseHashItem* CBaseHashItem::Next() const
{
    if (CBaseHashItem* p = NextInBin())
        return p;
    if (!m_pParentHash)
        return nullptr;
    for (uint32_t i = m_nBin + 1; i < m_pParentHash->GetNumBins(); ++i)
    {
        if (CBaseHashItem* p = m_pParentHash->GetFirstInBin(i))
            return p;
    }
    return nullptr;
}

CBaseHashItem* CBaseHashItem::Prev() const
{
    if (CBaseHashItem* p = PrevInBin())
        return p;
    if (!m_pParentHash)
        return nullptr;
    // Starts at the bin below the entry's own, and does nothing for bin 0.
    for (uint32_t i = m_nBin; i-- > 0;)
    {
        if (CBaseHashItem* p = m_pParentHash->GetLastInBin(i))
            return p;
    }
    return nullptr;
}
