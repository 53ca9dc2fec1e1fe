/*
 * Runs the title screen: it sets up the town, buttons, logo, ambience and music on entry, advances
 * them at each update, and turns commands into dialogs, play modes and screen changes. Buttons,
 * closed boxes and popped dialogs mostly come back as command ids through OnCommand, whose table
 * picks the handler. Two records hold the shared state: s_Visit is cleared by Init, while s_Run
 * carries timers and counters from one visit to the next. The sprite logics near the end move the
 * logo, clouds and house by game time and are found by the names that TitleState_Register gives
 * them.
 */
#include "game/front/TitleState.h"

#include <cstdio>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsImages.h"
#include "cpp/UtilsSettings.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/UtilsValues.h"
#include "cpp/VekDrawText.h"
#include "game/play/AmbientMgr.h"
#include "game/presentation/CoverSprites.h"
#include "game/core/Dialogs.h"
#include "game/presentation/Fades.h"
#include "game/core/GameCommands.h"
#include "game/core/GameConfig.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/core/GameOptions.h"
#include "game/core/PlayNeighbours.h"
#include "game/talk/TipMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/front/LogoStates.h"
#include "game/presentation/Logics.h"
#include "game/core/MessageBoxState.h"
#include "game/core/MusicLoader.h"
#include "game/play/PlayState.h"
#include "game/core/Sounds.h"
#include "game/core/StateMgr.h"
#include "game/front/TitleTown.h"
#include "game/levels/User.h"
#include "game/front/UserListState.h"
#include "game/front/UserNameState.h"
#include "game/net/TellFriendState.h"
#include "game/presentation/ValueMeter.h"
#include "game/net/WorkingTellAFriendState.h"
#include "game/town/FrameGlobals.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownTypes.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/PageMgr.h"
#include "kel32/Sound.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/DDrawMgr/DirectDrawMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "lib/VekRandom/VekRandom.h"
#include "platform/window/PlatWindow.h"

// UpdatePlots draws an index from 0 to TITLE_NUM_MODELS - 1 into this list, so the list and the
// constant must change together: too many entries do not compile, and too few leave zeros at the
// end that would be drawn as models.
const int gModels[TITLE_NUM_MODELS] = {1,  2,  3,  4,  5,  6,  8,  9,  20, 31,
                                       32, 33, 34, 35, 36, 40, 41, 42, 43, 44};

// A request for one more shake of the logo. TitleLogoLogic takes and clears it only while the logo
// rests, so a request made during the fall or a shake waits until then. Init drops a request left
// from before.
bool g_bTitleShakeLogo = false;
// Joined to g_sExePath by DoExternalLogo2, and used only when g_Config.bDoTitleLogo2 is set and
// the name is a plain file name. An empty name goes straight to the TITLE_LOGO2 tile.
char g_sExternalTitleLogo2[1024] = "titlelogo2.jpg";

namespace
{

// One visit to the title, from its start to its end: cleared at once as it
// starts (s_Visit = {}).
struct TitleVisit
{
    // Milliseconds of this visit, summed from the deltas in OnUpdate. It times the button flash,
    // the tip arrow and the first moment a bad click counts.
    DWORD dwStateTime = 0;
    // Once OnPop sets this, OnUpdate returns at once, so town, buttons and timers stand still
    // until the next Init clears the record.
    bool bExitingToScoreName = false;
    // Set by TitleHouseLogic once the house has landed, and reported by DrawHouse.
    bool bDrawHouse = false;
    bool bHouseRising = false;
    // Dormant (written, never read).
    DWORD dwShakeTimer = 500;
    bool bDidButtonFlash = false;
    bool bDidTipArrow = false;
    // Dormant (written, never read).
    bool bMusicPlayed = false;
    // The pictures nothing used gave their pixels up since the title started.
    bool bPicturesDropped = false;
} s_Visit;

// The screen's controls, made again at each visit.
CVekGuiMgr s_Gui;

// What outlives the visits, for the whole run: when the title music starts
// again (0: it does not), UpdatePlots' countdowns and draws, the e-mail step
// taken once, the restarts counted. Cleared at once by TitleState_ForgetRun
// (s_Run = {}).
struct TitleRun
{
    // A point in game time, unlike the countdowns below. OnUpdate sets it to 0 after starting the
    // music, so one setting starts the loop once.
    DWORD dwMusicRestartTime = 5000;
    // The countdowns below are milliseconds left. Their different starting values keep the town's
    // actions from all coming due together at the first visit.
    DWORD dwConstructWaitTimer = 2000;
    DWORD dwDemolishWaitTimer = 5000;
    DWORD dwLandscapeWaitTimer = 1000;
    DWORD dwSellWaitTimer = 1000;
    DWORD dwAniWaitTimer = 3000;
    DWORD dwGlowWaitTimer = 3000;
    // Both generators get their range at the first draw, guarded by IsInitialized, and keep it
    // over later visits.
    CVekRandom hrConstructs{nullptr};
    CVekRandom hrAmbs{nullptr};
    // Set before EmailStep looks at anything else, so the step is spent even when it finds nothing
    // to do.
    bool bEmailOneShot = false;
    // Lives here and not in s_Visit because it must survive the restarts it counts.
    int nCounter = 0;
} s_Run;

const int kButtonFlags = VEKGUI_HOVERHILITE | VEKGUI_HOVERSOUND;
const int kSpecialFlags = kButtonFlags | VEKGUI_FADEIN;
const int kButtonDepth = 10;
const int kSpecialDepth = 9999;
// What the no-sender command switches to: no screen has this id, so the
// state manager refuses the switch and the title stays.
const int kNoScreenStateId = 20;

// Logo sprite.
const int kLogoX = 500;
// The logo starts above the screen and drops to its rest: from -210 to 165 is 375 pixels in
// kLogoFallMs, on average half a pixel per millisecond.
const int kLogoTop = -210;
const int kLogoRest = 165;
const LONG kLogoFallMs = 750;
// States of the logo's logic. It goes from LOGICSTATE_START to falling, shaking and then resting,
// and a request in g_bTitleShakeLogo sends it from resting back to shaking.
enum
{
    kLogoResting = 5,
    kLogoFalling = 15,
    kLogoShaking = 5123,
};
// Indexes into a logic's m_aData, shared by the logo and the house. kSlotShake differs between
// them: for the logo it is the shake time left, for the house the game time of its last sideways
// jolt. Only the house uses kSlotX.
const int kSlotStart = 0;
const int kSlotEnd = 1;
const int kSlotShake = 2;
const int kSlotX = 3;

// Gives null for a null object as well as for one that is not a sprite, so the logics need a
// single test.
CSprite* AsSprite(CDynamic* pObj)
{
    return dynamic_cast<CSprite*>(pObj);
}

// Null when there is no image manager or no such set. Callers also use it to ask whether a picture
// exists before they build something on it.
CImageSet* FindSet(const char* pName)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages ? pImages->GetImageSet(pName) : nullptr;
}

// A live sprite with the id (one marked for removal does not count).
bool ExistSprite(DWORD dwId)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!pMgr)
        return false;
    CDynamicWalk walk(pMgr, true);
    while (CDynamic* p = walk.Next())
        if (p->GetID() == dwId && !p->IsFlagSet(OBJFLAG_REMOVE))
            return true;
    return false;
}

// Goes on past the first match, so every sprite with the id is told to leave.
void RemoveSprites(DWORD dwId)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!pMgr)
        return;
    CDynamicWalk walk(pMgr, true);
    while (CDynamic* p = walk.Next())
        if (p->GetID() == dwId)
            p->Remove();
}

// Queues the command instead of running it inside the caller, so a handler finishes its own work
// before the next command is taken. lParam carries the command's detail, such as a state id or the
// pressed button.
void Post(unsigned long dwId, long lParam = 0)
{
    PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)dwId, (LPARAM)lParam);
}

// Nothing is pushed while the state manager holds a saved state. The result is false both then and
// when the push itself fails.
bool PushDialog(unsigned nState)
{
    return !g_StateMgr.ExistSaveState() && g_StateMgr.PushState(nState, 0, nullptr, 0);
}

// A sprite button; false (deleted) when it could not be made or added.
bool AddButton(int nId, int x, int y, int z, int nCommand, const char* pSet, int nFlags)
{
    auto* p = new CVekGuiKel32SpriteButtonCtrl;
    // A failed Init skips AddControl, so a control that reaches the delete below has not been
    // taken by s_Gui. After success the manager holds it and it must not be deleted here.
    if (!p->Init(nId, x, y, z, nCommand, &g_Kel, pSet, nFlags) || !s_Gui.AddControl(p, true))
    {
        delete p;
        return false;
    }
    return true;
}

// The idle and bad-click tip arrow.
void AddTipArrow(int x, int y)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* p =
        pMgr ? pMgr->AddSprite(TIPARROW_SPRITE_ID, x, y, 2210, "TipArrowLogic", 0) : nullptr;
    if (!p)
        return;
    p->SetDrawFlag(DRAWFLAG_HIDDEN);
    p->SetImage("GAME_POPUPS_ARROWS_DIR3", 0);
    // The direction must agree with the DIR3 picture set above.
    p->GetLogic()->m_aData[TIPARROW_SLOT_DIR] = 3;
    p->GetLogic()->m_aData[TIPARROW_SLOT_STAY] = 1;
}

// Cuts the title track off without a fade that can be heard, and does nothing if the sound is not
// there. It leaves g_bIsPlayingTitleMusic alone, so each caller must set that flag to match.
void StopTitleMusicNow()
{
    CSoundMgr* pSounds = Utils_KelSoundMgr();
    if (CSound* p = pSounds ? pSounds->GetSound("MUSIC_TITLE") : nullptr)
    {
        p->FadeBufVolume(0, 0, 1);
        p->Stop();
    }
}

// Picks the background sound by the town's theme, which is why Init calls it after
// g_TitleMapMgr.Init. Case does not matter in the comparison, and a theme that matches none of the
// three starts no track.
void StartAmbience()
{
    g_AmbientMgr.Init(g_Options.nMusicVolume);
    const char* pTheme = g_TitleMapMgr.GetTheme();
    if (_stricmp(pTheme, "normal") == 0)
    {
        if (!s_Run.hrAmbs.IsInitialized())
            s_Run.hrAmbs.Init(1, 3);
        static const char* const kTracks[][2] = {{"AMBIENTS_BIRDSINPARK", "BIRDSINPARK"},
                                                 {"AMBIENTS_BURBBIRDS", "BURBBIRDS"},
                                                 {"AMBIENTS_COUNTRYBIRDS", "COUNTRYBIRDS"}};
        // The draw is from 1 to 3 and the table counts from 0: a draw of 2 plays row 1, the
        // BURBBIRDS track.
        const int n = s_Run.hrAmbs.GetUniqueValue(1, true);
        g_AmbientMgr.PlayAmbientTrack(kTracks[n - 1][0], kTracks[n - 1][1], 1000);
    }
    else if (_stricmp(pTheme, "Night") == 0)
        g_AmbientMgr.PlayAmbientTrack("AMBIENTS_NIGHT", "NIGHT", 1000);
    else if (_stricmp(pTheme, "Snow") == 0)
        g_AmbientMgr.PlayAmbientTrack("AMBIENTS_SNOW", "SNOW", 1000);
}

// The negative results are the level numbers that Init hands to CreateCoverSpritesForLevel. A
// theme other than night or snow gets -1, the normal one included.
int CoverLevelForTheme(const char* pTheme)
{
    if (_stricmp(pTheme, "night") == 0)
        return -3;
    if (_stricmp(pTheme, "snow") == 0)
        return -2;
    return -1;
}

// Acts at most once until TitleState_ForgetRun, and not at all once the address has been posted.
// With no address and no dialog yet it asks for one, with an address it submits it, and with an
// empty address after the dialog it does nothing.
void EmailStep()
{
    if (!g_Config.bDoEmailCapture || s_Run.bEmailOneShot)
        return;
    s_Run.bEmailOneShot = true;
    if (g_EmailCapture.bPosted)
        return;
    if (!g_EmailCapture.sEmail[0] && !g_EmailCapture.bDidDialog)
    {
        // Blocks the calling thread for a third of a second before the dialog is asked for, so
        // nothing on this thread moves meanwhile.
        Sleep(333);
        Post(GAMECMD_EMAILCAPTURE);
        g_EmailCapture.bDidDialog = true;
    }
    else if (g_EmailCapture.sEmail[0])
        Post(GAMECMD_EMAILEXIT, MSGBOX_SUBMIT);
}

bool EndlessUnlocked(int nLevel)
{
    return g_User.GetLevelStatus(LEVELTRACK_CAREER, nLevel) >= 2;
}

CVekGameState* MakeTitleState()
{
    return new CTitleState;
}

} // namespace

CVekGuiMgr& CTitleState::GetGuiMgr()
{
    return s_Gui;
}

unsigned long CTitleState::GetStateTime()
{
    return s_Visit.dwStateTime;
}

// Longer names get smaller text: each limit passed takes 100 off. A name of 14 letters keeps 1800,
// 15 gives 1700, 21 gives 1600, and from 25 on it stays at 1500.
int CTitleState::UserTextSize(int nNameLength)
{
    int n = 1800;
    for (int nLimit : {14, 20, 24})
        if (nNameLength > nLimit)
            n -= 100;
    return n;
}

// Places the top of the right-hand column so that its last button stays at the same height. One
// button starts at 445 + 37 * 3 = 556; two start at 519, which puts the second at 556 again. No
// buttons give 0.
int CTitleState::SpecialColumnY(int nButtons)
{
    return nButtons > 0 ? 445 + 37 * (4 - nButtons) : 0;
}

bool CTitleState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    // The busy cursor covers the base setup and is put back on both ways out, so a failed Init
    // does not leave it on screen.
    plat::SetCursorShape(plat::kCursorWatch);
    if (!CBaseState::Init(nId, nFlags, pData, nLen))
    {
        plat::SetCursorShape(plat::kCursorArrow);
        return false;
    }
    plat::SetCursorShape(plat::kCursorArrow);
    // The screen's flags.
    s_Visit = {};
    g_bTitleShakeLogo = false;
    g_Level.Chosen.nLevel = 1;
    g_Level.nStartLevel = 1;
    g_bGameActive = false;
    // The title town.
    Town_SetEngine(&g_Kel);
    // The argument tells the town whether the right-hand column will hold a button. The town must
    // exist before the ambience and the cover sprites below ask for its theme.
    g_TitleMapMgr.Init(g_Config.bMoreGamesButton || g_Config.bTellFriendButton);
    AddGuiControls();
    // The logo.
    if (CDynamicMgr* pMgr = Utils_KelDynamicMgr())
        if (CSprite* p = pMgr->AddSprite(EFFECT_SPRITE_ID, 0, 0, 99999, "TitleLogoLogic", 0))
            p->GetLogic()->SetTimeDelay(500);
    StartAmbience();
    // The cover sprites of the town's theme.
    CreateCoverSpritesForLevel(6, CoverLevelForTheme(g_TitleMapMgr.GetTheme()));
    // The town's picture is laid over clean pages, not the screen before.
    if (GameKel_FillWork(0, 0, 1024, 768, 0) && g_Kel.GetPageMgr())
        g_Kel.GetPageMgr()->CopyWorkPageToBackPage();
    // Must come before DrawMainObjects: it copies the external picture into image 1 of
    // TITLE_SCREENS, which is the ground tile drawn for an empty town.
    DoExternalScreen();
    DrawMainObjects();
    Fades_DoRandomTransition(750);
    Vek_ForceShowCursor();
    // The title music, unless it already plays.
    if (!g_bIsPlayingTitleMusic)
    {
        // Whatever plays now is stopped over 750 ms, and OnUpdate starts the title loop later: at
        // game time 10000 the start is set to 13500.
        Sounds_StopMusicTrack(750);
        s_Run.dwMusicRestartTime = g_dwGameTime + 3500;
    }
    // Must follow AddGuiControls, which empties s_Gui first and would take these buttons away
    // again.
    AddSpecialButtons();
    EmailStep();
    return true;
}

void CTitleState::Term()
{
    // An id of -1 marks a state with nothing set up, so Term leaves the shared town, ambience and
    // controls untouched.
    if (m_nId == (unsigned)-1)
        return;
    CBaseState::Term();
    g_AmbientMgr.Term();
    g_TitleMapMgr.Term();
    CreateCoverSpritesForLevel(0, 0);
    // The engine may already be gone when the state ends, so it and each of its managers are
    // tested before use.
    if (g_Kel.IsValid())
    {
        if (CDynamicMgr* pMgr = g_Kel.GetDynamicMgr())
            pMgr->RemoveAll();
        if (CFixedMgr* pFixed = g_Kel.GetFixedMgr())
            pFixed->RemoveAll();
    }
    s_Gui.Term();
    Clear();
}

void CTitleState::Clear()
{
    if (g_Kel.IsValid())
        if (CDynamicMgr* pMgr = g_Kel.GetDynamicMgr())
            pMgr->RemoveAll();
    CBaseState::Clear();
}

// Decides whether the next title visit starts the music afresh. Going to the scores or back to the
// title keeps the flag, so Init lets the track run on; other screens clear it and Init schedules a
// new start. Leaving is never refused.
bool CTitleState::OnExit(unsigned nNextId)
{
    if (g_Kel.IsValid() && nNextId != SCORES_STATE_ID && nNextId != TITLESTATE_ID)
        g_bIsPlayingTitleMusic = false;
    return true;
}

// Builds the bottom row from nothing, so it can be called again at any time; OnUpdate does so when
// it finds no controls. Buttons that are looked up or removed later carry their command as id, the
// others carry 0.
void CTitleState::AddGuiControls()
{
    s_Gui.Term();
    s_Gui.Init(g_hWnd, nullptr);
    // Skips a button whose picture set is missing, so the screen comes up without it.
    auto verified = [](int nId, int x, int y, int nCommand, const char* pSet)
    {
        if (FindSet(pSet))
            AddButton(nId, x, y, kButtonDepth, nCommand, pSet, kButtonFlags);
    };
    verified(TITLECMD_PLAYCAREER, 243, 691, TITLECMD_PLAYCAREER, "TITLE_BUTTONS_PLAYCAREER");
    // Either form of the endless button takes the same place. The locked one sends its own
    // command, which only opens a notice.
    if (EndlessUnlocked(3))
        AddButton(TITLECMD_PLAYENDLESS, 780, 691, kButtonDepth, TITLECMD_PLAYENDLESS,
                  "TITLE_BUTTONS_PLAYENDLESS", kButtonFlags);
    else
        verified(TITLECMD_ENDLESSLOCKED, 780, 691, TITLECMD_ENDLESSLOCKED,
                 "TITLE_BUTTONS_PLAYENDLESS_LOCKED");
    // Options and exit stand evenly around x 512: 72 pixels to each side normally, giving 440 and
    // 584, or 132 with the premium button between them, giving 380 and 644.
    verified(0, g_Config.bPremium ? 380 : 440, 722, GAMECMD_OPTIONS, "TITLE_BUTTONS_OPTIONS");
    if (g_Config.bPremium)
        verified(0, 512, 722, TITLECMD_PREMIUM, "TITLE_BUTTONS_PREMIUMCONTENT");
    verified(0, g_Config.bPremium ? 644 : 584, 722, GAMECMD_QUIT, "TITLE_BUTTONS_EXIT");
    verified(0, 512, 662, TITLECMD_CHANGEPROFILE, "TITLE_BUTTONS_CHANGEPROFILE");
    // With both settings on, the two logos are real buttons. Otherwise the same pictures are put
    // at the same places as plain sprites outside s_Gui, so they show but send no command.
    if (g_Config.bMoreGamesButton && g_Config.bVekorraButton)
    {
        verified(0, 935, 664, GAMECMD_MOREGAMES2, "TITLE_BUTTONS_VEKORRA");
        verified(0, 935, 712, GAMECMD_STUDIOSITE, "TITLE_BUTTONS_MOSSCOVE");
        return;
    }
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    const struct
    {
        int y;
        const char* pSet;
    } logos[] = {{664, "TITLE_BUTTONS_VEKORRA"}, {712, "TITLE_BUTTONS_MOSSCOVE"}};
    for (const auto& l : logos)
        if (CSprite* p =
                pMgr ? pMgr->AddSprite(0, 935, l.y, kButtonDepth, "DoNothing", 0) : nullptr)
            p->SetImage(l.pSet, 1);
}

// Called after the profile dialogs, since another user may have other levels unlocked. It swaps
// the endless button for its locked form or back.
void CTitleState::UpdateGuiAfterUserDialog()
{
    const bool bUnlocked = EndlessUnlocked(1);
    // If the open button is present exactly when it should be, there is nothing to swap and the
    // controls keep their state.
    if ((s_Gui.GetControlFromID(TITLECMD_PLAYENDLESS) != nullptr) == bUnlocked)
        return;
    // Either form may be on screen, so both ids are cleared before one is added.
    s_Gui.RemoveControl(TITLECMD_PLAYENDLESS);
    s_Gui.RemoveControl(TITLECMD_ENDLESSLOCKED);
    if (bUnlocked)
        AddButton(TITLECMD_PLAYENDLESS, 780, 691, kButtonDepth, TITLECMD_PLAYENDLESS,
                  "TITLE_BUTTONS_PLAYENDLESS", kButtonFlags);
    else
        AddButton(TITLECMD_ENDLESSLOCKED, 780, 691, kButtonDepth, TITLECMD_ENDLESSLOCKED,
                  "TITLE_BUTTONS_PLAYENDLESS_LOCKED", kButtonFlags);
}

void CTitleState::AddSpecialButtons()
{
    // The count fixes where the column starts. With both buttons they stand at y 519 and 556 and
    // wait 1250 and 1500 ms.
    const int n = (g_Config.bMoreGamesButton ? 1 : 0) + (g_Config.bTellFriendButton ? 1 : 0);
    if (n == 0)
        return;
    int x = 945, y = SpecialColumnY(n);
    DWORD dwDelay = 1250;
    auto add = [&](int nId, const char* pSet, int xAt, int yAt)
    {
        if (AddButton(nId, xAt, yAt, kSpecialDepth, nId, pSet, kSpecialFlags))
        {
            auto* pCtrl = static_cast<CVekGuiKel32SpriteButtonCtrl*>(s_Gui.GetControlFromID(nId));
            if (CDynamic* pSprite = pCtrl ? pCtrl->GetSprite() : nullptr)
            {
                // Hidden and held back, so the button does not show at full strength before its
                // fade-in begins.
                pSprite->SetDrawFlag(DRAWFLAG_HIDDEN);
                pSprite->GetLogic()->SetTimeDelay(dwDelay);
            }
        }
        // Delay and height move on even if the button could not be made, so the next one keeps its
        // turn and place. The height follows the position really used: a configured y of 300 puts
        // the next button at 337, while its x stays 945.
        dwDelay += 250;
        y = yAt + 37;
    };
    // A configured coordinate of 0 means the default place, for x and y separately.
    if (g_Config.bMoreGamesButton)
        add(GAMECMD_MOREGAMES, "TITLE_BUTTONS_TITLEMOREGAMES",
            g_Config.nMoreGamesButtonX ? g_Config.nMoreGamesButtonX : x,
            g_Config.nMoreGamesButtonY ? g_Config.nMoreGamesButtonY : y);
    if (g_Config.bTellFriendButton)
        add(TITLECMD_TELLFRIEND, "TITLE_BUTTONS_TITLETELLFRIEND", x, y);
}

// One step of the whole screen. Several command handlers also call it before they open a dialog or
// change screens, so it must stay usable outside the regular update.
bool CTitleState::OnUpdate()
{
    if (s_Visit.bExitingToScoreName)
        return true;
    s_Visit.dwStateTime += g_dwDeltaTime;
    g_TitleMapMgr.Update();
    UpdatePlots();
    g_AmbientMgr.Update();
    if (s_Gui.GetNumControls() == 0)
        AddGuiControls();
    if (!g_bIsPlayingTitleMusic && s_Run.dwMusicRestartTime &&
        g_dwGameTime >= s_Run.dwMusicRestartTime)
    {
        PlayMusicLoop();
        s_Run.dwMusicRestartTime = 0;
    }
    // After 20 seconds without leaving the title, the career button is made to flash, once per
    // visit.
    if (!s_Visit.bDidButtonFlash && s_Visit.dwStateTime > 20000)
    {
        s_Visit.bDidButtonFlash = true;
        if (CVekGuiCtrl* p = s_Gui.GetControlFromID(TITLECMD_PLAYCAREER))
            p->SetFlashing(10000, 250);
    }
    // The flag is set only when the arrow is really due: if a bad-click arrow is up at 45 seconds,
    // the hint waits for the first update after that one is gone.
    if (!s_Visit.bDidTipArrow && s_Visit.dwStateTime > 45000 && !ExistSprite(TIPARROW_SPRITE_ID))
    {
        s_Visit.bDidTipArrow = true;
        AddTipArrow(185, 650);
    }
    s_Gui.Update();
    s_Gui.Draw(false);
    UpdateKel32();
    // Once the title shows, pictures loaded but not used yet free their
    // pixels until first used.
    if (!s_Visit.bPicturesDropped)
    {
        s_Visit.bPicturesDropped = true;
        if (CDirectDrawMgr* pMgr = Utils_KelDirectDrawMgr())
            pMgr->DropPristinePictures();
    }
    return true;
}

void CTitleState::UpdatePlots()
{
    CTitleMapMgr& town = g_TitleMapMgr;
    // Once the countdown has run out there is a 25 percent chance to build; a miss waits another
    // second. If no plot fits or the job is refused, the countdown stays run out and the next
    // update tries again.
    if (Utils_UpdateCountdownTimer(s_Run.dwConstructWaitTimer, 0, g_dwDeltaTime))
    {
        if (!Vek_IsRandomChance(25))
            s_Run.dwConstructWaitTimer = 1000;
        else if (CTitleMapPlot* p = town.GetRandomPlotEx(PLOTSTATE_NORMAL, OWNER_PLAYER, 0))
        {
            if (!s_Run.hrConstructs.IsInitialized())
                s_Run.hrConstructs.Init(0, TITLE_NUM_MODELS - 1);
            const int i = s_Run.hrConstructs.GetUniqueValue(0, true);
            if (p->StartConstructJob(gModels[i]))
                s_Run.dwConstructWaitTimer = 3000;
        }
    }
    if (Utils_UpdateCountdownTimer(s_Run.dwDemolishWaitTimer, 0, g_dwDeltaTime))
    {
        if (!Vek_IsRandomChance(20))
            s_Run.dwDemolishWaitTimer = 1000;
        else if (CTitleMapPlot* p =
                     town.GetRandomHouseOrBuildingPlot(PLOTSTATE_NORMAL, OWNER_PLAYER))
        {
            // With at most one empty plot left, the next demolition may come after 2 seconds
            // instead of 4, so a nearly full town soon has room to build again.
            if (p->StartDemolishJob())
                s_Run.dwDemolishWaitTimer = town.GetNumEmptyPlots() <= 1 ? 2000 : 4000;
        }
    }
    // A step of the show: once its countdown runs out, by chance a player plot
    // in the state that has stood long enough acts and the countdown
    // restarts; a draw that fails waits a second.
    struct ShowStep
    {
        // A pointer to a member, not to a variable, so a row names its countdown in s_Run and two
        // rows can name the same one.
        DWORD TitleRun::*pTimer;
        int nChance;
        int nState;
        DWORD dwStood;
        bool (*pfnAct)(CTitleMapPlot* p);
        DWORD dwNext;
    };
    static const ShowStep kSteps[] = {
        {&TitleRun::dwLandscapeWaitTimer, 15, PLOTSTATE_NORMAL, 2000,
         [](CTitleMapPlot* p)
         {
             // Returning false keeps the countdown run out, so the step rolls again at the next
             // update, perhaps for another plot.
             if (p->GetHouse()->IsLandscaped())
                 return false;
             p->StartLandscapeJob();
             return true;
         },
         4000},
        {&TitleRun::dwSellWaitTimer, 15, PLOTSTATE_NORMAL, 3000,
         [](CTitleMapPlot* p)
         {
             p->SetState(PLOTSTATE_FORSALE);
             return true;
         },
         7000},
        // The buy step shares the sell step's countdown.
        {&TitleRun::dwSellWaitTimer, 25, PLOTSTATE_FORSALE, 3000,
         [](CTitleMapPlot* p)
         {
             p->DoBuy();
             return true;
         },
         5000},
        {&TitleRun::dwAniWaitTimer, 25, PLOTSTATE_NORMAL, 5000,
         [](CTitleMapPlot* p)
         {
             p->DoCollectRentAni();
             return true;
         },
         7500},
        {&TitleRun::dwGlowWaitTimer, 15, PLOTSTATE_NORMAL, 1000,
         [](CTitleMapPlot* p)
         {
             p->DoUpgradeAni();
             return true;
         },
         7500},
    };
    for (const ShowStep& step : kSteps)
    {
        // A reference, so the values set below land in s_Run itself. The sell and buy rows both
        // count the shared timer down in one pass, and their order in the table matters: buy sees
        // what sell has just set.
        DWORD& dwTimer = s_Run.*step.pTimer;
        if (!Utils_UpdateCountdownTimer(dwTimer, 0, g_dwDeltaTime))
            continue;
        if (!Vek_IsRandomChance(step.nChance))
            dwTimer = 1000;
        else if (CTitleMapPlot* p = town.GetRandomPlotEx(step.nState, OWNER_PLAYER, 1))
        {
            // The standing time is tested first because the action changes the plot. If either
            // fails, the countdown is left run out, without the one-second wait of a missed
            // chance.
            if (p->GetStateTime() > step.dwStood && step.pfnAct(p))
                dwTimer = step.dwNext;
        }
    }
}

// Mode and track are set before anything is posted or pushed, because Continue and the save
// warning's answer read them later.
void CTitleState::PlayCareer()
{
    OnUpdate();
    g_Level.Chosen.nMode = LEVELMODE_CAREER;
    g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
    // A player who has not got past the first level and has no valid career save goes straight to
    // the globe; there is nothing to continue, so the mode dialog is skipped.
    if (g_User.GetLevelStatus(LEVELTRACK_CAREER, 1) <= 1 &&
        !g_GameMgr.ExistValidSaveFile(LEVELTRACK_CAREER))
        Post(GAMECMD_SETSTATE, GLOBESTATE_ID);
    else
        PushDialog(MODE_STATE_ID);
}

void CTitleState::PlayEndless()
{
    OnUpdate();
    g_Level.Chosen.nMode = LEVELMODE_ENDLESS;
    g_Level.Chosen.nTrack = LEVELTRACK_ENDLESS;
    PushDialog(MODE_STATE_ID);
}

// nBox is the id given when the box was opened, and the answer is read from the message box's
// static field. It must be read before another box can overwrite it.
void CTitleState::OnBoxClosed(long nBox)
{
    const int nButton = CMessageBoxState::m_nButtonPressed;
    switch (nBox)
    {
    case TITLEBOX_DELETEPROFILE:
        if (nButton == MSGBOX_YES)
        {
            // The order matters: g_User still supplies the id of the profile to delete, is then
            // emptied, and only afterwards is a new default user chosen and the settings written.
            g_UserMgr.DeleteUser(g_User.GetGuid());
            g_User.Term();
            g_UserMgr.UpdateDefaultUser();
            g_GameMgr.WriteSettings();
        }
        // Posted for yes and no alike, so the player returns to the profile list either way.
        Post(TITLECMD_CHANGEPROFILE);
        break;
    case TITLEBOX_PROFILENOTICE: Post(TITLECMD_CHANGEPROFILE); break;
    case TITLEBOX_SAVEWARNING:
        if (nButton != MSGBOX_YES)
            break;
        // Career opens the level screen over the title at the highest unlocked level, while
        // endless replaces the title.
        if (g_Level.Chosen.nMode == LEVELMODE_CAREER)
        {
            g_Level.Chosen.nLevel = g_User.GetHighestUnlockedLevel(LEVELTRACK_CAREER);
            Post(GAMECMD_PUSHSTATE, LEVELSTATE_ID);
        }
        else
            Post(GAMECMD_SETSTATE, ENDLESS_STATE_ID);
        break;
    case TITLEBOX_NEWGAME: g_GameMgr.OnCommand(0, GAMECMD_NEWGAME, 0); break;
    case TITLEBOX_CONTINUE:
        if (nButton == MSGBOX_CONTINUEGAME)
            Post(TITLECMD_CONTINUE);
        else if (nButton == MSGBOX_NEWGAME)
            Post(TITLECMD_NEWGAMEUNHANDLED);
        break;
    default: break;
    }
}

void CTitleState::Continue()
{
    OnUpdate();
    // The save is looked up again when the command arrives; without a valid one the only answer is
    // the bad-click sound.
    if (g_GameMgr.ExistValidSaveFile(g_Level.Chosen.nTrack))
        g_GameMgr.OnCommand(0, GAMECMD_CONTINUE, g_Level.Chosen.nMode);
    else
        Sounds_BadClick();
}

// A refused new or delete shows a notice whose closing posts TITLECMD_CHANGEPROFILE, which opens
// the list again. Other buttons just bring the endless button in line with the chosen user.
void CTitleState::OnListClosed(long nButton)
{
    if (nButton == USERLIST_NEW)
    {
        if (g_UserMgr.IsFull())
            Dlg_DoVkfMessage("VIS_USER_MGR_FULL", false, TITLEBOX_PROFILENOTICE);
        else
            CUserNameState::Do(true);
    }
    else if (nButton == USERLIST_DELETE)
    {
        // The last profile cannot be deleted, so there is one left to become the default.
        if (g_UserMgr.GetNumUsers() <= 1)
            Dlg_DoVkfMessage("VIS_USER_MGR_ONE", false, TITLEBOX_PROFILENOTICE);
        else
        {
            // A data text used as a format: the checked formatter, one name.
            char szBody[256];
            if (vkfsprintf(szBody, "VIS_BODY_DELETE_USER", g_User.GetName()) > 0)
            {
                // Must come right before the box it is meant for, since it marks the next one
                // opened.
                CMessageBoxState::SetNextDestructive();
                Dlg_DoRawYesNoWithTitleImage("GAME_MESSAGEBOXHEADERS_DELETEPROFILE", szBody, false,
                                             TITLEBOX_DELETEPROFILE);
            }
        }
    }
    else
        UpdateGuiAfterUserDialog();
}

// Only every third call restarts the title: calls 3, 6 and 9 act and those between do nothing.
void CTitleState::Restart()
{
    if (++s_Run.nCounter % 3 == 0)
    {
        StopTitleMusicNow();
        // OnExit keeps this flag when the next screen is the title, so it is cleared by hand;
        // otherwise Init would take the stopped music as still playing and schedule no start.
        g_bIsPlayingTitleMusic = false;
        Post(GAMECMD_SETSTATE, TITLESTATE_ID);
    }
}

bool CTitleState::OnCommand(unsigned short, unsigned long dwId, long lParam)
{
    using Handler = void (*)(CTitleState & t, long lParam);
    // The handlers are lambdas without captures, so they fit a plain function pointer and the
    // table can be built once; each gets the live state as its first argument.
    static const struct
    {
        unsigned long dwId;
        Handler pfn;
    } kHandlers[] = {
        {TITLECMD_PLAYCAREER, [](CTitleState& t, long) { t.PlayCareer(); }},
        {TITLECMD_PLAYENDLESS, [](CTitleState& t, long) { t.PlayEndless(); }},
        {TITLECMD_ENDLESSLOCKED,
         [](CTitleState&, long)
         {
             Dlg_DoVkfMessageWithTitleImage("GAME_MESSAGEBOXHEADERS_CASUALLOCKED",
                                            "VIS_ENDLESS_LOCKED_BODY", false, GAMEBOX_NOTICE);
         }},
        {GAMECMD_OPTIONS,
         [](CTitleState& t, long)
         {
             t.OnUpdate();
             PushDialog(OPTIONS_STATE_ID);
         }},
        {MSGBOX_CLOSED, [](CTitleState& t, long l) { t.OnBoxClosed(l); }},
        {TITLECMD_PREMIUM, [](CTitleState&, long) { PushDialog(PREMIUM_STATE_ID); }},
        {TITLECMD_CONTINUE, [](CTitleState& t, long) { t.Continue(); }},
        {TITLECMD_NAMECLOSED,
         [](CTitleState& t, long l)
         {
             // Cancel goes back to the list. A full user list refreshes the buttons and shows the
             // notice that leads back there, and any other result only refreshes the buttons.
             if (l == MSGBOX_CANCEL)
                 CUserListState::Do(true);
             else if (l == USERNAME_FULL)
             {
                 t.UpdateGuiAfterUserDialog();
                 Dlg_DoVkfMessage("VIS_USER_MGR_FULL", false, TITLEBOX_PROFILENOTICE);
             }
             else
                 t.UpdateGuiAfterUserDialog();
         }},
        {TITLECMD_LISTCLOSED, [](CTitleState& t, long l) { t.OnListClosed(l); }},
        {TITLECMD_CHANGEPROFILE,
         [](CTitleState& t, long)
         {
             t.OnUpdate();
             g_UserMgr.UpdateDefaultUser();
             CUserListState::Do(true);
         }},
        {TITLECMD_NOSENDER,
         [](CTitleState& t, long)
         {
             t.OnUpdate();
             Post(GAMECMD_SETSTATE, kNoScreenStateId);
         }},
        {TITLECMD_SAVEWARNING,
         [](CTitleState&, long)
         {
             // Recorded before the question is put, so the warning counts as given whatever the
             // answer is.
             g_User.SetDidSaveGameWarning();
             CMessageBoxState::SetNextDestructive();
             Dlg_DoVkfYesNoWithTitle("VIS_SAVE_GAME_WARNING_TITLE", "VIS_SAVE_GAME_WARNING_BODY",
                                     false, TITLEBOX_SAVEWARNING);
         }},
        {TITLECMD_TELLFRIEND, [](CTitleState&, long) { CTellFriendState::Do(true); }},
        {TITLECMD_TELLFRIENDCLOSED,
         [](CTitleState&, long)
         {
             // Bad input wins over a message that is ready to send. If neither flag is set,
             // nothing follows.
             if (g_TellFriendResult.bBadParams)
                 Post(TITLECMD_TELLFRIENDBAD);
             else if (g_TellFriendResult.bReadyToSend)
                 Post(GAMECMD_TELLFRIEND);
         }},
        {TITLECMD_TELLFRIENDSENT, [](CTitleState&, long) {}},
        {TITLECMD_TELLFRIENDBAD,
         [](CTitleState&, long)
         {
             Dlg_DoVkfMessageWithTitle("VIS_TELL_FRIEND_TITLE_ERROR", "VIS_TELL_FRIEND_BAD_VALS",
                                       false, GAMEBOX_NOTICE);
         }},
        {TITLECMD_TELLFRIENDFAILED,
         [](CTitleState&, long)
         {
             Dlg_DoVkfMessageWithTitle("VIS_TELL_FRIEND_TITLE_ERROR", "VIS_TELL_FRIEND_COMM_ERROR",
                                       false, GAMEBOX_NOTICE);
         }},
        {TITLECMD_RESTART, [](CTitleState& t, long) { t.Restart(); }},
        {TITLECMD_HOUSEARRIVED,
         [](CTitleState& t, long)
         {
             t.DrawHouse();
             t.PlayMusicLoop();
             t.AddSpecialButtons();
         }},
        {TITLECMD_HIGHSCORES, [](CTitleState&, long) { Post(GAMECMD_SCORENAME); }},
    };
    for (const auto& h : kHandlers)
    {
        if (h.dwId == dwId)
        {
            h.pfn(*this, lParam);
            return true;
        }
    }
    // An id without a row is reported as not handled.
    return false;
}

// Follows up on the screen that was just closed on top of the title, by its state id. Most cases
// only need the title painted again.
bool CTitleState::OnPop(unsigned nPoppedId)
{
    switch (nPoppedId)
    {
    case WORKINGTELLAFRIEND_STATE_ID:
        Post(GAMECMD_REFRESH);
        if (CWorkingTellAFriendState::m_nNumEMailsSent > 0)
            Post(TITLECMD_TELLFRIENDSENT);
        else if (!CWorkingTellAFriendState::GetCanceled())
            Post(TITLECMD_TELLFRIENDFAILED);
        break;
    case 8:
        // Set before the scores command is posted, so no further title update runs while that
        // command is waiting.
        s_Visit.bExitingToScoreName = true;
        Post(GAMECMD_SCORES);
        break;
    default:
        if (!CMessageBoxState::m_bDialogTransitionFade)
            OnRePaint(false);
        break;
    }
    return true;
}

bool CTitleState::OnKeyDown(int nKey, long)
{
    // In developer mode this key does at once what Restart does on every third call.
    if (g_bDevMode && nKey == 'x')
    {
        StopTitleMusicNow();
        g_bIsPlayingTitleMusic = false;
        Post(GAMECMD_SETSTATE, TITLESTATE_ID);
        return true;
    }
    return false;
}

bool CTitleState::OnLButtonDown(unsigned short wKeys, int x, int y)
{
    // The arrow stays until the next click.
    RemoveSprites(TIPARROW_SPRITE_ID);
    // The controls get the click first, and only one they do not take can be a bad click.
    if (s_Gui.OnLButtonDown(wKeys, x, y))
        return true;
    // A miss counts from y 1 to 659, above the bottom buttons, and only after the first five
    // seconds, so early clicks stay silent.
    if (y > 0 && y <= 659 && s_Visit.dwStateTime > 5000)
    {
        Sounds_BadClick();
        // The arrow removed at the top of this method may still be listed, but ExistSprite ignores
        // sprites marked for removal, so a new arrow can be added in the same click.
        if (!ExistSprite(TIPARROW_SPRITE_ID))
            AddTipArrow(197, 662);
    }
    return false;
}

bool CTitleState::OnRePaint(bool)
{
    DoExternalScreen();
    DrawMainObjects();
    return true;
}

// The external picture lives only in the pixels of a shared image, so it is read from disk again
// after a restore. The base goes first, and if it fails nothing else is touched.
bool CTitleState::OnRestore()
{
    if (!CBaseState::OnRestore())
        return false;
    g_TitleMapMgr.OnRestore();
    DoExternalScreen();
    return true;
}

bool CTitleState::OnScreenChange()
{
    if (!CBaseState::OnScreenChange())
        return false;
    // The town adapts first, then the external picture is copied in again as after a restore.
    g_TitleMapMgr.OnScreenChange();
    DoExternalScreen();
    return true;
}

// Paints from back to front: town or ground, buttons and second logo, then the engine's fixed and
// dynamic objects, and last the texts, which go straight to the pages and would be covered if
// drawn earlier.
void CTitleState::DrawMainObjects()
{
    // An empty town still shows its ground.
    if (!g_TitleMapMgr.Draw(true))
        if (CFixedMgr* pFixed = Utils_KelFixedMgr())
            if (CImageSet* pSet = FindSet("TITLE_SCREENS"))
                if (CImage* p = pSet->GetImage(1))
                    pFixed->AddTile(512, 384, p, 0);
    DrawHouse();
    s_Gui.Draw(true);
    if (g_Config.bDoTitleLogo2)
    {
        // The external picture is tried first, and the TITLE_LOGO2 tile stands in when it is
        // absent or cannot be drawn.
        bool bDrawn = g_sExternalTitleLogo2[0] && DoExternalLogo2();
        CFixedMgr* pFixed = Utils_KelFixedMgr();
        if (!bDrawn && pFixed && FindSet("TITLE_LOGO2"))
            pFixed->AddTile(g_Config.xTitleLogo2, g_Config.yTitleLogo2, "TITLE_LOGO2", 1, 0);
    }
    if (g_Kel.IsValid())
    {
        g_Kel.DrawFixedObjects();
        g_Kel.DrawDynamicObjects();
    }
    DrawVersionText();
    DrawUserText();
}

// Puts nothing on the screen; it only reports the flag that TitleHouseLogic sets on landing.
bool CTitleState::DrawHouse()
{
    return s_Visit.bDrawHouse;
}

void CTitleState::DrawUserText()
{
    char szWelcome[64];
    vkfstrcpy(szWelcome, "VIS_TITLE_WELCOME_USER");
    char szText[128];
    // Cuts a text that is too long at 127 characters. The size below depends on the name alone,
    // not on the welcome words in front of it.
    std::snprintf(szText, sizeof(szText), "%s %s", szWelcome, g_User.GetName());
    RECT rc;
    Utils_MakeRect(rc, 512, 640, 225, 22);
    Utils_DrawVekTextToPages(szText, &rc, "PRIMARY", 0,
                             UserTextSize((int)std::strlen(g_User.GetName())), 0x0FFFFFFF, 255, 1,
                             1, 0, 128, 0, 1024, 75);
}

void CTitleState::DrawVersionText()
{
    if (g_Config.bDisableTitleScreenVersionDisplay)
        return;
    // Not clipped to its box: with its suffixes the version is wider than the
    // box in our font, and would lose its ends.
    RECT rc = {46, 700, 190, 752};
    Utils_DrawVekTextToPages(g_Config.sVersionString, &rc, "PRIMARY", 0, 1000, 0x0FFFFFFF, 255, 1,
                             1, 0x222222, 180, 0, 3074 & ~TEXTFLAG_CLIP, 75);
}

// Puts the configured picture into image 1 of TITLE_SCREENS and draws nothing itself. On false
// before the copy, that image keeps the pixels it had.
bool CTitleState::DoExternalScreen()
{
    // A plain file name only: the data must not reach outside the folder.
    if (!g_Kel.IsValid() || !g_Config.sExternalTitleScreen[0] ||
        !IsPlainFileName(g_Config.sExternalTitleScreen))
        return false;
    char szPath[2100];
    std::snprintf(szPath, sizeof(szPath), "%s%s", g_sExePath, g_Config.sExternalTitleScreen);
    CImageSet* pSet = FindSet("TITLE_SCREENS");
    CImage* pTo = pSet ? pSet->GetImage(1) : nullptr;
    if (!Utils_ExistFile(szPath) || !pTo)
        return false;
    // Only a carrier: the pixels are copied into the shared image, so it can be released right
    // after.
    CImage screen(&g_Kel, 0, 0);
    const bool bOk = screen.Init(szPath, 0) && pTo->Copy(&screen);
    screen.Term();
    return bOk;
}

// Unlike DoExternalScreen this draws directly. It returns false whenever the logo did not reach
// the pages, which tells DrawMainObjects to use the tile.
bool CTitleState::DoExternalLogo2()
{
    if (!g_Kel.IsValid() || !g_Config.bDoTitleLogo2 || !IsPlainFileName(g_sExternalTitleLogo2))
        return false;
    char szPath[2100];
    std::snprintf(szPath, sizeof(szPath), "%s%s", g_sExePath, g_sExternalTitleLogo2);
    if (!Utils_ExistFile(szPath))
        return false;
    CImage logo(&g_Kel, 0, 0);
    if (!logo.Init(szPath, 0))
        return false;
    // The logo is blitted straight to the pages, so the fixed objects added so far are drawn first
    // and lie beneath it.
    g_Kel.DrawFixedObjects();
    // The configured point is the logo's centre: a picture 200 wide at x 512 spans 412 to 612.
    RECT rc = {g_Config.xTitleLogo2 - logo.GetWidth() / 2,
               g_Config.yTitleLogo2 - logo.GetHeight() / 2, 0, 0};
    rc.right = rc.left + logo.GetWidth();
    rc.bottom = rc.top + logo.GetHeight();
    // A logo wholly outside the 1024 by 768 screen is not drawn; one that overlaps an edge is
    // still passed on.
    bool bOk = rc.right > 0 && rc.bottom > 0 && rc.left < 1024 && rc.top < 768 &&
               Utils_ScreenImageToPagesBlit(&g_Kel, &logo, &rc);
    logo.Term();
    return bOk;
}

// Starts the loop from a stopped track, whatever played before. The track is taken off the unload
// queue first, so the loader does not drop it while it plays, and the flag keeps Init from
// scheduling another start.
void CTitleState::PlayMusicLoop()
{
    StopTitleMusicNow();
    g_MusicLoader.RemoveMusicFromUnloadQueue("MUSIC_TITLE");
    Sounds_MusicTrack(0, 0);
    g_bIsPlayingTitleMusic = true;
}

// ---- The title's logics ----------------------------------------------------

int TitleLogoLogic(CDynamic* pObj)
{
    CSprite* pSprite = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!pSprite || !pLogic)
        return 1;
    // Kept as LONG to match the slots in m_aData that it is stored in and compared with.
    const LONG now = (LONG)g_dwGameTime;
    LONG* d = pLogic->m_aData;
    switch (pLogic->GetState())
    {
    case LOGICSTATE_START:
        // Stays hidden until the first falling step, so the sprite is not seen before its picture
        // and start place are set.
        pSprite->SetDrawFlag(DRAWFLAG_HIDDEN);
        pSprite->SetX(kLogoX);
        pSprite->SetY(kLogoTop);
        pSprite->SetImage("TITLE_LOGO", g_Config.bPremium ? 2 : 1);
        d[kSlotStart] = now;
        d[kSlotEnd] = now + kLogoFallMs;
        Sounds_TitleBell();
        pLogic->SetState(kLogoFalling);
        break;
    case kLogoFalling:
        pSprite->ClearDrawFlag(DRAWFLAG_HIDDEN);
        // The height comes from the clock, not from a step count, so a slow frame does not
        // lengthen the fall. Started at 10000, the logo lands at 10750.
        if (now < d[kSlotEnd])
            pSprite->SetY(Utils_ScaleToRange((int)d[kSlotStart], (int)d[kSlotEnd], kLogoTop,
                                             kLogoRest, (int)now));
        else
        {
            // Set exactly, because the last falling step was still short of the rest position.
            pSprite->SetX(kLogoX);
            pSprite->SetY(kLogoRest);
            // The landing shakes for 600 ms; a shake asked for later lasts 1200.
            d[kSlotShake] = 600;
            pLogic->SetState(kLogoShaking);
            Sounds_TitleHouseStop();
        }
        break;
    case kLogoResting:
        if (g_bTitleShakeLogo)
        {
            g_bTitleShakeLogo = false;
            d[kSlotShake] = 1200;
            pLogic->SetState(kLogoShaking);
        }
        break;
    case kLogoShaking:
    {
        // Going back to the rest position at every step keeps the random offsets from adding up,
        // and leaves the logo in place when the time runs out.
        pSprite->SetX(kLogoX);
        pSprite->SetY(kLogoRest);
        // The countdown helper works on a DWORD while the slot is a LONG, so the value is copied
        // out and written back below.
        DWORD dwShake = (DWORD)d[kSlotShake];
        if (Utils_UpdateCountdownTimer(dwShake, 0, g_dwDeltaTime))
        {
            d[kSlotShake] = 0;
            pLogic->SetState(kLogoResting);
            break;
        }
        d[kSlotShake] = (LONG)dwShake;
        pSprite->SetX(kLogoX + Vek_GetRandom(-2, 2));
        pSprite->SetY(kLogoRest + Vek_GetRandom(-3, 3));
        pLogic->SetTimeDelay(15);
        break;
    }
    default: break;
    }
    return 1;
}

int TitleCloudLogic(CDynamic* pObj)
{
    CSprite* pSprite = AsSprite(pObj);
    if (!pSprite || !pObj->GetLogic())
        return 1;
    pSprite->SetX(pSprite->GetX() + 1);
    // The track reaches 500 pixels beyond each side of the 1024-wide screen, so a cloud up to that
    // wide jumps back unseen.
    if (pSprite->GetX() > 1524)
        pSprite->SetX(-500);
    // The picture number sets the speed: picture 2 moves one pixel every 50 ms, picture 4 one
    // every 100 ms, so higher numbers drift more slowly.
    pObj->GetLogic()->SetTimeDelay((DWORD)(25 * pSprite->GetImageIndex()));
    return 1;
}

// The rising house's state once it stands on the ground.
const DWORD kHouseLanded = 10;

int TitleHouseLogic(CDynamic* pObj)
{
    CSprite* pSprite = AsSprite(pObj);
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!pSprite || !pLogic)
        return 1;
    const LONG now = (LONG)g_dwGameTime;
    LONG* d = pLogic->m_aData;
    switch (pLogic->GetState())
    {
    case LOGICSTATE_START:
        pSprite->SetDrawFlag(DRAWFLAG_HIDDEN);
        pSprite->SetX(532);
        pSprite->SetY(920);
        pSprite->SetImage("TITLE_HOUSE", 0);
        // Cuts the sprite off at y 650, so the house seems to come up out of the ground while it
        // climbs from 920 to 363.
        pSprite->SetClipRect(0, 0, 1023, 650);
        d[kSlotX] = 532;
        d[kSlotStart] = now;
        d[kSlotEnd] = now + 2500;
        d[kSlotShake] = now;
        Sounds_TitleHouseStart();
        Sounds_TitleHouseRise();
        s_Visit.bHouseRising = true;
        pLogic->SetState(LOGICSTATE_SHOW);
        break;
    case LOGICSTATE_SHOW:
        pSprite->ClearDrawFlag(DRAWFLAG_HIDDEN);
        if (now < d[kSlotEnd])
        {
            pSprite->SetY(
                Utils_ScaleToRange((int)d[kSlotStart], (int)d[kSlotEnd], 920, 363, (int)now));
            // At most one jolt per 15 ms. The random shift is around three pixels left of the
            // stored x, so for 532 the house shakes between 526 and 532.
            if (now - d[kSlotShake] >= 15)
            {
                d[kSlotShake] = now;
                pSprite->SetX((int)d[kSlotX] - 3 + Vek_GetRandom(-3, 3));
            }
        }
        else
        {
            s_Visit.bHouseRising = false;
            Sounds_TitleHouseStop();
            // Undoes the last jolt and sets the final height, then the logic waits 750 ms before
            // it reports the landing.
            pSprite->SetX((int)d[kSlotX]);
            pSprite->SetY(363);
            pLogic->SetState(kHouseLanded);
            pLogic->SetTimeDelay(750);
        }
        break;
    case kHouseLanded:
        s_Visit.bDrawHouse = true;
        Post(TITLECMD_HOUSEARRIVED);
        // The waiting state has no case here, so the arrival command is posted only once.
        pLogic->SetState(LOGICSTATE_WAIT);
        break;
    default: break;
    }
    return 1;
}

// Walks an advisor named by the logic's data pointer; the title adds none,
// and without one the sprite leaves.
int TitlePersonLogic(CDynamic* pObj)
{
    CLogic* pLogic = pObj ? pObj->GetLogic() : nullptr;
    if (!pLogic)
        return 0;
    if (!pLogic->m_pData1)
    {
        pObj->Remove();
        return 0;
    }
    return 1;
}

// Puts the timers, generators and counters back to their starting values, for this screen and the
// town together, as at a fresh start.
void TitleState_ForgetRun()
{
    s_Run = {};
    TitleTown_ForgetRun();
}

void TitleState_Register()
{
    // Lets the state manager make the title from its id alone, which is how a posted
    // GAMECMD_SETSTATE comes back here.
    CStateMgr::SetCreateFn(TITLESTATE_ID, MakeTitleState);
    // The names must match the strings given to AddSprite letter for letter, since the text is the
    // only link between a sprite and its logic.
    SetGameLogic("TitleLogoLogic", TitleLogoLogic);
    SetGameLogic("TitleCloudLogic", TitleCloudLogic);
    SetGameLogic("TitleHouseLogic", TitleHouseLogic);
    SetGameLogic("TitlePersonLogic", TitlePersonLogic);
    TitleTown_Register();
    TipMgr_Register();
}
