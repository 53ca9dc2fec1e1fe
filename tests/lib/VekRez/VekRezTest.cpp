// Resource access over the archive manager.
#include <gtest/gtest.h>

#include <cstdlib>

#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "tests/kel32/libs/rezmgr/RezTestUtil.h"

using namespace reztest;

namespace
{

// Builds a small archive in memory for each test and puts the resource access on top of it. A
// fatal failure in SetUp makes gtest skip the test body, so the tests can rely on an open manager.
struct Fixture : public ::testing::Test
{
    // Declared before the manager and so destroyed after it: the bytes handed to OpenFromMemory
    // stay alive as long as the manager does.
    std::vector<uint8_t> image;
    CRezMgr mgr;
    CVekRezWrapRezMgr rez{&mgr};
    std::string hundred;

    void SetUp() override
    {
        // Byte i is the digit i % 10, so a shortened copy can be checked against a prefix of the
        // same text.
        for (int i = 0; i < 100; ++i)
            hundred += (char)('0' + i % 10);
        TreeDir root;
        root.Add("ROOTITEM", "PNG", "root");
        TreeDir& screens = root.Sub("SCREENS");
        // PNG and PCX share a type bin; JPG's bin comes first.
        screens.Add("TITLE", "PNG", "png").Add("TITLE", "PCX", "pcx").Add("TITLE", "JPG", "jpg");
        screens.Add("TITLE", "OGG", "ogg").Add("BIG", "BIN", hundred).Add("EMPTY", "BIN", "");
        root.Sub("INFO").Add("GAME", "VKF", "[BUILD]\nNAME=through the archive\n");
        image = root.Image();
        ASSERT_TRUE(mgr.OpenFromMemory(image.data(), (uint32_t)image.size()));
    }
};

} // namespace

TEST_F(Fixture, ExactPathsAndSizes)
{
    void* data = nullptr;
    // A size of -1 asks for the whole item, and a null data pointer makes Get allocate the memory,
    // which the caller releases with free. On return size holds the number of bytes delivered.
    long size = -1;
    ASSERT_TRUE(rez.Get("screens\\big.bin", &data, &size, nullptr, nullptr));
    EXPECT_EQ(size, 100);
    EXPECT_EQ(std::string((char*)data, 100), hundred);
    std::free(data);

    data = nullptr;
    // A positive size is an upper limit: 10 of the 100 bytes are delivered and size stays 10.
    size = 10;
    ASSERT_TRUE(rez.Get("SCREENS/BIG.BIN", &data, &size, nullptr, nullptr));
    EXPECT_EQ(size, 10);
    EXPECT_EQ(std::string((char*)data, 10), hundred.substr(0, 10));
    std::free(data);

    data = nullptr;
    // A limit of 0 succeeds without an allocation, so there is nothing to free afterwards.
    size = 0;
    EXPECT_TRUE(rez.Get("SCREENS/BIG.BIN", &data, &size, nullptr, nullptr));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    size = 1000; // at or above the item's size: the whole item
    ASSERT_TRUE(rez.Get("SCREENS/BIG.BIN", &data, &size, nullptr, nullptr));
    EXPECT_EQ(size, 100);
    std::free(data);
    // The pointer must be null again before the next request, because Get takes a non-null one as
    // the caller's own buffer.
    data = nullptr;

    // Without a data pointer the call is a size query, and without a size as well it just tells
    // whether the item exists.
    size = -1;
    EXPECT_TRUE(rez.Get("SCREENS/BIG.BIN", nullptr, &size, nullptr, nullptr));
    EXPECT_EQ(size, 100);
    EXPECT_TRUE(rez.Get("SCREENS/BIG.BIN", nullptr, nullptr, nullptr, nullptr));

    // An empty item is a success with null data and size 0, so the return value, not the pointer,
    // tells success from failure.
    size = -1;
    EXPECT_TRUE(rez.Get("SCREENS/EMPTY.BIN", &data, &size, nullptr, nullptr));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    EXPECT_FALSE(rez.Get(nullptr, &data, &size, nullptr, nullptr));
    EXPECT_FALSE(rez.Get("SCREENS/NOPE.BIN", &data, &size, nullptr, nullptr));
    // A wrapper without a manager refuses each request until Init gives it one.
    CVekRezWrapRezMgr none;
    EXPECT_FALSE(none.Get("SCREENS/BIG.BIN", nullptr, nullptr, nullptr, nullptr));
    EXPECT_TRUE(none.Init(&mgr));
    EXPECT_TRUE(none.Get("SCREENS/BIG.BIN", nullptr, nullptr, nullptr, nullptr));
}

TEST_F(Fixture, CallersBufferTakesItsCapacity)
{
    char buf[16];
    std::memset(buf, '#', sizeof(buf));
    // A non-null pointer offers the caller's buffer and size gives its capacity. Here 8 of the 16
    // bytes are offered, although the item has 100.
    void* data = buf;
    long size = 8;
    ASSERT_TRUE(rez.Get("SCREENS/BIG.BIN", &data, &size, nullptr, nullptr));
    EXPECT_EQ(size, 8);
    EXPECT_EQ(data, buf);
    // The ninth character is still the filler: the data is copied raw, with no terminator added
    // behind it.
    EXPECT_EQ(std::string(buf, 9), hundred.substr(0, 8) + "#");

    // A whole-item request into a buffer of unknown size is refused, and so is a
    // buffer without a size; a found name allocated on the way is released.
    char* found = nullptr;
    // Starts at a value that is neither 0 nor a real length, so the check for 0 below proves that
    // the refusal resets it.
    int foundSize = 7;
    size = -1;
    EXPECT_FALSE(rez.Get("SCREENS/BIG.BIN", &data, &size, &found, &foundSize));
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(foundSize, 0);
    EXPECT_FALSE(rez.Get("SCREENS/BIG.BIN", &data, nullptr, nullptr, nullptr));
    EXPECT_EQ(buf[9], '#');

    size = 16; // larger than the item: the item's bytes only
    data = buf;
    ASSERT_TRUE(rez.Get("SCREENS/TITLE.PNG", &data, &size, nullptr, nullptr));
    EXPECT_EQ(size, 3);
    EXPECT_EQ(std::string(buf, 3), "png");
}

TEST_F(Fixture, PatternsAndFoundNames)
{
    // A found name is made of the directory as the caller wrote it, a forward slash, and the
    // item's name and type in the archive's own case. So "screens\\title.p?g" gives
    // "screens/TITLE.PNG".
    struct Case
    {
        const char* pattern;
        const char* found; // nullptr: nothing found
    } cases[] = {
        {"SCREENS/TITLE.*", "SCREENS/TITLE.JPG"}, // the first type in table order
        {"screens/title.*", "screens/TITLE.JPG"},
        {"screens\\title.p?g", "screens/TITLE.PNG"},
        {"SCREENS/T*.PCX", "SCREENS/TITLE.PCX"},
        {"SCREENS/*.OGG", "SCREENS/TITLE.OGG"},
        {"SCREENS_TITLE.*", nullptr}, // only slash, backslash and colon split a pattern
        {"ROOTITEM.*", nullptr},      // no directory part
        {"/ROOTITEM.*", nullptr},
        {"SCREENS/", nullptr},
        {"SCREENS/*", "SCREENS/TITLE.JPG"},
        {"NOPE/*.*", nullptr},
        {"SCREENS/NOPE.*", nullptr},
    };
    for (const Case& c : cases)
    {
        char* found = nullptr;
        // The input value has no effect when the name is allocated; afterwards it holds the length
        // with the terminator, 18 for "SCREENS/TITLE.JPG".
        int foundSize = -5;
        bool ok = rez.Get(c.pattern, nullptr, nullptr, &found, &foundSize);
        if (!c.found)
        {
            EXPECT_FALSE(ok) << c.pattern;
            EXPECT_EQ(found, nullptr) << c.pattern;
            continue;
        }
        ASSERT_TRUE(ok) << c.pattern;
        EXPECT_STREQ(found, c.found) << c.pattern;
        EXPECT_EQ(foundSize, (int)std::strlen(c.found) + 1);
        std::free(found);
    }

    // An exact name is found under the name as written.
    char* found = nullptr;
    // The doubled slash does not stop the lookup, and it shows that an exact name is handed back
    // without being tidied up.
    ASSERT_TRUE(rez.Get("screens//title.png", nullptr, nullptr, &found, nullptr));
    EXPECT_STREQ(found, "screens//title.png");
    std::free(found);

    // The caller's buffer is cut to its size and always terminated.
    char small[8];
    // With a non-null pointer the name goes into the caller's buffer. Of "SCREENS/TITLE.JPG" 7
    // characters and the terminator fit into 8 bytes, while the data still comes from the matched
    // item.
    char* into = small;
    int smallSize = sizeof(small);
    void* data = nullptr;
    long size = -1;
    ASSERT_TRUE(rez.Get("SCREENS/TITLE.*", &data, &size, &into, &smallSize));
    EXPECT_STREQ(small, "SCREENS");
    EXPECT_EQ(std::string((char*)data, (size_t)size), "jpg");
    std::free(data);
}

TEST_F(Fixture, InformationFileThroughTheResourceAccess)
{
    CVekInfo info;
    // The archive stores INFO and GAME.VKF in upper case, so this also depends on the lookup
    // ignoring case.
    ASSERT_TRUE(info.Load("info/game.vkf", &rez));
    EXPECT_STREQ(info.GetVal("BUILD", nullptr, nullptr, "NAME", "", true), "through the archive");
    CVekInfo missing;
    EXPECT_FALSE(missing.Load("info/none.vkf", &rez));
}

TEST(VekRezGlobal, WrapsTheGameManager)
{
    EXPECT_EQ(g_pVekRez, &g_VekRezWrapRezMgr);
    EXPECT_EQ(g_VekRezWrapRezMgr.GetRezMgr(), &g_RezMgr);
    EXPECT_FALSE(g_pVekRez->Get("ANY.PNG", nullptr, nullptr, nullptr, nullptr)); // nothing open
}

TEST(VekRezUntrusted, ItemLargerThanItsSourceIsRefused)
{
    // The directory's position and size start as 0 and are filled in at offsets 4 and 8 below,
    // because they depend on the sizes of both finished blocks. The sub block is placed right
    // behind the root block.
    Block root;
    root.Dir("D", 0, 0);
    Block sub;
    sub.Item("HUGE", "BIN", REZ_HEADER_SIZE, 0xFFFFFF03u);
    uint32_t subPos = REZ_HEADER_SIZE + root.Size();
    Set32(root.b, 4, subPos);
    Set32(root.b, 8, sub.Size());
    std::vector<uint8_t> a = Archive(root, sub.b);
    CRezMgr mgr;
    // Opening succeeds in spite of the impossible item size; it is the request for the whole item
    // that fails.
    ASSERT_TRUE(mgr.OpenFromMemory(a.data(), (uint32_t)a.size()));
    CVekRezWrapRezMgr rez(&mgr);
    void* data = nullptr;
    long size = -1;
    char* found = nullptr;
    EXPECT_FALSE(rez.Get("D/*.BIN", &data, &size, &found, nullptr)); // nothing allocated for 4 GB
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(found, nullptr);
    size = 16; // the leading bytes that are there can still be had
    ASSERT_TRUE(rez.Get("D/HUGE.BIN", &data, &size, nullptr, nullptr));
    EXPECT_EQ(size, 16);
    std::free(data);
    size = -1;
    EXPECT_TRUE(rez.Get("D/HUGE.BIN", nullptr, &size, nullptr, nullptr));
    // Compared as unsigned because a 32-bit long holds this value as -253. The query reports the
    // size stored in the directory, without checking that the bytes exist.
    EXPECT_EQ((unsigned long)size, 0xFFFFFF03ul);
}
