/*
 * Blends a masked rectangle of colours onto a render target. The source is locked first and the
 * device is offered the whole job; if it declines, the target is locked and premultiplied pixels
 * are written one by one. Each way out after a successful source lock releases that lock by the
 * same route it was taken.
 */
#include "kel32/libs/DDrawMgr/DirectSurfTargetGl.h"

#include "kel32/libs/DDrawMgr/DirectSurf.h"

int DDrawMgr_MaskBlendOntoTarget(CDirectSurf* dest, const RECT& d, CDirectSurf* colours,
                                 const RECT& s, const unsigned char* mask, int maskWidth,
                                 unsigned char level)
{
    if (!dest || !colours || !mask)
        return 0;
    // The system memory copy is preferred when there is one. The flag is kept because the copy has
    // its own unlock call.
    bool copy = colours->SysMemCopy_GetSurface() != nullptr;
    unsigned char* src =
        copy ? colours->SysMemCopy_LockBytes(nullptr) : colours->LockBytes(nullptr);
    if (!src)
        return 0;
    // The device may draw it straight into the target.
    if (dest->GetSurface() &&
        dest->GetSurface()->DrawMaskBlend(
            d, src + colours->GetLineIndex(s.top) + (long)s.left * 4, colours->GetPitch(),
            mask + (long)s.top * maskWidth + s.left, maskWidth, level))
    {
        if (copy)
            colours->SysMemCopy_Unlock();
        else
            colours->Unlock();
        return 1;
    }
    // Only the rectangle is locked (cleared by the device) when it lies inside.
    RECT inside = d;
    // An empty or overhanging rectangle locks the whole target instead.
    bool part = d.left >= 0 && d.top >= 0 && d.right <= dest->GetWidth() &&
                d.bottom <= dest->GetHeight() && d.left < d.right && d.top < d.bottom;
    unsigned char* dst = dest->LockBytes(part ? &inside : nullptr);
    if (!dst)
    {
        if (copy)
            colours->SysMemCopy_Unlock();
        else
            colours->Unlock();
        return 0;
    }
    int scale = 255 - level;
    int w = d.right - d.left, h = d.bottom - d.top;
    for (int y = 0; y < h; ++y)
    {
        // After a partial lock dst is the rectangle's own corner and rows count from 0; after a
        // full lock the top and left offsets must be added.
        unsigned char* dp = part ? dst + dest->GetLineIndex(y)
                                 : dst + dest->GetLineIndex(d.top + y) + (long)d.left * 4;
        const unsigned char* sp = src + colours->GetLineIndex(s.top + y) + (long)s.left * 4;
        const unsigned char* mp = mask + (long)(s.top + y) * maskWidth + s.left;
        for (int x = 0; x < w; ++x, dp += 4, sp += 4, ++mp)
        {
            // Level 0 uses the mask as it is. Level 55 gives scale 200, so mask 200 becomes 40000
            // / 255 = 156.
            int a = level ? *mp * scale / 255 : *mp;
            if (a <= 1)
                continue; // as the memory blend: too faint to draw
            // Adding 127 rounds to nearest: colour 150 at a = 100 gives 15127 / 255 = 59, where
            // plain division would give 58.
            dp[0] = (unsigned char)((sp[0] * a + 127) / 255);
            dp[1] = (unsigned char)((sp[1] * a + 127) / 255);
            dp[2] = (unsigned char)((sp[2] * a + 127) / 255);
            dp[3] = (unsigned char)a;
        }
    }
    dest->Unlock();
    if (copy)
        colours->SysMemCopy_Unlock();
    else
        colours->Unlock();
    return 1;
}
