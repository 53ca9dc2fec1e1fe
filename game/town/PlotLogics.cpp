/*
 * Drives a vehicle sprite along a plot's path, one step per call of PlotHardhatDriveLogic, and
 * hands its crew to the plot on arrival. The start state places the sprite, the build state picks
 * the icon and makes the path curve, and the drive state reads the curve at the game time and
 * sheds fading copies. The curve hangs on the logic's m_pData1 and belongs to it, so the remove
 * state deletes it; the plot in m_pData2 is borrowed. Trails and sprite removal reach the sprites
 * through the engine pointer set by Town_SetEngine and do nothing while it is null.
 */
#include "game/town/PlotLogics.h"

#include "cpp/UtilsFormat.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/TownServices.h"
#include "kel32/Dynamic.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/LogicMgr.h"
#include "kel32/Sprite.h"
#include "lib/VekFuncs/VekFuncPointList.h"

namespace
{

CKel* s_pKel = nullptr;

// Logic states and slots of the drive.
const DWORD kStateBuild = 38005;
const DWORD kStateDrive = 38006;
// Holds 1 for the vehicle whose arrival starts the job; with another value Arrive just adds the
// displayed worker.
const int kSlotFirst = 15;
const int kSlotStepStart = 66;
const int kSlotStepEnd = 67;
const int kSlotTrail = 69;
const int kStartX = 191;
const int kStartY = 616;

// The drive icon of the job: lightning, the three service responses, the
// farmers (later rules win).
int DriveIcon(const CMapPlot* pPlot)
{
    const bool bLightning = pPlot->IsJobLightning();
    int n = bLightning ? 2 : 1;
    switch (pPlot->GetJobType())
    {
    // The three responses overwrite the lightning icon, so a lightning medic job still shows 5,
    // while the farm jobs keep the difference: 7 with lightning, 6 without.
    case JOBTYPE_WATERRESPOND: n = 3; break;
    case JOBTYPE_UTILITYCORESPOND: n = 4; break;
    case JOBTYPE_MEDICRESPOND: n = 5; break;
    case JOBTYPE_FARMUPGRADE:
    case JOBTYPE_HARVEST: n = bLightning ? 7 : 6; break;
    default: break;
    }
    return n;
}

// A fading copy of the truck where it is.
void AddTrail(CSprite* pTruck)
{
    CDynamicMgr* pMgr = s_pKel ? s_pKel->GetDynamicMgr() : nullptr;
    CSprite* p = pMgr ? pMgr->AddSprite(EFFECT_SPRITE_ID, pTruck->GetX(), pTruck->GetY(),
                                        pTruck->GetZ(), "AlphaTrailLogic", 0)
                      : nullptr;
    CLogic* l = p ? p->GetLogic() : nullptr;
    if (!l)
    {
        // Without its logic nothing would ever take it away.
        if (p)
            pMgr->Remove(p);
        return;
    }
    p->SetDrawFlag(DRAWFLAG_HIDDEN);
    p->SetImage(pTruck->GetImageSet(), static_cast<unsigned long>(pTruck->GetImageIndex()));
    l->m_aData[kSlotStepStart] = static_cast<LONG>(g_dwGameTime);
    // The copy gets a window of 125 ms of game time, written before the state change so that its
    // logic finds both ends set.
    l->m_aData[kSlotStepEnd] = static_cast<LONG>(g_dwGameTime + 125);
    l->SetState(LOGICSTATE_SHOW);
    p->SetClipRect(0, 0, 1023, 635);
}

void Arrive(CDynamic* pObj, CLogic* pLogic, CMapPlot* pPlot)
{
    pPlot->IncJobNumDisplayWorkers();
    TownServices().PlayCue("Sounds_JobWorkerArrive");
    if (pLogic->m_aData[kSlotFirst] == 1)
    {
        pPlot->StartJob();
        pPlot->DoSplashAni();
    }
    pObj->Remove();
}

} // namespace

void Town_SetEngine(CKel* pKel)
{
    s_pKel = pKel;
}

CKel* Town_GetEngine()
{
    return s_pKel;
}

void Town_RemoveSprites(DWORD dwId, bool bNow)
{
    CDynamicMgr* pMgr = s_pKel ? s_pKel->GetDynamicMgr() : nullptr;
    if (!pMgr)
        return;
    CDynamicWalk walk(pMgr, true);
    while (CDynamic* pObj = walk.Next())
    {
        if (pObj->GetID() != dwId)
            continue;
        if (bNow)
            pMgr->Remove(pObj);
        else
            pObj->Remove();
    }
}

void Town_RemoveVehicles()
{
    Town_RemoveSprites(PLOT_VEHICLE_SPRITE_ID, true);
}

bool Town_RegisterPlotLogics(CKel* pKel)
{
    CLogicMgr* pLogics = pKel ? pKel->GetLogicMgr() : nullptr;
    return pLogics && pLogics->AddLogic(&PlotHardhatDriveLogic, "PlotHardhatDriveLogic", 0);
}

CVekFuncPointList* CreateHardhatDriveProjectile(DWORD dwStart, CMapPlot* pPlot)
{
    // Checked before the curve is allocated; past this point the path has at least one point, so
    // reading point 0 below is valid.
    if (!pPlot || pPlot->GetNumPathPoints() < 1)
        return nullptr;
    CVekFuncPointList* pPath = new CVekFuncPointList;
    if (!pPath->Init(dwStart, 0, false, PLOT_MAX_PATH_POINTS))
    {
        delete pPath;
        return nullptr;
    }
    const bool bLightning = pPlot->IsJobLightning();
    float fSpeed = bLightning ? PLOT_DRIVE_SPEED_LIGHTNING : PLOT_DRIVE_SPEED;
    // The speedy service replaces either base speed, but a lightning job still gains speed from
    // there.
    if (g_MapMgr.GetSpeedyService())
        fSpeed = PLOT_DRIVE_SPEED_SPEEDY;
    const int n = pPlot->GetNumPathPoints();
    // The gain per point shrinks as the path gets longer, from 0.05 at 1 point to 0.01 at 16.
    const float fInc = Utils_ScaleToRangeFloat(1.0f, 16.0f, 0.05f, 0.01f, static_cast<float>(n));
    const PlotPoint_struct* p0 = pPlot->GetPathPoint(0);
    pPath->AddPoint(0, p0->x, p0->y);
    for (int i = 1; i < n; i++)
    {
        const PlotPoint_struct* p = pPlot->GetPathPoint(i);
        // Each stretch uses the speed before the gain is added. With 16 points and lightning,
        // point 1 is reached at 0.40, point 2 at 0.41, and from point 6 on the speed stays at
        // 0.45.
        pPath->AddPointVel(fSpeed, p->x, p->y);
        if (bLightning && i <= 5)
            fSpeed += fInc;
    }
    return pPath;
}

int PlotHardhatDriveLogic(CDynamic* pObj)
{
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!pLogic)
        return 0;
    CVekFuncPointList* pPath = static_cast<CVekFuncPointList*>(pLogic->m_pData1);
    // Handled before the plot is looked at, so the curve is freed even when the logic has no plot.
    // Deleting null is harmless if the vehicle never got a curve.
    if (pLogic->GetState() == LOGICSTATE_REMOVE)
    {
        delete pPath;
        pLogic->m_pData1 = nullptr;
        return 0;
    }
    CMapPlot* pPlot = static_cast<CMapPlot*>(pLogic->m_pData2);
    if (!pPlot)
    {
        pObj->Remove();
        return 0;
    }
    const DWORD dwNow = g_dwGameTime;
    if (pLogic->GetState() == LOGICSTATE_START)
    {
        pLogic->m_pData1 = nullptr;
        // Asks for the last call in the remove state; without it the curve would never be deleted.
        pObj->SetFlag(OBJFLAG_REMOVENOTIFY);
        pObj->SetX(kStartX);
        pObj->SetY(kStartY);
        if (CVisual* pVisual = dynamic_cast<CVisual*>(pObj))
            pVisual->SetClipRect(0, 35, 1023, 635);
        // The same call runs on into the build block, so the icon and the curve are made on the
        // first call and the vehicle first moves on the next one.
        pLogic->SetState(kStateBuild);
    }
    if (pLogic->GetState() == kStateBuild)
    {
        if (CSprite* pSprite = dynamic_cast<CSprite*>(pObj))
            pSprite->SetImage("GAME_HOUSES_ICONS_DRIVE",
                              static_cast<unsigned long>(DriveIcon(pPlot)));
        pLogic->m_aData[kSlotStepStart] = static_cast<LONG>(dwNow);
        pLogic->m_aData[kSlotStepEnd] = static_cast<LONG>(dwNow + 1000);
        pLogic->m_aData[kSlotTrail] = 100;
        // A plot without a road (or one no path is made of) has nowhere to
        // drive: the crew is there, so the job starts and saving goes on.
        pPath = CreateHardhatDriveProjectile(dwNow, pPlot);
        if (!pPath)
        {
            Arrive(pObj, pLogic, pPlot);
            return 0;
        }
        // Stored on the logic at once, since pPath is a local and later calls, the removing one
        // included, find the curve through m_pData1.
        pLogic->m_pData1 = pPath;
        pLogic->SetState(kStateDrive);
        return 0;
    }
    if (pLogic->GetState() != kStateDrive || !pPath)
        return 0;
    double x = 0, y = 0;
    pPath->GetPos(static_cast<double>(dwNow), x, y);
    if (pPath->Done())
    {
        Arrive(pObj, pLogic, pPlot);
        return 0;
    }
    pObj->SetX(static_cast<int>(x));
    pObj->SetY(static_cast<int>(y));
    // The first trail after 100 ms of driving, then every 20 ms, at most one
    // a frame.
    LONG nDelta = static_cast<LONG>(CKel::GetDeltaTime());
    // The slot counts down the time left to the next trail, and time beyond it is dropped. At 16
    // ms a frame, six frames bring 100 down to 4, the seventh makes the first trail, and then 20
    // lasts two frames, so a trail comes every 32 ms.
    if (nDelta >= pLogic->m_aData[kSlotTrail])
    {
        pLogic->m_aData[kSlotTrail] = 20;
        if (CSprite* pSprite = dynamic_cast<CSprite*>(pObj))
            AddTrail(pSprite);
    }
    else
        pLogic->m_aData[kSlotTrail] -= nDelta;
    return 0;
}
