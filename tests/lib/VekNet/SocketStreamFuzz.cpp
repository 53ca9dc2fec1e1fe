// Fuzz target: any bytes as a socket stream, fed into the packet assembly of a
// fresh client in chunks whose sizes the first two bytes choose; each packet
// queued holds at most the maximum size, and a refused stream fails the
// connection.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lib/VekNet/VekMultiClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const int kMaxSize = 2048;
    if (size < 2 || size > 1 << 16)
        return 0;
    CVekMultiClient c;
    if (!c.Init("net.test", "lobby", 0, 256, kMaxSize, 10, 8, 8, 5, 0, 0))
        std::abort();
    uint32_t seed = data[0] | (uint32_t)data[1] << 8;
    data += 2;
    size -= 2;
    size_t fed = 0;
    bool ok = true;
    while (fed < size && ok)
    {
        seed = seed * 1103515245u + 12345u;
        size_t chunk = 1 + (seed >> 16) % 3000;
        if (chunk > size - fed)
            chunk = size - fed;
        ok = c.TakeSocketBytes(data + fed, (int)chunk);
        fed += chunk;
        while (CVekMultiClientMessage* m = c.GetMessage())
        {
            if (m->m_nDataLen < 0 || m->m_nDataLen > kMaxSize || m->m_nValue3 != 0)
                std::abort();
            c.FreeMessage(m);
        }
    }
    if (ok == (c.GetConnectionState() == VekMultiClientState_Failed))
        std::abort();
    return 0;
}
