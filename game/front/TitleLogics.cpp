// The title town's sprite logics: the eight plot sprites, the demolition's
// explosion, the sale, rent, firework, star, flower and glow animations and
// the worker trucks on their point-list paths.

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsValues.h"
#include "game/core/HouseSounds.h"
#include "game/presentation/HouseLogicsShared.h"
#include "game/presentation/Logics.h"
#include "game/presentation/PlotEffectLogics.h"
#include "game/core/Sounds.h"
#include "game/front/TitleTown.h"
#include "game/town/FrameGlobals.h"
#include "game/town/HouseData.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekFuncs/VekFuncPointList.h"
#include "lib/VekRandom/VekRandom.h"

using namespace houselogic;

namespace
{

// Shared logic states.
enum : DWORD
{
    // The states come in pairs: the first sets up a time window and the second runs until that
    // window ends. The icons use the pop pairs, while the explosion and the trucks use the travel
    // pair.
    kPop1 = 38001,
    kPopping1 = 38002,
    kPop2 = 38003,
    kPopping2 = 38004,
    kTravel = 38005,
    kTravelling = 38006,
    kLifted = 38011,
};

// Data slots.
const int kSlotFirst = 2;
const int kSlotLast = 3;
const int kSlotRemembered = 4;
// Slots are reused between logics: here the rising icons keep the height they start from, and the
// appeal icon keeps its original position.
const int kSlotY0 = 5;
const int kSlotY1 = 6;
const int kSlotX0 = 7;
// For the explosion, 1 means the plot has been redrawn, which the demolition sprite waits for; for
// the appeal icon, 1 means it is currently counted as visible.
const int kSlotFlag = 9;
const int kSlotExploBrand = 10;
const int kSlotRedraw = 11;
const int kSlotTrail = 12;
// Holds 1 on the truck whose arrival starts the job.
const int kSlotFirstTruck = 15;
const int kSlotModel = 27;

// Has to agree with the cases of IconSet: a state listed only here would pop up with the "NOTHING"
// set, and one listed only there would never be shown.
const int kIconStates[] = {1, 3, 7, 8, 9, 17};
// Used for the trucks and for their trails, so both are cut off at the same edges.
const RECT kTruckClip = {0, 0, 1023, 664};

CTitleMapPlot* TitlePlotOf(CLogic* l)
{
    return static_cast<CTitleMapPlot*>(l->m_pData1);
}

// A plot logic's sprite, logic and plot; the plot null when any is missing.
struct PlotLogic
{
    CSprite* p;
    CLogic* l;
    CTitleMapPlot* pPlot;
};
// A plot is returned only when there is a logic to take it from, so callers that have checked p
// and pPlot may use l without a further test.
PlotLogic Bind(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    return {p, l, l ? TitlePlotOf(l) : nullptr};
}

CImageSet* FindSet(const char* pName)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages ? pImages->GetImageSet(pName) : nullptr;
}

bool IsIconState(int n)
{
    for (int s : kIconStates)
        if (s == n)
            return true;
    return false;
}

const char* IconSet(const CTitleMapPlot* p, int nState, const char** ppReminder)
{
    *ppReminder = nullptr;
    // The reminder is the animation to play once the icon has settled. It stays null for state 3
    // and for the default, and such icons hold still.
    switch (nState)
    {
    case 1: *ppReminder = "GAME_DAMAGEREMINDER"; return "GAME_HOUSES_ICONS_DAMAGED";
    case 3:
        return p->GetOwner() == OWNER_PLAYER ? "GAME_HOUSES_ICONS_FORSALE_BLUE"
                                             : "GAME_HOUSES_ICONS_FORSALE_RED";
    case 7: *ppReminder = "GAME_OFFERREMINDER"; return "GAME_HOUSES_ICONS_BUYOFFER";
    case 8: *ppReminder = "GAME_TAXREMINDER"; return "GAME_HOUSES_ICONS_TAXES";
    case 9: *ppReminder = "GAME_MAILREMINDER"; return "GAME_HOUSES_ICONS_CHANCE";
    case 17: *ppReminder = "GAME_MAILREMINDER"; return "GAME_HOUSES_ICONS_COMMUNITYCHEST";
    default: return "GAME_HOUSES_ICONS_NOTHING";
    }
}

// The pop-up through frames 1 to 20 and back to nSettle; true once settled.
bool Pop(CSprite* p, CLogic* l, int nSettle)
{
    // The rise takes a window of 300 and the fall back one of 125. With nSettle 12 the frames run
    // 1 to 20, then 19 down to 12. Each call handles one state, so a change of state takes effect
    // on the next call.
    switch (l->GetState())
    {
    case kPop1:
        SetWindow(l, 300);
        l->SetState(kPopping1);
        return false;
    case kPopping1:
        if (!WindowEnded(l))
        {
            p->SetImage(ScaleNow(l, 1, 20));
            Show(p);
        }
        else
        {
            // Set outright, because the last scaled step before the window closed may have fallen
            // short of 20.
            p->SetImage(20);
            l->SetState(kPop2);
        }
        return false;
    case kPop2:
        SetWindow(l, 125);
        l->SetState(kPopping2);
        return false;
    case kPopping2:
        if (!WindowEnded(l))
        {
            p->SetImage(ScaleNow(l, 19, nSettle));
            return false;
        }
        p->SetImage(nSettle);
        // The state is left at kPopping2, so the caller must choose the next one or the pop keeps
        // reporting that it has settled.
        return true;
    default: return false;
    }
}

} // namespace

// Shows the plot's state as an icon: hidden until an icon state comes, popped up, held while that
// state lasts, then faded out. A change from 1 to 7 does not swap pictures; the damage icon fades
// away first, and the wait state then pops up the offer.
int TitleHouseStateLogic(CDynamic* pObj)
{
    const auto [p, l, pPlot] = Bind(pObj);
    if (!p || !pPlot)
        return 0;
    switch (l->GetState())
    {
    case LOGICSTATE_START: l->m_aData[kSlotRemembered] = -1; l->SetState(LOGICSTATE_WAIT);
    // fall through
    case LOGICSTATE_WAIT:
        Hide(p);
        if (IsIconState(pPlot->GetState()))
        {
            const char* pReminder = nullptr;
            // Fixes the state this icon was made for. The plot may change while the icon pops up;
            // the difference is noticed only in the show state.
            l->m_aData[kSlotRemembered] = pPlot->GetState();
            p->SetImage(IconSet(pPlot, pPlot->GetState(), &pReminder), 1);
            l->SetState(kPop1);
        }
        break;
    case kPop1:
    case kPopping1:
    case kPop2:
    case kPopping2:
        if (Pop(p, l, 12))
        {
            const char* pReminder = nullptr;
            // Called only for the reminder name, from the remembered state rather than the plot's
            // present one, so that it belongs to the picture already on the sprite.
            IconSet(pPlot, (int)l->m_aData[kSlotRemembered], &pReminder);
            if (pReminder)
                p->SetAni(pReminder, 0);
            l->SetState(LOGICSTATE_SHOW);
        }
        break;
    case LOGICSTATE_SHOW:
        Show(p);
        // The reminder animation stands still in any other sub-state, though the icon stays
        // visible.
        if (g_nPlaySubState == PLAYSUB_PLAY)
            p->UpdateAni();
        if (pPlot->GetState() != l->m_aData[kSlotRemembered])
        {
            p->ClearAni();
            l->SetState(LOGICSTATE_FADEOUT);
        }
        break;
    case LOGICSTATE_FADEOUT:
    case LOGICSTATE_FADINGOUT: FadeStep(p, l, 0, 250, LOGICSTATE_WAIT, true); break;
    default: break;
    }
    return 1;
}

namespace
{

// A one-shot icon for a sale or a rent payment: it pops up, settles on frame 10, rises while it
// fades, and removes itself. Nothing has to clean up after it.
int IconAni(CDynamic* pObj, bool bRent)
{
    const auto [p, l, pPlot] = Bind(pObj);
    if (!p || !pPlot)
        return 0;
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetX(pPlot->GetMapX());
        p->SetY(pPlot->GetMapY());
        p->SetImage(bRent ? (Vek_IsRandomChance(50) ? "GAME_HOUSES_ICONS_COLLECTRENT_GOLD"
                                                    : "GAME_HOUSES_ICONS_COLLECTRENT")
                          : "GAME_HOUSES_ICONS_SOLD",
                    1);
        Hide(p);
        l->SetState(kPop1);
        break;
    case kPop1:
    case kPopping1:
    case kPop2:
    case kPopping2:
        if (Pop(p, l, 10))
        {
            l->SetState(LOGICSTATE_FADEOUT);
            l->SetTimeDelay(500);
        }
        break;
    case LOGICSTATE_FADEOUT:
        SetWindow(l, 450);
        // Both ends are stored once. The next state moves the sprite itself, so scaling from its
        // current height would make the movement run away. From y 200 it ends at 170.
        l->m_aData[kSlotY0] = p->GetY();
        l->m_aData[kSlotY1] = p->GetY() - 30;
        l->SetState(LOGICSTATE_FADINGOUT);
        break;
    case LOGICSTATE_FADINGOUT:
        if (!WindowEnded(l))
        {
            // The translucency value runs from 0 to 255 over the same window as the rise, so the
            // icon is gone when it reaches the top.
            SetTranslucent(p, ScaleNow(l, 0, 255));
            p->SetY(ScaleNow(l, (int)l->m_aData[kSlotY0], (int)l->m_aData[kSlotY1]));
        }
        else
            p->Remove();
        break;
    default: break;
    }
    return 1;
}

// The job progress family's common states; the set chosen by pickSet.
template <typename PickSet, typename Frame>
int JobProgress(CDynamic* pObj, int nJobType, PickSet pickSet, Frame frame)
{
    // pickSet runs once when a job of this type has started; frame then runs on each call until
    // the plot's job type changes. The end of a job is seen only through that change, which hides
    // the sprite and returns it to waiting.
    const auto [p, l, pPlot] = Bind(pObj);
    if (!p || !pPlot)
        return 0;
    switch (l->GetState())
    {
    case LOGICSTATE_START: Hide(p); l->SetState(LOGICSTATE_WAIT);
    // fall through
    case LOGICSTATE_WAIT:
        Hide(p);
        if (pPlot->GetJobType() == nJobType && pPlot->IsJobStarted())
        {
            CImageSet* pSet = pickSet(pPlot);
            // Without a set the old picture is cleared, so one from an earlier job cannot linger.
            // The show state then finds no image set and goes back to waiting, where the lookup is
            // tried again.
            if (pSet)
                p->SetImage(pSet, (unsigned long)pSet->GetFirstImageIndex());
            else
                p->ClearImage();
            l->SetState(LOGICSTATE_SHOW);
            // Only construction appears in the same call. The other jobs stay hidden until their
            // frame function has chosen a picture, or in a demolition has decided to stay hidden.
            if (nJobType == JOBTYPE_CONSTRUCT && pSet)
                Show(p);
        }
        break;
    case LOGICSTATE_SHOW:
        if (pPlot->GetJobType() == nJobType && p->GetImageSet())
            frame(p, l, pPlot);
        else
        {
            Hide(p);
            l->SetState(LOGICSTATE_WAIT);
        }
        break;
    default: break;
    }
    return 1;
}

void ProgressFrame(CSprite* p, CTitleMapPlot* pPlot, int nLast)
{
    CImageSet* pSet = p->GetImageSet();
    // The last picture is reached at 95 percent rather than 100, so it is seen before the job
    // ends. With pictures 1 to 20, 0 percent gives 1 and 95 gives 20.
    p->SetImage(Utils_ScaleToRange(0, 95, pSet->GetFirstImageIndex(), nLast,
                                   pPlot->GetJobCompletionPercent()));
    Show(p);
}

} // namespace

int TitlePlotSoldAniLogic(CDynamic* pObj)
{
    return IconAni(pObj, false);
}

int TitlePlotCollectRentAniLogic(CDynamic* pObj)
{
    return IconAni(pObj, true);
}

// The set is chosen by the job's data, not by the plot's present house model as in the paint and
// demolition logics.
int TitleHouseConstructLogic(CDynamic* pObj)
{
    return JobProgress(
        pObj, JOBTYPE_CONSTRUCT,
        [](CTitleMapPlot* pPlot)
        { return g_TitleMapMgr.GetHouseConstructImageSet(pPlot->GetJobData()); },
        [](CSprite* p, CLogic*, CTitleMapPlot* pPlot)
        { ProgressFrame(p, pPlot, p->GetImageSet()->GetLastImageIndex()); });
}

// Does two jobs with one sprite: it shows the progress of a landscaping job, and during a paint
// job on the two named models it stands in for the finished landscaping so that this stays above
// the paint.
int TitleHouseLandscapeLogic(CDynamic* pObj)
{
    const auto [p, l, pPlot] = Bind(pObj);
    if (!p || !pPlot)
        return 0;
    const DWORD s = l->GetState();
    const int nModel = pPlot->GetHouseModel();
    // Landscaping lifted over a paint job's sweep.
    if ((s == LOGICSTATE_WAIT || s == LOGICSTATE_START) &&
        (nModel == HOUSEMODEL_4BR || nModel == HOUSEMODEL_6BR) &&
        pPlot->GetJobType() == JOBTYPE_PAINT && pPlot->IsJobStarted() &&
        pPlot->GetHouse()->IsLandscaped())
    {
        // The flag is down only for this one drawing, which puts the plot on the screen without
        // its landscaping. It must go up again at once, since the house is still landscaped; the
        // sprite then supplies the missing picture.
        pPlot->GetHouse()->SetLandscaped(false);
        g_TitleMapMgr.DrawPlotToScreen(pPlot);
        pPlot->GetHouse()->SetLandscaped(true);
        if (CImageSet* pSet = g_TitleMapMgr.GetHouseLandscapeImageSet(nModel, pPlot->GetOwner()))
            p->SetImage(pSet, (unsigned long)pSet->GetLastImageIndex());
        Show(p);
        // JobProgress has no case for this state, so it is handled below and returns before that
        // call.
        l->SetState(kLifted);
        return 1;
    }
    if (s == kLifted)
    {
        // When the paint job is over the plot is drawn with its landscaping again, and only then
        // is the sprite hidden.
        if (pPlot->GetJobType() != JOBTYPE_PAINT)
        {
            g_TitleMapMgr.DrawPlotToScreen(pPlot);
            Hide(p);
            l->SetState(LOGICSTATE_WAIT);
        }
        return 1;
    }
    return JobProgress(
        pObj, JOBTYPE_LANDSCAPE,
        [](CTitleMapPlot* pPlot) {
            return g_TitleMapMgr.GetHouseLandscapeImageSet(pPlot->GetHouseModel(),
                                                           pPlot->GetOwner() != 0);
        },
        [](CSprite* p, CLogic*, CTitleMapPlot* pPlot)
        { ProgressFrame(p, pPlot, p->GetImageSet()->GetLastImageIndex()); });
}

int TitleHousePaintLogic(CDynamic* pObj)
{
    return JobProgress(
        pObj, JOBTYPE_PAINT,
        [](CTitleMapPlot* pPlot)
        { return g_TitleMapMgr.GetHousePaintImageSet(pPlot->GetHouseModel()); },
        [](CSprite* p, CLogic*, CTitleMapPlot* pPlot)
        {
            CImageSet* pSet = p->GetImageSet();
            CImage* pFirst = pSet->GetImage(pSet->GetFirstImageIndex());
            // Without a first image the width counts as 0, and the sweep has no distance to cover.
            const int w = pFirst ? pFirst->GetWidth() : 0;
            const int h = w / 2;
            const bool bModel1 = pPlot->GetHouseModel() == HOUSEMODEL_1BR;
            const int nLeft = 0, nRight = bModel1 ? 9 : 0;
            // The job's data picks the picture, which does not change with progress; only the clip
            // edge moves.
            p->SetImage(pPlot->GetJobData());
            // The right edge of the clip travels across the picture, taken as centred on the
            // sprite's x. At x 300 and width 200 it goes from 200 at 0 percent to 400 at 97; for
            // the 1BR model it stops 9 short, at 391.
            p->SetClipRect(
                0, 0,
                p->GetX() - h +
                    Utils_ScaleToRange(0, 97, nLeft, w - nRight, pPlot->GetJobCompletionPercent()),
                767);
            Show(p);
        });
}

// Runs the demolition pictures through JobProgress and starts one explosion when the job begins.
// The two sprites are tied together: the explosion holds the plot, and this logic holds the
// explosion's brand.
int TitleHouseDemolishLogic(CDynamic* pObj)
{
    const auto [p, l, pPlot] = Bind(pObj);
    if (!p || !pPlot)
        return 0;
    // Kept so that the step into the show state can be recognised after the call; that step
    // happens once for each job, and so does the explosion.
    const DWORD before = l->GetState();
    JobProgress(
        pObj, JOBTYPE_DEMOLISH,
        [](CTitleMapPlot* pPlot)
        { return g_TitleMapMgr.GetHouseDemolishImageSet(pPlot->GetHouseModel()); },
        [](CSprite* p, CLogic* l, CTitleMapPlot* pPlot)
        {
            // Hidden while its explosion has not yet cleared the picture.
            CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
            // The explosion removes itself when it is done, so it is looked up by brand each time
            // instead of being held by pointer. With no explosion found, the pictures are shown
            // without waiting.
            CDynamic* pExplo = l->m_aData[kSlotExploBrand] && pMgr
                                   ? pMgr->GetDynamicFromBrand((DWORD)l->m_aData[kSlotExploBrand])
                                   : nullptr;
            if (pExplo && pExplo->GetLogic() && !pExplo->GetLogic()->m_aData[kSlotFlag])
            {
                Hide(p);
                return;
            }
            const int nModel = pPlot->GetHouseModel();
            const bool bPark = pPlot->GetHouseType() == HOUSETYPE_PARK;
            CImageSet* pSet = p->GetImageSet();
            // Models above 1BR that are not parks stop at picture 7; the rest run to the last
            // picture of their own set.
            const int nLast = nModel > HOUSEMODEL_1BR && !bPark ? 7 : pSet->GetLastImageIndex();
            ProgressFrame(p, pPlot, nLast);
            // At picture 4 these models switch to the set of model 1. The comparison with that set
            // keeps the switch from being made when the sprite already uses it.
            if (p->GetImageIndex() == 4 && nModel > HOUSEMODEL_1BR && !bPark &&
                nModel != HOUSEMODEL_REFINERY && pSet != g_TitleMapMgr.GetHouseDemolishImageSet(1))
                if (CImageSet* pOne = g_TitleMapMgr.GetHouseDemolishImageSet(1))
                    p->SetImage(pOne, 4);
        });
    if (before != LOGICSTATE_SHOW && l->GetState() == LOGICSTATE_SHOW)
    {
        CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
        CSprite* pExplo = pMgr ? pMgr->AddSprite(TITLE_EXPLO_ID, p->GetX(), p->GetY(), 38,
                                                 "TitleHouseDemolishExploLogic", 0)
                               : nullptr;
        // Without the plot the explosion's logic returns early on every call, so it would neither
        // play nor redraw the plot.
        if (pExplo && pExplo->GetLogic())
            pExplo->GetLogic()->m_pData1 = pPlot;
        // Zero stands for no explosion and must replace an older brand, or the new job would look
        // for the previous one's sprite.
        l->m_aData[kSlotExploBrand] = pExplo ? (LONG)pExplo->GetBrand() : 0;
    }
    return 1;
}

// Plays the explosion once over a window of 1000. Part of the way through, it has the plot drawn
// again and sets the flag that lets the demolition pictures appear.
int TitleHouseDemolishExploLogic(CDynamic* pObj)
{
    const auto [p, l, pPlot] = Bind(pObj);
    if (!p || !pPlot)
        return 0;
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        // A demolition already more than 10 percent along gets no explosion; at exactly 10 it
        // still does.
        if (pPlot->GetJobCompletionPercent() > 10)
        {
            Hide(p);
            // Counts as redrawn: the demolition shows its frames at once.
            l->m_aData[kSlotFlag] = 1;
            p->Remove();
            return 0;
        }
        p->SetY(p->GetY() - 32);
        Hide(p);
        l->SetState(kTravel);
    // fall through
    case kTravel:
    {
        CImageSet* pSet = FindSet("GAME_HOUSES_EXPLO");
        // The state stays at kTravel, so a missing set is looked for again on the next call.
        if (!pSet)
            break;
        SetWindow(l, 1000);
        p->SetImage(pSet, (unsigned long)pSet->GetFirstImageIndex());
        l->m_aData[kSlotFirst] = pSet->GetFirstImageIndex();
        l->m_aData[kSlotLast] = pSet->GetLastImageIndex();
        // The redraw falls 300 into the 1000 window, while the explosion is still playing in front
        // of the change.
        l->m_aData[kSlotRedraw] = Now() + 300;
        HouseSounds_TitleDemolishExplo();
        l->SetState(kTravelling);
    }
    // fall through
    case kTravelling:
        // The flag makes this happen once, although the time test stays true for the rest of the
        // window.
        if (!l->m_aData[kSlotFlag] && Now() >= l->m_aData[kSlotRedraw])
        {
            g_TitleMapMgr.DrawPlotToScreen(pPlot);
            l->m_aData[kSlotFlag] = 1;
        }
        if (WindowEnded(l))
            p->Remove();
        p->SetImage(ScaleNow(l, (int)l->m_aData[kSlotFirst], (int)l->m_aData[kSlotLast]));
        Show(p);
        break;
    default: break;
    }
    return 1;
}

int TitleHousePriceLogic(CDynamic*)
{
    return 1;
}

// Keeps an appeal icon beside the house and fades it only when it appears or disappears. A change
// from positive to negative swaps the picture without a fade, because the icon counts as visible
// either way.
int TitleHouseAppealLogic(CDynamic* pObj)
{
    const auto [p, l, pPlot] = Bind(pObj);
    if (!p || !pPlot)
        return 0;
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        l->m_aData[kSlotX0] = p->GetX();
        l->m_aData[kSlotY0] = p->GetY();
        l->m_aData[kSlotFlag] = 0;
        Hide(p);
        l->SetState(LOGICSTATE_SHOW);
    // fall through
    case LOGICSTATE_SHOW:
    {
        // Worked out from the stored starting position each time. Taken from the sprite's current
        // position, the offset would add up on every call. A start of 300, 200 gives 253, 255.
        p->SetX((int)l->m_aData[kSlotX0] - 47);
        p->SetY((int)l->m_aData[kSlotY0] + 55);
        const int a = pPlot->GetHouse()->GetAppeal();
        if (a == 0)
            Hide(p);
        else
        {
            Show(p);
            const bool bPlayer = pPlot->GetOwner() == OWNER_PLAYER;
            p->SetImage(a > 0 ? (bPlayer ? "GAME_HOUSES_ICONS_APPEAL_POS"
                                         : "GAME_HOUSES_ICONS_APPEAL_POS_BLACKWHITE")
                              : (bPlayer ? "GAME_HOUSES_ICONS_APPEAL_NEG"
                                         : "GAME_HOUSES_ICONS_APPEAL_NEG_BLACKWHITE"),
                        0);
        }
        const bool bVisible = a != 0;
        if (bVisible && !l->m_aData[kSlotFlag])
        {
            // The sprite was shown a few lines above, so it is hidden again to let the fade begin
            // from nothing.
            l->m_aData[kSlotFlag] = 1;
            Hide(p);
            SetWindow(l, 200);
            l->SetState(LOGICSTATE_FADINGIN);
        }
        else if (!bVisible && l->m_aData[kSlotFlag])
        {
            l->m_aData[kSlotFlag] = 0;
            // Zero appeal has just hidden the sprite; it must be visible again for its old picture
            // to fade out.
            Show(p);
            SetWindow(l, 500);
            l->SetState(LOGICSTATE_FADINGOUT);
        }
        break;
    }
    case LOGICSTATE_FADINGIN:
    // The picture is not touched during a fade. A new appeal value is taken up once the show state
    // returns.
    case LOGICSTATE_FADINGOUT: FadeStep(p, l, 200, 500, LOGICSTATE_SHOW); break;
    default: break;
    }
    return 1;
}

int TitleHouseAniLogic(CDynamic* pObj)
{
    const auto [p, l, pPlot] = Bind(pObj);
    if (!p || !pPlot)
        return 0;
    if (l->GetState() == LOGICSTATE_START)
    {
        // The -1 makes the first pass load the pictures for any model other than -1 itself.
        l->m_aData[kSlotModel] = -1;
        l->SetState(LOGICSTATE_SHOW);
    }
    const int nModel = pPlot->GetHouseModel();
    if (nModel != l->m_aData[kSlotModel])
    {
        // Cleared first, so a model with no set of its own does not keep the previous model's
        // picture.
        p->ClearImage();
        if (CImageSet* pSet = g_TitleMapMgr.GetHouseAniImageSet(nModel))
            p->SetImage(pSet, (unsigned long)pSet->GetFirstImageIndex());
        if (CAni* pAni = g_TitleMapMgr.GetHouseAniAni(nModel))
            p->SetAni(pAni, 0);
        l->m_aData[kSlotModel] = nModel;
    }
    Show(p);
    // Construction hides the animation for the whole job, even before work has started, whereas a
    // demolition hides it only from the start of the work. The animation keeps running while
    // hidden.
    if (pPlot->GetJobType() == JOBTYPE_CONSTRUCT ||
        (pPlot->GetJobType() == JOBTYPE_DEMOLISH && pPlot->IsJobStarted()))
        Hide(p);
    p->UpdateAni();
    return 1;
}

namespace
{

// The town's glows over the title's house sets; the upgrade's not clipped.
int TitleGlow(CDynamic* pObj, PlotGlowKind kind, bool bClip)
{
    return PlotGlow(pObj, kind, g_TitleMapMgr.GetHouseImageSet(),
                    g_TitleMapMgr.GetCommonHouseImageSet(), bClip);
}

} // namespace

int TitlePlotGlowLogic(CDynamic* pObj)
{
    return TitleGlow(pObj, kPlotUpgradeGlow, false);
}

int TitlePlotPaintGlowLogic(CDynamic* pObj)
{
    return TitleGlow(pObj, kPlotPaintGlow, true);
}

int TitlePlotLandscapeGlowLogic(CDynamic* pObj)
{
    return TitleGlow(pObj, kPlotLandscapeGlow, true);
}

int TitlePlotFireworkLogic(CDynamic* pObj)
{
    return PlotFirework(pObj, false);
}

// Builds a truck's route from the plot's path points, starting at the given game time. The caller
// owns the result and must delete it; null means no plot, a failed Init or an empty path.
CVekFuncPointList* TitleCreateHardhatDriveProjectile(DWORD dwStart, CTitleMapPlot* pPlot)
{
    if (!pPlot)
        return nullptr;
    CVekFuncPointList* pPath = new CVekFuncPointList;
    if (!pPath->Init(dwStart, 0, false, TITLE_MAX_PATH))
    {
        delete pPath;
        return nullptr;
    }
    // The first point is read without a further test below, so at least one is required. A path of
    // exactly one point is accepted and adds no legs.
    if (pPlot->GetNumPathPoints() < 1)
    {
        delete pPath;
        return nullptr;
    }
    // As a speed over game time, a leg of 100 takes 400 at 0.25 and about 286 at 0.35.
    const double speed = pPlot->IsJobLightning() ? 0.35 : 0.25;
    const TitlePoint p0 = pPlot->GetPathPoint(0);
    pPath->AddPoint(0, p0.x, p0.y);
    for (int i = 1; i < pPlot->GetNumPathPoints(); i++)
    {
        const TitlePoint pt = pPlot->GetPathPoint(i);
        pPath->AddPointVel(speed, pt.x, pt.y);
    }
    return pPath;
}

// Drives one truck along its route and reports its arrival to the plot. m_pData1 holds the route,
// which this logic owns and frees; m_pData2 holds the plot, which must be set by whoever creates
// the sprite.
int TitlePlotHardhatDriveLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !l)
        return 0;
    CVekFuncPointList* pPath = static_cast<CVekFuncPointList*>(l->m_pData1);
    // Comes before the plot test so that the route is freed even for a truck without a plot. The
    // remove-notify flag set at the start asks for this call.
    if (l->GetState() == LOGICSTATE_REMOVE)
    {
        delete pPath;
        l->m_pData1 = nullptr;
        return 0;
    }
    CTitleMapPlot* pPlot = static_cast<CTitleMapPlot*>(l->m_pData2);
    if (!pPlot)
    {
        p->Remove();
        return 0;
    }
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        // Nulled before a route exists, because the removal branch deletes whatever this pointer
        // holds.
        l->m_pData1 = nullptr;
        p->SetFlag(OBJFLAG_REMOVENOTIFY);
        // Kept off the screen until the route gives a first position.
        p->SetX(-100);
        p->SetY(-100);
        p->SetClipRect(kTruckClip);
        l->SetState(kTravel);
    // fall through
    case kTravel:
    {
        int nFrame = 1;
        if (pPlot->IsJobLightning())
            nFrame = 2;
        // A response job replaces the picture chosen above, lightning or not; only the farm
        // upgrade has a separate lightning picture, 7 instead of 6.
        switch (pPlot->GetJobType())
        {
        case JOBTYPE_WATERRESPOND: nFrame = 3; break;
        case JOBTYPE_UTILITYCORESPOND: nFrame = 4; break;
        case JOBTYPE_MEDICRESPOND: nFrame = 5; break;
        case JOBTYPE_FARMUPGRADE: nFrame = pPlot->IsJobLightning() ? 7 : 6; break;
        default: break;
        }
        p->SetImage("GAME_HOUSES_ICONS_DRIVE", (unsigned long)nFrame);
        l->m_aData[kSlotTrail] = 100;
        pPath = TitleCreateHardhatDriveProjectile(g_dwGameTime, pPlot);
        // With no route the state stays at kTravel, and building one is tried again on the next
        // call.
        if (!pPath)
            break;
        l->m_pData1 = pPath;
        l->SetState(kTravelling);
        break;
    }
    case kTravelling:
    {
        if (!pPath)
            break;
        double x = 0, y = 0;
        pPath->GetPos((double)g_dwGameTime, x, y);
        // Each arriving truck adds one to the workers shown, but only the one marked as first
        // starts the job. Without a marked truck, no arrival here would start it.
        if (pPath->Done())
        {
            pPlot->IncJobNumDisplayWorkers();
            Sounds_TitleJobWorkerArrive();
            if (l->m_aData[kSlotFirstTruck] == 1)
                pPlot->StartJob();
            p->Remove();
            break;
        }
        p->SetX((int)x);
        p->SetY((int)y);
        // The countdown works on a DWORD copy that is written back to the slot below; without that
        // the time would never run down. The slot starts at 100, so the first trail copy comes
        // later than those that follow at 20.
        DWORD dwTrail = (DWORD)l->m_aData[kSlotTrail];
        if (Utils_UpdateCountdownTimer(dwTrail, 20, g_dwDeltaTime))
        {
            CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
            CSprite* pTrail = pMgr ? pMgr->AddSprite(EFFECT_SPRITE_ID, p->GetX(), p->GetY(),
                                                     p->GetZ(), "AlphaTrailLogic", 0)
                                   : nullptr;
            if (pTrail && pTrail->GetLogic())
            {
                Hide(pTrail);
                pTrail->SetImage(p->GetImageSet(), (unsigned long)p->GetImageIndex());
                // These two slots give the copy a life of 125 from now. The state is set directly
                // to show, and the copy takes the truck's present picture, so a later change to
                // the truck does not alter it.
                pTrail->GetLogic()->m_aData[66] = Now();
                pTrail->GetLogic()->m_aData[67] = Now() + 125;
                pTrail->GetLogic()->SetState(LOGICSTATE_SHOW);
                pTrail->SetClipRect(kTruckClip);
            }
        }
        l->m_aData[kSlotTrail] = (LONG)dwTrail;
        break;
    }
    default: break;
    }
    return 0;
}

// Ties the names to the functions. They must match the strings given to AddSprite, such as
// "TitleHouseDemolishExploLogic" above. The star and flower entries use the shared plot functions
// directly under title names.
void TitleTown_Register()
{
    static const struct
    {
        const char* pName;
        LogicFunction pfn;
    } kLogics[] = {
        {"TitleHouseStateLogic", TitleHouseStateLogic},
        {"TitleHouseConstructLogic", TitleHouseConstructLogic},
        {"TitleHouseDemolishLogic", TitleHouseDemolishLogic},
        {"TitleHouseDemolishExploLogic", TitleHouseDemolishExploLogic},
        {"TitleHousePriceLogic", TitleHousePriceLogic},
        {"TitleHouseAppealLogic", TitleHouseAppealLogic},
        {"TitleHousePaintLogic", TitleHousePaintLogic},
        {"TitleHouseLandscapeLogic", TitleHouseLandscapeLogic},
        {"TitleHouseAniLogic", TitleHouseAniLogic},
        {"TitlePlotCollectRentAniLogic", TitlePlotCollectRentAniLogic},
        {"TitlePlotSoldAniLogic", TitlePlotSoldAniLogic},
        {"TitlePlotHardhatDriveLogic", TitlePlotHardhatDriveLogic},
        {"TitlePlotFireworkLogic", TitlePlotFireworkLogic},
        {"TitlePlotStarLogic", PlotStarLogic},
        {"TitlePlotGlowLogic", TitlePlotGlowLogic},
        {"TitlePlotPaintGlowLogic", TitlePlotPaintGlowLogic},
        {"TitlePlotFlowerLogic", PlotFlowerLogic},
        {"TitlePlotLandscapeGlowLogic", TitlePlotLandscapeGlowLogic},
    };
    for (const auto& e : kLogics)
        SetGameLogic(e.pName, e.pfn);
}
