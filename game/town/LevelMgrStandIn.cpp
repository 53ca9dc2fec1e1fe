/*
 * Answers the town's questions about the level from the global track and level numbers and from
 * fixed values set in Clear, which the constructor runs.
 */
#include "game/town/LevelMgrStandIn.h"

#include "game/town/FrameGlobals.h"

CLevelMgr g_LevelMgr;

void CLevelMgr::Clear()
{
    m_bHaveLevelDesc = true;
    m_dwDamageHouseInterval = 90000;
    m_dwHarvestInterval = 90000;
    m_dwTaxesCompoundInterval = 30000;
    // These zeros go with IsDirtyParksAvailable and IsHelpWantedAvailable, which both return
    // false.
    m_dwParkDirtyFirst = 0;
    m_dwParkDirtyInterval = 0;
    m_dwHelpWantedFirst = 0;
    m_dwHelpWantedInterval = 0;
    m_nHelpWantedMaxEvents = 0;
}

bool CLevelMgr::IsTutorialLevel(int nLevel) const
{
    if (nLevel < 1)
        nLevel = g_nLevel;
    // The track tested is the current one, even when the caller names a level.
    return g_nTrack == 2 && nLevel >= 1 && nLevel <= 3;
}

int CLevelMgr::GetLevel() const
{
    return g_nLevel;
}

int CLevelMgr::GetLevelSeed() const
{
    static const int s_anCareer[45] = {
        2001, 1482, 1483, 1888, 1986, 1355, 1382, 1383, 1384, 1385, 1385, 1386, 1387, 1388, 1388,
        1389, 1390, 1391, 1392, 1392, 1409, 1409, 1411, 1412, 1412, 1422, 1423, 1424, 1425, 1425,
        1425, 1425, 1425, 1425, 1425, 1422, 1423, 1424, 1425, 1425, 1425, 1425, 1425, 1425, 1425};
    static const int s_anEndless[8] = {3031, 1582, 1783, 9888, 1776, 2986, 2986, 2986};
    // Levels count from 1, the tables from 0. Track 7 shares the first ten entries of track 2's
    // table, so level 3 gives 1483 on either track.
    int n = g_nLevel;
    if (g_nTrack == 2 && n >= 1 && n <= 45)
        return s_anCareer[n - 1];
    if (g_nTrack == 5 && n >= 1 && n <= 8)
        return s_anEndless[n - 1];
    if (g_nTrack == 7 && n >= 1 && n <= 10)
        return s_anCareer[n - 1];
    return 0;
}
