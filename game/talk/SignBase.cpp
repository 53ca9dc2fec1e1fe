/*
 * Composes the picture of each mayor sign in one working image and supplies the sign's buttons.
 * Sign_Create picks the kind; its DrawImage first has CSignBase lay the background and header on
 * the board, then puts its words, footer or stamp on top, so the base call has to come first.
 * Words reach the board through DrawLine with a style from Sign_LineStyle, while topics and the
 * mayor's mood are reached through SignPeople(). Restoring and screen changes run the whole
 * virtual DrawImage again, and SignLine holds on to the topic line so that the words stay the
 * same.
 */
#include "game/talk/SignBase.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/talk/Person.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/talk/SignMgr.h"
#include "game/core/Sounds.h"
#include "game/talk/TalkMgr.h"
#include "game/talk/TalkTestMgr.h"
#include "game/talk/TipMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Sprite.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"

namespace
{

const char* const kContinue = "GAME_BUTTONS_CONTINUE";
const char* const kQuit = "GAME_BUTTONS_QUIT";
const char* const kReplay = "GAME_BUTTONS_REPLAY";
const char* const kPassport = "GAME_BUTTONS_PASSPORT";
const char* const kShire = "GAME_BUTTONS_SHIRE";
const char* const kMainMenu = "GAME_BUTTONS_MAINMENU";

// The game's form: topics from the talk library, the mayor's mood and
// portrait from the level's mayor.
class CSignPeopleGame : public CSignPeople
{
public:
    CTalkTopic* FindTopic(const char* pTopic) override { return g_TalkMgr.FindTopic(pTopic); }
    CTalkItem* FindTopicItem(const char* pTopic) override
    {
        return g_TalkMgr.FindTopicItem(pTopic);
    }
    void SetMood(int nMood) override { g_Person.SetMood(nMood); }
    int GetMood() override { return g_Person.GetMood(); }
    bool SetImageForSprite(CSprite* pSprite) override
    {
        return g_Person.SetImageForSprite(pSprite);
    }
    bool SetBlinkImageForSprite(CSprite* pSprite) override
    {
        return g_Person.SetBlinkImageForSprite(pSprite);
    }
    void GetBlinkCoordAdj(int& dx, int& dy) override { CPerson::GetBlinkCoordAdj(dx, dy); }
    bool IsTalkTesterActive() override { return g_TalkTestMgr.IsActive(); }
    void EndAdvisorsTalk() override
    {
        g_Person.EndTalking();
        g_Worker.EndTalking();
        // An arrow that stays until a click goes with the line it came with.
        g_TipMgr.RemoveTipArrowSprites();
    }
};

// The one instance SignPeople() hands out. It has no fields: lines stay in g_TalkMgr and the mood
// in g_Person, so all signs share them.
CSignPeopleGame s_GamePeople;

// Looks up only and never loads; null when the manager, the set name or the image is missing.
CImage* FindImage(const char* pSet, int nIndex)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages && pSet ? pImages->GetImage(pSet, nIndex) : nullptr;
}

// Image nIndex of the set, loaded from the archive folder when missing.
CImage* LoadOnDemand(const char* pSet, int nIndex, const char* pFolder)
{
    if (CImage* p = FindImage(pSet, nIndex))
        return p;
    CImageMgr* pImages = Utils_KelImageMgr();
    if (!pImages)
        return nullptr;
    // The result of the load is not looked at: the second lookup decides, so a failed load comes
    // back as null.
    pImages->LoadImage(pSet, nIndex, &g_RezMgr, pFolder);
    return FindImage(pSet, nIndex);
}

// A rectangle's edges moved by the keys of a "rect" record.
void AdjustRect(RECT& rc, const char* pId)
{
    // The record holds offsets, not positions: a positive "left" narrows the box and a positive
    // "right" widens it. A missing key counts as 0 and leaves its edge alone.
    rc.left += GetVekInfoIntByID("rect", pId, "left", 0);
    rc.right += GetVekInfoIntByID("rect", pId, "right", 0);
    rc.top += GetVekInfoIntByID("rect", pId, "top", 0);
    rc.bottom += GetVekInfoIntByID("rect", pId, "bottom", 0);
}

// A text by key, with the values checked against it; false when the text is
// missing or refuses them.
template <class... A>
bool Append(char* pOut, size_t nOutSize, const char* pKey, const A&... values)
{
    // The format and the formatted part each have to fit 128 characters, whatever room pOut has.
    char szFormat[128];
    char szPart[128];
    if (VekInfoLoadString(pKey, szFormat, sizeof(szFormat), nullptr) <= 0)
        return false;
    if (Vek_Format(szPart, sizeof(szPart), szFormat, values...) < 0)
        return false;
    size_t n = std::strlen(pOut);
    // Success means the whole part went in; a part cut short for lack of room counts as a failure.
    return Vek_StrCopy(pOut + n, nOutSize - n, szPart) == std::strlen(szPart);
}

// Appends without formatting, so a percent sign in pText is plain text. False when it does not fit
// whole.
bool AppendPlain(char* pOut, size_t nOutSize, const char* pText)
{
    size_t n = std::strlen(pOut);
    return Vek_StrCopy(pOut + n, nOutSize - n, pText) == std::strlen(pText);
}

// The sign's text box on the board.
const RECT kTextRect = {105, 140, 450, 325};

// The base font of all sign texts. Sign_LineStyle adds a line's own adjustments to the two 900
// sizes, so a change here shifts every sign.
VekFontInfo_struct SignFont()
{
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "Comic");
    info.nWidth = 900;
    info.nHeight = 900;
    info.dwColour = (48u << 16) | (26u << 8) | 10u;
    info.nOpacity = 255;
    info.nShadowX = 0;
    info.nShadowY = 0;
    info.dwShadowColour = 0;
    info.nShadowOpacity = 228;
    info.dwFlags = 2048;
    return info;
}

// Takes a null text or board and returns false, which lets callers pass GetImage() and GetString()
// straight in.
bool DrawLine(CImage* pBoard, const char* pText, const SignLineStyle& style)
{
    return pText && pBoard &&
           Utils_DrawVekTextToImage(pBoard, pText, &style.rc, &style.font, style.nExtra);
}

} // namespace

CSignPeople& SignPeople()
{
    return s_GamePeople;
}

CVekGuiMgr* Sign_GetVekGui()
{
    return PlayState_GetVekGui();
}

// Term is virtual, so for a CSignRate this call takes the old rating sprites away before its Init
// adds new ones.
bool CSignBase::Init()
{
    Term();
    return true;
}

// The destructor of each kind calls Term itself, while the object is still of that kind;
// ~CSignBase does not. A new kind with something to release needs the same call.
void CSignBase::Term()
{
    Clear();
}

CImageSet* CSignBase::GetImageSet()
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages ? pImages->GetImageSet(SIGN_IMAGESET) : nullptr;
}

// The board is looked up on each call and no pointer is kept, so a sign holds nothing that could
// go stale when images are reloaded.
CImage* CSignBase::GetImage()
{
    CImageSet* pSet = GetImageSet();
    return pSet ? pSet->GetImage(SIGN_WORK_IMAGE) : nullptr;
}

bool CSignBase::CleanImage()
{
    CImage* pBoard = GetImage();
    if (!pBoard)
        return false;
    // The end sign has a background of its own, image 12; the other kinds share image 1. Only the
    // background is loaded on demand: the working board must already be in the set.
    int nBack = GetType() == SIGN_END ? 12 : 1;
    CImage* pBack = LoadOnDemand(SIGN_IMAGESET, nBack, SIGN_IMAGE_FOLDER);
    if (!pBack)
        return false;
    return Utils_CopyImage(pBoard, pBack, true, true);
}

bool CSignBase::DrawImage()
{
    // The background goes first because it covers the previous drawing; without it a redraw would
    // put new words over the old ones. Neither result is checked, so true does not prove that
    // anything was drawn.
    CleanImage();
    DrawHeaderGraphic();
    return true;
}

bool CSignBase::DrawHeaderGraphic()
{
    // The sign's kind doubles as the index of its header image. A pass on a tutorial level is the
    // exception and takes image 11.
    int nIndex = GetType();
    if (nIndex == SIGN_PASS && g_LevelMgr.IsTutorialLevel(-1))
        nIndex = 11;
    return DrawSourceImageToSign("GAME_SIGNS_HEADERS", nIndex, 335, 70, false);
}

bool CSignBase::DrawFooterGraphic(const char* pSet, int nIndex)
{
    return DrawSourceImageToSign(pSet, nIndex, 340, 390, false);
}

// The mood is set last, only once the line is on the board: an unknown topic, a topic without
// lines or a failed drawing leaves the mayor's mood as it was.
bool CSignBase::DrawTalkTopicText(const char* pTopic)
{
    if (!pTopic)
        return false;
    CTalkTopic* pFound = SignPeople().FindTopic(pTopic);
    const CTalkItem* pItem = pFound ? SignLine(pFound) : nullptr;
    if (!pItem)
        return false;
    if (!DrawLine(GetImage(), pItem->GetString(),
                  Sign_LineStyle(SIGNLINE_TOPIC, pItem->GetFontAdjX(), pItem->GetFontAdjY())))
        return false;
    SignPeople().SetMood(pFound->GetMood());
    return true;
}

const CTalkItem* CSignBase::SignLine(CTalkTopic* pTopic)
{
    // One slot, keyed by topic name. Drawing "Intro" twice calls GetNextItem once; a different
    // topic replaces the slot, and with it the line behind a pointer returned earlier.
    if (m_sLineTopic != pTopic->GetName())
    {
        CTalkItem* pItem = pTopic->GetNextItem();
        if (!pItem)
            pItem = pTopic->GetFirstItem();
        if (!pItem)
            return nullptr;
        // A copy, so the sign's words do not depend on what the topic does with its item later.
        // The name is stored only after a line was found, so an empty topic is asked again next
        // time.
        m_Line.Copy(*pItem);
        m_sLineTopic = pTopic->GetName();
    }
    return &m_Line;
}

bool CSignBase::DrawSourceImageToSign(const char* pSet, int nIndex, int x, int y, bool bKeyed)
{
    // The source has to be loaded already, since FindImage does not load. A caller whose image may
    // be missing runs LoadOnDemand first, as CSignIntro::DrawImage does.
    CImage* pBoard = GetImage();
    CImage* pSrc = FindImage(pSet, nIndex);
    if (!pBoard || !pSrc)
        return false;
    // The source's hot spot is its centre.
    return bKeyed ? Utils_ImageToImageBlitTrans(pBoard, pSrc, x, y)
                  : Utils_ImageToImageBlit(pBoard, pSrc, x, y);
}

bool CSignBase::DrawTextToSign(const char* pText, int nAdjX, int nAdjY)
{
    return DrawLine(GetImage(), pText, Sign_LineStyle(SIGNLINE_BOARD, nAdjX, nAdjY));
}

bool CSignBase::DrawTextToSign(const char* pText, RECT& rect, int nAdjX, int nAdjY)
{
    // Takes the topic style for its font and character spacing, then swaps in the caller's box;
    // the 40 pixels kept for the portrait no longer apply.
    SignLineStyle style = Sign_LineStyle(SIGNLINE_TOPIC, nAdjX, nAdjY);
    style.rc = rect;
    return DrawLine(GetImage(), pText, style);
}

RECT CSignBase::GetTextRect()
{
    return kTextRect;
}

VekFontInfo_struct CSignBase::GetFontInfo()
{
    return SignFont();
}

// Builds a fresh style from kTextRect on each call, so changes for one line never reach another. A
// topic's box comes to 105..410 across and 140..325 down; the board style keeps the full 105..450.
SignLineStyle Sign_LineStyle(SignLine line, int nAdjX, int nAdjY)
{
    SignLineStyle style;
    style.rc = kTextRect;
    style.font = SignFont();
    style.font.nHeight += nAdjX;
    style.font.nWidth += nAdjY;
    // In 1/64 pixel: 25 adds about 0.4 pixel after each character, or some 4 pixels over ten. The
    // board style sets it back to 0.
    style.nExtra = 25;
    switch (line)
    {
    case SIGNLINE_TOPIC:
        // Room on the right for the mayor's portrait.
        style.rc.right -= 40;
        break;
    case SIGNLINE_BOARD: style.nExtra = 0; break;
    case SIGNLINE_PERFECT:
        style.rc.left += 15;
        style.rc.right -= 25;
        // Left and right are moved relative to the text box, but top and bottom are replaced: the
        // box is 120..425 by 350..405 before the record's offsets are added.
        style.rc.top = 350;
        style.rc.bottom = 405;
        AdjustRect(style.rc, "GAME_SIGNS_PERFECT_LOWER_TEXT_RECT_ADJ");
        break;
    }
    return style;
}

// Composes the whole board again through the virtual DrawImage, so whatever a kind does while
// drawing is repeated here.
bool CSignBase::OnRestore()
{
    DrawImage();
    return true;
}

bool CSignBase::OnScreenChange()
{
    DrawImage();
    return true;
}

void CSignBase::PlayFallSound()
{
    Sounds_SignFallStart();
}

bool CSignBase::AddGuiButton(int nId, int x, int y, const char* pSet, bool bDisabled)
{
    if (!pSet)
        return false;
    CVekGuiMgr* pGui = Sign_GetVekGui();
    if (!pGui)
        return false;
    auto* pButton = new CVekGuiKel32SpriteButtonCtrl;
    char szLogic[] = "SignButtonLogic";
    // The button belongs to this function until AddControl succeeds. A failed Init skips
    // AddControl, and either failure deletes the button here; after success it is the manager's
    // and must not be deleted.
    if (!pButton->Init(nId, x, y, SIGN_BUTTON_DEPTH, nId, &g_Kel, pSet, szLogic,
                       SIGN_BUTTON_FLAGS) ||
        !pGui->AddControl(pButton, true))
    {
        delete pButton;
        return false;
    }
    if (bDisabled)
        pButton->SetDisabled();
    return true;
}

// For 3725000 ms, 1 h 2 min 5 s, the parts are VIS_HOUR with 1, a comma, VIS_MINUTES with 2,
// VIS_AND and VIS_SECONDS with 5; the result goes into VIS_ENDLESS_LEVEL_TIME and a full stop ends
// it. Zero hours are left out, but zero minutes and seconds are written, in the plural form.
bool Sign_EndlessTimeText(DWORD dwLevelTime, char* pOut, size_t nOutSize)
{
    if (!pOut || nOutSize == 0)
        return false;
    // Emptied before anything can fail, so a missing text leaves an empty string and not old
    // contents.
    pOut[0] = 0;
    int h = 0, m = 0, s = 0;
    Utils_SplitTimeFromMs(dwLevelTime, &h, &m, &s);
    char szTime[384] = "";
    bool bOk = true;
    if (h > 1)
        bOk = Append(szTime, sizeof(szTime), "VIS_HOURS", h);
    else if (h == 1)
        bOk = Append(szTime, sizeof(szTime), "VIS_HOUR", h);
    // Something is in the buffer only if hours were written, so the comma appears only after them.
    if (std::strlen(szTime) > 1)
        bOk = bOk && AppendPlain(szTime, sizeof(szTime), ", ");
    // From here each step starts with bOk: after the first failure nothing more is appended, and
    // the function returns false below.
    bOk = bOk && Append(szTime, sizeof(szTime), m == 1 ? "VIS_MINUTE" : "VIS_MINUTES", m);
    bOk = bOk && AppendPlain(szTime, sizeof(szTime), " ");
    bOk = bOk && Append(szTime, sizeof(szTime), "VIS_AND");
    bOk = bOk && AppendPlain(szTime, sizeof(szTime), " ");
    bOk = bOk && Append(szTime, sizeof(szTime), s == 1 ? "VIS_SECOND" : "VIS_SECONDS", s);
    char szFormat[256];
    if (!bOk || VekInfoLoadString("VIS_ENDLESS_LEVEL_TIME", szFormat, 255, nullptr) <= 0)
        return false;
    if (Vek_Format(pOut, nOutSize, szFormat, (const char*)szTime) < 0)
        return false;
    return AppendPlain(pOut, nOutSize, ".");
}

bool CSignBase::DrawEndlessPassText()
{
    CTalkTopic* pTopic = SignPeople().FindTopic("PassEndless");
    const CTalkItem* pItem = pTopic ? SignLine(pTopic) : nullptr;
    if (!pItem)
        return false;
    char szTime[512];
    // A failed time text is not fatal: the mayor's line is still drawn, just without the duration.
    if (!Sign_EndlessTimeText(g_LevelInPlay.dwLevelTime, szTime, sizeof(szTime)))
        szTime[0] = 0;
    // Room for the line, the time, the two line breaks and the terminator; snprintf cuts a longer
    // text and does not overrun.
    char szText[TALK_TEXT_SIZE + sizeof(szTime) + 4];
    std::snprintf(szText, sizeof(szText), "%s\n\n%s", pItem->GetString(), szTime);
    if (!DrawTextToSign(szText, pItem->GetFontAdjX(), pItem->GetFontAdjY()))
        return false;
    // As with any topic on a sign, the mayor wears the line's mood.
    SignPeople().SetMood(pTopic->GetMood());
    return true;
}

// ---- The kinds ----------------------------------------------------------------

bool CSignIntro::AddGuiButtons()
{
    // The result is ignored: a button that cannot be made does not stop the sign.
    AddGuiButton(SIGNCMD_INTRO_CONTINUE, 512, 0, kContinue, false);
    return true;
}

bool CSignIntro::DrawImage()
{
    CSignBase::DrawImage();
    DrawTalkTopicText("Intro");
    char szSet[64], szFolder[64];
    std::snprintf(szSet, sizeof(szSet), "GAME_SIGNS_GOALS_TRACK%i", g_Level.Chosen.nTrack);
    std::snprintf(szFolder, sizeof(szFolder), "GAME_IMAGES_SIGNS_GOALS_TRACK%i",
                  g_Level.Chosen.nTrack);
    int nLevel = g_Level.Loaded.nLevel;
    // Loaded before the footer is drawn, as DrawFooterGraphic only looks images up. For track 2
    // and level 3 this is image 3 of GAME_SIGNS_GOALS_TRACK2. The track comes from Chosen, the
    // level from Loaded.
    LoadOnDemand(szSet, nLevel, szFolder);
    DrawFooterGraphic(szSet, nLevel);
    return true;
}

bool CSignFail::AddGuiButtons()
{
    AddGuiButton(SIGNCMD_QUIT, 312, 10, kQuit, false);
    AddGuiButton(SIGNCMD_REPLAY, 512, 0, kReplay, false);
    AddGuiButton(SIGNCMD_PASSPORT, 712, 0, kPassport, false);
    return true;
}

bool CSignFail::DrawImage()
{
    CSignBase::DrawImage();
    DrawTalkTopicText("Fail");
    return true;
}

void CSignFail::PlayFallSound()
{
    Sounds_LevelFail();
}

// The order of the tests matters. Endless and tutorial passes get Continue alone. A track just
// completed, or completed perfectly, but not yet recorded comes before the last-level test, so
// Continue is still offered on the last main level then; once recorded, that level offers Replay
// and the main menu. Only the returned number of entries in aOut is filled.
int Sign_PassButtons(const SignPassContext& c, SignButtonSpec aOut[3])
{
    if (c.bEndless || c.bTutorial)
    {
        aOut[0] = {SIGNCMD_PASS_CONTINUE, kContinue, 512};
        return 1;
    }
    if ((c.bAllPerfect && !c.bFinishedPerfect) || (c.bAllPlayed && !c.bFinished))
    {
        aOut[0] = {SIGNCMD_MAINMENU, kMainMenu, 312};
        aOut[1] = {SIGNCMD_PASS_CONTINUE, kContinue, 512};
    }
    else if (c.bLastMainLevel)
    {
        aOut[0] = {SIGNCMD_REPLAY, kReplay, 312};
        aOut[1] = {SIGNCMD_MAINMENU, kMainMenu, 512};
    }
    else
    {
        aOut[0] = {SIGNCMD_REPLAY, kReplay, 312};
        aOut[1] = {SIGNCMD_PASS_CONTINUE, kContinue, 512};
    }
    aOut[2] = {SIGNCMD_PASSPORT, kPassport, 712};
    return 3;
}

// Reaching the expert time exactly still counts: 60000 ms against 60000 is perfect, 60001 is not.
bool Sign_IsPerfect(int nPlayMode, bool bTutorial, DWORD dwLevelTime, DWORD dwExpertTime)
{
    return nPlayMode == LEVELMODE_CAREER && !bTutorial && dwLevelTime <= dwExpertTime;
}

bool CSignPass::AddGuiButtons()
{
    SignPassContext c;
    c.bEndless = g_Level.Chosen.nMode == LEVELMODE_ENDLESS;
    c.bTutorial = g_LevelMgr.IsTutorialLevel(-1);
    c.bAllPerfect = g_User.AreAllTotalLevelsPerfect(g_Level.Chosen.nTrack);
    c.bFinishedPerfect = g_User.DidFinishedGamePerfect(g_Level.Chosen.nTrack);
    c.bAllPlayed = g_User.AreAllTrackLevelsPlayed(g_Level.Chosen.nTrack);
    c.bFinished = g_User.DidFinishedGame(g_Level.Chosen.nTrack);
    c.bLastMainLevel = g_Level.Loaded.nLevel == CLevelMgr::GetLastMainLevel(g_Level.Chosen.nTrack);
    // Left unset on purpose of the count: Sign_PassButtons fills n entries and the loop reads no
    // further.
    SignButtonSpec a[3];
    int n = Sign_PassButtons(c, a);
    for (int i = 0; i < n; i++)
        AddGuiButton(a[i].nCommand, a[i].x, 0, a[i].pSet, false);
    return true;
}

bool CSignPass::DrawImage()
{
    CSignBase::DrawImage();
    // Modes other than career and endless get no mayor's words, only background and header.
    if (g_Level.Chosen.nMode == LEVELMODE_CAREER)
        DrawTalkTopicText("Pass");
    else if (g_Level.Chosen.nMode == LEVELMODE_ENDLESS)
        DrawEndlessPassText();
    if (Sign_IsPerfect(g_Level.Chosen.nMode, g_LevelMgr.IsTutorialLevel(-1),
                       g_LevelInPlay.dwLevelTime, g_LevelMgr.GetLevelExpertTimeInMillis()))
    {
        DrawSourceImageToSign("GAME_SIGNS_PERFECT", 1, 503, 370, true);
        // Asked for anew at each drawing and not kept by SignLine, so a redraw may show another
        // line. Without one, drawing ends here with the stamp in place and the developer line left
        // out.
        CTalkItem* pItem = SignPeople().FindTopicItem("LevelPerfect");
        if (!pItem)
            return false;
        DrawLine(GetImage(), pItem->GetString(),
                 Sign_LineStyle(SIGNLINE_PERFECT, pItem->GetFontAdjX(), pItem->GetFontAdjY()));
    }
    if (g_bDevMode && !SignPeople().IsTalkTesterActive())
    {
        const char* pFormat = GetVekInfoStringByID("text", "VIS_COMPLETION_TIME_REMAINING_FORMAT",
                                                   "val", "completion time: %s (remaining: %s)");
        // The first lookup's result is the fallback of the second: a "string" record wins over a
        // "text" record, and the built-in format serves when both are missing.
        pFormat =
            GetVekInfoStringByID("string", "VIS_COMPLETION_TIME_REMAINING_FORMAT", "val", pFormat);
        char szElapsed[32], szLeft[32], szLine[256];
        Utils_FormatTimeFromMS(szElapsed, g_LevelInPlay.dwLevelTime);
        Utils_FormatTimeFromMS(szLeft, g_LevelInPlay.dwLevelTimer);
        if (Vek_Format(szLine, sizeof(szLine), pFormat, (const char*)szElapsed,
                       (const char*)szLeft) >= 0)
        {
            // Starts from the full text box, so the line has the width 105..450 in a strip 15
            // pixels high, before the record's offsets.
            RECT rc = GetTextRect();
            rc.top = 420;
            rc.bottom = 435;
            AdjustRect(rc, "VIS_COMPLETION_TIME_REMAINING_TEXT_RECT_ADJ");
            int nAdjX =
                GetVekInfoIntByID("point", "VIS_COMPLETION_TIME_REMAINING_FONT_ADJ", "x", 0);
            int nAdjY =
                GetVekInfoIntByID("point", "VIS_COMPLETION_TIME_REMAINING_FONT_ADJ", "y", 0);
            DrawTextToSign(szLine, rc, nAdjX, nAdjY);
        }
    }
    return true;
}

void CSignPass::PlayFallSound()
{
    Sounds_LevelPass();
}

bool CSignGift::AddGuiButtons()
{
    AddGuiButton(SIGNCMD_GIFT_CONTINUE, 612, 0, kContinue, false);
    AddGuiButton(SIGNCMD_SHIRE, 412, 0, kShire, false);
    return true;
}

bool CSignGift::DrawImage()
{
    CSignBase::DrawImage();
    char szTopic[32];
    // Two digits with a leading zero: level 5 asks for "ShireGift05", level 12 for "ShireGift12".
    std::snprintf(szTopic, sizeof(szTopic), "ShireGift%02i", m_nLevel);
    DrawTalkTopicText(szTopic);
    return true;
}

bool CSignRate::Init()
{
    // The base Init has to run first: through the virtual Term it removes the rating sprites, and
    // would take away any added before it.
    CSignBase::Init();
    return AddRatingSprites();
}

void CSignRate::Term()
{
    RemoveRatingSprites();
    Clear();
    CSignBase::Term();
}

bool CSignRate::AddGuiButtons()
{
    AddGuiButton(SIGNCMD_RATE_CONTINUE, 512, 0, kContinue, false);
    return true;
}

bool CSignRate::DrawImage()
{
    CSignBase::DrawImage();
    DrawTalkTopicText("Rate");
    DrawFooterGraphic("GAME_SIGNS_RATINGS", 1);
    return true;
}

bool CSignRate::AddRatingSprites()
{
    // Clears the ID and both its neighbours, though only the middle one is added below, so a
    // repeated call does not pile up sprites.
    for (DWORD id = SIGN_RATING_ID - 1; id <= SIGN_RATING_ID + 1; id++)
        Utils_RemoveSpriteID(id, true);
    AddRatingSprite(SIGN_RATING_ID, 505, 467);
    return true;
}

bool CSignRate::AddRatingSprite(int nId, int x, int y)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    return pMgr && pMgr->AddSprite((DWORD)nId, x, y, SIGN_RATING_DEPTH, "SignRatingLogic", 0);
}

void CSignRate::RemoveRatingSprites()
{
    for (DWORD id = SIGN_RATING_ID - 1; id <= SIGN_RATING_ID + 1; id++)
        Utils_RemoveSpriteID(id, false);
}

bool CSignEnd::AddGuiButtons()
{
    AddGuiButton(SIGNCMD_PASSPORT, 412, 0, kPassport, false);
    AddGuiButton(SIGNCMD_MAINMENU, 612, 0, kMainMenu, false);
    return true;
}

bool CSignEnd::DrawImage()
{
    CSignBase::DrawImage();
    char szTopic[64] = "EndCampaign";
    bool bExpert = false;
    // Drawing this sign changes the profile, and each redraw sets the same marks again. Do not
    // call it merely to prepare a picture.
    g_User.SetFinishedGame(g_Level.Chosen.nTrack);
    if (g_User.AreAllTrackLevelsPerfect(g_Level.Chosen.nTrack))
    {
        g_User.SetFinishedGamePerfect(g_Level.Chosen.nTrack);
        // The suffix order is part of the topic's name: a perfect bonus track asks for
        // "EndCampaignExpertPremium", so Expert must be appended before Premium.
        AppendPlain(szTopic, sizeof(szTopic), "Expert");
        bExpert = true;
    }
    if (g_Level.Chosen.nTrack == LEVELTRACK_BONUS)
        AppendPlain(szTopic, sizeof(szTopic), "Premium");
    g_User.SetGlobeSelectLevel(true);
    DrawTalkTopicText(szTopic);
    DrawFooterGraphic("GAME_SIGNS_ENDS", bExpert ? 2 : 1);
    return true;
}

bool CSignShireIntro::AddGuiButtons()
{
    AddGuiButton(SIGNCMD_SHIREINTRO_CONTINUE, 512, 0, kContinue, false);
    return true;
}

bool CSignShireIntro::DrawImage()
{
    CSignBase::DrawImage();
    DrawTalkTopicText("ShireIntro");
    return true;
}

// The caller owns the sign and can delete it through CSignBase, whose destructor is virtual.
// Construction does not run Init, which is left to the caller; nLevel matters only to the gift
// sign.
CSignBase* Sign_Create(int nKind, int nLevel)
{
    switch (nKind)
    {
    case SIGN_INTRO: return new CSignIntro;
    case SIGN_FAIL: return new CSignFail;
    case SIGN_PASS: return new CSignPass;
    case SIGN_GIFT: return new CSignGift(nLevel);
    case SIGN_RATE: return new CSignRate;
    case SIGN_END: return new CSignEnd;
    case SIGN_SHIREINTRO: return new CSignShireIntro;
    default: return nullptr;
    }
}
