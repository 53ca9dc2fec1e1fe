// A saved game's record chain is untrusted: any bytes go through the play
// state's reader on the engine without fault, never read past their end,
// and a chain it takes writes back to a chain it takes again. Linked with the
// app, so the play screen's neighbours are the game's own and every record
// after the player is read as in the game.
#include "tests/game/app/PlayChainFuzzRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PlayChainFuzzResult r = PlayChainFuzzRun(data, size);
    if (r.overrun || (r.taken && !r.roundTrip))
        __builtin_trap();
    return 0;
}
