// The goal base, every goal kind and the goal factory, against a small town.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cpp/UtilsText.h"
#include "game/goals/GoalAppeal.h"
#include "game/goals/GoalBuild.h"
#include "game/goals/GoalHoldings.h"
#include "game/goals/GoalImprovements.h"
#include "game/goals/GoalMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/HouseData.h"
#include "lib/VekInfo/VekInfo.h"
#include "tests/game/goals/GoalTownFake.h"

namespace
{

// The test texts first (the first record of an ID wins), then the sample data's;
// loaded once, by the first case that needs them.
void UseGoalTexts()
{
    // The flag is set before the loads, so a failed load is reported in one case and later cases
    // don't try again. ASSERT_TRUE returns from this helper alone: the calling test runs on, and
    // HD_Setup is skipped.
    static bool s_bLoaded = false;
    if (s_bLoaded)
        return;
    s_bLoaded = true;
    ASSERT_TRUE(g_VekInfo.LoadFromFile(TV_TEST_DATA "/../data/goals.vkf"));
    ASSERT_TRUE(g_VekInfo.LoadFromFile(TV_SOURCE_DIR "/data/rez/info/lang-english.vkf"));
    HD_Setup();
}

// Creates and initialises in one step, the unique_ptr taking over the factory's raw pointer. The
// checks are EXPECT because ASSERT cannot be used in a function that returns a value; a type the
// factory doesn't know therefore comes back null. Words left out are 0, which many kinds turn into
// a default.
std::unique_ptr<CGoalBase> Make(int nType, int n1 = 0, int n2 = 0, int n3 = 0, int n4 = 0)
{
    std::unique_ptr<CGoalBase> p(CGoalMgr::CreateGoalObjectFromType(nType));
    EXPECT_TRUE(p) << nType;
    if (p)
    {
        EXPECT_TRUE(CGoalMgr::InitGoalObjectFromRawData(p.get(), nType, n1, n2, n3, n4)) << nType;
    }
    return p;
}

// Returning a std::string copies the text out of the stack buffer and lets callers compare
// contents rather than pointers.
std::string Full(CGoalBase& g)
{
    char sz[GOAL_LABEL_SIZE];
    EXPECT_TRUE(g.FormatLabelString(sz));
    return sz;
}

std::string Mini(CGoalBase& g)
{
    char sz[GOAL_LABEL_SIZE];
    EXPECT_TRUE(g.FormatMiniLabelString(sz));
    return sz;
}

// Starts each value at -7, which no row below expects as real data, so a slot the goal doesn't
// fill can be told from one set to 0 or -1.
struct Raw
{
    int a[4] = {-7, -7, -7, -7};
};
Raw RawOf(const CGoalBase& g)
{
    Raw r;
    g.GetRawDataValues(r.a[0], r.a[1], r.a[2], r.a[3]);
    return r;
}

// The gaps are deliberate: 5, 32 and the numbers between the bands 101-105, 201-208 and 301-306
// are not types, and the factory test checks that they are refused.
const int kAllTypes[] = {0,   1,   2,   3,   4,   6,   7,   8,   9,   10,  11,  12,  13,  14,
                         15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,
                         29,  30,  31,  33,  34,  35,  101, 102, 103, 104, 105, 201, 202, 203,
                         204, 205, 206, 207, 208, 301, 302, 303, 304, 305, 306};

// Maps a banded type number to the kind of object that serves it. The highest band is tested first
// because 303 is also above 200 and 100: 303 gives 26, 205 gives 23, 102 gives 15, and 35 stays
// 35.
int KindType(int nType)
{
    return nType > 300 ? 26 : nType > 200 ? 23 : nType > 100 ? 15 : nType;
}

} // namespace

TEST(GoalFactory, TypesKindsAndKeyWords)
{
    UseGoalTexts();
    for (int nType : kAllTypes)
    {
        std::unique_ptr<CGoalBase> p(CGoalMgr::CreateGoalObjectFromType(nType));
        ASSERT_TRUE(p) << nType;
        // GetType answers with the kind, so a goal made as 205 says 23. The number it was created
        // from can't be read back from it.
        EXPECT_EQ(p->GetType(), KindType(nType));
        EXPECT_FALSE(p->IsMet());
        // Every key word names its type; types 10 and 29 have none.
        const char* pWord = CGoalMgr::GetGoalTypeString(nType);
        EXPECT_EQ(pWord == nullptr, nType == 10 || nType == 29) << nType;
        if (pWord)
        {
            EXPECT_EQ(CGoalMgr::GetGoalTypeFromString(pWord), nType);
        }
    }
    // Takes the gaps and the numbers just outside each band. The money goal is a real object, so a
    // null goal can't be the cause of the refusal.
    for (int nType : {-1, 5, 32, 36, 100, 106, 200, 209, 300, 307, 1000})
    {
        EXPECT_EQ(CGoalMgr::CreateGoalObjectFromType(nType), nullptr) << nType;
        CGoalMoney money;
        EXPECT_FALSE(CGoalMgr::InitGoalObjectFromRawData(&money, nType, 1, 1, 1, 1)) << nType;
    }
    // Key words match in any letter case but only as a whole: "upGrade3" is 103, while "MONEY "
    // with its trailing space and "UPGRADE6", past the last upgrade type, give -1.
    EXPECT_EQ(CGoalMgr::GetGoalTypeFromString("upGrade3"), 103);
    EXPECT_EQ(CGoalMgr::GetGoalTypeFromString("PERMIT"), 12);
    EXPECT_EQ(CGoalMgr::GetGoalTypeFromString("NONEGAPPEAL"), 25);
    EXPECT_EQ(CGoalMgr::GetGoalTypeFromString("green"), 207);
    EXPECT_EQ(CGoalMgr::GetGoalTypeFromString("HouseAppeal_6br"), 306);
    for (const char* p : {"RESTORE", "PRIME", "", "UPGRADE6", "MONEY "})
        EXPECT_EQ(CGoalMgr::GetGoalTypeFromString(p), -1) << p;
    EXPECT_EQ(CGoalMgr::GetGoalTypeFromString(nullptr), -1);
    // Type 0 needs no goal; a goal of another kind, or none, is refused.
    EXPECT_TRUE(CGoalMgr::InitGoalObjectFromRawData(Make(0).get(), 0, 0, 0, 0, 0));
    EXPECT_FALSE(CGoalMgr::InitGoalObjectFromRawData(nullptr, 1, 0, 0, 0, 0));
    // Close relatives are refused too. Types 24 and 35 both ask for gardens, and 2 and 13 both for
    // owned models, yet one can't be initialised as the other.
    EXPECT_FALSE(CGoalMgr::InitGoalObjectFromRawData(Make(24).get(), 35, 0, 0, 0, 0));
    EXPECT_FALSE(CGoalMgr::InitGoalObjectFromRawData(Make(2).get(), 13, 1, 1, 0, 0));
}

// Data words as trigger goals give them, and what Init makes of them.
TEST(GoalKinds, RefusalsAndDefaults)
{
    UseGoalTexts();
    // One call of InitGoalObjectFromRawData: type and four words in, verdict and raw values out.
    // The r columns are read only when bOk is true; a refused row is compared with the values from
    // before the call instead.
    struct Row
    {
        int nType, d1, d2, d3, d4;
        bool bOk;
        int r1, r2, r3, r4; // raw values after (-7: untouched)
    };
    // Zero words usually ask for defaults, but what is zero matters: type 2 with 0, 0 becomes
    // model 1, count 1, while 0, 3 keeps model 0 with count 3. A banded type takes one value from
    // its own number, whatever the word says: 102 with level 9 reports level 2, 205 reports colour
    // 5, 303 reports model 3. Types 18, 22 and 27 accept negative values where counting kinds
    // refuse them.
    const Row rows[] = {
        {1, 0, 0, 0, 0, true, 10000, -7, -7, -7},
        {1, -1, 0, 0, 0, false, 0, 0, 0, 0},
        {9, 0, 0, 0, 0, true, 5000, -7, -7, -7},
        {9, -5, 0, 0, 0, false, 0, 0, 0, 0},
        {2, 0, 0, 0, 0, true, 1, 1, -7, -7},
        {2, 0, 3, 0, 0, true, 0, 3, -7, -7},
        {2, 45, 1, 0, 0, false, 0, 0, 0, 0},
        {2, 3, -1, 0, 0, false, 0, 0, 0, 0},
        {13, 0, 0, 0, 0, true, 1, 1, -7, -7},
        {13, -1, 1, 0, 0, false, 0, 0, 0, 0},
        {3, 0, 0, 0, 0, true, 1, -7, -7, -7},
        {3, -1, 0, 0, 0, false, 0, 0, 0, 0},
        {6, -1, 0, 0, 0, false, 0, 0, 0, 0},
        {7, 0, 0, 0, 0, true, 1, -7, -7, -7},
        {8, -2, 0, 0, 0, false, 0, 0, 0, 0},
        {10, 0, 0, 0, 0, true, 1, -7, -7, -7},
        {11, -1, 0, 0, 0, false, 0, 0, 0, 0},
        {12, 4, 0, 0, 0, true, 4, -7, -7, -7},
        {14, -1, 0, 0, 0, false, 0, 0, 0, 0},
        {16, 0, 0, 0, 0, true, 1, -7, -7, -7},
        {19, -1, 0, 0, 0, false, 0, 0, 0, 0},
        {20, 0, 0, 0, 0, true, 1, -7, -7, -7},
        {21, -1, 0, 0, 0, false, 0, 0, 0, 0},
        {29, 0, 0, 0, 0, true, 1, -7, -7, -7},
        {33, -1, 0, 0, 0, false, 0, 0, 0, 0},
        {18, -3, 0, 0, 0, true, -3, -7, -7, -7},
        {18, 0, 0, 0, 0, true, 1, -7, -7, -7},
        {4, 0, 0, 0, 0, true, 1, -7, -7, -7},
        {4, 44, 0, 0, 0, true, 44, -7, -7, -7},
        {4, 45, 0, 0, 0, false, 0, 0, 0, 0},
        {4, -1, 0, 0, 0, false, 0, 0, 0, 0},
        {22, 0, 0, 0, 0, true, 0, -7, -7, -7},
        {22, -10, 0, 0, 0, true, -10, -7, -7, -7},
        // Buy-type: Data1 the type, Data2 the count; only the count is reported.
        {31, 3, 0, 0, 0, true, 1, -7, -7, -7},
        {31, -1, 1, 0, 0, false, 0, 0, 0, 0},
        {31, 1, -1, 0, 0, false, 0, 0, 0, 0},
        {28, 0, 0, 0, 0, true, 1, 2, -7, -7},
        {28, 0, 0, 3, 0, true, 1, 2, -7, -7},
        {28, 2, 1, 7, 0, true, 2, 1, -7, -7},
        {28, -1, 1, 0, 0, false, 0, 0, 0, 0},
        {28, 1, 1, -1, 0, false, 0, 0, 0, 0},
        {15, 0, 0, 0, 0, true, 1, 1, 0, 1},
        {15, 2, 0, 7, 2, true, 2, 0, 7, 2},
        {15, 2, 4, 0, 6, false, 0, 0, 0, 0},
        {15, 2, 4, 0, -1, false, 0, 0, 0, 0},
        {102, 2, 4, 0, 9, true, 2, 4, 0, 2},
        {23, 0, 0, 0, 0, true, 1, 0, 0, -7},
        {23, 2, 0, 5, 0, true, 2, 0, 5, -7},
        {23, -1, 0, 0, 0, false, 0, 0, 0, 0},
        {205, 2, 0, 0, 0, true, 2, 0, 5, -7},
        {24, 0, 0, 0, 0, true, 1, 0, 1, -7},
        {35, 0, 0, 0, 0, true, 1, 0, 7, -7},
        {24, -1, 0, 0, 0, false, 0, 0, 0, 0},
        {25, 0, 0, 0, 0, true, -7, -7, -7, -7},
        {17, 0, 0, 0, 0, true, -7, -7, -7, -7},
        {30, 0, 0, 0, 0, true, -7, -7, -7, -7},
        {0, 0, 0, 0, 0, true, -7, -7, -7, -7},
        // House appeal as a trigger goal: Data3 the model, Data2 the appeal.
        {26, 2, 10, 4, 0, true, 2, 4, 10, -7},
        {26, 0, 0, 0, 0, true, 1, 0, 5, -7},
        {303, 2, 10, 0, 0, true, 2, 3, 10, -7},
        {27, 0, 0, 0, 0, true, 5, -7, -7, -7},
        {27, -3, 0, 0, 0, true, -3, -7, -7, -7},
        {34, 7, 0, 0, 0, true, 7, -7, -7, -7},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(testing::Message() << "type " << r.nType << " words " << r.d1 << " " << r.d2
                                        << " " << r.d3 << " " << r.d4);
        // Uses the factory directly, since Make would already initialise the goal and would report
        // a refusal as a failure.
        std::unique_ptr<CGoalBase> p(CGoalMgr::CreateGoalObjectFromType(r.nType));
        ASSERT_TRUE(p);
        // A goal set up before keeps its trigger goal and words when refused.
        p->SetTrigger(CGoalMgr::CreateGoalObjectFromType(GOALTYPE_MONEY));
        p->SetHidden();
        // The snapshot catches words stored before a later one is refused. In row 31, 1, -1 the
        // first word is good and the second is not, and neither may reach the goal.
        Raw before = RawOf(*p);
        bool bOk = CGoalMgr::InitGoalObjectFromRawData(p.get(), r.nType, r.d1, r.d2, r.d3, r.d4);
        EXPECT_EQ(bOk, r.bOk);
        Raw after = RawOf(*p);
        if (!r.bOk)
        {
            EXPECT_TRUE(p->ExistTrigger());
            EXPECT_TRUE(p->IsHidden());
            EXPECT_EQ(std::memcmp(before.a, after.a, sizeof(before.a)), 0);
            continue;
        }
        // Init starts afresh: no trigger goal, visible. (Type 0 has no Init.)
        if (r.nType != 0)
        {
            EXPECT_FALSE(p->ExistTrigger());
            EXPECT_FALSE(p->IsHidden());
        }
        EXPECT_EQ(after.a[0], r.r1);
        EXPECT_EQ(after.a[1], r.r2);
        EXPECT_EQ(after.a[2], r.r3);
        EXPECT_EQ(after.a[3], r.r4);
    }
}

TEST(GoalKinds, OrderWords)
{
    UseGoalTexts();
    // The position in this table is the number Goal_ParseOrder writes. Each output slot holds the
    // word that comes at that place, so "NAME_STARS_COUNT" gives 1, 2, 0.
    const char* const kStars[] = {"COUNT", "NAME", "STARS"};
    struct Row
    {
        const char* pWord;
        int a, b, c;
    };
    // A bad order word is replaced as a whole, never used in part. Too few words, a repeated word,
    // an extra word, an empty text and null each give 2, 0, 1, the order of the default
    // "STARS_COUNT_NAME".
    const Row rows[] = {{"COUNT_NAME_STARS", 0, 1, 2},
                        {"COUNT_STARS_NAME", 0, 2, 1},
                        {"NAME_COUNT_STARS", 1, 0, 2},
                        {"name_stars_count", 1, 2, 0},
                        {"STARS_COUNT_NAME", 2, 0, 1},
                        {"STARS_NAME_COUNT", 2, 1, 0},
                        // Anything else: the default.
                        {"COUNT_NAME", 2, 0, 1},
                        {"COUNT_COUNT_NAME", 2, 0, 1},
                        {"", 2, 0, 1},
                        {nullptr, 2, 0, 1},
                        {"STARS_NAME_COUNT_X", 2, 0, 1}};
    for (const Row& r : rows)
    {
        int aOrder[3] = {-1, -1, -1};
        Goal_ParseOrder(r.pWord, kStars, 3, "STARS_COUNT_NAME", aOrder);
        EXPECT_EQ(aOrder[0], r.a) << (r.pWord ? r.pWord : "null");
        EXPECT_EQ(aOrder[1], r.b);
        EXPECT_EQ(aOrder[2], r.c);
    }
    const char* const kAppeal[] = {"COUNT", "NAME", "APPEAL"};
    int aOrder[3];
    Goal_ParseOrder("APPEAL_COUNT_NAME", kAppeal, 3, "COUNT_NAME_APPEAL", aOrder);
    EXPECT_EQ(aOrder[0], 2);
    const char* const kType[] = {"COUNT", "TYPE"};
    Goal_ParseOrder("TYPE_COUNT", kType, 2, "COUNT_TYPE", aOrder);
    EXPECT_EQ(aOrder[0], 1);
    EXPECT_EQ(aOrder[1], 0);
    // NAME isn't in the two-word table, so the default applies. The array still holds 1, 0 from
    // the call before, so a 0 in the first slot shows that the default was really written.
    Goal_ParseOrder("NAME_COUNT", kType, 2, "COUNT_TYPE", aOrder);
    EXPECT_EQ(aOrder[0], 0);
}

TEST(GoalKinds, MetTests)
{
    UseGoalTexts();
    CGoalTownFake town;
    // Four-star: exactly three active slots.
    auto fourStar = Make(16, 1);
    // Plot rows fill the fields by position: model, type, owner, level, two flags, colour, two
    // flags, appeal, job. Owner 1 is the player. Goals read the town afresh at each CheckIfMet, so
    // changing a field between two checks is enough to change the answer.
    town.m_Plots = {{2, 2, 1, 4}};
    EXPECT_FALSE(fourStar->CheckIfMet());
    town.m_Plots[0].nLevel = 3;
    EXPECT_TRUE(fourStar->CheckIfMet());
    // Full: held by a running demolition.
    auto full = Make(17);
    // The second house has owner 0 and still fills its lot: this goal asks whether lots are built
    // on, not who owns them.
    town.m_Plots = {{2, 2, 1}, {3, 1, 0}};
    EXPECT_TRUE(full->CheckIfMet());
    town.m_Plots[1].nJob = 4;
    EXPECT_FALSE(full->CheckIfMet());
    // Empty: plots under construction do not count.
    auto empty = Make(18, 3);
    // All four lots have no model, but two have job 3, leaving two that count against a target of
    // 3. Clearing one job makes it three.
    town.m_Plots = {{},
                    {},
                    {0, 0, 0, 0, false, false, 0, false, false, 0, 3},
                    {0, 0, 0, 0, false, false, 0, false, false, 0, 3}};
    EXPECT_FALSE(empty->CheckIfMet());
    EXPECT_EQ(Full(*empty), "Keep 3 lots empty");
    town.m_Plots[3].nJob = 0;
    EXPECT_TRUE(empty->CheckIfMet());
    // Own type: star level or better.
    auto ownType = Make(28, 2, 2, 3);
    // Wants two buildings of type 2 at level 3 or more. Levels 3 and 5 count and 2 does not, so
    // the goal is met exactly; taking the level 5 one from the player leaves one.
    town.m_Plots = {{10, 2, 1, 3}, {11, 2, 1, 2}, {12, 2, 1, 5}};
    EXPECT_TRUE(ownType->CheckIfMet());
    town.m_Plots[2].nOwner = 0;
    EXPECT_FALSE(ownType->CheckIfMet());
    // Sickness of farmers only.
    auto sick = Make(34, 1);
    town.m_nSickWorkers = 3;
    EXPECT_TRUE(sick->CheckIfMet());
    town.m_nSickFarmers = 1;
    EXPECT_FALSE(sick->CheckIfMet());
    EXPECT_FALSE(Make(34, 0)->CheckIfMet());
    // Appeal: a negative value asks for at most it; 0 for at least 0.
    auto neg = Make(22, -10);
    auto zero = Make(22, 0);
    // At -10 the first goal holds because -10 is not above its limit, and the second fails because
    // -10 is below 0. At 0 both answers turn round.
    town.m_nAppeal = -10;
    EXPECT_TRUE(neg->CheckIfMet());
    EXPECT_FALSE(zero->CheckIfMet());
    town.m_nAppeal = 0;
    EXPECT_FALSE(neg->CheckIfMet());
    EXPECT_TRUE(zero->CheckIfMet());
    // Blueprints are always owned.
    EXPECT_TRUE(Make(4, 0)->CheckIfMet());
    // Houses of other owners count for the appeal kinds.
    auto houseAppeal = Make(303, 2, 10);
    auto nonNeg = Make(25);
    auto minAppeal = Make(27, -3);
    // The 303 goal needs two of model 3 at appeal 10 or more and gets them from 10 and 12, the
    // first of which isn't the player's. The -1 house breaks the no-negative goal but is still
    // above the -3 limit, until it drops to -4.
    town.m_Plots = {{3, 1, 0, 0, false, false, 0, false, false, 10},
                    {3, 1, 1, 0, false, false, 0, false, false, 12},
                    {4, 1, 1, 0, false, false, 0, false, false, -1}};
    EXPECT_TRUE(houseAppeal->CheckIfMet());
    EXPECT_FALSE(nonNeg->CheckIfMet());
    EXPECT_TRUE(minAppeal->CheckIfMet());
    EXPECT_EQ(Full(*nonNeg), "Leave no house unhappy (1 unhappy)");
    town.m_Plots[2].nAppeal = -4;
    EXPECT_FALSE(minAppeal->CheckIfMet());
    // Upgrades of a model, or of a type with model 0.
    auto upModel = Make(102, 2, 4);
    auto upFarms = Make(15, 1, 0, 7, 2);
    // Both model 4 houses are at level 2 or more, which meets the goal for two. The farm is found
    // by its type, 7, not by its model 40, and its level 1 falls short of the 2 asked for.
    town.m_Plots = {{4, 1, 1, 2}, {4, 1, 1, 3}, {40, 7, 1, 1}};
    EXPECT_TRUE(upModel->CheckIfMet());
    EXPECT_FALSE(upFarms->CheckIfMet());
    town.m_Plots[2].nLevel = 2;
    EXPECT_TRUE(upFarms->CheckIfMet());
    // Paint: any model, colour red; landscape: the default type (houses).
    auto paint = Make(23, 2, 0, 5);
    auto landscape = Make(24);
    auto landscapeFarms = Make(35);
    // Model 0 lets two different models count together as the two red houses. The garden flag is
    // on the first plot, a house of type 1, so the default landscape goal is met and the farm one
    // is not.
    town.m_Plots = {{1, 1, 1, 0, false, false, 5, true}, {9, 2, 1, 0, false, false, 5}};
    EXPECT_TRUE(paint->CheckIfMet());
    EXPECT_TRUE(landscape->CheckIfMet());
    EXPECT_FALSE(landscapeFarms->CheckIfMet());
    town.m_Plots[1].nColor = 4;
    EXPECT_FALSE(paint->CheckIfMet());
    // Donating banks of any owner; statistics; the player.
    town.m_Plots = {{7, 2, 0, 0, false, false, 0, false, true}};
    EXPECT_TRUE(Make(14, 1)->CheckIfMet());
    town.m_nSells = 1;
    EXPECT_FALSE(Make(7, 2)->CheckIfMet());
    town.m_nSells = 2;
    EXPECT_TRUE(Make(7, 2)->CheckIfMet());
    // The count word of 0 becomes 1, so a single purchase of type 3 is enough, and it does nothing
    // for type 6.
    town.m_anTypeBuys[3] = 1;
    EXPECT_TRUE(Make(31, 3, 0)->CheckIfMet());
    EXPECT_FALSE(Make(31, 6, 0)->CheckIfMet());
    // The money word of 0 stands for the default of 10000, and reaching exactly that amount is
    // enough.
    town.m_nMoney = 9999;
    EXPECT_FALSE(Make(1, 0)->CheckIfMet());
    town.m_nMoney = 10000;
    EXPECT_TRUE(Make(1, 0)->CheckIfMet());
    // Type 0 asks for nothing, yet it does not count as met.
    EXPECT_FALSE(Make(0)->CheckIfMet());
}

TEST(GoalLabels, ProgressPhrase)
{
    UseGoalTexts();
    CGoalTownFake town;
    // Keeps the labels on the stock texts; CustomLevelText below gets a custom one on track 2 and
    // not on track 5.
    town.m_nTrack = 5;
    auto buy = Make(6, 5);
    // The phrase appears only between start and target: 2 of 5 leaves 3 to go, while 0 shows
    // nothing and neither do 5 or 6.
    for (int n : {0, 2, 5, 6})
    {
        town.m_nBuys = n;
        EXPECT_EQ(Full(*buy), n == 2 ? "Buy 5 buildings (3 to go)" : "Buy 5 buildings") << n;
    }
    EXPECT_EQ(Mini(*buy), "Buy 5 buildings");
    // A target of 1 never shows it.
    town.m_nBuys = 0;
    EXPECT_EQ(Full(*Make(6, 1)), "Buy 1 building");
    // The appeal shows it only while both are 0 or more.
    auto appeal = Make(22, 50);
    town.m_nAppeal = 20;
    // The remainder is 50 - 20 = 30. With the appeal at -5 the phrase is dropped instead of
    // counting across zero.
    EXPECT_EQ(Full(*appeal), "Raise the town's appeal to 50 (30 to go)");
    town.m_nAppeal = -5;
    EXPECT_EQ(Full(*appeal), "Raise the town's appeal to 50");
    EXPECT_EQ(Mini(*Make(22, 0)), "Appeal 0 or less");
    // A phrase with its own '%' is printed once more unchanged.
    town.m_nSickWorkers = 2;
    EXPECT_EQ(Full(*Make(34, 0)), "Heal every sick worker (2% still sick)");
    // Full and no-run-down count what remains; their texts are not formats.
    town.m_Plots = {{}, {}, {1, 1, 0, 0, false, true}};
    // The two empty lots are what the full-town goal still lacks. The third plot's second flag
    // marks it as run down, and it counts although its owner is 0.
    EXPECT_EQ(Full(*Make(17)), "Fill every lot of the town (2 to go)");
    EXPECT_EQ(Full(*Make(30)), "Leave no house run down (1 run down)");
    EXPECT_EQ(Mini(*Make(30)), "Nothing run down");
    // The plot's appeal is left at 0, below the 5 that type 27 takes for a zero word, so it counts
    // as one below. It also fills the only lot, so the full-town label has no remainder.
    town.m_Plots = {{3, 1, 1}};
    EXPECT_EQ(Full(*Make(17)), "Fill every lot of the town");
    EXPECT_EQ(Full(*Make(27, 0)), "Keep every house at happiness 5 or more (1 below)");
    EXPECT_EQ(Mini(*Make(27, 0)), "Happiness 5 or more");
}

TEST(GoalLabels, NamesOrdersAndMismatches)
{
    UseGoalTexts();
    CGoalTownFake town;
    town.m_nTrack = 5;
    // The count chooses between singular and plural, both for the name and for the text around it.
    EXPECT_EQ(Full(*Make(2, 2, 1)), "Own 1 Farmhouse");
    EXPECT_EQ(Full(*Make(2, 2, 3)), "Own 3 Farmhouses");
    // The test texts swap name and count.
    EXPECT_EQ(Mini(*Make(2, 2, 1)), "Farmhouse: 1");
    EXPECT_EQ(Mini(*Make(2, 2, 3)), "3 Farmhouses");
    EXPECT_EQ(Full(*Make(13, 3, 2)), "Own 2 Townhomes on prime lots");
    // The order of name and count belongs to each text, not to the goal: for the same words the
    // full label puts the name first and the mini label the count.
    EXPECT_EQ(Full(*Make(31, 3, 2)), "Buy Shops: 2");
    EXPECT_EQ(Mini(*Make(31, 3, 2)), "Buy 2 Shops");
    EXPECT_EQ(Full(*Make(31, 3, 1)), "Buy 1 Shop");
    EXPECT_EQ(Mini(*Make(102, 2, 4)), "two-star Moderns x2");
    EXPECT_EQ(Full(*Make(102, 2, 4)), "Upgrade 2 Moderns to two stars");
    // With model 0 the name comes from the type word, here 7, so the label says Farm rather than a
    // model's name.
    EXPECT_EQ(Full(*Make(15, 1, 0, 7, 2)), "Upgrade 1 Farm to two stars");
    // Here the mini text is ordered appeal, name, count, and model 0 is worded as "houses".
    EXPECT_EQ(Mini(*Make(26, 2, 10, 0)), "10 / houses / 2");
    EXPECT_EQ(Full(*Make(26, 1, 10, 3)), "Have 1 Townhome with happiness 10 or more");
    EXPECT_EQ(Mini(*Make(28, 2, 2, 0)), "Own 2 Buildings");
    EXPECT_EQ(Mini(*Make(28, 2, 2, 3)), "Buildings x2 three upgrades each");
    EXPECT_EQ(Full(*Make(28, 1, 2, 3)), "Own 1 Building with three upgrades");
    // A star level outside 1-5 has no star text.
    EXPECT_EQ(Full(*Make(28, 1, 2, 7)), "Own 1 Building with ");
    // Once a count is given, a level of 0 is kept and has no star text. Only with all words 0 does
    // this kind fall back to level 1, as the rows of RefusalsAndDefaults show.
    EXPECT_EQ(Full(*Make(15, 3, 1, 0, 0)), "Upgrade 3 Bungalows to ");
    EXPECT_EQ(Mini(*Make(23, 2, 0, 0)), "2 painted houses");
    EXPECT_EQ(Full(*Make(23, 2, 0, 0)), "Have 2 painted houses");
    EXPECT_EQ(Full(*Make(205, 1, 1)), "Paint 1 Bungalow red");
    EXPECT_EQ(Full(*Make(35)), "Give 1 Farm a garden");
    EXPECT_EQ(Full(*Make(4, 0)), "You have the blueprint of the Bungalow");
    EXPECT_EQ(Full(*Make(0)), "None");
    char szMoney[GOAL_LABEL_SIZE];
    ASSERT_TRUE(Make(1, 25000)->FormatMiniLabelString(szMoney));
    // Looks for the grouped digits alone, so the text around the amount may differ.
    EXPECT_NE(std::string(szMoney).find("25,000"), std::string::npos) << szMoney;
    // An order word unlike its text reads no missing value: the empty label.
    EXPECT_EQ(Mini(*Make(24, 2, 0, 1)), "");
    // Only the mini text disagrees with its order word, so the full label of the same goal is
    // intact. The empty label still counts as success, since Mini expects a true return.
    EXPECT_EQ(Full(*Make(24, 2, 0, 1)), "Give 2 Houses a garden");
    // An over-long label is cut to fit.
    std::string s = Full(*Make(20, 2));
    // One byte of the buffer goes to the terminating zero, so the longest label is one character
    // shorter than the buffer. The cut falls at the end and the beginning survives.
    EXPECT_EQ(s.size(), (size_t)GOAL_LABEL_SIZE - 1);
    EXPECT_EQ(s.compare(0, 13, "2 long words "), 0);
    // A null buffer.
    EXPECT_FALSE(Make(20, 2)->FormatLabelString(nullptr));
    EXPECT_FALSE(Make(17)->FormatLabelString(nullptr));
    EXPECT_FALSE(Make(23)->FormatMiniLabelString(nullptr));
}

TEST(GoalLabels, NameHelpers)
{
    UseGoalTexts();
    // The second argument asks for the plural, the third allows a general word for model 0;
    // without that, model 0 has no name. Models outside 0-44 give an empty text, not null.
    EXPECT_STREQ(CGoalBase::GetHouseModelName(0, true, true), "houses");
    EXPECT_STREQ(CGoalBase::GetHouseModelName(0, false, true), "house");
    EXPECT_STREQ(CGoalBase::GetHouseModelName(0, false, false), "");
    EXPECT_STREQ(CGoalBase::GetHouseModelName(45, true, true), "");
    EXPECT_STREQ(CGoalBase::GetHouseModelName(-1, false, true), "");
    EXPECT_STREQ(CGoalBase::GetHouseModelName(3, true, false), "Townhomes");
    EXPECT_STREQ(CGoalBase::GetHouseTypeName(8, false), "");
    EXPECT_STREQ(CGoalBase::GetHouseTypeName(-1, true), "");
    const char* p = CGoalBase::GetHouseTypeName(1, false);
    EXPECT_STREQ(p, "House");
    // Both calls return the same address: the name lives in one shared buffer, and asking for
    // "Farms" overwrites the "House" that p pointed to. Copy a name before asking for the next
    // one.
    EXPECT_EQ(CGoalBase::GetHouseTypeName(7, true), p);
    EXPECT_STREQ(p, "Farms");
    CGoalPaint paint;
    // Colour 2 has its own name; 9 lies past the eight colours of types 201-208 and gets the
    // general word.
    EXPECT_STREQ(paint.GetColorName(2), "Light Blue");
    EXPECT_STREQ(paint.GetColorName(9), "Painted");
}

TEST(GoalLabels, CustomLevelText)
{
    UseGoalTexts();
    CGoalTownFake town;
    auto buy = Make(6, 3);
    auto house = Make(2, 2, 3);
    // The list holds plain pointers, so the goals must outlive their use here. A goal's place in
    // it is its slot: buy is in slot 0, house in slot 1.
    town.m_Goals = {buy.get(), house.get()};
    // Career play, track 2, level 5, slot 0.
    EXPECT_EQ(Full(*buy), "Level five: 3");
    // The custom text replaces the full label only.
    EXPECT_EQ(Mini(*buy), "Buy 3 buildings");
    // A custom text that reads values it is not given gives way to the stock text.
    EXPECT_EQ(Full(*house), "Own 3 Farmhouses");
    // Each pass spoils one condition and sets the other two right: first the track, then the mode,
    // then the level. The last pass leaves track and mode correct, so only the level has to be
    // restored afterwards.
    for (int i = 0; i < 3; i++)
    {
        town.m_nTrack = i == 0 ? 5 : 2;
        town.m_nMode = i == 1 ? 1 : 0;
        town.m_nLevel = i == 2 ? 6 : 5;
        EXPECT_EQ(Full(*buy), "Buy 3 buildings") << i;
    }
    // Goals outside the list (trigger goals) never get one.
    town.m_nLevel = 5;
    // Has the same words as buy but is another object, so a goal is recognised in the list by
    // identity, not by content.
    auto other = Make(6, 3);
    EXPECT_EQ(Full(*other), "Buy 3 buildings");
    // Own-type and upgrade goals print the target alone into it.
    auto own = Make(28, 2, 2, 3);
    // Replacing the list puts this goal in slot 0, the slot whose custom text was used above.
    town.m_Goals = {own.get()};
    EXPECT_EQ(Full(*own), "Level five: 2");
}

TEST(GoalUpdate, CuesTriggersAndTimer)
{
    UseGoalTexts();
    CGoalTownFake town;
    auto house = Make(2, 2, 1);
    // Update returns whether the met state changed, not whether the goal is met. It is false here,
    // true when the house appears, false while it stays, and true again when it is sold.
    EXPECT_FALSE(house->Update(true));
    town.m_Plots = {{2, 1, 1}};
    EXPECT_TRUE(house->Update(true));
    EXPECT_TRUE(house->IsMet());
    EXPECT_FALSE(house->Update(true));
    town.m_Plots[0].nOwner = 0; // sold
    EXPECT_TRUE(house->Update(true));
    EXPECT_FALSE(house->IsMet());
    // One cue for each change and none for the calls that changed nothing. Being met is not final:
    // losing the house takes the check mark back.
    EXPECT_EQ(town.m_Cues,
              (std::vector<std::string>{"BarSounds_GoalCheck", "BarSounds_GoalUncheck"}));
    // Hidden or silent: no cue.
    town.m_Cues.clear();
    house->SetHidden();
    town.m_Plots[0].nOwner = 1;
    // Hiding a goal silences it but doesn't stop it: the state still changes and is still
    // reported.
    EXPECT_TRUE(house->Update(true));
    house->Reveal();
    town.m_Plots[0].nOwner = 0;
    EXPECT_TRUE(house->Update(false));
    EXPECT_TRUE(town.m_Cues.empty());
    // A met trigger goal is no longer tested; its changes are silent.
    auto goal = Make(1, 500);
    // The goal takes ownership of its trigger, hence the release; keeping the unique_ptr as well
    // would free it twice.
    goal->SetTrigger(Make(3, 1).release());
    goal->SetHidden();
    EXPECT_EQ(goal->GetTriggerType(), 3);
    town.m_Plots = {{1, 1, 1}};
    goal->Update(true);
    EXPECT_TRUE(goal->IsTriggerMet());
    // Without the plots the trigger's own test would fail, but a trigger once met stays met,
    // unlike the goal itself, which can be unchecked.
    town.m_Plots.clear();
    goal->Update(true);
    EXPECT_TRUE(goal->IsTriggerMet());
    EXPECT_TRUE(town.m_Cues.empty());
    // The reveal timer stops at 0.
    goal->SetRevealTimer(30);
    // Taking 100 from 30 must stop at 0, because the timer is unsigned and would wrap to a huge
    // value. From 130 the same step leaves 30.
    g_dwDeltaTime = 100;
    goal->UpdateRevealTimer();
    EXPECT_TRUE(goal->IsRevealTimerAtZero());
    goal->UpdateRevealTimer();
    EXPECT_EQ(goal->GetRevealTimer(), 0u);
    goal->SetRevealTimer(130);
    goal->UpdateRevealTimer();
    EXPECT_EQ(goal->GetRevealTimer(), 30u);
    // The frame time is a global that outlives this case, so the 100 must not leak into later
    // ones.
    g_dwDeltaTime = 16;
    goal->DeleteTrigger();
    EXPECT_FALSE(goal->ExistTrigger());
    // Type 0 is also what a goal with no trigger reports, so ExistTrigger is the call that tells
    // the two apart.
    EXPECT_EQ(goal->GetTriggerType(), 0);
    EXPECT_FALSE(goal->IsTriggerMet());
}

namespace
{

// A goal of every kind with data, met or not, hidden or not, with or without
// a trigger goal, as its record.
std::vector<unsigned char> Record(const CGoalBase& g)
{
    // Eight spare bytes keep a Save that writes slightly too much inside the vector, where the
    // returned end pointer gives it away. The resize then drops the spare part so that records can
    // be compared whole.
    std::vector<unsigned char> rec(g.GetRecordSize() + 8, 0xEE);
    unsigned char* pEnd = g.Save(rec.data());
    EXPECT_EQ((size_t)(pEnd - rec.data()), g.GetRecordSize());
    rec.resize(g.GetRecordSize());
    return rec;
}

} // namespace

TEST(GoalRecords, EveryKindRoundTrips)
{
    UseGoalTexts();
    CGoalTownFake town;
    for (int nType : kAllTypes)
    {
        // -1 stands for no trigger, 15 is a kind with four data words, and 0 is a trigger that
        // carries no words.
        for (int nTrigger : {-1, 15, 0})
        {
            SCOPED_TRACE(testing::Message() << "type " << nType << " trigger " << nTrigger);
            // These words are acceptable to every kind in the list. For type 15 they mean count 2,
            // model 3 and level 1; for type 2, model 2 and count 3.
            auto g = Make(nType, 2, 3, 4, 1);
            if (nTrigger >= 0)
            {
                g->SetTrigger(Make(nTrigger, 1, 4, 2, 3).release());
                g->SetHidden();
                // The two times differ, so a load that swapped them would change the bytes of the
                // second record.
                g->SetRevealTimer(3000);
                g->SetRevealTime(4000);
            }
            // Lets the town decide the met state before saving, so the record carries a real
            // answer; the false keeps it silent.
            g->Update(false);
            std::vector<unsigned char> rec = Record(*g);
            ASSERT_LE(rec.size(), (size_t)GOAL_MAX_RECORD_SIZE);
            std::unique_ptr<CGoalBase> back(CGoalMgr::CreateGoalObjectFromType(nType));
            // The new goal has had no Init, so whatever it knows afterwards comes from the record.
            // Load returns the position just past what it read, here the very end.
            EXPECT_EQ(back->Load(rec.data(), rec.data() + rec.size()), rec.data() + rec.size());
            EXPECT_EQ(Record(*back), rec);
            EXPECT_EQ(back->IsHidden(), nTrigger >= 0);
            EXPECT_EQ(back->GetTriggerType(), nTrigger >= 0 ? nTrigger : 0);
            EXPECT_EQ(back->IsMet(), g->IsMet());
        }
    }
}

TEST(GoalRecords, DamagedRecordsChangeNothing)
{
    UseGoalTexts();
    CGoalTownFake town;
    auto src = Make(15, 2, 4, 0, 3);
    src->SetTrigger(Make(303, 2, 10).release());
    std::vector<unsigned char> rec = Record(*src);
    // The same kind as the source but with other words and no trigger, so anything copied before a
    // refusal shows up in the target's own record.
    auto target = Make(15, 1, 2, 0, 1);
    std::vector<unsigned char> before = Record(*target);
    // Cut short anywhere.
    for (size_t n = 0; n < rec.size(); n++)
    {
        // Tries each length from 0 up to one byte short. Load must not touch the goal before it
        // knows the whole record is good.
        EXPECT_EQ(target->Load(rec.data(), rec.data() + n), nullptr) << n;
        EXPECT_EQ(Record(*target), before);
    }
    EXPECT_EQ(target->Load(nullptr, rec.data()), nullptr);
    EXPECT_EQ(target->Save(nullptr), nullptr);
    auto refused = [&](std::vector<unsigned char> bad)
    {
        EXPECT_EQ(target->Load(bad.data(), bad.data() + bad.size()), nullptr);
        EXPECT_EQ(Record(*target), before);
    };
    // Overwrites one 32-bit word, lowest byte first. With index 5 and value 32, bytes 20 to 23
    // become 32, 0, 0, 0.
    auto word = [](std::vector<unsigned char>& r, size_t i, int v)
    {
        for (int b = 0; b < 4; b++)
            r[4 * i + b] = (unsigned char)(v >> (8 * b));
    };
    // An unknown trigger type.
    std::vector<unsigned char> bad = rec;
    word(bad, 5, 32);
    refused(bad);
    // A trigger goal holding a trigger goal.
    bad = rec;
    // The trigger's own record begins at word 6, after the type in word 5. Word 10 is thus its
    // word 4, which says whether it holds a trigger in turn.
    word(bad, 10, 1);
    refused(bad);
    // Words the kinds refuse: a star level of 6, a trigger's negative count.
    bad = rec;
    // The goal's own data follow the trigger, so the last word of the record is the star level,
    // whose highest accepted value is 5.
    word(bad, bad.size() / 4 - 1, 6);
    refused(bad);
    auto buy = Make(6, 2);
    buy->SetTrigger(Make(2, 3, 1).release());
    bad = Record(*buy);
    // A record with no trigger has its data from word 5, and the trigger starts at word 6, so this
    // is its first data word. 45 is one past the last model.
    word(bad, 6 + 5, 45); // the trigger's model
    refused(bad);
}

// The game's answers: purchases by type count models 0-31 only, so hotels and
// farms are never counted; blueprints are always owned.
TEST(GoalGameTown, KeptRules)
{
    UseGoalTexts();
    // These statistics are global, so they are cleared here and again at the end to keep purchases
    // from crossing between cases. No fake town is set up: the goals ask the game itself.
    g_LevelStats.Init();
    auto hotels = Make(31, 6, 1);
    auto farms = Make(31, 7, 1);
    auto shops = Make(31, 3, 1);
    // Four of the models are above 31 and leave no trace in the counts by type. Model 27 is the
    // one purchase that counts, and it meets the shop goal's target of 1.
    for (int nModel : {37, 39, 42, 43, 27})
        g_LevelStats.IncModelBuys(nModel);
    EXPECT_FALSE(hotels->Update(true));
    EXPECT_FALSE(farms->Update(true));
    EXPECT_TRUE(shops->Update(true));
    EXPECT_TRUE(Make(4, 44)->CheckIfMet());
    g_LevelStats.Init();
}
