// Fuzz target: every decoder of the scrambler over arbitrary input, and the
// round trip of the input through both forms.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/VekEncrypt/VekEncrypt.h"

// The decoders' answers on arbitrary input are ignored; that part looks for crashes and bad memory
// access. A failed round trip calls abort, which the fuzzer reports.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Keeps the casts to int and the doubled sizes below in range.
    if (size > 1 << 20)
        return 0;
    // An empty input may come with a null pointer.
    if (!data)
        size = 0;
    std::string text(data ? reinterpret_cast<const char*>(data) : "", size);
    const int n = (int)size;
    // Output sizes around the interesting bounds.
    for (int room : {0, 1, n / 2, n / 2 + 1, n + 1})
    {
        // The extra byte keeps the vector from being empty when room is 0.
        std::vector<unsigned char> out((size_t)room + 1);
        int len = 0;
        vekDecrypt(text.c_str(), reinterpret_cast<char*>(out.data()), room, 0);
        vekDecryptToBuf(text.c_str(), out.data(), room, &len, 0);
        vekDecryptFromHTTPString(text.c_str(), reinterpret_cast<char*>(out.data()), room, 0);
        vekDecryptFromHTTPStringToBuf(text.c_str(), out.data(), room, &len, 0);
        // Takes the raw bytes with their length, while the calls above stop at the first zero byte
        // in the text.
        if (n > 0)
            vekDecryptSimpleBinaryFromHTTPString(data, n, out.data(), room, 0);
    }
    std::vector<unsigned char> raw((size_t)n / 2 + 1);
    VekEncryptHexStringToRawBytes(text.c_str(), (int)text.size(), raw.data());

    if (n > 0)
    {
        // Two letters a byte plus 4: 3 bytes need room for 10.
        std::vector<char> letters(2 * size + 4);
        std::vector<unsigned char> back(size);
        int len = 0;
        // The order matters: each step runs only if the one before it succeeded, and the length is
        // checked before the bytes.
        if (!vekEncryptFromBuf(data, n, letters.data(), (int)letters.size(), 0) ||
            !vekDecryptToBuf(letters.data(), back.data(), n, &len, 0) || len != n ||
            std::memcmp(back.data(), data, size) != 0)
            std::abort();
        std::vector<unsigned char> enc(size), dec(size);
        if (!vekEncryptSimpleBinary(data, enc.data(), n, 0) ||
            !vekDecryptSimpleBinary(enc.data(), dec.data(), n, 0) ||
            std::memcmp(dec.data(), data, size) != 0)
            std::abort();
    }
    return 0;
}
