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
#include "tests/support/PrefsFile.h"
#include "tests/support/TempDir.h"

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
