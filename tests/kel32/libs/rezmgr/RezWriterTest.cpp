// The archive builder: exact bytes, refused names, and archives that walk like their folders.
#include <gtest/gtest.h>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "kel32/libs/rezmgr/RezWriter.h"
#include "tests/kel32/libs/rezmgr/RezTestUtil.h"

using namespace reztest;

namespace
{

// Puts four bytes together lowest first. The header fields read with it start at the odd offset
// 127, so they are not aligned. The caller must see that four bytes are left from `at` on, since
// nothing here checks the size.
uint32_t Get32(const std::vector<uint8_t>& v, size_t at)
{
    return plat::GetLe32(&v[at]);
}

// Every directory and item in walk order, with each item's bytes.
std::string Walk(CRezDir* d, const std::string& prefix = "")
{
    std::string s;
    // Nothing is sorted here: two walks are equal only if names, bytes and the order the manager
    // gives them in all agree.
    for (CRezTyp* t = d->GetFirstType(); t; t = d->GetNextType(t))
    {
        char ext[5];
        CRezMgr::TypeToStr(t->GetType(), ext);
        for (CRezItm* i = d->GetFirstItem(t); i; i = d->GetNextItem(i))
            s += prefix + i->GetName() + "." + ext + "=" + ItemText(i) + "\n";
    }
    // The prefix grows with the depth, so an item two levels down reads
    // "GAME/IMAGES/LOGO.PNG=png". A folder gets a line of its own, which keeps an empty one
    // visible.
    for (CRezDir* sub = d->GetFirstSubDir(); sub; sub = d->GetNextSubDir(sub))
        s += prefix + sub->GetDirName() + "/\n" + Walk(sub, prefix + sub->GetDirName() + "/");
    return s;
}

} // namespace

TEST(RezWriter, MinimalArchiveIsExact)
{
    TempDir t;
    WriteText(t / "in/A.PNG", "WXYZ");
    std::string err;
    ASSERT_TRUE(Rez_PackFolder((t / "in").c_str(), (t / "a.rez").c_str(), err)) << err;
    std::vector<uint8_t> a = tvtest::ReadBytes(t / "a.rez");
    // 168 bytes of header, 31 of directory and the 4 of "WXYZ" make 203.
    ASSERT_EQ(a.size(), 203u);
    EXPECT_EQ(a[0], 13);
    EXPECT_EQ(a[63], 10);
    EXPECT_EQ(a[126], 26);
    EXPECT_EQ(Get32(a, 127), 1u);
    EXPECT_EQ(Get32(a, 131), 168u);
    EXPECT_EQ(Get32(a, 135), 31u);
    EXPECT_EQ(Get32(a, 139), 0u); // times are 0
    EXPECT_EQ(Get32(a, 143), 203u);
    EXPECT_EQ(Get32(a, 147), 0u);
    EXPECT_EQ(a[167], 1);
    for (size_t i = 1; i < 63; ++i)
        EXPECT_EQ(a[i], 0) << i;
    EXPECT_EQ(a[124], 0);
    EXPECT_EQ(a[125], 0);
    // Numbers are stored lowest byte first: 199 is where the data starts (168 + 31) and 4 is its
    // length. The extension stands reversed in four bytes, "GNP" and a zero, and the name "A"
    // follows with its terminator.
    const uint8_t entry[31] = {0, 0, 0, 0, 199, 0,   0,   0, 4, 0, 0, 0, 0,   0, 0, 0,
                               0, 0, 0, 0, 'G', 'N', 'P', 0, 0, 0, 0, 0, 'A', 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 168, a.begin() + 199),
              std::vector<uint8_t>(entry, entry + 31));
    EXPECT_EQ(std::string(a.begin() + 199, a.end()), "WXYZ");

    // The same folder gives the same bytes, whatever the files' times.
    std::filesystem::last_write_time(t / "in/A.PNG", std::filesystem::file_time_type::clock::now() -
                                                         std::chrono::hours(100));
    ASSERT_TRUE(Rez_PackFolder((t / "in").c_str(), (t / "b.rez").c_str(), err));
    EXPECT_EQ(tvtest::ReadBytes(t / "b.rez"), a);

    CRezMgr m;
    ASSERT_TRUE(m.Open((t / "a.rez").c_str(), true, false));
    // The stored name is "A.PNG", so this also shows that the lookup ignores case.
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("a.png")), "WXYZ");
}

TEST(RezWriter, ArchiveWalksLikeItsFolder)
{
    TempDir t;
    WriteText(t / "in/info/game.vkf", "[BUILD]\n");
    WriteText(t / "in/Game/Images/Logo.png", "png");
    WriteText(t / "in/Game/Images/Logo.jpg", "jpg");
    WriteText(t / "in/Game/Images/Logo.pcx", "pcx");
    WriteText(t / "in/Game/Sounds/Click.wav", "wav");
    // The name holds two dots, and the last one starts the extension: the item is "LEVEL.01" of
    // type "VKF".
    WriteText(t / "in/LEVEL.01.VKF", "level");
    WriteText(t / "in/My File.txt", "blank");
    WriteText(t / "in/noext", "");
    WriteText(t / "in/123.PNG", "digits");
    std::filesystem::create_directories(t / "in/empty");
    std::string err;
    ASSERT_TRUE(Rez_PackFolder((t / "in").c_str(), (t / "a.rez").c_str(), err)) << err;
    CRezMgr folder, archive;
    ASSERT_TRUE(folder.Open((t / "in").c_str(), true, false));
    ASSERT_TRUE(archive.Open((t / "a.rez").c_str(), true, false));
    std::string walk = Walk(folder.GetRootDir());
    EXPECT_EQ(Walk(archive.GetRootDir()), walk);
    // Equal walks would also come from two empty trees, so known lines are looked for as well.
    // They are in capitals although the files on disk are not.
    EXPECT_NE(walk.find("GAME/IMAGES/LOGO.JPG=jpg\n"), std::string::npos) << walk;
    EXPECT_NE(walk.find("EMPTY/\n"), std::string::npos);
    // The lengths count the terminator: 6 + 1 for the folders, 8 + 1 for the item.
    EXPECT_EQ(archive.GetMaxDirName(), 7u);  // "IMAGES", "SOUNDS"
    EXPECT_EQ(archive.GetMaxItemName(), 9u); // "LEVEL.01"

    // An empty folder: the header alone.
    std::filesystem::create_directories(t / "none");
    ASSERT_TRUE(Rez_PackFolder((t / "none").c_str(), (t / "e.rez").c_str(), err)) << err;
    EXPECT_EQ(tvtest::ReadBytes(t / "e.rez").size(), 168u);
    ASSERT_TRUE(archive.Open((t / "e.rez").c_str(), true, false));
    EXPECT_EQ(archive.GetRootDir()->GetFirstType(), nullptr);
}

TEST(RezWriter, RefusesNamesTheReaderCannotReach)
{
    // The second name, where given, differs from the first in its file or folder only by case, so
    // the two clash once names are in capitals. The rest fail alone: a bad character in the name,
    // extension or folder, nothing before the dot, or an extension of five letters.
    const char* cases[][2] = {
        {"A_B.PNG", nullptr},   {"a:b.png", nullptr}, {"caf\xC3\xA9.png", nullptr},
        {".hidden", nullptr},   {"A.PNGXX", nullptr}, {"A.P_G", nullptr},
        {"x_y/A.PNG", nullptr}, {"A.PNG", "a.png"},   {"Dir/A.PNG", "DIR/B.PNG"},
    };
    for (auto& c : cases)
    {
        TempDir t;
        // A good file is there each time, so one bad name has to fail the whole folder.
        WriteText(t / "in/OK.PNG", "ok");
        WriteText(t / ("in/" + std::string(c[0])), "x");
        if (c[1])
            WriteText(t / ("in/" + std::string(c[1])), "y");
        std::string err;
        EXPECT_FALSE(Rez_PackFolder((t / "in").c_str(), (t / "out.rez").c_str(), err)) << c[0];
        EXPECT_FALSE(err.empty()) << c[0];
        EXPECT_FALSE(std::filesystem::exists(t / "out.rez")) << c[0];
    }
    std::string err;
    EXPECT_FALSE(Rez_PackFolder("/nonexistent/folder", "/tmp/never.rez", err));
}
