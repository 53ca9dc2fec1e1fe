/*
 * Drives the game's bar from script verbs and from hooks the caller runs around each engine pass.
 * The verbs and hooks share the one BarHarness object: the bar verb starts it, and the verbs that
 * need it log a line and do nothing while it is not up. In a frame, KelBar_Frame steps the bar
 * first, KelBar_OnCommand then hands it the posted commands, and KelBar_AfterFrame lets it talk
 * last.
 */
#include "tools/tvtool/KelBar.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/bar/Bar.h"
#include "game/town/FrameGlobals.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "platform/window/PlatInputScript.h"
#include "tools/tvtool/BarHarness.h"
#include "tools/tvtool/TvHeadlessRun.h"
#include "tools/tvtool/KelVerbs.h"

namespace tvtool
{

namespace
{

typedef plat::InputScript::Args VerbArgs;

// One range serves ids, coordinates, menus and themes alike; whether a number means anything is
// left to the bar.
bool Int(const std::string& s, long* v)
{
    return VerbNumber(s, -100000, 100000, v);
}

// A verb that needs the bar says so in the log.
bool Up(const char* verb)
{
    // Callers ask only once run is true, so checking a script neither needs a bar nor logs its
    // absence.
    if (BarHarness().IsUp())
        return true;
    TickLine("%u %s: no bar (verb bar)", (unsigned)g_dwGameTime, verb);
    return false;
}

// bar [THEME]
bool VerbBar(const VerbArgs& a, bool run, std::string* error, void*)
{
    long n = 0;
    if (a.size() > 1 || (a.size() == 1 && !Int(a[0], &n)))
        return Refuse(error, "bar takes [THEME]");
    if (!run)
        return true;
    CBarHarness& bar = BarHarness();
    // Set before Start, so lines said while the bar is being set up are logged too. The game time
    // is read at each call, not when the function is stored.
    bar.m_Line = [](const char* p) { TickLine("%u %s", (unsigned)g_dwGameTime, p); };
    bar.m_bUpdateForeman = false;
    std::string sError;
    // Without THEME the bar keeps g_Bar's present theme. A failed start is only logged, and the
    // verb still returns true because the line itself was well formed.
    if (!bar.Start(a.empty() ? g_Bar.GetTheme() : (int)n, &sError))
        TickLine("%u bar %s", (unsigned)g_dwGameTime, sError.c_str());
    return true;
}

// menu T [defer]
bool VerbMenu(const VerbArgs& a, bool run, std::string* error, void*)
{
    long n;
    if (a.empty() || a.size() > 2 || !Int(a[0], &n) || (a.size() == 2 && a[1] != "defer"))
        return Refuse(error, "menu takes T [defer]");
    // The order matters: a check pass stops at run, a missing bar stops at Up, and only then is
    // SetMenu called. Its second argument is true when "defer" was given.
    if (run && Up("menu") && !g_Bar.SetMenu((int)n, a.size() == 2))
        TickLine("%u menu %ld refused", (unsigned)g_dwGameTime, n);
    return true;
}

// hover ID|X Y
bool VerbHover(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[2] = {0, 0};
    if (a.empty() || a.size() > 2 || !Int(a[0], &v[0]) || (a.size() == 2 && !Int(a[1], &v[1])))
        return Refuse(error, "hover takes ID or X Y");
    if (!run || !Up("hover"))
        return true;
    // Two numbers are a point; one is a control's id, whose centre is used. An id the bar does not
    // know leaves the cursor where it was.
    if (a.size() == 2)
        BarHarness().Cursor((int)v[0], (int)v[1]);
    else if (CVekGuiCtrl* p = BarHarness().Control((int)v[0]))
        BarHarness().Cursor(p->GetCenterX(), p->GetCenterY());
    return true;
}

// press ID
bool VerbPress(const VerbArgs& a, bool run, std::string* error, void*)
{
    long n;
    if (a.size() != 1 || !Int(a[0], &n))
        return Refuse(error, "press takes ID");
    if (run && Up("press"))
        if (CVekGuiCtrl* p = BarHarness().Control((int)n))
            BarHarness().Press(p);
    return true;
}

// tutorial STEP [0|1]
bool VerbTutorial(const VerbArgs& a, bool run, std::string* error, void*)
{
    if (a.empty() || a.size() > 2 || (a.size() == 2 && a[1] != "0" && a[1] != "1"))
        return Refuse(error, "tutorial takes STEP [0|1]");
    // A missing second word counts as 1. The step's name is not checked beforehand, so an unknown
    // one can only show up as "refused" when the script runs.
    if (run && Up("tutorial") && !g_Bar.TutorialStep(a[0].c_str(), a.size() < 2 || a[1] == "1"))
        TickLine("%u tutorial %s refused", (unsigned)g_dwGameTime, a[0].c_str());
    return true;
}

// script on|off
bool VerbScript(const VerbArgs& a, bool run, std::string* error, void*)
{
    if (a.size() != 1 || (a[0] != "on" && a[0] != "off"))
        return Refuse(error, "script takes on|off");
    // Calls a static method, so unlike its neighbours this verb works with no bar up.
    if (run)
        CBarHarness::Script(a[0] == "on");
    return true;
}

// plates
bool VerbPlates(const VerbArgs& a, bool run, std::string* error, void*)
{
    if (!a.empty())
        return Refuse(error, "plates takes nothing");
    if (run && Up("plates"))
    {
        // Pushes out the text buffered so far before Plates writes to the same stream.
        std::fflush(stdout);
        BarHarness().Plates(stdout);
    }
    return true;
}

// print bar|plate
bool VerbPrint(const VerbArgs& a, bool run, std::string* error, void*)
{
    if (a.size() != 1 || (a[0] != "bar" && a[0] != "plate"))
        return Refuse(error, "print takes bar|plate");
    if (run && Up("print"))
    {
        char szTime[32];
        // The prefix for the printed lines: tick 12 at game time 400 gives "12 400 ". Two 32-bit
        // numbers of ten digits, two spaces and the end mark take 23 characters, so 32 are enough.
        std::snprintf(szTime, sizeof(szTime), "%u %u ", g_nLineTick, (unsigned)g_dwGameTime);
        BarHarness().Print(stdout, a[0].c_str(), szTime);
    }
    return true;
}

} // namespace

void KelBar_AddVerbs(plat::InputScript& script)
{
    script.AddVerb("bar", VerbBar, nullptr);
    script.AddVerb("menu", VerbMenu, nullptr);
    script.AddVerb("hover", VerbHover, nullptr);
    script.AddVerb("press", VerbPress, nullptr);
    script.AddVerb("tutorial", VerbTutorial, nullptr);
    script.AddVerb("script", VerbScript, nullptr);
    script.AddVerb("plates", VerbPlates, nullptr);
    script.AddVerb("print", VerbPrint, nullptr);
}

void KelBar_Frame()
{
    BarHarness().Frame();
}

void KelBar_OnCommand(unsigned nCommand, int nParam)
{
    // Commands can be posted before the bar verb has run, and those are dropped here.
    if (BarHarness().IsUp())
        BarHarness().Answer(nCommand, nParam);
}

void KelBar_AfterFrame()
{
    if (BarHarness().IsUp())
        BarHarness().Talks();
}

void KelBar_Term()
{
    BarHarness().End();
}

} // namespace tvtool
