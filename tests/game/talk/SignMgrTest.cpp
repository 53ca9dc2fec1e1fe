// The sign manager's commands by play mode and profile, the final command
// posted once, the confetti pictures and the empty record; the signs' pass
// buttons, perfect rule and endless time text, rating stars and arrows.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "cpp/UtilsText.h"
#include "game/core/GameMgr.h"
#include "game/talk/SignBase.h"
#include "game/talk/SignLogics.h"
#include "game/talk/TipMgr.h"
#include "game/talk/SignMgr.h"
#include "game/talk/TalkMgr.h"
#include "lib/VekInfo/VekInfo.h"

namespace
{

// Checks the decisions behind the signs without playing a level: each test hands a small context
// or bare numbers to a deciding function and compares the answer with a table or a fixed text.
// Career gives the zeroed context, play mode 0 with no flag set, from which the command cases are
// built up. The posting, line and time text tests go through the global game manager, talk library
// and text store, so they empty these first to keep one test's leavings out of the next.
SignCommandContext Career()
{
    SignCommandContext c = {};
    return c;
}

// One command with its context and the action expected for it. dwFinal is held back for
// PostFinalCommand while dwPostNow goes out at once; 0 in either means none is expected, and no
// row expects both.
struct Row
{
    const char* what;
    int nCommand;
    SignCommandContext ctx;
    bool bHandled;
    bool bEndSign;
    DWORD dwFinal;
    long lFinalParam;
    DWORD dwPostNow;
    long lPostParam;
    // The screen darkens with the sign: it leads to another screen.
    bool bLeave;
};

TEST(SignMgrCommands, ByModeAndProfile)
{
    SignCommandContext endless = Career();
    endless.nPlayMode = 1;
    SignCommandContext bonus = Career();
    bonus.nPlayMode = 2;
    SignCommandContext tester = Career();
    tester.bTalkTester = true;
    SignCommandContext map = Career();
    map.bReturnToMap = true;
    SignCommandContext mapDone = map;
    mapDone.bFinished = true;
    SignCommandContext perfect = Career();
    perfect.bAllPerfect = true;
    SignCommandContext perfectDone = perfect;
    perfectDone.bFinishedPerfect = perfectDone.bFinished = true;
    SignCommandContext played = Career();
    played.bAllPlayed = true;
    SignCommandContext playedDone = played;
    playedDone.bFinished = true;
    SignCommandContext last = mapDone;
    last.bLastMainLevel = true;
    // The rows pin which rule wins when several apply. For 19502 the context mapDone gives 43142,
    // adding bLastMainLevel turns that into 45261, and 19511 with the same flags gives 43142
    // again. The tester flag changes a meaning too: 19507 posts 40013 in plain career but merely
    // ends the sign for a tester.
    const Row rows[] = {
        {"outside the range", 19500, Career(), false, false, 0, 0, 0, 0, false},
        {"outside the range", 19600, Career(), false, false, 0, 0, 0, 0, false},
        {"unused in range", 19514, Career(), false, false, 0, 0, 0, 0, false},
        {"tester ends only", 19507, tester, true, true, 0, 0, 0, 0, false},
        {"intro", 19501, Career(), true, true, 43034, 10, 0, 0, false},
        {"pass", 19502, Career(), true, true, 43142, 0, 0, 0, true},
        {"pass to map", 19502, map, true, true, 45238, 0, 0, 0, true},
        {"pass to map, finished", 19502, mapDone, true, true, 43142, 0, 0, 0, true},
        {"all perfect", 19502, perfect, true, true, 45261, 0, 0, 0, false},
        {"all perfect, noted", 19502, perfectDone, true, true, 43142, 0, 0, 0, true},
        {"all played", 19502, played, true, true, 45261, 0, 0, 0, false},
        {"all played, noted", 19502, playedDone, true, true, 43142, 0, 0, 0, true},
        {"last main level, finished", 19502, last, true, true, 45261, 0, 0, 0, false},
        {"no end: perfect", 19511, perfect, true, true, 43142, 0, 0, 0, true},
        {"no end: last level", 19511, last, true, true, 43142, 0, 0, 0, true},
        {"endless pass", 19502, endless, true, true, 45249, 0, 0, 0, false},
        {"other mode pass", 19502, bonus, true, true, 0, 0, 0, 0, false},
        {"next level", 19503, Career(), false, false, 0, 0, 45244, 0, false},
        {"next level", 19505, Career(), false, false, 0, 0, 45244, 0, false},
        {"gift", 19504, Career(), true, true, 43142, 0, 0, 0, true},
        {"gift to map", 19504, map, true, true, 45238, 0, 0, 0, true},
        {"replay", 19506, Career(), true, true, 43034, 1, 0, 0, true},
        {"quit", 19507, Career(), false, false, 0, 0, 40013, 0, false},
        {"rate", 19508, Career(), true, true, 45238, 0, 0, 0, true},
        {"shire", 19509, Career(), false, false, 0, 0, 42023, 55, false},
        {"main menu", 19510, Career(), true, true, 42023, 3, 0, 0, true},
        {"passport", 19512, Career(), false, false, 0, 0, 43143, 0, false},
        {"shire intro", 19513, Career(), true, true, 0, 0, 0, 0, false},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(std::string(r.what) + " " + std::to_string(r.nCommand));
        SignCommandAction a = SignMgr_DecideCommand(r.nCommand, r.ctx);
        EXPECT_EQ(r.bHandled, a.bHandled);
        EXPECT_EQ(r.bEndSign, a.bEndSign);
        EXPECT_EQ(r.dwFinal, a.dwFinal);
        EXPECT_EQ(r.lFinalParam, a.lFinalParam);
        EXPECT_EQ(r.dwPostNow, a.dwPostNow);
        EXPECT_EQ(r.lPostParam, a.lPostParam);
        // Only 19506 is expected to set bMusicUp, so the flag is worked out from the command and
        // needs no column in Row.
        EXPECT_EQ(r.nCommand == 19506, a.bMusicUp);
        EXPECT_EQ(r.bLeave, a.bLeave);
    }
}

std::vector<CGameMgr::_Command> TakePosted()
{
    std::vector<CGameMgr::_Command> v;
    // The walk ends at the first null pointer. The commands are copied out before the queue is
    // cleared, so the caller's list does not depend on the queue's storage.
    for (size_t i = 0; const CGameMgr::_Command* p = g_GameMgr.GetQueuedCommand(i); i++)
        v.push_back(*p);
    g_GameMgr.ClearQueue();
    return v;
}

TEST(SignMgrCommands, FinalCommandPostedOnce)
{
    CSignMgr mgr;
    // The queue belongs to the global game manager and may still hold commands from an earlier
    // test, which would upset the counts below.
    g_GameMgr.ClearQueue();
    EXPECT_FALSE(mgr.PostFinalCommand());
    mgr.SetFinalCommand(43034, 10);
    // Setting the final command only stores it; nothing may reach the queue until PostFinalCommand
    // is called.
    EXPECT_TRUE(TakePosted().empty());
    EXPECT_TRUE(mgr.PostFinalCommand());
    std::vector<CGameMgr::_Command> posted = TakePosted();
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(43034u, posted[0].dwId);
    EXPECT_EQ(10, posted[0].lParam);
    // Posting uses the stored command up, so a second call reports false and queues nothing.
    EXPECT_FALSE(mgr.PostFinalCommand());
    EXPECT_TRUE(TakePosted().empty());
    // A command posted at once goes now and is not handled.
    EXPECT_FALSE(mgr.OnCommand(19509));
    posted = TakePosted();
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(42023u, posted[0].dwId);
    EXPECT_EQ(55, posted[0].lParam);
    // The command from 19509 went straight to the queue and must not have been stored as a final
    // one as well.
    EXPECT_FALSE(mgr.PostFinalCommand());
    // The record is empty.
    BYTE buf[4] = {};
    // Save and Load return the position after their data, so getting the same pointer back means a
    // record of zero bytes.
    EXPECT_EQ(buf, mgr.Save(buf));
    EXPECT_EQ(buf, mgr.Load(buf));
    EXPECT_EQ(nullptr, mgr.Save(nullptr));
}

TEST(SignMgrConfetti, CountsAndPalettes)
{
    EXPECT_EQ(120, SignMgr_ConfettiCount(0));
    EXPECT_EQ(60, SignMgr_ConfettiCount(1));
    EXPECT_EQ(120, SignMgr_ConfettiCount(2));
    const struct
    {
        int nCity;
        const char* colours;
    } cities[] = {
        {1, "RED WHITE BLUE "},
        {2, "RED WHITE GREEN "},
        {3, "RED WHITE "},
        {4, "RED YELLOW GREEN "},
        {5, "RED YELLOW WHITE "},
        {6, "GREEN WHITE ORANGE "},
        {7, "BLACK RED YELLOW "},
        {8, "RED WHITE BLUE "},
        {9, "BLUE WHITE "},
        {0, "RED GREEN BLUE YELLOW ORANGE WHITE BLACK "},
        {10, "RED GREEN BLUE YELLOW ORANGE WHITE BLACK "},
    };
    for (const auto& c : cities)
    {
        // Seven is the size of the fullest palette, the one for a city outside 1 to 9 such as 0 or
        // 10. The call is given no array size, so a longer palette would need more room here.
        const char* names[7];
        int n = SignMgr_ConfettiPalette(c.nCity, names);
        std::string s;
        // The common prefix is cut off so that the table holds bare colours. They are joined in
        // the order returned, so the order of a palette is checked too.
        for (int i = 0; i < n; i++)
            s += std::string(names[i]).substr(strlen("GAME_PARTICLES_CONFETTI_")) + " ";
        EXPECT_EQ(c.colours, s) << c.nCity;
        // Career pieces draw from it at even odds.
        std::set<std::string> seen;
        // Rolls 0 to 20 are three times the fullest palette, enough to meet each colour. City 3
        // must show exactly 2 different pictures and city 0 all 7; a picture from outside the
        // palette would raise the count.
        for (int r = 0; r < 21; r++)
            seen.insert(SignMgr_ConfettiImageSet(0, c.nCity, r));
        EXPECT_EQ((size_t)n, seen.size());
    }
    // Outside career: money notes whatever the city.
    std::set<std::string> money;
    // City 3 has a red and white palette in career, so any confetti picture turning up here would
    // show that the city was still being used.
    for (int r = 0; r < 6; r++)
        money.insert(SignMgr_ConfettiImageSet(1, 3, r));
    EXPECT_EQ((std::set<std::string>{"GAME_PARTICLES_MONEY_FLIP1", "GAME_PARTICLES_MONEY_FLIP2",
                                     "GAME_PARTICLES_MONEY_FLIP3"}),
              money);
}

TEST(SignKinds, RefusedKindsMakeNoSign)
{
    CSignMgr mgr;
    // Kinds run from 1 to 7, so 0 and 8 are the nearest values outside. A refused start must leave
    // no current sign and type 0.
    EXPECT_FALSE(mgr.StartSign(0, 0));
    EXPECT_FALSE(mgr.StartSign(8, 0));
    EXPECT_EQ(nullptr, mgr.GetCurSign());
    EXPECT_EQ(0, mgr.GetCurSignType());
    EXPECT_EQ(nullptr, Sign_Create(0, 1));
    EXPECT_EQ(nullptr, Sign_Create(8, 1));
    for (int k = 1; k <= 7; k++)
    {
        CSignBase* p = Sign_Create(k, 7);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(k, p->GetType());
        // A sign made by Sign_Create belongs to the caller; here no manager takes it over.
        delete p;
    }
}

// A sign keeps the line it was first drawn with: redrawn after a screen
// change it takes no new line of its topic.
TEST(SignKinds, RedrawnSignKeepsItsLine)
{
    // With several lines in the topic, a redraw that took another one would move the cursor on and
    // show up in the check at the end.
    const char kTalks[] = "[Fail]\nLoop=true\ntext1=one\ntext2=two\ntext3=three\ntext4=four\n";
    CVekInfo talks;
    ASSERT_TRUE(talks.LoadFromBuf(kTalks, (long)sizeof(kTalks) - 1));
    // The library is global, so it is emptied first; otherwise a Fail topic from an earlier test
    // could be found in place of this one.
    g_TalkMgr.Term();
    ASSERT_TRUE(g_TalkMgr.AddGroupFromInfo("General", talks));
    CSignBase* p = Sign_Create(SIGN_FAIL, 7);
    ASSERT_NE(nullptr, p);
    ASSERT_TRUE(p->Init());
    p->DrawImage();
    p->OnScreenChange();
    p->OnRestore();
    delete p;
    // The sign took "one"; the next sign of the topic says "two".
    CTalkTopic* pTopic = g_TalkMgr.FindTopic("Fail");
    ASSERT_NE(nullptr, pTopic);
    // GetNextItem gives the line at the cursor and moves on. "one" here would mean the sign took
    // no line, and "three" that the redraw took a second.
    CTalkItem* pNext = pTopic->GetNextItem();
    ASSERT_NE(nullptr, pNext);
    EXPECT_STREQ("two", pNext->GetString());
    g_TalkMgr.Term();
}

std::string Buttons(const SignPassContext& c)
{
    // Three entries are the most that any row expects. The buttons become text such as "19502@512
    // ", so a row checks their number, order, command and x together.
    SignButtonSpec a[3];
    int n = Sign_PassButtons(c, a);
    std::string s;
    for (int i = 0; i < n; i++)
        s += std::to_string(a[i].nCommand) + "@" + std::to_string(a[i].x) + " ";
    return s;
}

TEST(SignKinds, PassButtonsByProfile)
{
    // The flags are set by position, so a field added in the middle of SignPassContext would shift
    // them silently. The mixed rows fix the precedence: endless gives its single button even with
    // the third, fifth and seventh flags set.
    const struct
    {
        const char* what;
        SignPassContext c;
        const char* buttons;
    } rows[] = {
        {"endless", {true, false, true, false, true, false, true}, "19502@512 "},
        {"tutorial", {false, true, true, false, false, false, false}, "19502@512 "},
        {"plain", {}, "19506@312 19502@512 19512@712 "},
        {"all perfect",
         {false, false, true, false, false, false, false},
         "19510@312 19502@512 19512@712 "},
        {"all perfect, noted",
         {false, false, true, true, false, false, false},
         "19506@312 19502@512 19512@712 "},
        {"all played",
         {false, false, false, false, true, false, false},
         "19510@312 19502@512 19512@712 "},
        {"all played, noted, last level",
         {false, false, false, false, true, true, true},
         "19506@312 19510@512 19512@712 "},
        {"last main level",
         {false, false, false, false, false, false, true},
         "19506@312 19510@512 19512@712 "},
    };
    for (const auto& r : rows)
        EXPECT_EQ(r.buttons, Buttons(r.c)) << r.what;
}

TEST(SignKinds, PerfectRule)
{
    // The limit is inclusive: 600000 against 600000 is perfect and 600001 is not.
    EXPECT_TRUE(Sign_IsPerfect(0, false, 600000, 600000));
    EXPECT_FALSE(Sign_IsPerfect(0, false, 600001, 600000));
    EXPECT_TRUE(Sign_IsPerfect(0, false, 0, 0));
    // Another play mode or a set flag rules perfect out however small the third value is, here 1
    // against 600000.
    EXPECT_FALSE(Sign_IsPerfect(1, false, 1, 600000));
    EXPECT_FALSE(Sign_IsPerfect(2, false, 1, 600000));
    EXPECT_FALSE(Sign_IsPerfect(0, true, 1, 600000));
}

// Forgets every text of the store.
void ClearTexts()
{
    CVekBaseList& types = g_VekInfo.GetTypes();
    while (CVekBaseListElem* p = types.GetFirst())
    {
        // The element is unlinked before it is deleted, because the list runs through the object
        // itself. The cast gives delete the type that was really stored.
        types.Delete(p);
        delete static_cast<CVekInfoType*>(p);
    }
}

// The time texts from data, checked against their values.
class SignTexts : public ::testing::Test
{
protected:
    void SetUp() override { ClearTexts(); }
    void TearDown() override { ClearTexts(); }
    void Load(const char* pEndless)
    {
        std::string t = "[string]\nID=VIS_HOURS\nval=%i hours\n[string]\nID=VIS_HOUR\nval=%i hour\n"
                        "[string]\nID=VIS_MINUTES\nval=%i minutes\n[string]\nID=VIS_MINUTE\n"
                        "val=%i minute\n[string]\nID=VIS_AND\nval=and\n[string]\nID=VIS_SECONDS\n"
                        "val=%i seconds\n[string]\nID=VIS_SECOND\nval=%i second\n"
                        "[string]\nID=VIS_ENDLESS_LEVEL_TIME\nval=";
        t += pEndless;
        t += "\n";
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(g_VekInfo.LoadFromBuf(t.c_str(), (long)t.size()));
    }
    static std::string Text(DWORD ms)
    {
        char sz[256];
        // The result is copied into the returned string before the local buffer goes out of scope.
        return Sign_EndlessTimeText(ms, sz, sizeof(sz)) ? sz : "(refused)";
    }
};

TEST_F(SignTexts, EndlessTimeSentence)
{
    Load("You played %s");
    EXPECT_EQ("You played 1 hour, 1 minute and 5 seconds.", Text((3600 + 60 + 5) * 1000));
    // Zero minutes are still spoken once there are hours, and each unit picks its singular by its
    // own count: 7201 seconds are 2 hours, 0 minutes and 1 second.
    EXPECT_EQ("You played 2 hours, 0 minutes and 1 second.", Text((7200 + 1) * 1000));
    // Under an hour the comma is left out.
    EXPECT_EQ("You played 59 minutes and 59 seconds.", Text((59 * 60 + 59) * 1000 + 999));
    EXPECT_EQ("You played 0 minutes and 0 seconds.", Text(0));
}

TEST_F(SignTexts, FormatsFromDataAreChecked)
{
    // A text asking for more than it is given, or another kind, is refused.
    Load("%s took %s");
    // One string is supplied, so the second %s would read an argument that was never passed.
    EXPECT_EQ("(refused)", Text(1000));
    ClearTexts();
    // In the printf family %n writes through a pointer argument, so it must be refused even though
    // a fitting %s follows.
    Load("%n%s");
    EXPECT_EQ("(refused)", Text(1000));
    ClearTexts();
    Load("%i");
    EXPECT_EQ("(refused)", Text(1000));
}

TEST(SignLogicTables, RatingStarsAcrossTheRectangle)
{
    // The cursor is shifted right by 4 to 31 first: one star at the left
    // edge, four well before the right.
    EXPECT_EQ(1, Sign_RatingStars(100, 368, 100));
    EXPECT_EQ(1, Sign_RatingStars(100, 368, 130));
    EXPECT_EQ(2, Sign_RatingStars(100, 368, 180));
    EXPECT_EQ(3, Sign_RatingStars(100, 368, 260));
    EXPECT_EQ(4, Sign_RatingStars(100, 368, 345));
    // The right edge itself still counts as four stars, although the shift carries the cursor past
    // it.
    EXPECT_EQ(4, Sign_RatingStars(100, 368, 368));
}

TEST(SignLogicTables, ArrowPositionsByDirection)
{
    const struct
    {
        // The base point is 100, 200 and both sizes are 20. Direction 1 moves a full size right
        // and up, giving 120, 180, while 5 and the unlisted 0 stay on the point.
        int dir, x, y;
    } rows[] = {{1, 120, 180}, {2, 100, 180}, {3, 80, 180},  {4, 80, 200}, {5, 100, 200},
                {6, 80, 200},  {7, 120, 220}, {8, 100, 220}, {9, 80, 220}, {0, 100, 200}};
    for (const auto& r : rows)
    {
        int x = 0, y = 0;
        TipArrow_Position(100, 200, r.dir, 20, 20, x, y);
        EXPECT_EQ(r.x, x) << r.dir;
        EXPECT_EQ(r.y, y) << r.dir;
    }
}

} // namespace
