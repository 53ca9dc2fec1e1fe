/*
 * Names and creates the game's states and switches between them, on top of a base manager that
 * holds a current state and, under a dialog, one saved screen. The table links an id to its name
 * and creation function; SetCreateFn fills in the functions, so it must run before a state is
 * created from the table. Setting, pushing and popping report to the trace hook before the change
 * and tell the GUI manager after it. Setting a screen while a dialog is open takes its own path,
 * which ends the dialog first.
 */
#include "game/core/StateMgr.h"

#include <cstdio>

#include "MacUtils/Win32/Win32.h"
#include "game/core/GameMgr.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

// The ids are in traces, transcripts and saved resumes: they keep their values.
static_assert(LOGO_STATE_ID == 1);
static_assert(LOGO2_STATE_ID == 2);
static_assert(TITLESTATE_ID == 3);
static_assert(PLAY_STATE_ID == 4);
static_assert(MSGBOX_STATE_ID == 5);
static_assert(MENU_STATE_ID == 6);
static_assert(OPTIONS_STATE_ID == 7);
static_assert(SCORENAME_STATE_ID == 8);
static_assert(SCORES_STATE_ID == 9);
static_assert(EMAILCAPTURE_STATE_ID == 10);
static_assert(NETCHECK_STATE_ID == 12);
static_assert(NONET_STATE_ID == 13);
static_assert(SELECT_STATE_ID == 16);
static_assert(LOADING_STATE_ID == 18);
static_assert(NOCOMM_STATE_ID == 19);
static_assert(GAMEPLAY_STATE_ID == 21);
static_assert(DOWNLOAD_STATE_ID == 23);
static_assert(QUIT_STATE_ID == 25);
static_assert(MODE_STATE_ID == 27);
static_assert(POPUPTIP_STATE_ID == 28);
static_assert(USERNAME_STATE_ID == 29);
static_assert(USERLIST_STATE_ID == 30);
static_assert(JOIN_STATE_ID == 34);
static_assert(TELLFRIEND_STATE_ID == 43);
static_assert(WORKINGTELLAFRIEND_STATE_ID == 44);
static_assert(GLOBESTATE_ID == 46);
static_assert(ENDLESS_STATE_ID == 47);
static_assert(MAIL_STATE_ID == 48);
static_assert(LEVELSTATE_ID == 49);
static_assert(LOGO3_STATE_ID == 51);
static_assert(LOGO4_STATE_ID == 52);
static_assert(LOGO5_STATE_ID == 53);
static_assert(MOREGAMES_STATE_ID == 54);
static_assert(SHIRESTATE_ID == 55);
static_assert(STRATEGY_STATE_ID == 56);
static_assert(MAKING_STATE_ID == 57);
static_assert(PREMIUM_STATE_ID == 58);

// Not const, because SetCreateFn writes the last field, which starts null. The flag says whether a
// state may get a creation function: SELECT, DOWNLOAD and JOIN may not, and have their names only.
GameStateEntry s_aStates[] = {
    {LOGO_STATE_ID, "LOGO", true, nullptr},
    {LOGO2_STATE_ID, "LOGO2", true, nullptr},
    {TITLESTATE_ID, "TITLE", true, nullptr},
    {PLAY_STATE_ID, "PLAY", true, nullptr},
    {MSGBOX_STATE_ID, "MESSAGEBOX", true, nullptr},
    {MENU_STATE_ID, "MENU", true, nullptr},
    {OPTIONS_STATE_ID, "OPTIONS", true, nullptr},
    {SCORENAME_STATE_ID, "SCORENAME", true, nullptr},
    {SCORES_STATE_ID, "SCORES", true, nullptr},
    {EMAILCAPTURE_STATE_ID, "EMAILCAPTURE", true, nullptr},
    {NETCHECK_STATE_ID, "NETCHECK", true, nullptr},
    {NONET_STATE_ID, "NONET", true, nullptr},
    {SELECT_STATE_ID, "SELECT", false, nullptr},
    {LOADING_STATE_ID, "LOADING", true, nullptr},
    {NOCOMM_STATE_ID, "NOCOMM", true, nullptr},
    {GAMEPLAY_STATE_ID, "GAMEPLAY", true, nullptr},
    {DOWNLOAD_STATE_ID, "DOWNLOAD", false, nullptr},
    {QUIT_STATE_ID, "QUIT", true, nullptr},
    {MODE_STATE_ID, "MODE", true, nullptr},
    {POPUPTIP_STATE_ID, "POPUPTIP", true, nullptr},
    {USERNAME_STATE_ID, "USERNAME", true, nullptr},
    {USERLIST_STATE_ID, "USERLIST", true, nullptr},
    {JOIN_STATE_ID, "JOIN", false, nullptr},
    {TELLFRIEND_STATE_ID, "TELLFRIEND", true, nullptr},
    {WORKINGTELLAFRIEND_STATE_ID, "WORKINGTELLAFRIEND", true, nullptr},
    {GLOBESTATE_ID, "GLOBE", true, nullptr},
    {ENDLESS_STATE_ID, "ENDLESS", true, nullptr},
    {MAIL_STATE_ID, "MAIL", true, nullptr},
    {LEVELSTATE_ID, "LEVEL", true, nullptr},
    {LOGO3_STATE_ID, "LOGO3", true, nullptr},
    {LOGO4_STATE_ID, "LOGO4", true, nullptr},
    {LOGO5_STATE_ID, "LOGO5", true, nullptr},
    {MOREGAMES_STATE_ID, "MOREGAMES", true, nullptr},
    {SHIRESTATE_ID, "SHIRE", true, nullptr},
    {STRATEGY_STATE_ID, "STRATEGY", true, nullptr},
    {MAKING_STATE_ID, "MAKING", true, nullptr},
    {PREMIUM_STATE_ID, "PREMIUM", true, nullptr},
};

} // namespace

const GameStateEntry* CStateMgr::FindEntry(unsigned nId)
{
    for (const GameStateEntry& e : s_aStates)
        if (e.nId == nId)
            return &e;
    return nullptr;
}

const char* CStateMgr::GetStateName(unsigned nId)
{
    const GameStateEntry* p = FindEntry(nId);
    return p ? p->pszName : "Unknown";
}

// An unknown id, or one whose entry has no class, is ignored without a sign to the caller.
void CStateMgr::SetCreateFn(unsigned nId, GameStateCreateFn pfn)
{
    for (GameStateEntry& e : s_aStates)
        if (e.nId == nId && e.bHasClass)
            e.pfnCreate = pfn;
}

// An installed factory takes over completely and the table is not consulted. Without one, an id
// that is unknown or has no function yet gives null, which SetScreen treats as a refusal.
CVekGameState* CStateMgr::CreateGameState(unsigned nId)
{
    if (m_pFactory)
        return CVekGameStateMgr::CreateGameState(nId);
    const GameStateEntry* p = FindEntry(nId);
    return p && p->pfnCreate ? p->pfnCreate() : nullptr;
}

// Null switches tracing off, so each use tests it first. The kinds sent here are "set", "push",
// "pop" and "end".
void (*g_pfnGameTrace)(const char* pKind, unsigned long dwId, long lParam) = nullptr;

// The trace comes before the attempt, so a "set" is recorded even when the change then fails; the
// result tells the two apart.
bool CStateMgr::SetState(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    if (g_pfnGameTrace)
        g_pfnGameTrace("set", nId, 0);
    bool bDone = SetScreen(nId, nFlags, pData, nLen);
    // The new screen's controls come when it is in place.
    CVekGuiMgr::NoteScreenChange();
    return bDone;
}

// With no saved screen the base manager does the whole job. Over a dialog, the new state is
// created before anything is torn down, so a failed creation leaves both the dialog and the screen
// under it as they were. An id of -1 creates nothing and is refused here.
bool CStateMgr::SetScreen(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    if (!m_pSaveState)
        return CVekGameStateMgr::SetState(nId, nFlags, pData, nLen);
    // The game sets screens only. Replacing just the dialog would leave the
    // screen under it saved, waiting for an answer that never comes, and
    // every later push refused: the dialog ends and the screen is replaced.
    CVekGameState* pNew = nId == (unsigned)-1 ? nullptr : CreateGameState(nId);
    if (!pNew)
        return false;
    // Ending the dialog makes the saved screen current again, and that screen is then the one
    // SwitchTo replaces.
    EndDialog(nId);
    return SwitchTo(pNew, nId, nFlags, pData, nLen);
}

// Leaves the saved screen as the current one with nothing saved, which allows pushes again. The
// dialog is traced and gets its OnExit before it is destroyed, since both need it alive.
void CStateMgr::EndDialog(unsigned nNextId)
{
    if (m_pCurState)
    {
        if (g_pfnGameTrace)
            g_pfnGameTrace("end", GetCurStateID(), 0);
        // Its Term resets the dialogs' statics and puts the clock back.
        m_pCurState->OnExit(nNextId);
        DestroyGameState(m_pCurState);
    }
    m_pCurState = m_pSaveState;
    m_pSaveState = nullptr;
}

bool CStateMgr::PushState(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    // A push over an existing dialog is refused, so it is left out of the trace.
    if (g_pfnGameTrace && !ExistSaveState())
        g_pfnGameTrace("push", nId, 0);
    bool bDone = CVekGameStateMgr::PushState(nId, nFlags, pData, nLen);
    CVekGuiMgr::NoteScreenChange();
    return bDone;
}

bool CStateMgr::PopState()
{
    // Traced before the pop, while the current id is still the dialog's; afterwards it would be
    // that of the screen beneath.
    if (g_pfnGameTrace && ExistSaveState())
        g_pfnGameTrace("pop", GetCurStateID(), 0);
    bool bDone = CVekGameStateMgr::PopState();
    CVekGuiMgr::NoteScreenChange();
    return bDone;
}

// Ends the current state without a successor. It does nothing while a dialog is open, since the
// saved screen would be left without a current state above it. The pointer is cleared at the end
// so that the destroyed state is not used again.
void CStateMgr::EndCurState()
{
    if (!m_pCurState || m_pSaveState)
        return;
    if (g_pfnGameTrace)
        g_pfnGameTrace("end", GetCurStateID(), 0);
    m_pCurState->OnExit(0);
    DestroyGameState(m_pCurState);
    m_pCurState = nullptr;
}
