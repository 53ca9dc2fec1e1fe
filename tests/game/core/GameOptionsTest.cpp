/*
 * Drives the game's options through load, save, reset and volume changes, and checks defaults,
 * ranges, the order of writes and the round trip through the store. Results land in two places:
 * run and level counters in the GameOptions_struct handed over, the other settings in globals such
 * as g_Options and g_EmailCapture. A value must therefore be read before the next load or reset
 * replaces it. Several tests walk the settings table itself, so a row added there is tested too or
 * reported as having no case.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../../cpp/CppTestUtil.h"
#include "MacUtils/Win32/Win32.h"
#include "game/core/Dialogs.h"
#include "game/core/GameConfig.h"
#include "game/core/GameOptions.h"

namespace
{

// Filled by Record; a test clears it before the save it wants to watch.
std::vector<std::string> s_writes;

// Handed to SaveOptions, which calls it for each value written, so the list keeps the order of the
// writes.
void Record(const char* pSection, const char* pKey, const char* pValue)
{
    s_writes.push_back(std::string(pSection) + ":" + pKey + "=" + pValue);
}

// Flags passed here turn into "0" or "1".
std::string Num(int n)
{
    return std::to_string(n);
}

// Starts outside 0..100, so a setter that was never called cannot look like a valid volume.
int s_effects = -1;
void SetEffects(int n)
{
    s_effects = n;
}

} // namespace

TEST(GameOptions, AFreshStoreGivesTheDefaultsAndASaveWritesInOrder)
{
    // Must come before the load, so that this test reads and writes a store of its own and starts
    // with nothing in it.
    tvtest::PrefsFile prefs;
    GameOptions_Reset();
    GameOptions_struct o;
    LoadOptions(o);
    EXPECT_TRUE(o.m_bStartFullScreen);
    EXPECT_TRUE(g_Options.bFullScreen32Bit);
    EXPECT_TRUE(g_Options.bDisableQuickSwitch);
    EXPECT_EQ(g_Options.nMusicVolume, 100);
    EXPECT_EQ(g_Options.nTempEffectsVol, 100);
    // The stored count starts at 0 and the load adds this run.
    EXPECT_EQ(o.m_nNumRuns, 1);
    EXPECT_EQ(o.m_nLastLevel[1], 20);
    std::string guid = g_Options.sAppGuid;
    EXPECT_FALSE(guid.empty());
    // The GUID is kept without its braces.
    EXPECT_EQ(guid.find('{'), std::string::npos);

    s_writes.clear();
    OptionsEngineState engine;
    // With a valid engine state the effects volume is taken from the engine: 80 is written below,
    // although 100 was loaded.
    engine.bValid = true;
    engine.nMasterVolume = 80;
    SaveOptions(o, engine, Record);
    std::vector<std::string> keys;
    // Only the part before the first '=' is compared here, since values such as the path and the
    // GUID differ from one machine or run to another.
    for (const std::string& w : s_writes)
        keys.push_back(w.substr(0, w.find('=')));
    const char* reg = "Software\\Quillfern\\Tovarra5:";
    std::vector<std::string> expected = {std::string(reg) + "Version",
                                         std::string(reg) + "VersionMajor",
                                         std::string(reg) + "VersionMinor",
                                         std::string(reg) + "ExePath",
                                         "Levels:LastLevel0",
                                         "Levels:MaxLevel0",
                                         "Levels:LastLevel1",
                                         "Levels:MaxLevel1",
                                         "Info:Game",
                                         "Info:Version",
                                         "Content:AlwaysDownload",
                                         "Content:NeverDownload",
                                         "Audio:MuteSound",
                                         "Audio:EffectsVolume",
                                         "Audio:MusicVolume",
                                         "Audio:MusicTrack",
                                         "Display:FullScreen",
                                         "Net:AlwaysConnected",
                                         "Misc:NumRuns",
                                         "Misc:NumModeRuns0",
                                         "Misc:NumModeRuns1",
                                         "Misc:NumScoreSubmits",
                                         "Misc:DisableWorldRecords",
                                         "Misc:AppGuid",
                                         "Misc:VersionSuffix"};
    // The whole list is compared, so a missing, added or moved write fails. The two positions
    // looked up next, 13 and 23, rest on this order.
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(s_writes[13], "Audio:EffectsVolume=80");
    EXPECT_EQ(s_writes[23], "Misc:AppGuid=" + guid);

    // The next run reads what was written and counts one more run.
    GameOptions_Reset();
    // A second struct, so that nothing from the first can pass for a value read from the store.
    GameOptions_struct again;
    LoadOptions(again);
    EXPECT_EQ(again.m_nNumRuns, 2);
    EXPECT_EQ(std::string(g_Options.sAppGuid), guid);
    // The first load gave true and the test did not touch the field, yet the save stored the mode
    // as off.
    EXPECT_FALSE(again.m_bStartFullScreen);
}

namespace
{

// One entry for the store, its value as text just as the store keeps it.
struct Stored
{
    const char* section;
    const char* key;
    const char* value;
};

// The options loaded from a store of their own holding only those keys.
GameOptions_struct LoadStore(std::initializer_list<Stored> keys)
{
    // The store lasts only until the function returns. What was loaded stays behind in the
    // returned struct and in the globals, where the tests look for it.
    tvtest::PrefsFile prefs;
    // Puts the globals back first, so a key absent from this store shows its default and not a
    // value from the load before.
    GameOptions_Reset();
    for (const Stored& k : keys)
        WritePrivateProfileString(k.section, k.key, k.value, nullptr);
    GameOptions_struct o;
    LoadOptions(o);
    return o;
}

} // namespace

TEST(GameOptions, StoredValuesLoadWithinTheirRanges)
{
    // Volumes 0..100, levels 0..999, counters 0..a billion (the run counter
    // then counts this run).
    using Get = int (*)(const GameOptions_struct&);
    // Each getter is a lambda without captures and so fits a plain function pointer. Those that
    // read g_Options ignore the struct and see whatever the latest load left there.
    struct
    {
        const char* section;
        const char* key;
        const char* stored;
        Get get;
        // The run counter is limited first and counted up afterwards: 2147483647 becomes
        // 1000000000 and then 1000000001, while -9 becomes 0 and then 1. The ForceAudioDS row
        // packs two flags into one number, 1 * 10 + 1 = 11.
        int expected;
    } cases[] = {
        {"Audio", "MusicVolume", "250",
         [](const GameOptions_struct&) { return g_Options.nMusicVolume; }, 100},
        {"Audio", "MusicVolume", "-7",
         [](const GameOptions_struct&) { return g_Options.nMusicVolume; }, 0},
        {"Audio", "MusicVolume", "60",
         [](const GameOptions_struct&) { return g_Options.nMusicVolume; }, 60},
        {"Audio", "EffectsVolume", "101",
         [](const GameOptions_struct&) { return g_Options.nTempEffectsVol; }, 100},
        {"Levels", "LastLevel0", "-3",
         [](const GameOptions_struct& o) { return o.m_nLastLevel[0]; }, 0},
        {"Levels", "MaxLevel1", "5000",
         [](const GameOptions_struct& o) { return o.m_nMaxLevel[1]; }, 999},
        {"Misc", "NumRuns", "2147483647", [](const GameOptions_struct& o) { return o.m_nNumRuns; },
         1000000001},
        {"Misc", "NumRuns", "-9", [](const GameOptions_struct& o) { return o.m_nNumRuns; }, 1},
        {"Misc", "NumRuns", "4", [](const GameOptions_struct& o) { return o.m_nNumRuns; }, 5},
        {"Misc", "NumModeRuns1", "-2",
         [](const GameOptions_struct& o) { return o.m_nNumModePlays[1]; }, 0},
        {"Misc", "NumScoreSubmits", "2000000000",
         [](const GameOptions_struct& o) { return o.m_nNumScoreSubmits; }, 1000000000},
        // Forcing the old audio also makes the sounds 8-bit.
        {"Audio", "ForceAudioDS", "1",
         [](const GameOptions_struct&)
         { return g_Options.bForceAudioDS * 10 + g_Options.bConvertSoundsTo8Bit; },
         11},
        {"Display", "FullScreen", "0",
         [](const GameOptions_struct& o) { return (int)o.m_bStartFullScreen; }, 0},
        {"Display", "DisableQuickSwitch", "0",
         [](const GameOptions_struct&) { return (int)g_Options.bDisableQuickSwitch; }, 0},
        // The saved track is not read: a random one of 1..5.
        {"Audio", "MusicTrack", "3",
         [](const GameOptions_struct&)
         { return (int)(g_Options.nMusicTrack >= 1 && g_Options.nMusicTrack <= 5); },
         1},
    };
    for (const auto& c : cases)
    {
        // Each case gets a store with its one key, so no other key can influence the result.
        const GameOptions_struct o = LoadStore({{c.section, c.key, c.stored}});
        EXPECT_EQ(c.get(o), c.expected) << c.key << "=" << c.stored;
    }
    // Several keys of one store are each read.
    const GameOptions_struct o = LoadStore({{"Misc", "NumRuns", "4"},
                                            {"Audio", "ForceAudioDS", "1"},
                                            {"Display", "FullScreen", "0"},
                                            {"Display", "DisableQuickSwitch", "0"},
                                            {"Audio", "MusicTrack", "3"}});
    EXPECT_EQ(o.m_nNumRuns, 5);
    EXPECT_TRUE(g_Options.bConvertSoundsTo8Bit);
    EXPECT_FALSE(o.m_bStartFullScreen);
    EXPECT_FALSE(g_Options.bDisableQuickSwitch);
    // Leaves the globals at their defaults for the next test.
    GameOptions_Reset();
}

TEST(GameOptions, VolumesSetAreClampedToTheirRange)
{
    GameOptions_Reset();
    // The effects volume goes out through this hook, so it has to be set before the first update;
    // the music volume is read from g_Options.
    g_pfnSetEffectsVolume = SetEffects;
    // 150 is cut to 100 and -5 raised to 0. The second call swaps the sides, so both limits are
    // tried on both volumes.
    UpdateAudioVolumes(150, -5);
    EXPECT_EQ(s_effects, 100);
    EXPECT_EQ(g_Options.nMusicVolume, 0);
    UpdateAudioVolumes(-1, 101);
    EXPECT_EQ(s_effects, 0);
    EXPECT_EQ(g_Options.nMusicVolume, 100);
    // The hook is taken away again, or later volume changes in other tests would still land in
    // s_effects.
    g_pfnSetEffectsVolume = nullptr;
    GameOptions_Reset();
}

TEST(GameOptions, ResetPutsEverySettingBackToItsDefault)
{
    // Every setting with a place is set apart from its default; a reset puts
    // the globals' back, and the counters of a new GameOptions_struct start
    // there. Fails when a row is missing from the reset or the reset's value
    // is not the row's.
    int nCount = 0;
    // The table belongs to the options code; the call also sets nCount to its length.
    const OptionSetting* pSettings = GameOptions_Settings(&nCount);
    // Two structs, because comparing the place a row gives for each of them shows whether the
    // value lives in the struct or in a global.
    GameOptions_struct dirty, other;
    for (int i = 0; i < nCount; ++i)
    {
        const OptionSetting& s = pSettings[i];
        // Rows without a place have nothing to set, and Fixed ones are left out of this check.
        if (!s.pfnPlace || s.home == OptionHome::Fixed)
            continue;
        // A place points to one of three things: a flag, a number, or a text buffer with its size.
        const OptionPlace p = s.pfnPlace(dirty);
        if (p.pb)
            *p.pb = s.nDefault == 0;
        else if (p.pn)
            *p.pn = s.nDefault == s.nMax ? s.nMin : s.nMax;
        else
            std::snprintf(p.ps, p.nSize, "set");
    }
    // These two are set and checked by name, apart from the walk over the rows.
    g_Options.bConvertSoundsTo8Bit = g_Options.bConvertSounds44to22 = true;

    GameOptions_Reset();
    // Made after the reset, so it shows what a new struct starts with.
    GameOptions_struct fresh;
    for (int i = 0; i < nCount; ++i)
    {
        const OptionSetting& s = pSettings[i];
        if (!s.pfnPlace || s.home == OptionHome::Fixed)
            continue;
        // A counter's place moves with the struct given.
        const bool bCounter = s.pfnPlace(dirty).pb != s.pfnPlace(other).pb ||
                              s.pfnPlace(dirty).pn != s.pfnPlace(other).pn;
        // The reset takes no struct and cannot reach dirty, so counters are read from the new one.
        // For a global either struct leads to the same address.
        const OptionPlace p = s.pfnPlace(bCounter ? fresh : dirty);
        const std::string got = p.pb ? Num(*p.pb) : p.pn ? Num(*p.pn) : std::string(p.ps);
        // Text settings go back to empty; the others have their default in the row.
        const std::string want = s.type == OptionType::Text ? "" : Num(s.nDefault);
        EXPECT_EQ(got, want) << s.pSection << ":" << s.pKey << (bCounter ? " (counter)" : "");
    }
    EXPECT_FALSE(g_Options.bConvertSoundsTo8Bit);
    EXPECT_FALSE(g_Options.bConvertSounds44to22);
}

namespace
{

using Get = std::string (*)(const GameOptions_struct&);

// Captures e-mail and lets the stored world-records switch count for the
// life of the object.
struct EveryKeyRead
{
    // The order matters: the configuration reset comes first because it would undo the two
    // switches set after it.
    EveryKeyRead()
    {
        GameConfig_Reset();
        g_Config.bDoEmailCapture = true;
        g_Config.bForceDisableInternetHighScores = false;
        GameOptions_Reset();
    }
    // Puts back the configuration and the options, then empties the e-mail record by itself, so
    // that no captured address reaches the next case.
    ~EveryKeyRead()
    {
        GameConfig_Reset();
        GameOptions_Reset();
        g_EmailCapture = {};
    }
};

} // namespace

TEST(GameOptions, AStoreOfEveryKeyLoadsToTheSameValues)
{
    // Each key a store may hold: its value when the store holds none, and
    // when it holds the one given (none of them the default).
    struct
    {
        const char* section;
        const char* key;
        // Given as store text. Some values are changed on the way in: 5 in the flag NeverDownload
        // loads as 1, and 4 runs load as 5 because this run is counted.
        const char* stored;
        Get get;
        // Null for the GUID alone, which is made anew when none is stored and so has no fixed
        // value to expect.
        const char* fresh;
        const char* loaded;
    } cases[] = {
        {"Levels", "LastLevel0", "7",
         [](const GameOptions_struct& o) { return Num(o.m_nLastLevel[0]); }, "20", "7"},
        {"Levels", "LastLevel1", "8",
         [](const GameOptions_struct& o) { return Num(o.m_nLastLevel[1]); }, "20", "8"},
        {"Levels", "MaxLevel0", "30",
         [](const GameOptions_struct& o) { return Num(o.m_nMaxLevel[0]); }, "20", "30"},
        {"Levels", "MaxLevel1", "31",
         [](const GameOptions_struct& o) { return Num(o.m_nMaxLevel[1]); }, "20", "31"},
        {"Content", "AlwaysDownload", "1",
         [](const GameOptions_struct&) { return Num(g_Options.bAlwaysDownload); }, "0", "1"},
        {"Content", "NeverDownload", "5",
         [](const GameOptions_struct&) { return Num(g_Options.bNeverDownload); }, "0", "1"},
        {"Audio", "MusicVolume", "40",
         [](const GameOptions_struct&) { return Num(g_Options.nMusicVolume); }, "100", "40"},
        {"Audio", "EffectsVolume", "60",
         [](const GameOptions_struct&) { return Num(g_Options.nTempEffectsVol); }, "100", "60"},
        {"Audio", "DisableAllAudio", "1",
         [](const GameOptions_struct&) { return Num(g_Options.bDisableAllAudio); }, "0", "1"},
        {"Audio", "DisableFreqControl", "1",
         [](const GameOptions_struct&) { return Num(g_Options.bDisableFreqControl); }, "0", "1"},
        {"Audio", "ForceAudioDS", "1",
         [](const GameOptions_struct&)
         { return Num(g_Options.bForceAudioDS) + Num(g_Options.bConvertSoundsTo8Bit); },
         "00", "11"},
        {"Display", "FullScreen", "0",
         [](const GameOptions_struct& o) { return Num(o.m_bStartFullScreen); }, "1", "0"},
        {"Display", "DisableSysMemToVid", "1",
         [](const GameOptions_struct&) { return Num(g_Options.bDisableSysMemToVid); }, "0", "1"},
        {"Display", "FullScreen32Bit", "0",
         [](const GameOptions_struct&) { return Num(g_Options.bFullScreen32Bit); }, "1", "0"},
        {"Display", "DisableOptiBlits", "1",
         [](const GameOptions_struct&) { return Num(g_Options.bDisableOptmizedBlits); }, "0", "1"},
        {"Display", "DisableQuickSwitch", "0",
         [](const GameOptions_struct&) { return Num(g_Options.bDisableQuickSwitch); }, "1", "0"},
        {"Internal", "PreLoadAllImages", "1",
         [](const GameOptions_struct&) { return Num(g_Options.bPreLoadAllImages); }, "0", "1"},
        {"Net", "AlwaysConnected", "1",
         [](const GameOptions_struct&) { return Num(g_Options.bAlwaysNetConnected); }, "0", "1"},
        {"Misc", "NumRuns", "4", [](const GameOptions_struct& o) { return Num(o.m_nNumRuns); }, "1",
         "5"},
        {"Misc", "NumModeRuns0", "3",
         [](const GameOptions_struct& o) { return Num(o.m_nNumModePlays[0]); }, "0", "3"},
        {"Misc", "NumModeRuns1", "9",
         [](const GameOptions_struct& o) { return Num(o.m_nNumModePlays[1]); }, "0", "9"},
        {"Misc", "NumScoreSubmits", "2",
         [](const GameOptions_struct& o) { return Num(o.m_nNumScoreSubmits); }, "0", "2"},
        {"Misc", "DisableWorldRecords", "1",
         [](const GameOptions_struct&)
         { return Num(g_Options.bDisableRecordsServerCommunications); },
         "0", "1"},
        {"Misc", "AppGuid", "1-2-3-4-5-6-7-8-9-A-B",
         [](const GameOptions_struct&) { return std::string(g_Options.sAppGuid); }, nullptr,
         "1-2-3-4-5-6-7-8-9-A-B"},
        {"Misc", "VersionSuffix", "old.mac",
         [](const GameOptions_struct&) { return std::string(g_Options.sLastVersionSuffix); }, "",
         "old.mac"},
        {"Misc", "EmailPosted", "1",
         [](const GameOptions_struct&) { return Num(g_EmailCapture.bPosted); }, "0", "1"},
        {"Misc", "DidEmailDlg", "1",
         [](const GameOptions_struct&) { return Num(g_EmailCapture.bDidDialog); }, "0", "1"},
        {"Misc", "Email", "a@b.example",
         [](const GameOptions_struct&) { return std::string(g_EmailCapture.sEmail); }, "",
         "a@b.example"},
    };
    for (const auto& c : cases)
    {
        // Made for each case, so a setting loaded by one case is gone before the next.
        EveryKeyRead reads;
        // The empty store is loaded and checked first. The second load overwrites the globals, so
        // the two checks cannot be gathered at the end.
        const GameOptions_struct fresh = LoadStore({});
        if (c.fresh) // else made anew (the GUID)
        {
            EXPECT_EQ(c.get(fresh), c.fresh) << c.key << " with nothing stored";
        }
        const GameOptions_struct o = LoadStore({{c.section, c.key, c.stored}});
        EXPECT_EQ(c.get(o), c.loaded) << c.key << "=" << c.stored;
    }
    // Every row a load reads has its case here.
    int nCount = 0;
    const OptionSetting* pSettings = GameOptions_Settings(&nCount);
    for (int i = 0; i < nCount; ++i)
    {
        const OptionSetting& s = pSettings[i];
        // A row without a key has nothing to look up in the store.
        if (!(s.nUse & OPTION_READ) || !s.pKey)
            continue;
        // Section and key must both match. A new readable row fails here, with its name in the
        // message, until it gets a case above.
        bool bCase = false;
        for (const auto& c : cases)
            bCase = bCase ||
                    (std::strcmp(c.section, s.pSection) == 0 && std::strcmp(c.key, s.pKey) == 0);
        EXPECT_TRUE(bCase) << s.pSection << ":" << s.pKey << " is read but has no case";
    }
}

// Read and written where it lives (not the engine's, nor the game's name).
bool Kept(const OptionSetting& s)
{
    // An exact comparison: a row that is only read, only written or carries a further use bit is
    // left out, as its value need not come back unchanged.
    return s.nUse == (OPTION_READ | OPTION_WRITE) &&
           (s.home == OptionHome::Options || s.home == OptionHome::GameMgr ||
            s.home == OptionHome::Email);
}

TEST(GameOptions, WhatASaveWritesTheNextLoadReads)
{
    // Every setting kept where it lives is set apart from its default, saved
    // and read back into values put back to the defaults.
    EveryKeyRead reads;
    // One store for the whole test, since the load further down has to find what the save wrote.
    tvtest::PrefsFile prefs;
    GameOptions_struct o;
    int nCount = 0;
    const OptionSetting* pSettings = GameOptions_Settings(&nCount);
    // The value depends on the row and its index alone, so the same call gives what to set now and
    // what to expect later. Numbers vary with the index: with a minimum of 0, row 4 gets 0 + 1 + 1
    // = 2 and row 5 gets 3, so neighbouring number rows that were mixed up would show.
    auto value = [](const OptionSetting& s, int i) -> std::string
    {
        return s.type == OptionType::Text
                   ? "t" + Num(i)
                   : Num(s.type == OptionType::Flag ? 1 : s.nMin + 1 + i % 3);
    };
    for (int i = 0; i < nCount; ++i)
    {
        const OptionSetting& s = pSettings[i];
        // Both loops must use the same filter, or rows that were never set would be compared.
        if (!Kept(s))
            continue;
        const OptionPlace p = s.pfnPlace(o);
        const std::string v = value(s, i);
        if (p.pb)
            *p.pb = true;
        else if (p.pn)
            *p.pn = std::stoi(v);
        else
            std::snprintf(p.ps, p.nSize, "%s", v.c_str());
    }
    // No callback this time: the check is made on what the store gives back.
    SaveOptions(o, OptionsEngineState(), nullptr, false);

    GameOptions_Reset();
    // Emptied by hand, as in the destructor above, so the e-mail values found after the load can
    // only come from the store.
    g_EmailCapture = {};
    GameOptions_struct again;
    LoadOptions(again);
    for (int i = 0; i < nCount; ++i)
    {
        const OptionSetting& s = pSettings[i];
        if (!Kept(s))
            continue;
        const OptionPlace p = s.pfnPlace(again);
        std::string want = value(s, i);
        // The load counts the new run on top of the number saved.
        if (std::string(s.pKey) == "NumRuns")
            want = Num(std::stoi(want) + 1);
        // The save writes the suffix of the running version and not the last one loaded, so the
        // text set above does not come back.
        if (std::string(s.pKey) == "VersionSuffix")
            want = g_Config.sVersionSuffix; // this run's
        // The same choice of flag, number or text as when setting, turned into text so that one
        // comparison serves all three.
        EXPECT_EQ(p.pb   ? Num(*p.pb)
                  : p.pn ? Num(*p.pn)
                         : std::string(p.ps),
                  want)
            << s.pSection << ":" << s.pKey;
    }
}
