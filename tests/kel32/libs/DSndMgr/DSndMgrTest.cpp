/*
 * Checks the sound manager by what it answers and by the samples it renders, on a clock moved by
 * hand. Advancing the clock renders sound into a capture buffer, and clearing that buffer first
 * makes its start the zero point of a measurement. Fades and slides step only when UpdateEffects
 * or EndEffects is called, so the order of clock advance and update decides which level each
 * stretch of samples has. The volume table is filled by constructing a manager, and the error
 * reporting settings belong to the class, so both outlive a single manager.
 */
#include "kel32/libs/DSndMgr/DSndMgr.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/kel32/libs/DSndMgr/DSndTestUtil.h"

namespace
{

// Expected gain in 256ths for a volume percent. The percent indexes the table unchecked, so it
// must lie in 0 to 100, and a manager must have been constructed before to fill the table.
int Level(int percent)
{
    return macDirectSoundBuffer::VolumeToLevel(VolumePercentToDBTable[percent]);
}

// Walks the manager's live list, so finished or replaced effects no longer count; EFFECT_ALL
// matches each type.
int CountEffects(CDirectSoundMgr& mgr, enEffects type)
{
    int n = 0;
    for (CDirectSoundMgr::CBaseEffect* e = mgr.GetEffectList()->GetFirst(); e; e = e->Next())
        if (type == EFFECT_ALL || e->GetType() == type)
            ++n;
    return n;
}

// Copies the instance pointers in list order. The copy keeps that order while later calls hand
// instances out in turn, but the pointers dangle once the buffer is destroyed.
std::vector<CDirectSoundBufferInst*> Instances(CDirectSoundBuffer* b)
{
    std::vector<CDirectSoundBufferInst*> v;
    for (CInstBufItem* it = b->GetInstList()->GetFirst(); it; it = it->Next())
        v.push_back(it->GetInst());
    return v;
}

TEST(VolumeTable, RowsAndWayBack)
{
    CDirectSoundMgr mgr; // fills the table
    // Each halving of the percent costs 1000: 50 gives -1000 and 25 gives -2000. Fractions are cut
    // toward zero, and 0 percent is pinned to -10000.
    struct
    {
        int percent, db;
    } rows[] = {{0, -10000}, {1, -6643}, {10, -3321}, {25, -2000}, {40, -1321}, {50, -1000},
                {70, -514},  {75, -415}, {90, -152},  {99, -14},   {100, 0}};
    for (auto& r : rows)
        EXPECT_EQ(VolumePercentToDBTable[r.percent], r.db) << r.percent;
    // The way back is not exact everywhere: 99 percent is -14 in the table, yet -14 comes back as
    // 100. Positive values, as used for pan, come back negated.
    struct
    {
        int db, percent;
    } back[] = {{0, 100},    {-1000, 50}, {-514, 70}, {-14, 100},
                {-10000, 0}, {-1321, 40}, {1000, -50}};
    for (auto& b : back)
        EXPECT_EQ(VolumeDBToPercent(b.db), b.percent) << b.db;
}

class ManagerTest : public CaptureFixture
{
};

TEST_F(ManagerTest, VolumeAndPanPercent)
{
    CDirectSoundBuffer* b = Constant(1000, 100);
    ASSERT_NE(b, nullptr);
    // Out-of-range percents are clamped, and 99 reads back as 100 because the getter converts from
    // the table's -14.
    struct
    {
        int set, get;
    } volumes[] = {{150, 100}, {-5, 0}, {40, 40}, {99, 100}, {50, 50}};
    for (auto& v : volumes)
    {
        EXPECT_TRUE(b->SetVolume(v.set));
        EXPECT_EQ(b->GetVolume(), v.get) << v.set;
    }
    EXPECT_TRUE(b->SetPan(50));
    EXPECT_EQ(b->GetDSB()->GetPanLevel(), macDirectSoundBuffer::PanToLevel(1000));
    // Pan 50 goes in as 1000 but reads back as 937, hence 47 percent: a pan between the ends does
    // not survive the round trip. Only the ends and the middle are expected back exactly.
    EXPECT_EQ(b->GetPanDB(), 937);
    EXPECT_EQ(b->GetPan(), 47);
    b->SetPan(-100);
    EXPECT_EQ(b->GetPanDB(), -10000);
    EXPECT_EQ(b->GetPan(), -100);
    b->SetPan(-250);
    EXPECT_EQ(b->GetPan(), -100);
    b->SetPan(0);
    EXPECT_EQ(b->GetPan(), 0);
}

TEST_F(ManagerTest, LevelsHeardInTheCapture)
{
    CDirectSoundBuffer* b = Constant(16000, 1000);
    // Pan lowers the side it moves away from and leaves the other alone. In the last row the left
    // gain is the volume level times 232 / 256, cut to an integer before it scales the sample, so
    // the order of the divisions matters.
    struct
    {
        int volume, pan, left, right;
    } cases[] = {
        {100, 0, 16000, 16000},
        {50, 0, 16000 * Level(50) / 256, 16000 * Level(50) / 256},
        {100, 100, 0, 16000},
        {100, -100, 16000, 0},
        {50, 50, 16000 * (Level(50) * 232 / 256) / 256, 16000 * Level(50) / 256},
    };
    for (auto& c : cases)
    {
        plat::audio::CaptureClear();
        // The qualified name picks the instance's own Play with volume, pan and loop arguments,
        // whatever Play the buffer class declares itself.
        ASSERT_TRUE(b->CDirectSoundBufferInst::Play(c.volume, c.pan, 0, 0));
        plat::AdvanceManualClock(20);
        int l, r;
        FrameAt(plat::audio::CaptureSamples(), 10, &l, &r);
        EXPECT_NEAR(l, c.left, 1) << c.volume << " " << c.pan;
        EXPECT_NEAR(r, c.right, 1) << c.volume << " " << c.pan;
        // The sound lasts 1000 ms and only 20 have passed; without the stop the next Play would
        // fail on a busy instance.
        b->Stop();
    }
}

TEST_F(ManagerTest, LoopIsGaplessUntilStop)
{
    // A period of 147 different values from -14000 to 15200, so a dropped, repeated or inserted
    // frame at the seam shows up as a wrong sample.
    std::vector<int16_t> ramp(147);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<int16_t>(i * 200 - 14000);
    WAVEFORMATEX f = Format(44100, 1, 16);
    CDirectSoundBuffer* b = m_mgr.CreateBufferFromSplitWaveData(
        &f, reinterpret_cast<const unsigned char*>(ramp.data()),
        static_cast<unsigned long>(ramp.size() * 2), 0x100EA, 0);
    ASSERT_NE(b, nullptr);
    plat::audio::CaptureClear();
    ASSERT_TRUE(b->CDirectSoundBufferInst::Play(100, 0, 0, 1));
    plat::AdvanceManualClock(100);
    unsigned long status = 0;
    b->GetDSB()->GetStatus(&status);
    // The playing bit (1) and the looping bit (4) together.
    EXPECT_EQ(status, 5u);
    std::vector<int16_t> out = plat::audio::CaptureSamples();
    // 100 ms at 44100 Hz are 4410 stereo frames, which is exactly 30 rounds of the 147-sample
    // ramp.
    ASSERT_EQ(out.size(), 4410u * 2);
    for (size_t i = 0; i < 4410; ++i)
        ASSERT_EQ(out[2 * i], ramp[i % ramp.size()]) << i;

    EXPECT_TRUE(b->Stop());
    b->GetDSB()->GetStatus(&status);
    EXPECT_EQ(status, 0u);
    EXPECT_FALSE(b->IsPlaying());
    plat::audio::CaptureClear();
    plat::AdvanceManualClock(50);
    for (int16_t v : plat::audio::CaptureSamples())
        ASSERT_EQ(v, 0);
}

// The manager's close, as at the program's end, with two sounds playing (one
// at half volume, panned): each side ramps down to silence over a few
// milliseconds, never a step from mid-wave to nothing.
TEST_F(ManagerTest, CloseFadesWhatSoundsOut)
{
    CDirectSoundBuffer* a = Constant(-16000, 1000);
    CDirectSoundBuffer* b = Constant(12000, 1000);
    ASSERT_TRUE(a->CDirectSoundBufferInst::Play(100, 0, 0, 1));
    ASSERT_TRUE(b->CDirectSoundBufferInst::Play(50, 40, 0, 1));
    plat::AdvanceManualClock(30);
    plat::audio::CaptureClear();
    m_mgr.Term();
    plat::AdvanceManualClock(30);
    const std::vector<int16_t> out = plat::audio::CaptureSamples();
    // At least 10 ms of stereo frames, so the loop below covers the whole time the ramp may take.
    ASSERT_GE(out.size(), 2u * 441);
    for (int side = 0; side < 2; ++side)
    {
        // The louder sound is negative, so the mix starts below zero and -first is a positive size
        // for the step limit.
        const int first = out[side];
        EXPECT_LT(first, -4000) << side;
        size_t last = 0; // the last frame that sounds
        for (size_t i = 0; i < out.size() / 2; ++i)
        {
            if (out[2 * i + side] != 0)
                last = i;
            if (i > 0)
            {
                // Neighbours on one side are two samples apart. A start of -12000 allows steps of
                // 120, so reaching zero takes at least 100 frames, which is the lower bound
                // checked after the loop.
                ASSERT_LE(std::abs(out[2 * i + side] - out[2 * i - 2 + side]), -first / 100)
                    << "side " << side << " frame " << i;
            }
        }
        EXPECT_GE(last, 100u) << side;
        EXPECT_LE(last, 441u) << side; // within 10 ms
    }
}

TEST_F(ManagerTest, FadeFollowsTheTableInTime)
{
    CDirectSoundBuffer* b = Constant(16000, 2000);
    ASSERT_TRUE(b->CDirectSoundBufferInst::Play(100, 0, 0, 1));
    plat::audio::CaptureClear();
    ASSERT_TRUE(b->FadeVolume(0, 1000, 1));
    for (unsigned t = 0; t < 1000; t += 50)
    {
        // The clock moves first, so these 50 ms are rendered at the level set by the previous
        // update. The stretch from 450 to 500 ms therefore sounds at 55 percent, and only the
        // update after it sets 50.
        plat::AdvanceManualClock(50);
        // 0xFFFFFFFF stands for the current clock time; taken literally it would end the fade in
        // the first step.
        m_mgr.UpdateEffects(0xFFFFFFFFu);
        if (t + 50 == 500)
        {
            EXPECT_EQ(b->GetVolume(), 50);
        }
    }
    EXPECT_EQ(CountEffects(m_mgr, EFFECT_ALL), 0);
    // The last argument of FadeVolume asked for a stop once the target is reached.
    EXPECT_FALSE(b->IsPlaying());
    // Renders one more stretch after the fade so that the silence at 1025 ms can be sampled.
    plat::AdvanceManualClock(50);
    std::vector<int16_t> out = plat::audio::CaptureSamples();
    for (unsigned t = 0; t < 1000; t += 50)
    {
        int percent = 100 - static_cast<int>(t) / 10;
        int l, r;
        // The middle of each stretch, well away from the level changes at its edges.
        FrameAt(out, t + 25, &l, &r);
        EXPECT_NEAR(l, 16000 * Level(percent) / 256.0, 0.5) << "at " << t << " ms";
    }
    int l, r;
    FrameAt(out, 1025, &l, &r);
    EXPECT_EQ(l, 0);
}

TEST_F(ManagerTest, FadeOfAStoppedSoundEndsWithoutTouchingIt)
{
    CDirectSoundBuffer* b = Constant(1000, 100);
    b->PlayInst();
    b->FadeVolume(0, 1000, 0);
    // The 100 ms sound has ended by itself, with the fade only a fifth through. The update drops
    // the effect without a step, so the volume stays 100 and not 80.
    plat::AdvanceManualClock(200);
    EXPECT_EQ(m_mgr.UpdateEffects(0xFFFFFFFFu), 1);
    EXPECT_EQ(CountEffects(m_mgr, EFFECT_ALL), 0);
    EXPECT_EQ(b->GetVolume(), 100);
    EXPECT_EQ(m_mgr.UpdateEffects(0xFFFFFFFFu), 0);
}

TEST_F(ManagerTest, EffectsReplaceTheirOwnTypeAndStepOncePerTime)
{
    CDirectSoundBuffer* b = Constant(1000, 1000);
    b->CDirectSoundBufferInst::Play(100, 0, 0, 1);
    b->FadeVolume(0, 1000, 0);
    b->FadeVolume(20, 1000, 0);
    EXPECT_EQ(CountEffects(m_mgr, EFFECT_VOLUME), 1);
    b->SlidePan(-100, 100, 1000, 0);
    EXPECT_EQ(CountEffects(m_mgr, EFFECT_VOLUME), 1);
    EXPECT_EQ(CountEffects(m_mgr, EFFECT_PAN), 1);
    EXPECT_EQ(b->GetPan(), -100);

    // An explicit time steps the effects without moving the clock. The second fade replaced the
    // first before any step, so it runs from 100 to 20 and is at 60 halfway.
    unsigned now = plat::TickMs() + 500;
    m_mgr.UpdateEffects(now);
    EXPECT_EQ(b->GetVolumeDB(), VolumePercentToDBTable[60]);
    // A marker value: a second step at the same time would overwrite it with 60 percent.
    b->SetVolume(10);
    m_mgr.UpdateEffects(now); // same time: nothing stepped
    EXPECT_EQ(b->GetVolume(), 10);

    b->FadeVolume(30, 0, 0); // at once
    EXPECT_EQ(b->GetVolume(), 30);
    EXPECT_EQ(CountEffects(m_mgr, EFFECT_VOLUME), 0);
    m_mgr.EndEffects(); // the slide jumps to its target
    EXPECT_EQ(b->GetPan(), 100);
    EXPECT_EQ(CountEffects(m_mgr, EFFECT_ALL), 0);
}

TEST_F(ManagerTest, InstancesAreReusedIdleLongestFirst)
{
    CDirectSoundBuffer* b = Constant(1000, 100);
    // The first play uses the buffer itself, which is its own first instance; the next two find it
    // busy and add duplicates, giving three channels.
    ASSERT_TRUE(b->PlayInst());
    EXPECT_TRUE(b->IsPlaying());
    ASSERT_TRUE(b->PlayInst());
    ASSERT_TRUE(b->PlayInst());
    std::vector<CDirectSoundBufferInst*> order = Instances(b);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], b); // played first, idle longest
    for (CDirectSoundBufferInst* i : order)
        EXPECT_TRUE(i->IsPlaying());
    EXPECT_EQ(plat::audio::GetChannelCount(), 3u);

    // Past the 100 ms length, so all three instances are idle. Each one handed out goes behind the
    // others, which makes the fourth request return the first again without a new channel.
    plat::AdvanceManualClock(200);
    EXPECT_EQ(b->GetFreeInst(), b);
    EXPECT_EQ(b->GetFreeInst(), order[1]);
    EXPECT_EQ(b->GetFreeInst(), order[2]);
    EXPECT_EQ(b->GetFreeInst(), b);
    EXPECT_EQ(plat::audio::GetChannelCount(), 3u);

    // A reused instance gets the sound's defaults back.
    order[1]->SetVolume(10);
    order[1]->SetPan(-100);
    // The fourth request above took b, so order[1] is next in turn.
    EXPECT_EQ(b->GetFreeInst(), order[1]);
    EXPECT_EQ(order[1]->GetVolume(), 100);
    EXPECT_EQ(order[1]->GetPan(), 0);
    EXPECT_EQ(order[1]->GetDuration(), 100u);
}

TEST_F(ManagerTest, PlayWithSettingsLoopsWithoutFrequencyControl)
{
    CDirectSoundBuffer* b = Constant(1000, 100);
    EXPECT_EQ(b->PlayInst(70, 0, 0, 1), 1);
    // Ten times the sound's length, so a status of still playing proves the loop.
    plat::AdvanceManualClock(1000);
    unsigned long status = 0;
    b->GetDSB()->GetStatus(&status);
    EXPECT_EQ(status, 5u);
    // Frequency changes are refused with 0 on this buffer and leave the original rate in place.
    EXPECT_EQ(b->AdjustFrequency(50), 0);
    EXPECT_EQ(b->GetFrequency(), 44100u);
    EXPECT_EQ(b->SetFrequency(22050), 0);
    // A second play of a busy instance fails; PlayInst makes a duplicate.
    EXPECT_EQ(b->Play(), 0);
    EXPECT_EQ(b->PlayInst(100, 0, 30, 0), 1);
    m_mgr.StopAll();
    EXPECT_FALSE(b->IsPlaying());
}

TEST_F(ManagerTest, DestroyWithFadeAndDuplicatesLeavesNothing)
{
    CDirectSoundBuffer* keep = Constant(1000, 500);
    CDirectSoundBuffer* b = Constant(1000, 500);
    b->PlayInst();
    b->PlayInst();
    b->PlayInst();
    // Three fades, one for each instance, plus the one on keep. Destroying the buffer has to take
    // its three out of the manager's list as well, or they would refer to instances that are gone.
    for (CDirectSoundBufferInst* i : Instances(b))
        i->FadeVolume(0, 1000, 1);
    keep->PlayInst();
    keep->FadeVolume(0, 1000, 0);
    EXPECT_EQ(plat::audio::GetChannelCount(), 4u);
    m_mgr.DestroyBuffer(b);
    EXPECT_EQ(plat::audio::GetChannelCount(), 1u);
    EXPECT_EQ(CountEffects(m_mgr, EFFECT_ALL), 1);
    // New sounds go in at the head, so b stood before keep; its removal must leave keep as both
    // first and last.
    EXPECT_EQ(m_mgr.GetBufList()->GetFirst(), keep);
    EXPECT_EQ(keep->Next(), nullptr);
    m_mgr.Term();
    EXPECT_EQ(plat::audio::GetChannelCount(), 0u);
    EXPECT_FALSE(m_mgr.IsValid());
}

TEST_F(ManagerTest, CreationRefusals)
{
    WAVEFORMATEX f = Format(22050, 1, 16);
    EXPECT_EQ(m_mgr.CreateBuffer(&f, 0, 0), nullptr);
    EXPECT_EQ(m_mgr.CreateBuffer(nullptr, 100, 0), nullptr);
    // Any tag other than 1, which is PCM, is tried here through the value 2.
    f.wFormatTag = 2;
    EXPECT_EQ(m_mgr.CreateBuffer(&f, 100, 0), nullptr);
    f = Format(22050, 1, 16);
    // The duration is derived from this rate; at zero the buffer is still created and reports 0
    // instead.
    f.nAvgBytesPerSec = 0;
    CDirectSoundBuffer* b = m_mgr.CreateBuffer(&f, 100, 0);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->GetDuration(), 0u);
    EXPECT_EQ(m_mgr.GetBufList()->GetFirst(), b);
    f = Format(22050, 1, 16);
    // 22050 Hz in 16-bit mono is 44100 bytes a second, so 4410 bytes last 100 ms.
    CDirectSoundBuffer* c = m_mgr.CreateBuffer(&f, 4410, 0);
    EXPECT_EQ(m_mgr.GetBufList()->GetFirst(), c); // new sounds at the head
    EXPECT_EQ(c->GetDuration(), 100u);
    EXPECT_EQ(c->GetOrigFrequency(), 22050u);
    WAVEFORMATEX back;
    EXPECT_TRUE(c->GetFormat(&back, sizeof(back), nullptr));
    EXPECT_EQ(back.nSamplesPerSec, 22050u);
}

TEST_F(ManagerTest, PrimaryBufferByCooperativeLevel)
{
    EXPECT_EQ(m_mgr.SetupPrimaryDsb(), 1);
    macDirectSoundBuffer* p = m_mgr.GetPrimaryBuffer();
    EXPECT_NE(p, nullptr);
    // A repeated setup succeeds and keeps the same primary buffer.
    EXPECT_EQ(m_mgr.SetupPrimaryDsb(), 1);
    EXPECT_EQ(m_mgr.GetPrimaryBuffer(), p);
    WAVEFORMATEX f = Format(44100, 2, 16);
    EXPECT_EQ(m_mgr.SetPrimaryBufferFormat(&f), 1);
    EXPECT_EQ(m_mgr.SetPrimaryBufferVolume(50), 1);
    EXPECT_EQ(m_mgr.GetPrimaryBufferVolumeDB(), -1000);
    EXPECT_EQ(m_mgr.GetPrimaryBufferVolume(), 50);
    EXPECT_EQ(m_mgr.LoopPrimaryBuffer(), 1);

    // At the normal cooperative level the primary buffer is refused, and the volume getter answers
    // 0 without one.
    CDirectSoundMgr normal;
    ASSERT_TRUE(normal.Init(nullptr, DSSCL_NORMAL, 0));
    EXPECT_EQ(normal.SetupPrimaryDsb(), 0);
    EXPECT_EQ(normal.GetPrimaryBuffer(), nullptr);
    EXPECT_EQ(normal.GetPrimaryBufferVolume(), 0);
}

TEST(ManagerClosed, EverythingAnswersZero)
{
    // Init is never called, so each call must cope with having no device, including Term at the
    // end.
    CDirectSoundMgr mgr;
    WAVEFORMATEX f;
    std::memset(&f, 0, sizeof(f));
    f.wFormatTag = 1;
    unsigned char data[4] = {0};
    EXPECT_FALSE(mgr.IsValid());
    EXPECT_EQ(mgr.CreateBuffer(&f, 100, 0), nullptr);
    EXPECT_EQ(mgr.CreateBufferFromSplitWaveData(&f, data, 4, 0, 0), nullptr);
    EXPECT_EQ(mgr.UpdateEffects(0), 0);
    EXPECT_EQ(mgr.SetupPrimaryDsb(), 0);
    EXPECT_EQ(mgr.Compact(), 0);
    EXPECT_EQ(mgr.OnRestoreAll(), 0);
    EXPECT_STREQ(mgr.GetSoundDeviceName(), "");
    mgr.StopAll();
    mgr.Term();
}

// The output callbacks capture nothing, so they leave their arguments here for the checks.
std::string g_trace, g_message, g_caption;
int g_style;

TEST(ManagerErrors, ReportForms)
{
    CDirectSoundMgr::SetErrorOutput([](const char* t) { g_trace = t; },
                                    [](const char* t, const char* c, int s)
                                    {
                                        g_message = t;
                                        g_caption = c;
                                        g_style = s;
                                        return 7;
                                    });
    // With reporting off, nothing is traced and the answer is 0.
    EXPECT_EQ(CDirectSoundMgr::ReportError("snd.cpp", 12, -108), 0);
    EXPECT_EQ(g_trace, "");
    CDirectSoundMgr::SetErrorReporting(1, 0, 0, 0);
    EXPECT_EQ(CDirectSoundMgr::ReportError("snd.cpp", 12, -108), 0);
    // The code is printed as its low 16 bits: 65536 - 108 = 65428.
    EXPECT_EQ(g_trace, "snd.cpp, line 12: DSERR_OUTOFMEMORY (65428) - No message\n");
    CDirectSoundMgr::ReportError(nullptr, 12, -108);
    EXPECT_EQ(g_trace, "DSERR_OUTOFMEMORY (65428) - No message\n");
    CDirectSoundMgr::ReportError("snd.cpp", 0, 0);
    EXPECT_EQ(g_trace, "DS_OK (0) - No error\n");
    CDirectSoundMgr::ReportError("snd.cpp", 3, -999);
    EXPECT_EQ(g_trace, "snd.cpp, line 3: Unknown Error Code (64537) - Unknown Error Message\n");
    CDirectSoundMgr::SetErrorReporting(0, 1, 0, 0);
    // In the message form the callback's own answer is passed back, here 7.
    EXPECT_EQ(CDirectSoundMgr::ReportError("snd.cpp", 12, -150), 7);
    EXPECT_EQ(g_message, "snd.cpp, line 12\n\nDSERR_BUFFERLOST (65386)\n\nNo message");
    EXPECT_EQ(g_caption, "DirectSoundMgr");
    EXPECT_EQ(g_style, 48);
    // These settings are shared by all managers, so they are put back for the tests that follow.
    CDirectSoundMgr::SetErrorReporting(0, 0, 0, 0);
    CDirectSoundMgr::SetErrorOutput(nullptr, nullptr);
}

TEST(ManagerEnum, DeviceNameStaysEmpty)
{
    CDirectSoundMgr mgr;
    // 1 asks for the next device and 0 ends the enumeration. The named driver ends it, yet the
    // manager's device name is not filled in.
    EXPECT_EQ(CDirectSoundMgr::DSEnumProc(nullptr, "desc", "", &mgr), 1);
    EXPECT_EQ(CDirectSoundMgr::DSEnumProc(nullptr, "desc", nullptr, &mgr), 1);
    EXPECT_EQ(CDirectSoundMgr::DSEnumProc(nullptr, "desc", "Emu10k1m.sys", &mgr), 0);
    EXPECT_STREQ(mgr.GetSoundDeviceName(), "");
}

} // namespace
