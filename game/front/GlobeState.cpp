/*
 * Runs the globe screen as a small step machine. Init picks one talk sequence from the user's
 * level statuses, and OnUpdate advances it along with the pins, the guide and the buttons. A
 * sequence acts on m_nStep and moves on when speech, a pin or a timer allows. Buttons and keys
 * that leave the screen do so by posting commands to the main window. The sequence number, button
 * manager and reminder timer are file-level statics, so they outlive a single CGlobeState and Init
 * has to set them afresh.
 */
#include "game/front/GlobeState.h"

#include "game/core/GameKeys.h"
#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsValues.h"
#include "game/presentation/Fades.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/front/GlobeMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/front/LogoStates.h"
#include "game/talk/Person.h"
#include "game/play/PlayState.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/talk/TalkMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatWindow.h"

namespace
{

CVekGuiMgr s_VekGui;
int s_nSubState = 0;
// Dormant (written, never read): the two below.
bool s_bAddBackButton = false;
bool s_bAddPlayButton = false;
DWORD s_dwClickPlayReminderTimer = 15000;
// Set by Init once the base has accepted the state, and reset by Clear only when it still points
// at the object being cleared.
CGlobeState* s_pCurrent = nullptr;

const int kButtonY = 715;
const int kButtonZ = 10;
const int kButtonFlags = VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND;
const DWORD kReminderMs = 15000;

// Keys: Escape and the developer letters in either case.

CImageSet* FindSet(const char* pName)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages ? pImages->GetImageSet(pName) : nullptr;
}

// State changes are requested as WM_COMMAND messages to the main window, so the handlers here
// don't call the state manager themselves.
void Post(unsigned long dwId, long lParam = 0)
{
    PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)dwId, (LPARAM)lParam);
}

// The letter must be passed in upper case: 'R' (82) matches 82 and, with 32 added, 'r' (114).
bool IsLetter(int nKey, char c)
{
    return nKey == c || nKey == c + ('a' - 'A');
}

// The id serves both as control id and as second id argument of Init. If Init or AddControl fails
// the button is deleted here; after success the pointer is left to s_VekGui and must not be freed
// by the caller.
void AddButton(int nId, int x, const char* pSet)
{
    auto* p = new CVekGuiKel32SpriteButtonCtrl;
    if (!p->Init(nId, x, kButtonY, kButtonZ, nId, &g_Kel, pSet, kButtonFlags) ||
        !s_VekGui.AddControl(p, true))
        delete p;
}

// Empties the whole sprite manager, not just the sprites this screen added.
void RemoveAllSpritesNow()
{
    if (CDynamicMgr* pMgr = Utils_KelDynamicMgr())
        pMgr->RemoveAll();
}

CVekGameState* MakeGlobeState()
{
    return new CGlobeState;
}

} // namespace

// s_nSubState keeps its last value after the screen closes, so the current pointer decides whether
// it counts.
int CGlobeState::GetSubState()
{
    return s_pCurrent ? s_nSubState : 0;
}

// With no globe up only the number is stored, and the next Init overwrites it. The reminder flag
// is left alone, so a reminder already running carries on into the new sequence.
void CGlobeState::StartSubState(int nSubState)
{
    s_nSubState = nSubState;
    if (s_pCurrent)
    {
        s_pCurrent->m_nStep = 0;
        s_pCurrent->m_dwStepTime = 0;
    }
}

CGlobeState* CGlobeState::GetCurrent()
{
    return s_pCurrent;
}

CVekGuiMgr& CGlobeState::GetGuiMgr()
{
    return s_VekGui;
}

// The caller's array needs room for three. Career starts at 512 - 100 - 100 = 312 and gives 312,
// 512, 712; other tracks give 412 and 612. Both rows are centred on 512.
int CGlobeState::ButtonXs(int nTrack, int* pXs)
{
    int x = 512 - 100;
    if (nTrack == LEVELTRACK_CAREER)
        x -= 100;
    const int n = nTrack == LEVELTRACK_CAREER ? 3 : 2;
    for (int i = 0; i < n; i++, x += 200)
        pXs[i] = x;
    return n;
}

bool CGlobeState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    plat::SetCursorShape(plat::kCursorWatch);
    if (!CBaseState::Init(nId, nFlags, pData, nLen))
        return false;
    s_pCurrent = this;
    s_dwClickPlayReminderTimer = kReminderMs;
    s_bAddBackButton = s_bAddPlayButton = false;
    m_nStep = 0;
    m_dwStepTime = 0;
    m_bReminder = false;
    // The manager is shared by successive globe screens, so controls of an earlier one are dropped
    // before it is set up again.
    s_VekGui.Term();
    s_VekGui.Init(g_hWnd, nullptr);
    g_TalkMgr.Init(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, 1, PERSON_ID_GLOBER);
    g_Person.Init(PERSON_ID_GLOBER, true);
    Utils_UpdateSpriteLogicFunctionForID(g_Person.GetPortraitID());
    Utils_UpdateSpriteLogicFunctionForID(g_Person.GetPortraitID());
    // The select-level flag is used once: it goes to the globe manager here, is cleared in the
    // user, and is read back below through IsSelectLevel.
    g_GlobeMgr.Init(&s_VekGui, g_User.GlobeSelectLevel());
    g_User.SetGlobeSelectLevel(false);
    // The sequence: the first row that holds.
    const int nStatus = g_User.GetLevelStatus(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel);
    const bool bSelect = g_GlobeMgr.IsSelectLevel();
    g_GlobeMgr.SetDropPin(false);
    // Order matters, as several rows can hold at once. Level 1 with level 2 still at status 0 is a
    // new game even if level 1 has a status already. Otherwise level 5 at status 1 continues
    // without the select flag, but with it gets the new-city talk and a dropping pin. At status 0
    // it gets the new-city talk either way.
    if (g_User.AreAllTotalLevelsPlayed(g_Level.Chosen.nTrack))
    {
        s_nSubState = GLOBESUB_SELECTLEVEL;
        g_Level.Chosen.nLevel = -1;
    }
    else if (g_Level.Chosen.nLevel == 1 && g_User.GetLevelStatus(g_Level.Chosen.nTrack, 2) == 0)
        s_nSubState = GLOBESUB_NEWGAME;
    else if (!bSelect && nStatus >= 1)
        s_nSubState = GLOBESUB_CONTINUELEVEL;
    else if (bSelect && nStatus == 1)
    {
        s_nSubState = GLOBESUB_NEWCITY;
        g_GlobeMgr.SetDropPin(true);
        g_User.SetGlobeSelectLevel(false);
    }
    else
        s_nSubState = GLOBESUB_NEWCITY;
    AddGuiControls();
    g_GlobeMgr.LevelDialog_AdjustGuiButtons();
    Sounds_MusicTrack(99, 3000);
    if (CDynamicMgr* pMgr = Utils_KelDynamicMgr())
    {
        if (CSprite* p = pMgr->AddSprite(EFFECT_SPRITE_ID, 169, 66, 1890, "DoNothing", 0))
            p->SetImage("GLOBE_TITLE", 1);
        if (CSprite* p = pMgr->AddSprite(GLOBE_DATA_ID, 855, 277, 1890, "GlobeLevelData", 0))
            if (p->GetLogic())
                p->GetLogic()->m_aData[0] = p->GetLogic()->m_aData[1] = 0;
    }
    DrawMainObjects();
    Fades_DoRandomTransition(750);
    plat::SetCursorShape(plat::kCursorArrow);
    return true;
}

// An id of -1 returns at once and leaves the shared managers untouched. This matters because the
// destructor also calls Term, possibly on an object that was never started.
void CGlobeState::Term()
{
    if (m_nId == (unsigned)-1)
        return;
    CBaseState::Term();
    RemoveAllSpritesNow();
    if (CFixedMgr* pFixed = Utils_KelFixedMgr())
        pFixed->RemoveAll();
    g_TalkMgr.Term();
    g_GlobeMgr.Term();
    g_Person.Term();
    s_VekGui.Term();
    Clear();
}

// The constructor calls this too, so merely creating a CGlobeState removes all sprites. The
// pointer test keeps that from unsetting another object that is the running screen.
void CGlobeState::Clear()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    RemoveAllSpritesNow();
    m_nStep = 0;
    m_dwStepTime = 0;
    m_nNewGameTalk = 0;
    m_bReminder = false;
    CBaseState::Clear();
}

bool CGlobeState::OnExit(unsigned)
{
    if (g_Kel.IsValid())
        Sounds_StopMusicTrack(3000);
    return true;
}

void CGlobeState::AddGuiControls()
{
    s_bAddBackButton = s_bAddPlayButton = true;
    int anX[3];
    const int n = ButtonXs(g_Level.Chosen.nTrack, anX);
    AddButton(GLOBECMD_MENU, anX[0], "GLOBE_BUTTONS_MENU");
    // The picture follows the same test that OnCommand uses for GLOBECMD_PLAY: with all levels
    // played the button opens the level state instead of starting a level.
    AddButton(GLOBECMD_PLAY, anX[1],
              g_User.AreAllTotalLevelsPlayed(g_Level.Chosen.nTrack) ? "GLOBE_BUTTONS_JOURNAL"
                                                                    : "GLOBE_BUTTONS_PLAY");
    if (n == 3)
        AddButton(GLOBECMD_SHIRE, anX[2], "GLOBE_BUTTONS_SHIRE");
}

bool CGlobeState::OnUpdate()
{
    g_FrameInput.bLeftClick = false;
    g_FrameInput.bRawLeftClick = false;
    // The flag is tested first, so the 15 seconds don't start to run until a sequence has switched
    // the reminder on.
    if (m_bReminder &&
        Utils_UpdateCountdownTimer(s_dwClickPlayReminderTimer, kReminderMs, g_dwDeltaTime))
        Say("Glober_ClickPlayReminder");
    UpdateSubState();
    g_GlobeMgr.Update();
    g_Person.Update();
    s_VekGui.Update();
    s_VekGui.Draw(false);
    UpdateKel32();
    return true;
}

bool CGlobeState::MayTalk()
{
    return !g_Person.IsTalking() && g_Person.GetSilentTime() > 1000;
}

// Callers read a false result differently: the new-game sequence takes it as the end of its lines,
// the new-city one ignores it, and the others try again on the next update.
bool CGlobeState::Say(const char* pTopic, unsigned long dwDelay)
{
    return g_Person.StartTalking(pTopic, dwDelay, false);
}

// Zeroing the time makes each wait count from the start of its own step.
void CGlobeState::IncSeq()
{
    m_nStep++;
    m_dwStepTime = 0;
}

void CGlobeState::UpdateSubState()
{
    m_dwStepTime += g_dwDeltaTime;
    switch (s_nSubState)
    {
    case GLOBESUB_NEWGAME: UpdateSubState_NewGame(); break;
    case GLOBESUB_NEWCITY: UpdateSubState_NewCity(); break;
    case GLOBESUB_SELECTLEVEL: UpdateSubState_SelectLevel(); break;
    case GLOBESUB_CONTINUELEVEL: UpdateSubState_ContinueLevel(); break;
    case GLOBESUB_FINISHEDGAME: UpdateSubState_FinishedGame(); break;
    case GLOBESUB_FINISHEDGAMEPERFECT: UpdateSubState_FinishedGamePerfect(); break;
    default: break;
    }
}

void CGlobeState::UpdateSubState_NewGame()
{
    // These are plain tests rather than a switch, so step 0 runs on into step 1 in the same
    // update.
    if (m_nStep == 0)
    {
        m_nNewGameTalk = 0;
        g_GlobeMgr.SetPage(1);
        IncSeq();
        // Raising the chosen level to status 1 does not stop Init from choosing this sequence
        // again, because Init looks at level 2.
        g_User.SetLevelStatusIfBetter(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, 1);
        g_GlobeMgr.SetPageForLevel(1);
    }
    if (m_nStep == 1)
    {
        if (!MayTalk())
            return;
        // Topics are numbered 0, 1, 2 and so on, one per silence, until Say refuses one. The play
        // button starts flashing with number 2.
        char szTopic[48];
        std::snprintf(szTopic, sizeof(szTopic), "MTVRMAP_NewGame_%i", m_nNewGameTalk);
        if (m_nNewGameTalk == 2)
            FlashPlayButton();
        m_nNewGameTalk++;
        if (!Say(szTopic))
            IncSeq();
        return;
    }
    if (m_nStep == 2 && m_dwStepTime > 5000)
    {
        m_bReminder = true;
        IncSeq();
    }
}

void CGlobeState::UpdateSubState_NewCity()
{
    char szTopic[48];
    switch (m_nStep)
    {
    case 0:
        if (!MayTalk())
            return;
        // The level is padded to two digits, so level 7 gives "TVRMAP_Level_07_1". The step
        // advances whether or not the line starts, so a refused line cannot hold up the pin.
        std::snprintf(szTopic, sizeof(szTopic), "TVRMAP_Level_%02i_1", g_Level.Chosen.nLevel);
        Say(szTopic);
        IncSeq();
        break;
    case 1:
        if (!MayTalk())
            return;
        g_GlobeMgr.DropLevelPin(g_Level.Chosen.nLevel);
        IncSeq();
        break;
    case 2:
        // Both must hold: the pin has landed and the guide is quiet. The 2000 ms pause of step 3
        // then starts from the later of the two.
        if (MayTalk() && g_GlobeMgr.IsPinDropped(g_Level.Chosen.nLevel))
            IncSeq();
        break;
    case 3:
        if (m_dwStepTime <= 2000)
            return;
        Sounds_GlobeCrownAppear();
        g_GlobeMgr.SetSelectedLevel(g_Level.Chosen.nLevel);
        std::snprintf(szTopic, sizeof(szTopic), "TVRMAP_Level_%02i_2", g_Level.Chosen.nLevel);
        Say(szTopic);
        IncSeq();
        break;
    case 4:
        if (!MayTalk())
            return;
        std::snprintf(szTopic, sizeof(szTopic), "TVRMAP_Level_%02i_3", g_Level.Chosen.nLevel);
        Say(szTopic);
        IncSeq();
        break;
    case 5:
        // The 5000 ms run from the start of the third line, not its end, as step 4 resets the time
        // right after Say.
        if (m_dwStepTime <= 5000)
            return;
        m_bReminder = true;
        FlashPlayButton();
        IncSeq();
        break;
    default: break;
    }
}

void CGlobeState::UpdateSubState_SelectLevel()
{
    switch (m_nStep)
    {
    case 0:
        // The chosen level is -1 here when Init found all levels of the track played.
        g_GlobeMgr.SetPageForLevel(g_Level.Chosen.nLevel);
        g_GlobeMgr.SetSelectedLevel(g_Level.Chosen.nLevel);
        IncSeq();
        break;
    case 1:
        if (MayTalk() && Say("Glober_SelectLevel_0"))
            IncSeq();
        break;
    case 2:
        if (m_dwStepTime > 5000)
        {
            m_bReminder = true;
            IncSeq();
        }
        break;
    default: break;
    }
}

void CGlobeState::UpdateSubState_ContinueLevel()
{
    switch (m_nStep)
    {
    case 0:
        if (m_dwStepTime <= 500)
            return;
        IncSeq();
        g_GlobeMgr.SetPageForLevel(g_Level.Chosen.nLevel);
        g_GlobeMgr.SetSelectedLevel(g_Level.Chosen.nLevel);
        break;
    case 1:
        if (MayTalk() && !g_GlobeMgr.IsDoingIntro() && Say("Glober_ContinueLevel_1", 1000))
            IncSeq();
        break;
    case 2:
        if (m_dwStepTime > 5000)
        {
            FlashPlayButton();
            m_bReminder = true;
            IncSeq();
        }
        break;
    default: break;
    }
}

// Step 0 goes straight to 3 if the user already counts as finished in either way, or to 2 after
// more than a second; later steps do nothing here.
void CGlobeState::UpdateSubState_FinishedGame()
{
    if (m_nStep != 0)
        return;
    if (g_User.DidFinishedGame(g_Level.Chosen.nTrack) ||
        g_User.DidFinishedGamePerfect(g_Level.Chosen.nTrack))
        m_nStep = 3;
    else if (m_dwStepTime > 1000)
    {
        m_nStep += 2;
        m_dwStepTime = 0;
    }
}

void CGlobeState::UpdateSubState_FinishedGamePerfect()
{
    switch (m_nStep)
    {
    case 0:
        // A user already finished perfectly jumps to step 3, past the award and its line. Step 1
        // is not used.
        if (g_User.DidFinishedGamePerfect(g_Level.Chosen.nTrack))
            m_nStep = 3;
        else if (m_dwStepTime > 1000)
        {
            m_nStep += 2;
            m_dwStepTime = 0;
        }
        break;
    case 2:
        if (MayTalk() && m_dwStepTime > 1000)
        {
            // One award, however long the line waits to start.
            if (!ExistAwardSprite())
                DisplayAward(true);
            if (Say("Glober_FinishedGamePerfect_2"))
                IncSeq();
        }
        break;
    case 3:
        // The closing line waits until the award sprite has gone as well as for silence.
        if (MayTalk() && !ExistAwardSprite() && Say("Glober_FinishedGamePerfect_3"))
            IncSeq();
        break;
    default: break;
    }
}

bool CGlobeState::DisplayAward(bool bPerfect)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    // The logic has to be registered before AddSprite names it.
    if (!pMgr || !GlobeMgr_RegisterAwardLogic())
        return false;
    CSprite* p = pMgr->AddSprite(GLOBE_AWARD_ID, 512, 384, 9999, "GlobeAwardLogic", 0);
    if (!p)
        return false;
    p->SetImage("GLOBE_AWARDS", bPerfect ? 2 : 1);
    return true;
}

bool CGlobeState::ExistAwardSprite() const
{
    return Utils_ExistSpriteID(GLOBE_AWARD_ID);
}

void CGlobeState::FlashPlayButton()
{
    if (CVekGuiCtrl* p = s_VekGui.GetControlFromID(GLOBECMD_PLAY))
        p->SetFlashing(10000, 333);
}

void CGlobeState::FlashTutorialButton()
{
    if (CVekGuiCtrl* p = s_VekGui.GetControlFromID(GLOBECMD_TUTORIAL))
        p->SetFlashing(10000, 333);
}

bool CGlobeState::OnCommand(unsigned short, unsigned long dwId, long)
{
    // The globe manager gets first refusal, so an id it handles never reaches the cases below.
    // Most of those run OnUpdate before acting, which advances the sequence and clears the click
    // flags.
    if (g_GlobeMgr.OnCommand((int)dwId))
        return true;
    switch (dwId)
    {
    case MSGBOX_NEXT:
        OnUpdate();
        g_GlobeMgr.NextPage();
        return true;
    case MSGBOX_PREVIOUS:
        OnUpdate();
        g_GlobeMgr.PrevPage();
        return true;
    case GLOBECMD_MENU:
        OnUpdate();
        Post(GAMECMD_TITLE2);
        return true;
    case GLOBECMD_PLAY:
        OnUpdate();
        // The marked level becomes the chosen one. When levels remain and none is marked (below
        // 1), nothing is posted, but the command still counts as handled.
        g_Level.nStartLevel = g_Level.Chosen.nLevel = g_GlobeMgr.GetCurLevel();
        if (g_User.AreAllTotalLevelsPlayed(g_Level.Chosen.nTrack))
            Post(GAMECMD_PUSHSTATE, LEVELSTATE_ID);
        else if (g_Level.nStartLevel >= 1)
            Post(GAMECMD_NEWGAME);
        return true;
    case GLOBECMD_TUTORIAL:
        OnUpdate();
        g_Level.nStartLevel = g_Level.Chosen.nLevel = 1;
        Post(GAMECMD_NEWGAME);
        return true;
    case GLOBECMD_SHIRE:
        OnUpdate();
        Post(GAMECMD_SETSTATE, SHIRESTATE_ID);
        return true;
    default: return false;
    }
}

bool CGlobeState::OnKeyDown(int nKey, long)
{
    if (nKey == kCharEscape)
    {
        Post(GLOBECMD_MENU);
        return true;
    }
    if (!g_bDevMode)
        return false;
    if (IsLetter(nKey, 'R'))
        g_User.ResetForNewCareer();
    else if (IsLetter(nKey, 'P'))
        g_User.ForceAllLevelsPerfect(g_Level.Chosen.nTrack);
    else if (!IsLetter(nKey, 'C'))
        return false;
    // R, P and C all end here, and C does nothing else. The flag is set so that the re-entered
    // screen's Init sees a level selection.
    g_User.SetGlobeSelectLevel(true);
    Post(GAMECMD_SETSTATE, GLOBESTATE_ID);
    return true;
}

bool CGlobeState::OnRestore()
{
    if (!CBaseState::OnRestore())
        return false;
    g_Person.OnRestore();
    return true;
}

bool CGlobeState::OnScreenChange()
{
    if (!CBaseState::OnScreenChange())
        return false;
    g_Person.OnScreenChange();
    return true;
}

void CGlobeState::DrawMainObjects()
{
    // A missing manager, image set or track image only costs the background; the rest is still
    // drawn.
    if (CFixedMgr* pFixed = Utils_KelFixedMgr())
        if (CImageSet* pSet = FindSet("GLOBE_SCREENS"))
            if (CImage* p = pSet->GetImage(g_Level.Chosen.nTrack))
                pFixed->AddTile(512, 384, p, 0);
    s_VekGui.Draw(true);
    g_GlobeMgr.Draw();
    if (g_Kel.IsValid())
    {
        g_Kel.DrawFixedObjects();
        g_Kel.DrawDynamicObjects();
    }
}

// Must run before the state is entered, since Init adds a sprite by the logic name
// "GlobeLevelData".
void GlobeState_Register()
{
    CStateMgr::SetCreateFn(GLOBESTATE_ID, MakeGlobeState);
    GlobeMgr_Register();
}
