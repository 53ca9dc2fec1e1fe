/*
 * Runs the passport dialog from its fade-in to the start of a chosen level. Do keeps the centre
 * and pushes the state; Init resets the shared statics, adds the dialog sprite and buttons to the
 * overlay engine and paints the current page. Commands turn the pages or close, while
 * LevelDialogLogic times the fades: closing is requested through s_nNewSubState, which the
 * sprite's logic takes up on its next run. When the fade-out ends, the logic posts
 * DLGCMD_FADEDOUT, whose handler pops the state and then starts the level if one was chosen.
 */
#include "game/play/LevelState.h"

#include "cpp/UtilsSprites.h"
#include "game/core/GameKeys.h"
#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsImages.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/core/GameCommands.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/core/HouseSounds.h"
#include "game/core/Sounds.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Fades.h"
#include "game/presentation/Logics.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Sprite.h"
#include "kel32/Visual.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatWindow.h"

namespace
{

int s_nCurPage = 1;
int s_nFirstPage = 1;
int s_nLastPage = 1;
// The dialog's centre, which Do overwrites before the push; the sprite and the buttons are placed
// from it.
int s_xStart = 512;
int s_yStart = 300;
int s_nCurSubState = 0;
// A sub-state asked for but not yet taken up; 0 means no request. LevelDialogLogic moves it into
// s_nCurSubState.
int s_nNewSubState = 0;
// Set once closing is under way; from then on the mouse and key handlers ignore input.
bool s_bClosing = false;
// Tells the DLGCMD_FADEDOUT handler whether the dialog closed on a choice or was just dismissed.
bool s_bChangeLevel = false;
// The locked level last clicked on this page, whose note the page shows.
int s_nLockedNote = 0;
// The overlay engine, tied to g_Kel in Init; it holds the dialog sprite and the buttons.
CKel s_SecKel;
CVekGuiMgr s_GuiMgr;

const int kButtonDepth = 2010;
const int kDialogDepth = 2000;
// Shared by the painted rows and the row buttons, so the two stay level: the rows start at 112,
// 180, 248 and the buttons at -128, -60, 8 from the centre.
const int kRowSpacing = 68;
const int kShadowOpacity = 200;
// The stamps' key: the middle of its first stamp, the next ones below, the
// stamps' middle right of the dialog's.
const int kKeyTop = 150;
const int kKeySpacing = 48;
const int kKeyStamp = 160;

// The dialog's sub-states, which its sprite's logic takes as states too.
enum
{
    // These go straight into the sprite logic's SetState, so they must stay distinct from the
    // logic states below. GetSubState hands them out too.
    kSubFadeIn = 2,
    kSubActive = 3,
    kSubFadeOut = 4,
};

// Logic states of the dialog sprite besides the sub-states.
enum
{
    kLogicIdle = 11,
    kLogicFadingIn = 48001,
    kLogicActive = 48002,
    kLogicFadingOut = 48003,
    kLogicEnding = 48004,
};
// The glow's hidden wait.
const DWORD kGlowWaiting = 15;

const LONG kFadeMs = 650;
// Pause between the end of the fade-in and the active sub-state.
const DWORD kActiveWait = 250;
// Pause before the fade-out starts; ChooseRow gives the veil over the level below the same time.
const DWORD kCloseWait = 250;
const DWORD kEndWait = 100;

CImageSet* FindSet(const char* pName)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages ? pImages->GetImageSet(pName) : nullptr;
}

// Null when the image manager, the set or the frame is missing; the drawing code below tests for
// it and leaves that part out.
CImage* FindImage(const char* pName, int nFrame)
{
    CImageSet* pSet = FindSet(pName);
    return pSet ? pSet->GetImage(nFrame) : nullptr;
}

// Levels run on from page to page: row 3 of page 2 is 5 * 2 - 5 + 3 = 8. Row 0 gives the level
// just before the page, which LevelGlowLogic subtracts to get a row.
int RowLevel(int nPage, int nRow)
{
    return 5 * nPage - 5 + nRow;
}

const LevelData_struct* TableEntry(int nLevel)
{
    return CLevelMgr::GetCustomLevelData(g_Level.Chosen.nMode, g_Level.Chosen.nTrack, nLevel);
}

// A level of the track the player may start: in its table and open.
bool IsOpenLevel(int nLevel)
{
    // The range is tested first, so the 0 that AdjustButtons passes for a row beyond the end is
    // refused without a lookup.
    return nLevel >= 1 && nLevel <= CLevelMgr::GetLastMainLevel(g_Level.Chosen.nTrack) &&
           TableEntry(nLevel) != nullptr &&
           g_User.GetLevelStatus(g_Level.Chosen.nTrack, nLevel) > 0;
}

VekFontInfo_struct TextStyle(int nHeight, DWORD dwColour, DWORD dwFlags)
{
    // Zeroed first, so the fields not set below hold 0.
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "Primary");
    info.nHeight = nHeight;
    info.dwColour = dwColour;
    info.nOpacity = 255;
    info.nShadowX = 1;
    info.nShadowY = 1;
    info.dwShadowColour = 0;
    info.nShadowOpacity = kShadowOpacity;
    info.dwFlags = dwFlags;
    return info;
}

// One row of the page picture: the flag of an open level, the status stamp
// and the city with the level's text.
void DrawRow(CImage* pPage, int x0, int y, int nLevel)
{
    const LevelData_struct* pEntry = TableEntry(nLevel);
    // A row without a table entry keeps the clean background that DrawPagePicture has just copied
    // in.
    if (!pEntry)
        return;
    const int nStatus = g_User.GetLevelStatus(g_Level.Chosen.nTrack, nLevel);
    if (nStatus > 0)
        if (CImage* pFlag = FindImage("LEVEL_FLAGS", nLevel))
            Utils_ImageToImageBlitTrans(pPage, pFlag, x0 - 59, y + 3);
    // The status is used directly as the frame number, so the frames must follow the order of the
    // statuses, as the key's words do.
    if (CImage* pStamp = FindImage("LEVEL_STATUS", nStatus))
        Utils_ImageToImageBlitTrans(pPage, pStamp, x0, y + 30);
    char szInfo[VEK_TEXT_MAX + 1];
    vkfstrcpy(szInfo, pEntry->InfoID);
    // Sized for two full texts, since the city and the level's info are joined in one string.
    char szText[2 * VEK_TEXT_MAX + 2];
    if (vkfsprintf(szText, "VIS_PASSPORT_TITLE_CAREER",
                   g_LevelMgr.GetCityName(pEntry->CityID, true), szInfo) <= 0)
        return;
    const RECT rc = {x0 - 90, y + 5, x0 + 60, y + 55};
    const VekFontInfo_struct info = TextStyle(1550, 0xE6E6E6, TEXTFLAG_CLIP | TEXTFLAG_LEFT);
    Utils_DrawVekTextToImage(pPage, szText, &rc, &info, 0, 25);
}

// Right of the rows' stamps, what each stamp means: the stamp as the rows
// show it and its word in the rows' face.
void DrawKey(CImage* pPage, int x0)
{
    // Indexed by level status, 0 to 3, in step with the LEVEL_STATUS frames.
    static const char* const kWords[] = {"VIS_PASSPORT_KEY_LOCKED", "VIS_PASSPORT_KEY_OPEN",
                                         "VIS_PASSPORT_KEY_PASSED", "VIS_PASSPORT_KEY_EXPERT"};
    const VekFontInfo_struct info = TextStyle(1000, 0xE6E6E6, TEXTFLAG_CLIP | TEXTFLAG_LEFT);
    for (int nStatus = 0; nStatus < 4; nStatus++)
    {
        // The stamps' middles fall at 150, 198, 246 and 294.
        const int y = kKeyTop + kKeySpacing * nStatus;
        // A stamp's picture carries its mark 100 pixels right of its centre.
        if (CImage* pStamp = FindImage("LEVEL_STATUS", nStatus))
            Utils_ImageToImageBlitTrans(pPage, pStamp, x0 + kKeyStamp - 100, y);
        char szWord[VEK_TEXT_MAX + 1];
        // A word that is missing or empty leaves its stamp standing alone.
        if (!vkfstrcpy(szWord, kWords[nStatus]) || !szWord[0])
            continue;
        const RECT rc = {x0 + kKeyStamp + 28, y - 20, x0 + 290, y + 20};
        Utils_DrawVekTextToImage(pPage, szWord, &rc, &info, 0, 18);
    }
}

// Under the key: what opens the locked level clicked last.
void DrawLockedNote(CImage* pPage, int x0)
{
    char szNote[VEK_TEXT_MAX + 1];
    // Level 1 has no level before it to name, so the note starts at 2. For level 7 the text is
    // given 7 and 6.
    if (s_nLockedNote < 2 ||
        vkfsprintf(szNote, "VIS_PASSPORT_LOCKED", s_nLockedNote, s_nLockedNote - 1) <= 0)
        return;
    // Starts just below the four stamps: 150 + 4 * 48 - 8 = 334.
    const RECT rc = {x0 + 148, kKeyTop + 4 * kKeySpacing - 8, x0 + 290, 452};
    const VekFontInfo_struct info = TextStyle(1000, 0xECB838, TEXTFLAG_CLIP | TEXTFLAG_LEFT);
    Utils_DrawVekTextToImage(pPage, szNote, &rc, &info, 0, 18);
}

// Repaints frame 1, the one the dialog sprite shows, from the untouched frame 0. Copying the clean
// frame first wipes the previous page's rows and note; without it the new texts would land on the
// old ones.
void DrawPagePicture(int nPage)
{
    CImage* pClean = FindImage("LEVEL_DIALOG", 0);
    CImage* pPage = FindImage("LEVEL_DIALOG", 1);
    if (!Utils_CopyImage(pPage, pClean, true, false))
        return;
    const int x0 = pPage->GetWidth() / 2 - 5;
    for (int nRow = 1; nRow <= LEVELDLG_ROWS; nRow++)
        DrawRow(pPage, x0, 112 + kRowSpacing * (nRow - 1), RowLevel(nPage, nRow));
    DrawKey(pPage, x0);
    DrawLockedNote(pPage, x0);
}

// A click on a locked level's row: the bad-click sound, and the page says
// what opens that level.
void OnLockedRowClick(int x, int y)
{
    // The rows are hit-tested here because a locked row's button is disabled and sends no command.
    // Rows without a table entry and open rows are passed over.
    for (int nRow = 1; nRow <= LEVELDLG_ROWS; nRow++)
    {
        CVekGuiCtrl* pCtrl = s_GuiMgr.GetControlFromID(LEVELDLG_ROW + nRow);
        const int nLevel = RowLevel(s_nCurPage, nRow);
        if (!pCtrl || !pCtrl->IsPointInRect(x, y) || !TableEntry(nLevel) || IsOpenLevel(nLevel))
            continue;
        Sounds_BadClick();
        // Another click on the same locked level sounds again but needs no repaint, as its note is
        // already there.
        if (s_nLockedNote != nLevel)
        {
            s_nLockedNote = nLevel;
            DrawPagePicture(s_nCurPage);
        }
        return;
    }
}

// The faces of one row's button for the level (0 beyond the end); false when
// a set or frame is missing.
bool DrawRowFaces(int nRow, int nLevel, bool bBeyondEnd)
{
    char szSet[64];
    // The same name AddButtons gives the row's button, so painting this set changes that button:
    // row 3 uses LEVEL_BUTTONS_LEVELBUTTON03.
    std::snprintf(szSet, sizeof(szSet), "LEVEL_BUTTONS_LEVELBUTTON%02i", nRow);
    CImageSet* pSet = FindSet(szSet);
    CImageSet* pBlank = FindSet("LEVEL_BUTTONS_LEVELS");
    if (!pSet || !pBlank)
        return false;
    char szText[VEK_TEXT_MAX + 1];
    // Stays empty for a level without a table entry, which leaves the button's faces blank.
    szText[0] = 0;
    if (TableEntry(nLevel))
        vkfsprintf(szText, "VIS_LEVELMGR_BUTTONTEXT", nLevel);
    for (int nFrame = VEKGUI_FRAME_NORMAL; nFrame <= VEKGUI_FRAME_HILITED; nFrame++)
    {
        CImage* pTo = pSet->GetImage(nFrame);
        // The blank face goes in first to remove the number painted for the page shown before.
        if (!Utils_ImageCopy(pTo, pBlank->GetImage(nFrame), false))
            return false;
        if (!szText[0])
            continue;
        const bool bBright = nFrame == VEKGUI_FRAME_PRESSED || nFrame == VEKGUI_FRAME_HILITED;
        int nHeight = bBright ? 1650 : 1600;
        DWORD dwColour = bBright ? 0xE6E6E6 : 0xD2D2D2;
        if (bBeyondEnd)
        {
            nHeight += 50;
            dwColour = 0xFFFFE0;
        }
        RECT rc = {0, 0, pTo->GetWidth(), pTo->GetHeight()};
        // The number moves 2 right and 1 down on the pressed face, so it seems to sink with the
        // button.
        if (nFrame == VEKGUI_FRAME_PRESSED)
        {
            rc.left += 2;
            rc.right += 2;
            rc.top += 1;
            rc.bottom += 1;
        }
        const VekFontInfo_struct info = TextStyle(nHeight, dwColour, TEXTFLAG_CLIP);
        Utils_DrawVekTextToImage(pTo, szText, &rc, &info, 0);
    }
    return true;
}

// Fits the buttons to a page: numbers on the faces, open rows enabled, the others disabled, and
// page turning blocked at either end. The controls must already be in s_GuiMgr, as they are looked
// up by ID.
void AdjustButtons(int nPage)
{
    const int nLast = CLevelMgr::GetLastMainLevel(g_Level.Chosen.nTrack);
    for (int nRow = 1; nRow <= LEVELDLG_ROWS; nRow++)
    {
        int nLevel = RowLevel(nPage, nRow);
        const bool bBeyondEnd = nLevel > nLast;
        // Level 0 fails IsOpenLevel, so the row ends up disabled.
        if (bBeyondEnd)
            nLevel = 0;
        if (!DrawRowFaces(nRow, nLevel, bBeyondEnd))
            continue;
        CVekGuiCtrl* pCtrl = s_GuiMgr.GetControlFromID(LEVELDLG_ROW + nRow);
        if (!pCtrl)
            continue;
        if (IsOpenLevel(nLevel))
            s_GuiMgr.EnableControl(pCtrl->GetID());
        else
            s_GuiMgr.DisableControl(pCtrl->GetID());
        // The faces were repainted in place, so the control has to be told that its look has
        // changed.
        pCtrl->SetDirty();
    }
    // With a single page both tests hold and both buttons are disabled.
    if (nPage <= s_nFirstPage)
        s_GuiMgr.DisableControl(MSGBOX_PREVIOUS);
    else
        s_GuiMgr.EnableControl(MSGBOX_PREVIOUS);
    if (nPage >= s_nLastPage)
        s_GuiMgr.DisableControl(MSGBOX_NEXT);
    else
        s_GuiMgr.EnableControl(MSGBOX_NEXT);
}

void AddButtons()
{
    struct Place
    {
        int nId;
        const char* pSet;
        int dx, dy;
    };
    // Offsets from the dialog's centre: with the centre at 512, 300 the previous button sits at
    // 312, 510.
    const Place others[] = {{LEVELDLG_CLOSE, "LEVEL_BUTTONS_CLOSE", 0, 210},
                            {MSGBOX_PREVIOUS, "LEVEL_BUTTONS_PREVIOUS", -200, 210},
                            {MSGBOX_NEXT, "LEVEL_BUTTONS_NEXT", 200, 210}};
    // Creates one button and hands it to s_GuiMgr. If Init or AddControl fails it is deleted here,
    // and the dialog goes on without it.
    auto add = [](int nId, const char* pSet, int dx, int dy)
    {
        auto* p = new CVekGuiKel32SpriteButtonCtrl;
        if (!p->Init(nId, s_xStart + dx, s_yStart + dy, kButtonDepth, nId, &s_SecKel, pSet,
                     VEKGUI_FADEIN | VEKGUI_HOVERHILITE) ||
            !s_GuiMgr.AddControl(p, true))
            delete p;
    };
    for (int nRow = 1; nRow <= LEVELDLG_ROWS; nRow++)
    {
        char szSet[64];
        std::snprintf(szSet, sizeof(szSet), "LEVEL_BUTTONS_LEVELBUTTON%02i", nRow);
        add(LEVELDLG_ROW + nRow, szSet, -190, -128 + kRowSpacing * (nRow - 1));
    }
    for (const Place& o : others)
        add(o.nId, o.pSet, o.dx, o.dy);
}

// The state this dialog was pushed over; repaint, restore and screen changes are passed on to it
// first.
CBaseState* StateBelow()
{
    return CBaseState::FromState(g_StateMgr.GetSaveState());
}

// Begins the fade-out of the buttons and the sprite. The sprite's logic does the timing, so the
// state lives on until DLGCMD_FADEDOUT comes back.
void StartClosing()
{
    s_bClosing = true;
    for (CVekGuiCtrl* p = s_GuiMgr.GetFirstControl(); p; p = s_GuiMgr.GetNextControl())
        p->SetFlag(VEKGUI_FADEOUT);
    s_nNewSubState = kSubFadeOut;
    CDynamicMgr* pMgr = s_SecKel.GetDynamicMgr();
    CDynamic* pDialog = pMgr ? pMgr->GetDynamicFromID(LEVELDLG_SPRITE) : nullptr;
    // Holds the logic back, so the fade-out request is taken up after the wait and not at once.
    if (pDialog && pDialog->GetLogic())
        pDialog->GetLogic()->SetTimeDelay(kCloseWait);
}

// A row command: the level of that row of the current page. Locked rows are
// kept out by their disabled buttons.
void ChooseRow(int nRow)
{
    // Stored before the dialog goes, because StartChosenLevel reads it after the pop.
    g_Level.Chosen.nLevel = RowLevel(s_nCurPage, nRow);
    s_bChangeLevel = true;
    // The level below darkens while the dialog waits: the dialog fades out
    // over black, not over the level or sign being left.
    if (g_pPlayState)
        Fades_AddVeil(kCloseWait);
    PostMessageTVR5(g_hWnd, WM_COMMAND, LEVELDLG_CLOSE, 0);
    // The close command is only posted, so the flag is raised here already; otherwise another
    // click could choose a second level before it arrives.
    s_bClosing = true;
}

// After the pop: the chosen level starts.
void StartChosenLevel()
{
    // Without a play state there is no level to leave, so the chosen one becomes the start level
    // of a new game.
    if (!g_pPlayState)
    {
        g_Level.nStartLevel = g_Level.Chosen.nLevel;
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);
    }
    else if (PlaySigns().IsSignActive())
    {
        // The sign is under the veil: it goes at once, posting the change.
        PlaySigns().SetFinalCommand(PLAYCMD_SETSUBSTATE, PLAYSUB_TRANSITION);
        PlaySigns().RemoveSignNow();
    }
    else
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_TRANSITION);
}

CVekGameState* MakeLevelState()
{
    return new CLevelState;
}

} // namespace

// Paints the given page but does not store it: callers set s_nCurPage themselves. Restoring passes
// the same page, so the note survives there.
void LevelDialog_ChangePage(int nPage)
{
    // Drops the note when its level is on another page: level 7 belongs to (7 - 1) / 5 + 1 = page
    // 2.
    if (s_nLockedNote && (s_nLockedNote - 1) / 5 + 1 != nPage)
        s_nLockedNote = 0;
    DrawPagePicture(nPage);
    AdjustButtons(nPage);
}

bool CLevelState::Do(int x, int y)
{
    // Tested before the centre is stored, so a refused call cannot move a dialog that is already
    // up.
    if (g_StateMgr.ExistSaveState())
        return false;
    s_xStart = x;
    s_yStart = y;
    return g_StateMgr.PushState(LEVELSTATE_ID, 0, nullptr, 0);
}

// Sets up the dialog. The statics outlive the state object, so those left by the last showing are
// reset before the sprite and buttons use them.
bool CLevelState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    plat::SetCursorShape(plat::kCursorWatch);
    if (!CBaseState::Init(nId, nFlags, pData, nLen))
    {
        plat::SetCursorShape(plat::kCursorArrow);
        return false;
    }
    plat::SetCursorShape(plat::kCursorArrow);
    if (!s_SecKel.InitAsSecondary(&g_Kel))
        return false;
    s_nCurSubState = s_nNewSubState = 0;
    s_bClosing = s_bChangeLevel = false;
    s_nLockedNote = 0;
    s_nFirstPage = 1;
    s_nLastPage = CLevelMgr::GetLastMainLevel(g_Level.Chosen.nTrack) / 5;
    // Opens on the page of the chosen level: level 12 gives (12 - 1) / 5 + 1 = 3. The result is
    // then held between the first and last page.
    s_nCurPage = (g_Level.Chosen.nLevel - 1) / 5 + 1;
    if (s_nCurPage < s_nFirstPage)
        s_nCurPage = s_nFirstPage;
    if (s_nCurPage > s_nLastPage)
        s_nCurPage = s_nLastPage;
    s_GuiMgr.Init(g_hWnd, nullptr);
    CDynamicMgr* pMgr = s_SecKel.GetDynamicMgr();
    // The logic is found by name, so LevelState_Register must have run before the dialog opens.
    if (!pMgr ||
        !pMgr->AddSprite(LEVELDLG_SPRITE, s_xStart, s_yStart, kDialogDepth, "LevelDialogLogic", 0))
        return false;
    // Lasts until the DLGCMD_FADEDOUT handler clears it again.
    PlayBar().SetIgnoreMouseEvents();
    // The buttons come first, since AdjustButtons enables and disables them by ID.
    AddButtons();
    AdjustButtons(s_nCurPage);
    DrawPagePicture(s_nCurPage);
    return true;
}

void CLevelState::Term()
{
    // The controls go before s_SecKel, the engine they were set up with.
    s_GuiMgr.Term();
    s_SecKel.Term();
    CBaseState::Term();
    Clear();
}

// Leaves the closing and chosen flags as they are; Init resets them for the next showing.
void CLevelState::Clear()
{
    s_nCurSubState = s_nNewSubState = 0;
    s_GuiMgr.Clear();
    CBaseState::Clear();
}

// Draws one whole frame: the main engine's objects first, the overlay's on top, then a single
// swap. When drawing is not possible the engines are skipped, and the logics do not run either.
bool CLevelState::OnUpdate()
{
    s_GuiMgr.Update();
    s_GuiMgr.Draw(false);
    if (g_pPlayState)
    {
        // The mayor and the foreman are kept going by hand, and only when there is a play state.
        PlayMayor().Update();
        PlayForeman().Update();
    }
    if (g_Kel.IsValid() && GameKel_IsDrawOK())
    {
        g_Kel.UpdateObjects(1);
        g_Kel.DrawFixedObjects();
        g_Kel.DrawDynamicObjects();
        s_SecKel.UpdateObjects(0);
        s_SecKel.DrawDynamicObjects();
        GameKel_FullSwap();
    }
    return true;
}

// Handles the dialog's buttons and the command its own logic posts. Unknown commands return false.
bool CLevelState::OnCommand(unsigned short, unsigned long dwId, long)
{
    switch (dwId)
    {
    case MSGBOX_NEXT:
        // The limit is tested again here, so a command that arrives with the button disabled
        // cannot leave the page range.
        if (s_nCurPage < s_nLastPage)
            LevelDialog_ChangePage(++s_nCurPage);
        return true;
    case MSGBOX_PREVIOUS:
        if (s_nCurPage > s_nFirstPage)
            LevelDialog_ChangePage(--s_nCurPage);
        return true;
    case LEVELDLG_CLOSE: StartClosing(); return true;
    case DLGCMD_FADEDOUT:
    {
        // One last frame, with the dialog sprite already hidden by its logic.
        OnUpdate();
        PlayBar().ClearIgnoreMouseEvents();
        // Read before the pop, which ends this state.
        const bool bChosen = s_bChangeLevel;
        // Popping ends and deletes this state.
        g_StateMgr.PopState();
        if (bChosen)
            StartChosenLevel();
        return true;
    }
    default: break;
    }
    if (dwId >= LEVELDLG_ROW && dwId <= LEVELDLG_ROW + 99)
    {
        ChooseRow((int)(dwId - LEVELDLG_ROW));
        return true;
    }
    return false;
}

bool CLevelState::OnKeyDown(int nKey, long)
{
    // Escape and Return post the close button's own command, so all three close the same way.
    // Other keys are swallowed.
    if (!s_bClosing && (nKey == kCharEscape || nKey == kCharReturn))
        PostMessageTVR5(g_hWnd, WM_COMMAND, LEVELDLG_CLOSE, 0);
    return true;
}

bool CLevelState::OnMouseMove(unsigned short wKeys, int x, int y)
{
    if (!s_bClosing)
        s_GuiMgr.OnMouseMove(wKeys, x, y);
    return true;
}

bool CLevelState::OnLButtonDown(unsigned short wKeys, int x, int y)
{
    if (s_bClosing)
        return true;
    // Enabled buttons take the click first; OnLockedRowClick skips open rows, so one click is not
    // answered twice.
    s_GuiMgr.OnLButtonDown(wKeys, x, y);
    OnLockedRowClick(x, y);
    return true;
}

bool CLevelState::OnLButtonUp(unsigned short wKeys, int x, int y)
{
    if (!s_bClosing)
        s_GuiMgr.OnLButtonUp(wKeys, x, y);
    return true;
}

bool CLevelState::OnRePaint(bool bAll)
{
    // The lower state paints first, or it would cover the dialog.
    if (CBaseState* pBelow = StateBelow())
        pBelow->OnRePaint(bAll);
    CBaseState::OnRePaint(bAll);
    s_SecKel.DrawDynamicObjects();
    return true;
}

bool CLevelState::OnRestore()
{
    if (CBaseState* pBelow = StateBelow())
        pBelow->OnRestore();
    if (!CBaseState::OnRestore())
        return false;
    // The page and the row faces are painted at run time, so they are painted anew once the base
    // has restored.
    LevelDialog_ChangePage(s_nCurPage);
    return true;
}

bool CLevelState::OnScreenChange()
{
    if (CBaseState* pBelow = StateBelow())
        pBelow->OnScreenChange();
    if (!CBaseState::OnScreenChange())
        return false;
    LevelDialog_ChangePage(s_nCurPage);
    return true;
}

int CLevelState::GetCurPage()
{
    return s_nCurPage;
}

int CLevelState::GetLastPage()
{
    return s_nLastPage;
}

int CLevelState::GetSubState()
{
    return s_nCurSubState;
}

bool CLevelState::IsClosing()
{
    return s_bClosing;
}

bool CLevelState::IsLevelChosen()
{
    return s_bChangeLevel;
}

CVekGuiMgr& CLevelState::GetGuiMgr()
{
    return s_GuiMgr;
}

// Drives the dialog sprite through fade-in, active and fade-out. Sub-states are entry steps that
// set up a phase; the 48001 and following states then carry it on run by run. It returns 1 on each
// path.
int LevelDialogLogic(CDynamic* pObj)
{
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!pLogic)
        return 1;
    CSprite* pSprite = static_cast<CSprite*>(pObj);
    const LONG now = (LONG)CKelObj::GetTime();
    // The two data slots hold the running fade's start and end time between runs.
    LONG& start = pLogic->m_aData[0];
    LONG& end = pLogic->m_aData[1];
    // Taken up before the switch, so a request overrides the present state, even in the middle of
    // a fade-in.
    if (s_nNewSubState != 0)
    {
        s_nCurSubState = s_nNewSubState;
        s_nNewSubState = 0;
        pLogic->SetState((DWORD)s_nCurSubState);
    }
    switch (pLogic->GetState())
    {
    case LOGICSTATE_START:
        pSprite->SetX(s_xStart);
        pSprite->SetY(s_yStart);
        pSprite->SetImage("LEVEL_DIALOG", 1);
        // Hidden until the first fade step has set an alpha value; otherwise the dialog could
        // flash up solid.
        pSprite->SetDrawFlag(DRAWFLAG_HIDDEN);
        s_nCurSubState = kSubFadeIn;
        pLogic->SetState(kSubFadeIn);
        break;
    case kSubFadeIn:
        start = now;
        end = now + kFadeMs;
        pLogic->SetState(kLogicFadingIn);
        break;
    case kLogicFadingIn:
        if (now < end)
        {
            // Here 255 is fully transparent and 0 solid: halfway, at 325 of 650 ms, the value is
            // about 127.
            pSprite->SetAlphaValue((BYTE)Utils_ScaleToRange(start, end, 255, 0, now));
            pSprite->SetDrawFlag(DRAWFLAG_ALPHA);
            pSprite->ClearDrawFlag(DRAWFLAG_HIDDEN);
        }
        else
        {
            pSprite->ClearDrawFlag(DRAWFLAG_HIDDEN | DRAWFLAG_ALPHA);
            // Requested and not set directly, so that s_nCurSubState changes along with the
            // logic's state.
            s_nNewSubState = kSubActive;
            pLogic->SetTimeDelay(kActiveWait);
        }
        break;
    // The active state has no case below, so the sprite rests there until StartClosing makes its
    // request.
    case kSubActive: pLogic->SetState(kLogicActive); break;
    case kSubFadeOut:
        start = now;
        end = now + kFadeMs;
        pSprite->SetAlphaValue(0);
        pSprite->SetDrawFlag(DRAWFLAG_ALPHA);
        HouseSounds_MailFadeOut();
        pLogic->SetState(kLogicFadingOut);
        break;
    case kLogicFadingOut:
        if (now < end)
            pSprite->SetAlphaValue((BYTE)Utils_ScaleToRange(start, end, 0, 255, now));
        else
        {
            pSprite->SetDrawFlag(DRAWFLAG_HIDDEN);
            s_GuiMgr.RemoveControl(LEVELDLG_CLOSE);
            pLogic->SetState(kLogicEnding);
            pLogic->SetTimeDelay(kEndWait);
        }
        break;
    case kLogicEnding:
        // Made idle before the post, so the command goes out once.
        pLogic->SetState(kLogicIdle);
        PostMessageTVR5(g_hWnd, WM_COMMAND, DLGCMD_FADEDOUT, 0);
        break;
    default: break;
    }
    return 1;
}

// Keeps a glow over the chosen level's row, following the dialog sprite in m_pData1. Without that
// sprite it removes itself.
int LevelGlowLogic(CDynamic* pObj)
{
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!pLogic)
        return 1;
    CVisual* pFollowed = static_cast<CVisual*>(pLogic->m_pData1);
    if (!pFollowed)
    {
        pObj->Remove();
        return 1;
    }
    CSprite* pSprite = static_cast<CSprite*>(pObj);
    // The first run sets up picture and animation and stays hidden; placing starts with the next
    // run.
    if (pLogic->GetState() != kGlowWaiting)
    {
        pSprite->SetImage("LEVEL_GLOW");
        pSprite->SetAni("GAME_CYCLE100", 0);
        pSprite->SetDrawFlag(DRAWFLAG_HIDDEN);
        pLogic->SetState(kGlowWaiting);
        return 1;
    }
    // Level 8 on page 2 gives 8 - 5 = row 3. On page 1 it gives 8, beyond the rows, and the glow
    // is hidden.
    const int nRow = g_Level.Chosen.nLevel - RowLevel(s_nCurPage, 0);
    CVekGuiCtrl* pRow = nRow >= 1 && nRow <= LEVELDLG_ROWS
                            ? s_GuiMgr.GetControlFromID(LEVELDLG_ROW + nRow)
                            : nullptr;
    if (!pRow)
    {
        pSprite->SetDrawFlag(DRAWFLAG_HIDDEN);
        return 1;
    }
    pSprite->SetX(pRow->GetCenterX());
    pSprite->SetY(pRow->GetCenterY());
    pSprite->ClearDrawFlag(DRAWFLAG_HIDDEN);
    // Takes over the dialog's alpha value, so the glow fades in and out with it.
    if (pFollowed->IsDrawFlagSet(DRAWFLAG_ALPHA))
    {
        pSprite->SetAlphaValue(pFollowed->GetAlphaValue());
        pSprite->SetDrawFlag(DRAWFLAG_ALPHA);
    }
    else
        pSprite->ClearDrawFlag(DRAWFLAG_ALPHA);
    pSprite->UpdateAni();
    return 1;
}

// Makes the state and both logics known by ID and name; it has to run before Do.
void LevelState_Register()
{
    CStateMgr::SetCreateFn(LEVELSTATE_ID, MakeLevelState);
    SetGameLogic("LevelDialogLogic", LevelDialogLogic);
    SetGameLogic("LevelGlowLogic", LevelGlowLogic);
}
