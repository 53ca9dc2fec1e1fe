/*
 * Holds the table of record kinds and the context their functions write through. Registrars fill
 * the name-to-function table, which FindKind and KindNames read. Claim turns an archive path into
 * a full file path and books it in `written` and `files`; FileOf later reads `files` under the
 * same key. Work given to Defer passes through a locked queue to worker threads, and Finish closes
 * the queue, joins them and hands back the first failure, so call it after the last Defer.
 */
#include "tools/tvtool/data/DataKinds.h"

#include <cctype>
#include <cstring>
#include <system_error>
#include <filesystem>
#include <strings.h>

#include "tools/tvtool/data/DataPalette.h"

namespace datagen
{

namespace
{

// Ordering by strcasecmp makes "Screen" and "screen" the same key.
struct NoCase
{
    bool operator()(const std::string& a, const std::string& b) const
    {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    }
};

std::map<std::string, KindFn, NoCase>& Kinds()
{
    // Built on the first call, so registrars that run during static initialisation find the table
    // ready whatever order the source files start in.
    static std::map<std::string, KindFn, NoCase> s_kinds;
    return s_kinds;
}

// Folders (and those below them) whose pictures the game loads one at a time
// when it first shows them: their pictures get the delay-load mark, so the
// start-up's loading of the whole tree passes them over.
const char* const kOnDemandFolders[] = {
    "GAME/IMAGES/TIPS/",
    "GAME/IMAGES/MESSAGEBOXES/",
    "GAME/IMAGES/POPUPTIPS/DIALOGS/",
    "GAME/IMAGES/SIGNS/GOALS/",
    "GAME/IMAGES/SIGNS/GIFTS/",
    "GAME/IMAGES/MESSAGEBOXHEADERS/HIGHSCORES/",
};

// The path with "-IL" before a picture's extension when its folder is loaded
// on demand and it has no mark yet.
std::string WithDelayMark(const std::string& path, const std::string& upper)
{
    // Offsets found in `upper` are used on `path`, so both must be the same text with the same
    // length: "GAME/IMAGES/TIPS/01.png" becomes "GAME/IMAGES/TIPS/01-IL.png".
    const size_t dot = upper.rfind('.');
    if (dot == std::string::npos || upper.compare(dot, std::string::npos, ".PNG") != 0)
        return path;
    bool onDemand = false;
    for (const char* folder : kOnDemandFolders)
        onDemand = onDemand || upper.compare(0, std::strlen(folder), folder) == 0;
    const size_t slash = upper.rfind('/');
    // The mark is looked for in the file name alone; one in a folder's name does not count.
    const std::string name = upper.substr(slash + 1);
    if (!onDemand || name.find("-IL") != std::string::npos || name.find("_IL") != std::string::npos)
        return path;
    return path.substr(0, dot) + "-IL" + path.substr(dot);
}

} // namespace

KindRegistrar::KindRegistrar(const char* name, KindFn fn)
{
    // Plain assignment: a name registered twice keeps the function that came last.
    Kinds()[name] = fn;
}

KindFn FindKind(const std::string& name)
{
    auto it = Kinds().find(name);
    return it == Kinds().end() ? nullptr : it->second;
}

std::string KindNames()
{
    std::string s;
    for (auto& k : Kinds())
        s += (s.empty() ? "" : " ") + k.first;
    return s;
}

void Context::Defer(std::function<std::string()> work)
{
    const size_t kWorkers = 3;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_queue.push_back(std::move(work));
    }
    m_wake.notify_one();
    // A thread is added per call until there are three. `m_workers` is touched without the lock,
    // so Defer and Finish belong to one thread.
    if (m_workers.size() < kWorkers)
        m_workers.emplace_back(&Context::Work, this);
}

void Context::Work()
{
    for (;;)
    {
        std::function<std::string()> work;
        {
            std::unique_lock<std::mutex> hold(m_lock);
            m_wake.wait(hold, [this] { return m_closed || !m_queue.empty(); });
            // The wait ended with nothing queued, so the context is closed. A closed queue that
            // still holds work is emptied first.
            if (m_queue.empty())
                return;
            work = std::move(m_queue.front());
            m_queue.pop_front();
        }
        // Runs without the lock, so other workers can take work and Defer can add it meanwhile.
        std::string err = work();
        std::lock_guard<std::mutex> hold(m_lock);
        if (m_failed.empty())
            m_failed = err;
    }
}

bool Context::Finish(std::string& err)
{
    {
        // Set under the lock, or a worker between its test and its sleep could miss the wake-up
        // and the join would hang.
        std::lock_guard<std::mutex> hold(m_lock);
        m_closed = true;
    }
    m_wake.notify_all();
    for (std::thread& t : m_workers)
        t.join();
    // Lets Finish run again, as the destructor does, with nothing left to join and the same
    // result.
    m_workers.clear();
    err = m_failed;
    return m_failed.empty();
}

Context::~Context()
{
    // Joins the workers before the members they use go away; destroying a joinable std::thread
    // ends the program.
    std::string err;
    Finish(err);
}

bool Context::Claim(const std::string& given, std::string* file, std::string& err)
{
    if (!CheckArchivePath(given, true, err))
        return false;
    std::string upper = given;
    for (char& c : upper)
        c = (char)std::toupper((unsigned char)c);
    const std::string path = WithDelayMark(given, upper);
    // The mark is already upper case, so `upper` stays the upper-case form of `path`.
    if (path != given)
        upper = WithDelayMark(upper, upper);
    // The town's backgrounds are named by their map, not by a frame.
    const bool background = upper.compare(0, 19, "MAPS/IMAGES/BKGNDS/") == 0;
    // Information files beside the pictures (a folder's cover sprites) are
    // named freely.
    const bool info = upper.size() > 4 && upper.compare(upper.size() - 4, 4, ".VKF") == 0;
    if (path.find("/IMAGES/") != std::string::npos && !background && !info &&
        !CheckFrameName(path, err))
        return false;
    if (!written.insert(upper).second)
    {
        err = path + " is made twice (archive names ignore case)";
        return false;
    }
    *file = out + path;
    files[upper] = *file;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(*file).parent_path(), ec);
    if (ec)
    {
        err = "cannot make the folder of " + *file;
        return false;
    }
    return true;
}

bool Context::FileOf(const std::string& given, std::string* file) const
{
    std::string upper = given;
    for (char& c : upper)
        c = (char)std::toupper((unsigned char)c);
    // Adds the mark as Claim did, so a caller may give the path with or without it.
    auto it = files.find(WithDelayMark(upper, upper));
    if (it == files.end())
        return false;
    *file = it->second;
    return true;
}

bool RecordColour(const Record& r, const char* name, const char* def, Colour* out, std::string& err)
{
    std::string v = r.Str(name, def);
    if (PaletteColour(v, out))
        return true;
    err = std::string(name) + "=" + v + " is not in the palette (" + PaletteNames() + ")";
    return false;
}

bool RecordPath(const Record& r, bool file, std::string* out, std::string& err)
{
    *out = r.Str("path");
    // FramePath puts in its own slash, so "A/B/" is kept as "A/B"; a path of slashes alone ends as
    // "no path".
    while (!out->empty() && out->back() == '/')
        out->pop_back();
    if (out->empty())
    {
        err = "no path";
        return false;
    }
    return CheckArchivePath(*out, file, err);
}

} // namespace datagen
