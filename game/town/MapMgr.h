// The town of one level: up to 24 plots, up to 24 map sprites, the random
// plot order the event pickers walk, the selected and hovered plot and the
// town picture. Built from a plots file (plot points, truck paths, map
// sprites) and a layout file (which model stands where). g_MapMgr is the one
// town; it answers the buildings' and the player's questions.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/town/MapDisplay.h"
#include "game/town/MapPlot.h"
#include "game/town/MapSprite.h"
#include "game/town/TownLink.h"

class CVekInfo;
class CPlayer;
class CImageSet;
class CAni;

#define MAPMGR_MAX_PLOTS 24
#define MAPMGR_MAX_SPRITES 24
// The markers of the selected and the hovered plot.
#define MAPMGR_SELECTION_SPRITE_ID 5304
#define MAPMGR_HOVER_SPRITE_ID 5305

// Size of the town's save record.
#define MAPMGR_RECORD_SIZE                                                                         \
    (4 + MAPMGR_MAX_PLOTS * MAPPLOT_RECORD_SIZE + 4 + MAPMGR_MAX_SPRITES * MAPSPRITE_RECORD_SIZE + \
     12 + 4 * MAPMGR_MAX_PLOTS + 8 + MAPDISPLAY_RECORD_SIZE)

class CMapMgr : public CTownLink
{
public:
    CMapMgr() { Clear(); }
    // Nothing is left to stop at the program's end.
    ~CMapMgr() override { Clear(); }

    // The level's town: Term, the plots, the layout, the picture. False when
    // a name is null or a step fails (the town stays as far as it got).
    bool Init(const char* pTheme, const char* pMapImage, const char* pPlots, const char* pLayout);
    // The plots file "MAPS_PLOTS/NAME" and the layout file
    // "MAPS_TRACKS_TRACK<track>_LAYOUTS/NAME", type VKF, through the resource access.
    bool InitPlots(const char* pName);
    bool InitLayout(const char* pName);
    // The same from files already read.
    bool InitPlotsFromInfo(const CVekInfo& info);
    bool InitLayoutFromInfo(const CVekInfo& info);
    void Clear();
    void Term();

    // Appends a plot at a map point of 1-32,767, last in the random order;
    // null when refused.
    CMapPlot* AddPlot(int x, int y, int nPrime);
    bool InitPlotHouse(int nPlot, int nModel, int nOwner, bool bRundown, bool bPrime);
    bool InitPlotHouse(CMapPlot* pPlot, int nModel, int nOwner, bool bRundown, bool bPrime);

    // Every plot in index order.
    void Update();
    // The picture: composed again (with the flag) and put on the screen,
    // then the bar draws; nothing while the town or its picture is not set up.
    bool Draw(bool bRecompose);
    // Draw(true) when the dirty flag is set; the flag is cleared.
    void DrawIfDirty();
    // One plot's look changed: its box erased, drawn and copied to the
    // screen, stopping at the first failure.
    bool DrawPlotToScreen(CMapPlot* pPlot);
    bool DrawBottomBarArea() { return m_MapDisplay.DrawBottomBarArea(); }
    // The engine's surfaces were lost, or the screen mode changed.
    // The town's pictures and its decoration sprites' sets.
    bool OnRestore();
    bool OnScreenChange();
    void SetDirty() { m_bDirty = true; }

    int GetNumPlots() const { return m_nNumPlots; }
    CMapPlot* GetPlotAtIndex(int i);
    const CMapPlot* GetPlotAtIndex(int i) const;
    int GetIndexForPlot(const CMapPlot* pPlot) const;
    bool ExistPlot(const CMapPlot* pPlot) const { return GetIndexForPlot(pPlot) >= 0; }
    const int* GetSequenceArray() const { return m_aSequence; }
    bool IsValid() const { return m_nNumPlots > 0; }
    CMapPlot* GetFirstPlot();
    CMapPlot* GetNextPlot();
    int GetSelectedPlotIndex() const { return m_nSelectedPlot; }
    int GetHoverPlotIndex() const { return m_nHoverPlot; }
    // Sets the index alone: a live plot or -1; false, changing nothing, otherwise.
    bool SetSelectedPlotIndex(int nPlot);
    int GetNumMapSprites() const { return m_nNumMapSprites; }
    const CMapSprite* GetMapSprite(int i) const;
    const CMapDisplay& GetMapDisplay() const { return m_MapDisplay; }
    CMapDisplay& GetMapDisplay() { return m_MapDisplay; }
    const char* GetTheme() const { return m_MapDisplay.GetTheme(); }
    const char* GetHouseImageSet() const { return m_MapDisplay.GetHouseImageSet(); }
    const char* GetCommonHouseImageSet() const { return m_MapDisplay.GetCommonHouseImageSet(); }

    // Stops the job sound loops of every job type that has one.
    void StopLoopingSounds();

    // House image sets of the town's theme, loaded on demand; null when missing.
    CImageSet* GetHouseHarvestImageSet(int nModel);
    CImageSet* GetHouseSmokeImageSet(int nModel);
    CImageSet* GetHousePaintImageSet(int nModel);
    CImageSet* GetHouseRestoreImageSet(int nModel);
    CImageSet* GetHouseAniImageSet(int nModel);
    CImageSet* GetHouseDemolishImageSet(int nModel);
    CImageSet* GetHouseConstructImageSet(int nModel);
    CImageSet* GetHouseLandscapeImageSet(int nModel, int nOwner);
    CImageSet* GetHouseUpgradePartImageSet(int nModel, int nUnused, int nOwner);
    CAni* GetHouseAniAni(int nModel);

    void SetIgnoreMouseEvents() { m_bIgnoreMouseEvents = true; }
    void ClearIgnoreMouseEvents() { m_bIgnoreMouseEvents = false; }
    bool IsIgnoreMouseEvents() const { return m_bIgnoreMouseEvents; }
    void SetNoSelectOnAllPlots();
    void ClearNoSelectOnAllPlots();

    // Mouse: the plot under a point (null for none), and the handlers; clicks
    // below y 599 belong to the bar.
    CMapPlot* GetPlotNearPoint(int x, int y);
    bool OnLButtonDown(unsigned int nFlags, int x, int y);
    bool OnLButtonUp(unsigned int nFlags, int x, int y) { return false; }
    bool OnMouseMove(unsigned int nFlags, int x, int y);

    // Selection and hover (plots of another town are ignored). Selecting
    // fades the job sound loops, plays the cue and opens a waiting card.
    void SetSelectedPlot(CMapPlot* pPlot);
    void ClearSelectedPlot();
    CMapPlot* GetSelectedPlot() { return GetPlotAtIndex(m_nSelectedPlot); }
    CMapPlot* GetHoverPlot() { return GetPlotAtIndex(m_nHoverPlot); }
    void SetHoverPlot(CMapPlot* pPlot);
    void ClearHoverPlot() { m_nHoverPlot = -1; }
    bool AddSelectionSprite();
    bool AddHoverSprite();
    void RemoveSelectionSprite();
    void RemoveHoverSprite();
    // The bar menu that fits the plot, opened at once or on the next dispatch.
    bool SetBarMenuForPlot(CMapPlot* pPlot, bool bDeferred);
    // The menu type SetBarMenuForPlot opens; 0 for none.
    static int GetBarMenuTypeForPlot(const CMapPlot* pPlot);

    // The plots the events strike and the tutorial and cheats pick; null
    // when none qualifies. Random picks draw from the town generator.
    CMapPlot* GetDamagePlotForPlayer();
    CMapPlot* GetDamagePlotForPlayer_ForceEx(DWORD dwMinStateTime);
    CMapPlot* GetDamagePlotForPlayer_Force() { return GetDamagePlotForPlayer_ForceEx(1); }
    CMapPlot* GetHarvestPlotForPlayer();
    CMapPlot* GetHarvestPlotForPlayer_ForceEx(DWORD dwMinStateTime);
    CMapPlot* GetHarvestPlotForPlayer_Force() { return GetHarvestPlotForPlayer_ForceEx(1); }
    CMapPlot* GetOfferPlotForPlayer();
    CMapPlot* GetPlotToTax(DWORD dwMinExistTime, DWORD dwMinStateTime);
    CMapPlot* GetPlotToMail(DWORD dwMinStateTime);
    CMapPlot* GetRandomPlotEx4(int nState, int nOwner, const int* pTypes, int nNumTypes,
                               DWORD dwMinStateTime, DWORD dwMinExistTime);
    CMapPlot* GetPlotToSmoke(DWORD dwMinExistTime, DWORD dwMinStateTime);
    CMapPlot* GetPlotToRowdy(DWORD dwMinExistTime, DWORD dwMinStateTime);
    CMapPlot* GetPlotToMedic(DWORD dwMinExistTime, DWORD dwMinStateTime);
    CMapPlot* GetRandomPlotEx3(int nState, int nOwner, int nType, DWORD dwMinStateTime);
    CMapPlot* GetRandomPlotEx(int nState, int nOwner, int nType);
    CMapPlot* GetRandomPlotEx(int nState, int nOwner);
    CMapPlot* GetRandomPlotEx2(int nState, int nOwner, int nModel);
    CMapPlot* GetRandomPaintedPlot(int nModel, int nOwner);
    CMapPlot* GetRandomUnownedPlot(bool bSkipEmpty);
    CMapPlot* GetRandomEmptyPlot();

    // Counts over the live plots.
    int GetNumPlotsInState(int nState) const;
    int GetNumPlotsInStateAndModel(int nState, int nModel) const;
    int GetNumPlotsStateModel(int nState, int nModel) const;
    // Dormant (no caller).
    int GetNumPlotsStateOwnerModel(int nState, int nOwner, int nModel) const;
    int GetNumPlotsEx(int nState, int nOwner, int nType) const;
    // Dormant (no caller).
    int GetNumPlotsEx2(int nState, int nType) const;
    int GetNumPlotsOfType(int nType) const;
    int GetNumEmptyPlots() const;
    int GetNumPrimePlots() const;
    int GetNumPrimePlotsOwnedByPlayer() const;
    int GetNumPrimePlotsOwnedByGame() const;
    // Dormant (no caller).
    int GetNumPlotsWithLightning() const;
    int GetNumHouseModelOwnedByPlayer(const CPlayer* pPlayer, int nModel) const;
    int GetNumPrimeHouseModelOwnedByPlayer(int nModel) const;
    int GetNumHouseModelOwnedByGame(int nModel) const;
    int GetNumGameHouseModelForSale(int nModel) const;
    int GetNumGameHouseModelForSale(int nModel, bool bRundown) const;
    int GetNumRundownHouses() const;
    int GetNumRundownHousesOwnedByGame() const;
    int GetNumLandscapedModels(int nModel) const;
    int GetNumLandscapedType(int nType) const;
    int GetNumPaintedModels(int nModel, int nColor) const;
    int GetNumDonatingBanks() const;
    int GetNumHousesWithoutMinAppeal(int nMin, bool bPlayerOnly) const;
    int GetNumHouseModelsWithAppeal(int nModel, int nMin) const;
    int GetNumHousesWithNegativeAppeal(bool bPlayerOnly) const;
    int GetNumHouseTypeOwnedByPlayer(const CPlayer* pPlayer, int nType, int nLevel) const;
    int GetNumPlayerHouseTypeWithUpgradeLevelOrBetter(int nType, int nLevel) const;
    // Dormant (no caller).
    int GetNumPlayerHouseTypeWithUpgradeLevel(int nType, int nLevel) const;
    int GetNumPlayerHouseModelsWithUpgradeLevelOrBetter(int nModel, int nLevel) const;
    int GetNumPlayerHouseModelsWithUpgradeLevel(int nModel, int nLevel) const;
    int GetNumPlayerHousesWithUpgradeLevel(int nLevel) const;
    int GetNumJobs(int nJobType) const;
    int GetNumTotalJobs() const;
    int GetNumTotalJobsExceptContinuous() const;
    int GetNumJobsWithTypeAndData(int nJobType, int nData) const;

    // Tests and lookups.
    bool IsHouseModelOwnedByPlayer(const CPlayer* pPlayer, int nModel) const;
    bool GetSpeedyService() const;
    CMapPlot* GetPlotWithJobType(int nJobType);
    CMapPlot* GetRundownHouseForSale();
    CMapPlot* GetMapPlotForHouse(const CHouse* pHouse);
    int GetOfferLessLowBallSalePoints(const CMapPlot* pPlot) const;
    // Dormant (no caller).
    int GetNumParksTouchingPlayerOwnedHouses() const;
    // Dormant (no caller).
    void DumpPlots() const;

    // Appeal.
    static int GetAppealForModel(int nModel);
    static int GetAppealForPlot(const CMapPlot* pPlot);
    static bool GetPlotAdjustedCenterCoord(const CMapPlot* pPlot, int& x, int& y);
    int FillArrayWithTouchingPlots(const CMapPlot* pPlot, CMapPlot** ppOut, int nRadius);
    int CalculateNeighborhoodAppeal();

    // Rent and worth.
    int GetIncomeBonus(const CPlayer* pPlayer, int nAmount) const;
    int GetCollectableRentForPlayer(const CPlayer* pPlayer) const;
    int GetPotentialRentForPlayer(const CPlayer* pPlayer) const;
    // The potential rent once every flood and outage is over, as the money
    // tab shows it: a troubled house pays nothing until then, and after it
    // pays at the appeal its trouble took away.
    int GetRentOnceTroublesEndForPlayer(const CPlayer* pPlayer) const;
    int DoRentCollectionAnis(const CPlayer* pPlayer);
    int CalculateCollectablePlayerNetWorth() const;
    int CalculatePotentialPlayerNetWorth() const;
    // The level-end flight of the player's values; the number that fly.
    int DoAddEarningsSequence();

    // The town as the buildings and the player ask it.
    bool IsPlotPrime(int nPlot) override;
    bool IsPlotSelected(int nPlot) override { return nPlot >= 0 && nPlot == m_nSelectedPlot; }
    int GetPlotState(int nPlot) override;
    void SetPlotState(int nPlot, int nState) override;
    void DoPlotCompoundAni(int nPlot) override;
    DWORD GetPlotJobTime(int nPlot) override;
    void EndPlotJob(int nPlot) override;
    bool CanStartUpgradeJob(int nPlot, int nSlot, int nVariant) override;
    int GetNumWorkersOnJobs(int nOwner) override;
    int GetNumFarmersOnJobs(int nOwner) override;
    bool IsHouseModelOwnedByPlayerEx(int nModel) override;
    int GetNumHouseModelOwnedByPlayer(int nModel) override;
    int GetNumHousesOwned(int nType, int nMinLevel) override;
    int GetCollectableRentForPlayer() override;
    void DoRentCollectionAnis() override;
    void SetEventMinTimers(DWORD dwMs) override;

    // The 31,676-byte record. Load checks it whole first and refuses a
    // damaged one, changing nothing (the reason in Town_GetLoadError).
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    int m_nNumPlots;
    CMapPlot m_aPlots[MAPMGR_MAX_PLOTS];
    int m_aSequence[MAPMGR_MAX_PLOTS];
    int m_nIterPlot;
    int m_nSelectedPlot;
    int m_nHoverPlot;
    CMapDisplay m_MapDisplay;
    bool m_bDirty;
    bool m_bIgnoreMouseEvents;
    int m_nNumMapSprites;
    CMapSprite m_aMapSprites[MAPMGR_MAX_SPRITES];

private:
    const unsigned char* Read(const unsigned char* p);
    // The player's potential rent and its income bonus; with bOnceTroublesEnd
    // each troubled house counts as it pays once its trouble is over.
    int SumPotentialRent(const CPlayer* pPlayer, bool bOnceTroublesEnd) const;
    // A random plot among those the test accepts, gathered in index order.
    template <typename Test>
    CMapPlot* GetRandomPlot(Test test);
    // In the random order, the plot longest in PLOTSTATE_NORMAL (at least the minimum)
    // among those the test accepts; on equal time, with bModelTies, the
    // higher model replaces.
    template <typename Test>
    CMapPlot* GetLongestAtRest(DWORD dwMinStateTime, bool bModelTies, Test test);
    bool IsPlayerHouse(const CMapPlot& plot) const
    {
        return IsOwnedByPlayer(plot) && plot.GetHouseType() == HOUSETYPE_HOUSE;
    }
    // Term without stopping the sounds.
    void TermParts();
    // The map sprites' engine sprites made again (a new plots file or a
    // loaded town).
    void RemoveMapSpriteSprites();
    bool IsOwnedByPlayer(const CMapPlot& plot) const { return plot.GetOwner() == OWNER_PLAYER; }
};

extern CMapMgr g_MapMgr;
