// The player name dialog (USERNAME_STATE_ID, "USERNAME"): one text field of at most 17
// characters and OK. An accepted name makes its profile current (a new one
// when no profile has it); the title screen hears the answer through the
// command TITLECMD_NAMECLOSED.
#pragma once

#include "game/core/MessageBoxState.h"
#include "lib/VekGui/BasicEditCtrl.h"
#include "game/front/FrontCommands.h"

#define USERNAME_MAX_CHARS 17

class CUserNameState : public CMessageBoxState
{
public:
    // Nothing while a dialog is up; else pushes USERNAME_STATE_ID.
    static bool Do(bool bDarken);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnChar(int nChar, long lData) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool BuildBox(bool bFromWorkPage) override;

    void DrawEditControl();
    const CBasicEditCtrl& GetEdit() const { return m_Edit; }

private:
    void Close(int nAnswer);

    CBasicEditCtrl m_Edit;
};

void UserNameState_Register();
