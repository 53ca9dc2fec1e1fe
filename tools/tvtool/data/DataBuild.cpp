/*
 * Fills an output folder from a source folder: plain files and fonts are copied, manifest records
 * are rendered, and animation texts are packed. The steps share one Context, which carries the
 * output folder, the loaded fonts and the drawing manager, and which is asked through Claim for
 * the place of each file copied or packed here. Order matters: the English texts and the fonts are
 * read back from their fresh copies, and rendering starts only once both fonts and the in-memory
 * display are ready. The first failure prints a message and ends the work, and Build then returns
 * false.
 */
#include "tools/tvtool/data/DataBuild.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatFile.h"
#include "tools/tvtool/AniText.h"
#include "tools/tvtool/data/DataKinds.h"
#include "tools/tvtool/data/DataLook.h"

namespace fs = std::filesystem;

namespace datagen
{

namespace
{

// Upper limit of 1,048,576 bytes for reading one manifest or one animation text.
const size_t kMaxManifest = 1 << 20;
const char* const kCopyright = "/usr/share/doc/fonts-dejavu-core/copyright";

struct FontFile
{
    const char* system; // file name in the system's font folder
    const char* path;   // archive path
    const char* name;   // font name in the font set
};
// Build asks the font set for these two names, so a renamed entry must be changed there too.
const FontFile kFonts[] = {
    {"DejaVuSans.ttf", "fonts/DejaVuSans.ttf", "Primary"},
    {"DejaVuSans-Bold.ttf", "fonts/DejaVuSans-Bold.ttf", "Title"},
};

// Claim turns the archive path into the file name to write, or refuses it with a reason in err.
bool CopyOne(const fs::path& from, const std::string& path, Context& ctx)
{
    std::string file, err;
    std::error_code ec;
    if (!ctx.Claim(path, &file, err))
    {
        std::fprintf(stderr, "tvtool data build: %s\n", err.c_str());
        return false;
    }
    if (!fs::copy_file(from, file, fs::copy_options::overwrite_existing, ec))
    {
        std::fprintf(stderr, "tvtool data build: cannot copy %s\n", from.c_str());
        return false;
    }
    return true;
}

// The hand-written files, in a fixed order.
bool CopyRez(const fs::path& rez, Context& ctx)
{
    std::error_code ec;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(rez, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file())
            files.push_back(it->path());
    if (ec)
    {
        std::fprintf(stderr, "tvtool data build: cannot read %s\n", rez.c_str());
        return false;
    }
    // Directory iteration has no defined order; sorting makes claims and the first reported error
    // the same on each run.
    std::sort(files.begin(), files.end());
    // The path below rez/ becomes the archive path, so rez/info/lang-english.vkf is claimed as
    // info/lang-english.vkf.
    for (const fs::path& f : files)
        if (!CopyOne(f, fs::relative(f, rez).generic_string(), ctx))
            return false;
    return true;
}

// Besides copying, appends one [font] record per font to fontRecords, from which Build loads the
// font set.
bool CopyFonts(const std::string& dir, Context& ctx, std::string& fontRecords)
{
    for (const FontFile& f : kFonts)
    {
        fs::path from = fs::path(dir) / f.system;
        std::error_code ec;
        if (!fs::is_regular_file(from, ec))
        {
            std::fprintf(
                stderr,
                "tvtool data build: missing system font %s (Debian package fonts-dejavu-core)\n",
                from.c_str());
            return false;
        }
        if (!CopyOne(from, f.path, ctx))
            return false;
        // The record names the copy, not the system's file. With ctx.out "/tmp/d/" the title font
        // gets file=/tmp/d/fonts/DejaVuSans-Bold.ttf, which relies on the slash at the end of
        // ctx.out.
        fontRecords += std::string("[font]\nname=") + f.name + "\nfile=" + ctx.out + f.path + "\n";
    }
    std::error_code ec;
    if (!fs::is_regular_file(kCopyright, ec))
    {
        std::fprintf(stderr, "tvtool data build: missing %s (Debian package fonts-dejavu-core)\n",
                     kCopyright);
        return false;
    }
    return CopyOne(kCopyright, "fonts/DejaVu-copyright.txt", ctx);
}

// The animation programs written as text (ani/PATH.txt), packed into
// PATH.ani.
bool PackAnis(const fs::path& ani, Context& ctx, int* count)
{
    std::error_code ec;
    // The ani folder is optional: without it nothing is packed and the build goes on.
    if (!fs::is_directory(ani, ec))
        return true;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(ani, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".txt")
            files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files)
    {
        // ani/town/flag.txt gives the archive path town/flag.ani.
        std::string path = fs::relative(f, ani).replace_extension(".ani").generic_string();
        std::string text, file, err;
        std::vector<unsigned char> data;
        // The steps stop at the first that fails, so nothing is claimed for a text that does not
        // pack. An err still empty afterwards is reported as a failed read.
        bool ok = plat::ReadWholeFile(f.c_str(), &text, kMaxManifest) &&
                  tvtool::AniPack(text, &data, err) && ctx.Claim(path, &file, err);
        if (ok && !plat::WriteWholeFile(file.c_str(), data.data(), data.size()))
        {
            err = "cannot write " + file;
            ok = false;
        }
        if (!ok)
        {
            std::fprintf(stderr, "tvtool data build: %s: %s\n", f.c_str(),
                         err.empty() ? "cannot read" : err.c_str());
            return false;
        }
        ++*count;
    }
    return true;
}

bool RenderOne(const Record& r, Context& ctx)
{
    std::string err;
    KindFn fn = FindKind(r.kind);
    if (!fn)
        err = "unknown kind [" + r.kind + "] (kinds: " + KindNames() + ")";
    bool ok = fn && fn(r, ctx, err);
    // Must come after the kind's function has run, since reading a parameter is what marks it as
    // known. A misspelt parameter thus fails the build instead of being ignored.
    if (ok && r.Unread())
    {
        err = std::string("[") + r.kind + "] takes no parameter " + r.Unread();
        ok = false;
    }
    if (!ok)
        std::fprintf(stderr, "tvtool data build: %s\n  %s\n", r.Show().c_str(), err.c_str());
    return ok;
}

// Records that lay pictures of other items over their own come last.
bool RenderManifests(const fs::path& gen, Context& ctx, int* count)
{
    // Gathered over all manifests, not per file, so a record may use pictures that a later
    // manifest makes.
    std::vector<Record> later;
    std::error_code ec;
    std::vector<fs::path> manifests;
    for (fs::directory_iterator it(gen, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file() && it->path().extension() == ".vkf")
            manifests.push_back(it->path());
    std::sort(manifests.begin(), manifests.end());
    for (const fs::path& m : manifests)
    {
        std::string text, err;
        std::vector<Record> records;
        if (!plat::ReadWholeFile(m.c_str(), &text, kMaxManifest) ||
            !ReadManifest(text, m.filename().string(), &records, err))
        {
            std::fprintf(stderr, "tvtool data build: %s\n",
                         err.empty() ? ("cannot read " + m.string()).c_str() : err.c_str());
            return false;
        }
        for (const Record& r : records)
        {
            // The record is copied because the records vector ends with this manifest's turn of
            // the loop.
            if (HasPictures(r))
            {
                later.push_back(r);
                continue;
            }
            if (!RenderOne(r, ctx))
                return false;
            ++*count;
        }
    }
    // Deferred records keep the order they were found in, so one that needs another deferred
    // record's picture has to follow it.
    for (const Record& r : later)
    {
        if (!RenderOne(r, ctx))
            return false;
        ++*count;
    }
    return true;
}

} // namespace

bool Build(const BuildOptions& o)
{
    std::error_code ec;
    fs::path src(o.src), rez = src / "rez", gen = src / "gen";
    if (!fs::is_directory(rez, ec) || !fs::is_directory(gen, ec))
    {
        std::fprintf(stderr, "tvtool data build: %s holds no rez/ and gen/ folders\n",
                     o.src.c_str());
        return false;
    }
    // A folder that does not exist yet passes and is created below; an existing one must be empty.
    if (fs::exists(o.out, ec) && !fs::is_empty(o.out, ec))
    {
        std::fprintf(stderr, "tvtool data build: %s is not empty\n", o.out.c_str());
        return false;
    }
    fs::create_directories(o.out, ec);
    Context ctx;
    // An absolute path keeps the font records valid whatever the current folder; the slash is
    // added because archive paths are simply appended.
    ctx.out = fs::absolute(o.out, ec).string();
    if (ctx.out.back() != '/')
        ctx.out += '/';
    std::string fontRecords;
    if (!CopyRez(rez, ctx) || !CopyFonts(o.fonts, ctx, fontRecords))
        return false;
    // Needs CopyRez to have run. If the file does not load, the build carries on without the
    // names.
    CVekInfo texts;
    if (texts.LoadFromFile((ctx.out + "info/lang-english.vkf").c_str()))
        ctx.runTogether = RunTogetherNames(texts);

    CVekInfo info;
    info.LoadFromBuf(fontRecords.c_str(), (long)fontRecords.size());
    CVekText fonts;
    fonts.Init(&info, nullptr, nullptr, true);
    // Asking for both fonts now stops the build before any record is drawn with a font that is not
    // there.
    if (!fonts.GetFont("Title") || !fonts.GetFont("Primary"))
    {
        std::fprintf(stderr, "tvtool data build: the fonts do not load\n");
        return false;
    }
    ctx.fonts = &fonts;

    CDDrawBackend* previous = DDraw_GetBackend();
    // Set before the manager is initialised, so that it draws in memory and needs no screen.
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    int count = 0;
    bool ok = false;
    {
        // The inner block destroys the manager before the previous backend is put back. ctx.draw
        // points at it and must not be used after the block.
        CDirectDrawMgr mgr;
        if (!mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL))
            std::fprintf(stderr, "tvtool data build: display set-up failed (%lu)\n",
                         mgr.GetInitError());
        else
        {
            ctx.draw = &mgr;
            ok = RenderManifests(gen, ctx, &count) && PackAnis(src / "ani", ctx, &count);
        }
        std::string err;
        // Runs after a failed render as well, and can itself turn a good build into a failed one.
        if (!ctx.Finish(err))
        {
            std::fprintf(stderr, "tvtool data build: %s\n", err.c_str());
            ok = false;
        }
        mgr.Term(0);
    }
    DDraw_SetBackend(previous);
    // count adds up rendered records and packed animations; copied files show only in the number
    // of files.
    if (ok)
        std::printf("%zu files, %d generated records\n", ctx.written.size(), count);
    return ok;
}

} // namespace datagen
