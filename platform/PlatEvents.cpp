/*
 * Delivers events to installed handlers and runs the loop that feeds them. Posted events wait in a
 * queue; the loop takes them out, asks the handlers of the event's target and then those of the
 * application, and fires due timers. Native events come in through a pump callback on the main
 * thread, where quit signals, which only set flags when they arrive, are also turned into a
 * callback. Handlers, queue and timers each have their own lock, and callbacks run with none of
 * them held, so they may post, install, remove or quit.
 */
#include "platform/PlatEvents.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <signal.h>
#include <vector>

#include "platform/PlatThread.h"
#include "platform/PlatTime.h"

namespace plat
{

// ---- Event ---------------------------------------------------------------------

Event::Event() : Event(0, 0) {}

Event::Event(uint32_t eventClass, uint32_t kind)
    : m_dwClass(eventClass), m_dwKind(kind), m_dwTime(0), m_pTarget(nullptr), m_nParams(0),
      m_aParams()
{
}

Event::Param* Event::Find(uint32_t name)
{
    for (int i = 0; i < m_nParams; i++)
        if (m_aParams[i].name == name)
            return &m_aParams[i];
    return nullptr;
}

const Event::Param* Event::Find(uint32_t name) const
{
    for (int i = 0; i < m_nParams; i++)
        if (m_aParams[i].name == name)
            return &m_aParams[i];
    return nullptr;
}

// Finds the parameter or takes a free slot and resets it, so setting a name again replaces its
// type along with its value and names stay unique. Null when a new name comes after kMaxParams
// others; the setters then return false and the event is unchanged.
Event::Param* Event::Slot(uint32_t name)
{
    Param* p = Find(name);
    if (!p)
    {
        if (m_nParams >= kMaxParams)
            return nullptr;
        p = &m_aParams[m_nParams++];
    }
    *p = Param();
    p->name = name;
    return p;
}

bool Event::SetInt(uint32_t name, int64_t value)
{
    Param* p = Slot(name);
    if (!p)
        return false;
    p->type = kParamInt;
    p->i = value;
    return true;
}

bool Event::GetInt(uint32_t name, int64_t* out) const
{
    const Param* p = Find(name);
    // The stored type must match exactly; the getters do not convert, and on false they leave the
    // output untouched.
    if (!p || p->type != kParamInt || !out)
        return false;
    *out = p->i;
    return true;
}

bool Event::SetPtr(uint32_t name, void* value)
{
    Param* p = Slot(name);
    if (!p)
        return false;
    p->type = kParamPtr;
    p->p = value;
    return true;
}

bool Event::GetPtr(uint32_t name, void** out) const
{
    const Param* p = Find(name);
    if (!p || p->type != kParamPtr || !out)
        return false;
    *out = p->p;
    return true;
}

bool Event::SetCommand(uint32_t name, const CommandRecord& value)
{
    Param* p = Slot(name);
    if (!p)
        return false;
    p->type = kParamCommand;
    // Both halves share the integer field: command 1 with attributes 2 is stored as
    // 0x0000000100000002.
    p->i = (static_cast<int64_t>(value.commandID) << 32) | value.attributes;
    return true;
}

bool Event::GetCommand(uint32_t name, CommandRecord* out) const
{
    const Param* p = Find(name);
    if (!p || p->type != kParamCommand || !out)
        return false;
    uint64_t v = static_cast<uint64_t>(p->i);
    out->attributes = static_cast<uint32_t>(v & 0xFFFFFFFFu);
    out->commandID = static_cast<uint32_t>(v >> 32);
    return true;
}

bool Event::SetPoint(uint32_t name, double x, double y)
{
    Param* p = Slot(name);
    if (!p)
        return false;
    p->type = kParamPoint;
    p->x = x;
    p->y = y;
    return true;
}

bool Event::GetPoint(uint32_t name, double* x, double* y) const
{
    const Param* p = Find(name);
    if (!p || p->type != kParamPoint || !x || !y)
        return false;
    *x = p->x;
    *y = p->y;
    return true;
}

bool Event::SetDouble(uint32_t name, double value)
{
    Param* p = Slot(name);
    if (!p)
        return false;
    p->type = kParamDouble;
    // Shares the x field with points; the type tag is what keeps GetPoint and GetDouble from
    // reading each other's values.
    p->x = value;
    return true;
}

bool Event::GetDouble(uint32_t name, double* out) const
{
    const Param* p = Find(name);
    if (!p || p->type != kParamDouble || !out)
        return false;
    *out = p->x;
    return true;
}

bool Event::HasParam(uint32_t name) const
{
    return Find(name) != nullptr;
}

Event::ParamType Event::GetParamType(uint32_t name) const
{
    const Param* p = Find(name);
    return p ? p->type : kParamNone;
}

// ---- Handlers ------------------------------------------------------------------

namespace
{

struct Handler
{
    HandlerId id;
    EventTarget target;
    std::vector<EventTypeSpec> types;
    EventHandlerProc proc;
    void* userData;
};

// Only the address counts: it is a unique, non-null token for the application target.
const char s_applicationTarget = 0;

// Handlers are installed and called on the main thread; the lock only keeps
// a stray call from another thread from corrupting the list.
std::recursive_mutex s_handlerLock;
// Kept in order of installation, which CallTarget relies on to ask the newest first.
std::vector<Handler> s_handlers;
// Starts at 1 because InstallEventHandler returns 0 for a refusal.
HandlerId s_nextHandler = 1;
EventTarget s_focus = nullptr;

bool Wants(const Handler& h, const Event& e)
{
    // A handler installed without types takes every event sent to its target.
    if (h.types.empty())
        return true;
    for (const EventTypeSpec& t : h.types)
        if (t.eventClass == e.GetClass() && t.kind == e.GetKind())
            return true;
    return false;
}

// Asks the target's handlers, newest first. A handler may install or remove
// handlers while it runs, so the candidates are collected by id first.
bool CallTarget(Event& e, EventTarget target)
{
    std::vector<HandlerId> ids;
    {
        std::lock_guard<std::recursive_mutex> guard(s_handlerLock);
        for (auto it = s_handlers.rbegin(); it != s_handlers.rend(); ++it)
            if (it->target == target && Wants(*it, e))
                ids.push_back(it->id);
    }
    for (HandlerId id : ids)
    {
        EventHandlerProc proc = nullptr;
        void* userData = nullptr;
        {
            std::lock_guard<std::recursive_mutex> guard(s_handlerLock);
            // Looked up again by id, so a handler that an earlier one removed is skipped; one
            // installed meanwhile is not in ids and waits for the next event. The pointers are
            // copied out so that the lock is free while proc runs.
            for (const Handler& h : s_handlers)
                if (h.id == id)
                {
                    proc = h.proc;
                    userData = h.userData;
                    break;
                }
        }
        if (proc && proc(e, userData))
            return true;
    }
    return false;
}

} // namespace

EventTarget ApplicationTarget()
{
    return &s_applicationTarget;
}

HandlerId InstallEventHandler(EventTarget target, const EventTypeSpec* types, int count,
                              EventHandlerProc proc, void* userData)
{
    // A count of 0 is valid and asks for all events; only a positive count needs a types array.
    if (!target || !proc || count < 0 || (count > 0 && !types))
        return 0;
    std::lock_guard<std::recursive_mutex> guard(s_handlerLock);
    Handler h;
    h.id = s_nextHandler++;
    h.target = target;
    if (count > 0)
        h.types.assign(types, types + count);
    h.proc = proc;
    h.userData = userData;
    s_handlers.push_back(h);
    return h.id;
}

void RemoveEventHandler(HandlerId id)
{
    std::lock_guard<std::recursive_mutex> guard(s_handlerLock);
    s_handlers.erase(std::remove_if(s_handlers.begin(), s_handlers.end(),
                                    [id](const Handler& h) { return h.id == id; }),
                     s_handlers.end());
}

void RemoveTargetHandlers(EventTarget target)
{
    std::lock_guard<std::recursive_mutex> guard(s_handlerLock);
    s_handlers.erase(std::remove_if(s_handlers.begin(), s_handlers.end(),
                                    [target](const Handler& h) { return h.target == target; }),
                     s_handlers.end());
    // Otherwise events without a target would still be sent to one that has no handlers left.
    // Events already queued for the target stay and fall through to the application.
    if (s_focus == target)
        s_focus = nullptr;
}

long SendEventToTarget(Event& event, EventTarget target)
{
    EventTarget app = ApplicationTarget();
    if (!target)
        target = app;
    if (CallTarget(event, target))
        return kNoErr;
    // Skipped when the target was the application itself, so its handlers are not asked twice
    // about one event.
    if (target != app && CallTarget(event, app))
        return kNoErr;
    return kEventNotHandled;
}

void SetUserFocusTarget(EventTarget target)
{
    std::lock_guard<std::recursive_mutex> guard(s_handlerLock);
    s_focus = target;
}

EventTarget GetUserFocusTarget()
{
    std::lock_guard<std::recursive_mutex> guard(s_handlerLock);
    return s_focus;
}

// The event's own target comes first, then the focus; when both are null, SendEventToTarget falls
// back to the application.
long DispatchEvent(Event& event)
{
    EventTarget target = event.GetTarget();
    if (!target)
        target = GetUserFocusTarget();
    return SendEventToTarget(event, target);
}

// ---- Queue -----------------------------------------------------------------------

namespace
{

std::mutex s_queueLock;
std::condition_variable s_queueCond;
std::deque<Event> s_queue;
std::atomic<EventPumpProc> s_pump{nullptr};
std::atomic<bool> s_quit{false};
std::atomic<void (*)()> s_quitSignalProc{nullptr};
// volatile sig_atomic_t is the type a signal handler may portably write. CollectPlatformEvents
// clears this flag, while the counter below only grows.
volatile sig_atomic_t s_quitSignal = 0;
// Every quit signal of the run, handed on or not.
volatile sig_atomic_t s_quitSignals = 0;

// Runs in signal context, so it takes no lock and calls nothing: the interrupted thread might be
// holding the very lock it would need.
void OnQuitSignal(int)
{
    s_quitSignal = 1;
    s_quitSignals = s_quitSignals + 1;
}

// The caller must hold s_queueLock. With a null out the front event is removed and dropped.
bool TakeLocked(Event* out)
{
    if (s_queue.empty())
        return false;
    if (out)
        *out = s_queue.front();
    s_queue.pop_front();
    return true;
}

// Waits up to ms for a posted event. With a pump the wait is cut into short
// slices so native events keep being collected. With the hand-driven clock
// nothing can arrive from outside in a test, so the clock moves on instead.
bool WaitForEvent(uint32_t ms)
{
    if (IsManualClock())
    {
        std::lock_guard<std::mutex> guard(s_queueLock);
        if (!s_queue.empty())
            return true;
        AdvanceManualClock(ms);
        return false;
    }
    uint32_t start = TickMs();
    for (;;)
    {
        // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 is
        // 0x20, or 32 ms.
        uint32_t passed = TickMs() - start;
        uint32_t left = passed >= ms ? 0 : ms - passed;
        uint32_t slice = s_pump.load() ? std::min<uint32_t>(left, 5) : left;
        {
            std::unique_lock<std::mutex> guard(s_queueLock);
            // The queue is tested under the lock that PostEvent takes, so an event posted just
            // before the wait is not missed. A wakeup without an event just goes round the loop
            // again.
            if (s_queue.empty() && slice > 0 && !s_quit.load())
                s_queueCond.wait_for(guard, std::chrono::milliseconds(slice));
            if (!s_queue.empty())
                return true;
        }
        if (left == 0 || s_quit.load())
            return false;
        // Must stay outside the guarded block: the pump may post events, and s_queueLock is not
        // recursive.
        CollectPlatformEvents();
    }
}

} // namespace

long PostEvent(const Event& event)
{
    {
        std::lock_guard<std::mutex> guard(s_queueLock);
        // A full queue refuses the new event and keeps the older ones.
        if (s_queue.size() >= PLAT_EVENT_QUEUE_LIMIT)
            return kEventQueueFull;
        s_queue.push_back(event);
        // A time of 0 means not yet stamped. The queued copy gets the time; the caller's event is
        // left as it was.
        if (s_queue.back().GetTime() == 0)
            s_queue.back().SetTime(TickMs());
    }
    s_queueCond.notify_all();
    return kNoErr;
}

bool ReceiveNextEvent(uint32_t timeoutMs, Event* out)
{
    // Collected first, so that even a timeout of 0 sees native events that are already there.
    CollectPlatformEvents();
    {
        std::lock_guard<std::mutex> guard(s_queueLock);
        if (TakeLocked(out))
            return true;
    }
    if (timeoutMs == 0 || !WaitForEvent(timeoutMs))
        return false;
    std::lock_guard<std::mutex> guard(s_queueLock);
    // Can still return false, when another thread took the event between the wait and this lock.
    return TakeLocked(out);
}

int FlushEvents(uint32_t eventClass, uint32_t kind)
{
    std::lock_guard<std::mutex> guard(s_queueLock);
    size_t before = s_queue.size();
    s_queue.erase(std::remove_if(s_queue.begin(), s_queue.end(),
                                 [&](const Event& e) { return e.Is(eventClass, kind); }),
                  s_queue.end());
    return static_cast<int>(before - s_queue.size());
}

void FlushAllEvents()
{
    std::lock_guard<std::mutex> guard(s_queueLock);
    s_queue.clear();
}

size_t PendingEventCount()
{
    std::lock_guard<std::mutex> guard(s_queueLock);
    return s_queue.size();
}

void SetEventPump(EventPumpProc pump)
{
    s_pump.store(pump);
}

void CollectPlatformEvents()
{
    // On other threads nothing is collected, so the quit callback and the pump run on the main
    // thread only.
    if (!IsMainThread())
        return;
    if (s_quitSignal)
    {
        // Cleared before the callback, so a signal that arrives while it runs is kept for the next
        // collection.
        s_quitSignal = 0;
        if (void (*proc)() = s_quitSignalProc.load())
            proc();
    }
    if (EventPumpProc pump = s_pump.load())
        pump();
}

// The callback is stored before the handlers are set, so the first signal already finds it. A null
// proc restores the default action of the three signals.
void InstallQuitSignals(void (*proc)())
{
    s_quitSignalProc.store(proc);
    struct sigaction action = {};
    action.sa_handler = proc ? OnQuitSignal : SIG_DFL;
    sigemptyset(&action.sa_mask);
    // System calls that can be restarted resume after the signal instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

bool QuitSignalPending()
{
    return s_quitSignal != 0;
}

unsigned QuitSignalCount()
{
    return static_cast<unsigned>(s_quitSignals);
}

// ---- Event loop ---------------------------------------------------------------------

namespace
{

struct Timer
{
    TimerId id;
    // A time on the TickMs scale, which may wrap.
    uint32_t due;
    // 0 makes the timer fire once and then be removed.
    uint32_t interval;
    TimerProc proc;
    void* userData;
};

std::mutex s_timerLock;
std::vector<Timer> s_timers;
TimerId s_nextTimer = 1;
// Counts nested RunApplicationEventLoop calls, so the loop still counts as running after an inner
// one returns.
std::atomic<int> s_loopDepth{0};

// Milliseconds until the next timer is due (0 when one is due now),
// PLAT_WAIT_FOREVER without timers.
uint32_t NextTimerWait()
{
    std::lock_guard<std::mutex> guard(s_timerLock);
    uint32_t now = TickMs();
    uint32_t best = PLAT_WAIT_FOREVER;
    for (const Timer& t : s_timers)
    {
        // The signed difference survives the wrap: due 5 with now 0xFFFFFFFE leaves 7 ms. It holds
        // for distances below 2^31 ms, about 24 days.
        int32_t left = static_cast<int32_t>(t.due - now);
        uint32_t wait = left <= 0 ? 0 : static_cast<uint32_t>(left);
        best = std::min(best, wait);
    }
    return best;
}

// Fires every timer that is due, once each. Returns how many fired.
int FireTimers()
{
    // Callbacks may add or remove timers, so the due ones are noted by id and looked up again; one
    // removed by an earlier callback does not fire.
    std::vector<TimerId> due;
    {
        std::lock_guard<std::mutex> guard(s_timerLock);
        uint32_t now = TickMs();
        for (const Timer& t : s_timers)
            if (static_cast<int32_t>(t.due - now) <= 0)
                due.push_back(t.id);
    }
    int fired = 0;
    for (TimerId id : due)
    {
        TimerProc proc = nullptr;
        void* userData = nullptr;
        {
            std::lock_guard<std::mutex> guard(s_timerLock);
            for (auto it = s_timers.begin(); it != s_timers.end(); ++it)
            {
                if (it->id != id)
                    continue;
                proc = it->proc;
                userData = it->userData;
                // A one-shot timer leaves the list before its callback runs. The erase invalidates
                // the iterator, so the break below must follow.
                if (it->interval == 0)
                    s_timers.erase(it);
                else
                {
                    // The next firing keeps the beat, but a late loop does not
                    // fire a burst to catch up.
                    uint32_t now = TickMs();
                    // With interval 100 and due 1000, a firing at 1030 sets 1100. At 1250 the 1100
                    // has already passed, so the next is 1350.
                    it->due += it->interval;
                    if (static_cast<int32_t>(it->due - now) <= 0)
                        it->due = now + it->interval;
                }
                break;
            }
        }
        if (proc)
        {
            proc(userData);
            fired++;
        }
        // After a quit the remaining due timers stay in the list and fire in a later round.
        if (s_quit.load())
            break;
    }
    return fired;
}

int DispatchQueued()
{
    int served = 0;
    // Serve only what was queued when the round began, so a handler that
    // posts again does not starve the timers.
    size_t count = PendingEventCount();
    Event e;
    while (count-- > 0 && !s_quit.load())
    {
        {
            std::lock_guard<std::mutex> guard(s_queueLock);
            if (!TakeLocked(&e))
                break;
        }
        // Dispatched after the queue lock is released, so the handler can post events itself.
        DispatchEvent(e);
        served++;
    }
    return served;
}

} // namespace

TimerId InstallEventLoopTimer(uint32_t firstDelayMs, uint32_t intervalMs, TimerProc proc,
                              void* userData)
{
    if (!proc)
        return 0;
    std::lock_guard<std::mutex> guard(s_timerLock);
    Timer t;
    t.id = s_nextTimer++;
    t.due = TickMs() + firstDelayMs;
    t.interval = intervalMs;
    t.proc = proc;
    t.userData = userData;
    s_timers.push_back(t);
    return t.id;
}

void RemoveEventLoopTimer(TimerId id)
{
    std::lock_guard<std::mutex> guard(s_timerLock);
    s_timers.erase(std::remove_if(s_timers.begin(), s_timers.end(),
                                  [id](const Timer& t) { return t.id == id; }),
                   s_timers.end());
}

// One round of the loop: serves what is ready and, only when that was nothing, waits up to
// maxWaitMs and serves again. Returns the number of events dispatched plus timers fired.
int RunEventLoopOnce(uint32_t maxWaitMs)
{
    CollectPlatformEvents();
    int served = DispatchQueued();
    served += FireTimers();
    if (served == 0 && maxWaitMs > 0 && !s_quit.load())
    {
        // The wait is cut to the next timer's due time, so that a timer is not held up by an idle
        // queue.
        uint32_t wait = std::min(maxWaitMs, NextTimerWait());
        if (wait > 0)
            WaitForEvent(wait);
        CollectPlatformEvents();
        served += DispatchQueued();
        served += FireTimers();
    }
    return served;
}

void RunApplicationEventLoop()
{
    s_loopDepth.fetch_add(1);
    while (!s_quit.load())
        RunEventLoopOnce(100);
    s_loopDepth.fetch_sub(1);
    // Clearing the flag lets the loop be run again, and means that one quit ends only the
    // innermost of nested loops. A quit requested before the loop starts makes it return at once.
    s_quit.store(false);
}

void QuitApplicationEventLoop()
{
    s_quit.store(true);
    // Wakes a thread waiting in WaitForEvent, which then sees the flag and returns.
    s_queueCond.notify_all();
}

bool TakeEventLoopQuit()
{
    // Reads and clears in one step, so a quit is reported to one caller only.
    return s_quit.exchange(false);
}

bool IsEventLoopRunning()
{
    return s_loopDepth.load() > 0;
}

} // namespace plat
