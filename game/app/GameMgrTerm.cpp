// Shut-down, the window title, the screen switch and surface restoration.
#include <cstdio>
#include <cstring>
#include <string>

#include "cpp/UtilsLog.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "cpp/VekLog.h"
#include "MacUtils/Win32/Win32.h"
#include "game/core/BaseState.h"
#include "game/core/Dialogs.h"
#include "game/presentation/CoverSprites.h"
#include "game/core/GameCommands.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDecoders.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/app/GameMgrRun.h"
#include "game/play/PlayState.h"
#include "game/core/MusicLoader.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/PlotLogics.h"
#include "game/core/PlayNeighbours.h"
#include "game/app/GameTownServices.h"
#include "game/core/HighScoreMgr.h"
#include "game/core/StateMgr.h"
#include "game/front/TitleState.h"
#include "game/levels/User.h"
#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/ImageMgr.h"
#include "kel32/KelDefs.h"
#include "kel32/Kel.h"
#include "kel32/libs/DSndMgr/DSndMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekFont.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekFrameWork/VekGameApp.h"
#include "lib/VekFrameWork/VekGameWnd.h"
#include "lib/VekNet/VekServerPost.h"
#include "platform/gl/PlatGl.h"
#include "platform/window/PlatWindow.h"

// Stores the options and profiles, takes the game down in a fixed order, and rebuilds the pictures
// when the screen mode or the surfaces change. The flags in this object tie these paths together:
// the loaded flags gate what is saved, the screens-ended flag picks how a failed write is shown,
// and the changing and restoring flags keep OnDisplayChange out while a switch or a restoration is
// under way. ChangeScreen calls RestorationHandler for a quick switch and ends with StoreSettings,
// so a new mode need not wait for the shut-down to be kept.
GameMgrRun g_GameMgrRun;

namespace
{

// The options, when they were loaded, into the settings store; the
// shut-down's write also ends the local score tables.
void SaveLoadedOptions(GameOptions_struct& options, bool bWindowed, bool bEndScoreTables)
{
    // A start that stopped before loading would otherwise write values nobody chose over the
    // player's stored ones.
    if (!g_GameMgrRun.bOptionsLoaded)
        return;
    OptionsEngineState engine = GameKel_OptionsState();
    // An engine state that is not valid counts as not full screen, whatever bWindowed says.
    engine.bFullScreen = engine.bValid && !bWindowed;
    SaveOptions(options, engine, nullptr, bEndScoreTables);
}

// The profiles, when they were loaded, the current one's changes first.
void SaveLoadedProfiles()
{
    if (!g_GameMgrRun.bProfilesLoaded)
        return;
    g_UserMgr.StoreUser(g_User);
    // An empty GUID is passed as null, so Save is told there is no current profile rather than
    // given a blank name.
    g_UserMgr.Save(g_sIniFile, g_User.GetGuid()[0] ? g_User.GetGuid() : nullptr);
}
} // namespace

// Callers can hand over the result of a write as it is, since success returns at once. On failure
// pWhy must not be null: it is appended to a std::string.
void GameMgr_ReportSettingsNotStored(BOOL bStored, const char* pWhy)
{
    if (bStored)
        return;
    Utils_LogTrace("Unable to store the settings: %s\n", pWhy);
    char szText[1024], szTitle[256];
    VekInfoLoadString("ERROR_SAVESETTINGS", szText, (int)sizeof(szText), "");
    std::string text = std::string(szText) + "\n\n" + pWhy;
    if (!g_GameMgrRun.bScreensEnded)
    {
        Dlg_DoRawMessage(text.c_str(), false, GAMEBOX_NOTICE);
        return;
    }
    VekInfoLoadString("GAME_TITLE", szTitle, (int)sizeof(szTitle), "");
    MessageBox(g_hWnd, text.c_str(), szTitle, MB_OK | MB_ICONSTOP);
}

// Both saves run while profile writes are deferred, and one flush then carries them to the file.
// False means either that there was nothing to store or that the flush failed.
bool CGameMgr::StoreSettings()
{
    // Only while the game runs: the shut-down writes the last time.
    if (!m_bRunning || !(g_GameMgrRun.bOptionsLoaded || g_GameMgrRun.bProfilesLoaded))
        return false;
    SetProfileSavesDeferred(TRUE);
    SaveLoadedOptions(m_Options, IsWindowed(), false);
    SaveLoadedProfiles();
    SetProfileSavesDeferred(FALSE);
    // With null section, key and value the call names no entry and only flushes, so its result
    // speaks for both saves.
    if (WritePrivateProfileString(nullptr, nullptr, nullptr, g_sIniFile))
        return true;
    Utils_LogTrace("CGameMgr::StoreSettings() - Unable to store the settings!\n");
    return false;
}

// The order matters: the states end first because the play screen still saves the game, the
// settings are written while the user manager is alive, then come the engine, the resources and
// the text, and the log goes last because each step traces to it. A second call in the same run
// only ends the states and flushes.
void CGameMgr::ShutDown()
{
    Utils_LogTrace("CGameMgr::Term() - Enter\n");
    // What sounds fades out before the screens and the sounds end: a quit
    // cuts no wave.
    if (CDirectSoundMgr* pSound = g_Kel.GetDirectSoundMgr())
        pSound->FadeOutAll();
    // Set before the states end, so a write that fails while they save is reported by an alert and
    // not by a box over a closing screen.
    g_GameMgrRun.bScreensEnded = true;
    // The settings written while shutting down reach the file in one write.
    SetProfileSavesDeferred(TRUE);
    Utils_LogTrace("Terminating the state manager...\n");
    g_StateMgr.Term();
    // Ending the states ends the play screen, which saves the game first.
    if (!g_GameMgrRun.bTermOneShot)
    {
        // Reached on a repeated shut-down. The deferral begun above must still be lifted and
        // flushed, or what the ending states wrote would stay held back.
        SetProfileSavesDeferred(FALSE);
        WritePrivateProfileString(nullptr, nullptr, nullptr, g_sIniFile);
        Utils_LogTrace("CGameMgr::Term() - Exit (one-shot early return)\n");
        return;
    }
    Utils_LogTrace("Saving options...\n");
    SaveLoadedOptions(m_Options, IsWindowed(), true);
    Utils_LogTrace("Saving users...\n");
    SaveLoadedProfiles();
    g_GameMgrRun.bTermOneShot = false;
    // From here StoreSettings returns false, which leaves the flush below as the last settings
    // write of the run.
    m_bRunning = false;
    Utils_LogTrace("Terminating the User manager...\n");
    g_UserMgr.Term();
    Utils_LogTrace("Terminating the HighScores manager...\n");
    HighScores_TermLeaderboards();
    SetProfileSavesDeferred(FALSE);
    if (!WritePrivateProfileString(nullptr, nullptr, nullptr, g_sIniFile))
        Utils_LogTrace("CGameMgr::Term() - Unable to store the settings!\n");
    Utils_LogTrace("Terminating the music loader...\n");
    g_MusicLoader.Term();
    // The page opens once in a run, and the flag is set before the browser is called.
    if (!g_GameMgrRun.bSurveyOpened && g_Config.bDoSurveyLink && g_GameMgrRun.bStartedOk)
    {
        g_GameMgrRun.bSurveyOpened = true;
        Utils_BrowseWeb(g_Config.sSurveyLink);
    }
    CoverSprites_Delete();
    // The town's links to the services and the engine are cut before the house images and the
    // engine themselves end.
    SetTownServices(nullptr);
    Town_SetEngine(nullptr);
    Utils_LogTrace("Terminating HouseImageMgr...\n");
    g_HouseImageMgr.Term();
    Utils_LogTrace("Terminating KEL...\n");
    GameKel_Term();
    Utils_LogTrace("Closing RezMgr...\n");
    if (g_RezMgr.IsOpen())
        g_RezMgr.Close();
    Utils_LogTrace("Terminating VekText...\n");
    g_VekText.Term();
    Utils_LogTrace("Terminating the FreeType library...\n");
    CVekFont::TermFreeTypeLibrary();
    if (g_pOggVorbisDecoder)
    {
        Utils_LogTrace("Deleting the OggVorbis decoder...\n");
        GameDecoders_DeleteOgg();
    }
    if (g_pVekVkmDirectSurfCustomImageDecoder)
    {
        Utils_LogTrace("Deleting the Vkm decoder...\n");
        GameDecoders_DeleteVkm();
    }
    Utils_LogTrace("Terminating the leaderboards...\n");
    Utils_LogTrace("Terminating the network communications...\n");
    g_VekServerPost.Term();
    // The poster lets go of its log here, ahead of the log's own end at the bottom.
    g_VekServerPost.SetVekLog(nullptr);
    Utils_LogTrace("Terminating the base class...\n");
    CVekGameMgr::Term();
    Utils_LogTrace("Terminating the log system - END\n");
    if (g_bEnableLogging)
    {
        g_Log.Term();
        g_bUseAppLog = false;
    }
}

// Tools and tests run start-up more than once in a process.
void GameMgr_ResetRun()
{
    // Assigning a fresh value brings back the member defaults: bTermOneShot and bRestoreRetry
    // become true again and the rest false, so the next shut-down runs in full.
    g_GameMgrRun = {};
    // The information files are loaded again by the next start.
    GameConfig_Reset();
    TitleState_ForgetRun();
    g_LastGame = {};
}

void CGameMgr::PerformVersionAdjustments()
{
    char szTitle[256];
    // The limits make the joined title fit: at most 101 characters here, one space and 63 of
    // suffix come to 165, well inside the 256 bytes.
    VekInfoLoadString("GAME_TITLE", szTitle, 101, "Tovarra: The Heritage Era");
    char szSuffix[64] = "";
    if (g_Config.bPremium)
        CopyVekInfoString(szSuffix, 63, "PartnerEdition", "PartnerPremiumWindowTitleSuffix", "");
    // A premium edition without a suffix of its own falls back to the general one.
    if (!g_Config.bPremium || !szSuffix[0])
        CopyVekInfoString(szSuffix, 63, "EDITION", "WindowTitleSuffix", "");
    if (szSuffix[0])
    {
        size_t n = std::strlen(szTitle);
        std::snprintf(szTitle + n, sizeof(szTitle) - n, " %s", szSuffix);
    }
    plat::SetGameWindowTitle(szTitle);
    if (g_StateMgr.GetCurStateID() == TITLESTATE_ID)
        QueueCommand(GAMECMD_TITLE2, 0);
}

// Switches between window and full screen, and returns false when the switch is refused or fails.
// Without a valid engine or a current state, or during a logo, nothing is touched.
bool CGameMgr::ChangeScreen()
{
    unsigned nCur = g_StateMgr.GetCurStateID();
    if (!g_Kel.IsValid() || !CurState() || IsLogoState(nCur))
        return false;
    // Leaving full screen needs a desktop at least 768 high: at 720 the player gets the message
    // and the mode stays, at 768 the switch goes on.
    if (!IsWindowed() && m_nDesktopHeight <= 767)
    {
        Vek_StrCopy(m_sVkfMsgID, sizeof(m_sVkfMsgID), "CANTRUNWINDOWED");
        OnCommand(0, GAMECMD_VKFMSG, 0);
        return false;
    }
    // Past this point each way out has to release the held picture, clear the no-draw state and
    // reset bScreenChanging, or the window would stay frozen.
    g_Kel.SetNoDraw();
    g_GameMgrRun.bScreenChanging = true;
    // Read before the toggle, while IsWindowed still tells the old mode.
    bool bToFullScreen = IsWindowed();
    if (GetGameWnd())
        GetGameWnd()->WillSwitchWindowMode(bToFullScreen);
    // Until the new mode's first picture the window shows the last one,
    // scaled to its new size: never the blank or unscaled pages between.
    plat::gl::HoldPicture();
    int nDesktopDepth = GameKel_GetDesktopDepth();
    int nDepthBefore = GameKel_GetViewDepth();
    // A quick switch keeps the image sets and only restores their contents. It needs a 32-bit
    // desktop and a view that is not 16-bit, so a 16-bit view always takes the full rebuild.
    bool bQuick = nDesktopDepth == 32 && nDepthBefore != 16 && !g_Options.bDisableQuickSwitch;
    if (!g_Kel.ToggleScreen())
    {
        plat::gl::ReleasePicture();
        g_Kel.ClearNoDraw();
        g_GameMgrRun.bScreenChanging = false;
        return false;
    }
    // The depth is known for certain only after the toggle: 32 before and 16 after turns a planned
    // quick switch into a full rebuild.
    bQuick = bQuick && GameKel_GetViewDepth() == nDepthBefore;
    plat::SetCursorShape(plat::kCursorWatch);
    // The magenta colour key is set for the new depth before pictures are rebuilt with it.
    if (CImageMgr* pImages = g_Kel.GetImageMgr())
        pImages->SetSourceColorKeyForBitDepth(255, 0, 255);
    if (bQuick)
        RestorationHandler();
    else
    {
        CRezDir* pDir = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath("GAME_IMAGES") : nullptr;
        // A closed resource file, a missing directory or no image manager gives 0, which passes as
        // nothing to recreate; only a negative count is a failure.
        int n = pDir && g_Kel.GetImageMgr()
                    ? g_Kel.GetImageMgr()->ReCreateImageSets(pDir, "GAME", "_")
                    : 0;
        if (n < 0)
        {
            Vek_Trace("Unable to recreate global game image sets after screen change\n");
            plat::gl::ReleasePicture();
            g_Kel.ClearNoDraw();
            plat::SetCursorShape(plat::kCursorArrow);
            g_GameMgrRun.bScreenChanging = false;
            return false;
        }
        Vek_Trace("%i global game image sets recreated due to screen change\n", n);
    }
    ReCreateCoverSpriteImages();
    g_HouseImageMgr.OnScreenChange();
    // The message-box drawer adapts with the message boxes; the play screen
    // and the title bring their own switch (the title's town and decoration
    // sprites hold pictures the switch freed).
    for (CVekGameState* p : {g_StateMgr.GetSaveState(), CurState()})
    {
        // The saved state comes before the current one. The two special screens are tested first,
        // so the general case is left for the others.
        if (CPlayState* pPlay = dynamic_cast<CPlayState*>(p))
            pPlay->OnScreenChange();
        else if (CTitleState* pTitle = dynamic_cast<CTitleState*>(p))
            pTitle->OnScreenChange();
        else if (CBaseState* pBase = CBaseState::FromState(p))
            pBase->OnScreenChange();
    }
    plat::gl::ReleasePicture();
    g_Kel.ClearNoDraw();
    g_GameMgrRun.bScreenChanging = false;
    // The repaint waits until drawing is allowed again.
    if (CBaseState* pCur = CBaseState::FromState(CurState()))
        pCur->OnRePaint(false);
    plat::SetCursorShape(plat::kCursorArrow);
    // The mode is kept as the options' full-screen choice.
    StoreSettings();
    return true;
}

void CGameMgr::OnDisplayChange()
{
    // In full screen there is no window to adapt, and a change that arrives during our own switch
    // or restoration must not start another one inside it.
    if (!g_Kel.IsValid() || !IsWindowed() || g_GameMgrRun.bRestoring ||
        g_GameMgrRun.bScreenChanging)
        return;
    int nDepth = 0;
    // Refreshes the desktop size that ChangeScreen checks; without a backend the old size stays.
    if (CDDrawBackend* pBackend = DDraw_GetBackend())
        pBackend->GetScreenSize(&m_nDesktopWidth, &m_nDesktopHeight, &nDepth);
    g_Kel.ClearFlag(KELFLAG_WINDOWED);
    OnScreenChange();
}

// Refills the global images, the house images and then the states, and returns true only when the
// states succeed.
bool RestorationHandler()
{
    Utils_LogTrace("RestorationHandler() - ENTER\n");
    CVekGameApp* pApp = g_GameMgr.GetGameApp();
    if (!g_Kel.GetImageMgr() || !g_StateMgr.GetCurState() || (pApp && !pApp->IsActive()) ||
        !g_GameMgrRun.bRestoreRetry)
        return false;
    // Goes back to true only at the successful end, so a nested call made meanwhile returns false
    // at the guard above.
    g_GameMgrRun.bRestoreRetry = false;
    Utils_LogTrace("RestorationHandler() - BEGIN\n");
    g_GameMgrRun.bRestoring = true;
    Utils_LogTrace("RestorationHandler() - Restore the pages...\n");
    plat::SetCursorShape(plat::kCursorWatch);
    // Only the states can turn this false; the image set count is merely traced.
    bool bOk = true;
    Utils_LogTrace("RestorationHandler() - Restore global images\n");
    if (CRezDir* pDir = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath("GAME_IMAGES") : nullptr)
        Vek_Trace("Restored %i global game image sets\n",
                  g_Kel.GetImageMgr()->RestoreImageSets(pDir, "GAME", "_"));
    Utils_LogTrace("RestorationHandler() - Restore house images\n");
    g_HouseImageMgr.OnRestore();
    Utils_LogTrace("RestorationHandler() - Restore message box draw statics\n");
    // The saved state is restored before the current one, and if it fails the current one is not
    // tried.
    if (CBaseState* pSaved = CBaseState::FromState(g_StateMgr.GetSaveState()))
    {
        Utils_LogTrace("RestorationHandler() - Restore saved state\n");
        bOk = pSaved->OnRestore();
    }
    if (bOk)
    {
        Utils_LogTrace("RestorationHandler() - Restore current game state\n");
        CBaseState* pState = CBaseState::FromState(g_StateMgr.GetCurState());
        if (pState && !pState->OnRestore())
        {
            Utils_LogTrace("RestorationHandler() - pState->OnRestore() failed! (%s)\n",
                           pState->GetStateName());
            bOk = false;
        }
    }
    plat::SetCursorShape(plat::kCursorArrow);
    g_GameMgrRun.bRestoring = false;
    if (!bOk)
    {
        // A failure is answered with a queued refresh command, not with another attempt from
        // inside this call.
        g_GameMgr.QueueCommand(GAMECMD_REFRESH, 0);
        return false;
    }
    // One past the present counter: at update 500 the mark becomes 501.
    g_GameFrame.dwUpdateRefresh = g_GameFrame.dwUpdateCounter + 1;
    g_GameMgrRun.bRestoreRetry = true;
    Utils_LogTrace("RestorationHandler() - SUCCESS\n");
    return true;
}
