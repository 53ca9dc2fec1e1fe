// The player's options and counters in the settings store: read once at
// start-up, written once at shut-down.
#pragma once

extern int g_nMusicVolume;
extern int g_nTempEffectsVol;
extern int g_nMusicTrack;
extern bool g_bDisableAllAudio;
extern bool g_bDisableFreqControl;
extern bool g_bForceAudioDS;
extern bool g_bConvertSoundsTo8Bit;
extern bool g_bConvertSounds44to22;
extern bool g_bDisableSysMemToVid;
extern bool g_bFullScreen32Bit;
extern bool g_bPreLoadAllImages;
extern bool g_bDisableOptmizedBlits;
extern bool g_bDisableQuickSwitch;
extern bool g_bAlwaysDownload;
extern bool g_bNeverDownload;
extern bool g_bAlwaysNetConnected;
extern bool g_bDisableRecordsServerCommunications;
extern char g_sAppGuid[64];
extern char g_sLastVersionSuffix[30];
extern char g_sIniFile[256];

// The game manager's counters kept with the options.
struct GameOptions_struct
{
    bool m_bStartFullScreen = true;
    int m_nNumRuns = 0;
    int m_nNumScoreSubmits = 0;
    int m_nLastLevel[2] = {20, 20};
    int m_nMaxLevel[2] = {20, 20};
    int m_nNumModePlays[2] = {0, 0};
};

// What the options save of the sprite engine while it runs.
struct OptionsEngineState
{
    bool bValid = false;
    bool bSoundOff = false;
    int nMasterVolume = 100;
    bool bFullScreen = false;
};

// Called for each key as it is written: section (the registry folder for the
// registry values), key, value.
typedef void (*OptionsWriteFn)(const char* pSection, const char* pKey, const char* pValue);

void LoadOptions(GameOptions_struct& options);
void SaveOptions(GameOptions_struct& options, const OptionsEngineState& engine,
                 OptionsWriteFn onWrite = nullptr);
// Each value clamped to 0..100; the effects value goes to the engine through
// the hook (when set), the music value to g_nMusicVolume.
void UpdateAudioVolumes(int nEffects, int nMusic);
extern void (*g_pfnSetEffectsVolume)(int nVolume);
// Puts the globals back to their compiled-in values (tools and tests).
void GameOptions_Reset();
