// The information files as the game takes them at start: parts of the input
// separated by NUL bytes stand for game.vkf, language.vkf, the language pack
// and the character translation table of the archive. The configuration is
// loaded (servers, the transfer policy, build parameters, text formats), the
// translation table read, and numbers, money and times formatted with what it
// set: every text stays terminated within its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "cpp/UtilsFormat.h"
#include "game/core/GameConfig.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "lib/VekRez/VekRez.h"
#include "lib/VekStd/VekTranslate.h"
#include "platform/PlatHttp.h"

namespace
{

// The archive's information items: the parts of the current input.
class FuzzConfigRez : public CVekRez
{
public:
    std::string game, language, pack, table;

    bool Get(const char* pName, void** ppData, long* pnSize, char**, int*) override
    {
        if (!pName)
            return false;
        const std::string name = pName;
        const std::string* p = &table;
        if (name == "info\\game.vkf")
            p = &game;
        else if (name == "info\\language.vkf")
            p = &language;
        else if (name.rfind("info\\lang-", 0) == 0)
            p = &pack;
        else if (name.rfind("info\\", 0) == 0)
            return false;
        long n = (long)p->size();
        if (ppData && *ppData && pnSize && *pnSize >= 0 && *pnSize < n)
            n = *pnSize;
        if (ppData && !*ppData && n > 0)
            *ppData = std::malloc((size_t)n);
        if (ppData && *ppData && n > 0)
            std::memcpy(*ppData, p->data(), (size_t)n);
        if (pnSize)
            *pnSize = n;
        return true;
    }
};

// An empty data folder: no loose file stands in for the archive's.
const std::string& EmptyDataFolder()
{
    static std::string dir;
    if (dir.empty())
    {
        char szDir[] = "/tmp/tv-gameconfig-XXXXXX";
        if (!mkdtemp(szDir))
            __builtin_trap();
        dir = szDir;
        std::atexit(
            []
            {
                std::error_code e;
                std::filesystem::remove_all(dir, e);
            });
    }
    return dir;
}

std::string Part(const uint8_t*& p, const uint8_t* end)
{
    const uint8_t* q = p;
    while (q < end && *q)
        ++q;
    std::string s(reinterpret_cast<const char*>(p), (size_t)(q - p));
    p = q < end ? q + 1 : q;
    return s;
}

void CheckText(const char* p, size_t nSize)
{
    if (strnlen(p, nSize) >= nSize)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzConfigRez* s_pRez = new FuzzConfigRez;
    const uint8_t* p = data;
    const uint8_t* end = data + size;
    s_pRez->game = Part(p, end);
    s_pRez->language = Part(p, end);
    s_pRez->pack = Part(p, end);
    s_pRez->table = std::string(reinterpret_cast<const char*>(p), (size_t)(end - p));

    CVekRez* pOld = g_pVekRez;
    g_pVekRez = s_pRez;
    RezData_SetDataDir(EmptyDataFolder().c_str());
    GameConfig_Reset();
    GameConfig_Load();
    GameConfig_LoadTranslationTable();

    for (const char* pText :
         {g_Config.sLanguage, g_Config.sRegion, g_Config.sHighScoreServerBase,
          g_Config.sTellFriendServerBase, g_Config.sUpdateServerBase, g_Config.sNetAllow,
          g_Config.sNetPlainHttp, g_Config.sNetCaFile, g_Config.sVersionString, g_Config.sChannelID,
          g_Config.sPartnerID, g_Config.sMoreGamesUrl, g_Config.sSurveyLink, g_Config.sEmailServer})
        CheckText(pText, 1024);
    CheckText(g_Config.sVersionStringWithTimeStamp, sizeof(g_Config.sVersionStringWithTimeStamp));
    CheckText(g_sThousandsSeparator, sizeof(g_sThousandsSeparator));
    CheckText(g_sCurrencySymbol, sizeof(g_sCurrencySymbol));
    const plat::HttpPolicy policy = plat::HttpGetPolicy();
    for (const std::string& host : policy.allow)
        if (host.empty() || host.find_first_of(":/?# ") != std::string::npos)
            __builtin_trap();
    plat::HttpHostMatches(policy.allow, "try1.srv2.scores.example");

    char sz[48];
    for (int n : {0, -1, 999, 1000, 1234567, -1234567, INT32_MAX, INT32_MIN})
    {
        if (!Utils_FormatNumberStringWithCommas(sz, n, nullptr))
            __builtin_trap();
        CheckText(sz, sizeof(sz));
        if (!Utils_FormatMoneyString(sz, n))
            __builtin_trap();
        CheckText(sz, sizeof(sz));
    }
    if (!Utils_FormatTimeFromMS(sz, 0xFFFFFFFFu))
        __builtin_trap();
    CheckText(sz, sizeof(sz));
    if (g_pTranslateInput)
        for (uint16_t c : {0x0000, 0x0041, 0x00E9, 0xFFFF})
            g_pTranslateInput->FromUniCode(g_pTranslateInput->ToUniCode(c));

    plat::HttpSetPolicy(plat::HttpPolicy());
    GameConfig_Reset();
    RezData_SetDataDir(nullptr);
    g_pVekRez = pOld;
    return 0;
}
