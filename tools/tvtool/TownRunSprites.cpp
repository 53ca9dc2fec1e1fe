// Verbs of tvtool town run for the plots' sprites: the level-end earnings
// flight and the profile's career earnings it raises.
#include <cstdio>

#include "game/levels/User.h"
#include "game/town/MapMgr.h"
#include "tools/tvtool/TownRun.h"

static int VerbEarnings(CTownRun& run, int, char**)
{
    std::fprintf(run.m_pOut, "earnings: %d plots fly\n", g_MapMgr.DoAddEarningsSequence());
    return 0;
}
TOWN_VERB(earnings, 0, 0, "earnings                  the level-end flight of the player's values",
          VerbEarnings);

static int VerbCareer(CTownRun& run, int, char**)
{
    std::fprintf(run.m_pOut, "career earnings %lld\n",
                 static_cast<long long>(g_User.GetCareerEarnings()));
    return 0;
}
TOWN_VERB(career, 0, 0, "career                    print the profile's career earnings",
          VerbCareer);
