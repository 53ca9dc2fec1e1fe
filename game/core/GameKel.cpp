/*
 * Passes the game's requests to g_Kel, its sound manager and its pages, and turns the engine's
 * results into plain bools. The page functions fetch the page manager on each call and do nothing,
 * or return false, while there is none. Those that change what the view page shows run the
 * presented hook afterwards, and only when the engine reports success, so a watcher that then
 * calls GameKel_ReadView gets the new picture.
 */
#include "game/core/GameKel.h"

#include <cstring>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSprites.h"
#include "game/core/GameOptions.h"
#include "kel32/Kel.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "kel32/Sound.h"
#include "kel32/SoundMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DSndMgr/DSndMgr.h"
#include "platform/window/PlatWindow.h"

void (*g_pfnGamePresented)(void* pUser) = nullptr;
void* g_pGamePresentedUser = nullptr;

namespace
{
bool (*s_pfnRestore)() = nullptr;

// Adapts the game's bool handler to the int callback the engine takes: 1 when the handler
// succeeds, 0 when it fails or none is set.
int RestoreThunk()
{
    return s_pfnRestore && s_pfnRestore() ? 1 : 0;
}

void Presented()
{
    if (g_pfnGamePresented)
        g_pfnGamePresented(g_pGamePresentedUser);
}

} // namespace

bool GameKel_Init(HWND hWnd, int nWidth, int nHeight, int nDepth, DWORD dwFlags)
{
    return g_Kel.Init(hWnd, nWidth, nHeight, nDepth, dwFlags) != 0;
}

void GameKel_Term()
{
    g_Kel.Term();
}

void GameKel_SetRestorationHandler(bool (*pfn)())
{
    // Stored before the engine gets the thunk, so the thunk finds the new handler; a null handler
    // takes the thunk away from the engine too.
    s_pfnRestore = pfn;
    g_Kel.SetRestorationHandler(pfn ? RestoreThunk : nullptr);
}

void GameKel_SetMasterVolume(int nVolume)
{
    CSoundMgr::SetMasterVolume(nVolume);
}

void GameKel_SoundOff()
{
    CSoundMgr::SetSoundOff();
}

OptionsEngineState GameKel_OptionsState()
{
    OptionsEngineState engine;
    engine.bValid = g_Kel.IsValid() != 0;
    // The sound switch and volume are static in CSoundMgr, so they are filled in even when bValid
    // is false.
    engine.bSoundOff = !CSoundMgr::IsSoundOn();
    engine.nMasterVolume = CSoundMgr::GetMasterVolume();
    return engine;
}

void GameKel_LogSoundDevice(bool bDisableFreqControl)
{
    CDirectSoundMgr* pDevice = g_Kel.GetDirectSoundMgr();
    if (!pDevice)
        return;
    const char* pName = pDevice->GetSoundDeviceName();
    if (pName && *pName)
        Utils_LogTrace("Sound Device Name is %s\n", pName);
    else
        Utils_LogTrace("Sound Device Name is NULL\n");
    // Either the caller's wish or this driver name is enough. The comparison ignores case, so
    // "EMU10K1M.SYS" matches too, and the null test must come before it.
    if (bDisableFreqControl || (pName && !strcasecmp(pName, "Emu10k1m.sys")))
    {
        Utils_LogTrace("Frequency control is disabled.\n");
        pDevice->SetDisableControlFrequency(true);
    }
}

int GameKel_AddSounds(CRezDir* pDir, const char* pPrefix, const char* pSeparator)
{
    CSoundMgr* p = g_Kel.GetSoundMgr();
    return p ? p->AddSounds(pDir, pPrefix, pSeparator) : 0;
}

bool GameKel_SetPrimaryFormatFromFirstSound()
{
    CSoundMgr* p = g_Kel.GetSoundMgr();
    return p && p->SetPrimaryBufferFormat(0, 0) != 0;
}

void GameKel_PlaySound(const char* pName)
{
    if (CSoundMgr* p = g_Kel.GetSoundMgr())
        p->PlaySound(pName);
}

bool GameKel_IsDrawOK()
{
    return Utils_KelPageMgr() && g_Kel.IsDrawOK();
}

bool GameKel_LoadPage(CRezItm* pItem, int nPage)
{
    CPageMgr* p = Utils_KelPageMgr();
    // Only 2 is passed on as 2; 0, 1 or 7 all become 1.
    return p && pItem && p->AddPage(pItem, nPage == 2 ? 2 : 1);
}

bool GameKel_LoadPageFile(const char* pPath, int nPage)
{
    CPageMgr* p = Utils_KelPageMgr();
    return p && pPath && p->AddPage(pPath, nPage == 2 ? 2 : 1);
}

void GameKel_CopyBackToWork()
{
    if (CPageMgr* p = Utils_KelPageMgr())
        p->CopyBackPageToWorkPage();
}

void GameKel_UpdateView()
{
    CPageMgr* p = Utils_KelPageMgr();
    if (p && p->GetViewPage() && p->GetViewPage()->Update())
        Presented();
}

bool GameKel_FullSwap()
{
    // The page manager is tested first, so without one the engine's swap is not attempted.
    if (!Utils_KelPageMgr() || !g_Kel.FullSwap())
        return false;
    Presented();
    return true;
}

bool GameKel_FillWork(int nLeft, int nTop, int nRight, int nBottom, DWORD dwColour)
{
    CPageMgr* p = Utils_KelPageMgr();
    // The manager can exist without a work page, so both are tested before the surface is asked
    // for.
    CDirectSurf* pSurf = p && p->GetWorkPage() ? p->GetWorkPage()->GetSurface() : nullptr;
    if (!pSurf)
        return false;
    RECT rc = {nLeft, nTop, nRight, nBottom};
    return pSurf->FillRect(&rc, dwColour) != 0;
}

int GameKel_GetDesktopDepth()
{
    int w = 0, h = 0, nDepth = 0;
    if (CDDrawBackend* p = DDraw_GetBackend())
        p->GetScreenSize(&w, &h, &nDepth);
    // Stays 0 when there is no drawing back end.
    return nDepth;
}

int GameKel_GetViewDepth()
{
    return g_Kel.GetViewDepth();
}

void GameKel_DisplayClearPages(DWORD dwColour)
{
    CPageMgr* p = Utils_KelPageMgr();
    if (p && p->DisplayClearPages(dwColour))
        Presented();
}

bool GameKel_ReadView(std::vector<uint8_t>& px, int* pWidth, int* pHeight)
{
    CPageMgr* p = Utils_KelPageMgr();
    CDirectSurf* pSurf = p && p->GetViewPage() ? p->GetViewPage()->GetSurface() : nullptr;
    // What the memory device shows: the screen's picture.
    const uint8_t* pPixels = pSurf ? DDraw_GetMemoryTargetPixels(pSurf->GetSurface()) : nullptr;
    // On failure the caller's vector and sizes are left as they were.
    if (!pPixels)
        return false;
    int w = 0, h = 0, nDepth = 0;
    DDraw_GetBackend()->GetScreenSize(&w, &h, &nDepth);
    // Four bytes a pixel with no gap between rows: 800 by 600 copies 1,920,000 bytes. The casts
    // make the product a size_t rather than an int.
    px.assign(pPixels, pPixels + (size_t)w * (size_t)h * 4);
    *pWidth = w;
    *pHeight = h;
    return true;
}

void Vek_ForceHideCursor()
{
    plat::SetCursorShape(plat::kCursorHidden);
}

void Vek_ForceShowCursor()
{
    plat::SetCursorShape(plat::kCursorArrow);
}
