// The looping sprites' random start: 32,767 updates of 1000 ms each of a
// soundless looping program on a sprite over a set of eight images.
#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/Ani.h"
#include "kel32/AniMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "platform/PlatBytes.h"
#include "platform/window/PlatInput.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace
{

// Does nothing: it is there so that AddSprite has a logic name to be given, as the benchmark steps
// the sprite itself through UpdateAni.
int NoLogic(CDynamic*)
{
    return 0;
}

// Next image every 100 ms, an offset every other frame, a frame delay of one.
std::vector<unsigned char> LoopItem()
{
    // Builds the program as little-endian bytes: eight 32-bit header words, then ten 16-bit words
    // per command, so 32 + 3 * 20 = 92 bytes.
    std::vector<unsigned char> d;
    // The fourth word, 3, equals the number of rows in cmds; change both together.
    for (uint32_t w : {0u, 0u, 0u, 3u, 0u, 0u, 0u, 0u})
        plat::AppendLe32(d, w);
    const int cmds[3][10] = {{0, ANIACTION_NEXT, 0, ANICOORD_ADJUST, 0, 100, 1, 2, 1, 0},
                             {0, ANIACTION_NEXT, 0, 0, 0, 100, 2, 0, 0, 0},
                             {ANICMDFLAG_FRAMEDELAY, 0, ANISTATE_LOOP, 0, 0, 1, 3, 0, 0, 0}};
    for (const auto& c : cmds)
        for (int w : c)
            plat::AppendLe16(d, (uint16_t)w);
    return d;
}

void BM_LoopingStart(benchmark::State& state)
{
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    CKel kel;
    kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 640, 480, 32,
             KELFLAG_WINDOWED | KELFLAG_NOSOUND);
    kel.GetLogicMgr()->AddLogic(&NoLogic, "NoLogic", 0);
    for (int i = 0; i < 8; ++i)
        kel.GetImageMgr()->AddImage(4, 4, "LOOP", i, 0);
    std::vector<unsigned char> item = LoopItem();
    CAni* ani = new CAni;
    if (!ani->Init(kel.GetSoundMgr(), item.data(), (unsigned long)item.size(), 0))
    {
        // Not yet handed to the manager, so it must be freed here; after AddAni this function no
        // longer deletes it.
        delete ani;
        state.SkipWithError("the program does not load");
        return;
    }
    kel.GetAniMgr()->AddAni(ani, "GAME_LOOP");
    CSprite* sprite = kel.GetDynamicMgr()->AddSprite(1, 100, 100, 0, "NoLogic", 0);
    sprite->SetImage("LOOP", 0ul);
    for (auto _ : state)
    {
        // Set again in each iteration, so that every batch of updates includes a start of the
        // program.
        sprite->SetAni("GAME_LOOP", 0);
        int user = 0;
        // Each 1000 ms step is ten times a timed command's 100 ms.
        for (int i = 0; i < 32767; ++i)
            user += sprite->UpdateAni(1000);
        benchmark::DoNotOptimize(user);
    }
    // Counts single updates, so the reported rate is updates per second, not batches.
    state.SetItemsProcessed(state.iterations() * 32767);
}
BENCHMARK(BM_LoopingStart)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
