// The timed events of a level: the ten kinds stepped every frame in their
// fixed order, spaced out so they do not pile up, forced one at a time by
// the tutorial, saved with the game. g_EventMgr is the one manager; the play
// state arms it at each level reset.
#pragma once

#include "game/town/EventKinds.h"

// Size of the manager's save record.
#define EVENTMGR_RECORD_SIZE (9 * EVENT_RECORD_SIZE + EVENT_SELL_RECORD_SIZE)

class CEventMgr
{
public:
    CEventMgr() { Clear(); }
    ~CEventMgr() { Term(); }

    // Arms every kind's first countdown from the level in play.
    bool Init();
    void Clear();
    void Term();

    // The frame step; whether the events ran this frame.
    bool Update();
    // The kind that fired in the last frame step, or -1.
    int GetLastFired() const { return m_nLastFired; }

    // Raises countdowns to at least that long (mail to at most 1400 ms of it).
    void SetMinTimers(unsigned long dwMs);
    // The same for rowdy, smoke, medic and illness.
    void SetMinServiceTimers(unsigned long dwMs);
    void AddTimers(unsigned long dwMs);
    // A kind's countdown, and the game time it last fired; 0 for no kind.
    DWORD GetTimer(int nKind) const;
    DWORD GetLastTime(int nKind) const;
    void SetTimer(int nKind, DWORD dwMs);

    // The tutorial's forcing: whether the event struck.
    bool ForceDamageEvent() { return m_Damage.ForceEvent(); }
    bool ForceDamageEventEx(unsigned long dwMinStateTime)
    {
        return m_Damage.ForceEventEx(dwMinStateTime);
    }
    bool ForceSellEvent() { return m_Sell.ForceEvent(); }
    bool ForceOfferEvent() { return m_Offer.ForceEvent(); }
    bool ForceRowdyEvent() { return m_Rowdy.ForceEvent(); }
    bool ForceSmokeEvent() { return m_Smoke.ForceEvent(); }
    bool ForceIllnessEvent() { return m_Illness.ForceEvent(); }
    bool ForceIllnessEvent_Worker() { return m_Illness.ForceEvent_Worker(); }
    bool ForceHarvestEvent() { return m_Harvest.ForceEvent(); }

    // The 180-byte record. Load refuses a damaged one, changing nothing (the
    // reason in Town_GetLoadError); both null when given null.
    unsigned char* Save(unsigned char* p) const;
    const unsigned char* Load(const unsigned char* p);

    CEventDamage m_Damage;
    CEventSell m_Sell;
    CEventOffer m_Offer;
    CEventTax m_Tax;
    CEventMail m_Mail;
    CEventRowdy m_Rowdy;
    CEventSmoke m_Smoke;
    CEventMedic m_Medic;
    CEventIllness m_Illness;
    CEventHarvest m_Harvest;

private:
    CEventTimer* Kind(int nKind);
    const CEventTimer* Kind(int nKind) const;

    int m_nLastFired;
};

extern CEventMgr g_EventMgr;

// The kind's name ("damage", "sell", ...); "" for no kind.
const char* Event_GetKindName(int nKind);
