// The player list (USERLIST_STATE_ID, "USERLIST"): a button per profile, New, Delete
// and Accept. A profile click makes that profile current; the title screen
// hears how the list closed through TITLECMD_LISTCLOSED.
#pragma once

#include "game/core/MessageBoxState.h"
#include "game/front/FrontCommands.h"

// Profile buttons: this plus the list position.
#define USERLIST_USER USERLIST_USER_FIRST
// At most this long between two profile clicks that make a double click.
#define USERLIST_DOUBLECLICK_MS 349

class CImage;
class CImageSet;
class CMessageBoxButtonCtrl;
class CUser;

class CUserListState : public CMessageBoxState
{
public:
    // Nothing while a dialog is up; else pushes USERLIST_STATE_ID.
    static bool Do(bool bDarken);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool AddGuiControls() override;
    bool BuildBox(bool bFromWorkPage) override;

    void AddUserButtons();
    void UpdateUserButtons();
    // The profile's button at its list position, its frames drawn with the
    // name; null when a set or frame is missing.
    CMessageBoxButtonCtrl* AddUserButton(const CUser* pUser, int nPos, bool bCurrent);
    // Dormant (no caller).
    // Frames 1, 2 and 4 redrawn from the white (bWhite) or orange bars.
    bool UpdateUserButton(const CUser* pUser, int nPos, bool bWhite);
    // The name drawn on the frame (frame 2 one pixel lower, two right).
    static bool CreateButtonImage(CImage* pImage, int nFrame, bool bCurrent, const char* pName);

    int GetClickCount() const { return m_nClickCount; }
    int GetLastClicked() const { return m_nLastClicked; }

private:
    void Close(int nCommand);

    DWORD m_dwLastClickTime = 0;
    int m_nLastClicked = 0;
    int m_nClickCount = 0;
};

void UserListState_Register();
