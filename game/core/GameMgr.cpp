// The game manager's globals, its construction and its small accessors; its
// start-up, shut-down and screen switch are the app's (GameMgrInit,
// GameMgrTerm), run through the root it wires.
#include "game/core/GameMgr.h"

#include "cpp/UtilsText.h"
#include "game/core/StateMgr.h"
#include "game/levels/LevelIdentity.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"

// The state manager outlives the game manager, whose destructor ends it.
CStateMgr g_StateMgr;
CGameMgr g_GameMgr;
HWND g_hWnd = nullptr;
char g_sUserDataPath[256] = "";
bool g_bEnableLogging = false;
int64_t g_int64AppStartTime = 0;

const CGameMgr::Root* CGameMgr::s_pRoot = nullptr;

void CGameMgr::SetRoot(const Root* pRoot)
{
    s_pRoot = pRoot;
}

bool CGameMgr::Init(CVekGameWnd* pWnd, const char* pszCommandLine)
{
    return s_pRoot && (this->*s_pRoot->pfnInit)(pWnd, pszCommandLine);
}

void CGameMgr::Term()
{
    if (s_pRoot)
        (this->*s_pRoot->pfnTerm)();
}

bool CGameMgr::OnScreenChange()
{
    return s_pRoot && (this->*s_pRoot->pfnScreenChange)();
}

bool CGameMgr::IsLogoState(unsigned nId)
{
    return nId == LOGO_STATE_ID || nId == LOGO2_STATE_ID || nId == LOGO3_STATE_ID ||
           nId == LOGO4_STATE_ID || nId == LOGO5_STATE_ID;
}

bool CGameMgr::WriteSettings()
{
    return s_pRoot && (this->*s_pRoot->pfnWriteSettings)();
}

CGameMgr::CGameMgr()
{
    Clear();
}

CGameMgr::~CGameMgr()
{
    // Only a run that never reached Term: the services in other files may
    // be gone already at exit.
    if (m_bRunning)
        Term();
}

void CGameMgr::Clear()
{
    m_Options.m_bStartFullScreen = true;
    m_nDesktopWidth = 0;
    m_nDesktopHeight = 0;
    m_bDidFrame = false;
    m_bRunning = false;
    m_bScreenChangeWaiting = false;
    CVekGameMgr::Clear();
}

CVekGameState* CGameMgr::CurState() const
{
    return g_StateMgr.GetCurState();
}

bool CGameMgr::IsWindowed() const
{
    if (g_Kel.IsValid())
        return g_Kel.IsFlagSet(KELFLAG_WINDOWED) != 0;
    return !m_Options.m_bStartFullScreen;
}

void CGameMgr::SetLastLevel(int nLevel, int nMode)
{
    if (Level_IsValidMode(nMode))
        m_Options.m_nLastLevel[nMode] = nLevel;
}

void CGameMgr::SetMaxLevel(int nLevel, int nMode)
{
    if (Level_IsValidMode(nMode) && nLevel > m_Options.m_nMaxLevel[nMode])
        m_Options.m_nMaxLevel[nMode] = nLevel;
}

int CGameMgr::GetNumModePlays(int nMode) const
{
    return Level_IsValidMode(nMode) ? m_Options.m_nNumModePlays[nMode] : 0;
}

void CGameMgr::IncModePlay(int nMode)
{
    if (Level_IsValidMode(nMode))
        ++m_Options.m_nNumModePlays[nMode];
}

bool CGameMgr::GetVekInfoBool(const char* pType, const char* pKey, bool bDefault)
{
    return ::GetVekInfoBool(pType, pKey, bDefault);
}

int CGameMgr::GetVekInfoInt(const char* pType, const char* pKey, int nDefault)
{
    return ::GetVekInfoInt(pType, pKey, nDefault);
}
