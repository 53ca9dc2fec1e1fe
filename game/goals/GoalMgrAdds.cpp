// The goal manager's add operations: one per kind, and the level goal entry
// that picks one by type number.
#include <memory>

#include "game/goals/GoalAppeal.h"
#include "game/goals/GoalBuild.h"
#include "game/goals/GoalHoldings.h"
#include "game/goals/GoalImprovements.h"
#include "game/goals/GoalMgr.h"

// Turns a goal type and up to four data words into a goal in the manager's list.
// AddGoalFromRawData picks the Add method by type number and puts the words in the order that
// method takes; the Add methods hand their kind and words to AddKind, which makes the goal, runs
// its Init and passes it to AddGoal. A refusal at either step comes back up the same path as
// false, with nothing added. AddKind's body stands in this file alone, so an Add method written in
// another source file could not link against it.
template <class K, class... A>
bool CGoalMgr::AddKind(A... args)
{
    // Owns the goal until the list has taken it, so either refusal below frees it on return.
    std::unique_ptr<K> p(new K);
    // Init comes first, so a goal that refuses its words never reaches a slot. With four goals
    // listed Init still runs, and AddGoal then refuses.
    if (!p->Init(args...) || !AddGoal(p.get()))
        return false;
    // AddGoal has stored the raw pointer and the manager deletes the goal from now on; without the
    // release it would be freed here and the slot left dangling.
    p.release();
    return true;
}

bool CGoalMgr::AddGoalFromRawData(int nType, int n1, int n2, int n3, int n4)
{
    // The star level is part of the type number: 103 - 100 asks for 3 stars, and n4 is ignored.
    // The ranges are tested before the switch, which has no cases for them.
    if (nType >= GOALTYPE_UPGRADE1 && nType <= GOALTYPE_UPGRADE5)
        return AddUpgradeGoal(n1, n2, n3, nType - 100);
    // The colour is part of the type number, 203 - 200 giving colour 3, so n3 and n4 are ignored.
    if (nType >= GOALTYPE_PAINT_BROWN && nType <= GOALTYPE_PAINT_BLUE)
        return AddPaintGoal(n1, n2, nType - 200);
    // The type number carries the model, 302 - 300 giving 2. The appeal is the second data word
    // but Init's third argument, hence the swapped order.
    if (nType >= GOALTYPE_HOUSEAPPEAL_1BR && nType <= GOALTYPE_HOUSEAPPEAL_6BR)
        return AddHouseAppealGoal(n1, nType - 300, n2);
    switch (nType)
    {
    // Succeeds without a goal. The entry uses up no slot, so the next goal added takes the place
    // it would have had.
    case GOALTYPE_NONE: return true;
    case GOALTYPE_MONEY: return AddMoneyGoal(n1);
    // Model first, then count, as for PREMIER; UPGRADE, PAINT and LANDSCAPE start with the count.
    case GOALTYPE_HOUSE: return AddHouseGoal(n1, n2);
    case GOALTYPE_COUNT: return AddCountGoal(n1);
    case GOALTYPE_BLUEPRINT: return AddBlueprintGoal(n1);
    case GOALTYPE_BUY: return AddBuyGoal(n1);
    case GOALTYPE_SELL: return AddSellGoal(n1);
    case GOALTYPE_CONSTRUCT: return AddConstructGoal(n1);
    case GOALTYPE_RENT: return AddRentGoal(n1);
    case GOALTYPE_PRIME: return AddPrimeGoal(n1);
    case GOALTYPE_INSPECT: return AddInspectGoal(n1);
    case GOALTYPE_PERMIT: return AddPermitGoal(n1);
    case GOALTYPE_PREMIER: return AddPremierGoal(n1, n2);
    case GOALTYPE_DONATE: return AddDonateGoal(n1);
    // Unlike the numbered upgrade types above, this one takes its star level from the fourth word.
    case GOALTYPE_UPGRADE: return AddUpgradeGoal(n1, n2, n3, n4);
    case GOALTYPE_FOURSTAR: return AddFourStarGoal(n1);
    case GOALTYPE_FULL: return AddFullGoal();
    case GOALTYPE_EMPTY: return AddEmptyGoal(n1);
    case GOALTYPE_WORKERS: return AddWorkersGoal(n1);
    case GOALTYPE_DEMOLISH: return AddDemolishGoal(n1);
    case GOALTYPE_REPAIR: return AddRepairGoal(n1);
    case GOALTYPE_APPEAL: return AddAppealGoal(n1);
    case GOALTYPE_PAINT: return AddPaintGoal(n1, n2, n3);
    case GOALTYPE_LANDSCAPE: return AddLandscapeGoal(n1, n2, n3);
    case GOALTYPE_NONNEGAPPEAL: return AddNonNegAppealGoal();
    // Level goals name no model: Data2 is the appeal.
    case GOALTYPE_HOUSEAPPEAL: return AddHouseAppealGoal(n1, 0, n2);
    case GOALTYPE_MINAPPEAL: return AddMinAppealGoal(n1);
    case GOALTYPE_OWNTYPE: return AddOwnTypeGoal(n1, n2, n3);
    case GOALTYPE_RESTORE: return AddRestoreGoal(n1);
    case GOALTYPE_NORUNDOWN: return AddNoRundownGoal();
    // House type first, then count, the reverse of OWNTYPE.
    case GOALTYPE_BUYTYPE: return AddBuyTypeGoal(n1, n2);
    case GOALTYPE_FARMERS: return AddFarmersGoal(n1);
    case GOALTYPE_SICKNESS: return AddSicknessGoal(n1);
    case GOALTYPE_LANDSCAPEFARMS: return AddLandscapeFarmsGoal(n1, n2, n3);
    default: return false;
    }
}

// clang-format off
bool CGoalMgr::AddMoneyGoal(int nAmount) { return AddKind<CGoalMoney>(nAmount); }
bool CGoalMgr::AddHouseGoal(int nModel, int nCount) { return AddKind<CGoalHouse>(nModel, nCount); }
bool CGoalMgr::AddCountGoal(int nCount) { return AddKind<CGoalCount>(nCount); }
bool CGoalMgr::AddBlueprintGoal(int nModel) { return AddKind<CGoalBlueprint>(nModel); }
bool CGoalMgr::AddBuyGoal(int nCount) { return AddKind<CGoalBuy>(nCount); }
bool CGoalMgr::AddBuyTypeGoal(int nHouseType, int nCount) { return AddKind<CGoalBuyType>(nHouseType, nCount); }
// The classes made by GOAL_DECLARE_COUNTER declare no Init, so for them AddKind calls the
// inherited one.
bool CGoalMgr::AddSellGoal(int nCount) { return AddKind<CGoalSell>(nCount); }
bool CGoalMgr::AddConstructGoal(int nCount) { return AddKind<CGoalConstruct>(nCount); }
bool CGoalMgr::AddRentGoal(int nAmount) { return AddKind<CGoalRent>(nAmount); }
bool CGoalMgr::AddPrimeGoal(int nCount) { return AddKind<CGoalPrime>(nCount); }
bool CGoalMgr::AddInspectGoal(int nCount) { return AddKind<CGoalInspect>(nCount); }
bool CGoalMgr::AddPermitGoal(int nCount) { return AddKind<CGoalPermit>(nCount); }
bool CGoalMgr::AddPremierGoal(int nModel, int nCount) { return AddKind<CGoalPremier>(nModel, nCount); }
bool CGoalMgr::AddDonateGoal(int nCount) { return AddKind<CGoalDonate>(nCount); }
bool CGoalMgr::AddUpgradeGoal(int nCount, int nModel, int nHouseType, int nStars) { return AddKind<CGoalUpgrade>(nCount, nModel, nHouseType, nStars); }
bool CGoalMgr::AddFourStarGoal(int nCount) { return AddKind<CGoalFourStar>(nCount); }
bool CGoalMgr::AddFullGoal() { return AddKind<CGoalFull>(); }
bool CGoalMgr::AddEmptyGoal(int nCount) { return AddKind<CGoalEmpty>(nCount); }
bool CGoalMgr::AddWorkersGoal(int nCount) { return AddKind<CGoalWorkers>(nCount); }
bool CGoalMgr::AddFarmersGoal(int nCount) { return AddKind<CGoalFarmers>(nCount); }
bool CGoalMgr::AddSicknessGoal(int nMode) { return AddKind<CGoalSickness>(nMode); }
bool CGoalMgr::AddDemolishGoal(int nCount) { return AddKind<CGoalDemolish>(nCount); }
bool CGoalMgr::AddRepairGoal(int nCount) { return AddKind<CGoalRepair>(nCount); }
bool CGoalMgr::AddAppealGoal(int nAppeal) { return AddKind<CGoalAppeal>(nAppeal); }
bool CGoalMgr::AddPaintGoal(int nCount, int nModel, int nColor) { return AddKind<CGoalPaint>(nCount, nModel, nColor); }
bool CGoalMgr::AddLandscapeGoal(int nCount, int nModel, int nHouseType) { return AddKind<CGoalLandscape>(nCount, nModel, nHouseType); }
// Uses the Init inherited from CGoalLandscape; the farm kind differs by its overrides, such as
// default type 7 instead of 1.
bool CGoalMgr::AddLandscapeFarmsGoal(int nCount, int nModel, int nHouseType) { return AddKind<CGoalLandscapeFarms>(nCount, nModel, nHouseType); }
bool CGoalMgr::AddNonNegAppealGoal() { return AddKind<CGoalNonNegAppeal>(); }
bool CGoalMgr::AddHouseAppealGoal(int nCount, int nModel, int nAppeal) { return AddKind<CGoalHouseAppeal>(nCount, nModel, nAppeal); }
bool CGoalMgr::AddMinAppealGoal(int nMinAppeal) { return AddKind<CGoalMinAppeal>(nMinAppeal); }
bool CGoalMgr::AddOwnTypeGoal(int nCount, int nHouseType, int nStars) { return AddKind<CGoalOwnType>(nCount, nHouseType, nStars); }
bool CGoalMgr::AddRestoreGoal(int nCount) { return AddKind<CGoalRestore>(nCount); }
bool CGoalMgr::AddNoRundownGoal() { return AddKind<CGoalNoRundown>(); }
// clang-format on
