// The tutorial manager's level scripts: the guided steps of career levels
// 1-3 and the hints of the later levels. Each phase is a step machine on a
// level tip; each frame runs one step of the first phase not yet past (a
// value no step has, such as 99 after a skip, is past).
#include <initializer_list>

#include "MacUtils/Win32/Win32.h"
#include "game/bar/Bar.h"
#include "game/bar/BarCommands.h"
#include "game/bar/BarMenuMgr.h"
#include "game/bar/menus/BarMenuMoney.h"
#include "cpp/UtilsSprites.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "game/talk/Person.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayIds.h"
#include "game/talk/TipMgr.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"
#include "lib/VekGui/VekGuiCtrl.h"
#include "lib/VekGui/VekGuiMgr.h"

// Declared ahead because the two types need each other: a TipStep holds pointers to functions that
// take a TipScript, and TipScript's own methods read whole TipSteps.
struct TipScript;

namespace
{

// The mayor is silent and has been for more than nMs.
bool Quiet(int nMs)
{
    return !g_Person.IsTalking() && g_Person.GetSilentTime() > nMs;
}

// The mayor is silent and has been for more than a second.
bool Ready()
{
    return Quiet(1000);
}

// Between the end of a goal's words and the tip of the arrow at them.
const int kGoalsArrowGap = 6;

// A named function rather than a lambda, so that MoneyTab, ReviewGoals and level 1's rent phase
// can all hand it to Wait as their test.
bool MoneyMenuOpen()
{
    return g_Bar.GetCurMenuType() == BARMENU_MONEY;
}

// False when nothing is selected. LotSelected and OwnLotChosen poll it each frame, so it must have
// no side effects.
bool SelectedIsPlayersLot()
{
    CMapPlot* p = g_MapMgr.GetSelectedPlot();
    return p && p->GetOwner() == OWNER_PLAYER && p->GetHouseModel() == HOUSEMODEL_LOT;
}

// The selected plot's job has started and is at least 10 % done.
bool SelectedJobUnderWay()
{
    CMapPlot* p = g_MapMgr.GetSelectedPlot();
    // A selected plot whose job has not started fails here whatever percentage it reports, and so
    // does an empty selection.
    return p && p->IsJobStarted() && p->GetJobCompletionPercent() >= 10;
}

// Callers compare the count with exact numbers: more than 0 ends HouseBuilt, 1 allows level 1's
// last hint, and 3 allows the upgrade hints of level 2.
int PlayerModel1Houses()
{
    return g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, 1);
}

// What a step does to the game, given its phase's script.
using TipAct = void (*)(const TipScript& s);

// A step of a phase: what runs while the phase's tip has the value. Most
// steps are a line (Line, Point) or a wait for the player (Wait); the rest
// run a function of their own (Run).
struct TipStep
{
    enum Kind
    {
        RUN,
        LINE,
        WAIT
    };
    // Matched against the level tip, not used as an index, so a table need not be sorted or free
    // of gaps. Level 3's construct table has 15 standing between 3 and 4, and the upgrade phase
    // has a 99.
    int nValue = 0;
    // Decides which of the members below are read. RUN, the default, uses pfnRun alone, and the
    // others then keep their defaults.
    Kind kind = RUN;
    bool (*pfnRun)(const TipScript& s) = nullptr; // RUN: true ends the frame
    bool (*pfnDone)() = nullptr;                  // WAIT: what the player is to do
    const char* pText = nullptr;                  // LINE: the topic; WAIT: what is traced once done
    const char* pReminder = nullptr;              // WAIT: the reminder while not done; null: none
    TipAct pfnFirst = nullptr; // LINE: runs each frame first; WAIT: the reminder's arrows
    // May be null for a LINE. A WAIT must have one, since TipScript::Run calls it there without a
    // test.
    TipAct pfnThen = nullptr;  // once said or done, before the next step
    // With bHold, handed unchanged to the mayor's StartTalking when a LINE is said. A WAIT does
    // not read either, as its reminder passes fixed values.
    DWORD dwDelay = 0;
    bool bHold = false;
    int nQuietMs = 1000;                         // LINE: how long the mayor must have been silent
    int nArrowX = 0, nArrowY = 0, nArrowDir = 0; // LINE: an arrow once said; 0: none
};

constexpr TipStep Run(int nValue, bool (*pfnRun)(const TipScript& s))
{
    // The members left out take their defaults from the struct.
    return {nValue, TipStep::RUN, pfnRun};
}

// Once the mayor is ready and says pTopic: pfnThen, then the next step;
// pfnFirst runs every frame before.
constexpr TipStep Line(int nValue, const char* pTopic, DWORD dwDelay, bool bHold,
                       TipAct pfnThen = nullptr, TipAct pfnFirst = nullptr, int nQuietMs = 1000)
{
    // The values go in by position, so a member added to or moved within TipStep shifts them here
    // and in Point, Wait and Run. The struct has pfnFirst before pfnThen, while the parameters
    // come the other way round because pfnThen is the one more often given.
    return {nValue,   TipStep::LINE, nullptr, nullptr, pTopic,  nullptr,
            pfnFirst, pfnThen,       dwDelay, bHold,   nQuietMs};
}

// A line with an arrow at a point of the screen.
constexpr TipStep Point(int nValue, const char* pTopic, DWORD dwDelay, int x, int y, int nDir,
                        TipAct pfnFirst = nullptr)
{
    // Same positions as in Line, carried on to the three arrow members. The quiet time must be
    // spelled out as 1000 only because the arrow comes after it.
    return {nValue,  TipStep::LINE, nullptr, nullptr, pTopic, nullptr, pfnFirst,
            nullptr, dwDelay,       false,   1000,    x,      y,       nDir};
}

// Once pfnDone: traced as pWhat, pfnThen, then the next step; until then,
// whenever the mayor is ready, pfnPoint's arrows and the reminder (if any).
constexpr TipStep Wait(int nValue, bool (*pfnDone)(), const char* pWhat, TipAct pfnThen,
                       const char* pReminder = nullptr, TipAct pfnPoint = nullptr)
{
    // Two members change their meaning here: pText receives the trace text instead of a topic, and
    // pfnFirst receives the reminder's arrows instead of an action for each frame.
    return {nValue, TipStep::WAIT, nullptr, pfnDone, pWhat, pReminder, pfnPoint, pfnThen};
}

} // namespace

// The steps the three scripts share.
struct TipScript
{
    // The script keeps no progress of its own. It is built afresh where it is needed and reads and
    // writes its position in the manager's level tips, so throwing it away loses nothing.
    CTipMgr& m;
    // Used in traces alone; renaming a phase does not change how it runs.
    const char* pPhase;
    // Index of the level tip that holds the phase's current step value.
    int nTip;

    int Value() const { return m.GetLevelTip(nTip); }
    // Goes to the next number, not the next row of the table. A step that should lead elsewhere
    // has to call SetLevelTip itself, as the upgrade phase does.
    void Next() const { m.IncLevelTip(nTip); }
    // Traces a step that acts.
    void Acts(const char* pWhat) const
    {
        // The value is read at the time of the call, so a step must trace before it calls Next, or
        // the trace names the step after it.
        m.Trace("level %d %s %d: %s", m.m_nLevel, pPhase, Value(), pWhat);
    }
    // A step's line; false when refused.
    bool Say(const char* pTopic, DWORD dwDelay, bool bHold) const
    {
        // On a refusal nothing is traced and the caller leaves the tip alone, so the same step
        // asks again on the next frame.
        if (!g_Person.StartTalking(pTopic, dwDelay, bHold))
            return false;
        m.Trace("level %d %s %d: say %s", m.m_nLevel, pPhase, Value(), pTopic);
        return true;
    }
    // A reminder's line, said or not.
    void Remind(const char* pTopic) const
    {
        // The answer only alters the trace. A refused reminder needs no handling, because the
        // waiting step comes back here the next time the mayor is ready.
        const bool bSaid = g_Person.StartTalking(pTopic, 0, true);
        m.Trace("level %d %s %d: reminder %s%s", m.m_nLevel, pPhase, Value(), pTopic,
                bSaid ? "" : " (silent)");
    }
    // Adds the frame's delta to an accumulator tip (untraced).
    void AddTime(int n) const
    {
        // An index outside the tips is ignored. The sum grows by real frame time, not by frames:
        // at 20 ms a frame, a limit of 3000 is reached after 150 frames.
        if (n >= 0 && n < TIPMGR_NUM_TIPS)
            m.m_aLevelTips[n] += (int32_t)g_dwDeltaTime;
    }
    void ZeroTime(int n) const
    {
        // Starts an accumulator over, so a reminder that was due after a span needs the whole span
        // again.
        if (n >= 0 && n < TIPMGR_NUM_TIPS)
            m.m_aLevelTips[n] = 0;
    }

    void ArrowsAtPlayersLots(bool bClearNoSelect, bool bStay = false) const
    {
        // OpenPlayersLots passes true for bClearNoSelect right after marking all plots as not
        // selectable. A caller that leaves the marks alone passes false.
        m.AddTipArrowsToPlots_ModelOwner(HOUSEMODEL_LOT, OWNER_PLAYER, bClearNoSelect, bStay, 0);
    }
    void ArrowAtTab(int nTab) const { m.AddTipArrowToTab(nTab, 2, false, 0); }
    // An arrow from the right at the end of the first goal's words in the
    // money menu, whatever the goals say.
    void ArrowAtGoals() const
    {
        // The cast gives null both when there is no menu and when another kind of menu is open, so
        // one test below covers the two cases.
        auto* pMenu = dynamic_cast<CBarMenuMoney*>(g_Bar.GetMenuMgr().GetCurMenu());
        int x = 0, y = 0;
        // Without a goal's end to point at, the phase goes on with no arrow; the line has already
        // been accepted by then.
        if (!pMenu || !pMenu->GetFirstGoalEnd(x, y))
            return;
        // The arrow stands left of the point it is given, its tip some
        // pixels inside its picture's left edge.
        CImageMgr* pImages = Utils_KelImageMgr();
        CImage* pArrow = pImages ? pImages->GetImage("GAME_POPUPS_ARROWS_DIR4", 1) : nullptr;
        // The width 32 stands in when the image manager or the picture is not there, so that the
        // arrow can still be placed.
        const int w = pArrow ? pArrow->GetWidth() : 32;
        // The picture's width moves the given point right, and the 8 takes off the tip's inset.
        // With x = 400 and w = 32 the point is 400 + 6 + 32 - 8 = 430. The picture's left edge is
        // then at 398 and its tip at 406, which is the gap of 6 past the words.
        m.AddTipArrowSprite(x + kGoalsArrowGap + w - 8, y, 4, false, 0);
    }
    void ArrowAtButton(int nButton, bool bStay = false) const
    {
        m.AddTipArrowToButton(nButton, 3, bStay, 0);
    }

    // The line cut short, the arrows gone.
    void Hush() const
    {
        // Since this also takes the arrows away, a step that wants a new arrow must add it after
        // Hush. OwnLotChosen relies on that order.
        g_Person.EndTalking();
        m.RemoveTipArrowSprites();
    }
    // A step's end on what the player did: traced and hushed.
    void Finish(const char* pWhat) const
    {
        // Traces before the caller's Next, so the value shown is that of the step being finished.
        Acts(pWhat);
        Hush();
    }

    // Runs one step; true ends the frame.
    bool Run(const TipStep& step) const
    {
        switch (step.kind)
        {
        case TipStep::LINE:
            // Runs on every frame the step is current, even while the mayor still speaks the
            // previous line, and once more on the frame the new line is accepted. What is put here
            // must therefore bear being repeated.
            if (step.pfnFirst)
                step.pfnFirst(*this);
            // The mayor is asked only after the quiet time has passed. If he refuses, no action,
            // arrow or advance follows and the step stays as it is.
            if (Quiet(step.nQuietMs) && Say(step.pText, step.dwDelay, step.bHold))
            {
                // Comes after the line is accepted, so controls opened here stay shut for as long
                // as the line is still waiting to be said.
                if (step.pfnThen)
                    step.pfnThen(*this);
                // Direction 0 marks a line without an arrow, so a point given with direction 0
                // would show nothing.
                if (step.nArrowDir)
                    m.AddTipArrowSprite(step.nArrowX, step.nArrowY, step.nArrowDir, false, 0);
                // Last, so that pfnThen still sees this step's own value in its traces.
                Next();
            }
            // True even when nothing happened: a pending line holds back the later phases and the
            // free play hints until it has been said.
            return true;
        case TipStep::WAIT:
            // Tested without regard to the mayor. The player may act in the middle of a line,
            // which is why the actions that follow usually cut his speech short.
            if (step.pfnDone())
            {
                Acts(step.pText);
                step.pfnThen(*this);
                Next();
            }
            else if (step.pReminder && Ready())
            {
                // The arrows are put up again with each reminder, and come before it, so they
                // appear even when the mayor refuses the line.
                if (step.pfnFirst)
                    step.pfnFirst(*this);
                Remind(step.pReminder);
            }
            return true;
        // Leaves the switch for the call below; LINE and WAIT have returned by then.
        case TipStep::RUN: break;
        }
        // A RUN step moves its own value. Nothing here calls Next for it, so one that neither
        // changes its tip nor answers false holds the level where it is.
        return step.pfnRun(*this);
    }
    // Runs the step for the phase's value, if there is one: true, with the
    // step's answer in bResult.
    template <int N>
    bool RunPhase(const TipStep (&aSteps)[N], bool& bResult) const
    {
        // Read once, before a step can change it, so at most one step of the phase runs per frame.
        // In level 1's one-step phase, value 0 runs the line and leaves 1. On the next frame 1
        // matches nothing, and the caller goes on to the rent phase.
        const int nValue = Value();
        // The first row with the value wins, so a second row with the same number would not be
        // reached.
        for (const TipStep& step : aSteps)
            if (step.nValue == nValue)
            {
                bResult = Run(step);
                return true;
            }
        // The value has no step. bResult is left as the caller set it, which RunGoalsPhase depends
        // on.
        return false;
    }

    // A step that waits for the player to select a house: once bDone it
    // finishes, the town takes no more clicks, the bar's step runs and the
    // next step follows; until then, whenever the mayor is ready, an arrow
    // at a first-model house in that state and of that owner, with the
    // reminder.
    bool AwaitHouse(bool bDone, const char* pWhat, void (CBar::*pfnBar)(), int nState, int nOwner,
                    const char* pReminder) const
    {
        if (bDone)
        {
            Finish(pWhat);
            // Keeps the player from clicking another plot while the next steps speak of the house
            // just selected and act on its menu.
            g_MapMgr.SetIgnoreMouseEvents();
            (g_Bar.*pfnBar)();
            Next();
        }
        else if (Ready())
        {
            // When no plot matches, neither arrow nor reminder comes and the search is repeated on
            // the next frame. The choice is random, so with several such houses each reminder may
            // point at a different one.
            if (CMapPlot* p = g_MapMgr.GetRandomPlotEx2(nState, nOwner, 1))
            {
                m.AddTipArrowAtPlot(p, false, 0);
                Remind(pReminder);
            }
        }
        return true;
    }

    // The line about the selected plot's job once a tenth is done. A job
    // that ends while the mayor still talks passes the step unsaid: the
    // line would no longer be true, and the lesson must not wait for it.
    bool JobUnderWay(const char* pTopic, bool bHold, int nJobType) const
    {
        // Counts all jobs of the type in town, while the tenth is measured on the selected plot
        // alone. The step must come after one that waits for the job to start, since with no job
        // yet it would pass at once.
        if (g_MapMgr.GetNumJobs(nJobType) == 0)
        {
            Acts("the job ended before the line");
            Next();
        }
        else if (SelectedJobUnderWay() && Ready() && Say(pTopic, 0, bHold))
            Next();
        // Ends the frame whether the line was said, passed over or is still waiting.
        return true;
    }

    // Steps 0 and 1 of the goals phases: the money tab pointed at until the
    // money menu is open.
    bool MoneyTab(const char* pTopic) const
    {
        // Set by RunPhase but not needed: both steps below are a line and a wait, which answer
        // true. The method's own result tells whether the value was still 0 or 1.
        bool bResult = false;
        const TipStep aSteps[] = {
            Line(0, pTopic, 0, false,
                 [](const TipScript& s)
                 {
                     // The tab is opened only once the line has been accepted. The lambda captures
                     // nothing, as it must to become a plain function pointer.
                     g_Bar.UnlockTab(BARTAB_MONEY);
                     s.ArrowAtTab(BARTAB_MONEY);
                 }),
            Wait(
                1, MoneyMenuOpen, "money menu open",
                [](const TipScript& s)
                {
                    s.Hush();
                    // With the tabs locked and the bar deaf to clicks, the money menu stays up for
                    // the lines that follow. A later step has to give the bar back, as OwnLot does
                    // with EnableAllInput.
                    g_Bar.LockAllTabs(BARTAB_NONE);
                    g_Bar.SetIgnoreMouseEvents();
                },
                "TutClickMoney", PointAtMoneyTab),
        };
        return RunPhase(aSteps, bResult);
    }

    // The review-goals phase of levels 2 and 3: the rent collected
    // from the money menu, then the goals pointed at.
    bool ReviewGoals() const
    {
        bool bResult = false;
        const TipStep aSteps[] = {
            Line(0, "TutReviewGoals0", 0, true,
                 [](const TipScript& s)
                 {
                     // Unlocking everything first gives the same state whatever was locked before;
                     // the next call then leaves the money tab as the one the player can open.
                     g_Bar.UnlockAllTabs();
                     g_Bar.LockAllTabs(BARTAB_MONEY);
                     s.ArrowAtTab(BARTAB_MONEY);
                 }),
            Wait(
                1, MoneyMenuOpen, "money menu open, rent collected",
                [](const TipScript& s)
                {
                    g_Bar.LockAllTabs(BARTAB_NONE);
                    // The script starts the collecting itself as soon as the menu is open. The
                    // player's part in this step is only to open the menu.
                    g_Player.StartGetMoney();
                    s.Hush();
                },
                "TutClickMoney", PointAtMoneyTab),
            Line(2, "TutReviewGoals2", 0, false, [](const TipScript& s) { s.ArrowAtGoals(); }),
        };
        // False from value 3 on, which lets levels 2 and 3 go on to their next phase in the same
        // frame.
        return RunPhase(aSteps, bResult);
    }

    // The closing once the last phase is past (or a skip asked for it), then
    // the skip's line; true when the frame ends there.
    bool Closing(DWORD dwSkipDelay, bool bSkipSells) const
    {
        // Reached only when the phase has no step for the value. The last goals step, 4, leaves 5
        // behind and so brings the phase here; the second test serves a value that did not come
        // from the steps.
        if (Value() == 5 || m.GetLevelTip(LEVELTIP_TUT_CLOSING) == 1)
        {
            Acts("closing, the tutorial ends");
            m.m_bTutorialActive = false;
            g_Bar.EnableAllInput();
            // While the skip's line is still to be said this call is put off, and made below once
            // that line has been accepted.
            if (m.GetLevelTip(LEVELTIP_TUT_SKIPLINE) == 0)
                g_Person.ClearAlwaysAppear();
            Play_RemoveSkipTutorialButton();
            Next();
            m.IncLevelTip(LEVELTIP_TUT_CLOSING);
            // Level 3 keeps the number of sales made so far as a mark. Its free play sell reminder
            // comes only while the count still equals this mark.
            if (m.m_nLevel == 3)
                m.SetLevelTip(LEVELTIP_TUT_SALESATCLOSING, g_LevelStats.GetNumSells());
        }
        // Stands after the block above, so the player has the controls back before the line
        // starts. It is tried each frame until the mayor is ready and accepts it.
        if (m.GetLevelTip(LEVELTIP_TUT_SKIPLINE) == 1 && Ready())
        {
            // A second script on the skip line's own tip, so that the trace and the Next below
            // concern that tip and not the goals phase.
            const TipScript skip{m, "free", LEVELTIP_TUT_SKIPLINE};
            if (skip.Say("TutSkipTutorial", dwSkipDelay, false))
            {
                g_Person.ClearAlwaysAppear();
                // Only level 2 asks for this, so that a player who skipped its lessons finds a
                // house for sale.
                if (bSkipSells)
                    g_EventMgr.ForceSellEvent();
                skip.Next();
                return true;
            }
        }
        return false;
    }

    // A goals phase: the money tab's lesson first, then its steps, then the
    // closing of the tutorial; true, with the answer in bResult, when it
    // acted.
    template <int N>
    bool RunGoalsPhase(const char* pTabTopic, const TipStep (&aSteps)[N], DWORD dwSkipDelay,
                       bool bSkipSells, bool& bResult) const
    {
        // Set first because MoneyTab and Closing report only that they acted. RunPhase overwrites
        // it with a step's own answer, and leaves it alone when no step matches.
        bResult = true;
        // The order shares out the values: MoneyTab takes 0 and 1, the table begins at 2, and the
        // closing sees what neither of them took. A table row numbered 0 or 1 would not run.
        return MoneyTab(pTabTopic) || RunPhase(aSteps, bResult) || Closing(dwSkipDelay, bSkipSells);
    }

    // Static, so that it fits TipAct and can be given to Wait by name, also from level 1's table
    // outside the class.
    static void PointAtMoneyTab(const TipScript& s) { s.ArrowAtTab(BARTAB_MONEY); }
};

namespace
{

// The steps levels 1 and 3 share.

// The bar open to the construct button alone, pointed at.
void PointAtConstructButton(const TipScript& s)
{
    // Takes back the block an earlier step put on the bar. In level 1 that was the rent phase's
    // second step, and the bar has ignored clicks through the money menu lines and the lot's
    // selection since.
    g_Bar.ClearIgnoreMouseEvents();
    g_Bar.LockAllTabs(BARTAB_NONE);
    s.ArrowAtButton(BARMENUPLOT_CMD_CONSTRUCTHOUSE);
}

// The player's lots open to a click and pointed at.
void OpenPlayersLots(const TipScript& s)
{
    g_MapMgr.ClearIgnoreMouseEvents();
    // Must come before the arrows: all plots are closed first, and the arrows' call, given true,
    // then reopens the player's lots. The other way round, the lots would be closed again.
    g_MapMgr.SetNoSelectOnAllPlots();
    s.ArrowsAtPlayersLots(true);
}

// The construct button alive and pointed at.
constexpr TipStep ConstructButton(int nValue)
{
    return Line(nValue, "TutConstructHouse2", 0, true,
                [](const TipScript& s)
                {
                    // The button is made to work before it is pointed at; LotSelected had adjusted
                    // the lot menu without giving it to the player yet.
                    g_Bar.TutorialLiveConstructHouse();
                    PointAtConstructButton(s);
                });
}

// The player's empty lot selected, the lot menu's buttons adjusted.
constexpr TipStep LotSelected(int nValue)
{
    return Wait(
        nValue, SelectedIsPlayersLot, "the player's lot selected",
        [](const TipScript&)
        {
            g_Person.EndTalking();
            // From here the selection has to hold, because ConstructionStarted and JobUnderWay
            // look at the selected plot and not at a remembered one.
            g_MapMgr.SetIgnoreMouseEvents();
            g_MapMgr.SetNoSelectOnAllPlots();
            g_Bar.TutorialLotOnlyConstructHouse(true);
        },
        "TutConstructHouseClickLot", [](const TipScript& s) { s.ArrowsAtPlayersLots(false); });
}

constexpr TipStep ConstructMenuOpen(int nValue)
{
    return Wait(
        nValue, [] { return g_Bar.GetCurMenuType() == BARMENU_CONSTRUCTHOUSE; },
        "construct menu open",
        [](const TipScript& s)
        {
            s.Hush();
            // Blocks the bar until ModelButton or another step opens it again, so no model can be
            // picked before its line. Level 3 uses this step twice, at 3 and at 15.
            g_Bar.SetIgnoreMouseEvents();
        },
        "TutConstructHouseClickConstructButton",
        [](const TipScript& s) { s.ArrowAtButton(BARMENUPLOT_CMD_CONSTRUCTHOUSE); });
}

// The bar open to the first house model alone, pointed at.
constexpr TipStep ModelButton(int nValue, const char* pTopic)
{
    return Line(nValue, pTopic, 0, true,
                [](const TipScript& s)
                {
                    // Undoes the block that ConstructMenuOpen put on the bar; without it the house
                    // model pointed at could not be clicked.
                    g_Bar.ClearIgnoreMouseEvents();
                    g_Bar.LockAllTabs(BARTAB_NONE);
                    s.ArrowAtButton(BARMENUCONSTRUCTHOUSE_CMD_FIRST);
                });
}

constexpr TipStep ConstructionStarted(int nValue)
{
    return Wait(
        nValue,
        []
        {
            // An empty selection counts as not started, and the reminder goes on.
            CMapPlot* p = g_MapMgr.GetSelectedPlot();
            return p && p->GetState() == PLOTSTATE_CONSTRUCTING;
        },
        "construction started",
        [](const TipScript& s)
        {
            s.Hush();
            // The order has been given, so the bar is closed while the mayor talks about the work.
            g_Bar.SetIgnoreMouseEvents();
        },
        "TutConstructHouseClickRamblerButton",
        [](const TipScript& s) { s.ArrowAtButton(BARMENUCONSTRUCTHOUSE_CMD_FIRST); });
}

constexpr TipStep HouseBuilt(int nValue)
{
    // Any house of model 1 that the player owns satisfies this, not just the one under
    // construction. There is no reminder, as the player can only wait for the work to end.
    return Wait(
        nValue, [] { return PlayerModel1Houses() > 0; }, "the house is built",
        [](const TipScript&)
        {
            g_Bar.TutorialDisableHouseMenu();
            g_Person.EndTalking();
        });
}

// The last two steps of level 1 and 3: all input given back and the lots
// pointed at; once one is chosen, its construct button.
constexpr TipStep OwnLot(int nValue, const char* pTopic)
{
    return Line(nValue, pTopic, 0, true,
                [](const TipScript& s)
                {
                    // Input comes back with the line, before the tutorial is closed, because the
                    // player has to select a lot for the next step.
                    g_Bar.EnableAllInput();
                    s.ArrowsAtPlayersLots(false);
                });
}
constexpr TipStep OwnLotChosen(int nValue)
{
    return Wait(nValue, SelectedIsPlayersLot, "the player's lot selected",
                [](const TipScript& s)
                {
                    // Hush first, as it would take away the arrow added on the next line. The step
                    // leaves value 5, which Closing takes as the end of the tutorial.
                    s.Hush();
                    s.ArrowAtButton(BARMENUPLOT_CMD_CONSTRUCTHOUSE, true);
                });
}

void DisableHouseMenu(const TipScript&)
{
    // Wraps the bar's method as a TipAct. Given to Point as pfnFirst, it is repeated on each frame
    // until the line has been said.
    g_Bar.TutorialDisableHouseMenu();
}

} // namespace

// Passes on what the level's function answers.
bool CTipMgr::UpdateLevel(int nLevel)
{
    switch (nLevel)
    {
    case 1: return UpdateLevel1();
    case 2: return UpdateLevel2();
    case 3: return UpdateLevel3();
    case 4: return UpdateLevel4();
    case 5: return UpdateLevel5();
    case 6: return UpdateLevel6();
    case 7: return UpdateLevel7();
    case 8: return UpdateLevel8();
    case 9: return UpdateLevel9();
    case 10: return UpdateLevel10();
    case 11: return UpdateLevel11();
    case 12: return UpdateLevel12();
    case 13: return UpdateLevel13();
    case 14: return UpdateLevel14();
    case 16: return UpdateLevel16();
    case 19: return UpdateLevel19();
    case 20: return UpdateLevel20();
    case 23: return UpdateLevel23();
    case 24: return UpdateLevel24();
    case 26: return UpdateLevel26();
    case 27: return UpdateLevel27();
    case 35: return UpdateLevel35();
    // Levels without a script, such as 15, 17 and 18, end here and report that nothing was done.
    default: return false;
    }
}

const TipStep kLevel1Own[] = {
    Line(0, "TutYouOwnHouses", 0, false,
         [](const TipScript& s)
         { s.m.AddTipArrowsToPlots_StateOwner(PLOTSTATE_NORMAL, OWNER_PLAYER, false, false, 0); }),
};

const TipStep kLevel1Rent[] = {
    Line(0, "TutYouCollectRent", 0, true,
         [](const TipScript& s)
         {
             // Arrow and open tab both follow the accepted line, so the tab cannot be used before
             // the mayor has begun to explain it.
             s.ArrowAtTab(BARTAB_MONEY);
             g_Bar.ClearIgnoreMouseEvents();
             g_Bar.LockAllTabs(BARTAB_MONEY);
         }),
    Wait(
        1, MoneyMenuOpen, "money menu open, rent collected",
        [](const TipScript& s)
        {
            g_Player.StartGetMoney();
            s.Hush();
            // Stays in force through the money menu lines and the choice of a lot, until the
            // construct button's step lifts it.
            g_Bar.SetIgnoreMouseEvents();
        },
        "TutClickMoney", TipScript::PointAtMoneyTab),
};

const TipStep kLevel1Money[] = {
    Point(0, "TutMoneyMenu", 0, 453, 665, 1),
    Point(1, "TutMoneyMenuGoals", 0, 665, 665, 1),
};

const TipStep kLevel1Build[] = {
    Line(
        0, "TutConstructHouse0", 0, true,
        [](const TipScript& s)
        {
            // Opens the map but, unlike level 3's OpenPlayersLots, does not first mark all plots
            // as not selectable. The bar is still blocked at this point.
            g_MapMgr.ClearIgnoreMouseEvents();
            s.ArrowsAtPlayersLots(true);
        },
        nullptr, 1500),
    LotSelected(1),
    ConstructButton(2),
    ConstructMenuOpen(3),
    ModelButton(4, "TutConstructHouse4"),
    ConstructionStarted(5),
    Run(6, [](const TipScript& s)
        { return s.JobUnderWay("TutConstructHouse6", false, JOBTYPE_CONSTRUCT); }),
    HouseBuilt(7),
    Point(8, "TutConstructHouse8", 0, 332, 677, 4, DisableHouseMenu),
};

const TipStep kLevel1Goals[] = {
    Point(2, "TutUpdatedGoals2", 0, 780, 682, 4),
    OwnLot(3, "TutUpdatedGoals3"),
    OwnLotChosen(4),
};

bool CTipMgr::UpdateLevel1()
{
    // The phases below run strictly in turn. Each returns while its tip has a step and is passed
    // over after that, so the free play part is reached only when all five are past.
    bool bResult = false;
    // The skip button's hint once "Intro2" has run for a while.
    if (GetLevelTip(LEVELTIP_TUT_SKIPBUTTON) == 0 && IsLevelTipSet(LEVELTIP_INTRO2) &&
        g_Person.IsTalking() && g_Person.GetTalkCurTime() > 1500)
    {
        // If the interface or the button is not there, the tip stays 0 and the hint is tried again
        // on the next frame the conditions hold.
        CVekGuiMgr* pGui = PlayState_GetVekGui();
        if (CVekGuiCtrl* pSkip = pGui ? pGui->GetControlFromID(PLAYCMD_SKIPTUTORIAL) : nullptr)
        {
            const TipScript hint{*this, "skip-button", LEVELTIP_TUT_SKIPBUTTON};
            hint.Acts("the skip button flashes");
            pSkip->SetFlashing(9500, 300);
            AddTipArrowSprite(173, 91, 7, false, 3000);
            // Moves the tip off 0, so the flashing is started once. No return follows: the hint
            // runs alongside the phases and does not use up the frame.
            hint.Next();
        }
    }
    if (TipScript{*this, "own-houses", LEVELTIP_TUT_OWNHOUSES}.RunPhase(kLevel1Own, bResult))
        return bResult;
    if (TipScript{*this, "collect-rent", LEVELTIP_TUT_COLLECTRENT}.RunPhase(kLevel1Rent, bResult))
        return bResult;
    if (TipScript{*this, "money-menu", LEVELTIP_TUT_MONEYMENU}.RunPhase(kLevel1Money, bResult))
        return bResult;
    if (TipScript{*this, "construct", LEVELTIP_TUT_CONSTRUCT}.RunPhase(kLevel1Build, bResult))
        return bResult;
    if (TipScript{*this, "updated-goals", LEVELTIP_TUT_UPDATEDGOALS}.RunGoalsPhase(
            "TutUpdatedGoals0", kLevel1Goals, 750, false, bResult))
        return bResult;
    // Free play.
    const TipScript emptyLot{*this, "free", LEVELTIP_TUT_EMPTYLOTSALE};
    // The call that speaks stands last, so it is made only when all other conditions hold. A
    // refused line leaves the tip at 0 and the hint open.
    if (emptyLot.Value() == 0 && g_MapMgr.GetNumPlotsInStateAndModel(PLOTSTATE_FORSALE, 0) > 0 &&
        Ready() && emptyLot.Say("TutDontSellEmptyLot", 1500, false))
    {
        emptyLot.Next();
        return true;
    }
    const TipScript oneMore{*this, "free", LEVELTIP_TUT_ONEMORECOTTAGE};
    // Exactly one house and no construction running: while the second is being built the hint
    // would tell the player to do what is already under way.
    if (oneMore.Value() == 0 && PlayerModel1Houses() == 1 &&
        g_MapMgr.GetNumJobs(JOBTYPE_CONSTRUCT) == 0 && Ready() &&
        oneMore.Say("TutOnlyOneMoreRambler", 1500, false))
    {
        g_LevelInPlay.dwLevelTimer += 300;
        oneMore.Next();
    }
    // True whether or not a hint was given.
    return true;
}

const TipStep kLevel2Buy[] = {
    Line(0, "TutBuyHouse0", 0, true),
    Run(1,
        [](const TipScript& buy) -> bool
        {
            // The sale does not wait for a long line to end. After five seconds of talk it starts
            // anyway, and the rest of the speech is then cut off with a delay.
            if (Ready() || (g_Person.IsTalking() && g_Person.GetTalkCurTime() > 5000))
            {
                buy.Acts("a house goes up for sale");
                g_EventMgr.ForceSellEvent();
                g_Person.EndTalkingDelay(1100);
                buy.Next();
            }
            return true;
        }),
    Run(2,
        [](const TipScript& buy) -> bool
        {
            if (Ready())
            {
                CMapPlot* p = g_MapMgr.GetRandomPlotEx2(PLOTSTATE_FORSALE, OWNER_PRIVATE, 1);
                // The sale must be at least 501 ms old, and there must be such a house at all.
                // Otherwise the step looks again on the next frame and says nothing.
                if (p && p->IsForSale() && p->GetStateTime() >= 501 &&
                    buy.Say("TutBuyHouse2", 500, true))
                {
                    buy.m.AddTipArrowAtPlot(p, false, 1000);
                    // Two separate locks: the map starts to take clicks again, and this one plot
                    // is made selectable. Plots still marked as not selectable stay closed.
                    g_MapMgr.ClearIgnoreMouseEvents();
                    p->ClearNoSelect();
                    buy.Next();
                }
            }
            return true;
        }),
    Run(3,
        [](const TipScript& buy) -> bool
        {
            // May be null; the test below then counts as not done, and AwaitHouse gives its
            // reminder.
            CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
            return buy.AwaitHouse(pSel && pSel->GetHouseModel() == HOUSEMODEL_1BR &&
                                      pSel->IsForSale(),
                                  "the house for sale selected", &CBar::TutorialInertBuyButtons,
                                  PLOTSTATE_FORSALE, OWNER_PRIVATE, "TutBuyHouseClickHouse");
        }),
    Line(4, "TutBuyHouse4", 0, true,
         [](const TipScript& s)
         {
             s.ArrowAtButton(BARMENUHOUSE_CMD_BUY);
             g_Bar.TutorialBuyAtAskingOnly();
         }),
    Wait(
        5, [] { return g_MapMgr.GetNumPlotsInState(PLOTSTATE_FORSALE) == 0; },
        "the house is bought",
        [](const TipScript& s)
        {
            // Done when no plot in the whole town is for sale. The test does not ask who owns the
            // house.
            s.Hush();
            g_Bar.TutorialDisableHouseMenu();
        },
        "TutBuyHouseClickBuyButton",
        [](const TipScript& s) { s.ArrowAtButton(BARMENUHOUSE_CMD_BUY); }),
    Point(6, "TutBuyHouse6", 1000, 332, 677, 4, DisableHouseMenu),
};

const TipStep kLevel2Up[] = {
    Line(0, "TutUpgradeHouse0", 0, false),
    Run(1,
        [](const TipScript& up) -> bool
        {
            if (Ready() && up.Say("TutUpgradeHouse1", 0, false))
            {
                // The line comes first, then the menu is reduced to the upgrade and pointed at.
                g_Bar.TutorialHouseOnlyUpgrade();
                up.ArrowAtButton(BARMENUHOUSE_CMD_UPGRADE);
                // Not Next, because 2 is the step for the open upgrade menu. The value 99 waits
                // for that menu. In this phase it is a live step, so unlike in the other phases
                // setting 99 does not put the phase past.
                up.m.SetLevelTip(LEVELTIP_TUT_UPGRADE, 99);
            }
            return true;
        }),
    Run(99,
        [](const TipScript& up) -> bool
        {
            // While the menu is closed, the else branch says the asking line again whenever the
            // mayor is ready, so this step is its own reminder.
            if (g_Bar.GetCurMenuType() == BARMENU_UPGRADEHOUSE)
            {
                // The line that asked for the upgrade button ends once it was clicked.
                if (g_Person.IsTalking() && !_stricmp(g_Person.GetTopicName(), "TutUpgradeHouse1"))
                    g_Person.EndTalking();
                // Repeated each frame while the menu is open: the player should look at the
                // variants first, and step 2 brings them to life after enough hovering.
                g_Bar.TutorialInertUpgradeOptions();
                if (Ready() && up.Say("TutUpgradeHouse3", 1, false))
                {
                    for (int nButton : std::initializer_list<int>{
                             BARMENUUPGRADEHOUSE_CMD_OPTION, BARMENUUPGRADEHOUSE_CMD_OPTION + 1,
                             BARMENUUPGRADEHOUSE_CMD_OPTION + 2})
                        up.ArrowAtButton(nButton);
                    // Jumps back from 99 to the numbered steps. The tip changes only once the line
                    // is accepted, so a refusal keeps the phase here.
                    up.m.SetLevelTip(LEVELTIP_TUT_UPGRADE, 2);
                }
            }
            else if (Ready() && up.Say("TutUpgradeHouse1", 0, false))
                up.ArrowAtButton(BARMENUHOUSE_CMD_UPGRADE);
            return true;
        }),
    Run(2,
        [](const TipScript& up) -> bool
        {
            // Each frame's time goes into exactly one of the two sums. They add up over pauses: 2
            // s on one variant, a second away and 1 s on another make the 3000 ms needed.
            const int nHover = g_Bar.GetMenuMouseID();
            up.AddTime(nHover >= BARMENUUPGRADEHOUSE_CMD_OPTION &&
                               nHover <= BARMENUUPGRADEHOUSE_CMD_OPTION + 2
                           ? LEVELTIP_TUT_HOVER_MS
                           : LEVELTIP_TUT_NOHOVER_MS);
            if (up.m.GetLevelTip(LEVELTIP_TUT_HOVER_MS) >= 3000)
            {
                up.Finish("the variants hovered");
                g_Bar.TutorialLiveUpgrade();
                g_Bar.TutorialLiveUpgradeOptions();
                up.Next();
            }
            else if (up.m.GetLevelTip(LEVELTIP_TUT_NOHOVER_MS) > 19999)
            {
                // Runs on each frame past the limit until the reminder is accepted. Only then is
                // the sum cleared, and another twenty seconds without hovering must pass before
                // the next one.
                up.Hush();
                if (Ready() && up.Say("TutUpgradeHouse_HoverOverUpgrade", 0, true))
                {
                    up.ZeroTime(LEVELTIP_TUT_NOHOVER_MS);
                    up.ArrowAtButton(BARMENUHOUSE_CMD_UPGRADE);
                }
            }
            return true;
        }),
    Run(3,
        [](const TipScript& up) -> bool
        {
            // Does nothing but pass on. It takes one frame and keeps the numbers in sequence, as
            // step 2 leaves 3 behind and the wait has 4.
            up.Next();
            return true;
        }),
    Wait(
        4, [] { return g_MapMgr.GetNumJobs(JOBTYPE_UPGRADE) > 0; }, "upgrade started",
        [](const TipScript& s)
        {
            s.Hush();
            // One upgrade is enough for the lesson, so the button goes dead once a job exists. The
            // next step depends on that job having started.
            g_Bar.TutorialInertUpgrade();
        },
        "TutUpgradeHouseClickUpgrade",
        [](const TipScript& s)
        {
            // Both halves of the action are shown: the upgrade button and the three variants,
            // whose ids follow one another.
            for (int nButton : std::initializer_list<int>{
                     BARMENUHOUSE_CMD_UPGRADE, BARMENUUPGRADEHOUSE_CMD_OPTION,
                     BARMENUUPGRADEHOUSE_CMD_OPTION + 1, BARMENUUPGRADEHOUSE_CMD_OPTION + 2})
                s.ArrowAtButton(nButton);
        }),
    Run(5,
        [](const TipScript& up) -> bool
        { return up.JobUnderWay("TutUpgradeHouse5", true, JOBTYPE_UPGRADE); }),
    Wait(
        6, [] { return g_MapMgr.GetNumJobs(JOBTYPE_UPGRADE) == 0; }, "the upgrade is done",
        [](const TipScript&) { g_Person.EndTalking(); }),
    Point(7, "TutUpgradeHouse7", 0, 342, 677, 4, DisableHouseMenu),
};

const TipStep kLevel2Goals[] = {
    Point(2, "TutUpdatedGoals2", 0, 785, 691, 4),
    Run(3,
        [](const TipScript& goals) -> bool
        {
            if (Ready())
            {
                // The sale comes before the line because the arrows that go with it look for
                // private plots for sale.
                g_EventMgr.ForceSellEvent();
                if (goals.Say("TutUpdatedGoals3", 1500, true))
                {
                    g_Bar.EnableAllInput();
                    goals.m.AddTipArrowsToPlots_StateOwner(PLOTSTATE_FORSALE, OWNER_PRIVATE, false,
                                                           false, 1000);
                    goals.Next();
                }
            }
            return true;
        }),
    Wait(
        4,
        []
        {
            CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
            // All input is open by now, so the player could select a house of their own; the owner
            // test keeps that from counting.
            return pSel && pSel->GetOwner() == OWNER_PRIVATE &&
                   pSel->GetHouseModel() == HOUSEMODEL_1BR && pSel->IsForSale();
        },
        "a house for sale selected",
        [](const TipScript& s)
        {
            s.Hush();
            s.ArrowAtButton(BARMENUHOUSE_CMD_BUY, true);
        }),
};

bool CTipMgr::UpdateLevel2()
{
    bool bResult = false;
    if (TipScript{*this, "review-goals", LEVELTIP_TUT_REVIEWGOALS}.ReviewGoals())
        return true;
    if (TipScript{*this, "buy", LEVELTIP_TUT_BUY}.RunPhase(kLevel2Buy, bResult))
        return bResult;
    if (TipScript{*this, "upgrade", LEVELTIP_TUT_UPGRADE}.RunPhase(kLevel2Up, bResult))
        return bResult;
    if (TipScript{*this, "updated-goals", LEVELTIP_TUT_UPDATEDGOALS}.RunGoalsPhase(
            "TutUpdatedGoals0", kLevel2Goals, 1000, true, bResult))
        return bResult;
    // Free play.
    const TipScript extraSale{*this, "free", LEVELTIP_TUT_EXTRASALE};
    // Time counts only on frames when such a house exists, and is kept over the frames between.
    // Past 6 s in total one more sale is forced, and the tip leaves 0 so that it is not repeated.
    if (extraSale.Value() == 0 && g_MapMgr.GetNumHouseModelOwnedByGame(HOUSEMODEL_1BR) > 0)
    {
        extraSale.AddTime(LEVELTIP_TUT_EXTRASALE_MS);
        if (GetLevelTip(LEVELTIP_TUT_EXTRASALE_MS) > 6000)
        {
            extraSale.Acts("a house goes up for sale");
            g_EventMgr.ForceSellEvent();
            extraSale.Next();
        }
    }
    // Shared by both hints below: neither is wanted while an upgrade is in progress.
    const bool bUpgrading = g_MapMgr.GetNumJobs(JOBTYPE_UPGRADE) > 0;
    const TipScript upgradeHint{*this, "free", LEVELTIP_TUT_UPGRADEREMINDER};
    if (upgradeHint.Value() == 0 && PlayerModel1Houses() == 3 &&
        g_LevelStats.GetNumUpgrades() == 0 && !bUpgrading)
    {
        upgradeHint.AddTime(LEVELTIP_TUT_UPGRADEREMINDER_MS);
        // The limit stays exceeded when the mayor refuses, so the line is asked for on each
        // further frame the conditions hold.
        if (GetLevelTip(LEVELTIP_TUT_UPGRADEREMINDER_MS) > 15000 &&
            upgradeHint.Say("TutUpgradeReminder", 0, false))
        {
            upgradeHint.Next();
            return true;
        }
    }
    const TipScript oneMore{*this, "free", LEVELTIP_TUT_UPGRADEONEMORE};
    // Needs exactly one upgrade where the hint above needs none, so the two cannot both apply on a
    // frame.
    if (oneMore.Value() == 0 && PlayerModel1Houses() == 3 && g_LevelStats.GetNumUpgrades() == 1 &&
        !bUpgrading)
    {
        oneMore.AddTime(LEVELTIP_TUT_UPGRADEONEMORE_MS);
        if (GetLevelTip(LEVELTIP_TUT_UPGRADEONEMORE_MS) > 7000 &&
            oneMore.Say("TutUpgradeOneMore", 0, false))
        {
            oneMore.ArrowAtButton(BARMENUHOUSE_CMD_UPGRADE);
            oneMore.Next();
        }
    }
    return true;
}

const TipStep kLevel3Sell[] = {
    Run(0,
        [](const TipScript& sell) -> bool
        {
            if (Ready() && sell.Say("TutSellHouse0", 0, true))
            {
                sell.Next();
                g_MapMgr.ClearIgnoreMouseEvents();
                // One random house of the player is opened and marked. Finding none is no error:
                // the step has already moved on, and AwaitHouse searches again.
                if (CMapPlot* p = g_MapMgr.GetRandomPlotEx2(PLOTSTATE_NORMAL, OWNER_PLAYER, 1))
                {
                    sell.m.AddTipArrowAtPlot(p, false, 0);
                    p->ClearNoSelect();
                }
            }
            return true;
        }),
    Run(1,
        [](const TipScript& sell) -> bool
        {
            CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
            return sell.AwaitHouse(pSel && pSel->GetHouseModel() == HOUSEMODEL_1BR,
                                   "the house selected", &CBar::TutorialHouseOnlySell,
                                   PLOTSTATE_NORMAL, OWNER_PLAYER, "TutSellHouseClickHouse");
        }),
    Line(2, "TutSellHouse2", 0, true,
         [](const TipScript& s)
         {
             g_Bar.TutorialLiveSell();
             s.ArrowAtButton(BARMENUHOUSE_CMD_SELL);
         }),
    Wait(
        3, [] { return g_MapMgr.GetNumPlotsInState(PLOTSTATE_FORSALE) == 1; },
        "the house is listed",
        [](const TipScript& s)
        {
            s.Hush();
            // With unlisting and demolishing off, the listing stands while the next steps wait for
            // an offer.
            g_Bar.TutorialDisableUnlistDemolish();
        },
        "TutSellHouseClickSellButton",
        [](const TipScript& s) { s.ArrowAtButton(BARMENUHOUSE_CMD_SELL); }),
    Line(4, "TutSellHouse4", 0, true),
    Wait(
        5, [] { return g_MapMgr.GetNumPlotsInState(PLOTSTATE_OFFERTOBUY) > 0; }, "an offer came",
        [](const TipScript&)
        {
            g_Person.EndTalking();
            // Step 6 repeats this each frame until its line is said, so the offer cannot be turned
            // down before the player has been told to accept it.
            g_Bar.TutorialDisableRejectOffer();
        }),
    Line(
        6, "TutSellHouse6", 1000, true,
        [](const TipScript& s) { s.ArrowAtButton(BARMENUOFFER_CMD_ACCEPT); },
        [](const TipScript&) { g_Bar.TutorialDisableRejectOffer(); }),
    Wait(
        7, [] { return g_MapMgr.GetNumPlotsInState(PLOTSTATE_OFFERTOBUY) == 0; },
        "the offer is answered",
        [](const TipScript& s)
        {
            s.Hush();
            g_Bar.TutorialDisableHouseMenu();
        },
        "TutSellHouseClickAcceptlButton",
        [](const TipScript& s) { s.ArrowAtButton(BARMENUOFFER_CMD_ACCEPT); }),
};

const TipStep kLevel3Last[] = {
    Line(2, "TutFinalGoals2", 0, false, [](const TipScript&) { g_Bar.UnlockTab(BARTAB_MONEY); }),
    OwnLot(3, "TutFinalGoals3"),
    OwnLotChosen(4),
};

bool CTipMgr::UpdateLevel3()
{
    bool bResult = false;
    if (TipScript{*this, "review-goals", LEVELTIP_TUT_REVIEWGOALS}.ReviewGoals())
        return true;
    if (UpdateLevel3Construct())
        return true;
    const TipScript goals{*this, "updated-goals", LEVELTIP_TUT_UPDATEDGOALS};
    // Not RunGoalsPhase, whose closing would end the tutorial here. The sell lesson is still to
    // come, and final-goals does the closing.
    if (goals.MoneyTab("TutUpdatedGoals0"))
        return true;
    // One step needs no table: it is built on the spot and run. It leaves 3, so the test fails
    // from then on.
    if (goals.Value() == 2)
        return goals.Run(Point(2, "TutUpdatedGoals2", 0, 910, 691, 4));
    // Read once per frame for the two free play checks further down; the phases fetch the
    // selection themselves.
    CMapPlot* pSel = g_MapMgr.GetSelectedPlot();
    if (TipScript{*this, "sell", LEVELTIP_TUT_SELL}.RunPhase(kLevel3Sell, bResult))
        return bResult;
    if (TipScript{*this, "final-goals", LEVELTIP_TUT_FINALGOALS}.RunGoalsPhase(
            "TutFinalGoals0", kLevel3Last, 750, false, bResult))
        return bResult;
    // Free play.
    const TipScript materials{*this, "free", LEVELTIP_TUT_MATERIALSREMINDER};
    if (materials.Value() == 0 && Ready())
    {
        materials.AddTime(LEVELTIP_TUT_MATERIALSREMINDER_MS);
        if (GetLevelTip(LEVELTIP_TUT_MATERIALSREMINDER_MS) > 3500 &&
            g_Bar.GetCurMenuType() == BARMENU_CONSTRUCTHOUSE && g_Player.GetMaterials() <= 74)
        {
            // A second wait, counted only while the construct menu is open and materials are at 74
            // or less. The sell reminder below uses the same sum and goes on from whatever was
            // gathered here.
            materials.AddTime(LEVELTIP_TUT_REMINDER_MS);
            if (GetLevelTip(LEVELTIP_TUT_REMINDER_MS) > 1000 &&
                materials.Say("TutMaterialsReminder", 0, false))
            {
                AddTipArrowToTab(BARTAB_MATERIALS, 2, true, 0);
                materials.Next();
                return true;
            }
        }
    }
    // Splits the two hints that follow: below 2 the player is urged to build, from 2 on to sell.
    const int nConstructs = g_LevelStats.GetNumConstructs();
    const TipScript construct{*this, "free", LEVELTIP_TUT_CONSTRUCTREMINDER};
    // Held back while a lot is selected, since the player is then already where the hint would
    // lead.
    if (construct.Value() == 0 && Ready() && nConstructs < 2 && g_Player.GetMaterials() > 100 &&
        !(pSel && pSel->GetHouseModel() == HOUSEMODEL_LOT))
    {
        construct.AddTime(LEVELTIP_TUT_CONSTRUCTREMINDER_MS);
        if (GetLevelTip(LEVELTIP_TUT_CONSTRUCTREMINDER_MS) > 10000 &&
            construct.Say("TutConstructReminder", 0, false))
        {
            construct.ArrowsAtPlayersLots(false, true);
            construct.Next();
            return true;
        }
    }
    const TipScript sellHint{*this, "free", LEVELTIP_TUT_SELLREMINDER};
    // Compares with the mark set in Closing, so a sale made since then keeps the reminder away.
    if (sellHint.Value() == 0 && Ready() && nConstructs >= 2 &&
        g_LevelStats.GetNumSells() == GetLevelTip(LEVELTIP_TUT_SALESATCLOSING) &&
        g_MapMgr.GetNumPlotsEx(PLOTSTATE_FORSALE, OWNER_PLAYER, HOUSETYPE_HOUSE) == 0)
    {
        sellHint.AddTime(LEVELTIP_TUT_REMINDER_MS);
        if (GetLevelTip(LEVELTIP_TUT_REMINDER_MS) > 2000 &&
            sellHint.Say("TutSellReminder", 0, false))
        {
            sellHint.Next();
            return true;
        }
    }
    // The hint's second half: after the line, the arrow waits until the player opens the menu of a
    // house of their own. The return above puts this on a later frame at the earliest, and leaving
    // value 1 makes it happen once.
    if (sellHint.Value() == 1 && pSel && pSel->GetOwner() == OWNER_PLAYER &&
        pSel->GetState() == PLOTSTATE_NORMAL && g_Bar.GetCurMenuType() == BARMENU_HOUSE)
    {
        sellHint.Acts("sell button pointed at");
        sellHint.ArrowAtButton(BARMENUHOUSE_CMD_SELL, true);
        sellHint.Next();
    }
    return true;
}

// Level 3's construct-with-materials phase; false once past.
const TipStep kLevel3ConstructBuild[] = {
    Line(0, "TutConstructHouse0", 0, true, OpenPlayersLots, nullptr, 1500),
    LotSelected(1),
    ConstructButton(2),
    ConstructMenuOpen(3),
    ConstructMenuOpen(15),
    Line(4, "TutConstructHouse4", 0, true,
         [](const TipScript& s)
         {
             // The model can be looked at but not yet ordered; the lesson turns to materials
             // first.
             g_Bar.TutorialInertFirstHouseModel();
             s.ArrowAtButton(BARMENUCONSTRUCTHOUSE_CMD_FIRST);
         }),
    Run(5,
        [](const TipScript& build) -> bool
        {
            build.AddTime(g_Bar.GetMenuMouseID() == BARMENUCONSTRUCTHOUSE_CMD_FIRST
                              ? LEVELTIP_TUT_HOVER_MS
                              : LEVELTIP_TUT_NOHOVER_MS);
            // Counts the whole step, hovering or not. Two seconds on the model are enough only
            // after six in the step: a player who has them at 2.5 s still waits until 6 s have
            // passed.
            build.AddTime(LEVELTIP_TUT_MODELSTEP_MS);
            if (build.m.GetLevelTip(LEVELTIP_TUT_HOVER_MS) > 1999 &&
                build.m.GetLevelTip(LEVELTIP_TUT_MODELSTEP_MS) > 6000)
            {
                build.Finish("the house model hovered");
                build.Next();
            }
            else if (build.m.GetLevelTip(LEVELTIP_TUT_NOHOVER_MS) > 19999)
            {
                build.Hush();
                if (Ready() && build.Say("TutConstructHouse_HoverOverRambler", 0, true))
                {
                    build.ZeroTime(LEVELTIP_TUT_NOHOVER_MS);
                    // Also restarts the six seconds, so the reminder has time to be heard. The
                    // hover time is kept, and hovering already done still counts.
                    build.ZeroTime(LEVELTIP_TUT_MODELSTEP_MS);
                    build.ArrowAtButton(BARMENUCONSTRUCTHOUSE_CMD_FIRST);
                }
            }
            return true;
        }),
    Line(6, "TutConstructHouse6", 0, true,
         [](const TipScript& s)
         {
             g_Bar.UnlockAllTabs();
             g_Bar.LockAllTabs(BARTAB_MATERIALS);
             s.ArrowAtTab(BARTAB_MATERIALS);
         }),
    Wait(
        7, [] { return g_Bar.GetCurrentTabType() == BARTAB_MATERIALS; }, "materials tab open",
        [](const TipScript& s)
        {
            g_Person.EndTalking();
            g_Bar.ClearUpgradeHover();
            s.m.RemoveTipArrowSprites();
            // Buying stays off until step 8, which enables it on each frame while its line is
            // pending.
            g_Bar.TutorialInertFirstMaterials();
        },
        "TutClickMaterialsTab", [](const TipScript& s) { s.ArrowAtTab(BARTAB_MATERIALS); }),
    Line(
        8, "TutConstructHouse8", 0, true,
        [](const TipScript& s) { s.ArrowAtButton(BARMENURES_CMD_BUYMATERIALS); },
        [](const TipScript&) { g_Bar.TutorialLiveFirstMaterials(); }),
    Wait(
        9, [] { return g_Player.IsGettingMaterials(); }, "materials ordered",
        [](const TipScript& s)
        {
            g_Person.EndTalking();
            // Once the order runs the tabs are shut, and the next two steps follow it to its
            // delivery.
            g_Bar.LockAllTabs(BARTAB_NONE);
            s.m.RemoveTipArrowSprites();
        },
        "TutClickMaterialsButton",
        [](const TipScript& s) { s.ArrowAtButton(BARMENURES_CMD_BUYMATERIALS); }),
    Line(10, "TutConstructHouse10", 0, true),
    Wait(
        11, [] { return !g_Player.IsGettingMaterials(); }, "materials delivered",
        [](const TipScript&) { g_Person.EndTalking(); }),
    Line(12, "TutConstructHouse12", 0, true, OpenPlayersLots,
         [](const TipScript&) { g_Bar.TutorialInertFirstMaterials(); }),
    Wait(
        13, [] { return g_MapMgr.GetSelectedPlot() != nullptr; }, "a plot selected",
        [](const TipScript& s)
        {
            // Any selected plot ends this step. That is enough because step 12 left only the
            // player's lots open to selection.
            s.Hush();
            g_MapMgr.SetIgnoreMouseEvents();
            g_MapMgr.SetNoSelectOnAllPlots();
            g_Bar.TutorialLotInertConstructHouse();
        },
        "TutConstructHouseClickLot", [](const TipScript& s) { s.ArrowsAtPlayersLots(true); }),
    Line(
        14, "TutConstructHouse14", 0, true,
        [](const TipScript& s)
        {
            // While the line is pending, the step's other function keeps the button dead on each
            // frame. On the frame the line is accepted that one runs first and this one after it,
            // so the button ends up alive.
            g_Bar.TutorialLotLiveConstructHouse();
            PointAtConstructButton(s);
        },
        [](const TipScript&) { g_Bar.TutorialLotInertConstructHouse(); }),
    ModelButton(16, "TutConstructHouse16"),
    ConstructionStarted(17),
    Run(18, [](const TipScript& s)
        { return s.JobUnderWay("TutConstructHouse18", false, JOBTYPE_CONSTRUCT); }),
    HouseBuilt(19),
    Run(20,
        [](const TipScript& build) -> bool
        {
            // The next phase runs in the same frame.
            g_Bar.TutorialDisableHouseMenu();
            build.Next();
            // The answer travels through bResult and UpdateLevel3Construct to UpdateLevel3, which
            // reads false as leave to go on. The tip is at 21 by then, a value with no step.
            return false;
        }),
};

bool CTipMgr::UpdateLevel3Construct()
{
    bool bResult = false;
    if (TipScript{*this, "construct", LEVELTIP_TUT_CONSTRUCT}.RunPhase(kLevel3ConstructBuild,
                                                                       bResult))
        return bResult;
    // A finished phase and step 20 give the caller the same answer, so it need not tell them
    // apart.
    return false;
}
