// The plot on the property market: purchases, listing, offers, the owner
// change, permits and taxes.
#include "game/town/GameStats.h"
#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/TownServices.h"

// A plot the town takes over is not put on sale again this soon.
#define PLOT_NOSELL_MS 120000

// Besides the owner and market tests, the player must hold the full price. The two checks after
// this one differ only in the price they compare, and each DoPlayerBuy variant runs its own before
// any money moves.
bool CMapPlot::CanPlayerBuyPlot() const
{
    return !IsPlayers() && IsForSale() && g_Player.GetMoney() >= GetValue();
}

bool CMapPlot::CanPlayerBuyPlot_OfferLess() const
{
    return !IsPlayers() && IsForSale() && g_Player.GetMoney() >= GetOfferLessPrice();
}

bool CMapPlot::CanPlayerBuyPlot_LowBall() const
{
    return !IsPlayers() && IsForSale() && g_Player.GetMoney() >= GetLowBallPrice();
}

// SubMoney takes the whole price or nothing, so the owner, the purchase counters and the animation
// change only after payment has succeeded.
bool CMapPlot::BuyAt(int nPrice)
{
    if (!g_Player.SubMoney(nPrice))
        return false;
    ChangeOwner(OWNER_PLAYER);
    g_GameStats.IncBuys();
    g_LevelStats.IncBuys();
    g_GameStats.IncModelBuys(GetHouseModel());
    g_LevelStats.IncModelBuys(GetHouseModel());
    DoSoldAni();
    return true;
}

bool CMapPlot::DoPlayerBuy()
{
    return CanPlayerBuyPlot() && BuyAt(GetValue());
}

namespace
{

// Points still missing for a discount, never negative: with 50 needed, a score of 35 gives 15,
// while 60 gives -10, which becomes 0.
int PointsShort(const CMapPlot* pPlot, int nNeeds)
{
    const int n = nNeeds - g_MapMgr.GetOfferLessLowBallSalePoints(pPlot);
    return n > 0 ? n : 0;
}

} // namespace

int CMapPlot::GetOfferLessPointsShort() const
{
    return PointsShort(this, PLOT_OFFERLESS_NEEDS);
}

int CMapPlot::GetLowBallPointsShort() const
{
    return PointsShort(this, PLOT_LOWBALL_NEEDS);
}

// Any shortfall refuses the deal before BuyAt is reached, so a refusal costs no money.
// pRefusedShort is written only then; a purchase leaves its earlier value in place.
bool CMapPlot::DoDiscountBuy(int nPrice, int nShort, int* pRefusedShort)
{
    if (nShort > 0)
    {
        // The seller walks away: the plot leaves the market, a rundown house
        // waiting for restoration as on every other way off it.
        SetState(m_House.IsRundown() ? PLOTSTATE_RUNDOWN : PLOTSTATE_NORMAL);
        DoOfferRejectAni();
        *pRefusedShort = nShort;
        return false;
    }
    return BuyAt(nPrice);
}

bool CMapPlot::DoPlayerBuy_OfferLess()
{
    return CanPlayerBuyPlot_OfferLess() &&
           DoDiscountBuy(GetOfferLessPrice(), GetOfferLessPointsShort(), &g_nOfferLessRefusedShort);
}

bool CMapPlot::DoPlayerBuy_LowBall()
{
    return CanPlayerBuyPlot_LowBall() &&
           DoDiscountBuy(GetLowBallPrice(), GetLowBallPointsShort(), &g_nLowBallRefusedShort);
}

bool CMapPlot::DoSell()
{
    if (!IsPlayers())
        return false;
    SetState(PLOTSTATE_FORSALE);
    return true;
}

bool CMapPlot::DoUnlist()
{
    if (!IsPlayers())
        return false;
    // Listing replaced the plot's state, so the one to return to is worked out from the house
    // itself.
    SetState(m_House.IsRundown() ? PLOTSTATE_RUNDOWN : PLOTSTATE_NORMAL);
    TownServices().PlayCue("HouseSounds_ForSaleUnlist");
    return true;
}

bool CMapPlot::DoAcceptOffer(int nPrice, int nNewOwner)
{
    if (!IsPlayers() || nPrice <= 0 || !CHouse::IsValidOwner(nNewOwner))
        return false;
    // Counted as career earnings. AddMoney drops whatever exceeds the player's money cap, yet the
    // sale still goes through.
    g_Player.AddMoney(nPrice, true);
    ChangeOwner(nNewOwner);
    DoSoldAni();
    g_GameStats.IncSells();
    g_LevelStats.IncSells();
    return true;
}

// The plot goes back to being for sale, so turning down one offer does not unlist it.
bool CMapPlot::DoRejectOffer()
{
    if (!IsPlayers())
        return false;
    SetState(PLOTSTATE_FORSALE);
    return true;
}

// Used by purchases and accepted offers alike. An invalid owner is refused before anything
// changes.
bool CMapPlot::ChangeOwner(int nOwner)
{
    if (!CHouse::IsValidOwner(nOwner))
        return false;
    m_House.SetOwner(nOwner);
    SetState(m_House.IsRundown() ? PLOTSTATE_RUNDOWN : PLOTSTATE_NORMAL);
    // Damage and harvest times from the previous owner must not carry over to the new one.
    m_dwDamageTime = 0;
    m_dwHarvestTime = 0;
    g_MapMgr.DrawPlotToScreen(this);
    // Only a plot that leaves the player's hands gets the two-minute wait; a plot the player buys
    // gets 0.
    m_dwNoSellTime = nOwner == OWNER_PLAYER ? 0 : PLOT_NOSELL_MS;
    return true;
}

// Both outputs are written only when the house model has a data record, so callers set them
// beforehand.
bool CMapPlot::GetBuyPermitResources(int& nPrice, bool& bHaveQuarry) const
{
    const HouseData_struct* d = HD_GetDataStructFromModel(GetHouseModel());
    if (!d)
        return false;
    nPrice = d->nPermitPrice;
    bHaveQuarry = g_MapMgr.GetNumHouseModelOwnedByPlayer(HOUSEMODEL_QUARRY) > 0;
    return true;
}

bool CMapPlot::CanBuyPermit() const
{
    int nPrice = 0;
    bool bQuarry = false;
    return IsPlayers() && !m_House.HasPermit() && GetBuyPermitResources(nPrice, bQuarry) &&
           g_Player.GetMoney() >= nPrice && bQuarry;
}

bool CMapPlot::DoBuyPermit()
{
    int nPrice = 0;
    bool bQuarry = false;
    // The price is fetched again because CanBuyPermit keeps its copy to itself. SubMoney stands
    // last, so a failed check takes no money.
    if (!CanBuyPermit() || !GetBuyPermitResources(nPrice, bQuarry) || !g_Player.SubMoney(nPrice))
        return false;
    m_House.SetHasPermit();
    TownServices().BarOnDataChange();
    g_GameStats.IncPermits();
    g_LevelStats.IncPermits();
    TownServices().PlayCue("HouseSounds_BuyPermit");
    return true;
}

bool CMapPlot::DoPayTaxes()
{
    int nTax = m_House.GetTaxAmount();
    // Owing nothing counts as success, with no state change, bar refresh or sound.
    if (nTax <= 0)
        return true;
    if (!g_Player.SubMoney(nTax))
        return false;
    SetState(PLOTSTATE_NORMAL);
    TownServices().BarOnDataChange();
    TownServices().PlayCue("HouseSounds_TaxesPaid");
    return true;
}
