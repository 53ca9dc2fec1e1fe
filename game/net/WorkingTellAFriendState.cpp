/*
 * Runs a two-step exchange, one step a frame, driven by the base class through StartComm,
 * UpdateComm and CancelComm. StartComm queues the check request; once its reply is in, UpdateComm
 * reads the host out of it, ends the queue and posts the mail request to that host. Both steps
 * share the static buffers of the base, so one step must be over before the next reuses them. Each
 * way out sets WORKING_SUBSTATE_DONE, and the outcome stays in the statics m_bCanceled and
 * m_nNumEMailsSent. The request values must be filled in before the exchange starts.
 */
#include "game/net/WorkingTellAFriendState.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "cpp/UtilsText.h"
#include "game/core/GameConfig.h"
#include "game/core/GameOptions.h"
#include "game/core/StateMgr.h"
#include "platform/PlatHttp.h"

char CWorkingTellAFriendState::m_sFromName[TELLFRIEND_VALUE_SIZE];
char CWorkingTellAFriendState::m_sFromEMail[TELLFRIEND_VALUE_SIZE];
char CWorkingTellAFriendState::m_sToEMail1[TELLFRIEND_VALUE_SIZE];
char CWorkingTellAFriendState::m_sToEMail2[TELLFRIEND_VALUE_SIZE];
char CWorkingTellAFriendState::m_sToEMail3[TELLFRIEND_VALUE_SIZE];
char CWorkingTellAFriendState::m_sToEMail4[TELLFRIEND_VALUE_SIZE];
// Static so that the outcome can still be read after the box object is gone; StartComm resets both
// for the next run.
bool CWorkingTellAFriendState::m_bCanceled;
int CWorkingTellAFriendState::m_nNumEMailsSent;

namespace
{

const char kServlet[] = "VekTellAFriendServer/VekTellAFriendServer";
const char kCheckOk[] = "retval=ok&check=ok";
// The 18 characters of kCheckOk plus nine more: the host begins at index 27.
const size_t kHostAt = 27;
const char kSendOk[] = "retval=ok";
// The 9 characters of kSendOk plus ten more: the count begins at index 19.
const size_t kCountAt = 19;
const int kTimeOut = 60;

CVekGameState* MakeWorkingTellAFriend()
{
    return new CWorkingTellAFriendState;
}

} // namespace

CWorkingTellAFriendState::CWorkingTellAFriendState() : m_pCheckTracker(nullptr), m_bCheckPhase(true)
{
    m_sSendHost[0] = 0;
}

// Ending the queue and the request stops whatever still runs.
CWorkingTellAFriendState::~CWorkingTellAFriendState()
{
    m_ServerPost.Term();
    m_HTTPPost.Term();
}

// Empties pHost first, so a refused reply leaves an empty host, and copies only after each test
// has passed. With "example.com:8080" at index 27, nName is 11, the colon and four digits bring n
// to 16, and the text must end there.
bool CWorkingTellAFriendState::ReadCheckReply(const char* pReply, char* pHost, size_t nHostSize)
{
    if (nHostSize < 1)
        return false;
    pHost[0] = 0;
    if (!pReply || std::strncmp(pReply, kCheckOk, sizeof(kCheckOk) - 1) != 0 ||
        std::strlen(pReply) <= kHostAt)
        return false;
    const char* p = pReply + kHostAt;
    size_t nName = 0;
    while (std::isalnum((unsigned char)p[nName]) || p[nName] == '-' || p[nName] == '.')
        ++nName;
    size_t n = nName;
    if (p[n] == ':')
    {
        // A colon needs one to five digits behind it; a bare colon refuses the whole reply.
        size_t nDigits = 0;
        while (std::isdigit((unsigned char)p[n + 1 + nDigits]))
            ++nDigits;
        if (nDigits < 1 || nDigits > 5)
            return false;
        n += 1 + nDigits;
    }
    // Anything left behind the host refuses the reply, and n must stay below nHostSize to leave
    // room for the terminator.
    if (nName == 0 || p[n] != 0 || n >= nHostSize)
        return false;
    // The policy is asked about the name alone, without the port, while the copy below keeps the
    // port.
    if (!plat::HttpHostMatches(plat::HttpGetPolicy().allow, std::string(p, nName)))
        return false;
    std::memcpy(pHost, p, n);
    pHost[n] = 0;
    return true;
}

bool CWorkingTellAFriendState::ReadSendReply(const char* pReply, int* pnSent)
{
    *pnSent = 0;
    if (!pReply || std::strncmp(pReply, kSendOk, sizeof(kSendOk) - 1) != 0)
        return false;
    if (std::strlen(pReply) > kCountAt)
    {
        // Digits are dropped once n has reached 100000000, so the result has at most nine digits
        // and fits an int: "1234567890" gives 123456789.
        long long n = 0;
        for (const char* p = pReply + kCountAt;
             p < pReply + kCountAt + 63 && std::isdigit((unsigned char)*p); ++p)
            n = n < 100000000 ? n * 10 + (*p - '0') : n;
        *pnSent = (int)n;
    }
    return true;
}

void CWorkingTellAFriendState::BuildCheckBody(char* pOut, size_t nSize)
{
    std::snprintf(pOut, nSize, "action=check&version=%s&installguid=%s&language=%s&region=%s",
                  g_Config.sVersionStringWithTimeStamp, g_Options.sAppGuid, g_Config.sLanguage,
                  g_Config.sRegion);
}

void CWorkingTellAFriendState::BuildSendBody(char* pOut, size_t nSize)
{
    std::string s = std::string("action=tellfriend&game=tvr5&name=") + m_sFromName +
                    "&fromemail=" + m_sFromEMail;
    const char* const aTo[4] = {m_sToEMail1, m_sToEMail2, m_sToEMail3, m_sToEMail4};
    // The key keeps the number of its slot: with the second friend empty the body carries toemail1
    // and toemail3, not a renumbered toemail2.
    for (int i = 0; i < 4; ++i)
        if (aTo[i][0])
            s += "&toemail" + std::to_string(i + 1) + "=" + aTo[i];
    s += std::string("&version=") + g_Config.sVersionStringWithTimeStamp +
         "&installguid=" + g_Options.sAppGuid + "&language=" + g_Config.sLanguage +
         "&region=" + g_Config.sRegion;
    Vek_StrCopy(pOut, nSize, s.c_str());
}

bool CWorkingTellAFriendState::IsCheckWorking()
{
    return m_bCheckPhase && m_pCheckTracker &&
           m_ServerPost.GetState(m_pCheckTracker) == VekServerPost_Working;
}

// Clears the tracker along with the queue it came from, so IsCheckWorking does not ask about a
// request that has ended.
void CWorkingTellAFriendState::EndCheck()
{
    m_ServerPost.Term();
    m_pCheckTracker = nullptr;
}

bool CWorkingTellAFriendState::StartComm()
{
    m_nNumEMailsSent = 0;
    m_bCanceled = false;
    m_bCheckPhase = true;
    m_ServerPost.Init();
    // Zeroed before the request so that nothing of an earlier reply can be read as this one.
    std::memset(m_sResponse, 0, sizeof(m_sResponse));
    BuildCheckBody(m_sBuf, sizeof(m_sBuf));
    if (m_ServerPost.Post(g_Config.sTellFriendServerBase, kServlet, m_sBuf, 0, m_sResponse,
                          (int)sizeof(m_sResponse), &m_pCheckTracker, 0, kTimeOut, 3, 5, nullptr))
    {
        SetSubState(WORKING_SUBSTATE_WORKING);
        return true;
    }
    EndCheck();
    SetSubState(WORKING_SUBSTATE_DONE);
    return false;
}

// Returns true while a step is running and, at the end, whether the mail request succeeded. If
// either step fails, m_nNumEMailsSent keeps the 0 from StartComm.
bool CWorkingTellAFriendState::UpdateComm()
{
    if (m_bCheckPhase)
    {
        const int nState = m_ServerPost.GetState(m_pCheckTracker);
        if (nState == VekServerPost_Working)
            return true;
        // The reply may fill the buffer to its last byte; the readers need a terminated string.
        m_sResponse[sizeof(m_sResponse) - 1] = 0;
        if (nState != VekServerPost_Done ||
            !ReadCheckReply(m_sResponse, m_sSendHost, sizeof(m_sSendHost)))
        {
            EndCheck();
            SetSubState(WORKING_SUBSTATE_DONE);
            return false;
        }
        m_bCheckPhase = false;
        // The queue was given m_sResponse to write to, so it is ended before the buffer is cleared
        // for the second reply. The host is already copied to m_sSendHost by then.
        EndCheck();
        m_HTTPPost.Init(m_sSendHost, kServlet, 2, kTimeOut);
        BuildSendBody(m_sEncrypt, sizeof(m_sEncrypt));
        std::memset(m_sResponse, 0, sizeof(m_sResponse));
        m_HTTPPost.Post(m_sEncrypt, (uint32_t)std::strlen(m_sEncrypt), m_sResponse,
                        (uint32_t)sizeof(m_sResponse));
        return true;
    }
    // This request advances only when it is polled, so it needs the call each frame before its
    // state is read.
    m_HTTPPost.Update();
    const int nState = m_HTTPPost.GetState();
    if (CVekHTTPPost::IsStateWaiting(nState))
        return true;
    m_sResponse[sizeof(m_sResponse) - 1] = 0;
    int nSent = 0;
    const bool bOk = CVekHTTPPost::IsStateCompleted(nState) && ReadSendReply(m_sResponse, &nSent);
    if (bOk)
        m_nNumEMailsSent = nSent;
    m_HTTPPost.Term();
    SetSubState(WORKING_SUBSTATE_DONE);
    return bOk;
}

bool CWorkingTellAFriendState::CancelComm()
{
    if (m_bCheckPhase)
        EndCheck();
    else
        m_HTTPPost.Term();
    // Must come before DoExit, which cancels an exchange that is still running and would otherwise
    // call back into this method.
    SetSubState(WORKING_SUBSTATE_DONE);
    m_bCanceled = true;
    DoExit();
    return true;
}

void WorkingTellAFriendState_Register()
{
    CStateMgr::SetCreateFn(WORKINGTELLAFRIEND_STATE_ID, MakeWorkingTellAFriend);
}
