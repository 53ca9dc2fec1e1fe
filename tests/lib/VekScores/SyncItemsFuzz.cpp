// Fuzz target: reading items out of a reply and unescaping them into small
// buffers; nothing is written past the buffer and what is read is terminated.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/VekScores/VekPostData.h"
#include "lib/VekScores/VekScores.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!data || size > 1 << 16)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();
    const char* names[] = {"retval", "rank[1]", "name[2]", "a", "rank"};
    for (const char* name : names)
        for (int room : {1, 2, 5, 64})
        {
            std::vector<char> out((size_t)room + 1, '#');
            bool ok = CVekScores::GetItemFromBuffer(text.c_str(), name, out.data(), room);
            if (out[(size_t)room] != '#' || (ok && !std::memchr(out.data(), 0, (size_t)room)))
                std::abort();
        }
    for (int room : {1, 4, 16, (int)text.size() + 1})
    {
        std::vector<char> out((size_t)room + 1, '#');
        bool ok = decodeSpecialHTTPChars(text.c_str(), out.data(), room);
        if (out[(size_t)room] != '#' || (ok && !std::memchr(out.data(), 0, (size_t)room)))
            std::abort();
    }
    // Whatever is escaped comes back unchanged.
    char* coded = encodeSpecialHTTPChars(text.c_str());
    if (!coded)
        std::abort();
    char* back = decodeSpecialHTTPChars(coded);
    if (!back || text != back)
        std::abort();
    std::free(coded);
    std::free(back);
    return 0;
}
