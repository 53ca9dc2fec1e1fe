// The level's identity: which level is chosen to play, which the level
// manager has loaded, where the game started and whose map cover pictures
// are laid. One owner, g_Level; everything else reads it there.
#pragma once

#define LEVELMODE_CAREER 0
#define LEVELMODE_ENDLESS 1

#define LEVELTRACK_CAREER 2
#define LEVELTRACK_ENDLESS 5
#define LEVELTRACK_BONUS 7

inline bool Level_IsValidMode(int nMode)
{
    return nMode == LEVELMODE_CAREER || nMode == LEVELMODE_ENDLESS;
}

// A level: its play mode, track and number.
struct LevelId
{
    int nMode;  // LEVELMODE_*
    int nTrack; // LEVELTRACK_*
    int nLevel;

    // Levels 1-3 of the career track, played in career mode.
    bool IsTutorial() const
    {
        return nMode == LEVELMODE_CAREER && nTrack == LEVELTRACK_CAREER && nLevel >= 1 &&
               nLevel <= 3;
    }
    bool operator==(const LevelId& o) const
    {
        return nMode == o.nMode && nTrack == o.nTrack && nLevel == o.nLevel;
    }
    bool operator!=(const LevelId& o) const { return !(*this == o); }
};

// Chosen: the front end's screens and the play state's commands choose it,
// and the play state's level start loads it into g_LevelMgr (LoadChosen).
// Loaded: what g_LevelMgr holds, from that start or from a saved game's level
// record; g_LevelMgr sets it whenever it sets, loads or clears its level, and
// nothing else writes it. While a level is played the two agree; between a
// choice and the next level start they may not.
struct LevelIdentity
{
    LevelId Chosen = {LEVELMODE_CAREER, LEVELTRACK_CAREER, 1};
    LevelId Loaded = {0, 0, 0};
    // The level the game in play started at, and the next new game starts at.
    int nStartLevel = 1;
    // The track and level whose map cover set is laid (a title scene's level
    // is below 0); both 0 while none is.
    int nCoverTrack = 0;
    int nCoverLevel = 0;

    // g_LevelMgr's Init with the chosen level.
    void LoadChosen() const;
    bool IsChosenLoaded() const { return Chosen == Loaded; }
};

extern LevelIdentity g_Level;
