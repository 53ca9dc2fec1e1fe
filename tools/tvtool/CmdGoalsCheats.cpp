// tvtool goals cheats: keys typed at given ticks into the cheat-code manager.
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

#include "game/core/CheatMgr.h"
#include "game/core/GameMgr.h"
#include "platform/PlatTime.h"
#include "tools/tvtool/TvArgs.h"

namespace
{

// "K@T": a key at a tick. K is one character (its code: letters as 65-90,
// digits as 48-57) or a decimal key code of two or more digits.
bool ParseKey(const std::string& item, int& nKey, uint32_t& dwTick)
{
    // The last '@' is the separator, so the key may be '@' itself: "@@5" is that key at tick 5. A
    // missing key or tick is refused.
    size_t at = item.rfind('@');
    if (at == std::string::npos || at == 0 || at + 1 >= item.size())
        return false;
    std::string key = item.substr(0, at), tick = item.substr(at + 1);
    char* pEnd = nullptr;
    unsigned long t = std::strtoul(tick.c_str(), &pEnd, 10);
    // strtoul accepts a minus sign and wraps the value round, so the sign is tested apart. The
    // upper limit keeps the tick within 32 bits for the cast.
    if (*pEnd || tick[0] == '-' || t > 0xFFFFFFFFul)
        return false;
    dwTick = (uint32_t)t;
    // A single character is taken by its code even when it is a digit: "5@10" is key 53, while
    // "65@10" is key 65, the same as "A@10".
    if (key.size() == 1)
    {
        nKey = (unsigned char)key[0];
        return true;
    }
    long n = std::strtol(key.c_str(), &pEnd, 10);
    if (*pEnd || n < 0 || n > 65535)
        return false;
    nKey = (int)n;
    return true;
}

// goals cheats --keys "K@T ..." [--load HEX]
int RunCheats(tvtool::Args& a)
{
    const char* pKeys = nullptr;
    a.Text("--keys", &pKeys);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    if (!pKeys)
        return a.UsageError("give --keys \"K@T ...\"");
    std::stringstream ss(pKeys);
    std::string item;
    bool bFirst = true;
    // The clock starts at 0 and is moved by hand, so the ticks of the script do not depend on real
    // time.
    plat::SetManualClock(true, 0);
    // Commands left in the queue would otherwise be printed as if the first key had posted them.
    g_GameMgr.ClearQueue();
    g_CheatMgr.Init(nullptr);
    uint32_t dwNow = 0;
    int rc = tvtool::kExitOk;
    while (ss >> item)
    {
        int nKey = 0;
        uint32_t dwTick = 0;
        // Equal ticks are allowed, an earlier one is not. The difference taken below is unsigned
        // and would wrap to a huge step.
        if (!ParseKey(item, nKey, dwTick) || (!bFirst && dwTick < dwNow))
        {
            rc = a.UsageError("--keys: '%s' is not KEY@TICK in order", item.c_str());
            break;
        }
        // The clock takes a step, not a time: "A@100 B@250" advances it by 100 and then by 150. It
        // must move before the key goes down.
        plat::AdvanceManualClock(dwTick - dwNow);
        dwNow = dwTick;
        bFirst = false;
        g_CheatMgr.OnKeyDown(nKey);
        for (size_t i = 0; const CGameMgr::_Command* p = g_GameMgr.GetQueuedCommand(i); i++)
            std::printf("@%u command %u cheater %d\n", dwNow, p->dwId, g_CheatMgr.IsCheater());
        // Emptied after each key, so that the next key lists only its own commands.
        g_GameMgr.ClearQueue();
    }
    // A bad item skips the record but not the clean-up below, which restores the normal clock.
    if (rc == tvtool::kExitOk)
    {
        unsigned char rec[CHEAT_RECORD_SIZE];
        g_CheatMgr.Save(rec);
        std::printf("cheater %d record %02x%02x%02x%02x\n", g_CheatMgr.IsCheater(), rec[0], rec[1],
                    rec[2], rec[3]);
    }
    g_CheatMgr.Term();
    plat::SetManualClock(false);
    return rc;
}

} // namespace

TV_COMMAND("goals cheats", "--keys \"K@T ...\"",
           "type keys into the cheat-code manager at given ticks\n"
           "Each K@T is a key (one character: its code, letters as 65-90, digits as 48-57; or a\n"
           "decimal key code such as 32 for space) typed at tick T ms, ticks in order. Prints\n"
           "each command posted with its tick and the cheater mark, then the mark's record.",
           RunCheats);
