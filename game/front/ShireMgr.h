// The shire map: the player's reward village. Up to 45 building plots and
// 52 decorations, read from the shire file, each shown from a career level
// on; the houses animate, the caption box follows the mouse, and a shower
// of rain (or sheep) can fall. g_ShireMgr is the one instance; the shire
// screen drives it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "MacUtils/Win32/WinTypes.h"

class CAni;
class CDynamic;
class CImageSet;
class CSprite;
class CVekInfo;
class CVekGuiMgr;

#define SHIRE_NUM_PLOTS 45
#define SHIRE_NUM_DECORATIONS 52

// Sprites.
#define SHIRE_ANI_ID 5521
#define SHIRE_DECORATION_ID 7101
#define SHIRE_CAPTION_ID 6707
#define SHIRE_CAPTION_Z 2550
#define SHIRE_RAIN_ID 6702
#define SHIRE_RAIN_Z 198
#define SHIRE_RAIN_DROPS 320

// Shown states of a record.
#define SHIRE_NOTSHOWN 0
#define SHIRE_SHOWN 1
#define SHIRE_FADINGIN 2

// One plot or decoration.
struct sShireSprite
{
    int32_t x = 0, y = 0, z = 0;
    int32_t nModel = -1;
    int32_t nShown = SHIRE_NOTSHOWN;
    DWORD dwHouseBrand = 0;
    DWORD dwLandscapeBrand = 0;
    DWORD dwUpgradeBrand = 0;
    DWORD dwAniBrand = 0;
    int32_t nLevel = -1;
    std::string sHoverMsg;
    // 1 left, 2 above, 3 right, 4 below, else centred on the sprite.
    int32_t nHoverDir = -1;
    int32_t nHoverOffset = 0;
    int32_t nHoverOffsetX = 0;
    int32_t nHoverOffsetY = 0;
    std::string sAni;
    std::string sImage;
    int32_t nFrame = -1;
};

class CShireMgr
{
public:
    CShireMgr() { Clear(); }
    ~CShireMgr() { Term(); }

    bool Init();
    bool Term();
    // Forgets the sprite brands (the sprites stay, the layout too).
    void Clear();

    // The shire file; nothing read when it is missing or does not parse.
    void LoadPlots();
    // The same from a file's bytes; false (nothing read) when they do not
    // parse.
    bool LoadPlotsFromText(const char* pText, size_t nSize);

    bool Draw(CVekGuiMgr* pGui);
    void DrawPlotButton(CVekGuiMgr* pGui, int nPlot, bool bFadeIn);
    void DrawMapSprite(CVekGuiMgr* pGui, int nDecoration);
    bool AddAniSprite(int nPlot);
    // Dormant (no caller).
    bool FadeInPlot(CVekGuiMgr* pGui, int nPlot);
    void RemoveBaseSprite(int nPlot);
    void RemoveLandscapeSprite(int nPlot);
    void RemoveUpgradeSprite(int nPlot);
    void RemoveAniSprite(int nPlot);
    void RemoveMapSprite(int nDecoration);

    // The record whose caption applies at the point (plots first), or null.
    sShireSprite* GetHoverMsg(int x, int y);
    CImageSet* GetHouseAniImageSet(int nModel);
    CAni* GetHouseAniAni(int nModel);

    void Update() {}
    bool OnCommand(int) { return false; }

    sShireSprite* GetPlot(int n) { return n >= 0 && n < SHIRE_NUM_PLOTS ? &m_aPlots[n] : nullptr; }
    sShireSprite* GetDecoration(int n)
    {
        return n >= 0 && n < SHIRE_NUM_DECORATIONS ? &m_aDecorations[n] : nullptr;
    }
    int GetLandscapeLevel() const { return m_nLandscapeLevel; }
    int GetUpgradeLevel() const { return m_nUpgradeLevel; }
    // The career level the village shows up to (-1 while level 2 is locked).
    static int GetUnlockedLevel();

private:
    void ReadInfo(const CVekInfo& info);

    sShireSprite m_aPlots[SHIRE_NUM_PLOTS];
    sShireSprite m_aDecorations[SHIRE_NUM_DECORATIONS];
    int32_t m_nLandscapeLevel;
    int32_t m_nUpgradeLevel;
};

extern CShireMgr g_ShireMgr;

// The model's landscaping and upgrade-part sets (loaded first); "_NONE" is
// added for landscaped or upgraded 0.
CImageSet* GetHouseLandscapeImageSet(int nModel, int nLandscaped);
CImageSet* GetHouseUpgradePartImageSet(int nModel, int nUpgradeId, int nUpgraded);

// The caption box shows the record's text; false when the box's pictures
// are missing or the text is empty.
bool MakeSign(CSprite* pBox, sShireSprite* pRecord);

// Rain, or sheep; the drops go as they land once stopped.
void Shire_AddRain(bool bSheep);
void Shire_StopRain();
bool Shire_ExistRain();
// Dormant (no caller).
void Shire_RemoveRain();
extern bool g_bStopShireRain;
extern bool g_bStartShireRain;

int ShirePlotLogic(CDynamic* pObj);
int ShireHouseAniLogic(CDynamic* pObj);
int ShireHoverBarLogic(CDynamic* pObj);
int ShireRainDropLogic(CDynamic* pObj);
// Installs the four logics (start-up).
void ShireMgr_Register();
