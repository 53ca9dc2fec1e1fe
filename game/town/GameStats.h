// What the player does, counted: one object for the whole game
// (g_GameStats) and one for the level being played (g_LevelStats). Sums
// stop at the ends of their range instead of wrapping.
#pragma once

#include <cstdint>

// Size of the statistics' save record.
#define GAMESTATS_RECORD_SIZE 352

// Counted per model: models 0 to 31.
#define GAMESTATS_NUM_MODELS 32

#define GAMESTATS_MAX_CAREER_EARNINGS 999999999999LL

class CGameStats
{
public:
    CGameStats()
    {
        m_nNumFarmers = 0;
        Clear();
    }
    ~CGameStats() { Term(); }

    bool Init();
    void Term() { Clear(); }
    // Every field 0 except the farmers counter.
    void Clear();
    void ResetStats() { Clear(); }

    void IncBuys() { Inc(m_nNumBuys); }
    void IncSells() { Inc(m_nNumSells); }
    void IncConstructs() { Inc(m_nNumConstructs); }
    void IncDemolishes() { Inc(m_nNumDemolishes); }
    void IncRepairs() { Inc(m_nNumRepairs); }
    void IncUpgrades() { Inc(m_nNumUpgrades); }
    void IncNumRentCollections() { Inc(m_nNumRentCollections); }
    void IncNumRestarts() { Inc(m_nNumRestarts); }
    void IncInspections() { Inc(m_nNumInspections); }
    void IncPermits() { Inc(m_nNumPermits); }
    void IncPaints() { Inc(m_nNumPaints); }
    void IncLandscapes() { Inc(m_nNumLandscapes); }
    void IncCleans() { Inc(m_nNumCleans); }
    void IncAssigns() { Inc(m_nNumAssigns); }
    void IncRoyaltyChecks() { Inc(m_nNumRoyaltyChecks); }
    void IncRestores() { Inc(m_nNumRestores); }
    void IncHarvests() { Inc(m_nNumHarvests); }

    void AddFarmers(int n) { Add(m_nNumFarmers, n); }
    void AddWorkers(int n) { Add(m_nNumWorkers, n); }
    void AddMaterials(int n) { Add(m_nMaterials, n); }
    void AddMaterialsUsed(int n) { Add(m_nMaterialsUsed, n); }
    void AddMoneyIncome(int n) { Add(m_nMoneyIncome, n); }
    void AddMoneySpent(int n) { Add(m_nMoneySpent, n); }

    // Models 0 to 31 only.
    void IncModelConstructs(int nModel);
    void IncModelBuys(int nModel);

    // Nothing outside career play or on levels 1-3 of track 2; the total
    // stays within 0 .. 999,999,999,999.
    void AddCareerEarnings(long long llAmount);

    int GetNumBuys() const { return m_nNumBuys; }
    int GetNumSells() const { return m_nNumSells; }
    int GetNumConstructs() const { return m_nNumConstructs; }
    int GetNumDemolishes() const { return m_nNumDemolishes; }
    int GetNumRepairs() const { return m_nNumRepairs; }
    int GetNumUpgrades() const { return m_nNumUpgrades; }
    int GetNumInspections() const { return m_nNumInspections; }
    int GetNumPermits() const { return m_nNumPermits; }
    int GetNumRestores() const { return m_nNumRestores; }
    int GetNumHarvests() const { return m_nNumHarvests; }
    int GetNumRoyaltyChecks() const { return m_nNumRoyaltyChecks; }
    int GetNumRentCollections() const { return m_nNumRentCollections; }
    int GetNumMaterialsUsed() const { return m_nMaterialsUsed; }
    // Purchases of the models 0-31 of a house type.
    int GetNumModelTypeBuys(int nType) const;
    long long GetCareerEarnings() const { return m_llCareerEarnings; }
    void ResetCareerEarnings() { m_llCareerEarnings = 0; }
    // The current profile's career earnings plus this level's.
    long long GetTotalCareerEarnings() const;

    // The 352-byte record; the farmers counter is not in it. Load refuses a
    // damaged record (null, nothing changed, the reason in Town_GetLoadError).
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    int m_nNumBuys;
    int m_nNumSells;
    int m_nNumConstructs;
    int m_nNumDemolishes;
    int m_nNumRepairs;
    int m_nNumUpgrades;
    int m_nNumRentCollections;
    int m_nNumRestarts;
    int m_nNumInspections;
    int m_nNumPermits;
    int m_nNumPaints;
    int m_nNumLandscapes;
    int m_nNumCleans;
    int m_nNumAssigns;
    int m_nNumRoyaltyChecks;
    int m_nNumRestores;
    int m_nNumFarmers;
    int m_nNumWorkers;
    int m_nMaterials;
    int m_nMaterialsUsed;
    int m_nMoneyIncome;
    int m_nMoneySpent;
    int m_nNumHarvests;
    long long m_llCareerEarnings;
    int m_anModelConstructs[GAMESTATS_NUM_MODELS];
    int m_anModelBuys[GAMESTATS_NUM_MODELS];

private:
    static void Inc(int& nCounter) { Add(nCounter, 1); }
    static void Add(int& nSum, int n);
};

extern CGameStats g_GameStats;
extern CGameStats g_LevelStats;
