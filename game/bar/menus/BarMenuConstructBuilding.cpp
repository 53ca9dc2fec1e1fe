// The construct-building menu: the workshop, stonemason and quarry buttons
// and the models each command builds.
#include "game/bar/menus/BarMenuConstruct.h"
#include "game/levels/LevelMgr.h"
#include "game/town/TownTypes.h"

namespace
{

// Shared by the button table and IsExtraDisabled, so the model that is built and the model that is
// held back cannot drift apart.
const int kStoneMason = 20;

const ConstructButton_struct s_aCommands[] = {
    {BARMENUCONSTRUCTBUILDING_CMD_WORKSHOP, 8, "WORKSHOP"},
    {BARMENUCONSTRUCTBUILDING_CMD_STONEMASON, kStoneMason, "STONEMASON"},
    {BARMENUCONSTRUCTBUILDING_CMD_QUARRY, 9, "QUARRY"},
    {BARMENUCONSTRUCTBUILDING_CMD_TAXOFFICE, 40, "TAXOFFICE"},
};

// Filled by position, so the values must keep the order of the struct's fields. The 4 must match
// the number of entries in s_aCommands.
const ConstructMenu_struct s_Spec = {
    "GAME_BAR_MENUS_CONSTRUCTBUILDING",
    s_aCommands,
    4,
    94,
    6,
    "VIS_CONSTRUCT_BUILDING_11",
    "VIS_CONSTRUCT_BUILDING_13",
    "VIS_CONSTRUCT_BUILDING_1",
    "VIS_CONSTRUCT_BUILDING_16",
    "VIS_CONSTRUCT_BUILDING_15",
    "VIS_CONSTRUCT_BUILDING_9",
    "VIS_CONSTRUCT_BUILDING_10",
    nullptr,
    "VIS_CONSTRUCT_BUILDING_14",
    {"VIS_CONSTRUCT_BUILDING_2", "VIS_CONSTRUCT_BUILDING_8", "VIS_CONSTRUCT_BUILDING_5",
     "VIS_CONSTRUCT_BUILDING_6", "VIS_CONSTRUCT_BUILDING_7", "VIS_CONSTRUCT_BUILDING_8"},
    "Worker_CantConstructBuilding",
    "Worker_CantConstructBuilding_Locked",
    true,
    true,
};

} // namespace

const ConstructMenu_struct& CBarMenuConstructBuilding::MenuKind() const
{
    return s_Spec;
}

// Centres a row of five positions on 637: with a step of 94 the first is at 637 - 4 * 94 / 2 =
// 449. The row never starts left of 380.
int CBarMenuConstructBuilding::GetFirstX() const
{
    int x = 637 - ((5 - 1) * s_Spec.nStep) / 2;
    return x < 380 ? 380 : x;
}

int CBarMenuConstructBuilding::_GetModelFromCommand(int nCommand)
{
    // The tax office is answered by its own number and skips the offset and range checks below.
    if (nCommand == BARMENUCONSTRUCTBUILDING_CMD_TAXOFFICE)
        return 40;
    int nModel = nCommand - BARMENUCONSTRUCTBUILDING_CMD_MODELBASE;
    // Two separate model ranges are accepted. A command that lands between or outside them gives
    // 0, meaning no model.
    if ((nModel >= HOUSEMODEL_WORKSHOP && nModel <= HOUSEMODEL_MARINA) ||
        (nModel >= HOUSEMODEL_RECYCLING && nModel <= HOUSEMODEL_BUSINESS))
        return nModel;
    return 0;
}

int CBarMenuConstructBuilding::GetModelOfCommand(int nCommand) const
{
    return _GetModelFromCommand(nCommand);
}

bool CBarMenuConstructBuilding::IsExtraDisabled(int nModel) const
{
    // The stonemason stays disabled until the level makes landscaping available; the other models
    // have no extra condition here.
    return nModel == kStoneMason && !g_LevelMgr.IsLandscapeAvailable();
}
