// Stand-ins for what later parts of the game build: the play screen's
// neighbours. Each keeps its caller's place; the real piece replaces it.
#pragma once

#include "game/PlayNeighbours.h"

class CDynamic;
class CVekGuiMgr;

// Formats a trace line and discards it (trace output is off).
void Vek_Trace(const char* pFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// The play screen's neighbours until they are built: each records its calls
// (g_pfnPlayNeighbourTrace) and answers from its own small state.
// No tutorial script exists yet: a tutorial runs only when a tool says so.
class CTipsStandIn : public CPlayTips
{
public:
    bool Init() override;
    bool ReInitForLevel(int nLevel) override;
    void Term() override {}
    void Update() override {}
    bool IsTutorialActive() override { return m_bTutorial; }
    bool m_bTutorial = false;
};

// The stand-ins the game installs.
CTipsStandIn& StandIn_Tips();

// The play screen's GUI manager: the living play state's, else the one a
// tool sets up in its place (g_pPlayVekGui); null when there is neither.
extern CVekGuiMgr* g_pPlayVekGui;
CVekGuiMgr* PlayState_GetVekGui();

// Stand-in for the tutorial's tip arrow until it is built: shows the image
// its creator set (slot 0 the direction, 1 to 4) bobbing 6 pixels towards
// what it points at, 600 ms a round, until its creator removes it.
int TipArrowStandInLogic(CDynamic* pObj);
