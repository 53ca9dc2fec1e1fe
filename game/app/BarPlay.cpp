// The advisors the bar asks in play: the play screen's foreman and tutorial.
#include "game/app/BarPlay.h"
#include "game/bar/BarAdvisor.h"
#include "game/talk/TipMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"

namespace
{

// The foreman explains refused orders; a tutorial script keeps the menus
// silent on a tutorial level.
class CPlayBarAdvisor : public CBarAdvisor
{
public:
    bool ForemanTalk(const char* pszTopic) override
    {
        return PlayForeman().StartTalking(pszTopic, 0, false);
    }
    bool IsTutorialScriptRunning() override
    {
        return Play_IsTutorialLevel() && PlayTips().IsTutorialActive();
    }
    bool AddTipArrowAtPlot(CMapPlot* pPlot, bool bStay, int nDelayMs) override
    {
        return g_TipMgr.AddTipArrowAtPlot(pPlot, bStay, (DWORD)nDelayMs);
    }
};

CPlayBarAdvisor s_PlayAdvisor;

} // namespace

CBarAdvisor& BarPlay_Advisor()
{
    return s_PlayAdvisor;
}
