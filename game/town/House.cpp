/*
 * Keeps the state of one building on a plot and works out its rent, value, tax and sale prices
 * from it. The money figures share one path: the model's base figure plus the active upgrades,
 * then PrimeAndAppeal for the plot and the appeal. The model data is looked up by number at each
 * call, and a missing entry gives 0. The timed updates take the plot's state time from the caller
 * and change the plot through Town(). Init sets the plot, model and owner that the rest depends
 * on.
 */
#include "game/town/House.h"

#include <cstdio>

#include "game/town/FrameGlobals.h"
#include "game/town/HouseData.h"
#include "game/levels/LevelMgr.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"
#include "game/town/TownLink.h"
#include "game/town/TownRandom.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"

// The limits keep 100 plus the appeal between 5 and 195, so the percentage in PrimeAndAppeal
// cannot reach zero or turn negative.
static int ClampAppeal(int nAppeal)
{
    return nAppeal < -95 ? -95 : (nAppeal > 95 ? 95 : nAppeal);
}

bool CHouse::Init(int nPlotIndex, int nModel, int nOwner)
{
    // Checked before Term, so a refused Init leaves the house as it was.
    if (nPlotIndex < 0 || !IsValidModel(nModel) || !IsValidOwner(nOwner))
        return false;
    Term();
    m_nPlotIndex = nPlotIndex;
    m_nModel = nModel;
    m_nOwner = nOwner;
    return true;
}

void CHouse::Term()
{
    for (CHouseUpgrade& u : m_aUpgrades)
        u.Term();
    Clear();
}

void CHouse::Clear()
{
    // No plot; IsPrime tests for this before it asks the town.
    m_nPlotIndex = -1;
    m_nModel = 0;
    m_nOwner = OWNER_PRIVATE;
    m_nDamageCategory = 0;
    m_nDamageType = 0;
    m_nLastDamageCategory = 0;
    m_nOfferPrice = 0;
    m_nOfferOwner = 0;
    m_nCompoundDamage = 0;
    m_nTaxCompounds = 0;
    m_dwExistTime = 0;
    m_bTaxed = false;
    m_bInspected = false;
    m_bHasPermit = false;
    m_bDonating = false;
    for (CHouseUpgrade& u : m_aUpgrades)
        u.Clear();
    m_nAppeal = 0;
    m_nLotAppeal = 0;
    m_nPaintColor = 0;
    m_bLandscaped = false;
    m_bLightning = false;
    m_nDirtyCount = 0;
    m_nHelpWantedCount = 0;
    m_dwJobSaveTime = 0;
    m_bRundown = false;
}

void CHouse::SetOwner(int nOwner)
{
    if (!IsValidOwner(nOwner))
        return;
    // A new owner starts with a fresh time and no tax or inspection marks. Upgrades, damage, paint
    // and the permit stay with the building. Setting the same owner again resets nothing.
    if (nOwner != m_nOwner)
    {
        m_dwExistTime = 0;
        m_bTaxed = false;
        m_nTaxCompounds = 0;
        m_bInspected = false;
    }
    m_nOwner = nOwner;
}

void CHouse::Update()
{
    m_dwExistTime += g_dwDeltaTime;
}

int CHouse::GetType(int nModel)
{
    const HouseData_struct* p = HD_GetDataStructFromModel(nModel);
    // A model without data counts as an empty lot, so callers need no null test.
    return p ? p->nType : HOUSETYPE_LOT;
}

bool CHouse::IsBankType(int nModel)
{
    return nModel == HOUSEMODEL_BANK || nModel == HOUSEMODEL_MARKETPLACE ||
           nModel == HOUSEMODEL_TAXOFFICE;
}

const char* CHouse::GetName() const
{
    const char* p = HD_GetNameForModel(m_nModel);
    return p ? p : "";
}

bool CHouse::IsUpgradeableType() const
{
    int t = GetType();
    return t == HOUSETYPE_HOUSE || t == HOUSETYPE_HOTEL || t == HOUSETYPE_FARM;
}

bool CHouse::IsRentalType() const
{
    return GetType() == HOUSETYPE_HOUSE;
}

bool CHouse::IsAppealType() const
{
    return IsUpgradeableType();
}

bool CHouse::IsLandscapableType() const
{
    int t = GetType();
    return t == HOUSETYPE_HOUSE || t == HOUSETYPE_FARM;
}

bool CHouse::IsPaintableType() const
{
    int t = GetType();
    return t == HOUSETYPE_HOUSE || t == HOUSETYPE_HOTEL;
}

CHouseUpgrade* CHouse::GetUpgrade(int nSlot)
{
    if (nSlot < 0 || nSlot >= HOUSE_NUM_UPGRADES)
        return nullptr;
    // The pointer leads into this house's own array, so it must not be kept longer than the house.
    return &m_aUpgrades[nSlot];
}

bool CHouse::IsUpgradeActive(int nSlot) const
{
    return nSlot >= 0 && nSlot < HOUSE_NUM_UPGRADES && m_aUpgrades[nSlot].IsActive();
}

void CHouse::SetUpgradeActive(int nSlot, bool bActive)
{
    if (nSlot >= 0 && nSlot < HOUSE_NUM_UPGRADES)
        m_aUpgrades[nSlot].SetActive(bActive);
}

// Counts the active slots, wherever they are: with just slots 0 and 3 active the level is 2.
int CHouse::GetUpgradeLevel() const
{
    int n = 0;
    for (const CHouseUpgrade& u : m_aUpgrades)
        n += u.IsActive() ? 1 : 0;
    return n;
}

int CHouse::GetUpgradeLevelID() const
{
    // Searches from the top, so the id is that of the highest active slot, or 0 when none is
    // active.
    for (int i = HOUSE_NUM_UPGRADES - 1; i >= 0; i--)
    {
        if (m_aUpgrades[i].IsActive())
            return m_aUpgrades[i].GetUpgradeID();
    }
    return 0;
}

bool CHouse::AreUpgradesAtMax() const
{
    // A landscaped farm is full at 5 upgrades; a farm without landscaping counts as full at 3 like
    // the other types. IsSlotToCome builds on this answer.
    if (GetType() == HOUSETYPE_FARM && m_bLandscaped)
        return GetUpgradeLevel() >= 5;
    return GetUpgradeLevel() >= 3;
}

bool CHouse::CanUpgradeAgain() const
{
    if (!IsUpgradeableType())
        return false;
    // Here a farm's limit is 5 whether or not it is landscaped, unlike in AreUpgradesAtMax.
    return GetUpgradeLevel() < (GetType() == HOUSETYPE_FARM ? 5 : 3);
}

int CHouse::GetFirstUnownedUpgradeLevel() const
{
    if (GetType() != HOUSETYPE_FARM)
        return 0;
    for (int i = 0; i < HOUSE_NUM_UPGRADES; i++)
    {
        if (!m_aUpgrades[i].IsActive())
            return i;
    }
    // One past the last slot when every slot is taken, so test the result before using it as an
    // index.
    return HOUSE_NUM_UPGRADES;
}

int CHouse::GetAvailbleUpgradeVariant(int nLevel) const
{
    // The result means different things by type: for a house it is the first variant of nLevel
    // that can start, for a farm the first free slot that can start, with nLevel ignored. -1 means
    // nothing can start, which is also the answer for other types.
    if (GetType() == HOUSETYPE_HOUSE)
    {
        for (int v = 0; v < 3; v++)
        {
            if (Town().CanStartUpgradeJob(m_nPlotIndex, nLevel, v))
                return v;
        }
    }
    else if (GetType() == HOUSETYPE_FARM)
    {
        for (int s = 0; s < HOUSE_NUM_UPGRADES; s++)
        {
            if (!m_aUpgrades[s].IsActive() && Town().CanStartUpgradeJob(m_nPlotIndex, s, 0))
                return s;
        }
    }
    return -1;
}

bool CHouse::IncUpgradeLevel()
{
    if (!CanUpgradeAgain())
        return false;
    // Fills the lowest free slot. It sets just the active mark and leaves the slot's upgrade id
    // alone.
    for (CHouseUpgrade& u : m_aUpgrades)
    {
        if (!u.IsActive())
        {
            u.SetActive(true);
            return true;
        }
    }
    return false;
}

void CHouse::SetDamage(int nCategory, int nType)
{
    m_nDamageCategory = nCategory;
    m_nDamageType = nType;
}

void CHouse::ClearDamage()
{
    // The last category is kept on purpose of the next draw: SetRandomDamage uses it to avoid the
    // same trouble twice running. The damage type is left as well, so it has a meaning only while
    // a category is set.
    m_nDamageCategory = 0;
    m_nCompoundDamage = 0;
}

bool CHouse::SetRandomDamage()
{
    // Houses only, and one damage at a time; false tells the caller that nothing was struck.
    if (GetType() != HOUSETYPE_HOUSE || IsDamaged())
        return false;
    int nCategory = g_TownRandom.GetRandom(1, 4);
    // Draws again up to five times while the category equals the last one. The limit keeps the
    // loop finite, so a repeat is rare but possible.
    for (int i = 0; i < 5 && nCategory == m_nLastDamageCategory; i++)
        nCategory = g_TownRandom.GetRandom(1, 4);
    m_nLastDamageCategory = nCategory;
    // Type 1 is what GetDamageTypeName calls major.
    SetDamage(nCategory, 1);
    return true;
}

void CHouse::SetOfferInfo(int nPrice, int nOwner)
{
    m_nOfferPrice = nPrice;
    m_nOfferOwner = nOwner;
}

void CHouse::SetAppeal(int nAppeal)
{
    m_nAppeal = ClampAppeal(nAppeal);
}

void CHouse::SetLotAppeal(int nAppeal)
{
    m_nLotAppeal = ClampAppeal(nAppeal);
}

const char* CHouse::GetDamageTypeName(int nType)
{
    return nType == 0 ? "minor" : (nType == 1 ? "major" : "");
}

const char* CHouse::GetDamageCategoryName(int nCategory)
{
    static const char* const s_apKeys[] = {
        "VIS_DAMAGE_CATEGORY_PLUMBING", "VIS_DAMAGE_CATEGORY_ELECTRICAL",
        "VIS_DAMAGE_CATEGORY_STRUCTURAL", "VIS_DAMAGE_CATEGORY_PEST"};
    static const char* const s_apNames[] = {"plumbing", "electrical", "structural", "pest"};
    // One buffer serves all calls, so the next call overwrites the text; copy it if two names are
    // needed together.
    static char s_szName[60];
    // Category 0, no damage, gives an empty string, and the check also guards the index below.
    if (nCategory < 1 || nCategory > 4)
        return "";
    VekInfoLoadString(s_apKeys[nCategory - 1], s_szName, sizeof(s_szName),
                      s_apNames[nCategory - 1]);
    return s_szName;
}

const char* CHouse::GetPaintColorNameForText(int nColor)
{
    static const char* const s_apKeys[] = {
        "VIS_COLOR_BROWN", "VIS_COLOR_LIGHTBLUE", "VIS_COLOR_PINK",  "VIS_COLOR_ORANGE",
        "VIS_COLOR_RED",   "VIS_COLOR_YELLOW",    "VIS_COLOR_GREEN", "VIS_COLOR_BLUE"};
    static char s_szName[60];
    // Emptied first, so a colour outside 1 to 8 gives an empty string and not the name from the
    // call before. The buffer is shared between calls.
    s_szName[0] = 0;
    if (nColor >= 1 && nColor <= 8)
        VekInfoLoadString(s_apKeys[nColor - 1], s_szName, sizeof(s_szName), nullptr);
    return s_szName;
}

const char* CHouse::GetPaintColorNameForCode(int nColor)
{
    static const char* const s_apNames[] = {"brown", "lightblue", "pink",  "orange",
                                            "red",   "yellow",    "green", "blue"};
    // Fixed names that do not go through the text lookup, for use where the name must not change
    // with the language.
    return nColor >= 1 && nColor <= 8 ? s_apNames[nColor - 1] : "";
}

bool CHouse::GetDefaultPictureSet(char* pSet, int nSize, int& nFrame) const
{
    // The frame is the owner, unless a house has its third slot active; then it is that slot's
    // upgrade id. For model 5 with id 3 and an owner other than the player, the set is
    // GAME_BAR_HOUSES_MODELS_HOUSE5_UPGRADES_NONE and the frame 3.
    nFrame = m_nOwner;
    bool bUpgrades = false;
    if (GetType() == HOUSETYPE_HOUSE && m_aUpgrades[2].IsActive())
    {
        nFrame = m_aUpgrades[2].GetUpgradeID();
        bUpgrades = nFrame != 0;
    }
    if (pSet && nSize > 0)
    {
        // snprintf cuts a name that is too long for the buffer and still ends it with a zero.
        std::snprintf(pSet, static_cast<size_t>(nSize), "GAME_BAR_HOUSES_MODELS_HOUSE%d%s%s",
                      m_nModel, bUpgrades ? "_UPGRADES" : "",
                      bUpgrades && m_nOwner != OWNER_PLAYER ? "_NONE" : "");
    }
    return true;
}

bool CHouse::IsPrime() const
{
    return m_nPlotIndex >= 0 && Town().IsPlotPrime(m_nPlotIndex);
}

int CHouse::AdjustedAppeal(int nAdjust) const
{
    // The adjustment is a what-if on top of the stored appeal, which stays unchanged. The sum is
    // clamped again: 90 plus 10 gives 95.
    return ClampAppeal(nAdjust + m_nAppeal);
}

int CHouse::PrimeAndAppeal(int nFigure, int nAppeal, int nAppealStep) const
{
    // The prime bonus comes first, so the appeal works on the raised figure: 10000 on a prime plot
    // becomes 12000, and an appeal of 20 makes that 14400.
    if (IsPrime())
        nFigure = Utils_GetPercentageInMultiple(nFigure, 120, 100);
    // An appeal of 0 skips the step altogether, so the figure is then not brought to a multiple of
    // nAppealStep.
    if (nAppeal != 0)
        nFigure = Utils_GetPercentageInMultiple(nFigure, 100 + nAppeal, nAppealStep);
    return nFigure;
}

int CHouse::GetRent(int nAdjust) const
{
    const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
    if (!p || !IsRentalType() || m_bRundown)
        return 0;
    // The upgrades are added before the percentages, so prime and appeal raise their rent too.
    return PrimeAndAppeal(p->nRent + ActiveUpgradesSum(p->anUpgradeRent), AdjustedAppeal(nAdjust),
                          25);
}

bool CHouse::IsSlotToCome(int nSlot) const
{
    // True for a free slot of a building that still has room. The next-upgrade figures fall back
    // to the present ones when it is false.
    return !AreUpgradesAtMax() && nSlot >= 0 && nSlot < HOUSE_NUM_UPGRADES &&
           !m_aUpgrades[nSlot].IsActive();
}

int CHouse::ActiveUpgradesSum(const int* pnFigures) const
{
    // pnFigures needs HOUSE_NUM_UPGRADES entries, one for each slot.
    int nSum = 0;
    for (int i = 0; i < HOUSE_NUM_UPGRADES; i++)
        nSum += m_aUpgrades[i].IsActive() ? pnFigures[i] : 0;
    return nSum;
}

// The model's value with the upgrades that stand, halved while run-down.
int CHouse::BuiltValue(const HouseData_struct& d) const
{
    // The upgrades are inside the halved sum, so a run-down house loses half of their value as
    // well.
    const int nValue = d.nValue + ActiveUpgradesSum(d.anUpgradeValue);
    return m_bRundown ? Utils_GetPercentageInMultiple(nValue, 50, 50) : nValue;
}

// The figures once the upgrade stands: the whole sum at the appeal the
// slot brings, as the appeal recount will set it.
int CHouse::GetNextUpgradeRent(int nSlot, int nAdjust) const
{
    const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
    if (!p || !IsRentalType())
        return 0;
    // A slot that is taken, out of range or past the maximum changes nothing, so the present rent
    // is the answer.
    if (!IsSlotToCome(nSlot))
        return GetRent(nAdjust);
    // A rundown house earns nothing yet; it shows the slot's rent alone.
    const int nRent = m_bRundown ? 0 : p->nRent + ActiveUpgradesSum(p->anUpgradeRent);
    // With a base rent of 200, a slot rent of 50 and a slot appeal of 10 on an ordinary plot at
    // appeal 0, this is 250 at 110 percent, so 275.
    return PrimeAndAppeal(nRent + p->anUpgradeRent[nSlot],
                          AdjustedAppeal(nAdjust + p->anUpgradeAppeal[nSlot]), 25);
}

int CHouse::GetValue(int nAdjust) const
{
    const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
    if (!p)
        return 0;
    // Types without appeal pass 0, so for them nAdjust has no effect and just the prime bonus
    // counts.
    return PrimeAndAppeal(BuiltValue(*p), IsAppealType() ? AdjustedAppeal(nAdjust) : 0, 50);
}

int CHouse::GetNextUpgradeValue(int nSlot) const
{
    const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
    if (!p || !IsSlotToCome(nSlot))
        return GetValue(0);
    // The new slot's value is added after BuiltValue has halved a run-down house, so it counts in
    // full.
    return PrimeAndAppeal(BuiltValue(*p) + p->anUpgradeValue[nSlot],
                          IsAppealType() ? AdjustedAppeal(p->anUpgradeAppeal[nSlot]) : 0, 50);
}

int CHouse::GetTaxAmount() const
{
    // 10 percent, and 5 more for each compound, up to 35 at the limit of five. A value of 10000
    // with two compounds is taxed at 20 percent, 2000. The amount goes in multiples of 500.
    return Utils_GetPercentageInMultiple(GetValue(0), 10 + 5 * m_nTaxCompounds, 500);
}

int CHouse::GetLowBallPrice() const
{
    // Taken from the full value with upgrades, prime and appeal: 10000 gives 7000 here and 8500 in
    // GetOfferLessPrice.
    return Utils_GetPercentageInMultiple(GetValue(0), 70, 50);
}

int CHouse::GetOfferLessPrice() const
{
    return Utils_GetPercentageInMultiple(GetValue(0), 85, 50);
}

int CHouse::GetLiquidatePrice() const
{
    const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
    // Half of the model's base value; upgrades, appeal, prime and the run-down state play no part.
    return p ? p->nValue / 2 : 0;
}

int CHouse::GetRentWithoutUpgrades(int nAdjust) const
{
    const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
    if (!p || !IsRentalType())
        return 0;
    // A run-down house counts at half the base rent here, while GetRent gives 0 for it.
    int nRent = m_bRundown ? Utils_GetPercentageInMultiple(p->nRent, 50, 50) : p->nRent;
    return PrimeAndAppeal(nRent, AdjustedAppeal(nAdjust), 25);
}

int CHouse::GetValueWithoutUpgrades(int nAdjust) const
{
    const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
    if (!p)
        return 0;
    // Halves a run-down house's base value as BuiltValue does, but leaves out the upgrades. Their
    // appeal still counts as far as it is in the stored appeal.
    int nValue = m_bRundown ? Utils_GetPercentageInMultiple(p->nValue, 50, 50) : p->nValue;
    return PrimeAndAppeal(nValue, IsAppealType() ? AdjustedAppeal(nAdjust) : 0, 50);
}

int CHouse::GetAppealBonusForUpgrade() const
{
    const HouseData_struct* p = HD_GetDataStructFromModel(m_nModel);
    if (!p)
        return 0;
    // Summed afresh from the model and its active upgrades, without the stored appeal and without
    // clamping; SetAppeal clamps what it is given.
    int nAppeal = p->nAppeal;
    for (int i = 0; i < HOUSE_NUM_UPGRADES; i++)
        nAppeal += m_aUpgrades[i].IsActive() ? p->anUpgradeAppeal[i] : 0;
    return nAppeal;
}

void CHouse::UpdateCompoundTaxes(DWORD dwStateTime)
{
    DWORD dwInterval = g_LevelMgr.GetTaxesCompoundIntervalMillis();
    // An interval of 0 would divide by zero below, so it means no compounding. Once five compounds
    // are reached there is nothing left to add.
    if (dwInterval == 0 || m_nTaxCompounds > 4)
        return;
    // The count comes from the whole time in the state, not from adding one per frame: 70000 ms at
    // an interval of 30000 makes 2. A long frame can therefore skip a step, and sound and
    // animation then play once.
    DWORD dwCompounds = dwStateTime / dwInterval;
    // Limited while still unsigned, so a very large quotient cannot turn negative in the
    // conversion.
    int nCompounds = dwCompounds > 5 ? 5 : static_cast<int>(dwCompounds);
    if (nCompounds == m_nTaxCompounds)
        return;
    m_nTaxCompounds = nCompounds;
    TownServices().PlayCue("HouseSounds_TaxesCompound");
    Town().DoPlotCompoundAni(m_nPlotIndex);
    if (Town().IsPlotSelected(m_nPlotIndex))
        TownServices().BarOnDataChange();
}

bool CHouse::UpdateDirtyPark(int nPlot, DWORD dwStateTime)
{
    // Dirt comes to a park in the normal state during play, and owning a stonemason prevents it.
    // The plot given must be the house's own.
    if (GetType() != HOUSETYPE_PARK || nPlot != m_nPlotIndex ||
        Town().GetPlotState(nPlot) != PLOTSTATE_NORMAL || g_nPlaySubState != PLAYSUB_PLAY ||
        Town().GetNumHouseModelOwnedByPlayer(HOUSEMODEL_STONEMASON) > 0)
        return false;
    // The first time has its own wait; later ones use the interval. The state time must be past
    // the wait, not equal to it.
    DWORD dwWait = m_nDirtyCount == 0 ? g_LevelMgr.GetParkDirtyFirstTimeMillis()
                                      : g_LevelMgr.GetParkDirtyIntervalMillis();
    if (dwStateTime <= dwWait)
        return false;
    // Leaving the normal state also stops this method on the following calls until the plot is
    // normal again.
    Town().SetPlotState(nPlot, PLOTSTATE_PARKDIRTY);
    m_nDirtyCount++;
    if (Town().IsPlotSelected(nPlot))
        TownServices().BarOnDataChange();
    return true;
}

bool CHouse::UpdateHelpWanted(int nPlot, DWORD dwStateTime)
{
    // The number of events per shop is limited by the level, and owning the business model
    // prevents them.
    if (GetType() != HOUSETYPE_SHOP || Town().GetPlotState(nPlot) != PLOTSTATE_NORMAL ||
        g_nPlaySubState != PLAYSUB_PLAY ||
        m_nHelpWantedCount >= g_LevelMgr.GetHelpWantedMaxEvents() ||
        Town().GetNumHouseModelOwnedByPlayer(HOUSEMODEL_BUSINESS) > 0)
        return false;
    DWORD dwWait = m_nHelpWantedCount == 0 ? g_LevelMgr.GetHelpWantedFirstTimeMillis()
                                           : g_LevelMgr.GetHelpWantedIntervalMillis();
    if (dwStateTime <= dwWait)
        return false;
    // The job's time is read before EndPlotJob, while the job still stands, and kept in the house
    // so that it goes into the save record.
    m_dwJobSaveTime = Town().GetPlotJobTime(nPlot);
    Town().EndPlotJob(nPlot);
    Town().SetPlotState(nPlot, PLOTSTATE_HELPWANTED);
    m_nHelpWantedCount++;
    if (Town().IsPlotSelected(nPlot))
        TownServices().BarOnDataChange();
    return true;
}

unsigned char* CHouse::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    // Load reads the fields in exactly this order: 24 values, then id and active mark for each
    // upgrade. Adding or moving a field here means doing the same there.
    p = Town_PutInt(p, m_nPlotIndex);
    p = Town_PutInt(p, m_nModel);
    p = Town_PutInt(p, m_nOwner);
    p = Town_PutInt(p, m_nDamageCategory);
    p = Town_PutInt(p, m_nDamageType);
    p = Town_PutInt(p, m_nLastDamageCategory);
    p = Town_PutInt(p, m_nOfferPrice);
    p = Town_PutInt(p, m_nOfferOwner);
    p = Town_PutWord(p, m_dwExistTime);
    p = Town_PutInt(p, m_nCompoundDamage);
    p = Town_PutInt(p, m_nTaxCompounds);
    p = Town_PutInt(p, m_bTaxed);
    p = Town_PutInt(p, m_bInspected);
    p = Town_PutInt(p, m_bHasPermit);
    p = Town_PutInt(p, m_bDonating);
    p = Town_PutInt(p, m_nAppeal);
    p = Town_PutInt(p, m_nLotAppeal);
    p = Town_PutInt(p, m_nPaintColor);
    p = Town_PutInt(p, m_bLandscaped);
    p = Town_PutInt(p, m_bLightning);
    p = Town_PutInt(p, m_nDirtyCount);
    p = Town_PutInt(p, m_nHelpWantedCount);
    p = Town_PutWord(p, m_dwJobSaveTime);
    p = Town_PutInt(p, m_bRundown);
    for (const CHouseUpgrade& u : m_aUpgrades)
    {
        p = Town_PutInt(p, u.GetUpgradeID());
        p = Town_PutInt(p, u.IsActive());
    }
    return p;
}

const unsigned char* CHouse::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    // Read into a separate house, so a refused record leaves this one untouched.
    CHouse h;
    h.m_nPlotIndex = Town_GetInt(p);
    h.m_nModel = Town_GetInt(p);
    h.m_nOwner = Town_GetInt(p);
    h.m_nDamageCategory = Town_GetInt(p);
    h.m_nDamageType = Town_GetInt(p);
    h.m_nLastDamageCategory = Town_GetInt(p);
    h.m_nOfferPrice = Town_GetInt(p);
    h.m_nOfferOwner = Town_GetInt(p);
    h.m_dwExistTime = Town_GetWord(p);
    h.m_nCompoundDamage = Town_GetInt(p);
    h.m_nTaxCompounds = Town_GetInt(p);
    // Any word other than 0 counts as true.
    h.m_bTaxed = Town_GetWord(p) != 0;
    h.m_bInspected = Town_GetWord(p) != 0;
    h.m_bHasPermit = Town_GetWord(p) != 0;
    h.m_bDonating = Town_GetWord(p) != 0;
    h.m_nAppeal = Town_GetInt(p);
    h.m_nLotAppeal = Town_GetInt(p);
    h.m_nPaintColor = Town_GetInt(p);
    h.m_bLandscaped = Town_GetWord(p) != 0;
    h.m_bLightning = Town_GetWord(p) != 0;
    h.m_nDirtyCount = Town_GetInt(p);
    h.m_nHelpWantedCount = Town_GetInt(p);
    h.m_dwJobSaveTime = Town_GetWord(p);
    h.m_bRundown = Town_GetWord(p) != 0;
    bool bOk = true;
    for (CHouseUpgrade& u : h.m_aUpgrades)
    {
        u.m_nUpgradeID = Town_GetInt(p);
        u.m_bActive = Town_GetWord(p) != 0;
        // After a bad id the loop goes on reading but checks no more, so the reason recorded for
        // the first failure is not replaced.
        bOk = bOk && Town_CheckRange("house: upgrade id", u.m_nUpgradeID, 0, HOUSE_MAX_UPGRADE_ID);
    }
    // These ranges are the ones the methods keep: appeal as ClampAppeal limits it, tax compounds
    // up to the five of UpdateCompoundTaxes, and colours and damage categories as the name tables
    // expect them.
    bOk = bOk && Town_CheckRange("house: model", h.m_nModel, 0, HOUSEMODEL_NUM - 1) &&
          Town_CheckRange("house: owner", h.m_nOwner, OWNER_PRIVATE, OWNER_PLAYER) &&
          Town_CheckRange("house: damage category", h.m_nDamageCategory, 0, 4) &&
          Town_CheckRange("house: damage type", h.m_nDamageType, 0, 1) &&
          Town_CheckRange("house: last damage category", h.m_nLastDamageCategory, 0, 4) &&
          Town_CheckRange("house: compound damage", h.m_nCompoundDamage, 0, 3) &&
          Town_CheckRange("house: tax compounds", h.m_nTaxCompounds, 0, 5) &&
          Town_CheckRange("house: paint colour", h.m_nPaintColor, 0, 8) &&
          Town_CheckRange("house: appeal", h.m_nAppeal, -95, 95) &&
          Town_CheckRange("house: lot appeal", h.m_nLotAppeal, -95, 95);
    if (!bOk)
        return nullptr;
    *this = h;
    return p;
}
