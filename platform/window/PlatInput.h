// Input of the game window: the events the window pump posts, Mac key codes,
// the held keys, the cursor, key equivalents and synthetic input.
//
// The pump (PumpGameWindowEvents) turns the window system's input into
// platform events on the window's target, in the Carbon classes:
//   'mous' 1 down, 2 up, 5 moved, 6 dragged: location (picture pixels),
//          button (1 left, 2 right, 3 middle), click count, modifiers, delta;
//   'keyb' 1 down, 3 up: Mac character code, Mac virtual key code, modifiers;
//   'wind' 2 draw content, 27 bounds changed, 72 close, 75 zoom;
//   'appl' 1 activated, 2 deactivated (on the application);
//   'cmds' 1 a key equivalent's command;
//   'VKRA' 16 the quit request (SIGINT, SIGTERM, SIGHUP) as a posted close, on the
//          application.
// Points outside the picture (the borders of a scaled full screen) are dropped;
// key repeats and modifier-only keys post nothing.
//
// Synthetic input goes through the same translation and state, so runs without
// a window see what a window would have sent.
#pragma once

#include <cstdint>

#include "platform/PlatEvents.h"

namespace plat
{

// Event classes and kinds.
constexpr uint32_t kClassMouse = FourCC('m', 'o', 'u', 's');
constexpr uint32_t kClassKeyboard = FourCC('k', 'e', 'y', 'b');
constexpr uint32_t kClassWindow = FourCC('w', 'i', 'n', 'd');
constexpr uint32_t kClassApplication = FourCC('a', 'p', 'p', 'l');
constexpr uint32_t kClassCommand = FourCC('c', 'm', 'd', 's');
constexpr uint32_t kClassPosted = FourCC('V', 'K', 'R', 'A');

enum
{
    kMouseDown = 1,
    kMouseUp = 2,
    kMouseMoved = 5,
    kMouseDragged = 6,
    kRawKeyDown = 1,
    kRawKeyUp = 3,
    kHotKeyPressed = 5,
    kAppActivated = 1,
    kAppDeactivated = 2,
    kCommandProcess = 1,
    kWindowDrawContent = 2,
    kWindowBoundsChanged = 27,
    kWindowCollapse = 66,
    kWindowClose = 72,
    kWindowClosed = 73,
    kWindowZoom = 75,
    kWindowInit = 1004,
    kPostedClose = 16,
    kPostedSysCommand = 274,
};

// Parameter names.
constexpr uint32_t kParamDirect = FourCC('-', '-', '-', '-');
constexpr uint32_t kParamMouseLocation = FourCC('m', 'l', 'o', 'c'); // point
constexpr uint32_t kParamMouseButton = FourCC('m', 'b', 't', 'n');
constexpr uint32_t kParamClickCount = FourCC('c', 'c', 'n', 't');
constexpr uint32_t kParamMouseDelta = FourCC('m', 'd', 't', 'a'); // point
constexpr uint32_t kParamModifiers = FourCC('k', 'm', 'o', 'd');
constexpr uint32_t kParamCharCode = FourCC('k', 'c', 'h', 'r');
constexpr uint32_t kParamKeyCode = FourCC('k', 'c', 'o', 'd');
constexpr uint32_t kParamAttributes = FourCC('a', 't', 't', 'r');
constexpr uint32_t kParamBoundsOrigin = FourCC('c', 'r', 'c', 't'); // point
constexpr uint32_t kParamBoundsSize = FourCC('c', 's', 'i', 'z');   // point

// Bounds-changed attributes.
enum
{
    kBoundsSizeChanged = 4,
    kBoundsOriginChanged = 8,
};

// Modifier bits (Carbon's).
enum
{
    kModCommand = 0x100,
    kModShift = 0x200,
    kModCapsLock = 0x400,
    kModOption = 0x800,
    kModControl = 0x1000,
};

// Mac virtual key codes used by name in code.
enum
{
    kKeyReturn = 36,
    kKeyTab = 48,
    kKeySpace = 49,
    kKeyDelete = 51,
    kKeyEscape = 53,
    kKeyCommand = 55,
    kKeyShift = 56,
    kKeyCapsLock = 57,
    kKeyOption = 58,
    kKeyControl = 59,
    kKeyF1 = 122,
    kKeyLeft = 123,
    kKeyRight = 124,
    kKeyDown = 125,
    kKeyUp = 126,
};

// ---- Key tables ------------------------------------------------------------------

// The Mac virtual key code of a key name ("A", "7", "Return", "F1", "Left",
// "Shift", ... ignoring case) or of a number 0..127; -1 when unknown.
int MacKeyCodeFromName(const char* name);
// The key's name, or null for a code without one.
const char* MacKeyName(int macKeyCode);
// The character a key gives without text: its unshifted letter, digit or
// sign, or the Mac control code (Return 13, Escape 27, F-keys 16, ...);
// 0 for modifiers and unknown codes.
int MacKeyDefaultChar(int macKeyCode);
bool IsModifierKey(int macKeyCode);

// ---- Input state -----------------------------------------------------------------

// True while the key with that Mac virtual key code is held.
bool IsKeyDown(int macKeyCode);
// Marks the key held or let go (the window layer, while it hands on a key
// event queued after its modifiers were let go).
void SetKeyState(int macKeyCode, bool down);
// The current modifier bits.
uint32_t GetModifiers();
// The cursor in picture pixels (it may lie outside the picture).
void GetCursorPosition(int* x, int* y);
// True while any mouse button is held (Carbon's Button).
bool IsMouseButtonDown();
// Sets a button's held state without posting (a press outside the picture).
void SetMouseButtonState(int button, bool down);
// Forgets held keys, buttons and modifiers (a new run, a lost focus).
void ResetInputState();

// ---- Key equivalents -----------------------------------------------------------------

// A key with exactly these modifiers (kModControl, kModShift, ...) posts the
// command instead of a key-down.
struct KeyEquivalent
{
    int macKeyCode;
    uint32_t modifiers;
    uint32_t commandId;
};

// Replaces the table (a copy is kept); count 0 empties it.
void SetKeyEquivalents(const KeyEquivalent* table, int count);
// The command of a key and modifiers, 0 when none.
uint32_t FindKeyEquivalent(int macKeyCode, uint32_t modifiers);
// The same for a key as the window system reports it (its scancode and
// modifier state), for windows with a loop of their own (the dialogs).
uint32_t FindKeyEquivalentOfSystemKey(int scancode, unsigned systemModifiers);
// The window system's scancode and modifier state of a Mac key code and
// modifier bits; false for a key without one.
bool SystemKeyOfMacKey(int macKeyCode, uint32_t modifiers, int* scancode,
                       unsigned* systemModifiers);

// ---- Posting input -------------------------------------------------------------------

// The target input goes to: the game window, or the window-less target when
// none is open.
EventTarget GetInputTarget();
// The target used when no game window is open: valid for handlers, it
// takes posted and synthetic events and shows nothing.
const void* GetWindowlessTarget();

// Each updates the input state and posts what the pump would post; false when
// nothing was posted (a point outside the picture, a modifier-only key, a
// full queue). Points are picture pixels.
bool PostMouseMove(int x, int y);
bool PostMouseButton(bool down, int button, int x, int y, int clicks, uint32_t modifiers);
// A key-down (or its key equivalent's command) or a key-up; ch is the Mac
// character code.
bool PostKey(bool down, int macKeyCode, int ch, uint32_t modifiers);
bool PostActivation(bool active);
// The posted close on the application ('VKRA' 16).
bool PostQuitRequest();
// A command event: id, and the parameter in the attribute word.
bool PostCommandEvent(uint32_t commandId, uint32_t param);

} // namespace plat
