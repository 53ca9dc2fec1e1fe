/*
 * Holds the player's money, materials, workers and farmers, and runs the timed deliveries that
 * change them. A Start method checks the cost, starts a timer and takes the money; Update polls
 * the timers and hands a finished one to its completion method, which books the amount and ends
 * the timer. Rent works the same way but costs nothing and normally starts itself again. Gains are
 * cut at fixed caps, and money, material and staff gains are booked in both the game and the level
 * statistics. Save and Load must keep the same field order.
 */
#include "game/town/Player.h"

#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/levels/LevelMgr.h"
#include "game/town/ResData.h"
#include "game/town/TownLink.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"

CPlayer g_Player;

// How much of an amount fits below a cap: 0 .. cap - have.
static int AmountBelowCap(int nHave, int nCap, int nAmount)
{
    if (nAmount <= 0 || nHave >= nCap)
        return 0;
    return nAmount < nCap - nHave ? nAmount : nCap - nHave;
}

// Starting afresh is the same as ending: Term stops the timers and zeroes the figures.
bool CPlayer::Init()
{
    Term();
    return true;
}

void CPlayer::Term()
{
    m_MoneyResGet.Term();
    m_WorkersResGet.Term();
    m_HealWorkersResGet.Term();
    m_MaterialsResGet.Term();
    m_FarmersResGet.Term();
    m_HealFarmersResGet.Term();
    Clear();
}

void CPlayer::Clear()
{
    m_nMoney = 0;
    m_nTotalWorkers = 0;
    m_nSickWorkers = 0;
    m_nMaterials = 0;
    m_nTotalFarmers = 0;
    m_nSickFarmers = 0;
    m_dwPlayerFlags = 0;
    for (int& n : m_anModelWords)
        n = 0;
    m_MoneyResGet.Clear();
    m_WorkersResGet.Clear();
    m_HealWorkersResGet.Clear();
    m_MaterialsResGet.Clear();
    m_FarmersResGet.Clear();
    m_HealFarmersResGet.Clear();
}

// Only the part that fits below the cap is booked, so the statistics match what the player really
// received. bEarnings additionally counts it towards the level's career earnings.
void CPlayer::AddMoney(int nAmount, bool bEarnings)
{
    int n = AmountBelowCap(m_nMoney, PLAYER_MAX_MONEY, nAmount);
    if (n == 0)
        return;
    m_nMoney += n;
    g_GameStats.AddMoneyIncome(n);
    g_LevelStats.AddMoneyIncome(n);
    if (bEarnings)
        g_LevelStats.AddCareerEarnings(n);
}

// All or nothing: a negative amount or one above the balance returns false and changes nothing,
// while 0 succeeds. Purchases rely on this to refuse without side effects.
bool CPlayer::SubMoney(int nAmount)
{
    if (nAmount < 0 || m_nMoney < nAmount)
        return false;
    m_nMoney -= nAmount;
    g_GameStats.AddMoneySpent(nAmount);
    g_LevelStats.AddMoneySpent(nAmount);
    return true;
}

// Unlike SubMoney this takes what is there: a loss of 500 from a balance of 300 leaves 0 and books
// 300 as spent.
void CPlayer::LoseMoney(int nAmount)
{
    if (nAmount <= 0)
        return;
    int n = nAmount < m_nMoney ? nAmount : m_nMoney;
    m_nMoney -= n;
    g_GameStats.AddMoneySpent(n);
    g_LevelStats.AddMoneySpent(n);
}

void CPlayer::AddMaterials(int nAmount)
{
    int n = AmountBelowCap(m_nMaterials, PLAYER_MAX_MATERIALS, nAmount);
    m_nMaterials += n;
    g_GameStats.AddMaterials(n);
    g_LevelStats.AddMaterials(n);
}

bool CPlayer::SubMaterials(int nAmount)
{
    if (nAmount < 0 || m_nMaterials < nAmount)
        return false;
    m_nMaterials -= nAmount;
    return true;
}

void CPlayer::AddWorkers(int nAmount)
{
    int n = AmountBelowCap(m_nTotalWorkers, PLAYER_MAX_WORKERS, nAmount);
    m_nTotalWorkers += n;
    g_GameStats.AddWorkers(n);
    g_LevelStats.AddWorkers(n);
}

void CPlayer::AddFarmers(int nAmount)
{
    int n = AmountBelowCap(m_nTotalFarmers, PLAYER_MAX_FARMERS, nAmount);
    m_nTotalFarmers += n;
    g_GameStats.AddFarmers(n);
    g_LevelStats.AddFarmers(n);
}

void CPlayer::SubWorkers(int nAmount)
{
    if (nAmount <= 0)
        return;
    m_nTotalWorkers -= nAmount < m_nTotalWorkers ? nAmount : m_nTotalWorkers;
    // The sick are part of the total, so they must shrink with it: of 10 workers with 4 sick,
    // losing 8 leaves 2, both sick. Load refuses a record that breaks this rule.
    if (m_nSickWorkers > m_nTotalWorkers)
        m_nSickWorkers = m_nTotalWorkers;
}

// Only workers who are neither on a job nor already sick can fall ill. With 10 workers, 6 on jobs
// and 1 sick, 3 are available, so an amount of 5 adds 3.
void CPlayer::AddSickWorkers(int nAmount)
{
    m_nSickWorkers += AmountBelowCap(0, GetNumAvailableWorkers(), nAmount);
}

void CPlayer::AddSickFarmers(int nAmount)
{
    m_nSickFarmers += AmountBelowCap(0, GetNumAvailableFarmers(), nAmount);
}

// Heals no more than are sick, so the count cannot drop below 0: with 2 sick, an amount of 5 takes
// away 2.
void CPlayer::SubSickWorkers(int nAmount)
{
    m_nSickWorkers -= AmountBelowCap(0, m_nSickWorkers, nAmount);
}

void CPlayer::SubSickFarmers(int nAmount)
{
    m_nSickFarmers -= AmountBelowCap(0, m_nSickFarmers, nAmount);
}

int CPlayer::GetNumWorkersOnJobs() const
{
    return Town().GetNumWorkersOnJobs(OWNER_PLAYER);
}

int CPlayer::GetNumFarmersOnJobs() const
{
    return Town().GetNumFarmersOnJobs(OWNER_PLAYER);
}

// total - on jobs - sick, within 0 .. total.
static int AvailableStaff(int nTotal, int nOnJobs, int nSick)
{
    // The wider type keeps the subtraction from overflowing. The result can be negative when jobs
    // and sickness together exceed the total: 10 - 8 - 4 gives -2, returned as 0.
    long long n = static_cast<long long>(nTotal) - nOnJobs - nSick;
    return n < 0 ? 0 : (n > nTotal ? nTotal : static_cast<int>(n));
}

int CPlayer::GetNumAvailableWorkers() const
{
    return AvailableStaff(m_nTotalWorkers, GetNumWorkersOnJobs(), m_nSickWorkers);
}

int CPlayer::GetNumAvailableFarmers() const
{
    return AvailableStaff(m_nTotalFarmers, GetNumFarmersOnJobs(), m_nSickFarmers);
}

int CPlayer::GetNumHousesOwned(int nType, int nMinLevel) const
{
    return Town().GetNumHousesOwned(nType, nMinLevel);
}

bool CPlayer::IsReadyForHotel() const
{
    // The flag alone is enough; without it the player needs at least four houses.
    return GetPlayerFlag(PLAYERFLAG_HOTEL) || GetNumHousesOwned(HOUSETYPE_HOUSE, 0) > 3;
}

// A pack's figures, halved when the player owns one of the two models.
static bool PackCost(const ResData_struct* pPack, int nModelA, int nModelB, int& nCost,
                     int& nAmount, int& nSeconds)
{
    // An unknown pack returns false and leaves the outputs untouched, which is why callers start
    // them at 0.
    if (!pPack)
        return false;
    nCost = pPack->nCost;
    nAmount = pPack->nAmount;
    nSeconds = pPack->nSeconds;
    // A negative nModelB means there is no second model. Owning both models still halves only
    // once.
    if (Town().IsHouseModelOwnedByPlayerEx(nModelA) ||
        (nModelB >= 0 && Town().IsHouseModelOwnedByPlayerEx(nModelB)))
    {
        // Integer halves round down, so a cost of 75 becomes 37 and 15 seconds become 7. The
        // amount delivered stays the same.
        nCost /= 2;
        nSeconds /= 2;
    }
    return true;
}

bool CPlayer::CanGetPack(bool bRunning, int nHave, int nCap, bool bCostOk, int nCost,
                         int nAmount) const
{
    // The whole pack must fit below the cap: with 95 held and a cap of 100, a pack of 10 is
    // refused rather than cut to 5. bCostOk guards against the zero figures of an unknown pack,
    // which would otherwise pass.
    return bCostOk && !bRunning && nHave + nAmount <= nCap && m_nMoney >= nCost;
}

bool CPlayer::GetCostForWorkers(int nPack, int& nCost, int& nAmount, int& nSeconds) const
{
    return PackCost(RD_GetWorkerProduct(nPack), HOUSEMODEL_WORKSHOP, -1, nCost, nAmount, nSeconds);
}

bool CPlayer::CanGetWorkers(int nPack) const
{
    int nCost = 0, nAmount = 0, nSeconds = 0;
    bool bOk = GetCostForWorkers(nPack, nCost, nAmount, nSeconds);
    return CanGetPack(IsGettingWorkers(), m_nTotalWorkers, PLAYER_MAX_WORKERS, bOk, nCost, nAmount);
}

bool CPlayer::StartGetWorkers(int nPack)
{
    int nCost = 0, nAmount = 0, nSeconds = 0;
    // CanGetWorkers works out the figures for itself, so they are fetched again here for the timer
    // and the payment.
    if (!CanGetWorkers(nPack) || !GetCostForWorkers(nPack, nCost, nAmount, nSeconds))
        return false;
    m_WorkersResGet.Init(nAmount, static_cast<DWORD>(nSeconds) * 1000);
    // CanGetWorkers has just compared this same cost with the balance, so starting the timer
    // before paying does not hand out an unpaid pack.
    return SubMoney(nCost);
}

bool CPlayer::GetCostForFarmers(int nPack, int& nCost, int& nAmount, int& nSeconds) const
{
    return PackCost(RD_GetFarmerProduct(nPack), HOUSEMODEL_WORKSHOP, -1, nCost, nAmount, nSeconds);
}

bool CPlayer::CanGetFarmers(int nPack) const
{
    int nCost = 0, nAmount = 0, nSeconds = 0;
    bool bOk = GetCostForFarmers(nPack, nCost, nAmount, nSeconds);
    return CanGetPack(IsGettingFarmers(), m_nTotalFarmers, PLAYER_MAX_FARMERS, bOk, nCost, nAmount);
}

bool CPlayer::StartGetFarmers(int nPack)
{
    int nCost = 0, nAmount = 0, nSeconds = 0;
    if (!CanGetFarmers(nPack) || !GetCostForFarmers(nPack, nCost, nAmount, nSeconds))
        return false;
    m_FarmersResGet.Init(nAmount, static_cast<DWORD>(nSeconds) * 1000);
    return SubMoney(nCost);
}

bool CPlayer::GetCostForMaterials(int nPack, int& nCost, int& nAmount, int& nSeconds) const
{
    // Either of two models brings the discount here, while workers and farmers depend on the
    // workshop alone.
    return PackCost(RD_GetMaterialProduct(nPack), HOUSEMODEL_QUARRY, HOUSEMODEL_RECYCLING, nCost,
                    nAmount, nSeconds);
}

bool CPlayer::CanGetMaterials(int nPack) const
{
    int nCost = 0, nAmount = 0, nSeconds = 0;
    bool bOk = GetCostForMaterials(nPack, nCost, nAmount, nSeconds);
    return CanGetPack(IsGettingMaterials(), m_nMaterials, PLAYER_MAX_MATERIALS, bOk, nCost,
                      nAmount);
}

bool CPlayer::StartGetMaterials(int nPack)
{
    int nCost = 0, nAmount = 0, nSeconds = 0;
    if (!CanGetMaterials(nPack) || !GetCostForMaterials(nPack, nCost, nAmount, nSeconds))
        return false;
    // The tutorial level replaces the delivery time after any halving, so owning a discount model
    // does not shorten it further. The cost keeps its discount.
    if (g_LevelMgr.IsTutorialLevel(-1))
        nSeconds = TownServices().IsTutorialActive() ? 7 : 4;
    m_MaterialsResGet.Init(nAmount, static_cast<DWORD>(nSeconds) * 1000);
    return SubMoney(nCost);
}

// Cost, amount and time all grow with nNum: if one heal costs 20 and takes 3 seconds, four cost 80
// and take 12. Farmers use the same figures and the same upper limit as workers.
bool CPlayer::GetCostForHeals(int nNum, int& nCost, int& nAmount, int& nSeconds) const
{
    if (nNum < 1 || nNum > PLAYER_MAX_WORKERS)
        return false;
    const ResData_struct* p = RD_GetHealProduct(0);
    nCost = nNum * p->nCost;
    nAmount = nNum * p->nAmount;
    nSeconds = nNum * p->nSeconds;
    return true;
}

bool CPlayer::CanHealWorkers(int nNum) const
{
    int nCost = 0, nAmount = 0, nSeconds = 0;
    // The cost comes first because nCost is filled in by that call and compared at the end of the
    // same expression.
    return GetCostForHeals(nNum, nCost, nAmount, nSeconds) && !IsHealingWorkers() &&
           m_nSickWorkers >= 1 && m_nMoney >= nCost;
}

bool CPlayer::StartHealWorkers(int nNum)
{
    int nCost = 0, nAmount = 0, nSeconds = 0;
    if (!CanHealWorkers(nNum) || !GetCostForHeals(nNum, nCost, nAmount, nSeconds))
        return false;
    m_HealWorkersResGet.Init(nAmount, static_cast<DWORD>(nSeconds) * 1000);
    return SubMoney(nCost);
}

bool CPlayer::CanHealFarmers(int nNum) const
{
    int nCost = 0, nAmount = 0, nSeconds = 0;
    return GetCostForHeals(nNum, nCost, nAmount, nSeconds) && !IsHealingFarmers() &&
           m_nSickFarmers >= 1 && m_nMoney >= nCost;
}

bool CPlayer::StartHealFarmers(int nNum)
{
    int nCost = 0, nAmount = 0, nSeconds = 0;
    if (!CanHealFarmers(nNum) || !GetCostForHeals(nNum, nCost, nAmount, nSeconds))
        return false;
    m_HealFarmersResGet.Init(nAmount, static_cast<DWORD>(nSeconds) * 1000);
    return SubMoney(nCost);
}

// The timer carries amount 0 because the rent is worked out when it completes, not when it starts.
bool CPlayer::StartGetMoney()
{
    if (g_LevelMgr.IsTutorialLevel(-1) && TownServices().IsTutorialActive())
    {
        // In the active tutorial rent is collected once: after the first collection the count is
        // no longer 0 and no new timer starts.
        if (g_LevelStats.GetNumRentCollections() != 0)
            return false;
        m_MoneyResGet.Init(0, 5000);
        return true;
    }
    // Owning the tax office shortens the round from 15 to 12 seconds.
    m_MoneyResGet.Init(0, Town().IsHouseModelOwnedByPlayerEx(HOUSEMODEL_TAXOFFICE) ? 12000 : 15000);
    return true;
}

bool CPlayer::OnGetMoneyCompleted()
{
    if (!m_MoneyResGet.IsComplete())
        return false;
    // The rent is read now, so changes to the town during the wait count in this payment.
    AddMoney(Town().GetCollectableRentForPlayer(), true);
    Town().DoRentCollectionAnis();
    Town().SetEventMinTimers(3000);
    m_MoneyResGet.Term();
    g_GameStats.IncNumRentCollections();
    // The level's count must rise before StartGetMoney, which reads it to decide whether the
    // tutorial gets another round.
    g_LevelStats.IncNumRentCollections();
    StartGetMoney();
    return true;
}

// Common ending of the staff and material timers. It ends the timer last, so callers must read its
// amount before calling.
void CPlayer::OnArrived(CPlrResGet& timer, int nTab, int nMenu1, int nMenu2, const char* pCue)
{
    int nMenu = TownServices().BarGetCurMenuType();
    int x = 0, y = 0;
    // The splash and tab flash draw attention to a delivery the player is not looking at, so they
    // are skipped when either related menu is open. The sound plays in both cases.
    if (nMenu != nMenu1 && nMenu != nMenu2 && TownServices().BarGetTabHeader(nTab, x, y))
    {
        TownServices().BarDoSplashAni(x - 55, y, "_WHITE");
        TownServices().BarDoTabFlash(nTab);
    }
    TownServices().PlayCue(pCue);
    timer.Term();
}

bool CPlayer::OnGetWorkersCompleted()
{
    if (!m_WorkersResGet.IsComplete())
        return false;
    // The total may have changed since the order, so AddWorkers applies the cap again on arrival.
    AddWorkers(m_WorkersResGet.GetAmount());
    OnArrived(m_WorkersResGet, BARTAB_WORKERS, BARMENU_WORKERS, BARMENU_HIREWORKERS,
              "BarSounds_WorkerResGetDone");
    return true;
}

bool CPlayer::OnHealWorkersCompleted()
{
    if (!m_HealWorkersResGet.IsComplete())
        return false;
    // The sick count may have fallen in the meantime; SubSickWorkers stops at 0.
    SubSickWorkers(m_HealWorkersResGet.GetAmount());
    OnArrived(m_HealWorkersResGet, BARTAB_WORKERS, BARMENU_WORKERS, BARMENU_HEALWORKERS,
              "BarSounds_WorkerResGetDone");
    return true;
}

bool CPlayer::OnGetMaterialsCompleted()
{
    if (!m_MaterialsResGet.IsComplete())
        return false;
    AddMaterials(m_MaterialsResGet.GetAmount());
    OnArrived(m_MaterialsResGet, BARTAB_MATERIALS, BARMENU_MATERIALS, BARMENU_BUYMATERIALS,
              "BarSounds_MaterialResGetDone");
    return true;
}

bool CPlayer::OnGetFarmersCompleted()
{
    if (!m_FarmersResGet.IsComplete())
        return false;
    AddFarmers(m_FarmersResGet.GetAmount());
    OnArrived(m_FarmersResGet, BARTAB_FARMERS, BARMENU_FARMERS, BARMENU_HIREFARMERS,
              "BarSounds_FarmerResGetDone");
    return true;
}

bool CPlayer::OnHealFarmersCompleted()
{
    if (!m_HealFarmersResGet.IsComplete())
        return false;
    SubSickFarmers(m_HealFarmersResGet.GetAmount());
    OnArrived(m_HealFarmersResGet, BARTAB_FARMERS, BARMENU_FARMERS, BARMENU_HEALFARMERS,
              "BarSounds_FarmerResGetDone");
    return true;
}

void CPlayer::Update()
{
    // Starts the first rent round once play is running. During the active tutorial this automatic
    // start is held back.
    if (!(g_LevelMgr.IsTutorialLevel(-1) && TownServices().IsTutorialActive()) &&
        g_nPlaySubState == PLAYSUB_PLAY && !m_MoneyResGet.IsValid())
        StartGetMoney();
    bool bAny = false;
    if (m_MoneyResGet.Update())
        bAny = OnGetMoneyCompleted() || bAny;
    if (m_WorkersResGet.Update())
        bAny = OnGetWorkersCompleted() || bAny;
    if (m_MaterialsResGet.Update())
        bAny = OnGetMaterialsCompleted() || bAny;
    if (m_FarmersResGet.Update())
        bAny = OnGetFarmersCompleted() || bAny;
    if (m_HealFarmersResGet.Update())
        bAny = OnHealFarmersCompleted() || bAny;
    if (m_HealWorkersResGet.Update())
        bAny = OnHealWorkersCompleted() || bAny;
    // One refresh covers all the timers that finished in this update.
    if (bAny)
        TownServices().BarOnDataChange();
}

// Farmers are written before materials, and the timers follow in the order of apTimers in Load. A
// change here must be matched there.
unsigned char* CPlayer::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = Town_PutInt(p, m_nMoney);
    p = Town_PutInt(p, m_nTotalWorkers);
    p = Town_PutInt(p, m_nSickWorkers);
    p = Town_PutInt(p, m_nTotalFarmers);
    p = Town_PutInt(p, m_nSickFarmers);
    p = Town_PutInt(p, m_nMaterials);
    p = Town_PutWord(p, m_dwPlayerFlags);
    for (int n : m_anModelWords)
        p = Town_PutInt(p, n);
    p = m_MoneyResGet.Save(p);
    p = m_WorkersResGet.Save(p);
    p = m_HealWorkersResGet.Save(p);
    p = m_MaterialsResGet.Save(p);
    p = m_FarmersResGet.Save(p);
    return m_HealFarmersResGet.Save(p);
}

const unsigned char* CPlayer::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    // Everything is read into a temporary player, so a refused record leaves the current one
    // untouched.
    CPlayer pl;
    pl.m_nMoney = Town_GetInt(p);
    pl.m_nTotalWorkers = Town_GetInt(p);
    pl.m_nSickWorkers = Town_GetInt(p);
    pl.m_nTotalFarmers = Town_GetInt(p);
    pl.m_nSickFarmers = Town_GetInt(p);
    pl.m_nMaterials = Town_GetInt(p);
    pl.m_dwPlayerFlags = Town_GetWord(p);
    for (int& n : pl.m_anModelWords)
        n = Town_GetInt(p);
    // The totals are checked before the sick counts because they serve as their upper limits. The
    // || stops at the first value out of range.
    if (!Town_CheckRange("player: money", pl.m_nMoney, 0, PLAYER_MAX_MONEY) ||
        !Town_CheckRange("player: workers", pl.m_nTotalWorkers, 0, PLAYER_MAX_WORKERS) ||
        !Town_CheckRange("player: sick workers", pl.m_nSickWorkers, 0, pl.m_nTotalWorkers) ||
        !Town_CheckRange("player: farmers", pl.m_nTotalFarmers, 0, PLAYER_MAX_FARMERS) ||
        !Town_CheckRange("player: sick farmers", pl.m_nSickFarmers, 0, pl.m_nTotalFarmers) ||
        !Town_CheckRange("player: materials", pl.m_nMaterials, 0, PLAYER_MAX_MATERIALS))
        return nullptr;
    // This is the order in which Save writes the timers, which differs from the order in Update.
    // Each Load starts where the previous one ended, so swapping entries would give timers each
    // other's data.
    CPlrResGet* const apTimers[] = {&pl.m_MoneyResGet,       &pl.m_WorkersResGet,
                                    &pl.m_HealWorkersResGet, &pl.m_MaterialsResGet,
                                    &pl.m_FarmersResGet,     &pl.m_HealFarmersResGet};
    for (CPlrResGet* pTimer : apTimers)
    {
        p = pTimer->Load(p);
        if (!p)
            return nullptr;
    }
    *this = pl;
    return p;
}
