/*
 * Runs the dialog that shows one card, from the icon's zoom to the payout. An opener leaves its
 * arguments in the file statics and pushes the state; Init then sets up the overlay engine, adds
 * the icon sprite and takes the card. From there MailDialogLogic, the icon's logic, walks through
 * the sub-states, and OnCommand steers it by setting s_nNewSubState. When the fade-out ends, the
 * logic posts DLGCMD_FADEDOUT, on which OnCommand posts the money and pops the state.
 */
#include "game/play/MailState.h"

#include "cpp/UtilsSprites.h"
#include "game/core/GameCommands.h"
#include "game/core/GameKeys.h"
#include <cstdio>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsImages.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/play/MailMgr.h"
#include "game/play/PlayState.h"
#include "game/core/StateMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/TownRandom.h"
#include "game/town/TownServices.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

// Logic states of the mail sprite: one per sub-state, and the end.
const DWORD kLogicZoom = 48001;
const DWORD kLogicFadeIn = 48002;
const DWORD kLogicRead = 48003;
const DWORD kLogicFadeOut = 48004;
const DWORD kLogicDone = 48000;

// Logic data slots: the time window, the zoom's start and end points.
const int kSlotStart = 0;
// Slots 0 and 1 are refilled by each timed sub-state; slots 2 to 5 belong to the zoom alone.
const int kSlotEnd = 1;
const int kSlotFromX = 2;
const int kSlotFromY = 3;
const int kSlotToX = 4;
const int kSlotToY = 5;

const int kCentreX = 512;
const int kCentreY = 300;
const int kZoomFrames = 30;
const int kButtonDY = 82;

// The part of the screen, 553 by 238, in which the cover shows while it fades in. The text
// rectangles below count from the cover image's own corner instead.
const RECT kCoverClip = {229, 179, 782, 417};
const RECT kTextRect = {31, 33, 532, 190};
const RECT kRoyaltyTextRect = {31, 41, 532, 198};
const DWORD kRed = 0xC8060A;

CKel s_SecKel;
CVekGuiMgr s_GuiMgr;
CMailItem s_MailItem;
bool s_bRoyaltyCheck = false;
bool s_bCommunityChest = false;
int s_nCurSubState = MAILSUB_NONE;
// The sub-state to start at the next logic call; MAILSUB_NONE means nothing waits.
int s_nNewSubState = MAILSUB_NONE;
int s_xStart = kCentreX;
int s_yStart = kCentreY;

// The royalty flag wins over the chest flag; with neither set the card is a chance card.
const char* KindWord()
{
    return s_bRoyaltyCheck ? "ROYALTYCHECK" : s_bCommunityChest ? "COMMUNITYCHEST" : "CHANCE";
}

// A chest's "COVER" gives GAME_HOUSES_ICONS_COMMUNITYCHEST_COVER, the longest name built here: 38
// characters, well within the 64.
void SetName(char (&sz)[64], const char* pSuffix)
{
    std::snprintf(sz, sizeof(sz), "GAME_HOUSES_ICONS_%s_%s", KindWord(), pSuffix);
}

int Now()
{
    return (int)g_dwGameTime;
}

void Cue(const char* pName)
{
    TownServices().PlayCue(pName);
}

void Post(int nCommand, long lParam)
{
    PostMessageTVR5(g_hWnd, WM_COMMAND, (WPARAM)nCommand, (LPARAM)lParam);
}

// Null when the overlay engine is not up or holds no such sprite, so callers test the result.
CSprite* Sprite(DWORD dwId)
{
    CDynamicMgr* pMgr = s_SecKel.IsValidFast() ? s_SecKel.GetDynamicMgr() : nullptr;
    return pMgr ? pMgr->GetSpriteFromID(dwId) : nullptr;
}

// Gives nFrom at the window's start and nTo at its end; nFrom may be the larger, as in the cover's
// fade from 255 to 0.
int OverWindow(CLogic* l, int nFrom, int nTo)
{
    return Utils_ScaleToRange((int)l->m_aData[kSlotStart], (int)l->m_aData[kSlotEnd], nFrom, nTo,
                              Now());
}

// Set at game time 10000 with length 350, the window runs to 10350, and WindowEnded is true from
// 10350 on.
void SetWindow(CLogic* l, int nLength)
{
    l->m_aData[kSlotStart] = Now();
    l->m_aData[kSlotEnd] = Now() + nLength;
}

bool WindowEnded(CLogic* l)
{
    return Now() >= (int)l->m_aData[kSlotEnd];
}

bool Dialog_AddGuiButton(CSprite* pSprite, int nID, int dx, int dy, const char* pSet)
{
    // The button is deleted here only if Init or AddControl fails; once added it is left to the
    // manager.
    auto* pButton = new CVekGuiKel32SpriteButtonCtrl;
    if (!pButton->Init(nID, pSprite->GetX() + dx, pSprite->GetY() + dy, MAIL_BUTTON_DEPTH, nID,
                       &s_SecKel, pSet, VEKGUI_FADEIN | VEKGUI_HOVERHILITE) ||
        !s_GuiMgr.AddControl(pButton, true))
    {
        delete pButton;
        return false;
    }
    return true;
}

// Starts the fade only: the control stays in the manager until the fade-out's end removes it.
// Without such a button nothing happens.
void Dialog_FadeOutGuiButton(int nID)
{
    if (CVekGuiCtrl* pCtrl = s_GuiMgr.GetControlFromID(nID))
        pCtrl->SetFlag(VEKGUI_FADEOUT);
}

void Dialog_RemoveGuiButton(int nID)
{
    s_GuiMgr.RemoveControl(nID);
}

// The card's text into image 1 of the cover.
bool Dialog_DrawMailTextToCoverImage(CImage* pCover)
{
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "MAIL");
    info.nWidth = 0;
    // Heights count 64 to the point: at the adjustment's limits 900 - 836 = 64 is 1 point and 900
    // + 1660 = 2560 is 40. The royalty check has adjustment 0 and stays at 1800, about 28 points.
    info.nHeight = (s_bRoyaltyCheck ? 1800 : 900) + s_MailItem.GetFontAdj();
    // Red marks a card that moves no money; gains and losses are both drawn in colour 0.
    info.dwColour = s_MailItem.GetMoney() == 0 ? kRed : 0;
    info.nOpacity = 255;
    info.nShadowOpacity = 128;
    info.dwFlags = s_bRoyaltyCheck ? 2048 : 2052;
    RECT rc = s_bRoyaltyCheck ? kRoyaltyTextRect : kTextRect;
    return Utils_DrawVekTextToImage(pCover, s_MailItem.GetString(), &rc, &info, 0);
}

// The blank cover (image 0) over image 1, then the card's text on it.
bool Dialog_CleanCoverImage()
{
    // The text becomes part of image 1's pixels, so each redraw starts from the blank; otherwise a
    // new card's text would land on top of the last one's.
    CImageMgr* pImages = Utils_KelImageMgr();
    if (!pImages)
        return false;
    char szSet[64];
    SetName(szSet, "COVER");
    CImage* pBlank = pImages->GetImage(szSet, 0);
    CImage* pCover = pImages->GetImage(szSet, 1);
    if (!pBlank || !pCover || !Utils_CopyImage(pCover, pBlank, false, false))
        return false;
    return Dialog_DrawMailTextToCoverImage(pCover);
}

// Ends the current sub-state, then starts n.
bool Dialog_SetSubState(CSprite* pSprite, int n)
{
    CLogic* l = pSprite->GetLogic();
    if (s_nCurSubState == MAILSUB_ZOOM)
        pSprite->ClearDrawFlag(DRAWFLAG_ALPHA);
    s_nCurSubState = n;
    char szSet[64];
    switch (n)
    {
    case MAILSUB_ZOOM:
        // Done while only the icon shows, so the text is already on the cover when it fades in.
        Dialog_CleanCoverImage();
        SetWindow(l, 350);
        l->m_aData[kSlotFromX] = pSprite->GetX();
        l->m_aData[kSlotFromY] = pSprite->GetY();
        l->m_aData[kSlotToX] = kCentreX;
        l->m_aData[kSlotToY] = kCentreY;
        l->SetState(kLogicZoom);
        Cue("HouseSounds_MailZoomIn");
        return true;
    case MAILSUB_FADEIN:
    {
        // Without its cover sprite the fade-in gives way to the read stage.
        SetWindow(l, 500);
        l->SetState(kLogicFadeIn);
        Cue("HouseSounds_MailCoverAppear");
        CSprite* pCover =
            s_SecKel.GetDynamicMgr()->AddSprite(MAIL_COVER_SPRITE_ID, pSprite->GetX(),
                                                pSprite->GetY(), MAIL_COVER_DEPTH, "DoNothing", 0);
        if (!pCover)
            return false;
        SetName(szSet, "COVER");
        pCover->SetImage(szSet, 1);
        pCover->SetClipRect(kCoverClip);
        pCover->SetDrawFlag(DRAWFLAG_HIDDEN);
        return true;
    }
    case MAILSUB_READ:
        // The icon rests at 512, 300 by now, which puts the button at 512, 382.
        Dialog_AddGuiButton(pSprite, MSGBOX_OK, 0, kButtonDY, "GAME_BUTTONS_OK");
        Cue("HouseSounds_MailButtonAppear");
        l->SetState(kLogicRead);
        return true;
    case MAILSUB_FADEOUT:
        SetWindow(l, 500);
        pSprite->SetDrawFlag(DRAWFLAG_ALPHA);
        pSprite->SetAlphaValue(255);
        l->SetState(kLogicFadeOut);
        Cue("HouseSounds_MailFadeOut");
        return true;
    // MAILSUB_NONE ends here: it is already recorded as current, and the logic state is left for
    // the caller to set.
    default: return false;
    }
}

// The card the dialog opens with: the royalty check, a card of the deck
// (marked used) or the built-in card.
void TakeCard()
{
    if (s_bRoyaltyCheck)
    {
        // A multiple of 500: a draw of 100 pays 50000. The same amount is formatted into the text
        // and stored as the card's money, so the two agree.
        int nMoney = g_TownRandom.GetRandom(40, 150) * 500;
        char szMoney[64], szText[MAIL_TEXT_SIZE];
        Utils_FormatMoneyString(szMoney, nMoney);
        // The text comes from data: exactly one string conversion is accepted.
        vkfsprintf(szText, "VIS_ROYALTY_CHECK_TEXT", szMoney);
        s_MailItem.Init(szText, nMoney, 23, 99, 0, false);
        return;
    }
    CMailItem* pCard = g_MailMgr.GetRandomUnusedCardItemForLevel(
        g_Level.Chosen.nLevel, s_bCommunityChest ? MAILKIND_CHEST : MAILKIND_CHANCE);
    if (pCard)
    {
        // The dialog works on its own copy, but the use is counted on the deck's card; counting it
        // on the copy would let the deck deal the card again.
        s_MailItem.Copy(*pCard);
        pCard->IncUseCount();
        return;
    }
    // Reached when the deck has no unused card of this kind for the level; it pays 100.
    s_MailItem.Init("You are doing a great job!", 100, 0, 9999, 0, false);
}

bool Open(int x, int y, bool bChest, bool bRoyalty)
{
    // Tested before the statics change, since a dialog already open still reads them. They must be
    // set before the push, which passes no data of its own.
    if (g_StateMgr.ExistSaveState())
        return false;
    s_xStart = x;
    s_yStart = y;
    s_bCommunityChest = bChest;
    s_bRoyaltyCheck = bRoyalty;
    if (bRoyalty)
    {
        g_GameStats.IncRoyaltyChecks();
        g_LevelStats.IncRoyaltyChecks();
    }
    return g_StateMgr.PushState(MAIL_STATE_ID, 0, nullptr, 0);
}

CVekGameState* MakeMailState()
{
    return new CMailState;
}

} // namespace

// One step of the dialog, run as the icon sprite's logic. A waiting sub-state is started first,
// and the switch then sees its new logic state in the same call, so its first step is not a call
// late. Returns 0 only when the sprite is being removed.
int MailDialogLogic(CDynamic* pObj)
{
    CSprite* p = static_cast<CSprite*>(pObj);
    CLogic* l = pObj->GetLogic();
    if (l->GetState() == LOGICSTATE_REMOVE)
        return 0;
    if (s_nNewSubState != MAILSUB_NONE)
    {
        int n = s_nNewSubState;
        s_nNewSubState = MAILSUB_NONE;
        Dialog_SetSubState(p, n);
    }
    char szSet[64];
    switch (l->GetState())
    {
    case LOGICSTATE_START:
        // The position comes first because starting the zoom records it as the start point; Init
        // had put the sprite at the centre.
        p->SetX(s_xStart);
        p->SetY(s_yStart);
        SetName(szSet, "ZOOM");
        p->SetImage(szSet, 1);
        Dialog_SetSubState(p, MAILSUB_ZOOM);
        break;
    case kLogicZoom:
        if (!WindowEnded(l))
        {
            p->SetX(OverWindow(l, (int)l->m_aData[kSlotFromX], (int)l->m_aData[kSlotToX]));
            p->SetY(OverWindow(l, (int)l->m_aData[kSlotFromY], (int)l->m_aData[kSlotToY]));
            p->SetImage(OverWindow(l, 1, kZoomFrames));
            break;
        }
        // The last call inside the window may have stopped short, so the end point and last frame
        // are set exactly.
        p->SetX((int)l->m_aData[kSlotToX]);
        p->SetY((int)l->m_aData[kSlotToY]);
        p->SetImage(kZoomFrames);
        s_nNewSubState = MAILSUB_FADEIN;
        l->SetTimeDelay(250);
        break;
    case kLogicFadeIn:
    {
        CSprite* pCover = Sprite(MAIL_COVER_SPRITE_ID);
        if (!pCover)
        {
            Dialog_SetSubState(p, MAILSUB_READ);
            break;
        }
        pCover->SetDrawFlag(DRAWFLAG_ALPHA);
        pCover->ClearDrawFlag(DRAWFLAG_HIDDEN);
        // The alpha value counts transparency: 255 is invisible and 0 solid, hence 255 to 0 here
        // and 0 to 255 in the fade-out.
        pCover->SetAlphaValue((BYTE)OverWindow(l, 255, 0));
        if (!WindowEnded(l))
            break;
        // The solid cover now takes the icon's place, so its clip is lifted as well.
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        pCover->SetClipRect(RECT{KEL_UNSET, KEL_UNSET, KEL_UNSET, KEL_UNSET});
        pCover->ClearDrawFlag(DRAWFLAG_ALPHA);
        s_nNewSubState = MAILSUB_READ;
        l->SetTimeDelay(250);
        break;
    }
    case kLogicFadeOut:
    {
        BYTE nAlpha = (BYTE)OverWindow(l, 0, 255);
        CSprite* pCover = Sprite(MAIL_COVER_SPRITE_ID);
        // With a cover the icon is already hidden and only the cover is seen to fade; without one
        // the icon itself fades.
        for (CSprite* s : {p, pCover})
            if (s)
            {
                s->SetDrawFlag(DRAWFLAG_ALPHA);
                s->SetAlphaValue(nAlpha);
            }
        if (!WindowEnded(l))
            break;
        p->SetDrawFlag(DRAWFLAG_HIDDEN);
        Dialog_SetSubState(p, MAILSUB_NONE);
        Dialog_RemoveGuiButton(MSGBOX_OK);
        // Posted rather than handled here, because the answer pops the state, and Term then ends
        // the engine this logic is running in.
        Post(DLGCMD_FADEDOUT, 0);
        if (pCover)
            s_SecKel.GetDynamicMgr()->Remove(pCover);
        // Closed: the command above is posted once.
        l->SetState(kLogicDone);
        break;
    }
    default: break;
    }
    return 1;
}

CMailState::CMailState() {}

CMailState::~CMailState()
{
    // Term may have run already when the state was popped, so its steps must bear a second call;
    // the IsSecondary test is there for that.
    CMailState::Term();
}

bool CMailState::Init(unsigned nId, int nFlags, void* pData, unsigned nLen)
{
    if (!CBaseState::Init(nId, nFlags, pData, nLen) || !g_Kel.IsValid() ||
        !s_SecKel.InitAsSecondary(&g_Kel))
        return false;
    s_nCurSubState = s_nNewSubState = MAILSUB_NONE;
    s_GuiMgr.Init(g_hWnd, nullptr);
    if (!s_SecKel.GetDynamicMgr()->AddSprite(MAIL_SPRITE_ID, kCentreX, kCentreY, MAIL_SPRITE_DEPTH,
                                             "MailDialogLogic", 0))
        return false;
    TownServices().BarSetIgnoreMouseEvents(true);
    // Last on purpose: it marks a card of the deck as used, and no step that can fail may follow,
    // or a dialog that never opened would cost a card.
    TakeCard();
    return true;
}

void CMailState::Term()
{
    // The buttons were made with the address of s_SecKel, so they go before the engine does.
    s_GuiMgr.Term();
    if (s_SecKel.IsSecondary())
        s_SecKel.TermSecondary();
    s_MailItem.Term();
    CBaseState::Term();
    Clear();
}

void CMailState::Clear()
{
    s_nCurSubState = s_nNewSubState = MAILSUB_NONE;
    s_MailItem.Clear();
    s_GuiMgr.Clear();
    CBaseState::Clear();
}

bool CMailState::OnUpdate()
{
    s_GuiMgr.Update();
    s_GuiMgr.Draw(false);
    if (g_Kel.IsValid() && GameKel_IsDrawOK())
    {
        // The main engine is drawn first and the overlay after it, which keeps the dialog on top;
        // one swap then shows both.
        g_Kel.UpdateObjects(1);
        g_Kel.DrawFixedObjects();
        g_Kel.DrawDynamicObjects();
        if (s_SecKel.IsValidFast())
        {
            s_SecKel.UpdateObjects(0);
            s_SecKel.DrawDynamicObjects();
        }
        GameKel_FullSwap();
    }
    return true;
}

bool CMailState::OnCommand(unsigned short, unsigned long dwId, long)
{
    switch (dwId)
    {
    case MSGBOX_OK:
        // The logic is held back by 400 so that the button can fade before the cover starts to.
        Dialog_FadeOutGuiButton(MSGBOX_OK);
        s_nNewSubState = MAILSUB_FADEOUT;
        if (CSprite* p = Sprite(MAIL_SPRITE_ID))
            p->GetLogic()->SetTimeDelay(400);
        return true;
    case MAILCMD_NEXTCARD:
        if (CMailItem* pCard = g_MailMgr.GetNextItem())
        {
            // The card is shown without being marked used, and its money replaces the former
            // card's in the payout.
            s_MailItem.Copy(*pCard);
            Cue("Sounds_Cheat");
        }
        else
            Cue("Sounds_BadClick");
        Dialog_CleanCoverImage();
        return true;
    case DLGCMD_FADEDOUT:
    {
        OnUpdate();
        TownServices().BarSetIgnoreMouseEvents(false);
        // Read before the pop, since Term clears the card. A loss is posted as a positive amount,
        // so -500 sends 500 with PLAYCMD_MAILLOSS; 0 posts nothing.
        int nMoney = s_MailItem.GetMoney();
        if (nMoney > 0)
            Post(PLAYCMD_MAILMONEY, nMoney);
        else if (nMoney < 0)
            Post(PLAYCMD_MAILLOSS, -nMoney);
        // Popping ends and deletes this state.
        g_StateMgr.PopState();
        return true;
    }
    default: return false;
    }
}

bool CMailState::OnKeyDown(int nKey, long)
{
    // Keys post the same commands as the buttons and so take the same path. Any key counts as
    // handled, even one that does nothing.
    if (nKey == kCharEscape || nKey == kCharReturn)
        Post(MSGBOX_OK, 0);
    else if (g_bDevMode && nKey == kCharSpace)
        Post(MAILCMD_NEXTCARD, 0);
    return true;
}

bool CMailState::OnRePaint(bool bFlag)
{
    if (g_pPlayState)
        g_pPlayState->OnRePaint(bFlag);
    return true;
}

bool CMailState::OnRestore()
{
    // The text exists only as pixels drawn at run time, so it has to be drawn again here.
    CBaseState::OnRestore();
    return Dialog_CleanCoverImage();
}

bool CMailState::OnScreenChange()
{
    CBaseState::OnScreenChange();
    return Dialog_CleanCoverImage();
}

bool CMailState::DoChance(int x, int y)
{
    return Open(x, y, false, false);
}

bool CMailState::DoCommunityChest(int x, int y)
{
    return Open(x, y, true, false);
}

bool CMailState::DoRoyaltyCheck(int x, int y)
{
    return Open(x, y, false, true);
}

int CMailState::GetCurSubState()
{
    return s_nCurSubState;
}

const CMailItem& CMailState::GetMailItem()
{
    return s_MailItem;
}

CKel& CMailState::GetOverlayEngine()
{
    return s_SecKel;
}

CVekGuiMgr& CMailState::GetGuiMgr()
{
    return s_GuiMgr;
}

void MailState_Register()
{
    CStateMgr::SetCreateFn(MAIL_STATE_ID, MakeMailState);
    // The name must match the one Init gives AddSprite, or the icon would have no logic to drive
    // the dialog.
    SetGameLogic("MailDialogLogic", MailDialogLogic);
}
