// The player's resources besides his plots: money, workers and farmers (and
// how many are sick), materials, flags, the rent collection timer and the
// five timed purchases.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/town/PlrResGet.h"
#include "game/town/TownTypes.h"

// Size of the player's save record.
#define PLAYER_RECORD_SIZE 328

// Player flag: a hotel has been built.
#define PLAYERFLAG_HOTEL 1

class CPlayer
{
public:
    CPlayer() { Clear(); }
    ~CPlayer() { Term(); }

    bool Init();
    void Term();
    void Clear();

    // Once per frame from the play state.
    void Update();

    int GetMoney() const { return m_nMoney; }
    int GetMaterials() const { return m_nMaterials; }
    int GetTotalWorkers() const { return m_nTotalWorkers; }
    int GetTotalFarmers() const { return m_nTotalFarmers; }
    int GetNumSickWorkers() const { return m_nSickWorkers; }
    int GetNumSickFarmers() const { return m_nSickFarmers; }

    // Adds up to the cap (a negative amount adds nothing) and counts what was
    // added as income, and with bEarnings as career earnings of the level.
    void AddMoney(int nAmount, bool bEarnings);
    // False when short; else subtracts and counts it as spent.
    bool SubMoney(int nAmount);
    // Takes at most the money there is, counted as spent.
    void LoseMoney(int nAmount);
    void AddMaterials(int nAmount);
    bool SubMaterials(int nAmount);
    void AddWorkers(int nAmount);
    void AddFarmers(int nAmount);
    void SubWorkers(int nAmount);
    void AddSickWorkers(int nAmount);
    void AddSickFarmers(int nAmount);
    void SubSickWorkers(int nAmount);
    void SubSickFarmers(int nAmount);

    int GetNumWorkersOnJobs() const;
    int GetNumFarmersOnJobs() const;
    int GetNumAvailableWorkers() const;
    int GetNumAvailableFarmers() const;
    int GetHouseOwnerID() const { return OWNER_PLAYER; }

    void SetPlayerFlag(DWORD dwFlags) { m_dwPlayerFlags |= dwFlags; }
    bool GetPlayerFlag(DWORD dwMask) const { return (m_dwPlayerFlags & dwMask & 0xFF) != 0; }
    int GetNumHousesOwned(int nType, int nMinLevel) const;
    bool IsReadyForHotel() const;
    bool IsBlueprintOwned(int nModel) const { return true; }

    CPlrResGet& GetMoneyResGet() { return m_MoneyResGet; }
    CPlrResGet& GetWorkersResGet() { return m_WorkersResGet; }
    CPlrResGet& HealWorkersResGet() { return m_HealWorkersResGet; }
    CPlrResGet& GetMaterialsResGet() { return m_MaterialsResGet; }
    CPlrResGet& GetFarmersResGet() { return m_FarmersResGet; }
    CPlrResGet& HealFarmersResGet() { return m_HealFarmersResGet; }
    bool IsGettingWorkers() const { return m_WorkersResGet.IsValid(); }
    bool IsHealingWorkers() const { return m_HealWorkersResGet.IsValid(); }
    bool IsGettingMaterials() const { return m_MaterialsResGet.IsValid(); }
    bool IsGettingFarmers() const { return m_FarmersResGet.IsValid(); }
    bool IsHealingFarmers() const { return m_HealFarmersResGet.IsValid(); }

    // The rent timer's speed.
    void TimeMod(float fModifier) { m_MoneyResGet.SetModifier(fModifier); }

    // Purchases: what a pack costs, brings and takes; whether it can be
    // bought now; buying it (paid at once, arriving when its timer completes).
    bool GetCostForWorkers(int nPack, int& nCost, int& nAmount, int& nSeconds) const;
    bool CanGetWorkers(int nPack) const;
    bool StartGetWorkers(int nPack);
    bool GetCostForFarmers(int nPack, int& nCost, int& nAmount, int& nSeconds) const;
    bool CanGetFarmers(int nPack) const;
    bool StartGetFarmers(int nPack);
    bool GetCostForMaterials(int nPack, int& nCost, int& nAmount, int& nSeconds) const;
    bool CanGetMaterials(int nPack) const;
    bool StartGetMaterials(int nPack);
    // Healing n (1-99) staff.
    bool GetCostForHeals(int nNum, int& nCost, int& nAmount, int& nSeconds) const;
    bool CanHealWorkers(int nNum) const;
    bool StartHealWorkers(int nNum);
    bool CanHealFarmers(int nNum) const;
    bool StartHealFarmers(int nNum);

    // The rent collection.
    bool StartGetMoney();
    bool OnGetMoneyCompleted();

    bool OnGetWorkersCompleted();
    bool OnHealWorkersCompleted();
    bool OnGetMaterialsCompleted();
    bool OnGetFarmersCompleted();
    bool OnHealFarmersCompleted();

    // The 328-byte record. Load refuses a damaged record (null, nothing
    // changed, the reason in Town_GetLoadError).
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    int m_nMoney;
    int m_nTotalWorkers;
    int m_nSickWorkers;
    int m_nMaterials;
    int m_nTotalFarmers;
    int m_nSickFarmers;
    DWORD m_dwPlayerFlags;
    int m_anModelWords[HOUSEMODEL_NUM];
    CPlrResGet m_MoneyResGet;
    CPlrResGet m_WorkersResGet;
    CPlrResGet m_HealWorkersResGet;
    CPlrResGet m_MaterialsResGet;
    CPlrResGet m_FarmersResGet;
    CPlrResGet m_HealFarmersResGet;

private:
    bool CanGetPack(bool bRunning, int nHave, int nCap, bool bCostOk, int nCost, int nAmount) const;
    // A purchase arrived: the splash and flash on its tab unless its menu is
    // up, its cue, the timer ends.
    void OnArrived(CPlrResGet& timer, int nTab, int nMenu1, int nMenu2, const char* pCue);
};

extern CPlayer g_Player;
