#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../cpp/CppTestUtil.h"
#include "MacUtils/Win32/Win32.h"
#include "game/core/GameOptions.h"

namespace
{

std::vector<std::string> s_writes;

void Record(const char* pSection, const char* pKey, const char* pValue)
{
    s_writes.push_back(std::string(pSection) + ":" + pKey + "=" + pValue);
}

int s_effects = -1;
void SetEffects(int n)
{
    s_effects = n;
}

} // namespace

TEST(GameOptions, AFreshStoreGivesTheDefaultsAndASaveWritesInOrder)
{
    tvtest::PrefsFile prefs;
    GameOptions_Reset();
    GameOptions_struct o;
    LoadOptions(o);
    EXPECT_TRUE(o.m_bStartFullScreen);
    EXPECT_TRUE(g_Options.bFullScreen32Bit);
    EXPECT_TRUE(g_Options.bDisableQuickSwitch);
    EXPECT_EQ(g_Options.nMusicVolume, 100);
    EXPECT_EQ(g_Options.nTempEffectsVol, 100);
    EXPECT_EQ(o.m_nNumRuns, 1);
    EXPECT_EQ(o.m_nLastLevel[1], 20);
    std::string guid = g_Options.sAppGuid;
    EXPECT_FALSE(guid.empty());
    EXPECT_EQ(guid.find('{'), std::string::npos);

    s_writes.clear();
    OptionsEngineState engine;
    engine.bValid = true;
    engine.nMasterVolume = 80;
    SaveOptions(o, engine, Record);
    std::vector<std::string> keys;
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
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(s_writes[13], "Audio:EffectsVolume=80");
    EXPECT_EQ(s_writes[23], "Misc:AppGuid=" + guid);

    // The next run reads what was written and counts one more run.
    GameOptions_Reset();
    GameOptions_struct again;
    LoadOptions(again);
    EXPECT_EQ(again.m_nNumRuns, 2);
    EXPECT_EQ(std::string(g_Options.sAppGuid), guid);
    EXPECT_FALSE(again.m_bStartFullScreen);
}

TEST(GameOptions, StoredValuesAndVolumes)
{
    tvtest::PrefsFile prefs;
    GameOptions_Reset();
    WritePrivateProfileString("Misc", "NumRuns", "4", nullptr);
    WritePrivateProfileString("Audio", "ForceAudioDS", "1", nullptr);
    WritePrivateProfileString("Display", "FullScreen", "0", nullptr);
    WritePrivateProfileString("Display", "DisableQuickSwitch", "0", nullptr);
    WritePrivateProfileString("Audio", "MusicTrack", "3", nullptr);
    GameOptions_struct o;
    LoadOptions(o);
    EXPECT_EQ(o.m_nNumRuns, 5);
    EXPECT_TRUE(g_Options.bForceAudioDS);
    EXPECT_TRUE(g_Options.bConvertSoundsTo8Bit);
    EXPECT_FALSE(o.m_bStartFullScreen);
    EXPECT_FALSE(g_Options.bDisableQuickSwitch);
    // The saved track is not read: a random one of 1..5.
    EXPECT_GE(g_Options.nMusicTrack, 1);
    EXPECT_LE(g_Options.nMusicTrack, 5);

    g_pfnSetEffectsVolume = SetEffects;
    UpdateAudioVolumes(150, -5);
    EXPECT_EQ(s_effects, 100);
    EXPECT_EQ(g_Options.nMusicVolume, 0);
    g_pfnSetEffectsVolume = nullptr;
    GameOptions_Reset();
}

TEST(GameOptions, StoredValuesOutOfRangeTakeTheNearestBound)
{
    // Volumes 0..100, levels 0..999, counters 0..a billion (the run counter
    // then counts this run).
    using Get = int (*)(const GameOptions_struct&);
    struct
    {
        const char* section;
        const char* key;
        const char* stored;
        Get get;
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
        {"Misc", "NumModeRuns1", "-2",
         [](const GameOptions_struct& o) { return o.m_nNumModePlays[1]; }, 0},
        {"Misc", "NumScoreSubmits", "2000000000",
         [](const GameOptions_struct& o) { return o.m_nNumScoreSubmits; }, 1000000000},
    };
    for (const auto& c : cases)
    {
        tvtest::PrefsFile prefs;
        GameOptions_Reset();
        WritePrivateProfileString(c.section, c.key, c.stored, nullptr);
        GameOptions_struct o;
        LoadOptions(o);
        EXPECT_EQ(c.get(o), c.expected) << c.key << "=" << c.stored;
    }
    GameOptions_Reset();
}
