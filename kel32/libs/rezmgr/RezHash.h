// Name and code hash tables of the archive tree. Sub-directories and items hash by
// the length of their name, type records by their type code. A walk visits the bins
// in ascending order and, inside a bin, the newest entry first.
#pragma once

#include <cstdint>

#include "kel32/libs/Shared/BaseHash.h"

class CRezDir;
class CRezTyp;
class CRezItm;

// The key is taken from the directory's current name. If the length of that name changed while the
// entry is in a table, a lookup would search another bin and miss it.
class CRezDirHash : public CBaseHashItem
{
public:
    CRezDirHash() : m_pRezDir(nullptr) {}
    uint32_t HashFunc() override;
    // The pointer is borrowed: destroying the entry leaves the directory alone.
    void SetRezDir(CRezDir* p) { m_pRezDir = p; }
    CRezDir* GetRezDir() const { return m_pRezDir; }
    CRezDirHash* Next() const { return static_cast<CRezDirHash*>(CBaseHashItem::Next()); }
    CRezDirHash* NextInBin() const { return static_cast<CRezDirHash*>(CBaseHashItem::NextInBin()); }

private:
    CRezDir* m_pRezDir;
};

// The type code itself is the key. An entry without a record gives 0, which is also the code of an
// empty extension, so the lookup tests the pointer as well.
class CRezTypeHash : public CBaseHashItem
{
public:
    CRezTypeHash() : m_pRezTyp(nullptr) {}
    uint32_t HashFunc() override;
    void SetRezTyp(CRezTyp* p) { m_pRezTyp = p; }
    CRezTyp* GetRezTyp() const { return m_pRezTyp; }
    CRezTypeHash* Next() const { return static_cast<CRezTypeHash*>(CBaseHashItem::Next()); }
    CRezTypeHash* NextInBin() const
    {
        return static_cast<CRezTypeHash*>(CBaseHashItem::NextInBin());
    }

private:
    CRezTyp* m_pRezTyp;
};

// An item carries one of these as its link, and the manager's pool of free items uses the same
// link. An item must therefore leave its name table before it goes back to the pool.
class CRezItmHashByName : public CBaseHashItem
{
public:
    CRezItmHashByName() : m_pRezItm(nullptr) {}
    uint32_t HashFunc() override;
    void SetRezItm(CRezItm* p) { m_pRezItm = p; }
    CRezItm* GetRezItm() const { return m_pRezItm; }
    CRezItmHashByName* Next() const
    {
        return static_cast<CRezItmHashByName*>(CBaseHashItem::Next());
    }
    CRezItmHashByName* NextInBin() const
    {
        return static_cast<CRezItmHashByName*>(CBaseHashItem::NextInBin());
    }

private:
    CRezItm* m_pRezItm;
};

class CRezItmHashByID : public CBaseHashItem
{
public:
    CRezItmHashByID() : m_pRezItm(nullptr), m_nID(0) {}
    uint32_t HashFunc() override { return m_nID; }
    // The key is copied here, while the name entries compute theirs from the item on each call;
    // set it before inserting.
    void SetRezItm(CRezItm* p, uint32_t nID)
    {
        m_pRezItm = p;
        m_nID = nID;
    }
    CRezItm* GetRezItm() const { return m_pRezItm; }

private:
    CRezItm* m_pRezItm;
    uint32_t m_nID;
};

// Typed front for the general hash. The downcasts hold because Insert accepts no other kind of
// entry.
class CRezDirHashTable
{
public:
    explicit CRezDirHashTable(uint32_t nBins) : m_Hash(nBins) {}
    void Insert(CRezDirHash* p) { m_Hash.Insert(p); }
    void Delete(CRezDirHash* p) { m_Hash.Delete(p); }
    CRezDirHash* GetFirst() const { return static_cast<CRezDirHash*>(m_Hash.GetFirst()); }
    CRezDirHash* GetFirstInBin(uint32_t n) const
    {
        return static_cast<CRezDirHash*>(m_Hash.GetFirstInBin(n));
    }
    // Returns null if nothing matches. Of two matching names the newer entry is met first and
    // wins.
    CRezDir* Find(const char* pName, bool bIgnoreCase) const;
    uint32_t GetNumBins() const { return m_Hash.GetNumBins(); }

private:
    CBaseHash m_Hash;
};

class CRezTypeHashTable
{
public:
    explicit CRezTypeHashTable(uint32_t nBins) : m_Hash(nBins) {}
    void Insert(CRezTypeHash* p) { m_Hash.Insert(p); }
    void Delete(CRezTypeHash* p) { m_Hash.Delete(p); }
    CRezTypeHash* GetFirst() const { return static_cast<CRezTypeHash*>(m_Hash.GetFirst()); }
    CRezTypeHash* GetFirstInBin(uint32_t n) const
    {
        return static_cast<CRezTypeHash*>(m_Hash.GetFirstInBin(n));
    }
    // Compares the full code: with 9 bins, codes 10 and 19 share bin 1 and are told apart there.
    CRezTyp* Find(uint32_t nType) const;

private:
    CBaseHash m_Hash;
};

// The manager also uses this table, with a single bin, as its pool of free items.
class CRezItmHashTableByName
{
public:
    explicit CRezItmHashTableByName(uint32_t nBins) : m_Hash(nBins) {}
    void Insert(CRezItmHashByName* p) { m_Hash.Insert(p); }
    void Delete(CRezItmHashByName* p) { m_Hash.Delete(p); }
    CRezItmHashByName* GetFirst() const
    {
        return static_cast<CRezItmHashByName*>(m_Hash.GetFirst());
    }
    CRezItmHashByName* GetFirstInBin(uint32_t n) const
    {
        return static_cast<CRezItmHashByName*>(m_Hash.GetFirstInBin(n));
    }
    CRezItm* Find(const char* pName, bool bIgnoreCase) const;

private:
    CBaseHash m_Hash;
};

// Kept for the layout only: created without bins and never filled.
class CRezItmHashTableByID
{
public:
    CRezItmHashTableByID() {}
    void Insert(CRezItmHashByID* p) { m_Hash.Insert(p); }
    void Delete(CRezItmHashByID* p) { m_Hash.Delete(p); }

private:
    CBaseHash m_Hash;
};
