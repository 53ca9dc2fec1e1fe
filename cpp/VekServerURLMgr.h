// Server host names handed out in rotation between a primary and a secondary
// set of one domain: "primary%i.%s" and "secondary%i.%s".
#pragma once

class VekServerURLMgr
{
public:
    VekServerURLMgr();
    ~VekServerURLMgr();

    VekServerURLMgr(const VekServerURLMgr&) = delete;
    VekServerURLMgr& operator=(const VekServerURLMgr&) = delete;

    bool Init(const char* pDomain, int nPrimaryTries, int nSecondaryTries, int nNumPrimary,
              int nNumSecondary);
    void Term();
    // The next host name (valid until the next call), or null before Init.
    char* getNextURL();

private:
    void Clear();
    void Switch(bool bToSecondary);

    char* m_pDomain;
    char* m_pHostName;
    int m_nHostNameSize;
    int m_nPrimaryTries;
    int m_nSecondaryTries;
    int m_nNumPrimary;
    int m_nNumSecondary;
    bool m_bOnSecondary;
    int m_nTriesInSet;
    int m_nResumePrimary;
    int m_nResumeSecondary;
    int m_nCurrentCount;
    int m_nCurrentTries;
    int m_nCurrentIndex;
    bool m_bInit;
};
