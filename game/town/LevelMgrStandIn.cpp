#include "game/town/LevelMgrStandIn.h"

#include "game/town/FrameGlobals.h"

CLevelMgr g_LevelMgr;

void CLevelMgr::Clear()
{
    m_dwTaxesCompoundInterval = 30000;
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
    return g_nTrack == 2 && nLevel >= 1 && nLevel <= 3;
}

int CLevelMgr::GetLevel() const
{
    return g_nLevel;
}
