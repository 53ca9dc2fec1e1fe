/*
 * Opens and runs the tip dialog, a message box with a pointer that is pushed as a state over the
 * game. Opening works out the pointer's direction and target and keeps them with the text keys in
 * statics, so they must be set before the push. Init reads them back to pick the frame, place the
 * box and load the texts. Button presses and clicks elsewhere arrive as commands, and the command
 * handler closes the dialog. The registration at the end must run first, as it supplies the
 * state's factory and the logics of the sign and arrow.
 */
#include "game/talk/PopupTipState.h"

#include <cstdio>
#include <cstdlib>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/presentation/Logics.h"
#include "game/core/MessageBoxCtrls.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayIds.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInput.h"

char CPopupTipState::s_sTitleVkfID[POPUPTIP_KEY_SIZE] = "";
char CPopupTipState::s_sBodyVkfID[POPUPTIP_KEY_SIZE] = "";
int CPopupTipState::s_xArrowTip = 0;
int CPopupTipState::s_yArrowTip = 0;
int CPopupTipState::s_nArrowDir = POPUPTIP_DIR_NONE;

namespace
{

const char* const kBoxSet = "GAME_POPUPTIPS_DIALOGS";
const char* const kBoxFolder = "GAME_IMAGES_POPUPTIPS_DIALOGS";
const char* const kResumeSet = "GAME_POPUPTIPS_BUTTONS_RESUMEGAME";
const char* const kDisableSet = "GAME_POPUPTIPS_BUTTONS_DISABLETIPS";
// Clicks within this time of opening are swallowed, so a tip that pops up in mid-play is not
// closed by accident.
const DWORD kClickGuardMs = 1500;
const int kTitleChars = 250;
const int kBodyChars = 1000;

CVekGameState* MakePopupTip()
{
    return new CPopupTipState;
}

// A tip may open only in play (or with no play state at all).
bool OutsidePlay()
{
    return Play_StateLives() && g_nPlaySubState != PLAYSUB_PLAY;
}

} // namespace

// ---- Placement -------------------------------------------------------------------

int CPopupTipState::ChooseDirection(int x, int y)
{
    // Directions lie as on a number pad, with 2 below and 8 above, measured from the point 400,
    // 300. (600, 500) gives 3, (400, 450) gives 2 and (700, 320) gives 6. A point near the middle
    // in both axes gives 4 or 6, never 5.
    const bool bFar = std::abs(x - 400) > 99;
    if (std::abs(y - 300) > 99)
    {
        if (y > 300)
            return !bFar ? 2 : x > 400 ? 3 : 1;
        return !bFar ? 8 : x > 400 ? 9 : 7;
    }
    return x > 400 ? 6 : 4;
}

void CPopupTipState::MovePointOffTarget(int nDir, int w, int h, int& x, int& y)
{
    // Moves the point back from the target's centre towards the box. With w and h of 40, direction
    // 2 takes 40 off y, while direction 3 takes 26 off both x and y. Direction 5, or one outside 1
    // to 9, leaves the point alone.
    const int e = (int)(0.65 * h);
    const int f = (int)(0.65 * w);
    switch (nDir)
    {
    case 1: y -= e, x += f; break;
    case 2: y -= h; break;
    case 3: y -= e, x -= f; break;
    case 4: x += w; break;
    case 6: x -= w; break;
    case 7: y += e, x += f; break;
    case 8: y += h; break;
    case 9: y += e, x -= f; break;
    default: break;
    }
}

void CPopupTipState::GetBoxShift(int nDir, int nWidth, int nHeight, int& dx, int& dy)
{
    const int hw = nWidth / 2, hh = nHeight / 2;
    // Indexed by direction, with entry 0 as filler. The box goes to the side away from the target:
    // direction 3 with a 300 by 200 box gives (-150, -100), up and to the left.
    static const int kX[] = {0, 1, 0, -1, 1, 0, -1, 1, 0, -1};
    static const int kY[] = {0, -1, -1, -1, 0, 0, 0, 1, 1, 1};
    const bool bKnown = nDir >= 1 && nDir <= 9;
    dx = bKnown ? kX[nDir] * hw : 0;
    dy = bKnown ? kY[nDir] * hh : 0;
}

// ---- Opening ---------------------------------------------------------------------

bool CPopupTipState::GetTipItemInfo(int nTip, char* pTitleKey, char* pBodyKey, int& w, int& h)
{
    // Both buffers must hold POPUPTIP_KEY_SIZE characters. Null buffers or tip 0 leave the outputs
    // untouched; any other unknown tip clears them and then fails.
    if (!pTitleKey || !pBodyKey || nTip == 0)
        return false;
    pTitleKey[0] = pBodyKey[0] = 0;
    w = h = 0;
    // Tip 1 is the one dialog tip known here. Its size stays 0 by 0, so MovePointOffTarget does
    // not move its point.
    if (nTip != 1)
        return false;
    const char* pName = "HOW_TO_PLAY";
    std::snprintf(pTitleKey, POPUPTIP_KEY_SIZE, "VIS_PT_TITLE_%s", pName);
    std::snprintf(pBodyKey, POPUPTIP_KEY_SIZE, "VIS_PT_BODY_%s", pName);
    return true;
}

bool CPopupTipState::Do(int nTip, int x, int y)
{
    // A tip does not open while a mouse button is held, since the release would then go to the new
    // dialog.
    if (nTip == 0 || plat::IsMouseButtonDown() || g_StateMgr.ExistSaveState() || OutsidePlay())
        return false;
    char szTitle[POPUPTIP_KEY_SIZE], szBody[POPUPTIP_KEY_SIZE];
    int w = 0, h = 0;
    if (!GetTipItemInfo(nTip, szTitle, szBody, w, h))
        return false;
    Do(szTitle, szBody, x, y, nTip == 1 ? POPUPTIP_DIR_NONE : POPUPTIP_DIR_AUTO, w, h, false);
    g_User.SetTipDisplayed(nTip);
    return true;
}

void CPopupTipState::Do(const char* pTitleKey, const char* pBodyKey, int x, int y, int nDir, int w,
                        int h, bool bDarken)
{
    if (g_StateMgr.ExistSaveState())
        return;
    if (nDir == POPUPTIP_DIR_AUTO)
        nDir = ChooseDirection(x, y);
    // The direction is chosen from the original point, before this call moves it; the statics
    // below keep the moved one.
    MovePointOffTarget(nDir, w, h, x, y);
    // A null key is stored as an empty string.
    Vek_StrCopy(s_sTitleVkfID, sizeof(s_sTitleVkfID), pTitleKey ? pTitleKey : "");
    Vek_StrCopy(s_sBodyVkfID, sizeof(s_sBodyVkfID), pBodyKey ? pBodyKey : "");
    s_xArrowTip = x;
    s_yArrowTip = y;
    s_nArrowDir = nDir;
    m_bDoDarken = bDarken;
    m_nBodyFontSize = 14;
    m_nTitleFontSize = 24;
    PushFilled(POPUPTIP_STATE_ID);
}

// ---- The dialog ------------------------------------------------------------------

CPopupTipState::CPopupTipState() : m_dwSetupTick(0) {}

CPopupTipState::~CPopupTipState() {}

bool CPopupTipState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    m_dwSetupTick = GetTickCount();
    g_PlayScreen.dwLastTipTime = g_dwGameTime;
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), kBoxSet);
    // The frames are numbered by direction, so the direction also picks the picture with the
    // matching pointer.
    m_nBoxFrame = s_nArrowDir;
    CImageMgr* pImages = Utils_KelImageMgr();
    if (!pImages)
        return false;
    // The frame is loaded on first use. The second GetImage covers both cases, and a frame still
    // absent makes Init fail before Setup.
    if (!pImages->GetImage(kBoxSet, m_nBoxFrame))
        pImages->LoadImage(kBoxSet, m_nBoxFrame, &g_RezMgr, kBoxFolder);
    CImage* pFrame = pImages->GetImage(kBoxSet, m_nBoxFrame);
    if (!pFrame)
        return false;
    // The pointer touches the point: the box's centre is the point moved by
    // the shift, measured from the middle of the page the box is centred on.
    int dx = 0, dy = 0;
    GetBoxShift(s_nArrowDir, pFrame->GetWidth(), pFrame->GetHeight(), dx, dy);
    CPageMgr* pPages = g_Kel.GetPageMgr();
    CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
    const int cx = pBack ? pBack->GetWidth() / 2 : 512;
    const int cy = pBack ? pBack->GetHeight() / 2 : 384;
    // For the point (700, 500), direction 3, a 300 by 200 frame and a 1024 by 768 page, the
    // adjustments are 38 and 16. The centre is then (550, 400) and the box's lower right corner
    // lies on the point.
    m_nBoxXAdjust = s_xArrowTip + dx - cx;
    m_nBoxYAdjust = s_yArrowTip + dy - cy;
    // Loaded texts are drawn, never used as formats.
    char szTitle[kTitleChars + 1] = "", szBody[kBodyChars + 1] = "";
    VekInfoLoadString(s_sTitleVkfID, szTitle, (int)sizeof(szTitle), "");
    VekInfoLoadString(s_sBodyVkfID, szBody, (int)sizeof(szBody), "");
    Vek_StrCopy(m_sTitleText, sizeof(m_sTitleText), szTitle);
    Vek_StrCopy(m_sBodyText, sizeof(m_sBodyText), szBody);
    m_bTitleTextIsImageName = false;
    Setup(nId, nFlags, pData, nLen);
    // Enter and Escape both resume the game, so neither key can turn the tips off. Set after
    // Setup, so these values are the ones that stand.
    m_nEnterCommand = m_nEscapeCommand = MSGBOX_RESUME;
    Sounds_PopupTip();
    return true;
}

// The tip's two buttons are its own: the standard-button statics do not count.
bool CPopupTipState::AddGuiControls()
{
    // Clears the controls of an earlier call, so building the box again does not double the
    // buttons.
    m_GuiMgr.Term();
    m_GuiMgr.Init(g_hWnd, nullptr);
    const int y = m_nBoxTop + m_nBoxHeight - 54;
    // The two buttons stand evenly about the middle: with the left edge at 100 and a half width of
    // 200 they are at 220 and 380, 80 on each side of 300.
    const int xResume = m_nBoxLeft + m_nBoxHalfWidth / 2 + 20;
    const int xDisable = m_nBoxLeft + m_nBoxHalfWidth * 3 / 2 - 20;
    const DWORD kCommands[2] = {MSGBOX_RESUME, POPUPTIP_CMD_DISABLE};
    for (int i = 0; i < 2; i++)
    {
        auto* pButton = new CMessageBoxButtonCtrl;
        if (!pButton->Init(1, i ? xDisable : xResume, y, kCommands[i], &g_Kel,
                           i ? kDisableSet : kResumeSet, 0, VEKGUI_HOVERHILITE) ||
            !m_GuiMgr.AddControl(pButton, true))
            delete pButton; // a missing set: a click elsewhere still resumes
    }
    return true;
}

bool CPopupTipState::BuildBox(bool bFromWorkPage)
{
    // The texts go onto the back page between setup and finish, so they lie on top of the box and
    // are part of what the finish step handles.
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    SetResetControlBackgrounds(true);
    CDirectSurf* pBack = g_Kel.GetPageMgr()->GetBackPage()->GetSurface();
    const int l = m_nBoxLeft, t = m_nBoxTop, w = m_nBoxWidth, h = m_nBoxHeight;
    const RECT rcTitle = {l + 50, t + 35, l + w - 50, t + 70};
    m_MBDraw.DrawColorText(pBack, m_sTitleText, rcTitle, m_nTitleFontSize, 2, 2, "Cartoon",
                           &g_VekText, 255, 128, 255, 255, 255);
    // The body may use nearly the whole box, including the title's band: in a box 300 high at top
    // 100 it spans 124 to 376, the title 135 to 170.
    const RECT rcBody = {l + 44, t + 24, l + w - 44, t + h - 24};
    m_MBDraw.DrawText(pBack, m_sBodyText, rcBody, m_nBodyFontSize, 1, 1, "Comic", &g_VekText, 255,
                      100);
    return BuildBoxFinish(bFromWorkPage);
}

bool CPopupTipState::OnLButtonUp(unsigned short wKeys, int x, int y)
{
    // The unsigned difference stays right when the tick count wraps round. Returning true marks
    // the click as handled, so it goes no further.
    if (GetTickCount() - m_dwSetupTick < kClickGuardMs)
        return true;
    // The buttons get the click first. The resume is posted rather than run here, because handling
    // it deletes this state while the call would still be inside it.
    if (!m_GuiMgr.OnLButtonUp(wKeys, x, y))
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_RESUME, 0);
    return true;
}

bool CPopupTipState::OnCommand(unsigned short, unsigned long dwId, long)
{
    // Other commands are left unhandled. Both accepted ones close the dialog; the second also
    // turns off the tips.
    if (dwId != MSGBOX_RESUME && dwId != POPUPTIP_CMD_DISABLE)
        return false;
    m_nButtonPressed = (int)dwId;
    if (dwId == POPUPTIP_CMD_DISABLE)
        g_User.SetDisableTips(true);
    OnUpdate();
    // The state below is found and repainted before the pop, while this object still exists. After
    // the pop no member may be touched.
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    // Popping ends and deletes this state.
    g_StateMgr.PopState();
    return true;
}

void PopupTipState_Register()
{
    CStateMgr::SetCreateFn(POPUPTIP_STATE_ID, MakePopupTip);
    // The names must match those DoSign and AddTipArrow pass to AddSprite.
    SetGameLogic("PopupTipSignLogic", PopupTipSignLogic);
    SetGameLogic("PopupTipArrowLogic", PopupTipArrowLogic);
}
