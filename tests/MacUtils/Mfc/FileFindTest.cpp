/*
 * Runs folder searches with wildcard patterns against real temporary folders, and checks a parser
 * for names made of digits. A search has a fixed order of calls: FindFile takes a folder and
 * pattern and already reports whether something matched, then FindNextFile steps onto an entry
 * before the getters are asked about it, and returns false when the entries run out. Both the
 * listing helper and the recursive walk are built on that loop. The expectations pin down the
 * order of entries, the cut of long patterns and the treatment of links.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "MacUtils/Mfc/FileFind.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

// Lists a search: names, with "/" after folders.
static std::vector<std::string> List(const std::string& path)
{
    std::vector<std::string> out;
    CFileFind ff;
    // FindFile is false both for an unusable folder and for a search without a match, so either
    // one gives an empty list.
    if (!ff.FindFile(path.c_str()))
        return out;
    while (ff.FindNextFile())
    {
        char name[256];
        ff.GetFileName(name);
        out.push_back(std::string(name) + (ff.IsDirectory() ? "/" : ""));
    }
    return out;
}

// A finder whose pattern is set by a search of an existing folder.
class PatternFinder : public CFileFind
{
public:
    explicit PatternFinder(const tvtest::TempDir& dir, const std::string& pattern)
    {
        // The result is not checked: with only "x" in the folder a pattern such as "*.png" finds
        // nothing, yet the finder must still keep the pattern for the fit checks.
        FindFile((dir.Path() + "/" + pattern).c_str());
    }
};

// The names are plain strings handed to the matcher and need not exist on disk. For "*.png" and
// "a.b.png" the star ends at the first dot, so ".png" is compared with ".b.png" and fails. "*.*"
// also fits "plain", which has no dot.
TEST(CFileFind, WildcardFitTable)
{
    tvtest::TempDir dir;
    dir.Write("x", "");
    struct
    {
        const char* pattern;
        const char* name;
        bool fits;
    } cases[] = {
        {"*.*", "plain", true},
        {"*.*", "one.dot", true},
        {"*.*", "two.dots.here", true},
        {"*.*", ".hidden", true},
        {"*.*", "trailing.", true},
        {"*", "anything.at.all", true},
        {"*.png", "pic.png", true},
        {"*.png", "pic.PNG", false}, // case-sensitive
        {"*.png", "pic.png.bak", false},
        {"*.png", "a.b.png", false}, // nothing is retried after the first dot
        {"*.png", "pic", false},
        {"LEVEL*.vkf", "LEVEL01.vkf", true},
        {"LEVEL*.vkf", "level01.vkf", false},
        {"exact", "exact", true},
        {"exact", "exactly", false},
        {"exact", "exac", false},
        {"?", "a", false}, // no single-character wildcard
        {"a*", "a", true},
        {"", "a", false},
    };
    for (auto& c : cases)
    {
        PatternFinder ff(dir, c.pattern);
        EXPECT_EQ(ff.checkWildcardFit(c.name), c.fits) << c.pattern << " ~ " << c.name;
    }
}

TEST(CFileFind, ListsEntriesInNameOrderWithFolders)
{
    tvtest::TempDir dir;
    dir.Write("b.txt", "12345");
    dir.Write("A.png", "");
    dir.Write("noext", "");
    dir.Write("two.dots.x", "");
    fs::create_directory(dir / "Sub");
    fs::create_directory(dir / "sub2");
    // The order ignores case: by byte value "Sub" would come before "b.txt", as capitals sort
    // below small letters. Folders stand among the files, and "." and ".." are not listed.
    std::vector<std::string> expected = {"A.png", "b.txt", "noext", "Sub/", "sub2/", "two.dots.x"};
    EXPECT_EQ(List(dir.Path() + "/*.*"), expected);
    EXPECT_EQ(List(dir.Path() + "/*.png"), std::vector<std::string>{"A.png"});

    CFileFind ff;
    ASSERT_TRUE(ff.FindFile((dir.Path() + "/b.*").c_str()));
    ASSERT_TRUE(ff.FindNextFile());
    EXPECT_STREQ(ff.GetFileName(), "b.txt");
    EXPECT_STREQ(ff.GetFilePath(), (dir / "b.txt").c_str());
    char small[8];
    // A size of 8 leaves room for 7 characters and the terminator, so the path is cut there.
    ff.GetFilePath(small, sizeof(small));
    EXPECT_EQ(std::string(small), (dir / "b.txt").substr(0, 7));
    EXPECT_EQ(ff.GetLength(), 5u);
    // The time counts steps of 100 nanoseconds from 1601, as Windows file times do: 13222310400
    // seconds, less the 11644473600 between 1601 and 1970, is 1577836800 in Unix time, the start
    // of 2020.
    EXPECT_GT(ff.GetLastWriteTime(), 132223104000000000ULL); // after 2020
    EXPECT_FALSE(ff.IsDirectory());
    EXPECT_FALSE(ff.FindNextFile());
    // Asking again after the end stays false and does not restart the search.
    EXPECT_FALSE(ff.FindNextFile());
}

TEST(CFileFind, FailingSearches)
{
    tvtest::TempDir dir;
    fs::create_directory(dir / "empty");
    CFileFind ff;
    EXPECT_FALSE(ff.FindFile("*.*"));  // no "/"
    EXPECT_FALSE(ff.FindFile("/*.*")); // the only "/" is the first character
    EXPECT_FALSE(ff.FindFile(nullptr));
    EXPECT_FALSE(ff.FindFile((dir / "missing/*.*").c_str()));
    // The folder exists but has no entries, so a true result from FindFile can be read as "at
    // least one match".
    EXPECT_FALSE(ff.FindFile((dir / "empty/*.*").c_str()));
    EXPECT_FALSE(ff.FindNextFile());
    dir.Write("file", "");
    EXPECT_FALSE(ff.FindFile((dir / "file/*.*").c_str())); // not a folder
}

TEST(CFileFind, LongPatternsAreCut)
{
    tvtest::TempDir dir;
    std::string a64(64, 'a');
    dir.Write(a64, "");
    // This name shows where the cut falls: with 65 characters kept it would fit instead of the
    // shorter one, and with no cut neither would fit.
    dir.Write(a64 + "b", "");
    // The pattern keeps its first 64 characters: exactly the 64-character name fits.
    std::string pattern = a64 + "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb*";
    EXPECT_EQ(List(dir.Path() + "/" + pattern), std::vector<std::string>{a64});
}

TEST(CFileFind, MoreThan32767Entries)
{
    tvtest::TempDir dir;
    // Just above 32767, the largest signed 16-bit value, so a count or position held in 16 bits
    // would break the walk.
    const int count = 33000;
    for (int i = 0; i < count; ++i)
    {
        char name[32];
        // Leading zeros make name order equal number order, so entry 42 has to be "00042.dat".
        std::snprintf(name, sizeof(name), "%05d.dat", i);
        FILE* f = std::fopen((dir / name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    CFileFind ff;
    ASSERT_TRUE(ff.FindFile((dir.Path() + "/*.*").c_str()));
    int n = 0;
    bool inOrder = true;
    while (ff.FindNextFile())
    {
        char name[256], expect[32];
        ff.GetFileName(name);
        std::snprintf(expect, sizeof(expect), "%05d.dat", n);
        inOrder = inOrder && std::string(name) == expect;
        ++n;
        // Ends the test if the finder starts over, which would otherwise loop for ever.
        ASSERT_LE(n, count);
    }
    EXPECT_EQ(n, count);
    EXPECT_TRUE(inOrder);
}

TEST(CFileFind, SymbolicLinksDoNotMakeAWalkLoop)
{
    tvtest::TempDir dir;
    tvtest::TempDir other;
    other.Write("o.txt", "");
    fs::create_directories(dir / "top/sub");
    dir.Write("top/sub/f.txt", "");
    fs::create_directory_symlink(dir / "top", dir / "top/sub/up");     // back to an ancestor
    fs::create_directory_symlink(".", dir / "top/self");               // the folder itself
    fs::create_directory_symlink(other.Path(), dir / "top/elsewhere"); // an unrelated folder
    fs::create_symlink(dir / "top/sub/f.txt", dir / "top/filelink");

    // A recursive walk, as the archive folder reader does.
    std::vector<std::string> seen;
    // Held in a std::function so that the lambda can call itself by name.
    std::function<void(const std::string&, int)> walk = [&](const std::string& folder, int depth)
    {
        // A failed ASSERT returns from this one call only: a loop is recorded and cut at depth 10
        // while the outer levels go on.
        ASSERT_LT(depth, 10);
        // Each level needs its own finder, since a new search on a shared one would lose the place
        // in the outer folder.
        CFileFind ff;
        if (!ff.FindFile((folder + "*.*").c_str()))
            return;
        while (ff.FindNextFile())
        {
            std::string name = ff.GetFileName().operator const char*();
            std::string rel = (folder + name).substr(dir.Path().size() + 1);
            if (ff.IsDirectory())
            {
                seen.push_back(rel + "/");
                walk(folder + name + "/", depth + 1);
            }
            else
            {
                seen.push_back(rel);
            }
        }
    };
    walk(dir.Path() + "/", 0);
    // The two links that lead back into the walk are left out altogether, while the link to an
    // unrelated folder is entered like a real one and the file link counts as a file.
    std::vector<std::string> expected = {"top/",         "top/elsewhere/", "top/elsewhere/o.txt",
                                         "top/filelink", "top/sub/",       "top/sub/f.txt"};
    EXPECT_EQ(seen, expected);
}

// The limit itself is accepted and one more is refused. The long row of nines exceeds even 64
// bits, so a sum that wraps must not slip under the limit.
TEST(MfcParseDigitName, Table)
{
    struct
    {
        const char* name;
        uint32_t max;
        bool ok;
        uint32_t value;
    } cases[] = {
        {"123", UINT32_MAX, true, 123},
        {"0", UINT32_MAX, true, 0},
        {"000042", UINT32_MAX, true, 42},
        {"4294967295", UINT32_MAX, true, 4294967295u},
        {"4294967296", UINT32_MAX, false, 0},
        {"99999999999999999999999", UINT32_MAX, false, 0},
        {"2147483647", 2147483647u, true, 2147483647u},
        {"2147483648", 2147483647u, false, 0},
        {"", UINT32_MAX, false, 0},
        {"12a", UINT32_MAX, false, 0},
        {"-1", UINT32_MAX, false, 0},
        {" 1", UINT32_MAX, false, 0},
    };
    for (auto& c : cases)
    {
        // No row has the value 7, so a failed parse that wrote to v would be noticed.
        uint32_t v = 7;
        EXPECT_EQ(Mfc_ParseDigitName(c.name, c.max, v), c.ok) << c.name;
        EXPECT_EQ(v, c.ok ? c.value : 7u) << c.name;
    }
    uint32_t v;
    EXPECT_FALSE(Mfc_ParseDigitName(nullptr, UINT32_MAX, v));
}
