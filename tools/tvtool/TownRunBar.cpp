// The bar in the town runner (BarHarness): set up as the level reset does;
// the log adds "cmd ID P", "menu T" and "talk TOPIC".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/bar/Bar.h"
#include "game/core/GameMgr.h"
#include "game/app/GameTownServices.h"
#include "game/town/FrameGlobals.h"
#include "kel32/Kel.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "tools/tvtool/BarHarness.h"
#include "tools/tvtool/TownRun.h"

using tvtool::BarHarness;

namespace
{

// The run whose m_pOut takes the bar's log lines; VerbBar sets it before it hands the harness the
// line printer that reads it.
CTownRun* s_pRun = nullptr;

// The bar's record after the game in save FILE and restore FILE.
const TownRunExtraRecord s_BarRecord = {[]
                                        {
                                            // Save writes into a buffer of the largest size and
                                            // returns the end of what it wrote; the distance from
                                            // the start is the record's real length, to which the
                                            // vector is cut.
                                            std::vector<unsigned char> v(BAR_RECORD_MAX);
                                            v.resize((size_t)(g_Bar.Save(v.data()) - v.data()));
                                            return v;
                                        },
                                        [](const unsigned char* p, size_t n)
                                        { return (size_t)CBar::CheckRecord(p, (int)n); },
                                        [](const unsigned char* p, size_t n)
                                        {
                                            // Load works on a copy, so the caller's const bytes
                                            // stay as they are.
                                            std::vector<unsigned char> v(p, p + n);
                                            g_Bar.Load(v.data(), (int)n);
                                        }};

// Ends the bar before the statics go, the engine among them.
void EndBar()
{
    BarHarness().End();
    TownRun_SetExtraRecord(nullptr);
}

// Returns 0 when the bar is up, else 2, which the verbs hand on as their own exit code and so stop
// the script.
int NeedBar(const char* pVerb)
{
    if (BarHarness().IsUp())
        return 0;
    std::fprintf(stderr, "tvtool town run: %s needs the bar (verb bar)\n", pVerb);
    return 2;
}

CVekGuiCtrl* Control(const char* pText)
{
    int nID = 0;
    // A null result covers a word that is not a number as well as an ID for which the harness has
    // no control; callers answer both with 2.
    return TownRun_Int(pText, nID) ? BarHarness().Control(nID) : nullptr;
}

int VerbBar(CTownRun& run, int argc, char** argv)
{
    // Without an argument the bar starts in the theme g_Bar already has.
    int nTheme = g_Bar.GetTheme();
    if (argc > 1 && !TownRun_Int(argv[1], nTheme))
        return 2;
    tvtool::CBarHarness& bar = BarHarness();
    // The wiring is done only while the bar is down. A later "bar" skips it and goes straight to
    // Start.
    if (!bar.IsUp())
    {
        s_pRun = &run;
        bar.m_Line = [](const char* p)
        { std::fprintf(s_pRun->m_pOut, "@%u %s\n", g_dwGameTime, p); };
        run.m_Services.m_pBar = &g_GameTownServices;
        run.m_FrameBars = []
        {
            // Reached through CTownRun::UpdateBars. The engine's objects are updated between the
            // harness's two halves, so AfterFrame sees them as this frame left them.
            BarHarness().Frame();
            if (g_Kel.IsValid())
                g_Kel.UpdateObjects(1);
            BarHarness().AfterFrame();
        };
        TownRun_SetExtraRecord(&s_BarRecord);
        // Exit handlers and static destructors run in reverse order, so one registered this late
        // runs before the statics already built are destroyed.
        std::atexit(EndBar);
    }
    std::string sError;
    if (!bar.Start(nTheme, &sError))
    {
        // A failed start goes to the run's output with the game time, and returns 1 to set it
        // apart from the 2 of a wrong argument.
        std::fprintf(run.m_pOut, "@%u bar %s\n", g_dwGameTime, sError.c_str());
        return 1;
    }
    return 0;
}

int VerbMenu(CTownRun& run, int argc, char** argv)
{
    int nType = 0;
    if (!TownRun_Int(argv[1], nType))
        return 2;
    // Any second word other than "defer" is refused rather than ignored.
    bool bDefer = argc > 2 && !std::strcmp(argv[2], "defer");
    if (argc > 2 && !bDefer)
        return 2;
    // Without the bar: the menu the town is told is open.
    if (!BarHarness().IsUp())
    {
        // Only the type counts here; "defer" is accepted but changes nothing.
        run.m_Services.m_nMenuType = nType;
        return 0;
    }
    // A refused menu is a result to log, not an error, so the script goes on.
    if (!g_Bar.SetMenu(nType, bDefer))
        std::fprintf(run.m_pOut, "@%u menu %d refused\n", g_dwGameTime, nType);
    return 0;
}

int VerbHover(CTownRun& run, int argc, char** argv)
{
    if (int rc = NeedBar(argv[0]))
        return rc;
    int x = 0, y = 0;
    // One argument is a button's ID and puts the cursor at its centre; two are a point, as in
    // "hover 300 740".
    if (argc == 2)
    {
        CVekGuiCtrl* p = Control(argv[1]);
        if (!p)
            return 2;
        x = p->GetCenterX();
        y = p->GetCenterY();
    }
    else if (argc != 3 || !TownRun_Int(argv[1], x) || !TownRun_Int(argv[2], y))
        return 2;
    // The cursor is placed before the frame runs, so that frame already answers to it.
    BarHarness().Cursor(x, y);
    run.RunFrame();
    return 0;
}

int VerbPress(CTownRun& run, int argc, char** argv)
{
    if (int rc = NeedBar(argv[0]))
        return rc;
    CVekGuiCtrl* p = Control(argv[1]);
    if (!p)
        return 2;
    BarHarness().Press(p);
    run.RunFrame();
    // The click belongs to the one frame just run; left set, it would still read as a click
    // afterwards.
    g_FrameInput.bGuiButtonClick = false;
    return 0;
}

int VerbCommand(CTownRun& run, int argc, char** argv)
{
    if (int rc = NeedBar(argv[0]))
        return rc;
    int nID = 0, nParam = 0;
    if (!TownRun_Int(argv[1], nID) || (argc > 2 && !TownRun_Int(argv[2], nParam)))
        return 2;
    PostMessageTVR5(g_hWnd, 273, (WPARAM)nID, nParam);
    // Dispatched at once and without a frame, so the game clock stands still; a P left out is sent
    // as 0.
    BarHarness().Dispatch();
    return 0;
}

int VerbTutorial(CTownRun& run, int argc, char** argv)
{
    if (int rc = NeedBar(argv[0]))
        return rc;
    // Only the exact word "0" gives false; a missing word or any other gives true.
    bool bArg = argc < 3 || std::strcmp(argv[2], "0");
    if (!g_Bar.TutorialStep(argv[1], bArg))
    {
        std::fprintf(stderr, "tvtool town run: no tutorial step %s\n", argv[1]);
        return 2;
    }
    return 0;
}

int VerbScript(CTownRun& run, int argc, char** argv)
{
    bool bOn = !std::strcmp(argv[1], "on");
    if (!bOn && std::strcmp(argv[1], "off"))
        return 2;
    // The harness and the town's services each hold this state, and both are set so that they
    // agree. The bar need not be up.
    tvtool::CBarHarness::Script(bOn);
    run.m_Services.m_bTutorialActive = bOn;
    return 0;
}

int VerbPlates(CTownRun& run, int argc, char** argv)
{
    if (int rc = NeedBar(argv[0]))
        return rc;
    BarHarness().Plates(run.m_pOut);
    return 0;
}

// TownRun_RunVerb checks these counts before the call, which is why the verbs above read argv[1]
// without testing argc when their minimum is 1.
TOWN_VERB(bar, 0, 1, "bar [THEME]               the bar as a level reset sets it up", VerbBar);
TOWN_VERB(menu, 1, 2,
          "menu T [defer]            the bar's menu, at once or by command 45223 (without the bar: "
          "the open menu the town sees)",
          VerbMenu);
TOWN_VERB(hover, 1, 2, "hover ID|X Y              the cursor on a bar button or a point; a frame",
          VerbHover);
TOWN_VERB(press, 1, 1, "press ID                  a click at a bar button's centre; a frame",
          VerbPress);
TOWN_VERB(command, 1, 2, "command ID [P]            a command, answered as the play state does",
          VerbCommand);
TOWN_VERB(tutorial, 1, 2, "tutorial STEP [0|1]       a tutorial step on the bar's buttons",
          VerbTutorial);
TOWN_VERB(script, 1, 1,
          "script on|off             a tutorial script runs (tips; the bar's menus on a tutorial "
          "level)",
          VerbScript);
TOWN_VERB(plates, 0, 0, "plates                    each button hovered: its plate's texts",
          VerbPlates);

} // namespace

bool TownRun_PrintBar(FILE* pOut, const char* pWhat)
{
    // The largest time, "@4294967295 ", takes 12 characters and a terminator, well within the
    // buffer.
    char szTime[32];
    std::snprintf(szTime, sizeof(szTime), "@%u ", g_dwGameTime);
    return BarHarness().Print(pOut, pWhat, szTime);
}
