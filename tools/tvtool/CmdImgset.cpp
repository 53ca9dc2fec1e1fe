// tvtool imgset ls --rez PATH FOLDER PREFIX [--no-delay]
// tvtool imgset draw --rez PATH FOLDER PREFIX --out F.png [--page WxH] [--no-delay] SPRITE...
// Loads the folder tree of an archive (or a folder) into image sets as the
// game does (PNG alpha switches on, magenta source key, prefix + "_" +
// folder). ls prints a line per set: name, first and last index, table
// size, valid images, delay-load marker (1/0). draw puts the sprites, in
// order, on a blank black page of the memory device, writes the page as PNG
// and prints each sprite's location record.
//
// SPRITE: SET,INDEX,X,Y[,adj=AX/AY][,flags=NAME+NAME|N][,alpha=N][,clip=L/T/R/B]
// with the flag names hidden, mirror, invert, blink, alpha, custom, recolor,
// additive.
#include "tools/tvtool/TvArgs.h"

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/Page.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/window/PlatInput.h"
#include "lib/VekImage/PngAlphaSwitches.h"
#include "tools/tvtool/TvSurfaceRows.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{

struct ImgsetArgs
{
    // Both paths are borrowed from the parsed arguments and stay null when the option is missing,
    // which ParseArgs refuses for the ones a command needs.
    const char* rez = nullptr;
    const char* out = nullptr;
    int pageW = 64;
    int pageH = 48;
    bool noDelay = false;
    // FOLDER, PREFIX, then for draw the sprite texts from index 2 on.
    std::vector<std::string> pos;
};

bool ParseInt(const std::string& text, long lo, long hi, int* out)
{
    if (text.empty())
        return false;
    // strtol sets errno on overflow but does not clear it on success, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 0);
    if (errno || *end || v < lo || v > hi)
        return false;
    *out = (int)v;
    return true;
}

// Numbers separated by '/'.
bool ParseInts(const std::string& text, long lo, long hi, std::vector<int>* out, size_t n)
{
    std::stringstream ss(text);
    std::string part;
    out->clear();
    // An empty part between two separators, as in "1//2", reaches ParseInt as empty text and is
    // refused. The count is checked at the end, so a clip with three numbers fails too.
    while (std::getline(ss, part, '/'))
    {
        int v;
        if (!ParseInt(part, lo, hi, &v))
            return false;
        out->push_back(v);
    }
    return out->size() == n;
}

// The options of both commands and at least minCount positional arguments;
// false after the usage error.
bool ParseArgs(tvtool::Args& args, size_t minCount, size_t maxCount, ImgsetArgs* a)
{
    // minCount also tells the commands apart: ls passes 2 and draw passes 3, so the tests for more
    // than 2 cover the options that only draw has.
    const char* page = nullptr;
    args.Text("--rez", &a->rez).Flag("--no-delay", &a->noDelay);
    if (minCount > 2)
        args.Text("--out", &a->out).Text("--page", &page);
    if (!args.Parse(minCount, maxCount))
        return false;
    if (!a->rez || (minCount > 2 && !a->out))
    {
        args.UsageError(minCount > 2 ? "--rez and --out are needed" : "--rez is needed");
        return false;
    }
    if (page)
    {
        std::string size = page;
        size_t x = size.find('x');
        // The text splits at the first x: "64x48" gives 64 and 48, while "64x48x2" leaves "48x2"
        // for the height and is refused. Without --page the defaults in ImgsetArgs stand.
        if (x == std::string::npos || !ParseInt(size.substr(0, x), 1, 4096, &a->pageW) ||
            !ParseInt(size.substr(x + 1), 1, 4096, &a->pageH))
        {
            args.UsageError("--page: '%s' is not WxH from 1x1 to 4096x4096", page);
            return false;
        }
    }
    for (size_t i = 0; i < args.Count(); ++i)
        a->pos.push_back(args[i]);
    return true;
}

// One parsed SPRITE argument. An alpha of -1 means none was given, so Draw leaves the sprite's own
// value, and rcClip counts only when clip is set.
struct SpriteSpec
{
    std::string set;
    int index = 0, x = 0, y = 0;
    int adjX = 0, adjY = 0;
    DWORD flags = 0;
    int alpha = -1;
    bool clip = false;
    RECT rcClip{};
};

// A number is tried first and taken as the raw flag bits. Otherwise the text is split at '+' and
// the bits are joined, so "mirror+alpha" sets two of them. One unknown name refuses the whole
// text, and flags may then hold part of it.
bool ParseFlags(const std::string& text, DWORD* flags)
{
    int n;
    if (ParseInt(text, 0, INT_MAX, &n))
    {
        *flags = (DWORD)n;
        return true;
    }
    static const struct
    {
        const char* name;
        DWORD bit;
    } names[] = {{"hidden", DRAWFLAG_HIDDEN},   {"mirror", DRAWFLAG_MIRROR},
                 {"invert", DRAWFLAG_INVERT},   {"blink", DRAWFLAG_BLINK},
                 {"alpha", DRAWFLAG_ALPHA},     {"custom", DRAWFLAG_CUSTOM},
                 {"recolor", DRAWFLAG_RECOLOR}, {"additive", DRAWFLAG_ADDITIVE}};
    std::stringstream ss(text);
    std::string part;
    *flags = 0;
    while (std::getline(ss, part, '+'))
    {
        bool known = false;
        for (const auto& f : names)
            if (part == f.name)
                *flags |= f.bit, known = true;
        if (!known)
            return false;
    }
    return true;
}

bool ParseSprite(const std::string& text, SpriteSpec* s)
{
    std::vector<std::string> parts;
    std::stringstream ss(text);
    std::string part;
    while (std::getline(ss, part, ','))
        parts.push_back(part);
    const long big = 1000000;
    // "A,2,10,5,adj=1/2" gives set A, index 2, position 10,5 and adjustment 1,2. The first four
    // parts are required and go by position; the rest go by key in any order, and a repeated key
    // overwrites the earlier one.
    if (parts.size() < 4 || parts[0].empty() ||
        !ParseInt(parts[1], 0, CImageSet::EMPTY_FIRST, &s->index) ||
        !ParseInt(parts[2], -big, big, &s->x) || !ParseInt(parts[3], -big, big, &s->y))
        return false;
    s->set = parts[0];
    for (size_t i = 4; i < parts.size(); ++i)
    {
        size_t eq = parts[i].find('=');
        if (eq == std::string::npos)
            return false;
        std::string key = parts[i].substr(0, eq), val = parts[i].substr(eq + 1);
        std::vector<int> v;
        // Each test parses the value as it matches the key, so the branches with an empty body
        // have already stored theirs. A known key with a bad value falls through to the last else
        // and is refused like an unknown key.
        if (key == "adj" && ParseInts(val, -big, big, &v, 2))
            s->adjX = v[0], s->adjY = v[1];
        else if (key == "flags" && ParseFlags(val, &s->flags))
            ;
        else if (key == "alpha" && ParseInt(val, 0, 255, &s->alpha))
            ;
        else if (key == "clip" && ParseInts(val, -big, big, &v, 4))
            s->clip = true, s->rcClip = RECT{v[0], v[1], v[2], v[3]};
        else
            return false;
    }
    return true;
}

// AddSprite is given a logic by name, and these sprites need to do nothing. Start registers this
// one as "NoLogic", the name that Draw passes.
int NoLogic(CDynamic*)
{
    return 0;
}

// The engine over the memory device with the tree loaded.
class CImgsetRun
{
public:
    // The page was made from the engine, so it goes first, and the backend is dropped after both.
    // Left to the members' reverse order of declaration, m_rez would be destroyed before the
    // engine that loads from it.
    ~CImgsetRun()
    {
        m_page.reset();
        m_kel.reset();
        DDraw_SetBackend(nullptr);
    }

    bool Start(const tvtool::Args& args, const ImgsetArgs& a)
    {
        // Switched on before any picture is loaded, since delay-loaded or not, pictures are read
        // after this point.
        VekImage_EnablePngAlphaMasks();
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        m_kel = std::make_unique<CKel>();
        DWORD flags = KELFLAG_WINDOWED | KELFLAG_NOSOUND | (a.noDelay ? KELFLAG_NODELAYLOAD : 0);
        if (!m_kel->Init(const_cast<void*>(plat::GetWindowlessTarget()), a.pageW, a.pageH, 32,
                         flags))
        {
            args.Fail("engine start failed (%lu)", (unsigned long)m_kel->GetInitError());
            return false;
        }
        m_kel->GetLogicMgr()->AddLogic(&NoLogic, "NoLogic", 0);
        // The key is set before AddImageSets so that it holds for the sets added there.
        m_kel->GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
        if (!m_rez.Open(a.rez, true, false))
        {
            args.Fail("cannot open %s", a.rez);
            return false;
        }
        CRezDir* folder = m_rez.GetDirFromPath(a.pos[0].c_str());
        if (!folder)
        {
            args.Fail("no folder %s", a.pos[0].c_str());
            return false;
        }
        m_kel->GetImageMgr()->AddImageSets(folder, a.pos[1].c_str(), "_");
        return true;
    }

    CKel* Kel() { return m_kel.get(); }

    // A plain page of the surface manager (not a render target), opaque
    // black.
    bool MakePage(int w, int h)
    {
        // The surface comes from the engine's surface manager and is not deleted by this class. It
        // must not be used once m_kel is reset.
        m_pSurface =
            m_kel->GetDirectDrawMgr()->AddOffscreenSurface(w, h, 0, 0, DIRECTSURF_NOCOLORKEY);
        m_page = std::make_unique<CVirtPage>(m_kel.get(), PAGEID_WORK, 0);
        if (!m_pSurface || !m_page->Init(m_pSurface))
            return false;
        // The top byte is the alpha, so 0xFF000000 is black with alpha 255; a plain 0 would leave
        // the unpainted area transparent in the PNG.
        return m_page->Fill(0xFF000000u) != 0;
    }
    CVirtPage* Page() { return m_page.get(); }

    bool WritePage(const char* path, int w, int h)
    {
        // The rows are handed to the PNG writer at w * 4 bytes each, so a page 64 wide has a
        // stride of 256. w and h should be the ones given to MakePage.
        std::vector<uint8_t> px;
        return tvtool::ReadSurfaceRows(*m_pSurface, w, h, px) &&
               DDraw_WritePng(path, px.data(), w, h, w * 4);
    }

private:
    std::unique_ptr<CKel> m_kel;
    CRezMgr m_rez;
    CDirectSurf* m_pSurface = nullptr;
    std::unique_ptr<CVirtPage> m_page;
};

int List(tvtool::Args& args)
{
    ImgsetArgs a;
    if (!ParseArgs(args, 2, 2, &a))
        return tvtool::kExitUsage;
    CImgsetRun run;
    if (!run.Start(args, a))
        return tvtool::kExitFail;
    for (CImageSet* set : run.Kel()->GetImageMgr()->GetImageSets())
        std::printf("%s\t%d\t%d\t%d\t%d\t%d\n", set->GetName(), set->GetFirstImageIndex(),
                    set->GetLastImageIndex(), set->GetNumImages(), set->GetNumValidImages(),
                    set->HasDelayLoadImages() ? 1 : 0);
    return tvtool::kExitOk;
}

int Draw(tvtool::Args& args)
{
    ImgsetArgs a;
    if (!ParseArgs(args, 3, tvtool::kAny, &a))
        return tvtool::kExitUsage;
    // ParseArgs has made sure of at least three positions, so the size cannot wrap below zero. The
    // sprites are parsed before the engine starts, which makes a bad one a usage error with
    // nothing loaded or written.
    std::vector<SpriteSpec> specs(a.pos.size() - 2);
    for (size_t i = 2; i < a.pos.size(); ++i)
        if (!ParseSprite(a.pos[i], &specs[i - 2]))
            return args.UsageError("bad sprite %s", a.pos[i].c_str());
    tvtool::OutputPath out(a.out);
    CImgsetRun run;
    if (!out.Get())
        return args.Fail("cannot make a temporary file");
    if (!run.Start(args, a))
        return tvtool::kExitFail;
    if (!run.MakePage(a.pageW, a.pageH))
        return args.Fail("cannot make a %d x %d page", a.pageW, a.pageH);
    CDynamicMgr* dm = run.Kel()->GetDynamicMgr();
    std::vector<CSprite*> sprites;
    for (size_t i = 0; i < specs.size(); ++i)
    {
        const SpriteSpec& s = specs[i];
        // IDs count from 1 like the numbers in the report, and the fourth argument rises with i to
        // keep the order of the command line.
        CSprite* sprite = dm->AddSprite((DWORD)i + 1, s.x, s.y, (int)i, "NoLogic", 0);
        if (!sprite)
            return args.Fail("cannot add sprite %zu", i + 1);
        sprite->SetImage(s.set.c_str(), (unsigned long)s.index);
        sprite->SetAdj(s.adjX, s.adjY);
        sprite->SetDrawFlags(s.flags);
        if (s.alpha >= 0)
            sprite->SetAlphaValue((BYTE)s.alpha);
        if (s.clip)
            sprite->SetClipRect(s.rcClip);
        sprites.push_back(sprite);
    }
    // This single draw fills the page and also settles the draw locations that are printed below,
    // so the report has to come after it.
    dm->Draw(run.Page());
    // Finish is called only when the page was written, so a failed write does not complete the
    // output.
    if (!run.WritePage(out.Get(), a.pageW, a.pageH) || !out.Finish())
        return args.Fail("cannot write %s", a.out);
    // The stream depends on the output path because --out may be -, and then the picture itself
    // takes stdout.
    FILE* report = tvtool::ReportStream(a.out);
    for (size_t i = 0; i < sprites.size(); ++i)
    {
        const CLocation& loc = sprites[i]->GetDrawLocation();
        if (!loc.IsValid())
            std::fprintf(report, "%zu\tnot drawn\n", i + 1);
        else
            std::fprintf(report, "%zu\t%d,%d\t%d,%d,%d,%d\t%dx%d\n", i + 1, loc.m_nX, loc.m_nY,
                         (int)loc.m_rc.left, (int)loc.m_rc.top, (int)loc.m_rc.right,
                         (int)loc.m_rc.bottom, loc.m_nWidth, loc.m_nHeight);
    }
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("imgset ls", "--rez PATH FOLDER PREFIX [--no-delay]",
           "load an archive folder's tree into image sets as the game does and list them\n"
           "One line a set: name, first and last index, table size, valid images, delay-load\n"
           "marker (1/0). --rez PATH: an archive or folder; --no-delay: load every picture now.",
           List);
TV_COMMAND("imgset draw",
           "--rez PATH FOLDER PREFIX --out FILE.png [--page WxH] [--no-delay] SPRITE...",
           "draw sprites of the image sets on a black page and write it as a PNG\n"
           "SPRITE: SET,INDEX,X,Y[,adj=AX/AY][,flags=NAME+NAME|N][,alpha=N][,clip=L/T/R/B] with\n"
           "the flag names hidden, mirror, invert, blink, alpha, custom, recolor, additive.\n"
           "Prints each sprite's location record. --page: the page's size (default 64x48);\n"
           "--out may be - (stdout).",
           Draw);
