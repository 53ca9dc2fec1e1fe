#include "MacUtils/Win32/Win32.h"

#include <algorithm>

#include "platform/PlatEvents.h"
#include "platform/PlatThread.h"
#include "platform/PlatTime.h"

DWORD GetTickCount()
{
    return plat::TickMs();
}

DWORD timeGetTime()
{
    return plat::TickMs();
}

void Sleep(DWORD ms)
{
    if (!plat::IsMainThread())
    {
        plat::SleepMs(ms);
        return;
    }
    // The main thread keeps collecting native events while it waits, but
    // leaves them queued for the event loop.
    plat::CollectPlatformEvents();
    if (ms == 0)
        return;
    if (plat::IsManualClock())
    {
        plat::SleepMs(ms);
        plat::CollectPlatformEvents();
        return;
    }
    DWORD start = plat::TickMs();
    for (;;)
    {
        DWORD passed = plat::TickMs() - start;
        if (passed >= ms)
            break;
        plat::SleepMs(std::min<DWORD>(ms - passed, 5));
        plat::CollectPlatformEvents();
    }
}
