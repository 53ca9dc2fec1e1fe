/*
 * Moves spotlight sprites along a shared figure-eight path, each with its own time offset.
 * AddSpotlights makes the sprites and runs their logic twice; the first run builds a curve through
 * Spotlight_OnInit and keeps it in m_pData1, and later runs place the sprite from it. The
 * Spotlight_Set functions switch the state and store its times in slots 66 and 67, which
 * SpotlightLogic then acts on. From the start a light goes straight to the shown state; the other
 * states begin when a Spotlight_ operation is called.
 */
#include "game/presentation/Spotlights.h"

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekFuncs/VekFuncBaseTXY.h"
#include "lib/VekFuncs/VekFuncCombine.h"
#include "lib/VekFuncs/VekFuncLemniscate.h"
#include "lib/VekFuncs/VekFuncRotate.h"
#include "lib/VekRandom/VekRandom.h"

namespace
{

// Numbers the spotlights as their curves are made.
int s_nCounter = 0;

const int kPattern = 2;
const int kFadeMs = 333;
const int kStartPauseMs = 500;
const double kSize = 300.0;
const int kTableSize = 50000;
// Confines the lights to the top 128 rows; Spotlight_OnInit leaves it off on the high-score
// screen.
const RECT kClip = {0, 0, 1023, 128};

DWORD Now()
{
    return g_dwGameTime;
}

bool OnHighScores()
{
    return g_StateMgr.GetCurStateID() == SPOTLIGHT_HIGHSCORE_STATE;
}

// Maps the present time within slots 66 to 67 onto nFrom to nTo.
int OverWindow(CLogic* l, int nFrom, int nTo)
{
    return Utils_ScaleToRange((int)l->m_aData[66], (int)l->m_aData[67], nFrom, nTo, (int)Now());
}

bool Reached(CLogic* l, int nSlot)
{
    // Times are stored as signed values; casting back to DWORD keeps those above the signed range
    // in the right order.
    return Now() >= (DWORD)l->m_aData[nSlot];
}

} // namespace

int AddSpotlights(int n)
{
    // Restarts the numbering, so the first light of a new set has no time offset. All sprites must
    // exist before the logic runs, because each curve divides the period by the number of sprites
    // with this id.
    s_nCounter = 0;
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    for (int i = 0; i < n && pMgr; ++i)
        pMgr->AddSprite(SPOTLIGHT_ID, 0, 0, 0, "SpotlightLogic", 0);
    // The first run sets the lights up and hides them; the second places them on their curves and
    // unhides them.
    Utils_UpdateSpriteLogicFunctionForID(SPOTLIGHT_ID);
    return Utils_UpdateSpriteLogicFunctionForID(SPOTLIGHT_ID);
}

void Spotlight_OnInit(CSprite* pSprite, CLogic* pLogic)
{
    if (!pSprite || !pLogic)
        return;
    pSprite->SetImage("GAME_SPOTLIGHT");
    // Asks for the LOGICSTATE_REMOVE run, in which SpotlightLogic deletes the curve.
    pSprite->SetFlag(OBJFLAG_REMOVENOTIFY);
    pSprite->SetDrawFlag(DRAWFLAG_ADDITIVE);
    pSprite->SetAni("GAME_CYCLE100", 0);
    pLogic->SetState(SPOTLIGHT_STARTING);
    pLogic->m_aData[28] = pLogic->m_aData[68] = pLogic->m_aData[69] = 0;
    pLogic->m_pData1 = nullptr;
    // Must be set before the curve is made, since Spotlight_CreateAndInitPatternFunc reads the
    // pattern from this slot.
    pLogic->m_aData[15] = kPattern;
    CVekFuncCombine* pCurve = Spotlight_CreateAndInitPatternFunc(pSprite, pLogic);
    if (!OnHighScores())
        pSprite->SetClipRect(kClip);
    pLogic->m_pData1 = pCurve;
    pSprite->SetFlag(OBJFLAG_REMOVENOTIFY);
}

// The caller owns the result. Another pattern, or no sprites with the id, gives a curve object
// without a figure in it.
CVekFuncCombine* Spotlight_CreateAndInitPatternFunc(CSprite* pSprite, CLogic* pLogic)
{
    if (!pSprite || !pLogic)
        return nullptr;
    CVekFuncCombine* pCombine = new CVekFuncCombine;
    bool bReverse = (s_nCounter & 1) != 0;
    if (pLogic->m_aData[15] != kPattern)
        return pCombine;
    pCombine->Init(10, true);
    pLogic->m_aData[16] = SPOTLIGHT_PERIOD;
    int n = Utils_GetNumSpritesWithID(SPOTLIGHT_ID);
    if (n <= 0)
        return pCombine;
    // Moves the start back by an equal share of the period for each light. Four lights are 7000 /
    // 4 = 1750 apart, so they start 0, 1750, 3500 and 5250 before now.
    DWORD t0 = Now() - (DWORD)SPOTLIGHT_PERIOD / (DWORD)n * (DWORD)s_nCounter;
    ++s_nCounter;
    CVekFuncLemniscate* pFigure = new CVekFuncLemniscate;
    // AddSpotlights puts the sprites at 0, 0, so the figure lies around the origin and
    // SpotlightLogic adds the screen offset.
    pFigure->Init((double)t0, pSprite->GetX(), pSprite->GetY(), kSize, SPOTLIGHT_PERIOD, 0.0,
                  bReverse, true, true, kTableSize);
    // Once added, the figure belongs to the combined curve; it is deleted here only if it was
    // refused.
    if (!pCombine->AddFunc(pFigure))
        delete pFigure;
    // The figure does not turn: the turn is made and dropped.
    CVekFuncRotate* pTurn = new CVekFuncRotate;
    pTurn->Init(pSprite->GetX(), pSprite->GetY(), 75000, Now(), 0, false);
    delete pTurn;
    return pCombine;
}

void Spotlight_OnActive(CSprite*, CLogic*) {}

// Slot 66 holds the time to wake and slot 27 the state to enter then. Spotlight_EndPaused acts on
// fade-out and fade-in only; any other value leaves the light paused.
void Spotlight_SetPaused(CSprite* pSprite, unsigned long dwUntil, int nNextState)
{
    if (!pSprite || !pSprite->GetLogic())
        return;
    CLogic* l = pSprite->GetLogic();
    l->SetState(SPOTLIGHT_PAUSED);
    l->m_aData[66] = (LONG)dwUntil;
    l->m_aData[27] = nNextState;
}

void Spotlight_EndPaused(CSprite* pSprite)
{
    if (!pSprite || !pSprite->GetLogic())
        return;
    LONG nNext = pSprite->GetLogic()->m_aData[27];
    if (nNext == SPOTLIGHT_FADEOUT)
        Spotlight_SetFadeOut(pSprite, Now() + kFadeMs);
    else if (nNext == SPOTLIGHT_FADEIN)
        Spotlight_SetFadeIn(pSprite, Now() + kFadeMs);
}

void Spotlight_SetFadeIn(CSprite* pSprite, unsigned long dwEnd)
{
    if (!pSprite || !pSprite->GetLogic())
        return;
    CLogic* l = pSprite->GetLogic();
    pSprite->SetFlag(OBJFLAG_NOHIT);
    pSprite->ClearDrawFlag(DRAWFLAG_HIDDEN);
    pSprite->SetDrawFlag(DRAWFLAG_ALPHA);
    // Fully transparent at first, so the unhidden light does not flash before the fade.
    pSprite->SetAlphaValue(255);
    l->SetState(SPOTLIGHT_FADEIN);
    l->m_aData[66] = (LONG)Now();
    l->m_aData[67] = (LONG)dwEnd;
}

void Spotlight_SetFadeOut(CSprite* pSprite, unsigned long dwEnd)
{
    if (!pSprite || !pSprite->GetLogic())
        return;
    CLogic* l = pSprite->GetLogic();
    pSprite->ClearFlag(OBJFLAG_NOHIT);
    pSprite->ClearDrawFlag(DRAWFLAG_HIDDEN);
    l->SetState(SPOTLIGHT_FADEOUT);
    l->m_aData[66] = (LONG)Now();
    l->m_aData[67] = (LONG)dwEnd;
}

// The end time is the earliest one: SpotlightLogic keeps spinning until the first image comes
// round again.
void Spotlight_SetSpinning(CSprite* pSprite, unsigned long dwEnd)
{
    if (!pSprite || !pSprite->GetLogic())
        return;
    CLogic* l = pSprite->GetLogic();
    pSprite->SetFlag(OBJFLAG_NOHIT);
    pSprite->ClearDrawFlag(DRAWFLAG_HIDDEN | DRAWFLAG_ALPHA);
    l->SetState(SPOTLIGHT_SPINNING);
    l->m_aData[66] = (LONG)Now();
    l->m_aData[67] = (LONG)dwEnd;
}

void Spotlight_SetActive(CSprite* pSprite)
{
    if (!pSprite || !pSprite->GetLogic())
        return;
    CLogic* l = pSprite->GetLogic();
    pSprite->ClearDrawFlag(DRAWFLAG_HIDDEN | DRAWFLAG_ALPHA);
    l->SetState(LOGICSTATE_SHOW);
    l->m_aData[66] = l->m_aData[67] = 0;
}

int SpotlightLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    CVekFuncCombine* pCurve = static_cast<CVekFuncCombine*>(l->m_pData1);
    // Placement comes before the state handling, so a light keeps moving while paused or fading.
    // The start run is left out because m_pData1 is not set up yet.
    if (l->GetState() != LOGICSTATE_START && pCurve)
    {
        double x = 0, y = 0;
        pCurve->GetPos((double)Now(), x, y);
        p->SetX(VekFunc_TruncInt(x) + 350);
        // A quarter of the height flattens the figure. A curve y of 100 gives 25 + 68 = 93, or 81
        // on the high-score screen.
        p->SetY(VekFunc_TruncInt(y / 4.0) + 68 - (OnHighScores() ? 12 : 0));
    }
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        Spotlight_OnInit(p, l);
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        // Replaces the SPOTLIGHT_STARTING state that Spotlight_OnInit has just set.
        l->SetState(LOGICSTATE_SHOW);
        break;
    case LOGICSTATE_SHOW: p->ClearDrawFlag(DRAWFLAG_HIDDEN); break;
    case LOGICSTATE_REMOVE:
        delete pCurve;
        l->m_pData1 = nullptr;
        break;
    case SPOTLIGHT_SPINNING:
    {
        CImageSet* pSet = p->GetImageSet();
        // Waiting for the first image ends the spin on a whole turn. The light then hides for 1000
        // to 2500 before fading in.
        if (Reached(l, 67) && pSet && p->GetImageIndex() == pSet->GetFirstImageIndex())
        {
            p->SetDrawFlag(DRAWFLAG_HIDDEN);
            p->ClearDrawFlag(DRAWFLAG_ALPHA);
            Spotlight_SetPaused(p, Now() + (DWORD)Vek_GetRandom(1000, 2500), SPOTLIGHT_FADEIN);
            l->m_aData[28] = 0;
            break;
        }
        p->IncImage();
        // Negative for the first quarter of the window, so the spin runs undelayed and then slows;
        // halfway the delay is 10.
        int nDelay = OverWindow(l, -10, 30);
        if (nDelay > 0)
            l->SetTimeDelay((DWORD)nDelay);
        // Transparency sets in after about 28 percent of the window (100 of 355) and is about 77
        // halfway.
        int nAlpha = OverWindow(l, -100, 255);
        if (nAlpha > 0)
        {
            p->SetDrawFlag(DRAWFLAG_ALPHA);
            p->SetAlphaValue((BYTE)nAlpha);
        }
        break;
    }
    case SPOTLIGHT_PAUSED:
        if (Reached(l, 66))
            Spotlight_EndPaused(p);
        break;
    case SPOTLIGHT_FADEIN:
        p->UpdateAni();
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        // Runs from transparent to solid; Spotlight_SetActive then drops the alpha flag.
        p->SetAlphaValue((BYTE)OverWindow(l, 255, 0));
        if (Reached(l, 67))
            Spotlight_SetActive(p);
        break;
    case SPOTLIGHT_STARTING:
        p->UpdateAni();
        Spotlight_SetPaused(p, Now() + kStartPauseMs, SPOTLIGHT_FADEIN);
        break;
    default: break;
    }
    return 1;
}
