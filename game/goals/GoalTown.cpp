/*
 * Answers the goals' questions about the running game by forwarding each call to the global that
 * holds the figure, such as the map manager, the player or the level statistics. No answer is
 * cached, so a result is as current as the global behind it. Callers reach the object through
 * GoalTown(), which picks the one installed by SetGoalTown or, when that is null, the built-in
 * one.
 */
#include "game/goals/GoalTown.h"

#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/TownServices.h"

namespace
{

CGoalTownGame s_gameTown;
// Borrowed, never deleted here; null selects s_gameTown.
CGoalTown* s_pTown = nullptr;

} // namespace

// The choice is made anew on each call, so a reference kept from an earlier call does not follow a
// later SetGoalTown.
CGoalTown& GoalTown()
{
    return s_pTown ? *s_pTown : s_gameTown;
}

// Overwrites the previous pointer without remembering it; a caller that wants to put an earlier
// object back must have kept it.
void SetGoalTown(CGoalTown* pTown)
{
    s_pTown = pTown;
}

// The map manager takes the owner as an argument for this count, the collectable rent and the
// house type count, so g_Player is passed in those three.
int CGoalTownGame::GetNumHouseModelOwnedByPlayer(int nModel)
{
    return g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel);
}

int CGoalTownGame::GetCollectableRentForPlayer()
{
    return g_MapMgr.GetCollectableRentForPlayer(&g_Player);
}

int CGoalTownGame::GetNumPrimePlotsOwnedByPlayer()
{
    return g_MapMgr.GetNumPrimePlotsOwnedByPlayer();
}

int CGoalTownGame::GetNumPrimeHouseModelOwnedByPlayer(int nModel)
{
    return g_MapMgr.GetNumPrimeHouseModelOwnedByPlayer(nModel);
}

int CGoalTownGame::GetNumPlayerHousesWithUpgradeLevel(int nLevel)
{
    return g_MapMgr.GetNumPlayerHousesWithUpgradeLevel(nLevel);
}

int CGoalTownGame::GetNumEmptyPlots()
{
    return g_MapMgr.GetNumEmptyPlots();
}

int CGoalTownGame::GetNumJobs(int nJobType)
{
    return g_MapMgr.GetNumJobs(nJobType);
}

int CGoalTownGame::GetNumHouseTypeOwnedByPlayer(int nType, int nLevel)
{
    return g_MapMgr.GetNumHouseTypeOwnedByPlayer(&g_Player, nType, nLevel);
}

int CGoalTownGame::GetNumRundownHouses()
{
    return g_MapMgr.GetNumRundownHouses();
}

int CGoalTownGame::GetNumDonatingBanks()
{
    return g_MapMgr.GetNumDonatingBanks();
}

int CGoalTownGame::GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(int nModel, int nLevel)
{
    return g_MapMgr.GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(nModel, nLevel);
}

int CGoalTownGame::GetNumPlayerHouseTypeWithUpgradeLevelOrBetter(int nType, int nLevel)
{
    return g_MapMgr.GetNumPlayerHouseTypeWithUpgradeLevelOrBetter(nType, nLevel);
}

int CGoalTownGame::GetNumPaintedModels(int nModel, int nColor)
{
    return g_MapMgr.GetNumPaintedModels(nModel, nColor);
}

int CGoalTownGame::GetNumLandscapedModels(int nModel)
{
    return g_MapMgr.GetNumLandscapedModels(nModel);
}

int CGoalTownGame::GetNumLandscapedType(int nType)
{
    return g_MapMgr.GetNumLandscapedType(nType);
}

int CGoalTownGame::GetNumHousesWithNegativeAppeal(bool bPlayerOnly)
{
    return g_MapMgr.GetNumHousesWithNegativeAppeal(bPlayerOnly);
}

int CGoalTownGame::GetNumHousesWithoutMinAppeal(int nMin, bool bPlayerOnly)
{
    return g_MapMgr.GetNumHousesWithoutMinAppeal(nMin, bPlayerOnly);
}

int CGoalTownGame::GetNumHouseModelsWithAppeal(int nModel, int nAppeal)
{
    return g_MapMgr.GetNumHouseModelsWithAppeal(nModel, nAppeal);
}

int CGoalTownGame::GetMoney()
{
    return g_Player.GetMoney();
}

int CGoalTownGame::GetTotalWorkers()
{
    return g_Player.GetTotalWorkers();
}

int CGoalTownGame::GetTotalFarmers()
{
    return g_Player.GetTotalFarmers();
}

int CGoalTownGame::GetNumSickWorkers()
{
    return g_Player.GetNumSickWorkers();
}

int CGoalTownGame::GetNumSickFarmers()
{
    return g_Player.GetNumSickFarmers();
}

// Takes a type and a level much like GetNumHouseTypeOwnedByPlayer, but the player object does the
// counting here, not the map manager.
int CGoalTownGame::GetNumHousesOwned(int nType, int nMinLevel)
{
    return g_Player.GetNumHousesOwned(nType, nMinLevel);
}

bool CGoalTownGame::IsBlueprintOwned(int nModel)
{
    return g_Player.IsBlueprintOwned(nModel);
}

int CGoalTownGame::GetNumBuys()
{
    return g_LevelStats.GetNumBuys();
}

int CGoalTownGame::GetNumModelTypeBuys(int nType)
{
    return g_LevelStats.GetNumModelTypeBuys(nType);
}

int CGoalTownGame::GetNumConstructs()
{
    return g_LevelStats.GetNumConstructs();
}

int CGoalTownGame::GetNumDemolishes()
{
    return g_LevelStats.GetNumDemolishes();
}

int CGoalTownGame::GetNumSells()
{
    return g_LevelStats.GetNumSells();
}

int CGoalTownGame::GetNumInspections()
{
    return g_LevelStats.GetNumInspections();
}

int CGoalTownGame::GetNumPermits()
{
    return g_LevelStats.GetNumPermits();
}

int CGoalTownGame::GetNumRepairs()
{
    return g_LevelStats.GetNumRepairs();
}

int CGoalTownGame::GetNumRestores()
{
    return g_LevelStats.GetNumRestores();
}

// The appeal is read from the level in play, not from the level's identity or descriptor.
int CGoalTownGame::GetAppeal()
{
    return g_LevelInPlay.nAppeal;
}

int CGoalTownGame::GetTrack()
{
    return g_Level.Chosen.nTrack;
}

int CGoalTownGame::GetPlayMode()
{
    return g_Level.Chosen.nMode;
}

// The number comes from the loaded level, while track and mode come from the chosen one. After
// level 4 is played and level 7 is chosen, this still gives 4 until the next level start loads 7.
int CGoalTownGame::GetLevel()
{
    return g_Level.Loaded.nLevel;
}

// Passes the pointer on as an identity to look up; the slot is the one the goal manager reports.
int CGoalTownGame::GetGoalIndex(const CGoalBase* pGoal)
{
    return g_GoalMgr.GetGoalIndex(pGoal);
}

void CGoalTownGame::PlayCue(const char* pName)
{
    TownServices().PlayCue(pName);
}
