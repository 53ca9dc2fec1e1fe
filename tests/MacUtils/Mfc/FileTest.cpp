/*
 * Checks opening, reading, writing and seeking through CFile, and the path lookup that falls back
 * to ignoring case. Tests work in temporary folders of their own and often read the file back from
 * disk, because what an open or write leaves there matters as much as the returned value. A CFile
 * must be open before it transfers anything; after Close it refuses reads and writes but can be
 * opened again. The lookup prefers the exact spelling, and creating a file keeps to the spelling
 * given.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "MacUtils/Mfc/File.h"
#include "MacUtils/Mfc/FileNoCase.h"
#include "tests/support/TempDir.h"

// In these rows 0x1001 makes a missing file and empties an existing one, while 0x2001 needs the
// file to exist and keeps its bytes. Adding 0x8000 to 0 or to 0x1001 changes no result.
TEST(CFile, OpenFlagTable)
{
    struct
    {
        unsigned long flags;
        bool exists;
        bool opens;
        const char* contentAfter; // after writing "XY" when the file opened for writing
    } cases[] = {
        {0x0000, false, false, "<missing>"}, {0x8000, false, false, "<missing>"},
        {0x2001, false, false, "<missing>"}, {0x1001, false, true, "XY"},
        {0x9001, false, true, "XY"},         {0x0000, true, true, "hello"},
        {0x8000, true, true, "hello"},       {0x1001, true, true, "XY"}, // emptied
        {0x9001, true, true, "XY"},                                      // emptied
        {0x2001, true, true, "XYllo"},                                   // written in place
    };
    for (auto& c : cases)
    {
        // A new folder for each row, so a file created by one row cannot count as existing in the
        // next.
        tvtest::TempDir dir;
        if (c.exists)
            dir.Write("f.bin", "hello");
        CFile file;
        bool opened = file.Open((dir / "f.bin").c_str(), c.flags, nullptr);
        EXPECT_EQ(opened, c.opens) << std::hex << c.flags << " exists " << c.exists;
        if (opened && (c.flags & 1))
        {
            EXPECT_EQ(file.Write("XY", 2), 2);
        }
        if (opened && !(c.flags & 1))
        {
            char buf[16] = {};
            // 16 bytes are asked for but the file has 5, so the count tells what arrived; the
            // zeroed buffer ends the text for the comparison below.
            EXPECT_EQ(file.Read(buf, sizeof(buf)), 5u);
            EXPECT_STREQ(buf, "hello");
        }
        // Checked for failed opens too: the name is kept, and it is the whole path as passed in,
        // not its last part.
        EXPECT_EQ(file.GetFileName(), CString((dir / "f.bin").c_str()));
        file.Close();
        // Also shows that a failed open leaves no empty file behind.
        EXPECT_EQ(dir.Read("f.bin"), c.contentAfter)
            << std::hex << c.flags << " exists " << c.exists;
    }
}

TEST(CFile, RetryWithCreateAfterAFailedWriteOpen)
{
    tvtest::TempDir dir;
    CFile file;
    std::string path = dir / "save.dat";
    // Trying 0x2001 first keeps the bytes of an existing file; only when there is none does 0x1001
    // create it. The failed open must leave the object usable for the second one.
    if (!file.Open(path.c_str(), 0x2001, nullptr))
    {
        EXPECT_TRUE(file.Open(path.c_str(), 0x1001, nullptr));
    }
    EXPECT_EQ(file.Write("abc", 3), 3);
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(dir.Read("save.dat"), "abc");
}

TEST(CFile, LengthKeepsThePositionAndClosedFilesDoNothing)
{
    tvtest::TempDir dir;
    std::string content(1000, 'a');
    // The letters repeat every 26 bytes, so a read that is slightly off gives different text:
    // offset 10 starts with "k" and offset 240 with "g", as 240 % 26 is 6.
    for (int i = 0; i < 1000; ++i)
        content[i] = (char)('a' + i % 26);
    dir.Write("data", content);

    CFile file;
    // Without an open file, length and reads give 0 while write, close and seek give -1. A read of
    // 0 alone therefore does not tell a closed file from the end of an open one.
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.Read(nullptr, 0), 0u);
    char buf[8];
    EXPECT_EQ(file.Read(buf, 4), 0u);
    EXPECT_EQ(file.Write("x", 1), -1);
    EXPECT_EQ(file.Close(), -1);
    EXPECT_EQ(file.Seek(0, CFile::begin), -1);

    ASSERT_TRUE(file.Open((dir / "data").c_str(), 0, nullptr));
    EXPECT_EQ(file.Seek(10, CFile::begin), 10);
    EXPECT_EQ(file.GetLength(), 1000u);
    EXPECT_EQ(file.GetPosition(), 10);
    EXPECT_EQ(file.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), content.substr(10, 2));
    // Seek returns the new position counted from the start: 1000 - 768 = 232, and 8 further on is
    // 240.
    EXPECT_EQ(file.Seek(-768, CFile::end), 232);
    EXPECT_EQ(file.Seek(8, CFile::current), 240);
    EXPECT_EQ(file.Read(buf, 8), 8u);
    EXPECT_EQ(std::string(buf, 8), content.substr(240, 8));
    EXPECT_EQ(file.Seek(-5, CFile::begin), -1);
    EXPECT_EQ(file.Seek(995, CFile::begin), 995);
    EXPECT_EQ(file.Read(buf, 8), 5u); // fewer at the end

    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(file.Read(buf, 4), 0u);
    EXPECT_EQ(file.Close(), -1);
    // Opening again works; the destructor closes it.
    EXPECT_TRUE(file.Open((dir / "data").c_str(), 0x8000, nullptr));
}

TEST(CFile, ReadThenWriteInPlace)
{
    tvtest::TempDir dir;
    dir.Write("rw", "0123456789");
    CFile file;
    ASSERT_TRUE(file.Open((dir / "rw").c_str(), 0x2001, nullptr));
    char buf[4];
    EXPECT_EQ(file.Read(buf, 3), 3u);
    // Reads and writes share one position: after 3 bytes read, the write lands on offsets 3 and 4
    // and the next read starts at 5. C streams want a seek or flush between reading and writing;
    // the caller here does neither and must still get the right bytes.
    EXPECT_EQ(file.Write("ab", 2), 2);
    EXPECT_EQ(file.Read(buf, 2), 2u);
    EXPECT_EQ(std::string(buf, 2), "56");
    file.Close();
    EXPECT_EQ(dir.Read("rw"), "012ab56789");
}

TEST(CFile, ShippedFilesAreFoundIgnoringCase)
{
    tvtest::TempDir dir;
    dir.Write("Startup.VKF", "exact-ish");
    CFile file;
    ASSERT_TRUE(file.Open((dir / "startup.vkf").c_str(), 0, nullptr));
    char buf[16] = {};
    // Reading 15 of the 16 bytes keeps a zero at the end of the text.
    file.Read(buf, 15);
    EXPECT_STREQ(buf, "exact-ish");
    file.Close();

    // Creating uses the exact name.
    ASSERT_TRUE(file.Open((dir / "startup.vkf").c_str(), 0x1001, nullptr));
    file.Close();
    EXPECT_TRUE(std::filesystem::exists(dir / "startup.vkf"));
    // This needs a disk that tells upper from lower case. On one that does not, both spellings are
    // one file and the create above would have emptied it.
    EXPECT_EQ(dir.Read("Startup.VKF"), "exact-ish");
}

TEST(FileNoCase, ExactNameFirstThenAnyCase)
{
    tvtest::TempDir dir;
    std::filesystem::create_directory(dir / "Info");
    dir.Write("Info/GAME.vkf", "1");
    dir.Write("Info/game.VKF", "2");
    dir.Write("Info/build.vkf", "3");
    dir.Write("Info/Build.vkf", "4");

    // Each part of the path is matched on its own: "info" falls back to "Info", and inside it the
    // exact "build.vkf" beats "Build.vkf", although that sorts first. The empty part in
    // "info//game.vkf" is skipped.
    struct
    {
        const char* name;
        const char* found; // relative to the folder, NULL: none
    } cases[] = {
        {"info/build.vkf", "Info/build.vkf"}, // the exact file part wins
        {"INFO/BUILD.VKF", "Info/Build.vkf"}, // "Build" sorts before "build"
        {"info/game.vkf", "Info/GAME.vkf"},   {"Info/game.VKF", "Info/game.VKF"},
        {"info//game.vkf", "Info/GAME.vkf"},  {"info/missing.vkf", nullptr},
        {"nofolder/game.vkf", nullptr},       {"", nullptr},
    };
    for (auto& c : cases)
    {
        CString path;
        bool ok = Mfc_FindFileNoCase(dir.Path().c_str(), c.name, path);
        EXPECT_EQ(ok, c.found != nullptr) << c.name;
        // Testing c.found as well keeps a wrong hit on a row that expects none from building a
        // path out of a null pointer.
        if (ok && c.found)
        {
            EXPECT_STREQ(path, (dir / c.found).c_str()) << c.name;
        }
    }

    CString path;
    ASSERT_TRUE(Mfc_ResolvePathNoCase((dir / "INFO/Game.Vkf").c_str(), path));
    EXPECT_STREQ(path, (dir / "Info/GAME.vkf").c_str());
    ASSERT_TRUE(Mfc_ResolvePathNoCase((dir / "Info/build.vkf").c_str(), path));
    EXPECT_STREQ(path, (dir / "Info/build.vkf").c_str());
    EXPECT_FALSE(Mfc_ResolvePathNoCase((dir / "Info/none").c_str(), path));
    EXPECT_FALSE(Mfc_ResolvePathNoCase(nullptr, path));

    FILE* f = Mfc_OpenFileNoCase((dir / "info/Build.VKF").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char c = 0;
    EXPECT_EQ(std::fread(&c, 1, 1, f), 1u);
    // No file is spelled "Build.VKF", so the first match in byte order, "Build.vkf", is opened;
    // "3" would mean "build.vkf" was taken.
    EXPECT_EQ(c, '4');
    std::fclose(f);
    EXPECT_EQ(Mfc_OpenFileNoCase((dir / "info/NEW.txt").c_str(), "wb"),
              nullptr); // folder case differs
}

// A named pipe, a folder or a device is never opened, in any mode, and never
// waited on: a pipe without a writer would hang a read open, one without a
// reader a write open. A regular file opens in every mode.
TEST(CFile, OnlyRegularFilesOpen)
{
    tvtest::TempDir dir;
    std::string pipe = dir / "pipe.rez";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "folder.rez");
    dir.Write("file.rez", "data");
    const char* const modes[] = {"rb", "r+b", "wb", "ab", "w+b"};
    for (const char* mode : modes)
    {
        for (std::string path : {pipe, dir / "folder.rez", std::string("/dev/null")})
        {
            FILE* f = Mfc_OpenFileNoCase(path.c_str(), mode);
            EXPECT_EQ(f, nullptr) << path << " " << mode;
            if (f)
                std::fclose(f);
        }
        // Shows that the refusals above come from the kind of file and not from the mode. "wb" and
        // "w+b" empty this file, which does no harm as its content is not read.
        FILE* f = Mfc_OpenFileNoCase((dir / "file.rez").c_str(), mode);
        EXPECT_NE(f, nullptr) << mode;
        if (f)
            std::fclose(f);
    }
    // Reading, writing in place and creating, as in the flag table, all have to refuse the pipe.
    for (unsigned long flags : {0x0000ul, 0x2001ul, 0x1001ul})
    {
        CFile file;
        EXPECT_FALSE(file.Open(pipe.c_str(), flags, nullptr)) << flags;
    }
    // The device was not emptied or made a file.
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}
