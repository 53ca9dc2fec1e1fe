// Verbs of tvtool town run for a plot's jobs and the property market: each
// prints "refused" or the plot's new state.
#include <cstdio>
#include <cstring>

#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "tools/tvtool/TownRun.h"

namespace
{

// The plot of argument 1; null (with a message) when there is none.
CMapPlot* PlotArg(char** argv)
{
    // Null stands for two cases: an argument that is not a number, and a number without a plot.
    // Only the second is reported from here. Callers answer null with 2.
    int n = 0;
    if (!TownRun_Int(argv[1], n))
        return nullptr;
    CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(n);
    if (!pPlot)
        std::fprintf(stderr, "tvtool town run: no plot %d\n", n);
    return pPlot;
}

// Prints the outcome of a verb. The state is read after the action, so it shows what the job or
// sale did to the plot. A refusal returns 0 too, since the verb itself was well formed.
int Result(CTownRun& run, char** argv, const CMapPlot* pPlot, bool bOk)
{
    if (bOk)
        std::fprintf(run.m_pOut, "%s %s: state %d\n", argv[0], argv[1], pPlot->GetState());
    else
        std::fprintf(run.m_pOut, "%s %s: refused\n", argv[0], argv[1]);
    return 0;
}

// Picks the job from the plot's current trouble. A rowdy plot, for example, gets
// StartRespondUtilityJob(). In a state without such trouble nothing starts and the verb prints
// "refused".
bool Respond(CMapPlot* p)
{
    switch (p->GetState())
    {
    case PLOTSTATE_SMOKING: return p->StartRespondWaterJob();
    case PLOTSTATE_ROWDY: return p->StartRespondUtilityJob();
    case PLOTSTATE_EMERGENCY: return p->StartRespondMedicJob();
    default: return false;
    }
}

// A verb that needs nothing but a plot: its name as typed and the action, which returns false when
// refused.
struct PlotVerb
{
    const char* pName;
    bool (*fn)(CMapPlot*);
};

// The names must be spelled as in the TOWN_VERB lines below, because VerbOnPlot finds the action
// by argv[0]. A new verb of this sort needs both a row here and a registration. The accept row
// passes the house's pending offer, price and owner, back to DoAcceptOffer(), so the caller need
// not name them.
const PlotVerb s_aPlotVerbs[] = {
    {"list", [](CMapPlot* p) { return p->DoSell(); }},
    {"unlist", [](CMapPlot* p) { return p->DoUnlist(); }},
    {"accept", [](CMapPlot* p)
     { return p->DoAcceptOffer(p->GetHouse()->GetOfferPrice(), p->GetHouse()->GetOfferOwner()); }},
    {"reject", [](CMapPlot* p) { return p->DoRejectOffer(); }},
    {"permit", [](CMapPlot* p) { return p->DoBuyPermit(); }},
    {"tax", [](CMapPlot* p) { return p->DoPayTaxes(); }},
    {"demolish", [](CMapPlot* p) { return p->StartDemolishJob(); }},
    {"repair", [](CMapPlot* p) { return p->StartRepairJob(); }},
    {"landscape", [](CMapPlot* p) { return p->StartLandscapeJob(); }},
    {"inspect", [](CMapPlot* p) { return p->StartInspectionJob(); }},
    {"restorejob", [](CMapPlot* p) { return p->StartRestoreJob(); }},
    {"respond", &Respond},
    {"harvest", [](CMapPlot* p) { return p->StartHarvestJob(); }},
    {"clean", [](CMapPlot* p) { return p->StartCleanJob(); }},
    {"assign", [](CMapPlot* p) { return p->StartAssignJob(); }},
};

} // namespace

// The shared handler of the verbs that take only a plot. The plot is resolved first, so an action
// is called only with a plot that exists.
static int VerbOnPlot(CTownRun& run, int argc, char** argv)
{
    CMapPlot* pPlot = PlotArg(argv);
    if (!pPlot)
        return 2;
    for (const PlotVerb& v : s_aPlotVerbs)
    {
        if (!std::strcmp(v.pName, argv[0]))
            return Result(run, argv, pPlot, v.fn(pPlot));
    }
    // Reached only when a verb is registered for this handler but has no row in the table.
    return 2;
}
TOWN_VERB(list, 1, 1, "list I                    list plot I for sale", VerbOnPlot);
TOWN_VERB(unlist, 1, 1, "unlist I                  take plot I off the market", VerbOnPlot);
TOWN_VERB(accept, 1, 1, "accept I                  accept the offer on plot I", VerbOnPlot);
TOWN_VERB(reject, 1, 1, "reject I                  reject the offer on plot I", VerbOnPlot);
TOWN_VERB(permit, 1, 1, "permit I                  buy plot I's building permit", VerbOnPlot);
TOWN_VERB(tax, 1, 1, "tax I                     pay plot I's taxes", VerbOnPlot);
TOWN_VERB(demolish, 1, 1, "demolish I                start demolishing plot I", VerbOnPlot);
TOWN_VERB(repair, 1, 1, "repair I                  start repairing plot I", VerbOnPlot);
TOWN_VERB(landscape, 1, 1, "landscape I               start landscaping plot I", VerbOnPlot);
TOWN_VERB(inspect, 1, 1, "inspect I                 start inspecting plot I", VerbOnPlot);
TOWN_VERB(restorejob, 1, 1, "restorejob I              start restoring plot I", VerbOnPlot);
TOWN_VERB(respond, 1, 1, "respond I                 send the crew plot I's trouble needs",
          VerbOnPlot);
TOWN_VERB(harvest, 1, 1, "harvest I                 start harvesting plot I", VerbOnPlot);
TOWN_VERB(clean, 1, 1, "clean I                   start cleaning plot I's park", VerbOnPlot);
TOWN_VERB(assign, 1, 1, "assign I                  assign a worker to plot I's shop", VerbOnPlot);

// Buys at one of three price levels, each with its own call on the plot. The plot is checked
// before the price word, so a wrong plot number is reported first.
static int VerbBuy(CTownRun& run, int argc, char** argv)
{
    CMapPlot* pPlot = PlotArg(argv);
    if (!pPlot)
        return 2;
    const char* pHow = argv[2];
    // Set only by the three known words; another word leaves with the usage message before
    // anything is bought.
    bool bOk = false;
    if (!std::strcmp(pHow, "full"))
        bOk = pPlot->DoPlayerBuy();
    else if (!std::strcmp(pHow, "less"))
        bOk = pPlot->DoPlayerBuy_OfferLess();
    else if (!std::strcmp(pHow, "low"))
        bOk = pPlot->DoPlayerBuy_LowBall();
    else
    {
        std::fprintf(stderr, "tvtool town run: buy I full|less|low\n");
        return 2;
    }
    return Result(run, argv, pPlot, bOk);
}
TOWN_VERB(buy, 2, 2, "buy I full|less|low        buy plot I at full, offer-less or low-ball price",
          VerbBuy);

// Jobs with numbers: construct I M, paint I C, upgrade I SLOT VARIANT.
static int VerbJob(CTownRun& run, int argc, char** argv)
{
    CMapPlot* pPlot = PlotArg(argv);
    // What a and b mean depends on the verb. "construct 3 2" gives plot 3 and a = 2 as the model,
    // with b left at 0; "upgrade 3 1 2" gives a = 1 as the slot and b = 2 as the variant.
    int a = 0, b = 0;
    // The tests run left to right, so the numbers are read only once the plot is known, and the
    // fourth word only when it was given. Nothing has been started when this returns 2.
    if (!pPlot || !TownRun_Int(argv[2], a) || (argc > 3 && !TownRun_Int(argv[3], b)))
        return 2;
    bool bOk = false;
    if (!std::strcmp(argv[0], "construct"))
        bOk = pPlot->StartConstructJob(a);
    else if (!std::strcmp(argv[0], "paint"))
        bOk = pPlot->StartPaintJob(a);
    else
    {
        // The upgrade's ID comes from the house model. On a farm it depends on the model and slot
        // alone, elsewhere on the variant as well. The variant is still passed to both plot calls
        // in either case. StartUpgradeJob() is not called when CanStartUpgradeJob() says no.
        int nModel = pPlot->GetHouseModel();
        int nId = pPlot->GetHouseType() == HOUSETYPE_FARM ? HD_GetFarmUpgradeID(nModel, a)
                                                          : HD_GetUpgradeID(nModel, a, b);
        // Only what the house menu's button would start: a house's slots in order.
        bOk = pPlot->CanStartUpgradeJob(a, b) && pPlot->StartUpgradeJob(a, b, nId);
    }
    return Result(run, argv, pPlot, bOk);
}
TOWN_VERB(construct, 2, 2, "construct I M             start building model M on plot I", VerbJob);
TOWN_VERB(paint, 2, 2, "paint I C                 start painting plot I in colour 1-8", VerbJob);
TOWN_VERB(upgrade, 3, 3, "upgrade I SLOT VARIANT    start upgrading slot 0-4 of plot I", VerbJob);

// What the town's events do to a plot: a state, a damage.
static int VerbPlotSet(CTownRun& run, int argc, char** argv)
{
    // Changes the plot directly through SetState() or SetHouseDamage() instead of starting a job,
    // which is handy for putting a plot in trouble before trying respond or repair on it.
    CMapPlot* pPlot = PlotArg(argv);
    // "damage 4 2 1" gives plot 4, a = 2 as the category and b = 1 for major. The state verb uses
    // only a.
    int a = 0, b = 0;
    if (!pPlot || !TownRun_Int(argv[2], a) || (argc > 3 && !TownRun_Int(argv[3], b)))
        return 2;
    bool bOk = true;
    if (!std::strcmp(argv[0], "state"))
    {
        bOk = CMapPlot::IsValidState(a);
        pPlot->SetState(a);
    }
    else
        bOk = pPlot->SetHouseDamage(a, b);
    // The line shows the plot's state for both verbs; the damage itself is not printed.
    return Result(run, argv, pPlot, bOk);
}
TOWN_VERB(state, 2, 2, "state I N                 put plot I in state N, as the town's events do",
          VerbPlotSet);
TOWN_VERB(damage, 3, 3,
          "damage I CAT TYPE         damage plot I's house (category 1-4, 0 minor 1 major)",
          VerbPlotSet);
