// The memory back end: targets keep their picture in memory and the device's
// drawing (blended quads, fills, composites) is done by the processor with
// the blend functions the OpenGL device uses.
#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "MacUtils/DDraw/DDrawPixels.h"
#include "MacUtils/DDraw/DDrawTargetRows.h"
#include "platform/PlatMemory.h"

namespace
{

// What is known of a picture's contents. A picture that was copied whole
// from another keeps which, and marks what it has drawn since, so that the
// next such copy needs only the marked parts: the page restored every frame
// from the clean background page.
struct PictureHistory
{
    uint64_t id = 0;      // of the picture, never reused
    uint64_t version = 0; // changed by every drawing into it
    // Equal to picture `likeId` at `likeVersion` outside the marked parts;
    // 0 when nothing is known.
    uint64_t likeId = 0;
    uint64_t likeVersion = 0;
    std::vector<uint64_t> marks; // a row's chunks drawn on, a bit each
};

uint64_t s_nNextPictureId = 1;

struct MemTarget
{
    plat::PageBuffer picture; // width x height x 4, rows top first
    PictureHistory history;   // goes with the picture
    int width = 0;
    int height = 0;
    int chunk = 16; // pixels a mark stands for: at most 64 marks a row
    // A copy of a whole picture onto the screen is made only when needed:
    // until then the screen shows the picture of `shows` (its own is stale),
    // and that target is `shownBy` the screen.
    MemTarget* shows = nullptr;
    MemTarget* shownBy = nullptr;
};

MemTarget* TargetOf(DIRECTDRAWSURFACE3* s)
{
    return s->m_pTarget ? (MemTarget*)s->m_pTarget->backend : nullptr;
}

// The picture was changed in the rectangle (clipped here).
void Drawn(MemTarget* t, const RECT& r)
{
    PictureHistory& h = t->history;
    ++h.version;
    if (!h.likeId)
        return;
    long left = std::max<long>(r.left, 0), right = std::min<long>(r.right, t->width);
    long top = std::max<long>(r.top, 0), bottom = std::min<long>(r.bottom, t->height);
    if (left >= right || top >= bottom)
        return;
    const long first = left / t->chunk, last = (right - 1) / t->chunk;
    const uint64_t bits = (last - first == 63 ? ~0ull : ((1ull << (last - first + 1)) - 1))
                          << first;
    for (long y = top; y < bottom; ++y)
        h.marks[(size_t)y] |= bits;
}

// The whole picture was replaced: nothing is known of it.
void Replaced(MemTarget* t)
{
    ++t->history.version;
    t->history.likeId = 0;
}

// Makes the copy a target owes or is owed; afterwards it shares with none.
void Settle(MemTarget* t)
{
    if (MemTarget* from = t->shows)
    {
        std::memcpy(t->picture.data(), from->picture.data(), t->picture.size());
        Replaced(t);
        from->shownBy = nullptr;
        t->shows = nullptr;
    }
    if (MemTarget* to = t->shownBy)
    {
        std::memcpy(to->picture.data(), t->picture.data(), t->picture.size());
        Replaced(to);
        to->shows = nullptr;
        t->shownBy = nullptr;
    }
}

// The picture of a target, up to date, to read or change.
uint8_t* PictureOf(MemTarget* t)
{
    Settle(t);
    return t->picture.data();
}

const int kAhead = 4; // rows fetched ahead
// Narrower rows are not fetched ahead: for a sprite's rows the asking costs
// more than it saves.
const int kAheadMinPixels = 128;

// Test hook: the plain reference loops instead of the vector ones.
bool s_bReferenceLoops = false;

void OverRow(uint8_t* d, const uint8_t* s, int n, unsigned alpha)
{
    if (s_bReferenceLoops)
        DDPix_OverRowRef(d, s, n, alpha);
    else
        DDPix_OverRow(d, s, n, alpha);
}

// Asks for a row of a target a few rows ahead of the one being drawn: the
// rows of a picture lie a page width apart, too far for the processor to
// guess, and reading them is most of the time of a blend.
inline void PrefetchRow(const uint8_t* row, int n)
{
    for (int off = 0; off < n * 4; off += 64)
        __builtin_prefetch(row + off, 1);
}

// From the row at y of rows top..bottom - 1: the row kAhead further (at the
// top, all rows up to it).
inline void PrefetchAhead(const uint8_t* row, long pitch, int n, long y, long top, long bottom)
{
    for (long k = y == top ? 1 : kAhead; k <= kAhead && y + k < bottom; ++k)
        PrefetchRow(row + k * pitch, n);
}

void CompositeRow(uint8_t* d, const uint8_t* p, int n)
{
    if (s_bReferenceLoops)
        DDPix_CompositeRowRef(d, p, n);
    else
        DDPix_CompositeRow(d, p, n);
}

class CMemoryBackend : public CDDrawBackend
{
public:
    int m_nWidth = 1024;
    int m_nHeight = 768;
    unsigned m_nSwaps = 0;
    void (*m_pSwapHook)() = nullptr;

    const char* GetName() const override { return "memory"; }
    DWORD GetDisplayID() override { return 1; }
    void GetScreenSize(int* w, int* h, int* depth) override
    {
        *w = m_nWidth;
        *h = m_nHeight;
        *depth = 32;
    }
    void GetWindowSize(int* w, int* h) override
    {
        *w = m_nWidth;
        *h = m_nHeight;
    }
    bool GetRefreshRate(DWORD* hz) override
    {
        *hz = 60;
        return true;
    }
    void EnumModes(void (*fn)(int, int, int, void*), void* context) override
    {
        static const int s_aModes[][2] = {{1024, 768}, {640, 480}, {1280, 1024}, {800, 600}};
        for (auto& m : s_aModes)
            fn(m[0], m[1], 60, context);
    }
    void FitWindowToScreen(void* window) override {}
    bool EnterFullScreen(int width, int height) override { return true; }
    bool LeaveFullScreen() override { return true; }

    bool PreflightScreen(bool fullScreen) override { return true; }
    bool MakeTarget(DIRECTDRAWSURFACE3* s)
    {
        MemTarget* t = new (std::nothrow) MemTarget();
        if (!t)
            return false;
        t->width = s->Width();
        t->height = s->Height();
        t->chunk = std::max(16, (t->width + 63) / 64);
        t->history.id = s_nNextPictureId++;
        try
        {
            t->history.marks.resize((size_t)t->height);
        }
        catch (...)
        {
            delete t;
            return false;
        }
        if (!t->picture.Reset((size_t)t->width * t->height * 4))
        {
            delete t;
            return false;
        }
        // A new target is cleared to opaque black.
        plat::PrefaultPages(t->picture.data(), t->picture.size());
        for (size_t i = 3; i < t->picture.size(); i += 4)
            t->picture[i] = 255;
        s->m_pTarget->backend = t;
        return true;
    }
    bool CreateScreenTarget(DIRECTDRAWSURFACE3* screen, bool fullScreen) override
    {
        return MakeTarget(screen);
    }
    bool CreateTarget(DIRECTDRAWSURFACE3* s) override { return MakeTarget(s); }
    void ReleaseTarget(DIRECTDRAWSURFACE3* s) override
    {
        if (MemTarget* t = TargetOf(s))
            Settle(t);
        delete (MemTarget*)s->m_pTarget->backend;
        s->m_pTarget->backend = nullptr;
    }
    void ReleaseSurface(DIRECTDRAWSURFACE3* s) override {}

    // Where the device draws into a surface within r: its target's picture,
    // else its buffer.
    static uint8_t* DrawPixels(DIRECTDRAWSURFACE3* s, const RECT& r)
    {
        if (MemTarget* t = TargetOf(s))
        {
            uint8_t* p = PictureOf(t);
            Drawn(t, r);
            return p;
        }
        s->MarkWritten();
        return s->m_pPixels;
    }

    void UnlockTarget(DIRECTDRAWSURFACE3* s) override
    {
        UnlockTargetRect(s, RECT{0, 0, s->Width(), s->Height()});
    }

    void UnlockTargetRect(DIRECTDRAWSURFACE3* s, const RECT& r) override
    {
        // Premultiplied composite: (ONE, ONE_MINUS_SRC_ALPHA).
        uint8_t* base = DrawPixels(s, r);
        size_t pitch = (size_t)s->Width() * 4;
        for (long y = r.top; y < r.bottom; ++y)
            CompositeRow(base + (size_t)y * pitch + (size_t)r.left * 4,
                         s->m_pPixels + (size_t)y * s->m_ddsd.lPitch + (size_t)r.left * 4,
                         (int)(r.right - r.left));
    }

    void FillTarget(DIRECTDRAWSURFACE3* dst, const RECT& r, DWORD color) override
    {
        uint8_t* base = DrawPixels(dst, r);
        long pitch = (long)dst->Width() * 4;
        unsigned cr = color & 0xFF, cg = (color >> 8) & 0xFF, cb = (color >> 16) & 0xFF,
                 ca = color >> 24;
        if (ca == 0)
            ca = 255;
        for (int y = r.top; y < r.bottom; ++y)
        {
            uint8_t* d = base + (long)y * pitch + (long)r.left * 4;
            for (int x = r.left; x < r.right; ++x, d += 4)
            {
                if (ca == 255)
                {
                    d[0] = (uint8_t)cr;
                    d[1] = (uint8_t)cg;
                    d[2] = (uint8_t)cb;
                    d[3] = 255;
                }
                else
                {
                    unsigned inv = 255 - ca;
                    d[0] = (uint8_t)(DDPix_Mul255(cr, ca) + DDPix_Mul255(d[0], inv));
                    d[1] = (uint8_t)(DDPix_Mul255(cg, ca) + DDPix_Mul255(d[1], inv));
                    d[2] = (uint8_t)(DDPix_Mul255(cb, ca) + DDPix_Mul255(d[2], inv));
                    d[3] = (uint8_t)(DDPix_Mul255(ca, ca) + DDPix_Mul255(d[3], inv));
                }
            }
        }
    }

    void DrawBlit(DIRECTDRAWSURFACE3* dst, const RECT& dr, DIRECTDRAWSURFACE3* src, const RECT& sr,
                  DWORD flags, DWORD alphaConst) override
    {
        int dw = dr.right - dr.left, dh = dr.bottom - dr.top;
        int sw = sr.right - sr.left, sh = sr.bottom - sr.top;
        if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0)
            return;
        RECT clip;
        if (!DDPix_ClipRect(dr, dst->Width(), dst->Height(), &clip))
            return;
        if (WholeCopy(dst, dr, src, sr, flags))
            return;
        const uint8_t* sp = TargetOf(src) ? PictureOf(TargetOf(src)) : src->m_pPixels;
        // A copy within one picture reads from a snapshot.
        std::vector<uint8_t> snapshot;
        bool constAlpha = (flags & DDBLT_ALPHACONST) != 0;
        unsigned alpha = constAlpha ? alphaConst : 255;
        bool blend = constAlpha || !((src->m_dwCaps & DDSCAPS_OPAQUESOURCE) || dst->IsScreen());
        if (!blend && RestoreCopy(dst, dr, src, sr))
            return;
        uint8_t* dp = DrawPixels(dst, clip);
        if (sp == dp)
        {
            snapshot.assign(sp, sp + (size_t)src->Width() * src->Height() * 4);
            sp = snapshot.data();
        }
        long dpitch = (long)dst->Width() * 4, spitch = (long)src->Width() * 4;
        int func =
            (flags & DDBLT_ALPHASRC) ? (constAlpha ? 1 : 2) : 0; // 1 additive, 2 (SRC_ALPHA, ZERO)
        int smaxx = src->Width() - 1, smaxy = src->Height() - 1;
        // Unscaled blits read the source straight along the row.
        bool unscaled = sw == dw && sh == dh && sr.left >= 0 && sr.top >= 0 &&
                        sr.right <= src->Width() && sr.bottom <= src->Height();
        // Unscaled blends from a plain picture skip the clear ends of its rows
        // (clear pixels leave the target as it is).
        const uint32_t* ink = unscaled && blend && func == 0 && !s_bReferenceLoops && !TargetOf(src)
                                  ? DDraw_InkRows(src)
                                  : nullptr;
        const int sx = sr.left + (clip.left - dr.left);
        std::vector<int> columns;
        if (!unscaled)
        {
            columns.resize((size_t)(clip.right - clip.left));
            for (int x = clip.left; x < clip.right; ++x)
            {
                int tx = sr.left + (int)(((int64_t)(x - dr.left) * 2 + 1) * sw / (2 * (int64_t)dw));
                columns[(size_t)(x - clip.left)] = std::min(std::max(tx, 0), smaxx);
            }
        }
        // A stretched row is gathered first.
        std::vector<uint8_t> gathered(unscaled ? 0 : columns.size() * 4);
        for (int y = clip.top; y < clip.bottom; ++y)
        {
            int ty = unscaled
                         ? sr.top + (y - dr.top)
                         : sr.top + (int)(((int64_t)(y - dr.top) * 2 + 1) * sh / (2 * (int64_t)dh));
            ty = std::min(std::max(ty, 0), smaxy);
            uint8_t* d = dp + (long)y * dpitch + (long)clip.left * 4;
            const uint8_t* row = sp + (long)ty * spitch;
            const uint8_t* s = row + (long)sx * 4;
            int n = clip.right - clip.left;
            if (blend && n >= kAheadMinPixels)
                PrefetchAhead(d, dpitch, n, y, clip.top, clip.bottom);
            if (!unscaled)
            {
                for (int i = 0; i < n; ++i)
                    std::memcpy(&gathered[(size_t)i * 4], row + (long)columns[(size_t)i] * 4, 4);
                s = gathered.data();
            }
            if (!blend)
                std::memcpy(d, s, (size_t)n * 4); // alpha is 255 here: a plain copy
            else if (func == 0 && ink)
            {
                // Only the row's span that is not clear.
                const int first = std::max((int)(ink[ty] & 0xFFFF) - sx, 0);
                const int end = std::min((int)(ink[ty] >> 16) - sx, n);
                if (first < end)
                    OverRow(d + (long)first * 4, s + (long)first * 4, end - first, alpha);
            }
            else if (func == 0)
                OverRow(d, s, n, alpha);
            else
                OtherBlendRow(d, s, n, alpha, func);
        }
    }

    // A plain copy of a whole target onto a whole target of its size: onto the
    // screen it is put off (the screen shows the source until either changes);
    // over a target the screen shows, the screen takes the old picture over.
    // True when the copy is done.
    static bool WholeCopy(DIRECTDRAWSURFACE3* dst, const RECT& dr, DIRECTDRAWSURFACE3* src,
                          const RECT& sr, DWORD flags)
    {
        MemTarget *d = TargetOf(dst), *s = TargetOf(src);
        if (!d || !s || d == s || flags != 0 || d->width != s->width || d->height != s->height)
            return false;
        RECT all = {0, 0, d->width, d->height};
        if (std::memcmp(&dr, &all, sizeof(RECT)) != 0 || std::memcmp(&sr, &all, sizeof(RECT)) != 0)
            return false;
        if (!((src->m_dwCaps & DDSCAPS_OPAQUESOURCE) || dst->IsScreen()))
            return false; // blended
        if (d->shownBy && !d->shows)
        {
            MemTarget* screen = d->shownBy;
            screen->picture.swap(d->picture);
            std::swap(screen->history, d->history);
            screen->shows = nullptr;
            d->shownBy = nullptr;
        }
        if (!dst->IsScreen())
            return false; // the copy itself is made now
        Settle(d);
        Settle(s);
        d->shows = s;
        s->shownBy = d;
        return true;
    }

    // A plain copy of a whole target over another of its size: only the
    // parts drawn since the last such copy from the same unchanged picture
    // are copied (all of it with the reference loops or when that is not
    // known). True when the copy is done.
    static bool RestoreCopy(DIRECTDRAWSURFACE3* dst, const RECT& dr, DIRECTDRAWSURFACE3* src,
                            const RECT& sr)
    {
        MemTarget *d = TargetOf(dst), *s = TargetOf(src);
        if (!d || !s || d == s || d->width != s->width || d->height != s->height)
            return false;
        RECT all = {0, 0, d->width, d->height};
        if (std::memcmp(&dr, &all, sizeof(RECT)) != 0 || std::memcmp(&sr, &all, sizeof(RECT)) != 0)
            return false;
        const uint8_t* sp = PictureOf(s);
        uint8_t* dp = PictureOf(d);
        PictureHistory &dh = d->history, &sh = s->history;
        const size_t pitch = (size_t)d->width * 4;
        if (s_bReferenceLoops || dh.likeId != sh.id || dh.likeVersion != sh.version)
            std::memcpy(dp, sp, pitch * (size_t)d->height);
        else
        {
            const size_t chunk = (size_t)d->chunk * 4;
            for (size_t y = 0; y < (size_t)d->height; ++y)
            {
                // Each run of marked chunks in one copy.
                uint64_t m = dh.marks[y];
                while (m)
                {
                    const int first = __builtin_ctzll(m);
                    const uint64_t from = m >> first;
                    const int n = from == ~0ull >> first ? 64 - first : __builtin_ctzll(~from);
                    const size_t off = y * pitch + (size_t)first * chunk;
                    const size_t len = std::min((size_t)n * chunk, pitch - (size_t)first * chunk);
                    std::memcpy(dp + off, sp + off, len);
                    m = n >= 64 - first ? 0 : m & ~(((1ull << n) - 1) << first);
                }
            }
        }
        ++dh.version;
        dh.likeId = sh.id;
        dh.likeVersion = sh.version;
        std::fill(dh.marks.begin(), dh.marks.end(), 0);
        return true;
    }

    // The additive (1) and (SRC_ALPHA, ZERO) (2) blends.
    static void OtherBlendRow(uint8_t* d, const uint8_t* s, int n, unsigned alpha, int func)
    {
        for (int i = 0; i < n; ++i, d += 4, s += 4)
        {
            unsigned sa = alpha == 255 ? s[3] : DDPix_Mul255(s[3], alpha);
            if (func == 1)
            {
                for (int c = 0; c < 3; ++c)
                {
                    unsigned v = d[c] + DDPix_Mul255(s[c], sa);
                    d[c] = (uint8_t)(v > 255 ? 255 : v);
                }
                unsigned v = d[3] + DDPix_Mul255(sa, sa);
                d[3] = (uint8_t)(v > 255 ? 255 : v);
            }
            else
            {
                d[0] = DDPix_Mul255(s[0], sa);
                d[1] = DDPix_Mul255(s[1], sa);
                d[2] = DDPix_Mul255(s[2], sa);
                d[3] = DDPix_Mul255(sa, sa);
            }
        }
    }

    bool DrawMaskBlend(DIRECTDRAWSURFACE3* dst, const RECT& r, const uint8_t* src, long srcPitch,
                       const uint8_t* mask, long maskPitch, unsigned level) override
    {
        if (s_bReferenceLoops)
            return false;
        uint8_t* base = DrawPixels(dst, r);
        size_t pitch = (size_t)dst->Width() * 4;
        int n = (int)(r.right - r.left);
        for (long y = r.top; y < r.bottom; ++y, src += srcPitch, mask += maskPitch)
        {
            uint8_t* d = base + (size_t)y * pitch + (size_t)r.left * 4;
            PrefetchAhead(d, (long)pitch, n, y, r.top, r.bottom);
            DDPix_MaskOverRow(d, src, mask, n, level);
        }
        return true;
    }

    void ReadBack(DIRECTDRAWSURFACE3* src, const RECT& sr, DIRECTDRAWSURFACE3* dst, int dx,
                  int dy) override
    {
        const uint8_t* sp = PictureOf(TargetOf(src));
        long spitch = (long)src->Width() * 4, dpitch = dst->m_ddsd.lPitch;
        for (int y = sr.top; y < sr.bottom; ++y)
            std::memmove(dst->m_pPixels + (long)(dy + y - sr.top) * dpitch + (long)dx * 4,
                         sp + (long)y * spitch + (long)sr.left * 4,
                         (size_t)(sr.right - sr.left) * 4);
    }

    void SwapScreen(DIRECTDRAWSURFACE3* screen) override
    {
        ++m_nSwaps;
        if (m_pSwapHook)
            m_pSwapHook();
    }
    bool BeginTargetDrawing(DIRECTDRAWSURFACE3* s) override { return false; }
    void EndTargetDrawing(DIRECTDRAWSURFACE3* s) override {}
};

CMemoryBackend s_memoryBackend;
CDDrawBackend* s_pBackend = nullptr;
DDrawTargetTextStateFunc s_pTargetTextState = nullptr;

} // namespace

CDDrawBackend* DDraw_GetBackend()
{
    return s_pBackend ? s_pBackend : &s_memoryBackend;
}

void DDraw_SetBackend(CDDrawBackend* backend)
{
    s_pBackend = backend;
}

void DDraw_SetTargetTextState(DDrawTargetTextStateFunc fn)
{
    s_pTargetTextState = fn;
}

DDrawTargetTextStateFunc DDraw_GetTargetTextState()
{
    return s_pTargetTextState;
}

CDDrawBackend* DDraw_GetMemoryBackend()
{
    return &s_memoryBackend;
}

static std::vector<CDDrawBackend*>& Registered()
{
    static std::vector<CDDrawBackend*> s_list;
    return s_list;
}

void DDraw_RegisterBackend(CDDrawBackend* backend)
{
    if (!backend)
        return;
    auto& list = Registered();
    for (auto& b : list)
    {
        if (std::strcmp(b->GetName(), backend->GetName()) == 0)
        {
            b = backend;
            return;
        }
    }
    list.push_back(backend);
}

CDDrawBackend* DDraw_FindBackend(const char* name)
{
    if (!name)
        return nullptr;
    if (std::strcmp(name, "memory") == 0)
        return &s_memoryBackend;
    for (CDDrawBackend* b : Registered())
        if (std::strcmp(b->GetName(), name) == 0)
            return b;
    return nullptr;
}

const uint8_t* DDraw_GetMemoryTargetPixels(DIRECTDRAWSURFACE3* surface)
{
    if (!surface || !surface->m_pTarget || !surface->m_pTarget->backend)
        return nullptr;
    if (!surface->m_pDD || surface->m_pDD->GetBackend() != &s_memoryBackend)
        return nullptr;
    return PictureOf((MemTarget*)surface->m_pTarget->backend);
}

void DDraw_SetMemoryScreenSize(int width, int height)
{
    if (width > 0 && height > 0 && width <= kDDrawMaxSide && height <= kDDrawMaxSide)
    {
        s_memoryBackend.m_nWidth = width;
        s_memoryBackend.m_nHeight = height;
    }
}

void DDraw_SetMemoryReferenceLoops(bool on)
{
    s_bReferenceLoops = on;
}

unsigned DDraw_GetMemorySwapCount()
{
    return s_memoryBackend.m_nSwaps;
}

void DDraw_SetMemorySwapHook(void (*pHook)())
{
    s_memoryBackend.m_pSwapHook = pHook;
}
