// [font] and [text] records the way the game uses them, for the fuzz target
// and the test that shows its seeds get that far: read into the information
// store, the fonts loaded from the archive into a text set, and every text
// drawn by its id (laid out in its rectangle) and by the image-script text
// commands, which read the record's own settings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/lib/VekImage/Vkm/VkmFuzzRun.h"

// How far one input got.
struct TextFuzzResult
{
    int fonts = 0;   // fonts in the set
    int texts = 0;   // [text] records with an id
    int drawn = 0;   // texts drawn by id
    int lines = 0;   // the most lines one of them took
    int scripts = 0; // script runs that drew a text (or its picture)
};

inline TextFuzzResult TextFuzzRun(const uint8_t* data, size_t size)
{
    TextFuzzResult r;
    if (size > (1u << 16))
        return r;
    static CVkmMemSource s_src = VkmFuzzArchive();
    std::string records(reinterpret_cast<const char*>(data), size);
    VkmFuzzText t(records.data(), (long)records.size(), &s_src);
    for (CVekTextFont* f = t.text.GetFirstFont(); f; f = f->Next())
        ++r.fonts;
    CVekInfoType* type = t.info.GetType("text");
    int budget = 16; // texts drawn per input
    for (CVekInfoElem* e = type ? type->GetFirstElem() : nullptr; e && budget > 0; e = e->Next())
    {
        const char* id = e->GetVal("id", nullptr);
        if (!id || !id[0])
            continue;
        ++r.texts;
        --budget;
        CVekPicture page;
        page.Init(96, 48, 24, 0);
        const unsigned flagSets[] = {0, TEXTFLAG_WRAPCHARS | TEXTFLAG_RIGHT,
                                     TEXTFLAG_NOWRAP | TEXTFLAG_CLIP | TEXTFLAG_BOTTOM};
        for (unsigned flags : flagSets)
        {
            int left = 2, top = 2, right = 93, bottom = 45;
            if (t.text.DrawByID(&page, id, left, top, right, bottom, nullptr, 12 * 64, 12 * 64,
                                0xFFFFFF, 220, 1, 1, 0x101010, 128, 0, flags, 0))
            {
                ++r.drawn;
                if (t.text.GetLastNumLinesDrawn() > r.lines)
                    r.lines = t.text.GetLastNumLinesDrawn();
            }
        }
        // The id quoted for the script: every character taken literally.
        std::string word;
        for (const char* p = id; *p; ++p)
            word += std::string("\\") + *p;
        const std::string script = "VKM 1.0\nstartsize 96 48\nfill 20 20 20\ntext " + word +
                                   " 0 0 95 47 Sans 768 768\ntextallimg " + word +
                                   " 1 1 Sans 640 640\n";
        CVkmDependancyInformation deps;
        if (VkmFuzzRun(reinterpret_cast<const uint8_t*>(script.data()), script.size(), &t.text,
                       &deps) == 4 &&
            (deps.GetFirstTextID() || deps.GetFirstImage()))
            ++r.scripts;
    }
    return r;
}
