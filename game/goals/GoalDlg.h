// The developer goal editor: a dialog over the running level that edits the
// level's normal and expert times, the starting resources and the four goal
// slots with their trigger goals, writes them as a level file in the
// developer folder, and dumps the goals of every career level as a report.
// The goal kinds fill and read their own fields (CGoalBase::FillDialog).
#pragma once

#include <string>

#include "MacUtils/Win32/WinTypes.h"

class CGoalBase;
class CGoalMgr;
struct LevelData_struct;

#define GOALDLG_MAX_ITEMS 99
#define GOALDLG_ITEM_SIZE 99

// Dialog-wide controls.
#define GOALDLG_ID_OK 1
#define GOALDLG_ID_CANCEL 2
#define GOALDLG_ID_RELOAD 3
#define GOALDLG_ID_DUMP 2031
#define GOALDLG_ID_TIME_MIN 1038
#define GOALDLG_ID_TIME_SEC 1039
#define GOALDLG_ID_EXPERT_MIN 1040
#define GOALDLG_ID_EXPERT_SEC 1041
#define GOALDLG_ID_MONEY 1042
#define GOALDLG_ID_WORKERS 1043
#define GOALDLG_ID_MATERIALS 1044
#define GOALDLG_ID_FARMERS 1045
// Slot-1 controls; slot s adds (s - 1) * 100 (its ids are GOALDLG_ID_SLOTS +
// s * 100 and on).
#define GOALDLG_ID_SLOTS 2000
#define GOALDLG_ID_KIND 2101
#define GOALDLG_ID_DESC 2102
#define GOALDLG_ID_NUM1 2103
#define GOALDLG_ID_LABEL1 2104
#define GOALDLG_ID_NUM2 2105
#define GOALDLG_ID_LABEL2 2106
#define GOALDLG_ID_NUM3 2107
#define GOALDLG_ID_LABEL3 2108
#define GOALDLG_ID_TRIGGER_CHECK 2109
#define GOALDLG_ID_TRIGGER_KIND 2110
#define GOALDLG_ID_TRIGGER_DESC 2111
#define GOALDLG_ID_REVEAL 2118
#define GOALDLG_ID_REVEAL_LABEL 2119
#define GOALDLG_ID_LIST1 2120
#define GOALDLG_ID_LIST2 2121
#define GOALDLG_ID_LIST3 2122
#define GOALDLG_ID_REMOVE 2153
#define GOALDLG_ID_FRAME 2154
#define GOALDLG_ID_ADD 2155

#define GOALDLG_GAME_NAME "Tovarra: The Heritage Era"

class CGoalDlg
{
public:
    CGoalDlg();
    ~CGoalDlg();
    CGoalDlg(const CGoalDlg&) = delete;
    CGoalDlg& operator=(const CGoalDlg&) = delete;

    bool Init();
    void Term();
    void Clear();
    void SetDialogHandle(HWND hDialog) { m_hDialog = hDialog; }
    HWND GetDialogHandle() const { return m_hDialog; }
    bool IsReadOnly() const { return m_bReadOnly; }

    // Slot s (1-4) of a slot-1 id: s * 100 + base - 100; with bTrigger the
    // goal's controls map to the trigger goal's first.
    static int GetControlID(int nSlot, int nBase, bool bTrigger);

    // The list being prepared: each call starts it afresh.
    void FillComboArraysWithStructureTypes();
    void FillComboArraysWithStarRatings();
    void FillComboArraysWithPaintColors(bool bAny);
    void FillComboArraysWithAllModelNames(bool bAny);
    void FillComboArraysWithHouseAndFarmModelNames(bool bAny);
    void FillComboArraysWithHouseModelNames(bool bAny);
    // Dormant (no caller).
    void FillComboArraysWithFarmModelNames(bool bAny);
    void FillComboArraysWithGoalNames();
    void ClearComboArrays() { m_nComboCount = 0; }
    // Adds while fewer than 99 entries are held; the text cut to 98 characters.
    bool AddComboArrayItem(const char* pText, int nValue);
    int GetComboCount() const { return m_nComboCount; }
    const char* GetComboText(int i) const;
    int GetComboValue(int i) const;

    // Control operations of the kinds.
    void ShowControl(HWND hDialog, int nId);
    void HideControl(HWND hDialog, int nId);
    void ShowControl(HWND hDialog, int nId, bool bShow);
    // The prepared list into the list control, the value selected; a value
    // no entry has is added as an entry of its own, so it reads back.
    void FillComboBox(HWND hDialog, int nId, int nSelectedValue);
    // The selected entry's value, 0 for none.
    int GetSelComboItemData(HWND hDialog, int nId);

    static const char* GetGoalName(int nKind);
    static const char* GetGoalDesc(int nKind);

    // Runs the editor over g_LevelMgr and g_GoalMgr: OK (1) and OK and
    // reload (3) write the level file; anything else restores the goals,
    // times and resources as they were.
    int DoDialog();
    static int LevelGoalsDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam);

    void FillDialog(HWND hDialog);
    void ReadDialog(HWND hDialog);
    void FillLevelTimes(HWND hDialog);
    void FillStartingResources(HWND hDialog);
    void FillGoals(HWND hDialog);
    void FillGoal(HWND hDialog, int nSlot);
    void ReadLevelTimes(HWND hDialog);
    void ReadStartingResources(HWND hDialog);
    void ReadGoals(HWND hDialog);
    void ReadGoal(HWND hDialog, int nSlot);

    bool OnButtonClicked(HWND hDialog, int nId);
    bool OnTriggerCheckClicked(HWND hDialog, int nId, int nSlot);
    bool OnAddGoal(int nSlot);
    bool OnRemoveGoal(int nSlot);
    // Dormant (no caller): the kind lists change no kind.
    bool OnComboBoxSelChange(HWND hDialog, int nId);
    bool ChangeGoal(HWND hDialog, int nSlot, bool bTrigger) { return true; }

    // The level file of the level in play in the developer folder, keys of
    // an existing file kept; false (file untouched) on failure.
    bool WriteDataToFile();
    // The report to the clipboard and an alert; the live level and goals stay.
    bool DumpGoals();
    // Appends one career level of the track; false for a level outside 1-45.
    static bool DumpGoalsForLevel(int nLevel, int nTrack, std::string& text);
    // The whole report of the track's 45 career levels.
    static std::string BuildGoalsReport(int nTrack);

    // The type and data words a level file gives the goal (bTrigger: as the
    // [Triggers] record), so that the readers make the same goal again.
    static void GetLevelFileWords(const CGoalBase* pGoal, bool bTrigger, int& nType, int* pData);
    // The level file text with the keys of the levels descriptor and goals.
    static std::string MakeLevelFileText(const std::string& sOld, const LevelData_struct& desc,
                                         const CGoalMgr& goals);

private:
    HWND m_hDialog;
    int m_nComboCount;
    char m_aComboText[GOALDLG_MAX_ITEMS][GOALDLG_ITEM_SIZE];
    int m_aComboValue[GOALDLG_MAX_ITEMS];
    bool m_bReadOnly;
};

extern CGoalDlg g_GoalDlg;

// Registers the "LEVEL_GOALS" layout with the dialog layer.
void GoalDlg_RegisterLayout();
