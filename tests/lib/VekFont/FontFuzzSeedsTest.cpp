// The font fuzz target's layout seed gets as far as text layout: through the
// same code the target runs (FontFuzzRun.h), it is drawn and laid out in
// several lines; the minimal seed has too few glyphs for more than one.
#include "tests/lib/VekFont/FontFuzzRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace
{

FontFuzzResult RunSeed(const char* name)
{
    std::ifstream in(std::string(TV_TEST_DATA) + "/../../fuzz/corpus/font/" + name,
                     std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
    return FontFuzzRun(bytes.data(), bytes.size());
}

TEST(FontFuzzSeeds, LayoutSeedIsLaidOutInLines)
{
    FontFuzzResult r = RunSeed("layout.ttf");
    EXPECT_TRUE(r.loaded);
    EXPECT_TRUE(r.drawn);
    EXPECT_GE(r.lines, 3);
    EXPECT_TRUE(RunSeed("seed.ttf").loaded);
}

} // namespace
