// What buildings and the player ask of the town and its plots. The town
// manager answers for a level's town; the default is a town without plots.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CTownLink
{
public:
    virtual ~CTownLink() {}

    // Plots by index.
    virtual bool IsPlotPrime(int nPlot) { return false; }
    virtual bool IsPlotSelected(int nPlot) { return false; }
    virtual int GetPlotState(int nPlot) { return 0; }
    virtual void SetPlotState(int nPlot, int nState) {}
    virtual void DoPlotCompoundAni(int nPlot) {}
    // The elapsed time of the plot's job, and ending it.
    virtual DWORD GetPlotJobTime(int nPlot) { return 0; }
    virtual void EndPlotJob(int nPlot) {}
    virtual bool CanStartUpgradeJob(int nPlot, int nSlot, int nVariant) { return false; }

    // The player's holdings.
    virtual int GetNumWorkersOnJobs(int nOwner) { return 0; }
    virtual int GetNumFarmersOnJobs(int nOwner) { return 0; }
    // Owned, and not being demolished.
    virtual bool IsHouseModelOwnedByPlayerEx(int nModel) { return false; }
    virtual int GetNumHouseModelOwnedByPlayer(int nModel) { return 0; }
    virtual int GetNumHousesOwned(int nType, int nMinLevel) { return 0; }

    // Rent collection.
    virtual int GetCollectableRentForPlayer() { return 0; }
    virtual void DoRentCollectionAnis() {}
    // Holds every timed event off for at least that long.
    virtual void SetEventMinTimers(DWORD dwMs) {}
};

// The town in use: the one set, or the level's town g_MapMgr.
CTownLink& Town();
// Sets the town (null: g_MapMgr); the caller keeps it alive while set.
void SetTownLink(CTownLink* pTown);
