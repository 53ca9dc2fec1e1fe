// The bottom panel of the play screen: the tab headers with their counters
// and one menu on the plate. The one entry point the game talks to the panel
// through: it is made, updated, drawn, saved and loaded by the play state,
// switches menus at once or on a later tick (PLAYCMD_SETBARMENU), locks its input
// for the tutorial and signs, flashes and splashes tab headers.
#pragma once

#include <string>
#include <vector>

#include "MacUtils/Win32/WinTypes.h"
#include "game/bar/BarMenuMgr.h"
#include "game/bar/BarRes.h"
#include "game/bar/BarTab.h"

class CImage;
class CImageSet;
class CPlayBar;

#define BAR_RECORD_HEAD 24
// The record without a current menu; a menu adds its one word.
#define BAR_RECORD_SIZE                                                                            \
    (BAR_RECORD_HEAD + BARRES_RECORD_SIZE + BAROPP_RECORD_SIZE + BARMENUMGR_RECORD_SIZE +          \
     BARTABMGR_RECORD_SIZE)
#define BAR_RECORD_MAX (BAR_RECORD_SIZE + 4)
// The splash's image-set name holds at most this many characters.
#define BAR_SPLASH_NAME_MAX 63

class CBarApp
{
public:
    CBarApp() { Clear(); }
    ~CBarApp() { Term(); }
    bool Init();
    void Term() { Clear(); }
    void Clear() { m_bInitialised = false; }
    bool Update() { return true; }
    void Draw() {}
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);

private:
    bool m_bInitialised;
};

// Told of each menu the manager shows (type 0: none) and each command it
// carries out; for tools.
class CBarWatcher
{
public:
    virtual ~CBarWatcher() {}
    virtual void OnMenuShown(int nType) = 0;
};
void Bar_SetWatcher(CBarWatcher* pWatcher);
CBarWatcher* Bar_GetWatcher();

class CBar
{
public:
    CBar();
    ~CBar();
    CBar(const CBar&) = delete;
    CBar& operator=(const CBar&) = delete;

    bool Init(int nTheme, int nOpp);
    void Term();
    void Clear();

    bool SetTheme(int nTheme);
    bool SetNextTheme();
    // Dormant (no caller).
    bool SetPrevTheme();
    int GetTheme() const { return m_nTheme; }
    CImage* GetThemeImage();
    // Dormant (no caller).
    bool DrawThemeImage();

    bool Update();
    void Draw();
    void SetDirty() { m_bDirty = true; }
    bool IsDirty() const { return m_bDirty; }

    bool OnLButtonDown(unsigned short wKeys, int x, int y);
    bool OnLButtonUp(unsigned short wKeys, int x, int y);
    bool OnCommand(int nCommand);
    void OnDataChange();
    void StopLoopingSounds();

    bool SetMenu(int nType, bool bDeferred);
    int GetCurMenuType() const { return m_MenuMgr.GetCurMenuType(); }
    CBarTab* GetTab(int nType);
    CBarTab* GetCurrentTab();
    int GetCurrentTabType();
    bool DrawTextOnTabHeaderImages(int nType);
    int GetLastMenuCommandClicked() const { return m_MenuMgr.GetLastMenuCommandClicked(); }
    void ClearLastMenuCommandClicked() { m_MenuMgr.ClearLastMenuCommandClicked(); }
    int GetMenuMouseID() const { return m_MenuMgr.GetMenuMouseID(); }
    bool IsUpgradeHover() const { return m_bUpgradeHover; }
    void ClearUpgradeHover() { m_bUpgradeHover = false; }

    void SetIgnoreMouseEvents();
    void ClearIgnoreMouseEvents();
    bool IsIgnoreMouseEvents() const { return m_bIgnoreMouseEvents; }
    void DisableAllInput();
    void EnableAllInput();
    void LockAllTabs(int nExceptType) { m_TabMgr.LockAllTabs(nExceptType); }
    void UnlockTab(int nType) { m_TabMgr.UnlockTab(nType); }
    void UnlockAllTabs() { m_TabMgr.UnlockAllTabs(); }

    bool DoTabFlash(CBarTab* pTab);
    bool DoSplashAni(int x, int y, const char* pszSuffix);

    // The tutorial scripts' steps on single menu buttons. An inert button
    // shows as usual but takes no click; live undoes that. A step given
    // false undoes what it does with true (the disabled stay disabled).
    // House menu: sell, upgrade and repair inert, demolish disabled.
    void TutorialInertHouseMenu(bool b);
    // House menu: sell, upgrade and demolish disabled.
    void TutorialDisableSellUpgradeDemolish(bool b);
    // Lot menu: sell and the other construct buttons disabled,
    // construct-house inert (true only).
    void TutorialLotOnlyConstructHouse(bool b);
    void TutorialLiveConstructHouse();
    // Lot menu: sell and the construct buttons inert.
    void TutorialInertLotMenu(bool b);
    // House menu: upgrade enabled, sell, demolish and repair inert; false
    // when the upgrade button is not shown.
    bool TutorialHouseOnlyUpgrade();
    bool TutorialLiveUpgrade();
    // House-upgrade menu: its three options.
    void TutorialInertUpgradeOptions();
    void TutorialLiveUpgradeOptions();
    void TutorialInertUpgrade();
    // House menu: sell inert, upgrade and demolish disabled.
    void TutorialHouseOnlySell();
    void TutorialLiveSell();
    void TutorialDisableUnlistDemolish();
    void TutorialDisableRejectOffer();
    // House menu: sell, upgrade, demolish and repair disabled.
    void TutorialDisableHouseMenu();
    // Buy, buy offer-less and buy low-ball inert.
    void TutorialInertBuyButtons();
    // Buy live, the two lower offers disabled.
    void TutorialBuyAtAskingOnly();
    // Materials menu: the first lot live or inert, the other five disabled.
    void TutorialLiveFirstMaterials();
    void TutorialInertFirstMaterials();
    // Construct-house menu: the first model inert.
    void TutorialInertFirstHouseModel();
    // Lot menu: buy, sell and the other construct buttons disabled,
    // construct-house inert or live.
    void TutorialLotInertConstructHouse();
    void TutorialLotLiveConstructHouse();
    // A step by its script name ("1", "3a", "17a"); bArg for those that take one.
    // False for an unknown name.
    bool TutorialStep(const char* pszStep, bool bArg);

    unsigned char* Save(unsigned char* p) const;
    // A record is checked whole first (bounded by nAvail bytes); one that is
    // refused changes nothing and answers null.
    unsigned char* Load(unsigned char* p, int nAvail = BAR_RECORD_MAX);
    // The size of the record at p, or 0 when Load would refuse it.
    static int CheckRecord(const unsigned char* p, int nAvail);

    CBarMenuMgr& GetMenuMgr() { return m_MenuMgr; }
    CBarTabMgr& GetTabMgr() { return m_TabMgr; }
    bool IsInitialised() const { return m_bInitialised; }

private:
    bool m_bInitialised;
    bool m_bDirty;
    bool m_bIgnoreMouseEvents;
    bool m_bUpgradeHover;
    CBarApp m_App;
    CBarRes m_Res;
    CBarOpp m_Opp;
    CBarMenuMgr m_MenuMgr;
    CBarTabMgr m_TabMgr;
    CImageSet* m_pThemeImageSet;
    int m_nTheme;
};

extern CBar g_Bar;

// The bar as tools print it: the theme, menu, current tab, mouse id and last
// command; per button of the play screen's GUI its id, centre, picture,
// state (enabled, disabled, inert) and highlight; the tabs and the counters.
std::vector<std::string> Bar_Describe();

// Installs the bar's logics and makes g_Bar the goal manager's bar
// (start-up, before the logics are added to the engine).
void Bar_Register();

// g_Bar as the play state's bar, each call traced (g_pfnPlayNeighbourTrace).
CPlayBar& Bar_PlayBar();
