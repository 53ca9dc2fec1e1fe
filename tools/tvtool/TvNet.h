// The options every tvtool net command takes: --config and --connect-to.
#pragma once

#include <cstring>

#include "cpp/UtilsText.h"
#include "game/core/GameConfig.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatHttp.h"
#include "tools/tvtool/TvArgs.h"

namespace tvtool
{

// The options every net command takes; the policy is set on construction
// and put back afterwards.
struct NetSetup
{
    const char* config = nullptr;
    const char* connectTo = nullptr;

    void Declare(Args& a)
    {
        a.Text("--config", &config);
        a.Text("--connect-to", &connectTo);
    }
    // 0 or the exit status.
    int Apply(Args& a)
    {
        if (connectTo)
        {
            const char* colon = std::strrchr(connectTo, ':');
            if (!colon || colon == connectTo || !colon[1])
                return a.UsageError("--connect-to: '%s' is not ADDR:PORT", connectTo);
        }
        if (config && !g_VekInfo.LoadFromFile(config))
            return a.Fail("cannot read %s", config);
        GameConfig_ReadServers();
        GameConfig_ApplyNetPolicy();
        if (connectTo)
            plat::HttpSetConnectTo(connectTo);
        m_applied = true;
        return kExitOk;
    }
    ~NetSetup()
    {
        if (!m_applied)
            return;
        plat::HttpSetConnectTo(nullptr);
        plat::HttpSetPolicy(plat::HttpPolicy());
        GameConfig_Reset();
    }

private:
    bool m_applied = false;
};

} // namespace tvtool
