/*
 * Breaks a picture into sprites, one for each piece, and lets each fly by itself.
 * ExplodeImagePieces picks a random arc per piece, builds a curve for the position and a ramp for
 * the alpha, and hangs both on the sprite's logic. ExplodeImagePiecesLogic then reads them at the
 * current game time until the stored end time, when it frees them and removes the sprite. From the
 * hand-over on, the logic owns the two objects.
 */
#include "game/presentation/ExplodeImage.h"

#include "cpp/UtilsSprites.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Page.h"
#include "kel32/PageMgr.h"
#include "kel32/Sprite.h"
#include "lib/VekFuncs/VekFuncPointList.h"
#include "lib/VekFuncs/VekFuncSimpProjectileYFlip.h"
#include "lib/VekRandom/VekRandom.h"

namespace
{

// Pieces always move at least this far down and up.
const int kMinMove = 5;
const int kRampPoints = 10;

int Now()
{
    return (int)g_dwGameTime;
}

// The pointers are cast back to their real types so that the right destructors run. Setting them
// to null lets the remove notice call this again after a normal landing without a double delete.
void FreeCurves(CLogic* l)
{
    delete static_cast<CVekFuncSimpProjectileYFlip*>(l->m_pData1);
    delete static_cast<CVekFuncPointList*>(l->m_pData2);
    l->m_pData1 = nullptr;
    l->m_pData2 = nullptr;
}

} // namespace

bool ExplodeImagePieces(const char* pSetName, int* pPieceX, int* pPieceY, int nCount, int nCentreX,
                        int nCentreY, int z, int nWidth, int nHeight, int nMinRise, int nMaxRise,
                        int nMinDrop, int nMaxDrop, int nMinDist, int nMaxDist, int nFlightMs,
                        int nDelayMs, int nFadeStartMs, int nSpriteId, int nDriftX, int nDriftY)
{
    if (!pSetName || !pPieceX || !pPieceY || nCount < 1 || nMaxRise < nMinRise ||
        nMaxDrop < nMinDrop || nMaxDist < nMinDist)
        return false;
    int t0 = Now() + nDelayMs;
    CPageMgr* pPages = g_Kel.GetPageMgr();
    int nAxis = pPages && pPages->GetBackPage() ? pPages->GetBackPage()->GetHeight() : 0;
    // Top left corner of the whole picture, from which the piece offsets count. With the centre at
    // 400 and a width of 200 it is 300, so a piece 40 wide at offset 10 has its centre at 10 + 300
    // + 20 = 330.
    int nLeft = nCentreX - nWidth / 2, nTop = nCentreY - nHeight / 2;
    CImageMgr* pImages = g_Kel.GetImageMgr();
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    for (int i = 0; i < nCount; ++i)
    {
        // Images count from 1, the offset arrays from 0. A missing image costs just its own piece.
        CImage* pImage = pImages ? pImages->GetImage(pSetName, i + 1) : nullptr;
        if (!pImage)
            continue;
        int px = pPieceX[i] + nLeft + pImage->GetWidth() / 2;
        int py = pPieceY[i] + nTop + pImage->GetHeight() / 2;
        int d = Vek_GetRandom(0, 1) == 0 ? -1 : 1;
        int nLandX = Vek_GetRandom(nMinDist, nMaxDist) * d + px + nDriftX;
        // A distance of 0, or a drift that cancels it, would land the piece where it began; one
        // pixel keeps some sideways travel.
        if (nLandX == px)
            nLandX = px + d;
        // Screen y grows downward, so the landing must be larger than py and the apex smaller,
        // whatever the drift. With py 200, a drop of 0 and a drift of -20 give 180, which becomes
        // 205; a rise of 30 with a drift of 50 gives 220, which becomes 195.
        int nLandY = Vek_GetRandom(nMinDrop, nMaxDrop) + py + nDriftY;
        if (nLandY <= py + kMinMove)
            nLandY = py + kMinMove;
        int nApexY = py + nDriftY - Vek_GetRandom(nMinRise, nMaxRise);
        if (nApexY >= py - kMinMove)
            nApexY = py - kMinMove;
        CVekFuncSimpProjectileYFlip* pCurve = new CVekFuncSimpProjectileYFlip;
        if (!pCurve->Init_g(nAxis, t0, px, py, nLandX, nLandY, nFlightMs, nApexY, true, false))
        {
            delete pCurve;
            continue;
        }
        // The curve is sampled at its start, middle and end; a piece that stands still at all
        // three is dropped.
        int ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
        pCurve->GetPos(t0, ax, ay);
        pCurve->GetPos(t0 + nFlightMs / 2, bx, by);
        pCurve->GetPos(t0 + nFlightMs, cx, cy);
        if (ax == bx && bx == cx && ay == by && by == cy)
        {
            delete pCurve;
            continue;
        }
        CVekFuncPointList* pRamp = new CVekFuncPointList;
        if (!pRamp->Init(t0, 0, false, kRampPoints))
        {
            delete pCurve;
            delete pRamp;
            continue;
        }
        // A fade start at either end leaves that point out.
        pRamp->AddPoint(0, 0, 0);
        pRamp->AddPoint(nFadeStartMs, 0, 0);
        pRamp->AddPoint(nFlightMs, 255, 0);
        CSprite* p =
            pMgr ? pMgr->AddSprite((DWORD)nSpriteId, px, py, z, "ExplodeImagePiecesLogic", 0)
                 : nullptr;
        if (!p || !p->GetLogic())
        {
            // Nobody else holds them.
            delete pCurve;
            delete pRamp;
            continue;
        }
        p->SetImage(pSetName, (unsigned long)(i + 1));
        // The curves go with the piece even when it is removed before its first call.
        p->SetFlag(OBJFLAG_REMOVENOTIFY);
        CLogic* l = p->GetLogic();
        // An absolute game time with the delay included: started at 5000 with a delay of 200 and a
        // flight of 1000, the piece ends at 6200.
        l->m_aData[66] = t0 + nFlightMs;
        l->m_pData1 = pCurve;
        l->m_pData2 = pRamp;
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        p->SetAlphaValue(0);
    }
    // True means that the arguments were accepted; pieces may have been skipped on the way, even
    // all of them.
    return true;
}

int ExplodeImagePiecesLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    CVekFuncSimpProjectileYFlip* pCurve = static_cast<CVekFuncSimpProjectileYFlip*>(l->m_pData1);
    CVekFuncPointList* pRamp = static_cast<CVekFuncPointList*>(l->m_pData2);
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        l->SetState(LOGICSTATE_SHOW);
        p->SetFlag(OBJFLAG_NOHIT | OBJFLAG_REMOVENOTIFY);
        break;
    case LOGICSTATE_SHOW:
        if (Now() < (int)l->m_aData[66])
        {
            if (!pCurve)
                break;
            int x = p->GetX(), y = p->GetY();
            pCurve->GetPos(Now(), x, y);
            p->SetX(x);
            p->SetY(y);
            if (pRamp)
            {
                int a = 0, b = 0;
                pRamp->GetPos(Now(), a, b);
                p->SetAlphaValue((BYTE)(a & 0xFF));
            }
        }
        else
        {
            // Freed here first; the remove state then finds null pointers and has nothing left to
            // delete.
            if (pCurve)
                FreeCurves(l);
            p->Remove();
        }
        break;
    case LOGICSTATE_REMOVE: FreeCurves(l); break;
    default: break;
    }
    return 1;
}
