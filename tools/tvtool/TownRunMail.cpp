/*
 * Plays the mail dialog on an engine without a window while a town run goes on. The constructor
 * puts an empty screen in place of the play state, starts the engine and the state manager, and
 * hooks into the run; the destructor takes this back. A posted card command reaches OnPost, which
 * opens the dialog, and Frame then updates it, hands it its queued commands and prints its
 * changes. Both rely on the global state manager to tell whether the dialog is up, and do nothing
 * when the start failed.
 */
#include "tools/tvtool/TownRunMail.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "game/core/BaseState.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/presentation/Logics.h"
#include "game/play/MailMgr.h"
#include "game/play/MailState.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/TownServices.h"
#include "kel32/Kel.h"
#include "platform/window/PlatInput.h"

namespace
{

// The town's screen under the dialog in the runner.
class CTownRunScreen : public CBaseState
{
public:
    bool OnUpdate() override { return true; }
    bool OnCommand(unsigned short, unsigned long, long) override { return false; }
};

// Has the form of a state's create function, so it can stand in for the play state's own. The
// caller receives a new object.
CVekGameState* MakeScreen()
{
    return new CTownRunScreen;
}

} // namespace

CTownRunMail::CTownRunMail(CTownRun& run) : m_Run(run), m_pfnOldScreen(nullptr), m_bOk(false)
{
    // The old create function is saved before it is replaced, so the destructor can put it back.
    const GameStateEntry* e = CStateMgr::FindEntry(PLAY_STATE_ID);
    m_pfnOldScreen = e ? e->pfnCreate : nullptr;
    CStateMgr::SetCreateFn(PLAY_STATE_ID, MakeScreen);
    MailState_Register();
    // The steps are chained with &&: a failed Init() skips AddLogics() and, further down,
    // SetState(). The result is kept in m_bOk.
    m_bOk = g_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                       KELFLAG_WINDOWED | KELFLAG_NOSOUND) &&
            AddLogics(&g_Kel);
    g_StateMgr.Init(nullptr);
    g_GameMgr.ClearQueue();
    m_bOk = m_bOk && g_StateMgr.SetState(PLAY_STATE_ID, 0, nullptr, 0);
    m_nSubState = 0;
    // The hooks capture this, so they must not outlive the object. The second one reports the town
    // as held while the dialog is the current state.
    m_Run.m_AfterFrame = [this]() { Frame(); };
    m_Run.m_HoldTown = []() { return g_StateMgr.GetCurStateID() == MAIL_STATE_ID; };
    m_Run.m_Services.m_OnPost = [this](int nCommand, int) { OnPost(nCommand); };
}

// The hooks go first because they point into this object. The state manager is shut down before
// the engine.
CTownRunMail::~CTownRunMail()
{
    m_Run.m_AfterFrame = nullptr;
    m_Run.m_HoldTown = nullptr;
    m_Run.m_Services.m_OnPost = nullptr;
    g_StateMgr.Term();
    g_GameMgr.ClearQueue();
    g_Kel.Term();
    CStateMgr::SetCreateFn(PLAY_STATE_ID, m_pfnOldScreen);
}

void CTownRunMail::OnPost(int nCommand)
{
    // One card at a time: a command posted while the dialog is up is ignored here.
    if (!m_bOk || g_StateMgr.GetCurStateID() == MAIL_STATE_ID)
        return;
    CMapPlot* pPlot = g_MapMgr.GetSelectedPlot();
    // Without a selected plot the dialog opens at the fixed point 512,300.
    const int x = pPlot ? pPlot->GetMapX() : 512, y = pPlot ? pPlot->GetMapY() : 300;
    bool bOpened = false;
    if (nCommand == PLAYCMD_CHANCE)
        bOpened = CMailState::DoChance(x, y);
    else if (nCommand == PLAYCMD_CHEST)
        bOpened = CMailState::DoCommunityChest(x, y);
    else if (nCommand == PLAYCMD_ROYALTY)
        bOpened = CMailState::DoRoyaltyCheck(x, y);
    if (!bOpened)
        return;
    const CMailItem& card = CMailState::GetMailItem();
    std::fprintf(m_Run.m_pOut, "@%u dialog opened at %d,%d money %d \"%s\"\n", g_dwGameTime, x, y,
                 card.GetMoney(), card.GetString());
    // Back to 0, so that Frame reports the new dialog's first sub-state other than 0.
    m_nSubState = 0;
}

void CTownRunMail::Frame()
{
    if (!m_bOk)
        return;
    FILE* out = m_Run.m_pOut;
    // Noted before the update, because the update or a command may close the dialog. Comparing it
    // with the state afterwards gives the "closed" line.
    const bool bWasUp = g_StateMgr.GetCurStateID() == MAIL_STATE_ID;
    if (bWasUp)
        g_StateMgr.GetCurState()->OnUpdate();
    // The commands posted, in order, those posted while handling them too;
    // the dialog handles its own.
    while (g_GameMgr.GetQueueSize() > 0)
    {
        // Handling a command may post more. The batch is copied and the queue emptied first, so
        // new posts are kept and taken by the next pass of the outer loop.
        std::vector<std::pair<uint32_t, int32_t>> commands;
        for (size_t i = 0; i < g_GameMgr.GetQueueSize(); ++i)
            commands.emplace_back(g_GameMgr.GetQueuedCommand(i)->dwId,
                                  g_GameMgr.GetQueuedCommand(i)->lParam);
        g_GameMgr.ClearQueue();
        for (auto& c : commands)
        {
            std::fprintf(out, "@%u dialog command %u %d\n", g_dwGameTime, c.first, c.second);
            // Tested for each command, since an earlier one in the batch may have closed the
            // dialog. The rest are still printed.
            if (g_StateMgr.GetCurStateID() == MAIL_STATE_ID)
                g_StateMgr.GetCurState()->OnCommand(0, c.first, c.second);
        }
    }
    if (g_StateMgr.GetCurStateID() != MAIL_STATE_ID)
    {
        if (bWasUp)
            std::fprintf(out, "@%u dialog closed\n", g_dwGameTime);
        return;
    }
    const int n = CMailState::GetCurSubState();
    if (n == m_nSubState)
        return;
    // Stored before the key is sent, so OK is pressed once on entering the read stage and not on
    // each frame spent in it.
    m_nSubState = n;
    std::fprintf(out, "@%u dialog substate %d\n", g_dwGameTime, n);
    // OK as soon as the card can be read.
    if (n == MAILSUB_READ)
        g_StateMgr.GetCurState()->OnKeyDown(13, 0);
}
