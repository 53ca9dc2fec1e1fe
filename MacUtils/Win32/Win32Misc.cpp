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

namespace {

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
    return static_cast<uint16_t>((value >> 8) | (value << 8));
}

uint32_t swap4bytes(uint32_t value)
{
    if (IsLittleEndian())
        return value;
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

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
