/*
 * Keeps animation programs in a map from name to pointer and decides when each may be deleted.
 * Programs come in one at a time or from a walk over an archive folder tree, which builds names
 * from the folder path. A program pushed out of its name moves to m_Replaced and lives on until
 * Term. Removal takes entries out of the map first and then calls Release, which deletes a program
 * only when neither container holds it.
 */
#include "kel32/AniMgr.h"

#include "kel32/Ani.h"
#include "kel32/DamagedItems.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"

#include <algorithm>
#include <cstring>

namespace
{

const uint32_t kTypeAni = 0x414E49;

// compare stops at the end of the name, so a name shorter than the prefix does not match, while an
// empty prefix matches every name.
bool StartsWith(const std::string& name, const std::string& prefix)
{
    return name.compare(0, prefix.size(), prefix) == 0;
}

std::string JoinName(const char* prefix, const char* separator, const char* name)
{
    std::string out;
    // The separator goes in only after a non-empty prefix: "A", "_" and "B" give "A_B", while a
    // null prefix gives plain "B".
    if (prefix && *prefix)
    {
        out = prefix;
        out += separator ? separator : "";
    }
    out += name ? name : "";
    return out;
}

} // namespace

CAniMgr::CAniMgr(CKel* engine, DWORD id, DWORD flags) : CKelObj(engine, id, flags) {}

CAniMgr::~CAniMgr()
{
    Term();
}

void CAniMgr::Term()
{
    // m_Replaced must still be filled here, so that Release spares a program that is also in that
    // list. The swap then empties the list, or IsHeld would keep its programs from being deleted.
    RemoveAllAnis();
    std::vector<CAni*> replaced;
    replaced.swap(m_Replaced);
    // One program can be replaced more than once and be listed twice; sorting lets unique drop the
    // repeats, so each is deleted once.
    std::sort(replaced.begin(), replaced.end());
    replaced.erase(std::unique(replaced.begin(), replaced.end()), replaced.end());
    for (CAni* ani : replaced)
        Release(ani);
    CKelObj::Term();
}

CAni* CAniMgr::AddAni(CAni* ani, const char* name)
{
    if (!ani || !name || !*name || std::strlen(name) > kMaxName)
        return nullptr;
    auto it = m_Anis.find(name);
    if (it != m_Anis.end())
    {
        if (it->second != ani)
            m_Replaced.push_back(it->second);
        it->second = ani;
    }
    else
        m_Anis.emplace(name, ani);
    return ani;
}

CAni* CAniMgr::AddAni(const char* name, const char* path)
{
    CAni* ani = new CAni;
    // Init runs before the entry is made, so a program that fails to load does not push out the
    // one already under that name.
    if (!ani->Init(m_pKel ? m_pKel->GetSoundMgr() : nullptr, path, 0) || !AddAni(ani, name))
    {
        delete ani;
        return nullptr;
    }
    return ani;
}

CAni* CAniMgr::AddAni(const char* name, CRezItm* item)
{
    CAni* ani = new CAni;
    if (!ani->Init(m_pKel ? m_pKel->GetSoundMgr() : nullptr, item, 0) || !AddAni(ani, name))
    {
        delete ani;
        return nullptr;
    }
    return ani;
}

CAni* CAniMgr::AddAni(CRezItm* item)
{
    return item ? AddAni(item->GetName(), item) : nullptr;
}

int CAniMgr::AddAnis(CRezDir* folder, const char* prefix, const char* separator)
{
    if (!folder)
        return 0;
    int count = 0;
    for (CRezDir* sub = folder->GetFirstSubDir(); sub; sub = folder->GetNextSubDir(sub))
    {
        // The joined name is the prefix one level down: prefix "A", separator "_", sub-folder "B"
        // and item "C" register "A_B_C".
        std::string subPrefix = JoinName(prefix, separator, sub->GetDirName());
        count += AddAnis(sub, subPrefix.c_str(), separator);
    }
    for (CRezTyp* type = folder->GetFirstType(); type; type = folder->GetNextType(type))
    {
        if (type->GetType() != kTypeAni)
            continue;
        for (CRezItm* item = folder->GetFirstItem(type); item; item = folder->GetNextItem(item))
        {
            std::string name = JoinName(prefix, separator, item->GetName());
            if (AddAni(name.c_str(), item))
                ++count;
            else
                Kel_ReportDamagedItem(item);
            if (m_pKel)
                m_pKel->UpdateLoadProgressFunc(item);
        }
    }
    return count;
}

CAni* CAniMgr::GetAni(const char* name) const
{
    if (!name)
        return nullptr;
    auto it = m_Anis.find(name);
    return it != m_Anis.end() ? it->second : nullptr;
}

CString CAniMgr::GetAniName(CAni* ani) const
{
    if (ani)
        for (const auto& entry : m_Anis)
            if (entry.second == ani)
                return CString(entry.first.c_str());
    return CString();
}

BOOL CAniMgr::ExistPrefix(const char* prefix) const
{
    std::string key = prefix ? prefix : "";
    for (const auto& entry : m_Anis)
        if (StartsWith(entry.first, key))
            return TRUE;
    return FALSE;
}

std::vector<std::string> CAniMgr::GetAniNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : m_Anis)
        names.push_back(entry.first);
    std::sort(names.begin(), names.end());
    return names;
}

int CAniMgr::RemoveAnis(const char* prefix, const char* separator)
{
    // The separator is part of the key, so "A" with "_" removes "A_B" but leaves "AB".
    std::string key = std::string(prefix ? prefix : "") + (separator ? separator : "");
    std::vector<CAni*> gone;
    for (auto it = m_Anis.begin(); it != m_Anis.end();)
    {
        if (StartsWith(it->first, key))
        {
            gone.push_back(it->second);
            it = m_Anis.erase(it);
        }
        else
            ++it;
    }
    for (CAni* ani : gone)
        Release(ani);
    return (int)gone.size();
}

void CAniMgr::RemoveAni(CAni* ani)
{
    if (!ani)
        return;
    for (auto it = m_Anis.begin(); it != m_Anis.end(); ++it)
        if (it->second == ani)
        {
            m_Anis.erase(it);
            // Comes after the erase, since IsHeld would otherwise find this entry. A program that
            // another name still holds stays alive.
            Release(ani);
            return;
        }
}

void CAniMgr::RemoveAllAnis()
{
    std::vector<CAni*> gone;
    for (const auto& entry : m_Anis)
        gone.push_back(entry.second);
    m_Anis.clear();
    for (CAni* ani : gone)
        Release(ani);
}

BOOL CAniMgr::IsHeld(CAni* ani) const
{
    for (const auto& entry : m_Anis)
        if (entry.second == ani)
            return TRUE;
    return std::find(m_Replaced.begin(), m_Replaced.end(), ani) != m_Replaced.end();
}

void CAniMgr::Release(CAni* ani)
{
    if (!ani || IsHeld(ani))
        return;
    // Sprites must drop their pointers before the delete. Each engine in the list is used here, so
    // it has to be alive until RemoveUser takes it out.
    for (CKel* engine : m_Users)
        if (CDynamicMgr* dynamics = engine->GetDynamicMgr())
            dynamics->ForgetAni(ani);
    delete ani;
}

void CAniMgr::AddUser(CKel* engine)
{
    if (engine && std::find(m_Users.begin(), m_Users.end(), engine) == m_Users.end())
        m_Users.push_back(engine);
}

void CAniMgr::RemoveUser(CKel* engine)
{
    m_Users.erase(std::remove(m_Users.begin(), m_Users.end(), engine), m_Users.end());
}

void CAniMgr::ForgetSound(CSound* sound)
{
    for (const auto& entry : m_Anis)
        entry.second->ForgetSound(sound);
    // Players may still run replaced programs, so these must drop the sound too.
    for (CAni* ani : m_Replaced)
        ani->ForgetSound(sound);
}
