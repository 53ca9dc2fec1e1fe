// The saved game's record chain on the engine (memory device): records at
// their sizes, a chain read back writes the same bytes, every cut and a
// write without room fail whole, the trailer's refusals, the ignore time
// across two clock starts, and the refreshes that wait for a quiet moment.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsValues.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/talk/Person.h"
#include "game/play/PlayChain.h"
#include "game/play/PlayState.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "platform/PlatBytes.h"
#include "platform/PlatTime.h"
#include "tests/game/play/PlayWiring.h"
#include "tests/support/KelStart.h"

namespace
{

// Sprite logic that does nothing, so a sprite added with it simply stays in place while the
// refreshes are tried.
int StandStill(CDynamic*)
{
    return 0;
}

// Saves and loads through m_play, while most of what the chain holds lives in globals. SetUp
// therefore gives these known values, and TearDown ends the advisors and the engine and clears
// what the tests set.
class PlayChain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The clock is fixed at 100000 before the engine starts, so the ignore time can be checked
        // to the millisecond.
        plat::SetManualClock(true, 100000);
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 64, 48, KELFLAG_NOSOUND));
        PlayTest_WireNeighbours();
        // Track and mode must agree with those given to Init below, because a load refuses a level
        // record whose track or mode differs from the chosen one.
        g_Level.Chosen.nTrack = 2;
        g_Level.Chosen.nMode = 0;
        ASSERT_TRUE(g_LevelMgr.Init(4, 0, 2));
        g_Level.Chosen.nLevel = 4;
        std::strcpy(g_PlaySession.sGameGuid, "{0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0}");
        g_dwIgnoreClickTime = 0;
        m_play.SetSubState(PLAYSUB_PLAY);
    }
    void TearDown() override
    {
        // The pointer may refer to m_play, which goes with the fixture, so it is cleared here.
        g_pPlayState = nullptr;
        g_Person.Term();
        g_Worker.Term();
        g_Kel.Term();
        g_nPlaySubState = 0;
        g_dwIgnoreClickTime = 0;
        g_PlaySession.bDoTravelScreen = false;
        plat::SetManualClock(false);
    }
    std::vector<unsigned char> Chain()
    {
        // The buffer starts at the full save size and is cut down to what was written. A failed
        // write gives an empty chain and a test failure.
        std::vector<unsigned char> buf(SAVEFILE_SIZE);
        unsigned char* p = m_play.Save(buf.data(), buf.data() + buf.size());
        EXPECT_TRUE(p);
        buf.resize(p ? (size_t)(p - buf.data()) : 0);
        return buf;
    }
    // The trailer's word n (1-based) of a chain.
    static size_t Word(const std::vector<unsigned char>& c, int n)
    {
        // The trailer is the last record, so its words are found from the end whatever the sizes
        // before it. Word 42 lies 4 * 41 = 164 bytes into the trailer.
        return c.size() - PLAYCHAIN_TRAILER_SIZE + 4 * (size_t)(n - 1);
    }
    const unsigned char* Load(const std::vector<unsigned char>& c, PlayChainReport* pRep = nullptr)
    {
        return m_play.Load(c.data(), c.data() + c.size(), pRep);
    }

    CPlayState m_play;
};

TEST_F(PlayChain, RecordsInOrderAtTheirSizesAndReadBackTheSame)
{
    const std::vector<unsigned char> c = Chain();
    PlayChainReport rep;
    // Success returns the address after the last byte read, so this also shows that nothing of the
    // chain is left over.
    ASSERT_EQ(c.data() + c.size(), Load(c, &rep)) << PlayChain_LastError();
    ASSERT_EQ(PLAYCHAIN_NUM_RECORDS, rep.nRecords);
    const size_t want[][2] = {{PLAYCHAIN_LEVEL, LEVELMGR_RECORD_SIZE},
                              {PLAYCHAIN_TOWN, MAPMGR_RECORD_SIZE},
                              {PLAYCHAIN_MAYOR, PERSON_RECORD_SIZE},
                              {PLAYCHAIN_FOREMAN, PERSON_RECORD_SIZE},
                              {PLAYCHAIN_TALK, 4},
                              {PLAYCHAIN_SIGNS, 0},
                              {PLAYCHAIN_TRAILER, PLAYCHAIN_TRAILER_SIZE}};
    for (const auto& w : want)
        EXPECT_EQ(w[1], rep.anSize[w[0]]) << PlayChain_RecordName((int)w[0]);
    size_t at = 0;
    for (int i = 0; i < PLAYCHAIN_NUM_RECORDS; i++)
    {
        // Records follow one another without gaps: each offset is the sum of the sizes before it,
        // and the last sum is the chain's length.
        EXPECT_EQ(at, rep.anOffset[i]) << PlayChain_RecordName(i);
        at += rep.anSize[i];
    }
    EXPECT_EQ(c.size(), at);
    // A loaded bar redraws, so the chain is the same from its second save.
    const std::vector<unsigned char> again = Chain();
    EXPECT_EQ(c.size(), again.size());
    ASSERT_TRUE(Load(again));
    EXPECT_EQ(again, Chain());
    EXPECT_TRUE(g_PlaySession.bOkToSave);
}

TEST_F(PlayChain, TheAdvisorsComeBackFromTheirRecords)
{
    ASSERT_TRUE(g_Person.Init(1, false));
    ASSERT_TRUE(g_Worker.Init(PERSON_ID_WORKER, false));
    // The mayor gets a mood and the foreman is pinned, so a record loaded into the wrong advisor
    // would show.
    ASSERT_TRUE(g_Person.SetMood(3));
    g_Worker.SetAlwaysAppear();
    const std::vector<unsigned char> c = Chain();
    // Both are cleared before the load, so what is found afterwards can have come only from the
    // chain.
    g_Person.Term();
    g_Worker.Term();
    ASSERT_TRUE(Load(c)) << PlayChain_LastError();
    EXPECT_EQ(1, g_Person.GetID());
    EXPECT_EQ(3, g_Person.GetMood());
    EXPECT_EQ(PERSON_ID_WORKER, g_Worker.GetID());
    EXPECT_TRUE(g_Worker.IsAlwaysAppear());
    // A mayor's record that cannot be read stops the load there.
    std::vector<unsigned char> bad = c;
    PlayChainReport rep;
    ASSERT_TRUE(Load(c, &rep));
    // The id is the first field of an advisor's record, and 99 is outside its range.
    plat::SetLe32(&bad[rep.anOffset[PLAYCHAIN_MAYOR]], 99);
    EXPECT_FALSE(Load(bad, &rep));
    EXPECT_EQ(PLAYCHAIN_MAYOR, rep.nFailed);
}

TEST_F(PlayChain, EveryCutFailsTheLoadAndNoRoomFailsTheWrite)
{
    const std::vector<unsigned char> c = Chain();
    PlayChainReport rep;
    // Cuts inside each record, and one byte short of the end.
    ASSERT_TRUE(Load(c, &rep));
    for (int i = 0; i < PLAYCHAIN_NUM_RECORDS; i++)
    {
        // A record without bytes, such as the signs here, cannot be cut.
        if (!rep.anSize[i])
            continue;
        // The first cut leaves nothing of the record, the second everything but its last byte. For
        // the 4-byte talk record at offset n these are n and n + 3. The records before it are
        // whole, so the failure must be put down to this one.
        for (size_t cut : {rep.anOffset[i], rep.anOffset[i] + rep.anSize[i] - 1})
        {
            std::vector<unsigned char> part(c.begin(), c.begin() + (long)cut);
            PlayChainReport r;
            EXPECT_FALSE(Load(part, &r)) << cut;
            EXPECT_EQ(i, r.nFailed) << cut;
        }
    }
    // A buffer too short anywhere keeps the bytes it had.
    for (size_t room : {(size_t)0, (size_t)100, c.size() / 2, c.size() - 1})
    {
        // Eight bytes beyond the room given to Save are filled as well, to catch a write past the
        // end. The bytes within the room must also stay as they were: a failed save leaves no half
        // chain behind.
        std::vector<unsigned char> buf(room + 8, 0xAB);
        EXPECT_FALSE(m_play.Save(buf.data(), buf.data() + room)) << room;
        EXPECT_EQ(std::vector<unsigned char>(room + 8, 0xAB), buf) << room;
    }
    std::vector<unsigned char> exact(c.size());
    // A buffer of exactly the chain's size is enough, so the failure with one byte less is the
    // true limit.
    EXPECT_EQ(exact.data() + exact.size(), m_play.Save(exact.data(), exact.data() + exact.size()));
}

TEST_F(PlayChain, TheTrailerAndTheLevelRecordAreChecked)
{
    const std::vector<unsigned char> good = Chain();
    struct Case
    {
        const char* what;
        // Word of the trailer to overwrite, counted from 1 as in Word.
        int nWord; // 0: the level record's word at nAt
        size_t nAt;
        uint32_t value;
        bool bTravel;
        bool bOk;
    };
    // Sub-state 0 appears twice: it is refused in an ordinary save and accepted when the travel
    // flag is set. The saved game has track 2 and mode 0, so 5 and 1 in the last two rows do not
    // match.
    const Case cases[] = {
        {"sub-state 3", 42, 0, 3, false, false},
        {"sub-state 99", 42, 0, 99, false, false},
        {"sub-state 0", 42, 0, 0, false, false},
        {"sub-state 0 of a travel save", 42, 0, 0, true, true},
        {"sub-state 14", 42, 0, 14, false, true},
        {"scheduled sub-state 4", 44, 0, 4, false, false},
        {"scheduled sub-state 10", 44, 0, 10, false, true},
        {"scheduled command", 46, 0, 45103, false, false},
        {"another track", 0, 8, 5, false, false},
        {"another mode", 0, 4, 1, false, false},
    };
    for (const Case& k : cases)
    {
        // Patches go into a fresh copy, so one case does not carry over to the next.
        std::vector<unsigned char> c = good;
        if (k.nWord)
            plat::SetLe32(&c[Word(c, k.nWord)], k.value);
        else
            plat::SetLe32(&c[8 + k.nAt], k.value);
        if (k.bTravel)
            plat::SetLe32(&c[Word(c, 17)], 1);
        PlayChainReport rep;
        EXPECT_EQ(k.bOk, Load(c, &rep) != nullptr) << k.what << ": " << rep.szWhy;
        if (!k.bOk)
        {
            EXPECT_EQ(k.nWord ? PLAYCHAIN_TRAILER : PLAYCHAIN_LEVEL, rep.nFailed) << k.what;
        }
    }
    // A game's identifier that fills its 64 characters.
    std::vector<unsigned char> c = good;
    // With 64 characters there is no room for the terminating zero, so the load is refused.
    std::memset(&c[Word(c, 20)], 'A', 64);
    EXPECT_FALSE(Load(c));
    // The level comes from its record before the later ones read it.
    g_Level.Chosen.nLevel = 1;
    ASSERT_TRUE(Load(good));
    EXPECT_EQ(4, g_Level.Chosen.nLevel);
}

TEST_F(PlayChain, TheIgnoreTimeIsSavedAsTimeLeft)
{
    // At clock 100000 this sets the ignore time to 100700, and the chain stores the 700 still to
    // run. Loaded at clock 5000 it becomes 5700. A stored absolute time would block clicks for
    // over 95 seconds.
    Utils_AddIgnoreClickTime(700);
    std::vector<unsigned char> c = Chain();
    EXPECT_EQ(700u, plat::GetLe32(&c[Word(c, 15)]));
    // A later run's clock starts elsewhere.
    plat::SetManualClock(true, 5000);
    ASSERT_TRUE(Load(c));
    EXPECT_EQ(5700u, g_dwIgnoreClickTime);
    // Once passed, nothing is left to save.
    plat::AdvanceManualClock(701);
    c = Chain();
    EXPECT_EQ(0u, plat::GetLe32(&c[Word(c, 15)]));
    ASSERT_TRUE(Load(c));
    EXPECT_EQ(0u, g_dwIgnoreClickTime);
}

TEST_F(PlayChain, RefreshesWaitForAQuietMoment)
{
    g_pPlayState = &m_play;
    g_dwSaveDataSize = 0;
    ASSERT_TRUE(m_play.UpdateSaveGameData(true));
    // Copy of the last good save. A refresh that is held back must leave these bytes and their
    // length alone.
    const std::vector<unsigned char> before(g_SaveData, g_SaveData + g_dwSaveDataSize);
    g_dwGameTime += 1000;
    g_Kel.GetLogicMgr()->AddLogic(&StandStill, "StandStill", 0);
    // Sprite 201 has to come last: its lenient refresh writes the save data again, after which the
    // copy above need no longer match.
    for (DWORD id : {5306u, 5509u, 201u})
    {
        CSprite* p = g_Kel.GetDynamicMgr()->AddSprite(id, 0, 0, 0, "StandStill", 0);
        ASSERT_TRUE(p) << id;
        EXPECT_FALSE(m_play.UpdateSaveGameData(true)) << id;
        EXPECT_EQ(before, std::vector<unsigned char>(g_SaveData, g_SaveData + g_dwSaveDataSize));
        if (id == 201)
        {
            EXPECT_TRUE(m_play.UpdateSaveGameData(false)) << "coins only hold a strict refresh";
        }
        // Clears the sprite so that the next id is tried alone.
        g_Kel.GetDynamicMgr()->RemoveAll();
    }
    // A hint's arrow holds the refresh back only on a tutorial level.
    for (int nLevel : {1, 4})
    {
        g_Level.Chosen.nLevel = nLevel;
        ASSERT_TRUE(g_Kel.GetDynamicMgr()->AddSprite(1305, 0, 0, 0, "StandStill", 0));
        // Level 1 is the tutorial level, so the arrow blocks there, while on level 4 the same
        // sprite lets the refresh through.
        EXPECT_EQ(nLevel != 1, m_play.UpdateSaveGameData(true)) << "level " << nLevel;
        g_Kel.GetDynamicMgr()->RemoveAll();
    }
    g_Level.Chosen.nLevel = 4;
    // Outside play only the unconditional refresh writes.
    m_play.SetSubState(PLAYSUB_TRANSITION);
    EXPECT_FALSE(m_play.UpdateSaveGameData(false));
    EXPECT_TRUE(m_play.UpdateSaveGameDataSpecial());
    // TearDown leaves the game time alone, so it is reset here.
    g_dwGameTime = 0;
}

} // namespace
