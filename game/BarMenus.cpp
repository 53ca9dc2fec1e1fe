#include "game/BarMenus.h"

#include "game/BarMenuConstruct.h"
#include "game/BarMenuJobInProgress.h"
#include "game/BarMenuMgr.h"
#include "game/BarMenuMoney.h"
#include "game/BarMenuPlot.h"

void BarMenus_Register()
{
    BarMenu_SetMaker(1, &CBarMenuMoney::Make);
    BarMenu_SetMaker(9, &CBarMenuPlot::Make);
    BarMenu_SetMaker(10, &CBarMenuConstructHouse::Make);
    BarMenu_SetMaker(12, &CBarMenuConstructBuilding::Make);
    BarMenu_SetMaker(16, &CBarMenuJobInProgress::Make);
    BarMenu_SetMaker(21, &CBarMenuConstructPark::Make);
    BarMenu_SetMaker(32, &CBarMenuConstructService::Make);
    BarMenu_SetMaker(38, &CBarMenuConstructFarm::Make);
}
