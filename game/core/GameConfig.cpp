/*
 * Builds the game's configuration in g_Config and a few text globals, in layers. Built-in defaults
 * are set at program start; GameConfig_Load then reads the information files into the shared
 * g_VekInfo and takes each value from there, with the current value as the fallback, so a missing
 * key changes nothing. The registry may replace the channel id afterwards. The version string and
 * the network policy come last, since both are made from the finished values. GameConfig_Reset
 * returns to the defaults and empties g_VekInfo.
 */
#include "game/core/GameConfig.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "cpp/VekLog.h"
#include "lib/VekImage/VekReColorMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "lib/VekStd/VekString.h"
#include "lib/VekStd/VekTranslate.h"
#include "platform/PlatHttp.h"

GameConfig_struct g_Config;
// Owned here: replaced by GameConfig_LoadTranslationTable, freed by GameConfig_Reset, and null
// while no table applies.
CVekTranslateCharsToUniCode* g_pTranslateInput;
CVekReColorMgr g_VekReColorMgr;

namespace
{

enum Kind
{
    TEXT,
    BOOL,
    INT,
};

// One build setting: where it is found, where it is stored and its default. The kind decides how
// value is cast, unchecked, so it must match the variable's real type. TEXT uses defText, the
// other kinds use defValue.
struct BuildParam
{
    const char* section;
    const char* key;
    Kind kind;
    void* value;
    const char* defText;
    int defValue;
};

// In the order they are read.
const BuildParam s_aBuildParams[] = {
    {"BUILD", "MORE_GAMES_URL", TEXT, g_Config.sMoreGamesUrl, "", 0},
    {"BUILD", "MORE_GAMES_BUTTON", BOOL, &g_Config.bMoreGamesButton, nullptr, 0},
    {"BUILD", "VEKORRA_BUTTON", BOOL, &g_Config.bVekorraButton, nullptr, 0},
    {"BUILD", "REDUNDANT_EMAIL_POST", BOOL, &g_Config.bRedundantEmailPost, nullptr, 0},
    {"BUILD", "EMAIL_SERVER", TEXT, g_Config.sEmailServer, "", 0},
    {"BUILD", "EMAIL_FILE", TEXT, g_Config.sEmailFile, "", 0},
    {"BUILD", "EMAIL_POST_STRING", TEXT, g_Config.sEmailPostString, "", 0},
    {"BUILD", "SKIP_LOGO_1", BOOL, &g_Config.bSkipLogo1, nullptr, 0},
    {"BUILD", "DO_LOGO_2", BOOL, &g_Config.bDoLogo2, nullptr, 0},
    {"BUILD", "DO_LOGO_3", BOOL, &g_Config.bDoLogo3, nullptr, 0},
    {"BUILD", "DO_LOGO_4", BOOL, &g_Config.bDoLogo4, nullptr, 0},
    {"BUILD", "DO_LOGO_5", BOOL, &g_Config.bDoLogo5, nullptr, 0},
    {"BUILD", "DO_VEKORRA_LOGO_URL", BOOL, &g_Config.bDoVekorraLogoUrl, nullptr, 0},
    {"BUILD", "MORE_GAMES_BUTTON_X", INT, &g_Config.nMoreGamesButtonX, nullptr, 0},
    {"BUILD", "MORE_GAMES_BUTTON_Y", INT, &g_Config.nMoreGamesButtonY, nullptr, 0},
    {"BUILD", "REGISTRY_FOLDER", TEXT, g_sRegistryFolder, "Software\\Quillfern\\Tovarra5", 0},
    {"BUILD", "VERSION_SUFFIX", TEXT, g_Config.sVersionSuffix, "mac", 0},
    {"BUILD", "CHANNEL_ID", TEXT, g_Config.sChannelID, "", 0},
    {"BUILD", "DISABLE_TITLE_SCREEN_VERSION_DISPLAY", BOOL,
     &g_Config.bDisableTitleScreenVersionDisplay, nullptr, 0},
    {"BUILD", "REMOVE_INTERNET_HIGH_SCORE_TABS", BOOL, &g_Config.bRemoveInternetHighScoreTabs,
     nullptr, 0},
    {"BUILD", "TELL_FRIEND_BUTTON", BOOL, &g_Config.bTellFriendButton, nullptr, 0},
    {"BUILD", "EXTERNAL_LOADING_SCREEN", TEXT, g_Config.sExternalLoadingScreen, "", 0},
    {"BUILD", "EXTERNAL_TITLE_SCREEN", TEXT, g_Config.sExternalTitleScreen, "", 0},
    {"BUILD", "DO_SURVEY_LINK", BOOL, &g_Config.bDoSurveyLink, nullptr, 0},
    {"BUILD", "SURVEY_LINK", TEXT, g_Config.sSurveyLink, "", 0},
    {"BUILD", "DO_TITLE_LOGO2", BOOL, &g_Config.bDoTitleLogo2, nullptr, 0},
    {"BUILD", "TITLE_LOGO2_X", INT, &g_Config.xTitleLogo2, nullptr, 100},
    {"BUILD", "TITLE_LOGO2_Y", INT, &g_Config.yTitleLogo2, nullptr, 682},
    {"PARTNER", "PARTNER_VERSION_SUFFIX", TEXT, g_Config.sPartnerVersionSuffix, "", 0},
    {"LOCALIZE", "LOCALIZE_VERSION_SUFFIX", TEXT, g_Config.sLocalizeVersionSuffix, "", 0},
};

// Passed as the size of each TEXT and server buffer in place of its sizeof, so a variable added to
// either table must be at least this large.
const int kTextBound = 1024; // 1,023 characters

// Sets the values of the table first, then those no table row covers. GameConfig_Reset uses it
// too, so a setting left out here would keep its old value through a reset.
void SetDefaults()
{
    for (const BuildParam& p : s_aBuildParams)
    {
        if (p.kind == TEXT)
            Vek_StrCopy(static_cast<char*>(p.value), kTextBound, p.defText);
        else if (p.kind == BOOL)
            *static_cast<bool*>(p.value) = p.defValue != 0;
        else
            *static_cast<int*>(p.value) = p.defValue;
    }
    std::strcpy(g_Config.sLanguage, "english");
    g_Config.bLanguageIsEnglish = false;
    std::strcpy(g_Config.sRegion, "northamerica");
    std::strcpy(g_Config.sHighScoreServerBase, "leaderboards.quillfern.example");
    std::strcpy(g_Config.sTellFriendServerBase, "tellfriend.quillfern.invalid");
    std::strcpy(g_Config.sUpdateServerBase, "update.quillfern.invalid");
    std::strcpy(g_Config.sUpdatePassword, "rox_mel");
    g_Config.sPartnerID[0] = 0;
    g_Config.sNetAllow[0] = 0;
    g_Config.sNetPlainHttp[0] = 0;
    g_Config.sNetCaFile[0] = 0;
    g_Config.bPremium = false;
    std::strcpy(g_Config.sVersionString, "v1.1");
    g_Config.sVersionStringWithTimeStamp[0] = 0;
    g_Config.bDoEmailCapture = false;
    g_Config.bForceDisableInternetHighScores = false;
    std::strcpy(g_Config.sDataPathSubName, "Quillfern");
    g_sVekMetaFile[0] = 0;
    g_bVekMetaFileOutsideRez = false;
    g_sMetaSectionPrefix[0] = 0;
    std::strcpy(g_sThousandsSeparator, ",");
    std::strcpy(g_sCurrencySymbol, "$");
    g_bCurrencySymbolAtEnd = false;
}

// Fills the defaults during static initialization, before main. It has to stay below g_Config,
// because objects of one source file are initialized in the order of their definition.
struct Defaults
{
    Defaults() { SetDefaults(); }
} s_defaults;

// A loose file of the data folder, else the item under "info\" in the archive.
bool LoadLooseElseArchive(const char* pName)
{
    if (Utils_LoadLooseVekInfo(g_VekInfo, pName))
        return true;
    // The archive keeps these files in its info folder: game.vkf is looked up there as
    // info\game.vkf.
    char szItem[1088];
    std::snprintf(szItem, sizeof(szItem), "info\\%s", pName);
    return g_VekInfo.Load(szItem, g_pVekRez);
}

// Finds the texts of the chosen language in four places and stops at the first that loads. For
// "english" these are the section info\lang-english.vkf of a loose meta-english.vkf, a loose
// lang-english.vkf, the same section of the archive's info\meta-english.vkf, and the archive's own
// info\lang-english.vkf. A prefix, when set, goes before the section name. g_sVekMetaFile and
// g_bVekMetaFileOutsideRez are left describing the meta file.
void LoadLanguagePack()
{
    CopyVekInfoString(g_Config.sLanguage, sizeof(g_Config.sLanguage), "language", "default",
                      g_Config.sLanguage);
    // Compared without regard to case, so "English" in the file counts as well.
    g_Config.bLanguageIsEnglish = _stricmp(g_Config.sLanguage, "english") == 0;
    std::snprintf(g_sVekMetaFile, sizeof(g_sVekMetaFile), "meta-%s.vkf", g_Config.sLanguage);
    char szSection[1088], szPack[1100], szMetaSection[2200];
    std::snprintf(szSection, sizeof(szSection), "lang-%s.vkf", g_Config.sLanguage);
    std::snprintf(szPack, sizeof(szPack), "info\\%s", szSection);
    std::snprintf(szMetaSection, sizeof(szMetaSection), "%s%s", g_sMetaSectionPrefix, szPack);

    if (Utils_LoadLooseVekInfo(g_VekInfo, g_sVekMetaFile, szMetaSection))
    {
        g_bVekMetaFileOutsideRez = true;
        Utils_LogTrace("loaded %s section from meta file %s in exe directory\n", szMetaSection,
                       g_sVekMetaFile);
        return;
    }
    g_bVekMetaFileOutsideRez = false;
    // Switched to the archive's path before the loose language file is tried, so the name stays
    // set when that file is the one that loads.
    std::snprintf(g_sVekMetaFile, sizeof(g_sVekMetaFile), "info\\meta-%s.vkf", g_Config.sLanguage);
    if (Utils_LoadLooseVekInfo(g_VekInfo, szSection))
    {
        Utils_LogTrace("loaded %s from file in exe directory\n", szSection);
        return;
    }
    if (g_VekInfo.Load(szMetaSection, g_pVekRez, g_sVekMetaFile))
    {
        Utils_LogTrace("loaded %s section from meta file %s\n", szMetaSection, g_sVekMetaFile);
        return;
    }
    // Neither meta file held the section, so the name is cleared.
    g_sVekMetaFile[0] = 0;
    if (g_VekInfo.Load(szPack, g_pVekRez))
        Utils_LogTrace("loaded %s\n", szPack);
    else
        Utils_LogTrace("failed to load %s\n", szPack);
}

// Gives each setting of the table its value from the files, or leaves the one it has. The version
// suffix is extended in the same pass, when four more characters and the terminator fit: "rc"
// becomes "rc.mac".
void ReadBuildParams()
{
    for (const BuildParam& p : s_aBuildParams)
    {
        if (p.kind == TEXT)
        {
            char* pText = static_cast<char*>(p.value);
            CopyVekInfoString(pText, kTextBound, p.section, p.key, pText);
        }
        else if (p.kind == BOOL)
        {
            bool* pFlag = static_cast<bool*>(p.value);
            *pFlag = GetVekInfoBool(p.section, p.key, *pFlag);
        }
        else
        {
            int* pValue = static_cast<int*>(p.value);
            *pValue = GetVekInfoInt(p.section, p.key, *pValue);
        }
        // The suffix always ends in ".mac".
        if (p.value == g_Config.sVersionSuffix &&
            std::strlen(g_Config.sVersionSuffix) + 4 < sizeof(g_Config.sVersionSuffix))
            std::strcat(g_Config.sVersionSuffix, ".mac");
    }
    // No table row names these two, and they are set after the loop, so the build files cannot
    // change them. Dlg_DoEmailCapture returns at once while the first is false.
    g_Config.bDoEmailCapture = false;
    g_Config.bForceDisableInternetHighScores = true;
}

// Adds a dot and the part to the version string, cut to the space left. An empty part adds
// nothing, not even the dot, so unused suffixes leave no gap.
void AppendPart(const char* pPart)
{
    if (!pPart || !pPart[0])
        return;
    size_t n = std::strlen(g_Config.sVersionString);
    std::snprintf(g_Config.sVersionString + n, sizeof(g_Config.sVersionString) - n, ".%s", pPart);
}

} // namespace

bool CC_LookForRacChannelID()
{
    return false;
}

bool CC_LookForRefChannelID()
{
    return false;
}

bool CC_LookForCustomChannelID()
{
    if (!_stricmp(g_Config.sVersionSuffix, "rac"))
        return CC_LookForRacChannelID();
    if (!_stricmp(g_Config.sVersionSuffix, "ref"))
        return CC_LookForRefChannelID();
    return false;
}

void GameConfig_Reset()
{
    SetDefaults();
    // Each type is taken off the list before it is freed, so GetFirst never returns a deleted
    // element; the loop ends when the list is empty.
    while (CVekBaseListElem* p = g_VekInfo.GetTypes().GetFirst())
    {
        g_VekInfo.GetTypes().Delete(p);
        delete static_cast<CVekInfoType*>(p);
    }
    g_VekReColorMgr.Term();
    delete g_pTranslateInput;
    // Nulled so that a second reset, or the next table load, does not delete the same object
    // again.
    g_pTranslateInput = nullptr;
}

// Runs the whole load in an order where later steps depend on earlier ones. It adds to what is
// there: the version string grows by its parts and the suffix by ".mac", so a second load needs
// GameConfig_Reset first.
void GameConfig_Load()
{
    // The information files, in order.
    Utils_LogTrace("Loading vkf files...\n");
    // Set before the first load, so that messages from all the loads reach the log.
    g_VekInfo.SetLog(&g_Log);
    LoadLooseElseArchive("game.vkf");
    LoadLooseElseArchive("build.vkf");
    LoadLooseElseArchive("config.vkf");
    // The partner file has one more place to come from: loose, then next to the executable, then
    // in the archive. The file name is joined to g_sExePath without a separator, so that path must
    // end in one; paths over 240 characters skip this step.
    if (!Utils_LoadLooseVekInfo(g_VekInfo, "partner.vkf"))
    {
        char szPath[1088];
        bool bLoaded = false;
        if (g_sExePath[0] && std::strlen(g_sExePath) <= 240)
        {
            std::snprintf(szPath, sizeof(szPath), "%spartner.vkf", g_sExePath);
            bLoaded = g_VekInfo.LoadFromFile(szPath);
        }
        if (!bLoaded)
            g_VekInfo.Load("info\\partner.vkf", g_pVekRez);
    }
    LoadLooseElseArchive("localize.vkf");
    LoadLooseElseArchive("ingamead.vkf");
    if (Utils_LoadLooseVekInfo(g_VekInfo, "language.vkf"))
        g_Log.printString("loaded info\\language.vkf from file in exe directory\n");
    else if (g_VekInfo.Load("info\\language.vkf", g_pVekRez))
        g_Log.printString("loaded info\\language.vkf\n");
    else
        g_Log.printString("failed to load info\\language.vkf\n");
    g_VekInfo.Load("info\\recolor.vkf", g_pVekRez);
    g_VekReColorMgr.Init(&g_VekInfo);
    // Has to follow language.vkf, which can name the default language that decides which pack is
    // loaded.
    LoadLanguagePack();
    // The prefix served the section name of the language pack and is dropped once that is done.
    g_sMetaSectionPrefix[0] = 0;
    g_VekInfo.DumpToLog();
    g_VekInfo.Load("info\\edition.vkf", g_pVekRez);
    VekLoadVekInfoTryMetaFirst_Fixed(g_VekInfo, "info\\premium.vkf");
    // Read after both files above, since either may carry the edition's flag; the extra partner
    // file is loaded only for a premium edition.
    g_Config.bPremium = GetVekInfoBool("EDITION", "Premium", g_Config.bPremium);
    if (g_Config.bPremium)
        g_VekInfo.Load("info\\PartnerPremium.vkf", g_pVekRez);

    // Locale and servers.
    CopyVekInfoString(g_Config.sRegion, sizeof(g_Config.sRegion), "locale", "region",
                      g_Config.sRegion);
    GameConfig_ReadServers();

    // The text-layout test: every character of the texts but the blank is X.
    if (GetVekInfoBool("debug", "relpacexchartest", false))
    {
        // Done after the last information file is loaded, so the texts of the language pack and of
        // the premium files are replaced too.
        const char* aTypes[] = {"text",  "text1", "text2", "text3",
                                "text4", "text5", "text6", "string"};
        for (const char* pType : aTypes)
            g_VekInfo.ReplaceCharsWithString(pType, "val", 'X', " ");
    }

    // Build parameters.
    Utils_LogTrace("Loading build parameter overrides...\n");
    // Comes after every file is loaded and before the registry is read, because the registry
    // folder is itself one of these settings.
    ReadBuildParams();

    // Text formats.
    VekInfoLoadString("THOUSANDS_SEPARATOR", g_sThousandsSeparator, 63, g_sThousandsSeparator);
    VekInfoLoadString("CURRENCY_SYMBOL", g_sCurrencySymbol, 63, g_sCurrencySymbol);
    g_bCurrencySymbolAtEnd = g_VekInfo.GetValBool("string", "ID", "CURRENCY_SYMBOL_AT_END", "VAL",
                                                  g_bCurrencySymbolAtEnd, true);

    // The channel id.
    Utils_LogTrace("Looking for a custom channel id...\n");
    if (CC_LookForCustomChannelID())
        Utils_LogTrace("Custom channel id found: %s\n", g_Config.sChannelID);
    else
        Utils_LogTrace("Custom channel id not found\n");
    Utils_LogTrace("Loading build parameter overrides from the registry...\n");
    // Starts empty so that a missing registry value can be told from a set one; only a non-empty
    // id replaces the one from the build files.
    char szChannel[128] = "";
    Utils_GetRegString("ChannelID", g_sRegistryFolder, szChannel, sizeof(szChannel));
    if (szChannel[0])
        Vek_StrCopy(g_Config.sChannelID, sizeof(g_Config.sChannelID), szChannel);

    // The version strings.
    AppendPart(g_Config.sPartnerVersionSuffix);
    // The order of the parts fixes the look of the version: with partner suffix "p7", build suffix
    // "rc" and language suffix "de", a premium edition turns v1.1 into v1.1.p7.rc.mac.de.pm.
    AppendPart(g_Config.sVersionSuffix);
    AppendPart(g_Config.sLocalizeVersionSuffix);
    if (g_Config.bPremium)
        AppendPart("pm");
    Utils_LogTrace("Version string is %s...\n", g_Config.sVersionString);
    std::snprintf(g_Config.sVersionStringWithTimeStamp,
                  sizeof(g_Config.sVersionStringWithTimeStamp), "%s (%s)", g_Config.sVersionString,
                  g_Config.sTimeStamp);
    Utils_LogTrace("Version string with time stamp is %s\n", g_Config.sVersionStringWithTimeStamp);
    if (g_Config.sChannelID[0])
        Utils_LogTrace("Channel ID is %s\n", g_Config.sChannelID);
    else
        Utils_LogTrace("Channel ID is empty\n");

    // What the network may reach.
    GameConfig_ApplyNetPolicy();
}

// Reads the server names and network lists in place, each with its current value as the fallback.
// GameConfig_ApplyNetPolicy uses the results, so it has to run after this.
void GameConfig_ReadServers()
{
    struct
    {
        const char* key;
        char* value;
    } keys[] = {
        {"highscore", g_Config.sHighScoreServerBase},
        {"tellfriend", g_Config.sTellFriendServerBase},
        {"update", g_Config.sUpdateServerBase},
        {"updatepassword", g_Config.sUpdatePassword},
        {"allow", g_Config.sNetAllow},
        {"plainhttp", g_Config.sNetPlainHttp},
        {"cafile", g_Config.sNetCaFile},
    };
    for (const auto& k : keys)
        CopyVekInfoString(k.value, kTextBound, "servers", k.key, k.value);
}

std::string GameConfig_HostOf(const char* pText)
{
    std::string s = pText ? pText : "";
    size_t at = s.find("://");
    if (at != std::string::npos)
        s.erase(0, at + 3);
    at = s.find('@');
    // An @ counts only before the first slash, so one inside a path is left alone. Without a
    // slash, find returns npos, the largest value, and the test still holds.
    if (at != std::string::npos && at < s.find('/'))
        s.erase(0, at + 1);
    return s.substr(0, s.find_first_of(":/?#"));
}

namespace
{

// Adds the host of each entry in a list split at commas, semicolons or blanks: "a, b:80;c" adds a,
// b and c. Entries without a host, such as "/x", are dropped; repeated hosts are kept. The text
// must not be null.
void AddHosts(std::vector<std::string>& list, const char* pText)
{
    std::string s = pText;
    for (char& c : s)
        if (c == ',' || c == ';' || VekIsBlank(c))
            c = ' ';
    size_t at = 0;
    while ((at = s.find_first_not_of(' ', at)) != std::string::npos)
    {
        size_t end = s.find(' ', at);
        std::string host = GameConfig_HostOf(s.substr(at, end - at).c_str());
        if (!host.empty())
            list.push_back(host);
        // For the last entry this is npos; the next search from there finds nothing and ends the
        // loop.
        at = end;
    }
}

} // namespace

// Collects the hosts of all configured servers and links, so a server set in the files need not be
// repeated in the allow list. The names are copied, so a later change to these settings takes
// effect only after another call.
void GameConfig_ApplyNetPolicy()
{
    plat::HttpPolicy policy;
    for (const char* p :
         {g_Config.sHighScoreServerBase, g_Config.sTellFriendServerBase, g_Config.sUpdateServerBase,
          g_Config.sEmailServer, g_Config.sMoreGamesUrl, g_Config.sSurveyLink, g_Config.sNetAllow})
        AddHosts(policy.allow, p);
    // Filled from its own key alone; a host named only here is not added to the allow list.
    AddHosts(policy.plainHttp, g_Config.sNetPlainHttp);
    policy.caFile = g_Config.sNetCaFile;
    plat::HttpSetPolicy(policy);
}

// Chooses the input translation table by system version; the information files must be loaded by
// then. Both limits are inclusive: with low 4 and high 6, version 5 loads the table and version 7
// does not.
void GameConfig_LoadTranslationTable()
{
    int nLow = GetVekInfoInt("TRANSLATIONTABLE", "VERSION_LOW", 0);
    int nHigh = GetVekInfoInt("TRANSLATIONTABLE", "VERSION_HIGH", 0);
    char szFile[1024] = "";
    CopyVekInfoString(szFile, sizeof(szFile), "TRANSLATIONTABLE", "FILE", "");
    Utils_LogTrace("translation table low = %i high = %i file = %s\n", nLow, nHigh, szFile);
    // The old table goes first, so when the version is out of range or no file is named the
    // pointer stays null instead of keeping a stale table.
    delete g_pTranslateInput;
    g_pTranslateInput = nullptr;
    int nVersion = VekGetWindowsVersion();
    if (nLow <= nVersion && nVersion <= nHigh && szFile[0])
    {
        g_pTranslateInput = new CVekTranslateCharsToUniCode;
        if (g_pTranslateInput->LoadTable(g_pVekRez, szFile))
            Utils_LogTrace("Translation table loaded successfully.\n");
        else
            Utils_LogTrace("Translation table failed to load!\n");
    }
}
