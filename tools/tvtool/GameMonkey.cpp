// tvtool game --monkey: seeded random input and the checks after each tick.
#include "tools/tvtool/GameMonkey.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/core/GameCommands.h"
#include "game/core/StateMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/levels/User.h"
#include "game/play/PlayState.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/PlaySubIds.h"
#include "game/town/Player.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInputScript.h"

namespace tvtool
{
namespace
{

// The screen's controls as the last tick's GUI updates left them.
struct Target
{
    // Left, top, width and height of a control, with its id. The watch stores targets whose width
    // and height are above 0.
    int x, y, w, h, id;
};

// Several GUI managers may update in one tick, so their controls are added to one list until Take
// closes it. This listener does not pass updates on to an earlier one.
class ControlWatch : public CVekGuiListener
{
public:
    void OnGuiUpdate(const CVekGuiMgr& mgr) override
    {
        for (int i = 0; i < mgr.GetNumControls(); i++)
        {
            const CVekGuiCtrl* p = mgr.GetControlAt(i);
            const RECT& rc = p->GetRect();
            if (rc.right > rc.left && rc.bottom > rc.top)
                m_Now.push_back({(int)rc.left, (int)rc.top, (int)(rc.right - rc.left),
                                 (int)(rc.bottom - rc.top), p->GetID()});
        }
    }
    // The controls of the last tick; the next tick's are gathered afresh.
    const std::vector<Target>& Take()
    {
        // After the swap m_Last holds the tick just finished, and m_Now, holding the older list,
        // is emptied. The reference returned is good until the next Take changes that list.
        m_Last.swap(m_Now);
        m_Now.clear();
        return m_Last;
    }

private:
    std::vector<Target> m_Now, m_Last;
};

// The level statuses seen of one profile.
typedef std::vector<int> Statuses;
const int kTracks[] = {LEVELTRACK_CAREER, LEVELTRACK_ENDLESS, LEVELTRACK_BONUS};
// One row of this many statuses is kept per track. Check starts at level 1, so slot 0 of each row
// stays unused.
const int kLevels = 60;
// Ticks without a screen before the game counts as gone.
const unsigned kNoScreenTicks = 80;

// The whole state of a run. The generator, the seen statuses and the counters of inputs and
// failures carry on through Monkey_NewLife; the pending lines and the inactive mark do not.
struct Monkey
{
    MonkeyOptions opt;
    std::mt19937 rng;
    ControlWatch watch;
    // Keyed by the profile's GUID, so a profile met again in a later life is compared with what
    // was seen before.
    std::map<std::string, Statuses> seen;
    std::deque<std::string> recent;   // the last inputs, for a failure's report
    std::vector<std::string> pending; // lines for a later tick: "TICK ..."
    unsigned nTicks = 0, nInputs = 0, nLives = 1, nFailures = 0, nNoScreen = 0;
    unsigned nLifeTick = 0;
    bool bInactive = false;
};

// Owned by Monkey_Start and Monkey_Stop. The helpers below use it without a test, so they may run
// only between those two calls.
Monkey* s_pMonkey = nullptr;

// Both ends are included. The random choices all draw from this one generator, so adding, removing
// or reordering a draw changes the inputs that a seed gives.
int Rand(int lo, int hi)
{
    return std::uniform_int_distribution<int>(lo, hi)(s_pMonkey->rng);
}

bool Chance(int nPercent)
{
    // With 30, the rolls 1 to 30 of 100 succeed; 0 cannot succeed and 100 cannot fail.
    return Rand(1, 100) <= nPercent;
}

// Posts one line of the script format now and keeps it for the log.
void Post(unsigned nTick, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
void Post(unsigned nTick, const char* pFormat, ...)
{
    char sz[160];
    va_list ap;
    va_start(ap, pFormat);
    std::vsnprintf(sz, sizeof(sz), pFormat, ap);
    va_end(ap);
    const std::string line = std::to_string(nTick) + " " + sz;
    // The input goes through the script parser and not straight to the game, so a logged line is
    // one that a script can hold.
    plat::InputScript script;
    std::string error;
    // A line the parser refuses is printed and dropped: it is neither counted nor logged, and it
    // is no failure of the game.
    if (!script.Parse(line, &error))
    {
        std::printf("%u monkey: bad input \"%s\": %s\n", nTick, line.c_str(), error.c_str());
        return;
    }
    script.PostTick(nTick);
    Monkey& m = *s_pMonkey;
    m.nInputs++;
    m.recent.push_back(line);
    // The 24 latest inputs are kept, enough to show what led up to a failure.
    if (m.recent.size() > 24)
        m.recent.pop_front();
    if (m.opt.pLog)
        std::fprintf(m.opt.pLog, "%s\n", line.c_str());
}

void Fail(unsigned nTick, const char* pFormat, ...) __attribute__((format(printf, 2, 3)));
void Fail(unsigned nTick, const char* pFormat, ...)
{
    Monkey& m = *s_pMonkey;
    char sz[300];
    va_list ap;
    va_start(ap, pFormat);
    std::vsnprintf(sz, sizeof(sz), pFormat, ap);
    va_end(ap);
    std::printf("%u monkey FAIL life %u: %s\n", nTick, m.nLives, sz);
    // The recent inputs are printed with the first failure alone; later failures print just their
    // own line.
    if (m.nFailures++ == 0)
        for (const std::string& l : m.recent)
            std::printf("%u monkey input %s\n", nTick, l.c_str());
    // Flushed at once, so the report is out even if the game goes down right afterwards.
    std::fflush(stdout);
}

// A point in the target, its edges kept clear.
void PointIn(const Target& t, int* x, int* y)
{
    *x = t.x + (t.w > 4 ? Rand(2, t.w - 2) : t.w / 2);
    *y = t.y + (t.h > 4 ? Rand(2, t.h - 2) : t.h / 2);
}

// Where a click goes: a control, a plot in play, or anywhere.
void ClickPoint(const std::vector<Target>& controls, int* x, int* y)
{
    // One roll decides the kind of point. 1 to 60 picks a control, 61 to 80 a plot while in play,
    // and the rest a point anywhere on 1024 x 768. A roll of 60 or less that finds no control, or
    // hits the spared exit button, falls through to the plot and then to anywhere.
    const int n = Rand(1, 100);
    if (n <= 60 && !controls.empty())
    {
        const Target& t = controls[Rand(0, (int)controls.size() - 1)];
        // Without quitting, the title's exit button is left alone.
        if (s_pMonkey->opt.bQuit || t.id != GAMECMD_QUIT)
            return PointIn(t, x, y);
    }
    if (n <= 80 && g_pPlayState && g_MapMgr.GetNumPlots() > 0)
    {
        // The offsets around the plot reach further up than down, 45 against 15. A null plot falls
        // through to a random point.
        const CMapPlot* p = g_MapMgr.GetPlotAtIndex(Rand(0, g_MapMgr.GetNumPlots() - 1));
        if (p)
        {
            *x = p->GetMapX() + Rand(-30, 30);
            *y = p->GetMapY() + Rand(-45, 15);
            return;
        }
    }
    *x = Rand(0, 1023);
    *y = Rand(0, 767);
}

const char* const kKeys[] = {"Space", "Return", "Escape", "Tab", "Delete", "Left", "Right",
                             "Up",    "Down",   "F1",     "A",   "Q",      "S",    "X",
                             "1",     "5",      "9",      "P",   "M",      "T"};
// The hidden menu's Control shortcuts but quit.
const char* const kShortcuts[] = {"I", "P", "G", "O", "D", "T", "R"};

void Input(unsigned nTick, const std::vector<Target>& controls)
{
    Monkey& m = *s_pMonkey;
    // Inputs left for this tick by an earlier one (a release, a return).
    std::vector<std::string> later;
    // Leftovers are posted before the dice are thrown, so a button release or a return to the
    // front does not depend on chance.
    for (const std::string& l : m.pending)
    {
        unsigned t = 0;
        int nUsed = 0;
        // For "12 lup 5 6" the format reads 12 and nUsed becomes 3, so "lup 5 6" is what gets
        // posted. The return value is 1 because %n is not counted.
        if (std::sscanf(l.c_str(), "%u %n", &t, &nUsed) == 1 && t <= nTick)
            Post(nTick, "%s", l.c_str() + nUsed);
        else
            later.push_back(l);
    }
    m.pending.swap(later);
    if (!Chance(30))
        return;
    int x = 0, y = 0;
    // The limits below add up: 45% left clicks, 10% moves, 4% right clicks, 17% keys from the
    // table, 7% Escape, 7% Control shortcuts, 3% typed words, 3% screen mode or Space, 2% leaving
    // the front and 2% for a possible close.
    const int n = Rand(1, 100);
    if (n <= 45)
    {
        ClickPoint(controls, &x, &y);
        Post(nTick, "move %d %d", x, y);
        Post(nTick, "ldown %d %d", x, y);
        // Most clicks are quick; some are held over a few frames.
        if (Chance(80))
            Post(nTick, "lup %d %d", x, y);
        else
            m.pending.push_back(std::to_string(nTick + Rand(1, 8)) + " lup " + std::to_string(x) +
                                " " + std::to_string(y));
    }
    else if (n <= 55)
    {
        // A move without a click, so controls also see the pointer pass over them.
        Post(nTick, "move %d %d", Rand(0, 1023), Rand(0, 767));
    }
    else if (n <= 59)
    {
        ClickPoint(controls, &x, &y);
        Post(nTick, "rdown %d %d", x, y);
        Post(nTick, "rup %d %d", x, y);
    }
    else if (n <= 76)
        Post(nTick, "key %s", kKeys[Rand(0, (int)(sizeof(kKeys) / sizeof(kKeys[0])) - 1)]);
    else if (n <= 83)
        Post(nTick, "key Escape");
    else if (n <= 90)
    {
        // The quit shortcut seldom, so a life lasts a while.
        if (m.opt.bQuit && Chance(6))
            Post(nTick, "key Q ctrl");
        else
            Post(nTick, "key %s ctrl",
                 kShortcuts[Rand(0, (int)(sizeof(kShortcuts) / sizeof(kShortcuts[0])) - 1)]);
    }
    else if (n <= 93)
    {
        static const char* const kWords[] = {"Dee", "ab", "zz9", "Tovarra", "x"};
        Post(nTick, "type %s", kWords[Rand(0, 4)]);
    }
    else if (n <= 96)
    {
        if (m.opt.bScreenMode)
            Post(nTick, "command %d", GAMECMD_TOGGLESCREEN);
        else
            Post(nTick, "key Space");
    }
    else if (n <= 98)
    {
        // The game leaves the front and comes back.
        if (!m.bInactive)
        {
            Post(nTick, "activate 0");
            // The mark prevents a second "activate 0" before the matching "activate 1", which
            // waits in pending for 1 to 20 ticks.
            m.bInactive = true;
            m.pending.push_back(std::to_string(nTick + Rand(1, 20)) + " activate 1");
        }
    }
    else if (m.opt.bQuit && Chance(10))
        Post(nTick, "close");
}

// The checks of the game as the last tick left it.
void Check(unsigned nTick)
{
    Monkey& m = *s_pMonkey;
    // An empty pending list shows that the return has been posted. A held button's release in the
    // list delays this a little, which merely puts off the next absence.
    if (m.bInactive && m.pending.empty())
        m.bInactive = false;
    if (g_StateMgr.GetCurStateID() == 0)
    {
        // Comparing for equality reports a stretch without a screen once, at its 80th tick; the
        // count goes back to 0 when a screen appears.
        if (++m.nNoScreen == kNoScreenTicks)
            Fail(nTick, "no screen for %u ticks", kNoScreenTicks);
    }
    else
        m.nNoScreen = 0;
    // A profile's level statuses only grow.
    if (g_User.IsValid() && g_User.GetGuid()[0])
    {
        Statuses& s = m.seen[g_User.GetGuid()];
        // 3 tracks of 60 give 180 entries. A profile seen for the first time starts with zeros, so
        // its first reading is compared with 0; later calls change nothing.
        s.resize(sizeof(kTracks) / sizeof(kTracks[0]) * kLevels, 0);
        for (size_t t = 0; t < sizeof(kTracks) / sizeof(kTracks[0]); t++)
            for (int l = 1; l < kLevels; l++)
            {
                // Level 5 of the second track is entry 1 * 60 + 5 = 65.
                int& was = s[t * kLevels + l];
                const int now = g_User.GetLevelStatus(kTracks[t], l);
                if (now < was)
                    Fail(nTick, "profile %s track %d level %d status %d after %d", g_User.GetName(),
                         kTracks[t], l, now, was);
                // The new status is stored even after a drop, so one drop is reported once and not
                // on each following tick.
                was = now;
            }
    }
    // In play the money is the level's income less its spending.
    if (g_pPlayState && g_nPlaySubState != PLAYSUB_NONE && g_nPlaySubState != PLAYSUB_RESET &&
        g_nPlaySubState != PLAYSUB_EXITING)
    {
        const int nMoney = g_Player.GetMoney();
        // The subtraction is widened because the difference of two ints may not fit in an int.
        const long long llBooks =
            (long long)g_LevelStats.m_nMoneyIncome - g_LevelStats.m_nMoneySpent;
        // A negative amount is reported first, and the books are compared only when both amounts
        // are sound. An income of INT_MAX is left out of that comparison.
        if (nMoney < 0 || g_Player.GetMaterials() < 0)
            Fail(nTick, "money %d materials %d", nMoney, g_Player.GetMaterials());
        else if (g_LevelStats.m_nMoneyIncome < INT_MAX && nMoney != llBooks)
            Fail(nTick, "money %d but income %d less spending %d is %lld (substate %d)", nMoney,
                 g_LevelStats.m_nMoneyIncome, g_LevelStats.m_nMoneySpent, llBooks, g_nPlaySubState);
        if (g_Player.GetNumSickWorkers() > g_Player.GetTotalWorkers() ||
            g_Player.GetNumSickFarmers() > g_Player.GetTotalFarmers())
            Fail(nTick, "sick workers %d of %d, farmers %d of %d", g_Player.GetNumSickWorkers(),
                 g_Player.GetTotalWorkers(), g_Player.GetNumSickFarmers(),
                 g_Player.GetTotalFarmers());
    }
}

} // namespace

void Monkey_Start(const MonkeyOptions& options)
{
    // Starting again discards the earlier run with its counters; deleting null is harmless on the
    // first start.
    delete s_pMonkey;
    s_pMonkey = new Monkey;
    s_pMonkey->opt = options;
    // The same seed gives the same sequence of draws, but the inputs match only if the controls
    // and the state of play match too.
    s_pMonkey->rng.seed(options.nSeed);
    CVekGuiMgr::SetListener(&s_pMonkey->watch);
}

void Monkey_Stop()
{
    // The listener is removed first, because the watch is a member of the object deleted next.
    CVekGuiMgr::SetListener(nullptr);
    delete s_pMonkey;
    s_pMonkey = nullptr;
}

void Monkey_NewLife()
{
    Monkey& m = *s_pMonkey;
    m.nLives++;
    m.pending.clear();
    m.bInactive = false;
    m.nNoScreen = 0;
    // Two calls are needed: the first moves the gathered controls to m_Last, the second swaps them
    // back and clears them. No click of the new life then aims at a control of the old one.
    m.watch.Take();
    m.watch.Take();
    if (m.opt.pLog)
        std::fprintf(m.opt.pLog, "# life %u\n", m.nLives);
}

bool Monkey_Tick(unsigned nTick)
{
    Monkey& m = *s_pMonkey;
    // The game is checked as the previous tick left it, before new input goes in, so a failure
    // carries that tick's number. Tick 1 has nothing before it to check.
    if (nTick > 1)
        Check(nTick - 1);
    m.nTicks++;
    Input(nTick, m.watch.Take());
    // The failure count is not reset between lives, so this stays false after the first failure.
    return m.nFailures == 0;
}

bool Monkey_After(unsigned nTick)
{
    // Checks nTick itself, where Monkey_Tick checks the tick before, so the final tick of a run
    // can be covered without posting more input.
    Check(nTick);
    return s_pMonkey->nFailures == 0;
}

std::string Monkey_Summary()
{
    const Monkey& m = *s_pMonkey;
    // The fixed words take 44 characters and five 32-bit numbers at most 50, so the line fits well
    // within the buffer.
    char sz[200];
    std::snprintf(sz, sizeof(sz), "monkey seed %u ticks %u inputs %u lives %u failures %u",
                  m.opt.nSeed, m.nTicks, m.nInputs, m.nLives, m.nFailures);
    return sz;
}

bool Monkey_Failed()
{
    // The null test makes this callable without a run, where it gives false; after Monkey_Stop the
    // result is gone, so ask before stopping.
    return s_pMonkey && s_pMonkey->nFailures > 0;
}

} // namespace tvtool
