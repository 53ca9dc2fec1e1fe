/*
 * Feeds recolour records as text through CVekInfo into CVekReColorMgr, then checks both the maps
 * and weights read from them and what they do to a pixel. Load parses the text and starts the
 * manager, a test fetches a recolour by name, and Apply runs it on a one-pixel surface of the
 * memory backend. The manager and the parsed text belong to the fixture, so each test starts with
 * fresh ones, and names resolve only between Init and Term.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "lib/VekImage/VekReColorMgr.h"
#include "lib/VekInfo/VekInfo.h"

namespace
{

typedef std::vector<int> Px;

class ReColorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        ASSERT_EQ(1, dd.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL));
    }

    void Load(const std::string& text)
    {
        ASSERT_TRUE(info.LoadFromBuf(text.c_str(), (long)text.size()));
        ASSERT_EQ(1, mgr.Init(&info));
    }

    // Recolours one pixel given as red, green, blue, alpha (bytes 2, 1, 0, 3).
    Px Apply(CDirectSurfReColor* r, Px rgba)
    {
        COffscreenSurf* s = dd.AddOffscreenSurface(1, 1, 0, 0, DIRECTSURF_NOCOLORKEY);
        unsigned char* p = s->LockBytes(nullptr);
        p[2] = (unsigned char)rgba[0], p[1] = (unsigned char)rgba[1], p[0] = (unsigned char)rgba[2];
        p[3] = (unsigned char)rgba[3];
        s->Unlock();
        EXPECT_EQ(1, s->ReColor(r));
        p = s->LockBytes(nullptr);
        // Copied out before Unlock and RemoveSurface, after which p must no longer be used.
        Px out = {p[2], p[1], p[0], p[3]};
        s->Unlock();
        dd.RemoveSurface(s);
        return out;
    }

    CDirectDrawMgr dd;
    CVekInfo info;
    CVekReColorMgr mgr;
};

TEST_F(ReColorTest, LinearRangeMaps)
{
    Load("[recolor]\nname=invert\ntype=RangeMap_Linear\nfromlow=0 0 0\nfromhigh=255 255 255\n"
         "tolow=255 255 255\ntohigh=0 0 0\n"
         "[recolor]\nname=single\ntype=rangemap_linear\nfromlow=10 20 30\nfromhigh=10 20 "
         "30\ntolow=1 2 3\n"
         "tohigh=9 9 9\n"
         "[recolor]\nname=nohigh\ntype=rangemap_linear\nfromlow=0 0 0\ntolow=7 8 9\n"
         "[recolor]\nname=wrap\ntype=rangemap_linear\nfromlow=10 0 0\nfromhigh=10 0 0\ntolow=300 0 "
         "0\n");
    auto* inv = static_cast<CDirectSurfReColorRangeMap*>(mgr.GetReColor("INVERT"));
    ASSERT_TRUE(inv);
    // The map entry is 255 - 128 = 127. Alpha is not mapped and stays at 17 below.
    EXPECT_EQ(127, inv->m_Color.m_byMap[0][128]);
    EXPECT_EQ((Px{255 - 30, 255 - 60, 255 - 90, 17}), Apply(inv, {30, 60, 90, 17}));

    auto* single = static_cast<CDirectSurfReColorRangeMap*>(mgr.GetReColor("single"));
    ASSERT_TRUE(single);
    EXPECT_EQ((Px{1, 2, 3, 255}), Apply(single, {10, 20, 30, 255}));
    // Blue 31 is outside its range, so the whole pixel stays, red and green included.
    EXPECT_EQ((Px{10, 20, 31, 255}), Apply(single, {10, 20, 31, 255}));
    EXPECT_EQ(11, single->m_Color.m_byMap[0][11]);

    CDirectSurfReColor* nohigh = mgr.GetReColor("nohigh");
    // The missing fromhigh reads as 0, so the range holds black alone.
    EXPECT_EQ((Px{7, 8, 9, 200}), Apply(nohigh, {0, 0, 0, 200}));
    EXPECT_EQ((Px{0, 0, 1, 200}), Apply(nohigh, {0, 0, 1, 200}));

    auto* wrap = static_cast<CDirectSurfReColorRangeMap*>(mgr.GetReColor("wrap"));
    // A linear target is not clamped but cut to a byte: 300 - 256 = 44.
    EXPECT_EQ(44, wrap->m_Color.m_byMap[0][10]);
}

TEST_F(ReColorTest, RawRangeMap)
{
    Load("[recolor]\nname=raw\ntype=rangemap_raw\nfromlow=2 0 0\nfromhigh=4 255 255\nred=100 300 "
         "-5\n");
    auto* raw = static_cast<CDirectSurfReColorRangeMap*>(mgr.GetReColor("raw"));
    ASSERT_TRUE(raw);
    // The listed numbers fill the map from fromlow on: 100 at 2, 300 clamped to 255 at 3, -5
    // clamped to 0 at 4. Entries outside the range map to themselves.
    EXPECT_EQ(1, raw->m_Color.m_byMap[0][1]);
    EXPECT_EQ(100, raw->m_Color.m_byMap[0][2]);
    EXPECT_EQ(255, raw->m_Color.m_byMap[0][3]);
    EXPECT_EQ(0, raw->m_Color.m_byMap[0][4]);
    EXPECT_EQ(5, raw->m_Color.m_byMap[0][5]);
    EXPECT_EQ(0, raw->m_Color.m_byMap[1][77]); // a missing key reads as 0
}

TEST_F(ReColorTest, RgbSelect)
{
    Load("[recolor]\nname=grey\ntype=rgbselect\nselect=1 1 1\ncolor=255 128 0\n"
         "[recolor]\nname=over\ntype=rgbselect\nselect=63 63 63\ncolor=255 255 255\ndivisor=1\n"
         "[recolor]\nname=none\ntype=rgbselect\nselect=0 0 0\ncolor=255 255 255\nadd=10 -300 0\n"
         "[recolor]\nname=redonly\ntype=rgbselect\nselect=64 0 0\ncolor=255 255 "
         "255\ndivisor=0\nadd=5\n");
    auto* grey = static_cast<CDirectSurfReColorRGBSelect*>(mgr.GetReColor("grey"));
    ASSERT_TRUE(grey);
    // No divisor is given, so it is the sum of the weights, 1 + 1 + 1. The grey is (30 + 60 + 90)
    // / 3 = 60, which then scales each colour: 128 * 60 / 255 is 30.
    EXPECT_EQ(3, grey->m_wDivisor);
    EXPECT_EQ((Px{60, 128 * 60 / 255, 0, 99}), Apply(grey, {30, 60, 90, 99}));

    // 63 * 255 * 3 = 48195, read as a signed 16-bit value, clamps to 0.
    EXPECT_EQ((Px{0, 0, 0, 255}), Apply(mgr.GetReColor("over"), {255, 255, 255, 255}));

    // Weights 0 leave non-black pixels alone; black is processed with divisor 0 taken as 1.
    auto* none = static_cast<CDirectSurfReColorRGBSelect*>(mgr.GetReColor("none"));
    EXPECT_EQ(0, none->m_wDivisor);
    // -300 is limited to -255. Added to black it clamps at 0, while red gets its 10.
    EXPECT_EQ(-255, none->m_nAdd[1]);
    EXPECT_EQ((Px{30, 60, 90, 1}), Apply(none, {30, 60, 90, 1}));
    EXPECT_EQ((Px{10, 0, 0, 1}), Apply(none, {0, 0, 0, 1}));

    auto* red = static_cast<CDirectSurfReColorRGBSelect*>(mgr.GetReColor("redonly"));
    EXPECT_EQ(63, red->m_bySelect[0]);
    // A written divisor of 0 becomes 1, unlike the sum of zero weights above, which is stored as
    // 0.
    EXPECT_EQ(1, red->m_wDivisor);
    EXPECT_EQ(5, red->m_nAdd[0]);
    EXPECT_EQ(0, red->m_nAdd[1]);
    EXPECT_EQ((Px{30, 60, 90, 9}), Apply(red, {30, 60, 90, 9})); // green not 0 with weight 0
}

TEST_F(ReColorTest, MultiChainsAndNames)
{
    Load("[recolor]\nname=a\ntype=rangemap_linear\nfromlow=0 0 0\nfromhigh=255 255 255\ntolow=0 0 "
         "0\ntohigh=0 0 0\n"
         "[recolor]\nname=b\ntype=rgbselect\nselect=1 1 1\ncolor=9 9 9\n"
         "[recolor]\nname=ab\ntype=multi\nrecolor1=a\nrecolor=b\nrecolorX=missing\nRECOLOR2=B\n"
         "[recolor]\nname=none\ntype=multi\nrecolor1=missing\n"
         "[recolor]\nname=nested\ntype=multi\nrecolor1=ab\nrecolor2=a\n"
         "[recolor]\nname=a\ntype=multi\nrecolor1=b\n"
         "[recolor]\ntype=rgbselect\nselect=1 1 1\n"
         "[recolor]\nname=odd\ntype=sparkle\n");
    CDirectSurfReColor* ab = mgr.GetReColor("ab");
    ASSERT_TRUE(ab);
    // References are resolved as the records are read: ab still starts with the range map though a
    // later record gives a another meaning. Its four keys yield two links, and the missing name
    // adds none.
    EXPECT_EQ(RECOLOR_RANGEMAP, ab->GetType());
    ASSERT_TRUE(ab->GetNext());
    EXPECT_EQ(RECOLOR_RGBSELECT, ab->GetNext()->GetType());
    EXPECT_EQ(nullptr, ab->GetNext()->GetNext());
    EXPECT_EQ(nullptr, mgr.GetReColor("none"));
    EXPECT_EQ(nullptr, mgr.GetReColor("odd"));

    // A reference to a multi record clones only its first element.
    CDirectSurfReColor* nested = mgr.GetReColor("nested");
    ASSERT_TRUE(nested && nested->GetNext());
    EXPECT_EQ(RECOLOR_RANGEMAP, nested->GetType());
    EXPECT_NE(ab, nested);
    EXPECT_EQ(nullptr, nested->GetNext()->GetNext());

    // The later record of a name hides the earlier one.
    EXPECT_EQ(RECOLOR_RGBSELECT, mgr.GetReColor("A")->GetType());

    // A second Init without a Term in between is refused.
    EXPECT_EQ(0, mgr.Init(&info));
    mgr.Term();
    EXPECT_EQ(nullptr, mgr.GetReColor("ab"));
}

TEST_F(ReColorTest, CreateCloneFree)
{
    EXPECT_EQ(nullptr, mgr.GetReColor("x"));
    ASSERT_EQ(1, mgr.Init(nullptr));
    EXPECT_EQ(nullptr, mgr.CreateReColor(2));
    CDirectSurfReColor* r = mgr.CreateReColor(RECOLOR_RGBSELECT);
    ASSERT_TRUE(r);
    EXPECT_EQ(1, static_cast<CDirectSurfReColorRGBSelect*>(r)->m_wDivisor);
    CDirectSurfReColor* map = mgr.CreateReColor(RECOLOR_RANGEMAP);
    r->SetNext(map);
    CDirectSurfReColor* c = mgr.CloneDirectSurfReColor(r);
    ASSERT_TRUE(c);
    // A clone leaves the rest of the chain behind: r had map linked after it.
    EXPECT_EQ(nullptr, c->GetNext());
    EXPECT_EQ(nullptr, mgr.CloneDirectSurfReColor(nullptr));
    CDirectSurfReColor bare;
    EXPECT_EQ(nullptr, mgr.CloneDirectSurfReColor(&bare));
    mgr.FreeReColor(c);
    // c is freed by now and serves merely as an address to look for.
    EXPECT_EQ(nullptr, mgr.GetUser().FindByReColor(c));
    // bare is on the stack and was not made by the manager, so FreeReColor must leave it alone.
    mgr.FreeReColor(&bare);
    unsigned char table[256] = {0};
    // The ends come in reverse and past 255: 300 is limited to 255 and the two are swapped, so
    // entries 250 to 255 run from 0 to 50.
    CVekReColorMgr::Internal_ComputeReColorRangeMapFromLowHighRGB_OneColor(300, 250, table, 0, 50);
    EXPECT_EQ(0, table[250]);
    EXPECT_EQ(50, table[255]);
    EXPECT_EQ(0, table[249]);
}

} // namespace
