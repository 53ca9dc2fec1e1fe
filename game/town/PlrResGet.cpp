/*
 * Counts play time towards a duration and reports when it is reached. Init starts the timer,
 * Update advances it, and completion stays true on further updates until the owner calls Clear or
 * Init again.
 */
#include "game/town/PlrResGet.h"

#include <cmath>
#include <cstring>

#include "game/town/FrameGlobals.h"
#include "game/town/HouseJob.h"
#include "game/town/TownRecord.h"
#include "game/town/TownServices.h"

void CPlrResGet::Init(int nAmount, DWORD dwDurationMs)
{
    // Also puts the modifier back to 1, so a speed has to be set after Init, not before.
    Clear();
    m_nAmount = nAmount;
    m_dwDuration = dwDurationMs;
    m_bValid = true;
}

void CPlrResGet::Clear()
{
    m_bValid = false;
    m_nAmount = 0;
    m_dwTime = 0;
    m_dwDuration = 0;
    m_fModifier = 1.0f;
}

bool CPlrResGet::Update()
{
    if (!m_bValid || g_nPlaySubState != PLAYSUB_PLAY)
        return false;
    if (!IsComplete())
    {
        // The fraction is dropped each frame: 17 ms at modifier 0.5 adds 8. At modifier 0 the
        // timer stands still.
        m_dwTime += static_cast<DWORD>(std::floor(static_cast<float>(g_dwDeltaTime) * m_fModifier));
        if (TownServices().IsDevMode() && TownServices().IsKeyDown(TOWN_FASTFORWARD_KEY))
            m_dwTime += 7 * g_dwDeltaTime;
    }
    return IsComplete();
}

DWORD CPlrResGet::GetDeltaCompletionTime() const
{
    // The times are unsigned, so subtracting past the end would wrap to a huge value.
    return m_dwTime >= m_dwDuration ? 0 : m_dwDuration - m_dwTime;
}

int CPlrResGet::GetPercentComplete() const
{
    return Town_PercentComplete(m_dwTime, m_dwDuration);
}

float CPlrResGet::GetPercentCompleteFloat() const
{
    return Town_PercentCompleteFloat(m_dwTime, m_dwDuration);
}

unsigned char* CPlrResGet::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    // The modifier is saved as its raw bits and comes back exactly. Load must read the five words
    // in this order, which is not the order of the members.
    uint32_t dwBits;
    std::memcpy(&dwBits, &m_fModifier, sizeof(dwBits));
    p = Town_PutInt(p, m_bValid);
    p = Town_PutInt(p, m_nAmount);
    p = Town_PutWord(p, m_dwDuration);
    p = Town_PutWord(p, m_dwTime);
    return Town_PutWord(p, dwBits);
}

const unsigned char* CPlrResGet::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    // Read into a local and copied over at the end, so a refused record leaves the running timer
    // alone.
    CPlrResGet r;
    uint32_t dwValid = Town_GetWord(p);
    r.m_bValid = dwValid != 0;
    r.m_nAmount = Town_GetInt(p);
    r.m_dwDuration = Town_GetWord(p);
    r.m_dwTime = Town_GetWord(p);
    uint32_t dwBits = Town_GetWord(p);
    std::memcpy(&r.m_fModifier, &dwBits, sizeof(dwBits));
    if (!Town_CheckRange("timer: running flag", dwValid, 0, 1))
        return nullptr;
    // A NaN would pass both comparisons, so it needs the finite test; Update could not convert it
    // to a DWORD.
    if (!std::isfinite(r.m_fModifier) || r.m_fModifier < 0.0f || r.m_fModifier > 2.0f)
    {
        Town_LoadFailed("timer: modifier not a number from 0 to 2");
        return nullptr;
    }
    *this = r;
    return p;
}
