/*
 * Shows how full a count is by picking one picture from an image set, and lets the picture climb
 * to its target with elapsed time. Update works in a fixed order: finish a refill that is due,
 * draw, then post a message if the meter is full and the picture has caught up. The refill comes
 * after a delay and takes one total off the count. A few helpers for demo state and sound fading
 * stand at the end.
 */
#include "game/presentation/ValueMeter.h"

#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Sound.h"
#include "kel32/SoundMgr.h"
#include "platform/PlatBytes.h"

bool g_bGameActive = false;

namespace
{
const char* const kGemSet = "GAME_METERS_GEM";
const DWORD kRefillDelay = 200;

uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof(u));
    return u;
}

float BitsFloat(uint32_t u)
{
    float f;
    std::memcpy(&f, &u, sizeof(f));
    return f;
}
} // namespace

void CValueMeter::Clear()
{
    m_nType = m_nTotal = m_nCurrent = 0;
    m_nTargetPicture = m_nShownPicture = 0;
    m_x = m_y = 0;
    m_pPictures = nullptr;
    m_bDirty = m_bHidden = false;
    m_nReserved1 = 0;
    m_dwRefillTime = 0;
    m_fSpeed = 0;
    m_nReserved2 = 0;
    m_fFraction = 0;
}

// Type 1 alone has pictures. For other types Draw returns before it clears m_bDirty, and Update's
// test for a full meter needs it clear, so they post nothing.
void CValueMeter::FindImageSet()
{
    CImageMgr* pImages = g_Kel.GetImageMgr();
    m_pPictures = m_nType == 1 && pImages ? pImages->GetImageSet(kGemSet) : nullptr;
}

bool CValueMeter::Init(int x, int y, int nTotal, int nType, float fSpeed)
{
    Term();
    m_x = x;
    m_y = y;
    m_nType = nType;
    m_fSpeed = fSpeed;
    // The total goes first, as SetCurrent limits the value to it.
    SetTotal(nTotal);
    SetCurrent(0);
    FindImageSet();
    return m_pPictures != nullptr;
}

void CValueMeter::Reset()
{
    m_nCurrent = m_nTargetPicture = m_nShownPicture = 0;
    m_nReserved1 = 0;
    m_dwRefillTime = 0;
    m_fSpeed = 0;
    m_nReserved2 = 0;
    m_fFraction = 0;
    m_bDirty = true;
}

void CValueMeter::SetTotal(int nTotal)
{
    m_nTotal = nTotal;
    if (m_nCurrent > m_nTotal)
        m_nCurrent = m_nTotal;
    m_bDirty = true;
}

void CValueMeter::SetCurrent(int nValue)
{
    m_nCurrent = nValue > m_nTotal ? m_nTotal : nValue;
    m_bDirty = true;
}

// Not limited to the total, so a surplus is carried over: 90 of 100 plus 25 is 115, and the refill
// in Update leaves 15.
void CValueMeter::AddCurrent(int nDelta)
{
    m_nCurrent += nDelta;
    m_bDirty = true;
}

void CValueMeter::Copy(CValueMeter& other)
{
    m_nTotal = other.m_nTotal;
    m_nCurrent = other.m_nCurrent;
    m_nTargetPicture = other.m_nTargetPicture;
    m_nShownPicture = other.m_nShownPicture;
    m_nReserved1 = other.m_nReserved1;
}

void CValueMeter::DrawPicture(int nIndex)
{
    if (m_bHidden || !m_pPictures)
        return;
    if (CFixedMgr* pFixed = g_Kel.GetFixedMgr())
        pFixed->AddTile(m_x, m_y, m_pPictures, nIndex, 0);
}

bool CValueMeter::Erase()
{
    if (!m_pPictures)
        return false;
    DrawPicture(0);
    return true;
}

// With 10 pictures, 30 of 200 is 15 percent, and 15 * 0.11 = 1.65 gives picture 1. The result is
// capped at the last index, since 99 percent would give 10.
int CValueMeter::TargetPicture(int nCurrent, int nTotal, int nPictures)
{
    if (nTotal == 0 || nCurrent == 0 || nPictures < 1)
        return 0;
    int nValue = nCurrent < nTotal ? nCurrent : nTotal;
    int nPercent = (int)((float)nValue / (float)nTotal * 100.0f + 0.5f);
    if (nPercent < 1)
        return 0;
    if (nPercent > 100)
        nPercent = 100;
    // 999 of 1000 rounds up to 100, which is kept for a meter that is really full.
    if (nPercent == 100 && nValue < nTotal)
        nPercent = 99;
    if (nValue == nTotal)
        nPercent = 100;
    int nLast = nPictures - 1;
    if (nPercent == 100)
        return nLast;
    int n = (int)((float)nPercent * ((float)(nPictures + 1) / 100.0f));
    return n > nLast ? nLast : n;
}

void CValueMeter::Draw(bool bAnimate)
{
    if (!m_pPictures)
        return;
    m_bDirty = false;
    if (m_nTotal == 0 || m_nCurrent == 0)
    {
        Erase();
        m_nTargetPicture = m_nShownPicture = 0;
        return;
    }
    if (bAnimate && m_fSpeed == 0)
        return;
    int nValue = m_nCurrent < m_nTotal ? m_nCurrent : m_nTotal;
    if ((int)((float)nValue / (float)m_nTotal * 100.0f + 0.5f) < 1)
        return;
    m_nTargetPicture = TargetPicture(m_nCurrent, m_nTotal, m_pPictures->GetNumImages());
    if (bAnimate && m_nTargetPicture > m_nShownPicture)
    {
        // The step is rounded to whole pictures and the rest carried, possibly below zero, so the
        // average speed holds: at 0.16 a frame the sum reaches 0.64 in the fourth frame, one
        // picture is added and -0.36 remains.
        float f = m_fFraction + m_fSpeed * (float)g_dwDeltaTime;
        int nWhole = (int)(f + 0.5f);
        m_fFraction = f - (float)nWhole;
        m_nShownPicture += nWhole;
        if (m_nShownPicture > m_nTargetPicture)
            m_nShownPicture = m_nTargetPicture;
        DrawPicture(m_nShownPicture);
        return;
    }
    if (bAnimate && m_nTargetPicture == m_nShownPicture)
        return;
    // Reached without animation, or when the target is lower: a falling meter jumps down at once.
    DrawPicture(m_nTargetPicture);
    m_nShownPicture = m_nTargetPicture;
}

void CValueMeter::Update()
{
    // The signed difference still works when the clock wraps; a time of 0 means no refill is
    // waiting.
    if (m_dwRefillTime && (int)(g_dwGameTime - m_dwRefillTime) >= 0)
    {
        m_nCurrent -= m_nTotal;
        Erase();
        m_nTargetPicture = m_nShownPicture = 0;
        m_dwRefillTime = 0;
        m_bDirty = true;
    }
    if (m_bDirty || m_nShownPicture != m_nTargetPicture)
        Draw(true);
    // The refill time set below blocks a second message for the same fill.
    if (m_nTotal != 0 && !m_bDirty && g_StateMgr.GetCurStateID() == PLAY_STATE_ID &&
        m_nShownPicture == m_nTargetPicture && m_nCurrent >= m_nTotal && !m_dwRefillTime)
    {
        PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_METERFULL, m_nType);
        m_dwRefillTime = g_dwGameTime + kRefillDelay;
    }
}

// Writes 13 values of 4 bytes, 52 in all, in the order Load reads them. The refill time is a point
// on the g_dwGameTime clock, so it makes sense only against the same clock.
unsigned char* CValueMeter::Save(unsigned char* p)
{
    if (!p)
        return nullptr;
    const uint32_t a[13] = {(uint32_t)m_nTotal,
                            (uint32_t)m_nCurrent,
                            (uint32_t)m_nType,
                            (uint32_t)m_x,
                            (uint32_t)m_y,
                            (uint32_t)m_nReserved1,
                            m_bHidden ? 1u : 0u,
                            m_dwRefillTime,
                            FloatBits(m_fSpeed),
                            (uint32_t)m_nReserved2,
                            FloatBits(m_fFraction),
                            (uint32_t)m_nTargetPicture,
                            (uint32_t)m_nShownPicture};
    for (uint32_t v : a)
    {
        plat::SetLe32(p, v);
        p += 4;
    }
    return p;
}

unsigned char* CValueMeter::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    Reset();
    uint32_t a[13];
    for (uint32_t& v : a)
    {
        v = plat::GetLe32(p);
        p += 4;
    }
    m_nTotal = (int)a[0];
    m_nCurrent = (int)a[1];
    m_nType = (int)a[2];
    m_x = (int)a[3];
    m_y = (int)a[4];
    m_nReserved1 = (int)a[5];
    m_bHidden = a[6] != 0;
    m_dwRefillTime = a[7];
    m_fSpeed = BitsFloat(a[8]);
    m_nReserved2 = (int)a[9];
    m_fFraction = BitsFloat(a[10]);
    m_nTargetPicture = (int)a[11];
    m_nShownPicture = (int)a[12];
    // Needs m_nType from the record; the picture pointer itself is not saved.
    FindImageSet();
    return p;
}

bool Utils_IsDemoPlay()
{
    return !g_bGameActive;
}

void Utils_UpdateSoundEffectsSnooze(DWORD dwMs)
{
    DWORD dwStart = GetTickCount();
    // Updates at least once, even for 0 ms. The unsigned difference stays right when the tick
    // count wraps.
    do
    {
        if (CSoundMgr* p = g_Kel.GetSoundMgr())
            p->UpdateEffects();
        Sleep(5);
    } while (GetTickCount() - dwStart < dwMs);
}

// Blocks the caller for about dwMs while the fade runs. False means that no such sound was found;
// sound switched off or a buffer that is not playing counts as done.
bool Utils_QuickFadeSound(const char* pName, DWORD dwMs)
{
    if (!CSoundMgr::IsSoundOn())
        return true;
    CSoundMgr* pMgr = g_Kel.GetSoundMgr();
    CSound* pSound = pMgr && pName ? pMgr->GetSound(pName) : nullptr;
    if (!pSound)
        return false;
    if (!pSound->IsBufPlaying())
        return true;
    pSound->FadeBufVolume(20, (int)dwMs, 0);
    Utils_UpdateSoundEffectsSnooze(dwMs);
    return true;
}
