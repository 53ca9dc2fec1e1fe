// A thin OpenGL service over the game window's one context: textures of
// 32-bit pictures (bytes red, green, blue, alpha, rows top first), render
// targets (a framebuffer object with its own texture), textured quads and
// fills with an explicit blend state per call, read-back and presenting a
// target in the window.
//
// Every picture is stored with its top row first: row 0 of a texture or a
// target is the picture's top row, so uploads and read-backs copy rows in
// order. Only presenting turns the picture over for the window.
//
// Handles are small numbers; 0 is none. A handle from before Term (or of a
// deleted object) is ignored by every call, so a stale one is harmless.
#pragma once

#include <cstdint>

namespace plat
{
namespace gl
{

// Starts the service on the current context (the game window's): loads the
// entry points, builds the shader. False when the context lacks what is
// needed (framebuffer objects, shaders); GetError has the reason.
bool Init();
void Term();
bool IsReady();
const char* GetError();
// The renderer's name (e.g. "llvmpipe ...").
const char* GetRenderer();

// Largest side of a texture or target. A test can lower it (0 restores).
int MaxTextureSize();
void SetMaxTextureSizeLimit(int limit);

typedef uint32_t Texture;
typedef uint32_t Target;

// A texture of width x height; pixels (may be null) are rows top first,
// pitch width * 4. 0 on failure (size above the maximum, no memory).
Texture CreateTexture(int width, int height, const void* pixels);
bool UploadTexture(Texture tex, const void* pixels);
void DeleteTexture(Texture tex);
bool GetTextureSize(Texture tex, int* width, int* height);

// A render target cleared to opaque black. 0 on failure.
Target CreateTarget(int width, int height);
void DeleteTarget(Target target);
// The texture through which the target is sampled (owned by the target).
Texture GetTargetTexture(Target target);
bool GetTargetSize(Target target, int* width, int* height);

enum Blend
{
    kBlendNone = 0,     // the fragment replaces the pixel
    kBlendAlpha,        // (SRC_ALPHA, ONE_MINUS_SRC_ALPHA)
    kBlendAdd,          // (SRC_ALPHA, ONE)
    kBlendAlphaZero,    // (SRC_ALPHA, ZERO)
    kBlendPremultiplied // (ONE, ONE_MINUS_SRC_ALPHA)
};

struct Rect
{
    int left, top, right, bottom; // right and bottom exclusive
};

// Draws the source rectangle of a texture (or of another target's texture)
// into the destination rectangle of a target, stretched with nearest
// sampling, each texel multiplied by (1, 1, 1, alpha). Drawing a target into
// itself reads a copy taken first.
bool DrawTexture(Target dest, const Rect& destRect, Texture src, const Rect& srcRect, float alpha,
                 Blend blend);
// Fills a rectangle with a colour (components 0..1).
bool Fill(Target dest, const Rect& rect, float r, float g, float b, float a, Blend blend);
// Binds a target for drawing by other code (its viewport set, no program).
bool BindTarget(Target target);

// Foreign pixel drawing into a target: fixed-function OpenGL from other code
// (the font renderer's glDrawPixels / glBitmap), which needs a compatibility
// context. Such code counts window rows from the bottom while our targets
// keep their top row first, so it draws into a scratch target holding the
// picture turned over, and End turns the result back into the target.
//
// Between Begin and End: the scratch target is bound with a viewport of the
// target's size, no program, texturing and blending off, an identity
// model-view matrix and a projection in the target's pixels (x to the right,
// y down from its top row); both matrices and all attribute state are saved
// by Begin and put back by End, so nothing leaks into the next operation.
// False when the context cannot take it, for an unknown target, or while a
// foreign drawing is open already.
bool HasForeignDrawing();
bool BeginForeignDrawing(Target target);
// The current colour (components 0..1). Set it before the raster position,
// which takes its colour from it.
void SetForeignColor(float r, float g, float b, float a);
// The raster position at a pixel of the target (x to the right, y down from
// its top row); it stays valid when it lies outside the target.
void SetForeignRasterPos(int x, int y);
void EndForeignDrawing();
bool IsForeignDrawingOpen();

// Reads a rectangle of a target into memory, rows top first, pitch in bytes.
bool ReadPixels(Target src, const Rect& rect, void* out, int pitch);
// Reads a whole texture into memory, rows top first, pitch width * 4.
bool ReadTexture(Texture tex, void* out);

// Draws a target into the window's picture rectangle (scaled, the rest of
// the window black) and swaps the window's buffers. When the window shows
// this target's picture already (same target, nothing drawn into it since,
// same drawable, no expose or size change: GetWindowRedrawCount) nothing is
// drawn or swapped. A scaled picture is drawn again only where it may differ
// from the one shown, as far as what was drawn into the targets tells.
bool Present(Target target);
// A switch of the window's mode: HoldPicture keeps a copy of the picture the
// window shows (false when it shows none). Until ReleasePicture every Present
// shows that copy instead, scaled to the window as it is then, so the window
// never shows a picture drawn for its other size, or the blank pages of the
// switch; PresentHeldPicture shows it after the window changed.
bool HoldPicture();
bool PresentHeldPicture();
void ReleasePicture();
// The window rectangle (rows top first) the last drawing Present drew anew:
// all of the window, or where a scaled picture differed from the one shown
// before (empty when it differed nowhere).
Rect GetPresentedRect();
// Test hook: while on, each Present keeps what it drew into the window
// (rows top first) before the swap; turning it on makes the next Present
// draw.
void SetPresentCapture(bool on);
bool GetPresentCapture(const uint8_t** pixels, int* width, int* height);

} // namespace gl
} // namespace plat
