// The level manager's saved record: a record that loads saves to the same
// bytes, and the walks over the tables stay inside them whatever it holds.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/levels/LevelMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CLevelMgr mgr;
    const unsigned char* pEnd = mgr.Load(data, size);
    if (!pEnd)
        return 0;
    if (pEnd != data + LEVELMGR_RECORD_SIZE)
        std::abort();
    std::vector<unsigned char> saved(LEVELMGR_RECORD_SIZE);
    if (mgr.Save(saved.data()) != saved.data() + LEVELMGR_RECORD_SIZE ||
        std::memcmp(saved.data(), data, LEVELMGR_RECORD_SIZE) != 0)
        std::abort();
    g_Level.Chosen.nTrack = mgr.GetTrack();
    g_Level.Chosen.nMode = mgr.GetMode();
    mgr.GetNextCityLevel();
    mgr.GetPrevCityLevel();
    mgr.IsLastCityLevel(-1);
    mgr.IsFirstHoodLevel(-1);
    mgr.GetCityIDFromLevel(mgr.GetLevel());
    mgr.GetLevelTitle(-1);
    mgr.GetPersonName(false);
    mgr.GetLevelTimer();
    return 0;
}
