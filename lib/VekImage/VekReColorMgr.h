// CVekReColorMgr: named recolours read from the [recolor] records of the
// information store, looked up by name and cloned; it owns every recolour it
// made.
#pragma once

#include "kel32/libs/DDrawMgr/DirectSurfReColor.h"
#include "lib/VekStd/VekBaseList.h"

class CVekInfo;

class CVekReColorElem : public CVekBaseListElem
{
public:
    CVekReColorElem();
    ~CVekReColorElem();
    bool SetName(const char* name);
    const char* GetName() const { return m_pName; }
    CDirectSurfReColor* GetReColor() const { return m_pReColor; }
    // Clears the recolour's next link and appends it to this chain.
    void AddReColor(CDirectSurfReColor* recolor);
    CVekReColorElem* Next() const { return static_cast<CVekReColorElem*>(m_pNext); }

private:
    char* m_pName;
    CDirectSurfReColor* m_pReColor; // first of the chain, not owned
};

class CVekReColorList : public CVekBaseList
{
public:
    // Newest first, names compared ignoring case; null for null.
    CVekReColorElem* FindByName(const char* name) const;
    CVekReColorElem* GetFirst() const { return static_cast<CVekReColorElem*>(m_pFirst); }
};

class CVekUserReColorElem : public CVekBaseListElem
{
public:
    explicit CVekUserReColorElem(CDirectSurfReColor* recolor) : m_pReColor(recolor) {}
    ~CVekUserReColorElem();
    CDirectSurfReColor* GetReColor() const { return m_pReColor; }
    CVekUserReColorElem* Next() const { return static_cast<CVekUserReColorElem*>(m_pNext); }

private:
    CDirectSurfReColor* m_pReColor; // owned
};

class CVekUserReColorList : public CVekBaseList
{
public:
    CVekUserReColorElem* FindByReColor(CDirectSurfReColor* recolor) const;
    CVekUserReColorElem* GetFirst() const { return static_cast<CVekUserReColorElem*>(m_pFirst); }
};

class CVekReColorMgr
{
public:
    CVekReColorMgr();
    ~CVekReColorMgr();

    // Reads the [recolor] records; 0 when already initialised, else 1.
    int Init(CVekInfo* store);
    void Term();
    bool IsInitialized() const { return m_bInitialized != 0; }

    CDirectSurfReColor* GetReColor(const char* name);
    CDirectSurfReColor* CreateReColor(int kind);
    CDirectSurfReColor* CloneDirectSurfReColor(CDirectSurfReColor* recolor);
    void FreeReColor(CDirectSurfReColor* recolor);
    static void ComputeReColorRangeMapFromLowHighRGB(CDirectSurfReColorRangeMap* map,
                                                     unsigned long toLow, unsigned long toHigh);
    static void Internal_ComputeReColorRangeMapFromLowHighRGB_OneColor(int fromA, int fromB,
                                                                       unsigned char* table,
                                                                       int toLow, int toHigh);
    static CDirectSurfReColor* Internal_CreateReColor(int kind);
    static CDirectSurfReColor* Internal_CloneDirectSurfReColor(CDirectSurfReColor* recolor);
    static void DeleteReColor(CDirectSurfReColor* recolor);

    CVekReColorList& GetNamed() { return m_lstNamed; }
    CVekUserReColorList& GetUser() { return m_lstUser; }

private:
    bool AddNamed(const char* name, CDirectSurfReColor* recolor);

    CVekReColorList m_lstNamed;
    CVekUserReColorList m_lstUser;
    unsigned char m_bInitialized;
};
