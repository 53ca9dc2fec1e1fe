// The back end under the DirectDraw look-alike: it owns what the device draws
// into (the targets of the screen and of the engine's pages), the display
// modes and the screen. The memory back end needs no display: every target's
// picture is a buffer in memory and presenting the screen keeps its picture
// there. An OpenGL back end can be installed instead before the display object
// is made; surfaces and the layers above do not change.
#pragma once

#include "MacUtils/DDraw/DDraw.h"

class CDDrawBackend
{
public:
    virtual ~CDDrawBackend() {}
    virtual const char* GetName() const = 0;

    // Display.
    virtual DWORD GetDisplayID() = 0;
    // The main screen's size in pixels and its depth.
    virtual void GetScreenSize(int* width, int* height, int* depth) = 0;
    // The content size of the front (game) window; the size of a surface asked for without one.
    virtual void GetWindowSize(int* width, int* height) = 0;
    // Refresh rate in Hz; false when unknown.
    virtual bool GetRefreshRate(DWORD* hz) = 0;
    // Calls fn once per display mode (width, height, refresh rate; 0 = unknown).
    virtual void EnumModes(void (*fn)(int width, int height, int hz, void* context),
                           void* context) = 0;
    // Full screen and exclusive cooperation: fit the window to the screen.
    virtual void FitWindowToScreen(void* window) = 0;
    virtual bool EnterFullScreen(int width, int height) = 0;
    virtual bool LeaveFullScreen() = 0;

    // Targets. A target record is made by the device; the back end fills its
    // own part. CreateScreenTarget failing fails the screen's creation;
    // CreateTarget failing leaves the surface a plain one.
    virtual bool PreflightScreen(bool fullScreen) = 0;
    virtual bool CreateScreenTarget(DIRECTDRAWSURFACE3* screen, bool fullScreen) = 0;
    virtual bool CreateTarget(DIRECTDRAWSURFACE3* surface) = 0;
    virtual void ReleaseTarget(DIRECTDRAWSURFACE3* surface) = 0;
    // A surface goes away (its texture, if any, can be freed).
    virtual void ReleaseSurface(DIRECTDRAWSURFACE3* surface) = 0;
    // Fills the zeroed m_pPixels of a surface with m_bPixelsOnDevice set from
    // the device's copy of its picture; false when it cannot.
    virtual bool ReadSurfacePixels(DIRECTDRAWSURFACE3* surface) { return false; }

    // Drawing into targets (or into surfaces with DDSCAPS_BACKBUFFER).
    // Composites the surface's zeroed-then-drawn buffer (premultiplied) over its target.
    virtual void UnlockTarget(DIRECTDRAWSURFACE3* surface) = 0;
    // The same after a lock of a rectangle: the buffer is clear outside it.
    virtual void UnlockTargetRect(DIRECTDRAWSURFACE3* surface, const RECT& rect)
    {
        UnlockTarget(surface);
    }
    // Colour fill of a rectangle (already inside the surface); alpha byte 0 is opaque.
    virtual void FillTarget(DIRECTDRAWSURFACE3* dest, const RECT& rect, DWORD color) = 0;
    // A blit drawn by the device: flags DDBLT_ALPHACONST and DDBLT_ALPHASRC as
    // the device honours them; alphaConst 0..255 (255 without DDBLT_ALPHACONST).
    // Sizes may differ (nearest sampling). The rectangles may reach outside.
    virtual void DrawBlit(DIRECTDRAWSURFACE3* dest, const RECT& destRect, DIRECTDRAWSURFACE3* src,
                          const RECT& srcRect, DWORD flags, DWORD alphaConst) = 0;
    // A masked blend straight into a target, giving what locking the rectangle,
    // writing each pixel premultiplied and unlocking gives (DDPix_MaskOverRow):
    // src and mask (rows of srcPitch and maskPitch bytes) over rect, which lies
    // inside the surface. False leaves it to the lock.
    virtual bool DrawMaskBlend(DIRECTDRAWSURFACE3* dest, const RECT& rect, const uint8_t* src,
                               long srcPitch, const uint8_t* mask, long maskPitch, unsigned level)
    {
        return false;
    }
    // Reads the source target's rectangle into dest's buffer (clipped already, same size).
    virtual void ReadBack(DIRECTDRAWSURFACE3* src, const RECT& srcRect, DIRECTDRAWSURFACE3* dest,
                          int destX, int destY) = 0;
    // Presents the screen (a buffer swap).
    virtual void SwapScreen(DIRECTDRAWSURFACE3* screen) = 0;
    // Foreign drawing into a target (font renderer): true when the target can take it.
    virtual bool BeginTargetDrawing(DIRECTDRAWSURFACE3* surface) = 0;
    virtual void EndTargetDrawing(DIRECTDRAWSURFACE3* surface) = 0;

    // Largest side of a surface the back end can draw (its largest texture);
    // 0 when it sets no limit of its own.
    virtual int GetMaxSurfaceSide() { return 0; }
    // Cursor helpers: a point of the picture; the motion since the last call.
    virtual void SetCursorPos(int x, int y) {}
    virtual void GetCursorDeltas(long* dx, long* dy)
    {
        *dx = 0;
        *dy = 0;
    }
};

// The state of foreign text drawing into a target (the font renderer's OpenGL
// form): with begin, the colour (bits 16..23, 8..15, 0..7 of the colour word
// and the opacity, each / 255), identity matrices and the raster position
// (x, y) in the target made current by SetPBuffer; without begin, everything
// put back. False refuses. A back end installs it while it can take such
// drawing; null otherwise.
typedef bool (*DDrawTargetTextStateFunc)(bool begin, int x, int y, unsigned long colour,
                                         unsigned char opacity);
void DDraw_SetTargetTextState(DDrawTargetTextStateFunc fn);
DDrawTargetTextStateFunc DDraw_GetTargetTextState();

// The back end the next display object will use; the memory back end unless
// another was installed. The caller keeps ownership of what it installs.
CDDrawBackend* DDraw_GetBackend();
void DDraw_SetBackend(CDDrawBackend* backend);
CDDrawBackend* DDraw_GetMemoryBackend();
// Back ends known by name ("memory" always); a later registration of a name
// replaces the earlier one. Find gives null for an unknown name.
void DDraw_RegisterBackend(CDDrawBackend* backend);
CDDrawBackend* DDraw_FindBackend(const char* name);

// Drawing onto the screen presents it at once, unless presents are held:
// while held (calls nest) the screen's picture is drawn but shown only by
// ShowHeldScreen, and once more when the last hold is released, when
// anything was drawn meanwhile.
void DDraw_HoldScreenSwaps();
void DDraw_ReleaseScreenSwaps();
// Shows what was drawn onto the screen since it was last shown (nothing when
// nothing was). True when it showed.
bool DDraw_ShowHeldScreen();

// Memory back end: the picture held by a surface's target (null when the
// surface has no memory target). Rows top first, pitch width * 4.
const uint8_t* DDraw_GetMemoryTargetPixels(DIRECTDRAWSURFACE3* surface);
// Sizes the memory back end reports for the screen and the window (default 1024 x 768).
void DDraw_SetMemoryScreenSize(int width, int height);
// Test hook: the memory back end draws with its plain reference loops (and
// masked blends through the lock) instead of the vector ones.
void DDraw_SetMemoryReferenceLoops(bool on);
// Number of buffer swaps of the screen in the memory back end.
unsigned DDraw_GetMemorySwapCount();
// Test hook: called in each buffer swap of the memory back end (a slow
// display); null for none.
void DDraw_SetMemorySwapHook(void (*pHook)());
