/*
 * Gives engine objects a shared base of engine pointer, id and flags, along with one replaceable
 * millisecond clock for all of them.
 */
#include "kel32/KelObj.h"

#include "MacUtils/Win32/Win32.h"

DWORD CKelObj::s_timeCur = 0;
DWORD CKelObj::s_timeDelta = 0;
unsigned CKelObj::s_nIdChanges = 0;
CKelObj::ClockFunc CKelObj::s_pfnClock = nullptr;

CKelObj::CKelObj() : m_dwID(0), m_dwFlags(0), m_pKel(nullptr) {}

CKelObj::CKelObj(CKel* engine, DWORD id, DWORD flags) : m_dwID(id), m_dwFlags(flags), m_pKel(engine)
{
}

CKelObj::~CKelObj()
{
    // The id 0xFFFFFFFF and the null engine are the two marks by which IsValid tells a dead
    // object.
    m_dwID = 0xFFFFFFFF;
    m_dwFlags = 0;
    m_pKel = nullptr;
}

BOOL CKelObj::IsValid()
{
    return m_pKel != nullptr && m_dwID != 0xFFFFFFFF;
}

BOOL CKelObj::Init()
{
    return TRUE;
}

void CKelObj::Term() {}

int CKelObj::GetType()
{
    return KELTYPE_NONE;
}

void CKelObj::SetClock(ClockFunc fn)
{
    s_pfnClock = fn;
}

DWORD CKelObj::ReadClock()
{
    return s_pfnClock ? s_pfnClock() : timeGetTime();
}
