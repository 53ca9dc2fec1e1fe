// The bar on the game's engine (memory device, hand-driven clock) with a
// GUI manager standing in for the play screen's and a test menu: the menu
// manager, tabs and counters, the record, the menu base's hover, clicks and
// plate, the tutorial steps, the logics and the sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsText.h"
#include "game/core/GameCommands.h"
#include "game/bar/Bar.h"
#include "game/bar/BarLogics.h"
#include "game/bar/BarSounds.h"
#include "game/core/GameMgr.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayIds.h"
#include "game/core/PlayNeighbours.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/Logics.h"
#include "game/town/FrameGlobals.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "cpp/UtilsSprites.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatBytes.h"
#include "platform/PlatEvents.h"
#include "platform/window/PlatInput.h"
#include "tests/game/bar/BarStandIns.h"
#include "tests/game/bar/BarTestMenu.h"
#include "tests/support/KelStart.h"

namespace
{

// Turns each sound event into one line, "kind name volume ms", so a test can compare a whole
// sequence, order included, in a single expectation.
struct Sounds : CSoundListener
{
    std::vector<std::string> events;
    void OnSoundEvent(const SoundEvent& e) override
    {
        // Indexed directly by the event's kind, so the names must stay in the order of the kinds'
        // numbering.
        static const char* const kKinds[] = {"start", "drop", "stop",  "volume",
                                             "fade",  "end",  "unload"};
        events.push_back(std::string(kKinds[e.kind]) + " " + e.name + " " +
                         std::to_string(e.volume) + " " + std::to_string(e.ms));
    }
};

// The bar, the engine, the player and the play state are globals that outlive a test. SetUp
// therefore puts them into a known state, and TearDown takes away what points into the fixture.
class BarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fake clock gets its start value before the engine is handed the function that reads
        // it. From here on, time moves only when Frame adds to it.
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        GeneralLogics_Register();
        Bar_Register();
        AddLogics(&g_Kel);
        CImageMgr* pImages = g_Kel.GetImageMgr();
        AddSet("GAME_BAR_MENUS_PLATES", 1, 2, 1002, 144);
        AddSet("GAME_BAR_ICONS_UPGRADES", 1, 5, 24, 24);
        AddSet("GAME_BUTTONS_OK", 1, 4, 60, 30);
        AddSet("GAME_BAR_TABS_FLASH", 1, 1, 160, 50);
        // Header sets have frames 1 to 4; the header test below finds 2 at rest, 3 under the mouse
        // and 4 for the current tab.
        for (const char* p : {"MONEY", "WORKERS", "MATERIALS", "FARMERS", "PLOT"})
        {
            AddSet((std::string("GAME_BAR_TABS_") + p).c_str(), 1, 4, 160, 50);
            AddSet((std::string("GAME_BAR_TABS_") + p + "_CLEAN").c_str(), 1, 4, 160, 50);
        }
        (void)pImages;
        // Only these two types get a maker. Tests rely on the others having none, for instance
        // when SetMenu(BARMENU_HOTEL) has to fail.
        BarMenu_SetMaker(BARMENU_WORKERS, &CBarTestMenu::Make);
        BarMenu_SetMaker(BARMENU_HOUSE, &CBarTestMenu::Make);
        // The test menu's log and counters are static, so entries of an earlier test would
        // otherwise show up in this one's comparisons.
        CBarTestMenu::s_Log.clear();
        CBarTestMenu::s_bUpgradeAllowed = false;
        CBarTestMenu::s_nInits = 0;
        m_Gui.Init(nullptr, nullptr);
        // The tutorial steps reach the buttons through this pointer; while it is null they change
        // nothing and return false.
        g_LivePlay.pOtherGui = &m_Gui;
        g_nPlaySubState = PLAYSUB_PLAY;
        g_dwGameTime = 0;
        g_FrameInput.bLeftClick = g_FrameInput.bRawLeftClick = false;
        // Parks the cursor away from the buttons and headers, so nothing is hovered until a test
        // moves it.
        Cursor(0, 0);
        g_Player.Clear();
        g_GameMgr.ClearQueue();
        BarPlate_SetObserver(&m_Plate);
        const std::string fonts = "[font]\nname=Comic\nfile=/usr/share/fonts/truetype/dejavu/"
                                  "DejaVuSans.ttf\ndefault=true\n";
        ASSERT_TRUE(m_Fonts.LoadFromBuf(fonts.c_str(), (long)fonts.size()));
        ASSERT_TRUE(g_VekText.Init(&m_Fonts, nullptr, nullptr, true));
        // The bar comes last, once the engine, images, menu makers, GUI and fonts it may draw on
        // are there.
        ASSERT_TRUE(g_Bar.Init(1, 1));
    }
    void TearDown() override
    {
        g_Bar.Term();
        g_VekText.Term();
        BarPlate_SetObserver(nullptr);
        m_Gui.Term();
        // m_Gui dies with the fixture, so the global must not keep its address for the next test.
        g_LivePlay.pOtherGui = nullptr;
        BarMenu_SetMaker(BARMENU_WORKERS, nullptr);
        BarMenu_SetMaker(BARMENU_HOUSE, nullptr);
        g_GameMgr.ClearQueue();
        g_nPlaySubState = 0;
        g_Kel.Term();
        CKelObj::SetClock(nullptr);
    }
    // Adds blank images of one size under the indices nFirst to nLast, both included. A failed
    // ASSERT leaves only this helper: the test is marked as failed, but the caller carries on.
    static void AddSet(const char* pName, int nFirst, int nLast, int w, int h)
    {
        for (int i = nFirst; i <= nLast; ++i)
            ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(w, h, pName, i, 0)) << pName;
    }
    // The cursor where the platform and the frame globals see it.
    static void Cursor(int x, int y)
    {
        // The posted move is flushed at once so the platform already reports the new position when
        // the next call reads it. The frame globals are set by hand because no play screen runs
        // here to copy them.
        plat::PostMouseMove(x, y);
        plat::FlushAllEvents();
        g_GameFrame.xCursor = x;
        g_GameFrame.yCursor = y;
    }
    // One step of the game. The delta, the game time and the engine's clock all move by the same
    // ms before anything updates, so code timed by one agrees with code timed by another. The bar
    // updates before the engine's objects, so sprites see the bar's new state in the same frame.
    void Frame(DWORD ms = 16)
    {
        g_dwDeltaTime = ms;
        g_dwGameTime += ms;
        tvtest::FakeNow() += ms;
        g_Bar.Update();
        g_Kel.UpdateObjects(1);
    }
    // Lists the waiting commands as id and lParam without removing them. A test that wants only
    // later ones calls ClearQueue first.
    std::vector<std::pair<unsigned, int>> Commands()
    {
        std::vector<std::pair<unsigned, int>> v;
        for (size_t i = 0; i < g_GameMgr.GetQueueSize(); ++i)
            v.push_back(
                {g_GameMgr.GetQueuedCommand(i)->dwId, g_GameMgr.GetQueuedCommand(i)->lParam});
        return v;
    }
    // Finds a tab's header sprite by brand, since the tab keeps only that number. The type must be
    // one GetTab knows, as the result is used unchecked. The walk uses the manager's own position,
    // so it must not be nested in another walk.
    CSprite* Header(int nType)
    {
        CBarTab* pTab = g_Bar.GetTab(nType);
        CDynamicMgr* m = g_Kel.GetDynamicMgr();
        for (CDynamic* d = m->GetFirstDynamic(); d; d = m->GetNextDynamic())
            if (d->GetBrand() == pTab->GetHeaderBrand())
                return static_cast<CSprite*>(d);
        return nullptr;
    }

    // Built before SetUp runs, so the advisor and radius are in place by the time g_Bar.Init is
    // called.
    BarStandIns m_StandIns;
    CVekGuiMgr m_Gui;
    CBarPlateLines m_Plate;
    CVekInfo m_Fonts;
};

// ---- the manager

TEST_F(BarTest, SwitchingExitsTheOldMenuBeforeTheNewOneEntersAndSameTypeIsMadeAgain)
{
    EXPECT_TRUE(g_Bar.SetMenu(BARMENU_WORKERS, false));
    EXPECT_TRUE(g_Bar.SetMenu(BARMENU_WORKERS, false));
    EXPECT_TRUE(g_Bar.SetMenu(BARMENU_HOUSE, false));
    EXPECT_EQ((std::vector<std::string>{"enter 2", "exit 2", "enter 2", "exit 2", "enter 13"}),
              CBarTestMenu::s_Log);
    // Three buttons, not nine: each exit took its own menu's controls away.
    EXPECT_EQ(3, m_Gui.GetNumControls());
    // A type without a class leaves no menu; the plot tab is current.
    EXPECT_FALSE(g_Bar.SetMenu(BARMENU_HOTEL, false));
    // A failed switch does not fall back to the old menu. The house menu has already gone, so the
    // type is 0.
    EXPECT_EQ(0, g_Bar.GetCurMenuType());
    EXPECT_EQ(BARTAB_PLOT, g_Bar.GetCurrentTabType());
    EXPECT_EQ(0, m_Gui.GetNumControls());
}

TEST_F(BarTest, DeferredSwitchPostsTheCommandAndChangesNothing)
{
    // 13 is the house type, carried as the command's lParam; the current type stays 0 because
    // nobody handles the queue here.
    EXPECT_TRUE(g_Bar.SetMenu(BARMENU_HOUSE, true));
    EXPECT_EQ(0, g_Bar.GetCurMenuType());
    EXPECT_EQ((std::vector<std::pair<unsigned, int>>{{PLAYCMD_SETBARMENU, 13}}), Commands());
}

TEST_F(BarTest, CommandsOnlyInPlayAndTheTabCommandsChooseByThePlayersState)
{
    // 9 serves as a sub state other than play. The command is refused and not even remembered as
    // the last one clicked.
    g_nPlaySubState = 9;
    EXPECT_FALSE(g_Bar.OnCommand(3000));
    EXPECT_EQ(0, g_Bar.GetLastMenuCommandClicked());
    g_nPlaySubState = PLAYSUB_PLAY;
    // 6000 and 2999 fall outside the bar's command numbers, the same two values the record refuses
    // as a last command.
    EXPECT_FALSE(g_Bar.OnCommand(6000));
    EXPECT_FALSE(g_Bar.OnCommand(2999));
    // Unbuilt menus answer none, and the tab command is still carried out.
    EXPECT_TRUE(g_Bar.OnCommand(3004));
    // The command is remembered although its menu could not be built, because it still counts as
    // handled.
    EXPECT_EQ(3004, g_Bar.GetLastMenuCommandClicked());
    EXPECT_TRUE(g_Bar.OnCommand(3001));
    EXPECT_EQ(2, g_Bar.GetCurMenuType());
    // 3003 and the plot tab's 3005 go to the menu, which does not take them.
    EXPECT_FALSE(g_Bar.OnCommand(3003));
    EXPECT_FALSE(g_Bar.OnCommand(3005));
    // The two commands nobody took left the last accepted one, 3001, in place.
    EXPECT_EQ(3001, g_Bar.GetLastMenuCommandClicked());
    EXPECT_TRUE(g_Bar.OnCommand(3025));
    EXPECT_EQ(3025, g_Bar.GetLastMenuCommandClicked());
}

TEST_F(BarTest, ACommandWhoseButtonTheRuleDisablesIsRefusedButHandled)
{
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    EXPECT_TRUE(m_Gui.GetControlFromID(3027)->IsDisabled());
    // True means handled, not done: the log below has "do 3025" but no "do 3027", so the disabled
    // command never reached the menu's action.
    EXPECT_TRUE(g_Bar.OnCommand(3027));
    EXPECT_TRUE(g_Bar.OnCommand(3025));
    EXPECT_EQ((std::vector<std::string>{"enter 2", "do 3025"}), CBarTestMenu::s_Log);
}

TEST_F(BarTest, TwoDataChangesInOneFrameRebuildTheMenuOnce)
{
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    // Counted after the menu is up, so that its first build is not taken for a rebuild.
    int nInits = CBarTestMenu::s_nInits;
    g_Bar.OnDataChange();
    g_Bar.OnDataChange();
    Frame();
    // The second frame shows that the request was used up by the first; if it lingered, the count
    // would rise by two.
    Frame();
    EXPECT_EQ(nInits + 1, CBarTestMenu::s_nInits);
    // The rebuild replaces the buttons; adding to them would give six.
    EXPECT_EQ(3, m_Gui.GetNumControls());
}

// ---- the record

TEST_F(BarTest, RecordRoundTripsByteForByteAtBothSizes)
{
    // Without a menu the record takes 188 bytes; an open menu adds four of its own, giving 192.
    for (int nMenu : {0, 13})
    {
        g_Bar.Init(2, 2);
        g_Bar.SetMenu(nMenu, false);
        g_Bar.LockAllTabs(3);
        unsigned char a[BAR_RECORD_MAX + 8] = {}, b[BAR_RECORD_MAX + 8] = {};
        unsigned char* pEnd = g_Bar.Save(a);
        int nSize = (int)(pEnd - a);
        EXPECT_EQ(nMenu ? 192 : 188, nSize);
        EXPECT_EQ(nSize, CBar::CheckRecord(a, nSize));
        // The bar is emptied first, so what the checks below find can only have come from the
        // record.
        g_Bar.Term();
        ASSERT_EQ(a + nSize, g_Bar.Load(a, nSize));
        EXPECT_EQ(nMenu, g_Bar.GetCurMenuType());
        // LockAllTabs(3) locked the tabs other than 3, and the record keeps that difference.
        EXPECT_TRUE(g_Bar.GetTab(1)->IsLocked());
        EXPECT_FALSE(g_Bar.GetTab(3)->IsLocked());
        EXPECT_NE(0u, g_Bar.GetTab(3)->GetHeaderBrand());
        EXPECT_EQ(b + nSize, g_Bar.Save(b));
        EXPECT_EQ(0, std::memcmp(a, b, (size_t)nSize));
    }
}

TEST_F(BarTest, RefusedLoadsChangeNothing)
{
    // The good record holds the house menu, while the bar is later set to the workers menu and
    // theme 2. A load that applied even part of a bad record would thus show up against the bytes
    // saved before.
    g_Bar.SetMenu(BARMENU_HOUSE, false);
    unsigned char good[BAR_RECORD_MAX];
    g_Bar.Save(good);
    struct Row
    {
        const char* pWhat;
        int nOffset;
        uint32_t nValue;
    };
    // Byte offsets into a record that has a menu. The menu's own word is at 56 + 16 = 72, and the
    // tabs' part follows at 76. Slots are 16 bytes apart from 80 on, so the word altered for slot
    // 2 is at 80 + 32 = 112; seven slots end at 192, the full size.
    const int nMgr = 56, nTabs = 76;
    // Each row spoils one little-endian 32-bit word of an otherwise good record, so a refusal can
    // only come from that word. Slots 0 and 4 must stay empty, and a used slot must hold its own
    // number as type.
    const Row rows[] = {
        {"theme 0", 16, 0},
        {"theme 3", 16, 3},
        {"last command 2999", nMgr + 8, 2999},
        {"last command 6000", nMgr + 8, 6000},
        {"menu type without a class", nMgr + 12, 34},
        {"menu word not its type", nMgr + 16, 2},
        {"slot 0 used", nTabs + 4, 1},
        {"slot 4 used", nTabs + 4 + 4 * 16, 4},
        {"tab of another type", nTabs + 4 + 2 * 16, 3},
    };
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    g_Bar.SetTheme(2);
    unsigned char before[BAR_RECORD_MAX];
    g_Bar.Save(before);
    for (const Row& r : rows)
    {
        unsigned char bad[BAR_RECORD_MAX];
        std::memcpy(bad, good, sizeof(bad));
        plat::SetLe32(bad + r.nOffset, r.nValue);
        EXPECT_EQ(nullptr, g_Bar.Load(bad, (int)sizeof(bad))) << r.pWhat;
        unsigned char after[BAR_RECORD_MAX];
        g_Bar.Save(after);
        EXPECT_EQ(0, std::memcmp(before, after, sizeof(before))) << r.pWhat;
    }
    // The record itself is good here; only the stated size, shorter than the record, makes it
    // fail.
    EXPECT_EQ(nullptr, g_Bar.Load(good, 100));
    EXPECT_EQ(nullptr, g_Bar.Load(nullptr));
}

// ---- themes, tabs and counters

TEST_F(BarTest, ThemesAndTabSlots)
{
    EXPECT_TRUE(g_Bar.SetTheme(2));
    // A frame leaves the bar clean, so the second IsDirty check shows that refused themes do not
    // ask for a redraw.
    Frame();
    EXPECT_FALSE(g_Bar.IsDirty());
    EXPECT_FALSE(g_Bar.SetTheme(0));
    EXPECT_FALSE(g_Bar.SetTheme(3));
    EXPECT_FALSE(g_Bar.IsDirty());
    EXPECT_EQ(2, g_Bar.GetTheme());
    // There are two themes, 1 and 2, so stepping on from 2 wraps to 1.
    g_Bar.SetNextTheme();
    EXPECT_EQ(1, g_Bar.GetTheme());
    g_Bar.SetNextTheme();
    EXPECT_EQ(2, g_Bar.GetTheme());
    EXPECT_EQ(nullptr, g_Bar.GetTab(0));
    EXPECT_EQ(nullptr, g_Bar.GetTab(7));
    ASSERT_NE(nullptr, g_Bar.GetTab(4));
    EXPECT_EQ(0, g_Bar.GetTab(4)->GetType());
    // The argument names the one tab left open; the empty slot 4 is locked with the rest.
    g_Bar.LockAllTabs(2);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(i != 2, g_Bar.GetTab(i)->IsLocked()) << i;
    g_Bar.DisableAllInput();
    EXPECT_TRUE(g_Bar.GetTab(2)->IsLocked());
    g_Bar.EnableAllInput();
    EXPECT_FALSE(g_Bar.GetTab(2)->IsLocked());
    EXPECT_FALSE(g_Bar.OnLButtonDown(0, 500, 700));
    // Indexed by tab number. The zeros at 0 and 4 only fill the gaps, but the one at 6 is checked:
    // the plot tab's header really has x 0.
    const int aX[] = {0, 84, 245, 409, 0, 573, 0};
    for (int i : {1, 2, 3, 5, 6})
    {
        EXPECT_EQ(aX[i], g_Bar.GetTab(i)->GetHeaderX());
        EXPECT_EQ(618, g_Bar.GetTab(i)->GetHeaderY());
    }
}

TEST_F(BarTest, HeadersAreDrawnAgainOnlyWhenTheirNumbersChange)
{
    // The first frame: every cache holds -1, and the new bar is drawn whole.
    CBarRes::s_nRedraws = 0;
    // Eight redraws at first, none in a frame without changes, and one more once the number of
    // workers differs: 8, 8, 9.
    Frame();
    EXPECT_EQ(8, CBarRes::s_nRedraws);
    Frame();
    EXPECT_EQ(8, CBarRes::s_nRedraws);
    g_Player.AddWorkers(3);
    Frame();
    EXPECT_EQ(9, CBarRes::s_nRedraws);
}

TEST(BarTabLine, TemplatesAreFormatsOfExactlyTwoNumbersCutAt63)
{
    struct Row
    {
        std::string pTemplate;
        std::string pWant;
    };
    // The two numbers turn the start into "8 of 3 ", seven characters, so 56 of the 80 x's fit
    // before the cut at 63.
    const std::string sLong = "%i of %i " + std::string(80, 'x');
    // The template is text from a data file used as a printf format, so the conversions must match
    // the two ints passed. "%s" would read a number as an address and "%n" would write through
    // one, which is why both give an empty line although each template has two conversions. "%%"
    // is plain text and does not count.
    const Row rows[] = {
        {"%i of %i", "8 of 3"},
        {"%d/%d free", "8/3 free"},
        {"100%% %i %i", "100% 8 3"},
        {"%i workers", ""},
        {"%i %i %i", ""},
        {"%s of %i", ""},
        {"%n%i", ""},
        {sLong, "8 of 3 " + std::string(56, 'x')},
    };
    int n = 0;
    for (const Row& r : rows)
    {
        // A fresh ID per row keeps the rows apart, because g_VekInfo is shared and they are loaded
        // into it one after another.
        std::string id = "BARTEST_T" + std::to_string(n++);
        std::string text = "[string]\nID=" + id + "\nval=" + r.pTemplate + "\n";
        ASSERT_TRUE(g_VekInfo.LoadFromBuf(text.c_str(), (long)text.size())) << r.pTemplate;
        char sz[BARTAB_LINE_MAX + 1];
        CBarTab::FormatCountLine(sz, id.c_str(), 8, 3);
        EXPECT_EQ(r.pWant, std::string(sz)) << r.pTemplate;
    }
}

// ---- the menu base

TEST_F(BarTest, HoverCountsInsideTheAreaAndLeavingEveryButtonClearsIt)
{
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    CBarMenuBase* pMenu = g_Bar.GetMenuMgr().GetCurMenu();
    // 3025 stands at x 455-514, y 679-708.
    Cursor(485, 694);
    Frame();
    EXPECT_EQ(3025, pMenu->GetMouseID());
    Cursor(485, 620);
    Frame();
    EXPECT_EQ(0, pMenu->GetMouseID());
    // Moved so a button lies outside the area: it is ignored.
    m_Gui.GetControlFromID(3025)->SetCenter(300, 694, true);
    // Centred on 300, the 60-wide button covers x 270 to 329, so the cursor at 319 is on it yet
    // not counted. Centred on 330 it covers 300 to 359, and 320 counts. The area therefore begins
    // at x 320.
    Cursor(319, 694);
    Frame();
    EXPECT_EQ(0, pMenu->GetMouseID());
    m_Gui.GetControlFromID(3025)->SetCenter(330, 694, true);
    Cursor(320, 694);
    Frame();
    EXPECT_EQ(3025, pMenu->GetMouseID());
    EXPECT_EQ(3025, g_Bar.GetMenuMouseID());
}

TEST_F(BarTest, DisabledClicksReachTheMenuOnlyInPlay)
{
    // The foreman explains the refusal, except while a tutorial script runs
    // (when a script runs is the advisor's: tests/game/app/BarPlayTest.cpp).
    CBarTestAdvisor& foreman = m_StandIns.advisor;
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    Cursor(625, 694); // 3027, disabled
    // Stays set for the rest of the test, so each later frame is one more click on whatever lies
    // under the cursor. The silences checked below are thus not for want of a click.
    g_FrameInput.bRawLeftClick = true;
    m_Gui.OnLButtonDown(0, 625, 694);
    g_nPlaySubState = 9;
    Frame();
    EXPECT_TRUE(foreman.Heard().empty());
    g_nPlaySubState = PLAYSUB_PLAY;
    Frame();
    // Heard also frees the foreman, who takes no topic while one waits. Without that, the silence
    // during the script would prove nothing.
    EXPECT_EQ(std::vector<std::string>{"Worker_Cant"}, foreman.Heard());
    foreman.m_bScript = true;
    Frame();
    EXPECT_TRUE(foreman.Heard().empty());
    foreman.m_bScript = false;
    Frame();
    EXPECT_EQ(std::vector<std::string>{"Worker_Cant"}, foreman.Heard());
    Cursor(485, 694); // enabled
    Frame();
    Cursor(450, 694); // empty bar space
    Frame();
    EXPECT_TRUE(foreman.Heard().empty());
}

TEST_F(BarTest, AButtonMadeUnderTheRestingCursorIsHighlightedAtOnce)
{
    // The cursor is placed before the menu exists and no frame runs in between, so the highlight
    // has to come from making the button.
    Cursor(485, 694);
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    CVekGuiCtrl* p = m_Gui.GetControlFromID(3025);
    EXPECT_TRUE(p->IsHilited());
    EXPECT_EQ(p, m_Gui.GetHoverControl());
    EXPECT_EQ(p, m_Gui.GetMouseControl());
    // The trimmed button's hit rectangle: left 2 and right 6 further left.
    RECT rc = m_Gui.GetControlFromID(3029)->GetRect();
    RECT rcPlain = m_Gui.GetControlFromID(3025)->GetRect();
    // 3029 stands 280 to the right of 3025: a left edge of 455 becomes 455 + 280 - 2 = 733.
    EXPECT_EQ(rcPlain.left + 280 - 2, rc.left);
    EXPECT_EQ(rcPlain.right + 280 - 6, rc.right);
}

TEST_F(BarTest, TheSixtyFifthControlIsRefusedAndLeavesNothingDrawn)
{
    std::vector<CVekGuiCtrl*> extra;
    // 62 fillers plus the menu's first two buttons make 64, so its third is the 65th. The ids 100
    // to 161 stay clear of the menu's own.
    for (int i = 0; i < 62; ++i)
    {
        CVekGuiCtrl* p = new CVekGuiCtrl();
        RECT rc = {0, 0, 1, 1};
        p->Init(100 + i, rc, 0, 0);
        ASSERT_TRUE(m_Gui.AddControl(p, true));
    }
    // The third button (3029) is refused, so the menu fails and takes its
    // other two buttons away; no sprite of the refused one is left.
    EXPECT_FALSE(g_Bar.SetMenu(BARMENU_WORKERS, false));
    EXPECT_EQ(62, m_Gui.GetNumControls());
    EXPECT_EQ(nullptr, m_Gui.GetControlFromID(3029));
    CDynamicMgr* m = g_Kel.GetDynamicMgr();
    g_Kel.UpdateObjects(1);
    for (CDynamic* d = m->GetFirstDynamic(); d; d = m->GetNextDynamic())
        EXPECT_NE(3029u, d->GetID());
    EXPECT_EQ(0, g_Bar.GetCurMenuType());
}

TEST_F(BarTest, PlateRegionsAndLineItems)
{
    const char* pTexts = "[string]\nID=VIS_BASE_12\nval=Prime lots: %i\n"
                         "[string]\nID=VIS_BASE_13\nval=No prime lots: %i\n"
                         "[string]\nID=VIS_HARVEST_MATERIALS\nval=%i materials\n";
    ASSERT_TRUE(g_VekInfo.LoadFromBuf(pTexts, (long)std::strlen(pTexts)));
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    CBarMenuBase* pMenu = g_Bar.GetMenuMgr().GetCurMenu();
    // Drops what was noted while the menu opened, leaving only the calls below to compare.
    m_Plate.m_Lines.clear();
    EXPECT_TRUE(pMenu->DrawLineItem_Prime(3, 2, true));
    EXPECT_TRUE(pMenu->DrawLineItem_Prime(3, 2, false));
    EXPECT_FALSE(pMenu->DrawLineItem_Prime(6, 2, false));
    EXPECT_FALSE(pMenu->DrawLineItem_Harvest(1, 5, 0));
    EXPECT_TRUE(pMenu->DrawLineItem_Harvest(1, 5, 2));
    EXPECT_EQ((std::vector<std::string>{
                  "text (162,58)-(352,74) 950 0xC05 0xFFFFFF \"Prime lots: 2\"",
                  "text (162,58)-(352,74) 950 0xC05 0xFFFFFF \"No prime lots: 2\"",
                  "text (162,22)-(352,38) 950 0xC05 0xFFFFFF \"5 materials\"",
              }),
              m_Plate.m_Lines);
    // Icons are missing in this set-up, so only the texts were drawn.
    EXPECT_STREQ("", CBarMenuBase::GetCommandName(3030));
    EXPECT_STREQ("Construct House", CBarMenuBase::GetCommandName(3045));
    pMenu->SetButtonTextRectFromCenterWidth(400, 100);
    // Four bytes have no room for a rectangle, so the one expected after Load is not carried by
    // the record.
    unsigned char rec[4];
    pMenu->Save(rec);
    pMenu->Load(rec);
    RECT rc = pMenu->GetButtonTextRect();
    EXPECT_EQ((std::vector<long>{325, 92, 925, 108}),
              (std::vector<long>{(long)rc.left, (long)rc.top, (long)rc.right, (long)rc.bottom}));
}

// ---- tutorial steps

TEST_F(BarTest, TutorialStepsChangeTheButtonsOnScreen)
{
    const int aIDs[] = {3013, 3014, 3018, 3024, 3025, 3026, 3027, 3028, 3029,
                        3032, 3033, 3041, 3042, 3045, 3046, 3061, 3352, 4220};
    // The steps look buttons up by id in the play GUI, so bare controls with the right ids do and
    // no menu has to be open.
    for (int nID : aIDs)
    {
        CVekGuiCtrl* p = new CVekGuiCtrl();
        RECT rc = {0, 0, 1, 1};
        p->Init(nID, rc, 0, 0);
        m_Gui.AddControl(p, true);
    }
    // Per step: ids inert, ids disabled afterwards (the others neither).
    struct Row
    {
        const char* pStep;
        bool bArg;
        std::vector<int> inert;
        std::vector<int> disabled;
    };
    const Row rows[] = {
        {"1", true, {3025, 3027, 3028}, {3029}},
        {"2", true, {}, {3025, 3027, 3029}},
        {"3", true, {3045}, {3042, 3046}},
        {"4", true, {3042, 3045, 3046}, {}},
        {"5", false, {3025, 3028, 3029}, {}},
        {"5b", false, {4220}, {}},
        {"6", false, {3027}, {}},
        {"7", false, {3025}, {3027, 3029}},
        {"8", false, {}, {3026, 3029}},
        {"9", false, {}, {3352}},
        {"10", false, {}, {3025, 3027, 3028, 3029}},
        {"11", false, {3024, 3032, 3033}, {}},
        {"12", false, {}, {3032, 3033}},
        {"13", false, {}, {3025, 3027, 3028, 3029}},
        {"14", false, {}, {3014, 3018}},
        {"15", false, {3013}, {3014, 3018}},
        {"16", false, {3061}, {}},
        {"17", false, {3045}, {3041, 3042, 3046}},
        {"17a", false, {}, {3041, 3042, 3046}},
    };
    for (const Row& r : rows)
    {
        // Both marks are wiped before each step, so a row shows what its step does alone and the
        // rows do not depend on their order.
        for (int nID : aIDs)
        {
            m_Gui.GetControlFromID(nID)->ClearFlag(BARMENU_INERT);
            m_Gui.GetControlFromID(nID)->ClearDisabled();
        }
        ASSERT_TRUE(g_Bar.TutorialStep(r.pStep, r.bArg)) << r.pStep;
        // Checks the ids a row does not list as well, so a step that touches one button too many
        // fails too.
        for (int nID : aIDs)
        {
            CVekGuiCtrl* p = m_Gui.GetControlFromID(nID);
            bool bInert = std::find(r.inert.begin(), r.inert.end(), nID) != r.inert.end();
            bool bDisabled =
                std::find(r.disabled.begin(), r.disabled.end(), nID) != r.disabled.end();
            EXPECT_EQ(bInert, p->IsFlagSet(BARMENU_INERT)) << r.pStep << " " << nID;
            EXPECT_EQ(bDisabled, p->IsDisabled()) << r.pStep << " " << nID;
        }
    }
    // The "off" forms and the live steps undo them.
    g_Bar.TutorialInertHouseMenu(true);
    g_Bar.TutorialInertHouseMenu(false);
    EXPECT_FALSE(m_Gui.GetControlFromID(3025)->IsFlagSet(BARMENU_INERT));
    EXPECT_FALSE(m_Gui.GetControlFromID(3029)->IsDisabled());
    g_Bar.TutorialHouseOnlySell();
    EXPECT_TRUE(g_Bar.TutorialLiveUpgrade());
    EXPECT_FALSE(m_Gui.GetControlFromID(3027)->IsDisabled());
    // An unknown step name is refused.
    EXPECT_FALSE(g_Bar.TutorialStep("18", false));
    // Without a play state nothing changes.
    g_LivePlay.pOtherGui = nullptr;
    EXPECT_FALSE(g_Bar.TutorialHouseOnlyUpgrade());
}

// ---- logics

TEST_F(BarTest, HeadersRiseOnceUnderTheMouseAndPostTheirCommandWhenClicked)
{
    g_Bar.SetMenu(BARMENU_WORKERS, false); // the workers tab is current
    Frame();
    CSprite* pMoney = Header(1);
    CSprite* pWorkers = Header(2);
    ASSERT_NE(nullptr, pMoney);
    // Frame 2 is a header at rest and frame 4 the current tab's, which the mouse does not change.
    EXPECT_EQ(2, pMoney->GetImageIndex());
    EXPECT_EQ(4, pWorkers->GetImageIndex());
    Cursor(84, 618);
    Frame();
    // The second frame under the same cursor must leave the header at 3 and not raise it further.
    Frame();
    EXPECT_EQ(3, pMoney->GetImageIndex());
    g_FrameInput.bLeftClick = true;
    // The click's position is kept apart from the cursor's, so a click on a header needs both set
    // as well as the button flag.
    g_PlayScreen.xLeftClickPos = 84;
    g_PlayScreen.yLeftClickPos = 618;
    Frame();
    g_FrameInput.bLeftClick = false;
    EXPECT_EQ((std::vector<std::pair<unsigned, int>>{{3000, 0}}), Commands());
    Cursor(245, 618); // the current tab stays at frame 4
    Frame();
    EXPECT_EQ(4, pWorkers->GetImageIndex());
    EXPECT_EQ(2, pMoney->GetImageIndex());
    g_GameMgr.ClearQueue();
    // No tab has number 0, so this leaves none open. The click on tab 3 then neither raises its
    // header nor posts a command.
    g_Bar.LockAllTabs(0);
    Cursor(409, 618);
    g_FrameInput.bLeftClick = true;
    g_PlayScreen.xLeftClickPos = 409;
    Frame();
    g_FrameInput.bLeftClick = false;
    EXPECT_EQ(2, Header(3)->GetImageIndex());
    EXPECT_TRUE(Commands().empty());
}

TEST_F(BarTest, AFlashLastsFiftyMillisecondsAndNeverOverTheCurrentTab)
{
    auto flashes = []() { return Utils_GetNumSpritesWithID(EFFECT_SPRITE_ID); };
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    EXPECT_FALSE(g_Bar.DoTabFlash(nullptr));
    // Flashing the current tab reports success but makes no sprite, so the count stays 0.
    EXPECT_TRUE(g_Bar.DoTabFlash(g_Bar.GetTab(2)));
    Frame();
    Frame();
    EXPECT_EQ(0, flashes());
    EXPECT_TRUE(g_Bar.DoTabFlash(g_Bar.GetTab(3)));
    // The frames add up to 16, 48, 68 and 84 ms after the call: at 48 the flash still shows, at 84
    // it is gone.
    Frame(16);
    EXPECT_EQ(1, flashes());
    Frame(32);
    EXPECT_EQ(1, flashes());
    Frame(20);
    Frame(16);
    EXPECT_EQ(0, flashes());
    std::string sLong(60, 'X');
    // A suffix too long for the image name is turned away, not cut short.
    EXPECT_FALSE(g_Bar.DoSplashAni(10, 10, sLong.c_str()));
    EXPECT_TRUE(g_Bar.DoSplashAni(10, 10, "_WHITE"));
}

TEST_F(BarTest, AMeterShowsTheLeftPartByCompletion)
{
    AddSet("GAME_BAR_METERS", 1, 1, 120, 20);
    CSprite* p = g_Kel.GetDynamicMgr()->AddSprite(40005, 625, 680, 100, "BarMenuJobMeterLogic", 0);
    ASSERT_NE(nullptr, p);
    p->SetImage("GAME_BAR_METERS", 1);
    for (float f : {0.0f, 50.0f, 100.0f, 150.0f})
    {
        BarLogics_RevealMeter(p, f);
        // The meter is 120 wide and centred on 625, so its left edge is at 565 and each percent
        // shows 1.2 pixels. 50 gives 60 pixels and a right edge of 625; 150 is held at the full
        // 120, the same as 100.
        int nShown = f > 100 ? 120 : (int)(f * 1.2f + 0.5f);
        EXPECT_EQ(625 - 60 + nShown, p->GetClipRect().right) << f;
    }
}

// ---- sounds

TEST(BarSoundsTest, LoopsFadeUpFromSilenceAndOutOverTheCallersTime)
{
    // Starts an engine of its own, since the fixture's runs with KELFLAG_NOSOUND.
    ASSERT_TRUE(tvtest::StartEngine(g_Kel, 320, 240, KELFLAG_DSPRIORITY));
    CSoundMgr* pMgr = g_Kel.GetSoundMgr();
    Sounds log;
    pMgr->SetListener(&log);
    // The fade up ends at this volume, hence the 80 in the expected events.
    CSoundMgr::SetMasterVolume(80);
    WAVEFORMATEX f = {};
    f.wFormatTag = 1;
    f.nChannels = 1;
    f.nSamplesPerSec = 22050;
    f.nAvgBytesPerSec = 22050;
    f.nBlockAlign = 1;
    f.wBitsPerSample = 8;
    // Only the heal sound is added. The train loop finds none, so both its calls return null and
    // leave no event in the log.
    ASSERT_NE(nullptr, pMgr->AddSound("GAME_BAR_HEALFARMERS", &f, 22050, 0x100EA));
    EXPECT_NE(nullptr, BarSounds_StartHealFarmersLoop());
    EXPECT_NE(nullptr, BarSounds_StopHealFarmersLoop(350));
    EXPECT_EQ(nullptr, BarSounds_StartTrainFarmersLoop());
    EXPECT_EQ(nullptr, BarSounds_StopTrainFarmersLoop(350));
    EXPECT_EQ((std::vector<std::string>{"start GAME_BAR_HEALFARMERS 0 0",
                                        "fade GAME_BAR_HEALFARMERS 80 500",
                                        "fade GAME_BAR_HEALFARMERS 0 350"}),
              log.events);
    // The listener is a local of this test, so the manager has to let go of it before the test
    // returns.
    pMgr->SetListener(nullptr);
    g_Kel.Term();
}

} // namespace
