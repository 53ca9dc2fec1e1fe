// Picture loading by type code or file name: the dispatch to the loaders.
// The extension table is DirectSurf_ImageTypeFromName's.
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"
#include "platform/imagekit/VekPicture.h"

// Turns a picture, named by path or given as bytes with a type code, into a surface: Init creates
// one and Load fills one that exists, both by a switch to the loader for the format. The manager's
// Add functions allocate a surface, run Init and hand object and result to Register. A byte
// picture whose surface uses pixel pages also gets a PendingPicture holding its bytes, so that its
// pixels can be made again later. AddDeferredPngSurface goes further and creates the surface with
// no pixels, leaving the decoding to the first request. Such a refill runs the same Init under the
// settings recorded at the first load.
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
    // The closing 0 for PNG and JPG asks for no depth of its own, so the loader works with the
    // display depth.
    case IMAGETYPE_PNG: ok = InitPng(mgr, path, caps, 0); break;
    case IMAGETYPE_JPG: ok = InitJpg(mgr, path, caps, 0); break;
    case IMAGETYPE_JP2: ok = InitJp2(mgr, path, caps); break;
    case IMAGETYPE_TGA: ok = InitTga(mgr, path, caps); break;
    case IMAGETYPE_CUSTOM: ok = InitCustom(mgr, path, caps); break;
    // InitRes returns 0 without doing anything, so a name whose type is not recognised fails here.
    default: ok = InitRes(mgr, path, caps); break;
    }
    if (!ok)
        return 0;
    // A PID applies the key itself, and only when its header marks it transparent. Setting the key
    // here too would make opaque PIDs transparent.
    if (colorKey != DIRECTSURF_NOCOLORKEY && type != IMAGETYPE_PID)
        SetSrcColorKey(colorKey);
    return 1;
}

// The bytes carry no name, so the caller's type code alone picks the loader, and an unknown code
// fails at once.
int COffscreenSurf::Init(CDirectDrawMgr* mgr, unsigned char* data, int type, unsigned long length,
                         unsigned long caps, unsigned long colorKey)
{
    // This holds for kit images as well: their loader does not use the length, yet the caller must
    // pass one that is not zero.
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
    // Here data is not file content but the address of a CVekPicture, which InitCxImage casts
    // back.
    case IMAGETYPE_CXIMAGE: ok = InitCxImage(mgr, data, length, caps); break;
    default: return 0;
    }
    if (!ok)
        return 0;
    if (colorKey != DIRECTSURF_NOCOLORKEY && type != IMAGETYPE_PID)
        SetSrcColorKey(colorKey);
    return 1;
}

// Takes a PNG decoded beforehand, so no file bytes are parsed here. The prepared pixels are copied
// directly if they still fit the current settings, otherwise the decoded picture is converted
// again.
int COffscreenSurf::InitDecodedPng(CDirectDrawMgr* mgr, DirectSurfDecodedPng& png,
                                   unsigned long caps, unsigned long colorKey)
{
    if (!DirectSurf_InitDecodedPng(this, mgr, png, caps | DDSCAPS_OFFSCREENPLAIN))
        return 0;
    if (colorKey != DIRECTSURF_NOCOLORKEY)
        SetSrcColorKey(colorKey);
    return 1;
}

// Fills an existing surface, whose width and height must equal the picture's. The extra value
// reaches only the PID loader, as its colour key; for other types no key is set here.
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

// Unlike Init by name, an unrecognised type returns 0 directly without trying InitRes.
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
    // BMP is the only format that can be written; any other type code fails before the path is
    // touched.
    if (!IsValid() || !path || !*path || type != IMAGETYPE_BMP)
        return 0;
    return SaveBmp(path, palette, flags);
}

namespace
{

// The bytes a picture was loaded from and how, shared by the surfaces that
// wait for it: a surface and, with KELFLAG_SYSMEMCOPY, its memory copy. The
// first of them asked for loads the bytes again the same way into a surface
// of its own and hands each one still waiting its pixel buffer.
class PendingPicture
{
public:
    // These index both m_pWaiting and the parts array in Fill, so MAIN must stay 0 and COPY 1.
    enum
    {
        MAIN,
        COPY,
    };

    // Records depth, source key and alpha switch at this moment, so it has to be built while the
    // settings of the first load still apply.
    PendingPicture(CDirectDrawMgr* mgr, std::vector<unsigned char> bytes, int type,
                   unsigned long caps, unsigned long colorKey)
        : m_pMgr(mgr), m_Bytes(std::move(bytes)), m_nType(type), m_dwCaps(caps),
          m_dwColorKey(colorKey), m_Form(DirectSurf_PngForm(mgr))
    {
    }

    // The surfaces still waiting, by side; a side's source clears its own.
    DIRECTDRAWSURFACE3* m_pWaiting[2] = {nullptr, nullptr};

    // Loads the picture again into a temporary surface and swaps buffers with the waiting ones.
    // The result tells only whether the asked surface got its pixels.
    bool Fill(DIRECTDRAWSURFACE3* asked)
    {
        // At another display depth the reloaded picture would have a different pixel layout, so it
        // is refused. The asked surface must already have a buffer to swap.
        if (!m_pMgr || m_pMgr->GetDepth() != m_Form.depth || !asked->m_pPixels)
            return false;
        // The settings the pixels depend on, as they were at the first load.
        const unsigned long key = DDrawMgr_GetSourceColorKey();
        const unsigned char alpha = g_bLoadPngAlphaMasks;
        DDrawMgr_SetSourceColorKey(m_Form.key);
        g_bLoadPngAlphaMasks = m_Form.alphaPixels ? 1 : 0;
        // Lives only during this call and is not registered with the manager, so its pixels must
        // be swapped out before the return.
        COffscreenSurf made;
        const int ok = made.Init(m_pMgr, m_Bytes.data(), m_nType, (unsigned long)m_Bytes.size(),
                                 m_dwCaps, m_dwColorKey);
        // Put back before the result is looked at, so a failed load also leaves the caller's
        // settings as they were.
        DDrawMgr_SetSourceColorKey(key);
        g_bLoadPngAlphaMasks = alpha;
        if (!ok)
            return false;
        DIRECTDRAWSURFACE3* parts[2] = {made.GetSurface(), made.SysMemCopy_GetSurface()};
        bool filled = false;
        for (int side = MAIN; side <= COPY; ++side)
        {
            DIRECTDRAWSURFACE3* target = m_pWaiting[side];
            DIRECTDRAWSURFACE3* from = parts[side];
            // Whole buffers are swapped, not rows copied, so the pitch must agree as well as the
            // size. A side that does not match is skipped without stopping the other.
            if (!target || !from || !from->EnsurePixels() || from->Width() != target->Width() ||
                from->Height() != target->Height() || from->m_ddsd.lPitch != target->m_ddsd.lPitch)
                continue;
            // The asked surface is always served; the other only while it has no pixels and is
            // pristine, so content it already has is not replaced.
            if (target == asked)
            {
                // The made picture's pixels become the surface's.
                DDraw_SwapPixels(target, from);
                filled = true;
            }
            else if (!target->m_pPixels && target->IsPristine())
            {
                // The other one takes its pixels now; its source goes.
                DDraw_SwapPixels(target, from);
                target->KeepPixels();
            }
        }
        return filled;
    }

private:
    // Not owned: the manager has to outlive the surfaces that may still ask for pixels.
    CDirectDrawMgr* m_pMgr;
    // The picture's own copy, so the caller's buffer need not outlast the load.
    std::vector<unsigned char> m_Bytes;
    int m_nType;
    // The caps as the caller gave them; Init adds the off-screen bit again on each reload.
    unsigned long m_dwCaps;
    unsigned long m_dwColorKey;
    DirectSurfPngForm m_Form;
};

// One waiting surface's side of a pending picture.
class PendingPictureSource : public DDPixelSource
{
public:
    PendingPictureSource(std::shared_ptr<PendingPicture> picture, int side,
                         DIRECTDRAWSURFACE3* surface)
        : m_pPicture(std::move(picture)), m_nSide(side)
    {
        m_pPicture->m_pWaiting[side] = surface;
    }
    // Empties the slot so that Fill cannot reach a surface whose source is gone.
    ~PendingPictureSource() override { m_pPicture->m_pWaiting[m_nSide] = nullptr; }

    bool Fill(DIRECTDRAWSURFACE3* surface) override
    {
        // Kept alive while the other side's source may go during the fill.
        std::shared_ptr<PendingPicture> picture = m_pPicture;
        return picture->Fill(surface);
    }

private:
    // Shared by both sides, so the bytes stay until the last source is destroyed.
    std::shared_ptr<PendingPicture> m_pPicture;
    int m_nSide;
};

// Gives surface (and copy, when there is one) the picture's sources; false,
// with neither left waiting, when one cannot take it.
bool WaitForPicture(std::shared_ptr<PendingPicture> picture, DIRECTDRAWSURFACE3* surface,
                    DIRECTDRAWSURFACE3* copy)
{
    if (copy)
    {
        auto* half = new (std::nothrow) PendingPictureSource(picture, PendingPicture::COPY, copy);
        if (!half || !copy->DeferPixels(half))
            return false;
    }
    auto* half = new (std::nothrow) PendingPictureSource(picture, PendingPicture::MAIN, surface);
    return half && surface->DeferPixels(half);
}

} // namespace

// For a surface that already has its pixels: attaches the bytes they came from, so that they can
// be loaded again. Surfaces with a memory copy are left out, hence only the MAIN side is used.
void DirectSurf_KeepSource(CDirectSurf* surf, CDirectDrawMgr* mgr, std::vector<unsigned char> bytes,
                           int type, unsigned long caps, unsigned long colorKey)
{
    DIRECTDRAWSURFACE3* s = surf ? surf->GetSurface() : nullptr;
    // Small pictures keep their pixels: their bytes would save little.
    if (!s || !mgr || bytes.empty() || surf->SysMemCopy_GetSurface() || !s->m_pPixelPages)
        return;
    auto picture = std::make_shared<PendingPicture>(mgr, std::move(bytes), type, caps, colorKey);
    // If the allocation fails the surface simply stays as loaded, without a source.
    if (DDPixelSource* source =
            new (std::nothrow) PendingPictureSource(picture, PendingPicture::MAIN, s))
        s->SetPixelSource(source);
}

COffscreenSurf* CDirectDrawMgr::AddOffscreenSurface(const char* path, unsigned long caps,
                                                    unsigned long colorKey)
{
    COffscreenSurf* s = new (std::nothrow) COffscreenSurf();
    if (!s)
        return nullptr;
    // The file's bytes end with the loader's call, so a surface made from a path gets no pixel
    // source here.
    return Register(s, s->Init(this, path, caps, colorKey));
}

COffscreenSurf* CDirectDrawMgr::AddOffscreenSurface(unsigned char* data, int type,
                                                    unsigned long length, unsigned long caps,
                                                    unsigned long colorKey)
{
    COffscreenSurf* s = new (std::nothrow) COffscreenSurf();
    if (!s)
        return nullptr;
    s = Register(s, s->Init(this, data, type, length, caps, colorKey));
    // DirectSurf_KeepSource tests the pages too, but testing here first avoids copying the bytes
    // of a picture that would not keep them.
    if (s && data && s->GetSurface() && s->GetSurface()->m_pPixelPages)
        DirectSurf_KeepSource(s, this, std::vector<unsigned char>(data, data + length), type, caps,
                              colorKey);
    return s;
}

COffscreenSurf* CDirectDrawMgr::AddDecodedPngSurface(DirectSurfDecodedPng& png, unsigned long caps,
                                                     unsigned long colorKey)
{
    COffscreenSurf* s = new (std::nothrow) COffscreenSurf();
    if (!s)
        return nullptr;
    // A reload would decode under the current settings. Only when the prepared pixels were made
    // under the same ones does it give the same picture, so otherwise no source is kept.
    const bool asLoaded = png.form == DirectSurf_PngForm(this) && !png.pixels.empty();
    s = Register(s, s->InitDecodedPng(this, png, caps, colorKey));
    // Moves the bytes out of png, so after a success the caller can no longer count on them.
    if (s && asLoaded)
        DirectSurf_KeepSource(s, this, std::move(png.bytes), IMAGETYPE_PNG, caps, colorKey);
    return s;
}

// Reads only the PNG's shape now and puts off decoding until the pixels are asked for. Whatever
// does not suit this way falls back to the ordinary load.
COffscreenSurf* CDirectDrawMgr::AddDeferredPngSurface(const unsigned char* data,
                                                      unsigned long length, unsigned long caps,
                                                      unsigned long colorKey)
{
    unsigned char* bytes = const_cast<unsigned char*>(data);
    VekPngShape shape;
    // The null test comes before the shape is read. A picture not found intact takes the ordinary
    // way, so its failure shows now and not at first use.
    if (!data || GetDepth() != 32 || !GetDirectDraw() ||
        !VekPicture_ReadPngShape(data, length, shape) || !shape.intact)
        return AddOffscreenSurface(bytes, IMAGETYPE_PNG, length, caps, colorKey);
    // The caps the loader would make it with: a picture with alpha, read into
    // the pixels, lives in system memory.
    unsigned long made = caps | DDSCAPS_OFFSCREENPLAIN;
    // LoadKitImage changes the caps the same way; the surface made here must match the one Fill
    // makes later, or the buffers could not be swapped.
    if (shape.alpha && g_bLoadPngAlphaMasks)
        made = DirectSurf_SysMemCaps(made);
    COffscreenSurf* s = new (std::nothrow) COffscreenSurf();
    if (!s)
        return nullptr;
    // Made without pixels (the source gives them), the memory copy too.
    GetDirectDraw()->m_bPixelsLater = 1;
    s = Register(s, s->Init(this, shape.width, shape.height, 0, made, colorKey));
    // Cleared before either fallback below, which would otherwise create its surface without
    // pixels.
    GetDirectDraw()->m_bPixelsLater = 0;
    if (!s)
        return AddOffscreenSurface(bytes, IMAGETYPE_PNG, length, caps, colorKey);
    // Gets the caller's caps and not the adjusted ones, because the reload goes through Init,
    // which works them out again.
    auto picture = std::make_shared<PendingPicture>(
        this, std::vector<unsigned char>(data, data + length), IMAGETYPE_PNG, caps, colorKey);
    if (WaitForPicture(picture, s->GetSurface(), s->SysMemCopy_GetSurface()))
        return s;
    // The half-prepared surface goes before the ordinary load, so the manager does not keep two
    // for one picture.
    RemoveSurface(s);
    return AddOffscreenSurface(bytes, IMAGETYPE_PNG, length, caps, colorKey);
}

COffscreenSurf* CDirectDrawMgr::AddSystemMemorySurface(const char* path, unsigned long caps,
                                                       unsigned long colorKey)
{
    return AddOffscreenSurface(path, caps | DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY,
                               colorKey);
}

// Loads a numbered series and returns how many were made. With first 3, count 2, prefix "A" and
// extension "bmp" it asks for "A3.bmp" and "A4.bmp"; numbers are not padded with zeros.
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
            // The extension may come with or without its dot: "bmp" and ".bmp" give the same name.
            if (extension[0] != '.')
                name += ".";
            name += extension;
        }
        COffscreenSurf* s = AddOffscreenSurface(name.c_str(), caps, colorKey);
        // Stops at the first failure. The surfaces made so far stay registered and fill out from
        // index 0; later entries are not written.
        if (!s)
            break;
        out[made++] = s;
    }
    return made;
}
