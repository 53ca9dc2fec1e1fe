// The modal dialog (MSGBOX_STATE_ID, "MESSAGEBOX") and the base of every dialog
// state: a frame picture in the middle of the screen, a title (a header
// picture or a text), a body and up to four standard buttons. Callers fill
// the class statics through Do or DoVkf, which push the state; the button or
// key that closes it is kept in m_nButtonPressed, and MSGBOX_CLOSED with the
// box id follows a tick later. Game time spent in a dialog does not count.
#pragma once

#include <cstddef>

#include "MacUtils/Win32/WinTypes.h"
#include "cpp/MessageBoxDraw.h"
#include "game/core/BaseState.h"
#include "game/core/GameCommands.h"
#include "lib/VekGui/VekGuiMgr.h"

#define MSGBOX_NUM_BUTTONS 13

class CMessageBoxState : public CBaseState
{
public:
    CMessageBoxState();
    ~CMessageBoxState() override;

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnEnter(unsigned) override { return true; }
    bool OnExit(unsigned) override { return true; }
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnPaint() override;
    bool OnKeyDown(int nKey, long lData) override;
    bool OnMouseMove(unsigned short wKeys, int x, int y) override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool OnLButtonUp(unsigned short wKeys, int x, int y) override;
    bool OnRePaint(bool bFlag) override;
    virtual bool AddGuiControls();
    virtual bool BuildBox(bool bFromWorkPage);

    // Each does nothing while a dialog is up; otherwise fills the statics
    // and pushes MSGBOX_STATE_ID. b1 to b4 are button commands (0: none).
    static void Do(int nID, int nTitleRes, int nBodyRes, int b1, int b2, int b3, int b4,
                   bool bTitleIsImage, int nBodyFontSize, bool bDarken, int nBoxID, int nFlags);
    static void Do(int nID, const char* pTitle, int nBodyRes, int b1, int b2, int b3, int b4,
                   bool bTitleIsImage, int nBodyFontSize, bool bDarken, int nBoxID, int nFlags);
    static void Do(int nID, const char* pTitle, const char* pBody, int b1, int b2, int b3, int b4,
                   bool bTitleIsImage, int nBodyFontSize, bool bDarken, int nBoxID, int nFlags);
    // The body is the text of the key (at most 1022 characters); flags 17.
    static void DoVkf(int nID, const char* pTitle, const char* pBodyKey, int b1, int b2, int b3,
                      int b4, bool bTitleIsImage, int nBodyFontSize, bool bDarken, int nBoxID);

    // A dialog state of its own pushed with the darken switch; nothing (and
    // false) while a dialog is up.
    static bool PushDialog(unsigned nStateId, bool bDarken);
    // Pushes a dialog whose statics the caller has just filled; a push that
    // does not happen puts them back as after a close, so no later box takes
    // them.
    static bool PushFilled(unsigned nStateId);

    // The first index whose command is the given one, 0 when none.
    static int ButtonTypeToButtonIndex(int nCommand);
    // 0 outside 0..12.
    static int ButtonIndexToButtonType(int nIndex);
    static const char* ButtonIndexToImageSet(int nIndex);
    static void SetDontUpperCaseBodyText() { m_bDontUpperCaseBodyText = true; }
    // The next box a Do opens destroys something on Yes (a profile, a saved
    // game, the records): Return and Space answer it as Escape does (no);
    // only a click on Yes or the key Y says yes. The next Do takes the mark
    // even when it opens nothing.
    static void SetNextDestructive();
    // A command posted behind the MSGBOX_CLOSED of the generic box now up, when it
    // closes (a dialog that gave way to the box comes back).
    static void SetCommandAfterClose(int nCommand, long lParam);
    // One column of a body split at '|' into the buffer (cut to fit); the
    // text behind its '|', or null after the last column.
    static const char* CopyColumn(const char* pText, char* pOut, size_t nOutSize);

    // The common entry and exit of every dialog.
    bool Setup(unsigned nId, int nFlags, void* pData, unsigned nLen);
    void Finish();
    bool BuildBoxSetup(bool bFromWorkPage);
    bool BuildBoxFinish(bool bFromWorkPage);
    bool UpdateMBDisplay(bool bForce);
    void SetSubState(int n);

    // The drawer of the dialog being shown (null when none): its controls
    // draw through it.
    static CMessageBoxDrawVekFontKel32* GetMBDraw();
    // Set while the controls must retake the pixels under them.
    static bool GetResetControlBackgrounds();
    static void SetResetControlBackgrounds(bool b);

    const RECT& GetBoxRect() const { return m_rcBox; }
    int GetEnterCommand() const { return m_nEnterCommand; }
    int GetEscapeCommand() const { return m_nEscapeCommand; }
    CVekGuiMgr& GetGuiMgr() { return m_GuiMgr; }

    // Shared by every dialog; reset after each close, also of a dialog never
    // set up, and after a refused push (m_nButtonPressed and the four
    // switches below it keep their values). A refused Do writes none of them:
    // they belong to the dialog up.
    static int m_nID;
    static char m_sTitleText[256];
    static bool m_bTitleTextIsImageName;
    static char m_sBodyText[3024];
    static int m_nButton1, m_nButton2, m_nButton3, m_nButton4;
    static int m_nBodyFontSize;
    static int m_nTitleFontSize;
    static int m_nBoxID;
    static int m_nFlags;
    static int m_nBoxXAdjust, m_nBoxYAdjust;
    static int m_nTextYAdjust;
    static int m_nTitleResID, m_nBodyResID;
    // Dormant (written, never read).
    static bool m_bDoDarken;
    // Dormant (written, never read).
    static bool m_bDoFades;
    static bool m_bDialogTransitionFade;
    // Dormant (written, never read).
    static bool m_bDontUpperCaseBodyText;
    static int m_nButtonPressed;
    // The box up answers yes only to a click or Y, Return and Space no
    // (SetNextDestructive).
    static bool m_bDestructive;

    // The statics as at the start of a run (tests and tools).
    static void ResetStatics();

protected:
    static void ResetAfterClose();
    void KeyCommand(int nCommand);
    CBaseState* Below() const;

    char m_sBoxSetName[64];
    int m_nBoxFrame;
    int m_nState;
    DWORD m_dwStateTime;
    int m_nEnterCommand;
    int m_nEscapeCommand;
    int m_nScreenWidth, m_nScreenHeight;
    int m_nBoxWidth, m_nBoxHeight;
    int m_nScreenCenterX, m_nScreenCenterY;
    int m_nBoxHalfWidth, m_nBoxHalfHeight;
    int m_nBoxLeft, m_nBoxTop;
    RECT m_rcBox;
    CMessageBoxDrawVekFontKel32 m_MBDraw;
    CVekGuiMgr m_GuiMgr;
    DWORD m_dwSavedGameTime;
    bool m_bSetUp; // Setup ran; Finish puts the clock back once
};

// Installs the state's maker into the state table.
void MessageBoxState_Register();
