// Small helpers shared by the archive sources: name copies on the C heap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

// n bytes of p and a terminating zero in a malloc block; null when out of memory.
inline char* Rez_HeapCopyN(const char* p, size_t n)
{
    char* pCopy = static_cast<char*>(std::malloc(n + 1));
    if (pCopy)
    {
        std::memcpy(pCopy, p, n);
        pCopy[n] = 0;
    }
    return pCopy;
}

// A malloc copy of the string p; null for null or when out of memory.
inline char* Rez_HeapCopy(const char* p)
{
    return p ? Rez_HeapCopyN(p, std::strlen(p)) : nullptr;
}
