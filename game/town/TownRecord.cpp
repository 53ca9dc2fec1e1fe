/*
 * Keeps the last load failure's text in one static buffer, which the next failure overwrites; text
 * past 159 characters is cut.
 */
#include "game/town/TownRecord.h"

#include <cstdarg>
#include <cstdio>

static char s_szLoadError[160];

bool Town_LoadFailed(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(s_szLoadError, sizeof(s_szLoadError), pFormat, args);
    va_end(args);
    return false;
}

const char* Town_GetLoadError()
{
    return s_szLoadError;
}

void Town_ClearLoadError()
{
    s_szLoadError[0] = 0;
}

bool Town_CheckRange(const char* pWhat, long long v, long long lo, long long hi)
{
    // Both ends are inside: for 0-44, 44 passes and 57 is refused.
    if (v >= lo && v <= hi)
        return true;
    return Town_LoadFailed("%s: %lld outside %lld-%lld", pWhat, v, lo, hi);
}
