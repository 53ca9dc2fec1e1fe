/*
 * Tests a building's timed job from setup to saved record: what Init accepts and how lightning
 * shortens it, how far one Update moves its clock, when it counts as complete, and which records
 * Load refuses. A job's clock moves only after StartJob. Update then adds a step worked out from
 * the global frame time and sub-state, and from the weather and keys that the fixture's services
 * report, so those have to be set before Update is called.
 */
#include <vector>

#include "game/town/HouseJob.h"
#include "tests/game/town/TownTestUtil.h"

using HouseJobTest = TownTest;

TEST_F(HouseJobTest, InitAndLightning)
{
    CHouseJob job;
    EXPECT_FALSE(job.Init(-1, JOBTYPE_CONSTRUCT, 1, 0, 15000, 1, false));
    EXPECT_FALSE(job.Init(0, 0, 0, 0, 15000, 1, false));
    EXPECT_FALSE(job.IsValid());
    ASSERT_TRUE(job.Init(2, JOBTYPE_CONSTRUCT, 1, 0, 15000, 1, true));
    EXPECT_EQ(job.GetDuration(), 7500u);
    EXPECT_TRUE(job.IsLightning());
    ASSERT_TRUE(job.Init(2, JOBTYPE_MEDICRESPOND, 0, 0, 8000, 0, true));
    EXPECT_EQ(job.GetDuration(), 8000u); // service jobs keep theirs
    // The halving drops the odd millisecond: 15001 / 2 gives 7500.
    ASSERT_TRUE(job.Init(2, JOBTYPE_HARVEST, 0, 0, 15001, 3, true));
    EXPECT_EQ(job.GetDuration(), 7500u);
    EXPECT_TRUE(job.IsFarmerJob());
    EXPECT_FALSE(job.IsContiniousJobType());
}

TEST_F(HouseJobTest, StepRules)
{
    struct Case
    {
        const char* pWhat;
        int nType;
        DWORD dwDelta;
        int nSubState;
        bool bRain, bSnow, bDevKey;
        DWORD dwStep;
    };
    // For painting and landscaping in bad weather the halved step is held at 5 or more: 16 / 2
    // stays 8, 11 / 2 is already 5, 6 / 2 = 3 is lifted to 5, and so is 0.
    const Case cases[] = {
        {"playing", JOBTYPE_CONSTRUCT, 16, 2, false, false, false, 16},
        {"rain halves painting", JOBTYPE_PAINT, 16, 2, true, false, false, 8},
        {"a halved step of 3 becomes 5", JOBTYPE_PAINT, 6, 2, true, false, false, 5},
        {"snow halves landscaping", JOBTYPE_LANDSCAPE, 11, 2, false, true, false, 5},
        {"even a still frame moves 5 in rain", JOBTYPE_LANDSCAPE, 0, 2, true, false, false, 5},
        {"rain does not slow building", JOBTYPE_CONSTRUCT, 16, 2, true, false, false, 16},
        {"level pass: 9 x delta", JOBTYPE_REPAIR, 10, 5, false, false, false, 90},
        {"level pass and the developer key: 16 x", JOBTYPE_REPAIR, 10, 5, false, false, true, 160},
        {"developer key: 8 x", JOBTYPE_REPAIR, 10, 2, false, false, true, 80},
        {"other sub-states stand still", JOBTYPE_REPAIR, 16, 3, false, false, false, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        g_dwDeltaTime = c.dwDelta;
        g_nPlaySubState = c.nSubState;
        m_Services.m_bDevMode = c.bDevKey;
        m_Services.m_bRain = c.bRain;
        m_Services.m_bSnow = c.bSnow;
        // The services are shared by the whole loop, so a key left down by one case would speed up
        // the next.
        m_Services.m_KeysDown.clear();
        if (c.bDevKey)
            m_Services.m_KeysDown.insert(TOWN_FASTFORWARD_KEY);
        CHouseJob job;
        // A duration of 100000 lies far above the largest step, 160, so no case runs into the end
        // of the job.
        ASSERT_TRUE(job.Init(0, c.nType, 1, 0, 100000, 1, false));
        EXPECT_FALSE(job.Update()); // not started: no step
        EXPECT_EQ(job.GetTime(), 0u);
        job.StartJob();
        job.Update();
        EXPECT_EQ(job.GetTime(), c.dwStep);
    }
    // The developer key counts only in developer mode.
    m_Services.m_bDevMode = false;
    g_nPlaySubState = 2;
    g_dwDeltaTime = 10;
    m_Services.m_KeysDown.insert(TOWN_FASTFORWARD_KEY);
    CHouseJob job;
    job.Init(0, JOBTYPE_REPAIR, 1, 0, 1000, 1, false);
    job.StartJob();
    job.Update();
    EXPECT_EQ(job.GetTime(), 10u);
}

TEST_F(HouseJobTest, CompletionAndPercent)
{
    CHouseJob job;
    ASSERT_TRUE(job.Init(0, JOBTYPE_INSPECT, 0, 0, 3, 1, false));
    EXPECT_EQ(job.GetPercentComplete(), 0);
    job.SetTime(1);
    // Percentages round to the nearest whole number: 33.3 gives 33, but 66.7 gives 67 where
    // cutting off would give 66.
    EXPECT_EQ(job.GetPercentComplete(), 33);
    job.SetTime(2);
    EXPECT_EQ(job.GetPercentComplete(), 67);
    EXPECT_FALSE(job.IsComplete());
    job.SetTime(3);
    EXPECT_FALSE(job.IsComplete()); // not started
    job.StartJob();
    EXPECT_TRUE(job.IsComplete());
    EXPECT_EQ(job.GetPercentComplete(), 100);
    EXPECT_FLOAT_EQ(job.GetPercentCompleteFloat(), 100.0f);
    // A complete job's clock stands.
    EXPECT_TRUE(job.Update());
    EXPECT_EQ(job.GetTime(), 3u);
    // A 15 s building at 16 ms frames completes on frame 938.
    ASSERT_TRUE(job.Init(0, JOBTYPE_CONSTRUCT, 1, 0, 15000, 1, false));
    job.StartJob();
    // The loop condition already runs the first Update, so the count begins at 1. After 937 frames
    // the clock is at 14992 ms, just short; the 938th brings it to 15008.
    int nFrames = 1;
    while (!job.Update())
        nFrames++;
    EXPECT_EQ(nFrames, 938);
    EXPECT_EQ(job.IncNumDisplayWorkers(), 1);
}

TEST_F(HouseJobTest, RecordRoundTripsWithDurationBeforeElapsed)
{
    CHouseJob job;
    ASSERT_TRUE(job.Init(5, JOBTYPE_UPGRADE, 2, 33, 12000, 4, true));
    job.StartJob();
    job.SetTime(777);
    job.IncNumDisplayWorkers();
    unsigned char a[HOUSEJOB_RECORD_SIZE] = {}, b[HOUSEJOB_RECORD_SIZE] = {};
    ASSERT_EQ(job.Save(a), a + HOUSEJOB_RECORD_SIZE);
    // 6000 is the 12000 passed to Init, halved by lightning. The total goes before the elapsed
    // 777, and saved records depend on that order.
    const uint32_t words[] = {5, JOBTYPE_UPGRADE, 2, 33, 4, 6000, 777, 1, 1, 1};
    for (size_t i = 0; i < 10; i++)
        EXPECT_EQ(WordAt(a, i * 4), words[i]) << "word " << i;
    CHouseJob back;
    ASSERT_EQ(back.Load(a), a + HOUSEJOB_RECORD_SIZE) << Town_GetLoadError();
    back.Save(b);
    // Saving the loaded job again and comparing bytes also covers fields that have no getter call
    // here.
    EXPECT_EQ(std::vector<unsigned char>(a, a + sizeof(a)),
              std::vector<unsigned char>(b, b + sizeof(b)));
    EXPECT_TRUE(back.IsJobStarted());
}

TEST_F(HouseJobTest, DamagedRecordsAreRefused)
{
    struct Case
    {
        uint32_t type, data, data2, workers;
    };
    // The values sit at or past the limits: building models run from 1 to 44, paint colors from 1
    // to 8, and workers end at 99. 0xFFFFFFFF is the word a worker count of -1 would leave.
    const Case cases[] = {
        {18, 0, 0, 0},
        {JOBTYPE_CONSTRUCT, 0, 0, 1},
        {JOBTYPE_CONSTRUCT, 45, 0, 1},
        {JOBTYPE_UPGRADE, 5, 1, 1},
        {JOBTYPE_FARMUPGRADE, 0, 66, 1},
        {JOBTYPE_PAINT, 9, 0, 1},
        {JOBTYPE_PAINT, 0, 0, 1},
        {JOBTYPE_REPAIR, 0, 0, 1},
        {JOBTYPE_INSPECT, 0, 0, 100},
        {JOBTYPE_INSPECT, 0, 0, 0xFFFFFFFF},
    };
    CHouseJob job;
    // The job starts out valid, so a refused Load that had already written part of its record
    // would show in the type or data checked below.
    ASSERT_TRUE(job.Init(1, JOBTYPE_PAINT, 3, 0, 9000, 2, false));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type * 1000 + c.data);
        unsigned char rec[HOUSEJOB_RECORD_SIZE] = {};
        SetWordAt(rec, 4, c.type);
        SetWordAt(rec, 8, c.data);
        SetWordAt(rec, 12, c.data2);
        SetWordAt(rec, 16, c.workers);
        EXPECT_EQ(job.Load(rec), nullptr);
        EXPECT_EQ(job.GetType(), JOBTYPE_PAINT);
        EXPECT_EQ(job.GetData(), 3);
    }
    // The highest model and worker count still pass. The remaining words are zero as in the
    // refused records, so those failed on their listed values alone.
    unsigned char ok[HOUSEJOB_RECORD_SIZE] = {};
    SetWordAt(ok, 4, JOBTYPE_CONSTRUCT);
    SetWordAt(ok, 8, 44);
    SetWordAt(ok, 16, 99);
    EXPECT_NE(job.Load(ok), nullptr);
    EXPECT_EQ(job.GetData(), 44);
}
