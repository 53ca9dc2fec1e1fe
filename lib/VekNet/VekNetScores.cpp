#include "lib/VekNet/VekNetScores.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <climits>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekEncrypt/VekEncrypt.h"
#include "lib/VekNet/VekHTTPPost.h"

namespace
{

void CopyText(char* pDest, const char* pSrc, const char* pDefault)
{
    std::snprintf(pDest, VEKNETSCORES_TEXT_SIZE, "%s", pSrc ? pSrc : pDefault);
}

// A decimal number's integer part as a signed 64-bit value; 0 when it is
// unreadable or out of range.
int64_t ParseInt64(const char* p)
{
    errno = 0;
    char* pEnd = nullptr;
    long long v = std::strtoll(p, &pEnd, 10);
    if (pEnd == p || errno == ERANGE)
        return 0;
    return v;
}

} // namespace

CVekNetScores::CVekNetScores()
    : m_nOutputLength(0), m_pQueue(nullptr), m_nFlags(0), m_bInitialized(false)
{
    m_szDomain[0] = m_szPath[0] = m_szGame[0] = m_szVersion[0] = 0;
    m_szLanguage[0] = m_szRegion[0] = m_szChannelId[0] = m_szPartnerId[0] = 0;
}

CVekNetScores::~CVekNetScores()
{
    if (m_bInitialized)
        Term();
}

bool CVekNetScores::Init(CVekServerPost* pQueue, const char* pDomain, const char* pPath,
                         const char* pGame, const char* pVersion, const char* pLanguage,
                         const char* pRegion, int nFlags, const char* pPartnerId,
                         const char* pChannelId)
{
    if (!pQueue || !pDomain || !pPath || !pGame || !pVersion)
        return false;
    if (m_bInitialized)
        Term();
    CopyText(m_szDomain, pDomain, "");
    CopyText(m_szPath, pPath, "");
    CopyText(m_szGame, pGame, "");
    CopyText(m_szVersion, pVersion, "");
    CopyText(m_szLanguage, pLanguage, "english");
    CopyText(m_szRegion, pRegion, "northamerica");
    CopyText(m_szPartnerId, pPartnerId, "");
    CopyText(m_szChannelId, pChannelId, "");
    if (!m_pInput)
    {
        m_pInput.reset(new char[VEKNETSCORES_BUFFER_SIZE]);
        m_pOutput.reset(new char[VEKNETSCORES_BUFFER_SIZE]);
        m_pScramble.reset(new char[VEKNETSCORES_SCRAMBLE_SIZE]);
    }
    m_pInput[0] = m_pOutput[0] = m_pScramble[0] = 0;
    m_nOutputLength = 0;
    m_pQueue = pQueue;
    m_nFlags = nFlags;
    m_bInitialized = true;
    return true;
}

bool CVekNetScores::Init(CVekServerPost* pQueue, const char* pDomain, const char* pPath,
                         const char* pGame, int nVersion, const char* pLanguage,
                         const char* pRegion, int nFlags, const char* pPartnerId,
                         const char* pChannelId)
{
    char szVersion[32];
    std::snprintf(szVersion, sizeof(szVersion), "%d", nVersion);
    return Init(pQueue, pDomain, pPath, pGame, szVersion, pLanguage, pRegion, nFlags, pPartnerId,
                pChannelId);
}

void CVekNetScores::Term()
{
    m_bInitialized = false;
    m_pQueue = nullptr;
    m_nOutputLength = 0;
    if (m_pInput)
        m_pInput[0] = m_pOutput[0] = m_pScramble[0] = 0;
}

void CVekNetScores::AppendOutput(const char* pText)
{
    size_t n = std::strlen(pText);
    size_t nRoom = VEKNETSCORES_BUFFER_SIZE - 1 - (size_t)m_nOutputLength;
    if (n > nRoom)
        n = nRoom;
    std::memcpy(m_pOutput.get() + m_nOutputLength, pText, n);
    m_nOutputLength += (int)n;
    m_pOutput[m_nOutputLength] = 0;
}

bool CVekNetScores::AddItemText(int nEntry, const char* pName, const char* pValue)
{
    if (!m_bInitialized || !pName || !pName[0] || std::strlen(pName) > 256 || !pValue ||
        std::strlen(pValue) > VEKNETSCORES_MAX_VALUE || nEntry == 0)
        return false;
    size_t nLen = std::strlen(pValue);
    std::string encoded(nLen >= 128 ? 4 * nLen + 1 : 512, '\0');
    if (!VekEncodeSpecialHTTPChars(pValue, &encoded[0], (int)encoded.size()))
        return false;
    std::string item =
        std::string(pName) + "[" + std::to_string(nEntry) + "]=" + encoded.c_str() + "&";
    AppendOutput(item.c_str());
    return true;
}

bool CVekNetScores::AddEntryItem(int nEntry, const char* pName, const char* pValue)
{
    return AddItemText(nEntry, pName, pValue);
}

bool CVekNetScores::AddEntryItem(int nEntry, const char* pName, int nValue)
{
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%i", nValue);
    return AddItemText(nEntry, pName, sz);
}

bool CVekNetScores::AddEntryItem(int nEntry, const char* pName, int64_t nValue)
{
    char sz[32];
    std::snprintf(sz, sizeof(sz), "%lld", (long long)nValue);
    return AddItemText(nEntry, pName, sz);
}

bool CVekNetScores::AddEntryItem(int nEntry, const char* pName, bool bValue)
{
    return AddItemText(nEntry, pName, bValue ? "true" : "false");
}

bool CVekNetScores::GetItemFromBuffer(const char* pText, const char* pName, char* pOut,
                                      int nOutSize)
{
    if (!pText || !pName || !pOut || nOutSize < 1)
        return false;
    char szFind[128];
    int nFind = std::snprintf(szFind, sizeof(szFind), "%s=", pName);
    if (nFind < 2 || nFind >= (int)sizeof(szFind))
        return false;
    const char* pAt = pText;
    for (;;)
    {
        pAt = std::strstr(pAt, szFind);
        if (!pAt)
            return false;
        if (pAt == pText || pAt[-1] == '&')
            break;
        ++pAt;
    }
    const char* pValue = pAt + nFind;
    const char* pEnd = pValue;
    while (*pEnd && *pEnd != '&' && (unsigned char)*pEnd >= 0x20 && (unsigned char)*pEnd <= 0x7F)
        ++pEnd;
    if (pEnd == pValue)
        return false;
    std::string value(pValue, pEnd);
    return VekDecodeSpecialHTTPChars(value.c_str(), pOut, nOutSize);
}

bool CVekNetScores::GetInputItem(const char* pName, char* pOut, int nOutSize)
{
    if (!m_bInitialized)
        return false;
    return GetItemFromBuffer(m_pInput.get(), pName, pOut, nOutSize);
}

bool CVekNetScores::GetEntryItem(int nEntry, const char* pName, char* pOut, int nOutSize)
{
    if (!m_bInitialized || nEntry < 1 || !pName || !pName[0] || !pOut || nOutSize < 1)
        return false;
    pOut[0] = 0;
    char szName[128];
    int n = std::snprintf(szName, sizeof(szName), "%s[%i]", pName, nEntry);
    if (n < 0 || n >= (int)sizeof(szName))
        return false;
    return GetItemFromBuffer(m_pInput.get(), szName, pOut, nOutSize);
}

bool CVekNetScores::GetEntryItemBool(int nEntry, const char* pName, bool bDefault)
{
    char sz[64];
    if (!GetEntryItem(nEntry, pName, sz, sizeof(sz)))
        return bDefault;
    const char* pTrue = "true";
    for (int i = 0; i < 5; ++i)
        if (std::tolower((unsigned char)sz[i]) != (unsigned char)pTrue[i])
            return false;
    return true;
}

int CVekNetScores::GetEntryItemInt(int nEntry, const char* pName, int nDefault)
{
    char sz[64];
    if (!GetEntryItem(nEntry, pName, sz, sizeof(sz)))
        return nDefault;
    int64_t v = ParseInt64(sz);
    return v < INT_MIN || v > INT_MAX ? 0 : (int)v;
}

int64_t CVekNetScores::GetEntryItemInt64(int nEntry, const char* pName, int64_t nDefault)
{
    char sz[64];
    if (!GetEntryItem(nEntry, pName, sz, sizeof(sz)))
        return nDefault;
    return ParseInt64(sz);
}

void CVekNetScores::AppendHeader(const char* pFormat, const char* pBoard)
{
    char szHeader[1024];
    std::snprintf(szHeader, sizeof(szHeader), pFormat, m_szGame, pBoard, m_szVersion, m_szRegion,
                  m_szLanguage);
    AppendOutput(szHeader);
    if (m_szPartnerId[0])
    {
        AppendOutput("&partnerid=");
        AppendOutput(m_szPartnerId);
    }
    if (m_szChannelId[0])
    {
        AppendOutput("&channelid=");
        AppendOutput(m_szChannelId);
    }
}

bool CVekNetScores::WriteEntriesToIni(const char* pKey, const char* pFile, const char* pSection)
{
    if (!m_bInitialized || !pKey || !pFile || !pSection)
        return false;
    AppendHeader("game=%s&board=%s&version=%s&region=%s&language=%s", pKey);
    if (!vekEncryptToHTTPString(m_pOutput.get(), m_pScramble.get(), VEKNETSCORES_SCRAMBLE_SIZE, 0))
        return false;
    return WritePrivateProfileString(pSection, pKey, m_pScramble.get(), pFile) != 0;
}

bool CVekNetScores::GetEntriesFromIni(const char* pKey, const char* pFile, const char* pSection)
{
    if (!m_bInitialized || !pKey || !pFile || !pSection)
        return false;
    m_pInput[0] = 0;
    m_pScramble[0] = 0;
    GetPrivateProfileString(pSection, pKey, "", m_pScramble.get(), VEKNETSCORES_SCRAMBLE_SIZE,
                            pFile);
    if (!m_pScramble[0])
        return false;
    if (!vekDecryptFromHTTPString(m_pScramble.get(), m_pInput.get(), VEKNETSCORES_BUFFER_SIZE, 0))
    {
        m_pInput[0] = 0;
        return false;
    }
    return true;
}

void CVekNetScores::RemoveOutputEntries()
{
    m_nOutputLength = 0;
    if (m_pOutput)
        m_pOutput[0] = 0;
}

void CVekNetScores::RemoveInputEntries()
{
    if (m_pInput)
        m_pInput[0] = 0;
}

void CVekNetScores::SetInput(const char* pText)
{
    if (m_pInput && pText)
        std::snprintf(m_pInput.get(), VEKNETSCORES_BUFFER_SIZE, "%s", pText);
}
