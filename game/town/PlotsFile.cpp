/*
 * Turns the sections of an information file into bounded counts, path points, map sprites and
 * house counts. The numbers go through PlotsFile_GetInt, so a missing key becomes the caller's
 * default and not an error. The CVekInfo has to be loaded before the readers are called, as they
 * do not load it themselves.
 */
#include "game/town/PlotsFile.h"

#include <string>

#include "game/town/MapSprite.h"
#include "lib/VekRez/VekRez.h"

bool PlotsFile_Load(CVekInfo& info, const char* pDir, const char* pName)
{
    std::string sPath = std::string(pDir) + "/" + pName + ".VKF";
    // Without the archives the answer is false and the info is left as it was.
    return g_pVekRez && info.Load(sPath.c_str(), g_pVekRez);
}

int PlotsFile_GetInt(const CVekInfo& info, const char* pSection, const char* pKey, int nDefault)
{
    return info.GetValInt(pSection, nullptr, nullptr, pKey, nDefault, true);
}

int PlotsFile_GetCount(const CVekInfo& info, const char* pSection, const char* pKey, int nMax)
{
    const int n = PlotsFile_GetInt(info, pSection, pKey, 0);
    // Keeps the callers' loops inside their arrays: with nMax 50, a count of 70 becomes 50 and -3
    // becomes 0.
    return n < 0 ? 0 : (n > nMax ? nMax : n);
}

bool PlotsFile_GetPathPoint(const CVekInfo& info, const char* pSection, int n, int* pX, int* pY)
{
    // Both outputs are written even when the answer is false. A missing key reads as 0, so a gap
    // in the numbering is refused like a point on an axis.
    char szKey[32];
    std::snprintf(szKey, sizeof(szKey), "xPath%i", n);
    *pX = PlotsFile_GetInt(info, pSection, szKey, 0);
    std::snprintf(szKey, sizeof(szKey), "yPath%i", n);
    *pY = PlotsFile_GetInt(info, pSection, szKey, 0);
    // Points beyond the map's range would overflow the trucks' sums.
    return *pX != 0 && *pY != 0 && *pX >= -PLOT_MAX_COORD && *pX <= PLOT_MAX_COORD &&
           *pY >= -PLOT_MAX_COORD && *pY <= PLOT_MAX_COORD;
}

int PlotsFile_ReadMapSprites(const CVekInfo& info, CMapSprite* pSprites, int nMax)
{
    const int nAsked = PlotsFile_GetCount(info, "Sprites", "NumSprites", nMax);
    int nNum = 0;
    char szSection[32];
    for (int i = 1; i <= nAsked; i++)
    {
        std::snprintf(szSection, sizeof(szSection), "Sprite %i", i);
        const char* pImage = info.GetVal(szSection, nullptr, nullptr, "Image", "", true);
        const char* pAni = info.GetVal(szSection, nullptr, nullptr, "Ani", "GAME_CYCLE100", true);
        // The slot moves on only when Init accepts, so section and slot numbers can part: if
        // Sprite 2 of three is refused, Sprite 3 lands in slot 1 and the result is 2.
        if (pSprites[nNum].Init(PlotsFile_GetInt(info, szSection, "x", -999),
                                PlotsFile_GetInt(info, szSection, "y", -999),
                                PlotsFile_GetInt(info, szSection, "z", 0), pImage, pAni, -1))
            nNum++;
    }
    return nNum;
}

void PlotsFile_ReadHouseCounts(const CVekInfo& info, int anCounts[4][HOUSEMODEL_NUM])
{
    char szKey[32];
    for (int m = 0; m < HOUSEMODEL_NUM; m++)
    {
        // Models are numbered from 0 in the keys, unlike the sprite sections, which start at 1.
        std::snprintf(szKey, sizeof(szKey), "HouseModel%i", m);
        anCounts[0][m] = PlotsFile_GetInt(info, "Player Plots", szKey, 0);
        anCounts[1][m] = PlotsFile_GetInt(info, "Game Plots", szKey, 0);
        std::snprintf(szKey, sizeof(szKey), "RundownModel%i", m);
        anCounts[2][m] = PlotsFile_GetInt(info, "Player Plots", szKey, 0);
        anCounts[3][m] = PlotsFile_GetInt(info, "Game Plots", szKey, 0);
    }
}
