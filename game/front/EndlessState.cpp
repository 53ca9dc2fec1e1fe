/*
 * Builds, draws and runs the screen on which an endless map is picked. Init sets the mode, fills
 * one file-wide GUI manager with buttons and draws the screen; OnUpdate then advances the time and
 * the controls on each frame. A button carries its map and its locked or open state in its command
 * id, so OnCommand can act on the number alone: it stores the start level and posts the new-game
 * command, or opens a notice. Since the controls and the clock are file statics, Term must empty
 * the manager before the screen is built again.
 */
#include "game/front/EndlessState.h"

#include "cpp/UtilsSprites.h"
#include "game/core/GameKeys.h"
#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "game/core/Dialogs.h"
#include "game/presentation/Fades.h"
#include "game/core/GameCommands.h"
#include "game/front/FrontCommands.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/core/GameKel.h"
#include "game/core/MessageBoxState.h"
#include "game/play/PlayState.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Kel.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatWindow.h"

// OnCommand derives its ranges from the map count, so the last ids in the command table must
// agree: 200 + 8 = 208 and 300 + 8 = 308.
static_assert(ENDLESSCMD_PLAY + ENDLESS_NUM_MAPS == ENDLESSCMD_PLAY_LAST &&
                  ENDLESSCMD_LOCKED + ENDLESS_NUM_MAPS == ENDLESSCMD_LOCKED_LAST,
              "a map a command");

namespace
{

CVekGuiMgr s_VekGui;
// Sum of the frame deltas since the last successful Init.
DWORD s_dwStateTime = 0;

const int kFlags = VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND;
const int kButtonDepth = 10;

void Post(unsigned long dwId, long lParam = 0)
{
    PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)dwId, (LPARAM)lParam);
}

// The command doubles as the control's id. The button is deleted here only when Init or AddControl
// fails; after that the pointer is left to s_VekGui.
bool AddButton(int nCommand, int x, int y, const char* pSet)
{
    auto* p = new CVekGuiKel32SpriteButtonCtrl;
    if (!p->Init(nCommand, x, y, kButtonDepth, nCommand, &g_Kel, pSet, kFlags) ||
        !s_VekGui.AddControl(p, true))
    {
        delete p;
        return false;
    }
    return true;
}

void RemoveAllDynamics()
{
    if (g_Kel.IsValid() && g_Kel.GetDynamicMgr())
        g_Kel.GetDynamicMgr()->RemoveAll();
}

CVekGameState* MakeEndless()
{
    return new CEndlessState;
}

} // namespace

CVekGuiMgr& CEndlessState::GetGuiMgr()
{
    return s_VekGui;
}

unsigned long CEndlessState::GetStateTime()
{
    return s_dwStateTime;
}

bool CEndlessState::IsMapLocked(int nMap)
{
    return nMap >= 2 && g_User.GetCasualLevelStatus(nMap) == 0;
}

// Maps 1 to 4 fill the left column and 5 to 8 the right, 137 pixels a row: map 6 is in the second
// row on the right, at 843, 240 + 137 = 377.
void CEndlessState::GetMapButtonCentre(int nMap, int* px, int* py)
{
    const bool bLeft = nMap <= 4;
    *px = bLeft ? 349 : 843;
    *py = 240 + 137 * (bLeft ? nMap - 1 : nMap - 5);
}

bool CEndlessState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    plat::SetCursorShape(plat::kCursorWatch);
    const bool bOk = CBaseState::Init(nId, nFlags, pData, nLen);
    // Restored before the result is tested, so that a failed Init doesn't leave the watch cursor
    // up.
    plat::SetCursorShape(plat::kCursorArrow);
    if (!bOk)
        return false;
    s_dwStateTime = 0;
    g_Level.Chosen.nMode = LEVELMODE_ENDLESS;
    AddGuiControls();
    Sounds_MusicTrack(99, 3000);
    if (CDynamicMgr* pDyn = Utils_KelDynamicMgr())
        if (CSprite* p = pDyn->AddSprite(EFFECT_SPRITE_ID, 179, 66, 1890, "DoNothing", 0))
            p->SetImage("ENDLESS_TITLE", 1);
    DrawMainObjects();
    Fades_DoRandomTransition(750);
    Vek_ForceShowCursor();
    return true;
}

void CEndlessState::AddGuiControls()
{
    // Emptying the manager first lets this run again without doubling the buttons.
    s_VekGui.Term();
    s_VekGui.Init(g_hWnd, nullptr);
    for (int nRow = 0; nRow < 4; ++nRow)
        for (int nMap : {nRow + 1, nRow + 5})
        {
            int x = 0, y = 0;
            GetMapButtonCentre(nMap, &x, &y);
            // The lock is read once, here; a map opened later keeps its locked command until the
            // controls are rebuilt.
            const bool bLocked = IsMapLocked(nMap);
            AddButton((bLocked ? ENDLESSCMD_LOCKED : ENDLESSCMD_PLAY) + nMap, x, y,
                      bLocked ? "ENDLESS_BUTTONS_PLAYGREENLOCKED" : "ENDLESS_BUTTONS_PLAYGREEN");
        }
    AddButton(ENDLESSCMD_MENU, 512, 736, "ENDLESS_BUTTONS_MENU");
}

void CEndlessState::DrawMainObjects()
{
    CFixedMgr* pFixed = Utils_KelFixedMgr();
    if (!pFixed)
        return;
    pFixed->AddTile(512, 384, "ENDLESS_SCREENS", 1, 0);
    // Map 1 is never locked, so it needs no sign. A sign sits 84 pixels left of its button's
    // centre and 25 above it, and the map number picks its image.
    for (int nMap = 2; nMap <= ENDLESS_NUM_MAPS; ++nMap)
        if (IsMapLocked(nMap))
        {
            const bool bLeft = nMap <= 4;
            pFixed->AddTile(bLeft ? 265 : 759, 215 + 137 * (bLeft ? nMap - 1 : nMap - 5),
                            "ENDLESS_LOCKED", nMap, 0);
        }
    s_VekGui.Draw(true);
    g_Kel.DrawFixedObjects();
    g_Kel.DrawDynamicObjects();
}

bool CEndlessState::OnUpdate()
{
    s_dwStateTime += g_dwDeltaTime;
    // Refills the manager if it was emptied while the state stayed current.
    if (s_VekGui.GetNumControls() == 0)
        AddGuiControls();
    s_VekGui.Update();
    s_VekGui.Draw(false);
    UpdateKel32();
    return true;
}

bool CEndlessState::OnPop(unsigned nId)
{
    if (!CMessageBoxState::m_bDialogTransitionFade)
        OnRePaint(false);
    if (nId == 8)
        Post(GAMECMD_SCORES);
    return true;
}

bool CEndlessState::OnRePaint(bool)
{
    DrawMainObjects();
    return true;
}

bool CEndlessState::OnExit(unsigned)
{
    if (g_Kel.IsValid())
        Sounds_StopMusicTrack(3000);
    return true;
}

void CEndlessState::Term()
{
    // The id -1 marks a state that isn't initialised, for which there is nothing to end.
    if (m_nId == (unsigned)-1)
        return;
    CBaseState::Term();
    RemoveAllDynamics();
    s_VekGui.Term();
    Clear();
}

void CEndlessState::Clear()
{
    RemoveAllDynamics();
    CBaseState::Clear();
}

// Turns an id back into its map: 205 starts level 5, and 303 shows the text "EndlessLocked3". The
// bases 200 and 300 themselves belong to no map. False tells the caller that the command wasn't
// taken.
bool CEndlessState::OnCommand(unsigned short, unsigned long dwId, long)
{
    if (dwId > ENDLESSCMD_PLAY && dwId <= ENDLESSCMD_PLAY + ENDLESS_NUM_MAPS)
    {
        g_Level.nStartLevel = (int)(dwId - ENDLESSCMD_PLAY);
        Post(GAMECMD_NEWGAME);
        return true;
    }
    if (dwId > ENDLESSCMD_LOCKED && dwId <= ENDLESSCMD_LOCKED + ENDLESS_NUM_MAPS)
    {
        char szKey[32];
        std::snprintf(szKey, sizeof(szKey), "EndlessLocked%i", (int)(dwId - ENDLESSCMD_LOCKED));
        Dlg_DoVkfMessageWithTitleImage("GAME_MESSAGEBOXHEADERS_MAPLOCKED", szKey, false,
                                       GAMEBOX_NOTICE);
        return true;
    }
    switch (dwId)
    {
    case ENDLESSCMD_MENU:
        OnUpdate();
        Post(GAMECMD_TITLE2);
        return true;
    case ENDLESSCMD_SCORENAME:
        OnUpdate();
        g_StateMgr.PushState(SCORENAME_STATE_ID, 0, nullptr, 0);
        return true;
    default: return false;
    }
}

bool CEndlessState::OnKeyDown(int nKey, long)
{
    if (nKey == kCharEscape)
    {
        // Goes through the Menu button's command, so both ways out run the same code.
        Post(ENDLESSCMD_MENU);
        return true;
    }
    if (nKey == 'U' && plat::IsKeyDown(plat::kKeyShift))
    {
        Post(TITLECMD_RESTART);
        return true;
    }
    return false;
}

void EndlessState_Register()
{
    // Has to run before the first switch to this screen, as a state without a maker fails like an
    // unknown id.
    CStateMgr::SetCreateFn(ENDLESS_STATE_ID, MakeEndless);
}
