// What the window pump shares with the input state (inside platform/window).
#pragma once

#include <cstdint>

namespace plat
{

// The Mac virtual key code of an SDL scancode, -1 when none.
int MacKeyCodeFromScancode(int scancode);
// Modifier bits from SDL's modifier state.
uint32_t ModifiersFromSdl(unsigned sdlMod);
// Sets a key's held state without posting (repeats, modifier-only keys).
void SetKeyState(int macKeyCode, bool down);
// A motion of the pointer: position in picture pixels (valid false when it lies
// outside the picture) and its delta in window pixels. Posts a move or drag
// when the point is inside.
bool PostMouseMotion(int x, int y, bool valid, long dx, long dy);
// The motion collected since the last call.
void TakeMotionDeltas(long* dx, long* dy);

} // namespace plat

namespace plat
{

// The size of an SDL window as its windowing system has it, in pixels, when
// that system can be asked (X11); false otherwise.
bool QueryNativeWindowSize(void* sdlWindow, int* width, int* height);
// False only when the window's system can be asked (X11) and no window manager
// runs there (nothing would carry out a full-screen request).
bool HasWindowManager(void* sdlWindow);
// Watches an SDL window for its end by another client (X11): the windowing
// system's errors about it no longer end the program, and
// TakeNativeWindowGone says once that it went.
void WatchNativeWindow(void* sdlWindow);
// Before the window is destroyed: its end, which comes later among the
// native events, is not taken for the end of the next window.
void UnwatchNativeWindow(void* sdlWindow);
// Before and after the video driver starts: the display's errors and the
// end of its connection no longer end the program inside Xlib (X11).
void WatchNativeDisplay();
// Before the video driver ends: the display's errors still on their way
// (about a window that another client destroyed) come to our handler, not
// to Xlib's, which ends the program once the driver put it back.
void SettleNativeDisplay();
// Sets the window's decorations without waiting on the window manager (X11);
// false where SDL must do it.
bool SetNativeWindowBordered(void* sdlWindow, bool bordered);
// Gives the window a black ground (X11): what a change of its size or
// place uncovers is cleared at once, until the game draws it, where SDL's
// window keeps whatever the screen showed there (a stale, unscaled picture).
void BlackenNativeWindowGround(void* sdlWindow);
// Every SDL event, for the window's end among the native ones.
void NoteNativeEvent(const void* sdlEvent);
bool TakeNativeWindowGone();
// Asks the windowing system whether the watched window is still there, for
// where SDL took its errors itself; then as TakeNativeWindowGone.
bool AskNativeWindowGone(void* sdlWindow);
// True once the X server closed the connection of a watched window: no X,
// SDL video or OpenGL call may be made after that.
bool IsNativeDisplayCut();

} // namespace plat
