#include "tools/tvtool/data/DataLook.h"

#include <cstdio>
#include <sstream>
#include <strings.h>

#include "lib/VekFont/VekText.h"

namespace datagen
{

bool DrawTexts(const Record& r, Context& ctx, Canvas& c, Colour shadow, std::string& err)
{
    for (int n = 1; n <= 9; ++n)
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

} // namespace datagen
