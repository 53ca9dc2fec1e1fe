// The goal kinds by type number and key word.
#include "MacUtils/Win32/Win32.h"
#include <type_traits>

#include "game/goals/GoalAppeal.h"
#include "game/goals/GoalBuild.h"
#include "game/goals/GoalHoldings.h"
#include "game/goals/GoalImprovements.h"
#include "game/goals/GoalMgr.h"

namespace
{

// One spelling of a goal type. Two rows may share an nType, so the row order decides which
// spelling is given back for that number.
struct TypeWord
{
    const char* pWord;
    int nType;
};

// Searched from the top in both directions, word to number and number to word. NONNEGAPPEAL and
// NONEGAPPEAL both read as GOALTYPE_NONNEGAPPEAL, and that number turns back into NONNEGAPPEAL
// because its row comes first. GOALTYPE_PRIME and GOALTYPE_RESTORE have no row, so they can be
// created by number but not looked up by word.
const TypeWord kWords[] = {
    {"NONE", GOALTYPE_NONE},
    {"MONEY", GOALTYPE_MONEY},
    {"HOUSE", GOALTYPE_HOUSE},
    {"COUNT", GOALTYPE_COUNT},
    {"BLUEPRINT", GOALTYPE_BLUEPRINT},
    {"BUY", GOALTYPE_BUY},
    {"SELL", GOALTYPE_SELL},
    {"CONSTRUCT", GOALTYPE_CONSTRUCT},
    {"RENT", GOALTYPE_RENT},
    {"INSPECT", GOALTYPE_INSPECT},
    {"PERMIT", GOALTYPE_PERMIT},
    {"PREMIER", GOALTYPE_PREMIER},
    {"DONATE", GOALTYPE_DONATE},
    {"UPGRADE", GOALTYPE_UPGRADE},
    {"FOURSTAR", GOALTYPE_FOURSTAR},
    {"FULL", GOALTYPE_FULL},
    {"EMPTY", GOALTYPE_EMPTY},
    {"WORKERS", GOALTYPE_WORKERS},
    {"DEMOLISH", GOALTYPE_DEMOLISH},
    {"REPAIR", GOALTYPE_REPAIR},
    {"APPEAL", GOALTYPE_APPEAL},
    {"PAINT", GOALTYPE_PAINT},
    {"LANDSCAPE", GOALTYPE_LANDSCAPE},
    {"NONNEGAPPEAL", GOALTYPE_NONNEGAPPEAL},
    {"NONEGAPPEAL", GOALTYPE_NONNEGAPPEAL},
    {"HOUSEAPPEAL", GOALTYPE_HOUSEAPPEAL},
    {"MINAPPEAL", GOALTYPE_MINAPPEAL},
    {"OWNTYPE", GOALTYPE_OWNTYPE},
    {"NORUNDOWN", GOALTYPE_NORUNDOWN},
    {"BUYTYPE", GOALTYPE_BUYTYPE},
    {"FARMERS", GOALTYPE_FARMERS},
    {"SICKNESS", GOALTYPE_SICKNESS},
    {"LANDSCAPEFARMS", GOALTYPE_LANDSCAPEFARMS},
    {"UPGRADE1", GOALTYPE_UPGRADE1},
    {"UPGRADE2", GOALTYPE_UPGRADE2},
    {"UPGRADE3", GOALTYPE_UPGRADE3},
    {"UPGRADE4", GOALTYPE_UPGRADE4},
    {"UPGRADE5", GOALTYPE_UPGRADE5},
    {"BROWN", GOALTYPE_PAINT_BROWN},
    {"LIGHTBLUE", GOALTYPE_PAINT_LIGHTBLUE},
    {"PINK", GOALTYPE_PAINT_PINK},
    {"ORANGE", GOALTYPE_PAINT_ORANGE},
    {"RED", GOALTYPE_PAINT_RED},
    {"YELLOW", GOALTYPE_PAINT_YELLOW},
    {"GREEN", GOALTYPE_PAINT_GREEN},
    {"BLUE", GOALTYPE_PAINT_BLUE},
    {"HOUSEAPPEAL_1BR", GOALTYPE_HOUSEAPPEAL_1BR},
    {"HOUSEAPPEAL_2BR", GOALTYPE_HOUSEAPPEAL_2BR},
    {"HOUSEAPPEAL_3BR", GOALTYPE_HOUSEAPPEAL_3BR},
    {"HOUSEAPPEAL_4BR", GOALTYPE_HOUSEAPPEAL_4BR},
    {"HOUSEAPPEAL_5BR", GOALTYPE_HOUSEAPPEAL_5BR},
    {"HOUSEAPPEAL_6BR", GOALTYPE_HOUSEAPPEAL_6BR},
};

// The kind's Init with words as trigger goals give them; false when the goal
// is not of the kind.
template <class K, class F>
bool InitAs(CGoalBase* pGoal, F init)
{
    // K may be a base of the goal's own class, which is how CGoalAmount serves both money and rent
    // goals. A failed cast gives null and the && then skips init. False can therefore mean a goal
    // of another class or words that Init refused.
    K* pKind = dynamic_cast<K*>(pGoal);
    return pKind && init(*pKind);
}

} // namespace

// The numbers are not one unbroken run: a base range with 5 and 32 left out, then separate ranges
// for the upgrade, paint and house appeal variants. InitGoalObjectFromRawData refuses a number
// that fails here, so a new type must be let in here as well as in CreateGoalObjectFromType.
bool CGoalMgr::IsGoalType(int nType)
{
    return (nType >= GOALTYPE_NONE && nType <= GOALTYPE_LANDSCAPEFARMS && nType != 5 &&
            nType != 32) ||
           (nType >= GOALTYPE_UPGRADE1 && nType <= GOALTYPE_UPGRADE5) ||
           (nType >= GOALTYPE_PAINT_BROWN && nType <= GOALTYPE_PAINT_BLUE) ||
           (nType >= GOALTYPE_HOUSEAPPEAL_1BR && nType <= GOALTYPE_HOUSEAPPEAL_6BR);
}

// Case is ignored but the whole word must match: "paint" gives GOALTYPE_PAINT, while "paint" with
// a trailing blank gives -1. Null and unknown words share that -1.
int CGoalMgr::GetGoalTypeFromString(const char* pWord)
{
    if (!pWord)
        return -1;
    for (const TypeWord& w : kWords)
    {
        if (!_stricmp(pWord, w.pWord))
            return w.nType;
    }
    return -1;
}

// Null when the number has no row, so test the result before using it as text.
const char* CGoalMgr::GetGoalTypeString(int nType)
{
    for (const TypeWord& w : kWords)
    {
        if (w.nType == nType)
            return w.pWord;
    }
    return nullptr;
}

// The caller owns the new object; no pointer to it is kept here. The level, colour or model
// carried by a variant's number is not stored yet: GOALTYPE_UPGRADE3 and GOALTYPE_UPGRADE give the
// same fresh CGoalUpgrade. Pass the same nType to InitGoalObjectFromRawData afterwards to set it.
CGoalBase* CGoalMgr::CreateGoalObjectFromType(int nType)
{
    if (nType >= GOALTYPE_UPGRADE1 && nType <= GOALTYPE_UPGRADE5)
        return new CGoalUpgrade;
    if (nType >= GOALTYPE_PAINT_BROWN && nType <= GOALTYPE_PAINT_BLUE)
        return new CGoalPaint;
    if (nType >= GOALTYPE_HOUSEAPPEAL_1BR && nType <= GOALTYPE_HOUSEAPPEAL_6BR)
        return new CGoalHouseAppeal;
    switch (nType)
    {
    case GOALTYPE_NONE: return new CGoalNone;
    case GOALTYPE_MONEY: return new CGoalMoney;
    case GOALTYPE_HOUSE: return new CGoalHouse;
    case GOALTYPE_COUNT: return new CGoalCount;
    case GOALTYPE_BLUEPRINT: return new CGoalBlueprint;
    case GOALTYPE_BUY: return new CGoalBuy;
    case GOALTYPE_SELL: return new CGoalSell;
    case GOALTYPE_CONSTRUCT: return new CGoalConstruct;
    case GOALTYPE_RENT: return new CGoalRent;
    case GOALTYPE_PRIME: return new CGoalPrime;
    case GOALTYPE_INSPECT: return new CGoalInspect;
    case GOALTYPE_PERMIT: return new CGoalPermit;
    case GOALTYPE_PREMIER: return new CGoalPremier;
    case GOALTYPE_DONATE: return new CGoalDonate;
    case GOALTYPE_UPGRADE: return new CGoalUpgrade;
    case GOALTYPE_FOURSTAR: return new CGoalFourStar;
    case GOALTYPE_FULL: return new CGoalFull;
    case GOALTYPE_EMPTY: return new CGoalEmpty;
    case GOALTYPE_WORKERS: return new CGoalWorkers;
    case GOALTYPE_DEMOLISH: return new CGoalDemolish;
    case GOALTYPE_REPAIR: return new CGoalRepair;
    case GOALTYPE_APPEAL: return new CGoalAppeal;
    case GOALTYPE_PAINT: return new CGoalPaint;
    case GOALTYPE_LANDSCAPE: return new CGoalLandscape;
    case GOALTYPE_NONNEGAPPEAL: return new CGoalNonNegAppeal;
    case GOALTYPE_HOUSEAPPEAL: return new CGoalHouseAppeal;
    case GOALTYPE_MINAPPEAL: return new CGoalMinAppeal;
    case GOALTYPE_OWNTYPE: return new CGoalOwnType;
    case GOALTYPE_RESTORE: return new CGoalRestore;
    case GOALTYPE_NORUNDOWN: return new CGoalNoRundown;
    case GOALTYPE_BUYTYPE: return new CGoalBuyType;
    case GOALTYPE_FARMERS: return new CGoalFarmers;
    case GOALTYPE_SICKNESS: return new CGoalSickness;
    case GOALTYPE_LANDSCAPEFARMS: return new CGoalLandscapeFarms;
    // A null result may go straight to InitGoalObjectFromRawData, which answers false for it.
    default: return nullptr;
    }
}

// What n1 to n4 mean depends on the type: a house goal reads model then count, an upgrade goal
// count, model, house type and stars. Numbers a kind does not use are ignored.
bool CGoalMgr::InitGoalObjectFromRawData(CGoalBase* pGoal, int nType, int n1, int n2, int n3,
                                         int n4)
{
    if (!pGoal || !IsGoalType(nType))
        return false;
    // The goal must be of the type's kind.
    int nKindType = nType;
    // Variants are folded into their plain kind before the comparison, so GOALTYPE_PAINT_RED is
    // checked as GOALTYPE_PAINT.
    if (nType >= GOALTYPE_UPGRADE1 && nType <= GOALTYPE_UPGRADE5)
        nKindType = GOALTYPE_UPGRADE;
    else if (nType >= GOALTYPE_PAINT_BROWN && nType <= GOALTYPE_PAINT_BLUE)
        nKindType = GOALTYPE_PAINT;
    else if (nType >= GOALTYPE_HOUSEAPPEAL_1BR && nType <= GOALTYPE_HOUSEAPPEAL_6BR)
        nKindType = GOALTYPE_HOUSEAPPEAL;
    // Stricter than the casts below: a rent goal would also cast to CGoalAmount, so without this
    // test it could be set up under GOALTYPE_MONEY.
    if (pGoal->GetType() != nKindType)
        return false;
    // The star level comes from the type number and n4 is ignored: number 103 gives 103 - 100 = 3
    // stars.
    if (nType >= GOALTYPE_UPGRADE1 && nType <= GOALTYPE_UPGRADE5)
        return InitAs<CGoalUpgrade>(pGoal, [&](CGoalUpgrade& g)
                                    { return g.Init(n1, n2, n3, nType - 100); });
    // Number 205 gives colour 5, which CGoalPaint::GetColorName reads as VIS_COLOR_RED; n3 is
    // ignored.
    if (nType >= GOALTYPE_PAINT_BROWN && nType <= GOALTYPE_PAINT_BLUE)
        return InitAs<CGoalPaint>(pGoal,
                                  [&](CGoalPaint& g) { return g.Init(n1, n2, nType - 200); });
    // Number 302 gives model 2. The appeal stays in n2, as for the plain kind, and n3 is ignored.
    if (nType >= GOALTYPE_HOUSEAPPEAL_1BR && nType <= GOALTYPE_HOUSEAPPEAL_6BR)
        return InitAs<CGoalHouseAppeal>(pGoal, [&](CGoalHouseAppeal& g)
                                        { return g.Init(n1, nType - 300, n2); });
    // The argument is a null pointer that carries only its type; it is never dereferenced. K is
    // taken from it to choose the cast and the Init to call.
    auto one = [&](auto* pKind)
    {
        using K = std::remove_pointer_t<decltype(pKind)>;
        return InitAs<K>(pGoal, [&](K& g) { return g.Init(n1); });
    };
    switch (nType)
    {
    case GOALTYPE_NONE: return true;
    case GOALTYPE_HOUSE:
        return InitAs<CGoalHouse>(pGoal, [&](CGoalHouse& g) { return g.Init(n1, n2); });
    case GOALTYPE_PREMIER:
        return InitAs<CGoalPremier>(pGoal, [&](CGoalPremier& g) { return g.Init(n1, n2); });
    case GOALTYPE_BUYTYPE:
        return InitAs<CGoalBuyType>(pGoal, [&](CGoalBuyType& g) { return g.Init(n1, n2); });
    case GOALTYPE_UPGRADE:
        return InitAs<CGoalUpgrade>(pGoal, [&](CGoalUpgrade& g) { return g.Init(n1, n2, n3, n4); });
    case GOALTYPE_PAINT:
        return InitAs<CGoalPaint>(pGoal, [&](CGoalPaint& g) { return g.Init(n1, n2, n3); });
    case GOALTYPE_LANDSCAPE:
    case GOALTYPE_LANDSCAPEFARMS:
        return InitAs<CGoalLandscape>(pGoal, [&](CGoalLandscape& g) { return g.Init(n1, n2, n3); });
    case GOALTYPE_OWNTYPE:
        return InitAs<CGoalOwnType>(pGoal, [&](CGoalOwnType& g) { return g.Init(n1, n2, n3); });
    // With n1 2, n2 30 and n3 4 this calls Init(2, 4, 30).
    case GOALTYPE_HOUSEAPPEAL:
        // Trigger goals take Data3 as the model, Data2 as the appeal.
        return InitAs<CGoalHouseAppeal>(pGoal,
                                        [&](CGoalHouseAppeal& g) { return g.Init(n1, n3, n2); });
    case GOALTYPE_FULL: return InitAs<CGoalFull>(pGoal, [](CGoalFull& g) { return g.Init(); });
    case GOALTYPE_NORUNDOWN:
        return InitAs<CGoalNoRundown>(pGoal, [](CGoalNoRundown& g) { return g.Init(); });
    case GOALTYPE_NONNEGAPPEAL:
        return InitAs<CGoalNonNegAppeal>(pGoal, [](CGoalNonNegAppeal& g) { return g.Init(); });
    case GOALTYPE_APPEAL: return one((CGoalAppeal*)nullptr);
    case GOALTYPE_BLUEPRINT: return one((CGoalBlueprint*)nullptr);
    case GOALTYPE_MONEY:
    case GOALTYPE_RENT: return one((CGoalAmount*)nullptr);
    // Named apart from the other counters because CGoalEmpty declares an Init of its own, which
    // takes any count and turns 0 into 1.
    case GOALTYPE_EMPTY: return one((CGoalEmpty*)nullptr);
    case GOALTYPE_SICKNESS: return one((CGoalSickness*)nullptr);
    case GOALTYPE_MINAPPEAL: return one((CGoalMinAppeal*)nullptr);
    // Types without a case take n1 as their count. A new kind that is no CGoalCounter needs its
    // own case above, or the cast fails and the result is false.
    default: break;
    }
    // The counting kinds.
    return one((CGoalCounter*)nullptr);
}
