// The title town's plots and layout readers from bytes: the plots text, then
// after a line "====" the layout text. The town stays within its limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/front/TitleTown.h"

// Splits the input at the first separator, loads the plots and, if there is a separator, the
// layout, then aborts when a count, coordinate, path length, model or owner is out of range. The
// load results are ignored on purpose: refused text must leave a valid town too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find("\n====\n");
    const std::string plots = text.substr(0, cut);
    // The manager is global and the fuzzer runs many inputs in one process, so each starts from an
    // empty town.
    g_TitleMapMgr.Term();
    g_TitleMapMgr.InitPlotsFromText(plots.data(), plots.size());
    if (cut != std::string::npos)
    {
        // The separator "\n====\n" is six characters long.
        const std::string layout = text.substr(cut + 6);
        g_TitleMapMgr.InitLayoutFromText(layout.data(), layout.size());
    }
    const int n = g_TitleMapMgr.GetNumPlots();
    if (n < 0 || n > TITLE_MAX_PLOTS || g_TitleMapMgr.GetNumMapSprites() > TITLE_MAX_SPRITES)
        std::abort();
    for (int i = 0; i < n; i++)
    {
        CTitleMapPlot* p = g_TitleMapMgr.GetPlotAtIndex(i);
        if (!p || p->GetPlotIndex() != i || p->GetMapX() < 1 || p->GetMapX() > 32767 ||
            p->GetMapY() < 1 || p->GetMapY() > 32767 || p->GetNumPathPoints() < 1 ||
            p->GetNumPathPoints() > TITLE_MAX_PATH || p->GetHouseModel() < 0 ||
            p->GetHouseModel() > TITLE_MAX_MODEL || p->GetOwner() < 0 || p->GetOwner() > 1)
            std::abort();
        const int nShuffled = g_TitleMapMgr.GetShuffledIndex(i);
        // The shuffled order is checked when a layout was given; -1 stands for no entry.
        if (cut != std::string::npos && (nShuffled < -1 || nShuffled >= n))
            std::abort();
    }
    g_TitleMapMgr.Term();
    return 0;
}
