/*
 * Runs the plot effects as small state machines on a sprite's logic: the state names the next
 * step, and numbered data slots hold its end points, image range or model. A set-up state usually
 * fills the slots, opens a time window and falls through to a state that interpolates over it;
 * when the window ends, the effect moves on or removes its object. Most public logics only pick a
 * kind or numbers for the shared Particle, IconPop and PlotGlow. The two markers differ: they stay
 * alive and follow the plots the map manager reports as selected and hovered. One table of names
 * and functions serves both ways of registering them.
 */
#include "game/presentation/PlotEffectLogics.h"

#include <cstdio>

#include "game/presentation/GeneralLogics.h"
#include "game/presentation/HouseLogicsShared.h"
#include "game/presentation/Logics.h"
#include "game/town/HouseImageMgr.h"
#include "game/town/MapMgr.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownServices.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "lib/VekRandom/VekRandom.h"

using namespace houselogic;

namespace
{

// Steps of IconPop alone. kPop and kSettle each open a window once and pass on to kPopping and
// kSettling, which wait for it to end. They share a switch with LOGICSTATE values, so their
// numbers must stay different from those.
enum : DWORD
{
    kPop = 38001,
    kPopping = 38002,
    kSettle = 38003,
    kSettling = 38004,
};

// A particle's points and image range; the shown model of the selection.
const int kSlotX0 = 1, kSlotX1 = 2, kSlotY0 = 3, kSlotY1 = 4;
// Slot numbers are reused between effects: 15 is a particle's first image but a harvest icon's
// kind, and 27 and 28 are a glow's model and colour but a pop's image range. A helper written for
// one effect would overwrite another's data, so SetStep must not be used on a glow.
const int kSlotFirst = 15, kSlotLast = 16;
const int kSlotKind = 15;
const int kSlotModel = 27, kSlotColour = 28;
const int kSlotImageFrom = 27, kSlotImageTo = 28;
// In the pop's fade slot 3 is the end y and slot 4 the start.
const int kSlotFadeToY = 3, kSlotFadeFromY = 4;
const int kSlotShown = 30;

CImageSet* FindSet(const char* pName)
{
    CKel* pKel = Town_GetEngine();
    return pKel && pKel->GetImageMgr() ? pKel->GetImageMgr()->GetImageSet(pName) : nullptr;
}

// The model the plot shows: the one being built, the empty lot while
// demolishing.
int ShownModel(const CMapPlot* plot)
{
    // A job that has not started yet still shows the present house, and so does a started job of
    // another type.
    if (plot->IsJobInProgress() && plot->IsJobStarted())
    {
        if (plot->GetJobType() == JOBTYPE_CONSTRUCT)
            return plot->GetJobData();
        if (plot->GetJobType() == JOBTYPE_DEMOLISH)
            return 0;
    }
    return plot->GetHouseModel();
}

bool IsStartedDemolition(const CMapPlot* plot)
{
    return plot->IsJobInProgress() && plot->IsJobStarted() &&
           plot->GetJobType() == JOBTYPE_DEMOLISH;
}

void SetUpMarker(CSprite* p, CLogic* l)
{
    p->SetAni("GAME_CYCLE100", 0);
    Hide(p);
    SetPlayAreaClip(p);
    // No model is -1, and 0 is the empty lot, so the first SetPlotSelectImage finds a difference
    // and sets an image.
    l->m_aData[kSlotShown] = -1;
    l->SetState(LOGICSTATE_SHOW);
}

void ShowAt(CSprite* p, const CMapPlot* plot)
{
    p->SetX(plot->GetMapX());
    p->SetY(plot->GetMapY());
    Show(p);
}

// A particle flies from where it was put, fading out over 600 ms.
int Particle(CDynamic* pObj, const char* pFormat, int nSets, int nDx, int nRiseLow, int nRiseHigh)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !l)
        return 0;
    LONG* d = l->m_aData;
    if (l->GetState() == LOGICSTATE_START)
    {
        char szName[64];
        // The number picks one of the sets, from 1 up to nSets, so the star format yields STAR01
        // or STAR02.
        std::snprintf(szName, sizeof(szName), pFormat, Vek_GetRandom(1, nSets));
        CImageSet* pSet = FindSet(szName);
        if (!pSet)
        {
            // Without its images the particle has nothing to show, so it goes at once.
            pObj->Remove();
            return 0;
        }
        p->SetImage(pSet, static_cast<unsigned long>(pSet->GetFirstImageIndex()));
        d[kSlotFirst] = static_cast<LONG>(pSet->GetFirstImageIndex());
        d[kSlotLast] = static_cast<LONG>(pSet->GetLastImageIndex());
        Hide(p);
        l->SetState(LOGICSTATE_SHOW);
        SetWindow(l, 600);
        // The start is wherever the creator placed the sprite, read once here. y is reduced
        // because up is the smaller value on screen.
        d[kSlotX0] = p->GetX();
        d[kSlotY0] = p->GetY();
        d[kSlotX1] = d[kSlotX0] + Vek_GetRandom(-nDx, nDx);
        d[kSlotY1] = d[kSlotY0] - Vek_GetRandom(nRiseLow, nRiseHigh);
    }
    if (WindowEnded(l))
    {
        pObj->Remove();
        return 0;
    }
    // The value is transparency, not opacity: 0 is solid and 255 is invisible, so fading out
    // counts upwards.
    SetTranslucent(p, ScaleNow(l, 0, 255));
    Show(p);
    // The whole set is played exactly once over the 600 ms, whatever number of images it has.
    p->SetImage(ScaleNow(l, static_cast<int>(d[kSlotFirst]), static_cast<int>(d[kSlotLast])));
    p->SetX(ScaleNow(l, static_cast<int>(d[kSlotX0]), static_cast<int>(d[kSlotX1])));
    p->SetY(ScaleNow(l, static_cast<int>(d[kSlotY0]), static_cast<int>(d[kSlotY1])));
    return 0;
}

enum PopKind
{
    kCompound,
    kHarvest,
    kReject,
    kSold,
    kRent,
};

// Only the rent sounds depend on this: these two models play the train cue when the icon has
// popped and skip the second cue after it settles.
bool IsTrainModel(int nModel)
{
    return nModel == HOUSEMODEL_MARKETPLACE || nModel == HOUSEMODEL_TAXOFFICE;
}

const char* PopImage(PopKind kind, const CLogic* l, const CMapPlot* plot)
{
    switch (kind)
    {
    case kCompound: return "GAME_HOUSES_ICONS_COMPOUND";
    case kHarvest:
        switch (l->m_aData[kSlotKind])
        {
        case 1: return "GAME_HOUSES_ICONS_HARVESTMONEY";
        case 2: return "GAME_HOUSES_ICONS_HARVESTMATERIALS";
        // IconPop sets no image for a null name, so the sprite keeps the one it had.
        default: return nullptr;
        }
    case kReject: return "GAME_HOUSES_ICONS_REJECTOFFER";
    case kSold: return "GAME_HOUSES_ICONS_SOLD";
    case kRent:
        return plot->IsPrime() ? "GAME_HOUSES_ICONS_COLLECTRENT_GOLD"
                               : "GAME_HOUSES_ICONS_COLLECTRENT";
    }
    return nullptr;
}

// The window and the image range belong together, because StepImage reads the range against the
// window that is open now. A step of 300 ms from 1 to 20 shows about image 10 halfway.
void SetStep(CLogic* l, LONG ms, int nFrom, int nTo)
{
    SetWindow(l, ms);
    l->m_aData[kSlotImageFrom] = nFrom;
    l->m_aData[kSlotImageTo] = nTo;
}

int StepImage(const CLogic* l)
{
    return ScaleNow(l, static_cast<int>(l->m_aData[kSlotImageFrom]),
                    static_cast<int>(l->m_aData[kSlotImageTo]));
}

// An icon pops up over the plot, settles, then rises 30 pixels fading out.
int IconPop(CDynamic* pObj, PopKind kind)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    CMapPlot* plot = l ? PlotOf(l) : nullptr;
    // Without a plot the icon does nothing and is not removed either.
    if (!p || !plot)
        return 0;
    LONG* d = l->m_aData;
    const bool bHarvest = kind == kHarvest;
    // Cases that only set up fall through, so an icon already shows its first image on its first
    // call. A rent icon takes 300 ms to pop, 125 to settle, 500 to rest and 450 to fade, about 1.4
    // seconds plus the frames between steps. A harvest icon takes 3000 and 450.
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetX(plot->GetMapX());
        p->SetY(plot->GetMapY());
        if (const char* pImage = PopImage(kind, l, plot))
            p->SetImage(pImage);
        // Only these two kinds are clipped to the play area here.
        if (kind == kSold || kind == kRent)
            SetPlayAreaClip(p);
        Hide(p);
        l->SetState(kPop);
        [[fallthrough]];
    case kPop:
        if (kind == kReject)
            TownServices().PlayCue("HouseSounds_SoldSorry");
        else if (kind == kSold)
            TownServices().PlayCue("HouseSounds_Sold");
        if (bHarvest)
            SetStep(l, 3000, 1, 50);
        else
            SetStep(l, 300, 1, 20);
        // The state changes in the same call that opens the window, so the cue plays once and the
        // window is not restarted each frame.
        l->SetState(kPopping);
        [[fallthrough]];
    case kPopping:
        if (!WindowEnded(l))
        {
            p->SetImage(StepImage(l));
            Show(p);
            return 0;
        }
        // Frames seldom fall exactly on the window's end, so the last image is set outright.
        p->SetImage(static_cast<int>(d[kSlotImageTo]));
        if (kind == kRent)
            TownServices().PlayCue(IsTrainModel(plot->GetHouseModel())
                                       ? "HouseSounds_TrainIncome"
                                       : "HouseSounds_CollectRent1");
        // The harvest icon fades at once.
        l->SetState(bHarvest ? static_cast<DWORD>(LOGICSTATE_FADEOUT)
                             : static_cast<DWORD>(kSettle));
        return 0;
    case kSettle:
        // Runs backwards from 19, because image 20 has just been shown, down to 10, where the icon
        // rests.
        SetStep(l, 125, 19, 10);
        l->SetState(kSettling);
        [[fallthrough]];
    case kSettling:
        if (!WindowEnded(l))
        {
            p->SetImage(StepImage(l));
            Show(p);
            return 0;
        }
        p->SetImage(10);
        if (kind == kRent && !IsTrainModel(plot->GetHouseModel()))
            TownServices().PlayCue("HouseSounds_CollectRent2");
        l->SetState(LOGICSTATE_FADEOUT);
        l->SetTimeDelay(500);
        return 0;
    case LOGICSTATE_FADEOUT:
        // Opened here and not when the delay is set, so the 500 ms rest does not use up the fade.
        SetWindow(l, 450);
        // Both ends are fixed once; measured afresh each frame, the rise would add to itself. From
        // y 200 the icon ends at 170.
        d[kSlotFadeFromY] = p->GetY();
        d[kSlotFadeToY] = p->GetY() - 30;
        l->SetState(LOGICSTATE_FADINGOUT);
        [[fallthrough]];
    case LOGICSTATE_FADINGOUT:
        if (WindowEnded(l))
        {
            pObj->Remove();
            return 0;
        }
        SetTranslucent(p, ScaleNow(l, 0, 255));
        p->SetY(
            ScaleNow(l, static_cast<int>(d[kSlotFadeFromY]), static_cast<int>(d[kSlotFadeToY])));
        return 0;
    default: return 0;
    }
}

} // namespace

// The house's glowing picture: in over 500 ms, held 1500 ms, out over 500.
int PlotGlow(CDynamic* pObj, PlotGlowKind kind, const char* pHouseSet, const char* pCommonSet,
             bool bClip)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !l)
        return 0;
    // The creator must put the model here before the first call, and for a paint glow the colour
    // in slot 28 as well.
    const int nModel = static_cast<int>(l->m_aData[kSlotModel]);
    char szName[160];
    switch (l->GetState())
    {
    case LOGICSTATE_START:
    {
        if (kind == kPlotLandscapeGlow)
        {
            // The landscape set is loaded for this model before its name is used below. Only this
            // kind takes the theme's prefix; the other two build their names from the common one.
            g_HouseImageMgr.LoadHouseImageSet(nModel, HOUSEIMAGE_LANDSCAPEGLOW);
            std::snprintf(szName, sizeof(szName), "%s_HOUSE%i_LANDSCAPEGLOW", pHouseSet, nModel);
        }
        else
            std::snprintf(szName, sizeof(szName), "%s_HOUSE%i_%s", pCommonSet, nModel,
                          kind == kPlotPaintGlow ? "PAINTGLOW" : "UPGRADE");
        // A missing set leaves the glow invisible; it still runs.
        if (kind == kPlotPaintGlow)
            p->SetImage(szName, static_cast<unsigned long>(l->m_aData[kSlotColour]));
        else
            p->SetImage(szName);
        Hide(p);
        if (bClip)
            SetPlayAreaClip(p);
        l->SetState(LOGICSTATE_FADEIN);
    }
        [[fallthrough]];
    case LOGICSTATE_FADEIN:
        SetWindow(l, 500);
        l->SetState(LOGICSTATE_FADINGIN);
        [[fallthrough]];
    case LOGICSTATE_FADINGIN:
        if (WindowEnded(l))
        {
            // Alpha 0 is solid, so the flag can go: the picture is drawn plainly while it is held.
            // The fade out turns it on again through SetTranslucent.
            p->SetAlphaValue(0);
            p->ClearDrawFlag(DRAWFLAG_ALPHA);
            l->SetState(LOGICSTATE_FADEOUT);
            l->SetTimeDelay(1500);
            return 0;
        }
        SetTranslucent(p, ScaleNow(l, 255, 0));
        Show(p);
        return 0;
    case LOGICSTATE_FADEOUT:
        // The window starts after the 1500 ms hold; opened earlier, it would have ended before the
        // first fading frame.
        SetWindow(l, 500);
        l->SetState(LOGICSTATE_FADINGOUT);
        [[fallthrough]];
    case LOGICSTATE_FADINGOUT:
        if (WindowEnded(l))
        {
            pObj->Remove();
            return 0;
        }
        SetTranslucent(p, ScaleNow(l, 0, 255));
        Show(p);
        return 0;
    default: return 0;
    }
}

void SetPlotSelectImage(CSprite* pSprite, CMapPlot* pPlot)
{
    // The logic is required because the model last shown is kept in its slot 30.
    CLogic* l = pSprite ? pSprite->GetLogic() : nullptr;
    if (!l || !pPlot)
        return;
    // The first moments of a demolition show no marker.
    if (IsStartedDemolition(pPlot) && pPlot->GetJobCompletionPercent() < 5)
    {
        pSprite->ClearImage();
        return;
    }
    const int nModel = ShownModel(pPlot);
    // PlotSelectionLogic calls this every frame while a plot is selected, so the name is built and
    // the image set only on a change.
    if (nModel == l->m_aData[kSlotShown])
        return;
    l->m_aData[kSlotShown] = nModel;
    char szName[48];
    std::snprintf(szName, sizeof(szName), "GAME_HOUSES_MOUSE_SELECTED_HOUSE%i", nModel);
    pSprite->SetImage(szName);
}

void SetPlotHoverImage(CSprite* pSprite, CMapPlot* pPlot)
{
    // No model is remembered, so the image is set on every call and the sprite needs no logic.
    if (!pSprite || !pPlot)
        return;
    char szName[48];
    std::snprintf(szName, sizeof(szName), "GAME_HOUSES_MOUSE_HOVER_HOUSE%i", ShownModel(pPlot));
    pSprite->SetImage(szName);
}

int PlotSelectionLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !l)
        return 0;
    if (l->GetState() == LOGICSTATE_START)
        SetUpMarker(p, l);
    // Runs whether or not the marker is visible, so its cycle goes on while hidden.
    p->UpdateAni();
    CMapPlot* plot = g_MapMgr.GetSelectedPlot();
    // Outside normal play the marker is hidden even though a plot remains selected.
    if (plot && g_nPlaySubState == PLAYSUB_PLAY)
    {
        ShowAt(p, plot);
        SetPlotSelectImage(p, plot);
    }
    else
        Hide(p);
    return 0;
}

int PlotHoverLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !l)
        return 0;
    if (l->GetState() == LOGICSTATE_START)
        SetUpMarker(p, l);
    p->UpdateAni();
    // Hidden first, then shown again only for a hovered plot that is not the selected one, so the
    // two markers never lie on the same plot.
    Hide(p);
    CMapPlot* plot = g_MapMgr.GetHoverPlot();
    if (plot && plot != g_MapMgr.GetSelectedPlot())
    {
        ShowAt(p, plot);
        SetPlotHoverImage(p, plot);
    }
    return 0;
}

// A star placed at 400, 300 ends between x 375 and 425 and between y 215 and 265.
int PlotStarLogic(CDynamic* pObj)
{
    return Particle(pObj, "GAME_PARTICLES_STARS_STAR0%i", 2, 25, 35, 85);
}

// Flowers spread wider and rise higher than stars: up to 65 to either side and 65 to 100 upwards.
int PlotFlowerLogic(CDynamic* pObj)
{
    return Particle(pObj, "GAME_PARTICLES_FLOWERS_FLOWER%i", 4, 65, 65, 100);
}

namespace
{

// The prefixes are read from the map display on each call, but PlotGlow uses them only in its
// first state, so a glow keeps the images it started with.
int TownGlow(CDynamic* pObj, PlotGlowKind kind)
{
    const CMapDisplay& disp = g_MapMgr.GetMapDisplay();
    return PlotGlow(pObj, kind, disp.GetHouseImageSet(), disp.GetCommonHouseImageSet(), true);
}

} // namespace

int PlotGlowLogic(CDynamic* pObj)
{
    return TownGlow(pObj, kPlotUpgradeGlow);
}

int PlotLandscapeGlowLogic(CDynamic* pObj)
{
    return TownGlow(pObj, kPlotLandscapeGlow);
}

int PlotPaintGlowLogic(CDynamic* pObj)
{
    return TownGlow(pObj, kPlotPaintGlow);
}

int PlotFireworkLogic(CDynamic* pObj)
{
    return PlotFirework(pObj, true);
}

int PlotFirework(CDynamic* pObj, bool bClip)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !l)
        return 0;
    if (l->GetState() == LOGICSTATE_START)
    {
        static const char* const kColours[] = {"RED", "PURPLE", "YELLOW"};
        p->SetAni("GAME_FORWARD100", 0);
        char szName[48];
        // The draw is 1 to 3 and the array starts at 0, hence the 1 taken off.
        std::snprintf(szName, sizeof(szName), "GAME_PARTICLES_FIREWORKS_%s",
                      kColours[Vek_GetRandom(1, 3) - 1]);
        p->SetImage(szName);
        if (bClip)
            SetPlayAreaClip(p);
        TownServices().PlayCue("HouseSounds_FireworkExplode");
        l->SetState(LOGICSTATE_SHOW);
    }
    p->UpdateAni();
    // The animation alone sets how long the firework lasts. A sprite that has none is removed at
    // once, so it cannot stay on the screen.
    if (!p->HasAni() || p->IsAniFinished())
        pObj->Remove();
    return 0;
}

int PlotCompoundAniLogic(CDynamic* pObj)
{
    return IconPop(pObj, kCompound);
}

// The creator must set slot 15 before the first call: 1 for the money icon, 2 for the materials
// icon.
int PlotDoHarvestAniLogic(CDynamic* pObj)
{
    return IconPop(pObj, kHarvest);
}

int PlotRejectOfferAniLogic(CDynamic* pObj)
{
    return IconPop(pObj, kReject);
}

int PlotSoldAniLogic(CDynamic* pObj)
{
    return IconPop(pObj, kSold);
}

int PlotCollectRentAniLogic(CDynamic* pObj)
{
    return IconPop(pObj, kRent);
}

namespace
{

// The names are the keys by which SetGameLogic finds an entry, so each must be spelled as in the
// game's logic table. A new effect added here reaches both ways of registering.
const struct
{
    const char* pName;
    LogicFunction pfn;
} kPlotEffectLogics[] = {
    {"PlotSelectionLogic", PlotSelectionLogic},
    {"PlotHoverLogic", PlotHoverLogic},
    {"PlotCollectRentAniLogic", PlotCollectRentAniLogic},
    {"PlotSoldAniLogic", PlotSoldAniLogic},
    {"PlotFireworkLogic", PlotFireworkLogic},
    {"PlotCompoundAniLogic", PlotCompoundAniLogic},
    {"PlotStarLogic", PlotStarLogic},
    {"PlotGlowLogic", PlotGlowLogic},
    {"PlotRejectOfferAniLogic", PlotRejectOfferAniLogic},
    {"PlotDoHarvestAniLogic", PlotDoHarvestAniLogic},
    {"PlotPaintGlowLogic", PlotPaintGlowLogic},
    {"PlotFlowerLogic", PlotFlowerLogic},
    {"PlotLandscapeGlowLogic", PlotLandscapeGlowLogic},
};

} // namespace

void PlotEffectLogics_Register()
{
    for (const auto& e : kPlotEffectLogics)
        SetGameLogic(e.pName, e.pfn);
}

// Adds straight to the engine's logic manager and leaves the game's table alone, so AddLogics is
// not needed for these. Without an engine or its manager nothing is added and the result is false.
bool PlotEffectLogics_AddTo(CKel* pKel)
{
    CLogicMgr* pLogics = pKel ? pKel->GetLogicMgr() : nullptr;
    if (!pLogics)
        return false;
    for (const auto& e : kPlotEffectLogics)
        pLogics->AddLogic(e.pfn, e.pName, 0);
    // The trucks' trails, the paint's sparkles and the splash.
    pLogics->AddLogic(AlphaTrailLogic, "AlphaTrailLogic", 0);
    // These general logics are added by hand because they are not in the table above, and
    // PlotEffectLogics_Register does not install them.
    pLogics->AddLogic(AniCycleRemove, "AniCycleRemove", 0);
    pLogics->AddLogic(AniAlphaForwardCustomLogic, "AniAlphaForwardCustomLogic", 0);
    return true;
}
