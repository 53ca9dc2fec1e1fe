// The play screen's mouse and keys: who takes a click, the keys and the
// developer keys.
#include <cstddef>
#include <cstdint>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsValues.h"
#include "game/core/GameKeys.h"
#include "game/core/CheatMgr.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/goals/GoalDlg.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"
#include "game/levels/User.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInput.h"

namespace
{

// The advisors' portraits and bubbles.
const uint32_t kMayorPortrait = 5701, kMayorBubble = 5703;
const uint32_t kForemanPortrait = 5704, kForemanBubble = 5706;

// A portrait or bubble that is on screen: shown by its logic and not hidden.
// One that has left keeps its sprite, picture and place, and must not take
// the clicks meant for what lies under it.
CSprite* ShownSprite(uint32_t id)
{
    CSprite* p = Utils_GetSpriteWithIDAndLogicState(id, LOGICSTATE_SHOW);
    return p && !p->IsDrawFlagSet(DRAWFLAG_HIDDEN) ? p : nullptr;
}

// The depth of the highest control picture of the screen at the point, or
// -1: a sign's buttons are drawn over the advisors.
int ControlDepthAt(CVekGuiMgr& gui, int x, int y)
{
    int nZ = -1;
    for (int i = 0; i < gui.GetNumControls(); i++)
    {
        const auto* p = dynamic_cast<const CVekGuiKel32SpriteButtonCtrl*>(gui.GetControlAt(i));
        const CDynamic* pSprite = p && p->IsPointInRect(x, y) ? p->GetSprite() : nullptr;
        if (pSprite && pSprite->GetZ() > nZ)
            nZ = pSprite->GetZ();
    }
    return nZ;
}

// The click on an advisor's portrait or bubble that no control is drawn
// over: the advisor, or null.
CPlayPerson* AdvisorAt(CVekGuiMgr& gui, int x, int y)
{
    if (!g_Kel.IsValid())
        return nullptr;
    const int nControlZ = ControlDepthAt(gui, x, y);
    // In full screen the portrait's top and bottom 14 pixels do not count.
    const int nMarginY = g_GameMgr.IsWindowed() ? 0 : -14;
    const struct
    {
        uint32_t id;
        int nMarginY;
        CPlayPerson& person;
    } kSprites[] = {{kMayorPortrait, nMarginY, PlayMayor()},
                    {kMayorBubble, 0, PlayMayor()},
                    {kForemanPortrait, 0, PlayForeman()},
                    {kForemanBubble, 0, PlayForeman()}};
    for (const auto& s : kSprites)
        if (CSprite* p = ShownSprite(s.id))
            if (p->GetZ() > nControlZ && Utils_IsPointInSprite(p, x, y, 0, s.nMarginY))
                return &s.person;
    return nullptr;
}

bool InGuiOnlyRect(int x, int y)
{
    return x >= 15 && x <= 375 && y >= 275 && y <= 365;
}

void CountersChanged()
{
    PlayBar().OnDataChange();
}

bool InPlay()
{
    return g_nPlaySubState == PLAYSUB_PLAY;
}

bool InCareer()
{
    return g_Level.Chosen.nMode == LEVELMODE_CAREER;
}

// Which of the two held keys a developer key needs.
enum
{
    kHeldAny,
    kHeldBoth,
    kHeld16,
    kHeld17
};

// A row of the developer keys: the held keys and the key it answers, its
// number in the trace, whether it may act now (null: always) and the act
// (null: none).
struct DevKey
{
    int nHeld;
    int ch;
    int nRow;
    bool (*pfnMay)();
    void (*pfnAct)(CPlayState& play);
};

// In the order they are tried; the first row that answers the key ends the
// search.
const DevKey kDevKeys[] = {
    {kHeldBoth, 'T', 1, [] { return !PlayTalkTester().IsActive(); },
     [](CPlayState& play)
     {
         PlayMayor().EndTalking();
         PlayForeman().EndTalking();
         PlayTalkTester().Init(play.GetVekGui(), 1, 138, 250);
     }},
    {kHeldBoth, 'L', 2, nullptr, nullptr},
    {kHeldBoth, 'O', 3, nullptr, [](CPlayState&) { PlaySigns().StartSign(4, 0); }},
    {kHeldBoth, 'G', 4, InCareer,
     [](CPlayState&)
     {
         CGoalDlg dlg;
         dlg.DoDialog();
     }},
    {kHeldAny, 31, 5, InPlay, [](CPlayState& play) { play.SetSubState(PLAYSUB_LEVEL_FAIL); }},
    {kHeld17, 30, 6, InPlay, [](CPlayState& play) { play.SetSubState(PLAYSUB_LEVEL_PREPASS); }},
    {kHeldAny, 30, 7, InPlay, [](CPlayState& play) { play.SetSubState(PLAYSUB_LEVEL_PASS); }},
    {kHeldAny, 28, 8, [] { return InPlay() && g_Level.Chosen.nLevel > 1; },
     [](CPlayState& play)
     {
         g_Level.Chosen.nLevel--;
         play.SetSubState(PLAYSUB_RESET);
     }},
    {kHeldAny, 29, 9, InPlay,
     [](CPlayState& play)
     {
         if (g_Level.Chosen.nLevel < 9999)
             g_Level.Chosen.nLevel++;
         play.SetSubState(PLAYSUB_RESET);
     }},
    {kHeldAny, '!', 10, nullptr,
     [](CPlayState&) { PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_NEXTCITY, 0); }},
    {kHeldAny, '"', 11, nullptr,
     [](CPlayState&) { PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_PREVCITY, 0); }},
    {kHeldAny, 'x', 12, nullptr,
     [](CPlayState&)
     {
         g_PlaySession.bGameOver = true;
         PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_TITLE2, 0);
     }},
    {kHeldAny, 'q', 13, nullptr,
     [](CPlayState&)
     {
         g_Player.AddMoney(100000, false);
         g_Player.AddMaterials(2500);
         if (g_Player.GetTotalWorkers() <= 49)
             g_Player.AddWorkers(5);
         if (g_Player.GetTotalFarmers() <= 49)
             g_Player.AddFarmers(5);
         CountersChanged();
     }},
    {kHeldAny, 'r', 14, nullptr,
     [](CPlayState&)
     {
         g_Player.AddMoney(500000, false);
         CountersChanged();
     }},
    {kHeldAny, 's', 15, nullptr,
     [](CPlayState&)
     {
         g_Player.AddMaterials(250);
         if (g_Player.GetTotalWorkers() <= 74)
             g_Player.AddWorkers(1);
         CountersChanged();
     }},
    // The keys that force a timed event.
    {kHeldAny, 'u', 16, nullptr, [](CPlayState&) { g_EventMgr.ForceDamageEvent(); }},
    {kHeldAny, 'v', 17, nullptr, [](CPlayState&) { g_EventMgr.ForceOfferEvent(); }},
    {kHeldAny, 'w', 18, nullptr, [](CPlayState&) { g_EventMgr.ForceSellEvent(); }},
    {kHeld16, 'N', 22, nullptr, [](CPlayState&) { g_EventMgr.ForceRowdyEvent(); }},
    {kHeld16, 'B', 23, nullptr, [](CPlayState&) { g_EventMgr.ForceSmokeEvent(); }},
    {kHeld16, 'I', 24, nullptr, [](CPlayState&) { g_EventMgr.ForceIllnessEvent(); }},
    {kHeld16, 'H', 25, nullptr, [](CPlayState&) { g_EventMgr.ForceHarvestEvent(); }},
    {kHeld16, 'C', 19, nullptr, [](CPlayState&) { g_User.UnlockLevels(g_Level.Chosen.nTrack); }},
    {kHeld16, 'R', 20, nullptr,
     [](CPlayState&)
     {
         g_bLoadLevelsFromFile = g_bLoadGoalsFromFile = g_bLoadLayoutFromFile = true;
         PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_RESET);
     }},
    {kHeld16, 'M', 21, nullptr, nullptr},
    {kHeld16, 'U', 26, [] { return g_MapMgr.GetSelectedPlot() != nullptr; },
     [](CPlayState&) { g_MapMgr.GetSelectedPlot()->DoUpgradeAni(); }},
    {kHeld16, 'E', 27, nullptr,
     [](CPlayState& play) { play.SetSubStateDelay(PLAYSUB_LEVEL_PREPASS, 250); }},
    {kHeld16, 'A', 28, nullptr,
     [](CPlayState&)
     {
         if (!InCareer())
             g_LevelInPlay.dwLevelTime += 60000;
         else if (g_LevelInPlay.dwLevelTimer > 10000)
         {
             g_LevelInPlay.dwLevelTimer -= 10000;
             g_LevelInPlay.dwLevelTime += 10000;
         }
     }},
    {kHeld16, 'S', 29, nullptr, [](CPlayState&) { g_User.AddCareerEarnings(1500000); }},
    {kHeld16, 'T', 30, nullptr,
     [](CPlayState&) { PlayMayor().StartTalking("DeadlineApproaching", 0, true); }},
    {kHeld16, 'L', 31,
     []
     {
         CMapPlot* p = g_MapMgr.GetSelectedPlot();
         return p && p->GetHouseType() == HOUSETYPE_HOUSE;
     },
     [](CPlayState&) { g_MapMgr.GetSelectedPlot()->GetHouse()->SetLandscaped(true); }},
    {kHeld16, 'D', 32, nullptr,
     [](CPlayState&)
     {
         if (CMapPlot* pPark = g_MapMgr.GetRandomPlotEx(0, OWNER_PLAYER, HOUSETYPE_PARK))
             pPark->GetHouse()->UpdateDirtyPark(g_MapMgr.GetIndexForPlot(pPark), 999999);
     }},
};

// Tried after the hard-hat drive tests.
const DevKey kLastDevKeys[] = {
    {kHeld16, 'F', 36, nullptr, [](CPlayState&) { PlaySigns().DoStarBurst(7); }},
    {kHeld16, 'W', 37, nullptr, [](CPlayState& play) { play.ToggleRain(); }},
};

// The first row of the table that answers the key, traced and carried out
// when it may act; false when none answers.
template <size_t N>
bool RunDevKey(const DevKey (&aKeys)[N], int ch, bool bH16, bool bH17, CPlayState& play)
{
    for (const DevKey& k : aKeys)
    {
        const bool bHeld = k.nHeld == kHeldAny || (k.nHeld == kHeldBoth && bH16 && bH17) ||
                           (k.nHeld == kHeld16 && bH16) || (k.nHeld == kHeld17 && bH17);
        if (!bHeld || k.ch != ch)
            continue;
        const bool bMay = !k.pfnMay || k.pfnMay();
        PlayTrace("devkey %d row %d%s", ch, k.nRow, bMay ? "" : " refused");
        if (bMay && k.pfnAct)
            k.pfnAct(play);
        return true;
    }
    return false;
}

} // namespace

bool CPlayState::OnLButtonDown(unsigned short wKeys, int x, int y)
{
    // The click is noted for the frame.
    g_FrameInput.bLeftClick = g_FrameInput.bRawLeftClick = true;
    g_PlayScreen.xLeftClickPos = x;
    g_PlayScreen.yLeftClickPos = y;
    // The bar first.
    if (PlayBar().OnLButtonDown(wKeys, x, y))
    {
        PlayTrace("click %d,%d bar", x, y);
        return true;
    }
    // Then an advisor.
    if (CPlayPerson* p = AdvisorAt(*GetVekGui(), x, y))
    {
        PlayTrace("click %d,%d %s", x, y, p == &PlayMayor() ? "mayor" : "foreman");
        p->DoTalkClick();
        return true;
    }
    // A click skips the foreman's line.
    if (PlayForeman().IsReallyTalking() && !PlayTalkTester().IsActive())
    {
        PlayTrace("click %d,%d skips the foreman's line", x, y);
        PlayForeman().DoTalkClick();
    }
    // Then the screen's buttons.
    if (GetVekGui()->OnLButtonDown(wKeys, x, y))
    {
        g_FrameInput.bLeftClick = false;
        g_FrameInput.bGuiButtonClick = !InGuiOnlyRect(x, y);
        PlayTrace("click %d,%d gui", x, y);
        return true;
    }
    // Clicks right after a dialog are ignored.
    if (g_dwIgnoreClickTime)
    {
        if ((int32_t)(g_dwIgnoreClickTime - GetTickCount()) > 0)
        {
            PlayTrace("click %d,%d ignored", x, y);
            return true;
        }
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
    if (PlayBar().OnLButtonUp(wKeys, x, y))
        return true;
    GetVekGui()->OnLButtonUp(wKeys, x, y);
    g_MapMgr.OnLButtonUp(wKeys, x, y);
    return true;
}

bool CPlayState::OnRButtonDown(unsigned short wKeys, int x, int y)
{
    g_FrameInput.bRightClick = true;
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
    g_FrameInput.bKeyDown = true;
    g_CheatMgr.OnKeyDown(nChar);
    // A sign up answers Return, Space and Escape: they press its Continue;
    // Escape on a sign without one asks for the menu (refused over a level
    // won or lost).
    if (PlaySigns().IsSignActive() &&
        (nChar == kCharReturn || nChar == kCharSpace || nChar == kCharEscape))
    {
        if (int nCommand = PlaySigns().GetKeyCommand())
        {
            g_FrameInput.bKeyDown = false;
            PlayTrace("key %d presses %d", nChar, nCommand);
            PostMessageTVR5(g_hWnd, WM_COMMAND, nCommand, 0);
            return true;
        }
        if (nChar != kCharEscape)
            return true;
    }
    // Space skips the advisors' lines.
    if (nChar == kCharSpace)
    {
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
    if (nChar == kCharEscape || nChar == kCharPause)
    {
        g_FrameInput.bKeyDown = false;
        if (nChar == kCharPause && g_bDevMode)
            return false;
        PlayTrace("key %d posts the menu", nChar);
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_MENU, 0);
    }
    // Developer keys.
    if (g_bDevMode)
        DoDeveloperKey(nChar, bH16, bH17);
    return true;
}

// One row of the developer keys: whether it matched (the search ends).
bool CPlayState::DoDeveloperKey(int ch, bool bH16, bool bH17)
{
    if (RunDevKey(kDevKeys, ch, bH16, bH17, *this))
        return true;
    // Rows 33 to 35 let the search go on.
    if (bH17)
    {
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
            if (CMapPlot* p = g_MapMgr.GetPlotAtIndex(nPlot))
                p->DoHardhatDriveAniTest();
        }
    }
    if (RunDevKey(kLastDevKeys, ch, bH16, bH17, *this))
        return true;
    PlayTrace("devkey %d no row", ch);
    return false;
}

void CPlayState::ToggleRain()
{
    if (PlayEffects().ExistRain())
        StopRain();
    else
        AddRain();
}
