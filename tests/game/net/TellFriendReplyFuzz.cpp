// The tell-a-friend replies are untrusted: any bytes read as the check reply
// give either nothing or a plain host name the policy admits, and as the send
// reply a count that is never negative.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/net/WorkingTellAFriendState.h"
#include "platform/PlatHttp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_bPolicy = false;
    if (!s_bPolicy)
    {
        plat::HttpPolicy p;
        p.allow = {"net.test"};
        plat::HttpSetPolicy(p);
        s_bPolicy = true;
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();

    char host[TELLFRIEND_VALUE_SIZE];
    if (CWorkingTellAFriendState::ReadCheckReply(text.c_str(), host, sizeof(host)))
    {
        const size_t n = std::strlen(host);
        if (n == 0 || n >= sizeof(host))
            __builtin_trap();
        for (size_t i = 0; i < n; ++i)
            if (!std::isalnum((unsigned char)host[i]) && !std::strchr("-.:", host[i]))
                __builtin_trap();
        std::string name(host, std::strcspn(host, ":"));
        if (!plat::HttpHostMatches({"net.test"}, name))
            __builtin_trap();
    }
    else if (host[0])
        __builtin_trap();

    int nSent = -1;
    const bool bOk = CWorkingTellAFriendState::ReadSendReply(text.c_str(), &nSent);
    if (nSent < 0 || (!bOk && nSent != 0))
        __builtin_trap();
    return 0;
}
