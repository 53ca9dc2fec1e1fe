// tvtool town run --dialog: the mail dialog over the run's town. A command
// that opens a card opens the dialog at the selected plot; each frame runs
// it, OK is pressed when its read stage starts, and what it does prints as
// "@T dialog ..." lines.
#pragma once

#include "game/core/StateMgr.h"
#include "tools/tvtool/TownRun.h"

class CTownRunMail
{
public:
    explicit CTownRunMail(CTownRun& run);
    ~CTownRunMail();
    CTownRunMail(const CTownRunMail&) = delete;
    CTownRunMail& operator=(const CTownRunMail&) = delete;

    // False when the dialog's engine or screen could not be started.
    bool IsOk() const { return m_bOk; }

private:
    void OnPost(int nCommand);
    void Frame();

    CTownRun& m_Run;
    GameStateCreateFn m_pfnOldScreen;
    bool m_bOk;
    int m_nSubState;
};
