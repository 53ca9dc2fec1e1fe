/*
 * Reads the game's options from the settings and either prints them or writes them back. Both
 * commands enter one routine and differ only by a flag. Loaded values end up in two places, a
 * local structure and the global g_Options, and the printout draws on both. The settings file has
 * to be chosen before the load, and a save reaches the disk only through the sync that follows it.
 */
#include <cstdio>

#include "tools/tvtool/TvArgs.h"
#include "game/core/GameOptions.h"
#include "platform/PlatPrefs.h"

namespace
{

// Handed to SaveOptions, which calls it with each key it writes; this is how save gets its output.
void PrintWrite(const char* pSection, const char* pKey, const char* pValue)
{
    std::printf("[%s] %s = %s\n", pSection, pKey, pValue);
}

} // namespace

// options load|save [--prefs FILE]: reads the options from the settings (as
// the start-up does) and prints them; save then writes them back as the
// shut-down does, printing each key as it is written.
static int RunOptions(tvtool::Args& a, bool bSave)
{
    const char* pPrefs = nullptr;
    a.Text("--prefs", &pPrefs);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // Must precede the load, which otherwise reads the default settings file.
    if (pPrefs)
        plat::PrefsSetFilePath(pPrefs);
    // Has to come before the load, whose values it would otherwise wipe out. It also keeps an
    // earlier run in the same process from showing through.
    GameOptions_Reset();
    GameOptions_struct o;
    LoadOptions(o);
    if (!bSave)
    {
        // The pairs hold one number for each of the two modes, index 0 first. Levels, counters and
        // the full-screen start come from the local structure, the remaining values from
        // g_Options.
        std::printf("LastLevel = %i %i\nMaxLevel = %i %i\n", o.m_nLastLevel[0], o.m_nLastLevel[1],
                    o.m_nMaxLevel[0], o.m_nMaxLevel[1]);
        std::printf("MusicVolume = %i\nEffectsVolume = %i\n", g_Options.nMusicVolume,
                    g_Options.nTempEffectsVol);
        std::printf("DisableAllAudio = %i\nForceAudioDS = %i\nConvertSoundsTo8Bit = %i\n",
                    g_Options.bDisableAllAudio, g_Options.bForceAudioDS,
                    g_Options.bConvertSoundsTo8Bit);
        std::printf("StartFullScreen = %i\nFullScreen32Bit = %i\nDisableQuickSwitch = %i\n",
                    o.m_bStartFullScreen, g_Options.bFullScreen32Bit,
                    g_Options.bDisableQuickSwitch);
        std::printf("DisableOptiBlits = %i\nAlwaysConnected = %i\n",
                    g_Options.bDisableOptmizedBlits, g_Options.bAlwaysNetConnected);
        std::printf("NumRuns = %i\nNumModeRuns = %i %i\nNumScoreSubmits = %i\n", o.m_nNumRuns,
                    o.m_nNumModePlays[0], o.m_nNumModePlays[1], o.m_nNumScoreSubmits);
        std::printf("AppGuid = %s\nLastVersionSuffix = %s\n", g_Options.sAppGuid,
                    g_Options.sLastVersionSuffix);
        return tvtool::kExitOk;
    }
    // Takes the options just loaded together with the engine state. Its writes go to the settings
    // in memory, so the sync below decides whether the command succeeded.
    SaveOptions(o, OptionsEngineState(), PrintWrite);
    return plat::PrefsSync()
               ? tvtool::kExitOk
               : a.Fail("cannot store the settings: %s", plat::PrefsWriteError().c_str());
}

static int RunLoad(tvtool::Args& a)
{
    return RunOptions(a, false);
}

static int RunSave(tvtool::Args& a)
{
    return RunOptions(a, true);
}

TV_COMMAND("options load", "[--prefs FILE]",
           "read the game's options from the settings as the start-up does and print them\n"
           "--prefs: the settings file to use.",
           RunLoad);
TV_COMMAND("options save", "[--prefs FILE]",
           "read the options and write them back as the shut-down does, printing each key",
           RunSave);
