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
#include <cstring>
#include <vector>

#include "game/core/GameMgr.h"
#include "game/core/SaveFile.h"
#include "game/levels/LevelMgr.h"
#include "platform/PlatBytes.h"
#include "tests/game/play/PlayStateFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_bStarted = PlayFuzz_StartEngine();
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
    if (snap.empty() || snap.size() > SAVEFILE_MAX_SNAPSHOT || snap.size() > SAVEFILE_SIZE)
        __builtin_trap();
    // As the game resumes: the snapshot in its buffer, the mode from the file,
    // the track from the level record.
    std::memcpy(g_SaveData, snap.data(), snap.size());
    g_dwSaveDataSize = (DWORD)snap.size();
    g_Level.Chosen.nMode = info.nMode;
    g_Level.Chosen.nTrack = snap.size() >= 20 ? (int)plat::GetLe32(snap.data() + 16) : 2;
    PlayFuzz_RoundTrip(g_SaveData, g_SaveData + g_dwSaveDataSize);
    return 0;
}
