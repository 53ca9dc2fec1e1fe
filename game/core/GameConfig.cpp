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

char g_sLanguage[1024];
bool g_bLanguageIsEnglish;
char g_sRegion[1024];
char g_sHighScoreServerBase[1024];
char g_sTellFriendServerBase[1024];
char g_sUpdateServerBase[1024];
char g_sUpdatePassword[1024];
char g_sNetAllow[1024];
char g_sNetPlainHttp[1024];
char g_sNetCaFile[1024];
bool g_bPremium;
char g_sVersionString[1024];
char g_sVersionStringWithTimeStamp[2048];
char g_sTimeStamp[64] = __TIME__;
CVekTranslateCharsToUniCode* g_pTranslateInput;
bool g_bDoEmailCapture;
bool g_bForceDisableInternetHighScores;
char g_sDataPathSubName[1024];
CVekReColorMgr g_VekReColorMgr;

char g_sMoreGamesUrl[1024];
bool g_bMoreGamesButton;
bool g_bVekorraButton;
bool g_bRedundantEmailPost;
char g_sEmailServer[1024];
char g_sEmailFile[1024];
char g_sEmailPostString[1024];
bool g_bSkipLogo1;
bool g_bDoLogo2, g_bDoLogo3, g_bDoLogo4, g_bDoLogo5;
bool g_bDoVekorraLogoUrl;
int g_nMoreGamesButtonX, g_nMoreGamesButtonY;
char g_sVersionSuffix[1024];
char g_sChannelID[1024];
char g_sPartnerID[1024];
bool g_bDisableTitleScreenVersionDisplay;
bool g_bRemoveInternetHighScoreTabs;
bool g_bTellFriendButton;
char g_sExternalLoadingScreen[1024];
char g_sExternalTitleScreen[1024];
bool g_bDoSurveyLink;
char g_sSurveyLink[1024];
bool g_bDoTitleLogo2;
int g_xTitleLogo2, g_yTitleLogo2;
char g_sPartnerVersionSuffix[1024];
char g_sLocalizeVersionSuffix[1024];

namespace
{

enum Kind
{
    TEXT,
    BOOL,
    INT,
};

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
    {"BUILD", "MORE_GAMES_URL", TEXT, g_sMoreGamesUrl, "", 0},
    {"BUILD", "MORE_GAMES_BUTTON", BOOL, &g_bMoreGamesButton, nullptr, 0},
    {"BUILD", "VEKORRA_BUTTON", BOOL, &g_bVekorraButton, nullptr, 0},
    {"BUILD", "REDUNDANT_EMAIL_POST", BOOL, &g_bRedundantEmailPost, nullptr, 0},
    {"BUILD", "EMAIL_SERVER", TEXT, g_sEmailServer, "", 0},
    {"BUILD", "EMAIL_FILE", TEXT, g_sEmailFile, "", 0},
    {"BUILD", "EMAIL_POST_STRING", TEXT, g_sEmailPostString, "", 0},
    {"BUILD", "SKIP_LOGO_1", BOOL, &g_bSkipLogo1, nullptr, 0},
    {"BUILD", "DO_LOGO_2", BOOL, &g_bDoLogo2, nullptr, 0},
    {"BUILD", "DO_LOGO_3", BOOL, &g_bDoLogo3, nullptr, 0},
    {"BUILD", "DO_LOGO_4", BOOL, &g_bDoLogo4, nullptr, 0},
    {"BUILD", "DO_LOGO_5", BOOL, &g_bDoLogo5, nullptr, 0},
    {"BUILD", "DO_VEKORRA_LOGO_URL", BOOL, &g_bDoVekorraLogoUrl, nullptr, 0},
    {"BUILD", "MORE_GAMES_BUTTON_X", INT, &g_nMoreGamesButtonX, nullptr, 0},
    {"BUILD", "MORE_GAMES_BUTTON_Y", INT, &g_nMoreGamesButtonY, nullptr, 0},
    {"BUILD", "REGISTRY_FOLDER", TEXT, g_sRegistryFolder, "Software\\Quillfern\\Tovarra5", 0},
    {"BUILD", "VERSION_SUFFIX", TEXT, g_sVersionSuffix, "mac", 0},
    {"BUILD", "CHANNEL_ID", TEXT, g_sChannelID, "", 0},
    {"BUILD", "DISABLE_TITLE_SCREEN_VERSION_DISPLAY", BOOL, &g_bDisableTitleScreenVersionDisplay,
     nullptr, 0},
    {"BUILD", "REMOVE_INTERNET_HIGH_SCORE_TABS", BOOL, &g_bRemoveInternetHighScoreTabs, nullptr, 0},
    {"BUILD", "TELL_FRIEND_BUTTON", BOOL, &g_bTellFriendButton, nullptr, 0},
    {"BUILD", "EXTERNAL_LOADING_SCREEN", TEXT, g_sExternalLoadingScreen, "", 0},
    {"BUILD", "EXTERNAL_TITLE_SCREEN", TEXT, g_sExternalTitleScreen, "", 0},
    {"BUILD", "DO_SURVEY_LINK", BOOL, &g_bDoSurveyLink, nullptr, 0},
    {"BUILD", "SURVEY_LINK", TEXT, g_sSurveyLink, "", 0},
    {"BUILD", "DO_TITLE_LOGO2", BOOL, &g_bDoTitleLogo2, nullptr, 0},
    {"BUILD", "TITLE_LOGO2_X", INT, &g_xTitleLogo2, nullptr, 100},
    {"BUILD", "TITLE_LOGO2_Y", INT, &g_yTitleLogo2, nullptr, 682},
    {"PARTNER", "PARTNER_VERSION_SUFFIX", TEXT, g_sPartnerVersionSuffix, "", 0},
    {"LOCALIZE", "LOCALIZE_VERSION_SUFFIX", TEXT, g_sLocalizeVersionSuffix, "", 0},
};

const int kTextBound = 1024; // 1,023 characters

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
    std::strcpy(g_sLanguage, "english");
    g_bLanguageIsEnglish = false;
    std::strcpy(g_sRegion, "northamerica");
    std::strcpy(g_sHighScoreServerBase, "leaderboards.quillfern.example");
    std::strcpy(g_sTellFriendServerBase, "tellfriend.quillfern.invalid");
    std::strcpy(g_sUpdateServerBase, "update.quillfern.invalid");
    std::strcpy(g_sUpdatePassword, "rox_mel");
    g_sPartnerID[0] = 0;
    g_sNetAllow[0] = 0;
    g_sNetPlainHttp[0] = 0;
    g_sNetCaFile[0] = 0;
    g_bPremium = false;
    std::strcpy(g_sVersionString, "v1.1");
    g_sVersionStringWithTimeStamp[0] = 0;
    g_bDoEmailCapture = false;
    g_bForceDisableInternetHighScores = false;
    std::strcpy(g_sDataPathSubName, "Quillfern");
    g_sVekMetaFile[0] = 0;
    g_bVekMetaFileOutsideRez = false;
    g_sMetaSectionPrefix[0] = 0;
    std::strcpy(g_sThousandsSeparator, ",");
    std::strcpy(g_sCurrencySymbol, "$");
    g_bCurrencySymbolAtEnd = false;
}

struct Defaults
{
    Defaults() { SetDefaults(); }
} s_defaults;

// A loose file of the data folder, else the item under "info\" in the archive.
bool LoadLooseElseArchive(const char* pName)
{
    if (Utils_LoadLooseVekInfo(g_VekInfo, pName))
        return true;
    char szItem[1088];
    std::snprintf(szItem, sizeof(szItem), "info\\%s", pName);
    return g_VekInfo.Load(szItem, g_pVekRez);
}

void LoadLanguagePack()
{
    CopyVekInfoString(g_sLanguage, sizeof(g_sLanguage), "language", "default", g_sLanguage);
    g_bLanguageIsEnglish = _stricmp(g_sLanguage, "english") == 0;
    std::snprintf(g_sVekMetaFile, sizeof(g_sVekMetaFile), "meta-%s.vkf", g_sLanguage);
    char szSection[1088], szPack[1100], szMetaSection[2200];
    std::snprintf(szSection, sizeof(szSection), "lang-%s.vkf", g_sLanguage);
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
    std::snprintf(g_sVekMetaFile, sizeof(g_sVekMetaFile), "info\\meta-%s.vkf", g_sLanguage);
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
    g_sVekMetaFile[0] = 0;
    if (g_VekInfo.Load(szPack, g_pVekRez))
        Utils_LogTrace("loaded %s\n", szPack);
    else
        Utils_LogTrace("failed to load %s\n", szPack);
}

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
        if (p.value == g_sVersionSuffix &&
            std::strlen(g_sVersionSuffix) + 4 < sizeof(g_sVersionSuffix))
            std::strcat(g_sVersionSuffix, ".mac");
    }
    g_bDoEmailCapture = false;
    g_bForceDisableInternetHighScores = true;
}

void AppendPart(const char* pPart)
{
    if (!pPart || !pPart[0])
        return;
    size_t n = std::strlen(g_sVersionString);
    std::snprintf(g_sVersionString + n, sizeof(g_sVersionString) - n, ".%s", pPart);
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
    if (!_stricmp(g_sVersionSuffix, "rac"))
        return CC_LookForRacChannelID();
    if (!_stricmp(g_sVersionSuffix, "ref"))
        return CC_LookForRefChannelID();
    return false;
}

void GameConfig_Reset()
{
    SetDefaults();
    while (CVekBaseListElem* p = g_VekInfo.GetTypes().GetFirst())
    {
        g_VekInfo.GetTypes().Delete(p);
        delete static_cast<CVekInfoType*>(p);
    }
    g_VekReColorMgr.Term();
    delete g_pTranslateInput;
    g_pTranslateInput = nullptr;
}

void GameConfig_Load()
{
    // The information files, in order.
    Utils_LogTrace("Loading vkf files...\n");
    g_VekInfo.SetLog(&g_Log);
    LoadLooseElseArchive("game.vkf");
    LoadLooseElseArchive("build.vkf");
    LoadLooseElseArchive("config.vkf");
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
    LoadLanguagePack();
    g_sMetaSectionPrefix[0] = 0;
    g_VekInfo.DumpToLog();
    g_VekInfo.Load("info\\edition.vkf", g_pVekRez);
    VekLoadVekInfoTryMetaFirst_Fixed(g_VekInfo, "info\\premium.vkf");
    g_bPremium = GetVekInfoBool("EDITION", "Premium", g_bPremium);
    if (g_bPremium)
        g_VekInfo.Load("info\\PartnerPremium.vkf", g_pVekRez);

    // Locale and servers.
    CopyVekInfoString(g_sRegion, sizeof(g_sRegion), "locale", "region", g_sRegion);
    GameConfig_ReadServers();

    // The text-layout test: every character of the texts but the blank is X.
    if (GetVekInfoBool("debug", "relpacexchartest", false))
    {
        const char* aTypes[] = {"text",  "text1", "text2", "text3",
                                "text4", "text5", "text6", "string"};
        for (const char* pType : aTypes)
            g_VekInfo.ReplaceCharsWithString(pType, "val", 'X', " ");
    }

    // Build parameters.
    Utils_LogTrace("Loading build parameter overrides...\n");
    ReadBuildParams();

    // Text formats.
    VekInfoLoadString("THOUSANDS_SEPARATOR", g_sThousandsSeparator, 63, g_sThousandsSeparator);
    VekInfoLoadString("CURRENCY_SYMBOL", g_sCurrencySymbol, 63, g_sCurrencySymbol);
    g_bCurrencySymbolAtEnd = g_VekInfo.GetValBool("string", "ID", "CURRENCY_SYMBOL_AT_END", "VAL",
                                                  g_bCurrencySymbolAtEnd, true);

    // The channel id.
    Utils_LogTrace("Looking for a custom channel id...\n");
    if (CC_LookForCustomChannelID())
        Utils_LogTrace("Custom channel id found: %s\n", g_sChannelID);
    else
        Utils_LogTrace("Custom channel id not found\n");
    Utils_LogTrace("Loading build parameter overrides from the registry...\n");
    char szChannel[128] = "";
    Utils_GetRegString("ChannelID", g_sRegistryFolder, szChannel, sizeof(szChannel));
    if (szChannel[0])
        Vek_StrCopy(g_sChannelID, sizeof(g_sChannelID), szChannel);

    // The version strings.
    AppendPart(g_sPartnerVersionSuffix);
    AppendPart(g_sVersionSuffix);
    AppendPart(g_sLocalizeVersionSuffix);
    if (g_bPremium)
        AppendPart("pm");
    Utils_LogTrace("Version string is %s...\n", g_sVersionString);
    std::snprintf(g_sVersionStringWithTimeStamp, sizeof(g_sVersionStringWithTimeStamp), "%s (%s)",
                  g_sVersionString, g_sTimeStamp);
    Utils_LogTrace("Version string with time stamp is %s\n", g_sVersionStringWithTimeStamp);
    if (g_sChannelID[0])
        Utils_LogTrace("Channel ID is %s\n", g_sChannelID);
    else
        Utils_LogTrace("Channel ID is empty\n");

    // What the network may reach.
    GameConfig_ApplyNetPolicy();
}

void GameConfig_ReadServers()
{
    struct
    {
        const char* key;
        char* value;
    } keys[] = {
        {"highscore", g_sHighScoreServerBase},
        {"tellfriend", g_sTellFriendServerBase},
        {"update", g_sUpdateServerBase},
        {"updatepassword", g_sUpdatePassword},
        {"allow", g_sNetAllow},
        {"plainhttp", g_sNetPlainHttp},
        {"cafile", g_sNetCaFile},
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
    if (at != std::string::npos && at < s.find('/'))
        s.erase(0, at + 1);
    return s.substr(0, s.find_first_of(":/?#"));
}

namespace
{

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
        at = end;
    }
}

} // namespace

void GameConfig_ApplyNetPolicy()
{
    plat::HttpPolicy policy;
    for (const char* p : {g_sHighScoreServerBase, g_sTellFriendServerBase, g_sUpdateServerBase,
                          g_sEmailServer, g_sMoreGamesUrl, g_sSurveyLink, g_sNetAllow})
        AddHosts(policy.allow, p);
    AddHosts(policy.plainHttp, g_sNetPlainHttp);
    policy.caFile = g_sNetCaFile;
    plat::HttpSetPolicy(policy);
}

void GameConfig_LoadTranslationTable()
{
    int nLow = GetVekInfoInt("TRANSLATIONTABLE", "VERSION_LOW", 0);
    int nHigh = GetVekInfoInt("TRANSLATIONTABLE", "VERSION_HIGH", 0);
    char szFile[1024] = "";
    CopyVekInfoString(szFile, sizeof(szFile), "TRANSLATIONTABLE", "FILE", "");
    Utils_LogTrace("translation table low = %i high = %i file = %s\n", nLow, nHigh, szFile);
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
