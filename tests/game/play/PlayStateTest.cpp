// The play state's tables: the delays of the win, the earnings and the
// wind-down after a win, the cover sprites' level of each mode and track,
// the texts of the frames-per-second line; sub-states without an entry, the
// schedule, and a state that never entered; the ambient track and its record.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "game/play/AmbientMgr.h"
#include "game/play/PlayState.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"

TEST(PlayDelays, WinDelayByWhoTalks)
{
    struct Row
    {
        bool bMayor, bForeman;
        DWORD dwStop; // the mayor's stop time; now is 10000
        DWORD dwWant;
    };
    const Row rows[] = {
        {false, false, 0, 100},           {false, true, 0, 500},
        {true, false, 0, 2500},           {true, true, 0, 2500},
        {true, false, 10000, 2500},       {true, false, 10001, 501},
        {true, false, 10100, 600},        {true, false, 11000, 1500},
        {true, false, 14500, 5000},       {true, false, 15250, 5000},
        {true, true, 10000 + 4499, 4999},
    };
    for (const Row& r : rows)
        EXPECT_EQ(r.dwWant, Play_WinDelay(r.bMayor, r.bForeman, 10000, r.dwStop))
            << r.bMayor << r.bForeman << " " << r.dwStop;
}

TEST(PlayDelays, EarningsAndWindDown)
{
    EXPECT_EQ(250u, Play_EarningsDelay(false, 10000, 90000));
    EXPECT_EQ(1500u, Play_EarningsDelay(true, 10000, 0));
    EXPECT_EQ(1500u, Play_EarningsDelay(true, 10000, 10000));
    EXPECT_EQ(510u, Play_EarningsDelay(true, 10000, 10010));
    EXPECT_EQ(1500u, Play_EarningsDelay(true, 10000, 11000));
    EXPECT_EQ(5000u, Play_EarningsDelay(true, 10000, 60000));
    // Sub-state 5 lasts at least 3100 ms.
    const DWORD want[][2] = {{0, 3100},   {25, 3075},  {2999, 101},
                             {3000, 100}, {3001, 100}, {90000, 100}};
    for (const auto& w : want)
        EXPECT_EQ(w[1], Play_PrePassDelay(w[0])) << w[0];
}

TEST(PlayCover, LevelIndexByModeAndTrack)
{
    const int endless[] = {33, 34, 36, 37, 40, 41, 42, 45};
    for (int n = 1; n <= 8; n++)
        EXPECT_EQ(endless[n - 1], Play_CoverIndex(5, 1, n)) << n;
    for (int n = 1; n <= 10; n++)
        EXPECT_EQ(69 + n, Play_CoverIndex(7, 0, n)) << n;
    // The bonus rule comes after the endless one.
    EXPECT_EQ(70, Play_CoverIndex(7, 1, 1));
    const int same[][3] = {{2, 0, 1},  {2, 0, 45}, {5, 1, 9}, {5, 1, 0},
                           {7, 0, 11}, {7, 0, 0},  {5, 0, 3}};
    for (const auto& s : same)
        EXPECT_EQ(s[2], Play_CoverIndex(s[0], s[1], s[2])) << s[0] << " " << s[1];
}

TEST(PlayFps, InstructionSetAndColourFormat)
{
    const struct
    {
        int nForced, nDetected;
        const char* pWant;
    } sets[] = {{4, 0, "SSE2"},       {7, 0, "SSE2"},    {3, 4, "SSE CMOVE"}, {2, 4, "MMX"},
                {1, 4, "MMX"},        {0, 4, "386"},     {-1, 4, "SSE2"},     {-1, 0, "386"},
                {-1, -1, "No Force"}, {-2, 4, "Unknown"}};
    for (const auto& s : sets)
        EXPECT_STREQ(s.pWant, Play_InstructionSetName(s.nForced, s.nDetected))
            << s.nForced << " " << s.nDetected;
    const struct
    {
        int d, rr, gr, br, rl, gl;
        const char* pWant;
    } formats[] = {{32, 0, 0, 0, 16, 8, "32 bit"},      {24, 0, 0, 0, 16, 8, "24 bit"},
                   {16, 3, 3, 3, 10, 5, "16 bit 555"},  {16, 3, 2, 3, 11, 5, "16 bit 565"},
                   {16, 3, 3, 3, 11, 5, "16 bit ???"},  {16, 0, 0, 0, 0, 0, "16 bit ???"},
                   {8, 0, 0, 0, 0, 0, "Unknown Depth"}, {-1, 0, 0, 0, 0, 0, "Unknown"}};
    char sz[32];
    for (const auto& f : formats)
    {
        Play_ColourFormatName(f.d, f.rr, f.gr, f.br, f.rl, f.gl, sz, sizeof(sz));
        EXPECT_STREQ(f.pWant, sz) << f.d;
    }
    // The buffer is never overrun.
    char szSmall[4];
    Play_ColourFormatName(16, 3, 2, 3, 11, 5, szSmall, sizeof(szSmall));
    EXPECT_STREQ("16 ", szSmall);
}

TEST(PlaySubStates, NumbersWithoutEntryAndTheSchedule)
{
    CPlayState play;
    g_dwGameTime = 5000;
    EXPECT_TRUE(play.SetSubState(PLAYSUB_PLAY));
    EXPECT_EQ(PLAYSUB_PLAY, g_nPlaySubState);
    for (int n : {0, 3, 4, 15, 98, -1})
    {
        EXPECT_FALSE(play.SetSubState(n)) << n;
        EXPECT_EQ(0, play.GetSubState()) << n;
    }
    // A schedule replaces the one before it, due from the game time.
    play.SetSubStateDelay(PLAYSUB_INTRO_GO, 500);
    play.SetSubStateDelay(PLAYSUB_LEVEL_PREPASS, 100);
    EXPECT_TRUE(play.ExistSubStateDelay());
    EXPECT_EQ(PLAYSUB_LEVEL_PREPASS, play.GetDelaySubState());
    EXPECT_EQ(5100u, play.GetDelaySubStateTime());
    EXPECT_TRUE(play.IsOkToSetGameOver());
    g_dwGameTime = 0;
    g_nPlaySubState = 0;
}

TEST(PlayAmbient, AThemeWithoutATrackChangesNothing)
{
    // The town's theme is the map's; no engine, so a track that would start
    // is seen only by the manager's names (the picture fails, the names stay).
    g_MapMgr.m_MapDisplay.Init("Level01", "Desert");
    ASSERT_STREQ("Desert", g_MapMgr.GetTheme());
    CPlayState play;
    play.StartDefaultAmbientTrackForCurLevel();
    EXPECT_STREQ("", g_AmbientMgr.GetName());
    EXPECT_STREQ("", g_AmbientMgr.GetPendingName());
    g_MapMgr.Term();
}

TEST(AmbientRecord, RoundTripsAndRefusesUnterminatedNames)
{
    CAmbientMgr mgr;
    std::string sPath(63, 'P'), sName(63, 'N');
    mgr.Clear();
    // Without an engine nothing loads: the names are set through a record.
    unsigned char rec[AMBIENT_RECORD_SIZE] = {};
    std::memcpy(rec, sPath.c_str(), 63);
    std::memcpy(rec + 64, sName.c_str(), 63);
    EXPECT_EQ(rec + AMBIENT_RECORD_SIZE, mgr.Load(rec));
    EXPECT_EQ(sPath, mgr.GetPath());
    EXPECT_EQ(sName, mgr.GetName());
    unsigned char out[AMBIENT_RECORD_SIZE + 4];
    std::memset(out, 0xEE, sizeof(out));
    EXPECT_EQ(out + AMBIENT_RECORD_SIZE, mgr.Save(out));
    EXPECT_EQ(0, std::memcmp(rec, out, AMBIENT_RECORD_SIZE));
    EXPECT_EQ(0xEE, out[AMBIENT_RECORD_SIZE]);
    EXPECT_EQ(nullptr, mgr.Save(nullptr));
    EXPECT_EQ(nullptr, mgr.Load(nullptr));

    for (int at : {0, 64})
    {
        unsigned char bad[AMBIENT_RECORD_SIZE];
        std::memcpy(bad, rec, sizeof(bad));
        std::memset(bad + at, 'X', 64);
        EXPECT_EQ(nullptr, mgr.Load(bad)) << at;
        EXPECT_EQ(sName, mgr.GetName()) << at;
    }
    mgr.Clear();
}
