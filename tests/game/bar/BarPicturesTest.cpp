// The bar over the sample data's archive, its texts and fonts, with the test
// menu: the prints of the bar and of the plate, the plate as drawn and the
// workers header resting, raised, current and flashed, against goldens in
// data/bar (a missing golden is written and the test fails once).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawPng.h"
#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/core/GameMgr.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/Logics.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/town/FrameGlobals.h"
#include "game/town/Player.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "platform/PlatEvents.h"
#include "platform/window/PlatInput.h"
#include "tests/game/bar/BarTestMenu.h"
#include "tests/support/KelStart.h"
#include "tests/support/Golden.h"
#include "tools/tvtool/TvSurfaceRows.h"

namespace
{

const char* const kGoldens = TV_TEST_DATA "/../data/bar/";

std::string ReadAll(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return f ? ss.str() : std::string();
}

// Compares with the golden (tests/support/Golden.h).
void Golden(const std::string& name, const std::string& actual)
{
    EXPECT_TRUE(tvtest::SameBytesAsGolden(actual, kGoldens + name));
}

// A w x h region of a surface at (x, y) as PNG bytes.
std::string Png(CDirectSurf* pSurf, int x, int y, int w, int h)
{
    std::vector<uint8_t> px;
    EXPECT_TRUE(tvtool::ReadSurfaceRows(*g_Kel.GetDirectDrawMgr(), *pSurf, x + w, y + h, px));
    std::vector<uint8_t> crop((size_t)w * h * 4);
    for (int r = 0; r < h; ++r)
        std::memcpy(&crop[(size_t)r * w * 4], &px[((size_t)(y + r) * (x + w) + x) * 4],
                    (size_t)w * 4);
    std::string tmp = "/tmp/bar_png_" + std::to_string(::getpid());
    EXPECT_TRUE(DDraw_WritePng(tmp.c_str(), crop.data(), w, h, w * 4));
    std::string s = ReadAll(tmp);
    std::remove(tmp.c_str());
    return s;
}

// Forgets every text and value of the store (earlier tests load their own).
void ClearTexts()
{
    CVekBaseList& types = g_VekInfo.GetTypes();
    while (CVekBaseListElem* p = types.GetFirst())
    {
        types.Delete(p);
        delete static_cast<CVekInfoType*>(p);
    }
}

std::string Lines(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& l : v)
        s += l + "\n";
    return s;
}

class BarPictures : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_RezMgr.Open(TV_BINARY_DIR "/game/data/TOVARRA5.rez", true, false));
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 1024, 768, KELFLAG_NOSOUND));
        g_Kel.GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
        // As the game loads them: each picture decoded when first drawn.
        g_Kel.GetImageMgr()->SetDeferDecoding(TRUE);
        g_Kel.GetImageMgr()->AddImageSets(g_RezMgr.GetDirFromPath("GAME/IMAGES"), "GAME", "_");
        ClearTexts();
        ASSERT_TRUE(g_VekInfo.Load("info\\game.vkf", &g_VekRezWrapRezMgr));
        ASSERT_TRUE(g_VekInfo.Load("info\\lang-english.vkf", &g_VekRezWrapRezMgr));
        const char* pTexts = "[string]\nID=VIS_TESTMENU_HEADER\nval=TEST MENU\n"
                             "[string]\nID=VIS_TESTMENU_LABEL\nval=Rent:\n"
                             "[string]\nID=VIS_TESTMENU_METER\nval=Working...\n";
        ASSERT_TRUE(g_VekInfo.LoadFromBuf(pTexts, (long)std::strlen(pTexts)));
        g_VekText.Init(&g_VekInfo, &g_VekRezWrapRezMgr, nullptr, true);
        GeneralLogics_Register();
        Bar_Register();
        AddLogics(&g_Kel);
        BarMenu_SetMaker(BARMENU_MONEY, &CBarTestMenu::Make);
        BarMenu_SetMaker(BARMENU_WORKERS, &CBarTestMenu::Make);
        m_Gui.Init(nullptr, nullptr);
        g_LivePlay.pOtherGui = &m_Gui;
        g_nPlaySubState = PLAYSUB_PLAY;
        g_dwGameTime = 0;
        Cursor(10, 10);
        g_Player.Clear();
        g_Player.AddMoney(12500, false);
        g_Player.AddWorkers(8);
        g_Player.AddSickWorkers(1);
        g_Player.AddMaterials(2400);
        BarPlate_SetObserver(&m_Plate);
        ASSERT_TRUE(g_Bar.Init(1, 1));
    }
    void TearDown() override
    {
        g_Bar.Term();
        BarPlate_SetObserver(nullptr);
        m_Gui.Term();
        g_LivePlay.pOtherGui = nullptr;
        BarMenu_SetMaker(BARMENU_MONEY, nullptr);
        BarMenu_SetMaker(BARMENU_WORKERS, nullptr);
        g_nPlaySubState = 0;
        g_VekText.Term();
        g_Kel.Term();
        g_RezMgr.Close();
        ClearTexts();
    }
    static void Cursor(int x, int y)
    {
        plat::PostMouseMove(x, y);
        plat::FlushAllEvents();
        g_GameFrame.xCursor = x;
        g_GameFrame.yCursor = y;
    }
    void Frame()
    {
        g_dwGameTime += 16;
        g_Bar.Update();
        g_Kel.UpdateObjects(1);
    }
    // The workers header as the screen shows it.
    std::string Header()
    {
        CPageMgr* pPages = g_Kel.GetPageMgr();
        pPages->GetWorkPage()->Fill(0);
        g_Kel.DrawDynamicObjects();
        return Png(pPages->GetWorkPage()->GetSurface(), 245 - 80, 618 - 25, 160, 50);
    }

    CVekGuiMgr m_Gui;
    CBarPlateLines m_Plate;
};

TEST_F(BarPictures, TheTestMenusPrintsAndPlate)
{
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    Cursor(485, 694);
    Frame();
    Frame();
    Golden("print_bar.txt", Lines(Bar_Describe()));
    Golden("print_plate.txt", Lines(m_Plate.m_Lines));
    CImage* pPlate = CBarMenuBase::GetPlateImage();
    ASSERT_NE(nullptr, pPlate);
    Golden("plate.png", Png(pPlate->GetSurface(), 0, 0, pPlate->GetWidth(), pPlate->GetHeight()));
}

TEST_F(BarPictures, TheWorkersHeaderRestingRaisedCurrentAndFlashed)
{
    g_Bar.SetMenu(BARMENU_MONEY, false);
    Frame();
    Golden("header_resting.png", Header());
    Cursor(245, 618);
    Frame();
    Golden("header_raised.png", Header());
    Cursor(10, 10);
    g_Bar.DoTabFlash(g_Bar.GetTab(BARTAB_WORKERS));
    Frame();
    Frame();
    Golden("header_flashed.png", Header());
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    Frame();
    Golden("header_current.png", Header());
}

} // namespace
