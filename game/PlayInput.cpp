// The play screen's mouse and keys: who takes a click, the keys and the
// developer keys.
#include <cstdint>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsValues.h"
#include "game/CheatMgr.h"
#include "game/GameMgr.h"
#include "game/GoalDlg.h"
#include "game/GoalMgr.h"
#include "game/LevelMgr.h"
#include "game/PlayNeighbours.h"
#include "game/PlayState.h"
#include "game/User.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInput.h"

namespace
{

// The advisors' portraits and bubbles.
const uint32_t kMayorPortrait = 5701, kMayorBubble = 5703;
const uint32_t kForemanPortrait = 5704, kForemanBubble = 5706;
const uint32_t kTalkingState = 15;

CSprite* Sprite(uint32_t id)
{
    // Until g_Kel is valid there is no dynamic manager to ask, so the lookup gives null and
    // callers must test the result.
    CDynamicMgr* p = g_Kel.IsValid() ? g_Kel.GetDynamicMgr() : nullptr;
    return p ? p->GetSpriteFromID(id) : nullptr;
}

// The click on an advisor's portrait or bubble: the advisor, or null.
CPlayPerson* AdvisorAt(int x, int y)
{
    if (!g_Kel.IsValid())
        return nullptr;
    // In full screen the portrait's top and bottom 14 pixels do not count.
    const int nMarginY = g_GameMgr.IsWindowed() ? 0 : -14;
    // The mayor's sprites are looked up by logic state too, so his portrait and bubble take clicks
    // only in state 15. The foreman's, further down, count as soon as the sprite exists. The mayor
    // is tested first and wins where the two overlap.
    if (CSprite* p = Utils_GetSpriteWithIDAndLogicState(kMayorPortrait, kTalkingState))
        if (Utils_IsPointInSprite(p, x, y, 0, nMarginY))
            return &PlayMayor();
    if (CSprite* p = Utils_GetSpriteWithIDAndLogicState(kMayorBubble, kTalkingState))
        if (Utils_IsPointInSprite(p, x, y, 0, 0))
            return &PlayMayor();
    for (uint32_t id : {kForemanPortrait, kForemanBubble})
        if (CSprite* p = Sprite(id))
            if (Utils_IsPointInSprite(p, x, y, 0, 0))
                return &PlayForeman();
    return nullptr;
}

bool InGuiOnlyRect(int x, int y)
{
    // The edges belong to the rectangle: x 15 and 375 are inside, 14 and 376 are outside.
    return x >= 15 && x <= 375 && y >= 275 && y <= 365;
}

// The developer keys that force a timed event (with Shift where marked).
struct EventKey
{
    int ch;
    // False matches with or without Shift; true matches only while Shift is held.
    bool bH16;
    int nRow;
    bool (CEventMgr::*pfnForce)();
};
// DoDeveloperKey searches this table after its plain keys and before its Shift keys, so a letter
// added here hides the same letter in the later Shift switch.
const EventKey kEventKeys[] = {
    {'u', false, 16, &CEventMgr::ForceDamageEvent}, {'v', false, 17, &CEventMgr::ForceOfferEvent},
    {'w', false, 18, &CEventMgr::ForceSellEvent},   {'N', true, 22, &CEventMgr::ForceRowdyEvent},
    {'B', true, 23, &CEventMgr::ForceSmokeEvent},   {'I', true, 24, &CEventMgr::ForceIllnessEvent},
    {'H', true, 25, &CEventMgr::ForceHarvestEvent},
};

void CountersChanged()
{
    PlayBar().OnDataChange();
}

} // namespace

// The order of the tests is the priority: the first taker returns and the later ones never see the
// click. Skipping the foreman's line is the exception, as it acts on the click and lets it go on.
bool CPlayState::OnLButtonDown(unsigned short wKeys, int x, int y)
{
    // The click is noted for the frame.
    g_bLeftClick = g_bRawLeftClick = true;
    g_xLeftClickPos = x;
    g_yLeftClickPos = y;
    // The bar first.
    if (PlayBar().OnLButtonDown(wKeys, x, y))
    {
        PlayTrace("click %d,%d bar", x, y);
        return true;
    }
    // Then an advisor.
    if (CPlayPerson* p = AdvisorAt(x, y))
    {
        PlayTrace("click %d,%d %s", x, y, p == &PlayMayor() ? "mayor" : "foreman");
        p->DoTalkClick();
        return true;
    }
    // A click skips the foreman's line.
    if (PlayForeman().IsReallyTalking() && !PlayTalkTester().IsActive())
    {
        PlayTrace("click %d,%d skips the foreman's line", x, y);
        // There is no return here, so the same click can still press a button or reach the town.
        // While the talk tester is active the line is not skipped this way.
        PlayForeman().DoTalkClick();
    }
    // Then the screen's buttons.
    if (GetVekGui()->OnLButtonDown(wKeys, x, y))
    {
        // The button has used the click, so the frame's flag is lowered again, while
        // g_bRawLeftClick stays set. Clicks taken by the bar or an advisor leave both flags set.
        g_bLeftClick = false;
        g_bGuiButtonClick = !InGuiOnlyRect(x, y);
        PlayTrace("click %d,%d gui", x, y);
        return true;
    }
    // Clicks right after a dialog are ignored.
    if (g_dwIgnoreClickTime)
    {
        // The signed difference keeps working when the tick count wraps. With a deadline of 1000,
        // a click at 900 leaves 100 and is dropped; at 1000 it leaves 0 and goes to the town. Only
        // town clicks are held back, because the bar, the advisors and the buttons were asked
        // earlier.
        if ((int32_t)(g_dwIgnoreClickTime - GetTickCount()) > 0)
        {
            PlayTrace("click %d,%d ignored", x, y);
            return true;
        }
        // Zero means no deadline. Left in place, an old deadline would look like a future one
        // again after about 25 days of ticks.
        g_dwIgnoreClickTime = 0;
    }
    // Else the town.
    PlayTrace("click %d,%d town", x, y);
    g_MapMgr.OnLButtonDown(wKeys, x, y);
    return true;
}

bool CPlayState::OnLButtonUp(unsigned short wKeys, int x, int y)
{
    if (m_nSubState == PLAYSUB_EXITING)
        return true;
    // A release the bar takes ends here. Any other goes to both the GUI and the map, whichever of
    // them took the press.
    if (PlayBar().OnLButtonUp(wKeys, x, y))
        return true;
    GetVekGui()->OnLButtonUp(wKeys, x, y);
    g_MapMgr.OnLButtonUp(wKeys, x, y);
    return true;
}

bool CPlayState::OnRButtonDown(unsigned short wKeys, int x, int y)
{
    // The click is noted even while the level exits; only the GUI call is held back.
    g_bRightClick = true;
    if (m_nSubState != PLAYSUB_EXITING)
        GetVekGui()->OnRButtonDown(wKeys, x, y);
    return true;
}

bool CPlayState::OnMouseMove(unsigned short wKeys, int x, int y)
{
    if (m_nSubState == PLAYSUB_EXITING)
        return true;
    GetVekGui()->OnMouseMove(wKeys, x, y);
    g_MapMgr.OnMouseMove(wKeys, x, y);
    return true;
}

bool CPlayState::OnKeyDown(int nChar, long)
{
    // Keys wait while the level exits.
    if (m_nSubState == PLAYSUB_EXITING)
        return true;
    // The developer keys' two held keys: Shift and Control.
    const bool bH16 = plat::IsKeyDown(plat::kKeyShift);
    const bool bH17 = plat::IsKeyDown(plat::kKeyControl);
    g_bKeyDown = true;
    // The cheat manager gets the key before space, the menu and the developer keys can return, so
    // it also sees the keys they use.
    g_CheatMgr.OnKeyDown(nChar);
    // Space skips the advisors' lines.
    if (nChar == 32)
    {
        // One press skips one advisor's line at most, the mayor's first. With neither talking,
        // space goes on to the code below.
        if (PlayMayor().IsReallyTalking())
        {
            PlayTrace("key 32 skips the mayor's line");
            PlayMayor().DoTalkClick();
            return true;
        }
        if (PlayForeman().IsReallyTalking())
        {
            PlayTrace("key 32 skips the foreman's line");
            PlayForeman().DoTalkClick();
            return true;
        }
    }
    // Escape and Pause open the menu.
    if (nChar == 27 || nChar == 19)
    {
        // These two keys do not count as a key press for g_bKeyDown. In developer mode Pause then
        // returns false and opens no menu, while Escape posts it in either mode.
        g_bKeyDown = false;
        if (nChar == 19 && g_bDevMode)
            return false;
        PlayTrace("key %d posts the menu", nChar);
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_MENU, 0);
    }
    // Developer keys.
    if (g_bDevMode)
        DoDeveloperKey(nChar, bH16, bH17);
    // The result of DoDeveloperKey is dropped, so the key counts as handled whether or not a row
    // matched.
    return true;
}

// One row of the developer keys: whether it matched (the search ends).
bool CPlayState::DoDeveloperKey(int ch, bool bH16, bool bH17)
{
    const bool bPlay = g_nPlaySubState == PLAYSUB_PLAY;
    const bool bCareer = g_nPlayMode == LEVELMODE_CAREER;
    CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
    // Carries out the row when its condition holds; traced either way.
    auto Row = [ch](int nRow, bool bCond) -> bool
    {
        // This only traces and hands the condition back; the work is done at the call. A refused
        // row still ends the search, so its key does not fall through to a later row.
        PlayTrace("devkey %d row %d%s", ch, nRow, bCond ? "" : " refused");
        return bCond;
    };
    // The pairs with both keys held must come before the Shift rows, since T and L appear in both:
    // with Control it is row 1, with Shift alone row 30. Letters without a row here go on to the
    // searches below.
    if (bH16 && bH17)
    {
        switch (ch)
        {
        case 'T':
            if (Row(1, !PlayTalkTester().IsActive()))
            {
                PlayMayor().EndTalking();
                PlayForeman().EndTalking();
                PlayTalkTester().Init(GetVekGui(), 1, 138, 250);
            }
            return true;
        case 'L': Row(2, true); return true;
        case 'O':
            if (Row(3, true))
                PlaySigns().StartSign(4, 0);
            return true;
        case 'G':
            if (Row(4, bCareer))
            {
                CGoalDlg dlg;
                dlg.DoDialog();
            }
            return true;
        default: break;
        }
    }
    switch (ch)
    {
    case 31:
        if (Row(5, bPlay))
            SetSubState(PLAYSUB_LEVEL_FAIL);
        return true;
    case 30:
        // Control chooses the pre-pass substate; without it the level goes straight to the pass.
        if (Row(bH17 ? 6 : 7, bPlay))
            SetSubState(bH17 ? PLAYSUB_LEVEL_PREPASS : PLAYSUB_LEVEL_PASS);
        return true;
    case 28:
        // Level 1 is the lowest this key reaches: from 2 it goes to 1 and resets, from 1 it is
        // refused.
        if (Row(8, bPlay && g_nLevel > 1))
        {
            g_nLevel--;
            SetSubState(PLAYSUB_RESET);
        }
        return true;
    case 29:
        if (Row(9, bPlay))
        {
            // At 9999 the number stays as it is, but the level is still reset.
            if (g_nLevel < 9999)
                g_nLevel++;
            SetSubState(PLAYSUB_RESET);
        }
        return true;
    case '!':
        Row(10, true);
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_NEXTCITY, 0);
        return true;
    case '"':
        Row(11, true);
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_PREVCITY, 0);
        return true;
    case 'x':
        Row(12, true);
        g_bGameOver = true;
        PostMessageTVR5(g_hWnd, WM_COMMAND, 40012, 0);
        return true;
    case 'q':
        Row(13, true);
        g_Player.AddMoney(100000, false);
        g_Player.AddMaterials(2500);
        // The total is tested before the addition, so 49 workers still get five more and 50 get
        // none. Farmers follow the same rule.
        if (g_Player.GetTotalWorkers() <= 49)
            g_Player.AddWorkers(5);
        if (g_Player.GetTotalFarmers() <= 49)
            g_Player.AddFarmers(5);
        CountersChanged();
        return true;
    case 'r':
        Row(14, true);
        g_Player.AddMoney(500000, false);
        CountersChanged();
        return true;
    case 's':
        Row(15, true);
        g_Player.AddMaterials(250);
        if (g_Player.GetTotalWorkers() <= 74)
            g_Player.AddWorkers(1);
        CountersChanged();
        return true;
    default: break;
    }
    for (const EventKey& k : kEventKeys)
        if (k.ch == ch && (bH16 || !k.bH16))
        {
            // The bool that the Force method returns is not used; the key counts as matched either
            // way.
            Row(k.nRow, true);
            (g_EventMgr.*k.pfnForce)();
            return true;
        }
    if (bH16)
    {
        switch (ch)
        {
        case 'C':
            Row(19, true);
            g_User.UnlockLevels(g_nTrack);
            return true;
        case 'R':
            Row(20, true);
            // The flags go up before the reset is posted, so they are already set when it is
            // handled.
            g_bLoadLevelsFromFile = g_bLoadGoalsFromFile = g_bLoadLayoutFromFile = true;
            PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_RESET);
            return true;
        case 'M': Row(21, true); return true;
        case 'U':
            if (Row(26, pSel != nullptr))
                pSel->DoUpgradeAni();
            return true;
        case 'E':
            Row(27, true);
            SetSubStateDelay(PLAYSUB_LEVEL_PREPASS, 250);
            return true;
        case 'A':
            Row(28, true);
            if (!bCareer)
                g_dwLevelTime += 60000;
            else if (g_dwLevelTimer > 10000)
            {
                // In career mode the amount moves from the timer to the level time, and only above
                // 10000, so the timer cannot reach zero here: 10001 becomes 1, while 10000 is left
                // alone.
                g_dwLevelTimer -= 10000;
                g_dwLevelTime += 10000;
            }
            return true;
        case 'S':
            Row(29, true);
            g_User.AddCareerEarnings(1500000);
            return true;
        case 'T':
            Row(30, true);
            PlayMayor().StartTalking("DeadlineApproaching", 0, true);
            return true;
        case 'L':
            // The selection is tested first, so with no plot selected the row is refused before
            // the house type is asked for.
            if (Row(31, pSel && pSel->GetHouseType() == HOUSETYPE_HOUSE))
                pSel->GetHouse()->SetLandscaped(true);
            return true;
        case 'D':
            Row(32, true);
            if (CMapPlot* pPark = g_MapMgr.GetRandomPlotEx(0, OWNER_PLAYER, HOUSETYPE_PARK))
                pPark->GetHouse()->UpdateDirtyPark(g_MapMgr.GetIndexForPlot(pPark), 999999);
            return true;
        default: break;
        }
    }
    // Rows 33 to 35 let the search go on.
    if (bH17)
    {
        // -1 means no plot. '1' to '9' give plots 0 to 8 (49 - 49 = 0), and 'B' to 'Z' carry on
        // with 9 to 33 (66 - 57 = 9). 'A' is left out, as 65 - 57 = 8 is already the key '9'.
        int nPlot = -1;
        if (ch == '0')
        {
            PlayTrace("devkey %d row 33", ch);
            for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
                g_MapMgr.GetPlotAtIndex(i)->DoHardhatDriveAniTest();
        }
        else if (ch >= '1' && ch <= '9')
            nPlot = ch - 49;
        else if (ch >= 'B' && ch <= 'Z')
            nPlot = ch - 57;
        if (nPlot >= 0)
        {
            PlayTrace("devkey %d row %d plot %d", ch, ch <= '9' ? 34 : 35, nPlot);
            // The index comes from the key and not from the number of plots, so the lookup is
            // tested before use.
            if (CMapPlot* p = g_MapMgr.GetPlotAtIndex(nPlot))
                p->DoHardhatDriveAniTest();
        }
    }
    // With Control held as well, F has already started the drive test on plot 13 (70 - 57) and
    // then gets here too.
    if (bH16 && ch == 'F')
    {
        Row(36, true);
        PlaySigns().DoStarBurst(7);
        return true;
    }
    if (bH16 && ch == 'W')
    {
        Row(37, true);
        ToggleRain();
        return true;
    }
    // Rows 33 to 35 also end up here, so this trace can follow theirs and the result is false.
    PlayTrace("devkey %d no row", ch);
    return false;
}

void CPlayState::ToggleRain()
{
    // The effects are asked each time, so there is no separate rain flag to keep in step.
    if (PlayEffects().ExistRain())
        StopRain();
    else
        AddRain();
}
