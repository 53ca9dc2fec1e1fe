/*
 * Shows the player's rent figures, a collection meter and the list of goals on one plate. The
 * meter is a sprite that reads the player's own money object, while the texts are formatted afresh
 * whenever the plate is rendered. Goals are drawn downwards from FirstGoalRect, and
 * GetFirstGoalEnd repeats the same choice and layout to find where the first one ends on the
 * screen, so the two methods must change together.
 */
#include "game/bar/menus/BarMenuMoney.h"

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/UtilsValues.h"
#include "game/bar/BarTab.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekFont/VekText.h"

namespace
{

const int kMeterDX = -182, kMeterDY = -24;
const int kMeterZ = 100;
const int kTextBuffer = 256;
const int kRentFlags = 0x801;
const int kTitleFlags = 0x804;
const int kLineStep = 20, kWrappedStep = 32;

// The first goal's words on the plate; the next ones step down from it.
RECT FirstGoalRect()
{
    RECT rc;
    Utils_MakeRect(rc, 700, 58, 220, 32);
    // Moves the left edge in by 22 to make room for the check icon, which is drawn 15 to the left
    // of the words.
    rc.left += 22;
    return rc;
}

// Rent line n (1 or 2): the key's text with the amount as money; false when
// it drew nothing.
bool RentLine(CBarMenuBase& menu, const char* pszKey, int nAmount, RECT& rc)
{
    char szMoney[32];
    Utils_FormatMoneyString(szMoney, nAmount);
    char sz[kTextBuffer];
    vkfsprintf(sz, pszKey, (const char*)szMoney);
    return menu.DrawPlateText(sz, rc, BARMENU_HEIGHT_HEADER, kRentFlags, BARMENU_WHITE);
}

} // namespace

const char* CBarMenuMoney::GetRezDir()
{
    return "GAME_BAR_MENUS_MONEY";
}

int CBarMenuMoney::GetTabType()
{
    return BARTAB_MONEY;
}

bool CBarMenuMoney::AddSprites()
{
    if (!g_Kel.IsValid())
        return false;
    CSprite* p = g_Kel.GetDynamicMgr()->AddSprite(BARMENUMONEY_METER_SPRITE_ID,
                                                  GetCenterX() + kMeterDX, GetCenterY() + kMeterDY,
                                                  kMeterZ, "BarMenuResGetMeterLogic", 0);
    if (!p || !p->GetLogic())
        return false;
    p->SetImage("GAME_BAR_METERS_MONEY", 1);
    // The logic gets the address of the player's object, so the meter can follow its changes
    // without being added again.
    p->GetLogic()->m_pData1 = &g_Player.GetMoneyResGet();
    return true;
}

void CBarMenuMoney::RemoveSprites()
{
    Utils_RemoveSpriteID(BARMENUMONEY_METER_SPRITE_ID, false);
}

bool CBarMenuMoney::RenderPlate()
{
    CBarMenuBase::RenderPlate();
    DrawHeaderTextVkf("VIS_GENERAL_MONEY_AND_GOALS");
    DrawPicture("GAME_BAR_MENUS_MONEY", 1);
    DrawImage("GAME_BAR_METERS_MONEY", 2, 320, 36);
    DrawMeterTextExVkf("VIS_MONEY_3", 320, 8);
    RECT rc;
    Utils_MakeRect(rc, 320, 65, 200, 8);
    // A rent line that draws nothing ends the plate here, before the goals.
    if (!RentLine(*this, "VIS_MONEY_1", g_MapMgr.GetCollectableRentForPlayer(&g_Player), rc))
        return false;
    rc.top += kLineStep;
    rc.bottom += kLineStep;
    if (!RentLine(*this, "VIS_MONEY_2", g_MapMgr.GetRentOnceTroublesEndForPlayer(&g_Player), rc))
        return false;
    Utils_MakeRect(rc, 700, 12, 220, 8);
    DrawPlateTextVkf("VIS_MONEY_4", rc, BARMENU_HEIGHT_HEADER, kTitleFlags, BARMENU_WHITE);
    rc = FirstGoalRect();
    // GetNextGoal takes no position, so the manager itself keeps the place in the list. Starting
    // another walk inside this loop would disturb it.
    for (CGoalBase* pGoal = g_GoalMgr.GetFirstGoal(); pGoal; pGoal = g_GoalMgr.GetNextGoal())
    {
        if (pGoal->IsHidden())
            continue;
        char szLabel[GOAL_LABEL_SIZE];
        // Hidden goals and goals without a label are skipped before the rectangle moves, so they
        // leave no gap.
        if (!pGoal->FormatLabelString(szLabel))
            continue;
        DrawImage("GAME_BAR_ICONS_GOALS", pGoal->IsMet() ? 2 : 1, rc.left - 15, rc.top + 8);
        DrawPlateText(szLabel, rc, BARMENU_HEIGHT_BODY, BARMENU_FMT_TOPLEFT_LINE, BARMENU_WHITE);
        // The line count belongs to the latest text drawn, so it must be read before any other
        // text. If the first goal wraps and the second does not, the third starts 32 + 20 = 52
        // below the first. Top and bottom move together to keep the height.
        int nStep = g_VekText.GetLastNumLinesDrawn() > 1 ? kWrappedStep : kLineStep;
        rc.top += nStep;
        rc.bottom += nStep;
    }
    return true;
}

// Uses the same filter, rectangle, height and format as RenderPlate; a difference in any of them
// would put the point beside the wrong words.
bool CBarMenuMoney::GetFirstGoalEnd(int& x, int& y)
{
    for (CGoalBase* pGoal = g_GoalMgr.GetFirstGoal(); pGoal; pGoal = g_GoalMgr.GetNextGoal())
    {
        char szLabel[GOAL_LABEL_SIZE];
        if (pGoal->IsHidden() || !pGoal->FormatLabelString(szLabel))
            continue;
        RECT rc;
        // If the first visible goal can't be measured, the search stops instead of trying the next
        // one, and x and y stay untouched.
        if (!PlateTextScreenBounds(szLabel, FirstGoalRect(), BARMENU_HEIGHT_BODY,
                                   BARMENU_FMT_TOPLEFT_LINE, rc))
            return false;
        x = rc.right;
        // For bounds from 100 to 116 this gives 108.
        y = (rc.top + rc.bottom) / 2;
        return true;
    }
    return false;
}
