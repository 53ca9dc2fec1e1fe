// Archives are untrusted: broken directory blocks and positions fail cleanly.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "tests/kel32/libs/rezmgr/RezTestUtil.h"

using namespace reztest;

namespace
{

// Opens the image from memory and from a file; every item is read and loaded.
struct Opened
{
    TempDir t;
    std::vector<uint8_t> a; // the memory image lives as long as the manager
    CRezMgr mem, file;
    explicit Opened(const std::vector<uint8_t>& image) : a(image)
    {
        WriteFile(t / "x.rez", a);
        EXPECT_TRUE(mem.OpenFromMemory(a.data(), (uint32_t)a.size()));
        EXPECT_TRUE(file.Open((t / "x.rez").c_str(), true, false));
        for (CRezMgr* m : {&mem, &file})
            if (m->GetRootDir())
                Touch(m->GetRootDir());
    }
    static void Touch(CRezDir* d)
    {
        for (CRezTyp* t = d->GetFirstType(); t; t = d->GetNextType(t))
            for (CRezItm* i = d->GetFirstItem(t); i; i = d->GetNextItem(i))
            {
                uint8_t buf[64];
                i->Read(buf, sizeof(buf), 0);
                i->Load();
                i->UnLoad();
            }
        for (CRezDir* s = d->GetFirstSubDir(); s; s = d->GetNextSubDir(s))
            Touch(s);
    }
};

int CountDirs(CRezDir* d)
{
    int n = 1;
    for (CRezDir* s = d->GetFirstSubDir(); s; s = d->GetNextSubDir(s))
        n += CountDirs(s);
    return n;
}

} // namespace

TEST(RezMalformed, TruncatedEntriesKeepWhatCameBefore)
{
    struct Case
    {
        const char* what;
        size_t cut; // bytes removed from the end of the block
        uint32_t keys;
    } cases[] = {
        {"name without its zero", 3, 0}, // "BAD\0" + "\0" -> cut into the name
        {"description cut", 1, 0},         {"huge key count", 0, 0x40000000u},
        {"key list past the block", 0, 2}, {"entry shorter than its fixed part", 20, 0},
    };
    for (const Case& c : cases)
    {
        Block good;
        good.Item("GOOD", "PNG", 0, 0);
        Block bad;
        bad.Item("BAD", "PNG", 0, 0, 0);
        if (c.keys)
            Set32(bad.b, 24, c.keys); // the count, without the keys themselves
        Block root;
        root.b = good.b;
        root.b.insert(root.b.end(), bad.b.begin(), bad.b.end() - (long)c.cut);
        Opened o(Archive(root));
        for (CRezMgr* m : {&o.mem, &o.file})
        {
            EXPECT_NE(m->GetRezFromDosPath("GOOD.PNG"), nullptr) << c.what;
            EXPECT_EQ(m->GetRezFromDosPath("BAD.PNG"), nullptr) << c.what;
        }
    }
    // A stray tail shorter than a kind, and a directory entry cut short.
    for (size_t extra : {2u, 9u})
    {
        Block root;
        root.Item("GOOD", "PNG", 0, 0);
        root.b.push_back(1);
        root.b.resize(root.b.size() + extra - 1, 0);
        Opened o(Archive(root));
        EXPECT_NE(o.mem.GetRezFromDosPath("GOOD.PNG"), nullptr);
        EXPECT_EQ(o.mem.GetRootDir()->GetFirstSubDir(), nullptr);
    }
}

TEST(RezMalformed, DirectoriesThatPointBack)
{
    // The root block names itself; then a sub-directory that names the root.
    Block self;
    self.Dir("LOOP", REZ_HEADER_SIZE, 0).Item("A", "PNG", 0, 0);
    Set32(self.b, 8, self.Size());
    {
        Opened o(Archive(self));
        EXPECT_NE(o.mem.GetRezFromDosPath("A.PNG"), nullptr);
        EXPECT_NE(o.mem.GetDirFromPath("LOOP"), nullptr);
        EXPECT_EQ(o.mem.GetDirFromPath("LOOP/LOOP"), nullptr);
    }
    Block inner;
    inner.Dir("BACK", REZ_HEADER_SIZE, 0);
    Block root;
    root.Dir("SUB", 0, inner.Size());
    uint32_t innerPos = REZ_HEADER_SIZE + root.Size();
    Set32(root.b, 4, innerPos);
    Set32(inner.b, 8, root.Size());
    std::vector<uint8_t> a = Archive(root);
    a.insert(a.end(), inner.b.begin(), inner.b.end());
    Opened o(a);
    EXPECT_NE(o.mem.GetDirFromPath("SUB/BACK"), nullptr);
    EXPECT_EQ(o.mem.GetDirFromPath("SUB/BACK/SUB"), nullptr);
    EXPECT_EQ(CountDirs(o.mem.GetRootDir()), 3);
}

TEST(RezMalformed, SharedBlocksAndDeepChainsAreBounded)
{
    // Each level names the next block twice; read naively that doubles per level.
    const int levels = 40;
    std::vector<Block> blocks(levels);
    std::vector<uint8_t> a = Header(REZ_HEADER_SIZE, 0);
    uint32_t pos = REZ_HEADER_SIZE;
    std::vector<uint32_t> at(levels);
    for (int i = 0; i < levels; ++i)
    {
        blocks[i].Dir("L", 0, 0).Dir("R", 0, 0);
        at[i] = pos;
        pos += blocks[i].Size();
    }
    for (int i = 0; i + 1 < levels; ++i)
        for (size_t entry : {0u, 18u})
        {
            Set32(blocks[i].b, entry + 4, at[i + 1]);
            Set32(blocks[i].b, entry + 8, blocks[i + 1].Size());
        }
    Set32(a, 135, blocks[0].Size());
    for (const Block& b : blocks)
        a.insert(a.end(), b.b.begin(), b.b.end());
    Opened o(a);
    EXPECT_LE(CountDirs(o.mem.GetRootDir()), 2 * levels + 1);

    // A chain deeper than the limit stops at the limit.
    const int deep = 100;
    std::vector<uint8_t> d = Header(REZ_HEADER_SIZE, 0);
    Block one;
    one.Dir("D", 0, 0);
    Set32(d, 135, one.Size());
    for (int i = 0; i < deep; ++i)
    {
        Block b;
        b.Dir("D", (uint32_t)(REZ_HEADER_SIZE + (i + 1) * one.Size()),
              i + 1 < deep ? one.Size() : 0);
        d.insert(d.end(), b.b.begin(), b.b.end());
    }
    Opened od(d);
    int depth = CountDirs(od.mem.GetRootDir());
    EXPECT_GT(depth, 10);
    EXPECT_LE(depth, CRezDir::kMaxDepth + 1);
}

TEST(RezMalformed, BlocksAndDataBeyondTheEnd)
{
    // The root block lies past the end: an empty tree, and nothing is allocated
    // for a block size bigger than the file.
    for (uint32_t size : {40u, 0xFFFFFFF0u})
    {
        std::vector<uint8_t> a = Header(100000, size);
        Opened o(a);
        EXPECT_TRUE(o.mem.IsOpen());
        EXPECT_EQ(o.mem.GetRootDir()->GetFirstType(), nullptr);
        EXPECT_TRUE(o.file.IsOpen());
    }
    // A sub-directory block partly past the end.
    Block root;
    root.Dir("SUB", REZ_HEADER_SIZE, 0x7FFFFFFF).Item("A", "PNG", 0, 0);
    Opened o(Archive(root));
    EXPECT_NE(o.mem.GetDirFromPath("SUB"), nullptr);
    EXPECT_NE(o.mem.GetRezFromDosPath("A.PNG"), nullptr);

    // Items whose data lies past the end of the image or of the file, or wraps.
    Block items;
    items.Item("PAST", "BIN", 1000, 10);
    items.Item("HUGE", "BIN", REZ_HEADER_SIZE, 0xFFFFFFFFu);
    items.Item("WRAP", "BIN", 0xFFFFFFF0u, 0x100);
    Opened oi(Archive(items, std::vector<uint8_t>(64, 'x')));
    for (CRezMgr* m : {&oi.mem, &oi.file})
    {
        uint8_t buf[32];
        CRezItm* past = m->GetRezFromDosPath("PAST.BIN");
        ASSERT_NE(past, nullptr);
        EXPECT_EQ(past->Read(buf, 10, 0), 0u);
        EXPECT_EQ(past->GetSeekPos(), 0u);
        EXPECT_EQ(past->Load(), nullptr);
        CRezItm* huge = m->GetRezFromDosPath("HUGE.BIN");
        EXPECT_EQ(huge->Load(), nullptr);     // refused before allocating 4 GB
        EXPECT_EQ(huge->Read(buf, 4, 0), 4u); // its first bytes are there
        EXPECT_EQ(huge->Read(buf, 4, 0xFFFFFF00ll), 0u);
        CRezItm* wrap = m->GetRezFromDosPath("WRAP.BIN");
        EXPECT_EQ(wrap->Read(buf, 8, 0x20), 0u);
        EXPECT_EQ(wrap->Read(buf, 8, 0), 0u);
        EXPECT_EQ(wrap->Load(), nullptr);
    }
}

TEST(RezMalformed, OverlayWithBrokenTreeLeavesTheMainTree)
{
    TreeDir main;
    main.Add("A", "PNG", "main").Sub("GAME").Add("B", "PNG", "b");
    std::vector<uint8_t> m = main.Image();
    Block root;
    root.Dir("GAME", REZ_HEADER_SIZE, 0).Item("A", "PNG", 5000, 10);
    Set32(root.b, 8, root.Size()); // GAME is the root block again
    std::vector<uint8_t> over = Archive(root);
    CRezMgr mgr;
    ASSERT_TRUE(mgr.OpenFromMemory(m.data(), (uint32_t)m.size()));
    EXPECT_TRUE(mgr.OpenAdditionalFromMemory(over.data(), (uint32_t)over.size(), true));
    uint8_t buf[4];
    EXPECT_EQ(mgr.GetRezFromDosPath("A.PNG")->Read(buf, 4, 0), 0u); // replaced, unreadable
    EXPECT_EQ(ItemText(mgr.GetRezFromDosPath("GAME/B.PNG")), "b");
}

// An archive cut short (a copy that stopped, a full disk) still opens, so that
// what it holds can be listed, but says it is not whole; its header alone or a
// cut inside a directory block alike. An overlay does not change the answer.
TEST(RezMalformed, CutArchivesAreNotWhole)
{
    TreeDir tree;
    tree.Add("A", "PNG", std::string(300, 'a')).Add("B", "WAV", std::string(200, 'b'));
    tree.Sub("GAME").Add("C", "OGG", std::string(400, 'c'));
    const std::vector<uint8_t> whole = tree.Image();
    struct Case
    {
        const char* what;
        size_t size;
    } cases[] = {
        {"whole", whole.size()},
        {"half", whole.size() / 2},
        {"100 bytes short", whole.size() - 100},
        {"one byte short", whole.size() - 1},
        {"inside the root block", REZ_HEADER_SIZE + 10},
        {"the header alone", REZ_HEADER_SIZE},
    };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> cut(whole.begin(), whole.begin() + (long)c.size);
        Opened o(cut);
        for (CRezMgr* m : {&o.mem, &o.file})
        {
            EXPECT_TRUE(m->IsOpen()) << c.what;
            EXPECT_EQ(m->IsWhole(), c.size == whole.size()) << c.what;
        }
        std::vector<uint8_t> over = TreeDir().Add("D", "PNG", "d").Image();
        EXPECT_TRUE(o.mem.OpenAdditionalFromMemory(over.data(), (uint32_t)over.size(), true));
        EXPECT_EQ(o.mem.IsWhole(), c.size == whole.size()) << c.what;
        o.mem.Close();
        EXPECT_TRUE(o.mem.IsWhole()) << c.what; // nothing open is nothing cut
    }
}

// A named pipe where the archive should be is refused at once, as the main
// archive and as an overlay (a read would wait for a writer for ever).
TEST(RezMalformed, NamedPipeIsNoArchive)
{
    TempDir t;
    std::string pipe = t / "TOVARRA5.rez";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    CRezMgr mgr;
    EXPECT_FALSE(mgr.Open(pipe.c_str(), true, false));
    EXPECT_FALSE(mgr.IsOpen());
    std::vector<uint8_t> main = TreeDir().Add("A", "PNG", "a").Image();
    ASSERT_TRUE(mgr.OpenFromMemory(main.data(), (uint32_t)main.size()));
    EXPECT_FALSE(mgr.OpenAdditional(pipe.c_str(), true));
    EXPECT_EQ(ItemText(mgr.GetRezFromDosPath("A.PNG")), "a");
}
