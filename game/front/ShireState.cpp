/*
 * Runs the shire screen as a small step machine driven by the state's update, key, mouse and
 * command handlers. Init picks one of two sub-states from the recorded last visit; OnUpdate then
 * adds the frame time and moves the current step on through IncSeq, which restarts the step clock.
 * Escape and the hidden key sequence post commands that come back through OnCommand. The controls,
 * the sub-state and the typed-key count are shared statics rather than members, so Init sets the
 * first two afresh and Term takes the controls down again.
 */
#include "game/front/ShireState.h"

#include "game/core/GameKeys.h"
#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsValues.h"
#include "game/presentation/Fades.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/talk/Person.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"
#include "game/front/ShireMgr.h"
#include "game/talk/SignMgr.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/talk/TalkMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "game/town/PlotLogics.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "lib/VekRandom/VekRandom.h"
#include "platform/window/PlatWindow.h"

bool g_bShireCameFromTitle = false;

namespace
{

CVekGuiMgr s_VekGui;
int s_nSubState = 0;
DWORD s_dwClickPlayReminderTimer = 15000;
int s_iKC = 0;
CShireState* s_pCurrent = nullptr;

const DWORD kReminderMs = 15000;
// The count of entries has to stay equal to SHIRE_KC_LENGTH, and letters are written in upper case
// because SameKey accepts both cases only for an upper-case wanted key.
const int g_KC[SHIRE_KC_LENGTH] = {kCharRight, kCharDown,  'B',     kCharLeft, kCharUp,    'A',
                                   kCharDown,  kCharRight, kCharUp, kCharLeft, kCharReturn};

// Letters in either case.
bool SameKey(int nKey, int nWanted)
{
    // A wanted 'B' (66) also matches 98, since 'a' - 'A' is 32.
    if (nWanted >= 'A' && nWanted <= 'Z')
        return nKey == nWanted || nKey == nWanted + ('a' - 'A');
    return nKey == nWanted;
}

void Post(unsigned long dwId, long lParam = 0)
{
    PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)dwId, (LPARAM)lParam);
}

void RemoveAllSpritesNow()
{
    if (CDynamicMgr* pMgr = Utils_KelDynamicMgr())
        pMgr->RemoveAll();
}

bool Say(const char* pTopic)
{
    return g_Person.StartTalking(pTopic, 0, false);
}

CVekGameState* MakeShireState()
{
    return new CShireState;
}

} // namespace

CVekGuiMgr& CShireState::GetVekGui()
{
    return s_VekGui;
}

int CShireState::GetSubState()
{
    // The static keeps its last value after the screen has gone, so it counts only while a current
    // state is set.
    return s_pCurrent ? s_nSubState : 0;
}

int CShireState::GetKeysTyped()
{
    return s_iKC;
}

CShireState* CShireState::GetCurrent()
{
    return s_pCurrent;
}

bool CShireState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    plat::SetCursorShape(plat::kCursorWatch);
    if (!CBaseState::Init(nId, nFlags, pData, nLen))
        return false;
    // Set only once the base Init has succeeded, because GetSubState reports through this pointer.
    s_pCurrent = this;
    s_dwClickPlayReminderTimer = kReminderMs;
    m_bCaptions = true;
    m_bReminder = false;
    m_nStep = 0;
    m_dwStepTime = 0;
    m_dwCaptionBrand = 0;
    // The controls object is shared by successive visits, so it is emptied before it is set up for
    // this one.
    s_VekGui.Term();
    s_VekGui.Init(g_hWnd, nullptr);
    // The signs put their buttons on this screen's controls.
    g_LivePlay.pOtherGui = &s_VekGui;
    Town_SetEngine(&g_Kel);
    g_TalkMgr.Init(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, 1, PERSON_ID_GLOBER);
    Utils_UpdateSpriteLogicFunctionForID(g_Person.GetPortraitID());
    Utils_UpdateSpriteLogicFunctionForID(g_Person.GetPortraitID());
    g_ShireMgr.Init();
    g_SignMgr.Init();
    // The old visit value must be read before it is overwritten further down, or a first visit
    // could no longer be told from a later one.
    if (g_User.GetLastShireVisit() > 0)
    {
        m_bCaptions = true;
        s_nSubState = SHIRESUB_SHOWSHIRE;
        g_Person.Init(PERSON_ID_GLOBER, true);
    }
    else
    {
        m_bCaptions = false;
        s_nSubState = SHIRESUB_INTRO;
        g_Person.Init(PERSON_ID_GLOBER, false);
    }
    // The visit is recorded as the highest unlocked career level, not as a time. A level above 0
    // makes the next entry skip the introduction.
    g_User.SetLastShireVisit(g_User.GetHighestUnlockedLevel(LEVELTRACK_CAREER));
    AddGuiControls();
    Sounds_MusicTrack(98, 3000);
    DrawMainObjects();
    Fades_DoRandomTransition(750);
    plat::SetCursorShape(plat::kCursorArrow);
    // Remainders 0 to 4 out of 100 pass, so about one visit in twenty opens with rain.
    if (Vek_Rand() % 100 <= 4)
        Shire_AddRain(false);
    return true;
}

void CShireState::Term()
{
    // A state whose id is -1 returns here, so the shared managers are left alone.
    if (m_nId == (unsigned)-1)
        return;
    CBaseState::Term();
    RemoveAllSpritesNow();
    if (CFixedMgr* pFixed = Utils_KelFixedMgr())
        pFixed->RemoveAll();
    g_TalkMgr.Term();
    g_Person.Term();
    g_ShireMgr.Term();
    s_VekGui.Term();
    g_SignMgr.Term();
    // Cleared only while it still points at this screen's controls, so a pointer set by another
    // screen survives.
    if (g_LivePlay.pOtherGui == &s_VekGui)
        g_LivePlay.pOtherGui = nullptr;
    Clear();
}

void CShireState::Clear()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    // The constructor calls Clear too, so merely creating a state empties the dynamic sprites.
    RemoveAllSpritesNow();
    m_nStep = 0;
    m_nIntroLine = 0;
    m_dwStepTime = 0;
    m_bReminder = false;
    m_dwCaptionBrand = 0;
    m_bCaptions = false;
    CBaseState::Clear();
}

bool CShireState::OnExit(unsigned)
{
    // OnCommand reads this flag to choose where play leads, so it is reset only on leaving.
    g_bShireCameFromTitle = false;
    if (g_Kel.IsValid())
        Sounds_StopMusicTrack(3000);
    return true;
}

void CShireState::AddGuiControls()
{
    auto* p = new CVekGuiKel32SpriteButtonCtrl;
    if (!p->Init(SHIRECMD_PLAY, 512, 715, 10, SHIRECMD_PLAY, &g_Kel, "SHIRE_BUTTONS_PLAY",
                 VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND) ||
        !s_VekGui.AddControl(p, true))
        delete p;
}

void CShireState::DrawMainObjects()
{
    g_ShireMgr.Draw(&s_VekGui);
    s_VekGui.Draw(true);
    if (!g_Kel.IsValid())
        return;
    g_Kel.UpdateObjects(1);
    g_Kel.UpdateObjects(1);
    g_Kel.DrawFixedObjects();
    g_Kel.DrawDynamicObjects();
}

bool CShireState::OnUpdate()
{
    // The shared click flags are dropped each frame, so code that reads them during the update
    // sees no click.
    g_FrameInput.bLeftClick = false;
    g_FrameInput.bRawLeftClick = false;
    // The test on m_bReminder comes first, so the 15000 countdown stands still until the welcome
    // steps have switched the reminder on.
    if (m_bReminder &&
        Utils_UpdateCountdownTimer(s_dwClickPlayReminderTimer, kReminderMs, g_dwDeltaTime))
        Say("GLOBER_ClickPlayReminder");
    UpdateSubState();
    g_ShireMgr.Update();
    g_Person.Update();
    g_SignMgr.Update();
    s_VekGui.Update();
    s_VekGui.Draw(false);
    UpdateKel32();
    return true;
}

bool CShireState::IsReady()
{
    // The guide must have been silent for more than 1000, not merely have stopped, which leaves a
    // pause between two lines.
    return !g_Person.IsTalking() && g_Person.GetSilentTime() > 1000;
}

void CShireState::IncSeq()
{
    m_nStep++;
    m_dwStepTime = 0;
}

void CShireState::UpdateSubState()
{
    m_dwStepTime += g_dwDeltaTime;
    if (s_nSubState == SHIRESUB_INTRO)
        UpdateSubState_Intro();
    else if (s_nSubState == SHIRESUB_SHOWSHIRE)
        UpdateSubState_ShowShire();
}

void CShireState::UpdateSubState_Intro()
{
    // Sign, wait for it to close, then the numbered lines, then a closing line. Step 5 has no
    // case, so the sequence rests there.
    char szTopic[48];
    switch (m_nStep)
    {
    case 0:
        ShowContinueButton(false);
        g_SignMgr.StartSign(SIGN_SHIREINTRO, 0);
        IncSeq();
        break;
    case 1:
        if (!g_SignMgr.IsSignActive())
        {
            ShowContinueButton(true);
            IncSeq();
        }
        break;
    case 2:
        if (IsReady())
        {
            m_nIntroLine = 0;
            IncSeq();
        }
        break;
    case 3:
        // The step clock is not restarted between the numbered lines; after the first one it is
        // IsReady that spaces them.
        if (!IsReady() || m_dwStepTime <= 1000)
            break;
        g_Person.Init(PERSON_ID_GLOBER, true);
        std::snprintf(szTopic, sizeof(szTopic), "SHIRE_GameIntro_%i", m_nIntroLine);
        // The number of lines is not written here: the first topic that fails to start ends the
        // series. If 0, 1 and 2 start and 3 does not, the step moves on with m_nIntroLine at 4.
        if (!Say(szTopic))
            IncSeq();
        m_nIntroLine++;
        break;
    case 4:
        if (!IsReady() || m_dwStepTime <= 1000)
            break;
        Say(g_bShireCameFromTitle ? "SHIRE_GameIntro_Last_FromTitle" : "SHIRE_GameIntro_Last");
        IncSeq();
        ShowContinueButton(true);
        break;
    default: break;
    }
}

void CShireState::UpdateSubState_ShowShire()
{
    switch (m_nStep)
    {
    case 0:
        ShowContinueButton(true);
        if (IsReady() && m_dwStepTime > 1000)
        {
            char szTopic[48];
            // Level 35 gives 35 / 16 = 2, so one of SHIRE_Welcome_2_0 to SHIRE_Welcome_2_2 is
            // spoken. A new band of 16 levels needs its own three topics.
            std::snprintf(szTopic, sizeof(szTopic), "SHIRE_Welcome_%i_%i",
                          g_User.GetHighestUnlockedLevel(LEVELTRACK_CAREER) / 16, Vek_Rand() % 3);
            Say(szTopic);
            IncSeq();
        }
        break;
    case 1:
        if (IsReady())
            IncSeq();
        break;
    case 2:
        // Counted from the end of the welcome line, because IncSeq zeroed the clock when step 1
        // ended.
        if (m_dwStepTime > 5000)
        {
            m_bReminder = true;
            IncSeq();
        }
        break;
    default: break;
    }
}

// A play button that cannot be pressed is not shown: it fades in when it can.
void CShireState::ShowContinueButton(bool bShow)
{
    auto* pCtrl =
        static_cast<CVekGuiKel32SpriteButtonCtrl*>(s_VekGui.GetControlFromID(SHIRECMD_PLAY));
    CDynamic* pSprite = pCtrl ? pCtrl->GetSprite() : nullptr;
    if (bShow)
    {
        // Tested before the control is enabled, since enabling would spoil the IsDisabled test.
        // The welcome step calls this every frame while it waits, and the test keeps the fade from
        // being asked for again.
        if (pCtrl && pCtrl->IsDisabled() && pSprite && pSprite->IsDrawFlagSet(DRAWFLAG_HIDDEN))
            pCtrl->SetFlag(VEKGUI_FADEIN);
        s_VekGui.EnableControl(SHIRECMD_PLAY);
    }
    else
    {
        s_VekGui.DisableControl(SHIRECMD_PLAY);
        if (pSprite)
            pSprite->SetDrawFlag(DRAWFLAG_HIDDEN);
    }
}

bool CShireState::IsPlayButtonHidden()
{
    auto* pCtrl =
        static_cast<CVekGuiKel32SpriteButtonCtrl*>(s_VekGui.GetControlFromID(SHIRECMD_PLAY));
    CDynamic* pSprite = pCtrl ? pCtrl->GetSprite() : nullptr;
    return pSprite && pSprite->IsDrawFlagSet(DRAWFLAG_HIDDEN);
}

void CShireState::FlashPlayButton()
{
    if (CVekGuiCtrl* p = s_VekGui.GetControlFromID(SHIRECMD_PLAY))
        p->SetFlashing(10000, 333);
}

bool CShireState::OnCommand(unsigned short, unsigned long dwId, long)
{
    // The signs get each command first, then the shire map; one that either accepts never reaches
    // the switch.
    if (g_SignMgr.OnCommand((int)dwId) || g_ShireMgr.OnCommand((int)dwId))
        return true;
    switch (dwId)
    {
    case SHIRECMD_PLAY:
        OnUpdate();
        if (g_bShireCameFromTitle)
            Post(GAMECMD_TITLE2, 0);
        else
            Post(GAMECMD_SETSTATE, GLOBESTATE_ID);
        return true;
    case SHIRECMD_SHEEP:
        Shire_StopRain();
        Shire_AddRain(true);
        return false;
    default: return false;
    }
}

bool CShireState::OnKeyDown(int nKey, long)
{
    // A wrong key sets the count back to 0 and then goes on to the ordinary keys below, while a
    // right one is swallowed.
    if (SameKey(nKey, g_KC[s_iKC]))
        s_iKC++;
    else
        s_iKC = 0;
    if (s_iKC == SHIRE_KC_LENGTH)
    {
        // Must be reset at once, because the count is used as an index into g_KC on the next key.
        s_iKC = 0;
        Post(SHIRECMD_SHEEP);
    }
    if (s_iKC > 0)
        return true;
    if (nKey == kCharEscape)
    {
        Post(SHIRECMD_PLAY);
        return true;
    }
    if (SameKey(nKey, 'R'))
    {
        // Zero makes Init take the introduction branch, so reopening the state replays the first
        // visit.
        g_User.SetLastShireVisit(0);
        g_ShireMgr.Clear();
        Post(GAMECMD_SETSTATE, SHIRESTATE_ID);
        return true;
    }
    return false;
}

bool CShireState::OnMouseMove(unsigned short wKeys, int x, int y)
{
    s_VekGui.OnMouseMove(wKeys, x, y);
    if (g_SignMgr.IsSignActive())
        return true;
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!pMgr)
        return true;
    // The box is remembered by brand and looked up again on each move; it is created only while no
    // brand has been stored.
    CSprite* pBox = m_dwCaptionBrand ? pMgr->GetSpriteFromBrand(m_dwCaptionBrand) : nullptr;
    if (!m_dwCaptionBrand)
    {
        pBox = pMgr->AddSprite(SHIRE_CAPTION_ID, 2, 2, SHIRE_CAPTION_Z, "ShireHoverBarLogic", 0);
        if (pBox)
        {
            pBox->SetDrawFlag(DRAWFLAG_ALPHA);
            pBox->SetAlphaValue(255);
            pBox->SetImage("SHIRE_BOXES", 0);
            m_dwCaptionBrand = pBox->GetBrand();
        }
    }
    // The record under the mouse is handed to the box's logic, null when there is none. Captions
    // stay off during a first visit.
    if (m_bCaptions && pBox && pBox->GetLogic())
        pBox->GetLogic()->m_pData1 = g_ShireMgr.GetHoverMsg(x, y);
    return true;
}

bool CShireState::OnRestore()
{
    if (!CBaseState::OnRestore())
        return false;
    g_Person.OnRestore();
    g_SignMgr.OnRestore();
    return true;
}

bool CShireState::OnScreenChange()
{
    if (!CBaseState::OnScreenChange())
        return false;
    g_Person.OnScreenChange();
    g_SignMgr.OnScreenChange();
    return true;
}

void ShireState_Register()
{
    CStateMgr::SetCreateFn(SHIRESTATE_ID, MakeShireState);
    ShireMgr_Register();
}
