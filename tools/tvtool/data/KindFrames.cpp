// frames: a series of pictures in one folder, numbered from from=N (1; 0 to
// 999): recoloured (colours=A,B,...), turned (turn=DEGREES a frame), scaled
// (scales=PERCENT,...), lifted (heights=PIXELS,...), a text revealed letter
// by letter, or alike; number=true draws the frame's number on each. A plate=COLOUR fills the picture first (text drawn
// over the key would fringe). place=DX,DY draws each picture that far from
// the middle of a frame grown to keep it there (the game centres a frame on
// its point, so the mark moves off the point without moving the point).
//
//   path=LOGO/IMAGES/STAR  shape=star  from=0  count=4  size=72,72  turn=18
//   shape=ball (mark=SIGN: a sign in the ink colour on it) | star | text (text=WORDS, textsize=N) | blank (clear frames)
//         | arrow (dir=N: keypad direction, its tip at the frame's edge)
//         | sign (a sale sign on its post, scaled from its foot)
//         | tag (text=WORD on a board with a rim, in the air, scaled from
//           the middle)
//         | puff (a puff of smoke or chaff) | pin (a map pin, its point at the foot)
//         | crew (three workers) | field (a ploughed field) | bricks (a pallet)
//         | ring (a mark round the middle, open inside)
//         | stamp (text=WORDS in a rubber stamp's double frame, clear inside,
//           worn in places and turned by turn=DEGREES)
//         | construct (a house going up, stage by frame) | rubble (a house
//           coming down, stage by frame)
//         | goals (goals=KIND+KIND/...: a frame's goals side by side, frames
//           parted by '/', or one list for every frame; kinds house,
//           construct, upgrade, buy, sell, rent, money, blueprint, gift,
//           permit;
//           KIND:WORDS puts the words under the icon in the ink colour
//           at textsize, each goal a column, the picture as wide as they
//           need up to the size's width)
#include "tools/tvtool/data/DataLook.h"

#include <cmath>
#include <cstdlib>
#include <numeric>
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

// A ball on its shadow; *disc gets its middle and diameter.
void Ball(Canvas& c, Colour col, int lift, int scale, Point* disc, double* diameter)
{
    const double d = (c.W() - 8) * scale / 100.0, cx = c.W() / 2.0;
    const double cy = c.H() - 6 - d / 2 - lift;
    *disc = {cx, cy};
    *diameter = d;
    const double shadowW = d / 2 * (1.0 - 0.5 * lift / (double)c.H());
    Colour shadow;
    PaletteColour("slate", &shadow);
    c.Ellipse(cx, c.H() - 5, shadowW, 3, Shade(shadow, -50));
    c.Ellipse(cx, cy, d / 2, d / 2, Shade(col, -45));
    c.Ellipse(cx, cy, d / 2 - 2, d / 2 - 2, col);
    c.Ellipse(cx - d * 0.16, cy - d * 0.16, d * 0.16, d * 0.12, Shade(col, 55));
}

// A coin seen face on, in the air (no shadow): a dark rim, a light edge, a
// raised ring round the face and a glint; *disc gets its middle and diameter.
void Coin(Canvas& c, Colour col, int scale, Point* disc, double* diameter)
{
    const double d = (c.W() - 4) * scale / 100.0, cx = c.W() / 2.0, cy = c.H() / 2.0;
    *disc = {cx, cy};
    *diameter = d;
    c.Ellipse(cx, cy, d / 2, d / 2, Shade(col, -55));
    if (d < 10)
    {
        c.Ellipse(cx, cy, d / 2 - 1, d / 2 - 1, col);
        return;
    }
    c.Ellipse(cx, cy, d / 2 - 1.2, d / 2 - 1.2, Shade(col, 30));
    c.Ellipse(cx, cy, d / 2 - 2.6, d / 2 - 2.6, Shade(col, -25));
    c.Ellipse(cx, cy, d / 2 - 3.6, d / 2 - 3.6, col);
    c.Ellipse(cx - d * 0.2, cy - d * 0.24, d * 0.09, d * 0.05, Shade(col, 70));
}

// A tag seen face on, in the air (no shadow), grown from the frame's middle:
// a board in the colour with a dark rim, a light line inside it and a sheen
// along its top; board gets the board's box (l, t, r, b, inclusive).
void Tag(Canvas& c, Colour col, int scale, int board[4])
{
    const double bw = (c.W() - 4) * scale / 100.0, bh = (c.H() - 4) * scale / 100.0;
    const int l = (int)std::lround((c.W() - bw) / 2), t = (int)std::lround((c.H() - bh) / 2);
    const int r = c.W() - 1 - l, b = c.H() - 1 - t, radius = std::max(1, (b - t) / 4);
    board[0] = l, board[1] = t, board[2] = r, board[3] = b;
    c.RoundRect(l, t, r, b, radius, Shade(col, -55));
    if (r - l < 10 || b - t < 7)
    {
        c.RoundRect(l + 1, t + 1, r - 1, b - 1, radius, col);
        return;
    }
    c.RoundRect(l + 1, t + 1, r - 1, b - 1, radius, Shade(col, 45));
    c.RoundRect(l + 2, t + 2, r - 2, b - 2, radius - 1, col);
    c.Rect(l + 3, t + 3, r - 3, t + 2 + (b - t) / 5, Shade(col, 14));
}

// A map pin: a round head on a needle whose point is the frame's foot.
void Pin(Canvas& c, Colour col)
{
    Colour steel, shadow;
    PaletteColour("ash", &steel);
    PaletteColour("slate", &shadow);
    const double d = c.W() - 8, cx = c.W() / 2.0, cy = 3 + d / 2, foot = c.H() - 2.0;
    c.Ellipse(cx + 3, foot, d * 0.3, 1.8, Shade(shadow, -50));
    c.Line(cx, cy, cx, foot, 2.2, Shade(steel, -40));
    c.Line(cx - 0.5, cy, cx - 0.5, foot - 1, 1, steel);
    c.Ellipse(cx, cy, d / 2, d / 2, Shade(col, -45));
    c.Ellipse(cx, cy, d / 2 - 2, d / 2 - 2, col);
    c.Ellipse(cx - d * 0.16, cy - d * 0.16, d * 0.16, d * 0.12, Shade(col, 55));
}

// Flood water round a house's foot: a wide pool with a shine, a ripple
// that swells with the scale and drops splashing into it.
void Flood(Canvas& c, Colour col, int scale)
{
    const double w = c.W(), h = c.H(), cx = w / 2.0, cy = h * 0.62;
    const double rx = w * 0.47, ry = h * 0.3;
    c.Ellipse(cx, cy, rx, ry, Shade(col, -40));
    c.Ellipse(cx, cy, rx - 1.5, ry - 1.5, col);
    c.Ellipse(cx - rx * 0.3, cy - ry * 0.45, rx * 0.35, ry * 0.18, Shade(col, 30));
    const double k = scale / 100.0, qx = rx * 0.62 * k, qy = ry * 0.55 * k;
    c.Ellipse(cx + rx * 0.1, cy + ry * 0.1, qx, qy, Shade(col, 60));
    c.Ellipse(cx + rx * 0.1, cy + ry * 0.1, qx - 1.6, qy - 1.3, col);
    // Two drops, one high while the other lands.
    const double fall = (1.0 - k) * h * 0.9;
    const Point drops[] = {{cx - rx * 0.55, cy - ry - 2 - fall},
                           {cx + rx * 0.6, cy - ry - 2 - (h * 0.36 - fall)}};
    for (const Point& d : drops)
    {
        const double r = std::max(1.6, h * 0.07);
        c.Polygon({{d.x, d.y - r * 2.2}, {d.x - r, d.y}, {d.x + r, d.y}}, Shade(col, 20));
        c.Ellipse(d.x, d.y, r, r, Shade(col, 20));
    }
}

// A puff of smoke or chaff: three round lobes, a lighter top.
void Puff(Canvas& c, Colour col, int scale)
{
    const double r = (std::min(c.W(), c.H()) - 4) / 2.0 * scale / 100.0;
    const double cx = c.W() / 2.0, cy = c.H() / 2.0 + r * 0.2;
    const Point lobes[] = {{cx - r * 0.45, cy}, {cx + r * 0.45, cy}, {cx, cy - r * 0.4}};
    for (const Point& p : lobes)
        c.Ellipse(p.x, p.y, r * 0.55 + 1, r * 0.55 + 1, Shade(col, -35));
    for (const Point& p : lobes)
        c.Ellipse(p.x, p.y, r * 0.55, r * 0.55, col);
    c.Ellipse(cx - r * 0.1, cy - r * 0.55, r * 0.3, r * 0.18, Shade(col, 40));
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

// A flower seen from above: five round petals round a gold heart.
void Flower(Canvas& c, Colour col, int turnDegrees, int scale)
{
    const double cx = c.W() / 2.0, cy = c.H() / 2.0;
    const double r = (std::min(c.W(), c.H()) / 2.0 - 1) * scale / 100.0, pr = r * 0.42;
    for (int k = 0; k < 5; ++k)
    {
        const double a = (turnDegrees - 90 + k * 72) * M_PI / 180.0;
        c.Ellipse(cx + (r - pr) * std::cos(a), cy + (r - pr) * std::sin(a), pr, pr, col);
    }
    c.Ellipse(cx, cy, r * 0.32, r * 0.32, Pal("gold"));
}

// A firework's burst: sparks on rays from the middle, as far out as the
// scale says; from a scale of 80 on, the sparks thin out as they burn.
void Burst(Canvas& c, Colour col, int turnDegrees, int scale)
{
    const double cx = c.W() / 2.0, cy = c.H() / 2.0;
    const double reach = (std::min(c.W(), c.H()) / 2.0 - 3) * scale / 100.0;
    const int rays = 12;
    const double spark = std::max(1.2, std::min(c.W(), c.H()) / 30.0);
    for (int k = 0; k < rays; ++k)
    {
        const double a = (turnDegrees + k * 360.0 / rays) * M_PI / 180.0;
        for (int d = 1; d <= 3; ++d)
        {
            const double f = reach * (0.4 + 0.2 * d);
            if (scale > 80 && d < 3)
                continue;
            const double size = spark * (d == 3 ? 1.4 : 1.0);
            c.Ellipse(cx + f * std::cos(a), cy + f * std::sin(a), size, size,
                      d == 3 ? Shade(col, 45) : col);
        }
    }
}

// An arrow pointing to keypad direction dir (2 down, 8 up, 4 left, 6 right,
// 1, 3, 7, 9 the corners), its tip 4 pixels inside the frame's edge, where
// the game puts the point it shows.
void Arrow(Canvas& c, Colour col, int dir)
{
    const int dx = (dir == 3 || dir == 6 || dir == 9) - (dir == 1 || dir == 4 || dir == 7);
    const int dy = (dir == 1 || dir == 2 || dir == 3) - (dir == 7 || dir == 8 || dir == 9);
    const double cx = c.W() / 2.0, cy = c.H() / 2.0, hw = c.W() / 2.0 - 4, hh = c.H() / 2.0 - 4;
    const double len = std::hypot(dx, dy) > 0 ? std::hypot(dx, dy) : 1;
    const double ux = dx / len, uy = (dx || dy) ? dy / len : 1, nx = -uy, ny = ux;
    const Point tip{cx + (dx || dy ? dx : 0) * hw, cy + (dx || dy ? dy : 1) * hh};
    // A straight arrow runs the frame's length and is as broad as the frame;
    // a slanting one fits its smaller side.
    const bool straight = !dx || !dy;
    const double size = straight ? 2 * (dx ? hw : hh) : std::min(hw, hh) * 2;
    const double across = straight ? 2 * (dx ? hh : hw) : size;
    const double headLen = size * 0.5, headW = across * 0.72, shaftW = across * 0.3;
    const Point base{tip.x - ux * headLen, tip.y - uy * headLen};
    const Point tail{tip.x - ux * size * 0.95, tip.y - uy * size * 0.95};
    auto shape = [&](double grow)
    {
        const double h = headW / 2 + grow, s = shaftW / 2 + grow;
        return std::vector<Point>{{tip.x + ux * grow, tip.y + uy * grow},
                                  {base.x + nx * h, base.y + ny * h},
                                  {base.x + nx * s, base.y + ny * s},
                                  {tail.x + nx * s - ux * grow, tail.y + ny * s - uy * grow},
                                  {tail.x - nx * s - ux * grow, tail.y - ny * s - uy * grow},
                                  {base.x - nx * s, base.y - ny * s},
                                  {base.x - nx * h, base.y - ny * h}};
    };
    c.Polygon(shape(0), Shade(col, -45));
    // The inside, one pixel in from the dark rim.
    std::vector<Point> in = shape(0);
    double mx = 0, my = 0;
    for (const Point& p : in)
        mx += p.x / in.size(), my += p.y / in.size();
    for (Point& p : in)
    {
        const double d = std::hypot(p.x - mx, p.y - my);
        if (d > 2)
            p = {p.x - (p.x - mx) * 1.6 / d, p.y - (p.y - my) * 1.6 / d};
    }
    c.Polygon(in, col);
}

// A sale sign on its post, growing from its foot: the board in the colour.
void SaleSign(Canvas& c, Colour col, int scale)
{
    Colour wood, shadow;
    PaletteColour("darkwood", &wood);
    PaletteColour("slate", &shadow);
    const double f = scale / 100.0, cx = c.W() / 2.0, foot = c.H() - 3.0;
    const double bw = (c.W() - 4) * f, bh = bw * 0.62, top = foot - c.H() * 0.32 * f - bh;
    c.Ellipse(cx, foot + 0.5, bw * 0.35, 1.8, Shade(shadow, -50));
    c.Line(cx, foot, cx, top + bh, std::max(1.5, 2.5 * f), wood);
    c.Rect((int)(cx - bw / 2), (int)top, (int)(cx + bw / 2), (int)(top + bh), Shade(col, -45));
    c.Rect((int)(cx - bw / 2) + 1, (int)top + 1, (int)(cx + bw / 2) - 1, (int)(top + bh) - 1, col);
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

// A rubber stamp: the words between two stars in a double frame, all in the
// colour with the inside left clear, worn in places and turned by `turn`
// degrees about the middle. False when the picture cannot be read back.
bool Stamp(Canvas& c, Context& ctx, Colour col, const std::string& words, int size, int turn)
{
    const int w = c.W(), h = c.H();
    const double a = turn * M_PI / 180, ca = std::cos(a), sa = std::sin(std::fabs(a));
    // The largest box of the picture's proportions that still fits once turned.
    const double k = std::min((w - 4) / (w * ca + h * sa), (h - 4) / (w * sa + h * ca));
    const int bw = (int)(w * k), bh = (int)(h * k), l = (w - bw) / 2, t = (h - bh) / 2;
    const Colour key{255, 0, 255};
    Canvas flat(*ctx.draw, w, h);
    flat.RoundRect(l, t, l + bw - 1, t + bh - 1, 10, col);
    flat.RoundRect(l + 4, t + 4, l + bw - 5, t + bh - 5, 7, key);
    flat.RoundRect(l + 6, t + 6, l + bw - 7, t + bh - 7, 6, col);
    flat.RoundRect(l + 8, t + 8, l + bw - 9, t + bh - 9, 5, key);
    const unsigned hard = TEXTFLAG_NOANTIALIAS;
    const int star = std::max(8, size * 2 / 3), gap = 12 + star;
    flat.Text(*ctx.fonts, "Title", size, col, words, l + gap, t + 8, l + bw - 1 - gap, t + bh - 9,
              hard);
    flat.Text(*ctx.fonts, "Primary", star, col, "★", l + 10, t + 8, l + gap, t + bh - 9, hard);
    flat.Text(*ctx.fonts, "Primary", star, col, "★", l + bw - 1 - gap, t + 8, l + bw - 11,
              t + bh - 9, hard);
    std::vector<uint8_t> src, out((size_t)w * h * 4);
    if (!flat.Pixels(src))
        return false;
    const double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, sn = std::sin(a);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Nearest pixel of the upright stamp; a fixed scatter of worn ink.
            const int sx = (int)std::lround(cx + (x - cx) * ca + (y - cy) * sn);
            const int sy = (int)std::lround(cy - (x - cx) * sn + (y - cy) * ca);
            uint8_t* q = &out[((size_t)y * w + x) * 4];
            unsigned wear = (unsigned)(x / 2) * 73856093u ^ (unsigned)(y / 2) * 19349663u;
            wear = (wear ^ wear >> 13) * 0x5bd1e995u;
            const bool ink = sx >= 0 && sy >= 0 && sx < w && sy < h &&
                             src[((size_t)sy * w + sx) * 4 + 3] != 0 && (wear >> 15) % 9 != 0;
            const uint8_t* p = ink ? &src[((size_t)sy * w + sx) * 4] : nullptr;
            q[0] = p ? p[0] : 255;
            q[1] = p ? p[1] : 0;
            q[2] = p ? p[2] : 255;
            q[3] = 255;
        }
    c.Put(0, 0, out, w, h);
    return true;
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

// A house of the set's look in the cell (x, y, size).
void HouseIcon(Canvas& c, double x, double y, double s, Colour roof, bool bFrameOnly)
{
    Colour wall, door;
    PaletteColour("cream", &wall);
    PaletteColour("darkwood", &door);
    const double l = x + s * 0.18, r = x + s * 0.82, top = y + s * 0.48, bottom = y + s * 0.92;
    if (bFrameOnly)
    {
        // Posts and beams of a house going up.
        for (int k = 0; k < 4; ++k)
        {
            const double px = l + (r - l) * k / 3.0;
            c.Line(px, top, px, bottom, 3, Shade(door, 25));
        }
        c.Line(l, top, r, top, 3, Shade(door, 25));
        c.Line(l, bottom, r, bottom, 3, Shade(door, 25));
        c.Line(l, top, x + s * 0.5, y + s * 0.16, 3, Shade(door, 25));
        c.Line(r, top, x + s * 0.5, y + s * 0.16, 3, Shade(door, 25));
        return;
    }
    c.Rect((int)l, (int)top, (int)r, (int)bottom, Shade(wall, -30));
    c.Rect((int)l + 2, (int)top, (int)r - 2, (int)bottom - 2, wall);
    c.Polygon({{x + s * 0.08, top + 2}, {x + s * 0.5, y + s * 0.12}, {x + s * 0.92, top + 2}},
              Shade(roof, -35));
    c.Polygon({{x + s * 0.14, top}, {x + s * 0.5, y + s * 0.17}, {x + s * 0.86, top}}, roof);
    c.Rect((int)(x + s * 0.44), (int)(y + s * 0.68), (int)(x + s * 0.56), (int)bottom - 2, door);
}

void CoinIcon(Canvas& c, double cx, double cy, double rad)
{
    Colour gold;
    PaletteColour("gold", &gold);
    c.Ellipse(cx, cy, rad, rad, Shade(gold, -45));
    c.Ellipse(cx, cy, rad - 2, rad - 2, gold);
    c.Ellipse(cx - rad * 0.3, cy - rad * 0.3, rad * 0.3, rad * 0.25, Shade(gold, 55));
}

// One goal kind's picture in the square cell at (x, y) of side s, on bg.
bool GoalIcon(Canvas& c, const std::string& kind, double x, double y, double s, Colour bg)
{
    Colour roof, paper, wood, lake;
    PaletteColour("roof", &roof);
    PaletteColour("cream", &paper);
    PaletteColour("darkwood", &wood);
    PaletteColour("lake", &lake);
    if (kind == "house")
        HouseIcon(c, x, y, s, roof, false);
    else if (kind == "construct")
    {
        HouseIcon(c, x, y, s, roof, true);
        // A hammer over the frame.
        c.Line(x + s * 0.62, y + s * 0.22, x + s * 0.9, y + s * 0.5, 3, Shade(wood, 30));
        c.Line(x + s * 0.52, y + s * 0.32, x + s * 0.72, y + s * 0.12, 6, Shade(paper, -110));
    }
    else if (kind == "buy" || kind == "sell")
    {
        HouseIcon(c, x, y, s * 0.8, roof, false);
        if (kind == "buy")
            CoinIcon(c, x + s * 0.74, y + s * 0.7, s * 0.2);
        else
        {
            // A sale board on its post.
            c.Line(x + s * 0.78, y + s * 0.35, x + s * 0.78, y + s * 0.95, 3, wood);
            c.Rect((int)(x + s * 0.58), (int)(y + s * 0.32), (int)(x + s * 0.98),
                   (int)(y + s * 0.58), Shade(paper, -60));
            c.Rect((int)(x + s * 0.6), (int)(y + s * 0.34), (int)(x + s * 0.96),
                   (int)(y + s * 0.56), roof);
        }
    }
    else if (kind == "rent")
    {
        // A key.
        Colour gold;
        PaletteColour("gold", &gold);
        c.Ellipse(x + s * 0.3, y + s * 0.5, s * 0.18, s * 0.18, Shade(gold, -45));
        c.Ellipse(x + s * 0.3, y + s * 0.5, s * 0.07, s * 0.07, bg);
        c.Line(x + s * 0.45, y + s * 0.5, x + s * 0.9, y + s * 0.5, 5, Shade(gold, -45));
        c.Line(x + s * 0.8, y + s * 0.5, x + s * 0.8, y + s * 0.66, 4, Shade(gold, -45));
        c.Line(x + s * 0.7, y + s * 0.5, x + s * 0.7, y + s * 0.62, 4, Shade(gold, -45));
    }
    else if (kind == "upgrade")
    {
        HouseIcon(c, x, y, s * 0.8, roof, false);
        Colour gold;
        PaletteColour("gold", &gold);
        const double cx = x + s * 0.78, cy = y + s * 0.3, r = s * 0.2;
        std::vector<Point> star;
        for (int k = 0; k < 10; ++k)
        {
            const double a = -M_PI / 2 + k * M_PI / 5, rad = k % 2 ? r * 0.45 : r;
            star.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
        }
        c.Polygon(star, gold);
    }
    else if (kind == "gift")
    {
        // A wrapped box under a bow.
        Colour box, ribbon;
        PaletteColour("roof", &box);
        PaletteColour("gold", &ribbon);
        const int l = (int)(x + s * 0.18), r = (int)(x + s * 0.82), t = (int)(y + s * 0.38),
                  b = (int)(y + s * 0.9);
        c.Rect(l, t, r, b, Shade(box, -35));
        c.Rect(l + 2, t + 2, r - 2, b - 2, box);
        c.Rect((int)(x + s * 0.45), t, (int)(x + s * 0.55), b, ribbon);
        c.Rect(l, (int)(y + s * 0.52), r, (int)(y + s * 0.6), ribbon);
        c.Ellipse(x + s * 0.38, y + s * 0.3, s * 0.12, s * 0.08, ribbon);
        c.Ellipse(x + s * 0.62, y + s * 0.3, s * 0.12, s * 0.08, ribbon);
    }
    else if (kind == "permit")
    {
        // A paper with lines and its seal.
        const int l = (int)(x + s * 0.2), r = (int)(x + s * 0.8), t = (int)(y + s * 0.14),
                  b = (int)(y + s * 0.9);
        c.Rect(l, t, r, b, Shade(paper, -60));
        c.Rect(l + 2, t + 2, r - 2, b - 2, paper);
        for (int k = 0; k < 3; ++k)
            c.Line(l + 6, t + 10 + 8 * k, r - 6, t + 10 + 8 * k, 2, Shade(paper, -90));
        c.Ellipse(x + s * 0.62, y + s * 0.74, s * 0.11, s * 0.11, roof);
    }
    else if (kind == "money")
        for (int k = 0; k < 4; ++k)
            CoinIcon(c, x + s * (0.35 + 0.3 * (k % 2)), y + s * (0.78 - 0.16 * k), s * 0.2);
    else if (kind == "blueprint")
    {
        c.Rect((int)(x + s * 0.1), (int)(y + s * 0.18), (int)(x + s * 0.9), (int)(y + s * 0.86),
               Shade(lake, -40));
        c.Rect((int)(x + s * 0.12), (int)(y + s * 0.2), (int)(x + s * 0.88), (int)(y + s * 0.84),
               lake);
        const double l = x + s * 0.3, r = x + s * 0.7, t = y + s * 0.5, b = y + s * 0.76;
        for (const auto& seg : std::vector<std::vector<double>>{{l, t, r, t},
                                                                {l, b, r, b},
                                                                {l, t, l, b},
                                                                {r, t, r, b},
                                                                {l, t, x + s * 0.5, y + s * 0.3},
                                                                {r, t, x + s * 0.5, y + s * 0.3}})
            c.Line(seg[0], seg[1], seg[2], seg[3], 2, paper);
    }
    else
        return false;
    return true;
}

// Stage f (0 to 1) of a house going up: the foundation, the posts rising,
// the beams and the roof's rafters.
void ConstructStage(Canvas& c, Colour col, double f)
{
    Colour stone;
    PaletteColour("stone", &stone);
    const double w = c.W(), h = c.H(), l = w * 0.16, r = w * 0.84, base = h - 4;
    const double wallTop = h * 0.45, post = (base - wallTop) * std::min(1.0, f / 0.6);
    c.Rect((int)l - 2, (int)base - 3, (int)r + 2, (int)base, Shade(stone, -25));
    for (int k = 0; k < 4; ++k)
    {
        const double x = l + (r - l) * k / 3.0;
        c.Line(x, base - 3, x, base - 3 - post, 2.5, col);
    }
    if (f >= 0.6)
        c.Line(l, wallTop, r, wallTop, 2.5, col);
    if (f >= 0.8)
    {
        c.Line(l - 2, wallTop, w * 0.5, h * 0.14, 2.5, Shade(col, -20));
        c.Line(r + 2, wallTop, w * 0.5, h * 0.14, 2.5, Shade(col, -20));
    }
}

// Stage f (0 to 1) of a house coming down: a pile of rubble that shrinks,
// under dust while it is high.
void RubbleStage(Canvas& c, Colour col, double f)
{
    const double w = c.W(), h = c.H(), size = 1.0 - f * 0.8;
    if (f < 0.5)
        for (int k = 0; k < 3; ++k)
            c.Ellipse(w * (0.3 + 0.2 * k), h * (0.35 - 0.05 * k), w * 0.16 * (1 - f),
                      h * 0.12 * (1 - f), Shade(col, 45));
    for (int k = 0; k < 5; ++k)
    {
        const double cx = w * (0.22 + 0.14 * k), rx = w * 0.13 * size;
        const double ry = h * (k % 2 ? 0.16 : 0.11) * size;
        c.Ellipse(cx, h - 4 - ry, rx, ry, Shade(col, k % 2 ? -30 : -10));
    }
}

const char* const kGoalKinds =
    "house, construct, upgrade, buy, sell, rent, money, blueprint, gift or permit";

// The width of a one-line label in the primary font.
int LabelWidth(Context& ctx, const std::string& text, int size)
{
    Canvas probe(*ctx.draw, 1, 1);
    return probe.TextWidth(*ctx.fonts, "Primary", size, text);
}

// The goals of each frame: "KIND+KIND/KIND/...", each KIND with its words
// after a colon when it has them ("rent:$3,900 rent").
std::vector<std::vector<std::string>> GoalFrames(const std::string& list)
{
    std::vector<std::vector<std::string>> out(1);
    std::string word;
    for (size_t i = 0; i <= list.size(); ++i)
    {
        const char ch = i < list.size() ? list[i] : '/';
        if (ch != '+' && ch != '/')
        {
            word += ch;
            continue;
        }
        if (!word.empty())
            out.back().push_back(word);
        word.clear();
        if (ch == '/' && i < list.size())
            out.emplace_back();
    }
    return out;
}

bool RenderFrames(const Record& r, Context& ctx, std::string& err)
{
    std::string folder, shape = r.Str("shape", "ball"), text = r.Str("text"), mark = r.Str("mark");
    int from = 0, count = 0, w = 0, h = 0, textSize = 0;
    Series s;
    std::vector<int> place;
    Colour base, ink, plate;
    int dir = 2;
    const bool hasPlate = r.Find("plate") != nullptr;
    if (!RecordPath(r, false, &folder, err) || !r.Int("from", 1, 0, 999, &from, err) ||
        !r.Int("count", 0, 1, 99, &count, err) || !RecordSize(r, 64, 64, &w, &h, err) ||
        !r.Int("turn", 0, -360, 360, &s.turn, err) || !r.Ints("heights", 0, &s.heights, err) ||
        !r.Ints("scales", 0, &s.scales, err) || !RecordColour(r, "colour", "gold", &base, err) ||
        !RecordColour(r, "ink", "cream", &ink, err) ||
        !RecordColour(r, "plate", "night", &plate, err) ||
        !r.Int("textsize", 20, 6, 200, &textSize, err) || !r.Ints("place", 2, &place, err) ||
        !r.Int("dir", 2, 1, 9, &dir, err))
        return false;
    if (place.empty())
        place = {0, 0};
    if (std::abs(place[0]) > 400 || std::abs(place[1]) > 400)
    {
        err = "place= moves a picture at most 400 pixels";
        return false;
    }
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
    // The frame's number shows only when asked for (number=true).
    const bool number = !strcasecmp(r.Str("number", "false").c_str(), "true");
    const bool isBall = !strcasecmp(shape.c_str(), "ball"),
               isCoin = !strcasecmp(shape.c_str(), "coin"),
               isTag = !strcasecmp(shape.c_str(), "tag"),
               isStar = !strcasecmp(shape.c_str(), "star"),
               isText = !strcasecmp(shape.c_str(), "text"),
               isBlank = !strcasecmp(shape.c_str(), "blank"),
               isCrew = !strcasecmp(shape.c_str(), "crew"),
               isField = !strcasecmp(shape.c_str(), "field"),
               isBricks = !strcasecmp(shape.c_str(), "bricks"),
               isRing = !strcasecmp(shape.c_str(), "ring"),
               isGoals = !strcasecmp(shape.c_str(), "goals"),
               isConstruct = !strcasecmp(shape.c_str(), "construct"),
               isRubble = !strcasecmp(shape.c_str(), "rubble"),
               isArrow = !strcasecmp(shape.c_str(), "arrow"),
               isSign = !strcasecmp(shape.c_str(), "sign"),
               isPuff = !strcasecmp(shape.c_str(), "puff"),
               isFlood = !strcasecmp(shape.c_str(), "flood"),
               isPin = !strcasecmp(shape.c_str(), "pin"),
               isStamp = !strcasecmp(shape.c_str(), "stamp"),
               isFlower = !strcasecmp(shape.c_str(), "flower"),
               isBurst = !strcasecmp(shape.c_str(), "burst");
    if (!isBall && !isCoin && !isTag && !isStar && !isText && !isBlank && !isCrew && !isField &&
        !isBricks && !isRing && !isGoals && !isConstruct && !isRubble && !isArrow && !isSign &&
        !isPuff && !isFlood && !isPin && !isStamp && !isFlower && !isBurst)
    {
        err = "shape=" + shape +
              " is not ball, coin, tag, star, text, blank, crew, field, bricks, ring, goals, "
              "construct, rubble, arrow, sign, puff, flood, pin, stamp, flower or burst";
        return false;
    }
    const std::vector<std::vector<std::string>> goals = GoalFrames(r.Str("goals"));
    if (isGoals && goals.size() != (size_t)count && goals.size() != 1)
    {
        err = "shape=goals needs goals= with one list, or one a frame";
        return false;
    }
    // A plot's icon says what it stands for: a plain ball says nothing.
    if (isBall && mark.empty() && w >= 24 && folder.find("HOUSES/ICONS/") != std::string::npos)
    {
        err = "an icon drawn as a ball needs mark=SIGN";
        return false;
    }
    if ((isText || isStamp || isTag) && text.empty())
    {
        err = "shape=" + shape + " needs text=WORDS";
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        // Goals with words: each goal a column of its icon over its words,
        // the picture as wide as its columns.
        const std::vector<std::string>* g =
            isGoals ? &goals[goals.size() == 1 ? 0 : (size_t)i] : nullptr;
        int frameW = w;
        std::vector<int> colW;
        bool labelled = false;
        if (g)
        {
            int sum = 0;
            for (const std::string& k : *g)
            {
                const size_t colon = k.find(':');
                labelled = labelled || colon != std::string::npos;
                const int words =
                    colon == std::string::npos ? 0 : LabelWidth(ctx, k.substr(colon + 1), textSize);
                colW.push_back(std::max(words, h / 2) + 24);
                sum += colW.back();
            }
            if (labelled)
                frameW = std::min(w, sum + 16);
        }
        Canvas c(*ctx.draw, frameW, h);
        if (hasPlate)
            c.Fill(plate);
        const Colour col = Pick(s.colours, i, base);
        const int scale = Pick(s.scales, i, 100);
        if (isBall)
        {
            Point mid;
            double d = 0;
            Ball(c, col, Pick(s.heights, i, 0), scale, &mid, &d);
            // The icon's sign once its ball is large enough to read it.
            if (!mark.empty() && d >= 12)
                c.Text(*ctx.fonts, "Primary", (int)(d * 0.62), ink, mark, (int)(mid.x - d / 2),
                       (int)(mid.y - d / 2), (int)(mid.x + d / 2), (int)(mid.y + d / 2), 0);
        }
        else if (isCoin)
        {
            Point mid;
            double d = 0;
            Coin(c, col, scale, &mid, &d);
            // The sign struck on the face once it can be read.
            if (!mark.empty() && d >= 12)
                c.Text(*ctx.fonts, "Title", (int)(d * 0.56), ink, mark, (int)(mid.x - d / 2),
                       (int)(mid.y - d / 2), (int)(mid.x + d / 2), (int)(mid.y + d / 2), 0);
        }
        else if (isTag)
        {
            int box[4];
            Tag(c, col, scale, box);
            // The word on the board once it can be read, as large as fits
            // inside the light line.
            const int room = box[2] - box[0] - 7;
            int size = (box[3] - box[1] + 1) * 62 / 100;
            while (size >= 8 && c.TextWidth(*ctx.fonts, "Title", size, text) > room)
                --size;
            const Colour shadow = Shade(col, -60);
            if (size >= 8)
                c.Text(*ctx.fonts, "Title", size, ink, text, box[0] + 3, box[1] + 2, box[2] - 3,
                       box[3] - 2, 0, &shadow, 1, 1);
        }
        else if (isArrow)
            Arrow(c, col, dir);
        else if (isSign)
        {
            SaleSign(c, col, scale);
            // The dollar on the board once it is large enough to read.
            const double bw = (c.W() - 4) * scale / 100.0;
            if (bw >= 14)
            {
                const double bh = bw * 0.62, top = c.H() - 3.0 - c.H() * 0.32 * scale / 100.0 - bh;
                c.Text(*ctx.fonts, "Primary", (int)(bh * 0.9), ink, "$",
                       (int)(c.W() / 2.0 - bw / 2), (int)top, (int)(c.W() / 2.0 + bw / 2),
                       (int)(top + bh), 0);
            }
        }
        else if (isStar)
            Star(c, col, s.turn * i, scale);
        else if (isFlower)
            Flower(c, col, s.turn * i, scale);
        else if (isBurst)
            Burst(c, col, s.turn * i, scale);
        else if (isPuff)
            Puff(c, col, scale);
        else if (isFlood)
            Flood(c, col, scale);
        else if (isPin)
            Pin(c, col);
        else if (isCrew)
            Crew(c, col);
        else if (isStamp && !Stamp(c, ctx, col, text, textSize, s.turn))
        {
            err = "cannot read a picture back";
            return false;
        }
        else if (isField)
            Field(c, col);
        else if (isBricks)
            Bricks(c, col);
        else if (isRing)
            Ring(c, col);
        else if (isConstruct || isRubble)
        {
            const double f = count > 1 ? (double)i / (count - 1) : 1.0;
            if (isConstruct)
                ConstructStage(c, col, 0.2 + 0.8 * f);
            else
                RubbleStage(c, col, f);
        }
        else if (isGoals && labelled)
        {
            // Each goal's icon on its round plate, its words under it.
            const double side = h / 2.0;
            double left = (frameW - 16 - std::accumulate(colW.begin(), colW.end(), 0)) / 2.0 + 8;
            for (size_t k = 0; k < g->size(); ++k)
            {
                const std::string& item = (*g)[k];
                const size_t colon = item.find(':');
                const double cx = left + colW[k] / 2.0, y = 8;
                c.Ellipse(cx, y + side / 2, side / 2 + 4, side / 2 + 4, Shade(col, -40));
                c.Ellipse(cx, y + side / 2, side / 2 + 2, side / 2 + 2, col);
                if (!GoalIcon(c, item.substr(0, colon), cx - side * 0.4, y + side * 0.1, side * 0.8,
                              col))
                {
                    err = "goals: " + item.substr(0, colon) + " is not " + kGoalKinds;
                    return false;
                }
                if (colon != std::string::npos)
                    c.Text(*ctx.fonts, "Primary", textSize, ink, item.substr(colon + 1),
                           (int)(left + 2), (int)(y + side + 8), (int)(left + colW[k] - 2), h - 4);
                left += colW[k];
            }
        }
        else if (isGoals)
        {
            // The goals side by side on round plates, centred.
            const double side = std::min(h - 12.0, (w - 8.0) / std::max<size_t>(1, g->size()) - 8);
            const double step = side + 12, left = (w - step * g->size() + 12) / 2.0;
            for (size_t k = 0; k < g->size(); ++k)
            {
                const double x = left + k * step, y = (h - side) / 2.0;
                c.Ellipse(x + side / 2, y + side / 2, side / 2 + 4, side / 2 + 4, Shade(col, -40));
                c.Ellipse(x + side / 2, y + side / 2, side / 2 + 2, side / 2 + 2, col);
                if (!GoalIcon(c, (*g)[k], x + side * 0.1, y + side * 0.1, side * 0.8, col))
                {
                    err = "goals: " + (*g)[k] + " is not " + kGoalKinds;
                    return false;
                }
            }
        }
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
        if (place[0] || place[1])
        {
            std::vector<uint8_t> px;
            Canvas moved(*ctx.draw, w + 2 * std::abs(place[0]), h + 2 * std::abs(place[1]));
            if (!c.Pixels(px))
            {
                err = "cannot read a picture back";
                return false;
            }
            moved.Put(std::abs(place[0]) + place[0], std::abs(place[1]) + place[1], px, w, h);
            if (!SavePicture(moved, ctx, FramePath(folder, from + i), err))
                return false;
            continue;
        }
        if (!SavePicture(c, ctx, FramePath(folder, from + i), err))
            return false;
    }
    return true;
}

} // namespace

DATA_KIND(frames, RenderFrames);

} // namespace datagen
