// A stored score table is untrusted: any bytes as the settings value load
// without fault into a sorted table of valid entries, and as item text read
// through every typed reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "game/core/HighScoreMgr.h"
#include "lib/VekEncrypt/VekEncrypt.h"
#include "lib/VekNet/VekNetScores.h"
#include "lib/VekNet/VekServerPost.h"
#include "platform/PlatPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CHighScoreMgr* s_pTable = nullptr;
    if (!s_pTable)
    {
        plat::PrefsSetFilePath("/nonexistent/scorecache.prefs");
        s_pTable = new CHighScoreMgr;
        if (!s_pTable->Init("casual_1", false, 25))
            __builtin_trap();
    }
    std::string text(reinterpret_cast<const char*>(data), size);
    text = text.c_str();

    // As the stored value, plain and scrambled.
    static char s_szScrambled[VEKNETSCORES_SCRAMBLE_SIZE];
    for (int nPass = 0; nPass < 2; ++nPass)
    {
        const char* pValue = text.c_str();
        if (nPass == 1)
        {
            if (text.empty() ||
                !vekEncryptToHTTPString(text.c_str(), s_szScrambled, sizeof(s_szScrambled), 0))
                break;
            pValue = s_szScrambled;
        }
        if (!plat::PrefsSet("Scores:casual_1", pValue))
            continue;
        int n = s_pTable->LoadEntries("", "");
        if (n < 0 || n > 25)
            __builtin_trap();
        for (int i = 0; i < n; ++i)
        {
            const CHighScoreEntry* e = s_pTable->GetEntryAtIndex(i);
            if (!e->GetName()[0] || e->GetCompletionTime() < 0 ||
                (i && e->RanksBefore(*s_pTable->GetEntryAtIndex(i - 1))))
                __builtin_trap();
        }
    }

    // As item text.
    CVekNetScores* p = s_pTable->GetNetScores();
    p->SetInput(text.c_str());
    char sz[64];
    p->GetEntryItem(1, "name", sz, sizeof(sz));
    p->GetEntryItemInt(1, "completiontime", 0);
    p->GetEntryItemInt64(2, "gameend", 0);
    p->GetEntryItemBool(1, "x", false);
    p->GetInputItem("rank", sz, sizeof(sz));
    return 0;
}
