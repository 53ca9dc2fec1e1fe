// A town of plots holding buildings and nothing else, for the tests of the
// buildings and the player: it answers the town's questions from its own
// buildings and from answers set by hand (staff on jobs, the upgrade that can
// start), which the level's town gives only once its jobs can start.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "game/town/House.h"
#include "game/town/TownLink.h"

class CHeadlessTown : public CTownLink
{
public:
    CHeadlessTown();

    // Appends a plot with a building; its index, or -1 when refused. Earlier
    // buildings keep their addresses.
    int AddHouse(int nModel, int nOwner);
    CHouse* GetHouse(int nPlot);
    int GetNumPlots() const { return static_cast<int>(m_Plots.size()); }
    void SetPrime(int nPlot, bool bPrime);
    void SetSelected(int nPlot) { m_nSelected = nPlot; }

    bool IsPlotPrime(int nPlot) override;
    bool IsPlotSelected(int nPlot) override { return nPlot >= 0 && nPlot == m_nSelected; }
    int GetPlotState(int nPlot) override;
    void SetPlotState(int nPlot, int nState) override;
    void DoPlotCompoundAni(int nPlot) override;
    DWORD GetPlotJobTime(int nPlot) override { return m_dwJobTime; }
    void EndPlotJob(int nPlot) override;
    bool CanStartUpgradeJob(int nPlot, int nSlot, int nVariant) override;
    int GetNumWorkersOnJobs(int nOwner) override { return m_nWorkersOnJobs; }
    int GetNumFarmersOnJobs(int nOwner) override { return m_nFarmersOnJobs; }
    bool IsHouseModelOwnedByPlayerEx(int nModel) override;
    int GetNumHouseModelOwnedByPlayer(int nModel) override;
    int GetNumHousesOwned(int nType, int nMinLevel) override;
    int GetCollectableRentForPlayer() override;
    void DoRentCollectionAnis() override;
    void SetEventMinTimers(DWORD dwMs) override;

    // What the town was asked to do, one line each; Take hands them over.
    std::vector<std::string> TakeCalls();

    // Staff its jobs occupy, the one job's elapsed time, and the upgrade
    // variant that can start (-1 none).
    int m_nWorkersOnJobs;
    int m_nFarmersOnJobs;
    DWORD m_dwJobTime;
    int m_nStartableVariant;

private:
    struct Plot
    {
        CHouse house;
        bool bPrime;
        int nState;
    };
    Plot* FindPlot(int nPlot);
    void Record(const std::string& line) { m_Calls.push_back(line); }

    std::deque<Plot> m_Plots; // buildings stay where they are as plots are added
    int m_nSelected;
    std::vector<std::string> m_Calls;
};
