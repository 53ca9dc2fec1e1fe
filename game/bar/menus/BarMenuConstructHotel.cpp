// The construct-hotel menu: the hotel models, shown once the player owns
// enough houses, and what a disabled hotel button says.
#include "game/bar/BarAdvisor.h"
#include "game/bar/menus/BarMenuConstruct.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "game/town/TownTypes.h"

namespace
{

const int nCommandBase = BARMENUCONSTRUCTHOTEL_CMD_FIRST;
// The houses a player owns beyond which hotels may be built.
const int kHotelHouses = 4;

const ConstructButton_struct s_aModels[] = {
    {nCommandBase, 37, "INN"},
    {nCommandBase + 1, 38, "CHALET"},
    {nCommandBase + 2, 39, "GRANDHOTEL"},
};

// Both topic entries hold the same key, since the finer choice between hotel topics is made in
// GetDisabledTopic.
const ConstructMenu_struct s_Spec = {
    "GAME_BAR_MENUS_CONSTRUCTHOTEL",
    s_aModels,
    3,
    95,
    4,
    "VIS_CONSTRUCT_HOTEL_11",
    "VIS_CONSTRUCT_BUILDING_13",
    "VIS_CONSTRUCT_HOTEL_1",
    "VIS_CONSTRUCT_HOTEL_17",
    "VIS_CONSTRUCT_BUILDING_15",
    "VIS_CONSTRUCT_BUILDING_9",
    "VIS_CONSTRUCT_HOTEL_10",
    "VIS_CONSTRUCT_HOTEL_15",
    "VIS_CONSTRUCT_HOTEL_16",
    {"VIS_CONSTRUCT_BUILDING_2", "VIS_CONSTRUCT_BUILDING_8", "VIS_CONSTRUCT_BUILDING_5",
     "VIS_CONSTRUCT_BUILDING_6", "VIS_CONSTRUCT_BUILDING_7", "VIS_CONSTRUCT_BUILDING_8"},
    "Worker_CantConstructHotel",
    "Worker_CantConstructHotel",
    false,
    true,
};

} // namespace

const ConstructMenu_struct& CBarMenuConstructHotel::MenuKind() const
{
    return s_Spec;
}

// Five positions centred on 637: with a step of 95 the first is at 637 - 4 * 95 / 2 = 447.
int CBarMenuConstructHotel::GetFirstX() const
{
    int x = 637 - ((5 - 1) * s_Spec.nStep) / 2;
    return x < 380 ? 380 : x;
}

// Works in two stages. A player not yet ready for hotels hears about the number of houses owned; a
// ready one hears which resource is lacking, with the general topic when there is no plot or the
// costs cannot be read.
const char* CBarMenuConstructHotel::GetDisabledTopic(int nModel)
{
    if (g_Player.IsReadyForHotel())
    {
        CMapPlot* pPlot = GetSelectedPlot();
        int w = 0, m = 0, s = 0;
        if (!pPlot || !pPlot->GetConstructJobResources(nModel, w, m, s))
            return "Worker_CantConstructHotel";
        return LackTopic(*pPlot, w, m, false, 0, "Worker_CantConstructHotel");
    }
    // Owning two houses, for example, picks topic 04. The default covers none at all as well as
    // any count above three.
    switch (g_Player.GetNumHousesOwned(HOUSETYPE_HOUSE, 0))
    {
    case 1: return "Worker_CantConstructHotel03";
    case 2: return "Worker_CantConstructHotel04";
    case 3: return "Worker_CantConstructHotel05";
    default: return "Worker_CantConstructHotel02";
    }
}

bool CBarMenuConstructHotel::OnDisabledButtonClick(int nID)
{
    if (BarAdvisor().IsTutorialScriptRunning())
        return true;
    // Without a selected plot and house the click is left unhandled, and no topic is looked up.
    if (!GetSelectedPlot() || !GetSelectedHouse())
        return false;
    BarAdvisor().ForemanTalk(GetDisabledTopic(GetModelOfCommand(nID)));
    return true;
}

// The model is ignored because the condition is on the player, so all hotels share one status.
// Null means there is nothing special to report.
const char* CBarMenuConstructHotel::GetUniqueStatus(int) const
{
    return g_Player.IsReadyForHotel() ? nullptr : "VIS_CONSTRUCT_BUILDING_18";
}

// The houses row appears only while the player lacks the hotel flag. Its last argument marks the
// requirement as met or not.
void CBarMenuConstructHotel::DrawExtraRows(int, int nRow)
{
    if (!g_Player.GetPlayerFlag(PLAYERFLAG_HOTEL))
        DrawLineItem_Houses(nRow, kHotelHouses, g_Player.IsReadyForHotel());
}
