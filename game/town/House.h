// The building standing on one plot (an empty lot is model 0): model, owner,
// damage, offer, tax compounding, improvements, five upgrade slots, appeal,
// and the money rules that price it.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/town/HouseUpgrade.h"
#include "game/town/TownTypes.h"

struct HouseData_struct;

// Size of a building's save record.
#define HOUSE_RECORD_SIZE 136

class CHouse
{
public:
    CHouse() { Clear(); }
    ~CHouse() { Term(); }

    // Refuses a negative plot index, an invalid model or owner.
    bool Init(int nPlotIndex, int nModel, int nOwner);
    void Term();
    void Clear();

    // An invalid owner is ignored; a new owner resets the exist time, the
    // taxes and the inspection.
    void SetOwner(int nOwner);
    // Adds the frame's delta time to the exist time.
    void Update();

    // Models and types.
    static int GetType(int nModel);
    static bool IsValidModel(int nModel) { return nModel >= 0 && nModel < HOUSEMODEL_NUM; }
    static bool IsValidType(int nType) { return nType >= 0 && nType < HOUSETYPE_NUM; }
    static bool IsValidOwner(int nOwner)
    {
        return nOwner == OWNER_PRIVATE || nOwner == OWNER_PLAYER;
    }
    // The three buildings that pay interest: Bank, Marketplace, Tax Office.
    static bool IsBankType(int nModel);

    int GetPlotIndex() const { return m_nPlotIndex; }
    int GetModel() const { return m_nModel; }
    int GetOwner() const { return m_nOwner; }
    bool IsOwned() const { return m_nOwner != OWNER_PRIVATE; }
    int GetType() const { return GetType(m_nModel); }
    // The model's display name; empty for an invalid model.
    const char* GetName() const;

    // By the type of the own model.
    bool IsUpgradeableType() const;
    bool IsRentalType() const;
    bool IsAppealType() const;
    bool IsLandscapableType() const;
    bool IsPaintableType() const;

    // Upgrade slots 0-4.
    CHouseUpgrade* GetUpgrade(int nSlot);
    // Dormant (no caller).
    bool IsUpgradeActive(int nSlot) const;
    void SetUpgradeActive(int nSlot, bool bActive);
    int GetUpgradeLevel() const;
    // The upgrade id of the highest active slot, 0 when none.
    int GetUpgradeLevelID() const;
    bool AreUpgradesAtMax() const;
    bool CanUpgradeAgain() const;
    int GetFirstUnownedUpgradeLevel() const;
    // The first variant (house) or slot (farm) whose upgrade job can start now; -1.
    int GetAvailbleUpgradeVariant(int nLevel) const;
    // Activates the next slot while another upgrade is allowed.
    bool IncUpgradeLevel();

    // Damage.
    int GetDamageCategory() const { return m_nDamageCategory; }
    int GetDamageType() const { return m_nDamageType; }
    bool IsDamaged() const { return m_nDamageCategory != 0; }
    int GetCompoundDamage() const { return m_nCompoundDamage; }
    void SetDamage(int nCategory, int nType);
    void ClearDamage();
    // A major damage of a category drawn from the town's random numbers, for
    // an undamaged house only.
    bool SetRandomDamage();

    // Offers, taxes, improvements, services.
    int GetOfferPrice() const { return m_nOfferPrice; }
    int GetOfferOwner() const { return m_nOfferOwner; }
    void SetOfferInfo(int nPrice, int nOwner);
    bool IsTaxed() const { return m_bTaxed; }
    void SetTaxed() { m_bTaxed = true; }
    int GetTaxCompounds() const { return m_nTaxCompounds; }
    bool IsInspected() const { return m_bInspected; }
    void SetInspected() { m_bInspected = true; }
    void ClearInspected() { m_bInspected = false; }
    bool HasPermit() const { return m_bHasPermit; }
    void SetHasPermit() { m_bHasPermit = true; }
    // Permits are demanded from this level on: never.
    int GetPermitLevel() const { return 999; }
    bool IsDonating() const { return m_bDonating; }
    void SetDonating() { m_bDonating = true; }
    void ClearDonating() { m_bDonating = false; }
    bool IsLightning() const { return m_bLightning; }
    void SetLightning() { m_bLightning = true; }
    void ClearLightning() { m_bLightning = false; }
    int GetAppeal() const { return m_nAppeal; }
    void SetAppeal(int nAppeal);
    int GetLotAppeal() const { return m_nLotAppeal; }
    void SetLotAppeal(int nAppeal);
    int GetPaintColor() const { return m_nPaintColor; }
    void SetPaintColor(int nColor) { m_nPaintColor = nColor; }
    bool IsPainted() const { return m_nPaintColor != 0; }
    bool IsLandscaped() const { return m_bLandscaped; }
    void SetLandscaped(bool bLandscaped) { m_bLandscaped = bLandscaped; }
    bool IsRundown() const { return m_bRundown; }
    void SetRundown(bool bRundown) { m_bRundown = bRundown; }
    DWORD GetExistTime() const { return m_dwExistTime; }
    DWORD GetJobSaveTime() const { return m_dwJobSaveTime; }
    void ClearJobSaveTime() { m_dwJobSaveTime = 0; }
    int GetDirtyCount() const { return m_nDirtyCount; }
    int GetHelpWantedCount() const { return m_nHelpWantedCount; }

    // Texts.
    static const char* GetDamageTypeName(int nType);
    static const char* GetDamageCategoryName(int nCategory);
    const char* GetDamageName() const { return GetDamageCategoryName(m_nDamageCategory); }
    static const char* GetPaintColorNameForText(int nColor);
    static const char* GetPaintColorNameForCode(int nColor);
    // The bar's picture set of the building (at most nSize - 1 characters)
    // and its frame.
    bool GetDefaultPictureSet(char* pSet, int nSize, int& nFrame) const;

    // Money rules; the appeal used is the adjustment plus the own appeal.
    int GetRent(int nAdjust) const;
    // The figures once the slot's upgrade stands, with the appeal it adds.
    int GetNextUpgradeRent(int nSlot, int nAdjust) const;
    int GetValue(int nAdjust) const;
    int GetNextUpgradeValue(int nSlot) const;
    int GetTaxAmount() const;
    int GetLowBallPrice() const;
    int GetOfferLessPrice() const;
    // Dormant (no caller).
    int GetLiquidatePrice() const;
    // The base figure alone, after rundown (half), the prime plot and appeal.
    int GetRentWithoutUpgrades(int nAdjust) const;
    int GetValueWithoutUpgrades(int nAdjust) const;
    int GetAppealBonusForUpgrade() const;

    // Timed rules, called by the plot with its state time.
    void UpdateCompoundTaxes(DWORD dwStateTime);
    bool UpdateDirtyPark(int nPlot, DWORD dwStateTime);
    bool UpdateHelpWanted(int nPlot, DWORD dwStateTime);

    // The 136-byte record. Load refuses a damaged record (null, nothing
    // changed, the reason in Town_GetLoadError).
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    int m_nPlotIndex;
    int m_nModel;
    int m_nOwner;
    int m_nDamageCategory; // 0 none, 1 plumbing, 2 electrical, 3 structural, 4 pest
    int m_nDamageType;     // 0 minor, 1 major
    int m_nLastDamageCategory;
    int m_nOfferPrice;
    int m_nOfferOwner;
    int m_nCompoundDamage; // 0-3
    int m_nTaxCompounds;   // 0-5
    DWORD m_dwExistTime;
    bool m_bTaxed;
    bool m_bInspected;
    bool m_bHasPermit;
    bool m_bDonating;
    CHouseUpgrade m_aUpgrades[HOUSE_NUM_UPGRADES];
    int m_nAppeal;     // -95..95
    int m_nLotAppeal;  // -95..95
    int m_nPaintColor; // 0 unpainted, 1-8
    bool m_bLandscaped;
    bool m_bLightning;
    int m_nDirtyCount;
    int m_nHelpWantedCount;
    DWORD m_dwJobSaveTime;
    bool m_bRundown;

private:
    int AdjustedAppeal(int nAdjust) const;
    // A rent or value figure after the prime plot and the appeal.
    int PrimeAndAppeal(int nFigure, int nAppeal, int nAppealStep) const;
    bool IsPrime() const;
    // An upgrade slot the house can still take.
    bool IsSlotToCome(int nSlot) const;
    // The model's figures of the active upgrade slots, added up.
    int ActiveUpgradesSum(const int* pnFigures) const;
    // The value before the prime plot and the appeal.
    int BuiltValue(const HouseData_struct& d) const;
};
