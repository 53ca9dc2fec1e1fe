// Numbers drawn as digit sprites: text, the children's images and x
// positions with a set of unequal widths, the records.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/core/GameMgr.h"
#include "game/presentation/SpriteNum.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

// Digit d is 6 + d wide; suffix 5, comma 3, prefix 9, minus or colon 4.
int Width(int i)
{
    // Images 10 to 13 in order: suffix, comma, prefix, then the one shared by minus and colon.
    const int other[] = {5, 3, 9, 4};
    return i < 10 ? 6 + i : other[i - 10];
}

class SpriteNums : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 320, 240, KELFLAG_NOSOUND));
        // All fourteen images must exist, as the numbers pick them by index from this set.
        for (int i = 0; i < 14; ++i)
            ASSERT_NE(nullptr, g_Kel.GetImageMgr()->AddImage(Width(i), 8, "NUMS", i, 0));
    }
    void TearDown() override { g_Kel.Term(); }

    // Each child in order: "image@x", "-" when hidden; trailing hidden ones
    // left out.
    static std::string Cells(CSpriteNumBase* p)
    {
        std::vector<std::string> v;
        // GetNextSprite takes no position: it goes on from the last call, and GetFirstSprite
        // starts the walk again.
        for (CSprite* c = p->GetFirstSprite(); c; c = p->GetNextSprite())
            v.push_back(c->IsDrawFlagSet(DRAWFLAG_HIDDEN)
                            ? "-"
                            : std::to_string(c->GetImageIndex()) + "@" + std::to_string(c->GetX()));
        // Only the end is trimmed. A hidden child before a visible one stays as "-", since it
        // still takes up room.
        while (!v.empty() && v.back() == "-")
            v.pop_back();
        std::string s;
        for (const std::string& x : v)
            s += (s.empty() ? "" : " ") + x;
        return s;
    }
};

TEST_F(SpriteNums, TextImagesAndPlaces)
{
    struct Case
    {
        // The flags as the cases show them: 2 right-aligns, 4 hides everything, 8 centres and wins
        // over 2, 16 turns on the padding, 32 adds separators, 64 the suffix, 128 the prefix, and
        // 256 drops the minus. Without 16 the pad is ignored.
        int value, flags, pad;
        const char* text;
        // A picture of width w at x covers x - w/2 to x - w/2 + w - 1. The 1 at 100 is 7 wide and
        // ends at 103, so the comma, 3 wide, starts at 104 and has its x at 105. Centred, 42 is 18
        // wide and starts at 91, which puts the 4 at 96.
        const char* cells;
    } cases[] = {
        {0, 0, 0, "0", "0@100"},
        {-5, 0, 0, "-5", "13@100 5@107"},
        {-5, 256, 0, "5", "5@100"},
        {1234567, 32, 0, "1,234,567", "1@100 11@105 2@111 3@119 4@129 11@135 5@142 6@154 7@166"},
        {999, 32, 0, "999", "9@100 9@115 9@130"},
        {42, 16, 8, "      42", "0@100 0@106 0@112 0@118 0@124 0@130 4@138 2@147"},
        {42, 0, 8, "42", "4@100 2@109"},
        // 168: prefix, separators, centred.
        {5000, 168, 0, "P5,000", "12@84 5@94 11@101 0@106 0@112 0@118"},
        {7, 64, 0, "7S", "7@100 10@109"},
        {7, 4, 0, "7", ""},
        {42, 8, 0, "42", "4@96 2@105"},
        {42, 2, 0, "42", "4@91 2@100"},
        {42, 10, 0, "42", "4@96 2@105"},
    };
    for (const Case& c : cases)
    {
        // The last three arguments are pad, spacing and flags.
        CSpriteNum* p = CSpriteNum::CreateNew(5510, c.value, "NUMS", 100, 50, 7, c.pad, 0, c.flags);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(std::string(c.text), p->GetText()) << c.value << " " << c.flags;
        EXPECT_EQ(std::string(c.cells), Cells(p)) << c.value << " " << c.flags;
        // The number of children does not follow the text; those without a character are hidden.
        EXPECT_EQ(18, p->GetNumSprites());
        p->Remove();
        // Runs a pass after Remove, before the next case uses the same id.
        g_Kel.UpdateObjects(1);
    }
}

// A table of figures in pictures of odd and even widths: each picture
// starts where the one before it ends (with the spacing between), so no
// two digits touch and none stands apart; centred, the run's middle is the
// number's x; right-aligned, its last picture's centre.
TEST_F(SpriteNums, PicturesStandEdgeToEdge)
{
    struct Case
    {
        long long value;
        int flags, spacing;
    } cases[] = {
        {1294000, 168, 0},   {1000000, 168, 0}, {27144000, 168, 0}, {99999, 40, 1},
        {1234567890, 32, 0}, {1294000, 34, 0},  {7, 8, 0},          {35, 40, 1},
    };
    for (const Case& c : cases)
    {
        CSpriteNum64* p =
            CSpriteNum64::CreateNew(5510, c.value, "NUMS", 100, 50, 7, 0, c.spacing, c.flags);
        ASSERT_NE(nullptr, p);
        const std::string what = std::to_string(c.value) + " flags " + std::to_string(c.flags);
        // INT_MIN in nEnd means that no picture has been seen yet.
        int nLeft = 0, nRight = 0, nEnd = INT_MIN, nLastCentre = 0;
        for (CSprite* d = p->GetFirstSprite(); d; d = p->GetNextSprite())
        {
            if (d->IsDrawFlagSet(DRAWFLAG_HIDDEN))
                continue;
            const int w = Width((int)d->GetImageIndex());
            // The half is rounded down, so a picture 7 wide starts 3 left of its x.
            const int l = d->GetX() - w / 2;
            if (nEnd == INT_MIN)
            {
                nLeft = l;
            }
            else
            {
                // With spacing 1, a picture that ends at 103 is followed by one that starts at
                // 105.
                EXPECT_EQ(nEnd + 1 + c.spacing, l) << what << " at " << d->GetX();
            }
            nEnd = l + w - 1;
            nRight = nEnd;
            nLastCentre = d->GetX();
        }
        if (c.flags & 8)
        {
            // nLeft + nRight + 1 is twice the run's middle, compared with twice x. The spacing is
            // added because the centred width counts one after the last picture too. An odd width
            // leaves 1 over: a lone 7, 13 wide, covers 94 to 106, and 94 + 106 + 1 - 200 is 1.
            EXPECT_LE(std::abs(nLeft + nRight + 1 + c.spacing - 200), 1) << what;
        }
        else if (c.flags & 2)
        {
            EXPECT_EQ(100, nLastCentre) << what;
        }
        p->Remove();
        g_Kel.UpdateObjects(1);
    }
}

TEST_F(SpriteNums, NegativesWithSeparatorsAndLongTexts)
{
    CSpriteNum* p = CSpriteNum::CreateNew(1, -1234, "NUMS", 0, 0, 0, 0, 0, 32);
    ASSERT_NE(nullptr, p);
    // Flag 32 is set, yet a negative number gets no separators.
    EXPECT_STREQ("-1234", p->GetText());
    // More characters than children: the 19th is not drawn, the layout is
    // that of the whole text.
    p->SetFlag(16);
    p->ClearFlag(32);
    // Pad 19 gives eighteen blanks and then the 5, so the character left without a child is the
    // digit itself.
    CSpriteNum* q = CSpriteNum::CreateNew(2, 5, "NUMS", 0, 0, 0, 19, 1, 16);
    ASSERT_NE(nullptr, q);
    EXPECT_EQ(19u, std::strlen(q->GetText()));
    int n = 0;
    for (CSprite* c = q->GetFirstSprite(); c; c = q->GetNextSprite())
        n += !c->IsDrawFlagSet(DRAWFLAG_HIDDEN);
    EXPECT_EQ(18, n);
    // A pad of 64 or more stays within the text's buffer.
    q->SetNumber(-7);
    CSpriteNum* r = CSpriteNum::CreateNew(3, -7, "NUMS", 0, 0, 0, 500, 0, 16 | 64 | 128);
    ASSERT_NE(nullptr, r);
    // 63 characters and the terminator make 64. The prefix checked next still comes first in the
    // shortened text.
    EXPECT_EQ(63u, std::strlen(r->GetText()));
    EXPECT_EQ('P', r->GetText()[0]);
}

TEST_F(SpriteNums, TimesAnd64BitValues)
{
    struct Case
    {
        // Milliseconds, cut down to whole seconds: 59999 is 00:59. Hours appear only when there
        // are some, as in 3723000, which is 3600 + 120 + 3 seconds.
        unsigned long ms;
        int flags;
        const char* text;
        // Without flag 16 the leading zeros are hidden but keep their width of 6, so the 1 of
        // 01:01 stands at 106 and not at 100. A time of 0 shows all its zeros.
        const char* cells;
    } cases[] = {
        {61000, 0, "01:01", "- 1@106 13@112 0@117 1@123"},
        {3723000, 0, "1:02:03", "1@100 13@106 0@111 2@118 13@124 0@129 3@136"},
        {59999, 16, "00:59", "0@100 0@106 13@111 5@118 9@131"},
        {45000, 0, "00:45", "- - 13@111 4@118 5@128"},
        {0, 0, "00:00", "0@100 0@106 13@111 0@116 0@122"},
    };
    for (const Case& c : cases)
    {
        CSpriteTimeNum* p =
            CSpriteTimeNum::CreateNew(29507, c.ms, "NUMS", 100, 0, 0, 0, 0, c.flags);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(std::string(c.text), p->GetText()) << c.ms;
        EXPECT_EQ(std::string(c.cells), Cells(p)) << c.ms;
        EXPECT_EQ(12, p->GetNumSprites());
    }
    // Too large for 32 bits, so a value narrowed on the way would show in the text.
    CSpriteNum64* q = CSpriteNum64::CreateNew(29504, 5000000000LL, "NUMS", 0, 0, 0, 0, 0, 32);
    ASSERT_NE(nullptr, q);
    EXPECT_STREQ("5,000,000,000", q->GetText());
    q->SetFlag(0);
    CSpriteNum64* r = CSpriteNum64::CreateNew(29504, 5000000000LL, "NUMS", 0, 0, 0, 0, 0, 0);
    EXPECT_STREQ("5000000000", r->GetText());
    // Its '-' is an empty cell as wide as digit 0.
    r->SetNumber(-3);
    // No engine pass runs here, so Update is called by hand before the children are read.
    r->Update();
    // -3 is also '-' minus '0' in ASCII, 45 - 48, and no image of the set has that index.
    EXPECT_EQ(-3, r->GetFirstSprite()->GetImageIndex());
    // The empty cell at 0 covers -3 to 2. The 3 is 9 wide and starts at 3, so its x is 3 + 4 = 7.
    EXPECT_EQ(6 / 2 + 9 / 2, r->GetNextSprite()->GetX() - 0);
}

TEST_F(SpriteNums, FailuresLeaveNothingListed)
{
    // Counted before the failing calls, so that a number left in the list by either of them shows.
    int n = g_Kel.GetDynamicMgr()->GetNumDynamics();
    EXPECT_EQ(nullptr, CSpriteNum::CreateNew(1, 5, "NOSUCH", 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(nullptr, CSpriteNum::CreateNew(1, 5, nullptr, 0, 0, 0, 0, 0, 0));
    EXPECT_EQ(n, g_Kel.GetDynamicMgr()->GetNumDynamics());
    CSpriteNum* a = CSpriteNum::CreateNew(77, 5, "NUMS", 0, 0, 0, 0, 0, 0);
    CSpriteNum* b = CSpriteNum::CreateNew(78, 6, "NUMS", 0, 0, 0, 0, 0, 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a, CSpriteNum::GetByID(&g_Kel, 77));
    EXPECT_TRUE(CSpriteNum::RemoveByID(&g_Kel, 78));
    EXPECT_FALSE(CSpriteNum::RemoveByID(nullptr, 78));
    EXPECT_EQ(nullptr, CSpriteNum::GetByID(nullptr, 77));
}

TEST_F(SpriteNums, RecordsRoundTripAndRefuseUnterminatedNames)
{
    CSpriteNum* p = CSpriteNum::CreateNew(1, -42, "NUMS", 0, 0, 0, 6, -1, 168);
    CSpriteNum64* q = CSpriteNum64::CreateNew(2, -5000000000LL, "NUMS", 0, 0, 0, 10, 2, 40);
    CSpriteTimeNum* t = CSpriteTimeNum::CreateNew(3, 3723000, "NUMS", 0, 0, 0, 10, 0, 16);
    ASSERT_TRUE(p && q && t);
    // The name takes 128 bytes, after 16 bytes of other fields or, with the 64-bit value, after
    // 20.
    unsigned char a[144], b[148], c[144];
    EXPECT_EQ(a + 144, p->Save(a));
    EXPECT_EQ(b + 148, q->Save(b));
    EXPECT_EQ(c + 144, t->Save(c));
    EXPECT_STREQ("NUMS", (const char*)a + 16);
    EXPECT_STREQ("NUMS", (const char*)b + 20);
    CSpriteNum p2;
    CSpriteNum64 q2;
    CSpriteTimeNum t2;
    EXPECT_EQ(a + 144, p2.Load(a));
    EXPECT_EQ(b + 148, q2.Load(b));
    EXPECT_EQ(c + 144, t2.Load(c));
    EXPECT_EQ(-42, p2.GetNumber());
    EXPECT_EQ(-5000000000LL, q2.GetNumber());
    EXPECT_EQ(3723000ul, t2.GetTime());
    EXPECT_EQ(168u, p2.GetFlags());
    // The record holds the set's name, and Load must find the image set again from it.
    EXPECT_EQ(g_Kel.GetImageMgr()->GetImageSet("NUMS"), q2.GetImageSet());
    // Fills the whole name field and leaves no terminator in it, so Load must refuse the record.
    std::memset(a + 16, 'X', 128);
    EXPECT_EQ(nullptr, p2.Load(a));
    EXPECT_EQ(nullptr, p2.Load(nullptr));
    EXPECT_EQ(nullptr, p2.Save(nullptr));
}

} // namespace
