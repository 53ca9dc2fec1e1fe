// Settings bytes as the profiles' store: loaded, made current, saved and
// loaded again. Every GUID can name a saved game, every name fits 17 bytes
// without ending inside a character, and the second load gives the same
// profiles.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "game/levels/User.h"
#include "lib/VekStd/VekUtf.h"
#include "platform/PlatPrefs.h"
#include "tests/fuzz/FuzzTempFolder.h"

namespace
{

const char* const kIni = "Tovarra5.ini";

bool NoAccount(std::string*)
{
    return false;
}

void Check(const CUser& user)
{
    if (!CUser::IsGuidUsable(user.GetGuid()))
        __builtin_trap();
    for (const char* p : {user.GetName(), user.GetScoreName(), user.GetSubmitName()})
        if (std::strlen(p) > 17 || VekUtf8Length(p) < 0)
            __builtin_trap();
}

void CheckAll()
{
    for (int i = 0; i < g_UserMgr.GetNumUsers(); i++)
        Check(*g_UserMgr.GetUserAt(i));
}

void Append(const char* pSection, const char* pKey, const char* pValue, void* pContext)
{
    std::string& text = *static_cast<std::string*>(pContext);
    text.append(pSection).append(":").append(pKey).append("=").append(pValue).append("\n");
}

std::string Dump()
{
    std::string text;
    g_UserMgr.WriteKeys(g_User.GetGuid(), Append, &text);
    return text;
}

// A settings file of its own, in memory where the system has a folder for it,
// made the store's file once; the folder goes at exit.
const std::string& PrefsPath()
{
    static std::string path;
    if (path.empty())
    {
        path = tvfuzz::MakeTempFolder("profiles") + "/prefs";
        plat::PrefsSetFilePath(path.c_str());
        g_pfnUserAccountName = NoAccount;
        std::atexit(
            []
            {
                std::error_code e;
                std::filesystem::remove_all(std::filesystem::path(path).parent_path(), e);
            });
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = PrefsPath();
    // The input alone: no kept copy of an earlier input stands in for it.
    std::remove((path + PLAT_PREFS_COPY_SUFFIX).c_str());
    std::remove((path + PLAT_PREFS_LAST_SUFFIX).c_str());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    if (size)
        std::fwrite(data, 1, size, f);
    std::fclose(f);
    plat::PrefsReload();

    g_User.Clear();
    g_UserMgr.Init();
    int nUsers = g_UserMgr.Load(kIni);
    if (nUsers < 0 || nUsers > USER_MAX_USERS)
        __builtin_trap();
    CheckAll();
    g_UserMgr.UpdateDefaultUser();
    CheckAll();
    Check(g_User);
    std::string saved = Dump();
    g_UserMgr.Save(kIni, g_User.GetGuid());

    plat::PrefsReload();
    g_User.Clear();
    g_UserMgr.Init();
    g_UserMgr.Load(kIni);
    CheckAll();
    if (Dump() != saved)
        __builtin_trap();
    // Nothing of this input stays in memory: every input frees what it made,
    // so the leak check runs only where memory really stays.
    plat::PrefsReload();
    g_User.Clear();
    g_UserMgr.Init();
    return 0;
}
