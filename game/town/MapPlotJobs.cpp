// The plot's jobs: what each needs, whether it can start, and the starters.
#include "cpp/UtilsFormat.h"
#include "game/levels/LevelMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"

namespace
{

// Works out what each job on a plot needs, tells whether it can start now, and starts it. The
// figures come mostly from the data record of the house model and are then changed for damage,
// variant, upgrade level, speedy service or tutorial. The getters and the CanStart tests change
// nothing on the plot. A starter tests again, fetches the figures and hands them to BeginJob or
// BeginRespondJob, which set up m_Job, take the payment, set the state and send the vehicles. The
// job's clock starts with the first vehicle, or at once when there is none.
const int kCarpenter = 44;
const int kStoneMason = HOUSEMODEL_STONEMASON;
const int kTutorialSeconds = 7;
const int kTutorialUpgradeSeconds = 6;
// Passed to JobSeconds by a job whose time the tutorial leaves alone; speedy service still
// shortens it.
const int kNoTutorialSeconds = -1;

const HouseData_struct* Data(int nModel)
{
    return HD_GetDataStructFromModel(nModel);
}

bool Owns(int nModel)
{
    return g_MapMgr.GetNumHouseModelOwnedByPlayer(nModel) > 0;
}

// Free staff of the kind and the materials cover the need.
bool HaveStaff(int nStaff, bool bFarmers)
{
    // Workers and farmers are separate pools, so free workers never make up for missing farmers.
    // Having exactly the number needed is enough.
    return nStaff <=
           (bFarmers ? g_Player.GetNumAvailableFarmers() : g_Player.GetNumAvailableWorkers());
}

bool HaveMaterials(int nMaterials)
{
    return nMaterials <= g_Player.GetMaterials();
}

// Called only after a getter's checks have passed, so a getter that returns false leaves the
// caller's variables unset.
void Take(const HouseJobData_struct& job, int& nWorkers, int& nMaterials, int& nSeconds)
{
    nWorkers = job.nWorkers;
    nMaterials = job.nMaterials;
    nSeconds = job.nSeconds;
}

} // namespace

// The order matters: the tutorial's time replaces the shortened one instead of being shortened
// itself. A 30 s job takes 24 s with speedy service, but a repair in the tutorial takes 7 s either
// way.
int CMapPlot::JobSeconds(int nSeconds, int nTutorialSeconds)
{
    if (g_MapMgr.GetSpeedyService())
        nSeconds = Utils_GetPercentageInMultiple(nSeconds, 80, 0);
    if (nTutorialSeconds != kNoTutorialSeconds && g_LevelMgr.IsTutorialLevel(-1))
        nSeconds = nTutorialSeconds;
    return nSeconds;
}

bool CMapPlot::GetRepairJobResources(int nDamageType, int& nWorkers, int& nMaterials,
                                     int& nSeconds) const
{
    const HouseData_struct* d = Data(GetHouseModel());
    if (!d || (nDamageType != 0 && nDamageType != 1))
        return false;
    Take(nDamageType == 0 ? d->MinorRepairJob : d->MajorRepairJob, nWorkers, nMaterials, nSeconds);
    nSeconds = JobSeconds(nSeconds, kTutorialSeconds);
    // Each step of compound damage from 1 to 3 adds 20 percent to the materials, in multiples of
    // 5: 50 become 60, 70 and 80. Step 3 also needs one more worker. Other values leave the
    // record's figures.
    int nCompound = m_House.GetCompoundDamage();
    if (nCompound >= 1 && nCompound <= 3)
        nMaterials = Utils_GetPercentageInMultiple(nMaterials, 100 + 20 * nCompound, 5);
    if (nCompound == 3)
        nWorkers++;
    return true;
}

bool CMapPlot::GetUpgradeJobResources(int nSlot, int nVariant, int& nWorkers, int& nMaterials,
                                      int& nSeconds) const
{
    const HouseData_struct* d = Data(GetHouseModel());
    if (!d || nSlot < 0 || nSlot >= HOUSE_NUM_UPGRADES)
        return false;
    Take(d->aUpgradeJob[nSlot], nWorkers, nMaterials, nSeconds);
    // For houses the variants trade staff against materials. With 2 workers, 60 materials and
    // differences of 1 and 20, variant 2 needs 3 workers and 40 materials, variant 1 needs 1 and
    // 80. Any other variant keeps the base figures.
    if (GetHouseType() == HOUSETYPE_HOUSE && (nVariant == 1 || nVariant == 2))
    {
        int nSign = nVariant == 2 ? 1 : -1;
        nWorkers += nSign * d->anVariantWorkers[nSlot];
        nMaterials -= nSign * d->anVariantMaterials[nSlot];
    }
    // Variant 1 can take the last worker away. With no staff BeginJob would send no vehicle and
    // start the clock at once.
    if (nWorkers < 1)
        nWorkers = 1;
    nSeconds = JobSeconds(nSeconds, kTutorialUpgradeSeconds);
    return true;
}

bool CMapPlot::GetConstructJobResources(int nModel, int& nWorkers, int& nMaterials,
                                        int& nSeconds) const
{
    // Looks up the model to be built, not the plot's own, which is still the empty lot.
    const HouseData_struct* d = Data(nModel);
    if (!d)
        return false;
    Take(d->ConstructJob, nWorkers, nMaterials, nSeconds);
    nSeconds = JobSeconds(nSeconds, kTutorialSeconds);
    return true;
}

bool CMapPlot::GetDemolishJobResources(int& nWorkers, int& nSeconds) const
{
    const HouseData_struct* d = Data(GetHouseModel());
    if (!d)
        return false;
    nWorkers = d->DemolishJob.nWorkers;
    nSeconds = JobSeconds(d->DemolishJob.nSeconds, kTutorialSeconds);
    return true;
}

bool CMapPlot::GetInspectionJobResources(int& nWorkers, bool& bHaveCarpenter, int& nSeconds) const
{
    const HouseData_struct* d = Data(GetHouseModel());
    if (!d)
        return false;
    nWorkers = d->InspectJob.nWorkers;
    // Straight from the record: neither speedy service nor the tutorial changes an inspection's
    // time. The same holds for painting, landscaping and cleaning.
    nSeconds = d->InspectJob.nSeconds;
    // Reported and not refused, so a caller can tell a missing carpenter from a model without a
    // record. The start test makes it a condition.
    bHaveCarpenter = Owns(kCarpenter);
    return true;
}

bool CMapPlot::GetPaintJobResources(int& nWorkers, int& nMaterials, int& nSeconds) const
{
    const HouseData_struct* d = Data(GetHouseModel());
    if (!d)
        return false;
    Take(d->PaintJob, nWorkers, nMaterials, nSeconds);
    return true;
}

bool CMapPlot::GetLandscapeJobResources(int& nWorkers, int& nMaterials, bool& bHaveStoneMason,
                                        int& nSeconds) const
{
    const HouseData_struct* d = Data(GetHouseModel());
    if (!d)
        return false;
    Take(d->LandscapeJob, nWorkers, nMaterials, nSeconds);
    bHaveStoneMason = Owns(kStoneMason);
    return true;
}

bool CMapPlot::GetRestoreJobResources(int& nWorkers, int& nMaterials, int& nSeconds) const
{
    const HouseData_struct* d = Data(GetHouseModel());
    if (!d)
        return false;
    Take(d->RestoreJob, nWorkers, nMaterials, nSeconds);
    nSeconds = JobSeconds(nSeconds, kTutorialSeconds);
    return true;
}

bool CMapPlot::GetCleanJobResources(int& nWorkers, int& nSeconds) const
{
    const HouseData_struct* d = Data(GetHouseModel());
    if (!d)
        return false;
    // Cleaning borrows the staff and time of the major repair but not its materials, so it costs
    // none.
    nWorkers = d->MajorRepairJob.nWorkers;
    nSeconds = d->MajorRepairJob.nSeconds;
    return true;
}

bool CMapPlot::GetAssignJobResources(int& nWorkers, int& nSeconds) const
{
    // The record is only checked to exist; the need is the same for every model.
    if (!Data(GetHouseModel()))
        return false;
    nWorkers = 1;
    nSeconds = 3;
    return true;
}

bool CMapPlot::GetHarvestJobResources(int& nFarmers, int& nSeconds) const
{
    const HouseData_struct* d = Data(GetHouseModel());
    if (!d)
        return false;
    // Grows with the upgrades by the same factor as the reward: a farm needing 2 farmers at level
    // 0 needs 6 at level 2.
    nFarmers = d->HarvestJob.nWorkers * (m_House.GetUpgradeLevel() + 1);
    nSeconds = JobSeconds(d->HarvestJob.nSeconds, kNoTutorialSeconds);
    return true;
}

// The common end of the staffed starters. It doesn't test staff or materials, so callers must have
// done so. Init comes first because it can refuse, and then nothing has been taken and the state
// is unchanged; it must also precede SendVehicles, which reads the job. Seconds become
// milliseconds here, 7 giving 7000.
bool CMapPlot::BeginJob(int nType, int nData, int nData2, int nSeconds, int nStaff, int nMaterials,
                        int nState)
{
    if (!m_Job.Init(m_nPlotIndex, nType, nData, nData2, static_cast<DWORD>(nSeconds) * 1000, nStaff,
                    g_LevelInPlay.bHaveLightning))
        return false;
    if (nMaterials > 0)
    {
        // The same amount goes to the player's stock and to both statistics, the game's and the
        // level's, so the three stay in step.
        g_Player.SubMaterials(nMaterials);
        g_GameStats.AddMaterialsUsed(nMaterials);
        g_LevelStats.AddMaterialsUsed(nMaterials);
    }
    SetState(nState);
    // Without staff (or without a vehicle to carry them) the clock starts now.
    if (nStaff <= 0 || !SendVehicles())
        StartJob();
    return true;
}

bool CMapPlot::BeginRespondJob(int nType, int nMoney, int nSeconds, int nState)
{
    // Tests the money itself, before Init, so a crew that can't be paid leaves no job behind. The
    // job has no staff and never uses lightning.
    if (g_Player.GetMoney() < nMoney ||
        !m_Job.Init(m_nPlotIndex, nType, 0, 0, static_cast<DWORD>(nSeconds) * 1000, 0, false))
        return false;
    g_Player.SubMoney(nMoney);
    SetState(nState);
    // Unlike BeginJob, no staff isn't a reason to skip the vehicle: the crew still drives up, and
    // the clock starts here only if its vehicle wasn't made.
    if (!SendVehicles())
        StartJob();
    return true;
}

// Repair.
bool CMapPlot::CanStartRepairJob() const
{
    // These stay unset until GetRepairJobResources returns true, so it must stand before HaveStaff
    // and HaveMaterials in the && chain. The other tests are built the same way.
    int w, m, s;
    return IsFree(true) && GetHouseType() == HOUSETYPE_HOUSE && m_House.IsDamaged() &&
           GetRepairJobResources(m_House.GetDamageType(), w, m, s) && HaveStaff(w, false) &&
           HaveMaterials(m);
}

bool CMapPlot::StartRepairJob()
{
    int w, m, s;
    if (!CanStartRepairJob() || !GetRepairJobResources(m_House.GetDamageType(), w, m, s))
        return false;
    // The need was looked up by damage type, but the job carries the damage category as its data.
    return BeginJob(JOBTYPE_REPAIR, m_House.GetDamageCategory(), 0, s, w, m, PLOTSTATE_REPAIRING);
}

// Upgrade; a farm's is a farmers' job.
bool CMapPlot::CanStartUpgradeJob(int nSlot, int nVariant) const
{
    const bool bFarm = GetHouseType() == HOUSETYPE_FARM;
    int w, m, s;
    // For a farm only a running job is refused here, not another owner; the starter adds that
    // test.
    if (!IsFree(!bFarm) || !m_House.IsUpgradeableType() || m_House.AreUpgradesAtMax())
        return false;
    // A house is upgraded in order, so at level 2 only slot 2 passes. Other building types may
    // take any slot in range.
    if (GetHouseType() == HOUSETYPE_HOUSE && nSlot != m_House.GetUpgradeLevel())
        return false;
    if (nSlot < 0 || nSlot >= HOUSE_NUM_UPGRADES)
        return false;
    // From the permit level on, the fourth slot, index 3, needs the permit. On earlier levels this
    // test lets it through.
    if (g_Level.Chosen.nLevel >= m_House.GetPermitLevel() && nSlot == 3 && !m_House.HasPermit())
        return false;
    return GetUpgradeJobResources(nSlot, nVariant, w, m, s) && HaveStaff(w, bFarm) &&
           HaveMaterials(m);
}

bool CMapPlot::StartUpgradeJob(int nSlot, int nVariant, int nUpgradeID)
{
    const bool bFarm = GetHouseType() == HOUSETYPE_FARM;
    int w, m, s;
    // Everything the button tests, and a farm must be the player's too; the
    // slot is set up only once nothing can refuse.
    if (!IsFree(true) || !CanStartUpgradeJob(nSlot, nVariant) ||
        !GetUpgradeJobResources(nSlot, nVariant, w, m, s))
        return false;
    m_House.GetUpgrade(nSlot)->Init(nUpgradeID);
    if (!BeginJob(bFarm ? JOBTYPE_FARMUPGRADE : JOBTYPE_UPGRADE, nSlot, nUpgradeID, s, w, m,
                  PLOTSTATE_UPGRADING))
        return false;
    // Done last, so a refused upgrade doesn't cost the house its inspection.
    m_House.ClearInspected();
    return true;
}

// Construct.
bool CMapPlot::CanStartConstructJob(int nModel) const
{
    // Whether the level offers the model, and whether the player is ready for a hotel, is judged
    // here and not in StartConstructJob, so ask here first.
    int w, m, s;
    return IsFree(true) &&
           RD_IsModelAvailableOnLevel(nModel, g_Level.Chosen.nLevel, g_Level.Chosen.nMode,
                                      g_Level.Chosen.nTrack) &&
           IsEmpty() && g_Player.IsBlueprintOwned(nModel) &&
           (CHouse::GetType(nModel) != HOUSETYPE_HOTEL || g_Player.IsReadyForHotel()) &&
           GetConstructJobResources(nModel, w, m, s) && HaveStaff(w, false) && HaveMaterials(m);
}

bool CMapPlot::StartConstructJob(int nModel)
{
    int w, m, s;
    // An empty lot is never built: its job would have no staff to start it.
    if (!IsFree(true) || nModel == HOUSEMODEL_LOT || !IsEmpty() ||
        !g_Player.IsBlueprintOwned(nModel) || !GetConstructJobResources(nModel, w, m, s) ||
        !HaveStaff(w, false) || !HaveMaterials(m))
        return false;
    // The model travels as the job's data; the plot itself stays a lot while the job is being set
    // up.
    return BeginJob(JOBTYPE_CONSTRUCT, nModel, 0, s, w, m, PLOTSTATE_CONSTRUCTING);
}

// Demolish.
bool CMapPlot::CanStartDemolishJob() const
{
    // A bank's interest or a shop's profit runs without end, so it doesn't count as a hindrance
    // here. The starter does insist on a free plot, so the caller has to end that job before
    // calling it.
    bool bJob = IsJobInProgress();
    if (bJob && IsJobTypeContinuous() &&
        (CHouse::IsBankType(GetHouseModel()) || GetHouseType() == HOUSETYPE_SHOP))
        bJob = false;
    int w, s;
    return !bJob && IsPlayers() && !IsEmpty() && GetDemolishJobResources(w, s) &&
           HaveStaff(w, false);
}

bool CMapPlot::StartDemolishJob()
{
    int w, s;
    if (!IsFree(true) || IsEmpty() || !GetDemolishJobResources(w, s) || !HaveStaff(w, false))
        return false;
    // After the tests, so a refused demolition leaves the donating as it was.
    if (CHouse::IsBankType(GetHouseModel()))
        m_House.ClearDonating();
    return BeginJob(JOBTYPE_DEMOLISH, 0, 0, s, w, 0, PLOTSTATE_DEMOLISHING);
}

// Inspect.
bool CMapPlot::CanStartInspectionJob() const
{
    int w, s;
    bool bCarpenter = false;
    // The getter fills bCarpenter, so it has to be evaluated before the flag is read.
    return IsFree(true) && GetHouseType() == HOUSETYPE_HOUSE && !m_House.IsInspected() &&
           GetInspectionJobResources(w, bCarpenter, s) && bCarpenter && HaveStaff(w, false);
}

bool CMapPlot::StartInspectionJob()
{
    int w, s;
    bool bCarpenter = false;
    if (!CanStartInspectionJob() || !GetInspectionJobResources(w, bCarpenter, s))
        return false;
    return BeginJob(JOBTYPE_INSPECT, 0, 0, s, w, 0, PLOTSTATE_INSPECTING);
}

// Paint: the colour indexes eight-entry tables.
bool CMapPlot::CanStartPaintJob(int nColor) const
{
    int w, m, s;
    return IsFree(true) && m_House.IsPaintableType() && nColor >= 1 && nColor <= 8 &&
           GetPaintJobResources(w, m, s) && HaveStaff(w, false) && HaveMaterials(m);
}

bool CMapPlot::StartPaintJob(int nColor)
{
    int w, m, s;
    if (!CanStartPaintJob(nColor) || !GetPaintJobResources(w, m, s))
        return false;
    // The colour is the job's data, already held to 1-8 by the test above.
    return BeginJob(JOBTYPE_PAINT, nColor, 0, s, w, m, PLOTSTATE_PAINTING);
}

// Landscape.
bool CMapPlot::CanStartLandscapeJob() const
{
    int w, m, s;
    bool bMason = false;
    // Needs an owned stone mason besides staff and materials, and a plot is landscaped only once.
    return IsFree(true) && m_House.IsLandscapableType() && !m_House.IsLandscaped() &&
           GetLandscapeJobResources(w, m, bMason, s) && bMason && HaveStaff(w, false) &&
           HaveMaterials(m);
}

bool CMapPlot::StartLandscapeJob()
{
    int w, m, s;
    bool bMason = false;
    if (!CanStartLandscapeJob() || !GetLandscapeJobResources(w, m, bMason, s))
        return false;
    return BeginJob(JOBTYPE_LANDSCAPE, 0, 0, s, w, m, PLOTSTATE_LANDSCAPING);
}

// Clean a dirty park.
bool CMapPlot::CanStartCleanJob() const
{
    int w, s;
    // The state is the trigger: BeginJob replaces it with the cleaning state, so the same dirt
    // can't be cleaned twice.
    return IsFree(true) && GetHouseType() == HOUSETYPE_PARK && m_nState == PLOTSTATE_PARKDIRTY &&
           GetCleanJobResources(w, s) && HaveStaff(w, false);
}

bool CMapPlot::StartCleanJob()
{
    int w, s;
    if (!CanStartCleanJob() || !GetCleanJobResources(w, s))
        return false;
    return BeginJob(JOBTYPE_CLEAN, 0, 0, s, w, 0, PLOTSTATE_CLEANING);
}

// Assign a worker to a shop wanting help.
bool CMapPlot::CanStartAssignJob() const
{
    int w, s;
    return IsFree(true) && GetHouseType() == HOUSETYPE_SHOP && m_nState == PLOTSTATE_HELPWANTED &&
           GetAssignJobResources(w, s) && HaveStaff(w, false);
}

bool CMapPlot::StartAssignJob()
{
    int w, s;
    if (!CanStartAssignJob() || !GetAssignJobResources(w, s))
        return false;
    return BeginJob(JOBTYPE_ASSIGN, 0, 0, s, w, 0, PLOTSTATE_ASSIGNING);
}

// Restore a rundown building.
bool CMapPlot::CanStartRestoreJob() const
{
    int w, m, s;
    // Both the house's own flag and the plot's state must say rundown; a plot that has moved to
    // another state is refused although the house still is.
    return IsFree(true) && m_House.IsRundown() && m_nState == PLOTSTATE_RUNDOWN &&
           GetRestoreJobResources(w, m, s) && HaveStaff(w, false) && HaveMaterials(m);
}

bool CMapPlot::StartRestoreJob()
{
    int w, m, s;
    if (!CanStartRestoreJob() || !GetRestoreJobResources(w, m, s))
        return false;
    return BeginJob(JOBTYPE_RESTORE, 0, 0, s, w, m, PLOTSTATE_RESTORING);
}

// The response crews: paid, no staff, any owner; by job type 13-15.
namespace
{
// One response crew. The table below is indexed by job type minus JOBTYPE_WATERRESPOND, so its
// rows must keep the order of the job types: type 14 gives row 1, which answers a rowdy plot for
// 10000.
struct RespondKind
{
    int nState;   // the trouble it answers
    int nWorking; // the state while the crew works
    int nCost;
};
const RespondKind s_aRespond[3] = {{PLOTSTATE_SMOKING, PLOTSTATE_WATERRESPONDING, 5000},
                                   {PLOTSTATE_ROWDY, PLOTSTATE_UTILITYRESPONDING, 10000},
                                   {PLOTSTATE_EMERGENCY, PLOTSTATE_MEDICRESPONDING, 20000}};
} // namespace

bool CMapPlot::GetRespondJobResources(int nType, int& nMoney, int& nSeconds) const
{
    // This range test also guards the table. The two methods below index it only after this getter
    // has returned true.
    if (!Data(GetHouseModel()) || nType < JOBTYPE_WATERRESPOND || nType > JOBTYPE_MEDICRESPOND)
        return false;
    nMoney = s_aRespond[nType - JOBTYPE_WATERRESPOND].nCost;
    // The same for all three crews, with no cut for speedy service and no tutorial time.
    nSeconds = 8;
    return true;
}

bool CMapPlot::CanStartRespondJob(int nType) const
{
    int c, s;
    // The owner isn't asked, so the player can pay for a crew on a plot that isn't theirs. Each
    // crew answers its own trouble only.
    return IsFree(false) && GetRespondJobResources(nType, c, s) &&
           m_nState == s_aRespond[nType - JOBTYPE_WATERRESPOND].nState && g_Player.GetMoney() >= c;
}

bool CMapPlot::StartRespondJob(int nType)
{
    int c, s;
    return CanStartRespondJob(nType) && GetRespondJobResources(nType, c, s) &&
           BeginRespondJob(nType, c, s, s_aRespond[nType - JOBTYPE_WATERRESPOND].nWorking);
}

// Harvest a ripe farm.
bool CMapPlot::CanStartHarvestJob() const
{
    int f, s;
    // The farmers' pool is asked, not the workers'.
    return IsFree(true) && GetHouseType() == HOUSETYPE_FARM && m_nState == PLOTSTATE_HARVESTREADY &&
           !IsEmpty() && GetHarvestJobResources(f, s) && HaveStaff(f, true);
}

bool CMapPlot::StartHarvestJob()
{
    int f, s;
    if (!CanStartHarvestJob() || !GetHarvestJobResources(f, s))
        return false;
    // Leaving the ready state makes HasHarvest false from here on. The reward isn't paid here.
    return BeginJob(JOBTYPE_HARVEST, 0, 0, s, f, 0, PLOTSTATE_HARVESTING);
}

int CMapPlot::GetHarvestJobReward(int& nAmount) const
{
    // Cleared first, so every return of 0 comes with an amount of 0.
    nAmount = 0;
    const LevelData_struct* pDesc = g_LevelMgr.GetLevelDesc();
    if (!pDesc)
        return 0;
    // The level's base reward times the upgrade level plus one: a base of 500 gives 1500 at level
    // 2. Livestock pays money and crops pay materials, each from its own base.
    int nTimes = m_House.GetUpgradeLevel() + 1;
    if (GetHouseModel() == HOUSEMODEL_FARM_LIVESTOCK)
    {
        nAmount = nTimes * pDesc->HarvestBaseRewardMoney;
        return 1;
    }
    if (GetHouseModel() == HOUSEMODEL_FARM_CROP)
    {
        nAmount = nTimes * pDesc->HarvestBaseRewardMaterials;
        return 2;
    }
    return 0;
}
