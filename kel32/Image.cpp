/*
 * Turns picture data from files, resources or memory into an image and draws it clipped, mirrored
 * or blended onto a page. An image holds either a DirectDraw surface, made by the engine's surface
 * manager and adopted in TakeSurface, or an RLE sprite loaded by InitRle. The public Init forms
 * run Term first, so an image can be initialised again. Restore refills a lost surface, or builds
 * a new one when that fails. The main Draw works out position, clip area and source part, blits,
 * and records the result in the visual's draw location; the short Draw forms feed it a static
 * visual.
 */
#include "kel32/Image.h"

#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/Page.h"
#include "kel32/Visual.h"
#include "kel32/WorldMgr.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/RleSprite/RleSprite.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "platform/imagekit/VekPicture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>

namespace
{

enum
{
    HEADER_SIZE = 32, // PID and RID: eight little-endian words
    // Makes Blt use the source colour key and the effects word; the two FX_ bits below go into
    // that word and may be combined.
    BLT_MIRROR_FX = DDBLT_KEYSRC | 0x800,
    FX_MIRRORLEFTRIGHT = 2,
    FX_MIRRORUPDOWN = 4,
};

// Builds the word byte by byte, so neither the machine's byte order nor the alignment of data
// matters. The result is signed: the bytes FB FF FF FF give -5, so adjustments can be negative.
int32_t HeaderWord(const unsigned char* data, int i)
{
    const unsigned char* p = data + i * 4;
    return (int32_t)((uint32_t)p[0] | (uint32_t)p[1] << 8 | (uint32_t)p[2] << 16 |
                     (uint32_t)p[3] << 24);
}

bool IsSystemMemoryName(const char* name)
{
    // The marker counts anywhere in the name, so rock_small matches as well; mixed case such as
    // _Sm does not.
    return name && (std::strstr(name, "-sm") || std::strstr(name, "-SM") ||
                    std::strstr(name, "_sm") || std::strstr(name, "_SM"));
}

} // namespace

int CImage::ImageTypeFromRezType(DWORD type)
{
    // The tags are the type's letters with the first in the highest byte: 0x42, 0x4D, 0x50 are B,
    // M, P. The custom type is asked last, so it cannot replace a built-in one.
    switch (type)
    {
    case 0x424D50: return IMAGETYPE_BMP;
    case 0x504358: return IMAGETYPE_PCX;
    case 0x524944: return IMAGETYPE_RID;
    case 0x504944: return IMAGETYPE_PID;
    case 0x4A5047: return IMAGETYPE_JPG;
    case 0x504E47: return IMAGETYPE_PNG;
    case 0x4A5032: return IMAGETYPE_JP2;
    case 0x544741: return IMAGETYPE_TGA;
    default: break;
    }
    if (g_pCustomImageDecoder && type == g_nCustomImageType)
        return IMAGETYPE_CUSTOM;
    return 0;
}

CImage::CImage(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_nHotX(0), m_nHotY(0), m_nAdjX(0), m_nAdjY(0),
      m_dwBltFastTrans(DDBLTFAST_WAIT), m_pOwnerSet(nullptr)
{
    Clear();
}

CImage::~CImage()
{
    CImage::Term();
}

// Drops the pointers without freeing anything, so it suits an object that holds nothing yet; Term
// is the method that releases.
void CImage::Clear()
{
    m_nWidth = 0;
    m_nHeight = 0;
    m_pSurface = nullptr;
    m_pRle = nullptr;
}

void CImage::Term()
{
    m_nWidth = 0;
    m_nHeight = 0;
    if (m_pSurface)
    {
        // The listener is told while the surface still exists; after RemoveSurface the pointer
        // must not be used.
        if (s_pDrawListener)
            s_pDrawListener->OnImageGone(this);
        CDirectDrawMgr* mgr = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
        if (mgr)
            mgr->RemoveSurface(m_pSurface);
        m_pSurface = nullptr;
    }
    delete m_pRle;
    m_pRle = nullptr;
    // The Init forms go on using m_pKel after calling Term, so the base Term has to leave it in
    // place.
    CKelObj::Term();
}

DWORD CImage::GetKey(int useColorKey) const
{
    return useColorKey ? CImageMgr::GetSourceColorKey() : DIRECTSURF_NOCOLORKEY;
}

BOOL CImage::TakeSurface(CDirectSurf* surface)
{
    if (!surface)
        return FALSE;
    // The surface is stored before its size is checked so that Term can hand it back to the
    // manager when the size is not usable.
    m_pSurface = surface;
    m_nWidth = surface->GetWidth();
    m_nHeight = surface->GetHeight();
    // The hot spot is the middle, rounded down: a width of 33 gives 16.
    m_nHotX = m_nWidth >> 1;
    m_nHotY = m_nHeight >> 1;
    m_dwBltFastTrans =
        surface->IsTransparent() ? DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY : DDBLTFAST_WAIT;
    if (m_nWidth <= 0 || m_nHeight <= 0)
    {
        Term();
        return FALSE;
    }
    return TRUE;
}

BOOL CImage::Init(const char* path, int useColorKey)
{
    Term();
    CDirectDrawMgr* mgr = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    if (!mgr || !path)
        return FALSE;
    m_nAdjX = 0;
    m_nAdjY = 0;
    return TakeSurface(mgr->AddOffscreenSurface(path, 0, GetKey(useColorKey)));
}

BOOL CImage::Init(CRezItm* item, int useColorKey)
{
    Term();
    if (!item)
        return FALSE;
    int type = ImageTypeFromRezType(item->GetType());
    if (type == 0)
        return FALSE;
    CImageMgr* images = m_pKel ? m_pKel->GetImageMgr() : nullptr;
    const BOOL systemMemory = IsSystemMemoryName(item->GetName());
    // A picture decoded ahead is taken before Load, so the item's data is not loaded here in that
    // case. The pointer owns the picture and frees it on return.
    if (type == IMAGETYPE_PNG && images)
        if (std::unique_ptr<DirectSurfDecodedPng> png = images->TakeDecodedAhead(item))
            return InitDecodedPng(*png, useColorKey, systemMemory);
    unsigned char* data = (unsigned char*)item->Load();
    if (!data)
        return FALSE;
    BOOL ok = type == IMAGETYPE_PNG && images && images->DefersDecoding()
                  ? InitDeferredPng(data, (int)item->GetSize(), useColorKey, systemMemory)
                  : Init(data, type, (int)item->GetSize(), useColorKey, systemMemory ? 1 : 0);
    // Reached on failure too, so that each successful Load is matched; ok carries the result past
    // it.
    item->UnLoad();
    return ok;
}

BOOL CImage::Init(unsigned char* data, int type, int size, int useColorKey, int systemMemory)
{
    Term();
    if (type < IMAGETYPE_BMP || type > IMAGETYPE_CUSTOM || !data || size <= 0)
        return FALSE;
    bool header = type == IMAGETYPE_RID || type == IMAGETYPE_PID;
    // The header words are read only from data that holds them.
    if (header && size < HEADER_SIZE)
        return FALSE;
    // RLE data goes to its own loader, which makes no surface and reads the adjustments itself.
    if (type == IMAGETYPE_PID && (HeaderWord(data, 1) & PIDFLAG_RLESPRITE))
        return InitRle(data, size);
    // Words 4 and 5 are the bytes 16 to 23, inside the 32 checked above; formats without this
    // header get no adjustment.
    m_nAdjX = header ? HeaderWord(data, 4) : 0;
    m_nAdjY = header ? HeaderWord(data, 5) : 0;
    CDirectDrawMgr* mgr = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    if (!mgr)
        return FALSE;
    unsigned long caps = (systemMemory || type == IMAGETYPE_JPG || type == IMAGETYPE_JP2)
                             ? DDLOAD_CAPS_SYSTEMMEMORY
                             : 0;
    return TakeSurface(
        mgr->AddOffscreenSurface(data, type, (unsigned long)size, caps, GetKey(useColorKey)));
}

// The PNG form of Init(data, ...) from a picture decoded ahead.
BOOL CImage::InitDecodedPng(DirectSurfDecodedPng& png, int useColorKey, BOOL systemMemory)
{
    m_nAdjX = 0;
    m_nAdjY = 0;
    CDirectDrawMgr* mgr = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    if (!mgr)
        return FALSE;
    return TakeSurface(mgr->AddDecodedPngSurface(png, systemMemory ? DDLOAD_CAPS_SYSTEMMEMORY : 0,
                                                 GetKey(useColorKey)));
}

// The PNG form of Init(data, ...) that decodes on first use.
BOOL CImage::InitDeferredPng(const unsigned char* data, int size, int useColorKey,
                             BOOL systemMemory)
{
    m_nAdjX = 0;
    m_nAdjY = 0;
    CDirectDrawMgr* mgr = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    if (!mgr || !data || size <= 0)
        return FALSE;
    return TakeSurface(mgr->AddDeferredPngSurface(data, (unsigned long)size,
                                                  systemMemory ? DDLOAD_CAPS_SYSTEMMEMORY : 0,
                                                  GetKey(useColorKey)));
}

BOOL CImage::InitRle(unsigned char* data, int size)
{
    CRLESprite* rle = new (std::nothrow) CRLESprite;
    if (!rle)
        return FALSE;
    int depth = m_pKel ? m_pKel->GetViewDepth() : 0;
    // Load takes the depth as one byte, hence the clamp; without an engine it is 0. The members
    // are set only after a good load, so a failed one leaves the image empty.
    if (!rle->Load(data, size, (unsigned char)std::clamp(depth, 0, 255)) || rle->GetWidth() <= 0 ||
        rle->GetHeight() <= 0)
    {
        delete rle;
        return FALSE;
    }
    m_pRle = rle;
    m_nWidth = rle->GetWidth();
    m_nHeight = rle->GetHeight();
    m_nHotX = m_nWidth >> 1;
    m_nHotY = m_nHeight >> 1;
    m_dwBltFastTrans = DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY;
    m_nAdjX = HeaderWord(data, 4);
    m_nAdjY = HeaderWord(data, 5);
    if (HeaderWord(data, 1) & PIDFLAG_RLECOMPOSITE)
        rle->SetBlitType(RLEBLT_COMPOSITE, nullptr);
    return TRUE;
}

BOOL CImage::Init(int width, int height, int useColorKey, int systemMemory)
{
    Term();
    CDirectDrawMgr* mgr = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    if (!mgr || width <= 0 || height <= 0)
        return FALSE;
    m_nAdjX = 0;
    m_nAdjY = 0;
    return TakeSurface(mgr->AddOffscreenSurface(
        width, height, 0, systemMemory ? DDLOAD_CAPS_SYSTEMMEMORY : 0, GetKey(useColorKey)));
}

// ---------------------------------------------------------------------------
// Restoring and re-creating

BOOL CImage::Restore(CRezItm* item, int useColorKey)
{
    // An image without a surface, an RLE one among them, has nothing to restore and counts as
    // success.
    if (!m_pSurface || !m_pSurface->IsLost())
        return TRUE;
    if (m_pSurface->Restore() != DD_OK)
    {
        Term();
        return Init(item, useColorKey);
    }
    if (!item)
        return FALSE;
    int type = ImageTypeFromRezType(item->GetType());
    if (type == 0 || item->GetSize() == 0)
        return FALSE;
    unsigned char* data = (unsigned char*)item->Load();
    if (!data)
        return FALSE;
    // Restoring a DirectDraw surface brings back its memory but not its pixels, so the picture has
    // to be loaded into it again.
    int ok = m_pSurface->Load(m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr, data, type,
                              item->GetSize(), CImageMgr::GetSourceColorKey());
    item->UnLoad();
    return ok != 0;
}

BOOL CImage::ReCreate(CRezItm* item, int useColorKey)
{
    // The source is tested before Term, so a null one leaves the present picture untouched.
    if (!item)
        return FALSE;
    Term();
    return Init(item, useColorKey);
}

BOOL CImage::Restore(const char* path, int useColorKey)
{
    if (!m_pSurface || !m_pSurface->IsLost())
        return TRUE;
    if (m_pSurface->Restore() != DD_OK)
    {
        Term();
        return Init(path, useColorKey);
    }
    if (!path)
        return FALSE;
    return m_pSurface->Load(m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr, path,
                            CImageMgr::GetSourceColorKey()) != 0;
}

BOOL CImage::ReCreate(const char* path, int useColorKey)
{
    if (!path)
        return FALSE;
    Term();
    return Init(path, useColorKey);
}

BOOL CImage::Restore(unsigned char* data, int type, int size, int useColorKey)
{
    if (!m_pSurface || !m_pSurface->IsLost())
        return TRUE;
    if (m_pSurface->Restore() != DD_OK)
    {
        Term();
        return Init(data, type, size, useColorKey, 0);
    }
    if (!data || size <= 0)
        return FALSE;
    return m_pSurface->Load(m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr, data, type,
                            (unsigned long)size, CImageMgr::GetSourceColorKey()) != 0;
}

BOOL CImage::ReCreate(unsigned char* data, int type, int size, int useColorKey)
{
    if (!data)
        return FALSE;
    Term();
    return Init(data, type, size, useColorKey, 0);
}

// ---------------------------------------------------------------------------
// Drawing

int CImage::BltRle(RECT* dest, CDirectSurf* page, RECT* src, int mirror, int invert)
{
    return m_pRle->Blt(dest, page, src, mirror, invert);
}

// One listener serves all images; null means there is none, so it is tested before use.
CImageDrawListener* CImage::s_pDrawListener = nullptr;

// Each way out that draws nothing marks the draw location not valid, so the rectangle of an
// earlier draw is not taken for this one. A null visual has no location to mark.
void CImage::Draw(CVisual* visual, CVirtPage* page)
{
    if (!visual)
        return;
    CLocation& loc = visual->GetDrawLocation();
    if (visual->IsDrawFlagSet(DRAWFLAG_HIDDEN))
    {
        loc.SetNotValid();
        return;
    }
    if (visual->IsDrawFlagSet(DRAWFLAG_BLINK))
    {
        DWORD delta = CKel::GetDeltaTime();
        // With 100 left and a delta of 30, 70 remain. When the time runs out, the full period is
        // loaded, any overshoot is dropped and the on state flips. With DRAWFLAG_BLINKSHORT a
        // period of 400 then gives 400 on and 200 off.
        if (delta < visual->GetBlinkTime())
            visual->SetBlinkTime(visual->GetBlinkTime() - delta);
        else
        {
            visual->SetBlinkTime((DWORD)visual->GetBlinkPeriod());
            visual->ToggleDrawFlag(DRAWFLAG_BLINKON);
            if (!visual->IsDrawFlagSet(DRAWFLAG_BLINKON) &&
                visual->IsDrawFlagSet(DRAWFLAG_BLINKSHORT))
                visual->SetBlinkTime(visual->GetBlinkTime() >> 1);
        }
        if (!visual->IsDrawFlagSet(DRAWFLAG_BLINKON))
        {
            loc.SetNotValid();
            return;
        }
    }
    CDirectSurf* target = page ? page->GetSurface() : nullptr;
    if (!target || m_nWidth <= 0 || m_nHeight <= 0 || (!m_pSurface && !m_pRle))
    {
        loc.SetNotValid();
        return;
    }

    const bool mirror = visual->IsDrawFlagSet(DRAWFLAG_MIRROR);
    const bool invert = visual->IsDrawFlagSet(DRAWFLAG_INVERT);
    const bool custom = !mirror && !invert && !m_pRle && visual->IsDrawFlagSet(DRAWFLAG_CUSTOM);

    // The corner; a mirrored or inverted draw takes the adjustments the
    // other way.
    int64_t x0 = (int64_t)visual->GetX() - m_nHotX;
    int64_t y0 = (int64_t)visual->GetY() - m_nHotY;
    int64_t ax = (int64_t)visual->GetAdjX() + m_nAdjX;
    int64_t ay = (int64_t)visual->GetAdjY() + m_nAdjY;
    // For x 100, a hot spot of 16 and adjustments adding up to 5, the left edge is 100 - 16 + 5 =
    // 89, or 79 when mirrored.
    x0 += mirror ? -ax : ax;
    y0 += invert ? -ay : ay;
    const bool world = visual->IsFlagSet(OBJFLAG_WORLD);
    if (world)
    {
        // WorldToLocal works on ints, so the 64-bit corner is limited to their range instead of
        // wrapping round.
        int wx = (int)std::clamp<int64_t>(x0, INT32_MIN, INT32_MAX);
        int wy = (int)std::clamp<int64_t>(y0, INT32_MIN, INT32_MAX);
        visual->WorldToLocal(&wx, &wy);
        x0 = wx;
        y0 = wy;
    }
    const int64_t x1 = x0 + m_nWidth - 1;
    const int64_t y1 = y0 + m_nHeight - 1;

    // The clip area, inclusive; never beyond the page surface.
    RECT clip;
    // A world object is clipped to the world's view and its own clip rectangle is not used;
    // without a world manager the page is the limit.
    CWorldMgr* worldMgr = visual->GetWorldMgr();
    if (world && worldMgr)
        clip = worldMgr->GetViewRect();
    else if (!world && visual->HasClipRect())
        clip = visual->GetClipRect();
    else
        clip = RECT{0, 0, page->GetWidth() - 1, page->GetHeight() - 1};
    // The surface's own edges count whatever the clip area says. A picture over columns -6 to 25
    // with a clip starting at 0 gets L = 0, which leaves out its first 6 columns.
    const int64_t L = std::max<int64_t>({x0, clip.left, 0});
    const int64_t T = std::max<int64_t>({y0, clip.top, 0});
    const int64_t R = std::min<int64_t>({x1, clip.right, target->GetWidth() - 1});
    const int64_t B = std::min<int64_t>({y1, clip.bottom, target->GetHeight() - 1});
    if (R - L + 1 < 1 || B - T + 1 < 1)
    {
        loc.SetNotValid();
        return;
    }
    RECT drawn = {(LONG)L, (LONG)T, (LONG)R, (LONG)B};

    const bool noSysMem = visual->IsFlagSet(OBJFLAG_NOSYSMEMCOPY);
    // The setting is saved here and put back after the blit, so a return added in between would
    // leave the page surface changed.
    if (noSysMem)
        target->SetAndSaveForceSysMemCopyOff(1);

    if (m_pRle)
    {
        if (visual->ExistRleInfo())
        {
            // These values are written into the image's own sprite, so they stay there after this
            // draw.
            m_pRle->SetBlitType((unsigned long)visual->GetRleBlitType(), visual->GetRleClut());
            if (!mirror && !invert)
                m_pRle->SetSFXValue(visual->GetRleSfxValue());
        }
        // Columns count from the left of the picture as drawn, mirrored or
        // not; inverted rows from its bottom.
        RECT src;
        // The RLE blit takes inclusive edges, unlike the surface blits below, so nothing is added
        // to right and bottom.
        src.left = (LONG)(L - x0);
        src.right = (LONG)(R - x0);
        src.top = (LONG)(invert ? y1 - B : T - y0);
        src.bottom = (LONG)(invert ? y1 - T : B - y0);
        BltRle(&drawn, target, &src, mirror ? 1 : 0, invert ? 1 : 0);
    }
    else
    {
        RECT src;
        // Surface rectangles end one past the last pixel. For a picture 10 wide over columns 95 to
        // 104, cut off after 99, the plain source is 0 to 5. Mirrored, the visible columns come
        // from the other end: 104 - 99 = 5 to 104 - 95 + 1 = 10.
        src.left = (LONG)(mirror ? x1 - R : L - x0);
        src.right = (LONG)(mirror ? x1 - L + 1 : R - x0 + 1);
        src.top = (LONG)(invert ? y1 - B : T - y0);
        src.bottom = (LONG)(invert ? y1 - T + 1 : B - y0 + 1);
        RECT dest = {drawn.left, drawn.top, drawn.right + 1, drawn.bottom + 1};
        if (mirror || invert)
        {
            // The effects structure is shared by all images, so its word is set anew before each
            // mirrored blit. This branch comes first, so a mirrored or inverted draw does not
            // reach the blends below.
            CImageMgr::s_ddBltFx.dwDDFX =
                (mirror ? FX_MIRRORLEFTRIGHT : 0) | (invert ? FX_MIRRORUPDOWN : 0);
            target->Blt(&dest, m_pSurface, &src, BLT_MIRROR_FX, &CImageMgr::s_ddBltFx);
        }
        else if (custom)
            target->Blt(&dest, m_pSurface, &src, visual->GetCustomBlitFlags() | DDBLT_WAIT,
                        (_DDBLTFX*)visual->GetCustomBlitFx());
        else if (visual->IsDrawFlagSet(DRAWFLAG_ADDITIVE))
            target->BltAdd(&dest, m_pSurface, &src,
                           visual->IsDrawFlagSet(DRAWFLAG_RECOLOR) ? visual->GetReColor()
                                                                   : nullptr);
        else if (visual->IsDrawFlagSet(DRAWFLAG_RECOLOR))
            target->BltAlpha(&dest, m_pSurface, &src,
                             visual->IsDrawFlagSet(DRAWFLAG_ALPHA) ? visual->GetAlphaValue()
                                                                   : (BYTE)0,
                             visual->GetReColor());
        else if (visual->IsDrawFlagSet(DRAWFLAG_ALPHA))
            target->BltAlpha(&dest, m_pSurface, &src, visual->GetAlphaValue(), nullptr);
        else if (m_pSurface->GetAlphaMask())
            target->BltAlphaMask(&dest, m_pSurface, &src, 0, nullptr);
        else
            target->BltFast(drawn.left, drawn.top, m_pSurface, &src, m_dwBltFastTrans);
    }

    if (noSysMem)
        target->RestoreForceSysMemCopyOff();
    loc.Set(drawn.left, drawn.top, drawn);
    // The listener gets the corner before clipping, which may lie off the page, along with the
    // rectangle really drawn.
    if (s_pDrawListener)
        s_pDrawListener->OnImageDrawn(visual, this, page, (int)x0, (int)y0, drawn);
}

void CImage::Draw(CVirtPage* page, int x, int y, DWORD drawFlags)
{
    // The visual is reused by later calls, so two threads must not draw through this form at once.
    static CVisual s_visual;
    s_visual.CVisual::Init(m_pKel, 0, x, y, drawFlags, 0);
    Draw(&s_visual, page);
}

void CImage::Draw(CVirtPage* page, int x, int y, RECT* clip, DWORD drawFlags)
{
    static CVisual s_visual;
    s_visual.CVisual::Init(m_pKel, 0, x, y, drawFlags, 0);
    // The static visual outlives the call, so without a clip its rectangle is set to KEL_UNSET;
    // otherwise one from an earlier call could still apply.
    if (clip)
        s_visual.SetClipRect(*clip);
    else
        s_visual.SetClipRect(KEL_UNSET, 0, 0, 0);
    Draw(&s_visual, page);
}

// ---------------------------------------------------------------------------
// Other operations

BOOL CImage::Copy(CImage* source)
{
    // Both images must hold surfaces of the same size, since the whole picture is copied without
    // scaling; RLE images are refused.
    if (!source || !m_pSurface || !source->m_pSurface || m_pRle || source->m_pRle ||
        m_nWidth != source->m_nWidth || m_nHeight != source->m_nHeight)
        return FALSE;
    // Whole pixels, colour and alpha: a blend over what was there would let
    // the old picture through and fade the copy a little each time.
    return m_pSurface->BltCopyAlphaMask(nullptr, source->m_pSurface, nullptr) != 0;
}

void CImage::Invert(int unused)
{
    if (m_pSurface)
        m_pSurface->Invert();
}

void CImage::Mirvert(int unused)
{
    Invert(unused);
    Mirror(unused);
}

void CImage::GetRect(RECT* rect) const
{
    if (!rect)
        return;
    // The edges are inclusive: a 32 by 16 image gives (0, 0, 31, 15), and an empty one has -1 for
    // right and bottom.
    rect->left = 0;
    rect->top = 0;
    rect->right = m_nWidth - 1;
    rect->bottom = m_nHeight - 1;
}

BOOL CImage::SetRleBlitType(int type)
{
    if (!m_pRle)
        return FALSE;
    m_pRle->SetBlitType((unsigned long)type, nullptr);
    return TRUE;
}

int CImage::GetRleBlitType() const
{
    // An image without an RLE sprite reports the normal type, so this alone does not tell the two
    // kinds apart.
    return m_pRle ? (int)m_pRle->GetBlitType() : RLEBLT_NORMAL;
}

BOOL CImage::SetRleSfxValue(int value)
{
    if (!m_pRle)
        return FALSE;
    m_pRle->SetSFXValue(value);
    return TRUE;
}

int CImage::GetRleSfxValue() const
{
    return m_pRle ? m_pRle->GetSFXValue() : 0;
}

BOOL CImage::SetRleClut(CColorLookup* lookup)
{
    if (!m_pRle || !lookup)
        return FALSE;
    m_pRle->SetColorLookup(lookup);
    return TRUE;
}

int CImage::GetImageMemory(int leaveOutObject)
{
    int64_t bytes = 0;
    if (m_pRle)
        bytes = m_pRle->GetMemSize();
    else if (m_pSurface)
    {
        int depth = m_pSurface->GetDepth();
        // Depths other than 16, 24 and 32 count as one byte a pixel. A 64 by 32 picture at 16 bits
        // takes 64 * 32 * 2 = 4096 bytes; the product is made in 64 bits so that it cannot
        // overflow before the limit below.
        int perPixel = depth == 16 ? 2 : depth == 24 ? 3 : depth == 32 ? 4 : 1;
        bytes = (int64_t)m_nWidth * m_nHeight * perPixel;
    }
    if (!leaveOutObject)
        bytes += OBJECT_MEMORY;
    return (int)std::min<int64_t>(bytes, INT32_MAX);
}
