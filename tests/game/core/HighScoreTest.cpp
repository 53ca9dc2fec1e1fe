// The local high-score tables: items, order, making room, the score cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "game/core/GameConfig.h"
#include "game/core/GameOptions.h"
#include "game/core/HighScoreMgr.h"
#include "lib/VekEncrypt/VekEncrypt.h"
#include "lib/VekNet/VekNetScores.h"
#include "lib/VekNet/VekServerPost.h"
#include "platform/PlatPrefs.h"
#include "tests/support/PrefsFile.h"

namespace
{

// Checks the local score tables without a server: which games are taken, how they are ordered, who
// leaves a full table, and how a table survives being saved and loaded. Games enter through
// HighScore_EnterGame or AddEntry, SaveEntries turns them into item text in the preferences store,
// and LoadEntries reads them back. The table's net client does the item text for the cache as
// well, so its escaping and lookup are tested first, on a client alone. The fixture gives the
// tests a preferences file and a table of 25 places for casual_1.
class HighScores : public testing::Test
{
protected:
    void SetUp() override
    {
        std::snprintf(g_Config.sVersionStringWithTimeStamp,
                      sizeof(g_Config.sVersionStringWithTimeStamp), "5.0");
        std::snprintf(g_Config.sLanguage, sizeof(g_Config.sLanguage), "english");
        std::snprintf(g_Config.sRegion, sizeof(g_Config.sRegion), "northamerica");
        g_Config.sPartnerID[0] = g_Config.sChannelID[0] = 0;
        ASSERT_TRUE(m_table.Init("casual_1", false, 25));
    }

    // Materials come before farmers here, but after them in HighScore_EnterGame. Add("a", 100, 5,
    // 9, 1) is thus 5 workers, 9 materials and 1 farmer. Returns false when the table refuses the
    // game.
    bool Add(const char* pName, int nTime, int nWorkers, int nMaterials, int nFarmers = 0,
             const char* pGuid = "")
    {
        return HighScore_EnterGame(&m_table, pName, nTime, nWorkers, nFarmers, nMaterials, pGuid,
                                   "install", 1, 2, 3, 0, 0) != nullptr;
    }
    // The names in table order, a space behind each one, so that a search for "p21 " finds only a
    // name that ends there.
    std::string Names()
    {
        std::string s;
        for (int i = 0; i < m_table.GetNumEntries(); ++i)
            s += std::string(m_table.GetEntryAtIndex(i)->GetName()) + " ";
        return s;
    }
    // Enters p00, p01 and so on with times 1000, 1001 and up, so that the number in a name is also
    // its place.
    void Fill(int n)
    {
        char sz[16];
        for (int i = 0; i < n; ++i)
        {
            std::snprintf(sz, sizeof(sz), "p%02d", i);
            ASSERT_TRUE(m_table.AddEntry(sz, 1000 + i, 1, 1, 1, "", "", 0, 0, 0, 0, 0));
        }
    }

    tvtest::PrefsFile m_prefs;
    CHighScoreMgr m_table;
};

TEST(NetScores, ItemsEscapeAndMatchWholeNames)
{
    CVekNetScores n;
    // Items are refused until Init has run.
    ASSERT_FALSE(n.AddEntryItem(1, "name", "x"));
    ASSERT_TRUE(n.Init(&g_VekServerPost, "", "/p", "tvr5", "1", nullptr, nullptr, 0, "", ""));
    // '=' and '&' divide the item text, so inside a value they are written as a backslash and
    // three octal digits: 61 is 075 and 38 is 046.
    EXPECT_TRUE(n.AddEntryItem(3, "name", "A=B&C"));
    EXPECT_FALSE(n.AddEntryItem(0, "name", "x"));
    EXPECT_FALSE(n.AddEntryItem(1, "", "x"));
    // The cast picks the 64-bit overload.
    EXPECT_TRUE(n.AddEntryItem(1, "t", (int64_t)-5));
    EXPECT_STREQ(n.GetOutput(), "name[3]=A\\075B\\046C&t[1]=-5&");
    // The client's own output serves as input, which shows that reading undoes the escapes.
    n.SetInput(n.GetOutput());
    char sz[64];
    EXPECT_TRUE(n.GetEntryItem(3, "name", sz, sizeof(sz)));
    EXPECT_STREQ(sz, "A=B&C");
    EXPECT_FALSE(n.GetEntryItem(0, "name", sz, sizeof(sz)));
    EXPECT_EQ(n.GetEntryItemInt64(1, "t", 9), -5);
    // No t[2] exists, so the caller's default of 9 comes back.
    EXPECT_EQ(n.GetEntryItemInt(2, "t", 9), 9);

    // A name matches only whole, at the start or behind '&'.
    n.SetInput("dailyrank[1]=7&rank[1]=3&big[1]=99999999999&f[1]=12.7&b[1]=TRUE&e[1]=&");
    // "rank[1]=7" also stands inside dailyrank[1]=7, ahead of the real item; a plain text search
    // would give 7.
    EXPECT_EQ(n.GetEntryItemInt(1, "rank", 0), 3);
    EXPECT_EQ(n.GetEntryItemInt(1, "dailyrank", 0), 7);
    // 99999999999 does not fit an int. The result is 0, neither the default 5 nor a cut-off
    // number, while the 64-bit read below gets it whole.
    EXPECT_EQ(n.GetEntryItemInt(1, "big", 5), 0);
    EXPECT_EQ(n.GetEntryItemInt64(1, "big", 5), 99999999999LL);
    // The fraction is dropped, not rounded: 12.7 gives 12.
    EXPECT_EQ(n.GetEntryItemInt64(1, "f", 5), 12);
    EXPECT_TRUE(n.GetEntryItemBool(1, "b", false));
    // An item that is there but has no value counts as not found.
    EXPECT_FALSE(n.GetEntryItem(1, "e", sz, sizeof(sz)));
    EXPECT_FALSE(CVekNetScores::GetItemFromBuffer("xrank[1]=3", "rank[1]", sz, sizeof(sz)));
}

TEST_F(HighScores, OrderTiesAndRefusals)
{
    EXPECT_FALSE(Add("", 10, 1, 1));
    EXPECT_FALSE(Add("neg", -1, 1, 1));
    // With equal times and workers, fewer materials win: b with 3 goes above a and c with 9.
    // Between a and c only the farmers differ, so they stay in order of entry.
    EXPECT_TRUE(Add("a", 100, 5, 9, 1));
    EXPECT_TRUE(Add("b", 100, 5, 3, 50));
    EXPECT_TRUE(Add("c", 100, 5, 9, 0));
    // A new game that ties goes below; farmers take no part.
    EXPECT_EQ(Names(), "b a c ");
    // The exchange sort may carry an entry past its equals.
    EXPECT_TRUE(Add("d", 100, 4, 99));
    // d wins the tie at 100 with 4 workers against 5. Starting from b a c d, swapping d with b
    // gives d a c b, and swapping b with a gives d b c a, which leaves c above the older a.
    EXPECT_EQ(Names(), "d b c a ");
    EXPECT_TRUE(Add("e", 0, 9, 9));
    // -0 is the int 0, not a negative time, so f ties with e and goes below it.
    EXPECT_TRUE(Add("f", -0, 9, 9));
    EXPECT_EQ(Names().substr(0, 4), "e f ");
}

TEST_F(HighScores, NamesCutAtCharacterBoundaries)
{
    // A name holds 31 bytes, and a UTF-8 character that would cross that limit is dropped whole.
    // 30 bytes and a two-byte character make 32, so 30 stay; 29 and the same character make 31 and
    // all stay. The four-byte character does the same at 28 and 27.
    struct
    {
        std::string in;
        size_t nKept;
    } cases[] = {
        {std::string(40, 'x'), 31},
        {std::string(30, 'x') + "\xC3\xA9", 30},
        {std::string(29, 'x') + "\xC3\xA9", 31},
        {std::string(28, 'x') + "\xF0\x9F\x98\x80", 28},
        {std::string(27, 'x') + "\xF0\x9F\x98\x80", 31},
    };
    for (auto& c : cases)
    {
        CHighScoreEntry e;
        ASSERT_TRUE(e.Init(c.in.c_str(), 1, 0, 0, 0, "", "", 0, 0, 0, 0, 0));
        EXPECT_EQ(std::strlen(e.GetName()), c.nKept) << c.in;
        EXPECT_EQ(c.in.compare(0, c.nKept, e.GetName()), 0);
    }
}

TEST_F(HighScores, LongTextsOfAReplyAreCut)
{
    // A server's name above 31 bytes and guids above 63 are cut, never read past.
    const std::string name(40, 'n'), guid(80, 'g');
    // The second round puts an escape, octal 101 for 'A', behind the 40 letters. It lies past the
    // cut, so both rounds expect the same name.
    for (const char* pEscape : {"", "\\101"})
    {
        const std::string reply = "name[1]=" + name + pEscape +
                                  "&completiontime[1]=5&gameguid[1]=" + guid +
                                  "&installguid[1]=" + guid + "&";
        // Handing the client a reply and ending the fetch by hand runs the reading of entries
        // without a network.
        m_table.GetNetScores()->SetInput(reply.c_str());
        m_table.EndGetEntriesFromServer();
        // Still one entry in the second round, because a fetch replaces the table's contents.
        ASSERT_EQ(m_table.GetNumEntries(), 1);
        const CHighScoreEntry* e = m_table.GetEntryAtIndex(0);
        EXPECT_EQ(std::string(e->GetName()), name.substr(0, 31));
        EXPECT_EQ(std::string(e->GetGameGuid()), guid.substr(0, 63));
        EXPECT_EQ(std::string(e->GetInstallGuid()), guid.substr(0, 63));
    }
}

TEST_F(HighScores, FullTableMakesRoom)
{
    Fill(25);
    // Nothing posted: a slower game is refused, a faster one drops the last.
    EXPECT_FALSE(Add("slow", 5000, 1, 1));
    EXPECT_EQ(m_table.GetNumEntries(), 25);
    // Taking in fast pushes out p24, the slowest at 1024, and moves the others down one place.
    EXPECT_TRUE(Add("fast", 1, 1, 1));
    EXPECT_EQ(Names().substr(0, 9), "fast p00 ");
    EXPECT_EQ(std::string(m_table.GetEntryAtIndex(24)->GetName()), "p23");
    // A posted hidden entry gives its place even to a slower game.
    m_table.GetEntryAtIndex(21)->SetSuccessfulPostsAllTime(1);
    // With fast at index 0, index 21 is p20 and index 22 is p21.
    m_table.GetEntryAtIndex(22)->SetSuccessfulPostsDaily(3);
    EXPECT_TRUE(Add("slow", 5000, 1, 1));
    EXPECT_EQ(m_table.GetNumEntries(), 25);
    // Only one place is needed: p21 leaves, and p20 stays although it has a post as well. slow
    // then takes the last place.
    EXPECT_EQ(Names().find("p21 "), std::string::npos);
    EXPECT_NE(Names().find("p20 "), std::string::npos);
    EXPECT_EQ(std::string(m_table.GetEntryAtIndex(24)->GetName()), "slow");
}

TEST_F(HighScores, CacheTextAndRoundTrip)
{
    // The '=' tests the escape in a stored name: it becomes \075, and the 1 behind it is the
    // name's own.
    EXPECT_TRUE(Add("Ann=1", 65999, 3, 7, 2, "g1"));
    EXPECT_TRUE(Add("Zed", 0, 1, 1, 1, "g0"));
    // Returns the number of entries in the table, here 2, although Zed's zero time keeps it out of
    // the text.
    EXPECT_EQ(m_table.SaveEntries(g_sIniFile, "Scores%i"), 2);
    ASSERT_TRUE(m_table.GetNetScores()->GetEntriesFromIni("casual_1", g_sIniFile, "Scores"));
    // The zero time is not kept, so entry 1 is missing from the text.
    EXPECT_STREQ(m_table.GetNetScores()->GetInput(),
                 "name[2]=Ann\\0751&completiontime[2]=65999&workersemployed[2]=3&"
                 "farmersemployed[2]=2&materialsused[2]=7&gameguid[2]=g1&installguid[2]=install&"
                 "progstart[2]=1&gamestart[2]=2&gameend[2]=3&successfulpostsdaily[2]=0&"
                 "successfulpostsalltime[2]=0&"
                 "game=tvr5&board=casual_1&version=5.0&region=northamerica&language=english");
    CHighScoreMgr other;
    ASSERT_TRUE(other.Init("casual_1", false, 25));
    // The stored text begins at item 2, Ann's place behind Zed. Loading passes over the gap and
    // puts Ann at index 0.
    EXPECT_EQ(other.LoadEntries(g_sIniFile, "Scores%i"), 1);
    EXPECT_TRUE(other.GetEntryAtIndex(0)->IsSame(m_table.GetEntryAtIndex(1)));
    EXPECT_STREQ(other.GetEntryAtIndex(0)->GetGameGuid(), "g1");
}

TEST_F(HighScores, TermedTableHasNoClientsUntilSetUpAgain)
{
    EXPECT_TRUE(Add("Ann", 500, 1, 1, 1, "g1"));
    EXPECT_EQ(m_table.SaveEntries(g_sIniFile, "Scores%i"), 1);
    // Fills the client's input text, so that the empty texts checked after the next Init mean
    // something.
    ASSERT_TRUE(m_table.GetNetScores()->GetEntriesFromIni("casual_1", g_sIniFile, "Scores"));
    m_table.Term();
    EXPECT_EQ(nullptr, m_table.GetNetScores());
    EXPECT_EQ(nullptr, m_table.GetNetScoresAllTime());
    // Without clients, saving and loading do nothing and return 0.
    EXPECT_EQ(0, m_table.SaveEntries(g_sIniFile, "Scores%i"));
    EXPECT_EQ(0, m_table.LoadEntries(g_sIniFile, "Scores%i"));
    // Set up again for another board: nothing of the first one's texts.
    for (const char* pBoard : {"casual_2", "casual_1"})
    {
        ASSERT_TRUE(m_table.Init(pBoard, false, 25));
        ASSERT_NE(nullptr, m_table.GetNetScoresAllTime());
        EXPECT_STREQ("", m_table.GetNetScores()->GetInput());
        EXPECT_EQ(0, m_table.GetNetScores()->GetOutputLength());
        m_table.Term();
    }
    ASSERT_TRUE(m_table.Init("casual_2", false, 25));
    EXPECT_EQ(0, m_table.LoadEntries(g_sIniFile, "Scores%i"));
    // Init runs here on a table still set up for casual_2, with no Term between. Ann's entry,
    // saved before the first Term, is found again under casual_1.
    ASSERT_TRUE(m_table.Init("casual_1", false, 25));
    EXPECT_EQ(1, m_table.LoadEntries(g_sIniFile, "Scores%i"));
    EXPECT_STREQ("Ann", m_table.GetEntryAtIndex(0)->GetName());
}

TEST_F(HighScores, WorstCaseTableFitsTheStore)
{
    // 31 and 63 bytes are the longest name and guid that an entry keeps.
    std::string name(31, '\xFF'), guid(63, '[');
    // The times differ by one so that the order is certain, and all have ten digits. The lowest
    // int is written as -2147483647 - 1 because 2147483648 does not fit an int.
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(m_table.AddEntry(name.c_str(), 2147483647 - i, -2147483647 - 1, -1, -1,
                                     guid.c_str(), guid.c_str(), INT64_MIN, INT64_MIN, INT64_MIN,
                                     -2147483647, -2147483647));
    ASSERT_EQ(m_table.SaveEntries(g_sIniFile, ""), 25);
    std::string value;
    ASSERT_TRUE(plat::PrefsGet("Scores:casual_1", &value));
    // A full table of such entries must still fit in one preferences value, since a board is
    // stored under a single key.
    EXPECT_LE(value.size(), (size_t)PLAT_PREFS_MAX_VALUE);
    CHighScoreMgr other;
    ASSERT_TRUE(other.Init("casual_1", false, 25));
    ASSERT_EQ(other.LoadEntries(g_sIniFile, ""), 25);
    for (int i = 0; i < 25; ++i)
    {
        EXPECT_TRUE(other.GetEntryAtIndex(i)->IsSame(m_table.GetEntryAtIndex(i)));
        EXPECT_STREQ(other.GetEntryAtIndex(i)->GetInstallGuid(), guid.c_str());
        EXPECT_EQ(other.GetEntryAtIndex(i)->GetGameEnd(), INT64_MIN);
    }
}

TEST_F(HighScores, DamagedValueIsKept)
{
    // One value is bare item text, the other has the decrypt header but data that cannot be read.
    // Neither may load, even though the first looks like a proper entry.
    const char* const kDamaged[] = {"name[1]=plain&completiontime[1]=5&",
                                    "action=decrypt&type=vekenc1&key=0&data=zz!!"};
    for (const char* pValue : kDamaged)
    {
        ASSERT_TRUE(WritePrivateProfileString("Scores", "casual_1", pValue, g_sIniFile));
        // Must be paired with GetCapturedStderr before the next round, as GoogleTest allows one
        // capture at a time.
        testing::internal::CaptureStderr();
        EXPECT_EQ(m_table.LoadEntries(g_sIniFile, ""), 0);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("casual_1 is damaged"),
                  std::string::npos);
        // Unchanged: nothing is written back.
        EXPECT_EQ(m_table.SaveEntries(g_sIniFile, ""), 0);
        std::string value;
        ASSERT_TRUE(plat::PrefsGet("Scores:casual_1", &value));
        EXPECT_EQ(value, pValue);
        // No copy is made yet. In the first round the .bad key is absent; in the second it still
        // holds the first round's value.
        EXPECT_TRUE(!plat::PrefsGet("Scores:casual_1.bad", &value) || value != pValue);
        // A new entry overwrites it, after the copy.
        EXPECT_TRUE(Add("new", 5, 1, 1));
        // A count of 1 also shows that the failed load left the table empty: in the second round
        // it had held an entry from the round before.
        EXPECT_EQ(m_table.SaveEntries(g_sIniFile, ""), 1);
        ASSERT_TRUE(plat::PrefsGet("Scores:casual_1.bad", &value));
        EXPECT_EQ(value, pValue);
        EXPECT_EQ(m_table.LoadEntries(g_sIniFile, ""), 1);
    }
    // The earlier copy is kept under the next number; a few at most.
    std::string value;
    // The newest copy is always under .bad, and the older one has moved on to .bad.1.
    ASSERT_TRUE(plat::PrefsGet("Scores:casual_1.bad.1", &value));
    EXPECT_EQ(value, kDamaged[0]);
    // One damaged value more than there are places for copies, so that the oldest must drop out.
    for (int i = 0; i < HIGHSCORE_MAX_BAD + 1; i++)
    {
        std::string damaged = "damage " + std::to_string(i);
        ASSERT_TRUE(WritePrivateProfileString("Scores", "casual_1", damaged.c_str(), g_sIniFile));
        EXPECT_EQ(m_table.LoadEntries(g_sIniFile, ""), 0);
        EXPECT_TRUE(Add("new", 5, 1, 1));
        EXPECT_EQ(m_table.SaveEntries(g_sIniFile, ""), 1);
    }
    for (int k = 0; k < HIGHSCORE_MAX_BAD; k++)
    {
        std::string key = "Scores:casual_1.bad" + (k ? "." + std::to_string(k) : std::string());
        ASSERT_TRUE(plat::PrefsGet(key.c_str(), &value)) << key;
        // The numbers run backwards: .bad holds the last damage, HIGHSCORE_MAX_BAD, and the
        // highest key holds damage 1. Damage 0 and the two values from the first loop are gone.
        EXPECT_EQ(value, "damage " + std::to_string(HIGHSCORE_MAX_BAD - k)) << key;
    }
    EXPECT_FALSE(plat::PrefsGet(
        ("Scores:casual_1.bad." + std::to_string(HIGHSCORE_MAX_BAD)).c_str(), nullptr));
}

TEST_F(HighScores, ResetWritesTheTableEmpty)
{
    EXPECT_TRUE(Add("a", 5, 1, 1));
    EXPECT_EQ(m_table.SaveEntries(g_sIniFile, ""), 1);
    EXPECT_EQ(m_table.LoadEntries(g_sIniFile, ""), 1);
    m_table.RemoveAllEntries();
    // The 0 is the count of entries, not a sign that nothing was written: the load that gave 1
    // before now gives 0.
    EXPECT_EQ(m_table.SaveEntries(g_sIniFile, ""), 0);
    EXPECT_EQ(m_table.LoadEntries(g_sIniFile, ""), 0);
    std::string value;
    // The key stays in the store, so an emptied table differs from one never saved.
    EXPECT_TRUE(plat::PrefsGet("Scores:casual_1", &value));
}

TEST(HighScoreGlobals, Boards)
{
    // The list of all tables has the second all-time table at index 17 and a null pointer behind
    // it.
    EXPECT_EQ(g_aryHighScoresAllTypes[17], &g_aryHighScoresAllTime[1]);
    EXPECT_EQ(g_aryHighScoresAllTypes[18], nullptr);
    // Board names count from 1 and the array from 0, so index 7 is casual_8.
    EXPECT_STREQ(g_aryBoardNames[7], "casual_8");
}

} // namespace
