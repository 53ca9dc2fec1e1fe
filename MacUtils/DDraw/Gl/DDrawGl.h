// The OpenGL back end of the DirectDraw look-alike ("gl"). One context, the
// game window's: the screen and every render target are framebuffer objects
// with their own textures; plain surfaces get a texture uploaded lazily when
// they are drawn while dirty, and then give their memory copy up until a
// lock or a blit through memory reads it back (kept from then on). Swapping
// a target only publishes what was drawn; presenting the screen draws it
// into the window and swaps.
//
// Text drawn onto a target is blended into its locked pixels and composited
// like on the memory device, so both give the same picture. Only with
// pixmapText set (and a context that takes fixed-function drawing) does it go
// through the font's OpenGL form (FTGL's pixmap font): quicker, but its own
// rasteriser, pen rounding and blending, and no gamma.
//
// When no context can be had (TV_HEADLESS, no display) the memory back end
// stays in use, so the same program runs with or without a display.
#pragma once

#include "MacUtils/DDraw/DDrawBackend.h"

struct DDrawGlSettings
{
    int logicalWidth = 1024; // the screen surface's size
    int logicalHeight = 768;
    bool hidden = false;     // the window is never shown (tools, tests)
    bool fullScreen = false; // open the window full screen
    bool pixmapText = false; // text on targets through FTGL's pixmap font
    const char* title = "";
};

// The back end object (always the same one).
CDDrawBackend* DDrawGl_GetBackend();
// Makes it known to DDraw_FindBackend under "gl".
void DDrawGl_Register();
// Settings for the window the back end opens with the screen surface.
void DDrawGl_SetSettings(const DDrawGlSettings& settings);
const DDrawGlSettings& DDrawGl_GetSettings();

// Opens the window and its context when not open yet (force: even with
// TV_HEADLESS set or without a display, through SDL's offscreen driver).
// True when the back end can draw.
bool DDrawGl_Open(bool force);
bool DDrawGl_IsOpen();
// Ends the context and closes the window; surfaces made on it keep their
// pixels (those given up are read back first), their pictures on the device
// are gone.
void DDrawGl_Close();
const char* DDrawGl_GetError();

// Chooses the back end for the next display object: OpenGL when a context can
// be made (without force only with a display and TV_HEADLESS unset), else the
// memory back end. Returns the one installed.
CDDrawBackend* DDrawGl_SelectBackend(bool force);

// Largest side of a surface the device accepts (0 while no context is open).
int DDrawGl_MaxSurfaceSide();
