#include "tools/tvtool/data/DataLook.h"

#include <cstdio>
#include <sstream>
#include <strings.h>

#include "lib/VekFont/VekText.h"

namespace datagen
{

bool DrawTexts(const Record& r, Context& ctx, Canvas& c, Colour shadow, std::string& err)
{
    for (int n = 1; n <= 39; ++n)
    {
        std::string key = "text" + std::to_string(n);
        const char* v = r.Find(key.c_str());
        if (!v)
            continue;
        std::istringstream in(v);
        std::string font, colour, align, box, words;
        int size = 0;
        in >> font >> size >> colour >> align >> box;
        std::getline(in, words);
        size_t first = words.find_first_not_of(' ');
        words = first == std::string::npos ? std::string() : words.substr(first);
        Record one;
        one.params.push_back({"box", box});
        std::vector<Rect> rects;
        Colour ink;
        unsigned flags = 0;
        if (!strcasecmp(align.c_str(), "left"))
            flags = TEXTFLAG_LEFT;
        else if (!strcasecmp(align.c_str(), "right"))
            flags = TEXTFLAG_RIGHT;
        else if (strcasecmp(align.c_str(), "centre") != 0)
            flags = ~0u;
        if (in.fail() || size < 4 || size > 400 || words.empty() || flags == ~0u ||
            !PaletteColour(colour, &ink) || !one.Rects("box", &rects, err) || rects.size() != 1)
        {
            err = key + " takes FONT SIZE COLOUR left|centre|right L,T,R,B TEXT";
            return false;
        }
        const Rect& b = rects[0];
        const int off = size >= 40 ? 3 : (size >= 20 ? 1 : 0);
        if (!c.Text(*ctx.fonts, font.c_str(), size, ink, words, b.l, b.t, b.r, b.b, flags,
                    off ? &shadow : nullptr, off, off))
        {
            err = key + ": cannot draw with the font " + font;
            return false;
        }
    }
    return true;
}

bool RecordSize(const Record& r, int defW, int defH, int* w, int* h, std::string& err)
{
    std::vector<int> s;
    if (!r.Ints("size", 2, &s, err))
        return false;
    *w = s.empty() ? defW : s[0];
    *h = s.empty() ? defH : s[1];
    if (*w < 1 || *h < 1 || *w > 2048 || *h > 2048)
    {
        err = "size must lie between 1,1 and 2048,2048";
        return false;
    }
    return true;
}

void Panel(Canvas& c, int l, int t, int r, int b, int radius, int thick, Colour border, Colour face)
{
    c.RoundRect(l, t, r, b, radius, border);
    c.RoundRect(l + thick, t + thick, r - thick, b - thick, radius > thick ? radius - thick : 0,
                face);
}

void House(Canvas& c, double x, double base, double w, int floors, Colour walls, Colour roof,
           bool worn)
{
    const double floorH = w * 0.42, wallH = floorH * floors, l = x - w / 2, r = x + w / 2;
    const double top = base - wallH, roofH = w * 0.45;
    Colour frame, glass, door;
    PaletteColour("ink", &frame);
    PaletteColour("sky", &glass);
    PaletteColour("darkwood", &door);
    // Chimney behind the roof, then the roof with its eaves over the walls.
    c.Rect((int)(r - w * 0.3), (int)(top - roofH * 0.9), (int)(r - w * 0.18), (int)top,
           Shade(roof, -30));
    c.Polygon({{l - w * 0.08, top + 1}, {x, top - roofH}, {r + w * 0.08, top + 1}},
              Shade(roof, -35));
    c.Polygon({{l - w * 0.04, top}, {x, top - roofH + 3}, {r + w * 0.04, top}}, roof);
    c.Rect((int)l, (int)top, (int)r - 1, (int)base - 1, Shade(walls, -35));
    c.Rect((int)l + 1, (int)top + 1, (int)r - 2, (int)base - 1, walls);
    // A window to each side of the door on the ground floor, two above.
    const double win = w * 0.2;
    for (int f = 0; f < floors; ++f)
    {
        const double cy = base - floorH * (f + 0.55);
        for (double cx : {l + w * 0.22, r - w * 0.22})
        {
            if (f == 0 && floors == 1 && cx > x)
                continue;
            const bool boarded = worn && f == 0 && cx < x;
            c.Rect((int)(cx - win / 2), (int)(cy - win / 2), (int)(cx + win / 2),
                   (int)(cy + win / 2), frame);
            c.Rect((int)(cx - win / 2) + 1, (int)(cy - win / 2) + 1, (int)(cx + win / 2) - 1,
                   (int)(cy + win / 2) - 1, boarded ? door : glass);
            if (!boarded)
            {
                c.Rect((int)cx, (int)(cy - win / 2), (int)cx, (int)(cy + win / 2), frame);
                c.Rect((int)(cx - win / 2), (int)cy, (int)(cx + win / 2), (int)cy, frame);
            }
            else
                c.Line(cx - win / 2, cy - win / 4, cx + win / 2, cy + win / 4, 2, frame);
        }
    }
    // The door, right of the centre on one floor, in the middle on more.
    const double dw = w * 0.2, dh = floorH * 0.62, dx = floors == 1 ? x + w * 0.18 : x;
    c.Rect((int)(dx - dw / 2), (int)(base - dh), (int)(dx + dw / 2), (int)base - 1, frame);
    c.Rect((int)(dx - dw / 2) + 1, (int)(base - dh) + 1, (int)(dx + dw / 2) - 1, (int)base - 1,
           door);
    if (worn)
    {
        c.Rect((int)(l + w * 0.55), (int)(top + wallH * 0.2), (int)(l + w * 0.75),
               (int)(top + wallH * 0.35), Shade(walls, -20));
        c.Polygon({{x - w * 0.1, top - roofH * 0.45},
                   {x + w * 0.05, top - roofH * 0.55},
                   {x + w * 0.08, top - roofH * 0.35}},
                  Shade(roof, -50));
    }
}

bool SavePicture(Canvas& c, Context& ctx, const std::string& path, std::string& err)
{
    std::string file;
    if (!ctx.Claim(path, &file, err))
        return false;
    if (!c.Ok() || !c.Save(file))
    {
        err = "cannot write " + file;
        return false;
    }
    return true;
}

std::string FramePath(const std::string& folder, int n)
{
    char name[16];
    std::snprintf(name, sizeof(name), "%02d.png", n);
    return folder + "/" + name;
}

void SoftGlow(Canvas& c, Colour col, double scale)
{
    for (int k = 0; k < 6; ++k)
    {
        const double f = (1.0 - k / 6.0) * scale;
        c.Ellipse(c.W() / 2.0, c.H() / 2.0, (c.W() / 2.0 - 1) * f, (c.H() / 2.0 - 1) * f,
                  Shade(col, 10 * k));
    }
}

} // namespace datagen
