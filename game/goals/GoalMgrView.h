// The goal manager as the game shows it: the marker sprite of the primary
// engine and the goal strip drawn into image 1 of "GAME_GOALS_MINI".
#pragma once

#include "game/goals/GoalMgr.h"

class CDynamic;
class CImage;

#define GOALMINI_SPRITE_ID 5901
#define GOALMINIBAR_SPRITE_ID 5902

class CGoalMgrViewGame : public CGoalMgrView
{
public:
    void RemoveMarkers() override;
    void AddMarker(bool bLoaded) override;
    bool RenderMini(const char* pStrip) override;
};

// Copies image 0 over image 1 (with its alpha) and draws the strip into
// image 1; false when either is missing or drawing fails.
bool GoalMini_Render(CImage* pImage0, CImage* pImage1, const char* pStrip);

// The marker sprite's logic: nothing, every frame.
int GoalMiniLogic(CDynamic* pObj);
// Lives while the marker sprite does.
int GoalMiniBarLogic(CDynamic* pObj);

// Installs both logics and the game's presentation on g_GoalMgr (start-up).
void GoalMgrView_Register();
