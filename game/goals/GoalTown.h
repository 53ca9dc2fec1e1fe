// What the goals ask of the game: counts over the town's plots, the player's
// figures, the level's statistics, the town's appeal, where play stands, and
// the check cues. One narrow interface; the game's form answers from g_MapMgr,
// g_Player, g_LevelStats and the play globals.
#pragma once

class CGoalBase;

class CGoalTown
{
public:
    virtual ~CGoalTown() {}

    // The town (plots of the player unless said otherwise).
    virtual int GetNumHouseModelOwnedByPlayer(int nModel) = 0;
    virtual int GetCollectableRentForPlayer() = 0;
    virtual int GetNumPrimePlotsOwnedByPlayer() = 0;
    virtual int GetNumPrimeHouseModelOwnedByPlayer(int nModel) = 0;
    virtual int GetNumPlayerHousesWithUpgradeLevel(int nLevel) = 0;
    // Any owner.
    virtual int GetNumEmptyPlots() = 0;
    virtual int GetNumJobs(int nJobType) = 0;
    virtual int GetNumHouseTypeOwnedByPlayer(int nType, int nLevel) = 0;
    // Any owner.
    virtual int GetNumRundownHouses() = 0;
    virtual int GetNumDonatingBanks() = 0;
    virtual int GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(int nModel, int nLevel) = 0;
    virtual int GetNumPlayerHouseTypeWithUpgradeLevelOrBetter(int nType, int nLevel) = 0;
    virtual int GetNumPaintedModels(int nModel, int nColor) = 0;
    virtual int GetNumLandscapedModels(int nModel) = 0;
    virtual int GetNumLandscapedType(int nType) = 0;
    // Houses (type 1) of any owner unless bPlayerOnly.
    virtual int GetNumHousesWithNegativeAppeal(bool bPlayerOnly) = 0;
    virtual int GetNumHousesWithoutMinAppeal(int nMin, bool bPlayerOnly) = 0;
    virtual int GetNumHouseModelsWithAppeal(int nModel, int nAppeal) = 0;

    // The player.
    virtual int GetMoney() = 0;
    virtual int GetTotalWorkers() = 0;
    virtual int GetTotalFarmers() = 0;
    virtual int GetNumSickWorkers() = 0;
    virtual int GetNumSickFarmers() = 0;
    virtual int GetNumHousesOwned(int nType, int nMinLevel) = 0;
    virtual bool IsBlueprintOwned(int nModel) = 0;

    // The level's statistics.
    virtual int GetNumBuys() = 0;
    virtual int GetNumModelTypeBuys(int nType) = 0;
    virtual int GetNumConstructs() = 0;
    virtual int GetNumDemolishes() = 0;
    virtual int GetNumSells() = 0;
    virtual int GetNumInspections() = 0;
    virtual int GetNumPermits() = 0;
    virtual int GetNumRepairs() = 0;
    virtual int GetNumRestores() = 0;

    // The town's appeal (g_LevelInPlay.nAppeal).
    virtual int GetAppeal() = 0;

    // Where play stands: track, play mode (0 career) and level.
    virtual int GetTrack() = 0;
    virtual int GetPlayMode() = 0;
    virtual int GetLevel() = 0;
    // The goal's slot in the level's goal list, -1 when it is not in it.
    virtual int GetGoalIndex(const CGoalBase* pGoal) = 0;

    // A sound cue by name ("BarSounds_GoalCheck").
    virtual void PlayCue(const char* pName) = 0;
};

// The game's form.
class CGoalTownGame : public CGoalTown
{
public:
    int GetNumHouseModelOwnedByPlayer(int nModel) override;
    int GetCollectableRentForPlayer() override;
    int GetNumPrimePlotsOwnedByPlayer() override;
    int GetNumPrimeHouseModelOwnedByPlayer(int nModel) override;
    int GetNumPlayerHousesWithUpgradeLevel(int nLevel) override;
    int GetNumEmptyPlots() override;
    int GetNumJobs(int nJobType) override;
    int GetNumHouseTypeOwnedByPlayer(int nType, int nLevel) override;
    int GetNumRundownHouses() override;
    int GetNumDonatingBanks() override;
    int GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(int nModel, int nLevel) override;
    int GetNumPlayerHouseTypeWithUpgradeLevelOrBetter(int nType, int nLevel) override;
    int GetNumPaintedModels(int nModel, int nColor) override;
    int GetNumLandscapedModels(int nModel) override;
    int GetNumLandscapedType(int nType) override;
    int GetNumHousesWithNegativeAppeal(bool bPlayerOnly) override;
    int GetNumHousesWithoutMinAppeal(int nMin, bool bPlayerOnly) override;
    int GetNumHouseModelsWithAppeal(int nModel, int nAppeal) override;

    int GetMoney() override;
    int GetTotalWorkers() override;
    int GetTotalFarmers() override;
    int GetNumSickWorkers() override;
    int GetNumSickFarmers() override;
    int GetNumHousesOwned(int nType, int nMinLevel) override;
    bool IsBlueprintOwned(int nModel) override;

    int GetNumBuys() override;
    int GetNumModelTypeBuys(int nType) override;
    int GetNumConstructs() override;
    int GetNumDemolishes() override;
    int GetNumSells() override;
    int GetNumInspections() override;
    int GetNumPermits() override;
    int GetNumRepairs() override;
    int GetNumRestores() override;

    int GetAppeal() override;
    int GetTrack() override;
    int GetPlayMode() override;
    int GetLevel() override;
    // No goal list yet: -1.
    int GetGoalIndex(const CGoalBase* pGoal) override;
    void PlayCue(const char* pName) override;
};

// The interface in use: the one set, or the game's.
CGoalTown& GoalTown();
// Sets it (null: the game's); the caller keeps it alive while set.
void SetGoalTown(CGoalTown* pTown);
