// The popup tips: a numbered tip opens as a dialog (POPUPTIP_STATE_ID) whose pointer
// touches a point on the screen, slides in as a sign with its text and two
// buttons, or shows as one hint sprite beside a point. A shown tip is marked
// in the player's profile, and the player can switch tips off. The play
// state holds the request and turns it into the command that opens a tip;
// nothing in the game requests one yet.
#pragma once

#include "MacUtils/Win32/WinTypes.h"
#include "game/core/MessageBoxState.h"
#include "game/talk/TalkCommands.h"

class CDynamic;

// Sprites and controls of the play screen.
#define POPUPTIP_HINT_ID 1301
#define POPUPTIP_SIGN_ID 1303
#define POPUPTIP_ARROW_ID 1304
#define POPUPTIP_OK_ID 2804
#define POPUPTIP_DISABLE_ID 2805

// Pointer directions as on a numeric keypad; 5 none, 99 chosen from the
// point, 100 the cursor hint.
#define POPUPTIP_DIR_NONE 5
#define POPUPTIP_DIR_AUTO 99
#define POPUPTIP_DIR_CURSOR 100

// States of the sign's logic.
#define POPUPTIP_SIGN_SLIDE 18001
#define POPUPTIP_SIGN_SLIDING 18002
#define POPUPTIP_SIGN_SHOWN 5
#define POPUPTIP_SIGN_DISMISS 18013
#define POPUPTIP_SIGN_FADEIN_BUTTONS 18022
#define POPUPTIP_SIGN_FADING_BUTTONS 18023
#define POPUPTIP_SIGN_REMOVE 19024
#define POPUPTIP_SIGN_FADEOUT 19025
#define POPUPTIP_SIGN_FADING 19026

#define POPUPTIP_KEY_SIZE 128

class CPopupTipState : public CMessageBoxState
{
public:
    CPopupTipState();
    ~CPopupTipState() override;

    // False (the dialog is not pushed) when the box frame of the pointer's
    // direction is missing.
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    // A release in the first 1500 ms is ignored; later one that no button
    // takes resumes.
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
    bool AddGuiControls() override;
    bool BuildBox(bool bFromWorkPage) override;

    // The dialog of a numbered tip at a point; false when refused (tip 0,
    // the mouse button held, a dialog up, not in play, no such tip).
    static bool Do(int nTip, int x, int y);
    // The dialog with the texts of the keys, its pointer at (x, y) off a
    // target of w x h; nothing while a dialog is up.
    static void Do(const char* pTitleKey, const char* pBodyKey, int x, int y, int nDir, int w,
                   int h, bool bDarken);
    static bool DoSign(int nTip);
    static bool DoSprite(int nTip, int x, int y, int nDir);
    // The keys (buffers of POPUPTIP_KEY_SIZE) and target size of a tip.
    static bool GetTipItemInfo(int nTip, char* pTitleKey, char* pBodyKey, int& w, int& h);
    static bool DrawTipTextToSign(int nTip);
    static bool AddTipArrow(int x, int y, int nDir);
    // Dormant (no caller).
    static void RemoveSignInstant();
    static void RemoveSignFade();
    // The sign's text drawn again after the surfaces were restored.
    static bool OnRestore();
    static bool OnScreenChange();

    // The pointer's direction chosen from the point (dir 99).
    static int ChooseDirection(int x, int y);
    // The point moved off the target by its size, for the direction.
    static void MovePointOffTarget(int nDir, int w, int h, int& x, int& y);
    // The box's shift from its centre to the pointer, for a frame W x H.
    static void GetBoxShift(int nDir, int nWidth, int nHeight, int& dx, int& dy);
    // Where the hint sprite goes beside (x, y), by its half size.
    static void GetSpritePos(int nDir, int hw, int hh, int& x, int& y);
    // Where the pointer arrow's centre goes for its tip to touch (x, y).
    static void GetArrowPos(int nDir, int hw, int hh, int& x, int& y);

    static char s_sTitleVkfID[POPUPTIP_KEY_SIZE];
    static char s_sBodyVkfID[POPUPTIP_KEY_SIZE];
    static int s_xArrowTip, s_yArrowTip;
    static int s_nArrowDir;

private:
    DWORD m_dwSetupTick;
};

// The sign's and the pointer arrow's logics.
int PopupTipSignLogic(CDynamic* pObj);
int PopupTipArrowLogic(CDynamic* pObj);

// The sign's helpers: arrows faded out, its buttons taken away, added
// (faded: invisible at first), their alpha, and their fade-in's end.
void PopupTip_RemoveArrows();
void PopupTip_RemoveButtons();
void PopupTip_AddButtons(bool bFade);
void PopupTip_FadeButtons(int nAlpha);
void PopupTip_FadeInButtonsFinish();

// Installs the state's maker and the two logics.
void PopupTipState_Register();
