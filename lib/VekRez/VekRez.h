// Resource access: one call that finds an item by path (or by a pattern with "*"
// and "?") and hands out its bytes, its size and the name it was found under.
#pragma once

#include "lib/VekStd/VekRezSource.h"

class CRezMgr;

class CVekRez : public CVekRezSource
{
public:
    ~CVekRez() override {}
    // See CVekRezSource::Get. When *ppData points at the caller's buffer, *pnSize
    // must hold that buffer's capacity: at most that many leading bytes are copied.
    bool Get(const char* pName, void** ppData, long* pnSize, char** ppFoundName,
             int* pnFoundNameSize) override = 0;
};

class CVekRezWrapRezMgr : public CVekRez
{
public:
    CVekRezWrapRezMgr() : m_pRezMgr(nullptr) {}
    explicit CVekRezWrapRezMgr(CRezMgr* pRezMgr) : m_pRezMgr(pRezMgr) {}

    bool Init(CRezMgr* pRezMgr)
    {
        m_pRezMgr = pRezMgr;
        return true;
    }
    CRezMgr* GetRezMgr() const { return m_pRezMgr; }

    bool Get(const char* pName, void** ppData, long* pnSize, char** ppFoundName,
             int* pnFoundNameSize) override;

private:
    CRezMgr* m_pRezMgr; // not owned
};

extern CVekRezWrapRezMgr g_VekRezWrapRezMgr;
extern CVekRez* g_pVekRez;
