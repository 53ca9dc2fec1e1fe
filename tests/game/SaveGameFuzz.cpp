// A saved game's file end to end: the first byte is the file's play-mode
// byte, the second its version byte, the rest the file from its start (the
// scrambled letters); zeros fill it to its size. The file is read as the game
// reads it, its snapshot goes into the game's snapshot buffer and through the
// play state's reader, and a snapshot it takes writes back to one it takes
// again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/bar/Bar.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/talk/Person.h"
#include "game/play/PlayState.h"
#include "game/core/SaveFile.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownFrame.h"
#include "kel32/Kel.h"
#include "platform/PlatBytes.h"
#include "platform/window/PlatInput.h"
#include "tests/fuzz/FuzzTempFolder.h"

#include <stdlib.h>

namespace
{

// A file of its own, in memory where the system has a folder for it.
const std::string& SavePath()
{
    static std::string path;
    if (path.empty())
    {
        path = tvfuzz::MakeTempFolder("savegame") + "/Tovarra5_Track2_0.sav";
        std::atexit(
            []
            {
                std::error_code e;
                std::filesystem::remove_all(std::filesystem::path(path).parent_path(), e);
            });
    }
    return path;
}

bool StartEngine()
{
    g_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
               KELFLAG_WINDOWED | KELFLAG_CAPTIMESTEP | KELFLAG_NOSOUND);
    Town_RegisterPlotLogics(&g_Kel);
    Town_SetEngine(&g_Kel);
    g_HouseImageMgr.Init();
    // Before the engine's own statics go.
    std::atexit(
        []
        {
            g_Bar.Term();
            g_Person.Term();
            g_Worker.Term();
            g_Kel.Term();
        });
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_bStarted = StartEngine();
    (void)s_bStarted;
    if (size < 2)
        return 0;
    std::vector<unsigned char> image(SAVEFILE_SIZE, 0);
    std::memcpy(image.data(), data + 2, std::min(size - 2, (size_t)SAVEFILE_VERSION_AT));
    image[SAVEFILE_MODE_AT] = data[0];
    image[SAVEFILE_VERSION_AT] = data[1];
    const std::string& path = SavePath();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool bWritten = std::fwrite(image.data(), 1, image.size(), f) == image.size();
    if (std::fclose(f) != 0 || !bWritten)
        return 0;

    std::vector<unsigned char> snap;
    SaveFileInfo info;
    const SaveFileResult r = SaveFile_Read(path.c_str(), &snap, &info);
    if (r != SAVEFILE_OK)
    {
        char szLine[128];
        SaveFile_RefusalText(r, info, szLine, sizeof(szLine));
        if (std::strlen(szLine) >= sizeof(szLine))
            __builtin_trap();
        return 0;
    }
    if (snap.empty() || snap.size() > SAVEFILE_MAX_SNAPSHOT || snap.size() > SAVEDATA_SIZE)
        __builtin_trap();
    // As the game resumes: the snapshot in its buffer, the mode from the file,
    // the track from the level record.
    std::memcpy(g_SaveData, snap.data(), snap.size());
    g_dwSaveDataSize = (DWORD)snap.size();
    g_nPlayMode = info.nMode;
    g_nTrack = snap.size() >= 20 ? (int)plat::GetLe32(snap.data() + 16) : 2;
    CPlayState play;
    const unsigned char* pEnd = play.Load(g_SaveData, g_SaveData + g_dwSaveDataSize);
    if (!pEnd)
        return 0;
    if (pEnd < g_SaveData || pEnd > g_SaveData + g_dwSaveDataSize)
        __builtin_trap();
    std::vector<unsigned char> out(SAVEDATA_SIZE);
    unsigned char* p = play.Save(out.data(), out.data() + out.size());
    if (!p || !play.Load(out.data(), p))
        __builtin_trap();
    return 0;
}
