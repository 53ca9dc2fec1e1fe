// The goal manager: level entries into slots, removal and the editor's
// changes, the met queries, the goal strip and the record.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cpp/UtilsText.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/TownRecord.h"
#include "lib/VekInfo/VekInfo.h"
#include "tests/game/goals/GoalTownFake.h"

namespace
{

// Each test has a manager of its own, so unlike the dialog tests nothing has to be cleared from
// the global one.
class GoalMgrTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(g_VekInfo.LoadFromFile(TV_SOURCE_DIR "/data/rez/info/lang-english.vkf"));
    }
    // Lists the slots in order with -1 for an empty one, so a gap or a wrong order shows in a
    // single comparison.
    std::vector<int> Types(const CGoalMgr& m)
    {
        std::vector<int> v;
        for (int i = 0; i < GOALMGR_MAX_GOALS; i++)
            v.push_back(m.GetGoalAtIndex(i) ? m.GetGoalAtIndex(i)->GetType() : -1);
        return v;
    }
    // Save returns the position behind the last byte written, which must match the size the
    // manager announced.
    std::vector<unsigned char> Record(const CGoalMgr& m)
    {
        std::vector<unsigned char> v(m.GetRecordSize());
        EXPECT_EQ(v.data() + v.size(), m.Save(v.data()));
        return v;
    }
    // The text is read up to its terminator, so FillBarGoalText has to place that inside nSize
    // even when it cuts the strip short.
    std::string Strip(CGoalMgr& m, size_t nSize = GOAL_BAR_TEXT_SIZE)
    {
        std::vector<char> buf(nSize);
        EXPECT_TRUE(m.FillBarGoalText(buf.data(), nSize));
        return buf.data();
    }
    // Declared ahead of the manager, so the goals are destroyed before the town they read.
    CGoalTownFake m_Town;
    CGoalMgr m_Mgr;
};

TEST_F(GoalMgrTest, LevelEntriesFillSlotsInOrder)
{
    // Type-0 entries add nothing: later goals move up.
    EXPECT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_NONE, 0, 0, 0, 0));
    // MONEY is type 1 and BUY is type 6. They were the second and fourth entries but take slots 0
    // and 1, and the goal's own index follows the slot.
    EXPECT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_MONEY, 500, 0, 0, 0));
    EXPECT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_NONE, 9, 9, 9, 9));
    EXPECT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_BUY, 3, 0, 0, 0));
    EXPECT_EQ((std::vector<int>{1, 6, -1, -1}), Types(m_Mgr));
    EXPECT_EQ(1, m_Mgr.GetGoalAtIndex(1)->GetGoalIndex());
    // Refused words, no goal type: nothing added.
    EXPECT_FALSE(m_Mgr.AddGoalFromRawData(GOALTYPE_BUY, -1, 0, 0, 0));
    // 5 is not a goal type and is refused, unlike type 0, which counts as a success that adds
    // nothing.
    EXPECT_FALSE(m_Mgr.AddGoalFromRawData(5, 1, 0, 0, 0));
    EXPECT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_FULL, 0, 0, 0, 0));
    EXPECT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_HOUSEAPPEAL, 2, 10, 0, 0));
    // A fifth goal is refused.
    EXPECT_FALSE(m_Mgr.AddGoalFromRawData(GOALTYPE_MONEY, 5, 0, 0, 0));
    EXPECT_EQ(4, m_Mgr.GetNumGoals());
    int n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    m_Mgr.GetGoalAtIndex(3)->GetRawDataValues(n1, n2, n3, n4);
    // The level entry was 2, 10, but the goal keeps a model number as its second word: 10 moves to
    // the third and 0 fills the gap.
    EXPECT_EQ(2, n1);
    EXPECT_EQ(0, n2); // any model
    EXPECT_EQ(10, n3);
    EXPECT_TRUE(m_Mgr.ExistGoal(GOALTYPE_FULL));
    EXPECT_FALSE(m_Mgr.ExistGoal(GOALTYPE_RENT));
    EXPECT_EQ(nullptr, m_Mgr.GetGoalAtIndex(4));
    EXPECT_EQ(nullptr, m_Mgr.GetGoalAtIndex(-1));

    CGoalMgr empty;
    for (int i = 0; i < 4; i++)
        EXPECT_TRUE(empty.AddGoalFromRawData(GOALTYPE_NONE, 0, 0, 0, 0));
    EXPECT_EQ(0, empty.GetNumGoals());
    // With no goals there is nothing unmet, so the answer is true; a caller that wants at least
    // one goal has to check the count as well.
    EXPECT_TRUE(empty.AreAllGoalsMet());
    EXPECT_EQ(nullptr, empty.GetFirstGoal());
}

TEST_F(GoalMgrTest, LevelEntriesTakeTheKindsWords)
{
    // Level entry (type, words) -> the goal's type and data words.
    struct Case
    {
        int nType, a[4], nKind, b[4];
    };
    // The 9s are filler that must not reach the goal. 304 with 2, 10 becomes HOUSEAPPEAL with 2,
    // 4, 10: the type number itself supplies the model. In the same way 103 supplies the fourth
    // word 3, and 207 the third word 7.
    const Case kCases[] = {
        {GOALTYPE_HOUSE, {3, 2, 9, 9}, GOALTYPE_HOUSE, {3, 2, 0, 0}},
        {GOALTYPE_PREMIER, {4, 1, 9, 9}, GOALTYPE_PREMIER, {4, 1, 0, 0}},
        {GOALTYPE_BUYTYPE, {2, 5, 9, 9}, GOALTYPE_BUYTYPE, {5, 0, 0, 0}}, // the count only
        {GOALTYPE_UPGRADE, {2, 0, 1, 3}, GOALTYPE_UPGRADE, {2, 0, 1, 3}},
        {103, {2, 0, 1, 9}, GOALTYPE_UPGRADE, {2, 0, 1, 3}},
        {207, {1, 0, 9, 9}, GOALTYPE_PAINT, {1, 0, 7, 0}},
        {GOALTYPE_PAINT, {1, 0, 2, 9}, GOALTYPE_PAINT, {1, 0, 2, 0}},
        {GOALTYPE_HOUSEAPPEAL, {2, 10, 9, 9}, GOALTYPE_HOUSEAPPEAL, {2, 0, 10, 0}},
        {304, {2, 10, 9, 9}, GOALTYPE_HOUSEAPPEAL, {2, 4, 10, 0}},
        {GOALTYPE_OWNTYPE, {2, 1, 3, 9}, GOALTYPE_OWNTYPE, {2, 1, 0, 0}}, // no star level
        {GOALTYPE_LANDSCAPEFARMS, {1, 0, 7, 9}, GOALTYPE_LANDSCAPEFARMS, {1, 0, 7, 0}},
        {GOALTYPE_PRIME, {2, 9, 9, 9}, GOALTYPE_PRIME, {2, 0, 0, 0}},
        {GOALTYPE_RESTORE, {2, 9, 9, 9}, GOALTYPE_RESTORE, {2, 0, 0, 0}},
    };
    for (const Case& c : kCases)
    {
        // A new manager for each case, because one manager would be full after four.
        CGoalMgr mgr;
        ASSERT_TRUE(mgr.AddGoalFromRawData(c.nType, c.a[0], c.a[1], c.a[2], c.a[3])) << c.nType;
        CGoalBase* p = mgr.GetGoalAtIndex(0);
        EXPECT_EQ(c.nKind, p->GetType()) << c.nType;
        int n[4] = {};
        p->GetRawDataValues(n[0], n[1], n[2], n[3]);
        EXPECT_EQ((std::vector<int>(c.b, c.b + 4)), (std::vector<int>(n, n + 4))) << c.nType;
    }
    // Every goal type makes its own kind through the level entry.
    for (int t = 1; t < 400; t++)
    {
        CGoalMgr mgr;
        // The words 1, 0, 1, 1 suit every goal type, so a refusal in this loop can only come from
        // the type.
        bool bAdded = mgr.AddGoalFromRawData(t, 1, 0, 1, 1);
        EXPECT_EQ(CGoalMgr::IsGoalType(t), bAdded) << t;
        if (bAdded)
        {
            // The caller owns the created object. Types are compared through it because a number
            // like 103 turns into another type, UPGRADE, once the goal exists.
            std::unique_ptr<CGoalBase> pKind(CGoalMgr::CreateGoalObjectFromType(t));
            EXPECT_EQ(pKind->GetType(), mgr.GetGoalAtIndex(0)->GetType()) << t;
        }
    }
    // The per-kind adds: refused words and a full list add nothing.
    EXPECT_FALSE(m_Mgr.AddBuyGoal(-1));
    EXPECT_TRUE(m_Mgr.AddFullGoal());
    EXPECT_TRUE(m_Mgr.AddNoRundownGoal());
    EXPECT_TRUE(m_Mgr.AddNonNegAppealGoal());
    EXPECT_TRUE(m_Mgr.AddMoneyGoal(100));
    // The same call succeeded one line earlier; it fails now because the four slots are taken.
    EXPECT_FALSE(m_Mgr.AddMoneyGoal(100));
    EXPECT_EQ((std::vector<int>{17, 30, 25, 1}), Types(m_Mgr));
}

TEST_F(GoalMgrTest, RemovalAndChanges)
{
    for (int t : {1, 6, 7, 8})
        ASSERT_TRUE(m_Mgr.AddGoalFromRawData(t, 2, 0, 0, 0));
    EXPECT_TRUE(m_Mgr.RemoveGoalAtIndex(1));
    EXPECT_EQ((std::vector<int>{1, 7, 8, -1}), Types(m_Mgr));
    // Three goals are left, so index 3 is an empty slot and there is nothing to remove.
    EXPECT_FALSE(m_Mgr.RemoveGoalAtIndex(3));
    // Type 0 removes as RemoveGoalAtIndex does: no gap in the list.
    EXPECT_TRUE(m_Mgr.ChangeGoal(0, 0));
    EXPECT_EQ((std::vector<int>{7, 8, -1, -1}), Types(m_Mgr));
    // Beyond the slot just behind the last: refused.
    EXPECT_FALSE(m_Mgr.ChangeGoal(3, 1));
    EXPECT_FALSE(m_Mgr.ChangeGoal(4, 1));
    // Two goals stand in slots 0 and 1, so index 2 is the next free slot and the change acts as an
    // add.
    EXPECT_TRUE(m_Mgr.ChangeGoal(2, 1));
    EXPECT_EQ((std::vector<int>{7, 8, 1, -1}), Types(m_Mgr));
    // A replaced goal hands on its trigger goal.
    EXPECT_TRUE(m_Mgr.ChangeTriggerGoal(1, GOALTYPE_MONEY));
    EXPECT_FALSE(m_Mgr.ChangeTriggerGoal(3, GOALTYPE_MONEY));
    // A refused type leaves the existing trigger goal alone: MONEY is still there after the goal
    // itself is replaced below.
    EXPECT_FALSE(m_Mgr.ChangeTriggerGoal(1, 5));
    EXPECT_TRUE(m_Mgr.ChangeGoal(1, GOALTYPE_SELL));
    CGoalBase* p = m_Mgr.GetGoalAtIndex(1);
    EXPECT_EQ(GOALTYPE_SELL, p->GetType());
    // The new goal takes over the hidden state together with the trigger goal, so changing a
    // goal's type in the editor does not reveal it.
    EXPECT_TRUE(p->IsHidden());
    EXPECT_EQ(GOALTYPE_MONEY, p->GetTriggerType());
    EXPECT_EQ(1, p->GetGoalIndex());
}

TEST_F(GoalMgrTest, MetQueriesAndHiddenGoals)
{
    // 1000 meets the first goal's 500 but not the third goal's 5000, and the rent goal stays
    // unmet: one met, two remaining. The hidden goal is counted in the remaining ones.
    m_Town.m_nMoney = 1000;
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_MONEY, 500, 0, 0, 0));
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_RENT, 100, 0, 0, 0));
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_MONEY, 5000, 0, 0, 0));
    ASSERT_TRUE(m_Mgr.ChangeTriggerGoal(2, GOALTYPE_MONEY));
    // The walk keeps its position inside the manager, so two walks over the same manager cannot be
    // nested.
    for (CGoalBase* p = m_Mgr.GetFirstGoal(); p; p = m_Mgr.GetNextGoal())
        p->Update(false);
    EXPECT_EQ(1, m_Mgr.GetNumGoalsMet());
    EXPECT_EQ(2, m_Mgr.GetNumGoalsRemaining());
    // Leaving rent out is not enough here, since the hidden money goal is also unmet.
    EXPECT_FALSE(m_Mgr.AreAllGoalsMetExceptRent());
    // A hidden goal not yet met keeps the level from being won.
    EXPECT_TRUE(m_Mgr.RemoveGoalAtIndex(1));
    EXPECT_TRUE(m_Mgr.AreAllVisibleGoalsMet());
    EXPECT_FALSE(m_Mgr.AreAllGoalsMet());
    m_Town.m_nMoney = 6000;
    // Removing the rent goal moved the hidden one to index 1. Update takes the new money into its
    // met state, and it then counts as met although it is still hidden.
    m_Mgr.GetGoalAtIndex(1)->Update(false);
    EXPECT_TRUE(m_Mgr.AreAllGoalsMet());
}

TEST_F(GoalMgrTest, StripSkipsHiddenGoalsAndIsBounded)
{
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_BUY, 3, 0, 0, 0));
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_SELL, 2, 0, 0, 0));
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_CONSTRUCT, 2, 0, 0, 0));
    char szA[GOAL_LABEL_SIZE], szC[GOAL_LABEL_SIZE];
    m_Mgr.GetGoalAtIndex(0)->FormatMiniLabelString(szA);
    m_Mgr.GetGoalAtIndex(2)->FormatMiniLabelString(szC);
    // With an empty label the comparisons below could pass without proving that the label was
    // written.
    ASSERT_TRUE(szA[0] && szC[0]);
    std::string all = Strip(m_Mgr);
    // A goal with a trigger goal is hidden, so this takes B out of the strip without removing it
    // from the list.
    ASSERT_TRUE(m_Mgr.ChangeTriggerGoal(1, GOALTYPE_MONEY));
    // The separator behind A stands because the hidden B follows.
    EXPECT_EQ(std::string(" # ") + szA + "     # " + szC, Strip(m_Mgr));
    // A second call gives the same text, so building the strip leaves nothing behind that changes
    // the next one.
    EXPECT_EQ(std::string(" # ") + szA + "     # " + szC, Strip(m_Mgr));
    EXPECT_GT(all.size(), Strip(m_Mgr).size());
    ASSERT_TRUE(m_Mgr.ChangeTriggerGoal(2, GOALTYPE_MONEY));
    // Now B and C are both hidden. A still gets its five spaces because a goal follows it in the
    // list, and the hidden goals add none of their own.
    EXPECT_EQ(std::string(" # ") + szA + "     ", Strip(m_Mgr));
    // Four bytes hold the three characters of the lead-in and the terminator, so the label is cut
    // off entirely.
    EXPECT_EQ(" # ", Strip(m_Mgr, 4));
    EXPECT_FALSE(m_Mgr.FillBarGoalText(nullptr, 10));
}

TEST_F(GoalMgrTest, RecordRoundTripAndRefusals)
{
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_MONEY, 500, 0, 0, 0));
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_HOUSE, 2, 3, 0, 0));
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_UPGRADE, 2, 0, 7, 2));
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_BUYTYPE, 3, 2, 0, 0));
    // The four goals differ in kind, and one has a trigger goal, a reveal delay and a hidden
    // state, so the record holds more than plain data words.
    ASSERT_TRUE(m_Mgr.ChangeTriggerGoal(2, 207));
    m_Mgr.GetGoalAtIndex(2)->SetRevealTimer(3000);
    m_Mgr.GetGoalAtIndex(2)->SetRevealTime(3000);
    m_Town.m_nMoney = 900;
    // Makes the first goal met, so that the loaded copy can show that the met state is saved too.
    m_Mgr.GetGoalAtIndex(0)->Update(false);
    std::vector<unsigned char> rec = Record(m_Mgr);

    CGoalMgr loaded;
    // Load returns the position behind the record on success and null on refusal.
    ASSERT_EQ(rec.data() + rec.size(), loaded.Load(rec.data(), rec.data() + rec.size()));
    EXPECT_EQ(rec, Record(loaded));
    EXPECT_EQ((std::vector<int>{1, 2, 15, 31}), Types(loaded));
    EXPECT_TRUE(loaded.GetGoalAtIndex(0)->IsMet());
    EXPECT_TRUE(loaded.GetGoalAtIndex(2)->IsHidden());
    EXPECT_EQ(GOALTYPE_PAINT, loaded.GetGoalAtIndex(2)->GetTriggerType());
    EXPECT_EQ(3000u, loaded.GetGoalAtIndex(2)->GetRevealTimer());
    EXPECT_EQ(2, loaded.GetGoalAtIndex(2)->GetGoalIndex());

    // Every truncation, a count of 5, a bad type: refused, nothing changed.
    std::vector<unsigned char> before = Record(loaded);
    // Each length from 0 to one byte short is tried, so the end must be checked before every read.
    for (size_t n = 0; n < rec.size(); n++)
        EXPECT_EQ(nullptr, loaded.Load(rec.data(), rec.data() + n)) << n;
    std::vector<unsigned char> bad = rec;
    unsigned char* q = bad.data();
    // The record starts with the number of goals, which may be neither above four nor negative.
    Town_PutInt(q, 5);
    EXPECT_EQ(nullptr, loaded.Load(bad.data(), bad.data() + bad.size()));
    Town_PutInt(q, -1);
    EXPECT_EQ(nullptr, loaded.Load(bad.data(), bad.data() + bad.size()));
    bad = rec;
    // Offset 16 holds the first goal's type, and 5 is not one.
    Town_PutInt(bad.data() + 16, 5);
    EXPECT_EQ(nullptr, loaded.Load(bad.data(), bad.data() + bad.size()));
    EXPECT_EQ(nullptr, loaded.Load(nullptr, nullptr));
    // The goals held before the refused loads are still there, so a record is checked in full
    // before it replaces anything.
    EXPECT_EQ(before, Record(loaded));
    EXPECT_EQ(nullptr, m_Mgr.Save(nullptr));

    // A wild saved position walks safely; the forced flags load as set.
    for (int nPos : {INT_MAX, 3, -2, INT_MIN})
    {
        bad = rec;
        Town_PutInt(bad.data() + 4, nPos);
        // Offset 8 holds the forced flags, and with 7 IsForcedUnmet is among those set.
        Town_PutInt(bad.data() + 8, 7);
        ASSERT_NE(nullptr, loaded.Load(bad.data(), bad.data() + bad.size()));
        EXPECT_EQ(nullptr, loaded.GetNextGoal()) << nPos;
        EXPECT_TRUE(loaded.IsForcedUnmet());
        EXPECT_FALSE(loaded.AreAllGoalsMet());
    }
    bad = rec;
    // -1 means that the walk has not begun, so the next goal is the one in slot 0.
    Town_PutInt(bad.data() + 4, -1);
    ASSERT_NE(nullptr, loaded.Load(bad.data(), bad.data() + bad.size()));
    EXPECT_EQ(loaded.GetGoalAtIndex(0), loaded.GetNextGoal());
}

// The mayor: talks while his time lasts, takes up only known topics.
class CMayorFake : public CGoalMayor
{
public:
    bool IsTalking() override { return m_nTalkMs > 0; }
    // A topic is noted as asked before it can be refused, which lets the test tell a mayor who was
    // never asked from one who declined.
    bool StartTalking(const char* pTopic, unsigned dwDelayMs, bool bForce) override
    {
        m_Asked.push_back(pTopic);
        if (IsTalking() || m_bNoTopic)
            return false;
        EXPECT_EQ(1000u, dwDelayMs);
        m_Started.push_back(pTopic);
        return true;
    }
    // Set by hand and not counted down, so the mayor talks until the test stops him.
    int m_nTalkMs = 0;
    bool m_bNoTopic = false;
    std::vector<std::string> m_Asked, m_Started;
};

// One object stands for both bars and is registered twice; separate counters show which of the two
// was called.
class CBarsFake : public CGoalTopBar, public CGoalBar
{
public:
    void SetDirty() override { m_nDirty++; }
    int GetCurMenuType() override { return m_nMenu; }
    void OnDataChange() override { m_nChanges++; }
    int m_nDirty = 0, m_nMenu = 1, m_nChanges = 0;
};

TEST_F(GoalMgrTest, RevealWaitsForTimerAndMayor)
{
    CMayorFake mayor;
    CBarsFake bars;
    m_Mgr.SetMayor(&mayor);
    m_Mgr.SetTopBar(&bars);
    m_Mgr.SetBar(&bars);
    g_nPlaySubState = PLAYSUB_PLAY;
    g_LevelInPlay.bLevelDone = false;
    g_dwDeltaTime = 100;
    // Enough for the trigger goal but below the hidden goal's own 2000000000, so the trigger can
    // be met while the goal stays unmet.
    m_Town.m_nMoney = 100000000;
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_BUY, 3, 0, 0, 0));
    ASSERT_TRUE(m_Mgr.AddGoalFromRawData(GOALTYPE_MONEY, 2000000000, 0, 0, 0));
    ASSERT_TRUE(m_Mgr.ChangeTriggerGoal(1, GOALTYPE_MONEY));
    CGoalBase* pHidden = m_Mgr.GetGoalAtIndex(1);
    // The manager has not run yet, so the trigger goal is updated directly to be met before the
    // first frame.
    pHidden->GetTriggerGoal()->Update(false);
    ASSERT_TRUE(pHidden->IsTriggerMet());
    pHidden->SetRevealTimer(300);
    // The trigger goal is met; three frames of 100 ms, one of them with the
    // mayor talking, then he takes up the topic.
    mayor.m_nTalkMs = 1;
    m_Mgr.Update();
    EXPECT_EQ(300u, pHidden->GetRevealTimer());
    mayor.m_nTalkMs = 0;
    m_Mgr.Update();
    m_Mgr.Update();
    // Two frames bring 300 down to 100, so the goal is still hidden and the mayor has not been
    // asked.
    EXPECT_TRUE(pHidden->IsHidden());
    EXPECT_TRUE(mayor.m_Asked.empty());
    mayor.m_bNoTopic = true;
    // This frame brings the timer to 0 and asks at once; the next one asks again. A refusal
    // postpones the reveal and does not cancel it.
    m_Mgr.Update();
    m_Mgr.Update();
    EXPECT_TRUE(pHidden->IsHidden());
    // The topic counts goals from 1, so slot 1 asks for "NewGoal2".
    EXPECT_EQ((std::vector<std::string>{"NewGoal2", "NewGoal2"}), mayor.m_Asked);
    mayor.m_bNoTopic = false;
    m_Mgr.Update();
    EXPECT_FALSE(pHidden->IsHidden());
    EXPECT_EQ((std::vector<std::string>{"NewGoal2"}), mayor.m_Started);
    // The top bar is marked once, at the reveal, and not during the waiting frames.
    EXPECT_EQ(1, bars.m_nDirty);
    ASSERT_FALSE(m_Town.m_Cues.empty());
    EXPECT_EQ("Sounds_GoalRevealed", m_Town.m_Cues.back());

    // A met change tells the money menu; nothing moves outside play.
    m_Town.m_nBuys = 3;
    // The three purchases already satisfy the first goal, but outside play Update does not look at
    // the goals.
    g_nPlaySubState = 1;
    m_Mgr.Update();
    EXPECT_FALSE(m_Mgr.GetGoalAtIndex(0)->IsMet());
    g_nPlaySubState = PLAYSUB_PLAY;
    m_Mgr.Update();
    EXPECT_TRUE(m_Mgr.GetGoalAtIndex(0)->IsMet());
    // Counted from the start of the test, so the earlier reveal did not notify the bar; only the
    // change to met did.
    EXPECT_EQ(1, bars.m_nChanges);
    // The manager belongs to the fixture and outlives these local fakes, so its pointers have to
    // be cleared before they go.
    m_Mgr.SetMayor(nullptr);
    m_Mgr.SetTopBar(nullptr);
    m_Mgr.SetBar(nullptr);
}

TEST_F(GoalMgrTest, TriggersFromTheLevelFile)
{
    CVekInfo info;
    const char kFile[] =
        "[Triggers]\nTriggerGoal1_Type=1\nTriggerGoal1_Data1=100\n"
        "triggergoal2_type=207\nTriggerGoal2_Data1=1\nTriggerGoal2_RevealTimer=3000\n"
        "TriggerGoal3_Type=5\nTriggerGoal4_Type=6\nTriggerGoal4_Data1=-1\n";
    // The size of the array includes the terminator, which is not part of the file's text.
    ASSERT_TRUE(info.LoadFromBuf(kFile, (long)sizeof(kFile) - 1));
    // Entries 0, 1, 0, 6 and two more: the keys follow the slots.
    for (int t : {0, 1, 0, 6, 7, 8})
        ASSERT_TRUE(m_Mgr.AddGoalFromRawData(t, 2, 0, 0, 0));
    // Returns true although two of the four trigger goals are refused. The type 1 goal was the
    // second entry but sits in slot 0, so TriggerGoal1 belongs to it.
    EXPECT_TRUE(m_Mgr.ReadHiddenGoals_FromVekInfo(info));
    EXPECT_EQ(1, m_Mgr.GetGoalAtIndex(0)->GetTriggerType());
    EXPECT_TRUE(m_Mgr.GetGoalAtIndex(0)->IsHidden());
    // Without a RevealTimer key the delay is 0.
    EXPECT_EQ(0u, m_Mgr.GetGoalAtIndex(0)->GetRevealTimer());
    // The type key for this goal is written in lower case and is still found; 207 becomes PAINT
    // here as it does for level goals.
    EXPECT_EQ(GOALTYPE_PAINT, m_Mgr.GetGoalAtIndex(1)->GetTriggerType());
    EXPECT_EQ(3000u, m_Mgr.GetGoalAtIndex(1)->GetRevealTimer());
    // One key sets both values: the timer that counts down and the delay that is kept beside it.
    EXPECT_EQ(3000u, m_Mgr.GetGoalAtIndex(1)->GetTriggerDelay());
    // No goal type, words refused: the goal stays visible.
    EXPECT_FALSE(m_Mgr.GetGoalAtIndex(2)->IsHidden());
    EXPECT_FALSE(m_Mgr.GetGoalAtIndex(3)->IsHidden());
    EXPECT_EQ(0, m_Mgr.GetGoalAtIndex(3)->GetTriggerType());
    // Slot indices end at 3, so 4 is refused.
    EXPECT_FALSE(m_Mgr.ReadTriggerGoal(info, 4));
}

} // namespace
