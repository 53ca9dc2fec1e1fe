// The base of every screen: binds the state to the archive folder named
// after it, loads its images, sounds and animations under names that begin
// with the state's name, releases them when it ends, and draws one engine
// frame per update.
#pragma once

#include "game/core/GameStateId.h"
#include "lib/VekFrameWork/VekGameState.h"

class CRezDir;

// Flag bits given to Init.
#define BASESTATE_NOLOAD 1
#define BASESTATE_NORELEASE 2

// What becomes of a command for a screen that arrives while a box lies over
// it (OnCommandUnderBox).
enum BoxedCommand
{
    BOXEDCMD_NOTMINE, // not the screen's: nothing
    BOXEDCMD_REFUSED, // the box is modal: refused, nothing done
    BOXEDCMD_WAIT,    // runs once the box has closed
};

class CBaseState : public CVekGameState
{
public:
    CBaseState();
    ~CBaseState() override;

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnUpdate() override;
    virtual bool OnRePaint(bool bFlag);

    bool OnChar(int nChar, long lData) override { return false; }
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override { return false; }
    bool OnRButtonDown(unsigned short wKeys, int x, int y) override { return false; }

    const char* GetStateName() const;
    CRezDir* GetRezDir() const { return m_pRezDir; }
    const char* GetScreenName() const { return m_szScreenName; }

    bool UpdateKel32();
    int LoadImages();
    int LoadSounds();
    int LoadAnis();
    // Page 2 is the back page, any other the work page.
    bool LoadScreen(const char* pName, int nPage, bool bUpdate);
    bool OnRestore();
    bool OnScreenChange();
    // The refresh command (GAMECMD_REFRESH) before the repaint.
    virtual bool OnRefresh() { return true; }
    // A command for this screen that arrived while a box lies over it and
    // that neither the box nor the game manager took: a BoxedCommand.
    virtual int OnCommandUnderBox(unsigned long, long) { return BOXEDCMD_NOTMINE; }
    bool DrawStatusInfo(const char* pText);

    // The state as a CBaseState (every game state is one), or null.
    static CBaseState* FromState(CVekGameState* pState);

protected:
    CRezDir* m_pRezDir; // not owned
    char m_szScreenName[128];
};
