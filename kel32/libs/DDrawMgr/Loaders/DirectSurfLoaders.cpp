// CDirectSurf's image loaders: BMP, PCX and PID decoded here, JPEG, PNG,
// JPEG 2000 and TGA through the imaging kit, the registered custom format,
// kit images handed over directly, the file forms and the BMP writer.
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"

#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectPal.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/DirectSurfBlendRows.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"
#include "platform/imagekit/VekPicture.h"
#include "platform/PlatBytes.h"
#include "platform/PlatFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

// The last palette each loader converted through (kept between calls).
static PALETTEENTRY pes[256];
// Only PID pictures with their own palette use this one, so loading them leaves pes as the other
// loaders set it.
static PALETTEENTRY pesPid[256];

namespace
{

// Step 1 of the depth rule, before a surface exists.
bool DepthAllowed(CDirectDrawMgr* mgr, int srcDepth, int target)
{
    // The one refused case is a picture of another depth on an 8-bit display without conversion
    // colours. A 24-bit picture then fails, while 8 to 8 and 8 to 24 pass.
    return !(srcDepth != target && target == 8 && !mgr->HaveConversionColors());
}

// Steps 2 to 4 of the depth rule, into an existing surface. The surface's own
// depth decides between the plain copy and a conversion, so a row is never
// read longer than the source holds.
int CopyRows(CDirectSurf* s, CDirectDrawMgr* mgr, const unsigned char* rows, int srcDepth,
             PALETTEENTRY* own, int order, int pitch)
{
    int target = s->GetDepth();
    PALETTEENTRY* pal = nullptr;
    // An 8-bit source is read through its own palette, and an 8-bit target is matched against the
    // manager's colours. With neither at 8 bits, such as 24 to 16, the palette stays null.
    if (srcDepth != target)
    {
        if (srcDepth == 8)
            pal = own;
        else if (target == 8)
            pal = mgr->GetConversionColors();
    }
    // Must be set before either copy, since both read the source by it. The value stays on the
    // surface after the call.
    s->SetCopySrcPitch(pitch);
    if (srcDepth == target)
        return s->CopyPixels((unsigned char*)rows, order);
    return s->ConvertCopyPixels((unsigned char*)rows, srcDepth, pal, order);
}

// Creates the surface at the display depth; a surface that already holds a
// picture lets it go first.
int CreateSurface(CDirectSurf* s, CDirectDrawMgr* mgr, int width, int height, unsigned long flags)
{
    // The loaders parse and check the picture before they come here, so a bad file leaves the old
    // surface in place.
    if (s->GetSurface())
        s->Term();
    return s->Init(mgr, width, height, 0, flags);
}

// The kit image's alpha into the fourth byte of every pixel (32-bit surfaces).
int AlphaIntoPixels(CDirectSurf* s, CVekPicture& img)
{
    // Without a fourth byte there is nowhere to put the alpha. That counts as success, and the
    // picture is simply shown without it.
    if (s->GetDepth() != 32)
        return 1;
    unsigned char* p = s->LockBytes(nullptr);
    if (!p)
        return 0;
    int w = s->GetWidth(), h = s->GetHeight(), pitch = s->GetPitch();
    // Outside the picture's alpha plane (or without one) a pixel is opaque.
    const int inside = std::min(w, img.GetWidth());
    for (int row = 0; row < h; ++row)
    {
        unsigned char* d = p + (size_t)row * (size_t)pitch;
        // The kit stores the bottom row first, so surface row 0 of a picture 4 rows high takes
        // alpha row 3.
        const unsigned char* a = img.AlphaGetPointer(0, h - 1 - row);
        for (int x = 0; x < w; ++x)
            d[x * 4 + 3] = a && x < inside ? a[x] : 255;
    }
    s->Unlock();
    return 1;
}

// The kit image's alpha as the surface's separate mask, rows from the top.
int AlphaIntoMask(CDirectSurf* s, const CVekPicture& img)
{
    int w = img.GetWidth(), h = img.GetHeight();
    // One byte per pixel and no padding between rows. The block is not freed here, because
    // SetAlphaMask passes it to the surface.
    unsigned char* mask = (unsigned char*)std::malloc((size_t)w * (size_t)h);
    if (!mask)
        return 0;
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x)
            mask[(size_t)row * (size_t)w + (size_t)x] = img.AlphaGet(x, h - 1 - row);
    s->SetAlphaMask(mask);
    return 1;
}

// The kit's entries are four bytes each, in the order blue, green, red and one unused. An image
// without a palette gives 256 black entries, so old colours never remain in out.
void KitPalette(const CVekPicture& img, PALETTEENTRY* out)
{
    const unsigned char* p = img.GetPalette();
    for (int i = 0; i < 256; ++i)
    {
        out[i].peRed = p ? p[i * 4 + 2] : 0;
        out[i].peGreen = p ? p[i * 4 + 1] : 0;
        out[i].peBlue = p ? p[i * 4 + 0] : 0;
        out[i].peFlags = 0;
    }
}

// Where a kit image's alpha goes: nowhere, into the fourth byte of each 32-bit pixel, or into a
// mask kept beside the pixels.
enum AlphaRoute
{
    ALPHA_NONE,
    ALPHA_PIXELS,
    ALPHA_MASK,
};

// Shared body of the kit-based loaders. `create`: make the surface first.
// `accept8`: an 8-bit kit image with its own palette is accepted. `ready`:
// the image's pixels already as a 32-bit surface of the current form holds
// them, copied as they are when the surface is one.
int LoadKitImage(CDirectSurf* s, CDirectDrawMgr* mgr, CVekPicture& img, bool create,
                 unsigned long flags, int depth, bool accept8, AlphaRoute route,
                 const DirectSurfPixelBytes* ready = nullptr)
{
    if (!mgr || !img.IsValid())
        return 0;
    int bpp = img.GetBpp();
    // 24 bits is always accepted and 8 bits only on request, so a decoder has to bring other
    // depths to 24 first, as DirectSurf_DecodePng does.
    if (bpp != 24 && !(accept8 && bpp == 8))
        return 0;
    // Only the depth check below uses this. The surface is still created at the display depth,
    // whatever depth the caller passes.
    int target = depth > 0 ? depth : mgr->GetDepth();
    if (!DepthAllowed(mgr, bpp, target))
        return 0;
    if (bpp == 8)
        KitPalette(img, pes);
    bool alpha = route != ALPHA_NONE && img.AlphaIsValid();
    if (create)
    {
        // A picture whose alpha will be used lives in system memory. AddDeferredPngSurface repeats
        // this choice and has to stay in step with it.
        if (alpha)
            flags = DirectSurf_SysMemCaps(flags);
        if (!CreateSurface(s, mgr, img.GetWidth(), img.GetHeight(), flags))
            return 0;
    }
    else if (s->GetWidth() != img.GetWidth() || s->GetHeight() != img.GetHeight())
        return 0;
    // The shortcut needs exactly four bytes per pixel: a picture of 10 by 5 must come with 200
    // bytes. With an active memory copy the ordinary way below is taken.
    if (ready && bpp == 24 && s->GetDepth() == 32 && !s->IsSysMemCopyActive() &&
        ready->size() == (size_t)img.GetWidth() * (size_t)img.GetHeight() * 4)
    {
        s->SetCopySrcPitch(img.GetWidth() * 4);
        int ok = s->CopyPixels(const_cast<unsigned char*>(ready->data()), 1);
        // Sets the pitch the ordinary path would have left, so the surface ends in the same state
        // either way. The alpha is already in the ready pixels and needs no further step.
        s->SetCopySrcPitch(img.GetEffWidth());
        return ok;
    }
    // Order 2 goes with the kit's rows, which start at the bottom; the ready pixels above run from
    // the top and use 1.
    if (!CopyRows(s, mgr, img.GetBits(0), bpp, pes, 2, img.GetEffWidth()))
        return 0;
    // Has to follow the colour copy, which writes whole pixels and would overwrite the alpha.
    if (alpha && route == ALPHA_PIXELS)
        return AlphaIntoPixels(s, img);
    if (alpha && route == ALPHA_MASK)
        return AlphaIntoMask(s, img);
    return 1;
}

// The largest picture file the file forms read.
const size_t kMaxFile = 512u << 20;

// The bytes of a BMP that LoadBmp may read when it is given no length: its
// own file-size field, which is all such a caller can offer.
unsigned long BmpDeclaredLength(const unsigned char* data)
{
    if (!data)
        return 0;
    // The size field is four bytes, lowest first, at offset 2, so at least 6 bytes must be
    // readable. For example 36 04 01 00 gives 66614, the size of a 256 by 256 8-bit BMP: 1078
    // bytes of headers and palette and 65536 of pixels.
    return plat::GetLe32(data + 2);
}

} // namespace

// ---------------------------------------------------------------------------
// BMP

static int BmpBody(CDirectSurf* s, CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                   bool create, unsigned long flags)
{
    if (!mgr)
        return 0;
    DDLoadedImage img;
    if (!DDLoad_ParseBmp(data, len, &img))
        return 0;
    // Asked before anything is created, so a refused picture does not cost the surface its present
    // content.
    if (!DepthAllowed(mgr, img.nDepth, mgr->GetDepth()))
        return 0;
    // Filled before CopyRows, which uses it only when the surface is not 8-bit itself.
    if (img.nDepth == 8)
        std::memcpy(pes, img.aPalette, sizeof(pes));
    // When creating, the surface takes the picture's size; when loading into an existing one, both
    // sizes must be equal, as nothing is scaled or cut.
    if (create)
    {
        if (!CreateSurface(s, mgr, img.nWidth, img.nHeight, flags))
            return 0;
    }
    else if (s->GetWidth() != img.nWidth || s->GetHeight() != img.nHeight)
        return 0;
    // Row order and pitch come from the parsed header, since BMP rows can run in either direction.
    return CopyRows(s, mgr, img.pRows, img.nDepth, pes, img.nOrder, img.nPitch);
}

int CDirectSurf::InitBmp(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                         unsigned long flags)
{
    return BmpBody(this, mgr, data, len, true, flags);
}

// Free function form of LoadBmp with a length; a null surface gives 0.
int DirectSurf_LoadBmp(CDirectSurf* surf, CDirectDrawMgr* mgr, unsigned char* data,
                       unsigned long len)
{
    return surf ? surf->LoadBmp(mgr, data, len) : 0;
}

// With no length from the caller, the size the BMP states in its own header bounds the read, so
// the buffer must really hold that much.
int CDirectSurf::LoadBmp(CDirectDrawMgr* mgr, unsigned char* data)
{
    return BmpBody(this, mgr, data, BmpDeclaredLength(data), false, 0);
}

int CDirectSurf::LoadBmp(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len)
{
    return BmpBody(this, mgr, data, len, false, 0);
}

// ---------------------------------------------------------------------------
// PCX

static int PcxBody(CDirectSurf* s, CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                   bool create, unsigned long flags)
{
    if (!mgr || !data)
        return 0;
    int w = 0, h = 0, planes = 0;
    // Only size and planes are read at first. A picture of the wrong depth or size is turned away
    // before the costlier decoding.
    if (!DDLoad_PcxSize(data, len, &w, &h, &planes))
        return 0;
    // One plane holds palette indexes; any other count that passed the size check is handled as
    // 24-bit colour.
    int depth = planes == 1 ? 8 : 24;
    int target = mgr->GetDepth();
    if (!DepthAllowed(mgr, depth, target))
        return 0;
    if (!create && (s->GetWidth() != w || s->GetHeight() != h))
        return 0;
    DDLoadedImage img;
    // The palette matters only when indexes must become colours; on an 8-bit display they are
    // copied as they are.
    if (!DDLoad_DecodePcx(data, len, depth == 8 && target != 8, &img))
        return 0;
    if (img.bHasPalette)
        std::memcpy(pes, img.aPalette, sizeof(pes));
    // From here on failures go through ok instead of returning, so that the decoded buffer is
    // always freed below.
    int ok = 1;
    if (create && !CreateSurface(s, mgr, w, h, flags))
        ok = 0;
    // A plain copy does not reorder bytes, while the conversion to another depth takes red first
    // with order 1. So the swap is needed only at 24 bits.
    if (ok && depth == 24 && s->GetDepth() == 24)
    {
        // Same depth: the surface holds blue, green, red.
        for (size_t i = 0; i < (size_t)w * (size_t)h; ++i)
        {
            // Works in place on three-byte pixels: for pixel 2 it exchanges bytes 6 and 8 and
            // leaves byte 7, the green.
            unsigned char t = img.pOwned[i * 3];
            img.pOwned[i * 3] = img.pOwned[i * 3 + 2];
            img.pOwned[i * 3 + 2] = t;
        }
    }
    if (ok)
        ok = CopyRows(s, mgr, img.pRows, depth, pes, 1, 0);
    DDLoadedImage_Free(&img);
    return ok;
}

int CDirectSurf::InitPcx(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                         unsigned long flags)
{
    return PcxBody(this, mgr, data, len, true, flags);
}

int CDirectSurf::LoadPcx(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len)
{
    return PcxBody(this, mgr, data, len, false, 0);
}

// ---------------------------------------------------------------------------
// PID

static int PidBody(CDirectSurf* s, CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                   bool create, unsigned long flags, unsigned long key)
{
    if (!mgr)
        return 0;
    ImageDataHdr_struc hdr;
    if (!DDLoad_ParsePidHeader(data, len, &hdr))
        return 0;
    int w = (int)hdr.dwWidth, h = (int)hdr.dwHeight;
    if (create)
    {
        // The header's wish overrides the caller's caps. If both flags are set, system memory
        // wins. It has no effect on an existing surface, whose memory is already chosen.
        if (hdr.dwFlags & PIDFLAG_SYSMEM)
            flags = DirectSurf_SysMemCaps(flags);
        else if (hdr.dwFlags & PIDFLAG_NOSYSMEM)
            flags &= ~DDLOAD_CAPS_SYSTEMMEMORY;
    }
    else if (s->GetWidth() != w || s->GetHeight() != h)
        return 0;
    int target = mgr->GetDepth();
    PALETTEENTRY* pal = nullptr;
    if (hdr.dwFlags & PIDFLAG_PALETTE)
    {
        // A picture that claims its own palette must be longer than 768 bytes, so 769 is the least
        // that goes on.
        if (len <= 768)
            return 0;
    }
    else
    {
        // Without its own palette the indexes refer to the manager's conversion colours. They are
        // needed only when the display is not 8-bit, so a missing set is no failure there.
        pal = mgr->GetConversionColors();
        if (target != 8 && !pal)
            return 0;
    }
    DDLoadedImage img;
    if (!DDLoad_DecodePid(data, len, &img))
        return 0;
    // The picture's own colours take precedence over the manager's.
    if (img.bHasPalette)
    {
        std::memcpy(pesPid, img.aPalette, sizeof(pesPid));
        pal = pesPid;
    }
    int ok = 1;
    if (create && !CreateSurface(s, mgr, w, h, flags))
        ok = 0;
    if (ok)
    {
        s->SetCopySrcPitch(0);
        // The surface's real depth decides, not the display's. At 8 bits the indexes go in
        // unchanged and no palette is consulted.
        if (s->GetDepth() == 8)
            ok = s->CopyPixels(img.pOwned, 1);
        else
            ok = s->ConvertCopyPixels(img.pOwned, 8, pal, 1);
    }
    DDLoadedImage_Free(&img);
    // The key is applied only to pictures marked transparent and only after a good copy.
    // COffscreenSurf::Init relies on this and skips its own key for PIDs.
    if (ok && (hdr.dwFlags & PIDFLAG_TRANSPARENT))
        s->SetSrcColorKey(key);
    return ok;
}

int CDirectSurf::InitPid(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                         unsigned long flags, unsigned long key)
{
    return PidBody(this, mgr, data, len, true, flags, key);
}

// Passes 0 for the caps because they matter only when a surface is created.
int CDirectSurf::LoadPid(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                         unsigned long key)
{
    return PidBody(this, mgr, data, len, false, 0, key);
}

// ---------------------------------------------------------------------------
// Formats of the imaging kit

int CDirectSurf::InitJpg(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                         unsigned long flags, int depth)
{
    // The picture object is local, so the decoded image is gone once its rows are in the surface.
    // A failed decode shows up as IsValid being false in LoadKitImage.
    CVekPicture img(data, len, VEKPIC_FORMAT_JPG);
    return LoadKitImage(this, mgr, img, true, flags, depth, false, ALPHA_NONE);
}

int CDirectSurf::LoadJpg(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, int depth)
{
    CVekPicture img(data, len, VEKPIC_FORMAT_JPG);
    return LoadKitImage(this, mgr, img, false, 0, depth, false, ALPHA_NONE);
}

// Palette and grey pictures are raised to 24 bits, since the PNG loaders do not let LoadKitImage
// accept 8.
bool DirectSurf_DecodePng(const unsigned char* data, size_t len, CVekPicture& out)
{
    return out.Decode(data, len, VEKPIC_FORMAT_PNG) && out.IncreaseBpp(24);
}

static int PngBody(CDirectSurf* s, CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                   bool create, unsigned long flags, int depth)
{
    CVekPicture img;
    if (!DirectSurf_DecodePng(data, len, img))
        return 0;
    // The alpha switch is read at load time, so changing it affects later loads and not surfaces
    // already made.
    return LoadKitImage(s, mgr, img, create, flags, depth, false,
                        g_bLoadPngAlphaMasks ? ALPHA_PIXELS : ALPHA_NONE);
}

unsigned long DirectSurf_SysMemCaps(unsigned long flags)
{
    // Clears the video memory bit as it sets the system one, because a surface cannot ask for
    // both.
    return (flags | DDLOAD_CAPS_SYSTEMMEMORY) & ~DDLOAD_CAPS_VIDEOMEMORY;
}

// Takes a snapshot of the settings PNG pixels depend on. Comparing two of them tells whether
// pixels prepared earlier still fit; without a manager the depth is 0.
DirectSurfPngForm DirectSurf_PngForm(CDirectDrawMgr* mgr)
{
    DirectSurfPngForm form;
    form.depth = mgr ? mgr->GetDepth() : 0;
    form.key = DDrawMgr_GetSourceColorKey();
    form.alphaPixels = g_bLoadPngAlphaMasks != 0;
    return form;
}

// The pixels LoadKitImage gives a 32-bit surface from a 24-bit picture: red,
// green, blue from the rows turned top-down, then the picture's alpha (with
// the alpha switch) or opaque unless the colour is the source key.
static bool PngPixels32(CVekPicture& img, const DirectSurfPngForm& form, DirectSurfPixelBytes& out)
{
    const int w = img.GetWidth(), h = img.GetHeight();
    // Four bytes per pixel and no padding, so a row of 10 pixels takes 40. LoadKitImage passes the
    // same pitch when it copies them.
    const size_t rowBytes = (size_t)w * 4;
    try
    {
        out.resize(rowBytes * (size_t)h);
    }
    catch (const std::bad_alloc&)
    {
        // Not fatal: the caller keeps the decoded picture, which is converted when the surface is
        // made.
        return false;
    }
    const bool alpha = form.alphaPixels && img.AlphaIsValid();
    // With the picture's alpha no pixel is keyed.
    const uint32_t key = alpha ? 0 : (uint32_t)form.key;
    for (int row = 0; row < h; ++row)
    {
        unsigned char* d = out.data() + (size_t)row * rowBytes;
        // Output runs from the top while the kit starts at the bottom, so row 0 is read from kit
        // row h - 1. The fourth byte written here stands unless alpha replaces it below.
        DDRow_24To32(d, img.GetBits(h - 1 - row), w, 2, key);
        if (alpha)
        {
            const unsigned char* a = img.AlphaGetPointer(0, h - 1 - row);
            for (int x = 0; x < w; ++x)
                d[x * 4 + 3] = a[x];
        }
    }
    return true;
}

// Does the decoding and conversion ahead of time and needs neither a surface nor a manager. The
// caller names the form the pixels are meant for; the bytes member is not filled here.
bool DirectSurf_DecodePngFor(const unsigned char* data, size_t len, const DirectSurfPngForm& form,
                             DirectSurfDecodedPng& out)
{
    out.form = form;
    // Empty pixels mean nothing is prepared, so leftovers from an earlier use must not survive a
    // failed decode.
    out.pixels.clear();
    if (!DirectSurf_DecodePng(data, len, out.picture))
        return false;
    // Pixels are prepared only for 32-bit displays. If memory runs out they are dropped, yet the
    // result stays true because the picture itself is usable.
    if (form.depth == 32 && out.picture.GetBpp() == 24 &&
        !PngPixels32(out.picture, form, out.pixels))
        out.pixels = DirectSurfPixelBytes();
    return true;
}

int DirectSurf_InitDecodedPng(CDirectSurf* surf, CDirectDrawMgr* mgr, DirectSurfDecodedPng& png,
                              unsigned long flags)
{
    if (!surf)
        return 0;
    // If depth, source key or alpha switch changed since decoding, the prepared pixels are passed
    // over and the picture is converted under the present settings.
    const bool ready = !png.pixels.empty() && mgr && png.form == DirectSurf_PngForm(mgr);
    return LoadKitImage(surf, mgr, png.picture, true, flags, 0, false,
                        g_bLoadPngAlphaMasks ? ALPHA_PIXELS : ALPHA_NONE,
                        ready ? &png.pixels : nullptr);
}

int CDirectSurf::InitPng(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                         unsigned long flags, int depth)
{
    return PngBody(this, mgr, data, len, true, flags, depth);
}

int CDirectSurf::LoadPng(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len, int depth)
{
    return PngBody(this, mgr, data, len, false, 0, depth);
}

int CDirectSurf::InitJp2(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                         unsigned long flags)
{
    CVekPicture img(data, len, VEKPIC_FORMAT_JP2);
    // Also accepts an 8-bit image with its palette, and keeps alpha as a separate mask, unlike
    // PNG, which puts it in the pixels.
    return LoadKitImage(this, mgr, img, true, flags, 0, true, ALPHA_MASK);
}

int CDirectSurf::LoadJp2(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len)
{
    CVekPicture img(data, len, VEKPIC_FORMAT_JP2);
    return LoadKitImage(this, mgr, img, false, 0, 0, false, ALPHA_MASK);
}

int CDirectSurf::InitTga(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                         unsigned long flags)
{
    CVekPicture img(data, len, VEKPIC_FORMAT_TGA);
    // Alpha in a TGA is ignored, so it does not force the surface into system memory.
    return LoadKitImage(this, mgr, img, true, flags, 0, false, ALPHA_NONE);
}

int CDirectSurf::LoadTga(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len)
{
    CVekPicture img(data, len, VEKPIC_FORMAT_TGA);
    return LoadKitImage(this, mgr, img, false, 0, 0, false, ALPHA_NONE);
}

static int CustomBody(CDirectSurf* s, CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                      bool create, unsigned long flags)
{
    // Custom pictures load only after a decoder has been registered; until then each attempt
    // returns 0.
    if (!g_pCustomImageDecoder)
        return 0;
    CVekPicture img;
    if (!g_pCustomImageDecoder->Decode(img, data, (unsigned int)len))
        return 0;
    // Alpha goes into the pixels whenever the decoder supplies it, whatever the PNG switch says.
    return LoadKitImage(s, mgr, img, create, flags, 0, false, ALPHA_PIXELS);
}

int CDirectSurf::InitCustom(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len,
                            unsigned long flags)
{
    return CustomBody(this, mgr, data, len, true, flags);
}

int CDirectSurf::LoadCustom(CDirectDrawMgr* mgr, unsigned char* data, unsigned long len)
{
    return CustomBody(this, mgr, data, len, false, 0);
}

// The pointer must really be a CVekPicture, as the cast is not checked. The image stays the
// caller's, and the length is not used.
int CDirectSurf::InitCxImage(CDirectDrawMgr* mgr, void* kitImage, unsigned long len,
                             unsigned long flags)
{
    if (!kitImage)
        return 0;
    return LoadKitImage(this, mgr, *(CVekPicture*)kitImage, true, flags, 0, false,
                        g_bLoadCxImageAlphaMasks ? ALPHA_PIXELS : ALPHA_NONE);
}

int CDirectSurf::LoadCxImage(CDirectDrawMgr* mgr, void* kitImage, unsigned long len)
{
    if (!kitImage)
        return 0;
    // Follows the switch for kit images, which is separate from the one for PNG.
    return LoadKitImage(this, mgr, *(CVekPicture*)kitImage, false, 0, 0, false,
                        g_bLoadCxImageAlphaMasks ? ALPHA_PIXELS : ALPHA_NONE);
}

// Creates a surface straight from a kit image, without the 24-bit limit of LoadKitImage and
// without any alpha.
int CDirectSurf::Init(CDirectDrawMgr* mgr, void* kitImage)
{
    CVekPicture* img = (CVekPicture*)kitImage;
    if (!mgr || !img || !img->IsValid())
        return 0;
    int bpp = img->GetBpp(), display = mgr->GetDepth();
    // No palette is passed to the copy below, so an 8-bit image is accepted only when the display
    // is 8-bit too.
    if (!DepthAllowed(mgr, bpp, display) || (bpp == 8 && display != 8))
        return 0;
    if (!CreateSurface(this, mgr, img->GetWidth(), img->GetHeight(), 0))
        return 0;
    return CopyRows(this, mgr, img->GetBits(0), bpp, nullptr, 2, img->GetEffWidth());
}

// ---------------------------------------------------------------------------
// File forms

#define TV_FILE_FORM(call)                                                                         \
    std::vector<unsigned char> file;                                                               \
    if (!plat::ReadWholeFile(name, &file, kMaxFile) || file.empty())                               \
        return 0;                                                                                  \
    unsigned char* data = file.data();                                                             \
    unsigned long len = (unsigned long)file.size();                                                \
    return call;

// The macro forms the whole body: it reads the file into a local buffer, fails if that is
// impossible, too large or empty, and calls the overload taking bytes. The buffer lasts until that
// call returns.
int CDirectSurf::InitBmp(CDirectDrawMgr* mgr, const char* name, unsigned long flags)
{
    TV_FILE_FORM(InitBmp(mgr, data, len, flags))
}

int CDirectSurf::InitPcx(CDirectDrawMgr* mgr, const char* name, unsigned long flags)
{
    TV_FILE_FORM(InitPcx(mgr, data, len, flags))
}

// The key travels with the call because the file's header decides whether it is used.
int CDirectSurf::InitPid(CDirectDrawMgr* mgr, const char* name, unsigned long flags,
                         unsigned long key)
{
    TV_FILE_FORM(InitPid(mgr, data, len, flags, key))
}

// A depth of 0 means the display depth, as in the form that takes bytes.
int CDirectSurf::InitJpg(CDirectDrawMgr* mgr, const char* name, unsigned long flags, int depth)
{
    TV_FILE_FORM(InitJpg(mgr, data, len, flags, depth))
}

int CDirectSurf::InitPng(CDirectDrawMgr* mgr, const char* name, unsigned long flags, int depth)
{
    TV_FILE_FORM(InitPng(mgr, data, len, flags, depth))
}

int CDirectSurf::InitJp2(CDirectDrawMgr* mgr, const char* name, unsigned long flags)
{
    TV_FILE_FORM(InitJp2(mgr, data, len, flags))
}

int CDirectSurf::InitTga(CDirectDrawMgr* mgr, const char* name, unsigned long flags)
{
    TV_FILE_FORM(InitTga(mgr, data, len, flags))
}

int CDirectSurf::InitCustom(CDirectDrawMgr* mgr, const char* name, unsigned long flags)
{
    TV_FILE_FORM(InitCustom(mgr, data, len, flags))
}

// The real file size bounds the read here, not the size stated in the header as in the form
// without a length.
int CDirectSurf::LoadBmp(CDirectDrawMgr* mgr, const char* name)
{
    TV_FILE_FORM(DirectSurf_LoadBmp(this, mgr, data, len))
}

int CDirectSurf::LoadPcx(CDirectDrawMgr* mgr, const char* name)
{
    TV_FILE_FORM(LoadPcx(mgr, data, len))
}

// The existing surface must already have the size given in the file's header.
int CDirectSurf::LoadPid(CDirectDrawMgr* mgr, const char* name, unsigned long key)
{
    TV_FILE_FORM(LoadPid(mgr, data, len, key))
}

int CDirectSurf::LoadJpg(CDirectDrawMgr* mgr, const char* name, int depth)
{
    TV_FILE_FORM(LoadJpg(mgr, data, len, depth))
}

int CDirectSurf::LoadPng(CDirectDrawMgr* mgr, const char* name, int depth)
{
    TV_FILE_FORM(LoadPng(mgr, data, len, depth))
}

int CDirectSurf::LoadJp2(CDirectDrawMgr* mgr, const char* name)
{
    TV_FILE_FORM(LoadJp2(mgr, data, len))
}

int CDirectSurf::LoadTga(CDirectDrawMgr* mgr, const char* name)
{
    TV_FILE_FORM(LoadTga(mgr, data, len))
}

// Needs a registered decoder as well; without one the file is read and the load still fails.
int CDirectSurf::LoadCustom(CDirectDrawMgr* mgr, const char* name)
{
    TV_FILE_FORM(LoadCustom(mgr, data, len))
}

#undef TV_FILE_FORM

// Loading from the platform's own resources is not supported.
int CDirectSurf::InitRes(CDirectDrawMgr* mgr, const char* name, unsigned long flags)
{
    // COffscreenSurf::Init ends here for a name of unknown type and passes the failure on.
    return 0;
}

// ---------------------------------------------------------------------------
// BMP writer

int CDirectSurf::SaveBmp(const char* path, CDirectPal* palette, unsigned long append)
{
    int depth = GetDepth();
    // 32-bit surfaces are not written; only 8, 16 and 24 bits pass.
    if (!IsValid() || !path || !*path || (depth != 8 && depth != 16 && depth != 24))
        return 0;
    // An 8-bit surface holds only indexes, so its colours must come from the caller. At other
    // depths the palette is ignored and may be null.
    if (depth == 8 && (!palette || !palette->GetColors()))
        return 0;
    // After a successful lock there is no early return, so the Unlock at the end is always
    // reached.
    unsigned char* p = LockBytes(nullptr);
    if (!p)
        return 0;
    int w = GetWidth(), h = GetHeight(), pitch = GetPitch();
    bool ok;
    if (depth == 16)
    {
        // 16-bit words become blue, green, red.
        size_t rowBytes = (size_t)w * 3;
        // Rows are packed at three bytes per pixel, so a width of 5 gives 15. If the allocation
        // fails, ok skips both the loop and the write.
        unsigned char* rows = (unsigned char*)std::malloc(rowBytes * (size_t)h);
        ok = rows != nullptr;
        for (int y = 0; ok && y < h; ++y)
        {
            // Steps by the surface's pitch, which may be longer than the two bytes per pixel of
            // the row itself.
            const unsigned short* s = (const unsigned short*)(p + (size_t)y * (size_t)pitch);
            for (int x = 0; x < w; ++x)
            {
                unsigned char r, g, b;
                WordToRgb(s[x], &r, &g, &b);
                rows[(size_t)y * rowBytes + (size_t)x * 3 + 0] = b;
                rows[(size_t)y * rowBytes + (size_t)x * 3 + 1] = g;
                rows[(size_t)y * rowBytes + (size_t)x * 3 + 2] = r;
            }
        }
        // A 16-bit surface thus ends up as a 24-bit file and needs no palette.
        ok = ok && DDLoad_WriteBmp(path, rows, w, h, (int)rowBytes, 24, nullptr, append != 0);
        // Also reached when the allocation failed, which is harmless because freeing null does
        // nothing.
        std::free(rows);
    }
    else
        ok = DDLoad_WriteBmp(path, p, w, h, pitch, depth,
                             depth == 8 ? palette->GetColors() : nullptr, append != 0);
    // Runs after a failed write too, so the surface does not stay locked.
    Unlock();
    return ok ? 1 : 0;
}

// The writers of one depth each; SaveBmp picks by the surface's depth.
int CDirectSurf::SaveBmp8(const char* path, CDirectPal* palette, unsigned long append)
{
    // A surface of another depth is refused, not converted.
    return GetDepth() == 8 ? SaveBmp(path, palette, append) : 0;
}

int CDirectSurf::SaveBmp16(const char* path, CDirectPal* palette, unsigned long append)
{
    // The depth in the name is the surface's; the file itself is written with 24 bits.
    return GetDepth() == 16 ? SaveBmp(path, palette, append) : 0;
}

int CDirectSurf::SaveBmp24(const char* path, CDirectPal* palette, unsigned long append)
{
    return GetDepth() == 24 ? SaveBmp(path, palette, append) : 0;
}
