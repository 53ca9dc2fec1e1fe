// Shared fixture: an engine with its object managers and a hand-driven clock.
#pragma once

#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "tests/support/KelStart.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace keltest
{

using tvtest::FakeNow;
using tvtest::ReadFakeClock;
using tvtest::StartEngine;
using tvtest::TestWindow;

// One logic call as the trace records it.
struct Call
{
    DWORD id;
    DWORD state;
    DWORD time;
    bool operator==(const Call& o) const
    {
        // Time is compared too, so a trace matches only when the calls came in the expected pass.
        return id == o.id && state == o.state && time == o.time;
    }
};

inline std::ostream& operator<<(std::ostream& os, const Call& c)
{
    return os << "{id " << c.id << ", state " << c.state << ", t " << c.time << "}";
}

inline std::vector<Call>& Trace()
{
    // One list for the whole program, even though several tests include this header; SetUp empties
    // it.
    static std::vector<Call> s_trace;
    return s_trace;
}

inline void Record(CDynamic* obj)
{
    // State and time are copied at the moment of the call, because both can change afterwards.
    Trace().push_back({obj->GetID(), obj->GetLogic()->GetState(), CKelObj::GetTime()});
}

// Records each call and otherwise does nothing.
inline int TraceLogic(CDynamic* obj)
{
    Record(obj);
    return 0;
}

class KelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Zero matches the time a new engine starts from, so the first Pass measures just its own
        // step.
        FakeNow() = 0;
        Trace().clear();
        CKelObj::SetClock(&ReadFakeClock);
        m_kel = new CKel;
        ASSERT_TRUE(StartEngine(*m_kel, 64, 48, KELFLAG_CAPTIMESTEP | KELFLAG_NOSOUND));
        m_mgr = m_kel->GetDynamicMgr();
        m_logics = m_kel->GetLogicMgr();
        m_logics->AddLogic(&TraceLogic, "TraceLogic", 0);
    }
    void TearDown() override
    {
        // The engine ends while the fake clock is still set, so logics called during the end do
        // not see real time.
        delete m_kel;
        CKelObj::SetClock(nullptr);
    }

    // One time-stepping pass, stepMs after the last.
    void Pass(DWORD stepMs)
    {
        FakeNow() += stepMs;
        // The argument 1 makes this a pass that reads the clock and moves the shared time.
        m_kel->UpdateObjects(1);
    }

    std::vector<DWORD> ListIDs()
    {
        std::vector<DWORD> ids;
        CDynamicWalk walk(m_mgr);
        while (CDynamic* obj = walk.Next())
            ids.push_back(obj->GetID());
        return ids;
    }

    // Owned by the fixture. The two managers below belong to this engine and are gone once it is
    // deleted.
    CKel* m_kel = nullptr;
    CDynamicMgr* m_mgr = nullptr;
    CLogicMgr* m_logics = nullptr;
};

} // namespace keltest
