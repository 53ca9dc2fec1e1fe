// The playchain fuzz target's seeds reach every record through the same code
// the target runs (PlayChainFuzzRun.h): a seed that stops early would leave
// the records after it unfuzzed. The finding kept as a seed is refused. The
// target keeps what it decoded between inputs: every seed reads the same,
// town picture included, whichever seeds ran before it.
#include "tests/game/app/PlayChainFuzzRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "game/town/MapDisplay.h"
#include "kel32/Image.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "tests/support/Files.h"

namespace
{

// What a seed's run leaves to compare: how far it read and, for a chain
// read whole, the town picture.
std::string Outcome(const PlayChainFuzzResult& r)
{
    std::string s = std::to_string(r.taken) + std::to_string(r.roundTrip) + " " +
                    std::to_string(r.report.nRecords) + " " + r.report.szWhy;
    CImage* pPicture = r.taken ? g_Kel.GetImageMgr()->GetImage(MAPDISPLAY_PICTURE_SET, 1) : nullptr;
    CDirectSurf* pSurf = pPicture ? pPicture->GetSurface() : nullptr;
    if (unsigned char* p = pSurf ? pSurf->LockBytes(nullptr) : nullptr)
    {
        const size_t n = (size_t)pSurf->GetPitch() * (size_t)pPicture->GetHeight();
        s += " " + std::to_string(std::hash<std::string_view>()(
                       std::string_view(reinterpret_cast<const char*>(p), n)));
        pSurf->Unlock();
    }
    return s;
}

TEST(PlayChainFuzzSeeds, EverySeedReachesTheTrailer)
{
    const std::filesystem::path dir =
        std::filesystem::path(TV_SOURCE_DIR) / "tests/fuzz/corpus/playchain";
    std::vector<std::filesystem::path> paths;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        paths.push_back(e.path());
    std::sort(paths.begin(), paths.end());
    // Again in the other order: the first run of each seed is the one checked.
    std::map<std::string, std::string> outcomes;
    for (size_t i = paths.size(); i-- > 0;)
        paths.push_back(paths[i]);
    int seeds = 0;
    for (const std::filesystem::path& path : paths)
    {
        const std::string name = path.filename().string();
        std::vector<unsigned char> bytes = tvtest::ReadBytes(path.string());
        ASSERT_FALSE(bytes.empty()) << name;
        PlayChainFuzzResult r = PlayChainFuzzRun(bytes.data(), bytes.size());
        auto first = outcomes.emplace(name, Outcome(r));
        if (!first.second)
        {
            EXPECT_EQ(first.first->second, Outcome(r)) << name << " read again";
            continue;
        }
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
