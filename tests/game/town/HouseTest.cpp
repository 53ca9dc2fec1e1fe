/*
 * Tests a town building's rules: ownership, rent, value and tax, upgrades, damage, timed events
 * and the saved record. Buildings mostly come from the fixture's headless town, which also
 * supplies facts a house does not hold itself, such as a prime location or a startable upgrade.
 * The level description provides the intervals, and the services and the town log their calls, so
 * a test can check what a change announced as well as what it left in the house. TakeCalls hands
 * over the log and empties it.
 */
#include <cstring>
#include <vector>

#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "cpp/UtilsText.h"
#include "lib/VekInfo/VekInfo.h"
#include "game/town/TownRandom.h"
#include "tests/game/town/TownTestUtil.h"

class HouseTest : public TownTest
{
protected:
    // A building of the model on a new plot of the headless town.
    CHouse& Build(int nModel, int nOwner = OWNER_PLAYER)
    {
        int nPlot = m_Town.AddHouse(nModel, nOwner);
        // An EXPECT is used because the fatal ASSERT macros return without a value and cannot
        // stand in a function that returns a reference.
        EXPECT_GE(nPlot, 0);
        return *m_Town.GetHouse(nPlot);
    }
    // Gives each listed slot the first variant for the house's model, then switches it on. A
    // failed ASSERT here leaves only this helper; the calling test goes on.
    static void Activate(CHouse& h, std::vector<int> slots)
    {
        for (int s : slots)
        {
            ASSERT_TRUE(h.GetUpgrade(s)->Init(HD_GetUpgradeID(h.GetModel(), s, 0)));
            h.SetUpgradeActive(s, true);
        }
    }
};

TEST_F(HouseTest, InitRefusesAndOwnerChangesReset)
{
    CHouse h;
    EXPECT_FALSE(h.Init(-1, 1, OWNER_PLAYER));
    EXPECT_FALSE(h.Init(0, 1, 2));
    ASSERT_TRUE(h.Init(3, 1, OWNER_PRIVATE));
    // One Update adds the frame time to the house's age, which makes it 40. A change of owner has
    // to clear that together with the two flags.
    g_dwDeltaTime = 40;
    h.Update();
    h.SetTaxed();
    h.SetInspected();
    h.SetOwner(OWNER_PRIVATE); // the same owner keeps them
    EXPECT_EQ(h.GetExistTime(), 40u);
    EXPECT_TRUE(h.IsTaxed() && h.IsInspected());
    h.SetOwner(7); // ignored
    EXPECT_EQ(h.GetOwner(), OWNER_PRIVATE);
    h.SetOwner(OWNER_PLAYER);
    EXPECT_EQ(h.GetExistTime(), 0u);
    EXPECT_FALSE(h.IsTaxed() || h.IsInspected());
    h.SetAppeal(-120);
    // Both appeals are held between -95 and 95.
    EXPECT_EQ(h.GetAppeal(), -95);
    h.SetLotAppeal(300);
    EXPECT_EQ(h.GetLotAppeal(), 95);
}

TEST_F(HouseTest, MoneyRulesRoundInSinglePrecision)
{
    struct Case
    {
        const char* pWhat;
        int nModel;
        std::vector<int> slots;
        bool bPrime, bRundown;
        int nAppeal, nCompounds;
        int nRent, nValue, nTax, nLowBall, nOfferLess;
    };
    // Value is the base plus active slots, halved when rundown, times 1.2 when prime, times 100 +
    // appeal percent, cut down to a multiple of 50. The rundown chalet: 6200000, 3100000, 3720000,
    // and 5 % of that is 186000. Tax is 10 % plus 5 for each compound, cut to a multiple of 500:
    // the palace owes 35 % of 2688000 = 940800, so 940500. The two offers are 70 % and 85 % of the
    // value, cut to 50.
    const Case cases[] = {
        {"bungalow", 1, {}, false, false, 0, 0, 750, 50000, 5000, 35000, 42500},
        {"palace, three slots, appeal 40, five compounds",
         6,
         {0, 1, 2},
         false,
         false,
         40,
         5,
         64400,
         2688000,
         940500,
         1881600,
         2284800},
        {"mansion, prime, appeal 95",
         5,
         {0, 1, 2},
         true,
         false,
         95,
         4,
         57900,
         1965600,
         589500,
         1375900,
         1670750},
        // 6,200,000 x 195 loses its last digits in single precision: 12,089,950, not 12,090,000.
        {"chalet, four slots, appeal 95",
         38,
         {0, 1, 2, 3},
         false,
         false,
         95,
         0,
         0,
         12089950,
         1208500,
         8462950,
         10276450},
        {"grand hotel, prime, appeal 95",
         39,
         {0, 1, 2, 3},
         true,
         false,
         95,
         0,
         0,
         27144000,
         2714000,
         19000800,
         23072400},
        {"chalet, rundown, prime, appeal -95",
         38,
         {0, 1, 2, 3},
         true,
         true,
         -95,
         3,
         0,
         186000,
         46500,
         130200,
         158100},
        {"livestock farm, five slots, prime, appeal 95",
         43,
         {0, 1, 2, 3, 4},
         true,
         false,
         95,
         0,
         0,
         666900,
         66500,
         466800,
         566850},
        {"bank ignores appeal", 7, {}, true, false, 95, 1, 0, 1800000, 270000, 1260000, 1530000},
        {"rundown house earns nothing", 1, {0}, false, true, 0, 0, 0, 26500, 2500, 18550, 22500},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pWhat);
        CHouse& h = Build(c.nModel);
        for (int s : c.slots)
        {
            // The slots take the same id whatever the model, so the case table needs to list only
            // slot numbers.
            ASSERT_TRUE(h.GetUpgrade(s)->Init(HOUSE_MAX_UPGRADE_ID));
            h.SetUpgradeActive(s, true);
        }
        m_Town.SetPrime(h.GetPlotIndex(), c.bPrime);
        h.SetRundown(c.bRundown);
        h.SetAppeal(c.nAppeal);
        // Written directly, so that the tax figures do not depend on the timing rules tested
        // further down.
        h.m_nTaxCompounds = c.nCompounds;
        EXPECT_EQ(h.GetRent(0), c.nRent);
        EXPECT_EQ(h.GetValue(0), c.nValue);
        EXPECT_EQ(h.GetTaxAmount(), c.nTax);
        EXPECT_EQ(h.GetLowBallPrice(), c.nLowBall);
        EXPECT_EQ(h.GetOfferLessPrice(), c.nOfferLess);
    }
    // The adjustment adds to the own appeal, clamped: 95 + 25 stays 95 (195 %).
    CHouse& h = Build(3);
    h.SetAppeal(95);
    EXPECT_EQ(h.GetValue(25), 292500);
    // The adjustment works in the other direction too: 95 - 95 = 0 leaves the plain rent of 3000.
    EXPECT_EQ(h.GetRent(-95), 3000);
    // Tax on a 150000 house with two compounds: 20 %.
    h.SetAppeal(0);
    h.m_nTaxCompounds = 2;
    EXPECT_EQ(h.GetTaxAmount(), 30000);
}

TEST_F(HouseTest, NextUpgradeFigures)
{
    CHouse& h = Build(2);
    Activate(h, {0});
    // The base rent of 1500 plus 200 for slot 0.
    EXPECT_EQ(h.GetRent(0), 1700);
    // The whole sum at the appeal 2 the slot adds: 2000 and 87000 at 102 %.
    EXPECT_EQ(h.GetNextUpgradeRent(1, 0), 2025);
    EXPECT_EQ(h.GetNextUpgradeRent(0, 0), 1700); // already active
    EXPECT_EQ(h.GetNextUpgradeRent(9, 0), 1700); // no such slot
    // 102 % of 87000 is 88740, cut to 88700.
    EXPECT_EQ(h.GetNextUpgradeValue(1), 88700);
    // A rundown house earns nothing but shows the next slot's rent.
    h.SetRundown(true);
    EXPECT_EQ(h.GetRent(0), 0);
    // Only the slot's own rent counts here: 102 % of 300 is 306, cut to 300.
    EXPECT_EQ(h.GetNextUpgradeRent(1, 0), 300);
    EXPECT_EQ(h.GetNextUpgradeValue(1), 47900); // 40000 + 7000 at 102 %
    // At the maximum the next figures are the current ones.
    h.SetRundown(false);
    Activate(h, {1, 2});
    EXPECT_TRUE(h.AreUpgradesAtMax());
    EXPECT_FALSE(h.CanUpgradeAgain());
    EXPECT_EQ(h.GetNextUpgradeRent(3, 0), h.GetRent(0));
    EXPECT_EQ(h.GetNextUpgradeValue(3), h.GetValue(0));
    EXPECT_EQ(h.GetUpgradeLevelID(), HD_GetUpgradeID(2, 2, 0));
    EXPECT_EQ(h.GetAppealBonusForUpgrade(), 5);
    // Buildings earn no rent; hotels and farms neither.
    EXPECT_EQ(Build(37).GetNextUpgradeRent(0, 0), 0);

    // The base figures alone: a rundown house's rent is halved here, not 0.
    h.SetRundown(true);
    h.SetAppeal(20);
    m_Town.SetPrime(h.GetPlotIndex(), true);
    EXPECT_EQ(h.GetRentWithoutUpgrades(0), 1075);   // 1500: 750, 900, 1080 -> step 25
    EXPECT_EQ(h.GetValueWithoutUpgrades(0), 54000); // 75000: 37500, 45000, 54000
    // Model 7 ignores appeal, so even an adjustment of 60 leaves the base value.
    EXPECT_EQ(Build(7).GetValueWithoutUpgrades(60), 1500000);
}

TEST_F(HouseTest, IncUpgradeLevelActivatesTheNextSlotWhileAllowed)
{
    CHouse& h = Build(1);
    for (int i = 0; i < 3; i++)
        EXPECT_TRUE(h.IncUpgradeLevel());
    // A bungalow has three slots, so the fourth call is refused and the level stays at 3. Model 9
    // has none to activate.
    EXPECT_FALSE(h.IncUpgradeLevel());
    EXPECT_EQ(h.GetUpgradeLevel(), 3);
    EXPECT_FALSE(Build(9).IncUpgradeLevel());
}

TEST_F(HouseTest, UpgradeLimitsOfFarms)
{
    CHouse& farm = Build(42);
    for (int s = 0; s < 3; s++)
    {
        farm.GetUpgrade(s)->Init(HD_GetFarmUpgradeID(42, s));
        farm.SetUpgradeActive(s, true);
    }
    EXPECT_TRUE(farm.AreUpgradesAtMax()); // not landscaped: 3 is its maximum
    // Being at the maximum and being able to upgrade again are separate answers: this farm gives
    // yes to both, because landscaping would raise its limit.
    EXPECT_TRUE(farm.CanUpgradeAgain());
    EXPECT_EQ(farm.GetFirstUnownedUpgradeLevel(), 3);
    farm.SetLandscaped(true);
    EXPECT_FALSE(farm.AreUpgradesAtMax());
    EXPECT_EQ(Build(1).GetFirstUnownedUpgradeLevel(), 0);
    EXPECT_FALSE(Build(8).CanUpgradeAgain());
    // The first startable variant or slot, as the town answers.
    EXPECT_EQ(farm.GetAvailbleUpgradeVariant(0), -1);
    m_Town.m_nStartableVariant = 0;
    // Farms and houses answer in different terms. The farm returns the slot to fill, 3, while the
    // house below returns the variant number the town gave, 1.
    EXPECT_EQ(farm.GetAvailbleUpgradeVariant(0), 3);
    m_Town.m_nStartableVariant = 1;
    EXPECT_EQ(Build(4).GetAvailbleUpgradeVariant(0), 1);
    EXPECT_EQ(Build(8).GetAvailbleUpgradeVariant(0), -1);
}

TEST_F(HouseTest, UpgradeSlotsAndNames)
{
    CHouseUpgrade u;
    // Valid ids run from 1 to 65, and both neighbours of that range are refused.
    EXPECT_FALSE(u.Init(0));
    EXPECT_FALSE(u.Init(66));
    ASSERT_TRUE(u.Init(65));
    u.SetActive(true);
    EXPECT_FALSE(u.Init(0)); // refused: unchanged
    EXPECT_EQ(u.GetUpgradeID(), 65);
    EXPECT_TRUE(u.IsActive());
    EXPECT_STREQ(u.GetName(), "None"); // the default key, missing here
    const char kTexts[] = "[string]\nID=VIS_HOUSE_UPGRADE_4BR_LEVEL2_OPTION3\nval=Sun Room\n"
                          "[string]\nID=VIS_FARM_LIVESTOCK_UPGRADE_OPTION5\nval=Stable\n"
                          "[string]\nID=VIS_COLOR_LIGHTBLUE\nval=Sky\n";
    ASSERT_TRUE(g_VekInfo.LoadFromBuf(kTexts, static_cast<long>(std::strlen(kTexts))));
    // Slots and variants count from 0 in code but from 1 in the text keys, so slot 1, variant 2 of
    // model 4 reads LEVEL2_OPTION3.
    ASSERT_TRUE(u.Init(HD_GetUpgradeID(4, 1, 2)));
    EXPECT_STREQ(u.GetName(), "Sun Room");
    ASSERT_TRUE(u.Init(64));
    EXPECT_STREQ(u.GetName(), "Stable");
    EXPECT_STREQ(CHouse::GetPaintColorNameForText(2), "Sky");
    // Colors end at 8. An unknown color, category or damage type gives an empty string and not
    // null, so callers can print the result directly.
    EXPECT_STREQ(CHouse::GetPaintColorNameForText(9), "");
    EXPECT_STREQ(CHouse::GetPaintColorNameForCode(8), "blue");
    EXPECT_STREQ(CHouse::GetDamageCategoryName(3), "structural");
    EXPECT_STREQ(CHouse::GetDamageCategoryName(5), "");
    EXPECT_STREQ(CHouse::GetDamageTypeName(1), "major");
    EXPECT_STREQ(CHouse::GetDamageTypeName(2), "");

    char set[64];
    int nFrame = -1;
    CHouse& h = Build(3, OWNER_PRIVATE);
    ASSERT_TRUE(h.GetDefaultPictureSet(set, sizeof(set), nFrame));
    EXPECT_STREQ(set, "GAME_BAR_HOUSES_MODELS_HOUSE3");
    EXPECT_EQ(nFrame, 0);
    Activate(h, {2});
    // With an active upgrade the picture comes from another set, and the frame is the id of that
    // upgrade instead of 0.
    h.GetDefaultPictureSet(set, sizeof(set), nFrame);
    EXPECT_STREQ(set, "GAME_BAR_HOUSES_MODELS_HOUSE3_UPGRADES_NONE");
    EXPECT_EQ(nFrame, HD_GetUpgradeID(3, 2, 0));
}

TEST_F(HouseTest, TaxCompounding)
{
    CHouse& h = Build(1);
    m_Town.SetSelected(h.GetPlotIndex());
    g_LevelMgr.GetLevelDesc()->TaxesCompoundIntervalSecs = 30;
    // One millisecond short of the 30 s interval: no compound yet, and nothing is announced.
    h.UpdateCompoundTaxes(29999);
    EXPECT_EQ(h.GetTaxCompounds(), 0);
    EXPECT_TRUE(m_Services.TakeCalls().empty());
    // Only whole intervals count: 100000 / 30000 gives 3. The jump from 0 to 3 in one call is
    // announced once, not three times.
    h.UpdateCompoundTaxes(100000);
    EXPECT_EQ(h.GetTaxCompounds(), 3);
    EXPECT_EQ(m_Services.TakeCalls(),
              (std::vector<std::string>{"cue HouseSounds_TaxesCompound", "bar datachange"}));
    EXPECT_EQ(m_Town.TakeCalls(), std::vector<std::string>{"plot 0 compound ani"});
    h.UpdateCompoundTaxes(3000000); // never above 5
    EXPECT_EQ(h.GetTaxCompounds(), 5);
    // The count is already at its limit, so this call is silent. The two entries checked next come
    // from the call before it.
    h.UpdateCompoundTaxes(3000000);
    EXPECT_EQ(m_Services.TakeCalls().size(), 2u);
    // An interval of 0 leaves the compounds alone.
    CHouse& other = Build(1);
    g_LevelMgr.GetLevelDesc()->TaxesCompoundIntervalSecs = 0;
    other.UpdateCompoundTaxes(100000);
    EXPECT_EQ(other.GetTaxCompounds(), 0);
    EXPECT_TRUE(m_Services.TakeCalls().empty());
}

TEST_F(HouseTest, RandomDamageOnlyForUndamagedHouses)
{
    // A fixed seed makes the 200 draws the same on each run.
    g_TownRandom.SRand(11);
    EXPECT_FALSE(Build(8).SetRandomDamage());
    CHouse& h = Build(2);
    int nRepeats = 0;
    for (int i = 0; i < 200; i++)
    {
        int nLast = h.m_nLastDamageCategory;
        ASSERT_TRUE(h.SetRandomDamage());
        EXPECT_GE(h.GetDamageCategory(), 1);
        EXPECT_LE(h.GetDamageCategory(), 4);
        EXPECT_EQ(h.GetDamageType(), 1);
        EXPECT_EQ(h.m_nLastDamageCategory, h.GetDamageCategory());
        EXPECT_FALSE(h.SetRandomDamage()); // already damaged
        // A house that was just damaged must not get the same category again so soon. With four
        // categories, plain draws would repeat about 50 times in 200.
        nRepeats += h.GetDamageCategory() == nLast ? 1 : 0;
        // Clearing resets the category, which is what allows the next round to set damage again.
        h.ClearDamage();
        EXPECT_EQ(h.GetDamageType(), 1); // the type stays
    }
    // Without the redraws a quarter would repeat the last category.
    EXPECT_LE(nRepeats, 1);
}

TEST_F(HouseTest, DormantParkAndShopRules)
{
    g_LevelMgr.GetLevelDesc()->ParkDirtyFirstTimeSecs = 1;
    g_LevelMgr.GetLevelDesc()->ParkDirtyIntervalSecs = 5;
    CHouse& park = Build(23);
    int nPark = park.GetPlotIndex();
    // The time must be passed, not just reached: 1000 is not enough for an interval of 1 s, 1001
    // is.
    EXPECT_FALSE(park.UpdateDirtyPark(nPark, 1000));
    EXPECT_TRUE(park.UpdateDirtyPark(nPark, 1001));
    EXPECT_EQ(m_Town.GetPlotState(nPark), PLOTSTATE_PARKDIRTY);
    m_Town.SetPlotState(nPark, PLOTSTATE_NORMAL);
    // After the first event the 5 s interval applies, and 4000 falls short of it.
    EXPECT_FALSE(park.UpdateDirtyPark(nPark, 4000)); // the interval now
    Build(20);                                       // a Stone Mason keeps parks clean
    // 9000 is past the interval, so only the new building can explain the refusal.
    EXPECT_FALSE(park.UpdateDirtyPark(nPark, 9000));

    g_LevelMgr.GetLevelDesc()->HelpWantedMaxEvents = 1;
    g_LevelMgr.GetLevelDesc()->HelpWantedFirstTimeSecs = 1;
    CHouse& shop = Build(27);
    int nShop = shop.GetPlotIndex();
    // The time that the town reports for the job on this plot. The shop must keep it, because the
    // job is ended when the help-wanted state begins.
    m_Town.m_dwJobTime = 1234;
    m_Town.TakeCalls();
    EXPECT_FALSE(shop.UpdateHelpWanted(nShop, 1000));
    EXPECT_TRUE(shop.UpdateHelpWanted(nShop, 1001));
    EXPECT_EQ(shop.GetJobSaveTime(), 1234u);
    // The shop is the third building, after the park and the mason, hence plot 2. The job ends
    // before the state changes.
    EXPECT_EQ(m_Town.TakeCalls(),
              (std::vector<std::string>{"plot 2 job ended", "plot 2 state 13"}));
    m_Town.SetPlotState(nShop, PLOTSTATE_NORMAL);
    // One event was allowed and one has happened, so no elapsed time is long enough.
    EXPECT_FALSE(shop.UpdateHelpWanted(nShop, 99999)); // at the level's maximum
}

TEST_F(HouseTest, RecordRoundTripsByteForByte)
{
    CHouse h;
    ASSERT_TRUE(h.Init(7, 43, OWNER_PLAYER));
    h.SetDamage(4, 1);
    h.m_nLastDamageCategory = 2;
    h.SetOfferInfo(123456, 0);
    // The top bit is set, so a step that treated the time as a signed or smaller number would
    // show.
    h.m_dwExistTime = 0xFEDCBA98u;
    h.m_nCompoundDamage = 3;
    h.m_nTaxCompounds = 5;
    h.SetTaxed();
    h.SetHasPermit();
    h.SetAppeal(-95);
    h.SetLotAppeal(95);
    h.SetPaintColor(8);
    h.SetLandscaped(true);
    h.SetLightning();
    h.m_nDirtyCount = 2;
    h.m_nHelpWantedCount = 3;
    h.m_dwJobSaveTime = 29999;
    h.SetRundown(true);
    h.GetUpgrade(4)->Init(64);
    h.SetUpgradeActive(4, true);
    h.GetUpgrade(1)->Init(61);

    // Four spare bytes follow each record and take part in the comparison.
    unsigned char a[HOUSE_RECORD_SIZE + 4] = {}, b[HOUSE_RECORD_SIZE + 4] = {};
    ASSERT_EQ(h.Save(a), a + HOUSE_RECORD_SIZE);
    EXPECT_EQ(WordAt(a, 8 * 4), 0xFEDCBA98u); // exist time after the offer owner
    // The upgrades follow the rundown flag in word 23 with two words per slot, so the id of slot 4
    // is at 24 + 4 x 2 = 32.
    EXPECT_EQ(WordAt(a, 32 * 4), 64u);
    CHouse back;
    ASSERT_EQ(back.Load(a), a + HOUSE_RECORD_SIZE) << Town_GetLoadError();
    ASSERT_EQ(back.Save(b), b + HOUSE_RECORD_SIZE);
    EXPECT_EQ(std::vector<unsigned char>(a, a + sizeof(a)),
              std::vector<unsigned char>(b, b + sizeof(b)));
    EXPECT_EQ(h.Save(nullptr), nullptr);
    EXPECT_EQ(back.Load(nullptr), nullptr);
}

TEST_F(HouseTest, DamagedRecordsAreRefusedChangingNothing)
{
    CHouse good;
    ASSERT_TRUE(good.Init(2, 5, OWNER_PLAYER));
    unsigned char rec[HOUSE_RECORD_SIZE];
    good.Save(rec);
    struct Case
    {
        int nWord;
        int nValue;
    };
    // Word number and bad value. Many lie one step past a limit: model 45, owner 2, appeal 96 and
    // -96, six tax compounds, color 9, upgrade id 66.
    const Case cases[] = {
        {1, 45}, {1, -1},  {2, 2},    {3, 5},  {4, 2},   {5, -1},  {9, 4},
        {10, 6}, {15, 96}, {16, -96}, {17, 9}, {24, 66}, {32, -1},
    };
    CHouse h;
    // Plot and model differ from those in the record, so a load that gave up halfway would be
    // noticed.
    ASSERT_TRUE(h.Init(9, 1, OWNER_PRIVATE));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nWord);
        unsigned char bad[HOUSE_RECORD_SIZE];
        // Each case starts from the good record, so exactly one word is wrong.
        std::copy(rec, rec + sizeof(rec), bad);
        SetWordAt(bad, c.nWord * 4, static_cast<uint32_t>(c.nValue));
        // Cleared first, so that the message checked below must come from this load and not from
        // the previous case.
        Town_ClearLoadError();
        EXPECT_EQ(h.Load(bad), nullptr);
        EXPECT_STRNE(Town_GetLoadError(), "");
        EXPECT_EQ(h.GetPlotIndex(), 9);
        EXPECT_EQ(h.GetModel(), 1);
    }
    // Any non-zero boolean word reads as true.
    SetWordAt(rec, 23 * 4, 7);
    ASSERT_NE(h.Load(rec), nullptr);
    EXPECT_TRUE(h.IsRundown());
}
