// The bar over the sample data's archive, its texts and fonts, with the test
// menu: the prints of the bar and of the plate, the plate as drawn and the
// workers header resting, raised, current and flashed, against goldens in
// data/bar (a missing golden is written and the test fails once); the money
// lines beside the button panel, in its font, clear of its picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawPng.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/bar/Bar.h"
#include "game/core/GameMgr.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/Logics.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/town/EventKinds.h"
#include "game/town/FrameGlobals.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"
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

// A menu that only draws, and the ink of each text it draws.
class CInkMenu : public CBarMenuBase, public CVekTextListener
{
public:
    struct Ink
    {
        std::string text;
        int nLastX; // the last column the letters and their shadow reach
        int nLines;
        int nLastY; // the last row they reach
    };
    const char* GetRezDir() override { return "TEST"; }
    void OnTextDrawn(const VekTextDrawn& d) override
    {
        m_Inks.push_back(Ink{d.pText, d.nRight - 1, 0, d.nBottom - 1});
    }
    // What the last text drew; nothing when it drew nothing.
    bool Last(Ink& ink)
    {
        if (m_Inks.empty())
            return false;
        ink = m_Inks.back();
        ink.nLines = g_VekText.GetLastNumLinesDrawn();
        m_Inks.clear();
        return true;
    }
    std::vector<Ink> m_Inks;
};

// The first plate column the navy button panel shows at, as the menus put
// it (its picture's first column neither clear nor the key colour,
// mid-height); -1 without its picture.
int PanelLeft(CInkMenu& menu)
{
    const int nPanelX = 589;
    CImage* pPanel = g_Kel.GetImageMgr()->GetImage("GAME_BAR_MENUS_HOUSE", 3);
    std::vector<uint8_t> px;
    if (!menu.DrawImage("GAME_BAR_MENUS_HOUSE", 3, nPanelX, 61) || !pPanel)
        return -1;
    const int w = pPanel->GetWidth(), h = pPanel->GetHeight();
    if (!tvtool::ReadSurfaceRows(*g_Kel.GetDirectDrawMgr(), *pPanel->GetSurface(), w, h, px))
        return -1;
    int nShown = 0;
    for (const uint8_t* p = &px[(size_t)(h / 2) * w * 4];
         nShown < w && (p[3] == 0 || (p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF)); p += 4)
        ++nShown;
    return nShown < w ? nPanelX - w / 2 + nShown : -1;
}

// The value and rent lines of the upgrade, paint, garden and offer plates
// at their lines, a cost and an offer line, and the offer paragraphs, at
// large amounts: each stays on its lines and ends short of the navy button
// panel, set no smaller than the smallest step.
TEST_F(BarPictures, MoneyLinesEndClearOfTheButtonPanel)
{
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    CInkMenu menu;
    const int nPanelLeft = PanelLeft(menu);
    ASSERT_GT(nPanelLeft, 0);
    CVekText::SetListener(&menu);
    struct Line
    {
        const char* key;
        int i;
    };
    const Line lines[] = {
        {"VIS_GENERAL_UPGRADED_INCOME", 1},   {"VIS_GENERAL_UPGRADED_VALUE", 2},
        {"VIS_GENERAL_PAINTED_INCOME", 1},    {"VIS_GENERAL_PAINTED_VALUE", 2},
        {"VIS_GENERAL_LANDSCAPED_INCOME", 1}, {"VIS_GENERAL_LANDSCAPED_VALUE", 2},
        {"VIS_GENERAL_RENTAL_INCOME", 1},     {"VIS_GENERAL_HOUSE_VALUE", 2},
        {"VIS_GENERAL_HOTEL_VALUE", 3},       {"VIS_GENERAL_RESTORED_VALUE", 4},
    };
    char szOwner[64];
    ASSERT_TRUE(CEventOffer::FormatOfferOwnerString(szOwner, sizeof(szOwner), OWNER_PRIVATE));
    CInkMenu::Ink ink;
    auto clear = [&](const std::string& what, int nLines)
    {
        ASSERT_TRUE(menu.Last(ink)) << what;
        EXPECT_LT(ink.nLastX, nPanelLeft - 2) << what << ": " << ink.text;
        EXPECT_EQ(nLines, ink.nLines) << what << ": " << ink.text;
    };
    for (int nMoney : {1000000, 9999999, 27144000, 999999999})
    {
        for (const Line& l : lines)
        {
            menu.DrawLineItemVkf_Money(l.i, l.key, nMoney);
            clear(l.key, 1);
        }
        menu.DrawLineItem_Cost(3, nMoney, true);
        clear("cost", 1);
        menu.DrawLineItem_Offer(4, nMoney, false);
        clear("offer", 1);
        char szPrice[32];
        Utils_FormatMoneyString(szPrice, nMoney);
        for (const char* pszKey : {"VIS_OFFER_1", "VIS_OFFER_4", "VIS_OFFER_7"})
        {
            char sz[256];
            vkfsprintf(sz, pszKey, (const char*)szOwner, (const char*)szPrice);
            menu.DrawLineItem_ParagraphBesidePanel(3, sz);
            clear(pszKey, 3);
        }
    }
    CVekText::SetListener(nullptr);
    // Each set no smaller than the smallest step; one that fits keeps its size.
    for (const std::string& l : m_Plate.m_Lines)
    {
        int nHeight = 0;
        if (std::sscanf(l.c_str(), "text (%*d,%*d)-(%*d,%*d) %d", &nHeight) == 1)
        {
            EXPECT_GE(nHeight, 550) << l;
        }
    }
    menu.DrawLineItemVkf_Money(1, "VIS_GENERAL_RENTAL_INCOME", 1700);
    ASSERT_FALSE(m_Plate.m_Lines.empty());
    EXPECT_NE(std::string::npos, m_Plate.m_Lines.back().find(") 950 ")) << m_Plate.m_Lines.back();
}

// A description however widened ends left of the button panel; one too
// long for its room (above the money meter, above a cost line, to the
// plate's foot) is set smaller until its lines end above that row, one that
// fits keeps its size.
TEST_F(BarPictures, ParagraphsEndLeftOfThePanelAndAboveTheirFoot)
{
    g_Bar.SetMenu(BARMENU_WORKERS, false);
    CInkMenu menu;
    const int nPanelLeft = PanelLeft(menu);
    ASSERT_GT(nPanelLeft, 0);
    struct Case
    {
        const char* name;
        int i, nExtra, nBottom;
        std::string text;
        int nHeight; // 0: set smaller
    } cases[] = {
        {"short, widened", 2, 56, 78, "Sells coffee to the town for a profit.", 950},
        {"long, above the meter", 2, 56, 78, "Stalls and traders: earns interest while it stands.",
         0},
        {"long, above a cost line", 1, 0, 76,
         "A bank advisor raises the interest this bank pays on your money by ten points.", 0},
        {"long, to the foot", 3, 0, BARMENU_PARAGRAPH_BOTTOM,
         "Lawns and tables for a day outside: the houses around it gain appeal.", 0},
    };
    CVekText::SetListener(&menu);
    for (const Case& c : cases)
    {
        m_Plate.m_Lines.clear();
        menu.DrawLineItem_Pagragraph(c.i, c.text.c_str(), c.nExtra, c.nBottom);
        CInkMenu::Ink ink;
        ASSERT_TRUE(menu.Last(ink)) << c.name;
        EXPECT_LT(ink.nLastX, nPanelLeft - 2) << c.name;
        ASSERT_EQ(1u, m_Plate.m_Lines.size()) << c.name;
        int nHeight = 0, nBottom = 0;
        ASSERT_EQ(2, std::sscanf(m_Plate.m_Lines[0].c_str(), "text (%*d,%*d)-(%*d,%d) %d", &nBottom,
                                 &nHeight))
            << m_Plate.m_Lines[0];
        EXPECT_EQ(c.nBottom, nBottom) << c.name;
        if (c.nHeight)
            EXPECT_EQ(c.nHeight, nHeight) << c.name;
        else
            EXPECT_LT(nHeight, 950) << c.name;
        EXPECT_LT(ink.nLastY, c.nBottom) << c.name << " at " << nHeight;
    }
    CVekText::SetListener(nullptr);
}

} // namespace
