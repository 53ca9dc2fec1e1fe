// The goal manager's presentation: the marker sprite 5901 and the strip in
// "GAME_GOALS_MINI" image 1.
#include "game/goals/GoalMgrView.h"

#include <cstring>

#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/presentation/Logics.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"

namespace
{
// Both pictures come from the same image set: image 0 is the clean background and image 1 the one
// that gets written.
const int kMarkerZ = 1950;
const DWORD kLoadedDelayMs = 250;
const char* const kMiniSet = "GAME_GOALS_MINI";
// The comparison is strict: a strip of 128 bytes is still drawn at 1000, one of 129 at 900.
const size_t kLongStrip = 128;
const int kHeight = 1000;
const int kSmallHeight = 900;
const DWORD kTextFlags = 0x818;

// Has no state of its own; static storage keeps the pointer handed to SetView valid while the
// program runs.
CGoalMgrViewGame s_View;
} // namespace

void CGoalMgrViewGame::RemoveMarkers()
{
    Utils_RemoveSpriteID(GOALMINI_SPRITE_ID, true);
    Utils_RemoveSpriteID(GOALMINIBAR_SPRITE_ID, true);
}

void CGoalMgrViewGame::AddMarker(bool bLoaded)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* p =
        pMgr ? pMgr->AddSprite(GOALMINI_SPRITE_ID, 0, 0, kMarkerZ, "GoalMiniLogic", 0) : nullptr;
    if (!p || !bLoaded)
        return;
    Utils_UpdateSpriteLogicFunction(p);
    // The logic object is fetched only after the update call, and the delay is skipped when the
    // sprite has none.
    if (p->GetLogic())
        p->GetLogic()->SetTimeDelay(kLoadedDelayMs);
}

bool CGoalMgrViewGame::RenderMini(const char* pStrip)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    if (!pImages)
        return false;
    return GoalMini_Render(pImages->GetImage(kMiniSet, 0), pImages->GetImage(kMiniSet, 1), pStrip);
}

bool GoalMini_Render(CImage* pImage0, CImage* pImage1, const char* pStrip)
{
    if (!pImage0 || !pImage1 || !pStrip)
        return false;
    // Image 1 still holds the strip drawn last time, so the background must be copied over it
    // first; otherwise the new text would land on top of the old.
    if (!Utils_CopyImage(pImage1, pImage0, true, true))
        return false;
    // "Primary" at 1000/64 pt (900 for a long strip), light yellow with a
    // half-transparent shadow.
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "Primary");
    info.nWidth = 0;
    info.nHeight = std::strlen(pStrip) > kLongStrip ? kSmallHeight : kHeight;
    info.dwColour = 0xFFFFE0;
    info.nOpacity = 255;
    info.nShadowX = 1;
    info.nShadowY = 1;
    info.dwShadowColour = 0;
    info.nShadowOpacity = 128;
    info.dwFlags = kTextFlags;
    return Utils_DrawVekTextToTransparentImage(pStrip, pImage1, &info);
}

int GoalMiniLogic(CDynamic*)
{
    return 1;
}

// Returns 1 while sprite 5901 exists; after that it removes its own object and returns 0. A null
// object is tolerated.
int GoalMiniBarLogic(CDynamic* pObj)
{
    if (Utils_ExistSpriteID(GOALMINI_SPRITE_ID))
        return 1;
    if (pObj)
        pObj->Remove();
    return 0;
}

// AddMarker asks for its logic by the text "GoalMiniLogic", so the name registered here must stay
// identical to the one used there.
void GoalMgrView_Register()
{
    SetGameLogic("GoalMiniLogic", GoalMiniLogic);
    SetGameLogic("GoalMiniBarLogic", GoalMiniBarLogic);
    g_GoalMgr.SetView(&s_View);
}
