// Runs the tvtool command ddscene and compares its picture with the golden one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawPng.h"
#include "tests/kel32/libs/DDrawMgr/DdsceneRun.h"

namespace
{

TEST(DdsceneTest, MemorySceneMatchesGolden)
{
    std::string out = std::string(TV_BINARY_DIR) + "/ddscene_memory.png";
    ASSERT_EQ(0, RunScene({"ddscene", "--backend", "memory", "--out", out}));
    std::vector<uint8_t> got, want;
    int gw = 0, gh = 0, ww = 0, wh = 0;
    ASSERT_TRUE(DDraw_ReadPng(out.c_str(), got, &gw, &gh));
    ASSERT_TRUE(DDraw_ReadPng("golden/ddscene_memory.png", want, &ww, &wh));
    ASSERT_EQ(ww, gw);
    ASSERT_EQ(wh, gh);
    size_t differing = 0;
    for (size_t i = 0; i < got.size(); i += 4)
        if (std::memcmp(&got[i], &want[i], 4) != 0)
            ++differing;
    EXPECT_EQ(0u, differing) << "pixels differ from golden/ddscene_memory.png";
}

TEST(DdsceneTest, RefusesUnknownBackendAndBadArguments)
{
    EXPECT_EQ(1, RunScene({"ddscene", "--backend", "nosuch", "--out", "x.png"}));
    EXPECT_EQ(2, RunScene({"ddscene", "--backend", "memory"}));
    EXPECT_EQ(1, RunScene({"ddscene", "--out", "/nonexistent/dir/x.png"}));
}

} // namespace
