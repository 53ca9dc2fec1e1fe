// Save records of the town: little-endian 32-bit words at a cursor, and the
// reason the last load refused its record.
#pragma once

#include <cstdint>

inline unsigned char* Town_PutWord(unsigned char* p, uint32_t v)
{
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
    return p + 4;
}

inline unsigned char* Town_PutInt(unsigned char* p, int v)
{
    return Town_PutWord(p, static_cast<uint32_t>(v));
}

inline uint32_t Town_GetWord(const unsigned char*& p)
{
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    p += 4;
    return v;
}

inline int Town_GetInt(const unsigned char*& p)
{
    return static_cast<int>(Town_GetWord(p));
}

// Records why a load refused its record ("house: model 57 outside 0-44"); false.
bool Town_LoadFailed(const char* pFormat, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;
// The last reason, empty when none; Town_ClearLoadError forgets it.
const char* Town_GetLoadError();
void Town_ClearLoadError();

// True when lo <= v <= hi; otherwise records "what: v outside lo-hi".
bool Town_CheckRange(const char* pWhat, long long v, long long lo, long long hi);
