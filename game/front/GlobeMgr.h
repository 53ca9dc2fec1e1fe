// The globe map: a track's map points read from its globe file, a pin per
// level that the profile may see (its look by the level's status), the
// marker on the selected level, a pin that drops in from the top, and the
// logic of level buttons in pages of five with a glow on the hovered one.
// g_GlobeMgr is the one instance; the globe screen drives it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "MacUtils/Win32/WinTypes.h"
#include "game/front/FrontCommands.h"
#include "game/levels/LevelIdentity.h"

class CDynamic;
class CImage;
class CVekGuiMgr;

#define GLOBE_MAX_PLOTS 50
// Pins exist for levels 0 to 49.
#define GLOBE_MAX_PINS 50

// Sprites.
#define GLOBE_PIN_ID 7101
#define GLOBE_PIN_Z 15
#define GLOBE_MARKER_ID 6703
#define GLOBE_GLOW_ID 6704
#define GLOBE_MARKER_Z 2550
#define GLOBE_DATA_ID 6705

// A pin's logic data: slot 0 the drop state, 1 and 2 the target point.
#define GLOBE_PIN_STANDING 0
#define GLOBE_PIN_WAITING 1
#define GLOBE_PIN_TOLD 2
#define GLOBE_PIN_FALLING 3

class CGlobeMgr
{
public:
    CGlobeMgr() { Clear(); }
    ~CGlobeMgr() { Term(); }

    // False only for a null GUI manager.
    bool Init(CVekGuiMgr* pGuiMgr, bool bSelectLevel);
    // Removes the pins, then Clear.
    void Term();
    void Clear();

    // The globe file of g_Level.Chosen.nTrack; the table stays as it was on any failure.
    void LoadPlots();
    // The same from a file's bytes; false (table unchanged) when they do not
    // parse.
    bool LoadPlotsFromText(const char* pText, size_t nSize);

    int Draw();
    void DrawLevelPin(int nLevel);
    void RemoveLevelPin(int nLevel);
    void DropLevelPin(int nLevel);
    bool IsPinDropped(int nLevel);
    void SetDropPin(bool b) { m_bDropPin = b; }
    bool GetDropPin() const { return m_bDropPin; }
    void SetSelectedLevel(int nLevel);
    int GetCurLevel() const { return m_nCurLevel; }
    bool IsSelectLevel() const { return m_bSelectLevel; }
    bool IsDoingIntro() const { return false; }
    int Update();
    void RedrawHover(int nId);
    bool OnCommand(int nId);
    CVekGuiMgr* GetGuiMgr() const { return m_pGuiMgr; }

    // The point of a level (plot numbers 1 to 50); false outside the table.
    bool GetPlotPoint(int nLevel, int* pX, int* pY) const;
    int GetPlotDir(int nLevel) const;
    void GetShirePoint(int* pX, int* pY) const;
    int GetNumPlots() const { return m_nNumPlots; }
    DWORD GetPinBrand(int nLevel) const;

    int LevelDialog_GetLevelFromPageRow(int nPage, int nRow) const;
    int LevelDialog_GetPageForLevel(int nLevel) const;
    bool LevelDialog_IsLevelOnPage(int nLevel, int nPage, int* pRow) const;
    // Dormant (no caller).
    int LevelDialog_GetLevelStatusFromPageRow(int nPage, int nRow) const;
    void LevelDialog_AdjustGuiButton(int nPage, int nRow);
    void LevelDialog_AdjustGuiButtons();
    void LevelDialog_ChangePage(int nPage);
    void SetPage(int nPage);
    void SetPageForLevel(int nLevel);
    void NextPage();
    void PrevPage();
    static int GetCurPage();
    void SetButtonIgnoreFlag(int nRow);
    // Dormant (no caller).
    void SetAllButtonIgnoreFlags();
    void ClearAllButtonIgnoreFlags();
    bool CreateButtonImage(CImage* pImage, int nFrame, bool bSelected, const char* pText);

private:
    // The pin's image set: loaded from the archive folder of its name when
    // it is not yet.
    static bool LoadPinSet(const char* pName);

    int32_t m_xShire, m_yShire;
    int32_t m_nNumPlots;
    // Index n - 1 holds plot n.
    int32_t m_anPlotX[GLOBE_MAX_PLOTS];
    int32_t m_anPlotY[GLOBE_MAX_PLOTS];
    int32_t m_anPlotDir[GLOBE_MAX_PLOTS];
    CVekGuiMgr* m_pGuiMgr;
    bool m_bSelectLevel;
    int32_t m_nCurLevel;
    DWORD m_adwPinBrands[GLOBE_MAX_PINS];
    bool m_bDropPin;
};

extern CGlobeMgr g_GlobeMgr;

// Dormant (no caller): draws a text into an image; false for a null image
// or text.
bool CreateInfoImage(CImage* pImage, const char* pText, int, int);

// The globe's logics; GlobeCloudLogic is not registered.
int GlobePinLogic(CDynamic* pObj);
int GlobeButtonMarkerLogic(CDynamic* pObj);
int GlobeButtonGlowLogic(CDynamic* pObj);
int GlobeLevelData(CDynamic* pObj);
int GlobeAwardLogic(CDynamic* pObj);
int GlobeGiftLogic(CDynamic* pObj);
// Dormant (no caller).
int GlobeCloudLogic(CDynamic* pObj);
// The award's logic is not in the start-up table: registered with the
// engine the first time an award is shown.
bool GlobeMgr_RegisterAwardLogic();
// Installs the table's globe logics (start-up).
void GlobeMgr_Register();
