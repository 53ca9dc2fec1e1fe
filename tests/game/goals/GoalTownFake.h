// A small town for the goal tests: plots as plain records, the player's
// figures, the level's counts and where play stands, set by hand; the goal
// list is the goals in m_Goals; cues are kept in order.
#pragma once

#include <string>
#include <vector>

#include "game/goals/GoalTown.h"

// Answers the goals' questions about a town from data a test writes directly. Plot queries scan
// the records at each call, so a changed record shows in the next answer, while money, worker and
// action figures come back just as they were set. The two do not feed each other: giving the
// player a plot does not raise the buy count. The object installs itself as the goals' town when
// built and takes itself out when destroyed, so it must outlive the goals' use of it.
struct FakePlot
{
    int nModel = 0;
    int nType = 0; // 0 an empty lot
    int nOwner = 0;
    int nLevel = 0; // active upgrade slots
    bool bPrime = false;
    bool bRundown = false;
    int nColor = 0; // 0 unpainted
    bool bLandscaped = false;
    bool bDonating = false;
    int nAppeal = 0;
    int nJob = 0; // running job type
};

class CGoalTownFake : public CGoalTown
{
public:
    CGoalTownFake() { SetGoalTown(this); }
    // Sets the town to null instead of putting back an earlier one, so keep one fake alive at a
    // time: the end of a second would leave the first uninstalled.
    ~CGoalTownFake() override { SetGoalTown(nullptr); }

    // Adds one for each plot the predicate accepts; a town without plots gives 0.
    template <class F>
    int Count(F f)
    {
        int n = 0;
        for (const FakePlot& p : m_Plots)
            n += f(p) ? 1 : 0;
        return n;
    }
    // Owner 1 is the player; the default 0 and other numbers do not count as the player's.
    static bool Mine(const FakePlot& p) { return p.nOwner == 1; }
    static bool IsHouse(const FakePlot& p) { return p.nType == 1; }

    int GetNumHouseModelOwnedByPlayer(int m) override
    {
        return Count([&](const FakePlot& p) { return Mine(p) && p.nModel == m; });
    }
    int GetCollectableRentForPlayer() override { return m_nRent; }
    int GetNumPrimePlotsOwnedByPlayer() override
    {
        return Count([&](const FakePlot& p) { return Mine(p) && p.bPrime; });
    }
    int GetNumPrimeHouseModelOwnedByPlayer(int m) override
    {
        return Count([&](const FakePlot& p) { return Mine(p) && p.bPrime && p.nModel == m; });
    }
    // Matches the level exactly, unlike the OrBetter queries: a level 3 house is not counted for l
    // = 2.
    int GetNumPlayerHousesWithUpgradeLevel(int l) override
    {
        return Count([&](const FakePlot& p) { return Mine(p) && p.nLevel == l; });
    }
    int GetNumEmptyPlots() override
    {
        return Count([&](const FakePlot& p) { return p.nType == 0; });
    }
    // Looks at no owner. Since 0 is a plot's default job, t = 0 counts the plots left without one.
    int GetNumJobs(int t) override
    {
        return Count([&](const FakePlot& p) { return p.nJob == t; });
    }
    // The type must match exactly, so t = 0 picks the player's empty lots and is no wildcard. The
    // level is a minimum: plots at levels 1, 2 and 3 give 2 for l = 2.
    int GetNumHouseTypeOwnedByPlayer(int t, int l) override
    {
        return Count([&](const FakePlot& p) { return Mine(p) && p.nType == t && p.nLevel >= l; });
    }
    int GetNumRundownHouses() override
    {
        return Count([&](const FakePlot& p) { return p.bRundown; });
    }
    int GetNumDonatingBanks() override
    {
        return Count([&](const FakePlot& p) { return p.bDonating; });
    }
    int GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(int m, int l) override
    {
        return Count([&](const FakePlot& p) { return Mine(p) && p.nModel == m && p.nLevel >= l; });
    }
    int GetNumPlayerHouseTypeWithUpgradeLevelOrBetter(int t, int l) override
    {
        return GetNumHouseTypeOwnedByPlayer(t, l);
    }
    // A 0 for the model or the color means any, but the plot must be painted in either case: (0,
    // 3) counts the player's plots of each model in color 3.
    int GetNumPaintedModels(int m, int c) override
    {
        return Count(
            [&](const FakePlot& p)
            { return Mine(p) && p.nColor && (!m || p.nModel == m) && (!c || p.nColor == c); });
    }
    int GetNumLandscapedModels(int m) override
    {
        return Count([&](const FakePlot& p)
                     { return Mine(p) && p.bLandscaped && (!m || p.nModel == m); });
    }
    int GetNumLandscapedType(int t) override
    {
        return Count([&](const FakePlot& p)
                     { return Mine(p) && p.bLandscaped && (!t || p.nType == t); });
    }
    // Counts type 1 plots only, so a lot or another building with negative appeal is left out.
    // Without bMine the owner does not matter.
    int GetNumHousesWithNegativeAppeal(bool bMine) override
    {
        return Count([&](const FakePlot& p)
                     { return IsHouse(p) && (!bMine || Mine(p)) && p.nAppeal < 0; });
    }
    // The minimum itself passes: with n = 5 an appeal of 4 is counted and 5 is not.
    int GetNumHousesWithoutMinAppeal(int n, bool bMine) override
    {
        return Count([&](const FakePlot& p)
                     { return IsHouse(p) && (!bMine || Mine(p)) && p.nAppeal < n; });
    }
    int GetNumHouseModelsWithAppeal(int m, int a) override
    {
        return Count([&](const FakePlot& p)
                     { return IsHouse(p) && (!m || p.nModel == m) && p.nAppeal >= a; });
    }

    int GetMoney() override { return m_nMoney; }
    int GetTotalWorkers() override { return m_nWorkers; }
    int GetTotalFarmers() override { return m_nFarmers; }
    int GetNumSickWorkers() override { return m_nSickWorkers; }
    int GetNumSickFarmers() override { return m_nSickFarmers; }
    int GetNumHousesOwned(int t, int l) override { return GetNumHouseTypeOwnedByPlayer(t, l); }
    bool IsBlueprintOwned(int nModel) override { return true; }

    int GetNumBuys() override { return m_nBuys; }
    // Types outside 0 to 7 give 0 and never index past the array.
    int GetNumModelTypeBuys(int t) override { return t >= 0 && t < 8 ? m_anTypeBuys[t] : 0; }
    int GetNumConstructs() override { return m_nConstructs; }
    int GetNumDemolishes() override { return m_nDemolishes; }
    int GetNumSells() override { return m_nSells; }
    int GetNumInspections() override { return m_nInspections; }
    int GetNumPermits() override { return m_nPermits; }
    int GetNumRepairs() override { return m_nRepairs; }
    int GetNumRestores() override { return m_nRestores; }

    int GetAppeal() override { return m_nAppeal; }
    int GetTrack() override { return m_nTrack; }
    int GetPlayMode() override { return m_nMode; }
    int GetLevel() override { return m_nLevel; }
    // Compares addresses, so the test must list the very goal objects it asks about; one that is
    // not listed gives -1.
    int GetGoalIndex(const CGoalBase* pGoal) override
    {
        for (size_t i = 0; i < m_Goals.size(); i++)
        {
            if (m_Goals[i] == pGoal)
                return (int)i;
        }
        return -1;
    }
    // Stores a copy of the text, so the name must not be null but need not outlive the call.
    void PlayCue(const char* pName) override { m_Cues.push_back(pName); }

    std::vector<FakePlot> m_Plots;
    int m_nRent = 0, m_nMoney = 0, m_nWorkers = 0, m_nFarmers = 0;
    int m_nSickWorkers = 0, m_nSickFarmers = 0;
    int m_nBuys = 0, m_nConstructs = 0, m_nDemolishes = 0, m_nSells = 0, m_nInspections = 0;
    int m_nPermits = 0, m_nRepairs = 0, m_nRestores = 0;
    int m_anTypeBuys[8] = {};
    int m_nAppeal = 0, m_nTrack = 2, m_nMode = 0, m_nLevel = 5;
    // Borrowed pointers: the test keeps the goals alive and frees them.
    std::vector<const CGoalBase*> m_Goals;
    std::vector<std::string> m_Cues;
};
