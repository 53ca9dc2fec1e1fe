// tvtool data: a picture being drawn. A 32-bit surface of the memory device,
// shapes drawn hard-edged into its pixels, labels laid out by a font set, and
// the result written as a PNG whose transparent pixels are exactly the key
// (255, 0, 255) with alpha 0 and every other pixel opaque.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "tools/tvtool/data/DataPalette.h"

class CDirectDrawMgr;
class CVekText;

namespace datagen
{

struct Point
{
    double x, y;
};

class Canvas
{
public:
    // A w x h picture, all transparent.
    Canvas(CDirectDrawMgr& mgr, int w, int h);
    bool Ok() const { return m_ok; }
    int W() const { return m_w; }
    int H() const { return m_h; }

    // Shapes cover the pixels whose centres lie inside; edges are inclusive.
    void Fill(Colour c);
    void Rect(int l, int t, int r, int b, Colour c);
    void Frame(int l, int t, int r, int b, int thick, Colour c);
    void RoundRect(int l, int t, int r, int b, int radius, Colour c);
    void Ellipse(double cx, double cy, double rx, double ry, Colour c);
    void Polygon(const std::vector<Point>& pts, Colour c);
    void Line(double x0, double y0, double x1, double y1, double width, Colour c);
    // Lines every step pixels across the whole picture.
    void Grid(int step, Colour c);
    // Copies w x h red, green, blue rows (4 bytes a pixel) to (x, y).
    void Put(int x, int y, const std::vector<uint8_t>& px, int w, int h);
    // Lays a w x h picture of red, green, blue, alpha rows over the canvas,
    // centred at (cx, cy) and scaled to percent of its size: each pixel the
    // average of the opaque pixels under it, left alone where most are clear.
    void Paste(double cx, double cy, const std::vector<uint8_t>& px, int w, int h, int percent);

    // A label laid out in the rectangle with the text flags of the font set
    // (centred both ways when flags is 0); size in pixels. An optional shadow
    // is drawn first at (dx, dy).
    bool Text(CVekText& fonts, const char* font, int size, Colour c, const std::string& text, int l,
              int t, int r, int b, unsigned flags = 0, const Colour* shadow = nullptr, int dx = 0,
              int dy = 0);
    // Width in pixels of a one-line label.
    int TextWidth(CVekText& fonts, const char* font, int size, const std::string& text);

    // Top-left w x h pixels as red, green, blue, alpha rows with the key made
    // transparent and everything else opaque.
    bool Pixels(std::vector<uint8_t>& px);
    bool Save(const std::string& path);

private:
    uint8_t* Lock();
    void Unlock();
    void Span(int y, double x0, double x1, Colour c, uint8_t* p);

    COffscreenSurf m_surf;
    int m_w, m_h;
    bool m_ok;
};

} // namespace datagen
