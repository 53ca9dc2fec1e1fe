// A font file the way the game uses one, for the fuzz target and the test
// that shows its seeds get that far: loaded into a text set from the
// archive, measured and drawn line by line into a kit image, then used to lay
// out text in a rectangle (word and character wrapping, line breaks,
// alignment, a shadow, clipping).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/VekFont/VekFont.h"
#include "lib/VekFont/VekText.h"
#include "platform/imagekit/VekPicture.h"
#include "tests/lib/VekImage/Vkm/VkmMemSource.h"

// How far one input got.
struct FontFuzzResult
{
    bool loaded = false;
    bool drawn = false; // a line was drawn
    int lines = 0;      // the most lines one layout drew
};

inline FontFuzzResult FontFuzzRun(const uint8_t* data, size_t size)
{
    FontFuzzResult r;
    if (size == 0 || size > (1u << 20))
        return r;
    // The bytes as an archive item of a text set; the archive hands out a
    // block of exactly their size, so a read past it is caught. The face is
    // opened once and serves the single lines and the layout alike: opening
    // it again (and FreeType's first hinted load, which sizes its tables from
    // the font) would run none of our code a second time.
    CVkmMemSource rez;
    rez.Add("f.ttf", std::vector<unsigned char>(data, data + size));
    CVekText set;
    set.Init(nullptr, &rez, nullptr, false);
    CVekTextFont* entry = set.LoadFont("f.ttf", "f", false, 0, false, false, 3000);
    if (!entry)
        return r;
    r.loaded = true;
    CVekFont& f = *entry->GetFont();
    const uint32_t text[] = {'A', 'V', 10, 'g', '#', 0xE9, 0x2588, 0};
    int l, t, rt, b, commonTop, commonBottom;
    f.GetBoundingRect(text, l, t, rt, b, 16 * 64, 12 * 64, 0, 0, FONTFLAG_INKTOP, 0, &commonTop,
                      &commonBottom);
    CVekPicture img;
    img.Init(48, 24, 24, 0);
    r.drawn = f.Draw(&img, nullptr, nullptr, text, 1, 1, 16 * 64, 16 * 64, 0xFFFFFF, 255,
                     FONTFLAG_TIGHT | FONTFLAG_HINTED | FONTFLAG_SNAPBOTTOM, 0);
    f.Draw(&img, nullptr, nullptr, text + 3, 2, 2, 9 * 64, 0, 0x00FF00, 200, FONTFLAG_NOANTIALIAS,
           32);

    // Text laid out in a rectangle.
    const char* words = "Lay these words out, AV VA! in\nlines \xC3\xA9 \xE2\x96\x88 end";
    const unsigned flagSets[] = {0, TEXTFLAG_WRAPCHARS | TEXTFLAG_RIGHT | TEXTFLAG_BOTTOM,
                                 TEXTFLAG_NOWRAP | TEXTFLAG_CLIP | TEXTFLAG_LEFT | TEXTFLAG_TOP,
                                 TEXTFLAG_LINEBOX | TEXTFLAG_FACEBOX | TEXTFLAG_HINTED,
                                 TEXTFLAG_BOUNDS};
    CVekPicture page;
    page.Init(64, 48, 24, 0);
    for (unsigned flags : flagSets)
    {
        int left = 2, top = 2, right = 60, bottom = 44;
        if (set.Draw((flags & TEXTFLAG_BOUNDS) ? nullptr : &page, nullptr, nullptr, words, left,
                     top, right, bottom, "f", 10 * 64, 10 * 64, 0xFFFFFF, 200, 1, 1, 0x202020, 128,
                     1, flags, 0) &&
            set.GetLastNumLinesDrawn() > r.lines)
            r.lines = set.GetLastNumLinesDrawn();
    }
    return r;
}
