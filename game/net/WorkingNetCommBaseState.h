// The working box of a network exchange: a box picture, a five-frame
// animation and one Cancel button over the screen beneath while a derived
// screen runs its exchange (start, cancel, one step a frame). The box closes
// itself at the frame after the exchange is over; the screen beneath reads
// the outcome from the derived screen when it is told the box closed.
#pragma once

#include <cstdint>

#include "game/core/MessageBoxState.h"

#define WORKING_SUBSTATE_STARTING 0
#define WORKING_SUBSTATE_WORKING 1
#define WORKING_SUBSTATE_DONE 2
#define WORKING_SUBSTATE_ERROR 3

class CWorkingNetCommBaseState : public CMessageBoxState
{
public:
    CWorkingNetCommBaseState();
    ~CWorkingNetCommBaseState() override;

    bool Init(unsigned nId, int nFlags, void* pData, unsigned nLen) override;
    void Term() override;
    bool OnUpdate() override;
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override;
    bool OnKeyDown(int nKey, long lData) override;
    bool OnRePaint(bool bFlag) override;
    bool AddGuiControls() override;
    bool BuildBox(bool bFromWorkPage) override;

    // The derived screen's exchange: StartComm leaves WORKING_SUBSTATE_WORKING
    // when it started and WORKING_SUBSTATE_DONE when not; UpdateComm (once a
    // frame while working) and CancelComm leave DONE once it is over.
    virtual bool StartComm() = 0;
    virtual bool CancelComm() = 0;
    virtual bool UpdateComm() = 0;
    // The error box (WORKING_SUBSTATE_ERROR); it shows no text.
    virtual void DisplayComError();
    virtual void UpdateWorkingDisplay();
    // Cancels a running exchange, else marks the box done.
    virtual void DoExit();
    virtual void SetupNewBox(const char* pBoxImageSetName, int nBoxImageIndex);
    virtual void SetSubState(int nSubState);

    int GetSubState() const { return m_nSubState; }
    int GetWorkingFrame() const { return m_nWorkingFrame; }

    // Shared request buffers of the derived screens.
    static char m_sBuf[1024];
    static char m_sEncrypt[4096];
    static char m_sResponse[4096];

protected:
    int m_nSubState;
    int m_nWorkingFrame;
    int64_t m_nLastWorkingFrameTime;
    int64_t m_nSubStateStartTime;
    // Keeps the done box up 1500 ms (nothing sets it).
    bool m_bHoldDoneBox;
    char m_sBoxText[256];
};
