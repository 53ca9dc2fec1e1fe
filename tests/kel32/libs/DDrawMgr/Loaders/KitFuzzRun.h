// The whole path a picture of the kit's formats (PNG, JPEG, JPEG 2000, TGA)
// takes in the game: decoded by the kit, then loaded by type code into a new
// surface (rows converted to the display depth, 8-bit pictures through their
// palette, alpha into the pixels or the separate mask), refilled in place,
// a PNG also made from its header and decoded on first use,
// and the decoded kit picture handed over directly. Shared by the fuzz
// targets and the test that shows their seeds get that far.
#pragma once

#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "platform/imagekit/VekPicture.h"
#include "tests/kel32/libs/DDrawMgr/Loaders/FuzzSurface.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// How far one input got.
struct KitFuzzResult
{
    bool decoded = false;     // the kit decoded it
    int surfaces = 0;         // surfaces that were filled and hold non-zero pixels
    bool alphaPixels = false; // alpha reached the pixels
    bool alphaMask = false;   // alpha reached a separate mask
};

// True when the surface has the picture's size and some pixel bytes set.
inline bool FuzzSurfaceHasPixels(CDirectSurf& s, int width, int height)
{
    if (s.GetWidth() != width || s.GetHeight() != height)
        return false;
    unsigned char* p = s.LockBytes(nullptr);
    if (!p)
        return false;
    bool any = false;
    for (int y = 0; y < height && !any; ++y)
        for (int x = 0; x < width * 4 && !any; ++x)
            any = p[(size_t)y * (size_t)s.GetPitch() + (size_t)x] != 0;
    s.Unlock();
    return any;
}

// True when some pixel's fourth byte holds an alpha below opaque.
inline bool FuzzSurfaceHasAlpha(CDirectSurf& s)
{
    unsigned char* p = s.LockBytes(nullptr);
    if (!p)
        return false;
    bool any = false;
    for (int y = 0; y < s.GetHeight() && !any; ++y)
        for (int x = 0; x < s.GetWidth() && !any; ++x)
            any = p[(size_t)y * (size_t)s.GetPitch() + (size_t)x * 4 + 3] != 255;
    s.Unlock();
    return any;
}

inline KitFuzzResult KitFuzzRun(const uint8_t* data, size_t size, int format, int type)
{
    KitFuzzResult r;
    if (format == VEKPIC_FORMAT_PNG)
    {
        VekPngShape shape;
        VekPicture_ReadPngShape(data, size, shape);
    }
    // Large pictures stop at the kit's header check: decoding and filling
    // surfaces of their size only slows the run.
    CVekPicture pic;
    r.decoded = pic.Decode(data, size, format, 1 << 16);
    if (!r.decoded)
        return r;
    CDirectDrawMgr* mgr = FuzzManager();
    if (!mgr)
        return r;
    const int w = pic.GetWidth(), h = pic.GetHeight();
    const unsigned char savedPng = g_bLoadPngAlphaMasks, savedKit = g_bLoadCxImageAlphaMasks;
    // The loaders take a writable block of exactly the input's size.
    std::vector<unsigned char> copy(data, data + size);
    for (unsigned char alphaSwitch : {0, 1})
    {
        g_bLoadPngAlphaMasks = alphaSwitch;
        g_bLoadCxImageAlphaMasks = alphaSwitch;
        COffscreenSurf s;
        if (s.Init(mgr, copy.data(), type, (unsigned long)size, 0, DIRECTSURF_NOCOLORKEY))
        {
            r.surfaces += FuzzSurfaceHasPixels(s, w, h);
            r.alphaPixels |= alphaSwitch && FuzzSurfaceHasAlpha(s);
            r.alphaMask |= s.GetAlphaMask() != nullptr;
            if (s.Load(mgr, copy.data(), type, (unsigned long)size, 0))
                r.surfaces += FuzzSurfaceHasPixels(s, w, h);
        }
        // A PNG decoded on first use (most mutated files are not intact and
        // load at once).
        if (type == IMAGETYPE_PNG)
            if (COffscreenSurf* d = mgr->AddDeferredPngSurface(copy.data(), (unsigned long)size, 0,
                                                               DIRECTSURF_NOCOLORKEY))
            {
                r.surfaces += FuzzSurfaceHasPixels(*d, w, h);
                mgr->RemoveSurface(d);
            }
        COffscreenSurf k;
        if (k.Init(mgr, (unsigned char*)&pic, IMAGETYPE_CXIMAGE, 1, 0, DIRECTSURF_NOCOLORKEY))
        {
            r.surfaces += FuzzSurfaceHasPixels(k, w, h);
            r.alphaPixels |= alphaSwitch && FuzzSurfaceHasAlpha(k);
        }
    }
    g_bLoadPngAlphaMasks = savedPng;
    g_bLoadCxImageAlphaMasks = savedKit;
    COffscreenSurf direct;
    if (direct.Init(mgr, &pic))
        r.surfaces += FuzzSurfaceHasPixels(direct, w, h);
    // The kit's own walks over the decoded buffers.
    pic.IncreaseBpp(24);
    pic.RotateRight();
    pic.Mirror();
    return r;
}
