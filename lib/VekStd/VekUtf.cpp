/*
 * Converts zero-terminated text between Unicode encodings by passing one code point at a time from
 * a reader to a writer. A reader decodes source units into a 32-bit value and a writer encodes
 * that value into destination units, so the public conversions are pairings of the two through one
 * template. Any result but kOk ends the conversion and leaves what was written so far. The two
 * UTF-8 helpers at the end use the UTF-8 reader alone, to cut or count text at sequence
 * boundaries.
 */
#include "lib/VekStd/VekUtf.h"

#include <cstring>

namespace
{

const uint32_t kReplacement = 0xFFFD;
const uint32_t kMaxCode = 0x10FFFF;

enum Result
{
    kOk,
    kIllegal,
    kNoRoom,
};

inline bool IsSurrogate(uint32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// Source readers: each returns kOk with one code point, or kIllegal.
struct Utf8Reader
{
    const unsigned char* p;
    const unsigned char* e;
    bool AtEnd() const { return p >= e; }
    // p moves only when a whole sequence has been accepted. On kIllegal it stays on the lead byte,
    // so a caller that wants to go on must step over it itself. AtEnd() must be false beforehand,
    // because the lead byte is read without a check.
    Result Read(uint32_t& c, int /*flags*/)
    {
        unsigned b0 = *p;
        int extra;
        uint32_t min;
        if (b0 < 0x80)
        {
            c = b0;
            ++p;
            return kOk;
        }
        else if (b0 >= 0xC2 && b0 <= 0xDF)
            extra = 1, min = 0x80, c = b0 & 0x1F;
        else if (b0 >= 0xE0 && b0 <= 0xEF)
            extra = 2, min = 0x800, c = b0 & 0x0F;
        else if (b0 >= 0xF0 && b0 <= 0xF4)
            extra = 3, min = 0x10000, c = b0 & 0x07;
        else
            return kIllegal;
        // A sequence takes extra + 1 bytes, so a remainder equal to extra is already too short.
        // This also keeps the loop below from reading past e.
        if (e - p <= extra)
            return kIllegal;
        for (int i = 1; i <= extra; ++i)
        {
            unsigned b = p[i];
            if ((b & 0xC0) != 0x80)
                return kIllegal;
            // Each continuation byte adds six bits: E2 82 AC starts with c = 2, becomes 0x82 and
            // then 0x20AC.
            c = (c << 6) | (b & 0x3F);
        }
        // Overlong forms, encoded surrogates and values beyond U+10FFFF are ill-formed.
        if (c < min || c > kMaxCode || IsSurrogate(c))
            return kIllegal;
        p += extra + 1;
        return kOk;
    }
};

struct Utf16Reader
{
    const uint16_t* p;
    const uint16_t* e;
    bool AtEnd() const { return p >= e; }
    Result Read(uint32_t& c, int flags)
    {
        // The unit is consumed before it is judged, so *p below is the candidate low surrogate.
        // After an unpaired high surrogate the following unit is left for the next call.
        uint32_t u = *p++;
        if (u >= 0xD800 && u <= 0xDBFF && p < e && *p >= 0xDC00 && *p <= 0xDFFF)
        {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((u - 0xD800) << 10) + (*p++ - 0xDC00u);
            return kOk;
        }
        if (IsSurrogate(u))
        {
            if (flags != VEK_UTF_LENIENT)
                return kIllegal;
            u = kReplacement;
        }
        c = u;
        return kOk;
    }
};

struct Utf32Reader
{
    const uint32_t* p;
    const uint32_t* e;
    bool AtEnd() const { return p >= e; }
    Result Read(uint32_t& c, int flags)
    {
        uint32_t u = *p;
        if (u > kMaxCode)
            return kIllegal;
        if (IsSurrogate(u))
        {
            if (flags != VEK_UTF_LENIENT)
                return kIllegal;
            u = kReplacement;
        }
        ++p;
        c = u;
        return kOk;
    }
};

// Destination writers: write one code point whole or report kNoRoom.
struct Utf8Writer
{
    char* p;
    char* e;
    Result Write(uint32_t c)
    {
        // Encoded in a scratch buffer first, so a sequence that does not fit leaves p and the
        // destination untouched.
        unsigned char buf[4];
        int n;
        if (c < 0x80)
            buf[0] = (unsigned char)c, n = 1;
        else if (c < 0x800)
            buf[0] = (unsigned char)(0xC0 | (c >> 6)), buf[1] = (unsigned char)(0x80 | (c & 0x3F)),
            n = 2;
        else if (c < 0x10000)
            buf[0] = (unsigned char)(0xE0 | (c >> 12)),
            buf[1] = (unsigned char)(0x80 | ((c >> 6) & 0x3F)),
            buf[2] = (unsigned char)(0x80 | (c & 0x3F)), n = 3;
        else
            buf[0] = (unsigned char)(0xF0 | (c >> 18)),
            buf[1] = (unsigned char)(0x80 | ((c >> 12) & 0x3F)),
            buf[2] = (unsigned char)(0x80 | ((c >> 6) & 0x3F)),
            buf[3] = (unsigned char)(0x80 | (c & 0x3F)), n = 4;
        if (e - p < n)
            return kNoRoom;
        std::memcpy(p, buf, (size_t)n);
        p += n;
        return kOk;
    }
};

struct Utf16Writer
{
    uint16_t* p;
    uint16_t* e;
    Result Write(uint32_t c)
    {
        if (c < 0x10000)
        {
            if (e - p < 1)
                return kNoRoom;
            *p++ = (uint16_t)c;
            return kOk;
        }
        if (e - p < 2)
            return kNoRoom;
        // The 20 bits left after the subtraction are split ten and ten: 0x1F600 becomes 0xF600,
        // which gives D800 + 3D and DC00 + 200.
        c -= 0x10000;
        *p++ = (uint16_t)(0xD800 + (c >> 10));
        *p++ = (uint16_t)(0xDC00 + (c & 0x3FF));
        return kOk;
    }
};

struct Utf32Writer
{
    uint32_t* p;
    uint32_t* e;
    Result Write(uint32_t c)
    {
        if (e - p < 1)
            return kNoRoom;
        *p++ = c;
        return kOk;
    }
};

template <typename T>
size_t CountUnits(const T* p)
{
    size_t n = 0;
    while (p[n])
        ++n;
    return n;
}

template <typename SrcUnit, typename Reader, typename DestUnit, typename Writer>
bool Convert(const SrcUnit* pSrc, DestUnit* pDest, int nDestSize, int nFlags)
{
    if (!pDest || nDestSize < 1)
        return false;
    // Clearing the buffer up front supplies the terminator however the loop ends, and gives an
    // empty text for a null source. Source and destination must not overlap, since this would wipe
    // the source before it is read.
    std::memset(pDest, 0, sizeof(DestUnit) * (size_t)nDestSize);
    if (!pSrc)
        return false;
    size_t n = CountUnits(pSrc);
    // The cast turns char into unsigned char for the UTF-8 reader, whose range tests need bytes
    // from 0 to 255.
    Reader r{reinterpret_cast<decltype(r.p)>(pSrc), reinterpret_cast<decltype(r.p)>(pSrc) + n};
    // The writer's end lies one unit before the buffer's, which keeps the last zero. With
    // nDestSize 1 an empty source still succeeds and any other fails at its first write.
    Writer w{reinterpret_cast<decltype(w.p)>(pDest),
             reinterpret_cast<decltype(w.p)>(pDest) + nDestSize - 1};
    while (!r.AtEnd())
    {
        uint32_t c;
        if (r.Read(c, nFlags) != kOk)
            return false;
        if (w.Write(c) != kOk)
            return false;
    }
    return true;
}

} // namespace

bool VekConvertUTF8ToUTF16(const char* pSrc, uint16_t* pDest, int nDestSize, int nFlags)
{
    return Convert<char, Utf8Reader, uint16_t, Utf16Writer>(pSrc, pDest, nDestSize, nFlags);
}

bool VekConvertUTF8ToUTF32(const char* pSrc, uint32_t* pDest, int nDestSize, int nFlags)
{
    return Convert<char, Utf8Reader, uint32_t, Utf32Writer>(pSrc, pDest, nDestSize, nFlags);
}

bool VekConvertUTF16ToUTF8(const uint16_t* pSrc, char* pDest, int nDestSize, int nFlags)
{
    return Convert<uint16_t, Utf16Reader, char, Utf8Writer>(pSrc, pDest, nDestSize, nFlags);
}

bool VekConvertUTF16ToUTF32(const uint16_t* pSrc, uint32_t* pDest, int nDestSize, int nFlags)
{
    return Convert<uint16_t, Utf16Reader, uint32_t, Utf32Writer>(pSrc, pDest, nDestSize, nFlags);
}

bool VekConvertUTF32ToUTF8(const uint32_t* pSrc, char* pDest, int nDestSize, int nFlags)
{
    return Convert<uint32_t, Utf32Reader, char, Utf8Writer>(pSrc, pDest, nDestSize, nFlags);
}

bool VekConvertUTF32ToUTF16(const uint32_t* pSrc, uint16_t* pDest, int nDestSize, int nFlags)
{
    return Convert<uint32_t, Utf32Reader, uint16_t, Utf16Writer>(pSrc, pDest, nDestSize, nFlags);
}

size_t VekUtf8CopyCut(char* pDest, size_t nDestSize, const char* pSrc)
{
    if (!pDest || nDestSize == 0)
        return 0;
    size_t n = 0;
    if (pSrc)
    {
        Utf8Reader r{(const unsigned char*)pSrc, (const unsigned char*)pSrc + std::strlen(pSrc)};
        while (!r.AtEnd())
        {
            const unsigned char* pStart = r.p;
            uint32_t c;
            if (r.Read(c, VEK_UTF_STRICT) != kOk)
            {
                // Skips one byte, not the whole failed sequence, so a good character behind a
                // broken lead survives: E2 41 loses E2 and keeps 41.
                r.p = pStart + 1;
                continue;
            }
            size_t nLen = (size_t)(r.p - pStart);
            // One byte is held back for the terminator; nDestSize is at least 1 here, so the
            // subtraction cannot wrap. The copy stops at the first sequence that does not fit,
            // even if a shorter one follows.
            if (n + nLen > nDestSize - 1)
                break;
            // n never exceeds the offset of pStart in the source, so cutting a text in place
            // (pDest equal to pSrc) works; the ranges may then overlap, hence memmove.
            std::memmove(pDest + n, pStart, nLen);
            n += nLen;
        }
    }
    pDest[n] = 0;
    return n;
}

long VekUtf8Length(const char* pSrc)
{
    if (!pSrc)
        return -1;
    Utf8Reader r{(const unsigned char*)pSrc, (const unsigned char*)pSrc + std::strlen(pSrc)};
    long n = 0;
    uint32_t c;
    while (!r.AtEnd())
    {
        if (r.Read(c, VEK_UTF_STRICT) != kOk)
            return -1;
        n++;
    }
    return n;
}
