// The merged tree: type codes, paths, walk order, Read and Load.
#include <gtest/gtest.h>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "tests/kel32/libs/rezmgr/RezTestUtil.h"

using namespace reztest;

namespace
{

// The names include a dot inside LEVEL.01, a blank, an empty extension and .. as a plain directory
// name. BIG holds the values 0 to 99, each equal to its offset, so a byte read back shows where it
// came from.
std::vector<uint8_t> PathTree()
{
    TreeDir root;
    TreeDir& game = root.Sub("GAME");
    game.Sub("IMAGES").Add("LOGO", "PNG", "logo");
    game.Sub("SOUNDS").Add("CLICK", "WAV", "click");
    root.Sub("info").Add("game", "VKF", "[BUILD]\n");
    root.Add("LEVEL.01", "VKF", "level");
    root.Add("MY FILE", "TXT", "blank");
    root.Add("NOEXT", "", "noext");
    root.Sub("..").Add("X", "PNG", "dots");
    std::string big(100, 0);
    for (int i = 0; i < 100; ++i)
        big[i] = (char)i;
    root.Add("BIG", "BIN", big);
    root.Sub("Z").Add("ONE", "PNG", "z");
    root.Add("EMPTY", "BIN", "");
    return root.Image();
}

// Lists NAME.EXT in walk order, type by type and then item by item, so one string comparison
// checks the whole order. `ext` needs five bytes: up to four characters and the zero.
std::string Names(CRezDir* d)
{
    std::string s;
    for (CRezTyp* t = d->GetFirstType(); t; t = d->GetNextType(t))
    {
        char ext[5];
        CRezMgr::TypeToStr(t->GetType(), ext);
        for (CRezItm* i = d->GetFirstItem(t); i; i = d->GetNextItem(i))
            s += std::string(i->GetName()) + "." + ext + " ";
    }
    return s;
}

} // namespace

TEST(RezTree, TypeCodes)
{
    // The first character ends up in the highest used byte: P is 80, N 78 and G 71, so 80 * 65536
    // + 78 * 256 + 71 = 5262919. An empty or null extension gives 0, the type of items without
    // one.
    EXPECT_EQ(CRezMgr::StrToType("PNG"), 5262919u);
    EXPECT_EQ(CRezMgr::StrToType("WAV"), ('W' << 16) | ('A' << 8) | 'V');
    EXPECT_EQ(CRezMgr::StrToType("JP2"), ('J' << 16) | ('P' << 8) | '2');
    EXPECT_EQ(CRezMgr::StrToType("VKMX"), ('V' << 24) | ('K' << 16) | ('M' << 8) | 'X');
    EXPECT_EQ(CRezMgr::StrToType(""), 0u);
    EXPECT_EQ(CRezMgr::StrToType(nullptr), 0u);
    char buf[5];
    EXPECT_STREQ(CRezMgr::TypeToStr(CRezMgr::StrToType("PNG"), buf), "PNG");
    EXPECT_STREQ(CRezMgr::TypeToStr(CRezMgr::StrToType("VKMX"), buf), "VKMX");
    EXPECT_STREQ(CRezMgr::TypeToStr(0, buf), "");
    // The type field of an entry holds the code little-endian: PNG is G, N, P, 0.
    Block b;
    b.Item("A", "PNG", 0, 0);
    EXPECT_EQ(std::string(b.b.begin() + 20, b.b.begin() + 24), std::string("GNP\0", 4));
}

TEST(RezTree, PathSpellings)
{
    std::vector<uint8_t> a = PathTree();
    CRezMgr m;
    ASSERT_TRUE(m.OpenFromMemory(a.data(), (uint32_t)a.size()));

    struct Case
    {
        const char* path;
        const char* text; // nullptr: nothing found
    } items[] = {
        {"GAME_IMAGES_LOGO.PNG", "logo"},
        {"GAME\\IMAGES\\LOGO.PNG", "logo"},
        {"GAME/IMAGES/LOGO.PNG", "logo"},
        {"game/images/logo.png", "logo"},
        {"GAME//IMAGES//LOGO.PNG", "logo"},
        {"GAME:IMAGES:LOGO.PNG", "logo"},
        {"/GAME/IMAGES/LOGO.PNG", "logo"},
        {"GAME/IMAGES/LOGO", nullptr},      // type 0 only
        {"GAME/IMAGES/LOGO.PNG/", nullptr}, // ends in a separator
        {"GAME/IMAGES/LOGO.JPG", nullptr},
        {"GAME/MISSING/LOGO.PNG", nullptr},
        {"info\\game.vkf", "[BUILD]\n"},
        {"INFO/GAME.VKF", "[BUILD]\n"},
        {"info/game", nullptr},
        {"LEVEL.01.VKF", "level"},
        {"level.01.vkf", "level"},
        {"MY FILE.TXT", "blank"},
        {"../X.PNG", "dots"}, // ".." is an ordinary name
        {"NOEXT", "noext"},
        {"Z/ONE.PNG", "z"}, // a one-character directory
        {"z\\one.png", "z"},
        {"///Z/ONE.PNG", nullptr},
        {"NOEXT.", "noext"},
        {"", nullptr},
        {"/", nullptr},
        {"GAME/IMAGES/LOGO\x80.PNG", nullptr}, // a high byte separates
    };
    // A path is cut at separators into directories walked from the root, and its last part at the
    // final dot into name and extension, so LEVEL.01.VKF is LEVEL.01 of type VKF. One leading
    // separator is skipped, three are not, while doubled ones inside a path count as one.
    for (const Case& c : items)
    {
        CRezItm* p = m.GetRezFromDosPath(c.path);
        if (!c.text)
            EXPECT_EQ(p, nullptr) << c.path;
        else
            EXPECT_EQ(ItemText(p), c.text) << c.path;
    }
    EXPECT_EQ(m.GetRezFromDosPath(nullptr), nullptr);
    // GetRezFromPath takes the type apart from the name and cuts no extension off: LEVEL.01.VKF is
    // looked up as a whole name and is not found.
    EXPECT_EQ(ItemText(m.GetRezFromPath("GAME_IMAGES_LOGO", CRezMgr::StrToType("PNG"))), "logo");
    EXPECT_EQ(ItemText(m.GetRezFromPath("LEVEL.01", CRezMgr::StrToType("VKF"))), "level");
    EXPECT_EQ(m.GetRezFromPath("LEVEL.01.VKF", CRezMgr::StrToType("VKF")), nullptr);
    std::string longPath(1023, 'A');
    EXPECT_EQ(m.GetRezFromDosPath(longPath.c_str()), nullptr);

    CRezDir* images = m.GetDirFromPath("GAME/IMAGES");
    ASSERT_NE(images, nullptr);
    // A directory path may end in a separator, unlike an item path. Two separators at the start
    // find nothing, as the list further down shows.
    for (const char* p :
         {"GAME_IMAGES", "GAME\\IMAGES", "GAME__IMAGES", "/GAME/IMAGES/", "game_images"})
        EXPECT_EQ(m.GetDirFromPath(p), images) << p;
    EXPECT_STREQ(m.GetDirFromPath("GAME_SOUNDS")->GetDirName(), "SOUNDS");
    for (const char* p : {"", "//GAME", "GAME/NOPE", "IMAGES"})
        EXPECT_EQ(m.GetDirFromPath(p), nullptr) << p;

    CRezItm* logo = m.GetRezFromDosPath("GAME_IMAGES_LOGO.PNG");
    char path[64];
    // GetPath gives the directory only, from the root with backslashes and no trailing one, except
    // that the root itself is a single backslash. GetDir gives the last directory name alone.
    ASSERT_TRUE(logo->GetPath(path, sizeof(path)));
    EXPECT_STREQ(path, "\\GAME\\IMAGES");
    EXPECT_STREQ(logo->GetDir(), "IMAGES");
    ASSERT_TRUE(m.GetRezFromDosPath("NOEXT")->GetPath(path, sizeof(path)));
    EXPECT_STREQ(path, "\\");

    // With a separator list, exactly its characters separate.
    m.SetDirSeparators("/");
    EXPECT_EQ(m.GetDirFromPath("GAME_IMAGES"), nullptr);
    EXPECT_EQ(m.GetDirFromPath("GAME/IMAGES"), images);
    // Null brings the default separators back, underscore included.
    m.SetDirSeparators(nullptr);
    EXPECT_EQ(m.GetDirFromPath("GAME_IMAGES"), images);
}

TEST(RezTree, WalkOrderFollowsTheHashBins)
{
    TreeDir root;
    // Types: PNG and PCX share bin 7 of 9, JPG is in bin 0, OGG in bin 8.
    TreeDir& screens = root.Sub("SCREENS");
    screens.Add("TITLE", "PNG", "1")
        .Add("TITLE", "PCX", "2")
        .Add("TITLE", "JPG", "3")
        .Add("TITLE", "OGG", "4");
    // Items: names of 2 and 21 characters share bin 2 of 19; X is in bin 1, 19 characters in bin 0.
    TreeDir& items = root.Sub("ITEMS");
    items.Add("AB", "PNG", "").Add("X", "PNG", "").Add("CD", "PNG", "");
    items.Add("ABCDEFGHIJKLMNOPQRSTU", "PNG", "").Add("ABCDEFGHIJKLMNOPQRS", "PNG", "");
    // Sub-directories: 5 bins by name length.
    TreeDir& dirs = root.Sub("DIRS");
    dirs.Sub("GAME");
    dirs.Sub("UI");
    dirs.Sub("SOUNDS");
    dirs.Sub("A");
    std::vector<uint8_t> a = root.Image();
    CRezMgr m;
    ASSERT_TRUE(m.OpenFromMemory(a.data(), (uint32_t)a.size()));

    // Walks go bin by bin, and within a bin the latest added comes first. The type code modulo 9
    // picks the bin: PNG gives 5262919 % 9 = 7, as does PCX, which was added later and so precedes
    // it.
    EXPECT_EQ(Names(m.GetDirFromPath("SCREENS")), "TITLE.JPG TITLE.PCX TITLE.PNG TITLE.OGG ");
    // Name length modulo 19 picks the item bin: 19 characters give 0, one gives 1, and 2 and 21
    // give 2, where the order is the reverse of adding: the long name, CD, AB.
    EXPECT_EQ(Names(m.GetDirFromPath("ITEMS")),
              "ABCDEFGHIJKLMNOPQRS.PNG X.PNG ABCDEFGHIJKLMNOPQRSTU.PNG CD.PNG AB.PNG ");
    std::string sub;
    CRezDir* d = m.GetDirFromPath("DIRS");
    for (CRezDir* s = d->GetFirstSubDir(); s; s = d->GetNextSubDir(s))
        sub += std::string(s->GetDirName()) + " ";
    // Lengths modulo 5: A has 1 and SOUNDS 6, so both are in bin 1 with A, the later one, in
    // front; UI is in bin 2 and GAME in bin 4.
    EXPECT_EQ(sub, "A SOUNDS UI GAME ");
}

TEST(RezTree, ReadAtAndNearTheEnd)
{
    std::vector<uint8_t> a = PathTree();
    TempDir t;
    WriteFile(t / "a.rez", a);
    CRezMgr file, mem;
    ASSERT_TRUE(file.Open((t / "a.rez").c_str(), true, false));
    ASSERT_TRUE(mem.OpenFromMemory(a.data(), (uint32_t)a.size()));
    for (CRezMgr* m : {&file, &mem})
    {
        CRezItm* p = m->GetRezFromDosPath("BIG.BIN");
        ASSERT_NE(p, nullptr);
        uint8_t buf[128];
        // Read takes a count and an offset and clips to the item: 100 bytes from 90 give 10 and
        // leave the seek position at 100, and starting at the end gives 0. Without an offset it
        // goes on from the seek position.
        EXPECT_EQ(p->Read(buf, 10, 100), 0u);
        EXPECT_EQ(p->Read(buf, 100, 90), 10u);
        EXPECT_EQ(buf[0], 90);
        EXPECT_EQ(buf[9], 99);
        EXPECT_EQ(p->GetSeekPos(), 100u);
        EXPECT_TRUE(p->EndOfRes());
        EXPECT_EQ(p->Read(buf, 1), 0u);
        EXPECT_EQ(p->Read(buf, 5, -2), 0u); // no such offset
        // This offset is 2 to the power 32, whose low 32 bits are 0; narrowing it would read the
        // item's first bytes instead of nothing.
        EXPECT_EQ(p->Read(buf, 5, 0x100000000ll), 0u);
        // From 3, two reads of two bytes take 3 to 6, and GetChar takes 7, which leaves the
        // position at 8.
        p->Seek(3);
        EXPECT_EQ(p->Read(buf, 2), 2u);
        EXPECT_EQ(p->Read(buf + 2, 2), 2u);
        EXPECT_EQ(buf[0], 3);
        EXPECT_EQ(buf[3], 6);
        EXPECT_EQ(p->GetChar(), 7);
        // Get succeeds only with the full count: 98 + 2 ends exactly at 100, 98 + 3 goes one past.
        // It leaves the seek position at 8.
        EXPECT_TRUE(p->Get(buf, 98, 2));
        EXPECT_FALSE(p->Get(buf, 98, 3));
        EXPECT_EQ(p->GetSeekPos(), 8u);
    }
}

TEST(RezTree, LoadAndUnLoad)
{
    std::vector<uint8_t> a = PathTree();
    CRezMgr m;
    ASSERT_TRUE(m.OpenFromMemory(a.data(), (uint32_t)a.size()));
    EXPECT_EQ(m.GetRezFromDosPath("EMPTY.BIN")->Load(), nullptr);
    CRezItm* p = m.GetRezFromDosPath("BIG.BIN");
    // Repeated rounds show that UnLoad discards the changed copy: the next read and the next load
    // bring the archive's bytes back.
    for (int round = 0; round < 3; ++round)
    {
        uint8_t* first = static_cast<uint8_t*>(p->Load());
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(p->Load(), first);
        EXPECT_TRUE(p->IsLoaded());
        EXPECT_EQ(first[42], 42);
        // Reads come from the copy now: changing it shows.
        first[0] = 0xEE;
        uint8_t b = 0;
        EXPECT_EQ(p->Read(&b, 1, 0), 1u);
        EXPECT_EQ(b, 0xEE);
        EXPECT_TRUE(p->UnLoad());
        EXPECT_FALSE(p->IsLoaded());
        EXPECT_EQ(p->Read(&b, 1, 0), 1u);
        EXPECT_EQ(b, 0);
    }
    // Unloading an item that is not loaded also succeeds.
    EXPECT_TRUE(p->UnLoad());

    // The whole-directory load of a single contiguous archive.
    CRezDir* root = m.GetRootDir();
    // After this, Load on an item hands out a pointer into the directory's one block. The block
    // goes with UnLoad, so `inBlock` must not be used after that.
    ASSERT_TRUE(root->Load(true));
    ASSERT_NE(root->GetDirData(), nullptr);
    uint8_t* inBlock = static_cast<uint8_t*>(p->Load());
    EXPECT_GE(inBlock, root->GetDirData());
    EXPECT_EQ(inBlock[99], 99);
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("LEVEL.01.VKF")), "level");
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("GAME_IMAGES_LOGO.PNG")), "logo");
    EXPECT_TRUE(root->UnLoad(true));
    EXPECT_EQ(root->GetDirData(), nullptr);
}

TEST(RezTree, ReadingABlockTwice)
{
    TreeDir one, two;
    one.Add("ITEM", "PNG", "one");
    two.Add("ITEM", "PNG", "two");
    std::vector<uint8_t> a = one.Image(), b = two.Image();
    CRezMgr m;
    ASSERT_TRUE(m.OpenFromMemory(a.data(), (uint32_t)a.size()));
    CRezFileMemory second(&m);
    ASSERT_TRUE(second.Open(b.data(), (uint32_t)b.size()));
    CRezDir* root = m.GetRootDir();
    // one.BlockSize() serves for both trees, since each holds a single item named ITEM: 28 + 4 + 2
    // = 34 bytes.
    EXPECT_TRUE(root->ReadDirBlock(&second, REZ_HEADER_SIZE, one.BlockSize(), false));
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("ITEM.PNG")), "one");
    EXPECT_TRUE(root->ReadDirBlock(&second, REZ_HEADER_SIZE, one.BlockSize(), true));
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("ITEM.PNG")), "two");
    EXPECT_FALSE(m.GetContiguous());
    // Locals are destroyed in reverse order, so without this `second` would go before `m` while
    // the replaced item still refers to it.
    m.Close(); // the items go before the second back end
}

TEST(RezTree, CreateAndRemove)
{
    std::vector<uint8_t> a = PathTree();
    CRezMgr m;
    ASSERT_TRUE(m.OpenFromMemory(a.data(), (uint32_t)a.size()));
    CRezDir* root = m.GetRootDir();
    EXPECT_EQ(root->CreateDir("game"), nullptr); // exists, ignoring case
    CRezDir* made = root->CreateDir("NEW");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(m.GetDirFromPath("new"), made);
    // CreateRez likewise refuses a name and type that the directory already holds.
    EXPECT_EQ(root->CreateRez(1, "BIG", CRezMgr::StrToType("BIN")), nullptr);
    CRezItm* item = made->CreateRez(1, "FRESH", CRezMgr::StrToType("PNG"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetSize(), 0u);
    EXPECT_EQ(m.GetRezFromDosPath("NEW/FRESH.PNG"), item);
    made->RemoveRezInternal(item->GetRezTyp(), item);
    EXPECT_EQ(m.GetRezFromDosPath("NEW/FRESH.PNG"), nullptr);
    // Looking up a name in one directory yields the very item that the path lookup finds, with the
    // same cut at the final dot.
    EXPECT_EQ(root->GetRezFromDosName("level.01.vkf"), m.GetRezFromDosPath("LEVEL.01.VKF"));
}
