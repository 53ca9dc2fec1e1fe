// The configuration loaded at start-up: the information files in their order,
// the language pack, the build parameters, locale and text formats, the
// channel id, the version strings and the character translation table.
#pragma once

#include <string>

class CVekTranslateCharsToUniCode;
class CVekReColorMgr;

extern char g_sLanguage[1024];
extern bool g_bLanguageIsEnglish;
extern char g_sRegion[1024];
extern char g_sHighScoreServerBase[1024];
// [servers]: the service domains, the further allowed hosts and the hosts that
// may be reached over plain http (lists split at commas or blanks), and a CA
// file trusted beside the system's certificates.
extern char g_sTellFriendServerBase[1024];
extern char g_sUpdateServerBase[1024];
// [servers] "updatepassword": the password of the update query.
extern char g_sUpdatePassword[1024];
extern char g_sNetAllow[1024];
extern char g_sNetPlainHttp[1024];
extern char g_sNetCaFile[1024];
extern bool g_bPremium;
extern char g_sVersionString[1024];
extern char g_sVersionStringWithTimeStamp[2048];
extern char g_sTimeStamp[64];
extern CVekTranslateCharsToUniCode* g_pTranslateInput;
extern bool g_bDoEmailCapture;
extern bool g_bForceDisableInternetHighScores;
extern char g_sDataPathSubName[1024];
extern CVekReColorMgr g_VekReColorMgr;

// Build parameters ([BUILD] unless said otherwise).
extern char g_sMoreGamesUrl[1024];
extern bool g_bMoreGamesButton;
extern bool g_bVekorraButton;
extern bool g_bRedundantEmailPost;
extern char g_sEmailServer[1024];
extern char g_sEmailFile[1024];
extern char g_sEmailPostString[1024];
extern bool g_bSkipLogo1;
extern bool g_bDoLogo2, g_bDoLogo3, g_bDoLogo4, g_bDoLogo5;
extern bool g_bDoVekorraLogoUrl;
extern int g_nMoreGamesButtonX, g_nMoreGamesButtonY;
extern char g_sVersionSuffix[1024];
extern char g_sChannelID[1024];
// The partner id sent with requests (empty: none).
extern char g_sPartnerID[1024];
extern bool g_bDisableTitleScreenVersionDisplay;
extern bool g_bRemoveInternetHighScoreTabs;
extern bool g_bTellFriendButton;
extern char g_sExternalLoadingScreen[1024];
extern char g_sExternalTitleScreen[1024];
extern bool g_bDoSurveyLink;
extern char g_sSurveyLink[1024];
extern bool g_bDoTitleLogo2;
extern int g_xTitleLogo2, g_yTitleLogo2;
extern char g_sPartnerVersionSuffix[1024];
extern char g_sLocalizeVersionSuffix[1024];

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
