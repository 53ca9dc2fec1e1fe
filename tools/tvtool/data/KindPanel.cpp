// panel: a dialog's pictures. look=box is a frame of paper in a wooden border
// with a rule under the title area (rule=Y, 98 unless given), with
// columns=LEFT,WIDTH,COUNT faint dividers between text columns, and with
// ground=Y a meadow from Y to the paper's foot (hills, trees at either
// end) for the buttons to stand in; look=ribbon is a header banner with folded
// tails and its label; look=plate is a flat rounded plate with a darker rim
// (a strip the program draws its own text on; inset=L,T,R,B leaves that much
// transparent on each side, or with back=COLOUR that colour: a plate laid on
// a dialog's paper that covers what was drawn there; band=COLOUR L,T,R,B a
// strip of another colour on it; viewN=PATH L,T,R,B [dim] [lock] puts a made
// picture there, see DataLook.h); look=tip is a card of paper in
// a rim inset by margin=M on every side, with pointer=1..9 (keypad side; 5
// none) a pointer in the margin whose point touches the frame's edge there.
//
//   path=GAME/IMAGES/MESSAGEBOXES/01.png  look=box  size=600,400
//   path=GAME/IMAGES/MESSAGEBOXHEADERS/DEFAULT/01.png  look=ribbon  size=360,64  label=TOVARRA
#include "tools/tvtool/data/DataLook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <strings.h>

namespace datagen
{

namespace
{

// Hills and trees on a w x h canvas of their own, its lower corners cut
// round to fit the paper's.
void Meadow(Canvas& m, const std::string& seed)
{
    const int w = m.W(), h = m.H();
    Colour back, front, trunk, leaf;
    PaletteColour("grass", &front);
    PaletteColour("forest", &leaf);
    PaletteColour("darkwood", &trunk);
    front = Shade(front, 20);
    back = Shade(front, 30);
    const Colour clear{255, 0, 255};
    Random rnd(seed);
    for (int i = 0; i < 5; ++i)
        m.Ellipse(w * (i + 0.5) / 5 + rnd.Range(-30, 30), h * 0.42, w * 0.16, h * 0.34, back);
    m.Rect(0, (int)(h * 0.42), w - 1, h - 1, back);
    for (int i = 0; i < 4; ++i)
        m.Ellipse(w * (i + 0.5) / 4 + rnd.Range(-40, 40), h * 0.72, w * 0.2, h * 0.3, front);
    m.Rect(0, (int)(h * 0.72), w - 1, h - 1, front);
    // Two trees at either end, clear of the buttons' row (a wide row of
    // three reaches within 40 pixels of the paper's sides).
    for (double x : {w * 0.022, w * 0.048, w * 0.952, w * 0.978})
    {
        const double base = h * 0.72 + rnd.Range(-4, 2);
        m.Rect((int)x - 2, (int)base - 12, (int)x + 2, (int)base, trunk);
        m.Ellipse(x, base - 20, 8, 12, leaf);
    }
    const int rad = 9;
    for (int y = h - rad; y < h; ++y)
        for (int x = 0; x < rad; ++x)
        {
            const double dx = rad - x - 0.5, dy = y - (h - rad) + 0.5;
            if (dx * dx + dy * dy > rad * rad)
            {
                m.Rect(x, y, x, y, clear);
                m.Rect(w - 1 - x, y, w - 1 - x, y, clear);
            }
        }
}

bool Box(const Record& r, Context& ctx, Canvas& c, std::string& err)
{
    Colour border, paper;
    std::vector<int> cols;
    int ruleY = 0, groundY = 0;
    if (!RecordColour(r, "border", "wood", &border, err) ||
        !RecordColour(r, "colour", "cream", &paper, err) || !r.Ints("columns", 3, &cols, err) ||
        !r.Int("rule", 98, 20, c.H() - 20, &ruleY, err) ||
        !r.Int("ground", 0, 0, c.H() - 40, &groundY, err))
        return false;
    const int w = c.W(), h = c.H();
    const Colour dark = Shade(border, -45);
    Panel(c, 0, 0, w - 1, h - 1, 22, 3, dark, border);
    c.RoundRect(4, 4, w - 5, h - 5, 19, Shade(border, 12));
    c.RoundRect(6, 6, w - 7, h - 7, 17, border);
    Panel(c, 13, 13, w - 14, h - 14, 12, 3, dark, paper);
    // Corner studs in the wood and the rule under the title.
    const Colour stud = Shade(border, 45);
    for (int x : {26, w - 27})
        for (int y : {8, h - 9})
        {
            c.Ellipse(x + 0.5, y + 0.5, 3.5, 3.5, dark);
            c.Ellipse(x + 0.5, y + 0.5, 2, 2, stud);
        }
    const Colour rule = Shade(paper, -14);
    c.Rect(60, ruleY, w - 61, ruleY + 1, rule);
    for (size_t i = 0; cols.size() == 3 && (int)i + 1 < cols[2]; ++i)
    {
        int x = cols[0] + cols[1] * ((int)i + 1) - 3;
        if (x > 0 && x < w - 1)
            c.Rect(x - 1, 120, x, h - 100, rule);
    }
    if (groundY > 16)
    {
        Canvas m(*ctx.draw, w - 32, h - 16 - groundY);
        std::vector<uint8_t> px;
        Meadow(m, r.Str("path"));
        if (!m.Pixels(px))
        {
            err = "the meadow could not be drawn";
            return false;
        }
        c.Paste(16 + m.W() / 2.0, groundY + m.H() / 2.0, px, m.W(), m.H(), 100);
    }
    return true;
}

bool Ribbon(const Record& r, Context& ctx, Canvas& c, std::string& err)
{
    Colour cloth, ink;
    int size = 0;
    std::string label = r.Str("label");
    if (!RecordColour(r, "colour", "roof", &cloth, err) ||
        !RecordColour(r, "ink", "cream", &ink, err) ||
        !r.Int("textsize", c.H() / 2, 6, 200, &size, err))
        return false;
    const double w = c.W(), h = c.H(), tail = h * 0.9, band = h * 0.16;
    const Colour back = Shade(cloth, -35), edge = Shade(cloth, -55);
    // Tails behind the band, folded under it.
    c.Polygon({{0, band * 2}, {tail, band * 2}, {tail, h - 1}, {0, h - 1}, {tail * 0.35, h * 0.6}},
              back);
    c.Polygon({{w, band * 2},
               {w - tail, band * 2},
               {w - tail, h - 1},
               {w, h - 1},
               {w - tail * 0.35, h * 0.6}},
              back);
    c.Polygon({{tail * 0.55, h - band}, {tail, h - band}, {tail, h}}, edge);
    c.Polygon({{w - tail * 0.55, h - band}, {w - tail, h - band}, {w - tail, h}}, edge);
    c.Rect((int)(tail * 0.55), 0, (int)(w - tail * 0.55) - 1, (int)(h - band) - 1, edge);
    c.Rect((int)(tail * 0.55) + 2, 2, (int)(w - tail * 0.55) - 3, (int)(h - band) - 3, cloth);
    if (!label.empty())
    {
        const Colour shadow = edge;
        if (!c.Text(*ctx.fonts, "Title", size, ink, label, (int)(tail * 0.55), 0,
                    (int)(w - tail * 0.55) - 1, (int)(h - band) - 1, 0, &shadow, 1, 1))
        {
            err = "cannot draw the label";
            return false;
        }
    }
    return true;
}

bool Plate(const Record& r, Canvas& c, std::string& err)
{
    Colour colour;
    if (!RecordColour(r, "colour", "night", &colour, err))
        return false;
    std::vector<int> in;
    if (!r.Ints("inset", 4, &in, err))
        return false;
    if (in.size() != 4)
        in.assign(4, 0);
    const int l = in[0], t = in[1], rr = c.W() - 1 - in[2], b = c.H() - 1 - in[3];
    if (rr < l || b < t)
    {
        err = "the inset leaves no plate";
        return false;
    }
    if (!r.Str("back").empty())
    {
        Colour back;
        if (!RecordColour(r, "back", "cream", &back, err))
            return false;
        c.Rect(0, 0, c.W() - 1, c.H() - 1, back);
    }
    // radius=N rounds the corners less than the half-round ends.
    int radius = 0;
    if (!r.Int("radius", std::min(rr - l + 1, b - t + 1) / 2, 2, 1000, &radius, err))
        return false;
    c.RoundRect(l, t, rr, b, radius, Shade(colour, -40));
    c.RoundRect(l + 1, t + 1, rr - 1, b - 1, radius - 1, colour);
    // band=COLOUR L,T,R,B: a lighter strip the program's dark text reads on.
    const std::string band = r.Str("band");
    if (band.empty())
        return true;
    char name[32] = {0};
    int bl = 0, bt = 0, br = 0, bb = 0;
    Colour bandColour;
    if (std::sscanf(band.c_str(), "%31s %d,%d,%d,%d", name, &bl, &bt, &br, &bb) != 5 ||
        !PaletteColour(name, &bandColour) || bl > br || bt > bb)
    {
        err = "band=" + band + " is not COLOUR L,T,R,B with a colour of the palette";
        return false;
    }
    c.RoundRect(bl, bt, br, bb, std::min(4, (bb - bt) / 2), bandColour);
    return true;
}

bool SpeechBubble(const Record& r, Canvas& c, std::string& err)
{
    Colour paper, rim;
    int tail = 0;
    if (!RecordColour(r, "colour", "white", &paper, err) ||
        !RecordColour(r, "border", "ink", &rim, err) ||
        !r.Int("tail", 14, 4, c.W() / 2, &tail, err))
        return false;
    const int w = c.W() - tail, h = c.H(), radius = std::min(w, h) / 3;
    const double mid = h * 0.45;
    c.Polygon({{w - 12.0, mid - 10}, {c.W() - 1.0, mid + 2}, {w - 12.0, mid + 12}}, rim);
    Panel(c, 0, 0, w - 1, h - 1, radius, 2, rim, paper);
    c.Polygon({{w - 14.0, mid - 7}, {c.W() - 5.0, mid + 2}, {w - 14.0, mid + 9}}, paper);
    return true;
}

bool TipCard(const Record& r, Canvas& c, std::string& err)
{
    Colour paper, rim;
    int margin = 0, pointer = 0;
    if (!RecordColour(r, "colour", "cream", &paper, err) ||
        !RecordColour(r, "border", "wood", &rim, err) ||
        !r.Int("margin", 0, 0, std::min(c.W(), c.H()) / 3, &margin, err) ||
        !r.Int("pointer", 5, 1, 9, &pointer, err))
        return false;
    const int w = c.W(), h = c.H(), m = margin;
    const double px = (pointer - 1) % 3 * 0.5 * (w - 1),
                 py = (2 - (pointer - 1) / 3) * 0.5 * (h - 1);
    if (pointer != 5)
    {
        // A wedge from the card's nearer edge (or corner) out to the point.
        const double cx = w / 2.0, cy = h / 2.0, spread = m * 0.9;
        const double bx = px + (cx - px) * 0.35, by = py + (cy - py) * 0.35;
        const double dx = cx - px, dy = cy - py, len = std::max(1.0, std::sqrt(dx * dx + dy * dy));
        const double nx = -dy / len * spread, ny = dx / len * spread;
        c.Polygon({{px, py}, {bx + nx, by + ny}, {bx - nx, by - ny}}, Shade(rim, -30));
        c.Polygon({{px + dx / len * 4, py + dy / len * 4},
                   {bx + nx * 0.7, by + ny * 0.7},
                   {bx - nx * 0.7, by - ny * 0.7}},
                  rim);
    }
    Panel(c, m, m, w - 1 - m, h - 1 - m, 18, 3, Shade(rim, -40), paper);
    return true;
}

bool RenderPanel(const Record& r, Context& ctx, std::string& err)
{
    std::string path, look = r.Str("look", "box");
    int w = 0, h = 0;
    if (!RecordPath(r, true, &path, err) || !RecordSize(r, 600, 400, &w, &h, err))
        return false;
    Canvas c(*ctx.draw, w, h);
    bool ok;
    if (!strcasecmp(look.c_str(), "box"))
        ok = Box(r, ctx, c, err);
    else if (!strcasecmp(look.c_str(), "ribbon"))
        ok = Ribbon(r, ctx, c, err);
    else if (!strcasecmp(look.c_str(), "plate"))
        ok = Plate(r, c, err);
    else if (!strcasecmp(look.c_str(), "bubble"))
        ok = SpeechBubble(r, c, err);
    else if (!strcasecmp(look.c_str(), "tip"))
        ok = TipCard(r, c, err);
    else
    {
        err = "look=" + look + " is not box, ribbon, plate, bubble or tip";
        return false;
    }
    return ok && DrawPictures(r, ctx, c, err) && DrawViews(r, ctx, c, err) &&
           DrawTexts(r, ctx, c, Colour{0, 0, 0}, err) && SavePicture(c, ctx, path, err);
}

} // namespace

DATA_KIND(panel, RenderPanel);

} // namespace datagen
