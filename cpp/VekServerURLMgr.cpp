/*
 * Hands out numbered host names of one domain: a run of primary ones, then a run of secondary
 * ones, and back. Init sets the run lengths and server counts, and each getNextURL call counts as
 * one try. Both sets remember their last index, so a later run goes on where the earlier one
 * stopped.
 */
#include "cpp/VekServerURLMgr.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

VekServerURLMgr::VekServerURLMgr()
{
    Clear();
}

VekServerURLMgr::~VekServerURLMgr()
{
    Term();
}

void VekServerURLMgr::Clear()
{
    m_pDomain = nullptr;
    m_pHostName = nullptr;
    m_nHostNameSize = 0;
    m_nPrimaryTries = m_nSecondaryTries = 0;
    m_nNumPrimary = m_nNumSecondary = 0;
    m_bOnSecondary = false;
    m_nTriesInSet = 0;
    m_nResumePrimary = m_nResumeSecondary = 0;
    m_nCurrentCount = m_nCurrentTries = m_nCurrentIndex = 0;
    m_bInit = false;
}

bool VekServerURLMgr::Init(const char* pDomain, int nPrimaryTries, int nSecondaryTries,
                           int nNumPrimary, int nNumSecondary)
{
    // Tested before Term, so a refused call leaves an earlier setup working.
    if (!pDomain || nPrimaryTries < 1 || nSecondaryTries < 0 || nNumPrimary < 1 ||
        nNumSecondary < 0 || (nSecondaryTries > 0 && nNumSecondary < 1))
        return false;
    Term();
    size_t n = std::strlen(pDomain);
    m_pDomain = static_cast<char*>(std::malloc(n + 1));
    // The 32 extra bytes cover "secondary", up to ten digits, the dot and the terminator, 21 in
    // all.
    m_pHostName = static_cast<char*>(std::malloc(n + 32));
    if (!m_pDomain || !m_pHostName)
    {
        std::free(m_pDomain);
        std::free(m_pHostName);
        Clear();
        return false;
    }
    std::memcpy(m_pDomain, pDomain, n + 1);
    m_pHostName[0] = 0;
    m_nHostNameSize = (int)(n + 32);
    m_nPrimaryTries = nPrimaryTries;
    m_nSecondaryTries = nSecondaryTries;
    m_nNumPrimary = nNumPrimary;
    m_nNumSecondary = nNumSecondary;
    m_bOnSecondary = false;
    m_nTriesInSet = 0;
    m_nCurrentCount = nNumPrimary;
    m_nCurrentTries = nPrimaryTries;
    std::srand((unsigned)std::time(nullptr));
    // Random in 1..count; the first name uses the index after it.
    m_nResumePrimary = std::rand() % nNumPrimary + 1;
    m_nResumeSecondary = nNumSecondary > 0 ? std::rand() % nNumSecondary + 1 : 0;
    m_nCurrentIndex = m_nResumePrimary;
    m_bInit = true;
    return true;
}

void VekServerURLMgr::Term()
{
    if (!m_bInit)
        return;
    std::free(m_pDomain);
    std::free(m_pHostName);
    Clear();
}

// The index of the set being left is saved before the other set's is loaded.
void VekServerURLMgr::Switch(bool bToSecondary)
{
    if (bToSecondary)
        m_nResumePrimary = m_nCurrentIndex;
    else
        m_nResumeSecondary = m_nCurrentIndex;
    m_bOnSecondary = bToSecondary;
    m_nTriesInSet = 0;
    m_nCurrentCount = bToSecondary ? m_nNumSecondary : m_nNumPrimary;
    m_nCurrentTries = bToSecondary ? m_nSecondaryTries : m_nPrimaryTries;
    m_nCurrentIndex = bToSecondary ? m_nResumeSecondary : m_nResumePrimary;
}

// With 2 primary and 1 secondary tries, 3 and 2 servers and start indexes 3 and 1, the names run
// primary1, primary2, secondary2, primary3. The buffer belongs to the object and is overwritten by
// the next call.
char* VekServerURLMgr::getNextURL()
{
    if (!m_bInit)
        return nullptr;
    if (!m_bOnSecondary && m_nTriesInSet >= m_nPrimaryTries)
        Switch(true);
    else if (m_bOnSecondary && m_nTriesInSet >= m_nSecondaryTries)
        Switch(false);
    m_nTriesInSet++;
    // Numbering starts at 1, so the index wraps from the count to 1.
    m_nCurrentIndex = m_nCurrentIndex >= m_nCurrentCount ? 1 : m_nCurrentIndex + 1;
    std::snprintf(m_pHostName, (size_t)m_nHostNameSize,
                  m_bOnSecondary ? "secondary%i.%s" : "primary%i.%s", m_nCurrentIndex, m_pDomain);
    return m_pHostName;
}
