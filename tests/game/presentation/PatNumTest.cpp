// The digit-image counter: tiles per flag mix in both styles with a set of
// unequal widths, SetNumber's redraw rule, and the counter logic that
// drives it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/core/GameMgr.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/PatNum.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "platform/PlatBytes.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

// Digit d is 6 + d wide; suffix (or blank) 5, comma 3, prefix 9.
int Width(int i)
{
    const int other[] = {5, 3, 9};
    return i < 10 ? 6 + i : other[i - 10];
}

class PatNums : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 320, 240, KELFLAG_NOSOUND));
        for (int i = 0; i < 13; ++i)
            ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(Width(i), 8, "PATS", i, 0));
        ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(20, 8, "ERASE", 0, 0));
    }
    void TearDown() override
    {
        g_GameMgr.ClearQueue();
        g_Kel.Term();
    }

    // The queued tiles as "image@x", taken off the queue.
    static std::string Tiles()
    {
        CImageSet* pSet = g_Kel.GetImageMgr()->GetImageSet("PATS");
        std::string s;
        for (CFixed* f : g_Kel.GetFixedMgr()->GetQueue())
        {
            CImage* pImage = static_cast<CTile*>(f)->GetImage();
            int n = -1;
            for (int i = 0; i < 13; ++i)
                if (pSet->GetImage(i) == pImage)
                    n = i;
            s += (s.empty() ? "" : " ") + (n < 0 ? std::string("E") : std::to_string(n)) + "@" +
                 std::to_string(f->GetX());
        }
        g_Kel.GetFixedMgr()->RemoveAll();
        return s;
    }
};

TEST_F(PatNums, TilesPerFlagMix)
{
    struct Case
    {
        int value, digits, flags, spacing;
        const char* tiles;
    } cases[] = {
        {7, 0, 0, 0, "7@100"},
        {1234567, 0, 32, 0, "1@100 11@104 2@109 3@117 4@126 11@132 5@138 6@149 7@161"},
        // Blanks of "%*i" draw as zeros.
        {42, 5, 16, 0, "0@100 0@106 0@112 4@120 2@129"},
        {7, 0, 64 | 128, 0, "12@100 7@110 10@118"},
        // A minus sign is not drawn but is as wide as image 0.
        {-5, 0, 0, 0, "5@108"},
        {42, 0, 8, 0, "4@96 2@105"},
        {42, 0, 2, 0, "4@90 2@99"},
        {42, 0, 0, 2, "4@100 2@111"},
        {42, 0, 4, 0, ""},
        // The older style: digits from x, blank tiles after (left), before
        // (right) or all at the field's left edge (centred).
        {42, 4, 4096, 0, "4@100 2@110 10@118 10@124"},
        {42, 4, 4096 | 2, 0, "10@100 10@106 4@112 2@122"},
        {42, 4, 4096 | 2 | 16, 0, "0@100 0@106 4@112 2@122"},
        {42, 4, 4096 | 8, 0, "10@88 10@88 10@88 10@88 4@94 2@104"},
        {42, 4, 4096 | 1, 0, "4@100 2@110"},
        {12345, 3, 4096, 0, "10@100 10@106 10@112"},
    };
    for (const Case& c : cases)
    {
        CPatNum n;
        ASSERT_TRUE(n.Init("PATS", 100, 50, c.digits, c.flags));
        n.SetSpacing(c.spacing);
        EXPECT_TRUE(n.SetNumber(c.value, false));
        EXPECT_EQ(c.tiles, Tiles()) << c.value << " flags " << c.flags;
    }
}

TEST_F(PatNums, RedrawsOnlyOnChangeOrForce)
{
    CPatNum n;
    EXPECT_FALSE(n.Init("MISSING", 0, 0, 0, 0));
    EXPECT_FALSE(n.SetNumber(5, true));
    ASSERT_TRUE(n.Init("PATS", 100, 50, 0, 0));
    EXPECT_TRUE(n.SetNumber(3, false));
    EXPECT_EQ("3@100", Tiles());
    EXPECT_TRUE(n.SetNumber(3, false));
    EXPECT_EQ("", Tiles());
    EXPECT_TRUE(n.SetNumber(3, true));
    EXPECT_EQ("3@100", Tiles());
    // The erase tile goes first; the older style then draws no blanks.
    EXPECT_TRUE(n.SetEraseInfo(90, 40, "ERASE", 0));
    EXPECT_FALSE(n.SetEraseInfo(90, 40, "ERASE", 3));
    EXPECT_TRUE(n.SetEraseInfo(90, 40, "ERASE", 0));
    EXPECT_TRUE(n.SetNumber(4, false));
    EXPECT_EQ("E@90 4@100", Tiles());
    n.Clear();
    EXPECT_TRUE(n.SetNumber(5, false));
    EXPECT_EQ("", Tiles());
}

// Erasing: the erase tile, else the older style's blanks from x, nothing
// with flag 1.
TEST_F(PatNums, Erase)
{
    CPatNum n;
    ASSERT_TRUE(n.Init("PATS", 100, 50, 3, PATNUM_OLDSTYLE));
    EXPECT_TRUE(n.Erase());
    EXPECT_EQ("10@100 10@106 10@112", Tiles());
    ASSERT_TRUE(n.Init("PATS", 100, 50, 3, 0));
    EXPECT_TRUE(n.Erase());
    EXPECT_EQ("", Tiles());
    ASSERT_TRUE(n.SetEraseInfo(90, 40, "ERASE", 0));
    EXPECT_TRUE(n.ExistEraseInfo());
    EXPECT_TRUE(n.Erase());
    EXPECT_EQ("E@90", Tiles());
    ASSERT_TRUE(n.Init("PATS", 100, 50, 3, PATNUM_OLDSTYLE | PATNUM_NOBLANKS));
    EXPECT_TRUE(n.Erase());
    EXPECT_EQ("", Tiles());
}

int Idle(CDynamic*)
{
    return 0;
}

// A splash sprite on each character where Draw puts its tile; nothing while
// hidden; a null text refused.
TEST_F(PatNums, DigitSplash)
{
    g_Kel.GetLogicMgr()->AddLogic(&Idle, "AniAlphaForwardLogic", 0);
    CPatNum n;
    ASSERT_TRUE(n.Init("PATS", 100, 50, 0, PATNUM_CENTRE | PATNUM_PREFIX));
    n.SetNumber(42, false);
    const std::string tiles = Tiles();
    EXPECT_FALSE(n.AddDigitSplash(nullptr, 7));
    EXPECT_TRUE(n.AddDigitSplash("", 7));
    std::string at;
    CDynamicWalk walk(g_Kel.GetDynamicMgr());
    while (CDynamic* d = walk.Next())
        if (d->GetID() == PATNUM_SPLASH_ID)
        {
            EXPECT_EQ(7, d->GetZ());
            EXPECT_EQ(50, d->GetY());
            at += (at.empty() ? "@" : " @") + std::to_string(d->GetX());
        }
    EXPECT_EQ("12@91 4@100 2@109", tiles);
    EXPECT_EQ("@91 @100 @109", at);
    CPatNum hidden;
    ASSERT_TRUE(hidden.Init("PATS", 0, 0, 0, PATNUM_HIDDEN));
    EXPECT_TRUE(hidden.AddDigitSplash("", 7));
    EXPECT_EQ(3, g_Kel.GetDynamicMgr()->GetNumIDs(PATNUM_SPLASH_ID));
}

// The 176-byte record round-trips with its set by name and keeps the erase
// image; an unterminated name or a field outside 0-32 is refused.
TEST_F(PatNums, Record)
{
    CPatNum n;
    ASSERT_TRUE(n.Init("PATS", 100, 50, 4, PATNUM_RIGHT | PATNUM_ZEROS));
    n.SetSpacing(2);
    n.SetNumber(37, false);
    Tiles();
    unsigned char rec[PATNUM_RECORD_SIZE];
    EXPECT_EQ(nullptr, n.Save(nullptr));
    ASSERT_EQ(rec + PATNUM_RECORD_SIZE, n.Save(rec));
    EXPECT_STREQ("PATS", reinterpret_cast<const char*>(rec + 48));
    CPatNum m;
    ASSERT_TRUE(m.SetEraseInfo(90, 40, "ERASE", 0));
    ASSERT_EQ(rec + PATNUM_RECORD_SIZE, m.Load(rec));
    EXPECT_TRUE(m.ExistEraseInfo());
    EXPECT_EQ(g_Kel.GetImageMgr()->GetImageSet("PATS"), m.GetImageSet());
    EXPECT_EQ(37, m.GetNumber());
    EXPECT_EQ(100, m.GetDrawX());
    unsigned char again[PATNUM_RECORD_SIZE];
    ASSERT_EQ(again + PATNUM_RECORD_SIZE, m.Save(again));
    EXPECT_EQ(0, std::memcmp(rec, again, sizeof(rec)));
    // The erase position came from the record, the image stayed.
    EXPECT_TRUE(m.SetNumber(5, false));
    EXPECT_EQ("E@0 0@76 0@84 0@92 5@102", Tiles());

    unsigned char bad[PATNUM_RECORD_SIZE];
    std::memcpy(bad, rec, sizeof(bad));
    std::memset(bad + 48, 'A', PATNUM_NAME_SIZE);
    EXPECT_EQ(nullptr, m.Load(bad));
    for (uint32_t digits : {33u, 0xFFFFFFFFu, 1000000u})
    {
        std::memcpy(bad, rec, sizeof(bad));
        plat::SetLe32(bad + 20, digits);
        EXPECT_EQ(nullptr, m.Load(bad)) << digits;
    }
    EXPECT_EQ(5, m.GetNumber());
    // An empty or unknown name loads without a set.
    std::memcpy(bad, rec, sizeof(bad));
    std::memset(bad + 48, 0, PATNUM_NAME_SIZE);
    plat::SetLe32(bad + 20, 32);
    EXPECT_EQ(bad + PATNUM_RECORD_SIZE, m.Load(bad));
    EXPECT_EQ(nullptr, m.GetImageSet());
    EXPECT_FALSE(m.Draw());
    EXPECT_TRUE(m.SetImageSet("PATS"));
    EXPECT_FALSE(m.SetImageSet("NONE"));
    EXPECT_EQ(g_Kel.GetImageMgr()->GetImageSet("PATS"), m.GetImageSet());
}

// The counter logic on a sprite: hidden while it waits for its window, then
// the value moved from slot 27 to slot 28; the command once at the end.
TEST_F(PatNums, CounterLogicCountsAndPostsItsCommand)
{
    g_Kel.GetLogicMgr()->AddLogic(&NumericCounterLogic, "NumericCounterLogic", 0);
    CPatNum counter;
    ASSERT_TRUE(counter.Init("PATS", 100, 50, 0, 0));
    g_dwGameTime = 0;
    CSprite* p = g_Kel.GetDynamicMgr()->AddSprite(9, 0, 0, 0, "NumericCounterLogic", 0);
    ASSERT_NE(nullptr, p);
    CLogic* l = p->GetLogic();
    l->m_pData1 = &counter;
    l->m_aData[27] = 10;
    l->m_aData[28] = 20;
    l->m_aData[66] = 100;
    l->m_aData[67] = 200;
    l->m_aData[15] = 4242;
    l->m_aData[16] = 3;
    struct Step
    {
        DWORD time;
        DWORD state;
        int number;
        bool gone;
    } steps[] = {{0, 90002, 898989, false},
                 {50, 90002, 898989, false},
                 {100, LOGICSTATE_SHOW, 898989, false},
                 {150, LOGICSTATE_SHOW, 15, false},
                 {190, LOGICSTATE_SHOW, 19, false},
                 {250, LOGICSTATE_SHOW, 20, true}};
    for (const Step& s : steps)
    {
        g_dwGameTime = s.time;
        NumericCounterLogic(p);
        EXPECT_TRUE(p->IsDrawFlagSet(DRAWFLAG_HIDDEN)) << s.time;
        EXPECT_TRUE(p->IsFlagSet(OBJFLAG_NOHIT)) << s.time;
        EXPECT_EQ(s.state, l->GetState()) << s.time;
        EXPECT_EQ(s.number, counter.GetNumber()) << s.time;
        EXPECT_EQ(s.gone, p->IsFlagSet(OBJFLAG_REMOVE) != 0) << s.time;
        EXPECT_EQ(s.gone ? 1u : 0u,
                  g_GameMgr.GetQueueSize() + (g_GameMgr.GetHeldCommand().dwId ? 1 : 0))
            << s.time;
    }
    // Without a counter the sprite goes at once, posting nothing.
    g_GameMgr.ClearQueue();
    CSprite* q = g_Kel.GetDynamicMgr()->AddSprite(9, 0, 0, 0, "NumericCounterLogic", 0);
    q->GetLogic()->m_aData[15] = 4242;
    q->GetLogic()->SetState(LOGICSTATE_SHOW);
    NumericCounterLogic(q);
    EXPECT_TRUE(q->IsFlagSet(OBJFLAG_REMOVE));
    EXPECT_EQ(0u, g_GameMgr.GetQueueSize());
}

} // namespace
