// The construct-service menu: the service models, the marketplace only on
// the bonus track.
#include "game/bar/menus/BarMenuConstruct.h"
#include "game/levels/LevelMgr.h"
#include "game/town/TownTypes.h"

namespace
{

// The marketplace entry is present on all tracks; IsButtonShown decides whether it becomes a
// button.
const ConstructButton_struct s_aButtons[] = {
    {BARMENUCONSTRUCTSERVICE_CMD_WINDMILL, 12, "WINDMILL"},
    {BARMENUCONSTRUCTSERVICE_CMD_WELL, 31, "WELL"},
    {BARMENUCONSTRUCTSERVICE_CMD_APOTHECARY, 32, "APOTHECARY"},
    {BARMENUCONSTRUCTSERVICE_CMD_BLACKSMITH, 41, "BLACKSMITH"},
    {BARMENUCONSTRUCTSERVICE_CMD_CARPENTER, 44, "CARPENTER"},
    {BARMENUCONSTRUCTSERVICE_CMD_MARKETPLACE, HOUSEMODEL_MARKETPLACE, "MARKETPLACE"},
};

// The count of 6 includes the marketplace and must match the table, even though that button is not
// shown on every track.
const ConstructMenu_struct s_Spec = {
    "GAME_BAR_MENUS_CONSTRUCTSERVICE",
    s_aButtons,
    6,
    83,
    4,
    "VIS_CONSTRUCT_SERVICE_11",
    "VIS_CONSTRUCT_BUILDING_13",
    "VIS_CONSTRUCT_SERVICE_1",
    "VIS_CONSTRUCT_SERVICE_16",
    "VIS_CONSTRUCT_BUILDING_15",
    "VIS_CONSTRUCT_BUILDING_9",
    "VIS_CONSTRUCT_SERVICE_10",
    nullptr,
    "VIS_CONSTRUCT_SERVICE_14",
    {"VIS_CONSTRUCT_BUILDING_2", "VIS_CONSTRUCT_BUILDING_8", "VIS_CONSTRUCT_BUILDING_5",
     "VIS_CONSTRUCT_BUILDING_6", "VIS_CONSTRUCT_BUILDING_7", "VIS_CONSTRUCT_BUILDING_8"},
    "Worker_CantConstructService",
    "Worker_CantConstructService_Locked",
    false,
    true,
};

} // namespace

const ConstructMenu_struct& CBarMenuConstructService::MenuKind() const
{
    return s_Spec;
}

// The row is wider on the bonus track, where the marketplace is added. With a step of 83, five
// gives 625 - 207 = 418, the half being dropped by integer division; seven gives 625 - 290 = 335,
// which is raised to 380.
int CBarMenuConstructService::GetFirstX() const
{
    int nCount = g_Level.Chosen.nTrack == LEVELTRACK_BONUS ? 7 : 5;
    int x = 625 - nCount * s_Spec.nStep / 2;
    return x < 380 ? 380 : x;
}

// Searches the table because the models (12, 31, 32, 41, 44) do not follow one another. An unknown
// command gives 0. The track is not considered, so the marketplace command is translated on any
// track.
int CBarMenuConstructService::_GetServiceModelFromCommand(int nCommand)
{
    for (const ConstructButton_struct& b : s_aButtons)
        if (b.nCommand == nCommand)
            return b.nModel;
    return 0;
}

int CBarMenuConstructService::GetModelOfCommand(int nCommand) const
{
    return _GetServiceModelFromCommand(nCommand);
}

// The marketplace is built on the bonus track only.
bool CBarMenuConstructService::IsButtonShown(const ConstructButton_struct& b) const
{
    // Models other than the marketplace pass at once, whatever the track.
    return b.nModel != HOUSEMODEL_MARKETPLACE || g_Level.Chosen.nTrack == LEVELTRACK_BONUS;
}
