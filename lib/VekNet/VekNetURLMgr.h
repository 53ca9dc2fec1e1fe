// Host choice of the server-request queue: the rotating hosts of a server
// domain ("try%i.srv%i.DOMAIN", servers 1 to 12, tries 1 to 3), remembering
// the last good and the last failed host, and one fixed host.
#pragma once

#include "lib/VekRandom/VekRandom.h"

class CVekNetURLMgr
{
public:
    enum
    {
        NUM_SERVERS = 12,
        NUM_TRIES = 3,
    };

    CVekNetURLMgr();
    virtual ~CVekNetURLMgr();
    CVekNetURLMgr(const CVekNetURLMgr&) = delete;
    CVekNetURLMgr& operator=(const CVekNetURLMgr&) = delete;

    // Picks the first server at random from a generator of its own. False for
    // no domain.
    virtual bool Init(const char* sSuffix);
    virtual void Term();
    // The host for the next try, given the hosts of the latest try and of the
    // one before it (null when there are none); null before Init.
    virtual const char* GetURL(const char* sLatest, const char* sBefore);
    virtual void Success(const char* sUrl);
    virtual void Fail(const char* sUrl);

    const char* GetSuffix() const { return m_sSuffix; }
    bool IsInitialized() const { return m_bInit; }
    int GetCurSrv() const { return m_nCurSrv; }
    void SetCurSrv(int nSrv);

    // The first run of digits is the try, the second the server (0 when absent).
    static void GetSrvTry(const char* sHost, int* pnSrv, int* pnTry);

protected:
    void SetURL(char* pBuf, int nSrv, int nTry);
    void IncrementCurSrv();

    char* m_sSuffix;
    int m_nCurSrv;
    char* m_sHost;
    int m_nHostSize;
    char* m_sFailedHost;
    char* m_sGoodHost;
    int m_nGoodSrv, m_nGoodTry;
    int m_nFailedSrv, m_nFailedTry;
    bool m_bInit;
    CVekRandSource m_random;
};

// One fixed host: every try goes to it.
class CVekNetURLMgrFixed : public CVekNetURLMgr
{
public:
    bool Init(const char* sSuffix) override;
    void Term() override;
    const char* GetURL(const char* sLatest, const char* sBefore) override;
    void Success(const char* sUrl) override {}
    void Fail(const char* sUrl) override {}
};
