// Blending blits and alpha-mask helpers.
#include <cstring>
#include <vector>

#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/DirectSurfBlendRows.h"
#include "kel32/libs/DDrawMgr/DirectSurfLowFuncs.h"
#include "kel32/libs/DDrawMgr/DirectSurfTargetGl.h"

namespace
{

// ReColorSource stops after this many list elements, so a list that is linked back onto itself
// still comes to an end.
const int kMaxReColorChain = 256;

// The table lookups and bit splitting know the last two layouts. LAYOUT_OTHER makes the 16-bit
// processor paths return 0 without drawing.
enum Layout16
{
    LAYOUT_OTHER,
    LAYOUT_555,
    LAYOUT_565
};

// Tells the layout from the static channel shifts. A green right shift of 2 means six green bits
// and puts red at bit 11 (565), while 3 means five green bits with red at bit 10 (555). Any other
// mix, such as swapped red and blue shifts, falls through to LAYOUT_OTHER.
Layout16 DisplayLayout16()
{
    if (CDirectSurf::s_dwRedRightShift == 3 && CDirectSurf::s_dwGreenRightShift == 3 &&
        CDirectSurf::s_dwBlueRightShift == 3 && CDirectSurf::s_dwRedLeftShift == 10 &&
        CDirectSurf::s_dwGreenLeftShift == 5)
        return LAYOUT_555;
    if (CDirectSurf::s_dwRedRightShift == 3 && CDirectSurf::s_dwGreenRightShift == 2 &&
        CDirectSurf::s_dwBlueRightShift == 3 && CDirectSurf::s_dwRedLeftShift == 11 &&
        CDirectSurf::s_dwGreenLeftShift == 5)
        return LAYOUT_565;
    return LAYOUT_OTHER;
}

// A surface locked for processor work: the destination's system-memory copy
// when active, a source's copy whenever it has one, else the device surface.
class ProcessorLock
{
public:
    // The surface must not be null, since it is used at once. A failed lock leaves Bits() null,
    // which callers have to test before touching pixels.
    ProcessorLock(CDirectSurf* s, bool asSource) : m_pSurf(s)
    {
        m_bCopy = asSource ? s->SysMemCopy_GetSurface() != nullptr : s->IsSysMemCopyActive() != 0;
        m_pBits = m_bCopy ? s->SysMemCopy_LockBytes(nullptr) : s->LockBytes(nullptr);
    }
    ~ProcessorLock() { Release(); }
    // May be called more than once: the cleared pointer turns later calls, including the
    // destructor's, into no-ops. Callers release by hand when they must upload the copy before the
    // scope ends, and early returns rely on the destructor.
    void Release()
    {
        if (!m_pBits)
            return;
        if (m_bCopy)
            m_pSurf->SysMemCopy_Unlock();
        else
            m_pSurf->Unlock();
        m_pBits = nullptr;
    }
    unsigned char* Bits() const { return m_pBits; }
    bool UsedCopy() const { return m_bCopy; }

private:
    // Not owned; the surface has to outlive the lock.
    CDirectSurf* m_pSurf;
    // Null means that nothing is locked, either because locking failed or because Release has run.
    unsigned char* m_pBits;
    // Fixed at lock time so that Release undoes the same kind of lock, even if the surface's copy
    // state changes in between. It stays readable after Release.
    bool m_bCopy;
};

// Right and bottom are exclusive, so right == width is allowed, and an empty rectangle (left ==
// right) passes. Reversed rectangles fail, which keeps the widths and heights computed later from
// being negative.
bool Inside(const RECT& r, int width, int height)
{
    return r.left >= 0 && r.top >= 0 && r.right <= width && r.bottom <= height &&
           r.left <= r.right && r.top <= r.bottom;
}

// Both rectangles of the same size and inside their surfaces.
bool RectsFit(CDirectSurf* dest, const RECT& d, CDirectSurf* src, const RECT& s)
{
    return d.right - d.left == s.right - s.left && d.bottom - d.top == s.bottom - s.top &&
           Inside(d, dest->GetWidth(), dest->GetHeight()) &&
           Inside(s, src->GetWidth(), src->GetHeight());
}

// Recolours copies of the source element by element (each alternate owns the
// next) and returns the last copy; the caller's picture is left unchanged.
CDirectSurf* ReColorSource(CDirectSurf* src, CDirectSurfReColor* recolor)
{
    CDirectSurf* cur = src;
    int n = 0;
    // With a null list the loop does not run and the source itself is returned. Otherwise each
    // round recolours a copy of the previous round's result, so the effects add up in list order.
    for (CDirectSurfReColor* r = recolor; r && n < kMaxReColorChain; r = r->GetNext(), ++n)
    {
        cur->CreateAlternateSurface();
        CDirectSurf* alt = cur->GetAlternateSurface();
        // Without an alternate this element is skipped, and the next one is applied to the same
        // surface.
        if (!alt)
            continue;
        RECT all = cur->GetRect();
        // An exact copy: the blending memory blit would darken it.
        alt->Blt(&all, cur, &all, DDBLT_ALPHASRC | DDBLT_WAIT, nullptr);
        // The mask is carried over before recolouring; the null destination rectangle stands for
        // the whole alternate.
        if (cur->GetAlphaMask())
            alt->BltCopyAlphaMask(nullptr, cur, &all);
        alt->ReColor(r);
        cur = alt;
    }
    return cur;
}

// Blends one pixel through three tables indexed as level step, then destination, then source, each
// 0 to 31. Step 4 with destination red 10 and source red 3 reads entry 4 * 1024 + 10 * 32 + 3 =
// 4419. The results are simply ORed, so each table has to hold values already shifted to their
// channel's place.
inline unsigned short Lookup3(unsigned i, unsigned dr, unsigned dg, unsigned db, unsigned sr,
                              unsigned sg, unsigned sb)
{
    unsigned base = i * 1024;
    return (unsigned short)(CDirectSurf::s_wAlphaRedLookup[base + dr * 32 + sr] |
                            CDirectSurf::s_wAlphaGreenLookup[base + dg * 32 + sg] |
                            CDirectSurf::s_wAlphaBlueLookup[base + db * 32 + sb]);
}

// Gives five bits per channel, the range Lookup3 can index. For 565 the lowest green bit is
// dropped, so a full green of 63 comes out as 31.
inline void Split16(unsigned p, Layout16 layout, unsigned* r, unsigned* g, unsigned* b)
{
    if (layout == LAYOUT_565)
    {
        *r = p >> 11;
        *g = (p >> 6) & 31;
    }
    else
    {
        *r = p >> 10;
        *g = (p >> 5) & 31;
    }
    *b = p & 31;
}

// Runs rowFn(dest, src, pixels) over the rows of d and s on the locked
// surfaces (a source row is read from a copy when both are the same surface),
// then unlocks and brings the device surface up to date. joinRows: where the
// rows of both follow each other directly, one call covers them all.
template <class RowFn>
int BlendRows(CDirectSurf* self, CDirectSurf* src, RECT* d, const RECT& s, bool joinRows,
              RowFn rowFn)
{
    // If either lock fails, the early return below lets the destructors undo the one that
    // succeeded.
    ProcessorLock dl(self, false);
    ProcessorLock sl(src, true);
    if (!dl.Bits() || !sl.Bits())
        return 0;
    // The destination's pixel width is used to step through both surfaces, so source and
    // destination need the same pixel size.
    int w = d->right - d->left, h = d->bottom - d->top, bpp = self->GetMemPixelWidth();
    long dp = self->GetPitch(), sp = src->GetPitch();
    // Row buffer sized for this call.
    std::vector<unsigned char> srcLine(src == self ? (size_t)w * bpp + 1 : 0);
    for (int y = 0; y < h; ++y)
    {
        unsigned char* dr = dl.Bits() + (long)(d->top + y) * dp + (long)d->left * bpp;
        const unsigned char* sr = sl.Bits() + (long)(s.top + y) * sp + (long)s.left * bpp;
        // Reading and writing one row in place could feed pixels that were already blended back in
        // as source when the spans overlap, so the row is saved first.
        if (src == self)
        {
            std::memcpy(srcLine.data(), sr, (size_t)w * bpp);
            sr = srcLine.data();
        }
        // Joining needs rows without padding on both sides: a 640 pixel wide 32-bit blit with both
        // pitches at 2560 becomes one call for 640 * h pixels. A blit within one surface is left
        // out because srcLine holds a single row.
        if (joinRows && y == 0 && src != self && dp == (long)w * bpp && sp == dp)
        {
            rowFn(dr, sr, w * h); // rows follow each other directly
            break;
        }
        rowFn(dr, sr, w);
    }
    // Both locks are given up before the upload, so the blit to the device surface does not run
    // while the processor still holds the pixels.
    bool copy = dl.UsedCopy();
    dl.Release();
    sl.Release();
    if (copy)
        self->BltSysMemCopyToVid(d);
    return 1;
}

} // namespace

// Here level is the weight of the destination: 0 draws the source opaque and 255 leaves the
// destination as it is. After recolouring, the two ends are settled first, then render targets go
// to the device blit, and what remains is blended row by row on locked pixels. A blit with nothing
// to show counts as success and returns 1.
int CDirectSurf::BltAlpha(RECT* dest, CDirectSurf* src, RECT* srcRect, unsigned char level,
                          CDirectSurfReColor* recolor)
{
    if (!src || !m_pSurface)
        return 0;
    // From here on src may be a recoloured alternate, so the size, transparency and colour key
    // below are read from that copy.
    src = ReColorSource(src, recolor);
    bool d16 = m_nDepth == 16;
    // In 16 bits the level is cut to level >> 3, so 248 to 255 all fall in the top step and are
    // treated like 255. In the same way 0 to 7 below are treated as fully opaque.
    if (level == 255 || (d16 && level > 247))
        return 1;
    // An opaque draw needs no blending, just a copy that leaves out key-coloured pixels when the
    // source is transparent. A null dest places it at 0, 0.
    if (level == 0 || (d16 && level <= 7))
        return BltFast(dest ? dest->left : 0, dest ? dest->top : 0, src, srcRect,
                       src->IsTransparent() ? (DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT)
                                            : DDBLTFAST_WAIT);
    if (m_pSurface->m_pTarget)
    {
        _DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        // The device gets the source's share instead of the destination's: level 64 becomes 192.
        // Levels 0 and 255 have already returned, so the value stays within 2 to 255.
        fx.dwAlphaDestConst = 256u - level;
        return Internal_Blt(dest, src, srcRect, DDBLT_ALPHACONST, &fx);
    }
    // The processor path has no clipping and no default rectangles: a null, mismatched or
    // overhanging rectangle is refused.
    if (!dest || !srcRect || !RectsFit(this, *dest, src, *srcRect))
        return 0;
    Layout16 layout = DisplayLayout16();
    if (m_nDepth != 32 && m_nDepth != 24 && !(d16 && layout != LAYOUT_OTHER))
        return 0;
    bool keyed = src->IsTransparent() != 0;
    unsigned long key = src->GetSrcColorKey();
    int depth = m_nDepth;
    // The lambda captures by value and does the three depths in one place. Joined rows are allowed
    // for 32 bits alone, where the row function simply takes a longer pixel count.
    return BlendRows(this, src, dest, *srcRect, depth == 32,
                     [=](unsigned char* d, const unsigned char* s, int w)
                     {
                         if (depth == 32)
                         {
                             DDBlend_Alpha32(d, s, w, level, keyed, (uint32_t)key);
                         }
                         else if (depth == 24)
                         {
                             // The weights add up to 256, so the shift by 8 brings the sum back to
                             // a byte. At level 127 both are 128, and destination 200 with source
                             // 100 gives 38400 >> 8 = 150.
                             int a = level + 1, b = 255 - level;
                             for (int x = 0; x < w; ++x, d += 3, s += 3)
                             {
                                 // In this depth the key's low byte is matched against the pixel's
                                 // first byte, whereas the 32-bit row function takes the first
                                 // byte from the key's top byte.
                                 if (keyed && s[0] == (unsigned char)key &&
                                     s[1] == (unsigned char)(key >> 8) &&
                                     s[2] == (unsigned char)(key >> 16))
                                     continue;
                                 for (int c = 0; c < 3; ++c)
                                     d[c] = (unsigned char)((d[c] * a + s[c] * b) >> 8);
                             }
                         }
                         else
                         {
                             // Picks one of 32 table steps; level 100 gives step 12.
                             unsigned i = level >> 3;
                             for (int x = 0; x < w; ++x)
                             {
                                 // Pixels are put together from bytes, low byte first, so the row
                                 // pointers need no 16-bit alignment.
                                 unsigned sp16 = s[x * 2] | s[x * 2 + 1] << 8,
                                          dp16 = d[x * 2] | d[x * 2 + 1] << 8;
                                 if (keyed && sp16 == (key & 0xFFFF))
                                     continue;
                                 unsigned dr, dg, db, sr, sg, sb;
                                 Split16(dp16, layout, &dr, &dg, &db);
                                 Split16(sp16, layout, &sr, &sg, &sb);
                                 unsigned short v = Lookup3(i, dr, dg, db, sr, sg, sb);
                                 d[x * 2] = (unsigned char)v;
                                 d[x * 2 + 1] = (unsigned char)(v >> 8);
                             }
                         }
                     });
}

// The masked blend on locked pixels through the blitter table.
static int MaskBlend(CDirectSurf* self, unsigned char* db, long dp, unsigned char* sb, long sp,
                     const RECT& dest, const RECT& srcRect, const unsigned char* mask, int srcWidth,
                     unsigned char level, unsigned char* video, long videoPitch)
{
    // The pixel loops are reached through this table; without one nothing is drawn and the caller
    // sees 0.
    CDirectSurfLowFuncs* f = CDirectSurf::GetLowFuncs();
    if (!f)
        return 0;
    int w = dest.right - dest.left, h = dest.bottom - dest.top;
    // The mask has one byte per source pixel and no row padding, so srcWidth is its stride. A
    // source rectangle at left 5, top 2 in a 64 pixel wide picture starts at byte 133.
    const unsigned char* m = mask + (long)srcRect.top * srcWidth + srcRect.left;
    int depth = self->GetDepth();
    // Level 0 leaves the mask values unscaled, so the loops without the extra scaling step can be
    // used.
    bool withAlpha = level != 0;
    if (depth == 32 || depth == 24)
    {
        int bpp = depth / 8;
        // Row buffers sized for this call (the 24-bit loops copy rows into them).
        size_t line = depth == 24 ? (size_t)w * bpp + 1 : 0;
        std::vector<unsigned char> destLine(line), srcLine(line);
        // These loops get the surface start plus byte offsets and row numbers, unlike the 16-bit
        // ones below, which get pointers to the first pixel of each rectangle.
        DDMaskBlit b;
        b.destXOffset = dest.left * bpp;
        b.srcXOffset = srcRect.left * bpp;
        b.srcTop = srcRect.top;
        b.left = dest.left;
        b.top = dest.top;
        b.right = dest.right;
        b.bottom = dest.bottom;
        b.dest = db;
        b.src = sb;
        b.destLine = destLine.data();
        b.srcLine = srcLine.data();
        // Turns the destination's weight into the source's: level 55 scales the mask by 200.
        b.scale = 255 - level;
        b.rowBytes = w * bpp;
        b.mask = m;
        // Mask bytes to step over after each row: 44 for a 20 pixel wide blit from a 64 pixel wide
        // picture.
        b.maskSkip = srcWidth - w;
        b.destPitch = dp;
        b.srcPitch = sp;
        b.video = video;
        b.videoPitch = videoPitch;
        // The video loops are chosen when the caller has also locked the device surface; at 24
        // bits the video pointer plays no part in the choice.
        if (depth == 32 && video)
        {
            if (withAlpha)
                f->BltAlphaMask_DoBlit_32_With_Alpha_Video(b);
            else
                f->BltAlphaMask_DoBlit_32_No_Alpha_Video(b);
        }
        else if (depth == 32)
        {
            if (withAlpha)
                f->BltAlphaMask_DoBlit_32_With_Alpha(b);
            else
                f->BltAlphaMask_DoBlit_32_No_Alpha(b);
        }
        else
        {
            if (withAlpha)
                f->BltAlphaMask_DoBlit_24_With_Alpha(b);
            else
                f->BltAlphaMask_DoBlit_24_No_Alpha(b);
        }
        return 1;
    }
    if (depth == 16)
    {
        Layout16 layout = DisplayLayout16();
        // The 16-bit loops blend by table lookup and are written for the two known layouts, so
        // both conditions have to hold before the block is filled in.
        if (layout == LAYOUT_OTHER || !CDirectSurf::s_wAlphaRedLookup)
            return 0;
        std::vector<uint16_t> destLine((size_t)w + 1);
        DDMaskBlit16 b;
        b.dest = (uint16_t*)(db + (long)dest.top * dp + (long)dest.left * 2);
        b.src = (const uint16_t*)(sb + (long)srcRect.top * sp + (long)srcRect.left * 2);
        b.destLine = destLine.data();
        b.scale = 255 - level;
        b.mask = m;
        b.maskSkip = srcWidth - w;
        // Skips are counted in 16-bit pixels, not bytes: a pitch of 1280 and a width of 100 give
        // 640 - 100 = 540.
        b.destSkip = (int)(dp / 2) - w;
        b.srcSkip = (int)(sp / 2) - w;
        b.width = w;
        b.height = h;
        b.red = CDirectSurf::s_wAlphaRedLookup;
        b.green = CDirectSurf::s_wAlphaGreenLookup;
        b.blue = CDirectSurf::s_wAlphaBlueLookup;
        if (layout == LAYOUT_555)
        {
            if (withAlpha)
                f->BltAlphaMask_DoBlit_16_555_With_Alpha(b);
            else
                f->BltAlphaMask_DoBlit_16_555_No_Alpha(b);
        }
        else
        {
            if (withAlpha)
                f->BltAlphaMask_DoBlit_16_565_With_Alpha(b);
            else
                f->BltAlphaMask_DoBlit_16_565_No_Alpha(b);
        }
        return 1;
    }
    return 0;
}

// Blends through the source's mask, with level as the destination's weight as in BltAlpha.
// Recolouring affects the colours alone: the mask and its row width are still taken from the
// original src. Rectangles must be given and must fit, since nothing here clips.
int CDirectSurf::BltAlphaMask(RECT* dest, CDirectSurf* src, RECT* srcRect, unsigned char level,
                              CDirectSurfReColor* recolor)
{
    if (!src)
        return 0;
    unsigned char* mask = src->GetAlphaMask();
    if (!mask)
        return BltAlpha(dest, src, srcRect, level, nullptr);
    if (!m_pSurface)
        return 0;
    if (level == 255 || (m_nDepth == 16 && level > 247))
        return 1;
    CDirectSurf* colours = ReColorSource(src, recolor);
    // The recoloured surface is checked as well as the source, because colours are read from the
    // former and mask bytes are laid out by the latter.
    if (!dest || !srcRect || !RectsFit(this, *dest, src, *srcRect) ||
        !RectsFit(this, *dest, colours, *srcRect))
        return 0;
    if (m_nDepth != 32 && m_nDepth != 24 && m_nDepth != 16)
        return 0;
    // A render target hands out a cleared buffer composited as premultiplied
    // colour: the blend is written premultiplied with its own alpha.
    if (m_pSurface->m_pTarget && m_nDepth == 32)
        return DDrawMgr_MaskBlendOntoTarget(this, *dest, colours, *srcRect, mask, src->GetWidth(),
                                            level);
    ProcessorLock dl(this, false);
    ProcessorLock sl(colours, true);
    if (!dl.Bits() || !sl.Bits())
        return 0;
    unsigned char* video = nullptr;
    // True when the blend works on the 32-bit system-memory copy and the static switch allows the
    // device surface to be handed to the loops too. The separate upload at the end is then left
    // out.
    bool useVideo = m_nDepth == 32 && dl.UsedCopy() && s_bUseMMXToVideoFor32Bit;
    if (useVideo)
    {
        // This lock comes on top of the copy's lock held by dl. If it fails, returning lets the
        // destructors release both surfaces.
        video = LockBytes(nullptr);
        if (!video)
            return 0;
    }
    int ok = MaskBlend(this, dl.Bits(), GetPitch(), sl.Bits(), colours->GetPitch(), *dest, *srcRect,
                       mask, src->GetWidth(), level, video, GetPitch());
    // Undoes the extra device lock before dl gives up the copy. The result of the blend is looked
    // at after all the unlocking, so a failed blend leaves nothing locked.
    if (video)
        Unlock();
    bool copy = dl.UsedCopy();
    dl.Release();
    sl.Release();
    if (!ok)
        return 0;
    if (copy && !useVideo)
        BltSysMemCopyToVid(dest);
    return 1;
}

// Runs the same masked blend on two device surfaces given by the caller instead of the objects'
// own. There is no recolouring, system-memory copy or upload on this path, and this object
// supplies the depth and the size limits.
int CDirectSurf::Internal_BltAlphaMask(RECT* dest, DIRECTDRAWSURFACE3* destSurface,
                                       CDirectSurf* src, DIRECTDRAWSURFACE3* srcSurface,
                                       RECT* srcRect, unsigned char level)
{
    if (!src || !destSurface || !srcSurface || !src->GetAlphaMask())
        return 0;
    if (level == 255 || (m_nDepth == 16 && level > 247))
        return 1;
    // Null rectangles stand for the whole surface; local copies leave the caller's values alone.
    RECT d = dest ? *dest : GetRect();
    RECT s = srcRect ? *srcRect : src->GetRect();
    if (!RectsFit(this, d, src, s))
        return 0;
    unsigned char* db = Internal_LockBytes(destSurface, nullptr);
    if (!db)
        return 0;
    unsigned char* sb = src->Internal_LockBytes(srcSurface, nullptr);
    // These are plain locks without a guard object, so a failed source lock has to release the
    // destination by hand.
    if (!sb)
    {
        Internal_Unlock(destSurface);
        return 0;
    }
    // Pitches come from the two given surfaces' own descriptors, because GetPitch is asked of the
    // object and not of a surface passed in. A null video pointer keeps MaskBlend off the video
    // loops.
    int ok = MaskBlend(this, db, destSurface->m_ddsd.lPitch, sb, srcSurface->m_ddsd.lPitch, d, s,
                       src->GetAlphaMask(), src->GetWidth(), level, nullptr, 0);
    src->Internal_Unlock(srcSurface);
    Internal_Unlock(destSurface);
    return ok;
}

// Adds the source's colours to the destination, stopping at the channel maximum. It follows the
// order of BltAlpha: recolour, let the device do it for a render target, otherwise check the
// rectangles and work row by row. There is no colour key test, as black adds nothing.
int CDirectSurf::BltAdd(RECT* dest, CDirectSurf* src, RECT* srcRect, CDirectSurfReColor* recolor)
{
    if (!src || !m_pSurface)
        return 0;
    src = ReColorSource(src, recolor);
    // The two flags together with no effects block ask for the additive blend; BltAlpha passes
    // DDBLT_ALPHACONST alone with a level.
    if (m_pSurface->m_pTarget)
        return Internal_Blt(dest, src, srcRect, DDBLT_ALPHACONST | DDBLT_ALPHASRC, nullptr);
    if (!dest || !srcRect || !RectsFit(this, *dest, src, *srcRect))
        return 0;
    Layout16 layout = DisplayLayout16();
    if (m_nDepth != 32 && m_nDepth != 24 && !(m_nDepth == 16 && layout != LAYOUT_OTHER))
        return 0;
    int depth = m_nDepth;
    return BlendRows(this, src, dest, *srcRect, depth == 32,
                     [=](unsigned char* d, const unsigned char* s, int w)
                     {
                         if (depth == 32)
                         {
                             DDBlend_Add32(d, s, w);
                         }
                         else if (depth == 24)
                         {
                             // Every byte is a colour channel here, so the row can be treated as w
                             // * 3 equal values.
                             for (int x = 0; x < w * 3; ++x)
                             {
                                 int v = d[x] + s[x];
                                 d[x] = (unsigned char)(v > 255 ? 255 : v);
                             }
                         }
                         else
                         {
                             for (int x = 0; x < w; ++x)
                             {
                                 unsigned dv = d[x * 2] | d[x * 2 + 1] << 8,
                                          sv = s[x * 2] | s[x * 2 + 1] << 8, v;
                                 // Each channel is capped before it is shifted back, or a carry
                                 // would spill into its neighbour: red 20 + 15 = 35 becomes 31.
                                 auto sat = [](unsigned a, unsigned b, unsigned top)
                                 { return a + b > top ? top : a + b; };
                                 // The sums are computed directly and not through the 32-step
                                 // tables, so 565 green keeps all six bits and caps at 63.
                                 if (layout == LAYOUT_555)
                                     v = sat(dv >> 10, sv >> 10, 31) << 10 |
                                         sat((dv >> 5) & 31, (sv >> 5) & 31, 31) << 5 |
                                         sat(dv & 31, sv & 31, 31);
                                 else
                                     v = sat(dv >> 11, sv >> 11, 31) << 11 |
                                         sat((dv >> 5) & 63, (sv >> 5) & 63, 63) << 5 |
                                         sat(dv & 31, sv & 31, 31);
                                 d[x * 2] = (unsigned char)v;
                                 d[x * 2 + 1] = (unsigned char)(v >> 8);
                             }
                         }
                     });
}

// Darkens a rectangle towards black, with level as the percentage of brightness kept. Deeper
// formats use a device fill, 16 bits use the blend tables, and 8 bits are refused. A null rect
// means the whole surface.
int CDirectSurf::SetBrightness(int level, RECT* rect)
{
    if (level < 0 || level > 100 || !m_pSurface)
        return 0;
    RECT r = rect ? *rect : GetRect();
    if (!Inside(r, GetWidth(), GetHeight()))
        return 0;
    if (m_nDepth == 8)
        return 0;
    // Maps the percentage to table steps: 50 gives 16 and 96 gives 31. From 97 upwards the result
    // is 32 or more, which counts as full brightness and leaves the picture untouched.
    int x = level * 33 / 100;
    if (x >= 32)
        return 1;
    if (m_nDepth == 24 || m_nDepth == 32)
    {
        _DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        // The colour bytes stay zero, so this is black with the strength in the top byte: step 16
        // gives 256 - 128 = 128, or 0x80000000.
        fx.dwFillColor = (DWORD)((256u - 8u * (unsigned)x) << 24);
        Blt(&r, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
        return 1;
    }
    if (m_nDepth != 16)
        return 0;
    Layout16 layout = DisplayLayout16();
    if (layout == LAYOUT_OTHER)
        return 0;
    ProcessorLock dl(this, false);
    if (!dl.Bits())
        return 0;
    long dp = GetPitch();
    for (int y = r.top; y < r.bottom; ++y)
    {
        unsigned char* d = dl.Bits() + (long)y * dp;
        for (int px = r.left; px < r.right; ++px)
        {
            unsigned v = d[px * 2] | d[px * 2 + 1] << 8, dr, dg, db;
            Split16(v, layout, &dr, &dg, &db);
            // Blending with a black source at step x is what darkens the pixel, so the same tables
            // serve as in BltAlpha.
            unsigned short n = Lookup3((unsigned)x, dr, dg, db, 0, 0, 0);
            d[px * 2] = (unsigned char)n;
            d[px * 2 + 1] = (unsigned char)(n >> 8);
        }
    }
    bool copy = dl.UsedCopy();
    dl.Release();
    // Just the changed rectangle is uploaded, after the lock has been released.
    if (copy)
        BltSysMemCopyToVid(&r);
    return 1;
}

// Gives every pixel the same alpha unless a separate mask buffer is already present. A render
// target is filled by the device; other surfaces are locked and written directly.
void CDirectSurf::CreateAlphaMask(unsigned char value)
{
    if (m_pAlphaMask || GetWidth() < 1 || GetHeight() < 1 || !m_pSurface)
        return;
    if (m_pSurface->m_pTarget)
    {
        _DDBLTFX fx;
        std::memset(&fx, 0, sizeof(fx));
        fx.dwSize = sizeof(fx);
        // The value goes to the top byte with zero colour beneath it: 128 becomes 0x80000000.
        fx.dwFillColor = (DWORD)value << 24;
        Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx);
        return;
    }
    unsigned char* p = LockBytes(nullptr);
    if (!p)
        return;
    for (int y = 0, h = GetHeight(), w = GetWidth(); y < h; ++y)
    {
        unsigned char* row = p + GetLineIndex(y);
        // Alpha is the fourth byte of a four-byte pixel; the three colour bytes are left as they
        // are.
        for (int x = 0; x < w; ++x)
            row[x * 4 + 3] = value;
    }
    Unlock();
}

// Does nothing unless m_pAlphaMask is set, the opposite condition to CreateAlphaMask, so the two
// do not both act on a surface in the same state.
void CDirectSurf::FillAlphaMask(unsigned char value)
{
    if (!m_pAlphaMask || !m_pSurface)
        return;
    unsigned char* p = LockBytes(nullptr);
    if (!p)
        return;
    for (int y = 0, h = GetHeight(), w = GetWidth(); y < h; ++y)
    {
        unsigned char* row = p + GetLineIndex(y);
        for (int x = 0; x < w; ++x)
            row[x * 4 + 3] = value;
    }
    Unlock();
}

int CDirectSurf::BltCopyAlphaMask(RECT* dest, CDirectSurf* src, RECT* srcRect)
{
    if (!src || !m_pSurface || !src->GetSurface())
        return 0;
    // The filled-in rectangles serve the fit check; the device call below still gets the caller's
    // pointers, null included.
    RECT d = dest ? *dest : GetRect();
    RECT s = srcRect ? *srcRect : src->GetRect();
    if (!RectsFit(this, d, src, s))
        return 0;
    // The device copies whole pixels (colours and alpha) with DDBLT_ALPHASRC.
    m_pSurface->Blt(dest, src->GetSurface(), srcRect, DDBLT_ALPHASRC, nullptr);
    return 1;
}
