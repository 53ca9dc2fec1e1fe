// Blending blits against pixman on the same buffers: megapixels per second of
// keyed copy, BltAlpha at level 128, BltAlphaMask and BltAdd on a 1024x768
// page and on 128x128 sprites, then our throughput divided by pixman's.
// Run: tools/bench.sh ddrawmgr_bench
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"

namespace
{

// The buffers for one size, used by both contenders. The pixman images wrap the memory of the
// surfaces instead of copying it, so both sides read the same source pixels and write the same
// destination.
struct Scene
{
    CDirectDrawMgr mgr;
    COffscreenSurf* src =
        nullptr; // opaque colours, every 7th pixel magenta (the key): a keyed sprite
    COffscreenSurf* mixed = nullptr;  // the same with random alpha
    COffscreenSurf* masked = nullptr; // same colours with a separate byte mask
    COffscreenSurf* dst = nullptr;
    pixman_image_t* pSrc = nullptr;
    pixman_image_t* pDst = nullptr;
    pixman_image_t* pMask = nullptr;
    pixman_image_t* pSolid = nullptr;
    int w = 0, h = 0;

    // Stops at the first failure and returns false, leaving the pointers not yet reached null. The
    // backend has to be chosen before the manager is started on it.
    bool Init(int width, int height)
    {
        w = width;
        h = height;
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        if (!mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL))
            return false;
        src = mgr.AddOffscreenSurface(w, h, 0, 0, 0xFF00FF00);
        mixed = mgr.AddOffscreenSurface(w, h, 0, 0, 0xFF00FF00);
        masked = mgr.AddOffscreenSurface(w, h, 0, 0, DIRECTSURF_NOCOLORKEY);
        dst = mgr.AddOffscreenSurface(w, h, 0, 0, DIRECTSURF_NOCOLORKEY);
        if (!src || !mixed || !masked || !dst)
            return false;
        // A fixed seed gives the same pixels on every run, so results can be compared between
        // runs.
        std::mt19937 rng(7);
        unsigned char* s = src->LockBytes(nullptr);
        unsigned char* m = masked->LockBytes(nullptr);
        unsigned char* x = mixed->LockBytes(nullptr);
        // Writes the pixels as one unbroken run without looking at the pitch, so it relies on rows
        // of exactly w * 4 bytes.
        for (int i = 0; i < w * h; ++i)
        {
            uint32_t v = rng();
            if (i % 7 == 0)
                v = 0xFFFF00FF; // magenta, opaque
            std::memcpy(x + i * 4, &v, 4);
            std::memcpy(m + i * 4, &v, 4);
            // Alpha is forced to 255 only after the other two copies are written: 0x12345678 stays
            // so in mixed and masked but becomes 0xFF345678 in src.
            v |= 0xFF000000u;
            std::memcpy(s + i * 4, &v, 4);
        }
        src->Unlock();
        masked->Unlock();
        mixed->Unlock();
        // Allocated with malloc because the surface takes the buffer over and frees it. pMask
        // wraps these same bytes, so it depends on the surface keeping this mask.
        unsigned char* mask = (unsigned char*)std::malloc((size_t)w * h);
        // A third of the pixels are clear, a third solid and a third random, so a blender meets
        // pixels it can skip, pixels it can copy and pixels it must mix.
        for (int i = 0; i < w * h; ++i)
            mask[i] = (unsigned char)(i % 3 == 0 ? 0 : (i % 3 == 1 ? 255 : rng()));
        masked->SetAlphaMask(mask);
        dst->Fill(0xFF406080);

        // The pointer stays in use after Unlock, so the surface's pixels must not move for as long
        // as the image exists.
        pSrc = pixman_image_create_bits(PIXMAN_a8b8g8r8, w, h, (uint32_t*)src->LockBytes(nullptr),
                                        src->GetPitch());
        src->Unlock();
        pDst = pixman_image_create_bits(PIXMAN_a8b8g8r8, w, h, (uint32_t*)dst->LockBytes(nullptr),
                                        dst->GetPitch());
        dst->Unlock();
        // The stride is w bytes, and pixman needs a multiple of four: 1024 and 128 both fit, but
        // another width has to be checked.
        pMask = pixman_image_create_bits(PIXMAN_a8, w, h, (uint32_t*)mask, w);
        // pixman colours have 16 bits a channel, so 0x7F7F stands for 127 of 255, the near match
        // for level 128 in BltAlpha.
        pixman_color_t half = {0, 0, 0, 0x7F7F};
        pSolid = pixman_image_create_solid_fill(&half);
        return pSrc && pDst && pMask && pSolid;
    }

    ~Scene()
    {
        // The images are released here, before the mgr member is destroyed. Null entries are those
        // an unfinished Init never made.
        for (pixman_image_t* i : {pSrc, pDst, pMask, pSolid})
            if (i)
                pixman_image_unref(i);
    }
};

// Builds the buffers for a size on first use and keeps them until the process ends, so repetitions
// and both contenders share them and setup stays out of the timed loops.
Scene* GetScene(int w, int h)
{
    static std::map<std::pair<int, int>, Scene*> s_scenes;
    // A new size gets a null entry, and because s is a reference, the assignment below stores the
    // scene in the map itself.
    Scene*& s = s_scenes[{w, h}];
    if (!s)
    {
        s = new Scene();
        if (!s->Init(w, h))
        {
            std::fprintf(stderr, "cannot set up the %dx%d buffers\n", w, h);
            std::exit(1);
        }
    }
    return s;
}

enum Op
{
    OP_KEYED,
    OP_KEYED_MIXED,
    OP_ALPHA,
    OP_MASK,
    OP_ADD
};

// Times our blit for one operation. The destination is not refilled between iterations, so blends
// work on the result of the one before.
void Ours(benchmark::State& state, Op op)
{
    Scene* s = GetScene((int)state.range(0), (int)state.range(1));
    RECT r = {0, 0, s->w, s->h};
    for (auto _ : state)
    {
        switch (op)
        {
        case OP_KEYED:
            s->dst->BltFast(0, 0, s->src, &r, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
            break;
        case OP_KEYED_MIXED:
            s->dst->BltFast(0, 0, s->mixed, &r, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
            break;
        case OP_ALPHA: s->dst->BltAlpha(&r, s->src, &r, 128); break;
        case OP_MASK: s->dst->BltAlphaMask(&r, s->masked, &r, 0); break;
        case OP_ADD: s->dst->BltAdd(&r, s->src, &r); break;
        }
        // Makes the compiler treat the written pixels as used, so the work cannot be dropped.
        benchmark::ClobberMemory();
    }
    // One item is one pixel, 786,432 for each full page blit, so the items_per_second counter is
    // pixels per second. The ratio table is built from it.
    state.SetItemsProcessed(state.iterations() * s->w * s->h);
}

// The pixman side of the same operation, with the same sizes and item count, so that the two rates
// can be divided.
void Pixman(benchmark::State& state, Op op)
{
    Scene* s = GetScene((int)state.range(0), (int)state.range(1));
    for (auto _ : state)
    {
        switch (op)
        {
        case OP_KEYED:
        case OP_KEYED_MIXED:
            // SRC is a plain copy with no colour key, and both keyed cases are measured against
            // this one run over pSrc.
            pixman_image_composite32(PIXMAN_OP_SRC, s->pSrc, nullptr, s->pDst, 0, 0, 0, 0, 0, 0,
                                     s->w, s->h);
            break;
        case OP_ALPHA:
            // The solid image serves as the mask, scaling the source's alpha evenly over the whole
            // area.
            pixman_image_composite32(PIXMAN_OP_OVER, s->pSrc, s->pSolid, s->pDst, 0, 0, 0, 0, 0, 0,
                                     s->w, s->h);
            break;
        case OP_MASK:
            pixman_image_composite32(PIXMAN_OP_OVER, s->pSrc, s->pMask, s->pDst, 0, 0, 0, 0, 0, 0,
                                     s->w, s->h);
            break;
        case OP_ADD:
            pixman_image_composite32(PIXMAN_OP_ADD, s->pSrc, nullptr, s->pDst, 0, 0, 0, 0, 0, 0,
                                     s->w, s->h);
            break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * s->w * s->h);
}

// Registers both sides under one name with the same sizes, so the run names differ only in the
// Ours/ or Pixman/ prefix. The pairing in main depends on that. The last semicolon comes from the
// place of use.
#define TV_PAIR(name, op)                                                                          \
    BENCHMARK_CAPTURE(Ours, name, op)                                                              \
        ->Args({1024, 768})                                                                        \
        ->Args({128, 128})                                                                         \
        ->Unit(benchmark::kMicrosecond);                                                           \
    BENCHMARK_CAPTURE(Pixman, name, op)                                                            \
        ->Args({1024, 768})                                                                        \
        ->Args({128, 128})                                                                         \
        ->Unit(benchmark::kMicrosecond)

TV_PAIR(keyed_copy_vs_SRC, OP_KEYED);
TV_PAIR(keyed_copy_mixed_alpha_vs_SRC, OP_KEYED_MIXED);
TV_PAIR(BltAlpha128_vs_OVER_solid_mask, OP_ALPHA);
TV_PAIR(BltAlphaMask_vs_OVER_a8_mask, OP_MASK);
TV_PAIR(BltAdd_vs_ADD, OP_ADD);

// Keeps every run's throughput to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Keyed by the full run name, so a repeated name keeps only its latest rate.
    std::map<std::string, double> m_rates;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // The base class still prints the usual console lines; the rates are only gathered on the
        // side.
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs)
        {
            auto it = r.counters.find("items_per_second");
            if (it != r.counters.end())
                m_rates[r.benchmark_name()] = it->second;
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Five repetitions by default; the ratios use the medians. Later options win.
    std::vector<char*> args(argv, argv + argc);
    // Writable arrays, since the argument list holds plain char pointers. They go in right after
    // the program name, ahead of the user's own options, which can therefore override them.
    static char s_szReps[] = "--benchmark_repetitions=5";
    static char s_szAggregates[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.begin() + 1, {s_szReps, s_szAggregates});
    int count = (int)args.size();
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n%-40s %-10s %12s %12s %8s\n", "operation (medians)", "size", "ours Mpx/s",
                "pixman Mpx/s", "ratio");
    for (const auto& kv : reporter.m_rates)
    {
        const std::string& name = kv.first;
        if (name.compare(0, 5, "Ours/") != 0)
            continue;
        // An aggregate has its suffix after the last slash: "128_median" contains an underscore
        // there, while a plain run ends in "128".
        bool aggregate = name.find('_', name.rfind('/')) != std::string::npos;
        // Of the aggregates only the median passes; mean, deviation and the rest are skipped.
        // Plain runs pass too, for when the user turns aggregates off.
        if (aggregate && name.size() > 7 && name.compare(name.size() - 7, 7, "_median") != 0)
            continue;
        std::string rest = name.substr(5);
        auto other = reporter.m_rates.find("Pixman/" + rest);
        if (other == reporter.m_rates.end() || other->second <= 0)
            continue;
        // "BltAdd_vs_ADD/128/128_median" splits into the operation "BltAdd_vs_ADD" and the size
        // "128/128_median", which is then cut at its last underscore to "128/128".
        size_t slash = rest.find('/');
        std::string op = rest.substr(0, slash),
                    size = slash == std::string::npos ? "" : rest.substr(slash + 1);
        if (aggregate)
            size = size.substr(0, size.rfind('_'));
        // Above 1.00 in the last column our blit is the faster one.
        std::printf("%-40s %-10s %12.1f %12.1f %8.2f\n", op.c_str(), size.c_str(), kv.second / 1e6,
                    other->second / 1e6, kv.second / other->second);
    }
    benchmark::Shutdown();
    return 0;
}
