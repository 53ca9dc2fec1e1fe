// tvtool game: the program's entry run in-process, headless, on the
// hand-driven clock.
#include "tools/tvtool/TvArgs.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "MacUtils/DDraw/DDrawPng.h"
#include "MacUtils/Win32/Win32.h"
#include "game/GameApp.h"
#include "game/GameEntry.h"
#include "game/GameKel.h"
#include "game/Dialogs.h"
#include "game/GameMgr.h"
#include "game/MessageBoxState.h"
#include "game/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/User.h"
#include "platform/PlatDirs.h"
#include "platform/PlatEvents.h"
#include "platform/PlatHttp.h"
#include "platform/PlatShell.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputScript.h"

namespace
{

struct Shot
{
    bool bPresented; // pK: the K-th picture presented; else after tick N
    unsigned n;
    bool bDone;
};

struct GameRun
{
    std::vector<Shot> shots;
    std::string out;
    unsigned nPresented = 0;
    unsigned nLastState = 0;
    bool bFailed = false;
    unsigned nTick = 0;
    size_t nOpened = 0; // links and folders printed so far
    // The box the script opened, while it is up.
    int nDialogId = 0;
    bool bDialogUp = false;
    DWORD dwDialogOpened = 0;
};

const int kDialogId = 42064;

// Links and folders the game asked the desktop to open since the last look.
void WatchOpened(GameRun& run)
{
    std::vector<std::string> opened = plat::GetOpenRequests();
    for (; run.nOpened < opened.size(); ++run.nOpened)
        std::printf("%u opened %s\n", run.nTick, opened[run.nOpened].c_str());
}

void WatchDialog(GameRun& run)
{
    WatchOpened(run);
    if (!run.bDialogUp || g_StateMgr.GetCurStateID() == MSGBOX_STATE_ID)
        return;
    run.bDialogUp = false;
    std::printf("%u dialog %d closed by %d game time %u (opened at %u)\n", run.nTick, run.nDialogId,
                CMessageBoxState::m_nButtonPressed, (unsigned)g_dwGameTime,
                (unsigned)run.dwDialogOpened);
}

void WriteShot(GameRun& run, const char* pName)
{
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    std::string path = run.out + "/" + pName;
    if (!GameKel_ReadView(px, &w, &h) || !DDraw_WritePng(path.c_str(), px.data(), w, h, w * 4))
    {
        std::fprintf(stderr, "tvtool game: cannot write %s\n", path.c_str());
        run.bFailed = true;
    }
}

void ShotsAfterTick(GameRun& run, unsigned nTick)
{
    for (Shot& s : run.shots)
        if (!s.bPresented && !s.bDone && s.n == nTick)
        {
            char sz[64];
            std::snprintf(sz, sizeof(sz), "tick%04u.png", nTick);
            WriteShot(run, sz);
            s.bDone = true;
        }
}

void OnPresented(void* pUser)
{
    GameRun& run = *static_cast<GameRun*>(pUser);
    ++run.nPresented;
    for (Shot& s : run.shots)
        if (s.bPresented && !s.bDone && s.n == run.nPresented)
        {
            char sz[64];
            std::snprintf(sz, sizeof(sz), "p%04u.png", run.nPresented);
            WriteShot(run, sz);
            s.bDone = true;
        }
}

void OnTick(unsigned nTick, void* pUser)
{
    GameRun& run = *static_cast<GameRun*>(pUser);
    ShotsAfterTick(run, nTick - 1);
    run.nTick = nTick;
    WatchDialog(run);
}

void OnAfter(unsigned nTicks, void* pUser)
{
    GameRun& run = *static_cast<GameRun*>(pUser);
    ShotsAfterTick(run, nTicks);
    run.nTick = nTicks;
    WatchDialog(run);
    run.nLastState = g_StateMgr.GetCurStateID();
}

// "TICK post ID [PARAM]": a command through the game's post routine.
bool PostVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    if (args.empty() || args.size() > 2)
    {
        *pError = "post needs ID [PARAM]";
        return false;
    }
    char* pEnd = nullptr;
    unsigned long dwId = std::strtoul(args[0].c_str(), &pEnd, 10);
    long lParam = 0;
    if (*pEnd || args[0].empty())
    {
        *pError = "post: bad id";
        return false;
    }
    if (args.size() == 2)
    {
        lParam = std::strtol(args[1].c_str(), &pEnd, 10);
        if (*pEnd || args[1].empty())
        {
            *pError = "post: bad parameter";
            return false;
        }
    }
    if (bRun)
        PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)dwId, (LPARAM)lParam);
    return true;
}

// "TICK dialog ok|yesno|about [image:SET|title:TEXT]": a box over the screen
// ('_' in TEXT is a blank).
bool DialogVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void* pUser)
{
    const bool bOk = !args.empty() && args[0] == "ok";
    const bool bYesNo = !args.empty() && args[0] == "yesno";
    const bool bAbout = !args.empty() && args[0] == "about";
    std::string image, title;
    if (args.size() == 2 && args[1].compare(0, 6, "image:") == 0)
        image = args[1].substr(6);
    else if (args.size() == 2 && args[1].compare(0, 6, "title:") == 0)
        title = args[1].substr(6);
    else if (args.size() == 2)
        title = "-";
    if ((!bOk && !bYesNo && !bAbout) || args.size() > 2 || (bAbout && args.size() > 1) ||
        (args.size() == 2 && image.empty() && title.empty()) || title == "-")
    {
        *pError = "dialog needs ok|yesno|about [image:SET|title:TEXT]";
        return false;
    }
    if (!bRun)
        return true;
    for (char& c : title)
        if (c == '_')
            c = ' ';
    const int b1 = bOk ? MSGBOX_OK : MSGBOX_YES, b2 = bOk ? 0 : MSGBOX_NO;
    const char* pBody = bOk ? "VIS_ERROR_CANTLAUNCHWEBLINK" : "MSG_RESETHOMERECORDSCONFIRMATON";
    if (bAbout)
        Dlg_DoAbout();
    else if (!title.empty())
        CMessageBoxState::DoVkf(kDialogId, title.c_str(), pBody, b1, b2, 0, 0, false, 16, false, 1);
    else
        CMessageBoxState::DoVkf(kDialogId, image.empty() ? DLG_DEFAULT_HEADER : image.c_str(),
                                pBody, b1, b2, 0, 0, true, 16, false, 1);
    GameRun& run = *static_cast<GameRun*>(pUser);
    if (g_StateMgr.GetCurStateID() != MSGBOX_STATE_ID || run.bDialogUp)
    {
        std::printf("%u dialog %d not opened\n", run.nTick, kDialogId);
        return true;
    }
    run.bDialogUp = true;
    run.nDialogId = kDialogId;
    run.dwDialogOpened = g_dwGameTime;
    std::printf("%u dialog %d opened game time %u\n", run.nTick, kDialogId, (unsigned)g_dwGameTime);
    return true;
}

// "TICK sleep MS": the runner waits that long in real time, so the game's
// worker tasks get on while the hand-driven clock stands.
bool SleepVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    char* pEnd = nullptr;
    const long ms = args.size() == 1 ? std::strtol(args[0].c_str(), &pEnd, 10) : -1;
    if (args.size() != 1 || args[0].empty() || *pEnd || ms < 0 || ms > 60000)
    {
        *pError = "sleep needs MS (0 to 60000)";
        return false;
    }
    if (bRun)
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return true;
}

bool ParseShot(const char* p, Shot* pShot)
{
    pShot->bPresented = p[0] == 'p';
    const char* q = pShot->bPresented ? p + 1 : p;
    char* pEnd = nullptr;
    long n = std::strtol(q, &pEnd, 10);
    if (!*q || *pEnd || n < 0 || (pShot->bPresented && n < 1))
        return false;
    pShot->n = (unsigned)n;
    pShot->bDone = false;
    return true;
}

// The variables a run sets, put back when it ends (tests run it in-process).
class EnvScope
{
public:
    ~EnvScope()
    {
        for (auto& v : m_saved)
        {
            if (v.bSet)
                setenv(v.name.c_str(), v.value.c_str(), 1);
            else
                unsetenv(v.name.c_str());
        }
    }
    // pOld: the variable's value before (null when unset).
    void Set(const char* pName, const char* pOld, const std::string& value)
    {
        m_saved.push_back({pName, pOld ? pOld : "", pOld != nullptr});
        setenv(pName, value.c_str(), 1);
    }

private:
    struct Saved
    {
        std::string name, value;
        bool bSet;
    };
    std::vector<Saved> m_saved;
};

// The login account a run's first profile is named after: none unless given.
std::string s_account;
bool s_bAccount = false;
bool RunAccount(std::string* pName)
{
    if (s_bAccount)
        *pName = s_account;
    return s_bAccount;
}

// --trace: commands the game manager handles and state changes, a line each.
unsigned* s_pTraceTick = nullptr;
void Trace(const char* pKind, unsigned long dwId, long lParam)
{
    unsigned nTick = s_pTraceTick ? *s_pTraceTick : 0;
    if (std::strcmp(pKind, "command") == 0)
        std::printf("%u command %lu %ld\n", nTick, dwId, lParam);
    else
        std::printf("%u state %s %lu %s\n", nTick, pKind, dwId,
                    CStateMgr::GetStateName((unsigned)dwId));
}

void SetHome(EnvScope& env, const std::string& home)
{
    env.Set("XDG_CONFIG_HOME", getenv("XDG_CONFIG_HOME"), home + "/config");
    env.Set("XDG_DATA_HOME", getenv("XDG_DATA_HOME"), home + "/data");
    env.Set("XDG_STATE_HOME", getenv("XDG_STATE_HOME"), home + "/state");
    env.Set("XDG_CACHE_HOME", getenv("XDG_CACHE_HOME"), home + "/cache");
}

} // namespace

static int RunGame(tvtool::Args& a)
{
    const char* pszData = nullptr;
    const char* pszHome = nullptr;
    const char* pszScript = nullptr;
    const char* pszText = nullptr;
    const char* pszOut = nullptr;
    const char* pszConnectTo = nullptr;
    const char* pszAccount = nullptr;
    bool bTrace = false;
    std::vector<const char*> shots;
    int nTicks = 0;
    a.Text("--data", &pszData)
        .Text("--home", &pszHome)
        .Text("--script", &pszScript)
        .Text("-e", &pszText)
        .Texts("--shot", &shots)
        .Text("--out", &pszOut)
        .Text("--connect-to", &pszConnectTo)
        .Text("--account", &pszAccount)
        .Flag("--trace", &bTrace)
        .Int("--ticks", &nTicks, 0, 10000000);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    if (pszScript && pszText)
        return a.UsageError("give at most one of --script and -e");
    GameRun run;
    for (const char* p : shots)
    {
        Shot s;
        if (!ParseShot(p, &s))
            return a.UsageError("bad --shot %s (N or pK)", p);
        run.shots.push_back(s);
    }
    if (!run.shots.empty() && !pszOut)
        return a.UsageError("--shot needs --out DIR");
    if (pszConnectTo)
    {
        const char* pColon = std::strrchr(pszConnectTo, ':');
        if (!pColon || pColon == pszConnectTo || !pColon[1])
            return a.UsageError("--connect-to: '%s' is not ADDR:PORT", pszConnectTo);
    }

    plat::InputScript script;
    std::string error;
    script.AddVerb("post", PostVerb, nullptr);
    script.AddVerb("dialog", DialogVerb, &run);
    script.AddVerb("sleep", SleepVerb, nullptr);
    if (pszScript)
    {
        std::vector<unsigned char> file;
        if (!tvtool::ReadInput(pszScript, file))
            return a.Fail("cannot read %s", pszScript);
        if (!script.Parse(std::string(file.begin(), file.end()), &error))
            return a.Fail("%s", error.c_str());
    }
    else if (pszText && !script.Parse(pszText, &error))
        return a.Fail("%s", error.c_str());

    std::string home;
    if (pszHome)
        home = pszHome;
    else
    {
        char szTemplate[] = "/tmp/tvtool-game-XXXXXX";
        if (!mkdtemp(szTemplate))
            return a.Fail("cannot make a temporary folder");
        home = szTemplate;
    }
    EnvScope env;
    SetHome(env, home);
    if (pszOut)
    {
        run.out = pszOut;
        plat::MakeDirs(run.out + "/");
        std::string log = run.out + "/TOVARRA5.log";
        std::snprintf(g_sGameLogPath, sizeof(g_sGameLogPath), "%s", log.c_str());
    }
    else
        std::snprintf(g_sGameLogPath, sizeof(g_sGameLogPath), "%s", "TOVARRA5.log");

    // No window and the memory device, null audio, a fixed start.
    env.Set("TV_HEADLESS", getenv("TV_HEADLESS"), "1");
    plat::SetManualClock(true, 100000);
    plat::FlushAllEvents();
    plat::ResetInputState();
    GameMgr_ResetRun();
    s_bAccount = pszAccount != nullptr;
    s_account = pszAccount ? pszAccount : "";
    bool (*pfnAccount)(std::string*) = g_pfnUserAccountName;
    g_pfnUserAccountName = RunAccount;
    s_pTraceTick = &run.nTick;
    g_pfnGameTrace = bTrace ? Trace : nullptr;
    g_pfnGamePresented = OnPresented;
    g_pGamePresentedUser = &run;
    GameRunHooks hooks = {(unsigned)nTicks, &script, OnTick, &run, OnAfter, 0};
    g_pGameRunHooks = &hooks;
    plat::ClearOpenRequests();
    if (pszConnectTo)
        plat::HttpSetConnectTo(pszConnectTo);

    std::vector<std::string> words = {"tovarra5"};
    if (pszData)
    {
        words.push_back("--data");
        words.push_back(pszData);
    }
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    int rc = Game_Main((int)words.size(), argv.data());

    g_pGameRunHooks = nullptr;
    plat::HttpSetConnectTo(nullptr);
    g_pfnUserAccountName = pfnAccount;
    g_pfnGameTrace = nullptr;
    s_pTraceTick = nullptr;
    g_pfnGamePresented = nullptr;
    g_pGamePresentedUser = nullptr;
    plat::FlushAllEvents();
    plat::SetManualClock(false);
    std::printf("ticks %u state %u %s\n", hooks.nTicksRun, run.nLastState,
                CStateMgr::GetStateName(run.nLastState));
    if (run.bFailed)
        return tvtool::kExitFail;
    return rc;
}

TV_COMMAND("game",
           "[--data DIR] [--home DIR] [--ticks N] [--script FILE | -e TEXT] [--shot N|pK]... "
           "[--out DIR] [--connect-to ADDR:PORT] [--account NAME] [--trace]",
           "run the game in-process, headless, on the hand-driven clock\n"
           "Per tick: the script's events (the events format, plus \"TICK post ID [PARAM]\"\n"
           "through the game's post routine and \"TICK dialog ok|yesno|about\n"
           "[image:SET|title:TEXT]\", a message box over the screen; its opening and\n"
           "closing print \"TICK dialog ID opened|closed by BUTTON game time T\"; \"TICK sleep\n"
           "MS\" waits in real time for the game's worker tasks), 25 ms,\n"
           "one loop round. After N ticks the\n"
           "close request; prints \"ticks T state ID NAME\" and returns the game's status.\n"
           "--shot N: the screen after tick N (0: after start-up) as OUT/tickNNNN.png;\n"
           "--shot pK: the K-th picture presented as OUT/pKKKK.png. The log goes to OUT.\n"
           "--home: the XDG folders' base (default: a new temporary folder).\n"
           "Links the game opens print \"TICK opened url:LINK\". --connect-to ADDR:PORT:\n"
           "every connection goes there; host names and verification unchanged.\n"
           "--account: the login account's name for a first profile (default none).\n"
           "--trace: \"TICK command ID PARAM\" for each command handled and \"TICK state\n"
           "set|push|pop ID NAME\" for each state change.",
           RunGame);
