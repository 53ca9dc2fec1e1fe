/*
 * Builds and runs a menu on the bottom panel: buttons go to the GUI manager, while text and
 * pictures are painted into one shared plate image that is then handed to the screen as a tile.
 * Init drops the old state and adds buttons and sprites; Update and OnDataChange track the control
 * under the mouse and call OnButtonHoverChange, which redraws. The region, line item and icon
 * helpers end in PlateText or PlateImage, where the observer is told before anything is drawn. The
 * plate keeps its pixels between draws, so a redraw has to start with CleanPlate.
 */
#include "game/bar/BarMenuBase.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/BarRadius.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/levels/LevelMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/PlatBytes.h"
#include "platform/window/PlatInput.h"

namespace
{

// Not owned, and null when nobody listens. Whoever sets an observer must set null again before
// destroying it, because the plate functions call through this pointer.
CBarPlateObserver* s_pObserver = nullptr;

// The extra advance after every character, in 1/64 pixel.
const int kCharExtra = 25;
const int kButtonZ = 10;
const int kHoverFlags = VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND;
// The plate's region of a tab picture.
const RECT kTabPlateRegion = {11, 13, 1013, 133};

// These places are in plate pixels, not screen pixels; DrawGuiButtonLabels and
// PlateTextScreenBounds convert between the two.
const RECT kHeaderRect = {8, 2, 500, 22};
const RECT kFooterRect = {2, 115, 126, 142};
const RECT kBodyRect = {128, 22, 325, 142};
const RECT kMeterRect = {425, 20, 825, 44};
// Pictures are placed by their centre, as PlateImage expects, while the text places above are
// edges.
const int kPictureX = 64, kPictureY = 63;
const int kLineIconX = 147;
// An icon is centred at x 147 and its text starts at 162. The wide left edge, 134, runs through
// the icon's place, so a wide line must not have an icon.
const int kLineTextLeft = 162, kLineTextRight = 352, kLineWideLeft = 134;
const int kMeterX = 625, kMeterY = 67, kOldMeterX = 402;
const int kButtonTextTop = 92, kButtonTextBottom = 108;
// Line items 1-4 stand beside the button panel (its left edge at x 289) and
// end two pixels short of it; line 5 runs below it.
const int kPanelLines = 4, kLastXBesidePanel = 286;
// A text too long for its place is set smaller, in these steps, down to this.
const int kFitStep = 25, kFitMinHeight = 550;

// Text lengths.
const int kTextBuffer = 256;
const int kParagraphBuffer = 404;
const int kPlateTextBuffer = 510;
const int kMoneyLabelBuffer = 120;
const int kLineBuffer = 128;

// Gives null for a missing manager or a null set name, so callers need only test the result.
CImage* ImageOf(const char* pszSet, int nFrame)
{
    CImageMgr* p = Utils_KelImageMgr();
    return p && pszSet ? p->GetImage(pszSet, nFrame) : nullptr;
}

RECT Rect(int l, int t, int r, int b)
{
    RECT rc = {l, t, r, b};
    return rc;
}

// The plate's text style: the primary face with a soft shadow.
VekFontInfo_struct PlateStyle(int nHeight, int nFormat, int nColor)
{
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "PRIMARY");
    info.nWidth = 0;
    info.nHeight = nHeight;
    info.dwColour = (DWORD)nColor;
    info.nOpacity = 255;
    info.nShadowX = 1;
    info.nShadowY = 1;
    info.dwShadowColour = 0;
    info.nShadowOpacity = 164;
    info.dwFlags = (DWORD)nFormat;
    return info;
}

} // namespace

// Replaces the observer before it; there is room for one, and null switches the reports off.
void BarPlate_SetObserver(CBarPlateObserver* pObserver)
{
    s_pObserver = pObserver;
}

// Records the request rather than the pixels: place, height, format, colour and text, in the order
// drawn. The casts to long match %ld whatever width LONG has on the platform. Very long text is
// cut at the buffer's end.
void CBarPlateLines::OnPlateText(const char* psz, const RECT& rc, int nHeight, int nFormat,
                                 int nColor)
{
    char sz[700];
    std::snprintf(sz, sizeof(sz), "text (%ld,%ld)-(%ld,%ld) %d 0x%X 0x%06X \"%s\"", (long)rc.left,
                  (long)rc.top, (long)rc.right, (long)rc.bottom, nHeight, nFormat, nColor, psz);
    m_Lines.push_back(sz);
}

void CBarPlateLines::OnPlateImage(const char* pszSet, int nFrame, int x, int y, bool bKeyed)
{
    char sz[200];
    std::snprintf(sz, sizeof(sz), "frame %s %d at (%d,%d)%s", pszSet, nFrame, x, y,
                  bKeyed ? " keyed" : "");
    m_Lines.push_back(sz);
}

CBarMenuBase::CBarMenuBase()
{
    Clear();
}

// Calls made from a base destructor reach this class's own RemoveSprites and RemoveGuiButtons,
// which do nothing. A derived menu with buttons or sprites has to have them removed before its
// destruction gets this far.
CBarMenuBase::~CBarMenuBase()
{
    Term();
}

// Type 0 means no menu and is refused before anything is torn down. Any other type first goes
// through Term, so Init can be repeated on a live menu. When adding fails, the type and whatever
// was already added stay until the next Term.
bool CBarMenuBase::Init(int nType)
{
    if (nType == 0)
        return false;
    Term();
    m_nType = nType;
    bool bOk = AddGuiButtons();
    if (bOk)
        bOk = AddSprites();
    if (!bOk)
        return false;
    SetButtonTextRectFromCenterWidth(kMeterX, 600);
    return true;
}

// Removal comes before Clear so that the Remove functions can still read m_nType. Only a radius of
// the hover kind is switched off; one of another kind is left showing.
void CBarMenuBase::Term()
{
    RemoveSprites();
    RemoveGuiButtons();
    if (BarRadius().GetKind() == BARRADIUS_KIND_HOVER)
        BarRadius().Deactivate();
    Clear();
}

void CBarMenuBase::Clear()
{
    m_nType = 0;
    m_nMouseID = 0;
    m_rcButtonText = Rect(0, 0, 0, 0);
}

int CBarMenuBase::GetTabType()
{
    return 0;
}

bool CBarMenuBase::Draw()
{
    RenderPlate();
    return DrawPlateToScreen();
}

// The edges count as inside. The result is the control's ID, or 0 when there is no control or no
// manager, so 0 cannot serve as a real button's ID. *pInside is set in every case;
// pPressedDisabled may be null when the caller has no use for it.
int CBarMenuBase::ControlUnderCursor(int nLeft, int nTop, int nRight, int nBottom, bool* pInside,
                                     bool* pPressedDisabled)
{
    CVekGuiMgr* pGui = GetGuiMgr();
    CVekGuiCtrl* pCtrl =
        pGui ? pGui->GetControlFromPoint(g_GameFrame.xCursor, g_GameFrame.yCursor) : nullptr;
    *pInside = !(g_GameFrame.xCursor < nLeft || g_GameFrame.xCursor > nRight ||
                 g_GameFrame.yCursor < nTop || g_GameFrame.yCursor > nBottom);
    // Only the control the press landed on, grey when pressed: one that a
    // command of this very click put under the mouse, or greyed, was never
    // clicked grey.
    if (pPressedDisabled)
        *pPressedDisabled = pCtrl && pCtrl->IsDisabled() && pCtrl == pGui->GetPressedControl() &&
                            pGui->WasPressOnDisabled();
    return pCtrl ? pCtrl->GetID() : 0;
}

bool CBarMenuBase::Update()
{
    if (!GetGuiMgr())
        return true;
    bool bInside = false, bPressedDisabled = false;
    int nID = ControlUnderCursor(320, 660, 999, 760, &bInside, &bPressedDisabled);
    // A control outside the panel's region leaves the remembered ID alone, but empty space
    // anywhere resets it to 0. The hook runs only on a change, so a mouse at rest causes no
    // redraw.
    if (nID != m_nMouseID && (bInside || nID == 0))
    {
        m_nMouseID = nID;
        OnButtonHoverChange(nID);
    }
    // With bInside true, the step above has already made m_nMouseID equal to nID, so passing
    // either is the same.
    if (g_FrameInput.bRawLeftClick && bInside && nID && bPressedDisabled &&
        g_nPlaySubState == PLAYSUB_PLAY)
        OnDisabledButtonClick(m_nMouseID);
    return true;
}

bool CBarMenuBase::OnCommand(int)
{
    return false;
}

// Rebuilds the menu after the game's data changed. The hover hook is called even if the ID is the
// same, because Init has cleared the state and the plate still shows the old figures.
bool CBarMenuBase::OnDataChange()
{
    CVekGuiMgr* pGui = GetGuiMgr();
    if (!pGui)
        return false;
    pGui->SaveControlInfo();
    // Init takes the type by value, so the number survives the Clear inside Term. The restore
    // below runs even when Init fails, which keeps it paired with the save.
    bool bOk = Init(GetType());
    pGui->RestoreControlInfo();
    if (!bOk)
        return false;
    bool bInside = false;
    // This region is larger than the one in Update. Init has set m_nMouseID to 0, so a button
    // under a resting mouse is picked up here.
    int nID = ControlUnderCursor(10, 650, 1020, 765, &bInside, nullptr);
    if (nID != m_nMouseID && bInside)
        m_nMouseID = nID;
    OnButtonHoverChange(m_nMouseID);
    return true;
}

// The base redraws the whole plate whatever the ID; an override that shows text for the hovered
// button has to bring about the redraw itself.
bool CBarMenuBase::OnButtonHoverChange(int)
{
    Draw();
    return true;
}

bool CBarMenuBase::OnDisabledButtonClick(int)
{
    return false;
}

bool CBarMenuBase::OnEnter()
{
    return true;
}

bool CBarMenuBase::OnExit()
{
    return true;
}

// ---- the funnel

bool CBarMenuBase::PlateText(const char* psz, const RECT& rc, int nHeight, int nFormat, int nColor)
{
    CImage* pPlate = GetPlateImage();
    if (!psz || !*psz || !pPlate)
        return false;
    if (s_pObserver)
        s_pObserver->OnPlateText(psz, rc, nHeight, nFormat, nColor);
    const VekFontInfo_struct info = PlateStyle(nHeight, nFormat, nColor);
    Utils_DrawVekTextToImage(pPlate, psz, &rc, &info, kCharExtra);
    return true;
}

// Tries the wanted height first and goes down in steps of 25 until no line passes nLastX. From 600
// it tries 600, 575 and 550, then returns 550 even if the text is still too wide. A start below
// 575 is returned as it is, since one more step would fall under the minimum.
int CBarMenuBase::FitHeight(const char* psz, const RECT& rc, int nHeight, int nFormat, int nLastX)
{
    if (!psz || !*psz)
        return nHeight;
    VekFontInfo_struct f = PlateStyle(nHeight, nFormat, BARMENU_WHITE);
    // Laid out without a target, unwrapped: the layout says whether a line
    // went past the last column.
    for (;; f.nHeight -= kFitStep)
    {
        // Fresh copies on each pass, because Draw can write the text's extent back into them. The
        // right edge is one past the last allowed column.
        int l = rc.left, t = rc.top, r = nLastX + 1, b = rc.bottom;
        g_VekText.Draw(nullptr, nullptr, nullptr, psz, l, t, r, b, f.szFace, f.nWidth, f.nHeight,
                       f.dwColour, (unsigned char)f.nOpacity, f.nShadowX, f.nShadowY,
                       f.dwShadowColour, (unsigned char)f.nShadowOpacity, 0,
                       f.dwFlags | TEXTFLAG_NOWRAP, kCharExtra);
        if (!g_VekText.DidLastDrawExceedMaxX() || f.nHeight - kFitStep < kFitMinHeight)
            return f.nHeight;
    }
}

// Like FitHeight, but with wrapping on: setting the text smaller puts more words on a line and
// makes the lines lower, so both the width and the bottom are tested. At the minimum height the
// text is accepted even if it overruns.
int CBarMenuBase::FitParagraphHeight(const char* psz, const RECT& rc, int nHeight)
{
    if (!psz || !*psz)
        return nHeight;
    VekFontInfo_struct f = PlateStyle(nHeight, BARMENU_FMT_TOPLEFT, BARMENU_WHITE);
    // Laid out without a target: the layout gives the wrapped lines' extent.
    for (;; f.nHeight -= kFitStep)
    {
        int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
        g_VekText.Draw(nullptr, nullptr, nullptr, psz, l, t, r, b, f.szFace, f.nWidth, f.nHeight,
                       f.dwColour, (unsigned char)f.nOpacity, f.nShadowX, f.nShadowY,
                       f.dwShadowColour, (unsigned char)f.nShadowOpacity, 0,
                       f.dwFlags | TEXTFLAG_BOUNDS, kCharExtra);
        // After Draw, b holds the bottom of the laid-out text, no longer the bottom of the place.
        const bool bFits = !g_VekText.DidLastDrawExceedMaxX() && b <= rc.bottom;
        if (bFits || f.nHeight - kFitStep < kFitMinHeight)
            return f.nHeight;
    }
}

bool CBarMenuBase::PlateImage(const char* pszSet, int nFrame, int x, int y, bool bKeyed)
{
    CImage* pPlate = GetPlateImage();
    CImage* pSrc = ImageOf(pszSet, nFrame);
    if (!pPlate || !pSrc)
        return false;
    if (s_pObserver)
        s_pObserver->OnPlateImage(pszSet, nFrame, x, y, bKeyed);
    int w = pSrc->GetWidth(), h = pSrc->GetHeight();
    RECT src = Rect(0, 0, w, h);
    // x and y are the centre. The far edge is the near edge plus the full width, which keeps odd
    // sizes exact: w = 25 at x = 23 gives 11 to 36, still 25 wide, where adding half twice would
    // lose a pixel.
    RECT dst = Rect(x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h);
    return bKeyed ? Utils_ImageToImageBlitTrans(pPlate, &dst, pSrc, &src)
                  : Utils_ImageToImageBlit(pPlate, &dst, pSrc, &src);
}

// ---- regions

bool CBarMenuBase::DrawPicture(const char* pszImageSet, int nFrame)
{
    if (!pszImageSet || !GetPlateImage())
        return false;
    bool bFrame = PlateImage(BARMENU_PLATE_SET, 2, kPictureX, kPictureY, false);
    bool bPicture = PlateImage(pszImageSet, nFrame, kPictureX, kPictureY, false);
    return bFrame && bPicture;
}

bool CBarMenuBase::DrawHeaderText(const char* psz)
{
    RECT rc = kHeaderRect;
    return DrawPlateText(psz, rc, BARMENU_HEIGHT_HEADER, BARMENU_FMT_TOPLEFT, BARMENU_WHITE);
}

bool CBarMenuBase::DrawBodyText(const char* psz)
{
    RECT rc = kBodyRect;
    return DrawPlateText(psz, rc, BARMENU_HEIGHT_BODY, BARMENU_FMT_TOPLEFT, BARMENU_WHITE);
}

bool CBarMenuBase::DrawFooterText(const char* psz, bool bSmall)
{
    RECT rc = kFooterRect;
    return DrawPlateText(psz, rc, bSmall ? BARMENU_HEIGHT_TINY : BARMENU_HEIGHT_SMALL,
                         BARMENU_FMT_CENTRED, BARMENU_WHITE);
}

// Needs m_rcButtonText, which Init and Load set; before that the rectangle is empty.
bool CBarMenuBase::DrawButtonText(const char* psz)
{
    return DrawPlateText(psz, m_rcButtonText,
                         GetVekInfoIntByID("int", "BAR_BUTTON_TEXT_FONT_SIZE", "val", 0),
                         BARMENU_FMT_CENTRED_LINE, BARMENU_WHITE);
}

bool CBarMenuBase::DrawMeterText(const char* psz)
{
    RECT rc = kMeterRect;
    return DrawPlateText(psz, rc, BARMENU_HEIGHT_HEADER, BARMENU_FMT_CENTRED, BARMENU_WHITE);
}

// A box of 338 by 26 around the point: x 625, y 32 gives 456 to 794 across and 19 to 45 down.
bool CBarMenuBase::DrawMeterTextEx(const char* psz, int x, int y)
{
    RECT rc = Rect(x - 169, y - 13, x + 169, y + 13);
    return DrawPlateText(psz, rc, BARMENU_HEIGHT_HEADER, BARMENU_FMT_CENTRED, BARMENU_WHITE);
}

bool CBarMenuBase::DrawImage(const char* pszImageSet, int nFrame, int x, int y)
{
    if (!pszImageSet || !GetPlateImage())
        return false;
    return PlateImage(pszImageSet, nFrame, x, y, false);
}

bool CBarMenuBase::DrawHeaderTextEx(const char* psz, RECT& rc)
{
    return DrawPlateText(psz, rc, BARMENU_HEIGHT_HEADER, BARMENU_FMT_TOPLEFT, BARMENU_WHITE);
}

bool CBarMenuBase::DrawBodyTextEx(const char* psz, RECT& rc)
{
    return DrawPlateText(psz, rc, BARMENU_HEIGHT_BODY, BARMENU_FMT_TOPLEFT, BARMENU_WHITE);
}

bool CBarMenuBase::DrawHeaderTextVkf(const char* pszKey)
{
    if (!pszKey)
        return false;
    char sz[kTextBuffer];
    VekInfoLoadString(pszKey, sz, kTextBuffer - 3, "");
    return DrawHeaderText(sz);
}

bool CBarMenuBase::DrawMeterTextVkf(const char* pszKey)
{
    if (!pszKey)
        return false;
    char sz[kTextBuffer];
    VekInfoLoadString(pszKey, sz, kTextBuffer - 3, "");
    return DrawMeterText(sz);
}

bool CBarMenuBase::DrawMeterTextExVkf(const char* pszKey, int x, int y)
{
    if (!pszKey)
        return false;
    char sz[kTextBuffer];
    VekInfoLoadString(pszKey, sz, kTextBuffer - 3, "");
    return DrawMeterTextEx(sz, x, y);
}

// Writes only the type, as four little-endian bytes, and steps over a whole record. Load has to
// step by the same size, or whatever follows in the buffer is read from the wrong place.
unsigned char* CBarMenuBase::Save(unsigned char* p)
{
    if (!p)
        return nullptr;
    plat::SetLe32(p, (uint32_t)m_nType);
    return p + BARMENU_RECORD_SIZE;
}

// Restores the type alone and adds no buttons or sprites. The button text's rectangle is not in
// the record, so it is worked out again here.
unsigned char* CBarMenuBase::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    m_nType = (int)plat::GetLe32(p);
    SetButtonTextRectFromCenterWidth(kMeterX, 600);
    return p + BARMENU_RECORD_SIZE;
}

// Succeeds with nothing added, since Init treats false as a failure and gives up.
bool CBarMenuBase::AddGuiButtons()
{
    return true;
}

// The places are 84 apart: 549, 633 and 717. A tutorial level gets the buy button alone, moved to
// the middle place at 633, and the other two IDs are then not added. Without a selected plot
// nothing is added and the result is false.
bool CBarMenuBase::AddBuyButtons(int nBuy, int nOfferLess, int nLowBall)
{
    const int kBuyX = 549, kTutorialBuyX = 633, kOfferLessX = 633, kLowBallX = 717;
    CMapPlot* pPlot = GetSelectedPlot();
    if (!pPlot)
        return false;
    bool bTutorial = g_LevelMgr.IsTutorialLevel(-1);
    AddRowButton(nBuy, bTutorial ? kTutorialBuyX : kBuyX, "GAME_BAR_BUTTONS_BUY",
                 !pPlot->CanPlayerBuyPlot());
    if (bTutorial)
        return true;
    AddRowButton(nOfferLess, kOfferLessX, "GAME_BAR_BUTTONS_BUYOFFERLESS",
                 !pPlot->CanPlayerBuyPlot_OfferLess());
    AddRowButton(nLowBall, kLowBallX, "GAME_BAR_BUTTONS_BUYLOWBALL",
                 !pPlot->CanPlayerBuyPlot_LowBall());
    return true;
}

bool CBarMenuBase::AddRowButton(int nID, int x, const char* pszImageSet, bool bDisabled, bool bTrim)
{
    return AddGuiButton(nID, x, BARMENU_ROW_Y, pszImageSet, bDisabled, false, bTrim ? 5 : 0);
}

void CBarMenuBase::AddRowButtons(const HouseButton_struct* pRow, int nCount)
{
    for (int i = 0; i < nCount; ++i)
        AddRowButton(pRow[i].nID, pRow[i].x, pRow[i].pszImage, pRow[i].bDisabled);
}

// AddGuiButton marks the buttons of these commands with VEKGUI_GUARDED. A new command that gives
// up a plot or tears something down needs a case here, or its button goes without the flag.
bool CBarMenuBase::GivesPlotAway(int nCommand)
{
    switch (nCommand)
    {
    case BARMENUHOUSE_CMD_SELL:
    case BARMENUPLOT_CMD_SELL:
    case BARMENUPLOT_CMD_LIQUIDATE:
    case BARMENUOFFER_CMD_ACCEPT:
    case BARMENUHOUSE_CMD_DEMOLISH:
    case BARMENUBUILDING_CMD_DEMOLISH:
    case BARMENUPARK_CMD_DEMOLISH:
    case BARMENUSHOP_CMD_DEMOLISH:
    case BARMENUSERVICE_CMD_DEMOLISH: return true;
    default: return false;
    }
}

// Centres a row of nCount buttons: one button stands on the centre, and each further one moves the
// start left by half a step. A row too long for that starts at the leftmost place and grows to the
// right instead.
int CBarMenuBase::RowStartX(int nCount)
{
    const int x = BARMENU_ROW_CENTRE_X - (nCount - 1) * BARMENU_ROW_STEP / 2;
    return x < BARMENU_ROW_LEFTMOST_X ? BARMENU_ROW_LEFTMOST_X : x;
}

// True means the click has been dealt with, which includes staying silent: during a tutorial
// script, or when pfnTopic returns null because it has nothing to say. Only a missing plot or
// house gives false.
bool CBarMenuBase::ForemanSaysWhy(int nID, const char* (*pfnTopic)(CMapPlot&, CHouse&, int))
{
    if (BarAdvisor().IsTutorialScriptRunning())
        return true;
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = GetSelectedHouse();
    if (!pPlot || !pHouse)
        return false;
    if (const char* pszTopic = pfnTopic(*pPlot, *pHouse, nID))
        BarAdvisor().ForemanTalk(pszTopic);
    return true;
}

// Gives the first reason that applies, in this order: a job under way, a missing trade house, then
// staff and materials. nTool matters only for the two models tested here, so 0 asks for none. With
// bFarmers set, nWorkers is compared with the free farmers instead.
const char* CBarMenuBase::LackTopic(const CMapPlot& plot, int nWorkers, int nMaterials,
                                    bool bFarmers, int nTool, const char* pszElse)
{
    if (plot.IsJobInProgress())
        return "Worker_JobUnderWay";
    if (nTool == HOUSEMODEL_CARPENTER &&
        g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nTool) == 0)
        return "Worker_NeedCarpenter";
    if (nTool == HOUSEMODEL_STONEMASON &&
        g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nTool) == 0)
        return "Worker_NeedStoneMason";
    // Having exactly enough is no shortage: a need of 3 with 3 free passes, with 2 free it does
    // not.
    const bool bStaff = nWorkers > (bFarmers ? g_Player.GetNumAvailableFarmers()
                                             : g_Player.GetNumAvailableWorkers());
    const bool bMaterials = nMaterials > g_Player.GetMaterials();
    if (bStaff && bMaterials)
        return bFarmers ? "Worker_ShortOfFarmersAndMaterials" : "Worker_ShortOfWorkersAndMaterials";
    if (bStaff)
        return bFarmers ? "Worker_ShortOfFarmers" : "Worker_ShortOfWorkers";
    return bMaterials ? "Worker_ShortOfMaterials" : pszElse;
}

// When the plot reports no demolition figures, the caller's fallback is the answer.
const char* CBarMenuBase::DemolishLackTopic(const CMapPlot& plot, const char* pszElse)
{
    int w = 0, s = 0;
    if (!plot.GetDemolishJobResources(w, s))
        return pszElse;
    // A continuous job on a bank or shop plot is not given as the reason, as LackTopic would do at
    // once; there only the number of workers can be short.
    if (plot.IsJobInProgress() && plot.IsJobTypeContinuous() &&
        (CHouse::IsBankType(plot.GetHouseModel()) || plot.GetHouseType() == HOUSETYPE_SHOP))
        return w > g_Player.GetNumAvailableWorkers() ? "Worker_ShortOfWorkers" : pszElse;
    return LackTopic(plot, w, 0, false, 0, pszElse);
}

// Reads the house without a test, so the plot must have one; ForemanSaysWhy makes sure of that
// before it calls a topic function. The landscaped test comes first because it is the more exact
// answer than the general refusal below.
const char* CBarMenuBase::GardenTopic(const CMapPlot& plot)
{
    int w = 0, m = 0, s = 0;
    bool bMason = false;
    if (plot.GetHouse()->IsLandscaped())
        return "Worker_HouseAlreadyLandscaped";
    if (!plot.GetLandscapeJobResources(w, m, bMason, s))
        return "Worker_CantLandscapeHouse";
    return LackTopic(plot, w, m, false, HOUSEMODEL_STONEMASON, "Worker_CantLandscapeHouse");
}

const char* CBarMenuBase::RestoreLackTopic(const CMapPlot& plot, const char* pszElse)
{
    int w = 0, m = 0, s = 0;
    if (!plot.GetRestoreJobResources(w, m, s))
        return pszElse;
    return LackTopic(plot, w, m, false, 0, pszElse);
}

// A command that is not in the row counts as not enabled. If an ID stands there twice, the first
// entry decides.
bool CBarMenuBase::IsRowCommandEnabled(const HouseButton_struct* pRow, int nCount, int nCommand)
{
    for (int i = 0; i < nCount; ++i)
        if (pRow[i].nID == nCommand)
            return !pRow[i].bDisabled;
    return false;
}

void CBarMenuBase::RemoveButtons(const int* pIDs, int nCount)
{
    if (CVekGuiMgr* pGui = GetGuiMgr())
        for (int i = 0; i < nCount; ++i)
            pGui->RemoveControl(pIDs[i]);
}

bool CBarMenuBase::AddGuiButton(int nID, int x, int y, const char* pszImageSet, bool bDisabled,
                                bool bNoHover, int nTrim)
{
    // May be null here, but then AddSpriteButton returns null too, so the uses further down are
    // reached only with a manager.
    CVekGuiMgr* pGui = GetGuiMgr();
    CVekGuiKel32SpriteButtonCtrl* pCtrl =
        AddSpriteButton(nID, x, y, pszImageSet, bNoHover ? 0 : kHoverFlags);
    if (!pCtrl)
        return false;
    if (bDisabled)
        pCtrl->SetDisabled();
    if (GivesPlotAway(nID))
        pCtrl->SetFlag(VEKGUI_GUARDED);
    // nTrim is a switch, not an amount: any positive value moves the edges by the same 2 and 6. A
    // button from 100 to 150 then answers from 98 to 144.
    if (nTrim > 0)
    {
        RECT rc = pCtrl->GetRect();
        rc.left -= 2;
        rc.right -= 6;
        pCtrl->SetRect(rc, false);
    }
    // Reads the mouse anew and plays a move to the new button, in the button's own coordinates.
    // Without this, a button created under a resting mouse would stay unlit until the mouse moved.
    // The manager must be told as well, so that it knows which control is hovered.
    plat::GetCursorPosition(&g_GameFrame.xCursor, &g_GameFrame.yCursor);
    if (pCtrl->IsPointInRect(g_GameFrame.xCursor, g_GameFrame.yCursor) &&
        pCtrl->OnMouseMove(0, g_GameFrame.xCursor - pCtrl->GetRectLeft(),
                           g_GameFrame.yCursor - pCtrl->GetRectTop()) &&
        pCtrl->IsHilited())
    {
        pGui->SetHoverControl(pCtrl);
        pGui->SetMouseControl(pCtrl);
    }
    return true;
}

// nID is both the control's ID and the command it sends. After a successful add, this class does
// not delete the control; RemoveButtons takes it out through the manager by ID. On failure the
// control is freed here and null is returned.
CVekGuiKel32SpriteButtonCtrl* CBarMenuBase::AddSpriteButton(int nID, int x, int y,
                                                            const char* pszImageSet, int nFlags)
{
    CVekGuiMgr* pGui = GetGuiMgr();
    if (!pszImageSet || !pGui)
        return nullptr;
    CVekGuiKel32SpriteButtonCtrl* pCtrl = new CVekGuiKel32SpriteButtonCtrl();
    if (!pCtrl->Init(nID, x, y, kButtonZ, nID, &g_Kel, pszImageSet, nFlags))
    {
        // A half-made button may hold a sprite already.
        pCtrl->Term();
        delete pCtrl;
        return nullptr;
    }
    pCtrl->SetWnd(g_hWnd);
    if (!pGui->AddControl(pCtrl, true))
    {
        // A full manager: the button must neither stay drawn nor leak.
        pCtrl->Term();
        delete pCtrl;
        return nullptr;
    }
    return pCtrl;
}

void CBarMenuBase::RemoveGuiButtons() {}

bool CBarMenuBase::AddSprites()
{
    return true;
}

void CBarMenuBase::RemoveSprites() {}

// Wipes the old text and icons by copying the plate's part of the current tab's picture over the
// whole plate. Without a current tab or its image the old content stays and the result is false.
bool CBarMenuBase::CleanPlate()
{
    CImage* pPlate = GetPlateImage();
    CBarTab* pTab = g_Bar.GetCurrentTab();
    CImage* pTabImage = pTab ? pTab->GetImage(1) : nullptr;
    if (!pPlate || !pTabImage)
        return false;
    if (s_pObserver)
        s_pObserver->OnPlateClean();
    RECT src = kTabPlateRegion;
    RECT dst = Rect(0, 0, pPlate->GetWidth(), pPlate->GetHeight());
    Utils_ImageToImageBlit(pPlate, &dst, pTabImage, &src);
    return true;
}

// The base plate is just the clean background. An override has to clean first and draw after, or
// its new text lands on top of the old.
bool CBarMenuBase::RenderPlate()
{
    CleanPlate();
    return true;
}

bool CBarMenuBase::DrawPlateToScreen()
{
    CImage* pPlate = GetPlateImage();
    if (pPlate && g_Kel.IsValid())
        g_Kel.GetFixedMgr()->AddTile(BARMENU_CENTER_X, BARMENU_CENTER_Y, pPlate, 0);
    return true;
}

// Measures text as PlateText would set it, without drawing, and gives the extent in screen pixels.
// The height must be the one really used for drawing, so text shrunk by FitHeight needs the shrunk
// height here.
bool CBarMenuBase::PlateTextScreenBounds(const char* psz, const RECT& rc, int nHeight, int nFormat,
                                         RECT& rcOut)
{
    CImage* pPlate = GetPlateImage();
    if (!psz || !*psz || !pPlate)
        return false;
    const VekFontInfo_struct f = PlateStyle(nHeight, nFormat, BARMENU_WHITE);
    int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
    g_VekText.Draw(nullptr, nullptr, nullptr, psz, l, t, r, b, f.szFace, f.nWidth, f.nHeight,
                   f.dwColour, (unsigned char)f.nOpacity, f.nShadowX, f.nShadowY, f.dwShadowColour,
                   (unsigned char)f.nShadowOpacity, 0, f.dwFlags | TEXTFLAG_BOUNDS, kCharExtra);
    // The plate is drawn around the panel's centre, so its top left corner is the centre less half
    // its size. A plate 1000 wide adds BARMENU_CENTER_X - 500 to each x.
    const int dx = BARMENU_CENTER_X - pPlate->GetWidth() / 2;
    const int dy = BARMENU_CENTER_Y - pPlate->GetHeight() / 2;
    rcOut = Rect(l + dx, t + dy, r + dx, b + dy);
    return true;
}

// Needs the button to be in the manager already, since the labels are placed from its rectangle.
// Either text may be null or empty, and that side is then left blank.
bool CBarMenuBase::DrawGuiButtonLabels(int nID, const char* pszAbove, const char* pszBelow)
{
    CVekGuiMgr* pGui = GetGuiMgr();
    CImage* pPlate = GetPlateImage();
    CVekGuiCtrl* pCtrl = pGui ? pGui->GetControlFromID(nID) : nullptr;
    if (!pPlate || !pCtrl)
        return false;
    // The reverse of the shift in PlateTextScreenBounds: the button's screen rectangle is brought
    // into plate pixels.
    int dx = -BARMENU_CENTER_X + pPlate->GetWidth() / 2;
    int dy = -BARMENU_CENTER_Y + pPlate->GetHeight() / 2;
    RECT rc = pCtrl->GetRect();
    int l = rc.left + dx, t = rc.top + dy, r = rc.right + dx, b = rc.bottom + dy;
    // Each label reaches 15 pixels past the button on both sides. The upper one also overlaps the
    // button's top by 2 pixels, while the lower one starts at its bottom edge.
    RECT above = Rect(l - 15, t - 10, r + 15, t + 2);
    RECT below = Rect(l - 15, b, r + 15, b + 12);
    DrawPlateText(pszAbove, above, BARMENU_HEIGHT_SMALL, BARMENU_FMT_BOTTOM_LINE, BARMENU_WHITE);
    DrawPlateText(pszBelow, below, BARMENU_HEIGHT_SMALL, BARMENU_FMT_TOP_LINE, BARMENU_WHITE);
    return true;
}

bool CBarMenuBase::DrawPlateText(const char* psz, RECT& rc, int nHeight, int nFormat, int nColor)
{
    return PlateText(psz, rc, nHeight, nFormat, nColor);
}

bool CBarMenuBase::DrawPlateTextVkf(const char* pszKey, RECT& rc, int nHeight, int nFormat,
                                    int nColor)
{
    if (!pszKey)
        return false;
    char sz[kPlateTextBuffer];
    VekInfoLoadString(pszKey, sz, kPlateTextBuffer, "");
    return DrawPlateText(sz, rc, nHeight, nFormat, nColor);
}

bool CBarMenuBase::DrawProgressMeter()
{
    DrawImage("GAME_BAR_METERS", 2, kOldMeterX, kMeterY);
    return true;
}

bool CBarMenuBase::DrawProgressMeterEx(const char* pszSuffix)
{
    char sz[64];
    std::snprintf(sz, sizeof(sz), "GAME_BAR_METERS_%s", pszSuffix ? pszSuffix : "");
    DrawImage(sz, 2, kMeterX, kMeterY);
    return true;
}

// Stacks the icons upwards from y 97 in steps of 20. One that does not apply leaves no gap: a
// prime, inspected house without appeal has its icons at 97 and 77. These are keyed and lie over
// the picture, so DrawPicture has to come first.
bool CBarMenuBase::DrawHouseIcons()
{
    CMapPlot* pPlot = GetSelectedPlot();
    CHouse* pHouse = pPlot ? pPlot->GetHouse() : nullptr;
    if (!pHouse || !GetPlateImage())
        return false;
    int y = 97;
    auto icon = [this, &y](const char* pszSet, int nFrame, int x, int dy)
    {
        // The step is taken even if the image is missing, so the icons above keep their places.
        PlateImage(pszSet, nFrame, x, y + dy, true);
        y -= 20;
    };
    if (pPlot->IsPrime())
        icon("GAME_HOUSES_ICONS_PRIME_BAR", 1, 23, 0);
    if (pHouse->GetAppeal() != 0)
        icon(pHouse->GetAppeal() > 0 ? "GAME_HOUSES_ICONS_APPEAL_POS"
                                     : "GAME_HOUSES_ICONS_APPEAL_NEG",
             0, 33, 0);
    if (pHouse->IsInspected())
        icon("GAME_HOUSES_ICONS_INSPECTED_BAR", 1, 21, 0);
    // From upgrade level 4 on the permit icon is left out, even when the house has a permit.
    if (pHouse->HasPermit() && pHouse->GetUpgradeLevel() <= 3)
        icon("GAME_HOUSES_ICONS_PERMIT_BAR", 1, 21, 0);
    if (pHouse->IsDonating())
        icon("GAME_HOUSES_ICONS_DONATE_BAR", 1, 21, 0);
    if (pHouse->IsLightning())
        icon("GAME_HOUSES_ICONS_LIGHTNING_BAR", 1, 23, -1);
    // The upgrade level is itself the frame number, so the image set needs a frame for each level
    // that can occur.
    if (pHouse->GetUpgradeLevel() > 0)
        PlateImage("GAME_BAR_ICONS_UPGRADES", pHouse->GetUpgradeLevel(), 65, 100, true);
    return true;
}

// Unlike Init, this keeps the type, the remembered mouse ID, the button text's rectangle and any
// hover radius.
bool CBarMenuBase::ReAddButtonsAndSprites()
{
    RemoveSprites();
    RemoveGuiButtons();
    bool bOk = AddGuiButtons();
    if (bOk)
        bOk = AddSprites();
    return bOk;
}

// With no adjustment, centre 625 and width 600 give 325 to 925, which begins where the body text's
// place ends.
void CBarMenuBase::SetButtonTextRectFromCenterWidth(int cx, int nWidth)
{
    int nHalf = (nWidth + GetVekInfoIntByID("int", "BAR_BUTTON_TEXT_WIDTH_ADJ", "val", 0)) / 2;
    m_rcButtonText = Rect(cx - nHalf, kButtonTextTop, cx + nHalf, kButtonTextBottom);
}

// ---- non-virtual

CMapPlot* CBarMenuBase::GetSelectedPlot()
{
    return g_MapMgr.GetSelectedPlot();
}

CHouse* CBarMenuBase::GetSelectedHouse()
{
    CMapPlot* p = GetSelectedPlot();
    return p ? p->GetHouse() : nullptr;
}

CVekGuiMgr* CBarMenuBase::GetGuiMgr()
{
    return PlayState_GetVekGui();
}

// Frame 1 is the surface drawn on, frame 2 the border used by DrawPicture. The result is null when
// the image is not to be had, and the drawing functions test for that.
CImage* CBarMenuBase::GetPlateImage()
{
    return ImageOf(BARMENU_PLATE_SET, 1);
}

// The names are fixed English text. A command without a case gives an empty string, not null, so
// the result can be printed as it is.
const char* CBarMenuBase::GetCommandName(int nCommand)
{
    switch (nCommand)
    {
    case BARMENUHOUSE_CMD_BUY:
    case BARMENUPLOT_CMD_BUY: return "Buy";
    case BARMENUHOUSE_CMD_SELL:
    case BARMENUPLOT_CMD_SELL: return "Sell";
    case BARMENUHOUSE_CMD_UNLIST:
    case BARMENUPLOT_CMD_UNLIST: return "Unlist";
    case BARMENUHOUSE_CMD_UPGRADE: return "Upgrade";
    case BARMENUHOUSE_CMD_REPAIR: return "Repair";
    case BARMENUHOUSE_CMD_DEMOLISH: return "Demolish";
    case BARMENUPLOT_CMD_LIQUIDATE: return "Liquidate";
    case BARMENUPLOT_CMD_CONSTRUCTHOUSE: return "Construct House";
    case BARMENUPLOT_CMD_CONSTRUCTBUILDING: return "Construct Building";
    case BARMENUPLOT_CMD_CONSTRUCTHOTEL: return "Construct Hotel";
    case BARMENUBUILDING_CMD_DEMOLISH: return "Demolish Building";
    default: return "";
    }
}

bool CBarMenuBase::IsBlueprintAvailableOnLevel(int)
{
    return true;
}

bool CBarMenuBase::IsPrimeLotRequiredForModel(int)
{
    return false;
}

bool CBarMenuBase::IsBarMenuButtonLocked(int)
{
    return false;
}

// Changes the text in place, byte by byte. The cast matters because toupper is undefined for a
// negative char, which bytes above 127 can be.
void CBarMenuBase::UpperIfEnglish(char* psz)
{
    if (!psz || !g_Config.bLanguageIsEnglish)
        return;
    for (; *psz; ++psz)
        *psz = (char)std::toupper((unsigned char)*psz);
}

// ---- line items

bool CBarMenuBase::GetLineItemIconCoord(int i, int& x, int& y)
{
    if (i < 1 || i > 5)
        return false;
    x = kLineIconX;
    y = 18 * i + 11;
    return true;
}

bool CBarMenuBase::GetLineItemRect(int i, RECT& rc)
{
    if (i < 1 || i > 5)
        return false;
    rc = Rect(kLineTextLeft, 18 * i + 4, kLineTextRight, 18 * i + 20);
    return true;
}

bool CBarMenuBase::DrawLineItemText(int i, const char* psz, bool bWide)
{
    RECT rc;
    if (!GetLineItemRect(i, rc) || !psz || !*psz)
        return false;
    if (bWide)
        rc.left = kLineWideLeft;
    const int nLastX = i <= kPanelLines ? kLastXBesidePanel : (int)rc.right - 1;
    return DrawPlateText(psz, rc,
                         FitHeight(psz, rc, BARMENU_HEIGHT_SMALL, BARMENU_FMT_TOPLEFT_LINE, nLastX),
                         BARMENU_FMT_TOPLEFT_LINE, BARMENU_WHITE);
}

bool CBarMenuBase::DrawLineItemTextVkf(int i, const char* pszKey, bool)
{
    if (!pszKey)
        return false;
    char sz[kLineBuffer];
    VekInfoLoadString(pszKey, sz, kLineBuffer, "");
    return DrawLineItemText(i, sz, false);
}

// Starts at the line's top but takes the wide left edge and reaches down to the paragraph bottom,
// so it covers the lines below it too.
bool CBarMenuBase::GetParagraphRect(int i, RECT& rc)
{
    if (!GetLineItemRect(i, rc))
        return false;
    rc.left = kLineWideLeft;
    rc.bottom = BARMENU_PARAGRAPH_BOTTOM;
    return true;
}

// The right edge is capped at 287: with no extra width, 352 becomes 287, and only an extra width
// below -65 makes the place narrower. nBottom can shorten the paragraph but not lengthen it.
bool CBarMenuBase::DrawLineItem_Pagragraph(int i, const char* psz, int nExtraWidth, int nBottom)
{
    RECT rc;
    if (!GetParagraphRect(i, rc))
        return false;
    rc.right = std::min<LONG>(rc.right + nExtraWidth, kLastXBesidePanel + 1);
    rc.bottom = std::min<LONG>(rc.bottom, nBottom);
    return DrawPlateText(psz, rc, FitParagraphHeight(psz, rc, BARMENU_HEIGHT_SMALL),
                         BARMENU_FMT_TOPLEFT, BARMENU_WHITE);
}

// Sized with FitHeight, which measures unwrapped, so the text is shrunk until its own lines end
// before the panel rather than being broken to fit.
bool CBarMenuBase::DrawLineItem_ParagraphBesidePanel(int i, const char* psz)
{
    RECT rc;
    if (!GetParagraphRect(i, rc))
        return false;
    return DrawPlateText(
        psz, rc, FitHeight(psz, rc, BARMENU_HEIGHT_SMALL, BARMENU_FMT_TOPLEFT, kLastXBesidePanel),
        BARMENU_FMT_TOPLEFT, BARMENU_WHITE);
}

bool CBarMenuBase::DrawLineItemVkf_Pagragraph(int i, const char* pszKey, int nBottom)
{
    if (!pszKey)
        return false;
    char sz[kParagraphBuffer];
    VekInfoLoadString(pszKey, sz, kParagraphBuffer, "");
    return DrawLineItem_Pagragraph(i, sz, 0, nBottom);
}

bool CBarMenuBase::DrawLineItemIcon(int i, const char* pszName, bool bMet)
{
    return DrawLineItemIconEx(i, pszName, bMet ? 2 : 3);
}

bool CBarMenuBase::DrawLineItemIconEx(int i, const char* pszName, int nFrame)
{
    int x = 0, y = 0;
    if (!pszName || !GetLineItemIconCoord(i, x, y))
        return false;
    char sz[64];
    std::snprintf(sz, sizeof(sz), "GAME_BAR_ICONS_%s", pszName);
    return PlateImage(sz, nFrame, x, y, false);
}

// The text goes first and decides: if it comes out empty, the icon is not drawn either. As the
// template's body is in this file, code elsewhere cannot instantiate it, so new kinds of line item
// belong here.
template <class... A>
bool CBarMenuBase::LineItem(int i, const char* pszIcon, int nFrame, const char* pszKey,
                            const A&... values)
{
    if (i < 1 || i > 5)
        return false;
    char sz[kLineBuffer];
    vkfsprintf(sz, pszKey, values...);
    if (!DrawLineItemText(i, sz, false))
        return false;
    if (pszIcon)
        DrawLineItemIconEx(i, pszIcon, nFrame);
    return true;
}

// The caller picks the frame itself; most of the items below turn bMet into frame 2 when met and 3
// when not.
bool CBarMenuBase::DrawLineItem_Unique(int i, int nFrame)
{
    return LineItem(i, "UNIQUE", nFrame, "VIS_BASE_16");
}

bool CBarMenuBase::DrawLineItem_Prime(int i, int n, bool bMet)
{
    return LineItem(i, "PRIME", bMet ? 2 : 3, bMet ? "VIS_BASE_12" : "VIS_BASE_13", n);
}

bool CBarMenuBase::DrawLineItem_Landscape(int i, bool bMet)
{
    return LineItem(i, "LANDSCAPE", bMet ? 2 : 3, bMet ? "VIS_BASE_22" : "VIS_BASE_23");
}

bool CBarMenuBase::DrawLineItem_Permit(int i, int n, bool bMet)
{
    return LineItem(i, "PERMIT", bMet ? 2 : 3, bMet ? "VIS_BASE_10" : "VIS_BASE_11", n);
}

bool CBarMenuBase::DrawLineItem_SawMill(int i, int n, bool bMet)
{
    return LineItem(i, "QUARRY", bMet ? 2 : 3, bMet ? "VIS_BASE_8" : "VIS_BASE_9", n);
}

bool CBarMenuBase::DrawLineItem_GardenCenter(int i, int n, bool bMet)
{
    return LineItem(i, "STONEMASON", bMet ? 2 : 3, bMet ? "VIS_BASE_14" : "VIS_BASE_15", n);
}

bool CBarMenuBase::DrawLineItem_Carpenter(int i, int n, bool bMet)
{
    return LineItem(i, "CARPENTER", bMet ? 2 : 3, bMet ? "VIS_BASE_20" : "VIS_BASE_21", n);
}

bool CBarMenuBase::DrawLineItem_WorkShop(int i, int n, bool bMet)
{
    return LineItem(i, "WORKSHOP", bMet ? 2 : 3, bMet ? "VIS_BASE_6" : "VIS_BASE_7", n);
}

bool CBarMenuBase::DrawLineItem_Blueprint(int i, int n, bool bMet)
{
    return LineItem(i, "BLUEPRINTS", bMet ? 2 : 3, bMet ? "VIS_BASE_4" : "VIS_BASE_5", n);
}

// The text is the same either way, so the icon's frame alone shows whether the need is met.
bool CBarMenuBase::DrawLineItem_Houses(int i, int n, bool bMet)
{
    return LineItem(i, "HOUSES", bMet ? 2 : 3, "VIS_BASE_17", n);
}

bool CBarMenuBase::DrawLineItem_Farmers(int i, int n, bool bMet)
{
    return LineItem(i, "FARMERS", bMet ? 2 : 3, "VIS_BASE_19", n);
}

bool CBarMenuBase::DrawLineItem_Workers(int i, int n, bool bMet)
{
    return LineItem(i, "WORKERS", bMet ? 2 : 3, "VIS_BASE_2", n);
}

// The cast makes the template see a const char* instead of a char[32] array, which it would
// otherwise deduce from the buffer.
bool CBarMenuBase::DrawLineItem_Materials(int i, int n, bool bMet)
{
    char szNum[32];
    Utils_FormatNumberStringWithCommas(szNum, n, ",");
    return LineItem(i, "MATERIALS", bMet ? 2 : 3, "VIS_BASE_3", (const char*)szNum);
}

bool CBarMenuBase::DrawLineItem_Offer(int i, int nMoney, bool bMet)
{
    char szMoney[32];
    Utils_FormatMoneyString(szMoney, nMoney);
    return LineItem(i, "MONEY", bMet ? 2 : 3, "VIS_BASE_OFFER", (const char*)szMoney);
}

// The icons go over the picture, hence the order. The result speaks for the picture only.
bool CBarMenuBase::DrawSelectedHousePicture(bool bIcons)
{
    CHouse* pHouse = GetSelectedHouse();
    if (!pHouse)
        return false;
    char szSet[64];
    int nFrame = 0;
    pHouse->GetDefaultPictureSet(szSet, sizeof(szSet), nFrame);
    bool bOk = DrawPicture(szSet, nFrame);
    if (bIcons)
        DrawHouseIcons();
    return bOk;
}

bool CBarMenuBase::IsPlayers(const CHouse* pHouse)
{
    return pHouse && pHouse->GetOwner() == OWNER_PLAYER;
}

// A negative price means there is none, and the text is then formatted without an argument, so its
// key must not expect one. A price of 0 is shown as money.
bool CBarMenuBase::DrawButtonTextVkf(const char* pszKey, int nPrice)
{
    char sz[256];
    if (nPrice >= 0)
    {
        char szMoney[32];
        Utils_FormatMoneyString(szMoney, nPrice);
        vkfsprintf(sz, pszKey, (const char*)szMoney);
    }
    else
        vkfsprintf(sz, pszKey);
    return DrawButtonText(sz);
}

bool CBarMenuBase::DrawLineItem_Cost(int i, int nMoney, bool bMet)
{
    char szMoney[32];
    Utils_FormatMoneyString(szMoney, nMoney);
    return LineItem(i, "MONEY", bMet ? 2 : 3, "VIS_BASE_1", (const char*)szMoney);
}

// nKind 1 shows n as money and 2 shows it as a plain count of materials; any other kind draws
// nothing. There is no icon, but the text still starts where it would beside one.
bool CBarMenuBase::DrawLineItem_Harvest(int i, int n, int nKind)
{
    if (nKind == 2)
        return LineItem(i, nullptr, 0, "VIS_HARVEST_MATERIALS", n);
    if (nKind != 1)
        return false;
    char szMoney[32];
    Utils_FormatMoneyString(szMoney, n);
    return LineItem(i, nullptr, 0, "VIS_HARVEST_MONEY", (const char*)szMoney);
}

// Uses the wide left edge, as there is no icon. The amount stands last, so with an overlong label
// it is the amount that snprintf cuts off.
bool CBarMenuBase::DrawLineItem_Money(int i, const char* pszLabel, int nMoney)
{
    char szMoney[32];
    Utils_FormatMoneyString(szMoney, nMoney);
    char sz[kLineBuffer];
    std::snprintf(sz, sizeof(sz), "%s %s", pszLabel ? pszLabel : "", szMoney);
    return DrawLineItemText(i, sz, true);
}

bool CBarMenuBase::DrawLineItemVkf_Money(int i, const char* pszKey, int nMoney)
{
    if (!pszKey)
        return false;
    char sz[kMoneyLabelBuffer];
    VekInfoLoadString(pszKey, sz, kMoneyLabelBuffer, "");
    return DrawLineItem_Money(i, sz, nMoney);
}
