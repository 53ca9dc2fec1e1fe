#include "MacUtils/Mfc/MapString.h"

unsigned int MapString_HashKey(const char* key)
{
    unsigned int nHash = 0;
    if (!key)
        return 0;
    // Each byte counts with its signed value: 0xE9 adds -23, not 233.
    while (*key)
        nHash = (nHash << 5) + nHash + (unsigned int)(int)(signed char)*key++;
    return nHash;
}
