#include "game/core/StateMgr.h"

#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "game/core/GameMgr.h"

namespace
{

GameStateEntry s_aStates[] = {
    {1, "LOGO", true, nullptr},
    {2, "LOGO2", true, nullptr},
    {3, "TITLE", true, nullptr},
    {4, "PLAY", true, nullptr},
    {5, "MESSAGEBOX", true, nullptr},
    {6, "MENU", true, nullptr},
    {7, "OPTIONS", true, nullptr},
    {8, "SCORENAME", true, nullptr},
    {9, "SCORES", true, nullptr},
    {10, "EMAILCAPTURE", true, nullptr},
    {12, "NETCHECK", true, nullptr},
    {13, "NONET", true, nullptr},
    {16, "SELECT", false, nullptr},
    {18, "LOADING", true, nullptr},
    {19, "NOCOMM", true, nullptr},
    {21, "GAMEPLAY", true, nullptr},
    {23, "DOWNLOAD", false, nullptr},
    {25, "QUIT", true, nullptr},
    {27, "MODE", true, nullptr},
    {28, "POPUPTIP", true, nullptr},
    {29, "USERNAME", true, nullptr},
    {30, "USERLIST", true, nullptr},
    {34, "JOIN", false, nullptr},
    {43, "TELLFRIEND", true, nullptr},
    {44, "WORKINGTELLAFRIEND", true, nullptr},
    {46, "GLOBE", true, nullptr},
    {47, "ENDLESS", true, nullptr},
    {48, "MAIL", true, nullptr},
    {49, "LEVEL", true, nullptr},
    {51, "LOGO3", true, nullptr},
    {52, "LOGO4", true, nullptr},
    {53, "LOGO5", true, nullptr},
    {54, "MOREGAMES", true, nullptr},
    {55, "SHIRE", true, nullptr},
    {56, "STRATEGY", true, nullptr},
    {57, "MAKING", true, nullptr},
    {58, "PREMIUM", true, nullptr},
};

} // namespace

const GameStateEntry* CStateMgr::FindEntry(unsigned nId)
{
    for (const GameStateEntry& e : s_aStates)
        if (e.nId == nId)
            return &e;
    return nullptr;
}

const char* CStateMgr::GetStateName(unsigned nId)
{
    const GameStateEntry* p = FindEntry(nId);
    return p ? p->pszName : "Unknown";
}

void CStateMgr::SetCreateFn(unsigned nId, GameStateCreateFn pfn)
{
    for (GameStateEntry& e : s_aStates)
        if (e.nId == nId && e.bHasClass)
            e.pfnCreate = pfn;
}

bool CStateMgr::IsNotBuilt(unsigned nId)
{
    const GameStateEntry* p = FindEntry(nId);
    return p && p->bHasClass && !p->pfnCreate;
}

CVekGameState* CStateMgr::CreateGameState(unsigned nId)
{
    if (m_pFactory)
        return CVekGameStateMgr::CreateGameState(nId);
    const GameStateEntry* p = FindEntry(nId);
    return p && p->pfnCreate ? p->pfnCreate() : nullptr;
}

bool CStateMgr::RefuseUnbuilt(unsigned nId)
{
    if (m_pFactory)
        return false;
    if (!IsNotBuilt(nId))
        return false;
    const GameStateEntry* p = FindEntry(nId);
    char szText[128];
    std::snprintf(szText, sizeof(szText), "%s (%u) is not built yet", p->pszName, nId);
    MessageBox(nullptr, szText, "Tovarra 5 - The Heritage Era", MB_OK | MB_ICONINFORMATION);
    // The normal close: the window closes and the game manager's Term runs.
    PostMessageTVR5(nullptr, WM_CLOSE, 0, 0);
    return true;
}

void (*g_pfnGameTrace)(const char* pKind, unsigned long dwId, long lParam) = nullptr;

bool CStateMgr::SetState(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    if (RefuseUnbuilt(nId))
        return false;
    if (g_pfnGameTrace)
        g_pfnGameTrace("set", nId, 0);
    return CVekGameStateMgr::SetState(nId, nFlags, pData, nLen);
}

bool CStateMgr::PushState(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    if (RefuseUnbuilt(nId))
        return false;
    if (g_pfnGameTrace && !ExistSaveState())
        g_pfnGameTrace("push", nId, 0);
    return CVekGameStateMgr::PushState(nId, nFlags, pData, nLen);
}

bool CStateMgr::PopState()
{
    if (g_pfnGameTrace && ExistSaveState())
        g_pfnGameTrace("pop", GetCurStateID(), 0);
    return CVekGameStateMgr::PopState();
}

void CStateMgr::EndCurState()
{
    if (!m_pCurState || m_pSaveState)
        return;
    if (g_pfnGameTrace)
        g_pfnGameTrace("end", GetCurStateID(), 0);
    m_pCurState->OnExit(0);
    DestroyGameState(m_pCurState);
    m_pCurState = nullptr;
}
