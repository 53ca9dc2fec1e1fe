// Object archives (CKel::Save and Load with the records of every object
// kind), dots, pixels and the dirty-rectangle swaps.
#include "kel32/Archiver.h"
#include "kel32/Dot.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/PageMgr.h"
#include "kel32/WorldMgr.h"
#include "platform/PlatBytes.h"
#include "tests/kel32/ImageTestUtil.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace
{

// The list is a static local, so it lasts from one test to the next; a test that compares stages
// clears it first.
std::vector<int>& Stages()
{
    static std::vector<int> s_stages;
    return s_stages;
}

// Writes and reads nothing, so the application's data takes no bytes in archives made with it; the
// 1 lets the save or load go on.
int RecordStages(CKel*, void*, int stage, int, void*)
{
    Stages().push_back(stage);
    return 1;
}

// A user class that keeps one word.
class CWordUser : public CUserBase
{
public:
    explicit CWordUser(DWORD w = 0) : m_dwWord(w) {}
    // Saving writes one double word and loading reads one back, so the two steps must change
    // together; other steps succeed without touching the archive.
    BOOL Archive(CArchiver* a, int step, DWORD, LONG) override
    {
        if (step == ARCHIVE_SAVE)
            return a->WriteDWord(m_dwWord);
        if (step == ARCHIVE_LOAD)
            return a->ReadDWord(&m_dwWord);
        return TRUE;
    }
    // Has to agree with the 7 that MakeUsers tests, since that is how a load knows which class to
    // create.
    DWORD GetArchiveNumber() override { return 7; }
    DWORD m_dwWord;
};

// On load this hands out a CWordUser whose word is still 0; CWordUser::Archive reads the saved
// word into it. At other stages the out pointer is left alone.
int MakeUsers(CKel*, void*, int stage, int value, void* out)
{
    if (stage == ARCHIVE_MAKEUSERCLASS && value == 7)
        *static_cast<CUserBase**>(out) = new CWordUser;
    return 1;
}

// Round trips go through memory: SaveBytes turns the manager's objects into bytes, a test may
// patch them, and LoadBytes feeds them back to the same engine.
class ArchiveTest : public keltest::ImageFixture
{
protected:
    void SetUp() override
    {
        ImageFixture::SetUp();
        m_mgr = m_kel->GetDynamicMgr();
        m_kel->GetImageMgr()->AddImage(4, 4, "SET", 0, 0);
        m_kel->GetImageMgr()->AddImage(4, 4, "SET", 1, 0);
    }
    std::vector<unsigned char> SaveBytes(CKel::AppArchiveFunc fn = &RecordStages)
    {
        CMemArchiver a;
        a.Init("mem", 0, 0);
        a.Open();
        EXPECT_TRUE(m_kel->Save(fn, &a, "test", 0));
        return a.GetBytes();
    }
    BOOL LoadBytes(const std::vector<unsigned char>& bytes, CKel::AppArchiveFunc fn = &RecordStages)
    {
        CMemArchiver a;
        a.Init("mem", 1, 0);
        a.OpenMemory(bytes.data(), bytes.size());
        return m_kel->Load(fn, &a, 0);
    }
    CDynamicMgr* m_mgr = nullptr;
};

TEST_F(ArchiveTest, ObjectsComeBackWithTheirBrandsAndRecords)
{
    CSprite* a = m_mgr->AddSprite(11, 5, 6, 3, "NoLogic", 0);
    CSprite* b = m_mgr->AddSprite(12, 7, 8, 9, "NoLogic", 0);
    CProg* p = m_mgr->AddProg(13, 1, "NoLogic", 0);
    CSprite* skipped = m_mgr->AddSprite(14, 0, 0, 0, "NoLogic", OBJFLAG_NOSAVE);
    ASSERT_TRUE(a && b && p && skipped);
    a->SetImage("SET", 1);
    a->SetName("first");
    a->SetHitLogic("NoLogic");
    a->SetBumpRect(RECT{-1, -2, 3, 4});
    a->SetObjectValue(5, 99);
    a->GetLogic()->m_aData[40] = 1234;
    a->GetLogic()->SetState(21);
    a->GetLogic()->SetTimeDelay(250);
    a->GetLogic()->SetUserData("hello", 5);
    a->GetLogic()->SetUserClass(new CWordUser(0xBEEF));
    // The links cross between objects, so after the load they must lead to the new objects, not to
    // the addresses they had when saved.
    p->GetLogic()->SetLinkedObject(b);
    b->SetElevator(a);
    // The old pointers are of no use after RemoveAll below; the brands are what identifies the
    // objects once they are loaded.
    const DWORD brands[3] = {a->GetBrand(), b->GetBrand(), p->GetBrand()};
    const DWORD next = CDynamic::GetStaticBrand();

    Stages().clear();
    std::vector<unsigned char> bytes = SaveBytes(&MakeUsers);
    EXPECT_EQ(3u, plat::GetLe32(bytes.data() + 272));
    EXPECT_EQ(next, plat::GetLe32(bytes.data() + 276));

    // Brands go on counting meanwhile.
    m_mgr->RemoveAll();
    m_mgr->AddSprite(20, 0, 0, 0, "NoLogic", 0);
    ASSERT_TRUE(LoadBytes(bytes, &MakeUsers));
    // Sprite 20 is gone: the load replaces what the manager held instead of adding to it.
    EXPECT_EQ(3, m_mgr->GetNumDynamics());
    CSprite* a2 = m_mgr->GetSpriteFromBrand(brands[0]);
    CSprite* b2 = m_mgr->GetSpriteFromBrand(brands[1]);
    CDynamic* p2 = m_mgr->GetDynamicFromBrand(brands[2]);
    ASSERT_TRUE(a2 && b2 && p2);
    EXPECT_EQ(KELTYPE_PROG, p2->GetType());
    EXPECT_EQ(11u, a2->GetID());
    EXPECT_EQ(5, a2->GetX());
    EXPECT_EQ(9, b2->GetZ());
    EXPECT_EQ(1, a2->GetImageIndex());
    EXPECT_EQ(m_kel->GetImageMgr()->GetImageSet("SET")->GetImage(1), a2->GetImage());
    EXPECT_EQ("first", a2->GetName());
    EXPECT_NE(nullptr, a2->GetHitLogic());
    EXPECT_EQ(4, a2->GetBumpRect().bottom);
    EXPECT_EQ(99, a2->GetObjectValue(5));
    EXPECT_EQ(1234, a2->GetLogic()->m_aData[40]);
    EXPECT_EQ(21u, a2->GetLogic()->GetState());
    EXPECT_EQ(250u, a2->GetLogic()->GetTimeDelay());
    ASSERT_EQ(5u, a2->GetLogic()->GetUserDataSize());
    EXPECT_EQ(0, std::memcmp("hello", a2->GetLogic()->GetUserData(), 5));
    ASSERT_NE(nullptr, a2->GetLogic()->GetUserClass());
    EXPECT_EQ(0xBEEFu, static_cast<CWordUser*>(a2->GetLogic()->GetUserClass())->m_dwWord);
    EXPECT_EQ(b2, p2->GetLogic()->GetLinkedObject());
    EXPECT_EQ(a2, b2->GetElevator());
    // Not an exact match, because sprite 20 was added between the save and the load and may have
    // moved the counter on.
    EXPECT_GE(CDynamic::GetStaticBrand(), next);
}

TEST_F(ArchiveTest, StagesRunInOrderAroundTheRecords)
{
    m_mgr->AddSprite(1, 0, 0, 0, "NoLogic", 0);
    Stages().clear();
    std::vector<unsigned char> bytes = SaveBytes();
    EXPECT_EQ((std::vector<int>{1, 3, 4, 5}), Stages());
    Stages().clear();
    ASSERT_TRUE(LoadBytes(bytes));
    EXPECT_EQ((std::vector<int>{2, 6, 7, 8}), Stages());
    // An archive without objects: the header, the application's data and the
    // world's name.
    m_mgr->RemoveAll();
    // RecordStages writes nothing, so the application's data adds 0 bytes: 288 for the header and
    // 128 for the world's name make 416.
    EXPECT_EQ(288u + 128u, SaveBytes().size());
}

TEST_F(ArchiveTest, RefusedArchives)
{
    CSprite* a = m_mgr->AddSprite(1, 0, 0, 0, "NoLogic", 0);
    std::vector<unsigned char> bytes = SaveBytes();

    // A brand the world map already holds.
    std::vector<unsigned char> dup = bytes;
    m_mgr->RemoveAll();
    CSprite* other = m_mgr->AddSprite(2, 0, 0, 0, "NoLogic", 0);
    // The first object header starts at 288, right after the archive header; its id comes first
    // and its brand 4 bytes in.
    plat::SetLe32(dup.data() + 288 + 4, other->GetBrand());
    CMemArchiver reader;
    reader.Init("mem", 1, 0);
    reader.OpenMemory(dup.data() + 288, dup.size() - 288);
    // Called directly because CKel::Load would drop the sprite that holds the brand, and there
    // would be no clash.
    EXPECT_FALSE(m_mgr->ReadObjectHeaders(&reader, 1, 0));
    EXPECT_EQ(1, m_mgr->GetNumDynamics());

    // A short file: the header reads as zeros and nothing follows.
    Stages().clear();
    // A short file: the header reads as zeros, no objects; the world's
    // record is the first short read.
    EXPECT_FALSE(LoadBytes(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 100)));
    EXPECT_EQ((std::vector<int>{2, 6, 7}), Stages());

    // A user-data size beyond what the file holds.
    std::vector<unsigned char> big = bytes;
    // The last 128 bytes are the world's name. The sprite has no user data, so the size word is
    // the last thing before them.
    const size_t logicAt = big.size() - 128 - 4; // the size word before the world name
    // The largest positive 32-bit int: a test for a negative size would let it through, so the
    // size has to be held against what remains.
    plat::SetLe32(big.data() + logicAt, 0x7FFFFFFF);
    EXPECT_FALSE(LoadBytes(big));

    // A dot's header is written but does not load.
    m_mgr->RemoveAll();
    ASSERT_NE(nullptr, m_mgr->AddDot(3, 1, 1, 0, "NoLogic", 9, 0));
    EXPECT_FALSE(LoadBytes(SaveBytes()));

    // A next brand below the loaded brands is not taken.
    m_mgr->RemoveAll();
    a = m_mgr->AddSprite(1, 0, 0, 0, "NoLogic", 0);
    DWORD brand = a->GetBrand();
    bytes = SaveBytes();
    plat::SetLe32(bytes.data() + 276, 1);
    ASSERT_TRUE(LoadBytes(bytes));
    // The header says 1, so the counter comes from the sprite instead: one past its brand, or a
    // new object could take a brand already in use.
    EXPECT_EQ(brand + 1, CDynamic::GetStaticBrand());
}

TEST_F(ArchiveTest, FilesAreReplacedOnlyBySuccessfulSaves)
{
    tvtest::TempDir dir;
    const std::string path = dir / "objects.arc";
    m_mgr->AddSprite(1, 0, 0, 0, "NoLogic", 0);
    // A null callback makes the save fail on demand. There is no earlier file at this point, and
    // the failure must not leave one behind.
    EXPECT_FALSE(m_kel->Save(nullptr, path.c_str(), "none", 0));
    EXPECT_FALSE(std::ifstream(path).good());
    ASSERT_TRUE(m_kel->Save(&RecordStages, path.c_str(), "kept", 0));
    const std::string saved = dir.Read("objects.arc");
    EXPECT_FALSE(m_kel->Save(nullptr, path.c_str(), "lost", 0));
    EXPECT_EQ(saved, dir.Read("objects.arc"));

    KelArchiveHdr_struct h;
    // Filled with ones to show that the bytes are really overwritten: left alone they would read
    // 0x01010101, not 1.
    unsigned char extra[4] = {1, 1, 1, 1};
    ASSERT_TRUE(CKel::LoadHeader(path.c_str(), &h, nullptr, 4, 0));
    EXPECT_STREQ("kept", h.szDescription);
    EXPECT_EQ(1u, h.dwVersion);
    EXPECT_EQ(1u, h.dwNumObjects);
    ASSERT_TRUE(CKel::LoadHeader(path.c_str(), &h, extra, 4, 0));
    EXPECT_EQ(1u, plat::GetLe32(extra)); // no callback data: the first object header's id
    EXPECT_FALSE(CKel::LoadHeader((dir / "missing").c_str(), &h, nullptr, 0, 0));
    m_mgr->RemoveAll();
    ASSERT_TRUE(m_kel->Load(&RecordStages, path.c_str(), 0));
    EXPECT_EQ(1, m_mgr->GetNumDynamics());

    CMemArchiver w;
    w.Init("mem", 0, 0);
    EXPECT_FALSE(w.Write("x", 0));
    EXPECT_EQ(0u, w.GetSize());
}

// ---------------------------------------------------------------------------
// Dots, pixels and swap rectangles

TEST_F(ArchiveTest, DotsDrawInsideThePageOrTheirClip)
{
    CDot* dot = m_mgr->AddDot(1, kW - 1, 3, 0, "NoLogic", 0xFF, 0);
    ASSERT_NE(nullptr, dot);
    FillPage(0x102030);
    dot->Draw(m_page.get());
    EXPECT_TRUE(dot->IsVisible());
    // Only the pixel's first byte changes.
    EXPECT_EQ(0xFF2030u, Page(kW - 1, 3));
    dot->SetX(kW);
    dot->Draw(m_page.get());
    EXPECT_FALSE(dot->IsVisible());
    dot->SetX(100);
    // The dot sits at x 100, where the clip ends, and still shows, so the right edge belongs to
    // the clip.
    dot->SetClipRect(0, 0, 100, 10);
    dot->Draw(m_page.get());
    EXPECT_TRUE(dot->IsVisible());
}

TEST_F(ArchiveTest, SwapRectanglesOfDotsAndSprites)
{
    CVirtPage* work = m_kel->GetPageMgr()->GetWorkPage();
    CVirtPage* back = m_kel->GetPageMgr()->GetBackPage();
    CDot* dot = m_mgr->AddDot(1, 10, 10, 0, "NoLogic", 0xFF, 0);
    dot->Draw(work);
    dot->Erase(work, back);
    dot->SetX(50);
    dot->Draw(work);
    RECT r[2];
    ASSERT_EQ(2, dot->GetSwapRects(r));
    EXPECT_EQ((RECT{50, 10, 1, 1}), r[0]);
    EXPECT_EQ((RECT{10, 10, 1, 1}), r[1]);
    dot->Erase(work, back);
    dot->SetX(53);
    dot->Draw(work);
    ASSERT_EQ(1, dot->GetSwapRects(r));
    // Columns 50 and 53 are near enough to be merged: 50 to 53 makes a width of 4. The move from
    // 10 to 50 above gave two rectangles.
    EXPECT_EQ((RECT{50, 10, 4, 1}), r[0]);

    CSprite* s = m_mgr->AddSprite(2, 10, 10, 0, "NoLogic", 0);
    s->SetImage("SET", 0);
    s->Draw(work);
    s->Erase(work, back);
    s->SetX(12);
    s->Draw(work);
    ASSERT_EQ(1, s->GetSwapRects(r));
    // The image covers columns 8 to 11 with its sprite at x 10, and 10 to 13 at x 12; joined, that
    // is columns 8 to 13 and rows 8 to 11.
    EXPECT_EQ((RECT{8, 8, 13, 11}), r[0]); // the 4 x 4 image about its hot spot
    s->Erase(work, back);
    s->SetX(40);
    s->Draw(work);
    EXPECT_EQ(2, s->GetSwapRects(r));
    // The dirty swap shows them and erases the objects from the work page.
    EXPECT_TRUE(m_kel->GetPageMgr()->DirtySwap());
    EXPECT_FALSE(s->IsVisible());
}

TEST_F(ArchiveTest, PixelsStampBothPagesOrTheWorkPageAlone)
{
    CPageMgr* pages = m_kel->GetPageMgr();
    // Both pages start at 0, so the 0x80 found below can only come from the pixel.
    pages->GetBackPage()->Fill(0);
    pages->GetWorkPage()->Fill(0);
    ASSERT_NE(nullptr, m_kel->GetFixedMgr()->AddPixel(3, 4, 0x80));
    m_kel->DrawFixedObjects();
    EXPECT_EQ(0x80, pages->GetBackPage()->GetPixel(3, 4));
    EXPECT_EQ(0x80, pages->GetWorkPage()->GetPixel(3, 4));
    // Stamped on both pages, the pixel needs no further drawing and leaves the manager after one
    // frame.
    EXPECT_EQ(0, m_kel->GetFixedMgr()->GetNumFixed());
    pages->RemoveBackPage();
    m_kel->GetFixedMgr()->AddPixel(5, 4, 0x40);
    m_kel->DrawFixedObjects();
    EXPECT_EQ(0x40, pages->GetWorkPage()->GetPixel(5, 4));
    EXPECT_EQ(1, m_kel->GetFixedMgr()->GetNumFixed()); // drawn again next frame
}

} // namespace
