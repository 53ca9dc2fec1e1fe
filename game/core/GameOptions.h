// The player's options and counters in the settings store: read once at
// start-up, written once at shut-down.
#pragma once

// The options as the settings store holds them ([Audio], [Display],
// [Internal]): set by LoadOptions, written back by SaveOptions, put back by
// GameOptions_Reset, each from its row of the settings table.
struct Options_struct
{
    int nMusicVolume;
    int nTempEffectsVol;
    int nMusicTrack;
    bool bDisableAllAudio;
    bool bDisableFreqControl;
    bool bForceAudioDS;
    bool bConvertSoundsTo8Bit;
    bool bConvertSounds44to22;
    bool bDisableSysMemToVid;
    bool bFullScreen32Bit;
    bool bPreLoadAllImages;
    bool bDisableOptmizedBlits;
    bool bDisableQuickSwitch;
    bool bAlwaysDownload;
    bool bNeverDownload;
    bool bAlwaysNetConnected;
    bool bDisableRecordsServerCommunications;
    char sAppGuid[64];
    char sLastVersionSuffix[30];
};
extern Options_struct g_Options;

// The settings store's file name.
extern char g_sIniFile[256];

// The game manager's counters kept with the options; each starts at its
// row's default.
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

// Where a setting's value lives.
enum class OptionHome
{
    Options, // g_Options
    GameMgr, // the game manager's counters (GameOptions_struct)
    Engine,  // read for the engine's start; saved from the running engine, only while it is valid
    Email,   // the e-mail capture's, only while the build captures e-mail
    Fixed,   // the game's name and version: written, never read
    Startup, // read by the app as it starts and edited by the start-up dialog: no place here
};

enum class OptionType
{
    Flag,       // "0" or "1"; read as any number, non-zero is set
    Int,        // "%i", a stored value out of range takes the nearest bound
    Text,       // at most the buffer's size less one
    ScoreTables // the local score tables, each under keys of its own
};

// A setting's value: one of its pointers is set, by its type.
struct OptionPlace
{
    bool* pb = nullptr;
    int* pn = nullptr;
    char* ps = nullptr;
    int nSize = 0;
    const char* pFixed = nullptr;
};

enum : unsigned
{
    OPTION_READ = 1,  // LoadOptions reads it
    OPTION_WRITE = 2, // SaveOptions writes it
    OPTION_KEEP = 4,  // read with no key stored: the value before the read, not the default
};

// A setting of the settings store, "section:key".
struct OptionSetting
{
    const char* pSection;
    const char* pKey;
    OptionType type;
    OptionHome home;
    unsigned nUse;  // OPTION_READ, OPTION_WRITE, OPTION_KEEP
    int nDefault;   // a flag's (0, 1) or number's: GameOptions_Reset's, and a read's with no key
    int nMin, nMax; // numbers only
    OptionPlace (*pfnPlace)(GameOptions_struct& o);
    int (*pfnEngine)(const OptionsEngineState& e); // OptionHome::Engine: the value written

    int Clamp(int n) const { return n < nMin ? nMin : n > nMax ? nMax : n; }
};

// The settings in the order SaveOptions writes them (LoadOptions reads the
// same rows); the registry values go before them.
const OptionSetting* GameOptions_Settings(int* pCount);
// The setting of that section and key, or null.
const OptionSetting* GameOptions_Find(const char* pSection, const char* pKey);
// The value of a flag (0 or 1) or number that lives in g_Options; false
// for a row that lives elsewhere.
bool GameOptions_Get(const OptionSetting& s, int* pValue);
// Sets it (a flag to n != 0, a number clamped to its range); false for a row
// that lives elsewhere.
bool GameOptions_Set(const OptionSetting& s, int nValue);
// A flag's stored value read as LoadOptions reads its row: with no key
// stored, bBefore for a row the game keeps, else bDefault (the default of a
// reader of its own, as the start-up dialog).
bool GameOptions_ReadFlag(const OptionSetting& s, bool bBefore, bool bDefault);

// Called for each key as it is written: section (the registry folder for the
// registry values), key, value.
typedef void (*OptionsWriteFn)(const char* pSection, const char* pKey, const char* pValue);

void LoadOptions(GameOptions_struct& options);
// bEndScoreTables: the local score tables end once saved (the shut-down's
// write); a write while the game runs keeps them.
void SaveOptions(GameOptions_struct& options, const OptionsEngineState& engine,
                 OptionsWriteFn onWrite = nullptr, bool bEndScoreTables = true);
// Each value clamped to 0..100; the effects value goes to the engine through
// the hook (when set), the music value to g_Options.nMusicVolume.
void UpdateAudioVolumes(int nEffects, int nMusic);
extern void (*g_pfnSetEffectsVolume)(int nVolume);
// Puts the globals back to their compiled-in values (tools and tests): each
// setting's row of the table to its default (a text empty), the rest of
// g_Options off. The counters of GameOptions_struct start at the same
// defaults.
void GameOptions_Reset();
