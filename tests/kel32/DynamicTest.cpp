/*
 * Checks what single objects do when their methods are called directly: taking a brand, starting
 * from a logic template, changing z or state, losing health and colliding. The tests register
 * logics by name, let the manager add objects that use them, and then read the results back from
 * the object. No update pass is run here, so a logic is called only when a test's own call leads
 * to it. The small logics below leave a mark, such as a state, a counter or a return value, that
 * shows they ran.
 */
#include "KelTestUtil.h"

using namespace keltest;

namespace
{

int MoveToFive(CDynamic* obj)
{
    Record(obj);
    obj->GetLogic()->SetState(5);
    return 0;
}

int HitLogic(CDynamic* obj)
{
    // The count goes into the object's main logic, not the hit logic's record, so a test can tell
    // which object was passed in.
    obj->GetLogic()->m_aData[0]++;
    return 0;
}

int BumpLogic(CDynamic*)
{
    // Differs from the 1 that DoBump gives without a bump logic.
    return 7;
}

class DynamicTest : public KelFixture
{
};

} // namespace

TEST_F(DynamicTest, BrandsAreConsecutiveAndNeverReused)
{
    CSprite* a = m_mgr->AddSprite(1, 0, 0, 0, "TraceLogic", 0);
    CSprite* b = m_mgr->AddSprite(1, 0, 0, 0, "TraceLogic", 0);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetBrand() + 1, b->GetBrand());
    DWORD last = b->GetBrand();
    // Both are removed before the next add, so a brand that was handed out again would show. With
    // brands n and n + 1 so far, c gets n + 2, and the static counter holds the next one to give,
    // n + 3.
    m_mgr->Remove(a);
    m_mgr->Remove(b);
    CSprite* c = m_mgr->AddSprite(1, 0, 0, 0, "TraceLogic", 0);
    EXPECT_EQ(last + 1, c->GetBrand());
    EXPECT_EQ(last + 2, CDynamic::GetStaticBrand());
}

TEST_F(DynamicTest, InitFromTemplate)
{
    // With both group flags in the template, only group 2 reaches the object. The template further
    // down has group 3 alone, and there it is taken.
    CLogic* templ = m_logics->AddLogic(&TraceLogic, "Grouped", LOGICFLAG_GROUP2 | LOGICFLAG_GROUP3);
    CSprite* s = m_mgr->AddSprite(42, 10, 20, 30, "Grouped", 0);
    ASSERT_NE(nullptr, s);
    EXPECT_EQ(5, s->GetType());
    EXPECT_NE(templ, s->GetLogic());
    EXPECT_EQ(&TraceLogic, s->GetLogic()->GetFunction());
    EXPECT_EQ(42u, s->GetLogic()->GetID());
    EXPECT_EQ(0u, s->GetLogic()->GetState());
    EXPECT_TRUE(s->IsFlagSet(OBJFLAG_GROUP2));
    EXPECT_FALSE(s->IsFlagSet(OBJFLAG_GROUP3));
    EXPECT_EQ(30, s->GetStartZ());
    EXPECT_EQ(10, s->GetMoveResX());
    EXPECT_EQ(s, s->GetThing().m_pObj);
    EXPECT_EQ(20, s->GetThing().m_nY);
    EXPECT_EQ(KEL_UNSET, s->GetHitRect().left);

    m_logics->AddLogic(&TraceLogic, "Group3", LOGICFLAG_GROUP3);
    EXPECT_TRUE(m_mgr->AddSprite(1, 0, 0, 0, "Group3", 0)->IsFlagSet(OBJFLAG_GROUP3));

    // A template without a function cannot start an object.
    CLogic empty(m_kel, 0, 0);
    CSprite bare(m_kel, 1, 0);
    EXPECT_FALSE(bare.Init(0, 0, 0, &empty));
    EXPECT_EQ(nullptr, m_mgr->AddSprite(1, 0, 0, 0, &empty, 0));
    EXPECT_EQ(nullptr, m_mgr->AddSprite(1, 0, 0, 0, "Unregistered", 0));
    // Logic names are matched with their case.
    EXPECT_EQ(nullptr, m_mgr->AddSprite(1, 0, 0, 0, "tracelogic", 0));
    // Only 42 and the Group3 sprite count: the refused adds left nothing in the manager, and bare
    // was never added to it.
    EXPECT_EQ(2, m_mgr->GetNumDynamics());
}

TEST_F(DynamicTest, SetZOnlyFlagsAChange)
{
    CSprite* s = m_mgr->AddSprite(1, 0, 0, 10, "TraceLogic", 0);
    s->SetZ(10);
    EXPECT_FALSE(s->IsFlagSet(OBJFLAG_ZCHANGED));
    s->SetZ(11);
    EXPECT_TRUE(s->IsFlagSet(OBJFLAG_ZCHANGED));
    EXPECT_EQ(11, s->GetZ());
}

TEST_F(DynamicTest, CallLogicStatePutsTheStateBackUnlessChanged)
{
    CSprite* keep = m_mgr->AddSprite(1, 0, 0, 0, "TraceLogic", 0);
    keep->GetLogic()->SetState(LOGICSTATE_SHOW);
    EXPECT_TRUE(keep->CallLogicState(LOGICSTATE_SAVE));
    EXPECT_EQ(15u, keep->GetLogic()->GetState());
    ASSERT_EQ(1u, Trace().size());
    EXPECT_EQ(81u, Trace()[0].state);

    m_logics->AddLogic(&MoveToFive, "MoveToFive", 0);
    CSprite* move = m_mgr->AddSprite(2, 0, 0, 0, "MoveToFive", 0);
    move->GetLogic()->SetState(LOGICSTATE_SHOW);
    EXPECT_TRUE(move->CallLogicState(LOGICSTATE_SAVE));
    // The logic chose state 5 during the call, and putting LOGICSTATE_SHOW back over it would lose
    // that change.
    EXPECT_EQ(5u, move->GetLogic()->GetState());
}

TEST_F(DynamicTest, HealthHitsTable)
{
    struct
    {
        LONG damage;
        int hitsToKill;
    } cases[] = {{10, 1}, {4, 3}, {11, 1}, {1, 10}};
    for (const auto& c : cases)
    {
        CSprite* target = m_mgr->AddSprite(1, 0, 0, 0, "TraceLogic", OBJFLAG_HEALTH);
        CSprite* hitter = m_mgr->AddSprite(2, 0, 0, 0, "TraceLogic", 0);
        target->SetHealth(10);
        hitter->SetDamage(c.damage);
        int hits = 0;
        // The limit of 20 ends the loop if the target is never killed. With health 10 and damage
        // 4, the hits leave 6, then 2, and the third kills; damage 11 overshoots and still takes
        // one hit.
        while (target->GetLogic()->GetState() != LOGICSTATE_KILLED && hits < 20)
        {
            target->DoHit(hitter);
            ++hits;
        }
        EXPECT_EQ(c.hitsToKill, hits) << "damage " << c.damage;
    }
}

TEST_F(DynamicTest, CollisionLogics)
{
    m_logics->AddLogic(&HitLogic, "Hit", 0);
    m_logics->AddLogic(&BumpLogic, "Bump", 0);
    CSprite* a = m_mgr->AddSprite(1, 0, 0, 0, "TraceLogic", 0);
    CSprite* b = m_mgr->AddSprite(2, 0, 0, 0, "TraceLogic", 0);

    EXPECT_EQ(1, a->DoBump(b));
    a->DoHit(b); // no hit logic: nothing
    EXPECT_EQ(nullptr, a->GetHitter());

    // The cast picks the overload that takes a logic, since a bare null would also fit the one
    // that takes a name.
    EXPECT_FALSE(a->SetHitLogic((CLogic*)nullptr));
    EXPECT_FALSE(a->SetHitLogic("Missing"));
    ASSERT_TRUE(a->SetHitLogic("Hit"));
    CLogic* hit = a->GetHitLogic();
    // The hit logic's record carries the id of the object it belongs to.
    EXPECT_EQ(1u, hit->GetID());
    a->DoHit(b);
    EXPECT_EQ(b, a->GetHitter());
    EXPECT_EQ(1, a->GetLogic()->m_aData[0]); // the hit logic is called with the object
    // Setting again reuses the record.
    ASSERT_TRUE(a->SetHitLogic("Hit"));
    EXPECT_EQ(hit, a->GetHitLogic());

    ASSERT_TRUE(a->SetBumpLogic("Bump"));
    EXPECT_EQ(7, a->DoBump(b));
    EXPECT_EQ(b, a->GetBumped());

    ASSERT_TRUE(b->SetAttackLogic("Hit"));
    b->DoAttack(a);
    EXPECT_EQ(a, b->GetAttacked());

    // Starting the object again drops its collision logics (freed, not leaked).
    CLogic* templ = m_logics->GetLogic("TraceLogic");
    ASSERT_TRUE(templ);
    ASSERT_TRUE(a->Init(0, 0, 0, templ));
    EXPECT_EQ(nullptr, a->GetHitLogic());
    EXPECT_EQ(nullptr, a->GetBumpLogic());
}

TEST_F(DynamicTest, PositionRectMovesByPosition)
{
    CSprite* s = m_mgr->AddSprite(1, 100, 50, 0, "TraceLogic", 0);
    RECT out;
    s->PositionRect(RECT{-5, -6, 5, 6}, &out);
    // Each edge is the rectangle's value plus the position: 100 - 5 = 95, 50 - 6 = 44, 100 + 5 =
    // 105 and 50 + 6 = 56.
    EXPECT_EQ(95, out.left);
    EXPECT_EQ(44, out.top);
    EXPECT_EQ(105, out.right);
    EXPECT_EQ(56, out.bottom);
}

TEST_F(DynamicTest, ProgIsAnInvisibleLogicObject)
{
    CProg* p = m_mgr->AddProg(9, 3, "TraceLogic", 0);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(22, p->GetType());
    EXPECT_EQ(0, p->GetX());
    EXPECT_EQ(3, p->GetZ());
    // The sprite lookup does not see a prog, even by its right id; only the lookup over dynamics
    // finds it.
    EXPECT_EQ(nullptr, m_mgr->GetSpriteFromID(9));
    EXPECT_EQ(p, m_mgr->GetDynamicFromID(9));
}
