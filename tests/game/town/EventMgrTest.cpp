// The timed events: the manager's gates and spacing, each kind's gates,
// attempt and forcing, and the record.
#include <vector>

#include "game/levels/LevelIdentity.h"
#include "game/town/EventMgr.h"
#include "game/town/MapMgr.h"
#include "tests/game/town/MapTestUtil.h"

class EventMgrTest : public MapTest
{
protected:
    void SetUp() override
    {
        MapTest::SetUp();
        Level(23, 0);
        g_EventMgr.Init();
        g_LevelInPlay.dwLevelTime = 1000000;
        g_Player.GetMoneyResGet().Init(0, 15000);
    }
    void TearDown() override
    {
        g_EventMgr.Term();
        MapTest::TearDown();
    }
    static void Level(int nLevel, int nMode)
    {
        g_Level.Chosen.nLevel = nLevel;
        g_Level.Chosen.nMode = nMode;
        g_LevelMgr.SetLevel(nLevel, nMode, g_Level.Chosen.nTrack);
    }
    // A plot of the player's that every picker may take: idle a minute, its
    // house standing ten minutes, its damage and harvest clocks run over.
    CMapPlot& Ready(int nModel, int nOwner = OWNER_PLAYER)
    {
        CMapPlot& p = Build(nModel, nOwner);
        Age(p);
        return p;
    }
    static void Age(CMapPlot& p)
    {
        p.m_dwStateTime = 60000;
        p.GetHouse()->m_dwExistTime = 600000;
        // A harvest overrun of more than 5 s is chosen without a coin toss.
        p.m_dwDamageInterval = p.m_dwHarvestInterval = 1000;
        p.m_dwDamageTime = 5000;
        p.m_dwHarvestTime = 7000;
    }
    static void AllTimers(DWORD dw)
    {
        for (int i = 0; i < EVENT_NUM_KINDS; i++)
            g_EventMgr.SetTimer(i, dw);
    }
    // Expires one kind's countdown, holds the others, and steps the manager.
    static int StepOnly(int nKind)
    {
        AllTimers(1000000);
        g_EventMgr.SetTimer(nKind, 16);
        g_EventMgr.Update();
        return g_EventMgr.GetLastFired();
    }
};

TEST_F(EventMgrTest, ManagerGates)
{
    AllTimers(50000);
    g_nPlaySubState = PLAYSUB_LEVEL_PREPASS;
    EXPECT_FALSE(g_EventMgr.Update());
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_SELL), 50000u);
    g_nPlaySubState = PLAYSUB_PLAY;

    m_Services.m_bGoalsMet = true;
    EXPECT_FALSE(g_EventMgr.Update());
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_SELL), 50000u);
    Level(3, 1); // the endless mode goes on
    EXPECT_TRUE(g_EventMgr.Update());
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_SELL), 49984u);
    m_Services.m_bGoalsMet = false;
    Level(23, 0);

    // The next rent collection 3999 ms away holds every countdown.
    g_Player.GetMoneyResGet().Init(0, 3999);
    EXPECT_TRUE(g_EventMgr.Update());
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_SELL), 49984u);
    g_Player.GetMoneyResGet().Init(0, 4000);
    EXPECT_TRUE(g_EventMgr.Update());
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_SELL), 49968u);
    // Tutorial levels know no such hold (their sell countdown stands).
    Level(2, 0);
    g_Player.GetMoneyResGet().Init(0, 100);
    EXPECT_TRUE(g_EventMgr.Update());
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_OFFER), 49952u);
}

TEST_F(EventMgrTest, MinimumTimersRaiseOnly)
{
    AllTimers(0);
    g_EventMgr.SetTimer(EVENTKIND_MAIL, 500);
    g_EventMgr.SetTimer(EVENTKIND_SELL, 5000);
    g_EventMgr.SetMinTimers(3000);
    for (int i = 0; i < EVENT_NUM_KINDS; i++)
    {
        DWORD dwWant = i == EVENTKIND_MAIL ? 1400 : i == EVENTKIND_SELL ? 5000 : 3000;
        EXPECT_EQ(g_EventMgr.GetTimer(i), dwWant) << Event_GetKindName(i);
    }
    g_EventMgr.SetMinTimers(1000);
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_MAIL), 1400u);
    g_EventMgr.SetMinServiceTimers(40000);
    for (int i = 0; i < EVENT_NUM_KINDS; i++)
    {
        bool bService = i == EVENTKIND_ROWDY || i == EVENTKIND_SMOKE || i == EVENTKIND_MEDIC ||
                        i == EVENTKIND_ILLNESS;
        EXPECT_EQ(g_EventMgr.GetTimer(i) == 40000, bService) << Event_GetKindName(i);
    }
    g_EventMgr.AddTimers(5);
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_HARVEST), 3005u);
    // A plot back at rest and a rent collection hold the events through the town.
    g_MapMgr.SetEventMinTimers(60000);
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_DAMAGE), 60000u);
}

TEST_F(EventMgrTest, AFiringSpacesTheOthers)
{
    CMapPlot& p = Ready(1);
    AllTimers(100000);
    g_EventMgr.SetTimer(EVENTKIND_DAMAGE, 16);
    g_EventMgr.SetTimer(EVENTKIND_MAIL, 500);
    EXPECT_TRUE(g_EventMgr.Update());
    EXPECT_EQ(g_EventMgr.GetLastFired(), EVENTKIND_DAMAGE);
    EXPECT_EQ(p.GetState(), PLOTSTATE_DAMAGED);
    EXPECT_EQ(g_EventMgr.GetLastTime(EVENTKIND_DAMAGE), g_dwGameTime);
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_DAMAGE), g_LevelMgr.GetDamageGameIntervalMillis());
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_MAIL), 1400u); // no office: it stands
    // After a service firing the service kinds wait 40 s (illness, stepped
    // later in the frame, already 16 ms less).
    Ready(1);
    AllTimers(1000000);
    g_EventMgr.SetTimer(EVENTKIND_ROWDY, 1000);
    g_EventMgr.SetTimer(EVENTKIND_ILLNESS, 1000);
    g_EventMgr.SetTimer(EVENTKIND_SMOKE, 16);
    EXPECT_TRUE(g_EventMgr.Update());
    EXPECT_EQ(g_EventMgr.GetLastFired(), EVENTKIND_SMOKE);
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_ROWDY), 40000u);
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_ILLNESS), 39984u);
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_SMOKE), 60000u);
}

TEST_F(EventMgrTest, RecordRoundTripsAndRefusesForeignPositions)
{
    for (int i = 0; i < 5; i++)
        Build(1, OWNER_PRIVATE);
    g_EventMgr.Init();
    g_EventMgr.SetTimer(EVENTKIND_ILLNESS, 12345);
    g_EventMgr.m_Sell.m_nSellCursor = 3;
    std::vector<unsigned char> rec(EVENTMGR_RECORD_SIZE + 1, 0xEE);
    ASSERT_EQ(EVENTMGR_RECORD_SIZE, 180);
    ASSERT_EQ(g_EventMgr.Save(rec.data()), rec.data() + 180);
    EXPECT_EQ(rec[180], 0xEE);
    EXPECT_EQ(WordAt(rec.data(), 164 + 4), 12345u);
    EXPECT_EQ(WordAt(rec.data(), 16), 3u);
    CEventMgr loaded;
    ASSERT_EQ(loaded.Load(rec.data()), rec.data() + 180);
    EXPECT_EQ(loaded.GetTimer(EVENTKIND_ILLNESS), 12345u);
    std::vector<unsigned char> again(180);
    loaded.Save(again.data());
    EXPECT_TRUE(std::equal(again.begin(), again.end(), rec.begin()));
    // A sell position outside the town's 24-entry order is refused.
    for (uint32_t bad : {24u, 0xFFFFFFFFu})
    {
        SetWordAt(rec.data(), 20 + 4 * 7, bad);
        EXPECT_EQ(loaded.Load(rec.data()), nullptr);
        EXPECT_EQ(loaded.GetTimer(EVENTKIND_ILLNESS), 12345u);
        EXPECT_NE(std::string(Town_GetLoadError()), "");
    }
    EXPECT_EQ(loaded.Save(nullptr), nullptr);
    EXPECT_EQ(loaded.Load(nullptr), nullptr);
}

TEST_F(EventMgrTest, SellCycle)
{
    CMapPlot& player = Ready(1);
    CMapPlot& game = Ready(3, OWNER_PRIVATE);
    CMapPlot& other = Ready(4, OWNER_PRIVATE);
    g_Player.m_nMoney = 99999999;
    // The order repeats per level seed.
    g_EventMgr.Init();
    std::vector<int> order(g_EventMgr.m_Sell.m_anSellOrder, g_EventMgr.m_Sell.m_anSellOrder + 3);
    g_EventMgr.Init();
    EXPECT_TRUE(std::equal(order.begin(), order.end(), g_EventMgr.m_Sell.m_anSellOrder));
    // Each attempt looks at one plot: a walk of three attempts lists both game plots once,
    // passing over the player's.
    int nListed = 0;
    for (int i = 0; i < 3; i++)
    {
        if (StepOnly(EVENTKIND_SELL) == EVENTKIND_SELL)
            nListed++;
        else
            EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_SELL), 3025u);
    }
    EXPECT_EQ(nListed, 2);
    EXPECT_EQ(player.GetState(), PLOTSTATE_NORMAL);
    EXPECT_EQ(game.GetState(), PLOTSTATE_FORSALE);
    EXPECT_EQ(other.GetState(), PLOTSTATE_FORSALE);
    // A position whose order entry names no plot finds nothing.
    g_EventMgr.m_Sell.m_anSellOrder[0] = 20;
    g_EventMgr.m_Sell.m_nSellCursor = 0;
    EXPECT_EQ(g_EventMgr.m_Sell.GetPlotToSell(0), nullptr);
    EXPECT_EQ(g_EventMgr.m_Sell.m_nSellCursor, 1);
}

TEST_F(EventMgrTest, PlotsOkToSell)
{
    CMapPlot& p = Ready(3, OWNER_PRIVATE);
    g_Player.m_nMoney = 99999999;
    EXPECT_TRUE(CEventSell::IsPlotOkToSell(&p, 15000));
    EXPECT_FALSE(CEventSell::IsPlotOkToSell(&p, 60001));
    p.SetNoSellTime(5);
    EXPECT_FALSE(CEventSell::IsPlotOkToSell(&p, 0));
    p.SetNoSellTime(0);
    // One of the model already listed by the town.
    CMapPlot& twin = Ready(3, OWNER_PRIVATE);
    twin.SetStateSpecial(PLOTSTATE_FORSALE);
    EXPECT_FALSE(CEventSell::IsPlotOkToSell(&p, 0));
    twin.SetStateSpecial(PLOTSTATE_NORMAL);
    // The price: 75 % of the value in cash, or a value below a third of the net worth.
    const int nValue = p.GetValue();
    g_Player.m_nMoney = nValue * 3 / 4;
    EXPECT_TRUE(CEventSell::IsPlotOkToSell(&p, 0));
    g_Player.m_nMoney = nValue * 3 / 4 - 1;
    EXPECT_FALSE(CEventSell::IsPlotOkToSell(&p, 0));
    p.SetStateSpecial(PLOTSTATE_DAMAGED);
    g_Player.m_nMoney = 99999999;
    EXPECT_FALSE(CEventSell::IsPlotOkToSell(&p, 0));
    EXPECT_FALSE(CEventSell::IsPlotOkToSell(nullptr, 0));
}

TEST_F(EventMgrTest, OfferPriceFallsWithTheListings)
{
    struct Case
    {
        int nSame, nOthers, nPercent;
    } cases[] = {{0, 0, 100}, {1, 2, 80}, {5, 0, 60}, {2, 3, 65}, {0, 9, 60}};
    for (const Case& c : cases)
    {
        g_MapMgr.Term();
        CMapPlot& p = Build(3);
        p.SetStateSpecial(PLOTSTATE_FORSALE);
        for (int i = 0; i < c.nSame; i++)
            Build(3, OWNER_PRIVATE).SetStateSpecial(PLOTSTATE_FORSALE);
        for (int i = 0; i < c.nOthers; i++)
            Build(1, OWNER_PRIVATE).SetStateSpecial(PLOTSTATE_FORSALE);
        int nWant = p.GetValue() * c.nPercent / 100 / 500 * 500;
        if (c.nPercent == 100)
            nWant = p.GetValue();
        EXPECT_EQ(CEventOffer::GetOfferPrice(&p), nWant) << c.nSame << " " << c.nOthers;
    }
}

TEST_F(EventMgrTest, OfferWaitsForTheListingTime)
{
    struct Case
    {
        int nLevel;
        DWORD dwListed;
        bool bOffer;
    } cases[] = {{23, 4999, false}, {23, 5000, true}, {2, 24999, false},
                 {2, 25000, true},  {3, 5999, false}, {3, 6000, true}};
    CMapPlot& p = Build(1);
    g_MapMgr.SetSelectedPlotIndex(0);
    for (const Case& c : cases)
    {
        Level(c.nLevel, 0);
        p.SetStateSpecial(PLOTSTATE_FORSALE);
        p.m_dwStateTime = c.dwListed;
        m_Services.TakeCalls();
        EXPECT_EQ(g_EventMgr.m_Offer.DoEvent(), c.bOffer) << c.nLevel << " " << c.dwListed;
        EXPECT_EQ(p.GetState(), c.bOffer ? PLOTSTATE_OFFERTOBUY : PLOTSTATE_FORSALE);
        EXPECT_EQ(Called("bar menu 18"), c.bOffer);
    }
    EXPECT_EQ(p.GetHouse()->GetOfferPrice(), p.GetValue());
    EXPECT_EQ(p.GetHouse()->GetOfferOwner(), OWNER_PRIVATE);
    char sz[64];
    EXPECT_TRUE(CEventOffer::FormatOfferOwnerString(sz, sizeof(sz), 0));
    EXPECT_STREQ(sz, "A private party");
    EXPECT_FALSE(CEventOffer::FormatOfferOwnerString(sz, sizeof(sz), 1));
}

TEST_F(EventMgrTest, KindGates)
{
    // Whether the kind's countdown runs at a level of a mode.
    struct Case
    {
        int nKind, nLevel, nMode;
        bool bRuns;
    } cases[] = {
        {EVENTKIND_DAMAGE, 3, 0, false},   {EVENTKIND_DAMAGE, 4, 0, true},
        {EVENTKIND_SELL, 1, 0, false},     {EVENTKIND_HARVEST, 3, 0, false},
        {EVENTKIND_HARVEST, 1, 1, true},   {EVENTKIND_OFFER, 1, 0, true},
        {EVENTKIND_TAX, 500, 0, false},    {EVENTKIND_ROWDY, 12, 0, false},
        {EVENTKIND_ROWDY, 13, 0, true},    {EVENTKIND_ROWDY, 2, 1, false},
        {EVENTKIND_ROWDY, 3, 1, true},     {EVENTKIND_SMOKE, 6, 0, false},
        {EVENTKIND_SMOKE, 7, 0, true},     {EVENTKIND_SMOKE, 1, 1, true},
        {EVENTKIND_MEDIC, 45, 0, false},   {EVENTKIND_MEDIC, 8, 1, false},
        {EVENTKIND_ILLNESS, 12, 0, false}, {EVENTKIND_ILLNESS, 13, 0, true},
        {EVENTKIND_MAIL, 23, 0, false},
    };
    for (const Case& c : cases)
    {
        Level(c.nLevel, c.nMode);
        AllTimers(100000);
        g_EventMgr.Update();
        EXPECT_EQ(g_EventMgr.GetTimer(c.nKind) < 100000, c.bRuns)
            << Event_GetKindName(c.nKind) << " level " << c.nLevel << " mode " << c.nMode;
    }
    // The medic's countdown runs only on the bonus track, and never strikes.
    Level(23, 0);
    g_Level.Chosen.nTrack = LEVELTRACK_BONUS;
    Ready(1);
    EXPECT_EQ(StepOnly(EVENTKIND_MEDIC), -1);
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_MEDIC), 1024u);
    g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
}

TEST_F(EventMgrTest, AttemptGates)
{
    // Whether an attempt at a level strikes a ready town.
    struct Case
    {
        int nKind, nLevel;
        bool bFires;
    } cases[] = {
        {EVENTKIND_DAMAGE, 8, false},  {EVENTKIND_DAMAGE, 9, true}, {EVENTKIND_HARVEST, 22, false},
        {EVENTKIND_HARVEST, 23, true}, {EVENTKIND_ROWDY, 23, true}, {EVENTKIND_SMOKE, 7, true},
        {EVENTKIND_ILLNESS, 13, true},
    };
    for (const Case& c : cases)
    {
        g_MapMgr.Term();
        Ready(1);
        Ready(42);
        g_Player.m_nTotalWorkers = 3;
        Level(c.nLevel, 0);
        EXPECT_EQ(StepOnly(c.nKind) == c.nKind, c.bFires)
            << Event_GetKindName(c.nKind) << " level " << c.nLevel;
    }
    // Not before the level's first time.
    g_MapMgr.Term();
    Ready(1);
    Level(9, 0);
    g_LevelInPlay.dwLevelTime = g_LevelMgr.GetDamageFirstTimeMillis() - 1;
    EXPECT_EQ(StepOnly(EVENTKIND_DAMAGE), -1);
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_DAMAGE), 1067u);
    g_LevelInPlay.dwLevelTime++;
    EXPECT_EQ(StepOnly(EVENTKIND_DAMAGE), EVENTKIND_DAMAGE);
}

TEST_F(EventMgrTest, ServiceTroublesAndTheirPreventions)
{
    CMapPlot& house = Ready(1);
    g_MapMgr.SetSelectedPlotIndex(0);
    // A Windmill stops smoke; rain postpones it by the retry time.
    CMapPlot& mill = Ready(HOUSEMODEL_WINDMILL);
    EXPECT_EQ(StepOnly(EVENTKIND_SMOKE), -1);
    mill.GetHouse()->SetOwner(OWNER_PRIVATE);
    m_Services.m_bRain = true;
    EXPECT_EQ(StepOnly(EVENTKIND_SMOKE), -1);
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_SMOKE), 1024u);
    m_Services.m_bRain = false;
    m_Services.TakeCalls();
    EXPECT_EQ(StepOnly(EVENTKIND_SMOKE), EVENTKIND_SMOKE);
    EXPECT_EQ(house.GetState(), PLOTSTATE_SMOKING);
    EXPECT_TRUE(Called("bar menu 30"));
    // A Well keeps tenants quiet; without one the house goes rowdy.
    house.SetStateSpecial(PLOTSTATE_NORMAL);
    Age(house);
    mill.GetHouse()->SetOwner(OWNER_PLAYER);
    mill.GetHouse()->Init(mill.GetPlotIndex(), HOUSEMODEL_WELL, OWNER_PLAYER);
    EXPECT_EQ(StepOnly(EVENTKIND_ROWDY), -1);
    mill.GetHouse()->SetOwner(OWNER_PRIVATE);
    EXPECT_EQ(StepOnly(EVENTKIND_ROWDY), EVENTKIND_ROWDY);
    EXPECT_EQ(house.GetState(), PLOTSTATE_ROWDY);
    // Too short at rest, or a house too new: nothing to strike.
    house.SetStateSpecial(PLOTSTATE_NORMAL);
    Age(house);
    house.m_dwStateTime = 19999;
    EXPECT_EQ(StepOnly(EVENTKIND_ROWDY), -1);
    house.m_dwStateTime = 20000;
    house.GetHouse()->m_dwExistTime = g_LevelMgr.GetRowdyIntervalMillis() - 1;
    EXPECT_EQ(StepOnly(EVENTKIND_ROWDY), -1);
}

TEST_F(EventMgrTest, Illness)
{
    // r of 0 .. w + f picks workers below w, else farmers when there are any:
    // with workers alone one attempt in four makes nobody sick.
    struct Case
    {
        int nWorkers, nFarmers;
    } cases[] = {{0, 3}, {0, 0}, {3, 0}};
    for (const Case& c : cases)
    {
        for (int i = 0; i < 20; i++)
        {
            g_Player.Init();
            g_Player.GetMoneyResGet().Init(0, 15000);
            g_Player.m_nTotalWorkers = c.nWorkers;
            g_Player.m_nTotalFarmers = c.nFarmers;
            m_Services.TakeCalls();
            ASSERT_EQ(StepOnly(EVENTKIND_ILLNESS), EVENTKIND_ILLNESS);
            int w = g_Player.GetNumSickWorkers(), f = g_Player.GetNumSickFarmers();
            EXPECT_TRUE(w <= 2 && f <= 2 && (w == 0 || f == 0));
            EXPECT_EQ(f > 0, c.nFarmers > 0) << "farmers alone fall ill";
            EXPECT_TRUE(c.nWorkers > 0 || w == 0);
            EXPECT_TRUE(Called("bar datachange"));
        }
    }
    // Healing staff postpones it; an Apothecary makes it a firing with no effect.
    g_Player.Init();
    g_Player.GetMoneyResGet().Init(0, 15000);
    g_Player.m_nTotalWorkers = 5;
    g_Player.m_nMoney = 100000;
    g_Player.m_nSickWorkers = 2;
    ASSERT_TRUE(g_Player.StartHealWorkers(1));
    EXPECT_EQ(StepOnly(EVENTKIND_ILLNESS), -1);
    g_Player.Init();
    g_Player.GetMoneyResGet().Init(0, 15000);
    g_Player.m_nTotalWorkers = 5;
    Ready(HOUSEMODEL_APOTHECARY);
    EXPECT_EQ(StepOnly(EVENTKIND_ILLNESS), EVENTKIND_ILLNESS);
    EXPECT_EQ(g_Player.GetNumSickWorkers(), 0);
}

TEST_F(EventMgrTest, TaxAndMailWithoutADeck)
{
    Ready(1);
    g_EventMgr.SetTimer(EVENTKIND_TAX, 16);
    for (int i = 0; i < 100; i++)
        g_EventMgr.Update();
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_TAX), 16u);
    EXPECT_EQ(g_MapMgr.GetNumPlotsInState(PLOTSTATE_TAXED), 0);
    // With a CC&Chance Office the mail countdown runs; the services give no
    // deck, so each attempt fails and is retried after 203 ms.
    Ready(10);
    EXPECT_EQ(StepOnly(EVENTKIND_MAIL), -1);
    EXPECT_EQ(g_EventMgr.GetTimer(EVENTKIND_MAIL), 203u);
    EXPECT_FALSE(g_EventMgr.m_Mail.ForceEvent());
}

TEST_F(EventMgrTest, ForcingStrikesAtOnceUnlessAllGoalsAreMet)
{
    struct Force
    {
        const char* pName;
        bool (*fn)();
        bool bGoals; // refused when every goal is met
    } forces[] = {
        {"damage", [] { return g_EventMgr.ForceDamageEvent(); }, true},
        {"damageex", [] { return g_EventMgr.ForceDamageEventEx(1000); }, true},
        {"sell", [] { return g_EventMgr.ForceSellEvent(); }, false},
        {"offer", [] { return g_EventMgr.ForceOfferEvent(); }, false},
        {"rowdy", [] { return g_EventMgr.ForceRowdyEvent(); }, true},
        {"smoke", [] { return g_EventMgr.ForceSmokeEvent(); }, true},
        {"illness", [] { return g_EventMgr.ForceIllnessEvent(); }, true},
        {"illness worker", [] { return g_EventMgr.ForceIllnessEvent_Worker(); }, false},
        {"harvest", [] { return g_EventMgr.ForceHarvestEvent(); }, true},
        {"medic", [] { return g_EventMgr.m_Medic.ForceEvent(); }, true},
        {"tax", [] { return g_EventMgr.m_Tax.ForceEvent(); }, true},
    };
    Level(2, 0); // a tutorial level: no gate or level time applies
    g_LevelInPlay.dwLevelTime = 0;
    for (bool bGoalsMet : {false, true})
    {
        for (const Force& f : forces)
        {
            g_MapMgr.Term();
            Build(1).m_dwStateTime = 12000;
            Build(42).m_dwStateTime = 12000;
            Build(1, OWNER_PRIVATE);
            CMapPlot& listed = Build(2);
            listed.SetStateSpecial(PLOTSTATE_FORSALE);
            g_Player.m_nTotalWorkers = 3;
            m_Services.m_bGoalsMet = bGoalsMet;
            EXPECT_EQ(f.fn(), !(bGoalsMet && f.bGoals)) << f.pName << " goals " << bGoalsMet;
        }
    }
    // Forced damage needs a house some time at rest.
    m_Services.m_bGoalsMet = false;
    g_MapMgr.Term();
    Build(1);
    EXPECT_FALSE(g_EventMgr.ForceDamageEvent());
}
