/*
 * Small stand-alone Win32 helpers: filling rectangles, converting little-endian values, entering
 * the global critical section, clearing memory and comparing text without regard to ASCII case.
 */
#include "MacUtils/Win32/Win32.h"

#include <cstring>

#include "platform/PlatThread.h"

LPRECT SetRect(LPRECT rect, int left, int top, int right, int bottom)
{
    if (!rect)
        return nullptr;
    rect->left = left;
    rect->top = top;
    rect->right = right;
    rect->bottom = bottom;
    return rect;
}

namespace
{

// Looks at the first byte of a 16-bit 1 in memory; it is 1 only where the low byte is stored
// first.
bool IsLittleEndian()
{
    const uint16_t probe = 1;
    unsigned char first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

} // namespace

uint16_t swap2bytes(uint16_t value)
{
    if (IsLittleEndian())
        return value;
    // On a big-endian host 0x1234 becomes 0x3412; the cast drops the bits that the left shift
    // moved above 16.
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t swap4bytes(uint32_t value)
{
    if (IsLittleEndian())
        return value;
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

// Needs one ThreadEndCritical for every call, on the same thread.
void ThreadBeginCritical()
{
    plat::EnterGlobalCritical();
}

void ThreadEndCritical()
{
    plat::LeaveGlobalCritical();
}

DWORD GetCurrentThreadId()
{
    return plat::CurrentThreadId();
}

void ZeroMemory(void* dest, size_t size)
{
    if (dest && size)
        std::memset(dest, 0, size);
}

static int LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

// Letters are compared in lower case, so "A" sorts after "_" (97 against 95). Bytes are taken as
// unsigned, which puts those above 127 after ASCII. Neither pointer may be null unless count is 0.
int _strnicmp(const char* a, const char* b, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        int x = LowerAscii((unsigned char)a[i]);
        int y = LowerAscii((unsigned char)b[i]);
        if (x != y)
            return x - y;
        // Both texts end here together; going on would read past their terminators.
        if (!x)
            break;
    }
    return 0;
}

int _stricmp(const char* a, const char* b)
{
    // The largest size_t serves as no limit, so a difference or the terminator ends the
    // comparison.
    return _strnicmp(a, b, (size_t)-1);
}
