// The game manager's command queue, the state table and its not-built notice,
// the logic names, the cover-sprite paths and the loading bar.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/Win32/Win32.h"
#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsSettings.h"
#include "game/core/BaseState.h"
#include "game/levels/LevelIdentity.h"
#include "game/presentation/CoverSprites.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/app/GameMgrRun.h"
#include "game/app/GameWnd.h"
#include "game/core/GameMgr.h"
#include "game/presentation/Logics.h"
#include "game/front/LogoStates.h"
#include "game/core/MessageBoxState.h"
#include "game/core/StateMgr.h"
#include "game/presentation/SpriteSet.h"
#include "game/presentation/ValueMeter.h"
#include "kel32/AniMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "kel32/LogicMgr.h"
#include "platform/PlatAlert.h"
#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"
#include "tests/support/TempDir.h"
#include "tests/support/KelStart.h"

namespace
{

// Drives the game's start-up pieces in one process, from single functions on tables of expected
// values up to complete runs of Game_Main. The queue tests put a recording state behind the global
// state manager, post commands and read from this list what was dispatched on which tick. The
// cover-sprite tests use the global engine over the sample archive, and the whole-game tests steer
// a run through g_pGameRunHooks. Managers, the logic table, installed makers and the clock are
// process-wide, so fixtures reset what they touch, and the order in which tests install makers
// matters.
std::vector<unsigned long> s_dispatched;
// Queued from inside a dispatch of this id.
unsigned long s_postOnDispatch = 0;

// Stands in for a real screen so the queue's work can be seen: each command that reaches it is
// logged by id. With s_postOnDispatch set it also posts command 9 from inside the dispatch. The 0
// set in SetUp switches that off, since a command with id 0 is never dispatched.
class CRecordingState : public CVekGameState
{
public:
    bool OnCommand(unsigned short, unsigned long id, long) override
    {
        // Logged before the nested post, so the list shows the order in which dispatches began
        // even if a post were handled at once.
        s_dispatched.push_back(id);
        if (id == s_postOnDispatch)
            PostMessageTVR5(nullptr, WM_COMMAND, 9, 0);
        return true;
    }
};

// Ignores the id it is asked for, so PLAY_STATE_ID gives the recorder and not the real play
// screen.
CVekGameState* Factory(unsigned, int, void*, unsigned)
{
    return new CRecordingState;
}

class Queue : public ::testing::Test
{
protected:
    // The log and both managers outlive a test, so leftovers go first. A state must be current
    // before the first tick, or a command would have no receiver to record it. If the assertion
    // fails, GoogleTest skips the test body but still runs TearDown.
    void SetUp() override
    {
        s_dispatched.clear();
        s_postOnDispatch = 0;
        g_GameMgr.ClearQueue();
        g_StateMgr.Init(Factory);
        ASSERT_TRUE(g_StateMgr.SetState(PLAY_STATE_ID, 0, nullptr, 0));
    }
    void TearDown() override
    {
        g_StateMgr.Term();
        g_GameMgr.ClearQueue();
    }
    // One tick: whether it drew a frame.
    bool Tick()
    {
        // DidFrame tells about the latest OnUpdate only, so it is read straight after it.
        g_GameMgr.OnUpdate();
        return g_GameMgr.DidFrame();
    }
};

} // namespace

// A command found by an idle manager is first taken from the queue into the held slot, and that
// tick draws nothing. The next tick dispatches it and draws. Command 5 therefore costs one frame
// and arrives on the second tick after the post.
TEST_F(Queue, IdleCommandWaitsOneTickWithoutFrame)
{
    EXPECT_TRUE(Tick());
    PostMessageTVR5(nullptr, WM_COMMAND, 5, 0);
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(s_dispatched.empty());
    EXPECT_TRUE(Tick());
    EXPECT_EQ(s_dispatched, std::vector<unsigned long>({5}));
}

// Only the first command of a backlog costs a frame. With 1, 2 and 3 queued, tick one only picks
// up 1; ticks two, three and four dispatch 1, 2 and 3 and each draws, because the next command is
// already held when the one before it is done.
TEST_F(Queue, BacklogOnePerTickInOrderEachWithFrame)
{
    for (unsigned long id : {1, 2, 3})
        PostMessageTVR5(nullptr, WM_COMMAND, id, 0);
    EXPECT_FALSE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(Tick());
    EXPECT_EQ(s_dispatched, std::vector<unsigned long>({1, 2}));
    EXPECT_TRUE(Tick());
    EXPECT_EQ(s_dispatched, std::vector<unsigned long>({1, 2, 3}));
}

TEST_F(Queue, PostedDuringDispatchGoesBehindQueued)
{
    s_postOnDispatch = 1;
    for (unsigned long id : {1, 2, 3})
        PostMessageTVR5(nullptr, WM_COMMAND, id, 0);
    // Tick one picks up 1, ticks two to four dispatch 1, 2 and 3, and tick five dispatches the 9
    // posted during tick two. The sixth is a spare that would show a command dispatched twice.
    for (int i = 0; i < 6; ++i)
        Tick();
    EXPECT_EQ(s_dispatched, std::vector<unsigned long>({1, 2, 3, 9}));
}

// An id of 0 in the held slot means that no command is held, so a posted 0 can't be told from an
// empty slot. It is taken off the queue within the tick, without the frameless wait that command 5
// has above.
TEST_F(Queue, IdZeroDroppedWithoutSkippingFrame)
{
    PostMessageTVR5(nullptr, WM_COMMAND, 0, 0);
    EXPECT_TRUE(Tick());
    EXPECT_EQ(g_GameMgr.GetQueueSize(), 0u);
    EXPECT_EQ(g_GameMgr.GetHeldCommand().dwId, 0u);
    EXPECT_TRUE(Tick());
    EXPECT_TRUE(s_dispatched.empty());
}

TEST_F(Queue, InactiveUpdateNeitherStepsQueueNorRunsOtherStates)
{
    PostMessageTVR5(nullptr, WM_COMMAND, 5, 0);
    EXPECT_FALSE(g_GameMgr.OnInactiveUpdate());
    // The command is still queued, so it waits for the next active update and is not lost while
    // the game is inactive.
    EXPECT_EQ(g_GameMgr.GetQueueSize(), 1u);
}

TEST(StateTable, NamesByIdAndUnknown)
{
    struct Row
    {
        unsigned id;
        const char* name;
    };
    // The table has gaps: 15 lies between named ids, while 0 and 59 lie just outside the named
    // ones tried here. All three must give the text "Unknown" and not a null pointer, which
    // callers could not print.
    const Row rows[] = {{1, "LOGO"},
                        {2, "LOGO2"},
                        {3, "TITLE"},
                        {16, "SELECT"},
                        {18, "LOADING"},
                        {34, "JOIN"},
                        {44, "WORKINGTELLAFRIEND"},
                        {58, "PREMIUM"},
                        {15, "Unknown"},
                        {0, "Unknown"},
                        {59, "Unknown"}};
    for (const Row& r : rows)
        EXPECT_STREQ(CStateMgr::GetStateName(r.id), r.name) << r.id;
}

TEST(StateTable, IdsWithoutAScreenFailSilently)
{
    LogoStates_Register();
    // Without a factory the manager falls back on the makers installed per state id, which is the
    // path under test here.
    g_StateMgr.Init(nullptr);
    plat::FlushAllEvents();
    // The alert count runs on through the whole process, so only its change says something; the
    // same goes for the other tests that read it.
    int nAlerts = plat::GetLastAlert().count;
    // Ids without a class, and a class whose maker is not installed (the
    // title's, in this test program).
    for (unsigned id : {16u, 23u, 34u, 15u, (unsigned)TITLESTATE_ID})
    {
        EXPECT_FALSE(g_StateMgr.SetState(id, 0, nullptr, 0)) << id;
        EXPECT_FALSE(g_StateMgr.PushState(id, 0, nullptr, 0)) << id;
    }
    EXPECT_EQ(plat::GetLastAlert().count, nAlerts);
    EXPECT_EQ(plat::PendingEventCount(), 0u);
    g_StateMgr.Term();
}

TEST(Logics, TableInOrder)
{
    int n = 0;
    const GameLogicEntry* p = GetGameLogics(&n);
    // The rows below index up to entry 138, so a different count must end the test here and not
    // read past the table.
    ASSERT_EQ(n, 138);
    struct Row
    {
        int index; // 1-based
        const char* name;
    };
    const Row rows[] = {{1, "AniCycle"},
                        {2, "DoNothing"},
                        {23, "MenuButtonLogic"},
                        {24, "LogoBallLogic"},
                        {26, "LogoUrlLogic"},
                        {39, "PlotSelectionLogic"},
                        {77, "HouseSmokeLogic"},
                        {98, "GlobeLevelData"},
                        {128, "MailDialogLogic"},
                        {134, "TopBarAppealFlowLogic"},
                        {138, "EffectSnowFlakeLogic"}};
    for (const Row& r : rows)
        EXPECT_STREQ(p[r.index - 1].pszName, r.name) << r.index;
    for (int i = 0; i < n; ++i)
    {
        EXPECT_EQ(p[i].dwFlags, 0u);
        // An entry whose owner has not registered yet still has a function, LogicUnset, so the
        // pointer can be called without a null check.
        EXPECT_NE(p[i].pfn, nullptr);
        // Compares each name with those before it, which covers every pair once. Logics are looked
        // up by name, so a duplicate would leave one of the two out of reach.
        for (int j = 0; j < i; ++j)
            EXPECT_STRNE(p[i].pszName, p[j].pszName);
    }
}

TEST(Logics, RegisteredInOrderByExactName)
{
    EXPECT_EQ(AddLogics(nullptr), nullptr);
    // Puts the logo's functions into the table before AddLogics hands the table to the engine, so
    // LogoBallLogic is found with its real function while DoNothing still has LogicUnset.
    LogoStates_Register();
    CKel kel;
    ASSERT_TRUE(tvtest::StartEngine(kel, 64, 48, KELFLAG_NOSOUND));
    EXPECT_EQ(AddLogics(&kel), &kel);
    CLogicMgr* pMgr = kel.GetLogicMgr();
    EXPECT_EQ(pMgr->GetNumLogics(), 138);
    ASSERT_NE(pMgr->GetLogic("LogoBallLogic"), nullptr);
    EXPECT_EQ(pMgr->GetLogic("LogoBallLogic")->GetFunction(), &LogoBallLogic);
    EXPECT_EQ(pMgr->GetLogic("DoNothing")->GetFunction(), &LogicUnset);
    EXPECT_EQ(pMgr->GetLogic("donothing"), nullptr);
    kel.Term();
}

// Positive levels map to the map folder with a two-digit item name, negative ones to title scenes.
// The image set name is the folder and item in capitals with each slash turned into an underscore:
// level 12 gives MAPS_IMAGES_CUTOUTS_LEVEL12. An unlisted scene such as -7 still succeeds, with
// the item "Unknown"; level 0 is refused.
TEST(CoverSprites, PathsByLevel)
{
    struct Row
    {
        int level;
        const char* folder;
        const char* item;
        const char* images;
    };
    const Row rows[] = {
        {1, "maps/images/cutouts", "level01", "MAPS_IMAGES_CUTOUTS_LEVEL01"},
        {12, "maps/images/cutouts", "level12", "MAPS_IMAGES_CUTOUTS_LEVEL12"},
        {-1, "title/images/cutouts", "Normal01", "TITLE_IMAGES_CUTOUTS_NORMAL01"},
        {-2, "title/images/cutouts", "Snow02", "TITLE_IMAGES_CUTOUTS_SNOW02"},
        {-3, "title/images/cutouts", "Night03", "TITLE_IMAGES_CUTOUTS_NIGHT03"},
        {-7, "title/images/cutouts", "Unknown", "TITLE_IMAGES_CUTOUTS_UNKNOWN"},
    };
    for (const Row& r : rows)
    {
        char f[64], i[64], m[64];
        ASSERT_TRUE(SetupCoverSpritePaths(2, r.level, f, 64, i, 64, m, 64)) << r.level;
        EXPECT_STREQ(f, r.folder);
        EXPECT_STREQ(i, r.item);
        EXPECT_STREQ(m, r.images);
    }
    char f[64], i[64], m[64];
    EXPECT_FALSE(SetupCoverSpritePaths(2, 0, f, 64, i, 64, m, 64));
}

TEST(LoadingBar, RectangleByPercent)
{
    struct Row
    {
        int percent;
        int right;
    };
    // 1,669 of 3,338 items is 50 %.
    const int n50 = (int)((float)1669 / (float)LOADING_ITEM_TOTAL * 100.0f);
    EXPECT_EQ(n50, 50);
    // The right edges fit 318 plus 3.9 pixels per percent, rounded down and cut at 707: 50 gives
    // 318 + 195 = 513, 99 gives 318 + 386 = 704, and 100 would give 708 but stops at 707.
    // Percentages below 0 or above 100 give the same bar as the nearest end, and at 0 it is still
    // one pixel wide.
    const Row rows[] = {{n50, 513}, {0, 318}, {-5, 318}, {99, 704}, {100, 707}, {150, 707}};
    for (const Row& r : rows)
    {
        int l, t, rr, b;
        CLoadingState::GetProgressBarRect(r.percent, &l, &t, &rr, &b);
        EXPECT_EQ(l, 317);
        EXPECT_EQ(t, 705);
        EXPECT_EQ(b, 724);
        EXPECT_EQ(rr, r.right) << r.percent;
    }
}

namespace
{

// The engine on the memory device over the sample data's archive.
class CoverSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The order counts: the archive is opened before anything loads from it, and the engine
        // must run before it can take the logics that the sprites name. TearDown goes back the
        // opposite way, so the sprite set goes while its engine is still there.
        ASSERT_TRUE(g_RezMgr.Open(TV_BINARY_DIR "/game/data/TOVARRA5.rez", true, false));
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND));
        AddLogics(&g_Kel);
        CoverSprites_Create();
    }
    void TearDown() override
    {
        CoverSprites_Delete();
        g_Kel.Term();
        g_RezMgr.Close();
    }
    // The cover sprites as "x,y" in walk order.
    static std::vector<std::string> Sprites()
    {
        std::vector<std::string> v;
        CDynamicWalk walk(g_Kel.GetDynamicMgr());
        // A sprite flagged for removal stays in the manager until RemoveAllFlagged, so it is
        // skipped here; otherwise a replaced set would be counted together with its successor.
        while (CDynamic* p = walk.Next())
            if (p->GetID() == 6401 && !p->IsFlagSet(OBJFLAG_REMOVE))
                v.push_back(std::to_string(p->GetX()) + "," + std::to_string(p->GetY()));
        return v;
    }
};

} // namespace

TEST_F(CoverSet, LevelOneTwiceThenMissingFolderThenTitleScene)
{
    CreateCoverSpritesForLevel(2, 1);
    EXPECT_EQ(g_Level.nCoverLevel, 1);
    EXPECT_EQ(g_Level.nCoverTrack, 2);
    const std::vector<std::string> level1 = {"23,251", "1000,224", "21,459"};
    EXPECT_EQ(Sprites(), level1);
    EXPECT_TRUE(g_Kel.GetImageMgr()->ExistImageSet("MAPCOVERSPRITES"));
    CSpriteSetElem* p = g_pCoverSpriteSet->GetFirstElem();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_nImageNum, 0);
    EXPECT_STREQ(g_pCoverSpriteSet->GetLogicName(), "DoNothing");
    EXPECT_EQ(g_pCoverSpriteSet->GetZ(), 2);

    // The same level again does nothing.
    CreateCoverSpritesForLevel(2, 1);
    g_Kel.GetDynamicMgr()->RemoveAllFlagged();
    // Three entries as before: a second set laid over the first would show as six.
    EXPECT_EQ(Sprites(), level1);

    // No cut-out folder (every level of the tables has one): no sprites,
    // level and track 0.
    CreateCoverSpritesForLevel(2, 46);
    g_Kel.GetDynamicMgr()->RemoveAllFlagged();
    EXPECT_TRUE(Sprites().empty());
    EXPECT_EQ(g_Level.nCoverLevel, 0);
    EXPECT_EQ(g_Level.nCoverTrack, 0);
    EXPECT_FALSE(g_Kel.GetImageMgr()->ExistImageSet("MAPCOVERSPRITES"));

    // The title scenes have no pictures in the sample data either.
    CreateCoverSpritesForLevel(0, -7);
    EXPECT_EQ(g_Level.nCoverLevel, 0);
}

// Start-up's shared folders: image sets and animation programs under "GAME".
TEST_F(CoverSet, SharedImagesAndAnimations)
{
    // Both loaders read from the open archive into the running engine, which is why this test uses
    // the fixture. The names looked up below carry the "GAME" prefix.
    GameMgr_LoadSharedImages();
    GameMgr_LoadSharedSoundsAndAnis();
    EXPECT_TRUE(g_Kel.GetImageMgr()->ExistImageSet("GAME_NUMBERS_GOLD"));
    for (const char* name : {"GAME_CYCLE100", "GAME_CYCLE50", "GAME_FORWARD50"})
        EXPECT_NE(nullptr, g_Kel.GetAniMgr()->GetAni(name)) << name;
}

TEST_F(CoverSet, SetWithoutSpritesOrItem)
{
    // A local set, so it is destroyed at the end of the test body, before TearDown ends the engine
    // it points to.
    CSpriteSet set(&g_Kel, true);
    set.Term(true); // never initialised: nothing
    EXPECT_TRUE(set.Init("maps/images/cutouts", "level01", "X", "Y", 5, 77, "DoNothing", false));
    int n = 0;
    for (CSpriteSetElem* p = set.GetFirstElem(); p; p = p->Next())
        ++n;
    // The elements are read although the last argument asks for no sprites; three matches the
    // sprites level 1 has in the test above.
    EXPECT_EQ(n, 3);
    EXPECT_TRUE(Sprites().empty());
    // Init on a set already in use drops the earlier elements. A null item or a missing folder
    // still returns true and leaves an empty list, so a caller learns from GetFirstElem, not from
    // the result, whether anything was found.
    EXPECT_TRUE(set.Init("maps/images/cutouts", nullptr, "X", "Y", 5, 77, nullptr, true));
    EXPECT_TRUE(set.IsInitialised());
    EXPECT_EQ(set.GetFirstElem(), nullptr);
    EXPECT_TRUE(set.Init("nowhere", "level01", "X", "Y", 5, 77, nullptr, true));
    EXPECT_EQ(set.GetFirstElem(), nullptr);
}

namespace
{

// A screen standing in for one that is not built, so the switch can be tried
// outside the logo screens.
class CPlainState : public CBaseState
{
};

CVekGameState* MakePlain()
{
    return new CPlainState;
}

// The whole game in-process on the sample data, headless.
class WholeGame : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home = m_tmp.Path();
        setenv("TV_HEADLESS", "1", 1);
        plat::FlushAllEvents();
        GameMgr_ResetRun();
    }
    void TearDown() override
    {
        // Undoes every global a test here may have changed, also after a failed assertion. A
        // leftover low screen, "No" answer or plain maker would otherwise steer the next run.
        g_pGameRunHooks = nullptr;
        DDraw_SetMemoryScreenSize(1024, 768);
        plat::SetHeadlessAlertAnswer(1);
        CStateMgr::SetCreateFn(SCORES_STATE_ID, nullptr);
        plat::FlushAllEvents();
        plat::SetManualClock(false);
    }
    // Runs nTicks ticks; pfnAfter runs after them, before the close.
    int Run(unsigned nTicks, void (*pfnAfter)(unsigned, void*) = nullptr)
    {
        // The hooks live on this stack frame, so the global pointer to them is cleared again
        // before returning. The callback's user pointer is null here, which is why the callbacks
        // below pass their results through file-level variables.
        GameRunHooks hooks = {nTicks, nullptr, nullptr, nullptr, pfnAfter, 0, false, false, false};
        g_pGameRunHooks = &hooks;
        std::string data = TV_BINARY_DIR "/game/data";
        char a0[] = "tovarra5", a1[] = "--data";
        char* argv[] = {a0, a1, &data[0], nullptr};
        int rc = Game_Main(3, argv);
        g_pGameRunHooks = nullptr;
        return rc;
    }
    tvtest::TempDir m_tmp;
    std::string m_home;
};

// Starts as true, and is set so again before each use, because the tests expect false: a callback
// that never ran then fails the test.
bool s_bSwitched = true;
std::string s_sAlert;

void TrySwitchInLogo(unsigned, void*)
{
    s_bSwitched = g_GameMgr.OnScreenChange();
}

void TrySwitchOnPlainScreen(unsigned, void*)
{
    g_StateMgr.SetState(SCORES_STATE_ID, 0, nullptr, 0);
    s_bSwitched = g_GameMgr.OnScreenChange();
    // The notice is the game's own message box.
    s_sAlert = g_StateMgr.GetCurStateID() == MSGBOX_STATE_ID ? CMessageBoxState::m_sBodyText : "";
}

} // namespace

TEST_F(WholeGame, DesktopQuestionOnlyBelow768WindowedAndNoEndsStartUp)
{
    WritePrivateProfileInt("Display", "FullScreen", 0, nullptr);
    int nAlerts = plat::GetLastAlert().count;
    // The screen is exactly 768 high here, which is enough, so no question is asked.
    EXPECT_EQ(Run(1), 0);
    EXPECT_EQ(plat::GetLastAlert().count, nAlerts);

    GameMgr_ResetRun();
    WritePrivateProfileInt("Display", "FullScreen", 0, nullptr);
    DDraw_SetMemoryScreenSize(1024, 767);
    // Answer 2 is No and 1 is Yes. One line less than 768 brings up the question; No makes
    // Game_Main return non-zero.
    plat::SetHeadlessAlertAnswer(2);
    EXPECT_NE(Run(1), 0);
    EXPECT_EQ(plat::GetLastAlert().count, nAlerts + 1);
    EXPECT_EQ(plat::GetLastAlert().buttons, plat::kAlertYesNo);
    // The failed start-up left the stored options alone.
    EXPECT_EQ(GetPrivateProfileInt("Display", "FullScreen", 9, nullptr), 0);

    GameMgr_ResetRun();
    // Screen height and stored setting are still those of the refused run, so the question comes
    // again; Yes starts the game in full screen in place of a window.
    plat::SetHeadlessAlertAnswer(1);
    EXPECT_EQ(Run(1), 0);
    EXPECT_TRUE(g_GameMgr.IsStartFullScreen());
}

TEST_F(WholeGame, SwitchRefusedInLogoAndOnTooLowDesktop)
{
    s_bSwitched = true;
    EXPECT_EQ(Run(2, TrySwitchInLogo), 0);
    EXPECT_FALSE(s_bSwitched);

    GameMgr_ResetRun();
    // Gives the scores screen a plain state, so the refusal comes from the desktop height and not
    // from a logo screen.
    CStateMgr::SetCreateFn(SCORES_STATE_ID, MakePlain);
    DDraw_SetMemoryScreenSize(1024, 767);
    s_bSwitched = true;
    EXPECT_EQ(Run(2, TrySwitchOnPlainScreen), 0);
    EXPECT_FALSE(s_bSwitched);
    EXPECT_NE(s_sAlert.find("cannot run in a window"), std::string::npos) << s_sAlert;
}

TEST_F(WholeGame, SecondCloseAndSecondTermDoNothing)
{
    // The callback runs before the run's own close, so that close finds the window already closing
    // and the run must still end with 0.
    EXPECT_EQ(Run(1,
                  [](unsigned, void*)
                  {
                      EXPECT_TRUE(g_GameWnd.OnClose());
                      EXPECT_TRUE(g_GameWnd.IsClosing());
                      EXPECT_TRUE(g_GameWnd.OnClose());
                  }),
              0);
    // A Term after the shut-down ends only the states.
    g_GameMgr.Term();
    EXPECT_EQ(g_StateMgr.GetCurState(), nullptr);
}

TEST(ValueMeter, PictureForValue)
{
    struct Row
    {
        int current, total, pictures, picture;
    };
    // The picture is current * pictures / total, rounded down and held to the last one: 996 of
    // 1000 over 10 pictures is 9.96, so 9, while 100 of 100 would be 10 and is held at 9. A total
    // of 0 gives picture 0 and no division.
    const Row rows[] = {
        {50, 100, 10, 5},   {0, 100, 10, 0},   {5, 0, 10, 0},     {996, 1000, 10, 9},
        {999, 1000, 10, 9}, {100, 100, 10, 9}, {150, 100, 10, 9}, {1, 1000, 10, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(CValueMeter::TargetPicture(r.current, r.total, r.pictures), r.picture)
            << r.current << "/" << r.total;
}

TEST(ValueMeter, SaveLoadKeepsThirteenWords)
{
    CValueMeter a;
    a.Init(10, 20, 300, 2, 0.25f);
    // More than the total of 300 on purpose: the meter keeps 450 as it is, and only the choice of
    // picture is limited.
    a.AddCurrent(450);
    a.SetHidden(true);
    unsigned char rec[VALUEMETER_RECORD_SIZE + 4] = {};
    EXPECT_EQ(a.Save(rec), rec + VALUEMETER_RECORD_SIZE);
    EXPECT_EQ(a.Save(nullptr), nullptr);
    CValueMeter b;
    EXPECT_EQ(b.Load(rec), rec + VALUEMETER_RECORD_SIZE);
    unsigned char again[VALUEMETER_RECORD_SIZE + 4] = {};
    b.Save(again);
    // Comparing two saved records also covers what has no getter checked here, such as the hidden
    // flag.
    EXPECT_EQ(std::memcmp(rec, again, VALUEMETER_RECORD_SIZE), 0);
    EXPECT_EQ(b.GetCurrent(), 450);
    EXPECT_EQ(b.GetTotal(), 300);
    EXPECT_TRUE(Utils_IsDemoPlay());
}

TEST(LoadingBar, ExternalScreenOnlyAPlainName)
{
    struct Row
    {
        const char* name;
        bool ok;
    };
    // A plain name has no slash of either kind and no two dots in a row, even inside a name as in
    // "x..png". Empty and null names are refused too, so the caller needs no check of its own
    // before asking.
    const Row rows[] = {{"loading.png", true}, {"", false},         {"../x.png", false},
                        {"a/b.png", false},    {"a\\b.png", false}, {"x..png", false},
                        {"/etc/passwd", false}};
    for (const Row& r : rows)
        EXPECT_EQ(IsPlainFileName(r.name), r.ok) << r.name;
    EXPECT_FALSE(IsPlainFileName(nullptr));
}

// After the game's registrars every logic of the table has its owner's
// function. Kept last: the tests above see the table before them.
TEST(Logics, EveryLogicInstalledByTheGamesRegistrars)
{
    // GoogleTest by default runs the tests of one suite together in the order they are defined, so
    // this follows the two earlier Logics tests, one of which needs DoNothing still unset. The
    // makers stay installed for the suites that run afterwards.
    GameMgr_RegisterMakers();
    int n = 0;
    const GameLogicEntry* p = GetGameLogics(&n);
    ASSERT_EQ(n, 138);
    for (int i = 0; i < n; ++i)
        EXPECT_NE(p[i].pfn, &LogicUnset) << p[i].pszName;
}
