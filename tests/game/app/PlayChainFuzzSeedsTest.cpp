// The playchain fuzz target's seeds reach every record through the same code
// the target runs (PlayChainFuzzRun.h): a seed that stops early would leave
// the records after it unfuzzed. The finding kept as a seed is refused.
#include "tests/game/app/PlayChainFuzzRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/Files.h"

namespace
{

TEST(PlayChainFuzzSeeds, EverySeedReachesTheTrailer)
{
    const std::filesystem::path dir =
        std::filesystem::path(TV_SOURCE_DIR) / "tests/fuzz/corpus/playchain";
    int seeds = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
    {
        const std::string name = e.path().filename().string();
        std::vector<unsigned char> bytes = tvtest::ReadBytes(e.path().string());
        ASSERT_FALSE(bytes.empty()) << name;
        PlayChainFuzzResult r = PlayChainFuzzRun(bytes.data(), bytes.size());
        EXPECT_FALSE(r.overrun) << name;
        if (name.rfind("null-neighbour", 0) == 0)
            continue;
        ++seeds;
        const PlayChainReport& rep = r.report;
        EXPECT_TRUE(r.taken && r.roundTrip)
            << name << ": stopped at record " << rep.nFailed + 1 << " "
            << PlayChain_RecordName(rep.nFailed) << ": " << rep.szWhy;
        EXPECT_EQ(PLAYCHAIN_NUM_RECORDS, rep.nRecords) << name;
        EXPECT_TRUE(rep.bTrailer) << name;
    }
    EXPECT_GT(seeds, 0);
}

} // namespace
