// The counters written on the tab headers, cached so a header is drawn again
// only when a number it shows changed; and the flag-only opponent part.
#pragma once

#define BARRES_RECORD_SIZE 28
#define BAROPP_RECORD_SIZE 4

class CBarRes
{
public:
    CBarRes();
    ~CBarRes();

    bool Init();
    void Term();
    void Clear();
    // Redraws the headers whose numbers changed.
    bool Update();
    // Redraws all four counter headers.
    void Draw();
    void DrawMoney();
    void DrawWorkers();
    void DrawMaterials();
    void DrawFarmers();
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);

    // Headers redrawn since the count was last reset (tests, benchmarks).
    static int s_nRedraws;

private:
    bool m_bInitialised;
    int m_nMoney;
    int m_nTotalWorkers;
    int m_nAvailableWorkers;
    int m_nMaterials;
    int m_nTotalFarmers;
    int m_nAvailableFarmers;
};

class CBarOpp
{
public:
    CBarOpp();
    ~CBarOpp();

    bool Init(int nUnused);
    void Term();
    void Clear();
    // Dormant (no caller).
    // The deadline meter sprite; no logic of its name exists, so it is refused.
    bool AddDeadlineMeterSprite();
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);

private:
    bool m_bInitialised;
};
