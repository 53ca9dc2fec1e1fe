#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <string>

#include "platform/PlatDirs.h"
#include "platform/PlatPrefs.h"
#include "tests/support/PrefsFile.h"
#include "tests/support/Files.h"

namespace
{

class PrefsTest : public ::testing::Test
{
protected:
    tvtest::PrefsFile m_prefs{"sub/prefs"};
    std::string m_dir = m_prefs.Dir();
    std::string m_file = m_prefs.File();
};

} // namespace

TEST_F(PrefsTest, WritesFileWithMode0600AndReadsItBack)
{
    EXPECT_FALSE(plat::PrefsGet("Audio:Volume", nullptr));
    ASSERT_TRUE(plat::PrefsSet("Audio:Volume", "80"));
    ASSERT_TRUE(plat::PrefsSet("User0:Name", "Ann = \"the builder\" \\ #1\nline2"));
    ASSERT_TRUE(plat::PrefsSet("Empty:Value", ""));
    ASSERT_TRUE(plat::PrefsSync());

    struct stat st;
    ASSERT_EQ(stat(m_file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No temporary file is left behind.
    EXPECT_EQ(access((m_file + ".tmp." + std::to_string(getpid())).c_str(), F_OK), -1);

    plat::PrefsReload(); // as on the next start
    std::string v;
    ASSERT_TRUE(plat::PrefsGet("Audio:Volume", &v));
    EXPECT_EQ(v, "80");
    ASSERT_TRUE(plat::PrefsGet("User0:Name", &v));
    EXPECT_EQ(v, "Ann = \"the builder\" \\ #1\nline2");
    ASSERT_TRUE(plat::PrefsGet("Empty:Value", &v));
    EXPECT_EQ(v, "");
    EXPECT_EQ(plat::PrefsCount(), 3u);

    ASSERT_TRUE(plat::PrefsRemove("Audio:Volume"));
    EXPECT_FALSE(plat::PrefsRemove("Audio:Volume"));
    ASSERT_TRUE(plat::PrefsSync());
    plat::PrefsReload();
    EXPECT_FALSE(plat::PrefsGet("Audio:Volume", &v));
}

// A damaged file: what can be read is used, the file is kept as ".bad" before
// the store writes over it, and a clean file or none is not damaged.
TEST_F(PrefsTest, DamagedFileIsKeptAsideAndTheReadableLinesUsed)
{
    const std::string damaged = "Audio:Volume=70\n\x01\xFE garbage\n#c\n=novalue";
    for (bool bSync : {false, true})
    {
        std::filesystem::create_directories(std::filesystem::path(m_file).parent_path());
        std::filesystem::remove(m_file + ".bad");
        std::ofstream(m_file, std::ios::binary) << damaged;
        plat::PrefsReload();
        EXPECT_TRUE(plat::PrefsWasDamaged());
        std::string v;
        ASSERT_TRUE(plat::PrefsGet("Audio:Volume", &v));
        EXPECT_EQ(v, "70");
        EXPECT_EQ(plat::PrefsCount(), 1u);
        std::ifstream bad(m_file + ".bad", std::ios::binary);
        std::stringstream kept;
        kept << bad.rdbuf();
        EXPECT_EQ(kept.str(), damaged);
        if (bSync)
        {
            // Written again clean: the next read finds nothing damaged.
            ASSERT_TRUE(plat::PrefsSet("Audio:Volume", "60"));
            ASSERT_TRUE(plat::PrefsSync());
            plat::PrefsReload();
            EXPECT_FALSE(plat::PrefsWasDamaged());
            ASSERT_TRUE(plat::PrefsGet("Audio:Volume", &v));
            EXPECT_EQ(v, "60");
        }
    }
    // A file that cannot be read, with nothing kept beside it, is moved aside
    // whole; the store starts empty.
    std::filesystem::remove(m_file + PLAT_PREFS_COPY_SUFFIX);
    std::filesystem::remove(m_file + PLAT_PREFS_LAST_SUFFIX);
    std::filesystem::remove(m_file);
    std::filesystem::remove(m_file + ".bad");
    std::filesystem::create_directory(m_file);
    plat::PrefsReload();
    EXPECT_TRUE(plat::PrefsWasDamaged());
    EXPECT_EQ(plat::PrefsCount(), 0u);
    EXPECT_TRUE(std::filesystem::is_directory(m_file + ".bad"));
    EXPECT_FALSE(std::filesystem::exists(m_file));
    std::filesystem::remove(m_file + ".bad");
    plat::PrefsReload();
    EXPECT_FALSE(plat::PrefsWasDamaged());
}

// A file of the earlier form reads as before; the next write gives the
// current form and keeps the file it replaced as the last good one.
TEST_F(PrefsTest, EarlierFormReadsAndTheReplacedFileStaysAsLastGood)
{
    std::filesystem::create_directories(m_dir + "/sub");
    const std::string old = PLAT_PREFS_OLD_HEADER "Audio:Volume=70\nUser0:Name=Bob\n";
    std::ofstream(m_file, std::ios::binary) << old;
    plat::PrefsReload();
    EXPECT_FALSE(plat::PrefsWasDamaged());
    EXPECT_EQ(plat::PrefsCount(), 2u);
    ASSERT_TRUE(plat::PrefsSet("Audio:Volume", "60"));
    ASSERT_TRUE(plat::PrefsSync());
    EXPECT_EQ(tvtest::ReadText(m_file + PLAT_PREFS_LAST_SUFFIX), old);
    std::string now = tvtest::ReadText(m_file);
    EXPECT_EQ(now.rfind(PLAT_PREFS_HEADER, 0), 0u);
    EXPECT_EQ(now.substr(now.rfind('\n', now.size() - 2) + 1, 5), PLAT_PREFS_END);

    // Cut with no copy and no last good file: the whole lines are used, with
    // a note.
    std::filesystem::remove(m_file + PLAT_PREFS_LAST_SUFFIX);
    std::filesystem::remove(m_file + PLAT_PREFS_COPY_SUFFIX);
    std::ofstream(m_file, std::ios::binary | std::ios::trunc)
        << now.substr(0, now.find("User0:Name=") + 13);
    plat::PrefsReload();
    EXPECT_TRUE(plat::PrefsWasDamaged());
    EXPECT_NE(plat::PrefsDamageNote().find("what could be read"), std::string::npos);
    std::string v;
    EXPECT_TRUE(plat::PrefsGet("Audio:Volume", &v));
    EXPECT_FALSE(plat::PrefsGet("User0:Name", &v)) << "the cut line is not used";
}

// Which text the reader takes: the main file when it checks out, the earlier
// form only with its own first line and no end line, else the newest whole
// kept file (by write number) with a note naming it, else what could be read.
TEST_F(PrefsTest, TheReaderTakesTheNewestWholeFile)
{
    auto whole = [](const char* value, unsigned long long n) {
        return plat::PrefsFormat({{"A:B", value}, {"C:D", "1"}}, n);
    };
    const std::string w5 = whole("five", 5);
    std::string headerFlipped = w5;
    headerFlipped[strlen(PLAT_PREFS_HEADER) - 1] ^= 1;
    std::string cut = w5.substr(0, w5.size() - 3);
    const std::string endLine = w5.substr(w5.rfind('\n', w5.size() - 2) + 1);
    struct Case
    {
        const char* what;
        std::string main, copy, last; // "-": no such file
        bool damaged;
        const char* value; // of A:B, null when absent
        const char* note;  // in the note
    };
    const Case cases[] = {
        {"whole", w5, whole("old", 4), "-", false, "five", ""},
        {"earlier form", PLAT_PREFS_OLD_HEADER "A:B=early\n", "-", "-", false, "early", ""},
        {"earlier first line with an end line", PLAT_PREFS_OLD_HEADER "A:B=early\n" + endLine, "-",
         "-", true, "early", "what could be read"},
        {"no first line", "A:B=plain\n", "-", "-", true, "plain", "what could be read"},
        {"empty, nothing kept", "", "-", "-", true, nullptr, "what could be read"},
        {"header flipped, nothing kept", headerFlipped, "-", "-", true, "five",
         "what could be read"},
        {"empty beside a copy", "", w5, "-", true, "five", ".copy (write 5)"},
        {"header flipped beside a copy", headerFlipped, w5, whole("four", 4), true, "five",
         ".copy (write 5)"},
        {"cut, the last good file newer", cut, whole("four", 4), w5, true, "five",
         ".last (write 5)"},
        {"cut, the last good file of the earlier form", cut, "-",
         PLAT_PREFS_OLD_HEADER "A:B=early\n", true, "early", ".last are used"},
        {"cut, the copy damaged too", cut, cut, whole("four", 4), true, "four", ".last (write 4)"},
    };
    std::filesystem::create_directories(m_dir + "/sub");
    for (const Case& c : cases)
    {
        const std::pair<std::string, const std::string*> files[] = {
            {m_file, &c.main},
            {m_file + PLAT_PREFS_COPY_SUFFIX, &c.copy},
            {m_file + PLAT_PREFS_LAST_SUFFIX, &c.last}};
        for (const auto& f : files)
        {
            std::filesystem::remove(f.first);
            if (*f.second != "-")
                std::ofstream(f.first, std::ios::binary) << *f.second;
        }
        plat::PrefsReload();
        EXPECT_EQ(c.damaged, plat::PrefsWasDamaged()) << c.what;
        std::string v;
        EXPECT_EQ(c.value != nullptr, plat::PrefsGet("A:B", &v)) << c.what;
        if (c.value)
        {
            EXPECT_EQ(c.value, v) << c.what;
        }
        EXPECT_NE(plat::PrefsDamageNote().find(c.note), std::string::npos)
            << c.what << ": " << plat::PrefsDamageNote();
    }
    // A write goes on from the newest number it found, and writes the copy.
    ASSERT_TRUE(plat::PrefsSet("A:B", "six"));
    ASSERT_TRUE(plat::PrefsSync());
    const std::string now = tvtest::ReadText(m_file);
    EXPECT_EQ(now.substr(strlen(PLAT_PREFS_HEADER), 9), PLAT_PREFS_WRITE_LINE "5\n");
    EXPECT_EQ(now, tvtest::ReadText(m_file + PLAT_PREFS_COPY_SUFFIX));
    ASSERT_TRUE(plat::PrefsSync());
    ASSERT_TRUE(plat::PrefsSet("A:B", "seven"));
    ASSERT_TRUE(plat::PrefsSync());
    EXPECT_EQ(now, tvtest::ReadText(m_file + PLAT_PREFS_LAST_SUFFIX));
    EXPECT_NE(tvtest::ReadText(m_file).find(PLAT_PREFS_WRITE_LINE "6\n"), std::string::npos);
}

// Each damaged file is kept: the newest as ".bad", the earlier ones numbered,
// a few at most.
TEST_F(PrefsTest, DamagedCopiesAreNumbered)
{
    std::filesystem::create_directories(m_dir + "/sub");
    for (int i = 0; i < PLAT_PREFS_MAX_BAD + 2; i++)
    {
        std::ofstream(m_file, std::ios::binary | std::ios::trunc) << "damage " << i << "\n";
        plat::PrefsReload();
        EXPECT_TRUE(plat::PrefsWasDamaged());
    }
    const int newest = PLAT_PREFS_MAX_BAD + 1;
    EXPECT_EQ(tvtest::ReadText(m_file + ".bad"), "damage " + std::to_string(newest) + "\n");
    for (int k = 1; k < PLAT_PREFS_MAX_BAD; k++)
        EXPECT_EQ(tvtest::ReadText(m_file + ".bad." + std::to_string(k)),
                  "damage " + std::to_string(newest - k) + "\n");
    EXPECT_FALSE(std::filesystem::exists(m_file + ".bad." + std::to_string(PLAT_PREFS_MAX_BAD)));
}

// Two processes writing their own keys in turn: neither loses the other's.
TEST_F(PrefsTest, TwoWritersKeepEachOthersChanges)
{
    ASSERT_TRUE(plat::PrefsSet("Both:Start", "1"));
    ASSERT_TRUE(plat::PrefsSync());
    const int kEach = 40;
    pid_t pid = fork();
    ASSERT_NE(pid, -1);
    const char* who = pid == 0 ? "Child" : "Parent";
    bool ok = true;
    for (int i = 0; i < kEach; i++)
    {
        ok = plat::PrefsSet((std::string(who) + ":" + std::to_string(i)).c_str(), "x") && ok;
        ok = plat::PrefsSync() && ok;
    }
    if (pid == 0)
        _exit(ok ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(ok);
    plat::PrefsReload();
    EXPECT_FALSE(plat::PrefsWasDamaged());
    EXPECT_EQ(plat::PrefsCount(), 1u + 2 * kEach);
    // A key removed here stays removed, another's key set meanwhile stays.
    ASSERT_TRUE(plat::PrefsRemove("Child:0"));
    ASSERT_TRUE(plat::PrefsSync());
    plat::PrefsReload();
    EXPECT_FALSE(plat::PrefsGet("Child:0", nullptr));
    EXPECT_TRUE(plat::PrefsGet("Child:1", nullptr));
}

// A link in place of the file is written through, the kept files beside the
// link; a named pipe or another
// file that is no regular file is refused at once; temporary files of a
// write cut short are removed at the first read.
TEST_F(PrefsTest, OddFilesInPlaceOfTheSettings)
{
    std::filesystem::create_directories(m_dir + "/sub");
    std::filesystem::create_directories(m_dir + "/real");
    std::string target = m_dir + "/real/prefs";
    std::ofstream(target) << plat::PrefsFormat({{"A:B", "0"}});
    std::filesystem::create_symlink("../real/prefs", m_file);
    ASSERT_TRUE(plat::PrefsSet("A:B", "1"));
    ASSERT_TRUE(plat::PrefsSync());
    ASSERT_TRUE(plat::PrefsSet("A:B", "2"));
    ASSERT_TRUE(plat::PrefsSync());
    EXPECT_TRUE(std::filesystem::is_symlink(m_file));
    EXPECT_NE(tvtest::ReadText(target).find("A:B=2\n"), std::string::npos);
    EXPECT_NE(tvtest::ReadText(m_file + PLAT_PREFS_LAST_SUFFIX).find("A:B=1\n"), std::string::npos);
    EXPECT_EQ(tvtest::ReadText(m_file + PLAT_PREFS_COPY_SUFFIX), tvtest::ReadText(target));
    for (const char* kept : {"", PLAT_PREFS_COPY_SUFFIX, PLAT_PREFS_LAST_SUFFIX})
        std::filesystem::remove(m_file + kept);

    ASSERT_EQ(mkfifo(m_file.c_str(), 0600), 0);
    plat::PrefsReload();
    EXPECT_TRUE(plat::PrefsWasDamaged());
    EXPECT_EQ(plat::PrefsCount(), 0u);
    EXPECT_FALSE(std::filesystem::exists(m_file));

    const char* stale[] = {"prefs.tmp.12345", "prefs.tmp.12345.last"};
    for (const char* name : stale)
        std::ofstream(m_dir + "/sub/" + name) << "x";
    std::ofstream(m_dir + "/sub/other.tmp.1") << "x";
    plat::PrefsSetFilePath(m_file.c_str());
    EXPECT_EQ(plat::PrefsCount(), 0u);
    for (const char* name : stale)
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/sub/" + name)) << name;
    EXPECT_TRUE(std::filesystem::exists(m_dir + "/sub/other.tmp.1"));
}

// A link to a settings file on another file system (where the replaced file
// cannot get a second name beside the link): the replaced file is kept too.
TEST_F(PrefsTest, LinkToAnotherFileSystemKeepsTheReplacedFile)
{
    struct stat here, there;
    std::string other;
    for (const char* root : {"/dev/shm", "/tmp", "/var/tmp"})
    {
        std::string name = std::string(root) + "/tvprefsXXXXXX";
        if (other.empty() && stat(m_dir.c_str(), &here) == 0 && stat(root, &there) == 0 &&
            here.st_dev != there.st_dev && mkdtemp(&name[0]))
            other = name;
    }
    if (other.empty())
        GTEST_SKIP() << "no second file system";
    std::string target = other + "/prefs";
    std::ofstream(target) << plat::PrefsFormat({{"A:B", "0"}});
    std::filesystem::create_directories(m_dir + "/sub");
    std::filesystem::create_symlink(target, m_file);
    for (const char* value : {"1", "2"})
    {
        ASSERT_TRUE(plat::PrefsSet("A:B", value));
        ASSERT_TRUE(plat::PrefsSync());
    }
    std::string last = tvtest::ReadText(m_file + PLAT_PREFS_LAST_SUFFIX);
    std::string now = tvtest::ReadText(target);
    std::filesystem::remove_all(other);
    EXPECT_NE(now.find("A:B=2\n"), std::string::npos);
    EXPECT_NE(last.find("A:B=1\n"), std::string::npos) << last;
    EXPECT_TRUE(std::filesystem::is_symlink(m_file));
}

// A settings file that cannot be read, in every form: every reader takes the
// kept copy and says why, the next writer goes on from it, and nothing
// outside the settings' folder is renamed, moved or written.
TEST_F(PrefsTest, UnreadableFileKeepsTheCopyThroughReadersAndWriters)
{
    const std::string sub = m_dir + "/sub";
    const std::string outside = m_dir + "/outside";
    std::filesystem::create_directories(outside + "/folder");
    ASSERT_EQ(mkfifo((outside + "/fifo").c_str(), 0600), 0);
    const bool devices = mknod((outside + "/null").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;
    auto link = [this](const std::string& to) { std::filesystem::create_symlink(to, m_file); };
    struct Case
    {
        const char* what;
        std::function<void()> make;
        const char* reason; // in the note
        bool device;
    };
    const Case cases[] = {
        {"folder", [&] { std::filesystem::create_directory(m_file); }, "a folder", false},
        {"named pipe", [&] { mkfifo(m_file.c_str(), 0600); }, "a named pipe", false},
        {"device node", [&] { mknod(m_file.c_str(), S_IFCHR | 0600, makedev(1, 3)); }, "a device",
         true},
        {"over the size limit",
         [&]
         {
             std::ofstream(m_file) << PLAT_PREFS_HEADER;
             std::filesystem::resize_file(m_file, PLAT_PREFS_MAX_FILE + 1);
         },
         "larger than", false},
        {"dangling link", [&] { link("../nowhere"); }, "link to nothing", false},
        {"looping link", [&] { link("prefs"); }, "link that loops", false},
        {"link to a folder", [&] { link(outside + "/folder"); }, "link to a folder", false},
        {"link to a named pipe", [&] { link("../outside/fifo"); }, "link to a named pipe", false},
        {"link to a device node", [&] { link(outside + "/null"); }, "link to a device", true},
    };
    for (const Case& c : cases)
    {
        if (c.device && !devices)
        {
            std::cout << "skipped (no device nodes here): " << c.what << "\n";
            continue;
        }
        std::filesystem::remove_all(sub);
        std::filesystem::create_directories(sub);
        plat::PrefsReload();
        ASSERT_TRUE(plat::PrefsSet("User0:Name", "alice"));
        ASSERT_TRUE(plat::PrefsSync());
        std::filesystem::remove(m_file);
        c.make();
        // Two runs that only read, then one that writes, then a reader.
        for (int run = 0; run < 4; run++)
        {
            plat::PrefsReload();
            std::string v;
            EXPECT_TRUE(plat::PrefsGet("User0:Name", &v) && v == "alice")
                << c.what << ", run " << run << ": " << v;
            if (run < 2)
            {
                EXPECT_TRUE(plat::PrefsWasDamaged()) << c.what;
                EXPECT_NE(plat::PrefsDamageNote().find(PLAT_PREFS_COPY_SUFFIX), std::string::npos)
                    << c.what << ": " << plat::PrefsDamageNote();
            }
            if (run == 0)
            {
                EXPECT_NE(plat::PrefsDamageNote().find(c.reason), std::string::npos)
                    << c.what << ": " << plat::PrefsDamageNote();
            }
            if (run == 2)
            {
                ASSERT_TRUE(plat::PrefsSet("Misc:NumUsers", "1"));
                EXPECT_TRUE(plat::PrefsSync()) << c.what << ": " << plat::PrefsWriteError();
            }
            if (run == 3)
            {
                EXPECT_FALSE(plat::PrefsWasDamaged()) << c.what;
                EXPECT_TRUE(plat::PrefsGet("Misc:NumUsers", nullptr)) << c.what;
                EXPECT_TRUE(
                    std::filesystem::is_regular_file(std::filesystem::symlink_status(m_file)))
                    << c.what;
            }
        }
        // What the links named is as it was, and nothing was added beside it.
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(outside))
            names.insert(e.path().filename());
        EXPECT_EQ(names, (std::set<std::string>{"folder", "fifo", devices ? "null" : "fifo"}))
            << c.what;
        EXPECT_TRUE(std::filesystem::is_empty(outside + "/folder")) << c.what;
        EXPECT_TRUE(std::filesystem::is_fifo(outside + "/fifo")) << c.what;
        EXPECT_FALSE(std::filesystem::exists(m_dir + "/nowhere")) << c.what;
    }
}

TEST_F(PrefsTest, RefusesBadKeysAndValues)
{
    EXPECT_FALSE(plat::PrefsSet(nullptr, "x"));
    EXPECT_FALSE(plat::PrefsSet("", "x"));
    EXPECT_FALSE(plat::PrefsSet("k", nullptr));
    EXPECT_FALSE(plat::PrefsSet(std::string(PLAT_PREFS_MAX_KEY + 1, 'k').c_str(), "x"));
    EXPECT_TRUE(plat::PrefsSet(std::string(PLAT_PREFS_MAX_KEY, 'k').c_str(), "x"));
}

TEST_F(PrefsTest, SyncFailureKeepsChangesPending)
{
    // A file where the folder should be makes the write fail.
    std::string blocker = m_dir + "/blocked";
    {
        std::ofstream(blocker) << "x";
    }
    plat::PrefsSetFilePath((blocker + "/prefs").c_str());
    ASSERT_TRUE(plat::PrefsSet("A:B", "1"));
    EXPECT_FALSE(plat::PrefsSync());
    EXPECT_FALSE(plat::PrefsSync()); // still pending, still failing
    std::string v;
    EXPECT_TRUE(plat::PrefsGet("A:B", &v));
}

// The file written but not its copy: the value is stored, the copy's failure
// is said apart, and the next write brings the copy up to date.
TEST_F(PrefsTest, CopyFailureStillStoresTheFile)
{
    std::filesystem::create_directories(m_file + PLAT_PREFS_COPY_SUFFIX);
    ASSERT_TRUE(plat::PrefsSet("A:B", "1"));
    EXPECT_TRUE(plat::PrefsSync()) << plat::PrefsWriteError();
    EXPECT_EQ(plat::PrefsWriteError(), "");
    EXPECT_NE(plat::PrefsCopyError().find("cannot rename the new file over " + m_file +
                                          PLAT_PREFS_COPY_SUFFIX),
              std::string::npos)
        << plat::PrefsCopyError();
    plat::PrefsReload();
    std::string v;
    EXPECT_TRUE(plat::PrefsGet("A:B", &v) && v == "1");
    std::filesystem::remove(m_file + PLAT_PREFS_COPY_SUFFIX);
    EXPECT_TRUE(plat::PrefsSync());
    EXPECT_EQ(plat::PrefsCopyError(), "");
    EXPECT_EQ(tvtest::ReadText(m_file + PLAT_PREFS_COPY_SUFFIX), tvtest::ReadText(m_file));
}

TEST_F(PrefsTest, DefaultFileLivesUnderXdgConfigHome)
{
    plat::PrefsSetFilePath(nullptr);
    std::string old = getenv("XDG_CONFIG_HOME") ? getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", m_dir.c_str(), 1);
    plat::PrefsReload();
    EXPECT_EQ(plat::PrefsFilePath(), m_dir + "/TOVARRA5/" PLAT_PREFS_FILE_NAME);
    ASSERT_TRUE(plat::PrefsSet("Display:FullScreen", "1"));
    ASSERT_TRUE(plat::PrefsSync());
    EXPECT_NE(
        tvtest::ReadText(m_dir + "/TOVARRA5/" PLAT_PREFS_FILE_NAME).find("Display:FullScreen=1\n"),
        std::string::npos);
    if (old.empty())
        unsetenv("XDG_CONFIG_HOME");
    else
        setenv("XDG_CONFIG_HOME", old.c_str(), 1);
    plat::PrefsReload();
}

TEST(PrefsFormat, ParseTable)
{
    struct Case
    {
        const char* text;
        const char* key;
        const char* value; // null: key absent
    };
    const Case cases[] = {
        {"a:b=1\n", "a:b", "1"},
        {"a:b=1\r\n", "a:b", "1"},           // CRLF line
        {"a:b=x=y", "a:b", "x=y"},           // first '=' splits, no final newline
        {"# a:b=1\n", "a:b", nullptr},       // comment
        {"=1\n", "", nullptr},               // empty key
        {"noequals\n", "noequals", nullptr}, // no '='
        {"k\\x3Dq=v", "k=q", "v"},           // escaped '=' in a key
        {"k=a\\nb", "k", "a\\nb"},           // unknown escape kept as it stands
        {"k=a\\x0Ab", "k", "a\nb"},
        {"k=a\\x00b", "k", nullptr}, // NUL refused
        {"k=\\x4", "k", "\\x4"},     // short escape kept
        {"k=1\nk=2\n", "k", "2"},    // last one wins
    };
    for (const Case& c : cases)
    {
        std::map<std::string, std::string> m;
        EXPECT_TRUE(plat::PrefsParse(c.text, strlen(c.text), &m)) << c.text;
        auto it = m.find(c.key);
        if (!c.value)
            EXPECT_TRUE(it == m.end()) << c.text;
        else if (it == m.end())
            ADD_FAILURE() << c.text;
        else
            EXPECT_EQ(it->second, c.value) << c.text;
    }
}

TEST(PrefsFormat, RoundTripsEveryByte)
{
    std::map<std::string, std::string> in;
    std::string all;
    for (int c = 1; c < 256; c++)
        all += static_cast<char>(c);
    in[all] = all;
    in["#lead"] = "=";
    std::map<std::string, std::string> out;
    std::string text = plat::PrefsFormat(in);
    ASSERT_TRUE(plat::PrefsParse(text.data(), text.size(), &out));
    EXPECT_EQ(out, in);
}
