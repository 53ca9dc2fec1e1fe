// Stand-in for the levels' manager: the few level values the town reads, set
// by hand. Removed once the levels are built.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CLevelMgr
{
public:
    CLevelMgr() { Clear(); }

    void Clear();

    // The current level, g_nLevel.
    int GetLevel() const;
    // Career track 2, levels 1 to 3; a level below 1 means the current one.
    bool IsTutorialLevel(int nLevel) const;

    // The level descriptor is loaded (a level is being played).
    bool HasLevelDesc() const { return m_bHaveLevelDesc; }
    // The number that seeds the level's random orders: the built-in tables'
    // value of the current track and level, 0 for none.
    int GetLevelSeed() const;
    DWORD GetDamageHouseIntervalMillis() const { return m_dwDamageHouseInterval; }
    DWORD GetHarvestIntervalMillis() const { return m_dwHarvestInterval; }
    DWORD GetTaxesCompoundIntervalMillis() const { return m_dwTaxesCompoundInterval; }
    DWORD GetParkDirtyFirstTimeMillis() const { return m_dwParkDirtyFirst; }
    DWORD GetParkDirtyIntervalMillis() const { return m_dwParkDirtyInterval; }
    DWORD GetHelpWantedFirstTimeMillis() const { return m_dwHelpWantedFirst; }
    DWORD GetHelpWantedIntervalMillis() const { return m_dwHelpWantedInterval; }
    int GetHelpWantedMaxEvents() const { return m_nHelpWantedMaxEvents; }

    bool IsPrimeLotsAvailable() const { return false; }
    bool IsHelpWantedAvailable() const { return false; }
    bool IsDirtyParksAvailable() const { return false; }

    bool m_bHaveLevelDesc;
    DWORD m_dwDamageHouseInterval;
    DWORD m_dwHarvestInterval;
    DWORD m_dwTaxesCompoundInterval;
    DWORD m_dwParkDirtyFirst;
    DWORD m_dwParkDirtyInterval;
    DWORD m_dwHelpWantedFirst;
    DWORD m_dwHelpWantedInterval;
    int m_nHelpWantedMaxEvents;
};

extern CLevelMgr g_LevelMgr;
