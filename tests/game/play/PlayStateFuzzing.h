// What the fuzz targets of the play state's reader share: the engine started
// once on the memory device with what the chain's records need, and the round
// trip every chain the reader takes must pass.
#pragma once

#include <cstdlib>
#include <vector>

#include "game/bar/Bar.h"
#include "game/core/SaveFile.h"
#include "game/play/PlayState.h"
#include "game/talk/Person.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownFrame.h"
#include "kel32/Kel.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

// Starts the engine; call it once, from a function-local static.
inline bool PlayFuzz_StartEngine()
{
    tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_CAPTIMESTEP | KELFLAG_NOSOUND);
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

// Reads a chain from p to pEnd: one the reader takes must end within it and
// write back to a chain it takes again; anything else traps. The output
// buffer is kept between inputs.
inline void PlayFuzz_RoundTrip(const unsigned char* p, const unsigned char* pEnd)
{
    CPlayState play;
    const unsigned char* pLoaded = play.Load(p, pEnd);
    if (!pLoaded)
        return;
    if (pLoaded < p || pLoaded > pEnd)
        __builtin_trap();
    static std::vector<unsigned char> s_out(SAVEFILE_SIZE);
    unsigned char* pSaved = play.Save(s_out.data(), s_out.data() + s_out.size());
    if (!pSaved || !play.Load(s_out.data(), pSaved))
        __builtin_trap();
}
