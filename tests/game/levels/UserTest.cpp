// Player profiles: level rules, presets, records, the list of five, the
// current profile, and the settings they are kept in.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "../../cpp/CppTestUtil.h"
#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsText.h"
#include "game/levels/LevelMgr.h"
#include "game/levels/User.h"
#include "lib/VekInfo/VekInfo.h"
#include "tests/support/PrefsFile.h"

namespace
{

// The name handed to Save and Load. Keys in the store are made of section and key alone, which is
// why Stored and Store do not take it.
const char* const kIni = "Tovarra5.ini";

// Reads the raw text behind a key such as "User0:Name", past CUser and CUserMgr, so a test can
// check exact field widths. The result of PrefsGet is not looked at: a key that is not there and
// an empty value both give "".
std::string Stored(const char* pSection, const char* pKey)
{
    std::string value;
    char szKey[PROFILE_KEY_SIZE];
    std::snprintf(szKey, sizeof(szKey), "%s:%s", pSection, pKey);
    plat::PrefsGet(szKey, &value);
    return value;
}

// Returns void because ASSERT_TRUE needs that. A failure leaves only this helper and marks the
// test failed; the calling test runs on.
void Store(const char* pSection, const char* pKey, const std::string& value)
{
    char szKey[PROFILE_KEY_SIZE];
    std::snprintf(szKey, sizeof(szKey), "%s:%s", pSection, pKey);
    ASSERT_TRUE(plat::PrefsSet(szKey, value.c_str()));
}

// A fixed account name, or none (null).
const char* s_pAccount = nullptr;
// Stands in for the system's account lookup through g_pfnUserAccountName. Null means the lookup
// fails, while "" is a lookup that succeeds with an empty name; the default profile test tries
// both.
bool FixedAccount(std::string* p)
{
    if (!s_pAccount)
        return false;
    *p = s_pAccount;
    return true;
}

// The profiles, the chosen level, the hooks and the text store are globals, so what one test
// leaves would reach the next. SetUp puts them in a known state and TearDown takes the hooks and
// texts back out.
class UserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Mode 0, track 2, level 10 is a choice under which best times and career earnings are
        // recorded. Tests that change it need not put it back.
        g_Level.Chosen.nMode = 0;
        g_Level.Chosen.nTrack = 2;
        g_Level.Chosen.nLevel = 10;
        g_User.Clear();
        g_UserMgr.Init();
        // The hook must be kept before it is replaced, or TearDown would have nothing to restore.
        m_pfnAccount = g_pfnUserAccountName;
        g_pfnUserAccountName = FixedAccount;
        s_pAccount = nullptr;
        // This text names a profile that has no usable name of its own; the tests expect "Visitor"
        // for it.
        cpptest::LoadStore(g_VekInfo, "[string]\nID=VIS_USER_GUEST\nval=Visitor\n");
    }
    void TearDown() override
    {
        g_pfnUserAccountName = m_pfnAccount;
        // PresetsAndRecords sets this hook to a stub of its own.
        g_pfnUserFindTopic = nullptr;
        g_User.Clear();
        g_UserMgr.Term();
        cpptest::ClearStore(g_VekInfo);
    }

    bool (*m_pfnAccount)(std::string*) = nullptr;
    // As a member it is built before SetUp and destroyed after TearDown, so both run while the
    // test's own settings file is in place.
    tvtest::PrefsFile m_prefs;
};

TEST_F(UserTest, NamesAreCutAt17BytesOnACharacterBoundary)
{
    struct Case
    {
        const char* in;
        const char* out;
    };
    // Twenty plain letters are cut to 17. Fifteen letters and the two bytes of "é" make exactly 17
    // and stay whole; with sixteen letters the "é" would end at byte 18 and is dropped.
    const Case cases[] = {
        {"Tiger", "Tiger"},
        {"abcdefghijklmnopqrst", "abcdefghijklmnopq"},
        // "é" is two bytes: at bytes 17 and 18 it does not fit.
        {"abcdefghijklmnop\xC3\xA9xyz", "abcdefghijklmnop"},
        {"abcdefghijklmno\xC3\xA9xyz", "abcdefghijklmno\xC3\xA9"},
        // A stray byte is left out.
        {"ab\xFF"
         "cd",
         "abcd"},
    };
    // One profile takes the cases in turn, so a short name following a longer one also shows that
    // nothing of the old name is left.
    CUser user;
    for (const Case& c : cases)
    {
        ASSERT_TRUE(user.Init(c.in));
        EXPECT_STREQ(c.out, user.GetName()) << c.in;
        EXPECT_STREQ(c.out, user.GetScoreName()) << c.in;
        EXPECT_STREQ(c.out, user.GetSubmitName()) << c.in;
    }
    user.SetScoreName("0123456789abcdefghij");
    EXPECT_STREQ("0123456789abcdefg", user.GetScoreName());
    // A null name is refused and changes nothing: the name is still the one from the last case.
    EXPECT_FALSE(user.Init(nullptr));
    EXPECT_STREQ("ab"
                 "cd",
                 user.GetName());
}

TEST_F(UserTest, ANewProfileHasABareGuidAndLevelOneOpen)
{
    CUser a, b;
    ASSERT_TRUE(a.Init("A"));
    ASSERT_TRUE(b.Init("B"));
    EXPECT_TRUE(CUser::IsGuidUsable(a.GetGuid()));
    EXPECT_EQ(nullptr, std::strchr(a.GetGuid(), '{'));
    EXPECT_STRNE(a.GetGuid(), b.GetGuid());
    // Level 1 reads as open on tracks 1 to 7 although nothing was set. Tracks 0 and 8 and levels 0
    // and 50 lie just outside the ranges and read 0.
    for (int nTrack = 1; nTrack <= 7; nTrack++)
    {
        EXPECT_EQ(1, a.GetLevelStatus(nTrack, 1)) << nTrack;
        EXPECT_EQ(0, a.GetLevelStatus(nTrack, 2)) << nTrack;
    }
    EXPECT_EQ(0, a.GetLevelStatus(0, 1));
    EXPECT_EQ(0, a.GetLevelStatus(8, 1));
    EXPECT_EQ(0, a.GetLevelStatus(2, 0));
    EXPECT_EQ(0, a.GetLevelStatus(2, 50));

    // Stored as 0, read as 1; after a new career stored as 1.
    a.Save("User0", kIni);
    // One digit per level from 0 to 49. The open level 1 is supplied on reading, so a new profile
    // stores fifty zeros. ResetForNewCareer really sets it, which gives "01" and then 48 zeros.
    EXPECT_EQ(std::string(50, '0'), Stored("User0", "AllLevelStatus_Track2"));
    a.ResetForNewCareer();
    a.Save("User0", kIni);
    for (const char* pKey : {"AllLevelStatus_Track1", "AllLevelStatus_Track2",
                             "AllLevelStatus_Track5", "AllLevelStatus_Track7"})
        EXPECT_EQ("01" + std::string(48, '0'), Stored("User0", pKey)) << pKey;
    // Tracks 6 and 0 get no status text, even though level 1 of track 6 reads 1.
    EXPECT_EQ("", Stored("User0", "AllLevelStatus_Track6"));
    EXPECT_EQ("", Stored("User0", "AllLevelStatus_Track0"));
}

TEST_F(UserTest, LevelRules)
{
    CUser u;
    u.Init("Tiger");
    // Statuses: setters refuse what getters do not read.
    EXPECT_FALSE(u.SetLevelStatus(0, 5, 2));
    EXPECT_FALSE(u.SetLevelStatus(2, 50, 2));
    EXPECT_FALSE(u.SetLevelStatusIfBetter(2, 0, 2));
    EXPECT_TRUE(u.SetLevelStatusIfBetter(2, 1, 1)) << "level 1 reads 1 already";
    EXPECT_TRUE(u.SetLevelStatus(2, 7, 3));
    // True says that the level exists, not that its status changed: the weaker 2 is accepted and
    // the 3 stays. SetLevelBestTimeIfBetter differs here and returns false when the time is not
    // better.
    EXPECT_TRUE(u.SetLevelStatusIfBetter(2, 7, 2));
    EXPECT_EQ(3, u.GetLevelStatus(2, 7));
    EXPECT_TRUE(u.IsLevelPassed(2, 7));
    EXPECT_TRUE(u.IsLevelPerfect(2, 7));

    struct Case
    {
        int nOpenTo; // levels 1..n of track 2 open
        int nHighest;
        int nFirst;
    };
    // With only level 1 open there is no highest unlocked level, hence -1. With 49 levels open the
    // answer stops at 45, the number of levels in track 2. The first one stays 1 because status 1
    // is open but not passed.
    for (const Case& c :
         {Case{1, -1, 1}, Case{2, 2, 1}, Case{5, 5, 1}, Case{45, 45, 1}, Case{49, 45, 1}})
    {
        CUser v;
        v.Init("V");
        for (int n = 1; n <= c.nOpenTo; n++)
            v.SetLevelStatus(2, n, 1);
        EXPECT_EQ(c.nHighest, v.GetHighestUnlockedLevel(2)) << c.nOpenTo;
        EXPECT_EQ(c.nFirst, v.GetFirstUnlockedLevel(2)) << c.nOpenTo;
    }
    // A gap stops the scan; passed levels are not "first unlocked".
    CUser w;
    w.Init("W");
    // Levels 1 and 2 are passed, 3 is closed and 4 is open. The highest level ends at 2, before
    // the gap. The first unlocked one skips the two passed levels, goes on over the gap and finds
    // 4.
    w.SetLevelStatus(2, 1, 2);
    w.SetLevelStatus(2, 2, 2);
    w.SetLevelStatus(2, 4, 1);
    EXPECT_EQ(2, w.GetHighestUnlockedLevel(2));
    EXPECT_EQ(4, w.GetFirstUnlockedLevel(2));
    EXPECT_EQ(2, w.GetNumLevelsCompleted(2));
    EXPECT_TRUE(w.IsTrackLocked(3));
    EXPECT_TRUE(w.IsTrackLocked(0));
    EXPECT_FALSE(w.IsTrackLocked(2));
    EXPECT_FALSE(w.IsTutorialComplete(2));
    // Track 5 counts its tutorial as complete although no level was touched.
    EXPECT_TRUE(w.IsTutorialComplete(5));
    // Unlocking the levels of track 2 marks them as played but not perfect. It also opens track 3,
    // while track 4 stays locked.
    w.UnlockLevels(2);
    EXPECT_TRUE(w.AreAllTrackLevelsPlayed(2));
    EXPECT_FALSE(w.AreAllLevelsPerfect(2));
    EXPECT_FALSE(w.IsTrackLocked(3));
    EXPECT_TRUE(w.IsTrackLocked(4));

    EXPECT_EQ(3, CUser::GetNumLevelsForTrack(1));
    // 45 and 10 agree with the career and bonus tables once their blank entry 0 is taken off.
    EXPECT_EQ(45, CUser::GetNumLevelsForTrack(2));
    EXPECT_EQ(10, CUser::GetNumLevelsForTrack(7));
    EXPECT_EQ(1, CUser::GetNumLevelsForTrack(6));
}

TEST_F(UserTest, BestTimesAndEarnings)
{
    CUser u;
    u.Init("Tiger");
    EXPECT_TRUE(u.SetLevelBestTimeIfBetter(2, 4, 5000)) << "0 means none";
    EXPECT_FALSE(u.SetLevelBestTimeIfBetter(2, 4, 5000)) << "equal";
    EXPECT_FALSE(u.SetLevelBestTimeIfBetter(2, 4, 6000));
    EXPECT_TRUE(u.SetLevelBestTimeIfBetter(2, 4, 4000));
    // Best times accept level 0, which the status setters refuse. Both refuse level 50.
    EXPECT_TRUE(u.SetLevelBestTimeIfBetter(2, 0, 1));
    EXPECT_FALSE(u.SetLevelBestTimeIfBetter(2, 50, 1));
    g_Level.Chosen.nMode = 1;
    // Mode 1 records no best time, even for a level that has none yet.
    EXPECT_FALSE(u.SetLevelBestTimeIfBetter(2, 5, 1)) << "endless";
    EXPECT_EQ(4000u, u.GetLevelBestTime(2, 4));

    struct Case
    {
        int nMode, nTrack, nLevel;
        int64_t nStart, nAdd, nAfter;
    };
    // Earnings stop at 999999999999, so 1 plus that amount stays there. Adding INT64_MAX to the
    // full amount would overflow a plain 64-bit sum, so the limit has to be applied without
    // forming it. Mode 1 adds nothing, nor do levels 2 and 3 of track 2; level 2 of track 7 does
    // add.
    const Case cases[] = {
        {0, 2, 10, 1, 999999999999LL, 999999999999LL},
        {0, 2, 10, 5, 7, 12},
        {0, 2, 10, 999999999999LL, INT64_MAX, 999999999999LL},
        {0, 7, 2, 5, 7, 12},
        {1, 5, 10, 5, 7, 5},
        {0, 2, 2, 5, 7, 5},
        {0, 2, 3, 5, 7, 5},
    };
    for (const Case& c : cases)
    {
        CUser v;
        // The starting amount goes in under track 7 because nLevel still holds the previous case's
        // level. The last case begins with level 2 left over, and on track 2 that would drop its
        // start.
        g_Level.Chosen.nMode = 0;
        g_Level.Chosen.nTrack = 7;
        v.AddCareerEarnings(c.nStart);
        g_Level.Chosen.nMode = c.nMode;
        g_Level.Chosen.nTrack = c.nTrack;
        g_Level.Chosen.nLevel = c.nLevel;
        v.AddCareerEarnings(c.nAdd);
        EXPECT_EQ(c.nAfter, v.GetCareerEarnings()) << c.nStart << " + " << c.nAdd;
    }
}

TEST_F(UserTest, PresetsAndRecords)
{
    CUser u;
    u.Init("Tiger");
    // Skipping the tutorial gives levels 1 to 3 the perfect status 3 and a best time of 30000.
    u.SkipEntireTutorial(2);
    for (int n = 1; n <= 3; n++)
    {
        EXPECT_EQ(3, u.GetLevelStatus(2, n));
        EXPECT_EQ(30000u, u.GetLevelBestTime(2, n));
    }
    u.ForceAllLevelsPerfect(7);
    EXPECT_TRUE(u.AreAllLevelsPerfect(7));
    // The preset fills the statuses up to 49, past the 10 levels that track 7 has.
    EXPECT_EQ(3, u.GetLevelStatus(7, 49));
    u.UnlockCasualLevels();
    EXPECT_EQ(1, u.GetCasualLevelStatus(9));
    EXPECT_EQ(0, u.GetCasualLevelStatus(10));
    // Set first so that the preset has something to clear: it takes the finished flag back. It
    // also leaves level 45 open but not passed, and sets the earnings to 50.
    u.SetFinishedGame(2);
    u.ForceLevelsToSomeState(2);
    EXPECT_EQ(3, u.GetLevelStatus(2, 44));
    EXPECT_EQ(2, u.GetLevelStatus(2, 11));
    EXPECT_EQ(1, u.GetLevelStatus(2, 45));
    EXPECT_FALSE(u.DidFinishedGame(2));
    EXPECT_EQ(50, u.GetCareerEarnings());
    EXPECT_TRUE(u.GlobeSelectLevel());

    // Tips run from 0 to 35. Number 36 is one past the end and is ignored.
    u.IncUserTip(35);
    u.IncUserTip(36);
    u.SetTipDisplayed(0);
    EXPECT_EQ(1, u.GetUserTip(35));
    EXPECT_TRUE(u.IsTipDisplayed(0));
    EXPECT_EQ(0, u.GetUserTip(36));
    // Houses run from 0 to 44 and upgrades from 0 to 64. House 45 is one too many, so it still
    // reads as a first construction.
    u.SetHouseConstructed(44);
    u.SetHouseUpgradeDone(64);
    u.SetHouseConstructed(45);
    EXPECT_FALSE(u.IsFirstTimeHouseConstruction(44));
    EXPECT_TRUE(u.IsFirstTimeHouseConstruction(43));
    EXPECT_FALSE(u.IsFirstTimeHouseConstruction(45));
    EXPECT_FALSE(u.IsFirstHouseUpgrade(64));
    u.AddConstructionType(7);
    // Type 8 is one past the last counter, 7, and must not change it.
    u.AddConstructionType(8);
    EXPECT_EQ(1, u.GetConstructionCount(7));

    // Copy keeps the target's globe flag.
    CUser v;
    // v was never given a name. The copy takes the GUID too, so it stands for the same profile and
    // not for a new one.
    v.Copy(u);
    EXPECT_FALSE(v.GlobeSelectLevel());
    EXPECT_STREQ(u.GetGuid(), v.GetGuid());

    // A new career wipes statuses, times, earnings and the marks for first constructions, then
    // opens level 1 again. Name and tips belong to the player and stay.
    u.ResetForNewCareer();
    EXPECT_EQ(1, u.GetLevelStatus(2, 1));
    EXPECT_EQ(0, u.GetLevelStatus(2, 2));
    EXPECT_EQ(0u, u.GetLevelBestTime(2, 1));
    EXPECT_EQ(0, u.GetCareerEarnings());
    EXPECT_TRUE(u.IsFirstTimeHouseConstruction(44));
    EXPECT_EQ(1, u.GetUserTip(35)) << "tips stay";
    EXPECT_STREQ("Tiger", u.GetName());

    // Shire gifts: career only, a topic for the level, above the last one.
    g_pfnUserFindTopic = [](const char* p) { return std::strcmp(p, "ShireGift05") == 0; };
    g_Level.Chosen.nTrack = 2;
    // The stub knows only a topic for level 5, so level 6 has no gift to offer. Once 5 is claimed
    // it is no longer above the last gift.
    EXPECT_TRUE(u.HasNewShireGift(0, 5));
    EXPECT_FALSE(u.HasNewShireGift(0, 6));
    u.ClaimShireGift(2, 5);
    EXPECT_FALSE(u.HasNewShireGift(0, 5));
    g_Level.Chosen.nTrack = 5;
    // With the last gift back at 0, level 5 would count as new again, so the refusal below does
    // not come from the earlier claim.
    u.SetLastShireGift(0);
    EXPECT_FALSE(u.HasNewShireGift(2, 5));
}

TEST_F(UserTest, TheListAddsDeletesAndFinds)
{
    // Five profiles fill the list. With false as the second argument none of them becomes the
    // current one.
    for (const char* p : {"Tiger", "Lynx", "Otter", "Heron", "Vole"})
        ASSERT_TRUE(g_UserMgr.AddUser(p, false)) << p;
    EXPECT_TRUE(g_UserMgr.IsFull());
    EXPECT_FALSE(g_UserMgr.AddUser("Sixth", true));
    // The refused sixth profile asked to be made current; g_User must not have been touched.
    EXPECT_FALSE(g_User.IsValid());

    // Names match without regard to case, but only as a whole. GUIDs, tested below, must match
    // exactly.
    EXPECT_TRUE(g_UserMgr.ExistUserName("tiger"));
    EXPECT_TRUE(g_UserMgr.ExistUserName("TIGER"));
    EXPECT_FALSE(g_UserMgr.ExistUserName("Tige"));
    EXPECT_EQ(nullptr, g_UserMgr.GetUserFromName(nullptr));
    std::string guid = g_UserMgr.GetUserAt(1)->GetGuid();
    EXPECT_EQ(g_UserMgr.GetUserAt(1), g_UserMgr.GetUserFromGuid(guid.c_str()));
    std::string lower = guid;
    for (char& c : lower)
        c = (char)std::tolower((unsigned char)c);
    EXPECT_EQ(nullptr, g_UserMgr.GetUserFromGuid(lower.c_str()));
    EXPECT_EQ(nullptr, g_UserMgr.GetUserAt(5));
    EXPECT_EQ(nullptr, g_UserMgr.GetUserAt(-1));

    // Deleting closes the gap: the later profiles move down one place, so index 0 is now Lynx and
    // index 4 is empty. Look profiles up again after a delete.
    EXPECT_TRUE(g_UserMgr.DeleteUser(g_UserMgr.GetUserAt(0)->GetGuid()));
    EXPECT_EQ(4, g_UserMgr.GetNumUsers());
    EXPECT_STREQ("Lynx", g_UserMgr.GetUserAt(0)->GetName());
    EXPECT_STREQ("Vole", g_UserMgr.GetUserAt(3)->GetName());
    EXPECT_EQ(nullptr, g_UserMgr.GetUserAt(4));
    EXPECT_FALSE(g_UserMgr.DeleteUser(lower.c_str()));
    EXPECT_FALSE(g_UserMgr.DeleteUser(nullptr));
    // The new profile takes the freed place at the end, and because of true it is also copied to
    // g_User, with the same GUID.
    EXPECT_TRUE(g_UserMgr.AddUser("New", true));
    EXPECT_STREQ("New", g_User.GetName());
    EXPECT_STREQ(g_User.GetGuid(), g_UserMgr.GetUserAt(4)->GetGuid());

    struct Case
    {
        const char* p;
        bool bValid;
    };
    // Blanks alone do not make a name, but a single tab does.
    for (const Case& c : {Case{nullptr, false}, Case{"", false}, Case{"   ", false},
                          Case{" a ", true}, Case{"\t", true}})
        EXPECT_EQ(c.bValid, CUserMgr::IsNameStringValid(c.p)) << (c.p ? c.p : "null");
    EXPECT_FALSE(g_UserMgr.AddUser("", true));
}

TEST_F(UserTest, UpdateDefaultUserMakesAProfileCurrent)
{
    struct Case
    {
        const char* pAccount;
        const char* pName;
        const char* pScoreName;
    };
    // An account name is used only up to 16 characters, counted as characters and not as bytes:
    // sixteen times "é" is accepted and then cut to eight, 16 bytes, since a ninth would pass byte
    // 17. A longer, empty, missing or malformed name gives the guest profile, whose score name is
    // empty.
    const Case cases[] = {
        {"Ann Smith", "Ann Smith", "Ann Smith"},
        {nullptr, "Visitor", ""},
        {"", "Visitor", ""},
        {"Sixteen chars ok", "Sixteen chars ok", "Sixteen chars ok"},
        {"Seventeen chars!!", "Visitor", ""},
        // 16 characters in 32 bytes: kept whole up to byte 17.
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",
         "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
        {"Bad \xFF name", "Visitor", ""},
    };
    for (const Case& c : cases)
    {
        // Both the list and the current profile are emptied, since a profile left in either would
        // keep a new one from being made.
        g_UserMgr.Init();
        g_User.Clear();
        s_pAccount = c.pAccount;
        g_UserMgr.UpdateDefaultUser();
        EXPECT_EQ(1, g_UserMgr.GetNumUsers()) << c.pName;
        EXPECT_STREQ(c.pName, g_User.GetName());
        EXPECT_STREQ(c.pScoreName, g_User.GetScoreName()) << c.pName;
        EXPECT_STREQ(g_UserMgr.GetUserAt(0)->GetGuid(), g_User.GetGuid());
    }

    // With profiles and none current: slot 0, its score name emptied.
    g_UserMgr.Init();
    g_UserMgr.AddUser("Tiger", false);
    g_UserMgr.AddUser("Lynx", false);
    // The loop above left its last profile current, and UpdateDefaultUser keeps a valid current
    // profile. Without this, slot 0 would not be chosen.
    g_User.Clear();
    g_UserMgr.UpdateDefaultUser();
    EXPECT_STREQ("Tiger", g_User.GetName());
    EXPECT_STREQ("", g_User.GetScoreName());
    // The score name is emptied in the list as well as in the current copy, so the two do not
    // drift apart.
    EXPECT_STREQ("", g_UserMgr.GetUserAt(0)->GetScoreName());
    EXPECT_EQ(2, g_UserMgr.GetNumUsers());
    // A current profile stays.
    g_User.Copy(*g_UserMgr.GetUserAt(1));
    g_UserMgr.UpdateDefaultUser();
    EXPECT_STREQ("Lynx", g_User.GetName());
}

TEST_F(UserTest, SavedProfilesLoadBackWithExactWidths)
{
    g_UserMgr.AddUser("Tiger", false);
    g_UserMgr.AddUser("Lynx", true);
    CUser& u = *g_UserMgr.GetUserAt(0);
    u.SetLevelStatus(2, 49, 3);
    u.SetLevelStatus(5, 2, 2);
    u.SetLevelStatus(7, 3, 9); // wider than its field
    u.SetLevelBestTimeIfBetter(2, 4, 123456);
    // The value fits 32 bits but has ten digits and the stored field has nine, so it is written as
    // 999999999.
    u.SetLevelBestTimeIfBetter(7, 4, 4000000000u);
    u.SetLevelBestTimeIfBetter(5, 4, 77);
    // A tip count has two digits in the store, so 150 shows that it ends at 99 and does not spill
    // into the next field.
    for (int i = 0; i < 150; i++)
        u.IncUserTip(3);
    u.IncUserTip(35);
    for (int i = 0; i < 3; i++)
        u.AddConstructionType(7);
    u.SetHouseConstructed(44);
    u.SetHouseUpgradeDone(0);
    u.SetFinishedGamePerfect(7);
    u.SetDisableTips(true);
    u.SetDidSaveGameWarning();
    u.IncNumPlays();
    u.SetLastShireVisit(12);
    u.SetLastShireGift(10);
    g_Level.Chosen.nTrack = 7;
    u.AddCareerEarnings(123456789012LL);

    // The writes are counted around a single Save with two profiles, so a write per key or per
    // profile would show.
    size_t nWrites = plat::PrefsWriteCount();
    EXPECT_EQ(2, g_UserMgr.Save(kIni, g_User.GetGuid()));
    EXPECT_EQ(nWrites + 1, plat::PrefsWriteCount()) << "one store write per Save";

    EXPECT_EQ("2", Stored("Misc", "NumUsers"));
    EXPECT_EQ(g_User.GetGuid(), Stored("Misc", "DefaultUserGuid"));
    // 36 tips of two digits make 72 characters. Tip 3 starts at 3 * 2 = 6 with "99", then come 31
    // zero fields, and tip 35 is the last "01".
    EXPECT_EQ("99" + std::string(62, '0') + "01", Stored("User0", "AllTips").substr(6));
    EXPECT_EQ(72u, Stored("User0", "AllTips").size());
    EXPECT_EQ(std::string(49, '0') + "3", Stored("User0", "AllLevelStatus_Track2"));
    // The status 9 set above is held to 3, in the digit at index 3 for level 3.
    EXPECT_EQ("0003" + std::string(46, '0'), Stored("User0", "AllLevelStatus_Track7"));
    std::string times = Stored("User0", "AllLevelBestTimes_Track2");
    EXPECT_EQ(450u, times.size());
    // Nine digits a level: level 4 starts at 4 * 9 = 36, and 50 levels make the 450 characters.
    EXPECT_EQ("000123456", times.substr(36, 9));
    EXPECT_EQ("999999999", Stored("User0", "AllLevelBestTimes_Track7").substr(36, 9));
    // Eight counters of eight digits; type 7 is the last one.
    EXPECT_EQ(std::string(56, '0') + "00000003", Stored("User0", "AllLevelConstructions"));
    EXPECT_EQ(std::string(44, '0') + "1", Stored("User0", "AllHouseConstructs"));
    EXPECT_EQ("1" + std::string(64, '0'), Stored("User0", "AllHouseUpgrades"));
    // One digit per track from 0 to 7, so track 7 is the last.
    EXPECT_EQ("00000001", Stored("User0", "DidFinishedGamePerfect"));
    EXPECT_EQ("123456789012", Stored("User0", "CareerEarnings"));
    EXPECT_EQ("0", Stored("User0", "GlobeSelectLevel"));

    // u refers to a place in the list that Init is about to empty, so the GUID to compare with is
    // copied out first.
    CUser saved;
    saved.Copy(u);
    g_UserMgr.Init();
    g_User.Clear();
    // Drops what the store holds in memory, so the load below reads what really reached the file.
    plat::PrefsReload();
    ASSERT_EQ(2, g_UserMgr.Load(kIni));
    // Lynx was current when saved, and its stored GUID makes Load put it back in g_User.
    EXPECT_STREQ("Lynx", g_User.GetName());
    CUser& l = *g_UserMgr.GetUserAt(0);
    EXPECT_STREQ(saved.GetGuid(), l.GetGuid());
    EXPECT_EQ(3, l.GetLevelStatus(2, 49));
    EXPECT_EQ(2, l.GetLevelStatus(5, 2));
    EXPECT_EQ(3, l.GetLevelStatus(7, 3));
    EXPECT_EQ(123456u, l.GetLevelBestTime(2, 4));
    EXPECT_EQ(77u, l.GetLevelBestTime(5, 4));
    EXPECT_EQ(0u, l.GetLevelBestTime(5, 5));
    EXPECT_EQ(99, l.GetUserTip(3));
    EXPECT_EQ(3, l.GetConstructionCount(7));
    EXPECT_FALSE(l.IsFirstTimeHouseConstruction(44));
    EXPECT_TRUE(l.DidFinishedGamePerfect(7));
    EXPECT_TRUE(l.IsDisableTips());
    EXPECT_TRUE(l.DidSaveGameWarning());
    EXPECT_EQ(1, l.GetNumPlays());
    EXPECT_EQ(12, l.GetLastShireVisit());
    EXPECT_EQ(10, l.GetLastShireGift());
    EXPECT_EQ(123456789012LL, l.GetCareerEarnings());

    // No current profile: "None".
    g_UserMgr.Save(kIni, nullptr);
    EXPECT_EQ("None", Stored("Misc", "DefaultUserGuid"));
    g_UserMgr.Load(kIni);
    // Loading with "None" as the default also clears the profile that was current before.
    EXPECT_FALSE(g_User.IsValid());
}

TEST_F(UserTest, StoredValuesAreReadWholeAndMended)
{
    const std::string kGood = "1A2B3C-4D-5E";
    // The count claims more profiles than the list can hold. Six sections are written, and Load
    // must stop at five.
    Store("Misc", "NumUsers", "9");
    for (int i = 0; i < 6; i++)
    {
        char szSection[16];
        std::snprintf(szSection, sizeof(szSection), "User%i", i);
        Store(szSection, "Name", "Slot" + std::to_string(i));
        Store(szSection, "Guid", kGood + std::to_string(i));
    }
    // A name whose "é" spans bytes 17 and 18; one longer than any buffer.
    Store("User0", "Name", "abcdefghijklmnop\xC3\xA9");
    Store("User0", "ScoreName", std::string(3000, 'x'));
    // Slot 1 has neither name nor GUID. It is kept all the same, as "Visitor" with a GUID made for
    // it.
    Store("User1", "Name", "");
    Store("User1", "Guid", "");
    Store("User2", "Guid", kGood + "0"); // slot 0's
    // These two break different rules: eighty characters is too long though each letter is fine,
    // and the next one holds dots and a slash. After loading, both slots must have usable GUIDs.
    Store("User3", "Guid", std::string(80, 'A'));
    Store("User4", "Guid", "12-../x");
    // 64 digits where 50 belong: level 3 reads the 3, level 49 reads a 2, and the rest is ignored.
    Store("User0", "AllLevelStatus_Track2", "0123" + std::string(60, '2'));
    // The first nine digits are level 0 with time 7. The ones after it give 111111111 for each
    // later level, and the text past level 49 is not used.
    Store("User0", "AllLevelBestTimes_Track2", "000000007" + std::string(2000, '1'));
    Store("User0", "AllTips", "05");
    // Amounts outside the range are brought back into it: this one becomes 999999999999 and the -3
    // below becomes 0.
    Store("User0", "CareerEarnings", "5000000000000");
    Store("User1", "CareerEarnings", "-3");
    Store("User0", "AllHouseUpgrades", std::string(2000, '1'));
    // Slots 0 and 2 both claim this GUID. The first holder keeps it and becomes current, while
    // slot 2 is given another.
    Store("Misc", "DefaultUserGuid", kGood + "0");

    ASSERT_EQ(5, g_UserMgr.Load(kIni));
    CUser& u0 = *g_UserMgr.GetUserAt(0);
    EXPECT_STREQ("abcdefghijklmnop", u0.GetName());
    EXPECT_EQ(std::string(17, 'x'), u0.GetScoreName());
    EXPECT_STREQ((kGood + "0").c_str(), u0.GetGuid());
    EXPECT_STREQ(u0.GetGuid(), g_User.GetGuid());
    EXPECT_EQ(3, u0.GetLevelStatus(2, 3));
    EXPECT_EQ(2, u0.GetLevelStatus(2, 49));
    EXPECT_EQ(7u, u0.GetLevelBestTime(2, 0));
    EXPECT_EQ(111111111u, u0.GetLevelBestTime(2, 49));
    EXPECT_EQ(5, u0.GetUserTip(0));
    EXPECT_EQ(0, u0.GetUserTip(1)) << "a short value's missing fields read 0";
    EXPECT_EQ(999999999999LL, u0.GetCareerEarnings());
    EXPECT_FALSE(u0.IsFirstHouseUpgrade(64));

    CUser& u1 = *g_UserMgr.GetUserAt(1);
    EXPECT_STREQ("Visitor", u1.GetName()) << "a nameless slot keeps its progress";
    EXPECT_EQ(0, u1.GetCareerEarnings());
    EXPECT_EQ(0, u1.GetUserTip(0)) << "missing AllTips";
    for (int i = 1; i < 5; i++)
    {
        const char* pGuid = g_UserMgr.GetUserAt(i)->GetGuid();
        EXPECT_TRUE(CUser::IsGuidUsable(pGuid)) << i;
        // Each GUID is compared with those of the slots before it, so no two of the five can be
        // the same.
        for (int j = 0; j < i; j++)
            EXPECT_STRNE(g_UserMgr.GetUserAt(j)->GetGuid(), pGuid) << i << " " << j;
    }
    EXPECT_STRNE((kGood + "0").c_str(), g_UserMgr.GetUserAt(2)->GetGuid());
    EXPECT_STREQ("Slot4", g_UserMgr.GetUserAt(4)->GetName());

    // A negative count loads nothing, and neither does a missing settings name.
    Store("Misc", "NumUsers", "-4");
    EXPECT_EQ(0, g_UserMgr.Load(kIni));
    EXPECT_EQ(0, g_UserMgr.Load(nullptr));
    EXPECT_FALSE(u0.Load(nullptr, kIni));
    EXPECT_FALSE(u0.Save("User0", nullptr));
}

// A settings file cut at any byte (to nothing at all) or with any one bit
// flipped (its header's included), after a fresh install's one write and
// after a second write beside the last good file: the settings and the
// profile come back as the latest complete write left them, the damage is
// reported with the file used, and no new profile is made.
TEST_F(UserTest, ACutOrAlteredFileGivesBackTheLatestWrite)
{
    // Binary mode keeps the bytes exactly as stored. A file that cannot be opened gives an empty
    // string.
    auto read = [](const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    };
    for (int nWrites : {1, 2})
    {
        SCOPED_TRACE(std::to_string(nWrites) + " writes");
        // Some twenty thousand damaged files: in memory when the system has a
        // memory folder.
        const char* pOldTmp = getenv("TMPDIR");
        // Copied because setenv may invalidate the text getenv returned. Afterwards pOldTmp only
        // tells whether the variable was set at all.
        std::string oldTmp = pOldTmp ? pOldTmp : "";
        if (access("/dev/shm", W_OK) == 0)
            setenv("TMPDIR", "/dev/shm", 1);
        // Takes the temporary folder in force at this moment, so TMPDIR is changed just before and
        // restored right after. Until the end of the round this file is used in place of the
        // fixture's.
        tvtest::PrefsFile prefs;
        if (pOldTmp)
            setenv("TMPDIR", oldTmp.c_str(), 1);
        else
            unsetenv("TMPDIR");
        g_User.Clear();
        g_UserMgr.Init();
        g_UserMgr.AddUser("Bob", true);
        CUser& u = *g_UserMgr.GetUserAt(0);
        u.SetLevelStatus(2, 4, 3);
        u.SetLevelBestTimeIfBetter(2, 4, 4242);
        if (nWrites == 2)
        {
            ASSERT_EQ(1, g_UserMgr.Save(kIni, g_User.GetGuid()));
        }
        const std::string guid = g_User.GetGuid();
        // Level 5 is only in the last write. If an older file were used for the repair, the check
        // for this status would fail.
        u.SetLevelStatus(2, 5, 3); // the latest write's progress
        ASSERT_EQ(1, g_UserMgr.Save(kIni, g_User.GetGuid()));
        const std::string current = read(prefs.File());
        // The file with the last suffix appears with the second write, so it must be missing after
        // a single one.
        ASSERT_EQ(nWrites == 2, access((prefs.File() + PLAT_PREFS_LAST_SUFFIX).c_str(), F_OK) == 0);
        std::map<std::string, std::string> expected;
        // The undamaged settings are parsed once, and each damaged file is then measured against
        // this map.
        ASSERT_TRUE(plat::PrefsParse(current.data(), current.size(), &expected));
        ASSERT_EQ(current.rfind(PLAT_PREFS_HEADER, 0), 0u);

        // Writes the damaged bytes over the settings file, reloads, and compares the recovered
        // settings with the expected ones. With bProfile it goes on to load the profile as well. A
        // failed ASSERT only leaves this lambda, so the loops carry on with the next damage.
        auto check = [&](const std::string& damaged, const std::string& what, bool bProfile)
        {
            {
                // The stream is a temporary: it is flushed and closed at the end of this
                // statement, before the reload opens the file.
                std::ofstream(prefs.File(), std::ios::binary | std::ios::trunc) << damaged;
            }
            plat::PrefsReload();
            ASSERT_TRUE(plat::PrefsWasDamaged()) << what;
            ASSERT_NE(plat::PrefsDamageNote().find(PLAT_PREFS_COPY_SUFFIX), std::string::npos)
                << what << ": " << plat::PrefsDamageNote();
            // The loop below only looks for expected keys, so the count is what reveals an extra
            // one.
            ASSERT_EQ(expected.size(), plat::PrefsCount()) << what;
            for (const auto& kv : expected)
                ASSERT_EQ(kv.second, Stored(kv.first.substr(0, kv.first.find(':')).c_str(),
                                            kv.first.substr(kv.first.find(':') + 1).c_str()))
                    << what << " " << kv.first;
            if (!bProfile)
                return;
            g_User.Clear();
            g_UserMgr.Init();
            ASSERT_EQ(1, g_UserMgr.Load(kIni)) << what;
            ASSERT_STREQ("Bob", g_User.GetName()) << what;
            ASSERT_EQ(guid, g_User.GetGuid()) << what;
            ASSERT_EQ(3, g_User.GetLevelStatus(2, 4)) << what;
            ASSERT_EQ(4242u, g_User.GetLevelBestTime(2, 4)) << what;
            ASSERT_EQ(3, g_User.GetLevelStatus(2, 5)) << what;
        };
        // Starts with an empty file and stops one byte short, since the full length would not be
        // damaged.
        for (size_t cut = 0; cut < current.size(); cut++)
            check(current.substr(0, cut), "cut at " + std::to_string(cut), true);
        for (size_t at = 0; at < current.size(); at++)
            for (int bit = 0; bit < 8; bit++)
            {
                std::string flipped = current;
                flipped[at] = static_cast<char>(flipped[at] ^ (1 << bit));
                // The same settings give the same profile: loaded for one bit a
                // byte, and for every bit of the header's newline.
                check(flipped, "bit " + std::to_string(bit) + " of byte " + std::to_string(at),
                      bit == static_cast<int>(at % 8) || at == strlen(PLAT_PREFS_HEADER) - 1);
            }
        // What the damaged files held is kept, the newest as ".bad".
        EXPECT_EQ(current.substr(0, current.size() - 1) + static_cast<char>(current.back() ^ 0x80),
                  read(prefs.File() + ".bad"));
    }
}

// Two copies of the game that read the same profiles (the child, forked,
// is the other copy): what each made, deleted or changed in a profile stays
// after the other's save, and the list here follows its own save.
TEST_F(UserTest, TwoCopiesKeepEachOthersProfiles)
{
    // Saved and loaded again before the first fork, so both copies begin with the same stored
    // profiles.
    ASSERT_TRUE(g_UserMgr.AddUser("Ann", true));
    g_UserMgr.Save(kIni, g_User.GetGuid());
    plat::PrefsReload();
    ASSERT_EQ(1, g_UserMgr.Load(kIni));
    auto names = [](CUserMgr& mgr)
    {
        std::string s;
        for (int i = 0; i < mgr.GetNumUsers(); i++)
            s += std::string(i ? " " : "") + mgr.GetUserAt(i)->GetName();
        return s;
    };
    // Each step: the other copy's change, saved first, then this copy's.
    struct Step
    {
        // The first change runs in the child, which saves and exits. The second runs here
        // afterwards, on a list that has not seen the child's change.
        std::function<void()> other, here;
        const char* list;
    };
    // The steps build on each other. In the second the child deletes Bo and adds Cy while this
    // copy, still listing Bo, adds Di: Bo must not come back, and the result is Ann Cy Di. In the
    // third, index 1 here is Cy.
    const Step steps[] = {
        {[] { g_UserMgr.AddUser("Bo", false); },
         []
         {
             // The play is counted on the current copy; StoreUser then carries it over to the
             // list, which is what Save writes.
             g_User.IncNumPlays();
             g_UserMgr.StoreUser(g_User);
         },
         "Ann Bo"},
        {[]
         {
             g_UserMgr.DeleteUser(g_UserMgr.GetUserAt(1)->GetGuid());
             g_UserMgr.AddUser("Cy", false);
         },
         [] { g_UserMgr.AddUser("Di", false); }, "Ann Cy Di"},
        {[] { g_UserMgr.GetUserAt(0)->SetScoreName("Annie"); },
         [] { g_UserMgr.DeleteUser(g_UserMgr.GetUserAt(1)->GetGuid()); }, "Ann Di"},
        // A write of other settings here first.
        {[] { g_UserMgr.AddUser("Ed", false); },
         []
         {
             // This writes the store between the child's save and this copy's profile save, and Ed
             // must still be found afterwards.
             plat::PrefsSet("Audio:Volume", "5");
             plat::PrefsSync();
         },
         "Ann Di Ed"},
    };
    for (const Step& step : steps)
    {
        pid_t pid = fork();
        ASSERT_NE(-1, pid);
        if (pid == 0)
        {
            step.other();
            // _exit skips destructors and exit handlers, so the child does not tear down the
            // fixture it shares with the parent.
            _exit(g_UserMgr.Save(kIni, nullptr) > 0 ? 0 : 1);
        }
        int status = 0;
        // Waiting fixes the order: the child's save is in the file before the change here begins.
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        step.here();
        g_UserMgr.Save(kIni, g_User.GetGuid());
        // There was no Load in between: Save itself must have brought the other copy's changes
        // into this list.
        EXPECT_EQ(step.list, names(g_UserMgr)) << "here";
        plat::PrefsReload();
        // Loading into the second manager also sets the global g_User, so the current profile is
        // put aside and restored for the next step.
        CUser current;
        current.Copy(g_User);
        CUserMgr stored;
        stored.Load(kIni);
        g_User.Copy(current);
        EXPECT_EQ(step.list, names(stored)) << "stored";
    }
    CUser* pAnn = g_UserMgr.GetUserFromName("Ann");
    ASSERT_NE(nullptr, pAnn);
    // The play counted here in the first step and the score name set by the child in the third
    // have both lasted through the later saves.
    EXPECT_EQ(1, pAnn->GetNumPlays());
    EXPECT_STREQ("Annie", pAnn->GetScoreName());
    EXPECT_STREQ("Annie", g_User.GetScoreName()) << "the current profile";
}

// Two copies of the game that started on the same profile each change it
// and save (the child, forked, first): each level keeps the better status
// and time of the two, counters count what both added, flags either set.
TEST_F(UserTest, TwoCopiesKeepWhatEitherWon)
{
    using Change = std::function<void(CUser&)>;
    using Check = std::function<void(const CUser&)>;
    struct Case
    {
        // The child's change, this copy's change, and what must then hold both in this copy's list
        // and in the store.
        const char* name;
        Change other, here;
        Check check;
    };
    const Case cases[] = {
        {"both win a level",
         [](CUser& u)
         {
             u.SetLevelStatus(2, 4, 2);
             u.SetLevelStatus(2, 5, 1);
             u.SetLevelBestTimeIfBetter(2, 4, 3000);
         },
         [](CUser& u)
         {
             u.SetLevelStatus(2, 6, 3);
             u.SetLevelBestTimeIfBetter(2, 6, 7000);
         },
         [](const CUser& u)
         {
             EXPECT_EQ(2, u.GetLevelStatus(2, 4));
             EXPECT_EQ(1, u.GetLevelStatus(2, 5));
             EXPECT_EQ(3, u.GetLevelStatus(2, 6));
             EXPECT_EQ(3000u, u.GetLevelBestTime(2, 4));
             EXPECT_EQ(7000u, u.GetLevelBestTime(2, 6));
             // Neither copy touched level 3, so its time from before the fork stays.
             EXPECT_EQ(5000u, u.GetLevelBestTime(2, 3));
         }},
        {"both beat one level, the other faster",
         [](CUser& u)
         {
             u.SetLevelStatus(2, 3, 3);
             u.SetLevelBestTimeIfBetter(2, 3, 4000);
         },
         [](CUser& u)
         {
             u.SetLevelStatus(2, 3, 2);
             u.SetLevelBestTimeIfBetter(2, 3, 4500);
         },
         [](const CUser& u)
         {
             // Status and time are settled separately: the higher status of 3 and 2, and the lower
             // time of 4000 and 4500.
             EXPECT_EQ(3, u.GetLevelStatus(2, 3));
             EXPECT_EQ(4000u, u.GetLevelBestTime(2, 3));
         }},
        {"both beat one level, this one faster",
         [](CUser& u) { u.SetLevelBestTimeIfBetter(2, 3, 4800); },
         [](CUser& u) { u.SetLevelBestTimeIfBetter(2, 3, 4100); },
         [](const CUser& u) { EXPECT_EQ(4100u, u.GetLevelBestTime(2, 3)); }},
        {"both count",
         [](CUser& u)
         {
             u.IncNumPlays();
             u.AddConstructionType(2);
             u.IncUserTip(0);
             u.AddCareerEarnings(500);
         },
         [](CUser& u)
         {
             u.IncNumPlays();
             u.IncNumPlays();
             u.AddConstructionType(2);
             u.AddCareerEarnings(250);
         },
         [](const CUser& u)
         {
             // What each copy added is summed on top of the shared start: 2 + 1 + 2 plays, 3 + 1 +
             // 1 constructions, 1 + 1 tips and 1000 + 500 + 250 earned. Adding the two totals
             // would count the start twice and give 3 + 4 = 7 plays.
             EXPECT_EQ(5, u.GetNumPlays());
             EXPECT_EQ(5, u.GetConstructionCount(2));
             EXPECT_EQ(2, u.GetUserTip(0));
             EXPECT_EQ(1750, u.GetCareerEarnings());
         }},
        {"both mark firsts", [](CUser& u) { u.SetHouseConstructed(5); },
         [](CUser& u)
         {
             u.SetHouseConstructed(6);
             u.SetHouseUpgradeDone(7);
             u.SetFinishedGame(2);
         },
         [](const CUser& u)
         {
             EXPECT_FALSE(u.IsFirstTimeHouseConstruction(5));
             EXPECT_FALSE(u.IsFirstTimeHouseConstruction(6));
             EXPECT_FALSE(u.IsFirstHouseUpgrade(7));
             EXPECT_TRUE(u.DidFinishedGame(2));
         }},
        {"one starts the career again, the other wins elsewhere",
         [](CUser& u) { u.SetLevelStatus(3, 2, 2); }, [](CUser& u) { u.ResetForNewCareer(); },
         [](const CUser& u)
         {
             // The child still held status 2 for this level but had not changed it, so the reset
             // stands and the better value does not return. Its own win on track 3 is a change and
             // survives.
             EXPECT_EQ(0, u.GetLevelStatus(2, 3));
             EXPECT_EQ(2, u.GetLevelStatus(3, 2));
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A file of its own for each case, so no profile from the case before can be merged in.
        plat::PrefsSetFilePath((m_prefs.Dir() + "/" + c.name).c_str());
        g_User.Clear();
        g_UserMgr.Init();
        ASSERT_TRUE(g_UserMgr.AddUser("Ann", true));
        CUser* pAnn = g_UserMgr.GetUserAt(0);
        // The common start for the cases. Some expected values, such as the time 5000 and the
        // counter sums, come from here.
        pAnn->SetLevelStatus(2, 3, 2);
        pAnn->SetLevelStatus(2, 4, 1);
        pAnn->SetLevelBestTimeIfBetter(2, 3, 5000);
        pAnn->IncNumPlays();
        pAnn->IncNumPlays();
        pAnn->AddConstructionType(2);
        pAnn->AddConstructionType(2);
        pAnn->AddConstructionType(2);
        pAnn->IncUserTip(0);
        pAnn->AddCareerEarnings(1000);
        ASSERT_EQ(1, g_UserMgr.Save(kIni, g_User.GetGuid()));
        plat::PrefsReload();
        // The loaded state is the one both copies start from, and the fork below gives the child
        // the same memory.
        ASSERT_EQ(1, g_UserMgr.Load(kIni));
        pid_t pid = fork();
        ASSERT_NE(-1, pid);
        if (pid == 0)
        {
            c.other(*g_UserMgr.GetUserAt(0));
            _exit(g_UserMgr.Save(kIni, nullptr) == 1 ? 0 : 1);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        c.here(*g_UserMgr.GetUserAt(0));
        ASSERT_EQ(1, g_UserMgr.Save(kIni, g_User.GetGuid()));
        // Checked on the list that Save has just merged, and below on a fresh manager that knows
        // only the store.
        c.check(*g_UserMgr.GetUserAt(0));
        plat::PrefsReload();
        CUserMgr stored;
        ASSERT_EQ(1, stored.Load(kIni));
        c.check(*stored.GetUserAt(0));
    }
}

// Two sets of five profiles saved in turn until the child is killed: the
// store holds one set whole.
TEST_F(UserTest, AKillMidSaveLeavesOldOrNewProfiles)
{
    // The child is killed after 20, 35, 50 and 65 milliseconds, so the kill falls at different
    // points of its saving.
    for (int round = 0; round < 4; round++)
    {
        pid_t pid = fork();
        ASSERT_NE(-1, pid);
        if (pid == 0)
        {
            // This loop has no way out but the kill, so the child never runs on into the parent's
            // checks.
            for (int n = 0;; n++)
            {
                // The letter marks the set, A0 to A4 or B0 to B4, so a mixture of two saves shows
                // in the names.
                const char* pSet = n % 2 ? "B" : "A";
                // Without emptying the list, the five profiles of the previous turn would fill it
                // and the new ones would be refused.
                g_UserMgr.Init();
                for (int i = 0; i < 5; i++)
                    g_UserMgr.AddUser((std::string(pSet) + std::to_string(i)).c_str(), false);
                g_UserMgr.Save(kIni, nullptr);
            }
        }
        usleep(20000 + round * 15000);
        kill(pid, SIGKILL);
        int status = 0;
        // The child must be gone before the store is read, or the file could still change during
        // the checks.
        waitpid(pid, &status, 0);
        plat::PrefsReload();
        int nUsers = g_UserMgr.Load(kIni);
        if (nUsers == 0)
            continue; // killed before the first save
        ASSERT_EQ(5, nUsers);
        // Either set may have won. The first name tells which, and the other four must belong to
        // it in their order.
        char cSet = g_UserMgr.GetUserAt(0)->GetName()[0];
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(std::string(1, cSet) + std::to_string(i), g_UserMgr.GetUserAt(i)->GetName())
                << round;
    }
}

} // namespace
