/*
 * Runs a network exchange behind a modal box with a Cancel button and a small animation. Init
 * builds the box and calls StartComm; while the substate is WORKING_SUBSTATE_WORKING, each
 * OnUpdate calls UpdateComm and moves the animation on. An error swaps the picture and waits for
 * the player, and WORKING_SUBSTATE_DONE makes a later OnUpdate pop the state. Closing therefore
 * goes through SetSubState, not through a direct pop.
 */
#include "game/net/WorkingNetCommBaseState.h"

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "game/core/GameKel.h"
#include "game/core/GameKeys.h"
#include "game/core/GameMgr.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekRandom/VekTime.h"

// Static, so the three buffers are shared by all instances and not cleared by Init.
char CWorkingNetCommBaseState::m_sBuf[1024];
char CWorkingNetCommBaseState::m_sEncrypt[4096];
char CWorkingNetCommBaseState::m_sResponse[4096];

namespace
{

const int64_t kAnimationPeriod = 150;
const int kAnimationFrames = 5;
const int64_t kHoldDone = 1500;
const int kAnimationX = 509, kAnimationY = 391;

} // namespace

CWorkingNetCommBaseState::CWorkingNetCommBaseState()
    : m_nSubState(WORKING_SUBSTATE_STARTING), m_nWorkingFrame(kAnimationFrames),
      m_nLastWorkingFrameTime(0), m_nSubStateStartTime(0), m_bHoldDoneBox(false)
{
    m_sBoxText[0] = 0;
}

CWorkingNetCommBaseState::~CWorkingNetCommBaseState() = default;

bool CWorkingNetCommBaseState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    if (!CBaseState::Init(nId, nFlags, pData, nLen))
        return false;
    m_bHoldDoneBox = false;
    m_sBoxText[0] = 0;
    m_nSubStateStartTime = Vek_GetSystemTime_MS();
    // Starting on the last frame with time 0 makes the first display update wrap round and draw
    // frame 1.
    m_nWorkingFrame = kAnimationFrames;
    m_nLastWorkingFrameTime = 0;
    m_sTitleText[0] = m_sBodyText[0] = 0;
    SetSubState(WORKING_SUBSTATE_STARTING);
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), "GAME_WORKING");
    m_nBoxFrame = 1;
    Setup(nId, nFlags, pData, nLen);
    // Started after Setup, so that the box is set up before the exchange can change the substate
    // or the picture.
    StartComm();
    m_nEnterCommand = MSGBOX_OK;
    m_nEscapeCommand = MSGBOX_CANCEL;
    return true;
}

void CWorkingNetCommBaseState::Term()
{
    Finish();
}

void CWorkingNetCommBaseState::SetSubState(int nSubState)
{
    m_nSubState = nSubState;
    // The hold time of the finished box is measured from here, so setting the same substate again
    // restarts it.
    m_nSubStateStartTime = Vek_GetSystemTime_MS();
}

bool CWorkingNetCommBaseState::OnUpdate()
{
    // With m_bHoldDoneBox the box stays for more than 1500 ms: done at 10000, it is still up at
    // 11500 and goes at 11501. Without it the box goes at the first update.
    if (m_nSubState == WORKING_SUBSTATE_DONE &&
        (!m_bHoldDoneBox || Vek_GetSystemTime_MS() - m_nSubStateStartTime > kHoldDone))
    {
        // Popping ends and deletes this state.
        g_StateMgr.PopState();
        return true;
    }
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    if (m_nSubState == WORKING_SUBSTATE_WORKING)
        UpdateComm();
    // Tested again because UpdateComm may have ended the exchange; the animation must not be drawn
    // over an error box.
    if (m_nSubState == WORKING_SUBSTATE_WORKING)
        UpdateWorkingDisplay();
    m_MBDraw.UpdateDisplay(true);
    return false;
}

void CWorkingNetCommBaseState::UpdateWorkingDisplay()
{
    const int64_t nNow = Vek_GetSystemTime_MS();
    if (nNow - m_nLastWorkingFrameTime < kAnimationPeriod)
        return;
    m_nLastWorkingFrameTime = nNow;
    m_nWorkingFrame = m_nWorkingFrame >= kAnimationFrames ? 1 : m_nWorkingFrame + 1;
    CPageMgr* pPages = Utils_KelPageMgr();
    CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
    CImageMgr* pImages = Utils_KelImageMgr();
    if (pBack && pBack->GetSurface() && pImages)
        m_MBDraw.DrawByCenter(kAnimationX, kAnimationY,
                              pImages->GetImageSet("GAME_WORKING_ANIMATION"), m_nWorkingFrame);
}

bool CWorkingNetCommBaseState::OnCommand(unsigned short, unsigned long dwId, long)
{
    // This test also guards the OnUpdate below: it pops the state just when it begins in
    // WORKING_SUBSTATE_DONE, so the object still exists for DoExit.
    if (m_nSubState == WORKING_SUBSTATE_DONE)
        return false;
    if (dwId != MSGBOX_CANCEL && dwId != MSGBOX_NO)
        return false;
    // An exchange that ends in this frame ends first: nothing is cancelled.
    OnUpdate();
    DoExit();
    return true;
}

bool CWorkingNetCommBaseState::OnKeyDown(int nKey, long)
{
    if (m_nSubState == WORKING_SUBSTATE_DONE)
        return false;
    // Escape closes the error box. In the other substates it gives MSGBOX_OK, which OnCommand does
    // not act on.
    if (nKey == kCharEscape)
        KeyCommand(m_nSubState == WORKING_SUBSTATE_ERROR ? MSGBOX_CANCEL : MSGBOX_OK);
    return true;
}

void CWorkingNetCommBaseState::DoExit()
{
    // A running exchange is just cancelled here, with no substate set; otherwise the next updates
    // see WORKING_SUBSTATE_DONE and pop the state.
    if (m_nSubState == WORKING_SUBSTATE_WORKING)
        CancelComm();
    else
        SetSubState(WORKING_SUBSTATE_DONE);
}

bool CWorkingNetCommBaseState::OnRePaint(bool)
{
    if (m_nSubState == WORKING_SUBSTATE_DONE || !g_Kel.IsValid() || !g_Kel.GetPageMgr())
        return false;
    // Painted from back to front: the state below, the dynamic objects, then the box.
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    g_Kel.DrawDynamicObjects();
    return BuildBox(true);
}

bool CWorkingNetCommBaseState::AddGuiControls()
{
    m_nButton1 = ButtonTypeToButtonIndex(MSGBOX_CANCEL);
    m_nButton2 = 0;
    // The base call sees a box 2 less high; the true height is put back at once for later drawing.
    m_nBoxHeight -= 2;
    CMessageBoxState::AddGuiControls();
    m_nBoxHeight += 2;
    return true;
}

bool CWorkingNetCommBaseState::BuildBox(bool bFromWorkPage)
{
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    SetResetControlBackgrounds(true);
    return BuildBoxFinish(bFromWorkPage);
}

void CWorkingNetCommBaseState::SetupNewBox(const char* pBoxImageSetName, int nBoxImageIndex)
{
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), pBoxImageSetName);
    m_nBoxFrame = nBoxImageIndex;
    // The body text comes from m_sBoxText, which has to be filled before this call.
    Vek_StrCopy(m_sBodyText, sizeof(m_sBodyText), m_sBoxText);
    BuildBox(false);
}

void CWorkingNetCommBaseState::DisplayComError()
{
    // Set first, so that OnUpdate stops calling UpdateComm and the animation. The box then stays
    // until a Cancel or No command leads to DoExit.
    SetSubState(WORKING_SUBSTATE_ERROR);
    if (CImageMgr* pImages = Utils_KelImageMgr())
        if (!pImages->GetImage("GAME_MESSAGEBOXES", 1))
            pImages->LoadImage("GAME_MESSAGEBOXES", 1, &g_RezMgr, "GAME_IMAGES_MESSAGEBOXES");
    // The box draws no text: the picture is the message.
    SetupNewBox("GAME_MESSAGEBOXES", 1);
    Sounds_DialogPopup();
}
