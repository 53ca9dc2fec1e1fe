// One refresh of the saved game's snapshot over the busiest town of the
// town frame's benchmark (24 plots, every one busy) with a full mail deck of
// long cards, the advisors in place, on the memory device without a sound
// device: the whole record chain written into scratch and copied into the
// snapshot. A refresh must stay below 1 ms in Release.
#include <benchmark/benchmark.h>

#include <string>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "bench/game/town/BusyTown.h"
#include "game/core/GameMgr.h"
#include "game/presentation/Logics.h"
#include "game/play/MailMgr.h"
#include "game/talk/Person.h"
#include "game/play/PlayState.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/PlotLogics.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "platform/window/PlatInput.h"

namespace
{

void FillMailDeck()
{
    g_MailMgr.Clear();
    const std::string text(MAIL_TEXT_SIZE - 2, 'm');
    for (int i = 0; i < MAILMGR_MAX_ITEMS; i++)
        g_MailMgr.AddItem(text.c_str(), 100 * i, 1, 99, 0, i % 2 == 0);
}

void BM_PlayRefresh(benchmark::State& state)
{
    DDraw_SetMemoryScreenSize(1024, 768);
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    if (!g_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                    KELFLAG_WINDOWED | KELFLAG_NOSOUND))
    {
        state.SkipWithError("no engine");
        return;
    }
    AddLogics(&g_Kel);
    Town_SetEngine(&g_Kel);
    BusyTown_SetUp();
    FillMailDeck();
    g_Person.Init(1, false);
    g_Worker.Init(PERSON_ID_WORKER, false);
    {
        CPlayState play;
        g_pPlayState = &play;
        play.SetSubState(PLAYSUB_PLAY);
        for (auto _ : state)
        {
            if (!play.UpdateSaveGameDataSpecial())
            {
                state.SkipWithError("the chain does not fit");
                break;
            }
        }
        state.counters["bytes"] = (double)g_dwSaveDataSize;
        g_pPlayState = nullptr;
    }
    g_Person.Term();
    g_Worker.Term();
    g_MailMgr.Term();
    g_EventMgr.Term();
    g_MapMgr.Term();
    Town_SetEngine(nullptr);
    g_Kel.Term();
    DDraw_SetBackend(nullptr);
}
BENCHMARK(BM_PlayRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
