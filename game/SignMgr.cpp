/*
 * Turns a sign's button commands into window commands and picks the confetti images and their
 * number. OnCommand takes a snapshot of the game, lets SignMgr_DecideCommand choose from that
 * snapshot alone, and then carries out the answer. A recognised command either posts something at
 * once and leaves the sign active, or ends the sign and stores a final command. The stored command
 * goes out only when PostFinalCommand is called, so that call must follow for the next screen to
 * come up.
 */
#include "game/SignMgr.h"

#include "game/GameCommands.h"
#include "game/GameMgr.h"
#include "game/LevelMgr.h"
#include "game/PlayNeighbours.h"
#include "game/PlayState.h"
#include "game/Sounds.h"
#include "game/User.h"

CSignMgr g_SignMgr;

namespace
{

// Commands of the screens a sign leads to.
const DWORD kCmdNextLevelGlobe = 45244;
const DWORD kCmdQuitDialog = 40013;
const DWORD kCmdLevelDialog = 43143;
const long kStateShire = 55;
const long kStateTitle = 3;

const char* const kRed = "GAME_PARTICLES_CONFETTI_RED";
const char* const kGreen = "GAME_PARTICLES_CONFETTI_GREEN";
const char* const kBlue = "GAME_PARTICLES_CONFETTI_BLUE";
const char* const kYellow = "GAME_PARTICLES_CONFETTI_YELLOW";
const char* const kOrange = "GAME_PARTICLES_CONFETTI_ORANGE";
const char* const kWhite = "GAME_PARTICLES_CONFETTI_WHITE";
const char* const kBlack = "GAME_PARTICLES_CONFETTI_BLACK";

// The pass sign's Continue: the end sign, the next level or the map.
DWORD PassFinalCommand(int nCommand, const SignCommandContext& c)
{
    // Mode 1 has a single way on. Any mode other than 0 and 1 gives 0, which PostFinalCommand
    // treats as nothing to post.
    if (c.nPlayMode == 1)
        return PLAYCMD_ENDLESSDONE;
    if (c.nPlayMode != 0)
        return 0;
    // Only the plain Continue may lead to the end sign. SIGNCMD_PASS_NOEND skips the three tests
    // below and goes on to the map or the next level.
    bool bMayEnd = nCommand == SIGNCMD_PASS_CONTINUE;
    if (bMayEnd && c.bAllPerfect && !c.bFinishedPerfect)
        return SIGNCMD_ENDSIGN;
    if (bMayEnd && c.bAllPlayed && !c.bFinished)
        return SIGNCMD_ENDSIGN;
    // Unlike the two tests above, this one has no finished check, so the last main level leads to
    // the end sign each time.
    if (bMayEnd && c.bLastMainLevel)
        return SIGNCMD_ENDSIGN;
    if (c.bReturnToMap)
        return c.bFinished ? PLAYCMD_NEXTLEVEL : PLAYCMD_TRAVEL;
    return PLAYCMD_NEXTLEVEL;
}

} // namespace

SignCommandContext SignMgr_CurrentContext()
{
    // The game's globals are read here and not in the decision, so SignMgr_DecideCommand gives the
    // same answer for the same arguments.
    SignCommandContext c;
    c.bTalkTester = PlayTalkTester().IsActive();
    c.nPlayMode = g_nPlayMode;
    c.bReturnToMap = g_bReturnToMap;
    c.bAllPerfect = g_User.AreAllTrackLevelsPerfect(g_nTrack);
    c.bFinishedPerfect = g_User.DidFinishedGamePerfect(g_nTrack);
    c.bAllPlayed = g_User.AreAllTrackLevelsPlayed(g_nTrack);
    c.bFinished = g_User.DidFinishedGame(g_nTrack);
    c.bLastMainLevel = g_nLevel == CLevelMgr::GetLastMainLevel(g_nTrack);
    return c;
}

SignCommandAction SignMgr_DecideCommand(int nCommand, const SignCommandContext& c)
{
    // All fields start at zero: no command, not handled, sign kept. Numbers outside the range
    // return just that.
    SignCommandAction a = {};
    if (nCommand < SIGNCMD_FIRST || nCommand > SIGNCMD_LAST)
        return a;
    // Under the talk tester a sign command only closes the sign; the final command stays 0, so the
    // game does not move on.
    if (c.bTalkTester)
    {
        a.bHandled = a.bEndSign = true;
        return a;
    }
    switch (nCommand)
    {
    case SIGNCMD_INTRO_CONTINUE:
        a.dwFinal = PLAYCMD_SETSUBSTATE;
        a.lFinalParam = PLAYSUB_INTRO_GAMEPLAY;
        break;
    case SIGNCMD_PASS_CONTINUE:
    case SIGNCMD_PASS_NOEND: a.dwFinal = PassFinalCommand(nCommand, c); break;
    // Cases that set dwPostNow return at once, past the shared end, so the sign stays active and
    // bHandled stays false.
    case SIGNCMD_NEXTLEVEL_A:
    case SIGNCMD_NEXTLEVEL_B: a.dwPostNow = kCmdNextLevelGlobe; return a;
    case SIGNCMD_GIFT_CONTINUE:
        a.dwFinal = c.bReturnToMap ? PLAYCMD_TRAVEL : PLAYCMD_NEXTLEVEL;
        break;
    case SIGNCMD_REPLAY:
        a.bMusicUp = true;
        a.dwFinal = PLAYCMD_SETSUBSTATE;
        a.lFinalParam = PLAYSUB_RESET;
        break;
    case SIGNCMD_QUIT: a.dwPostNow = kCmdQuitDialog; return a;
    case SIGNCMD_RATE_CONTINUE: a.dwFinal = PLAYCMD_TRAVEL; break;
    case SIGNCMD_SHIRE:
        a.dwPostNow = GAMECMD_SETSTATE;
        a.lPostParam = kStateShire;
        return a;
    case SIGNCMD_MAINMENU:
        a.dwFinal = GAMECMD_SETSTATE;
        a.lFinalParam = kStateTitle;
        break;
    case SIGNCMD_PASSPORT: a.dwPostNow = kCmdLevelDialog; return a;
    // The sign ends with no final command, so nothing is posted after it.
    case SIGNCMD_SHIREINTRO_CONTINUE: break;
    default: return a;
    }
    a.bHandled = a.bEndSign = true;
    return a;
}

int SignMgr_ConfettiPalette(int nCityId, const char* apNames[7])
{
    static const char* const kCities[9][3] = {
        {kRed, kWhite, kBlue},   {kRed, kWhite, kGreen},  {kRed, kWhite, nullptr},
        {kRed, kYellow, kGreen}, {kRed, kYellow, kWhite}, {kGreen, kWhite, kOrange},
        {kBlack, kRed, kYellow}, {kRed, kWhite, kBlue},   {kBlue, kWhite, nullptr},
    };
    static const char* const kAll[7] = {kRed, kGreen, kBlue, kYellow, kOrange, kWhite, kBlack};
    int n = 0;
    if (nCityId >= 1 && nCityId <= 9)
    {
        // A null ends a shorter row: city 3 gives red and white and returns 2. The caller's array
        // needs room for 7 names, the count for a city outside 1 to 9.
        for (int i = 0; i < 3 && kCities[nCityId - 1][i]; i++)
            apNames[n++] = kCities[nCityId - 1][i];
        return n;
    }
    for (; n < 7; n++)
        apNames[n] = kAll[n];
    return n;
}

const char* SignMgr_ConfettiImageSet(int nPlayMode, int nCityId, int nRandom)
{
    static const char* const kMoney[3] = {
        "GAME_PARTICLES_MONEY_FLIP1", "GAME_PARTICLES_MONEY_FLIP2", "GAME_PARTICLES_MONEY_FLIP3"};
    // A negative number would give a negative remainder and so a bad index. For city 3, -5 becomes
    // 5, and 5 % 2 = 1 picks white.
    if (nRandom < 0)
        nRandom = -nRandom;
    if (nPlayMode != 0)
        return kMoney[nRandom % 3];
    const char* apNames[7];
    int n = SignMgr_ConfettiPalette(nCityId, apNames);
    return apNames[nRandom % n];
}

int SignMgr_ConfettiCount(int nPlayMode)
{
    return nPlayMode == 1 ? 60 : 120;
}

CSignMgr::CSignMgr()
{
    Clear();
}

CSignMgr::~CSignMgr()
{
    Term();
}

void CSignMgr::Clear()
{
    m_bActive = false;
    m_dwFinalCommand = 0;
    m_lFinalParam = 0;
    m_bConfetti = false;
}

bool CSignMgr::Init()
{
    // A repeated Init drops a sign still active and its unposted final command.
    Term();
    return true;
}

void CSignMgr::Term()
{
    Clear();
}

void CSignMgr::EndSign()
{
    // The final command is kept, as PostFinalCommand still has to send it.
    m_bActive = false;
}

void CSignMgr::SetFinalCommand(unsigned long dwCommand, long lParam)
{
    m_dwFinalCommand = (DWORD)dwCommand;
    m_lFinalParam = lParam;
}

bool CSignMgr::PostFinalCommand()
{
    if (m_dwFinalCommand == 0)
        return false;
    PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)m_dwFinalCommand, (LPARAM)m_lFinalParam);
    // Cleared after posting, so a second call returns false and the command goes out once.
    m_dwFinalCommand = 0;
    m_lFinalParam = 0;
    return true;
}

bool CSignMgr::OnCommand(int nCommand)
{
    SignCommandAction a = SignMgr_DecideCommand(nCommand, SignMgr_CurrentContext());
    if (a.bMusicUp)
        Sounds_ScaleMusicTrackVolume(100, 5000);
    if (a.dwPostNow)
        PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)a.dwPostNow, (LPARAM)a.lPostParam);
    if (a.bEndSign)
    {
        // This replaces an earlier stored command, even with 0.
        SetFinalCommand(a.dwFinal, a.lFinalParam);
        EndSign();
    }
    return a.bHandled;
}
