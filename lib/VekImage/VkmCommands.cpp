// The image-script commands that do not write text.
#include <cstdint>
#include <cstring>

#include "lib/VekImage/VekMaskFromColor.h"
#include "lib/VekImage/VkmProcessor.h"
#include "platform/imagekit/VekPictureSample.h"

namespace
{

// The global switch takes part in each test, so with it off a picture that carries a mask is drawn
// and copied as if it had none, and the commands that write the mask fail.
inline bool HasAlpha(const CVekPicture& im)
{
    return g_bUsePNGAlphaMasksInVkms && im.AlphaIsValid();
}

// Kit row of canvas row y.
inline int KY(const CVekPicture& im, int y)
{
    // Canvas rows count down from the top and kit rows up from the bottom: with height 10, row 0
    // becomes 9. Applying it twice gives the first row back, so it converts both ways.
    return im.GetHeight() - 1 - y;
}

// The top byte is dropped from both values, so anything a colour carries above its three channels
// cannot spoil a match.
inline bool SameRGB(uint32_t a, uint32_t b)
{
    return (a & 0xFFFFFF) == (b & 0xFFFFFF);
}

// Channel 0 is the lowest byte. Callers pass 0 to 2 and rebuild colours with the same shift, so
// the channel order cancels out.
inline int Chan(uint32_t rgb, int c)
{
    return (int)((rgb >> (8 * c)) & 0xFF);
}

// The bounds are inclusive and all three channels must pass. If one channel of lo is above that of
// hi, no colour matches.
inline bool InRange(uint32_t rgb, uint32_t lo, uint32_t hi)
{
    for (int c = 0; c < 3; ++c)
        if (Chan(rgb, c) < Chan(lo, c) || Chan(rgb, c) > Chan(hi, c))
            return false;
    return true;
}

// The two products are divided separately and each drops its fraction, so mixing a channel of 100
// with itself at a = 128 gives 50 + 49 = 99. The ends are exact: 255 yields src and 0 yields dst.
// The sum cannot pass 255, so no channel spills into the next.
uint32_t Blend(uint32_t src, uint32_t dst, unsigned a)
{
    uint32_t out = 0;
    for (int c = 0; c < 3; ++c)
    {
        unsigned v = (unsigned)Chan(src, c) * a / 255 + (unsigned)Chan(dst, c) * (255 - a) / 255;
        out |= (uint32_t)v << (8 * c);
    }
    return out;
}

// Pixels of a canvas: what a command on the whole of it produces.
inline int64_t Pixels(const CVekPicture& im)
{
    // Widening the first factor makes the product 64-bit; an int product could overflow before it
    // reached the budget check.
    return (int64_t)im.GetWidth() * im.GetHeight();
}

inline int64_t Min3(int64_t a, int64_t b, int64_t c)
{
    int64_t m = a < b ? a : b;
    return m < c ? m : c;
}

// The whole canvas, then the optional rectangle of the command line.
void CanvasRect(const char* cmd, int& pos, const CVekPicture& im, int& xmin, int& ymin, int& xmax,
                int& ymax)
{
    // The defaults go in first because the result of GetXYMinMax is ignored here; that is what
    // makes the rectangle optional. The region flip and mirror test that result instead.
    xmin = 0;
    ymin = 0;
    xmax = im.GetWidth() - 1;
    ymax = im.GetHeight() - 1;
    CVkmProcessor::GetXYMinMax(cmd, pos, xmin, ymin, xmax, ymax, 0, 0, im.GetWidth() - 1,
                               im.GetHeight() - 1);
}

// Two colours; every pixel that is (or, with match false, is not) the first becomes the second.
bool SetWhereColor(const char* cmd, int& pos, CVekPicture& image, bool match)
{
    uint32_t c1, c2;
    if (!CVkmProcessor::GetRGB(cmd, pos, c1) || !CVkmProcessor::GetRGB(cmd, pos, c2))
        return false;
    // These are kit rows, used without KY: the whole canvas is visited and each pixel depends only
    // on itself, so the row order makes no difference.
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (SameRGB(image.GetPixelColor(x, y), c1) == match)
                image.SetPixelColor(x, y, c2);
    return true;
}

// A colour range (hi defaults to lo) and the optional rectangle of a mask
// command; false when the range is missing or the image has no mask.
bool MaskRangeAndRect(const char* cmd, int& pos, const CVekPicture& image, uint32_t& lo,
                      uint32_t& hi, int& xmin, int& ymin, int& xmax, int& ymax)
{
    if (!CVkmProcessor::GetRGB(cmd, pos, lo))
        return false;
    hi = lo;
    CVkmProcessor::GetRGB(cmd, pos, hi);
    CanvasRect(cmd, pos, image, xmin, ymin, xmax, ymax);
    // The mask is tested last, after the arguments have been read, so pos has already moved past
    // them when a picture without a mask makes this fail.
    return HasAlpha(image);
}

} // namespace

// ---------------------------------------------------------------------------
// Start

bool CVkmProcessor::CmdStartSize(const char* cmd, int& pos, CVekPicture& image,
                                 unsigned long imageType, unsigned long bpp)
{
    int w, h;
    // Both sides are required, and a negative one is refused here, before the product below could
    // turn two negatives into a positive size.
    if (!GetInt(cmd, pos, w) || !GetInt(cmd, pos, h) || w < 0 || h < 0)
        return false;
    // A zero side leaves an empty canvas; the commands after it draw nothing.
    if (w == 0 || h == 0)
    {
        image.Term();
        return true;
    }
    // The kit refuses sizes beyond its caps (checked in 64 bits).
    return TakeWork((int64_t)w * h) && image.Init(w, h, (int)bpp, imageType);
}

// The canvas takes its size from the picture but its depth and type from the caller, which is why
// the pixels are copied one at a time after Init.
bool CVkmProcessor::CmdStartImage(const char* cmd, int& pos, CVekPicture& image, CVekRezSource* rez,
                                  unsigned long imageType, unsigned long bpp)
{
    char file[VKM_NAME_MAX];
    if (!GetWord(cmd, pos, file, (int)sizeof(file)))
        return false;
    CVekPicture pic;
    if (!LoadPicture(rez, file, pic, true))
        return false;
    int w = pic.GetWidth(), h = pic.GetHeight();
    if (!TakeWork(Pixels(pic)) || !image.Init(w, h, (int)bpp, imageType))
        return false;
    // The new canvas gets a mask only if the picture has a usable one. It has to exist before the
    // loop, which writes colour and alpha together.
    bool alpha = HasAlpha(pic);
    if (alpha && !image.AlphaCreate())
        return false;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Both pictures have the same size and are addressed by kit rows, so no row conversion
            // is needed.
            image.SetPixelColor(x, y, pic.GetPixelColor(x, y));
            if (alpha)
                image.AlphaSet(x, y, pic.AlphaGet(x, y));
        }
    // The file is noted as a dependency only once the whole command has succeeded; the drawing
    // commands keep the same order. The collector may be null.
    if (m_pDeps)
        m_pDeps->AddImage(file);
    return true;
}

// ---------------------------------------------------------------------------
// Drawing pictures

bool CVkmProcessor::DrawPicture(const char* cmd, int& pos, CVekPicture& image,
                                const CVekPicture& pic, const CVekPicture& alphaSrc, int x, int y,
                                bool copyAlpha, bool maxAlpha, bool blendColor, bool useKey,
                                uint32_t key)
{
    const int pw = pic.GetWidth(), ph = pic.GetHeight();
    // Source rectangle; its y values count rows up from the picture's bottom.
    int sxmin = 0, symin = 0, sxmax = pw - 1, symax = ph - 1;
    GetXYMinMax(cmd, pos, sxmin, symin, sxmax, symax, 0, 0, pw - 1, ph - 1);

    const int cw = image.GetWidth(), ch = image.GetHeight();
    // The last column is the nearest of three limits: the picture's width, the canvas edge and the
    // source rectangle. A picture 10 wide at x = 5 on a canvas 12 wide gives min(14, 11, 14) = 11.
    // The sums are 64-bit since x comes straight from the script.
    const int64_t colEnd = Min3((int64_t)x + pw - 1, cw - 1, (int64_t)x + sxmax - sxmin);
    const int64_t rowEnd = Min3((int64_t)y + ph - 1, ch - 1, (int64_t)y + symax - symin);
    const bool srcAlpha = HasAlpha(alphaSrc);
    // Copying alpha needs a mask on both sides as well as the flag. If either is absent, drawing
    // falls back to blending or plain copying and leaves the canvas mask alone.
    const bool copyMode = HasAlpha(image) && srcAlpha && copyAlpha;
    // A negative x or y is raised to 0, as in the loops below, so only the part that lands on the
    // canvas is charged.
    if (!TakeWork(Area(x < 0 ? 0 : x, y < 0 ? 0 : y, colEnd, rowEnd)))
        return false;

    for (int64_t cy = y < 0 ? 0 : y; cy <= rowEnd; ++cy)
    {
        // Rows matched from the bottom: the region's last row takes source row symin.
        const int sy = (int)(symin + (rowEnd - cy));
        // With 10 full rows drawn at y = 95 on a canvas 100 high, rowEnd is 99, so canvas rows 95
        // to 99 take source rows 4 down to 0. At y = -3 rowEnd is 6 and canvas row 0 takes source
        // row 6.
        const int ky = ch - 1 - (int)cy;
        for (int64_t cx = x < 0 ? 0 : x; cx <= colEnd; ++cx)
        {
            // Subtracting the unclipped x skips the columns that fall off the left: at x = -3 the
            // first visible column reads sxmin + 3.
            const int sx = (int)(sxmin + (cx - x));
            const int dx = (int)cx;
            const uint32_t s = pic.GetPixelColor(sx, sy);
            // A source without a usable mask counts as fully opaque.
            const unsigned a = srcAlpha ? alphaSrc.AlphaGet(sx, sy) : 255u;
            const bool keyed = useKey && SameRGB(s, key);
            // Here the mask is written even for pixels of the key colour; the key holds back only
            // their colour. With maxAlpha the canvas mask can rise but not fall. Unless blendColor
            // is set, the colour goes in unmixed, leaving the new mask to carry the transparency.
            if (copyMode)
            {
                if (!maxAlpha || a > image.AlphaGet(dx, ky))
                    image.AlphaSet(dx, ky, (unsigned char)a);
                if (!keyed)
                    image.SetPixelColor(dx, ky,
                                        blendColor ? Blend(s, image.GetPixelColor(dx, ky), a) : s);
            }
            else if (srcAlpha)
            {
                if (!keyed)
                    image.SetPixelColor(dx, ky, Blend(s, image.GetPixelColor(dx, ky), a));
            }
            else if (!keyed)
                image.SetPixelColor(dx, ky, s);
        }
    }
    return true;
}

bool CVkmProcessor::CmdDraw(const char* cmd, int& pos, CVekPicture& image, CVekRezSource* rez)
{
    char file[VKM_NAME_MAX];
    int x, y;
    if (!GetWord(cmd, pos, file, (int)sizeof(file)) || !GetInt(cmd, pos, x) || !GetInt(cmd, pos, y))
        return false;
    // A start past the right or bottom edge fails the command, while a negative one is allowed and
    // clipped in DrawPicture.
    if (x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    bool copyAlpha = false, maxAlpha = false, blendColor = false;
    // The three flags are optional and read in this order. They must be consumed before
    // DrawPicture, which reads the source rectangle from the same pos.
    GetBool(cmd, pos, copyAlpha);
    GetBool(cmd, pos, maxAlpha);
    GetBool(cmd, pos, blendColor);
    CVekPicture pic;
    if (!LoadPicture(rez, file, pic, true))
        return false;
    if (!DrawPicture(cmd, pos, image, pic, pic, x, y, copyAlpha, maxAlpha, blendColor, false, 0))
        return false;
    if (m_pDeps)
        m_pDeps->AddImage(file);
    return true;
}

bool CVkmProcessor::CmdDrawTrans(const char* cmd, int& pos, CVekPicture& image, CVekRezSource* rez)
{
    char file[VKM_NAME_MAX];
    int x, y;
    uint32_t key;
    // Unlike the flag after it, the key colour is required. The maximum and blend options have no
    // argument in this command and are passed as false.
    if (!GetWord(cmd, pos, file, (int)sizeof(file)) || !GetInt(cmd, pos, x) ||
        !GetInt(cmd, pos, y) || !GetRGB(cmd, pos, key))
        return false;
    if (x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    bool copyAlpha = false;
    GetBool(cmd, pos, copyAlpha);
    CVekPicture pic;
    if (!LoadPicture(rez, file, pic, true))
        return false;
    if (!DrawPicture(cmd, pos, image, pic, pic, x, y, copyAlpha, false, false, true, key))
        return false;
    if (m_pDeps)
        m_pDeps->AddImage(file);
    return true;
}

bool CVkmProcessor::CmdDrawAltMask(const char* cmd, int& pos, CVekPicture& image,
                                   CVekRezSource* rez)
{
    char file[VKM_NAME_MAX], mask[VKM_NAME_MAX];
    int x, y;
    if (!GetWord(cmd, pos, file, (int)sizeof(file)) ||
        !GetWord(cmd, pos, mask, (int)sizeof(mask)) || !GetInt(cmd, pos, x) || !GetInt(cmd, pos, y))
        return false;
    if (x >= image.GetWidth() || y >= image.GetHeight())
        return false;
    bool copyAlpha = false;
    GetBool(cmd, pos, copyAlpha);
    CVekPicture pic, alpha;
    if (!LoadPicture(rez, file, pic, false) || !LoadPicture(rez, mask, alpha, false))
        return false;
    // DrawPicture reads colour and alpha at the same sx and sy, so a mask picture of another size
    // would be indexed outside its bounds.
    if (pic.GetWidth() != alpha.GetWidth() || pic.GetHeight() != alpha.GetHeight())
        return false;
    if (!DrawPicture(cmd, pos, image, pic, alpha, x, y, copyAlpha, false, false, false, 0))
        return false;
    // Both files shaped the result, so both are recorded.
    if (m_pDeps)
    {
        m_pDeps->AddImage(file);
        m_pDeps->AddImage(mask);
    }
    return true;
}

// ---------------------------------------------------------------------------
// Colours

bool CVkmProcessor::CmdFill(const char* cmd, int& pos, CVekPicture& image)
{
    uint32_t c;
    if (!GetRGB(cmd, pos, c))
        return false;
    int xmin, ymin, xmax, ymax;
    CanvasRect(cmd, pos, image, xmin, ymin, xmax, ymax);
    if (!TakeWork(Area(xmin, ymin, xmax, ymax)))
        return false;
    // The rectangle is in canvas rows, hence KY on each write. Only colour changes; the mask has
    // its own fill command.
    for (int y = ymin; y <= ymax; ++y)
        for (int x = xmin; x <= xmax; ++x)
            image.SetPixelColor(x, KY(image, y), c);
    return true;
}

bool CVkmProcessor::CmdSetIfColor(const char* cmd, int& pos, CVekPicture& image)
{
    return TakeWork(Pixels(image)) && SetWhereColor(cmd, pos, image, true);
}

bool CVkmProcessor::CmdSetIfNotColor(const char* cmd, int& pos, CVekPicture& image)
{
    return TakeWork(Pixels(image)) && SetWhereColor(cmd, pos, image, false);
}

bool CVkmProcessor::CmdSetIfColorAndOnEdge(const char* cmd, int& pos, CVekPicture& image)
{
    uint32_t c1, c2;
    if (!GetRGB(cmd, pos, c1) || !GetRGB(cmd, pos, c2))
        return false;
    const int w = image.GetWidth(), h = image.GetHeight();
    // The sum is an upper bound that counts the corners twice: a 4 x 3 canvas is charged 14 for 10
    // tests.
    if (!TakeWork(2 * ((int64_t)w + h)))
        return false;
    auto test = [&](int x, int y)
    {
        if (SameRGB(image.GetPixelColor(x, y), c1))
            image.SetPixelColor(x, y, c2);
    };
    for (int y = 0; y < h; ++y)
    {
        test(0, y);
        test(w - 1, y);
    }
    // The columns above already covered the corners, so the top and bottom rows run from 1 to w -
    // 2.
    for (int x = 1; x < w - 1; ++x)
    {
        test(x, 0);
        test(x, h - 1);
    }
    return true;
}

bool CVkmProcessor::CmdSetIfColorAndNearColor(const char* cmd, int& pos, CVekPicture& image)
{
    uint32_t c1, c2, c3;
    if (!GetRGB(cmd, pos, c1) || !GetRGB(cmd, pos, c2) || !GetRGB(cmd, pos, c3))
        return false;
    const int w = image.GetWidth(), h = image.GetHeight();
    // The scan needs at least one pixel with all eight neighbours, so a canvas under 3 x 3 fails
    // the command.
    if (w < 3 || h < 3 || !TakeWork(Pixels(image)))
        return false;
    // Kit rows count up from the bottom: "upper" is ky + 1.
    static const int s_aNear[8][2] = {{1, 0},  {1, 1},  {1, -1}, {-1, -1},
                                      {-1, 0}, {-1, 1}, {0, 1},  {0, -1}};
    // Only inner pixels are tried as centres, which keeps each neighbour on the canvas. Border
    // pixels can still be recoloured as neighbours.
    for (int ky = 1; ky < h - 1; ++ky)
        for (int x = 1; x < w - 1; ++x)
        {
            if (!SameRGB(image.GetPixelColor(x, ky), c2))
                continue;
            // Neighbours of colour c1 around a c2 pixel become c3. The change is made in place: if
            // c3 equals c2, a pixel just changed can serve as a centre later in the same scan, so
            // the colour spreads to the right and upwards.
            for (const auto& n : s_aNear)
                if (SameRGB(image.GetPixelColor(x + n[0], ky + n[1]), c1))
                    image.SetPixelColor(x + n[0], ky + n[1], c3);
        }
    return true;
}

bool CVkmProcessor::CmdRecolorRange(const char* cmd, int& pos, CVekPicture& image)
{
    // The default range covers all colours. Within it lo maps to c1 and hi to c2, with each
    // channel treated separately.
    uint32_t c1, c2, lo = 0, hi = 0xFFFFFF;
    if (!GetRGB(cmd, pos, c1) || !GetRGB(cmd, pos, c2))
        return false;
    GetRGB(cmd, pos, lo);
    GetRGB(cmd, pos, hi);
    int xmin, ymin, xmax, ymax;
    CanvasRect(cmd, pos, image, xmin, ymin, xmax, ymax);
    if (!TakeWork(Area(xmin, ymin, xmax, ymax)))
        return false;
    double scale[3] = {}, offset[3] = {};
    bool flat[3];
    for (int c = 0; c < 3; ++c)
    {
        // A channel with equal bounds would divide by zero below. Only one value can pass the
        // range test there, so it takes the channel of c1.
        flat[c] = Chan(hi, c) == Chan(lo, c);
        if (!flat[c])
        {
            // This is the line through (lo, c1) and (hi, c2). With lo 50, hi 150, c1 0 and c2 200
            // the scale is 2 and the offset -100, so a channel of 100 stays 100 and one of 150
            // becomes 200.
            scale[c] = (double)(Chan(c2, c) - Chan(c1, c)) / (double)(Chan(hi, c) - Chan(lo, c));
            offset[c] = Chan(c1, c) - scale[c] * Chan(lo, c);
        }
    }
    for (int y = ymin; y <= ymax; ++y)
        for (int x = xmin; x <= xmax; ++x)
        {
            const int ky = KY(image, y);
            const uint32_t v = image.GetPixelColor(x, ky);
            if (!InRange(v, lo, hi))
                continue;
            uint32_t out = 0;
            for (int c = 0; c < 3; ++c)
            {
                // The cast drops the fraction, and the clamp below keeps the value within one byte
                // before it is shifted into place.
                int n = flat[c] ? Chan(c1, c) : (int)(Chan(v, c) * scale[c] + offset[c]);
                n = n < 0 ? 0 : n > 255 ? 255 : n;
                out |= (uint32_t)n << (8 * c);
            }
            image.SetPixelColor(x, ky, out);
        }
    return true;
}

// ---------------------------------------------------------------------------
// Geometry

bool CVkmProcessor::CmdRotateLeft(const char*, int&, CVekPicture& image)
{
    // The turns, flip and mirror read no arguments. Each asks for the work of a full canvas first,
    // so a refusal leaves the image as it was.
    if (!TakeWork(Pixels(image)))
        return false;
    image.RotateLeft();
    return true;
}

bool CVkmProcessor::CmdRotateRight(const char*, int&, CVekPicture& image)
{
    if (!TakeWork(Pixels(image)))
        return false;
    image.RotateRight();
    return true;
}

bool CVkmProcessor::CmdRotate180(const char*, int&, CVekPicture& image)
{
    if (!TakeWork(Pixels(image)))
        return false;
    image.Rotate180();
    return true;
}

bool CVkmProcessor::CmdFlip(const char*, int&, CVekPicture& image)
{
    if (!TakeWork(Pixels(image)))
        return false;
    image.Flip();
    return true;
}

bool CVkmProcessor::CmdMirror(const char*, int&, CVekPicture& image)
{
    if (!TakeWork(Pixels(image)))
        return false;
    image.Mirror();
    return true;
}

bool CVkmProcessor::CmdFlipInRegion(const char* cmd, int& pos, CVekPicture& image)
{
    int xmin, ymin, xmax, ymax;
    // The rectangle is required here: the bounds have no defaults, so the result of GetXYMinMax
    // must be tested before they are used.
    if (!GetXYMinMax(cmd, pos, xmin, ymin, xmax, ymax, 0, 0, image.GetWidth() - 1,
                     image.GetHeight() - 1) ||
        !TakeWork(Area(xmin, ymin, xmax, ymax)))
        return false;
    // The two rows close in on each other: for rows 2 to 6, 2 swaps with 6 and 3 with 5, while 4
    // stays. Only colours move; the mask is left in place.
    for (int a = ymin, b = ymax; a < b; ++a, --b)
        for (int x = xmin; x <= xmax; ++x)
        {
            const int ka = KY(image, a), kb = KY(image, b);
            const uint32_t t = image.GetPixelColor(x, ka);
            image.SetPixelColor(x, ka, image.GetPixelColor(x, kb));
            image.SetPixelColor(x, kb, t);
        }
    return true;
}

bool CVkmProcessor::CmdMirrorInRegion(const char* cmd, int& pos, CVekPicture& image)
{
    int xmin, ymin, xmax, ymax;
    if (!GetXYMinMax(cmd, pos, xmin, ymin, xmax, ymax, 0, 0, image.GetWidth() - 1,
                     image.GetHeight() - 1) ||
        !TakeWork(Area(xmin, ymin, xmax, ymax)))
        return false;
    for (int y = ymin; y <= ymax; ++y)
    {
        const int ky = KY(image, y);
        // Stopping when the columns meet matters, since running on to xmax would swap each pair
        // back. As in the region flip, the mask does not move.
        for (int a = xmin, b = xmax; a < b; ++a, --b)
        {
            const uint32_t t = image.GetPixelColor(a, ky);
            image.SetPixelColor(a, ky, image.GetPixelColor(b, ky));
            image.SetPixelColor(b, ky, t);
        }
    }
    return true;
}

bool CVkmProcessor::CmdTranslate(const char* cmd, int& pos, CVekPicture& image)
{
    int dx, dy;
    if (!GetInt(cmd, pos, dx) || !GetInt(cmd, pos, dy))
        return false;
    int xmin, ymin, xmax, ymax;
    CanvasRect(cmd, pos, image, xmin, ymin, xmax, ymax);
    uint32_t fill = 0;
    // The optional arguments follow the rectangle in a fixed order, colour and then alpha, and the
    // flags remember which were given. Without them the uncovered pixels keep their old contents.
    const bool hasFill = GetRGB(cmd, pos, fill);
    int fillAlpha = 0;
    const bool hasFillAlpha = GetInt(cmd, pos, fillAlpha);

    const int w = image.GetWidth(), h = image.GetHeight();
    const bool alpha = HasAlpha(image);
    // The charge covers the full copy into scratch as well as the moved rectangle.
    if (!TakeWork(Pixels(image) + Area(xmin, ymin, xmax, ymax)))
        return false;
    // Source and target overlap, so pixels are read from an unchanged copy; reading from image
    // would pick up pixels this loop had already moved.
    CVekPicture scratch;
    if (!scratch.Copy(image))
        return false;
    for (int y = ymin; y <= ymax; ++y)
        for (int x = xmin; x <= xmax; ++x)
        {
            int64_t tx = (int64_t)x + dx, ty = (int64_t)y + dy;
            if (tx >= 0 && tx < w && ty >= 0 && ty < h)
            {
                const int kd = KY(image, (int)ty), ks = KY(image, y);
                image.SetPixelColor((int)tx, kd, scratch.GetPixelColor(x, ks));
                if (alpha)
                    image.AlphaSet((int)tx, kd, scratch.AlphaGet(x, ks));
                continue;
            }
            // Wrapped once: what the move uncovers on the other side.
            if (tx < 0)
                tx += w;
            else if (tx >= w)
                tx -= w;
            if (ty < 0)
                ty += h;
            else if (ty >= h)
                ty -= h;
            // A move of more than one canvas can still be outside after a single wrap: width 10
            // and dx = 25 take x = 0 to 25, then 15. Such pixels are skipped.
            if (tx < 0 || tx >= w || ty < 0 || ty >= h)
                continue;
            const int kd = KY(image, (int)ty);
            if (hasFill)
                image.SetPixelColor((int)tx, kd, fill);
            // Only the low byte of the fill alpha is used, and only where the canvas has a usable
            // mask.
            if (hasFillAlpha && alpha)
                image.AlphaSet((int)tx, kd, (unsigned char)(fillAlpha & 0xFF));
        }
    return true;
}

namespace
{

// The work of a filtered turn or resample: one unit for every source pixel
// its filter reads for each new pixel, as a filter's sample costs far more
// than a fill's pixel: a 1024 x 768 turn or resample fits the budget with the
// nearest pixel, a 768 x 768 one with the bilinear filter; -1 (refused) past
// any budget.
int64_t FilteredWork(int64_t pixels, int interp, double scaleX, double scaleY)
{
    int64_t taps = VekPicture_SampleTaps(interp, scaleX, scaleY);
    // Dividing the limit rather than multiplying first detects a product that would overflow. A
    // pixel count of zero is replaced by 1 to keep the division defined.
    return taps > INT64_MAX / 4 / (pixels > 0 ? pixels : 1) ? -1 : pixels * taps;
}

} // namespace

bool CVkmProcessor::CmdRotate(const char* cmd, int& pos, CVekPicture& image)
{
    int angle;
    if (!GetInt(cmd, pos, angle))
        return false;
    int interp = VEKPIC_IM_BILINEAR, overflow = VEKPIC_OM_TRANSPARENT;
    uint32_t colour = 0;
    bool optimize = true, keepSize = true;
    GetCxImageInterpolationMethod(cmd, pos, interp);
    GetCxImageOverflowMethod(cmd, pos, overflow);
    GetRGB(cmd, pos, colour);
    GetBool(cmd, pos, optimize);
    GetBool(cmd, pos, keepSize);
    // Angles are written in thousandths of a degree: 45000 turns by 45.
    const float degrees = (float)angle / 1000.0f;
    int w = 0, h = 0;
    // Work is charged for the size after the turn, which can exceed the present one. If no size
    // can be worked out nothing is charged, and the command still succeeds.
    if (image.RotatedSize(degrees, optimize, keepSize, w, h) &&
        !TakeWork(FilteredWork((int64_t)w * h, interp, 1.0, 1.0)))
        return false;
    // The kit caps the grown size; what it reports does not matter here.
    image.Rotate(degrees, interp, overflow, colour, optimize, keepSize);
    return true;
}

bool CVkmProcessor::ResampleTo(const char* cmd, int& pos, CVekPicture& image, int64_t w, int64_t h)
{
    int interp = VEKPIC_IM_BILINEAR, overflow = VEKPIC_OM_TRANSPARENT;
    bool noAverage = true;
    GetCxImageInterpolationMethod(cmd, pos, interp);
    GetCxImageOverflowMethod(cmd, pos, overflow);
    GetBool(cmd, pos, noAverage);
    // An empty canvas or an unacceptable size leaves the image unchanged but counts as success, so
    // the script goes on. The test comes after the arguments are read and before w and h are
    // narrowed to int.
    if (!image.IsValid() || !VekPicture_SizeOk(w, h))
        return true;
    // With averaging, shrinking reads every source pixel under each new one.
    double fx = noAverage ? 1.0 : (double)image.GetWidth() / (double)w;
    // Shrinking 1024 rows to 256 with averaging gives 4 source rows for each new one, and the
    // charge grows with it.
    double fy = noAverage ? 1.0 : (double)image.GetHeight() / (double)h;
    if (!TakeWork(FilteredWork(w * h, interp, fx, fy)))
        return false;
    image.Resample((int)w, (int)h, interp, overflow, noAverage);
    return true;
}

bool CVkmProcessor::CmdResample(const char* cmd, int& pos, CVekPicture& image)
{
    int w, h;
    if (!GetInt(cmd, pos, w) || !GetInt(cmd, pos, h))
        return false;
    return ResampleTo(cmd, pos, image, w, h);
}

bool CVkmProcessor::CmdResamplePercent(const char* cmd, int& pos, CVekPicture& image)
{
    int px, py;
    if (!GetInt(cmd, pos, px) || !GetInt(cmd, pos, py))
        return false;
    // The percentages carry three decimals of a factor: 640 at 500 becomes 640 * 500 / 1000 = 320.
    // The 64-bit product keeps a large factor from overflowing before the size is checked.
    return ResampleTo(cmd, pos, image, (int64_t)image.GetWidth() * px / 1000,
                      (int64_t)image.GetHeight() * py / 1000);
}

// ---------------------------------------------------------------------------
// Tone

bool CVkmProcessor::CmdLight(const char* cmd, int& pos, CVekPicture& image)
{
    int brightness, contrast = 0;
    if (!GetInt(cmd, pos, brightness))
        return false;
    GetInt(cmd, pos, contrast);
    // Values outside the ranges fail the command instead of being clamped. Contrast may be left
    // out and is then 0.
    if (brightness < -255 || brightness > 255 || contrast < -100 || contrast > 100 ||
        !TakeWork(Pixels(image)))
        return false;
    return image.Light(brightness, contrast);
}

bool CVkmProcessor::CmdGamma(const char* cmd, int& pos, CVekPicture& image)
{
    int g;
    if (!GetInt(cmd, pos, g))
        return false;
    // Gamma is given in thousandths, so 2200 means 2.2 and the accepted arguments run from 100 to
    // 5000.
    const float gamma = (float)g / 1000.0f;
    if (!(gamma >= 0.1f && gamma <= 5.0f) || !TakeWork(Pixels(image)))
        return false;
    return image.Gamma(gamma);
}

// ---------------------------------------------------------------------------
// Alpha

bool CVkmProcessor::CmdCreateMask(const char*, int&, CVekPicture& image)
{
    // This asks for the mask itself and not HasAlpha, so one is made even while the global switch
    // is off. An existing mask keeps its contents and costs no work.
    if (!image.AlphaIsValid())
    {
        if (!TakeWork(Pixels(image)))
            return false;
        image.AlphaCreate();
    }
    return true;
}

bool CVkmProcessor::CmdFillMask(const char* cmd, int& pos, CVekPicture& image)
{
    unsigned char a;
    if (!GetUnsignedChar(cmd, pos, a))
        return false;
    int xmin, ymin, xmax, ymax;
    CanvasRect(cmd, pos, image, xmin, ymin, xmax, ymax);
    // There must already be a usable mask; filling does not create one.
    if (!HasAlpha(image) || !TakeWork(Area(xmin, ymin, xmax, ymax)))
        return false;
    for (int y = ymin; y <= ymax; ++y)
        for (int x = xmin; x <= xmax; ++x)
            image.AlphaSet(x, KY(image, y), a);
    return true;
}

bool CVkmProcessor::CmdSetMaskIfColor(const char* cmd, int& pos, CVekPicture& image)
{
    unsigned char a;
    uint32_t lo, hi;
    int xmin, ymin, xmax, ymax;
    if (!GetUnsignedChar(cmd, pos, a) ||
        !MaskRangeAndRect(cmd, pos, image, lo, hi, xmin, ymin, xmax, ymax) ||
        !TakeWork(Area(xmin, ymin, xmax, ymax)))
        return false;
    for (int y = ymin; y <= ymax; ++y)
        for (int x = xmin; x <= xmax; ++x)
        {
            const int ky = KY(image, y);
            // Pixels outside the colour range keep their alpha, so several of these commands can
            // build up one mask.
            if (InRange(image.GetPixelColor(x, ky), lo, hi))
                image.AlphaSet(x, ky, a);
        }
    return true;
}

bool CVkmProcessor::CmdComputeMaskFromColor(const char* cmd, int& pos, CVekPicture& image)
{
    int k[9];
    // All nine numbers are required, in the order three multipliers, three addends, three
    // divisors, with one of each per channel.
    for (int i = 0; i < 9; ++i)
        if (!GetInt(cmd, pos, k[i]))
            return false;
    // A zero divisor is refused once, before the pixel loop hands the divisors on.
    if (k[6] == 0 || k[7] == 0 || k[8] == 0)
        return false;
    const int* mul = k;
    const int* add = k + 3;
    const int* div = k + 6;
    uint32_t lo, hi;
    int xmin, ymin, xmax, ymax;
    if (!MaskRangeAndRect(cmd, pos, image, lo, hi, xmin, ymin, xmax, ymax) ||
        !TakeWork(Area(xmin, ymin, xmax, ymax)))
        return false;
    for (int y = ymin; y <= ymax; ++y)
        for (int x = xmin; x <= xmax; ++x)
        {
            const int ky = KY(image, y);
            const uint32_t v = image.GetPixelColor(x, ky);
            if (!InRange(v, lo, hi))
                continue;
            // The channels are passed lowest byte first, so the first entry of mul, add and div
            // belongs to channel 0.
            image.AlphaSet(
                x, ky, VekMaskAlphaFromColor(Chan(v, 0), Chan(v, 1), Chan(v, 2), mul, add, div));
        }
    return true;
}
