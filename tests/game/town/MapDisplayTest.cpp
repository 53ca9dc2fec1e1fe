// The town's picture: the house image sets of a theme, the composed picture
// of the plots, its boxes and records, and the map decoration sprites, on an
// engine over the memory device with a small archive folder.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawPng.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/MapMgr.h"
#include "game/town/PlotLogics.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/LogicMgr.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "tests/game/town/MapTestUtil.h"
#include "tests/support/KelStart.h"
#include "tests/support/TempDir.h"

namespace
{

int Idle(CDynamic*)
{
    return 0;
}

class MapDisplayTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        ASSERT_TRUE(tvtest::StartEngine(m_Kel, 1024, 768, KELFLAG_NOSOUND));
        m_Kel.GetLogicMgr()->AddLogic(&Idle, "AniCycle", 0);
        m_Kel.GetLogicMgr()->AddLogic(&Idle, "DoNothing", 0);
        Town_SetEngine(&m_Kel);
        g_HouseImageMgr.Init();
    }
    void TearDown() override
    {
        g_MapMgr.Term();
        g_HouseImageMgr.Term();
        g_RezMgr.Close();
        Town_SetEngine(nullptr);
        m_Kel.Term();
        DDraw_SetBackend(nullptr);
        MapTest::TearDown();
    }

    // A w x h PNG of one colour (0xRRGGBB) at a path of the archive folder.
    void Png(const std::string& rel, uint32_t rgb, int w = 8, int h = 8)
    {
        std::filesystem::path p = std::filesystem::path(m_Dir.Path()) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::vector<uint8_t> px((size_t)w * h * 4);
        for (size_t i = 0; i < px.size(); i += 4)
        {
            px[i] = (uint8_t)(rgb >> 16);
            px[i + 1] = (uint8_t)(rgb >> 8);
            px[i + 2] = (uint8_t)rgb;
            px[i + 3] = 255;
        }
        ASSERT_TRUE(DDraw_WritePng(p.c_str(), px.data(), w, h, w * 4));
    }
    void Copy(const char* pFixture, const std::string& rel)
    {
        std::filesystem::path p = std::filesystem::path(m_Dir.Path()) / rel;
        std::filesystem::create_directories(p.parent_path());
        std::filesystem::copy_file(
            std::string(TV_SOURCE_DIR "/tests/platform/imagekit/data/") + pFixture, p);
    }
    void OpenArchive() { ASSERT_TRUE(g_RezMgr.Open(m_Dir.Path().c_str(), true, false)); }
    CImageMgr* Images() { return m_Kel.GetImageMgr(); }
    // The picture set of n images, and the title's two.
    void PictureSet(int n, int w = 1024, int h = 768)
    {
        for (int i = 0; i < n; i++)
            ASSERT_NE(Images()->AddImage(w, h, MAPDISPLAY_PICTURE_SET, i, 0), nullptr);
        for (int i = 0; i < 2; i++)
            ASSERT_NE(Images()->AddImage(4, 4, MAPDISPLAY_TITLE_SET, i, 0), nullptr);
    }
    // The pixel of an image as 0xRRGGBB.
    static uint32_t Pixel(CImage* pImage, int x, int y)
    {
        CDirectSurf* s = pImage->GetSurface();
        unsigned char* p = s->LockBytes(nullptr);
        unsigned char* q = p + (size_t)y * s->GetPitch() + (size_t)x * 4;
        uint32_t v = (uint32_t)q[0] << 16 | (uint32_t)q[1] << 8 | q[2];
        s->Unlock();
        return v;
    }
    // Equal but for the rounding of a few copies.
    static bool Near(uint32_t a, uint32_t b)
    {
        for (int shift = 0; shift < 24; shift += 8)
        {
            int d = (int)(a >> shift & 0xFF) - (int)(b >> shift & 0xFF);
            if (d < -6 || d > 6)
                return false;
        }
        return true;
    }
    uint32_t Picture(int x, int y)
    {
        return Pixel(Images()->GetImage(MAPDISPLAY_PICTURE_SET, 1), x, y);
    }
    // A town of theme Snow on a grass background, houses of model 3 in four
    // colours by image, and the model's paint, landscape and upgrade sets.
    void Town()
    {
        Png("MAPS/IMAGES/BKGNDS/Level05.png", kGrass, 1024, 768);
        const uint32_t aHouse[4] = {kTown, kPlayer, kTownRundown, kPlayerRundown};
        for (int i = 0; i < 4; i++)
            Png("MAPS/HOUSES/SNOW/HOUSE3/0" + std::to_string(i) + ".png", aHouse[i], 20, 20);
        Png("MAPS/HOUSES/SNOW/HOUSE3/LANDSCAPE/00.png", 0x010101, 4, 4);
        Png("MAPS/HOUSES/SNOW/HOUSE3/LANDSCAPE/01.png", kGarden, 4, 4);
        Png("MAPS/HOUSES/SNOW/HOUSE3/LANDSCAPE/NONE/00.png", kGardenNone, 4, 4);
        Png("MAPS/HOUSES/SNOW/HOUSE3/UPGRADEPART/07.png", kPart, 2, 2);
        Png("MAPS/HOUSES/SNOW/HOUSE3/UPGRADEPART/NONE/07.png", kPartNone, 2, 2);
        OpenArchive();
        PictureSet(2);
        for (int c = 1; c <= 8; c++)
            ASSERT_NE(Images()->AddImage(6, 6, "GAME_HOUSES_MODELS_COMMON_HOUSE3_PAINT", c, 0),
                      nullptr);
        Paint(Images()->GetImage("GAME_HOUSES_MODELS_COMMON_HOUSE3_PAINT", 2), kPaint);
        ASSERT_TRUE(g_MapMgr.m_MapDisplay.Init("Level05", "Snow"));
    }
    static void Paint(CImage* pImage, uint32_t rgb)
    {
        pImage->GetSurface()->Fill(0xFF000000u | (rgb >> 16 & 0xFF) | (rgb & 0xFF00) |
                                   (rgb & 0xFF) << 16);
    }

    static constexpr uint32_t kGrass = 0x20A020, kTown = 0xA0A0A0, kPlayer = 0x2040E0;
    static constexpr uint32_t kTownRundown = 0x604020, kPlayerRundown = 0x102070;
    static constexpr uint32_t kGarden = 0x00FF40, kGardenNone = 0x008010;
    static constexpr uint32_t kPart = 0xF0E000, kPartNone = 0x807000, kPaint = 0xE02020;

    CKel m_Kel;
    tvtest::TempDir m_Dir;
};

TEST_F(MapDisplayTest, SetNamesFlagsAndOrder)
{
    CHouseImageMgr mgr;
    EXPECT_EQ(mgr.GetImageSetPrefixForModel(3), nullptr); // no theme
    EXPECT_FALSE(mgr.LoadHouseImageSet(3, 1));
    EXPECT_TRUE(mgr.OnRestore());
    EXPECT_TRUE(mgr.OnScreenChange());
    ASSERT_TRUE(mgr.SetTheme("Normal"));
    struct
    {
        int nFlag;
        const char* pName;
    } cases[] = {
        {1, "MAPS_HOUSES_NORMAL_HOUSE3"},
        {2, "MAPS_HOUSES_NORMAL_HOUSE3_CONSTRUCT"},
        {4, "MAPS_HOUSES_NORMAL_HOUSE3_DEMOLISH"},
        {8, "MAPS_HOUSES_NORMAL_HOUSE3_LANDSCAPE"},
        {16, "MAPS_HOUSES_NORMAL_HOUSE3_LANDSCAPE_NONE"},
        {32, "MAPS_HOUSES_NORMAL_HOUSE3_LANDSCAPEGLOW"},
        {64, "MAPS_HOUSES_NORMAL_HOUSE3_PAINT"},
        {128, "MAPS_HOUSES_NORMAL_HOUSE3_PAINTGLOW"},
        {256, "MAPS_HOUSES_NORMAL_HOUSE3_UPGRADE"},
        {512, "MAPS_HOUSES_NORMAL_HOUSE3_ANI"},
        {1024, "MAPS_HOUSES_NORMAL_HOUSE3_RESTORE"},
        {2048, "MAPS_HOUSES_NORMAL_HOUSE3_UPGRADEPART"},
        {4096, "MAPS_HOUSES_NORMAL_HOUSE3_UPGRADEPART_NONE"},
        {0, nullptr},
        {6, nullptr},
        {8192, nullptr},
    };
    for (const auto& c : cases)
    {
        const char* pName = mgr.GetImageSetNameForModelAndFlag(3, c.nFlag);
        EXPECT_STREQ(pName, c.pName) << c.nFlag;
    }
    int anFlags[HOUSEIMAGE_NUM_FLAGS];
    ASSERT_EQ(CHouseImageMgr::SeperateSetFlags(0xFFFFF, anFlags), 13);
    const int anOrder[13] = {1, 2, 4, 2048, 4096, 8, 16, 32, 64, 128, 256, 512, 1024};
    EXPECT_TRUE(std::equal(anFlags, anFlags + 13, anOrder));
    EXPECT_EQ(CHouseImageMgr::SeperateSetFlags(0x8000, anFlags), 0);
    // Themes: case ignored, cut to 49 characters, upper-cased; the record.
    mgr.SetTheme(std::string(60, 'q').c_str());
    EXPECT_EQ(std::string(mgr.GetTheme()), std::string(49, 'Q'));
    unsigned char rec[HOUSEIMAGE_RECORD_SIZE];
    ASSERT_EQ(mgr.Save(rec), rec + sizeof(rec));
    CHouseImageMgr other;
    ASSERT_EQ(other.Load(rec), rec + sizeof(rec));
    unsigned char again[HOUSEIMAGE_RECORD_SIZE];
    other.Save(again);
    EXPECT_EQ(std::memcmp(rec, again, sizeof(rec)), 0);
    std::memset(rec, 'a', sizeof(rec)); // no terminator
    ASSERT_EQ(other.Load(rec), rec + sizeof(rec));
    EXPECT_EQ(std::string(other.GetTheme()), std::string(49, 'A'));
    EXPECT_EQ(other.Save(nullptr), nullptr);
    EXPECT_EQ(other.Load(nullptr), nullptr);
}

TEST_F(MapDisplayTest, SetsLoadOnceAndGoWithTheirTheme)
{
    Png("MAPS/HOUSES/SNOW/HOUSE3/00.png", kTown);
    Png("MAPS/HOUSES/SNOW/HOUSE3/CONSTRUCT/00.png", kTown);
    Png("MAPS/HOUSES/SNOW/HOUSE3/DEMOLISH/00.png", kTown);
    Png("MAPS/HOUSES/RAIN/HOUSE3/00.png", kPlayer);
    OpenArchive();
    CHouseImageMgr& mgr = g_HouseImageMgr;
    ASSERT_TRUE(mgr.SetTheme("SNOW"));
    EXPECT_FALSE(mgr.LoadHouseImageSet(3, 6)); // two bits
    EXPECT_FALSE(mgr.LoadHouseImageSet(45, 1));
    EXPECT_FALSE(mgr.LoadHouseImageSet(-1, 1));
    EXPECT_FALSE(mgr.LoadHouseImageSets(45, 1));
    EXPECT_FALSE(mgr.LoadHouseImageSets(3, 0x8000));
    EXPECT_FALSE(mgr.LoadHouseImageSet(4, 1));       // no folder
    EXPECT_TRUE(mgr.LoadHouseImageSets(3, 6 | 512)); // the missing one is skipped
    EXPECT_TRUE(Images()->ExistImageSet("MAPS_HOUSES_SNOW_HOUSE3_CONSTRUCT"));
    EXPECT_TRUE(Images()->ExistImageSet("MAPS_HOUSES_SNOW_HOUSE3_DEMOLISH"));
    EXPECT_TRUE(mgr.LoadHouseImageSet(3, 1));
    // Loaded sets are shared: no archive is needed the second time.
    g_RezMgr.Close();
    EXPECT_TRUE(mgr.LoadHouseImageSet(3, 1));
    EXPECT_FALSE(mgr.OnRestore()); // no theme folder
    OpenArchive();
    EXPECT_TRUE(mgr.OnRestore());
    EXPECT_TRUE(mgr.OnScreenChange());
    EXPECT_TRUE(mgr.SetTheme("snow"));
    EXPECT_EQ(Images()->GetNumImageSets(), 3);
    EXPECT_TRUE(mgr.UnloadHouseImageSets(3, 4));
    EXPECT_FALSE(Images()->ExistImageSet("MAPS_HOUSES_SNOW_HOUSE3_DEMOLISH"));
    EXPECT_FALSE(mgr.UnloadHouseImageSets(3, 0));
    ASSERT_NE(Images()->AddImage(2, 2, "OTHER", 0, 0), nullptr);
    // A new theme takes the old one's sets away first.
    EXPECT_TRUE(mgr.SetTheme("Rain"));
    EXPECT_STREQ(mgr.GetTheme(), "RAIN");
    EXPECT_EQ(Images()->GetNumImageSets(), 1);
    EXPECT_TRUE(mgr.LoadHouseImageSet(3, 1));
    EXPECT_PRED2(Near, Pixel(Images()->GetImage("MAPS_HOUSES_RAIN_HOUSE3", 0), 0, 0), kPlayer);
    mgr.Term();
    EXPECT_TRUE(Images()->ExistImageSet("MAPS_HOUSES_RAIN_HOUSE3")); // Term forgets only
}

TEST_F(MapDisplayTest, BackgroundTypesInOrder)
{
    CMapDisplay& d = g_MapMgr.m_MapDisplay;
    EXPECT_FALSE(d.Init(nullptr, "Normal"));
    EXPECT_FALSE(d.Init("Map", nullptr));
    Png("MAPS/IMAGES/BKGNDS/Both.png", 0x112233, 13, 7);
    Copy("jpeg.jpg", "MAPS/IMAGES/BKGNDS/Both.jpg");
    Copy("jpeg.jpg", "MAPS/IMAGES/BKGNDS/Jpeg.jpg");
    Copy("jp2_rgb.jp2", "MAPS/IMAGES/BKGNDS/Jpeg.jp2");
    Copy("jp2_rgb.jp2", "MAPS/IMAGES/BKGNDS/Late.jp2");
    OpenArchive();
    ASSERT_NE(Images()->AddImage(13, 7, MAPDISPLAY_PICTURE_SET, 0, 0), nullptr);
    EXPECT_FALSE(d.Init("Both", "Normal")); // one image
    ASSERT_NE(Images()->AddImage(13, 7, MAPDISPLAY_PICTURE_SET, 1, 0), nullptr);
    CImage reference(&m_Kel, 0, 0);
    struct
    {
        const char* pMap;
        const char* pType; // the item that must be shown; null: Init fails
    } cases[] = {{"Both", "PNG"}, {"Jpeg", "JPG"}, {"Late", "JP2"}, {"None", nullptr}};
    for (const auto& c : cases)
    {
        ASSERT_EQ(d.Init(c.pMap, "Normal"), c.pType != nullptr) << c.pMap;
        EXPECT_STREQ(d.GetMapName(), c.pMap);
        if (!c.pType)
            continue;
        CRezItm* pItem =
            g_RezMgr.GetRezFromPath((std::string(MAPDISPLAY_BACKGROUNDS "_") + c.pMap).c_str(),
                                    CRezMgr::StrToType(c.pType));
        ASSERT_TRUE(reference.Init(pItem, 0)) << c.pMap;
        for (int i = 0; i < 2; i++)
            EXPECT_PRED2(Near, Pixel(Images()->GetImage(MAPDISPLAY_PICTURE_SET, i), 6, 3),
                         Pixel(&reference, 6, 3))
                << c.pMap;
    }
}

// Backgrounds decoded before are kept for towns loaded again on their maps:
// each load still shows what the archive holds now, whichever maps came
// before, when it was reopened with other bytes under the same name, and
// after the screen changed.
TEST_F(MapDisplayTest, BackgroundLoadedAgainIsTheArchives)
{
    CMapDisplay& d = g_MapMgr.m_MapDisplay;
    const uint32_t kRed = 0xC01010, kBlue = 0x1010C0, kDark = 0x303030;
    Png("MAPS/IMAGES/BKGNDS/A.png", kGrass, 13, 7);
    Png("MAPS/IMAGES/BKGNDS/B.png", kRed, 13, 7);
    Png("MAPS/IMAGES/BKGNDS/C.png", kBlue, 13, 7);
    OpenArchive();
    for (int i = 0; i < 2; i++)
        ASSERT_NE(Images()->AddImage(13, 7, MAPDISPLAY_PICTURE_SET, i, 0), nullptr);
    auto Shows = [&](const char* pMap, uint32_t rgb)
    {
        ASSERT_TRUE(d.Init(pMap, "Normal")) << pMap;
        for (int i = 0; i < 2; i++)
            EXPECT_PRED2(Near, Pixel(Images()->GetImage(MAPDISPLAY_PICTURE_SET, i), 6, 3), rgb)
                << pMap << " image " << i;
    };
    for (int keep : {1, 2, 8})
    {
        MapDisplay_KeepBackgrounds(keep);
        for (const char* pMap : {"A", "B", "A", "C", "B", "A", "A"})
            Shows(pMap, *pMap == 'A' ? kGrass : *pMap == 'B' ? kRed : kBlue);
    }
    // The same name and size, other bytes.
    g_RezMgr.Close();
    Png("MAPS/IMAGES/BKGNDS/A.png", kDark, 13, 7);
    OpenArchive();
    Shows("A", kDark);
    Paint(Images()->GetImage(MAPDISPLAY_PICTURE_SET, 0), kRed);
    ASSERT_TRUE(d.OnScreenChange());
    EXPECT_PRED2(Near, Pixel(Images()->GetImage(MAPDISPLAY_PICTURE_SET, 0), 6, 3), kDark);
    MapDisplay_KeepBackgrounds(1);
}

TEST_F(MapDisplayTest, SetUpNamesTheThemeAndItsSets)
{
    Town();
    CMapDisplay& d = g_MapMgr.m_MapDisplay;
    EXPECT_TRUE(d.IsValid());
    EXPECT_STREQ(d.GetHouseImageSet(), "MAPS_HOUSES_SNOW");
    EXPECT_STREQ(d.GetCommonHouseImageSet(), "GAME_HOUSES_MODELS_COMMON");
    EXPECT_STREQ(g_HouseImageMgr.GetTheme(), "SNOW");
    std::string sLong(80, 'm');
    EXPECT_FALSE(d.Init(sLong.c_str(), "Normal"));
    EXPECT_EQ(std::strlen(d.GetMapName()), 63u);
    EXPECT_FALSE(d.IsValid());
}

TEST_F(MapDisplayTest, PlotBoxesAtTheEdges)
{
    struct
    {
        int x, y;
        RECT erase, screen;
    } cases[] = {
        {20, 40, {0, 35, 93, 115}, {0, 35, 93, 115}},
        {500, 109, {427, 35, 573, 184}, {427, 35, 573, 184}},
        {500, 110, {427, 36, 573, 185}, {427, 36, 573, 185}},
        {500, 700, {427, 626, 573, 767}, {427, 626, 573, 632}},
        {1000, 300, {927, 226, 1023, 375}, {927, 226, 1024, 375}},
        {951, 300, {878, 226, 1023, 375}, {878, 226, 1024, 375}},
    };
    for (const auto& c : cases)
    {
        RECT erase, screen;
        CMapDisplay::GetEraseRect(c.x, c.y, &erase);
        CMapDisplay::GetScreenRect(c.x, c.y, &screen);
        EXPECT_TRUE(erase.left == c.erase.left && erase.top == c.erase.top &&
                    erase.right == c.erase.right && erase.bottom == c.erase.bottom)
            << c.x << "," << c.y << " erase " << erase.left << "," << erase.top << ","
            << erase.right << "," << erase.bottom;
        EXPECT_TRUE(screen.left == c.screen.left && screen.top == c.screen.top &&
                    screen.right == c.screen.right && screen.bottom == c.screen.bottom)
            << c.x << "," << c.y << " screen " << screen.right << "," << screen.bottom;
    }
}

TEST_F(MapDisplayTest, PlotsByOwnerRundownPaintLandscapeAndParts)
{
    Town();
    // Player, town, player rundown, town rundown; then the job and edge cases.
    CMapPlot& player = Build(3, OWNER_PLAYER);
    CMapPlot& town = Build(3, OWNER_PRIVATE);
    CMapPlot& playerRundown = Build(3, OWNER_PLAYER);
    CMapPlot& townRundown = Build(3, OWNER_PRIVATE);
    CMapPlot& building = Build(3, OWNER_PLAYER);
    playerRundown.GetHouse()->SetRundown(true);
    townRundown.GetHouse()->SetRundown(true);
    ASSERT_TRUE(
        building.GetJob()->Init(building.GetPlotIndex(), JOBTYPE_CONSTRUCT, 3, 0, 5000, 1, false));
    player.GetHouse()->SetPaintColor(2);
    town.GetHouse()->SetPaintColor(2);
    player.GetHouse()->SetLandscaped(true);
    town.GetHouse()->SetLandscaped(true);
    for (CMapPlot* p : {&player, &town})
    {
        CHouseUpgrade* pSlot = p->GetHouse()->GetUpgrade(1);
        pSlot->Init(7);
        pSlot->SetActive(true);
    }
    ASSERT_TRUE(g_MapMgr.m_MapDisplay.DrawPlots(&g_MapMgr));
    auto at = [&](const CMapPlot& p, int dx, int dy)
    { return Picture(p.GetMapX() + dx, p.GetMapY() + dy); };
    // Parts (2x2) over gardens (4x4) over paint (6x6) over the house (20x20).
    EXPECT_PRED2(Near, at(player, 0, 0), kPart);
    EXPECT_PRED2(Near, at(player, 1, 1), kGarden);
    EXPECT_PRED2(Near, at(player, 2, 2), kPaint);
    EXPECT_PRED2(Near, at(player, 5, 5), kPlayer);
    EXPECT_PRED2(Near, at(town, 0, 0), kPartNone);
    EXPECT_PRED2(Near, at(town, 1, 1), kGardenNone);
    EXPECT_PRED2(Near, at(town, 2, 2), kTown); // no paint on the town's houses
    EXPECT_PRED2(Near, at(playerRundown, 0, 0), kPlayerRundown);
    EXPECT_PRED2(Near, at(townRundown, 0, 0), kTownRundown);
    EXPECT_PRED2(Near, at(building, 0, 0), kGrass);
    EXPECT_PRED2(Near, at(player, 12, 0), kGrass);
    // The house set was loaded on the first miss.
    EXPECT_TRUE(Images()->ExistImageSet("MAPS_HOUSES_SNOW_HOUSE3"));

    // Later plots are drawn over earlier ones where they overlap.
    CMapPlot* pUnder = g_MapMgr.AddPlot(800, 600, 0);
    CMapPlot* pOver = g_MapMgr.AddPlot(810, 600, 0);
    ASSERT_TRUE(pUnder && pOver);
    ASSERT_TRUE(g_MapMgr.InitPlotHouse(pUnder, 3, OWNER_PRIVATE, false, false));
    ASSERT_TRUE(g_MapMgr.InitPlotHouse(pOver, 3, OWNER_PLAYER, false, false));
    ASSERT_TRUE(g_MapMgr.m_MapDisplay.DrawPlots(&g_MapMgr));
    EXPECT_PRED2(Near, Picture(795, 600), kTown);
    EXPECT_PRED2(Near, Picture(805, 600), kPlayer);

    // A plot whose model has no pictures is not drawn.
    CMapPlot& bare = Build(4, OWNER_PLAYER);
    EXPECT_FALSE(g_MapMgr.m_MapDisplay.DrawPlot(&bare));
    EXPECT_FALSE(g_MapMgr.m_MapDisplay.DrawPlot(nullptr));
}

TEST_F(MapDisplayTest, RedrawsOfOnePlotAndTheTopBar)
{
    Town();
    CMapPlot* pLeft = g_MapMgr.AddPlot(190, 300, 0);
    CMapPlot* pRight = g_MapMgr.AddPlot(191, 500, 0);
    ASSERT_TRUE(pLeft && pRight);
    ASSERT_TRUE(g_MapMgr.InitPlotHouse(pLeft, 3, OWNER_PLAYER, false, false));
    ASSERT_TRUE(g_MapMgr.InitPlotHouse(pRight, 3, OWNER_PLAYER, false, false));
    m_Services.TakeCalls();
    EXPECT_TRUE(g_MapMgr.m_MapDisplay.DrawPlot(pRight));
    EXPECT_FALSE(Called("top bar dirty"));
    EXPECT_TRUE(g_MapMgr.m_MapDisplay.DrawPlot(pLeft));
    EXPECT_TRUE(Called("top bar dirty"));
    // The whole picture goes to the screen at the next fixed pass.
    m_Kel.GetPageMgr()->GetWorkPage()->Fill(0);
    ASSERT_TRUE(g_MapMgr.Draw(true));
    EXPECT_TRUE(Called("top bar draw"));
    m_Kel.DrawFixedObjects();
    // The work page, read through a plain surface (pages may not lock).
    auto page = [&](int x, int y)
    {
        CDirectDrawMgr* pDraw = m_Kel.GetDirectDrawMgr();
        CDirectSurf* pPlain = pDraw->AddOffscreenSurface(1, 1, 0, 0, DIRECTSURF_NOCOLORKEY);
        RECT rc = {x, y, x + 1, y + 1};
        pPlain->BltFast(0, 0, m_Kel.GetPageMgr()->GetWorkPage()->GetSurface(), &rc, DDBLTFAST_WAIT);
        unsigned char* q = pPlain->LockBytes(nullptr);
        uint32_t v = (uint32_t)q[0] << 16 | (uint32_t)q[1] << 8 | q[2];
        pPlain->Unlock();
        pDraw->RemoveSurface(pPlain);
        return v;
    };
    EXPECT_PRED2(Near, page(191, 500), kPlayer);
    EXPECT_PRED2(Near, page(20, 20), kGrass);
    // A construction starts: the plot becomes bare ground on the picture and
    // both pages at once.
    ASSERT_TRUE(
        pRight->GetJob()->Init(pRight->GetPlotIndex(), JOBTYPE_CONSTRUCT, 3, 0, 5000, 1, false));
    ASSERT_TRUE(g_MapMgr.DrawPlotToScreen(pRight));
    EXPECT_PRED2(Near, Picture(191, 500), kGrass);
    EXPECT_PRED2(Near, page(191, 500), kGrass);
    EXPECT_PRED2(Near, Picture(190, 300), kPlayer);
    EXPECT_TRUE(g_MapMgr.DrawBottomBarArea());
    EXPECT_FALSE(g_MapMgr.DrawPlotToScreen(nullptr));
    // A lost surface: the background comes back, the houses at the next redraw.
    EXPECT_TRUE(g_MapMgr.OnRestore());
    EXPECT_PRED2(Near, Picture(190, 300), kGrass);
    EXPECT_TRUE(g_MapMgr.OnScreenChange());
}

// A plot's box reaches over its neighbours' buildings: redrawing the plot
// keeps what they show inside it, in the plots' order.
TEST_F(MapDisplayTest, RedrawOfOnePlotKeepsItsNeighbours)
{
    for (int i = 0; i < 4; i++)
        Png("MAPS/HOUSES/SNOW/HOUSE4/0" + std::to_string(i) + ".png", kTownRundown, 200, 20);
    Town();
    CMapPlot* pWide = g_MapMgr.AddPlot(300, 300, 0);  // x 200-400
    CMapPlot* pSmall = g_MapMgr.AddPlot(420, 300, 0); // box x 347-493
    CMapPlot* pOnTop = g_MapMgr.AddPlot(250, 300, 0); // drawn over the wide house
    ASSERT_TRUE(pWide && pSmall && pOnTop);
    ASSERT_TRUE(g_MapMgr.InitPlotHouse(pWide, 4, OWNER_PRIVATE, false, false));
    ASSERT_TRUE(g_MapMgr.InitPlotHouse(pSmall, 3, OWNER_PRIVATE, false, false));
    ASSERT_TRUE(g_MapMgr.InitPlotHouse(pOnTop, 3, OWNER_PLAYER, false, false));
    ASSERT_TRUE(g_MapMgr.Draw(true));
    ASSERT_PRED2(Near, Picture(380, 300), kTownRundown);
    ASSERT_PRED2(Near, Picture(250, 300), kPlayer);
    // The small house's construction starts: its own ground is bare, the wide
    // house's end inside its box stays.
    ASSERT_TRUE(
        pSmall->GetJob()->Init(pSmall->GetPlotIndex(), JOBTYPE_CONSTRUCT, 3, 0, 5000, 1, false));
    ASSERT_TRUE(g_MapMgr.DrawPlotToScreen(pSmall));
    EXPECT_PRED2(Near, Picture(420, 300), kGrass);
    EXPECT_PRED2(Near, Picture(380, 300), kTownRundown);
    // The wide house again: the later plot on it stays on top.
    ASSERT_TRUE(g_MapMgr.DrawPlotToScreen(pWide));
    EXPECT_PRED2(Near, Picture(250, 300), kPlayer);
    EXPECT_PRED2(Near, Picture(300, 300), kTownRundown);
    EXPECT_PRED2(Near, Picture(420, 300), kGrass);
}

TEST_F(MapDisplayTest, RecordMakesThePictureAgain)
{
    Town();
    CMapDisplay& d = g_MapMgr.m_MapDisplay;
    unsigned char rec[MAPDISPLAY_RECORD_SIZE];
    ASSERT_EQ(d.Save(rec), rec + sizeof(rec));
    EXPECT_STREQ(reinterpret_cast<char*>(rec + 128), "MAPS_HOUSES_SNOW");
    Paint(Images()->GetImage(MAPDISPLAY_PICTURE_SET, 0), 0);
    CMapDisplay other;
    ASSERT_EQ(other.Load(rec), rec + sizeof(rec));
    EXPECT_TRUE(other.IsValid());
    EXPECT_PRED2(Near, Pixel(Images()->GetImage(MAPDISPLAY_PICTURE_SET, 0), 9, 9), kGrass);
    unsigned char again[MAPDISPLAY_RECORD_SIZE];
    other.Save(again);
    EXPECT_EQ(std::memcmp(rec, again, sizeof(rec)), 0);
    // The load does not touch the house image manager's theme.
    g_HouseImageMgr.SetTheme("Rain");
    other.Load(rec);
    EXPECT_STREQ(g_HouseImageMgr.GetTheme(), "RAIN");
    // Its background gone, the record does not load.
    g_RezMgr.Close();
    EXPECT_EQ(other.Load(rec), nullptr);
    // Never set up: no picture to make.
    CMapDisplay empty;
    empty.Save(rec);
    EXPECT_NE(empty.Load(rec), nullptr);
    EXPECT_FALSE(empty.IsValid());
}

TEST_F(MapDisplayTest, DecorationSprites)
{
    Png("MAPS/DECOR/FOUNTAIN/00.png", kTown);
    Png("MAPS/DECOR/FOUNTAIN/01.png", kPlayer);
    OpenArchive();
    CDynamicMgr* pObjects = m_Kel.GetDynamicMgr();
    auto count = [&]()
    {
        int n = 0;
        CDynamicWalk walk(pObjects);
        while (CDynamic* p = walk.Next())
            n += p->GetID() == MAPSPRITE_ID;
        return n;
    };
    CMapSprite s;
    EXPECT_FALSE(s.Init(1, 2, 3, "", "GAME_CYCLE100", -1)); // an empty "Image"
    EXPECT_FALSE(s.Init(1, 2, 3, nullptr, "GAME_CYCLE100", -1));
    EXPECT_TRUE(s.Init(-999, -999, 0, "maps_decor_fountain", "GAME_CYCLE100", -1)); // no "x"
    EXPECT_FALSE(s.IsAdded());
    EXPECT_EQ(count(), 0);
    // Lower-case names find the upper-case set; one image or the loop.
    ASSERT_TRUE(s.Init(100, 200, 4, "maps_decor_fountain", "game_cycle100", 1));
    EXPECT_STREQ(s.m_szImage, "MAPS_DECOR_FOUNTAIN");
    EXPECT_STREQ(s.m_szAni, "GAME_CYCLE100");
    EXPECT_TRUE(s.IsAdded());
    EXPECT_EQ(s.Add(1), nullptr); // already added
    EXPECT_EQ(count(), 1);
    std::string sLong(200, 'x');
    CMapSprite longName;
    EXPECT_TRUE(longName.Init(5, 5, 0, sLong.c_str(), sLong.c_str(), -1));
    EXPECT_EQ(std::strlen(longName.m_szImage), 127u);
    EXPECT_FALSE(longName.IsAdded()); // no such set
    // The record: round trip, and a load that re-adds the loop.
    unsigned char rec[MAPSPRITE_RECORD_SIZE];
    ASSERT_EQ(s.Save(rec), rec + sizeof(rec));
    CMapSprite loaded;
    ASSERT_EQ(loaded.Load(rec), rec + sizeof(rec));
    EXPECT_TRUE(loaded.IsAdded());
    EXPECT_EQ(count(), 2);
    unsigned char again[MAPSPRITE_RECORD_SIZE];
    loaded.Save(again);
    EXPECT_EQ(std::memcmp(rec, again, sizeof(rec)), 0);
    longName.Save(rec);
    CMapSprite missing;
    EXPECT_EQ(missing.Load(rec), rec + sizeof(rec));
    EXPECT_FALSE(missing.IsAdded());
    // A new plots file takes the old decorations away.
    ASSERT_TRUE(g_MapMgr.InitPlotsFromInfo(CVekInfo()));
    m_Kel.UpdateObjects(1);
    EXPECT_EQ(count(), 0);
}

} // namespace
