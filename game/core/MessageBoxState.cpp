/*
 * Runs modal dialogs as states pushed over the running one. Do and DoVkf check that no dialog is
 * up, fill the class statics and push the state; Init and Setup then repaint the state below, draw
 * the frame, title and body into the back page and add the buttons. Clicks and keys arrive as
 * commands in OnCommand, which pops the state and posts MSGBOX_CLOSED. The statics describe one
 * dialog at a time, so they are written only after the check and put back by Finish. Dialogs
 * deriving from the class can replace BuildBox and AddGuiControls and keep the rest.
 */
#include "game/core/MessageBoxState.h"

#include "cpp/UtilsSprites.h"
#include "game/core/GameKeys.h"
#include <cctype>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "game/core/GameConfig.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/core/MessageBoxCtrls.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"

namespace
{

// Points into the m_MBDraw member of the dialog set up last and owns nothing; Finish must null it
// before that dialog is gone.
CMessageBoxDrawVekFontKel32* s_pMBDraw = nullptr;
// While true, each button or check control that draws itself drops its kept pixels and takes new
// ones from the back page.
bool s_bResetControlBackgrounds = false;

// The index into this table is what m_nButton1 to m_nButton4 hold; index 0 stands for no button.
// The image sets below use the same index, so an entry added to one table needs its partner at the
// same place in the other.
const int s_aryButtonIDs[MSGBOX_NUM_BUTTONS] = {
    0,           MSGBOX_OK,           MSGBOX_CANCEL,    MSGBOX_YES,      MSGBOX_NO,
    MSGBOX_NEXT, MSGBOX_BACK,         MSGBOX_MOREGAMES, MSGBOX_NOTHANKS, MSGBOX_SUBMIT,
    MSGBOX_SEND, MSGBOX_CONTINUEGAME, MSGBOX_NEWGAME};
const char* const s_aryButtonSets[MSGBOX_NUM_BUTTONS] = {nullptr,
                                                         "GAME_BUTTONS_OK",
                                                         "GAME_BUTTONS_CANCEL",
                                                         "GAME_BUTTONS_YES",
                                                         "GAME_BUTTONS_NO",
                                                         "GAME_BUTTONS_NEXT",
                                                         "GAME_BUTTONS_BACK",
                                                         "GAME_BUTTONS_MOREGAMES",
                                                         "GAME_BUTTONS_DLGNOTHANKS",
                                                         "GAME_BUTTONS_DLGSUBMIT",
                                                         "GAME_BUTTONS_SEND",
                                                         "GAME_BUTTONS_CONTINUEGAME",
                                                         "GAME_BUTTONS_NEWGAME"};

const char* const kBoxSet = "GAME_MESSAGEBOXES";
const char* const kDefaultHeaders = "GAME_MESSAGEBOXHEADERS_DEFAULT";
const char* const kGameTitle = "Tovarra: The Heritage Era";
// Stands in for the width of a button whose picture cannot be found, so that the row can still be
// laid out.
const int kDefaultButtonWidth = 108;

// Text styles of the box.
struct Style
{
    const char* pFont;
    unsigned char nTextOpacity, nShadowOpacity;
    int r, g, b;
};
// The colour here is that of the letters; the shadow's colour is given at each call, while its
// opacity comes from the style.
const Style kTitleStyle = {"Title", 255, 128, 78, 46, 1};
const Style kBodyStyle = {"Primary", 255, 200, 48, 26, 10};

void UpperCase(char* p)
{
    // The cast matters: toupper is undefined for negative values, which a signed char gives for
    // bytes above 127.
    for (; *p; ++p)
        *p = (char)std::toupper((unsigned char)*p);
}

CVekGameState* MakeMessageBox()
{
    return new CMessageBoxState;
}

} // namespace

int CMessageBoxState::m_nID = 0;
char CMessageBoxState::m_sTitleText[256] = "";
bool CMessageBoxState::m_bTitleTextIsImageName = false;
char CMessageBoxState::m_sBodyText[3024] = "";
// A table index, not a command: 1 is the OK button, so a dialog pushed without any choice of
// buttons still gets one.
int CMessageBoxState::m_nButton1 = 1;
int CMessageBoxState::m_nButton2 = 0;
int CMessageBoxState::m_nButton3 = 0;
int CMessageBoxState::m_nButton4 = 0;
int CMessageBoxState::m_nBodyFontSize = 16;
int CMessageBoxState::m_nTitleFontSize = 28;
int CMessageBoxState::m_nBoxID = 1;
int CMessageBoxState::m_nFlags = 17;
int CMessageBoxState::m_nBoxXAdjust = 0;
int CMessageBoxState::m_nBoxYAdjust = 0;
int CMessageBoxState::m_nTextYAdjust = 0;
int CMessageBoxState::m_nTitleResID = 0;
int CMessageBoxState::m_nBodyResID = 0;
bool CMessageBoxState::m_bDoDarken = false;
bool CMessageBoxState::m_bDoFades = false;
bool CMessageBoxState::m_bDialogTransitionFade = false;
bool CMessageBoxState::m_bDontUpperCaseBodyText = false;
int CMessageBoxState::m_nButtonPressed = 0;
bool CMessageBoxState::m_bDestructive = false;

namespace
{
// A mark for the next Do only; Begin moves it into m_bDestructive, which then describes the box
// that is up.
bool s_bNextDestructive = false;
int s_nCommandAfterClose = 0;
long s_lParamAfterClose = 0;
} // namespace

void CMessageBoxState::ResetStatics()
{
    // Must come first: it sets the title size to 20, and the 28 of a fresh run is written over
    // that two lines down.
    ResetAfterClose();
    s_bNextDestructive = false;
    m_nTitleFontSize = 28;
    m_bDoDarken = m_bDoFades = m_bDialogTransitionFade = m_bDontUpperCaseBodyText = false;
    m_nButtonPressed = 0;
    s_pMBDraw = nullptr;
    s_bResetControlBackgrounds = false;
}

// Leaves the statics describing a plain box with one OK button. s_bNextDestructive is not touched,
// as it belongs to a box still to be opened, not to the one closing.
void CMessageBoxState::ResetAfterClose()
{
    m_nID = 0;
    m_sTitleText[0] = 0;
    m_bTitleTextIsImageName = false;
    m_sBodyText[0] = 0;
    m_nButton1 = 1;
    m_nButton2 = m_nButton3 = m_nButton4 = 0;
    m_nBodyFontSize = 16;
    m_nTitleFontSize = 20;
    m_nBoxID = 1;
    m_nFlags = 17;
    m_nBoxXAdjust = m_nBoxYAdjust = m_nTextYAdjust = 0;
    m_nTitleResID = m_nBodyResID = 0;
    m_bDestructive = false;
    s_nCommandAfterClose = 0;
    s_lParamAfterClose = 0;
}

void CMessageBoxState::SetNextDestructive()
{
    s_bNextDestructive = true;
}

void CMessageBoxState::SetCommandAfterClose(int nCommand, long lParam)
{
    // 0 means no command: OnCommand posts one only when this is not zero.
    s_nCommandAfterClose = nCommand;
    s_lParamAfterClose = lParam;
}

CMessageBoxDrawVekFontKel32* CMessageBoxState::GetMBDraw()
{
    return s_pMBDraw;
}

bool CMessageBoxState::GetResetControlBackgrounds()
{
    return s_bResetControlBackgrounds;
}

void CMessageBoxState::SetResetControlBackgrounds(bool b)
{
    s_bResetControlBackgrounds = b;
}

int CMessageBoxState::ButtonTypeToButtonIndex(int nCommand)
{
    // Command 0 finds index 0, and an unknown command falls through to the same 0, so both end up
    // as no button.
    for (int i = 0; i < MSGBOX_NUM_BUTTONS; ++i)
        if (s_aryButtonIDs[i] == nCommand)
            return i;
    return 0;
}

int CMessageBoxState::ButtonIndexToButtonType(int nIndex)
{
    // The range test lets callers pass any index; one outside the table counts as no button.
    return nIndex >= 0 && nIndex < MSGBOX_NUM_BUTTONS ? s_aryButtonIDs[nIndex] : 0;
}

const char* CMessageBoxState::ButtonIndexToImageSet(int nIndex)
{
    return nIndex >= 0 && nIndex < MSGBOX_NUM_BUTTONS ? s_aryButtonSets[nIndex] : nullptr;
}

// The return value depends on the '|' alone, not on how much was copied: "ab\|cd" with a buffer of
// 2 gives "a" and returns the text "cd". A '|' at the very end returns an empty string, not null,
// so one more, empty column follows.
const char* CMessageBoxState::CopyColumn(const char* pText, char* pOut, size_t nOutSize)
{
    const char* pEnd = std::strchr(pText, '|');
    size_t n = pEnd ? (size_t)(pEnd - pText) : std::strlen(pText);
    // Without this test nOutSize - 1 would wrap round to a huge size and the copy would run past
    // the buffer.
    if (nOutSize == 0)
        return pEnd ? pEnd + 1 : nullptr;
    if (n > nOutSize - 1)
        n = nOutSize - 1;
    std::memcpy(pOut, pText, n);
    pOut[n] = 0;
    return pEnd ? pEnd + 1 : nullptr;
}

// ---- Opening ----------------------------------------------------------------

namespace
{

// The statics every Do fills; false while a dialog is up.
bool Begin(int nID, const char* pTitle, int b1, int b2, int b3, int b4, bool bTitleIsImage,
           int nBodyFontSize, bool bDarken, int nBoxID, int nFlags)
{
    // Taken and cleared before the check, so the mark of a refused box cannot pass to a later one
    // that destroys nothing.
    const bool bDestructive = s_bNextDestructive;
    s_bNextDestructive = false;
    if (g_StateMgr.ExistSaveState())
        return false;
    // From here on the statics are free to be written. The title size, the offsets and the command
    // after close are no parameters and keep their values, so what a caller set ahead of Do
    // applies to this box.
    CMessageBoxState::m_bDestructive = bDestructive;
    CMessageBoxState::m_nID = nID;
    Vek_StrCopy(CMessageBoxState::m_sTitleText, sizeof(CMessageBoxState::m_sTitleText),
                pTitle ? pTitle : "");
    CMessageBoxState::m_bTitleTextIsImageName = bTitleIsImage;
    // An image name keeps its case because it is looked up as a set; other languages keep theirs
    // as well.
    if (!bTitleIsImage && g_Config.bLanguageIsEnglish)
        UpperCase(CMessageBoxState::m_sTitleText);
    // The commands become table indices here, the form that AddGuiControls and OnKeyDown expect.
    CMessageBoxState::m_nButton1 = CMessageBoxState::ButtonTypeToButtonIndex(b1);
    CMessageBoxState::m_nButton2 = CMessageBoxState::ButtonTypeToButtonIndex(b2);
    CMessageBoxState::m_nButton3 = CMessageBoxState::ButtonTypeToButtonIndex(b3);
    CMessageBoxState::m_nButton4 = CMessageBoxState::ButtonTypeToButtonIndex(b4);
    CMessageBoxState::m_nBodyFontSize = nBodyFontSize;
    CMessageBoxState::m_bDoDarken = bDarken;
    CMessageBoxState::m_nBoxID = nBoxID;
    CMessageBoxState::m_nFlags = nFlags;
    return true;
}

} // namespace

bool CMessageBoxState::PushFilled(unsigned nStateId)
{
    if (g_StateMgr.PushState(nStateId, 0, nullptr, 0))
        return true;
    // Refused or failed: nothing may take the statics meant for it. A box
    // already up keeps its own (the callers check first).
    if (!g_StateMgr.ExistSaveState())
        ResetAfterClose();
    return false;
}

bool CMessageBoxState::PushDialog(unsigned nStateId, bool bDarken)
{
    // Checked here as well as in the push, because m_bDoDarken is written first and belongs to the
    // dialog already up.
    if (g_StateMgr.ExistSaveState())
        return false;
    m_bDoDarken = bDarken;
    return PushFilled(nStateId);
}

void CMessageBoxState::Do(int nID, int nTitleRes, int nBodyRes, int b1, int b2, int b3, int b4,
                          bool bTitleIsImage, int nBodyFontSize, bool bDarken, int nBoxID,
                          int nFlags)
{
    // Begin will not be reached, so the destructive mark has to be cleared here. Otherwise this
    // overload only turns the title into text and passes on to the next, which does the same for
    // the body.
    if (g_StateMgr.ExistSaveState())
    {
        s_bNextDestructive = false;
        return;
    }
    // Starts as an empty string, so the title is valid text even when nothing is loaded; its 252
    // characters at most fit into m_sTitleText.
    char szTitle[253] = "";
    LoadString(nullptr, (UINT)nTitleRes, szTitle, (int)sizeof(szTitle));
    Do(nID, szTitle, nBodyRes, b1, b2, b3, b4, bTitleIsImage, nBodyFontSize, bDarken, nBoxID,
       nFlags);
}

void CMessageBoxState::Do(int nID, const char* pTitle, int nBodyRes, int b1, int b2, int b3, int b4,
                          bool bTitleIsImage, int nBodyFontSize, bool bDarken, int nBoxID,
                          int nFlags)
{
    if (g_StateMgr.ExistSaveState())
    {
        s_bNextDestructive = false;
        return;
    }
    // Larger than the title's buffer but still well within m_sBodyText, so the later copy does not
    // cut it.
    char szBody[1022] = "";
    LoadString(nullptr, (UINT)nBodyRes, szBody, (int)sizeof(szBody));
    Do(nID, pTitle, szBody, b1, b2, b3, b4, bTitleIsImage, nBodyFontSize, bDarken, nBoxID, nFlags);
}

void CMessageBoxState::Do(int nID, const char* pTitle, const char* pBody, int b1, int b2, int b3,
                          int b4, bool bTitleIsImage, int nBodyFontSize, bool bDarken, int nBoxID,
                          int nFlags)
{
    if (!Begin(nID, pTitle, b1, b2, b3, b4, bTitleIsImage, nBodyFontSize, bDarken, nBoxID, nFlags))
        return;
    // Copied only after Begin has agreed, so a refused call leaves the text of the dialog on
    // screen alone.
    Vek_StrCopy(m_sBodyText, sizeof(m_sBodyText), pBody ? pBody : "");
    PushFilled(MSGBOX_STATE_ID);
}

void CMessageBoxState::DoVkf(int nID, const char* pTitle, const char* pBodyKey, int b1, int b2,
                             int b3, int b4, bool bTitleIsImage, int nBodyFontSize, bool bDarken,
                             int nBoxID)
{
    if (!Begin(nID, pTitle, b1, b2, b3, b4, bTitleIsImage, nBodyFontSize, bDarken, nBoxID, 17))
        return;
    // The key is looked up only once Begin has agreed; a missing key gives the empty default and
    // so a box without body text.
    char szBody[1024] = "";
    VekInfoLoadString(pBodyKey, szBody, (int)sizeof(szBody) - 1, "");
    Vek_StrCopy(m_sBodyText, sizeof(m_sBodyText), szBody);
    PushFilled(MSGBOX_STATE_ID);
}

// ---- Life cycle -------------------------------------------------------------

CMessageBoxState::CMessageBoxState()
    : m_nBoxFrame(1), m_nState(0), m_dwStateTime(0), m_nEnterCommand(MSGBOX_OK),
      m_nEscapeCommand(MSGBOX_OK), m_nScreenWidth(0), m_nScreenHeight(0), m_nBoxWidth(0),
      m_nBoxHeight(0), m_nScreenCenterX(0), m_nScreenCenterY(0), m_nBoxHalfWidth(0),
      m_nBoxHalfHeight(0), m_nBoxLeft(0), m_nBoxTop(0), m_rcBox(), m_dwSavedGameTime(0),
      m_bSetUp(false)
{
    m_sBoxSetName[0] = 0;
}

CMessageBoxState::~CMessageBoxState()
{
    // Only when Term has not run since Setup. Finish clears the flag, so an ordinary close does
    // not reset the statics a second time here, when they may already describe another dialog.
    if (m_bSetUp)
        Finish();
    m_GuiMgr.Term();
    m_MBDraw.Term();
}

// The state the dialog was pushed over. There may be none, so callers test the result.
CBaseState* CMessageBoxState::Below() const
{
    return CBaseState::FromState(g_StateMgr.GetSaveState());
}

bool CMessageBoxState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    s_bResetControlBackgrounds = false;
    Vek_StrCopy(m_sBoxSetName, sizeof(m_sBoxSetName), kBoxSet);
    // The box id doubles as the number of the frame picture within the set; the picture is loaded
    // only if the set does not have it yet.
    m_nBoxFrame = m_nBoxID;
    if (CImageMgr* pImages = Utils_KelImageMgr())
        if (!pImages->GetImage(kBoxSet, m_nBoxFrame))
            pImages->LoadImage(kBoxSet, m_nBoxFrame, &g_RezMgr, "GAME_IMAGES_MESSAGEBOXES");
    // Defaults for boxes whose buttons set neither: one with only a Next button, say, still closes
    // on Return, as MSGBOX_OK is a command OnCommand accepts.
    m_nEnterCommand = m_nEscapeCommand = MSGBOX_OK;
    // Boxes over the town sit 30 pixels higher.
    if (g_StateMgr.GetSaveState() && m_nBoxYAdjust == 0 && g_StateMgr.GetSaveState()->GetID() == 4)
        m_nBoxYAdjust = -30;
    // Comes last because it paints the box with the frame number and offset set above, and its
    // buttons overwrite the default key commands. Its result is not passed on.
    Setup(nId, nFlags, pData, nLen);
    return true;
}

bool CMessageBoxState::Setup(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    // Saved and flagged before anything can fail, so that Finish puts the clock back even after a
    // set-up that stopped halfway.
    m_dwSavedGameTime = g_dwGameTime;
    m_bSetUp = true;
    // Must be set before BuildBox: the controls fetch the drawer through GetMBDraw and draw
    // nothing without it.
    s_pMBDraw = &m_MBDraw;
    CPageMgr* pPages = Utils_KelPageMgr();
    CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
    if (!pBack || !pBack->GetSurface())
        return false;
    // The whole page, until BuildBoxSetup replaces it with the frame's rectangle.
    m_rcBox = pBack->GetSurface()->GetRect();
    // The base's Init clears the base's members only.
    if (!CBaseState::Init(nId, nFlags, pData, nLen))
        return false;
    // The state below repaints first so that the box is then built over a fresh picture of it.
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    g_Kel.DrawDynamicObjects();
    m_MBDraw.Init(&g_Kel, true, false, true);
    // Virtual, so a derived dialog paints its own contents at this point.
    BuildBox(true);
    // States 21 and 27 open without the popup sound.
    if (nId != 21 && nId != 27)
        Sounds_DialogPopup();
    Vek_ForceShowCursor();
    return true;
}

void CMessageBoxState::Term()
{
    Finish();
}

void CMessageBoxState::Finish()
{
    // Copied before the teardown, which clears m_bSetUp; the copies decide below whether there is
    // a clock to put back.
    const bool bSetUp = m_bSetUp;
    const DWORD dwSaved = m_dwSavedGameTime;
    CBaseState::Term();
    m_GuiMgr.Term();
    m_MBDraw.Term();
    Clear();
    m_bSetUp = false;
    // A dialog whose Init failed before its set-up leaves no statics either.
    ResetAfterClose();
    // A second call stops here, since the saved time would by then be stale. On the first, a
    // dialog opened at 5000 and closed at 9000 sets the clock back to 5000.
    if (!bSetUp)
        return;
    // The time spent in the dialog does not count.
    g_dwGameTime = dwSaved;
    // Compared first, so that a drawer installed by another dialog in the meantime stays in place.
    if (s_pMBDraw == &m_MBDraw)
        s_pMBDraw = nullptr;
}

void CMessageBoxState::Clear()
{
    CBaseState::Clear();
}

void CMessageBoxState::SetSubState(int n)
{
    // The time of the change is kept with the new value, on the game clock.
    m_nState = n;
    m_dwStateTime = g_dwGameTime;
}

bool CMessageBoxState::UpdateMBDisplay(bool bForce)
{
    return m_MBDraw.UpdateDisplay(bForce);
}

// ---- Building ---------------------------------------------------------------

bool CMessageBoxState::BuildBoxSetup(bool bFromWorkPage)
{
    CPageMgr* pPages = Utils_KelPageMgr();
    if (!pPages)
        return false;
    // Starts from a clean page, so a rebuild does not draw over the previous box.
    if (bFromWorkPage)
        pPages->CopyWorkPageToBackPage();
    else
        pPages->CopyViewPageToBackPage();
    CImageMgr* pImages = g_Kel.GetImageMgr();
    CImage* pFrame = pImages ? pImages->GetImage(m_sBoxSetName, m_nBoxFrame) : nullptr;
    CVirtPage* pBack = pPages->GetBackPage();
    if (!pFrame || !pFrame->GetSurface() || !pBack || !pBack->GetSurface())
        return false;
    m_nScreenWidth = pBack->GetWidth();
    m_nScreenHeight = pBack->GetHeight();
    m_nBoxWidth = pFrame->GetWidth();
    m_nBoxHeight = pFrame->GetHeight();
    m_nScreenCenterX = m_nScreenWidth / 2;
    m_nScreenCenterY = m_nScreenHeight / 2;
    m_nBoxHalfWidth = m_nBoxWidth / 2;
    m_nBoxHalfHeight = m_nBoxHeight / 2;
    // The offsets move the box from the centre: a 400 by 300 frame on an 800 by 600 page with a y
    // offset of -30 gets left 200 and top 300 - 150 - 30 = 120.
    m_nBoxLeft = m_nScreenCenterX - m_nBoxHalfWidth + m_nBoxXAdjust;
    m_nBoxTop = m_nScreenCenterY - m_nBoxHalfHeight + m_nBoxYAdjust;
    m_MBDraw.Draw(m_nBoxLeft, m_nBoxTop, pFrame->GetSurface(), false);
    // Right and bottom lie just outside the frame; the box above gives 200, 120, 600, 420.
    m_rcBox = RECT{m_nBoxLeft, m_nBoxTop, m_nBoxLeft + m_nBoxWidth, m_nBoxTop + m_nBoxHeight};
    return true;
}

bool CMessageBoxState::BuildBox(bool bFromWorkPage)
{
    if (!BuildBoxSetup(bFromWorkPage))
        return false;
    // The page has just been painted anew, so pixels kept by controls that outlive this rebuild
    // are out of date.
    s_bResetControlBackgrounds = true;
    CDirectSurf* pBack = g_Kel.GetPageMgr()->GetBackPage()->GetSurface();
    CImageMgr* pImages = g_Kel.GetImageMgr();
    const int l = m_nBoxLeft, t = m_nBoxTop, w = m_nBoxWidth, h = m_nBoxHeight;
    auto title = [&](const char* pText, int nSize, int sr, int sg, int sb)
    {
        const Style& s = kTitleStyle;
        m_MBDraw.DrawColorShadowTextEx(pBack, pText, l + 50, t + 39, l + w - 50, t + 90, nSize, 0,
                                       0, s.pFont, &g_VekText, s.nTextOpacity, s.nShadowOpacity,
                                       s.r, s.g, s.b, sr, sg, sb, DT_CENTER | DT_WORDBREAK);
    };
    auto body = [&](const char* pText, int nLeft, int nRight, int nSize, DWORD dwFormat)
    {
        const Style& s = kBodyStyle;
        m_MBDraw.DrawColorShadowTextEx(pBack, pText, nLeft, t + 60 + m_nTextYAdjust, nRight,
                                       t + h - 40 + m_nTextYAdjust, nSize, 0, 0, s.pFont,
                                       &g_VekText, s.nTextOpacity, s.nShadowOpacity, s.r, s.g, s.b,
                                       0, 0, 0, dwFormat);
    };

    // Only remembered here and drawn after the body, so the picture lies over any text it meets.
    CImage* pHeader = nullptr;
    if (m_bTitleTextIsImageName)
    {
        CImageSet* pSet = pImages->GetImageSet(m_sTitleText);
        // Three steps: the named set, then the default headers, and if neither exists the game's
        // title as text.
        if (!pSet)
            pSet = pImages->GetImageSet(kDefaultHeaders);
        if (pSet)
            pHeader = pSet->GetImage(m_nBoxID); // a set without the image: nothing
        else
        {
            char szTitle[128];
            VekInfoLoadString("GAME_TITLE", szTitle, (int)sizeof(szTitle), kGameTitle);
            if (g_Config.bLanguageIsEnglish)
                UpperCase(szTitle);
            title(szTitle, m_nTitleFontSize + 10, 242, 101, 34);
        }
    }
    else
        title(m_sTitleText, m_nTitleFontSize + 16, 0, 0, 0);

    if (m_nBoxFrame == 2)
    {
        // Columns split at '|'; those that would start beyond the frame are
        // not drawn.
        const char* p = m_sBodyText;
        // The test comes down to 150 + 500 * i < w: in a frame 1000 wide, columns start at 150 and
        // 650, and a third at 1150 is left out. CopyColumn returns null after the last column,
        // which also ends the loop.
        for (int i = 0; p && l + 150 + 500 * i < l + w; ++i)
        {
            // As large as the whole body, so no column is ever cut.
            char szPart[sizeof(m_sBodyText)];
            p = CopyColumn(p, szPart, sizeof(szPart));
            body(szPart, l + 150 + 500 * i, l + 150 + 500 * (i + 1) - 5, m_nBodyFontSize + 5,
                 DT_CENTER);
        }
    }
    else
        body(m_sBodyText, l + 90, l + w - 90, m_nBodyFontSize + 7, DT_CENTER | DT_WORDBREAK);

    // The picture is centred 50 pixels below the top of the box: with a top of 120, one 40 high
    // starts at 150.
    if (pHeader && pHeader->GetSurface())
        m_MBDraw.Draw(m_nScreenCenterX - 3 - pHeader->GetWidth() / 2,
                      m_nScreenCenterY - m_nBoxHalfHeight + 50 + m_nBoxYAdjust -
                          pHeader->GetHeight() / 2,
                      pHeader->GetSurface(), false);
    return BuildBoxFinish(bFromWorkPage);
}

bool CMessageBoxState::BuildBoxFinish(bool)
{
    AddGuiControls();
    m_GuiMgr.Draw(true);
    // Must drop once the controls have drawn: a control that retook its pixels now would keep its
    // own picture as background.
    s_bResetControlBackgrounds = false;
    UpdateMBDisplay(true);
    return true;
}

bool CMessageBoxState::AddGuiControls()
{
    // The first button decides: without it the others are ignored too, and controls already in the
    // manager stay.
    if (m_nButton1 <= 0)
        return true;
    // Every rebuild comes through here, so the old buttons must go or each repaint would add
    // another set.
    m_GuiMgr.Term();
    m_GuiMgr.Init(g_hWnd, nullptr);
    s_bResetControlBackgrounds = false;
    // Empty places are closed up: indices 1, 0, 4, 0 become 1, 4 with n = 2, so the layout depends
    // on the count alone.
    int aButtons[4] = {m_nButton1, 0, 0, 0};
    int n = 1;
    for (int b : {m_nButton2, m_nButton3, m_nButton4})
        if (b > 0)
            aButtons[n++] = b;
    CImageMgr* pImages = g_Kel.GetImageMgr();
    auto width = [&](int k)
    {
        CImage* p = pImages ? pImages->GetImage(ButtonIndexToImageSet(aButtons[k]), 1) : nullptr;
        return p ? p->GetWidth() : kDefaultButtonWidth;
    };
    // The x values below are centres of buttons, and y puts the row 55 pixels above the bottom of
    // the box.
    const int L = m_nBoxLeft, W = m_nBoxWidth, C = L + W / 2;
    const int y = m_nBoxTop + m_nBoxHeight - 55;
    int x[4] = {C, 0, 0, 0};
    if (n == 2)
    {
        // Leaves 10 pixels between buttons of equal width: with C 400 and width 108 the centres
        // are 341 and 459, the edges 395 and 405.
        x[0] = C - (width(0) + 10) / 2;
        x[1] = x[0] + width(0) + 10;
    }
    else if (n == 3)
    {
        // The outer buttons keep 30 pixels from the sides: L 200, W 400 and widths of 108 give
        // 284, 400 and 516.
        x[0] = L + 30 + width(0) / 2;
        x[1] = C;
        x[2] = L + W - 30 - width(2) / 2;
    }
    else if (n == 4)
    {
        x[0] = L + 16;
        x[3] = L + W - 16;
        const int s = (x[3] - x[0]) / 3;
        // Counted from both ends, so what the division drops goes to the middle: from 216 and 584
        // the step is 122, giving 338 and 462 and gaps of 122, 124 and 122.
        x[1] = x[0] + s;
        x[2] = x[3] - s;
    }
    for (int i = 0; i < n; ++i)
    {
        const int nIndex = aButtons[i];
        const int nCommand = ButtonIndexToButtonType(nIndex);
        CMessageBoxButtonCtrl* pButton = new CMessageBoxButtonCtrl;
        // All buttons share control id 1; the command is what tells them apart.
        pButton->Init(1, x[i], y, nCommand, &g_Kel, ButtonIndexToImageSet(nIndex), 0,
                      VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND);
        if (!m_GuiMgr.AddControl(pButton, true))
            delete pButton; // a missing set: the keys still answer
        // Return follows OK or Yes and Escape follows Cancel or No; where two buttons claim the
        // same key, the later one has it. Other buttons leave the keys alone.
        switch (nCommand)
        {
        case MSGBOX_OK: m_nEnterCommand = MSGBOX_OK; break;
        case MSGBOX_CANCEL: m_nEscapeCommand = MSGBOX_CANCEL; break;
        case MSGBOX_YES: m_nEnterCommand = MSGBOX_YES; break;
        case MSGBOX_NO: m_nEscapeCommand = MSGBOX_NO; break;
        default: break;
        }
    }
    return true;
}

// ---- Frames and input -------------------------------------------------------

bool CMessageBoxState::OnUpdate()
{
    // The controls draw into the back page first; only then does the display update bring it to
    // the screen.
    m_GuiMgr.Update();
    m_GuiMgr.Draw(false);
    s_bResetControlBackgrounds = false;
    UpdateMBDisplay(true);
    return true;
}

bool CMessageBoxState::OnPaint()
{
    UpdateMBDisplay(true);
    return true;
}

bool CMessageBoxState::OnRePaint(bool)
{
    if (!g_Kel.IsValid() || !g_Kel.GetPageMgr())
        return false;
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    g_Kel.DrawDynamicObjects();
    // Raised before the virtual BuildBox, so that controls drawn by an override can retake their
    // pixels as well.
    s_bResetControlBackgrounds = true;
    BuildBox(true);
    return true;
}

void CMessageBoxState::KeyCommand(int nCommand)
{
    // Posted, not handled at once: the command pops and deletes this state, which must not happen
    // while its own key handler is still running.
    PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)nCommand, (LPARAM)m_nID);
}

bool CMessageBoxState::OnKeyDown(int nKey, long)
{
    // Tells whether the box shows the button, so that Y and N do nothing in a box without Yes or
    // No.
    auto holds = [](int nCommand)
    {
        const int i = ButtonTypeToButtonIndex(nCommand);
        return m_nButton1 == i || m_nButton2 == i || m_nButton3 == i || m_nButton4 == i;
    };
    // In a destructive box with Yes and No, Return and Space send No and only Y sends Yes;
    // otherwise Return and Space send Yes.
    switch (nKey)
    {
    case kCharReturn:
    case kCharSpace:
        // A stray key must not destroy anything: it gives the safe answer.
        KeyCommand(m_bDestructive ? m_nEscapeCommand : m_nEnterCommand);
        break;
    case kCharEscape: KeyCommand(m_nEscapeCommand); break;
    // The window gives the lower-case letter without Shift: both answer.
    case 'Y':
    case 'y':
        if (holds(MSGBOX_YES))
            KeyCommand(m_nEnterCommand);
        break;
    case 'N':
    case 'n':
        if (holds(MSGBOX_NO))
            KeyCommand(m_nEscapeCommand);
        break;
    default: break;
    }
    return true;
}

bool CMessageBoxState::OnMouseMove(unsigned short wKeys, int x, int y)
{
    return m_GuiMgr.OnMouseMove(wKeys, x, y);
}

bool CMessageBoxState::OnLButtonDown(unsigned short wKeys, int x, int y)
{
    // The manager's answer is dropped, so a click beside the buttons returns true as well.
    m_GuiMgr.OnLButtonDown(wKeys, x, y);
    return true;
}

bool CMessageBoxState::OnLButtonUp(unsigned short wKeys, int x, int y)
{
    m_GuiMgr.OnLButtonUp(wKeys, x, y);
    return true;
}

bool CMessageBoxState::OnCommand(unsigned short, unsigned long dwId, long)
{
    // Accepts any command in the table, not just those of the buttons shown, as the default key
    // commands may have no button.
    bool bInTable = false;
    for (int c : s_aryButtonIDs)
        bInTable = bInTable || (unsigned long)c == dwId;
    if (!bInTable)
        return false;
    // Outlives the close, since ResetAfterClose leaves it alone; the receiver of MSGBOX_CLOSED can
    // still read it.
    m_nButtonPressed = (int)dwId;
    OnUpdate();
    if (CBaseState* pBelow = Below())
        pBelow->OnRePaint(true);
    // Popping ends and deletes this state: keep the id first.
    const int nID = m_nID;
    // Finish zeroes these during the pop, so they too have to be copied first.
    const int nAfter = s_nCommandAfterClose;
    const long lAfter = s_lParamAfterClose;
    // From here on only locals may be used, as the object is gone.
    g_StateMgr.PopState();
    // Both messages are posted, the closing one first, so its receiver learns of the close before
    // the follow-up command arrives.
    PostMessageTVR5(g_hWnd, WM_COMMAND, MSGBOX_CLOSED, (LPARAM)nID);
    if (nAfter)
        PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)nAfter, (LPARAM)lAfter);
    return true;
}

void MessageBoxState_Register()
{
    // Has to run before the first Do, which pushes this id and relies on the maker to create the
    // state.
    CStateMgr::SetCreateFn(MSGBOX_STATE_ID, MakeMessageBox);
}
