// Every career level, bonus level and endless map with its goals set up as
// the level starts, and the goals it shows, each by its label.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"

// Calls fn(nTrack, nMode, nLevel) once the goal manager holds that level's
// goals, for each level of the career, the bonus track and the endless maps.
template <class Fn>
void ForEachLevelGoals(Fn fn)
{
    const struct
    {
        int nTrack, nMode;
    } tracks[] = {{LEVELTRACK_CAREER, LEVELMODE_CAREER},
                  {LEVELTRACK_BONUS, LEVELMODE_CAREER},
                  {LEVELTRACK_ENDLESS, LEVELMODE_ENDLESS}};
    for (const auto& t : tracks)
        for (int n = 1; n <= CLevelMgr::GetLastCustomLevel(t.nMode, t.nTrack); n++)
        {
            SCOPED_TRACE("track " + std::to_string(t.nTrack) + " level " + std::to_string(n));
            g_Level.Chosen.nTrack = t.nTrack;
            g_Level.Chosen.nMode = t.nMode;
            g_Level.Chosen.nLevel = n;
            g_LevelMgr.Init(n, t.nMode, t.nTrack);
            g_GoalMgr.SetUpLevel();
            fn(t.nTrack, t.nMode, n);
        }
}

// The labels of the goals the level shows (bMini: the top bar's short ones).
inline std::vector<std::string> ShownGoalLabels(bool bMini)
{
    std::vector<std::string> v;
    for (int i = 0; i < GOALMGR_MAX_GOALS; i++)
    {
        CGoalBase* p = g_GoalMgr.GetGoalAtIndex(i);
        if (!p || p->IsHidden())
            continue;
        char sz[GOAL_LABEL_SIZE] = "";
        EXPECT_TRUE(bMini ? p->FormatMiniLabelString(sz) : p->FormatLabelString(sz));
        v.push_back(sz);
    }
    EXPECT_FALSE(v.empty());
    return v;
}
