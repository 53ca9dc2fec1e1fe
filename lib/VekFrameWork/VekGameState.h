// A game state (a screen or a dialog) and the state manager that creates
// states by id, keeps the current one and at most one saved under a pushed
// state, and tells them of every transition.
#pragma once

typedef void* WindowRef;

class CVekGameState
{
public:
    CVekGameState();
    virtual ~CVekGameState();

    virtual bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen);
    virtual void Term();
    virtual void Clear();
    virtual bool OnEnter(unsigned nPrevId);
    virtual bool OnExit(unsigned nNextId);
    virtual bool OnUpdate();
    virtual bool OnPause();
    virtual bool OnResume();
    virtual bool OnPush(unsigned nPushedId);
    virtual bool OnPop(unsigned nPoppedId);
    virtual bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam);
    virtual bool OnPaint();
    virtual bool OnChar();
    virtual bool OnChar(int nChar, long lData);
    virtual bool OnImeChar(unsigned nChar, long lData);
    virtual bool OnUniChar(unsigned nChar, long lData);
    virtual bool OnImeComposition(WindowRef window, unsigned nChar, long lData);
    virtual bool OnImeStartComposition(WindowRef window, unsigned nChar, long lData);
    virtual bool OnImeEndComposition(WindowRef window, unsigned nChar, long lData);
    virtual bool OnKeyDown();
    virtual bool OnKeyDown(int nKey, long lData);
    virtual bool OnKeyUp();
    virtual bool OnKeyUp(int nKey, long lData);
    virtual bool OnMouseMove(unsigned short wKeys, int x, int y);
    virtual bool OnLButtonDown(unsigned short wKeys, int x, int y);
    virtual bool OnRButtonDown(unsigned short wKeys, int x, int y);
    virtual bool OnLButtonUp(unsigned short wKeys, int x, int y);
    virtual bool OnRButtonUp(unsigned short wKeys, int x, int y);
    virtual bool OnLButtonDblClk(unsigned short wKeys, int x, int y);

    unsigned GetID() const { return m_nId; }
    int GetFlags() const { return m_nFlags; }

protected:
    unsigned m_nId; // all bits set while cleared
    int m_nFlags;
    void* m_pData; // not owned
    unsigned m_nDataLen;
};

typedef CVekGameState* (*VekGameStateFactory)(unsigned nId, int nFlags, void* pData, unsigned nLen);

class CVekGameStateMgr
{
public:
    CVekGameStateMgr();
    virtual ~CVekGameStateMgr();

    virtual bool Init(VekGameStateFactory pFactory);
    virtual void Term();
    virtual void Clear();
    // Replaces the current state (a pushed dialog only; the saved state stays).
    virtual bool SetState(unsigned nId, int nFlags, void* pData, unsigned nLen);
    // Lays a state over the current one; refused while one is saved.
    virtual bool PushState(unsigned nId, int nFlags, void* pData, unsigned nLen);
    // Ends the pushed state and returns to the saved one.
    virtual bool PopState();
    virtual CVekGameState* CreateGameState(unsigned nId);
    virtual void DestroyGameState(CVekGameState* pState);

    CVekGameState* GetCurState() const { return m_pCurState; }
    CVekGameState* GetSaveState() const { return m_pSaveState; }
    bool ExistSaveState() const { return m_pSaveState != nullptr; }
    // 0 without a current state.
    unsigned GetCurStateID() const { return m_pCurState ? m_pCurState->GetID() : 0; }
    int GetPrevStateID() const { return m_nPrevStateId; }

protected:
    // A new state whose Init failed: ended and deleted, never made current.
    void DiscardFailed(CVekGameState* pState);
    // SetState's switch to a state already made for the id.
    bool SwitchTo(CVekGameState* pNew, unsigned nId, int nFlags, void* pData, unsigned nLen);

    VekGameStateFactory m_pFactory;
    CVekGameState* m_pCurState;  // owned
    CVekGameState* m_pSaveState; // owned; under the pushed current state
    int m_nPrevStateId;          // -1: none
};
