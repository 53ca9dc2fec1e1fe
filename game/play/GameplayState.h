// The tips book (GAMEPLAY_STATE_ID, "GAMEPLAY"): a picture of "GAME_TIPS" a page,
// turned with Previous and Next and closed with Resume; the career's book has
// 21 pages, the endless mode's 20. Its closing posts TIPSBOOK_CLOSED.
#pragma once

#include "game/core/MessageBoxState.h"
#include "game/play/PlayDialogCommands.h"

extern int g_nTipFrame;
extern int g_nHighestTipFrame;

class CGameplayState : public CMessageBoxState
{
public:
    // Nothing (true) while a dialog is up; else pushes GAMEPLAY_STATE_ID.
    static bool Do(bool bDarken);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool AddGuiControls() override;
    bool BuildBox(bool bFromWorkPage) override;

    // The page's picture in the book of the play mode (1 outside both).
    static int GetTipImage(int nPlayMode, int nPage);
    // g_nHighestTipFrame for the play mode.
    static int GetMaxTipFrame(int nPlayMode);

private:
    void SetImageInfo();
    bool DrawTheImage();
    void TurnPage(int nCommand);
};

void GameplayState_Register();
