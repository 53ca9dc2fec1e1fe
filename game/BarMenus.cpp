/*
 * Ties bar menu numbers to the static Make functions of the menu classes, so that a menu can be
 * asked for by number without knowing its class. The numbers have gaps, and a number missing from
 * the list gets no maker here. A new menu class needs its header included above and one line with
 * a number of its own.
 */
#include "game/BarMenus.h"

#include "game/BarMenuBuilding.h"
#include "game/BarMenuConstruct.h"
#include "game/BarMenuHouse.h"
#include "game/BarMenuJobInProgress.h"
#include "game/BarMenuMgr.h"
#include "game/BarMenuMoney.h"
#include "game/BarMenuParkShopService.h"
#include "game/BarMenuPlot.h"
#include "game/BarMenuRes.h"
#include "game/BarMenuRespond.h"
#include "game/BarMenuUpgradeHouse.h"

void BarMenus_Register()
{
    // The number is the key, not the position: the workers' menus, for instance, sit at 2, 6 and
    // 40.
    BarMenu_SetMaker(1, &CBarMenuMoney::Make);
    BarMenu_SetMaker(2, &CBarMenuWorkers::Make);
    BarMenu_SetMaker(3, &CBarMenuMaterials::Make);
    BarMenu_SetMaker(6, &CBarMenuWorkersHire::Make);
    BarMenu_SetMaker(7, &CBarMenuMaterialsDeliver::Make);
    BarMenu_SetMaker(9, &CBarMenuPlot::Make);
    BarMenu_SetMaker(10, &CBarMenuConstructHouse::Make);
    BarMenu_SetMaker(12, &CBarMenuConstructBuilding::Make);
    BarMenu_SetMaker(13, &CBarMenuHouse::Make);
    BarMenu_SetMaker(15, &CBarMenuBuilding::Make);
    BarMenu_SetMaker(16, &CBarMenuJobInProgress::Make);
    BarMenu_SetMaker(21, &CBarMenuConstructPark::Make);
    BarMenu_SetMaker(27, &CBarMenuPark::Make);
    BarMenu_SetMaker(28, &CBarMenuShop::Make);
    BarMenu_SetMaker(29, &CBarMenuService::Make);
    BarMenu_SetMaker(30, &CBarMenuRespond::Make);
    BarMenu_SetMaker(32, &CBarMenuConstructService::Make);
    BarMenu_SetMaker(35, &CBarMenuFarmers::Make);
    BarMenu_SetMaker(36, &CBarMenuFarmersHire::Make);
    BarMenu_SetMaker(37, &CBarMenuFarmersHeal::Make);
    BarMenu_SetMaker(38, &CBarMenuConstructFarm::Make);
    BarMenu_SetMaker(40, &CBarMenuWorkersHeal::Make);
    BarMenu_SetMaker(42, &CBarMenuUpgradeHouse::Make);
}
