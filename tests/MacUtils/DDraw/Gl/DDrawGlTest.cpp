// The device over OpenGL, on a real context (Xvfb or SDL's offscreen driver
// with Mesa). The same drawing is done through the memory back end and the
// OpenGL one and the pictures compared; orientation is checked with
// asymmetric pictures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/Gl/DDrawGl.h"
#include "platform/gl/PlatGl.h"
#include "platform/window/PlatWindow.h"

namespace
{

const int kW = 64, kH = 48;

_DDSURFACEDESC Desc(int w, int h, DWORD caps)
{
    _DDSURFACEDESC d;
    std::memset(&d, 0, sizeof(d));
    d.dwSize = sizeof(d);
    d.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_CAPS;
    d.dwWidth = (DWORD)w;
    d.dwHeight = (DWORD)h;
    d.ddsCaps.dwCaps = caps;
    return d;
}

struct Surf
{
    DIRECTDRAWSURFACE3* s = nullptr;
    ~Surf() { delete s; }
};

DIRECTDRAWSURFACE3* Make(DIRECTDRAW2& dd, int w, int h, DWORD caps)
{
    _DDSURFACEDESC d = Desc(w, h, caps);
    DIRECTDRAWSURFACE3* s = nullptr;
    EXPECT_EQ(DD_OK, dd.CreateSurface(&d, &s, nullptr));
    return s;
}

// Red top-left, green top-right, blue bottom-left, white bottom-right
// quarters; the middle two rows yellow with alpha 0x60.
void PaintCorners(DIRECTDRAWSURFACE3* s, uint8_t alpha = 255)
{
    int w = s->Width(), h = s->Height();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* p = s->m_pPixels + (size_t)y * s->m_ddsd.lPitch + (size_t)x * 4;
            bool right = x >= w / 2, low = y >= h / 2;
            p[0] = (!right && !low) || (right && low) ? 255 : 0;
            p[1] = (right && !low) || (right && low) ? 255 : 0;
            p[2] = (!right && low) || (right && low) ? 255 : 0;
            p[3] = alpha;
            if (y == h / 2 || y == h / 2 - 1)
                p[0] = 255, p[1] = 255, p[2] = 0, p[3] = 0x60;
        }
    s->Unlock(nullptr);
}

std::vector<uint8_t> ReadSurface(DIRECTDRAW2& dd, DIRECTDRAWSURFACE3* src)
{
    Surf out;
    out.s = Make(dd, src->Width(), src->Height(), 0);
    EXPECT_EQ(DD_OK, out.s->BltFast(0, 0, src, nullptr, 0));
    return std::vector<uint8_t>(out.s->m_pPixels,
                                out.s->m_pPixels + (size_t)src->Width() * src->Height() * 4);
}

class DDrawGlTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        DDrawGlSettings gs;
        gs.logicalWidth = kW;
        gs.logicalHeight = kH;
        gs.hidden = true;
        DDrawGl_SetSettings(gs);
        s_bOpen = DDrawGl_Open(true);
        if (!s_bOpen)
            s_sWhy = DDrawGl_GetError();
        DDraw_SetMemoryScreenSize(kW, kH);
    }
    static void TearDownTestSuite()
    {
        DDraw_SetBackend(nullptr);
        DDrawGl_Close();
    }
    void SetUp() override
    {
        if (!s_bOpen)
            GTEST_SKIP() << "no OpenGL context can be made here: " << s_sWhy;
    }
    void TearDown() override { DDraw_SetBackend(nullptr); }

    static bool s_bOpen;
    static std::string s_sWhy;
};
bool DDrawGlTest::s_bOpen = false;
std::string DDrawGlTest::s_sWhy;

TEST(DDrawGlSelectTest, HeadlessKeepsTheMemoryBackEndUnlessForced)
{
    // The tests run with TV_HEADLESS=1.
    EXPECT_EQ(DDraw_GetMemoryBackend(), DDrawGl_SelectBackend(false));
    EXPECT_EQ(DDraw_GetMemoryBackend(), DDraw_GetBackend());
    EXPECT_EQ(DDrawGl_GetBackend(), DDraw_FindBackend("gl"));
    DDraw_SetBackend(nullptr);
}

TEST_F(DDrawGlTest, ScreenIsATargetAndComesBackUpright)
{
    ASSERT_EQ(DDrawGl_GetBackend(), DDrawGl_SelectBackend(true));
    DIRECTDRAW2 dd;
    Surf screen, pic;
    screen.s = Make(dd, 0, 0, DDSCAPS_PRIMARYSURFACE);
    ASSERT_NE(nullptr, screen.s);
    ASSERT_NE(nullptr, screen.s->m_pTarget);
    EXPECT_EQ(kW, screen.s->Width());
    EXPECT_EQ(kH, screen.s->Height());
    EXPECT_NE(nullptr, dd.m_ctxMain);
    pic.s = Make(dd, kW, kH, 0);
    PaintCorners(pic.s);
    const std::vector<uint8_t> painted(pic.s->m_pPixels, pic.s->m_pPixels + (size_t)kW * kH * 4);
    // Onto the screen: opaque, whatever the source alpha.
    ASSERT_EQ(DD_OK, screen.s->BltFast(0, 0, pic.s, nullptr, 0));
    std::vector<uint8_t> back = ReadSurface(dd, screen.s);
    EXPECT_EQ(painted, back);
    // Presented: the window shows it the same way up.
    plat::gl::SetPresentCapture(true);
    unsigned swaps = plat::GetSwapCount();
    ASSERT_EQ(DD_OK, screen.s->Flip(nullptr, 0));
    EXPECT_EQ(swaps + 1, plat::GetSwapCount());
    const uint8_t* cap = nullptr;
    int cw = 0, ch = 0, px, py, pw, ph;
    ASSERT_TRUE(plat::gl::GetPresentCapture(&cap, &cw, &ch));
    plat::GetPictureRect(&px, &py, &pw, &ph);
    ASSERT_EQ(kW, pw);
    ASSERT_EQ(kH, ph);
    for (int y : {0, kH / 4, kH - 1})
        for (int x : {0, kW - 1})
        {
            const uint8_t* want = &painted[(size_t)y * kW * 4 + x * 4];
            const uint8_t* got = cap + ((size_t)(py + y) * cw + px + x) * 4;
            EXPECT_EQ(0, std::memcmp(want, got, 3)) << x << "," << y;
        }
    plat::gl::SetPresentCapture(false);
}

// The same drawing into a render target page through one back end; returns
// the page read back.
std::vector<uint8_t> DrawPage(CDDrawBackend* backend)
{
    DDraw_SetBackend(backend);
    DIRECTDRAW2 dd;
    Surf screen, page, page2, pic, half;
    screen.s = Make(dd, 0, 0, DDSCAPS_PRIMARYSURFACE);
    page.s = Make(dd, kW, kH, DDSCAPS_RENDERTARGET | DDSCAPS_OFFSCREENPLAIN);
    page2.s = Make(dd, 16, 12, DDSCAPS_RENDERTARGET | DDSCAPS_OPAQUESOURCE);
    pic.s = Make(dd, 16, 12, 0);
    half.s = Make(dd, 12, 9, 0);
    EXPECT_TRUE(page.s && page.s->m_pTarget && page2.s && page2.s->m_pTarget && pic.s && half.s);
    if (!page.s || !page2.s || !pic.s || !half.s || !screen.s)
        return {};
    PaintCorners(pic.s);
    for (int i = 0; i < 12 * 9; ++i)
    {
        uint8_t* p = half.s->m_pPixels + i * 4;
        p[0] = 240, p[1] = 120, p[2] = 30,
        p[3] = (uint8_t)(i % 3 == 0   ? 0
                         : i % 3 == 1 ? 128
                                      : 255);
    }
    half.s->Unlock(nullptr);
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x00403020; // alpha byte 0: opaque
    RECT all = {0, 0, kW, kH};
    page.s->Blt(&all, nullptr, nullptr, DDBLT_COLORFILL, &fx);
    page.s->BltFast(0, 0, pic.s, nullptr, 0); // blended by the source alpha
    RECT d1 = {20, 0, 32, 9};
    page.s->Blt(&d1, half.s, nullptr, 0, nullptr); // per-pixel alpha
    fx.dwAlphaDestConst = 128;
    RECT d2 = {34, 0, 46, 9};
    page.s->Blt(&d2, half.s, nullptr, DDBLT_ALPHACONST, &fx); // constant alpha
    RECT d3 = {48, 0, 60, 9};
    page.s->Blt(&d3, half.s, nullptr, DDBLT_ALPHASRC | DDBLT_ALPHACONST, &fx); // additive
    RECT d4 = {0, 14, 12, 23};
    page.s->Blt(&d4, half.s, nullptr, DDBLT_ALPHASRC, nullptr); // (source alpha, zero)
    RECT d5 = {14, 14, 62, 26};
    RECT s5 = {0, 0, 16, 4};
    page.s->Blt(&d5, pic.s, &s5, 0, nullptr); // stretched x3
    RECT d8 = {56, 28, 64, 34};
    page.s->Blt(&d8, pic.s, nullptr, 0, nullptr); // shrunk by 2: centres on texel edges
    page2.s->BltFast(0, 0, pic.s, nullptr, 0);
    page.s->BltFast(0, 30, page2.s, nullptr, 0); // target to target, opaque source
    screen.s->BltFast(0, 0, pic.s, nullptr, 0);
    RECT s6 = {0, 0, 16, 12};
    page.s->BltFast(20, 30, screen.s, &s6, 0); // the screen as a source
    page.s->BltFast(40, 36, page.s, &s6, 0);   // a page onto itself
    fx.dwFillColor = 0x80FF0000;
    RECT d7 = {30, 40, 60, 46};
    page.s->Blt(&d7, nullptr, nullptr, DDBLT_COLORFILL, &fx); // half-transparent fill
    // Unlock composite: premultiplied half white, a key-coloured hole.
    DDraw_SetHoleColorKey(0xFF00FF00);
    _DDSURFACEDESC ld;
    std::memset(&ld, 0, sizeof(ld));
    EXPECT_EQ(DD_OK, page.s->Lock(nullptr, &ld, 0, nullptr));
    uint8_t* p = (uint8_t*)ld.lpSurface;
    for (int x = 2; x < 10; ++x)
    {
        uint8_t* a = p + (size_t)44 * ld.lPitch + x * 4;
        a[0] = a[1] = a[2] = 128, a[3] = 128;
        uint8_t* b = p + (size_t)45 * ld.lPitch + x * 4;
        b[0] = 255, b[1] = 0, b[2] = 255, b[3] = 0;
    }
    page.s->Unlock(nullptr);
    DDraw_SetHoleColorKey(0);
    return ReadSurface(dd, page.s);
}

TEST_F(DDrawGlTest, PageDrawingMatchesTheMemoryDevice)
{
    std::vector<uint8_t> mem = DrawPage(DDraw_GetMemoryBackend());
    std::vector<uint8_t> gl = DrawPage(DDrawGl_GetBackend());
    ASSERT_EQ((size_t)kW * kH * 4, mem.size());
    ASSERT_EQ(mem.size(), gl.size());
    int worst = 0, wx = 0, wy = 0;
    for (size_t i = 0; i < mem.size(); ++i)
    {
        int d = std::abs((int)mem[i] - (int)gl[i]);
        if (d > worst)
            worst = d, wx = (int)(i / 4 % kW), wy = (int)(i / 4 / kW);
    }
    EXPECT_LE(worst, 2) << "at " << wx << "," << wy;
    // The key-coloured hole left the page as it was; the half white blended.
    const uint8_t* hole = &gl[((size_t)45 * kW + 4) * 4];
    EXPECT_EQ(0x20, hole[0]);
    EXPECT_EQ(0x30, hole[1]);
    EXPECT_EQ(0x40, hole[2]);
}

TEST_F(DDrawGlTest, DirtySurfacesAreUploadedAgainBackBuffersNot)
{
    DDrawGl_SelectBackend(true);
    DIRECTDRAW2 dd;
    Surf page, pic, back;
    page.s = Make(dd, 8, 8, DDSCAPS_RENDERTARGET);
    pic.s = Make(dd, 8, 8, 0);
    back.s = Make(dd, 8, 8, DDSCAPS_BACKBUFFER);
    ASSERT_NE(nullptr, page.s->m_pTarget);
    std::memset(pic.s->m_pPixels, 0xFF, 8 * 8 * 4);
    pic.s->Unlock(nullptr);
    page.s->BltFast(0, 0, pic.s, nullptr, 0);
    EXPECT_EQ(0, pic.s->m_bDirty);
    EXPECT_NE(0u, pic.s->m_nTexture);
    EXPECT_EQ(255, ReadSurface(dd, page.s)[0]);
    _DDSURFACEDESC ld;
    ASSERT_EQ(DD_OK, pic.s->Lock(nullptr, &ld, 0, nullptr));
    uint8_t* px = (uint8_t*)ld.lpSurface;
    std::memset(px, 0x00, 8 * 8 * 4);
    for (int i = 3; i < 8 * 8 * 4; i += 4)
        px[i] = 255;
    pic.s->Unlock(nullptr);
    page.s->BltFast(0, 0, pic.s, nullptr, 0);
    EXPECT_EQ(0, ReadSurface(dd, page.s)[0]);
    // A back buffer's memory is read once, never again.
    std::memset(back.s->m_pPixels, 0xFF, 8 * 8 * 4);
    page.s->BltFast(0, 0, back.s, nullptr, 0);
    std::memset(back.s->m_pPixels, 0x10, 8 * 8 * 4);
    back.s->m_bDirty = 1;
    page.s->BltFast(0, 0, back.s, nullptr, 0);
    EXPECT_EQ(255, ReadSurface(dd, page.s)[0]);
    // Releasing frees the texture; a second release is harmless.
    pic.s->Release();
    pic.s->Release();
    EXPECT_EQ(0u, pic.s->m_nTexture);
}

// Pictures drawn from their textures give their memory copy up; every way
// back to their pixels (a lock, a fill into them, a blit through memory from
// them, the port, drawing them again after a change) sees what the memory
// device sees. Returns the pixels met on the way, then the page.
std::vector<uint8_t> UseGivenUpPictures(CDDrawBackend* backend)
{
    const bool gl = backend == DDrawGl_GetBackend();
    DDraw_SetBackend(backend);
    DIRECTDRAW2 dd;
    Surf page, pics[4], plain;
    page.s = Make(dd, kW, kH, DDSCAPS_RENDERTARGET);
    plain.s = Make(dd, 16, 12, 0);
    std::vector<uint8_t> out;
    if (!page.s || !plain.s)
        return out;
    auto append = [&](const uint8_t* p, size_t n) { out.insert(out.end(), p, p + n); };
    for (int i = 0; i < 4; ++i)
    {
        pics[i].s = Make(dd, 16, 12, 0);
        if (!pics[i].s)
            return {};
        PaintCorners(pics[i].s, (uint8_t)(255 - 40 * i));
        page.s->BltFast(20 * (i % 3), 14 * (i / 3), pics[i].s, nullptr, 0);
        // On the device only the texture holds it now.
        EXPECT_EQ(gl, pics[i].s->m_pPixels == nullptr) << i;
        EXPECT_EQ(gl, pics[i].s->m_bPixelsOnDevice != 0) << i;
    }
    const size_t n = 16 * 12 * 4;
    // A lock reads it back; the copy stays from then on.
    _DDSURFACEDESC ld;
    EXPECT_EQ(DD_OK, pics[0].s->Lock(nullptr, &ld, 0, nullptr));
    append((const uint8_t*)ld.lpSurface, n);
    ((uint8_t*)ld.lpSurface)[5 * 64 + 8] ^= 0x5A;
    pics[0].s->Unlock(nullptr);
    page.s->BltFast(40, 14, pics[0].s, nullptr, 0);
    EXPECT_NE(nullptr, pics[0].s->m_pPixels);
    EXPECT_EQ(0, pics[0].s->m_bPixelsOnDevice);
    // A fill into it, then drawn again.
    _DDBLTFX fx;
    std::memset(&fx, 0, sizeof(fx));
    fx.dwSize = sizeof(fx);
    fx.dwFillColor = 0x80102030;
    RECT fr = {2, 2, 10, 7};
    EXPECT_EQ(DD_OK, pics[1].s->Blt(&fr, nullptr, nullptr, DDBLT_COLORFILL, &fx));
    page.s->BltFast(0, 30, pics[1].s, nullptr, 0);
    // A blit through memory from it, keyed and plain.
    _DDCOLORKEY key = {0xFF000000, 0xFF000000};
    pics[2].s->SetColorKey(DDCKEY_SRCBLT, &key);
    plain.s->BltFast(0, 0, pics[2].s, nullptr, DDBLTFAST_SRCCOLORKEY);
    plain.s->BltFast(4, 3, pics[3].s, nullptr, 0);
    append(plain.s->m_pPixels, n);
    // The port is its rotated pixels.
    void* port = nullptr;
    EXPECT_EQ(DD_OK, pics[3].s->GetDC(&port));
    EXPECT_EQ(port, pics[3].s->m_pPixels);
    if (port)
        append((const uint8_t*)port, n);
    pics[3].s->ReleaseDC(port);
    page.s->BltFast(20, 30, pics[3].s, nullptr, 0);
    std::vector<uint8_t> pageBytes = ReadSurface(dd, page.s);
    out.insert(out.end(), pageBytes.begin(), pageBytes.end());
    return out;
}

TEST_F(DDrawGlTest, PicturesGivenUpToTheDeviceReadBackAsTheMemoryDeviceHasThem)
{
    std::vector<uint8_t> mem = UseGivenUpPictures(DDraw_GetMemoryBackend());
    std::vector<uint8_t> gl = UseGivenUpPictures(DDrawGl_GetBackend());
    const size_t pixels = 3 * 16 * 12 * 4;
    ASSERT_EQ(pixels + (size_t)kW * kH * 4, mem.size());
    ASSERT_EQ(mem.size(), gl.size());
    // The pictures' own bytes are exact.
    EXPECT_EQ(0, std::memcmp(mem.data(), gl.data(), pixels));
    int worst = 0;
    for (size_t i = pixels; i < mem.size(); ++i)
        worst = std::max(worst, std::abs((int)mem[i] - (int)gl[i]));
    EXPECT_LE(worst, 2);
}

TEST_F(DDrawGlTest, ClosingTheDeviceBringsGivenUpPicturesBack)
{
    DDrawGl_SelectBackend(true);
    {
        DIRECTDRAW2 dd;
        Surf page, pic, gone;
        page.s = Make(dd, kW, kH, DDSCAPS_RENDERTARGET);
        pic.s = Make(dd, 16, 12, 0);
        gone.s = Make(dd, 16, 12, 0);
        ASSERT_TRUE(page.s && pic.s && gone.s);
        PaintCorners(pic.s, 0x90);
        PaintCorners(gone.s);
        const std::vector<uint8_t> painted(pic.s->m_pPixels, pic.s->m_pPixels + 16 * 12 * 4);
        page.s->BltFast(0, 0, pic.s, nullptr, 0);
        page.s->BltFast(0, 0, gone.s, nullptr, 0);
        ASSERT_EQ(nullptr, pic.s->m_pPixels);
        // One released before the close is forgotten.
        gone.s->Release();
        DDrawGl_Close();
        ASSERT_NE(nullptr, pic.s->m_pPixels);
        EXPECT_EQ(0, pic.s->m_bPixelsOnDevice);
        EXPECT_EQ(0, std::memcmp(painted.data(), pic.s->m_pPixels, painted.size()));
        EXPECT_EQ(nullptr, gone.s->m_pPixels);
        DDraw_SetBackend(nullptr);
    }
    ASSERT_TRUE(DDrawGl_Open(true));
}

// A switch of the window's mode as the game makes it: the picture the window
// showed is held, the screen goes, the window takes the new size and a new,
// blank screen comes. Until the hold ends the window shows the old picture
// scaled to its new size (never the blank page); then the new screen's.
TEST_F(DDrawGlTest, AModeSwitchShowsTheHeldPictureScaledUntilTheNewOne)
{
    ASSERT_EQ(DDrawGl_GetBackend(), DDrawGl_SelectBackend(true));
    DIRECTDRAW2 dd;
    Surf screen, pic;
    screen.s = Make(dd, 0, 0, DDSCAPS_PRIMARYSURFACE);
    pic.s = Make(dd, kW, kH, 0);
    ASSERT_TRUE(screen.s && pic.s);
    PaintCorners(pic.s);
    ASSERT_EQ(DD_OK, screen.s->BltFast(0, 0, pic.s, nullptr, 0));
    plat::gl::SetPresentCapture(true);
    ASSERT_EQ(DD_OK, screen.s->Flip(nullptr, 0));
    // The middle of each quarter of the picture as the window shows it.
    auto quarters = [](std::vector<uint32_t>* rgb)
    {
        const uint8_t* cap = nullptr;
        int cw = 0, ch = 0, px, py, pw, ph;
        if (!plat::gl::GetPresentCapture(&cap, &cw, &ch))
            return false;
        plat::GetPictureRect(&px, &py, &pw, &ph);
        rgb->clear();
        for (int q = 0; q < 4; ++q)
        {
            const int x = px + pw * (1 + 2 * (q % 2)) / 4, y = py + ph * (1 + 2 * (q / 2)) / 4;
            const uint8_t* p = cap + ((size_t)y * cw + x) * 4;
            rgb->push_back((uint32_t)p[0] << 16 | p[1] << 8 | p[2]);
        }
        return true;
    };
    const std::vector<uint32_t> painted = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};
    const std::vector<uint32_t> blank(4, 0);
    std::vector<uint32_t> seen;
    for (bool bFull : {true, false})
    {
        SCOPED_TRACE(bFull ? "to full screen" : "to a window");
        ASSERT_TRUE(plat::gl::HoldPicture());
        delete screen.s;
        screen.s = nullptr;
        unsigned swaps = plat::GetSwapCount();
        if (bFull)
            ASSERT_EQ(DD_OK, dd.SetDisplayMode(kW, kH, 32, 0, 0));
        else
            ASSERT_EQ(DD_OK, dd.RestoreDisplayMode());
        EXPECT_EQ(bFull, plat::IsGameWindowFullScreen());
        // Shown at once in the new size.
        EXPECT_EQ(swaps + 1, plat::GetSwapCount());
        ASSERT_TRUE(quarters(&seen));
        EXPECT_EQ(painted, seen);
        int pw = 0, ph = 0;
        plat::GetPictureRect(nullptr, nullptr, &pw, &ph);
        EXPECT_EQ(bFull, pw > kW) << pw << "x" << ph;
        // The new screen's blank page is not shown while the hold lasts.
        screen.s = Make(dd, 0, 0, DDSCAPS_PRIMARYSURFACE);
        ASSERT_NE(nullptr, screen.s);
        ASSERT_EQ(DD_OK, screen.s->Flip(nullptr, 0));
        ASSERT_TRUE(quarters(&seen));
        EXPECT_EQ(painted, seen);
        plat::gl::ReleasePicture();
        ASSERT_EQ(DD_OK, screen.s->Flip(nullptr, 0));
        ASSERT_TRUE(quarters(&seen));
        EXPECT_EQ(blank, seen);
        ASSERT_EQ(DD_OK, screen.s->BltFast(0, 0, pic.s, nullptr, 0));
        ASSERT_EQ(DD_OK, screen.s->Flip(nullptr, 0));
    }
    plat::gl::SetPresentCapture(false);
}

TEST_F(DDrawGlTest, SurfacesBeyondTheTextureLimitAreRefusedAndFullScreenSwitches)
{
    DDrawGl_SelectBackend(true);
    EXPECT_GE(DDrawGl_MaxSurfaceSide(), 1024);
    plat::gl::SetMaxTextureSizeLimit(32);
    {
        DIRECTDRAW2 dd;
        for (DWORD caps : {(DWORD)DDSCAPS_RENDERTARGET, (DWORD)0})
        {
            _DDSURFACEDESC d = Desc(40, 8, caps);
            DIRECTDRAWSURFACE3* s = (DIRECTDRAWSURFACE3*)1;
            EXPECT_EQ(DDERR_TOOBIGSIZE, dd.CreateSurface(&d, &s, nullptr));
            EXPECT_EQ(nullptr, s);
        }
        Surf ok;
        ok.s = Make(dd, 32, 32, DDSCAPS_RENDERTARGET);
        ASSERT_NE(nullptr, ok.s);
        EXPECT_NE(nullptr, ok.s->m_pTarget);
        EXPECT_EQ(DD_OK, dd.SetDisplayMode(kW, kH, 32, 0, 0));
        EXPECT_TRUE(plat::IsGameWindowFullScreen());
        EXPECT_EQ(DD_OK, dd.RestoreDisplayMode());
        EXPECT_FALSE(plat::IsGameWindowFullScreen());
        // The cursor helpers reach the window.
        SetCursorPos(10, 10);
        long dx = 5, dy = 5;
        GetCursorDeltas(&dx, &dy);
    }
    plat::gl::SetMaxTextureSizeLimit(0);
}

} // namespace
