// A leaderboard reply is untrusted: any bytes read for the rank items and
// refilling a fetched table leave valid entries in order, without fault.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/HighScoreMgr.h"
#include "lib/VekNet/VekNetScores.h"

// Each input takes two paths: the static rank reader, tried with entry numbers in and out of
// range, then the table's own score reader, whose text EndGetEntriesFromServer turns into entries.
// The table is built once and kept, so a refill starts from what the last input left. A broken
// rule traps.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CHighScoreMgr* s_pTable = nullptr;
    if (!s_pTable)
    {
        s_pTable = new CHighScoreMgr;
        if (!s_pTable->Init("casual_1_daily", false, 20))
            __builtin_trap();
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    // Cuts the text at its first zero byte, where a C string ends.
    text = text.c_str();

    for (int nEntry : {-1, 0, 1, 2, 20, INT_MAX})
        for (const char* pName : {"rank", "dailyrank"})
        {
            // -7 marks the output as unwritten; entry 0 must leave it so, whatever the text holds.
            int nRank = -7;
            CVekNetScores::ReadRank(text.c_str(), pName, nEntry, &nRank);
            if (nEntry == 0 && nRank != -7)
                __builtin_trap();
        }

    s_pTable->GetNetScores()->SetInput(text.c_str());
    s_pTable->EndGetEntriesFromServer();
    const int n = s_pTable->GetNumEntries();
    if (n < 0 || n > 20)
        __builtin_trap();
    for (int i = 0; i < n; ++i)
    {
        const CHighScoreEntry* e = s_pTable->GetEntryAtIndex(i);
        if (!e->GetName()[0] || e->GetCompletionTime() < 0 ||
            (i && e->RanksBefore(*s_pTable->GetEntryAtIndex(i - 1))))
            __builtin_trap();
    }
    return 0;
}
