/*
 * Keeps the named logic templates, owning both the current ones and those whose name was
 * registered again, and deletes them all in Term.
 */
#include "kel32/LogicMgr.h"

#include "kel32/Kel.h"

CLogicMgr::CLogicMgr(CKel* engine, DWORD id, DWORD flags) : CKelObj(engine, id, flags) {}

CLogicMgr::~CLogicMgr()
{
    Term();
}

void CLogicMgr::Term()
{
    for (auto& entry : m_Logics)
        delete entry.second;
    m_Logics.clear();
    for (CLogic* logic : m_Replaced)
        delete logic;
    m_Replaced.clear();
    CKelObj::Term();
}

CLogic* CLogicMgr::AddLogic(LogicFunction fn, const char* name, DWORD flags)
{
    if (!name)
        return nullptr;
    // The flags go in through Init, which overwrites whatever the constructor set.
    CLogic* logic = new CLogic(m_pKel, (DWORD)GetNumLogics(), 0);
    if (!logic->Init(fn, flags))
    {
        delete logic;
        return nullptr;
    }
    auto it = m_Logics.find(name);
    if (it != m_Logics.end())
    {
        m_Replaced.push_back(it->second);
        it->second = logic;
    }
    else
    {
        m_Logics.emplace(name, logic);
    }
    return logic;
}

CLogic* CLogicMgr::GetLogic(const char* name) const
{
    if (!name)
        return nullptr;
    auto it = m_Logics.find(name);
    return it == m_Logics.end() ? nullptr : it->second;
}

// Compares functions, not records, so a separate logic record with the same function also finds
// the name. If several names share a function, the map's order decides which is returned. Replaced
// templates are not searched.
std::string CLogicMgr::GetLogicName(const CLogic* logic) const
{
    if (logic && logic->GetFunction())
    {
        for (const auto& entry : m_Logics)
            if (entry.second->GetFunction() == logic->GetFunction())
                return entry.first;
    }
    return std::string();
}

CLogic* CLogicMgr::Find(CKel* engine, const char* name)
{
    CLogicMgr* logics = engine ? engine->GetLogicMgr() : nullptr;
    return logics ? logics->GetLogic(name) : nullptr;
}
