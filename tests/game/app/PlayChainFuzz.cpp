// A saved game's record chain is untrusted: any bytes go through the play
// state's reader on the engine without fault, never read past their end,
// and a chain it takes writes back to a chain it takes again. Linked with the
// app, so the play screen's neighbours are the game's own and every record
// after the player is read as in the game.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "platform/PlatBytes.h"
#include "tests/game/play/PlayStateFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_bStarted = PlayFuzz_StartEngine();
    (void)s_bStarted;
    // The container's track and mode as the level record says, so the
    // seeds get past it.
    g_nTrack = size >= 20 ? (int)plat::GetLe32(data + 16) : 2;
    g_nPlayMode = size >= 16 ? (int)plat::GetLe32(data + 12) : 0;
    std::vector<unsigned char> in(data, data + size);
    PlayFuzz_RoundTrip(in.data(), in.data() + in.size());
    return 0;
}
