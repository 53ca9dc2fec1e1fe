// The tutorial manager's life cycle, counters, record and arrows; its rules
// are in TipRules and the level scripts in TipLevels.
#include "game/talk/TipMgr.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsValues.h"
#include "game/bar/Bar.h"
#include "game/bar/BarTab.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/talk/Person.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiCtrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/PlatBytes.h"

// Keeps the tutorial's counters and runs the arrow sprites that point at buttons, tabs and plots.
// The manager holds two arrays of counters, one kept for the whole game and one cleared for each
// level, and passes a third set on to g_User. The arrow calls work out a target point and end in
// TipArrow_Add, which leaves the arrow's settings in its logic's data slots. From then on
// TipArrowLogic drives the sprite from those slots alone, through fade in, bobbing and fade out.
// TipMgr_Register ties that function to the name the sprites are created with.
CTipMgr g_TipMgr;

namespace
{

// Bounds both counter arrays. An index outside them reads as 0 and is ignored on writing, so
// callers need no check of their own.
bool InRange(int n)
{
    return n >= 0 && n < TIPMGR_NUM_TIPS;
}

bool IsTutorialLevelNow()
{
    return g_LevelMgr.IsTutorialLevel(-1);
}

} // namespace

// ---- Arrows ------------------------------------------------------------------------

void TipArrow_DirStep(int nDir, int& dx, int& dy)
{
    // Directions are laid out like a numeric keypad, with y growing downwards: 2 is straight down
    // (0, 1), 9 is up and right (1, -1). 5 and unknown values give no movement.
    static const int kX[] = {0, -1, 0, 1, -1, 0, 1, -1, 0, 1};
    static const int kY[] = {0, 1, 1, 1, 0, 0, 0, -1, -1, -1};
    const bool bKnown = nDir >= 1 && nDir <= 9;
    dx = bKnown ? kX[nDir] : 0;
    dy = bKnown ? kY[nDir] : 0;
}

// Turns the point to be indicated into the sprite's centre, moved back by half the image so that
// the arrow's tip, not its middle, meets the point. For direction 2 with y = 100 and hh = 20 the
// centre goes to y = 80. Unlisted directions are centred on the point itself.
void TipArrow_Position(int x, int y, int nDir, int hw, int hh, int& cx, int& cy)
{
    cx = x;
    cy = y;
    switch (nDir)
    {
    case 1: cx = x + hw, cy = y - hh; break;
    case 2: cy = y - hh; break;
    case 3: cx = x - hw, cy = y - hh; break;
    case 4:
    case 6: cx = x - hw; break;
    case 7: cx = x + hw, cy = y + hh; break;
    case 8: cy = y + hh; break;
    case 9: cx = x - hw, cy = y + hh; break;
    default: break;
    }
}

CSprite* TipArrow_Add(int x, int y, int nDir, bool bStay, DWORD dwDelay, int nDepth)
{
    char szSet[48];
    std::snprintf(szSet, sizeof(szSet), "GAME_POPUPS_ARROWS_DIR%i", nDir);
    CImageMgr* pImages = Utils_KelImageMgr();
    // The image is fetched before the sprite is made because its size decides the position. A
    // direction without an image gives no arrow.
    CImage* pImage = pImages ? pImages->GetImage(szSet, 1) : nullptr;
    if (!pImage)
        return nullptr;
    int cx = x, cy = y;
    // Taking 4 off each half size lets the tip overlap the target a little: an image 48 high gives
    // hh = 20, so an arrow pointing down reaches 4 past the point.
    TipArrow_Position(x, y, nDir, pImage->GetWidth() / 2 - 4, pImage->GetHeight() / 2 - 4, cx, cy);
    CSprite* p =
        g_Kel.GetDynamicMgr()->AddSprite(TIPARROW_SPRITE_ID, cx, cy, nDepth, "TipArrowLogic", 0);
    if (!p || !p->GetLogic())
        return nullptr;
    CLogic* l = p->GetLogic();
    l->m_aData[TIPARROW_SLOT_DIR] = nDir;
    l->m_aData[TIPARROW_SLOT_STAY] = bStay ? 1 : 0;
    // A delayed arrow is hidden at once, and stays so until TipArrowLogic clears the flag in its
    // fade-in state.
    if (dwDelay)
    {
        l->SetTimeDelay(dwDelay);
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
    }
    p->SetImage(szSet, 1);
    // 0 means the arrow is tied to no control. AddTipArrowToButton writes the id afterwards, once
    // it has the sprite.
    l->m_aData[TIPARROW_SLOT_CONTROL] = 0;
    return p;
}

namespace
{

// The control an arrow points at has left the play screen.
bool ControlGone(const CLogic* l)
{
    // Without a control id, or without a GUI manager to ask, the arrow counts as still having its
    // target.
    const LONG nId = l->m_aData[TIPARROW_SLOT_CONTROL];
    if (nId == 0)
        return false;
    CVekGuiMgr* pGui = PlayState_GetVekGui();
    return pGui && !pGui->GetControlFromID((int)nId);
}

void StartFade(CLogic* l, DWORD dwLength)
{
    // The fade is kept as two points of game time, so progress depends on the clock and not on how
    // many times the logic runs.
    l->m_aData[TIPARROW_SLOT_FADESTART] = (LONG)g_dwGameTime;
    l->m_aData[TIPARROW_SLOT_FADEEND] = (LONG)(g_dwGameTime + dwLength);
}

int FadeAlpha(const CLogic* l, int nFrom, int nTo)
{
    return Utils_ScaleToRange((int)l->m_aData[TIPARROW_SLOT_FADESTART],
                              (int)l->m_aData[TIPARROW_SLOT_FADEEND], nFrom, nTo,
                              (int)g_dwGameTime);
}

bool FadeEnded(const CLogic* l)
{
    return (LONG)g_dwGameTime >= l->m_aData[TIPARROW_SLOT_FADEEND];
}

} // namespace

int TipArrowLogic(CDynamic* pObj)
{
    // One call advances the arrow by at most one state. The alpha value works as transparency
    // here: 255 is invisible and 0 is solid, hence the fade in from 255 to 0 and the fade out the
    // other way.
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    CSprite* p = dynamic_cast<CSprite*>(pObj);
    if (!l || !p)
        return 1;
    LONG* d = l->m_aData;
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetFlag(OBJFLAG_NOHIT);
        p->SetAni("GAME_CYCLE100", false);
        p->SetAlphaValue(255);
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        l->SetTimeDelay(450);
        d[TIPARROW_SLOT_BOBTIMER] = d[TIPARROW_SLOT_BOBPHASE] = d[TIPARROW_SLOT_BOBSTEP] = 0;
        l->SetState(LOGICSTATE_FADEIN);
        break;
    case LOGICSTATE_FADEIN:
        // The fade window is set in this state, not in the start state, so that it begins when the
        // arrow resumes and the 450 delay takes nothing from it.
        StartFade(l, 350);
        l->SetState(LOGICSTATE_FADINGIN);
        if (ControlGone(l))
            pObj->Remove();
        break;
    case LOGICSTATE_FADINGIN:
        p->SetAlphaValue((BYTE)FadeAlpha(l, 255, 0));
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        // A vanished control also cuts the fade in short. The shown state then finds it gone on
        // its next run and starts the fade out.
        if (FadeEnded(l) || ControlGone(l))
        {
            p->ClearDrawFlag(DRAWFLAG_ALPHA);
            l->SetState(TIPARROW_STATE_SHOWN);
        }
        break;
    case TIPARROW_STATE_SHOWN:
    {
        const bool bStay = d[TIPARROW_SLOT_STAY] != 0;
        // An ordinary arrow lasts as long as the person talks; a staying one ignores the talk and
        // waits for a left click. Either goes when its control does.
        if ((!bStay && !g_Person.IsTalking()) || (bStay && g_FrameInput.bRawLeftClick) ||
            ControlGone(l))
        {
            l->SetState(LOGICSTATE_FADEOUT);
            break;
        }
        p->UpdateAni();
        // The slot is a LONG and the countdown works on a DWORD, so the timer is copied out and
        // back. It is written back before the early break, or the time elapsed between steps would
        // be lost.
        DWORD dwTimer = (DWORD)d[TIPARROW_SLOT_BOBTIMER];
        const bool bStep = Utils_UpdateCountdownTimer(dwTimer, 25, g_dwDeltaTime);
        d[TIPARROW_SLOT_BOBTIMER] = (LONG)dwTimer;
        if (!bStep)
            break;
        // The sign is read before the phase may flip below, so the step that flips still moves the
        // old way. Each phase is thus 11 moves: ten while the counter climbs from 0 to 10, and one
        // more at 10. The arrow backs off 11 pixels, comes forward 11 and ends where it began.
        const int nStep = d[TIPARROW_SLOT_BOBPHASE] == 1 ? 1 : -1;
        if (d[TIPARROW_SLOT_BOBSTEP] == 10)
        {
            d[TIPARROW_SLOT_BOBSTEP] = 0;
            d[TIPARROW_SLOT_BOBPHASE] = d[TIPARROW_SLOT_BOBPHASE] ? 0 : 1;
        }
        else
            d[TIPARROW_SLOT_BOBSTEP]++;
        int dx = 0, dy = 0;
        TipArrow_DirStep((int)d[TIPARROW_SLOT_DIR], dx, dy);
        p->SetX(p->GetX() + nStep * dx);
        p->SetY(p->GetY() + nStep * dy);
        break;
    }
    case LOGICSTATE_FADEOUT:
        StartFade(l, 275);
        l->SetState(LOGICSTATE_FADINGOUT);
        break;
    case LOGICSTATE_FADINGOUT:
        p->SetAlphaValue((BYTE)FadeAlpha(l, 0, 255));
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        if (FadeEnded(l))
            pObj->Remove();
        break;
    default: break;
    }
    return 1;
}

void TipMgr_Register()
{
    // The name must match the one TipArrow_Add passes to AddSprite.
    SetGameLogic("TipArrowLogic", TipArrowLogic);
}

// ---- Life cycle --------------------------------------------------------------------

CTipMgr::CTipMgr()
{
    Clear();
}

CTipMgr::~CTipMgr()
{
    // The engine may be gone by now: only clear.
    Clear();
}

void CTipMgr::Clear()
{
    // Touches the manager's own fields only, which lets the constructor and destructor of the
    // global object use it. The trace hook is left as it is.
    m_nLevel = 0;
    m_bTutorialActive = false;
    std::memset(m_aGameTips, 0, sizeof(m_aGameTips));
    std::memset(m_aLevelTips, 0, sizeof(m_aLevelTips));
}

void CTipMgr::Term()
{
    // Arrows are removed at once here, without the fade that RemoveTipArrowSprites gives them.
    Utils_RemoveSpriteID(TIPARROW_SPRITE_ID, true);
    Clear();
}

bool CTipMgr::Init()
{
    // Starting from Term makes a repeated Init begin with no arrows and zero counters. The level
    // number stays 0 until ReInitForLevel or Load sets it.
    Term();
    m_bTutorialActive = IsTutorialLevelNow();
    g_nOfferLessRefusedShort = 0;
    g_nLowBallRefusedShort = 0;
    Trace("init");
    return true;
}

bool CTipMgr::ReInitForLevel(int nLevel)
{
    // Only the level counters are reset; the game counters carry over from level to level.
    m_bTutorialActive = false;
    std::memset(m_aLevelTips, 0, sizeof(m_aLevelTips));
    m_nLevel = nLevel;
    // The check asks g_LevelMgr and does not use nLevel, so the level manager must already be on
    // the new level.
    m_bTutorialActive = IsTutorialLevelNow();
    Trace("level %d%s", nLevel, m_bTutorialActive ? " tutorial" : "");
    return true;
}

unsigned char* CTipMgr::Save(unsigned char* p) const
{
    // Writes the level, the tutorial flag, the game counters and the level counters, in that
    // order, as 4-byte little-endian values, and returns the position after the last. Nothing here
    // checks the room left; SaveRecord does that first.
    if (!p)
        return nullptr;
    plat::SetLe32(p, (uint32_t)m_nLevel);
    plat::SetLe32(p + 4, m_bTutorialActive ? 1u : 0u);
    p += 8;
    for (int32_t n : m_aGameTips)
    {
        plat::SetLe32(p, (uint32_t)n);
        p += 4;
    }
    for (int32_t n : m_aLevelTips)
    {
        plat::SetLe32(p, (uint32_t)n);
        p += 4;
    }
    return p;
}

const unsigned char* CTipMgr::Load(const unsigned char* p)
{
    // Must read in the same order as Save writes. Counters are taken as they come, without a range
    // check, and any flag other than 0 counts as true.
    if (!p)
        return nullptr;
    m_nLevel = (int32_t)plat::GetLe32(p);
    m_bTutorialActive = plat::GetLe32(p + 4) != 0;
    p += 8;
    for (int32_t& n : m_aGameTips)
    {
        n = (int32_t)plat::GetLe32(p);
        p += 4;
    }
    for (int32_t& n : m_aLevelTips)
    {
        n = (int32_t)plat::GetLe32(p);
        p += 4;
    }
    return p;
}

unsigned char* CTipMgr::SaveRecord(unsigned char* p, unsigned char* pEnd)
{
    // The order of the pointers is tested before their distance is compared with the record size.
    // A buffer of exactly that size is enough, and on failure nothing is written.
    if (!p || !pEnd || pEnd < p || pEnd - p < TIPMGR_RECORD_SIZE)
        return nullptr;
    return Save(p);
}

const unsigned char* CTipMgr::LoadRecord(const unsigned char* p, const unsigned char* pEnd)
{
    // The same test as in SaveRecord, so a record cut short is refused before any field changes.
    if (!p || !pEnd || pEnd < p || pEnd - p < TIPMGR_RECORD_SIZE)
        return nullptr;
    return Load(p);
}

bool CTipMgr::SkipTutorialInstructions()
{
    // Moves the level's tutorial phases past their steps by setting their counters. Outside levels
    // 1 to 3 it returns false with the counters and the talk untouched.
    if (!IsTutorialLevelNow() || !m_bTutorialActive)
        return false;
    switch (m_nLevel)
    {
    case 1:
        for (int n : {LEVELTIP_TUT_OWNHOUSES, LEVELTIP_TUT_COLLECTRENT, LEVELTIP_TUT_MONEYMENU,
                      LEVELTIP_TUT_CONSTRUCT, LEVELTIP_TUT_UPDATEDGOALS})
            SetLevelTip(n, LEVELTIP_SKIPPED);
        break;
    case 2:
        for (int n : {LEVELTIP_TUT_REVIEWGOALS, LEVELTIP_TUT_BUY, LEVELTIP_TUT_UPDATEDGOALS})
            SetLevelTip(n, LEVELTIP_SKIPPED);
        // The upgrade phase has a step 99: past its last step instead.
        SetLevelTip(LEVELTIP_TUT_UPGRADE, 8);
        break;
    case 3:
        for (int n : {LEVELTIP_TUT_REVIEWGOALS, LEVELTIP_TUT_CONSTRUCT, LEVELTIP_TUT_SELL,
                      LEVELTIP_TUT_UPDATEDGOALS, LEVELTIP_TUT_FINALGOALS})
            SetLevelTip(n, LEVELTIP_SKIPPED);
        break;
    default: return false;
    }
    // Ending the talk also ends the arrows that do not stay, since TipArrowLogic fades them once
    // nobody is talking.
    g_Person.StopTalking();
    SetLevelTip(LEVELTIP_TUT_SKIPLINE, 1);
    SetLevelTip(LEVELTIP_TUT_CLOSING, 1);
    Trace("skip: tutorial instructions skipped");
    return true;
}

int CTipMgr::GetLevelTimePercentRemaining() const
{
    // A level without a time limit reports 100. The product is taken in 64 bits, as a timer above
    // 42,949,672 times 100 would overflow a DWORD. The division rounds down: 45,000 of 60,000
    // gives 75, and 599 of 60,000 gives 0.
    const DWORD dwLimit = g_LevelMgr.GetLevelTimer();
    if (dwLimit == 0)
        return 100;
    return (int)((uint64_t)g_LevelInPlay.dwLevelTimer * 100u / dwLimit);
}

void CTipMgr::Trace(const char* pFormat, ...) const
{
    // Does nothing without a hook. Longer messages are cut to 255 characters.
    if (!m_pfnTrace)
        return;
    char szBuf[256];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(szBuf, sizeof(szBuf), pFormat, args);
    va_end(args);
    m_pfnTrace(szBuf);
}

// ---- Counters ----------------------------------------------------------------------

int CTipMgr::GetGameTip(int n) const
{
    return InRange(n) ? m_aGameTips[n] : 0;
}

void CTipMgr::IncGameTip(int n)
{
    // A counter at its largest (as a saved game may give it) stays there.
    if (!InRange(n) || m_aGameTips[n] == INT32_MAX)
        return;
    m_aGameTips[n]++;
    Trace("game tip %d %d -> %d", n, m_aGameTips[n] - 1, m_aGameTips[n]);
}

int CTipMgr::GetLevelTip(int n) const
{
    return InRange(n) ? m_aLevelTips[n] : 0;
}

void CTipMgr::SetLevelTip(int n, int nValue)
{
    // Setting the value already held is not traced. The trace comes before the store because it
    // prints the old value too.
    if (!InRange(n) || m_aLevelTips[n] == nValue)
        return;
    Trace("level tip %d %d -> %d", n, m_aLevelTips[n], nValue);
    m_aLevelTips[n] = nValue;
}

void CTipMgr::IncLevelTip(int n)
{
    // Stops at the largest value, like IncGameTip, and goes through SetLevelTip so that the change
    // is traced.
    if (InRange(n) && m_aLevelTips[n] != INT32_MAX)
        SetLevelTip(n, m_aLevelTips[n] + 1);
}

int CTipMgr::GetUserTip(int n) const
{
    return g_User.GetUserTip(n);
}

void CTipMgr::IncUserTip(int n)
{
    // These counters live in g_User and have their own limit, not that of InRange. The new value
    // is read back for the trace, not assumed to be one more.
    if (n < 0 || n >= USER_NUM_TIPS)
        return;
    const int nOld = g_User.GetUserTip(n);
    g_User.IncUserTip(n);
    Trace("profile tip %d %d -> %d", n, nOld, g_User.GetUserTip(n));
}

// ---- Placing arrows ----------------------------------------------------------------

CSprite* CTipMgr::AddTipArrowSprite(int x, int y, int nDir, bool bStay, DWORD dwDelay)
{
    CSprite* p = TipArrow_Add(x, y, nDir, bStay, dwDelay, TIPARROW_DEPTH);
    Trace("arrow at %d,%d dir %d%s delay %u%s", x, y, nDir, bStay ? " stay" : "", (unsigned)dwDelay,
          p ? "" : " (none)");
    return p;
}

bool CTipMgr::AddTipArrowToButton(int nControlId, int nDir, bool bStay, DWORD dwDelay)
{
    CVekGuiMgr* pGui = PlayState_GetVekGui();
    CVekGuiCtrl* pCtrl = pGui ? pGui->GetControlFromID(nControlId) : nullptr;
    if (!pCtrl)
        return false;
    const RECT& rc = pCtrl->GetRect();
    int x = pCtrl->GetCenterX(), y = pCtrl->GetCenterY();
    // An arrow from above points straight down at the button's middle: a
    // slanted one at its corner stood over the neighbouring button.
    if (nDir >= 1 && nDir <= 3)
        nDir = 2, y = rc.top;
    Trace("arrow to button %d", nControlId);
    CSprite* p = AddTipArrowSprite(x, y, nDir, bStay, dwDelay);
    if (!p)
        return false;
    // With the id stored, the arrow fades when the button leaves the screen. The logic is known to
    // exist, as TipArrow_Add returns no sprite without one.
    p->GetLogic()->m_aData[TIPARROW_SLOT_CONTROL] = nControlId;
    return true;
}

bool CTipMgr::AddTipArrowToTab(int nTabType, int nDir, bool bStay, DWORD dwDelay)
{
    CBarTab* pTab = g_Bar.GetTab(nTabType);
    if (!pTab)
        return false;
    Trace("arrow to tab %d", nTabType);
    // Aims 30 above the header's position. No control id is stored, so the arrow does not watch
    // whether the tab is still there.
    return AddTipArrowSprite(pTab->GetHeaderX(), pTab->GetHeaderY() - 30, nDir, bStay, dwDelay) !=
           nullptr;
}

bool CTipMgr::AddTipArrowAtPlot(CMapPlot* pPlot, bool bStay, DWORD dwDelay)
{
    if (!pPlot)
        return false;
    Trace("arrow at plot %d", pPlot->GetPlotIndex());
    // Points straight down at a spot 24 above the plot's map position: a plot at y = 300 is marked
    // at 276.
    return AddTipArrowSprite(pPlot->GetMapX(), pPlot->GetMapY() - 24, 2, bStay, dwDelay) != nullptr;
}

int CTipMgr::AddTipArrowsToPrimePlots(DWORD dwDelay)
{
    int nCount = 0;
    // GetNextPlot takes no argument, so the place in the walk is kept by g_MapMgr, and nothing
    // called inside the loop may start another walk.
    for (CMapPlot* p = g_MapMgr.GetFirstPlot(); p; p = g_MapMgr.GetNextPlot())
        if (p->IsPrime() && AddTipArrowAtPlot(p, true, dwDelay))
            nCount++;
    return nCount;
}

// -1 leaves a criterion out.
int CTipMgr::AddTipArrowsToPlots(int nModel, int nState, int nOwner, bool bClearNoSelect,
                                 bool bStay, DWORD dwDelay)
{
    // Returns the number of arrows made, which can be less than the number of plots matched.
    int nCount = 0;
    for (CMapPlot* p = g_MapMgr.GetFirstPlot(); p; p = g_MapMgr.GetNextPlot())
    {
        // A plot must meet all the criteria given. 0 is a real value to match; only negative ones
        // are left out.
        if ((nModel >= 0 && p->GetHouseModel() != nModel) ||
            (nState >= 0 && p->GetState() != nState) || (nOwner >= 0 && p->GetOwner() != nOwner))
            continue;
        // Done for each matching plot before its arrow is tried, so the plot is freed for
        // selection even if no arrow can be made.
        if (bClearNoSelect)
            p->ClearNoSelect();
        if (AddTipArrowAtPlot(p, bStay, dwDelay))
            nCount++;
    }
    return nCount;
}

int CTipMgr::AddTipArrowsToPlots_ModelStateOwner(int nModel, int nState, int nOwner,
                                                 bool bClearNoSelect, bool bStay, DWORD dwDelay)
{
    return AddTipArrowsToPlots(nModel, nState, nOwner, bClearNoSelect, bStay, dwDelay);
}

int CTipMgr::AddTipArrowsToPlots_ModelOwner(int nModel, int nOwner, bool bClearNoSelect, bool bStay,
                                            DWORD dwDelay)
{
    return AddTipArrowsToPlots(nModel, -1, nOwner, bClearNoSelect, bStay, dwDelay);
}

int CTipMgr::AddTipArrowsToPlots_StateOwner(int nState, int nOwner, bool bClearNoSelect, bool bStay,
                                            DWORD dwDelay)
{
    return AddTipArrowsToPlots(-1, nState, nOwner, bClearNoSelect, bStay, dwDelay);
}

void CTipMgr::RemoveTipArrowSprites()
{
    // Arrows already fading out are passed over, as setting their state again would restart the
    // fade from solid. The others remove themselves when their fade ends.
    if (Utils_SetStateForSpriteIDIfNotState(TIPARROW_SPRITE_ID, LOGICSTATE_FADEOUT,
                                            LOGICSTATE_FADINGOUT) > 0)
        Trace("arrows fade out");
}
