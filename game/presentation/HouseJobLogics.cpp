// The plot sprites that show what is being done to a building: the job
// meter and its bar, the workers, construction, restoration, demolition and
// its explosion, the upgrade badge and part, paint, landscaping and the
// looping animation.
#include <cstring>

#include "game/levels/LevelIdentity.h"
#include "game/presentation/HouseLogics.h"
#include "game/presentation/HouseLogicsShared.h"
#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "game/town/TownServices.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"

using namespace houselogic;

namespace
{

// The meter and its bar name each other by brand here.
const int kSlotOther = 27;
// The meter's resting y (the plot's map y).
const int kSlotBaseY = 10;
// The demolition's explosion, and the explosion's redraw mark.
const int kSlotExplo = 30;
// Shares index 30 with kSlotExplo without a clash: kSlotExplo is read in the demolition sprite's
// own m_aData, this one in the explosion's. HouseDemolishLogic reads the mark across sprites, so
// both must keep to the same slot.
const int kSlotRedrawn = 30;
const int kSlotFirst = 1;
const int kSlotLast = 2;
// The clock time at which the explosion redraws the plot, compared with Now().
const int kSlotRedrawTime = 69;
// The shown model of the animation.
const int kSlotModel = 27;

// States added to the shared LOGICSTATE values: the first two belong to HouseDemolishExploLogic,
// kLifted to HouseLandscapeLogic. The state switches there return 0 on a state they do not know,
// so a new value needs its own case.
enum : DWORD
{
    kExploStart = 38005,
    kExploRun = 38006,
    kLifted = 38011,
};

// Given to FadeStep for both of its times, by the meter and by its bar alike, so that the two fade
// together.
const LONG kMeterFade = 250;

// True from the moment the job is in progress, even while the workers are still on their way. The
// type is read only when a job is running.
bool IsJobOf(const CMapPlot* plot, int nType)
{
    return plot->IsJobInProgress() && plot->GetJobType() == nType;
}

// The stricter test, used to begin showing work; the logics then go on with IsJobOf until the job
// ends.
bool IsStartedJobOf(const CMapPlot* plot, int nType)
{
    return IsJobOf(plot, nType) && plot->IsJobStarted();
}

// A timed job whose workers have arrived.
bool IsMeterJob(const CMapPlot* plot)
{
    return !plot->IsJobTypeContinuous() && plot->IsJobInProgress() && plot->IsJobStarted();
}

// Null when the object has no CKel, so callers must test the result.
CDynamicMgr* MgrOf(CDynamic* pObj)
{
    CKel* pKel = pObj->GetKel();
    return pKel ? pKel->GetDynamicMgr() : nullptr;
}

// A sprite at the plot's point with the plot as its logic's data.
CSprite* AddPlotSprite(CDynamic* pFrom, DWORD dwId, int x, int y, int z, const char* pLogic,
                       CMapPlot* plot)
{
    // Returns null when there is no manager or the sprite could not be added. The plot goes into
    // m_pData1 only after AddSprite returns.
    CDynamicMgr* pMgr = MgrOf(pFrom);
    CSprite* s = pMgr ? pMgr->AddSprite(dwId, x, y, z, pLogic, 0) : nullptr;
    if (s)
        s->GetLogic()->m_pData1 = plot;
    return s;
}

// The frame for the job's progress, the last reached at 95 percent; false
// (hidden, back to waiting) when the set has no images.
bool ShowFrameByProgress(Ctx& c)
{
    // With no set the range defaults to 0 to -1, which counts as zero images and takes the same
    // way out as an empty set.
    CImageSet* pSet = c.p->GetImageSet();
    const int nFirst = pSet ? pSet->GetFirstImageIndex() : 0;
    const int nLast = pSet ? pSet->GetLastImageIndex() : -1;
    if (!pSet || nLast - nFirst + 1 <= 0)
    {
        Hide(c.p);
        c.l->SetState(LOGICSTATE_WAIT);
        return false;
    }
    // With images 0 to 19, for example, 0 percent gives frame 0 and 95 percent gives frame 19, so
    // the finished picture is seen shortly before the job ends.
    c.p->SetImage(Utils_ScaleToRange(0, 95, nFirst, nLast, c.plot->GetJobCompletionPercent()));
    Show(c.p);
    return true;
}

// The revealed image's clip: its right edge moves from the left margin to
// the right one as the job runs.
void ClipByProgress(Ctx& c, int nWidth, int nModel)
{
    // The sprite's x is its centre, so x - width / 2 is its left side. For x 400, width 100 and
    // margins 0 and 9, the edge runs from 350 at 0 percent to 441 at 97 percent.
    int a = 0, b = 0;
    GetPaintClipAdjustmentsForHouseModel(nModel, a, b);
    const int nEdge = c.p->GetX() - nWidth / 2 +
                      Utils_ScaleToRange(0, 97, a, nWidth - b, c.plot->GetJobCompletionPercent());
    c.p->SetClipRect(0, 35, nEdge, 767);
}

// A null set leaves the sprite with the image set it already has, so callers that need a change
// for certain must clear the image first, as HouseAniLogic does.
void SetSet(CSprite* p, CImageSet* pSet)
{
    if (pSet)
        p->SetImage(pSet);
}

// Construction and restoration: frames by progress while the job of the type
// runs, its set taken when its workers arrive.
int FramesLogic(CDynamic* pObj, int nJobType, CImageSet* (*pfnSet)(CMapPlot*))
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
        Hide(c.p);
        SetPlayAreaClip(c.p);
        c.l->SetState(LOGICSTATE_WAIT);
        [[fallthrough]];
    case LOGICSTATE_WAIT:
        Hide(c.p);
        // The set is looked up once, on the change to LOGICSTATE_SHOW. The frame for the progress
        // is first chosen on the next call.
        if (IsStartedJobOf(c.plot, nJobType))
        {
            SetSet(c.p, pfnSet(c.plot));
            Show(c.p);
            c.l->SetState(LOGICSTATE_SHOW);
        }
        return 0;
    case LOGICSTATE_SHOW:
        // When the job ends or gives way to another type the sprite goes back to waiting, so the
        // same sprite serves the plot's next job of this type.
        if (IsJobOf(c.plot, nJobType))
            ShowFrameByProgress(c);
        else
        {
            Hide(c.p);
            c.l->SetState(LOGICSTATE_WAIT);
        }
        return 0;
    default: return 0;
    }
}

// During construction the job data holds the model being built, which is why GetBarAdjust reads it
// the same way; the plot's own model is not used here.
CImageSet* ConstructSet(CMapPlot* plot)
{
    return g_MapMgr.GetHouseConstructImageSet(plot->GetJobData());
}

CImageSet* RestoreSet(CMapPlot* plot)
{
    return g_MapMgr.GetHouseRestoreImageSet(plot->GetHouseModel());
}

// A model without demolition images of its own borrows model 1's; the result can still be null if
// those are absent too.
CImageSet* DemolishSet(int nModel)
{
    CImageSet* pSet = g_MapMgr.GetHouseDemolishImageSet(nModel);
    return pSet ? pSet : g_MapMgr.GetHouseDemolishImageSet(1);
}

// The upgrade part and the paint colour: revealed left to right with the
// job; pfnImage names the image and the width's image of the set.
int RevealLogic(CDynamic* pObj, bool (*pfnJob)(const CMapPlot*), CImageSet* (*pfnSet)(CMapPlot*),
                int (*pfnFrame)(const CMapPlot*), bool bWidthOfFirst)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
        Hide(c.p);
        SetPlayAreaClip(c.p);
        c.l->SetState(LOGICSTATE_WAIT);
        [[fallthrough]];
    case LOGICSTATE_WAIT:
        Hide(c.p);
        if (pfnJob(c.plot) && c.plot->IsJobStarted())
        {
            SetSet(c.p, pfnSet(c.plot));
            // Unlike FramesLogic this does not show the sprite yet: the clip is set on the next
            // call, and showing it now would reveal the part before its edge is in place.
            c.l->SetState(LOGICSTATE_SHOW);
        }
        return 0;
    case LOGICSTATE_SHOW: break;
    default: return 0;
    }
    CImageSet* pSet = c.p->GetImageSet();
    const int nFrame = pfnFrame(c.plot);
    CImage* pImage = pSet ? pSet->GetImage(nFrame) : nullptr;
    // The paint measures its margins on the set's first image whatever colour is chosen; the
    // upgrade part uses the width of the very image it shows.
    CImage* pWidth = bWidthOfFirst && pSet ? pSet->GetFirstImage() : pImage;
    // Checked on each call in the show state, before the frame is used. With the job still running
    // but an image absent, the sprite returns to waiting and tries the set again on the next call.
    if (!pfnJob(c.plot) || !pImage || !pWidth)
    {
        Hide(c.p);
        c.l->SetState(LOGICSTATE_WAIT);
        return 0;
    }
    // The frame and the clip are both in place before Show, so the part appears only as far as the
    // job has come.
    c.p->SetImage(nFrame);
    ClipByProgress(c, pWidth->GetWidth(), c.plot->GetHouseModel());
    Show(c.p);
    return 0;
}

bool IsUpgradeJob(const CMapPlot* plot)
{
    return IsJobOf(plot, JOBTYPE_UPGRADE) || IsJobOf(plot, JOBTYPE_FARMUPGRADE);
}

bool IsPaintJob(const CMapPlot* plot)
{
    return IsJobOf(plot, JOBTYPE_PAINT);
}

// Job data 2 serves twice: here it helps to pick the image set, and through UpgradeSlot it is also
// the frame within that set.
CImageSet* UpgradePartSet(CMapPlot* plot)
{
    return g_MapMgr.GetHouseUpgradePartImageSet(plot->GetHouseModel(), plot->GetJobData2(),
                                                plot->GetOwner());
}

CImageSet* PaintSet(CMapPlot* plot)
{
    return g_MapMgr.GetHousePaintImageSet(plot->GetHouseModel());
}

int UpgradeSlot(const CMapPlot* plot)
{
    return plot->GetJobData2();
}

// For a paint job the job data is the colour, used directly as the frame index in the paint set.
int PaintColour(const CMapPlot* plot)
{
    return plot->GetJobData();
}

} // namespace

// How far the meter is lifted above the plot's map y, so a larger result puts it higher on the
// screen. A null plot gives 0.
int GetBarAdjust(const CMapPlot* pPlot)
{
    if (!pPlot)
        return 0;
    int nModel = pPlot->GetHouseModel();
    // The job decides which model counts: a construction is measured by the house to come, a
    // demolition by the empty lot it leaves, and other jobs by the house that stands.
    if (IsJobOf(pPlot, JOBTYPE_CONSTRUCT))
        nModel = pPlot->GetJobData();
    else if (IsJobOf(pPlot, JOBTYPE_DEMOLISH))
        nModel = HOUSEMODEL_LOT;
    if (nModel == HOUSEMODEL_LOT)
        return 32;
    if (nModel == HOUSEMODEL_2BR || nModel == HOUSEMODEL_6BR)
        return 25;
    int w = 0, h = 0, o = 0;
    // Other models are measured by their height: a model 120 high lifts the meter by 65.
    HD_GetModelRectInfo(nModel, w, h, o);
    return h - 55;
}

// Returns the distance to push the meter down so that it stays on or below the top limit. In
// endless mode y 10 gives 15 and lands on 25; in other modes it gives 35 and lands on 45. A y of
// 60 needs no push in either.
int GetBarLimitAdjust(int, int y)
{
    const int nLimit = g_Level.Chosen.nMode == LEVELMODE_ENDLESS ? 25 : 45;
    return y <= nLimit ? nLimit - y : 0;
}

// Returns false and leaves the sprite untouched for a null argument, a plot with no job or a type
// not listed. Only the set is chosen here; the meter then takes image 1 and the bar image 2.
bool SetImageSetforJobType(CSprite* pSprite, const CMapPlot* pPlot)
{
    if (!pSprite || !pPlot || !pPlot->IsJobInProgress())
        return false;
    const char* pName = nullptr;
    switch (pPlot->GetJobType())
    {
    case JOBTYPE_REPAIR: pName = "GAME_HOUSES_METERS_REPAIR"; break;
    case JOBTYPE_UPGRADE:
    case JOBTYPE_FARMUPGRADE: pName = "GAME_HOUSES_METERS_UPGRADE"; break;
    case JOBTYPE_CONSTRUCT: pName = "GAME_HOUSES_METERS_CONSTRUCT"; break;
    case JOBTYPE_DEMOLISH: pName = "GAME_HOUSES_METERS_DEMOLISH"; break;
    case JOBTYPE_INSPECT: pName = "GAME_HOUSES_METERS_INSPECT"; break;
    case JOBTYPE_PAINT: pName = "GAME_HOUSES_METERS_PAINT"; break;
    case JOBTYPE_LANDSCAPE: pName = "GAME_HOUSES_METERS_LANDSCAPE"; break;
    case JOBTYPE_CLEAN: pName = "GAME_HOUSES_METERS_CLEAN"; break;
    case JOBTYPE_ASSIGN: pName = "GAME_HOUSES_METERS_ASSIGN"; break;
    case JOBTYPE_RESTORE: pName = "GAME_HOUSES_METERS_RESTORE"; break;
    case JOBTYPE_WATERRESPOND: pName = "GAME_HOUSES_METERS_WATER"; break;
    case JOBTYPE_UTILITYCORESPOND: pName = "GAME_HOUSES_METERS_UTILITYCO"; break;
    case JOBTYPE_MEDICRESPOND: pName = "GAME_HOUSES_METERS_MEDIC"; break;
    case JOBTYPE_HARVEST: pName = "GAME_HOUSES_METERS_HARVEST"; break;
    default: return false;
    }
    return pSprite->SetImage(pName) != 0;
}

// The margins are in pixels, taken off the two sides of the image by ClipByProgress; only model
// 1BR has one.
void GetPaintClipAdjustmentsForHouseModel(int nModel, int& nLeft, int& nRight)
{
    nLeft = 0;
    nRight = nModel == HOUSEMODEL_1BR ? 9 : 0;
}

// The meter's height over the plot for the job now, kept below the limit.
static void PlaceMeter(Ctx& c)
{
    // Starts from the stored resting y, not from the sprite's present y, so repeated calls do not
    // add up. Outside endless mode, a base of 60 over an empty lot gives 60 - 32 = 28, which the
    // limit then moves to 45.
    int y = static_cast<int>(c.l->m_aData[kSlotBaseY]) - GetBarAdjust(c.plot);
    y += GetBarLimitAdjust(c.p->GetX(), y);
    c.p->SetY(y);
}

int HouseJobLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    // Fades are handled before the switch; while FadeStep reports one under way, nothing else is
    // decided.
    if (FadeStep(c.p, c.l, kMeterFade, kMeterFade, LOGICSTATE_WAIT))
        return 0;
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
    {
        // The resting y must be saved before PlaceMeter, which reads this slot and then overwrites
        // the sprite's y.
        c.l->m_aData[kSlotBaseY] = c.p->GetY();
        PlaceMeter(c);
        CSprite* pBar =
            AddPlotSprite(pObj, 5503, c.p->GetX(), c.p->GetY(), 102, "HouseJobBarLogic", c.plot);
        if (pBar)
        {
            // Brands are kept instead of pointers, so the bar can look the meter up on each call
            // and find out when it is gone.
            pBar->GetLogic()->m_aData[kSlotOther] = static_cast<LONG>(c.p->GetBrand());
            c.l->m_aData[kSlotOther] = static_cast<LONG>(pBar->GetBrand());
        }
        c.l->SetState(LOGICSTATE_WAIT);
    }
        [[fallthrough]];
    case LOGICSTATE_WAIT:
        Hide(c.p);
        if (IsMeterJob(c.plot))
        {
            SetImageSetforJobType(c.p, c.plot);
            c.p->SetImage(1);
            // Placed again for every new job, since the model that counts for the height may have
            // changed since the last one.
            PlaceMeter(c);
            c.l->SetState(LOGICSTATE_FADEIN);
        }
        return 0;
    case LOGICSTATE_SHOW:
        // A change to a continuous job hides the meter at once, while a job that simply ends lets
        // it fade out.
        if (c.plot->IsJobTypeContinuous())
        {
            Hide(c.p);
            c.l->SetState(LOGICSTATE_WAIT);
        }
        else if (c.plot->IsJobInProgress())
            Show(c.p);
        else
            c.l->SetState(LOGICSTATE_FADEOUT);
        return 0;
    default: return 0;
    }
}

int HouseJobBarLogic(CDynamic* pObj)
{
    Ctx c;
    // Goes on when Take fails but the sprite and its logic are there, so that a bar without a plot
    // reaches the removal below instead of staying behind.
    if (!Take(pObj, c) && !(c.p && c.l))
        return 0;
    CDynamicMgr* pMgr = MgrOf(pObj);
    CDynamic* pMeter =
        pMgr ? pMgr->GetDynamicFromBrand(static_cast<DWORD>(c.l->m_aData[kSlotOther])) : nullptr;
    if (!c.plot || !pMeter)
    {
        pObj->Remove();
        return 0;
    }
    // The bar takes its height from the meter on each call, so it needs no placing of its own and
    // follows whatever PlaceMeter does.
    c.p->SetY(pMeter->GetY() + 8);
    // One pixel for each percent, centred on the sprite's x: at x 400 the edge stands at 350 for 0
    // percent, 400 for 50 and 450 for 100.
    const int nEdge = c.p->GetX() + c.plot->GetJobCompletionPercent() - 50;
    switch (c.l->GetState())
    {
    case LOGICSTATE_START: c.l->SetState(LOGICSTATE_WAIT); [[fallthrough]];
    case LOGICSTATE_WAIT:
        Hide(c.p);
        if (IsMeterJob(c.plot))
        {
            SetImageSetforJobType(c.p, c.plot);
            c.p->SetImage(2);
            c.l->SetState(LOGICSTATE_FADEIN);
        }
        return 0;
    case LOGICSTATE_FADEIN:
    case LOGICSTATE_FADINGIN:
        // The clip comes before the fade step, so the bar does not show its full length while it
        // fades in.
        c.p->SetClipRect(0, 0, nEdge, 768);
        FadeStep(c.p, c.l, kMeterFade, kMeterFade, LOGICSTATE_WAIT);
        return 0;
    case LOGICSTATE_SHOW:
        if (c.plot->IsJobTypeContinuous())
        {
            Hide(c.p);
            c.l->SetState(LOGICSTATE_WAIT);
        }
        else if (c.plot->IsJobInProgress())
        {
            c.p->SetClipRect(0, 0, nEdge, 768);
            Show(c.p);
        }
        else
            c.l->SetState(LOGICSTATE_FADEOUT);
        return 0;
    // The fade-out ends up here. No new clip is set, so the bar is not resized by a job that is
    // already over.
    default: FadeStep(c.p, c.l, kMeterFade, kMeterFade, LOGICSTATE_WAIT); return 0;
    }
}

int HouseWorkersLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    // The offsets are added to the present position, so they may be applied only once, in the
    // start state.
    if (c.l->GetState() == LOGICSTATE_START)
    {
        c.p->SetImage("GAME_HOUSES_ICONS_WORKERS");
        c.p->SetX(c.p->GetX() + 50);
        c.p->SetY(c.p->GetY() + 62);
        c.l->SetState(LOGICSTATE_SHOW);
    }
    const CMapPlot* plot = c.plot;
    const int n = plot->GetNumDisplayJobWorkers();
    const bool bJob = plot->IsJobInProgress();
    const int nType = bJob ? plot->GetJobType() : JOBTYPE_NONE;
    const char* pSet = "GAME_HOUSES_ICONS_WORKERS";
    // The number of workers is itself the frame index, except for service jobs, which replace it
    // below.
    int nFrame = n;
    // The order of the tests matters: a lightning job takes its own icons even if it is also a
    // service or farmer job.
    if (bJob && plot->IsJobLightning())
        pSet = plot->IsJobFarmerType() ? "GAME_HOUSES_ICONS_FARMERS_LIGHTNING"
                                       : "GAME_HOUSES_ICONS_WORKERS_LIGHTNING";
    else if (bJob && plot->IsJobServiceType())
    {
        pSet = plot->IsJobStarted() ? "GAME_HOUSES_ICONS_DRIVE" : "GAME_HOUSES_ICONS_WORKERS";
        // Before a service crew arrives the plain workers set is used with frame 0; after that the
        // drive set gives 3 for water, 4 for the utility company and 5 for the other services.
        nFrame = !plot->IsJobStarted()               ? 0
                 : nType == JOBTYPE_WATERRESPOND     ? 3
                 : nType == JOBTYPE_UTILITYCORESPOND ? 4
                                                     : 5;
    }
    else if (bJob && plot->IsJobFarmerType())
        pSet = "GAME_HOUSES_ICONS_FARMERS";
    CImageSet* pCur = c.p->GetImageSet();
    // The set is given by name only when it differs from the one shown; otherwise just the frame
    // changes. The null test must come first, since the name is read from the set.
    if (!pCur || std::strcmp(pCur->GetName(), pSet) != 0)
        c.p->SetImage(pSet, static_cast<unsigned long>(nFrame));
    else
        c.p->SetImage(nFrame);
    Show(c.p);
    return 0;
}

int HouseConstructLogic(CDynamic* pObj)
{
    return FramesLogic(pObj, JOBTYPE_CONSTRUCT, ConstructSet);
}

int HouseRestoreLogic(CDynamic* pObj)
{
    return FramesLogic(pObj, JOBTYPE_RESTORE, RestoreSet);
}

int HouseDemolishLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    const int nModel = c.plot->GetHouseModel();
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
        Hide(c.p);
        SetPlayAreaClip(c.p);
        c.l->SetState(LOGICSTATE_WAIT);
        [[fallthrough]];
    case LOGICSTATE_WAIT:
        Hide(c.p);
        if (IsStartedJobOf(c.plot, JOBTYPE_DEMOLISH))
        {
            SetSet(c.p, DemolishSet(nModel));
            CSprite* pExplo = AddPlotSprite(pObj, 5509, c.p->GetX(), c.p->GetY(), 38,
                                            "HouseDemolishExploLogic", c.plot);
            // Zero means that no explosion was made; the rubble then shows without waiting for
            // one.
            c.l->m_aData[kSlotExplo] = pExplo ? static_cast<LONG>(pExplo->GetBrand()) : 0;
            Show(c.p);
            c.l->SetState(LOGICSTATE_SHOW);
        }
        return 0;
    case LOGICSTATE_SHOW: break;
    default: return 0;
    }
    // The building stays in the picture until the explosion redraws the plot.
    CDynamicMgr* pMgr = MgrOf(pObj);
    CDynamic* pExplo = c.l->m_aData[kSlotExplo] && pMgr
                           ? pMgr->GetDynamicFromBrand(static_cast<DWORD>(c.l->m_aData[kSlotExplo]))
                           : nullptr;
    // The sprite stays hidden while a live explosion has not yet set its redraw mark. Once the
    // mark is set, or the explosion is gone or about to be removed, the rubble may show.
    if (pExplo && !pExplo->IsFlagSet(OBJFLAG_REMOVE) && pExplo->GetLogic() &&
        pExplo->GetLogic()->m_aData[kSlotRedrawn] == 0)
    {
        Hide(c.p);
        return 0;
    }
    CImageSet* pSet = c.p->GetImageSet();
    if (!IsJobOf(c.plot, JOBTYPE_DEMOLISH) || !pSet || pSet->GetNumImages() <= 0)
    {
        Hide(c.p);
        c.l->SetState(LOGICSTATE_WAIT);
        return 0;
    }
    const bool bPark = c.plot->GetHouseType() == HOUSETYPE_PARK;
    const int nFirst = pSet->GetFirstImageIndex();
    // Models beyond 1BR that are not parks stop at frame 7, because their later frames come from
    // model 1's set; the others run through their whole set.
    const int nLast = nModel > HOUSEMODEL_1BR && !bPark ? 7 : pSet->GetLastImageIndex();
    const int nFrame = Utils_ScaleToRange(0, 95, nFirst, nLast, c.plot->GetJobCompletionPercent());
    // Past frame 4 the rubble is model 1's for every building but parks and
    // model 21.
    if (nModel > HOUSEMODEL_1BR && !bPark && nModel != HOUSEMODEL_REFINERY && nFrame >= 4)
    {
        CImageSet* pRubble = g_MapMgr.GetHouseDemolishImageSet(1);
        if (pRubble && pRubble != pSet)
            c.p->SetImage(pRubble);
    }
    // The frame is set after any swap of sets, so that the index applies to the set that will be
    // drawn.
    c.p->SetImage(nFrame);
    Show(c.p);
    return 0;
}

int HouseDemolishExploLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
        // A game loaded halfway through a demolition shows no explosion.
        if (c.plot->GetJobCompletionPercent() > 10)
        {
            Hide(c.p);
            pObj->Remove();
            return 0;
        }
        c.p->SetY(c.p->GetY() - 32);
        SetPlayAreaClip(c.p);
        Hide(c.p);
        c.l->SetState(kExploStart);
        [[fallthrough]];
    case kExploStart:
    {
        SetWindow(c.l, 1000);
        // If the set is not available the state stays at kExploStart, so the next call tries again
        // with a fresh window.
        if (!c.p->SetImage("GAME_HOUSES_EXPLO"))
            return 0;
        CImageSet* pSet = c.p->GetImageSet();
        c.l->m_aData[kSlotFirst] = pSet->GetFirstImageIndex();
        c.l->m_aData[kSlotLast] = pSet->GetLastImageIndex();
        c.l->m_aData[kSlotRedrawn] = 0;
        // The redraw falls 300 into a window of 1000, so the building changes while the explosion
        // still covers it.
        c.l->m_aData[kSlotRedrawTime] = Now() + 300;
        TownServices().PlayCue("HouseSounds_DemolishExplo");
        c.l->SetState(kExploRun);
    }
        [[fallthrough]];
    case kExploRun:
        // The mark makes the redraw happen once. It stands before the removal below, so even a
        // call that comes after the window's end still redraws the plot before the sprite goes.
        if (Now() >= c.l->m_aData[kSlotRedrawTime] && c.l->m_aData[kSlotRedrawn] == 0)
        {
            c.l->m_aData[kSlotRedrawn] = 1;
            g_MapMgr.DrawPlotToScreen(c.plot);
        }
        c.p->SetImage(ScaleNow(c.l, static_cast<int>(c.l->m_aData[kSlotFirst]),
                               static_cast<int>(c.l->m_aData[kSlotLast])));
        Show(c.p);
        if (WindowEnded(c.l))
            pObj->Remove();
        return 0;
    default: return 0;
    }
}

int HouseUpgradeLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    if (c.l->GetState() == LOGICSTATE_START)
    {
        c.p->SetImage("GAME_HOUSES_ICONS_UPGRADES");
        c.p->SetY(c.p->GetY() + 68);
        c.l->SetState(LOGICSTATE_SHOW);
    }
    c.p->SetImage(c.plot->GetHouse()->GetUpgradeLevel());
    // The badge stays up while a demolition is only ordered and goes once its workers arrive.
    ShowIf(c.p, !IsStartedJobOf(c.plot, JOBTYPE_DEMOLISH));
    return 0;
}

int HouseUpgradePartLogic(CDynamic* pObj)
{
    return RevealLogic(pObj, IsUpgradeJob, UpgradePartSet, UpgradeSlot, false);
}

int HousePaintLogic(CDynamic* pObj)
{
    return RevealLogic(pObj, IsPaintJob, PaintSet, PaintColour, true);
}

int HouseLandscapeLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    const int nModel = c.plot->GetHouseModel();
    CHouse* pHouse = c.plot->GetHouse();
    switch (c.l->GetState())
    {
    case LOGICSTATE_START:
        Hide(c.p);
        SetPlayAreaClip(c.p);
        c.l->SetState(LOGICSTATE_WAIT);
        [[fallthrough]];
    case LOGICSTATE_WAIT:
        Hide(c.p);
        if (IsStartedJobOf(c.plot, JOBTYPE_LANDSCAPE))
        {
            SetSet(c.p, g_MapMgr.GetHouseLandscapeImageSet(nModel, c.plot->GetOwner()));
            Show(c.p);
            c.l->SetState(LOGICSTATE_SHOW);
        }
        else if ((nModel == HOUSEMODEL_4BR || nModel == HOUSEMODEL_6BR) &&
                 IsStartedJobOf(c.plot, JOBTYPE_PAINT) && pHouse->IsLandscaped())
        {
            // The garden lies over the new colour: the picture loses it and
            // the sprite shows it above the paint.
            pHouse->SetLandscaped(false);
            g_MapMgr.DrawPlotToScreen(c.plot);
            pHouse->SetLandscaped(true);
            SetSet(c.p, g_MapMgr.GetHouseLandscapeImageSet(nModel, c.plot->GetOwner()));
            // The last image is the finished garden, the same frame a landscaping job ends on.
            c.p->SetLastImage();
            Show(c.p);
            c.l->SetState(kLifted);
        }
        return 0;
    case LOGICSTATE_SHOW:
        if (IsJobOf(c.plot, JOBTYPE_LANDSCAPE))
            ShowFrameByProgress(c);
        else
        {
            Hide(c.p);
            c.l->SetState(LOGICSTATE_WAIT);
        }
        return 0;
    case kLifted:
        // The plot is drawn again, garden included, before the sprite is hidden, so the garden
        // passes back into the picture without a gap.
        if (!IsJobOf(c.plot, JOBTYPE_PAINT))
        {
            g_MapMgr.DrawPlotToScreen(c.plot);
            Hide(c.p);
            c.l->SetState(LOGICSTATE_WAIT);
        }
        return 0;
    default: return 0;
    }
}

int HouseAniLogic(CDynamic* pObj)
{
    Ctx c;
    if (!Take(pObj, c))
        return 0;
    if (c.l->GetState() == LOGICSTATE_START)
    {
        // Marks that no model is shown yet, so the first pass below loads the images.
        c.l->m_aData[kSlotModel] = -1;
        SetPlayAreaClip(c.p);
        c.l->SetState(LOGICSTATE_SHOW);
    }
    if (c.l->GetState() != LOGICSTATE_SHOW)
        return 0;
    const int nModel = c.plot->GetHouseModel();
    if (nModel != c.l->m_aData[kSlotModel])
    {
        // Cleared first because SetSet ignores a null set; without this, a model with no animation
        // would keep the previous model's picture.
        c.p->ClearImage();
        SetSet(c.p, g_MapMgr.GetHouseAniImageSet(nModel));
        if (CAni* pAni = g_MapMgr.GetHouseAniAni(nModel))
            c.p->SetAni(pAni, 0);
        else
            c.p->ClearAni();
        c.l->m_aData[kSlotModel] = nModel;
    }
    // A construction hides the animation from the moment it is ordered, a demolition only once its
    // workers have arrived.
    ShowIf(c.p, !IsJobOf(c.plot, JOBTYPE_CONSTRUCT) && !IsStartedJobOf(c.plot, JOBTYPE_DEMOLISH));
    // Called even while the sprite is hidden, so hiding does not hold up the animation's updates.
    c.p->UpdateAni();
    return 0;
}
