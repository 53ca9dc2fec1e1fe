// Runs the tvtool command text and compares its pictures with the golden ones
// drawn with the pinned DejaVu Sans (tests/support/Golden.h).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/lib/VekFont/FontTestUtil.h"
#include "tests/support/Golden.h"
#include "tools/tvtool/TvArgs.h"

namespace
{

// The command runs in-process: the test links its source and tvtool_args.
int RunText(const std::vector<std::string>& args)
{
    return tvtool::Run(args);
}

// The name serves three times: for the golden picture, for the output file in the build directory
// and as the suffix of the test's name. It must be unique and hold just letters, digits and
// underscores, which is what GoogleTest accepts for a parameter name.
struct GoldenCase
{
    const char* name;
    std::vector<std::string> options;
    const char* text;
};

class TextGolden : public ::testing::TestWithParam<GoldenCase>
{
};

TEST_P(TextGolden, MatchesExactly)
{
    const GoldenCase& c = GetParam();
    std::string golden = std::string("golden/") + c.name + ".png";
    std::string out = std::string(TV_BINARY_DIR) + "/text_" + c.name + ".png";
    std::vector<std::string> args = {"text", "render", "--font", TestFontPath()};
    // The case's options go between the font and the output; the text comes last, as the argument
    // with no option in front of it.
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.push_back("--out");
    args.push_back(out);
    args.push_back(c.text);
    // Asserted before the comparison, so that a picture left by an earlier run is not compared
    // after a failed one.
    ASSERT_EQ(0, RunText(args));
    EXPECT_TRUE(tvtest::SamePixelsAsGolden(out, golden));
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextGolden,
    ::testing::Values(
        GoldenCase{"single_line", {"--size", "16"}, "Hello, World! AVA"},
        GoldenCase{
            "wrapped",
            {"--size", "14", "--width", "120"},
            "The quick brown fox jumps over the lazy dog. Pack my box with five dozen jugs."},
        GoldenCase{
            "shadowed", {"--size", "20", "--shadow", "2,2", "--color", "2040C0"}, "Shadowed line"},
        GoldenCase{"clipped",
                   {"--size", "16", "--width", "70", "--flags", "0x815"},
                   "Clipped at the edge"}),
    [](const ::testing::TestParamInfo<GoldenCase>& info) { return std::string(info.param.name); });

// The exit code tells two kinds of failure apart: 2 for a command line that is refused (no font,
// size 0, no output, an unknown subcommand), 1 for a complete one whose work fails.
TEST(TextCommand, RefusesBadArguments)
{
    std::string out = std::string(TV_BINARY_DIR) + "/text_refused.png";
    const std::string font = TestFontPath();
    EXPECT_EQ(2, RunText({"text", "render", "--size", "16", "--out", out, "x"}));
    EXPECT_EQ(2, RunText({"text", "render", "--font", font, "--size", "0", "--out", out, "x"}));
    EXPECT_EQ(2, RunText({"text", "render", "--font", font, "--size", "16", "x"}));
    EXPECT_EQ(2, RunText({"text", "draw", "--font", font, "--size", "16", "--out", out, "x"}));
    EXPECT_EQ(1, RunText({"text", "render", "--font", "/nonexistent.ttf", "--size", "16", "--out",
                          out, "x"}));
    // An empty text counts as failed work, not as a bad command line.
    EXPECT_EQ(1, RunText({"text", "render", "--font", font, "--size", "16", "--out", out, ""}));
    EXPECT_EQ(1, RunText({"text", "render", "--font", font, "--size", "16", "--out",
                          "/nonexistent/x.png", "x"}));
}

} // namespace
