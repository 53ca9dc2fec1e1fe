// Runs the tvtool command ddscene with its device cases through OpenGL and
// through the memory device and compares both pictures with the golden one:
// exact where only opaque copies and fills drew, within 2 per channel where
// something was blended.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawPng.h"
#include "MacUtils/Win32/WinTypes.h"
#include "tests/kel32/libs/DDrawMgr/DdsceneRun.h"

const std::vector<RECT>& DdsceneGl_BlendedRects();

namespace
{

const int kNoContext = 3; // ddscene's exit code when no OpenGL context can be made

bool InBlended(int x, int y)
{
    for (const RECT& r : DdsceneGl_BlendedRects())
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom)
            return true;
    return false;
}

// Compares a written scene with the golden picture.
void CompareWithGolden(const std::string& path)
{
    std::vector<uint8_t> got, want;
    int gw = 0, gh = 0, ww = 0, wh = 0;
    ASSERT_TRUE(DDraw_ReadPng(path.c_str(), got, &gw, &gh));
    ASSERT_TRUE(DDraw_ReadPng("golden/ddscene_gl.png", want, &ww, &wh));
    ASSERT_EQ(ww, gw);
    ASSERT_EQ(wh, gh);
    ASSERT_FALSE(DdsceneGl_BlendedRects().empty());
    int exactMisses = 0, nearMisses = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < gh; ++y)
        for (int x = 0; x < gw; ++x)
        {
            const uint8_t* g = &got[((size_t)y * gw + x) * 4];
            const uint8_t* w = &want[((size_t)y * gw + x) * 4];
            bool blended = InBlended(x, y);
            for (int c = 0; c < 4; ++c)
            {
                int d = std::abs((int)g[c] - (int)w[c]);
                if ((blended && d > 2) || (!blended && d != 0))
                {
                    (blended ? nearMisses : exactMisses)++;
                    if (firstX < 0)
                        firstX = x, firstY = y;
                    break;
                }
            }
        }
    EXPECT_EQ(0, exactMisses) << "opaque pixels differ, first at " << firstX << "," << firstY;
    EXPECT_EQ(0, nearMisses) << "blended pixels differ by more than 2, first at " << firstX << ","
                             << firstY;
}

TEST(DdsceneGlTest, OpenGlSceneMatchesGolden)
{
    std::string out = std::string(TV_BINARY_DIR) + "/ddscene_gl.png";
    // The tests run with TV_HEADLESS=1: the back end is asked for by name.
    int rc = RunScene({"ddscene", "--backend", "gl", "--out", out});
    if (rc == kNoContext)
        GTEST_SKIP()
            << "no OpenGL context can be made here (no X display and no EGL offscreen driver)";
    ASSERT_EQ(0, rc);
    CompareWithGolden(out);
}

TEST(DdsceneGlTest, MemoryDeviceDrawsTheSameCases)
{
    std::string out = std::string(TV_BINARY_DIR) + "/ddscene_gl_memory.png";
    ASSERT_EQ(0, RunScene({"ddscene", "--backend", "memory", "--device-cases", "--out", out}));
    CompareWithGolden(out);
}

} // namespace
