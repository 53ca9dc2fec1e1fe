// tvtool vkm: runs an image script against a folder standing in for the
// archive and writes the picture as a PNG.
#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekImage/VkmImageDecoder.h"
#include "lib/VekImage/VkmProcessor.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "tools/tvtool/TvSurfacePng.h"

namespace
{

// The script from a file (or stdin), else from the archive.
bool ReadScript(const char* name, CVekRez& rez, std::vector<char>& out)
{
    // A file or stdin wins over an archive item of the same name, since the archive is asked after
    // ReadInput has failed.
    std::vector<unsigned char> bytes;
    if (tvtool::ReadInput(name, bytes))
    {
        out.assign(bytes.begin(), bytes.end());
        return true;
    }
    // The buffer the archive hands back belongs to this function: its bytes are copied into out
    // and then it goes to free.
    void* data = nullptr;
    long size = -1;
    if (!rez.Get(name, &data, &size, nullptr, nullptr))
        return false;
    // An item found without data skips the copy, so size is not used with a null pointer. It still
    // counts as read and leaves out as it was, which for RunScript means an empty script.
    if (data)
        out.assign(static_cast<char*>(data), static_cast<char*>(data) + size);
    std::free(data);
    return true;
}

// Repacks the picture into rows of four bytes a pixel without padding, the layout handed to the
// PNG writer with a stride of w * 4.
bool WritePicture(const CVekPicture& img, const char* path)
{
    const int w = img.GetWidth(), h = img.GetHeight();
    // Alpha is taken from the picture when the global switch is on and the picture has valid
    // alpha; otherwise each pixel is written opaque with 255.
    const bool alpha = g_bUsePNGAlphaMasksInVkms && img.AlphaIsValid();
    std::vector<uint8_t> px((size_t)w * (size_t)h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            // Rows are read in reverse order: with h = 120, output row 0 comes from picture row
            // 119 and output row 119 from picture row 0. The alpha read below has to use the same
            // flipped row.
            uint32_t c = img.GetPixelColor(x, h - 1 - y);
            // With w = 160, the pixel at x 3, y 2 starts at byte (2 * 160 + 3) * 4 = 1292. The
            // cast to size_t keeps the product from overflowing an int.
            uint8_t* p = &px[((size_t)y * w + x) * 4];
            // The lowest byte of the colour goes first: 0x00332211 is stored as 0x11, 0x22, 0x33.
            p[0] = (uint8_t)c;
            p[1] = (uint8_t)(c >> 8);
            p[2] = (uint8_t)(c >> 16);
            p[3] = alpha ? img.AlphaGet(x, h - 1 - y) : 255;
        }
    return DDraw_WritePng(path, px.data(), w, h, w * 4);
}

int RunSurface(const tvtool::Args& a, CVekRez& rez, CVekText& text, const char* script,
               const char* out)
{
    // The decoder gets the addresses of rez and text, which are locals of RunVkm. It is therefore
    // unregistered before this returns, whatever the load gave.
    Vkm_RegisterImageDecoder(&rez, &text);
    // Through the loaders' custom format into a memory surface, as the game loads it.
    int rc = tvtool::WriteLoadedPng(a, script, out, "the script did not run", false);
    Vkm_UnregisterImageDecoder();
    return rc;
}

int RunScript(const tvtool::Args& a, CVekRez& rez, CVekText& text, const char* scriptFile,
              const char* scriptText, const char* out)
{
    std::vector<char> script;
    // RunVkm has made sure that exactly one of scriptText and scriptFile is set, so the else
    // branch can rely on a file name.
    if (scriptText)
        script.assign(scriptText, scriptText + std::strlen(scriptText));
    else if (!ReadScript(scriptFile, rez, script))
        return a.Fail("cannot read %s", scriptFile);
    CVekPicture img;
    CVkmDependancyInformation deps;
    // An empty script is passed as null with length 0, because data() of an empty vector need not
    // point at anything.
    int r = CreateImageFromVkmData(&rez, script.empty() ? nullptr : script.data(),
                                   (long)script.size(), img, 8, 24, &text, &deps, 0);
    // The stream for the report depends on out, as --out may be - and the PNG then takes stdout.
    FILE* report = tvtool::ReportStream(out);
    std::fprintf(report, "result %d\n", r);
    for (const char* p = deps.GetFirstImage(); p; p = deps.GetNextImage())
        std::fprintf(report, "image %s\n", p);
    for (const char* p = deps.GetFirstTextID(); p; p = deps.GetNextTextID())
        std::fprintf(report, "text %s\n", p);
    // This check comes after the report, so a failing script still prints its result and the
    // dependencies gathered up to then.
    if (r < 0 || !img.IsValid())
        return a.Fail("the script failed (result %d)", r);
    tvtool::OutputPath outPath(out);
    // The order matters: a path is obtained, the picture is written to it, and Finish completes
    // the output. A failed step stops the chain, so Finish is not reached after a failed write.
    if (!outPath.Get() || !WritePicture(img, outPath.Get()) || !outPath.Finish())
        return a.Fail("cannot write %s", out);
    std::fprintf(report, "%s: %d x %d\n", out, img.GetWidth(), img.GetHeight());
    return tvtool::kExitOk;
}

int RunVkm(tvtool::Args& a)
{
    tvtool::ArchiveOptions archive;
    const char *scriptFile = nullptr, *scriptText = nullptr, *out = nullptr;
    const char* fontDir = "/usr/share/fonts/truetype/dejavu/";
    std::vector<const char*> infos;
    bool noAlpha = false, surface = false;
    archive.Declare(a);
    a.Text("--script", &scriptFile).Text("-e", &scriptText).Text("--out", &out);
    a.Texts("--info", &infos).Text("--fonts", &fontDir);
    a.Flag("--noalpha", &noAlpha).Flag("--surface", &surface);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // Comparing the two negations catches both wrong cases: with neither source given it is true
    // == true, with both given false == false.
    if (!out || !scriptFile == !scriptText)
        return a.UsageError("give --out and one of --script and -e");
    if (surface && (!scriptFile || tvtool::IsStdio(scriptFile)))
        return a.UsageError("--surface loads the script by its file name: give --script FILE");

    // These locals depend on one another: rez wraps mgr, and text is given info and rez.
    // Destruction runs in reverse, so text goes before what it was given; keep the order of
    // declaration.
    CRezMgr mgr;
    if (!archive.Open(a, mgr))
        return tvtool::kExitFail;
    CVekRezWrapRezMgr rez(&mgr);
    CVekInfo info;
    for (const char* f : infos)
        if (!info.LoadFromFile(f))
            return a.Fail("cannot read %s", f);
    CVekText text;
    text.Init(&info, &rez, fontDir, true);
    // The alpha switch is a global, so its old value is put back after the run. No return may be
    // added between here and the restore.
    unsigned char savedAlpha = g_bUsePNGAlphaMasksInVkms;
    g_bUsePNGAlphaMasksInVkms = noAlpha ? 0 : 1;
    int rc = surface ? RunSurface(a, rez, text, scriptFile, out)
                     : RunScript(a, rez, text, scriptFile, scriptText, out);
    g_bUsePNGAlphaMasksInVkms = savedAlpha;
    return rc;
}

} // namespace

TV_COMMAND("vkm run",
           "[--rez PATH | --data DIR] (--script FILE | -e TEXT) --out FILE.png\n"
           "[--info FILE.vkf]... [--fonts DIR] [--noalpha] [--surface]",
           "run an image script and write its picture as a PNG\n"
           "The archive (--rez PATH: an archive or folder; --data DIR: the data folder's main\n"
           "archive) serves the pictures and scripts it names. --script FILE: a file (- for\n"
           "stdin), else the archive's item; -e TEXT: the script itself. Prints the result and\n"
           "the pictures and texts the script depends on. --info: information files with the\n"
           "script's [font] and [text] records; --fonts: where font files are found;\n"
           "--noalpha: PNG alpha is ignored; --surface: through the surface loaders as the\n"
           "game loads it. --out may be - (stdout).",
           RunVkm);
