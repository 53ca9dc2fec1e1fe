/*
 * Runs rain and snow as many small sprites, each moved by a logic function that keeps its numbers
 * in the logic's data slots. A drop's path and end time are drawn in advance and its place is
 * worked out from the clock, whereas a flake steps down by frame time and carries the fraction.
 * Both end a fall by hiding and going back to a state that sets up the next one, or by removal
 * when the stop flag is set. The logics must be registered under the names the sprites are added
 * with.
 */
#include "game/presentation/Weather.h"

#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "game/presentation/Fades.h"
#include "game/presentation/Logics.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekRandom/VekRandom.h"

bool g_bStopRain = false;
bool g_bStopSnow = false;

namespace
{

const DWORD kFall = 15;
// For flakes alone: a flake that has fallen starts again at the top, whereas the start state
// spreads it over the area.
const DWORD kNewFall = 23;
// A drop's points, alpha and window.
const int kX0 = 1, kX1 = 2, kY0 = 3, kY1 = 4, kAlpha = 15, kStart = 66, kEnd = 67;
// A flake's alphas at the top and the bottom, start, speed and carry.
const int kTopAlpha = 15, kBottomAlpha = 16, kCarry = 70, kSpeed = 73;

// The slots hold LONGs, so a float's bits are copied in and out; a plain assignment would cut a
// speed of 0.04 to 0.
float GetFloat(const CLogic* l, int n)
{
    float f = 0;
    std::memcpy(&f, &l->m_aData[n], sizeof(f));
    return f;
}

void SetFloat(CLogic* l, int n, float f)
{
    std::memcpy(&l->m_aData[n], &f, sizeof(f));
}

void SetUp(CSprite* p, const char* pSet)
{
    p->SetFlag(OBJFLAG_NOHIT);
    // Drops start as high as -100 and may end near 685, so the clip lets them enter and leave at
    // 35 and 635.
    p->SetClipRect(0, 35, 1023, 635);
    p->SetImage(pSet);
}

int Add(DWORD dwId, int nCount, const char* pLogic)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    for (int i = 0; i < nCount && pMgr; i++)
        pMgr->AddSprite(dwId, 0, 0, WEATHER_Z, pLogic, 0);
    return nCount;
}

} // namespace

int Effects_AddRain()
{
    // Must be cleared, or the new drops would go after one fall; drops left from a stopped rain
    // then carry on too.
    g_bStopRain = false;
    return Add(WEATHER_RAIN_ID, WEATHER_RAIN_COUNT, "EffectRainDropLogic");
}

int Effects_AddSnow()
{
    g_bStopSnow = false;
    return Add(WEATHER_SNOW_ID, WEATHER_SNOW_COUNT, "EffectSnowFlakeLogic");
}

void Effects_StopRain()
{
    g_bStopRain = true;
}

void Effects_StopSnow()
{
    g_bStopSnow = true;
}

int Effects_RemoveRain()
{
    return Utils_RemoveSpriteID(WEATHER_RAIN_ID, false);
}

int Effects_RemoveSnow()
{
    return Utils_RemoveSpriteID(WEATHER_SNOW_ID, false);
}

bool Effects_ExistRain()
{
    return Utils_ExistSpriteID(WEATHER_RAIN_ID);
}

bool Effects_ExistSnow()
{
    return Utils_ExistSpriteID(WEATHER_SNOW_ID);
}

int EffectRainDropLogic(CDynamic* pObj)
{
    CSprite* p = dynamic_cast<CSprite*>(pObj);
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !l)
        return 0;
    LONG* d = l->m_aData;
    const LONG now = static_cast<LONG>(g_dwGameTime);
    if (l->GetState() == LOGICSTATE_START)
    {
        // The draws in this order.
        d[kX0] = Vek_GetRandom(-35, 1024);
        d[kY0] = Vek_GetRandom(-100, 0);
        p->SetX(d[kX0]);
        p->SetY(d[kY0]);
        SetUp(p, "GAME_SPECIALFX_RAIN");
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        // With kY0 at -100, a draw of 500 here gives a fall of 600 pixels in 900 ms that ends 20
        // to 140 pixels to the right.
        d[kY1] = Vek_GetRandom(135, 685);
        d[kAlpha] = Vek_GetRandom(50, 180);
        // Slanting right by up to a fifth of the fall.
        d[kX1] = Vek_GetRandom(d[kX0] + 20, d[kX0] + (d[kY1] - d[kY0]) / 5 + 20);
        d[kStart] = now + Vek_GetRandom(0, 1000);
        // 1.5 ms a pixel of fall.
        d[kEnd] = d[kStart] + static_cast<LONG>((d[kY1] - d[kY0]) * 1.5);
        l->SetState(kFall);
        return 0;
    }
    // The random wait of up to a second keeps the drops from falling in step; the sprite stays
    // hidden until it is over.
    if (l->GetState() != kFall || now < d[kStart])
        return 0;
    p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    p->SetX(Utils_ScaleToRange(d[kStart], d[kEnd], d[kX0], d[kX1], now));
    p->SetY(Utils_ScaleToRange(d[kStart], d[kEnd], d[kY0], d[kY1], now));
    p->SetAlphaValue(static_cast<BYTE>(d[kAlpha]));
    p->SetDrawFlag(DRAWFLAG_ALPHA);
    if (now >= d[kEnd])
    {
        if (g_bStopRain)
            pObj->Remove();
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        l->SetState(LOGICSTATE_START);
    }
    return 0;
}

int EffectSnowFlakeLogic(CDynamic* pObj)
{
    CSprite* p = dynamic_cast<CSprite*>(pObj);
    CLogic* l = pObj ? pObj->GetLogic() : nullptr;
    if (!p || !l)
        return 0;
    LONG* d = l->m_aData;
    const LONG now = static_cast<LONG>(g_dwGameTime);
    if (l->GetState() == LOGICSTATE_START)
    {
        // Spread over the whole area at first.
        p->SetX(Vek_GetRandom(0, 1023));
        p->SetY(Vek_GetRandom(35, 635));
        SetUp(p, "GAME_SPECIALFX_SNOWFLAKES");
    }
    if (l->GetState() == LOGICSTATE_START || l->GetState() == kNewFall)
    {
        // A new flake has a Y of 635 at most and falls at once. A returning one goes to the top
        // only from 646 on; at 641 to 645 it keeps its place and falls further first.
        if (p->GetY() < 646)
            d[kStart] = 0;
        else
        {
            p->SetX(Vek_GetRandom(0, 1023));
            p->SetY(Vek_GetRandom(-16, 30));
            d[kStart] = now + Vek_GetRandom(100, 500);
        }
        d[kTopAlpha] = Vek_GetRandom(0, 16);
        d[kBottomAlpha] = Vek_GetRandom(96, 150);
        // From 0.02 to 0.06 pixels a ms, so 600 pixels take 10 to 30 seconds.
        SetFloat(l, kSpeed, static_cast<float>(Vek_GetRandom(200, 600)) / 10000.0f);
        SetFloat(l, kCarry, 0.0f);
        l->SetState(kFall);
    }
    if (l->GetState() != kFall || now < d[kStart])
        return 0;
    p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    p->SetAlphaValue(static_cast<BYTE>(Utils_ScaleToRange(
        0, 635, static_cast<int>(d[kTopAlpha]), static_cast<int>(d[kBottomAlpha]), p->GetY())));
    p->SetDrawFlag(DRAWFLAG_ALPHA);
    // Whole pixels; the rest is carried to the next frame.
    const float e = GetFloat(l, kCarry) + GetFloat(l, kSpeed) * static_cast<float>(g_dwDeltaTime);
    // Rounded to the nearest pixel, so the carry can be negative: 0.04 over 16 ms is 0.64, which
    // moves 1 and carries -0.36.
    const int nStep = static_cast<int>(e + 0.5f);
    float fCarry = e - static_cast<float>(nStep);
    if (fCarry == 0.0f && nStep == 0)
        fCarry = 0.1f;
    SetFloat(l, kCarry, fCarry);
    p->SetY(p->GetY() + nStep);
    if (Vek_IsRandomChance(10))
        p->SetX(p->GetX() + (Vek_IsRandomChance(50) ? 1 : -1));
    if (p->GetY() > 640)
    {
        if (g_bStopSnow)
            pObj->Remove();
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        l->SetState(kNewFall);
    }
    return 0;
}

void Weather_Register()
{
    SetGameLogic("EffectRainDropLogic", EffectRainDropLogic);
    SetGameLogic("EffectSnowFlakeLogic", EffectSnowFlakeLogic);
}

namespace
{

CPlayWeather s_Weather;

} // namespace

CPlayWeather& Weather_PlayEffects()
{
    return s_Weather;
}

void CPlayWeather::AddRain()
{
    Play_NeighbourTrace("effects AddRain");
    Effects_AddRain();
}

void CPlayWeather::StopRain()
{
    // Traced only for the first stop of a running rain; the flag is set either way, until the next
    // AddRain clears it.
    if (Effects_ExistRain() && !g_bStopRain)
        Play_NeighbourTrace("effects StopRain");
    Effects_StopRain();
}

void CPlayWeather::RemoveRain()
{
    Effects_RemoveRain();
}

void CPlayWeather::AddSnow()
{
    Play_NeighbourTrace("effects AddSnow");
    Effects_AddSnow();
}

void CPlayWeather::RemoveSnow()
{
    if (Effects_ExistSnow())
        Play_NeighbourTrace("effects RemoveSnow");
    Effects_RemoveSnow();
}

void CPlayWeather::DoRandomTransition(DWORD dwMs)
{
    // DWORD may be an unsigned long, so the cast makes the argument match %u.
    Play_NeighbourTrace("effects DoRandomTransition %u", (unsigned)dwMs);
    Fades_DoRandomTransition(dwMs);
}
