// Blends onto render targets that go through the target's locked buffer:
// BltAlphaMask and a plain lock/unlock composite, on the memory device and
// on OpenGL (skipped only when no context can be made).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/Gl/DDrawGl.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"

namespace
{

// Runs each test once per device name. The page is a 4 x 1 render target, so four different blend
// inputs fit in one row.
class TargetBlendTest : public ::testing::TestWithParam<const char*>
{
protected:
    void SetUp() override
    {
        // The backend must be chosen before the manager starts. If OpenGL cannot be selected the
        // test is skipped here, before Init; TearDown still runs, so it has to cope with a manager
        // that was never started.
        if (std::string(GetParam()) == "gl")
        {
            DDrawGlSettings gs;
            gs.logicalWidth = 64;
            gs.logicalHeight = 48;
            gs.hidden = true;
            DDrawGl_SetSettings(gs);
            if (DDrawGl_SelectBackend(true) != DDrawGl_GetBackend())
                GTEST_SKIP() << "no OpenGL context can be made here: " << DDrawGl_GetError();
        }
        else
        {
            DDraw_SetBackend(DDraw_GetMemoryBackend());
            DDraw_SetMemoryScreenSize(64, 48);
        }
        ASSERT_EQ(1, mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
        page = mgr.AddOffscreenSurface(4, 1, 0, DDSCAPS_RENDERTARGET, DIRECTSURF_NOCOLORKEY);
        ASSERT_NE(nullptr, page);
        // Confirms that the page really is a render target; an ordinary surface would not take the
        // path under test.
        ASSERT_NE(nullptr, page->GetSurface()->m_pTarget);
        page->Fill(0x00646464); // (100, 100, 100), alpha byte 0: opaque
    }
    void TearDown() override
    {
        DDrawMgr_SetSourceColorKey(0);
        // The manager goes down while the backend that made its surfaces is still selected; only
        // then is the backend reset.
        mgr.Term(1);
        DDraw_SetBackend(nullptr);
    }
    // The page's pixels, read back into memory.
    std::vector<int> Read()
    {
        // Locking the page would give a cleared buffer and not its content, so the page is copied
        // to an ordinary surface and that one is locked. The copy is removed again, since Read
        // runs several times on one manager.
        COffscreenSurf* out = mgr.AddOffscreenSurface(4, 1, 0, 0, DIRECTSURF_NOCOLORKEY);
        EXPECT_NE(nullptr, out);
        out->BltFast(0, 0, page, nullptr, 0);
        unsigned char* p = out->LockBytes(nullptr);
        std::vector<int> v(p, p + 16);
        out->Unlock();
        mgr.RemoveSurface(out);
        return v;
    }

    CDirectDrawMgr mgr;
    COffscreenSurf* page = nullptr;
};

TEST_P(TargetBlendTest, MaskedBlendMixesWithThePageInsteadOfBlack)
{
    struct Case
    {
        unsigned char level;
        double expect[4]; // red of each pixel; masks 255, 128, 1, 0
    };
    // The level weakens the mask: mask x (255 - level) / 255, cut to a whole number. At level 100,
    // mask 128 becomes 77, giving 200 x 77 / 255 + 100 x 178 / 255, about 130. At level 0 the same
    // pixel gives about 150, where a blend over black would give only 100.
    const Case cases[] = {
        {0, {200, 200 * 128 / 255.0 + 100 * 127 / 255.0, 100, 100}},
        {100,
         {200 * 155 / 255.0 + 100 * 100 / 255.0, 200 * 77 / 255.0 + 100 * 178 / 255.0, 100, 100}},
    };
    COffscreenSurf* src = mgr.AddOffscreenSurface(4, 1, 0, 0, DIRECTSURF_NOCOLORKEY);
    ASSERT_NE(nullptr, src);
    src->Fill(0xFF2800C8); // (200, 0, 40, 255)
    unsigned char* mask = (unsigned char*)std::malloc(4);
    mask[0] = 255, mask[1] = 128, mask[2] = 1, mask[3] = 0;
    src->SetAlphaMask(mask);
    RECT r = {0, 0, 4, 1};
    for (const Case& c : cases)
    {
        // Each level needs a fresh page, or the second blend would start from the result of the
        // first.
        page->Fill(0x00646464);
        EXPECT_EQ(1, page->BltAlphaMask(&r, src, &r, c.level, nullptr));
        std::vector<int> px = Read();
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_NEAR(c.expect[i], px[i * 4], 1.0) << "level " << (int)c.level << " pixel " << i;
            EXPECT_EQ(255, px[i * 4 + 3]) << "level " << (int)c.level << " pixel " << i;
        }
        EXPECT_EQ(100, px[2 * 4 + 1]); // mask 1: untouched
    }
}

TEST_P(TargetBlendTest, CompositeTakesKeyColouredAlphaZeroAsAHole)
{
    // The engine's source key reaches the device's composite.
    DDrawMgr_SetSourceColorKey(0xFF00FF00);
    unsigned char* p = page->LockBytes(nullptr);
    ASSERT_NE(nullptr, p);
    for (int i = 0; i < 16; ++i)
        ASSERT_EQ(0, p[i]); // a target's lock hands out a cleared buffer
    const unsigned char pixels[16] = {255, 0,   255, 0,   // key colour, alpha 0: a hole
                                      50,  0,   0,   0,   // colour with alpha 0: added light
                                      128, 128, 128, 128, // half white, premultiplied
                                      0,   0,   0,   0};  // nothing
    std::memcpy(p, pixels, 16);
    // The composite onto the page happens at Unlock: buffer colour plus page x (255 - alpha) /
    // 255, which gives 50 + 100 = 150 for the second pixel and about 178 for the half white one.
    // The hole is left out, otherwise its red would reach 255.
    page->Unlock();
    std::vector<int> px = Read();
    EXPECT_EQ((std::vector<int>{100, 100, 100, 255}), std::vector<int>(px.begin(), px.begin() + 4));
    EXPECT_EQ(150, px[4]);
    EXPECT_NEAR(128 + 100 * 127 / 255.0, px[8], 1.0);
    EXPECT_EQ(100, px[12]);
}

TEST_P(TargetBlendTest, CompositeWithoutASourceKeyHasNoHoles)
{
    DDrawMgr_SetSourceColorKey(0);
    unsigned char* p = page->LockBytes(nullptr);
    ASSERT_NE(nullptr, p);
    const unsigned char magenta[4] = {255, 0, 255, 0}; // added light, not a hole
    std::memcpy(p, magenta, 4);
    page->Unlock();
    std::vector<int> px = Read();
    // Red and blue are 255 + 100, held at 255, and green is 0 + 100. With the key set, this pixel
    // would have left the page at 100.
    EXPECT_EQ((std::vector<int>{255, 100, 255, 255}), std::vector<int>(px.begin(), px.begin() + 4));
}

// The parameter string becomes the test's name suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Devices, TargetBlendTest, ::testing::Values("memory", "gl"),
                         [](const ::testing::TestParamInfo<const char*>& info)
                         { return std::string(info.param); });

} // namespace
