// The archive manager: headers, opening, overlays and the replace rule, closing.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kel32/libs/rezmgr/RezDataDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "tests/kel32/libs/rezmgr/RezTestUtil.h"

using namespace reztest;

namespace
{

// The 203-byte archive: one item A of type PNG holding "WXYZ".
std::vector<uint8_t> Minimal()
{
    // The entry takes 28 fixed bytes, two for "A" with its zero and one for the empty description,
    // 31 in all, so the data starts at 168 + 31 = 199. A longer name would move that offset.
    Block root;
    root.Item("A", "PNG", 199, 4);
    return Archive(root, {'W', 'X', 'Y', 'Z'});
}

// Root: item NAME.VKF, directory GAME with item LOGO.PNG.
std::vector<uint8_t> TwoLevel(const char* nameText, const char* logoText,
                              const char* extraItem = nullptr)
{
    // The blocks are built twice. This first pass writes zero positions and serves only to
    // measure: positions have a fixed width, so filling them in later leaves both sizes unchanged.
    // The two passes must add the same entries.
    Block game;
    game.Item("LOGO", "PNG", 0, (uint32_t)std::strlen(logoText));
    if (extraItem)
        game.Item(extraItem, "PNG", 0, 1);
    Block root;
    root.Item("NAME", "VKF", 0, (uint32_t)std::strlen(nameText));
    root.Dir("GAME", 0, game.Size());
    // The layout is header, root block, GAME block, name text, logo text. The root takes 34 bytes
    // for NAME and 21 for GAME, so GAME's block starts at 168 + 55 = 223; with LOGO alone, another
    // 34 bytes, the data starts at 257.
    uint32_t gamePos = REZ_HEADER_SIZE + root.Size();
    uint32_t dataPos = gamePos + game.Size();
    // Patch the positions now that the layout is known.
    Block root2;
    root2.Item("NAME", "VKF", dataPos, (uint32_t)std::strlen(nameText));
    root2.Dir("GAME", gamePos, game.Size());
    Block game2;
    uint32_t logoPos = dataPos + (uint32_t)std::strlen(nameText);
    game2.Item("LOGO", "PNG", logoPos, (uint32_t)std::strlen(logoText));
    // The extra item borrows the first byte of the logo text, so it adds no data and the layout
    // stays as measured.
    if (extraItem)
        game2.Item(extraItem, "PNG", logoPos, 1);
    std::vector<uint8_t> a = Archive(root2);
    a.insert(a.end(), game2.b.begin(), game2.b.end());
    a.insert(a.end(), nameText, nameText + std::strlen(nameText));
    a.insert(a.end(), logoText, logoText + std::strlen(logoText));
    return a;
}

} // namespace

// Runs one image through both back ends, so a difference between reading from disk and from memory
// shows up here. A path without an extension asks for type 0 and so misses the PNG.
TEST(RezMgr, MinimalArchiveFromFileAndMemory)
{
    TempDir t;
    std::vector<uint8_t> a = Minimal();
    ASSERT_EQ(a.size(), 203u);
    WriteFile(t / "min.rez", a);

    CRezMgr fromFile;
    ASSERT_TRUE(fromFile.Open((t / "min.rez").c_str(), true, false));
    EXPECT_STREQ(fromFile.GetUserTitle(), "TEST TITLE");
    EXPECT_EQ(fromFile.GetPath(), t / "min.rez");

    CRezMgr fromMemory;
    ASSERT_TRUE(fromMemory.OpenFromMemory(a.data(), (uint32_t)a.size()));
    EXPECT_STREQ(fromMemory.GetPath(), "");

    for (CRezMgr* m : {&fromFile, &fromMemory})
    {
        for (const char* path : {"A.PNG", "a.png", "/a.Png"})
        {
            CRezItm* p = m->GetRezFromDosPath(path);
            ASSERT_NE(p, nullptr) << path;
            EXPECT_EQ(p->GetSize(), 4u);
            EXPECT_EQ(ItemText(p), "WXYZ");
        }
        EXPECT_EQ(m->GetRezFromDosPath("A"), nullptr);
        EXPECT_EQ(m->GetRezFromDosPath("A.JPG"), nullptr);
    }
}

TEST(RezMgr, HeaderChecksForMainArchiveAndOverlay)
{
    // Each case spoils one byte of a sound header. Byte 127 is the low byte of the little-endian
    // version, so writing 2 there turns version 1 into 2.
    struct Case
    {
        const char* what;
        size_t at;
        uint8_t value;
    } cases[] = {
        {"byte 0 not CR", 0, 'x'},
        {"byte 63 not LF", 63, 0},
        {"byte 126 not 26", 126, 27},
        {"version 2", 127, 2},
    };
    std::vector<uint8_t> good = Minimal();
    for (const Case& c : cases)
    {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        CRezMgr m;
        EXPECT_FALSE(m.OpenFromMemory(bad.data(), (uint32_t)bad.size())) << c.what;
        EXPECT_FALSE(m.IsOpen()) << c.what;
        EXPECT_EQ(m.GetRootDir(), nullptr);

        // An overlay is checked the same way, and a refused one changes nothing.
        ASSERT_TRUE(m.OpenFromMemory(good.data(), (uint32_t)good.size()));
        // The overlay holds NAME.VKF, which the main archive lacks, so a failed lookup afterwards
        // shows that the refused root item was not merged in.
        std::vector<uint8_t> badOverlay = TwoLevel("n", "l");
        badOverlay[c.at] = c.value;
        EXPECT_FALSE(
            m.OpenAdditionalFromMemory(badOverlay.data(), (uint32_t)badOverlay.size(), true))
            << c.what;
        EXPECT_EQ(m.GetRezFromDosPath("NAME.VKF"), nullptr) << c.what;
        EXPECT_EQ(m.GetNumArchives(), 1);

        TempDir t;
        WriteFile(t / "bad.rez", badOverlay);
        EXPECT_FALSE(m.OpenAdditional((t / "bad.rez").c_str(), true)) << c.what;
        EXPECT_EQ(m.GetNumArchives(), 1);
    }
    std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 100);
    CRezMgr m;
    EXPECT_FALSE(m.OpenFromMemory(shortHeader.data(), (uint32_t)shortHeader.size()));
}

// The header gives a root size of 0 at position 168, which is also the end of the image. That is a
// valid archive without entries: the root directory exists, but its first type and first
// sub-directory are null.
TEST(RezMgr, EmptyRootBlock)
{
    std::vector<uint8_t> a = Header(REZ_HEADER_SIZE, 0);
    CRezMgr m;
    ASSERT_TRUE(m.OpenFromMemory(a.data(), (uint32_t)a.size()));
    ASSERT_NE(m.GetRootDir(), nullptr);
    EXPECT_EQ(m.GetRootDir()->GetFirstType(), nullptr);
    EXPECT_EQ(m.GetRootDir()->GetFirstSubDir(), nullptr);
}

TEST(RezMgr, DuplicatesKeepFirstUnlessReplaced)
{
    // One directory naming the same item twice: the first is kept.
    Block root;
    // Measuring pass: the two entries take 33 bytes each, so the data starts at 168 + 66 = 234,
    // with "first" at 234 and "second" at 239. Names match ignoring case, which makes DUP and dup
    // the same item.
    root.Item("DUP", "PNG", 0, 0);
    root.Item("dup", "PNG", 0, 0);
    uint32_t data = REZ_HEADER_SIZE + root.Size();
    Block root2;
    root2.Item("DUP", "PNG", data, 5);
    root2.Item("dup", "PNG", data + 5, 6);
    std::vector<uint8_t> a =
        Archive(root2, {'f', 'i', 'r', 's', 't', 's', 'e', 'c', 'o', 'n', 'd'});
    CRezMgr m;
    ASSERT_TRUE(m.OpenFromMemory(a.data(), (uint32_t)a.size()));
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("DUP.PNG")), "first");

    // An overlay: kept without the replace flag, replaced with it.
    std::vector<uint8_t> main = TwoLevel("main", "mainlogo");
    // Both archives hold NAME.VKF and GAME/LOGO.PNG with different texts, so the text read back
    // tells which one won; EXTRA exists in the overlay alone.
    std::vector<uint8_t> over = TwoLevel("over", "overlogo", "EXTRA");
    CRezMgr keep;
    ASSERT_TRUE(keep.OpenFromMemory(main.data(), (uint32_t)main.size()));
    EXPECT_TRUE(keep.GetContiguous());
    ASSERT_TRUE(keep.OpenAdditionalFromMemory(over.data(), (uint32_t)over.size(), false));
    EXPECT_FALSE(keep.GetContiguous());
    EXPECT_EQ(ItemText(keep.GetRezFromDosPath("GAME\\LOGO.PNG")), "mainlogo");
    EXPECT_EQ(ItemText(keep.GetRezFromDosPath("NAME.VKF")), "main");
    EXPECT_NE(keep.GetRezFromDosPath("GAME/EXTRA.PNG"), nullptr); // new items join

    TempDir t;
    WriteFile(t / "main.rez", main);
    WriteFile(t / "over.rez", over);
    CRezMgr repl;
    ASSERT_TRUE(repl.Open((t / "main.rez").c_str(), true, false));
    CRezItm* before = repl.GetRezFromDosPath("GAME_LOGO.PNG");
    ASSERT_NE(before, nullptr);
    // Noted before the overlay joins, so that the comparison below needs nothing from `before`,
    // whose item is replaced by then.
    CBaseRezFile* mainFile = before->GetRezFile();
    ASSERT_TRUE(repl.OpenAdditional((t / "over.rez").c_str(), true));
    EXPECT_EQ(repl.GetNumArchives(), 2);
    CRezItm* after = repl.GetRezFromDosPath("GAME_LOGO.PNG");
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->GetRezFile(), mainFile); // read from the overlay's file
    EXPECT_EQ(ItemText(after), "overlogo");
    EXPECT_EQ(ItemText(repl.GetRezFromDosPath("NAME.VKF")), "over");
}

// The overlay is merged with the replace flag set, yet it names only SOUNDS. Replacing works item
// by item: GAME/LOGO.PNG and NAME.VKF have no counterpart in the overlay and must survive with
// their own text.
TEST(RezMgr, OverlayAddsDirectoriesAndKeepsOthers)
{
    std::vector<uint8_t> main = TwoLevel("main", "mainlogo");
    Block sub;
    sub.Item("CLICK", "WAV", 0, 0);
    Block root;
    root.Dir("SOUNDS", 0, sub.Size());
    Block root2;
    root2.Dir("SOUNDS", REZ_HEADER_SIZE + root.Size(), sub.Size());
    std::vector<uint8_t> over = Archive(root2);
    over.insert(over.end(), sub.b.begin(), sub.b.end());

    CRezMgr m;
    ASSERT_TRUE(m.OpenFromMemory(main.data(), (uint32_t)main.size()));
    ASSERT_TRUE(m.OpenAdditionalFromMemory(over.data(), (uint32_t)over.size(), true));
    EXPECT_NE(m.GetRezFromDosPath("SOUNDS/CLICK.WAV"), nullptr);
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("GAME/LOGO.PNG")), "mainlogo");
    EXPECT_EQ(ItemText(m.GetRezFromDosPath("NAME.VKF")), "main");
}

TEST(RezMgr, OpenFlagsCloseAndReopen)
{
    TempDir t;
    WriteFile(t / "min.rez", Minimal());
    std::string path = t / "min.rez";
    CRezMgr m;
    // Open accepts read-only access without creation, flags true and false. The refusals here and
    // below leave the manager closed, and an overlay is refused while there is no main archive to
    // merge into.
    EXPECT_FALSE(m.Open(path.c_str(), false, false)); // writable
    EXPECT_FALSE(m.Open(path.c_str(), true, true));   // create
    EXPECT_FALSE(m.Open((t / "missing.rez").c_str(), true, false));
    EXPECT_FALSE(m.OpenAdditional(path.c_str(), true)); // nothing open yet
    EXPECT_FALSE(m.IsOpen());

    ASSERT_TRUE(m.Open(path.c_str(), true, false));
    CRezItm* first = m.GetRezFromDosPath("A.PNG");
    ASSERT_NE(first, nullptr);
    // Loading the item makes Close deal with one that holds data. After reopening it must show as
    // not loaded, so no state is carried over from the old tree.
    ASSERT_NE(first->Load(), nullptr);
    EXPECT_TRUE(m.OpenAdditional(path.c_str(), true)); // the same archive as an overlay
    EXPECT_EQ(m.GetNumArchives(), 2);
    m.Close();
    EXPECT_FALSE(m.IsOpen());
    EXPECT_EQ(m.GetRootDir(), nullptr);
    EXPECT_EQ(m.GetNumArchives(), 0);

    ASSERT_TRUE(m.Open(path.c_str(), true, false));
    EXPECT_EQ(m.GetNumArchives(), 1);
    CRezItm* again = m.GetRezFromDosPath("a.png");
    ASSERT_NE(again, nullptr);
    EXPECT_FALSE(again->IsLoaded());
    EXPECT_EQ(ItemText(again), "WXYZ");
    EXPECT_TRUE(m.Reset());
    EXPECT_NE(m.GetRezFromDosPath("a.png"), nullptr);
}

TEST(RezMgr, NamesResolveInTheDataFolder)
{
    TempDir t;
    WriteFile(t / "MAIN.REZ", Minimal());
    WriteText(t / "Loose/info/game.vkf", "[BUILD]\n");
    // The data folder is state of the whole process, not of one manager, so the test clears it
    // again before it ends, as it does the environment variable.
    RezData_SetDataDir(t.Path().c_str());
    {
        CRezMgr m;
        // A bare name is looked up in the data folder, ignoring case.
        ASSERT_TRUE(m.Open("main.rez", true, false));
        EXPECT_NE(m.GetRezFromDosPath("A.PNG"), nullptr);
        // A bare name that is a folder there opens as a folder-backed archive.
        ASSERT_TRUE(m.Open("Loose", true, false));
        EXPECT_NE(m.GetRezFromDosPath("info/game.vkf"), nullptr);
        // The resource openers read NAME.REZ into memory.
        int handle = 0;
        // A null handle is refused, while the address of a local int is accepted. The name is
        // given without .REZ.
        EXPECT_FALSE(m.OpenFromResource(nullptr, "MAIN"));
        ASSERT_TRUE(m.OpenFromResource(&handle, "MAIN"));
        EXPECT_STREQ(m.GetPath(), "");
        EXPECT_EQ(ItemText(m.GetRezFromDosPath("A.PNG")), "WXYZ");
        EXPECT_TRUE(m.OpenAdditionalFromResource(&handle, "main", true));
        EXPECT_FALSE(m.OpenAdditionalFromResource(&handle, "NOSUCH", true));
        EXPECT_EQ(m.GetNumArchives(), 2);
    }
    // The option goes before the variable; a folder named by either must exist.
    TempDir other;
    setenv("TOVARRA5_DATA", other.Path().c_str(), 1);
    EXPECT_EQ(RezData_GetDataDir(), t.Path() + "/");
    // An option that names a missing folder gives an empty result; the variable, though valid, is
    // not tried instead. Passing null drops the option, and only then does the variable count.
    RezData_SetDataDir((t / "missing").c_str());
    EXPECT_EQ(RezData_GetDataDir(), "");
    RezData_SetDataDir(nullptr);
    EXPECT_EQ(RezData_GetDataDir(), other.Path() + "/");
    setenv("TOVARRA5_DATA", (other / "missing").c_str(), 1);
    EXPECT_EQ(RezData_GetDataDir(), "");
    unsetenv("TOVARRA5_DATA");
}

// Each round reopens the same manager without a Close, which drops the previous tree, then merges
// an overlay. The expected count is a single chunk and does not depend on the number of rounds.
TEST(RezMgr, ItemPoolReusesRecords)
{
    std::vector<uint8_t> a = Minimal();
    CRezMgr m;
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(m.OpenFromMemory(a.data(), (uint32_t)a.size()));
        ASSERT_TRUE(m.OpenAdditionalFromMemory(a.data(), (uint32_t)a.size(), true));
    }
    EXPECT_EQ(m.GetNumPooledItems(), (uint32_t)REZ_ITEM_CHUNK);
}
