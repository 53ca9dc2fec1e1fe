// What the plot sprites' logics share: the logic states, the time window in
// slots 66 and 67 on the game clock, showing and hiding, the play-area clip
// and the fade states. A set-up state (LOGICSTATE_START, LOGICSTATE_FADEIN,
// LOGICSTATE_FADEOUT and a logic's own)
// goes on into the state it sets in the same call; any other change takes
// effect on the next call.
#pragma once

#include "cpp/UtilsFormat.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapPlot.h"
#include "game/presentation/LogicStates.h"
#include "kel32/Dynamic.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"

namespace houselogic
{

const int kSlotStart = 66;
const int kSlotEnd = 67;

inline LONG Now()
{
    return static_cast<LONG>(g_dwGameTime);
}

inline CSprite* SpriteOf(CDynamic* pObj)
{
    return dynamic_cast<CSprite*>(pObj);
}

inline CMapPlot* PlotOf(CLogic* l)
{
    return static_cast<CMapPlot*>(l->m_pData1);
}

// A plot sprite's call: the sprite, its logic and its plot.
struct Ctx
{
    CSprite* p;
    CLogic* l;
    CMapPlot* plot;
};

// Fills the call's parts; false when any is missing.
inline bool Take(CDynamic* pObj, Ctx& c)
{
    c.p = SpriteOf(pObj);
    c.l = pObj ? pObj->GetLogic() : nullptr;
    c.plot = c.l ? PlotOf(c.l) : nullptr;
    return c.p && c.plot;
}

inline void Hide(CVisual* p)
{
    p->SetDrawFlag(DRAWFLAG_HIDDEN);
}

inline void Show(CVisual* p)
{
    p->ClearDrawFlag(DRAWFLAG_HIDDEN);
}

inline void ShowIf(CVisual* p, bool bShow)
{
    if (bShow)
        Show(p);
    else
        Hide(p);
}

inline bool IsHidden(const CVisual* p)
{
    return p->IsDrawFlagSet(DRAWFLAG_HIDDEN) != 0;
}

// The window from now for ms.
inline void SetWindow(CLogic* l, LONG ms)
{
    l->m_aData[kSlotStart] = Now();
    l->m_aData[kSlotEnd] = Now() + ms;
}

inline bool WindowEnded(const CLogic* l)
{
    return Now() >= l->m_aData[kSlotEnd];
}

// scale(start, end, y0, y1, now).
inline int ScaleNow(const CLogic* l, int y0, int y1)
{
    return Utils_ScaleToRange(static_cast<int>(l->m_aData[kSlotStart]),
                              static_cast<int>(l->m_aData[kSlotEnd]), y0, y1,
                              static_cast<int>(Now()));
}

// The town between the top bar and the bottom panel.
inline void SetPlayAreaClip(CVisual* p)
{
    p->SetClipRect(0, 35, 1023, 635);
}

inline void SetTranslucent(CVisual* p, int nAlpha)
{
    p->SetAlphaValue(static_cast<BYTE>(nAlpha));
    p->SetDrawFlag(DRAWFLAG_ALPHA);
}

// The fade states on the sprite itself; false for any other state. A fade-in
// ends shown in 15, a fade-out hidden in nRest. With bOutWaits the fade-out's
// start does not go on in the same call.
inline bool FadeStep(CVisual* p, CLogic* l, LONG msIn, LONG msOut, DWORD nRest,
                     bool bOutWaits = false)
{
    switch (l->GetState())
    {
    case LOGICSTATE_FADEIN:
        SetWindow(l, msIn);
        l->SetState(LOGICSTATE_FADINGIN);
        [[fallthrough]];
    case LOGICSTATE_FADINGIN:
        Show(p);
        if (WindowEnded(l))
        {
            p->SetAlphaValue(0);
            p->ClearDrawFlag(DRAWFLAG_ALPHA);
            l->SetState(LOGICSTATE_SHOW);
        }
        else
            SetTranslucent(p, ScaleNow(l, 255, 0));
        return true;
    case LOGICSTATE_FADEOUT:
        SetWindow(l, msOut);
        l->SetState(LOGICSTATE_FADINGOUT);
        if (bOutWaits)
            return true;
        [[fallthrough]];
    case LOGICSTATE_FADINGOUT:
        if (WindowEnded(l))
        {
            Hide(p);
            p->ClearDrawFlag(DRAWFLAG_ALPHA);
            l->SetState(nRest);
        }
        else
            SetTranslucent(p, ScaleNow(l, 0, 255));
        return true;
    default: return false;
    }
}

} // namespace houselogic
