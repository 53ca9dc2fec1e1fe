// The byte scrambler for saved games, caches and server posts: a keyed byte
// substitution with chaining. It keeps data from casual reading only; it is
// no protection.
//
// Letter form ("vekenc1"): n data bytes and one check byte (their XOR) become
// 2*(n+1) lower-case letters and a NUL; the output needs at least 2*n+4 bytes.
// Simple binary form ("simpbin"): n bytes become n bytes, no check.
// The only key index is 0; every operation refuses any other.
#pragma once

extern const unsigned char g_aryVekEncryptKey1[256];
extern const unsigned char g_aryVekEncryptKey2[256];
extern const char g_aryVekEncryptHexKeyHigh[16];
extern const char g_aryVekEncryptHexKeyLow[16];

#define VEK_ENCRYPT_HTTP_PREFIX_LETTERS "action=decrypt&type=vekenc1&key=%i&data="
#define VEK_ENCRYPT_HTTP_PREFIX_SIMPBIN "action=decrypt&type=simpbin&key=%i&data="

// Letter form.
bool vekEncrypt(const char* pText, char* pOut, int nOutSize, int nKey);
bool vekEncryptFromBuf(const unsigned char* pBytes, int n, char* pOut, int nOutSize, int nKey);
bool vekDecrypt(const char* pLetters, char* pOut, int nOutSize, int nKey);
bool vekDecryptToBuf(const char* pLetters, unsigned char* pOut, int nOutSize, int* pnOutLength,
                     int nKey);

// Letter form behind the HTTP prefix.
bool vekEncryptToHTTPString(const char* pText, char* pOut, int nOutSize, int nKey);
bool vekEncryptFromBufToHTTPString(const unsigned char* pBytes, int n, char* pOut, int nOutSize,
                                   int nKey);
// A reply that is not scrambled is copied unchanged (cut to nOutSize - 1 and
// terminated) and the result is false.
bool vekDecryptFromHTTPString(const char* pReply, char* pOut, int nOutSize, int nKey);
bool vekDecryptFromHTTPStringToBuf(const char* pReply, unsigned char* pOut, int nOutSize,
                                   int* pnOutLength, int nKey);

// Simple binary form.
bool vekEncryptSimpleBinary(const unsigned char* pSrc, unsigned char* pDest, int n, int nKey);
bool vekDecryptSimpleBinary(const unsigned char* pSrc, unsigned char* pDest, int n, int nKey);
// Range forms: source bytes nFirstSrc .. nLastSrc (inclusive) into pDest from nFirstDest on.
bool vekEncryptSimpleBinary(const unsigned char* pSrc, int nFirstSrc, int nLastSrc,
                            unsigned char* pDest, int nFirstDest, int nDestSize, int nKey);
bool vekDecryptSimpleBinary(const unsigned char* pSrc, int nFirstSrc, int nLastSrc,
                            unsigned char* pDest, int nFirstDest, int nDestSize, int nKey);
// Writes the prefix and the n scrambled bytes behind it (no terminator).
// Returns the total length (39 + n), or 0 when it fails or nOutSize is too small.
int vekEncryptSimpleBinaryToHTTPString(const unsigned char* pBytes, int n, unsigned char* pOut,
                                       int nOutSize, int nKey);
// n is the number of reply bytes. With the prefix, unscrambles the bytes behind
// its fourth "=" into pOut (their count is n minus that index minus 1) and
// returns true. A reply shorter than 16 bytes or without the prefix is copied
// unchanged (when nOutSize holds its n bytes) and the result is false.
bool vekDecryptSimpleBinaryFromHTTPString(const unsigned char* pReply, int n, unsigned char* pOut,
                                          int nOutSize, int nKey);

// Helpers.
int VekEncryptFindIndexFromValueInKey(const unsigned char* pTable, unsigned char nValue);
char decimalToHexCharSecret(int nValue, bool bHigh);
int hexCharToDecimalSecret(char cLetter, bool bHigh);
// pOut must hold 2 * nCount + 1 bytes.
bool VekEncryptRawBytesToHexString(const unsigned char* pBytes, int nCount, char* pOut);
// Reads nCount letters into nCount / 2 bytes.
bool VekEncryptHexStringToRawBytes(const char* pLetters, int nCount, unsigned char* pOut);
