/*
 * Supplies the bin keys of the tree's hash entries and the lookups that use them. A lookup reduces
 * the key by the bin count, walks that one bin and compares names or codes in full, since
 * different entries can share a key.
 */
#include "kel32/libs/rezmgr/RezHash.h"

#include <cstring>

#include "kel32/libs/rezmgr/RezDir.h"

namespace
{

int LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c + 32 : c;
}

// A null on either side is unequal, even to another null. Case folding covers A to Z; other bytes
// must match exactly.
bool NamesEqual(const char* a, const char* b, bool bIgnoreCase)
{
    if (!a || !b)
        return false;
    if (!bIgnoreCase)
        return std::strcmp(a, b) == 0;
    for (;; ++a, ++b)
    {
        if (LowerAscii((unsigned char)*a) != LowerAscii((unsigned char)*b))
            return false;
        if (!*a)
            return true;
    }
}

// Length does not depend on case, so one bin serves both kinds of comparison: "Maps" and "MAPS"
// both give 4.
uint32_t NameHash(const char* p)
{
    return p ? (uint32_t)std::strlen(p) : 0;
}

} // namespace

uint32_t CRezDirHash::HashFunc()
{
    return m_pRezDir ? NameHash(m_pRezDir->GetDirName()) : 0;
}

uint32_t CRezTypeHash::HashFunc()
{
    return m_pRezTyp ? m_pRezTyp->GetType() : 0;
}

uint32_t CRezItmHashByName::HashFunc()
{
    return m_pRezItm ? NameHash(m_pRezItm->GetName()) : 0;
}

CRezDir* CRezDirHashTable::Find(const char* pName, bool bIgnoreCase) const
{
    // An empty table is turned away first because the modulus below would divide by zero.
    if (!pName || m_Hash.GetNumBins() == 0)
        return nullptr;
    for (CRezDirHash* p = GetFirstInBin(NameHash(pName) % m_Hash.GetNumBins()); p;
         p = p->NextInBin())
    {
        if (p->GetRezDir() && NamesEqual(p->GetRezDir()->GetDirName(), pName, bIgnoreCase))
            return p->GetRezDir();
    }
    return nullptr;
}

CRezTyp* CRezTypeHashTable::Find(uint32_t nType) const
{
    if (m_Hash.GetNumBins() == 0)
        return nullptr;
    for (CRezTypeHash* p = GetFirstInBin(nType % m_Hash.GetNumBins()); p; p = p->NextInBin())
    {
        if (p->GetRezTyp() && p->GetRezTyp()->GetType() == nType)
            return p->GetRezTyp();
    }
    return nullptr;
}

CRezItm* CRezItmHashTableByName::Find(const char* pName, bool bIgnoreCase) const
{
    if (!pName || m_Hash.GetNumBins() == 0)
        return nullptr;
    for (CRezItmHashByName* p = GetFirstInBin(NameHash(pName) % m_Hash.GetNumBins()); p;
         p = p->NextInBin())
    {
        if (p->GetRezItm() && NamesEqual(p->GetRezItm()->GetName(), pName, bIgnoreCase))
            return p->GetRezItm();
    }
    return nullptr;
}
