// The score tables of a game mode and level, and the entry of a finished game.
#pragma once

class CHighScoreMgr;

// Local score tables, one per level 1 to 8.
int Utils_GetScoresIndexForMode(int nMode, int nLevel);
CHighScoreMgr* Utils_GetScoresForMode(int nMode, int nLevel);
// Enters the game just ended under the name; false for an empty name.
bool Utils_AddScoreName(const char* pName, bool bFlag);
// Dormant (no caller).
bool Utils_GetScoreNameIfNeeded(int nMode, int nLevel);
