/*
 * Picks the host for a request's next try, either rotating through the numbered servers and tries
 * of a domain or giving one fixed host. GetURL looks at the two hosts tried last and steers
 * towards the remembered good host and away from the failed one, while Success and Fail feed that
 * memory with the outcome. Init must succeed before GetURL gives a host. The returned pointer
 * leads into the object's own buffers, so a caller copies it before the next call.
 */
#include "lib/VekNet/VekNetURLMgr.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "lib/VekRandom/VekTime.h"

namespace
{

char* NewBuffer(int nSize)
{
    char* p = new (std::nothrow) char[nSize];
    if (p)
        std::memset(p, 0, (size_t)nSize);
    return p;
}

void CopyInto(char* pOut, int nSize, const char* s)
{
    if (!pOut || nSize < 1)
        return;
    std::snprintf(pOut, (size_t)nSize, "%s", s ? s : "");
}

// An empty first string never matches, so a cleared host slot does not equal an empty URL.
bool Same(const char* a, const char* b)
{
    return a && b && a[0] && std::strcmp(a, b) == 0;
}

} // namespace

CVekNetURLMgr::CVekNetURLMgr()
    : m_sSuffix(nullptr), m_nCurSrv(1), m_sHost(nullptr), m_nHostSize(0), m_sFailedHost(nullptr),
      m_sGoodHost(nullptr), m_nGoodSrv(0), m_nGoodTry(0), m_nFailedSrv(0), m_nFailedTry(0),
      m_bInit(false)
{
}

CVekNetURLMgr::~CVekNetURLMgr()
{
    // Each class frees what it made.
    if (m_bInit)
        CVekNetURLMgr::Term();
}

bool CVekNetURLMgr::Init(const char* sSuffix)
{
    if (!sSuffix)
        return false;
    Term();
    int nLen = (int)std::strlen(sSuffix);
    m_sSuffix = NewBuffer(nLen + 1);
    // The longest prefix, "try3.srv12.", has 11 characters, so with its terminator a host needs
    // nLen + 12 bytes and fits in nLen + 17.
    m_nHostSize = nLen + 17;
    m_sHost = NewBuffer(nLen + 18);
    m_sFailedHost = NewBuffer(nLen + 18);
    m_sGoodHost = NewBuffer(nLen + 18);
    if (!m_sSuffix || !m_sHost || !m_sFailedHost || !m_sGoodHost)
    {
        m_bInit = true;
        Term();
        return false;
    }
    std::memcpy(m_sSuffix, sSuffix, (size_t)nLen + 1);
    // A generator of its own: the game's draws stay as they are.
    m_random.SRand((unsigned int)Vek_GetSystemTime_MS());
    m_nCurSrv = m_random.GetRandom(1, NUM_SERVERS);
    m_nGoodSrv = m_nGoodTry = m_nFailedSrv = m_nFailedTry = 0;
    m_bInit = true;
    return true;
}

void CVekNetURLMgr::Term()
{
    delete[] m_sSuffix;
    delete[] m_sHost;
    delete[] m_sFailedHost;
    delete[] m_sGoodHost;
    m_sSuffix = m_sHost = m_sFailedHost = m_sGoodHost = nullptr;
    m_nHostSize = 0;
    m_bInit = false;
}

void CVekNetURLMgr::SetCurSrv(int nSrv)
{
    if (nSrv >= 1 && nSrv <= NUM_SERVERS)
        m_nCurSrv = nSrv;
}

// Writes at most m_nHostSize bytes; a server or try out of range leaves the buffer as it was.
void CVekNetURLMgr::SetURL(char* pBuf, int nSrv, int nTry)
{
    // A suffix containing "chrome" is taken as the complete host and gets no try or server prefix.
    if (std::strstr(m_sSuffix, "chrome"))
    {
        CopyInto(pBuf, m_nHostSize, m_sSuffix);
        return;
    }
    if (nSrv < 1 || nSrv > NUM_SERVERS || nTry < 1 || nTry > NUM_TRIES)
        return;
    std::snprintf(pBuf, (size_t)m_nHostSize, "try%i.srv%i.%s", nTry, nSrv, m_sSuffix);
}

void CVekNetURLMgr::GetSrvTry(const char* sHost, int* pnSrv, int* pnTry)
{
    int aValues[2] = {0, 0};
    int nFound = 0;
    for (const char* p = sHost; p && *p && nFound < 2;)
    {
        if (std::isdigit((unsigned char)*p))
        {
            int v = 0;
            while (std::isdigit((unsigned char)*p))
            {
                // Growth stops at six digits, so a long run of digits cannot overflow the int.
                if (v < 100000)
                    v = v * 10 + (*p - '0');
                ++p;
            }
            aValues[nFound++] = v;
        }
        else
            ++p;
    }
    *pnTry = aValues[0];
    *pnSrv = aValues[1];
}

void CVekNetURLMgr::IncrementCurSrv()
{
    m_nCurSrv = m_nCurSrv >= NUM_SERVERS ? 1 : m_nCurSrv + 1;
}

const char* CVekNetURLMgr::GetURL(const char* sLatest, const char* sBefore)
{
    if (!m_bInit)
        return nullptr;
    bool bLatest = sLatest && sLatest[0];
    bool bBefore = sBefore && sBefore[0];
    if (!bLatest)
    {
        if (m_sGoodHost[0])
            return m_sGoodHost;
        SetURL(m_sHost, m_nCurSrv, 1);
        // Offset 5 skips "tryN.", so only server and domain are compared: after a failure of
        // try3.srv4, a current server 4 moves on to 5.
        if (m_sFailedHost[0] && std::strlen(m_sHost) > 5 && std::strlen(m_sFailedHost) > 5 &&
            std::strcmp(m_sHost + 5, m_sFailedHost + 5) == 0)
        {
            IncrementCurSrv();
            SetURL(m_sHost, m_nCurSrv, 1);
        }
        return m_sHost;
    }
    if (!bBefore)
    {
        if (m_sGoodHost[0] && std::strcmp(m_sGoodHost, sLatest) != 0)
            return m_sGoodHost;
        int nSrv, nTry;
        GetSrvTry(sLatest, &nSrv, &nTry);
        if (nSrv == 0)
            nSrv = m_nCurSrv;
        // The failed try counts only on the same server: with try1.srv4 just used and try2.srv4
        // failed, try3.srv4 is next.
        int nFailedTry = m_sFailedHost[0] && m_nFailedSrv == nSrv ? m_nFailedTry : 0;
        for (int t = 1; t <= NUM_TRIES; ++t)
            if (t != nTry && t != nFailedTry)
            {
                SetURL(m_sHost, nSrv, t);
                return m_sHost;
            }
        SetURL(m_sHost, nSrv, 1);
        return m_sHost;
    }
    if (m_sGoodHost[0] && std::strcmp(m_sGoodHost, sLatest) != 0 &&
        std::strcmp(m_sGoodHost, sBefore) != 0)
        return m_sGoodHost;
    int nSrv, nTryBefore, nSrvLatest, nTryLatest;
    GetSrvTry(sBefore, &nSrv, &nTryBefore);
    GetSrvTry(sLatest, &nSrvLatest, &nTryLatest);
    if (nSrv == 0)
        nSrv = m_nCurSrv;
    int nFailedTry = m_sFailedHost[0] && m_nFailedSrv == nSrv ? m_nFailedTry : 0;
    for (int t = 1; t <= NUM_TRIES; ++t)
        if (t != nTryBefore && t != nTryLatest && t != nFailedTry)
        {
            SetURL(m_sHost, nSrv, t);
            return m_sHost;
        }
    // Every try of that server is used: on to the next server.
    if (m_nCurSrv == nSrv)
        IncrementCurSrv();
    SetURL(m_sHost, m_nCurSrv, 1);
    return m_sHost;
}

void CVekNetURLMgr::Success(const char* sUrl)
{
    if (!m_bInit || !sUrl)
        return;
    CopyInto(m_sGoodHost, m_nHostSize, sUrl);
    GetSrvTry(sUrl, &m_nGoodSrv, &m_nGoodTry);
    // A success on the failed host lifts that mark, or GetURL would go on avoiding its try.
    if (Same(m_sFailedHost, sUrl))
    {
        m_sFailedHost[0] = 0;
        m_nFailedSrv = m_nFailedTry = 0;
    }
}

void CVekNetURLMgr::Fail(const char* sUrl)
{
    if (!m_bInit || !sUrl)
        return;
    CopyInto(m_sFailedHost, m_nHostSize, sUrl);
    GetSrvTry(sUrl, &m_nFailedSrv, &m_nFailedTry);
    // Only a failure of the good host itself drops it; a failure elsewhere leaves it in use.
    if (Same(m_sGoodHost, sUrl))
    {
        m_sGoodHost[0] = 0;
        m_nGoodSrv = m_nGoodTry = 0;
    }
}

// The good and failed buffers stay null here, which works because Success and Fail are overridden
// to do nothing and GetURL reads only m_sHost.
bool CVekNetURLMgrFixed::Init(const char* sSuffix)
{
    if (!sSuffix)
        return false;
    Term();
    int nLen = (int)std::strlen(sSuffix);
    m_sHost = NewBuffer(nLen + 1);
    m_sSuffix = NewBuffer(nLen + 1);
    if (!m_sHost || !m_sSuffix)
    {
        CVekNetURLMgr::Term();
        return false;
    }
    std::memcpy(m_sHost, sSuffix, (size_t)nLen + 1);
    std::memcpy(m_sSuffix, sSuffix, (size_t)nLen + 1);
    m_nHostSize = nLen + 1;
    m_bInit = true;
    return true;
}

void CVekNetURLMgrFixed::Term()
{
    CVekNetURLMgr::Term();
}

const char* CVekNetURLMgrFixed::GetURL(const char* sLatest, const char* sBefore)
{
    return m_bInit ? m_sHost : nullptr;
}
