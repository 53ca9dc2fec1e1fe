/*
 * Draws shapes, labels and small pictures into a 32-bit off-screen surface and writes the result
 * as an image file. Shapes and pasted pixels all end in Span, which clips and fills one stretch of
 * a row while the caller holds the surface lock; labels go from the font set straight to the
 * surface. Until the end, transparency is just the key colour the canvas starts with. Pixels turns
 * that colour into alpha 0, and Save encodes what Pixels returns.
 */
#include "tools/tvtool/data/DataCanvas.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "MacUtils/DDraw/DDrawPng.h"
#include "platform/PlatFile.h"
#include "platform/imagekit/VekPictureEncode.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "lib/VekFont/VekText.h"
#include "tools/tvtool/TvSurfaceRows.h"

namespace datagen
{

// A width or height below 1 skips Init and leaves m_ok false. Fill comes after m_ok is set,
// because Lock refuses to work without it.
Canvas::Canvas(CDirectDrawMgr& mgr, int w, int h) : m_w(w), m_h(h), m_ok(false)
{
    m_ok = w > 0 && h > 0 && m_surf.Init(&mgr, w, h, 32, 0, DIRECTSURF_NOCOLORKEY);
    if (m_ok)
        Fill(kKey);
}

// Null for a canvas that was not set up, which makes the shape methods do nothing.
uint8_t* Canvas::Lock()
{
    return m_ok ? m_surf.LockBytes(nullptr) : nullptr;
}

void Canvas::Unlock()
{
    m_surf.Unlock();
}

// p is the start of the locked surface. Rows and columns outside the picture are dropped here, so
// callers may pass shapes that hang over its edge.
void Canvas::Span(int y, double x0, double x1, Colour c, uint8_t* p)
{
    if (y < 0 || y >= m_h)
        return;
    // Pixels whose centres x + 0.5 lie in [x0, x1].
    int a = std::max(0, (int)std::ceil(x0 - 0.5));
    // For x0 = 2 and x1 = 5, a is ceil(1.5) = 2 and b is floor(4.5) = 4: three pixels. Callers
    // with an inclusive right edge r therefore pass r + 1.
    int b = std::min(m_w - 1, (int)std::floor(x1 - 0.5));
    // Rows are a pitch apart, which may be more than 4 bytes times the width.
    uint8_t* row = p + (size_t)y * m_surf.GetPitch();
    for (int x = a; x <= b; ++x)
    {
        row[x * 4] = c.r;
        row[x * 4 + 1] = c.g;
        row[x * 4 + 2] = c.b;
        row[x * 4 + 3] = 255;
    }
}

void Canvas::Fill(Colour c)
{
    Rect(0, 0, m_w - 1, m_h - 1, c);
}

void Canvas::Rect(int l, int t, int r, int b, Colour c)
{
    uint8_t* p = Lock();
    if (!p)
        return;
    for (int y = t; y <= b; ++y)
        Span(y, l, r + 1, c, p);
    Unlock();
}

// Four bars that grow inwards from the edges: with b = 9 and thick = 3 the lower one covers rows 7
// to 9.
void Canvas::Frame(int l, int t, int r, int b, int thick, Colour c)
{
    Rect(l, t, r, t + thick - 1, c);
    Rect(l, b - thick + 1, r, b, c);
    Rect(l, t, l + thick - 1, b, c);
    Rect(r - thick + 1, t, r, b, c);
}

void Canvas::RoundRect(int l, int t, int r, int b, int radius, Colour c)
{
    uint8_t* p = Lock();
    if (!p)
        return;
    // Caps the radius at half the shorter side, so opposite corners cannot overlap.
    radius = std::min({radius, (r - l + 1) / 2, (b - t + 1) / 2});
    for (int y = t; y <= b; ++y)
    {
        double cy = y + 0.5, inset = 0;
        double top = t + radius, bottom = b + 1 - radius;
        // dy is the row centre's distance from the corner circles' centre line, 0 between the
        // corners. With t = 0 and radius 10, row 0 has dy = 9.5, so its inset is 10 - sqrt(9.75),
        // about 6.9, and seven pixels stay clear at each end.
        double dy = cy < top ? top - cy : (cy > bottom ? cy - bottom : 0);
        if (dy > 0)
            inset = radius - std::sqrt(std::max(0.0, (double)radius * radius - dy * dy));
        Span(y, l + inset, r + 1 - inset, c, p);
    }
    Unlock();
}

void Canvas::Ellipse(double cx, double cy, double rx, double ry, Colour c)
{
    uint8_t* p = Lock();
    if (!p || rx <= 0 || ry <= 0)
        return;
    for (int y = (int)std::floor(cy - ry); y <= (int)std::ceil(cy + ry); ++y)
    {
        double dy = (y + 0.5 - cy) / ry;
        if (dy * dy > 1)
            continue;
        // The ellipse's equation solved for this row: with rx = 10 and dy = -0.9, half is about
        // 4.4.
        double half = rx * std::sqrt(1 - dy * dy);
        Span(y, cx - half, cx + half, c, p);
    }
    Unlock();
}

void Canvas::Polygon(const std::vector<Point>& pts, Colour c)
{
    uint8_t* p = Lock();
    if (!p || pts.size() < 3)
        return;
    double top = pts[0].y, bottom = pts[0].y;
    for (const Point& q : pts)
    {
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    std::vector<double> xs;
    for (int y = std::max(0, (int)std::floor(top)); y <= std::min(m_h - 1, (int)std::ceil(bottom));
         ++y)
    {
        double sy = y + 0.5;
        xs.clear();
        for (size_t i = 0; i < pts.size(); ++i)
        {
            const Point& a = pts[i];
            // The last point joins the first, so callers need not repeat it.
            const Point& b = pts[(i + 1) % pts.size()];
            // Each edge counts its upper end but not its lower one, so a corner exactly on sy
            // between two descending edges gives one crossing, not two. Level edges never pass,
            // which keeps the division from being by zero.
            if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy))
                xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(xs.begin(), xs.end());
        // Fills between the first and second crossing, the third and fourth, and so on, which
        // leaves the notches of a concave shape empty.
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            Span(y, xs[i], xs[i + 1], c, p);
    }
    Unlock();
}

void Canvas::Line(double x0, double y0, double x1, double y1, double width, Colour c)
{
    double dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0)
        return;
    // Half the width, at right angles to the line. From (0, 5) to (10, 5) with width 4 this is (0,
    // 2), so rows 3 to 6 are filled; the ends are cut square.
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Polygon({{x0 + nx, y0 + ny}, {x1 + nx, y1 + ny}, {x1 - nx, y1 - ny}, {x0 - nx, y0 - ny}}, c);
}

// Starts at step, so the left and top edges get no line: a width of 100 with step 25 has lines at
// 25, 50 and 75. step must be above 0 for the loops to end.
void Canvas::Grid(int step, Colour c)
{
    for (int x = step; x < m_w; x += step)
        Rect(x, 0, x, m_h - 1, c);
    for (int y = step; y < m_h; y += step)
        Rect(0, y, m_w - 1, y, c);
}

// The fourth byte is ignored and every pixel overwrites what was there. px must hold w * h * 4
// bytes.
void Canvas::Put(int x, int y, const std::vector<uint8_t>& px, int w, int h)
{
    uint8_t* p = Lock();
    if (!p)
        return;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            const uint8_t* s = &px[((size_t)j * w + i) * 4];
            Span(y + j, x + i, x + i + 1, Colour{s[0], s[1], s[2]}, p);
        }
    Unlock();
}

void Canvas::Paste(double cx, double cy, const std::vector<uint8_t>& px, int w, int h, int percent)
{
    const double f = percent / 100.0;
    const int dw = (int)std::lround(w * f), dh = (int)std::lround(h * f);
    const int x0 = (int)std::lround(cx - dw / 2.0), y0 = (int)std::lround(cy - dh / 2.0);
    if (dw < 1 || dh < 1 || px.size() < (size_t)w * h * 4)
        return;
    uint8_t* p = Lock();
    if (!p)
        return;
    for (int j = 0; j < dh; ++j)
    {
        // The source rows under target row j. At 50 percent, row 3 takes rows 6 and 7; at 200
        // percent it takes row 1 alone, where the max keeps the range from being empty.
        const int sy0 = (int)(j / f), sy1 = std::max(sy0 + 1, std::min(h, (int)((j + 1) / f)));
        for (int i = 0; i < dw; ++i)
        {
            const int sx0 = (int)(i / f), sx1 = std::max(sx0 + 1, std::min(w, (int)((i + 1) / f)));
            unsigned r = 0, g = 0, b = 0, n = 0, all = 0;
            for (int y = sy0; y < sy1 && y < h; ++y)
                for (int x = sx0; x < sx1 && x < w; ++x, ++all)
                {
                    const uint8_t* s = &px[((size_t)y * w + x) * 4];
                    if (s[3] < 128)
                        continue;
                    r += s[0], g += s[1], b += s[2], ++n;
                }
            // More than half must be opaque: of four pixels, two leave the canvas as it is, while
            // three are averaged over those three. This also keeps n above 0 for the divisions.
            if (n * 2 > all)
                Span(y0 + j, x0 + i, x0 + i + 1,
                     Colour{(uint8_t)(r / n), (uint8_t)(g / n), (uint8_t)(b / n)}, p);
        }
    }
    Unlock();
}

namespace
{

// Red goes in the high byte: (255, 128, 0) becomes 0xFF8000.
unsigned long Pack(Colour c)
{
    return ((unsigned long)c.r << 16) | ((unsigned long)c.g << 8) | c.b;
}

unsigned Flags(unsigned flags)
{
    return flags ? flags : 0u;
}

} // namespace

bool Canvas::Text(CVekText& fonts, const char* font, int size, Colour c, const std::string& text,
                  int l, int t, int r, int b, unsigned flags, const Colour* shadow, int dx, int dy)
{
    if (!m_ok)
        return false;
    // Inclusive edges become one past the end. The size is passed in 64ths of a pixel, so 12
    // becomes 768.
    int left = l, top = t, right = r + 1, bottom = b + 1;
    return fonts.Draw(&m_surf, text.c_str(), left, top, right, bottom, font, size * 64, size * 64,
                      Pack(c), 255, shadow ? dx : 0, shadow ? dy : 0, shadow ? Pack(*shadow) : 0,
                      shadow ? 255 : 0, 0, Flags(flags), 0);
}

int Canvas::TextWidth(CVekText& fonts, const char* font, int size, const std::string& text)
{
    // Nothing is drawn: the call only writes the label's bounds back into these variables. The
    // 8192 gives a long line room.
    int l = 0, t = 0, r = 8192, b = 0;
    if (!fonts.Draw(nullptr, nullptr, nullptr, text.c_str(), l, t, r, b, font, size * 64, size * 64,
                    0, 255, 0, 0, 0, 0, 0,
                    TEXTFLAG_TOP | TEXTFLAG_LEFT | TEXTFLAG_NOWRAP | TEXTFLAG_BOUNDS, 0))
        return 0;
    return r - l + 1;
}

bool Canvas::Pixels(std::vector<uint8_t>& px)
{
    if (!m_ok || !tvtool::ReadSurfaceRows(m_surf, m_w, m_h, px))
        return false;
    // The test is exact and replaces the alpha read from the surface, so anything drawn in the key
    // colour itself also comes out transparent.
    for (size_t i = 0; i < px.size(); i += 4)
        px[i + 3] = (px[i] == kKey.r && px[i + 1] == kKey.g && px[i + 2] == kKey.b) ? 0 : 255;
    return true;
}

bool Canvas::Save(const std::string& path)
{
    std::vector<uint8_t> px;
    if (!Pixels(px))
        return false;
    // JPEG and JPEG 2000 by the name; their pixels keep no transparency.
    std::string ext = path.size() > 4 ? path.substr(path.size() - 4) : std::string();
    // Lower case first, so that ".JPG" is also taken as JPEG. Any ending other than the two tested
    // below is written as PNG.
    for (char& c : ext)
        c = (char)std::tolower((unsigned char)c);
    if (ext != ".jpg" && ext != ".jp2")
        return DDraw_WritePng(path.c_str(), px.data(), m_w, m_h, m_w * 4);
    std::vector<uint8_t> bytes;
    bool ok = ext == ".jpg" ? VekPicture_EncodeJpeg(px.data(), m_w, m_h, m_w * 4, 90, bytes)
                            : VekPicture_EncodeJp2(px.data(), m_w, m_h, m_w * 4, bytes);
    return ok && plat::WriteWholeFile(path.c_str(), bytes.data(), bytes.size());
}

} // namespace datagen
