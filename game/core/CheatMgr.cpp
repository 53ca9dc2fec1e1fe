// The cheat-code manager: the code table and the key matcher.
#include "game/core/CheatMgr.h"

#include <cstring>

#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "platform/PlatTime.h"

CCheatMgr g_CheatMgr;

namespace
{
// Keys further apart than this start a new attempt.
const uint32_t kKeyPauseMs = 1500;
// The limit is tested before a key is stored, so the text can reach 201 keys plus its terminator,
// 202 of the 256 bytes in m_szKeys.
const int kMaxKeys = 200;
} // namespace

CCheatMgr::CCheatMgr()
{
    std::memset(m_Cheats, 0, sizeof(m_Cheats));
    m_hWnd = nullptr;
    m_szKeys[0] = 0;
    m_nNumKeys = 0;
    m_dwLastKeyTime = 0;
    m_bCheater = 0;
    m_nNumCheats = 0;
}

CCheatMgr::~CCheatMgr()
{
    Term();
}

// Term runs first because SetCheat appends: without it a second Init would add the default codes
// again behind the old ones.
bool CCheatMgr::Init(HWND hWnd)
{
    Term();
    m_hWnd = hWnd;
    SetDefaultCheats();
    return true;
}

void CCheatMgr::Term()
{
    m_hWnd = nullptr;
    ResetKeys();
    m_dwLastKeyTime = 0;
    m_bCheater = 0;
    // The old entries stay in the array; the zero count alone hides them from GetCheat.
    m_nNumCheats = 0;
}

void CCheatMgr::ResetKeys()
{
    m_szKeys[0] = 0;
    m_nNumKeys = 0;
}

int CCheatMgr::SetCheat(const char* pName, int nCommand, uint32_t dwFlags)
{
    if (m_nNumCheats >= CHEAT_MAX || !pName)
        return m_nNumCheats;
    _Cheat& c = m_Cheats[m_nNumCheats];
    // Clearing the name and copying one byte less than its size keeps it terminated; a name is cut
    // at 31 characters.
    std::memset(c.szName, 0, sizeof(c.szName));
    std::strncpy(c.szName, pName, sizeof(c.szName) - 1);
    c.nCommand = nCommand;
    c.dwFlags = dwFlags;
    return ++m_nNumCheats;
}

int CCheatMgr::SetNonCheat(const char* pName, int nCommand)
{
    return SetCheat(pName, nCommand, CHEAT_FLAG_NONCHEAT);
}

void CCheatMgr::SetDefaultCheats()
{
    SetNonCheat("QXBADGE", GAMECMD_TITLE);
    SetNonCheat("QXMAKER", GAMECMD_TITLE);
    SetNonCheat("QXRATE", PLAYCMD_FPS);
    SetNonCheat("QXTRAC", PLAYCMD_CHEATTRAC);
    SetNonCheat("QXPAINTBEST", PLAYCMD_BLIT_AUTO);
    // The number added follows the order of the codes, not their digit: QXPAINT1 posts 44153,
    // QXPAINT3 posts 44154.
    SetNonCheat("QXPAINT0", PLAYCMD_BLIT_AUTO + 1);
    SetNonCheat("QXPAINT1", PLAYCMD_BLIT_AUTO + 2);
    SetNonCheat("QXPAINT3", PLAYCMD_BLIT_AUTO + 3);
    SetNonCheat("QXPAINT4", PLAYCMD_BLIT_LAST);
    SetNonCheat("QXSTORM", PLAYCMD_RAIN);
    SetCheat("QXCODEMODE", PLAYCMD_DEVMODE, 0);
    SetCheat("QXTESTLOG", PLAYCMD_CHEATSOUND, 0);
    SetCheat("QXWINGAME", PLAYCMD_PASS, 0);
    SetCheat("QXLOSEALL", PLAYCMD_FAIL, 0);
    SetCheat("QXBOOM", PLAYCMD_DEMOLISHCHEAT, 0);
    SetCheat("QXFORWARDLV", PLAYCMD_NEXTCITY, 0);
    SetCheat("QXBACKWARDL", PLAYCMD_PREVCITY, 0);
    SetCheat("QXMONEYS", PLAYCMD_MONEYCHEAT, 0);
    SetCheat("QXSUPPLY", PLAYCMD_RESOURCECHEAT, 0);
    SetCheat("QXALLUP", PLAYCMD_LEVEL30, 0);
}

const CCheatMgr::_Cheat* CCheatMgr::GetCheat(const char* pText) const
{
    if (!pText)
        return nullptr;
    for (int i = 0; i < m_nNumCheats; i++)
    {
        if (std::strcmp(m_Cheats[i].szName, pText) == 0)
            return &m_Cheats[i];
    }
    return nullptr;
}

// Gathers keys in m_szKeys and, after each one, compares the whole text with the table, not just
// its end. A stray letter before a code therefore spoils the attempt until a pause, a key outside
// 48 to 90 or the key limit empties the text.
void CCheatMgr::OnKeyDown(int nKey)
{
    uint32_t dwNow = plat::TickMs();
    if (nKey < 48 || nKey > 90)
    {
        ResetKeys();
        return;
    }
    // Unsigned difference: the tick count wraps.
    if (dwNow - m_dwLastKeyTime > kKeyPauseMs || m_nNumKeys > kMaxKeys)
        ResetKeys();
    m_dwLastKeyTime = dwNow;
    m_szKeys[m_nNumKeys++] = (char)nKey;
    m_szKeys[m_nNumKeys] = 0;
    // A code needs at least five characters, since shorter texts are never looked up.
    if (m_nNumKeys <= 4)
        return;
    const _Cheat* pCheat = GetCheat(m_szKeys);
    if (!pCheat || pCheat->nCommand <= 0)
        return;
    PostMessageTVR5(m_hWnd, WM_COMMAND, (WPARAM)pCheat->nCommand, 0);
    // The command is only queued above, so the mark is set whether or not a screen acts on it.
    if (!(pCheat->dwFlags & CHEAT_FLAG_NONCHEAT))
        m_bCheater = 1;
    ResetKeys();
}

unsigned char* CCheatMgr::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    // Written lowest byte first on every machine: a set mark is saved as 1, 0, 0, 0.
    uint32_t w = m_bCheater;
    for (int i = 0; i < 4; i++)
        p[i] = (unsigned char)(w >> (8 * i));
    return p + CHEAT_RECORD_SIZE;
}

const unsigned char* CCheatMgr::Load(const unsigned char* p)
{
    if (!p)
        return nullptr;
    uint32_t w = 0;
    for (int i = 0; i < 4; i++)
        w |= (uint32_t)p[i] << (8 * i);
    m_bCheater = w != 0 ? 1 : 0;
    return p + CHEAT_RECORD_SIZE;
}
