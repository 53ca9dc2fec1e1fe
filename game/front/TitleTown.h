// The title screen's self-building town: up to 24 plots read from a plots
// file, starting houses placed from a layout file, jobs that run once the
// first worker truck arrives, the composed picture and each plot's eight
// sprites. A reduced town on the town's houses, jobs, files, picture and
// effects: its own plots, no money, workers, events or saving.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/town/House.h"
#include "game/town/HouseJob.h"
#include "game/town/HouseSprites.h"
#include "game/town/MapDisplay.h"
#include "game/town/MapSprite.h"
#include "game/town/TownTypes.h"

#define TITLE_MAX_PLOTS 24
#define TITLE_MAX_SPRITES 24
#define TITLE_MAX_PATH 100
#define TITLE_MAX_MODEL (HOUSEMODEL_NUM - 1)
#define TITLE_MAX_MAP_COORD 32767
// Sprite ids.
#define TITLE_EXPLO_ID 5509

class CImage;
class CImageSet;
class CAni;
class CSound;
class CTitleMapMgr;
class CTitleMapPlot;
class CVekFuncPointList;
class CVekInfo;
class CSprite;
struct PlotBurst;

struct TitlePoint
{
    int x, y;
};

class CTitleMapPlot
{
public:
    // Its sprites: eight kinds (construct, demolish, state, price, appeal,
    // paint, landscape, ani) in that order with the title's logics.
    CTitleMapPlot();
    bool Init(int nPlotIndex, int nMapX, int nMapY, int nPrime);
    void Term();
    void Clear();
    bool IsValid() const { return m_nPlotIndex >= 0; }
    int GetPlotIndex() const { return m_nPlotIndex; }
    int GetMapX() const { return m_nMapX; }
    int GetMapY() const { return m_nMapY; }
    int GetState() const { return m_nState; }
    DWORD GetStateTime() const { return m_dwStateTime; }
    void SetState(int nState);
    static bool IsValidState(int n) { return n >= 0 && n <= 28; }
    CHouse* GetHouse() { return &m_House; }
    CHouseJob* GetJob() { return &m_Job; }
    CHouseSprites* GetSprites() { return &m_Sprites; }
    int GetHouseModel() const { return m_House.GetModel(); }
    int GetHouseType() const { return m_House.GetType(); }
    int GetOwner() const { return m_House.GetOwner(); }
    bool IsOwned() const { return m_House.IsOwned(); }
    bool IsEmpty() const { return m_House.GetType() == HOUSETYPE_LOT; }
    int GetJobType() const { return m_Job.GetType(); }
    int GetJobData() const { return m_Job.GetData(); }
    bool IsJobStarted() const { return m_Job.IsJobStarted(); }
    int GetJobCompletionPercent() const { return m_Job.GetPercentComplete(); }
    bool IsJobLightning() const { return m_Job.IsLightning(); }
    bool IsJobFarmerType() const { return m_Job.IsFarmerJob(); }
    void IncJobNumDisplayWorkers() { m_Job.IncNumDisplayWorkers(); }
    bool IsJobTypeContinuous() const { return m_Job.IsContiniousJobType(); }
    bool AddPathPoint(int x, int y);
    int GetNumPathPoints() const { return m_nNumPathPoints; }
    TitlePoint GetPathPoint(int i) const;

    void Update();
    bool StartJob();
    bool OnJobCompleted();
    bool StartConstructJob(int nModel);
    bool StartDemolishJob();
    bool StartLandscapeJob();
    bool StartPaintJob(int nColour);
    bool CanStartConstructJob(int nModel) const;
    bool CanStartDemolishJob() const;
    bool CanStartLandscapeJob() const;
    bool CanStartPaintJob() const;

    bool DoHardhatDriveAniForJob();
    bool DoModelConstructAni(int nModel);
    bool DoUpgradeAni();
    bool DoLandscapeAni();
    bool DoPaintAni();
    bool DoSoldAni();
    bool DoCollectRentAni();
    bool DoSplashAni();
    bool DoBuy();

    static CSound* GetJobSound(int nType);
    bool PlayJobSoundLoop(int nVolume);
    bool FadeJobSoundLoopToVolume(int nVolume, unsigned long dwMs);
    static bool StopJobSoundLoop(int nType, bool bFade);
    bool StopJobSoundLoopIfLastOne(int nType, bool bFade);

private:
    bool StartAnyJob(int nType, int nData, DWORD dwDuration, int nState);
    // The model's picture size and offset, with defaults.
    void ModelRect(int nModel, int nW, int nH, int nOff, int* pW, int* pH, int* pOff) const;
    // The town's burst over the house's picture; its glow.
    CSprite* AddBurst(const PlotBurst& b);

    int m_nPlotIndex;
    int m_nMapX, m_nMapY;
    int m_nState;
    DWORD m_dwStateTime;
    CHouse m_House;
    CHouseJob m_Job;
    CHouseSprites m_Sprites;
    TitlePoint m_aPath[TITLE_MAX_PATH];
    int m_nNumPathPoints;
};

class CTitleMapMgr
{
public:
    CTitleMapMgr() { Clear(); }
    ~CTitleMapMgr();
    bool Init(bool bWithButtons);
    void Term();
    void Clear();
    bool IsValid() const { return m_nNumPlots > 0; }
    int GetNumPlots() const { return m_nNumPlots; }
    CTitleMapPlot* GetPlotAtIndex(int n);
    CTitleMapPlot* GetFirstPlot();
    CTitleMapPlot* GetNextPlot();
    bool ExistPlot(const CTitleMapPlot* p) const;
    void Update();
    void DrawIfDirty();
    bool Draw(bool bRedrawPlots);
    bool DrawPlotToScreen(CTitleMapPlot* pPlot);
    // The town's pictures and its decoration sprites' sets.
    bool OnScreenChange();
    bool OnRestore();
    void StopLoopingSounds();
    bool OnLButtonDown(int, int) { return true; }
    bool OnMouseMove(int, int) { return true; }
    bool OnLButtonUp(int, int) { return false; }
    const char* GetTheme() const { return m_Display.GetTheme(); }
    const char* GetHouseImageSet() const { return m_Display.GetHouseImageSet(); }
    const char* GetCommonHouseImageSet() const { return m_Display.GetCommonHouseImageSet(); }
    CMapDisplay& GetDisplay() { return m_Display; }
    // A plot's building into the target (with a clip, only what falls
    // inside it).
    bool DrawPlot(CTitleMapPlot* pPlot, CImage* pTarget, const RECT* pClip = nullptr);

    bool InitPlotHouse(CTitleMapPlot* pPlot, int nModel, int nOwner);
    bool InitPlotHouse(int nPlotIndex, int nModel, int nOwner);
    CTitleMapPlot* AddPlot(int x, int y, int nPrime);

    // The plots and layout from their files' text (tests, fuzzing and the
    // archive readers share these); false when the text does not parse.
    bool InitPlotsFromText(const char* pText, size_t nSize);
    bool InitLayoutFromText(const char* pText, size_t nSize);
    bool InitPlots(const char* pName);
    bool InitLayout(const char* pName);
    int GetShuffledIndex(int i) const { return m_anShuffled[i]; }
    int GetNumMapSprites() const { return m_nNumMapSprites; }
    const CMapSprite& GetMapSprite(int i) const { return m_aMapSprites[i]; }

    int GetNumJobs(int nType) const;
    int GetNumTotalJobs() const;
    int GetNumTotalJobsExceptContinuous() const;
    int GetNumPlotsInState(int nState) const;
    int GetNumPlotsInStateAndModel(int nState, int nModel) const;
    int GetNumGameHouseModelForSale(int nModel) const;
    int GetNumPlotsOfType(int nType) const;
    int GetNumEmptyPlots() const;
    int GetNumPlotsEx(int nState, int nOwner, int nType) const;

    CTitleMapPlot* GetRandomPlotEx(int nState, int nOwner, int nType);
    CTitleMapPlot* GetRandomPlotEx(int nState, int nOwner);
    CTitleMapPlot* GetRandomPlotEx2(int nState, int nOwner, int nModel);
    CTitleMapPlot* GetRandomHouseOrBuildingPlot(int nState, int nOwner);
    CTitleMapPlot* GetRandomEmptyPlot();
    CTitleMapPlot* GetRandomUnownedPlot(bool bExcludeEmpty);
    CTitleMapPlot* GetMapPlotForHouse(const CHouse* pHouse);
    CTitleMapPlot* GetPlotWithJobType(int nType);
    CTitleMapPlot* GetPlotNearPoint(int x, int y);

    CImageSet* GetHouseAniImageSet(int nModel) { return m_Display.GetHouseAniImageSet(nModel); }
    CImageSet* GetHouseDemolishImageSet(int nModel)
    {
        return m_Display.GetHouseDemolishImageSet(nModel);
    }
    CImageSet* GetHouseConstructImageSet(int nModel)
    {
        return m_Display.GetHouseConstructImageSet(nModel);
    }
    // The landscaping of the player's house, or the town's ("_NONE").
    CImageSet* GetHouseLandscapeImageSet(int nModel, int nOwner)
    {
        return m_Display.GetHouseLandscapeImageSet(nModel, nOwner);
    }
    CImageSet* GetHousePaintImageSet(int nModel) { return m_Display.GetHousePaintImageSet(nModel); }
    CAni* GetHouseAniAni(int nModel);
    static int GetRandomTheme();

private:
    bool ReadPlots(const CVekInfo& info);
    bool PlaceLayout(const CVekInfo& info);
    // After the plot's box was erased: the plot, and what the other plots'
    // buildings had in its box, drawn again in index order.
    bool DrawPlotInBox(CTitleMapPlot* pPlot);
    template <typename F>
    CTitleMapPlot* PickRandom(F match);

    int m_nNumPlots;
    CTitleMapPlot m_aPlots[TITLE_MAX_PLOTS];
    int m_anShuffled[TITLE_MAX_PLOTS];
    int m_nIterator;
    // Dormant (written, never read).
    int m_anIndexes[2];
    CMapDisplay m_Display;
    bool m_bDirty;
    int m_nNumMapSprites;
    CMapSprite m_aMapSprites[TITLE_MAX_SPRITES];
};

extern CTitleMapMgr g_TitleMapMgr;

// The truck's path from a start time; null without a plot or path points.
CVekFuncPointList* TitleCreateHardhatDriveProjectile(DWORD dwStart, CTitleMapPlot* pPlot);

// Tools: told of each job started ("start") and completed ("done") with the
// plot, job type and job data; null: nothing.
extern void (*g_pfnTitleTrace)(const char* pKind, int nPlot, int nType, int nData);

// The town's eighteen logics into the logic table.
void TitleTown_Register();
// Forgets the themes drawn, as at the program's start.
void TitleTown_ForgetRun();
