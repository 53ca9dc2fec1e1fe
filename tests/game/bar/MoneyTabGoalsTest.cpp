// Every career level, bonus level and endless map: the money tab lists the
// goals the level holds at its start and the top bar shows, goal by goal,
// each by its full label. (The welcome signs' words:
// tests/game/goals/LevelGoalsTest.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Words = std::vector<std::string>;

class MoneyTabGoalsTest : public BarMenuTest
{
protected:
    void TearDown() override
    {
        g_GoalMgr.Term();
        BarMenuTest::TearDown();
    }
    // The labels of the money tab's goal list.
    Words MoneyTab()
    {
        m_Plate.m_Lines.clear();
        Words v;
        if (!Open(1))
            return v;
        for (const std::string& l : m_Plate.m_Lines)
            if (l.find(" 1000 0xC05 ") != std::string::npos)
                v.push_back(l.substr(l.find('"') + 1, l.rfind('"') - l.find('"') - 1));
        g_Bar.SetMenu(BARMENU_NONE, false);
        return v;
    }
};

TEST_F(MoneyTabGoalsTest, ListsTheLevelsShownGoals)
{
    const struct
    {
        int nTrack, nMode;
    } tracks[] = {
        {LEVELTRACK_CAREER, LEVELMODE_CAREER}, {7, LEVELMODE_CAREER}, {5, LEVELMODE_ENDLESS}};
    for (const auto& t : tracks)
        for (int n = 1; n <= CLevelMgr::GetLastCustomLevel(t.nMode, t.nTrack); n++)
        {
            SCOPED_TRACE("track " + std::to_string(t.nTrack) + " level " + std::to_string(n));
            g_nTrack = t.nTrack;
            g_nPlayMode = t.nMode;
            g_nLevel = n;
            g_LevelMgr.Init(n, t.nMode, t.nTrack);
            g_GoalMgr.SetUpLevel();
            Words full;
            int nStrip = 0;
            for (int i = 0; i < GOALMGR_MAX_GOALS; i++)
            {
                CGoalBase* p = g_GoalMgr.GetGoalAtIndex(i);
                if (!p || p->IsHidden())
                    continue;
                char sz[GOAL_LABEL_SIZE] = "";
                ASSERT_TRUE(p->FormatLabelString(sz));
                full.push_back(sz);
            }
            char sz[GOAL_BAR_TEXT_SIZE];
            g_GoalMgr.FillBarGoalText(sz, sizeof(sz));
            for (const char* c = sz; *c; c++)
                nStrip += *c == '#';
            EXPECT_FALSE(full.empty());
            EXPECT_EQ((int)full.size(), nStrip);
            EXPECT_EQ(full, MoneyTab());
        }
}

} // namespace
