// Scripted scenarios driven through the manager's update pass; each logic
// call is recorded as (object id, logic state, engine time) and compared
// with the expected order.
#include "KelTestUtil.h"

#include <functional>
#include <map>

using namespace keltest;

namespace
{

// What an object does when its logic runs, by object id.
std::map<DWORD, std::function<void(CDynamic*)>>& Actions()
{
    // A function-local static is built on first use and then shared by the tests in the file, so
    // whatever one test leaves here would reach the next unless it is cleared.
    static std::map<DWORD, std::function<void(CDynamic*)>> s_actions;
    return s_actions;
}

// The call is recorded before the action runs, so calls the action sets off itself, such as those
// of objects added with OBJFLAG_RUNATADD, come after it in the trace. The action is looked up by
// id at each call, so it may be installed before or after its object is added.
int ScriptLogic(CDynamic* obj)
{
    Record(obj);
    auto it = Actions().find(obj->GetID());
    if (it != Actions().end())
        it->second(obj);
    return 0;
}

class TraceTest : public KelFixture
{
protected:
    void SetUp() override
    {
        KelFixture::SetUp();
        Actions().clear();
        m_logics->AddLogic(&ScriptLogic, "ScriptLogic", 0);
    }
    void TearDown() override
    {
        // Actions capture test locals by reference and raw object pointers. They go first, so that
        // a logic call made while the engine is torn down finds no action.
        Actions().clear();
        KelFixture::TearDown();
    }
    CSprite* Add(DWORD id, int z, DWORD flags = 0)
    {
        return m_mgr->AddSprite(id, 0, 0, z, "ScriptLogic", flags);
    }
    // Runs the action once, on the object's first call.
    void Once(DWORD id, std::function<void(CDynamic*)> fn)
    {
        // The counter sits in the object's own logic data: the first call sees 0 and runs the
        // action, later ones see 1, 2 and so on. A removal notification counts as a call too, so
        // an action that removes its object is not run again by the notification.
        Actions()[id] = [fn](CDynamic* obj)
        {
            if (obj->GetLogic()->m_aData[0]++ == 0)
                fn(obj);
        };
    }
    std::vector<Call> TakeTrace()
    {
        // The swap leaves the shared trace empty, so each expectation covers only the calls made
        // since the last one.
        std::vector<Call> t;
        t.swap(Trace());
        return t;
    }
};

typedef std::vector<Call> Calls;

} // namespace

TEST_F(TraceTest, EqualZGoesAfterExistingObjects)
{
    Add(1, 10);
    Add(2, 5);
    Add(3, 10);
    Pass(16);
    // 2 has the lowest z and runs first. 1 and 3 share z 10 and keep the order in which they were
    // added.
    EXPECT_EQ((Calls{{2, 0, 16}, {1, 0, 16}, {3, 0, 16}}), TakeTrace());
    EXPECT_EQ((std::vector<DWORD>{2, 1, 3}), ListIDs());
}

TEST_F(TraceTest, ReSortKeepsThisFrameAndSkipsWaitingObjects)
{
    Add(1, 0);
    CSprite* b = Add(2, 10);
    Add(3, 20);
    Add(4, 30);
    // 3 moves 2 after 2 was visited: 2 waits for the next pass. 4 moves
    // itself and is re-sorted at the end of this pass, passing over 2.
    Once(3, [b](CDynamic*) { b->SetZ(25); });
    Once(4, [](CDynamic* obj) { obj->SetZ(5); });

    Pass(10);
    EXPECT_EQ((Calls{{1, 0, 10}, {2, 0, 10}, {3, 0, 10}, {4, 0, 10}}), TakeTrace());
    // 4 now has z 5 and is placed before 3 (z 20). The waiting 2 does not stop it, although its z
    // is already 25, so 2 stays in front for one more pass.
    EXPECT_EQ((std::vector<DWORD>{1, 2, 4, 3}), ListIDs());
    EXPECT_TRUE(b->IsFlagSet(OBJFLAG_ZCHANGED));

    Pass(10);
    EXPECT_EQ((Calls{{1, 0, 20}, {2, 0, 20}, {4, 0, 20}, {3, 0, 20}}), TakeTrace());
    // The second pass visits 2 with its flag up and moves it at the end, behind 3, because 25 is
    // above 20.
    EXPECT_EQ((std::vector<DWORD>{1, 4, 3, 2}), ListIDs());
    EXPECT_FALSE(b->IsFlagSet(OBJFLAG_ZCHANGED));
}

TEST_F(TraceTest, TwoReSortsFollowTheWalkOrder)
{
    Add(1, 0);
    Add(2, 10);
    Add(3, 20);
    Once(1, [](CDynamic* obj) { obj->SetZ(20); });
    Once(2, [](CDynamic* obj) { obj->SetZ(20); });
    Pass(10);
    // An object goes behind others of equal z, so 1 lands after 3 and then 2 after 1. Re-sorting
    // in the opposite order would give 3, 2, 1.
    EXPECT_EQ((std::vector<DWORD>{3, 1, 2}), ListIDs());
}

TEST_F(TraceTest, SelfRemovalNotifiesExactlyOnce)
{
    CSprite* s = Add(1, 0, 0);
    s->SetFlag(OBJFLAG_REMOVENOTIFY);
    // The brand is read now because the object is deleted by the end of the pass, after which the
    // pointer must not be used.
    DWORD brand = s->GetBrand();
    Add(2, 5);
    Once(1, [](CDynamic* obj) { obj->Remove(); });

    Pass(20);
    // The notification waits until the walk is over, so 2 runs before it, and it still carries the
    // time of the same pass.
    EXPECT_EQ((Calls{{1, 0, 20}, {2, 0, 20}, {1, LOGICSTATE_REMOVE, 20}}), TakeTrace());
    EXPECT_EQ(nullptr, m_mgr->GetSpriteFromBrand(brand));
    EXPECT_EQ(nullptr, m_mgr->GetSpriteFromID(1));
    EXPECT_FALSE(m_mgr->ExistDynamic(brand));
    Pass(20);
    EXPECT_EQ((Calls{{2, 0, 40}}), TakeTrace());
}

TEST_F(TraceTest, FlaggedOutsideThePassGoesAtTheEndOfTheNext)
{
    CSprite* s = Add(1, 0, OBJFLAG_REMOVENOTIFY);
    // Outside a pass this only flags the object: it can still be looked up, and its logic runs
    // once more before the notification.
    s->Remove();
    EXPECT_EQ(s, m_mgr->GetSpriteFromID(1));
    Pass(10);
    EXPECT_EQ((Calls{{1, 0, 10}, {1, LOGICSTATE_REMOVE, 10}}), TakeTrace());
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
}

TEST_F(TraceTest, CreatedAfterTheSavedPositionRunsTwice)
{
    Add(1, 0);
    Add(2, 10);
    Once(1,
         [this](CDynamic*)
         {
             Add(3, 20, OBJFLAG_RUNATADD); // after the saved position (2)
             Add(4, 5, OBJFLAG_RUNATADD);  // before it
             Add(5, 30);                   // after, without a run at once
         });
    Pass(16);
    // While 1 runs, the walk has already saved 2 as its next object. 3 and 5 are sorted in behind
    // 2 and are still reached, so 3 runs at once and again in the walk. 4 lands between 1 and 2,
    // already passed, and has only its run at add.
    EXPECT_EQ((Calls{{1, 0, 16}, {3, 0, 16}, {4, 0, 16}, {2, 0, 16}, {3, 0, 16}, {5, 0, 16}}),
              TakeTrace());
    Pass(16);
    EXPECT_EQ((Calls{{1, 0, 32}, {4, 0, 32}, {2, 0, 32}, {3, 0, 32}, {5, 0, 32}}), TakeTrace());
}

TEST_F(TraceTest, TimeAndFrameDelaysInTwentyMsPasses)
{
    CSprite* s = Add(1, 0);
    s->GetLogic()->SetTimeDelay(30);
    s->GetLogic()->SetFrameDelay(2);
    for (int i = 0; i < 4; ++i)
        Pass(20);
    // Two passes cover the 30 ms, and the frame delay then holds the call back for two more, until
    // 80.
    EXPECT_EQ((Calls{{1, 0, 80}}), TakeTrace());
}

TEST_F(TraceTest, CappedDelayRunsNoEarlierThanTheTenthPass)
{
    CSprite* s = Add(1, 0);
    s->GetLogic()->SetTimeDelay(1000);
    for (int i = 0; i < 10; ++i)
        Pass(500);
    // Counted in full, 500 ms steps would use up the delay on the second pass. For the call to
    // fall on the tenth, each step must count as 100 to 111 ms against the delay. The engine clock
    // is not capped and reads 5000.
    EXPECT_EQ((Calls{{1, 0, 5000}}), TakeTrace());

    m_kel->ClearFlag(KELFLAG_CAPTIMESTEP);
    s->GetLogic()->SetTimeDelay(1000);
    Pass(1000);
    EXPECT_EQ((Calls{{1, 0, 6000}}), TakeTrace());
}

TEST_F(TraceTest, PassWithoutTimeStepReusesTheLastDelta)
{
    CSprite* s = Add(1, 0);
    s->GetLogic()->SetTimeDelay(100);
    Pass(60);
    EXPECT_TRUE(TakeTrace().empty());
    FakeNow() += 500; // not read by a pass without a time step
    m_kel->UpdateObjects(0);
    // The last delta of 60 is charged a second time, and 60 + 60 passes the delay of 100. The
    // engine time does not move, so the call is stamped 60.
    EXPECT_EQ((Calls{{1, 0, 60}}), TakeTrace());
    EXPECT_EQ(60u, CKel::GetDeltaTime());
}

TEST_F(TraceTest, FirstDeltaIsMeasuredFromZero)
{
    FakeNow() = 7000;
    CKel fresh; // a new engine resets the clock
    EXPECT_EQ(0u, CKelObj::GetTime());
    // The clock was just reset to 0, so the whole 7000 becomes the first delta. Only the pass
    // after it measures a normal step.
    m_kel->UpdateObjects(1);
    EXPECT_EQ(7000u, CKel::GetDeltaTime());
    EXPECT_EQ(7000u, CKelObj::GetTime());
    Pass(25);
    EXPECT_EQ(25u, CKel::GetDeltaTime());
}

TEST_F(TraceTest, ClockWrapsByUnsignedDifference)
{
    FakeNow() = 0xFFFFFFF0u;
    m_kel->UpdateObjects(1);
    // 0xFFFFFFF0 + 0x20 wraps to 0x10 in 32 bits, and the unsigned difference of the two readings
    // is still 0x20.
    Pass(0x20);
    EXPECT_EQ(0x20u, CKel::GetDeltaTime());
    EXPECT_EQ(0x10u, CKelObj::GetTime());
}

TEST_F(TraceTest, OverlayEngineCountsTheMainStep)
{
    CKel overlay;
    ASSERT_TRUE(overlay.InitAsSecondary(m_kel));
    CSprite* s = overlay.GetDynamicMgr()->AddSprite(7, 0, 0, 0, "ScriptLogic", 0);
    ASSERT_NE(nullptr, s);
    s->GetLogic()->SetTimeDelay(30);
    Pass(20);
    // Called without a time step, the overlay charges the main engine's delta to its own objects:
    // 20 after the first round, 40 after the second, which passes the delay of 30.
    overlay.UpdateObjects(0);
    EXPECT_TRUE(TakeTrace().empty());
    Pass(20);
    overlay.UpdateObjects(0);
    EXPECT_EQ((Calls{{7, 0, 40}}), TakeTrace());
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
}

// --- Removal while the pass runs --------------------------------------------

TEST_F(TraceTest, RemoveAllFromALogicDefersDeletion)
{
    Add(1, 0);
    Add(2, 10, OBJFLAG_REMOVENOTIFY);
    Add(3, 20, OBJFLAG_REMOVENOTIFY);
    // The running object is among those removed, so its deletion has to wait until its logic has
    // returned. It was added without OBJFLAG_REMOVENOTIFY and therefore gets no second call.
    Once(1, [this](CDynamic*) { m_mgr->RemoveAll(); });
    Pass(10);
    // 2 and 3 are out of play at once: not run, notified once, deleted.
    EXPECT_EQ((Calls{{1, 0, 10}, {2, LOGICSTATE_REMOVE, 10}, {3, LOGICSTATE_REMOVE, 10}}),
              TakeTrace());
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
}

TEST_F(TraceTest, RemovingTheNextObjectDuringThePass)
{
    Add(1, 0);
    CSprite* next = Add(2, 10, OBJFLAG_REMOVENOTIFY);
    Add(3, 20);
    Once(1,
         [this, next](CDynamic*)
         {
             // This is the object the walk has saved as its next, so the walk must step on to 3.
             // Unlike the object's own Remove, the manager's takes it out of the lookups at once,
             // but the pointer stays readable until the pass ends.
             m_mgr->Remove(next);
             EXPECT_EQ(nullptr, m_mgr->GetSpriteFromID(2));
             EXPECT_TRUE(next->IsBeingRemoved());
         });
    Pass(10);
    EXPECT_EQ((Calls{{1, 0, 10}, {3, 0, 10}, {2, LOGICSTATE_REMOVE, 10}}), TakeTrace());
    EXPECT_EQ((std::vector<DWORD>{1, 3}), ListIDs());
}

TEST_F(TraceTest, RemoveAllFlaggedAndNonFlaggedDuringThePass)
{
    Add(1, 0);
    CSprite* b = Add(2, 10, OBJFLAG_REMOVENOTIFY);
    // OBJFLAG_KEEP is what spares 3 from RemoveAllNonFlagged. 4 asks for a notification too, but
    // that removal gives none.
    Add(3, 20, OBJFLAG_KEEP | OBJFLAG_REMOVENOTIFY);
    Add(4, 30, OBJFLAG_REMOVENOTIFY);
    Once(1,
         [this, b](CDynamic*)
         {
             b->Remove();
             m_mgr->RemoveAllFlagged();
             m_mgr->RemoveAllNonFlagged(); // 1 and 4 go without a call
         });
    Pass(10);
    EXPECT_EQ((Calls{{1, 0, 10}, {3, 0, 10}, {2, LOGICSTATE_REMOVE, 10}}), TakeTrace());
    EXPECT_EQ((std::vector<DWORD>{3}), ListIDs());
}

TEST_F(TraceTest, NestedPassIsRefused)
{
    Add(1, 0);
    Add(2, 10);
    Once(1, [this](CDynamic*) { m_kel->UpdateObjects(1); });
    Pass(10);
    // Had the inner pass run, 2 would appear twice.
    EXPECT_EQ((Calls{{1, 0, 10}, {2, 0, 10}}), TakeTrace());
}

TEST_F(TraceTest, OverlayPassInsideTheMainPassKeepsItsOwnRemovals)
{
    CKel overlay;
    ASSERT_TRUE(overlay.InitAsSecondary(m_kel));
    CDynamicMgr* om = overlay.GetDynamicMgr();
    om->AddSprite(7, 0, 0, 0, "ScriptLogic", OBJFLAG_REMOVENOTIFY);
    Once(7, [](CDynamic* obj) { obj->Remove(); });
    Add(1, 0, OBJFLAG_REMOVENOTIFY);
    Add(2, 10);
    Once(1,
         [&overlay](CDynamic* obj)
         {
             obj->Remove();
             // The overlay has its own manager, so this pass is not refused as a nested one. It
             // finishes its own removal, 7, before returning, while 1 waits for the end of the
             // outer pass.
             overlay.UpdateObjects(0);
         });
    Pass(10);
    EXPECT_EQ((Calls{{1, 0, 10},
                     {7, 0, 10},
                     {7, LOGICSTATE_REMOVE, 10},
                     {2, 0, 10},
                     {1, LOGICSTATE_REMOVE, 10}}),
              TakeTrace());
    EXPECT_EQ(0, om->GetNumDynamics());
    EXPECT_EQ((std::vector<DWORD>{2}), ListIDs());
}

TEST_F(TraceTest, LinkedObjectsAreAllNotifiedBeforeAnyIsDeleted)
{
    // Each holds the other and reads it when told of its removal.
    CSprite* a = Add(1, 0, OBJFLAG_REMOVENOTIFY);
    CSprite* b = Add(2, 10, OBJFLAG_REMOVENOTIFY);
    a->GetLogic()->m_pData1 = b;
    b->GetLogic()->m_pData1 = a;
    std::vector<DWORD> seen;
    auto readPartner = [&seen](CDynamic* obj)
    {
        if (obj->GetLogic()->GetState() == LOGICSTATE_REMOVE)
            seen.push_back(static_cast<CDynamic*>(obj->GetLogic()->m_pData1)->GetBrand());
    };
    // Installed directly and not through Once, whose single run would be spent on the ordinary
    // call that comes before the notification.
    Actions()[1] = readPartner;
    Actions()[2] = readPartner;

    // Both flagged in one pass.
    DWORD ab = a->GetBrand(), bb = b->GetBrand();
    a->Remove();
    b->Remove();
    Pass(10);
    // 1 is told first and reads 2's brand, then 2 reads 1's. The second read is valid only because
    // 1 has been notified but not yet deleted.
    EXPECT_EQ((std::vector<DWORD>{bb, ab}), seen);
    EXPECT_EQ(0, m_mgr->GetNumDynamics());

    // And through FreeAll.
    seen.clear();
    CSprite* c = Add(3, 0, OBJFLAG_REMOVENOTIFY);
    CSprite* d = Add(4, 10, OBJFLAG_REMOVENOTIFY);
    c->GetLogic()->m_pData1 = d;
    d->GetLogic()->m_pData1 = c;
    Actions()[3] = readPartner;
    Actions()[4] = readPartner;
    DWORD cb = c->GetBrand(), db = d->GetBrand();
    m_mgr->FreeAll();
    EXPECT_EQ((std::vector<DWORD>{db, cb}), seen);
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
}

TEST_F(TraceTest, NotificationThatRemovesAnotherObject)
{
    CSprite* a = Add(1, 0, OBJFLAG_REMOVENOTIFY);
    CSprite* digits = Add(2, 10, OBJFLAG_REMOVENOTIFY);
    DWORD brand = digits->GetBrand();
    // The removal happens while notifications are being given out, so 2 has to join the same
    // round, be notified and be deleted with 1.
    Actions()[1] = [this, brand](CDynamic* obj)
    {
        if (obj->GetLogic()->GetState() == LOGICSTATE_REMOVE)
            m_mgr->Remove(m_mgr->GetSpriteFromBrand(brand));
    };
    a->Remove();
    Pass(10);
    EXPECT_EQ(
        (Calls{{1, 0, 10}, {2, 0, 10}, {1, LOGICSTATE_REMOVE, 10}, {2, LOGICSTATE_REMOVE, 10}}),
        TakeTrace());
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
}

TEST_F(TraceTest, RunAtAddThatRemovesItself)
{
    Once(1, [](CDynamic* obj) { obj->GetKel()->GetDynamicMgr()->Remove(obj); });
    // The logic runs inside AddSprite, so the script must be in place first. The object is gone
    // before AddSprite returns, and null keeps the caller from holding a dead pointer.
    EXPECT_EQ(nullptr, Add(1, 0, OBJFLAG_RUNATADD | OBJFLAG_REMOVENOTIFY));
    EXPECT_EQ((Calls{{1, 0, 0}, {1, LOGICSTATE_REMOVE, 0}}), TakeTrace());
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
}

TEST_F(TraceTest, FreeAllNotifiesObjectsMadeByNotifications)
{
    Add(1, 0, OBJFLAG_REMOVENOTIFY);
    Actions()[1] = [this](CDynamic* obj)
    {
        if (obj->GetLogic()->GetState() == LOGICSTATE_REMOVE)
            Add(2, 0, OBJFLAG_REMOVENOTIFY);
    };
    // 1's notification adds 2 during the freeing, so one sweep over the objects present at the
    // start would leave 2 behind.
    m_mgr->FreeAll();
    EXPECT_EQ((Calls{{1, LOGICSTATE_REMOVE, 0}, {2, LOGICSTATE_REMOVE, 0}}), TakeTrace());
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
}

TEST_F(TraceTest, ImmediateReSortOfTheNextObjectDuringThePass)
{
    Add(1, 0);
    CSprite* b = Add(2, 10);
    Add(3, 20);
    Once(1,
         [this, b](CDynamic*)
         {
             b->SetZ(30);
             m_mgr->UpdateZOrder(b); // moves the walk's next object behind 3
         });
    Pass(10);
    // If the walk went on from 2 at its new place at the end, 3 would be skipped. Each object
    // still runs exactly once.
    EXPECT_EQ((Calls{{1, 0, 10}, {3, 0, 10}, {2, 0, 10}}), TakeTrace());
    EXPECT_EQ((std::vector<DWORD>{1, 3, 2}), ListIDs());
}
