/*
 * Draws the score table screen: one board at a time in one of three views (local, daily,
 * all-time), with the finished game in a row above its table. Init picks the board from the chosen
 * level and the view from the finished game's ranks, and a tab command later changes the board and
 * keeps the view. Opening, tab changes, repaints and the return from a state on top all end in
 * DisplayScoresNormal, which rebuilds the picture from the tables and g_LastGame. Controls and tab
 * sprites live at file scope, so Init must fill them before drawing and Term must empty them.
 */
#include "game/net/ScoresState.h"

#include "game/core/GameKeys.h"
#include <cstdio>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "game/presentation/Fades.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "game/core/HighScoreMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/core/GameKel.h"
#include "game/core/MusicLoader.h"
#include "game/play/PlayState.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/PageMgr.h"
#include "kel32/Sound.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatWindow.h"

namespace
{

CVekGuiMgr s_VekGui;
// True once Init has built the controls and chosen the view. Until then OnRePaint draws no table,
// as a repaint could otherwise show a half-built screen.
bool s_bUiAdded = false;
// Indexed by tab number 1 to 8 like the arrays below, with slot 0 unused. The pointers are only
// borrowed: Term removes the sprites by their id and then nulls these.
CSprite* s_aryLargeTabSprites[9];

const int kNumTabs = 8;
static_assert(SCORESCMD_TAB + kNumTabs == SCORESCMD_TAB_LAST, "a tab a command");
// The index is the board number, the tab's offset from SCORESCMD_TAB and its image number. Slot 0
// fills the place of a board that does not exist, and AddGuiButton refuses its null name.
const char* const s_aryLargeTabName[9] = {
    nullptr,
    "SCORES_BUTTONS_NORWICH",
    "SCORES_BUTTONS_DERBY",
    "SCORES_BUTTONS_LANCASTER",
    "SCORES_BUTTONS_DOVER",
    "SCORES_BUTTONS_YORK",
    "SCORES_BUTTONS_BATH",
    "SCORES_BUTTONS_CHESTER",
    "SCORES_BUTTONS_LONDON",
};
const int s_aryLargeTab1X[9] = {0, 115, 115, 115, 115, 115, 115, 115, 115};
// Tabs stand 55 pixels apart and are 45 high, which leaves 10 free between neighbours.
const int s_aryLargeTab1Y[9] = {0, 230, 285, 340, 395, 450, 505, 560, 615};
const int s_aryLargeTab1W[9] = {0, 160, 160, 160, 160, 160, 160, 160, 160};
const int s_aryLargeTab1H[9] = {0, 45, 45, 45, 45, 45, 45, 45, 45};

const int kButtonFlags = VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND;
const int kRowHeight = 17;
const int kShownRows = HIGHSCORE_SHOWN_ENTRIES;

// Columns as handed to the cell drawing.
struct Column
{
    int nLeft, nRight;
    unsigned nFormat;
};
const unsigned kRightLine = TEXTFLAG_RIGHT | TEXTFLAG_NOWRAP;
const unsigned kLeftLine = TEXTFLAG_LEFT | TEXTFLAG_NOWRAP;
const Column kRank = {296, 328, kRightLine};
const Column kName = {343, 654, kLeftLine};
const Column kWorkers = {662, 715, kRightLine};
const Column kMaterials = {723, 807, kRightLine};
const Column kTime = {824, 909, kRightLine};
// A line across every column, for the note on an empty table.
const Column kAcross = {kRank.nLeft, kTime.nRight, TEXTFLAG_NOWRAP};
// The empty table's note stands where the finished game's row would.
const int kEmptyNoteRow = 0;

// Cell inks: the table's, the finished game's, the places still free.
enum class Ink
{
    Entry,
    Highlight,
    Free,
};

// Null when the image manager or the set is missing, so callers have one result to check.
CImage* FindImage(const char* pSet, int nIndex)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    CImageSet* pImageSet = pImages ? pImages->GetImageSet(pSet) : nullptr;
    return pImageSet ? pImageSet->GetImage(nIndex) : nullptr;
}

// The image's top-left corner at (x, y) on both pages, keyed.
bool DrawImage(const char* pSet, int nIndex, int x, int y)
{
    CImage* pImage = FindImage(pSet, nIndex);
    CPageMgr* pPages = Utils_KelPageMgr();
    CDirectSurf* pSrc = pImage ? pImage->GetSurface() : nullptr;
    CVirtPage* pWork = pPages ? pPages->GetWorkPage() : nullptr;
    CVirtPage* pBack = pPages ? pPages->GetBackPage() : nullptr;
    // Everything is checked before the first blit, so a missing piece leaves both pages untouched
    // instead of one page drawn and the other not.
    if (!pSrc || !pWork || !pBack || !pWork->GetSurface() || !pBack->GetSurface())
        return false;
    RECT rc = pSrc->GetRect();
    pWork->GetSurface()->BltFast(x, y, pSrc, &rc, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    pBack->GetSurface()->BltFast(x, y, pSrc, &rc, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    return true;
}

void DrawString(CDirectSurf* pSurf, const char* pText, const Column& c, int nTop, Ink ink)
{
    if (!pSurf || !pText || !pText[0])
        return;
    // The text box lies 7 pixels left of the column's numbers and is 19 high. The rank column 296
    // to 328 becomes 289 to 321, and a row at 248 ends at 267, just short of the next row at 269.
    int l = c.nLeft - 7, t = nTop, r = c.nRight - 7, b = nTop + kRowHeight + 2;
    const unsigned long dwColour = ink == Ink::Highlight ? 0xF56723ul
                                   : ink == Ink::Free    ? 0x8A8276ul
                                                         : 0x323232ul;
    g_VekText.Draw(pSurf, pText, l, t, r, b, "tahoma", 0, 896, dwColour, 255, 0, 0, 0, 63, 0,
                   c.nFormat | TEXTFLAG_TOP | TEXTFLAG_LINEBOX | TEXTFLAG_CLIP | TEXTFLAG_FACEBOX,
                   0);
}

// A number that cannot be formatted leaves its cell blank.
void DrawNum(CDirectSurf* pSurf, int nValue, const Column& c, int nTop, Ink ink)
{
    char sz[32];
    if (Utils_FormatNumberStringWithCommas(sz, nValue, nullptr))
        DrawString(pSurf, sz, c, nTop, ink);
}

CVekGameState* MakeScoresState()
{
    return new CScoresState;
}

} // namespace

CScoresState::CScoresState() : m_nSmallTab(1), m_nLargeTab(1) {}

CScoresState::~CScoresState() = default;

// Row 0 is the finished game's row above the table and table rows count from 1. With the internet
// tabs present, row 1 is at 227 + 21 = 248 and row 2 at 269.
int CScoresState::RowTop(int nRow)
{
    if (nRow <= 0)
        return 209;
    return (g_Config.bRemoveInternetHighScoreTabs ? 187 : 227) + 21 * nRow;
}

// The first match wins, so a place among the shown all-time rows beats a daily one. A rank of 0 or
// one beyond the shown rows does not count, since the player would not see the game there.
int CScoresState::ChooseView()
{
    if (g_Config.bRemoveInternetHighScoreTabs)
        return 1;
    if (g_LastGame.nAllTimeRank >= 1 && g_LastGame.nAllTimeRank <= kShownRows)
        return 3;
    if (g_LastGame.nDailyRank >= 1 && g_LastGame.nDailyRank <= kShownRows)
        return 2;
    // Without the exchange the leaderboard views stay empty: the local one.
    if (g_aryHighScoresLocal[0].GetNumEntries() > 0 ||
        g_Options.bDisableRecordsServerCommunications)
        return 1;
    return 2;
}

// Boards count from 1 but the arrays from 0, so board 1 reads element 0. The range check must come
// before that subtraction, and an unknown view also gives null.
CHighScoreMgr* CScoresState::ViewTable(int nView, int nBoard)
{
    if (nBoard < 1 || nBoard > HIGHSCORE_NUM_BOARDS)
        return nullptr;
    switch (nView)
    {
    case 1: return &g_aryHighScoresLocal[nBoard - 1];
    case 2: return &g_aryHighScoresDaily[nBoard - 1];
    case 3: return &g_aryHighScoresAllTime[nBoard - 1];
    default: return nullptr;
    }
}

// Finds the finished game's row in a table by name and completion time, and returns it counted
// from 1, or 0 for none.
int CScoresState::HighlightRow(CHighScoreMgr* pTable, int nRank)
{
    if (!pTable || !g_LastGame.pEntry)
        return 0;
    for (int i = 0; i < kShownRows && i < pTable->GetNumEntries(); ++i)
    {
        const CHighScoreEntry* p = pTable->GetEntryAtIndex(i);
        // Rows above the given rank are passed over, so with rank 3 an equal name and time in row
        // 1 or 2 is not taken for this game. The search goes on downwards, as the entry may stand
        // lower than its rank. A rank of 0 searches from the first row.
        if (i + 1 >= nRank && p->GetCompletionTime() == g_LastGame.pEntry->GetCompletionTime() &&
            std::strcmp(p->GetName(), g_LastGame.pEntry->GetName()) == 0)
            return i + 1;
    }
    return 0;
}

// Gives the tab under a point, or 0. Each tab is grown by 2 pixels on all sides: tab 1 takes x 113
// to 276 and y 228 to 276, tab 2 starts at y 283, and the strip between them belongs to neither.
int CScoresState::CheckLargeTabPos(int x, int y)
{
    for (int n = 1; n <= kNumTabs; ++n)
    {
        const int l = s_aryLargeTab1X[n] - 2;
        const int t = s_aryLargeTab1Y[n] - 2;
        if (x >= l && x < l + s_aryLargeTab1W[n] + 4 && y >= t && y < t + s_aryLargeTab1H[n] + 4)
            return n;
    }
    return 0;
}

bool CScoresState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    plat::SetCursorShape(plat::kCursorWatch);
    if (!CBaseState::Init(nId, nFlags, pData, nLen))
    {
        plat::SetCursorShape(plat::kCursorArrow);
        return false;
    }
    plat::SetCursorShape(plat::kCursorArrow);
    m_nSmallTab = 1;
    // The level becomes an index into the tab arrays and tables, so a value outside 1 to 8 falls
    // back to the first board.
    m_nLargeTab =
        g_Level.Chosen.nLevel >= 1 && g_Level.Chosen.nLevel <= kNumTabs ? g_Level.Chosen.nLevel : 1;
    CDynamicMgr* pDyn = Utils_KelDynamicMgr();
    for (int n = 1; n <= kNumTabs; ++n)
    {
        // Cleared first, so a tab whose image or sprite cannot be had keeps null and not a pointer
        // from an earlier visit.
        s_aryLargeTabSprites[n] = nullptr;
        CImage* pImage = FindImage("SCORES_LARGETABHIGHLIGHTS", n);
        if (!pImage || !pDyn)
            continue;
        // The point is the middle of the image when its corner lies on the tab's corner, raised by
        // 3 pixels. A 160 by 44 image on tab 1 would give 195, 249.
        CSprite* p =
            pDyn->AddSprite(SCORES_TABSPRITE_ID, s_aryLargeTab1X[n] + pImage->GetWidth() / 2,
                            s_aryLargeTab1Y[n] + pImage->GetHeight() / 2 - 3, 1000, "DoNothing", 0);
        if (!p)
            continue;
        p->SetImage("SCORES_LARGETABHIGHLIGHTS", (unsigned long)n);
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        s_aryLargeTabSprites[n] = p;
    }
    s_bUiAdded = false;
    Vek_ForceShowCursor();
    AddGuiControls();
    m_nSmallTab = ChooseView();
    s_bUiAdded = true;
    if (pDyn)
        if (CSprite* p = pDyn->AddSprite(EFFECT_SPRITE_ID, 179, 66, 1890, "DoNothing", 0))
            p->SetImage("SCORES_LOGO", 1ul);
    // The flag keeps music that is already playing from being started again on the way in.
    if (!g_bIsPlayingTitleMusic)
    {
        Sounds_MusicTrack(0, 0);
        g_bIsPlayingTitleMusic = true;
    }
    // Must come last: it draws the controls, the logo and the chosen view built above. Only this
    // first picture uses a transition; later redraws swap at once.
    DisplayScores(true);
    return true;
}

// A state whose id is -1 has nothing to release. The tab buttons are removed while the gui still
// holds its controls, and the sprites only while the engine is valid, but the pointers are nulled
// either way.
void CScoresState::Term()
{
    if (m_nId == (unsigned)-1)
        return;
    CBaseState::Term();
    RemoveGuiButtons();
    if (g_Kel.IsValid())
        Utils_RemoveSpriteID(SCORES_TABSPRITE_ID, true);
    for (CSprite*& p : s_aryLargeTabSprites)
        p = nullptr;
    s_VekGui.Term();
    s_bUiAdded = false;
    Clear();
    // The cheat mark lasts until this screen is left, so a later game does not inherit it.
    g_PlaySession.bCheater = false;
}

void CScoresState::Clear()
{
    CBaseState::Clear();
}

bool CScoresState::OnExit(unsigned nNextId)
{
    CSoundMgr* pSounds = Utils_KelSoundMgr();
    CSound* pMusic = pSounds ? pSounds->GetSound("MUSIC_TITLE") : nullptr;
    // The title screen goes on with the same music, so only other states fade it and queue it for
    // unloading. Clearing the flag makes the next Init start the track again.
    if (pMusic && nNextId != TITLESTATE_ID)
    {
        pMusic->FadeBufVolume(0, 3000, 1);
        g_MusicLoader.QueueMusicForUnloading("MUSIC_TITLE");
        g_bIsPlayingTitleMusic = false;
    }
    return true;
}

bool CScoresState::OnUpdate()
{
    s_VekGui.Update();
    s_VekGui.Draw(false);
    UpdateKel32();
    return true;
}

// The state above may have left its picture on the pages, so the whole screen is drawn again and
// shown.
bool CScoresState::OnPop(unsigned)
{
    OnRePaint(false);
    return true;
}

CVekGuiMgr& CScoresState::ScreenGui()
{
    return s_VekGui;
}

bool CScoresState::OnRePaint(bool bFlag)
{
    if (!g_Kel.IsValid() || !g_Kel.GetPageMgr())
        return false;
    if (s_bUiAdded)
        DisplayScores(false);
    // With the flag set the pages are redrawn but the explicit page display is left out.
    if (!bFlag)
        g_Kel.GetPageMgr()->DisplayPage(1);
    return true;
}

bool CScoresState::OnCommand(unsigned short, unsigned long dwId, long)
{
    // Tab ids run from SCORESCMD_TAB + 1 to + 8, so the difference is the board number.
    // SCORESCMD_TAB itself is no tab and falls through to the switch.
    if (dwId > SCORESCMD_TAB && dwId <= SCORESCMD_TAB + kNumTabs)
    {
        SetViewLargeTab((int)(dwId - SCORESCMD_TAB));
        return false;
    }
    switch (dwId)
    {
    case SCORESCMD_NOTHING: return true;
    case SCORESCMD_PLAY:
        // The updates must precede SetState, because they draw through this state's controls,
        // which Term discards.
        OnUpdate();
        OnUpdate();
        // Setting the state ends this one.
        g_StateMgr.SetState(ENDLESS_STATE_ID, 0, nullptr, 0);
        return true;
    case SCORESCMD_MENU:
        OnUpdate();
        OnUpdate();
        g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0);
        return true;
    default: return false;
    }
}

// Return, escape and space leave for the title screen; other keys are reported as handled too and
// do nothing.
bool CScoresState::OnKeyDown(int nKey, long)
{
    if (nKey == kCharReturn || nKey == kCharEscape || nKey == kCharSpace)
        g_StateMgr.SetState(TITLESTATE_ID, 0, nullptr, 0);
    return true;
}

void CScoresState::SetViewLargeTab(int nTab)
{
    // Choosing the tab already shown causes no redraw.
    if (nTab < 1 || nTab > kNumTabs || nTab == m_nLargeTab)
        return;
    m_nLargeTab = nTab;
    DisplayScores(false);
}

// Starts from an emptied gui, so a repeated call does not leave a second set of buttons. The tabs
// get a rectangle one pixel wider on each side, the two lower buttons do not.
bool CScoresState::AddGuiControls()
{
    s_VekGui.Term();
    s_VekGui.Init(g_hWnd, nullptr);
    RemoveGuiButtons();
    AddGuiButton(SCORESCMD_MENU, 510, 728, "SCORES_BUTTONS_MENU", false, false, 0);
    AddGuiButton(SCORESCMD_PLAY, 710, 728, "SCORES_BUTTONS_PLAY", false, false, 0);
    for (int n = 1; n <= kNumTabs; ++n)
        AddGuiButton(SCORESCMD_TAB + n, s_aryLargeTab1X[n], s_aryLargeTab1Y[n],
                     s_aryLargeTabName[n], false, false, 1);
    return true;
}

bool CScoresState::AddGuiButton(int nId, int x, int y, const char* pSet, bool bDisabled,
                                bool bPlainFlags, int nWiden)
{
    if (!pSet)
        return false;
    auto* p = new CVekGuiKel32SpriteButtonCtrl;
    // Until AddControl succeeds the control belongs to this function, which deletes it on either
    // failure. After that it stays with s_VekGui and must not be deleted here.
    if (!p->Init(nId, x, y, 10, nId, &g_Kel, pSet, bPlainFlags ? 0 : kButtonFlags) ||
        !s_VekGui.AddControl(p, true))
    {
        delete p;
        return false;
    }
    if (bDisabled)
        s_VekGui.DisableControl(nId);
    if (nWiden > 0)
    {
        RECT rc = p->GetRect();
        rc.left -= nWiden;
        rc.right += nWiden;
        p->SetRect(rc, false);
    }
    int xMouse = 0, yMouse = 0;
    plat::GetCursorPosition(&xMouse, &yMouse);
    // A button created under a resting pointer would otherwise not light up until the mouse moved.
    // The test uses the widened rectangle, and the move is passed on relative to the control's
    // corner.
    if (p->IsPointInRect(xMouse, yMouse) &&
        p->OnMouseMove(0, xMouse - p->GetRectLeft(), yMouse - p->GetRectTop()))
    {
        s_VekGui.SetHoverControl(p);
        s_VekGui.SetMouseControl(p);
    }
    return true;
}

// Removes the tabs only; the menu and play buttons go when s_VekGui is terminated.
void CScoresState::RemoveGuiButtons()
{
    for (int n = 1; n <= kNumTabs; ++n)
        s_VekGui.RemoveControl(SCORESCMD_TAB + n);
}

void CScoresState::DisplayScores(bool bTransition)
{
    DisplayScoresNormal(bTransition);
}

void CScoresState::DrawRow(CDirectSurf* pSurf, int nRow, int nRank, const char* pName, int nWorkers,
                           int nFarmers, int nMaterials, int nTime, bool bHighlight)
{
    const int y = RowTop(nRow);
    const Ink ink = bHighlight ? Ink::Highlight : Ink::Entry;
    // Rank 0 leaves the number out, as for a finished game without a place.
    if (nRank > 0)
        DrawNum(pSurf, nRank, kRank, y, ink);
    DrawString(pSurf, pName, kName, y, ink);
    char sz[64];
    std::snprintf(sz, sizeof(sz), "%i/%i", nWorkers, nFarmers);
    DrawString(pSurf, sz, kWorkers, y, ink);
    DrawNum(pSurf, nMaterials, kMaterials, y, ink);
    // The buffer is reused, which works because the workers cell is already drawn. The sign is
    // tested before the cast, since -1 would turn into 4294967295 milliseconds.
    if (nTime < 0 || !Utils_FormatTimeFromMS(sz, (uint32_t)nTime))
        std::snprintf(sz, sizeof(sz), "--:--");
    DrawString(pSurf, sz, kTime, y, ink);
}

// A free place still shows its number, so the table keeps its full length however few entries it
// has.
void CScoresState::DrawFreeRow(CDirectSurf* pSurf, int nRow)
{
    const int y = RowTop(nRow);
    DrawNum(pSurf, nRow, kRank, y, Ink::Free);
    DrawString(pSurf, "- - -", kName, y, Ink::Free);
    DrawString(pSurf, "-", kWorkers, y, Ink::Free);
    DrawString(pSurf, "-", kMaterials, y, Ink::Free);
    DrawString(pSurf, "--:--", kTime, y, Ink::Free);
}

void CScoresState::DisplayScoresNormal(bool bTransition)
{
    DrawImage("SCORES_BACKGROUND", 1, 0, 0);
    s_VekGui.Draw(true);
    DrawImage("SCORES_HEADERS", m_nLargeTab, 0, 0);
    CHighScoreMgr* pTable = ViewTable(m_nSmallTab, m_nLargeTab);
    CPageMgr* pPages = Utils_KelPageMgr();
    if (!pTable || !pPages)
        return;
    // The local rank is worked out anew at each draw, from the game's GUID and only in the local
    // view. In the other views it stays 0.
    g_LastGame.nLocalRank = 0;
    if (g_LastGame.pEntry && m_nSmallTab == 1)
        for (int i = 0; i < kShownRows && i < pTable->GetNumEntries(); ++i)
            if (std::strcmp(pTable->GetEntryAtIndex(i)->GetGameGuid(),
                            g_LastGame.pEntry->GetGameGuid()) == 0)
            {
                g_LastGame.nLocalRank = i + 1;
                break;
            }
    // The finished game's row appears only on the board it was played on; an entry of type 2 gets
    // no row and no highlight.
    const bool bLastGame = g_LastGame.pEntry && m_nLargeTab == g_Level.Chosen.nLevel &&
                           g_LastGame.pEntry->GetType() != 2;
    CVirtPage* pBack = pPages->GetBackPage();
    CDirectSurf* pSurf = pBack ? pBack->GetSurface() : nullptr;
    int nHighlight = 0;
    if (bLastGame)
    {
        const int nRank = m_nSmallTab == 1   ? g_LastGame.nLocalRank
                          : m_nSmallTab == 2 ? g_LastGame.nDailyRank
                                             : g_LastGame.nAllTimeRank;
        const CHighScoreEntry* p = g_LastGame.pEntry;
        // A completion time below 1 drops the rank number, but the rest of the row is still drawn.
        DrawRow(pSurf, 0, p->GetCompletionTime() < 1 ? 0 : nRank, p->GetName(),
                p->GetWorkersEmployed(), p->GetFarmersEmployed(), p->GetMaterialsUsed(),
                p->GetCompletionTime(), true);
        nHighlight = HighlightRow(pTable, nRank);
    }
    for (int i = 0; i < kShownRows; ++i)
    {
        const CHighScoreEntry* p =
            i < pTable->GetNumEntries() ? pTable->GetEntryAtIndex(i) : nullptr;
        if (p)
            DrawRow(pSurf, i + 1, i + 1, p->GetName(), p->GetWorkersEmployed(),
                    p->GetFarmersEmployed(), p->GetMaterialsUsed(), p->GetCompletionTime(),
                    nHighlight == i + 1);
        else
            DrawFreeRow(pSurf, i + 1);
    }
    // With no row at all the table says so.
    if (!bLastGame && pTable->GetNumEntries() == 0)
    {
        char sz[256];
        VekInfoLoadString("SCORES_TABLE_EMPTY", sz, (int)sizeof(sz), "");
        DrawString(pSurf, sz, kAcross, RowTop(kEmptyNoteRow), Ink::Entry);
    }
    // The text went to the back page alone, so it has to be copied before the picture is shown.
    // The controls, then the fixed objects, then the sprites are drawn after the copy, which would
    // otherwise cover them.
    pPages->CopyBackPageToWorkPage();
    s_VekGui.Draw(true);
    g_Kel.DrawFixedObjects();
    g_Kel.DrawDynamicObjects();
    if (bTransition)
        Fades_DoRandomTransition(650);
    else
        g_Kel.Swap();
}

void ScoresState_Register()
{
    // Must run before a state change asks for SCORES_STATE_ID, as this ties the id to the function
    // that creates the screen.
    CStateMgr::SetCreateFn(SCORES_STATE_ID, MakeScoresState);
}
