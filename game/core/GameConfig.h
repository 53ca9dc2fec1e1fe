// The configuration loaded at start-up: the information files in their order,
// the language pack, the build parameters, locale and text formats, the
// channel id, the version strings and the character translation table.
#pragma once

#include <string>

class CVekTranslateCharsToUniCode;
class CVekReColorMgr;

// The configuration of this run: the build parameters, locale, servers and
// version texts, set by GameConfig_Load and put back by GameConfig_Reset.
struct GameConfig_struct
{
    char sLanguage[1024];
    bool bLanguageIsEnglish;
    char sRegion[1024];
    char sHighScoreServerBase[1024];
    // [servers]: the service domains, the further allowed hosts and the hosts that
    // may be reached over plain http (lists split at commas or blanks), and a CA
    // file trusted beside the system's certificates.
    char sTellFriendServerBase[1024];
    char sUpdateServerBase[1024];
    // [servers] "updatepassword": the password of the update query.
    char sUpdatePassword[1024];
    char sNetAllow[1024];
    char sNetPlainHttp[1024];
    char sNetCaFile[1024];
    bool bPremium;
    char sVersionString[1024];
    char sVersionStringWithTimeStamp[2048];
    char sTimeStamp[64] = __TIME__; // the build's time
    bool bDoEmailCapture;
    bool bForceDisableInternetHighScores;
    char sDataPathSubName[1024];

    // Build parameters ([BUILD] unless said otherwise).
    char sMoreGamesUrl[1024];
    bool bMoreGamesButton;
    bool bVekorraButton;
    bool bRedundantEmailPost;
    char sEmailServer[1024];
    char sEmailFile[1024];
    char sEmailPostString[1024];
    bool bSkipLogo1;
    bool bDoLogo2, bDoLogo3, bDoLogo4, bDoLogo5;
    bool bDoVekorraLogoUrl;
    int nMoreGamesButtonX, nMoreGamesButtonY;
    char sVersionSuffix[1024];
    char sChannelID[1024];
    // The partner id sent with requests (empty: none).
    char sPartnerID[1024];
    bool bDisableTitleScreenVersionDisplay;
    bool bRemoveInternetHighScoreTabs;
    bool bTellFriendButton;
    char sExternalLoadingScreen[1024];
    char sExternalTitleScreen[1024];
    bool bDoSurveyLink;
    char sSurveyLink[1024];
    bool bDoTitleLogo2;
    int xTitleLogo2, yTitleLogo2;
    char sPartnerVersionSuffix[1024];
    char sLocalizeVersionSuffix[1024];
};
extern GameConfig_struct g_Config;

// The character translation table and the recolouring, loaded with the
// configuration.
extern CVekTranslateCharsToUniCode* g_pTranslateInput;
extern CVekReColorMgr g_VekReColorMgr;

// Loads every information file into g_VekInfo in order and sets the globals
// from it (the archive access g_pVekRez must be open). Nothing fails: a
// missing file keeps every key at its default.
void GameConfig_Load();
// Reads the [servers] keys from g_VekInfo (the compiled-in values stay where
// a key is missing).
void GameConfig_ReadServers();
// Hands the transfer policy to the platform: a host passes when it is or lies
// under a service domain, the e-mail server, the host of a configured link
// (more games, survey) or an "allow" entry; plain http only for the
// "plainhttp" hosts; the "cafile" trusted beside the system's certificates.
void GameConfig_ApplyNetPolicy();
// The host of a link or host text ("https://a.b:8/x" gives "a.b").
std::string GameConfig_HostOf(const char* pText);

// The character translation table named by [TRANSLATIONTABLE].
void GameConfig_LoadTranslationTable();
// Puts every global of the configuration back to its compiled-in value and
// empties g_VekInfo (tools and tests run the configuration more than once).
void GameConfig_Reset();

// Whether a distribution-channel id can be found outside the build
// parameters: never on this platform.
bool CC_LookForCustomChannelID();
bool CC_LookForRacChannelID();
bool CC_LookForRefChannelID();
