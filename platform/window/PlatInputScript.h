// Hand-driven runs: a script of synthetic input and a runner that plays it
// tick by tick on the hand-driven clock.
//
// Script lines, one event each, posted at the start of their tick (ticks
// count from 1):
//   TICK move X Y
//   TICK ldown|lup|rdown|rup X Y [shift] [ctrl] [clicks N]
//   TICK key NAME|CODE [CHAR] [shift] [ctrl]   (a press and a release)
//   TICK type TEXT                             (a key for each character)
//   TICK activate 0|1
//   TICK close                                 (the quit request)
//   TICK command ID [PARAM]
// X and Y are picture pixels. A runner that knows names for ids lets ID be
// one (see SetIdNames). NAME is a key name of PlatInput.h ("Return",
// "F1", "A", ...), CODE a Mac virtual key code; CHAR is one character, or a
// character code of two or more digits; without it the key's own character.
// A line may start with "at MS" in place of its tick: the tick whose span of
// the runner's tick length holds that time (at 0 is tick 1).
// '#' starts a comment. A runner may add verbs of its own.
#pragma once

#include <string>
#include <vector>

namespace plat
{

class InputScript
{
public:
    typedef std::vector<std::string> Args; // the words after the verb
    // Checks the arguments (run false, error set on refusal) or performs
    // the line (run true).
    typedef bool (*VerbProc)(const Args& args, bool run, std::string* error, void* userData);

    // The length of a tick for "at MS" lines (set before parsing; default
    // kTickMs).
    void SetTickMs(unsigned ms) { m_tickMs = ms ? ms : 1; }

    // Finds the id a name stands for; false when the name is unknown.
    typedef bool (*IdNameProc)(const std::string& name, long* id);
    // The names a command line's ID may be given by (set before parsing).
    void SetIdNames(IdNameProc find) { m_findId = find; }

    // Adds a verb before parsing; a known verb cannot be replaced.
    bool AddVerb(const char* verb, VerbProc proc, void* userData);

    // Parses a whole script, replacing what was held. On failure nothing is
    // held and error reads "line N: ...".
    bool Parse(const std::string& text, std::string* error);
    bool LoadFile(const char* path, std::string* error);

    // Posts the events of one tick in script order; returns how many lines ran.
    int PostTick(unsigned tick) const;
    unsigned GetLastTick() const;
    size_t GetCount() const { return m_lines.size(); }

private:
    struct Line
    {
        unsigned tick;
        int verb; // index into m_verbs
        Args args;
    };
    struct Verb
    {
        std::string name;
        VerbProc proc;
        void* userData;
    };
    void AddBuiltIns();
    const Verb* FindVerb(const std::string& name, int* index) const;

    std::vector<Verb> m_verbs;
    IdNameProc m_findId = nullptr;
    unsigned m_tickMs = 25;
    std::vector<Line> m_lines; // in tick order, script order within a tick
};

// Runs up to `ticks` ticks on the hand-driven clock (turned on when off):
// per tick the script's events, 25 ms, then one round of the event loop.
// onTick is told each tick's number before its events. Stops early when the
// event loop is quit. Returns the number of ticks run.
unsigned RunTicks(unsigned ticks, const InputScript* script,
                  void (*onTick)(unsigned tick, void* userData) = nullptr,
                  void* userData = nullptr);

// The length of a tick in milliseconds.
constexpr unsigned kTickMs = 25;

} // namespace plat
