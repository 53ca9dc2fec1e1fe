// The common countdown of the event kinds, and the kinds that work the
// property market: damage, sell, offer and tax.
#include "game/town/EventKinds.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "cpp/UtilsValues.h"
#include "game/levels/LevelMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/TownRandom.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"
#include "lib/VekRandom/VekRandom.h"

// Null in gives null out, so a failed save passes through a chain of calls. The last time goes
// first and the countdown second, and Load must read them in that order.
unsigned char* CEventTimer::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    p = Town_PutWord(p, m_dwLastTime);
    return Town_PutWord(p, m_dwTimer);
}

const unsigned char* CEventTimer::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    m_dwLastTime = Town_GetWord(p);
    m_dwTimer = Town_GetWord(p);
    return p;
}

bool CEventTimer::RunCountdown()
{
    // Once this returns true the kind has to arm the timer again, which the Update methods here do
    // through EndAttempt.
    return Utils_UpdateCountdownTimer(m_dwTimer, 0, g_dwDeltaTime);
}

bool CEventTimer::EndAttempt(bool bFired, DWORD dwNext, DWORD dwRetry)
{
    // The last time changes only on a firing. For the sell kind, a sale arms 15000 ms and a failed
    // attempt 3025 ms.
    if (bFired)
    {
        m_dwLastTime = g_dwGameTime;
        m_dwTimer = dwNext;
    }
    else
        m_dwTimer = dwRetry;
    return bFired;
}

bool Event_IsCareerGate(int nLevel)
{
    // The level limit is inclusive, and the kinds use a gate to block: DoEvent gives up while it
    // holds, so gate 8 keeps damage off career levels 1 to 8.
    return g_Level.Chosen.nMode == LEVELMODE_CAREER && g_Level.Chosen.nTrack == LEVELTRACK_CAREER &&
           g_Level.Chosen.nLevel <= nLevel;
}

bool Event_IsEndlessGate(int nLevel)
{
    return g_Level.Chosen.nMode == LEVELMODE_ENDLESS && g_Level.Chosen.nLevel <= nLevel;
}

bool Event_IsTutorialLevel()
{
    return g_LevelMgr.IsTutorialLevel(-1);
}

bool Event_AreAllGoalsMet()
{
    return TownServices().AreAllGoalsMet();
}

void Event_PlotStruck(CMapPlot* pPlot, int nState, int nMenu)
{
    // The state is set before the bar is told, so a refresh of the selected plot finds the new
    // state. For other plots the bar is left alone.
    pPlot->SetState(nState);
    if (g_MapMgr.GetSelectedPlot() != pPlot)
        return;
    TownServices().BarOnDataChange();
    if (nMenu)
        TownServices().BarSetMenu(nMenu, false);
}

// Damage.

bool CEventDamage::Update()
{
    // The tutorial test comes first, so on those levels the countdown stands still instead of
    // running out again and again.
    if (Event_IsTutorialLevel() || !RunCountdown())
        return false;
    return EndAttempt(DoEvent(), NextMs(), 1067);
}

bool CEventDamage::Strike(CMapPlot* pPlot)
{
    if (!pPlot)
        return false;
    CHouse* pHouse = pPlot->GetHouse();
    // The plot is marked only after the house has really taken damage. If SetRandomDamage fails,
    // the plot keeps its state and the attempt counts as failed.
    if (pHouse->IsDamaged() || !pHouse->SetRandomDamage())
        return false;
    Event_PlotStruck(pPlot, PLOTSTATE_DAMAGED, 0);
    return true;
}

bool CEventDamage::DoEvent()
{
    if (Event_IsTutorialLevel() || Event_IsCareerGate(8) || Event_IsEndlessGate(0) ||
        g_LevelInPlay.dwLevelTime < g_LevelMgr.GetDamageFirstTimeMillis())
        return false;
    return Strike(g_MapMgr.GetDamagePlotForPlayer());
}

bool CEventDamage::ForceEvent()
{
    // Skips the level gates and the first-time limit of DoEvent and leaves the countdown as it is.
    // Once all goals are met nothing is struck.
    return !Event_AreAllGoalsMet() && Strike(g_MapMgr.GetDamagePlotForPlayer_Force());
}

bool CEventDamage::ForceEventEx(DWORD dwMinStateTime)
{
    return !Event_AreAllGoalsMet() &&
           Strike(g_MapMgr.GetDamagePlotForPlayer_ForceEx(dwMinStateTime));
}

// Sell.

void CEventSell::Clear()
{
    CEventTimer::Clear();
    m_nSellCursor = 0;
    std::memset(m_anSellOrder, 0, sizeof(m_anSellOrder));
}

bool CEventSell::Init()
{
    Arm(15000);
    BuildRandomSequence();
    return true;
}

void CEventSell::BuildRandomSequence()
{
    // The seed must be set before the shuffle draws from the generator, or the cycle would depend
    // on what was drawn earlier instead of on the level.
    g_TownRandom.SRand(static_cast<unsigned int>(g_LevelMgr.GetLevelSeed()));
    int n = g_MapMgr.GetNumPlots();
    CVekRandom order(&g_TownRandom);
    if (!order.Init(0, n - 1))
        return;
    // Only the first n entries are filled. The rest are not reached, because GetNextSellIndex
    // wraps its cursor at the plot count.
    for (int i = 0; i < n && i < EVENT_SELL_ORDER_SIZE; i++)
        m_anSellOrder[i] = order.GetUniqueValue(0, false);
}

static_assert(MAPMGR_MAX_PLOTS <= EVENT_SELL_ORDER_SIZE, "a position for every plot");

int CEventSell::GetNextSellIndex()
{
    // Load accepts the cursor without a range check, so it is brought back into range before use.
    // With 10 plots, cursor 9 is read and the next one is 0.
    int n = g_MapMgr.GetNumPlots();
    if (m_nSellCursor < 0 || m_nSellCursor >= n)
        m_nSellCursor = 0;
    int nPosition = m_anSellOrder[m_nSellCursor];
    if (++m_nSellCursor >= n)
        m_nSellCursor = 0;
    // The shuffled value is a position in the map's sequence array, and that array gives the
    // actual plot index.
    return nPosition >= 0 && nPosition < EVENT_SELL_ORDER_SIZE
               ? g_MapMgr.GetSequenceArray()[nPosition]
               : -1;
}

bool CEventSell::IsPlotOkToSell(const CMapPlot* pPlot, DWORD dwMinStateTime)
{
    if (!pPlot)
        return false;
    const int nState = pPlot->GetState();
    if (pPlot->GetOwner() == OWNER_PLAYER || pPlot->IsForSale() ||
        (nState != PLOTSTATE_NORMAL && nState != PLOTSTATE_RUNDOWN) || pPlot->GetNoSellTime() != 0)
        return false;
    // Keeps a model from being listed twice in the same condition, rundown or not; prime plots are
    // exempt.
    if (!pPlot->IsPrime() && g_MapMgr.GetNumGameHouseModelForSale(
                                 pPlot->GetHouseModel(), pPlot->GetHouse()->IsRundown()) > 0)
        return false;
    if (pPlot->GetStateTime() < dwMinStateTime)
        return false;
    if (pPlot->IsPrime())
        return true;
    const long long llValue = pPlot->GetValue();
    // For a value of 200,000 the player needs 150,000, or 90,000 if the house is rundown. With
    // less, the plot still qualifies when its value is under 33 percent of the potential net
    // worth: at 700,000 the limit is 231,000.
    const long long llAfford = nState == PLOTSTATE_RUNDOWN ? llValue * 45 / 100 : llValue * 3 / 4;
    if (g_Player.GetMoney() >= llAfford)
        return true;
    return llValue < static_cast<long long>(g_MapMgr.CalculatePotentialPlayerNetWorth()) * 33 / 100;
}

CMapPlot* CEventSell::GetPlotToSell(DWORD dwMinStateTime)
{
    if (Event_IsTutorialLevel())
        return g_MapMgr.GetRandomPlotEx2(PLOTSTATE_NORMAL, OWNER_PRIVATE, 1);
    // The cursor moves on even when the plot is turned down, so each call tries one plot and the
    // next call tries its successor. Tutorial levels draw at random above and leave the cycle
    // alone.
    CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(GetNextSellIndex());
    return pPlot && IsPlotOkToSell(pPlot, dwMinStateTime) ? pPlot : nullptr;
}

bool CEventSell::Update()
{
    if (Event_IsTutorialLevel() || !RunCountdown())
        return false;
    return EndAttempt(DoEvent(), 15000, 3025);
}

bool CEventSell::DoEvent()
{
    if (g_LevelInPlay.dwLevelTime < g_LevelMgr.GetSellFirstTimeMillis())
        return false;
    CMapPlot* pPlot = GetPlotToSell(15000);
    // The second try looks at the next plot of the cycle, not the same one, and asks for 10
    // seconds more in its state.
    if (!pPlot && (g_MapMgr.GetNumPrimePlotsOwnedByGame() > 0 ||
                   g_MapMgr.GetNumRundownHousesOwnedByGame() > 0))
        pPlot = GetPlotToSell(25000);
    if (!pPlot)
        return false;
    Event_PlotStruck(pPlot, PLOTSTATE_FORSALE, 0);
    return true;
}

bool CEventSell::ForceEvent()
{
    // The cycle has at most 24 positions, so 24 tries visit every plot even if the cursor starts
    // in the middle.
    for (int i = 0; i < 24; i++)
    {
        if (CMapPlot* pPlot = GetPlotToSell(0))
        {
            Event_PlotStruck(pPlot, PLOTSTATE_FORSALE, 0);
            return true;
        }
    }
    return false;
}

unsigned char* CEventSell::Save(unsigned char* p) const
{
    p = CEventTimer::Save(p);
    if (!p)
        return nullptr;
    p = Town_PutInt(p, m_nSellCursor);
    for (int n : m_anSellOrder)
        p = Town_PutInt(p, n);
    return p;
}

const unsigned char* CEventSell::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    // Everything is read into a local object and copied over only after the last position has
    // passed its check, so a refused record leaves the current cycle untouched.
    CEventSell loaded;
    p = loaded.CEventTimer::Load(p);
    loaded.m_nSellCursor = Town_GetInt(p);
    for (int i = 0; i < EVENT_SELL_ORDER_SIZE; i++)
    {
        loaded.m_anSellOrder[i] = Town_GetInt(p);
        if (!Town_CheckRange("events: sell position", loaded.m_anSellOrder[i], 0,
                             EVENT_SELL_ORDER_SIZE - 1))
            return nullptr;
    }
    *this = loaded;
    return p;
}

// Offer.

bool CEventOffer::Update()
{
    if (!RunCountdown())
        return false;
    // Unlike damage and sell, offers also run on tutorial levels, where DoEvent sets the waiting
    // time.
    return EndAttempt(DoEvent(), 1000, 1000);
}

int CEventOffer::GetOfferPrice(const CMapPlot* pPlot)
{
    if (!pPlot)
        return 0;
    int nSame = g_MapMgr.GetNumPlotsStateModel(PLOTSTATE_FORSALE, pPlot->GetHouseModel());
    int nAll = g_MapMgr.GetNumPlotsInState(PLOTSTATE_FORSALE);
    if (nSame > 0)
        nSame--;
    if (nAll > 0)
        nAll--;
    int nOthers = nAll - nSame > 0 ? nAll - nSame : 0;
    // With 5 plots listed, 3 of them of this model, one is taken off each count: nSame is 2 and
    // nOthers 2, giving 100 - 20 - 10 = 70 percent. However many are listed, the price does not
    // fall below 60 percent.
    int nPercent = 100 - 10 * nSame - 5 * nOthers;
    if (nPercent < 60)
        nPercent = 60;
    return Utils_GetPercentageInMultiple(pPlot->GetValue(), nPercent, 500);
}

bool CEventOffer::FormatOfferOwnerString(char* pBuffer, size_t nSize, int nOwner)
{
    if (!pBuffer || nSize < 1 || nOwner != OWNER_PRIVATE)
        return false;
    vkfstrncpy(pBuffer, nSize, "VIS_FORMAT_OFFER_OWNER_PRIVATE_PARTY");
    // An empty result of the text lookup is replaced by a fixed English name, so the caller does
    // not show a blank buyer.
    if (!pBuffer[0])
        std::snprintf(pBuffer, nSize, "%s", "A private party");
    return true;
}

bool CEventOffer::Strike(CMapPlot* pPlot)
{
    if (!pPlot)
        return false;
    // The offer is stored before the plot is struck, because striking the selected plot opens the
    // offer menu at once. The price is also worked out while the plot still has its old state.
    pPlot->GetHouse()->SetOfferInfo(GetOfferPrice(pPlot), OWNER_PRIVATE);
    Event_PlotStruck(pPlot, PLOTSTATE_OFFERTOBUY, BARMENU_OFFER);
    return true;
}

bool CEventOffer::DoEvent()
{
    CMapPlot* pPlot = g_MapMgr.GetOfferPlotForPlayer();
    if (!pPlot)
        return false;
    DWORD dwListed = 5000;
    if (Event_IsTutorialLevel() && g_Level.Loaded.nLevel == 2)
        dwListed = 25000;
    else if (Event_IsTutorialLevel() && g_Level.Loaded.nLevel == 3)
        dwListed = 6000;
    // An offer on a plot listed too briefly counts as a failed attempt and is tried again a second
    // later.
    return pPlot->GetStateTime() >= dwListed && Strike(pPlot);
}

bool CEventOffer::ForceEvent()
{
    return Strike(g_MapMgr.GetOfferPlotForPlayer());
}

// Tax: kept for the tax menu and PLOTSTATE_TAXED; nothing arms an attempt.

bool CEventTax::Strike(CMapPlot* pPlot)
{
    if (!pPlot)
        return false;
    // The house is marked as taxed first, since striking the selected plot opens the tax menu.
    pPlot->GetHouse()->SetTaxed();
    Event_PlotStruck(pPlot, PLOTSTATE_TAXED, BARMENU_TAX);
    return true;
}

bool CEventTax::DoEvent()
{
    if (Event_IsCareerGate(998) || Event_IsEndlessGate(998) ||
        g_LevelInPlay.dwLevelTime < g_LevelMgr.GetTaxesFirstTimeMillis() ||
        g_MapMgr.GetNumDonatingBanks() > 0)
        return false;
    return Strike(g_MapMgr.GetPlotToTax(g_LevelMgr.GetTaxesHouseIntervalMillis(), 12000));
}

bool CEventTax::ForceEvent()
{
    // Leaves out the gates and the first-time limit and passes 0 for the house interval, but still
    // keeps off when all goals are met or a donating bank exists.
    if (Event_AreAllGoalsMet() || g_MapMgr.GetNumDonatingBanks() > 0)
        return false;
    return Strike(g_MapMgr.GetPlotToTax(0, 12000));
}
