// Fuzz target: both form-value escapes over arbitrary text into small outputs;
// what fits decodes back to the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/VekNet/VekHTTPPost.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!data || size > 1 << 16)
        return 0;
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str(); // up to the first zero byte
    const int n = (int)text.size();
    for (int room : {1, 2, 3, 4, 5, n, n + 1, 4 * n + 1})
    {
        if (room < 1)
            continue;
        // One guard byte behind the room catches a write past it.
        std::vector<char> out((size_t)room + 1, '#');
        bool bEncoded = VekEncodeSpecialHTTPChars(text.c_str(), out.data(), room);
        if (out[(size_t)room] != '#')
            std::abort();
        if (bEncoded)
        {
            std::vector<char> back((size_t)n + 2, '#');
            if (!VekDecodeSpecialHTTPChars(out.data(), back.data(), n + 1) ||
                std::strcmp(back.data(), text.c_str()) != 0 || back[(size_t)n + 1] != '#')
                std::abort();
        }
        std::fill(out.begin(), out.end(), '#');
        if (VekDecodeSpecialHTTPChars(text.c_str(), out.data(), room) &&
            std::strlen(out.data()) >= (size_t)room)
            std::abort();
        if (out[(size_t)room] != '#')
            std::abort();
    }
    delete[] VekEncodeSpecialHTTPChars(text.c_str());
    delete[] VekDecodeSpecialHTTPChars(text.c_str());
    return 0;
}
