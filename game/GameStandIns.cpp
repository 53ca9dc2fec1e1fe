#include "game/GameStandIns.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "game/Bar.h"
#include "game/GameMgr.h"
#include "game/Logics.h"
#include "game/Person.h"
#include "game/PlayState.h"
#include "game/RadiusMgr.h"
#include "game/SignMgr.h"
#include "game/TopBar.h"
#include "game/TalkTestMgr.h"
#include "game/Weather.h"
#include "kel32/Dynamic.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Visual.h"
#include "game/town/FrameGlobals.h"

void Vek_Trace(const char* pFormat, ...)
{
    char szBuf[1024];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(szBuf, sizeof(szBuf), pFormat, args);
    va_end(args);
}

void (*g_pfnPlayNeighbourTrace)(const char* pLine) = nullptr;

namespace
{

void Record(const char* pFormat, ...) __attribute__((format(printf, 1, 2)));
void Record(const char* pFormat, ...)
{
    va_list args;
    va_start(args, pFormat);
    Play_FormatTrace(g_pfnPlayNeighbourTrace, pFormat, args);
    va_end(args);
}

CTipsStandIn s_Tips;

// The functions called here run during static initialisation, so each must be able to hand out its
// object that early.
PlayNeighbours s_Neighbours = {&Bar_PlayBar(), &TopBar_PlayTopBar(), &g_Person,
                               &g_Worker,      &g_TalkMgr,           &g_TalkTestMgr,
                               &s_Tips,        &Sign_PlaySigns(),    &Weather_PlayEffects(),
                               &g_RadiusMgr};

template <class T>
void Keep(T*& pIn, T* pNew)
{
    // A null member means "leave this neighbour as it is", so a caller can fill in just the pieces
    // it wants to replace.
    if (pNew)
        pIn = pNew;
}

} // namespace

void Play_FormatTrace(void (*pfn)(const char*), const char* pFormat, va_list args)
{
    // Without a receiver the text is not even formatted.
    if (!pfn)
        return;
    // Longer lines are cut to 255 characters and the terminator.
    char szBuf[256];
    std::vsnprintf(szBuf, sizeof(szBuf), pFormat, args);
    pfn(szBuf);
}

PlayNeighbours& Play_Neighbours()
{
    return s_Neighbours;
}

void Play_SetNeighbours(const PlayNeighbours& n)
{
    Keep(s_Neighbours.pBar, n.pBar);
    Keep(s_Neighbours.pTopBar, n.pTopBar);
    Keep(s_Neighbours.pMayor, n.pMayor);
    Keep(s_Neighbours.pForeman, n.pForeman);
    Keep(s_Neighbours.pTalk, n.pTalk);
    Keep(s_Neighbours.pTalkTester, n.pTalkTester);
    Keep(s_Neighbours.pTips, n.pTips);
    Keep(s_Neighbours.pSigns, n.pSigns);
    Keep(s_Neighbours.pEffects, n.pEffects);
    Keep(s_Neighbours.pRadius, n.pRadius);
}

CTipsStandIn& StandIn_Tips()
{
    return s_Tips;
}

bool CTipsStandIn::Init()
{
    Record("tips Init");
    return true;
}

bool CTipsStandIn::ReInitForLevel(int nLevel)
{
    Record("tips ReInitForLevel %d", nLevel);
    return true;
}

CVekGuiMgr* g_pPlayVekGui = nullptr;

CVekGuiMgr* PlayState_GetVekGui()
{
    return g_pPlayState ? g_pPlayState->GetVekGui() : g_pPlayVekGui;
}

int TipArrowStandInLogic(CDynamic* pObj)
{
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!pLogic)
        return 1;
    LONG* d = pLogic->m_aData;
    // State 0 marks the first call: the home position is stored once, and later offsets start from
    // it, so the arrow doesn't drift.
    if (pLogic->GetState() == 0)
    {
        d[1] = pObj->GetX();
        d[2] = pObj->GetY();
        pLogic->SetState(15);
    }
    // Direction 1 up, 2 right, 3 down, 4 left.
    static const int kDx[] = {0, 0, 1, 0, -1};
    static const int kDy[] = {0, -1, 0, 1, 0};
    // An unset or unknown direction counts as 3, down.
    const int nDir = d[0] >= 1 && d[0] <= 4 ? (int)d[0] : 3;
    const int t = (int)(g_dwGameTime % 600);
    // Swings out and back in 600 ms: t = 150 gives 3 pixels, 300 gives 6, 450 gives 3 again.
    const int nOffset = t < 300 ? t * 6 / 300 : (600 - t) * 6 / 300;
    pObj->SetX((int)d[1] + kDx[nDir] * nOffset);
    pObj->SetY((int)d[2] + kDy[nDir] * nOffset);
    if (CVisual* pVisual = dynamic_cast<CVisual*>(pObj))
        pVisual->ClearDrawFlag(DRAWFLAG_HIDDEN);
    return 1;
}
