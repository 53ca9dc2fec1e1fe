// tvtool text render --font FILE --size N [--width W] [--flags F] [--shadow DX,DY]
//                    [--color RRGGBB] --out FILE.png TEXT
// Builds a font set from one [font] record for FILE, lays the text out with
// the text flags F (default top | left) in a rectangle W pixels wide (no
// wrapping without --width), draws it in black (or the given colour) on white
// into a surface of the memory device sized to the laid-out text, and writes
// the surface as a PNG. The shadow is grey.
#include "tools/tvtool/TvArgs.h"

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPng.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "tools/tvtool/TvSurfaceRows.h"

#include <algorithm>
#include <cctype>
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

// Declares the options, parses and checks them; 0 or the exit status.
int Parse(tvtool::Args& a, TextOptions* o)
{
    int flags = (int)o->flags;
    const char *shadow = nullptr, *colour = nullptr;
    a.Text("--font", &o->font)
        .Int("--size", &o->size, 1, 1024)
        .Int("--width", &o->width, 1, kMaxSide);
    a.Int("--flags", &flags, 0, 0xFFFF).Text("--shadow", &shadow).Text("--color", &colour);
    a.Text("--out", &o->out);
    if (!a.Parse(1, 1))
        return tvtool::kExitUsage;
    if (!o->font || !o->size || !o->out)
        return a.UsageError("--font, --size and --out are needed");
    o->flags = (unsigned)flags;
    o->text = a[0];
    char end = 0;
    if (shadow && (std::sscanf(shadow, "%d,%d%c", &o->shadowX, &o->shadowY, &end) != 2 ||
                   o->shadowX < -64 || o->shadowX > 64 || o->shadowY < -64 || o->shadowY > 64))
        return a.UsageError("--shadow: '%s' is not DX,DY within -64 to 64", shadow);
    if (colour)
    {
        char* stop = nullptr;
        o->colour = std::strtoul(colour, &stop, 16);
        if (!std::isxdigit((unsigned char)colour[0]) || *stop || std::strlen(colour) > 6)
            return a.UsageError("--color: '%s' is not RRGGBB", colour);
    }
    return tvtool::kExitOk;
}

int Render(const tvtool::Args& a, const TextOptions& o)
{
    CVekInfo info;
    std::string record = std::string("[font]\nname=tvtool\ndefault=true\nfile=") + o.font + "\n";
    info.LoadFromBuf(record.c_str(), (long)record.size());
    CVekText set;
    set.Init(&info, nullptr, nullptr, true);
    if (!set.GetDefaultFont())
    {
        return a.Fail("%s: cannot load the font", o.font);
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
        return a.Fail("cannot lay the text out");
    }
    // The bounds' right and bottom are the last ink column and row (their
    // ink edges truncated), so the picture reaches one past them.
    const int surfW = std::min(kMaxSide, std::max({o.width, r + 1, 1}));
    const int surfH = std::min(kMaxSide, std::max(b + 1 - std::min(t, 0), 1));

    CDDrawBackend* previous = DDraw_GetBackend();
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    tvtool::OutputPath out(o.out);
    int rc = tvtool::kExitFail;
    {
        CDirectDrawMgr mgr;
        if (!out.Get())
            a.Fail("cannot make a temporary file");
        else if (!mgr.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL))
            a.Fail("display set-up failed (%lu)", mgr.GetInitError());
        else
        {
            COffscreenSurf surf;
            unsigned char* p = nullptr;
            if (surf.Init(&mgr, surfW, surfH, 32, 0, DIRECTSURF_NOCOLORKEY))
                p = surf.LockBytes(nullptr);
            if (!p)
                a.Fail("cannot make a %d x %d surface", surfW, surfH);
            else
            {
                for (int y = 0; y < surfH; ++y)
                    std::memset(p + (size_t)y * surf.GetPitch(), 0xFF, (size_t)surfW * 4);
                surf.Unlock();
                int dl = 0, dt = 0, dr = o.width ? o.width : surfW, db = surfH;
                set.Draw(&surf, o.text, dl, dt, dr, db, nullptr, size64, size64, o.colour, 255,
                         o.shadowX, o.shadowY, kShadowColour, 255, 0, flags, 0);
                std::vector<uint8_t> px;
                if (!tvtool::ReadSurfaceRows(surf, surfW, surfH, px))
                    a.Fail("cannot read the surface back");
                else if (DDraw_WritePng(out.Get(), px.data(), surfW, surfH, surfW * 4) &&
                         out.Finish())
                {
                    std::fprintf(tvtool::ReportStream(o.out), "%s: %d x %d, %d lines%s\n", o.out,
                                 surfW, surfH, set.GetLastNumLinesDrawn(),
                                 set.DidLastDrawExceedMaxX() ? ", past the right edge" : "");
                    rc = tvtool::kExitOk;
                }
                else
                    a.Fail("cannot write %s", o.out);
            }
        }
        mgr.Term(0);
    }
    DDraw_SetBackend(previous);
    return rc;
}

int RunRender(tvtool::Args& a)
{
    TextOptions o;
    if (int rc = Parse(a, &o))
        return rc;
    return Render(a, o);
}

} // namespace

TV_COMMAND("text render",
           "--font FILE --size N [--width W] [--flags F] [--shadow DX,DY] [--color RRGGBB]\n"
           "--out FILE.png TEXT",
           "lay out and draw a text into a surface and write it as a PNG\n"
           "The font is one [font] record for FILE at N pixels; the text is drawn in black (or\n"
           "RRGGBB) on white with the text flags F (default top | left), wrapped to W pixels\n"
           "(no wrapping without --width), with a grey shadow DX,DY. --out may be - (stdout).",
           RunRender);
