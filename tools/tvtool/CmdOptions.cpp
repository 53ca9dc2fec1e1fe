#include <cstdio>
#include <cstring>

#include "TvTool.h"
#include "game/GameOptions.h"
#include "platform/PlatPrefs.h"

namespace
{

void PrintWrite(const char* pSection, const char* pKey, const char* pValue)
{
    std::printf("[%s] %s = %s\n", pSection, pKey, pValue);
}

} // namespace

// options load|save [--prefs FILE]: reads the options from the settings (as
// the start-up does) and prints them; save then writes them back as the
// shut-down does, printing each key as it is written.
static int RunOptions(int argc, char** argv)
{
    if (argc < 2 || (std::strcmp(argv[1], "load") && std::strcmp(argv[1], "save")))
        return tvtool::Usage("options");
    for (int i = 2; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--prefs") && i + 1 < argc)
            plat::PrefsSetFilePath(argv[++i]);
        else
            return tvtool::Usage("options");
    }
    GameOptions_Reset();
    GameOptions_struct o;
    LoadOptions(o);
    if (!std::strcmp(argv[1], "load"))
    {
        std::printf("LastLevel = %i %i\nMaxLevel = %i %i\n", o.m_nLastLevel[0], o.m_nLastLevel[1],
                    o.m_nMaxLevel[0], o.m_nMaxLevel[1]);
        std::printf("MusicVolume = %i\nEffectsVolume = %i\n", g_nMusicVolume, g_nTempEffectsVol);
        std::printf("DisableAllAudio = %i\nForceAudioDS = %i\nConvertSoundsTo8Bit = %i\n",
                    g_bDisableAllAudio, g_bForceAudioDS, g_bConvertSoundsTo8Bit);
        std::printf("StartFullScreen = %i\nFullScreen32Bit = %i\nDisableQuickSwitch = %i\n",
                    o.m_bStartFullScreen, g_bFullScreen32Bit, g_bDisableQuickSwitch);
        std::printf("DisableOptiBlits = %i\nAlwaysConnected = %i\n", g_bDisableOptmizedBlits,
                    g_bAlwaysNetConnected);
        std::printf("NumRuns = %i\nNumModeRuns = %i %i\nNumScoreSubmits = %i\n", o.m_nNumRuns,
                    o.m_nNumModePlays[0], o.m_nNumModePlays[1], o.m_nNumScoreSubmits);
        std::printf("AppGuid = %s\nLastVersionSuffix = %s\n", g_sAppGuid, g_sLastVersionSuffix);
        return 0;
    }
    SaveOptions(o, OptionsEngineState(), PrintWrite);
    return plat::PrefsSync() ? 0 : 1;
}

TV_COMMAND(options, "options load|save [--prefs FILE]", RunOptions);
