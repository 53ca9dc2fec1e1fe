// tvtool game: the program's entry run in-process, headless, on the
// hand-driven clock.
#include "tools/tvtool/TvArgs.h"

#include <chrono>
#include <csignal>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "MacUtils/DDraw/Gl/DDrawGl.h"
#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsSprites.h"
#include "game/app/GameApp.h"
#include "game/app/GameEntry.h"
#include "game/core/GameKel.h"
#include "game/core/Dialogs.h"
#include "game/core/GameCommands.h"
#include "game/core/GameConfig.h"
#include "game/core/GameMgr.h"
#include "game/app/GameMgrRun.h"
#include "game/bar/Bar.h"
#include "game/core/PlayNeighbours.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/talk/Person.h"
#include "game/play/PlayState.h"
#include "game/presentation/Fades.h"
#include "game/talk/SignMgr.h"
#include "game/talk/TalkTestMgr.h"
#include "game/talk/TalkTruth.h"
#include "game/talk/TipMgr.h"
#include "game/play/MailMgr.h"
#include "game/play/MailState.h"
#include "game/core/MessageBoxState.h"
#include "game/front/LogoStates.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/Player.h"
#include "kel32/Ani.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "kel32/Sound.h"
#include "kel32/SoundMgr.h"
#include "lib/VekNet/VekCheckINetConn.h"
#include "lib/VekRandom/VekRandom.h"
#include "lib/VekNet/VekServerPost.h"
#include "game/levels/User.h"
#include "game/net/WorkingTellAFriendState.h"
#include "game/town/TownRandom.h"
#include "game/town/TownTypes.h"
#include "cpp/UtilsValues.h"
#include "platform/PlatAlert.h"
#include "platform/PlatDirs.h"
#include "platform/PlatEvents.h"
#include "platform/PlatHttp.h"
#include "platform/PlatPrefs.h"
#include "platform/PlatShell.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputScript.h"
#include "platform/window/PlatWindow.h"
#include "tools/tvtool/BarHarness.h"
#include "tools/tvtool/GameControls.h"
#include "tools/tvtool/GameFront.h"
#include "tools/tvtool/GameMonkey.h"
#include "tools/tvtool/GameTips.h"
#include "tools/tvtool/GameTitle.h"
#include "tools/tvtool/KelGame.h"
#include "tools/tvtool/KelPerson.h"
#include "tools/tvtool/LayoutCheck.h"
#include "tools/tvtool/TvHeadlessRun.h"
#include "tools/tvtool/TvSurfaceRows.h"
#include "tools/tvtool/TownRun.h"

namespace
{

// One picture asked for with --shot. "3" gives {false, 3} and "p3" gives {true, 3}, so n counts
// ticks in one case and presented pictures in the other. bDone keeps a shot from being written
// twice.
struct Shot
{
    bool bPresented; // pK: the K-th picture presented; else after tick N
    unsigned n;
    bool bDone;
};

// The state of one tvtool game run, kept on RunGame's stack and handed to the tick hooks and many
// verbs as their user pointer. The trace and fade logs read nTick through pointers into it, so it
// has to outlive Game_Main; g_pGamePresentedUser and s_pTraceTick are cleared after the game
// returns.
struct GameRun
{
    std::vector<Shot> shots;
    // --crop: the part of the screen a shot keeps (w 0: all of it).
    int xCrop = 0, yCrop = 0, wCrop = 0, hCrop = 0;
    // Stays empty without --out, which is allowed only when no shot was asked for.
    std::string out;
    // Counts over the whole run, including the further games a monkey run starts, because the
    // restart loop does not reset it.
    unsigned nPresented = 0;
    unsigned nLastState = 0;
    // The loading screen's item count at its last picture (its count is
    // cleared when it ends and only grows before).
    int nLoadItems = -1;
    // Set where a verb, a shot or a spoken line fails. Most of these let the run go on; RunGame
    // turns the flag into the exit status at the end.
    bool bFailed = false;
    // --backend gl: the game draws through OpenGL in a window.
    bool bGl = false;
    bool bNoGl = false; // the game found no OpenGL context
    unsigned nTick = 0;
    // Also the index of the first request not yet printed. RunGame clears the platform's list
    // before the game starts, so both begin at 0.
    size_t nOpened = 0; // links and folders printed so far
    // The box the script opened, while it is up.
    int nDialogId = 0;
    bool bDialogUp = false;
    DWORD dwDialogOpened = 0;
    // --play: the level to start at tick 1.
    std::string play;
    // --continue: the saved game at tick 1.
    bool bContinue = false;
    bool bSoundLog = false;
    // Kept apart from bSoundLog because the sound manager may not exist at the first tick; OnTick
    // installs the listener once, when it finds one.
    bool bSoundLogOn = false;
    bool bPersonLog = false;
    bool bLayout = false;
    // The mail dialog the script opened: its sub-state last printed.
    bool bMailUp = false;
    int nMailSubState = 0;
    // --monkey: random input and the checks after each tick.
    bool bMonkey = false;
};

// A track, level and mode chosen as the level-select does: "TRACK:LEVEL"
// or "TRACK:LEVEL:endless".
bool ParsePlay(const std::string& text, int* pTrack, int* pLevel, bool* pEndless)
{
    int nTrack = 0, nLevel = 0, nUsed = 0;
    char szMode[16] = "";
    // %n stores how many characters the two numbers took and does not add to the returned count:
    // "2:3" gives n 2 and nUsed 3. The limit of 15 leaves room for the closing NUL in szMode.
    const int n = std::sscanf(text.c_str(), "%d:%d%n:%15s", &nTrack, &nLevel, &nUsed, szMode);
    if (n < 2 || nTrack < 1 || nTrack > 9 || nLevel < 1 || nLevel > LEVEL_MAX)
        return false;
    // Two numbers alone must use up the text. "2:3x" stops with nUsed 3 of 4 characters and is
    // refused, and so is "2:3:" with no mode after the colon.
    if (n == 2 && (size_t)nUsed != text.size())
        return false;
    if (n == 3 && std::strcmp(szMode, "endless") != 0)
        return false;
    *pTrack = nTrack;
    *pLevel = nLevel;
    *pEndless = n == 3;
    // The outputs are written only on this path, so a refused text leaves the caller's values as
    // they were.
    return true;
}

// Stores the choice first and posts the command after it, so the handler of GAMECMD_NEWGAME finds
// track, mode and level in place. "2:3:endless" sets track 2, the endless mode, and 3 as both the
// chosen and the start level. A text that does not parse changes nothing.
void StartPlay(const std::string& text)
{
    int nTrack = 0, nLevel = 0;
    bool bEndless = false;
    if (!ParsePlay(text, &nTrack, &nLevel, &bEndless))
        return;
    g_Level.Chosen.nTrack = nTrack;
    g_Level.Chosen.nMode = bEndless ? LEVELMODE_ENDLESS : LEVELMODE_CAREER;
    g_Level.Chosen.nLevel = g_Level.nStartLevel = nLevel;
    PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_NEWGAME, 0);
}

// --sound-log: what the sound manager does, a line each.
class SoundLog : public CSoundListener
{
public:
    // Points at the run's nTick, so a line shows the tick in which the sound event happens. OnTick
    // sets it before it installs the listener.
    unsigned* pTick = nullptr;
    void OnSoundEvent(const SoundEvent& e) override
    {
        char szText[300];
        tvtool::SoundEventText(e, szText, sizeof(szText));
        std::printf("%u @%u sound %s\n", *pTick, (unsigned)g_dwGameTime, szText);
    }
};
SoundLog s_SoundLog;

// --fade-log: each screen transition as it ends, "TICK fade ms M steps N
// left L old O lit B": its length on the clock, the pixels of the picture it
// never copied, those of the screen that are not the new picture then, and
// those of the screen it began on that were not black.
class FadeLog : public CFadesListener
{
public:
    unsigned* pTick = nullptr;
    // One object serves the run's transitions in turn, so each begins by clearing the step count
    // and the copied map. The lit pixels must be counted now, before the steps change the screen.
    void OnFadeBegin() override
    {
        m_t0 = plat::TickMs();
        m_nSteps = 0;
        // One byte a pixel, row by row; 0 means not copied yet.
        m_copied.assign((size_t)FADES_WIDTH * FADES_HEIGHT, 0);
        m_nLit = LitPixels();
    }
    // Marks the rectangle in the map, with right and bottom exclusive: left 10 and right 13 mark
    // columns 10, 11 and 12. An area copied twice is still marked once, so overlapping steps do
    // not distort the count of pixels left out.
    void OnFadeCopy(const RECT& rc) override
    {
        for (int y = std::max<int>(rc.top, 0); y < std::min<int>(rc.bottom, FADES_HEIGHT); ++y)
            if (rc.left < rc.right)
                std::memset(&m_copied[(size_t)y * FADES_WIDTH + rc.left], 1,
                            (size_t)(std::min<int>(rc.right, FADES_WIDTH) - rc.left));
    }
    void OnFadeStep() override { ++m_nSteps; }
    void OnFadeEnd() override
    {
        const unsigned ms = plat::TickMs() - m_t0;
        // A byte still 0 is a pixel that no copy covered.
        const size_t nLeft = (size_t)std::count(m_copied.begin(), m_copied.end(), 0);
        std::printf("%u fade ms %u steps %u left %zu old %ld lit %ld\n", *pTick, ms, m_nSteps,
                    nLeft, OldPixels(), m_nLit);
    }

private:
    // The screen's pixels that are not black; -1 when it cannot be read.
    static long LitPixels()
    {
        std::vector<uint8_t> view;
        int w = 0, h = 0;
        // The loops below index the full fade area, so a smaller view is treated as unreadable and
        // not read past its end.
        if (!GameKel_ReadView(view, &w, &h) || w < FADES_WIDTH || h < FADES_HEIGHT)
            return -1;
        long n = 0;
        for (int y = 0; y < FADES_HEIGHT; ++y)
            for (int x = 0; x < FADES_WIDTH; ++x)
            {
                // A row's offset uses the view's own width w, which may be larger than
                // FADES_WIDTH. A pixel has four bytes; the fourth does not count towards being
                // lit.
                const uint8_t* px = &view[((size_t)y * w + x) * 4];
                n += (px[0] | px[1] | px[2]) != 0;
            }
        return n;
    }
    // -1 when the screen or the work page cannot be read.
    static long OldPixels()
    {
        CPageMgr* pages = g_Kel.GetPageMgr();
        CVirtPage* work = pages ? pages->GetWorkPage() : nullptr;
        std::vector<uint8_t> view, next;
        int w = 0, h = 0;
        // The order matters: the work page and its surface are tested for null before the surface
        // is read.
        if (!work || !work->GetSurface() || !GameKel_ReadView(view, &w, &h) ||
            !tvtool::ReadSurfaceRows(*g_Kel.GetDirectDrawMgr(), *work->GetSurface(), FADES_WIDTH,
                                     FADES_HEIGHT, next) ||
            w < FADES_WIDTH || h < FADES_HEIGHT)
            return -1;
        long n = 0;
        // The two pictures have different row lengths, w pixels in the view and FADES_WIDTH in the
        // page as read. Only the first three bytes of a pixel are compared, so a difference in the
        // fourth is ignored.
        for (int y = 0; y < FADES_HEIGHT; ++y)
            for (int x = 0; x < FADES_WIDTH; ++x)
                n += std::memcmp(&view[((size_t)y * w + x) * 4],
                                 &next[((size_t)y * FADES_WIDTH + x) * 4], 3) != 0;
        return n;
    }
    DWORD m_t0 = 0;
    long m_nLit = 0;
    unsigned m_nSteps = 0;
    std::vector<uint8_t> m_copied;
};
FadeLog s_FadeLog;

// Links and folders the game asked the desktop to open since the last look.
void WatchOpened(GameRun& run)
{
    std::vector<std::string> opened = plat::GetOpenRequests();
    // Starts behind what was printed before: with nOpened 1 and three requests, entries 1 and 2
    // are printed and nOpened becomes 3.
    for (; run.nOpened < opened.size(); ++run.nOpened)
        std::printf("%u opened %s\n", run.nTick, opened[run.nOpened].c_str());
}

// The mail dialog's sub-states as they change, and its closing.
void WatchMail(GameRun& run)
{
    // Works from the difference between the current state and what was seen last. It runs once a
    // tick, so a sub-state that comes and goes between two looks is not printed.
    const bool bUp = g_StateMgr.GetCurStateID() == MAIL_STATE_ID;
    // A dialog opened by MailVerb has already set bMailUp and printed its card, so it does not get
    // a second opening line here.
    if (!run.bMailUp && bUp)
    {
        // Opened by the game (a card of a selected plot).
        const CMailItem& card = CMailState::GetMailItem();
        std::printf("%u mail opened money %d \"%s\" game time %u\n", run.nTick, card.GetMoney(),
                    card.GetString(), (unsigned)g_dwGameTime);
        run.bMailUp = true;
        run.nMailSubState = 0;
    }
    if (!run.bMailUp)
        return;
    // A dialog that has gone counts as sub-state 0. If the last one printed was 2, the output is
    // "mail substate 0" and then the closing line.
    const int n = bUp ? CMailState::GetCurSubState() : 0;
    if (n != run.nMailSubState)
        std::printf("%u mail substate %d game time %u\n", run.nTick, n, (unsigned)g_dwGameTime);
    run.nMailSubState = n;
    if (bUp)
        return;
    run.bMailUp = false;
    std::printf("%u mail closed game time %u\n", run.nTick, (unsigned)g_dwGameTime);
}

// Called from OnTick and, after the last tick, from OnAfter. Mail and opened links come first
// because the test below returns early whenever no scripted box has just closed.
void WatchDialog(GameRun& run)
{
    WatchMail(run);
    WatchOpened(run);
    // The scripted box counts as closed once the message box state is no longer the current one;
    // the button is read only then.
    if (!run.bDialogUp || g_StateMgr.GetCurStateID() == MSGBOX_STATE_ID)
        return;
    run.bDialogUp = false;
    std::printf("%u dialog %d closed by %d game time %u (opened at %u)\n", run.nTick, run.nDialogId,
                CMessageBoxState::m_nButtonPressed, (unsigned)g_dwGameTime,
                (unsigned)run.dwDialogOpened);
}

// The screen as OpenGL shows it (the memory device's picture is read directly).
bool ReadGlView(std::vector<uint8_t>& px, int* pWidth, int* pHeight)
{
    // The fallback of WriteShot for an OpenGL run when GameKel_ReadView has no picture. Without a
    // view page or surface it returns false and leaves the sizes alone.
    CPageMgr* pages = Utils_KelPageMgr();
    CViewPage* view = pages ? pages->GetViewPage() : nullptr;
    CDirectSurf* screen = view ? view->GetSurface() : nullptr;
    if (!screen)
        return false;
    *pWidth = view->GetWidth();
    *pHeight = view->GetHeight();
    return tvtool::ReadSurfaceRows(*g_Kel.GetDirectDrawMgr(), *screen, *pWidth, *pHeight, px);
}

// Reads the screen, has the layout checked, crops, writes the PNG and prints the findings last.
// The findings are printed even when the picture could not be written.
void WriteShot(GameRun& run, const char* pName)
{
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    std::string path = run.out + "/" + pName;
    bool bOk = GameKel_ReadView(px, &w, &h);
    if (!bOk && run.bGl)
        bOk = ReadGlView(px, &w, &h);
    std::vector<std::string> findings;
    // Taken before the crop, because the check is given the whole picture and its size. An
    // unreadable screen is passed as null.
    if (run.bLayout)
        findings = tvtool::LayoutCheck_Findings(bOk ? &px : nullptr, w, h);
    if (bOk && run.wCrop > 0)
    {
        // The crop lies within the screen (checked with the options).
        std::vector<uint8_t> part((size_t)run.wCrop * run.hCrop * 4);
        // The options were checked against 1024x768; this tests the picture really read. If that
        // is smaller, the copy is skipped and the shot fails.
        bOk = run.xCrop + run.wCrop <= w && run.yCrop + run.hCrop <= h;
        // Copies row by row: with X 10 and Y 20 the first row starts at byte (20 * w + 10) * 4 of
        // the full picture.
        for (int r = 0; bOk && r < run.hCrop; ++r)
            std::memcpy(&part[(size_t)r * run.wCrop * 4],
                        &px[((size_t)(run.yCrop + r) * w + run.xCrop) * 4], (size_t)run.wCrop * 4);
        // From here px, w and h describe the cropped part, which the PNG writer receives with a
        // row length of w * 4 bytes.
        px.swap(part);
        w = run.wCrop;
        h = run.hCrop;
    }
    // A failure is noted and the run goes on, so later shots are still tried.
    if (!bOk || !DDraw_WritePng(path.c_str(), px.data(), w, h, w * 4))
    {
        std::fprintf(stderr, "tvtool game: cannot write %s\n", path.c_str());
        run.bFailed = true;
    }
    for (const std::string& f : findings)
        std::printf("%s layout %s\n", pName, f.c_str());
}

void ShotsAfterTick(GameRun& run, unsigned nTick)
{
    // The loop does not stop at a match, so a shot given twice is marked done both times. Tick 7
    // is written as tick0007.png, and numbers above 9999 simply take more digits.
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
    // Counted before the shots are compared, so the first picture presented is number 1 and "p1"
    // matches it.
    ++run.nPresented;
    run.nLoadItems = std::max(run.nLoadItems, CLoadingState::GetLoadedCount());
    if (run.bLayout)
        tvtool::LayoutCheck_Presented();
    for (Shot& s : run.shots)
        if (s.bPresented && !s.bDone && s.n == run.nPresented)
        {
            char sz[64];
            std::snprintf(sz, sizeof(sz), "p%04u.png", run.nPresented);
            WriteShot(run, sz);
            s.bDone = true;
        }
}

// Called as tick nTick begins, when the screen still shows the result of the tick before. What
// belongs to that earlier tick, its shots and the person log, is therefore handled first, and only
// then does run.nTick move on for the lines that follow.
void OnTick(unsigned nTick, void* pUser)
{
    GameRun& run = *static_cast<GameRun*>(pUser);
    tvtool::GameControls_Tick();
    // An OpenGL run whose drawing goes through another back end found no context. Only the flag is
    // set here; RunGame reports it after the game has ended.
    if (run.bGl && DDraw_GetBackend() != DDrawGl_GetBackend())
        run.bNoGl = true;
    // At tick 1 this takes shot 0, the screen after start-up.
    ShotsAfterTick(run, nTick - 1);
    if (run.bPersonLog)
    {
        // The person log takes its tick from g_nLineTick, so it gets the number of the tick that
        // left the advisors as they are now.
        tvtool::g_nLineTick = nTick - 1;
        tvtool::KelPerson_Log();
    }
    run.nTick = nTick;
    // Asked each tick until a sound manager exists. Sounds made before that moment are not in the
    // log.
    if (run.bSoundLog && !run.bSoundLogOn && g_Kel.GetSoundMgr())
    {
        s_SoundLog.pTick = &run.nTick;
        g_Kel.GetSoundMgr()->SetListener(&s_SoundLog);
        run.bSoundLogOn = true;
    }
    // A restarted monkey game passes through tick 1 again; RunGame has cleared play and bContinue
    // by then, so neither command is posted twice.
    if (nTick == 1 && !run.play.empty())
        StartPlay(run.play);
    if (nTick == 1 && run.bContinue)
        PostMessageTVR5(g_hWnd, WM_COMMAND, GAMECMD_CONTINUE, 0);
    WatchDialog(run);
    GameTips_Tick();
    // A failed check ends the run.
    if (run.bMonkey && !tvtool::Monkey_Tick(nTick))
        plat::PostQuitRequest();
}

// The last tick has no OnTick after it, so its shots and dialog lines are handled here. With 0
// ticks, this is where shot 0 is taken.
void OnAfter(unsigned nTicks, void* pUser)
{
    GameRun& run = *static_cast<GameRun*>(pUser);
    ShotsAfterTick(run, nTicks);
    run.nTick = nTicks;
    WatchDialog(run);
    // Kept now, while the game still stands, because RunGame prints it after Game_Main has
    // returned.
    run.nLastState = g_StateMgr.GetCurStateID();
    if (run.bMonkey)
        tvtool::Monkey_After(nTicks);
}

// "TICK post ID [PARAM]": a command through the game's post routine (ID a
// number or a command's name).
bool PostVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    // The rule the verbs here share: with bRun false they only check their arguments, with bRun
    // true they also act. A false result with pError set is for a badly written line, not for an
    // action that did not work out.
    if (args.empty() || args.size() > 2)
    {
        *pError = "post needs ID [PARAM]";
        return false;
    }
    long nId = 0;
    long lParam = 0;
    // A name or number may resolve to a negative id, which cannot be posted and is refused like an
    // unknown one.
    if (!tvtool::GameCommand_Find(args[0], &nId) || nId < 0)
    {
        *pError = "post: bad id \"" + args[0] + "\"";
        return false;
    }
    if (args.size() == 2)
    {
        char* pEnd = nullptr;
        lParam = std::strtol(args[1].c_str(), &pEnd, 10);
        // *pEnd catches text behind the number, as in "12x". An empty word needs its own test,
        // because strtol then stops at the closing NUL and *pEnd is 0 as well.
        if (*pEnd || args[1].empty())
        {
            *pError = "post: bad parameter";
            return false;
        }
    }
    if (bRun)
        PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)nId, (LPARAM)lParam);
    return true;
}

// "TICK click NAME [shift] [ctrl]": a left press and release at the middle
// of the control that posts the command NAME (a check box either of its
// two) or has that id (a name or a number), where the last tick showed it;
// the run fails when none shows.
bool ClickVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void* pUser)
{
    long nId = 0;
    uint32_t mods = 0;
    bool bOk = !args.empty() && tvtool::GameCommand_Find(args[0], &nId);
    // The modifiers may come in either order, and one given twice has no further effect.
    for (size_t i = 1; bOk && i < args.size(); i++)
    {
        if (args[i] == "shift")
            mods |= plat::kModShift;
        else if (args[i] == "ctrl")
            mods |= plat::kModControl;
        else
            bOk = false;
    }
    if (!bOk)
    {
        *pError = "click needs a control's name or id, then [shift] [ctrl]";
        return false;
    }
    if (!bRun)
        return true;
    GameRun& run = *static_cast<GameRun*>(pUser);
    int x = 0, y = 0;
    // The line itself was well formed, so the verb still returns true. The missing control fails
    // the run through bFailed, and the script goes on with its next event.
    if (!tvtool::GameControls_Find(nId, &x, &y))
    {
        std::fprintf(stderr, "tvtool game: tick %u: no control %s on the screen\n", run.nTick,
                     args[0].c_str());
        run.bFailed = true;
        return true;
    }
    // Press and release are queued together, at the same point and with the same modifiers.
    plat::PostMouseButton(true, 1, x, y, 1, mods);
    plat::PostMouseButton(false, 1, x, y, 1, mods);
    return true;
}

// "TICK grab NAME", "TICK slide NAME VALUE", "TICK drop NAME VALUE": a
// slider found by its press command (or id) as the last tick showed it: a
// left press on its thumb; the pointer moved to the point of its track that
// sets VALUE; the release there. The run fails when no such slider shows or
// no point sets VALUE.
enum class KnobStep
{
    kGrab,
    kSlide,
    kDrop
};
// Lets one function serve three script verbs: each is registered with its own step and the run
// they share. The script keeps pointers to these, so they must live as long as it does.
struct KnobVerbUser
{
    KnobStep step;
    GameRun* pRun;
};

bool KnobVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void* pUser)
{
    // pUser is a KnobVerbUser here and not the GameRun that other verbs receive.
    const KnobStep step = static_cast<const KnobVerbUser*>(pUser)->step;
    long nId = 0;
    char* pEnd = nullptr;
    long nValue = 0;
    // grab takes only the slider; slide and drop also take a value.
    const size_t nArgs = step == KnobStep::kGrab ? 1 : 2;
    bool bOk = args.size() == nArgs && tvtool::GameCommand_Find(args[0], &nId);
    if (bOk && nArgs == 2)
    {
        nValue = std::strtol(args[1].c_str(), &pEnd, 10);
        // strtol returns a long, which can hold more than an int; the range test makes the later
        // cast to int keep the value.
        bOk = !args[1].empty() && !*pEnd && nValue >= INT_MIN && nValue <= INT_MAX;
    }
    if (!bOk)
    {
        *pError = step == KnobStep::kGrab ? "grab needs a slider's name or id"
                                          : "slide and drop need a slider's name or id and a value";
        return false;
    }
    if (!bRun)
        return true;
    GameRun& run = *static_cast<const KnobVerbUser*>(pUser)->pRun;
    int x = 0, y = 0;
    // grab looks for the thumb where it is now. The other two ask for the point on the track that
    // gives the value, which may not exist even when the slider is on the screen.
    const bool bFound = step == KnobStep::kGrab
                            ? tvtool::GameControls_FindSlider(nId, &x, &y)
                            : tvtool::GameControls_FindSliderValue(nId, (int)nValue, &x, &y);
    if (!bFound)
    {
        std::fprintf(stderr, "tvtool game: tick %u: no slider %s on the screen%s\n", run.nTick,
                     args[0].c_str(), nArgs == 2 ? " with a point for that value" : "");
        run.bFailed = true;
        return true;
    }
    // slide only moves the pointer, so it needs the button held by a grab before it. For the other
    // two, the comparison with kGrab is the down flag: true presses, false releases.
    if (step == KnobStep::kSlide)
        plat::PostMouseMove(x, y);
    else
        plat::PostMouseButton(step == KnobStep::kGrab, 1, x, y, 1, 0);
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
    // Both prefixes are six characters long, so substr(6) is the text behind the colon.
    if (args.size() == 2 && args[1].compare(0, 6, "image:") == 0)
        image = args[1].substr(6);
    else if (args.size() == 2 && args[1].compare(0, 6, "title:") == 0)
        title = args[1].substr(6);
    else if (args.size() == 2)
        title = "-";
    // A second word with neither prefix was given the title "-" above as a mark to be refused
    // here. A prefix with nothing behind it is refused too, and "about" takes no second word.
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
    // "ok" has one button and 0 for the second; "yesno" has both.
    const int b1 = bOk ? MSGBOX_OK : MSGBOX_YES, b2 = bOk ? 0 : MSGBOX_NO;
    const char* pBody = bOk ? "VIS_ERROR_CANTLAUNCHWEBLINK" : "MSG_RESETHOMERECORDSCONFIRMATON";
    if (bAbout)
        Dlg_DoAbout();
    else if (!title.empty())
        CMessageBoxState::DoVkf(GAMEBOX_NOTICE, title.c_str(), pBody, b1, b2, 0, 0, false, 16,
                                false, 1);
    else
        CMessageBoxState::DoVkf(GAMEBOX_NOTICE, image.empty() ? DLG_DEFAULT_HEADER : image.c_str(),
                                pBody, b1, b2, 0, 0, true, 16, false, 1);
    GameRun& run = *static_cast<GameRun*>(pUser);
    // The run follows one box at a time, so a box opened over one still being followed is reported
    // as not opened. That line is only printed and does not fail the run.
    if (g_StateMgr.GetCurStateID() != MSGBOX_STATE_ID || run.bDialogUp)
    {
        std::printf("%u dialog %d not opened\n", run.nTick, (int)GAMEBOX_NOTICE);
        return true;
    }
    run.bDialogUp = true;
    run.nDialogId = GAMEBOX_NOTICE;
    // Kept so that the closing line can show both game times; WatchDialog prints it once the box
    // has gone.
    run.dwDialogOpened = g_dwGameTime;
    std::printf("%u dialog %d opened game time %u\n", run.nTick, (int)GAMEBOX_NOTICE,
                (unsigned)g_dwGameTime);
    return true;
}

// "TICK mail chance|chest|royalty [X Y]": the mail dialog over the screen,
// its icon zooming from the map point (default the middle). The deck is the
// mode's mail file, read on first use as a new game reads it.
bool MailVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void* pUser)
{
    const char* const kKinds[] = {"chance", "chest", "royalty"};
    // -1 stands for an unknown kind, and bad coordinates set it as well, so a single test below
    // refuses both.
    int nKind = -1;
    for (int i = 0; i < 3 && !args.empty(); ++i)
        if (args[0] == kKinds[i])
            nKind = i;
    int x = 512, y = 300;
    char* pEnd = nullptr;
    if (args.size() == 3)
    {
        x = (int)std::strtol(args[1].c_str(), &pEnd, 10);
        // The first number has to be judged before the second strtol overwrites pEnd.
        bool bOk = !args[1].empty() && !*pEnd;
        y = (int)std::strtol(args[2].c_str(), &pEnd, 10);
        if (!bOk || args[2].empty() || *pEnd)
            nKind = -1;
    }
    if (nKind < 0 || (args.size() != 1 && args.size() != 3))
    {
        *pError = "mail needs chance|chest|royalty [X Y]";
        return false;
    }
    if (!bRun)
        return true;
    // An empty deck means it has not been read yet; a deck already loaded is left as it is.
    if (g_MailMgr.GetNumItems() == 0)
        g_MailMgr.Init();
    GameRun& run = *static_cast<GameRun*>(pUser);
    bool bOpened = nKind == 0   ? CMailState::DoChance(x, y)
                   : nKind == 1 ? CMailState::DoCommunityChest(x, y)
                                : CMailState::DoRoyaltyCheck(x, y);
    if (!bOpened || g_StateMgr.GetCurStateID() != MAIL_STATE_ID)
    {
        std::printf("%u mail %s not opened\n", run.nTick, kKinds[nKind]);
        return true;
    }
    // Set here so that WatchMail follows the sub-states and the closing without printing the
    // opening again.
    run.bMailUp = true;
    run.nMailSubState = 0;
    const CMailItem& card = CMailState::GetMailItem();
    std::printf("%u mail %s opened money %d \"%s\" game time %u\n", run.nTick, kKinds[nKind],
                card.GetMoney(), card.GetString(), (unsigned)g_dwGameTime);
    return true;
}

// "TICK level [TRACK LEVEL]": the track (5 in endless mode, others in the
// career's) and the level, as the title screen and the globe set them; prints
// "TICK level TRACK LEVEL start START".
bool LevelVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void* pUser)
{
    long n[2] = {0, 0};
    bool bOk = args.empty() || args.size() == 2;
    for (size_t i = 0; bOk && i < args.size(); i++)
    {
        char* pEnd = nullptr;
        n[i] = std::strtol(args[i].c_str(), &pEnd, 10);
        // The track may not be negative but the level may: i 0 has the lower bound 0, i 1 has
        // -999.
        bOk = !args[i].empty() && !*pEnd && n[i] >= (i == 0 ? 0 : -999) && n[i] <= 999;
    }
    if (!bOk)
    {
        *pError = "level needs nothing or TRACK LEVEL (0 to 999, -999 to 999)";
        return false;
    }
    if (!bRun)
        return true;
    if (args.size() == 2)
    {
        g_Level.Chosen.nTrack = (int)n[0];
        // The mode is derived from the track, not given, so the two cannot disagree after this
        // verb.
        g_Level.Chosen.nMode =
            g_Level.Chosen.nTrack == LEVELTRACK_ENDLESS ? LEVELMODE_ENDLESS : LEVELMODE_CAREER;
        // nStartLevel is left alone, so the start printed below can differ from the level.
        // StartPlay, by contrast, sets both.
        g_Level.Chosen.nLevel = (int)n[1];
    }
    std::printf("%u level %d %d start %d\n", static_cast<GameRun*>(pUser)->nTick,
                g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, g_Level.nStartLevel);
    return true;
}

// "TICK sleep MS": the runner waits that long in real time, so the game's
// worker tasks get on while the hand-driven clock stands.
bool SleepVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    char* pEnd = nullptr;
    // With the wrong number of words pEnd stays null. The test below looks at the count first and
    // so never reads through the null pointer.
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

// "TICK waitfile PATH MS": waits in real time until PATH exists, at most MS,
// so that another process can act at that moment of the run.
bool WaitFileVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    char* pEnd = nullptr;
    const long ms = args.size() == 2 ? std::strtol(args[1].c_str(), &pEnd, 10) : -1;
    if (args.size() != 2 || args[0].empty() || args[1].empty() || *pEnd || ms < 0 || ms > 60000)
    {
        *pError = "waitfile needs PATH and MS (0 to 60000)";
        return false;
    }
    // The steady clock runs in real time whatever the hand-driven clock shows, so the limit is
    // reached even while the game's time stands still.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    std::error_code ec;
    // With an error code given, exists does not throw, and an error counts as "not there yet".
    // PATH is tested before the time, so a limit of 0 looks once and does not sleep.
    while (bRun && !std::filesystem::exists(args[0], ec) && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Running out of time is no error: the script goes on as if the file had come.
    return true;
}

// "TICK kill": the process ends at once by SIGKILL, as a kill -9 or a power
// cut ends the game: no shut-down runs and nothing more is written.
bool KillVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    if (!args.empty())
    {
        *pError = "kill takes no arguments";
        return false;
    }
    if (bRun)
    {
        // SIGKILL gives the process no chance to write out its stdio buffers, so the lines printed
        // so far are flushed first.
        std::fflush(nullptr);
        std::raise(SIGKILL);
    }
    return true;
}

// "TICK netwait MS": waits until no connection check is working, at most MS.
bool NetWaitVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    char* pEnd = nullptr;
    const long ms = args.size() == 1 ? std::strtol(args[0].c_str(), &pEnd, 10) : -1;
    if (args.size() != 1 || args[0].empty() || *pEnd || ms < 0 || ms > 60000)
    {
        *pError = "netwait needs MS (0 to 60000)";
        return false;
    }
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Joins three sources of network work. The cast yields null unless the tell-a-friend state is
    // the current one, so its check counts only while that state is up.
    auto working = []
    {
        auto* pTell = dynamic_cast<CWorkingTellAFriendState*>(g_StateMgr.GetCurState());
        return CVekCheckINetConn::GetNumWorking() > 0 || g_VekServerPost.NumPostsInProgress() > 0 ||
               (pTell && pTell->IsCheckWorking());
    };
    // The conditions are asked again every 10 ms of real time, and as in waitfile an expired limit
    // lets the script go on.
    while (bRun && working() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return true;
}

// "TICK play TRACK:LEVEL[:endless]": a new game there, as the level-select
// starts one.
bool PlayVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    // These values serve only to check the text; StartPlay parses it again when the verb runs.
    int nTrack = 0, nLevel = 0;
    bool bEndless = false;
    if (args.size() != 1 || !ParsePlay(args[0], &nTrack, &nLevel, &bEndless))
    {
        *pError = "play needs TRACK:LEVEL[:endless]";
        return false;
    }
    if (bRun)
        StartPlay(args[0]);
    return true;
}

// Reads word i as milliseconds and returns false for a missing, empty or malformed one, leaving
// *pMs unchanged.
bool ParseMs(const plat::InputScript::Args& args, size_t i, DWORD* pMs)
{
    char* pEnd = nullptr;
    if (args.size() <= i || args[i].empty())
        return false;
    // Parsed as long long so that the limit can be tested even where long has 32 bits: 2147483647
    // passes and 2147483648 is refused.
    const long long n = std::strtoll(args[i].c_str(), &pEnd, 10);
    if (*pEnd || n < 0 || n > 0x7FFFFFFF)
        return false;
    *pMs = (DWORD)n;
    return true;
}

// "TICK talk mayor|foreman MS [TOPIC]": the advisor holds a test line that
// long, or says the topic's next line.
bool TalkVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void* pUser)
{
    DWORD dwMs = 0;
    // MS is required and checked in both forms, though with a TOPIC the line's start does not use
    // it.
    if ((args.size() != 2 && args.size() != 3) || (args[0] != "mayor" && args[0] != "foreman") ||
        !ParseMs(args, 1, &dwMs))
    {
        *pError = "talk needs mayor|foreman MS [TOPIC]";
        return false;
    }
    if (!bRun)
        return true;
    const bool bForeman = args[0] == "foreman";
    CPerson& who = bForeman ? g_Worker : g_Person;
    // The number of words picks the call, and both calls are negated, so either one returning
    // false prints the refusal. A refusal does not fail the run.
    if (args.size() == 3 ? !who.StartTalking(args[2].c_str(), 0, false)
                         : !tvtool::Person_HoldTestLine(who, dwMs))
        std::printf("%u talk: %s refused\n", static_cast<GameRun*>(pUser)->nTick, args[0].c_str());
    return true;
}

// "TICK sign end": the sign up goes at once, posting its final command.
bool SignVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    if (args.size() != 1 || args[0] != "end")
    {
        *pError = "sign needs end";
        return false;
    }
    if (bRun)
        g_SignMgr.ForceRemoveSign();
    return true;
}

// "TICK ignore MS": clicks on the town are ignored that long from now.
bool IgnoreVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    DWORD dwMs = 0;
    if (args.size() != 1 || !ParseMs(args, 0, &dwMs))
    {
        *pError = "ignore needs MS";
        return false;
    }
    if (bRun)
        Utils_AddIgnoreClickTime(dwMs);
    return true;
}

// "TICK timer MS": the level's time left.
bool TimerVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    DWORD dwMs = 0;
    if (args.size() != 1 || !ParseMs(args, 0, &dwMs))
    {
        *pError = "timer needs MS";
        return false;
    }
    // Set outright, not added: "timer 5000" leaves 5000 whatever stood there before.
    if (bRun)
        g_LevelInPlay.dwLevelTimer = dwMs;
    return true;
}

// "TICK tutorial 0|1": the tutorial flag, as a saved game restores it.
bool TutorialVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    if (args.size() != 1 || (args[0] != "0" && args[0] != "1"))
    {
        *pError = "tutorial needs 0|1";
        return false;
    }
    if (bRun)
        tvtool::CBarHarness::Script(args[0] == "1");
    return true;
}

// "TICK print play|goals|plots|town|bar|titletown|tellfriend|arrows".
bool PrintVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void* pUser)
{
    // The names are checked here in full, so the branches below need no error case: what is left
    // at the end can only be "play".
    if (args.size() != 1 || (args[0] != "play" && args[0] != "plots" && args[0] != "town" &&
                             args[0] != "goals" && args[0] != "bar" && args[0] != "titletown" &&
                             args[0] != "tellfriend" && args[0] != "arrows"))
    {
        *pError = "print needs play|goals|plots|town|bar|titletown|tellfriend|arrows";
        return false;
    }
    if (!bRun)
        return true;
    const unsigned nTick = static_cast<GameRun*>(pUser)->nTick;
    std::fflush(stdout);
    if (args[0] == "titletown")
    {
        GameTitle_Print(nTick);
        return true;
    }
    if (args[0] == "tellfriend")
    {
        std::printf("%u @%u tellfriend sent %d canceled %d\n", nTick, (unsigned)g_dwGameTime,
                    CWorkingTellAFriendState::m_nNumEMailsSent,
                    CWorkingTellAFriendState::GetCanceled() ? 1 : 0);
        return true;
    }
    if (args[0] == "arrows")
    {
        // Without a sprite manager the count prints as 0, so the line appears in every case.
        CDynamicMgr* pDyn = Utils_KelDynamicMgr();
        std::printf("%u @%u arrows %d\n", nTick, (unsigned)g_dwGameTime,
                    pDyn ? pDyn->GetNumIDs(TIPARROW_SPRITE_ID) : 0);
        return true;
    }
    if (args[0] == "bar")
    {
        for (const std::string& l : Bar_Describe())
            std::printf("%u @%u %s\n", nTick, (unsigned)g_dwGameTime, l.c_str());
        return true;
    }
    if (args[0] == "goals")
    {
        // One line a goal, numbered by its index in the goal manager; the label starts empty
        // before the goal formats its own text.
        for (int i = 0; i < g_GoalMgr.GetNumGoals(); i++)
        {
            CGoalBase* p = g_GoalMgr.GetGoalAtIndex(i);
            char szLabel[GOAL_LABEL_SIZE] = "";
            p->FormatLabelString(szLabel);
            std::printf("%u @%u goal %d type %d %s%s %s\n", nTick, (unsigned)g_dwGameTime, i,
                        p->GetType(), p->IsMet() ? "met" : "unmet", p->IsHidden() ? " hidden" : "",
                        szLabel);
        }
        return true;
    }
    // Only "plots" and "town" get this far besides "play", and both are passed on to the town
    // runner under their own names.
    if (args[0] != "play")
    {
        TownRun_PrintTown(stdout, args[0].c_str());
        return true;
    }
    std::printf("%u @%u play substate %d level %d track %d mode %d start %d\n", nTick,
                (unsigned)g_dwGameTime, g_nPlaySubState, g_Level.Chosen.nLevel,
                g_Level.Chosen.nTrack, g_Level.Chosen.nMode, g_Level.nStartLevel);
    std::printf("%u @%u play leveltime %u timer %u done %d appeal %d rentspeed %g lightning %d\n",
                nTick, (unsigned)g_dwGameTime, (unsigned)g_LevelInPlay.dwLevelTime,
                (unsigned)g_LevelInPlay.dwLevelTimer, g_LevelInPlay.bLevelDone ? 1 : 0,
                g_LevelInPlay.nAppeal, g_Player.GetMoneyResGet().GetModifier(),
                g_LevelInPlay.bHaveLightning ? 1 : 0);
    CDynamicMgr* pDyn = Utils_KelDynamicMgr();
    std::printf("%u @%u play earnings sprites %d\n", nTick, (unsigned)g_dwGameTime,
                pDyn ? pDyn->GetNumIDs(PLOT_EARNINGS_SPRITE_ID) : 0);
    std::printf("%u @%u play money %d materials %d workers %d sick %d farmers %d sick %d\n", nTick,
                (unsigned)g_dwGameTime, g_Player.GetMoney(), g_Player.GetMaterials(),
                g_Player.GetTotalWorkers(), g_Player.GetNumSickWorkers(),
                g_Player.GetTotalFarmers(), g_Player.GetNumSickFarmers());
    return true;
}

// The town runner's action verbs on the game's own town; what they print
// follows the tick.
CTownRun* s_pTownVerbs = nullptr;
// OnTalkStarted gets no user pointer and TownVerb's holds the verb's name, so both reach the run
// through this. It is null again once the game has ended.
GameRun* s_pVerbRun = nullptr;

// Every line an advisor starts in play is true as it is said: a line said
// while its condition is false fails the run and ends it. The talk test
// menu shows lines out of their moment and is left alone.
void OnTalkStarted(const CPerson& who)
{
    const char* pWhen = nullptr;
    // The truth test comes last, so it is not asked without a run or while the talk test menu is
    // up. pWhen is used only when that test has said no.
    if (!s_pVerbRun || g_TalkTestMgr.IsActive() || TalkTruth_Holds(who.GetTopicName(), &pWhen))
        return;
    std::printf("%u FAIL: the %s said %s without %s\n", s_pVerbRun->nTick,
                who.IsWorker() ? "foreman" : "mayor", who.GetTopicName(), pWhen);
    std::fprintf(stderr, "tvtool game: %s said without %s\n", who.GetTopicName(), pWhen);
    s_pVerbRun->bFailed = true;
    // Asks the game to quit, so it ends by its normal way out; bFailed then decides the exit
    // status.
    plat::PostQuitRequest();
}
// Runs a verb of the town runner and puts the tick and game time before each line it prints. Its
// arguments are not checked while the script is read; TownRun_RunVerb judges them when the verb
// runs, and an error there is printed without failing the run.
bool TownVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void* pUser)
{
    if (!bRun)
        return true;
    // The user pointer is the verb's own name from the runner's table, as RunGame registered it.
    const char* pName = static_cast<const char*>(pUser);
    std::vector<std::string> words = {pName};
    words.insert(words.end(), args.begin(), args.end());
    char* pBuf = nullptr;
    size_t nBuf = 0;
    // The verb writes to a FILE, so its text is caught in memory first and split into lines
    // afterwards.
    FILE* pMem = open_memstream(&pBuf, &nBuf);
    if (!pMem)
        return true;
    s_pTownVerbs->m_pOut = pMem;
    const int rc = TownRun_RunVerb(*s_pTownVerbs, words);
    // open_memstream brings pBuf and nBuf up to date only on a flush or close, so the stream is
    // closed before they are read. The buffer then belongs to the caller, who frees it once it has
    // been copied.
    std::fclose(pMem);
    // The stream is gone, so the runner must not keep pointing at it.
    s_pTownVerbs->m_pOut = stdout;
    std::string text(pBuf ? pBuf : "", nBuf);
    std::free(pBuf);
    const unsigned nTick = s_pVerbRun ? s_pVerbRun->nTick : 0;
    size_t i = 0;
    // A last line without a newline is still printed, and a closing newline adds no empty line:
    // "a\nb\n" gives two lines, "a" and "b".
    while (i < text.size())
    {
        size_t j = text.find('\n', i);
        if (j == std::string::npos)
            j = text.size();
        std::printf("%u @%u %s\n", nTick, (unsigned)g_dwGameTime, text.substr(i, j - i).c_str());
        i = j + 1;
    }
    if (rc)
        std::printf("%u %s: failed (%d)\n", nTick, pName, rc);
    return true;
}

bool ParseShot(const char* p, Shot* pShot)
{
    pShot->bPresented = p[0] == 'p';
    const char* q = pShot->bPresented ? p + 1 : p;
    char* pEnd = nullptr;
    long n = std::strtol(q, &pEnd, 10);
    // "0" is valid, the screen after start-up, but "p0" is not, since pictures count from 1. "p"
    // alone is caught by the empty rest, "5x" by the text behind the number.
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
    // Puts the values back in the order they were saved. That is right as long as a name is saved
    // once per scope, which is how RunGame uses it. Being a destructor, it also covers the early
    // returns.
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
        // The old value is copied before setenv is called, because the pointer from getenv may no
        // longer hold it afterwards.
        m_saved.push_back({pName, pOld ? pOld : "", pOld != nullptr});
        setenv(pName, value.c_str(), 1);
    }
    void Unset(const char* pName, const char* pOld)
    {
        m_saved.push_back({pName, pOld ? pOld : "", pOld != nullptr});
        unsetenv(pName);
    }

private:
    struct Saved
    {
        std::string name, value;
        // Tells a variable that was set but empty from one that was not set, which has to be
        // removed again and not set to "".
        bool bSet;
    };
    std::vector<Saved> m_saved;
};

// The login account a run's first profile is named after: none unless given.
std::string s_account;
// Separate from the name, so an account given as an empty text still counts as given.
bool s_bAccount = false;
// Stands in for g_pfnUserAccountName during the run. Without --account it returns false and leaves
// *pName alone, so the login name of the machine does not get into the output.
bool RunAccount(std::string* pName)
{
    if (s_bAccount)
        *pName = s_account;
    return s_bAccount;
}

// --trace: commands the game manager handles and state changes, a line each.
unsigned* s_pTraceTick = nullptr;
// What dwId and lParam hold depends on pKind. For "handled", lParam is the id of the state that
// took the command, or negative for the manager. The kinds tested with strncmp match by their
// beginning, and their whole text is printed, so a kind may carry more words behind it. Anything
// else is taken as a state change with the state's id in dwId.
void Trace(const char* pKind, unsigned long dwId, long lParam)
{
    unsigned nTick = s_pTraceTick ? *s_pTraceTick : 0;
    if (std::strcmp(pKind, "command") == 0)
        std::printf("%u command %lu %ld\n", nTick, dwId, lParam);
    else if (std::strcmp(pKind, "post") == 0)
        std::printf("%u @%u post %lu %ld\n", nTick, (unsigned)g_dwGameTime, dwId, lParam);
    else if (std::strcmp(pKind, "handled") == 0)
        std::printf("%u handled %lu by %s\n", nTick, dwId,
                    lParam < 0 ? "manager" : CStateMgr::GetStateName((unsigned)lParam));
    else if (!std::strncmp(pKind, "waits", 5) || !std::strncmp(pKind, "back", 4) ||
             !std::strncmp(pKind, "dropped", 7))
        std::printf("%u command %lu %ld %s\n", nTick, dwId, lParam, pKind);
    else
        std::printf("%u state %s %lu %s\n", nTick, pKind, dwId,
                    CStateMgr::GetStateName((unsigned)dwId));
}

// The play state's and its neighbours' lines, with the game time.
void PlayTraceLine(const char* pLine)
{
    std::printf("%u @%u %s\n", s_pTraceTick ? *s_pTraceTick : 0, (unsigned)g_dwGameTime, pLine);
}

// The tutorial manager's rules, steps and counter changes.
void TipTraceLine(const char* pLine)
{
    std::printf("%u @%u tips %s\n", s_pTraceTick ? *s_pTraceTick : 0, (unsigned)g_dwGameTime,
                pLine);
}

// Gives the run its own four XDG folders below one base, all through the EnvScope, so the user's
// settings and saved games are neither read nor changed.
void SetHome(EnvScope& env, const std::string& home)
{
    env.Set("XDG_CONFIG_HOME", getenv("XDG_CONFIG_HOME"), home + "/config");
    env.Set("XDG_DATA_HOME", getenv("XDG_DATA_HOME"), home + "/data");
    env.Set("XDG_STATE_HOME", getenv("XDG_STATE_HOME"), home + "/state");
    env.Set("XDG_CACHE_HOME", getenv("XDG_CACHE_HOME"), home + "/cache");
}

} // namespace

// Checks the options, reads the script, prepares a home, then sets up the process-wide state the
// game uses, runs Game_Main and puts that state back. The game keeps much of its state in globals
// and several runs can share a process, so a hook or setting added to the set-up also needs its
// counterpart after Game_Main. The exit status is settled last: a monkey failure first, then a
// missing OpenGL context, then run.bFailed, then the game's own status.
static int RunGame(tvtool::Args& a)
{
    const char* pszData = nullptr;
    const char* pszHome = nullptr;
    const char* pszScript = nullptr;
    const char* pszText = nullptr;
    const char* pszOut = nullptr;
    const char* pszConnectTo = nullptr;
    const char* pszAccount = nullptr;
    const char* pszPlay = nullptr;
    const char* pszCrop = nullptr;
    const char* pszBackend = "memory";
    const char* pszMonkeyLog = nullptr;
    // -1 stands for "no monkey", since 0 is a valid seed.
    int nMonkey = -1;
    bool bMonkeyNoScreen = false;
    bool bMonkeyNoQuit = false;
    bool bTrace = false;
    bool bSoundLog = false;
    bool bPersonLog = false;
    bool bLayout = false;
    bool bFadeLog = false;
    bool bTipLog = false;
    bool bLoadCount = false;
    bool bContinue = false;
    bool bOnlineScores = false;
    bool bEmailCapture = false;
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
        .Text("--play", &pszPlay)
        .Text("--crop", &pszCrop)
        .Text("--backend", &pszBackend)
        .Flag("--sound-log", &bSoundLog)
        .Flag("--person-log", &bPersonLog)
        .Flag("--tip-log", &bTipLog)
        .Flag("--load-count", &bLoadCount)
        .Flag("--layout", &bLayout)
        .Flag("--fade-log", &bFadeLog)
        .Flag("--continue", &bContinue)
        .Flag("--online-scores", &bOnlineScores)
        .Flag("--email-capture", &bEmailCapture)
        .Flag("--trace", &bTrace)
        .Int("--monkey", &nMonkey, 0, 2000000000)
        .Flag("--monkey-noscreen", &bMonkeyNoScreen)
        .Flag("--monkey-noquit", &bMonkeyNoQuit)
        .Text("--monkey-log", &pszMonkeyLog)
        .Int("--ticks", &nTicks, 0, 10000000);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    if (pszScript && pszText)
        return a.UsageError("give at most one of --script and -e");
    // Both options post their command at tick 1, so they cannot be combined.
    if (pszPlay && bContinue)
        return a.UsageError("give at most one of --play and --continue");
    if (nMonkey < 0 && (bMonkeyNoScreen || bMonkeyNoQuit || pszMonkeyLog))
        return a.UsageError("--monkey-noscreen, --monkey-noquit and --monkey-log need --monkey");
    if (nMonkey >= 0 && bLayout)
        return a.UsageError("give at most one of --monkey and --layout");
    GameRun run;
    for (const char* p : shots)
    {
        Shot s;
        if (!ParseShot(p, &s))
            return a.UsageError("bad --shot %s (N or pK)", p);
        // Kept in the order given, each with bDone still false.
        run.shots.push_back(s);
    }
    if (!run.shots.empty() && !pszOut)
        return a.UsageError("--shot needs --out DIR");
    if (!std::strcmp(pszBackend, "gl"))
        run.bGl = true;
    else if (std::strcmp(pszBackend, "memory"))
        return a.UsageError("unknown back end %s", pszBackend);
    if (pszCrop)
    {
        char cEnd = 0;
        // The last %c is there to catch text behind the fourth number: "0,0,10,10x" converts five
        // items and is refused. Width and height must be at least 1, which leaves a width of 0 to
        // mean that no crop was asked for.
        if (std::sscanf(pszCrop, "%d,%d,%d,%d%c", &run.xCrop, &run.yCrop, &run.wCrop, &run.hCrop,
                        &cEnd) != 4 ||
            run.xCrop < 0 || run.yCrop < 0 || run.wCrop < 1 || run.hCrop < 1 ||
            run.xCrop + run.wCrop > 1024 || run.yCrop + run.hCrop > 768)
            return a.UsageError("--crop: '%s' is not X,Y,W,H within 1024x768", pszCrop);
    }
    if (pszPlay)
    {
        int nTrack = 0, nLevel = 0;
        bool bEndless = false;
        if (!ParsePlay(pszPlay, &nTrack, &nLevel, &bEndless))
            return a.UsageError("--play: '%s' is not TRACK:LEVEL[:endless]", pszPlay);
        // The text is kept, not the numbers; StartPlay parses it again at tick 1.
        run.play = pszPlay;
    }
    run.bSoundLog = bSoundLog;
    run.bPersonLog = bPersonLog;
    run.bLayout = bLayout;
    if (bLayout)
        tvtool::LayoutCheck_Start();
    tvtool::KelPerson_Start(bPersonLog);
    run.bContinue = bContinue;
    if (pszConnectTo)
    {
        // Split at the last colon, so an address that holds colons itself still passes. An empty
        // part on either side is refused.
        const char* pColon = std::strrchr(pszConnectTo, ':');
        if (!pColon || pColon == pszConnectTo || !pColon[1])
            return a.UsageError("--connect-to: '%s' is not ADDR:PORT", pszConnectTo);
    }

    // The verbs must be registered before ParseScriptInput reads the script, since a line is
    // checked by its verb. Those that print the tick or can fail the run get &run.
    plat::InputScript script;
    script.SetIdNames(tvtool::GameCommand_Find);
    script.AddVerb("post", PostVerb, nullptr);
    script.AddVerb("click", ClickVerb, &run);
    script.AddVerb("dialog", DialogVerb, &run);
    KnobVerbUser knobs[] = {
        {KnobStep::kGrab, &run}, {KnobStep::kSlide, &run}, {KnobStep::kDrop, &run}};
    script.AddVerb("grab", KnobVerb, &knobs[0]);
    script.AddVerb("slide", KnobVerb, &knobs[1]);
    script.AddVerb("drop", KnobVerb, &knobs[2]);
    script.AddVerb("sleep", SleepVerb, nullptr);
    script.AddVerb("kill", KillVerb, nullptr);
    script.AddVerb("waitfile", WaitFileVerb, nullptr);
    script.AddVerb("netwait", NetWaitVerb, nullptr);
    script.AddVerb("level", LevelVerb, &run);
    script.AddVerb("play", PlayVerb, nullptr);
    script.AddVerb("talk", TalkVerb, &run);
    script.AddVerb("timer", TimerVerb, nullptr);
    script.AddVerb("sign", SignVerb, nullptr);
    script.AddVerb("ignore", IgnoreVerb, nullptr);
    script.AddVerb("tutorial", TutorialVerb, nullptr);
    script.AddVerb("print", PrintVerb, &run);
    // The table ends with a null pointer. Each name is also the verb's user pointer, which is how
    // TownVerb knows what it was called as; the cast only drops the const for the void pointer.
    for (const char* const* p = TownRun_ActionVerbs(); *p; ++p)
        script.AddVerb(*p, TownVerb, const_cast<char*>(*p));
    CTownRun townVerbs(false);
    s_pTownVerbs = &townVerbs;
    s_pVerbRun = &run;
    script.AddVerb("mail", MailVerb, &run);
    GameTitle_AddVerbs(script, &run.nTick);
    GameFront_AddVerbs(script, &run.nTick);
    GameTips_AddVerbs(script, &run.nTick);
    GameTips_Reset();
    if (int rc = tvtool::ParseScriptInput(a, pszScript, pszText, script))
        return rc;

    std::string home;
    if (pszHome)
    {
        // The platform takes only absolute XDG folders: a relative home would
        // leave the user's own settings in use.
        std::error_code ec;
        home = std::filesystem::absolute(pszHome, ec).lexically_normal().string();
        if (ec || home.empty())
            return a.Fail("cannot resolve the folder %s", pszHome);
        // SetHome appends "/config" and the like, so "a/b/" becomes "a/b" first. The size test
        // keeps a plain "/" from becoming empty.
        while (home.size() > 1 && home.back() == '/')
            home.pop_back();
    }
    else
    {
        // mkdtemp writes the folder's real name over the Xs, so this must be a writable array and
        // not a literal.
        char szTemplate[] = "/tmp/tvtool-game-XXXXXX";
        if (!mkdtemp(szTemplate))
            return a.Fail("cannot make a temporary folder");
        home = szTemplate;
    }
    FILE* pMonkeyLog = nullptr;
    if (pszMonkeyLog && !(pMonkeyLog = std::fopen(pszMonkeyLog, "w")))
        return a.Fail("cannot write %s", pszMonkeyLog);
    // From here on a return puts the changed variables back by itself.
    EnvScope env;
    SetHome(env, home);
    // The settings are read from the new home's file, not kept from a run
    // before.
    plat::PrefsReload();
    // Without --out the log goes to the current directory.
    std::string sLog = "TOVARRA5.log";
    if (pszOut)
    {
        run.out = pszOut;
        plat::MakeDirs(run.out + "/");
        sLog = run.out + "/TOVARRA5.log";
    }

    // No window and the memory device, null audio, a fixed start; or the
    // game's window drawn through OpenGL.
    if (run.bGl)
    {
        // A headless setting inherited from the caller would keep the game's window from being
        // made, so it is taken out before the display is looked for.
        env.Unset("TV_HEADLESS", getenv("TV_HEADLESS"));
        if (!plat::HasDisplay())
        {
            std::fprintf(stderr, "tvtool game: no display for OpenGL\n");
            return tvtool::kExitNoDisplay;
        }
    }
    else
        env.Set("TV_HEADLESS", getenv("TV_HEADLESS"), "1");
    plat::SetManualClock(true, 100000);
    // The generators start as in a new process, so a run of "tvtool games"
    // plays as it does alone.
    Vek_SRand(1);
    g_TownRandom = CVekRandSource();
    CAniCmd::ClearRandomSeed();
    PlayState_ForgetSession();
    g_dwGameTime = 0;
    // From the start-up on, the script is the only input: the window's own
    // (another window taking the focus during the loading screen) is dropped.
    bool bWasScripted = plat::SetScriptedInput(true);
    // Events and held keys left by an earlier run in this process would otherwise reach this one's
    // first tick.
    plat::FlushAllEvents();
    plat::ResetInputState();
    GameMgr_ResetRun();
    s_bAccount = pszAccount != nullptr;
    s_account = pszAccount ? pszAccount : "";
    // The account hook is the one that may have had a value before, so it is saved and put back;
    // the trace hooks simply return to null.
    bool (*pfnAccount)(std::string*) = g_pfnUserAccountName;
    g_pfnUserAccountName = RunAccount;
    // Set before the trace functions are installed, so that their lines carry the run's tick;
    // without it they print 0.
    s_pTraceTick = &run.nTick;
    g_pfnGameTrace = bTrace ? Trace : nullptr;
    g_pfnPlayTrace = bTrace ? PlayTraceLine : nullptr;
    g_pfnPlayNeighbourTrace = bTrace ? PlayTraceLine : nullptr;
    GameTitle_Trace(bTrace);
    g_TipMgr.m_pfnTrace = bTipLog ? TipTraceLine : nullptr;
    g_pfnPersonTalkStarted = OnTalkStarted;
    g_pfnGamePresented = OnPresented;
    g_pGamePresentedUser = &run;
    s_FadeLog.pTick = &run.nTick;
    Fades_SetListener(bFadeLog ? &s_FadeLog : nullptr);
    // With a level or saved game to start at tick 1, the game is told to bring up no first state
    // of its own.
    const bool bNoFirstState = pszPlay != nullptr || bContinue;
    // The list follows the order of the struct's fields. hooks works both ways: the game reads its
    // settings from it and leaves the ticks it ran in nTicksRun. It is a local, so g_pGameRunHooks
    // has to be cleared before RunGame returns.
    GameRunHooks hooks = {(unsigned)nTicks, &script,       OnTick,       &run, OnAfter, 0,
                          bNoFirstState,    bOnlineScores, bEmailCapture};
    // Points into sLog, which must not change from here until the game has ended.
    hooks.pszLogPath = sLog.c_str();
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
    // argv points into the strings of words, so words must not grow or change after this loop. The
    // null added below closes argv and is not in the count passed to Game_Main.
    for (std::string& w : words)
        argv.push_back(&w[0]);
    argv.push_back(nullptr);
    if (nMonkey >= 0)
    {
        tvtool::MonkeyOptions monkey;
        monkey.nSeed = (unsigned)nMonkey;
        monkey.bScreenMode = !bMonkeyNoScreen;
        monkey.bQuit = !bMonkeyNoQuit;
        monkey.pLog = pMonkeyLog;
        tvtool::Monkey_Start(monkey);
        run.bMonkey = true;
    }
    tvtool::GameControls_Start();
    int rc = Game_Main((int)words.size(), argv.data());
    // A monkey's game that quit starts again in the same home (from the
    // title), until the ticks are spent or a check fails.
    unsigned nLeft = (unsigned)nTicks;
    // Goes on only while the game ended well, no check has failed, the last life ran at least one
    // tick and ticks are left. With --ticks 1000 and a first life of 300, nLeft becomes 700; a
    // second life that runs all 700 ends the loop. Asking for at least one tick keeps a game that
    // quits at once from being restarted for ever.
    for (; run.bMonkey && rc == 0 && !tvtool::Monkey_Failed() && hooks.nTicksRun > 0 &&
           hooks.nTicksRun < nLeft;)
    {
        nLeft -= hooks.nTicksRun;
        hooks.nTicks = nLeft;
        // The level or saved game asked for belongs to the first life only, so the later ones get
        // their first screen.
        hooks.bNoFirstState = false;
        run.play.clear();
        run.bContinue = false;
        plat::FlushAllEvents();
        plat::ResetInputState();
        GameMgr_ResetRun();
        tvtool::Monkey_NewLife();
        rc = Game_Main((int)words.size(), argv.data());
    }

    g_pGameRunHooks = nullptr;
    tvtool::GameControls_Stop();
    tvtool::LayoutCheck_Stop();
    plat::HttpSetConnectTo(nullptr);
    g_pfnUserAccountName = pfnAccount;
    g_pfnGameTrace = nullptr;
    g_pfnPlayTrace = nullptr;
    g_pfnPlayNeighbourTrace = nullptr;
    g_TipMgr.m_pfnTrace = nullptr;
    g_pfnPersonTalkStarted = nullptr;
    GameTitle_Trace(false);
    s_pTraceTick = nullptr;
    s_pTownVerbs = nullptr;
    s_pVerbRun = nullptr;
    run.bSoundLogOn = false;
    g_pfnGamePresented = nullptr;
    g_pGamePresentedUser = nullptr;
    Fades_SetListener(nullptr);
    plat::FlushAllEvents();
    // Real input and the real clock come back only after the events still queued have been thrown
    // away, so none of the script's events gets through to what follows.
    plat::SetScriptedInput(bWasScripted);
    plat::SetManualClock(false);
    if (bLoadCount)
        std::printf("loading items %d\n", run.nLoadItems);
    // After several lives the tick count is that of the last one, the same value the loop above
    // subtracts.
    std::printf("ticks %u state %u %s\n", hooks.nTicksRun, run.nLastState,
                CStateMgr::GetStateName(run.nLastState));
    if (run.bMonkey)
    {
        std::printf("%s\n", tvtool::Monkey_Summary().c_str());
        // A life whose game ran no tick (or would not start) ends the run
        // before its ticks are spent.
        const bool bStopped = !tvtool::Monkey_Failed() && hooks.nTicksRun < nLeft;
        if (bStopped)
            std::fprintf(stderr, "tvtool game: the monkey stopped with %u of %d ticks left\n",
                         nLeft - hooks.nTicksRun, nTicks);
        // The verdict is taken before Monkey_Stop, and the log is closed only after it, so the
        // monkey never holds a closed file.
        const bool bFailed = tvtool::Monkey_Failed() || bStopped;
        tvtool::Monkey_Stop();
        if (pMonkeyLog)
            std::fclose(pMonkeyLog);
        if (bFailed)
            return tvtool::kExitFail;
    }
    if (run.bNoGl)
    {
        // Ranks above run.bFailed: without a context the shots may have failed as well, and the
        // missing context is the cause worth reporting.
        std::fprintf(stderr, "tvtool game: no OpenGL context\n");
        return tvtool::kExitNoDisplay;
    }
    if (run.bFailed)
        return tvtool::kExitFail;
    return rc;
}

TV_COMMAND(
    "game",
    "[--data DIR] [--home DIR] [--ticks N] [--script FILE | -e TEXT] [--shot N|pK]... "
    "[--out DIR] [--crop X,Y,W,H] [--connect-to ADDR:PORT] [--account NAME] [--play "
    "TRACK:LEVEL[:endless]] "
    "[--continue] [--online-scores] [--email-capture] [--trace] [--sound-log] [--person-log] "
    "[--tip-log] [--layout] [--fade-log] [--backend memory|gl] [--monkey SEED [--monkey-noscreen] "
    "[--monkey-noquit] [--monkey-log FILE]]",
    "run the game in-process, headless, on the hand-driven clock\n"
    "Per tick: the script's events (the events format, plus \"TICK post ID [PARAM]\"\n"
    "through the game's post routine; \"TICK click NAME [shift] [ctrl]\", a click at\n"
    "the middle of the control on show that posts the command NAME (or has that id);\n"
    "\"TICK grab NAME\", \"TICK slide NAME VALUE\", \"TICK drop NAME VALUE\", a slider\n"
    "found by its press command: a press on its thumb, the pointer moved to the point\n"
    "of its track that sets VALUE, the release there;\n"
    "a command or post ID may be a command table's name, NAME+N a range's member;\n"
    "\"TICK dialog ok|yesno|about\n"
    "[image:SET|title:TEXT]\", a message box over the screen; its opening and\n"
    "closing print \"TICK dialog ID opened|closed by BUTTON game time T\"; \"TICK mail\n"
    "chance|chest|royalty [X Y]\", the mail dialog with the mode's deck, printing its\n"
    "card, each sub-state and its closing (a card the game opens prints \"TICK mail\n"
    "opened money M TEXT\" and the same); \"TICK sleep\n"
    "MS\" waits in real time for the game's worker tasks, \"TICK waitfile PATH MS\" until\n"
    "PATH exists (at most MS), \"TICK kill\" ends the process\n"
    "by SIGKILL (no shut-down, as a kill -9), \"TICK netwait MS\" until\n"
    "no connection check works and the server queue (and the tell-a-friend check)\n"
    "works on no request (at most\n"
    "MS); \"TICK level [TRACK LEVEL]\"\n"
    "sets the track and level and prints \"TICK level TRACK LEVEL start START\"), 25 ms,\n"
    "one loop round. After N ticks the\n"
    "close request; prints \"ticks T state ID NAME\" and returns the game's status.\n"
    "--shot N: the screen after tick N (0: after start-up) as OUT/tickNNNN.png;\n"
    "--shot pK: the K-th picture presented as OUT/pKKKK.png. The log goes to OUT.\n"
    "--crop X,Y,W,H: shots keep that part of the screen.\n"
    "--layout: with each shot NAME, \"NAME layout FINDING\" for a text outside its box,\n"
    "over another text or partly over a control, and a cover or map sprite over a\n"
    "control, the top bar or the bar.\n"
    "--fade-log: each screen transition as it ends, \"TICK fade ms M steps N left L\n"
    "old O lit B\": its length on the clock, the pixels it never copied, the pixels\n"
    "of the screen that are not yet the new picture, and those of the screen it\n"
    "began on that were not black.\n"
    "--backend gl: the game's window drawn through OpenGL (a display needed; exit 3\n"
    "without one or without an OpenGL context); shots read back from it.\n"
    "--home: the XDG folders' base (default: a new temporary folder).\n"
    "Links the game opens print \"TICK opened url:LINK\". --connect-to ADDR:PORT:\n"
    "every connection goes there; host names and verification unchanged.\n"
    "--account: the login account's name for a first profile (default none).\n"
    "--play TRACK:LEVEL[:endless] (or the line \"TICK play ...\"): no first screen;\n"
    "track, mode and start level set as the level-select does, then 40005 at tick 1.\n"
    "--continue: no first screen; 43042 (the saved game of the track) at tick 1.\n"
    "--online-scores: the leaderboard exchange as the settings have it (the game\n"
    "keeps it off): the records use of 42069 posts and fetches the tables.\n"
    "--email-capture: the e-mail capture switched on (the title offers it once).\n"
    "Play lines: \"talk mayor|foreman MS [TOPIC]\" (the advisor holds a test line that\n"
    "long, or says the topic's line; a line said while it is untrue fails the run),\n"
    "\"timer MS\" "
    "(time left), \"tutorial 0|1\", \"sign end\" (the sign up goes at once), \"ignore MS\"\n"
    "(town clicks ignored that long), \"print play|goals|plots|town|bar|titletown\" and the\n"
    "town runner's action verbs (construct, buy, hire, earn, state ...) on the game's town.\n"
    "Title lines: \"titletown [withbuttons]\" builds the title town again, \"titlejob\n"
    "PLOT construct MODEL|demolish|landscape|paint C\" and \"titleani PLOT\n"
    "sale|buy|rent|glow\" act on a plot (\"TICK @T VERB PLOT WHAT started|refused\").\n"
    "\"print tellfriend\": \"TICK @T tellfriend sent N canceled 0|1\", the last\n"
    "tell-a-friend exchange's mails sent and whether it was cancelled. \"print arrows\":\n"
    "\"TICK @T arrows N\", the hint arrows on the screen.\n"
    "Globe and shire lines: \"globe print\" (sequence, step, levels, buttons, pins,\n"
    "marker), \"globe select\" (the profile asks the globe to pick the next open\n"
    "level), \"globe substate N\" starts a sequence (5 and 6: the finished game),\n"
    "\"shire print\" (script, step, keys typed, visit, drops and sheep, sign, the\n"
    "play button, the caption box), \"shire fromtitle\" (as the mode dialog opens it).\n"
    "Tip lines: \"tiprequest TIP X Y DIR DELAY\" (the play state's request; then its\n"
    "update every tick), \"tipset TIP X Y DIR\" (the request for \"command 44068|45102\"),\n"
    "\"tipdialog X Y DIR [W H]\" (tip 1's dialog, its pointer DIR 1-9 or 99 at X,Y);\n"
    "from the first, \"TICK @T tip sign|ok button|disable button|hint|arrow|dialog|\n"
    "profile ...\" when one changes.\n"
    "--load-count: \"loading items N\", the loading screen's item count at its last\n"
    "picture (-1 when it showed none).\n"
    "--trace: \"TICK command ID PARAM\" for each command handled, \"TICK handled ID\n"
    "by NAME|manager\", \"TICK state set|push|pop ID NAME\" for each state change,\n"
    "and \"TICK @GAMETIME ...\" for posts, the play state's sub-states, schedules,\n"
    "sends, resets and snapshots and its neighbours' traced calls, and the title\n"
    "town's \"TICK @T titlejob start|done PLOT TYPE DATA\".\n"
    "--sound-log: \"TICK @GAMETIME sound start|drop|stop|volume|fade|end|unload NAME ...\"\n"
    "as the scene runner (tvtool kel) prints them.\n"
    "--person-log: \"TICK GAMETIME mayor|foreman line TOPIC start S stop T|silent|appear|\n"
    "leave|portrait STATE|bubble STATE\" as the advisors change.\n"
    "--tip-log: \"TICK @GAMETIME tips init|level N [tutorial]\" as the tutorial manager\n"
    "starts, \"TICK @GAMETIME tips LAYER RULE|PHASE STEP: WHAT\" for each hint or\n"
    "tutorial step that acts (layers common, general, level N, endless) and \"TICK\n"
    "@GAMETIME tips game|level|profile tip N OLD -> NEW\" for each counter change.\n"
    "--monkey SEED: seeded random input each tick (clicks, most on the screen's\n"
    "controls and the town's plots, moves, keys, Escape, the Control shortcuts,\n"
    "the screen-mode command, the quit shortcut and the close request seldom),\n"
    "and after each tick the\n"
    "checks: a screen is up, no profile's level status goes back, in play the\n"
    "money is the level's income less its spending; a failure prints \"TICK\n"
    "monkey FAIL ...\" with the last inputs, ends the run and exits 1. A game\n"
    "that quits starts again in the same home until the ticks are spent. Prints\n"
    "\"monkey seed S ticks T inputs I lives L failures F\". --monkey-noscreen and\n"
    "--monkey-noquit leave out the screen-mode command and quitting, --monkey-log\n"
    "writes every input as a script line (\"# life N\" between games).",
    RunGame);

namespace
{

// The runs of a "tvtool games" file: words ended by a NUL each, a run ended
// by an empty word; a run's first word is the file for its output.
bool ReadRuns(const char* pPath, std::vector<std::vector<std::string>>* pRuns)
{
    std::vector<unsigned char> data;
    if (!tvtool::ReadInput(pPath, data))
        return false;
    std::vector<std::string> words;
    // The first byte of the word being read; it moves behind each NUL.
    size_t nStart = 0;
    for (size_t i = 0; i < data.size(); ++i)
    {
        if (data[i])
            continue;
        std::string word(data.begin() + nStart, data.begin() + i);
        nStart = i + 1;
        // An empty word closes the run collected so far. If nothing has been collected it is
        // skipped, so each run stored has at least one word. The bytes "o", NUL, "-e", NUL, NUL
        // give one run of two words.
        if (!word.empty())
            words.push_back(word);
        else if (!words.empty())
            pRuns->push_back(std::move(words)), words.clear();
    }
    // True only when the data ends with a NUL and the last run was closed: "o" and one NUL are
    // refused, as words still holds "o". An empty file passes with no runs.
    return nStart == data.size() && words.empty();
}

} // namespace

// Runs each entry through tvtool::Run with descriptors 1 and 2 pointed at that run's file, then
// prints its status on the real output. The runs share one process and follow each other, and a
// failed one does not stop the rest.
static int RunGames(tvtool::Args& a)
{
    if (!a.Parse(1, 1))
        return tvtool::kExitUsage;
    std::vector<std::vector<std::string>> runs;
    if (!ReadRuns(a[0], &runs))
        return a.Fail("cannot read %s as runs (NUL-ended words, an empty word after each run)",
                      a[0]);
    // Text still buffered would otherwise be written after the switch and land in the first run's
    // file.
    std::fflush(nullptr);
    // Copies of the real output and error, needed to get back to them after each run.
    const int fdOut = dup(1), fdErr = dup(2);
    if (fdOut < 0 || fdErr < 0)
        return a.Fail("cannot keep the output");
    int rc = tvtool::kExitOk;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        // ReadRuns stores no empty run, so there is a first word to take.
        const std::string path = runs[i][0];
        FILE* f = std::fopen(path.c_str(), "w");
        if (!f)
        {
            // A run whose file cannot be opened is skipped, nothing having been redirected yet;
            // the others still take place.
            rc = a.Fail("cannot write %s", path.c_str());
            continue;
        }
        // Both descriptors share one open file and so one write position, which keeps the two
        // outputs from overwriting each other.
        dup2(fileno(f), 1);
        dup2(fileno(f), 2);
        // Closes only the file's own descriptor; 1 and 2 keep the file open until they are put
        // back.
        std::fclose(f);
        // The file name is replaced by the command: OUT, "--ticks", "5" is run as "game --ticks
        // 5".
        std::vector<std::string> words = {"game"};
        words.insert(words.end(), runs[i].begin() + 1, runs[i].end());
        const int n = tvtool::Run(words);
        // The run's last output has to leave the stdio buffers while 1 and 2 still lead to its
        // file; flushed later, it would appear on the real output.
        std::fflush(nullptr);
        dup2(fdOut, 1);
        dup2(fdErr, 2);
        std::printf("%s status %d\n", path.c_str(), n);
        std::fflush(stdout);
        // One bad run is enough for the failing exit status, and later good runs do not clear it.
        if (n != tvtool::kExitOk)
            rc = tvtool::kExitFail;
    }
    close(fdOut);
    close(fdErr);
    return rc;
}

TV_COMMAND("games", "FILE",
           "several tvtool game runs in turn, in one process\n"
           "FILE: each run's words (the options of tvtool game) ended by a NUL each, an\n"
           "empty word after each run; a run's first word is the file its output (stdout\n"
           "and stderr) goes to. Each run starts as in a new process (the same random\n"
           "draws); after it, \"OUTFILE status S\" with its exit status. Exit 1 when a\n"
           "run's status is not 0. In sh: printf '%s\\0' OUT --play 2:1 ...; printf '\\0'.",
           RunGames);
