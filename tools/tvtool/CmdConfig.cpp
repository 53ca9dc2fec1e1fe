/*
 * Shows what the game's start-up configuration makes of a data folder, by running the real loading
 * code and printing its results. RunConfig settles the folder, lets the resource wrapper read from
 * a local archive manager, and catches the log in a temporary file that it copies to standard
 * output and deletes. The globals are printed while the configuration is still loaded; only then
 * is it reset and the wrapper detached.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <unistd.h>

#include "tools/tvtool/TvArgs.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "cpp/VekLog.h"
#include "game/core/GameConfig.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekRez/VekRez.h"

// config [--data DIR]: opens the data folder's main archive, runs the start-up
// configuration with logging on, prints the log lines and then the globals.
static int RunConfig(tvtool::Args& a)
{
    const char* pData = nullptr;
    a.Text("--data", &pData);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // The folder given is the data folder for this run only.
    struct DataDir
    {
        // Without --data neither the constructor nor the destructor touches the setting; with it,
        // the destructor clears the folder on every return.
        explicit DataDir(const char* p) : set(p != nullptr)
        {
            if (set)
                RezData_SetDataDir(p);
        }
        ~DataDir()
        {
            if (set)
                RezData_SetDataDir(nullptr);
        }
        bool set;
    } dataDir(pData);
    std::string sData = RezData_GetDataDir();
    if (sData.empty())
        return a.Fail("no data folder");
    Vek_StrCopy(g_sExePath, sizeof(g_sExePath), sData.c_str());
    CRezMgr rez;
    // A failed open is not fatal, as loose files may serve. The note goes to stderr, apart from
    // the printed result.
    if (!rez.Open("TOVARRA5.rez", true, false))
        std::fprintf(stderr, "tvtool config: no main archive in %s (loose files only)\n",
                     sData.c_str());
    g_VekRezWrapRezMgr.Init(&rez);

    char szLog[] = "/tmp/tvtool-config-XXXXXX";
    // mkstemp fills in the X's and creates the file. Only the name is needed, so the descriptor is
    // closed and the log opens the file itself.
    int fd = mkstemp(szLog);
    if (fd < 0)
        return a.Fail("no temporary file");
    close(fd);
    g_bUseAppLog = true;
    g_Log.Init(szLog, true, false);
    g_Log.printString("Application started.\n");
    GameConfig_Load();
    GameConfig_LoadTranslationTable();
    // The log is ended before the file is read back, so that its last lines are in it.
    g_Log.Term();
    g_bUseAppLog = false;
    {
        std::ifstream in(szLog);
        // std::cout and printf are synchronised by default, so the log comes out before the
        // globals.
        std::cout << in.rdbuf();
    }
    std::remove(szLog);

    std::printf("-- globals\n");
    std::printf("g_sLanguage = %s\n", g_Config.sLanguage);
    std::printf("g_bLanguageIsEnglish = %i\n", g_Config.bLanguageIsEnglish);
    std::printf("g_sVekMetaFile = %s\n", g_sVekMetaFile);
    std::printf("g_bVekMetaFileOutsideRez = %i\n", g_bVekMetaFileOutsideRez);
    std::printf("g_sRegion = %s\n", g_Config.sRegion);
    std::printf("g_sHighScoreServerBase = %s\n", g_Config.sHighScoreServerBase);
    std::printf("g_sTellFriendServerBase = %s\n", g_Config.sTellFriendServerBase);
    std::printf("g_sUpdateServerBase = %s\n", g_Config.sUpdateServerBase);
    std::printf("g_sNetAllow = %s\n", g_Config.sNetAllow);
    std::printf("g_sNetPlainHttp = %s\n", g_Config.sNetPlainHttp);
    std::printf("g_sNetCaFile = %s\n", g_Config.sNetCaFile);
    std::printf("g_bPremium = %i\n", g_Config.bPremium);
    std::printf("g_sRegistryFolder = %s\n", g_sRegistryFolder);
    std::printf("g_sVersionSuffix = %s\n", g_Config.sVersionSuffix);
    std::printf("g_sChannelID = %s\n", g_Config.sChannelID);
    std::printf("g_bSkipLogo1 = %i\n", g_Config.bSkipLogo1);
    std::printf("g_sMoreGamesUrl = %s\n", g_Config.sMoreGamesUrl);
    std::printf("g_sSurveyLink = %s\n", g_Config.sSurveyLink);
    std::printf("g_sThousandsSeparator = %s\n", g_sThousandsSeparator);
    std::printf("g_sCurrencySymbol = %s\n", g_sCurrencySymbol);
    std::printf("g_bCurrencySymbolAtEnd = %i\n", g_bCurrencySymbolAtEnd);
    std::printf("g_sVersionString = %s\n", g_Config.sVersionString);
    std::printf("g_sVersionStringWithTimeStamp = %s\n", g_Config.sVersionStringWithTimeStamp);
    std::printf("g_pTranslateInput = %s\n", g_pTranslateInput ? "loaded" : "none");
    char szTitle[256];
    // Looked up before the reset below, while the loaded texts are still in place.
    vkfstrcpy(szTitle, "GAME_TITLE");
    std::printf("GAME_TITLE = %s\n", szTitle);
    GameConfig_Reset();
    // The manager is a local of this function, so the wrapper must let go of it before it is
    // destroyed.
    g_VekRezWrapRezMgr.Init(nullptr);
    return tvtool::kExitOk;
}

TV_COMMAND("config", "[--data DIR]",
           "run the start-up configuration on the data folder and print its log and globals\n"
           "--data DIR: the data folder (its TOVARRA5.rez, else its loose files).",
           RunConfig);
