// Images: creation, the draw's decision order, corner, inclusive clipping,
// source rectangles and location record, on the memory device.
#include "ImageTestUtil.h"

#include "kel32/Visual.h"
#include "kel32/WorldMgr.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"
#include "kel32/libs/RleSprite/RleSprite.h"

#include <cstring>

using keltest::Copied;
using keltest::ImageFixture;
using keltest::PicColour;

namespace
{

class ImageDraw : public ImageFixture
{
protected:
    // A visual at (x, y) with the given draw flags.
    CVisual& At(int x, int y, DWORD drawFlags = 0, DWORD objFlags = 0)
    {
        m_visual.CVisual::Init(m_kel.get(), 0, x, y, drawFlags, objFlags);
        return m_visual;
    }
    CVisual m_visual;
};

TEST_F(ImageDraw, OddWidthHotSpotAndLocationRecord)
{
    std::unique_ptr<CImage> image(NewPicture(5, 3));
    EXPECT_EQ(2, image->GetHalfWidth());
    EXPECT_EQ(1, image->GetHalfHeight());
    image->Draw(&At(10, 20), m_page.get());
    EXPECT_EQ(std::make_pair(8, 12), RowSpan(19));
    EXPECT_EQ(Copied(PicColour(0, 0)), Page(8, 19));
    EXPECT_EQ(Copied(PicColour(4, 2)), Page(12, 21));
    EXPECT_EQ(0u, Page(10, 22));
    const CLocation& loc = m_visual.GetDrawLocation();
    EXPECT_TRUE(m_visual.IsVisible());
    EXPECT_EQ(8, loc.m_nX);
    EXPECT_EQ(19, loc.m_nY);
    EXPECT_EQ((RECT{8, 19, 12, 21}), loc.m_rc);
    EXPECT_EQ(5, loc.m_nWidth);
    EXPECT_EQ(3, loc.m_nHeight);
}

TEST_F(ImageDraw, AdjustmentsOfVisualAndImageMoveTheCorner)
{
    std::unique_ptr<CImage> image(NewPicture(4, 2));
    image->SetAdjX(3);
    image->SetAdjY(-1);
    CVisual& v = At(10, 10);
    v.SetAdj(1, 2);
    image->Draw(&v, m_page.get());
    // x0 = 10 + 1 + 3 - 2, y0 = 10 + 2 - 1 - 1.
    EXPECT_EQ((RECT{12, 10, 15, 11}), v.GetDrawLocation().m_rc);
}

TEST_F(ImageDraw, OffTheEdgesAndInsideTheClipRectangle)
{
    std::unique_ptr<CImage> image(NewPicture(4, 2));
    // x0 = -2: page columns 0 and 1 show picture columns 2 and 3.
    image->Draw(&At(0, 1), m_page.get());
    EXPECT_EQ(Copied(PicColour(2, 0)), Page(0, 0));
    EXPECT_EQ(Copied(PicColour(3, 1)), Page(1, 1));
    EXPECT_EQ((RECT{0, 0, 1, 1}), m_visual.GetDrawLocation().m_rc);

    // Wholly right of the page: nothing drawn, not visible.
    image->Draw(&At(kW + 2, 10), m_page.get());
    EXPECT_FALSE(m_visual.IsVisible());

    // Clip edges are inclusive: (30, 10, 33, 10) of a picture covering
    // 28..31 x 9..10 leaves columns 30..31 of row 10.
    m_page->Fill(0);
    CVisual& v = At(30, 10);
    v.SetClipRect(30, 10, 33, 10);
    image->Draw(&v, m_page.get());
    EXPECT_EQ(std::make_pair(30, 31), RowSpan(10));
    EXPECT_EQ(std::make_pair(-1, -1), RowSpan(9));
    EXPECT_EQ(Copied(PicColour(2, 1)), Page(30, 10));

    // A clip rectangle the picture misses.
    v.SetClipRect(0, 0, 5, 5);
    image->Draw(&v, m_page.get());
    EXPECT_FALSE(v.IsVisible());
}

TEST_F(ImageDraw, MirrorWithInvertBeatsCustomAndAlpha)
{
    std::unique_ptr<CImage> image(NewPicture(4, 2));
    // Half off the left edge: the mirrored source counts from the right
    // edge (columns 0..1); the device takes no mirror, so they show as they
    // are, opaque, alpha and the custom blit ignored.
    CVisual& v = At(0, 1, DRAWFLAG_MIRROR | DRAWFLAG_INVERT | DRAWFLAG_CUSTOM | DRAWFLAG_ALPHA);
    v.SetCustomBlitFlags(DDBLT_COLORFILL);
    image->Draw(&v, m_page.get());
    EXPECT_EQ(Copied(PicColour(0, 0)), Page(0, 0));
    EXPECT_EQ(Copied(PicColour(1, 1)), Page(1, 1));
    EXPECT_EQ(6u, CImageMgr::s_ddBltFx.dwDDFX);
    image->Draw(&At(10, 10, DRAWFLAG_MIRROR), m_page.get());
    EXPECT_EQ(2u, CImageMgr::s_ddBltFx.dwDDFX);
}

TEST_F(ImageDraw, MirroredCornerTakesTheAdjustmentsTheOtherWay)
{
    std::unique_ptr<CImage> image(NewPicture(4, 2));
    image->SetAdjX(3);
    CVisual& v = At(20, 10, DRAWFLAG_MIRROR);
    v.SetAdj(1, 0);
    image->Draw(&v, m_page.get());
    EXPECT_EQ(20 - 1 - 3 - 2, v.GetDrawLocation().m_rc.left);
}

TEST_F(ImageDraw, BlitChoiceByDrawFlags)
{
    std::unique_ptr<CImage> image(NewPicture(1, 1)); // (10, 10, 7)
    const uint32_t under = 0x204060;
    struct Case
    {
        DWORD flags;
        BYTE alpha;
        uint32_t expect;
    } cases[] = {
        {0, 128, Copied(0x0A0A07, under)},                   // plain copy
        {DRAWFLAG_ADDITIVE | DRAWFLAG_ALPHA, 128, 0x2A4A67}, // additive over alpha
        {DRAWFLAG_RECOLOR, 128, Copied(0x0A0A07, under)},    // recolour without alpha: opaque
        {DRAWFLAG_ALPHA, 0, Copied(0x0A0A07, under)},        // level 0 copies
        {DRAWFLAG_ALPHA, 255, under},                        // level 255 leaves the page
        {DRAWFLAG_HIDDEN, 0, under},
    };
    for (const Case& c : cases)
    {
        FillPage(under);
        CVisual& v = At(5, 5, c.flags);
        v.SetAlphaValue(c.alpha);
        image->Draw(&v, m_page.get());
        EXPECT_EQ(c.expect, Page(5, 5)) << "flags " << std::hex << c.flags;
    }
    // Half way: between the picture and the page.
    FillPage(under);
    CVisual& half = At(5, 5, DRAWFLAG_ALPHA);
    half.SetAlphaValue(128);
    image->Draw(&half, m_page.get());
    uint32_t px = Page(5, 5);
    EXPECT_NE(under, px);
    EXPECT_NE(Copied(0x0A0A07, under), px);
}

TEST_F(ImageDraw, BlinkPhases)
{
    std::unique_ptr<CImage> image(NewPicture(2, 2));
    CVisual& v = At(10, 10, DRAWFLAG_BLINK | DRAWFLAG_BLINKSHORT);
    // Period 50: shown 50 ms, hidden 25 ms. The first draw (countdown 0)
    // toggles at once.
    const bool shown[] = {true, true, false, true, true, false, true};
    CKelObj::s_timeDelta = 25;
    for (size_t i = 0; i < sizeof(shown) / sizeof(shown[0]); ++i)
    {
        image->Draw(&v, m_page.get());
        EXPECT_EQ(shown[i], (bool)v.IsVisible()) << "draw " << i;
    }
    // A frame longer than the countdown toggles once.
    CVisual& w = At(10, 10, DRAWFLAG_BLINK);
    CKelObj::s_timeDelta = 500;
    image->Draw(&w, m_page.get());
    EXPECT_TRUE(w.IsDrawFlagSet(DRAWFLAG_BLINKON));
    image->Draw(&w, m_page.get());
    EXPECT_FALSE(w.IsDrawFlagSet(DRAWFLAG_BLINKON));
    EXPECT_EQ(50u, w.GetBlinkTime());
    CKelObj::s_timeDelta = 0;
}

TEST_F(ImageDraw, WorldObjectsClipToTheViewRectangle)
{
    std::unique_ptr<CImage> image(NewPicture(4, 2));
    RECT view = {0, 0, 19, 47};
    m_kel->GetWorldMgr()->SetViewRect(&view);
    CVisual& v = At(20, 10, 0, OBJFLAG_WORLD);
    v.SetClipRect(0, 0, 63, 47); // not used for world objects
    image->Draw(&v, m_page.get());
    EXPECT_EQ((RECT{18, 9, 19, 10}), v.GetDrawLocation().m_rc);
}

TEST_F(ImageDraw, DrawsWithoutAVisual)
{
    std::unique_ptr<CImage> image(NewPicture(4, 2));
    RECT clip = {0, 0, 10, 47};
    image->Draw(m_page.get(), 10, 10, &clip, 0);
    EXPECT_EQ(std::make_pair(8, 10), RowSpan(9));
    m_page->Fill(0);
    image->Draw(m_page.get(), 10, 10, nullptr, 0); // no clip
    EXPECT_EQ(std::make_pair(8, 11), RowSpan(9));
    m_page->Fill(0);
    image->Draw(m_page.get(), 10, 10, DRAWFLAG_HIDDEN);
    EXPECT_EQ(std::make_pair(-1, -1), RowSpan(9));
}

// Records the run-length blit instead of drawing (no 8- or 16-bit page
// exists on this device).
class CRleProbe : public CImage
{
public:
    using CImage::CImage;
    RECT dest{}, src{};
    int mirror = -1, invert = -1;

protected:
    int BltRle(RECT* d, CDirectSurf*, RECT* s, int m, int i) override
    {
        dest = *d;
        src = *s;
        mirror = m;
        invert = i;
        return 1;
    }
};

std::vector<unsigned char> RlePid(DWORD flags)
{
    // Header: flags, 4 x 2, adjustments 0; rows of 4 literal pixels kept 8-bit.
    std::vector<unsigned char> d(32, 0);
    DWORD words[4] = {0, flags | PIDFLAG_RLESPRITE | PIDFLAG_RLEKEEP8, 4, 2};
    std::memcpy(d.data(), words, sizeof(words));
    for (int r = 0; r < 2; ++r)
    {
        d.push_back(4);
        for (int c = 0; c < 4; ++c)
            d.push_back((unsigned char)(1 + c + 4 * r));
    }
    return d;
}

TEST_F(ImageFixture, RunLengthImagesNeedAnEightOrSixteenBitView)
{
    std::vector<unsigned char> pid = RlePid(0);
    CImage image(m_kel.get(), 0, 0);
    EXPECT_FALSE(image.Init(pid.data(), IMAGETYPE_PID, (int)pid.size(), 1, 0));
    EXPECT_EQ(0, image.GetWidth());
}

class RleDraw : public ImageFixture
{
protected:
    void SetUp() override { Start(16); }
};

TEST_F(RleDraw, SourceColumnsCountFromTheLeftOfThePictureAsDrawn)
{
    std::vector<unsigned char> pid = RlePid(PIDFLAG_RLECOMPOSITE);
    CRleProbe image(m_kel.get(), 0, 0);
    ASSERT_TRUE(image.Init(pid.data(), IMAGETYPE_PID, (int)pid.size(), 1, 0));
    EXPECT_TRUE(image.IsRle());
    EXPECT_EQ(2, image.GetRleBlitType()); // flag 0x40
    EXPECT_EQ(DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY, image.GetBltFastTrans());
    // Picture at x0 = -1, y0 = 0 (x1 = 2, y1 = 1): L = 0, R = 2.
    struct Case
    {
        DWORD flags;
        RECT src;
    } cases[] = {
        {0, {1, 0, 3, 1}},
        {DRAWFLAG_MIRROR, {1, 0, 3, 1}},
        {DRAWFLAG_INVERT, {1, 0, 3, 1}},
        {DRAWFLAG_MIRROR | DRAWFLAG_INVERT, {1, 0, 3, 1}},
    };
    for (const Case& c : cases)
    {
        CVisual v;
        v.CVisual::Init(m_kel.get(), 0, 1, 1, c.flags, 0);
        image.Draw(&v, m_page.get());
        EXPECT_EQ((RECT{0, 0, 2, 1}), image.dest) << c.flags;
        EXPECT_EQ(c.src, image.src) << c.flags;
        EXPECT_EQ((c.flags & DRAWFLAG_MIRROR) ? 1 : 0, image.mirror);
        EXPECT_EQ((c.flags & DRAWFLAG_INVERT) ? 1 : 0, image.invert);
    }
    // Clipped at the bottom, an inverted draw takes the rows from the
    // picture's bottom.
    CVisual v;
    v.CVisual::Init(m_kel.get(), 0, 10, kH - 1, DRAWFLAG_INVERT, 0);
    image.Draw(&v, m_page.get());
    EXPECT_EQ((RECT{8, kH - 2, 11, kH - 1}), image.dest);
    v.SetClipRect(0, 0, kW - 1, kH - 2);
    image.Draw(&v, m_page.get());
    EXPECT_EQ((RECT{0, 1, 3, 1}), image.src);
}

TEST_F(ImageFixture, HeaderWordsAreReadOnlyFromDataThatHoldsThem)
{
    unsigned char data[31] = {0};
    data[4] = PIDFLAG_RLESPRITE;
    CImage image(m_kel.get(), 0, 0);
    for (int type : {IMAGETYPE_RID, IMAGETYPE_PID})
        EXPECT_FALSE(image.Init(data, type, (int)sizeof(data), 1, 0)) << type;
    EXPECT_FALSE(image.Init(data, 0, (int)sizeof(data), 1, 0));
    EXPECT_FALSE(image.Init(data, 10, (int)sizeof(data), 1, 0));
}

TEST_F(ImageFixture, SurfaceRequestsAndKeys)
{
    CImageMgr::SetSourceColorKey(0xFF00FF00);
    CImage keyed(m_kel.get(), 0, 0);
    ASSERT_TRUE(keyed.Init(4, 2, 1, 1));
    EXPECT_TRUE(keyed.GetSurface()->IsTransparent());
    EXPECT_EQ(0xFF00FF00ul, keyed.GetSurface()->GetSrcColorKey());
    EXPECT_EQ(DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY, keyed.GetBltFastTrans());
    EXPECT_TRUE(keyed.GetSurface()->IsSystemMemory());
    CImage plain(m_kel.get(), 0, 0);
    ASSERT_TRUE(plain.Init(4, 2, 0, 0));
    EXPECT_FALSE(plain.GetSurface()->IsTransparent());
    EXPECT_EQ((DWORD)DDBLTFAST_WAIT, plain.GetBltFastTrans());
    EXPECT_EQ(4 * 2 * 4 + CImage::OBJECT_MEMORY, plain.GetImageMemory(0));
    EXPECT_EQ(4 * 2 * 4, plain.GetImageMemory(1));

    // Copy needs two surface images of one size.
    EXPECT_TRUE(plain.Copy(&keyed));
    CImage small(m_kel.get(), 0, 0);
    ASSERT_TRUE(small.Init(2, 2, 0, 0));
    EXPECT_FALSE(small.Copy(&keyed));
    EXPECT_FALSE(small.Copy(nullptr));

    // A copy takes whole pixels, colour and alpha, whatever lay under it, and
    // a copy of a copy is the same picture.
    auto px = [](CImage& image, int i) -> uint8_t* {
        return image.GetSurface()->LockBytes() + (i / 4) * image.GetSurface()->GetPitch() +
               i % 4 * 4;
    };
    const uint32_t cases[] = {0xFF102030, 0xFFFFFFFF, 0x80405060, 0x00000000,
                              0xFF010203, 0x7F7F7F7F, 0xFFFF00FF, 0x01FEFDFC};
    CImage a(m_kel.get(), 0, 0), b(m_kel.get(), 0, 0);
    ASSERT_TRUE(a.Init(4, 2, 0, 0));
    ASSERT_TRUE(b.Init(4, 2, 0, 0));
    for (int i = 0; i < 8; ++i)
    {
        std::memcpy(px(a, i), &cases[i], 4);
        a.GetSurface()->Unlock();
        const uint32_t under = 0xFFE0C0A0;
        std::memcpy(px(b, i), &under, 4);
        b.GetSurface()->Unlock();
    }
    ASSERT_TRUE(b.Copy(&a));
    ASSERT_TRUE(plain.Copy(&b));
    for (int i = 0; i < 8; ++i)
    {
        uint32_t got = 0;
        std::memcpy(&got, px(plain, i), 4);
        plain.GetSurface()->Unlock();
        EXPECT_EQ(cases[i], got) << i;
    }

    // Not lost: restoring changes nothing.
    EXPECT_TRUE(plain.Restore((CRezItm*)nullptr, 1));
    EXPECT_FALSE(plain.ReCreate((CRezItm*)nullptr, 1));
    plain.Term();
    EXPECT_FALSE(plain.IsValid());
    EXPECT_EQ(nullptr, plain.GetSurface());
}

} // namespace
