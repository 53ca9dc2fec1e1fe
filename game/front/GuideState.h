// The guides of the premium edition: full-screen picture books over the
// pages of the set "<STATE>_SCREENS", turned with Previous and Next, left with
// Return or Escape for the title. The strategy guide (STRATEGY_STATE_ID) and the
// making-of guide (57) differ only in the height of their button row.
#pragma once

#include "game/core/GuiBaseState.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "game/front/FrontCommands.h"

class CImageSet;
class CVekGuiKel32SpriteButtonCtrl;

class CGuideState : public CGuiBaseState
{
public:
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnEnter(unsigned) override { return true; }
    bool OnExit(unsigned) override { return true; }
    bool OnUpdate() override;
    bool OnPush(unsigned) override { return true; }
    bool OnPop(unsigned) override { return true; }
    // Always false: the game manager, offered the command next, ignores it.
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    CVekGuiMgr& ScreenGui() override { return m_GuiMgr; }
    bool OnRePaint(bool bFlag) override;

    virtual CImageSet* GetScreenImageSet();
    virtual void AddGuiControls();
    virtual void UpdateGuiControls();
    virtual void OnNextScreen();
    virtual void OnPrevScreen();
    virtual void OnReturnToTitle();
    // Releases the shown page's picture when the set loads on demand.
    virtual bool UnloadScreen();
    virtual int GetButtonAdjustY() { return 0; }

    void DrawCurrentScreen();
    void DrawMainObjects();

    int GetCurScreen() const { return m_nCurScreen; }
    int GetFirstScreen() const { return m_nFirstScreen; }
    int GetLastScreen() const { return m_nLastScreen; }
    CVekGuiMgr& GetGuiMgr() { return m_GuiMgr; }

private:
    bool VerifyCtrl(CVekGuiKel32SpriteButtonCtrl* pButton);

    CVekGuiMgr m_GuiMgr;
    int m_nCurScreen = 0;
    int m_nFirstScreen = 0;
    int m_nLastScreen = 0;
};

class CStrategyGuideState : public CGuideState
{
public:
    int GetButtonAdjustY() override { return 10; }
};

class CMakingGuideState : public CGuideState
{
public:
    int GetButtonAdjustY() override { return 0; }
};

void GuideState_Register();
