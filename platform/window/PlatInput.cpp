/*
 * Translates keys, mouse actions and activation into platform events, and keeps the held keys,
 * held buttons, cursor and motion totals that other code can query. One key table serves lookups
 * in both directions, between SDL scancodes and Mac key codes. The Post functions for mouse and
 * keys first record the new state under s_lock, then drop input that must not become an event, and
 * finally post with the lock released. The lock is a plain std::mutex, so a function that takes it
 * must not be called while it is held.
 */
#include "platform/window/PlatInput.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/window/PlatInputInternal.h"
#include "platform/window/PlatWindow.h"

namespace plat
{

namespace
{

// One row of the key table. Lookups scan the rows in order and stop at the first match, so a
// duplicate code, name or scancode further down would never be found.
struct KeyInfo
{
    SDL_Scancode scancode;
    // 0 is a real code (the A key), so lookups report failure with -1 or null, never with 0.
    int mac;
    // Matched without regard to ASCII case. "Delete" is the backspace key (51) while
    // "ForwardDelete" is 117, and "Return" (36) differs from the keypad's "Enter" (76).
    const char* name;
    int ch; // the character without text; 0 for modifiers
};

// Mac virtual key codes of the ANSI keyboard.
const KeyInfo kKeys[] = {
    {SDL_SCANCODE_A, 0, "A", 'a'},
    {SDL_SCANCODE_S, 1, "S", 's'},
    {SDL_SCANCODE_D, 2, "D", 'd'},
    {SDL_SCANCODE_F, 3, "F", 'f'},
    {SDL_SCANCODE_H, 4, "H", 'h'},
    {SDL_SCANCODE_G, 5, "G", 'g'},
    {SDL_SCANCODE_Z, 6, "Z", 'z'},
    {SDL_SCANCODE_X, 7, "X", 'x'},
    {SDL_SCANCODE_C, 8, "C", 'c'},
    {SDL_SCANCODE_V, 9, "V", 'v'},
    {SDL_SCANCODE_NONUSBACKSLASH, 10, "Section", 167},
    {SDL_SCANCODE_B, 11, "B", 'b'},
    {SDL_SCANCODE_Q, 12, "Q", 'q'},
    {SDL_SCANCODE_W, 13, "W", 'w'},
    {SDL_SCANCODE_E, 14, "E", 'e'},
    {SDL_SCANCODE_R, 15, "R", 'r'},
    {SDL_SCANCODE_Y, 16, "Y", 'y'},
    {SDL_SCANCODE_T, 17, "T", 't'},
    {SDL_SCANCODE_1, 18, "1", '1'},
    {SDL_SCANCODE_2, 19, "2", '2'},
    {SDL_SCANCODE_3, 20, "3", '3'},
    {SDL_SCANCODE_4, 21, "4", '4'},
    {SDL_SCANCODE_6, 22, "6", '6'},
    {SDL_SCANCODE_5, 23, "5", '5'},
    {SDL_SCANCODE_EQUALS, 24, "Equal", '='},
    {SDL_SCANCODE_9, 25, "9", '9'},
    {SDL_SCANCODE_7, 26, "7", '7'},
    {SDL_SCANCODE_MINUS, 27, "Minus", '-'},
    {SDL_SCANCODE_8, 28, "8", '8'},
    {SDL_SCANCODE_0, 29, "0", '0'},
    {SDL_SCANCODE_RIGHTBRACKET, 30, "RightBracket", ']'},
    {SDL_SCANCODE_O, 31, "O", 'o'},
    {SDL_SCANCODE_U, 32, "U", 'u'},
    {SDL_SCANCODE_LEFTBRACKET, 33, "LeftBracket", '['},
    {SDL_SCANCODE_I, 34, "I", 'i'},
    {SDL_SCANCODE_P, 35, "P", 'p'},
    {SDL_SCANCODE_RETURN, 36, "Return", 13},
    {SDL_SCANCODE_L, 37, "L", 'l'},
    {SDL_SCANCODE_J, 38, "J", 'j'},
    {SDL_SCANCODE_APOSTROPHE, 39, "Quote", '\''},
    {SDL_SCANCODE_K, 40, "K", 'k'},
    {SDL_SCANCODE_SEMICOLON, 41, "Semicolon", ';'},
    {SDL_SCANCODE_BACKSLASH, 42, "Backslash", '\\'},
    {SDL_SCANCODE_COMMA, 43, "Comma", ','},
    {SDL_SCANCODE_SLASH, 44, "Slash", '/'},
    {SDL_SCANCODE_N, 45, "N", 'n'},
    {SDL_SCANCODE_M, 46, "M", 'm'},
    {SDL_SCANCODE_PERIOD, 47, "Period", '.'},
    {SDL_SCANCODE_TAB, 48, "Tab", 9},
    {SDL_SCANCODE_SPACE, 49, "Space", ' '},
    {SDL_SCANCODE_GRAVE, 50, "Grave", '`'},
    {SDL_SCANCODE_BACKSPACE, 51, "Delete", 8},
    {SDL_SCANCODE_ESCAPE, 53, "Escape", 27},
    {SDL_SCANCODE_RGUI, 54, "RightCommand", 0},
    {SDL_SCANCODE_LGUI, 55, "Command", 0},
    {SDL_SCANCODE_LSHIFT, 56, "Shift", 0},
    {SDL_SCANCODE_CAPSLOCK, 57, "CapsLock", 0},
    {SDL_SCANCODE_LALT, 58, "Option", 0},
    {SDL_SCANCODE_LCTRL, 59, "Control", 0},
    {SDL_SCANCODE_RSHIFT, 60, "RightShift", 0},
    {SDL_SCANCODE_RALT, 61, "RightOption", 0},
    {SDL_SCANCODE_RCTRL, 62, "RightControl", 0},
    {SDL_SCANCODE_F17, 64, "F17", 16},
    {SDL_SCANCODE_KP_PERIOD, 65, "KeypadDecimal", '.'},
    {SDL_SCANCODE_KP_MULTIPLY, 67, "KeypadMultiply", '*'},
    {SDL_SCANCODE_KP_PLUS, 69, "KeypadPlus", '+'},
    {SDL_SCANCODE_NUMLOCKCLEAR, 71, "KeypadClear", 27},
    {SDL_SCANCODE_KP_DIVIDE, 75, "KeypadDivide", '/'},
    {SDL_SCANCODE_KP_ENTER, 76, "Enter", 3},
    {SDL_SCANCODE_KP_MINUS, 78, "KeypadMinus", '-'},
    {SDL_SCANCODE_F18, 79, "F18", 16},
    {SDL_SCANCODE_F19, 80, "F19", 16},
    {SDL_SCANCODE_KP_EQUALS, 81, "KeypadEquals", '='},
    {SDL_SCANCODE_KP_0, 82, "Keypad0", '0'},
    {SDL_SCANCODE_KP_1, 83, "Keypad1", '1'},
    {SDL_SCANCODE_KP_2, 84, "Keypad2", '2'},
    {SDL_SCANCODE_KP_3, 85, "Keypad3", '3'},
    {SDL_SCANCODE_KP_4, 86, "Keypad4", '4'},
    {SDL_SCANCODE_KP_5, 87, "Keypad5", '5'},
    {SDL_SCANCODE_KP_6, 88, "Keypad6", '6'},
    {SDL_SCANCODE_KP_7, 89, "Keypad7", '7'},
    {SDL_SCANCODE_F20, 90, "F20", 16},
    {SDL_SCANCODE_KP_8, 91, "Keypad8", '8'},
    {SDL_SCANCODE_KP_9, 92, "Keypad9", '9'},
    {SDL_SCANCODE_F5, 96, "F5", 16},
    {SDL_SCANCODE_F6, 97, "F6", 16},
    {SDL_SCANCODE_F7, 98, "F7", 16},
    {SDL_SCANCODE_F3, 99, "F3", 16},
    {SDL_SCANCODE_F8, 100, "F8", 16},
    {SDL_SCANCODE_F9, 101, "F9", 16},
    {SDL_SCANCODE_F11, 103, "F11", 16},
    {SDL_SCANCODE_F13, 105, "F13", 16},
    {SDL_SCANCODE_F16, 106, "F16", 16},
    {SDL_SCANCODE_F14, 107, "F14", 16},
    {SDL_SCANCODE_F10, 109, "F10", 16},
    {SDL_SCANCODE_APPLICATION, 110, "Menu", 16},
    {SDL_SCANCODE_F12, 111, "F12", 16},
    {SDL_SCANCODE_F15, 113, "F15", 16},
    {SDL_SCANCODE_INSERT, 114, "Help", 5},
    {SDL_SCANCODE_HOME, 115, "Home", 1},
    {SDL_SCANCODE_PAGEUP, 116, "PageUp", 11},
    {SDL_SCANCODE_DELETE, 117, "ForwardDelete", 127},
    {SDL_SCANCODE_F4, 118, "F4", 16},
    {SDL_SCANCODE_END, 119, "End", 4},
    {SDL_SCANCODE_F2, 120, "F2", 16},
    {SDL_SCANCODE_PAGEDOWN, 121, "PageDown", 12},
    {SDL_SCANCODE_F1, 122, "F1", 16},
    {SDL_SCANCODE_LEFT, 123, "Left", 28},
    {SDL_SCANCODE_RIGHT, 124, "Right", 29},
    {SDL_SCANCODE_DOWN, 125, "Down", 31},
    {SDL_SCANCODE_UP, 126, "Up", 30},
};

// Searches instead of indexing, because the codes have gaps (there is no 52, for example) and a
// row's position is not its code. Returns null for a code without a row.
const KeyInfo* FindMac(int mac)
{
    for (const KeyInfo& k : kKeys)
        if (k.mac == mac)
            return &k;
    return nullptr;
}

// Compares two names, folding only ASCII a to z, so the result does not depend on the locale.
bool SameName(const char* a, const char* b)
{
    for (; *a && *b; a++, b++)
    {
        char ca = *a >= 'a' && *a <= 'z' ? *a - 32 : *a;
        char cb = *b >= 'a' && *b <= 'z' ? *b - 32 : *b;
        if (ca != cb)
            return false;
    }
    // The loop stops at the end of the shorter name, so both must have ended here. Without this
    // test "F1" would match "F10".
    return *a == *b;
}

// The input state: written on the main thread by the pump and by synthetic
// input; the lock keeps readers on other threads consistent.
std::mutex s_lock;
// Indexed by Mac key code; callers check for 0..127 before they index.
bool s_aKeys[128];
// Buttons start at 1, so bit 0 stays clear: left (1) held gives 2, left and right together give 6.
uint32_t s_dwButtons = 0; // bit per held button (1 << button)
int s_nCursorX = 0;
int s_nCursorY = 0;
// Motion summed since the last TakeMotionDeltas, kept apart from the cursor position so that
// several moves between two reads are not lost.
long s_nDeltaX = 0;
long s_nDeltaY = 0;
std::vector<KeyEquivalent> s_equivalents;
// Only the address matters: it serves as a unique, non-null identity for the target used without a
// window.
const char s_windowless = 0;

// Modifier bits from the held modifier keys.
uint32_t HeldModifiers()
{
    // Reads s_aKeys without locking, so the caller must hold s_lock. Left and right keys (such as
    // 56 and 60 for Shift) fold into one bit, which stays set until both are let go.
    uint32_t m = 0;
    if (s_aKeys[kKeyShift] || s_aKeys[60])
        m |= kModShift;
    if (s_aKeys[kKeyControl] || s_aKeys[62])
        m |= kModControl;
    if (s_aKeys[kKeyOption] || s_aKeys[61])
        m |= kModOption;
    if (s_aKeys[kKeyCommand] || s_aKeys[54])
        m |= kModCommand;
    if (s_aKeys[kKeyCapsLock])
        m |= kModCapsLock;
    return m;
}

// The upper bounds are exclusive: at a width of 640 the last x inside is 639. With a zero size no
// point is inside.
bool InsidePicture(int x, int y)
{
    int w = 0, h = 0;
    GetLogicalSize(&w, &h);
    return x >= 0 && y >= 0 && x < w && y < h;
}

// Fills in the input target only when the event has none, so a target chosen by the caller is
// kept. True means that the event was accepted by PostEvent.
bool Post(Event& e)
{
    if (e.GetTarget() == nullptr)
        e.SetTarget(GetInputTarget());
    return PostEvent(e) == kNoErr;
}

} // namespace

int MacKeyCodeFromName(const char* name)
{
    if (!name || !name[0])
        return -1;
    // Names go before numbers, so a single digit means the key with that label: "7" gives 26, the
    // code of the 7 key, while "07" matches no name and gives code 7, the X key.
    for (const KeyInfo& k : kKeys)
        if (SameName(k.name, name))
            return k.mac;
    char* end = nullptr;
    long v = std::strtol(name, &end, 10);
    // The whole text must be a number. For "abc" strtol converts nothing and leaves end at the
    // 'a', so the result is -1, as it is for "12x" or "128".
    if (*end == 0 && v >= 0 && v < 128)
        return static_cast<int>(v);
    return -1;
}

const char* MacKeyName(int macKeyCode)
{
    const KeyInfo* k = FindMac(macKeyCode);
    return k ? k->name : nullptr;
}

int MacKeyDefaultChar(int macKeyCode)
{
    const KeyInfo* k = FindMac(macKeyCode);
    return k ? k->ch : 0;
}

bool IsModifierKey(int macKeyCode)
{
    // The range covers both Command keys (54, 55) through Right Control (62), Caps Lock included.
    // 63 counts as a modifier as well, although the table has no row for it.
    return macKeyCode >= 54 && macKeyCode <= 63;
}

int MacKeyCodeFromScancode(int scancode)
{
    for (const KeyInfo& k : kKeys)
        if (k.scancode == scancode)
            return k.mac;
    return -1;
}

uint32_t ModifiersFromSdl(unsigned mod)
{
    // Each SDL mask tested here except Caps Lock covers the left and the right key, so either side
    // sets the same Mac bit.
    uint32_t m = 0;
    if (mod & KMOD_SHIFT)
        m |= kModShift;
    if (mod & KMOD_CTRL)
        m |= kModControl;
    if (mod & KMOD_ALT)
        m |= kModOption;
    if (mod & KMOD_GUI)
        m |= kModCommand;
    if (mod & KMOD_CAPS)
        m |= kModCapsLock;
    return m;
}

void SetKeyState(int macKeyCode, bool down)
{
    // Codes outside the array are ignored; this check is what keeps the write in bounds.
    if (macKeyCode < 0 || macKeyCode >= 128)
        return;
    std::lock_guard<std::mutex> guard(s_lock);
    s_aKeys[macKeyCode] = down;
}

bool IsKeyDown(int macKeyCode)
{
    if (macKeyCode < 0 || macKeyCode >= 128)
        return false;
    std::lock_guard<std::mutex> guard(s_lock);
    return s_aKeys[macKeyCode];
}

uint32_t GetModifiers()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return HeldModifiers();
}

void GetCursorPosition(int* x, int* y)
{
    std::lock_guard<std::mutex> guard(s_lock);
    if (x)
        *x = s_nCursorX;
    if (y)
        *y = s_nCursorY;
}

bool IsMouseButtonDown()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_dwButtons != 0;
}

void SetMouseButtonState(int button, bool down)
{
    // The limit of 31 keeps the shift within the 32-bit mask, as shifting by 32 would be
    // undefined.
    if (button < 1 || button > 31)
        return;
    std::lock_guard<std::mutex> guard(s_lock);
    if (down)
        s_dwButtons |= 1u << button;
    else
        s_dwButtons &= ~(1u << button);
}

// Clears keys and buttons together under one lock, so no reader sees half of it. The cursor, the
// motion totals and the key equivalents are left alone.
void ResetInputState()
{
    std::lock_guard<std::mutex> guard(s_lock);
    std::memset(s_aKeys, 0, sizeof(s_aKeys));
    s_dwButtons = 0;
}

void SetKeyEquivalents(const KeyEquivalent* table, int count)
{
    std::lock_guard<std::mutex> guard(s_lock);
    // Clearing first makes a null table or a count of zero or less leave an empty list.
    s_equivalents.clear();
    if (table && count > 0)
        s_equivalents.assign(table, table + count);
}

uint32_t FindKeyEquivalent(int macKeyCode, uint32_t modifiers)
{
    // Caps Lock does not make another key.
    modifiers &= ~static_cast<uint32_t>(kModCapsLock);
    std::lock_guard<std::mutex> guard(s_lock);
    // The other modifiers must match exactly: an entry for Command+S is not found for
    // Command+Shift+S. With duplicate entries the first wins, and since 0 means no match, an entry
    // with command 0 acts as if it were absent.
    for (const KeyEquivalent& k : s_equivalents)
        if (k.macKeyCode == macKeyCode && k.modifiers == modifiers)
            return k.commandId;
    return 0;
}

uint32_t FindKeyEquivalentOfSystemKey(int scancode, unsigned systemModifiers)
{
    int mac = MacKeyCodeFromScancode(scancode);
    return mac < 0 ? 0 : FindKeyEquivalent(mac, ModifiersFromSdl(systemModifiers));
}

// Always gives the left-hand SDL modifier, as the Mac bits do not tell the sides apart;
// ModifiersFromSdl turns the result back into the same bits. Either output pointer may be null,
// and both outputs stay untouched when the key is unknown.
bool SystemKeyOfMacKey(int macKeyCode, uint32_t modifiers, int* scancode, unsigned* systemModifiers)
{
    const KeyInfo* k = FindMac(macKeyCode);
    if (!k)
        return false;
    unsigned m = 0;
    if (modifiers & kModShift)
        m |= KMOD_LSHIFT;
    if (modifiers & kModControl)
        m |= KMOD_LCTRL;
    if (modifiers & kModOption)
        m |= KMOD_LALT;
    if (modifiers & kModCommand)
        m |= KMOD_LGUI;
    if (modifiers & kModCapsLock)
        m |= KMOD_CAPS;
    if (scancode)
        *scancode = k->scancode;
    if (systemModifiers)
        *systemModifiers = m;
    return true;
}

EventTarget GetInputTarget()
{
    const void* w = GetGameWindow();
    return w ? WindowTarget(w) : WindowTarget(GetWindowlessTarget());
}

const void* GetWindowlessTarget()
{
    return &s_windowless;
}

// Cursor and motion totals are updated even when the function then returns false, so
// TakeMotionDeltas also counts movement outside the picture or with valid false.
bool PostMouseMotion(int x, int y, bool valid, long dx, long dy)
{
    // Read in the same locked block as the position is written, and kept in a local because the
    // lock must be released before GetModifiers takes it again below.
    bool dragging;
    {
        std::lock_guard<std::mutex> guard(s_lock);
        s_nDeltaX += dx;
        s_nDeltaY += dy;
        s_nCursorX = x;
        s_nCursorY = y;
        dragging = s_dwButtons != 0;
    }
    if (!valid || !InsidePicture(x, y))
        return false;
    Event e(kClassMouse, dragging ? kMouseDragged : kMouseMoved);
    e.SetPoint(kParamMouseLocation, x, y);
    e.SetPoint(kParamMouseDelta, dx, dy);
    e.SetInt(kParamModifiers, GetModifiers());
    return Post(e);
}

// Hands over the totals and zeroes them in one locked step, so motion added by another thread
// falls into this read or the next, never both. Totals are cleared even for a null pointer.
void TakeMotionDeltas(long* dx, long* dy)
{
    std::lock_guard<std::mutex> guard(s_lock);
    if (dx)
        *dx = s_nDeltaX;
    if (dy)
        *dy = s_nDeltaY;
    s_nDeltaX = s_nDeltaY = 0;
}

bool PostMouseMove(int x, int y)
{
    int ox, oy;
    GetCursorPosition(&ox, &oy);
    // The delta comes from the last stored position: from (100, 50) to (110, 45) it is (10, -5).
    // It must be worked out before PostMouseMotion overwrites that position.
    return PostMouseMotion(x, y, true, x - ox, y - oy);
}

bool PostMouseButton(bool down, int button, int x, int y, int clicks, uint32_t modifiers)
{
    if (button < 1 || button > 31)
        return false;
    // Called before the block below because it takes s_lock itself. The button state changes even
    // for a point outside the picture, so a release out there still ends a drag.
    SetMouseButtonState(button, down);
    {
        std::lock_guard<std::mutex> guard(s_lock);
        s_nCursorX = x;
        s_nCursorY = y;
    }
    if (!InsidePicture(x, y))
        return false;
    Event e(kClassMouse, down ? kMouseDown : kMouseUp);
    e.SetPoint(kParamMouseLocation, x, y);
    e.SetInt(kParamMouseButton, button);
    // A click count of zero or less is sent as 1.
    e.SetInt(kParamClickCount, clicks > 0 ? clicks : 1);
    e.SetInt(kParamModifiers, modifiers);
    return Post(e);
}

bool PostKey(bool down, int macKeyCode, int ch, uint32_t modifiers)
{
    if (macKeyCode < 0 || macKeyCode >= 128)
        return false;
    // Recorded before the modifier check, as modifier keys post nothing and GetModifiers learns of
    // them only through this state.
    SetKeyState(macKeyCode, down);
    if (IsModifierKey(macKeyCode))
        return false;
    if (down)
    {
        // Only a key-down is looked up. It is replaced by the command, while the later key-up is
        // still posted as a normal key event.
        uint32_t command = FindKeyEquivalent(macKeyCode, modifiers);
        if (command)
            return PostCommandEvent(command, 0);
    }
    Event e(kClassKeyboard, down ? kRawKeyDown : kRawKeyUp);
    // Only the low byte is kept, so 0x141 would be sent as 0x41.
    e.SetInt(kParamCharCode, ch & 0xFF);
    e.SetInt(kParamKeyCode, macKeyCode);
    e.SetInt(kParamModifiers, modifiers);
    return Post(e);
}

bool PostActivation(bool active)
{
    // Cleared before posting, so a handler of the deactivation finds nothing held. No key-up or
    // button-up events are posted for what was held.
    if (!active)
        ResetInputState();
    Event e(kClassApplication, active ? kAppActivated : kAppDeactivated);
    e.SetTarget(ApplicationTarget());
    return PostEvent(e) == kNoErr;
}

bool PostQuitRequest()
{
    Event e(kClassPosted, kPostedClose);
    // The direct parameter is set explicitly to 0, and the event goes to the application rather
    // than to the input target, so it does not depend on an open window.
    e.SetInt(kParamDirect, 0);
    e.SetTarget(ApplicationTarget());
    return PostEvent(e) == kNoErr;
}

// Goes straight to PostEvent and not through Post, so the input target is not filled in here.
bool PostCommandEvent(uint32_t commandId, uint32_t param)
{
    Event e(kClassCommand, kCommandProcess);
    CommandRecord cmd;
    cmd.attributes = param;
    cmd.commandID = commandId;
    e.SetCommand(kParamDirect, cmd);
    return PostEvent(e) == kNoErr;
}

} // namespace plat
