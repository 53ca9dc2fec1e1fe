// A town's plots file and layout file as both towns read them (the level's
// and the title's): the plots' points and truck paths, the map sprites and
// the layout's house counts. Each town makes its own plots of them.
#pragma once

#include <cstdio>

#include "game/town/MapPlot.h"   // PLOT_MAX_PATH_POINTS, PLOT_OWN_POINT_DY
#include "game/town/TownTypes.h" // HOUSEMODEL_NUM
#include "lib/VekInfo/VekInfo.h"

class CMapSprite;

// Reads the information file "DIR/NAME.VKF" of the archives.
bool PlotsFile_Load(CVekInfo& info, const char* pDir, const char* pName);
// A whole number of a section, the default when missing.
int PlotsFile_GetInt(const CVekInfo& info, const char* pSection, const char* pKey, int nDefault);
// The count a section asks for, within 0 .. nMax.
int PlotsFile_GetCount(const CVekInfo& info, const char* pSection, const char* pKey, int nMax);
// The path point n (from 1) of a plot's section: false when either half is
// 0 or beyond the map's range.
bool PlotsFile_GetPathPoint(const CVekInfo& info, const char* pSection, int n, int* pX, int* pY);

// The "Plot N" sections in order, at most nMax: addPlot(x, y, nPrime) answers
// the plot made, or null to skip the section. A plot made gets its truck
// path, and last its own point 40 below its map point.
template <typename AddPlot>
void PlotsFile_ReadPlots(const CVekInfo& info, int nMax, AddPlot addPlot)
{
    const int nNum = PlotsFile_GetCount(info, "Plots", "NumPlots", nMax);
    char szSection[32];
    for (int i = 1; i <= nNum; i++)
    {
        std::snprintf(szSection, sizeof(szSection), "Plot %i", i);
        const int x = PlotsFile_GetInt(info, szSection, "xMap", 0);
        const int y = PlotsFile_GetInt(info, szSection, "yMap", 0);
        auto* pPlot = addPlot(x, y, PlotsFile_GetInt(info, szSection, "Prime", 0));
        if (!pPlot)
            continue;
        int px, py;
        for (int j = 1; j <= PLOT_MAX_PATH_POINTS; j++)
            if (PlotsFile_GetPathPoint(info, szSection, j, &px, &py))
                pPlot->AddPathPoint(px, py);
        pPlot->AddPathPoint(x, y + PLOT_OWN_POINT_DY);
    }
}

// The "Sprite N" sections into the map sprites, at most nMax; a sprite
// refused (no image) takes no slot. The number made.
int PlotsFile_ReadMapSprites(const CVekInfo& info, CMapSprite* pSprites, int nMax);

// The layout's "HouseModel%i" counts of the player's ([Player Plots], row 0)
// and the town's houses ([Game Plots], row 1), and their "RundownModel%i"
// counts (rows 2 and 3).
void PlotsFile_ReadHouseCounts(const CVekInfo& info, int anCounts[4][HOUSEMODEL_NUM]);
