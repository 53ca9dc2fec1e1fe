// Runs the tvtool command ddscene and compares its picture with the golden one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/kel32/libs/DDrawMgr/DdsceneRun.h"
#include "tests/support/Golden.h"

namespace
{

TEST(DdsceneTest, MemorySceneMatchesGolden)
{
    std::string out = std::string(TV_BINARY_DIR) + "/ddscene_memory.png";
    // Stops the test on failure, since an older picture could otherwise be compared.
    ASSERT_EQ(0, RunScene({"ddscene", "--backend", "memory", "--out", out}));
    EXPECT_TRUE(tvtest::SamePixelsAsGolden(out, "golden/ddscene_memory.png"));
}

// Status 2 stands for a missing --out, status 1 for a run that fails. The last call leaves out
// --backend and still gets 1, so that argument is optional.
TEST(DdsceneTest, RefusesUnknownBackendAndBadArguments)
{
    EXPECT_EQ(1, RunScene({"ddscene", "--backend", "nosuch", "--out", "x.png"}));
    EXPECT_EQ(2, RunScene({"ddscene", "--backend", "memory"}));
    EXPECT_EQ(1, RunScene({"ddscene", "--out", "/nonexistent/dir/x.png"}));
}

} // namespace
