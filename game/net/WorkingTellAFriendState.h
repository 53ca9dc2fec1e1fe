// The tell-a-friend progress box (WORKINGTELLAFRIEND_STATE_ID, "WORKINGTELLAFRIEND"): a check
// request through a private server queue names the host that takes the mail,
// then the tell-a-friend request goes there as a polled request on the main
// thread and its reply says how many mails were sent.
#pragma once

#include <cstddef>

#include "game/net/WorkingNetCommBaseState.h"
#include "lib/VekNet/VekHTTPPost.h"
#include "lib/VekNet/VekServerPost.h"

#define TELLFRIEND_VALUE_SIZE 256

class CWorkingTellAFriendState : public CWorkingNetCommBaseState
{
public:
    CWorkingTellAFriendState();
    ~CWorkingTellAFriendState() override;

    bool StartComm() override;
    bool CancelComm() override;
    bool UpdateComm() override;

    static bool GetCanceled() { return m_bCanceled; }
    bool IsCheckPhase() const { return m_bCheckPhase; }
    // The check request is still on its way.
    bool IsCheckWorking();
    const char* GetSendHost() const { return m_sSendHost; }

    // The check reply: "retval=ok&check=ok", nine characters, then the host
    // that takes the mail. Only a host name (letters, digits, "-", "." and
    // an optional ":port") the transfer policy admits is taken; false for
    // anything else.
    static bool ReadCheckReply(const char* pReply, char* pHost, size_t nHostSize);
    // The send reply: "retval=ok", ten characters, then the number of mails
    // sent (0 without digits); false when it does not begin so.
    static bool ReadSendReply(const char* pReply, int* pnSent);
    // The request bodies of the values in the statics below.
    static void BuildCheckBody(char* pOut, size_t nSize);
    static void BuildSendBody(char* pOut, size_t nSize);

    // The request values, escaped; an empty friend is left out.
    static char m_sFromName[TELLFRIEND_VALUE_SIZE];
    static char m_sFromEMail[TELLFRIEND_VALUE_SIZE];
    static char m_sToEMail1[TELLFRIEND_VALUE_SIZE];
    static char m_sToEMail2[TELLFRIEND_VALUE_SIZE];
    static char m_sToEMail3[TELLFRIEND_VALUE_SIZE];
    static char m_sToEMail4[TELLFRIEND_VALUE_SIZE];
    static bool m_bCanceled;
    static int m_nNumEMailsSent;

private:
    void EndCheck();

    CVekServerPost m_ServerPost;
    CVekServerPostTracker* m_pCheckTracker;
    CVekHTTPPost m_HTTPPost;
    bool m_bCheckPhase;
    char m_sSendHost[TELLFRIEND_VALUE_SIZE];
};

void WorkingTellAFriendState_Register();
