/*
 * Steps the ten event kinds of a level in a fixed order once per play frame and spaces them out
 * after a firing. Update lets each kind run its own step; when one fires, the whole set's
 * countdowns are raised, so kinds later in the same pass already meet the longer wait. Kind maps a
 * number to its member for the loops that treat the kinds alike. Init arms the first countdowns,
 * so it has to come before the frame steps.
 */
#include "game/town/EventMgr.h"

#include "game/levels/LevelIdentity.h"
#include "game/town/FrameGlobals.h"
#include "game/town/Player.h"
#include "game/town/TownServices.h"

CEventMgr g_EventMgr;

namespace
{
const char* const kNames[EVENT_NUM_KINDS] = {"damage", "sell",  "offer", "tax",     "mail",
                                             "rowdy",  "smoke", "medic", "illness", "harvest"};
// After a firing every countdown waits this long, the mail's at most 1400 ms,
// and after a service firing the service kinds wait longer.
const DWORD kSpacing = 3000;
const DWORD kMailSpacing = 1400;
const DWORD kServiceSpacing = 40000;
} // namespace

const char* Event_GetKindName(int nKind)
{
    return nKind >= 0 && nKind < EVENT_NUM_KINDS ? kNames[nKind] : "";
}

bool CEventMgr::Init()
{
    // Clears what an earlier level left, then arms the kinds in order. The chain stops at the
    // first kind that fails, leaving those after it cleared but not armed.
    Term();
    return m_Damage.Init() && m_Sell.Init() && m_Offer.Init() && m_Tax.Init() && m_Mail.Init() &&
           m_Rowdy.Init() && m_Smoke.Init() && m_Medic.Init() && m_Illness.Init() &&
           m_Harvest.Init();
}

void CEventMgr::Clear()
{
    for (int i = 0; i < EVENT_NUM_KINDS; i++)
        Kind(i)->Clear();
    m_Sell.Clear();
    m_nLastFired = -1;
}

void CEventMgr::Term()
{
    Clear();
}

CEventTimer* CEventMgr::Kind(int nKind)
{
    // Dropping const is legal here because this overload runs on a non-const manager; the switch
    // then exists once.
    return const_cast<CEventTimer*>(static_cast<const CEventMgr*>(this)->Kind(nKind));
}

const CEventTimer* CEventMgr::Kind(int nKind) const
{
    switch (nKind)
    {
    case EVENTKIND_DAMAGE: return &m_Damage;
    case EVENTKIND_SELL: return &m_Sell;
    case EVENTKIND_OFFER: return &m_Offer;
    case EVENTKIND_TAX: return &m_Tax;
    case EVENTKIND_MAIL: return &m_Mail;
    case EVENTKIND_ROWDY: return &m_Rowdy;
    case EVENTKIND_SMOKE: return &m_Smoke;
    case EVENTKIND_MEDIC: return &m_Medic;
    case EVENTKIND_ILLNESS: return &m_Illness;
    case EVENTKIND_HARVEST: return &m_Harvest;
    default: return nullptr;
    }
}

DWORD CEventMgr::GetTimer(int nKind) const
{
    const CEventTimer* p = Kind(nKind);
    return p ? p->GetTimer() : 0;
}

DWORD CEventMgr::GetLastTime(int nKind) const
{
    const CEventTimer* p = Kind(nKind);
    return p ? p->GetLastTime() : 0;
}

void CEventMgr::SetTimer(int nKind, DWORD dwMs)
{
    if (CEventTimer* p = Kind(nKind))
        p->SetTimer(dwMs);
}

bool CEventMgr::Update()
{
    // Reset before the early returns, so a frame without a firing reports -1 and not the kind of
    // an earlier frame.
    m_nLastFired = -1;
    if (g_nPlaySubState != PLAYSUB_PLAY)
        return false;
    if (g_Level.Chosen.nMode == LEVELMODE_CAREER && Event_AreAllGoalsMet())
        return false;
    // Nothing strikes just before a rent collection.
    if (!Event_IsTutorialLevel() && g_Player.GetMoneyResGet().GetDeltaCompletionTime() <= 3999)
        return true;
    // Reached with 4000 ms or more to the next rent collection, or on a tutorial level. At 3999 ms
    // or less no countdown is stepped, yet the frame still counts as run.
    for (int i = 0; i < EVENT_NUM_KINDS; i++)
    {
        bool bFired = false;
        switch (i)
        {
        case EVENTKIND_DAMAGE: bFired = m_Damage.Update(); break;
        case EVENTKIND_SELL: bFired = m_Sell.Update(); break;
        case EVENTKIND_OFFER: bFired = m_Offer.Update(); break;
        case EVENTKIND_TAX: bFired = m_Tax.Update(); break;
        case EVENTKIND_MAIL: bFired = m_Mail.Update(); break;
        case EVENTKIND_ROWDY: bFired = m_Rowdy.Update(); break;
        case EVENTKIND_SMOKE: bFired = m_Smoke.Update(); break;
        case EVENTKIND_MEDIC: bFired = m_Medic.Update(); break;
        case EVENTKIND_ILLNESS: bFired = m_Illness.Update(); break;
        case EVENTKIND_HARVEST: bFired = m_Harvest.Update(); break;
        default: break;
        }
        if (!bFired)
            continue;
        m_nLastFired = i;
        // With 3000 ms the mail is raised to 1400 and every other kind to 3000, the one that just
        // fired included.
        SetMinTimers(kSpacing);
        // The test takes in harvest too: its firing holds back the four service kinds, while its
        // own countdown is not part of the 40 s raise.
        if (i >= EVENTKIND_ROWDY)
            SetMinServiceTimers(kServiceSpacing);
    }
    return true;
}

void CEventMgr::SetMinTimers(unsigned long dwMs)
{
    // Raises through RaiseTimer instead of setting outright. The mail gets the smaller of dwMs and
    // 1400: for 3000 it gets 1400, for 1000 it gets 1000.
    const DWORD dw = static_cast<DWORD>(dwMs);
    for (int i = 0; i < EVENT_NUM_KINDS; i++)
        Kind(i)->RaiseTimer(i == EVENTKIND_MAIL && dw > kMailSpacing ? kMailSpacing : dw);
}

void CEventMgr::SetMinServiceTimers(unsigned long dwMs)
{
    const DWORD dw = static_cast<DWORD>(dwMs);
    m_Rowdy.RaiseTimer(dw);
    m_Smoke.RaiseTimer(dw);
    m_Medic.RaiseTimer(dw);
    m_Illness.RaiseTimer(dw);
}

void CEventMgr::AddTimers(unsigned long dwMs)
{
    for (int i = 0; i < EVENT_NUM_KINDS; i++)
        Kind(i)->AddTimer(static_cast<DWORD>(dwMs));
}

unsigned char* CEventMgr::Save(unsigned char* p) const
{
    // Damage and sell come first, then the rest by number. Load reads in this same order, so a
    // change here needs the same change there. The sale is saved through its own type because its
    // record has a size of its own.
    p = m_Damage.Save(p);
    p = m_Sell.Save(p);
    for (int i = EVENTKIND_OFFER; i < EVENT_NUM_KINDS; i++)
        p = Kind(i)->Save(p);
    return p;
}

const unsigned char* CEventMgr::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    // Reads into a temporary manager, so a record refused halfway leaves the running events as
    // they were.
    CEventMgr loaded;
    p = loaded.m_Damage.Load(p);
    p = loaded.m_Sell.Load(p);
    for (int i = EVENTKIND_OFFER; p && i < EVENT_NUM_KINDS; i++)
        p = loaded.Kind(i)->Load(p);
    if (!p)
        return nullptr;
    // The last fired kind is not in the record, so the present one is carried over before the
    // whole object is replaced.
    loaded.m_nLastFired = m_nLastFired;
    *this = loaded;
    return p;
}
