// tvtool data check: the endless maps' timed troubles. An endless map starts
// the player with a house or two and lasts as long as it takes; its damage,
// flood and illness timings, from the built-in table, the defaults and its
// level file, must leave those houses most of their time to pay rent. The
// flood and illness events themselves come back every minute whatever the
// map says; what a map sets is when they start and how often damage strikes.
#include "tools/tvtool/data/DataRates.h"

#include <cstdio>

#include "game/levels/LevelMgr.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"

namespace datagen
{

namespace
{

struct Rate
{
    const char* key;
    DWORD (CLevelMgr::*pfn)() const;
    DWORD dwLeastSecs;
};

const Rate kRates[] = {
    {"DamageFirstTimeSecs", &CLevelMgr::GetDamageFirstTimeMillis, 120},
    {"DamageGameIntervalSecs", &CLevelMgr::GetDamageGameIntervalMillis, 90},
    {"DamageHouseIntervalSecs", &CLevelMgr::GetDamageHouseIntervalMillis, 180},
    {"SmokeFirstTimeSecs", &CLevelMgr::GetSmokeFirstTimeMillis, 180},
    {"IllnessFirstTimeSecs", &CLevelMgr::GetIllnessFirstTimeMillis, 120},
};

} // namespace

size_t CheckRates(CRezMgr& rez)
{
    size_t n = 0;
    const int nLast = CLevelMgr::GetLastCustomLevel(LEVELMODE_ENDLESS, LEVELTRACK_ENDLESS);
    for (int nMap = 1; nMap <= nLast; nMap++)
    {
        CLevelMgr m;
        m.SetLevel(nMap, LEVELMODE_ENDLESS, LEVELTRACK_ENDLESS);
        char path[80];
        std::snprintf(path, sizeof(path), "Maps\\Tracks\\Track%d\\Levels\\Level%02d.vkf",
                      LEVELTRACK_ENDLESS, nMap);
        if (CRezItm* item = rez.GetRezFromDosPath(path))
            if (const char* data = static_cast<const char*>(item->Load()))
            {
                CVekInfo file;
                file.LoadFromBuf(data, (long)item->GetSize());
                item->UnLoad();
                m.LoadExternalLevelData_FromVekInfo(file);
            }
        for (const Rate& r : kRates)
        {
            const DWORD dwSecs = (m.*r.pfn)() / 1000;
            if (dwSecs >= r.dwLeastSecs)
                continue;
            std::printf("rates endless map %d: %s is %lu, under the %lu that leaves its houses "
                        "time to pay rent\n",
                        nMap, r.key, (unsigned long)dwSecs, (unsigned long)r.dwLeastSecs);
            ++n;
        }
    }
    return n;
}

} // namespace datagen
