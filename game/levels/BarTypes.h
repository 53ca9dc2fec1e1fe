// The bar's menu types and tab types: the values the town, the bar, the tips
// and the tutorial name a menu or a tab by.
#pragma once

enum BarMenuType : int
{
    BARMENU_NONE = 0,
    BARMENU_MONEY = 1,
    BARMENU_WORKERS = 2,
    BARMENU_MATERIALS = 3,
    BARMENU_HIREWORKERS = 6,
    BARMENU_BUYMATERIALS = 7,
    BARMENU_LOT = 9,
    BARMENU_CONSTRUCTHOUSE = 10,
    BARMENU_CONSTRUCTHOUSEMORE = 11,
    BARMENU_CONSTRUCTBUILDING = 12,
    BARMENU_HOUSE = 13,
    BARMENU_BUILDING = 15,
    BARMENU_JOB = 16,
    BARMENU_BUYHOUSE = 17,
    BARMENU_OFFER = 18,
    BARMENU_TAX = 19,
    BARMENU_PAINT = 20,
    BARMENU_CONSTRUCTPARK = 21,
    BARMENU_CONSTRUCTSHOP = 22,
    BARMENU_PARK = 27,
    BARMENU_SHOP = 28,
    BARMENU_SERVICE = 29,
    BARMENU_RESPOND = 30,
    BARMENU_CONSTRUCTSERVICE = 32,
    BARMENU_CONSTRUCTHOTEL = 33,
    // A hotel's: no menu of the bar, so the open one closes.
    BARMENU_HOTEL = 34,
    BARMENU_FARMERS = 35,
    BARMENU_HIREFARMERS = 36,
    BARMENU_HEALFARMERS = 37,
    BARMENU_CONSTRUCTFARM = 38,
    BARMENU_FARM = 39,
    BARMENU_HEALWORKERS = 40,
    BARMENU_UPGRADEFARM = 41,
    BARMENU_UPGRADEHOUSE = 42,
};

// The tabs of the bar: one a resource, and the plot's.
enum BarTabType : int
{
    BARTAB_NONE = 0,
    BARTAB_MONEY = 1,
    BARTAB_WORKERS = 2,
    BARTAB_MATERIALS = 3,
    BARTAB_FARMERS = 5,
    BARTAB_PLOT = 6,
};

// A click on a resource tab posts this plus the tab's type as a command.
#define BARTAB_COMMAND_BASE 2999
