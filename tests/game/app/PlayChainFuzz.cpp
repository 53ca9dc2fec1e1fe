// A saved game's record chain is untrusted: any bytes go through the play
// state's reader on the engine without fault, never read past their end,
// and a chain it takes writes back to a chain it takes again. Linked with the
// app, so the play screen's neighbours are the game's own and every record
// after the player is read as in the game.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/bar/Bar.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/talk/Person.h"
#include "game/play/PlayState.h"
#include "game/town/FrameGlobals.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownFrame.h"
#include "kel32/Kel.h"
#include "platform/PlatBytes.h"
#include "platform/window/PlatInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_bStarted = false;
    if (!s_bStarted)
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
        s_bStarted = true;
    }
    // The container's track and mode as the level record says, so the
    // seeds get past it.
    g_nTrack = size >= 20 ? (int)plat::GetLe32(data + 16) : 2;
    g_nPlayMode = size >= 16 ? (int)plat::GetLe32(data + 12) : 0;
    std::vector<unsigned char> in(data, data + size);
    CPlayState play;
    const unsigned char* pEnd = play.Load(in.data(), in.data() + in.size());
    if (!pEnd)
        return 0;
    if (pEnd < in.data() || pEnd > in.data() + in.size())
        __builtin_trap();
    std::vector<unsigned char> out(SAVEDATA_SIZE);
    unsigned char* p = play.Save(out.data(), out.data() + out.size());
    if (!p || !play.Load(out.data(), p))
        __builtin_trap();
    return 0;
}
