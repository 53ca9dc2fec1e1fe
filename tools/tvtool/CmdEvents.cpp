#include "TvTool.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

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

unsigned s_nTick = 0;

void Line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Line(const char* fmt, ...)
{
    std::printf("%u ", s_nTick);
    va_list ap;
    va_start(ap, fmt);
    std::vprintf(fmt, ap);
    va_end(ap);
    std::printf("\n");
}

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
    bool Init(CVekGameWnd* pWnd, const char* pszCommandLine) override
    {
        bool ok = CVekGameMgr::Init(pWnd, pszCommandLine);
        Line("mgr.Init -> %d", ok);
        return ok;
    }
    bool OnUpdate() override
    {
        CVekGameMgr::OnUpdate();
        Line("mgr.OnUpdate frame=%u fps=%u", GetFrameTime(), GetFps());
        return true;
    }
    bool OnInactiveUpdate() override
    {
        Line("mgr.OnInactiveUpdate");
        return false;
    }
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override
    {
        Line("mgr.OnCommand code=%u id=%lu param=%ld", wCode, dwId, lParam);
        return true;
    }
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
        Line("mgr.OnSysCommand cmd=%d", nCmd);
        return false;
    }
    bool OnKeyDown(int nKey, long lData) override { return Key("OnKeyDown", nKey, lData); }
    bool OnKeyUp(int nKey, long lData) override { return Key("OnKeyUp", nKey, lData); }
    bool OnChar(int nKey, long lData) override { return Key("OnChar", nKey, lData); }

private:
    bool Mouse(const char* pszCall, unsigned short k, int x, int y)
    {
        if (std::strcmp(pszCall, "OnPaint") == 0)
            Line("mgr.OnPaint");
        else
            Line("mgr.%s keys=%s x=%d y=%d", pszCall, Keys(k).c_str(), x, y);
        return false;
    }
    bool Key(const char* pszCall, int nKey, long lData)
    {
        Line("mgr.%s char=%d data=%ld", pszCall, nKey, lData);
        return false;
    }
};

// Forwards the mouse to the frame manager as the game's window does, and
// prints the window's own calls.
class CTraceWnd : public CVekGameWnd
{
public:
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
    bool OnLButtonDblClick(unsigned short k, int x, int y) override
    {
        return GetGameMgr() && GetGameMgr()->OnLButtonDblClk(k, x, y);
    }
    bool OnRButtonDblClick(unsigned short k, int x, int y) override
    {
        Line("wnd.OnRButtonDblClick keys=%s x=%d y=%d", Keys(k).c_str(), x, y);
        return false;
    }
    bool OnActivateApp(unsigned long bActive, unsigned long dwThread) override
    {
        Line("wnd.OnActivateApp active=%lu", bActive);
        return CVekGameWnd::OnActivateApp(bActive, dwThread);
    }
    bool OnClose() override
    {
        Line("wnd.OnClose closing=%d", IsClosing());
        return CVekGameWnd::OnClose();
    }
    bool OnDestroy() override
    {
        Line("wnd.OnDestroy");
        return CVekGameWnd::OnDestroy();
    }
};

class CTraceApp : public CVekGameApp
{
public:
    ~CTraceApp() override { Term(); }
    CVekGameWnd* OnCreateGameWindow() override { return new CTraceWnd; }
    CVekGameMgr* OnCreateGameManager() override { return new CTraceMgr; }
    void OnDestroyGameManager() override
    {
        if (GetGameMgr())
            Line("app.OnDestroyGameManager");
        CVekGameApp::OnDestroyGameManager();
    }
    void OnDestroyGameWindow() override
    {
        if (GetGameWnd())
            Line("app.OnDestroyGameWindow");
        CVekGameApp::OnDestroyGameWindow();
    }
};

void OnTick(unsigned nTick, void*)
{
    s_nTick = nTick;
}

int Fail(const char* what, const std::string& why)
{
    std::fprintf(stderr, "tvtool events: %s%s\n", what, why.c_str());
    return 1;
}

} // namespace

static int RunEvents(int argc, char** argv)
{
    const char* pszFile = nullptr;
    const char* pszText = nullptr;
    long nTicks = -1;
    for (int i = 1; i < argc; i++)
    {
        if (!std::strcmp(argv[i], "--script") && i + 1 < argc)
            pszFile = argv[++i];
        else if (!std::strcmp(argv[i], "-e") && i + 1 < argc)
            pszText = argv[++i];
        else if (!std::strcmp(argv[i], "--ticks") && i + 1 < argc)
        {
            char* end = nullptr;
            nTicks = std::strtol(argv[++i], &end, 10);
            if (*end || nTicks < 0 || nTicks > 1000000)
                return tvtool::Usage("events");
        }
        else
            return tvtool::Usage("events");
    }
    if ((pszFile != nullptr) == (pszText != nullptr))
        return tvtool::Usage("events");
    plat::InputScript script;
    std::string error;
    if (pszFile ? !script.LoadFile(pszFile, &error) : !script.Parse(pszText, &error))
        return Fail("", error);
    unsigned nRun = nTicks >= 0 ? (unsigned)nTicks : script.GetLastTick();

    // Headless on the hand-driven clock, from a fixed start: runs repeat exactly.
    setenv("TV_HEADLESS", "1", 1);
    plat::SetManualClock(true, 100000);
    plat::FlushAllEvents();
    plat::ResetInputState();
    s_nTick = 0;
    int rc = 0;
    {
        CTraceApp app;
        char szCommandLine[] = "";
        if (!app.Init(argv, "tvtool events", "TVEVENTS", szCommandLine, VEKGAMEAPP_WINDOWED, 1024,
                      768))
            rc = Fail("the framework did not start", "");
        else
        {
            app.SetActive(true);
            unsigned n = app.RunTicks(nRun, &script, OnTick, nullptr);
            bool bClosed = n < nRun || (app.GetGameWnd() && app.GetGameWnd()->IsClosing());
            s_nTick = 0;
            Line("run ticks=%u closed=%d", n, bClosed);
            // What is still queued meets the closing window once more.
            plat::RunEventLoopOnce(0);
            plat::TakeEventLoopQuit();
        }
        app.Term();
    }
    plat::FlushAllEvents();
    plat::SetManualClock(false);
    return rc;
}

TV_COMMAND(events,
           "events --script FILE|-e TEXT [--ticks N]  run the framework headless on a script of "
           "input, printing every call",
           RunEvents);
