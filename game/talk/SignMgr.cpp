/*
 * Holds the one current sign and its confetti, and turns sign commands into what happens next.
 * StartSign creates the sign object, its board and its head. OnCommand gets an action from
 * SignMgr_DecideCommand, stores the final command and calls EndSign, which just drops a flag.
 * SignLogic sees that, fades the board and calls OnSignGone, which posts the stored command;
 * Update deletes the sign object once the board sprite is gone. The confetti and star burst logics
 * at the end move sprites that StartConfetti and DoStarBurst add.
 */
#include "game/talk/SignMgr.h"

#include <cstdio>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsValues.h"
#include "game/core/GameCommands.h"
#include "game/core/GameMgr.h"
#include "game/core/GameStateId.h"
#include "game/levels/LevelMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayIds.h"
#include "game/talk/SignBase.h"
#include "game/talk/SignLogics.h"
#include "game/talk/TalkCommands.h"
#include "game/talk/TalkTestMgr.h"
#include "game/core/Sounds.h"
#include "game/levels/User.h"
#include "game/presentation/Fades.h"
#include "game/talk/TipMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekFuncs/VekFuncSimpProjectileYFlip.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "lib/VekRandom/VekRandom.h"

CSignMgr g_SignMgr;

namespace
{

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
    // An endless game has its own end, whatever the career flags say.
    if (c.nPlayMode == LEVELMODE_ENDLESS)
        return PLAYCMD_ENDLESSDONE;
    // 0 means no final command: the sign still ends, but nothing is posted.
    if (c.nPlayMode != LEVELMODE_CAREER)
        return 0;
    // SIGNCMD_PASS_NOEND shares the rest of this function but can never lead to the campaign end.
    bool bMayEnd = nCommand == SIGNCMD_PASS_CONTINUE;
    // The pairs of flags make this a one-time event: everything is perfect, but the user is not
    // yet marked as having finished that way. The next test does the same for levels merely
    // played.
    if (bMayEnd && c.bAllPerfect && !c.bFinishedPerfect)
        return PLAYCMD_CAMPAIGNEND;
    if (bMayEnd && c.bAllPlayed && !c.bFinished)
        return PLAYCMD_CAMPAIGNEND;
    if (bMayEnd && c.bLastMainLevel)
        return PLAYCMD_CAMPAIGNEND;
    // Example: all levels played and game not finished gives PLAYCMD_CAMPAIGNEND for
    // PASS_CONTINUE, but for PASS_NOEND with bReturnToMap set it gives PLAYCMD_TRAVEL.
    if (c.bReturnToMap)
        return c.bFinished ? PLAYCMD_NEXTLEVEL : PLAYCMD_TRAVEL;
    return PLAYCMD_NEXTLEVEL;
}

} // namespace

// Collects the global state in one place, so SignMgr_DecideCommand depends on its arguments alone.
// The user's progress is asked for the track being played.
SignCommandContext SignMgr_CurrentContext()
{
    SignCommandContext c;
    c.bTalkTester = g_TalkTestMgr.IsActive();
    c.nPlayMode = g_Level.Chosen.nMode;
    c.bReturnToMap = g_PlayScreen.bReturnToMap;
    c.bAllPerfect = g_User.AreAllTrackLevelsPerfect(g_Level.Chosen.nTrack);
    c.bFinishedPerfect = g_User.DidFinishedGamePerfect(g_Level.Chosen.nTrack);
    c.bAllPlayed = g_User.AreAllTrackLevelsPlayed(g_Level.Chosen.nTrack);
    c.bFinished = g_User.DidFinishedGame(g_Level.Chosen.nTrack);
    c.bLastMainLevel = g_Level.Chosen.nLevel == CLevelMgr::GetLastMainLevel(g_Level.Chosen.nTrack);
    return c;
}

// Decides without side effects; OnCommand carries the result out. Cases that break end the sign
// and may leave a final command for after the fade. Cases that return early with dwPostNow leave
// bHandled and bEndSign false, so the sign stays up, as with SIGNCMD_QUIT and its dialog.
SignCommandAction SignMgr_DecideCommand(int nCommand, const SignCommandContext& c)
{
    SignCommandAction a = {};
    // A command outside the sign block yields an empty action, which OnCommand reports as not
    // handled.
    if (nCommand < SIGNCMD_BLOCK_FIRST || nCommand > SIGNCMD_BLOCK_LAST)
        return a;
    // In the talk tester a sign command closes the sign and has no further effect, since dwFinal
    // stays 0.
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
    case SIGNCMD_NEXTLEVEL_A:
    case SIGNCMD_NEXTLEVEL_B: a.dwPostNow = SIGNCMD_NEXTLEVELGLOBE; return a;
    case SIGNCMD_GIFT_CONTINUE:
        a.dwFinal = c.bReturnToMap ? PLAYCMD_TRAVEL : PLAYCMD_NEXTLEVEL;
        break;
    case SIGNCMD_REPLAY:
        a.bMusicUp = true;
        a.dwFinal = PLAYCMD_SETSUBSTATE;
        a.lFinalParam = PLAYSUB_RESET;
        break;
    case SIGNCMD_QUIT: a.dwPostNow = PLAYCMD_QUITDIALOG; return a;
    case SIGNCMD_RATE_CONTINUE: a.dwFinal = PLAYCMD_TRAVEL; break;
    case SIGNCMD_SHIRE:
        a.dwPostNow = GAMECMD_SETSTATE;
        a.lPostParam = SHIRESTATE_ID;
        return a;
    case SIGNCMD_MAINMENU:
        a.dwFinal = GAMECMD_SETSTATE;
        a.lFinalParam = TITLESTATE_ID;
        break;
    case SIGNCMD_PASSPORT: a.dwPostNow = PLAYCMD_PASSPORT; return a;
    // Ends the sign with no final command.
    case SIGNCMD_SHIREINTRO_CONTINUE: break;
    default: return a;
    }
    a.bHandled = a.bEndSign = true;
    // Marks the final commands for which OnCommand adds a veil. PLAYCMD_SETSUBSTATE is used for
    // two purposes, so its parameter decides: a reset counts, going from the intro to play does
    // not.
    a.bLeave = a.dwFinal == PLAYCMD_NEXTLEVEL || a.dwFinal == PLAYCMD_TRAVEL ||
               (a.dwFinal == PLAYCMD_SETSUBSTATE && a.lFinalParam == PLAYSUB_RESET) ||
               a.dwFinal == GAMECMD_SETSTATE;
    return a;
}

// Fills apNames from the front and returns how many entries are valid; the rest are left
// untouched. The caller must provide room for 7. The result is at least 2, so
// SignMgr_ConfettiImageSet can divide by it.
int SignMgr_ConfettiPalette(int nCityId, const char* apNames[7])
{
    static const char* const kCities[9][3] = {
        {kRed, kWhite, kBlue},   {kRed, kWhite, kGreen},  {kRed, kWhite, nullptr},
        {kRed, kYellow, kGreen}, {kRed, kYellow, kWhite}, {kGreen, kWhite, kOrange},
        {kBlack, kRed, kYellow}, {kRed, kWhite, kBlue},   {kBlue, kWhite, nullptr},
    };
    static const char* const kAll[7] = {kRed, kGreen, kBlue, kYellow, kOrange, kWhite, kBlack};
    int n = 0;
    // City ids start at 1, and a nullptr ends a row of two colours: city 3 gives red and white and
    // returns 2. An id outside 1 to 9, such as 0, gets the full set of 7.
    if (nCityId >= 1 && nCityId <= 9)
    {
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
    // The remainder of a negative number would be negative and index before the array.
    if (nRandom < 0)
        nRandom = -nRandom;
    if (nPlayMode != LEVELMODE_CAREER)
        return kMoney[nRandom % 3];
    const char* apNames[7];
    int n = SignMgr_ConfettiPalette(nCityId, apNames);
    // For city 1 and nRandom 209 the remainder by 3 is 2, which picks blue.
    return apNames[nRandom % n];
}

int SignMgr_ConfettiCount(int nPlayMode)
{
    return nPlayMode == LEVELMODE_ENDLESS ? 60 : 120;
}

// Clear does not free a sign, it merely forgets the pointer.
CSignMgr::CSignMgr() : m_pCurSign(nullptr)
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
    m_pCurSign = nullptr;
    m_dwFinalCommand = 0;
    m_lFinalParam = 0;
    m_bConfetti = false;
}

bool CSignMgr::Init()
{
    // A repeated Init first frees the sign of the previous round.
    Term();
    return true;
}

void CSignMgr::Term()
{
    // The order matters: Clear nulls m_pCurSign, so running it first would leak the sign.
    DeleteSign();
    Clear();
}

void CSignMgr::DeleteSign()
{
    // Cleared first: the kind's Term may run logics that ask for the sign.
    CSignBase* p = m_pCurSign;
    m_pCurSign = nullptr;
    delete p;
}

// Refuses a kind out of range and a second sign while one is active. A sign that has ended but is
// still held does not block the call; it is deleted first. Returns true once the board and its
// logic exist.
bool CSignMgr::StartSign(int nKind, DWORD dwDelayMs)
{
    if (nKind < SIGN_INTRO || nKind > SIGN_SHIREINTRO || m_bActive)
        return false;
    DeleteSign();
    m_pCurSign = Sign_Create(nKind, g_Level.Chosen.nLevel);
    // A failed start leaves m_bActive false, so Update can delete the unused object when no board
    // exists.
    if (!m_pCurSign->Init())
        return false;
    m_pCurSign->DrawImage();
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* pBoard =
        pMgr ? pMgr->AddSprite(SIGN_BOARD_ID, 0, -100, SIGN_BOARD_DEPTH, "SignLogic", 0) : nullptr;
    if (!pBoard || !pBoard->GetLogic())
        return false;
    pBoard->GetLogic()->SetTimeDelay(dwDelayMs);
    // SignLogic treats this pointer as an owned curve and deletes it, so it must start as null.
    pBoard->GetLogic()->m_pData1 = nullptr;
    Utils_RemoveSpriteID(SIGN_HEAD_ID, true);
    // Added after the board, because SignPersonLogic removes a head that finds no board.
    pMgr->AddSprite(SIGN_HEAD_ID, 0, 0, SIGN_HEAD_DEPTH, "SignPersonLogic", 0);
    // Undone by EnableAllInput in OnSignGone, so a started sign has to end there for the play bar
    // to work again.
    PlayBar().DisableAllInput();
    SignPeople().EndAdvisorsTalk();
    // Drops a command still stored from an earlier sign, which would otherwise be posted when this
    // one goes.
    m_dwFinalCommand = 0;
    m_lFinalParam = 0;
    m_bActive = true;
    return true;
}

// The board notices the flag when it is in SHOW, so a sign ended while still falling lands first
// and then fades.
void CSignMgr::EndSign()
{
    m_bActive = false;
}

// Called when the board has faded out, or by ForceRemoveSign when there is no time for a fade.
void CSignMgr::OnSignGone()
{
    PostFinalCommand();
    PlayBar().EnableAllInput();
    if (SignPeople().IsTalkTesterActive())
    {
        Utils_RemoveSpriteID(SIGN_RATING_ID, false);
        Utils_RemoveSpriteID(TIPARROW_SPRITE_ID, false);
    }
}

// Takes the sign away without the fade, yet still posts its final command and gives input back
// through OnSignGone. It does nothing once the sign has ended, as the fade-out then finishes the
// job.
void CSignMgr::ForceRemoveSign()
{
    if (!m_bActive || !Utils_ExistSpriteID(SIGN_BOARD_ID))
        return;
    OnSignGone();
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    if (CSprite* pBoard = pMgr ? pMgr->GetSpriteFromID(SIGN_BOARD_ID) : nullptr)
    {
        pBoard->Remove();
        // SIGN_STATE_GONE has no case in SignLogic, so the board cannot reach the end of a fade
        // and call OnSignGone again.
        if (pBoard->GetLogic())
            pBoard->GetLogic()->SetState(SIGN_STATE_GONE);
    }
    Utils_UpdateSpriteLogicFunctionForID(SIGN_BOARD_ID);
    // The sign object goes last, after the board's logic has been run.
    EndSign();
    DeleteSign();
    Utils_RemoveSpriteID(SIGN_RATING_ID, false);
    Utils_RemoveSpriteID(TIPARROW_SPRITE_ID, false);
}

void CSignMgr::Update()
{
    // Waits for the board to vanish, since SignLogic calls into the sign object while the board
    // lives.
    if (m_pCurSign && !m_bActive && !Utils_ExistSpriteID(SIGN_BOARD_ID))
        DeleteSign();
}

// Gives the command for a key press: the first Continue button in this list that exists and is not
// disabled. It works because a button's control id is its command number. Returns 0 when there is
// none.
int CSignMgr::GetKeyCommand() const
{
    CVekGuiMgr* pGui = Sign_GetVekGui();
    if (!m_bActive || !m_pCurSign || !pGui)
        return 0;
    for (int nCommand : {SIGNCMD_INTRO_CONTINUE, SIGNCMD_PASS_CONTINUE, SIGNCMD_GIFT_CONTINUE,
                         SIGNCMD_RATE_CONTINUE, SIGNCMD_SHIREINTRO_CONTINUE})
    {
        CVekGuiCtrl* pCtrl = pGui->GetControlFromID(nCommand);
        if (pCtrl && !pCtrl->IsDisabled())
            return nCommand;
    }
    return 0;
}

int CSignMgr::GetCurSignType() const
{
    return m_pCurSign ? m_pCurSign->GetType() : 0;
}

bool CSignMgr::OnRestore()
{
    if (m_pCurSign)
        m_pCurSign->OnRestore();
    return true;
}

bool CSignMgr::OnScreenChange()
{
    if (m_pCurSign)
        m_pCurSign->OnScreenChange();
    return true;
}

// Only stores the command; it is posted when the board is gone.
void CSignMgr::SetFinalCommand(unsigned long dwCommand, long lParam)
{
    m_dwFinalCommand = (DWORD)dwCommand;
    m_lFinalParam = lParam;
}

bool CSignMgr::PostFinalCommand()
{
    // 0 serves as the mark for no command, and it is set again after posting, so a second call
    // posts nothing and returns false.
    if (m_dwFinalCommand == 0)
        return false;
    PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)m_dwFinalCommand, (LPARAM)m_lFinalParam);
    m_dwFinalCommand = 0;
    m_lFinalParam = 0;
    return true;
}

// Example: SIGNCMD_REPLAY raises the music over 5000 ms, stores PLAYCMD_SETSUBSTATE with
// PLAYSUB_RESET, ends the sign and adds the veil. SIGNCMD_PASSPORT merely posts its command and
// returns false.
bool CSignMgr::OnCommand(int nCommand)
{
    SignCommandAction a = SignMgr_DecideCommand(nCommand, SignMgr_CurrentContext());
    if (a.bMusicUp)
        Sounds_ScaleMusicTrackVolume(100, 5000);
    if (a.dwPostNow)
        PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)a.dwPostNow, (LPARAM)a.lPostParam);
    if (a.bEndSign)
    {
        SetFinalCommand(a.dwFinal, a.lFinalParam);
        EndSign();
    }
    // Nothing of the screen left stays once the sign has faded.
    if (a.bLeave)
        Fades_AddVeil(SIGN_FADEOUT_MS);
    return a.bHandled;
}

// A second call while confetti is on adds nothing and returns true.
bool CSignMgr::StartConfetti()
{
    if (m_bConfetti)
        return true;
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    int n = SignMgr_ConfettiCount(g_Level.Chosen.nMode);
    int nCity = g_LevelMgr.GetCityID();
    for (int i = 0; pMgr && i < n; i++)
    {
        int x = Vek_GetRandom(1, 1023);
        // Waiting place between y 893 and 1068, below y 768. SignConfettiLogic moves the piece
        // above the top when it first runs, but it keeps this x throughout.
        int y = 768 + Vek_GetRandom(125, 300);
        CSprite* p =
            pMgr->AddSprite(SIGN_CONFETTI_ID, x, y, SIGN_CONFETTI_DEPTH, "SignConfettiLogic", 0);
        if (!p || !p->GetLogic())
            continue;
        // 210 values divide evenly by the palette sizes 2, 3 and 7, so the remainder favours no
        // colour. The money sets need just 0 to 2.
        int nPick = g_Level.Chosen.nMode == LEVELMODE_CAREER ? Vek_GetRandom(0, 6 * 5 * 7 - 1)
                                                             : Vek_GetRandom(0, 2);
        p->SetImage(SignMgr_ConfettiImageSet(g_Level.Chosen.nMode, nCity, nPick), 0);
        // Delays between 3500 and 5500 ms spread the pieces out, so they do not start as one line.
        p->GetLogic()->SetTimeDelay(3500 + Vek_GetRandom(0, 2000));
    }
    m_bConfetti = true;
    return true;
}

// Without bRemoveNow the pieces see the flag go down and fade out by themselves within about 500
// ms.
void CSignMgr::EndConfetti(bool bRemoveNow)
{
    if (!m_bConfetti)
        return;
    m_bConfetti = false;
    if (bRemoveNow)
        Utils_RemoveSpriteID(SIGN_CONFETTI_ID, true);
}

bool CSignMgr::ExistConfettiSprites() const
{
    return Utils_ExistSpriteID(SIGN_CONFETTI_ID);
}

// Throws stars in mirrored pairs from the two lower corners. With h 50 and dx -100 the left one
// flies from (-50, 818) to x 924, the right one from (1074, 818) to x 100. Both share the peak and
// the end height, which lies 50 to 150 below the peak.
void CSignMgr::DoStarBurst(int nPairs)
{
    Sounds_SignStarBurstLaunch();
    DWORD t = g_dwGameTime + 250;
    DWORD d = 1250;
    char szName[64];
    for (int i = 0; i < nPairs; i++)
    {
        int h = Vek_GetRandom(25, 100);
        int dx = Vek_GetRandom(-250, 200);
        int apex = Vek_GetRandom(5, 150);
        int y1 = apex + Vek_GetRandom(50, 150);
        std::snprintf(szName, sizeof(szName), "GAME_PARTICLES_STARS_BIGSTAR0%i",
                      Vek_GetRandom(1, 2));
        AddStarBurstSprite(-h, 768 + h, 1024 + dx, y1, SIGN_STAR_DEPTH, apex, t, t + d, szName);
        std::snprintf(szName, sizeof(szName), "GAME_PARTICLES_STARS_BIGSTAR0%i",
                      Vek_GetRandom(1, 2));
        AddStarBurstSprite(1024 + h, 768 + h, -dx, y1, SIGN_STAR_DEPTH, apex, t, t + d, szName);
        // The next pair starts 150 to 300 ms later and flies for 1050 to 1450 ms.
        t += Vek_GetRandom(150, 300);
        d = 1250 + Vek_GetRandom(-200, 200);
    }
}

// Returns nullptr if the sprite or its logic cannot be made. Otherwise the curve belongs to the
// sprite's logic and is deleted by SignStarBurstLogic in LOGICSTATE_REMOVE.
CSprite* CSignMgr::AddStarBurstSprite(int x0, int y0, int x1, int y1, int nDepth, int nApexY,
                                      unsigned long dwStart, unsigned long dwEnd,
                                      const char* pSetName)
{
    CVekFuncSimpProjectileYFlip* pCurve = new CVekFuncSimpProjectileYFlip;
    pCurve->Init_g(768, (int)dwStart + 50, x0, y0, x1, y1, (int)(dwEnd - dwStart), nApexY, true,
                   true);
    int x = x0, y = y0;
    pCurve->GetPos((int)dwStart, x, y);
    CDynamicMgr* pMgr = g_Kel.GetDynamicMgr();
    CSprite* p =
        pMgr ? pMgr->AddSprite(SIGN_STAR_ID, x, y, nDepth, "SignStarBurstLogic", 0) : nullptr;
    if (!p || !p->GetLogic())
    {
        // A refused star frees its curve.
        delete pCurve;
        return nullptr;
    }
    CLogic* l = p->GetLogic();
    l->m_pData1 = pCurve;
    // Start and end time, read back by SignStarBurstLogic from the same slots.
    l->m_aData[66] = (LONG)dwStart;
    l->m_aData[67] = (LONG)dwEnd;
    // An unknown set is skipped and the star stays without one; its logic checks for that before
    // choosing an image.
    if (pSetName && g_Kel.GetImageMgr() && g_Kel.GetImageMgr()->GetImageSet(pSetName))
        p->SetImage(pSetName, 0);
    return p;
}

namespace
{

// Confetti logic slots and steps.
const int kStartY = 3;
const int kEndY = 4;
// The SignShower_ helpers in SignLogics.cpp use their own constants for the fading flag, countdown
// and period, so 15, 68 and 69 must match there.
const int kFading = 15;
const int kFallStart = 66;
const int kFallEnd = 67;
const int kCountdown = 68;
const int kPeriod = 69;
const DWORD kFallSetup = 28001;
const DWORD kFalling = 28002;
const DWORD kStarFlying = 90007;

} // namespace

// Loops a piece through START, kFallSetup and kFalling until the confetti is switched off. From y
// -100 to 900, for example, it passes y 400 at half time. A new height, speed and flipping period
// are drawn for each fall.
int SignConfettiLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    DWORD now = g_dwGameTime;
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetY(Vek_GetRandom(-150, -50));
        l->m_aData[kFading] = 0;
        // A piece whose delay ends after the confetti was switched off is removed before it shows.
        if (!g_SignMgr.IsDoingConfetti())
        {
            p->Remove();
            return 0;
        }
        l->SetState(kFallSetup);
        break;
    case kFallSetup:
        l->m_aData[kFallStart] = (LONG)now;
        l->m_aData[kFallEnd] = (LONG)(now + Vek_GetRandom(2000, 5000));
        l->m_aData[kStartY] = p->GetY();
        l->m_aData[kEndY] = Vek_GetRandom(818, 918);
        l->m_aData[kPeriod] = l->m_aData[kCountdown] = Vek_GetRandom(50, 80);
        l->SetState(kFalling);
        break;
    case kFalling:
    {
        SignShower_StartFadeIfEnded(l);
        DWORD dwEnd = (DWORD)l->m_aData[kFallEnd];
        if (now < dwEnd)
        {
            p->SetY(Utils_ScaleToRange((int)l->m_aData[kFallStart], (int)dwEnd,
                                       (int)l->m_aData[kStartY], (int)l->m_aData[kEndY], (int)now));
            SignShower_StepImage(p, l);
        }
        else
        {
            // A piece that reaches the bottom after the end goes at once, even if its fade is not
            // finished.
            if (!g_SignMgr.IsDoingConfetti())
            {
                p->Remove();
                return 0;
            }
            l->SetState(LOGICSTATE_START);
        }
        break;
    }
    default: break;
    }
    SignShower_Fade(p, l);
    return 0;
}

// Waits hidden until the start time, then flies along the curve while its images and alpha advance
// with the same clock. With 9 images, half time shows image 4 at an alpha of about 127, where 255
// is invisible.
int SignStarBurstLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    CVekFuncSimpProjectileYFlip* pCurve = static_cast<CVekFuncSimpProjectileYFlip*>(l->m_pData1);
    // Also covers a run after LOGICSTATE_REMOVE, which leaves the pointer null.
    if (!pCurve)
        return 0;
    DWORD now = g_dwGameTime;
    int nStart = (int)l->m_aData[66], nEnd = (int)l->m_aData[67];
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        // Needed for the LOGICSTATE_REMOVE case, the place where a flying star's curve is freed.
        p->SetFlag(OBJFLAG_REMOVENOTIFY);
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        l->SetState(LOGICSTATE_WAIT);
        break;
    case LOGICSTATE_WAIT:
        if (now < (DWORD)nStart)
            break;
        l->SetState(kStarFlying);
        // Falls through so the star is placed and drawn in the same run that ends the wait.
        [[fallthrough]];
    case kStarFlying:
    {
        p->ClearDrawFlag(DRAWFLAG_HIDDEN);
        if (CImageSet* pSet = p->GetImageSet())
        {
            if (pSet->GetNumImages() > 0)
                p->SetImage(
                    Utils_ScaleToRange(nStart, nEnd, 0, pSet->GetNumImages() - 1, (int)now));
        }
        p->SetAlphaValue((BYTE)Utils_ScaleToRange(nStart, nEnd, 0, 255, (int)now));
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        int x = p->GetX(), y = p->GetY();
        pCurve->GetPos((int)now, x, y);
        // Ends with the curve, or once the star is more than 500 outside a 1024 by 768 area: 1524
        // is 1024 + 500 and 1268 is 768 + 500. The curve is not deleted here but in
        // LOGICSTATE_REMOVE.
        if (pCurve->AtEnd((int)now) || x < -500 || x > 1524 || y < -500 || y > 1268)
            p->Remove();
        else
        {
            p->SetX(x);
            p->SetY(y);
        }
        break;
    }
    case LOGICSTATE_REMOVE:
        delete pCurve;
        l->m_pData1 = nullptr;
        break;
    default: break;
    }
    return 0;
}
