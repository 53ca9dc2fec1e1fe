/*
 * Pins down the helpers for paths, resources, strings, rectangles and text comparison behind their
 * Win32 and classic Mac names. The path tests either cut a text into parts or build a temporary
 * folder and check which names resolve to it. Calls that fill a caller's buffer are also made with
 * one too small, to fix what happens then. The resource folder and the string table are global, so
 * the tests that set them clear them again at the end.
 */
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "platform/PlatResources.h"

TEST(SplitPath, Table)
{
    // The drive part is everything up to and including the first separator, unless the path starts
    // with one. So "a/b/c.txt" gives "a/", "b/", "c" and ".txt", while "/only/" has no drive and
    // all of it is the dir.
    struct Case
    {
        const char* path;
        const char* drive;
        const char* dir;
        const char* fname;
        const char* ext;
    };
    const Case cases[] = {
        {"Mail\\CareerMail.vkf", "Mail\\", "", "CareerMail", ".vkf"},
        {"/Users/ann/Game/save.dat", "", "/Users/ann/Game/", "save", ".dat"},
        {"a/b/c.txt", "a/", "b/", "c", ".txt"},
        {"name", "", "", "name", ""},
        {"name.tar.gz", "", "", "name.tar", ".gz"},
        {"Disk:Folder:File.rez", "Disk:", "Folder:", "File", ".rez"},
        {"dir.d/file", "dir.d/", "", "file", ""}, // a dot in a folder is no extension
        {"/only/", "", "/only/", "", ""},
        {".hidden", "", "", "", ".hidden"},
        {"", "", "", "", ""},
        {"a/b\\c.x", "a/", "", "b\\c", ".x"}, // '/' wins over '\'
    };
    for (const Case& c : cases)
    {
        char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
        _splitpath(c.path, drive, dir, fname, ext);
        EXPECT_STREQ(drive, c.drive) << c.path;
        EXPECT_STREQ(dir, c.dir) << c.path;
        EXPECT_STREQ(fname, c.fname) << c.path;
        EXPECT_STREQ(ext, c.ext) << c.path;
    }
}

TEST(SplitPath, PartsAreBoundedAndOptional)
{
    // Each part is at least 400 characters long, so all four outputs must stop at 255 and still be
    // terminated.
    std::string longDrive = std::string(400, 'd') + "/" + std::string(400, 'r') + "/" +
                            std::string(400, 'f') + "." + std::string(400, 'e');
    char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(longDrive.c_str(), drive, dir, fname, ext);
    EXPECT_EQ(strlen(drive), 255u);
    EXPECT_EQ(strlen(dir), 255u);
    EXPECT_EQ(strlen(fname), 255u);
    EXPECT_EQ(strlen(ext), 255u);
    _splitpath("x/y.z", nullptr, nullptr, fname, nullptr);
    EXPECT_STREQ(fname, "y");
    // A null path must empty fname, which still holds "y" from the call before.
    _splitpath(nullptr, drive, dir, fname, ext);
    EXPECT_STREQ(fname, "");
}

TEST(ResourcePath, FolderAndNamedResource)
{
    char tmpl[] = "/tmp/tvresXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string dir = tmpl;
    {
        std::ofstream(dir + "/startup.vkf") << "[STARTUP]\n";
    }
    plat::SetResourceDir(dir.c_str());

    char out[512];
    // A null or empty name asks for the folder itself.
    ASSERT_TRUE(GetResourcePath(nullptr, out, sizeof(out)));
    EXPECT_EQ(std::string(out), dir + "/");
    ASSERT_TRUE(GetResourcePath("", out, sizeof(out)));
    EXPECT_EQ(std::string(out), dir + "/");
    ASSERT_TRUE(GetResourcePath("startup.vkf", out, sizeof(out)));
    // The result ends in a slash even though the name is a plain file.
    EXPECT_EQ(std::string(out), dir + "/startup.vkf/");

    // A marker text shows that the failed calls leave the buffer as it was.
    strcpy(out, "untouched");
    EXPECT_FALSE(GetResourcePath("missing.vkf", out, sizeof(out)));
    EXPECT_FALSE(GetResourcePath("../etc", out, sizeof(out)));
    EXPECT_FALSE(GetResourcePath("startup.vkf", out, 5)); // does not fit
    EXPECT_STREQ(out, "untouched");

    plat::SetResourceDir((dir + "/nowhere").c_str());
    EXPECT_FALSE(GetResourcePath(nullptr, out, sizeof(out)));
    plat::SetResourceDir(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

TEST(LoadStringTest, TableLocalizedAndBounded)
{
    plat::ClearStringResources();
    plat::SetStringResource(101, "Quit");
    plat::SetStringResource(102, "Play");
    plat::SetLocalizedString("Play", "Spielen");
    // "Spielen" and its terminator need exactly these 8 bytes, so a size of 7 fails and leaves an
    // empty text.
    char buf[8];
    EXPECT_EQ(LoadString(nullptr, 101, buf, sizeof(buf)), 4);
    EXPECT_STREQ(buf, "Quit");
    // The table text "Play" serves in turn as the key of its translation; "Quit" has none and
    // comes back as it is.
    EXPECT_EQ(LoadString(nullptr, 102, buf, sizeof(buf)), 7);
    EXPECT_STREQ(buf, "Spielen");
    EXPECT_EQ(LoadString(nullptr, 102, buf, 7), 0); // does not fit
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(LoadString(nullptr, 999, buf, sizeof(buf)), 0);
    EXPECT_EQ(LoadString(nullptr, 101, nullptr, 8), 0);
    plat::ClearStringResources();
}

TEST(FSSpecTest, PosixAndColonPaths)
{
    char tmpl[] = "/tmp/tvspecXXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    std::string file = std::string(tmpl) + "/caf\xC3\xA9.txt";
    {
        std::ofstream(file) << "x";
    }
    FSSpec fsSpec;
    ASSERT_EQ(PathToFSSpec(file.c_str(), &fsSpec), 0);
    char out[1024];
    ASSERT_TRUE(FSSpecToFullPath(&fsSpec, out, sizeof(out)));
    EXPECT_EQ(std::string(out), file);
    EXPECT_FALSE(FSSpecToFullPath(&fsSpec, out, 4));
    // A missing file in an existing folder gives fnfErr, while a path whose folders do not exist
    // gives -1, as below.
    EXPECT_EQ(PathToFSSpec((std::string(tmpl) + "/missing").c_str(), &fsSpec), fnfErr);
    // "Volume:tmp:tvspecXXXXXX:caf\x8E.txt" in Mac Roman names the same file.
    std::string colon = std::string("Macintosh HD") + std::string(tmpl).replace(0, 1, ":");
    // The leading slash is already a colon; this turns the remaining ones into colons too.
    for (char& c : colon)
        if (c == '/')
            c = ':';
    // Mac Roman 0x8E is the accented e, which must end up as the UTF-8 bytes C3 A9 in the stored
    // path.
    colon += ":caf\x8E.txt";
    ASSERT_EQ(PathToFSSpec(colon.c_str(), &fsSpec), 0);
    EXPECT_EQ(std::string(fsSpec.path), file);
    EXPECT_EQ(PathToFSSpec("Macintosh HD:no:such:file", &fsSpec), -1);
    EXPECT_EQ(PathToFSSpec("relative", &fsSpec), -1);
    EXPECT_EQ(PathToFSSpec(nullptr, &fsSpec), -1);
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
}

TEST(Win32Misc, RectsBytesAndCriticalSection)
{
    RECT r;
    EXPECT_EQ(SetRect(&r, 1, 2, 3, 4), &r);
    EXPECT_EQ(r.left, 1);
    EXPECT_EQ(r.bottom, 4);
    EXPECT_EQ(SetRect(nullptr, 1, 2, 3, 4), nullptr);
    EXPECT_EQ(swap4bytes(0x12345678u), 0x12345678u); // little-endian target
    EXPECT_EQ(swap2bytes(0x1234u), 0x1234u);
    ThreadBeginCritical();
    // The same thread enters twice, so the lock must be re-entrant and be left as often as it was
    // entered.
    ThreadBeginCritical();
    ThreadEndCritical();
    ThreadEndCritical();
}

TEST(Win32Geometry, PointsSizesAndRects)
{
    CPoint p;
    CSize s;
    CRect r;
    EXPECT_EQ(p, CPoint(0, 0));
    EXPECT_EQ(s, CSize(0, 0));
    EXPECT_EQ(r, CRect(0, 0, 0, 0));
    CRect a(0, 0, 10, 10), b(10, 5, 20, 20);
    tagRECT raw = {1, 2, 3, 4};
    EXPECT_EQ(CRect(&raw), CRect(1, 2, 3, 4));
    EXPECT_EQ(CRect(raw).Width(), 2);
    EXPECT_EQ(CRect(5, 5, 1, 1).Height(), -4); // no sign check
    // Sharing one column counts as intersecting.
    EXPECT_TRUE(r.IntersectRect(&a, &b));
    // Left is max(0, 10) = 10 and right is min(10, 20) = 10, so the shared part is 0 wide and 5
    // high.
    EXPECT_EQ(r, CRect(10, 5, 10, 10));
    EXPECT_FALSE(r.IntersectRect(CRect(0, 0, 5, 5), CRect(6, 6, 9, 9)));
    EXPECT_EQ(r.UnionRect(a, b), CRect(0, 0, 20, 20));
    tagRECT* asRaw = r;
    EXPECT_EQ(asRaw->right, 20);
}

TEST(Win32Texts, CaseInsensitiveCompare)
{
    // An n of (size_t)-1 marks the rows that go to _stricmp instead of _strnicmp.
    struct Case
    {
        const char* a;
        const char* b;
        size_t n;
        int sign;
    } cases[] = {
        {".BMP", ".bmp", (size_t)-1, 0},
        {"recolor1", "RECOLOR", 7, 0},
        {"abc", "abd", (size_t)-1, -1},
        {"abc", "ab", (size_t)-1, 1},
        {"", "", (size_t)-1, 0},
        {"\xE9", "\xC9", (size_t)-1, 1}, // only ASCII letters fold
        {"x", "y", 0, 0},
    };
    for (const Case& c : cases)
    {
        int r = c.n == (size_t)-1 ? _stricmp(c.a, c.b) : _strnicmp(c.a, c.b, c.n);
        // Reduces the result to -1, 0 or 1, as only its sign matters.
        EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
    }
}
