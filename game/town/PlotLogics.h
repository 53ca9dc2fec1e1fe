// The sprite engine the town puts its effects and worker vehicles on, and
// the vehicles' drive logic.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

class CKel;
class CDynamic;
class CMapPlot;
class CSprite;
class CVekFuncPointList;

// The engine in use (null: none, so no effect is made); the caller keeps it
// alive while set.
void Town_SetEngine(CKel* pKel);
CKel* Town_GetEngine();
// Takes the sprites with the id off the engine: at once, or marked for
// removal after the frame's pass.
void Town_RemoveSprites(DWORD dwId, bool bNow);
// Takes every worker vehicle off the engine (a new town's plots are not
// theirs).
void Town_RemoveVehicles();
// A burst of particles over a model's picture (w by h, its middle off / 2
// below the map point (x, y)): nCount sprites of the logic at random points
// of the area, the first at once and each next a random step later, then
// the glow at the map point with the model in slot 27. With an image the
// particles are sparkles that play it once, hidden until their first frame.
// The glow, null when it could not be added.
enum PlotBurstArea
{
    kBurstTop,   // across the picture, the middle's upper quarter
    kBurstFoot,  // the middle half across, from the middle down a third
    kBurstWhole, // the whole picture
};
struct PlotBurst
{
    int nCount;
    const char* pLogic;
    const char* pImage;
    int nStepLow, nStepHigh;
    PlotBurstArea area;
    const char* pGlow;
};
CSprite* Town_AddBurst(const PlotBurst& b, int x, int y, int nModel, int w, int h, int off);

// Registers the plot logics the town runs itself with the engine.
bool Town_RegisterPlotLogics(CKel* pKel);

// A worker vehicle: drives the plot's path from the town's edge; on arrival
// it adds a displayed worker, and the first vehicle starts the job.
int PlotHardhatDriveLogic(CDynamic* pObj);
// The vehicle's path curve from a start time (game ms); null when the plot
// has no path points.
CVekFuncPointList* CreateHardhatDriveProjectile(DWORD dwStart, CMapPlot* pPlot);

// Drive speeds in pixels per ms.
#define PLOT_DRIVE_SPEED 0.35f
#define PLOT_DRIVE_SPEED_LIGHTNING 0.40f
#define PLOT_DRIVE_SPEED_SPEEDY 0.45f
