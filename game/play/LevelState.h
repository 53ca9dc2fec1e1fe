// The level dialog (LEVELSTATE_ID, "LEVEL"), the passport: the levels of the
// current track five to a page, each row a button with the level's number,
// its flag, status stamp and text, previous and next to turn the pages and
// close. It draws with an overlay engine of its own over the state below,
// which stands still meanwhile. Choosing an open level closes the dialog and
// starts that level: a new game from the title screen, else the play state's
// level transition.
#pragma once

#include "game/core/BaseState.h"
#include "game/play/PlayDialogCommands.h"

class CDynamic;
class CVekGuiMgr;

// Row buttons: this plus the row, 1 to LEVELDLG_ROWS.
#define LEVELDLG_ROW (LEVELDLG_ROW_FIRST - 1)
#define LEVELDLG_ROWS (LEVELDLG_ROW_LAST - LEVELDLG_ROW)
#define LEVELDLG_SPRITE 6601

class CLevelState : public CBaseState
{
public:
    // Refused (false) while a dialog is pushed; else the dialog's centre and
    // the push of LEVELSTATE_ID.
    static bool Do(int x, int y);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool OnMouseMove(unsigned short wKeys, int x, int y) override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
    bool OnRePaint(bool bAll) override;
    // The state below first, then the base's, then the page again; false
    // when the base's fails.
    bool OnRestore();
    bool OnScreenChange();

    static int GetCurPage();
    static int GetLastPage();
    // 2 fading in, 3 active, 4 fading out (0 before the sprite's first run).
    static int GetSubState();
    static bool IsClosing();
    static bool IsLevelChosen();
    static CVekGuiMgr& GetGuiMgr();
};

// The page picture and the buttons for the page.
void LevelDialog_ChangePage(int nPage);
int LevelDialogLogic(CDynamic* pObj);
int LevelGlowLogic(CDynamic* pObj);

void LevelState_Register();
