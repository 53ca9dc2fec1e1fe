// The seeds of the WAVE fuzz target go the whole way: through the same code
// the target runs (WaveFuzzRun.h), each named seed is parsed and played, and
// its stream is refilled from the item, runs past the end of its data and
// stops, loops over the data, and starts over.
#include "tests/kel32/libs/DSndMgr/WaveFuzzRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

TEST(WaveFuzzSeeds, StreamsRefillEndAndLoop)
{
    for (const char* name : {"mono8.wav", "stereo16.wav", "list16.wav"})
    {
        SCOPED_TRACE(name);
        std::ifstream in(std::string(TV_TEST_DATA) + "/../../../fuzz/corpus/wave/" + name,
                         std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                   std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        WaveFuzzResult r = WaveFuzzRun(bytes.data(), bytes.size());
        EXPECT_TRUE(r.parsed);
        EXPECT_TRUE(r.played);
        EXPECT_GT(r.refills, 0);
        EXPECT_TRUE(r.ended);
        EXPECT_TRUE(r.looped);
        EXPECT_TRUE(r.restarted);
    }
}

} // namespace
