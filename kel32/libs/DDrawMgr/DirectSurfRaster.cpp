// Scaled, rotated and mapped pictures and lines through the raster renderer.
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/RleSprite/Raster/Raster.h"

namespace
{

// Locks a surface as a picture for the renderer.
class RasterLock
{
public:
    // Draws scaled, rotated and stretched pictures and lines by handing locked surfaces to the
    // raster renderer. RasterLock locks a surface for the length of a scope and describes its
    // pixels; Get returns null if the lock failed, and each caller tests that before drawing. The
    // scale and rotate shortcuts go through ScaleAndRotate, while the rectangle form of Scale maps
    // four corners itself.
    explicit RasterLock(CDirectSurf* s) : m_pSurf(s)
    {
        m_pic.pBits = s ? s->LockBytes(nullptr) : nullptr;
        m_pic.lPitch = s ? s->GetPitch() : 0;
        m_pic.nWidth = s ? s->GetWidth() : 0;
        m_pic.nHeight = s ? s->GetHeight() : 0;
        m_pic.nBytesPerPixel = s ? s->GetMemPixelWidth() : 0;
    }
    ~RasterLock()
    {
        // Unlocks only what was really locked; a null surface also ends up with null bits.
        if (m_pic.pBits)
            m_pSurf->Unlock();
    }
    RASTERSURF* Get() { return m_pic.pBits ? &m_pic : nullptr; }

private:
    CDirectSurf* m_pSurf;
    RASTERSURF m_pic;
};

} // namespace

int CDirectSurf::ScaleAndRotate(CDirectSurf* src, RECT* srcRect, int x, int y, float a, float b,
                                int flags, unsigned short color)
{
    // A surface cannot be its own source, as it would be locked twice.
    if (!src || src == this)
        return 1;
    RasterLock dest(this), tex(src);
    // A failed lock draws nothing, yet the result is still 1.
    if (dest.Get() && tex.Get())
        RenderBitmap(x, y, srcRect, dest.Get(), tex.Get(), a, b, flags, color);
    return 1;
}

int CDirectSurf::Scale(CDirectSurf* src, RECT* srcRect, int x, int y, float scale, int flags,
                       unsigned short color)
{
    return ScaleAndRotate(src, srcRect, x, y, 0.0f, scale, flags, color);
}

int CDirectSurf::Rotate(CDirectSurf* src, RECT* srcRect, int x, int y, float angle, int flags,
                        unsigned short color)
{
    return ScaleAndRotate(src, srcRect, x, y, angle, 1.0f, flags, color);
}

int CDirectSurf::Scale(CDirectSurf* src, RECT* srcRect, RECT* destRect, int flags,
                       unsigned short color)
{
    if (!src || !destRect || src == this)
        return 1;
    // The corners are inclusive: a 640 x 480 source without a rectangle gives 0, 0, 639, 479.
    RECT s = srcRect ? *srcRect : RECT{0, 0, src->GetWidth() - 1, src->GetHeight() - 1};
    CRasterVect v[4] = {};
    // All four arrays run top left, top right, bottom right, bottom left, so each destination
    // corner meets its own source corner. Reordering one of them alone would twist or mirror the
    // picture.
    const LONG dx[4] = {destRect->left, destRect->right, destRect->right, destRect->left};
    const LONG dy[4] = {destRect->top, destRect->top, destRect->bottom, destRect->bottom};
    const LONG su[4] = {s.left, s.right, s.right, s.left};
    const LONG sv[4] = {s.top, s.top, s.bottom, s.bottom};
    for (int i = 0; i < 4; ++i)
    {
        v[i].x = (float)dx[i];
        v[i].y = (float)dy[i];
        v[i].u = (float)su[i];
        v[i].v = (float)sv[i];
    }
    RasterLock dest(this), tex(src);
    if (dest.Get() && tex.Get())
        ClipAffineMap(v, 4, dest.Get(), tex.Get(), flags, color, -1, -1, -1, -1);
    return 1;
}

int CDirectSurf::DrawLine(int x1, int y1, int x2, int y2, int width, unsigned short color,
                          RECT clip)
{
    RasterLock dest(this);
    // Unlike the picture methods, a failed lock is reported as 0 here.
    if (!dest.Get())
        return 0;
    return ::DrawLine(dest.Get(), x1, y1, x2, y2, width, color, clip);
}
