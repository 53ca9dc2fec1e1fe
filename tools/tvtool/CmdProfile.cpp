// tvtool profile: the player profiles as the start-up loads them.
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "game/levels/User.h"
#include "platform/PlatDirs.h"
#include "platform/PlatPrefs.h"

namespace
{

// Used for loading and for saving alike, so both go to the same profile file name.
const char* const kIni = "Tovarra5.ini";
// Kept at file level because the account hook is a plain function pointer that carries no data of
// its own; GivenAccount reads the name from here.
std::string s_account;

// The hook for a run without --account: false reports that there is no name, and the string is
// left untouched.
bool NoAccount(std::string*)
{
    return false;
}

bool GivenAccount(std::string* p)
{
    *p = s_account;
    return true;
}

// Called by WriteKeys for each key; printing takes the place of storing, and the context pointer
// is not needed.
void PrintKey(const char* pSection, const char* pKey, const char* pValue, void*)
{
    std::printf("[%s] %s = %s\n", pSection, pKey, pValue);
}

// What a run changes, put back when it ends (tests run it in-process).
class RunScope
{
public:
    // Remembers the account hook at construction, so a scope must exist before LoadProfiles
    // replaces the hook.
    RunScope() : m_pfnAccount(g_pfnUserAccountName) {}
    ~RunScope()
    {
        g_pfnUserAccountName = m_pfnAccount;
        // The path is reset only if this run set one, which leaves a path chosen by the caller in
        // place.
        if (m_bPrefs)
            plat::PrefsSetFilePath(nullptr);
    }
    bool m_bPrefs = false;

private:
    bool (*m_pfnAccount)(std::string*);
};

// The settings file, then the profiles as the start-up loads them. False
// for a usage error (the message is given).
bool LoadProfiles(tvtool::Args& a, int nArgs, RunScope& scope)
{
    const char* pHome = nullptr;
    const char* pPrefs = nullptr;
    const char* pAccount = nullptr;
    a.Text("--home", &pHome).Text("--prefs", &pPrefs).Text("--account", &pAccount);
    if (!a.Parse(nArgs, nArgs))
        return false;
    // Each of the two options names a settings file, so together they would contradict each other.
    if (pHome && pPrefs)
    {
        a.UsageError("give at most one of --home and --prefs");
        return false;
    }
    scope.m_bPrefs = pHome || pPrefs;
    if (pHome)
    {
        // The literals join at compile time; --home /tmp/h gives a path that starts with
        // /tmp/h/config/.
        std::string path = std::string(pHome) + "/config/" PLAT_APP_FOLDER "/" PLAT_PREFS_FILE_NAME;
        plat::PrefsSetFilePath(path.c_str());
    }
    else if (pPrefs)
        plat::PrefsSetFilePath(pPrefs);
    if (pAccount)
        s_account = pAccount;
    // The hook is set on every run, not only with --account, so the real login name never slips
    // into the output.
    g_pfnUserAccountName = pAccount ? GivenAccount : NoAccount;
    // Order matters: the settings path and the hook are already in place, the current user is
    // emptied, and the default user is updated only after the stored profiles have been loaded.
    g_User.Clear();
    g_UserMgr.Init();
    g_UserMgr.Load(kIni);
    g_UserMgr.UpdateDefaultUser();
    return true;
}

// Gives null instead of an empty GUID when no profile is current; WriteKeys and Save are both
// called with it.
const char* CurrentGuid()
{
    return g_User.GetGuid()[0] ? g_User.GetGuid() : nullptr;
}

int RunPrint(tvtool::Args& a)
{
    RunScope scope;
    if (!LoadProfiles(a, 0, scope))
        return tvtool::kExitUsage;
    g_UserMgr.WriteKeys(CurrentGuid(), PrintKey, nullptr);
    // Stays -1 when no slot has the current user's GUID. With equal GUIDs the last slot is the one
    // printed.
    int nCurrent = -1;
    for (int i = 0; i < g_UserMgr.GetNumUsers(); i++)
        if (std::strcmp(g_UserMgr.GetUserAt(i)->GetGuid(), g_User.GetGuid()) == 0)
            nCurrent = i;
    std::printf("current %i %s\n", nCurrent, g_User.GetName());
    return tvtool::kExitOk;
}

int RunResave(tvtool::Args& a)
{
    RunScope scope;
    if (!LoadProfiles(a, 1, scope))
        return tvtool::kExitUsage;
    // The switch to OUT must wait until loading is done, since before it the path still names the
    // source.
    plat::PrefsSetFilePath(a[0]);
    g_UserMgr.Save(kIni, CurrentGuid());
    // Empty settings mean that nothing was saved; that counts as a failure, and no sync is tried.
    bool bStored = plat::PrefsCount() > 0 && plat::PrefsSync();
    // OUT is now the settings path even if neither --home nor --prefs was given, so the scope has
    // to reset it in any case.
    scope.m_bPrefs = true;
    return bStored ? tvtool::kExitOk : a.Fail("cannot write %s", a[0]);
}

} // namespace

TV_COMMAND("profile print", "[--home DIR | --prefs FILE] [--account NAME]",
           "load the player profiles as the start-up does and print \"Misc\", each slot's\n"
           "keys in order as they would be saved, and \"current SLOT NAME\"\n"
           "--home: the XDG folders' base (as tvtool game); --prefs: the settings file;\n"
           "--account: the login account's name for a first profile (default none).",
           RunPrint);
TV_COMMAND("profile resave", "[--home DIR | --prefs FILE] [--account NAME] OUT",
           "load the player profiles as the start-up does and save them into the settings\n"
           "file OUT (which then holds only them)",
           RunResave);
