// The game window: one window with one OpenGL context. The program draws a
// logical picture of a fixed size (1024 x 768 unless told otherwise); the
// picture is scaled into the window, keeping its aspect, when the window's
// size differs (full screen, a resized window). Main thread only.
//
// Without a display (TV_HEADLESS set, no X or Wayland display) no window is
// opened unless the caller insists; with no display set SDL's offscreen driver
// (EGL) is tried, so an OpenGL context can be had on a machine without one. A
// display that is set but cannot be reached is a failure, never offscreen.
#pragma once

#include <climits>
#include <cstdint>

namespace plat
{

// A window position left to the platform (centred on the main display).
constexpr int kWindowPosDefault = INT_MIN;

struct GameWindowSettings
{
    const char* title = "";
    int x = kWindowPosDefault; // top left of the window on the display
    int y = kWindowPosDefault;
    int logicalWidth = 1024;
    int logicalHeight = 768;
    bool fullScreen = false;
    bool hidden = false;         // never shown (tools and tests)
    bool ignoreHeadless = false; // open even when TV_HEADLESS is set
};

enum GameWindowResult
{
    kWindowOk = 0,
    kWindowHeadless,  // TV_HEADLESS is set and the caller did not insist
    kWindowNoVideo,   // no display is set and no video driver could be started
    kWindowNoDisplay, // the display set, or the driver SDL_VIDEODRIVER names, fails
    kWindowNoContext, // a window or an OpenGL context could not be made
    kWindowLost,      // another client destroyed the window, or the display's
                      // connection was cut, while it opened
};

// Opens the window and makes its context current. A window already open is
// closed first. The result says why it failed; GetGameWindowError has the text.
int OpenGameWindow(const GameWindowSettings& settings);
// The last OpenGameWindow's result.
int GetGameWindowResult();
void CloseGameWindow();
bool IsGameWindowOpen();
const char* GetGameWindowError();
// The window's handle for event targets (null when closed).
const void* GetGameWindow();
// The video driver in use ("x11", "offscreen", ...), or "" when none.
const char* GetVideoDriverName();

// Sizes: the logical picture, and the window's drawable in pixels.
void GetLogicalSize(int* width, int* height);
void GetDrawableSize(int* width, int* height);
// The part of the drawable the picture fills: centred, aspect kept.
// Rows counted from the top of the window.
void GetPictureRect(int* x, int* y, int* width, int* height);
// The same fit for any sizes.
void FitPicture(int drawableWidth, int drawableHeight, int logicalWidth, int logicalHeight, int* x,
                int* y, int* width, int* height);
bool SetGameWindowSize(int width, int height);
bool SetGameWindowFullScreen(bool fullScreen);
bool IsGameWindowFullScreen();

// The OpenGL context of the window.
bool MakeGameContextCurrent();
void SwapGameWindow();
unsigned GetSwapCount();
// Counts what leaves the window's picture to be drawn again: opening, an
// expose, a size change, a full-screen switch. A present may be skipped only
// while it stays the same.
unsigned GetWindowRedrawCount();
void* GetGLProcAddress(const char* name);

// The main display (starting the video driver when needed). False when no
// display is known.
bool GetDisplaySize(int* width, int* height);
bool GetDisplayRefreshRate(int* hz);
uint32_t GetDisplayId();
void EnumDisplayModes(void (*fn)(int width, int height, int hz, void* context), void* context);

// The title (kept while no window is open and given to the next one).
void SetGameWindowTitle(const char* title);
const char* GetGameWindowTitle();
// Shows or hides the window; minimises it to the dock or task bar; brings it
// back from there and raises it; centres it on the main display.
void ShowGameWindow(bool show);
void MinimizeGameWindow();
void RestoreGameWindow();
void CenterGameWindow();

// Cursor shapes over the window.
enum CursorShape
{
    kCursorArrow = 0,
    kCursorWatch = 1,
    kCursorHidden = 2,
    kCursorHand = 3, // a pointing hand, over links
};
void SetCursorShape(int shape);
int GetCursorShape();

// Cursor: moves it to a point of the logical picture; the motion since the
// last call (window pixels), collected by the event pump and synthetic input.
void WarpCursor(int x, int y);
void TakeCursorDeltas(long* dx, long* dy);

// Moves the window system's events into the platform queue as the events of
// PlatInput.h. Installed as the platform event pump while the window is open.
void PumpGameWindowEvents();

// While on, the window's own input (mouse, keys, typed text, focus) is dropped
// and only what the window system says of the window itself (exposure, size,
// position, closing) goes on: a scripted run (RunTicks) takes its input from
// its script alone, whatever else happens on the display. Returns the old value.
bool SetScriptedInput(bool on);

} // namespace plat
