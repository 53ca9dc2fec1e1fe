// Back ends: archive files, memory images, folder emulation and loose files.
#include <gtest/gtest.h>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "tests/kel32/libs/rezmgr/RezTestUtil.h"

using namespace reztest;

TEST(RezFile, AdjacentReadsPositionOnce)
{
    TempDir t;
    std::vector<uint8_t> bytes(256);
    // Byte i holds the value i, so the first byte read tells the position it came from.
    for (int i = 0; i < 256; ++i)
        bytes[i] = (uint8_t)i;
    WriteFile(t / "f.bin", bytes);
    CRezMgr m;
    CRezFile f(&m);
    ASSERT_TRUE(f.Open((t / "f.bin").c_str(), true, false));
    EXPECT_EQ(f.GetLength(), 256u);
    uint8_t buf[16];
    // This read ends at 10 and the next ends at 20, each where the following one starts. Three
    // reads therefore cost a single seek.
    EXPECT_EQ(f.Read(0, 0, 10, buf), 10u);
    EXPECT_EQ(f.Read(10, 0, 10, buf), 10u);
    EXPECT_EQ(f.Read(0, 20, 5, buf), 5u); // position + offset continues at 20
    EXPECT_EQ(buf[0], 20);
    EXPECT_EQ(f.GetSeekCount(), 1u);
    // The last read ended at 25, so starting at 100 needs a second seek.
    EXPECT_EQ(f.Read(100, 0, 1, buf), 1u);
    EXPECT_EQ(f.GetSeekCount(), 2u);
    EXPECT_EQ(f.Read(0, 0, 0, buf), 0u);
    // 250 + 7 = 257 is one more than the length. The whole read is refused, not shortened to the
    // six bytes that exist.
    EXPECT_EQ(f.Read(250, 0, 7, buf), 0u);            // past the end
    // In 32 bits the sum would be 0x10, a valid position, so the range check must not be made on
    // the wrapped value.
    EXPECT_EQ(f.Read(0xFFFFFFF0u, 0x20, 1, buf), 0u); // wraps 32 bits
    EXPECT_EQ(f.Write(0, 0, 1, buf), 0u);             // read-only
    EXPECT_TRUE(f.VerifyFileOpen());
    EXPECT_TRUE(f.Close());
    EXPECT_FALSE(f.Close());
    EXPECT_EQ(f.Read(0, 0, 1, buf), 0u);

    // A read after a write positions again.
    CRezFile w(&m);
    ASSERT_TRUE(w.Open((t / "f.bin").c_str(), false, false));
    EXPECT_EQ(w.Read(0, 0, 4, buf), 4u);
    EXPECT_EQ(w.Write(4, 0, 2, "zz"), 2u);
    // The count is taken after the write, so the difference below belongs to the read alone. That
    // read starts at 6, just where the write ended, and must still position again.
    uint32_t seeks = w.GetSeekCount();
    EXPECT_EQ(w.Read(6, 0, 2, buf), 2u);
    EXPECT_EQ(w.GetSeekCount(), seeks + 1);
    EXPECT_EQ(w.Read(4, 0, 2, buf), 2u);
    EXPECT_EQ(std::string((char*)buf, 2), "zz");
    EXPECT_FALSE(w.Open("x", true, true)); // create and read-only together
}

TEST(RezFile, MemoryImageKeepsItsLength)
{
    uint8_t image[32];
    for (int i = 0; i < 32; ++i)
        image[i] = (uint8_t)(i + 100);
    CRezMgr m;
    CRezFileMemory mem(&m);
    EXPECT_FALSE(mem.VerifyFileOpen());
    ASSERT_TRUE(mem.Open(image, 32));
    uint8_t buf[8];
    // Position and offset add up: 2 + 3 = 5, and image[5] is 105.
    EXPECT_EQ(mem.Read(2, 3, 4, buf), 4u);
    EXPECT_EQ(buf[0], 105);
    // 28 + 4 = 32 reaches exactly the end and is allowed; one byte further on, the next read is
    // refused in full.
    EXPECT_EQ(mem.Read(28, 0, 4, buf), 4u);
    EXPECT_EQ(mem.Read(28, 1, 4, buf), 0u);
    // The sum wraps to 0 in 32 bits, which would otherwise look like the start of the image.
    EXPECT_EQ(mem.Read(0xFFFFFFFFu, 1, 1, buf), 0u);
    EXPECT_EQ(mem.Write(0, 0, 1, buf), 0u);
    EXPECT_TRUE(mem.Close());
    EXPECT_EQ(mem.Read(0, 0, 1, buf), 0u);
}

TEST(RezFile, FolderEmulationNamesAndIds)
{
    TempDir t;
    WriteText(t / "data/123.PNG", "digits");
    WriteText(t / "data/LOGO.PNG", "logo");
    WriteText(t / "data/lower.png", "lower");
    WriteText(t / "data/99999999999.PNG", "too big");
    // Only the last dot separates the extension, so this item is named LEVEL.01 with type VKF.
    WriteText(t / "data/level.01.vkf", "level");
    WriteText(t / "data/noext", "noext");
    WriteText(t / "data/sub/Inner.txt", "inner");
    std::filesystem::create_directories(t / "data/emptydir");
    CRezMgr m;
    EXPECT_EQ(m.GetNextRunningID(), 2000000000u);
    ASSERT_TRUE(m.Open((t / "data").c_str(), true, false));
    EXPECT_EQ(m.GetPath(), t / "data");
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("123.PNG")), "digits");
    EXPECT_STREQ(m.GetRezFromDosPath("123.PNG")->GetName(), "123");
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("LOWER.PNG")), "lower");
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("lower.png")), "lower");
    // Names are kept in upper case whatever the case on disk, and lookups accept either case.
    EXPECT_STREQ(m.GetRezFromDosPath("lower.png")->GetName(), "LOWER");
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("LEVEL.01.VKF")), "level");
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("NOEXT")), "noext");
    // The underscore stands for the directory separator here: the file is Inner.txt inside sub.
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("SUB_INNER.TXT")), "inner");
    // A folder without files still gets its directory entry.
    EXPECT_NE(m.GetDirFromPath("EMPTYDIR"), nullptr);
    // Each loose file is its own data source, so its data starts at 0 and not at an offset within
    // an archive.
    EXPECT_EQ(m.GetRezFromDosPath("123.PNG")->GetDataPos(), 0u);
    // Non-numeric names (and one too big for 32 bits) take running ids: the
    // eleven-digit name, level.01, LOGO, lower, noext, Inner.
    EXPECT_EQ(m.GetNextRunningID(), 2000000006u);
}

TEST(RezFile, FiveLooseFilesLeaveFourOpen)
{
    TempDir t;
    for (int i = 1; i <= 5; ++i)
        WriteText(t / ("data/F" + std::to_string(i) + ".TXT"), "file " + std::to_string(i));
    CRezMgr m;
    ASSERT_TRUE(m.Open((t / "data").c_str(), true, false));
    auto* emu = dynamic_cast<CRezFileDirectoryEmulation*>(m.GetMainFile());
    ASSERT_NE(emu, nullptr);
    // Opening the folder lists its files without holding any of them open; a file is opened when
    // its item is first read.
    EXPECT_EQ(emu->GetNumOpen(), 0);
    std::vector<CRezFileSingleFile*> loose;
    for (int i = 1; i <= 5; ++i)
    {
        CRezItm* p = m.GetRezFromDosPath(("F" + std::to_string(i) + ".TXT").c_str());
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(ItemText(p), "file " + std::to_string(i));
        loose.push_back(dynamic_cast<CRezFileSingleFile*>(p->GetRezFile()));
        ASSERT_NE(loose.back(), nullptr);
    }
    // The limit is four open files, so reading F5 closed F1, the one opened longest ago.
    EXPECT_EQ(emu->GetNumOpen(), 4);
    EXPECT_FALSE(loose[0]->IsReallyOpen());
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(loose[i]->IsReallyOpen()) << i;
    // The list runs from the most recently opened file to the oldest, and the one at the tail is
    // closed next.
    EXPECT_EQ(emu->GetOpenList().GetFirst(), loose[4]);
    EXPECT_EQ(emu->GetOpenList().GetLast(), loose[1]);
    // Reading the first again closes the second.
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("F1.TXT")), "file 1");
    EXPECT_FALSE(loose[1]->IsReallyOpen());
    EXPECT_EQ(emu->GetNumOpen(), 4);
    // Close releases the open loose files, but the items stay usable: reading F3 afterwards opens
    // its file again.
    EXPECT_TRUE(emu->Close());
    EXPECT_EQ(emu->GetNumOpen(), 0);
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("F3.TXT")), "file 3");
    // A loose file that went away reads nothing.
    std::filesystem::remove(t / "data/F2.TXT");
    // F2 has no open handle by now, so this read has to open the file and fails. With a handle
    // still open, a POSIX system would go on reading the removed file.
    uint8_t b;
    EXPECT_EQ(m.GetRezFromDosPath("F2.TXT")->Read(&b, 1, 0), 0u);
    EXPECT_EQ(m.GetRezFromDosPath("F2.TXT")->Load(), nullptr);
}

TEST(RezFile, FolderOverlaysKeepOrReplace)
{
    TempDir t;
    WriteText(t / "main/A.TXT", "main a");
    WriteText(t / "main/GAME/B.TXT", "main b");
    WriteText(t / "over/a.txt", "over a");
    WriteText(t / "over/game/c.txt", "over c");
    // Each mode gets a fresh manager. The replace flag matters only for A.TXT, which both folders
    // hold; B and C exist in one folder each and are found either way, because GAME and game merge
    // into one directory.
    for (bool replace : {false, true})
    {
        CRezMgr m;
        ASSERT_TRUE(m.Open((t / "main").c_str(), true, false));
        ASSERT_TRUE(m.OpenAdditional((t / "over").c_str(), replace));
        EXPECT_EQ(ItemText(m.GetRezFromDosPath("A.TXT")), replace ? "over a" : "main a");
        EXPECT_EQ(ItemText(m.GetRezFromDosPath("GAME/B.TXT")), "main b");
        EXPECT_EQ(ItemText(m.GetRezFromDosPath("GAME/C.TXT")), "over c");
        EXPECT_EQ(m.GetNumArchives(), 2);
    }
    // A file too large to be an item replaces nothing (sparse, so it costs no space).
    WriteText(t / "huge/A.TXT", "");
    // The size is 4 GiB + 16. Cut to 32 bits it would be 16, a believable size, so the full size
    // has to be checked before the item is replaced.
    std::filesystem::resize_file(t / "huge/A.TXT", 0x100000010ull);
    {
        CRezMgr m;
        ASSERT_TRUE(m.Open((t / "main").c_str(), true, false));
        // The overlay still opens successfully; only the oversized file is left out.
        ASSERT_TRUE(m.OpenAdditional((t / "huge").c_str(), true));
        EXPECT_EQ(ItemText(m.GetRezFromDosPath("A.TXT")), "main a");
    }
    // A folder over an archive, and an archive over a folder.
    TreeDir tree;
    // Add returns the directory it added to and Sub the subdirectory, so D goes into GAME while A
    // stays at the root.
    tree.Add("A", "TXT", "archive a").Sub("GAME").Add("D", "TXT", "archive d");
    WriteFile(t / "a.rez", tree.Image());
    CRezMgr m;
    ASSERT_TRUE(m.Open((t / "a.rez").c_str(), true, false));
    ASSERT_TRUE(m.OpenAdditional((t / "over").c_str(), true));
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("A.TXT")), "over a");
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("GAME/D.TXT")), "archive d");
    // The same manager is opened again without a Close, now with the folder as the base and the
    // archive on top.
    ASSERT_TRUE(m.Open((t / "main").c_str(), true, false));
    ASSERT_TRUE(m.OpenAdditional((t / "a.rez").c_str(), true));
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("A.TXT")), "archive a");
    // Items that only the folder holds remain reachable beside those the archive adds to the same
    // directory.
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("GAME/B.TXT")), "main b");
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("GAME/D.TXT")), "archive d");
}
