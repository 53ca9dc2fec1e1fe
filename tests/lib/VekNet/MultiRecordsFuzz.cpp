// Fuzz target: both received records parsed from any bytes; every text read is
// terminated and the value count matches what was read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "lib/VekNet/VekMultiClientData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    VekMultiClient_Server_Joined_Data joined;
    bool ok = joined.Get(data, (int)size);
    if (!joined.m_sText || (ok && (joined.m_nCount < 0 || !joined.m_pValues)))
        std::abort();
    if (std::strlen(joined.m_sText) > size)
        std::abort();
    VekMultiClient_Server_Next_Round_Data round;
    round.Get(data, (int)size);
    for (const char* t : round.m_aText)
        if (!t || std::strlen(t) > size)
            std::abort();
    return 0;
}
