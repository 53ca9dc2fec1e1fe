#include "MacUtils/DDraw/DDrawPixels.h"

#include <cstring>
#include <vector>

bool DDPix_ClipRect(const RECT& r, int width, int height, RECT* out)
{
    RECT c = r;
    if (c.left < 0)
        c.left = 0;
    if (c.top < 0)
        c.top = 0;
    if (c.right > width)
        c.right = width;
    if (c.bottom > height)
        c.bottom = height;
    if (c.left >= c.right || c.top >= c.bottom)
        return false;
    *out = c;
    return true;
}

bool DDPix_ClipCopy(int dx, int dy, int dw, int dh, int sx, int sy, int sw, int sh, int w, int h, DDPixCopy* out)
{
    int64_t x0 = dx, y0 = dy, s0 = sx, t0 = sy, cw = w, ch = h;
    if (x0 < 0) {
        s0 -= x0;
        cw += x0;
        x0 = 0;
    }
    if (y0 < 0) {
        t0 -= y0;
        ch += y0;
        y0 = 0;
    }
    if (s0 < 0) {
        x0 -= s0;
        cw += s0;
        s0 = 0;
    }
    if (t0 < 0) {
        y0 -= t0;
        ch += t0;
        t0 = 0;
    }
    if (cw > dw - x0)
        cw = dw - x0;
    if (cw > sw - s0)
        cw = sw - s0;
    if (ch > dh - y0)
        ch = dh - y0;
    if (ch > sh - t0)
        ch = sh - t0;
    if (cw <= 0 || ch <= 0)
        return false;
    out->dx = (int)x0;
    out->dy = (int)y0;
    out->sx = (int)s0;
    out->sy = (int)t0;
    out->w = (int)cw;
    out->h = (int)ch;
    return true;
}

void DDPix_Fill(uint8_t* pixels, long pitch, const RECT& r, uint32_t color)
{
    uint8_t b[4] = {(uint8_t)color, (uint8_t)(color >> 8), (uint8_t)(color >> 16), (uint8_t)(color >> 24)};
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t* p = pixels + (long)y * pitch + (long)r.left * 4;
        for (int x = r.left; x < r.right; ++x, p += 4)
            std::memcpy(p, b, 4);
    }
}

void DDPix_MemBlit(uint8_t* dst, long dpitch, const uint8_t* src, long spitch, const DDPixCopy& c, int mode,
                   uint32_t key, bool sameSurface)
{
    // A copy within one surface reads from a snapshot of the source rectangle.
    std::vector<uint8_t> tmp;
    if (sameSurface) {
        tmp.resize((size_t)c.w * 4 * c.h);
        for (int y = 0; y < c.h; ++y)
            std::memcpy(&tmp[(size_t)y * c.w * 4], src + (long)(c.sy + y) * spitch + (long)c.sx * 4, (size_t)c.w * 4);
        src = tmp.data();
        spitch = (long)c.w * 4;
    } else {
        src += (long)c.sy * spitch + (long)c.sx * 4;
    }
    for (int y = 0; y < c.h; ++y) {
        uint8_t* d = dst + (long)(c.dy + y) * dpitch + (long)c.dx * 4;
        const uint8_t* s = src + (long)y * spitch;
        if (mode == DDPIX_RAW) {
            std::memcpy(d, s, (size_t)c.w * 4);
            continue;
        }
        for (int x = 0; x < c.w; ++x, d += 4, s += 4) {
            unsigned a = s[3];
            if (a == 0)
                continue;
            unsigned inv = (256 - a) & 255;
            if (mode == DDPIX_KEYED) {
                if (DDPix_IsKey(s, key))
                    continue;
                d[0] = (uint8_t)((d[0] * inv + s[0] * a) >> 8);
                d[1] = (uint8_t)((d[1] * inv + s[1] * a) >> 8);
                d[2] = (uint8_t)((d[2] * inv + s[2] * a) >> 8);
            } else {
                d[0] = (uint8_t)((d[0] * inv + s[0] * a) >> 8);
                d[1] = (uint8_t)((d[1] * inv + s[1] * a) >> 8);
                d[2] = (uint8_t)((d[2] * inv + s[2] * a) >> 8);
                d[3] = (uint8_t)((d[3] * inv + s[3] * a) >> 8);
            }
        }
    }
}
