// The hand-over from the game to the local score tables.
#include "game/net/UtilsScores.h"

#include <cstring>

#include "game/core/GameOptions.h"
#include "game/play/PlayState.h"
#include "game/core/HighScoreMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/Player.h"
#include "game/core/GameMgr.h"
#include "lib/VekRandom/VekTime.h"

// Level 1 gives index 0 and level 8 index 7; the mode plays no part. The result is not checked
// here.
int Utils_GetScoresIndexForMode(int, int nLevel)
{
    return nLevel - 1;
}

CHighScoreMgr* Utils_GetScoresForMode(int nMode, int nLevel)
{
    int i = Utils_GetScoresIndexForMode(nMode, nLevel);
    // Level 0 gives -1 and ends here. The pointer returned leads into the global array, so the
    // caller must not delete it.
    if (i < 0 || i >= HIGHSCORE_NUM_BOARDS)
        return nullptr;
    return &g_aryHighScoresLocal[i];
}

bool Utils_AddScoreName(const char* pName, bool)
{
    if (!pName || !pName[0])
        return false;
    CHighScoreMgr* pTable = Utils_GetScoresForMode(g_Level.Chosen.nMode, g_Level.Chosen.nLevel);
    if (!pTable)
        return false;
    // Cleared before the entry is made, so that nothing of the previous game remains if
    // HighScore_EnterGame returns null. The early returns above leave the previous game's record
    // in place.
    g_LastGame = {};
    g_LastGame.pEntry = HighScore_EnterGame(
        pTable, pName, (int)g_LevelInPlay.dwLevelTime, g_Player.GetTotalWorkers(),
        g_Player.GetTotalFarmers(), g_GameStats.GetNumMaterialsUsed(), g_PlaySession.sGameGuid,
        g_Options.sAppGuid, g_int64AppStartTime, g_PlaySession.int64GameStartTime,
        (int64_t)Vek_GetSystemTime(), 0, 0);
    return g_LastGame.pEntry != nullptr;
}

bool Utils_GetScoreNameIfNeeded(int nMode, int nLevel)
{
    return Utils_GetScoresForMode(nMode, nLevel) != nullptr;
}
