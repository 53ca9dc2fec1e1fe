// Fuzz target: any bytes as the reply of a failed post, then as a completed
// lobby reply; messages come only from a good one, each inside the reply and
// holding at most the maximum size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "lib/VekNet/VekMultiClient.h"

namespace
{

const int kMaxSize = 16;

CVekMultiClient& Client()
{
    static CVekMultiClient* s_pClient = []
    {
        CVekMultiClient* c = new CVekMultiClient;
        if (!c->Init("net.test", "lobby", 0, 4096, kMaxSize, 1000, 8, 8, 5, 0, 0))
            std::abort();
        return c;
    }();
    return *s_pClient;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 16)
        return 0;
    CVekMultiClient& c = Client();
    const char* reply = reinterpret_cast<const char*>(data);
    c.TakeLobbyReply(VekHTTPPostState_ErrorTimeout, reply, (int)size, 0);
    bool good = c.TakeLobbyReply(VekHTTPPostState_Completed, reply, (int)size, 0);
    size_t count = 0;
    while (CVekMultiClientMessage* m = c.GetMessage())
    {
        if (!good || m->m_nDataLen < 0 || m->m_nDataLen > kMaxSize || m->m_nValue3 != 0)
            std::abort();
        count++;
        c.FreeMessage(m);
    }
    // Each message takes at least 8 bytes behind the 15-byte prefix.
    if (count && count > (size - 15) / 8)
        std::abort();
    c.Disconnect();
    return 0;
}
