// The logic registry: template logics by exact, case-sensitive name.
#pragma once

#include "kel32/Logic.h"

#include <string>
#include <unordered_map>
#include <vector>

class CLogicMgr : public CKelObj
{
public:
    CLogicMgr(CKel* engine, DWORD id, DWORD flags);
    ~CLogicMgr() override;

    BOOL Init() override { return CKelObj::Init(); }
    void Term() override;
    int GetType() override { return KELTYPE_LOGICMGR; }

    // Registers a template under the name; null for a null function.
    virtual CLogic* AddLogic(LogicFunction fn, const char* name, DWORD flags);

    CLogic* GetLogic(const char* name) const;
    // The template of that name in the engine's registry; null without one.
    static CLogic* Find(CKel* engine, const char* name);
    // The name of a template with the same function; empty when none.
    std::string GetLogicName(const CLogic* logic) const;
    int GetNumLogics() const { return (int)m_Logics.size(); }

private:
    std::unordered_map<std::string, CLogic*> m_Logics;
    // Templates whose name was registered again; kept until Term since
    // callers may still hold them.
    std::vector<CLogic*> m_Replaced;
};
