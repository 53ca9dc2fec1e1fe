// Geometry and tone operations of the kit.
#include "platform/imagekit/VekPicture.h"
#include "platform/imagekit/VekPictureSample.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

const double kPi = 3.14159265358979323846;

// sin(pi x) / (pi x), with its limit 1 near zero in place of a division of 0 by 0. It vanishes at
// the other integers, so at scale 1 an unshifted sample returns the source pixel itself.
double Sinc(double x)
{
    if (std::fabs(x) < 1e-9)
        return 1.0;
    x *= kPi;
    return std::sin(x) / x;
}

double BesselJ1(double x)
{
    // Polynomial approximation of J1 (good to about 1e-7).
    double ax = std::fabs(x);
    // Small arguments use a ratio of polynomials, whose leading x carries the sign; larger ones
    // use a damped cosine form on |x|, with the sign put back at the end because J1 is odd. Kernel
    // passes values up to about 10.2, so both branches are in use.
    if (ax < 8.0)
    {
        double y = x * x;
        double a =
            x *
            (72362614232.0 +
             y * (-7895059235.0 +
                  y * (242396853.1 + y * (-2972611.439 + y * (15704.48260 + y * (-30.16036606))))));
        double b =
            144725228442.0 +
            y * (2300535178.0 + y * (18583304.74 + y * (99447.43394 + y * (376.9991397 + y))));
        return a / b;
    }
    double z = 8.0 / ax, y = z * z, xx = ax - 2.356194491;
    double a = 1.0 + y * (0.183105e-2 +
                          y * (-0.3516396496e-4 + y * (0.2457520174e-5 + y * (-0.240337019e-6))));
    double b =
        0.04687499995 +
        y * (-0.2002690873e-3 + y * (0.8449199096e-5 + y * (-0.88228987e-6 + y * 0.105787412e-6)));
    double r = std::sqrt(0.636619772 / ax) * (std::cos(xx) * a - z * std::sin(xx) * b);
    return x < 0.0 ? -r : r;
}

// Two-parameter cubic over four pixels. With b 1 and c 0 it gives 2/3 at the centre and 1/6 at
// distance 1, which blurs; with b 0 it gives 1 and 0 and passes through the source pixels.
double Cubic(double x, double b, double c)
{
    x = std::fabs(x);
    if (x < 1.0)
        return ((12 - 9 * b - 6 * c) * x * x * x + (-18 + 12 * b + 6 * c) * x * x + (6 - 2 * b)) /
               6.0;
    if (x < 2.0)
        return ((-b - 6 * c) * x * x * x + (6 * b + 30 * c) * x * x + (-12 * b - 48 * c) * x +
                (8 * b + 24 * c)) /
               6.0;
    return 0.0;
}

// One-parameter cubic that is 1 at 0 and 0 at 1 and 2. A negative a makes the outer part negative,
// for instance -0.0625 at 1.5 with a -0.5, which sharpens edges but can overshoot the byte range.
double KeysCubic(double x, double a)
{
    x = std::fabs(x);
    if (x < 1.0)
        return (a + 2) * x * x * x - (a + 3) * x * x + 1;
    if (x < 2.0)
        return a * x * x * x - 5 * a * x * x + 8 * a * x - 4 * a;
    return 0.0;
}

// Support radius of each filter.
double Radius(int im)
{
    // Keep these in step with the cut-offs in Kernel: a radius that is too small drops taps that
    // carry weight, and one that is too large just costs time. VekPicture_SampleTaps derives its
    // estimate from the same values.
    switch (im)
    {
    case VEKPIC_IM_BILINEAR: return 1.0;
    case VEKPIC_IM_BSPLINE: return 2.0;
    case VEKPIC_IM_BICUBIC: return 2.0;
    case VEKPIC_IM_BICUBIC2: return 2.0;
    case VEKPIC_IM_LANCZOS: return 3.0;
    case VEKPIC_IM_BOX: return 0.5;
    case VEKPIC_IM_HERMITE: return 1.0;
    case VEKPIC_IM_HAMMING: return 1.0;
    case VEKPIC_IM_SINC: return 4.0;
    case VEKPIC_IM_BLACKMAN: return 2.0;
    case VEKPIC_IM_BESSEL: return 3.2383;
    case VEKPIC_IM_GAUSSIAN: return 1.5;
    case VEKPIC_IM_QUADRATIC: return 1.5;
    case VEKPIC_IM_MITCHELL: return 2.0;
    case VEKPIC_IM_CATROM: return 2.0;
    default: return 0.5;
    }
}

// Weight of a source pixel at distance x, in units of the filter's scale. The weights need not add
// up to 1, because Sampler::Sample divides by their sum.
double Kernel(int im, double x)
{
    double ax = std::fabs(x);
    switch (im)
    {
    case VEKPIC_IM_BILINEAR: return ax < 1.0 ? 1.0 - ax : 0.0;
    case VEKPIC_IM_BSPLINE: return Cubic(x, 1.0, 0.0);
    case VEKPIC_IM_BICUBIC: return KeysCubic(x, -0.5);
    case VEKPIC_IM_BICUBIC2: return KeysCubic(x, -1.0);
    case VEKPIC_IM_LANCZOS: return ax < 3.0 ? Sinc(x) * Sinc(x / 3.0) : 0.0;
    case VEKPIC_IM_BOX: return ax <= 0.5 ? 1.0 : 0.0;
    case VEKPIC_IM_HERMITE: return ax < 1.0 ? (2.0 * ax - 3.0) * ax * ax + 1.0 : 0.0;
    case VEKPIC_IM_HAMMING: return ax < 1.0 ? Sinc(x) * (0.54 + 0.46 * std::cos(kPi * x)) : 0.0;
    case VEKPIC_IM_SINC: return ax < 4.0 ? Sinc(x) : 0.0;
    case VEKPIC_IM_BLACKMAN:
        return ax < 2.0
                   ? Sinc(x) * (0.42 + 0.5 * std::cos(kPi * x / 2.0) + 0.08 * std::cos(kPi * x))
                   : 0.0;
    case VEKPIC_IM_BESSEL:
        // J1(z) approaches z / 2 near zero, so J1(pi x) / (2x) tends to pi / 4, which stands in
        // for the undefined quotient.
        return ax < 1e-9 ? kPi / 4.0 : (ax < 3.2383 ? BesselJ1(kPi * x) / (2.0 * x) : 0.0);
    case VEKPIC_IM_GAUSSIAN: return ax < 1.5 ? std::exp(-2.0 * x * x) : 0.0;
    case VEKPIC_IM_QUADRATIC:
        if (ax < 0.5)
            return 0.75 - x * x;
        if (ax < 1.5)
            return 0.5 * (ax - 1.5) * (ax - 1.5);
        return 0.0;
    case VEKPIC_IM_MITCHELL: return Cubic(x, 1.0 / 3.0, 1.0 / 3.0);
    case VEKPIC_IM_CATROM: return Cubic(x, 0.0, 0.5);
    default: return ax <= 0.5 ? 1.0 : 0.0;
    }
}

// Mirrors an index with the edge pixel repeated. For n 4, index 4 maps to 3, 5 to 2 and -1 to 0,
// and the pattern repeats every 8.
int Reflect(int v, int n)
{
    if (n == 1)
        return 0;
    int period = 2 * n;
    v %= period;
    if (v < 0)
        v += period;
    return v < n ? v : period - 1 - v;
}

// Samples a 24-bit picture (with optional alpha) at continuous positions.
struct Sampler
{
    // Borrowed from the picture, which must outlive the sampler and keep its buffers. Row 0 is the
    // first stored row, the bottom of the picture; pixel rows lie pitch bytes apart and alpha rows
    // width bytes apart.
    const unsigned char* bits;
    const unsigned char* alpha;
    int width, height, pitch;
    int interp, overflow;
    // The constructor leaves both fill members unset, so FillFor has to run before the first
    // Sample.
    unsigned char fill[3]; // blue, green, red for positions with no source
    unsigned char fillAlpha;
    double scaleX, scaleY; // >= 1 widens the filter (averaging)
    // Scratch space kept between calls to save an allocation per sample. Sample changes it
    // although it is const, so threads must not share one sampler.
    mutable std::vector<double> columns;

    Sampler(const unsigned char* srcBits, const unsigned char* srcAlpha, int w, int h, int srcPitch,
            int interpolation, int overflowMethod)
        : bits(srcBits), alpha(srcAlpha), width(w), height(h), pitch(srcPitch),
          interp(interpolation), overflow(overflowMethod), scaleX(1.0), scaleY(1.0)
    {
    }

    // Resolves one tap; false when it takes the fill colour.
    bool Resolve(int& x, int& y) const
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            return true;
        switch (overflow)
        {
        case VEKPIC_OM_WRAP:
            // The remainder keeps the sign of x, so -1 at width 5 stays -1 and needs the width
            // added to become 4.
            x %= width;
            if (x < 0)
                x += width;
            y %= height;
            if (y < 0)
                y += height;
            return true;
        case VEKPIC_OM_REPEAT:
            x = x < 0 ? 0 : x >= width ? width - 1 : x;
            y = y < 0 ? 0 : y >= height ? height - 1 : y;
            return true;
        case VEKPIC_OM_MIRROR:
            x = Reflect(x, width);
            y = Reflect(y, height);
            return true;
        // Background, transparent and unknown modes all end here, and the tap takes the fill
        // values.
        default: return false;
        }
    }

    // Adds one weighted pixel to the running sums. Fill values are weighted like real pixels, so
    // borders fade into the fill colour, and a picture without an alpha plane counts as opaque.
    void Tap(int x, int y, double w, double acc[4]) const
    {
        if (!Resolve(x, y))
        {
            acc[0] += w * fill[0];
            acc[1] += w * fill[1];
            acc[2] += w * fill[2];
            acc[3] += w * fillAlpha;
            return;
        }
        const unsigned char* p = bits + (size_t)y * (size_t)pitch + (size_t)x * 3;
        acc[0] += w * p[0];
        acc[1] += w * p[1];
        acc[2] += w * p[2];
        acc[3] += w * (alpha ? alpha[(size_t)y * (size_t)width + (size_t)x] : 255);
    }

    // (sx, sy): position in source pixels, pixel centres at integers.
    void Sample(double sx, double sy, unsigned char out[4]) const
    {
        double acc[4] = {0, 0, 0, 0};
        // Unknown filter numbers are treated as nearest neighbour. floor(x + 0.5) also rounds
        // correctly below zero, where a plain cast would pull -0.6 to 0 instead of -1.
        if (interp == VEKPIC_IM_NEAREST_NEIGHBOUR || interp < VEKPIC_IM_NEAREST_NEIGHBOUR ||
            interp > VEKPIC_IM_CATROM)
        {
            Tap((int)std::floor(sx + 0.5), (int)std::floor(sy + 0.5), 1.0, acc);
        }
        else
        {
            double rx = Radius(interp) * scaleX, ry = Radius(interp) * scaleY;
            // The window is rounded outwards. Bilinear at 2.3 spans pixels 1 to 4 with weights 0,
            // 0.7, 0.3 and 0, and the zero weights are skipped below.
            int x0 = (int)std::floor(sx - rx), x1 = (int)std::ceil(sx + rx);
            int y0 = (int)std::floor(sy - ry), y1 = (int)std::ceil(sy + ry);
            // The column weights once per sample, not once per row.
            columns.resize((size_t)(x1 - x0) + 1);
            // Dividing the distance by the scale stretches the filter, so at scale 4 a box covers
            // about four source pixels and averages them.
            for (int x = x0; x <= x1; ++x)
                columns[(size_t)(x - x0)] = Kernel(interp, (x - sx) / scaleX);
            // Total of the weights used, fill taps included. Dividing by it keeps a flat area at
            // its own value even for filters such as the Gaussian, whose weights along one axis
            // reach about 1.27 at a pixel centre.
            double sum = 0.0;
            for (int y = y0; y <= y1; ++y)
            {
                double wy = Kernel(interp, (y - sy) / scaleY);
                if (wy == 0.0)
                    continue;
                for (int x = x0; x <= x1; ++x)
                {
                    double w = wy * columns[(size_t)(x - x0)];
                    if (w == 0.0)
                        continue;
                    Tap(x, y, w, acc);
                    sum += w;
                }
            }
            // With weights that vanish or cancel out, the division would blow up, so the nearest
            // pixel is taken instead.
            if (std::fabs(sum) < 1e-9)
            {
                acc[0] = acc[1] = acc[2] = acc[3] = 0.0;
                Tap((int)std::floor(sx + 0.5), (int)std::floor(sy + 0.5), 1.0, acc);
            }
            else
                for (double& a : acc)
                    a /= sum;
        }
        for (int i = 0; i < 4; ++i)
        {
            // Filters with negative parts can give results such as -12 or 260. They are clamped
            // before the cast, since converting an out-of-range double to a byte is undefined.
            double v = std::floor(acc[i] + 0.5);
            out[i] = (unsigned char)(v < 0.0 ? 0.0 : v > 255.0 ? 255.0 : v);
        }
    }
};

} // namespace

bool CVekPicture::Flip()
{
    if (!m_pBits)
        return false;
    // One buffer serves both the pixel rows and the alpha rows, so it takes the longer of the two.
    // It is allocated before anything moves, so a failure leaves the picture unchanged.
    size_t pitch = (size_t)m_nEffWidth;
    unsigned char* tmp =
        (unsigned char*)std::malloc(pitch > (size_t)m_nWidth ? pitch : (size_t)m_nWidth);
    if (!tmp)
        return false;
    // Half the height is enough because each step places two rows; with five rows, two pairs swap
    // and the middle one stays.
    for (int y = 0; y < m_nHeight / 2; ++y)
    {
        unsigned char* a = m_pBits + (size_t)y * pitch;
        unsigned char* b = m_pBits + (size_t)(m_nHeight - 1 - y) * pitch;
        std::memcpy(tmp, a, pitch);
        std::memcpy(a, b, pitch);
        std::memcpy(b, tmp, pitch);
        if (m_pAlpha)
        {
            unsigned char* aa = m_pAlpha + (size_t)y * (size_t)m_nWidth;
            unsigned char* ab = m_pAlpha + (size_t)(m_nHeight - 1 - y) * (size_t)m_nWidth;
            std::memcpy(tmp, aa, (size_t)m_nWidth);
            std::memcpy(aa, ab, (size_t)m_nWidth);
            std::memcpy(ab, tmp, (size_t)m_nWidth);
        }
    }
    std::free(tmp);
    return true;
}

bool CVekPicture::Mirror()
{
    if (!m_pBits)
        return false;
    // Bytes per pixel here. Whole pixels trade places while the bytes inside each keep their
    // order, so colours are not swapped.
    int bpp = m_nBpp / 8;
    for (int y = 0; y < m_nHeight; ++y)
    {
        unsigned char* row = m_pBits + (size_t)y * (size_t)m_nEffWidth;
        for (int x = 0; x < m_nWidth / 2; ++x)
        {
            unsigned char* a = row + x * bpp;
            unsigned char* b = row + (m_nWidth - 1 - x) * bpp;
            for (int i = 0; i < bpp; ++i)
            {
                unsigned char t = a[i];
                a[i] = b[i];
                b[i] = t;
            }
        }
        if (m_pAlpha)
        {
            unsigned char* a = m_pAlpha + (size_t)y * (size_t)m_nWidth;
            for (int x = 0; x < m_nWidth / 2; ++x)
            {
                unsigned char t = a[x];
                a[x] = a[m_nWidth - 1 - x];
                a[m_nWidth - 1 - x] = t;
            }
        }
    }
    return true;
}

// Right-angle turns. `turn`: 1 quarter clockwise, 2 half, 3 quarter
// counter-clockwise (as seen with the top row at the top). The turned
// picture keeps `background`.
static bool TurnPicture(CVekPicture& pic, int turn, uint32_t background)
{
    if (!pic.IsValid())
        return false;
    int w = pic.GetWidth(), h = pic.GetHeight(), bpp = pic.GetBpp() / 8;
    // Quarter turns exchange the sides; a half turn keeps them.
    int nw = (turn == 2) ? w : h, nh = (turn == 2) ? h : w;
    CVekPicture dst;
    if (!dst.Init(nw, nh, pic.GetBpp(), pic.GetType()))
        return false;
    // Pixels of an 8-bit picture are moved as palette indices, so the palette must come along for
    // them to keep their colours.
    if (pic.GetBpp() == 8)
        std::memcpy(dst.GetPalette(), pic.GetPalette(), 256 * 4);
    bool alpha = pic.AlphaIsValid();
    if (alpha && !dst.AlphaCreate())
        return false;
    for (int vy = 0; vy < nh; ++vy) // destination row from the top
    {
        unsigned char* d = dst.GetBits(nh - 1 - vy);
        for (int vx = 0; vx < nw; ++vx)
        {
            // Each destination pixel looks up its source. For a clockwise turn of a picture 3 wide
            // and 2 high, the new top-left pixel comes from column 0, row 1, the old bottom-left;
            // counter-clockwise it comes from column 2, row 0.
            int sx, sy; // source column, row from the top
            if (turn == 1)
            {
                sx = vy;
                sy = h - 1 - vx;
            }
            else if (turn == 2)
            {
                sx = w - 1 - vx;
                sy = h - 1 - vy;
            }
            else
            {
                sx = w - 1 - vy;
                sy = vx;
            }
            const unsigned char* s = pic.GetBits(h - 1 - sy) + sx * bpp;
            std::memcpy(d + vx * bpp, s, (size_t)bpp);
            if (alpha)
                dst.AlphaSet(vx, nh - 1 - vy, pic.AlphaGet(sx, h - 1 - sy));
        }
    }
    // The new picture is complete before the swap, and the steps that can fail lie behind it, so
    // on failure pic still holds its old contents.
    dst.SetBackgroundColor(background);
    pic.Swap(dst);
    return true;
}

bool CVekPicture::RotateRight()
{
    // TurnPicture is not a member and cannot read the background itself, so it is handed over.
    return TurnPicture(*this, 1, m_dwBackground);
}

bool CVekPicture::RotateLeft()
{
    return TurnPicture(*this, 3, m_dwBackground);
}

bool CVekPicture::Rotate180()
{
    return TurnPicture(*this, 2, m_dwBackground);
}

static void FillFor(int overflow, uint32_t replacement, uint32_t background, unsigned char fill[3],
                    unsigned char& fillAlpha)
{
    // The packed colour has red in its lowest byte, so 0x00FF0000 is blue and yields a fill of
    // 255, 0, 0 in the sampler's blue, green, red order.
    uint32_t c = overflow == VEKPIC_OM_BACKGROUND ? background : replacement;
    fill[0] = (unsigned char)((c >> 16) & 0xFF);
    fill[1] = (unsigned char)((c >> 8) & 0xFF);
    fill[2] = (unsigned char)(c & 0xFF);
    // A fill alpha of 0 shows up just in pictures with an alpha plane; the callers drop the value
    // otherwise.
    fillAlpha = overflow == VEKPIC_OM_TRANSPARENT ? 0 : 255;
}

namespace
{

// A turn by `angle` degrees: its cosine and sine, exact for the quarter
// turns (`quarter` 0..3, else -1).
struct Turn
{
    double c = 1, s = 0;
    int quarter = -1;
};

Turn TurnOf(float angle)
{
    Turn t;
    // Brings the angle into one full turn, so -90 becomes 270 and quarter 3.
    double a = std::fmod((double)angle, 360.0);
    if (a < 0)
        a += 360.0;
    // q runs to 4 so that an angle just under 360, such as -0.00005 after the correction, still
    // counts as quarter 0.
    for (int q = 0; q <= 4; ++q)
        if (std::fabs(a - q * 90.0) < 1e-4)
            t.quarter = q % 4;
    if (t.quarter >= 0)
    {
        // std::cos gives about 6e-17 for 90 degrees, and such a residue can push the floor and
        // ceil of a sample window over by one pixel.
        static const double qc[4] = {1, 0, -1, 0}, qs[4] = {0, 1, 0, -1};
        t.c = qc[t.quarter];
        t.s = qs[t.quarter];
    }
    else
    {
        double rad = a * kPi / 180.0;
        t.c = std::cos(rad);
        t.s = std::sin(rad);
    }
    return t;
}

// True when the turn is one of the exact quarter turns.
bool ExactTurn(const Turn& t, bool optimizeRightAngles, bool keepSize, int w, int h)
{
    // An odd quarter turn swaps the sides, so when the size must be kept it qualifies just for
    // square pictures; others go through the sampler. Quarters 0 and 2 never change the size.
    return optimizeRightAngles && t.quarter >= 0 && (t.quarter % 2 == 0 || !keepSize || w == h);
}

} // namespace

// Rotate takes its output size from here and repeats the same ExactTurn test, so the two must keep
// agreeing on which path is used.
bool CVekPicture::RotatedSize(float angle, bool optimizeRightAngles, bool keepSize, int& width,
                              int& height) const
{
    if (!m_pBits || !std::isfinite(angle))
        return false;
    Turn t = TurnOf(angle);
    width = m_nWidth;
    height = m_nHeight;
    if (ExactTurn(t, optimizeRightAngles, keepSize, m_nWidth, m_nHeight))
    {
        if (t.quarter % 2)
            std::swap(width, height);
    }
    else if (!keepSize)
    {
        // Bounding box of the turned rectangle, rounded to the nearest pixel. A 100 by 50 picture
        // at 45 degrees gives 70.7 + 35.4, so 106 both ways.
        width = (int)std::floor(std::fabs(m_nWidth * t.c) + std::fabs(m_nHeight * t.s) + 0.5);
        height = (int)std::floor(std::fabs(m_nWidth * t.s) + std::fabs(m_nHeight * t.c) + 0.5);
        if (width < 1)
            width = 1;
        if (height < 1)
            height = 1;
    }
    return true;
}

bool CVekPicture::Rotate(float angle, int interpolation, int overflow, uint32_t replacement,
                         bool optimizeRightAngles, bool keepSize)
{
    int nw, nh;
    if (!RotatedSize(angle, optimizeRightAngles, keepSize, nw, nh))
        return false;
    Turn t = TurnOf(angle);
    if (ExactTurn(t, optimizeRightAngles, keepSize, m_nWidth, m_nHeight))
    {
        // A zero turn leaves the picture as it is, so an 8-bit one also keeps its depth and
        // palette.
        if (t.quarter == 0)
            return true;
        // Positive angles turn counter-clockwise, which makes quarter 1 a left turn; the sampled
        // path below turns the same way.
        return t.quarter == 1 ? RotateLeft() : t.quarter == 2 ? Rotate180() : RotateRight();
    }
    // Blending needs real colours rather than palette indices. This changes the picture itself, so
    // it stays at 24 bits if a later step fails, and the sampler must be built afterwards to see
    // the converted rows.
    if (m_nBpp != 24 && !IncreaseBpp(24))
        return false;
    const double c = t.c, s = t.s;
    int w = m_nWidth, h = m_nHeight;
    CVekPicture dst;
    if (!dst.Init(nw, nh, 24, m_dwType))
        return false;
    bool alpha = m_pAlpha != nullptr;
    if (alpha && !dst.AlphaCreate())
        return false;
    Sampler sm(m_pBits, m_pAlpha, w, h, m_nEffWidth, interpolation, overflow);
    FillFor(overflow, replacement, m_dwBackground, sm.fill, sm.fillAlpha);
    // Pixel centres sit at integers, so a width of 4 has its centre at 1.5. Turning about both
    // centres keeps the picture in the middle when the size changes.
    double cx = (w - 1) / 2.0, cy = (h - 1) / 2.0, ncx = (nw - 1) / 2.0, ncy = (nh - 1) / 2.0;
    for (int vy = 0; vy < nh; ++vy)
    {
        unsigned char* d = dst.GetBits(nh - 1 - vy);
        for (int vx = 0; vx < nw; ++vx)
        {
            // Inverse turn in view coordinates (y downward).
            double dx = vx - ncx, dy = vy - ncy;
            // Works back from the destination to the source, so each destination pixel is set once
            // and no holes appear.
            double sx = dx * c - dy * s + cx;
            double sy = dx * s + dy * c + cy;
            unsigned char px[4];
            // sy counts from the top and the sampler's rows from the bottom, hence the flip.
            sm.Sample(sx, (h - 1) - sy, px);
            d[vx * 3 + 0] = px[0];
            d[vx * 3 + 1] = px[1];
            d[vx * 3 + 2] = px[2];
            if (alpha)
                dst.AlphaSet(vx, nh - 1 - vy, px[3]);
        }
    }
    // dst has its own background, so the old one must be copied before the swap replaces it.
    dst.m_dwBackground = m_dwBackground;
    Swap(dst);
    return true;
}

int64_t VekPicture_SampleTaps(int interpolation, double scaleX, double scaleY)
{
    if (interpolation <= VEKPIC_IM_NEAREST_NEIGHBOUR || interpolation > VEKPIC_IM_CATROM)
        return 1;
    // As Sampler::Sample spans it: floor(s - r) .. ceil(s + r).
    auto span = [&](double scale)
    {
        // For any position the window holds at most ceil(2r) + 2 pixels: bilinear at scale 1 gives
        // 4 each way and 16 in all, Lanczos at scale 2 gives 14 and 196.
        double r = Radius(interpolation) * (scale > 1.0 ? scale : 1.0);
        // The cap is applied before the cast, so a huge or infinite scale cannot overflow the
        // integer.
        return r < (double)VEKPIC_MAX_DIMENSION ? (int64_t)std::ceil(2.0 * r) + 2
                                                : (int64_t)2 * VEKPIC_MAX_DIMENSION + 2;
    };
    return span(scaleX) * span(scaleY);
}

bool CVekPicture::Resample(int newWidth, int newHeight, int interpolation, int overflow,
                           bool disableAveraging)
{
    if (!m_pBits || !VekPicture_SizeOk(newWidth, newHeight))
        return false;
    if (m_nBpp != 24 && !IncreaseBpp(24))
        return false;
    int w = m_nWidth, h = m_nHeight;
    CVekPicture dst;
    if (!dst.Init(newWidth, newHeight, 24, m_dwType))
        return false;
    bool alpha = m_pAlpha != nullptr;
    if (alpha && !dst.AlphaCreate())
        return false;
    // Source pixels per new pixel: 200 columns reduced to 50 give 4.
    double fx = (double)w / newWidth, fy = (double)h / newHeight;
    Sampler sm(m_pBits, m_pAlpha, w, h, m_nEffWidth, interpolation, overflow);
    // The filter widens just when shrinking, so that source pixels between the samples still
    // count. When enlarging, or with averaging off, it keeps its natural reach.
    sm.scaleX = disableAveraging || fx < 1.0 ? 1.0 : fx;
    sm.scaleY = disableAveraging || fy < 1.0 ? 1.0 : fy;
    // With a replacement of 0, modes other than background fill with black.
    FillFor(overflow, 0, m_dwBackground, sm.fill, sm.fillAlpha);
    for (int y = 0; y < newHeight; ++y)
    {
        unsigned char* d = dst.GetBits(y);
        // Lines up pixel centres: at a ratio of 4, new row 0 samples 1.5, the middle of source
        // rows 0 to 3. Leaving out the halves would shift the picture. Both sides count rows in
        // stored order, so no flip is needed.
        double sy = (y + 0.5) * fy - 0.5;
        for (int x = 0; x < newWidth; ++x)
        {
            unsigned char px[4];
            sm.Sample((x + 0.5) * fx - 0.5, sy, px);
            d[x * 3 + 0] = px[0];
            d[x * 3 + 1] = px[1];
            d[x * 3 + 2] = px[2];
            if (alpha)
                dst.AlphaSet(x, y, px[3]);
        }
    }
    dst.m_dwBackground = m_dwBackground;
    Swap(dst);
    return true;
}

bool CVekPicture::ApplyTable(const unsigned char table[256])
{
    if (!m_pBits)
        return false;
    // Recolouring the palette changes an 8-bit picture without touching its pixels. The fourth
    // byte of each entry is left alone.
    if (m_nBpp == 8)
    {
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                m_aPalette[i * 4 + c] = table[m_aPalette[i * 4 + c]];
        return true;
    }
    for (int y = 0; y < m_nHeight; ++y)
    {
        unsigned char* row = m_pBits + (size_t)y * (size_t)m_nEffWidth;
        // The three channels share one table, so the row is walked as plain bytes, stopping before
        // any padding at its end.
        for (int x = 0; x < m_nWidth * 3; ++x)
            row[x] = table[row[x]];
    }
    return true;
}

bool CVekPicture::Light(int brightness, int contrast)
{
    if (!m_pBits || brightness < -255 || brightness > 255 || contrast < -100 || contrast > 100)
        return false;
    unsigned char table[256];
    for (int v = 0; v < 256; ++v)
    {
        // Contrast scales the distance from mid-grey 128, then brightness shifts it. With
        // brightness 10 and contrast 50, 200 becomes 138 + 108 = 246; contrast -100 flattens every
        // value to 128 plus the brightness.
        float f = (float)brightness + 128.0f + (float)((v - 128) * (contrast + 100)) / 100.0f;
        int i = (int)f;
        table[v] = (unsigned char)(i < 0 ? 0 : i > 255 ? 255 : i);
    }
    return ApplyTable(table);
}

bool CVekPicture::Gamma(float gamma)
{
    // Written as a negated comparison so that a NaN is refused together with zero and negative
    // values.
    if (!m_pBits || !(gamma > 0.0f) || !std::isfinite(gamma))
        return false;
    float inv = 1.0f / gamma;
    // Scales the curve so that 255 maps to about itself. With gamma 2, 64 becomes 8 / 0.0626, cut
    // to 127, so values above 1 brighten the midtones.
    float maxv = std::pow(255.0f, inv) / 255.0f;
    unsigned char table[256];
    for (int v = 0; v < 256; ++v)
    {
        float f = std::pow((float)v, inv) / maxv;
        int i = f >= 256.0f ? 256 : (int)f;
        table[v] = (unsigned char)(i < 0 ? 0 : i > 255 ? 255 : i);
    }
    return ApplyTable(table);
}
