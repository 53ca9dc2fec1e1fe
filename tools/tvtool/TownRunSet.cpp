// Verbs of tvtool town run that set the town up by hand: buildings, their
// upgrades and looks, jobs, sales and the level's counted actions, as the
// player's actions will leave them.
#include <cstdio>
#include <cstring>

#include "game/town/GameStats.h"
#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "tools/tvtool/TownRun.h"

// Only a number that parses but names no plot gets a message here. Both failures come back as
// null, and the verbs below answer null with status 2 before they touch the town.
static CMapPlot* PlotArg(const char* pText)
{
    int n = 0;
    if (!TownRun_Int(pText, n))
        return nullptr;
    CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(n);
    if (!pPlot)
        std::fprintf(stderr, "tvtool town run: no plot %d\n", n);
    return pPlot;
}

// build PLOT MODEL OWNER
static int VerbBuild(CTownRun& run, int argc, char** argv)
{
    CMapPlot* pPlot = PlotArg(argv[1]);
    int nModel = 0, nOwner = 0;
    // The checks run left to right and stop at the first failure, so InitPlotHouse sees an
    // existing plot and two parsed numbers.
    if (!pPlot || !TownRun_Int(argv[2], nModel) || !TownRun_Int(argv[3], nOwner))
        return 2;
    // The model and owner are not range-checked here; InitPlotHouse decides, and its refusal ends
    // the verb with status 2.
    if (!g_MapMgr.InitPlotHouse(pPlot, nModel, nOwner, false, false))
    {
        std::fprintf(stderr, "tvtool town run: model %d owner %d refused\n", nModel, nOwner);
        return 2;
    }
    return 0;
}
TOWN_VERB(build, 3, 3, "build PLOT MODEL OWNER    a building on the plot (owner 1 the player)",
          VerbBuild);

// sell PLOT: the player's building goes to the town, a sale of the level.
static int VerbSell(CTownRun& run, int argc, char** argv)
{
    CMapPlot* pPlot = PlotArg(argv[1]);
    if (!pPlot)
        return 2;
    pPlot->GetHouse()->SetOwner(OWNER_PRIVATE);
    // A sale goes into both statistics, as VerbCount does for its actions; raising one alone would
    // make the two disagree.
    g_GameStats.IncSells();
    g_LevelStats.IncSells();
    return 0;
}
TOWN_VERB(sell, 1, 1, "sell PLOT                 the player's building goes to the town", VerbSell);

// plot PLOT WHAT N
static int VerbPlot(CTownRun& run, int argc, char** argv)
{
    CMapPlot* pPlot = PlotArg(argv[1]);
    int n = 0;
    if (!pPlot || !TownRun_Int(argv[3], n))
        return 2;
    CHouse* pHouse = pPlot->GetHouse();
    const char* p = argv[2];
    if (!std::strcmp(p, "level"))
    {
        // Level N means the first N upgrades on and the rest off: 2 switches slots 0 and 1 on and
        // clears the others, 0 clears them all, and an N of HOUSE_NUM_UPGRADES or more switches
        // them all on.
        for (int i = 0; i < HOUSE_NUM_UPGRADES; i++)
            pHouse->SetUpgradeActive(i, i < n);
    }
    else if (!std::strcmp(p, "appeal"))
        pHouse->SetAppeal(n);
    else if (!std::strcmp(p, "paint"))
        pHouse->SetPaintColor(n);
    else if (!std::strcmp(p, "landscaped"))
        pHouse->SetLandscaped(n != 0);
    else if (!std::strcmp(p, "rundown"))
        pHouse->SetRundown(n != 0);
    else if (!std::strcmp(p, "donating"))
        n ? pHouse->SetDonating() : pHouse->ClearDonating();
    else if (!std::strcmp(p, "inspected"))
        n ? pHouse->SetInspected() : pHouse->ClearInspected();
    else if (!std::strcmp(p, "lightning"))
        n ? pHouse->SetLightning() : pHouse->ClearLightning();
    else if (!std::strcmp(p, "prime"))
        pPlot->SetPrime(n);
    else if (!std::strcmp(p, "owner"))
        pHouse->SetOwner(n);
    else if (!std::strcmp(p, "part"))
    {
        // The first slot not in use holds upgrade N.
        int nSlot = 0;
        // With slots 0 and 1 active this stops at slot 2. The bound is tested first, so GetUpgrade
        // is not asked for a slot past the last.
        while (nSlot < HOUSE_NUM_UPGRADES && pHouse->GetUpgrade(nSlot)->IsActive())
            nSlot++;
        // A house with no free slot, or an upgrade that Init refuses, ends with status 2. The slot
        // is switched on only after Init has succeeded.
        if (nSlot == HOUSE_NUM_UPGRADES || !pHouse->GetUpgrade(nSlot)->Init(n))
            return 2;
        pHouse->SetUpgradeActive(nSlot, true);
    }
    else
    {
        std::fprintf(
            stderr,
            "tvtool town run: plot PLOT "
            "level|appeal|paint|landscaped|rundown|donating|inspected|lightning|prime|owner|part "
            "N\n");
        return 2;
    }
    return 0;
}
TOWN_VERB(
    plot, 3, 3,
    "plot PLOT WHAT N          set level|appeal|paint|landscaped|rundown|donating|inspected|\n"
    "                          lightning|prime|owner,\n"
    "                          or part N: upgrade N in the first free slot",
    VerbPlot);

// job PLOT TYPE SECONDS [DATA]: a job whose clock runs at once.
static int VerbJob(CTownRun& run, int argc, char** argv)
{
    CMapPlot* pPlot = PlotArg(argv[1]);
    int nType = 0, nSeconds = 0, nData = 0;
    // argv[0] is the verb itself, so argc is 5 when DATA is given; without it nData stays 0.
    if (!pPlot || !TownRun_Int(argv[2], nType) || !TownRun_Int(argv[3], nSeconds) ||
        (argc > 4 && !TownRun_Int(argv[4], nData)))
        return 2;
    // The range check must come before the cast, since a negative time would wrap to a huge DWORD.
    // The upper limit gives 100000 * 1000 = 100000000 ms, which fits in 32 bits. For a time out of
    // range Init is not called.
    if (nSeconds < 0 || nSeconds > 100000 ||
        !pPlot->GetJob()->Init(pPlot->GetPlotIndex(), nType, nData, 0,
                               static_cast<DWORD>(nSeconds) * 1000, 0, false))
    {
        std::fprintf(stderr, "tvtool town run: job type %d refused\n", nType);
        return 2;
    }
    pPlot->StartJob();
    return 0;
}
TOWN_VERB(job, 3, 4, "job PLOT TYPE SECONDS [DATA]  start a job on the plot", VerbJob);

// count ACTION [MODEL]: one action counted in the statistics.
static int VerbCount(CTownRun& run, int argc, char** argv)
{
    // Stays -1 when MODEL is left out. Only buys and constructs pass it on; the other actions do
    // not use it.
    int nModel = -1;
    if (argc > 2 && !TownRun_Int(argv[2], nModel))
        return 2;
    const char* p = argv[1];
    // Both statistics take the same action in turn. An unknown action returns during the first
    // pass, before either has changed, so a misspelt name leaves no half-made count.
    for (CGameStats* pStats : {&g_GameStats, &g_LevelStats})
    {
        if (!std::strcmp(p, "buys"))
        {
            pStats->IncBuys();
            pStats->IncModelBuys(nModel);
        }
        else if (!std::strcmp(p, "constructs"))
        {
            pStats->IncConstructs();
            pStats->IncModelConstructs(nModel);
        }
        else if (!std::strcmp(p, "demolishes"))
            pStats->IncDemolishes();
        else if (!std::strcmp(p, "sells"))
            pStats->IncSells();
        else if (!std::strcmp(p, "inspections"))
            pStats->IncInspections();
        else if (!std::strcmp(p, "permits"))
            pStats->IncPermits();
        else if (!std::strcmp(p, "repairs"))
            pStats->IncRepairs();
        else if (!std::strcmp(p, "restores"))
            pStats->IncRestores();
        else
        {
            std::fprintf(stderr, "tvtool town run: count buys|constructs [MODEL] | "
                                 "demolishes|sells|inspections|permits|repairs|restores\n");
            return 2;
        }
    }
    return 0;
}
TOWN_VERB(count, 1, 2, "count ACTION [MODEL]      count an action in the statistics", VerbCount);
