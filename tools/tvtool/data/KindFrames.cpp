// frames: a series of pictures in one folder, numbered from from=N (1; 0 to
// 999), each visibly different: recoloured (colours=A,B,...), turned
// (turn=DEGREES a frame), scaled (scales=PERCENT,...), lifted
// (heights=PIXELS,...), a text revealed letter by letter, or the frame number
// shown (number=true). A plate=COLOUR fills the picture first (text drawn
// over the key would fringe).
//
//   path=LOGO/IMAGES/STAR  shape=star  from=0  count=4  size=72,72  turn=18
//   shape=ball | star | text (text=WORDS, textsize=N) | blank (clear frames)
//         | crew (three workers) | field (a ploughed field) | bricks (a pallet)
//         | ring (a mark round the middle, open inside)
#include "tools/tvtool/data/DataLook.h"

#include <cmath>
#include <strings.h>

#include "lib/VekFont/VekText.h"

namespace datagen
{

namespace
{

struct Series
{
    std::vector<Colour> colours;
    std::vector<int> heights, scales;
    int turn = 0;
};

template <typename T>
const T& Pick(const std::vector<T>& v, int i, const T& def)
{
    return v.empty() ? def : v[(size_t)i % v.size()];
}

void Ball(Canvas& c, Colour col, int lift, int scale)
{
    const double d = (c.W() - 8) * scale / 100.0, cx = c.W() / 2.0;
    const double cy = c.H() - 6 - d / 2 - lift;
    const double shadowW = d / 2 * (1.0 - 0.5 * lift / (double)c.H());
    Colour shadow;
    PaletteColour("slate", &shadow);
    c.Ellipse(cx, c.H() - 5, shadowW, 3, Shade(shadow, -50));
    c.Ellipse(cx, cy, d / 2, d / 2, Shade(col, -45));
    c.Ellipse(cx, cy, d / 2 - 2, d / 2 - 2, col);
    c.Ellipse(cx - d * 0.16, cy - d * 0.16, d * 0.16, d * 0.12, Shade(col, 55));
}

void Star(Canvas& c, Colour col, int turnDegrees, int scale)
{
    const double cx = c.W() / 2.0, cy = c.H() / 2.0;
    const double outer = (std::min(c.W(), c.H()) / 2.0 - 2) * scale / 100.0;
    const double a0 = (turnDegrees - 90) * M_PI / 180.0;
    auto points = [&](double ro, double ri)
    {
        std::vector<Point> p;
        for (int k = 0; k < 10; ++k)
        {
            double rad = (k % 2) ? ri : ro, a = a0 + k * M_PI / 5;
            p.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
        }
        return p;
    };
    c.Polygon(points(outer, outer * 0.45), Shade(col, -40));
    c.Polygon(points(outer - 2.5, outer * 0.45 - 1.5), col);
    c.Ellipse(cx, cy, outer * 0.16, outer * 0.16, Shade(col, 60));
}

// A ring on the ground round the picture's middle, open inside: marks a plot
// without hiding what stands on it.
void Ring(Canvas& c, Colour col)
{
    const double cx = c.W() / 2.0, cy = c.H() / 2.0, rx = c.W() / 2.0 - 4, ry = c.H() / 2.0 - 4;
    const Colour rim = Shade(col, -40);
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 0; k < 180; ++k)
        {
            const double a = k * M_PI / 90;
            c.Ellipse(cx + rx * std::cos(a), cy + ry * std::sin(a), pass ? 1.6 : 2.8,
                      pass ? 1.6 : 2.8, pass ? col : rim);
        }
}

// Three workers side by side: heads under hard hats, shoulders in the colour.
void Crew(Canvas& c, Colour col)
{
    Colour skin, hat;
    PaletteColour("sand", &skin);
    PaletteColour("gold", &hat);
    const double u = std::min(c.W() / 3.2, c.H() / 2.2);
    for (int k = 0; k < 3; ++k)
    {
        const double cx = c.W() / 2.0 + (k - 1) * u * 0.95, base = c.H() - 3.0 - (k == 1) * 2;
        const double head = u * 0.26, cy = base - u * 1.05;
        c.Ellipse(cx, base - u * 0.1, u * 0.42, u * 0.55, Shade(col, -40));
        c.Ellipse(cx, base - u * 0.1, u * 0.40 - 1, u * 0.53 - 1, col);
        c.Ellipse(cx, cy, head, head, Shade(skin, -30));
        c.Ellipse(cx, cy, head - 1, head - 1, skin);
        c.Ellipse(cx, cy - head * 0.45, head * 1.15, head * 0.6, Shade(hat, -35));
        c.Ellipse(cx, cy - head * 0.5, head * 1.05, head * 0.5, hat);
    }
}

// A field in rows under a low sun: the farmers' picture.
void Field(Canvas& c, Colour col)
{
    Colour sun, earth;
    PaletteColour("gold", &sun);
    PaletteColour("brown", &earth);
    const double w = c.W(), h = c.H();
    c.Ellipse(w * 0.72, h * 0.3, h * 0.16, h * 0.16, sun);
    c.Polygon({{2, h * 0.5}, {w - 3, h * 0.5}, {w - 3, h - 3}, {2, h - 3}}, Shade(earth, 20));
    for (int k = 0; k < 5; ++k)
    {
        const double y = h * 0.55 + k * (h * 0.45 - 4) / 5;
        c.Polygon({{2, y}, {w - 3, y}, {w - 3, y + 3 + k}, {2, y + 3 + k}}, col);
    }
}

// A pallet of bricks, staggered, in the colour: the materials' picture.
void Bricks(Canvas& c, Colour col)
{
    Colour wood;
    PaletteColour("darkwood", &wood);
    const int bw = std::max(6, c.W() / 6), bh = std::max(4, c.H() / 9);
    const int rows = 4, left = (c.W() - bw * 4) / 2, base = c.H() - 4 - bh / 2;
    c.Rect(left - 4, base, left + bw * 4 + 3, base + bh / 2, wood);
    for (int row = 0; row < rows; ++row)
    {
        const int y = base - (row + 1) * bh, shift = (row % 2) * bw / 2;
        const int n = row % 2 ? 3 : 4;
        for (int k = 0; k < n; ++k)
        {
            const int x = left + shift + k * bw;
            c.Rect(x, y, x + bw - 1, y + bh - 1, Shade(col, -45));
            c.Rect(x + 1, y + 1, x + bw - 2, y + bh - 2, Shade(col, (k + row) % 2 ? 8 : -8));
        }
    }
}

bool RenderFrames(const Record& r, Context& ctx, std::string& err)
{
    std::string folder, shape = r.Str("shape", "ball"), text = r.Str("text");
    int from = 0, count = 0, w = 0, h = 0, textSize = 0;
    Series s;
    Colour base, ink, plate;
    const bool hasPlate = r.Find("plate") != nullptr;
    if (!RecordPath(r, false, &folder, err) || !r.Int("from", 1, 0, 999, &from, err) ||
        !r.Int("count", 0, 1, 99, &count, err) || !RecordSize(r, 64, 64, &w, &h, err) ||
        !r.Int("turn", 0, -360, 360, &s.turn, err) || !r.Ints("heights", 0, &s.heights, err) ||
        !r.Ints("scales", 0, &s.scales, err) || !RecordColour(r, "colour", "gold", &base, err) ||
        !RecordColour(r, "ink", "cream", &ink, err) ||
        !RecordColour(r, "plate", "night", &plate, err) ||
        !r.Int("textsize", 20, 6, 200, &textSize, err))
        return false;
    if (count < 1)
    {
        err = "frames need count=1 or more";
        return false;
    }
    if (from + count - 1 > 99)
    {
        err = "frames are numbered up to 99";
        return false;
    }
    std::string list = r.Str("colours");
    for (size_t start = 0; !list.empty() && start <= list.size();)
    {
        size_t comma = list.find(',', start);
        std::string name = list.substr(start, comma == std::string::npos ? comma : comma - start);
        Colour col;
        if (!PaletteColour(name, &col))
        {
            err = "colours: " + name + " is not in the palette (" + PaletteNames() + ")";
            return false;
        }
        s.colours.push_back(col);
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    // Without any other change from frame to frame, the number shows.
    const bool varies = s.colours.size() > 1 || s.turn || s.heights.size() > 1 ||
                        s.scales.size() > 1 || !strcasecmp(shape.c_str(), "text");
    const bool number = !strcasecmp(r.Str("number", varies ? "false" : "true").c_str(), "true");
    const bool isBall = !strcasecmp(shape.c_str(), "ball"),
               isStar = !strcasecmp(shape.c_str(), "star"),
               isText = !strcasecmp(shape.c_str(), "text"),
               isBlank = !strcasecmp(shape.c_str(), "blank"),
               isCrew = !strcasecmp(shape.c_str(), "crew"),
               isField = !strcasecmp(shape.c_str(), "field"),
               isBricks = !strcasecmp(shape.c_str(), "bricks"),
               isRing = !strcasecmp(shape.c_str(), "ring");
    if (!isBall && !isStar && !isText && !isBlank && !isCrew && !isField && !isBricks && !isRing)
    {
        err = "shape=" + shape + " is not ball, star, text, blank, crew, field, bricks or ring";
        return false;
    }
    if (isText && text.empty())
    {
        err = "shape=text needs text=WORDS";
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        Canvas c(*ctx.draw, w, h);
        if (hasPlate)
            c.Fill(plate);
        const Colour col = Pick(s.colours, i, base);
        const int scale = Pick(s.scales, i, 100);
        if (isBall)
            Ball(c, col, Pick(s.heights, i, 0), scale);
        else if (isStar)
            Star(c, col, s.turn * i, scale);
        else if (isCrew)
            Crew(c, col);
        else if (isField)
            Field(c, col);
        else if (isBricks)
            Bricks(c, col);
        else if (isRing)
            Ring(c, col);
        else if (isText)
        {
            // Letter by letter from where the whole text starts; the last
            // frame shows all of it, centred.
            size_t shown = (text.size() * (size_t)(i + 1) + count - 1) / (size_t)count;
            const Colour shadow = Shade(col, -70);
            const int left =
                std::max(0, (w - c.TextWidth(*ctx.fonts, "Primary", textSize, text)) / 2);
            c.Text(*ctx.fonts, "Primary", textSize, col, text.substr(0, shown), left, 0, w - 1,
                   h - 1, TEXTFLAG_LEFT, &shadow, 1, 1);
        }
        if (number)
            c.Text(*ctx.fonts, "Primary", 12, ink, std::to_string(from + i), 1, 1, w - 2, 14,
                   TEXTFLAG_LEFT | TEXTFLAG_TOP);
        if (!SavePicture(c, ctx, FramePath(folder, from + i), err))
            return false;
    }
    return true;
}

} // namespace

DATA_KIND(frames, RenderFrames);

} // namespace datagen
