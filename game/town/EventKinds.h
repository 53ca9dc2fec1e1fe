// The ten kinds of timed event. Each counts down to its next attempt; an
// attempt either fires (the last time is noted and the next countdown armed)
// or fails (the short retry countdown is armed). The manager steps them.
#pragma once

#include <cstddef>

#include "MacUtils/Win32/WinTypes.h"
#include "game/levels/LevelMgr.h"

class CMapPlot;

#define EVENT_NUM_KINDS 10
#define EVENT_SELL_ORDER_SIZE 24
// Size of a kind's save record; the sell kind adds its walk.
#define EVENT_RECORD_SIZE 8
#define EVENT_SELL_RECORD_SIZE (EVENT_RECORD_SIZE + 4 + 4 * EVENT_SELL_ORDER_SIZE)

// The kinds in their fixed order (update and save order).
enum EventKind_enum
{
    EVENTKIND_DAMAGE,
    EVENTKIND_SELL,
    EVENTKIND_OFFER,
    EVENTKIND_TAX,
    EVENTKIND_MAIL,
    EVENTKIND_ROWDY,
    EVENTKIND_SMOKE,
    EVENTKIND_MEDIC,
    EVENTKIND_ILLNESS,
    EVENTKIND_HARVEST,
};

// The gates of the kinds: career gate L holds on track 2 of the career up to
// level L, endless gate L in the endless mode up to level L.
bool Event_IsCareerGate(int nLevel);
bool Event_IsEndlessGate(int nLevel);
bool Event_IsTutorialLevel();
bool Event_AreAllGoalsMet();
// A plot struck: its new state; when it is the selected plot the bar is
// told, and a menu (other than 0) opens.
void Event_PlotStruck(CMapPlot* pPlot, int nState, int nMenu);

// What every kind holds: the game time of the last firing (0 before the
// first) and the countdown to the next attempt, both in ms.
class CEventTimer
{
public:
    CEventTimer() { Clear(); }

    void Clear()
    {
        m_dwLastTime = 0;
        m_dwTimer = 0;
    }
    DWORD GetTimer() const { return m_dwTimer; }
    void SetTimer(DWORD dwMs) { m_dwTimer = dwMs; }
    void AddTimer(DWORD dwMs) { m_dwTimer += dwMs; }
    void RaiseTimer(DWORD dwMs)
    {
        if (m_dwTimer < dwMs)
            m_dwTimer = dwMs;
    }
    DWORD GetLastTime() const { return m_dwLastTime; }
    // A kind's Init: cleared, the first countdown armed.
    bool Arm(DWORD dwFirst)
    {
        Clear();
        m_dwTimer = dwFirst;
        return true;
    }

    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    DWORD m_dwLastTime;
    DWORD m_dwTimer;

protected:
    // The frame's share of the countdown; true when it has run out.
    bool RunCountdown();
    // The end of an attempt: the last time and the next countdown, or the
    // retry countdown; whether it fired.
    bool EndAttempt(bool bFired, DWORD dwNext, DWORD dwRetry);
};

class CEventDamage : public CEventTimer
{
public:
    bool Init() { return Arm(NextMs()); }
    void Term() { Clear(); }
    void SetNextTimer() { m_dwTimer = NextMs(); }
    bool DoEvent();
    bool Update();
    bool ForceEvent();
    bool ForceEventEx(DWORD dwMinStateTime);

private:
    static DWORD NextMs() { return g_LevelMgr.GetDamageGameIntervalMillis(); }
    // Damages the plot's house and marks the plot damaged.
    bool Strike(CMapPlot* pPlot);
};

// The game puts its own plots up for sale in a cycle fixed per level.
class CEventSell : public CEventTimer
{
public:
    CEventSell() { Clear(); }
    void Clear();
    // Also shuffles the cycle.
    bool Init();
    void Term() { Clear(); }
    void SetNextTimer() { m_dwTimer = 15000; }
    bool DoEvent();
    bool Update();
    bool ForceEvent();

    // Reseeds the town generator with the level's seed and shuffles the
    // positions of the town's random order.
    void BuildRandomSequence();
    // The plot index the cycle names next (-1 for a position without one).
    int GetNextSellIndex();
    static bool IsPlotOkToSell(const CMapPlot* pPlot, DWORD dwMinStateTime);
    // One plot of the cycle when it may go on sale; null otherwise.
    CMapPlot* GetPlotToSell(DWORD dwMinStateTime);

    // Load refuses positions outside 0-23, changing nothing.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    int m_nSellCursor;
    int m_anSellOrder[EVENT_SELL_ORDER_SIZE];
};

class CEventOffer : public CEventTimer
{
public:
    bool Init() { return Arm(1000); }
    void Term() { Clear(); }
    void SetNextTimer() { m_dwTimer = 1000; }
    bool DoEvent();
    bool Update();
    bool ForceEvent();
    // The buyer's price: fewer the more plots are listed.
    static int GetOfferPrice(const CMapPlot* pPlot);
    // The text naming the buyer of owner 0; false for any other owner.
    static bool FormatOfferOwnerString(char* pBuffer, size_t nSize, int nOwner);

private:
    bool Strike(CMapPlot* pPlot);
};

// Never fires: its countdown never runs.
class CEventTax : public CEventTimer
{
public:
    bool Init() { return Arm(60000); }
    void Term() { Clear(); }
    void SetNextTimer() { m_dwTimer = 60000; }
    bool DoEvent();
    bool Update() { return false; }
    bool ForceEvent();

private:
    bool Strike(CMapPlot* pPlot);
};

class CEventMail : public CEventTimer
{
public:
    bool Init() { return Arm(60000); }
    void Term() { Clear(); }
    void SetNextTimer() { m_dwTimer = NextMs(); }
    bool DoEvent();
    bool Update();
    bool ForceEvent();

private:
    static DWORD NextMs() { return g_Level.Chosen.nMode == LEVELMODE_ENDLESS ? 90000 : 120000; }
    // With bTimely only an office owner's, early in the rent cycle.
    bool Attempt(bool bTimely, DWORD dwReadyStateTime, DWORD dwStateTime);
};

// The service troubles (rowdy tenants, smoke, emergencies) and illness: a
// minute between firings.
#define EVENT_SERVICE_NEXT_MS 60000

class CEventRowdy : public CEventTimer
{
public:
    bool Init() { return Arm(EVENT_SERVICE_NEXT_MS); }
    void Term() { Clear(); }
    void SetNextTimer() { m_dwTimer = EVENT_SERVICE_NEXT_MS; }
    bool DoEvent();
    bool Update();
    bool ForceEvent();
};

class CEventSmoke : public CEventTimer
{
public:
    bool Init() { return Arm(EVENT_SERVICE_NEXT_MS); }
    void Term() { Clear(); }
    void SetNextTimer() { m_dwTimer = EVENT_SERVICE_NEXT_MS; }
    bool DoEvent();
    bool Update();
    bool ForceEvent();
};

// Never strikes by its timer.
class CEventMedic : public CEventTimer
{
public:
    bool Init() { return Arm(EVENT_SERVICE_NEXT_MS); }
    void Term() { Clear(); }
    void SetNextTimer() { m_dwTimer = EVENT_SERVICE_NEXT_MS; }
    bool DoEvent() { return false; }
    bool Update();
    bool ForceEvent();
};

class CEventIllness : public CEventTimer
{
public:
    bool Init() { return Arm(EVENT_SERVICE_NEXT_MS); }
    void Term() { Clear(); }
    void SetNextTimer() { m_dwTimer = EVENT_SERVICE_NEXT_MS; }
    bool DoEvent();
    bool Update();
    bool ForceEvent();
    bool ForceEvent_Worker();

private:
    // One or more of the free workers or farmers fall ill.
    void Strike(int nMaxSick);
};

class CEventHarvest : public CEventTimer
{
public:
    bool Init() { return Arm(NextMs()); }
    void Term() { Clear(); }
    void SetNextTimer() { m_dwTimer = NextMs(); }
    bool DoEvent();
    bool Update();
    bool ForceEvent();
    bool ForceEventEx(DWORD dwMinStateTime);

private:
    static DWORD NextMs() { return g_LevelMgr.GetHarvestIntervalMillis(); }
    bool Strike(CMapPlot* pPlot);
};
