// The reference scene: the engine started as the game does on the memory
// device at 1024x768, 1,000 listed sprites of which 600 are drawn, 1% of
// them changing z each pass; one frame is the update pass, the fixed and
// dynamic draws and the swap. Mix of the 600 drawn: 300 keyed pictures
// (magenta holes), 200 with an alpha mask, 100 drawn at alpha 128; square
// sides of 32, 64, 96 and 128 pixels, a quarter each. The other 400 are
// hidden. Reports the mean and the 99th percentile of a frame.
#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "platform/window/PlatInput.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

namespace
{

DWORD s_now = 0;

DWORD BenchClock()
{
    return s_now;
}

// Drifts its sprite a pixel a pass within a band.
int DriftLogic(CDynamic* obj)
{
    CSprite* s = static_cast<CSprite*>(obj);
    s->SetX((s->GetX() + 1) % 1024);
    return 0;
}

// One sprite in a hundred moves between two depths every pass.
int HopLogic(CDynamic* obj)
{
    obj->SetZ(obj->GetZ() ^ 0x40);
    return DriftLogic(obj);
}

const int kSides[4] = {32, 64, 96, 128};

// kind 0 keyed, 1 alpha mask, 2 plain (drawn at alpha 128).
void Paint(CImage* image, int kind)
{
    CDirectSurf* s = image->GetSurface();
    int w = image->GetWidth(), h = image->GetHeight();
    unsigned char* p = s->LockBytes(nullptr);
    if (!p)
        return;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            unsigned char* q = p + (size_t)y * s->GetPitch() + (size_t)x * 4;
            bool hole = kind == 0 && (x + y) % 7 == 0;
            q[0] = hole ? 255 : (unsigned char)(x * 2);
            q[1] = hole ? 0 : (unsigned char)(y * 2);
            q[2] = hole ? 255 : 90;
            q[3] = hole ? 0 : 255; // as a loaded keyed picture: the key has alpha 0
        }
    s->Unlock();
    if (kind == 1)
    {
        unsigned char* mask = (unsigned char*)std::malloc((size_t)w * h); // the surface frees it
        for (int i = 0; i < w * h; ++i)
            mask[i] = (unsigned char)(i * 13);
        s->SetAlphaMask(mask);
    }
}

struct Scene
{
    Scene()
    {
        CKelObj::SetClock(&BenchClock);
        DDraw_SetMemoryScreenSize(1024, 768);
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                 KELFLAG_WINDOWED | KELFLAG_SYSMEMCOPY | KELFLAG_CAPTIMESTEP | KELFLAG_DSPRIORITY |
                     KELFLAG_NOSOUND);
        kel.GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
        kel.GetLogicMgr()->AddLogic(&DriftLogic, "DriftLogic", 0);
        kel.GetLogicMgr()->AddLogic(&HopLogic, "HopLogic", 0);
        const char* sets[3] = {"KEYED", "MASKED", "PLAIN"};
        for (int kind = 0; kind < 3; ++kind)
            for (int i = 0; i < 4; ++i)
                Paint(kel.GetImageMgr()->AddImage(kSides[i], kSides[i], sets[kind], i,
                                                  kind == 0 ? 1 : 0),
                      kind);
        CDynamicMgr* dm = kel.GetDynamicMgr();
        for (int i = 0; i < 1000; ++i)
        {
            bool hop = i % 100 == 0;
            CSprite* s = dm->AddSprite((DWORD)i, (i * 37) % 1024, (i * 53) % 768, i % 64,
                                       hop ? "HopLogic" : "DriftLogic", 0);
            // By i % 10: 0-2 keyed, 5-6 alpha mask, 7 alpha 128, the rest hidden.
            static const int s_kinds[10] = {0, 0, 0, -1, -1, 1, 1, 2, -1, -1};
            static const char* s_sets[3] = {"KEYED", "MASKED", "PLAIN"};
            int kind = s_kinds[i % 10];
            s->SetImage(s_sets[kind < 0 ? 0 : kind], (unsigned long)(i / 10 % 4));
            if (kind < 0)
                s->SetDrawFlags(DRAWFLAG_HIDDEN);
            else if (kind == 2)
            {
                s->SetDrawFlags(DRAWFLAG_ALPHA);
                s->SetAlphaValue(128);
            }
        }
    }
    ~Scene()
    {
        kel.Term();
        DDraw_SetBackend(nullptr);
        CKelObj::SetClock(nullptr);
    }
    void Frame()
    {
        s_now += 16;
        kel.UpdateObjects(1);
        kel.DrawFixedObjects();
        kel.DrawDynamicObjects();
        kel.FullSwap();
    }
    CKel kel;
};

void BM_ReferenceFrame(benchmark::State& state)
{
    Scene scene;
    int drawn = 0;
    for (CSprite* s = scene.kel.GetDynamicMgr()->GetFirstSprite(); s;
         s = scene.kel.GetDynamicMgr()->GetNextSprite())
        drawn += s->GetImage() && !s->IsDrawFlagSet(DRAWFLAG_HIDDEN) ? 1 : 0;
    std::vector<double> ms;
    for (auto _ : state)
    {
        auto start = std::chrono::steady_clock::now();
        scene.Frame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    state.counters["mean_ms"] = ms.empty() ? 0 : sum / (double)ms.size();
    state.counters["p99_ms"] = ms.empty() ? 0 : ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
    state.counters["drawn"] = drawn;
    state.counters["min_ms"] = ms.empty() ? 0 : ms[0];
    state.counters["p50_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
}
BENCHMARK(BM_ReferenceFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
