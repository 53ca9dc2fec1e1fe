// The score name entry over a plain play-state stand-in on the memory
// device: the name's edits (limits, backspace, surrogate pairs, lead bytes,
// control codes), the blinking cursor, OK entering the game, the cheater
// notice, the records use closing at once; the table screen's view choice
// and highlighted row.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/core/BaseState.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "game/core/HighScoreMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/play/PlayState.h"
#include "game/net/ScoreNameState.h"
#include "game/net/ScoresState.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "kel32/Kel.h"
#include "cpp/UtilsText.h"
#include "lib/VekInfo/VekInfo.h"
#include "kel32/KelDefs.h"
#include "lib/VekStd/VekUtf.h"
#include "platform/window/PlatInput.h"
#include "tests/support/PrefsFile.h"
#include "tests/support/KelStart.h"

namespace
{

// The create function for both the play state and the title state. The tests compare state ids and
// never call into the state below, so a bare CBaseState is enough.
CVekGameState* MakeBelow()
{
    return new CBaseState;
}

typedef std::vector<uint16_t> Units;

// Each test gets a started engine, an empty state manager, a valid default user and an empty local
// table. The level chosen is 3, whose local table is index 2, so the tests look there for the
// entered game. ScoreExchangeTest builds on this set-up.
class ScoreNameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setenv("TV_HEADLESS", "1", 1);
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        ScoreNameState_Register();
        CStateMgr::SetCreateFn(PLAY_STATE_ID, MakeBelow);
        CStateMgr::SetCreateFn(TITLESTATE_ID, MakeBelow);
        ASSERT_TRUE(g_StateMgr.Init(nullptr));
        g_UserMgr.Clear();
        g_UserMgr.UpdateDefaultUser();
        ASSERT_TRUE(g_User.IsValid());
        // The dialog starts from the user's score name, so it has to be blank here for the typed
        // units alone to make up the name.
        g_User.SetScoreName("");
        g_Config.bLanguageIsEnglish = true;
        g_PlaySession.bCheater = false;
        // With the exchange off, OK closes the dialog at once. ScoreExchangeTest switches it on
        // again after this set-up has run.
        g_Options.bDisableRecordsServerCommunications = true;
        g_dwGameTime = 5000;
        g_Level.Chosen.nLevel = 3;
        // This becomes the completion time of the entered game, so the OK test expects the same
        // 65999 in the table.
        g_LevelInPlay.dwLevelTime = 65999;
        // The limit is static and outlives a dialog. The table of edits lowers it to 12, so it is
        // put back before the next test.
        CScoreNameState::s_nHighScoreNameLengthLimit = 128;
        g_aryHighScoresLocal[2].Init(g_aryBoardNames[2], false, 25);
        // Some tests expect exactly one queued command, so leftovers from the start-up must not be
        // counted.
        g_GameMgr.ClearQueue();
    }
    void TearDown() override
    {
        // The states go first, while the table, the user and the engine they work with still
        // exist.
        g_StateMgr.Term();
        g_aryHighScoresLocal[2].Term();
        g_GameMgr.ClearQueue();
        g_User.Clear();
        g_UserMgr.Clear();
        g_PlaySession.bCheater = false;
        g_Config.bLanguageIsEnglish = true;
        g_Kel.Term();
        // Takes back the fake clock handed to StartEngine, so that it does not stay set for tests
        // that come later in the run.
        CKelObj::SetClock(nullptr);
    }
    // The dialog over the state below (the play state unless told).
    CScoreNameState* Open(unsigned nBelow = PLAY_STATE_ID)
    {
        // The state below must be current before Do puts the dialog on top of it. These checks are
        // EXPECT because a gtest ASSERT cannot be used in a function that returns a value; a
        // failed cast gives null instead, which the callers test for.
        EXPECT_TRUE(g_StateMgr.SetState(nBelow, BASESTATE_NOLOAD, nullptr, 0));
        EXPECT_TRUE(CScoreNameState::Do(false));
        return dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurState());
    }
    // Reads the name up to its zero unit. This form has no cursor, so it can be compared with the
    // expected units directly, unlike GetNameUTF8.
    static Units Name(const CScoreNameState* p)
    {
        Units v;
        for (const uint16_t* u = p->GetNameUTF16(); *u; ++u)
            v.push_back(*u);
        return v;
    }
    // Sends one OnChar call per UTF-16 unit, so a surrogate pair or a lead byte with its second
    // byte arrives as two calls, and the dialog has to join them.
    static void Type(CScoreNameState* p, const Units& units)
    {
        for (uint16_t u : units)
            p->OnChar(u, 0);
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it covers the whole
    // test.
    tvtest::PrefsFile m_prefs;
};

TEST_F(ScoreNameTest, EditsOfTheName)
{
    const uint16_t BS = 8;
    struct Case
    {
        const char* pWhat;
        int nLimit;
        bool bEnglish;
        Units typed;
        Units name;
    };
    // The units in typed go in one by one, and name is what must be left. In the lead byte case
    // 0xC4 is held until 0x41 comes, and the two make 0xC4 * 256 + 0x41 = 0xC441. In English 0xE9
    // is a letter of its own and is taken at once.
    const Case cases[] = {
        {"letters and a backspace", 128, true, {'A', 'n', 'n', BS}, {'A', 'n'}},
        {"backspace on empty", 128, true, {BS, BS}, {}},
        {"control codes", 128, true, {'a', 9, 13, 27, 'b'}, {'a', 'b'}},
        {"the length limit", 12, true, Units(13, 'x'), Units(12, 'x')},
        {"backspace after the limit", 12, true,
         []
         {
             // Thirteen are typed but the last is refused at the limit of 12, so the backspace
             // takes the twelfth and 11 are left. A refused letter must not use up the backspace.
             Units u(13, 'x');
             u.push_back(8);
             return u;
         }(),
         Units(11, 'x')},
        {"a surrogate pair", 128, true, {'a', 0xD83D, 0xDE00}, {'a', 0xD83D, 0xDE00}},
        {"a pair removed whole", 128, true, {'a', 0xD83D, 0xDE00, BS}, {'a'}},
        {"a lead byte combined", 128, false, {0xC4, 0x41, 'z'}, {0xC441, 'z'}},
        {"no lead byte in English", 128, true, {0xE9}, {0xE9}},
    };
    // Language and limit are set before the dialog opens, and the dialog is popped at the end, so
    // a case starts with an empty name.
    for (const Case& c : cases)
    {
        g_Config.bLanguageIsEnglish = c.bEnglish;
        CScoreNameState::s_nHighScoreNameLengthLimit = c.nLimit;
        CScoreNameState* p = Open();
        ASSERT_NE(nullptr, p) << c.pWhat;
        Type(p, c.typed);
        EXPECT_EQ(c.name, Name(p)) << c.pWhat;
        // The drawn name is the UTF-8 form with the cursor.
        uint16_t w[SCORENAME_TEXT_SIZE] = {};
        for (size_t i = 0; i < c.name.size(); ++i)
            w[i] = c.name[i];
        // Four bytes per unit is ample: a single unit needs at most three bytes in UTF-8, and a
        // pair needs four for its two units.
        char sz[4 * SCORENAME_TEXT_SIZE];
        ASSERT_TRUE(VekConvertUTF16ToUTF8(w, sz, (int)sizeof(sz), VEK_UTF_LENIENT));
        // No frame has run since the dialog opened, so the cursor is still in its first, visible
        // phase.
        EXPECT_EQ(std::string(sz) + "_", p->GetNameUTF8()) << c.pWhat;
        g_StateMgr.PopState();
    }
}

TEST_F(ScoreNameTest, TheNameKeeps127Bytes)
{
    CScoreNameState* p = Open();
    ASSERT_NE(nullptr, p);
    // 42 three-byte characters: 126 bytes; a 43rd is refused, a letter fits,
    // then nothing more; a four-byte pair is refused whole.
    Type(p, Units(43, 0x20AC));
    // 42 * 3 = 126 bytes; one more three-byte character would make 129, over the 127 that fit.
    EXPECT_EQ(42u, Name(p).size());
    Type(p, {'a', 'b', 0xD83D, 0xDE00});
    Units want(42, 0x20AC);
    want.push_back('a');
    EXPECT_EQ(want, Name(p));
    // 126 bytes of three-byte characters, one letter and the cursor make 128, so the cursor does
    // not count against the 127 bytes of the name.
    EXPECT_EQ(128u, std::strlen(p->GetNameUTF8()));
}

TEST_F(ScoreNameTest, TheCursorBlinksOnTheGameClock)
{
    CScoreNameState* p = Open();
    ASSERT_NE(nullptr, p);
    Type(p, {'A'});
    EXPECT_STREQ("A_", p->GetNameUTF8());
    // Exactly 250 is not enough: the cursor changes when more than 250 has passed since its last
    // change. The fixture starts at 5000, so it is still on at 5250 and goes off at 5251.
    g_dwGameTime += 250;
    p->OnUpdate();
    EXPECT_STREQ("A_", p->GetNameUTF8());
    g_dwGameTime += 1;
    p->OnUpdate();
    EXPECT_STREQ("A", p->GetNameUTF8());
    // Typed while the cursor is off: it stays off.
    Type(p, {'b'});
    // The new letter shows at once, without a frame in between.
    EXPECT_STREQ("Ab", p->GetNameUTF8());
    // Counted from the last change at 5251, not from the typing, so the cursor is back at 5502.
    g_dwGameTime += 251;
    p->OnUpdate();
    EXPECT_STREQ("Ab_", p->GetNameUTF8());
}

TEST_F(ScoreNameTest, OkEntersTheGameWithoutTheCursor)
{
    // Set before Open, because the dialog takes the user's name when it opens.
    g_User.SetScoreName("Ann");
    CScoreNameState* p = Open();
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("Ann_", p->GetNameUTF8());
    Type(p, {'e'});
    // Escape confirms the name as Return does.
    EXPECT_TRUE(p->OnKeyDown(27, 0));
    // The key does not close the dialog itself; it queues the OK command. The test then hands that
    // command to OnCommand by hand.
    ASSERT_EQ(1u, g_GameMgr.GetQueueSize());
    EXPECT_EQ(MSGBOX_OK, (int)g_GameMgr.GetQueuedCommand(0)->dwId);
    // This takes the dialog off the state stack, so p is not used after it.
    EXPECT_TRUE(p->OnCommand(0, MSGBOX_OK, 0));
    EXPECT_EQ(PLAY_STATE_ID, g_StateMgr.GetCurStateID());
    CHighScoreMgr& t = g_aryHighScoresLocal[2];
    ASSERT_EQ(1, t.GetNumEntries());
    EXPECT_STREQ("Anne", t.GetEntryAtIndex(0)->GetName());
    EXPECT_EQ(65999, t.GetEntryAtIndex(0)->GetCompletionTime());
    // The last game refers to the very entry in the table, not to a copy, which lets the table
    // screen find its row.
    EXPECT_EQ(t.GetEntryAtIndex(0), g_LastGame.pEntry);
    EXPECT_STREQ("Anne", g_User.GetScoreName());
    // The closing notice is looked for at the end of the queue, since the test has not taken out
    // the OK queued by the key. Its lParam tells which button closed the dialog.
    const auto* pLast = g_GameMgr.GetQueuedCommand(g_GameMgr.GetQueueSize() - 1);
    EXPECT_EQ(SCORENAME_CLOSED, (int)pLast->dwId);
    EXPECT_EQ(MSGBOX_OK, (int)pLast->lParam);
}

TEST_F(ScoreNameTest, AnEmptyNameEntersNothing)
{
    CScoreNameState* p = Open();
    ASSERT_NE(nullptr, p);
    // OK is still accepted with an empty name; it just leaves the table and the last game without
    // an entry.
    EXPECT_TRUE(p->OnCommand(0, MSGBOX_OK, 0));
    EXPECT_EQ(0, g_aryHighScoresLocal[2].GetNumEntries());
    EXPECT_EQ(nullptr, g_LastGame.pEntry);
}

TEST_F(ScoreNameTest, TheCheaterEntersNothing)
{
    // Set before Open. The user's name "Ann" is then not taken over, and the text stays empty
    // without even a cursor.
    g_PlaySession.bCheater = true;
    g_User.SetScoreName("Ann");
    CScoreNameState* p = Open();
    ASSERT_NE(nullptr, p);
    EXPECT_FALSE(p->HandleUTF16Char('x', 0));
    EXPECT_STREQ("", p->GetNameUTF8());
    // OK still closes the notice and returns to the play state, though no game is entered.
    EXPECT_TRUE(p->OnCommand(0, MSGBOX_OK, 0));
    EXPECT_EQ(PLAY_STATE_ID, g_StateMgr.GetCurStateID());
    EXPECT_EQ(0, g_aryHighScoresLocal[2].GetNumEntries());
    EXPECT_EQ(nullptr, g_LastGame.pEntry);
}

TEST_F(ScoreNameTest, TheRecordsUseClosesAtItsFirstFrame)
{
    g_LastGame.pEntry = g_aryHighScoresLocal[2].GetEntryAtIndex(0);
    g_LastGame.nDailyRank = 4;
    // Over a state other than the play state the dialog opens for the records, not for a name.
    // With the exchange off it has nothing to do and is done as soon as it opens.
    CScoreNameState* p = Open(3);
    ASSERT_NE(nullptr, p);
    EXPECT_TRUE(p->IsDone());
    EXPECT_EQ(nullptr, g_LastGame.pEntry);
    // Opening for the records clears the last game, so the rank of 4 set above must be gone before
    // a frame has run.
    EXPECT_EQ(0, g_LastGame.nDailyRank);
    EXPECT_FALSE(p->HandleUTF16Char('x', 0));
    EXPECT_FALSE(p->OnCommand(0, MSGBOX_OK, 0));
    // The closing happens in the frame, not while opening: until this call the dialog is done but
    // still the current state.
    EXPECT_TRUE(p->OnUpdate());
    EXPECT_EQ(3u, g_StateMgr.GetCurStateID());
    EXPECT_FALSE(g_StateMgr.ExistSaveState());
}

// Needs no engine or state manager, because ChooseView, HighlightRow, RowTop and CheckLargeTabPos
// are static and work from the tables and globals set here.
class ScoresViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        for (int i = 0; i < HIGHSCORE_NUM_BOARDS; ++i)
            g_aryHighScoresLocal[i].Init(g_aryBoardNames[i], false, 25);
        g_LastGame = {};
        g_Config.bRemoveInternetHighScoreTabs = false;
        g_Options.bDisableRecordsServerCommunications = true;
    }
    void TearDown() override
    {
        for (int i = 0; i < HIGHSCORE_NUM_BOARDS; ++i)
            g_aryHighScoresLocal[i].Term();
        // The last game may point at an entry of a table that was just ended, so it is cleared
        // with them.
        g_LastGame = {};
        g_Config.bRemoveInternetHighScoreTabs = false;
    }
    tvtest::PrefsFile m_prefs;
};

TEST_F(ScoresViewTest, TheViewOnEntry)
{
    struct Case
    {
        bool bRemoveTabs, bExchangeOff, bBoard1Entry;
        int nDaily, nAllTime, nView;
    };
    // Removed tabs or a switched-off exchange give view 1. Otherwise an all-time rank from 1 to 20
    // gives 3, even beside a daily rank of 5, and a daily rank in that range gives 2. Rank 21 is
    // off the table and does not count. Without a rank, the first local table decides: 1 if it has
    // an entry, 2 if it is empty.
    const Case cases[] = {
        {false, true, false, 0, 0, 1},  {false, false, false, 0, 0, 2},
        {false, false, true, 0, 0, 1},  {false, false, true, 5, 0, 2},
        {false, false, true, 5, 20, 3}, {false, false, true, 21, 21, 1},
        {true, false, false, 5, 5, 1},
    };
    for (const Case& c : cases)
    {
        g_Config.bRemoveInternetHighScoreTabs = c.bRemoveTabs;
        g_Options.bDisableRecordsServerCommunications = c.bExchangeOff;
        // The table outlives a case, so an entry from the case before would change the view.
        g_aryHighScoresLocal[0].RemoveAllEntries();
        if (c.bBoard1Entry)
            g_aryHighScoresLocal[0].AddEntry("a", 5, 1, 1, 1, "", "", 0, 0, 0, 0, 0);
        g_LastGame.nDailyRank = c.nDaily;
        g_LastGame.nAllTimeRank = c.nAllTime;
        EXPECT_EQ(c.nView, CScoresState::ChooseView())
            << c.bRemoveTabs << c.bExchangeOff << c.bBoard1Entry << " " << c.nDaily << " "
            << c.nAllTime;
    }
}

TEST_F(ScoresViewTest, TheHighlightedRowAndRowTops)
{
    CHighScoreMgr& t = g_aryHighScoresLocal[2];
    // An older game with the same name and time ranks above the new one.
    t.AddEntry("Ann", 900, 1, 1, 1, "g0", "", 0, 0, 0, 0, 0);
    t.AddEntry("Ann", 900, 1, 1, 1, "g1", "", 0, 0, 0, 0, 0);
    t.AddEntry("Bo", 1000, 1, 1, 1, "g2", "", 0, 0, 0, 0, 0);
    // No last game is set yet, so there is no row to highlight and the answer is 0.
    EXPECT_EQ(0, CScoresState::HighlightRow(&t, 0));
    g_LastGame.pEntry = t.GetEntryAtIndex(1);
    EXPECT_EQ(1, CScoresState::HighlightRow(&t, 0));
    EXPECT_EQ(2, CScoresState::HighlightRow(&t, 2));
    EXPECT_EQ(0, CScoresState::HighlightRow(&t, 3));
    EXPECT_EQ(209, CScoresState::RowTop(0));
    EXPECT_EQ(248, CScoresState::RowTop(1));
    // Rows from 1 on are 21 apart: 248 + 19 * 21 = 647. The step from row 0 to row 1 is larger,
    // 248 - 209 = 39.
    EXPECT_EQ(647, CScoresState::RowTop(20));
    g_Config.bRemoveInternetHighScoreTabs = true;
    // Without the tabs the rows move up by 40, from 248 to 208 for row 1.
    EXPECT_EQ(208, CScoresState::RowTop(1));
    // The four checks pin both edges of the first argument: 113 is the first value that hits and
    // 276 the last, while 112 and 277 give 0.
    EXPECT_EQ(4, CScoresState::CheckLargeTabPos(113, 393));
    EXPECT_EQ(0, CScoresState::CheckLargeTabPos(112, 393));
    EXPECT_EQ(8, CScoresState::CheckLargeTabPos(276, 661));
    EXPECT_EQ(0, CScoresState::CheckLargeTabPos(277, 661));
}

// Last in the file: the information store keeps its records for the rest of
// the run.
TEST_F(ScoreNameTest, TheBuildKeysLimitTheNameAndHideTheCursor)
{
    const std::string text = "[BUILD]\nSCORE_NAME_MAX_SIZE=3\nDISABLE_SCORE_NAME_CURSOR=true\n";
    // Loaded before Open, because the dialog reads these keys when it opens: the limit set to 128
    // by the fixture is 3 afterwards.
    ASSERT_TRUE(g_VekInfo.LoadFromBuf(text.c_str(), (long)text.size()));
    CScoreNameState* p = Open();
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(3, CScoreNameState::s_nHighScoreNameLengthLimit);
    Type(p, {'a', 'b', 'c', 'd'});
    EXPECT_STREQ("abc", p->GetNameUTF8());
    // Four times the blink time, so a cursor that was merely in its off phase would show up here.
    g_dwGameTime += 1000;
    p->OnUpdate();
    EXPECT_STREQ("abc", p->GetNameUTF8());
    EXPECT_FALSE(p->IsCursorShown());
}

} // namespace

namespace
{

// The records exchange with nothing to reach: the leaderboard tables have no
// clients (they take no part) and the post of the local table is refused by
// the queue that is not running (a failed post, which does not count).
class ScoreExchangeTest : public ScoreNameTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it switches the exchange off; the lines after it
        // switch it on.
        ScoreNameTest::SetUp();
        g_Options.bDisableRecordsServerCommunications = false;
        g_Config.bForceDisableInternetHighScores = false;
    }
    void TearDown() override
    {
        for (int i = 0; i < HIGHSCORE_NUM_BOARDS; ++i)
        {
            // The tests fill these tables through the dialog or by hand, so they are emptied here,
            // before the base class ends the engine.
            g_aryHighScoresDaily[i].Term();
            g_aryHighScoresDaily[i].RemoveAllEntries();
        }
        g_Options.bDisableRecordsServerCommunications = true;
        ScoreNameTest::TearDown();
    }
    // Frames until the dialog has gone (at most n); the frames it took.
    static int RunUntilClosed(int n)
    {
        for (int i = 1; i <= n; ++i)
        {
            // Looked up afresh for each frame, because OnUpdate may take the dialog off the stack
            // and an old pointer could not be used then.
            auto* p = dynamic_cast<CScoreNameState*>(g_StateMgr.GetCurState());
            if (!p)
                return i - 1;
            p->OnUpdate();
        }
        // Also the answer when the dialog is still open, so callers pass a roomy n and expect
        // fewer frames than that.
        return n;
    }
};

TEST_F(ScoreExchangeTest, OkRunsTheExchangeAndTheGameJoinsTheDailyTable)
{
    g_User.SetScoreName("Ann");
    CScoreNameState* p = Open();
    ASSERT_NE(nullptr, p);
    // A full daily table (Init emptied it): the game takes the last place.
    for (int i = 0; i < HIGHSCORE_MAX_ENTRIES; ++i)
        ASSERT_TRUE(g_aryHighScoresDaily[2].AddEntry(("p" + std::to_string(i)).c_str(), 100 + i, 1,
                                                     1, 1, "", "", 0, 0, 0, 0, 0));
    // False here, unlike with the exchange off: the dialog stays open and turns from the name
    // entry to the exchange.
    EXPECT_FALSE(p->OnCommand(0, MSGBOX_OK, 0));
    EXPECT_TRUE(p->IsRecordsMode());
    EXPECT_TRUE(p->IsExchangeRunning());
    ASSERT_NE(nullptr, g_LastGame.pEntry);
    // Set by hand, since no server answers with a rank. 20 is the last place, and a rank above 0
    // is what lets the game join the daily table when the exchange ends.
    g_LastGame.nDailyRank = 20;
    // The 24 places start one a frame as each one before ends.
    const int nFrames = RunUntilClosed(100);
    EXPECT_GE(nFrames, 24);
    EXPECT_LT(nFrames, 100);
    EXPECT_EQ(PLAY_STATE_ID, g_StateMgr.GetCurStateID());
    CHighScoreMgr& d = g_aryHighScoresDaily[2];
    // The table was full and stays at its maximum, so one older entry gave way to the new game.
    EXPECT_EQ(HIGHSCORE_MAX_ENTRIES, d.GetNumEntries());
    int nFound = 0;
    for (int i = 0; i < d.GetNumEntries(); ++i)
        nFound += std::strcmp(d.GetEntryAtIndex(i)->GetName(), "Ann") == 0;
    EXPECT_EQ(1, nFound);
    // The refused post counted nothing.
    EXPECT_EQ(0, g_aryHighScoresLocal[2].GetEntryAtIndex(0)->GetSuccessfulPostsDaily());
    // The all-time rank was 0: that table stays as it was.
    EXPECT_EQ(0, g_aryHighScoresAllTime[2].GetNumEntries());
}

TEST_F(ScoreExchangeTest, EscapeWhileWorkingShowsTheErrorBoxWhoseCheckBoxSwitchesTheExchange)
{
    CScoreNameState* p = Open(3);
    ASSERT_NE(nullptr, p);
    EXPECT_FALSE(p->IsDone());
    EXPECT_TRUE(p->IsExchangeRunning());
    p->OnUpdate();
    // Return does nothing while working; Escape cancels.
    g_GameMgr.ClearQueue();
    // The key counts as handled although it queues nothing.
    EXPECT_TRUE(p->OnKeyDown(13, 0));
    EXPECT_EQ(0u, g_GameMgr.GetQueueSize());
    EXPECT_TRUE(p->OnKeyDown(27, 0));
    ASSERT_EQ(1u, g_GameMgr.GetQueueSize());
    EXPECT_EQ(MSGBOX_CANCEL, (int)g_GameMgr.GetQueuedCommand(0)->dwId);
    // False because the dialog stays open: the cancel stops the exchange and leaves the records
    // mode, and the error box takes their place.
    EXPECT_FALSE(p->OnCommand(0, MSGBOX_CANCEL, 0));
    EXPECT_TRUE(p->IsErrorShown());
    EXPECT_FALSE(p->IsExchangeRunning());
    EXPECT_FALSE(p->IsRecordsMode());
    // Frames with the error box up neither pop nor restart anything.
    p->OnUpdate();
    EXPECT_EQ(SCORENAME_STATE_ID, g_StateMgr.GetCurStateID());
    // The check box works in the negative: ticking it sets the option that disables the exchange,
    // and clearing it enables the exchange again.
    EXPECT_TRUE(p->OnCommand(0, MSGBOX_CHECKON, 0));
    EXPECT_TRUE(g_Options.bDisableRecordsServerCommunications);
    EXPECT_TRUE(p->OnCommand(0, MSGBOX_CHECKOFF, 0));
    EXPECT_FALSE(g_Options.bDisableRecordsServerCommunications);
    // Forced off, the check box changes nothing.
    g_Config.bForceDisableInternetHighScores = true;
    // The command still counts as handled, but the option keeps its value.
    EXPECT_TRUE(p->OnCommand(0, MSGBOX_CHECKON, 0));
    EXPECT_FALSE(g_Options.bDisableRecordsServerCommunications);
    g_Config.bForceDisableInternetHighScores = false;
    // Escape in the error box is OK: the dialog closes.
    g_GameMgr.ClearQueue();
    // The same key queued a cancel while the exchange was working; what it means depends on what
    // the dialog is showing.
    EXPECT_TRUE(p->OnKeyDown(27, 0));
    EXPECT_EQ(MSGBOX_OK, (int)g_GameMgr.GetQueuedCommand(0)->dwId);
    EXPECT_TRUE(p->OnCommand(0, MSGBOX_OK, 0));
    EXPECT_EQ(3u, g_StateMgr.GetCurStateID());
}

} // namespace
