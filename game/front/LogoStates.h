// The screens from launch to the title: the loading screen with its progress
// bar (18), the maker's animated logo (1) and the partner logos (2, 51-53).
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/core/BaseState.h"

class CKel;
class CDynamic;

#define LOADING_ITEM_TOTAL 3338

class CLoadingState : public CBaseState
{
public:
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnPaint() override;
    bool OnRePaint(bool bFlag) override;

    void DoLoadScreen();
    // Fills the bar for the percentage and presents the frame.
    static void UpdateProgressBar(int nPercent);
    // The bar's rectangle for a percentage (right and bottom exclusive).
    static void GetProgressBarRect(int nPercent, int* pLeft, int* pTop, int* pRight, int* pBottom);
    // The engine's call after each loaded item.
    static int LoadProgress(CKel* pKel);
    static int GetLoadedCount();
};

// The behaviour shared by the six logo screens: skipping and repainting.
class CLogoBaseState : public CBaseState
{
public:
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override { return false; }
    bool OnKeyDown(int nKey, long lData) override;
    bool OnMouseMove(unsigned short wKeys, int x, int y) override { return false; }
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnRePaint(bool bFlag) override;
    unsigned GetNextState() const { return m_nNextState; }

protected:
    void Skip();
    virtual const char* GetScreen() const = 0;
    unsigned m_nNextState = TITLESTATE_ID;
};

class CLogoState : public CLogoBaseState
{
public:
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnUpdate() override;
    int GetIntroStep() const { return m_nIntroStep; }

protected:
    const char* GetScreen() const override { return "Logo"; }
    void UpdateLogoIntro();
    int m_nIntroStep = 1;
};

// Partner logos: 2 (an external picture may replace it), 51, 52, 53.
class CPartnerLogoState : public CLogoBaseState
{
public:
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    bool OnUpdate() override;

protected:
    const char* GetScreen() const override;
    DWORD m_dwEndTime = 0;
};

// The logo sprites' logics.
int LogoBallLogic(CDynamic* pObj);
int LogoStarLogic(CDynamic* pObj);
int LogoUrlLogic(CDynamic* pObj);

// Installs the screens' makers into the state table and their logics into
// the logic table.
void LogoStates_Register();

// A loose file name named by the data: a plain name only (no folder, no "..").
bool IsPlainFileName(const char* p);

// Nothing to do on this platform.
void TouchMessages();
