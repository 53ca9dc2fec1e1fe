/*
 * Runs one plot of the town through its life: set-up, states, house, job, sounds, rent, save and
 * load. Update adds the frame's time to the clocks, lets states lapse or change, then hands a
 * finished job to OnJobCompleted. That applies the effect listed for the job's type, ends the job,
 * counts the appeal again and starts the next interest or profit cycle. Update and the job effects
 * change the state through SetState, which restarts the state's clocks and tells the bar. Effects
 * also reach the shared player, the game and level statistics and the map manager.
 */
#include "game/town/MapPlot.h"

#include <cstring>
#include <initializer_list>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/HouseData.h"
#include "game/levels/LevelMgr.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"

namespace
{

struct StateName
{
    const char* pKey;
    const char* pFallback;
};

// Display keys and fallbacks of the states that have a name.
const StateName* FindStateName(int nState)
{
    // The index is the PLOTSTATE value, so the empty rows hold the places of states without a name
    // and the order must follow the enum.
    static const StateName s_aNames[PLOTSTATE_NUM] = {
        {"VIS_STATENAME_NORMAL", "Normal"},
        {"VIS_STATENAME_DAMAGED", "Damaged"},
        {"VIS_STATENAME_REPAIRING", "Repairing"},
        {"VIS_STATENAME_FORSALE", "For sale"},
        {"VIS_STATENAME_UPGRADING", "Upgrading"},
        {"VIS_STATENAME_DEMOLISHING", "Demolishing"},
        {"VIS_STATENAME_CONSTRUCTING", "Constructing"},
        {"VIS_STATENAME_OFFERTOBUY", "Offer to buy"},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {},
        {"VIS_STATENAME_SMOKING", "Flooded"},
        {},
        {"VIS_STATENAME_EMERGENCY", "Medical emergency"},
        {},
        {"VIS_STATENAME_ROWDY", "Outage"},
        {},
        {},
        {"VIS_STATENAME_HARVESTING", "Harvesting"},
        {"VIS_STATENAME_HARVESTING", "Harvesting"},
    };
    if (!CMapPlot::IsValidState(nState) || !s_aNames[nState].pKey)
        return nullptr;
    return &s_aNames[nState];
}

// Subtracts the delta, stopping at 0.
void CountDown(DWORD& dwTimer, DWORD dwDelta)
{
    dwTimer = dwTimer > dwDelta ? dwTimer - dwDelta : 0;
}

} // namespace

int g_nOfferLessRefusedShort = 0;
int g_nLowBallRefusedShort = 0;

// Sets the index to -1, the mark of an unused plot, which IsSelected tests for and which Read
// expects in a record that isn't live.
void CMapPlot::Clear()
{
    m_nPlotIndex = -1;
    m_nMapX = 0;
    m_nMapY = 0;
    m_nState = PLOTSTATE_NORMAL;
    m_dwStateTime = 0;
    m_dwStateClock = 0;
    m_dwDamageTime = 0;
    m_dwDamageInterval = 0;
    m_dwHarvestTime = 0;
    m_dwHarvestInterval = 0;
    m_dwNoSellTime = 0;
    m_House.Clear();
    m_Job.Clear();
    m_Sprites.Clear();
    std::memset(m_aPath, 0, sizeof(m_aPath));
    m_nNumPathPoints = 0;
    m_bNoSelect = false;
    m_nPrime = 0;
}

void CMapPlot::Term()
{
    m_House.Term();
    m_Job.Term();
    m_Sprites.Term();
    Clear();
}

// Bad arguments are refused before anything changes. After that Term wipes the plot, so path
// points and the house have to be set after Init, not before.
bool CMapPlot::Init(int nPlotIndex, int nMapX, int nMapY, int nPrime)
{
    if (nPlotIndex < 0 || nMapX < 1 || nMapY < 1)
        return false;
    Term();
    m_nPlotIndex = nPlotIndex;
    m_nMapX = nMapX;
    m_nMapY = nMapY;
    m_nPrime = g_LevelMgr.IsPrimeLotsAvailable() ? nPrime : 0;
    m_Sprites.Init(nPlotIndex);
    return true;
}

bool CMapPlot::AddPathPoint(int x, int y)
{
    if (m_nNumPathPoints >= PLOT_MAX_PATH_POINTS)
        return false;
    m_aPath[m_nNumPathPoints].x = x;
    m_aPath[m_nNumPathPoints].y = y;
    m_nNumPathPoints++;
    return true;
}

const PlotPoint_struct* CMapPlot::GetPathPoint(int i) const
{
    return i >= 0 && i < m_nNumPathPoints ? &m_aPath[i] : nullptr;
}

void CMapPlot::SetState(int nState)
{
    if (!IsValidState(nState))
        return;
    int nOld = m_nState;
    // A plot that comes off the market keeps its damage and harvest clocks, less 10000 when more
    // than that has run: 25000 becomes 15000, while 8000 stays.
    if (nOld == PLOTSTATE_FORSALE && nState == PLOTSTATE_NORMAL)
    {
        if (m_dwDamageTime > 10000)
            m_dwDamageTime -= 10000;
        if (m_dwHarvestTime > 10000)
            m_dwHarvestTime -= 10000;
    }
    m_nState = nState;
    m_dwStateTime = 0;
    m_dwStateClock = 0;
    // From a state other than for sale, a change to normal starts both clocks from 0. This happens
    // also when the plot was normal already, so a needless call puts damage and harvest off.
    if (nState == PLOTSTATE_NORMAL && nOld != PLOTSTATE_FORSALE)
    {
        m_dwDamageTime = 0;
        m_dwHarvestTime = 0;
    }
    TownServices().BarOnDataChange();
}

const char* CMapPlot::GetStateName(int nState)
{
    const StateName* pName = FindStateName(nState);
    return pName ? GetVekInfoStringByID("string", pName->pKey, "val", pName->pFallback) : "";
}

const char* CMapPlot::GetStateKey(int nState)
{
    const StateName* pName = FindStateName(nState);
    return pName ? pName->pKey : nullptr;
}

const char* CMapPlot::GetStateName() const
{
    return GetStateName(m_nState);
}

bool CMapPlot::SetHouseDamage(int nCategory, int nType)
{
    if (nCategory == 0)
        return false;
    m_House.SetDamage(nCategory, nType);
    SetState(PLOTSTATE_DAMAGED);
    return true;
}

const char* CMapPlot::GetOwnerName() const
{
    if (GetOwner() == OWNER_PLAYER)
        return "You";
    return GetOwner() == OWNER_PRIVATE ? "Privately owned" : "";
}

int CMapPlot::GetNumJobWorkers() const
{
    return IsJobFarmerType() ? 0 : m_Job.GetNumWorkers();
}

int CMapPlot::GetNumJobFarmers() const
{
    return IsJobFarmerType() ? m_Job.GetNumWorkers() : 0;
}

bool CMapPlot::IsSelected() const
{
    // The first test matters because a cleared plot has index -1, the same value that stands for
    // no selection.
    return m_nPlotIndex >= 0 && g_MapMgr.GetSelectedPlotIndex() == m_nPlotIndex;
}

// Jobs without a loop, such as interest, profit and cleaning, give null, and the sound methods
// then start and stop nothing.
const char* CMapPlot::GetJobSound(int nJobType)
{
    switch (nJobType)
    {
    case JOBTYPE_REPAIR: return "GAME_HOUSE_REPAIR";
    case JOBTYPE_UPGRADE:
    case JOBTYPE_FARMUPGRADE: return "GAME_HOUSE_UPGRADE";
    case JOBTYPE_CONSTRUCT: return "GAME_HOUSE_CONSTRUCT";
    case JOBTYPE_DEMOLISH: return "GAME_HOUSE_DEMOLISH";
    case JOBTYPE_INSPECT: return "GAME_HOUSE_INSPECT";
    case JOBTYPE_PAINT: return "GAME_HOUSE_PAINT";
    case JOBTYPE_LANDSCAPE: return "GAME_HOUSE_LANDSCAPE";
    case JOBTYPE_ASSIGN: return "GAME_HOUSE_ASSIGN";
    case JOBTYPE_RESTORE: return "GAME_HOUSE_RESTORE";
    case JOBTYPE_WATERRESPOND: return "GAME_HOUSE_WATERRESPONDLOOP";
    case JOBTYPE_UTILITYCORESPOND: return "GAME_HOUSE_UTILITYCORESPONDLOOP";
    case JOBTYPE_MEDICRESPOND: return "GAME_HOUSE_MEDICRESPONDLOOP";
    case JOBTYPE_HARVEST: return "GAME_HOUSE_HARVESTLOOP";
    default: return nullptr;
    }
}

bool CMapPlot::PlayJobSoundLoop(int nVolume)
{
    const char* pSound = IsJobInProgress() ? GetJobSound(GetJobType()) : nullptr;
    if (!pSound)
        return false;
    // The service is asked by sound name, so plots with the same kind of job share one loop; a
    // second plot only changes its volume.
    if (TownServices().IsSoundLoopPlaying(pSound))
        TownServices().SetSoundLoopVolume(pSound, nVolume);
    else
        TownServices().PlaySoundLoop(pSound, nVolume);
    return true;
}

bool CMapPlot::FadeJobSoundLoopToVolume(int nVolume, DWORD dwMs)
{
    if (!IsJobInProgress())
        return false;
    const char* pSound = GetJobSound(GetJobType());
    if (pSound && TownServices().IsSoundLoopPlaying(pSound))
        TownServices().FadeSoundLoop(pSound, nVolume, dwMs);
    return true;
}

bool CMapPlot::StopJobSoundLoop(int nJobType, bool bFade)
{
    const char* pSound = GetJobSound(nJobType);
    if (!pSound)
        return false;
    TownServices().StopSoundLoop(pSound, bFade);
    return true;
}

// The finished job must be off the plot before this call, as OnJobCompleted sees to with
// m_Job.Term, or it would be counted itself and the loop would go on.
bool CMapPlot::StopJobSoundLoopIfLastOne(int nJobType, bool bFade)
{
    const char* pSound = GetJobSound(nJobType);
    if (!pSound)
        return false;
    // Types that share a loop (the two upgrades) keep it for each other.
    int nJobs = 0;
    // With one farm upgrade left on the map when a house upgrade ends, nJobs is 1 and the shared
    // loop plays on. Type 0 is left out, as it means no job.
    for (int t = 1; t < JOBTYPE_NUM; t++)
    {
        const char* p = GetJobSound(t);
        if (p && !std::strcmp(p, pSound))
            nJobs += g_MapMgr.GetNumJobs(t);
    }
    return nJobs < 1 && StopJobSoundLoop(nJobType, bFade);
}

bool CMapPlot::StartJob()
{
    if (!IsJobInProgress())
        return false;
    if (IsJobStarted())
        return true;
    m_Job.StartJob();
    TownServices().PlayCue("HouseSounds_JobStart");
    PlayJobSoundLoop(100);
    if (GetJobType() == JOBTYPE_CONSTRUCT)
        g_MapMgr.DrawPlotToScreen(this);
    return true;
}

bool CMapPlot::StartInterestJob()
{
    if (!IsValid() || !CHouse::IsBankType(GetHouseModel()) ||
        !m_Job.Init(m_nPlotIndex, JOBTYPE_INTEREST, 0, 0, HOUSEJOB_CONTINUOUS_MS, 0, false))
        return false;
    m_Job.StartJob();
    return true;
}

bool CMapPlot::StartProfitJob(DWORD dwTimeDone)
{
    if (!IsValid() || GetHouseType() != HOUSETYPE_SHOP ||
        !m_Job.Init(m_nPlotIndex, JOBTYPE_PROFIT, 0, 0, HOUSEJOB_CONTINUOUS_MS, 0, false))
        return false;
    // The time already run is set after Init and before the start, so that a cycle cut short by
    // help wanted goes on from there; a fresh cycle passes 0.
    m_Job.SetTime(dwTimeDone);
    m_Job.StartJob();
    return true;
}

namespace
{

void CountBoth(void (CGameStats::*pfnInc)())
{
    (g_GameStats.*pfnInc)();
    (g_LevelStats.*pfnInc)();
}

bool Owns(int nModel)
{
    return g_MapMgr.GetNumHouseModelOwnedByPlayer(nModel) > 0;
}

// A Bank's interest rate by the number of Banks the player owns.
int BankRate(int nBanks)
{
    if (nBanks <= 1)
        return 10;
    // The index is the number of Banks, so entries 0 and 1 only fill their places. The rate falls
    // as Banks are added: three Banks get 4 each, 12 together, while a single one gets 10.
    static const int s_anRates[] = {10, 10, 6, 4, 3};
    if (nBanks <= 4)
        return s_anRates[nBanks];
    return nBanks <= 10 ? 2 : 1;
}

int ShopProfitBase(int nModel)
{
    switch (nModel)
    {
    case HOUSEMODEL_COFFEE: return 1500;
    case HOUSEMODEL_FLORIST: return 2500;
    case HOUSEMODEL_BOOKSTORE: return 4000;
    case HOUSEMODEL_CAFE: return 5500;
    default: return 1;
    }
}

// What a finished job leaves to the common end of its completion.
struct JobOutcome
{
    bool bRedraw = false;   // the plot's picture changed
    bool bInterest = false; // an interest cycle starts
    bool bProfit = false;   // a profit cycle starts
    bool bMenu = false;     // the bar's menu follows the plot
    DWORD dwProfitDone = 0; // the profit cycle's time already run
};

// A finished job's effect, by job kind; nData and nData2 are the job's.
using JobEffect = void (*)(CMapPlot& p, int nData, int nData2, JobOutcome& o);

void CompleteRepair(CMapPlot& p, int, int, JobOutcome&)
{
    p.m_House.ClearDamage();
    CountBoth(&CGameStats::IncRepairs);
}

void CompleteUpgrade(CMapPlot& p, int nData, int nData2, JobOutcome& o)
{
    p.m_House.SetUpgradeActive(nData, true);
    p.m_House.ClearInspected();
    CountBoth(&CGameStats::IncUpgrades);
    if (nData2 != 0)
    {
        p.DoUpgradeAni();
        p.DoFirstUpgradeKudos(nData2);
        TownServices().ProfileSetHouseUpgradeDone(nData2);
    }
    o.bRedraw = true;
}

void CompleteConstruct(CMapPlot& p, int nData, int, JobOutcome& o)
{
    // The owner is read from the old house and handed to the new one. From here on GetHouseType
    // answers for the model just built, which the tests below rely on.
    p.m_House.Init(p.m_nPlotIndex, nData, p.GetOwner());
    if (p.GetHouseType() == HOUSETYPE_HOTEL)
        g_Player.SetPlayerFlag(1);
    CountBoth(&CGameStats::IncConstructs);
    g_GameStats.IncModelConstructs(nData);
    g_LevelStats.IncModelConstructs(nData);
    p.DoModelConstructAni(nData);
    TownServices().ProfileSetHouseConstructed(nData);
    TownServices().ProfileAddConstructionType(p.GetHouseType());
    o.bRedraw = true;
    o.bInterest = CHouse::IsBankType(nData);
    o.bProfit = p.GetHouseType() == HOUSETYPE_SHOP;
    o.bMenu = o.bInterest || o.bProfit;
}

void CompleteDemolish(CMapPlot& p, int, int, JobOutcome& o)
{
    // The materials and the recycling bonus are worked out while the old house still stands,
    // because Init below turns the plot into a lot. An entry of 20 returns 20, or 60 when the
    // player owns the recycling model.
    const HouseData_struct* d = HD_GetDataStructFromModel(p.GetHouseModel());
    int nReturned = d ? d->DemolishJob.nMaterials : 0;
    if (Owns(HOUSEMODEL_RECYCLING))
        nReturned *= 3;
    g_Player.AddMaterials(nReturned);
    p.m_House.Init(p.m_nPlotIndex, HOUSEMODEL_LOT, p.GetOwner());
    CountBoth(&CGameStats::IncDemolishes);
    o.bRedraw = true;
}

void CompleteInterest(CMapPlot& p, int, int, JobOutcome& o)
{
    const int nHouses = g_MapMgr.GetNumPlotsOfType(HOUSETYPE_HOUSE);
    if (p.GetHouseModel() == HOUSEMODEL_MARKETPLACE)
    {
        g_Player.AddMoney(nHouses * 1000, true);
        g_Player.AddMaterials(500);
    }
    else if (p.GetHouseModel() == HOUSEMODEL_TAXOFFICE)
        g_Player.AddMoney(nHouses * 1000, true);
    else if (p.GetHouseModel() == HOUSEMODEL_BANK)
    {
        // With two Banks the rate is 6, or 16 for a Bank that donates. A result under 50 is raised
        // to 50, so a player without money is paid too.
        int nRate = BankRate(g_MapMgr.GetNumHouseModelOwnedByPlayer(HOUSEMODEL_BANK)) +
                    (p.m_House.IsDonating() ? 10 : 0);
        int nInterest = Utils_GetPercentageInMultiple(g_Player.GetMoney(), nRate, 100);
        g_Player.AddMoney(nInterest < 50 ? 50 : nInterest, true);
    }
    // Set whatever the model, so the cycle repeats; StartInterestJob ends the chain once the model
    // is no longer a bank type.
    o.bInterest = true;
}

void CompleteInspect(CMapPlot& p, int, int, JobOutcome&)
{
    p.m_House.SetInspected();
    CountBoth(&CGameStats::IncInspections);
}

void CompletePaint(CMapPlot& p, int nData, int, JobOutcome& o)
{
    p.m_House.SetPaintColor(nData);
    CountBoth(&CGameStats::IncPaints);
    p.DoPaintAni();
    o.bRedraw = true;
}

void CompleteLandscape(CMapPlot& p, int, int, JobOutcome& o)
{
    p.m_House.SetLandscaped(true);
    CountBoth(&CGameStats::IncLandscapes);
    p.DoLandscapeAni();
    o.bRedraw = true;
}

void CompleteProfit(CMapPlot& p, int, int, JobOutcome& o)
{
    if (p.GetHouseType() == HOUSETYPE_SHOP)
    {
        const int nHouses = g_MapMgr.GetNumPlotsOfType(HOUSETYPE_HOUSE);
        // A florist makes 2500, or 5000 with a Business Center owned, and 4 houses in town turn
        // that into 20000. No houses count as one, and the least paid is 1000.
        long long llProfit = ShopProfitBase(p.GetHouseModel());
        if (Owns(HOUSEMODEL_BUSINESS))
            llProfit *= 2;
        llProfit *= nHouses < 1 ? 1 : nHouses;
        g_Player.AddMoney(static_cast<int>(llProfit < 1000 ? 1000 : llProfit), true);
    }
    o.bProfit = true;
}

void CompleteClean(CMapPlot& p, int, int, JobOutcome&)
{
    p.SetState(PLOTSTATE_NORMAL);
    CountBoth(&CGameStats::IncCleans);
}

void CompleteAssign(CMapPlot& p, int, int, JobOutcome& o)
{
    p.SetState(PLOTSTATE_NORMAL);
    g_Player.SubWorkers(1);
    CountBoth(&CGameStats::IncAssigns);
    // The time saved from the broken-off profit cycle goes to the next one, so it must be read
    // before it is cleared. The worker taken from the player isn't given back here.
    o.dwProfitDone = p.m_House.GetJobSaveTime();
    p.m_House.ClearJobSaveTime();
    o.bProfit = true;
    o.bMenu = true;
}

void CompleteRestore(CMapPlot& p, int, int, JobOutcome& o)
{
    p.SetState(PLOTSTATE_NORMAL);
    p.m_House.SetRundown(false);
    CountBoth(&CGameStats::IncRestores);
    o.bRedraw = true;
}

void CompleteHarvest(CMapPlot& p, int, int, JobOutcome&)
{
    CountBoth(&CGameStats::IncHarvests);
    int nAmount = 0;
    // The kind says how nAmount is paid: 1 is money, 2 is materials. Other kinds pay nothing and
    // show no animation, though the harvest is counted.
    int nKind = p.GetHarvestJobReward(nAmount);
    if (nKind == 2)
        g_Player.AddMaterials(nAmount);
    else if (nKind == 1)
        g_Player.AddMoney(nAmount, false);
    if (nKind == 1 || nKind == 2)
        p.DoHarvestAni(nKind);
}

// The crew's trouble ends before the appeal is counted again.
void CompleteRespond(CMapPlot& p, int, int, JobOutcome&)
{
    p.SetState(PLOTSTATE_NORMAL);
}

// Each job kind's effect.
const struct
{
    // A type should stand here once only, as OnJobCompleted runs every row that matches. A type
    // left out would end without an effect but still pass through the common end.
    int nType;
    JobEffect pfn;
} kJobEffects[] = {
    {JOBTYPE_REPAIR, CompleteRepair},        {JOBTYPE_UPGRADE, CompleteUpgrade},
    {JOBTYPE_FARMUPGRADE, CompleteUpgrade},  {JOBTYPE_CONSTRUCT, CompleteConstruct},
    {JOBTYPE_DEMOLISH, CompleteDemolish},    {JOBTYPE_INTEREST, CompleteInterest},
    {JOBTYPE_INSPECT, CompleteInspect},      {JOBTYPE_PAINT, CompletePaint},
    {JOBTYPE_LANDSCAPE, CompleteLandscape},  {JOBTYPE_PROFIT, CompleteProfit},
    {JOBTYPE_CLEAN, CompleteClean},          {JOBTYPE_ASSIGN, CompleteAssign},
    {JOBTYPE_RESTORE, CompleteRestore},      {JOBTYPE_HARVEST, CompleteHarvest},
    {JOBTYPE_WATERRESPOND, CompleteRespond}, {JOBTYPE_UTILITYCORESPOND, CompleteRespond},
    {JOBTYPE_MEDICRESPOND, CompleteRespond},
};

} // namespace

bool CMapPlot::OnJobCompleted()
{
    // Kept aside, since m_Job is ended and may already hold a new cycle when the sounds and
    // animations below ask for the type.
    const int nType = GetJobType();
    if (!m_Job.IsValid() || !m_Job.IsComplete() || nType < 1 || nType >= JOBTYPE_NUM)
        return false;
    JobOutcome o;
    for (const auto& e : kJobEffects)
    {
        if (e.nType == nType)
            e.pfn(*this, GetJobData(), GetJobData2(), o);
    }
    // The job ends, the plot is idle, the next cycle starts.
    m_Job.Term();
    // The effect has changed the house and the job is gone, so the count sees the plot as it now
    // is. The state is reset only afterwards, which is why effects that end a trouble call
    // SetState themselves.
    g_LevelInPlay.nAppeal = g_MapMgr.CalculateNeighborhoodAppeal();
    // A profit cycle that ends on a normal plot leaves the state alone, because SetState would put
    // the damage, harvest and state clocks back to 0 with each payment.
    if (!(nType == JOBTYPE_PROFIT && m_nState == PLOTSTATE_NORMAL))
        SetState(PLOTSTATE_NORMAL);
    if (o.bInterest)
        StartInterestJob();
    if (o.bProfit)
        StartProfitJob(o.dwProfitDone);
    if (o.bMenu && IsSelected())
        g_MapMgr.SetBarMenuForPlot(this, true);
    TownServices().BarOnDataChange();
    // The loop, the cue, the picture.
    StopJobSoundLoopIfLastOne(nType, true);
    if (nType == JOBTYPE_INTEREST)
        DoCollectInterestAni();
    else if (nType == JOBTYPE_PROFIT)
        DoCollectProfitAni();
    else
    {
        if (nType == JOBTYPE_DEMOLISH)
            TownServices().PlayCue("HouseSounds_JobDoneDemolish");
        else if (nType == JOBTYPE_CONSTRUCT && GetHouseType() != HOUSETYPE_HOUSE &&
                 GetHouseType() != HOUSETYPE_LOT)
            TownServices().PlayCue("HouseSounds_JobDoneConstructBuilding");
        else
            TownServices().PlayCue("HouseSounds_JobDone");
        DoSplashAni();
    }
    if (o.bRedraw)
        g_MapMgr.DrawPlotToScreen(this);
    return true;
}

// Gives the rent the plot will bring once its running job is done; without a job that is the
// present rent. Buildings, shops, parks and farms pass over the job and use their rent as it is.
int CMapPlot::GetPotentialRent() const
{
    int nType = GetHouseType();
    if (nType == HOUSETYPE_BUILDING || nType == HOUSETYPE_SHOP || nType == HOUSETYPE_PARK ||
        nType == HOUSETYPE_FARM)
        return m_House.GetRent(0);
    // The appeal change the neighbours' jobs bring: none, as no plot touches another.
    const int nAdjust = 0;
    switch (GetJobType())
    {
    case JOBTYPE_UPGRADE:
    case JOBTYPE_FARMUPGRADE: return m_House.GetNextUpgradeRent(GetJobData(), nAdjust);
    case JOBTYPE_CONSTRUCT:
        return HD_GetRentForModel(m_nPlotIndex, GetJobData(), nAdjust + m_House.GetLotAppeal());
    case JOBTYPE_DEMOLISH: return 0;
    case JOBTYPE_PAINT:
    // A finished paint or landscape job is reckoned as 5 more appeal, so that much is added in
    // advance.
    case JOBTYPE_LANDSCAPE: return m_House.GetRent(nAdjust + 5);
    case JOBTYPE_RESTORE:
        return HD_GetRentForModel(m_nPlotIndex, GetHouseModel(), nAdjust + m_House.GetLotAppeal());
    default: return m_House.GetRent(nAdjust);
    }
}

// The loss stays the same while a crew responds, so it isn't lifted before that job is complete.
// Other states, the medical emergency included, cost nothing.
int CMapPlot::GetTroubleAppealLoss() const
{
    switch (m_nState)
    {
    case PLOTSTATE_ROWDY:
    case PLOTSTATE_UTILITYRESPONDING: return 10;
    case PLOTSTATE_SMOKING:
    case PLOTSTATE_WATERRESPONDING: return 5;
    default: return 0;
    }
}

// Adds the lost appeal back before asking for the rent, so a house in the rowdy state is rated
// with 10 more. Without such a loss, or on another house type, the answer is that of
// GetPotentialRent.
int CMapPlot::GetRentOnceTroubleEnds() const
{
    int nLoss = GetTroubleAppealLoss();
    if (nLoss == 0 || GetHouseType() != HOUSETYPE_HOUSE)
        return GetPotentialRent();
    return m_House.GetRent(nLoss);
}

DWORD CMapPlot::GetRoyaltyWait(int nChecks)
{
    long long n = nChecks < 0 ? 0 : nChecks;
    // The step applies to the whole count, not to each check in turn: 2 and 3 checks both give
    // 60000, 6 give 90000 and 7 give 65000, as far as the maximum allows.
    long long step = n <= 2 ? 15000 : (n <= 6 ? 10000 : 5000);
    long long wait = 30000 + n * step;
    return static_cast<DWORD>(wait < PLOT_ROYALTY_MAX_WAIT_MS ? wait : PLOT_ROYALTY_MAX_WAIT_MS);
}

void CMapPlot::Update()
{
    if (!IsValid())
        return;
    const DWORD dwDelta = g_dwDeltaTime;
    const bool bTutorial = g_LevelMgr.IsTutorialLevel(0);
    // The clocks.
    m_House.Update();
    m_dwStateTime += dwDelta;
    m_dwStateClock += dwDelta;
    // Damage and harvest time run in these two states only and stand still in the others.
    if (m_nState == PLOTSTATE_NORMAL || m_nState == PLOTSTATE_FORSALE)
    {
        m_dwDamageTime += dwDelta;
        m_dwHarvestTime += dwDelta;
    }
    // The level's intervals.
    m_dwDamageInterval = g_LevelMgr.GetDamageHouseIntervalMillis();
    // In career mode damage comes 30000 ms later while all goals but the rent are met. The
    // interval is fetched anew on each update, so the extra time doesn't pile up.
    if (g_Level.Chosen.nMode == LEVELMODE_CAREER && TownServices().AreAllGoalsMetExceptRent())
        m_dwDamageInterval += 30000;
    m_dwHarvestInterval = g_LevelMgr.GetHarvestIntervalMillis();
    // The no-sell countdown.
    CountDown(m_dwNoSellTime, dwDelta);
    // An offer lapses once the player looks away.
    if (m_nState == PLOTSTATE_OFFERTOBUY && !bTutorial && !IsSelected() &&
        m_dwStateTime > PLOT_OFFER_LAPSE_MS)
        SetState(PLOTSTATE_FORSALE);
    // The town takes back a plot nobody bought.
    if (m_nState == PLOTSTATE_FORSALE && GetOwner() == OWNER_PRIVATE && !bTutorial &&
        !IsSelected() && m_dwStateTime > (IsPrime() ? PLOT_UNSOLD_PRIME_MS : PLOT_UNSOLD_MS))
    {
        // An offer that lapsed just above has had its state time set to 0, so the plot still gets
        // its full unsold wait. A rundown plot goes back to that state instead of normal.
        SetState(m_House.IsRundown() ? PLOTSTATE_RUNDOWN : PLOTSTATE_NORMAL);
        g_MapMgr.SetEventMinTimers(1000);
    }
    // Taxes compound.
    if (m_nState == PLOTSTATE_TAXED &&
        (g_Level.Chosen.nMode == LEVELMODE_CAREER || g_Level.Chosen.nLevel >= 999))
        m_House.UpdateCompoundTaxes(m_dwStateTime);
    // An untaken mail card goes with the rent collection.
    if ((m_nState == PLOTSTATE_CHANCE || m_nState == PLOTSTATE_COMMUNITYCHEST) &&
        g_Player.GetMoneyResGet().GetDeltaCompletionTime() <= 499)
    {
        SetState(PLOTSTATE_NORMAL);
        g_MapMgr.SetEventMinTimers(1000);
    }
    // Dirty parks and help wanted, while the level offers them.
    if (m_nState == PLOTSTATE_NORMAL && GetHouseType() == HOUSETYPE_PARK &&
        g_LevelMgr.IsDirtyParksAvailable())
        m_House.UpdateDirtyPark(m_nPlotIndex, m_dwStateTime);
    if (m_nState == PLOTSTATE_NORMAL && GetHouseType() == HOUSETYPE_SHOP &&
        g_LevelMgr.IsHelpWantedAvailable())
        m_House.UpdateHelpWanted(m_nPlotIndex, m_dwStateTime);
    // A Business Center ends help wanted.
    if (m_nState == PLOTSTATE_HELPWANTED &&
        g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSEMODEL_BUSINESS))
    {
        g_LevelInPlay.nAppeal = g_MapMgr.CalculateNeighborhoodAppeal();
        SetState(PLOTSTATE_NORMAL);
        // The profit cycle goes on from its saved time, as after CompleteAssign, but here the
        // player gives up no worker.
        StartProfitJob(m_House.GetJobSaveTime());
        m_House.ClearJobSaveTime();
        if (IsSelected())
            g_MapMgr.SetBarMenuForPlot(this, true);
    }
    // A Refinery's royalty check comes and lapses.
    if (GetHouseModel() == HOUSEMODEL_REFINERY && m_nState == PLOTSTATE_NORMAL && !IsSelected() &&
        m_dwStateTime >= GetRoyaltyWait(g_LevelStats.GetNumRoyaltyChecks()))
        SetState(PLOTSTATE_ROYALTYCHECK);
    // Both changes set the state time to 0, so the lapse is measured from the check's arrival and
    // the next wait from its lapse.
    if (m_nState == PLOTSTATE_ROYALTYCHECK && m_dwStateTime > PLOT_ROYALTY_LAPSE_MS)
        SetState(PLOTSTATE_NORMAL);
    // An unharvested farm lapses.
    if (m_nState == PLOTSTATE_HARVESTREADY && g_LevelMgr.GetLevelDesc() &&
        m_dwStateTime >= PLOT_HARVEST_LAPSE_MS)
        SetState(PLOTSTATE_NORMAL);
    // A Blacksmith being demolished takes its lightning along.
    if (GetHouseModel() == HOUSEMODEL_BLACKSMITH && GetJobType() == JOBTYPE_DEMOLISH &&
        IsJobStarted() && m_House.IsLightning())
    {
        // This waits until the demolition has started; a job that is only ordered leaves the
        // lightning in place.
        m_House.ClearLightning();
        TownServices().BarOnDataChange();
    }
    // Protective buildings end their trouble.
    if ((m_nState == PLOTSTATE_ROWDY && g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSEMODEL_WELL)) ||
        (m_nState == PLOTSTATE_SMOKING &&
         g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSEMODEL_WINDMILL)) ||
        (m_nState == PLOTSTATE_EMERGENCY &&
         g_MapMgr.IsHouseModelOwnedByPlayerEx(HOUSEMODEL_APOTHECARY)))
    {
        g_LevelInPlay.nAppeal = g_MapMgr.CalculateNeighborhoodAppeal();
        SetState(PLOTSTATE_NORMAL);
    }
    // The job.
    if (m_Job.Update())
        OnJobCompleted();
}

unsigned char* CMapPlot::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    // Read takes the fields in this same order, so a change here needs its twin there.
    p = Town_PutInt(p, m_nPlotIndex);
    p = Town_PutInt(p, m_nMapX);
    p = Town_PutInt(p, m_nMapY);
    p = Town_PutInt(p, m_nState);
    for (DWORD dw : {m_dwStateTime, m_dwStateClock, m_dwDamageTime, m_dwDamageInterval,
                     m_dwHarvestTime, m_dwHarvestInterval, m_dwNoSellTime})
        p = Town_PutWord(p, dw);
    p = Town_PutInt(p, m_bNoSelect ? 1 : 0);
    p = Town_PutInt(p, m_nPrime);
    p = Town_PutInt(p, m_nNumPathPoints);
    // All slots are written, used or not, which keeps this part of the record the same length
    // whatever the count.
    for (const PlotPoint_struct& pt : m_aPath)
    {
        p = Town_PutInt(p, pt.x);
        p = Town_PutInt(p, pt.y);
    }
    p = m_House.Save(p);
    p = m_Job.Save(p);
    return m_Sprites.Save(p);
}

const unsigned char* CMapPlot::Read(const unsigned char* p, int nSlot, bool bLive)
{
    if (!p)
        return nullptr;
    // The record is read into a local plot and copied over this one only after the last check, so
    // a bad record leaves the plot as it was.
    CMapPlot plot;
    plot.m_nPlotIndex = Town_GetInt(p);
    plot.m_nMapX = Town_GetInt(p);
    plot.m_nMapY = Town_GetInt(p);
    plot.m_nState = Town_GetInt(p);
    for (DWORD* pdw :
         {&plot.m_dwStateTime, &plot.m_dwStateClock, &plot.m_dwDamageTime, &plot.m_dwDamageInterval,
          &plot.m_dwHarvestTime, &plot.m_dwHarvestInterval, &plot.m_dwNoSellTime})
        *pdw = Town_GetWord(p);
    plot.m_bNoSelect = Town_GetWord(p) != 0;
    plot.m_nPrime = Town_GetInt(p);
    plot.m_nNumPathPoints = Town_GetInt(p);
    for (PlotPoint_struct& pt : plot.m_aPath)
    {
        pt.x = Town_GetInt(p);
        pt.y = Town_GetInt(p);
    }
    // A live record must carry the number of its slot; one that isn't live must carry -1, the
    // index Clear sets.
    const int nIndex = bLive ? nSlot : -1;
    if (!Town_CheckRange("plot: index", plot.m_nPlotIndex, nIndex, nIndex) ||
        !Town_CheckRange("plot: state", plot.m_nState, 0, PLOTSTATE_NUM - 1) ||
        !Town_CheckRange("plot: path points", plot.m_nNumPathPoints, bLive ? 1 : 0,
                         PLOT_MAX_PATH_POINTS))
        return nullptr;
    if (bLive && (!Town_CheckRange("plot: map x", plot.m_nMapX, 1, PLOT_MAX_COORD) ||
                  !Town_CheckRange("plot: map y", plot.m_nMapY, 1, PLOT_MAX_COORD)))
        return nullptr;
    // The count was checked above, so the loop stays inside m_aPath. Points in unused slots aren't
    // checked, and y may reach PLOT_OWN_POINT_DY beyond the limit for x.
    for (int i = 0; i < plot.m_nNumPathPoints; i++)
    {
        if (!Town_CheckRange("plot: path x", plot.m_aPath[i].x, -PLOT_MAX_COORD, PLOT_MAX_COORD) ||
            !Town_CheckRange("plot: path y", plot.m_aPath[i].y, -PLOT_MAX_COORD,
                             PLOT_MAX_COORD + PLOT_OWN_POINT_DY))
            return nullptr;
    }
    p = plot.m_House.Load(p);
    p = p ? plot.m_Job.Load(p) : nullptr;
    p = p ? plot.m_Sprites.Read(p) : nullptr;
    if (!p)
        return nullptr;
    // House and job may name no plot, with -1, but the sprites must carry the plot's index, as
    // Init gives it to them.
    if (plot.m_House.GetPlotIndex() != -1 &&
        !Town_CheckRange("plot: house's plot", plot.m_House.GetPlotIndex(), nIndex, nIndex))
        return nullptr;
    if (plot.m_Job.GetPlotIndex() != -1 &&
        !Town_CheckRange("plot: job's plot", plot.m_Job.GetPlotIndex(), nIndex, nIndex))
        return nullptr;
    if (!Town_CheckRange("plot: sprites' plot", plot.m_Sprites.GetPlotIndex(), nIndex, nIndex))
        return nullptr;
    *this = plot;
    return p;
}

// Sprites and sound start only after a good read, so a refused record shows and plays nothing. The
// loop begins at 40, the volume a plot's loop sinks to when it loses the selection.
const unsigned char* CMapPlot::Load(const unsigned char* p, int nSlot, bool bLive)
{
    p = Read(p, nSlot, bLive);
    if (p)
    {
        m_Sprites.AddSprites();
        PlayJobSoundLoop(40);
    }
    return p;
}
