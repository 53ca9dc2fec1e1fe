// The in-game menu (MENU_STATE_ID, "MENU") and the quit dialog (QUIT_STATE_ID, "QUIT"),
// pushed over the play screen. The menu answers with PLAYCMD_MENUITEM and the
// chosen button; the quit dialog leaves its answer in class flags that the
// play screen reads when it pops.
#pragma once

#include "game/core/MessageBoxState.h"
#include "game/play/PlayDialogCommands.h"

class CMenuState : public CMessageBoxState
{
public:
    // Dormant (the play screen pushes MENU_STATE_ID by its id): nothing while a
    // dialog is up; else pushes MENU_STATE_ID.
    static bool Do(bool bDarken);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool AddGuiControls() override;
    bool BuildBox(bool bFromWorkPage) override;

    // Whether Passport and Restart can be chosen: no play screen, or one in
    // play (PLAYSUB_PLAY).
    static bool CanLeaveLevel();
};

class CQuitState : public CMessageBoxState
{
public:
    // Nothing while a dialog is up; else the "VIS_MSG_QUIT" body, two points
    // smaller plus the "QUITE_STATE_BODY_TEXT_FONT_ADJ" value, and QUIT_STATE_ID.
    // Over a lost level ("VIS_MSG_QUIT_LOST") there is no game to resume:
    // BACK returns to the sign.
    static bool Do(bool bDarken, bool bLevelLost = false);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool AddGuiControls() override;

    // Resume; quit to the desktop; go to the map (PLAYMENU_QUITTOMAP).
    static bool m_bEscDialog;
    static bool m_bExitApp;
    static bool m_bGoToMap;
    static bool m_bLevelLost;
};

void MenuState_Register();
