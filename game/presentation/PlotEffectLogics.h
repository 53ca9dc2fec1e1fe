// The short-lived sprites the town puts over its plots: the selection and
// hover markers, the star and flower particles, the three glows that finish
// an upgrade, landscaping or paint job, the construction firework and the
// icons that pop up over a plot (compounding, harvest, offer rejected, sold,
// rent collected). The worker trucks' drive is the town's own
// (game/town/PlotLogics).
#pragma once

class CDynamic;
class CKel;
class CMapPlot;
class CSprite;

// Installs the logics into the game's logic table (before AddLogics), or
// straight into an engine with the drive and the general logics they use.
void PlotEffectLogics_Register();
bool PlotEffectLogics_AddTo(CKel* pKel);

int PlotSelectionLogic(CDynamic* pObj);
int PlotHoverLogic(CDynamic* pObj);
int PlotStarLogic(CDynamic* pObj);
int PlotFlowerLogic(CDynamic* pObj);
int PlotGlowLogic(CDynamic* pObj);
int PlotLandscapeGlowLogic(CDynamic* pObj);
int PlotPaintGlowLogic(CDynamic* pObj);
int PlotFireworkLogic(CDynamic* pObj);
int PlotCompoundAniLogic(CDynamic* pObj);
int PlotDoHarvestAniLogic(CDynamic* pObj);
int PlotRejectOfferAniLogic(CDynamic* pObj);
int PlotSoldAniLogic(CDynamic* pObj);
int PlotCollectRentAniLogic(CDynamic* pObj);

// The glows and the firework as another town shows them (the title's): its
// theme's and common house set prefixes, and whether they keep to the play
// area. The town's logics pass its map display's prefixes and the clip.
enum PlotGlowKind
{
    kPlotUpgradeGlow,
    kPlotLandscapeGlow,
    kPlotPaintGlow,
};
int PlotGlow(CDynamic* pObj, PlotGlowKind kind, const char* pHouseSet, const char* pCommonSet,
             bool bClip);
int PlotFirework(CDynamic* pObj, bool bClip);

// The marker images of the model the plot shows (the one being built, the
// empty lot while demolishing). The selection image is set only when that
// model changes (slot 30), and cleared in a demolition's first 5 %.
void SetPlotSelectImage(CSprite* pSprite, CMapPlot* pPlot);
void SetPlotHoverImage(CSprite* pSprite, CMapPlot* pPlot);
