// The job-in-progress menu: each job type's meter, caption, header and
// lines; the types without a plate; the meter sprite; the deferred way back
// once the job is over.
#include <gtest/gtest.h>

#include "cpp/UtilsFormat.h"
#include "game/bar/menus/BarMenuJobInProgress.h"
#include "game/town/HouseData.h"
#include "game/town/HouseUpgrade.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Sprite.h"
#include "tests/game/bar/BarMenuFixture.h"

namespace
{

using Rows = std::vector<std::string>;

// Adds one helper to the shared bar fixture, which puts a running job on a plot. The tests start
// the job first, then call Open(16) for the job-in-progress menu, and read back what was drawn
// through Texts, PlateLine or m_Plate.
class BarMenuJobTest : public BarMenuTest
{
protected:
    // The selected plot runs a job of the type with the data word.
    static void Job(CMapPlot& plot, int nType, int nData)
    {
        // An ASSERT leaves only the function it stands in. If Init fails, StartJob is skipped and
        // the failure is recorded, but the calling test runs on.
        ASSERT_TRUE(plot.GetJob()->Init(plot.GetPlotIndex(), nType, nData, 0, 10000, 0, false));
        plot.StartJob();
    }
};

TEST_F(BarMenuJobTest, PlatePerJobType)
{
    struct Case
    {
        int nType;
        const char* suffix;
        const char* caption;
        // Null when the type draws no header line. The rent line is then expected at t[1] instead
        // of t[2].
        const char* header;
        // Null when neither rent nor value is expected. Only this key is tested, so a row that
        // sets it must set valueKey too.
        const char* rentKey;
        const char* valueKey;
        // Goes into both GetRent and GetValue, so the plate must show the amounts with this
        // adjustment rather than the plain ones.
        int nAdjust;
    };
    // Each row fixes how many texts the plate holds. Inspecting gives four: caption, header, rent
    // and value. Painting has no header and gives three, and harvest has no amounts and gives two.
    const Case cases[] = {
        {JOBTYPE_DEMOLISH, "DEMOLISHING", "VIS_JOB_IN_PROGRESS_15", "VIS_JOB_IN_PROGRESS_6",
         "VIS_GENERAL_RENTAL_INCOME", "VIS_GENERAL_HOUSE_VALUE", 0},
        {JOBTYPE_INSPECT, "INSPECTING", "VIS_JOB_IN_PROGRESS_17", "VIS_JOB_IN_PROGRESS_7",
         "VIS_GENERAL_RENTAL_INCOME", "VIS_GENERAL_HOUSE_VALUE", 0},
        {JOBTYPE_PAINT, "PAINTING", "VIS_JOB_IN_PROGRESS_18", nullptr, "VIS_GENERAL_PAINTED_INCOME",
         "VIS_GENERAL_PAINTED_VALUE", 5},
        {JOBTYPE_LANDSCAPE, "LANDSCAPING", "VIS_JOB_IN_PROGRESS_19", nullptr,
         "VIS_GENERAL_LANDSCAPED_INCOME", "VIS_GENERAL_LANDSCAPED_VALUE", 5},
        {JOBTYPE_RESTORE, "RESTORING", "VIS_JOB_IN_PROGRESS_22", nullptr,
         "VIS_GENERAL_RESTORED_INCOME", "VIS_GENERAL_RESTORED_VALUE", 10},
        {JOBTYPE_WATERRESPOND, "WATER", "VIS_JOB_IN_PROGRESS_23", "VIS_JOB_IN_PROGRESS_26",
         "VIS_GENERAL_RENTAL_INCOME", "VIS_GENERAL_HOUSE_VALUE", 5},
        {JOBTYPE_UTILITYCORESPOND, "UTILITYCO", "VIS_JOB_IN_PROGRESS_25", "VIS_JOB_IN_PROGRESS_27",
         "VIS_GENERAL_RENTAL_INCOME", "VIS_GENERAL_HOUSE_VALUE", 10},
        {JOBTYPE_MEDICRESPOND, "MEDIC", "VIS_JOB_IN_PROGRESS_25", "VIS_JOB_IN_PROGRESS_28",
         "VIS_GENERAL_RENTAL_INCOME", "VIS_GENERAL_HOUSE_VALUE", 0},
        {JOBTYPE_HARVEST, "HARVEST", "VIS_JOB_IN_PROGRESS_30", "VIS_JOB_IN_PROGRESS_29", nullptr,
         nullptr, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.suffix);
        CMapPlot& house = Build(1);
        // Only the restore row starts from a rundown house. The flag is written for the other rows
        // as well, so none depends on what the row before left behind.
        house.GetHouse()->SetRundown(c.nType == JOBTYPE_RESTORE);
        g_MapMgr.SetSelectedPlot(&house);
        Job(house, c.nType, 0);
        ASSERT_TRUE(Open(16));
        EXPECT_NE("",
                  PlateLine(std::string("frame GAME_BAR_METERS_") + c.suffix + " 2 at (625,67)"));
        Rows t = Texts();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(c.caption, t[0]);
        // Index of the next expected text after the caption. It moves on only if a header is
        // present, so the amount checks below serve both layouts.
        size_t i = 1;
        if (c.header)
        {
            EXPECT_EQ(std::string(c.header) + " " + house.GetHouse()->GetName(), t[i++]);
        }
        if (c.rentKey)
        {
            CHouse* p = house.GetHouse();
            // The restore plate promises the amounts of the restored house, so the flag is cleared
            // before the expected ones are worked out. The texts were already taken into t and
            // don't change with it.
            p->SetRundown(false);
            // Checks that nothing follows the value line, and also guards the reads of t[i] and
            // t[i + 1].
            ASSERT_EQ(i + 2, t.size());
            EXPECT_EQ(std::string(c.rentKey) + " " + Money(p->GetRent(c.nAdjust)), t[i]);
            EXPECT_EQ(std::string(c.valueKey) + " " + Money(p->GetValue(c.nAdjust)), t[i + 1]);
        }
        else
            EXPECT_EQ(i, t.size());
        // The meter shows the job's fill.
        CSprite* pMeter = g_Kel.GetDynamicMgr()->GetSpriteFromID(BARMENUJOB_METER_SPRITE_ID);
        ASSERT_TRUE(pMeter);
        ASSERT_TRUE(pMeter->GetImageSet());
        EXPECT_EQ(std::string("GAME_BAR_METERS_") + c.suffix, pMeter->GetImageSet()->GetName());
        // The menu is closed before the job ends, because a job ending under an open menu queues a
        // message. The update pass comes before the next row looks up a sprite under the same ID.
        g_Bar.SetMenu(BARMENU_NONE, false);
        g_Kel.UpdateObjects(1);
        house.TermJob();
    }
}

TEST_F(BarMenuJobTest, ConstructionOnALotNamesTheModel)
{
    // The two models take the two branches below: one shows rent and house value, the other a
    // single building value.
    for (int nModel : {2, 8})
    {
        SCOPED_TRACE(nModel);
        CMapPlot& lot = Lot();
        // For a construction job the data word is the model to be built, and the header takes its
        // name from that model since the lot has no house to name.
        Job(lot, JOBTYPE_CONSTRUCT, nModel);
        ASSERT_TRUE(Open(16));
        Rows t = Texts();
        int nPlot = lot.GetPlotIndex();
        Rows want = {"VIS_JOB_IN_PROGRESS_16",
                     std::string("VIS_JOB_IN_PROGRESS_3 ") + HD_GetNameForModel(nModel)};
        if (nModel == HOUSEMODEL_2BR)
        {
            want.push_back("VIS_GENERAL_RENTAL_INCOME " +
                           Money(HD_GetRentForModel(nPlot, HOUSEMODEL_2BR, 0)));
            want.push_back("VIS_GENERAL_HOUSE_VALUE " + Money(HD_GetValueForModel(nPlot, 2)));
        }
        else
            want.push_back("VIS_GENERAL_BUILDING_VALUE " + Money(HD_GetValueForModel(nPlot, 8)));
        // Comparing the whole list checks order and count too: four rows for the 2BR model, three
        // for the other.
        EXPECT_EQ(want, t);
        // The lot's own picture.
        EXPECT_NE("", PlateLine("frame GAME_BAR_HOUSES_MODELS_HOUSE0 1 at (64,63)"));
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuJobTest, RepairAndUpgradeHaveTheirOwnHeaderAndPicture)
{
    CMapPlot& house = Build(1);
    g_MapMgr.SetSelectedPlot(&house);
    // The damage has to be on the house before the menu opens, as the header shows its name. The
    // same 2 is the job's data word and the picture's frame.
    ASSERT_TRUE(house.SetHouseDamage(2, 0));
    Job(house, JOBTYPE_REPAIR, 2);
    ASSERT_TRUE(Open(16));
    Rows t = Texts();
    // Guards t[1]. The amounts that may follow are not checked here.
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(std::string("VIS_JOB_IN_PROGRESS_2 ") + house.GetHouse()->GetDamageName(), t[1]);
    EXPECT_NE("", PlateLine("frame GAME_BAR_MENUS_PICTURES_DAMAGES 2 at (64,63)"));
    g_Bar.SetMenu(BARMENU_NONE, false);
    house.TermJob();
    // An upgrade: its name, picture and the worth after it.
    CHouseUpgrade* pUpgrade = house.GetHouse()->GetUpgrade(2);
    ASSERT_TRUE(pUpgrade);
    // The slot is filled before the job starts, since the expected name and picture frame are both
    // read from this upgrade.
    ASSERT_TRUE(pUpgrade->Init(HD_GetUpgradeID(1, 2, 1)));
    // Here the data word is the upgrade slot, the same 2 that goes to GetUpgrade,
    // GetNextUpgradeRent and GetNextUpgradeValue.
    Job(house, JOBTYPE_UPGRADE, 2);
    ASSERT_TRUE(Open(16));
    EXPECT_EQ(
        (Rows{"VIS_JOB_IN_PROGRESS_13", std::string("VIS_JOB_IN_PROGRESS_1 ") + pUpgrade->GetName(),
              "VIS_GENERAL_UPGRADED_INCOME " + Money(house.GetHouse()->GetNextUpgradeRent(2, 0)),
              "VIS_GENERAL_UPGRADED_VALUE " + Money(house.GetHouse()->GetNextUpgradeValue(2))}),
        Texts());
    // The frame number is the upgrade's ID, not its slot.
    EXPECT_NE("", PlateLine("frame GAME_BAR_MENUS_PICTURES_UPGRADES " +
                            std::to_string(pUpgrade->GetUpgradeID())));
    g_Bar.SetMenu(BARMENU_NONE, false);
    house.TermJob();
    // A slot outside the house's: no plate beyond the meter.
    Job(house, JOBTYPE_UPGRADE, 7);
    ASSERT_TRUE(Open(16));
    // The caption is still drawn for such a slot; the header and both amounts drop out.
    EXPECT_EQ(Rows{"VIS_JOB_IN_PROGRESS_13"}, Texts());
}

TEST_F(BarMenuJobTest, JobsWithoutAPlateLeaveTheCleanPlate)
{
    for (int nType : {JOBTYPE_INTEREST, JOBTYPE_PROFIT})
    {
        CMapPlot& house = Build(1);
        g_MapMgr.SetSelectedPlot(&house);
        Job(house, nType, 0);
        ASSERT_TRUE(Open(16));
        // Compares every recorded line, so a caption, a header or a meter frame would fail the
        // test as well.
        EXPECT_EQ(Rows{"frame GAME_BAR_MENUS_HOUSE 3 at (589,61)"}, m_Plate.m_Lines) << nType;
        EXPECT_EQ(nullptr, CBarMenuJobInProgress::GetMeterSuffix(nType));
        g_Bar.SetMenu(BARMENU_NONE, false);
    }
}

TEST_F(BarMenuJobTest, LeavesDeferredOnceTheJobIsOver)
{
    CMapPlot& house = Build(1);
    g_MapMgr.SetSelectedPlot(&house);
    Job(house, JOBTYPE_INSPECT, 0);
    ASSERT_TRUE(Open(16));
    // A frame with the job still running must queue nothing. This shows that the message found
    // later comes from the job's end.
    Frame();
    EXPECT_TRUE(Queued().empty());
    house.TermJob();
    Frame();
    EXPECT_EQ(Rows{"45223 13"}, Queued());
    // The frame only queues the change. The menu stays current until the message is handled, so it
    // isn't torn down from within its own update.
    EXPECT_EQ(16, g_Bar.GetCurMenuType());
    // Without a selected plot the menu cannot open.
    g_Bar.SetMenu(BARMENU_NONE, false);
    g_MapMgr.ClearSelectedPlot();
    EXPECT_FALSE(Open(16));
}

} // namespace
