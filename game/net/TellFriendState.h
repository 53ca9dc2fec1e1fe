// The tell-a-friend form (TELLFRIEND_STATE_ID, "TELLFRIEND"): the player's name and
// address and four friends' addresses in six fields, Send and Cancel. Send
// checks and keeps the input for the progress box; the title decides what
// follows.
#pragma once

#include "game/core/MessageBoxState.h"
#include "lib/VekGui/BasicEditCtrl.h"
#include "game/net/NetCommands.h"

#define TELLFRIEND_NUM_FIELDS 6
#define TELLFRIEND_FIELD_LENGTH 62
#define TELLFRIEND_TEXT_SIZE 99

class CTellFriendState : public CMessageBoxState
{
public:
    CTellFriendState();
    ~CTellFriendState() override;

    // Nothing while a dialog is up; else pushes TELLFRIEND_STATE_ID.
    static bool Do(bool bDarken);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnChar(int nChar, long lData) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool OnLButtonDown(unsigned short wKeys, int x, int y) override;
    bool AddGuiControls() override;
    bool BuildBox(bool bFromWorkPage) override;

    CBasicEditCtrl* GetActiveEditControl();
    int GetActiveEditControlIndex() const;
    void IncActiveEditControl();
    void DecActiveEditControl();
    // Copies the fields into the kept input and, when usable, escapes them
    // into the progress box's request values.
    void SendEmail();
    void DrawEditControl(CBasicEditCtrl* pCtrl);
    void DrawAllEditControls();
    CBasicEditCtrl& GetField(int i) { return m_aEditCtrls[i]; }

private:
    void Focus(int i);
    void Close(int nCommand);

    CBasicEditCtrl m_aEditCtrls[TELLFRIEND_NUM_FIELDS];
};

// What the tell-a-friend form's Send found: set when it closes, cleared at
// once as it opens (g_TellFriendResult = {}).
struct TellFriendResult
{
    bool bBadParams = false;
    bool bReadyToSend = false;
};
extern TellFriendResult g_TellFriendResult;

void TellFriendState_Register();
