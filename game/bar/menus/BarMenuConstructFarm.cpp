// The construct-farm menu: the two farm models and what a disabled farm
// button says.
#include "game/bar/BarAdvisor.h"
#include "game/bar/menus/BarMenuConstruct.h"

namespace
{

// Button commands run on from this base in table order, which lets OnDisabledButtonClick turn an
// ID back into a table index.
const int nCommandBase = BARMENUCONSTRUCTFARM_CMD_FIRST;

const ConstructButton_struct s_aModels[] = {
    {nCommandBase, 42, "FARM01"},
    {nCommandBase + 1, 43, "FARM02"},
};

const ConstructMenu_struct s_Spec = {
    "GAME_BAR_MENUS_CONSTRUCTFARM",
    s_aModels,
    2,
    95,
    4,
    "VIS_CONSTRUCT_FARM_11",
    "VIS_CONSTRUCT_BUILDING_13",
    "VIS_CONSTRUCT_FARM_1",
    "VIS_CONSTRUCT_FARM_17",
    "VIS_CONSTRUCT_BUILDING_15",
    "VIS_CONSTRUCT_BUILDING_9",
    "VIS_CONSTRUCT_FARM_10",
    "VIS_CONSTRUCT_FARM_15",
    "VIS_CONSTRUCT_FARM_16",
    {"VIS_CONSTRUCT_BUILDING_2", "VIS_CONSTRUCT_BUILDING_8", "VIS_CONSTRUCT_BUILDING_5",
     "VIS_CONSTRUCT_BUILDING_6", "VIS_CONSTRUCT_BUILDING_7", "VIS_CONSTRUCT_BUILDING_8"},
    "Worker_CantConstructFarm",
    "Worker_CantConstructFarm_Locked",
    false,
    true,
};

} // namespace

const ConstructMenu_struct& CBarMenuConstructFarm::MenuKind() const
{
    return s_Spec;
}

// Three positions centred on 637: with a step of 95 the first is at 637 - 2 * 95 / 2 = 542, well
// clear of the 380 limit.
int CBarMenuConstructFarm::GetFirstX() const
{
    int x = 637 - ((3 - 1) * s_Spec.nStep) / 2;
    return x < 380 ? 380 : x;
}

bool CBarMenuConstructFarm::OnDisabledButtonClick(int nID)
{
    // While a tutorial script runs the click counts as handled, but the foreman stays silent.
    if (BarAdvisor().IsTutorialScriptRunning())
        return true;
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    // The second button, nCommandBase + 1, gives index 1 and so model 43. An ID outside the table
    // says nothing, yet the click still counts as handled.
    int nIndex = nID - nCommandBase;
    if (nIndex >= 0 && nIndex < s_Spec.nNumButtons)
        SayDisabled(s_aModels[nIndex].nModel);
    return true;
}
