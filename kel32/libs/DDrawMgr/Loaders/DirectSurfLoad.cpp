// Picture loading by type code or file name: the dispatch to the loaders.
// The extension table is DirectSurf_ImageTypeFromName's.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"

int COffscreenSurf::Init(CDirectDrawMgr* mgr, const char* path, unsigned long caps,
                         unsigned long colorKey)
{
    caps |= DDSCAPS_OFFSCREENPLAIN;
    int type = DirectSurf_ImageTypeFromName(path);
    int ok = 0;
    switch (type)
    {
    case IMAGETYPE_BMP: ok = InitBmp(mgr, path, caps); break;
    case IMAGETYPE_PCX: ok = InitPcx(mgr, path, caps); break;
    case IMAGETYPE_PID: ok = InitPid(mgr, path, caps, colorKey); break;
    case IMAGETYPE_PNG: ok = InitPng(mgr, path, caps, 0); break;
    case IMAGETYPE_JPG: ok = InitJpg(mgr, path, caps, 0); break;
    case IMAGETYPE_JP2: ok = InitJp2(mgr, path, caps); break;
    case IMAGETYPE_TGA: ok = InitTga(mgr, path, caps); break;
    case IMAGETYPE_CUSTOM: ok = InitCustom(mgr, path, caps); break;
    default: ok = InitRes(mgr, path, caps); break;
    }
    if (!ok)
        return 0;
    if (colorKey != DIRECTSURF_NOCOLORKEY && type != IMAGETYPE_PID)
        SetSrcColorKey(colorKey);
    return 1;
}

int COffscreenSurf::Init(CDirectDrawMgr* mgr, unsigned char* data, int type, unsigned long length,
                         unsigned long caps, unsigned long colorKey)
{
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
    default: return 0;
    }
    if (!ok)
        return 0;
    if (colorKey != DIRECTSURF_NOCOLORKEY && type != IMAGETYPE_PID)
        SetSrcColorKey(colorKey);
    return 1;
}

int COffscreenSurf::InitDecodedPng(CDirectDrawMgr* mgr, DirectSurfDecodedPng& png,
                                   unsigned long caps, unsigned long colorKey)
{
    if (!DirectSurf_InitDecodedPng(this, mgr, png, caps | DDSCAPS_OFFSCREENPLAIN))
        return 0;
    if (colorKey != DIRECTSURF_NOCOLORKEY)
        SetSrcColorKey(colorKey);
    return 1;
}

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
    switch (DirectSurf_ImageTypeFromName(path))
    {
    case IMAGETYPE_BMP: return LoadBmp(mgr, path);
    case IMAGETYPE_PCX: return LoadPcx(mgr, path);
    case IMAGETYPE_PID: return LoadPid(mgr, path, extra);
    case IMAGETYPE_PNG: return LoadPng(mgr, path, 0);
    case IMAGETYPE_JPG: return LoadJpg(mgr, path, 0);
    case IMAGETYPE_JP2: return LoadJp2(mgr, path);
    case IMAGETYPE_TGA: return LoadTga(mgr, path);
    case IMAGETYPE_CUSTOM: return LoadCustom(mgr, path);
    default: return 0;
    }
}

int CDirectSurf::Save(const char* path, int type, CDirectPal* palette, unsigned long flags)
{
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

COffscreenSurf* CDirectDrawMgr::AddDecodedPngSurface(DirectSurfDecodedPng& png, unsigned long caps,
                                                     unsigned long colorKey)
{
    COffscreenSurf* s = new (std::nothrow) COffscreenSurf();
    if (!s)
        return nullptr;
    return Register(s, s->InitDecodedPng(this, png, caps, colorKey));
}

COffscreenSurf* CDirectDrawMgr::AddSystemMemorySurface(const char* path, unsigned long caps,
                                                       unsigned long colorKey)
{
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
    for (int j = first; j < first + count; ++j)
    {
        std::string name = prefix + std::to_string(j);
        if (extension)
        {
            if (extension[0] != '.')
                name += ".";
            name += extension;
        }
        COffscreenSurf* s = AddOffscreenSurface(name.c_str(), caps, colorKey);
        if (!s)
            break;
        out[made++] = s;
    }
    return made;
}
