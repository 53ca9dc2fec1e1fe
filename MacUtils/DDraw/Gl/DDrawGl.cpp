/*
 * Carries out surface drawing on the graphics device through plat::gl, with the game window
 * supplying the context. DDrawGl_Open brings up the window and then the context; after that,
 * surfaces get framebuffer targets or, when first drawn, textures. A blit goes through
 * SourceTexture, which uploads changed pixels and may then free the memory copy. Such surfaces are
 * noted in s_onDevice, so that DDrawGl_Close can read them back while the context still exists.
 * The settings, the error text and the current foreign target are file-wide state shared by the
 * back end object and the free functions.
 */
#include "MacUtils/DDraw/Gl/DDrawGl.h"

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "platform/PlatAlert.h"
#include "platform/gl/PlatGl.h"
#include "platform/window/PlatWindow.h"

namespace
{

// Also follows the full-screen switches, so a window opened later by DDrawGl_Open starts in the
// mode last asked for.
DDrawGlSettings s_settings;
std::string s_sError;

// Gives 0 for a null surface and for one without a render target; callers use that to tell plain
// surfaces from targets.
inline plat::gl::Target TargetOf(DIRECTDRAWSURFACE3* s)
{
    return (s && s->m_pTarget) ? (plat::gl::Target)s->m_pTarget->framebuffer : 0;
}

inline plat::gl::Rect GlRect(const RECT& r)
{
    return plat::gl::Rect{(int)r.left, (int)r.top, (int)r.right, (int)r.bottom};
}

// The target made current for foreign drawing (SetPBuffer), 0 outside.
plat::gl::Target s_foreignTarget = 0;

// Surfaces whose picture lives only in their texture: read back into memory
// before the context ends.
std::set<DIRECTDRAWSURFACE3*> s_onDevice;

// A plain picture drawn from its texture needs no copy in memory: it is
// freed once the texture holds it, unless a lock read it back before.
void DropSystemCopy(DIRECTDRAWSURFACE3* s)
{
    // Memory must stay for render targets, whose buffer UnlockTarget composites, and for back
    // buffers, which DrawBlit may draw into with the processor.
    if (s->m_pTarget || s->m_bKeepPixels || !s->m_pPixels ||
        (s->m_dwCaps & (DDSCAPS_BACKBUFFER | DDSCAPS_PRIMARYSURFACE)))
        return;
    DDraw_FreePixels(s);
    // The flag and the set entry belong together: DDrawGl_Close finds the surfaces to rescue
    // through the set alone.
    s->m_bPixelsOnDevice = 1;
    s_onDevice.insert(s);
}

// Fills a buffer that must already be there. On failure the surface stays in s_onDevice, since its
// picture is still only in the texture.
bool ReadTexturePixels(DIRECTDRAWSURFACE3* s)
{
    if (!s->m_pPixels || !plat::gl::ReadTexture(s->m_nTexture, s->m_pPixels))
        return false;
    s_onDevice.erase(s);
    return true;
}

// The font's OpenGL form: with begin, the target made current by SetPBuffer
// gets the fixed-function state for FTGL's pixmap font (colour from bits
// 16..23, 8..15, 0..7 and the opacity; identity matrices; the raster position
// at the pen, y down from the top row); without begin, everything is put
// back and the text lands in the target.
bool FontGLState(bool begin, int x, int y, unsigned long colour, unsigned char opacity)
{
    if (!begin)
    {
        plat::gl::EndForeignDrawing();
        return true;
    }
    // s_foreignTarget is set only between BeginTargetDrawing and EndTargetDrawing, so outside that
    // span the request is refused.
    if (!s_foreignTarget || !plat::gl::BeginForeignDrawing(s_foreignTarget))
        return false;
    // Red is in the high byte here: 0xFF8000 gives 1.0, 0.502, 0. FillTarget reads its colour the
    // other way round.
    plat::gl::SetForeignColor(((colour >> 16) & 0xFF) / 255.0f, ((colour >> 8) & 0xFF) / 255.0f,
                              (colour & 0xFF) / 255.0f, opacity / 255.0f);
    plat::gl::SetForeignRasterPos(x, y);
    return true;
}

void InstallFontGLState(bool on)
{
    // With pixmapText off, a call with on = true also takes the hook out, so a changed setting
    // takes effect. A hook put in by other code is left alone.
    if (on && s_settings.pixmapText && plat::gl::HasForeignDrawing())
        DDraw_SetTargetTextState(FontGLState);
    else if (DDraw_GetTargetTextState() == FontGLState)
        DDraw_SetTargetTextState(nullptr);
}

class CGlBackend : public CDDrawBackend
{
public:
    const char* GetName() const override { return "gl"; }

    DWORD GetDisplayID() override { return plat::GetDisplayId(); }

    void GetScreenSize(int* w, int* h, int* depth) override
    {
        // Without a readable display size the logical size stands in, so callers still get usable
        // numbers.
        if (!plat::GetDisplaySize(w, h))
        {
            *w = s_settings.logicalWidth;
            *h = s_settings.logicalHeight;
        }
        *depth = 32;
    }

    void GetWindowSize(int* w, int* h) override
    {
        *w = s_settings.logicalWidth;
        *h = s_settings.logicalHeight;
    }

    bool GetRefreshRate(DWORD* hz) override
    {
        int rate = 0;
        if (!plat::GetDisplayRefreshRate(&rate))
            return false;
        *hz = (DWORD)rate;
        return true;
    }

    void EnumModes(void (*fn)(int, int, int, void*), void* context) override
    {
        // The callback passed to plat is a plain function pointer and cannot capture, so the
        // caller's function, its context and the count travel through this struct.
        struct Collect
        {
            void (*fn)(int, int, int, void*);
            void* context;
            int count;
        } c = {fn, context, 0};
        plat::EnumDisplayModes(
            [](int w, int h, int hz, void* p)
            {
                Collect* c = (Collect*)p;
                ++c->count;
                c->fn(w, h, hz, c->context);
            },
            &c);
        // When no mode was reported, the current screen size is offered as the single mode, with a
        // refresh rate of 0.
        if (c.count == 0)
        {
            int w = 0, h = 0, depth = 0;
            GetScreenSize(&w, &h, &depth);
            fn(w, h, 0, context);
        }
    }

    void FitWindowToScreen(void* window) override {}

    // A switch the window refuses changes nothing.
    // The picture held for a switch is shown at once in the new size.
    bool EnterFullScreen(int width, int height) override
    {
        // With no window open there is nothing to switch; the wish is only stored, and
        // DDrawGl_Open uses it later.
        if (plat::IsGameWindowOpen() && !plat::SetGameWindowFullScreen(true))
            return false;
        s_settings.fullScreen = true;
        plat::gl::PresentHeldPicture();
        return true;
    }

    bool LeaveFullScreen() override
    {
        if (plat::IsGameWindowOpen() && !plat::SetGameWindowFullScreen(false))
            return false;
        s_settings.fullScreen = false;
        plat::gl::PresentHeldPicture();
        return true;
    }

    bool PreflightScreen(bool fullScreen) override
    {
        // Only ever turns full screen on; a false argument leaves an earlier choice as it is. It
        // has to come before the open, which reads the setting.
        if (fullScreen)
            s_settings.fullScreen = true;
        return DDrawGl_Open(true);
    }

    // The surface's m_pTarget record must exist already. It is filled in only once the framebuffer
    // has been made, so a failure leaves it untouched.
    bool MakeTarget(DIRECTDRAWSURFACE3* s)
    {
        if (!plat::gl::IsReady())
            return false;
        plat::gl::Target t = plat::gl::CreateTarget(s->Width(), s->Height());
        if (!t)
            return false;
        s->m_pTarget->framebuffer = t;
        s->m_pTarget->texture = plat::gl::GetTargetTexture(t);
        s->m_pTarget->context = (void*)plat::GetGameWindow();
        s->m_pTarget->window = (void*)plat::GetGameWindow();
        s->m_pTarget->backend = nullptr;
        return true;
    }

    bool CreateScreenTarget(DIRECTDRAWSURFACE3* screen, bool fullScreen) override
    {
        if (fullScreen && plat::IsGameWindowOpen())
            plat::SetGameWindowFullScreen(true);
        if (!MakeTarget(screen))
            return false;
        if (screen->m_pDD)
            screen->m_pDD->m_ctxMain = (void*)plat::GetGameWindow();
        return true;
    }

    bool CreateTarget(DIRECTDRAWSURFACE3* s) override { return MakeTarget(s); }

    void ReleaseTarget(DIRECTDRAWSURFACE3* s) override
    {
        // The framebuffer has to be deleted before its number is cleared, because TargetOf reads
        // that field.
        plat::gl::DeleteTarget(TargetOf(s));
        s->m_pTarget->framebuffer = 0;
        s->m_pTarget->texture = 0;
        s->m_pTarget->context = nullptr;
        if (s->IsScreen() && s->m_pDD)
            s->m_pDD->m_ctxMain = nullptr;
    }

    void ReleaseSurface(DIRECTDRAWSURFACE3* s) override
    {
        // Taken out of the set first, so that DDrawGl_Close never reaches a surface that has been
        // released.
        s_onDevice.erase(s);
        plat::gl::DeleteTexture(s->m_nTexture);
        s->m_nTexture = 0;
    }

    bool ReadSurfacePixels(DIRECTDRAWSURFACE3* s) override { return ReadTexturePixels(s); }

    // The texture a plain surface is drawn from: made on first use, refreshed
    // from memory when the surface is dirty (never for a back buffer). Once
    // the texture holds the picture the memory copy goes (DropSystemCopy).
    plat::gl::Texture SourceTexture(DIRECTDRAWSURFACE3* s)
    {
        if (plat::gl::Target t = TargetOf(s))
            return plat::gl::GetTargetTexture(t);
        // The size query tests whether the texture is still known. DDrawGl_Close leaves m_nTexture
        // in the surfaces, and a number that is no longer valid falls through to a new texture
        // made from memory.
        if (s->m_nTexture && plat::gl::GetTextureSize(s->m_nTexture, nullptr, nullptr))
        {
            if (s->m_bDirty && s->m_pPixels && !(s->m_dwCaps & DDSCAPS_BACKBUFFER))
            {
                plat::gl::UploadTexture(s->m_nTexture, s->m_pPixels);
                s->m_bDirty = 0;
                DropSystemCopy(s);
            }
            return s->m_nTexture;
        }
        if (!s->m_pPixels)
            return 0;
        s->m_nTexture = plat::gl::CreateTexture(s->Width(), s->Height(), s->m_pPixels);
        if (s->m_nTexture)
        {
            s->m_bDirty = 0;
            DropSystemCopy(s);
        }
        return s->m_nTexture;
    }

    void UnlockTarget(DIRECTDRAWSURFACE3* s) override
    {
        plat::gl::Target t = TargetOf(s);
        if (!t || !s->m_pPixels)
            return;
        // The buffer is premultiplied colour over the target. A pixel of the
        // key colour with alpha 0 is a hole, not added light (no holes for a
        // key of 0); only the box of pixels that change anything is sent.
        const uint32_t key = DDraw_GetHoleColorKey();
        const bool holes = key != 0;
        // The key's top byte is matched with the pixel's first byte: key 0xFF00FF00 makes FF 00 FF
        // with alpha 0 a hole. The key's low byte is not compared.
        const uint8_t k0 = (uint8_t)(key >> 24), k1 = (uint8_t)(key >> 16),
                      k2 = (uint8_t)(key >> 8);
        int w = s->Width(), h = s->Height();
        long pitch = s->m_ddsd.lPitch;
        // The box starts inside out, so a buffer with nothing to draw ends with left >= right. The
        // right and bottom edges are exclusive: changes at x = 10 and x = 20 give left 10, right
        // 21 and a width of 11.
        int left = w, right = 0, top = h, bottom = 0;
        for (int y = 0; y < h; ++y)
        {
            const uint8_t* p = s->m_pPixels + (size_t)y * pitch;
            for (int x = 0; x < w; ++x, p += 4)
            {
                if (p[3] == 0 && ((p[0] | p[1] | p[2]) == 0 ||
                                  (holes && p[0] == k0 && p[1] == k1 && p[2] == k2)))
                    continue;
                left = x < left ? x : left;
                right = x + 1 > right ? x + 1 : right;
                top = y < top ? y : top;
                bottom = y + 1;
            }
        }
        if (left >= right || top >= bottom)
            return;
        int bw = right - left, bh = bottom - top;
        // The box is packed without row padding, since CreateTexture takes no pitch.
        std::vector<uint8_t> box((size_t)bw * bh * 4);
        for (int y = 0; y < bh; ++y)
        {
            const uint8_t* p = s->m_pPixels + (size_t)(top + y) * pitch + (size_t)left * 4;
            uint8_t* q = &box[(size_t)y * bw * 4];
            for (int x = 0; x < bw; ++x, p += 4, q += 4)
            {
                // Holes inside the box are sent as zero, because the premultiplied blend would
                // otherwise add the key colour to the target.
                bool hole = holes && p[3] == 0 && p[0] == k0 && p[1] == k1 && p[2] == k2;
                q[0] = hole ? 0 : p[0];
                q[1] = hole ? 0 : p[1];
                q[2] = hole ? 0 : p[2];
                q[3] = p[3];
            }
        }
        plat::gl::Texture tmp = plat::gl::CreateTexture(bw, bh, box.data());
        if (!tmp)
            return;
        plat::gl::DrawTexture(t, plat::gl::Rect{left, top, right, bottom}, tmp,
                              plat::gl::Rect{0, 0, bw, bh}, 1.0f, plat::gl::kBlendPremultiplied);
        plat::gl::DeleteTexture(tmp);
    }

    void FillTarget(DIRECTDRAWSURFACE3* dst, const RECT& r, DWORD color) override
    {
        unsigned a = color >> 24;
        if (a == 0)
            a = 255; // alpha byte 0 is opaque
        // The low byte is the first colour component. 0x80FF0000 gives 0, 0, 1.0 at opacity 128 /
        // 255 and is blended; 0x00FF0000 counts as opaque and overwrites.
        plat::gl::Fill(TargetOf(dst), GlRect(r), (color & 0xFF) / 255.0f,
                       ((color >> 8) & 0xFF) / 255.0f, ((color >> 16) & 0xFF) / 255.0f, a / 255.0f,
                       a == 255 ? plat::gl::kBlendNone : plat::gl::kBlendAlpha);
    }

    void DrawBlit(DIRECTDRAWSURFACE3* dst, const RECT& dr, DIRECTDRAWSURFACE3* src, const RECT& sr,
                  DWORD flags, DWORD alphaConst) override
    {
        plat::gl::Target dt = TargetOf(dst);
        if (!dt)
        {
            // A back buffer without a target of its own: drawn by the processor.
            if (plat::gl::Target st = TargetOf(src))
            {
                plat::gl::ReadPixels(st, plat::gl::Rect{0, 0, src->Width(), src->Height()},
                                     src->m_pPixels, src->m_ddsd.lPitch);
            }
            // The memory back end reads the source's pixels, so a surface whose copy was dropped
            // needs it back first; if that fails, the blit is left out.
            if (!src->EnsurePixels())
                return;
            DDraw_GetMemoryBackend()->DrawBlit(dst, dr, src, sr, flags, alphaConst);
            return;
        }
        plat::gl::Texture tex = SourceTexture(src);
        if (!tex)
            return;
        bool constAlpha = (flags & DDBLT_ALPHACONST) != 0;
        // Larger constants are held at 255, so 300 draws at full opacity.
        float alpha = constAlpha ? (alphaConst > 255 ? 255 : alphaConst) / 255.0f : 1.0f;
        plat::gl::Blend blend;
        // The order of the tests matters. An opaque source or a screen destination turns blending
        // off only without a constant alpha; after that DDBLT_ALPHASRC picks between the two
        // special blends, and the rest is ordinary alpha.
        if (!constAlpha && ((src->m_dwCaps & DDSCAPS_OPAQUESOURCE) || dst->IsScreen()))
            blend = plat::gl::kBlendNone;
        else if (flags & DDBLT_ALPHASRC)
            blend = constAlpha ? plat::gl::kBlendAdd : plat::gl::kBlendAlphaZero;
        else
            blend = plat::gl::kBlendAlpha;
        plat::gl::DrawTexture(dt, GlRect(dr), tex, GlRect(sr), alpha, blend);
    }

    void ReadBack(DIRECTDRAWSURFACE3* src, const RECT& sr, DIRECTDRAWSURFACE3* dst, int dx,
                  int dy) override
    {
        if (!dst->m_pPixels)
            return;
        // Nothing is clipped here: dx, dy and the size of sr have to fit inside dst.
        uint8_t* out = dst->m_pPixels + (size_t)dy * dst->m_ddsd.lPitch + (size_t)dx * 4;
        plat::gl::ReadPixels(TargetOf(src), GlRect(sr), out, (int)dst->m_ddsd.lPitch);
    }

    void SwapScreen(DIRECTDRAWSURFACE3* screen) override { plat::gl::Present(TargetOf(screen)); }

    bool BeginTargetDrawing(DIRECTDRAWSURFACE3* s) override
    {
        // Drawing left open by the font hook is closed before another target is bound. If binding
        // fails, s_foreignTarget becomes 0 and FontGLState refuses to start.
        plat::gl::EndForeignDrawing();
        s_foreignTarget = plat::gl::BindTarget(TargetOf(s)) ? TargetOf(s) : 0;
        return s_foreignTarget != 0;
    }

    void EndTargetDrawing(DIRECTDRAWSURFACE3* s) override
    {
        plat::gl::EndForeignDrawing();
        s_foreignTarget = 0;
    }

    int GetMaxSurfaceSide() override { return plat::gl::MaxTextureSize(); }

    void SetCursorPos(int x, int y) override { plat::WarpCursor(x, y); }

    void GetCursorDeltas(long* dx, long* dy) override { plat::TakeCursorDeltas(dx, dy); }
};

CGlBackend s_glBackend;

} // namespace

CDDrawBackend* DDrawGl_GetBackend()
{
    return &s_glBackend;
}

void DDrawGl_Register()
{
    DDraw_RegisterBackend(&s_glBackend);
}

void DDrawGl_SetSettings(const DDrawGlSettings& settings)
{
    // The title is copied as a pointer, so the caller's string must live until the window has been
    // opened. Sizes outside 1 to kDDrawMaxSide fall back to 1024 by 768, each side on its own.
    s_settings = settings;
    if (s_settings.logicalWidth <= 0 || s_settings.logicalWidth > kDDrawMaxSide)
        s_settings.logicalWidth = 1024;
    if (s_settings.logicalHeight <= 0 || s_settings.logicalHeight > kDDrawMaxSide)
        s_settings.logicalHeight = 768;
    if (!s_settings.title)
        s_settings.title = "";
    // With a context already up, the text setting applies at once; the window settings are read
    // only when DDrawGl_Open opens a window.
    if (plat::gl::IsReady())
        InstallFontGLState(true);
}

const DDrawGlSettings& DDrawGl_GetSettings()
{
    return s_settings;
}

bool DDrawGl_Open(bool force)
{
    s_sError.clear();
    if (plat::gl::IsReady())
    {
        InstallFontGLState(true);
        return true;
    }
    // A window that is already open is kept as it is, and only the context is added.
    if (!plat::IsGameWindowOpen())
    {
        plat::GameWindowSettings ws;
        ws.title = s_settings.title;
        ws.logicalWidth = s_settings.logicalWidth;
        ws.logicalHeight = s_settings.logicalHeight;
        ws.fullScreen = s_settings.fullScreen;
        ws.hidden = s_settings.hidden;
        ws.ignoreHeadless = force;
        if (plat::OpenGameWindow(ws) != plat::kWindowOk)
        {
            s_sError = plat::GetGameWindowError();
            return false;
        }
    }
    if (!plat::gl::Init())
    {
        // The error text is fetched before the window closes. The window goes too, even one that
        // was open before the call, so a failed start leaves neither behind.
        s_sError = plat::gl::GetError();
        plat::CloseGameWindow();
        return false;
    }
    InstallFontGLState(true);
    return true;
}

bool DDrawGl_IsOpen()
{
    return plat::gl::IsReady();
}

void DDrawGl_Close()
{
    // Pictures kept only on the device come back into memory first.
    while (!s_onDevice.empty())
    {
        // The first entry is fetched anew each time because reading back erases it from the set in
        // ReadTexturePixels. Each round must remove its surface, here or there, or the loop would
        // not end.
        DIRECTDRAWSURFACE3* s = *s_onDevice.begin();
        if (!s->EnsurePixels())
        {
            // Nothing to read from: the surface is left without a picture.
            s_onDevice.erase(s);
            s->m_bPixelsOnDevice = 0;
        }
    }
    // The hook goes before the context does, so no text call can reach a context that has ended.
    InstallFontGLState(false);
    s_foreignTarget = 0;
    plat::gl::Term();
    plat::CloseGameWindow();
}

const char* DDrawGl_GetError()
{
    // The pointer is good only until the text changes; the next DDrawGl_Open clears it.
    return s_sError.c_str();
}

CDDrawBackend* DDrawGl_SelectBackend(bool force)
{
    DDrawGl_Register();
    // Without force and without a display no window is tried. A failed open ends in the memory
    // back end as well, with the reason left in DDrawGl_GetError.
    bool tryGl = force || plat::HasDisplay();
    if (tryGl && DDrawGl_Open(force))
    {
        DDraw_SetBackend(&s_glBackend);
        return &s_glBackend;
    }
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    return DDraw_GetMemoryBackend();
}

int DDrawGl_MaxSurfaceSide()
{
    return plat::gl::MaxTextureSize();
}
