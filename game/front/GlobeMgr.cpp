/*
 * Runs the globe map: the plots read from a track's file, the pins that show each level's status,
 * and the paged list of level buttons beside them. Init loads the plots and picks the current
 * level, Draw sets the pins, Update moves the hover glow, and OnCommand turns a button click into
 * a selected level. Pins, marker and glow are sprites animated by logic functions found by name;
 * the manager talks to them through the logics' data slots and finds its pins again by their
 * brands. The current page and hovered control are file statics, not members.
 */
#include "game/front/GlobeMgr.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/UtilsValues.h"
#include "cpp/VekDrawText.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/LogicStates.h"
#include "game/presentation/Logics.h"
#include "game/talk/Person.h"
#include "game/core/Sounds.h"
#include "game/levels/User.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"

CGlobeMgr g_GlobeMgr;

namespace
{

// Id of the control the cursor was over at the last Update, -1 for none.
int g_nHoverID = -1;
// Counted from 1 and written only by SetPage, which keeps it in range. Init and Term leave it
// alone, so the page outlives a visit to the globe.
int s_nCurPage = 1;
const int s_nFirstPage = 1;
// Nine pages of five rows reach level 45.
const int s_nLastPage = 9;

// Indexed by a level's status, 1 to 3. Status 0 has no pin, and DrawLevelPin turns away anything
// else before it looks here.
const char* const kPinSets[] = {nullptr, "VKM_GLOBESCREEN_PINS_UNLOCKED",
                                "VKM_GLOBESCREEN_PINS_NORMAL", "VKM_GLOBESCREEN_PINS_EXPERT"};

// Pin logic data slots.
const int kSlotDrop = 0;
// Where a falling pin comes to rest; DrawLevelPin fills both from the new sprite's position.
const int kSlotTargetX = 1;
const int kSlotTargetY = 2;
// Fade logics' slots.
const int kSlotStart = 0;
// These numbers overlap the pin's slots, which works because a sprite runs either the pin logic or
// a fading one.
const int kSlotEnd = 1;
// 0 until the sound has been played, then 1.
const int kSlotSound = 2;
// What is left of the award's wait, kept here between ticks.
const int kSlotTimer = 3;

CImageSet* FindSet(const char* pName)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages ? pImages->GetImageSet(pName) : nullptr;
}

// A null object or one that isn't a sprite gives null, so the logics can cast first and test
// afterwards.
CSprite* AsSprite(CDynamic* pObj)
{
    return dynamic_cast<CSprite*>(pObj);
}

// Guards m_adwPinBrands, which is indexed by the level itself, while the plot arrays are indexed
// by level - 1.
bool IsPinLevel(int nLevel)
{
    return nLevel >= 0 && nLevel < GLOBE_MAX_PINS;
}

int GetInt(const CVekInfo& info, const char* pType, const char* pParam, int nDefault)
{
    return info.GetValInt(pType, nullptr, nullptr, pParam, nDefault, true);
}

// The marker and the glow: the cycle over their set.
int CycleLogic(CDynamic* pObj, const char* pSet)
{
    CSprite* p = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !pLogic)
        return 1;
    // The first tick only hides the sprite and starts the cycle; it is shown from the next tick
    // on, once the set below has had its chance to be assigned.
    if (pLogic->GetState() == LOGICSTATE_START)
    {
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        p->SetAni("GAME_CYCLE100", 0);
        pLogic->SetState(LOGICSTATE_SHOW);
        return 1;
    }
    if (pLogic->GetState() != LOGICSTATE_SHOW)
        return 1;
    // Looked up on each tick, so a set that is loaded late is still picked up.
    CImageSet* pImages = FindSet(pSet);
    if (pImages && p->GetImageSet() != pImages)
        p->SetImage(pImages);
    p->UpdateAni();
    p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    return 1;
}

// Fades a sprite in over 750 ms with a sound once; true when it has ended.
bool FadeIn(CSprite* p, CLogic* pLogic, int (*pfnSound)())
{
    const LONG now = (LONG)g_dwGameTime;
    LONG* d = pLogic->m_aData;
    // The first call fixes the time window; the caller keeps calling in both fade states until the
    // end is reached.
    if (pLogic->GetState() == LOGICSTATE_FADEIN)
    {
        d[kSlotStart] = now;
        d[kSlotEnd] = now + 750;
        d[kSlotSound] = 0;
        pLogic->SetState(LOGICSTATE_FADINGIN);
    }
    if (now >= d[kSlotStart] && !d[kSlotSound])
    {
        pfnSound();
        d[kSlotSound] = 1;
    }
    if (now < d[kSlotEnd])
    {
        // The output bounds are given in the opposite order to GlobeAwardLogic's fade-out, which
        // makes the two run in opposite directions.
        p->SetAlphaValue(
            (BYTE)Utils_ScaleToRange((int)d[kSlotStart], (int)d[kSlotEnd], 255, 0, (int)now));
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        return false;
    }
    // The fade is over: alpha drawing is switched off and the state moves on, so the caller
    // needn't look at the result.
    p->ClearDrawFlag(DRAWFLAG_ALPHA);
    p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    pLogic->SetState(LOGICSTATE_SHOW);
    return true;
}

} // namespace

// ---- The globe file ----------------------------------------------------------

namespace
{

struct GlobeTable
{
    int nNumPlots;
    int xShire, yShire;
    int anX[GLOBE_MAX_PLOTS], anY[GLOBE_MAX_PLOTS], anDir[GLOBE_MAX_PLOTS];
};

// Reads the file into a plain table without touching the manager. The count is held between 0 and
// GLOBE_MAX_PLOTS because it bounds the array writes; a missing coordinate becomes 0 and a missing
// direction 1. The file counts plots from 1, so "Plot 3" lands at index 2.
void ReadGlobe(const CVekInfo& info, GlobeTable& t)
{
    int n = GetInt(info, "Plots", "NumPlots", 0);
    t.nNumPlots = n < 0 ? 0 : (n > GLOBE_MAX_PLOTS ? GLOBE_MAX_PLOTS : n);
    t.xShire = GetInt(info, "ShirePlot", "xMap", 0);
    t.yShire = GetInt(info, "ShirePlot", "yMap", 0);
    char szType[32];
    for (int i = 1; i <= t.nNumPlots; i++)
    {
        std::snprintf(szType, sizeof(szType), "Plot %i", i);
        t.anX[i - 1] = GetInt(info, szType, "xMap", 0);
        t.anY[i - 1] = GetInt(info, szType, "yMap", 0);
        t.anDir[i - 1] = GetInt(info, szType, "dir", 1);
    }
}

} // namespace

// Each track has a globe file of its own. When it can't be loaded the function returns before any
// member is written, so earlier plots and Init's default shire point stay.
void CGlobeMgr::LoadPlots()
{
    char szPath[96];
    std::snprintf(szPath, sizeof(szPath), "MAPS_TRACKS_TRACK%i_GLOBE/GLOBE01.VKF",
                  g_Level.Chosen.nTrack);
    CVekInfo info;
    if (!g_pVekRez || !info.Load(szPath, g_pVekRez))
        return;
    GlobeTable t = {};
    ReadGlobe(info, t);
    m_nNumPlots = t.nNumPlots;
    m_xShire = t.xShire;
    m_yShire = t.yShire;
    for (int i = 0; i < t.nNumPlots; i++)
    {
        m_anPlotX[i] = t.anX[i];
        m_anPlotY[i] = t.anY[i];
        m_anPlotDir[i] = t.anDir[i];
    }
}

// Does the work of LoadPlots on a text in memory. The size limit keeps the cast to long from
// overflowing where long has 32 bits. On false the plots are unchanged.
bool CGlobeMgr::LoadPlotsFromText(const char* pText, size_t nSize)
{
    CVekInfo info;
    if (!pText || nSize == 0 || nSize > 0x7FFFFFFF || !info.LoadFromBuf(pText, (long)nSize))
        return false;
    GlobeTable t = {};
    ReadGlobe(info, t);
    m_nNumPlots = t.nNumPlots;
    m_xShire = t.xShire;
    m_yShire = t.yShire;
    for (int i = 0; i < t.nNumPlots; i++)
    {
        m_anPlotX[i] = t.anX[i];
        m_anPlotY[i] = t.anY[i];
        m_anPlotDir[i] = t.anDir[i];
    }
    return true;
}

// Level 1 is at index 0. On false the outputs aren't written, so callers must test the result or
// preset them.
bool CGlobeMgr::GetPlotPoint(int nLevel, int* pX, int* pY) const
{
    if (nLevel < 1 || nLevel > GLOBE_MAX_PLOTS)
        return false;
    *pX = m_anPlotX[nLevel - 1];
    *pY = m_anPlotY[nLevel - 1];
    return true;
}

// Falls back to 1, the direction ReadGlobe also uses when the file names none.
int CGlobeMgr::GetPlotDir(int nLevel) const
{
    return nLevel >= 1 && nLevel <= GLOBE_MAX_PLOTS ? m_anPlotDir[nLevel - 1] : 1;
}

void CGlobeMgr::GetShirePoint(int* pX, int* pY) const
{
    *pX = m_xShire;
    *pY = m_yShire;
}

// 0 stands for no pin, both for a level outside the table and for one not drawn.
DWORD CGlobeMgr::GetPinBrand(int nLevel) const
{
    return IsPinLevel(nLevel) ? m_adwPinBrands[nLevel] : 0;
}

// ---- Life cycle ----------------------------------------------------------------

bool CGlobeMgr::Init(CVekGuiMgr* pGuiMgr, bool bSelectLevel)
{
    if (!pGuiMgr)
        return false;
    // Holds only if the globe file fails to load; a file that loads without a shire plot gives 0,
    // 0.
    m_xShire = m_yShire = 500;
    // Cleared before Term, so Term's loop finds no brands and removes no sprites here. To take
    // down pins that are still standing, Term must be called before Init.
    for (DWORD& d : m_adwPinBrands)
        d = 0;
    // Must be set after Init and before Draw if a newly unlocked pin is to wait for its drop.
    m_bDropPin = false;
    Term();
    // Stored after Term, whose Clear would set it back to null.
    m_pGuiMgr = pGuiMgr;
    m_bSelectLevel = bSelectLevel;
    LoadPlots();
    g_nHoverID = -1;
    const int nLast = CLevelMgr::GetLastMainLevel(g_Level.Chosen.nTrack);
    if (g_Level.Chosen.nLevel > nLast)
        g_Level.Chosen.nLevel = 1;
    // With every level played none is current, and -1 matches no button or plot. Otherwise a
    // select-level visit moves both the manager and the game to the first unlocked level, while a
    // plain visit follows the level already chosen.
    if (g_User.AreAllTotalLevelsPlayed(g_Level.Chosen.nTrack))
        m_nCurLevel = -1;
    else if (bSelectLevel)
        m_nCurLevel = g_Level.Chosen.nLevel = g_User.GetFirstUnlockedLevel(g_Level.Chosen.nTrack);
    else
        m_nCurLevel = g_Level.Chosen.nLevel;
    // No button has id -1, so this just removes a glow that was left over.
    RedrawHover(-1);
    return true;
}

void CGlobeMgr::Term()
{
    for (int i = 0; i < GLOBE_MAX_PINS; i++)
        RemoveLevelPin(i);
    Clear();
}

// Resets the link to the screen and the selection; plots, brands and page are kept.
void CGlobeMgr::Clear()
{
    m_pGuiMgr = nullptr;
    m_bSelectLevel = false;
    m_nCurLevel = 1;
}

// ---- Pins ------------------------------------------------------------------------

int CGlobeMgr::Draw()
{
    if (CFixedMgr* pFixed = Utils_KelFixedMgr())
        if (CImageSet* pSet = FindSet("GLOBE_SCREENS"))
            if (CImage* p = pSet->GetImage(g_Level.Chosen.nTrack))
                pFixed->AddTile(512, 384, p, 0);
    // Index 0 may have a status too, but it has no plot, so DrawLevelPin adds nothing for it.
    for (int i = 0; i < GLOBE_MAX_PINS; i++)
        if (g_User.GetLevelStatus(g_Level.Chosen.nTrack, i) != 0)
            DrawLevelPin(i);
    return 1;
}

// A set already in the image manager counts as success; otherwise it is loaded from the resource
// archive, and an archive folder that yields no images is a failure.
bool CGlobeMgr::LoadPinSet(const char* pName)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    if (!pImages)
        return false;
    if (pImages->ExistImageSet(pName))
        return true;
    CRezDir* pDir = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath(pName) : nullptr;
    return pDir && pImages->AddImageSet(pDir, pName) > 0;
}

void CGlobeMgr::DrawLevelPin(int nLevel)
{
    if (!IsPinLevel(nLevel))
        return;
    // Taken down before the checks, so a redraw replaces the pin rather than adding a second, and
    // a level that no longer qualifies loses its old one.
    RemoveLevelPin(nLevel);
    int x = 0, y = 0;
    // A negative coordinate in the file keeps a plot without a pin.
    if (!GetPlotPoint(nLevel, &x, &y) || x < 0 || y < 0)
        return;
    const int nStatus = g_User.GetLevelStatus(g_Level.Chosen.nTrack, nLevel);
    if (nStatus < 1 || nStatus > 3)
        return;
    const char* pSetName = kPinSets[nStatus];
    // An unlocked level's pin stands on image 0; the other two sets are chosen by the plot's
    // direction, which is used as the image number.
    const int nFrame = nStatus == 1 ? 0 : GetPlotDir(nLevel);
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!pMgr || !LoadPinSet(pSetName))
        return;
    CImageSet* pSet = FindSet(pSetName);
    CImage* pImage = pSet ? pSet->GetImage(nFrame) : nullptr;
    if (!pImage)
        return;
    // Raised by half the image's height to stand on the plot instead of being centred on it: an
    // image 40 high on a plot at y 300 gets y 280.
    CSprite* p = pMgr->AddSprite(GLOBE_PIN_ID, x, y - pImage->GetHeight() / 2, GLOBE_PIN_Z,
                                 "GlobePinLogic", 0);
    if (!p || !p->GetLogic())
        return;
    LONG* d = p->GetLogic()->m_aData;
    // Only a pin of status 1 can wait for a drop, and only if m_bDropPin is set. The rest stand at
    // once, and for those GlobePinLogic has nothing to do.
    d[kSlotDrop] = nStatus == 1 && m_bDropPin ? GLOBE_PIN_WAITING : GLOBE_PIN_STANDING;
    if (d[kSlotDrop] == GLOBE_PIN_WAITING)
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
    d[kSlotTargetX] = p->GetX();
    d[kSlotTargetY] = p->GetY();
    p->SetImage(pSet, (unsigned long)nFrame);
    // The brand is the only link kept to this sprite; removing, dropping and asking about the pin
    // all go through it.
    m_adwPinBrands[nLevel] = p->GetBrand();
}

// Does nothing when the level has no pin. Without a valid Kel the brand is kept, since no sprite
// was removed.
void CGlobeMgr::RemoveLevelPin(int nLevel)
{
    if (!IsPinLevel(nLevel) || !m_adwPinBrands[nLevel] || !g_Kel.IsValid())
        return;
    Utils_RemoveSpriteBrand(m_adwPinBrands[nLevel], false);
    m_adwPinBrands[nLevel] = 0;
}

void CGlobeMgr::DropLevelPin(int nLevel)
{
    // A level outside the pin table has no pin.
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!IsPinLevel(nLevel) || !m_adwPinBrands[nLevel] || !pMgr)
        return;
    CSprite* p = pMgr->GetSpriteFromBrand(m_adwPinBrands[nLevel]);
    // Only a waiting pin takes the order, so a second call can't restart one that is falling or
    // standing. GlobePinLogic does the rest from its next tick.
    if (p && p->GetLogic() && p->GetLogic()->m_aData[kSlotDrop] == GLOBE_PIN_WAITING)
        p->GetLogic()->m_aData[kSlotDrop] = GLOBE_PIN_TOLD;
}

// A level with no pin counts as dropped, so a caller waiting for the landing isn't held up by a
// pin that was never drawn. A waiting pin answers false until it has been told to drop and has
// landed.
bool CGlobeMgr::IsPinDropped(int nLevel)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!IsPinLevel(nLevel) || !m_adwPinBrands[nLevel] || !pMgr)
        return true;
    CSprite* p = pMgr->GetSpriteFromBrand(m_adwPinBrands[nLevel]);
    if (!p || !p->GetLogic())
        return true;
    return p->GetLogic()->m_aData[kSlotDrop] == GLOBE_PIN_STANDING;
}

void CGlobeMgr::SetSelectedLevel(int nLevel)
{
    // Stored before the level is checked: an invalid level still becomes current and loses the
    // marker, but the buttons aren't redrawn.
    m_nCurLevel = nLevel;
    Utils_RemoveSpriteID(GLOBE_MARKER_ID, false);
    // A level outside the plot table has no point.
    int x = 0, y = 0;
    if (nLevel < 1 || nLevel > CLevelMgr::GetLastMainLevel(g_Level.Chosen.nTrack) ||
        !GetPlotPoint(nLevel, &x, &y))
        return;
    if (CDynamicMgr* pMgr = Utils_KelDynamicMgr())
        pMgr->AddSprite(GLOBE_MARKER_ID, x, y, GLOBE_MARKER_Z, "GlobeButtonMarkerLogic", 0);
    // The button images depend on m_nCurLevel, so this has to come after it is set.
    LevelDialog_AdjustGuiButtons();
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (CSprite* p = pMgr ? pMgr->GetSpriteFromID(GLOBE_DATA_ID) : nullptr)
    {
        // Hands the level to the data sprite through slot 0; the sprite is then placed 90 pixels
        // above the plot.
        if (p->GetLogic())
            p->GetLogic()->m_aData[0] = nLevel;
        p->SetX(x);
        p->SetY(y - 90);
    }
}

// ---- Hover and level buttons --------------------------------------------------

int CGlobeMgr::Update()
{
    if (!m_pGuiMgr)
        return 0;
    CVekGuiCtrl* p = m_pGuiMgr->GetControlFromPoint(g_GameFrame.xCursor, g_GameFrame.yCursor);
    const int nId = p ? p->GetID() : -1;
    // Acts only on a change. Redrawing on each call would replace the glow sprite every time, and
    // its logic would never get past its hidden first tick.
    if (nId != g_nHoverID)
    {
        g_nHoverID = nId;
        RedrawHover(nId);
    }
    return 1;
}

// The old glow goes first, so moving to empty space or to another kind of control clears it. A
// disabled button, one whose level is locked or doesn't exist, gets no glow.
void CGlobeMgr::RedrawHover(int nId)
{
    Utils_RemoveSpriteID(GLOBE_GLOW_ID, false);
    if (nId < GLOBE_LEVELBUTTON_FIRST || nId > GLOBE_LEVELBUTTON_LAST || !m_pGuiMgr)
        return;
    CVekGuiCtrl* pCtrl = m_pGuiMgr->GetControlFromID(nId);
    if (!pCtrl || pCtrl->IsDisabled())
        return;
    // Ids name rows, not levels, so the page decides: id 23003 is row 3, which on page 2 is level
    // 8.
    const int nLevel =
        LevelDialog_GetLevelFromPageRow(s_nCurPage, nId - GLOBE_LEVELBUTTON_FIRST + 1);
    int x = 0, y = 0;
    if (!GetPlotPoint(nLevel, &x, &y))
        return;
    if (CDynamicMgr* pMgr = Utils_KelDynamicMgr())
        pMgr->AddSprite(GLOBE_GLOW_ID, x, y, GLOBE_MARKER_Z, "GlobeButtonGlowLogic", 0);
}

// False leaves other buttons to the caller. For a level button the ignore flags are cleared first
// and then set on the chosen row, so just the selected button stops reacting to the mouse. On page
// 3, id 23004 selects level 5 * 3 + 4 - 5 = 14.
bool CGlobeMgr::OnCommand(int nId)
{
    if (nId < GLOBE_LEVELBUTTON_FIRST || nId > GLOBE_LEVELBUTTON_LAST)
        return false;
    const int nLevel =
        LevelDialog_GetLevelFromPageRow(s_nCurPage, nId - GLOBE_LEVELBUTTON_FIRST + 1);
    ClearAllButtonIgnoreFlags();
    SetSelectedLevel(nLevel);
    SetButtonIgnoreFlag(nId - GLOBE_LEVELBUTTON_FIRST + 1);
    if (CVekGuiCtrl* p = m_pGuiMgr ? m_pGuiMgr->GetControlFromID(GLOBECMD_PLAY) : nullptr)
        p->SetFlashing(5000, 333);
    return true;
}

// Page 2, row 3 is 10 + 3 - 5 = level 8. There is no upper check, so a late page can give a level
// past the last one; callers have to test for that.
int CGlobeMgr::LevelDialog_GetLevelFromPageRow(int nPage, int nRow) const
{
    if (nPage < 1 || nRow < 1)
        return -1;
    return 5 * nPage + nRow - 5;
}

// Level 10 gives 9 / 5 + 1 = page 2 and level 11 gives page 3. The 1 is subtracted first so that
// the fifth level stays on its page.
int CGlobeMgr::LevelDialog_GetPageForLevel(int nLevel) const
{
    if (nLevel < 1 || nLevel > CLevelMgr::GetLastMainLevel(g_Level.Chosen.nTrack))
        return -1;
    return (nLevel - 1) / 5 + 1;
}

// Page 3 holds levels 11 to 15, so level 13 is on it in row 3. pRow may be null and is written
// only on true.
bool CGlobeMgr::LevelDialog_IsLevelOnPage(int nLevel, int nPage, int* pRow) const
{
    if (nLevel < 1 || nLevel > CLevelMgr::GetLastMainLevel(g_Level.Chosen.nTrack))
        return false;
    if (nLevel < 5 * nPage - 4 || nLevel > 5 * nPage)
        return false;
    if (pRow)
        *pRow = nLevel - (5 * nPage - 4) + 1;
    return true;
}

int CGlobeMgr::LevelDialog_GetLevelStatusFromPageRow(int nPage, int nRow) const
{
    const int nLevel = LevelDialog_GetLevelFromPageRow(nPage, nRow);
    if (nLevel < 1)
        return 0;
    return g_User.GetLevelStatus(g_Level.Chosen.nTrack, nLevel);
}

// Rebuilds one row's button: each frame is copied from the plain or selected base, the level's
// name is written over it, and the finished set is given to the control.
void CGlobeMgr::LevelDialog_AdjustGuiButton(int nPage, int nRow)
{
    int nLevel = LevelDialog_GetLevelFromPageRow(nPage, nRow);
    if (nLevel == -1 || !m_pGuiMgr)
        return;
    auto* pCtrl =
        dynamic_cast<CVekGuiKel32SpriteButtonCtrl*>(m_pGuiMgr->GetControlFromID(23000 + nRow));
    if (!pCtrl)
        return;
    // Rows past the last level are turned into level 0, which leaves a button without text that is
    // disabled below.
    if (nLevel > CLevelMgr::GetLastMainLevel(g_Level.Chosen.nTrack))
        nLevel = 0;
    const bool bSelected = m_nCurLevel == nLevel;
    CImageSet* pBase =
        FindSet(bSelected ? "GLOBE_BUTTONS_LEVELS_SELECTED" : "GLOBE_BUTTONS_LEVELS");
    // Each row has a target set of its own because the text is drawn into the pixels; writing on
    // the shared base would carry it over to the other rows.
    char szTarget[48];
    std::snprintf(szTarget, sizeof(szTarget), "GLOBE_BUTTONS_LEVELBUTTON%02i", nRow);
    CImageSet* pTarget = FindSet(szTarget);
    if (!pBase || !pTarget)
        return;
    for (int nFrame = VEKGUI_FRAME_NORMAL; nFrame <= VEKGUI_FRAME_HILITED; nFrame++)
    {
        CImage* pTo = pTarget->GetImage(nFrame);
        CImage* pFrom = pBase->GetImage(nFrame);
        // The copy also wipes the text of the page shown before. A failure returns before the
        // control is given the set or its disabled state is changed.
        if (!pTo || !pFrom || !Utils_ImageCopy(pTo, pFrom, false))
            return;
        const LevelData_struct* pDesc =
            nLevel > 0
                ? CLevelMgr::GetCustomLevelData(g_Level.Chosen.nMode, g_Level.Chosen.nTrack, nLevel)
                : nullptr;
        if (pDesc)
        {
            char szText[VEK_TEXT_MAX + 1];
            vkfsprintf(szText, pDesc->DescriptionID);
            if (!CreateButtonImage(pTo, nFrame, bSelected, szText))
                return;
        }
    }
    pCtrl->SetImageSet(pTarget);
    pCtrl->SetDirty();
    // Status 0 is a level not yet unlocked. The flag must also be cleared again, as the same
    // control serves a different level on each page.
    if (nLevel == 0 || g_User.GetLevelStatus(g_Level.Chosen.nTrack, nLevel) == 0)
        pCtrl->SetDisabled();
    else
        pCtrl->ClearDisabled();
}

// Refreshes the page's five rows, then the arrows: previous is off on the first page and next on
// the last.
void CGlobeMgr::LevelDialog_AdjustGuiButtons()
{
    for (int r = 1; r <= 5; r++)
        LevelDialog_AdjustGuiButton(s_nCurPage, r);
    if (!m_pGuiMgr)
        return;
    if (CVekGuiCtrl* p = m_pGuiMgr->GetControlFromID(MSGBOX_PREVIOUS))
    {
        if (s_nCurPage == s_nFirstPage)
            p->SetDisabled();
        else
            p->ClearDisabled();
    }
    if (CVekGuiCtrl* p = m_pGuiMgr->GetControlFromID(MSGBOX_NEXT))
    {
        if (s_nCurPage == s_nLastPage)
            p->SetDisabled();
        else
            p->ClearDisabled();
    }
}

// The argument isn't used; the rows are built from s_nCurPage, which SetPage sets beforehand.
void CGlobeMgr::LevelDialog_ChangePage(int)
{
    LevelDialog_AdjustGuiButtons();
}

// A page out of range leaves the current one in place, but the buttons are refreshed all the same.
void CGlobeMgr::SetPage(int nPage)
{
    if (nPage >= s_nFirstPage && nPage <= s_nLastPage)
        s_nCurPage = nPage;
    LevelDialog_ChangePage(s_nCurPage);
}

// A level that doesn't exist has page -1 and changes nothing, not even the buttons.
void CGlobeMgr::SetPageForLevel(int nLevel)
{
    const int nPage = LevelDialog_GetPageForLevel(nLevel);
    if (nPage >= 1)
        SetPage(nPage);
}

void CGlobeMgr::NextPage()
{
    if (s_nCurPage < s_nLastPage)
        SetPage(s_nCurPage + 1);
}

void CGlobeMgr::PrevPage()
{
    if (s_nCurPage > s_nFirstPage)
        SetPage(s_nCurPage - 1);
}

int CGlobeMgr::GetCurPage()
{
    return s_nCurPage;
}

void CGlobeMgr::SetButtonIgnoreFlag(int nRow)
{
    if (CVekGuiCtrl* p = m_pGuiMgr ? m_pGuiMgr->GetControlFromID(23000 + nRow) : nullptr)
        p->SetFlag(VEKGUI_IGNOREMOUSE);
}

void CGlobeMgr::SetAllButtonIgnoreFlags()
{
    // Covers the whole id range of 50, though a page shows five rows; ids without a control are
    // skipped, and without a GUI manager the loop doesn't start.
    for (int nId = GLOBE_LEVELBUTTON_FIRST; m_pGuiMgr && nId <= GLOBE_LEVELBUTTON_LAST; nId++)
        if (CVekGuiCtrl* p = m_pGuiMgr->GetControlFromID(nId))
            p->SetFlag(VEKGUI_IGNOREMOUSE);
}

void CGlobeMgr::ClearAllButtonIgnoreFlags()
{
    for (int nId = GLOBE_LEVELBUTTON_FIRST; m_pGuiMgr && nId <= GLOBE_LEVELBUTTON_LAST; nId++)
        if (CVekGuiCtrl* p = m_pGuiMgr->GetControlFromID(nId))
            p->ClearFlag(VEKGUI_IGNOREMOUSE);
}

// Writes the text into the given image. The size grows in steps: 1600 for a normal frame, 1650 for
// a pressed or hilited one, and 1700 when that button is also selected.
bool CGlobeMgr::CreateButtonImage(CImage* pImage, int nFrame, bool bSelected, const char* pText)
{
    if (!pImage || !pText)
        return false;
    RECT rc = {0, 0, pImage->GetWidth() - 1, pImage->GetHeight() - 1};
    const bool bBright = nFrame == VEKGUI_FRAME_PRESSED || nFrame == VEKGUI_FRAME_HILITED;
    // Moves the text 2 right and 1 down, so that it follows a pressed button.
    if (nFrame == VEKGUI_FRAME_PRESSED)
    {
        rc.left += 2;
        rc.right += 2;
        rc.top += 1;
        rc.bottom += 1;
    }
    int nSize = 1600;
    DWORD dwColour = 0xD2D2D2;
    if (bBright)
    {
        dwColour = 0xE6E6E6;
        nSize += 50;
    }
    // Comes after the bright case so that the selected colour wins, while both size steps add up.
    if (bSelected)
    {
        dwColour = 0xFFFFE0;
        nSize += 50;
    }
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "Primary");
    info.nHeight = nSize;
    info.dwColour = dwColour;
    info.nOpacity = 255;
    info.nShadowX = 1;
    info.nShadowY = 1;
    info.dwShadowColour = 0;
    info.nShadowOpacity = 200;
    info.dwFlags = TEXTFLAG_CLIP;
    Utils_DrawVekTextToImage(pImage, pText, &rc, &info, 0);
    return true;
}

// Uses a fixed area rather than the image's size and keeps the text on one line, cut off at the
// edge. The two last parameters aren't used.
bool CreateInfoImage(CImage* pImage, const char* pText, int, int)
{
    if (!pImage || !pText)
        return false;
    RECT rc = {0, 2, 158, 53};
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "Primary");
    info.nHeight = 1200;
    info.dwColour = 0xFFFFFF;
    info.nOpacity = 255;
    info.dwShadowColour = 0;
    info.nShadowOpacity = 128;
    info.dwFlags = TEXTFLAG_TOP | TEXTFLAG_NOWRAP | TEXTFLAG_CLIP;
    Utils_DrawVekTextToImage(pImage, pText, &rc, &info, 0);
    return true;
}

// ---- Logics --------------------------------------------------------------------

int GlobePinLogic(CDynamic* pObj)
{
    // Steps a pin from waiting through told and falling to standing. DrawLevelPin sets the first
    // step and DropLevelPin makes the move to told; the others happen here, one at most per tick.
    CSprite* p = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !pLogic)
        return 1;
    if (pLogic->GetState() == LOGICSTATE_START)
        pLogic->SetState(LOGICSTATE_SHOW);
    LONG* d = pLogic->m_aData;
    switch (d[kSlotDrop])
    {
    case GLOBE_PIN_WAITING:
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        // Image 1 is chosen while the pin is hidden and stays through the fall; landing changes it
        // to image 0.
        p->SetImage(1);
        break;
    case GLOBE_PIN_TOLD:
        Sounds_GlobePinDrop();
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        // Starts above the top edge, so the pin enters the screen from outside.
        p->SetY(-50);
        p->SetX((int)d[kSlotTargetX]);
        d[kSlotDrop] = GLOBE_PIN_FALLING;
        break;
    case GLOBE_PIN_FALLING:
        p->SetY(p->GetY() + 10);
        p->SetX((int)d[kSlotTargetX]);
        // Ten pixels a tick can overshoot, so the target is put back exactly. A target of 304 is
        // passed at 310, on the 36th step from -50, and the pin is set to 304.
        if (p->GetY() >= d[kSlotTargetY])
        {
            Sounds_GlobePinLand();
            p->SetY((int)d[kSlotTargetY]);
            p->SetImage(0);
            d[kSlotDrop] = GLOBE_PIN_STANDING;
        }
        break;
    default: break;
    }
    return 1;
}

int GlobeButtonMarkerLogic(CDynamic* pObj)
{
    return CycleLogic(pObj, "GLOBE_MARKER_NORMAL");
}

int GlobeButtonGlowLogic(CDynamic* pObj)
{
    return CycleLogic(pObj, "GLOBE_GLOW_NORMAL");
}

int GlobeLevelData(CDynamic*)
{
    return 1;
}

// Fades the award in, holds it while the person talks, fades it out and removes the sprite. Each
// step sets the state that the next tick acts on.
int GlobeAwardLogic(CDynamic* pObj)
{
    CSprite* p = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !pLogic)
        return 1;
    const LONG now = (LONG)g_dwGameTime;
    LONG* d = pLogic->m_aData;
    switch (pLogic->GetState())
    {
    case LOGICSTATE_START:
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        pLogic->SetState(LOGICSTATE_FADEIN);
        break;
    case LOGICSTATE_FADEIN:
    // FadeIn sets up its own window on the first call and moves to the show state by itself, so
    // both states share this line.
    case LOGICSTATE_FADINGIN: FadeIn(p, pLogic, Sounds_GlobeAwardAppear); break;
    case LOGICSTATE_SHOW:
        // An upper limit: the wait ends sooner if the talking stops.
        d[kSlotTimer] = 10000;
        pLogic->SetState(LOGICSTATE_WAIT);
        break;
    case LOGICSTATE_WAIT:
    {
        DWORD dwTimer = (DWORD)d[kSlotTimer];
        if (!g_Person.IsTalking())
            dwTimer = 0;
        const bool bOut = Utils_UpdateCountdownTimer(dwTimer, 0, g_dwDeltaTime);
        // The countdown works on a DWORD copy, so the new value must be written back or the timer
        // would never run down.
        d[kSlotTimer] = (LONG)dwTimer;
        if (bOut)
            pLogic->SetState(LOGICSTATE_FADEOUT);
        break;
    }
    case LOGICSTATE_FADEOUT:
        d[kSlotStart] = now;
        d[kSlotEnd] = now + 500;
        pLogic->SetState(LOGICSTATE_FADINGOUT);
        break;
    case LOGICSTATE_FADINGOUT:
        p->SetAlphaValue(
            (BYTE)Utils_ScaleToRange((int)d[kSlotStart], (int)d[kSlotEnd], 0, 255, (int)now));
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        // Removal comes last, since the sprite mustn't be used after it.
        if (now >= d[kSlotEnd])
            p->Remove();
        break;
    default: break;
    }
    return 1;
}

// Fades in like the award, but no case handles the show state, so the gift stays until it is
// removed from elsewhere.
int GlobeGiftLogic(CDynamic* pObj)
{
    CSprite* p = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !pLogic)
        return 1;
    switch (pLogic->GetState())
    {
    case LOGICSTATE_START:
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        pLogic->SetState(LOGICSTATE_FADEIN);
        break;
    case LOGICSTATE_FADEIN:
    case LOGICSTATE_FADINGIN: FadeIn(p, pLogic, Sounds_GlobeGiftAppear); break;
    default: break;
    }
    return 1;
}

int GlobeCloudLogic(CDynamic* pObj)
{
    CSprite* p = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !pLogic)
        return 1;
    if (pLogic->GetState() == LOGICSTATE_START)
        pLogic->SetState(LOGICSTATE_SHOW);
    p->SetX(p->GetX() + 1);
    // Wraps far enough outside the screen on both sides that a wide cloud doesn't pop in or out of
    // view.
    if (p->GetX() > 1524)
        p->SetX(-500);
    // The image number sets the speed: image 4 waits 100 between steps and image 1 only 25, so
    // higher images drift more slowly. A negative index counts as 0.
    pLogic->SetTimeDelay((DWORD)(25 * (p->GetImageIndex() < 0 ? 0 : p->GetImageIndex())));
    return 1;
}

// May be called repeatedly, as the logic is added only when its name isn't known yet. The result
// tells whether it is there afterwards.
bool GlobeMgr_RegisterAwardLogic()
{
    CLogicMgr* pLogics = Utils_KelLogicMgr();
    if (!pLogics)
        return false;
    if (!pLogics->GetLogic("GlobeAwardLogic"))
        pLogics->AddLogic(&GlobeAwardLogic, "GlobeAwardLogic", 0);
    return pLogics->GetLogic("GlobeAwardLogic") != nullptr;
}

// The names must match the strings given to AddSprite above, as a sprite finds its logic by name.
// The award's logic is added separately by GlobeMgr_RegisterAwardLogic.
void GlobeMgr_Register()
{
    SetGameLogic("GlobeButtonGlowLogic", GlobeButtonGlowLogic);
    SetGameLogic("GlobeButtonMarkerLogic", GlobeButtonMarkerLogic);
    SetGameLogic("GlobeGiftLogic", GlobeGiftLogic);
    SetGameLogic("GlobeLevelData", GlobeLevelData);
    SetGameLogic("GlobePinLogic", GlobePinLogic);
}
