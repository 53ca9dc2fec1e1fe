// The Win32 calls the game is written against, over the platform layer:
// tick counts, Sleep, posted and sent window messages, profile strings kept in
// the preferences, message boxes, string resources, paths and byte order.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "MacUtils/Win32/WinGeometry.h"

// ---- Time -------------------------------------------------------------------

// Milliseconds since start, unsigned 32-bit, wrapping; compare by unsigned
// difference.
DWORD GetTickCount();
DWORD timeGetTime();

// Waits ms milliseconds. On the main thread the wait also collects pending
// platform events into the event queue; it never dispatches them, so no game
// command runs inside the wait. Sleep(0) collects what is pending and returns.
void Sleep(DWORD ms);

// ---- Window messages ----------------------------------------------------------

// Event classes and parameter names of posted and sent messages.
#define kEventClassVKRA 0x564B5241u    // 'VKRA' posted messages
#define kEventClassOPFX 0x4F504658u    // 'OPFX' sent messages
#define kEventClassCommand 0x636D6473u // 'cmds'
#define kEventCommandProcess 1
#define kEventParamDirectObject 0x2D2D2D2Du    // '----'
#define kEventParamWindowRef 0x77696E64u       // 'wind'
#define kEventParamKeyMacCharCodes 0x6B636872u // 'kchr'
#define kEventParamKeyCode 0x6B636F64u         // 'kcod'
#define kEventParamKeyModifiers 0x6B6D6F64u    // 'kmod'
#define kEventParamCommandParam 0x6370726Du    // 'cprm'

// Posts msg to the main event queue (any thread): 273 as a command event whose
// command record holds id = wParam and attributes = lParam; every other
// message as a 'VKRA' event of that kind. 0 when posted, else non-zero.
long PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// Delivers the same command event for 273 (other messages as an 'OPFX' event)
// at once to the window's handlers, or the application's when window is null;
// events the window does not take go on to the application. 0 when a handler
// took it, else the not-handled status.
long SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);

// ---- Profile strings ----------------------------------------------------------
// Kept in the preferences under "section:key" (at most 63 characters); the
// file argument is ignored, every file name reaches the one key space.

#define PROFILE_KEY_SIZE 64

// The stored value as a whole number; def when absent or not a number.
int GetPrivateProfileInt(LPCSTR section, LPCSTR key, int def, LPCSTR file);

// Copies the stored text into out (size counts the terminator); when the key
// is absent or the text does not fit, def (cut to fit) instead. Returns the
// length of what out then holds.
DWORD GetPrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR out, DWORD size,
                              LPCSTR file);

// Stores value under the key and saves the preferences at once (unless saves
// are deferred). 1 on success; 0 when the key is too long or missing, value is
// null, or saving failed. With section, key and value all null it only saves
// what is pending, as Win32 flushes its cache.
BOOL WritePrivateProfileString(LPCSTR section, LPCSTR key, LPCSTR value, LPCSTR file);
// While deferred, writes stay in memory until the flush above, so a group of
// keys reaches the file at once (or not at all). Calls nest: saves resume
// after as many FALSE as TRUE, and a flush inside a deferred group waits for
// the outermost one's end.
void SetProfileSavesDeferred(BOOL defer);

// ---- Message box ----------------------------------------------------------------

// A modal alert: caption as the main line, text as the explanation (each cut
// to 255 characters). Buttons by the low three bits of type: 0 OK, 4 Yes/No,
// others OK/Cancel. Returns IDOK, IDCANCEL, IDYES or IDNO (the button number,
// plus 5 when the low three bits are above 1).
int MessageBox(HWND window, LPCSTR text, LPCSTR caption, UINT type);

#define MESSAGEBOX_MAX_TEXT 255

// ---- Resources and paths ------------------------------------------------------

// The application's string resource id, translated through the localized
// strings, copied into buffer (size counts the terminator). The length; 0 when
// missing, when it does not fit or without a buffer.
int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int size);

// With a name: the path of that resource followed by "/"; without one, the
// resources folder followed by "/". False, out untouched, when missing or when
// the path does not fit size.
bool GetResourcePath(const char* name, char* out, int size);

#define _MAX_DRIVE 256
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256

// Splits a path in Win32 style; every output is optional and must hold 256
// bytes. Each part is cut to 255 characters.
void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext);

// A file-system record: here simply the file's full POSIX path.
struct FSSpec
{
    char path[1024];
};

#define fnfErr (-43)

// 0 on success, -43 (fnfErr) when the file does not exist; a path that cannot
// be taken as a POSIX path is tried as a colon-separated Mac Roman path (0 or -1).
long PathToFSSpec(const char* path, FSSpec* fsSpec);

// The POSIX path of a record; false when it does not fit.
bool FSSpecToFullPath(const FSSpec* fsSpec, char* out, int size);

// Fills rect and returns it (null for a null rect).
LPRECT SetRect(LPRECT rect, int left, int top, int right, int bottom);

// ---- Byte order -------------------------------------------------------------------

// A value stored little-endian, in host order.
uint16_t swap2bytes(uint16_t value);
uint32_t swap4bytes(uint32_t value);

// ---- Threads ------------------------------------------------------------------------

// The one program-wide critical section (recursive).
void ThreadBeginCritical();
void ThreadEndCritical();

DWORD GetCurrentThreadId();

void ZeroMemory(void* dest, size_t size);

// ---- Texts --------------------------------------------------------------------------

// Comparison ignoring the case of ASCII letters: negative, 0 or positive.
// _strnicmp compares at most count characters. The one such compare of the
// code above platform/.
int _stricmp(const char* a, const char* b);
int _strnicmp(const char* a, const char* b, size_t count);
