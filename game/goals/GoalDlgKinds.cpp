// The goal kinds' rows of the goal editor: which of a kind's words each field
// of its row shows, with the caption and the value list; the editor's ids
// are those of slot 1 for the goal, mapped to the slot and the trigger goal.
#include "MacUtils/NibDialog/NibDialog.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalDlg.h"
#include "game/goals/GoalMgr.h"

namespace
{

enum ListKind
{
    kNoList,
    kAllModels,
    kHouseAndFarmModels,
    kHouseModelsAny,
    kHouseAndFarmModelsAny,
    kStructureTypes,
    kStarRatings,
    kPaintColorsAny,
};

// One editable field of a goal kind. The row table pairs a control with a word by position, so
// changing nWord changes which of the goal's values the control overwrites on reading.
struct Field
{
    int nId;        // number field or list (slot 1)
    // Indexes the four-element word arrays of FillDialog and ReadDialog, so it must stay within
    // 0-3.
    int nWord;      // the kind's word, in record order
    ListKind eList; // kNoList for a number field
};

struct Caption
{
    int nId;
    const char* pText;
};

// Fields and captions are counted apart because they need not match: kind 2 has two fields but one
// caption, kind 16 one field and no caption. The counts bound the loops, so they must follow when
// an entry is added to either array.
struct KindRow
{
    int nKind;
    Field aFields[3];
    int nFields;
    Caption aCaptions[3];
    int nCaptions;
};

// Looked up by kind, so the order of the rows does not matter. A list field sits in the 212x
// controls, yet its caption still comes from the 2104-2108 labels: in kind 28 word 1 is picked in
// 2121 and captioned by 2106.
const KindRow kRows[] = {
    {1, {{2103, 0, kNoList}}, 1, {{2104, "Money Required:"}}, 1},
    {9, {{2103, 0, kNoList}}, 1, {{2104, "Rental income:"}}, 1},
    {19, {{2103, 0, kNoList}}, 1, {{2104, "Num workers:"}}, 1},
    {10, {{2103, 0, kNoList}}, 1, {{2104, "Prime lots to own:"}}, 1},
    {2, {{2120, 0, kAllModels}, {2105, 1, kNoList}}, 2, {{2104, "House Model:"}}, 1},
    {13,
     {{2120, 0, kAllModels}, {2105, 1, kNoList}},
     2,
     {{2104, "House Model:"}, {2106, "Num to own:"}},
     2},
    {28,
     {{2103, 0, kNoList}, {2121, 1, kStructureTypes}},
     2,
     {{2104, "Num structures:"}, {2106, "House model:"}},
     2},
    {16, {{2103, 0, kNoList}}, 1, {}, 0},
    {18, {{2103, 0, kNoList}}, 1, {}, 0},
    {33, {{2103, 0, kNoList}}, 1, {}, 0},
    {34, {{2103, 0, kNoList}}, 1, {}, 0},
    {22, {{2103, 0, kNoList}}, 1, {}, 0},
    {4, {{2120, 0, kAllModels}}, 1, {{2104, "Blueprint:"}}, 1},
    {6, {{2103, 0, kNoList}}, 1, {}, 0},
    {8, {{2103, 0, kNoList}}, 1, {}, 0},
    {3, {{2103, 0, kNoList}}, 1, {}, 0},
    {20, {{2103, 0, kNoList}}, 1, {}, 0},
    // The house type is not edited.
    {31, {{2103, 0, kNoList}}, 1, {}, 0},
    {7, {{2103, 0, kNoList}}, 1, {{2104, "Houses to sell:"}}, 1},
    {11, {{2103, 0, kNoList}}, 1, {{2104, "Inspections:"}}, 1},
    {12, {{2103, 0, kNoList}}, 1, {{2104, "Permits:"}}, 1},
    {21, {{2103, 0, kNoList}}, 1, {{2104, "Num repairs:"}}, 1},
    {29, {{2103, 0, kNoList}}, 1, {{2104, "Restorations:"}}, 1},
    {14, {{2103, 0, kNoList}}, 1, {}, 0},
    // Count, model, house type (not edited), star level.
    {15,
     {{2103, 0, kNoList}, {2121, 1, kHouseAndFarmModels}, {2122, 3, kStarRatings}},
     3,
     {{2104, "Num to own:"}, {2106, "House Model:"}, {2108, "Star rating:"}},
     3},
    {23,
     {{2103, 0, kNoList}, {2121, 1, kHouseModelsAny}, {2122, 2, kPaintColorsAny}},
     3,
     {{2104, "Num to paint:"}, {2106, "House model:"}, {2108, "Paint color:"}},
     3},
    {24, {{2103, 0, kNoList}, {2121, 1, kHouseModelsAny}}, 2, {}, 0},
    {35, {{2103, 0, kNoList}, {2121, 1, kHouseAndFarmModelsAny}}, 2, {}, 0},
    {27, {{2103, 0, kNoList}}, 1, {{2104, "Minimum happiness:"}}, 1},
    {26,
     {{2103, 0, kNoList}, {2121, 1, kHouseModelsAny}, {2107, 2, kNoList}},
     3,
     {{2104, "Num houses:"}, {2106, "House model:"}, {2108, "Happiness:"}},
     3},
};

// Null for a kind without a row; the callers then touch no control and change no word, but still
// report success.
const KindRow* FindRow(int nKind)
{
    for (const KindRow& r : kRows)
        if (r.nKind == nKind)
            return &r;
    return nullptr;
}

bool IsRowOf(OpaqueWindowPtr* pWindow, int nSlot)
{
    return pWindow && nSlot >= 1 && nSlot <= GOALMGR_MAX_GOALS;
}

// Replaces the one list held by g_GoalDlg, so each call must be followed by its FillComboBox
// before the next list is prepared. kNoList leaves the held list as it was.
void PrepareList(ListKind e)
{
    switch (e)
    {
    case kAllModels: g_GoalDlg.FillComboArraysWithAllModelNames(false); break;
    case kHouseAndFarmModels: g_GoalDlg.FillComboArraysWithHouseAndFarmModelNames(false); break;
    case kHouseModelsAny: g_GoalDlg.FillComboArraysWithHouseModelNames(true); break;
    case kHouseAndFarmModelsAny: g_GoalDlg.FillComboArraysWithHouseAndFarmModelNames(true); break;
    case kStructureTypes: g_GoalDlg.FillComboArraysWithStructureTypes(); break;
    case kStarRatings: g_GoalDlg.FillComboArraysWithStarRatings(); break;
    case kPaintColorsAny: g_GoalDlg.FillComboArraysWithPaintColors(true); break;
    case kNoList: break;
    }
}

} // namespace

// Shows the controls that the kind's row names but hides none, so controls left visible by another
// kind have to be hidden by the caller. False means no window or a slot outside the range.
bool CGoalBase::FillDialog(OpaqueWindowPtr* pWindow, int nSlot, bool bTrigger)
{
    if (!IsRowOf(pWindow, nSlot))
        return false;
    const KindRow* pRow = FindRow(GetType());
    HWND hDialog = pWindow;
    int aWords[4] = {0, 0, 0, 0};
    GetWords(aWords);
    for (int i = 0; pRow && i < pRow->nCaptions; i++)
    {
        // For a goal in slot 3, caption 2104 becomes 3 * 100 + 2104 - 100 = 2304.
        int nId = CGoalDlg::GetControlID(nSlot, pRow->aCaptions[i].nId, bTrigger);
        SetDlgItemText(hDialog, nId, pRow->aCaptions[i].pText);
        g_GoalDlg.ShowControl(hDialog, nId);
    }
    for (int i = 0; pRow && i < pRow->nFields; i++)
    {
        const Field& f = pRow->aFields[i];
        int nId = CGoalDlg::GetControlID(nSlot, f.nId, bTrigger);
        // The last argument asks for signed text, so a negative word survives the cast to UINT;
        // ReadDialog reads it back as signed too.
        if (f.eList == kNoList)
            SetDlgItemInt(hDialog, nId, (UINT)aWords[f.nWord], TRUE);
        else
        {
            PrepareList(f.eList);
            g_GoalDlg.FillComboBox(hDialog, nId, aWords[f.nWord]);
        }
        g_GoalDlg.ShowControl(hDialog, nId);
    }
    return true;
}

// The reverse of FillDialog, walking the same row so that each control returns to the word it was
// filled from.
bool CGoalBase::ReadDialog(OpaqueWindowPtr* pWindow, int nSlot, bool bTrigger)
{
    if (!IsRowOf(pWindow, nSlot))
        return false;
    const KindRow* pRow = FindRow(GetType());
    HWND hDialog = pWindow;
    int aWords[4] = {0, 0, 0, 0};
    // Starts from the goal's present words, so those without a field keep their value: kind 15
    // reads words 0, 1 and 3 from the dialog, and word 2 goes back unchanged.
    GetWords(aWords);
    for (int i = 0; pRow && i < pRow->nFields; i++)
    {
        const Field& f = pRow->aFields[i];
        int nId = CGoalDlg::GetControlID(nSlot, f.nId, bTrigger);
        aWords[f.nWord] = f.eList == kNoList ? (int)GetDlgItemInt(hDialog, nId, nullptr, TRUE)
                                             : g_GoalDlg.GetSelComboItemData(hDialog, nId);
    }
    // Words the kind's Init would refuse leave the goal as it was.
    if (pRow && AreWordsValid(aWords))
        SetWords(aWords);
    // Also true when the words were refused, so the result does not tell whether the goal changed.
    return true;
}
