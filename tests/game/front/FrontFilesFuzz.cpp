// The globe and shire file readers from bytes: the globe file, then after a
// line "====" the shire file. The tables stay within their limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/front/GlobeMgr.h"
#include "game/front/ShireMgr.h"

// Splits one input between the two readers and aborts when a count or an index limit is broken.
// Both managers are kept, so a load starts from the tables the last input left. Without the
// separator, cut is npos: the globe text is the whole input and the shire part is skipped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const size_t cut = text.find("\n====\n");
    const std::string globe = text.substr(0, cut);
    static CGlobeMgr s_Globe;
    s_Globe.LoadPlotsFromText(globe.data(), globe.size());
    if (s_Globe.GetNumPlots() < 0 || s_Globe.GetNumPlots() > GLOBE_MAX_PLOTS)
        std::abort();
    int x = 0, y = 0;
    // Plots count from 1, and the last slot answers however few plots the text gave.
    if (s_Globe.GetPlotPoint(0, &x, &y) || s_Globe.GetPlotPoint(GLOBE_MAX_PLOTS + 1, &x, &y) ||
        !s_Globe.GetPlotPoint(GLOBE_MAX_PLOTS, &x, &y))
        std::abort();
    if (cut != std::string::npos)
    {
        static CShireMgr s_Shire;
        // The separator is 6 characters long with its two line ends.
        const std::string shire = text.substr(cut + 6);
        s_Shire.LoadPlotsFromText(shire.data(), shire.size());
        for (int i = 0; i < SHIRE_NUM_DECORATIONS; i++)
            if (!s_Shire.GetDecoration(i) || (i < SHIRE_NUM_PLOTS && !s_Shire.GetPlot(i)))
                std::abort();
        if (s_Shire.GetPlot(SHIRE_NUM_PLOTS) || s_Shire.GetDecoration(SHIRE_NUM_DECORATIONS))
            std::abort();
    }
    return 0;
}
