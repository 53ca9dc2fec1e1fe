/*
 * Drives a menu panel through which a tester hears the advisors' lines one after another and opens
 * the mayor's signs. OnCommand turns a button's command into a menu change, a step or a sign;
 * SetMenu swaps the buttons and redraws the one panel picture that the menus share. The position
 * is kept only as a topic index and an item index, and the group, topic and line are looked up
 * again from g_TalkMgr at each use. A step must therefore set both indexes before it calls Landed,
 * which has the speaker say the line and redraws the panel from them.
 */
#include "game/talk/TalkTestMgr.h"

#include <cstdio>
#include <cstring>
#include "MacUtils/Win32/Win32.h"

#include "cpp/UtilsImages.h"
#include "cpp/UtilsSprites.h"
#include "cpp/UtilsText.h"
#include "cpp/VekDrawText.h"
#include "game/levels/LevelMgr.h"
#include "game/talk/Person.h"
#include "game/core/LivePlay.h"
#include "game/talk/SignMgr.h"
#include "game/core/Sounds.h"
#include "game/talk/TalkMgr.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"

CTalkTestMgr g_TalkTestMgr;

namespace
{

// Stepping compares whole names against this list, so a new sign topic has to be added here or it
// turns up among the bubbles.
const char* const kSignTopics[] = {"Intro", "IntroWinner", "Pass", "PassWinner",
                                   "Fail",  "Gift",        "Rate", "LevelPerfect"};

// The bubbles of the mayor, the guide and the foreman.
const unsigned kBubbleIds[] = {5703, 5706, 5709};

// Counts landings on lines, not topics: a topic with four lines can use up four of the ten.
const int kJumpSteps = 10;

// Image 0 of the set is the blank panel and image 1 the working copy that the panel sprite shows.
// Null without an image manager.
CImage* MenuImage(int n)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    return pImages ? pImages->GetImage(TALKTEST_MENU_SET, n) : nullptr;
}

// The struct starts zeroed, so a field not set here stays zero. Title and body text differ only in
// size and flags.
VekFontInfo_struct PanelFont(int nSize, DWORD dwFlags)
{
    VekFontInfo_struct info = {};
    Vek_StrCopy(info.szFace, sizeof(info.szFace), "Primary");
    info.nWidth = 0;
    info.nHeight = nSize;
    info.dwColour = 0xFFFFE0;
    info.nOpacity = 255;
    info.nShadowX = 1;
    info.nShadowY = 1;
    info.dwShadowColour = 0;
    info.nShadowOpacity = 128;
    info.dwFlags = dwFlags;
    return info;
}

// The rectangle centred at (cx, cy) with the half extents.
RECT Centred(int cx, int cy, int hw, int hh)
{
    return RECT{cx - hw, cy - hh, cx + hw, cy + hh};
}

} // namespace

void CTalkTestMgr::Clear()
{
    m_pGui = nullptr;
    m_bActive = false;
    m_nMenu = 0;
    m_x = m_y = 0;
    m_nTopicIndex = 0;
    m_nItemIndex = 0;
}

// m_pGui and the position are stored before SetMenu because it needs them to place the panel and
// buttons. m_bActive is set last, so a failed opening is undone by Term without a close trace.
bool CTalkTestMgr::Init(CVekGuiMgr* pGui, int nMenu, int x, int y)
{
    Term();
    if (!pGui)
        return false;
    m_pGui = pGui;
    m_x = x;
    m_y = y;
    if (!SetMenu(nMenu))
    {
        Term();
        return false;
    }
    m_bActive = true;
    return true;
}

void CTalkTestMgr::Term()
{
    if (m_bActive)
        PlayTrace("talktest close");
    // The buttons go before Clear, since removing them needs m_pGui, which Clear sets to null.
    RemoveAllMenuControls();
    RemoveMenuSprite();
    Clear();
}

CPerson* CTalkTestMgr::GetPersonForMenu(int nMenu)
{
    switch (nMenu)
    {
    case TALKTEST_MENU_WORKER: return &g_Worker;
    case TALKTEST_MENU_GENERAL:
    case TALKTEST_MENU_LEVEL:
    case TALKTEST_MENU_GLOBER: return &g_Person;
    default: return nullptr;
    }
}

// Null for the main and dialogs menus, which makes every stepping method return false there. The
// group is found by name at each call, so no pointer has to outlive a reload of the library.
CTalkGroup* CTalkTestMgr::GetTalkGroupForMenu(int nMenu)
{
    switch (nMenu)
    {
    case TALKTEST_MENU_GENERAL: return g_TalkMgr.GetGroup("General");
    case TALKTEST_MENU_LEVEL: return g_TalkMgr.GetGroup("Level");
    case TALKTEST_MENU_WORKER: return g_TalkMgr.GetGroup("Worker");
    case TALKTEST_MENU_GLOBER: return g_TalkMgr.GetGroup("Glober");
    default: return nullptr;
    }
}

void CTalkTestMgr::GetMenuTitle(int nMenu, char* pOut, int nSize)
{
    if (!pOut || nSize <= 0)
        return;
    switch (nMenu)
    {
    case TALKTEST_MENU_MAIN: std::snprintf(pOut, nSize, "Talk Test:\nMain Menu"); break;
    case TALKTEST_MENU_DIALOGS: std::snprintf(pOut, nSize, "Talk Test:\nMayor Dialogs"); break;
    case TALKTEST_MENU_GENERAL:
        std::snprintf(pOut, nSize, "Talk Test:\nGeneral Mayor Bubbles");
        break;
    case TALKTEST_MENU_LEVEL:
        std::snprintf(pOut, nSize, "Talk Test:\nLevel %i Mayor Bubbles", g_Level.Chosen.nLevel);
        break;
    case TALKTEST_MENU_WORKER: std::snprintf(pOut, nSize, "Talk Test:\nWorker Bubbles"); break;
    case TALKTEST_MENU_GLOBER: std::snprintf(pOut, nSize, "Talk Test:\nGlober Bubbles"); break;
    default: pOut[0] = 0; break;
    }
}

// ---- The panel and its buttons -----------------------------------------------

bool CTalkTestMgr::SetMenu(int nMenu)
{
    // Refused before anything is removed, so an invalid menu number leaves the present menu as it
    // was.
    if (!IsMenuValid(nMenu) || !m_pGui)
        return false;
    RemoveAllMenuControls();
    // The topic shown is the first until a step says otherwise.
    m_nTopicIndex = m_nItemIndex = 0;
    m_nMenu = nMenu;
    // Draws the topic at m_nTopicIndex for the bubble menus, so the indexes have to be reset
    // first. The result is ignored: without its images the menu is still set, but has no buttons.
    PrepMenuImage(nMenu);
    // The panel sprite is made once and stays from menu to menu; later menus change only the
    // pixels of image 1, which it already shows.
    if (!Utils_ExistSpriteID(TALKTEST_PANEL_ID))
    {
        CDynamicMgr* pMgr = Utils_KelDynamicMgr();
        CSprite* pPanel =
            pMgr ? pMgr->AddSprite(TALKTEST_PANEL_ID, m_x, m_y, TALKTEST_PANEL_Z, "DoNothing", 0)
                 : nullptr;
        if (!pPanel)
            return false;
        if (MenuImage(1))
            pPanel->SetImage(TALKTEST_MENU_SET, 1);
    }
    if (MenuImage(1))
        AddMenuControls(nMenu);
    PlayTrace("talktest menu %d", nMenu);
    return true;
}

bool CTalkTestMgr::AddMenuControls(int nMenu)
{
    switch (nMenu)
    {
    case TALKTEST_MENU_MAIN: return AddMenuControls_Main();
    case TALKTEST_MENU_DIALOGS: return AddMenuControls_Dialogs();
    case TALKTEST_MENU_GENERAL:
    case TALKTEST_MENU_LEVEL:
    case TALKTEST_MENU_WORKER:
    case TALKTEST_MENU_GLOBER: return AddMenuControls_Bubbles();
    default: return false;
    }
}

bool CTalkTestMgr::AddMenuControls_Main()
{
    // Offsets are from the panel's centre. Each following line calls AddControl before "&& b", so
    // one failed button does not keep the rest from being added.
    bool b = AddControl(TALKTEST_CMD_MAYORDIALOGS, -4, -50, "GAME_TALKTEST_BUTTONS_MAYORDIALOGS");
    b = AddControl(TALKTEST_CMD_GENERAL, -4, -10, "GAME_TALKTEST_BUTTONS_GENERALBUBBLES") && b;
    b = AddControl(TALKTEST_CMD_LEVEL, -4, 30, "GAME_TALKTEST_BUTTONS_LEVELBUBBLES") && b;
    b = AddControl(TALKTEST_CMD_WORKER, -4, 70, "GAME_TALKTEST_BUTTONS_WORKERBUBBLES") && b;
    return AddControl(TALKTEST_CMD_CLOSE, -4, 110, "GAME_TALKTEST_BUTTONS_CLOSE") && b;
}

bool CTalkTestMgr::AddMenuControls_Dialogs()
{
    bool b = AddControl(TALKTEST_CMD_INTRO, -4, -60, "GAME_TALKTEST_BUTTONS_INTRO");
    b = AddControl(TALKTEST_CMD_PASS, -4, -22, "GAME_TALKTEST_BUTTONS_PASS") && b;
    b = AddControl(TALKTEST_CMD_FAIL, -4, 16, "GAME_TALKTEST_BUTTONS_FAIL") && b;
    // Close sits one 38-pixel row below the last sign button: at 54 after Fail (16), or at 130
    // when Gift (54) and Rate (92) are there too.
    int yClose = 54;
    if (g_LevelMgr.IsLastCityLevel(-1))
    {
        b = AddControl(TALKTEST_CMD_GIFT, -4, 54, "GAME_TALKTEST_BUTTONS_GIFT") && b;
        b = AddControl(TALKTEST_CMD_RATE, -4, 92, "GAME_TALKTEST_BUTTONS_RATE") && b;
        yClose = 130;
    }
    return AddControl(TALKTEST_CMD_CLOSE, -4, yClose, "GAME_TALKTEST_BUTTONS_CLOSE") && b;
}

bool CTalkTestMgr::AddMenuControls_Bubbles()
{
    // Two columns at -59 and 51, placed evenly about -4, the x of the single Close button.
    bool b = AddControl(TALKTEST_CMD_FIRSTTIP, -59, -60, "GAME_TALKTEST_BUTTONS_FIRST");
    b = AddControl(TALKTEST_CMD_LASTTIP, 51, -60, "GAME_TALKTEST_BUTTONS_LAST") && b;
    b = AddControl(TALKTEST_CMD_NEXT, 51, -20, "GAME_TALKTEST_BUTTONS_NEXT") && b;
    b = AddControl(TALKTEST_CMD_PREV, -59, -20, "GAME_TALKTEST_BUTTONS_PREV") && b;
    b = AddControl(TALKTEST_CMD_JUMPAHEAD, 51, 20, "GAME_TALKTEST_BUTTONS_JUMPAHEAD") && b;
    b = AddControl(TALKTEST_CMD_JUMPBACK, -59, 20, "GAME_TALKTEST_BUTTONS_JUMPBACK") && b;
    return AddControl(TALKTEST_CMD_CLOSE, -4, 60, "GAME_TALKTEST_BUTTONS_CLOSE") && b;
}

bool CTalkTestMgr::AddControl(int nId, int x, int y, const char* pImageSet)
{
    if (!m_pGui || !pImageSet)
        return false;
    auto* pButton = new CVekGuiKel32SpriteButtonCtrl;
    // The id is given to Init twice, and RemoveAllMenuControls later finds the button by it. A
    // button that fails Init or is turned down by the manager is deleted here; after a successful
    // add this class keeps no pointer to it.
    if (!pButton->Init(nId, m_x + x, m_y + y, TALKTEST_BUTTON_Z, nId, &g_Kel, pImageSet,
                       TALKTEST_BUTTON_FLAGS) ||
        !m_pGui->AddControl(pButton, true))
    {
        delete pButton;
        return false;
    }
    return true;
}

void CTalkTestMgr::RemoveAllMenuControls()
{
    if (!m_pGui)
        return;
    // Goes through the whole command range, whichever menu is up, so a button's id must lie
    // between Close and Rate to be removed with the others.
    for (int nId = TALKTEST_CMD_CLOSE; nId <= TALKTEST_CMD_RATE; nId++)
        m_pGui->RemoveControl(nId);
}

void CTalkTestMgr::RemoveMenuSprite()
{
    // Term also runs when nothing was opened, so the engine is checked before its sprites are
    // touched.
    if (g_Kel.IsValid())
        Utils_RemoveSpriteID(TALKTEST_PANEL_ID, false);
}

bool CTalkTestMgr::PrepMenuImage(int nMenu)
{
    CImage* pBlank = MenuImage(0);
    CImage* pWork = MenuImage(1);
    if (!IsMenuValid(nMenu) || !pBlank || !pWork)
        return false;
    // Starts again from the blank picture; otherwise the new text would be drawn over the last
    // one.
    Utils_CopyImage(pWork, pBlank, true, true);
    const int hw = pWork->GetWidth() / 2;
    char szTitle[64];
    GetMenuTitle(nMenu, szTitle, (int)sizeof(szTitle));
    const VekFontInfo_struct title = PanelFont(1150, 0x810);
    // For an image 200 wide, hw is 100 and the rectangle runs from x 6 to 186 and y 12 to 60.
    RECT rc = Centred(hw - 4, 36, hw - 10, 24);
    bool bOk = Utils_DrawVekTextToImage(pWork, szTitle, &rc, &title, 0);
    // Relies on the menu numbers: those below General have no talk group and show a title only.
    if (nMenu < TALKTEST_MENU_GENERAL)
        return bOk;
    CTalkGroup* pGroup = GetTalkGroupForMenu(nMenu);
    CTalkTopic* pTopic = pGroup ? pGroup->GetTopicAtIndex(m_nTopicIndex) : nullptr;
    if (!pTopic)
        return bOk;
    // The topic's name is an argument, never the format.
    char szText[160];
    // The item line appears only when there is a choice of lines. A topic name holds at most 63
    // characters, so the longest text fits the buffer. Both indexes are shown counting from 0.
    if (pTopic->GetNumItems() < 2)
        std::snprintf(szText, sizeof(szText), "Topic %i:\n%s", m_nTopicIndex, pTopic->GetName());
    else
        std::snprintf(szText, sizeof(szText), "Topic %i:\n%s\nItem Index: %i", m_nTopicIndex,
                      pTopic->GetName(), m_nItemIndex);
    const VekFontInfo_struct body = PanelFont(750, 0x814);
    rc = Centred(hw - 4, 296, hw - 10, 50);
    // The body is drawn before bOk is tested, so a failed title does not suppress it.
    return Utils_DrawVekTextToImage(pWork, szText, &rc, &body, 0) && bOk;
}

// ---- Stepping ------------------------------------------------------------------

bool CTalkTestMgr::IsTopicDialogSpecific(CTalkTopic* pTopic)
{
    if (!pTopic)
        return false;
    // Whole names are compared, ignoring case: "intro" matches, "Intro2" does not. That is why the
    // Winner forms have entries of their own.
    for (const char* p : kSignTopics)
        if (!_stricmp(pTopic->GetName(), p))
            return true;
    return false;
}

// pTopic must be the topic at m_nTopicIndex, as the two move together. With signs at 0 and 1 and a
// bubble topic at 2, a call at 0 ends at 2. If only signs are left, the index stops one past the
// last topic and the result is null.
CTalkTopic* CTalkTestMgr::AdvanceTopicPastDialogs(CTalkGroup* pGroup, CTalkTopic* pTopic)
{
    while (pGroup && pTopic && IsTopicDialogSpecific(pTopic))
        pTopic = pGroup->GetTopicAtIndex(++m_nTopicIndex);
    return pGroup ? pTopic : nullptr;
}

// The mirror of AdvanceTopicPastDialogs: with only signs before it, the index ends at -1 and the
// result is null.
CTalkTopic* CTalkTestMgr::RetreatTopicPastDialogs(CTalkGroup* pGroup, CTalkTopic* pTopic)
{
    while (pGroup && pTopic && IsTopicDialogSpecific(pTopic))
        pTopic = pGroup->GetTopicAtIndex(--m_nTopicIndex);
    return pGroup ? pTopic : nullptr;
}

// True means that a line was found at the new position, not that the speaker began to say it.
// False leaves speaker and panel untouched.
bool CTalkTestMgr::Landed(CTalkTopic* pTopic, CTalkItem* pItem)
{
    if (!pTopic || !pItem)
        return false;
    MakePersonTalk(m_nMenu, pTopic, pItem);
    PrepMenuImage(m_nMenu);
    return true;
}

bool CTalkTestMgr::SetFirstTalkBubble()
{
    CTalkGroup* pGroup = GetTalkGroupForMenu(m_nMenu);
    if (!pGroup)
        return false;
    m_nTopicIndex = m_nItemIndex = 0;
    CTalkTopic* pTopic = AdvanceTopicPastDialogs(pGroup, pGroup->GetTopicAtIndex(0));
    return Landed(pTopic, pTopic ? pTopic->GetItemAtIndex(m_nItemIndex) : nullptr);
}

bool CTalkTestMgr::SetLastTalkBubble()
{
    CTalkGroup* pGroup = GetTalkGroupForMenu(m_nMenu);
    if (!pGroup)
        return false;
    m_nTopicIndex = pGroup->GetNumTopics() - 1;
    CTalkTopic* pTopic = RetreatTopicPastDialogs(pGroup, pGroup->GetTopicAtIndex(m_nTopicIndex));
    if (!pTopic)
        return false;
    m_nItemIndex = pTopic->GetNumItems() - 1;
    return Landed(pTopic, pTopic->GetItemAtIndex(m_nItemIndex));
}

bool CTalkTestMgr::SetNextTalkBubble()
{
    CTalkGroup* pGroup = GetTalkGroupForMenu(m_nMenu);
    if (!pGroup || pGroup->GetNumTopics() < 1)
        return false;
    // A search past sign topics can leave the index at -1 or at the topic count, and a reload can
    // shorten the group, so it is first brought back into range.
    if (m_nTopicIndex < 0)
        m_nTopicIndex = 0;
    if (m_nTopicIndex > pGroup->GetNumTopics() - 1)
        m_nTopicIndex = pGroup->GetNumTopics() - 1;
    CTalkTopic* pTopic = pGroup->GetTopicAtIndex(m_nTopicIndex);
    // The rest of the current topic comes first. In a topic of three lines at item 2, index 3
    // gives no line and the step goes on to the next topic.
    CTalkItem* pItem = pTopic ? pTopic->GetItemAtIndex(m_nItemIndex + 1) : nullptr;
    if (pItem)
    {
        m_nItemIndex++;
        return Landed(pTopic, pItem);
    }
    pTopic = pGroup->GetTopicAtIndex(m_nTopicIndex + 1);
    if (!pTopic)
        return false;
    // Moved only once a next topic is known to exist, so a step from the group's last topic fails
    // without losing the position.
    m_nTopicIndex++;
    pTopic = AdvanceTopicPastDialogs(pGroup, pTopic);
    m_nItemIndex = 0;
    return Landed(pTopic, pTopic ? pTopic->GetItemAtIndex(0) : nullptr);
}

bool CTalkTestMgr::SetPrevTalkBubble()
{
    CTalkGroup* pGroup = GetTalkGroupForMenu(m_nMenu);
    if (!pGroup || pGroup->GetNumTopics() < 1)
        return false;
    if (m_nTopicIndex < 0)
        m_nTopicIndex = 0;
    if (m_nTopicIndex > pGroup->GetNumTopics() - 1)
        m_nTopicIndex = pGroup->GetNumTopics() - 1;
    CTalkTopic* pTopic = pGroup->GetTopicAtIndex(m_nTopicIndex);
    // At item 0 this asks for index -1 and relies on getting null, which sends the step to the
    // topic before.
    CTalkItem* pItem = pTopic ? pTopic->GetItemAtIndex(m_nItemIndex - 1) : nullptr;
    if (pItem)
    {
        m_nItemIndex--;
        return Landed(pTopic, pItem);
    }
    pTopic = pGroup->GetTopicAtIndex(m_nTopicIndex - 1);
    if (!pTopic)
        return false;
    m_nTopicIndex--;
    pTopic = RetreatTopicPastDialogs(pGroup, pTopic);
    if (!pTopic)
        return false;
    // Going back enters a topic at its last line, so Prev retraces the order in which Next went.
    m_nItemIndex = pTopic->GetNumItems() - 1;
    return Landed(pTopic, pTopic->GetItemAtIndex(m_nItemIndex));
}

void CTalkTestMgr::Jump(bool bAhead)
{
    for (int i = 0; i < kJumpSteps; i++)
    {
        // Each step is a full landing, so the lines passed over are started and replaced in turn.
        // With four lines left ahead, the fifth step fails and the jump ends on the last line,
        // without a bad click since i is 4.
        if (bAhead ? SetNextTalkBubble() : SetPrevTalkBubble())
            continue;
        if (bAhead)
            SetLastTalkBubble();
        else
            SetFirstTalkBubble();
        if (i == 0)
            Sounds_BadClick();
        return;
    }
}

bool CTalkTestMgr::MakePersonTalk(int nMenu, CTalkTopic* pTopic, CTalkItem* pItem)
{
    CPerson* pSpeaker = GetPersonForMenu(nMenu);
    if (!pSpeaker)
        return false;
    // Read before StopTalking, because after the new line has started it still decides whether the
    // bubbles need a refresh.
    const bool bWasTalking = pSpeaker->IsTalking();
    if (bWasTalking)
    {
        pSpeaker->StopTalking();
        pSpeaker->Update();
    }
    const bool bStarted = pSpeaker->StartTalking(pTopic, pItem, 0, true);
    PlayTrace("talktest %s %s topic %d %s item %d: %s", pSpeaker->IsWorker() ? "foreman" : "mayor",
              bStarted ? "says" : "cannot say", m_nTopicIndex, pTopic ? pTopic->GetName() : "",
              m_nItemIndex, pItem ? pItem->GetString() : "");
    // A bubble already up takes the new size's picture and place at once.
    if (bWasTalking)
        for (unsigned nId : kBubbleIds)
            Utils_SendStateToSpriteID(nId, PERSON_BUBBLE_REFRESH);
    // True says only that the menu has a speaker; whether the line was started goes to the trace
    // alone.
    return true;
}

// Finds topic and line again from the indexes, so it works after a reload has replaced them. False
// when the reloaded group no longer has that position.
bool CTalkTestMgr::MakePersonDoCurTalk()
{
    CTalkGroup* pGroup = GetTalkGroupForMenu(m_nMenu);
    CTalkTopic* pTopic = pGroup ? pGroup->GetTopicAtIndex(m_nTopicIndex) : nullptr;
    CTalkItem* pItem = pTopic ? pTopic->GetItemAtIndex(m_nItemIndex) : nullptr;
    return pItem && MakePersonTalk(m_nMenu, pTopic, pItem);
}

// ---- Commands ------------------------------------------------------------------

bool CTalkTestMgr::OnRefresh()
{
    const bool bLoaded = g_TalkMgr.Init(g_Level.Loaded.nTrack, g_Level.Loaded.nLevel,
                                        g_LevelMgr.GetHoodID(), g_LevelMgr.GetPersonID());
    PlayTrace("talktest refresh %s", bLoaded ? "loaded" : "failed");
    // The line is repeated only if someone is speaking, and by the speaker of the current menu.
    // The main and dialogs menus have no current line, so nothing is said there.
    if (g_Person.IsTalking())
        MakePersonDoCurTalk();
    if (g_Worker.IsTalking())
        MakePersonDoCurTalk();
    return bLoaded;
}

// True means that the command belonged to this menu, even if its step failed or its sign was
// refused.
bool CTalkTestMgr::OnCommand(int nCommand)
{
    if (!IsCommandValid(nCommand) || nCommand == TALKTEST_CMD_NONE)
        return false;
    switch (nCommand)
    {
    case TALKTEST_CMD_CLOSE:
        // Must come before Term, which clears m_nMenu and with it the way to find the speaker.
        if (CPerson* pSpeaker = GetPersonForMenu(m_nMenu))
            pSpeaker->StopTalking();
        Term();
        return true;
    case TALKTEST_CMD_MAYORDIALOGS: SetMenu(TALKTEST_MENU_DIALOGS); return true;
    case TALKTEST_CMD_GENERAL:
    case TALKTEST_CMD_LEVEL:
    case TALKTEST_CMD_WORKER:
    case TALKTEST_CMD_GLOBER:
        // Needs the four commands in the order of menus 3 to 6: Worker, two after General, gives 3
        // + 2 = 5.
        SetMenu(TALKTEST_MENU_GENERAL + nCommand - TALKTEST_CMD_GENERAL);
        SetFirstTalkBubble();
        return true;
    case TALKTEST_CMD_FIRSTTIP:
        if (!SetFirstTalkBubble())
            Sounds_BadClick();
        return true;
    case TALKTEST_CMD_LASTTIP:
        if (!SetLastTalkBubble())
            Sounds_BadClick();
        return true;
    case TALKTEST_CMD_NEXT:
        if (!SetNextTalkBubble())
        {
            // A failed step may have left the index off the group; going to the last line restores
            // a valid position and says that line again.
            SetLastTalkBubble();
            Sounds_BadClick();
        }
        return true;
    case TALKTEST_CMD_PREV:
        if (!SetPrevTalkBubble())
        {
            SetFirstTalkBubble();
            Sounds_BadClick();
        }
        return true;
    case TALKTEST_CMD_JUMPAHEAD: Jump(true); return true;
    case TALKTEST_CMD_JUMPBACK: Jump(false); return true;
    default: break;
    }
    // 8814 to 8818: the signs, gift and rate only on a city's last level.
    static const int kKinds[] = {SIGN_INTRO, SIGN_PASS, SIGN_FAIL, SIGN_GIFT, SIGN_RATE};
    // The dialogs menu leaves out these two buttons on other levels, but the command can also
    // arrive without a button, so the test is repeated here.
    if ((nCommand == TALKTEST_CMD_GIFT || nCommand == TALKTEST_CMD_RATE) &&
        !g_LevelMgr.IsLastCityLevel(-1))
    {
        PlayTrace("talktest %d refused: not a city's last level", nCommand);
        return true;
    }
    g_SignMgr.ForceRemoveSign();
    // Every command below Intro has returned by now, so the index runs from 0 to 4: 8816 gives 2,
    // SIGN_FAIL. A new command below Intro needs its own case, or the index would be negative.
    PlaySigns().StartSign(kKinds[nCommand - TALKTEST_CMD_INTRO], 0);
    return true;
}
