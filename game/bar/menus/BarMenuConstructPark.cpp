// The construct-park menu: the four park models, one of each per town, and
// what the foreman says of a park already built.
#include "game/bar/BarAdvisor.h"
#include "game/bar/menus/BarMenuConstruct.h"
#include "game/town/HouseJob.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"

namespace
{

// The first park command, also used as the lower limit in GetModelOfCommand.
const int kFirstCommand = BARMENUCONSTRUCTPARK_CMD_FIRST;

const ConstructButton_struct s_aModels[] = {
    {kFirstCommand, 33, "PUB"},
    {kFirstCommand + 1, 34, "GARDENSPACE"},
    {kFirstCommand + 2, 35, "THEATRE"},
    {kFirstCommand + 3, 36, "ABBEY"},
};

const ConstructMenu_struct s_Spec = {
    "GAME_BAR_MENUS_CONSTRUCTPARK",
    s_aModels,
    4,
    89,
    0,
    "VIS_CONSTRUCT_PARK_11",
    "VIS_CONSTRUCT_BUILDING_13",
    "VIS_CONSTRUCT_PARK_1",
    "VIS_CONSTRUCT_PARK_16",
    "VIS_CONSTRUCT_BUILDING_15",
    "VIS_CONSTRUCT_BUILDING_9",
    "VIS_CONSTRUCT_PARK_10",
    nullptr,
    "VIS_CONSTRUCT_PARK_14",
    {"VIS_CONSTRUCT_BUILDING_2", "VIS_CONSTRUCT_BUILDING_8", "VIS_CONSTRUCT_BUILDING_5",
     "VIS_CONSTRUCT_BUILDING_6", "VIS_CONSTRUCT_BUILDING_7", "VIS_CONSTRUCT_BUILDING_8"},
    "Worker_CantConstructPark",
    "Worker_CantConstructPark_Locked",
    true,
    true,
};

} // namespace

const ConstructMenu_struct& CBarMenuConstructPark::MenuKind() const
{
    return s_Spec;
}

// Five positions centred on 637: with a step of 89 the first is at 637 - 4 * 89 / 2 = 459.
int CBarMenuConstructPark::GetFirstX() const
{
    int x = 637 - ((5 - 1) * s_Spec.nStep) / 2;
    return x < 380 ? 380 : x;
}

int CBarMenuConstructPark::GetModelOfCommand(int nCommand) const
{
    // Commands below the first park button give 0, no model. The rest are turned into models by a
    // fixed offset, not by looking in s_aModels.
    return nCommand >= kFirstCommand ? nCommand - BARMENUCONSTRUCTPARK_CMD_MODELBASE : 0;
}

// Holds the one-per-town rule. A construction job counts as well as a finished park, so a second
// one cannot be ordered while the first is being built. The status, the extra row and the
// foreman's answer all rely on this test.
bool CBarMenuConstructPark::IsExtraDisabled(int nModel) const
{
    return g_MapMgr.GetNumHouseModelOwnedByPlayer(&g_Player, nModel) > 0 ||
           g_MapMgr.GetNumJobsWithTypeAndData(JOBTYPE_CONSTRUCT, nModel) > 0;
}

const char* CBarMenuConstructPark::GetUniqueStatus(int nModel) const
{
    return IsExtraDisabled(nModel) ? "VIS_CONSTRUCT_BUILDING_17" : nullptr;
}

void CBarMenuConstructPark::DrawExtraRows(int nModel, int nRow)
{
    if (IsExtraDisabled(nModel))
        DrawLineItem_Unique(nRow, nModel);
}

// Handles only the already-built case; other reasons go to the base class.
bool CBarMenuConstructPark::SayDisabled(int nModel)
{
    if (!IsExtraDisabled(nModel))
        return CBarMenuConstruct::SayDisabled(nModel);
    bool bSaid = BarAdvisor().ForemanTalk("Worker_CantConstructParkUnique");
    // Points an arrow at the existing park. There may be no such plot, for instance when only the
    // construction job exists, and then the arrow is left out. The result reports the speech
    // alone.
    if (CMapPlot* pPark = g_MapMgr.GetRandomPlotEx2(0, OWNER_PLAYER, nModel))
        BarAdvisor().AddTipArrowAtPlot(pPark, true, 500);
    return bSaid;
}
