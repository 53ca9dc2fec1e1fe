/*
 * Runs the signs that close a level or end the game as small state machines: each call looks at
 * its logic's state, does one step and names the state for a later call. What has to outlast a
 * call sits in the logic's data words, where slots 66 and 67 hold the running time window. The
 * sprites work together through two statics, the rating and the stop flag for the stars, and by
 * looking for each other's sprite ids. The end sign adds its stars, rating strip and prompt
 * itself, and tells the game it has gone by posting a command.
 */
#include "game/presentation/LevelLogics.h"

#include "MacUtils/Win32/WinTypes.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "game/core/GameMgr.h"
#include "game/presentation/LogicHelpers.h"
#include "game/presentation/Logics.h"
#include "game/core/ModeMgr.h"
#include "game/core/PlayIds.h"
#include "game/core/Sounds.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekRandom/VekRandom.h"
#include "platform/window/PlatInput.h"

namespace
{

// One flag for all stars at once: LevelStopStars sets it, LevelAddStars clears it, and StarMustGo
// reads it for each star.
bool s_bStopStars = false;
// The strip rewrites this on its runs while it is shown. Removing the strip does not clear it, so
// the choice can still be read after the sign has gone, until the next end sign starts at 0.
int s_nRating = 0;

const int kRatingZ = 3010, kStarZ = 2800, kServerZ = 3015;
const int kSignX = 650, kSignBelowY = 1368, kSignY = 447;
const int kRatingX = 652, kRatingY = 611;
const int kServerX = 760, kServerY = 412;
const int kHintDy = 224;
const int kFirstStarFrame = 1, kLastStarFrame = 20;
// A logic's window in game time, and what else it keeps.
const int kStart = 66, kEnd = 67;
// Slot numbers repeat between the groups below because each logic has its own data words. Within
// one logic they must differ from each other and from 66 and 67: the end sign uses 0, 1 and 2, a
// star 0 to 4.
const int kFromY = 0, kSlidSound = 1, kHintDue = 2;
const int kStarX0 = 0, kStarY0 = 1, kStarX1 = 2, kStarY1 = 3, kStarAlpha = 4;
const int kRateLeft = 0, kRateTop = 1, kRateRight = 2, kRateBottom = 3;
const int kFirstFrame = 0, kLastFrame = 1;
const int kCreated = 5;
// The game-over sign's start and resting y, its one-shot flag.
const int kOverFromY = 3, kOverToY = 4, kOverFlag = 27;
const int kPromptDy = 190;
// A state no logic acts in: the sprite is gone at the frame's end.
const DWORD kGone = 18099;
const DWORD kStarAgain = 90001, kStarReady = 90011;

CSprite* Add(DWORD id, int x, int y, int z, const char* pLogic)
{
    // Null when there is no manager, so callers test the result before they touch the new sprite.
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    return pMgr ? pMgr->AddSprite(id, x, y, z, pLogic, 0) : nullptr;
}

void Wait(CLogic* l, DWORD dwState, DWORD dwMs)
{
    l->SetState(dwState);
    l->SetTimeDelay(dwMs);
}

int Scale(const LONG* d, int nFrom, int nTo, DWORD dwNow)
{
    return Utils_ScaleToRange((int)d[kStart], (int)d[kEnd], nFrom, nTo, (int)dwNow);
}

bool DismissAsked()
{
    // Space, as the game-over sign listens.
    return plat::IsKeyDown(plat::kKeySpace) || g_FrameInput.bLeftClick;
}

// The sign has gone: its command once, then it goes.
void Done(CDynamic* pObj, CLogic* l)
{
    PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SIGNNEXTLEVEL, 0);
    // The window stays over once it has ended, so another run in the old state would post the
    // command a second time.
    l->SetState(kGone);
    pObj->Remove();
}

// The game-over sign has gone by an exit: the final step, then it goes.
void GameOverGone(CDynamic* pObj, CLogic* l)
{
    PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SUBSTATE, PLAYSUB_OVER_FINAL);
    l->SetState(kGone);
    pObj->Remove();
}

bool StarMustGo()
{
    // In these sub-states a star goes whatever the flag says; in the others the flag alone
    // decides.
    switch (g_nPlaySubState)
    {
    case PLAYSUB_RESET:
    case PLAYSUB_PLAY:
    case PLAYSUB_INTRO_LEVEL:
    case PLAYSUB_INTRO_GAMEPLAY:
    case PLAYSUB_OVER_FINAL: return true;
    default: return s_bStopStars;
    }
}

void AddLights(CSprite* p)
{
    if (CSprite* q =
            Add(LEVELEND_LIGHTS_ID, p->GetX() - 1, p->GetY() + 37, p->GetZ() + 1, "AniCycle"))
        q->SetImage("GAME_LAYOUTS_PARTY_SIGNS_LIGHTS");
}

// What a logic works on: its sprite, itself, its data and the time.
struct LogicFrame
{
    CSprite* p;
    CLogic* l;
    LONG* d;
    DWORD dwNow;
};
LogicFrame Begin(CDynamic* pObj)
{
    CLogic* l = pObj->GetLogic();
    // The time is read once, so every step of a call works with the same moment. The frame itself
    // is a copy, but d points into the logic's own words, so what is written through it is there
    // on the next call.
    return {SpriteOf(pObj), l, l->m_aData, g_dwGameTime};
}

// The logic's window: from dwFrom to dwTo in game time.
void Window(LONG* d, DWORD dwFrom, DWORD dwTo)
{
    d[kStart] = (LONG)dwFrom;
    d[kEnd] = (LONG)dwTo;
}

// A sign leaves: its window of dwMs from now, its sound, then dwNext.
void Leave(CLogic* l, LONG* d, DWORD dwNow, DWORD dwMs, int (*pfnSound)(), DWORD dwNext)
{
    Window(d, dwNow, dwNow + dwMs);
    if (pfnSound)
        pfnSound();
    l->SetState(dwNext);
}

// The sprite's alpha from nFrom to nTo over the window; true once it ends.
bool Fade(CSprite* p, const LONG* d, int nFrom, int nTo, DWORD dwNow)
{
    // Alpha counts towards clear: 0 is opaque and 255 unseen. A run from 0 to 255 therefore fades
    // out, and one from 255 to 0 fades in.
    p->SetAlphaValue((BYTE)Scale(d, nFrom, nTo, dwNow));
    p->SetDrawFlag(DRAWFLAG_ALPHA);
    return dwNow >= (DWORD)d[kEnd];
}

// A sign below the screen, in the frame the bar leaves, with the first
// picture of its set.
void PlaceSign(CSprite* p, const char* pSet)
{
    p->SetX(kSignX);
    p->SetY(kSignBelowY);
    p->SetImage(pSet, 1);
    p->SetClipRect(0, 0, 1023, 726);
}

// A sign's slide up from d[nFromSlot] over the window, its sound once the
// window opens (d[nSoundSlot] set then); true, its stop sound played, once it
// stands.
bool SlideIn(CSprite* p, LONG* d, int nFromSlot, int nSoundSlot, int (*pfnSound)(),
             int (*pfnStop)(), DWORD dwNow)
{
    // The signs open their window some time after now, so the sound has to wait for the start. The
    // slot keeps it to one playing, and it is always set by the time this returns true, since the
    // window ends after it starts.
    if (dwNow >= (DWORD)d[kStart] && !d[nSoundSlot])
    {
        pfnSound();
        d[nSoundSlot] = 1;
    }
    p->SetY(Scale(d, (int)d[nFromSlot], kSignY, dwNow));
    if (dwNow < (DWORD)d[kEnd])
        return false;
    pfnStop();
    // The call that finds the window over may come later than its end, so the resting place is set
    // exactly.
    p->SetY(kSignY);
    return true;
}

// The blinking prompt dy below the sign: the second picture of its set.
void AddPrompt(CSprite* p, DWORD id, int dy, const char* pSet)
{
    if (CSprite* q = Add(id, p->GetX(), p->GetY() + dy, p->GetZ() + 1, "AlphaCycle"))
        q->SetImage(pSet, 2);
}

} // namespace

int Level_GetRating()
{
    return s_nRating;
}

int LevelEndSignLogic(CDynamic* pObj)
{
    const auto [p, l, d, dwNow] = Begin(pObj);
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        s_nRating = 0;
        if (g_pModeMgr)
            g_pModeMgr->DrawEndLevel();
        PlaceSign(p, "GAME_ENDLEVEL");
        // A sparkle on screen means the bonus sign has made its award; the slide then holds back
        // 2000 ms to leave it in view.
        Wait(l, LEVELEND_STATE_SLIDE, Utils_ExistSpriteID(LEVELEND_SPARKLE_ID) ? 2000 : 0);
        return 1;
    case LEVELEND_STATE_SLIDE:
        d[kFromY] = p->GetY();
        // Entered at 10000, the sign starts to move at 10250 and stands at 11000. The stars are
        // held for 850 ms, to about 10850, and each then adds a random wait of its own.
        Window(d, dwNow + 250, dwNow + 1000);
        d[kSlidSound] = 0;
        LevelAddStars(60, 850);
        l->SetState(LEVELEND_STATE_SLIDING);
        return 1;
    case LEVELEND_STATE_SLIDING:
        if (SlideIn(p, d, kFromY, kSlidSound, Sounds_LevelEndSignSlideIn,
                    Sounds_LevelEndSignSlideInStop, dwNow))
        {
            Utils_RemoveSpriteID(LEVELEND_SPARKLE_ID, false);
            Add(LEVELEND_RATING_ID, 0, 0, kRatingZ, "LevelEndRatingLogic");
            // The window is over, so its start slot now serves as the time the prompt is due, with
            // d[kHintDue] as its one-shot flag.
            d[kStart] = (LONG)(dwNow + 250);
            d[kHintDue] = 1;
            Wait(l, LEVELEND_STATE_ARRIVED, 500);
        }
        return 1;
    case LEVELEND_STATE_ARRIVED: l->SetState(LOGICSTATE_WAIT); return 1;
    case LOGICSTATE_WAIT:
        if (dwNow >= (DWORD)d[kStart] && d[kHintDue])
        {
            d[kHintDue] = 0;
            AddPrompt(p, LEVELEND_HINT_ID, kHintDy, "GAME_ENDLEVEL");
        }
        if (DismissAsked())
        {
            Sounds_LevelEndSignDismiss(s_nRating);
            Utils_RemoveSpriteID(LEVELEND_HINT_ID, false);
            Utils_RemoveSpriteID(LEVELEND_OTHER_ID, false);
            Wait(l, LEVELEND_STATE_OUT, 200);
        }
        return 1;
    case LEVELEND_STATE_OUT:
        // Stars in flight finish on their own; the flag only keeps them from starting over.
        LevelStopStars();
        Utils_RemoveSpriteID(LEVELEND_RATING_ID, false);
        // The rating is left as it stands, so it is still there for whoever handles the command
        // that Done posts.
        Leave(l, d, dwNow, 750, Sounds_LevelEndSignSlideOut, LEVELEND_STATE_SLIDINGOUT);
        return 1;
    case LEVELEND_STATE_SLIDINGOUT:
        p->SetY(Scale(d, kSignY, kSignBelowY, dwNow));
        if (dwNow >= (DWORD)d[kEnd])
            Done(pObj, l);
        return 1;
    case LEVELEND_STATE_FADE:
        Utils_RemoveSpriteID(LEVELEND_RATING_ID, false);
        Leave(l, d, dwNow, 300, Sounds_LevelEndSignFadeOut, LEVELEND_STATE_FADING);
        return 1;
    case LEVELEND_STATE_FADING:
        if (Fade(p, d, 0, 255, dwNow))
            Done(pObj, l);
        return 1;
    case LEVELEND_STATE_SERVERWAIT:
        // Whichever comes first lets the sign slide: the time in d[kStart], or the server sign's
        // sprite being gone.
        if (dwNow >= (DWORD)d[kStart] || !Utils_ExistSpriteID(LEVELEND_SERVER_ID))
            l->SetState(LEVELEND_STATE_SLIDE);
        return 1;
    default: return 1;
    }
}

int GameOverSignLogic(CDynamic* pObj)
{
    const auto [p, l, d, dwNow] = Begin(pObj);
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        if (g_pModeMgr)
            g_pModeMgr->DrawGameOver();
        PlaceSign(p, "GAME_GAMEOVER");
        l->SetState(GAMEOVER_STATE_SLIDE);
        return 1;
    case GAMEOVER_STATE_SLIDE:
        d[kOverFromY] = p->GetY();
        d[kOverToY] = kSignY;
        Window(d, dwNow + 1000, dwNow + 1750);
        // This flag has two uses in turn. SlideIn sets it once the sound has played, and the wait
        // state then finds it set, clears it and adds the prompt, so the prompt comes up once.
        d[kOverFlag] = 0;
        l->SetState(GAMEOVER_STATE_SLIDING);
        return 1;
    case GAMEOVER_STATE_SLIDING:
        // Below the screen for the first second, then up.
        if (SlideIn(p, d, kOverFromY, kOverFlag, Sounds_GameOverSignSlideIn,
                    Sounds_GameOverSignSlideInStop, dwNow))
            l->SetState(LOGICSTATE_WAIT);
        return 1;
    case LOGICSTATE_WAIT:
        if (d[kOverFlag])
        {
            d[kOverFlag] = 0;
            AddPrompt(p, GAMEOVER_PROMPT_ID, kPromptDy, "GAME_GAMEOVER");
        }
        if (DismissAsked())
        {
            Utils_RemoveSpriteID(GAMEOVER_PROMPT_ID, false);
            PostMessageTVR5(g_hWnd, WM_COMMAND, PLAYCMD_SUBSTATE, PLAYSUB_OVER_FINAL);
            // No case handles this state, so a Space still held down posts nothing more. The sign
            // itself stays up on this path, while the two exits below post the command only when
            // they end and then remove it.
            l->SetState(GAMEOVER_STATE_DONE);
        }
        return 1;
    // The two exits nothing in the game asks for: back down, or faded.
    case GAMEOVER_STATE_OUT:
        Leave(l, d, dwNow, 750, Sounds_GameOverSignSlideOut, GAMEOVER_STATE_SLIDINGOUT);
        return 1;
    case GAMEOVER_STATE_SLIDINGOUT:
        p->SetY(Scale(d, kSignY, (int)d[kOverFromY], dwNow));
        if (dwNow >= (DWORD)d[kEnd])
            GameOverGone(pObj, l);
        return 1;
    case GAMEOVER_STATE_FADE:
        Leave(l, d, dwNow, 300, Sounds_GameOverSignFadeOut, GAMEOVER_STATE_FADING);
        return 1;
    case GAMEOVER_STATE_FADING:
        if (Fade(p, d, 0, 255, dwNow))
            GameOverGone(pObj, l);
        return 1;
    default: return 1;
    }
}

int LevelStarLogic(CDynamic* pObj)
{
    const auto [p, l, d, dwNow] = Begin(pObj);
    if (l->GetState() == LOGICSTATE_START)
    {
        if (StarMustGo())
        {
            pObj->Remove();
            return 1;
        }
        // The draws in this order.
        d[kStarX0] = Vek_GetRandom(500, 624);
        d[kStarY0] = Vek_GetRandom(300, 468);
        // The side the star leaves by: top, right, bottom or left. The end point lies 64 pixels
        // outside a 1024 by 768 area, and the other coordinate is drawn along that side.
        switch (Vek_GetRandom(1, 4))
        {
        case 1:
            d[kStarX1] = Vek_GetRandom(-64, 1088);
            d[kStarY1] = -64;
            break;
        case 2:
            d[kStarX1] = 1088;
            d[kStarY1] = Vek_GetRandom(-64, 832);
            break;
        case 3:
            d[kStarX1] = Vek_GetRandom(-64, 1088);
            d[kStarY1] = 832;
            break;
        default:
            d[kStarX1] = -64;
            d[kStarY1] = Vek_GetRandom(-64, 832);
            break;
        }
        d[kStarAlpha] = Vek_GetRandom(128, 228);
        p->SetImage("GAME_ENDLEVEL_STARS_GOLD", kFirstStarFrame);
        Show(p, false);
        // Waits and flights are drawn in steps of 10 ms. With draws of 40 and 60 at time 10000,
        // the star starts at 10400 and its flight ends at 11000, 600 ms later.
        d[kStart] = (LONG)(dwNow + (DWORD)Vek_GetRandom(0, 100) * 10);
        d[kEnd] = (LONG)((DWORD)d[kStart] + (DWORD)Vek_GetRandom(35, 120) * 10);
        l->SetState(kStarReady);
        return 1;
    }
    if (l->GetState() == kStarReady)
    {
        if (StarMustGo())
        {
            pObj->Remove();
            return 1;
        }
        // Goes straight on to the block below, so a star whose start has come moves in this same
        // call.
        l->SetState(LOGICSTATE_SHOW);
    }
    if (l->GetState() == LOGICSTATE_SHOW)
    {
        if (dwNow < (DWORD)d[kStart])
        {
            // A star still hidden before its start can go at once. Past its start it is not asked
            // again until the flight is over.
            if (s_bStopStars)
                pObj->Remove();
            return 1;
        }
        Show(p, true);
        // The star begins opaque and grows clearer towards its drawn alpha, which stays short of
        // fully clear.
        p->SetAlphaValue((BYTE)Scale(d, 0, (int)d[kStarAlpha], dwNow));
        p->SetDrawFlag(DRAWFLAG_ALPHA);
        p->SetX(Scale(d, (int)d[kStarX0], (int)d[kStarX1], dwNow));
        p->SetY(Scale(d, (int)d[kStarY0], (int)d[kStarY1], dwNow));
        p->SetImage(Scale(d, kFirstStarFrame, kLastStarFrame, dwNow));
        if (dwNow >= (DWORD)d[kEnd])
            l->SetState(kStarAgain);
        return 1;
    }
    if (l->GetState() == kStarAgain)
    {
        Show(p, false);
        if (StarMustGo())
        {
            pObj->Remove();
            return 1;
        }
        // Back to the start for a fresh side, speed and alpha, so the same sprite flies again
        // until StarMustGo ends it.
        Wait(l, LOGICSTATE_START, (DWORD)Vek_GetRandom(0, 100) * 10);
    }
    return 1;
}

int LevelEndRatingLogic(CDynamic* pObj)
{
    CSprite* p = SpriteOf(pObj);
    CLogic* l = pObj->GetLogic();
    LONG* d = l->m_aData;
    if (l->GetState() == LOGICSTATE_START)
    {
        p->SetX(kRatingX);
        p->SetY(kRatingY);
        p->SetImage("GAME_RATINGS", 0);
        CImage* pImage = p->GetImage();
        // The state is still the start here, so the set-up is tried again on the next run.
        if (!pImage)
            return 1;
        const int w = pImage->GetWidth(), h = pImage->GetHeight();
        // The sprite's position is taken as the centre of its picture.
        const int left = p->GetX() - w / 2, top = p->GetY() - h / 2;
        d[kRateLeft] = left + 6;
        d[kRateTop] = top;
        d[kRateRight] = left + w - 6;
        d[kRateBottom] = top + h;
        l->SetState(LOGICSTATE_SHOW);
    }
    if (l->GetState() != LOGICSTATE_SHOW)
        return 1;
    if (Utils_IsPointInSprite(p, g_GameFrame.xCursor, g_GameFrame.yCursor, 0, 0))
    {
        const int nLeft = (int)d[kRateLeft], nRight = (int)d[kRateRight];
        // The cursor is pushed right by 4 at the left end, growing to 60 at the right, so higher
        // ratings begin sooner than an even split would give. With a picture 212 wide the range is
        // 552 to 752: a cursor at 552 counts as 556, one at 752 as 812.
        const int nOffset = Utils_ScaleToRange(nLeft, nRight, 4, 60, g_GameFrame.xCursor);
        s_nRating = Utils_ScaleToRange(nLeft, nRight, 1, 5, g_GameFrame.xCursor + nOffset);
        p->SetImage(s_nRating);
    }
    else
    {
        // Off the strip there is no rating, so moving the mouse away takes the choice back.
        s_nRating = 0;
        p->SetImage(0);
    }
    return 1;
}

int LevelEndBonusSignLogic(CDynamic* pObj)
{
    const auto [p, l, d, dwNow] = Begin(pObj);
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetX(kSignX);
        p->SetY(kSignY);
        Show(p, false);
        Wait(l, LEVELEND_STATE_ZOOM, 1250);
        return 1;
    case LEVELEND_STATE_ZOOM:
    {
        CImageSet* pSet = p->GetImageSet();
        // Without an image set the state stays as it is and the next run tries again. The set must
        // come from whoever adds the sprite, as this logic never names one.
        if (!pSet)
            return 1;
        Sounds_LevelEndBonusSignZoomIn();
        Window(d, dwNow, dwNow + 350);
        d[kFirstFrame] = pSet->GetFirstImageIndex();
        d[kLastFrame] = pSet->GetLastImageIndex();
        l->SetState(LEVELEND_STATE_ZOOMING);
        return 1;
    }
    case LEVELEND_STATE_ZOOMING:
        // The picture is chosen before the sprite is shown, so no earlier picture flashes up
        // first.
        p->SetImage(Scale(d, (int)d[kFirstFrame], (int)d[kLastFrame], dwNow));
        Show(p, true);
        if (dwNow >= (DWORD)d[kEnd])
        {
            Sounds_LevelEndBonusSignAward();
            p->SetImage((int)d[kLastFrame]);
            l->SetState(LEVELEND_STATE_AWARDED);
        }
        return 1;
    case LEVELEND_STATE_AWARDED:
        // The end sign looks for this sparkle when it starts and removes it once it has slid in.
        if (CSprite* q =
                Add(LEVELEND_SPARKLE_ID, p->GetX() - 3, p->GetY() - 59, p->GetZ() + 1, "AniCycle"))
            q->SetAni("GAME_CYCLE100", 0);
        l->SetState(LEVELEND_STATE_IDLE);
        return 1;
    default: return 1;
    }
}

int LevelRequestServerDataSign(CDynamic* pObj)
{
    const auto [p, l, d, dwNow] = Begin(pObj);
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        p->SetX(kServerX);
        p->SetY(kServerY);
        p->SetImage("GAME_LAYOUTS_PARTY_SIGNS", 1);
        Show(p, false);
        // Kept apart from the window, which the fades overwrite, so the shortest showing time can
        // be counted from here.
        d[kCreated] = (LONG)dwNow;
        l->SetState(LEVELEND_STATE_SERVERSHOW);
        return 1;
    case LEVELEND_STATE_SERVERSHOW:
        Utils_RemoveSpriteID(LEVELEND_RATING_ID, false);
        // Used here for coming in: it opens the 200 ms window that the next state fades over.
        Leave(l, d, dwNow, 200, Sounds_LevelEndSignFadeOut, LEVELEND_STATE_SERVERFADEIN);
        return 1;
    case LEVELEND_STATE_SERVERFADEIN:
    {
        const bool bIn = Fade(p, d, 255, 0, dwNow);
        // Shown only after the fade has set its alpha, so the sign does not appear opaque for a
        // moment.
        Show(p, true);
        if (bIn)
        {
            AddLights(p);
            p->ClearDrawFlag(DRAWFLAG_ALPHA);
            l->SetState(LOGICSTATE_SHOW);
        }
        return 1;
    }
    case LOGICSTATE_WAIT:
        // This state is set from outside and may cut the fade-in short, so the lights and the full
        // picture are made up here.
        if (!Utils_ExistSpriteID(LEVELEND_LIGHTS_ID))
            AddLights(p);
        Show(p, true);
        p->ClearDrawFlag(DRAWFLAG_ALPHA);
        // Counted from creation, not from the request. A sign made at 5000 and asked to go at 5400
        // starts its fade on the first run from 6250 on; asked at 7000, it starts on its next run.
        if (dwNow - (DWORD)d[kCreated] < 1250)
            return 1;
        l->SetState(LEVELEND_STATE_FADE);
        [[fallthrough]];
    case LEVELEND_STATE_FADE:
        Utils_RemoveSpriteID(LEVELEND_LIGHTS_ID, false);
        // No sound this time. The first fade step follows in the same call, at the window's start,
        // so the sign is still opaque.
        Leave(l, d, dwNow, 300, nullptr, LEVELEND_STATE_FADING);
        [[fallthrough]];
    case LEVELEND_STATE_FADING:
        if (Fade(p, d, 0, 255, dwNow))
            pObj->Remove();
        return 1;
    default: return 1;
    }
}

int LevelAddStars(int nCount, int nDelayMs)
{
    // Cleared before the stars are made, or a stop left from the sign before would remove them on
    // their first run.
    s_bStopStars = false;
    for (int i = 0; i < nCount; ++i)
        if (CSprite* p = Add(LEVELEND_STAR_ID, 0, 0, kStarZ, "LevelStarLogic"))
            p->GetLogic()->SetTimeDelay((DWORD)nDelayMs);
    return nCount;
}

void LevelStopStars()
{
    s_bStopStars = true;
}

void LevelRemoveAllSprites()
{
    // The rating strip, the stars and the server sign with its lights are not in this list. The
    // hint shares its id, 901, with the game-over prompt, so that goes too.
    for (DWORD id : {LEVELEND_HINT_ID, LEVELEND_OTHER_ID, LEVELEND_SPARKLE_ID, LEVELEND_SIGN_ID})
        Utils_RemoveSpriteID(id, false);
}

bool LevelAddRequestServerDataSign()
{
    // A sign already there keeps its creation time, so asking again does not lengthen its stay.
    if (Utils_ExistSpriteID(LEVELEND_SERVER_ID))
        return true;
    return Add(LEVELEND_SERVER_ID, 0, 0, kServerZ, "LevelRequestServerDataSign") != nullptr;
}

void LevelRemoveRequestServerDataSign(bool bNow)
{
    if (bNow)
    {
        Utils_RemoveSpriteID(LEVELEND_LIGHTS_ID, false);
        // A sign that is already fading is left alone in both branches; setting the state again
        // would restart its 300 ms.
        Utils_SetStateForSpriteIDIfNotState(LEVELEND_SERVER_ID, LEVELEND_STATE_FADE,
                                            LEVELEND_STATE_FADING);
    }
    else
        Utils_SetStateForSpriteIDIfNotState(LEVELEND_SERVER_ID, LOGICSTATE_WAIT,
                                            LEVELEND_STATE_FADING);
}

void LevelLogics_Register()
{
    // The names must match the logic table letter for letter. The results are not looked at here,
    // so a name that is not found would leave its entry without a function and give no sign of it.
    SetGameLogic("LevelEndSignLogic", LevelEndSignLogic);
    SetGameLogic("LevelEndBonusSignLogic", LevelEndBonusSignLogic);
    SetGameLogic("LevelEndRatingLogic", LevelEndRatingLogic);
    SetGameLogic("LevelRequestServerDataSign", LevelRequestServerDataSign);
    SetGameLogic("LevelStarLogic", LevelStarLogic);
    SetGameLogic("GameOverSignLogic", GameOverSignLogic);
}
