// One plot of the town: where it lies, its building, its one job, its sprites,
// the path the worker trucks drive to it, and its state machine of 29 states.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/town/House.h"
#include "game/town/HouseJob.h"
#include "game/town/HouseSprites.h"
#include "game/town/TownTypes.h" // PLOTSTATE_*, the sprite ids

#define PLOT_MAX_PATH_POINTS 100
// Map points lie in 1 .. this; path points within +- this, but for the
// plot's own point at the end, 40 below its map point.
#define PLOT_MAX_COORD 32767
#define PLOT_OWN_POINT_DY 40

// Size of the fixed part of a plot's record, and of the whole record.
#define MAPPLOT_FIXED_SIZE 856
#define MAPPLOT_RECORD_SIZE                                                                        \
    (MAPPLOT_FIXED_SIZE + HOUSE_RECORD_SIZE + HOUSEJOB_RECORD_SIZE + HOUSESPRITES_RECORD_SIZE)

// Timings of the plot's expiries, in ms.
#define PLOT_OFFER_LAPSE_MS 25000
#define PLOT_UNSOLD_MS 40000
#define PLOT_UNSOLD_PRIME_MS 60000
#define PLOT_ROYALTY_LAPSE_MS 29999
#define PLOT_HARVEST_LAPSE_MS 30000
#define PLOT_ROYALTY_MAX_WAIT_MS 120000

// The property market's sale points of a plot: each other plot for sale
// counts, one of the same model double. The owner takes an offer-less bid
// at PLOT_OFFERLESS_NEEDS points or more, a low ball at PLOT_LOWBALL_NEEDS.
#define PLOT_SALEPOINTS_OTHER 1
#define PLOT_SALEPOINTS_SAMEMODEL 2
#define PLOT_OFFERLESS_NEEDS 2
#define PLOT_LOWBALL_NEEDS 4

// The sale points the last refused offer-less or low-ball bid lacked, kept
// for the tip manager until it explains the refusal; 0: none.
extern int g_nOfferLessRefusedShort;
extern int g_nLowBallRefusedShort;

struct PlotPoint_struct
{
    int x;
    int y;
};

class CMapPlot
{
public:
    CMapPlot() { Clear(); }
    ~CMapPlot() { Term(); }

    // Refuses a negative index or a map coordinate below 1.
    bool Init(int nPlotIndex, int nMapX, int nMapY, int nPrime);
    void Clear();
    void Term();
    bool IsValid() const { return m_nPlotIndex >= 0; }

    // False when the path is full.
    bool AddPathPoint(int x, int y);
    int GetNumPathPoints() const { return m_nNumPathPoints; }
    // Null outside the points in use.
    const PlotPoint_struct* GetPathPoint(int i) const;
    int GetMapX() const { return m_nMapX; }
    int GetMapY() const { return m_nMapY; }
    int GetPlotIndex() const { return m_nPlotIndex; }

    // States outside 0-28 are ignored. Leaving for sale for idle takes 10 s
    // off the damage and harvest clocks; idle from any other state restarts
    // them. The state time restarts, the bar is told.
    void SetState(int nState);
    // Stores the state alone.
    void SetStateSpecial(int nState) { m_nState = nState; }
    int GetState() const { return m_nState; }
    DWORD GetStateTime() const { return m_dwStateTime; }
    // The display name of the state; empty for states without one.
    const char* GetStateName() const;
    static const char* GetStateName(int nState);
    // The text key of a state's name; null for states without one.
    static const char* GetStateKey(int nState);
    static bool IsValidState(int nState) { return nState >= 0 && nState < PLOTSTATE_NUM; }
    bool SetHouseDamage(int nCategory, int nType);

    CHouse* GetHouse() { return &m_House; }
    const CHouse* GetHouse() const { return &m_House; }
    int GetHouseModel() const { return m_House.GetModel(); }
    int GetHouseType() const { return m_House.GetType(); }
    int GetHouseAppeal() const { return m_House.GetAppeal(); }
    int GetOwner() const { return m_House.GetOwner(); }
    bool IsOwned() const { return m_House.IsOwned(); }
    bool IsEmpty() const { return GetHouseType() == HOUSETYPE_LOT; }
    bool IsForSale() const
    {
        return m_nState == PLOTSTATE_FORSALE || m_nState == PLOTSTATE_OFFERTOBUY;
    }
    bool HasHarvest() const { return m_nState == PLOTSTATE_HARVESTREADY; }
    int GetValue() const { return m_House.GetValue(0); }
    int GetLowBallPrice() const { return m_House.GetLowBallPrice(); }
    int GetOfferLessPrice() const { return m_House.GetOfferLessPrice(); }
    // Dormant (no caller).
    // "You", "Privately owned", or empty.
    const char* GetOwnerName() const;

    bool IsPrime() const { return m_nPrime > 0; }
    int GetPrime() const { return m_nPrime; }
    void SetPrime(int nPrime) { m_nPrime = nPrime; }
    bool IsNoSelect() const { return m_bNoSelect; }
    void SetNoSelect() { m_bNoSelect = true; }
    void ClearNoSelect() { m_bNoSelect = false; }
    DWORD GetNoSellTime() const { return m_dwNoSellTime; }
    void SetNoSellTime(DWORD dwMs) { m_dwNoSellTime = dwMs; }
    DWORD GetDamageTime() const { return m_dwDamageTime; }
    DWORD GetHarvestTime() const { return m_dwHarvestTime; }
    DWORD GetDamageInterval() const { return m_dwDamageInterval; }
    DWORD GetHarvestInterval() const { return m_dwHarvestInterval; }
    // How far the damage and harvest clocks have run past their intervals.
    DWORD GetDamageOverTime() const
    {
        return m_dwDamageTime >= m_dwDamageInterval ? m_dwDamageTime - m_dwDamageInterval : 0;
    }
    DWORD GetHarvestOverTime() const
    {
        return m_dwHarvestTime >= m_dwHarvestInterval ? m_dwHarvestTime - m_dwHarvestInterval : 0;
    }

    // The job.
    CHouseJob* GetJob() { return &m_Job; }
    int GetJobType() const { return m_Job.GetType(); }
    int GetJobData() const { return m_Job.GetData(); }
    int GetJobData2() const { return m_Job.GetData2(); }
    DWORD GetJobTime() const { return m_Job.GetTime(); }
    void TermJob() { m_Job.Term(); }
    bool IsJobInProgress() const { return m_Job.IsValid(); }
    bool IsJobStarted() const { return m_Job.IsJobStarted(); }
    bool IsJobTypeContinuous() const { return m_Job.IsContiniousJobType(); }
    bool IsJobServiceType() const { return m_Job.IsServiceJob(); }
    bool IsJobFarmerType() const { return m_Job.IsFarmerJob(); }
    bool IsJobLightning() const { return m_Job.IsLightning(); }
    int GetNumJobWorkers() const;
    int GetNumJobFarmers() const;
    int GetNumDisplayJobWorkers() const { return m_Job.GetNumDisplayWorkers(); }
    int IncJobNumDisplayWorkers() { return m_Job.IncNumDisplayWorkers(); }
    int GetJobCompletionPercent() const { return m_Job.GetPercentComplete(); }
    float GetJobCompletionPercentFloat() const { return m_Job.GetPercentCompleteFloat(); }
    // Starts the job's clock (true at once when it runs): the start cue, the
    // job's sound loop at full volume, a new construction drawn.
    bool StartJob();
    // The continuous jobs: a bank-type building's interest, a shop's profit;
    // 30 s each, no staff, started at once (with that much time done).
    bool StartInterestJob();
    bool StartProfitJob(DWORD dwTimeDone = 0);
    // The completed job's effect, its earnings, statistics and cues; the job
    // ends, the appeal is counted again and the plot is idle (a shop already
    // idle keeps its clocks); continuous jobs start their next cycle.
    bool OnJobCompleted();
    // The harvest's reward: 1 money, 2 materials, 0 none.
    int GetHarvestJobReward(int& nAmount) const;

    // What each job needs (false when the model has no record), whether it
    // can start now, and the starter: staff occupied, materials or money
    // taken, the working state, the vehicles sent.
    bool GetRepairJobResources(int nDamageType, int& nWorkers, int& nMaterials,
                               int& nSeconds) const;
    bool GetUpgradeJobResources(int nSlot, int nVariant, int& nWorkers, int& nMaterials,
                                int& nSeconds) const;
    bool GetConstructJobResources(int nModel, int& nWorkers, int& nMaterials, int& nSeconds) const;
    bool GetDemolishJobResources(int& nWorkers, int& nSeconds) const;
    bool GetInspectionJobResources(int& nWorkers, bool& bHaveCarpenter, int& nSeconds) const;
    bool GetPaintJobResources(int& nWorkers, int& nMaterials, int& nSeconds) const;
    bool GetLandscapeJobResources(int& nWorkers, int& nMaterials, bool& bHaveStoneMason,
                                  int& nSeconds) const;
    bool GetRestoreJobResources(int& nWorkers, int& nMaterials, int& nSeconds) const;
    bool GetCleanJobResources(int& nWorkers, int& nSeconds) const;
    bool GetAssignJobResources(int& nWorkers, int& nSeconds) const;
    bool GetHarvestJobResources(int& nFarmers, int& nSeconds) const;
    bool GetRespondWaterJobResources(int& nMoney, int& nSeconds) const
    {
        return GetRespondJobResources(JOBTYPE_WATERRESPOND, nMoney, nSeconds);
    }
    bool GetRespondUtilityJobResources(int& nMoney, int& nSeconds) const
    {
        return GetRespondJobResources(JOBTYPE_UTILITYCORESPOND, nMoney, nSeconds);
    }
    bool GetRespondMedicJobResources(int& nMoney, int& nSeconds) const
    {
        return GetRespondJobResources(JOBTYPE_MEDICRESPOND, nMoney, nSeconds);
    }
    // The response crews by job type 13-15.
    bool GetRespondJobResources(int nType, int& nMoney, int& nSeconds) const;
    bool CanStartRespondJob(int nType) const;
    bool StartRespondJob(int nType);

    bool CanStartRepairJob() const;
    bool StartRepairJob();
    bool CanStartUpgradeJob(int nSlot, int nVariant) const;
    bool StartUpgradeJob(int nSlot, int nVariant, int nUpgradeID);
    bool CanStartConstructJob(int nModel) const;
    bool StartConstructJob(int nModel);
    bool CanStartDemolishJob() const;
    bool StartDemolishJob();
    bool CanStartInspectionJob() const;
    bool StartInspectionJob();
    // Colours 1-8.
    bool CanStartPaintJob(int nColor) const;
    bool StartPaintJob(int nColor);
    bool CanStartLandscapeJob() const;
    bool StartLandscapeJob();
    bool CanStartCleanJob() const;
    bool StartCleanJob();
    bool CanStartAssignJob() const;
    bool StartAssignJob();
    bool CanStartRestoreJob() const;
    bool StartRestoreJob();
    bool CanStartRespondWaterJob() const { return CanStartRespondJob(JOBTYPE_WATERRESPOND); }
    bool StartRespondWaterJob() { return StartRespondJob(JOBTYPE_WATERRESPOND); }
    bool CanStartRespondUtilityJob() const { return CanStartRespondJob(JOBTYPE_UTILITYCORESPOND); }
    bool StartRespondUtilityJob() { return StartRespondJob(JOBTYPE_UTILITYCORESPOND); }
    bool CanStartRespondMedicJob() const { return CanStartRespondJob(JOBTYPE_MEDICRESPOND); }
    bool StartRespondMedicJob() { return StartRespondJob(JOBTYPE_MEDICRESPOND); }
    bool CanStartHarvestJob() const;
    bool StartHarvestJob();

    // The property market.
    bool CanPlayerBuyPlot() const;
    bool CanPlayerBuyPlot_OfferLess() const;
    bool CanPlayerBuyPlot_LowBall() const;
    bool DoPlayerBuy();
    // The sale points an offer-less or low-ball bid lacks now; 0: the owner
    // takes it.
    int GetOfferLessPointsShort() const;
    int GetLowBallPointsShort() const;
    // Refused by a thin market (points short): the plot leaves the market
    // and what it lacked is kept for the tip manager.
    bool DoPlayerBuy_OfferLess();
    bool DoPlayerBuy_LowBall();
    bool DoSell();
    bool DoUnlist();
    bool DoAcceptOffer(int nPrice, int nNewOwner);
    bool DoRejectOffer();
    bool ChangeOwner(int nOwner);
    bool GetBuyPermitResources(int& nPrice, bool& bHaveQuarry) const;
    bool CanBuyPermit() const;
    bool DoBuyPermit();
    bool DoPayTaxes();

    // Worker vehicles: one per worker (one for a service job), the first
    // starting the job on arrival.
    bool DoHardhatDriveAniForJob();
    bool DoHardhatDriveAniTest();

    // Effects over the plot; false when the sprite or its logic is missing.
    bool DoSoldAni();
    bool DoOfferRejectAni();
    bool DoCompoundAni();
    bool DoHarvestAni(int nKind);
    bool DoCollectInterestAni();
    bool DoCollectProfitAni();
    bool DoCollectRentAni();
    bool DoSplashAni();
    bool DoEarningsAni(DWORD dwFlightStart, DWORD dwLanding);
    bool DoUpgradeAni();
    bool DoPaintAni();
    bool DoLandscapeAni();
    bool DoModelConstructAni(int nModel);
    bool DoFirstUpgradeKudos(int nUpgradeID);

    // The name of a job type's sound loop; null for none.
    static const char* GetJobSound(int nJobType);
    // The own job's loop: started at the volume, or set to it when playing.
    bool PlayJobSoundLoop(int nVolume);
    bool FadeJobSoundLoopToVolume(int nVolume, DWORD dwMs);
    static bool StopJobSoundLoop(int nJobType, bool bFade);
    // Stops only when no plot runs a job of the type any more.
    static bool StopJobSoundLoopIfLastOne(int nJobType, bool bFade);

    // The rent the next collection expects of this plot.
    int GetPotentialRent() const;
    // The appeal a flood or an outage, or its crew at work, takes from the
    // house until it is over; 0 for any other state.
    int GetTroubleAppealLoss() const;
    // The potential rent with that loss given back: what the plot brings once
    // its trouble is over.
    int GetRentOnceTroubleEnds() const;
    // The royalty check's wait after n checks collected in the level.
    static DWORD GetRoyaltyWait(int nChecks);

    // Once per frame, in index order, from the town.
    void Update();

    // The 1,036-byte record. Read checks and takes it, nothing else (null
    // when damaged, the reason in Town_GetLoadError, nothing changed); Load
    // also resumes the job's loop at volume 40.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Read(const unsigned char* p, int nSlot, bool bLive);
    const unsigned char* Load(const unsigned char* p, int nSlot, bool bLive);

    int m_nPlotIndex;
    int m_nMapX;
    int m_nMapY;
    int m_nState;
    DWORD m_dwStateTime;
    DWORD m_dwStateClock;
    DWORD m_dwDamageTime;
    DWORD m_dwDamageInterval;
    DWORD m_dwHarvestTime;
    DWORD m_dwHarvestInterval;
    DWORD m_dwNoSellTime;
    CHouse m_House;
    CHouseJob m_Job;
    CHouseSprites m_Sprites;
    PlotPoint_struct m_aPath[PLOT_MAX_PATH_POINTS];
    int m_nNumPathPoints;
    bool m_bNoSelect;
    int m_nPrime;

private:
    bool IsSelected() const;
    bool IsPlayers() const { return GetOwner() == OWNER_PLAYER; }
    // No job runs (and, with bOwner, the plot is the player's).
    bool IsFree(bool bOwner) const { return !IsJobInProgress() && (!bOwner || IsPlayers()); }
    // Sets up a staffed job (lightning as the player has it), takes the
    // materials, sets the state and sends the vehicles.
    bool BeginJob(int nType, int nData, int nData2, int nSeconds, int nStaff, int nMaterials,
                  int nState);
    // Sets up a response crew's job and takes its money.
    bool BeginRespondJob(int nType, int nMoney, int nSeconds, int nState);
    // The job's vehicles; false when not even the first one was made.
    bool SendVehicles();
    // Speedy service and the tutorial's fixed time on a job's seconds.
    static int JobSeconds(int nSeconds, int nTutorialSeconds);
    bool DoDiscountBuy(int nPrice, int nShort, int* pRefusedShort);
    bool BuyAt(int nPrice);
    // An effect sprite at a point, its logic given this plot; null when not made.
    class CSprite* AddEffect(DWORD dwId, int x, int y, int z, const char* pLogic, DWORD dwDelay);
};
