// Picture loading by type code or file name: the dispatch to the loaders.
// Only code that loads pictures pulls this file in, together with the loaders.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "MacUtils/Win32/Win32.h"

// Chooses a picture loader from the file name's extension or from a type code, for both new
// off-screen surfaces and existing ones. The Init overloads create a surface and then apply the
// colour key, the Load overloads fill a surface without one, and the manager's Add functions
// allocate an object, run Init and pass the outcome to Register. Names and type codes use separate
// numbering: EXT_ values stay within this file, while IMAGETYPE_ values come from callers. A new
// format therefore needs a case in each of the four switches.
extern char g_sCustomImageExtension[];

namespace
{

enum
{
    EXT_NONE = 0,
    EXT_BMP,
    EXT_PCX,
    EXT_PID,
    EXT_PNG,
    EXT_JPG,
    EXT_JP2,
    EXT_TGA,
    EXT_CUSTOM
};

int ExtensionOf(const char* path)
{
    // The last dot counts, so "shot.1.png" is taken as ".png". A null path or a name without a dot
    // gives EXT_NONE.
    const char* dot = path ? std::strrchr(path, '.') : nullptr;
    if (!dot)
        return EXT_NONE;
    static const char* const s_aExt[] = {".BMP", ".PCX", ".PID", ".PNG", ".JPG", ".JP2", ".TGA"};
    // The table must keep the order of the enum, as the position is added to EXT_BMP: ".jpg"
    // matches at i = 4 and gives 1 + 4 = 5, EXT_JPG. Adding an entry also means raising the loop
    // limit. Case is ignored.
    for (int i = 0; i < 7; ++i)
        if (_stricmp(dot, s_aExt[i]) == 0)
            return EXT_BMP + i;
    // The comparison includes the dot, so the custom extension must be stored with it. The
    // built-in extensions are tested first and win over an equal custom one.
    if (g_sCustomImageExtension[0] && _stricmp(dot, g_sCustomImageExtension) == 0)
        return EXT_CUSTOM;
    return EXT_NONE;
}

} // namespace

int COffscreenSurf::Init(CDirectDrawMgr* mgr, const char* path, unsigned long caps,
                         unsigned long colorKey)
{
    caps |= DDSCAPS_OFFSCREENPLAIN;
    int ext = ExtensionOf(path);
    int ok = 0;
    switch (ext)
    {
    case EXT_BMP: ok = InitBmp(mgr, path, caps); break;
    case EXT_PCX: ok = InitPcx(mgr, path, caps); break;
    case EXT_PID: ok = InitPid(mgr, path, caps, colorKey); break;
    case EXT_PNG: ok = InitPng(mgr, path, caps, 0); break;
    case EXT_JPG: ok = InitJpg(mgr, path, caps, 0); break;
    case EXT_JP2: ok = InitJp2(mgr, path, caps); break;
    case EXT_TGA: ok = InitTga(mgr, path, caps); break;
    case EXT_CUSTOM: ok = InitCustom(mgr, path, caps); break;
    // A name with no known extension is tried as a resource here, whereas CDirectSurf::Load by
    // path returns 0 for it.
    default: ok = InitRes(mgr, path, caps); break;
    }
    if (!ok)
        return 0;
    // The PID loader has already been given the key as an argument, so it isn't applied a second
    // time. For the other formats it can be set only now, once the surface exists.
    if (colorKey != DIRECTSURF_NOCOLORKEY && ext != EXT_PID)
        SetSrcColorKey(colorKey);
    return 1;
}

int COffscreenSurf::Init(CDirectDrawMgr* mgr, unsigned char* data, int type, unsigned long length,
                         unsigned long caps, unsigned long colorKey)
{
    // Empty data is refused before any loader sees it.
    if (length == 0)
        return 0;
    caps |= DDSCAPS_OFFSCREENPLAIN;
    int ok = 0;
    switch (type)
    {
    case IMAGETYPE_BMP: ok = InitBmp(mgr, data, length, caps); break;
    case IMAGETYPE_PCX: ok = InitPcx(mgr, data, length, caps); break;
    case IMAGETYPE_PID: ok = InitPid(mgr, data, length, caps, colorKey); break;
    case IMAGETYPE_JPG: ok = InitJpg(mgr, data, length, caps, 0); break;
    case IMAGETYPE_PNG: ok = InitPng(mgr, data, length, caps, 0); break;
    case IMAGETYPE_JP2: ok = InitJp2(mgr, data, length, caps); break;
    case IMAGETYPE_TGA: ok = InitTga(mgr, data, length, caps); break;
    case IMAGETYPE_CUSTOM: ok = InitCustom(mgr, data, length, caps); break;
    case IMAGETYPE_CXIMAGE: ok = InitCxImage(mgr, data, length, caps); break;
    // Unlike the path overload, an unknown type has no resource fallback.
    default: return 0;
    }
    if (!ok)
        return 0;
    if (colorKey != DIRECTSURF_NOCOLORKEY && type != IMAGETYPE_PID)
        SetSrcColorKey(colorKey);
    return 1;
}

// Type codes map to the same formats as in COffscreenSurf::Init, but no capabilities or colour key
// are involved; extra reaches the PID loader and is ignored for the rest.
int CDirectSurf::Load(CDirectDrawMgr* mgr, unsigned char* data, int type, unsigned long length,
                      unsigned long extra)
{
    if (length == 0)
        return 0;
    switch (type)
    {
    case IMAGETYPE_BMP: return LoadBmp(mgr, data, length);
    case IMAGETYPE_PCX: return LoadPcx(mgr, data, length);
    case IMAGETYPE_PID: return LoadPid(mgr, data, length, extra);
    case IMAGETYPE_JPG: return LoadJpg(mgr, data, length, 0);
    case IMAGETYPE_PNG: return LoadPng(mgr, data, length, 0);
    case IMAGETYPE_JP2: return LoadJp2(mgr, data, length);
    case IMAGETYPE_TGA: return LoadTga(mgr, data, length);
    case IMAGETYPE_CUSTOM: return LoadCustom(mgr, data, length);
    case IMAGETYPE_CXIMAGE: return LoadCxImage(mgr, data, length);
    default: return 0;
    }
}

int CDirectSurf::Load(CDirectDrawMgr* mgr, const char* path, unsigned long extra)
{
    switch (ExtensionOf(path))
    {
    case EXT_BMP: return LoadBmp(mgr, path);
    case EXT_PCX: return LoadPcx(mgr, path);
    case EXT_PID: return LoadPid(mgr, path, extra);
    case EXT_PNG: return LoadPng(mgr, path, 0);
    case EXT_JPG: return LoadJpg(mgr, path, 0);
    case EXT_JP2: return LoadJp2(mgr, path);
    case EXT_TGA: return LoadTga(mgr, path);
    case EXT_CUSTOM: return LoadCustom(mgr, path);
    default: return 0;
    }
}

int CDirectSurf::Save(const char* path, int type, CDirectPal* palette, unsigned long flags)
{
    // BMP is the one format written; other types return 0. The null test must precede the look at
    // the first character of path.
    if (!IsValid() || !path || !*path || type != IMAGETYPE_BMP)
        return 0;
    return SaveBmp(path, palette, flags);
}

COffscreenSurf* CDirectDrawMgr::AddOffscreenSurface(const char* path, unsigned long caps,
                                                    unsigned long colorKey)
{
    COffscreenSurf* s = new (std::nothrow) COffscreenSurf();
    if (!s)
        return nullptr;
    // Init runs while the arguments are evaluated, and Register receives its result together with
    // the object. What becomes of a surface whose Init returned 0 is thus decided in Register, and
    // callers get whatever it returns.
    return Register(s, s->Init(this, path, caps, colorKey));
}

COffscreenSurf* CDirectDrawMgr::AddOffscreenSurface(unsigned char* data, int type,
                                                    unsigned long length, unsigned long caps,
                                                    unsigned long colorKey)
{
    COffscreenSurf* s = new (std::nothrow) COffscreenSurf();
    if (!s)
        return nullptr;
    return Register(s, s->Init(this, data, type, length, caps, colorKey));
}

COffscreenSurf* CDirectDrawMgr::AddSystemMemorySurface(const char* path, unsigned long caps,
                                                       unsigned long colorKey)
{
    // Differs from AddOffscreenSurface by the system-memory bit alone, so loading and registration
    // follow the same path.
    return AddOffscreenSurface(path, caps | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY,
                               colorKey);
}

int CDirectDrawMgr::AddOffscreenSurfaces(COffscreenSurf** out, int first, int count,
                                         const char* prefix, const char* extension,
                                         unsigned long caps, unsigned long colorKey)
{
    if (!out || !prefix)
        return 0;
    int made = 0;
    // Numbers are appended without leading zeros: prefix "tile", first 9, count 2 and extension
    // "png" load "tile9.png" and "tile10.png".
    for (int j = first; j < first + count; ++j)
    {
        std::string name = prefix + std::to_string(j);
        if (extension)
        {
            // The extension may be given with or without its dot.
            if (extension[0] != '.')
                name += ".";
            name += extension;
        }
        COffscreenSurf* s = AddOffscreenSurface(name.c_str(), caps, colorKey);
        // Stops at the first picture that can't be added. Earlier surfaces stay in out, filled
        // from index 0 without gaps, and the return value tells how many; later slots are left
        // unwritten, so a caller must not read past that count.
        if (!s)
            break;
        out[made++] = s;
    }
    return made;
}
