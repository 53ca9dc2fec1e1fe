// The town under the mouse: the hit test, selection and hover, their marker
// sprites and the bar menu of the selected plot.
#include "game/town/MapMgr.h"

#include <cstdlib>

#include "game/levels/LevelMgr.h"
#include "game/town/HouseData.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownServices.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"

namespace
{

// Below this line the picture is the bar.
const int kBarTop = 599;

// States that show a sign or card over the house: their hit box is at least
// this high.
const int kSignBoxHeight = 100;

bool ShowsSign(int nState)
{
    switch (nState)
    {
    case PLOTSTATE_DAMAGED:
    case PLOTSTATE_FORSALE:
    case PLOTSTATE_OFFERTOBUY:
    case PLOTSTATE_TAXED:
    case PLOTSTATE_CHANCE:
    case PLOTSTATE_COMMUNITYCHEST:
    case PLOTSTATE_ROYALTYCHECK:
    case PLOTSTATE_HARVESTREADY: return true;
    default: return false;
    }
}

// Any sprite already under this id goes first, so a repeated call replaces the marker instead of
// stacking another. If the new one can't be made, the old one is gone all the same.
bool AddMarker(DWORD dwId, int z, const char* pLogic)
{
    Town_RemoveSprites(dwId, false);
    CKel* pKel = Town_GetEngine();
    CDynamicMgr* pMgr = pKel ? pKel->GetDynamicMgr() : nullptr;
    return pMgr && pMgr->AddSprite(dwId, 0, 0, z, pLogic, 0) != nullptr;
}

} // namespace

// Returns the plot whose box holds the point and whose centre lies nearest to it, or null when the
// point is in no box. On equal distance the lower index wins, as only a smaller distance replaces
// the best.
CMapPlot* CMapMgr::GetPlotNearPoint(int x, int y)
{
    CMapPlot* pBest = nullptr;
    long long llBest = 9999999;
    for (int i = 0; i < m_nNumPlots; i++)
    {
        CMapPlot& plot = m_aPlots[i];
        // A plot being built is measured by the model in its job data, since its house is still
        // the one from before the job.
        int nModel =
            plot.GetJobType() == JOBTYPE_CONSTRUCT ? plot.GetJobData() : plot.GetHouseModel();
        int w = 0, h = 0, nOffset = 0;
        HD_GetModelRectInfo(nModel, w, h, nOffset);
        if (ShowsSign(plot.GetState()) && h < kSignBoxHeight)
        {
            // The box grows upward only. With h = 60 the centre moves up by 20 and the half height
            // rises from 30 to 50, so the lower edge stays where it was.
            nOffset -= (kSignBoxHeight - h) / 2;
            h = kSignBoxHeight;
        }
        long long dx = std::llabs(static_cast<long long>(plot.GetMapX()) - x);
        long long dy = std::llabs(static_cast<long long>(plot.GetMapY()) + nOffset - y);
        if (dx > w / 2 + 2 || dy > h / 2 + 2)
            continue;
        long long llDist = dx * dx + dy * dy;
        if (llDist < llBest)
        {
            llBest = llDist;
            pBest = &plot;
        }
    }
    return pBest;
}

// Returns true when the click landed on a plot. One that can't be selected still takes the click,
// but selection and menu stay as they are.
bool CMapMgr::OnLButtonDown(unsigned int nFlags, int x, int y)
{
    if (m_bIgnoreMouseEvents || y > kBarTop)
        return false;
    CMapPlot* pPlot = GetPlotNearPoint(x, y);
    if (pPlot)
    {
        if (!pPlot->IsNoSelect())
        {
            SetSelectedPlot(pPlot);
            SetBarMenuForPlot(pPlot, false);
        }
        return true;
    }
    // A click on empty ground drops the selection and brings the money menu back, except in the
    // tutorial, which keeps both.
    if (!g_LevelMgr.IsTutorialLevel(-1))
    {
        ClearSelectedPlot();
        TownServices().BarSetMenu(BARMENU_MONEY, false);
    }
    return false;
}

bool CMapMgr::OnMouseMove(unsigned int nFlags, int x, int y)
{
    CMapPlot* pPlot = GetPlotNearPoint(x, y);
    if (!pPlot)
    {
        // Hover ends over empty ground even while mouse events are ignored; only setting a new
        // hover is held back then.
        ClearHoverPlot();
        return false;
    }
    if (m_bIgnoreMouseEvents)
        return false;
    if (!pPlot->IsNoSelect())
        SetHoverPlot(pPlot);
    return true;
}

void CMapMgr::SetSelectedPlot(CMapPlot* pPlot)
{
    int nIndex = GetIndexForPlot(pPlot);
    if (nIndex < 0)
        return;
    CMapPlot* pOld = GetSelectedPlot();
    int nOldJob = pOld ? pOld->GetJobType() : 0;
    m_nSelectedPlot = nIndex;
    // Plots with the same job type share one loop, so its volume stays. Otherwise the old loop
    // sinks to 40 before the new one rises to 100; a plot without a job is skipped inside
    // FadeJobSoundLoopToVolume.
    if (nOldJob != pPlot->GetJobType())
    {
        if (pOld)
            pOld->FadeJobSoundLoopToVolume(40, 500);
        pPlot->FadeJobSoundLoopToVolume(100, 500);
    }
    TownServices().PlayCue("HouseSounds_PlotSelected");
    int nCommand = 0;
    switch (pPlot->GetState())
    {
    case PLOTSTATE_CHANCE: nCommand = PLAYCMD_CHANCE; break;
    case PLOTSTATE_COMMUNITYCHEST: nCommand = PLAYCMD_CHEST; break;
    case PLOTSTATE_ROYALTYCHECK: nCommand = PLAYCMD_ROYALTY; break;
    default: return;
    }
    // The card is spent before its command is posted, so selecting the plot again can't post it
    // twice. Plots in other states have already returned above.
    pPlot->SetState(PLOTSTATE_NORMAL);
    TownServices().PostCommand(nCommand, 0);
}

void CMapMgr::ClearSelectedPlot()
{
    // The old plot must be fetched before the index is reset, or its loop could no longer be
    // turned down.
    CMapPlot* pOld = GetSelectedPlot();
    if (pOld && pOld->IsJobInProgress())
        pOld->FadeJobSoundLoopToVolume(40, 500);
    m_nSelectedPlot = -1;
}

void CMapMgr::SetHoverPlot(CMapPlot* pPlot)
{
    int nIndex = GetIndexForPlot(pPlot);
    if (nIndex >= 0)
        m_nHoverPlot = nIndex;
}

bool CMapMgr::AddSelectionSprite()
{
    return AddMarker(MAPMGR_SELECTION_SPRITE_ID, 50, "PlotSelectionLogic");
}

bool CMapMgr::AddHoverSprite()
{
    return AddMarker(MAPMGR_HOVER_SPRITE_ID, 45, "PlotHoverLogic");
}

void CMapMgr::RemoveSelectionSprite()
{
    Town_RemoveSprites(MAPMGR_SELECTION_SPRITE_ID, false);
}

void CMapMgr::RemoveHoverSprite()
{
    Town_RemoveSprites(MAPMGR_HOVER_SPRITE_ID, false);
}

int CMapMgr::GetBarMenuTypeForPlot(const CMapPlot* pPlot)
{
    if (!pPlot)
        return 0;
    const bool bJob = pPlot->IsJobInProgress();
    // A job of a continuous type doesn't count as work here, so a shop or building keeps its own
    // menu during it. Lots, houses, hotels and farms show the job menu for any job.
    const bool bWork = bJob && !pPlot->IsJobTypeContinuous();
    const int nState = pPlot->GetState();
    const bool bTrouble =
        nState == PLOTSTATE_SMOKING || nState == PLOTSTATE_EMERGENCY || nState == PLOTSTATE_ROWDY;
    switch (pPlot->GetHouseType())
    {
    case HOUSETYPE_LOT:
        return bJob ? BARMENU_JOB : nState == PLOTSTATE_OFFERTOBUY ? BARMENU_OFFER : BARMENU_LOT;
    case HOUSETYPE_HOUSE:
    case HOUSETYPE_HOTEL:
        if (bJob)
            return BARMENU_JOB;
        if (nState == PLOTSTATE_OFFERTOBUY)
            return BARMENU_OFFER;
        if (nState == PLOTSTATE_TAXED)
            return BARMENU_TAX;
        if (bTrouble)
            return BARMENU_RESPOND;
        return pPlot->GetHouseType() == HOUSETYPE_HOUSE ? BARMENU_HOUSE : BARMENU_HOTEL;
    case HOUSETYPE_BUILDING: return bWork ? BARMENU_JOB : BARMENU_BUILDING;
    case HOUSETYPE_SHOP: return bWork ? BARMENU_JOB : BARMENU_SHOP;
    case HOUSETYPE_PARK: return bWork ? BARMENU_JOB : BARMENU_PARK;
    case HOUSETYPE_SERVICE: return bWork ? BARMENU_JOB : BARMENU_SERVICE;
    case HOUSETYPE_FARM: return bJob ? BARMENU_JOB : bTrouble ? BARMENU_RESPOND : BARMENU_FARM;
    default: return 0;
    }
}

bool CMapMgr::SetBarMenuForPlot(CMapPlot* pPlot, bool bDeferred)
{
    int nType = GetBarMenuTypeForPlot(pPlot);
    if (nType == 0)
        return false;
    TownServices().BarSetMenu(nType, bDeferred);
    return true;
}
