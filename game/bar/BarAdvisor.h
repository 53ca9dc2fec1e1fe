// What the bar menus ask of the advisors: the foreman explains a refused
// order by a talk topic, and menus keep silent while a tutorial script runs.
#pragma once

class CMapPlot;

class CBarAdvisor
{
public:
    virtual ~CBarAdvisor() {}
    // The foreman says the next item of the topic; false when he is busy.
    virtual bool ForemanTalk(const char* pszTopic) = 0;
    // A tutorial script runs on a tutorial level.
    virtual bool IsTutorialScriptRunning() = 0;
    // The tutorial's tip arrow pointing down at a plot, staying until a
    // click (bStay), shown after a delay; false when none was added.
    virtual bool AddTipArrowAtPlot(CMapPlot*, bool, int) { return false; }
};

// The advisors in use: those the composition root (game/app) wires at load,
// the play screen's foreman (g_Worker with the talk library) and its
// tutorial script; else ones that say nothing.
CBarAdvisor& BarAdvisor();
// Sets the advisors (null: the silent ones); the caller keeps them alive.
void Bar_SetAdvisor(CBarAdvisor* pAdvisor);
