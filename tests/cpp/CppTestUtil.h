// Shared pieces of the tests of the game's helpers: items in memory behind the
// global resource access, a temporary folder, the global store from text.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "kel32/libs/rezmgr/RezDataDir.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekRez/VekRez.h"
#include "platform/PlatPrefs.h"

namespace cpptest
{

// Items by exact name; installed as g_pVekRez while it lives.
class MemRez : public CVekRez
{
public:
    MemRez() : m_pOld(g_pVekRez) { g_pVekRez = this; }
    ~MemRez() override { g_pVekRez = m_pOld; }
    MemRez(const MemRez&) = delete;
    MemRez& operator=(const MemRez&) = delete;

    std::map<std::string, std::string> items;

    bool Get(const char* pName, void** ppData, long* pnSize, char**, int*) override
    {
        auto it = pName ? items.find(pName) : items.end();
        if (it == items.end())
            return false;
        if (pnSize)
            *pnSize = (long)it->second.size();
        if (ppData && !it->second.empty())
        {
            *ppData = std::malloc(it->second.size());
            std::memcpy(*ppData, it->second.data(), it->second.size());
        }
        return true;
    }

private:
    CVekRez* m_pOld;
};

// A fresh folder under the build tree, removed at the end.
struct TempDir
{
    std::filesystem::path path;
    explicit TempDir(const char* name)
        : path(std::filesystem::path(TV_BINARY_DIR) / "cpptest" / name)
    {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    void Write(const std::string& name, const std::string& text) const
    {
        std::filesystem::path p = path / name;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
};

// The data folder set for the life of the object.
struct DataDir
{
    explicit DataDir(const std::filesystem::path& p) { RezData_SetDataDir(p.c_str()); }
    ~DataDir() { RezData_SetDataDir(nullptr); }
};

// Empties a store (the global one is never destroyed between tests).
inline void ClearStore(CVekInfo& info)
{
    while (CVekBaseListElem* p = info.GetTypes().GetFirst())
    {
        info.GetTypes().Delete(p);
        delete static_cast<CVekInfoType*>(p);
    }
}

inline void LoadStore(CVekInfo& info, const std::string& text)
{
    ClearStore(info);
    info.LoadFromBuf(text.data(), (long)text.size());
}

} // namespace cpptest

namespace cpptest
{

// A preferences file of its own for the life of the object.
struct PrefsFile
{
    TempDir dir;
    explicit PrefsFile(const char* name) : dir(name)
    {
        plat::PrefsSetFilePath((dir.path / "prefs").c_str());
    }
    ~PrefsFile() { plat::PrefsSetFilePath(nullptr); }
};

} // namespace cpptest
