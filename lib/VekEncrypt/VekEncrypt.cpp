/*
 * Turns bytes or text into a scrambled form and back, either as letter pairs ending in a check
 * byte or as the same number of raw bytes, with or without an HTTP prefix in front. Both forms use
 * the same chained coders: Scrambler looks bytes up in inverse tables built once from the key
 * tables, while Unscrambler reads the key tables directly. Coder state lasts for one call, so
 * decoding has to start at the byte where encoding started. The HTTP functions write or find the
 * prefix and pass the rest to the plain functions.
 */
#include "lib/VekEncrypt/VekEncrypt.h"

#include <cstdio>
#include <cstring>

namespace
{

// "action=decrypt&" is 15 characters, "type=vekenc1&" or "type=simpbin&" 13, "key=0&" 6 and
// "data=" 5, together 39. A key index of two digits would make it 40 and shift the payload.
const int kPrefixLen = 39; // either prefix with key index 0

// Reverse lookups for the four key tables. Both 256-byte tables must be permutations of 0..255, or
// some entries of key1 and key2 would stay unset.
struct Inverse
{
    unsigned char key1[256];
    unsigned char key2[256];
    signed char high[256];
    signed char low[256];
    Inverse()
    {
        for (int i = 0; i < 256; ++i)
        {
            key1[g_aryVekEncryptKey1[i]] = (unsigned char)i;
            key2[g_aryVekEncryptKey2[i]] = (unsigned char)i;
            // 32 marks a letter outside the alphabet, since real values end at 15.
            high[i] = low[i] = 32;
        }
        for (int i = 0; i < 16; ++i)
        {
            // The cast keeps the index non-negative where char is signed.
            high[(unsigned char)g_aryVekEncryptHexKeyHigh[i]] = (signed char)i;
            low[(unsigned char)g_aryVekEncryptHexKeyLow[i]] = (signed char)i;
        }
    }
};

const Inverse& Inv()
{
    // Built on the first call, so the key tables are not read during static initialisation unless
    // a caller runs then.
    static const Inverse s_Inv;
    return s_Inv;
}

// Chained scrambling: one link value carried from byte to byte.
struct Scrambler
{
    unsigned char link = 0;
    unsigned char Step(unsigned char x)
    {
        // Example with k = 5 then 9: the first v is 255 ^ 5 = 250 and link becomes 250; the second
        // v is 5 ^ 9 = 12 and link becomes 246. Equal input bytes can therefore give different
        // output.
        unsigned char k = Inv().key1[x];
        unsigned char v = (unsigned char)(~link ^ k);
        link = (unsigned char)~k;
        return Inv().key2[v];
    }
};

// Undoes Scrambler: after each step acc equals the link the scrambler held after the same byte, so
// both must start at 0.
struct Unscrambler
{
    unsigned char acc = 0;
    unsigned char Step(unsigned char y)
    {
        // The table lookup gives back v. Continuing the example, 0 ^ 250 = 250 and 255 - 250 = 5,
        // then 250 ^ 12 = 246 and 255 - 246 = 9, the two k values again.
        acc = (unsigned char)(acc ^ g_aryVekEncryptKey2[y]);
        return g_aryVekEncryptKey1[255 - acc];
    }
};

// Folds ASCII letters only and does not stop at a NUL, so both arguments must have n readable
// bytes; callers check the length first.
bool EqualsIgnoreCase(const char* a, const char* b, int n)
{
    for (int i = 0; i < n; ++i)
    {
        int ca = (unsigned char)a[i], cb = (unsigned char)b[i];
        if (ca >= 'A' && ca <= 'Z')
            ca += 'a' - 'A';
        if (cb >= 'A' && cb <= 'Z')
            cb += 'a' - 'A';
        if (ca != cb)
            return false;
    }
    return true;
}

const char kReplyStart[] = "action=decrypt&"; // 15 characters

// nOutSize must be at least 1, as the subtraction would wrap for 0. With nOutSize 8, at most 7
// characters and the NUL are written.
void CopyCut(const char* pSrc, char* pOut, int nOutSize)
{
    size_t n = std::strlen(pSrc);
    if (n > (size_t)nOutSize - 1)
        n = (size_t)nOutSize - 1;
    std::memcpy(pOut, pSrc, n);
    pOut[n] = 0;
}

// Letter count of a scrambled text without its trailing non-letters.
long TrimmedLetters(const char* pLetters)
{
    // Lets a text that ends in a line break decode: "abcd\r\n" counts as 4. Non-letters further
    // inside still count, and DecodeLetters judges them.
    long n = (long)std::strlen(pLetters);
    while (n > 0 && !(pLetters[n - 1] >= 'a' && pLetters[n - 1] <= 'z'))
        --n;
    return n;
}

// Unscrambles the letter text into nData bytes at pOut; true when every letter
// is in its alphabet and the check byte matches. nPairs = nData + 1.
bool DecodeLetters(const char* pLetters, long nPairs, unsigned char* pOut)
{
    Unscrambler u;
    unsigned char check = 0;
    for (long i = 0; i < nPairs; ++i)
    {
        int hi = Inv().high[(unsigned char)pLetters[2 * i]];
        int lo = Inv().low[(unsigned char)pLetters[2 * i + 1]];
        // A letter outside its alphabet is a changed text: an out-of-alphabet
        // high letter would otherwise read like the alphabet's first letter.
        if (hi > 15 || lo > 15)
            return false;
        unsigned char b = u.Step((unsigned char)((hi * 16 + lo) & 0xFF));
        // The last pair decodes to the XOR of the data, so including it brings the total to 0:
        // data 0x41 and 0x42 have check 0x03, and 0x41 ^ 0x42 ^ 0x03 = 0. The match is known only
        // at the end, so pOut may hold decoded bytes even when the result is false.
        check ^= b;
        if (i < nPairs - 1)
            pOut[i] = b;
    }
#ifdef FUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION
    // Fuzz builds only: a changed text reads on, so what it holds is tried.
    (void)check;
    return true;
#else
    return check == 0;
#endif
}

// Data bytes a letter text holds (its letter pairs less the check pair), or
// -1 when the arguments or the text cannot hold any.
long LetterDataBytes(const char* pLetters, const void* pOut, int nKey)
{
    if (!pLetters || !pOut || !pLetters[0] || nKey != 0)
        return -1;
    // An odd last letter is dropped by the division. Six or seven letters give 3 pairs and 2 data
    // bytes; two letters give 0 data bytes, which is valid and not the -1 of failure.
    long nPairs = TrimmedLetters(pLetters) / 2;
    return nPairs < 1 ? -1 : nPairs - 1;
}

// The simple binary form: every byte through one scrambler or unscrambler.
template <class Coder>
bool CodeSimpleBinary(const unsigned char* pSrc, unsigned char* pDest, int n, int nKey)
{
    if (!pSrc || !pDest || n < 1 || nKey != 0)
        return false;
    // A new coder per call restarts the chain, so a buffer coded in two calls differs from one
    // coded in a single call. Each source byte is read before its target is written, so pSrc and
    // pDest may be the same buffer.
    Coder c;
    for (int i = 0; i < n; ++i)
        pDest[i] = c.Step(pSrc[i]);
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Helpers

int VekEncryptFindIndexFromValueInKey(const unsigned char* pTable, unsigned char nValue)
{
    // A result of 0 can mean index 0, a null table or a value that was not found.
    if (!pTable)
        return 0;
    for (int i = 0; i < 256; ++i)
        if (pTable[i] == nValue)
            return i;
    return 0;
}

char decimalToHexCharSecret(int nValue, bool bHigh)
{
    if (nValue < 0 || nValue > 15)
        return ' ';
    return bHigh ? g_aryVekEncryptHexKeyHigh[nValue] : g_aryVekEncryptHexKeyLow[nValue];
}

int hexCharToDecimalSecret(char cLetter, bool bHigh)
{
    return bHigh ? Inv().high[(unsigned char)cLetter] : Inv().low[(unsigned char)cLetter];
}

// Maps bytes to letters without scrambling or a check byte: 0xA7 becomes entry 10 of the high
// alphabet, then entry 7 of the low one.
bool VekEncryptRawBytesToHexString(const unsigned char* pBytes, int nCount, char* pOut)
{
    if (!pBytes || !pOut || nCount < 1)
        return false;
    for (int i = 0; i < nCount; ++i)
    {
        *pOut++ = g_aryVekEncryptHexKeyHigh[pBytes[i] >> 4];
        *pOut++ = g_aryVekEncryptHexKeyLow[pBytes[i] & 15];
    }
    *pOut = 0;
    return true;
}

bool VekEncryptHexStringToRawBytes(const char* pLetters, int nCount, unsigned char* pOut)
{
    if (!pLetters || !pOut || nCount < 0)
        return false;
    // Takes whole pairs, so the last letter of an odd count is not read, and a count of 0 succeeds
    // without writing.
    for (int i = 0; i + 1 < nCount; i += 2)
        *pOut++ = (unsigned char)((hexCharToDecimalSecret(pLetters[i], true) * 16 +
                                   hexCharToDecimalSecret(pLetters[i + 1], false)) &
                                  0xFF);
    return true;
}

// ---------------------------------------------------------------------------
// Letter form

bool vekEncryptFromBuf(const unsigned char* pBytes, int n, char* pOut, int nOutSize, int nKey)
{
    if (!pBytes || !pOut || n < 1 || nKey != 0)
        return false;
    // Computed in 64 bits because 2 * n can exceed an int. Five bytes need nOutSize 14: 12 letters
    // and a NUL are written, with one byte to spare.
    if ((long long)nOutSize < 2LL * n + 4)
        return false;
    Scrambler s;
    unsigned char check = 0;
    for (int i = 0; i < n; ++i)
    {
        check ^= pBytes[i];
        unsigned char y = s.Step(pBytes[i]);
        *pOut++ = g_aryVekEncryptHexKeyHigh[y >> 4];
        *pOut++ = g_aryVekEncryptHexKeyLow[y & 15];
    }
    // The check byte goes through the same chain after the data, so the decoder must step through
    // it last.
    unsigned char y = s.Step(check);
    *pOut++ = g_aryVekEncryptHexKeyHigh[y >> 4];
    *pOut++ = g_aryVekEncryptHexKeyLow[y & 15];
    *pOut = 0;
    return true;
}

bool vekEncrypt(const char* pText, char* pOut, int nOutSize, int nKey)
{
    if (!pText)
        return false;
    size_t n = std::strlen(pText);
    // Keeps the cast to int exact and 2 * n + 4 within the int range of nOutSize. An empty text
    // passes here but is refused by vekEncryptFromBuf.
    if (n > 0x3FFFFFF0)
        return false;
    return vekEncryptFromBuf(reinterpret_cast<const unsigned char*>(pText), (int)n, pOut, nOutSize,
                             nKey);
}

bool vekDecryptToBuf(const char* pLetters, unsigned char* pOut, int nOutSize, int* pnOutLength,
                     int nKey)
{
    long nData = LetterDataBytes(pLetters, pOut, nKey);
    // No terminator is written, so nOutSize may equal nData; a negative nOutSize is refused too,
    // since nData is at least 0 here.
    if (nData < 0 || nData > nOutSize)
        return false;
    if (!DecodeLetters(pLetters, nData + 1, pOut))
        return false;
    if (pnOutLength)
        *pnOutLength = (int)nData;
    return true;
}

bool vekDecrypt(const char* pLetters, char* pOut, int nOutSize, int nKey)
{
    long nData = LetterDataBytes(pLetters, pOut, nKey);
    // One byte more than in vekDecryptToBuf, for the NUL.
    if (nData < 0 || nData + 1 > nOutSize)
        return false;
    if (!DecodeLetters(pLetters, nData + 1, reinterpret_cast<unsigned char*>(pOut)))
        return false;
    pOut[nData] = 0;
    return true;
}

// ---------------------------------------------------------------------------
// Letter form behind the HTTP prefix

static bool WritePrefix(const char* pFormat, char* pOut, int nOutSize, int nKey)
{
    // At least 40 bytes are needed, so the 39 characters and their NUL are not cut.
    if (!pOut || nOutSize <= kPrefixLen || nKey != 0)
        return false;
    std::snprintf(pOut, (size_t)nOutSize, pFormat, nKey);
    return true;
}

bool vekEncryptToHTTPString(const char* pText, char* pOut, int nOutSize, int nKey)
{
    if (!pText || !pText[0] || !WritePrefix(VEK_ENCRYPT_HTTP_PREFIX_LETTERS, pOut, nOutSize, nKey))
        return false;
    // The letters overwrite the prefix's NUL. In total the output needs 39 + 2 * n + 4 bytes; if
    // it is smaller but holds the prefix, the prefix stays in pOut and the result is false.
    return vekEncrypt(pText, pOut + kPrefixLen, nOutSize - kPrefixLen, nKey);
}

bool vekEncryptFromBufToHTTPString(const unsigned char* pBytes, int n, char* pOut, int nOutSize,
                                   int nKey)
{
    if (!pBytes || n < 1 || !WritePrefix(VEK_ENCRYPT_HTTP_PREFIX_LETTERS, pOut, nOutSize, nKey))
        return false;
    return vekEncryptFromBuf(pBytes, n, pOut + kPrefixLen, nOutSize - kPrefixLen, nKey);
}

// The payload of a scrambled text reply, or NULL.
static const char* ReplyPayload(const char* pReply)
{
    size_t n = std::strlen(pReply);
    if (n <= 15 || !EqualsIgnoreCase(pReply, kReplyStart, 15))
        return nullptr;
    // The payload's letters contain no "=", so the last one ends the prefix: index 38 in a full
    // prefix. An index below 15 is the one in "action=", meaning no data field follows.
    const char* pEq = std::strrchr(pReply, '=');
    if (!pEq || pEq - pReply < 15)
        return nullptr;
    return pEq + 1;
}

bool vekDecryptFromHTTPString(const char* pReply, char* pOut, int nOutSize, int nKey)
{
    if (!pReply || !pOut || nOutSize < 1)
        return false;
    const char* pPayload = ReplyPayload(pReply);
    if (pPayload && vekDecrypt(pPayload, pOut, nOutSize, nKey))
        return true;
    // Also replaces whatever a failed decode left in pOut. The copy uses memcpy, so pReply and
    // pOut must not overlap.
    CopyCut(pReply, pOut, nOutSize);
    return false;
}

bool vekDecryptFromHTTPStringToBuf(const char* pReply, unsigned char* pOut, int nOutSize,
                                   int* pnOutLength, int nKey)
{
    if (!pReply || !pOut || nOutSize < 1)
        return false;
    const char* pPayload = ReplyPayload(pReply);
    if (pPayload && vekDecryptToBuf(pPayload, pOut, nOutSize, pnOutLength, nKey))
        return true;
    // Unlike decoded bytes, this copy is NUL-terminated.
    CopyCut(pReply, reinterpret_cast<char*>(pOut), nOutSize);
    if (pnOutLength)
        *pnOutLength = (int)std::strlen(pReply);
    return false;
}

// ---------------------------------------------------------------------------
// Simple binary form

bool vekEncryptSimpleBinary(const unsigned char* pSrc, unsigned char* pDest, int n, int nKey)
{
    return CodeSimpleBinary<Scrambler>(pSrc, pDest, n, nKey);
}

bool vekDecryptSimpleBinary(const unsigned char* pSrc, unsigned char* pDest, int n, int nKey)
{
    return CodeSimpleBinary<Unscrambler>(pSrc, pDest, n, nKey);
}

static bool RangeOk(const unsigned char* pSrc, int nFirstSrc, int nLastSrc, unsigned char* pDest,
                    int nFirstDest, int nDestSize, int nKey)
{
    if (!pSrc || !pDest || nDestSize < 1 || nKey != 0)
        return false;
    // nLastSrc is inclusive and must lie above nFirstSrc, so a range of one byte is refused.
    if (nFirstSrc < 0 || nFirstSrc >= nLastSrc || nLastSrc >= nDestSize || nFirstDest < 0)
        return false;
    // Tests the last target index, in 64 bits against overflow. Source 2..5 to target 10 ends at
    // 10 + 3 = 13, which fits nDestSize 14 but not 13.
    return (long long)nFirstDest + (nLastSrc - nFirstSrc) < nDestSize;
}

bool vekEncryptSimpleBinary(const unsigned char* pSrc, int nFirstSrc, int nLastSrc,
                            unsigned char* pDest, int nFirstDest, int nDestSize, int nKey)
{
    if (!RangeOk(pSrc, nFirstSrc, nLastSrc, pDest, nFirstDest, nDestSize, nKey))
        return false;
    return vekEncryptSimpleBinary(pSrc + nFirstSrc, pDest + nFirstDest, nLastSrc - nFirstSrc + 1,
                                  nKey);
}

bool vekDecryptSimpleBinary(const unsigned char* pSrc, int nFirstSrc, int nLastSrc,
                            unsigned char* pDest, int nFirstDest, int nDestSize, int nKey)
{
    if (!RangeOk(pSrc, nFirstSrc, nLastSrc, pDest, nFirstDest, nDestSize, nKey))
        return false;
    return vekDecryptSimpleBinary(pSrc + nFirstSrc, pDest + nFirstDest, nLastSrc - nFirstSrc + 1,
                                  nKey);
}

int vekEncryptSimpleBinaryToHTTPString(const unsigned char* pBytes, int n, unsigned char* pOut,
                                       int nOutSize, int nKey)
{
    if (!pBytes || !pOut || n < 1 || nKey != 0)
        return 0;
    // Once this holds, 39 + n is at most nOutSize, so the returned sum fits an int.
    if ((long long)nOutSize < (long long)kPrefixLen + n)
        return 0;
    char szPrefix[kPrefixLen + 1];
    // Formatted aside so that the prefix reaches pOut without its NUL.
    std::snprintf(szPrefix, sizeof(szPrefix), VEK_ENCRYPT_HTTP_PREFIX_SIMPBIN, nKey);
    std::memcpy(pOut, szPrefix, kPrefixLen);
    if (!vekEncryptSimpleBinary(pBytes, pOut + kPrefixLen, n, nKey))
        return 0;
    return kPrefixLen + n;
}

bool vekDecryptSimpleBinaryFromHTTPString(const unsigned char* pReply, int n, unsigned char* pOut,
                                          int nOutSize, int nKey)
{
    if (!pReply || !pOut || n < 1 || nOutSize < 1)
        return false;
    if (n < 16 || !EqualsIgnoreCase(reinterpret_cast<const char*>(pReply), kReplyStart, 15))
    {
        if (nOutSize >= n)
            std::memcpy(pOut, pReply, (size_t)n);
        return false;
    }
    // Takes the fourth "=" rather than the last, because binary payload bytes may themselves be
    // "=". The prefix has one each after action, type, key and data, the fourth at index 38, well
    // inside the 64 bytes searched.
    int nEq = 0, nIndex = -1;
    for (int i = 0; i < n && i < 64; ++i)
        if (pReply[i] == '=' && ++nEq == 4)
        {
            nIndex = i;
            break;
        }
    if (nIndex < 0)
        return false;
    // With the "=" at index 38, a reply of 50 bytes holds 50 - 38 - 1 = 11 payload bytes.
    int nPayload = n - nIndex - 1;
    if (nPayload < 1 || nPayload > nOutSize)
        return false;
    return vekDecryptSimpleBinary(pReply + nIndex + 1, pOut, nPayload, nKey);
}
