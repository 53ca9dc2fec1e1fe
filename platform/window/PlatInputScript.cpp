/*
 * Plays written lines of input as events on numbered ticks. Parse splits the text into lines,
 * finds each verb's procedure and calls it with run false, so bad arguments are refused before
 * anything is posted. Accepted lines are sorted by tick and held with an index into the verb
 * table. PostTick later calls the same procedures with run true, and RunTicks does so once a tick,
 * moving the hand-driven clock and the event loop along. Verbs and names must therefore be set up
 * before parsing.
 */
#include "platform/window/PlatInputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <sstream>

#include "platform/PlatEvents.h"
#include "platform/PlatFile.h"
#include "platform/PlatText.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatWindow.h"

namespace plat
{

namespace
{

// Takes decimal numbers only, and the whole word must be the number: "12x" is refused. On refusal
// *out keeps its old value.
bool ToLong(const std::string& s, long low, long high, long* out)
{
    if (s.empty())
        return false;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != 0 || v < low || v > high)
        return false;
    *out = v;
    return true;
}

// Returns false in every case, so a caller can set the message and refuse in one statement. The
// error may be null, as it is when PostTick runs a line.
bool Fail(std::string* error, const std::string& text)
{
    if (error)
        *error = text;
    return false;
}

// The optional words of a mouse or key line from index `from` on.
bool ReadFlags(const InputScript::Args& a, size_t from, bool clicks, uint32_t* mods, long* count,
               std::string* error)
{
    *mods = 0;
    *count = 1;
    // Flags may come in any order. "clicks" needs a number from 1 to 255 after it, which the extra
    // i++ steps over; without one, or on a key line, it is refused as unexpected.
    for (size_t i = from; i < a.size(); i++)
    {
        if (a[i] == "shift")
            *mods |= kModShift;
        else if (a[i] == "ctrl")
            *mods |= kModControl;
        else if (clicks && a[i] == "clicks" && i + 1 < a.size() && ToLong(a[i + 1], 1, 255, count))
            i++;
        else
            return Fail(error, "unexpected \"" + a[i] + "\"");
    }
    return true;
}

bool DoMove(const InputScript::Args& a, bool run, std::string* error, void*)
{
    long x, y;
    if (a.size() != 2 || !ToLong(a[0], -100000, 100000, &x) || !ToLong(a[1], -100000, 100000, &y))
        return Fail(error, "move takes X Y");
    if (run)
        PostMouseMove((int)x, (int)y);
    return true;
}

bool DoButton(const InputScript::Args& a, bool run, std::string* error, void* which)
{
    // which: 1 left down, 2 left up, 3 right down, 4 right up
    long x, y, clicks;
    uint32_t mods;
    if (a.size() < 2 || !ToLong(a[0], -100000, 100000, &x) || !ToLong(a[1], -100000, 100000, &y))
        return Fail(error, "a button line takes X Y [shift] [ctrl] [clicks N]");
    if (!ReadFlags(a, 2, true, &mods, &clicks, error))
        return false;
    if (run)
    {
        int w = (int)(intptr_t)which;
        // Odd values press and even ones release; 1 and 2 are button 1, 3 and 4 button 2. So
        // "rdown", held as 3, presses button 2.
        PostMouseButton(w == 1 || w == 3, w <= 2 ? 1 : 2, (int)x, (int)y, (int)clicks, mods);
    }
    return true;
}

// A word that is one character as a whole stands for itself, so "7" is the digit's character (55),
// while "65" is read as a code and gives 'A'.
bool ReadChar(const std::string& s, int* ch)
{
    uint32_t cp = 0;
    unsigned char roman = 0;
    if (DecodeUtf8(s.c_str(), &cp) == (int)s.size() && UnicodeToMacRoman(cp, &roman))
    {
        *ch = roman;
        return true;
    }
    long v;
    if (s.size() >= 2 && ToLong(s, 0, 255, &v))
    {
        *ch = (int)v;
        return true;
    }
    return false;
}

bool DoKey(const InputScript::Args& a, bool run, std::string* error, void*)
{
    if (a.empty())
        return Fail(error, "key takes NAME|CODE [CHAR] [shift] [ctrl]");
    int code = MacKeyCodeFromName(a[0].c_str());
    if (code < 0)
        return Fail(error, "unknown key \"" + a[0] + "\"");
    size_t next = 1;
    int ch = -1;
    // The second word is a character unless it is a flag; next then tells ReadFlags where the
    // flags begin.
    if (a.size() > 1 && a[1] != "shift" && a[1] != "ctrl")
    {
        if (!ReadChar(a[1], &ch))
            return Fail(error, "bad character \"" + a[1] + "\"");
        next = 2;
    }
    uint32_t mods;
    long unused;
    if (!ReadFlags(a, next, false, &mods, &unused, error))
        return false;
    // Everything that can be refused comes above this point, so Parse reports it and a checking
    // call posts nothing.
    if (!run)
        return true;
    if (ch < 0)
    {
        // With no character given, the key's own is used; Shift turns 'a' (97) into 'A' (65). A
        // character given in the script is posted unchanged.
        ch = MacKeyDefaultChar(code);
        if (ch >= 'a' && ch <= 'z' && (mods & kModShift))
            ch -= 32;
    }
    // Modifiers go down before the key and come up after it in reverse order, as a hand would do
    // it.
    if (mods & kModShift)
        PostKey(true, kKeyShift, 0, mods);
    if (mods & kModControl)
        PostKey(true, kKeyControl, 0, mods);
    PostKey(true, code, ch, mods);
    PostKey(false, code, ch, mods);
    if (mods & kModControl)
        PostKey(false, kKeyControl, 0, 0);
    if (mods & kModShift)
        PostKey(false, kKeyShift, 0, 0);
    return true;
}

// Each character of the words (one blank between them) as a key press and
// release carrying it; letters and digits on their own keys.
bool DoType(const InputScript::Args& a, bool run, std::string* error, void*)
{
    if (a.empty())
        return Fail(error, "type takes TEXT");
    if (!run)
        return true;
    std::string text;
    // The line was split at blanks, so a run of several blanks in the script is typed as one.
    for (const std::string& w : a)
        text += (text.empty() ? "" : " ") + w;
    for (unsigned char c : text)
    {
        char name[2] = {(char)std::toupper(c), 0};
        // Key names are looked up in upper case: 'a' and 'A' both use the key "A", and the event
        // carries the character as written.
        int code = std::isalnum(c) ? MacKeyCodeFromName(name) : -1;
        // Other characters, such as '!', borrow the "A" key; only the character they carry tells
        // them apart.
        if (code < 0)
            code = MacKeyCodeFromName(c == ' ' ? "Space" : "A");
        PostKey(true, code, c, 0);
        PostKey(false, code, c, 0);
    }
    return true;
}

bool DoActivate(const InputScript::Args& a, bool run, std::string* error, void*)
{
    long v;
    if (a.size() != 1 || !ToLong(a[0], 0, 1, &v))
        return Fail(error, "activate takes 0 or 1");
    if (run)
        PostActivation(v != 0);
    return true;
}

bool DoClose(const InputScript::Args& a, bool run, std::string* error, void*)
{
    if (!a.empty())
        return Fail(error, "close takes nothing");
    if (run)
        PostQuitRequest();
    return true;
}

bool DoCommand(const InputScript::Args& a, bool run, std::string* error, void*)
{
    // The parameter is 0 when left out. A negative one wraps in the cast: -1 is posted as
    // 0xFFFFFFFF.
    long id, param = 0;
    if (a.empty() || a.size() > 2 || !ToLong(a[0], 0, 0xFFFFFFFFL, &id) ||
        (a.size() == 2 && !ToLong(a[1], -0x80000000L, 0xFFFFFFFFL, &param)))
        return Fail(error, "command takes ID [PARAM]");
    if (run)
        PostCommandEvent((uint32_t)id, (uint32_t)param);
    return true;
}

} // namespace

void InputScript::AddBuiltIns()
{
    // Both AddVerb and Parse call this, so the built-in verbs enter once and ahead of a runner's
    // own.
    if (!m_verbs.empty())
        return;
    m_verbs.push_back({"move", DoMove, nullptr});
    m_verbs.push_back({"ldown", DoButton, (void*)1});
    m_verbs.push_back({"lup", DoButton, (void*)2});
    m_verbs.push_back({"rdown", DoButton, (void*)3});
    m_verbs.push_back({"rup", DoButton, (void*)4});
    m_verbs.push_back({"key", DoKey, nullptr});
    m_verbs.push_back({"type", DoType, nullptr});
    m_verbs.push_back({"activate", DoActivate, nullptr});
    m_verbs.push_back({"close", DoClose, nullptr});
    m_verbs.push_back({"command", DoCommand, nullptr});
}

// The index is written only on a find. The pointer holds until m_verbs grows, which is why a Line
// keeps the index.
const InputScript::Verb* InputScript::FindVerb(const std::string& name, int* index) const
{
    for (size_t i = 0; i < m_verbs.size(); i++)
        if (m_verbs[i].name == name)
        {
            *index = (int)i;
            return &m_verbs[i];
        }
    return nullptr;
}

bool InputScript::AddVerb(const char* verb, VerbProc proc, void* userData)
{
    AddBuiltIns();
    int index;
    if (!verb || !verb[0] || !proc || FindVerb(verb, &index))
        return false;
    m_verbs.push_back({verb, proc, userData});
    return true;
}

bool InputScript::Parse(const std::string& text, std::string* error)
{
    AddBuiltIns();
    // Lines gather in a local list and are swapped in at the end, so a refusal halfway leaves the
    // script empty.
    m_lines.clear();
    std::istringstream in(text);
    std::string raw;
    std::vector<Line> lines;
    for (int number = 1; std::getline(in, raw); number++)
    {
        // The cut comes before the split into words, so no argument can hold a '#'. Blank and
        // comment lines still count in the line numbers of errors.
        std::string body = raw.substr(0, raw.find('#'));
        std::istringstream words(body);
        Args a;
        for (std::string w; words >> w;)
            a.push_back(w);
        if (a.empty())
            continue;
        std::string where = "line " + std::to_string(number) + ": ";
        long tick;
        size_t first = 1;
        if (a[0] == "at")
        {
            // A time: the tick whose span holds it.
            long ms;
            if (a.size() < 2 || !ToLong(a[1], 0, 0x7FFFFFFF, &ms))
                return Fail(error, where + "at takes a time in milliseconds (0 or more)");
            // With 25 ms ticks, 0 to 24 give tick 1 and 25 gives tick 2. SetTickMs never stores 0,
            // so the division holds.
            tick = ms / (long)m_tickMs + 1;
            first = 2;
        }
        else if (!ToLong(a[0], 1, 0x7FFFFFFF, &tick))
            return Fail(error, where + "a line starts with its tick (1 or more) or at MS");
        if (a.size() <= first)
            return Fail(error, where + "no event");
        Line line;
        line.tick = (unsigned)tick;
        const Verb* verb = FindVerb(a[first], &line.verb);
        if (!verb)
            return Fail(error, where + "unknown event \"" + a[first] + "\"");
        line.args.assign(a.begin() + (long)first + 1, a.end());
        // A command given by name is held as its number.
        long id;
        // The name is replaced before the check below, since DoCommand reads only numbers. A word
        // that starts with a digit is never looked up.
        if (m_findId && verb->proc == DoCommand && !line.args.empty() &&
            !std::isdigit((unsigned char)line.args[0][0]))
        {
            if (!m_findId(line.args[0], &id))
                return Fail(error, where + "unknown command name \"" + line.args[0] + "\"");
            line.args[0] = std::to_string(id);
        }
        std::string why;
        if (!verb->proc(line.args, false, &why, verb->userData))
            return Fail(error, where + why);
        lines.push_back(line);
    }
    // The sort must be stable to keep script order within a tick, and PostTick relies on the tick
    // order to stop early.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.tick < b.tick; });
    m_lines.swap(lines);
    return true;
}

bool InputScript::LoadFile(const char* path, std::string* error)
{
    std::string text;
    if (!ReadWholeFile(path, &text, static_cast<size_t>(-1)))
        return Fail(error, std::string("cannot read ") + (path ? path : ""));
    return Parse(text, error);
}

int InputScript::PostTick(unsigned tick) const
{
    int ran = 0;
    for (const Line& line : m_lines)
    {
        if (line.tick < tick)
            continue;
        if (line.tick > tick)
            break;
        const Verb& v = m_verbs[line.verb];
        // The result is ignored because Parse already had these arguments checked. A runner's own
        // verb must also accept a null error here.
        v.proc(line.args, true, nullptr, v.userData);
        ran++;
    }
    return ran;
}

unsigned InputScript::GetLastTick() const
{
    return m_lines.empty() ? 0 : m_lines.back().tick;
}

unsigned RunTicks(unsigned ticks, const InputScript* script,
                  void (*onTick)(unsigned tick, void* userData), void* userData)
{
    if (!IsManualClock())
        SetManualClock(true, TickMs());
    // Drops a quit left from before the run, which would otherwise end it after its first tick.
    TakeEventLoopQuit();
    // Keeps the real mouse, keyboard and focus events out while the script plays; the former
    // setting is put back at the end.
    bool wasScripted = SetScriptedInput(true);
    unsigned done = 0;
    while (done < ticks)
    {
        // Counted before the work, so the tick in which the loop quits is included: a quit in tick
        // 3 returns 3.
        unsigned tick = ++done;
        if (onTick)
            onTick(tick, userData);
        if (script)
            script->PostTick(tick);
        // The clock moves after the events are posted and before the loop runs, so the loop
        // handles them at the end of the tick's 25 ms.
        AdvanceManualClock(kTickMs);
        RunEventLoopOnce(0);
        if (TakeEventLoopQuit())
            break;
    }
    SetScriptedInput(wasScripted);
    return done;
}

} // namespace plat
