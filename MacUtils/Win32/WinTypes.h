// Win32 vocabulary of the porting layer: basic types, rectangles, points and
// message numbers, with the values the game relies on.
#pragma once

#include <cstddef>
#include <cstdint>

// An int, so any nonzero value counts as true; test against FALSE rather than comparing with TRUE.
typedef int BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
// Fixed at 32 bits, since a plain long is 64 bits wide on some platforms.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef unsigned int UINT;
typedef int INT;
typedef char CHAR;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
// The message parameters are as wide as a pointer, so they can carry one without losing bits.
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uint32_t COLORREF;
// The handle types are all void*, so the compiler will not notice an HWND passed as an HMENU.
typedef void* HANDLE;
typedef void* HWND;
typedef void* HINSTANCE;
typedef void* HMENU;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef char* LPSTR;
typedef const char* LPCSTR;
typedef char* LPTSTR;
typedef const char* LPCTSTR;
typedef BYTE* LPBYTE;
typedef DWORD* LPDWORD;
typedef long HRESULT;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// A plain record without initial values: a local RECT starts out indeterminate, while a default
// CRect is all zero.
typedef struct tagRECT
{
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
} RECT, *LPRECT;
typedef const RECT* LPCRECT;

typedef struct tagPOINT
{
    LONG x;
    LONG y;
} POINT, *LPPOINT;

typedef struct tagSIZE
{
    LONG cx;
    LONG cy;
} SIZE, *LPSIZE;

// The window-creation record.
typedef struct tagCREATESTRUCT
{
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    // Height comes before width and y before x, so a positional initializer must follow that
    // order.
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
    DWORD dwExStyle;
} CREATESTRUCT, *LPCREATESTRUCT;

#define CW_USEDEFAULT ((int)0x80000000)

// Red is the lowest byte: RGB(1, 2, 3) is 0x030201. Each part is cut to a byte, so 256 becomes 0.
#define RGB(r, g, b)                                                                               \
    ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) ((BYTE)(rgb))
// The WORD cast drops blue before the shift: 0x030201 becomes 0x0201, then 2.
#define GetGValue(rgb) ((BYTE)(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) ((BYTE)((rgb) >> 16))
// The result is unsigned, so a packed -5 reads as 65531; cast to SHORT where a coordinate can be
// negative.
#define LOWORD(l) ((WORD)(((uintptr_t)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((uintptr_t)(l)) >> 16) & 0xffff))
// The first argument is the low half: MAKELONG(2, 1) is 65538, which LOWORD and HIWORD split again
// into 2 and 1.
#define MAKELONG(a, b)                                                                             \
    ((LONG)(((WORD)(((uintptr_t)(a)) & 0xffff)) | ((DWORD)((WORD)(((uintptr_t)(b)) & 0xffff)))     \
                                                      << 16))

// Window messages.
#define WM_DESTROY 2
#define WM_CLOSE 16
#define WM_ACTIVATEAPP 28
#define WM_KEYDOWN 256
#define WM_KEYUP 257
#define WM_CHAR 258
#define WM_INITDIALOG 272
#define WM_COMMAND 273
#define WM_SYSCOMMAND 274
#define WM_MOUSEMOVE 512
#define WM_LBUTTONDOWN 513
#define WM_LBUTTONUP 514
#define WM_LBUTTONDBLCLK 515
#define WM_RBUTTONDOWN 516
#define WM_RBUTTONUP 517
#define WM_RBUTTONDBLCLK 518
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030

// Text formats (DT_TOP and DT_LEFT are 0).
#define DT_TOP 0x00
#define DT_LEFT 0x00
#define DT_CENTER 0x01
#define DT_RIGHT 0x02
#define DT_VCENTER 0x04
#define DT_BOTTOM 0x08
#define DT_WORDBREAK 0x10
#define DT_SINGLELINE 0x20

// Mouse-message key states.
#define MK_LBUTTON 1
#define MK_RBUTTON 2
#define MK_SHIFT 4
#define MK_CONTROL 8

// Message-box types and results.
#define MB_OK 0x00
#define MB_OKCANCEL 0x01
#define MB_YESNO 0x04
// The icon values are not separate bits: 0x30 contains both 0x10 and 0x20. Mask out the whole
// group before comparing.
#define MB_ICONSTOP 0x10
#define MB_ICONERROR 0x10
#define MB_ICONQUESTION 0x20
#define MB_ICONEXCLAMATION 0x30
#define MB_ICONINFORMATION 0x40
#define IDOK 1
#define IDCANCEL 2
#define IDYES 6
#define IDNO 7

#define S_OK 0
// Only the sign decides, so positive codes succeed as well as S_OK.
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
