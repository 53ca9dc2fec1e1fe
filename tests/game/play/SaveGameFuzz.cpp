// A saved game's file end to end: the first byte is the file's play-mode
// byte, the second its version byte, the rest the file from its start (the
// scrambled letters); zeros fill it to its size. The file's bytes are decoded
// as the game decodes the file it reads, its snapshot goes into the game's
// snapshot buffer and through the play state's reader, and a snapshot it
// takes writes back to one it takes again. The buffers are kept between
// inputs: new ones are pages the system must hand out again each time.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

namespace
{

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
    static std::vector<unsigned char> s_image(SAVEFILE_SIZE);
    const size_t nCopied = std::min(size - 2, (size_t)SAVEFILE_VERSION_AT);
    std::memcpy(s_image.data(), data + 2, nCopied);
    std::memset(s_image.data() + nCopied, 0, s_image.size() - nCopied);
    s_image[SAVEFILE_MODE_AT] = data[0];
    s_image[SAVEFILE_VERSION_AT] = data[1];

    std::vector<unsigned char> snap;
    SaveFileInfo info;
    const SaveFileResult r = SaveFile_Decode(s_image.data(), s_image.size(), &snap, &info);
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
    static std::vector<unsigned char> s_out(SAVEDATA_SIZE);
    unsigned char* p = play.Save(s_out.data(), s_out.data() + s_out.size());
    if (!p || !play.Load(s_out.data(), p))
        __builtin_trap();
    return 0;
}
