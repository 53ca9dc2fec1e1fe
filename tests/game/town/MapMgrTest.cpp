// The town: files, placement, appeal, rent, and its record.
#include <cstring>
#include <string>
#include <vector>

#include "game/town/MapMgr.h"
#include "game/town/TownRandom.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "lib/VekInfo/VekInfo.h"
#include "tests/game/town/MapTestUtil.h"

using MapMgrTest = MapTest;

namespace
{

// The && runs the town's set-up only when the text parses, so false can come from either step.
// Section numbers in the text start at 1, plot indexes at 0.
bool Plots(const std::string& text)
{
    CVekInfo info;
    return info.LoadFromBuf(text.c_str(), static_cast<long>(text.size())) &&
           g_MapMgr.InitPlotsFromInfo(info);
}

// Needs plots in the town first: with none the layout is refused, as the end of PlotsFileEdges
// checks.
bool Layout(const std::string& text)
{
    CVekInfo info;
    return info.LoadFromBuf(text.c_str(), static_cast<long>(text.size())) &&
           g_MapMgr.InitLayoutFromInfo(info);
}

// Save returns the address just past the last byte it wrote, which must be the end of the buffer.
// The check is an EXPECT because a fatal ASSERT cannot be used in a function that returns a value.
std::vector<unsigned char> SaveTown()
{
    std::vector<unsigned char> rec(MAPMGR_RECORD_SIZE);
    EXPECT_EQ(g_MapMgr.Save(rec.data()), rec.data() + rec.size());
    return rec;
}

} // namespace

TEST_F(MapMgrTest, PlotsFileEdges)
{
    std::string text = "[Plots]\nNumPlots=3\n[Plot 1]\nxMap=100\nyMap=100\n";
    for (int j = 1; j <= 100; j++)
        text += "xPath" + std::to_string(j) + "=" + std::to_string(j) + "\nyPath" +
                std::to_string(j) + "=-" + std::to_string(j) + "\n";
    // Section 2 is dropped because its yMap is one above 32767, and section 3 loses its first path
    // point because x is one below -32767. Three sections therefore give two plots, and xPath2
    // becomes point 0.
    text += "[Plot 2]\nxMap=200\nyMap=32768\n[Plot 3]\nxMap=32767\nyMap=32767\nxPath1=-32768\n"
            "yPath1=5\nxPath2=-32767\nyPath2=32767\n";
    ASSERT_TRUE(Plots(text));
    ASSERT_EQ(g_MapMgr.GetNumPlots(), 2);
    const CMapPlot* a = g_MapMgr.GetPlotAtIndex(0);
    EXPECT_EQ(a->GetNumPathPoints(), 100);
    EXPECT_EQ(a->GetPathPoint(99)->x, 100);
    const CMapPlot* b = g_MapMgr.GetPlotAtIndex(1);
    EXPECT_EQ(b->GetMapX(), 32767); // section 3 takes the next index
    ASSERT_EQ(b->GetNumPathPoints(), 2);
    EXPECT_EQ(b->GetPathPoint(0)->x, -32767);
    // A path point's y is kept 40 greater than the file's, so 32767 becomes 32807. The save and
    // load below must accept that value too.
    EXPECT_EQ(b->GetPathPoint(1)->y, 32767 + 40);
    EXPECT_EQ(g_MapMgr.GetPlotAtIndex(2), nullptr);
    // The town at the edges of the map saves and loads.
    ASSERT_TRUE(Layout("[Player Plots]\nHouseModel1=1\n"));
    std::vector<unsigned char> rec = SaveTown();
    EXPECT_EQ(g_MapMgr.Load(rec.data()), rec.data() + rec.size());
    // No plots: no layout.
    g_MapMgr.Term();
    EXPECT_FALSE(Layout("[Plot 1]\nModel=1\n"));
}

TEST_F(MapMgrTest, PlacementStopsWhenFreePlotsRunOut)
{
    ASSERT_TRUE(Plots("[Plots]\nNumPlots=5\n[Plot 1]\nxMap=1\nyMap=1\n[Plot 2]\nxMap=2\nyMap=1\n"
                      "[Plot 3]\nxMap=3\nyMap=1\n[Plot 4]\nxMap=4\nyMap=1\n[Plot 5]\nxMap=5\n"
                      "yMap=1\n"));
    // Plots 5 and 1 are fixed, which leaves indexes 1 to 3 free. HouseModel1 asks for two billion
    // houses and must end after filling those three; the negative count adds none and the rundown
    // houses find no plot left.
    ASSERT_TRUE(Layout("[Plot 5]\nModel=3\nOwner=1\nRundown=1\n[Plot 1]\nModel=0\nPrime=1\n"
                       "[Player Plots]\nHouseModel1=2000000000\nHouseModel2=-5\n"
                       "[Game Plots]\nRundownModel2=2000000000\n"));
    const CMapPlot* fixed = g_MapMgr.GetPlotAtIndex(4);
    EXPECT_EQ(fixed->GetOwner(), OWNER_PLAYER);
    EXPECT_EQ(fixed->GetState(), PLOTSTATE_RUNDOWN);
    EXPECT_TRUE(fixed->GetHouse()->IsRundown());
    EXPECT_EQ(g_MapMgr.GetPlotAtIndex(0)->GetPrime(), 99);
    for (int i = 1; i <= 3; i++)
        EXPECT_EQ(g_MapMgr.GetPlotAtIndex(i)->GetHouseModel(), 1);
    // Every plot once: the free ones, then the fixed ones in their order.
    const int* seq = g_MapMgr.GetSequenceArray();
    // The layout names Plot 5 before Plot 1, yet index 0 comes before index 4: fixed plots follow
    // plot order, not the order of their sections. A -1 ends the list.
    EXPECT_EQ(seq[3], 0);
    EXPECT_EQ(seq[4], 4);
    EXPECT_EQ(seq[5], -1);
    bool seen[3] = {};
    for (int i = 0; i < 3; i++)
    {
        // The order of the free plots is left open, so each one seen is marked. The range check
        // must be fatal because seq[i] - 1 indexes the array of three marks.
        ASSERT_TRUE(seq[i] >= 1 && seq[i] <= 3);
        seen[seq[i] - 1] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(MapMgrTest, DeveloperLooseLayoutMustLoad)
{
    // A plot has to exist, or the layout would be refused for want of plots and the file would not
    // matter.
    Build(1);
    m_Services.m_bDevMode = true;
    g_bLoadLayoutFromFile = true;
    RezData_SetDataDir("/nonexistent-tovarra5-data/");
    EXPECT_FALSE(g_MapMgr.InitLayout("Level05"));
    // The request to load from a file is used up even when the load fails.
    EXPECT_FALSE(g_bLoadLayoutFromFile);
    // The data directory outlives the test, so it is set back here. The checks above are EXPECTs,
    // so a failed one still reaches this call.
    RezData_SetDataDir(nullptr);
}

TEST_F(MapMgrTest, AppealOfPlotsAndHouses)
{
    CMapPlot& park = Build(26); // Formal Park
    park.SetStateSpecial(PLOTSTATE_PARKDIRTY);
    EXPECT_EQ(CMapMgr::GetAppealForPlot(&park), -20);
    park.SetStateSpecial(PLOTSTATE_ASSIGNING);
    EXPECT_EQ(CMapMgr::GetAppealForPlot(&park), -5);
    park.SetStateSpecial(PLOTSTATE_NORMAL);
    CMapPlot& house = Build(1);
    house.GetHouse()->SetLandscaped(true);
    house.GetHouse()->SetPaintColor(2);
    // Landscaping alone gives this model 5, so the paint and the smoking state cancel out in the 5
    // expected below.
    house.SetStateSpecial(PLOTSTATE_SMOKING);
    CMapPlot& doomed = Build(2);
    // A stale value that the count must replace: a house whose demolition has started ends at 0.
    doomed.GetHouse()->SetAppeal(40);
    ASSERT_TRUE(doomed.GetJob()->Init(2, JOBTYPE_DEMOLISH, 0, 0, 9000, 1, false));
    doomed.GetJob()->StartJob();
    CMapPlot& lot = Build(0);
    lot.GetHouse()->SetLandscaped(true);
    // The park's 20 and the house's 5; the lot's 5 stays its own.
    EXPECT_EQ(g_MapMgr.CalculateNeighborhoodAppeal(), 25);
    EXPECT_EQ(house.GetHouseAppeal(), 5);
    EXPECT_EQ(doomed.GetHouseAppeal(), 0);
    EXPECT_EQ(lot.GetHouse()->GetLotAppeal(), 5);
    // A house being demolished whose job has not started still counts.
    doomed.GetJob()->m_bStarted = false;
    doomed.GetHouse()->SetRundown(true);
    EXPECT_EQ(g_MapMgr.CalculateNeighborhoodAppeal(), 15);
}

TEST_F(MapMgrTest, RentBonusAndNetWorth)
{
    CMapPlot& a = Build(1);
    Build(1).SetStateSpecial(PLOTSTATE_DAMAGED);
    Build(2, OWNER_PRIVATE);
    // Two player houses at 750 make the potential 1500. The private house adds nothing to either
    // sum.
    g_Player.m_nMoney = 1000;
    // A damaged house adds its potential rent but is not collected.
    EXPECT_EQ(g_MapMgr.GetPotentialRentForPlayer(&g_Player), 1500);
    EXPECT_EQ(g_MapMgr.GetCollectableRentForPlayer(&g_Player), 750);
    EXPECT_EQ(g_MapMgr.GetIncomeBonus(&g_Player, 1234), 0);
    Build(HOUSEMODEL_TAXOFFICE);
    // Ten percent of 1234 is 123.4, cut to 123. The hotel below brings the bonus to 246.
    EXPECT_EQ(g_MapMgr.GetIncomeBonus(&g_Player, 1234), 123);
    EXPECT_EQ(g_MapMgr.GetIncomeBonus(nullptr, 1234), 0);
    EXPECT_EQ(g_MapMgr.GetCollectableRentForPlayer(&g_Player), 750 + 150);
    Build(38); // a hotel
    EXPECT_EQ(g_MapMgr.GetIncomeBonus(&g_Player, 1234), 246);
    EXPECT_EQ(g_MapMgr.CalculateCollectablePlayerNetWorth(), 1000 + 2 * 50000);
    EXPECT_EQ(g_MapMgr.CalculatePotentialPlayerNetWorth(), 1000 + 50000);
    // Takes the last 50000 out of the potential worth, so that amount was this house's.
    a.SetStateSpecial(PLOTSTATE_FORSALE);
    EXPECT_EQ(g_MapMgr.CalculatePotentialPlayerNetWorth(), 1000);
}

TEST_F(MapMgrTest, RecordRoundTripsAndRefusesDamage)
{
    ASSERT_TRUE(Plots("[Plots]\nNumPlots=3\n[Plot 1]\nxMap=100\nyMap=100\n[Plot 2]\nxMap=200\n"
                      "yMap=100\nxPath1=-10\nyPath1=20\n[Plot 3]\nxMap=300\nyMap=100\n"
                      "[Sprites]\nNumSprites=1\n[Sprite 1]\nx=5\ny=6\nImage=a_b\n"));
    ASSERT_TRUE(Layout("[Plot 2]\nModel=21\n[Player Plots]\nHouseModel1=1\n"));
    // The display is not set up (no picture to make again); its names save as zeros.
    g_MapMgr.SetSelectedPlotIndex(1);
    ASSERT_TRUE(
        g_MapMgr.GetPlotAtIndex(0)->GetJob()->Init(0, JOBTYPE_REPAIR, 1, 0, 5000, 2, false));
    std::vector<unsigned char> rec = SaveTown();
    // The size is written out as a number, so a change to the record's layout fails here.
    ASSERT_EQ(rec.size(), 31676u);
    // Emptying the town and the call log first means that the plots and the loop seen afterwards
    // come from Load.
    g_MapMgr.Term();
    m_Services.TakeCalls();
    ASSERT_EQ(g_MapMgr.Load(rec.data()), rec.data() + rec.size());
    EXPECT_EQ(SaveTown(), rec);
    EXPECT_TRUE(Called("loop GAME_HOUSE_REPAIR 40"));

    const size_t kPlot1 = 4 + MAPPLOT_RECORD_SIZE;
    const size_t kSprites = 4 + 24 * MAPPLOT_RECORD_SIZE;
    // The tail holds the walk cursor, the selection, the hover and then 24 words of plot order.
    // Plot 2 is fixed, so its index 1 stands last of the three; writing 1 into the first entry
    // therefore repeats it.
    const size_t kTail = kSprites + 4 + 24 * MAPSPRITE_RECORD_SIZE;
    struct Case
    {
        const char* pWhat;
        size_t nOffset;
        uint32_t v;
        size_t nFill; // bytes of 'A' instead of the word
    } cases[] = {
        {"count above 24", 0, 25, 0},
        {"a gap: count 4", 0, 4, 0},
        {"another index in a slot", kPlot1, 2, 0},
        {"map x 0", kPlot1 + 4, 0, 0},
        {"map y above 32767", kPlot1 + 8, 32768, 0},
        {"state 29", kPlot1 + 12, 29, 0},
        {"no path points", kPlot1 + 52, 0, 0},
        {"101 path points", kPlot1 + 52, 101, 0},
        {"a path point too far", kPlot1 + 56, static_cast<uint32_t>(-32768), 0},
        {"a house of another plot", kPlot1 + MAPPLOT_FIXED_SIZE, 0, 0},
        {"a job of another plot", 4 + MAPPLOT_FIXED_SIZE + HOUSE_RECORD_SIZE, 1, 0},
        {"sprites of another plot", kPlot1 + MAPPLOT_RECORD_SIZE - 4, 0, 0},
        {"a dead slot's index", 4 + 3 * MAPPLOT_RECORD_SIZE, 3, 0},
        {"map sprites 25", kSprites, 25, 0},
        {"an unterminated name", kSprites + 4 + 12, 0, 128},
        {"walk cursor past the end", kTail, 4, 0},
        {"selection not live", kTail + 4, 3, 0},
        {"hover below -1", kTail + 8, static_cast<uint32_t>(-2), 0},
        {"order repeats a plot", kTail + 12, 1, 0},
        {"order beyond the plots", kTail + 12 + 3 * 4, 0, 0},
        {"order missing an entry", kTail + 12 + 2 * 4, static_cast<uint32_t>(-1), 0},
        {"an unterminated display name", kTail + 12 + 96 + 8 + 64, 0, 64},
    };
    for (const Case& c : cases)
    {
        std::vector<unsigned char> bad = rec;
        if (c.nFill)
            std::memset(bad.data() + c.nOffset, 'A', c.nFill);
        else
            SetWordAt(bad.data(), c.nOffset, c.v);
        m_Services.TakeCalls();
        // The live town equals rec at this point. An unchanged save and an empty call log show
        // that a refused record is turned down before the town or its sounds are touched.
        EXPECT_EQ(g_MapMgr.Load(bad.data()), nullptr) << c.pWhat;
        EXPECT_EQ(SaveTown(), rec) << c.pWhat;
        EXPECT_TRUE(m_Services.TakeCalls().empty()) << c.pWhat;
    }
    // A live plot may hold a cleared house and a cleared job.
    std::vector<unsigned char> lot = rec;
    // The same word was refused above when it held 0, another plot's index; -1 marks a cleared
    // house and is accepted.
    SetWordAt(lot.data(), kPlot1 + MAPPLOT_FIXED_SIZE, static_cast<uint32_t>(-1));
    EXPECT_NE(g_MapMgr.Load(lot.data()), nullptr);
}

TEST_F(MapMgrTest, HouseImageSetsByTheme)
{
    // The display's names as its set-up makes them.
    std::strcpy(g_MapMgr.m_MapDisplay.m_szHouseSet, "MAPS_HOUSES_SNOW");
    std::strcpy(g_MapMgr.m_MapDisplay.m_szCommonSet, "GAME_HOUSES_MODELS_COMMON");
    m_Services.TakeCalls();
    EXPECT_EQ(g_MapMgr.GetHouseLandscapeImageSet(3, OWNER_PRIVATE), nullptr);
    g_MapMgr.GetHousePaintImageSet(5);
    g_MapMgr.GetHouseUpgradePartImageSet(2, 7, OWNER_PLAYER);
    g_MapMgr.GetHouseHarvestImageSet(42);
    // The calls are compared in order. Landscape tries the house's own images twice before the
    // themed name, paint goes straight to the common set, and the harvest name carries no model
    // number.
    std::vector<std::string> expected = {"house images 3 kinds 40",
                                         "house images 3 kinds 16",
                                         "image set MAPS_HOUSES_SNOW_HOUSE3_LANDSCAPE_NONE",
                                         "image set GAME_HOUSES_MODELS_COMMON_HOUSE5_PAINT",
                                         "house images 2 kind 2048",
                                         "house images 2 kind 4096",
                                         "image set MAPS_HOUSES_SNOW_HOUSE2_UPGRADEPART",
                                         "image set GAME_HOUSES_MODELS_COMMON_HARVEST"};
    EXPECT_EQ(m_Services.TakeCalls(), expected);
}
