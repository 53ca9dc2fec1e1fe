#include "game/app/GameApp.h"

#include <cstdio>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "game/app/GameEntry.h"
#include "game/core/GameMgr.h"
#include "game/app/GameWnd.h"
#include "platform/PlatAlert.h"
#include "platform/PlatMemory.h"
#include "platform/window/PlatInputScript.h"
#include "platform/window/PlatWindow.h"

CGameApp g_GameApp;
GameRunHooks* g_pGameRunHooks = nullptr;

CGameApp::~CGameApp()
{
    // The run ends them before; still set, the process ends in the middle
    // of a run (a library called exit), and the window and the manager may
    // be destroyed already: they are left as they are.
    Clear();
}

CVekGameWnd* CGameApp::OnCreateGameWindow()
{
    return &g_GameWnd;
}

CVekGameMgr* CGameApp::OnCreateGameManager()
{
    return &g_GameMgr;
}

void CGameApp::OnDestroyGameWindow()
{
    if (m_pGameWnd)
        g_GameWnd.Term();
    m_pGameWnd = nullptr;
}

void CGameApp::OnDestroyGameManager()
{
    if (m_pGameMgr)
        g_GameMgr.Term();
    m_pGameMgr = nullptr;
}

namespace
{

void ReportWindowFailure()
{
    // A display that cannot be reached shows no alert either; TV_HEADLESS
    // plays without one. Nor does a window that another program took away
    // while it opened.
    const int nResult = plat::GetGameWindowResult();
    const bool bNoDisplay = nResult == plat::kWindowNoDisplay;
    const bool bLost = nResult == plat::kWindowLost;
    std::string sText = std::string("ERROR - Can't open the game window: ") +
                        plat::GetGameWindowError() +
                        (bNoDisplay ? ". Set TV_HEADLESS=1 to run the game without a window."
                         : bLost    ? "."
                                    : ". Please check the display's OpenGL.");
    std::fprintf(stderr, "tovarra5: %s\n", sText.c_str());
    if (plat::HasDisplay() && !bNoDisplay && !bLost)
        plat::ShowAlert(plat::kAlertStop, plat::kAlertOk, "Tovarra 5 - The Heritage Era",
                        sText.c_str());
}

} // namespace

int Game_RunApplication(int nStyle, int nWidth, int nHeight)
{
    char szCommandLine[1] = "";
    if (!g_GameApp.Init(nullptr, "Tovarra: The Heritage Era", "TOVARRA5", szCommandLine,
                        (unsigned long)nStyle, nWidth, nHeight))
    {
        // The game manager's failures were told where they happened; the
        // window's is told here, before anything could show it.
        if (g_GameApp.WindowFailed())
            ReportWindowFailure();
        g_GameApp.Term();
        return 1;
    }
    if (g_pGameRunHooks)
    {
        GameRunHooks& h = *g_pGameRunHooks;
        h.nTicksRun = g_GameApp.RunTicks(h.nTicks, static_cast<const plat::InputScript*>(h.pScript),
                                         h.pfnTick, h.pUser);
        if (h.pfnAfter)
            h.pfnAfter(h.nTicksRun, h.pUser);
        // The window may already have closed; a second request does nothing.
        if (g_GameWnd.IsValid() && !g_GameWnd.IsClosing())
        {
            PostMessage(g_GameWnd.GetHandle(), WM_CLOSE, 0, 0);
            g_GameApp.RunTicks(1, nullptr);
        }
    }
    else
        g_GameApp.Run();
    g_GameApp.Term();
    // What the game freed goes back now, so a later start in this process
    // does not grow on top of it.
    plat::ReleaseFreedMemory();
    return 0;
}
