// The town's files: the bytes up to the first NUL are a plots file, the rest a
// layout. A town that is built saves, loads and saves again to the same bytes,
// and every plot stands once in its order.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/town/MapMgr.h"
#include "game/town/TownRandom.h"
#include "lib/VekInfo/VekInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const char* pText = reinterpret_cast<const char*>(data);
    const void* pNul = std::memchr(data, 0, size);
    size_t nPlots = pNul ? static_cast<size_t>(static_cast<const uint8_t*>(pNul) - data) : size;
    size_t nLayout = pNul ? size - nPlots - 1 : 0;
    CVekInfo plots, layout;
    plots.LoadFromBuf(pText, static_cast<long>(nPlots));
    if (nLayout)
        layout.LoadFromBuf(pText + nPlots + 1, static_cast<long>(nLayout));
    g_TownRandom.SRand(1986);
    g_MapMgr.Term();
    if (!g_MapMgr.InitPlotsFromInfo(plots) || !g_MapMgr.InitLayoutFromInfo(layout))
    {
        g_MapMgr.Term();
        return 0;
    }
    bool seen[MAPMGR_MAX_PLOTS] = {};
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
    {
        int n = g_MapMgr.GetSequenceArray()[i];
        if (n < 0 || n >= g_MapMgr.GetNumPlots() || seen[n])
            std::abort();
        seen[n] = true;
    }
    g_MapMgr.CalculateNeighborhoodAppeal();
    std::vector<unsigned char> a(MAPMGR_RECORD_SIZE), b(MAPMGR_RECORD_SIZE);
    if (g_MapMgr.Save(a.data()) != a.data() + a.size() ||
        g_MapMgr.Load(a.data()) != a.data() + a.size() || !g_MapMgr.Save(b.data()) || a != b)
        std::abort();
    g_MapMgr.Term();
    return 0;
}
