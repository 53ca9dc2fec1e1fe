// The shire map: its file, and on a memory engine what Draw shows by the
// career's highest open level, the caption under the mouse and the caption
// box's place, and the rain stopped and turned to sheep.
#include <gtest/gtest.h>

#include <string>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "cpp/UtilsSprites.h"
#include "game/presentation/GeneralLogics.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/front/ShireMgr.h"
#include "game/front/ShireState.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

namespace
{

// Tests the village from its text to its sprites. The file test reads plots and decorations back
// from a manager of its own. The engine tests load a small village into g_ShireMgr, set in g_User
// how far the career is open, call Draw and count the sprites by id after a frame. The rain is
// driven through free functions and two global flags, which TearDown clears so that one test's
// rain does not reach the next. The clock is faked, so time passes only in Frame.
bool Load(CShireMgr& shire, const std::string& s)
{
    return shire.LoadPlotsFromText(s.data(), s.size());
}

TEST(ShireFile, PlotsFromZeroSpritesFromOne)
{
    CShireMgr shire;
    ASSERT_TRUE(Load(shire, "[Config]\nLandscapeLevel=15\n[Plot 0]\nx=10\ny=20\nz=3\nModel=8\n"
                            "Level=4\nHoverMsg=VIS_A\nHoverDir=2\n[Plot 45]\nx=1\n[Sprite 1]\n"
                            "x=5\ny=6\nImage=SET\nFrame=2\n[Sprite 2]\ny=6\nImage=SET\n"));
    EXPECT_EQ(15, shire.GetLandscapeLevel());
    // The text gives no UpgradeLevel, and the default of 999 lies far above the career's levels,
    // so no upgrade would show.
    EXPECT_EQ(999, shire.GetUpgradeLevel());
    const sShireSprite* p = shire.GetPlot(0);
    EXPECT_EQ(10, p->x);
    EXPECT_EQ(8, p->nModel);
    EXPECT_EQ(4, p->nLevel);
    EXPECT_EQ("VIS_A", p->sHoverMsg);
    EXPECT_EQ(2, p->nHoverDir);
    // Plot 45 is one past the last, and its x=1 must not spill into plot 44, which keeps the -1 of
    // a plot the text never names.
    EXPECT_EQ(-1, shire.GetPlot(44)->x);
    EXPECT_EQ(-1, shire.GetPlot(1)->nHoverDir);
    EXPECT_EQ(nullptr, shire.GetPlot(45));
    // "Sprite 1" fills decoration 0; a missing x is -999; the default program.
    EXPECT_EQ(5, shire.GetDecoration(0)->x);
    EXPECT_EQ(2, shire.GetDecoration(0)->nFrame);
    EXPECT_EQ(-999, shire.GetDecoration(1)->x);
    EXPECT_EQ(-1, shire.GetDecoration(1)->nFrame);
    EXPECT_EQ("GAME_CYCLE100", shire.GetDecoration(1)->sAni);
    EXPECT_EQ(nullptr, shire.GetDecoration(52));
    EXPECT_FALSE(Load(shire, ""));
    // The load that failed must not have emptied the plots first.
    EXPECT_EQ(10, shire.GetPlot(0)->x);
}

class ShireEngine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        tvtest::FakeNow() = 1000;
        ASSERT_TRUE(tvtest::StartEngine(g_Kel, 320, 240, KELFLAG_NOSOUND, &tvtest::ReadFakeClock));
        GeneralLogics_Register();
        ShireState_Register();
        AddLogics(&g_Kel);
        // The town code is given the engine separately. TearDown takes it back before the engine
        // ends, so that it is not left pointing at one that has stopped.
        Town_SetEngine(&g_Kel);
        CImageMgr* pImages = g_Kel.GetImageMgr();
        for (int m : {1, 8})
        {
            const std::string set = "MAPS_HOUSES_NORMAL_HOUSE" + std::to_string(m);
            for (int i = 0; i <= 3; i++)
                pImages->AddImage(40, 30, set.c_str(), i, 0);
            pImages->AddImage(40, 30, (set + "_LANDSCAPE").c_str(), 0, 0);
            pImages->AddImage(40, 30, (set + "_ANI").c_str(), 1, 0);
        }
        pImages->AddImage(40, 30, "MAPS_HOUSES_NORMAL_HOUSE1_UPGRADEPART", 7, 0);
        pImages->AddImage(10, 10, "DECO", 0, 0);
        pImages->AddImage(10, 10, "DECO", 1, 0);
        pImages->AddImage(200, 60, "SHIRE_BOXES", 0, 0);
        pImages->AddImage(200, 60, "SHIRE_BOXES", 1, 0);
        pImages->AddImage(8, 8, "GAME_SPECIALFX_RAIN", 0, 0);
        pImages->AddImage(8, 8, "SHIRE_SPRITES_ANISHEEP", 0, 0);
        g_dwGameTime = 0;
        g_dwDeltaTime = 0;
        g_User.Init("Tester");
        // The Level values are spread so that the cases of the draw test fall between them: plots
        // at 0, 10 and 12, decorations at 0 and 11, landscapes at 15 and upgrades at 20. The
        // second decoration leaves out x and is not drawn at any of these levels.
        ASSERT_TRUE(Load(g_ShireMgr,
                         "[Config]\nLandscapeLevel=15\nUpgradeLevel=20\n"
                         "[Plot 0]\nx=100\ny=100\nz=50\nModel=1\nLevel=0\nHoverMsg=VIS_A\n"
                         "HoverDir=2\nHoverOffsetX=10\n"
                         "[Plot 1]\nx=200\ny=100\nz=50\nModel=8\nLevel=10\n"
                         "[Plot 2]\nx=200\ny=200\nz=50\nModel=1\nLevel=12\n"
                         "[Sprite 1]\nx=100\ny=100\nz=90\nImage=DECO\nFrame=1\nLevel=0\n"
                         "HoverMsg=VIS_B\n[Sprite 2]\ny=50\nImage=DECO\nFrame=0\nLevel=0\n"
                         "[Sprite 3]\nx=50\ny=50\nImage=DECO\nLevel=11\n"));
    }
    void TearDown() override
    {
        g_ShireMgr.Term();
        g_Kel.GetDynamicMgr()->RemoveAll();
        Town_SetEngine(nullptr);
        g_Kel.Term();
        CKelObj::SetClock(nullptr);
        g_User.Term();
        g_bStopShireRain = g_bStartShireRain = false;
    }
    // The fake clock, the game's time and the frame's length move together before the objects run,
    // so logics that read different ones agree.
    void Frame(DWORD ms)
    {
        tvtest::FakeNow() += ms;
        g_dwGameTime += ms;
        g_dwDeltaTime = ms;
        g_Kel.UpdateObjects(1);
    }
    // The career open up to the level.
    void OpenTo(int nLevel)
    {
        // Levels below nLevel are marked passed, 2, and nLevel itself open, 1; what lies above
        // keeps the status it had, so a lower level needs a new user first.
        for (int i = 1; i <= nLevel; i++)
            g_User.SetLevelStatus(LEVELTRACK_CAREER, i, i == nLevel ? 1 : 2);
    }
    int Count(DWORD dwId) { return g_Kel.GetDynamicMgr()->GetNumIDs(dwId); }
    // Null for a brand of 0 as well as for a sprite that is gone, so callers check the result
    // before using it.
    CSprite* Brand(DWORD dw)
    {
        return dw ? g_Kel.GetDynamicMgr()->GetSpriteFromBrand(dw) : nullptr;
    }
};

TEST_F(ShireEngine, DrawByTheCareersHighestOpenLevel)
{
    // With level 10 open, the plots at 0 and 10 show and the one at 12 does not. One decoration of
    // three shows, since the second has no x and the third waits for level 11. With just level 1
    // open, even the things at level 0 stay away.
    struct Case
    {
        int nOpen;
        int nHouses, nAnis, nDecorations;
        bool bLandscape, bUpgrade;
    } cases[] = {
        // Level 2 locked: only the background.
        {1, 0, 0, 0, false, false},
        {10, 2, 2, 1, false, false},
        {15, 3, 3, 2, true, false},
        {20, 3, 3, 2, true, true},
    };
    for (const Case& c : cases)
    {
        g_User.Init("Tester");
        OpenTo(c.nOpen);
        // The bonus track in play changes nothing.
        g_Level.Chosen.nTrack = LEVELTRACK_BONUS;
        g_ShireMgr.Draw(nullptr);
        Frame(0);
        // Houses, landscapes and upgrades share one sprite id, so their counts add up: with level
        // 20 open, 3 houses, 3 landscapes and 3 upgrades make 9. Model 8's upgrade counts too,
        // although it has no picture.
        const int nExtra = (c.bLandscape ? c.nHouses : 0) + (c.bUpgrade ? c.nHouses : 0);
        EXPECT_EQ(c.nHouses + nExtra, Count(EFFECT_SPRITE_ID)) << c.nOpen;
        EXPECT_EQ(c.nAnis, Count(SHIRE_ANI_ID)) << c.nOpen;
        EXPECT_EQ(c.nDecorations, Count(SHIRE_DECORATION_ID)) << c.nOpen;
        if (c.bUpgrade)
        {
            // Model 1's part is frame 7; model 8 has no parts: no picture.
            CSprite* p1 = Brand(g_ShireMgr.GetPlot(0)->dwUpgradeBrand);
            CSprite* p8 = Brand(g_ShireMgr.GetPlot(1)->dwUpgradeBrand);
            ASSERT_NE(nullptr, p1);
            ASSERT_NE(nullptr, p8);
            EXPECT_EQ(7, p1->GetImageIndex());
            // 61 is the plot's z of 50 plus 11, which lifts the part over the house.
            EXPECT_EQ(61, p1->GetZ());
            EXPECT_EQ(nullptr, p8->GetImage());
        }
        g_Kel.GetDynamicMgr()->RemoveAll();
        // Clear must leave the loaded plots alone, because the next case draws them without
        // loading the text again.
        g_ShireMgr.Clear();
    }
    g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
    // Term removes every sprite the village shows.
    g_ShireMgr.Draw(nullptr);
    Frame(0);
    // Without this check, a Draw that showed nothing would also pass the count of zero after Term.
    EXPECT_GT(Count(EFFECT_SPRITE_ID), 0);
    g_ShireMgr.Term();
    Frame(0);
    EXPECT_EQ(0, Count(EFFECT_SPRITE_ID) + Count(SHIRE_ANI_ID) + Count(SHIRE_DECORATION_ID));
}

TEST_F(ShireEngine, CaptionsPlotsFirstAndTheBoxPlace)
{
    OpenTo(10);
    g_ShireMgr.Draw(nullptr);
    Frame(0);
    // The house and the decoration overlap at (100, 100): the plot wins.
    sShireSprite* r = g_ShireMgr.GetHoverMsg(100, 100);
    // The decoration has the greater z, 90 against the house's 50, so a choice by depth would have
    // given VIS_B.
    ASSERT_EQ(g_ShireMgr.GetPlot(0), r);
    EXPECT_EQ(nullptr, g_ShireMgr.GetHoverMsg(5, 5));
    // A caption whose key has no text shows no box.
    CSprite* pBox = g_Kel.GetDynamicMgr()->AddSprite(SHIRE_CAPTION_ID, 2, 2, SHIRE_CAPTION_Z,
                                                     "ShireHoverBarLogic", 0);
    ASSERT_NE(nullptr, pBox);
    pBox->SetImage("SHIRE_BOXES", 0);
    pBox->SetDrawFlag(DRAWFLAG_ALPHA);
    pBox->SetAlphaValue(255);
    // The box's logic finds its caption through m_pData1. The key VIS_A has no text here, so the
    // frame must leave the state at 0 and the alpha and picture set above as they are.
    pBox->GetLogic()->m_pData1 = r;
    Frame(25);
    EXPECT_EQ(0u, pBox->GetLogic()->GetState());
    EXPECT_EQ(255, pBox->GetAlphaValue());
    EXPECT_EQ(0, pBox->GetImageIndex());
    EXPECT_FALSE(MakeSign(pBox, nullptr));
}

TEST_F(ShireEngine, RainStoppedThenSheep)
{
    Shire_AddRain(false);
    EXPECT_EQ(SHIRE_RAIN_DROPS, Count(SHIRE_RAIN_ID));
    Frame(25);
    CSprite* p = g_Kel.GetDynamicMgr()->GetSpriteFromID(SHIRE_RAIN_ID);
    ASSERT_NE(nullptr, p);
    EXPECT_STREQ("GAME_SPECIALFX_RAIN", p->GetImageSet()->GetName());
    EXPECT_TRUE(p->IsFlagSet(OBJFLAG_NOHIT));
    Shire_StopRain();
    // Sheep at once again: the drops falling keep falling, as sheep next.
    Shire_AddRain(true);
    // No frame runs between the stop and the new rain, so the stop is taken back before a drop can
    // act on it. That is why the first drops live on and the count doubles.
    EXPECT_FALSE(g_bStopShireRain);
    EXPECT_EQ(2 * SHIRE_RAIN_DROPS, Count(SHIRE_RAIN_ID));
    // 200 frames of 25 ms are 5 seconds, enough for drops to land. A landed drop starts again
    // instead of going, so the count holds while the pictures change.
    for (int i = 0; i < 200; i++)
        Frame(25);
    EXPECT_EQ(2 * SHIRE_RAIN_DROPS, Count(SHIRE_RAIN_ID));
    int nSheep = 0;
    CDynamicWalk walk(g_Kel.GetDynamicMgr(), true);
    while (CDynamic* q = walk.Next())
        if (auto* s = dynamic_cast<CSprite*>(q))
            if (s->GetID() == SHIRE_RAIN_ID && s->GetImageSet() &&
                std::string(s->GetImageSet()->GetName()) == "SHIRE_SPRITES_ANISHEEP")
                nSheep++;
    // The second batch makes at most SHIRE_RAIN_DROPS sheep by itself, so a higher count proves
    // that some of the first drops came back as sheep. It does not ask that they all have.
    EXPECT_GT(nSheep, SHIRE_RAIN_DROPS);
    // Stopped: every drop goes as it lands.
    Shire_StopRain();
    // 10 seconds this time, so that a drop which had just started again at the stop can still
    // finish its fall.
    for (int i = 0; i < 400; i++)
        Frame(25);
    EXPECT_EQ(0, Count(SHIRE_RAIN_ID));
    EXPECT_FALSE(Shire_ExistRain());
}

} // namespace
