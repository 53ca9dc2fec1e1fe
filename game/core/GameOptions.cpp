/*
 * Keeps the game's settings in a table, kSettings, whose rows tie an ini key to its type, default,
 * range, uses and place in memory. GameOptions_Reset fills in the defaults while statics are set
 * up; LoadOptions then reads the rows marked for reading, and SaveOptions sends those marked for
 * writing through Writer. Both work with s_held, the text last known to be in the ini file, which
 * lets a save skip unchanged keys. Loading has to come first: a save without it would write
 * defaults over the stored values.
 */
#include "game/core/GameOptions.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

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

int ReadInt(const char* pSection, const char* pKey, int nDefault)
{
    return GetPrivateProfileInt(pSection, pKey, nDefault, g_sIniFile);
}

// Volumes are percents, levels level numbers, counters leave room to count on.
const int kMaxCount = 1000000000;

const char* TrueFalse(bool b)
{
    return b ? "true" : "false";
}

OptionPlace FlagAt(bool& b)
{
    OptionPlace p;
    p.pb = &b;
    return p;
}

OptionPlace IntAt(int& n)
{
    OptionPlace p;
    p.pn = &n;
    return p;
}

// N is taken from the array itself, so the size that limits GetPrivateProfileString in Read can't
// drift from the buffer.
template <int N>
OptionPlace TextAt(char (&s)[N])
{
    OptionPlace p;
    p.ps = s;
    p.nSize = N;
    return p;
}

OptionPlace FixedText(const char* pText)
{
    OptionPlace p;
    p.pFixed = pText;
    return p;
}

using O = GameOptions_struct;
using E = OptionsEngineState;
using T = OptionType;
using H = OptionHome;
const unsigned R = OPTION_READ, W = OPTION_WRITE, RW = OPTION_READ | OPTION_WRITE;
// With OPTION_KEEP a missing key leaves the value already in memory; without it the row's nDefault
// is used.
const unsigned RK = OPTION_READ | OPTION_KEEP;

// clang-format off
const OptionSetting kSettings[] = {
    {"Levels", "LastLevel0", T::Int, H::GameMgr, RW, 20, 0, LEVEL_MAX, [](O& o) { return IntAt(o.m_nLastLevel[0]); }, nullptr},
    {"Levels", "MaxLevel0", T::Int, H::GameMgr, RW, 20, 0, LEVEL_MAX, [](O& o) { return IntAt(o.m_nMaxLevel[0]); }, nullptr},
    {"Levels", "LastLevel1", T::Int, H::GameMgr, RW, 20, 0, LEVEL_MAX, [](O& o) { return IntAt(o.m_nLastLevel[1]); }, nullptr},
    {"Levels", "MaxLevel1", T::Int, H::GameMgr, RW, 20, 0, LEVEL_MAX, [](O& o) { return IntAt(o.m_nMaxLevel[1]); }, nullptr},
    {"Info", "Game", T::Text, H::Fixed, W, 0, 0, 0, [](O&) { return FixedText("Tovarra: The Heritage Era"); }, nullptr},
    {"Info", "Version", T::Text, H::Fixed, W, 0, 0, 0, [](O&) { return FixedText(g_Config.sVersionString); }, nullptr},
    {"Content", "AlwaysDownload", T::Flag, H::Options, RW, 0, 0, 1, [](O&) { return FlagAt(g_Options.bAlwaysDownload); }, nullptr},
    {"Content", "NeverDownload", T::Flag, H::Options, RW, 0, 0, 1, [](O&) { return FlagAt(g_Options.bNeverDownload); }, nullptr},
    {"Audio", "MuteSound", T::Flag, H::Engine, W, 0, 0, 1, nullptr, [](const E& e) { return e.bSoundOff ? 1 : 0; }},
    {"Audio", "EffectsVolume", T::Int, H::Engine, RW, 100, 0, 100, [](O&) { return IntAt(g_Options.nTempEffectsVol); }, [](const E& e) { return e.nMasterVolume; }},
    {"Audio", "MusicVolume", T::Int, H::Options, RW, 100, 0, 100, [](O&) { return IntAt(g_Options.nMusicVolume); }, nullptr},
    // Written only: each run starts with a track of its own.
    {"Audio", "MusicTrack", T::Int, H::Options, W, 1, 1, 5, [](O&) { return IntAt(g_Options.nMusicTrack); }, nullptr},
    {"Audio", "DisableAllAudio", T::Flag, H::Options, R, 0, 0, 1, [](O&) { return FlagAt(g_Options.bDisableAllAudio); }, nullptr},
    {"Audio", "DisableFreqControl", T::Flag, H::Options, RK, 0, 0, 1, [](O&) { return FlagAt(g_Options.bDisableFreqControl); }, nullptr},
    {"Audio", "ForceAudioDS", T::Flag, H::Options, RK, 0, 0, 1, [](O&) { return FlagAt(g_Options.bForceAudioDS); }, nullptr},
    {"Audio", "DisableLowMemDS", T::Flag, H::Startup, OPTION_KEEP, 0, 0, 1, nullptr, nullptr},
    {"Display", "FullScreen", T::Flag, H::Engine, RW, 1, 0, 1, [](O& o) { return FlagAt(o.m_bStartFullScreen); }, [](const E& e) { return e.bFullScreen ? 1 : 0; }},
    {"Display", "DisableSysMemToVid", T::Flag, H::Options, R, 0, 0, 1, [](O&) { return FlagAt(g_Options.bDisableSysMemToVid); }, nullptr},
    {"Display", "FullScreen32Bit", T::Flag, H::Options, RK, 1, 0, 1, [](O&) { return FlagAt(g_Options.bFullScreen32Bit); }, nullptr},
    {"Display", "DisableOptiBlits", T::Flag, H::Options, RK, 0, 0, 1, [](O&) { return FlagAt(g_Options.bDisableOptmizedBlits); }, nullptr},
    {"Display", "DisableQuickSwitch", T::Flag, H::Options, RK, 1, 0, 1, [](O&) { return FlagAt(g_Options.bDisableQuickSwitch); }, nullptr},
    {"Internal", "PreLoadAllImages", T::Flag, H::Options, R, 0, 0, 1, [](O&) { return FlagAt(g_Options.bPreLoadAllImages); }, nullptr},
    {"Internal", "EnableLogging", T::Flag, H::Startup, 0, 0, 0, 1, nullptr, nullptr},
    {"Internal", "EnableSleep", T::Flag, H::Startup, 0, 0, 0, 1, nullptr, nullptr},
    {"Net", "AlwaysConnected", T::Flag, H::Options, RW, 0, 0, 1, [](O&) { return FlagAt(g_Options.bAlwaysNetConnected); }, nullptr},
    // Read, then counts this run.
    {"Misc", "NumRuns", T::Int, H::GameMgr, RW, 0, 0, kMaxCount, [](O& o) { return IntAt(o.m_nNumRuns); }, nullptr},
    {"Misc", "NumModeRuns0", T::Int, H::GameMgr, RW, 0, 0, kMaxCount, [](O& o) { return IntAt(o.m_nNumModePlays[0]); }, nullptr},
    {"Misc", "NumModeRuns1", T::Int, H::GameMgr, RW, 0, 0, kMaxCount, [](O& o) { return IntAt(o.m_nNumModePlays[1]); }, nullptr},
    {"Misc", "NumScoreSubmits", T::Int, H::GameMgr, RW, 0, 0, kMaxCount, [](O& o) { return IntAt(o.m_nNumScoreSubmits); }, nullptr},
    // The local score tables, each under keys of its own: LoadOptions reads
    // them once the rows are read.
    {"Scores", nullptr, T::ScoreTables, H::Fixed, W, 0, 0, 0, nullptr, nullptr},
    // Set whatever is stored while the run forces the online scores off.
    {"Misc", "DisableWorldRecords", T::Flag, H::Options, RW, 0, 0, 1, [](O&) { return FlagAt(g_Options.bDisableRecordsServerCommunications); }, nullptr},
    // Empty: a new one is made at start-up.
    {"Misc", "AppGuid", T::Text, H::Options, RW, 0, 0, 0, [](O&) { return TextAt(g_Options.sAppGuid); }, nullptr},
    {"Misc", "EmailPosted", T::Flag, H::Email, RW, 0, 0, 1, [](O&) { return FlagAt(g_EmailCapture.bPosted); }, nullptr},
    {"Misc", "DidEmailDlg", T::Flag, H::Email, RW, 0, 0, 1, [](O&) { return FlagAt(g_EmailCapture.bDidDialog); }, nullptr},
    {"Misc", "Email", T::Text, H::Email, RW, 0, 0, 0, [](O&) { return TextAt(g_EmailCapture.sEmail); }, nullptr},
    // Read as the last run's; written as this run's.
    {"Misc", "VersionSuffix", T::Text, H::Options, RW, 0, 0, 0, [](O&) { return TextAt(g_Options.sLastVersionSuffix); }, nullptr},
};
// clang-format on

struct Defaults
{
    // Runs during static initialisation, after g_Options and kSettings, which stand above it in
    // this file and must stay there. The OPTION_KEEP rows need it, as they fall back on what is in
    // memory.
    Defaults() { GameOptions_Reset(); }
} s_defaults;

bool Used(const OptionSetting& s, unsigned nUse, bool bEngineValid)
{
    if (!(s.nUse & nUse))
        return false;
    if (s.home == OptionHome::Email && !g_Config.bDoEmailCapture)
        return false;
    // Engine rows can be read at any time but are written only with a valid engine: without one, a
    // save leaves the stored FullScreen and EffectsVolume as they were.
    return s.home != OptionHome::Engine || nUse == OPTION_READ || bEngineValid;
}

// The text of each key as this copy last read or wrote it: a save writes
// only what changed here, so another copy's change to the rest stays.
std::map<std::string, std::string> s_held;

std::string KeyName(const char* pSection, const char* pKey)
{
    return std::string(pSection) + ":" + pKey;
}

std::string IntText(int n)
{
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%i", n);
    return sz;
}

// Reads one row into its place and notes in s_held when the file already has the text a save would
// write. The row must have a pfnPlace.
void Read(const OptionSetting& s, GameOptions_struct& o)
{
    const OptionPlace p = s.pfnPlace(o);
    const bool bKeep = (s.nUse & OPTION_KEEP) != 0;
    std::string value;
    switch (s.type)
    {
    case OptionType::Flag:
        *p.pb = ReadInt(s.pSection, s.pKey, bKeep ? *p.pb : s.nDefault) != 0;
        // Any non-zero number counts as true, but the text compared below is 1. A stored 2
        // therefore isn't held, and a row that is also written gets 1 at the next save.
        value = IntText(*p.pb ? 1 : 0);
        break;
    case OptionType::Int:
        *p.pn = s.Clamp(ReadInt(s.pSection, s.pKey, bKeep ? *p.pn : s.nDefault));
        // The text of the clamped value, not of the stored one: MusicVolume stored as 250 becomes
        // 100, the texts differ, so the key isn't held and a save puts 100 in the file.
        value = IntText(*p.pn);
        break;
    case OptionType::Text:
        GetPrivateProfileString(s.pSection, s.pKey, "", p.ps, p.nSize, g_sIniFile);
        value = p.ps;
        break;
    case OptionType::ScoreTables: return;
    }
    // Held only when stored as the game writes it; anything else, a key not
    // stored at all too, is written out once. The fallback differs from the
    // value, so a missing key never counts as stored.
    char szStored[256];
    GetPrivateProfileString(s.pSection, s.pKey, value.empty() ? "-" : "", szStored,
                            sizeof(szStored), g_sIniFile);
    if (value == szStored)
        s_held[KeyName(s.pSection, s.pKey)] = value;
}

// The output side of one SaveOptions call. The optional callback m_fn is told of values passed on
// to the ini file or the registry, not of keys skipped as unchanged.
class Writer
{
public:
    explicit Writer(OptionsWriteFn fn) : m_fn(fn) {}
    void Int(const char* pSection, const char* pKey, int nValue)
    {
        Text(pSection, pKey, IntText(nValue).c_str());
    }
    void Text(const char* pSection, const char* pKey, const char* pValue)
    {
        const std::string name = KeyName(pSection, pKey);
        auto held = s_held.find(name);
        if (held != s_held.end() && held->second == pValue)
            return;
        // Held only after a successful write, so a failed key is tried again at the next save.
        if (WritePrivateProfileString(pSection, pKey, pValue, g_sIniFile))
            s_held[name] = pValue;
        if (m_fn)
            m_fn(pSection, pKey, pValue);
    }
    // Registry values have no entry in s_held, so they are written on every save.
    void Reg(const char* pKey, const char* pValue)
    {
        Utils_SetRegString(pKey, g_sRegistryFolder, pValue);
        if (m_fn)
            m_fn(g_sRegistryFolder, pKey, pValue);
    }
    void Setting(const OptionSetting& s, GameOptions_struct& o, const OptionsEngineState& engine,
                 bool bEndScoreTables)
    {
        if (s.type == OptionType::ScoreTables)
        {
            Utils_SaveLocalScoreTables(bEndScoreTables);
            return;
        }
        // The engine's present value is saved, not the place the row was read into: EffectsVolume
        // is loaded into nTempEffectsVol but written from nMasterVolume.
        if (s.home == OptionHome::Engine)
        {
            Int(s.pSection, s.pKey, s.pfnEngine(engine));
            return;
        }
        const OptionPlace p = s.pfnPlace(o);
        if (p.pb)
            Int(s.pSection, s.pKey, *p.pb ? 1 : 0);
        else if (p.pn)
            Int(s.pSection, s.pKey, *p.pn);
        else
            Text(s.pSection, s.pKey, p.ps ? p.ps : p.pFixed);
    }

private:
    OptionsWriteFn m_fn;
};

} // namespace

const OptionSetting* GameOptions_Settings(int* pCount)
{
    *pCount = (int)(sizeof(kSettings) / sizeof(kSettings[0]));
    return kSettings;
}

// Matches section and key exactly, case included, and gives null when no row fits. The Scores row
// has a null key, which strcmp must not be given.
const OptionSetting* GameOptions_Find(const char* pSection, const char* pKey)
{
    for (const OptionSetting& s : kSettings)
        if (s.pKey && std::strcmp(s.pSection, pSection) == 0 && std::strcmp(s.pKey, pKey) == 0)
            return &s;
    return nullptr;
}

namespace
{

// Where a flag or number of g_Options lives; empty for any other row.
OptionPlace OptionsPlace(const OptionSetting& s)
{
    if (s.home != OptionHome::Options || !s.pfnPlace ||
        (s.type != OptionType::Flag && s.type != OptionType::Int))
        return OptionPlace();
    // Only fills the parameter: the place functions of Options rows ignore it and point into
    // g_Options, so the result outlives this local. An Options row that pointed into its argument
    // would break that.
    GameOptions_struct unused;
    return s.pfnPlace(unused);
}

} // namespace

// False leaves *pValue untouched and means the row isn't a flag or number of g_Options.
// MusicVolume is answered; EffectsVolume, whose home is the engine, isn't.
bool GameOptions_Get(const OptionSetting& s, int* pValue)
{
    const OptionPlace p = OptionsPlace(s);
    if (p.pb)
        *pValue = *p.pb ? 1 : 0;
    else if (p.pn)
        *pValue = *p.pn;
    return p.pb || p.pn;
}

// Changes memory only; the file follows at the next SaveOptions. Numbers are brought into the
// row's range, so 9 for MusicTrack, which runs from 1 to 5, becomes 5.
bool GameOptions_Set(const OptionSetting& s, int nValue)
{
    const OptionPlace p = OptionsPlace(s);
    if (p.pb)
        *p.pb = nValue != 0;
    else if (p.pn)
        *p.pn = s.Clamp(nValue);
    return p.pb || p.pn;
}

void GameOptions_Reset()
{
    // Replaces the whole struct first, for the fields that have no row, such as
    // bConvertSoundsTo8Bit; the loop then sets the rest from the table.
    g_Options = Options_struct();
    // The counters' rows set this one, which is dropped.
    GameOptions_struct counters;
    for (const OptionSetting& s : kSettings)
    {
        if (!s.pfnPlace || s.home == OptionHome::Fixed)
            continue;
        const OptionPlace p = s.pfnPlace(counters);
        if (p.pb)
            *p.pb = s.nDefault != 0;
        else if (p.pn)
            *p.pn = s.nDefault;
        else if (p.ps)
            p.ps[0] = 0;
    }
}

// Reads a flag from the file without storing it, which also serves rows that have no place, such
// as EnableLogging. For a missing key, OPTION_KEEP rows get bBefore and others bDefault.
bool GameOptions_ReadFlag(const OptionSetting& s, bool bBefore, bool bDefault)
{
    const bool bNoKey = (s.nUse & OPTION_KEEP) ? bBefore : bDefault;
    return ReadInt(s.pSection, s.pKey, bNoKey ? 1 : 0) != 0;
}

// Fills the settings from the ini file and then derives what depends on them. The steps after the
// loop need the rows read first, because they override or react to stored values.
void LoadOptions(GameOptions_struct& o)
{
    // Entries from an earlier load could make a save skip a key whose stored text has changed
    // since.
    s_held.clear();
    for (const OptionSetting& s : kSettings)
        if (Used(s, OPTION_READ, false))
            Read(s, o);
    if (g_Options.bForceAudioDS)
        g_Options.bConvertSoundsTo8Bit = true;
    Utils_LogTrace("g_bConvertSounds44to22 = %s\n", TrueFalse(g_Options.bConvertSounds44to22));
    Utils_LogTrace("g_bConvertSoundsTo8Bit = %s\n", TrueFalse(g_Options.bConvertSoundsTo8Bit));
    Utils_LogTrace("g_bDisableFreqControl = %s\n", TrueFalse(g_Options.bDisableFreqControl));
    Sounds_SetRandomMusicTrack();
    if (g_Options.bDisableOptmizedBlits)
    {
        Utils_LogTrace("Disabling optimized blits\n");
        CDirectSurf::SetLowFuncs(0);
    }
    // Counts in memory; the new number reaches the file at the next save. Read as 4, it becomes 5,
    // which differs from the held 4 and so is written.
    ++o.m_nNumRuns;
    Utils_LoadLocalScoreTables();
    if (g_Config.bForceDisableInternetHighScores)
        g_Options.bDisableRecordsServerCommunications = true;
    // If no id can be made the text stays empty, and the next load tries again.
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
    // Done before the loop so that the VersionSuffix row stores this run's suffix. The last run's,
    // as LoadOptions read it, is gone from here on.
    Vek_StrCopy(g_Options.sLastVersionSuffix, sizeof(g_Options.sLastVersionSuffix),
                g_Config.sVersionSuffix);
    for (const OptionSetting& s : kSettings)
        if (Used(s, OPTION_WRITE, engine.bValid))
            w.Setting(s, o, engine, bEndScoreTables);
}

// Limits both volumes to their rows' ranges, so 130 becomes 100. The effects volume goes only to
// the hook, the music volume only to g_Options.
void UpdateAudioVolumes(int nEffects, int nMusic)
{
    // Relies on these two rows keeping their section and key names, as GameOptions_Find returns
    // null for an unknown one.
    nEffects = GameOptions_Find("Audio", "EffectsVolume")->Clamp(nEffects);
    nMusic = GameOptions_Find("Audio", "MusicVolume")->Clamp(nMusic);
    if (g_pfnSetEffectsVolume)
        g_pfnSetEffectsVolume(nEffects);
    g_Options.nMusicVolume = nMusic;
}
