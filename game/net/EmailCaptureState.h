// The e-mail capture dialog (EMAILCAPTURE_STATE_ID, "EMAILCAPTURE"): one address field
// with a blinking "_" and the buttons Submit and No thanks. A valid address
// goes into g_EmailCapture.sEmail; the closing button reaches the game manager as
// GAMECMD_EMAILEXIT, whose post sends the address for Submit.
#pragma once

#include "game/core/MessageBoxState.h"
#include "game/net/NetCommands.h"

// The field holds at most 80 characters and its terminator.
#define EMAILCAPTURE_TEXT_SIZE 82

class CEmailCaptureState : public CMessageBoxState
{
public:
    // Dormant (the game pushes EMAILCAPTURE_STATE_ID by its id): nothing while a dialog is
    // up; else pushes EMAILCAPTURE_STATE_ID.
    static bool Do(bool bDarken);

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnChar(int nChar, long lData) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool BuildBox(bool bFromWorkPage) override;

    void DrawName(bool bToScratch);
    // The field's text with a shown cursor.
    const char* GetText() const { return m_sEmailText; }
    // Dormant (no caller): the newsletter choice last received
    // (EMAILCMD_NEWSLETTER wants it, EMAILCMD_NONEWSLETTER not).
    static bool GetNoNewsletter();

private:
    void RemoveCursor();
    void Close(int nButton);

    char m_sEmailText[EMAILCAPTURE_TEXT_SIZE];
};

void EmailCaptureState_Register();
