// The tips over the bar's menus: the tutorial flag of g_TipMgr set as a
// saved game would restore it, and the bar-menu fixture with the talk
// library's own advisors in place of the bar's stand-ins (the foreman
// g_Worker, the tutorial of g_TipMgr).
#pragma once

#include <string>

#include "game/levels/LevelMgr.h"
#include "game/talk/Person.h"
#include "game/talk/TalkMgr.h"
#include "game/talk/TipMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatBytes.h"
#include "tests/game/bar/BarMenuFixture.h"

inline void SetTutorialFlag(bool bOn)
{
    unsigned char rec[TIPMGR_RECORD_SIZE];
    g_TipMgr.Save(rec);
    plat::SetLe32(rec + 4, bOn ? 1u : 0u);
    g_TipMgr.Load(rec);
}

// The foreman explains refused orders; a tutorial script keeps the menus
// silent on a tutorial level and points at plots.
class CTipBarAdvisor : public CBarAdvisor
{
public:
    bool ForemanTalk(const char* pszTopic) override
    {
        return g_Worker.StartTalking(pszTopic, 0, false);
    }
    bool IsTutorialScriptRunning() override
    {
        return g_LevelMgr.IsTutorialLevel(g_Level.Chosen.nLevel) && g_TipMgr.IsTutorialActive();
    }
    bool AddTipArrowAtPlot(CMapPlot* pPlot, bool bStay, int nDelayMs) override
    {
        return g_TipMgr.AddTipArrowAtPlot(pPlot, bStay, (DWORD)nDelayMs);
    }
};

class TipBarTest : public BarMenuTest
{
protected:
    void SetUp() override
    {
        BarMenuTest::SetUp();
        Bar_SetAdvisor(&m_TipAdvisor);
        const char kTalks[] = "[Worker_Cant]\nBubbleSize=worker\nLoop=true\ntext1=no can do\n";
        CVekInfo talks;
        ASSERT_TRUE(talks.LoadFromBuf(kTalks, (long)sizeof(kTalks) - 1));
        g_TalkMgr.Term();
        ASSERT_TRUE(g_TalkMgr.AddGroupFromInfo("Worker", talks));
        ASSERT_TRUE(g_Worker.Init(PERSON_ID_WORKER, false));
        SetTutorialFlag(false);
    }
    void TearDown() override
    {
        g_Worker.Term();
        g_TalkMgr.Term();
        SetTutorialFlag(false);
        Bar_SetAdvisor(&m_StandIns.advisor);
        BarMenuTest::TearDown();
    }

    CTipBarAdvisor m_TipAdvisor;
};
