// Verbs of tvtool town run for the timed events and the mouse: events,
// force, goalsmet, click and move; the event log of print events.
#include <cstdio>
#include <cstring>
#include <string>

#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "tools/tvtool/TownRun.h"

namespace
{

// Plot states and sick counts as they stood before an event. Take() has to run before the event
// does, because Changes() works by comparing these values with the live ones afterwards.
struct Snapshot
{
    // Indexed by plot index. The array has room for the largest town, so indices without a plot
    // are filled as well, with -1.
    int anState[MAPMGR_MAX_PLOTS];
    int nSickWorkers;
    int nSickFarmers;

    // Walks the full array rather than the current plot count, so no element is left
    // uninitialised, whatever the size of the town.
    void Take()
    {
        for (int i = 0; i < MAPMGR_MAX_PLOTS; i++)
        {
            const CMapPlot* p = g_MapMgr.GetPlotAtIndex(i);
            anState[i] = p ? p->GetState() : -1;
        }
        nSickWorkers = g_Player.GetNumSickWorkers();
        nSickFarmers = g_Player.GetNumSickFarmers();
    }
};

// What an event changed since the snapshot: "plot P state S" for each plot,
// else who fell ill, else "no effect".
std::string Changes(const Snapshot& before)
{
    // The parts are joined with single spaces: a part puts a space before itself only when
    // something is already in the string. Two plots and an illness might give "plot 3 state 5 plot
    // 7 state 5 workers +2 sick".
    std::string s;
    char line[64];
    // Here only indices below GetNumPlots() are visited, and the plot is used without a null
    // check, unlike in Take().
    for (int i = 0; i < g_MapMgr.GetNumPlots(); i++)
    {
        int nState = g_MapMgr.GetPlotAtIndex(i)->GetState();
        // Only the end states are compared, so a plot that changed and changed back within the
        // event is not listed.
        if (nState == before.anState[i])
            continue;
        std::snprintf(line, sizeof(line), "%splot %d state %d", s.empty() ? "" : " ", i, nState);
        s += line;
    }
    // Differences, not totals: 2 sick before and 5 after gives 3, printed as "+3" by %+d. A fall
    // in the count prints with a minus sign, and no difference prints nothing.
    int nWorkers = g_Player.GetNumSickWorkers() - before.nSickWorkers;
    int nFarmers = g_Player.GetNumSickFarmers() - before.nSickFarmers;
    if (nWorkers)
    {
        std::snprintf(line, sizeof(line), "%sworkers %+d sick", s.empty() ? "" : " ", nWorkers);
        s += line;
    }
    if (nFarmers)
    {
        std::snprintf(line, sizeof(line), "%sfarmers %+d sick", s.empty() ? "" : " ", nFarmers);
        s += line;
    }
    // Only plot states and sick counts are compared, so an event that changes something else, such
    // as money, also reads "no effect".
    return s.empty() ? "no effect" : s;
}

// Adds a line to the event log with the current game time in front. The log is kept in order of
// occurrence and is printed by TownRun_PrintEvents.
void Log(CTownRun& run, const std::string& line)
{
    // The longest prefix, "@4294967295 ", has 12 characters and a terminator, so 16 bytes hold it.
    char at[16];
    std::snprintf(at, sizeof(at), "@%u ", g_dwGameTime);
    run.m_EventLog.push_back(at + line);
}

// Initialises the event manager once per run. Both "events on" and "force" come through here, so
// whichever runs first does the Init() and later calls leave the manager's state alone.
void Arm(CTownRun& run)
{
    if (!run.m_bEventsArmed)
        g_EventMgr.Init();
    run.m_bEventsArmed = true;
}

// One kind of event for the force verb: the word typed and the call that strikes it. The call
// returns false when the event is refused.
struct Force
{
    const char* pName;
    bool (*fn)(DWORD dwArg);
};

// The lambdas capture nothing, so they convert to the plain function pointers of the table. Only
// damageex and harvestex use the number; the other entries ignore it.
const Force s_aForces[] = {
    {"damage", [](DWORD) { return g_EventMgr.ForceDamageEvent(); }},
    {"damageex", [](DWORD dw) { return g_EventMgr.ForceDamageEventEx(dw); }},
    {"sell", [](DWORD) { return g_EventMgr.ForceSellEvent(); }},
    {"offer", [](DWORD) { return g_EventMgr.ForceOfferEvent(); }},
    {"mail", [](DWORD) { return g_EventMgr.m_Mail.ForceEvent(); }},
    {"rowdy", [](DWORD) { return g_EventMgr.ForceRowdyEvent(); }},
    {"smoke", [](DWORD) { return g_EventMgr.ForceSmokeEvent(); }},
    {"medic", [](DWORD) { return g_EventMgr.m_Medic.ForceEvent(); }},
    {"tax", [](DWORD) { return g_EventMgr.m_Tax.ForceEvent(); }},
    {"illness", [](DWORD) { return g_EventMgr.ForceIllnessEvent(); }},
    {"illnessworker", [](DWORD) { return g_EventMgr.ForceIllnessEvent_Worker(); }},
    {"harvest", [](DWORD) { return g_EventMgr.ForceHarvestEvent(); }},
    {"harvestex", [](DWORD dw) { return g_EventMgr.m_Harvest.ForceEventEx(dw); }},
};

} // namespace

// Steps the event manager and logs what it fired. The snapshot must come before Update(), or the
// event's changes would already be in it and Changes() would find none.
void CTownRun::UpdateEvents()
{
    if (!m_bEvents)
        return;
    Snapshot before;
    before.Take();
    g_EventMgr.Update();
    // A negative kind means that nothing fired, so a quiet step leaves no line in the log.
    int nKind = g_EventMgr.GetLastFired();
    if (nKind >= 0)
        Log(*this, std::string(Event_GetKindName(nKind)) + " " + Changes(before));
}

// Handles two of the words of the print verb. It returns false for other words, which lets
// VerbPrint pass them on to the next printer.
bool TownRun_PrintEvents(CTownRun& run, const char* pWhat)
{
    if (!std::strcmp(pWhat, "events"))
    {
        for (const std::string& line : run.m_EventLog)
            std::fprintf(run.m_pOut, "%s\n", line.c_str());
        return true;
    }
    // strcmp gives nonzero for different strings, so this leaves for any word but "eventtimers".
    if (std::strcmp(pWhat, "eventtimers"))
        return false;
    std::fprintf(run.m_pOut, "@%u events", g_dwGameTime);
    for (int i = 0; i < EVENT_NUM_KINDS; i++)
        std::fprintf(run.m_pOut, " %s %u/%u", Event_GetKindName(i), g_EventMgr.GetTimer(i),
                     g_EventMgr.GetLastTime(i));
    std::fprintf(run.m_pOut, "\n");
    return true;
}

// Turning events off only stops the stepping in UpdateEvents(). The manager stays armed, so a
// later "on" goes on from where it was instead of starting afresh.
static int VerbEvents(CTownRun& run, int argc, char** argv)
{
    if (!std::strcmp(argv[1], "on"))
    {
        Arm(run);
        run.m_bEvents = true;
        return 0;
    }
    if (!std::strcmp(argv[1], "off"))
    {
        run.m_bEvents = false;
        return 0;
    }
    std::fprintf(stderr, "tvtool town run: events on|off\n");
    return 2;
}
TOWN_VERB(events, 1, 1, "events on|off             step the timed events each frame (armed once)",
          VerbEvents);

// Looks the kind up in s_aForces and strikes it at once, whether or not the timed events are
// switched on.
static int VerbForce(CTownRun& run, int argc, char** argv)
{
    // argv[0] is the verb itself, so argc > 2 means that MS was given; without it 0 is passed.
    // Negative numbers are turned away because the cast to DWORD would make -1 into 4294967295.
    int nArg = 0;
    if (argc > 2 && (!TownRun_Int(argv[2], nArg) || nArg < 0))
        return 2;
    for (const Force& f : s_aForces)
    {
        if (std::strcmp(f.pName, argv[1]))
            continue;
        // Arming comes before the snapshot, so whatever Init() does is not reported as an effect
        // of the event.
        Arm(run);
        Snapshot before;
        before.Take();
        if (f.fn(static_cast<DWORD>(nArg)))
        {
            std::string line = std::string("force ") + f.pName + " " + Changes(before);
            std::fprintf(run.m_pOut, "%s\n", line.c_str());
            Log(run, line);
        }
        else
            std::fprintf(run.m_pOut, "force %s: refused\n", f.pName);
        // A refused event is a normal outcome: it is printed but not logged, and the verb still
        // returns 0. The value 2 is kept for bad arguments.
        return 0;
    }
    std::fprintf(stderr, "tvtool town run: force KIND; kinds:");
    for (const Force& f : s_aForces)
        std::fprintf(stderr, " %s", f.pName);
    std::fprintf(stderr, "\n");
    return 2;
}
TOWN_VERB(force, 1, 2, "force KIND [MS]           strike an event now, as the tutorial does",
          VerbForce);

static int VerbGoalsMet(CTownRun& run, int argc, char** argv)
{
    int n = 0;
    if (!TownRun_Int(argv[1], n))
        return 2;
    run.m_Services.m_bGoalsMet = n != 0;
    return 0;
}
TOWN_VERB(goalsmet, 1, 1, "goalsmet 0|1              every goal is met", VerbGoalsMet);

// A click: the plot hit, the selection and the menu and command asked for.
static int VerbMouse(CTownRun& run, int argc, char** argv)
{
    int x = 0, y = 0;
    if (!TownRun_Int(argv[1], x) || !TownRun_Int(argv[2], y))
        return 2;
    // Looked up before the mouse call, so the line names the plot under the point as the town
    // stood before the click or move. It serves the output only; the map manager gets the raw
    // coordinates.
    CMapPlot* pHit = g_MapMgr.GetPlotNearPoint(x, y);
    char line[160];
    if (!std::strcmp(argv[0], "move"))
    {
        bool bHandled = g_MapMgr.OnMouseMove(MK_LBUTTON, x, y);
        std::fprintf(run.m_pOut, "move %d %d: plot %d hover %d%s\n", x, y,
                     pHit ? pHit->GetPlotIndex() : -1, g_MapMgr.GetHoverPlotIndex(),
                     bHandled ? "" : " (not handled)");
        return 0;
    }
    // The services' call list keeps growing over the run. Remembering its length here lets the
    // loop below read only the calls this click caused.
    size_t nCalls = run.m_Services.GetCalls().size();
    bool bHandled = g_MapMgr.OnLButtonDown(MK_LBUTTON, x, y);
    g_MapMgr.OnLButtonUp(MK_LBUTTON, x, y);
    // The menu opened and the commands posted, as the services recorded them.
    std::string sMenu = " menu none", sPosted;
    const std::vector<std::string>& calls = run.m_Services.GetCalls();
    for (size_t i = nCalls; i < calls.size(); i++)
    {
        // compare() returns 0 on a match. "bar menu 4" loses its first 9 characters and becomes "
        // menu 4"; if several menus opened, the last one stays. Posts are appended instead, so
        // they are listed in order.
        if (!calls[i].compare(0, 9, "bar menu "))
            sMenu = " menu " + calls[i].substr(9);
        else if (!calls[i].compare(0, 5, "post "))
            sPosted += " " + calls[i];
    }
    std::snprintf(line, sizeof(line), "click %d %d: plot %d selected %d%s%s%s", x, y,
                  pHit ? pHit->GetPlotIndex() : -1, g_MapMgr.GetSelectedPlotIndex(), sMenu.c_str(),
                  sPosted.c_str(), bHandled ? "" : " (not handled)");
    std::fprintf(run.m_pOut, "%s\n", line);
    Log(run, line);
    return 0;
}
TOWN_VERB(click, 2, 2, "click X Y                 the left button at a point of the picture",
          VerbMouse);
TOWN_VERB(move, 2, 2, "move X Y                  the mouse to a point of the picture", VerbMouse);
