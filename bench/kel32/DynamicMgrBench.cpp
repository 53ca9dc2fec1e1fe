// The update pass over many objects with trivial logics.
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "MacUtils/DDraw/DDrawBackend.h"
#include "platform/window/PlatInput.h"

#include <benchmark/benchmark.h>

namespace
{

// Advanced by hand before each update pass and never reset, so a later run carries on from the
// time the former one reached.
DWORD s_now = 0;

DWORD BenchClock()
{
    return s_now;
}

// Does next to nothing, so the time measured is mostly the pass itself. The one write leaves a
// visible effect in each object.
int CountLogic(CDynamic* obj)
{
    ++obj->GetLogic()->m_aData[0];
    return 0;
}

// Moves between two z values every call, so every pass re-sorts it.
int HopLogic(CDynamic* obj)
{
    obj->SetZ(obj->GetZ() ^ 1);
    return 0;
}

struct Engine
{
    // The clock and the memory backend are put in place before Init, so the engine starts on both.
    // An object picked to hop ignores the logic argument.
    explicit Engine(int objects, const char* logic, int resortEvery)
    {
        CKelObj::SetClock(&BenchClock);
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                 KELFLAG_WINDOWED | KELFLAG_NOSOUND | KELFLAG_CAPTIMESTEP);
        kel.GetLogicMgr()->AddLogic(&CountLogic, "CountLogic", 0);
        kel.GetLogicMgr()->AddLogic(&HopLogic, "HopLogic", 0);
        for (int i = 0; i < objects; ++i)
        {
            // Zero turns hopping off and must be tested first, or the modulo would divide by zero.
            // With 100, objects 0, 100 and 200 hop out of 250.
            bool hop = resortEvery > 0 && i % resortEvery == 0;
            kel.GetDynamicMgr()->AddSprite((DWORD)i, i, i, i * 2, hop ? "HopLogic" : logic, 0);
        }
    }
    // The body runs before kel is destroyed, so the engine is torn down with the bench clock
    // already removed.
    ~Engine() { CKelObj::SetClock(nullptr); }
    CKel kel;
};

void BM_UpdatePass(benchmark::State& state)
{
    const int n = (int)state.range(0);
    Engine engine(n, "CountLogic", 0);
    for (auto _ : state)
    {
        s_now += 16;
        engine.kel.UpdateObjects(1);
    }
    // The inverted rate gives time per object: a pass of 50 us over 1000 objects shows as 50 ns.
    state.counters["per_object"] = benchmark::Counter(
        (double)n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdatePass)->Arg(250)->Arg(1000)->Arg(4000);

// One object in a hundred changes z every pass.
void BM_UpdatePassWithReSorts(benchmark::State& state)
{
    const int n = (int)state.range(0);
    Engine engine(n, "CountLogic", 100);
    for (auto _ : state)
    {
        s_now += 16;
        engine.kel.UpdateObjects(1);
    }
    state.counters["per_object"] = benchmark::Counter(
        (double)n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdatePassWithReSorts)->Arg(250)->Arg(1000)->Arg(4000);

// Lookups by brand, as the game's plots make them every frame.
void BM_SpriteFromBrand(benchmark::State& state)
{
    const int n = (int)state.range(0);
    Engine engine(n, "CountLogic", 0);
    CDynamicMgr* mgr = engine.kel.GetDynamicMgr();
    DWORD first = mgr->GetFirstSprite()->GetBrand();
    DWORD i = 0;
    for (auto _ : state)
    {
        // Counts on brands following on from the first sprite's. With 250 objects, the lookup at i
        // = 250 starts again at the first brand.
        benchmark::DoNotOptimize(mgr->GetSpriteFromBrand(first + (i++ % (DWORD)n)));
    }
}
BENCHMARK(BM_SpriteFromBrand)->Arg(250)->Arg(1000)->Arg(4000);

} // namespace

BENCHMARK_MAIN();
