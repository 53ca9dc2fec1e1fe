// Text onto surfaces, pages and images: the renderer's format table,
// defaults and clamping, the page and transparent forms, and the alpha from
// colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/VekDrawText.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "cpp/UtilsSprites.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekImage/VekMaskFromColor.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/imagekit/VekPicture.h"
#include "tests/support/KelStart.h"

namespace
{

// Bounds and number of the pixels Ink finds. The edges start inverted, so the first pixel found
// sets all four: one at (5, 7) makes left and right 5, top and bottom 7. With a count of 0 the
// edges mean nothing.
struct Box
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN, count = 0;
};

// The picture a surface holds: its memory target's, else its own pixels.
struct Pixels
{
    explicit Pixels(CDirectSurf* s) : surf(s)
    {
        // The pitch has to match the source of the bits: rows of a memory target lie width * 4
        // bytes apart, while a locked surface has a pitch of its own. If neither source gives
        // pixels, bits stays null and must be checked before At is called.
        bits = DDraw_GetMemoryTargetPixels(s->GetSurface());
        pitch = s->GetWidth() * 4;
        if (!bits)
        {
            locked = s->LockBytes(nullptr);
            bits = locked;
            pitch = s->GetPitch();
        }
    }
    ~Pixels()
    {
        // Undoes only a lock taken by this object; locked stays null when the memory target
        // supplied the pixels. A locked surface remains locked for the object's whole life.
        if (locked)
            surf->Unlock();
    }
    // Four bytes per pixel. There is no range check, so x and y must lie inside the surface.
    const uint8_t* At(int x, int y) const { return bits + (size_t)y * pitch + (size_t)x * 4; }
    CDirectSurf* surf;
    const uint8_t* bits = nullptr;
    unsigned char* locked = nullptr;
    long pitch = 0;
};

// Pixels whose colour is not black.
Box Ink(CDirectSurf* s)
{
    Box b;
    Pixels p(s);
    // A surface that gives no pixels skips the loop and reports a count of 0, the same as an
    // all-black one.
    for (int y = 0; p.bits && y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x)
        {
            const uint8_t* px = p.At(x, y);
            // Only the three colour bytes count; the fourth is ignored, so opaque black is not
            // ink.
            if (px[0] | px[1] | px[2])
            {
                ++b.count;
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
        }
    return b;
}

class DrawText : public ::testing::Test
{
protected:
    // A failed assertion in here skips the test body, but TearDown still runs after it.
    void SetUp() override
    {
        const std::string d = "/usr/share/fonts/truetype/dejavu/";
        const std::string r = "[font]\nname=Primary\nfile=" + d + "DejaVuSans.ttf\ndefault=true\n";
        ASSERT_TRUE(m_info.LoadFromBuf(r.c_str(), (long)r.size()));
        ASSERT_TRUE(g_VekText.Init(&m_info, nullptr, nullptr, true));
        ASSERT_NE(nullptr, g_VekText.GetDefaultFont());
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 200, 100, KELFLAG_NOSOUND));
    }
    void TearDown() override
    {
        g_Kel.Term();
        g_VekText.Term();
    }
    CDirectSurf* Work() { return g_Kel.GetPageMgr()->GetWorkPage()->GetSurface(); }
    CDirectSurf* Back() { return g_Kel.GetPageMgr()->GetBackPage()->GetSurface(); }

    // A member rather than a local of SetUp, so the pointer handed to g_VekText.Init stays valid
    // until after TearDown.
    CVekInfo m_info;
};

TEST(DrawTextFlags, FormatTable)
{
    struct Row
    {
        // DT_LEFT and DT_TOP are both 0, so the format alone cannot ask for the top: DT_LEFT and
        // DT_LEFT | DT_TOP differ in their flags only because centreV differs.
        DWORD format;
        bool centreV, chars, truePos, clip;
        // Centring has no flag of its own: 0 means centred both ways. Format 3 sets DT_CENTER and
        // DT_RIGHT together and still counts as centred, and DT_VCENTER wins over DT_BOTTOM. The
        // last row switches chars, truePos and clip together and expects their three flags
        // together.
        unsigned flags;
    } rows[] = {
        {DT_CENTER | DT_WORDBREAK, true, false, true, false, 0},
        {DT_LEFT, true, false, true, false, TEXTFLAG_LEFT},
        {DT_RIGHT, true, false, true, false, TEXTFLAG_RIGHT},
        {3, true, false, true, false, 0},
        {DT_LEFT | DT_TOP, false, false, true, false, TEXTFLAG_LEFT | TEXTFLAG_TOP},
        {DT_BOTTOM, false, false, true, false, TEXTFLAG_LEFT | TEXTFLAG_BOTTOM},
        {DT_CENTER | DT_VCENTER | DT_BOTTOM, false, false, true, false, 0},
        {DT_CENTER | DT_SINGLELINE, true, false, true, false, TEXTFLAG_NOWRAP},
        {DT_CENTER, true, true, false, true, TEXTFLAG_WRAPCHARS | TEXTFLAG_LINEBOX | TEXTFLAG_CLIP},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.flags, CVekDrawTextVekFontDirSurf::LayoutFlags(r.format, r.centreV, r.chars,
                                                                   r.truePos, r.clip))
            << "format " << r.format;
}

TEST_F(DrawText, RendererCentresClampsAndNeedsInit)
{
    // A renderer without a successful Init refuses to draw, and a null surface fails Init; the ink
    // count then shows that the work page was left black.
    CVekDrawTextVekFontDirSurf none;
    EXPECT_FALSE(none.Draw("X"));
    EXPECT_FALSE(none.Init(nullptr, &g_VekText));
    EXPECT_EQ(0, Ink(Work()).count);

    // Default format, centred both ways in the whole surface.
    CVekDrawTextVekFontDirSurf r;
    ASSERT_TRUE(r.Init(Work(), &g_VekText));
    r.SetFont("Primary").SetFontSize(20);
    ASSERT_TRUE(r.Draw("H"));
    Box b = Ink(Work());
    ASSERT_GT(b.count, 0);
    // The surface is 200 by 100, so the middle is (100, 50). The tolerance of 2 leaves room for
    // the glyph's own margins and the integer division.
    EXPECT_NEAR(100, (b.left + b.right) / 2, 2);
    EXPECT_NEAR(50, (b.top + b.bottom) / 2, 2);

    // Centring off and DT_TOP: at the top; a rectangle past the surface ends
    // at its last column for right-aligned text. An unknown face draws in the
    // default font.
    Work()->Fill(0);
    // The size of 20 set earlier still applies. The rectangle has to be cut to the 200 columns of
    // the surface: right-aligned text placed near column 5000 would leave no ink at all.
    r.SetCenterVertically(false).SetTextFormat(DT_RIGHT | DT_TOP).SetRect(0, 0, 5000, 5000);
    r.SetFont("Comic Sans MS");
    ASSERT_TRUE(r.Draw("H"));
    b = Ink(Work());
    ASSERT_GT(b.count, 0);
    EXPECT_LT(b.top, 10);
    EXPECT_GE(b.right, 190);
    EXPECT_LE(b.right, 199);
}

TEST_F(DrawText, PagesGetTheSameText)
{
    // RGBQUAD holds blue, green, red and a reserved byte, in that order.
    RGBQUAD white = {255, 255, 255, 0};
    RECT rc = {10, 10, 190, 90};
    // Empty text and a null font name are refused, so both pages are still black when the real
    // draw comes.
    EXPECT_FALSE(Utils_DrawTextToPages("", "Primary", 20, white, DT_CENTER, &rc, false, false));
    EXPECT_FALSE(Utils_DrawTextToPages("Hi", nullptr, 20, white, DT_CENTER, &rc, false, false));
    ASSERT_TRUE(Utils_DrawTextToPages("Hi", "Primary", 20, white, DT_CENTER, &rc, true, false));
    Box w = Ink(Work()), k = Ink(Back());
    ASSERT_GT(w.count, 0);
    // The pages are compared by ink count and two edges: equal values mean the same amount of text
    // in the same place on both.
    EXPECT_EQ(w.count, k.count);
    EXPECT_EQ(w.left, k.left);
    EXPECT_EQ(w.bottom, k.bottom);

    // Both pages are cleared first, otherwise the text drawn above would satisfy the checks below.
    Work()->Fill(0);
    Back()->Fill(0);
    // This form takes the size times 64: 20 * 64 = 1280 where the call above passes a plain 20.
    ASSERT_TRUE(Utils_DrawVekTextToPages("Hi", &rc, "Primary", 0, 20 * 64, 0xFFFFFF, 255, 0, 0, 0,
                                         0, 0, 0, 0));
    EXPECT_GT(Ink(Work()).count, 0);
    EXPECT_EQ(Ink(Work()).count, Ink(Back()).count);
}

TEST_F(DrawText, TransparentTextAlphaFollowsTheGlyphs)
{
    CImage* img = g_Kel.GetImageMgr()->AddImage(40, 20, "TEXT", 1, 0);
    ASSERT_NE(nullptr, img);
    VekFontInfo_struct fi = {"Primary", 0, 14 * 64, 0xFF0000, 255, 0, 0, 0, 0, 0};
    EXPECT_FALSE(Utils_DrawVekTextToTransparentImage(nullptr, img, &fi));
    EXPECT_FALSE(Utils_DrawVekTextToTransparentImage("i", nullptr, &fi));
    ASSERT_TRUE(Utils_DrawVekTextToTransparentImage("i", img, &fi));
    CDirectSurf* s = img->GetSurface();
    Pixels p(s);
    ASSERT_NE(nullptr, p.bits);
    int opaque = 0, clearOutside = 0, outside = 0;
    for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x)
        {
            const uint8_t* px = p.At(x, y);
            // Above 200 means nearly solid, so faint glyph edges alone would not pass.
            if (px[3] > 200)
                ++opaque;
            // The narrow glyph sits in the middle columns.
            if (x < 12 || x > 28)
            {
                // Columns 0 to 11 and 29 to 39 are outside, 23 of the 40. clearOutside gains 1 for
                // each of their pixels with alpha 0, so the two counts are equal only if every one
                // is fully transparent.
                ++outside;
                clearOutside += px[3] == 0;
            }
        }
    EXPECT_GT(opaque, 0);
    EXPECT_EQ(outside, clearOutside);
    // The font-info image form: a null image succeeds, a null style fails.
    RECT rc = {0, 0, 39, 19};
    EXPECT_TRUE(Utils_DrawVekTextToImage(nullptr, "i", &rc, &fi, 0));
    EXPECT_FALSE(Utils_DrawVekTextToImage(img, "i", &rc, nullptr, 0));
}

TEST(MaskFromColor, ArithmeticAndRefusals)
{
    CVekPicture pic;
    ASSERT_TRUE(pic.Init(3, 2, 24, 0));
    // Refused because the picture has no alpha channel yet; AlphaCreate below supplies it.
    EXPECT_FALSE(VekComputeMaskFromColor(&pic, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 255, 255, 255, 0,
                                         0, 9, 9));
    ASSERT_TRUE(pic.AlphaCreate());
    // Now the alpha exists, but the third triple, the divisors, holds a zero.
    EXPECT_FALSE(VekComputeMaskFromColor(&pic, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 0, 0, 255, 255, 255, 0,
                                         0, 9, 9));
    // Kit rows are bottom-up: the canvas's top row is kit row 1.
    pic.SetPixelColor(0, 1, 0x0000F0); // red 240
    pic.SetPixelColor(1, 1, 0x303030);
    pic.SetPixelColor(2, 1, 0xFFFFFF);
    pic.SetPixelColor(0, 0, 0x0000F0);
    // Only the top row, only pixels with blue <= 0x30.
    ASSERT_TRUE(VekComputeMaskFromColor(&pic, 1, 1, 1, 0, 0, 0, 1, 1, 1, 0, 0, 0, 255, 255, 0x30,
                                        -5, -5, 99, 0));
    // The alpha is the average of the three scaled channels: (240 + 0 + 0) / 3 = 80, and for the
    // grey pixel (48 + 48 + 48) / 3 = 48. The rectangle from (-5, -5) to (99, 0) is cut to the
    // picture, which leaves the top row, its last row and column included.
    EXPECT_EQ(80, pic.AlphaGet(0, 1));
    EXPECT_EQ(48, pic.AlphaGet(1, 1));
    EXPECT_EQ(255, pic.AlphaGet(2, 1)); // out of range: kept
    EXPECT_EQ(255, pic.AlphaGet(0, 0)); // outside the rectangle
    // Large factors do not overflow; the result is clamped.
    const int mul[3] = {INT_MAX, INT_MAX, INT_MAX}, add[3] = {0, 0, 0}, div[3] = {1, 1, 1};
    // One product, 255 * INT_MAX, is already far beyond 32 bits. The average is then clamped to
    // 255, and the negative factors below give -255, clamped to 0.
    EXPECT_EQ(255, VekMaskAlphaFromColor(255, 255, 255, mul, add, div));
    const int neg[3] = {-1, -1, -1};
    EXPECT_EQ(0, VekMaskAlphaFromColor(255, 255, 255, neg, add, div));
}

} // namespace
