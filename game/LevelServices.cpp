/*
 * Answers the level manager's questions about open levels and level counts, from a replaceable
 * service object or the built-in default.
 */
#include "game/LevelServices.h"

#include "game/LevelMgr.h"

namespace
{

CLevelServices s_Default;
CLevelServices* s_pServices = nullptr;

} // namespace

int CLevelServices::GetLevelStatus(int nTrack, int nLevel)
{
    if (nTrack < 1 || nTrack > 7 || nLevel < 1 || nLevel > 49)
        return 0;
    // Level 1 stays open even if m_nHighestUnlocked is 0.
    return nLevel == 1 || nLevel <= m_nHighestUnlocked ? 1 : 0;
}

int CLevelServices::GetHighestUnlockedLevel(int nTrack)
{
    int nLast = CLevelMgr::GetLastMainLevel(nTrack);
    int nHighest = -1;
    // Stops at the first locked level: with m_nHighestUnlocked 4 and a longer track the result is
    // 4, with 1 it is -1.
    for (int n = 2; n <= nLast && GetLevelStatus(nTrack, n) != 0; n++)
        nHighest = n;
    return nHighest;
}

int CLevelServices::GetNumLevelsForTrack(int nTrack)
{
    switch (nTrack)
    {
    case 1: return 3;
    case 2: return 45;
    case 3:
    case 4:
    case 7: return 10;
    case 6: return 1;
    default: return CLevelMgr::CalculateNumLevelsForTrack(nTrack);
    }
}

CLevelServices& LevelServices()
{
    return s_pServices ? *s_pServices : s_Default;
}

void SetLevelServices(CLevelServices* pServices)
{
    s_pServices = pServices;
}
