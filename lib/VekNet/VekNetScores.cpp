/*
 * Gathers score entries as name[entry]=value text, sends them to a server or stores them encrypted
 * in an ini file, and reads such text back. Items collect in the output buffer; the reply to a
 * get, text loaded from an ini file and SetInput's text land in the input buffer, which the
 * GetEntryItem calls search. Init must come first. One exchange runs at a time: a Begin call hands
 * the request to the caller's queue and keeps its tracker, and the caller polls UpdateServerComm
 * until it stops returning Working. While a tracker is held, another Begin returns Busy.
 */
#include "lib/VekNet/VekNetScores.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <climits>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekEncrypt/VekEncrypt.h"
#include "lib/VekNet/VekHTTPPost.h"
#include "lib/VekNet/VekServerPost.h"

namespace
{

// pDest must have VEKNETSCORES_TEXT_SIZE bytes; longer text is cut to fit. The default replaces a
// null pointer only, so an empty language stays empty.
void CopyText(char* pDest, const char* pSrc, const char* pDefault)
{
    std::snprintf(pDest, VEKNETSCORES_TEXT_SIZE, "%s", pSrc ? pSrc : pDefault);
}

// A decimal number's integer part as a signed 64-bit value; 0 when it is
// unreadable or out of range.
int64_t ParseInt64(const char* p)
{
    // strtoll does not clear errno on success, so an old ERANGE has to go first. Parsing stops at
    // the first character that is no digit: "12.9" gives 12.
    errno = 0;
    char* pEnd = nullptr;
    long long v = std::strtoll(p, &pEnd, 10);
    if (pEnd == p || errno == ERANGE)
        return 0;
    return v;
}

} // namespace

CVekNetScores::CVekNetScores()
    : m_pResult(nullptr), m_nResultSize(0), m_nRankEntry(0), m_nDailyRankEntry(0), m_pRank(nullptr),
      m_pDailyRank(nullptr), m_pTracker(nullptr), m_bGetInProgress(false), m_nOutputLength(0),
      m_pQueue(nullptr), m_nFlags(0), m_bInitialized(false)
{
    m_szDomain[0] = m_szPath[0] = m_szGame[0] = m_szVersion[0] = 0;
    m_szLanguage[0] = m_szRegion[0] = m_szChannelId[0] = m_szPartnerId[0] = 0;
}

CVekNetScores::~CVekNetScores()
{
    // Term may call the queue to cancel a pending request, so the queue must still exist at this
    // point.
    if (m_bInitialized)
        Term();
}

bool CVekNetScores::Init(CVekServerPost* pQueue, const char* pDomain, const char* pPath,
                         const char* pGame, const char* pVersion, const char* pLanguage,
                         const char* pRegion, int nFlags, const char* pPartnerId,
                         const char* pChannelId)
{
    // Checked before Term, so a call refused here leaves an existing setup and its request
    // untouched.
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
    // The buffers are allocated together and survive Term, so a later Init reuses them and testing
    // one is enough.
    if (!m_pInput)
    {
        m_pInput.reset(new char[VEKNETSCORES_BUFFER_SIZE]);
        m_pOutput.reset(new char[VEKNETSCORES_BUFFER_SIZE]);
        m_pScramble.reset(new char[VEKNETSCORES_SCRAMBLE_SIZE]);
        m_pPutReply.reset(new char[VEKNETSCORES_BUFFER_SIZE]);
    }
    m_pInput[0] = m_pOutput[0] = m_pScramble[0] = m_pPutReply[0] = 0;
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
    // Must come before the resets below: CancelServerComm needs both m_bInitialized and m_pQueue.
    if (m_bInitialized && m_pTracker)
        CancelServerComm();
    m_sDataPrefix.clear();
    m_sData.clear();
    m_bInitialized = false;
    m_pQueue = nullptr;
    m_nOutputLength = 0;
    if (m_pInput)
        m_pInput[0] = m_pOutput[0] = m_pScramble[0] = 0;
}

// Keeps m_nOutputLength at most VEKNETSCORES_BUFFER_SIZE - 1, which leaves a byte for the NUL and
// stops nRoom from wrapping below zero. Text beyond the room is dropped.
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

// The AddEntryItem overloads all end here. A score of 100 for entry 3 becomes "score[3]=100&"; the
// closing & lets the next item or the request header follow directly. Entry 0 is refused, negative
// numbers are not.
bool CVekNetScores::AddItemText(int nEntry, const char* pName, const char* pValue)
{
    if (!m_bInitialized || !pName || !pName[0] || std::strlen(pName) > 256 || !pValue ||
        std::strlen(pValue) > VEKNETSCORES_MAX_VALUE || nEntry == 0)
        return false;
    size_t nLen = std::strlen(pValue);
    // Four bytes for each character plus a NUL: 128 characters get 513, and 512 covers the 509
    // that 127 would need.
    std::string encoded(nLen >= 128 ? 4 * nLen + 1 : 512, '\0');
    if (!VekEncodeSpecialHTTPChars(pValue, &encoded[0], (int)encoded.size()))
        return false;
    // c_str() stops at the encoder's NUL; appending encoded itself would carry its padding zeros
    // along.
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
        // A hit counts only at the start or after an &. In "dailyrank=5&rank=2" the search for
        // rank= first hits inside dailyrank, passes over it and stops at the second, giving 2.
        if (pAt == pText || pAt[-1] == '&')
            break;
        ++pAt;
    }
    const char* pValue = pAt + nFind;
    const char* pEnd = pValue;
    // A control character such as a line end also closes the value, as does a byte above 0x7F. An
    // empty value counts as not found.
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
    // Emptied before the lookup, so a missing item reads as empty text.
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
    // Five characters take in the NUL, so "TRUE" passes and "truer" does not. A shorter text fails
    // at its own NUL, before the unset rest of sz is read. The default serves missing items only.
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
    // The default covers a missing item only: unreadable text gives 0, and so does 3000000000,
    // which does not fit an int.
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

// pFormat must take exactly five strings, in the order game, board, version, region, language.
void CVekNetScores::AppendHeader(const char* pFormat, const char* pBoard)
{
    char szHeader[1024];
    std::snprintf(szHeader, sizeof(szHeader), pFormat, m_szGame, pBoard, m_szVersion, m_szRegion,
                  m_szLanguage);
    AppendOutput(szHeader);
    AppendIds();
}

void CVekNetScores::AppendIds()
{
    // An id left empty in Init adds nothing, not even its name.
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
    // The header joins straight onto the items, and the key doubles as the board name. It stays in
    // the output buffer after the call, until RemoveOutputEntries.
    AppendHeader("game=%s&board=%s&version=%s&region=%s&language=%s", pKey);
    if (!vekEncryptToHTTPString(m_pOutput.get(), m_pScramble.get(), VEKNETSCORES_SCRAMBLE_SIZE, 0))
        return false;
    return WritePrivateProfileString(pSection, pKey, m_pScramble.get(), pFile) != 0;
}

bool CVekNetScores::GetEntriesFromIni(const char* pKey, const char* pFile, const char* pSection)
{
    if (!m_bInitialized || !pKey || !pFile || !pSection)
        return false;
    // Emptied first, so a failed load leaves no entries from an earlier load or reply.
    m_pInput[0] = 0;
    m_pScramble[0] = 0;
    GetPrivateProfileString(pSection, pKey, "", m_pScramble.get(), VEKNETSCORES_SCRAMBLE_SIZE,
                            pFile);
    if (!m_pScramble[0])
        return false;
    if (!vekDecryptFromHTTPString(m_pScramble.get(), m_pInput.get(), VEKNETSCORES_BUFFER_SIZE, 0))
    {
        // Drops whatever a failed decryption wrote, so the getters find nothing.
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

// ---- The exchange ---------------------------------------------------------------

void CVekNetScores::AppendBinaryData(const char* pPrefix, const void* pData, int nLength)
{
    // Prefix and data are copied here and go out with BeginPutToServer, the prefix only when there
    // is data. They stay for later puts until replaced or until Term.
    m_sDataPrefix = pPrefix ? pPrefix : "";
    if (pData && nLength > 0)
        m_sData.assign(static_cast<const char*>(pData), (size_t)nLength);
    else
        m_sData.clear();
}

// The rank pointers are written only when UpdateServerComm finds the exchange done, so the
// caller's integers must live until then. The result text is emptied at once.
void CVekNetScores::KeepResult(char* pResult, int nResultSize, int nRankEntry, int* pRank,
                               int nDailyRankEntry, int* pDailyRank)
{
    m_pResult = pResult;
    m_nResultSize = nResultSize;
    if (m_pResult && m_nResultSize > 0)
        m_pResult[0] = 0;
    m_nRankEntry = nRankEntry;
    m_pRank = pRank;
    m_nDailyRankEntry = nDailyRankEntry;
    m_pDailyRank = pDailyRank;
}

int CVekNetScores::QueueFlags() const
{
    // Raw wins when both flag bits are set.
    if (m_nFlags & VEKNETSCORES_RAW)
        return VEKSERVERPOST_RAW_PAYLOAD | VEKSERVERPOST_RAW_REPLY;
    if (m_nFlags & VEKNETSCORES_SIMPLEBINARY)
        return VEKSERVERPOST_SIMPLE_BINARY;
    return 0;
}

int CVekNetScores::BeginPutToServer(const char* pBoard, char* pResult, int nResultSize,
                                    int nRankEntry, int* pRank, int nDailyRankEntry,
                                    int* pDailyRank)
{
    if (!m_bInitialized)
        return VekNetScores_NotInitialized;
    if (m_pTracker)
        return VekNetScores_Busy;
    if (!pBoard || !pBoard[0])
        return VekNetScores_BadArgument;
    if (m_nOutputLength == 0)
        return VekNetScores_NoItems;
    KeepResult(pResult, nResultSize, nRankEntry, pRank, nDailyRankEntry, pDailyRank);
    // The length of the items alone. A failure below cuts the output back to it, so a second
    // attempt does not carry two headers.
    const int nItems = m_nOutputLength;
    // At most 1,023 characters.
    char szHeader[1024];
    if (std::snprintf(szHeader, sizeof(szHeader),
                      "action=%s&game=%s&board=%s&version=%s&region=%s&language=%s", "addscores",
                      m_szGame, pBoard, m_szVersion, m_szRegion, m_szLanguage) < 0)
        szHeader[0] = 0;
    AppendOutput(szHeader);
    AppendIds();
    // Built with an explicit length, because the binary data added below may contain zero bytes.
    std::string payload(m_pOutput.get(), (size_t)m_nOutputLength);
    if (!m_sData.empty())
    {
        if (payload.size() + m_sDataPrefix.size() + m_sData.size() > VEKNETSCORES_BUFFER_SIZE)
        {
            m_nOutputLength = nItems;
            m_pOutput[nItems] = 0;
            return VekNetScores_TooLong;
        }
        payload += m_sDataPrefix;
        payload += m_sData;
    }
    // Emptied so that ranks from an earlier put's reply cannot be read again.
    m_pPutReply[0] = 0;
    CVekServerPostTracker* pTracker = nullptr;
    if (!m_pQueue->PostBin(m_szDomain, m_szPath, payload.data(), (uint32_t)payload.size(),
                           QueueFlags(), m_pPutReply.get(), VEKNETSCORES_BUFFER_SIZE, &pTracker, 0,
                           90, 3, 10))
    {
        m_nOutputLength = nItems;
        m_pOutput[nItems] = 0;
        return VekNetScores_Refused;
    }
    m_pTracker = pTracker;
    // Tells UpdateServerComm which of the two reply buffers to read.
    m_bGetInProgress = false;
    return VekNetScores_Working;
}

int CVekNetScores::BeginGetFromServer(const char* pBoard, int nFirst, int nLast, char* pResult,
                                      int nResultSize, int* pRank, int nRankEntry,
                                      const void* pData, int nDataLength, int* pDailyRank,
                                      int nDailyRankEntry)
{
    if (!m_bInitialized)
        return VekNetScores_NotInitialized;
    if (!pBoard || !pBoard[0] || nFirst == 0 || nLast < nFirst)
        return VekNetScores_BadArgument;
    // A request still held is given up: its tracker would be lost.
    if (m_pTracker)
        return VekNetScores_Busy;
    KeepResult(pResult, nResultSize, nRankEntry, pRank, nDailyRankEntry, pDailyRank);
    // The reply is written straight into the input buffer, so entries loaded before are gone once
    // a get begins, even if the queue then refuses it.
    m_pInput[0] = 0;
    char szQuery[1024];
    int n = std::snprintf(szQuery, sizeof(szQuery),
                          "action=getscores&board=%s&game=%s&version=%s&region=%s&language=%s"
                          "&start=%i&end=%i",
                          pBoard, m_szGame, m_szVersion, m_szRegion, m_szLanguage, nFirst, nLast);
    // snprintf returns the length it wanted, which may exceed the buffer, so it is capped at the
    // 1,023 characters szQuery can hold.
    std::string query(szQuery, n < 0 ? 0 : std::min((size_t)n, sizeof(szQuery) - 1));
    if (m_szPartnerId[0])
        query += std::string("&partnerid=") + m_szPartnerId;
    if (m_szChannelId[0])
        query += std::string("&channelid=") + m_szChannelId;
    // The ids can push the query over 1,023 characters again; its tail is then cut.
    if (query.size() > 1023)
        query.resize(1023);
    CVekServerPostTracker* pTracker = nullptr;
    bool bQueued;
    // Caller data is the whole payload: the query built above is sent only when there is none.
    if (pData && nDataLength > 0)
        bQueued =
            m_pQueue->PostBin(m_szDomain, m_szPath, pData, (uint32_t)nDataLength, QueueFlags(),
                              m_pInput.get(), VEKNETSCORES_BUFFER_SIZE, &pTracker, 0, 90, 3, 10);
    else
        bQueued = m_pQueue->Post(m_szDomain, m_szPath, query.c_str(), QueueFlags(), m_pInput.get(),
                                 VEKNETSCORES_BUFFER_SIZE, &pTracker, 0, 90, 3, 10);
    if (!bQueued)
        return VekNetScores_Refused;
    m_pTracker = pTracker;
    m_bGetInProgress = true;
    return VekNetScores_Working;
}

// For "rank", a negative entry looks up the bare name, 0 asks for nothing and 3 looks up rank[3].
// The caller's integer keeps its value when the item is missing.
void CVekNetScores::ReadRank(const char* pReply, const char* pName, int nEntry, int* pOut)
{
    if (nEntry == 0 || !pOut)
        return;
    char szName[64], sz[64];
    if (nEntry < 0)
        std::snprintf(szName, sizeof(szName), "%s", pName);
    else
        std::snprintf(szName, sizeof(szName), "%s[%i]", pName, nEntry);
    if (!GetItemFromBuffer(pReply, szName, sz, sizeof(sz)))
        return;
    int64_t v = ParseInt64(sz);
    *pOut = v < INT_MIN || v > INT_MAX ? 0 : (int)v;
}

// Only Done releases the tracker here. After a failure or time-out it is still held, and
// CancelServerComm or Term must give it up before another Begin can succeed.
int CVekNetScores::UpdateServerComm()
{
    if (!m_bInitialized)
        return VekNetScores_NotInitialized;
    if (!m_pTracker)
        return VekNetScores_NotInProgress;
    switch (m_pQueue->GetState(m_pTracker))
    {
    case VekServerPost_Working: return VekNetScores_Working;
    case VekServerPost_TimedOut: return VekNetScores_Cancelled;
    case VekServerPost_FailedLate: return VekNetScores_FailedLate;
    case VekServerPost_FailedSoon: return VekNetScores_FailedSoon;
    case VekServerPost_Done: break;
    default: return VekNetScores_Failed;
    }
    // A put's reply has its own buffer, so entries in the input buffer stay readable through a
    // put.
    const char* pReply = m_bGetInProgress ? m_pInput.get() : m_pPutReply.get();
    ReadRank(pReply, "rank", m_nRankEntry, m_pRank);
    ReadRank(pReply, "dailyrank", m_nDailyRankEntry, m_pDailyRank);
    m_pQueue->ReleaseTracker(m_pTracker);
    m_pTracker = nullptr;
    // Keeps sent items from going out again with the next put. This also happens after a get, so
    // items added while one runs are lost.
    RemoveOutputEntries();
    return VekNetScores_Done;
}

int CVekNetScores::CancelServerComm()
{
    if (!m_bInitialized)
        return VekNetScores_NotInitialized;
    if (!m_pTracker)
        return VekNetScores_NotInProgress;
    // Cancel needs the tracker, so the release comes after it. The rank integers are not written
    // for a cancelled exchange.
    m_pQueue->Cancel(m_pTracker);
    m_pQueue->ReleaseTracker(m_pTracker);
    m_pTracker = nullptr;
    return VekNetScores_Cancelled;
}
