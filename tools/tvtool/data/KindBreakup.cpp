// breakup: a burst picture and its pieces. Frames 0 and 1 of the folder are
// the whole picture (a glowing ball with a letter, the second brighter);
// folder BREAKUP01 holds pieces 1 to 16 cut from frame 0, each from its
// offset to the next piece's in its row of four (or the edge) and down to
// the next row's highest offset.
//
//   path=GAME/IMAGES/FIREWORKS/F  letter=F  colour=orange  size=28,30
//   xs=0,7,16,17,...  ys=0,0,1,0,...
#include "tools/tvtool/data/DataLook.h"

#include <algorithm>

#include "lib/VekFont/VekText.h"

namespace datagen
{

namespace
{

const int kPieces = 16;
const int kRow = 4;

void Burst(Canvas& c, CVekText& fonts, Colour col, const std::string& letter, int bright)
{
    const double cx = c.W() / 2.0, cy = c.H() / 2.0, r = std::min(c.W(), c.H()) / 2.0 - 1;
    c.Ellipse(cx, cy, r, r, Shade(col, -40 + bright));
    c.Ellipse(cx, cy, r - 2, r - 2, Shade(col, bright));
    c.Ellipse(cx - r * 0.3, cy - r * 0.3, r * 0.25, r * 0.2, Shade(col, 70));
    Colour ink;
    PaletteColour("white", &ink);
    c.Text(fonts, "Title", (int)(r * 1.2), ink, letter, 0, 0, c.W() - 1, c.H() - 1);
}

bool RenderBreakup(const Record& r, Context& ctx, std::string& err)
{
    std::string folder, letter = r.Str("letter", "*");
    int w = 0, h = 0;
    Colour col;
    std::vector<int> xs, ys;
    if (!RecordPath(r, false, &folder, err) || !RecordSize(r, 28, 30, &w, &h, err) ||
        !RecordColour(r, "colour", "orange", &col, err) || !r.Ints("xs", 0, &xs, err) ||
        !r.Ints("ys", 0, &ys, err))
        return false;
    if (xs.size() != kPieces || ys.size() != kPieces)
    {
        err = "breakup needs xs and ys of 16 offsets each";
        return false;
    }
    for (int i = 0; i < kPieces; ++i)
        if (xs[i] < 0 || ys[i] < 0 || xs[i] >= w - 1 || ys[i] >= h - 1)
        {
            err = "breakup: an offset lies outside the picture";
            return false;
        }
    std::vector<uint8_t> whole;
    for (int f = 0; f < 2; ++f)
    {
        Canvas c(*ctx.draw, w, h);
        Burst(c, *ctx.fonts, col, letter, f * 30);
        if (f == 0 && !c.Pixels(whole))
        {
            err = "breakup: the picture could not be read";
            return false;
        }
        if (!SavePicture(c, ctx, FramePath(folder, f), err))
            return false;
    }
    for (int i = 0; i < kPieces; ++i)
    {
        const int row = i / kRow;
        int right = i % kRow == kRow - 1 ? w : xs[i + 1];
        int bottom = h;
        if (row < kPieces / kRow - 1)
            bottom =
                *std::min_element(ys.begin() + (row + 1) * kRow, ys.begin() + (row + 2) * kRow);
        right = std::min(w, std::max(right, xs[i] + 3));
        bottom = std::min(h, std::max(bottom, ys[i] + 3));
        const int pw = right - xs[i], ph = bottom - ys[i];
        std::vector<uint8_t> px((size_t)pw * ph * 4);
        for (int y = 0; y < ph; ++y)
            std::copy_n(&whole[((size_t)(ys[i] + y) * w + xs[i]) * 4], (size_t)pw * 4,
                        &px[(size_t)y * pw * 4]);
        Canvas piece(*ctx.draw, pw, ph);
        piece.Put(0, 0, px, pw, ph);
        if (!SavePicture(piece, ctx, FramePath(folder + "/BREAKUP01", i + 1), err))
            return false;
    }
    return true;
}

} // namespace

DATA_KIND(breakup, RenderBreakup);

} // namespace datagen
