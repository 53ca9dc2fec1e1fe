// The low-level masked blitters, the blitter table choice and the 16-bit
// lookup tables.
#include "kel32/libs/DDrawMgr/DirectSurfLowFuncs.h"

#include <cstring>
#include <new>

#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/DirectSurfBlendRows.h"

// Blends source pixels over a destination through an 8-bit mask, at 32, 24 and 16 bits per pixel.
// The methods of the blitter table only choose flags for three static loops, one per pixel size.
// The 16-bit loop takes its blended colours from three lookup tables; CalculateAlphaLookups fills
// the shared ones from the surface's channel shifts, so it has to run after those shifts are set
// and before a blend uses the tables. SetLowFuncs creates the single table object that surfaces
// share.
unsigned short* CDirectSurf::s_wAlphaRedLookup = nullptr;
unsigned short* CDirectSurf::s_wAlphaGreenLookup = nullptr;
unsigned short* CDirectSurf::s_wAlphaBlueLookup = nullptr;
CDirectSurfLowFuncs* CDirectSurf::s_pLowFuncs = nullptr;
int CDirectSurf::s_nCurForceInstructionSet = -3;
bool CDirectSurf::s_bUseMMXToVideoFor32Bit = false;

// 33 weights (0 to 32) by 32 levels of one colour by 32 levels of the other. An entry sits at
// weight * 1024 + first * 32 + second, and Blit16 builds its index in the same order.
static const int kLookupSize = 33 * 32 * 32;
static unsigned short s_aRedLookup[kLookupSize];
static unsigned short s_aGreenLookup[kLookupSize];
static unsigned short s_aBlueLookup[kLookupSize];

void CDirectSurf::CalculateAlphaLookups()
{
    s_wAlphaRedLookup = s_aRedLookup;
    s_wAlphaGreenLookup = s_aGreenLookup;
    s_wAlphaBlueLookup = s_aBlueLookup;
    // Tells 5-5-5 pixels from other layouts, because green needs a different position there.
    bool is555 = s_dwRedRightShift == 3 && s_dwGreenRightShift == 3 && s_dwBlueRightShift == 3 &&
                 s_dwRedLeftShift == 10 && s_dwGreenLeftShift == 5;
    for (int i = 0; i <= 32; ++i)
    {
        for (int j = 0; j < 32; ++j)
        {
            for (int k = 0; k < 32; ++k)
            {
                // i is the weight of j and 32 - i the weight of k. With i = 8, j = 31 and k = 0
                // the result is 248 / 32 = 7; i = 32 gives j exactly and i = 0 gives k.
                unsigned a = (unsigned)(i * j + (32 - i) * k) / 32;
                int n = i * 1024 + j * 32 + k;
                s_aRedLookup[n] = (unsigned short)(a << (s_dwRedLeftShift & 31));
                s_aBlueLookup[n] = (unsigned short)(a << (s_dwBlueLeftShift & 31));
                // Outside 5-5-5 the five-bit green is doubled to fill the upper bits of a six-bit
                // field: with a left shift of 5, level 31 becomes 992 * 2 = 1984, which is bits 6
                // to 10.
                s_aGreenLookup[n] = (unsigned short)(is555 ? a << (s_dwGreenLeftShift & 31)
                                                           : (a << (s_dwGreenLeftShift & 31)) * 2);
            }
        }
    }
}

void CDirectSurf::SetLowFuncs(int choice)
{
    // -3 means that no choice has been made yet, so a first request of -2 (keep what is there)
    // becomes -1.
    if (s_nCurForceInstructionSet == -3 && choice == -2)
        choice = -1;
    // After a successful first call, -2 and 0 keep the existing object, while another value
    // replaces it. A null table gets past this test, so a failed allocation is tried again on the
    // next call.
    if (s_pLowFuncs && (choice == -2 || choice == s_nCurForceInstructionSet))
        return;
    // 0 is recorded whatever was asked for, since one implementation serves all choices. The old
    // object is deleted here, so no pointer to it may be kept across this call.
    s_nCurForceInstructionSet = 0;
    delete s_pLowFuncs;
    s_pLowFuncs = new (std::nothrow) CDirectSurfLowFuncs();
    s_bUseMMXToVideoFor32Bit = s_pLowFuncs ? s_pLowFuncs->UseMMXToVideoForBitDepth(32) : false;
}

int CDirectSurf::CombineMask(unsigned char* a, int b, unsigned char* c, int d, int e)
{
    return 1;
}

// ---------------------------------------------------------------------------
// 32 bits: read the surfaces directly; h <= 1 skipped; alpha becomes 255.

static void Blit32(const DDMaskBlit& b, bool withAlpha, bool video)
{
    const uint8_t* mask = b.mask;
    int width = b.right - b.left;
    // With no gap after the mask rows and both pitches equal to width * 4, the rectangle is one
    // unbroken run and is blended in a single call. Such a rectangle spans whole rows and so
    // begins at column 0, which is why the x offsets are left out.
    if (!video && b.maskSkip == 0 && b.destPitch == (long)width * 4 && b.srcPitch == b.destPitch)
    {
        DDBlend_Mask32(b.dest + b.destPitch * b.top, b.src + b.srcPitch * b.srcTop, mask,
                       width * (b.bottom - b.top), b.scale, withAlpha);
        return;
    }
    if (!video)
    {
        for (int y = b.top; y < b.bottom; ++y, mask += width + b.maskSkip)
            DDBlend_Mask32(b.dest + b.destXOffset + b.destPitch * y,
                           b.src + b.srcXOffset + b.srcPitch * (b.srcTop + (y - b.top)), mask,
                           width, b.scale, withAlpha);
        return;
    }
    for (int y = b.top; y < b.bottom; ++y)
    {
        uint8_t* d = b.dest + b.destXOffset + b.destPitch * y;
        const uint8_t* s = b.src + b.srcXOffset + b.srcPitch * (b.srcTop + (y - b.top));
        // The memory surface d supplies the old pixels and the device pixels v are written but not
        // read back.
        uint8_t* v = video ? b.video + b.destXOffset + b.videoPitch * y : nullptr;
        for (int x = 0; x < width; ++x, d += 4, s += 4, ++mask)
        {
            // The mask value scaled by the overall level: mask 200 with scale 128 gives 25600 /
            // 255 = 100.
            unsigned h = withAlpha ? (unsigned)(*mask) * (unsigned)b.scale / 255 : *mask;
            if (h <= 1)
                continue;
            // The weights add up to 256 so that a shift can replace the division: d = 100, s = 200
            // and h = 128 give 38400 >> 8 = 150.
            unsigned inv = 256 - h;
            for (int c = 0; c < 3; ++c)
            {
                uint8_t n = (uint8_t)((d[c] * inv + s[c] * h) >> 8);
                if (video)
                {
                    // Unchanged bytes are not sent to the device. This relies on memory and device
                    // holding the same picture before the blit.
                    if (n != d[c])
                    {
                        d[c] = n;
                        v[x * 4 + c] = n;
                    }
                }
                else
                {
                    d[c] = n;
                }
            }
            if (!video)
                d[3] = 255;
        }
        mask += b.maskSkip;
    }
}

// 24 bits: rows go through the row buffers; h = 0 skipped, h = 255 copied.
static void Blit24(const DDMaskBlit& b, bool withAlpha)
{
    const uint8_t* mask = b.mask;
    int width = b.right - b.left;
    for (int y = b.top; y < b.bottom; ++y)
    {
        uint8_t* d = b.dest + b.destXOffset + b.destPitch * y;
        const uint8_t* s = b.src + b.srcXOffset + b.srcPitch * (b.srcTop + (y - b.top));
        // Both rows are copied first and the blend reads the copies, so pixels already written in
        // this row cannot feed later ones if the two rows overlap. Each buffer needs at least
        // width * 3 bytes.
        std::memcpy(b.destLine, d, (size_t)width * 3);
        std::memcpy(b.srcLine, s, (size_t)width * 3);
        const uint8_t* dl = b.destLine;
        const uint8_t* sl = b.srcLine;
        for (int x = 0; x < width; ++x, d += 3, dl += 3, sl += 3, ++mask)
        {
            unsigned h = withAlpha ? (unsigned)(*mask) * (unsigned)b.scale / 255 : *mask;
            if (h == 0)
                continue;
            if (h == 255)
            {
                d[0] = sl[0];
                d[1] = sl[1];
                d[2] = sl[2];
                continue;
            }
            // Here the weights add up to 255: 100 under 200 with h = 51 gives (20400 + 10200) /
            // 255 = 120.
            for (int c = 0; c < 3; ++c)
                d[c] = (uint8_t)((dl[c] * (255 - h) + sl[c] * h) / 255);
        }
        mask += b.maskSkip;
    }
}

// 16 bits through the lookup tables; t is the destination's weight in 255ths.
static void Blit16(const DDMaskBlit16& b, bool withAlpha, bool is565)
{
    uint16_t* d = b.dest;
    const uint16_t* s = b.src;
    const uint8_t* mask = b.mask;
    for (int y = 0; y < b.height; ++y)
    {
        // The old destination row is read from this copy, which needs room for width pixels. The
        // source is read in place.
        std::memcpy(b.destLine, d, (size_t)b.width * 2);
        for (int x = 0; x < b.width; ++x, ++d, ++s, ++mask)
        {
            unsigned m = *mask;
            unsigned t = withAlpha ? 255 - m * (unsigned)(b.scale - 1) / 255 : 255 - m;
            if (t == 255)
                continue;
            if (t == 0)
            {
                *d = *s;
                continue;
            }
            // Reduces the weight to the tables' scale of 32: mask 100 without alpha gives t = 155
            // and i = 19, so the destination counts 19/32 and the source 13/32.
            unsigned i = t >> 3;
            unsigned dp = b.destLine[x], sp = *s;
            unsigned dr, dg, db, sr, sg, sb;
            if (is565)
            {
                // Green has six bits here; the lowest is dropped to fit the 32 levels of the
                // table.
                dr = dp >> 11, dg = (dp >> 6) & 31, db = dp & 31;
                sr = sp >> 11, sg = (sp >> 6) & 31, sb = sp & 31;
            }
            else
            {
                // Red is not masked, so bit 15 of a 5-5-5 pixel must be clear or the index would
                // leave the 32 levels.
                dr = dp >> 10, dg = (dp >> 5) & 31, db = dp & 31;
                sr = sp >> 10, sg = (sp >> 5) & 31, sb = sp & 31;
            }
            // The destination level goes first because i is its weight; swapping the two would
            // reverse the blend. The entries are already shifted into place, so they are simply
            // combined with OR.
            unsigned base = i * 1024;
            *d = (uint16_t)(b.red[base + dr * 32 + sr] | b.green[base + dg * 32 + sg] |
                            b.blue[base + db * 32 + sb]);
        }
        // The mask skip counts bytes, the other two count 16-bit pixels.
        mask += b.maskSkip;
        d += b.destSkip;
        s += b.srcSkip;
    }
}

void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_32_With_Alpha(const DDMaskBlit& b)
{
    Blit32(b, true, false);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_32_No_Alpha(const DDMaskBlit& b)
{
    Blit32(b, false, false);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_24_With_Alpha(const DDMaskBlit& b)
{
    Blit24(b, true);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_24_No_Alpha(const DDMaskBlit& b)
{
    Blit24(b, false);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_555_With_Alpha(const DDMaskBlit16& b)
{
    Blit16(b, true, false);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_555_No_Alpha(const DDMaskBlit16& b)
{
    Blit16(b, false, false);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_565_With_Alpha(const DDMaskBlit16& b)
{
    Blit16(b, true, true);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_565_No_Alpha(const DDMaskBlit16& b)
{
    Blit16(b, false, true);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_32_With_Alpha_Video(const DDMaskBlit& b)
{
    Blit32(b, true, true);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_32_No_Alpha_Video(const DDMaskBlit& b)
{
    Blit32(b, false, true);
}
// The 24-bit video forms run the same loop as the plain ones: they write through b.dest and leave
// b.video alone.
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_24_With_Alpha_Video(const DDMaskBlit& b)
{
    Blit24(b, true);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_24_No_Alpha_Video(const DDMaskBlit& b)
{
    Blit24(b, false);
}
// The 16-bit arguments carry no device pointer, so these forms too write just to b.dest.
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_555_With_Alpha_Video(const DDMaskBlit16& b)
{
    Blit16(b, true, false);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_555_No_Alpha_Video(const DDMaskBlit16& b)
{
    Blit16(b, false, false);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_565_With_Alpha_Video(const DDMaskBlit16& b)
{
    Blit16(b, true, true);
}
void CDirectSurfLowFuncs::BltAlphaMask_DoBlit_16_565_No_Alpha_Video(const DDMaskBlit16& b)
{
    Blit16(b, false, true);
}
