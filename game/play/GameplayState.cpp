/*
 * Shows a book of gameplay tips as a message box whose picture is the page itself, with buttons to
 * resume, go forward and go back. g_nTipFrame holds the page, and a table for the play mode turns
 * it into a picture number. Opening the book and turning a page both go through SetImageInfo,
 * which picks and loads the picture; DrawTheImage then sets the box geometry, from which
 * AddGuiControls places the buttons. Closing pops the state and posts TIPSBOOK_CLOSED with the
 * command that closed it.
 */
#include "game/play/GameplayState.h"

#include "cpp/UtilsSprites.h"
#include "game/core/GameKeys.h"

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "game/core/GameMgr.h"
#include "game/core/MessageBoxCtrls.h"
#include "game/levels/LevelIdentity.h"
#include "game/play/PlayState.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/window/PlatWindow.h"

int g_nTipFrame = 1;
int g_nHighestTipFrame = 21;

namespace
{

const int kFlags = VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND;
const char* const kTipsSet = "GAME_TIPS";

// Page counts: career first, endless second. They must stay within the tables below, which are
// indexed by page.
const int s_aMaxFrames[2] = {21, 20};
// Indexed by page from 1; entry 0 is filler. Page 9 shows picture 21 and page 13 shows picture 9.
// The endless table has the same first 20 pages, and career adds page 21 with picture 22.
const int s_aCareerFrames[24] = {0,  1, 2,  3,  4,  5,  6,  7,  8,  21, 16, 17,
                                 15, 9, 10, 11, 18, 12, 13, 20, 14, 22, 0,  0};
const int s_aEndlessFrames[21] = {0,  1,  2, 3,  4,  5,  6,  7,  8,  21, 16,
                                  17, 15, 9, 10, 11, 18, 12, 13, 20, 14};

CVekGameState* MakeGameplay()
{
    return new CGameplayState;
}

} // namespace

// While a save state exists the book is not opened, yet the call still reports success.
bool CGameplayState::Do(bool bDarken)
{
    if (g_StateMgr.ExistSaveState())
        return true;
    return PushDialog(GAMEPLAY_STATE_ID, bDarken);
}

// The range is tested before the table is read; a page outside it, or another play mode, gets
// picture 1.
int CGameplayState::GetTipImage(int nPlayMode, int nPage)
{
    if (nPlayMode == LEVELMODE_CAREER && nPage >= 1 && nPage <= s_aMaxFrames[0])
        return s_aCareerFrames[nPage];
    if (nPlayMode == LEVELMODE_ENDLESS && nPage >= 1 && nPage <= s_aMaxFrames[1])
        return s_aEndlessFrames[nPage];
    return 1;
}

// Also stores the count in g_nHighestTipFrame, on which the Next button and OnCommand rely, so it
// has to run when the book opens. Modes other than endless get the career count.
int CGameplayState::GetMaxTipFrame(int nPlayMode)
{
    g_nHighestTipFrame = nPlayMode == LEVELMODE_ENDLESS ? s_aMaxFrames[1] : s_aMaxFrames[0];
    return g_nHighestTipFrame;
}

bool CGameplayState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    // The page and its limit come first because SetImageInfo chooses the picture from g_nTipFrame.
    // The book therefore opens at page 1 each time.
    g_nTipFrame = 1;
    GetMaxTipFrame(g_Level.Chosen.nMode);
    SetImageInfo();
    // Negative moves the box up from the centre: a picture 400 high on a page 600 high gets its
    // top at 300 - 200 - 70 = 30.
    m_nBoxYAdjust = -70;
    Setup(nId, nFlags, pData, nLen);
    m_nEnterCommand = MSGBOX_OK;
    m_nEscapeCommand = MSGBOX_CANCEL;
    Sounds_GameplayTip();
    return true;
}

void CGameplayState::SetImageInfo()
{
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), kTipsSet);
    m_nBoxFrame = GetTipImage(g_Level.Chosen.nMode, g_nTipFrame);
    CImageMgr* pImages = Utils_KelImageMgr();
    if (!pImages)
        return;
    // The watch cursor is shown only when the picture is not loaded yet, so going back to a loaded
    // page does not make it flicker.
    const bool bBusy = !pImages->GetImage(kTipsSet, m_nBoxFrame);
    if (bBusy)
        plat::SetCursorShape(plat::kCursorWatch);
    pImages->LoadImage(kTipsSet, m_nBoxFrame, &g_RezMgr, "GAME_IMAGES_TIPS");
    if (bBusy)
        plat::SetCursorShape(plat::kCursorArrow);
}

bool CGameplayState::BuildBox(bool bFromWorkPage)
{
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    SetResetControlBackgrounds(true);
    return BuildBoxFinish(bFromWorkPage);
}

// Without a picture or a back page it returns false and leaves the box geometry as it was. The
// geometry is worked out anew for each page, so pictures may differ in size.
bool CGameplayState::DrawTheImage()
{
    CImageMgr* pImages = Utils_KelImageMgr();
    CImage* pPicture = pImages ? pImages->GetImage(kTipsSet, m_nBoxFrame) : nullptr;
    CPageMgr* pPages = Utils_KelPageMgr();
    CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
    if (!pPicture || !pPicture->GetSurface() || !pBack || !pBack->GetSurface())
        return false;
    m_nBoxWidth = pPicture->GetWidth();
    m_nBoxHeight = pPicture->GetHeight();
    m_nBoxHalfWidth = m_nBoxWidth / 2;
    m_nBoxHalfHeight = m_nBoxHeight / 2;
    m_nBoxLeft = pBack->GetWidth() / 2 - m_nBoxHalfWidth + m_nBoxXAdjust;
    m_nBoxTop = pBack->GetHeight() / 2 - m_nBoxHalfHeight + m_nBoxYAdjust;
    m_MBDraw.Draw(m_nBoxLeft, m_nBoxTop, pPicture->GetSurface(), false);
    m_rcBox = RECT{m_nBoxLeft, m_nBoxTop, m_nBoxLeft + m_nBoxWidth, m_nBoxTop + m_nBoxHeight};
    return true;
}

bool CGameplayState::AddGuiControls()
{
    // Runs again at each page turn, so the old buttons are dropped first; the new ones take their
    // position and disabled state from the current page.
    m_GuiMgr.Term();
    m_GuiMgr.Init(g_hWnd, nullptr);
    SetResetControlBackgrounds(true);
    // The centres of the row: with the box top at 30 and a height of 400 the buttons sit at y =
    // 378, 170 to either side of the middle.
    const int x = m_nBoxLeft + m_nBoxHalfWidth, y = m_nBoxTop + m_nBoxHeight - 52;
    struct Button
    {
        int nId, nCommand, dx;
        const char* pSet;
        bool bDisabled;
    };
    const Button kButtons[] = {
        {1001, MSGBOX_OK, 0, "GAME_BUTTONS_TIPS_RESUME", false},
        {1008, TIPSBOOK_NEXT, 170, "GAME_BUTTONS_TIPS_NEXT", g_nTipFrame >= g_nHighestTipFrame},
        {1009, TIPSBOOK_PREVIOUS, -170, "GAME_BUTTONS_TIPS_PREVIOUS", g_nTipFrame <= 1},
    };
    for (const Button& b : kButtons)
    {
        auto* p = new CMessageBoxButtonCtrl;
        if (!p->Init(b.nId, x + b.dx, y, b.nCommand, &g_Kel, b.pSet, 0, kFlags) ||
            !m_GuiMgr.AddControl(p, true))
        {
            // A button the manager did not take still belongs to this method. It is freed and
            // skipped, and the others are still made.
            delete p;
            continue;
        }
        if (b.bDisabled)
            p->SetDisabled();
    }
    return true;
}

bool CGameplayState::OnUpdate()
{
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    // Cleared after the draw, so the setting made by BuildBox or AddGuiControls covers just the
    // first draw with the new buttons.
    SetResetControlBackgrounds(false);
    UpdateMBDisplay(true);
    return true;
}

// Expects g_nTipFrame to hold the new page already. The order matters: the picture number decides
// the box size, and the box size decides where the buttons go.
void CGameplayState::TurnPage(int nCommand)
{
    m_nButtonPressed = nCommand;
    OnUpdate();
    SetImageInfo();
    DrawTheImage();
    AddGuiControls();
    m_GuiMgr.Draw(true);
    SetResetControlBackgrounds(false);
    UpdateMBDisplay(true);
    Sounds_GameplayTipNext();
}

bool CGameplayState::OnCommand(unsigned short, unsigned long dwId, long)
{
    switch (dwId)
    {
    case MSGBOX_OK:
    case MSGBOX_CANCEL:
    case TIPSBOOK_CLOSEOTHER:
    {
        m_nButtonPressed = (int)dwId;
        OnUpdate();
        // Repaints the screen beneath while this state is still on the stack, since Below looks it
        // up from here.
        if (CBaseState* pBelow = Below())
            pBelow->OnRePaint(true);
        g_StateMgr.PopState();
        // Posted rather than called, so it is handled after the pop. From PopState on only the
        // argument and globals are used, no members.
        PostMessageTVR5(g_hWnd, WM_COMMAND, TIPSBOOK_CLOSED, (LPARAM)dwId);
        return true;
    }
    case TIPSBOOK_PREVIOUS:
        // The limit is checked here too, not just by disabling the button, so a command from
        // elsewhere cannot move the page below 1.
        if (g_nTipFrame <= 1)
        {
            Sounds_BadClick();
            return true;
        }
        --g_nTipFrame;
        TurnPage((int)dwId);
        return true;
    case TIPSBOOK_NEXT:
        if (g_nTipFrame >= g_nHighestTipFrame)
        {
            Sounds_BadClick();
            return true;
        }
        ++g_nTipFrame;
        TurnPage((int)dwId);
        return true;
    default: return false;
    }
}

// Escape closes with MSGBOX_OK just like Return and Space. Other keys do nothing but still count
// as handled.
bool CGameplayState::OnKeyDown(int nKey, long)
{
    if (nKey == kCharReturn || nKey == kCharEscape || nKey == kCharSpace)
        PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_OK, (LPARAM)m_nID);
    return true;
}

void GameplayState_Register()
{
    CStateMgr::SetCreateFn(GAMEPLAY_STATE_ID, MakeGameplay);
}
