/*
 * Runs the modal editor for a level's goals, times and starting resources. It works directly on
 * the live goal manager and level description: the Fill methods copy them into the controls, the
 * Read methods copy the controls back, and DoDialog keeps a snapshot to restore when the dialog is
 * not accepted. Buttons that change the goals read the dialog first and refill it afterwards, so
 * typed values survive. The combo arrays are one shared scratch list, which has to be filled for a
 * box just before FillComboBox copies it there.
 */
#include "game/goals/GoalDlg.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "MacUtils/NibDialog/NibDialog.h"
#include "MacUtils/Win32/Win32.h"
#include "game/core/Dialogs.h"
#include "game/core/PlayIds.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/goals/GoalTown.h"
#include "game/levels/LevelMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/core/GameMgr.h"
#include "cpp/UtilsFormat.h"
#include "cpp/UtilsText.h"

// The one instance the static dialog procedure works on, as Windows hands that procedure no
// object.
CGoalDlg g_GoalDlg;

namespace
{

struct KindText
{
    int nKind;
    const char* pName;
    const char* pDesc;
};

// Kinds 5 and 32 have no row, so lookups for them give the fallback texts. Kind 0 has a row with
// empty texts: it stays out of the list of goal names, yet an empty slot shows a blank description
// instead of the fallback sentence.
const KindText kKinds[] = {
    {0, "", ""},
    {1, "Money", "Must have a specific amount of money"},
    {2, "House Model Count", "Must have a specific amount of house models"},
    {3, "House Count", "Must have a specific amount of houses"},
    {4, "Blueprint", "Must have a specific blueprint"},
    {6, "Buy Houses", "Must buy a specific number of houses"},
    {7, "Sell Houses", "Must sell a specific number of houses"},
    {8, "Construct Houses", "Must construct a specific number of houses"},
    {9, "Rent", "Must have a specific amount of rental income"},
    {10, "Own Prime Lots", "Must have a specific amount of prime lots"},
    {11, "Inspections", "Must perform a specific amount of inspections"},
    {12, "Upgrade Permits", "Must purchase a specific amount of upgrade permits"},
    {13, "Premier Houses", "Must own a specific amount of houses on prime lots"},
    {14, "Donating Banks", "Must have a specific amount of donating banks"},
    {15, "Upgraded Houses", "Must have a specific amount of upgraded house models"},
    {16, "4-Star Houses", "Must have a specific amount of 4-star upgraded houses"},
    {17, "No Empty Lots", "Must have zero empty lots"},
    {18, "Empty Lot Count", "Must have a specific amount of empty lots"},
    {19, "Workers", "Must have a specific amount of workers"},
    {20, "Demolishes", "Must demolish a specific amount of structures"},
    {21, "Repairs", "Must repair a specific amount of houses"},
    {22, "Happiness", "Must have a specific amount of neighborhood happiness"},
    {23, "Paint Houses", "Must paint a specific number of houses"},
    {24, "Landscape Houses", "Must landscape a specific number of houses"},
    {25, "Non-Negative Happiness", "Must not have any negative house happiness"},
    {26, "House Happiness", "Must have a number of houses with specific happiness"},
    {27, "Minimum House Happiness", "Must have all houses with a minimum happiness value"},
    {28, "Own Structure Type", "Must own a specific amount of structure type"},
    {29, "Restore Houses", "Must restore a specific amount of rundown houses"},
    {30, "No Rundown Houses", "Must not have any rundown houses in the neighborhood"},
    {31, "Buy House Type", "Must buy a specific number of properties of this type"},
    {33, "Farmers", "Must have a specific amount of farmers"},
    {34, "Sickness", "Must have no sick farmers and/or workers"},
    {35, "Landscaped Farms", "Must landscape a specific number of farms"},
};

// One combo row: the text shown and the number stored for it. Rows appear in table order, so
// reordering a table changes the list but not the values it yields.
struct Entry
{
    const char* pText;
    int nValue;
};

const Entry kHouses[] = {{"Cob", 1},           {"Cottage", 2}, {"Tudor", 3},
                         {"Country House", 4}, {"Mansion", 5}, {"Palace", 6}};
const Entry kFarms[] = {{"Crop Farm", 42}, {"Livestock Farm", 43}};
const Entry kOtherModels[] = {{"Windmill", 12},    {"Well", 31},      {"Blacksmith", 41},
                              {"Apothecary", 32},  {"Carpenter", 44}, {"Workshop", 8},
                              {"Stone Mason", 20}, {"Quarry", 9},     {"Tax Office", 40},
                              {"Marketplace", 18}, {"Pub", 33},       {"Garden", 34},
                              {"Theatre", 35},     {"Abbey", 36}};
const Entry kStructureTypes[] = {{"Empty lot", 0}, {"House", 1},   {"Farm", 7},
                                 {"Building", 2},  {"Service", 5}, {"Landmark", 4}};
const Entry kStars[] = {
    {"One Star", 1}, {"Two Stars", 2}, {"Three Stars", 3}, {"Four Stars", 4}, {"Five Stars", 5}};
const Entry kColors[] = {{"Brown", 1}, {"Lightblue", 2}, {"Pink", 3},  {"Orange", 4},
                         {"Red", 5},   {"Yellow", 6},    {"Green", 7}, {"Blue", 8}};

// N is deduced from the array, so a table can grow without a count to keep in step.
template <size_t N>
void AddAll(CGoalDlg& dlg, const Entry (&entries)[N])
{
    for (const Entry& e : entries)
        dlg.AddComboArrayItem(e.pText, e.nValue);
}

void SetInt(HWND hDialog, int nId, int nValue)
{
    SetDlgItemInt(hDialog, nId, (UINT)nValue, TRUE);
}

int GetInt(HWND hDialog, int nId)
{
    return (int)GetDlgItemInt(hDialog, nId, nullptr, TRUE);
}

// Goal controls a slot's refill hides before the kinds show theirs.
const int kKindControls[] = {2103, 2104, 2105, 2106, 2107, 2108, 2112, 2113, 2114,
                             2115, 2116, 2117, 2120, 2121, 2122, 2150, 2151, 2152};

// What the editor restores on Cancel.
struct Snapshot
{
    // The goals as the manager's own save record, which Load can turn back into goals.
    std::vector<unsigned char> goals;
    LevelData_struct desc;
};

} // namespace

CGoalDlg::CGoalDlg()
{
    Clear();
}

CGoalDlg::~CGoalDlg()
{
    Term();
}

bool CGoalDlg::Init()
{
    Term();
    return true;
}

void CGoalDlg::Term()
{
    Clear();
}

void CGoalDlg::Clear()
{
    // Just forgets the window; closing it is left to the dialog procedure.
    m_hDialog = nullptr;
    m_nComboCount = 0;
    std::memset(m_aComboText, 0, sizeof(m_aComboText));
    std::memset(m_aComboValue, 0, sizeof(m_aComboValue));
    m_bReadOnly = false;
}

// Turns a control's number in slot 1 into its number in any slot, each slot lying 100 above the
// one before. With bTrigger the goal control is first swapped for its trigger twin: slot 3 with
// base 2103 becomes 2112, then 300 + 2112 - 100 = 2312. A base without a twin in the map is used
// unchanged.
int CGoalDlg::GetControlID(int nSlot, int nBase, bool bTrigger)
{
    if (bTrigger)
    {
        static const int kMap[][2] = {{2102, 2111}, {2103, 2112}, {2104, 2113}, {2105, 2114},
                                      {2106, 2115}, {2107, 2116}, {2108, 2117}, {2120, 2150},
                                      {2121, 2151}, {2122, 2152}};
        for (const auto& m : kMap)
        {
            if (m[0] == nBase)
            {
                nBase = m[1];
                break;
            }
        }
    }
    return nSlot * 100 + nBase - 100;
}

bool CGoalDlg::AddComboArrayItem(const char* pText, int nValue)
{
    // A full list refuses further items instead of writing past the arrays.
    if (m_nComboCount < 0 || m_nComboCount >= GOALDLG_MAX_ITEMS)
        return false;
    Vek_StrCopy(m_aComboText[m_nComboCount], GOALDLG_ITEM_SIZE, pText ? pText : "");
    m_aComboValue[m_nComboCount] = nValue;
    m_nComboCount++;
    return true;
}

const char* CGoalDlg::GetComboText(int i) const
{
    return i >= 0 && i < m_nComboCount ? m_aComboText[i] : "";
}

int CGoalDlg::GetComboValue(int i) const
{
    // 0 is also the value of the "Any" rows, so a caller has to check the index to tell such a row
    // from one out of range.
    return i >= 0 && i < m_nComboCount ? m_aComboValue[i] : 0;
}

void CGoalDlg::FillComboArraysWithStructureTypes()
{
    ClearComboArrays();
    AddAll(*this, kStructureTypes);
}

void CGoalDlg::FillComboArraysWithStarRatings()
{
    ClearComboArrays();
    AddAll(*this, kStars);
}

void CGoalDlg::FillComboArraysWithPaintColors(bool bAny)
{
    ClearComboArrays();
    // The colours start at 1, which leaves 0 free to mean no particular colour.
    if (bAny)
        AddComboArrayItem("Any Color", 0);
    AddAll(*this, kColors);
}

void CGoalDlg::FillComboArraysWithAllModelNames(bool bAny)
{
    ClearComboArrays();
    if (bAny)
        AddComboArrayItem("Any House", 0);
    AddAll(*this, kHouses);
    AddAll(*this, kFarms);
    AddAll(*this, kOtherModels);
}

void CGoalDlg::FillComboArraysWithHouseAndFarmModelNames(bool bAny)
{
    ClearComboArrays();
    if (bAny)
        AddComboArrayItem("Any Farm", 0);
    AddAll(*this, kHouses);
    AddAll(*this, kFarms);
}

void CGoalDlg::FillComboArraysWithHouseModelNames(bool bAny)
{
    ClearComboArrays();
    if (bAny)
        AddComboArrayItem("Any House", 0);
    AddAll(*this, kHouses);
}

void CGoalDlg::FillComboArraysWithFarmModelNames(bool bAny)
{
    ClearComboArrays();
    if (bAny)
        AddComboArrayItem("Any Farm", 0);
    AddAll(*this, kFarms);
}

void CGoalDlg::FillComboArraysWithGoalNames()
{
    ClearComboArrays();
    // Walks the kind numbers instead of the table, so the list comes out in rising order wherever
    // a row stands. Numbers with an empty name are passed over.
    for (int nKind = 0; nKind <= 98; nKind++)
    {
        const char* pName = GetGoalName(nKind);
        if (pName[0])
            AddComboArrayItem(pName, nKind);
    }
}

const char* CGoalDlg::GetGoalName(int nKind)
{
    for (const KindText& k : kKinds)
        if (k.nKind == nKind)
            return k.pName;
    return "";
}

const char* CGoalDlg::GetGoalDesc(int nKind)
{
    for (const KindText& k : kKinds)
        if (k.nKind == nKind)
            return k.pDesc;
    // Reached just for kinds without a row; a row with an empty description returns that empty
    // text.
    return "This goal does not have description text!";
}

void CGoalDlg::ShowControl(HWND hDialog, int nId)
{
    ShowDialogItem(hDialog, nId, true);
}

void CGoalDlg::HideControl(HWND hDialog, int nId)
{
    ShowDialogItem(hDialog, nId, false);
}

void CGoalDlg::ShowControl(HWND hDialog, int nId, bool bShow)
{
    if (bShow)
        ShowControl(hDialog, nId);
    else
        HideControl(hDialog, nId);
}

void CGoalDlg::FillComboBox(HWND hDialog, int nId, int nSelectedValue)
{
    // One place more than the combo arrays hold, for the row added when the selected value is not
    // in the list.
    const char* apText[GOALDLG_MAX_ITEMS + 1];
    int aValue[GOALDLG_MAX_ITEMS + 1];
    bool bFound = false;
    int n = 0;
    for (; n < m_nComboCount; n++)
    {
        apText[n] = m_aComboText[n];
        aValue[n] = m_aComboValue[n];
        bFound = bFound || aValue[n] == nSelectedValue;
    }
    // Declared outside the block because apText points at it until the entries are handed over
    // below.
    char szExtra[32];
    if (!bFound)
    {
        // Keeps an unlisted value visible and selectable, so that opening the dialog does not
        // silently replace it. Kind 32, for example, appears as "(32)" at the end of the goal
        // names, and the kind 0 of an empty slot as "(0)".
        std::snprintf(szExtra, sizeof(szExtra), "(%i)", nSelectedValue);
        apText[n] = szExtra;
        aValue[n++] = nSelectedValue;
    }
    SetDialogListEntries(hDialog, nId, n, apText, aValue, nSelectedValue);
}

int CGoalDlg::GetSelComboItemData(HWND hDialog, int nId)
{
    int nValue = 0;
    // Without a value to read the answer is 0, the same as for an "Any" row.
    return GetDialogListValue(hDialog, nId, &nValue) ? nValue : 0;
}

// ---- The dialog -----------------------------------------------------------

int CGoalDlg::DoDialog()
{
    GoalDlg_RegisterLayout();
    Snapshot snap;
    // Save receives no buffer size, so the vector must have the full record size beforehand.
    snap.goals.resize(g_GoalMgr.GetRecordSize());
    g_GoalMgr.Save(snap.goals.data());
    snap.desc = *g_LevelMgr.GetLevelDesc();
    int nResult = DialogBox(nullptr, "LEVEL_GOALS", nullptr, LevelGoalsDialog);
    // Whatever is not an explicit OK or reload counts as cancelled, including a dialog that could
    // not be opened. The edits were made on live data, so both the goals and the level description
    // have to be put back.
    if (nResult != GOALDLG_ID_OK && nResult != GOALDLG_ID_RELOAD)
    {
        g_GoalMgr.Term();
        g_GoalMgr.Load(snap.goals.data(), snap.goals.data() + snap.goals.size());
        *g_LevelMgr.GetLevelDesc() = snap.desc;
        return nResult;
    }
    // The goals may have been replaced during editing, so the bars are told to refresh. Either bar
    // may be absent.
    if (CGoalTopBar* pTopBar = g_GoalMgr.GetTopBar())
        pTopBar->SetDirty();
    if (CGoalBar* pBar = g_GoalMgr.GetBar())
        pBar->OnDataChange();
    // Read-only mode skips just the file: the accepted edits still stay in the running level.
    if (!m_bReadOnly)
    {
        if (WriteDataToFile())
            GoalTown().PlayCue("Sounds_JobDriveStart");
        else
        {
            // The path is needed only for the message. szText is larger than szPath so that a path
            // of full length still fits behind the sentence.
            char szPath[4096] = "";
            CLevelMgr::GetLooseLevelFilePath(g_Level.Loaded.nTrack, g_Level.Loaded.nLevel, szPath,
                                             sizeof(szPath));
            char szText[4200];
            std::snprintf(szText, sizeof(szText), "Could not write the level file %s", szPath);
            Dlg_DoMessageBox(szText, GOALDLG_GAME_NAME, nullptr, MB_OK);
        }
    }
    // Comes after the write above, so that loading from file finds the edited level. The three
    // flags are set before the reset is posted, since that reset is what should see them.
    if (nResult == GOALDLG_ID_RELOAD)
    {
        g_bLoadLevelsFromFile = true;
        g_bLoadGoalsFromFile = true;
        g_bLoadLayoutFromFile = true;
        PostMessageTVR5(nullptr, WM_COMMAND, PLAYCMD_SETSUBSTATE, PLAYSUB_RESET);
    }
    return nResult;
}

int CGoalDlg::LevelGoalsDialog(HWND hDialog, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    if (nMessage == WM_INITDIALOG)
    {
        // Set before anything can be clicked: the add, remove and trigger handlers refuse to work
        // while the handle is null.
        g_GoalDlg.SetDialogHandle(hDialog);
        g_GoalDlg.FillDialog(hDialog);
        return 1;
    }
    // The handle dies with the dialog.
    if (nMessage == WM_DESTROY)
        g_GoalDlg.SetDialogHandle(nullptr);
    if (nMessage != WM_COMMAND)
        return 0;
    // The whole wParam is compared, not its low word. A notification code in the high word
    // therefore keeps a command from matching the cases below: code 1 from control 2100 arrives as
    // 67636.
    int nId = (int)wParam;
    switch (nId)
    {
    case GOALDLG_ID_OK:
    case GOALDLG_ID_RELOAD:
        // Must precede EndDialog, while the controls still exist to be read.
        g_GoalDlg.ReadDialog(hDialog);
        EndDialog(hDialog, nId);
        return 1;
    case GOALDLG_ID_CANCEL: EndDialog(hDialog, GOALDLG_ID_CANCEL); return 1;
    case GOALDLG_ID_DUMP:
        // The live level stays as it was: the dialog closes as Cancel does.
        g_GoalDlg.DumpGoals();
        EndDialog(hDialog, GOALDLG_ID_CANCEL);
        return 1;
    default: break;
    }
    // Button clicks carry code 0; other notifications end here.
    if ((wParam >> 16) != 0)
        return 0;
    // The dialog layer ends a dialog whose procedure answers non-zero.
    g_GoalDlg.OnButtonClicked(lParam ? hDialog : nullptr, nId);
    return 0;
}

void CGoalDlg::FillDialog(HWND hDialog)
{
    FillLevelTimes(hDialog);
    FillStartingResources(hDialog);
    FillGoals(hDialog);
}

// Copies the whole dialog into the live level. The button handlers call it too, so it also runs in
// the middle of editing, and cancelling relies on the snapshot in DoDialog to undo it.
void CGoalDlg::ReadDialog(HWND hDialog)
{
    ReadLevelTimes(hDialog);
    ReadStartingResources(hDialog);
    ReadGoals(hDialog);
}

void CGoalDlg::FillLevelTimes(HWND hDialog)
{
    const LevelData_struct* pDesc = g_LevelMgr.GetLevelDesc();
    int nMin = 0, nSec = 0;
    Utils_SplitTimeFromSeconds(pDesc->LevelTimeSecs, &nMin, &nSec);
    SetInt(hDialog, GOALDLG_ID_TIME_MIN, nMin);
    SetInt(hDialog, GOALDLG_ID_TIME_SEC, nSec);
    Utils_SplitTimeFromSeconds(pDesc->LevelExpertTimeSecs, &nMin, &nSec);
    SetInt(hDialog, GOALDLG_ID_EXPERT_MIN, nMin);
    SetInt(hDialog, GOALDLG_ID_EXPERT_SEC, nSec);
}

void CGoalDlg::FillStartingResources(HWND hDialog)
{
    const LevelData_struct* pDesc = g_LevelMgr.GetLevelDesc();
    SetInt(hDialog, GOALDLG_ID_MONEY, pDesc->PlayerStartMoney);
    SetInt(hDialog, GOALDLG_ID_WORKERS, pDesc->PlayerStartWorkers);
    SetInt(hDialog, GOALDLG_ID_MATERIALS, pDesc->PlayerStartMaterials);
    SetInt(hDialog, GOALDLG_ID_FARMERS, pDesc->PlayerStartFarmers);
}

void CGoalDlg::FillGoals(HWND hDialog)
{
    // Slots count from 1 as in the control numbers, while the goal manager counts from 0.
    for (int nSlot = 1; nSlot <= GOALMGR_MAX_GOALS; nSlot++)
        FillGoal(hDialog, nSlot);
}

// Redraws one slot from the live goal, and is used for empty slots too. What is shown depends only
// on the goal and its trigger, so values typed but not yet read are overwritten; call ReadDialog
// first to keep them.
void CGoalDlg::FillGoal(HWND hDialog, int nSlot)
{
    CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(nSlot - 1);
    int nKind = pGoal ? pGoal->GetType() : 0;
    int nTriggerKind = pGoal ? pGoal->GetTriggerType() : 0;
    bool bTrigger = pGoal && pGoal->ExistTrigger();

    // Both kind boxes share this list, so they are filled before the goals' own FillDialog calls,
    // which may load the combo arrays with something else.
    FillComboArraysWithGoalNames();
    FillComboBox(hDialog, GetControlID(nSlot, GOALDLG_ID_KIND, false), nKind);
    FillComboBox(hDialog, GetControlID(nSlot, GOALDLG_ID_TRIGGER_KIND, false), nTriggerKind);
    SetDlgItemText(hDialog, GetControlID(nSlot, GOALDLG_ID_DESC, false), GetGoalDesc(nKind));
    SetDlgItemText(hDialog, GetControlID(nSlot, GOALDLG_ID_TRIGGER_DESC, false),
                   bTrigger ? GetGoalDesc(nTriggerKind) : "");
    SetCheckBoxValue(hDialog, GetControlID(nSlot, GOALDLG_ID_TRIGGER_CHECK, false), bTrigger);
    SetInt(hDialog, GetControlID(nSlot, GOALDLG_ID_REVEAL, false),
           pGoal ? (int)pGoal->GetTriggerDelay() : 0);

    // Hiding comes first because the slot may have shown another kind before, whose controls would
    // stay behind. The list already names the trigger twins, hence false for bTrigger.
    for (int nId : kKindControls)
        HideControl(hDialog, GetControlID(nSlot, nId, false));
    const int kTriggerControls[] = {GOALDLG_ID_TRIGGER_KIND, GOALDLG_ID_TRIGGER_DESC,
                                    GOALDLG_ID_REVEAL, GOALDLG_ID_REVEAL_LABEL};
    for (int nId : kTriggerControls)
        ShowControl(hDialog, GetControlID(nSlot, nId, false), bTrigger);

    // Runs after the hiding above, which would otherwise undo what the goal and its trigger show.
    if (pGoal)
    {
        pGoal->FillDialog((OpaqueWindowPtr*)hDialog, nSlot, false);
        if (CGoalBase* pTrigger = pGoal->GetTriggerGoal())
            pTrigger->FillDialog((OpaqueWindowPtr*)hDialog, nSlot, true);
    }

    const int kGoalControls[] = {GOALDLG_ID_TRIGGER_CHECK, GOALDLG_ID_REMOVE, GOALDLG_ID_KIND,
                                 GOALDLG_ID_FRAME};
    for (int nId : kGoalControls)
        ShowControl(hDialog, GetControlID(nSlot, nId, false), pGoal != nullptr);
    // Only the first empty slot offers to add: with two goals, slot 3 finds a goal at index 1,
    // while slot 4 finds none at index 2. Slot 1 has no predecessor to ask about.
    bool bAdd = !pGoal && (nSlot == 1 || g_GoalMgr.GetGoalAtIndex(nSlot - 2));
    ShowControl(hDialog, GetControlID(nSlot, GOALDLG_ID_ADD, false), bAdd);
}

void CGoalDlg::ReadLevelTimes(HWND hDialog)
{
    LevelData_struct* pDesc = g_LevelMgr.GetLevelDesc();
    // The seconds are not limited to 59: 1 minute and 90 seconds are stored as 150.
    pDesc->LevelTimeSecs =
        GetInt(hDialog, GOALDLG_ID_TIME_MIN) * 60 + GetInt(hDialog, GOALDLG_ID_TIME_SEC);
    pDesc->LevelExpertTimeSecs =
        GetInt(hDialog, GOALDLG_ID_EXPERT_MIN) * 60 + GetInt(hDialog, GOALDLG_ID_EXPERT_SEC);
}

void CGoalDlg::ReadStartingResources(HWND hDialog)
{
    LevelData_struct* pDesc = g_LevelMgr.GetLevelDesc();
    pDesc->PlayerStartMoney = GetInt(hDialog, GOALDLG_ID_MONEY);
    pDesc->PlayerStartWorkers = GetInt(hDialog, GOALDLG_ID_WORKERS);
    pDesc->PlayerStartMaterials = GetInt(hDialog, GOALDLG_ID_MATERIALS);
    pDesc->PlayerStartFarmers = GetInt(hDialog, GOALDLG_ID_FARMERS);
}

void CGoalDlg::ReadGoals(HWND hDialog)
{
    for (int nSlot = 1; nSlot <= GOALMGR_MAX_GOALS; nSlot++)
        ReadGoal(hDialog, nSlot);
}

void CGoalDlg::ReadGoal(HWND hDialog, int nSlot)
{
    // An empty slot has no goal to receive values, so its hidden controls are ignored.
    CGoalBase* pGoal = g_GoalMgr.GetGoalAtIndex(nSlot - 1);
    if (!pGoal)
        return;
    pGoal->ReadDialog((OpaqueWindowPtr*)hDialog, nSlot, false);
    if (CGoalBase* pTrigger = pGoal->GetTriggerGoal())
        pTrigger->ReadDialog((OpaqueWindowPtr*)hDialog, nSlot, true);
    // A negative delay is no delay the level file can hold: the old one stays.
    int nDelay = GetInt(hDialog, GetControlID(nSlot, GOALDLG_ID_REVEAL, false));
    if (nDelay >= 0)
    {
        pGoal->SetRevealTimer((unsigned long)nDelay);
        pGoal->SetRevealTime((unsigned long)nDelay);
    }
}

bool CGoalDlg::OnButtonClicked(HWND hDialog, int nId)
{
    // The dialog procedure passes null for a command that came without a control handle, and such
    // a command is ignored.
    if (!hDialog)
        return false;
    // Reverses GetControlID. The division finds the slot, and taking off 100 for each earlier slot
    // gives the slot 1 number the cases use: 2312 in slot 3 becomes 2112. Numbers outside the
    // slots' range fail the check that follows.
    int nSlot = (nId - GOALDLG_ID_SLOTS) / 100;
    if (nSlot < 1 || nSlot > GOALMGR_MAX_GOALS)
        return false;
    int nBase = nId - (nSlot - 1) * 100;
    switch (nBase)
    {
    case GOALDLG_ID_TRIGGER_CHECK: return OnTriggerCheckClicked(hDialog, nId, nSlot);
    case GOALDLG_ID_REMOVE: return OnRemoveGoal(nSlot);
    case GOALDLG_ID_ADD: return OnAddGoal(nSlot);
    default: return false;
    }
}

bool CGoalDlg::OnTriggerCheckClicked(HWND hDialog, int nId, int nSlot)
{
    if (!m_hDialog || nSlot < 1 || nSlot > GOALMGR_MAX_GOALS ||
        !g_GoalMgr.GetGoalAtIndex(nSlot - 1))
        return false;
    // Reads all slots but redraws only this one, as the others keep their controls and already
    // show what was read.
    ReadDialog(m_hDialog);
    FillGoal(m_hDialog, nSlot);
    return true;
}

bool CGoalDlg::OnAddGoal(int nSlot)
{
    // Only just behind the last goal.
    if (!m_hDialog || nSlot < 1 || nSlot > GOALMGR_MAX_GOALS ||
        nSlot - 1 != g_GoalMgr.GetNumGoals())
        return false;
    // FillDialog below rewrites the whole dialog, so values typed in other slots are taken over
    // first.
    ReadDialog(m_hDialog);
    // A new goal starts as a money goal. If the manager refuses, the dialog is left as it stands.
    if (!g_GoalMgr.ChangeGoal(nSlot - 1, GOALTYPE_MONEY))
        return false;
    FillDialog(m_hDialog);
    return true;
}

bool CGoalDlg::OnRemoveGoal(int nSlot)
{
    if (!m_hDialog || nSlot < 1 || nSlot > GOALMGR_MAX_GOALS ||
        !g_GoalMgr.GetGoalAtIndex(nSlot - 1))
        return false;
    char szTitle[64];
    std::snprintf(szTitle, sizeof(szTitle), "Remove Goal #%i", nSlot);
    // This goal is at index nSlot - 1, so index nSlot is the one after it: for slot 2 the test
    // looks at slot 3. Only when there is one does the question mention shifting.
    const char* pQuestion =
        g_GoalMgr.GetGoalAtIndex(nSlot)
            ? "Remove this goal and shift other goals to the left, are you sure?"
            : "Remove this goal, are you sure?";
    if (Dlg_AskYesNoQuestion(pQuestion, szTitle, m_hDialog) == IDYES)
    {
        // Has to happen before the removal. Afterwards the later goals sit one index lower, and
        // each would read the controls of the goal that stood there before.
        ReadDialog(m_hDialog);
        if (g_GoalMgr.RemoveGoalAtIndex(nSlot - 1))
            FillDialog(m_hDialog);
    }
    // Answering no still counts as a handled click.
    return true;
}

// Tells apart the two boxes that choose a kind, the goal's and its trigger's, and passes the
// choice on to ChangeGoal with the matching flag. A change in another box of the slot returns
// false and alters nothing here.
bool CGoalDlg::OnComboBoxSelChange(HWND hDialog, int nId)
{
    int nSlot = (nId - GOALDLG_ID_SLOTS) / 100;
    if (nSlot < 1 || nSlot > GOALMGR_MAX_GOALS)
        return false;
    int nBase = nId - (nSlot - 1) * 100;
    if (nBase == GOALDLG_ID_KIND)
        return ChangeGoal(hDialog, nSlot, false);
    if (nBase == GOALDLG_ID_TRIGGER_KIND)
        return ChangeGoal(hDialog, nSlot, true);
    return false;
}
