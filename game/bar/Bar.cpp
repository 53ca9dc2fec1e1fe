/*
 * Runs the play screen's bottom panel: g_Bar passes start, update, draw, command and record calls
 * on to its parts. A menu change goes straight to the menu manager or through the window's message
 * queue, and a change that marks the bar dirty is drawn by the next Update. Tutorial steps are
 * looked up by name and end in Apply, which finds menu buttons by id in the play screen's GUI.
 * Save, CheckRecord and Load share one byte layout, so a change to one needs the same change in
 * the other two.
 */
#include "game/bar/Bar.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "cpp/UtilsSprites.h"
#include "game/core/GameCommands.h"
#include "game/bar/BarCommands.h"
#include "game/bar/BarLogics.h"
#include "game/bar/BarMenuBase.h"
#include "game/bar/menus/BarMenus.h"
#include "game/core/GameMgr.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/goals/GoalMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "game/town/Player.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/PlatBytes.h"

CBar g_Bar;

namespace
{

// Borrowed and never deleted here, so its owner must set null before destroying the watcher.
CBarWatcher* s_pWatcher = nullptr;

const int kFlashZ = 1889;
const int kSplashZ = 1890;
// BarMenuTabFlashLogic in BarLogics.cpp reads the tab type from this same slot under its own
// constant; the two numbers must stay equal.
const int kFlashTypeSlot = 27;
const char* const kThemeSet = "GAME_BAR_THEMES";

// The goal manager's view of the bar.
class CGoalBarGame : public CGoalBar
{
public:
    int GetCurMenuType() override { return g_Bar.GetCurMenuType(); }
    void OnDataChange() override { g_Bar.OnDataChange(); }
};
// Static, so the pointer Bar_Register gives to the goal manager stays valid while the game runs.
CGoalBarGame s_GoalBar;

// The tutorial steps' actions on a control.
enum Act
{
    // The first two set and clear the BARMENU_INERT flag, the last two the control's disabled
    // state. They are separate: making a disabled button live does not enable it.
    kInert,
    kLive,
    kDisable,
    kEnable,
};

// Applies the action to each control on screen; the last ClearDisabled's
// answer (false when the last control is missing).
bool Apply(Act act, std::initializer_list<int> ids)
{
    CVekGuiMgr* pGui = PlayState_GetVekGui();
    if (!pGui)
        return false;
    bool bResult = false;
    for (int nID : ids)
    {
        CVekGuiCtrl* p = pGui->GetControlFromID(nID);
        // Overwritten on each pass, so only the last id counts: with the first of two buttons
        // missing and the second shown, the answer is true.
        bResult = p != nullptr;
        // A step may name buttons the menu on screen does not have; they are passed over and the
        // rest still change.
        if (!p)
            continue;
        switch (act)
        {
        case kInert: p->SetFlag(BARMENU_INERT); break;
        case kLive: p->ClearFlag(BARMENU_INERT); break;
        case kDisable: p->SetDisabled(); break;
        case kEnable: p->ClearDisabled(); break;
        }
    }
    return bResult;
}

// Buy and construct-house are left out: step 3 treats construct-house on its own, and steps 17 and
// 17a, which also disable buy, spell out their own lists.
const std::initializer_list<int> kLotButtons = {BARMENUPLOT_CMD_SELL,
                                                BARMENUPLOT_CMD_CONSTRUCTBUILDING,
                                                BARMENUPLOT_CMD_CONSTRUCTSERVICE,
                                                BARMENUPLOT_CMD_CONSTRUCTFARM,
                                                BARMENUPLOT_CMD_CONSTRUCTPARK,
                                                BARMENUPLOT_CMD_CONSTRUCTSHOP};

} // namespace

void Bar_SetWatcher(CBarWatcher* pWatcher)
{
    s_pWatcher = pWatcher;
}

CBarWatcher* Bar_GetWatcher()
{
    return s_pWatcher;
}

CBar::CBar()
{
    // The plain fields have no initialisers, so this gives them their first values before Init
    // runs.
    Clear();
}

CBar::~CBar()
{
    if (m_bInitialised)
        Term();
}

bool CBar::Init(int nTheme, int nOpp)
{
    // Comes before the theme check, so a refused call still ends the running bar: Init(3, nOpp)
    // leaves it cleared and answers false.
    Term();
    if (nTheme < 1 || nTheme > 2)
        return false;
    // The chain stops at the first failure and the parts after it are not started. The bar counts
    // as initialised only when all of them succeed.
    if (!SetTheme(nTheme) || !m_App.Init() || !m_Res.Init() || !m_Opp.Init(nOpp) ||
        !m_MenuMgr.Init() || !m_TabMgr.Init())
        return false;
    m_bInitialised = true;
    return true;
}

void CBar::Term()
{
    // The parts end before Clear, which would otherwise reset them ahead of their own Term.
    m_App.Term();
    m_Res.Term();
    m_Opp.Term();
    m_MenuMgr.Term();
    m_TabMgr.Term();
    Clear();
}

void CBar::Clear()
{
    m_bInitialised = false;
    m_bDirty = false;
    m_bIgnoreMouseEvents = false;
    m_bUpgradeHover = false;
    m_nTheme = 1;
    // Only the pointer is dropped; the bar does not own the image set, and GetThemeImage looks it
    // up again.
    m_pThemeImageSet = nullptr;
    m_App.Clear();
    m_Res.Clear();
    m_Opp.Clear();
    m_MenuMgr.Clear();
    m_TabMgr.Clear();
}

// A theme outside 1 to 2 keeps the old one and marks nothing. Setting the theme already in use
// still marks the bar dirty, which Load relies on to get a redraw.
bool CBar::SetTheme(int nTheme)
{
    if (nTheme < 1 || nTheme > 2)
        return false;
    m_nTheme = nTheme;
    SetDirty();
    return true;
}

bool CBar::SetNextTheme()
{
    return SetTheme(m_nTheme == 2 ? 1 : m_nTheme + 1);
}

// With two themes this is the same toggle as SetNextTheme: 1 gives 2 and 2 gives 1.
bool CBar::SetPrevTheme()
{
    return SetTheme(m_nTheme <= 1 ? 2 : 1);
}

CImage* CBar::GetThemeImage()
{
    CImageMgr* pImages = Utils_KelImageMgr();
    // Looked up by name on each call, so no pointer from an earlier call is reused. The theme
    // number is also the image's index in the set.
    m_pThemeImageSet = pImages ? pImages->GetImageSet(kThemeSet) : nullptr;
    return m_pThemeImageSet ? m_pThemeImageSet->GetImage(m_nTheme) : nullptr;
}

bool CBar::DrawThemeImage()
{
    CImage* p = GetThemeImage();
    if (!p)
        return false;
    g_Kel.GetFixedMgr()->AddTile(512, 681, p, 0);
    return true;
}

bool CBar::Update()
{
    m_App.Update();
    m_Res.Update();
    m_MenuMgr.Update();
    // However many SetDirty calls came before, they cost one Draw. The parts update first, so what
    // they mark is drawn in the same call. The flag is cleared after Draw, so marking the bar from
    // inside Draw brings no second one.
    if (m_bDirty)
    {
        Draw();
        m_bDirty = false;
    }
    return true;
}

void CBar::Draw()
{
    m_App.Draw();
    m_Res.Draw();
    m_MenuMgr.Draw();
}

// The bar claims no button press itself; clicks on tab headers are picked up by BarTabHeaderLogic
// from the frame's input.
bool CBar::OnLButtonDown(unsigned short, int, int)
{
    return false;
}

bool CBar::OnLButtonUp(unsigned short, int, int)
{
    return false;
}

bool CBar::OnCommand(int nCommand)
{
    return m_MenuMgr.OnCommand(nCommand);
}

void CBar::OnDataChange()
{
    m_MenuMgr.OnDataChange();
}

void CBar::StopLoopingSounds()
{
    m_MenuMgr.StopLoopingSounds();
}

bool CBar::SetMenu(int nType, bool bDeferred)
{
    if (bDeferred)
    {
        // Lets the running code finish with the current menu before the switch. True here means
        // only that the request was posted; whether the manager accepts the type is not known yet,
        // unlike in the direct call below.
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SETBARMENU, nType);
        return true;
    }
    return m_MenuMgr.SetMenu(nType);
}

CBarTab* CBar::GetTab(int nType)
{
    return m_TabMgr.GetTab(nType);
}

CBarTab* CBar::GetCurrentTab()
{
    CBarMenuBase* pMenu = m_MenuMgr.GetCurMenu();
    // With no menu up, the plot tab counts as the current one.
    return GetTab(pMenu ? pMenu->GetTabType() : BARTAB_PLOT);
}

int CBar::GetCurrentTabType()
{
    CBarTab* p = GetCurrentTab();
    return p ? p->GetType() : 0;
}

bool CBar::DrawTextOnTabHeaderImages(int nType)
{
    return m_TabMgr.DrawTextOnHeaderImages(nType);
}

void CBar::SetIgnoreMouseEvents()
{
    // Type 0 names no tab to spare.
    LockAllTabs(0);
    m_bIgnoreMouseEvents = true;
}

void CBar::ClearIgnoreMouseEvents()
{
    // Locks are not remembered from before: tabs that were already locked when
    // SetIgnoreMouseEvents was called are opened too.
    UnlockAllTabs();
    m_bIgnoreMouseEvents = false;
}

// Blocks the panel and the town map together, and acts on g_Bar whichever object it is called on.
// EnableAllInput is its counterpart and must follow, or neither takes input again.
void CBar::DisableAllInput()
{
    g_Bar.SetIgnoreMouseEvents();
    g_Bar.LockAllTabs(0);
    g_MapMgr.SetIgnoreMouseEvents();
    g_MapMgr.SetNoSelectOnAllPlots();
}

void CBar::EnableAllInput()
{
    g_Bar.ClearIgnoreMouseEvents();
    g_Bar.UnlockAllTabs();
    g_MapMgr.ClearIgnoreMouseEvents();
    g_MapMgr.ClearNoSelectOnAllPlots();
}

bool CBar::DoTabFlash(CBarTab* pTab)
{
    if (!pTab)
        return false;
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    // The position 0,0 is only a start; the logic moves the sprite to the tab's header on its
    // first call.
    CSprite* p = pMgr ? pMgr->AddSprite(EFFECT_SPRITE_ID, 0, 0, kFlashZ, "BarMenuTabFlashLogic", 0)
                      : nullptr;
    if (!p || !p->GetLogic())
        return false;
    // The type is stored rather than the pointer, so the logic looks the tab up afresh on each
    // call.
    p->GetLogic()->m_aData[kFlashTypeSlot] = pTab->GetType();
    return true;
}

bool CBar::DoSplashAni(int x, int y, const char* pszSuffix)
{
    char szName[BAR_SPLASH_NAME_MAX + 2];
    int n = std::snprintf(szName, sizeof(szName), "GAME_BAR_SPLASH%s", pszSuffix ? pszSuffix : "");
    // A name longer than the limit is refused, so a cut-off name is never used. The fixed part has
    // 15 characters, which leaves 48 for the suffix; a null suffix gives the plain name.
    if (n < 0 || n > BAR_SPLASH_NAME_MAX)
        return false;
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* p =
        pMgr ? pMgr->AddSprite(EFFECT_SPRITE_ID, x, y, kSplashZ, "AniAlphaForwardCustomLogic", 0)
             : nullptr;
    if (!p || !p->GetLogic())
        return false;
    p->SetImage(szName, 0);
    p->SetAni("GAME_FORWARD100", 1);
    CLogic* l = p->GetLogic();
    // Two times for the logic, 500 apart: at game time 1000 the slots get 1050 and 1550.
    l->m_aData[66] = (LONG)(g_dwGameTime + 50);
    l->m_aData[67] = l->m_aData[66] + 500;
    return true;
}

// ---- tutorial steps

void CBar::TutorialInertHouseMenu(bool b)
{
    Apply(b ? kInert : kLive,
          {BARMENUHOUSE_CMD_SELL, BARMENUHOUSE_CMD_UPGRADE, BARMENUHOUSE_CMD_REPAIR});
    // Demolish is disabled instead of inert, so undoing it takes kEnable; kLive would leave it
    // disabled.
    Apply(b ? kDisable : kEnable, {BARMENUHOUSE_CMD_DEMOLISH});
}

void CBar::TutorialDisableSellUpgradeDemolish(bool b)
{
    // Turned off, the three are made live; they stay disabled.
    Apply(b ? kDisable : kLive,
          {BARMENUHOUSE_CMD_SELL, BARMENUHOUSE_CMD_UPGRADE, BARMENUHOUSE_CMD_DEMOLISH});
}

void CBar::TutorialLotOnlyConstructHouse(bool b)
{
    if (!b)
        return;
    Apply(kDisable, kLotButtons);
    Apply(kInert, {BARMENUPLOT_CMD_CONSTRUCTHOUSE});
}

// Lifts only the inert flag that step 3 put on construct-house; the lot buttons disabled there
// stay disabled.
void CBar::TutorialLiveConstructHouse()
{
    Apply(kLive, {BARMENUPLOT_CMD_CONSTRUCTHOUSE});
}

void CBar::TutorialInertLotMenu(bool b)
{
    Apply(b ? kInert : kLive,
          {BARMENUPLOT_CMD_SELL, BARMENUPLOT_CMD_CONSTRUCTHOUSE, BARMENUPLOT_CMD_CONSTRUCTBUILDING,
           BARMENUPLOT_CMD_CONSTRUCTSERVICE, BARMENUPLOT_CMD_CONSTRUCTFARM,
           BARMENUPLOT_CMD_CONSTRUCTPARK, BARMENUPLOT_CMD_CONSTRUCTSHOP});
}

bool CBar::TutorialHouseOnlyUpgrade()
{
    Apply(kInert, {BARMENUHOUSE_CMD_SELL, BARMENUHOUSE_CMD_DEMOLISH, BARMENUHOUSE_CMD_REPAIR});
    // Kept in a call of its own so that the answer is about the upgrade button alone. Enabling
    // does not lift an inert flag; step 5a does both.
    return Apply(kEnable, {BARMENUHOUSE_CMD_UPGRADE});
}

bool CBar::TutorialLiveUpgrade()
{
    Apply(kLive, {BARMENUHOUSE_CMD_UPGRADE});
    return Apply(kEnable, {BARMENUHOUSE_CMD_UPGRADE});
}

void CBar::TutorialInertUpgradeOptions()
{
    // The three options have consecutive ids counted up from the base.
    Apply(kInert, {BARMENUUPGRADEHOUSE_CMD_OPTION + 2, BARMENUUPGRADEHOUSE_CMD_OPTION + 1,
                   BARMENUUPGRADEHOUSE_CMD_OPTION});
}

void CBar::TutorialLiveUpgradeOptions()
{
    Apply(kLive, {BARMENUUPGRADEHOUSE_CMD_OPTION + 2, BARMENUUPGRADEHOUSE_CMD_OPTION + 1,
                  BARMENUUPGRADEHOUSE_CMD_OPTION});
}

void CBar::TutorialInertUpgrade()
{
    Apply(kInert, {BARMENUHOUSE_CMD_UPGRADE});
}

void CBar::TutorialHouseOnlySell()
{
    Apply(kDisable, {BARMENUHOUSE_CMD_UPGRADE, BARMENUHOUSE_CMD_DEMOLISH});
    Apply(kInert, {BARMENUHOUSE_CMD_SELL});
}

// Upgrade and demolish, disabled by step 7, stay disabled.
void CBar::TutorialLiveSell()
{
    Apply(kLive, {BARMENUHOUSE_CMD_SELL});
}

void CBar::TutorialDisableUnlistDemolish()
{
    Apply(kDisable, {BARMENUHOUSE_CMD_UNLIST, BARMENUHOUSE_CMD_DEMOLISH});
}

void CBar::TutorialDisableRejectOffer()
{
    Apply(kDisable, {BARMENUOFFER_CMD_REJECT});
}

void CBar::TutorialDisableHouseMenu()
{
    Apply(kDisable, {BARMENUHOUSE_CMD_SELL, BARMENUHOUSE_CMD_UPGRADE, BARMENUHOUSE_CMD_DEMOLISH,
                     BARMENUHOUSE_CMD_REPAIR});
}

void CBar::TutorialInertBuyButtons()
{
    Apply(kInert,
          {BARMENUHOUSE_CMD_BUY, BARMENUHOUSE_CMD_BUYOFFERLESS, BARMENUHOUSE_CMD_BUYLOWBALL});
}

void CBar::TutorialBuyAtAskingOnly()
{
    Apply(kLive, {BARMENUHOUSE_CMD_BUY});
    Apply(kDisable, {BARMENUHOUSE_CMD_BUYOFFERLESS, BARMENUHOUSE_CMD_BUYLOWBALL});
}

void CBar::TutorialLiveFirstMaterials()
{
    Apply(kLive, {BARMENURES_CMD_BUYMATERIALS});
    // The six lots have consecutive ids from the base, so +1 to +5 are all but the first.
    Apply(kDisable, {BARMENURES_CMD_BUYMATERIALS + 1, BARMENURES_CMD_BUYMATERIALS + 2,
                     BARMENURES_CMD_BUYMATERIALS + 3, BARMENURES_CMD_BUYMATERIALS + 4,
                     BARMENURES_CMD_BUYMATERIALS + 5});
}

void CBar::TutorialInertFirstMaterials()
{
    Apply(kInert, {BARMENURES_CMD_BUYMATERIALS});
    Apply(kDisable, {BARMENURES_CMD_BUYMATERIALS + 1, BARMENURES_CMD_BUYMATERIALS + 2,
                     BARMENURES_CMD_BUYMATERIALS + 3, BARMENURES_CMD_BUYMATERIALS + 4,
                     BARMENURES_CMD_BUYMATERIALS + 5});
}

void CBar::TutorialInertFirstHouseModel()
{
    Apply(kInert, {BARMENUCONSTRUCTHOUSE_CMD_FIRST});
}

// Unlike step 3 this also disables buy and takes no argument, so it always applies.
void CBar::TutorialLotInertConstructHouse()
{
    Apply(kDisable, {BARMENUPLOT_CMD_BUY, BARMENUPLOT_CMD_SELL, BARMENUPLOT_CMD_CONSTRUCTBUILDING,
                     BARMENUPLOT_CMD_CONSTRUCTSERVICE, BARMENUPLOT_CMD_CONSTRUCTFARM,
                     BARMENUPLOT_CMD_CONSTRUCTPARK, BARMENUPLOT_CMD_CONSTRUCTSHOP});
    Apply(kInert, {BARMENUPLOT_CMD_CONSTRUCTHOUSE});
}

void CBar::TutorialLotLiveConstructHouse()
{
    Apply(kDisable, {BARMENUPLOT_CMD_BUY, BARMENUPLOT_CMD_SELL, BARMENUPLOT_CMD_CONSTRUCTBUILDING,
                     BARMENUPLOT_CMD_CONSTRUCTSERVICE, BARMENUPLOT_CMD_CONSTRUCTFARM,
                     BARMENUPLOT_CMD_CONSTRUCTPARK, BARMENUPLOT_CMD_CONSTRUCTSHOP});
    Apply(kLive, {BARMENUPLOT_CMD_CONSTRUCTHOUSE});
}

bool CBar::TutorialStep(const char* pszStep, bool bArg)
{
    struct Step
    {
        const char* pName;
        void (CBar::*pfnArg)(bool);
        void (CBar::*pfnPlain)();
        bool (CBar::*pfnResult)();
    };
    // Each row fills exactly one of the three method pointers. A row with none would end in a call
    // through a null pointer, since the last branch is taken untested.
    static const Step s_aSteps[] = {
        {"1", &CBar::TutorialInertHouseMenu, nullptr, nullptr},
        {"2", &CBar::TutorialDisableSellUpgradeDemolish, nullptr, nullptr},
        {"3", &CBar::TutorialLotOnlyConstructHouse, nullptr, nullptr},
        {"3a", nullptr, &CBar::TutorialLiveConstructHouse, nullptr},
        {"4", &CBar::TutorialInertLotMenu, nullptr, nullptr},
        {"5", nullptr, nullptr, &CBar::TutorialHouseOnlyUpgrade},
        {"5a", nullptr, nullptr, &CBar::TutorialLiveUpgrade},
        {"5b", nullptr, &CBar::TutorialInertUpgradeOptions, nullptr},
        {"5c", nullptr, &CBar::TutorialLiveUpgradeOptions, nullptr},
        {"6", nullptr, &CBar::TutorialInertUpgrade, nullptr},
        {"7", nullptr, &CBar::TutorialHouseOnlySell, nullptr},
        {"7a", nullptr, &CBar::TutorialLiveSell, nullptr},
        {"8", nullptr, &CBar::TutorialDisableUnlistDemolish, nullptr},
        {"9", nullptr, &CBar::TutorialDisableRejectOffer, nullptr},
        {"10", nullptr, &CBar::TutorialDisableHouseMenu, nullptr},
        {"11", nullptr, &CBar::TutorialInertBuyButtons, nullptr},
        {"12", nullptr, &CBar::TutorialBuyAtAskingOnly, nullptr},
        {"13", nullptr, &CBar::TutorialDisableHouseMenu, nullptr},
        {"14", nullptr, &CBar::TutorialLiveFirstMaterials, nullptr},
        {"15", nullptr, &CBar::TutorialInertFirstMaterials, nullptr},
        {"16", nullptr, &CBar::TutorialInertFirstHouseModel, nullptr},
        {"17", nullptr, &CBar::TutorialLotInertConstructHouse, nullptr},
        {"17a", nullptr, &CBar::TutorialLotLiveConstructHouse, nullptr},
    };
    for (const Step& s : s_aSteps)
    {
        // The whole name must match, so "5" does not run "5a". A null name matches no row and the
        // answer is false.
        if (!pszStep || std::strcmp(s.pName, pszStep))
            continue;
        if (s.pfnArg)
            (this->*s.pfnArg)(bArg);
        else if (s.pfnPlain)
            (this->*s.pfnPlain)();
        else
            (this->*s.pfnResult)();
        // True means the step was found, not that it worked: step "5" answers true here even when
        // the upgrade button is missing and its own result is false.
        return true;
    }
    return false;
}

// ---- record

unsigned char* CBar::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    // Five little-endian words take bytes 0 to 19, then each part writes its own and returns where
    // the next begins. The buffer's size is not checked here; it needs room for BAR_RECORD_MAX
    // bytes.
    plat::SetLe32(p, m_bInitialised ? 1 : 0);
    plat::SetLe32(p + 4, m_bDirty ? 1 : 0);
    plat::SetLe32(p + 8, m_bIgnoreMouseEvents ? 1 : 0);
    plat::SetLe32(p + 12, m_bUpgradeHover ? 1 : 0);
    plat::SetLe32(p + 16, (uint32_t)m_nTheme);
    p = m_App.Save(p + 20);
    p = m_Res.Save(p);
    p = m_Opp.Save(p);
    p = m_MenuMgr.Save(p);
    return m_TabMgr.Save(p);
}

int CBar::CheckRecord(const unsigned char* p, int nAvail)
{
    // The fixed-size start: the five words, 4 bytes for m_App, then m_Res and m_Opp. It is
    // measured before the theme at offset 16 is read.
    const int nHead = 20 + 4 + BARRES_RECORD_SIZE + BAROPP_RECORD_SIZE;
    if (!p || nAvail < nHead)
        return 0;
    int nTheme = (int)plat::GetLe32(p + 16);
    if (nTheme < 1 || nTheme > 2)
        return 0;
    // The menu part varies in length by its one optional word, so its checked size decides where
    // the tabs begin.
    int nMenu = CBarMenuMgr::CheckRecord(p + nHead, nAvail - nHead);
    // The length test stands before the tab check, so the tab check is not reached when the record
    // is too short to hold the tabs.
    if (!nMenu || nAvail < nHead + nMenu + BARTABMGR_RECORD_SIZE ||
        !CBarTabMgr::CheckRecord(p + nHead + nMenu))
        return 0;
    return nHead + nMenu + BARTABMGR_RECORD_SIZE;
}

unsigned char* CBar::Load(unsigned char* p, int nAvail)
{
    if (!p || !CheckRecord(p, nAvail))
        return nullptr;
    m_bInitialised = plat::GetLe32(p) != 0;
    m_bDirty = plat::GetLe32(p + 4) != 0;
    m_bIgnoreMouseEvents = plat::GetLe32(p + 8) != 0;
    m_bUpgradeHover = plat::GetLe32(p + 12) != 0;
    m_nTheme = (int)plat::GetLe32(p + 16);
    p = m_App.Load(p + 20);
    p = m_Res.Load(p);
    p = m_Opp.Load(p);
    // The tabs first, so the menu shown by the manager's load finds its tab.
    unsigned char* pTabs = p + CBarMenuMgr::CheckRecord(p, BARMENUMGR_RECORD_SIZE + 4);
    // CheckRecord above only measures the menu part, which gives the tabs' place without loading
    // it. The tabs are last in the record, so their end is the end of the whole.
    unsigned char* pEnd = m_TabMgr.Load(pTabs);
    if (!m_MenuMgr.Load(p))
        return nullptr;
    // Marks the bar dirty even if the record said it was not, so the next Update draws the loaded
    // state.
    SetTheme(m_nTheme);
    return pEnd;
}

std::vector<std::string> Bar_Describe()
{
    std::vector<std::string> v;
    char sz[256];
    // Each line is limited to the buffer; a longer one is cut short.
    std::snprintf(sz, sizeof(sz), "bar theme %d menu %d tab %d mouse %d last %d%s",
                  g_Bar.GetTheme(), g_Bar.GetCurMenuType(), g_Bar.GetCurrentTabType(),
                  g_Bar.GetMenuMouseID(), g_Bar.GetLastMenuCommandClicked(),
                  g_Bar.IsIgnoreMouseEvents() ? " ignoring" : "");
    v.push_back(sz);
    // The walk's position is kept by the GUI manager, not here, so the loop body must not start
    // another walk.
    if (CVekGuiMgr* pGui = PlayState_GetVekGui())
        for (CVekGuiCtrl* p = pGui->GetFirstControl(); p; p = pGui->GetNextControl())
        {
            const auto* pButton = dynamic_cast<const CVekGuiKel32SpriteButtonCtrl*>(p);
            const CImageSet* pSet = pButton ? pButton->GetImageSet() : nullptr;
            // Inert is tested first, so a button that is both inert and disabled is listed as
            // inert.
            const char* pState = p->IsFlagSet(BARMENU_INERT) ? "inert"
                                 : p->IsDisabled()           ? "disabled"
                                                             : "enabled";
            std::snprintf(sz, sizeof(sz), "  button %d at (%d,%d) %s %s%s", p->GetID(),
                          p->GetCenterX(), p->GetCenterY(), pSet ? pSet->GetName() : "-", pState,
                          p->IsHilited() ? " hilited" : "");
            v.push_back(sz);
        }
    if (CBarMenuBase* pMenu = g_Bar.GetMenuMgr().GetCurMenu())
        pMenu->DescribeSprites(v);
    for (int i = 1; i <= 6; ++i)
    {
        CBarTab* pTab = g_Bar.GetTab(i);
        if (!pTab || !pTab->GetType())
            continue;
        std::snprintf(sz, sizeof(sz), "  tab %d at (%d,%d)%s", i, pTab->GetHeaderX(),
                      pTab->GetHeaderY(), pTab->IsLocked() ? " locked" : "");
        v.push_back(sz);
    }
    // Workers and farmers are printed as total, then available: 12 workers with 5 free show as
    // 12/5.
    std::snprintf(sz, sizeof(sz), "  counters money %d workers %d/%d materials %d farmers %d/%d",
                  g_Player.GetMoney(), g_Player.GetTotalWorkers(),
                  g_Player.GetNumAvailableWorkers(), g_Player.GetMaterials(),
                  g_Player.GetTotalFarmers(), g_Player.GetNumAvailableFarmers());
    v.push_back(sz);
    return v;
}

void Bar_Register()
{
    BarLogics_Register();
    BarMenus_Register();
    g_GoalMgr.SetBar(&s_GoalBar);
}
