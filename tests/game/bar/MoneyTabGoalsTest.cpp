// Every career level, bonus level and endless map: the money tab lists the
// goals the level holds at its start and the top bar shows, goal by goal,
// each by its full label. (The welcome signs' words:
// tests/game/goals/LevelGoalsTest.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/goals/GoalMgr.h"
#include "tests/game/bar/BarMenuFixture.h"
#include "tests/game/goals/EachLevelGoals.h"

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
    ForEachLevelGoals(
        [&](int, int, int)
        {
            const Words full = ShownGoalLabels(false);
            char sz[GOAL_BAR_TEXT_SIZE];
            g_GoalMgr.FillBarGoalText(sz, sizeof(sz));
            int nStrip = 0;
            for (const char* c = sz; *c; c++)
                nStrip += *c == '#';
            EXPECT_EQ((int)full.size(), nStrip);
            EXPECT_EQ(full, MoneyTab());
        });
}

} // namespace
