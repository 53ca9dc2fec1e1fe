// The boxes around web links: the connection check (12, "NETCHECK") shown
// while the link is fetched once, the no-connection prompt (13, "NONET")
// that may open it anyway and skip the check from then on, the records-server
// notice (19, "NOCOMM") and the more-games box (54, "MOREGAMES"). Each is a
// frame picture that holds its own words, with its controls over it.
#pragma once

#include <cstdint>

#include "game/core/MessageBoxState.h"
#include "game/net/NetCommands.h"
#include "lib/VekNet/VekCheckINetConn.h"

// The box shows at least this long, however fast the check is.
#define NETCHECK_MIN_SHOW_MS 750
#define NETCHECK_TIMEOUT_S 15

// The shared part: the frame and the controls, no title or body text.
class CNetBoxState : public CMessageBoxState
{
public:
    bool BuildBox(bool bFromWorkPage) override;

protected:
    // The frame of "GAME_MESSAGEBOXES" and the common set-up.
    bool InitBox(int nFrame, unsigned nId, int nFlags, void* pData, unsigned nLen);
    // Draws the controls once more, lets the screen below repaint, pops and
    // posts the command with the parameter.
    void CloseAndPost(int nCommand, int nParam);
};

class CNetCheckState : public CNetBoxState
{
public:
    // Dormant (the dialogs' openers push NETCHECK_STATE_ID by its id): nothing while
    // a dialog is up; else pushes NETCHECK_STATE_ID.
    static bool Do(bool bDarken);
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    bool OnUpdate() override;
    bool OnKeyDown(int nKey, long lData) override;
    bool OnCommand(unsigned short, unsigned long, long) override { return false; }

private:
    void UpdateCheck(bool bCancel);
    CVekCheckINetConn m_Check;
    int64_t m_nShownMs = 0;
};

class CNoNetState : public CNetBoxState
{
public:
    // Dormant (the dialogs' openers push NONET_STATE_ID by its id): nothing while
    // a dialog is up; else pushes NONET_STATE_ID.
    static bool Do(bool bDarken);
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool AddGuiControls() override;
    bool OnKeyDown(int nKey, long lData) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
};

class CNoCommState : public CNetBoxState
{
public:
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool AddGuiControls() override;
    bool OnKeyDown(int nKey, long lData) override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
};

class CMoreGamesState : public CNetBoxState
{
public:
    // Dormant (the dialogs' openers push MOREGAMES_STATE_ID by its id): nothing while
    // a dialog is up; else pushes MOREGAMES_STATE_ID.
    static bool Do(bool bDarken);
    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    bool AddGuiControls() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
};

// Installs the four makers into the state table.
void NetStates_Register();
