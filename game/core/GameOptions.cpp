#include "game/core/GameOptions.h"

#include <cstdio>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "cpp/UtilsValues.h"
#include "game/core/Dialogs.h"
#include "game/core/GameConfig.h"
#include "game/core/Sounds.h"
#include "game/core/HighScoreMgr.h"
#include "game/levels/LevelMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

Options_struct g_Options;
char g_sIniFile[256] = "Tovarra5.ini";
void (*g_pfnSetEffectsVolume)(int nVolume) = nullptr;

namespace
{

struct Defaults
{
    Defaults() { GameOptions_Reset(); }
} s_defaults;

int ReadInt(const char* pSection, const char* pKey, int nDefault)
{
    return GetPrivateProfileInt(pSection, pKey, nDefault, g_sIniFile);
}

// A stored value outside its range takes the nearest bound: volumes are
// percents, levels level numbers, counters leave room to count on.
const int kMaxCount = 1000000000;

int ReadInRange(const char* pSection, const char* pKey, int nDefault, int nMin, int nMax)
{
    const int n = ReadInt(pSection, pKey, nDefault);
    return n < nMin ? nMin : n > nMax ? nMax : n;
}

bool ReadFlag(const char* pSection, const char* pKey, bool bDefault)
{
    return ReadInt(pSection, pKey, bDefault ? 1 : 0) != 0;
}

const char* TrueFalse(bool b)
{
    return b ? "true" : "false";
}

class Writer
{
public:
    explicit Writer(OptionsWriteFn fn) : m_fn(fn) {}
    void Int(const char* pSection, const char* pKey, int nValue)
    {
        char sz[32];
        std::snprintf(sz, sizeof(sz), "%i", nValue);
        Text(pSection, pKey, sz);
    }
    void Text(const char* pSection, const char* pKey, const char* pValue)
    {
        WritePrivateProfileString(pSection, pKey, pValue, g_sIniFile);
        if (m_fn)
            m_fn(pSection, pKey, pValue);
    }
    void Reg(const char* pKey, const char* pValue)
    {
        Utils_SetRegString(pKey, g_sRegistryFolder, pValue);
        if (m_fn)
            m_fn(g_sRegistryFolder, pKey, pValue);
    }

private:
    OptionsWriteFn m_fn;
};

} // namespace

void GameOptions_Reset()
{
    g_Options.nMusicVolume = 100;
    g_Options.nTempEffectsVol = 100;
    g_Options.nMusicTrack = 1;
    g_Options.bDisableAllAudio = g_Options.bDisableFreqControl = g_Options.bForceAudioDS = false;
    g_Options.bConvertSoundsTo8Bit = g_Options.bConvertSounds44to22 = false;
    g_Options.bDisableSysMemToVid = false;
    g_Options.bFullScreen32Bit = true;
    g_Options.bPreLoadAllImages = g_Options.bDisableOptmizedBlits = false;
    g_Options.bDisableQuickSwitch = true;
    g_Options.bAlwaysDownload = g_Options.bNeverDownload = g_Options.bAlwaysNetConnected = false;
    g_Options.bDisableRecordsServerCommunications = false;
    g_Options.sAppGuid[0] = 0;
    g_Options.sLastVersionSuffix[0] = 0;
}

void LoadOptions(GameOptions_struct& o)
{
    char szKey[32];
    for (int i = 0; i < 2; ++i)
    {
        std::snprintf(szKey, sizeof(szKey), "LastLevel%i", i);
        o.m_nLastLevel[i] = ReadInRange("Levels", szKey, 20, 0, LEVEL_MAX);
    }
    for (int i = 0; i < 2; ++i)
    {
        std::snprintf(szKey, sizeof(szKey), "MaxLevel%i", i);
        o.m_nMaxLevel[i] = ReadInRange("Levels", szKey, 20, 0, LEVEL_MAX);
    }
    g_Options.bAlwaysDownload = ReadFlag("Content", "AlwaysDownload", false);
    g_Options.bNeverDownload = ReadFlag("Content", "NeverDownload", false);
    g_Options.nMusicVolume = ReadInRange("Audio", "MusicVolume", 100, 0, 100);
    g_Options.nTempEffectsVol = ReadInRange("Audio", "EffectsVolume", 100, 0, 100);
    g_Options.bDisableAllAudio = ReadFlag("Audio", "DisableAllAudio", false);
    g_Options.bDisableFreqControl =
        ReadFlag("Audio", "DisableFreqControl", g_Options.bDisableFreqControl);
    g_Options.bForceAudioDS = ReadFlag("Audio", "ForceAudioDS", g_Options.bForceAudioDS);
    if (g_Options.bForceAudioDS)
        g_Options.bConvertSoundsTo8Bit = true;
    Utils_LogTrace("g_bConvertSounds44to22 = %s\n", TrueFalse(g_Options.bConvertSounds44to22));
    Utils_LogTrace("g_bConvertSoundsTo8Bit = %s\n", TrueFalse(g_Options.bConvertSoundsTo8Bit));
    Utils_LogTrace("g_bDisableFreqControl = %s\n", TrueFalse(g_Options.bDisableFreqControl));
    Sounds_SetRandomMusicTrack();
    o.m_bStartFullScreen = ReadFlag("Display", "FullScreen", true);
    g_Options.bDisableSysMemToVid = ReadFlag("Display", "DisableSysMemToVid", false);
    g_Options.bFullScreen32Bit = ReadFlag("Display", "FullScreen32Bit", g_Options.bFullScreen32Bit);
    g_Options.bPreLoadAllImages = ReadFlag("Internal", "PreLoadAllImages", false);
    g_Options.bDisableOptmizedBlits =
        ReadFlag("Display", "DisableOptiBlits", g_Options.bDisableOptmizedBlits);
    if (g_Options.bDisableOptmizedBlits)
    {
        Utils_LogTrace("Disabling optimized blits\n");
        CDirectSurf::SetLowFuncs(0);
    }
    g_Options.bDisableQuickSwitch =
        ReadFlag("Display", "DisableQuickSwitch", g_Options.bDisableQuickSwitch);
    g_Options.bAlwaysNetConnected = ReadFlag("Net", "AlwaysConnected", false);
    o.m_nNumRuns = ReadInRange("Misc", "NumRuns", 0, 0, kMaxCount) + 1;
    for (int i = 0; i < 2; ++i)
    {
        std::snprintf(szKey, sizeof(szKey), "NumModeRuns%i", i);
        o.m_nNumModePlays[i] = ReadInRange("Misc", szKey, 0, 0, kMaxCount);
    }
    o.m_nNumScoreSubmits = ReadInRange("Misc", "NumScoreSubmits", 0, 0, kMaxCount);
    Utils_LoadLocalScoreTables();
    if (g_Config.bForceDisableInternetHighScores)
        g_Options.bDisableRecordsServerCommunications = true;
    else
        g_Options.bDisableRecordsServerCommunications =
            ReadFlag("Misc", "DisableWorldRecords", false);
    GetPrivateProfileString("Misc", "AppGuid", "", g_Options.sAppGuid, sizeof(g_Options.sAppGuid),
                            g_sIniFile);
    GetPrivateProfileString("Misc", "VersionSuffix", "", g_Options.sLastVersionSuffix,
                            sizeof(g_Options.sLastVersionSuffix), g_sIniFile);
    if (g_Config.bDoEmailCapture)
    {
        g_bEmailPosted = ReadFlag("Misc", "EmailPosted", false);
        g_bDidEmailDlg = ReadFlag("Misc", "DidEmailDlg", false);
        GetPrivateProfileString("Misc", "Email", "", g_sEmail, sizeof(g_sEmail), g_sIniFile);
    }
    if (!g_Options.sAppGuid[0])
    {
        char szGuid[UTILS_GUID_SIZE];
        if (Utils_CreateGuid(szGuid, true))
            Vek_StrCopy(g_Options.sAppGuid, sizeof(g_Options.sAppGuid), szGuid);
    }
}

void SaveOptions(GameOptions_struct& o, const OptionsEngineState& engine, OptionsWriteFn onWrite,
                 bool bEndScoreTables)
{
    Writer w(onWrite);
    char sz[64];
    w.Reg("Version", g_Config.sVersionString);
    int nMajor = 0, nMinor = 0;
    Utils_GetVersionNumbersFromString(g_Config.sVersionString, &nMajor, &nMinor);
    std::snprintf(sz, sizeof(sz), "%i", nMajor);
    w.Reg("VersionMajor", sz);
    std::snprintf(sz, sizeof(sz), "%i", nMinor);
    w.Reg("VersionMinor", sz);
    w.Reg("ExePath", g_sExePath);

    for (int i = 0; i < 2; ++i)
    {
        std::snprintf(sz, sizeof(sz), "LastLevel%i", i);
        w.Int("Levels", sz, o.m_nLastLevel[i]);
        std::snprintf(sz, sizeof(sz), "MaxLevel%i", i);
        w.Int("Levels", sz, o.m_nMaxLevel[i]);
    }
    w.Text("Info", "Game", "Tovarra: The Heritage Era");
    w.Text("Info", "Version", g_Config.sVersionString);
    w.Int("Content", "AlwaysDownload", g_Options.bAlwaysDownload);
    w.Int("Content", "NeverDownload", g_Options.bNeverDownload);
    if (engine.bValid)
    {
        w.Int("Audio", "MuteSound", engine.bSoundOff ? 1 : 0);
        w.Int("Audio", "EffectsVolume", engine.nMasterVolume);
    }
    w.Int("Audio", "MusicVolume", g_Options.nMusicVolume);
    w.Int("Audio", "MusicTrack", g_Options.nMusicTrack);
    if (engine.bValid)
        w.Int("Display", "FullScreen", engine.bFullScreen ? 1 : 0);
    w.Int("Net", "AlwaysConnected", g_Options.bAlwaysNetConnected);
    w.Int("Misc", "NumRuns", o.m_nNumRuns);
    for (int i = 0; i < 2; ++i)
    {
        std::snprintf(sz, sizeof(sz), "NumModeRuns%i", i);
        w.Int("Misc", sz, o.m_nNumModePlays[i]);
    }
    w.Int("Misc", "NumScoreSubmits", o.m_nNumScoreSubmits);
    Utils_SaveLocalScoreTables(bEndScoreTables);
    w.Int("Misc", "DisableWorldRecords", g_Options.bDisableRecordsServerCommunications);
    w.Text("Misc", "AppGuid", g_Options.sAppGuid);
    if (g_Config.bDoEmailCapture)
    {
        w.Int("Misc", "EmailPosted", g_bEmailPosted);
        w.Int("Misc", "DidEmailDlg", g_bDidEmailDlg);
        w.Text("Misc", "Email", g_sEmail);
    }
    Vek_StrCopy(g_Options.sLastVersionSuffix, sizeof(g_Options.sLastVersionSuffix),
                g_Config.sVersionSuffix);
    w.Text("Misc", "VersionSuffix", g_Options.sLastVersionSuffix);
}

void UpdateAudioVolumes(int nEffects, int nMusic)
{
    nEffects = nEffects < 0 ? 0 : (nEffects > 100 ? 100 : nEffects);
    nMusic = nMusic < 0 ? 0 : (nMusic > 100 ? 100 : nMusic);
    if (g_pfnSetEffectsVolume)
        g_pfnSetEffectsVolume(nEffects);
    g_Options.nMusicVolume = nMusic;
}
