/*
 * Releases a burst of sprites by choosing a start and an end for each axis separately, turning the
 * distance into a duration and writing both into numbered slots of the new sprite's logic. Nothing
 * here moves a sprite: DirectFlyingObjectLogic, attached by name, finds its flight in those slots.
 * The burst needs an engine with a dynamic manager to show.
 */
#include "game/presentation/Particles.h"

#include <cstdlib>

#include "cpp/UtilsSprites.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekRandom/VekRandom.h"

namespace
{

// The end of one axis: near the inner centre into the middle of the outer
// span, otherwise out through the band on the start's own side.
int EndPoint(int s, int nInLow, int nInHigh, int nOutLow, int nOutHigh)
{
    int c = (nInLow + nInHigh) / 2;
    // With inner 100 to 199 and outer 0 to 299, c is 149, qi 25 and qo 75. A start of 150 ends in
    // 75 to 224, 190 ends in 199 to 299, and 110 ends in 0 to 100.
    int qi = (nInHigh - nInLow + 1) / 4, qo = (nOutHigh - nOutLow + 1) / 4;
    if (std::abs(c - s) < qi)
        return Vek_GetRandom(nOutLow + qo, nOutHigh - qo);
    if (s >= c)
        return Vek_GetRandom(nInHigh, nOutHigh);
    return Vek_GetRandom(nOutLow, nInLow);
}

} // namespace

int Particles_AddRandomInToOut(int nCount, int nSpeed, int z, RECT& rInner, RECT& rOuter,
                               unsigned long, unsigned long dwSpreadMs, const char* pSetName,
                               int nIndex, bool bStepFrames, bool bFadeOut)
{
    if (nSpeed < 1)
        return 0;
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    CImageMgr* pImages = g_Kel.GetImageMgr();
    bool bHasSet = pImages && pSetName && pImages->ExistImageSet(pSetName);
    for (int i = 0; i < nCount; ++i)
    {
        int sx = Vek_GetRandom((int)rInner.left, (int)rInner.right);
        int sy = Vek_GetRandom((int)rInner.top, (int)rInner.bottom);
        int ex =
            EndPoint(sx, (int)rInner.left, (int)rInner.right, (int)rOuter.left, (int)rOuter.right);
        int ey =
            EndPoint(sy, (int)rInner.top, (int)rInner.bottom, (int)rOuter.top, (int)rOuter.bottom);
        DWORD dwStart = g_dwGameTime;
        if (dwSpreadMs)
            dwStart = (DWORD)Vek_GetRandom((int)g_dwGameTime, (int)(g_dwGameTime + dwSpreadMs));
        // 64-bit sums keep the product with 1000 from overflowing. Moving 300 across and 100 down
        // at speed 200 takes 2000 ms.
        long long llDist = std::llabs((long long)sx - ex) + std::llabs((long long)sy - ey);
        DWORD dwDuration = (DWORD)(llDist * 1000 / nSpeed);
        CSprite* p =
            pMgr ? pMgr->AddSprite(UTILS_FLYING_SPRITE_ID, sx, sy, z, "DirectFlyingObjectLogic", 0)
                 : nullptr;
        // A sprite that could not be made is skipped, yet it still counts in the result.
        if (!p || !p->GetLogic())
            continue;
        CLogic* l = p->GetLogic();
        l->m_aData[66] = (LONG)dwStart;
        l->m_aData[67] = (LONG)(dwStart + dwDuration);
        l->m_aData[1] = sx;
        l->m_aData[2] = ex;
        l->m_aData[3] = sy;
        l->m_aData[4] = ey;
        l->m_aData[15] = 0;
        l->m_aData[16] = 0;
        l->m_aData[27] = bStepFrames ? 1 : 0;
        l->m_aData[28] = bFadeOut ? 1 : 0;
        if (bHasSet)
            p->SetImage(pSetName, (unsigned long)nIndex);
    }
    return nCount;
}
