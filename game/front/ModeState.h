// The dialogs over the title that lead into a game: the mode dialog (state
// 27, "MODE": continue, select a level, visit the shire, a new endless game,
// the high scores) and the premium dialog (PREMIUM_STATE_ID, "PREMIUM": the bonus
// levels and the two guides). Both answer by posting commands; Escape and
// Backspace close them silently.
#pragma once

#include "game/core/MessageBoxState.h"

#include "game/front/FrontCommands.h"

class CModeState : public CMessageBoxState
{
public:
    // Nothing while a dialog is up; else pushes MODE_STATE_ID.
    static bool Do(bool bDarken);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool AddGuiControls() override;

private:
    void AddGuiControls_Career();
    void AddGuiControls_Endless();
    bool AddButton(int nCommand, int x, const char* pSet);
};

class CPremiumState : public CMessageBoxState
{
public:
    // Dormant (the title pushes PREMIUM_STATE_ID by its id): nothing while a dialog is
    // up; else pushes PREMIUM_STATE_ID.
    static bool Do(bool bDarken);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool AddGuiControls() override;
};

void ModeState_Register();
