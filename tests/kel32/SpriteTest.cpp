// Sprites' pictures, multi-sprites, pages over a surface and the world's
// view rectangle.
#include "ImageTestUtil.h"

#include "kel32/MultiSprite.h"
#include "kel32/WorldMgr.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"

using keltest::Copied;
using keltest::ImageFixture;
using keltest::PicColour;

namespace
{

// Checks how sprites pick, step and draw images, how a multi-sprite runs and draws its children,
// how a page works over a surface it was given, and the world manager before a main plane is set.
// The Sprites fixture adds three 5 by 3 images numbered 2 to 4 and one sprite at (10, 10) without
// an image, so each test chooses its own. Drawing tests paint a known picture, draw through the
// dynamic manager into the fixture's page and read pixels back; the page tests use the base
// fixture directly, and the world test builds its manager alone.
class Sprites : public ImageFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since it provides the engine used below.
        ImageFixture::SetUp();
        // Images at 2, 3 and 4 of set "S".
        for (int i = 2; i <= 4; ++i)
            ASSERT_NE(nullptr, m_kel->GetImageMgr()->AddImage(5, 3, "S", i, 0));
        m_set = m_kel->GetImageMgr()->GetImageSet("S");
        m_sprite = m_kel->GetDynamicMgr()->AddSprite(1, 10, 10, 0, "NoLogic", 0);
        ASSERT_NE(nullptr, m_sprite);
    }
    CImageSet* m_set = nullptr;
    CSprite* m_sprite = nullptr;
};

TEST_F(Sprites, SettingAndSteppingImages)
{
    CSprite* s = m_sprite;
    // -1 means that no image was ever chosen.
    EXPECT_EQ(-1, s->GetImageIndex());
    EXPECT_FALSE(s->IncImage()); // no set
    EXPECT_TRUE(s->SetImage("S"));
    EXPECT_EQ(2, s->GetImageIndex());
    EXPECT_EQ(m_set->GetImage(2), s->GetImage());
    // The steps run in order, each from where the last one ended. From 2, IncImage goes to 3 and 4
    // and wraps to 2; DecImage wraps back to 4.
    struct Step
    {
        BOOL (CSprite::*op)();
        int index;
    } steps[] = {{&CSprite::IncImage, 3},    {&CSprite::IncImage, 4}, {&CSprite::IncImage, 2},
                 {&CSprite::DecImage, 4},    {&CSprite::DecImage, 3}, {&CSprite::SetFirstImage, 2},
                 {&CSprite::SetLastImage, 4}};
    for (const Step& st : steps)
    {
        EXPECT_TRUE((s->*st.op)());
        EXPECT_EQ(st.index, s->GetImageIndex());
        EXPECT_EQ(m_set->GetImage(st.index), s->GetImage());
    }
    // AddImage and SubImage stop at the ends where IncImage and DecImage wrap: 4 + 10 stays at 4,
    // and 4 - 10 stops at 2.
    EXPECT_TRUE(s->AddImage(10));
    EXPECT_EQ(4, s->GetImageIndex());
    EXPECT_TRUE(s->SubImage(10));
    EXPECT_EQ(2, s->GetImageIndex());
    EXPECT_TRUE(s->AddImage(1));
    EXPECT_EQ(3, s->GetImageIndex());

    // Outside the set: no image, the index kept.
    s->SetImage(7);
    EXPECT_EQ(nullptr, s->GetImage());
    EXPECT_EQ(7, s->GetImageIndex());
    s->SetImage(0);
    EXPECT_EQ(0, s->GetImageIndex());
    // A null set changes nothing.
    EXPECT_FALSE(s->SetImage((CImageSet*)nullptr, 3));
    EXPECT_EQ(m_set, s->GetImageSet());
    // A missing name: no set, the image and index stay; stepping stops.
    s->SetImage(m_set, 3);
    EXPECT_FALSE(s->SetImage("MISSING", 2));
    EXPECT_EQ(nullptr, s->GetImageSet());
    EXPECT_EQ(m_set->GetImage(3), s->GetImage());
    EXPECT_EQ(3, s->GetImageIndex());
    EXPECT_FALSE(s->IncImage());
    // Unlike a failed lookup by name, this drops the image and the index together.
    s->ClearImage();
    EXPECT_EQ(nullptr, s->GetImage());
    EXPECT_EQ(-1, s->GetImageIndex());
}

TEST_F(Sprites, RectangleFromImageAndVisibility)
{
    RECT rc;
    EXPECT_FALSE(m_sprite->GetRectFromImage(&rc));
    EXPECT_FALSE(m_sprite->IsImageRectVisible());
    m_sprite->SetImage(m_set, 2);
    m_set->GetImage(2)->SetAdjX(1);
    ASSERT_TRUE(m_sprite->GetRectFromImage(&rc));
    // Agrees with halves cut to whole numbers, 2 and 1, around the adjustment of 1: x runs from 1
    // - 2 = -1 to 1 + 2 - 1 = 2, y from -1 to 1 - 1 = 0.
    EXPECT_EQ((RECT{-1, -1, 2, 0}), rc);
    // The expected answers fit the full 5 by 3 picture centred on the position, without the
    // adjustment: x - 2 to x + 2 and y - 1 to y + 1. At x = -3 the right edge is -1 and off the
    // screen, at -2 it is 0 and on; at kW + 1 the left edge is kW - 1, the last column.
    struct
    {
        int x, y;
        bool visible;
    } cases[] = {{-3, 10, false}, {-2, 10, true}, {kW + 1, 10, true}, {kW + 2, 10, false},
                 {10, -2, false}, {10, -1, true}, {10, kH + 1, false}};
    for (const auto& c : cases)
    {
        m_sprite->SetX(c.x);
        m_sprite->SetY(c.y);
        EXPECT_EQ(c.visible, (bool)m_sprite->IsImageRectVisible()) << c.x << "," << c.y;
    }
    m_sprite->SetX(10);
    m_sprite->SetFlag(OBJFLAG_WORLD); // no main plane
    EXPECT_FALSE(m_sprite->IsImageRectVisible());
}

// Visibility here is a result of drawing: it stays false after a draw without an image and turns
// true once the sprite was really drawn.
TEST_F(Sprites, DrawnThroughTheManagerWithoutAnImageNothing)
{
    m_kel->GetDynamicMgr()->Draw(m_page.get());
    EXPECT_EQ(std::make_pair(-1, -1), RowSpan(10));
    EXPECT_FALSE(m_sprite->IsVisible());
    Paint(m_set->GetImage(2), [](int c, int r) { return PicColour(c, r); });
    m_sprite->SetImage(m_set, 2);
    m_kel->GetDynamicMgr()->Draw(m_page.get());
    // The picture is 5 wide and centred on x = 10, so it covers columns 8 to 12.
    EXPECT_EQ(std::make_pair(8, 12), RowSpan(10));
    EXPECT_TRUE(m_sprite->IsVisible());
}

// Shared by the logic function and the test; the test sets it to 0 before adding children.
int s_nCalls = 0;
int CountCall(CDynamic*)
{
    ++s_nCalls;
    return 0;
}

TEST_F(Sprites, MultiSpriteChildren)
{
    m_kel->GetLogicMgr()->AddLogic(&CountCall, "Count", 0);
    CDynamicMgr* dm = m_kel->GetDynamicMgr();
    CMultiSprite* multi = dm->AddMultiSprite(7, 0, 0, 5, "NoLogic", 0);
    ASSERT_NE(nullptr, multi);
    EXPECT_EQ(nullptr, dm->AddMultiSprite(8, 0, 0, 5, "Unknown", 0));
    EXPECT_EQ(nullptr, multi->GetNextSprite());
    s_nCalls = 0;
    // This child has the parent's id on purpose, for the lookup by id below. OBJFLAG_RUNATADD
    // makes its logic run once while it is added, which is the one call counted before the update.
    CSprite* a = multi->AddSprite(7, 30, 10, 0, "Count", OBJFLAG_RUNATADD);
    CSprite* b = multi->AddSprite(9, 40, 10, 0, "Count", 0);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(nullptr, multi->AddSprite(10, 0, 0, 0, "Unknown", 0));
    EXPECT_EQ(1, s_nCalls);
    // Returns the number of children run; the count goes from 1 to 3.
    EXPECT_EQ(2, multi->UpdateSpriteLogics());
    EXPECT_EQ(3, s_nCalls);
    // Neither the parent (type 27) nor the unlisted child is found by id.
    EXPECT_EQ(nullptr, dm->GetSpriteFromID(7));
    EXPECT_EQ(m_sprite, dm->GetSpriteFromID(1));

    // Children draw in place of the parent.
    Paint(m_set->GetImage(3), [](int c, int r) { return PicColour(c, r); });
    a->SetImage(m_set, 3);
    b->SetImage(m_set, 3);
    dm->Draw(m_page.get());
    // The child at x = 30 starts at column 28, the one at 40 ends at column 42, and y = 10 is the
    // picture's middle row, row 1.
    EXPECT_EQ(Copied(PicColour(0, 1)), Page(28, 10));
    EXPECT_EQ(Copied(PicColour(4, 1)), Page(42, 10));

    // The walk follows the order of adding and ends with null; GetFirstSprite starts it afresh.
    EXPECT_EQ(a, multi->GetFirstSprite());
    EXPECT_EQ(b, multi->GetNextSprite());
    EXPECT_EQ(nullptr, multi->GetNextSprite());
    // Removal hands the child back with its position cleared.
    EXPECT_TRUE(multi->RemoveSprite(a));
    // A null position marks a sprite that is in no list. That is why a second removal fails while
    // adding it again works.
    EXPECT_EQ(nullptr, a->GetPos());
    EXPECT_FALSE(multi->RemoveSprite(a));
    EXPECT_FALSE(multi->RemoveSprite(m_sprite)); // listed with the manager
    EXPECT_EQ(1, multi->GetNumSprites());
    EXPECT_TRUE(multi->AddSprite(a));
    // A child already listed is refused, so it cannot be in the list twice.
    EXPECT_FALSE(multi->AddSprite(a));
    EXPECT_FALSE(multi->AddSprite((CSprite*)nullptr));
    EXPECT_EQ(2, multi->GetNumSprites());
    // A new start deletes the children.
    EXPECT_TRUE(multi->Init(0, 0, 5, m_kel->GetLogicMgr()->GetLogic("NoLogic")));
    EXPECT_EQ(0, multi->GetNumSprites());
}

TEST_F(ImageFixture, PagesOverASurface)
{
    // Counted before the extra surface is made; the check after the block expects exactly one
    // more.
    int surfaces = DD().GetSurfaceCount();
    CDirectSurf* other = DD().AddOffscreenSurface(kW, kH, 0, 0, DIRECTSURF_NOCOLORKEY);
    {
        CVirtPage page(m_kel.get(), PAGEID_BACK, PAGEFLAG_NOFIXED);
        EXPECT_FALSE(page.IsValid());
        EXPECT_FALSE(page.Init((CDirectSurf*)nullptr));
        ASSERT_TRUE(page.Init(other));
        // The page was made with PAGEID_BACK; starting it over a given surface replaces that id.
        EXPECT_EQ((DWORD)PAGEID_SURFACE, page.GetID());
        EXPECT_EQ(KELTYPE_VIRTPAGE, page.GetType());
        EXPECT_EQ(kW, page.GetWidth());
        EXPECT_EQ(32, page.GetDepth());
        EXPECT_FALSE(page.CanDrawFixedObjects());
        EXPECT_TRUE(m_page->CanDrawFixedObjects());
        EXPECT_TRUE(page.Restore());

        FillPage(0x102030);
        EXPECT_TRUE(page.Fill(0));
        EXPECT_TRUE(page.Copy(m_page.get()));
        // Right and bottom are exclusive: pixel (1, 0) is copied, while (2, 0) and (0, 1) stay
        // black.
        RECT rc = {0, 0, 2, 1};
        // Cleared after its picture went to the other page, so the colour found below can only
        // have come back from there.
        m_page->Fill(0);
        EXPECT_TRUE(m_page->CopyRect(&page, &rc));
        EXPECT_EQ(Copied(Copied(0x102030)), Page(1, 0)); // two copies
        EXPECT_EQ(0u, Page(2, 0));
        EXPECT_EQ(0u, Page(0, 1));
    }
    // The page did not own the surface.
    EXPECT_EQ(surfaces + 1, DD().GetSurfaceCount());
    DD().RemoveSurface(other);
}

TEST_F(ImageFixture, PageLoadsNeverTakeAlpha)
{
    const char* png = TV_SOURCE_DIR "/tests/platform/imagekit/data/rgba.png";
    CImage image(m_kel.get(), 0, 0);
    // With the switches on, the plain image keeps its alpha, which proves that the picture has
    // some. The page has to ignore them for its own load.
    g_bLoadPngAlphaMasks = 1;
    g_bLoadJp2AlphaMasks = 1;
    ASSERT_TRUE(image.Init(png, 0));
    CDirectSurf* surface =
        DD().AddOffscreenSurface(image.GetWidth(), image.GetHeight(), 0, 0, DIRECTSURF_NOCOLORKEY);
    CVirtPage page(m_kel.get(), PAGEID_BACK, 0);
    ASSERT_TRUE(page.Init(surface));
    EXPECT_TRUE(page.Load(png));
    // The page's load must leave the global switches as it found them.
    EXPECT_EQ(1, g_bLoadPngAlphaMasks);
    EXPECT_EQ(1, g_bLoadJp2AlphaMasks);
    // Some pixel of the picture is not opaque; on the page every one is.
    unsigned char* a = image.GetSurface()->LockBytes(nullptr);
    unsigned char* b = surface->LockBytes(nullptr);
    bool seeThrough = false, pageOpaque = true;
    // A pixel takes four bytes with alpha last. The surface was made in the image's size, so one
    // index serves both.
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
    {
        seeThrough = seeThrough || a[i * 4 + 3] != 255;
        pageOpaque = pageOpaque && b[i * 4 + 3] == 255;
    }
    image.GetSurface()->Unlock();
    surface->Unlock();
    EXPECT_TRUE(seeThrough);
    EXPECT_TRUE(pageOpaque);
    // The switches are global, so they are put back to 0 for the tests that follow.
    g_bLoadPngAlphaMasks = 0;
    g_bLoadJp2AlphaMasks = 0;
    DD().RemoveSurface(surface);
}

TEST(WorldMgr, ViewRectangleAndAnswersWithoutAMainPlane)
{
    CKel kel;
    CWorldMgr world(&kel, 0, 0);
    EXPECT_FALSE(world.IsValid());
    ASSERT_TRUE(world.Init(1024, 768));
    EXPECT_TRUE(world.IsValid());
    // The edges are inclusive, so right and bottom are one less than the size.
    EXPECT_EQ((RECT{0, 0, 1023, 767}), world.GetViewRect());
    // A refused size must leave the former rectangle in place.
    EXPECT_FALSE(world.SetResolution(0, 600));
    EXPECT_EQ((RECT{0, 0, 1023, 767}), world.GetViewRect());
    EXPECT_TRUE(world.SetResolution(640, 480));
    EXPECT_EQ((RECT{0, 0, 639, 479}), world.GetViewRect());
    int x = 5, y = 6;
    // Without a main plane the conversion fails and leaves both coordinates as they were.
    EXPECT_FALSE(world.WorldToLocal(&x, &y));
    EXPECT_EQ(5, x);
    EXPECT_EQ(6, y);
    EXPECT_EQ(nullptr, world.GetMainPlane());
    EXPECT_EQ(0, world.DeactivateObjects());
    EXPECT_EQ(500, world.GetNormalSectorSize().cx);
    EXPECT_EQ(1920, world.GetBigActivationSize().cy);
    EXPECT_EQ(576, world.GetSmallActivationSize().cy);
    world.Term();
    EXPECT_FALSE(world.IsValid());
}

} // namespace
