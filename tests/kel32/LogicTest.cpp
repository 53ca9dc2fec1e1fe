/*
 * Tests the registry that files logic functions under names, and the record that holds one
 * object's logic with its data slots, state and delays. The registry hands out templates by exact
 * name and can lead from a record back to a name through its function. The delays are driven by
 * calling the record's delay step with made-up pass lengths, so no clock or started engine is
 * needed.
 */
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"

#include <gtest/gtest.h>

namespace
{

int LogicA(CDynamic*)
{
    return 1;
}

int LogicB(CDynamic*)
{
    return 2;
}

} // namespace

TEST(LogicMgr, ExactCaseSensitiveNames)
{
    CKel kel;
    // A registry of the test's own, so that ids and counts start from 0.
    CLogicMgr mgr(&kel, 0, 0);
    CLogic* t = mgr.AddLogic(&LogicA, "DoNothing", 0);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(t, mgr.GetLogic("DoNothing"));
    EXPECT_EQ(nullptr, mgr.GetLogic("donothing"));
    EXPECT_EQ(nullptr, mgr.GetLogic("DoNothing "));
    EXPECT_EQ(nullptr, mgr.GetLogic(nullptr));
    EXPECT_EQ(19, mgr.GetType());
    EXPECT_EQ(9, t->GetType());
}

TEST(LogicMgr, IdsFollowRegistrationCountAndReuseOnReRegistration)
{
    CKel kel;
    CLogicMgr mgr(&kel, 0, 0);
    CLogic* a = mgr.AddLogic(&LogicA, "A", 0);
    CLogic* b = mgr.AddLogic(&LogicB, "B", 0);
    EXPECT_EQ(0u, a->GetID());
    EXPECT_EQ(1u, b->GetID());

    CLogic* a2 = mgr.AddLogic(&LogicB, "A", 0);
    // The id is the number of names held before the call. Registering "A" again takes 2 but adds
    // no name, so "C" gets 2 as well: ids are not unique.
    EXPECT_EQ(2u, a2->GetID());
    EXPECT_EQ(2, mgr.GetNumLogics());
    EXPECT_EQ(a2, mgr.GetLogic("A"));
    // The replaced template stays usable until the registry ends.
    EXPECT_EQ(&LogicA, a->GetFunction());

    CLogic* c = mgr.AddLogic(&LogicA, "C", 0);
    EXPECT_EQ(2u, c->GetID());
    EXPECT_EQ(3, mgr.GetNumLogics());
}

TEST(LogicMgr, NullFunctionRegistersNothing)
{
    CKel kel;
    CLogicMgr mgr(&kel, 0, 0);
    EXPECT_EQ(nullptr, mgr.AddLogic(nullptr, "X", 0));
    EXPECT_EQ(0, mgr.GetNumLogics());
    EXPECT_EQ(nullptr, mgr.GetLogic("X"));
}

TEST(LogicMgr, NameOfACopyIsTheTemplateName)
{
    CKel kel;
    CLogicMgr mgr(&kel, 0, 0);
    mgr.AddLogic(&LogicA, "LogicA", 0);
    mgr.AddLogic(&LogicB, "LogicB", 0);
    CLogic copy(&kel, 5, 0);
    ASSERT_TRUE(copy.Init(&LogicB, 0));
    // The copy was never registered; its name is found through the function it shares with the
    // template.
    EXPECT_EQ("LogicB", mgr.GetLogicName(&copy));
    CLogic empty(&kel, 5, 0);
    EXPECT_EQ("", mgr.GetLogicName(&empty));
}

TEST(Logic, NewRecordIsZeroedAndInitKeepsUpperSlots)
{
    CKel kel;
    CLogic logic(&kel, 4, 0);
    for (int i = 0; i < CLogic::NUM_DATA; ++i)
        ASSERT_EQ(0, logic.m_aData[i]) << "slot " << i;
    EXPECT_EQ(0u, logic.GetState());
    EXPECT_EQ(0u, logic.GetTimeDelay());
    EXPECT_FALSE(logic.IsValid());

    // Slot 3 is among those Init clears, slot 66 among those it keeps.
    logic.m_aData[3] = 9;
    logic.m_aData[66] = 1234;
    logic.m_pData1 = &logic;
    logic.SetState(LOGICSTATE_SHOW);
    logic.SetTimeDelay(100);
    // A null function is refused before anything is reset, so the delay of 100 stays.
    EXPECT_FALSE(logic.Init(nullptr, 0));
    EXPECT_EQ(100u, logic.GetTimeDelay());

    ASSERT_TRUE(logic.Init(&LogicA, LOGICFLAG_GROUP3));
    EXPECT_TRUE(logic.IsValid());
    EXPECT_EQ(0, logic.m_aData[3]);
    EXPECT_EQ(1234, logic.m_aData[66]);
    EXPECT_EQ(nullptr, logic.m_pData1);
    EXPECT_EQ(15u, logic.GetState());
    EXPECT_EQ(0u, logic.GetTimeDelay());
    EXPECT_EQ((DWORD)LOGICFLAG_GROUP3, logic.GetFlags());

    logic.SetDataFloat(10, 0.35f);
    EXPECT_FLOAT_EQ(0.35f, logic.GetDataFloat(10));

    logic.Term();
    EXPECT_FALSE(logic.IsValid());
}

namespace
{

struct DelayCase
{
    const char* name;
    DWORD engineFlags;
    DWORD timeDelay;
    DWORD frameDelay;
    DWORD step;
    int runsInPass; // the first pass whose delay step answers false
};

} // namespace

TEST(Logic, DelayStepTable)
{
    // Time runs first, and the pass that uses it up goes on to the frames. In the first row 30 ms
    // falls to 10, then to 0 with one frame taken, then the last frame goes, and pass 4 answers
    // false. Time alone answers false in the pass that reaches 0, so 40 ms takes two passes of 20.
    // Frames alone need one pass more than their count. Ten passes for 1000 ms fit a cap of 100 ms
    // a pass.
    const DelayCase cases[] = {
        {"30 ms and 2 frames in 20 ms passes", KELFLAG_CAPTIMESTEP, 30, 2, 20, 4},
        {"1000 ms capped", KELFLAG_CAPTIMESTEP, 1000, 0, 1000, 10},
        {"1000 ms capped, long frames", KELFLAG_CAPTIMESTEP, 1000, 0, 5000, 10},
        {"1000 ms uncapped", 0, 1000, 0, 1000, 1},
        {"250 ms in 100 ms passes", KELFLAG_CAPTIMESTEP, 250, 0, 100, 3},
        {"no delays", KELFLAG_CAPTIMESTEP, 0, 0, 16, 1},
        {"frames only", 0, 0, 3, 16, 4},
        {"exact run-out", KELFLAG_CAPTIMESTEP, 40, 0, 20, 2},
    };
    for (const DelayCase& c : cases)
    {
        CKel kel;
        // The record reads the cap from its engine's flags, so setting the flag is enough without
        // starting the engine.
        kel.SetFlag(c.engineFlags);
        CLogic logic(&kel, 1, 0);
        ASSERT_TRUE(logic.Init(&LogicA, 0));
        logic.SetTimeDelay(c.timeDelay);
        logic.SetFrameDelay(c.frameDelay);
        int pass = 1;
        // The limit ends the loop if a delay never runs out, and the row then fails by its count.
        while (logic.UpdateDelays(c.step) && pass < 100)
            ++pass;
        EXPECT_EQ(c.runsInPass, pass) << c.name;
    }
}
