// town: a town map's background, 1024 x 768: open ground with tufts, and the
// shapes its drawN lines list, drawn in the order of their numbers.
//
//   path=maps/images/bkgnds/Level06.png  colour=grass  tufts=500
//   draw1=hill grass:-8 CX,CY,RX,RY          (a rise of ground, lit on top)
//   draw2=water lake X,Y;X,Y;...             (a pond or river with a shore)
//   draw3=road stone WIDTH X,Y;X,Y;...       (a road with kerbs)
//   draw4=path sand WIDTH X,Y;X,Y;...        (a footpath)
//   draw5=fence wood X,Y;X,Y;...             (rails and posts)
//   draw6=tree forest X,Y,R                  (a round crown over its shadow)
//   draw7=lot sand L,T,R,B                   (a plot's cleared ground)
//   draw8=field grass L,T,R,B                (a field in furrows)
//   draw9=rect stone L,T,R,B  draw10=ellipse lake CX,CY,RX,RY
//   draw11=trail brown WIDTH X,Y;X,Y;...     (a dashed way between places)
//   draw12=house cream X,Y,W                 (a small house standing on Y)
//
// A colour is a palette name, or NAME:PERCENT for a shade of it. Texts as the
// screen kind writes them (text1=FONT SIZE COLOUR ALIGN L,T,R,B WORDS) go on top;
// the picture is refused when one's ink comes near a water's shore or two
// say the same.
#include "tools/tvtool/data/DataLook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace datagen
{

namespace
{

bool TownColour(const std::string& s, Colour* out)
{
    size_t colon = s.find(':');
    if (!PaletteColour(s.substr(0, colon), out))
        return false;
    if (colon != std::string::npos)
    {
        char* end = nullptr;
        long pc = std::strtol(s.c_str() + colon + 1, &end, 10);
        if (!end || *end || pc < -100 || pc > 100)
            return false;
        *out = Shade(*out, (int)pc);
    }
    return true;
}

// "X,Y;X,Y;..." or "A,B,C,D" as numbers; want: how many per point.
bool Numbers(const std::string& s, size_t want, std::vector<double>* out)
{
    out->clear();
    std::string cur;
    for (size_t i = 0; i <= s.size(); ++i)
    {
        if (i == s.size() || s[i] == ',' || s[i] == ';')
        {
            char* end = nullptr;
            double v = std::strtod(cur.c_str(), &end);
            if (cur.empty() || !end || *end)
                return false;
            out->push_back(v);
            cur.clear();
        }
        else if (!std::isspace((unsigned char)s[i]))
            cur += s[i];
    }
    return !out->empty() && out->size() % want == 0;
}

void Polyline(Canvas& c, const std::vector<double>& p, double width, Colour col)
{
    for (size_t i = 2; i + 1 < p.size(); i += 2)
    {
        c.Line(p[i - 2], p[i - 1], p[i], p[i + 1], width, col);
        c.Ellipse(p[i], p[i + 1], width / 2, width / 2, col);
    }
    if (p.size() == 2)
        c.Ellipse(p[0], p[1], width / 2, width / 2, col);
}

std::vector<Point> Points(const std::vector<double>& p)
{
    std::vector<Point> pts;
    for (size_t i = 0; i + 1 < p.size(); i += 2)
        pts.push_back({p[i], p[i + 1]});
    return pts;
}

// A water's outline, by its drawN key.
struct Shore
{
    std::string key;
    std::vector<Point> pts;
};

// The shore line's half width, and the sea or land a text keeps beyond it.
const double kShoreHalf = 7, kTextGap = 3;

double PointToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double u = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    u = std::max(0.0, std::min(1.0, u));
    return std::hypot(p.x - (a.x + u * dx), p.y - (a.y + u * dy));
}

double Side(Point a, Point b, Point p)
{
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

bool Crosses(Point a, Point b, Point c, Point d)
{
    return Side(a, b, c) * Side(a, b, d) < 0 && Side(c, d, a) * Side(c, d, b) < 0;
}

// How far the segment a-b comes to the box [l, r] x [t, b].
double SegmentToBox(Point a, Point b, double l, double t, double r, double bt)
{
    auto in = [&](Point p) { return p.x >= l && p.x <= r && p.y >= t && p.y <= bt; };
    const Point box[4] = {{l, t}, {r, t}, {r, bt}, {l, bt}};
    if (in(a) || in(b))
        return 0;
    double d = 1e9;
    for (int k = 0; k < 4; ++k)
    {
        if (Crosses(a, b, box[k], box[(k + 1) % 4]))
            return 0;
        d = std::min(d, PointToSegment(box[k], a, b));
    }
    for (Point p : {a, b})
        d = std::min(
            d, std::hypot(std::max({l - p.x, 0.0, p.x - r}), std::max({t - p.y, 0.0, p.y - bt})));
    return d;
}

// Every text clear of every shore, inside the water (an island's land) or
// out of it, and no two texts alike.
bool CheckTexts(const std::vector<Shore>& shores, const std::vector<TextInk>& inks,
                std::string& err)
{
    for (size_t i = 0; i < inks.size(); ++i)
    {
        const TextInk& k = inks[i];
        for (size_t j = 0; j < i; ++j)
            if (inks[j].words == k.words)
            {
                err = k.key + " says \"" + k.words + "\" as " + inks[j].key + " does";
                return false;
            }
        if (k.r < k.l)
            continue;
        for (const Shore& s : shores)
            for (size_t a = 0; a < s.pts.size(); ++a)
                if (SegmentToBox(s.pts[a], s.pts[(a + 1) % s.pts.size()], k.l, k.t, k.r + 1,
                                 k.b + 1) < kShoreHalf + kTextGap)
                {
                    err = k.key + " \"" + k.words + "\" crosses the shore of " + s.key;
                    return false;
                }
    }
    return true;
}

// One drawN line: WHAT COLOUR [WIDTH] NUMBERS; a water's outline is kept.
bool DrawOne(Canvas& c, const std::string& line, Random& rnd, std::string& err,
             std::vector<Point>* shore)
{
    std::vector<std::string> w;
    size_t i = 0;
    while (i < line.size() && w.size() < 3)
    {
        while (i < line.size() && line[i] == ' ')
            ++i;
        size_t j = line.find(' ', i);
        const bool last = w.size() == 2 || j == std::string::npos;
        w.push_back(line.substr(i, last ? std::string::npos : j - i));
        i = last ? line.size() : j;
    }
    Colour col;
    if (w.size() < 3 || !TownColour(w[1], &col))
    {
        err = "\"" + line + "\": WHAT COLOUR ... with a palette colour";
        return false;
    }
    const std::string& what = w[0];
    const bool wide = what == "road" || what == "path" || what == "trail";
    double width = 0;
    std::string rest = w[2];
    if (wide)
    {
        size_t blank = rest.find(' ');
        width = std::atof(rest.substr(0, blank).c_str());
        rest = blank == std::string::npos ? std::string() : rest.substr(blank + 1);
    }
    std::vector<double> n;
    const bool four =
        what == "hill" || what == "lot" || what == "field" || what == "rect" || what == "ellipse";
    const bool three = what == "tree" || what == "house";
    const size_t per = four ? 4 : (three ? 3 : 2);
    if (!Numbers(rest, per, &n) || (four && n.size() != 4) || (three && n.size() != 3) ||
        (wide && width <= 0))
    {
        err = "\"" + line + "\": wrong numbers for " + what;
        return false;
    }
    if (what == "hill")
    {
        c.Ellipse(n[0], n[1], n[2], n[3], Shade(col, -6));
        c.Ellipse(n[0] - n[2] * 0.08, n[1] - n[3] * 0.1, n[2] * 0.9, n[3] * 0.85, col);
        c.Ellipse(n[0] - n[2] * 0.2, n[1] - n[3] * 0.3, n[2] * 0.5, n[3] * 0.4, Shade(col, 8));
    }
    else if (what == "water")
    {
        std::vector<Point> pts = Points(n);
        *shore = pts;
        Colour sand;
        PaletteColour("sand", &sand);
        for (size_t k = 0; k < pts.size(); ++k)
        {
            const Point& a = pts[k];
            const Point& b = pts[(k + 1) % pts.size()];
            c.Line(a.x, a.y, b.x, b.y, kShoreHalf * 2, sand);
            c.Ellipse(a.x, a.y, kShoreHalf, kShoreHalf, sand);
        }
        c.Polygon(pts, col);
        double l = 1e9, t = 1e9, r = -1e9, b = -1e9;
        for (const Point& p : pts)
        {
            l = std::min(l, p.x), r = std::max(r, p.x);
            t = std::min(t, p.y), b = std::max(b, p.y);
        }
        // Ripples inside the bounds where the water lies under them.
        for (int k = 0; k < (int)((r - l) * (b - t) / 2500); ++k)
        {
            double x = l + rnd.Range(0, (int)(r - l)), y = t + rnd.Range(0, (int)(b - t));
            bool inside = false;
            for (size_t a = 0, z = pts.size() - 1; a < pts.size(); z = a++)
                if ((pts[a].y > y) != (pts[z].y > y) &&
                    x < (pts[z].x - pts[a].x) * (y - pts[a].y) / (pts[z].y - pts[a].y) + pts[a].x)
                    inside = !inside;
            if (inside)
                c.Rect((int)x, (int)y, (int)x + rnd.Range(6, 14), (int)y + 1, Shade(col, 25));
        }
    }
    else if (what == "road")
    {
        Polyline(c, n, width + 4, Shade(col, -30));
        Polyline(c, n, width, col);
    }
    else if (what == "path")
        Polyline(c, n, width, col);
    else if (what == "fence")
    {
        for (size_t k = 2; k + 1 < n.size(); k += 2)
        {
            const double x0 = n[k - 2], y0 = n[k - 1], x1 = n[k], y1 = n[k + 1];
            const double len = std::hypot(x1 - x0, y1 - y0);
            c.Line(x0, y0 - 4, x1, y1 - 4, 2, col);
            c.Line(x0, y0 - 9, x1, y1 - 9, 2, col);
            for (double d = 0; d <= len; d += 12)
            {
                const double x = x0 + (x1 - x0) * d / len, y = y0 + (y1 - y0) * d / len;
                c.Rect((int)x - 1, (int)y - 13, (int)x + 1, (int)y, Shade(col, -25));
            }
        }
    }
    else if (what == "tree")
    {
        const double x = n[0], y = n[1], r = n[2];
        c.Ellipse(x + r * 0.3, y + r * 0.75, r * 0.9, r * 0.35, Colour{40, 60, 30});
        c.Rect((int)(x - r * 0.12), (int)(y), (int)(x + r * 0.12), (int)(y + r * 0.7),
               Colour{92, 62, 36});
        c.Ellipse(x, y - r * 0.2, r, r * 0.9, Shade(col, -20));
        c.Ellipse(x - r * 0.12, y - r * 0.3, r * 0.8, r * 0.72, col);
        c.Ellipse(x - r * 0.35, y - r * 0.5, r * 0.32, r * 0.28, Shade(col, 22));
    }
    else if (what == "lot")
    {
        c.RoundRect((int)n[0], (int)n[1], (int)n[2], (int)n[3], 10, Shade(col, -12));
        c.RoundRect((int)n[0] + 3, (int)n[1] + 3, (int)n[2] - 3, (int)n[3] - 3, 8, col);
    }
    else if (what == "field")
    {
        c.Rect((int)n[0], (int)n[1], (int)n[2], (int)n[3], col);
        for (int y = (int)n[1] + 3; y < (int)n[3]; y += 8)
            c.Rect((int)n[0] + 2, y, (int)n[2] - 2, y + 2, Shade(col, -18));
    }
    else if (what == "trail")
    {
        for (size_t k = 2; k + 1 < n.size(); k += 2)
        {
            const double x0 = n[k - 2], y0 = n[k - 1], x1 = n[k], y1 = n[k + 1];
            const double len = std::hypot(x1 - x0, y1 - y0);
            for (double d = 0; d < len; d += width * 3.5)
            {
                const double e = std::min(len, d + width * 2);
                c.Line(x0 + (x1 - x0) * d / len, y0 + (y1 - y0) * d / len, x0 + (x1 - x0) * e / len,
                       y0 + (y1 - y0) * e / len, width, col);
            }
        }
    }
    else if (what == "house")
    {
        Colour roof;
        PaletteColour("roof", &roof);
        House(c, n[0], n[1], n[2], 1, col, roof, false);
    }
    else if (what == "rect")
        c.Rect((int)n[0], (int)n[1], (int)n[2], (int)n[3], col);
    else if (what == "ellipse")
        c.Ellipse(n[0], n[1], n[2], n[3], col);
    else
    {
        err = "\"" + line + "\": " + what +
              " is not hill, water, road, path, trail, fence, tree, house, lot, field, rect or "
              "ellipse";
        return false;
    }
    return true;
}

bool RenderTown(const Record& r, Context& ctx, std::string& err)
{
    std::string path;
    Colour ground;
    int tufts = 0;
    if (!RecordPath(r, true, &path, err) || !r.Int("tufts", 400, 0, 5000, &tufts, err) ||
        !TownColour(r.Str("colour", "grass"), &ground))
    {
        if (err.empty())
            err = "colour takes a palette colour";
        return false;
    }
    Canvas c(*ctx.draw, 1024, 768);
    c.Fill(ground);
    Random rnd(path);
    for (int k = 0; k < tufts; ++k)
    {
        const int x = rnd.Range(0, 1023), y = rnd.Range(0, 767);
        c.Ellipse(x, y, rnd.Range(3, 9), rnd.Range(1, 3), Shade(ground, rnd.Range(0, 1) ? 7 : -7));
    }
    std::vector<Shore> shores;
    for (size_t k = 0; k < r.params.size(); ++k)
    {
        const std::string& name = r.params[k].first;
        if (name.size() < 5 || name.compare(0, 4, "draw") || !std::isdigit((unsigned char)name[4]))
            continue;
        Shore s{name, {}};
        if (!DrawOne(c, r.Find(name.c_str()), rnd, err, &s.pts))
            return false;
        if (!s.pts.empty())
            shores.push_back(s);
    }
    std::vector<TextInk> inks;
    if (!DrawTexts(r, ctx, c, Shade(ground, -60), err, &inks) || !CheckTexts(shores, inks, err))
        return false;
    return SavePicture(c, ctx, path, err);
}

} // namespace

DATA_KIND(town, RenderTown);

} // namespace datagen
