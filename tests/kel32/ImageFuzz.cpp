// CImage::Init(data, type, size, ...) with data of every image type, then a
// few draws of what loaded. Byte 0: the type (low 4 bits), the colour-key
// and system-memory choices (bits 4, 5), the view depth (bit 6: 16, else
// 32, so run-length sprites load too) and PNG alpha into the pixels (bit 7);
// the rest is the data.
#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/Page.h"
#include "kel32/Visual.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"

#include <cstdint>
#include <vector>

namespace
{

struct FuzzEngine
{
    CDirectDrawMgr dd;
    CKel kel[2];
    CDirectSurf* surface = nullptr;
    CVirtPage* page = nullptr;

    FuzzEngine()
    {
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        dd.Init(nullptr, nullptr, 0, 0, 0, DDSCL_NORMAL);
        for (int i = 0; i < 2; ++i)
        {
            kel[i].InitObjects(0);
            kel[i].InitImages(&dd, 32, 24, i ? 16 : 32);
        }
        CImageMgr::SetSourceColorKey(0xFF00FF00);
        surface = dd.AddOffscreenSurface(32, 24, 0, 0, DIRECTSURF_NOCOLORKEY);
        page = new CVirtPage(&kel[0], PAGEID_WORK, 0);
        page->Init(surface);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzEngine* s_engine = new FuzzEngine;
    if (size < 1)
        return 0;
    const uint8_t head = data[0];
    std::vector<unsigned char> body(data + 1, data + size);
    CKel* kel = &s_engine->kel[(head & 0x40) ? 1 : 0];
    g_bLoadPngAlphaMasks = (head & 0x80) ? 1 : 0;
    CImage image(kel, 0, 0);
    if (!image.Init(body.empty() ? nullptr : body.data(), head & 0x0F, (int)body.size(),
                    (head >> 4) & 1, (head >> 5) & 1))
        return 0;
    static const DWORD flags[] = {0, DRAWFLAG_MIRROR | DRAWFLAG_INVERT, DRAWFLAG_ALPHA,
                                  DRAWFLAG_ADDITIVE, DRAWFLAG_INVERT};
    CVisual visual;
    for (size_t i = 0; i < sizeof(flags) / sizeof(flags[0]); ++i)
    {
        visual.CVisual::Init(kel, 0, (int)(i * 7) - 3, (int)(i * 5) - 2, flags[i], 0);
        image.Draw(&visual, s_engine->page);
    }
    image.GetImageMemory(0);
    return 0;
}
