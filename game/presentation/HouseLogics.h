// The logics of a plot's sprites (the group in game/town/HouseSprites): the
// job meter and its bar, the workers, construction, demolition with its
// explosion, restoration, the upgrade badge and part, paint, landscaping and
// the looping animation; the state icon, the sale price, the badges, the
// radius mark, smoke and harvest clouds; and the earnings flight of the end
// of a level. Each reads its plot (the logic's first data pointer) every
// frame and changes nothing in it.
#pragma once

class CDynamic;
class CKel;
class CMapPlot;
class CSprite;

// Installs the logics (and the radius's circle) into the game's logic table
// (before AddLogics), or straight into an engine with the general logic
// they use.
void HouseLogics_Register();
bool HouseLogics_AddTo(CKel* pKel);

// Job and construction.
int HouseJobLogic(CDynamic* pObj);
int HouseJobBarLogic(CDynamic* pObj);
int HouseWorkersLogic(CDynamic* pObj);
int HouseConstructLogic(CDynamic* pObj);
int HouseRestoreLogic(CDynamic* pObj);
int HouseDemolishLogic(CDynamic* pObj);
int HouseDemolishExploLogic(CDynamic* pObj);
int HouseUpgradeLogic(CDynamic* pObj);
int HouseUpgradePartLogic(CDynamic* pObj);
int HousePaintLogic(CDynamic* pObj);
int HouseLandscapeLogic(CDynamic* pObj);
int HouseAniLogic(CDynamic* pObj);

// Markers, prices and earnings.
int HouseStateLogic(CDynamic* pObj);
int HousePriceLogic(CDynamic* pObj);
int HouseAddValueToEarningsLogic(CDynamic* pObj);
int HouseAppealLogic(CDynamic* pObj);
int HouseAppealRingLogic(CDynamic* pObj);
int HousePrimeLogic(CDynamic* pObj);
int HouseInspectedLogic(CDynamic* pObj);
int HouseLightningLogic(CDynamic* pObj);
int HouseDonateLogic(CDynamic* pObj);
int HousePermitLogic(CDynamic* pObj);
int HouseTouchLogic(CDynamic* pObj);
int HouseSmokeLogic(CDynamic* pObj);
int HouseHarvestLogic(CDynamic* pObj);

// How far the meter rises above the plot's point: by the model shown (the
// one being built, none while demolishing).
int GetBarAdjust(const CMapPlot* pPlot);
// What brings a meter at y back below the top limit (25 in an endless game,
// 45 otherwise); 0 when it is below.
int GetBarLimitAdjust(int x, int y);
// The meter of the plot's job type at its frame; false without a job or set.
bool SetImageSetforJobType(CSprite* pSprite, const CMapPlot* pPlot);
// The reveal's margins of a model's pictures (left, right).
void GetPaintClipAdjustmentsForHouseModel(int nModel, int& nLeft, int& nRight);

// Plot states with an icon, the icon set for the plot's state (false
// without sprite or plot), and the state's cue (true when it has one; silent
// in a level's first second).
bool IsIconState(int nState);
bool SetImageSetForPlotState(CSprite* pSprite, const CMapPlot* pPlot);
bool PlayStateSound(int nState);
// Four sparkles where the earnings land.
void AddEarningsGlitter();
