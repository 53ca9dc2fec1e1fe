// The hand-over to the local score tables. The tables themselves come with the
// high-score screens; until then there are none, so nothing is entered.
#include "cpp/UtilsValues.h"

int Utils_GetScoresIndexForMode(int nMode, int nLevel)
{
    return nLevel - 1;
}

CHighScoreMgr* Utils_GetScoresForMode(int nMode, int nLevel)
{
    int i = Utils_GetScoresIndexForMode(nMode, nLevel);
    if (i < 0 || i > 7)
        return nullptr;
    return nullptr;
}

bool Utils_AddScoreName(const char* pName, bool bFlag)
{
    if (!pName || !pName[0])
        return false;
    return false;
}

bool Utils_GetScoreNameIfNeeded(int nMode, int nLevel)
{
    return Utils_GetScoresForMode(nMode, nLevel) != nullptr;
}

void Utils_LoadLocalScoreTables() {}

void Utils_SaveLocalScoreTables() {}
