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
#include "kel32/PageMgr.h"
#include "kel32/Visual.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

#include <cstdint>
#include <vector>

namespace
{

struct FuzzEngine
{
    CKel kel;
    CVirtPage* page = nullptr;

    FuzzEngine()
    {
        tvtest::StartEngine(kel, 32, 24, KELFLAG_NOSOUND);
        CImageMgr::SetSourceColorKey(0xFF00FF00);
        page = kel.GetPageMgr()->GetWorkPage();
    }
    // The device's screen is 32 bits; a 16-bit view is given by hand.
    void SetViewDepth(int depth) { kel.GetPageMgr()->GetViewPage()->CPage::Init(32, 24, depth); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzEngine* s_engine = new FuzzEngine;
    if (size < 1)
        return 0;
    const uint8_t head = data[0];
    std::vector<unsigned char> body(data + 1, data + size);
    CKel* kel = &s_engine->kel;
    s_engine->SetViewDepth((head & 0x40) ? 16 : 32);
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
