// The advisors on the game's engine with a hand-driven game clock: a line's
// timing from appearing to leaving, pinned, held and clicked lines, chained
// topics, the foreman's quicker leave, the bubble's pictures and the record.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "cpp/UtilsSprites.h"
#include "game/presentation/Logics.h"
#include "game/talk/Person.h"
#include "game/play/PlayState.h"
#include "game/talk/TalkMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/Player.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatBytes.h"
#include "tests/support/KelStart.h"

namespace
{

// Game time that SetUp gives to the tests. Expected times are written as offsets from it, and
// Until subtracts it from what it returns.
const DWORD kT0 = 10000;

// 31 bytes: the shortest display time.
const char* const kTalks = "[Short]\nLoop=true\ntext1=abcdefghijklmnopqrstuvwxyz01234\n"
                           "[Chain3]\nChain=true\nMood=happy\ntext1=one\ntext2=two\ntext3=three\n"
                           "[Red]\nFontColor=red\nBubbleSize=large\ntext1=careful\n"
                           "[Worker_Cant]\nBubbleSize=worker\nLoop=true\ntext1=no can do\n"
                           "[HealWorker]\nLoop=true\ntext1=heal the sick worker\n";

// Runs the two global advisors, g_Person and g_Worker, on an engine whose clocks the test moves by
// hand. The advisors, the talk manager and the game time are globals, so SetUp and TearDown must
// put them back or one test would leak into the next. Sprite 5701 is the portrait, 5702 its blink
// and 5703 the speech bubble.
class Person : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::string fonts = "[font]\nname=Comic\nfile=/usr/share/fonts/truetype/dejavu/"
                                  "DejaVuSans.ttf\ndefault=true\n";
        ASSERT_TRUE(m_Fonts.LoadFromBuf(fonts.c_str(), (long)fonts.size()));
        ASSERT_TRUE(g_VekText.Init(&m_Fonts, nullptr, nullptr, true));
        // The engine's clock and the game time are separate counters: this one starts at 1000, the
        // game time at kT0. Frame moves both by the same amount, so they keep their distance.
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        Person_Register();
        AddLogics(&g_Kel);
        // The pictures for ids 1 and 11 are loaded here. MAYOR02 is left out, and the test of a
        // portrait waiting for its pictures depends on that.
        for (const char* set : {"GAME_PEOPLE_MAYOR01", "GAME_PEOPLE_MAYOR01_BLINKS",
                                "GAME_PEOPLE_WORKER", "GAME_PEOPLE_WORKER_BLINKS"})
            AddSet(set, 5, 20, 30);
        AddSet("GAME_BAR_OPP_BUBBLES_SMALL", 2, 260, 100);
        AddSet("GAME_BAR_OPP_BUBBLES_LARGE", 2, 420, 160);
        AddSet("GAME_BAR_OPP_BUBBLES_WORKER", 2, 360, 100);
        AddSet("GAME_BAR_OPP_BUBBLES_GLOBAL", 2, 450, 100);
        CVekInfo info;
        ASSERT_TRUE(info.LoadFromBuf(kTalks, (long)std::strlen(kTalks)));
        // The talk manager is global, so groups left from an earlier test are dropped before this
        // one's topics go in.
        g_TalkMgr.Term();
        ASSERT_TRUE(g_TalkMgr.AddGroupFromInfo("General", info));
        g_dwGameTime = kT0;
        g_dwDeltaTime = 0;
        g_FrameInput.bRawLeftClick = false;
    }
    void TearDown() override
    {
        // The advisors end first, while the engine that holds their sprites still stands.
        g_Person.Term();
        g_Worker.Term();
        g_Kel.Term();
        g_VekText.Term();
        g_TalkMgr.Term();
        g_FrameInput.bRawLeftClick = false;
        // Takes the fake clock back out of the engine's objects, so that later tests in the same
        // program do not run on it.
        CKelObj::SetClock(nullptr);
    }
    static void AddSet(const char* set, int n, int w, int h)
    {
        for (int i = 0; i < n; ++i)
        {
            // Pictures get the indices 0 to n - 1. The pale fill matters to the colour test, which
            // looks for red ink against it.
            CImage* p = g_Kel.GetImageMgr()->AddImage(w, h, set, i, 0);
            ASSERT_NE(nullptr, p);
            p->GetSurface()->Fill(0xF8F4EC);
        }
    }
    // One frame as the play state runs it: the advisors, then the sprites.
    static void Frame(DWORD ms = 10)
    {
        // Time moves before the updates, so advisors and sprites already see the new time in this
        // frame.
        g_dwDeltaTime = ms;
        g_dwGameTime += ms;
        tvtest::FakeNow() += ms;
        g_Person.Update();
        g_Worker.Update();
        g_Kel.UpdateObjects(1);
        // A click set before Frame lasts for that one frame. A test that wants another click must
        // set the flag again.
        g_FrameInput.bRawLeftClick = false;
    }
    // Frames until the test holds; the game time then, or 0 past the limit.
    static DWORD Until(const std::function<bool()>& f, DWORD dwLimit = 20000)
    {
        // A frame runs before the condition is looked at, so a success returns at least 10 and
        // cannot be mistaken for the 0 of a timeout. The result counts from kT0, not from the
        // call: a game time of 10650 gives 650. The limit does count from the call, and 20000 ms
        // is 2000 frames.
        for (DWORD t = 0; t < dwLimit; t += 10)
        {
            Frame();
            if (f())
                return g_dwGameTime - kT0;
        }
        return 0;
    }
    static CSprite* Sprite(DWORD id) { return g_Kel.GetDynamicMgr()->GetSpriteFromID(id); }
    static DWORD State(DWORD id)
    {
        CSprite* p = Sprite(id);
        // A missing sprite or logic gives 0xFFFFFFFF, so a wait for a state can begin before the
        // sprite exists.
        return p && p->GetLogic() ? p->GetLogic()->GetState() : 0xFFFFFFFF;
    }
    // There is no null check here: the sprite must exist before this is asked.
    static bool Hidden(DWORD id) { return Sprite(id)->GetDrawFlags() & DRAWFLAG_HIDDEN; }

    CVekInfo m_Fonts;
};

TEST_F(Person, ShortLineOnAnAwayMayorRunsFromAppearingToLeaving)
{
    ASSERT_TRUE(g_Person.Init(1, true));
    // The topic is found although its section is spelled "Short". An advisor who is away gets 400
    // ms to appear before the line starts, so it runs from 10400 and, with the shortest display
    // time of 5000 ms, stops at 15400.
    ASSERT_TRUE(g_Person.StartTalking("short", 0, false));
    EXPECT_EQ(kT0 + 400, g_Person.GetTalkStartTime());
    EXPECT_EQ(kT0 + 5400, g_Person.GetTalkStopTime());
    EXPECT_EQ(0u, g_Person.GetTalkCurTime());
    // The portrait shows at once, the bubble fades in from 400 ms to 650 ms.
    EXPECT_EQ(10u, Until([] { return State(5701) == LOGICSTATE_SHOW; }));
    EXPECT_TRUE(g_Person.IsAppear());
    Frame();
    EXPECT_FALSE(Hidden(5701));
    EXPECT_EQ(400u, Until([] { return !Hidden(5703); }));
    EXPECT_EQ(1u, g_Person.GetNumTalksStarted());
    EXPECT_EQ(650u, Until([] { return State(5703) == LOGICSTATE_SHOW; }));
    EXPECT_EQ(0, Sprite(5703)->GetX() - 754);
    // It leaves 300 ms before the stop time (fading from the next frame); the
    // line ends when its fade has.
    EXPECT_EQ(5110u, Until([] { return State(5703) == LOGICSTATE_FADINGOUT; }));
    EXPECT_TRUE(g_Person.IsTalking());
    // IsTalking outlasts the stop time of 5400, because the line counts as spoken until the bubble
    // has faded. The range allows for a few frames of rounding.
    DWORD dwDone = Until([] { return !g_Person.IsTalking(); });
    EXPECT_GE(dwDone, 5510u);
    EXPECT_LE(dwDone, 5530u);
    EXPECT_TRUE(g_Person.IsAppear());
    // The mayor stays for 1000 ms of silence after the line, with up to two frames of slack.
    DWORD dwLeave = Until([] { return !g_Person.IsAppear(); });
    EXPECT_GT(dwLeave, dwDone + 1000);
    EXPECT_LE(dwLeave, dwDone + 1020);
    Until([] { return State(5701) == LOGICSTATE_WAIT; });
    EXPECT_TRUE(Hidden(5701));
}

// A line whose condition stops holding while its bubble is up comes down
// at once, not at its stop time: the sick worker healed, the line asking to
// heal him goes.
TEST_F(Person, LineUpComesDownWhenItStopsBeingTrue)
{
    g_Player.Init();
    g_Player.m_nMoney = 100000;
    g_Player.m_nTotalWorkers = 3;
    // One sick worker makes the line true. It has to be true before StartTalking, and it must stay
    // so until the bubble is up.
    g_Player.m_nSickWorkers = 1;
    ASSERT_TRUE(g_Person.Init(1, true));
    ASSERT_TRUE(g_Person.StartTalking("HealWorker", 0, false));
    EXPECT_EQ(kT0 + 5400, g_Person.GetTalkStopTime());
    EXPECT_EQ(650u, Until([] { return State(5703) == LOGICSTATE_SHOW; }));
    g_Player.m_nSickWorkers = 0;
    const DWORD dwDone = Until([] { return !g_Person.IsTalking(); });
    EXPECT_GT(dwDone, 650u);
    // Well short of the 5400 at which the line would have ended by itself.
    EXPECT_LE(dwDone, 1300u);
    // TearDown does not reset the player, so the workers and money set above are cleared here.
    g_Player.Init();
}

TEST_F(Person, PinnedLineStartsAtOnceAndTheMayorStays)
{
    ASSERT_TRUE(g_Person.Init(1, true));
    // Pinning comes before the line, and with it the 400 ms lead falls away: the line starts at
    // 10000 and stops at 15000.
    g_Person.SetAlwaysAppear();
    ASSERT_TRUE(g_Person.StartTalking("Short", 0, false));
    EXPECT_EQ(kT0, g_Person.GetTalkStartTime());
    EXPECT_EQ(kT0 + 5000, g_Person.GetTalkStopTime());
    // A second line is refused and leaves the first.
    EXPECT_FALSE(g_Person.StartTalking("Red", 0, false));
    EXPECT_STREQ("Short", g_Person.GetTopicName());
    Until([] { return !g_Person.IsTalking(); });
    // Here the timeout is the pass: 0 means that the mayor was still there after 10000 ms of
    // silence.
    EXPECT_EQ(0u, Until([] { return !g_Person.IsAppear(); }, 10000));
    EXPECT_GT(g_Person.GetSilentTime(), 9000);
}

TEST_F(Person, HeldLinesEndOnlyWhenEndedAndClicksCountAfterTwoSeconds)
{
    ASSERT_TRUE(g_Person.Init(1, true));
    ASSERT_TRUE(g_Person.StartTalking("Short", 0, true));
    EXPECT_TRUE(g_Person.IsNoStopTalking());
    // A held line has a stop time too, but it lies PERSON_HOLD_MS after the start instead of the
    // display time.
    EXPECT_EQ(kT0 + 400 + PERSON_HOLD_MS, g_Person.GetTalkStopTime());
    // Past the first 2000 ms a click would end an ordinary line, so the unchanged stop time below
    // comes from the hold.
    Until([] { return g_Person.GetTalkCurTime() > 2100; });
    g_FrameInput.bRawLeftClick = true;
    Frame();
    EXPECT_EQ(kT0 + 400 + PERSON_HOLD_MS, g_Person.GetTalkStopTime());
    g_Person.EndTalking();
    // EndTalking does not cut the line off. It moves the stop time to 250 ms from now, and the
    // bubble still has to leave.
    EXPECT_EQ(g_dwGameTime + 250, g_Person.GetTalkStopTime());
    EXPECT_NE(0u, Until([] { return !g_Person.IsTalking(); }, 1000));

    // A line clicked in its first 2000 ms runs on; later a click ends it.
    ASSERT_TRUE(g_Person.StartTalking("Short", 0, false));
    DWORD dwStop = g_Person.GetTalkStopTime();
    // The bubble is fully up long before 2000 ms of the line have passed, so this click comes too
    // early to count.
    Until([] { return State(5703) == LOGICSTATE_SHOW; });
    g_FrameInput.bRawLeftClick = true;
    Frame();
    EXPECT_EQ(dwStop, g_Person.GetTalkStopTime());
    Until([] { return g_Person.GetTalkCurTime() > 2000; });
    g_FrameInput.bRawLeftClick = true;
    Frame();
    EXPECT_EQ(g_dwGameTime + 250, g_Person.GetTalkStopTime());
    // The foreman's bubble clicks end the mayor's line, not his own.
}

TEST_F(Person, ChainedTopicSaysEachLineThenStops)
{
    ASSERT_TRUE(g_Person.Init(1, true));
    ASSERT_TRUE(g_Person.StartTalking("Chain3", 0, false));
    std::vector<std::string> said;
    std::vector<DWORD> starts;
    // The bound of 3000 frames is 30 seconds of game time and keeps a chain that does not end from
    // hanging the test.
    for (int i = 0; i < 3000 && g_Person.IsTalking(); ++i)
    {
        // A changed start time marks a new line. Comparing texts would miss a line that repeats
        // the one before it.
        if (said.empty() || starts.back() != g_Person.GetTalkStartTime())
        {
            said.push_back(g_Person.GetTalkItem().GetString());
            starts.push_back(g_Person.GetTalkStartTime());
            if (said.size() > 1)
            {
                // 250 ms after the end, plus the portrait's 400 ms lead.
                EXPECT_EQ(g_dwGameTime + 650, starts.back()) << said.back();
            }
        }
        Frame();
    }
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three"}), said);
    EXPECT_FALSE(g_Person.IsTalking());
    EXPECT_EQ(3, g_Person.GetNumTalksStarted());
    // The topic's "happy" has become mood 2.
    EXPECT_EQ(2, g_Person.GetMood());
}

TEST_F(Person, ForemanLeavesAfterAShorterSilence)
{
    struct Case
    {
        CPerson* p;
        int nId;
        // Both advisors speak the same topic, so the different silences, 1000 and 300 ms, come
        // from who is speaking.
        int nLeaveAfter;
    } cases[] = {{&g_Person, 1, 1000}, {&g_Worker, PERSON_ID_WORKER, 300}};
    for (const Case& c : cases)
    {
        ASSERT_TRUE(c.p->Init(c.nId, true));
        ASSERT_TRUE(c.p->StartTalking("Worker_Cant", 0, false));
        CPerson* p = c.p;
        Until([p] { return !p->IsTalking(); });
        // Silence is counted from the frame in which the line ended, and the upper bound below
        // leaves two frames for rounding.
        DWORD dwSilent = g_dwGameTime;
        Until([p] { return !p->IsAppear(); });
        EXPECT_GT((int)(g_dwGameTime - dwSilent), c.nLeaveAfter) << c.nId;
        EXPECT_LE((int)(g_dwGameTime - dwSilent), c.nLeaveAfter + 20) << c.nId;
        c.p->Term();
    }
}

TEST_F(Person, BubblePictureTakesTheLineInItsColour)
{
    ASSERT_TRUE(g_Person.Init(1, false));
    g_Person.SetAlwaysAppear();
    ASSERT_TRUE(g_Person.StartTalking("Red", 0, false));
    // Size 1 is the topic's "large", and the line is drawn into a picture of the matching set.
    EXPECT_EQ(1, g_Person.GetTalkBubbleSize());
    CImage* p = g_Kel.GetImageMgr()->GetImage("GAME_BAR_OPP_BUBBLES_LARGE", 1);
    CDirectSurf* s = p->GetSurface();
    int nRed = 0;
    const unsigned char* pBits = s->LockBytes();
    ASSERT_NE(nullptr, pBits);
    for (int y = 0; y < s->GetHeight(); ++y)
        for (int x = 0; x < s->GetWidth(); ++x)
        {
            // Rows are stepped by the pitch, which is in bytes and may be more than four times the
            // width. The face's own channels, F8, F4 and EC, differ by 12 at most, so the
            // threshold of 80 leaves it out.
            const unsigned char* c = pBits + y * s->GetPitch() + x * 4;
            // Red, green, blue: the red ink against the pale face.
            if (c[0] - c[1] > 80 && c[0] - c[2] > 80)
                nRed++;
        }
    s->Unlock();
    EXPECT_GT(nRed, 10);
    // Without the bubble's pictures the line still runs its time.
    g_Person.StopTalking();
    g_Kel.GetImageMgr()->RemoveImageSet("GAME_BAR_OPP_BUBBLES_SMALL");
    // False does not mean here that nothing started: the bubble could not be drawn, yet the line
    // is running. A caller that must know asks IsTalking.
    EXPECT_FALSE(g_Person.StartTalking("Short", 0, false));
    EXPECT_TRUE(g_Person.IsTalking());
}

TEST_F(Person, PortraitWaitsForItsPicturesAndPartsGoWithIt)
{
    ASSERT_TRUE(g_Person.Init(2, true)); // no MAYOR02 pictures
    Frame();
    Frame();
    // The portrait's sprite exists but waits in its first state, and the bubble is not made until
    // the pictures are there.
    EXPECT_EQ((DWORD)LOGICSTATE_START, State(5701));
    EXPECT_EQ(nullptr, Sprite(5703));
    AddSet("GAME_PEOPLE_MAYOR02", 5, 20, 30);
    Frame();
    Frame();
    EXPECT_NE(nullptr, Sprite(5702));
    EXPECT_NE(nullptr, Sprite(5703));
    Utils_RemoveSpriteID(5701, true);
    Frame();
    Frame();
    EXPECT_EQ(nullptr, Sprite(5703));
    // The blink goes when its wait between blinks is over.
    EXPECT_NE(0u, Until([] { return Sprite(5702) == nullptr; }, 4000));
}

TEST_F(Person, IdsMoodsAndImageSets)
{
    EXPECT_FALSE(g_Person.Init(0, true));
    // Ids run from 1 to 11. A refused Init leaves the id at 0, which stands for nobody.
    EXPECT_FALSE(g_Person.Init(12, true));
    EXPECT_EQ(0, g_Person.GetID());
    EXPECT_STREQ("GAME_PEOPLE_MAYOR09", CPerson::GetImageSetDirStringForID(9));
    EXPECT_STREQ("GAME_PEOPLE_WORKER", CPerson::GetImageSetDirStringForID(11));
    // The lookup of names goes further than Init: 12 has a picture set although no advisor can be
    // started with it.
    EXPECT_STREQ("GAME_PEOPLE_PELL01", CPerson::GetImageSetDirStringForID(12));
    EXPECT_TRUE(g_Person.SetMood(4));
    // Mood 5 is refused and the 4 set before it stays.
    EXPECT_FALSE(g_Person.SetMood(5));
    EXPECT_EQ(4, g_Person.GetMood());
}

std::vector<unsigned char> Record(const CPerson& p)
{
    std::vector<unsigned char> v(PERSON_RECORD_SIZE);
    // Save returns the address after its last byte, so this also checks that the record fills its
    // fixed size exactly.
    EXPECT_EQ(v.data() + v.size(), p.Save(v.data()));
    return v;
}

TEST_F(Person, RecordRoundTripsAndForcesTheKindsBubble)
{
    ASSERT_TRUE(g_Person.Init(1, true));
    ASSERT_TRUE(g_Person.StartTalking("Red", 100, false));
    Frame();
    std::vector<unsigned char> rec = Record(g_Person);
    g_Person.Term();
    const unsigned char* pEnd = rec.data() + rec.size();
    ASSERT_EQ(pEnd, g_Person.Load(rec.data(), pEnd));
    EXPECT_EQ(rec, Record(g_Person));
    // Term came before the load, so the text is the record's own.
    EXPECT_STREQ("careful", g_Person.GetTalkItem().GetString());
    EXPECT_NE(nullptr, Sprite(5701));
    // A guide's or foreman's record keeps its own bubble.
    for (int id : {PERSON_ID_GLOBER, PERSON_ID_WORKER})
    {
        std::vector<unsigned char> r = rec;
        plat::SetLe32(r.data(), (uint32_t)id);
        ASSERT_NE(nullptr, g_Worker.Load(r.data(), r.data() + r.size()));
        // The copied record comes from a line with the large bubble, size 1. Changing the id alone
        // makes the loader use 3 or 2 instead.
        EXPECT_EQ(id == PERSON_ID_GLOBER ? 3 : 2, g_Worker.GetTalkBubbleSize());
    }
    // Refused: the field at the offset set to the value; nothing changes.
    struct Bad
    {
        // Byte offset into the record. The fields are packed, so some lie at odd offsets such as
        // 101 and are written bytewise. Offset 0 is the id and 4 the mood, with the same limits as
        // Init and SetMood.
        size_t nAt;
        int32_t n;
    } bad[] = {{0, 12}, {0, -1}, {4, 5}, {32, -1}, {101, 4}, {105, 2}};
    for (const Bad& b : bad)
    {
        std::vector<unsigned char> r = rec;
        plat::SetLe32(r.data() + b.nAt, (uint32_t)b.n);
        EXPECT_EQ(nullptr, g_Person.Load(r.data(), r.data() + r.size())) << b.nAt;
        // An unchanged record shows that the loader refuses before it touches the live advisor.
        EXPECT_EQ(rec, Record(g_Person)) << b.nAt;
    }
    std::vector<unsigned char> r = rec;
    // Filling the whole field leaves no terminating zero, which the loader must refuse instead of
    // reading on into the next field.
    std::memset(r.data() + 36, 'x', PERSON_TOPIC_SIZE);
    EXPECT_EQ(nullptr, g_Person.Load(r.data(), r.data() + r.size()));
    r = rec;
    std::memset(r.data() + 125, 'x', TALK_TEXT_SIZE);
    EXPECT_EQ(nullptr, g_Person.Load(r.data(), r.data() + r.size()));
    EXPECT_EQ(nullptr, g_Person.Load(rec.data(), pEnd - 1));
    EXPECT_EQ(rec, Record(g_Person));
    // Id 0: cleared, without sprites.
    r.assign(PERSON_RECORD_SIZE, 0);
    ASSERT_NE(nullptr, g_Person.Load(r.data(), r.data() + r.size()));
    EXPECT_EQ(0, g_Person.GetID());
    Frame();
    EXPECT_EQ(nullptr, Sprite(5701));
}

} // namespace
