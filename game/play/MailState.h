// The mail dialog (MAIL_STATE_ID, "MAIL"): pushed over the play screen when the
// player opens a chance card, a community-chest card or a royalty check. The
// card's icon zooms from the house to the middle, its cover fades in with the
// card's text, an OK button shows; OK fades everything out, then the card's
// money is posted and the state pops. The dialog draws with an overlay
// engine over the main one; one dialog at a time (file statics).
#pragma once

#include "game/core/GuiBaseState.h"
#include "game/play/PlayDialogCommands.h"

// Sprites of the dialog.
#define MAIL_SPRITE_ID 5601
#define MAIL_COVER_SPRITE_ID 5602
#define MAIL_SPRITE_DEPTH 2000
#define MAIL_COVER_DEPTH 2005
#define MAIL_BUTTON_DEPTH 2010

// Sub-states of the dialog.
#define MAILSUB_NONE 0
#define MAILSUB_ZOOM 1
#define MAILSUB_FADEIN 2
#define MAILSUB_READ 3
#define MAILSUB_FADEOUT 4

class CDynamic;
class CKel;
class CMailItem;
class CVekGuiMgr;

class CMailState : public CGuiBaseState
{
public:
    CMailState();
    ~CMailState() override;

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    void Clear() override;
    bool OnEnter(unsigned) override { return true; }
    bool OnExit(unsigned) override { return true; }
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    CVekGuiMgr& ScreenGui() override { return GetGuiMgr(); }
    bool OnRePaint(bool bFlag) override;
    bool OnRestore();
    bool OnScreenChange();

    // The openers: each stores the map point the icon zooms from and pushes
    // the dialog; false, doing nothing, while a dialog is pushed. The royalty
    // check counts itself in the game's and the level's statistics.
    static bool DoChance(int x, int y);
    static bool DoCommunityChest(int x, int y);
    static bool DoRoyaltyCheck(int x, int y);

    // What the dialog shows now (tests and tools).
    static int GetCurSubState();
    static const CMailItem& GetMailItem();
    static CKel& GetOverlayEngine();
    static CVekGuiMgr& GetGuiMgr();
};

// The dialog's sprite logic by name, and the state's maker in the table.
int MailDialogLogic(CDynamic* pObj);
void MailState_Register();
