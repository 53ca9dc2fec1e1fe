// Text drawn into OpenGL targets (Xvfb or SDL's offscreen driver with Mesa).
// By default it is blended like on the memory device: the same picture within
// 2 per channel, shadows included. Through FTGL's pixmap font (the device's
// pixmapText), compared with the same text blended into a plain surface in
// memory: same place, same way up, the text colour, and no state left behind
// for the next blit. Skipped only when no OpenGL context can be made at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/Gl/DDrawGl.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "lib/VekFont/VekFont.h"
#include "platform/gl/PlatGl.h"
#include "tests/lib/VekFont/FontTestUtil.h"

namespace
{

const int kW = 200, kH = 64;
const unsigned long kColour = 0x00FFC040; // red FF, green C0, blue 40

struct Picture
{
    int width = 0, height = 0;
    std::vector<unsigned char> rgba; // rows top first

    const unsigned char* At(int x, int y) const { return &rgba[((size_t)y * width + x) * 4]; }
};

struct Box
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN, count = 0;
};

// Pixels brighter than about 3/8 of the text colour count as lit.
Box LitBox(const Picture& p)
{
    Box b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const unsigned char* c = p.At(x, y);
            if (std::max(c[0], std::max(c[1], c[2])) <= 96)
                continue;
            ++b.count;
            b.left = std::min(b.left, x);
            b.right = std::max(b.right, x);
            b.top = std::min(b.top, y);
            b.bottom = std::max(b.bottom, y);
        }
    return b;
}

int LitInRow(const Picture& p, int y)
{
    int n = 0;
    for (int x = 0; x < p.width; ++x)
        n += std::max(p.At(x, y)[0], std::max(p.At(x, y)[1], p.At(x, y)[2])) > 96;
    return n;
}

bool HasColour(const Picture& p, int r, int g, int b)
{
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
        {
            const unsigned char* c = p.At(x, y);
            if (std::abs(c[0] - r) <= 2 && std::abs(c[1] - g) <= 2 && std::abs(c[2] - b) <= 2)
                return true;
        }
    return false;
}

// Wraps the device's state function to see whether the OpenGL form ran.
VekFontGLStateFunc s_pDeviceState = nullptr;
int s_nBegun = 0, s_nRefused = 0, s_nEnded = 0;

bool CountingState(bool begin, int x, int y, unsigned long colour, unsigned char opacity)
{
    bool ok = s_pDeviceState(begin, x, y, colour, opacity);
    if (begin)
        ++(ok ? s_nBegun : s_nRefused);
    else
        ++s_nEnded;
    return ok;
}

class VekFontGlTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        DDrawGlSettings gs;
        gs.logicalWidth = kW;
        gs.logicalHeight = kH;
        gs.hidden = true;
        gs.pixmapText = true;
        DDrawGl_SetSettings(gs);
        s_bOpen = DDrawGl_SelectBackend(true) == DDrawGl_GetBackend();
        if (!s_bOpen)
            s_sWhy = DDrawGl_GetError();
        DDraw_SetBackend(nullptr);
    }
    static void TearDownTestSuite()
    {
        DDraw_SetBackend(nullptr);
        DDrawGl_Close();
        EXPECT_EQ(nullptr, CVekFont::GetGLStateFunc()); // closing takes the hook away
    }
    void SetUp() override
    {
        if (!s_bOpen)
            GTEST_SKIP() << "no OpenGL context can be made here: " << s_sWhy;
        DDraw_SetBackend(DDrawGl_GetBackend());
        ASSERT_TRUE(plat::gl::HasForeignDrawing()) << "the context refuses fixed-function drawing";
        ASSERT_NE(nullptr, CVekFont::GetGLStateFunc());
        s_pDeviceState = CVekFont::GetGLStateFunc();
        CVekFont::SetGLStateFunc(CountingState);
        s_nBegun = s_nRefused = s_nEnded = 0;
        ASSERT_EQ(1, mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
        ASSERT_TRUE(font.Load(TestFontPath(), 0, 1000));
    }
    void TearDown() override
    {
        if (!s_bOpen)
            return;
        if (s_pDeviceState)
            CVekFont::SetGLStateFunc(s_pDeviceState);
        mgr.Term(1);
        DDraw_SetBackend(nullptr);
    }

    // A render target page of opaque black (or the given fill).
    COffscreenSurf* Page(int w = kW, int h = kH, unsigned long fill = 0x00000000)
    {
        COffscreenSurf* s =
            mgr.AddOffscreenSurface(w, h, 0, DDSCAPS_RENDERTARGET, DIRECTSURF_NOCOLORKEY);
        EXPECT_NE(nullptr, s);
        if (s)
        {
            EXPECT_NE(nullptr, s->GetSurface()->m_pTarget);
            s->Fill(fill);
        }
        return s;
    }
    // A plain surface in memory of opaque black.
    COffscreenSurf* Plain(int w = kW, int h = kH)
    {
        COffscreenSurf* s = mgr.AddOffscreenSurface(w, h, 0, 0, DIRECTSURF_NOCOLORKEY);
        EXPECT_NE(nullptr, s);
        if (s)
            s->Fill(0xFF000000);
        return s;
    }
    // The pixels of a surface; a page is read back from its target by the
    // manager (and so the device) that made it.
    Picture Read(COffscreenSurf* s, CDirectDrawMgr* owner = nullptr)
    {
        CDirectDrawMgr& m = owner ? *owner : mgr;
        Picture p;
        p.width = s->GetWidth();
        p.height = s->GetHeight();
        COffscreenSurf* src = s;
        if (s->GetSurface()->m_pTarget)
        {
            src = m.AddOffscreenSurface(p.width, p.height, 0, 0, DIRECTSURF_NOCOLORKEY);
            EXPECT_EQ(DD_OK, src->BltFast(0, 0, s, nullptr, 0));
        }
        const unsigned char* bytes = src->LockBytes(nullptr);
        for (int y = 0; y < p.height; ++y)
            p.rgba.insert(p.rgba.end(), bytes + (size_t)y * src->GetPitch(),
                          bytes + (size_t)y * src->GetPitch() + (size_t)p.width * 4);
        src->Unlock();
        if (src != s)
            m.RemoveSurface(src);
        return p;
    }

    static bool s_bOpen;
    static std::string s_sWhy;
    CDirectDrawMgr mgr;
    CVekFont font;
};
bool VekFontGlTest::s_bOpen = false;
std::string VekFontGlTest::s_sWhy;

// The text's lit pixels land where the memory form puts them (within the
// baseline and bearing rounding of the two renderers), upright, in the text
// colour; the rest of the page is left alone.
TEST_F(VekFontGlTest, TextLandsWhereTheMemoryFormPutsItUpright)
{
    struct Case
    {
        const char* text;
        bool utf8;
        int x, y;
        const uint32_t* wide; // UTF-32 text when not simply the bytes of text
    };
    // Code points above 127 are characters of their own, never the start of
    // a multi-byte sequence that swallows what follows.
    const uint32_t latin[] = {0xE9, 'W', 'W', 'W', 0};
    const Case cases[] = {
        {"T", false, 20, 10, nullptr},         {"Hello, Tg!", false, 10, 8, nullptr},
        {"Hello, Tg!", true, 30, 20, nullptr}, {"\xE9WWW", false, 10, 8, latin},
        {"\xC3\xA9WWW", true, 10, 8, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + (c.utf8 ? " (UTF-8)" : ""));
        COffscreenSurf* page = Page();
        COffscreenSurf* ref = Plain();
        ASSERT_TRUE(page && ref);
        std::vector<uint32_t> wide(c.text, c.text + std::string(c.text).size() + 1);
        if (c.wide)
            wide.assign(c.wide, c.wide + CVekFont::strlenUTF32(c.wide) + 1);
        for (COffscreenSurf* s : {page, ref})
        {
            if (c.utf8)
                ASSERT_TRUE(font.Draw(nullptr, nullptr, s, c.text, c.x, c.y, 24 * 64, 24 * 64,
                                      kColour, 255, FONTFLAG_TIGHT, 0));
            else
                ASSERT_TRUE(font.Draw(nullptr, nullptr, s, wide.data(), c.x, c.y, 24 * 64, 24 * 64,
                                      kColour, 255, FONTFLAG_TIGHT, 0));
        }
        EXPECT_FALSE(plat::gl::IsForeignDrawingOpen());
        EXPECT_EQ(1, s_nBegun); // the page went through FTGL, the plain surface not
        EXPECT_EQ(1, s_nEnded);
        s_nBegun = s_nEnded = 0;
        Picture gl = Read(page), mem = Read(ref);
        Box g = LitBox(gl), m = LitBox(mem);
        ASSERT_GT(g.count, 20);
        ASSERT_GT(m.count, 20);
        EXPECT_NEAR(m.left, g.left, 3);
        EXPECT_NEAR(m.right, g.right, 3);
        EXPECT_NEAR(m.top, g.top, 3);
        EXPECT_NEAR(m.bottom, g.bottom, 3);
        EXPECT_NEAR(m.count, g.count, m.count / 5);
        // Upright: the ink's row profile follows the memory form's, not its
        // mirror image.
        int same = 0, mirrored = 0;
        for (int r = 0; r <= std::min(g.bottom - g.top, m.bottom - m.top); ++r)
        {
            same += std::abs(LitInRow(gl, g.top + r) - LitInRow(mem, m.top + r));
            mirrored += std::abs(LitInRow(gl, g.bottom - r) - LitInRow(mem, m.top + r));
        }
        EXPECT_LT(same, mirrored);
        if (std::string(c.text) == "T")
        {
            EXPECT_GT(LitInRow(gl, g.top), 3 * LitInRow(gl, g.bottom)); // the bar on top
        }
        EXPECT_TRUE(HasColour(gl, 0xFF, 0xC0, 0x40));
        // Away from the text the page is still opaque black.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
            {
                if (x >= g.left - 3 && x <= g.right + 3 && y >= g.top - 3 && y <= g.bottom + 3)
                    continue;
                const unsigned char* p = gl.At(x, y);
                ASSERT_TRUE(p[0] == 0 && p[1] == 0 && p[2] == 0 && p[3] == 255) << x << "," << y;
            }
        mgr.RemoveSurface(page);
        mgr.RemoveSurface(ref);
    }
}

// A font loaded from memory opens its FTGL face on the first draw into a
// target: the text comes out as from the same font loaded from its file, and
// again after the font is loaded anew.
TEST_F(VekFontGlTest, MemoryFontDrawsLikeTheFileFont)
{
    std::ifstream in(TestFontPath(), std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    CVekFont fromMemory;
    Picture want;
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(fromMemory.Load(bytes.data(), (long)bytes.size(), 0, 1000));
        COffscreenSurf* a = Page();
        COffscreenSurf* b = Page();
        ASSERT_TRUE(a && b);
        ASSERT_TRUE(font.Draw(nullptr, nullptr, a, "Hello, Tg!", 10, 8, 24 * 64, 24 * 64, kColour,
                              255, FONTFLAG_TIGHT, 0));
        ASSERT_TRUE(fromMemory.Draw(nullptr, nullptr, b, "Hello, Tg!", 10, 8, 24 * 64, 24 * 64,
                                    kColour, 255, FONTFLAG_TIGHT, 0));
        EXPECT_EQ(2, s_nBegun); // both through FTGL
        s_nBegun = s_nEnded = 0;
        want = Read(a);
        const Picture got = Read(b);
        EXPECT_GT(LitBox(got).count, 20);
        EXPECT_TRUE(want.rgba == got.rgba);
        mgr.RemoveSurface(a);
        mgr.RemoveSurface(b);
    }
}

// Blits, fills and uploads after the text come out exactly as on a page that
// never had text on it: no blend, pixel transfer, matrix or viewport state
// is left behind.
TEST_F(VekFontGlTest, NextBlitIsUnaffectedByTheTextsState)
{
    COffscreenSurf* withText = Page(kW, kH, 0x00204060);
    COffscreenSurf* without = Page(kW, kH, 0x00204060);
    COffscreenSurf* pic = Plain(16, 8);
    ASSERT_TRUE(withText && without && pic);
    ASSERT_TRUE(
        font.Draw(nullptr, nullptr, withText, "Tg", 4, 4, 20 * 64, 20 * 64, 0x00FFFFFF, 200, 0, 0));
    EXPECT_FALSE(plat::gl::IsForeignDrawingOpen());
    EXPECT_EQ(1, s_nBegun);
    const Box text = LitBox(Read(withText));
    EXPECT_GT(text.count, 20);
    // An asymmetric picture, half of it half transparent, uploaded after the text.
    unsigned char* bytes = pic->LockBytes(nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
        {
            unsigned char* p = bytes + (size_t)y * pic->GetPitch() + (size_t)x * 4;
            p[0] = (unsigned char)(x * 16);
            p[1] = (unsigned char)(y * 32);
            p[2] = (unsigned char)(x < 8 && y < 4 ? 250 : 10);
            p[3] = x < 8 ? 255 : 128;
        }
    pic->Unlock();
    for (COffscreenSurf* page : {withText, without})
    {
        EXPECT_EQ(DD_OK, page->BltFast(120, 10, pic, nullptr, 0));    // per-pixel alpha
        EXPECT_EQ(DD_OK, page->BltFast(140, 30, pic, nullptr, 0x20)); // copied as it is
        RECT r = {60, 40, 100, 60};
        EXPECT_EQ(1, page->FillRect(&r, 0x80FF0000)); // half-transparent fill
        RECT stretch = {100, 40, 132, 56};
        EXPECT_EQ(DD_OK, page->Blt(&stretch, pic, nullptr, 0, nullptr)); // stretched twice
    }
    Picture a = Read(withText), b = Read(without);
    int checked = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x)
        {
            if (x <= 50 && y <= 40)
                continue; // where the text is
            const unsigned char* p = a.At(x, y);
            const unsigned char* q = b.At(x, y);
            ASSERT_TRUE(p[0] == q[0] && p[1] == q[1] && p[2] == q[2] && p[3] == q[3])
                << x << "," << y << ": " << (int)p[0] << "," << (int)p[1] << "," << (int)p[2]
                << " vs " << (int)q[0] << "," << (int)q[1] << "," << (int)q[2];
            ++checked;
        }
    EXPECT_GT(checked, 10000);
    EXPECT_LE(text.right, 50);
    EXPECT_LE(text.bottom, 40);
    // The opaque half of the picture arrived exactly (its top-left quarter blue).
    EXPECT_EQ(250, a.At(120, 10)[2]);
    EXPECT_EQ(10, a.At(120, 16)[2]);
    EXPECT_EQ(7 * 16, a.At(127, 12)[0]);
}

// A pen left of or above the page still draws the part of the text inside it.
TEST_F(VekFontGlTest, TextStartingOffThePageIsClippedNotDropped)
{
    COffscreenSurf* page = Page();
    ASSERT_NE(nullptr, page);
    ASSERT_TRUE(
        font.Draw(nullptr, nullptr, page, "WWW", -12, -10, 24 * 64, 24 * 64, kColour, 255, 0, 0));
    EXPECT_EQ(1, s_nBegun);
    Box b = LitBox(Read(page));
    ASSERT_GT(b.count, 10);
    EXPECT_EQ(0, b.left);
    EXPECT_EQ(0, b.top);
}

// A UTF-8 text that does not convert is refused before it reaches FTGL,
// whose decoder would read on past a truncated sequence.
TEST_F(VekFontGlTest, IllFormedUtf8IsRefused)
{
    COffscreenSurf* page = Page();
    ASSERT_NE(nullptr, page);
    for (const char* text : {"W\xE9", "\xF0\x9F", "W\x80W"})
    {
        EXPECT_FALSE(
            font.Draw(nullptr, nullptr, page, text, 4, 4, 20 * 64, 20 * 64, kColour, 255, 0, 0))
            << text;
    }
    EXPECT_EQ(0, s_nBegun);
    EXPECT_FALSE(plat::gl::IsForeignDrawingOpen());
    EXPECT_EQ(0, LitBox(Read(page)).count);
}

// When the device cannot set up the state (here: no room for its scratch
// target), the text is blended through the target's locked pixels instead.
TEST_F(VekFontGlTest, RefusedStateFallsBackToTheLockedPixels)
{
    COffscreenSurf* page = Page(kW - 1, kH - 1);
    ASSERT_NE(nullptr, page);
    plat::gl::SetMaxTextureSizeLimit(100); // below the page's width, above the text's
    // The UTF-8 form, which hands the text on to the UTF-32 form: asked once.
    bool drawn = font.Draw(nullptr, nullptr, page, "Tg", 4, 4, 20 * 64, 20 * 64, kColour, 255,
                           FONTFLAG_TIGHT, 0);
    plat::gl::SetMaxTextureSizeLimit(0);
    ASSERT_TRUE(drawn);
    EXPECT_EQ(1, s_nRefused);
    EXPECT_EQ(0, s_nEnded);
    EXPECT_FALSE(plat::gl::IsForeignDrawingOpen());
    Picture p = Read(page);
    Box b = LitBox(p);
    EXPECT_GT(b.count, 20);
    EXPECT_EQ(4, b.left);
    EXPECT_TRUE(HasColour(p, 0xFF, 0xC0, 0x40));
}

// The device as the game opens it (no pixmapText): a shadowed line, drawn
// as the game's text drawer does it (the shadow first, offset, dark and
// half transparent, then the text), gives the picture of the memory device
// within 2 per channel, whether the page starts opaque or empty.
TEST_F(VekFontGlTest, ShadowedTextMatchesTheMemoryDevice)
{
    struct PixmapTextOff
    {
        PixmapTextOff()
        {
            CVekFont::SetGLStateFunc(s_pDeviceState);
            DDrawGlSettings gs = DDrawGl_GetSettings();
            gs.pixmapText = false;
            DDrawGl_SetSettings(gs);
        }
        ~PixmapTextOff()
        {
            DDrawGlSettings gs = DDrawGl_GetSettings();
            gs.pixmapText = true;
            DDrawGl_SetSettings(gs);
        }
    } off;
    EXPECT_EQ(nullptr, CVekFont::GetGLStateFunc());

    CDirectDrawMgr memMgr;
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    const int memOk = memMgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL);
    DDraw_SetBackend(DDrawGl_GetBackend());
    ASSERT_EQ(1, memOk);

    struct Case
    {
        const char* text;
        int x, y, size;
        unsigned long fill; // 0: the page is left empty
        unsigned char opacity;
        unsigned flags;
    };
    const Case cases[] = {
        {"Welcome Guest", 6, 6, 22, 0x00806040, 255, FONTFLAG_TIGHT},
        {"v1.0 Tg!", 3, 30, 14, 0x00F0F0F0, 200, 0},
        {"WAVE fi", 10, 4, 30, 0, 255, FONTFLAG_INKTOP},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        COffscreenSurf* page =
            mgr.AddOffscreenSurface(kW, kH, 0, DDSCAPS_RENDERTARGET, DIRECTSURF_NOCOLORKEY);
        COffscreenSurf* ref =
            memMgr.AddOffscreenSurface(kW, kH, 0, DDSCAPS_RENDERTARGET, DIRECTSURF_NOCOLORKEY);
        ASSERT_TRUE(page && ref);
        ASSERT_TRUE(page->GetSurface()->m_pTarget && ref->GetSurface()->m_pTarget);
        for (COffscreenSurf* s : {page, ref})
        {
            if (c.fill)
                s->Fill(c.fill);
            const int size = c.size * 64;
            ASSERT_TRUE(font.Draw(nullptr, nullptr, s, c.text, c.x + 2, c.y + 2, size, size,
                                  0x00000000, 100, c.flags, 0));
            ASSERT_TRUE(font.Draw(nullptr, nullptr, s, c.text, c.x, c.y, size, size, kColour,
                                  c.opacity, c.flags, 0));
        }
        Picture gl = Read(page), mem = Read(ref, &memMgr);
        ASSERT_GT(LitBox(mem).count, 20);
        int misses = 0, firstX = -1, firstY = -1, worst = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
            {
                int d = 0;
                for (int ch = 0; ch < 4; ++ch)
                    d = std::max(d, std::abs((int)gl.At(x, y)[ch] - (int)mem.At(x, y)[ch]));
                if (d <= 2)
                    continue;
                if (!misses++)
                    firstX = x, firstY = y;
                worst = std::max(worst, d);
            }
        EXPECT_EQ(0, misses) << "first at " << firstX << "," << firstY << ", worst " << worst;
        mgr.RemoveSurface(page);
        memMgr.RemoveSurface(ref);
    }
    memMgr.Term(1);
}

} // namespace
