// The developer talk-test menu on the play screen: steps through the topics
// and lines of one talk group, has the mayor or the foreman say each line in
// its real bubble (held until the next step), and starts the level's mayor
// signs. While it is open the talk library reads loose talk files, so a file
// edited on disk is said again after a refresh. One global, g_TalkTestMgr.
#pragma once

#include "game/core/PlayNeighbours.h"
#include "game/talk/TalkCommands.h"

class CPerson;
class CTalkGroup;
class CTalkItem;
class CTalkTopic;
class CVekGuiMgr;

// Menus: 1 main, 2 mayor signs, 3 general mayor lines, 4 level mayor lines,
// 5 foreman lines, 6 globe lines.
#define TALKTEST_MENU_MAIN 1
#define TALKTEST_MENU_DIALOGS 2
#define TALKTEST_MENU_GENERAL 3
#define TALKTEST_MENU_LEVEL 4
#define TALKTEST_MENU_WORKER 5
#define TALKTEST_MENU_GLOBER 6

#define TALKTEST_PANEL_ID 88101
#define TALKTEST_PANEL_Z 1001
#define TALKTEST_BUTTON_Z 1002
#define TALKTEST_BUTTON_FLAGS 640
#define TALKTEST_MENU_SET "GAME_TALKTEST_MENU"

class CTalkTestMgr : public CPlayTalkTester
{
public:
    CTalkTestMgr() { Clear(); }
    // Leaves the engine and the GUI alone (they may be gone by then).
    ~CTalkTestMgr() override { Clear(); }

    // The menu on the GUI manager centred at (x, y); false without a GUI
    // manager or when the menu cannot be set (no panel sprite).
    bool Init(CVekGuiMgr* pGui, int nMenu, int x, int y) override;
    // Removes the buttons and the panel (at the end of the frame).
    void Term() override;
    void Clear();
    bool IsActive() override { return m_bActive; }

    // True when the command is one of the menu's (8802 is declined).
    bool OnCommand(int nCommand);
    bool OnCommand(unsigned long dwId, long) override
    {
        return dwId <= 0x7FFFFFFF && OnCommand((int)dwId);
    }
    // Reloads the talk library (loose files) and says the current line again.
    bool OnRefresh() override;

    static bool IsMenuValid(int nMenu) { return nMenu >= 1 && nMenu <= 6; }
    static bool IsCommandValid(int nCommand) { return nCommand >= 8801 && nCommand <= 8818; }
    // g_Worker for menu 5, g_Person for 3, 4 and 6, else null.
    static CPerson* GetPersonForMenu(int nMenu);
    static CTalkGroup* GetTalkGroupForMenu(int nMenu);
    // The menu's title (menu 4 with the level number) into the buffer.
    static void GetMenuTitle(int nMenu, char* pOut, int nSize);

    bool SetMenu(int nMenu);
    bool AddMenuControls(int nMenu);
    bool AddMenuControls_Main();
    bool AddMenuControls_Dialogs();
    bool AddMenuControls_Bubbles();
    bool AddControl(int nId, int x, int y, const char* pImageSet);
    void RemoveAllMenuControls();
    void RemoveMenuSprite();
    bool PrepMenuImage(int nMenu);

    bool SetFirstTalkBubble();
    bool SetLastTalkBubble();
    bool SetNextTalkBubble();
    bool SetPrevTalkBubble();
    bool MakePersonTalk(int nMenu, CTalkTopic* pTopic, CTalkItem* pItem);
    bool MakePersonDoCurTalk();
    // The mayor signs' topics, which menu 2 shows: stepping skips them.
    static bool IsTopicDialogSpecific(CTalkTopic* pTopic);
    // Moves the topic index on (back) past sign topics; null off the group.
    CTalkTopic* AdvanceTopicPastDialogs(CTalkGroup* pGroup, CTalkTopic* pTopic);
    CTalkTopic* RetreatTopicPastDialogs(CTalkGroup* pGroup, CTalkTopic* pTopic);

    int GetMenu() const { return m_nMenu; }
    int GetTopicIndex() const { return m_nTopicIndex; }
    int GetItemIndex() const { return m_nItemIndex; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }

private:
    // Up to ten steps; at the first failure the end, with the bad click only
    // when the first step failed.
    void Jump(bool bAhead);
    // Says the line a step landed on and redraws the panel.
    bool Landed(CTalkTopic* pTopic, CTalkItem* pItem);

    CVekGuiMgr* m_pGui;
    bool m_bActive;
    int m_nMenu;
    int m_x, m_y;
    int m_nTopicIndex;
    int m_nItemIndex;
};

extern CTalkTestMgr g_TalkTestMgr;
