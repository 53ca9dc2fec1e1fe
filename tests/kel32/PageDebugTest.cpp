// Debug drawing: outlines, cross-hairs, texts, and the object manager's
// markers by its flags; resolution changes of the engine's pages.
#include "kel32/DynamicMgr.h"
#include "kel32/PageMgr.h"
#include "kel32/WorldMgr.h"
#include "tests/kel32/ImageTestUtil.h"

#include <gtest/gtest.h>

namespace
{

class PageDebugTest : public keltest::ImageFixture
{
protected:
    int Lit(int x0, int y0, int x1, int y1)
    {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                n += Page(x, y) != 0;
        return n;
    }
};

TEST_F(PageDebugTest, OutlinesCrossHairsAndTexts)
{
    RECT box = {2, 3, 10, 8};
    m_page->DrawRect(&box, 0xFF);
    EXPECT_EQ(0xFF0000u, Page(2, 3));
    EXPECT_EQ(0xFF0000u, Page(10, 8));
    EXPECT_EQ(0xFF0000u, Page(6, 8));
    EXPECT_EQ(0u, Page(6, 5));
    // A corner outside the page draws nothing.
    m_page->Fill(0);
    RECT left = {-1, 3, 10, 8}, right = {2, 3, kW, 8};
    m_page->DrawRect(&left, 0xFF);
    m_page->DrawRect(&right, 0xFF);
    EXPECT_EQ(0, Lit(0, 0, kW - 1, kH - 1));

    FillPage(0x808080);
    m_page->DrawCrossHair(20, 20);
    EXPECT_EQ(0xFF8080u, Page(20, 17)); // the point's byte three rows up
    EXPECT_EQ(0xFF8080u, Page(20, 23));
    EXPECT_EQ(0x800000u, Page(20, 20)); // the three bytes after the point's
    m_page->DrawCrossHair(3, 20);       // too close to the edge
    EXPECT_EQ(0x808080u, Page(3, 17));

    m_page->Fill(0);
    RECT label = {0, 0, 31, 15};
    EXPECT_TRUE(m_page->DrawValue(&label, -12));
    EXPECT_GT(Lit(0, 0, 31, 15), 10);
    EXPECT_EQ(0xFFFFFFu, Page(10, 7)); // the minus sign, centred
}

TEST_F(PageDebugTest, ManagerFlagsChooseTheMarkers)
{
    CDynamicMgr* mgr = m_kel->GetDynamicMgr();
    CSprite* s = mgr->AddSprite(1, 30, 24, 7, "NoLogic", 0);
    s->SetHitRect(RECT{-4, -4, 4, 4});
    CPageMgr* pages = m_kel->GetPageMgr();
    auto lit = [&]()
    {
        int n = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                n += pages->GetWorkPage()->GetPixel(x, y) != 0;
        return n;
    };
    pages->GetWorkPage()->Fill(0);
    mgr->DrawDebugRects();
    mgr->DrawDebugZs();
    EXPECT_EQ(0, lit());
    mgr->SetFlag(DEBUGFLAG_HITRECTS);
    mgr->DrawDebugRects();
    EXPECT_EQ(32, lit());
    EXPECT_EQ(0xFF, pages->GetWorkPage()->GetPixel(26, 20));
    mgr->SetFlag(DEBUGFLAG_ZS);
    mgr->DrawDebugZs();
    EXPECT_GT(lit(), 32);
}

TEST_F(PageDebugTest, ResolutionChangesResizeThePagesAndTheWorld)
{
    EXPECT_TRUE(m_kel->SetResolution(kW, kH, 32));
    ASSERT_TRUE(m_kel->SetResolution(80, 60, 32));
    CPageMgr* pages = m_kel->GetPageMgr();
    EXPECT_EQ(80, pages->GetWorkPage()->GetWidth());
    EXPECT_EQ(60, pages->GetBackPage()->GetHeight());
    // The work page is the screen's back buffer again: at least that large.
    EXPECT_GE(pages->GetWorkPage()->GetSurface()->GetWidth(), 80);
    EXPECT_EQ(80, pages->GetBackPage()->GetSurface()->GetWidth());
    EXPECT_EQ(79, m_kel->GetWorldMgr()->GetViewRect().right);
    EXPECT_FALSE(pages->GetWorkPage()->SetResolution(0, 10, 32));
    EXPECT_FALSE(pages->GetWorkPage()->SetResolution(10, 10, 12));
}

} // namespace
