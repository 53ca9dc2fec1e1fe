// Fuzz target: judging a reply and descrambling it into a small buffer, for
// every combination of the request flags; nothing is written past the buffer
// and an accepted reply is always terminated inside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "lib/VekNet/VekServerPost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!data || size > 1 << 16)
        return 0;
    // The reply as the request leaves it: its bytes and a terminator.
    std::vector<char> reply(data, data + size);
    reply.push_back(0);
    for (int flags = 0; flags < 32; ++flags)
        for (int room : {1, 2, 8, 16, (int)size, (int)size + 1})
        {
            if (room < 1)
                continue;
            std::vector<char> out((size_t)room + 1, '#');
            bool ok =
                CVekServerPost::JudgeReply(reply.data(), (uint32_t)size, flags, out.data(), room);
            if (out[(size_t)room] != '#')
                std::abort();
            if (ok && !std::memchr(out.data(), 0, (size_t)room))
                std::abort();
        }
    CVekServerPost::JudgeReply(reply.data(), (uint32_t)size, 0, nullptr, 0);
    return 0;
}
