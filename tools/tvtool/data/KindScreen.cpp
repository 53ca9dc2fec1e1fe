// screen: a 1024 x 768 background of its own colour with a faint grid, a
// landscape band when asked, big readable texts, and outlines (with a darker
// inside) where the program draws onto the screen, such as a progress bar.
//
//   path=LOADING/SCREENS/Loading.png  colour=sky  grid=64
//   hills=grass,forest                 (two rows of hills along the bottom)
//   houses=5                           (a village on the front hills)
//   text1=Title 96 cream centre 0,220,1023,340 TOVARRA
//   outline=317,705,707,724            (several: l,t,r,b;l,t,r,b)
//   rect1=gold 110,294,700,297         (filled; rect1 to rect39)
//   picture1=MAPS/HOUSES/NORMAL/HOUSE1/01.png 200,300,150
//                                      (another item, centred, at 150 percent)
//   view1=maps/images/bkgnds/Level33.png 158,208,241,270
//                                      (a made picture shrunk into the box)
//
// A sentence that speaks of the expert time says what the career's level table
// holds: every level whose row sets one is named with its time, no other
// level is said to set one, and the others' half of the time limit is told.
#include "tools/tvtool/data/DataLook.h"

#include <cctype>
#include <cmath>
#include <cstring>

#include "game/levels/LevelMgr.h"

namespace datagen
{

namespace
{

// "7 minutes 30 seconds", "1 minute 40 seconds", "5 minutes".
std::string Duration(int secs)
{
    const int m = secs / 60, s = secs % 60;
    std::string out = std::to_string(m) + (m == 1 ? " minute" : " minutes");
    if (s)
        out += " " + std::to_string(s) + (s == 1 ? " second" : " seconds");
    return out;
}

// The words of a text that speaks of the expert time, held to the level
// table; empty when true.
std::string ExpertTimeFault(const std::string& key, const std::string& value)
{
    std::string lower = value;
    for (char& c : lower)
        c = (char)std::tolower((unsigned char)c);
    // A heading names the subject; a sentence (with its full stop) states it.
    if (lower.find("expert time") == std::string::npos || lower.find('.') == std::string::npos)
        return "";
    // The numbers after "level" or "levels": "levels 4, 10 and 25".
    std::set<int> named;
    for (size_t at = lower.find("level"); at != std::string::npos; at = lower.find("level", at + 1))
    {
        size_t i = at + 5;
        if (at > 0 && std::isalpha((unsigned char)lower[at - 1]))
            continue;
        i += i < lower.size() && lower[i] == 's';
        for (;;)
        {
            for (const char* sep : {", and ", " and ", ", ", " "})
                if (!lower.compare(i, std::strlen(sep), sep))
                {
                    i += std::strlen(sep);
                    break;
                }
            if (i >= lower.size() || !std::isdigit((unsigned char)lower[i]))
                break;
            int n = 0;
            while (i < lower.size() && std::isdigit((unsigned char)lower[i]))
                n = n * 10 + (lower[i++] - '0');
            named.insert(n);
        }
    }
    bool anyHalf = false;
    for (int n = 1; n <= LEVEL_CAREER_LAST; ++n)
    {
        const LevelData_struct& d = g_LevelCareerData[n];
        if (!d.LevelExpertTimeSecs)
        {
            anyHalf = anyHalf || d.LevelTimeSecs;
            if (named.count(n))
                return key + ": says level " + std::to_string(n) +
                       " sets an expert time; its row sets none, so it is half its time limit";
            continue;
        }
        const std::string time = Duration(d.LevelExpertTimeSecs);
        if (!named.count(n) || lower.find(time) == std::string::npos)
            return key + ": level " + std::to_string(n) + " sets an expert time of " + time +
                   ", which it does not say";
    }
    if (anyHalf && lower.find("half") == std::string::npos)
        return key + ": does not say that a level whose row sets no expert time has half its "
                     "time limit";
    return "";
}

bool RenderScreen(const Record& r, Context& ctx, std::string& err)
{
    for (int n = 1; n <= 39; ++n)
    {
        const std::string key = "text" + std::to_string(n);
        if (const char* v = r.Find(key.c_str()))
        {
            err = ExpertTimeFault(key, v);
            if (!err.empty())
                return false;
        }
    }
    std::string path;
    Colour bg, line, inside, hillBack, hillFront;
    int w = 0, h = 0, grid = 0;
    std::vector<Rect> outlines;
    if (!RecordPath(r, true, &path, err) || !RecordSize(r, 1024, 768, &w, &h, err) ||
        !RecordColour(r, "colour", "sky", &bg, err) ||
        !RecordColour(r, "outlinecolour", "cream", &line, err) ||
        !r.Int("grid", 64, 0, 1024, &grid, err) || !r.Rects("outline", &outlines, err))
        return false;
    inside = Shade(bg, -55);
    Canvas c(*ctx.draw, w, h);
    c.Fill(bg);
    if (grid)
        c.Grid(grid, Shade(bg, -6));

    std::string hills = r.Str("hills");
    if (!hills.empty())
    {
        size_t comma = hills.find(',');
        if (comma == std::string::npos || !PaletteColour(hills.substr(0, comma), &hillBack) ||
            !PaletteColour(hills.substr(comma + 1), &hillFront))
        {
            err = "hills takes two palette colours: back,front";
            return false;
        }
        // Broad hills whose tops wander by the item's own generator.
        Random rnd(path);
        for (int row = 0; row < 2; ++row)
        {
            const Colour col = row ? hillFront : hillBack;
            const double base = h * (row ? 0.86 : 0.78);
            for (int i = -1; i < 5; ++i)
            {
                double cx = w * (i + 0.5) / 4 + rnd.Range(-60, 60) + row * 90;
                double rx = w * 0.22 + rnd.Range(0, 60), ry = h * 0.07 + rnd.Range(0, 30);
                c.Ellipse(cx, base, rx, ry, col);
            }
            c.Rect(0, (int)base, w - 1, h - 1, col);
        }
    }
    int houses = 0;
    if (!r.Int("houses", 0, 0, 12, &houses, err))
        return false;
    if (houses)
    {
        // Spread over the width, away from the middle where texts sit.
        Random rnd(path + "#houses");
        const char* walls[] = {"cream", "sand", "ash", "cream"};
        const char* roofs[] = {"roof", "brick", "darkwood", "slate"};
        for (int i = 0; i < houses; ++i)
        {
            Colour wall, roof;
            PaletteColour(walls[rnd.Range(0, 3)], &wall);
            PaletteColour(roofs[rnd.Range(0, 3)], &roof);
            const double slot = (double)w / houses, hw = rnd.Range(44, 64);
            const double x = slot * (i + 0.5) + rnd.Range(-20, 20);
            if (x > w * 0.3 && x < w * 0.7)
                continue;
            House(c, x, h * 0.84 + rnd.Range(-6, 6), hw, rnd.Range(1, 2), wall, roof, false);
        }
    }
    std::vector<Rect> tiles;
    for (int n = 1; n <= 39; ++n)
    {
        std::string key = "rect" + std::to_string(n), v = r.Str(key.c_str());
        if (v.empty())
            continue;
        size_t blank = v.find(' ');
        Colour col;
        Record one;
        one.params.push_back(
            {key, blank == std::string::npos ? std::string() : v.substr(blank + 1)});
        std::vector<Rect> rects;
        if (blank == std::string::npos || !PaletteColour(v.substr(0, blank), &col) ||
            !one.Rects(key.c_str(), &rects, err) || rects.size() != 1)
        {
            err = key + " takes COLOUR L,T,R,B";
            return false;
        }
        c.Rect(rects[0].l, rects[0].t, rects[0].r, rects[0].b, col);
        tiles.push_back(rects[0]);
    }
    if (!DrawPictures(r, ctx, c, err, tiles))
        return false;
    for (const Rect& o : outlines)
    {
        c.Rect(o.l - 3, o.t - 3, o.r + 3, o.b + 3, line);
        c.Rect(o.l - 1, o.t - 1, o.r + 1, o.b + 1, inside);
    }
    if (!DrawViews(r, ctx, c, err) || !DrawTexts(r, ctx, c, Shade(bg, -60), err))
        return false;
    return SavePicture(c, ctx, path, err);
}

} // namespace

DATA_KIND(screen, RenderScreen);

} // namespace datagen
