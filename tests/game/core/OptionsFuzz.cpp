// Settings bytes as the options' store: the options are loaded from them as
// at start-up. Volumes stay percents, levels level numbers and counters
// within their range, the texts within their buffers; a second load of the
// options saved from them gives the same values.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "MacUtils/Win32/Win32.h"
#include "game/core/GameOptions.h"
#include "game/levels/LevelMgr.h"
#include "platform/PlatPrefs.h"
#include "tests/fuzz/FuzzTempFolder.h"

namespace
{

// A settings file of its own, in memory where the system has a folder for it.
const std::string& OptionsPath()
{
    static std::string path;
    if (path.empty())
    {
        path = tvfuzz::MakeTempFolder("options") + "/prefs";
        std::atexit(
            []
            {
                std::error_code e;
                std::filesystem::remove_all(std::filesystem::path(path).parent_path(), e);
            });
    }
    return path;
}

void CheckRange(int n, int nMin, int nMax)
{
    if (n < nMin || n > nMax)
        __builtin_trap();
}

void Check(const GameOptions_struct& o)
{
    CheckRange(g_Options.nMusicVolume, 0, 100);
    CheckRange(g_Options.nTempEffectsVol, 0, 100);
    for (int i = 0; i < 2; ++i)
    {
        CheckRange(o.m_nLastLevel[i], 0, LEVEL_MAX);
        CheckRange(o.m_nMaxLevel[i], 0, LEVEL_MAX);
        CheckRange(o.m_nNumModePlays[i], 0, 1000000000);
    }
    CheckRange(o.m_nNumRuns, 1, 1000000001);
    CheckRange(o.m_nNumScoreSubmits, 0, 1000000000);
    if (strnlen(g_Options.sAppGuid, sizeof(g_Options.sAppGuid)) == sizeof(g_Options.sAppGuid) ||
        strnlen(g_Options.sLastVersionSuffix, sizeof(g_Options.sLastVersionSuffix)) ==
            sizeof(g_Options.sLastVersionSuffix))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = OptionsPath();
    // The input alone: no kept copy of an earlier input stands in for it.
    std::remove((path + PLAT_PREFS_COPY_SUFFIX).c_str());
    std::remove((path + PLAT_PREFS_LAST_SUFFIX).c_str());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool bWritten = !size || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !bWritten)
        return 0;
    plat::PrefsSetFilePath(path.c_str());

    GameOptions_Reset();
    GameOptions_struct o;
    LoadOptions(o);
    Check(o);
    // What a stored value became is what reads back.
    const int nMusic = g_Options.nMusicVolume;
    GameOptions_struct again = o;
    --again.m_nNumRuns;
    // One write of the store for the whole save, not one a key.
    SetProfileSavesDeferred(TRUE);
    SaveOptions(again, OptionsEngineState());
    SetProfileSavesDeferred(FALSE);
    WritePrivateProfileString(nullptr, nullptr, nullptr, nullptr);
    plat::PrefsReload();
    GameOptions_Reset();
    GameOptions_struct reread;
    LoadOptions(reread);
    Check(reread);
    if (g_Options.nMusicVolume != nMusic || reread.m_nNumRuns != o.m_nNumRuns ||
        std::memcmp(reread.m_nLastLevel, o.m_nLastLevel, sizeof(o.m_nLastLevel)) != 0 ||
        std::memcmp(reread.m_nMaxLevel, o.m_nMaxLevel, sizeof(o.m_nMaxLevel)) != 0 ||
        std::memcmp(reread.m_nNumModePlays, o.m_nNumModePlays, sizeof(o.m_nNumModePlays)) != 0 ||
        reread.m_nNumScoreSubmits != o.m_nNumScoreSubmits)
        __builtin_trap();
    plat::PrefsSetFilePath(nullptr);
    GameOptions_Reset();
    return 0;
}
