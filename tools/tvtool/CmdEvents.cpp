/*
 * Runs the framework's app, window and manager without a display and prints the calls they receive
 * as text, so a script of input can be checked by its output. RunEvents reads the script, starts
 * the clock and has CTraceApp create a CTraceWnd and a CTraceMgr. During RunTicks the window
 * passes most mouse calls on to the manager, which prints them, while the manager prints its own
 * updates, commands and keys. The lines share g_nLineTick: OnTick sets it for each tick, and
 * RunEvents puts it back to 0 before the closing lines.
 */
#include "tools/tvtool/TvArgs.h"
#include "tools/tvtool/TvHeadlessRun.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekFrameWork/VekGameApp.h"
#include "lib/VekFrameWork/VekGameMgr.h"
#include "lib/VekFrameWork/VekGameWnd.h"
#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputScript.h"

// events: the framework run headless on the hand-driven clock with a frame
// manager that prints every call it gets, one line each: the tick (0 outside
// the ticks), the object and call, the arguments.
namespace
{

using tvtool::TickLine;

// Names the set bits in the table's order, joined by '|': MK_SHIFT with MK_LBUTTON gives
// "MK_LBUTTON|MK_SHIFT". A bit outside the table leaves no trace, so a value holding only such
// bits prints "0", as no bits do.
std::string Keys(unsigned short k)
{
    static const struct
    {
        unsigned short bit;
        const char* name;
    } kFlags[] = {{MK_LBUTTON, "MK_LBUTTON"},
                  {MK_RBUTTON, "MK_RBUTTON"},
                  {MK_SHIFT, "MK_SHIFT"},
                  {MK_CONTROL, "MK_CONTROL"}};
    std::string s;
    for (const auto& f : kFlags)
        if (k & f.bit)
            s += (s.empty() ? "" : "|") + std::string(f.name);
    return s.empty() ? "0" : s;
}

class CTraceMgr : public CVekGameMgr
{
public:
    // The base runs first so that the line can show its result; anything printed during the base
    // call comes before it.
    bool Init(CVekGameWnd* pWnd, const char* pszCommandLine) override
    {
        bool ok = CVekGameMgr::Init(pWnd, pszCommandLine);
        TickLine("mgr.Init -> %d", ok);
        return ok;
    }
    // The base's result is dropped and true returned in its place. The frame time and rate are
    // read after the base update.
    bool OnUpdate() override
    {
        CVekGameMgr::OnUpdate();
        TickLine("mgr.OnUpdate frame=%u fps=%u", GetFrameTime(), GetFps());
        return true;
    }
    // The base version is not called here; the line and the false result are the whole reaction.
    bool OnInactiveUpdate() override
    {
        TickLine("mgr.OnInactiveUpdate");
        return false;
    }
    // Reports every command as true, where the mouse and key calls below report false.
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override
    {
        TickLine("mgr.OnCommand code=%u id=%lu param=%ld", wCode, dwId, lParam);
        return true;
    }
    // The zeros are fillers: Mouse prints no arguments for this name.
    bool OnPaint() override { return Mouse("OnPaint", 0, 0, 0); }
    bool OnMouseMove(unsigned short k, int x, int y) override
    {
        return Mouse("OnMouseMove", k, x, y);
    }
    bool OnLButtonDown(unsigned short k, int x, int y) override
    {
        return Mouse("OnLButtonDown", k, x, y);
    }
    bool OnRButtonDown(unsigned short k, int x, int y) override
    {
        return Mouse("OnRButtonDown", k, x, y);
    }
    bool OnLButtonUp(unsigned short k, int x, int y) override
    {
        return Mouse("OnLButtonUp", k, x, y);
    }
    bool OnRButtonUp(unsigned short k, int x, int y) override
    {
        return Mouse("OnRButtonUp", k, x, y);
    }
    bool OnLButtonDblClk(unsigned short k, int x, int y) override
    {
        return Mouse("OnLButtonDblClk", k, x, y);
    }
    bool OnSysCommand(int nCmd) override
    {
        TickLine("mgr.OnSysCommand cmd=%d", nCmd);
        return false;
    }
    bool OnKeyDown(int nKey, long lData) override { return Key("OnKeyDown", nKey, lData); }
    bool OnKeyUp(int nKey, long lData) override { return Key("OnKeyUp", nKey, lData); }
    bool OnChar(int nKey, long lData) override { return Key("OnChar", nKey, lData); }

private:
    // Tells the paint call from the mouse calls by its name, so one routine can serve both. Its
    // false result also becomes the result of the CTraceWnd call that forwarded the mouse.
    bool Mouse(const char* pszCall, unsigned short k, int x, int y)
    {
        if (std::strcmp(pszCall, "OnPaint") == 0)
            TickLine("mgr.OnPaint");
        else
            TickLine("mgr.%s keys=%s x=%d y=%d", pszCall, Keys(k).c_str(), x, y);
        return false;
    }
    bool Key(const char* pszCall, int nKey, long lData)
    {
        TickLine("mgr.%s char=%d data=%ld", pszCall, nKey, lData);
        return false;
    }
};

// Forwards the mouse to the frame manager as the game's window does, and
// prints the window's own calls.
class CTraceWnd : public CVekGameWnd
{
public:
    // With no manager the && stops before the call and the result is false; the other forwarders
    // below follow the same rule.
    bool OnLButtonDown(unsigned short k, int x, int y) override
    {
        return GetGameMgr() && GetGameMgr()->OnLButtonDown(k, x, y);
    }
    bool OnRButtonDown(unsigned short k, int x, int y) override
    {
        return GetGameMgr() && GetGameMgr()->OnRButtonDown(k, x, y);
    }
    bool OnLButtonUp(unsigned short k, int x, int y) override
    {
        return GetGameMgr() && GetGameMgr()->OnLButtonUp(k, x, y);
    }
    bool OnRButtonUp(unsigned short k, int x, int y) override
    {
        return GetGameMgr() && GetGameMgr()->OnRButtonUp(k, x, y);
    }
    bool OnMouseMove(unsigned short k, int x, int y) override
    {
        return GetGameMgr() && GetGameMgr()->OnMouseMove(k, x, y);
    }
    // Window and manager spell this call differently; the printed line carries the manager's
    // spelling, OnLButtonDblClk.
    bool OnLButtonDblClick(unsigned short k, int x, int y) override
    {
        return GetGameMgr() && GetGameMgr()->OnLButtonDblClk(k, x, y);
    }
    // Not forwarded: the window prints it itself, so the line begins with "wnd." and not "mgr.".
    bool OnRButtonDblClick(unsigned short k, int x, int y) override
    {
        TickLine("wnd.OnRButtonDblClick keys=%s x=%d y=%d", Keys(k).c_str(), x, y);
        return false;
    }
    bool OnActivateApp(unsigned long bActive, unsigned long dwThread) override
    {
        TickLine("wnd.OnActivateApp active=%lu", bActive);
        return CVekGameWnd::OnActivateApp(bActive, dwThread);
    }
    // The closing flag is read before the base handles the call, so the line shows the state in
    // which the request arrived.
    bool OnClose() override
    {
        TickLine("wnd.OnClose closing=%d", IsClosing());
        return CVekGameWnd::OnClose();
    }
    bool OnDestroy() override
    {
        TickLine("wnd.OnDestroy");
        return CVekGameWnd::OnDestroy();
    }
};

class CTraceApp : public CVekGameApp
{
public:
    // Term is called here, not left to the base destructor, because virtual calls made from a base
    // destructor would no longer reach this class's overrides. After a run it is a second call,
    // since RunEvents has already called Term.
    ~CTraceApp() override { Term(); }
    CVekGameWnd* OnCreateGameWindow() override { return new CTraceWnd; }
    CVekGameMgr* OnCreateGameManager() override { return new CTraceMgr; }
    // The line is printed before the base call and only while a manager exists, so a repeated Term
    // adds no line once it is gone.
    void OnDestroyGameManager() override
    {
        if (GetGameMgr())
            TickLine("app.OnDestroyGameManager");
        CVekGameApp::OnDestroyGameManager();
    }
    void OnDestroyGameWindow() override
    {
        if (GetGameWnd())
            TickLine("app.OnDestroyGameWindow");
        CVekGameApp::OnDestroyGameWindow();
    }
};

void OnTick(unsigned nTick, void*)
{
    tvtool::g_nLineTick = nTick;
}

} // namespace

static int RunEvents(tvtool::Args& a)
{
    const char* pszFile = nullptr;
    const char* pszText = nullptr;
    // -1 stands for "not given", which keeps --ticks 0 a valid request for no ticks.
    int nTicks = -1;
    a.Text("--script", &pszFile).Text("-e", &pszText).Int("--ticks", &nTicks, 0, 1000000);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // The two tests are equal when both options are given and when neither is; both cases are
    // refused.
    if ((pszFile != nullptr) == (pszText != nullptr))
        return a.UsageError("give one of --script and -e");
    plat::InputScript script;
    if (int rc = tvtool::ParseScriptInput(a, pszFile, pszText, script))
        return rc;
    unsigned nRun = nTicks >= 0 ? (unsigned)nTicks : script.GetLastTick();

    // Headless on the hand-driven clock, from a fixed start: runs repeat exactly.
    tvtool::StartHandDriven(100000);
    // The inner block ends the app's life before EndHandDriven, so its teardown still runs on the
    // hand-driven clock.
    int rc = 0;
    {
        CTraceApp app;
        // Init and argv are handed writable char arrays, since a string literal does not convert
        // to char*.
        char szCommandLine[] = "";
        char szProgram[] = "tvtool";
        char* argv[] = {szProgram, nullptr};
        if (!app.Init(argv, "tvtool events", "TVEVENTS", szCommandLine, VEKGAMEAPP_WINDOWED, 1024,
                      768))
            rc = a.Fail("the framework did not start");
        else
        {
            app.SetActive(true);
            unsigned n = app.RunTicks(nRun, &script, OnTick, nullptr);
            // Fewer ticks than asked for count as closed: 7 of 10 gives closed=1 without a look at
            // the window. After a full run the window's closing flag decides.
            bool bClosed = n < nRun || (app.GetGameWnd() && app.GetGameWnd()->IsClosing());
            tvtool::g_nLineTick = 0;
            TickLine("run ticks=%u closed=%d", n, bClosed);
            // What is still queued meets the closing window once more.
            plat::RunEventLoopOnce(0);
            plat::TakeEventLoopQuit();
        }
        app.Term();
    }
    tvtool::EndHandDriven();
    return rc;
}

TV_COMMAND("events", "(--script FILE | -e TEXT) [--ticks N]",
           "run the framework headless on a script of input, printing every call\n"
           "One line a call: the tick (0 outside the ticks), the object and call, the\n"
           "arguments. --ticks: how many ticks to run (default: to the script's last).",
           RunEvents);
