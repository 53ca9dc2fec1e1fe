// The software rasteriser: clipping, edge tables, spans.
#include "kel32/libs/RleSprite/Raster/Raster.h"

#include <climits>
#include <cmath>
#include <cstring>

static CRasterVect s_aVerts1[RASTER_MAXVERTS];
static CRasterVect s_aVerts2[RASTER_MAXVERTS];

// The clipping stages write to these two buffers in turn; the finished polygon ends up in
// g_pVerts2 with its length in g_nVerts, and stays there until the next clip.
static CRasterVect* s_pVerts1 = s_aVerts1;
CRasterVect* g_pVerts2 = s_aVerts2;
int g_nVerts = 0;
// One entry for each scanline, holding x, u and v in fixed point. The tables and the variables
// below are shared by the drawing functions and rewritten by each draw, so two draws must not run
// at the same time.
static CRasterVect s_EdgeLeft[RASTER_MAXLINES];
static CRasterVect s_EdgeRight[RASTER_MAXLINES];
static unsigned short s_wColourKey = 0;
static unsigned long s_dwMask = 0;
static int32_t s_uStart = 0, s_vStart = 0, s_uDelta = 0, s_vDelta = 0;
static unsigned short* s_pDest = nullptr;
static unsigned short* s_pDestLine = nullptr;
static const unsigned short* s_pSource = nullptr;

static const float kFix = (float)(1 << RASTER_FIXSHIFT);

int IsPowerOfTwo(int n)
{
    // A power of two has a single bit set, so removing the lowest one leaves 0: 64 & 63 is 0,
    // while 96 & 95 is 64. Zero is ruled out separately.
    unsigned u = (unsigned)n;
    return u != 0 && (u & (u - 1)) == 0 ? 1 : 0;
}

int ConvexAndClockwise(CRasterVect* v, int count)
{
    if (!v || count < 3)
        return 0;
    int dir = 0;
    for (int i = 0; i < count; ++i)
    {
        const CRasterVect& a = v[i];
        const CRasterVect& b = v[(i + 1) % count];
        const CRasterVect& c = v[(i + 2) % count];
        // The sign tells which way the outline turns at this corner, and it has to be the same at
        // all corners. The points (0,0), (0,1), (1,0) give -1 three times, so the result is 1.
        // Corners on a straight line give 0 and are skipped; if there are no others, the result is
        // 0.
        float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        int d = cross > 0 ? 1 : cross < 0 ? -1 : 0;
        if (d == 0)
            continue;
        if (dir != 0 && d != dir)
            return 0;
        dir = d;
    }
    return dir < 0 ? 1 : 0;
}

static bool Usable(const RASTERSURF* s)
{
    // The pixel loops rely on this check: they index two-byte pixels, and the pitch must cover a
    // whole row. A negative pitch is refused as well.
    return s && s->pBits && s->nBytesPerPixel == 2 && s->nWidth > 0 && s->nHeight > 0 &&
           s->lPitch >= (long)s->nWidth * 2;
}

static bool CoordOk(float f)
{
    // ToFix casts without a check, so RASTER_MAXCOORD must stay small enough that its product with
    // kFix fits in 32 bits. NaN and infinity are refused for the same reason.
    return std::isfinite(f) && std::fabs(f) <= RASTER_MAXCOORD;
}

static bool VertsOk(const CRasterVect* v, int count, bool uv)
{
    // At least one vertex is required because ClipStage reads in[n - 1] and StepEdges reads v[0].
    // Texture coordinates are tested only when they will be used.
    if (!v || count < 1 || count > RASTER_MAXVERTS)
        return false;
    for (int i = 0; i < count; ++i)
        if (!CoordOk(v[i].x) || !CoordOk(v[i].y) || (uv && (!CoordOk(v[i].u) || !CoordOk(v[i].v))))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Sutherland-Hodgman clipping, one boundary per stage.

enum
{
    EDGE_LEFT,
    EDGE_RIGHT,
    EDGE_TOP,
    EDGE_BOTTOM
};

static bool Inside(const CRasterVect& p, int edge, float b)
{
    switch (edge)
    {
    // Left and top belong to the area, right and bottom do not, which matches spans that leave out
    // their last column and row.
    case EDGE_LEFT: return p.x >= b;
    case EDGE_RIGHT: return p.x < b;
    case EDGE_TOP: return p.y >= b;
    default: return p.y < b;
    }
}

static CRasterVect Crossing(const CRasterVect& a, const CRasterVect& c, int edge, float b, bool uv)
{
    CRasterVect r = a;
    float t;
    if (edge == EDGE_LEFT || edge == EDGE_RIGHT)
    {
        // The divisor cannot be 0, since Crossing is called only when one point is inside and the
        // other outside. From x = -2 to x = 6 with the boundary at 0, t is 0.25, and a y going
        // from 0 to 8 becomes 2.
        t = (b - a.x) / (c.x - a.x);
        r.x = b;
        r.y = a.y + t * (c.y - a.y);
    }
    else
    {
        t = (b - a.y) / (c.y - a.y);
        r.y = b;
        r.x = a.x + t * (c.x - a.x);
    }
    if (uv)
    {
        r.u = a.u + t * (c.u - a.u);
        r.v = a.v + t * (c.v - a.v);
    }
    return r;
}

// Count left after one stage, or -1 when the result would not fit.
static int ClipStage(const CRasterVect* in, int n, CRasterVect* out, int edge, float b, bool uv)
{
    int m = 0;
    // Starting with the last vertex brings in the edge that closes the polygon.
    const CRasterVect* prev = &in[n - 1];
    bool prevIn = Inside(*prev, edge, b);
    for (int i = 0; i < n; ++i)
    {
        const CRasterVect& cur = in[i];
        bool curIn = Inside(cur, edge, b);
        // The crossing is written before the current vertex to keep the outline in order. Cutting
        // one corner off a triangle thus gives four vertices, which is why the room is checked on
        // each write.
        if (curIn != prevIn)
        {
            if (m >= RASTER_MAXVERTS)
                return -1;
            out[m++] = Crossing(*prev, cur, edge, b, uv);
        }
        if (curIn)
        {
            if (m >= RASTER_MAXVERTS)
                return -1;
            out[m++] = cur;
        }
        prev = &cur;
        prevIn = curIn;
    }
    return m;
}

static int ClipPolygon(const CRasterVect* v, int count, float left, float top, float right,
                       float bottom, bool uv)
{
    // Cleared first, so a clip that fails or leaves nothing does not expose the previous polygon's
    // count.
    g_nVerts = 0;
    if (!VertsOk(v, count, uv))
        return 0;
    // The input may be one of the stage buffers itself.
    CRasterVect input[RASTER_MAXVERTS];
    memcpy(input, v, sizeof(CRasterVect) * count);
    // The stages pass the polygon from one buffer to the other, and the fourth one lands in
    // g_pVerts2. Adding or removing a single stage would leave the result in the wrong buffer.
    int n = ClipStage(input, count, s_pVerts1, EDGE_LEFT, left, uv);
    if (n > 0)
        n = ClipStage(s_pVerts1, n, g_pVerts2, EDGE_RIGHT, right, uv);
    if (n > 0)
        n = ClipStage(g_pVerts2, n, s_pVerts1, EDGE_TOP, top, uv);
    if (n > 0)
        n = ClipStage(s_pVerts1, n, g_pVerts2, EDGE_BOTTOM, bottom, uv);
    if (n <= 0)
        return 0;
    g_nVerts = n;
    return 1;
}

int Clip(CRasterVect* v, int count, int left, int top, int right, int bottom)
{
    // Texture coordinates are not interpolated here, so the result suits FlatShade but not
    // AffineMap. The bounds come as left, top, right, bottom, whereas ClipAffineMap takes left,
    // right, top, bottom.
    return ClipPolygon(v, count, (float)left, (float)top, (float)right, (float)bottom, false);
}

// ---------------------------------------------------------------------------
// Edge tables: each edge stepped from its upper to its lower whole scanline;
// edges running down fill the right table, the others the left.

static int32_t ToFix(float f)
{
    return (int32_t)(f * kFix);
}

static void StepEdges(const CRasterVect* v, int count, bool uv, int* yMin, int* yMax)
{
    float lo = v[0].y, hi = v[0].y;
    for (int i = 1; i < count; ++i)
    {
        lo = v[i].y < lo ? v[i].y : lo;
        hi = v[i].y > hi ? v[i].y : hi;
    }
    // The range runs from yMin up to but not including yMax and is kept within the tables; callers
    // still have to limit it to the height of their surface.
    int y0 = (int)std::floor(lo), y1 = (int)std::floor(hi);
    *yMin = y0 < 0 ? 0 : y0;
    *yMax = y1 > RASTER_MAXLINES ? RASTER_MAXLINES : y1;
    // Scanlines no edge reaches draw nothing.
    for (int y = *yMin; y < *yMax; ++y)
    {
        // These two values mark a scanline that no edge has reached, and the callers test for
        // them. Rows outside the range keep entries from earlier draws and must not be read.
        s_EdgeLeft[y].fx = INT32_MAX;
        s_EdgeRight[y].fx = INT32_MIN;
    }
    for (int i = 0; i < count; ++i)
    {
        const CRasterVect& a = v[i];
        const CRasterVect& b = v[(i + 1) % count];
        int ya = (int)std::floor(a.y), yb = (int)std::floor(b.y);
        // Such an edge crosses no scanline boundary, as from 2.3 to 2.9, and would divide by zero
        // below.
        if (ya == yb)
            continue;
        bool down = yb > ya;
        const CRasterVect& top = down ? a : b;
        const CRasterVect& bot = down ? b : a;
        CRasterVect* table = down ? s_EdgeRight : s_EdgeLeft;
        int yTop = down ? ya : yb, yBot = down ? yb : ya;
        int lines = yBot - yTop;
        // An edge from x 10 at y 2 to x 30 at y 6 covers 4 lines and steps by 5, so rows 2 to 5
        // get 10, 15, 20 and 25. Row 6 is left to the next edge. The difference is taken in 64
        // bits because two 32-bit values far apart could overflow.
        int64_t x = ToFix(top.x), dx = ((int64_t)ToFix(bot.x) - x) / lines;
        int64_t u = uv ? ToFix(top.u) : 0, du = uv ? ((int64_t)ToFix(bot.u) - u) / lines : 0;
        int64_t w = uv ? ToFix(top.v) : 0, dw = uv ? ((int64_t)ToFix(bot.v) - w) / lines : 0;
        // The values advance on rows outside the table too, so an edge that starts above the
        // surface has the right x when it enters.
        for (int y = yTop; y < yBot; ++y, x += dx, u += du, w += dw)
        {
            if (y < 0 || y >= RASTER_MAXLINES)
                continue;
            table[y].fx = (int32_t)x;
            table[y].fu = (int32_t)u;
            table[y].fv = (int32_t)w;
        }
    }
}

int AffineMap(CRasterVect* v, int count, RASTERSURF* dest, RASTERSURF* texture, int transparent,
              unsigned short key)
{
    if (!Usable(dest) || !Usable(texture) || !VertsOk(v, count, true))
        return 0;
    int tw = texture->nWidth;
    // Texture coordinates wrap by masking with the width minus one, which works only for a power
    // of two.
    if (!IsPowerOfTwo(tw))
        return 0;
    s_wColourKey = key;
    s_dwMask = (unsigned long)(tw - 1);
    if (count < 3)
        return 1;

    int yMin, yMax;
    StepEdges(v, count, true, &yMin, &yMax);
    if (yMax > dest->nHeight)
        yMax = dest->nHeight;

    const int mask = (int)s_dwMask;
    for (int y = yMin; y < yMax; ++y)
    {
        const CRasterVect& l = s_EdgeLeft[y];
        const CRasterVect& r = s_EdgeRight[y];
        if (l.fx == INT32_MAX || r.fx == INT32_MIN)
            continue;
        int xl = l.fx >> RASTER_FIXSHIFT, xr = r.fx >> RASTER_FIXSHIFT;
        // The left edge must really lie left of the right one. A polygon wound the other way has
        // its tables exchanged and draws nothing here, unlike in FlatShade.
        if (xl >= xr)
            continue;
        int len = xr - xl;
        // The step is worked out over the whole span, before its ends are cut to the surface;
        // otherwise the texture would be squeezed into the visible part.
        s_uDelta = (int32_t)(((int64_t)r.fu - l.fu) / len);
        s_vDelta = (int32_t)(((int64_t)r.fv - l.fv) / len);
        int64_t u = l.fu, w = l.fv;
        if (xl < 0)
        {
            // Skips the texels of the hidden columns: with xl at -3, three steps are added.
            u += (int64_t)s_uDelta * -xl;
            w += (int64_t)s_vDelta * -xl;
            xl = 0;
        }
        if (xr > dest->nWidth)
            xr = dest->nWidth;
        s_uStart = (int32_t)u;
        s_vStart = (int32_t)w;
        s_pDestLine = reinterpret_cast<unsigned short*>(dest->pBits + (long)y * dest->lPitch);
        s_pDest = s_pDestLine + xl;
        for (int x = xl; x < xr; ++x, u += s_uDelta, w += s_vDelta, ++s_pDest)
        {
            int col = (int)(u >> RASTER_FIXSHIFT) & mask;
            // The row wraps at the texture's width as well. In a texture 64 wide and 32 high, row
            // 40 does not exist, and its pixels are left as they were.
            int row = (int)(w >> RASTER_FIXSHIFT) & mask;
            if (row >= texture->nHeight)
                continue;
            s_pSource = reinterpret_cast<const unsigned short*>(texture->pBits +
                                                                (long)row * texture->lPitch);
            unsigned short texel;
            // Copied as bytes because pBits and lPitch need not be even, so the address may not be
            // aligned for a 16-bit access.
            memcpy(&texel, s_pSource + col, 2);
            if (transparent && texel == s_wColourKey)
                continue;
            memcpy(s_pDest, &texel, 2);
        }
    }
    return 1;
}

int ClipAffineMap(CRasterVect* v, int count, RASTERSURF* dest, RASTERSURF* texture, int transparent,
                  unsigned short key, int left, int right, int top, int bottom)
{
    if (!Usable(dest))
        return 0;
    // A left of -1 selects the whole surface and the other three bounds are ignored.
    if (left == -1)
    {
        left = 0;
        right = dest->nWidth;
        top = 0;
        bottom = dest->nHeight;
    }
    // A polygon lying wholly outside the bounds also returns 0, just like bad input.
    if (!ClipPolygon(v, count, (float)left, (float)top, (float)right, (float)bottom, true))
        return 0;
    return AffineMap(g_pVerts2, g_nVerts, dest, texture, transparent, key);
}

int RenderBitmap(int x, int y, RECT* source, RASTERSURF* dest, RASTERSURF* texture, float angle,
                 float scale, int transparent, unsigned short key)
{
    if (!Usable(texture))
        return 0;
    int w = texture->nWidth, h = texture->nHeight;
    // The texture is centred on x, y. Odd sizes keep their full width: with w = 5, hw is 2 and the
    // corners lie at -2 and 3, times scale.
    int hw = w >> 1, hh = h >> 1;
    const float cx[4] = {-hw * scale, (w - hw) * scale, (w - hw) * scale, -hw * scale};
    const float cy[4] = {-hh * scale, -hh * scale, (h - hh) * scale, (h - hh) * scale};
    RECT whole = {0, 0, w - 1, h - 1};
    // The source rectangle picks only the texture coordinates; the size on the surface still comes
    // from the whole texture and scale.
    const RECT& s = source ? *source : whole;
    const float tu[4] = {(float)s.left, (float)s.right, (float)s.right, (float)s.left};
    const float tv[4] = {(float)s.top, (float)s.top, (float)s.bottom, (float)s.bottom};

    // Degrees to radians. With an angle of 90, the point one to the right of the centre moves to
    // one row below it.
    float rad = -angle * 0.017453292f;
    float sn = std::sin(rad), cs = std::cos(rad);
    // The corners run from top left to top right, bottom right and bottom left, so the right side
    // goes down as AffineMap's edge tables need.
    CRasterVect quad[4];
    memset(quad, 0, sizeof(quad));
    for (int i = 0; i < 4; ++i)
    {
        quad[i].x = cy[i] * sn + cx[i] * cs + (float)x;
        quad[i].y = cy[i] * cs - cx[i] * sn + (float)y;
        quad[i].u = tu[i];
        quad[i].v = tv[i];
    }
    return ClipAffineMap(quad, 4, dest, texture, transparent, key, -1, 0, 0, 0);
}

int FlatShade(CRasterVect* v, int count, RASTERSURF* dest, unsigned short colour)
{
    if (!Usable(dest) || !VertsOk(v, count, false))
        return 0;
    if (count < 3)
        return 1;
    int yMin, yMax;
    StepEdges(v, count, false, &yMin, &yMax);
    if (yMax > dest->nHeight)
        yMax = dest->nHeight;
    for (int y = yMin; y < yMax; ++y)
    {
        int32_t a = s_EdgeLeft[y].fx, b = s_EdgeRight[y].fx;
        if (a == INT32_MAX || b == INT32_MIN)
            continue;
        int xa = a >> RASTER_FIXSHIFT, xb = b >> RASTER_FIXSHIFT;
        // Putting the ends in order makes the winding irrelevant, which DrawLine depends on.
        int x0 = xa < xb ? xa : xb, x1 = xa < xb ? xb : xa;
        if (x1 - x0 < 1)
            continue;
        if (x0 < 0)
            x0 = 0;
        if (x1 > dest->nWidth)
            x1 = dest->nWidth;
        s_pDestLine = reinterpret_cast<unsigned short*>(dest->pBits + (long)y * dest->lPitch);
        s_pDest = s_pDestLine + x0;
        for (int x = x0; x < x1; ++x)
            memcpy(s_pDestLine + x, &colour, 2);
    }
    return 1;
}

int DrawLine(RASTERSURF* dest, int x1, int y1, int x2, int y2, int width, unsigned short colour,
             RECT clip)
{
    if (!Usable(dest))
        return 0;
    float dx = (float)x2 - (float)x1, dy = (float)y2 - (float)y1;
    float len = std::sqrt(dx * dx + dy * dy);
    // The added half turn makes sn equal to -dx / len and cs to -dy / len, so corners with cy =
    // len fall at the second point and those with cy = 0 at the first. From (10,10) to (10,20)
    // with width 4, the corners have x 8 and 12 and y 20 and 10.
    double a = std::atan2((double)dx, (double)dy) + M_PI;
    float sn = (float)std::sin(a), cs = (float)std::cos(a);
    float half = (float)width * 0.5f;
    const float cx[4] = {-half, half, half, -half};
    const float cy[4] = {len, len, 0.0f, 0.0f};
    CRasterVect rect[4];
    memset(rect, 0, sizeof(rect));
    for (int i = 0; i < 4; ++i)
    {
        rect[i].x = -sn * cy[i] - cx[i] * cs + (float)x1;
        rect[i].y = -cs * cy[i] + cx[i] * sn + (float)y1;
    }
    // A line wholly outside the clip rectangle is no error: nothing is drawn and the result is
    // still 1.
    if (Clip(rect, 4, (int)clip.left, (int)clip.top, (int)clip.right, (int)clip.bottom))
        FlatShade(g_pVerts2, g_nVerts, dest, colour);
    return 1;
}
