/*
 * Finds the folder that holds the program's data by trying candidates in a fixed order, and
 * explains a failed search. An option or environment variable that is set ends the search even
 * when its folder is missing, so a mistyped path is reported and not silently replaced by another
 * folder. The option is shared state behind a mutex; an empty string stands both for no option and
 * for no folder found.
 */
#include "kel32/libs/rezmgr/RezDataDir.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "platform/PlatResources.h"

#ifndef TV_INSTALL_DATADIR
#define TV_INSTALL_DATADIR "/usr/local/share/tovarra5/"
#endif

namespace fs = std::filesystem;

namespace
{

std::mutex s_lock;
std::string s_option;

std::string WithSlash(std::string s)
{
    // An empty string stays empty, since a bare "/" would turn no folder into the root folder.
    if (!s.empty() && s.back() != '/')
        s += '/';
    return s;
}

bool IsDir(const std::string& s)
{
    std::error_code ec;
    return !s.empty() && fs::is_directory(fs::path(s), ec);
}

std::string ProgramDir()
{
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty())
        return std::string();
    return WithSlash(exe.parent_path().string());
}

} // namespace

void RezData_SetDataDir(const char* pPath)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_option = pPath ? WithSlash(pPath) : std::string();
}

std::string RezData_GetDataDir()
{
    {
        std::lock_guard<std::mutex> guard(s_lock);
        if (!s_option.empty())
            return IsDir(s_option) ? s_option : std::string();
    }
    const char* pEnv = std::getenv("TOVARRA5_DATA");
    if (pEnv && pEnv[0])
        return IsDir(pEnv) ? WithSlash(pEnv) : std::string();
    std::string s = plat::ResourceDir();
    if (IsDir(s))
        return WithSlash(s);
    std::string sProgram = ProgramDir();
    if (!sProgram.empty())
    {
        if (IsDir(sProgram + "data"))
            return sProgram + "data/";
        if (IsDir(sProgram + "../share/tovarra5"))
            return sProgram + "../share/tovarra5/";
    }
    return IsDir(TV_INSTALL_DATADIR) ? WithSlash(TV_INSTALL_DATADIR) : std::string();
}

std::string RezData_GetDataDirProblem()
{
    // This call must come before the lock is taken: it locks s_lock itself, and a std::mutex
    // cannot be locked twice by one thread.
    if (!RezData_GetDataDir().empty())
        return std::string();
    {
        std::lock_guard<std::mutex> guard(s_lock);
        if (!s_option.empty())
            return "the data folder given by --data is not a folder: " + s_option;
    }
    const char* pEnv = std::getenv("TOVARRA5_DATA");
    if (pEnv && pEnv[0])
        return std::string("TOVARRA5_DATA names no folder: ") + pEnv;
    return "no data folder was found (set TOVARRA5_DATA or give --data)";
}
