// tvtool text render --font FILE --size N [--width W] [--flags F] [--shadow DX,DY]
//                    [--color RRGGBB] "TEXT" OUT.png
// Builds a font set from one [font] record for FILE, lays the text out with
// the text flags F (default top | left) in a rectangle W pixels wide (no
// wrapping without --width), draws it in black (or the given colour) on white
// into a surface of the memory device sized to the laid-out text, and writes
// the surface as a PNG. The shadow is grey.
#include "tools/tvtool/TvTool.h"

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "tools/tvtool/TvSurfaceRows.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{

const int kMaxSide = 8192;
const unsigned long kShadowColour = 0x00A0A0A0;

struct TextOptions
{
    const char* font = nullptr;
    int size = 0;
    int width = 0;
    unsigned flags = TEXTFLAG_TOP | TEXTFLAG_LEFT;
    int shadowX = 0, shadowY = 0;
    unsigned long colour = 0;
    const char* text = nullptr;
    const char* out = nullptr;
};

bool ParseInt(const char* s, long lo, long hi, long* out)
{
    char* end = nullptr;
    long v = std::strtol(s, &end, 0);
    if (!s[0] || *end || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

bool Parse(int argc, char** argv, TextOptions* o)
{
    if (argc < 2 || std::strcmp(argv[1], "render") != 0)
        return false;
    std::vector<const char*> positional;
    for (int i = 2; i < argc; ++i)
    {
        const char* a = argv[i];
        const bool hasValue = i + 1 < argc;
        long v = 0;
        if (std::strcmp(a, "--font") == 0 && hasValue)
            o->font = argv[++i];
        else if (std::strcmp(a, "--size") == 0 && hasValue && ParseInt(argv[i + 1], 1, 1024, &v))
        {
            o->size = (int)v;
            ++i;
        }
        else if (std::strcmp(a, "--width") == 0 && hasValue &&
                 ParseInt(argv[i + 1], 1, kMaxSide, &v))
        {
            o->width = (int)v;
            ++i;
        }
        else if (std::strcmp(a, "--flags") == 0 && hasValue && ParseInt(argv[i + 1], 0, 0xFFFF, &v))
        {
            o->flags = (unsigned)v;
            ++i;
        }
        else if (std::strcmp(a, "--shadow") == 0 && hasValue)
        {
            if (std::sscanf(argv[++i], "%d,%d", &o->shadowX, &o->shadowY) != 2 ||
                o->shadowX < -64 || o->shadowX > 64 || o->shadowY < -64 || o->shadowY > 64)
                return false;
        }
        else if (std::strcmp(a, "--color") == 0 && hasValue)
        {
            char* end = nullptr;
            o->colour = std::strtoul(argv[++i], &end, 16) & 0xFFFFFFul;
            if (*end)
                return false;
        }
        else if (a[0] == '-' && a[1] == '-')
            return false;
        else
            positional.push_back(a);
    }
    if (!o->font || o->size == 0 || positional.size() != 2)
        return false;
    o->text = positional[0];
    o->out = positional[1];
    return true;
}

int Render(const TextOptions& o)
{
    CVekInfo info;
    std::string record = std::string("[font]\nname=tvtool\ndefault=true\nfile=") + o.font + "\n";
    info.LoadFromBuf(record.c_str(), (long)record.size());
    CVekText set;
    set.Init(&info, nullptr, nullptr, true);
    if (!set.GetDefaultFont())
    {
        std::fprintf(stderr, "text: %s: cannot load the font\n", o.font);
        return 1;
    }

    const int size64 = o.size * 64;
    unsigned flags = o.flags & ~TEXTFLAG_BOUNDS;
    if (!o.width)
        flags |= TEXTFLAG_NOWRAP;
    const int width = o.width ? o.width : kMaxSide;

    // Lay out only, to learn the bounds.
    int l = 0, t = 0, r = width, b = 0;
    if (!set.Draw(nullptr, nullptr, nullptr, o.text, l, t, r, b, nullptr, size64, size64, o.colour,
                  255, o.shadowX, o.shadowY, kShadowColour, 255, 0, flags | TEXTFLAG_BOUNDS, 0))
    {
        std::fprintf(stderr, "text: cannot lay the text out\n");
        return 1;
    }
    // The bounds' right and bottom are the last ink column and row (their
    // ink edges truncated), so the picture reaches one past them.
    const int surfW = std::min(kMaxSide, std::max({o.width, r + 1, 1}));
    const int surfH = std::min(kMaxSide, std::max(b + 1 - std::min(t, 0), 1));

    CDDrawBackend* previous = DDraw_GetBackend();
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    int rc = 1;
    {
        CDirectDrawMgr mgr;
        if (!mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL))
            std::fprintf(stderr, "text: display set-up failed (%lu)\n", mgr.GetInitError());
        else
        {
            COffscreenSurf surf;
            unsigned char* p = nullptr;
            if (surf.Init(&mgr, surfW, surfH, 32, 0, DIRECTSURF_NOCOLORKEY))
                p = surf.LockBytes(nullptr);
            if (!p)
                std::fprintf(stderr, "text: cannot make a %d x %d surface\n", surfW, surfH);
            else
            {
                for (int y = 0; y < surfH; ++y)
                    std::memset(p + (size_t)y * surf.GetPitch(), 0xFF, (size_t)surfW * 4);
                surf.Unlock();
                int dl = 0, dt = 0, dr = o.width ? o.width : surfW, db = surfH;
                set.Draw(&surf, o.text, dl, dt, dr, db, nullptr, size64, size64, o.colour, 255,
                         o.shadowX, o.shadowY, kShadowColour, 255, 0, flags, 0);
                std::vector<uint8_t> px;
                if (tvtool::ReadSurfaceRows(surf, surfW, surfH, px))
                {
                    if (DDraw_WritePng(o.out, px.data(), surfW, surfH, surfW * 4))
                    {
                        std::printf("%s: %d x %d, %d lines%s\n", o.out, surfW, surfH,
                                    set.GetLastNumLinesDrawn(),
                                    set.DidLastDrawExceedMaxX() ? ", past the right edge" : "");
                        rc = 0;
                    }
                    else
                        std::fprintf(stderr, "text: cannot write %s\n", o.out);
                }
            }
        }
        mgr.Term(0);
    }
    DDraw_SetBackend(previous);
    return rc;
}

int RunText(int argc, char** argv)
{
    TextOptions o;
    if (!Parse(argc, argv, &o))
        return tvtool::Usage("text");
    return Render(o);
}

} // namespace

TV_COMMAND(text,
           "text render --font FILE --size N [--width W] [--flags F] [--shadow DX,DY] [--color "
           "RRGGBB] TEXT OUT.png"
           "   lay out and draw a text into a surface and write it",
           RunText);
