// Small helpers the sprite logics share: the game clock, the sprite a logic
// drives, showing and hiding it, and a time window kept in two of the
// logic's data words, over which a value or a fade runs.
#pragma once

#include "cpp/UtilsFormat.h"
#include "game/presentation/LogicStates.h"
#include "game/town/FrameGlobals.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"

// The data words of the time window: its start and its end.
#define LOGIC_WINDOW_START 66
#define LOGIC_WINDOW_END 67

inline int Now()
{
    return (int)g_dwGameTime;
}

inline CSprite* SpriteOf(CDynamic* pObj)
{
    return static_cast<CSprite*>(pObj);
}

inline void Show(CSprite* p, bool bShow)
{
    if (bShow)
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    else
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
}

inline void Hide(CSprite* p)
{
    p->SetDrawFlag(DRAWFLAG_HIDDEN);
}

inline void SetWindow(CLogic* l, int nStart, int nEnd)
{
    l->m_aData[LOGIC_WINDOW_START] = nStart;
    l->m_aData[LOGIC_WINDOW_END] = nEnd;
}

// From nFrom at the window's start to nTo at its end.
inline int OverWindow(CLogic* l, int nFrom, int nTo)
{
    return Utils_ScaleToRange((int)l->m_aData[LOGIC_WINDOW_START],
                              (int)l->m_aData[LOGIC_WINDOW_END], nFrom, nTo, Now());
}

inline bool WindowEnded(CLogic* l)
{
    return Now() >= (int)l->m_aData[LOGIC_WINDOW_END];
}

// Shown, its alpha running over the window: opaque to clear or back.
inline void Fade(CSprite* p, CLogic* l, bool bIn)
{
    p->SetDrawFlag(DRAWFLAG_ALPHA);
    p->ClearDrawFlag(DRAWFLAG_HIDDEN);
    p->SetAlphaValue((BYTE)OverWindow(l, bIn ? 255 : 0, bIn ? 0 : 255));
}
