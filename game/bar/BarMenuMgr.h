// The owner of the bar's one menu: menus made from their type, switched with
// a fixed exit and enter order, bar commands (BARMENU_CMD_BLOCK_FIRST to _LAST) taken only while the
// level is played, the tab commands choosing a resource menu, the rebuild
// after a data change, and the last command carried out.
#pragma once

#include "game/bar/BarCommands.h"
#include "game/levels/BarTypes.h"

class CBarMenuBase;

#define BARMENU_MAX_TYPE BARMENU_UPGRADEHOUSE
#define BARMENUMGR_RECORD_SIZE 16

// A maker of one menu class; the classes register theirs by type.
typedef CBarMenuBase* (*BarMenuMaker)();
// Registers the maker of a type 1-42 (null: unbuilt, answers no menu);
// false for another type.
bool BarMenu_SetMaker(int nType, BarMenuMaker pfn);
BarMenuMaker BarMenu_GetMaker(int nType);

class CBarMenuMgr
{
public:
    CBarMenuMgr();
    ~CBarMenuMgr();

    bool Init();
    void Term();
    void Clear();
    static CBarMenuBase* CreateMenuObjectFromType(int nType);
    bool SetMenu(int nType);
    bool Update();
    void Draw();
    void OnDataChange() { m_bDataChanged = true; }
    bool OnCommand(int nCommand);
    bool OnCommandEx(int nCommand);
    void StopLoopingSounds();
    CBarMenuBase* GetCurMenu() const { return m_pCurMenu; }
    int GetCurMenuType() const;
    int GetLastMenuCommandClicked() const { return m_nLastMenuCommandClicked; }
    void ClearLastMenuCommandClicked() { m_nLastMenuCommandClicked = 0; }
    int GetMenuMouseID() const;
    bool IsDataChanged() const { return m_bDataChanged; }
    unsigned char* Save(unsigned char* p) const;
    unsigned char* Load(unsigned char* p);
    // The size of a record at p (16 or 20), or 0 when Load would refuse it;
    // nAvail bytes are there.
    static int CheckRecord(const unsigned char* p, int nAvail);

private:
    bool m_bInitialised;
    bool m_bDataChanged;
    int m_nLastMenuCommandClicked;
    CBarMenuBase* m_pCurMenu;
};
