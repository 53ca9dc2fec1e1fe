// The game manager's start-up.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/Gl/DDrawGl.h"
#include "MacUtils/Win32/Win32.h"
#include "MacUtils/Win32/Win32ProfileReport.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "cpp/VekLog.h"
#include "game/bar/Bar.h"
#include "game/core/BaseState.h"
#include "game/app/GameApp.h"
#include "game/presentation/CoverSprites.h"
#include "game/core/GameConfig.h"
#include "game/core/GameDecoders.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/app/GameMgrRun.h"
#include "game/core/SaveFile.h"
#include "game/core/MusicLoader.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/PlotLogics.h"
#include "game/core/HouseSounds.h"
#include "game/core/GameOptions.h"
#include "game/core/PlayNeighbours.h"
#include "game/goals/GoalMgrView.h"
#include "game/talk/Effects.h"
#include "game/talk/Person.h"
#include "game/presentation/GeneralLogics.h"
#include "game/play/LevelState.h"
#include "game/talk/TipMgr.h"
#include "game/front/TitleState.h"
#include "game/play/TopLogics.h"
#include "game/presentation/LevelLogics.h"
#include "game/front/GlobeState.h"
#include "game/front/ShireState.h"
#include "game/app/GameTownServices.h"
#include "game/core/HighScoreMgr.h"
#include "game/presentation/Logics.h"
#include "game/front/LogoStates.h"
#include "game/play/MailState.h"
#include "game/core/MessageBoxState.h"
#include "game/net/NetStates.h"
#include "game/play/PlayState.h"
#include "game/talk/PopupTipState.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "game/front/UserListState.h"
#include "game/front/UserNameState.h"
#include "game/net/ScoreNameState.h"
#include "game/net/TellFriendState.h"
#include "game/net/WorkingTellAFriendState.h"
#include "game/net/ScoresState.h"
#include "game/play/MenuState.h"
#include "game/front/OptionsState.h"
#include "game/front/ModeState.h"
#include "game/play/GameplayState.h"
#include "game/front/EndlessState.h"
#include "game/front/GuideState.h"
#include "game/net/EmailCaptureState.h"
#include "game/town/HouseData.h"
#include "kel32/AniMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/SoundMgr.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekFont.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekFrameWork/VekGameApp.h"
#include "lib/VekFrameWork/VekGameWnd.h"
#include "lib/VekImage/VkmProcessor.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekNet/VekServerPost.h"
#include "lib/VekRandom/VekTime.h"
#include "lib/VekRez/VekRez.h"
#include "platform/PlatDirs.h"
#include "platform/PlatEvents.h"
#include "platform/PlatFile.h"
#include "platform/PlatPrefs.h"
#include "platform/window/PlatWindow.h"

namespace
{
const char* const kClassName = "TOVARRA5";
const char* const kFatalTitle = "Tovarra 5 - The Heritage Era";

// The studio's own builds keep the profiles of any edition.
bool IsInternalSuffix(const char* p)
{
    return !_stricmp(p, "vek") || !_stricmp(p, "int");
}

// Drains the event queue: each waiting event is dispatched.
void DrainEvents()
{
    plat::Event e;
    while (plat::ReceiveNextEvent(5, &e))
        plat::DispatchEvent(e);
}

// An archive whose directory or items lie past its end was cut short: the
// game would start without them.
bool KeepIfWhole(bool bOpened, bool* pCut)
{
    if (bOpened && !g_RezMgr.IsWhole())
    {
        *pCut = true;
        g_RezMgr.Close();
        return false;
    }
    return bOpened;
}

// Why the main archive at pPath could not be opened, for the error stream.
std::string MainArchiveProblem(const char* pPath, bool bCut)
{
    std::string sDataDir = RezData_GetDataDirProblem();
    if (!sDataDir.empty())
        return sDataDir;
    std::string sPath = pPath;
    if (bCut)
        return sPath + " is cut short or damaged: parts of it lie past its end";
    const std::filesystem::path path(sPath);
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory)
        return "cannot look up " + sPath + ": " + ec.message();
    if (!std::filesystem::exists(st))
    {
        std::error_code ecLink;
        if (std::filesystem::is_symlink(std::filesystem::symlink_status(path, ecLink)))
            return sPath + " is a link to " + std::filesystem::read_symlink(path, ecLink).string() +
                   ", which does not exist";
        return "there is no " + sPath;
    }
    if (std::filesystem::is_regular_file(st) && !plat::CanReadFile(pPath))
        return "cannot read " + sPath + ": " + std::generic_category().message(errno);
    if (!plat::CanReadFile(pPath) && !CRezMgr::IsDirectory(pPath))
        return sPath + " is no regular file that can be read";
    return sPath + " is no data archive of this game";
}

// What the start cannot do without: the information file that names the
// fonts and the build, and the global pictures. An archive (or a folder) that
// opens but lacks them would start into an empty window.
std::string MissingStartItems()
{
    std::string sMissing;
    if (!g_RezMgr.GetRezFromDosPath("info\\game.vkf"))
        sMissing = "info/game.vkf";
    if (!g_RezMgr.GetDirFromPath("GAME_IMAGES"))
        sMissing += std::string(sMissing.empty() ? "" : ", ") + "GAME_IMAGES";
    return sMissing;
}

bool OpenMainArchive()
{
    char szPath[1300];
    std::snprintf(szPath, sizeof(szPath), "%s%s.rez", g_sExePath, kClassName);
    bool bCut = false;
    std::string sMissing;
    auto Usable = [&](bool bOpened)
    {
        if (!KeepIfWhole(bOpened, &bCut))
            return false;
        sMissing = MissingStartItems();
        if (sMissing.empty())
            return true;
        g_RezMgr.Close();
        return false;
    };
    if (Usable(g_RezMgr.Open(szPath, true, false)))
        return true;
    if (Usable(g_RezMgr.OpenFromResource(nullptr, "MAIN")))
        return true;
    if (Usable(g_RezMgr.Open(szPath, true, false)))
        return true;
    Vek_Trace("ERROR - Can't open MAIN rez file: %s\n", szPath);
    std::string sProblem =
        !sMissing.empty() ? std::string(szPath) + " lacks what the game needs to start: " + sMissing
                          : MainArchiveProblem(szPath, bCut);
    Utils_LogTrace("%s\n", sProblem.c_str());
    std::fprintf(stderr, "tovarra5: %s\n", sProblem.c_str());
    return false;
}

// One overlay: the loose file, else the bundle resource (when it has one).
void AddOverlay(const char* pName, const char* pLabel, const char* pResource, bool bLogResource)
{
    Utils_LogTrace("Attempting to add optional %s rez file...\n", pLabel);
    char szPath[1300];
    std::snprintf(szPath, sizeof(szPath), "%s%s", g_sExePath, pName);
    if (Utils_ExistFile(szPath) && g_RezMgr.OpenAdditional(szPath, true))
    {
        Utils_LogTrace("Added %s rez file\n", pLabel);
        return;
    }
    bool bAdded = g_RezMgr.OpenAdditionalFromResource(nullptr, pResource, true);
    if (bLogResource)
        Utils_LogTrace(bAdded ? "Added %s rez file\n" : "%s rez file not found\n", pLabel);
}

// The window's PostCommand queues like PostMessageTVR5.
bool QueueFromWindow(HWND, unsigned long dwId, long lParam)
{
    g_GameMgr.QueueCommand((uint32_t)dwId, (int32_t)lParam);
    return true;
}

// The run starts afresh: nothing started or loaded, the app log off, the
// pictures' alpha masks on; the window's commands go to the queue.
void ResetRunFlags()
{
    g_bUseAppLog = false;
    g_bUsePNGAlphaMasksInVkms = 1;
    g_bLoadPngAlphaMasks = 1;
    g_GameMgrRun.bStartedOk = false;
    g_GameMgrRun.bOptionsLoaded = false;
    g_GameMgrRun.bProfilesLoaded = false;
    CVekGameWnd::SetPostCommandHook(QueueFromWindow);
}

// The per-user data folder, the settings file and the log.
void OpenUserFolderAndLog()
{
    // The per-user data folder.
    std::string sData = plat::AppDataDir();
    plat::MakeDirs(sData);
    Vek_StrCopy(g_sUserDataPath, sizeof(g_sUserDataPath), sData.c_str());
    SaveFile_RemoveStale(g_sUserDataPath);
    std::string sIni = std::string(g_sUserDataPath) + "Tovarra5.ini";
    Vek_StrCopy(g_sIniFile, sizeof(g_sIniFile), sIni.c_str());

    // The log.
    const char* pszToolLog = g_pGameRunHooks ? g_pGameRunHooks->pszLogPath : nullptr;
    g_bEnableLogging = GetPrivateProfileInt("Internal", "EnableLogging", 0, g_sIniFile) != 0 ||
                       (pszToolLog && pszToolLog[0]);
    if (g_bEnableLogging)
    {
        g_bUseAppLog = true;
        char szLog[1024];
        if (pszToolLog && pszToolLog[0])
            Vek_StrCopy(szLog, sizeof(szLog), pszToolLog);
        else
            std::snprintf(szLog, sizeof(szLog), "%s.log", kClassName);
        g_Log.Init(szLog, true, false);
        Utils_LogTrace("Application started.\n");
    }
    Utils_LogTrace("CGameMgr::Init() - Enter\n");
}

// The main archive, its overlays, the partner logos, the font library.
bool OpenArchives()
{
    // The main archive.
    Utils_LogTrace("Initializing RezMgr by opening the main rez file...\n");
    if (!OpenMainArchive())
    {
        Utils_LogTrace("Unable to add external main rez file.\n");
        MessageBox(g_hWnd, "ERROR - Can't load main data file. Please re-install the game.",
                   kFatalTitle, MB_OK | MB_ICONSTOP);
        return false;
    }
    Utils_LogTrace("Added MAIN rez file\n");
    g_VekRezWrapRezMgr.Init(&g_RezMgr);

    // Overlays.
    AddOverlay("edition.rez", "EDITION", "EDITION", true);
    AddOverlay("partner.rez", "PARTNER", "PARTNER", true);
    AddOverlay("localize.rez", "LOCALIZE", "Tovarra5L", false);
    AddOverlay("extra.rez", "EXTRA", "EXTRA", true);

    // Partner logo files.
    LookForExternalPartnerLogoFile("plogof", g_sPartnerLogoFullFileName, 1024);
    LookForExternalPartnerLogoFile("plogot", g_sPartnerLogoTitleFileName, 1024);

    Utils_LogTrace("Initializing FreeType library...\n");
    CVekFont::InitFreeTypeLibrary();
    return true;
}

// The engine's restoration handler, transparent colour, volume and sound,
// and the sound and picture decoders.
void PrepareEngine()
{
    // The engine's restoration handler and the transparent colour.
    GameKel_SetRestorationHandler(RestorationHandler);
    if (CImageMgr* pImages = g_Kel.GetImageMgr())
        pImages->SetSourceColorKeyForBitDepth(255, 0, 255);
    GameKel_SetMasterVolume(g_Options.nTempEffectsVol);

    // Sound, unless it is switched off.
    if (g_Options.bDisableAllAudio)
    {
        Utils_LogTrace("All audio is disabled.\n");
        GameKel_SoundOff();
    }
    else
        GameKel_LogSoundDevice(g_Options.bDisableFreqControl);
    Utils_LogTrace("KEL has been successfully initialized.\n");

    Utils_LogTrace("Adding OggVorbis sound decoder...\n");
    GameDecoders_AddOgg();
    Utils_LogTrace("Adding Vkm decoder...\n");
    GameDecoders_AddVkm();
}

// The logics, the town's services and engine, the house data, the state
// manager.
bool StartServices()
{
    Utils_LogTrace("Adding logics...\n");
    AddLogics(&g_Kel);
    SetTownServices(&g_GameTownServices);
    Town_SetEngine(&g_Kel);
    Utils_LogTrace("Setting up house data...\n");
    HD_Setup();
    Utils_LogTrace("Initializing the State manager...\n");
    if (!g_StateMgr.Init(nullptr))
        return false;
    return true;
}

// Under the loading screen: the shared pictures, sounds and animations, the
// music loader and the house pictures.
void LoadSharedData()
{
    // Events queued during start-up are taken before the first screen.
    DrainEvents();
    DrainEvents();

    // The loading screen shows while the shared pictures and sounds load.
    g_StateMgr.SetState(LOADING_STATE_ID, 0, nullptr, 0);

    // Pictures and sounds are decoded when first shown or played, not all
    // before the first screen.
    if (g_Kel.GetImageMgr())
        g_Kel.GetImageMgr()->SetDeferDecoding(TRUE);
    if (g_Kel.GetSoundMgr())
        g_Kel.GetSoundMgr()->SetDeferDecoding(TRUE);

    GameMgr_LoadSharedImages();
    CoverSprites_Create();

    GameMgr_LoadSharedSoundsAndAnis();

    // The message boxes' drawer needs no start of its own; the primary sound
    // buffer takes the first shared sound's format.
    Utils_LogTrace("Initializing message box draw statics...\n");
    if (GameKel_SetPrimaryFormatFromFirstSound())
        Utils_LogTrace("Successfully set primary audio buffer format to first sound's settings\n");
    else
        Utils_LogTrace("WARNING - Unable to set the primary buffer format for the sounds!\n");

    Sounds_SetStartupNoReplayTimes();

    Utils_LogTrace("Initializing the music loader...\n");
    g_MusicLoader.Init();
    Utils_LogTrace("Initializing the house image manager...\n");
    g_HouseImageMgr.Init();
}

} // namespace

void GameMgr_RegisterMakers()
{
    LogoStates_Register();
    MessageBoxState_Register();
    UserListState_Register();
    UserNameState_Register();
    ScoreNameState_Register();
    TellFriendState_Register();
    WorkingTellAFriendState_Register();
    ScoresState_Register();
    MenuState_Register();
    OptionsState_Register();
    ModeState_Register();
    GameplayState_Register();
    EndlessState_Register();
    GuideState_Register();
    EmailCaptureState_Register();
    NetStates_Register();
    MailState_Register();
    GoalMgrView_Register();
    Bar_Register();
    GeneralLogics_Register();
    Effects_Register();
    Person_Register();
    TipMgr_Register();
    PlayState_Register();
    TopLogics_Register();
    LevelLogics_Register();
    PopupTipState_Register();
    LevelState_Register();
    TitleState_Register();
    GlobeState_Register();
    ShireState_Register();
}

bool CGameMgr::CheckWindowMode()
{
    if (m_Options.m_bStartFullScreen || m_nDesktopHeight > 767)
        return true;
    char szText[1024], szTitle[256];
    VekInfoLoadString("ERROR_DESKTOP_RESOLUTION", szText, (int)sizeof(szText), "");
    VekInfoLoadString("GAME_TITLE", szTitle, (int)sizeof(szTitle), "");
    if (MessageBox(g_hWnd, szText, szTitle, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return false;
    m_Options.m_bStartFullScreen = true;
    return true;
}

void GameMgr_LoadSharedImages()
{
    Utils_LogTrace("Loading global images...\n");
    CRezDir* pDir = g_RezMgr.GetDirFromPath("GAME_IMAGES");
    if (pDir && g_Kel.GetImageMgr())
        Vek_Trace("Added %i global game image sets\n",
                  g_Kel.GetImageMgr()->AddImageSets(pDir, "GAME", "_"));
    else
        Vek_Trace("No GAME_IMAGES sub-dir found in the rez file\n");
}

void GameMgr_LoadSharedSoundsAndAnis()
{
    Utils_LogTrace("Loading global sounds...\n");
    CRezDir* pDir = g_RezMgr.GetDirFromPath("GAME_SOUNDS");
    if (pDir)
        Vek_Trace("Added %i global game sounds\n", GameKel_AddSounds(pDir, "GAME", "_"));
    else
        Vek_Trace("No GAME_SOUNDS sub-dir found in the rez file\n");
    Utils_LogTrace("Loading global animations...\n");
    pDir = g_RezMgr.GetDirFromPath("GAME_ANIS");
    if (pDir && g_Kel.GetAniMgr())
        Vek_Trace("Added %i global game anis\n", g_Kel.GetAniMgr()->AddAnis(pDir, "GAME", "_"));
    else
        Vek_Trace("No GAME_ANIS sub-dir found in the rez file\n");
}

const CGameMgr::Root CGameMgr::kAppRoot = {&CGameMgr::StartUp, &CGameMgr::ShutDown,
                                           &CGameMgr::ChangeScreen, &CGameMgr::StoreSettings};

bool CGameMgr::StartUp(CVekGameWnd* pWnd, const char* pszCommandLine)
{
    bool bOk = InitServices(pWnd, pszCommandLine);
    if (bOk)
        g_GameMgrRun.bStartedOk = true;
    return bOk;
}

bool CGameMgr::InitServices(CVekGameWnd* pWnd, const char* pszCommandLine)
{
    // The screens, logics and menus register their makers.
    m_bRunning = true;
    GameMgr_RegisterMakers();
    ClearQueue();
    ResetRunFlags();
    OpenUserFolderAndLog();
    if (!StartFrameManager(pWnd, pszCommandLine) || !OpenArchives())
        return false;
    LoadConfiguration();
    LoadOptionsAndProfiles();
    Utils_LogTrace("Checking for valid window mode settings...\n");
    if (!CheckWindowMode())
        return false;
    if (!StartEngine(pWnd))
        return false;
    PrepareEngine();
    if (!StartServices())
        return false;
    LoadSharedData();
    return EnterFirstScreen();
}

bool CGameMgr::StartFrameManager(CVekGameWnd* pWnd, const char* pszCommandLine)
{
    // The base manager: window, timers, command line.
    if (!CVekGameMgr::Init(pWnd, pszCommandLine))
        return false;
    SetUsingSleep(GetPrivateProfileInt("Internal", "EnableSleep", 0, g_sIniFile) != 0);

    // The drawing back end is chosen before the desktop is read.
    g_hWnd = pWnd ? pWnd->GetHandle() : nullptr;
    g_int64AppStartTime = (int64_t)Vek_GetSystemTime();
    g_GameFrame.dwClockTime = GetTickCount();
    CDDrawBackend* pBackend = DDrawGl_SelectBackend(false);
    int nDepth = 32;
    if (pBackend)
        pBackend->GetScreenSize(&m_nDesktopWidth, &m_nDesktopHeight, &nDepth);
    SetFpsLimit(60);
    std::srand(GetTickCount());
    return true;
}

void CGameMgr::LoadConfiguration()
{
    // Configuration, then what the run's hooks override.
    GameConfig_Load();
    if (g_pGameRunHooks && g_pGameRunHooks->bOnlineScores)
        g_Config.bForceDisableInternetHighScores = false;
    if (g_pGameRunHooks && g_pGameRunHooks->bEmailCapture)
        g_Config.bDoEmailCapture = true;

    Utils_LogTrace("Initializing VekText...\n");
    g_VekText.Init(&g_VekInfo, g_pVekRez, "c:\\windows\\fonts\\", true);

    GameConfig_LoadTranslationTable();

    Utils_LogTrace("Performing version adjustments...\n");
    PerformVersionAdjustments();

    // The server queue (the leaderboards join with the online scores).
    Utils_LogTrace("Initializing network communications...\n");
    if (g_bUseAppLog)
        g_VekServerPost.SetVekLog(&g_Log);
    if (!g_VekServerPost.Init())
        Utils_LogTrace("The server queue did not start\n");
    HighScores_InitLeaderboards();
}

void CGameMgr::LoadOptionsAndProfiles()
{
    Utils_LogTrace("Loading option settings...\n");
    LoadOptions(m_Options);
    if (plat::PrefsWasDamaged())
        Utils_LogTrace("%s\n", plat::PrefsDamageNote().c_str());
    g_GameMgrRun.bOptionsLoaded = true;

    // The profiles; a run of another edition starts them afresh.
    Utils_LogTrace("Initializing and loading the user manager...\n");
    g_UserMgr.Init();
    g_UserMgr.Load(g_sIniFile);
    g_UserMgr.UpdateDefaultUser();
    g_GameMgrRun.bProfilesLoaded = true;
    SetProfileStoreReport(GameMgr_ReportSettingsNotStored);
    if (g_Options.sLastVersionSuffix[0] &&
        _stricmp(g_Options.sLastVersionSuffix, g_Config.sVersionSuffix) != 0 &&
        !IsInternalSuffix(g_Options.sLastVersionSuffix) &&
        !IsInternalSuffix(g_Config.sVersionSuffix))
    {
        g_UserMgr.Init();
        g_UserMgr.UpdateDefaultUser();
    }
}

bool CGameMgr::StartEngine(CVekGameWnd* pWnd)
{
    // The drawing flags of the window mode.
    DWORD dwFlags = m_Options.m_bStartFullScreen ? 0x400 : 0x600;
    if (g_Options.bDisableSysMemToVid)
        dwFlags &= ~0x400u;
    if (g_Options.bPreLoadAllImages)
        dwFlags |= 0x800;
    dwFlags |= 0x1000 | 0x80;
    int nKelDepth = g_Options.bFullScreen32Bit ? 32 : 16;
    Utils_LogTrace("Initializing KEL with Flags value = %i\n", (int)dwFlags);
    Utils_LogTrace("StartFullScreen = %s\n", m_Options.m_bStartFullScreen ? "true" : "false");
    if (m_Options.m_bStartFullScreen && pWnd)
        pWnd->WillSwitchWindowMode(true);

    // The engine, with a fallback depth for full screen.
    bool bKel = GameKel_Init(g_hWnd, 1024, 768, nKelDepth, dwFlags);
    if (!bKel && m_Options.m_bStartFullScreen && nKelDepth != 16)
    {
        Utils_LogTrace(
            "Trying to initialize KEL again but in full-screen 16-bit color this time...\n");
        bKel = GameKel_Init(g_hWnd, 1024, 768, 16, dwFlags) ||
               GameKel_Init(g_hWnd, 1024, 768, 16, dwFlags | 0x200);
    }
    // The display's connection cut, or the window taken away, while the
    // engine started: a quit, told where it was noticed.
    const int nWindow = plat::GetGameWindowResult();
    if (!bKel &&
        ((nWindow == plat::kWindowOk && !plat::IsGameWindowOpen()) || nWindow == plat::kWindowLost))
    {
        Utils_LogTrace("The display or the window was lost while KEL32 started\n");
        return false;
    }
    if (!bKel)
    {
        Utils_LogTrace("ERROR - Can't initialize KEL32!\n");
        char szText[1024], szTitle[256];
        VekInfoLoadString("ERROR_CANTINITKEL", szText, (int)sizeof(szText), "");
        VekInfoLoadString("GAME_TITLE", szTitle, (int)sizeof(szTitle), "");
        MessageBox(g_hWnd, szText, szTitle, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

bool CGameMgr::EnterFirstScreen()
{
    // The first screen: the logo, or the title when it is skipped.
    int nFirst = g_Config.bSkipLogo1 ? TITLESTATE_ID : LOGO_STATE_ID;
    Utils_LogTrace("Setting starting state (%i)...\n", nFirst);
    if (GetGameApp())
        GetGameApp()->SetActive(true);
    if (g_pGameRunHooks && g_pGameRunHooks->bNoFirstState)
    {
        Utils_LogTrace("No first state in this run\n");
        g_StateMgr.EndCurState();
    }
    else if (!g_StateMgr.SetState((unsigned)nFirst, 0, nullptr, 0))
        return false;
    Utils_LogTrace("CGameMgr::Init() - Exit\n");
    return true;
}
