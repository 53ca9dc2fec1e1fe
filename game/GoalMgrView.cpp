// The goal manager's presentation: the marker sprite 5901 and the strip in
// "GAME_GOALS_MINI" image 1.
#include "game/GoalMgrView.h"

#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "game/Logics.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"

namespace
{
const int kMarkerZ = 1950;
const DWORD kLoadedDelayMs = 250;
const char* const kMiniSet = "GAME_GOALS_MINI";

// Static because the goal manager is given its address and goes on using it.
CGoalMgrViewGame s_View;
} // namespace

void CGoalMgrViewGame::RemoveMarkers()
{
    // GoalMiniBarLogic would remove the bar by itself once the marker is gone, but not until its
    // next call; here both go at once.
    Utils_RemoveSpriteID(GOALMINI_SPRITE_ID, true);
    Utils_RemoveSpriteID(GOALMINIBAR_SPRITE_ID, true);
}

void CGoalMgrViewGame::AddMarker(bool bLoaded)
{
    CDynamicMgr* pMgr = g_Kel.IsValid() ? g_Kel.GetDynamicMgr() : nullptr;
    CSprite* p = pMgr ? pMgr->AddSprite(GOALMINI_SPRITE_ID, 0, 0, kMarkerZ, "GoalMiniLogic", 0)
                      : nullptr;
    // A new marker is finished here; the steps below are for one that comes with a loaded game. A
    // failed AddSprite ends here too.
    if (!p || !bLoaded)
        return;
    Utils_UpdateSpriteLogicFunction(p);
    if (p->GetLogic())
        p->GetLogic()->SetTimeDelay(kLoadedDelayMs);
}

bool CGoalMgrViewGame::RenderMini(const char* pStrip)
{
    CImageMgr* pImages = g_Kel.IsValid() ? g_Kel.GetImageMgr() : nullptr;
    // Without a valid engine there are no images to draw with, and the caller gets false.
    if (!pImages)
        return false;
    return GoalMini_Render(pImages->GetImage(kMiniSet, 0), pImages->GetImage(kMiniSet, 1), pStrip);
}

bool GoalMini_Render(CImage* pImage0, CImage* pImage1, const char* pStrip)
{
    if (!pImage0 || !pImage1 || !pStrip)
        return false;
    if (!Utils_CopyImage(pImage1, pImage0, true, true))
        return false;
    return true;
}

int GoalMiniLogic(CDynamic*)
{
    return 1;
}

int GoalMiniBarLogic(CDynamic* pObj)
{
    // The bar lives as long as the marker sprite: once that is gone, the bar removes its own
    // object and answers 0 instead of 1.
    if (Utils_ExistSpriteID(GOALMINI_SPRITE_ID))
        return 1;
    if (pObj)
        pObj->Remove();
    return 0;
}

void GoalMgrView_Register()
{
    SetGameLogic("GoalMiniLogic", GoalMiniLogic);
    SetGameLogic("GoalMiniBarLogic", GoalMiniBarLogic);
    g_GoalMgr.SetView(&s_View);
}
