// The advisors the app gives the bar in play: the foreman explains a refused
// order unless a tutorial script runs on a tutorial level, and takes no other
// line while he talks.
#include <gtest/gtest.h>

#include <string>

#include "game/app/BarPlay.h"
#include "game/levels/LevelMgr.h"
#include "tests/game/talk/TipTestUtil.h"

namespace
{

using BarPlayAdvisor = TipBarTest;

TEST_F(BarPlayAdvisor, SilentOnlyWhileAScriptRunsOnATutorialLevel)
{
    CBarAdvisor& advisor = BarPlay_Advisor();
    const int nLevel = g_Level.Loaded.nLevel, nMode = g_Level.Loaded.nMode,
              nTrack = g_Level.Loaded.nTrack;
    const struct
    {
        int nLevel;
        bool bScript, bSilent;
    } rows[] = {{5, false, false}, {5, true, false}, {1, false, false}, {1, true, true}};
    for (const auto& r : rows)
    {
        SCOPED_TRACE("level " + std::to_string(r.nLevel) + (r.bScript ? " script" : ""));
        g_Level.Chosen.nLevel = r.nLevel;
        g_LevelMgr.SetLevel(r.nLevel, LEVELMODE_CAREER, LEVELTRACK_CAREER);
        SetTutorialFlag(r.bScript);
        EXPECT_EQ(r.bSilent, advisor.IsTutorialScriptRunning());
    }
    g_LevelMgr.SetLevel(nLevel, nMode, nTrack);
}

TEST_F(BarPlayAdvisor, TheForemanTakesNoOtherLineWhileHeTalks)
{
    CBarAdvisor& advisor = BarPlay_Advisor();
    ASSERT_TRUE(advisor.ForemanTalk("Worker_Cant"));
    EXPECT_EQ("Worker_Cant", std::string(g_Worker.GetTopicName()));
    const int nTalks = g_Worker.GetNumTalksStarted();
    EXPECT_FALSE(advisor.ForemanTalk("Worker_Cant"));
    EXPECT_EQ(nTalks, g_Worker.GetNumTalksStarted());
    g_Worker.StopTalking();
    EXPECT_TRUE(advisor.ForemanTalk("Worker_Cant"));
}

} // namespace
