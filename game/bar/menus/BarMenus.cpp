/*
 * Ties each menu type to the function that creates its menu, and fixes the numbers of the menu
 * types and tabs at compile time. The registration hands over only the addresses of static Make
 * functions, so no menu is created here; a menu comes into being when a maker is called. The
 * makers take no arguments and return the base type, which lets one table of function pointers
 * serve all the menu classes. The assertions cost nothing at run time: a changed number stops the
 * build.
 */
#include "game/bar/menus/BarMenus.h"

#include "game/bar/menus/BarMenuBuilding.h"
#include "game/bar/menus/BarMenuBuyHouse.h"
#include "game/bar/menus/BarMenuConstruct.h"
#include "game/bar/menus/BarMenuFarm.h"
#include "game/bar/menus/BarMenuHouse.h"
#include "game/bar/menus/BarMenuJobInProgress.h"
#include "game/bar/BarMenuMgr.h"
#include "game/bar/menus/BarMenuMoney.h"
#include "game/bar/menus/BarMenuOffer.h"
#include "game/bar/menus/BarMenuPaint.h"
#include "game/bar/menus/BarMenuParkShopService.h"
#include "game/bar/menus/BarMenuPlot.h"
#include "game/bar/menus/BarMenuRes.h"
#include "game/bar/menus/BarMenuRespond.h"
#include "game/bar/menus/BarMenuTax.h"
#include "game/bar/menus/BarMenuUpgradeHouse.h"

// Saves, transcripts and level scripts name menus and tabs by these values.
static_assert(BARMENU_NONE == 0);
static_assert(BARMENU_MONEY == 1);
static_assert(BARMENU_WORKERS == 2);
static_assert(BARMENU_MATERIALS == 3);
// The numbers have gaps, here 4 and 5, and later 8 and 14 among others. Because the values are
// fixed, a new type has to take an unused number and must not push the later ones along.
static_assert(BARMENU_HIREWORKERS == 6);
static_assert(BARMENU_BUYMATERIALS == 7);
static_assert(BARMENU_LOT == 9);
static_assert(BARMENU_CONSTRUCTHOUSE == 10);
static_assert(BARMENU_CONSTRUCTHOUSEMORE == 11);
static_assert(BARMENU_CONSTRUCTBUILDING == 12);
static_assert(BARMENU_HOUSE == 13);
static_assert(BARMENU_BUILDING == 15);
static_assert(BARMENU_JOB == 16);
static_assert(BARMENU_BUYHOUSE == 17);
static_assert(BARMENU_OFFER == 18);
static_assert(BARMENU_TAX == 19);
static_assert(BARMENU_PAINT == 20);
static_assert(BARMENU_CONSTRUCTPARK == 21);
static_assert(BARMENU_CONSTRUCTSHOP == 22);
static_assert(BARMENU_PARK == 27);
static_assert(BARMENU_SHOP == 28);
static_assert(BARMENU_SERVICE == 29);
static_assert(BARMENU_RESPOND == 30);
static_assert(BARMENU_CONSTRUCTSERVICE == 32);
static_assert(BARMENU_CONSTRUCTHOTEL == 33);
static_assert(BARMENU_HOTEL == 34);
static_assert(BARMENU_FARMERS == 35);
static_assert(BARMENU_HIREFARMERS == 36);
static_assert(BARMENU_HEALFARMERS == 37);
static_assert(BARMENU_CONSTRUCTFARM == 38);
static_assert(BARMENU_FARM == 39);
static_assert(BARMENU_HEALWORKERS == 40);
static_assert(BARMENU_UPGRADEFARM == 41);
static_assert(BARMENU_UPGRADEHOUSE == 42);
// Tabs are numbered apart from menus, so the same value means different things in the two lists: 6
// is the plot tab here and the worker-hiring menu above.
static_assert(BARTAB_NONE == 0);
static_assert(BARTAB_MONEY == 1);
static_assert(BARTAB_WORKERS == 2);
static_assert(BARTAB_MATERIALS == 3);
static_assert(BARTAB_FARMERS == 5);
static_assert(BARTAB_PLOT == 6);
static_assert(BARTAB_COMMAND_BASE == 2999);

// Must run before a menu of one of these types is asked for. No type appears twice, so no line
// replaces the maker set by another. A new menu needs its class's header above, its value in the
// list of assertions and a line here.
void BarMenus_Register()
{
    BarMenu_SetMaker(BARMENU_MONEY, &CBarMenuMoney::Make);
    BarMenu_SetMaker(BARMENU_WORKERS, &CBarMenuWorkers::Make);
    BarMenu_SetMaker(BARMENU_MATERIALS, &CBarMenuMaterials::Make);
    BarMenu_SetMaker(BARMENU_HIREWORKERS, &CBarMenuWorkersHire::Make);
    BarMenu_SetMaker(BARMENU_BUYMATERIALS, &CBarMenuMaterialsDeliver::Make);
    BarMenu_SetMaker(BARMENU_LOT, &CBarMenuPlot::Make);
    BarMenu_SetMaker(BARMENU_CONSTRUCTHOUSE, &CBarMenuConstructHouse::Make);
    BarMenu_SetMaker(BARMENU_CONSTRUCTHOUSEMORE, &CBarMenuConstructHouseMore::Make);
    BarMenu_SetMaker(BARMENU_CONSTRUCTBUILDING, &CBarMenuConstructBuilding::Make);
    BarMenu_SetMaker(BARMENU_HOUSE, &CBarMenuHouse::Make);
    BarMenu_SetMaker(BARMENU_BUILDING, &CBarMenuBuilding::Make);
    BarMenu_SetMaker(BARMENU_JOB, &CBarMenuJobInProgress::Make);
    BarMenu_SetMaker(BARMENU_BUYHOUSE, &CBarMenuBuyHouse::Make);
    BarMenu_SetMaker(BARMENU_OFFER, &CBarMenuOffer::Make);
    BarMenu_SetMaker(BARMENU_TAX, &CBarMenuTax::Make);
    BarMenu_SetMaker(BARMENU_PAINT, &CBarMenuPaint::Make);
    BarMenu_SetMaker(BARMENU_CONSTRUCTPARK, &CBarMenuConstructPark::Make);
    BarMenu_SetMaker(BARMENU_CONSTRUCTSHOP, &CBarMenuConstructShop::Make);
    BarMenu_SetMaker(BARMENU_PARK, &CBarMenuPark::Make);
    BarMenu_SetMaker(BARMENU_SHOP, &CBarMenuShop::Make);
    BarMenu_SetMaker(BARMENU_SERVICE, &CBarMenuService::Make);
    BarMenu_SetMaker(BARMENU_RESPOND, &CBarMenuRespond::Make);
    BarMenu_SetMaker(BARMENU_CONSTRUCTSERVICE, &CBarMenuConstructService::Make);
    BarMenu_SetMaker(BARMENU_CONSTRUCTHOTEL, &CBarMenuConstructHotel::Make);
    BarMenu_SetMaker(BARMENU_FARMERS, &CBarMenuFarmers::Make);
    BarMenu_SetMaker(BARMENU_HIREFARMERS, &CBarMenuFarmersHire::Make);
    BarMenu_SetMaker(BARMENU_HEALFARMERS, &CBarMenuFarmersHeal::Make);
    BarMenu_SetMaker(BARMENU_CONSTRUCTFARM, &CBarMenuConstructFarm::Make);
    BarMenu_SetMaker(BARMENU_FARM, &CBarMenuFarm::Make);
    BarMenu_SetMaker(BARMENU_HEALWORKERS, &CBarMenuWorkersHeal::Make);
    // The farm-upgrade class is declared in BarMenuFarm.h together with the farm menu, which is
    // why it has no header of its own among the includes.
    BarMenu_SetMaker(BARMENU_UPGRADEFARM, &CBarMenuUpgradeFarm::Make);
    BarMenu_SetMaker(BARMENU_UPGRADEHOUSE, &CBarMenuUpgradeHouse::Make);
}
