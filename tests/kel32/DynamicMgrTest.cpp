/*
 * Exercises CDynamicMgr, which keeps objects in a list ordered by z and finds them by id, brand,
 * logic or hit type. The tests add objects that mostly run TraceLogic, then compare the list, the
 * calls gathered in Trace and the lookups with what they expect. Removals happen directly, under
 * LockRemovals and in the middle of walks. Two tests make pseudo-random changes and hold the quick
 * lookups, which keep their last answer, against plain scans. Trace goes on growing until it is
 * cleared, so a test that checks calls in several steps clears it between them.
 */
#include "KelTestUtil.h"

#include <algorithm>

using namespace keltest;

namespace
{

int OtherLogic(CDynamic*)
{
    return 0;
}

// A sprite kind reporting the multi-sprite type, and counting draws.
class CTestMulti : public CSprite
{
public:
    CTestMulti(CKel* kel, DWORD id) : CSprite(kel, id, 0) {}
    // The lookups go by this number and not by the C++ class: the object is still a CSprite, yet
    // GetSpriteFromID passes it over.
    int GetType() override { return KELTYPE_MULTISPRITE; }
};

// One counter tells both calls apart: a draw adds 1 and an erase adds 100, so two of each give
// 202. The counter belongs to the test, and the sprite must not be drawn or erased after it is
// gone.
class CCountingSprite : public CSprite
{
public:
    CCountingSprite(CKel* kel, DWORD id, int* draws) : CSprite(kel, id, 0), m_pDraws(draws) {}
    void Draw(CVirtPage*) override { ++*m_pDraws; }
    void Erase(CVirtPage*, CVirtPage*) override { *m_pDraws += 100; }

private:
    int* m_pDraws;
};

class DynamicMgrTest : public KelFixture
{
protected:
    CSprite* Add(DWORD id, int z, DWORD flags = 0)
    {
        return m_mgr->AddSprite(id, 0, 0, z, "TraceLogic", flags);
    }
    // For sprites of the test's own classes, which the manager cannot create by itself. Init comes
    // first, so that the object has its z and its logic before it is listed; from then on the
    // manager holds it.
    CSprite* AddOwn(CSprite* s, int z)
    {
        EXPECT_TRUE(s->Init(0, 0, z, m_logics->GetLogic("TraceLogic")));
        EXPECT_TRUE(m_mgr->AddSprite(s));
        return s;
    }
};

} // namespace

TEST_F(DynamicMgrTest, SpriteLookupsSkipOtherKinds)
{
    CSprite* multi = AddOwn(new CTestMulti(m_kel, 5), 0);
    CProg* prog = m_mgr->AddProg(5, 1, "TraceLogic", 0);
    CSprite* plain = Add(5, 2);
    // The three objects share id 5 and stand in the order multi, prog, plain. The sprite lookup
    // passes the first two, while GetDynamicFromID stops at the first.
    EXPECT_EQ(plain, m_mgr->GetSpriteFromID(5));
    EXPECT_EQ(multi, m_mgr->GetDynamicFromID(5));
    EXPECT_EQ(nullptr, m_mgr->GetSpriteFromBrand(multi->GetBrand()));
    EXPECT_EQ(nullptr, m_mgr->GetSpriteFromBrand(prog->GetBrand()));
    EXPECT_EQ(prog, m_mgr->GetDynamicFromBrand(prog->GetBrand()));
    EXPECT_EQ(plain, m_mgr->GetSpriteFromBrand(plain->GetBrand()));
    EXPECT_EQ(3, m_mgr->GetNumIDs(5));
    EXPECT_FALSE(m_mgr->IsUniqueID(5));
    // An id that no object has counts as unique too.
    EXPECT_TRUE(m_mgr->IsUniqueID(6));

    // The sprite walk takes plain and multi-sprites, not progs.
    EXPECT_EQ(multi, m_mgr->GetFirstSprite());
    EXPECT_EQ(plain, m_mgr->GetNextSprite());
    EXPECT_EQ(nullptr, m_mgr->GetNextSprite());
    EXPECT_EQ(multi, m_mgr->GetFirstDynamic());
    EXPECT_EQ(prog, m_mgr->GetNextDynamic());
    EXPECT_EQ(plain, m_mgr->GetNextDynamic());
    EXPECT_EQ(nullptr, m_mgr->GetNextDynamic());
}

TEST_F(DynamicMgrTest, SpriteLookupsByLogicAndHitType)
{
    m_logics->AddLogic(&OtherLogic, "OtherLogic", 0);
    Add(8, 0);
    CSprite* other = m_mgr->AddSprite(8, 0, 0, 1, "OtherLogic", 0);
    other->SetHitType(4);
    EXPECT_EQ(other, m_mgr->GetSpriteFromID(8, "OtherLogic"));
    EXPECT_EQ(other, m_mgr->GetSpriteFromID(8, m_logics->GetLogic("OtherLogic")));
    EXPECT_EQ(nullptr, m_mgr->GetSpriteFromID(8, "Missing"));
    // The casts here and below choose the overload: a null logic pointer matches nothing, and a
    // DWORD is compared as a hit type.
    EXPECT_EQ(nullptr, m_mgr->GetSpriteFromID(8, (CLogic*)nullptr));
    EXPECT_EQ(other, m_mgr->GetSpriteFromID(8, (DWORD)4));
    EXPECT_EQ(nullptr, m_mgr->GetSpriteFromID(8, (DWORD)2));
}

TEST_F(DynamicMgrTest, LookupsAnswerNothingWhileTheEngineIsNotValid)
{
    CKel idle;
    CDynamicMgr mgr(&idle, 0, 0);
    CLogic templ(&idle, 0, 0);
    templ.Init(&TraceLogic, 0);
    // The logic is built by hand and passed by pointer, so adding the sprite needs no lookup by
    // name in the engine that was never started.
    CSprite* s = mgr.AddSprite(3, 0, 0, 0, &templ, 0);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(nullptr, mgr.GetSpriteFromID(3));
    EXPECT_EQ(nullptr, mgr.GetSpriteFromBrand(s->GetBrand()));
    // FALSE here does not mean a duplicate: the only sprite has id 3, but the engine is not valid,
    // so the question goes unanswered.
    EXPECT_FALSE(mgr.IsUniqueID(3));
    EXPECT_EQ(0, mgr.GetNumIDs(3));
    // The maps answer without the test.
    EXPECT_EQ(s, mgr.GetActiveDynamicFromBrand(s->GetBrand()));
}

TEST_F(DynamicMgrTest, BrandMapsAndParking)
{
    CSprite* a = Add(1, 0);
    CSprite* b = Add(2, 10);
    // Kept as numbers because both objects are deleted before the last questions about their
    // brands.
    DWORD ab = a->GetBrand(), bb = b->GetBrand();
    EXPECT_TRUE(m_mgr->IsDynamicActive(ab));
    EXPECT_TRUE(m_mgr->ExistDynamic(ab));

    // Parked: out of the list and the active map, known in the world map.
    m_mgr->GiveObjectToObjMgr(a->GetPos(), a);
    EXPECT_EQ(nullptr, a->GetPos());
    EXPECT_FALSE(m_mgr->IsDynamicActive(ab));
    EXPECT_TRUE(m_mgr->ExistDynamic(ab));
    EXPECT_EQ(nullptr, m_mgr->GetDynamicFromBrand(ab));
    EXPECT_EQ((std::vector<DWORD>{2}), ListIDs());

    // Given back.
    m_mgr->Insert(a, 1);
    EXPECT_EQ((std::vector<DWORD>{1, 2}), ListIDs());
    EXPECT_EQ(a, m_mgr->GetDynamicFromBrand(ab));

    // Taken out entirely: the caller owns it.
    m_mgr->RemoveObjectFromObjMgr(b->GetPos(), b);
    EXPECT_FALSE(m_mgr->ExistDynamic(bb));
    EXPECT_EQ(nullptr, m_mgr->GetDynamicFromBrand(bb));
    delete b;

    // Parked objects are deleted by RemoveAllInactive.
    m_mgr->GiveObjectToObjMgr(nullptr, a);
    EXPECT_EQ(1, m_mgr->RemoveAllInactive());
    EXPECT_FALSE(m_mgr->ExistDynamic(ab));
    EXPECT_EQ(0, m_mgr->RemoveAllInactive());
}

TEST_F(DynamicMgrTest, UnlistedObjectsStayOutOfTheListAndMaps)
{
    CSprite* s = Add(1, 0, OBJFLAG_UNLISTED | OBJFLAG_REMOVENOTIFY);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(nullptr, s->GetPos());
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
    EXPECT_FALSE(m_mgr->ExistDynamic(s->GetBrand()));
    Pass(10);
    EXPECT_TRUE(Trace().empty());
    m_mgr->Remove(s);
    // The logic still gets its removal call although no pass ever ran it. The last value is 10
    // after Pass(10); in tests without a pass it is 0.
    EXPECT_EQ((std::vector<Call>{{1, LOGICSTATE_REMOVE, 10}}), Trace());
}

TEST_F(DynamicMgrTest, RemoveAllVariantsOutsideThePass)
{
    m_mgr->FreeAll();
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
    Add(1, 0, OBJFLAG_REMOVENOTIFY);
    Add(2, 1, OBJFLAG_KEEP | OBJFLAG_REMOVENOTIFY);
    CSprite* c = Add(3, 2, OBJFLAG_REMOVENOTIFY);
    m_mgr->RemoveAllFlagged();
    EXPECT_EQ(3, m_mgr->GetNumDynamics());

    c->Remove();
    m_mgr->RemoveAllFlagged();
    EXPECT_EQ((std::vector<Call>{{3, LOGICSTATE_REMOVE, 0}}), Trace());
    EXPECT_EQ((std::vector<DWORD>{1, 2}), ListIDs());

    Trace().clear();
    // Sprite 2 stays because of OBJFLAG_KEEP. Sprite 1 goes without a call to its logic, although
    // it has OBJFLAG_REMOVENOTIFY; RemoveAll below does make that call, and takes kept sprites as
    // well.
    m_mgr->RemoveAllNonFlagged();
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ((std::vector<DWORD>{2}), ListIDs());

    m_mgr->RemoveAll();
    EXPECT_EQ((std::vector<Call>{{2, LOGICSTATE_REMOVE, 0}}), Trace());
    EXPECT_EQ(0, m_mgr->GetNumDynamics());
}

TEST_F(DynamicMgrTest, ManagerCursorSurvivesRemovals)
{
    for (DWORD id = 1; id <= 4; ++id)
        Add(id, (int)id);
    std::vector<DWORD> seen;
    for (CSprite* s = m_mgr->GetFirstSprite(); s; s = m_mgr->GetNextSprite())
    {
        seen.push_back(s->GetID());
        // The cursor already stands on the sprite to be returned next. With sprite 1 in hand that
        // is 2, so its removal has to move the cursor on to 3. Removing 3 while it is in hand
        // leaves the cursor on 4.
        if (s->GetID() == 1)
            m_mgr->Remove(m_mgr->GetSpriteFromID(2)); // the cursor's object
        if (s->GetID() == 3)
            m_mgr->Remove(s);
    }
    EXPECT_EQ((std::vector<DWORD>{1, 3, 4}), seen);
    EXPECT_EQ((std::vector<DWORD>{1, 4}), ListIDs());
}

TEST_F(DynamicMgrTest, WalksNestAndSurviveRemovals)
{
    for (DWORD id = 1; id <= 3; ++id)
        Add(id, (int)id);
    std::vector<DWORD> pairs;
    CDynamicWalk outer(m_mgr, true);
    while (CDynamic* a = outer.Next())
    {
        CDynamicWalk inner(m_mgr, true);
        while (CDynamic* b = inner.Next())
        {
            pairs.push_back(a->GetID() * 10 + b->GetID());
            if (a->GetID() == 1 && b->GetID() == 3)
                m_mgr->Remove(m_mgr->GetSpriteFromID(2));
        }
    }
    // Each walk has its own position, unlike the manager's single cursor. Sprite 2 goes when the
    // pair 13 has been noted, so the outer walk continues with 3, and its inner walk meets 1 and 3
    // but no 2.
    EXPECT_EQ((std::vector<DWORD>{11, 12, 13, 31, 33}), pairs);
}

TEST_F(DynamicMgrTest, DetectHits)
{
    RECT box{-5, -5, 5, 5};
    CSprite* a = m_mgr->AddSprite(1, 0, 0, 0, "TraceLogic", 0);
    // The box reaches 5 to either side: a covers x -5 to 5 and b covers 5 to 15. The shared column
    // counts as a hit; with b moved to 11 its box starts at 6 and misses.
    CSprite* b = m_mgr->AddSprite(2, 10, 0, 1, "TraceLogic", 0); // edges touch at x = 5
    m_logics->AddLogic(&OtherLogic, "Other", 0);
    for (CSprite* s : {a, b})
    {
        s->SetHitRect(box);
        s->SetAttackRect(box);
        ASSERT_TRUE(s->SetHitLogic("TraceLogic"));
        ASSERT_TRUE(s->SetAttackLogic("TraceLogic"));
    }
    a->SetHitType(1);
    a->SetHitTypeFlags(2); // a can be hit by b's kind
    b->SetHitType(2);
    // Both sides have to agree: b's attack flags must name a's type and a's hit flags must name
    // b's. Nothing is set for the other direction, so a never attacks b.
    b->SetAttackTypeFlags(1); // b attacks a's kind

    m_mgr->DetectHits();
    // b attacks first, then a is hit; nothing the other way round.
    EXPECT_EQ((std::vector<Call>{{2, 0, 0}, {1, 0, 0}}), Trace());
    EXPECT_EQ(a, b->GetAttacked());
    EXPECT_EQ(b, a->GetHitter());

    struct
    {
        DWORD aFlags, bFlags;
        int moveB;
        size_t calls;
    } cases[] = {
        {OBJFLAG_WORLD, 0, 0, 0},    {OBJFLAG_WORLD, OBJFLAG_WORLD, 0, 2},
        {OBJFLAG_NOTARGET, 0, 0, 0}, {0, OBJFLAG_NOSTRIKE, 0, 0},
        {OBJFLAG_NOHIT, 0, 0, 0},    {0, 0, 1, 0}, // one pixel apart
    };
    for (const auto& c : cases)
    {
        Trace().clear();
        // SetFlags replaces the whole word, so no flag of the previous case is left over.
        a->SetFlags(c.aFlags);
        b->SetFlags(c.bFlags);
        b->SetX(10 + c.moveB);
        m_mgr->DetectHits();
        EXPECT_EQ(c.calls, Trace().size()) << c.aFlags << " " << c.bFlags << " " << c.moveB;
    }
}

TEST_F(DynamicMgrTest, CreationFormsAndDrawWalk)
{
    EXPECT_FALSE(m_mgr->AddSprite((CSprite*)nullptr));
    CCustomSprite* custom = new CCustomSprite(m_kel, 4, OBJFLAG_KEEP);
    // The refused sprite is neither deleted nor kept by the manager, since the same pointer is
    // added again on the next line, this time with a logic that exists.
    EXPECT_FALSE(m_mgr->AddCustomSprite(custom, 0, 0, 0, "Missing", 0));
    ASSERT_TRUE(m_mgr->AddCustomSprite(custom, 1, 2, 3, "TraceLogic", OBJFLAG_RUNATADD));
    EXPECT_EQ(28, custom->GetType());
    EXPECT_EQ((DWORD)OBJFLAG_RUNATADD, custom->GetFlags());
    EXPECT_EQ(1u, Trace().size());

    int draws = 0;
    AddOwn(new CCountingSprite(m_kel, 5, &draws), 0);
    AddOwn(new CCountingSprite(m_kel, 6, &draws), 0);
    m_mgr->Draw(nullptr);
    EXPECT_EQ(2, draws);
    m_mgr->Erase(nullptr, nullptr);
    EXPECT_EQ(202, draws);
}

TEST_F(DynamicMgrTest, ListChecksum)
{
    EXPECT_EQ(0u, m_mgr->CalcListCRC());
    m_mgr->AddSprite(1, 2, 3, 4, "TraceLogic", 0);
    m_mgr->AddSprite(10, 20, 30, 40, "TraceLogic", 0);
    m_mgr->AddSprite(100, 0, 0, 50, "TraceLogic", 0);
    // Each object adds its place in the list, counted from 0, times the sum of its id, x, y and z.
    // The first adds 0 * 10, the second 1 * 100 and the third 2 * 150, which makes 400.
    EXPECT_EQ(1u * (10 + 20 + 30 + 40) + 2u * 150, m_mgr->CalcListCRC());
    EXPECT_TRUE(m_mgr->ValidateDynamicZs());
    EXPECT_EQ(16, m_mgr->GetType());
}

// The insert point read from the nodes' copies of z, with the point kept
// for the next object of the same z, against the plain scan of every
// object: after adds, z changes left unsorted, a flag word written whole,
// removals and update passes that re-sort.
TEST_F(DynamicMgrTest, InsertPointMatchesThePlainScan)
{
    std::vector<CSprite*> live;
    // Never added to the list: it only carries a z for GetInsertPoint, so the questions themselves
    // change nothing there.
    CSprite probe(m_kel, 99, 0);
    ASSERT_TRUE(probe.Init(0, 0, 0, m_logics->GetLogic("TraceLogic")));
    unsigned seed = 7;
    auto next = [&seed](unsigned n)
    {
        // A fixed seed makes a failing step repeat. The result is taken from the high bits because
        // the low bits of such a generator repeat after short cycles.
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    auto check = [&](int z, int step)
    {
        probe.SetZ(z);
        return m_mgr->GetInsertPoint(&probe, true) == m_mgr->GetInsertPoint(&probe);
    };
    for (int step = 0; step < 400; ++step)
    {
        // A point kept for one z, then a change, then that z asked again.
        const int zKept = (int)next(7) - 1;
        ASSERT_TRUE(check(zKept, step)) << "step " << step << " z " << zKept;
        // With nothing alive the choice is forced to 0, an add, so the null s is not touched. With
        // 16 alive, the values 0 to 3 fall through to the last branch and run an update pass
        // instead.
        const unsigned op = live.empty() ? 0 : next(10);
        CSprite* s = live.empty() ? nullptr : live[next((unsigned)live.size())];
        if (op < 4 && live.size() < 16)
            live.push_back(Add((DWORD)step, (int)next(6)));
        else if (op == 4 || op == 5)
            s->SetZ((int)next(6));
        else if (op == 6)
        {
            // A new z with its flag written away: never re-sorted.
            s->SetZ((int)next(6));
            s->SetFlags(s->GetFlags() & ~(DWORD)OBJFLAG_ZCHANGED);
        }
        else if (op == 7)
        {
            for (CSprite* t : live)
                if (t->IsFlagSet(OBJFLAG_ZCHANGED))
                {
                    t->SetFlags(t->GetFlags() & ~(DWORD)OBJFLAG_ZCHANGED);
                    break;
                }
        }
        else if (op == 8)
        {
            m_mgr->Remove(s);
            // The pointer is only compared here, not followed, as the sprite may already be
            // deleted.
            live.erase(std::find(live.begin(), live.end(), s));
        }
        else
            m_mgr->Update(0);
        ASSERT_TRUE(check(zKept, step)) << "step " << step << " z " << zKept;
        for (int z = -1; z <= 6; ++z)
        {
            // Asked twice: the second answer comes from the kept point.
            ASSERT_TRUE(check(z, step)) << "step " << step << " z " << z;
            ASSERT_TRUE(check(z, step)) << "step " << step << " z " << z;
        }
    }
}

TEST_F(DynamicMgrTest, SpriteFromIDMatchesThePlainScan)
{
    std::vector<CSprite*> live;
    unsigned seed = 11;
    auto next = [&seed](unsigned n)
    {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    for (int step = 0; step < 400; ++step)
    {
        // An answer kept for one id, then a change, then every id asked.
        const DWORD idKept = next(5);
        ASSERT_EQ(m_mgr->GetSpriteFromID(idKept, true), m_mgr->GetSpriteFromID(idKept))
            << "step " << step;
        const unsigned op = live.empty() ? 0 : next(10);
        CSprite* s = live.empty() ? nullptr : live[next((unsigned)live.size())];
        if (op < 3 && live.size() < 16)
            live.push_back(Add(next(5), (int)next(6)));
        else if (op == 3 || op == 4)
            s->SetID(next(5));
        else if (op == 5)
            s->SetZ((int)next(6));
        else if (op == 6)
        {
            // Out of play, deleted at the next pass.
            m_mgr->LockRemovals();
            m_mgr->Remove(s);
            // The lock keeps the removed sprite in memory, so its id can still be read; the lookup
            // must no longer return it. After UnlockRemovals it may not be touched.
            ASSERT_EQ(m_mgr->GetSpriteFromID(s->GetID(), true), m_mgr->GetSpriteFromID(s->GetID()))
                << "step " << step;
            m_mgr->UnlockRemovals();
            live.erase(std::find(live.begin(), live.end(), s));
        }
        else if (op == 7)
        {
            m_mgr->Remove(s);
            live.erase(std::find(live.begin(), live.end(), s));
        }
        else
            m_mgr->Update(0);
        for (DWORD id = 0; id < 5; ++id)
        {
            // Asked twice: the second answer comes from the kept one.
            ASSERT_EQ(m_mgr->GetSpriteFromID(id, true), m_mgr->GetSpriteFromID(id))
                << "step " << step << " id " << id;
            ASSERT_EQ(m_mgr->GetSpriteFromID(id, true), m_mgr->GetSpriteFromID(id))
                << "step " << step << " id " << id;
        }
    }
}

TEST_F(DynamicMgrTest, ExistSpriteIDFromBothEnds)
{
    // Lists of every length up to seven, odd and even: the two ends meet.
    for (DWORD n = 0; n <= 7; ++n)
    {
        m_mgr->RemoveAll();
        for (DWORD id = 1; id <= n; ++id)
            Add(id, (int)id);
        // The ids just outside the list are asked as well: with n at 3, ids 0 to 4 are tried and 1
        // to 3 must be found.
        for (DWORD id = 0; id <= n + 1; ++id)
            EXPECT_EQ(id >= 1 && id <= n, m_mgr->ExistSpriteID(id) != FALSE) << n << " " << id;
    }
    // Only live sprites count, multi-sprites among them.
    m_mgr->RemoveAll();
    m_mgr->AddProg(20, 0, "TraceLogic", 0);
    AddOwn(new CTestMulti(m_kel, 21), 1);
    CSprite* gone = Add(22, 2);
    m_mgr->LockRemovals();
    m_mgr->Remove(gone);
    // The prog is no sprite and sprite 22 is already out of play, though the lock delays its
    // deletion, so neither is found.
    EXPECT_FALSE(m_mgr->ExistSpriteID(20));
    EXPECT_TRUE(m_mgr->ExistSpriteID(21));
    EXPECT_FALSE(m_mgr->ExistSpriteID(22));
    m_mgr->UnlockRemovals();
}
