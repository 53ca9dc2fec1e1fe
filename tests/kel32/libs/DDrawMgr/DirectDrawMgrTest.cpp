/*
 * Tests the DirectDraw manager with its surfaces, palettes, mode list and error texts on the
 * memory backend, so no real display is needed. The fixture selects the backend and a 64 x 48
 * screen and then starts a windowed manager, in that order. Much of the state is shared by the
 * whole process: the colour shifts, the palette class's manager pointer, the error switches and
 * callback, and the manual clock. Tests that change the switches, the callback or the clock put
 * them back, so that later tests start from the same state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "platform/PlatTime.h"

namespace
{

class DirectDrawMgrTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        DDraw_SetMemoryScreenSize(64, 48);
        ASSERT_EQ(1, mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
    }
    // The switches are static and outlive the manager, so they are turned off after each test.
    void TearDown() override { CDirectDrawMgr::SetErrorReporting(0, 0, 0, 0); }

    CDirectDrawMgr mgr;
};

TEST_F(DirectDrawMgrTest, WindowedInitTakesTheDisplayDepth)
{
    // Init was given a depth of 0; the windowed manager takes 32 from the display.
    EXPECT_EQ(32, mgr.GetDepth());
    EXPECT_EQ(1, mgr.IsWindowed());
    EXPECT_EQ(0u, mgr.GetInitError());
    EXPECT_EQ(mgr.GetDirectDraw(), g_DDraw);
    EXPECT_EQ(&mgr, CDirectPal::GetDirectDrawMgr());
    EXPECT_GT(mgr.GetModeCount(), 0);
    // The display-mode masks give the manager's shifts.
    EXPECT_EQ(1, mgr.SetRgbFormat());
    // These shifts are static members shared by all surfaces. SurfaceRegistry finds a red left
    // shift of 16 instead of 8 once the screen surface exists.
    EXPECT_EQ(0u, CDirectSurf::s_dwRedRightShift);
    EXPECT_EQ(8u, CDirectSurf::s_dwRedLeftShift);
    EXPECT_EQ(24u, CDirectSurf::s_dwBlueLeftShift);
    mgr.Term(1);
    EXPECT_EQ(nullptr, CDirectPal::GetDirectDrawMgr());
}

TEST_F(DirectDrawMgrTest, FullScreenInitAndFirstInitErrorKept)
{
    CDirectDrawMgr full;
    ASSERT_EQ(1, full.Init(nullptr, nullptr, 800, 600, 32, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    EXPECT_EQ(0, full.IsWindowed());
    EXPECT_EQ(1, full.GetDirectDraw()->m_bFullScreen);
    EXPECT_EQ(32, full.GetDepth());

    // The first error wins: the second call returns 1002 and ignores 1004. Neither Term nor a new
    // successful Init clears it.
    EXPECT_EQ(1002u, full.SetInitError(1002));
    EXPECT_EQ(1002u, full.SetInitError(1004));
    full.Term(1);
    ASSERT_EQ(1, full.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
    EXPECT_EQ(1002u, full.GetInitError());
    // A refused display mode sets 1004 (kept only when nothing came first).
    CDirectDrawMgr bad;
    EXPECT_EQ(0, bad.Init(nullptr, nullptr, 70000, 10, 32, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE));
    EXPECT_EQ(1004u, bad.GetInitError());
}

TEST_F(DirectDrawMgrTest, ReportErrorTexts)
{
    CDirectDrawMgr::SetErrorReporting(1, 0, 0, 0);
    // The number shown is the low 16 bits of the code: 65536 - 450 = 65086.
    CDirectDrawMgr::ReportError("file.cpp", 12, -450);
    EXPECT_STREQ("file.cpp, line 12: DDERR_SURFACELOST (65086) - No message\n",
                 CDirectDrawMgr::GetLastErrorText());
    CDirectDrawMgr::ReportError(7);
    EXPECT_STREQ("Unknown Error Code (7) - Unknown Error Message\n",
                 CDirectDrawMgr::GetLastErrorText());
    CDirectDrawMgr::ReportError("f", 0, -460);
    EXPECT_STREQ("DDERR_SURFACENOTATTACHED (65076) - The requested surface is not attached\n",
                 CDirectDrawMgr::GetLastErrorText());
    EXPECT_STREQ("DDERR_WASTILLDRAWING", CDirectDrawMgr::GetErrorName(-540));
    EXPECT_STREQ("DDERR_LOCKEDSURFACES", CDirectDrawMgr::GetErrorName(-584));

    // The callback sees every report; nothing is shown while the switches are off.
    static long s_last = 0;
    CDirectDrawMgr::SetErrorReporting(0, 0, 0, 0);
    CDirectDrawMgr::SetErrorCallback(
        [](void*, const char*, int, long code) { return (int)(s_last = code); }, nullptr);
    // The callback returns -20, yet the report itself returns 0.
    EXPECT_EQ(0, CDirectDrawMgr::ReportError(-20));
    EXPECT_EQ(-20, s_last);
    CDirectDrawMgr::SetErrorCallback(nullptr, nullptr);
}

TEST_F(DirectDrawMgrTest, ModeListSortAndQueries)
{
    auto mode = [](int w, int h, int bits)
    {
        _DDSURFACEDESC d;
        std::memset(&d, 0, sizeof(d));
        d.dwWidth = (DWORD)w;
        d.dwHeight = (DWORD)h;
        d.ddpfPixelFormat.dwRGBBitCount = (DWORD)bits;
        return d;
    };
    // Given out of order on purpose. The sorted list is 640x480x32, 800x600x16, 800x600x32,
    // 1024x768x16, 1024x768x32, 1280x1024x32, and the indices below refer to it.
    mgr.SetModesForTest({mode(1024, 768, 32), mode(800, 600, 32), mode(1024, 768, 16),
                         mode(640, 480, 32), mode(800, 600, 16), mode(1280, 1024, 32)});
    ASSERT_EQ(6, mgr.GetModeCount());
    EXPECT_EQ(640u, mgr.GetMode(0)->dwWidth);
    EXPECT_EQ(16u,
              mgr.GetMode(1)->ddpfPixelFormat.dwRGBBitCount); // 800x600: smaller bit count first
    EXPECT_EQ(32u, mgr.GetMode(2)->ddpfPixelFormat.dwRGBBitCount);
    EXPECT_EQ(1280u, mgr.GetMode(5)->dwWidth);

    EXPECT_EQ(4, mgr.FindMode(1024, 768, 32));
    EXPECT_EQ(-1, mgr.FindMode(1024, 768, 24));
    // The closest mode is the first of the wanted depth that is not smaller. 700 x 500 gives 800 x
    // 600, though 640 x 480 is nearer in size.
    EXPECT_EQ(2, mgr.FindClosestMode(700, 500, 32));
    // Sizes come back in one 64-bit number, with the width in the low half and the height in the
    // high half; -1 means that there is none.
    EXPECT_EQ((int64_t)800 | (int64_t)600 << 32, mgr.GetClosestDisplayModeSize(700, 500, 32));
    EXPECT_EQ((int64_t)1024 | (int64_t)768 << 32, mgr.GetNextBiggerDisplayModeSize(800, 600, 32));
    EXPECT_EQ((int64_t)640 | (int64_t)480 << 32, mgr.GetNextSmallerDisplayModeSize(800, 600, 32));
    EXPECT_EQ(-1, mgr.GetNextBiggerDisplayModeSize(1280, 1024, 32));
    // The starting size has to be in the list itself: 1000 x 1000 is not, so the answer is -1
    // although 1280 x 1024 is bigger.
    EXPECT_EQ(-1, mgr.GetNextBiggerDisplayModeSize(1000, 1000, 32));
    EXPECT_EQ(-1, mgr.GetNextSmallerDisplayModeSize(640, 480, 32));
    EXPECT_EQ(-1, mgr.GetClosestDisplayModeSize(2000, 2000, 32));
}

TEST_F(DirectDrawMgrTest, ConversionColorsFromPcxData)
{
    std::vector<unsigned char> data(1000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = (unsigned char)(i % 251);
    // One byte below the smallest accepted size; the refusal leaves no colours set.
    EXPECT_EQ(0, mgr.SetConversionColorsFromPcx(data.data(), 999, 0));
    EXPECT_EQ(0, mgr.HaveConversionColors());
    EXPECT_EQ(nullptr, mgr.GetConversionColors());
    EXPECT_EQ(1, mgr.SetConversionColorsFromPcx(data.data(), 1000, 5));
    PALETTEENTRY* c = mgr.GetConversionColors();
    ASSERT_NE(nullptr, c);
    // The palette is the last 768 bytes, so entry 0 starts at 1000 - 768 = 232 and the last blue
    // value is byte 999, which holds 999 - 3 * 251 = 246.
    EXPECT_EQ(232 % 251, c[0].peRed);
    EXPECT_EQ(999 % 251, c[255].peBlue);
    EXPECT_EQ(0, c[255].peFlags);
    EXPECT_EQ(5ul, mgr.GetConversionFlags());
    EXPECT_EQ(0, mgr.SetConversionColors((unsigned char*)nullptr, 0));
    EXPECT_EQ(0, mgr.SetConversionColorsFromPcx("/nonexistent.pcx", 0));
}

TEST_F(DirectDrawMgrTest, SurfaceRegistry)
{
    COffscreenSurf* a = mgr.AddOffscreenSurface(8, 4, 0, 0, DIRECTSURF_NOCOLORKEY);
    COffscreenSurf* b = mgr.AddSystemMemorySurface(2, 2, 32, 0, 0xFF00FF00);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(2, mgr.GetSurfaceCount());
    EXPECT_EQ(DDSCAPS_OFFSCREENPLAIN, a->GetDescription()->ddsCaps.dwCaps);
    EXPECT_TRUE(b->IsTransparent());
    // A size of zero and one that is too large both give null and leave the count at 2.
    EXPECT_EQ(nullptr, mgr.AddOffscreenSurface(0, 4, 0, 0, DIRECTSURF_NOCOLORKEY));
    EXPECT_EQ(nullptr, mgr.AddOffscreenSurface(100000, 100000, 0, 0, DIRECTSURF_NOCOLORKEY));
    EXPECT_EQ(2, mgr.GetSurfaceCount());
    // Null is accepted and removes nothing.
    mgr.RemoveSurface(nullptr);
    mgr.RemoveSurface(a);
    EXPECT_EQ(1, mgr.GetSurfaceCount());

    // The screen with one back buffer, and the back buffer's borrowed wrapper.
    CPrimarySurf* screen = mgr.AddPrimaryFlippingSurface(2);
    ASSERT_TRUE(screen);
    EXPECT_EQ(64, screen->GetWidth());
    EXPECT_EQ(32, mgr.GetDepth());
    EXPECT_EQ(16u, CDirectSurf::s_dwRedLeftShift);
    CDirectSurf* back = mgr.GetAttachedSurface(screen, DDSCAPS_BACKBUFFER);
    ASSERT_TRUE(back);
    EXPECT_EQ(screen->GetSurface()->m_pAttached, back->GetSurface());
    EXPECT_EQ(nullptr, mgr.GetAttachedSurface(b, DDSCAPS_BACKBUFFER));
    // The borrowed back buffer wrapper is counted as well: b, the screen and the back buffer.
    EXPECT_EQ(3, mgr.GetSurfaceCount());
    mgr.Term(1);
    EXPECT_EQ(0, mgr.GetSurfaceCount());
}

TEST_F(DirectDrawMgrTest, PalettesAreRefusedButKeepTheirColours)
{
    PALETTEENTRY e[256];
    for (int i = 0; i < 256; ++i)
        e[i] = PALETTEENTRY{(BYTE)i, (BYTE)(255 - i), 7, 0};
    // Null means that no palette was added, and the count stays 0. A CDirectPal used directly also
    // fails its Init but keeps the colours it was given, which the rest of the test works on.
    EXPECT_EQ(nullptr, mgr.AddPalette(e, 0));
    EXPECT_EQ(0, mgr.GetPaletteCount());
    std::vector<unsigned char> pcx(768, 3);
    EXPECT_EQ(nullptr, mgr.AddPaletteFromPcx(pcx.data(), (unsigned long)pcx.size(), 0));

    CDirectPal pal;
    EXPECT_EQ(0, pal.Init(mgr.GetDirectDraw(), e, 0));
    EXPECT_EQ(nullptr, pal.GetPalette());
    ASSERT_NE(nullptr, pal.GetColors());
    EXPECT_EQ(200, pal.GetColors()[200].peRed);

    e[0] = PALETTEENTRY{0, 0, 0, 0};
    pal.SetRangeToRgb(0, 1, 0, 0, 0, 0);
    // Half of the way from 0 to 255 is 127.5, cut to 127.
    pal.ScaleRangeToRgb(50, 0, 1, 255, 255, 255);
    EXPECT_EQ(127, pal.GetColors()[0].peRed);
    EXPECT_EQ(127, pal.GetColors()[0].peBlue);

    CDirectPal small;
    // One byte short of 256 entries of three bytes. Init returns 0 here and with 768 bytes alike,
    // so only GetColors shows whether the data was taken.
    EXPECT_EQ(0, small.InitPcx(mgr.GetDirectDraw(), pcx.data(), 767, 0));
    EXPECT_EQ(nullptr, small.GetColors());
    EXPECT_EQ(0, small.InitPcx(mgr.GetDirectDraw(), pcx.data(), 768, 0));
    ASSERT_NE(nullptr, small.GetColors());
    EXPECT_EQ(3, small.GetColors()[255].peBlue);

    // Fades: none running ends at once; a fade of 0 ms ends at its first step.
    EXPECT_EQ(1, pal.EndFade());
    // Entries 10 to 14 are to become (1, 2, 3). Nothing is left running, and the colours are
    // already the final ones.
    EXPECT_EQ(0, pal.StartRangeFade(10, 5, 1, 2, 3, 0));
    EXPECT_EQ(0, pal.IsFading());
    EXPECT_EQ(2, pal.GetColors()[12].peGreen);

    // A timed fade on the manual clock.
    plat::SetManualClock(true, 1000);
    // Entry 0 is at 127 after the scaling above and has to be black again for the halfway value
    // below.
    pal.SetRangeToRgb(0, 1, 0, 0, 0, 0);
    EXPECT_EQ(1, pal.StartRangeFade(0, 1, 200, 100, 0, 100));
    // Half of the 100 ms gives red 200 * 50 / 100 = 100. The next step reaches 110 ms, past the
    // end; the colour stops at exactly 200 and UpdateFade reports that the fade is over.
    plat::AdvanceManualClock(50);
    EXPECT_EQ(1, pal.UpdateFade());
    EXPECT_EQ(100, pal.GetColors()[0].peRed);
    plat::AdvanceManualClock(60);
    EXPECT_EQ(0, pal.UpdateFade());
    EXPECT_EQ(200, pal.GetColors()[0].peRed);
    // The clock is shared by the whole process, so real time is restored for later tests.
    plat::SetManualClock(false);

    mgr.Term(1);
    CDirectPal lone;
    // After Term there is no manager to wait with, which gives -2.
    EXPECT_EQ(-2, lone.WaitForVerticalBlank());
}

TEST_F(DirectDrawMgrTest, PaletteFiles)
{
    std::string dir = TV_BINARY_DIR;
    std::string pal = dir + "/ddmgr_test.pal", bmp = dir + "/ddmgr_test.bmp",
                pcx = dir + "/ddmgr_test.pcx";
    std::vector<unsigned char> rgb(768);
    // Three bytes per entry, so entry k is the grey (k, k, k).
    for (int i = 0; i < 768; ++i)
        rgb[i] = (unsigned char)(i / 3);
    FILE* f = std::fopen(pal.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fwrite(rgb.data(), 1, rgb.size(), f);
    std::fclose(f);
    f = std::fopen(bmp.c_str(), "wb");
    ASSERT_TRUE(f);
    // A BMP file has 14 + 40 bytes of headers, then 256 entries of four bytes in the order blue,
    // green, red, unused. Blue 1 and red i show that the order is turned round on loading.
    std::vector<unsigned char> headers(54, 0), table(1024);
    for (int i = 0; i < 256; ++i)
    {
        table[i * 4] = 1;
        table[i * 4 + 1] = 2;
        table[i * 4 + 2] = (unsigned char)i;
    }
    std::fwrite(headers.data(), 1, headers.size(), f);
    std::fwrite(table.data(), 1, table.size(), f);
    std::fclose(f);
    f = std::fopen(pcx.c_str(), "wb");
    ASSERT_TRUE(f);
    // The 100 bytes in front make a reader that takes the first 768 bytes fail; the palette must
    // be found from the end of the file.
    std::vector<unsigned char> body(100, 9);
    std::fwrite(body.data(), 1, body.size(), f);
    std::fwrite(rgb.data(), 1, rgb.size(), f);
    std::fclose(f);

    CDirectPal a, b, c, d;
    EXPECT_EQ(0, a.Init(mgr.GetDirectDraw(), pal.c_str(), 0));
    ASSERT_NE(nullptr, a.GetColors());
    EXPECT_EQ(100, a.GetColors()[100].peGreen);
    EXPECT_EQ(0, b.Init(mgr.GetDirectDraw(), bmp.c_str(), 0));
    ASSERT_NE(nullptr, b.GetColors());
    EXPECT_EQ(77, b.GetColors()[77].peRed);
    EXPECT_EQ(1, b.GetColors()[77].peBlue);
    EXPECT_EQ(0, c.Init(mgr.GetDirectDraw(), pcx.c_str(), 0));
    ASSERT_NE(nullptr, c.GetColors());
    EXPECT_EQ(255, c.GetColors()[255].peRed);
    // A name with none of the three known endings leaves the palette without colours.
    EXPECT_EQ(0, d.Init(mgr.GetDirectDraw(), "palette.res", 0));
    EXPECT_EQ(nullptr, d.GetColors());
    // This file has 868 bytes and is accepted, so the limit of 1000 bytes seen with data in memory
    // does not apply to files.
    EXPECT_EQ(1, mgr.SetConversionColorsFromPcx(pcx.c_str(), 0));
    EXPECT_EQ(254, mgr.GetConversionColors()[254].peBlue);
}

} // namespace
