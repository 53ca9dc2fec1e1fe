// Animation programs: the item's checks, sound lists, the player's update
// order on a sprite, the manager's names and removals.
#include "kel32/Ani.h"
#include "kel32/AniMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/PlatBytes.h"
#include "tests/kel32/KelTestUtil.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using tvtest::StartEngine;

// Builds animation items byte by byte, loads them with CAni::Init and checks what a sprite shows
// and reports as the program is stepped. Rows of Cmd go through Item to become bytes; Play loads
// the bytes, registers the program with the fixture's engine and sets it on m_sprite, and
// UpdateAni or Run then steps it. Time is just the milliseconds handed to each update, so the
// results are exact. A fixture test has its own engine with four images, three sounds and one
// sprite, while the plain TEST cases load or split data without an engine.
struct Cmd
{
    // The tests fill these by position, and Item writes them in this same order, so a field moved
    // here changes the meaning of every row below.
    int flags, action, state, coord, image, delay, user, x, y;
    std::string sounds;
};

// Lies outside the 32-bit range, so that any count an item can hold, INT32_MIN and -1 included,
// can still be asked for explicitly.
const int64_t kCountThem = INT64_MIN;

// An item of these commands, under a count of its own when given.
std::vector<unsigned char> Item(const std::vector<Cmd>& cmds, const std::string& name = "T",
                                int64_t count = kCountThem)
{
    // The layout is eight 32-bit words (32 bytes), the name without a terminator, then 20 bytes
    // for each command. The count is at byte 12 and the name length at byte 16. One plain command
    // named T makes 32 + 1 + 20 = 53 bytes.
    std::vector<unsigned char> d;
    uint32_t header[8] = {0xAAAA,
                          0xBBBB,
                          0,
                          (uint32_t)(count == kCountThem ? (int64_t)cmds.size() : count),
                          (uint32_t)name.size(),
                          0,
                          0,
                          0};
    for (uint32_t w : header)
        plat::AppendLe32(d, w);
    d.insert(d.end(), name.begin(), name.end());
    for (const Cmd& c : cmds)
    {
        // Ten 16-bit words, the last one 0. The cast keeps the low 16 bits of a negative value, so
        // a delay of -4 is stored as 0xFFFC.
        for (int w : {c.flags, c.action, c.state, c.coord, c.image, c.delay, c.user, c.x, c.y, 0})
            plat::AppendLe16(d, (uint16_t)w);
        // The list is there only under its flag; without the flag the text in sounds is ignored
        // and the next command follows at once.
        if (c.flags & ANICMDFLAG_SOUNDS)
        {
            d.insert(d.end(), c.sounds.begin(), c.sounds.end());
            d.push_back(0);
        }
    }
    return d;
}

// Sprites are added with a logic by name, so this one is registered just to have a name to give;
// it leaves the sprite alone.
int NoLogic(CDynamic*)
{
    return 0;
}

class AniFixture : public ::testing::Test
{
protected:
    void SetUp() override { Start(0); }
    void TearDown() override
    {
        // The engine is destroyed while the draw backend is still set; the backend is taken away
        // only afterwards.
        m_kel.reset();
        DDraw_SetBackend(nullptr);
    }

    // Can be called again within a test to get an engine with other flags. A failed ASSERT only
    // leaves this function, not the test body that called it.
    void Start(DWORD flags)
    {
        // Without this the new engine would be constructed while the old one still exists, since
        // the assignment below destroys the old one last.
        m_kel.reset();
        m_kel = std::make_unique<CKel>();
        ASSERT_TRUE(StartEngine(*m_kel, 64, 48, flags));
        m_kel->GetLogicMgr()->AddLogic(&NoLogic, "NoLogic", 0);
        // Indices 0 to 3 exist, so ANIACTION_NEXT goes from 3 back to 0, and index 4 is one
        // without an image.
        for (int i = 0; i < 4; ++i)
            ASSERT_NE(nullptr, m_kel->GetImageMgr()->AddImage(2, 2, "S", i, 0));
        WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
        for (const char* name : {"A", "B", "C"})
            ASSERT_NE(nullptr, Sounds()->AddSound(name, &format, 64, 0));
        // The sprite belongs to the engine, so each Start sets this pointer anew; one kept from
        // before a second Start is no longer valid.
        m_sprite = m_kel->GetDynamicMgr()->AddSprite(1, 10, 20, 0, "NoLogic", 0);
        ASSERT_NE(nullptr, m_sprite);
        m_sprite->SetImage("S", 0ul);
    }

    CSoundMgr* Sounds() { return m_kel->GetSoundMgr(); }
    CAniMgr* Anis() { return m_kel->GetAniMgr(); }

    // Registered under the name and started on the sprite.
    CAni* Play(const std::vector<Cmd>& cmds, const char* name = "T")
    {
        std::vector<unsigned char> d = Item(cmds);
        // The manager takes the program over once AddAni accepts it, so it is not deleted here.
        CAni* ani = new CAni;
        // d is gone when Play returns while the program plays on, so Init must keep its own copy
        // of what it needs. EXPECT is used because ASSERT cannot stand in a function that returns
        // a value.
        EXPECT_TRUE(ani->Init(Sounds(), d.data(), (unsigned long)d.size(), 0));
        EXPECT_EQ(ani, Anis()->AddAni(ani, name));
        // With 0 no command runs yet: the first one runs in the first UpdateAni, so a test can
        // still place the sprite or set its image after Play.
        m_sprite->SetAni(ani, 0);
        return ani;
    }

    // Users of n updates of ms each.
    std::vector<int> Run(int n, unsigned long ms)
    {
        std::vector<int> users;
        for (int i = 0; i < n; ++i)
            users.push_back(m_sprite->UpdateAni(ms));
        return users;
    }

    std::unique_ptr<CKel> m_kel;
    CSprite* m_sprite = nullptr;
};

// ---------------------------------------------------------------------------
// Loading

TEST(AniLoad, RefusesWhatRunsPastTheItemAndLeavesTheBufferAlone)
{
    const Cmd plain{0, 1, 0, 0, 0, 10, 5, 0, 0, ""};
    const Cmd listed{ANICMDFLAG_SOUNDS, 0, 0, 0, 0, 0, 0, 0, 0, "X"};
    // 98 bytes: 32 of header, 4 of name, 20 for each of the three commands and 2 for the list "X"
    // with its NUL. Both kinds of command are present, so a cut or a wrong count is tried against
    // a valid whole.
    std::vector<unsigned char> good = Item({plain, listed, plain}, "NAME");
    // The last byte, the sound list's terminator, goes.
    auto Unended = [](std::vector<unsigned char> d)
    {
        d.pop_back();
        return d;
    };
    // Each row but the first breaks one rule. The short header has 31 of its 32 bytes, the cut
    // command 19 of its 20, and the count of 2 stands before a single command.
    struct Case
    {
        const char* what;
        std::vector<unsigned char> data;
        bool ok;
    } cases[] = {
        {"good", good, true},
        {"short header", std::vector<unsigned char>(good.begin(), good.begin() + 31), false},
        {"no commands", Item({}, "T", 0), false},
        {"negative count", Item({plain}, "T", -1), false},
        {"count of INT_MIN", Item({plain}, "T", INT32_MIN), false},
        {"count past the end", Item({plain}, "T", 2), false},
        {"cut command", std::vector<unsigned char>(good.begin(), good.end() - 1), false},
        {"list without end", Unended(Item({listed})), false},
    };
    for (const Case& c : cases)
    {
        // Init gets a writable pointer, so it works on a copy that is then compared with the
        // original, for refused items too.
        std::vector<unsigned char> copy = c.data;
        CAni ani;
        EXPECT_EQ(c.ok, ani.Init(nullptr, copy.data(), (unsigned long)copy.size(), 0) != 0)
            << c.what;
        EXPECT_EQ(c.data, copy) << c.what;
        // A refused item must leave no commands behind, even where the ones before the fault could
        // be read.
        EXPECT_EQ(c.ok ? 3 : 0, ani.GetNumCommands()) << c.what;
    }
    // Name lengths past the end, or negative.
    for (uint32_t n : {(uint32_t)good.size() - 31, 0x80000000u, 0xFFFFFFFFu})
    {
        std::vector<unsigned char> d = good;
        plat::SetLe32(d.data() + 16, n);
        CAni ani;
        EXPECT_FALSE(ani.Init(nullptr, d.data(), (unsigned long)d.size(), 0)) << n;
    }
    CAni ani;
    ASSERT_TRUE(ani.Init(nullptr, good.data(), (unsigned long)good.size(), 0x10));
    EXPECT_STREQ("NAME", ani.GetName());
    EXPECT_EQ(0x10u, ani.GetFlags());
    // The middle command has a delay of 0, which is estimated as 22 ms.
    EXPECT_EQ(10 + 22 + 10, ani.GetEstimatedTime());
}

TEST(AniLoad, SoundNamesOfUpTo127Characters)
{
    // The limit is on a single name and not on the list: "A " and 127 letters make 129 characters
    // and load, while one letter more refuses the whole item.
    for (size_t n : {127u, 128u})
    {
        std::vector<unsigned char> d =
            Item({{ANICMDFLAG_SOUNDS, 0, 0, 0, 0, 0, 0, 0, 0, "A " + std::string(n, 'N')}});
        CAni ani;
        EXPECT_EQ(n == 127u, ani.Init(nullptr, d.data(), (unsigned long)d.size(), 0) != 0) << n;
    }
}

TEST(AniLoad, EstimatedTimes)
{
    // A frame is estimated at 22 ms, so three frames give 66. A delay of 0 or below is estimated
    // as one frame, though GetDelay still returns the stored -4.
    std::vector<unsigned char> d = Item({{0, 0, 0, 0, 0, 0, 0, 0, 0, ""},
                                         {ANICMDFLAG_FRAMEDELAY, 0, 0, 0, 0, 3, 0, 0, 0, ""},
                                         {0, 0, 0, 0, 0, 500, 0, 0, 0, ""},
                                         {0, 0, 0, 0, 0, -4, 0, 0, 0, ""}});
    CAni ani;
    ASSERT_TRUE(ani.Init(nullptr, d.data(), (unsigned long)d.size(), 0));
    EXPECT_EQ(22, ani.GetCommand(0)->GetEstimatedTime());
    EXPECT_EQ(66, ani.GetCommand(1)->GetEstimatedTime());
    EXPECT_EQ(500, ani.GetCommand(2)->GetEstimatedTime());
    EXPECT_EQ(22, ani.GetCommand(3)->GetEstimatedTime());
    EXPECT_EQ(-4, ani.GetCommand(3)->GetDelay());
    EXPECT_EQ(nullptr, ani.GetCommand(4));
    EXPECT_EQ(nullptr, ani.GetCommand(-1));
}

TEST(AniSounds, SeparatorsSplitTheList)
{
    // Splitting bytes here are the control characters, space, '!' and 0xE9, which is -23 as a
    // signed char; '"', '#' and 0x7F belong to names. Runs of separators give no empty names. The
    // literal is broken after \xE9 because C and D are hex digits and would be read into the
    // escape.
    struct Case
    {
        std::string list;
        std::vector<std::string> names;
    } cases[] = {
        {"A B!C", {"A", "B", "C"}},
        {" \t!!\x01", {}},
        {"AB\xE9"
         "CD",
         {"AB", "CD"}},
        {"\"Q\"#", {"\"Q\"#"}},
        {"x\x7F"
         "y",
         {"x\x7F"
          "y"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.names, AniSplitSounds(c.list.data(), c.list.size())) << c.list;
}

TEST_F(AniFixture, SoundListsResolveOnceWithUnknownNamesKept)
{
    // Z has no sound but keeps its place as a null entry, so C stays at index 2 and the count is
    // 3. The second list holds only separators and so counts as empty.
    std::vector<unsigned char> d = Item({{ANICMDFLAG_SOUNDS, 0, 0, 0, 0, 0, 0, 0, 0, "A Z!C"},
                                         {ANICMDFLAG_SOUNDS, 0, 0, 0, 0, 0, 0, 0, 0, " !"}});
    CAni ani;
    ASSERT_TRUE(ani.Init(Sounds(), d.data(), (unsigned long)d.size(), 0));
    const CAniCmd* c = ani.GetCommand(0);
    ASSERT_EQ(3, c->GetNumSounds());
    EXPECT_EQ(Sounds()->GetSound("A"), c->GetSoundAt(0));
    EXPECT_EQ(nullptr, c->GetSoundAt(1));
    EXPECT_EQ(Sounds()->GetSound("C"), c->GetSoundAt(2));
    EXPECT_EQ(0, ani.GetCommand(1)->GetNumSounds());
    EXPECT_EQ(nullptr, ani.GetCommand(1)->GetSound());
}

TEST(AniSounds, ThePickFollowsItsGenerator)
{
    CAniCmd::SeedRandom(0);
    // 0 * 214013 + 2531011 = 2531011; >> 16 = 38.
    EXPECT_EQ(38, CAniCmd::GetRandomNumber());
    // The next step starts from the whole state 2531011 and not from the 38 returned. The unsigned
    // product wraps at 2^32 and leaves 505908858, which shifted by 16 gives 7719.
    EXPECT_EQ((int)(((2531011u * 214013u + 2531011u) >> 16) & 0x7FFF), CAniCmd::GetRandomNumber());
}

// ---------------------------------------------------------------------------
// The player

TEST_F(AniFixture, UpdateWithoutAProgramChangesNothing)
{
    EXPECT_FALSE(m_sprite->HasAni());
    EXPECT_TRUE(m_sprite->IsAniFinished());
    // -1 stands for no program, where a playing one returns the user value of a command.
    EXPECT_EQ(-1, m_sprite->UpdateAni(50));
    EXPECT_EQ(0, m_sprite->GetImageIndex());
    EXPECT_EQ(10, m_sprite->GetX());
    EXPECT_FALSE(m_sprite->SetAni("NOWHERE", 1));
    EXPECT_FALSE(m_sprite->HasAni());
}

TEST_F(AniFixture, FrameAndTimeDelays)
{
    // Frame delay 1: one update only counts down.
    Play({{ANICMDFLAG_FRAMEDELAY, ANIACTION_NEXT, 0, 0, 0, 1, 1, 0, 0, ""},
          {0, ANIACTION_NEXT, 0, 0, 0, 30, 2, 0, 0, ""}});
    EXPECT_EQ(1, m_sprite->UpdateAni(0));
    EXPECT_EQ(1, m_sprite->GetImageIndex());
    // Frame delays count updates and not time, so even a step of 0 ms uses one up. The next
    // command waits for the following update.
    EXPECT_EQ(1, m_sprite->UpdateAni(0));
    EXPECT_EQ(1, m_sprite->GetImageIndex());
    // The 30 ms command runs; a 50 ms step ends it and the next command
    // starts its own delay in full (the rest is not carried).
    EXPECT_EQ(2, m_sprite->UpdateAni(0));
    EXPECT_EQ(2, m_sprite->GetImageIndex());
    // After the last command the player goes back to the first, which runs within this same update
    // and moves the image from 2 to 3.
    EXPECT_EQ(1, m_sprite->UpdateAni(50));
    EXPECT_EQ(3, m_sprite->GetImageIndex());
    EXPECT_EQ(1, m_sprite->GetAniProg().GetDelay());
}

TEST_F(AniFixture, DelayZeroRunsACommandAnUpdateAndLoopsForEver)
{
    Play({{0, ANIACTION_NEXT, 0, 0, 0, 0, 7, 0, 0, ""},
          {0, ANIACTION_NEXT, 0, 0, 0, 0, 8, 0, 0, ""}});
    std::vector<int> images;
    for (int i = 0; i < 6; ++i)
    {
        // The value returned is that of the command the player stands on after the update. A
        // command without delay is left in the update that runs it, so the first update runs the
        // one with 7 and already reports 8.
        EXPECT_EQ(i % 2 ? 7 : 8, m_sprite->UpdateAni(10));
        images.push_back(m_sprite->GetImageIndex());
        EXPECT_FALSE(m_sprite->IsAniFinished());
    }
    EXPECT_EQ((std::vector<int>{1, 2, 3, 0, 1, 2}), images);
}

TEST_F(AniFixture, IfImageSeesTheIndexAfterTheAction)
{
    Play({{0, ANIACTION_SET, ANISTATE_IFIMAGE, 0, 4, 0, 1, 0, 0, ""},
          {0, ANIACTION_NONE, ANISTATE_REPEAT, 0, 0, 0, 2, 0, 0, ""}});
    // The sprite starts at image 0, so the condition can hold in the first update only because the
    // action has set 4 before it is tested. The player then moves on and reports 2.
    EXPECT_EQ(2, m_sprite->UpdateAni(10));
    EXPECT_EQ(4, m_sprite->GetImageIndex());
    // The set ends at index 3; the index is kept although no image belongs to it.
    EXPECT_EQ(nullptr, m_sprite->GetImage());
    EXPECT_EQ(1, m_sprite->GetAniProg().GetCommandIndex());
    EXPECT_EQ(2, m_sprite->UpdateAni(10));
    EXPECT_EQ(1, m_sprite->GetAniProg().GetCommandIndex());
}

TEST_F(AniFixture, IfLastStepsThroughTheSetAndStatesTwoToFiveWaitForASet)
{
    Play({{0, ANIACTION_NEXT, ANISTATE_IFLAST, 0, 0, 0, 1, 0, 0, ""},
          {0, ANIACTION_NONE, ANISTATE_END, 0, 0, 0, 2, 0, 0, ""}});
    // The image goes 1, 2, 3; at 3, the last, the condition lets the player on and 2 is reported.
    // The fourth update runs END, which leaves the image at 3.
    EXPECT_EQ((std::vector<int>{1, 1, 2, 2}), Run(4, 10));
    EXPECT_EQ(3, m_sprite->GetImageIndex());
    EXPECT_TRUE(m_sprite->IsAniFinished());

    // Without an image set there is no first or last index to compare with, so each of these
    // conditions holds the player on command 0, even after three updates.
    m_sprite->ClearImage();
    for (int state : {ANISTATE_IFFIRST, ANISTATE_IFLAST, ANISTATE_IFSECOND, ANISTATE_IFBEFORELAST})
    {
        Play({{0, ANIACTION_NEXT, state, 0, 0, 0, 1, 0, 0, ""},
              {0, ANIACTION_NONE, 0, 0, 0, 0, 2, 0, 0, ""}});
        Run(3, 10);
        EXPECT_EQ(0, m_sprite->GetAniProg().GetCommandIndex()) << state;
    }
}

TEST_F(AniFixture, LoopDropsTheDelayRestartKeepsIt)
{
    // One command: LOOP jumps to it again, without waiting.
    Play({{0, ANIACTION_NEXT, ANISTATE_LOOP, 0, 0, 500, 3, 0, 0, ""}});
    // The delay of 500 would hold the image at 1 for these 1 ms steps; reaching 3 shows that each
    // update runs the command again.
    EXPECT_EQ((std::vector<int>{3, 3, 3}), Run(3, 1));
    EXPECT_EQ(3, m_sprite->GetImageIndex());
    // Longer: to the second command; the first runs once.
    Play({{0, ANIACTION_SET, 0, 0, 0, 0, 1, 0, 0, ""},
          {0, ANIACTION_NEXT, 0, 0, 0, 0, 2, 0, 0, ""},
          {0, ANIACTION_NONE, ANISTATE_LOOP, 0, 0, 500, 3, 0, 0, ""}});
    // LOOP only moves the player to the second command, which runs in the next update. NEXT
    // therefore runs in the second and fourth updates, and SET is not run again to put the image
    // back to 0.
    EXPECT_EQ((std::vector<int>{2, 3, 2, 3, 2}), Run(5, 1));
    EXPECT_EQ(0 + 1 + 1, m_sprite->GetImageIndex());
    // RESTART: reports the first command's user at once, then waits.
    Play({{0, ANIACTION_NEXT, 0, 0, 0, 0, 1, 0, 0, ""},
          {0, ANIACTION_NONE, ANISTATE_RESTART, 0, 0, 100, 9, 0, 0, ""}});
    // The image is at 2 from the program before and must go back to 0 for the count below to show
    // two steps of NEXT.
    m_sprite->SetImage(0ul);
    // The second update runs RESTART and takes its 100 ms. The third leaves 40 of them, and the
    // fourth uses those up and runs the first command again.
    EXPECT_EQ((std::vector<int>{9, 1, 1, 9}), Run(4, 60));
    EXPECT_EQ(2, m_sprite->GetImageIndex());
}

TEST_F(AniFixture, EndCountsItsDelayFirst)
{
    Play({{0, ANIACTION_NEXT, 0, 0, 0, 0, 4, 0, 0, ""},
          {0, ANIACTION_NONE, ANISTATE_END, 0, 0, 100, 5, 0, 0, ""}});
    // The first update runs the first command; the second the END and its
    // 100 ms, met by the fifth.
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(5, m_sprite->UpdateAni(40));
        EXPECT_FALSE(m_sprite->IsAniFinished()) << i;
    }
    EXPECT_EQ(5, m_sprite->UpdateAni(40));
    EXPECT_TRUE(m_sprite->IsAniFinished());
    // A finished program goes on reporting the value of its END command, however much time passes,
    // and leaves the image alone.
    EXPECT_EQ((std::vector<int>{5, 5}), Run(2, 1000));
    EXPECT_EQ(1, m_sprite->GetImageIndex());
}

TEST_F(AniFixture, CoordinatesAdjustMoveMirroredAndPlace)
{
    Play({{0, 0, 0, ANICOORD_ADJUST, 0, 0, 0, 3, -4, ""},
          {0, 0, 0, ANICOORD_MOVE, 0, 0, 0, 5, 1, ""},
          {0, 0, 0, ANICOORD_SET, 0, 0, 0, 40, 30, ""},
          {0, 0, 0, 9, 0, 0, 0, 99, 99, ""}});
    m_sprite->SetDrawFlag(DRAWFLAG_MIRROR);
    // Mirroring turns only the x of a MOVE: 10 - 5 = 5, while y goes from 20 to 21. ADJUST and SET
    // take their values as they are, and the unknown coordinate kind 9 places nothing.
    struct Step
    {
        int x, y, ax, ay;
    } want[] = {{10, 20, 3, -4}, {5, 21, 0, 0}, {40, 30, 0, 0}, {40, 30, 0, 0}};
    for (const Step& s : want)
    {
        // Seeded with 7 so that a leftover shows: an update without ADJUST must bring the
        // adjustment back to 0.
        m_sprite->SetAdj(7, 7);
        m_sprite->UpdateAni(0);
        EXPECT_EQ(s.x, m_sprite->GetX());
        EXPECT_EQ(s.y, m_sprite->GetY());
        EXPECT_EQ(s.ax, m_sprite->GetAdjX());
        EXPECT_EQ(s.ay, m_sprite->GetAdjY());
    }
}

TEST_F(AniFixture, DelayFactorScalesAndRounds)
{
    Play({{0, 0, ANISTATE_REPEAT, 0, 0, 101, 0, 0, 0, ""}});
    // 101 * 0.5 = 50.5 becomes 50. A negative or NaN factor gives no delay, and a product too
    // large for a DWORD stops at its highest value.
    struct Case
    {
        float factor;
        DWORD delay;
    } cases[] = {{0.5f, 50}, {2.0f, 202}, {-1.0f, 0}, {NAN, 0}, {1e30f, 0xFFFFFFFFu}};
    for (const Case& c : cases)
    {
        // Without the reset the 0 ms update would go on with the delay of the case before instead
        // of taking a new one under the new factor.
        m_sprite->GetAniProg().ResetAni(1);
        m_sprite->GetAniProg().SetTimeDelayAdjust(c.factor);
        m_sprite->UpdateAni(0);
        EXPECT_EQ(c.delay, m_sprite->GetAniProg().GetDelay()) << c.factor;
    }
    // A negative delay word waits 2^32 minus its magnitude.
    Play({{0, 0, ANISTATE_REPEAT, 0, 0, -2, 0, 0, 0, ""}});
    m_sprite->UpdateAni(0);
    // The word 0xFFFE is widened with its sign. The factor 1e30 of the last case must be gone once
    // Play has started a new program, or the delay would be 0xFFFFFFFF.
    EXPECT_EQ(0xFFFFFFFEu, m_sprite->GetAniProg().GetDelay());
}

TEST_F(AniFixture, UserOnceReportsAValueOnce)
{
    // The flag is given when an engine starts, so the one from SetUp is replaced, and m_sprite
    // with it.
    Start(KELFLAG_ANIUSERONCE);
    // The 8 is never seen, because its command has no delay and is left in the update that runs
    // it. That is the fourth update, when the 30 ms are over, and it reports the 6 of the command
    // it returns to.
    Play({{0, 0, 0, 0, 0, 30, 6, 0, 0, ""}, {0, 0, 0, 0, 0, 0, 8, 0, 0, ""}});
    // The second round reports 6 once more, after which the value it was
    // taken from is 0 as well.
    EXPECT_EQ((std::vector<int>{6, 0, 0, 6, 0, 0}), Run(6, 10));
}

TEST_F(AniFixture, RunNowAndSoundsWithTheirVisibility)
{
    CAniCmd::SeedRandom(5);
    std::vector<unsigned char> d =
        Item({{ANICMDFLAG_SOUNDS, ANIACTION_NEXT, 0, 0, 0, 0, 1, 0, 0, "B"},
              {ANICMDFLAG_SOUNDS | ANICMDFLAG_VISIBLESOUND, 0, 0, 0, 0, 0, 2, 0, 0, "C"}});
    CAni* ani = new CAni;
    ASSERT_TRUE(ani->Init(Sounds(), d.data(), (unsigned long)d.size(), 0));
    Anis()->AddAni(ani, "GAME_SND");
    // The 1 runs the first command at once, so its image and sound are there before any update.
    ASSERT_TRUE(m_sprite->SetAni("GAME_SND", 1));
    EXPECT_EQ(1, m_sprite->GetImageIndex());
    EXPECT_EQ(Sounds()->GetSound("B"), m_sprite->GetAniProg().GetLastSound());
    // Never drawn: the visible-only sound stays quiet.
    m_sprite->UpdateAni(0);
    EXPECT_EQ(nullptr, m_sprite->GetAniProg().GetLastSound());
    // The sprite-wide flag silences every command while not drawn.
    m_sprite->SetFlag(OBJFLAG_VISIBLESOUNDS);
    // The player is back at the first command, whose own flags would let B play as it did at the
    // start.
    m_sprite->UpdateAni(0);
    EXPECT_EQ(nullptr, m_sprite->GetAniProg().GetLastSound());
}

// ---------------------------------------------------------------------------
// The manager

TEST_F(AniFixture, FolderTreesNamesAndPrefixes)
{
    tvtest::TempDir dir;
    auto write = [&](const std::string& path)
    {
        std::vector<unsigned char> d = Item({{0, 0, 0, 0, 0, 0, 0, 0, 0, ""}});
        dir.Write(path, std::string(d.begin(), d.end()));
    };
    write("GAME/ANIS/HOUSES/HOUSE7.ani");
    write("GAME/ANIS/CYCLE100.ani");
    write("GAME/ANIS/BROKEN.ani");
    // Five bytes are fewer than the header needs, so this program is refused and left out of the
    // count of 2, as is the text file.
    dir.Write("GAME/ANIS/BROKEN.ani", "short");
    dir.Write("GAME/ANIS/NOTE.txt", "not a program");
    CRezMgr rez;
    ASSERT_TRUE(rez.Open(dir.Path().c_str(), true, false));
    CRezDir* folder = rez.GetDirFromPath("GAME\\ANIS");
    ASSERT_NE(nullptr, folder);
    // A name is the prefix, then the path below the folder with "_" between its parts and without
    // the extension: HOUSES/HOUSE7.ani becomes GAME_HOUSES_HOUSE7.
    EXPECT_EQ(2, Anis()->AddAnis(folder, "GAME", "_"));
    std::vector<unsigned char> d = Item({{0, 0, 0, 0, 0, 0, 0, 0, 0, ""}});
    CAni* other = new CAni;
    ASSERT_TRUE(other->Init(nullptr, d.data(), (unsigned long)d.size(), 0));
    // Begins with GAME but lacks the separator after it, so removing the prefix GAME with "_" must
    // spare it.
    Anis()->AddAni(other, "GAMEX_A");
    // The names come in byte order, where 'X' (0x58) stands before '_' (0x5F).
    EXPECT_EQ((std::vector<std::string>{"GAMEX_A", "GAME_CYCLE100", "GAME_HOUSES_HOUSE7"}),
              Anis()->GetAniNames());
    CAni* house = Anis()->GetAni("GAME_HOUSES_HOUSE7");
    ASSERT_NE(nullptr, house);
    EXPECT_STREQ("GAME_HOUSES_HOUSE7", Anis()->GetAniName(house));
    // Names are matched with their case.
    EXPECT_EQ(nullptr, Anis()->GetAni("game_houses_house7"));
    EXPECT_TRUE(Anis()->ExistPrefix("GAMEX"));
    EXPECT_EQ(2, Anis()->RemoveAnis("GAME", "_"));
    EXPECT_EQ((std::vector<std::string>{"GAMEX_A"}), Anis()->GetAniNames());
    EXPECT_FALSE(Anis()->ExistPrefix("GAME_"));
    EXPECT_STREQ("", Anis()->GetAniName(nullptr));
}

TEST_F(AniFixture, NamesOverTheLimitAreNotRegistered)
{
    std::vector<unsigned char> d = Item({{0, 0, 0, 0, 0, 0, 0, 0, 0, ""}});
    for (size_t n : {255u, 256u})
    {
        CAni* ani = new CAni;
        ASSERT_TRUE(ani->Init(nullptr, d.data(), (unsigned long)d.size(), 0));
        std::string name(n, 'N');
        CAni* added = Anis()->AddAni(ani, name.c_str());
        EXPECT_EQ(n == 255u, added != nullptr) << n;
        // A refused program still belongs to the caller; deleting one that was added would free it
        // under the manager.
        if (!added)
            delete ani;
    }
    EXPECT_EQ(1, Anis()->GetNumAnis());
}

TEST_F(AniFixture, ARemovedProgramOrSoundIsForgottenByItsPlayers)
{
    CAni* first = Play({{ANICMDFLAG_SOUNDS, ANIACTION_NEXT, 0, 0, 0, 0, 4, 0, 0, "A"}}, "GAME_X");
    // Registered twice: the first stays alive for the sprite that plays it.
    std::vector<unsigned char> d = Item({{0, 0, 0, 0, 0, 0, 1, 0, 0, ""}});
    CAni* second = new CAni;
    ASSERT_TRUE(second->Init(nullptr, d.data(), (unsigned long)d.size(), 0));
    EXPECT_EQ(second, Anis()->AddAni(second, "GAME_X"));
    EXPECT_EQ(second, Anis()->GetAni("GAME_X"));
    EXPECT_EQ(4, m_sprite->UpdateAni(0));
    // A name is looked up only when a program is set, so registering another under it does not
    // change what the sprite plays.
    EXPECT_EQ(first, m_sprite->GetAniProg().GetAni());
    // The sound goes: its entry becomes null and nothing plays.
    EXPECT_TRUE(Sounds()->RemoveSound("A"));
    EXPECT_EQ(nullptr, first->GetCommand(0)->GetSoundAt(0));
    EXPECT_EQ(4, m_sprite->UpdateAni(0));
    EXPECT_EQ(nullptr, m_sprite->GetAniProg().GetLastSound());
    // The program being played goes: the player holds none.
    m_sprite->SetAni(second, 0);
    EXPECT_EQ(1, Anis()->RemoveAnis("GAME", "_"));
    EXPECT_FALSE(m_sprite->HasAni());
    EXPECT_EQ(-1, m_sprite->UpdateAni(0));
}

TEST_F(AniFixture, AProgramWithoutCommandsStopsThePlayer)
{
    Play({{0, 0, 0, 0, 0, 0, 1, 0, 0, ""}});
    // Never loaded, so it has no commands. Setting it must also drop the program played before,
    // not leave that one running.
    CAni empty;
    m_sprite->SetAni(&empty, 1);
    EXPECT_FALSE(m_sprite->HasAni());
    EXPECT_EQ(-1, m_sprite->UpdateAni(0));
}

TEST_F(AniFixture, OverlayEnginesShareTheManager)
{
    CKel overlay;
    // The overlay uses the managers of the main engine, so it must end before that one; as a local
    // it is gone before TearDown.
    ASSERT_TRUE(overlay.InitAsSecondary(m_kel.get()));
    EXPECT_EQ(Anis(), overlay.GetAniMgr());
    CSprite* s = overlay.GetDynamicMgr()->AddSprite(2, 0, 0, 0, "NoLogic", 0);
    ASSERT_NE(nullptr, s);
    CAni* ani = Play({{0, 0, 0, 0, 0, 0, 1, 0, 0, ""}});
    s->SetAni(ani, 0);
    // Removed once through the shared manager, the program must be dropped by the sprites of both
    // engines.
    Anis()->RemoveAni(ani);
    EXPECT_FALSE(s->HasAni());
    EXPECT_FALSE(m_sprite->HasAni());
    overlay.Term();
    EXPECT_NE(nullptr, m_kel->GetAniMgr());
}

} // namespace

TEST_F(AniFixture, RepeatedUpdatesSkipWholeRepeatsExactly)
{
    // Looping (time delays around the step), ending, and moving (which never
    // repeats): the shortcut leaves what the updates one by one leave.
    const std::vector<std::vector<Cmd>> programs = {
        {{0, ANIACTION_NEXT, 0, 0, 0, 1500, 1, 0, 0, ""},
         {0, ANIACTION_NEXT, 0, 0, 0, 700, 2, 0, 0, ""},
         {0, ANIACTION_NONE, ANISTATE_LOOP, 0, 0, 300, 3, 0, 0, ""}},
        {{0, ANIACTION_NEXT, ANISTATE_IFLAST, 0, 0, 2500, 1, 0, 0, ""},
         {0, ANIACTION_NONE, ANISTATE_END, 0, 0, 0, 2, 0, 0, ""}},
        {{0, ANIACTION_NEXT, 0, ANICOORD_MOVE, 0, 900, 1, 1, -1, ""},
         {0, ANIACTION_NONE, ANISTATE_RESTART, 0, 0, 100, 9, 0, 0, ""}}};
    for (size_t k = 0; k < programs.size(); ++k)
        for (long n : {0L, 1L, 2L, 7L, 100L, 5001L, 32766L})
        {
            int got[6], want[6];
            for (int pass = 0; pass < 2; ++pass)
            {
                // Both passes must start from the same place and image, as the pass before has
                // moved them; Play then starts the program afresh.
                m_sprite->SetX(10);
                m_sprite->SetY(20);
                m_sprite->SetImage(0ul);
                Play(programs[k]);
                if (pass == 0)
                    for (long i = 0; i < n; ++i)
                        m_sprite->UpdateAni(1000);
                else
                    m_sprite->GetAniProg().UpdateTimes(1000, n);
                CAniProg& p = m_sprite->GetAniProg();
                int* out = pass == 0 ? want : got;
                // The delay left is compared too, so a shortcut that stops at the right command
                // but at the wrong moment within it still fails.
                int v[6] = {m_sprite->GetImageIndex(), p.GetCommandIndex(), (int)p.GetDelay(),
                            (int)p.IsFinished(),       m_sprite->GetX(),    m_sprite->GetY()};
                std::copy(v, v + 6, out);
            }
            EXPECT_TRUE(std::equal(want, want + 6, got)) << "program " << k << " n " << n;
        }
}
