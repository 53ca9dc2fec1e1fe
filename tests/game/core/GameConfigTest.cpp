/*
 * Loads the whole configuration from mixtures of loose files, archive items and stored registry
 * values, and checks both the globals it sets and the log lines that name the source used. A test
 * first fills the temporary folder and the in-memory archive, then calls Run, which loads, closes
 * the log and hands back its text. The configuration, the parsed records and the transfer policy
 * are global, so the fixture resets the configuration around each test. A second load within one
 * test needs its own reset and a newly opened log.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "../../cpp/CppTestUtil.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsText.h"
#include "cpp/VekLog.h"
#include "game/core/GameConfig.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatHttp.h"

namespace
{

// A data folder for loose files, an archive in memory, the log on.
class GameConfigTest : public ::testing::Test
{
protected:
    // m_data takes its path from m_dir, so m_dir must stay declared before it: members are built
    // in the order of their declaration.
    GameConfigTest() : m_data(m_dir.Path()) {}

    void SetUp() override
    {
        GameConfig_Reset();
        m_log = m_dir / "log.txt";
        g_bUseAppLog = true;
        ASSERT_TRUE(g_Log.Init(m_log.c_str(), true, false));
    }
    void TearDown() override
    {
        // Run has closed the log already by the time a test ends normally; this call also covers a
        // test that stops early.
        g_Log.Term();
        g_bUseAppLog = false;
        GameConfig_Reset();
    }

    std::string Run()
    {
        GameConfig_Load();
        GameConfig_LoadTranslationTable();
        // The log is closed before it is read, so that the file is complete. It stays closed
        // afterwards.
        g_Log.Term();
        std::ifstream in(m_log);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    const char* Build(const char* key)
    {
        return g_VekInfo.GetVal("BUILD", nullptr, nullptr, key, "", true);
    }

    // Keep this ahead of m_data, which is built from its path.
    tvtest::TempDir m_dir;
    cpptest::DataDir m_data;
    tvtest::PrefsFile m_prefs;
    cpptest::MemRez m_rez;
    std::string m_log;
};

bool Has(const std::string& log, const std::string& line)
{
    return log.find(line) != std::string::npos;
}

} // namespace

TEST_F(GameConfigTest, NoBuildParametersGiveThePlainVersion)
{
    // With no file at all the defaults stand, and the log names the language files that were
    // looked for in vain.
    std::string log = Run();
    EXPECT_STREQ(g_Config.sVersionString, "v1.1.mac.mac");
    EXPECT_STREQ(g_Config.sVersionSuffix, "mac.mac");
    EXPECT_TRUE(g_Config.bForceDisableInternetHighScores);
    EXPECT_FALSE(g_Config.bDoEmailCapture);
    EXPECT_EQ(g_Config.xTitleLogo2, 100);
    EXPECT_EQ(g_Config.yTitleLogo2, 682);
    EXPECT_STREQ(g_sRegistryFolder, "Software\\Quillfern\\Tovarra5");
    EXPECT_TRUE(Has(log, "failed to load info\\language.vkf\n"));
    EXPECT_TRUE(Has(log, "failed to load info\\lang-english.vkf\n"));
    EXPECT_STREQ(g_sVekMetaFile, "");
    EXPECT_TRUE(Has(log, "Version string is v1.1.mac.mac...\n"));
    // The time stamp is not fixed, so the expected line is put together from the value just
    // loaded.
    EXPECT_TRUE(Has(log, std::string("Version string with time stamp is v1.1.mac.mac (") +
                             g_Config.sTimeStamp + ")\n"));
    EXPECT_TRUE(Has(log, "Channel ID is empty\n"));
    EXPECT_TRUE(Has(log, "translation table low = 0 high = 0 file = \n"));
    EXPECT_EQ(g_pTranslateInput, nullptr);
    // The steps in order.
    size_t a = log.find("Loading vkf files...\n");
    size_t b = log.find("Loading build parameter overrides...\n");
    size_t c = log.find("Looking for a custom channel id...\n");
    size_t d = log.find("Custom channel id not found\n");
    size_t e = log.find("Loading build parameter overrides from the registry...\n");
    // A step that is missing gives npos, the largest value, and fails the comparison with the step
    // after it; the last step has none after it and is checked by itself.
    EXPECT_TRUE(a < b && b < c && c < d && d < e && e != std::string::npos) << log;
}

TEST_F(GameConfigTest, FilesInOrderAndTheFirstLoadedWins)
{
    // This loose file hides the archive's game.vkf as a whole, so TELL_FRIEND_BUTTON, which only
    // the archive's file sets, is not picked up.
    m_dir.Write("game.vkf", "[BUILD]\nSKIP_LOGO_1=true\nMORE_GAMES_URL=https://loose.example\n"
                            "CHANNEL_ID=loose\n");
    m_rez.items["info\\game.vkf"] = "[BUILD]\nSKIP_LOGO_1=false\nTELL_FRIEND_BUTTON=true\n";
    // A lookup reads the first record of a type: later [BUILD] records are not seen.
    m_rez.items["info\\build.vkf"] = "[BUILD]\nTITLE_LOGO2_X=7\nCHANNEL_ID=build\n";
    m_dir.Write("config.vkf", "[EDITION]\nPremium=true\n[locale]\nregion=europe\n");
    m_rez.items["info\\partner.vkf"] = "[PARTNER]\nPARTNER_VERSION_SUFFIX=prt\n";
    m_rez.items["info\\localize.vkf"] = "[LOCALIZE]\nLOCALIZE_VERSION_SUFFIX=de\n";
    m_rez.items["info\\edition.vkf"] = "[EDITION]\nPremium=false\n";
    m_rez.items["info\\PartnerPremium.vkf"] = "[PREMIUM]\nx=1\n";
    // Its region loses to the one in config.vkf, but its [servers] record is the first of that
    // type and therefore counts.
    m_rez.items["info\\ingamead.vkf"] = "[locale]\nregion=asia\n[servers]\nhighscore=hs.example\n";
    std::string log = Run();
    EXPECT_TRUE(g_Config.bSkipLogo1);         // the loose file, not the archive's
    EXPECT_FALSE(g_Config.bTellFriendButton); // the archive's game.vkf was not read
    EXPECT_STREQ(g_Config.sMoreGamesUrl, "https://loose.example");
    // The 7 in build.vkf sits in a second [BUILD] record, so the default of 100 stays.
    EXPECT_EQ(g_Config.xTitleLogo2, 100);
    EXPECT_STREQ(g_Config.sChannelID, "loose");
    EXPECT_TRUE(g_Config.bPremium); // config.vkf before edition.vkf
    EXPECT_NE(g_VekInfo.GetType("PREMIUM"), nullptr);
    EXPECT_STREQ(g_Config.sRegion, "europe");
    EXPECT_STREQ(g_Config.sHighScoreServerBase, "hs.example");
    // The partner's suffix goes before mac.mac and the localized one after it; .pm closes the
    // string of this premium setup.
    EXPECT_STREQ(g_Config.sVersionString, "v1.1.prt.mac.mac.de.pm");
    EXPECT_TRUE(Has(log, "Channel ID is loose\n"));
}

TEST_F(GameConfigTest, TheRegistryChannelIdAndTextFormats)
{
    // No file here sets CHANNEL_ID, so the stored value is the one found.
    Utils_SetRegString("ChannelID", g_sRegistryFolder, "fromreg");
    m_rez.items["info\\language.vkf"] = "[language]\ndefault=English\n";
    // The space in "val= EUR" belongs to the symbol and parts it from the number below. The key is
    // read as val or VAL alike.
    m_rez.items["info\\lang-English.vkf"] =
        "[string]\nID=THOUSANDS_SEPARATOR\nval=.\n[string]\nID=CURRENCY_SYMBOL\nval= EUR\n"
        "[string]\nID=CURRENCY_SYMBOL_AT_END\nVAL=true\n";
    m_rez.items["info\\game.vkf"] = "[BUILD]\nVERSION_SUFFIX=\n[TRANSLATIONTABLE]\nFILE=t.bin\n";
    // One byte is enough for a table object to be made; with no bounds given, low and high are
    // logged as 0.
    m_rez.items["t.bin"] = "x";
    std::string log = Run();
    EXPECT_STREQ(g_Config.sChannelID, "fromreg");
    EXPECT_TRUE(g_Config.bLanguageIsEnglish);
    // An empty suffix still gets ".mac".
    EXPECT_STREQ(g_Config.sVersionString, "v1.1..mac");
    char money[32];
    Utils_FormatMoneyString(money, 1234567);
    EXPECT_STREQ(money, "1.234.567 EUR");
    EXPECT_TRUE(Has(log, "loaded info\\language.vkf\n"));
    EXPECT_TRUE(Has(log, "loaded info\\lang-English.vkf\n"));
    EXPECT_TRUE(Has(log, "translation table low = 0 high = 0 file = t.bin\n"));
    EXPECT_NE(g_pTranslateInput, nullptr);
}

TEST_F(GameConfigTest, LanguagePackFallBacks)
{
    // The rows go from the strongest source to the weakest. The first offers all four, and each
    // later row drops the winner of the row before, so the next source in line has to step in.
    struct Case
    {
        const char* looseMeta;
        const char* looseFile;
        const char* rezMeta;
        const char* rezPack;
        const char* line;
        // In the second row the loose language file supplies the text, yet the archive's meta file
        // is still the one named here.
        const char* metaFile;
        bool outside;
    } cases[] = {
        {"[[info\\\\lang-german.vkf]]\n[string]\nID=X\nval=lm\n", "[string]\nID=X\nval=lf\n",
         "[[info\\\\lang-german.vkf]]\n[string]\nID=X\nval=rm\n", "[string]\nID=X\nval=rp\n",
         "loaded info\\lang-german.vkf section from meta file meta-german.vkf in exe directory\n",
         "meta-german.vkf", true},
        {nullptr, "[string]\nID=X\nval=lf\n",
         "[[info\\\\lang-german.vkf]]\n[string]\nID=X\nval=rm\n", "[string]\nID=X\nval=rp\n",
         "loaded lang-german.vkf from file in exe directory\n", "info\\meta-german.vkf", false},
        {nullptr, nullptr, "[[info\\\\lang-german.vkf]]\n[string]\nID=X\nval=rm\n",
         "[string]\nID=X\nval=rp\n",
         "loaded info\\lang-german.vkf section from meta file info\\meta-german.vkf\n",
         "info\\meta-german.vkf", false},
        {nullptr, nullptr, nullptr, "[string]\nID=X\nval=rp\n", "loaded info\\lang-german.vkf\n",
         "", false},
    };
    // Each source stores its own value for X: loose meta, loose file, archive meta, archive pack.
    // The value read back shows which one was really used.
    const char* expectVal[] = {"lm", "lf", "rm", "rp"};
    int i = 0;
    for (const Case& c : cases)
    {
        GameConfig_Reset();
        // Loose files of the row before would otherwise win again.
        std::filesystem::remove(m_dir / "meta-german.vkf");
        std::filesystem::remove(m_dir / "lang-german.vkf");
        m_rez.items.clear();
        m_rez.items["info\\language.vkf"] = "[language]\ndefault=german\n";
        if (c.looseMeta)
            m_dir.Write("meta-german.vkf", c.looseMeta);
        if (c.looseFile)
            m_dir.Write("lang-german.vkf", c.looseFile);
        if (c.rezMeta)
            m_rez.items["info\\meta-german.vkf"] = c.rezMeta;
        if (c.rezPack)
            m_rez.items["info\\lang-german.vkf"] = c.rezPack;
        // In the first row the log opened by SetUp is still open. The old file is deleted so that
        // a line from an earlier row cannot satisfy this one.
        g_Log.Term();
        std::filesystem::remove(m_log);
        ASSERT_TRUE(g_Log.Init(m_log.c_str(), true, false));
        std::string log = Run();
        EXPECT_TRUE(Has(log, c.line)) << i << "\n" << log.substr(0, 2000);
        EXPECT_STREQ(g_sVekMetaFile, c.metaFile) << i;
        EXPECT_EQ(g_bVekMetaFileOutsideRez, c.outside) << i;
        EXPECT_STREQ(GetVekInfoStringByID("string", "X", "val", ""), expectVal[i]) << i;
        EXPECT_FALSE(g_Config.bLanguageIsEnglish);
        ++i;
    }
}

TEST_F(GameConfigTest, ServersGiveTheTransferPolicy)
{
    // With no files the built-in server names make up the policy.
    Run();
    plat::HttpPolicy p = plat::HttpGetPolicy();
    EXPECT_TRUE(plat::HttpHostMatches(p.allow, "try1.srv2.leaderboards.quillfern.example"));
    EXPECT_TRUE(plat::HttpHostMatches(p.allow, "try1.srv2.tellfriend.quillfern.invalid"));
    EXPECT_FALSE(plat::HttpHostMatches(p.allow, "net.test"));
    EXPECT_TRUE(p.plainHttp.empty());
    EXPECT_EQ("", p.caFile);

    GameConfig_Reset();
    m_rez.items["info\\game.vkf"] =
        "[servers]\nhighscore=scores.net.test\ntellfriend=friends.net.test\nupdate=up.net.test\n"
        "allow=extra.example, https://www.other.example/x\nplainhttp=old.example\n"
        "cafile=/etc/ca.pem\n"
        "[BUILD]\nEMAIL_SERVER=mail.example\nMORE_GAMES_URL=https://games.example:8443/more\n"
        "SURVEY_LINK=https://user@survey.example/s?a=1\n";
    // The first Run closed the log.
    g_Log.Init(m_log.c_str(), true, false);
    Run();
    EXPECT_STREQ("friends.net.test", g_Config.sTellFriendServerBase);
    EXPECT_STREQ("up.net.test", g_Config.sUpdateServerBase);
    p = plat::HttpGetPolicy();
    for (const char* host :
         {"try3.srv1.scores.net.test", "friends.net.test", "up.net.test", "mail.example",
          "games.example", "survey.example", "a.extra.example", "www.other.example"})
        EXPECT_TRUE(plat::HttpHostMatches(p.allow, host)) << host;
    for (const char* host : {"other.example", "net.test", "old.example"})
        EXPECT_FALSE(plat::HttpHostMatches(p.allow, host)) << host;
    EXPECT_TRUE(plat::HttpHostMatches(p.plainHttp, "old.example"));
    EXPECT_EQ("/etc/ca.pem", p.caFile);
    // The policy holds for the whole process, so an empty one is put back for the tests that
    // follow.
    plat::HttpSetPolicy(plat::HttpPolicy());
}
