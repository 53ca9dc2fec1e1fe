// The application event queue and event loop of the platform layer.
//
// Events carry a class (a four-character code), a kind and named, typed
// parameters. Any thread may post an event; only the main loop takes events
// out of the queue and dispatches them to the handlers installed on a target
// (a window, or the application). An event that a window's handlers do not
// take goes on to the application's handlers.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat
{

constexpr uint32_t FourCC(char a, char b, char c, char d)
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(c)) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(d));
}

// Status values.
enum : long
{
    kNoErr = 0,
    kEventNotHandled = -9874,
    kEventQueueFull = -9877,
    kEventParamError = -50,
};

// A window target is the window's own handle; the application has its own.
typedef const void* EventTarget;
EventTarget ApplicationTarget();
inline EventTarget WindowTarget(const void* window)
{
    return window;
}

// The command record of a command event.
struct CommandRecord
{
    uint32_t attributes;
    uint32_t commandID;
};

class Event
{
public:
    enum
    {
        kMaxParams = 12
    };
    enum ParamType
    {
        kParamNone,
        kParamInt,
        kParamPtr,
        kParamCommand,
        kParamPoint,
        kParamDouble
    };

    Event();
    Event(uint32_t eventClass, uint32_t kind);

    uint32_t GetClass() const { return m_dwClass; }
    uint32_t GetKind() const { return m_dwKind; }
    bool Is(uint32_t eventClass, uint32_t kind) const
    {
        return m_dwClass == eventClass && m_dwKind == kind;
    }

    // Tick count (ms) when the event was made; PostEvent stamps it when 0.
    uint32_t GetTime() const { return m_dwTime; }
    void SetTime(uint32_t ms) { m_dwTime = ms; }

    // An explicit dispatch target; null dispatches to the focus window.
    EventTarget GetTarget() const { return m_pTarget; }
    void SetTarget(EventTarget target) { m_pTarget = target; }

    // Parameters: setting a name again replaces it; false when full. A getter
    // gives false, leaving out untouched, when the name is missing or holds
    // another type.
    bool SetInt(uint32_t name, int64_t value);
    bool GetInt(uint32_t name, int64_t* out) const;
    bool SetPtr(uint32_t name, void* value);
    bool GetPtr(uint32_t name, void** out) const;
    bool SetCommand(uint32_t name, const CommandRecord& value);
    bool GetCommand(uint32_t name, CommandRecord* out) const;
    bool SetPoint(uint32_t name, double x, double y);
    bool GetPoint(uint32_t name, double* x, double* y) const;
    bool SetDouble(uint32_t name, double value);
    bool GetDouble(uint32_t name, double* out) const;
    bool HasParam(uint32_t name) const;
    ParamType GetParamType(uint32_t name) const;

private:
    struct Param
    {
        uint32_t name;
        ParamType type;
        int64_t i;
        void* p;
        double x;
        double y;
    };
    Param* Find(uint32_t name);
    const Param* Find(uint32_t name) const;
    Param* Slot(uint32_t name);

    uint32_t m_dwClass;
    uint32_t m_dwKind;
    uint32_t m_dwTime;
    EventTarget m_pTarget;
    int m_nParams;
    Param m_aParams[kMaxParams];
};

// ---- Handlers ------------------------------------------------------------------

struct EventTypeSpec
{
    uint32_t eventClass;
    uint32_t kind;
};

// Returns true when it took the event.
typedef bool (*EventHandlerProc)(Event& event, void* userData);
typedef uint32_t HandlerId;

// Installs a handler for the given types on a target (count 0: every event).
// The newest handler of a target is asked first. 0 on failure.
HandlerId InstallEventHandler(EventTarget target, const EventTypeSpec* types, int count,
                              EventHandlerProc proc, void* userData);
void RemoveEventHandler(HandlerId id);
// Removes every handler of a target (a window that goes away).
void RemoveTargetHandlers(EventTarget target);

// Delivers the event at once to the target's handlers, then, unless taken and
// unless the target is the application, to the application's. kNoErr when a
// handler took it, else kEventNotHandled.
long SendEventToTarget(Event& event, EventTarget target);

// The window that receives dispatched events first (null: the application).
void SetUserFocusTarget(EventTarget target);
EventTarget GetUserFocusTarget();

// Delivers a queued event: to its own target when set, else to the focus target.
long DispatchEvent(Event& event);

// ---- The queue -------------------------------------------------------------------

#define PLAT_EVENT_QUEUE_LIMIT 4096

// Appends an event to the main queue (any thread). kEventQueueFull when the
// queue already holds PLAT_EVENT_QUEUE_LIMIT events.
long PostEvent(const Event& event);

// Main loop only: collects platform events (the pump), then takes the oldest
// queued event, waiting up to timeoutMs for one. False when none came.
bool ReceiveNextEvent(uint32_t timeoutMs, Event* out);

// Removes the queued events of that class and kind; returns how many.
int FlushEvents(uint32_t eventClass, uint32_t kind);
void FlushAllEvents();
size_t PendingEventCount();

// The window layer's hook that moves native events (input, window changes)
// into the queue. Called on the main thread only: by ReceiveNextEvent, by the
// event loop and by Sleep. It never dispatches.
typedef void (*EventPumpProc)();
void SetEventPump(EventPumpProc pump);
void CollectPlatformEvents();

// SIGINT, SIGTERM and SIGHUP become a quit request instead of ending the
// process: the handler only marks the signal, and the next collection of
// platform events (on the main thread) calls proc once for it. Null restores
// the default.
void InstallQuitSignals(void (*proc)());
// Whether such a signal came and was not yet handed to proc.
bool QuitSignalPending();
// How many such signals came since the start (waits that must not outlast a
// quit compare it).
unsigned QuitSignalCount();

// ---- The event loop ------------------------------------------------------------

typedef void (*TimerProc)(void* userData);
typedef uint32_t TimerId;

// A timer of the event loop: fires first after firstDelayMs, then every
// intervalMs (0: once). It fires only inside the event loop, between events.
TimerId InstallEventLoopTimer(uint32_t firstDelayMs, uint32_t intervalMs, TimerProc proc,
                              void* userData);
void RemoveEventLoopTimer(TimerId id);

// Dispatches events and fires timers until QuitApplicationEventLoop; a quit
// asked before the loop began (during start-up) ends it at once.
void RunApplicationEventLoop();
void QuitApplicationEventLoop();
bool IsEventLoopRunning();
// Whether the loop was quit since it began or since the last call; clears it
// (hand-driven runs, which call RunEventLoopOnce themselves).
bool TakeEventLoopQuit();

// One round of the loop: collects, dispatches every event already queued
// and fires the timers that are due, waiting up to maxWaitMs when nothing
// was pending. Returns the number of events and timers served.
int RunEventLoopOnce(uint32_t maxWaitMs);

} // namespace plat
