// tvtool data: the kinds of generated items. A kind turns one manifest record
// into files under the output folder; a source file per kind registers it:
//
//     static bool RenderScreen(const Record& r, Context& ctx, std::string& err);
//     DATA_KIND(screen, RenderScreen);
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "tools/tvtool/data/DataRecord.h"

class CDirectDrawMgr;
class CVekText;

namespace datagen
{

// A building's name of more than one word as its button writes it ("Stone
// Mason") and the same words run together in lower case ("stonemason").
struct RunTogetherName
{
    std::string joined, name;
};

struct Context
{
    std::string out;                          // output folder, ending in "/"
    CDirectDrawMgr* draw = nullptr;           // the memory device pictures are drawn on
    CVekText* fonts = nullptr;                // "Title" and "Primary", from the copied fonts
    std::set<std::string> written;            // archive paths written so far, upper case
    std::map<std::string, std::string> files; // their files, by the upper-case path
    // The buildings' names of more than one word: a drawn text names a
    // building as its button does.
    std::vector<RunTogetherName> runTogether;

    // Claims an archive path for a new file: checks its name, refuses a second
    // file of the same archive name, makes its folders. The file's full path
    // goes to *file; a picture of a folder the game loads on demand gets the
    // delay-load mark "-IL" in its name there.
    bool Claim(const std::string& path, std::string* file, std::string& err);
    // The file of an archive path written so far (with its delay-load mark
    // when it has one); false when nothing wrote that path.
    bool FileOf(const std::string& path, std::string* file) const;

    // Work that writes only files already claimed runs beside the rest of the
    // build on a few worker threads; it gives the reason it failed, or "".
    // Finish waits for all of it; false with the first reason.
    void Defer(std::function<std::string()> work);
    bool Finish(std::string& err);
    ~Context();

private:
    void Work();

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::function<std::string()>> m_queue;
    std::vector<std::thread> m_workers;
    bool m_closed = false;
    std::string m_failed;
};

typedef bool (*KindFn)(const Record& r, Context& ctx, std::string& err);

struct KindRegistrar
{
    KindRegistrar(const char* name, KindFn fn);
};

// The kind of that name (case ignored), or null.
KindFn FindKind(const std::string& name);
std::string KindNames();

// Shared reading of record values.
struct Colour;
bool RecordColour(const Record& r, const char* name, const char* def, Colour* out,
                  std::string& err);
// "path" of a record: a folder (pictures named by frame go inside) or a file.
bool RecordPath(const Record& r, bool file, std::string* out, std::string& err);

} // namespace datagen

#define DATA_KIND(name, fn) static ::datagen::KindRegistrar s_dataKind_##name(#name, fn)
