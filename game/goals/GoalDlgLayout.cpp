// The "LEVEL_GOALS" window: the level's times and resources on top, a column
// per goal slot with the goal's and the trigger goal's controls, the buttons
// below.
#include <string>
#include <vector>

#include "game/goals/GoalDlg.h"
#include "platform/dialog/PlatDialog.h"

namespace
{

// Layout units: columns are 256 apart and rows 24 apart, which leaves 2 between controls 22 high.
// The slots start at 84, below the top fields, whose second line ends at 40 + 22 = 62.
const int kColumn = 256;
const int kRow = 24;
const int kTop = 84;

struct SlotControl
{
    int nId; // slot 1
    plat::DialogControlKind eKind;
    int nRow;
    bool bRight; // the right half of the column (fields beside their captions)
    // Null takes the slot's own caption from s_texts, as that text differs from slot to slot.
    const char* pText;
};

// Captions and their number fields share a row, left and right half. The remove and add buttons
// share row 19 and the same x, so they cover each other when both are visible. The trigger goal's
// controls are listed under their own ids.
const SlotControl kSlotControls[] = {
    {2154, plat::kDialogLabel, 0, false, nullptr}, // "Goal #s"
    {2101, plat::kDialogList, 1, false, ""},
    {2102, plat::kDialogLabel, 2, false, ""},
    {2104, plat::kDialogLabel, 3, false, ""},
    {2103, plat::kDialogTextField, 3, true, ""},
    {2106, plat::kDialogLabel, 4, false, ""},
    {2105, plat::kDialogTextField, 4, true, ""},
    {2108, plat::kDialogLabel, 5, false, ""},
    {2107, plat::kDialogTextField, 5, true, ""},
    {2120, plat::kDialogList, 6, false, ""},
    {2121, plat::kDialogList, 7, false, ""},
    {2122, plat::kDialogList, 8, false, ""},
    {2109, plat::kDialogCheckBox, 9, false, "Trigger goal"},
    {2110, plat::kDialogList, 10, false, ""},
    {2111, plat::kDialogLabel, 11, false, ""},
    {2113, plat::kDialogLabel, 12, false, ""},
    {2112, plat::kDialogTextField, 12, true, ""},
    {2115, plat::kDialogLabel, 13, false, ""},
    {2114, plat::kDialogTextField, 13, true, ""},
    {2117, plat::kDialogLabel, 14, false, ""},
    {2116, plat::kDialogTextField, 14, true, ""},
    {2150, plat::kDialogList, 15, false, ""},
    {2151, plat::kDialogList, 16, false, ""},
    {2152, plat::kDialogList, 17, false, ""},
    {2119, plat::kDialogLabel, 18, false, "Reveal delay (ms):"},
    {2118, plat::kDialogTextField, 18, true, ""},
    {2153, plat::kDialogButton, 19, false, "Remove goal"},
    {2155, plat::kDialogButton, 19, false, "Add goal"},
};

struct TopField
{
    int nId;
    const char* pCaption;
    int x, y;
};

const TopField kTopFields[] = {
    {1038, "Normal time (min):", 10, 10},  {1039, "sec:", 266, 10},
    {1040, "Expert time (min):", 522, 10}, {1041, "sec:", 778, 10},
    {1042, "Start money:", 10, 40},        {1043, "Workers:", 266, 40},
    {1044, "Materials:", 522, 40},         {1045, "Farmers:", 778, 40},
};

// The layout holds a pointer into this vector, and its entries point into s_texts, so both must
// outlive the registration and stay unchanged once Build is done.
std::vector<plat::DialogControlLayout> s_controls;
std::vector<std::string> s_texts; // the slots' captions, kept for the layout
plat::DialogLayout s_layout;

// Appends to s_controls without clearing it, so it must run once; GoalDlg_RegisterLayout sees to
// that by testing for an empty vector.
void Build()
{
    // The captions are complete before a pointer to one is taken, since a growing vector can move
    // its strings and leave earlier c_str() pointers dangling.
    s_texts.clear();
    for (int nSlot = 1; nSlot <= 4; nSlot++)
        s_texts.push_back("Goal #" + std::to_string(nSlot));
    for (const TopField& f : kTopFields)
    {
        s_controls.push_back({-1, 0, plat::kDialogLabel, f.x, f.y, 140, 22, f.pCaption, 0});
        s_controls.push_back({f.nId, 0, plat::kDialogTextField, f.x + 145, f.y, 90, 22, "", 0});
    }
    for (int nSlot = 1; nSlot <= 4; nSlot++)
    {
        int x = 10 + (nSlot - 1) * kColumn;
        for (const SlotControl& c : kSlotControls)
        {
            int nX = c.bRight ? x + 130 : x;
            // A right-hand field spans x + 130 to x + 240. Labels from row 3 on are cut to 125 so
            // that they end before it; the rest use the full 240. In slot 2 x is 266, so a
            // right-hand field runs from 396 to 506 and the next column starts at 522.
            int nW = c.bRight ? 110 : (c.eKind == plat::kDialogLabel && c.nRow >= 3 ? 125 : 240);
            const char* pText = c.pText ? c.pText : s_texts[nSlot - 1].c_str();
            s_controls.push_back({CGoalDlg::GetControlID(nSlot, c.nId, false), 0, c.eKind, nX,
                                  kTop + c.nRow * kRow, nW, 22, pText, 0});
        }
    }
    // 84 + 21 * 24 = 588, clear of the last slot row, which ends at 84 + 19 * 24 + 22 = 562.
    const int y = kTop + 21 * kRow;
    s_controls.push_back(
        {GOALDLG_ID_DUMP, 0, plat::kDialogButton, 10, y, 160, 26, "Dump all goals", 0});
    s_controls.push_back(
        {GOALDLG_ID_RELOAD, 0, plat::kDialogButton, 650, y, 140, 26, "OK and reload", 0});
    s_controls.push_back({GOALDLG_ID_CANCEL, 0, plat::kDialogButton, 800, y, 100, 26, "Cancel", 0});
    s_controls.push_back({GOALDLG_ID_OK, 0, plat::kDialogButton, 910, y, 100, 26, "OK", 0});
    // Set last, because data() and size() are final only after the last push_back. The window
    // comes out 4 * 256 + 20 = 1044 wide and 588 + 40 = 628 high.
    s_layout = {"LEVEL_GOALS",     "Level goals",          4 * kColumn + 20, y + 40,
                s_controls.data(), (int)s_controls.size(), GOALDLG_ID_OK,    GOALDLG_ID_CANCEL};
}

} // namespace

void GoalDlg_RegisterLayout()
{
    if (s_controls.empty())
        Build();
    plat::RegisterDialogLayout(&s_layout);
}
