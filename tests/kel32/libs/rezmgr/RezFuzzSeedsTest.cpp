// The seeds of the archive fuzz target reach the file reader: through the
// same code the target runs (RezFuzzRun.h), a seed's items are read from the
// file as from memory.
#include "tests/kel32/libs/rezmgr/RezFuzzRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

TEST(RezFuzzSeeds, ItemsAreReadThroughTheFileReader)
{
    for (const char* name : {"tree.rez", "minimal.rez", "huge-keys.rez"})
    {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(TV_TEST_DATA) + "/../../../fuzz/corpus/rez/" + name,
                         std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        RezFuzzResult r = RezFuzzRun(bytes.data(), bytes.size());
        EXPECT_GT(r.memoryItems, 0);
        EXPECT_EQ(r.fileItems, r.memoryItems);
    }
}
