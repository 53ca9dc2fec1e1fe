/*
 * Supplies the default behaviour of a game state and the manager that moves between states. The
 * manager gets a state from the factory, hands it its id, flags and data through Init, makes it
 * current and then calls OnEnter. SetState destroys the current state for the new one, while
 * PushState parks it in the single save slot until PopState brings it back. The manager owns the
 * states in both slots and deletes them, so the factory must return objects made with new.
 */
#include "lib/VekFrameWork/VekGameState.h"

#include <cstddef>

CVekGameState::CVekGameState()
{
    Clear();
}

CVekGameState::~CVekGameState()
{
    CVekGameState::Term();
}

bool CVekGameState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    m_nId = nId;
    m_nFlags = nFlags;
    m_pData = pData;
    m_nDataLen = nLen;
    return true;
}

void CVekGameState::Term()
{
    Clear();
}

void CVekGameState::Clear()
{
    // The same value is refused as an id by SetState and PushState, so it cannot belong to a state
    // they start.
    m_nId = (unsigned)-1;
    m_nFlags = 0;
    m_pData = nullptr;
    m_nDataLen = 0;
}

// The manager ignores the results of OnEnter, OnExit, OnPush and OnPop, so a state cannot stop a
// transition by returning false.
bool CVekGameState::OnEnter(unsigned)
{
    return true;
}

bool CVekGameState::OnExit(unsigned)
{
    return true;
}

bool CVekGameState::OnUpdate()
{
    return true;
}

bool CVekGameState::OnPause()
{
    return false;
}

bool CVekGameState::OnResume()
{
    return false;
}

bool CVekGameState::OnPush(unsigned)
{
    return true;
}

bool CVekGameState::OnPop(unsigned)
{
    return true;
}

bool CVekGameState::OnCommand(unsigned short, unsigned long, long)
{
    return false;
}

bool CVekGameState::OnPaint()
{
    return false;
}

bool CVekGameState::OnChar()
{
    return false;
}

bool CVekGameState::OnChar(int, long)
{
    return false;
}

bool CVekGameState::OnImeChar(unsigned, long)
{
    return false;
}

bool CVekGameState::OnUniChar(unsigned, long)
{
    return false;
}

bool CVekGameState::OnImeComposition(WindowRef, unsigned, long)
{
    return false;
}

bool CVekGameState::OnImeStartComposition(WindowRef, unsigned, long)
{
    return false;
}

bool CVekGameState::OnImeEndComposition(WindowRef, unsigned, long)
{
    return false;
}

bool CVekGameState::OnKeyDown()
{
    return false;
}

bool CVekGameState::OnKeyDown(int, long)
{
    return false;
}

bool CVekGameState::OnKeyUp()
{
    return false;
}

bool CVekGameState::OnKeyUp(int, long)
{
    return false;
}

bool CVekGameState::OnMouseMove(unsigned short, int, int)
{
    return false;
}

bool CVekGameState::OnLButtonDown(unsigned short, int, int)
{
    return false;
}

bool CVekGameState::OnRButtonDown(unsigned short, int, int)
{
    return false;
}

bool CVekGameState::OnLButtonUp(unsigned short, int, int)
{
    return false;
}

bool CVekGameState::OnRButtonUp(unsigned short, int, int)
{
    return false;
}

bool CVekGameState::OnLButtonDblClk(unsigned short, int, int)
{
    return false;
}

// ---- The state manager -----------------------------------------------------------

CVekGameStateMgr::CVekGameStateMgr()
{
    Clear();
}

CVekGameStateMgr::~CVekGameStateMgr()
{
    CVekGameStateMgr::Term();
}

bool CVekGameStateMgr::Init(VekGameStateFactory pFactory)
{
    Clear();
    m_pFactory = pFactory;
    return true;
}

void CVekGameStateMgr::Term()
{
    DestroyGameState(m_pCurState);
    DestroyGameState(m_pSaveState);
    Clear();
}

// Only forgets the pointers. Term destroys both states before it calls this.
void CVekGameStateMgr::Clear()
{
    m_pFactory = nullptr;
    m_pCurState = nullptr;
    m_pSaveState = nullptr;
    m_nPrevStateId = -1;
}

CVekGameState* CVekGameStateMgr::CreateGameState(unsigned nId)
{
    // The factory gets the id alone; the caller's flags and data reach the state later, through
    // its Init.
    return m_pFactory ? m_pFactory(nId, 0, nullptr, 0) : nullptr;
}

void CVekGameStateMgr::DestroyGameState(CVekGameState* pState)
{
    if (!pState)
        return;
    // The slots are emptied before the delete so that neither is left pointing at a dead state.
    // pState is a copy, so it stays usable when the caller passed the slot itself.
    if (m_pCurState == pState)
        m_pCurState = nullptr;
    if (m_pSaveState == pState)
        m_pSaveState = nullptr;
    pState->Term();
    delete pState;
}

void CVekGameStateMgr::DiscardFailed(CVekGameState* pState)
{
    // Term runs even though Init failed, so a state's Term must cope with a half-finished Init.
    pState->Term();
    delete pState;
}

bool CVekGameStateMgr::SetState(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    if (nId == (unsigned)-1)
        return false;
    // Made before the current state is touched: an id the factory does not know leaves everything
    // as it was.
    CVekGameState* pNew = CreateGameState(nId);
    if (!pNew)
        return false;
    return SwitchTo(pNew, nId, nFlags, pData, nLen);
}

bool CVekGameStateMgr::SwitchTo(CVekGameState* pNew, unsigned nId, int nFlags, void* pData,
                                unsigned nLen)
{
    int nPrev = -1;
    if (m_pCurState)
    {
        nPrev = (int)m_pCurState->GetID();
        m_pCurState->OnExit(nId);
        DestroyGameState(m_pCurState);
    }
    m_nPrevStateId = nPrev;
    // The old state is already gone here, so GetCurState returns null during Init, and a failure
    // leaves no current state. A saved state is not affected.
    if (!pNew->Init(nId, nFlags, pData, nLen))
    {
        DiscardFailed(pNew);
        return false;
    }
    m_pCurState = pNew;
    pNew->OnEnter((unsigned)nPrev);
    return true;
}

bool CVekGameStateMgr::PushState(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    if (nId == (unsigned)-1 || m_pSaveState)
        return false;
    CVekGameState* pNew = CreateGameState(nId);
    if (!pNew)
        return false;
    if (m_pCurState)
    {
        // Until the new state's Init succeeds, both slots point to the same state. With no current
        // state nothing is saved, and a later PopState is refused.
        m_pSaveState = m_pCurState;
        m_pSaveState->OnPush(nId);
    }
    if (!pNew->Init(nId, nFlags, pData, nLen))
    {
        DiscardFailed(pNew);
        // Undo the push: the former state stays current and alone.
        if (m_pSaveState)
        {
            m_pSaveState = nullptr;
            m_pCurState->OnPop(nId);
        }
        return false;
    }
    m_pCurState = pNew;
    // A pushed state is told of no previous state, and m_nPrevStateId is left unchanged.
    pNew->OnEnter((unsigned)-1);
    return true;
}

bool CVekGameStateMgr::PopState()
{
    if (!m_pSaveState)
        return false;
    unsigned nPopped = (unsigned)-1;
    // The current slot can be empty here after a failed SetState over a saved state; the popped id
    // is then -1.
    if (m_pCurState)
    {
        nPopped = m_pCurState->GetID();
        m_pCurState->OnExit(m_pSaveState->GetID());
        DestroyGameState(m_pCurState);
    }
    m_pCurState = m_pSaveState;
    m_pSaveState = nullptr;
    // The saved state resumes without a new Init. Popping state 7 off state 3 calls OnExit(3) on
    // 7, then OnPop(7) and OnEnter(7) on 3.
    m_pCurState->OnPop(nPopped);
    m_pCurState->OnEnter(nPopped);
    return true;
}
