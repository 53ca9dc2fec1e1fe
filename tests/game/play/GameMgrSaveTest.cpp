// The game manager's saved game on the engine (memory device): the snapshot
// from the play state, the profile's file written and loaded with the
// game's log lines, refused files, the name check.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "cpp/VekLog.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelIdentity.h"
#include "game/play/PlayState.h"
#include "game/core/SaveFile.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "kel32/Kel.h"
#include "tests/support/KelStart.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

namespace
{

// The play state's share: writes the given chain.
class ChainWriter : public CPlayState
{
public:
    // Copies the chain whole or not at all: null when told to fail or when the chain exceeds the
    // room up to pEnd, otherwise the position after the last byte, so 300 bytes give pBuffer +
    // 300. A chain that fills the room exactly still fits.
    unsigned char* Save(unsigned char* pBuffer, unsigned char* pEnd) override
    {
        if (m_bFail || m_Chain.size() > (size_t)(pEnd - pBuffer))
            return nullptr;
        std::memcpy(pBuffer, m_Chain.data(), m_Chain.size());
        return pBuffer + m_Chain.size();
    }
    std::vector<unsigned char> m_Chain;
    bool m_bFail = false;
};

// Starts every test with an engine, a log in the temporary folder, no snapshot and one profile.
// The manager works on globals, so TearDown unhooks the play state and closes the log before the
// members behind them are destroyed.
class GameSave : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 64, 48, KELFLAG_NOSOUND));
        std::snprintf(g_sUserDataPath, sizeof(g_sUserDataPath), "%s/", m_dir.Path().c_str());
        m_log = m_dir / "log.txt";
        g_Log.Init(m_log.c_str(), true, false);
        g_bUseAppLog = true;
        g_pPlayState = &m_play;
        g_dwSaveDataSize = 0;
        g_bUseSaveGameData = false;
        g_Level.Chosen.nMode = 0;
        g_Level.Chosen.nTrack = 2;
        g_UserMgr.Init();
        g_User.Clear();
        ASSERT_TRUE(g_UserMgr.AddUser("Tester", true));
    }
    void TearDown() override
    {
        g_pPlayState = nullptr;
        g_bUseAppLog = false;
        g_Log.Term();
        g_Kel.Term();
        g_UserMgr.Term();
        g_User.Clear();
    }

    // Fills the chain with a pattern and takes it into memory. Seed 1 gives 1, 8, 15 and so on,
    // wrapping at 256, so different seeds make snapshots that can be told apart.
    void Snapshot(size_t n, unsigned char seed)
    {
        m_play.m_Chain.resize(n);
        for (size_t i = 0; i < n; ++i)
            m_play.m_Chain[i] = (unsigned char)(seed + i * 7);
        ASSERT_TRUE(g_GameMgr.SaveGameDataToMemory());
    }
    // Builds the path from the current profile's guid at each call, so the answer changes when the
    // profile does.
    std::string File(int track = 2) const
    {
        return m_dir / ("Tovarra5_Track" + std::to_string(track) + "_" + g_User.GetGuid() + ".sav");
    }
    std::string Log() const { return tvtest::ReadText(m_log); }
    std::vector<unsigned char> Memory() const
    {
        return std::vector<unsigned char>(g_SaveData, g_SaveData + g_dwSaveDataSize);
    }

    tvtest::TempDir m_dir;
    std::string m_log;
    ChainWriter m_play;
};

TEST_F(GameSave, TheSnapshotComesFromThePlayStateOnAValidEngine)
{
    Snapshot(300, 1);
    EXPECT_EQ(300u, g_dwSaveDataSize);
    EXPECT_EQ(m_play.m_Chain, Memory());

    m_play.m_bFail = true;
    EXPECT_FALSE(g_GameMgr.SaveGameDataToMemory());
    m_play.m_bFail = false;
    g_pPlayState = nullptr;
    // With a shorter chain, a snapshot taken by mistake would change the size from 300.
    m_play.m_Chain.resize(10);
    EXPECT_FALSE(g_GameMgr.SaveGameDataToMemory());
    g_pPlayState = &m_play;
    g_Kel.Term();
    EXPECT_FALSE(g_GameMgr.SaveGameDataToMemory());
    EXPECT_EQ(300u, g_dwSaveDataSize);
}

TEST_F(GameSave, ASavedGameLoadsBackAndCareerModeTakesAnEndlessSave)
{
    Snapshot(5000, 3);
    std::vector<unsigned char> saved = Memory();
    g_Level.Chosen.nMode = 1;
    ASSERT_TRUE(g_GameMgr.SaveGameDataToFile());
    EXPECT_TRUE(g_GameMgr.ExistValidSaveFile(2));
    EXPECT_FALSE(g_GameMgr.ExistValidSaveFile(5));

    g_Level.Chosen.nMode = 0;
    // Overwrites the memory copy, so the 5000 bytes can only come back from the file; the mode is
    // set to 0 for the same reason.
    Snapshot(10, 9);
    ASSERT_TRUE(g_GameMgr.LoadGame());
    EXPECT_EQ(saved, Memory());
    EXPECT_TRUE(g_bUseSaveGameData);
    EXPECT_EQ(1, g_Level.Chosen.nMode);
    EXPECT_EQ("", Log());

    EXPECT_TRUE(g_GameMgr.DeleteSaveFile(2));
    EXPECT_FALSE(g_GameMgr.ExistValidSaveFile(2));
    // Cleared by hand, because the earlier load set it and the failed one must not set it again.
    g_bUseSaveGameData = false;
    EXPECT_FALSE(g_GameMgr.LoadGame()) << "missing";
    EXPECT_FALSE(g_bUseSaveGameData);
    EXPECT_EQ("", Log()) << "a missing file logs nothing";
}

TEST_F(GameSave, ARefusedFileLeavesTheSnapshotAndIsKeptAside)
{
    Snapshot(400, 5);
    g_Level.Chosen.nMode = 1;
    ASSERT_TRUE(g_GameMgr.SaveGameDataToFile());
    std::vector<unsigned char> good = tvtest::ReadBytes(File());

    struct Case
    {
        size_t at;
        unsigned char value;
        int modeAfter;
        const char* line;
    };
    // Each case damages one byte. A wrong version or mode is refused before the mode 1 of the good
    // file could be taken over, so the mode stays 0.
    const Case cases[] = {
        {SAVEFILE_VERSION_AT, 32, 0,
         "CGameMgr::LoadGame() - Save file version mismatch! (32 / 31)"},
        {SAVEFILE_MODE_AT, 2, 0, "CGameMgr::LoadGame() - Invalid game mode in save data!"},
        // The mode passed its check before the letters failed.
        {4, 'q', 1, "CGameMgr::LoadGame() - Unable to decrypt the save data!"},
    };
    std::vector<std::vector<unsigned char>> kept;
    for (const Case& c : cases)
    {
        std::vector<unsigned char> bad = good;
        // If the good file already holds the chosen byte, the next value is used, for example r
        // instead of q, so the file is sure to differ.
        bad[c.at] = bad[c.at] == c.value ? c.value + 1 : c.value;
        FILE* f = std::fopen(File().c_str(), "wb");
        ASSERT_TRUE(f);
        std::fwrite(bad.data(), 1, bad.size(), f);
        std::fclose(f);
        // A fresh log per case lets the comparison below cover the whole text.
        g_Log.Term();
        std::remove(m_log.c_str());
        g_Log.Init(m_log.c_str(), true, false);

        // Mode 0 and a 20-byte snapshot differ from what the good file was saved with, so anything
        // taken over from it would show.
        g_Level.Chosen.nMode = 0;
        Snapshot(20, 7);
        std::vector<unsigned char> before = Memory();
        bool bDamaged = false;
        EXPECT_FALSE(g_GameMgr.LoadGame(&bDamaged)) << c.line;
        EXPECT_TRUE(bDamaged) << c.line;
        EXPECT_EQ(before, Memory()) << c.line;
        EXPECT_FALSE(g_bUseSaveGameData);
        EXPECT_EQ(c.modeAfter, g_Level.Chosen.nMode) << c.line;
        EXPECT_EQ(c.line, Log());
        EXPECT_FALSE(g_GameMgr.ExistValidSaveFile(2)) << c.line;
        // Newest first: after the third case .bad holds the changed letter, .bad.1 the wrong mode
        // and .bad.2 the wrong version.
        kept.insert(kept.begin(), bad);
        // The newest as ".bad", the earlier ones numbered.
        for (size_t i = 0; i < kept.size(); i++)
            EXPECT_EQ(kept[i], tvtest::ReadBytes(File() + ".bad" +
                                                 (i ? "." + std::to_string(i) : std::string())))
                << c.line << ", kept " << i;
    }
}

TEST_F(GameSave, SnapshotsThatCannotBeSavedKeepTheOldFile)
{
    Snapshot(100, 1);
    ASSERT_TRUE(g_GameMgr.SaveGameDataToFile());
    std::vector<unsigned char> old = tvtest::ReadBytes(File());

    // An empty snapshot is refused silently; the one line expected in the log below belongs to the
    // oversized one.
    g_dwSaveDataSize = 0;
    EXPECT_FALSE(g_GameMgr.SaveGameDataToFile());
    Snapshot(SAVEFILE_MAX_SNAPSHOT + 1, 2);
    EXPECT_FALSE(g_GameMgr.SaveGameDataToFile());
    EXPECT_EQ("CGameMgr::SaveGameDataToFile() - Save data too large to save (104952 bytes)!\n",
              Log());
    EXPECT_EQ(old, tvtest::ReadBytes(File()));

    // The random fill behind the chain is not written.
    g_pPlayState = &m_play;
    m_play.m_Chain.assign(50, 'x');
    // SaveGame takes a new snapshot and writes it, so the 50 bytes set just above reach the file
    // with no call to Snapshot.
    ASSERT_TRUE(g_GameMgr.SaveGame());
    std::vector<unsigned char> out;
    SaveFileInfo info;
    ASSERT_EQ(SAVEFILE_OK, SaveFile_Read(File().c_str(), &out, &info));
    EXPECT_EQ(m_play.m_Chain, out);
}

TEST_F(GameSave, TheFileIsTheCurrentProfilesOnceOneIsMade)
{
    Snapshot(100, 1);
    // Init and Clear leave no profile, so the save has to make one, named by the account hook.
    g_UserMgr.Init();
    g_User.Clear();
    auto pfnAccount = g_pfnUserAccountName;
    g_pfnUserAccountName = [](std::string* p)
    {
        *p = "Player";
        return true;
    };
    ASSERT_TRUE(g_GameMgr.SaveGameDataToFile());
    g_pfnUserAccountName = pfnAccount;
    EXPECT_STREQ("Player", g_User.GetName());
    EXPECT_EQ(1, g_UserMgr.GetNumUsers());
    EXPECT_TRUE(tvtest::ReadBytes(File()).size() > 0);
    EXPECT_TRUE(g_GameMgr.ExistValidSaveFile(2));
    // Until a score name is set, the profile's name is the default; a name set later is cut to 17
    // characters.
    EXPECT_EQ("Player", std::string(g_GameMgr.GetHighScoreDefaultName()));
    g_GameMgr.SetHighScoreDefaultName("Someone with a long name");
    EXPECT_STREQ("Someone with a lo", g_User.GetScoreName());
}

} // namespace
