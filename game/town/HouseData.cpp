/*
 * Keeps one static record per building model, with its type, names and figures, and answers
 * questions about a model by its number. HD_GetDataStructFromModel turns the number into a record
 * through s_apModels and gives null outside the table; the name, rent and value lookups build on
 * it and handle that null. HD_Setup overwrites names inside the records with localised text, so
 * names read before it runs are the built-in English ones. Rent and value start from the record's
 * base figure and ask Town() whether the plot is prime. Upgrade ids, picture rectangles and career
 * unlock levels do not come from the records but from formulas and tables further down, keyed by
 * the same model numbers.
 */
#include "game/town/HouseData.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsLog.h"
#include "cpp/UtilsText.h"
#include "game/levels/LevelMgr.h"
#include "game/town/TownLink.h"

// clang-format off
static HouseData_struct g_HouseData_LOT = {
    HOUSETYPE_LOT,
    "VIS_HOUSE_NAME_LOT",
    "VIS_HOUSE_NAME_PLURAL_LOT",
    "Empty Lot",
    "Empty Lots",
    25000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {1, 3, 5, 5, 5},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

// First of six houses, models 1 to 6. The initialisers are positional: a figure added or dropped
// in the middle moves the ones after it into other fields, and the compiler may accept that
// because nearly all of them are integers. Five-entry lists hold one figure per upgrade slot; the
// bungalow fills three, which agrees with the levels 0 to 2 that HD_GetUpgradeID numbers.
static HouseData_struct g_HouseData_1BR = {
    HOUSETYPE_HOUSE,
    "VIS_HOUSE_NAME_1BR",
    "VIS_HOUSE_NAME_PLURAL_1BR",
    "Bungalow",
    "Bungalows",
    50000, {3000, 5000, 7000, 0, 0},
    750, {100, 150, 200, 0, 0},
    0, {1, 2, 2, 0, 0},
    2000,
    {{1, 5, 15}, {1, 7, 30}, {1, 10, 45}, {2, 12, 60}, {2, 12, 60}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {1, 5, 40}, {1, 10, 25}, {2, 10, 25}, {1, 12, 75},
    {1, 10, 0}, {1, 8, 10}, {1, 9, 15}, {1, 10, 50}, {0, 0, 0}};

// The two flat lists after the five triples belong together by slot: here slot 2 has 1 in the
// first and 20 in the second, and the other slots have 0 in both. The same pairing holds in the
// larger houses, so change both lists together.
static HouseData_struct g_HouseData_2BR = {
    HOUSETYPE_HOUSE,
    "VIS_HOUSE_NAME_2BR",
    "VIS_HOUSE_NAME_PLURAL_2BR",
    "Farmhouse",
    "Farmhouses",
    75000, {5000, 7000, 9000, 0, 0},
    1500, {200, 300, 400, 0, 0},
    0, {1, 2, 2, 0, 0},
    4000,
    {{1, 5, 30}, {1, 7, 60}, {2, 10, 90}, {3, 12, 120}, {3, 12, 120}},
    {0, 0, 1, 0, 0}, {0, 0, 20, 0, 0},
    {1, 5, 15}, {2, 10, 45}, {2, 10, 50}, {2, 15, 150},
    {1, 12, 0}, {1, 9, 20}, {2, 10, 25}, {2, 10, 100}, {0, 0, 0}};

// From this house up to the palace the last of the five triples is all zero, while the bungalow
// and the farmhouse fill all five.
static HouseData_struct g_HouseData_3BR = {
    HOUSETYPE_HOUSE,
    "VIS_HOUSE_NAME_3BR",
    "VIS_HOUSE_NAME_PLURAL_3BR",
    "Townhome",
    "Townhomes",
    150000, {700, 1000, 1800, 0, 0},
    3000, {600, 800, 1100, 0, 0},
    0, {1, 2, 3, 0, 0},
    7500,
    {{2, 5, 60}, {2, 10, 120}, {2, 12, 180}, {3, 15, 240}, {0, 0, 0}},
    {1, 1, 1, 0, 0}, {20, 20, 40, 0, 0},
    {2, 5, 30}, {3, 10, 90}, {3, 10, 100}, {3, 15, 300},
    {2, 12, 0}, {2, 12, 50}, {2, 14, 60}, {3, 10, 200}, {0, 0, 0}};

// The first figure after the names doubles from house to house, starting at the farmhouse: 75000,
// 150000, 300000, 600000, 1200000. Changing one of them breaks the progression on both sides.
static HouseData_struct g_HouseData_4BR = {
    HOUSETYPE_HOUSE,
    "VIS_HOUSE_NAME_4BR",
    "VIS_HOUSE_NAME_PLURAL_4BR",
    "Modern",
    "Moderns",
    300000, {30000, 40000, 50000, 0, 0},
    6000, {1200, 2000, 3000, 0, 0},
    0, {1, 2, 3, 0, 0},
    15000,
    {{2, 7, 120}, {2, 12, 240}, {3, 15, 360}, {4, 18, 480}, {0, 0, 0}},
    {1, 1, 1, 0, 0}, {20, 20, 40, 0, 0},
    {3, 7, 60}, {5, 12, 180}, {5, 10, 200}, {5, 15, 600},
    {3, 12, 0}, {3, 12, 75}, {4, 12, 95}, {5, 11, 400}, {0, 0, 0}};

static HouseData_struct g_HouseData_5BR = {
    HOUSETYPE_HOUSE,
    "VIS_HOUSE_NAME_5BR",
    "VIS_HOUSE_NAME_PLURAL_5BR",
    "Mansion",
    "Mansions",
    600000, {60000, 80000, 100000, 0, 0},
    12000, {2400, 4000, 6400, 0, 0},
    0, {2, 2, 3, 0, 0},
    30000,
    {{2, 7, 240}, {3, 12, 480}, {3, 15, 720}, {4, 18, 960}, {0, 0, 0}},
    {1, 1, 2, 0, 0}, {40, 40, 80, 0, 0},
    {4, 7, 120}, {6, 12, 360}, {7, 10, 400}, {7, 15, 1200},
    {4, 12, 0}, {4, 10, 120}, {4, 12, 125}, {7, 12, 800}, {0, 0, 0}};

// The first five-entry list has a fourth figure, 500000, where the other houses stop at three.
// HD_GetUpgradeID has no ids for a fourth level.
static HouseData_struct g_HouseData_6BR = {
    HOUSETYPE_HOUSE,
    "VIS_HOUSE_NAME_6BR",
    "VIS_HOUSE_NAME_PLURAL_6BR",
    "Palace",
    "Palaces",
    1200000, {120000, 240000, 360000, 500000, 0},
    25000, {5000, 7000, 9000, 0, 0},
    0, {2, 2, 3, 0, 0},
    60000,
    {{3, 7, 500}, {3, 12, 1000}, {4, 15, 1500}, {5, 18, 2000}, {0, 0, 0}},
    {1, 2, 2, 0, 0}, {40, 80, 80, 0, 0},
    {6, 7, 250}, {8, 12, 750}, {9, 10, 500}, {9, 15, 2500},
    {6, 12, 0}, {5, 12, 220}, {5, 15, 225}, {9, 14, 1500}, {0, 0, 0}};

// Records of the building type have zeros in all their five-entry lists, so no upgrade slot adds
// anything to them. Apart from the type, the names and the first figure, two of the triples near
// the end carry the data.
static HouseData_struct g_HouseData_BANK = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_BANK",
    "VIS_HOUSE_NAME_PLURAL_BANK",
    "Bank",
    "Banks",
    1500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {5, 20, 250}, {5, 20, 1500},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_WORKSHOP = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_WORKSHOP",
    "VIS_HOUSE_NAME_PLURAL_WORKSHOP",
    "Workshop",
    "Workshops",
    1000000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {3, 20, 150}, {3, 15, 900},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_QUARRY = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_QUARRY",
    "VIS_HOUSE_NAME_PLURAL_QUARRY",
    "Quarry",
    "Quarries",
    1250000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {5, 20, 200}, {5, 20, 1200},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

// Service models are scattered through the table (10, 12, 18, 31, 32, 41 and 44), so a building's
// kind has to be read from its record's type; a range of model numbers would not find it.
static HouseData_struct g_HouseData_CCNCHANCEOFFICE = {
    HOUSETYPE_SERVICE,
    "VIS_HOUSE_NAME_CCNCHANCEOFFICE",
    "VIS_HOUSE_NAME_PLURAL_CCNCHANCEOFFICE",
    "CC&Chance Office",
    "CC&Chance Offices",
    1500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {6, 20, 550}, {7, 20, 1700},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

// Model 11 appears neither in HD_Setup's list, nor in the rectangle table, nor in the career
// switch. It therefore keeps its built-in name, gets the default rectangle and answers 99 on the
// career track. The same goes for models 13 to 17, the museum to the marina.
static HouseData_struct g_HouseData_LIBRARY = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_LIBRARY",
    "VIS_HOUSE_NAME_PLURAL_LIBRARY",
    "Library",
    "Libraries",
    1250000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {5, 20, 250}, {5, 20, 1500},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_WINDMILL = {
    HOUSETYPE_SERVICE,
    "VIS_HOUSE_NAME_WINDMILL",
    "VIS_HOUSE_NAME_PLURAL_WINDMILL",
    "Windmill",
    "Windmills",
    1500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {4, 10, 150}, {4, 10, 1000},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_MUSEUM = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_MUSEUM",
    "VIS_HOUSE_NAME_PLURAL_MUSEUM",
    "Museum",
    "Museums",
    1500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {9, 20, 250}, {9, 20, 2000},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_ICERINK = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_ICERINK",
    "VIS_HOUSE_NAME_PLURAL_ICERINK",
    "Ice Rink",
    "Ice Rinks",
    1750000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {9, 20, 250}, {9, 20, 2000},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_SURFSHOP = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_SURFSHOP",
    "VIS_HOUSE_NAME_PLURAL_SURFSHOP",
    "Surf Shop",
    "Surf Shops",
    2000000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {9, 20, 250}, {9, 20, 2000},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_MOVIETHEATER = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_PUB",
    "VIS_HOUSE_NAME_PLURAL_PUB",
    "Pub",
    "Pubs",
    2500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {9, 20, 250}, {9, 20, 2000},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_MARINA = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_MARINA",
    "VIS_HOUSE_NAME_PLURAL_MARINA",
    "Marina",
    "Marinas",
    3000000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {9, 20, 250}, {9, 20, 2500},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

// Typed as a service, although the bank and the tax office, which pay interest as well, are typed
// as buildings. That is why CHouse::IsBankType takes a model: no single type covers the three.
static HouseData_struct g_HouseData_MARKETPLACE = {
    HOUSETYPE_SERVICE,
    "VIS_HOUSE_NAME_MARKETPLACE",
    "VIS_HOUSE_NAME_PLURAL_MARKETPLACE",
    "Marketplace",
    "Marketplaces",
    2500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {5, 20, 150}, {5, 20, 1000},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_RECYCLING = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_RECYCLING",
    "VIS_HOUSE_NAME_PLURAL_RECYCLING",
    "Recycling Center",
    "Recycling Centers",
    800000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {5, 20, 150}, {5, 20, 600},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_STONEMASON = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_STONEMASON",
    "VIS_HOUSE_NAME_PLURAL_STONEMASON",
    "Stone Mason",
    "Stone Masons",
    1100000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {5, 20, 250}, {5, 17, 1500},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_REFINERY = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_REFINERY",
    "VIS_HOUSE_NAME_PLURAL_REFINERY",
    "Refinery",
    "Refineries",
    3000000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {5, 20, 500}, {5, 20, 2400},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_BUSINESS = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_BUSINESS",
    "VIS_HOUSE_NAME_PLURAL_BUSINESS",
    "Business Center",
    "Business Centers",
    2400000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {5, 20, 350}, {5, 20, 1800},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

// Parks fill one triple more than buildings, shops and services do: the second one after the flat
// lists, here {1, 7, 0}. Its last figure is 0 in every park record.
static HouseData_struct g_HouseData_KIDPARK = {
    HOUSETYPE_PARK,
    "VIS_HOUSE_NAME_KIDPARK",
    "VIS_HOUSE_NAME_PLURAL_KIDPARK",
    "Play Park",
    "Play Parks",
    125000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {1, 7, 0}, {4, 10, 250}, {4, 10, 350},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_PICNICPARK = {
    HOUSETYPE_PARK,
    "VIS_HOUSE_NAME_PICNICPARK",
    "VIS_HOUSE_NAME_PLURAL_PICNICPARK",
    "Picnic Park",
    "Picnic Parks",
    250000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {2, 8, 0}, {5, 11, 150}, {5, 11, 700},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_ZENPARK = {
    HOUSETYPE_PARK,
    "VIS_HOUSE_NAME_ZENPARK",
    "VIS_HOUSE_NAME_PLURAL_ZENPARK",
    "Zen Park",
    "Zen Parks",
    500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {3, 9, 0}, {5, 12, 150}, {5, 12, 1400},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_FORMALPARK = {
    HOUSETYPE_PARK,
    "VIS_HOUSE_NAME_FORMALPARK",
    "VIS_HOUSE_NAME_PLURAL_FORMALPARK",
    "Formal Park",
    "Formal Parks",
    750000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {4, 10, 0}, {5, 13, 150}, {5, 13, 2100},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

// The four shops, models 27 to 30, have the same layout as the buildings, with empty upgrade
// lists. None of them has a case in the career switch, so they answer 99 there.
static HouseData_struct g_HouseData_COFFEE = {
    HOUSETYPE_SHOP,
    "VIS_HOUSE_NAME_COFFEE",
    "VIS_HOUSE_NAME_PLURAL_COFFEE",
    "Coffee Shop",
    "Coffee Shops",
    1000000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {4, 10, 150}, {4, 10, 750},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_FLORIST = {
    HOUSETYPE_SHOP,
    "VIS_HOUSE_NAME_FLORIST",
    "VIS_HOUSE_NAME_PLURAL_FLORIST",
    "Florist",
    "Florists",
    1500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {5, 11, 200}, {5, 11, 1000},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_BOOKSTORE = {
    HOUSETYPE_SHOP,
    "VIS_HOUSE_NAME_BOOKSTORE",
    "VIS_HOUSE_NAME_PLURAL_BOOKSTORE",
    "Bookstore",
    "Bookstores",
    2000000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {5, 14, 250}, {5, 14, 1250},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_CAFE = {
    HOUSETYPE_SHOP,
    "VIS_HOUSE_NAME_CAFE",
    "VIS_HOUSE_NAME_PLURAL_CAFE",
    "Cafe",
    "Cafes",
    2500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {5, 15, 300}, {5, 15, 1500},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_WELL = {
    HOUSETYPE_SERVICE,
    "VIS_HOUSE_NAME_WELL",
    "VIS_HOUSE_NAME_PLURAL_WELL",
    "Well",
    "Wells",
    1500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {6, 12, 250}, {6, 12, 1500},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_APOTHECARY = {
    HOUSETYPE_SERVICE,
    "VIS_HOUSE_NAME_APOTHECARY",
    "VIS_HOUSE_NAME_PLURAL_APOTHECARY",
    "Apothecary",
    "Apothecaries",
    1500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {6, 20, 550}, {7, 20, 1700},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

// A park by type, like the garden, the theatre and the abbey that follow. A rule that tests for
// HOUSETYPE_PARK therefore reaches these four as well as the play, picnic, zen and formal parks.
static HouseData_struct g_HouseData_PUB = {
    HOUSETYPE_PARK,
    "VIS_HOUSE_NAME_PUB",
    "VIS_HOUSE_NAME_PLURAL_PUB",
    "Pub",
    "Pubs",
    500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {1, 7, 0}, {5, 4, 200}, {5, 6, 1000},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_GARDENSPACE = {
    HOUSETYPE_PARK,
    "VIS_HOUSE_NAME_GARDENSPACE",
    "VIS_HOUSE_NAME_PLURAL_GARDENSPACE",
    "Garden",
    "Gardens",
    750000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {1, 7, 0}, {5, 5, 250}, {5, 7, 1250},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_THEATRE = {
    HOUSETYPE_PARK,
    "VIS_HOUSE_NAME_THEATRE",
    "VIS_HOUSE_NAME_PLURAL_THEATRE",
    "Theatre",
    "Theatres",
    1000000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {1, 7, 0}, {5, 6, 300}, {5, 9, 1500},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_ABBEY = {
    HOUSETYPE_PARK,
    "VIS_HOUSE_NAME_ABBEY",
    "VIS_HOUSE_NAME_PLURAL_ABBEY",
    "Abbey",
    "Abbeys",
    1250000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {1, 7, 0}, {5, 13, 350}, {5, 15, 2000},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

// The three hotels, models 37 to 39, fill four upgrade slots in the first two lists. They have no
// upgrade ids of their own: HD_GetUpgradeID would answer with those of model 1. They also keep
// their built-in names and use the default rectangle.
static HouseData_struct g_HouseData_INN = {
    HOUSETYPE_HOTEL,
    "VIS_HOUSE_NAME_INN",
    "VIS_HOUSE_NAME_PLURAL_INN",
    "Inn",
    "Inns",
    165000, {180000, 195000, 211000, 233000, 0},
    3500, {4200, 5300, 7000, 9800, 0},
    0, {0, 0, 0, 0, 0},
    7500,
    {{2, 5, 60}, {2, 10, 120}, {3, 12, 180}, {3, 15, 240}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {2, 5, 50}, {3, 10, 100}, {3, 10, 150}, {3, 15, 450},
    {2, 12, 0}, {2, 12, 60}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_CHALET = {
    HOUSETYPE_HOTEL,
    "VIS_HOUSE_NAME_CHALET",
    "VIS_HOUSE_NAME_PLURAL_CHALET",
    "Chalet",
    "Chalets",
    1000000, {1120000, 1240000, 1360000, 1480000, 0},
    20000, {25000, 35000, 45000, 55000, 0},
    0, {0, 0, 0, 0, 0},
    55000,
    {{3, 7, 400}, {3, 12, 800}, {4, 15, 1100}, {4, 18, 1500}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {4, 7, 200}, {6, 12, 650}, {7, 10, 450}, {8, 15, 2200},
    {6, 12, 0}, {5, 12, 200}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_GRANDHOTEL = {
    HOUSETYPE_HOTEL,
    "VIS_HOUSE_NAME_GRANDHOTEL",
    "VIS_HOUSE_NAME_PLURAL_GRANDHOTEL",
    "Grand Hotel",
    "Grand Hotels",
    1800000, {2120000, 2340000, 2560000, 2780000, 0},
    30000, {40000, 55000, 70000, 85000, 0},
    0, {0, 0, 0, 0, 0},
    60000,
    {{3, 7, 600}, {4, 12, 1200}, {5, 15, 1700}, {6, 18, 2200}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {7, 7, 400}, {9, 12, 900}, {9, 10, 800}, {11, 15, 3500},
    {7, 12, 0}, {7, 12, 300}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_TAXOFFICE = {
    HOUSETYPE_BUILDING,
    "VIS_HOUSE_NAME_TAXOFFICE",
    "VIS_HOUSE_NAME_PLURAL_TAXOFFICE",
    "Tax Office",
    "Tax Offices",
    2500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {8, 10, 550}, {9, 13, 1500},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

static HouseData_struct g_HouseData_BLACKSMITH = {
    HOUSETYPE_SERVICE,
    "VIS_HOUSE_NAME_BLACKSMITH",
    "VIS_HOUSE_NAME_PLURAL_BLACKSMITH",
    "Blacksmith",
    "Blacksmiths",
    1500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {9, 7, 500}, {8, 8, 2000},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

// The two farms are the records that fill all five upgrade slots, which is why HD_GetFarmUpgradeID
// accepts slots 0 to 4 and numbers them separately from the houses. They are also the ones whose
// last triple is not zero.
static HouseData_struct g_HouseData_FARM_CROP = {
    HOUSETYPE_FARM,
    "VIS_HOUSE_NAME_FARM_CROP",
    "VIS_HOUSE_NAME_PLURAL_FARM_CROP",
    "FARM (CROP)",
    "FARMS (CROP)",
    50000, {55000, 60000, 65000, 70000, 75000},
    0, {0, 0, 0, 0, 0},
    5, {1, 1, 1, 2, 2},
    2000,
    {{2, 5, 150}, {4, 7, 300}, {6, 10, 450}, {9, 12, 600}, {12, 14, 750}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {1, 5, 40}, {1, 10, 25}, {2, 10, 150}, {4, 12, 500},
    {1, 10, 0}, {1, 8, 10}, {1, 9, 15}, {1, 10, 50}, {2, 10, 100}};

static HouseData_struct g_HouseData_FARM_LIVESTOCK = {
    HOUSETYPE_FARM,
    "VIS_HOUSE_NAME_FARM_LIVESTOCK",
    "VIS_HOUSE_NAME_PLURAL_FARM_LIVESTOCK",
    "FARM (LIVESTOCK)",
    "FARMS (LIVESTOCK)",
    100000, {20000, 30000, 40000, 45000, 50000},
    0, {0, 0, 0, 0, 0},
    5, {1, 2, 2, 3, 3},
    2000,
    {{5, 5, 300}, {7, 7, 500}, {9, 10, 800}, {12, 12, 1200}, {15, 14, 1500}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {4, 5, 240}, {6, 10, 325}, {5, 10, 250}, {7, 12, 800},
    {3, 10, 0}, {1, 8, 10}, {5, 9, 300}, {1, 10, 50}, {4, 10, 1000}};

static HouseData_struct g_HouseData_CARPENTER = {
    HOUSETYPE_SERVICE,
    "VIS_HOUSE_NAME_CARPENTER",
    "VIS_HOUSE_NAME_PLURAL_CARPENTER",
    "Carpenter",
    "Carpenters",
    1500000, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0, {0, 0, 0, 0, 0},
    0,
    {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {0, 0, 0, 0, 0}, {0, 0, 0, 0, 0},
    {0, 0, 0}, {0, 0, 0}, {6, 20, 550}, {7, 20, 1700},
    {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
// clang-format on

static HouseData_struct* const s_apModels[HOUSEMODEL_NUM] = {
    &g_HouseData_LOT,
    &g_HouseData_1BR,
    &g_HouseData_2BR,
    &g_HouseData_3BR,
    &g_HouseData_4BR,
    &g_HouseData_5BR,
    &g_HouseData_6BR,
    &g_HouseData_BANK,
    &g_HouseData_WORKSHOP,
    &g_HouseData_QUARRY,
    &g_HouseData_CCNCHANCEOFFICE,
    &g_HouseData_LIBRARY,
    &g_HouseData_WINDMILL,
    &g_HouseData_MUSEUM,
    &g_HouseData_ICERINK,
    &g_HouseData_SURFSHOP,
    &g_HouseData_MOVIETHEATER,
    &g_HouseData_MARINA,
    &g_HouseData_MARKETPLACE,
    &g_HouseData_RECYCLING,
    &g_HouseData_STONEMASON,
    &g_HouseData_REFINERY,
    &g_HouseData_BUSINESS,
    &g_HouseData_KIDPARK,
    &g_HouseData_PICNICPARK,
    &g_HouseData_ZENPARK,
    &g_HouseData_FORMALPARK,
    &g_HouseData_COFFEE,
    &g_HouseData_FLORIST,
    &g_HouseData_BOOKSTORE,
    &g_HouseData_CAFE,
    &g_HouseData_WELL,
    &g_HouseData_APOTHECARY,
    &g_HouseData_PUB,
    &g_HouseData_GARDENSPACE,
    &g_HouseData_THEATRE,
    &g_HouseData_ABBEY,
    &g_HouseData_INN,
    &g_HouseData_CHALET,
    &g_HouseData_GRANDHOTEL,
    &g_HouseData_TAXOFFICE,
    &g_HouseData_BLACKSMITH,
    &g_HouseData_FARM_CROP,
    &g_HouseData_FARM_LIVESTOCK,
    &g_HouseData_CARPENTER,
};

// The position in s_apModels is the model number, so the order of that table must follow the
// HOUSEMODEL constants. The pointer leads to the shared, writable record: a change made through it
// shows in every building of that model. The records are static, so nobody frees them.
HouseData_struct* HD_GetDataStructFromModel(int nModel)
{
    // Model numbers can come from outside the table, so both ends are tested before indexing;
    // callers get null and must check for it.
    if (nModel < 0 || nModel >= HOUSEMODEL_NUM)
        return nullptr;
    return s_apModels[nModel];
}

// Null for an unknown model, unlike CHouse::GetName, which promises an empty text. The pointer
// leads into the record and stays valid, but its characters change when HD_Setup runs.
const char* HD_GetNameForModel(int nModel)
{
    HouseData_struct* p = HD_GetDataStructFromModel(nModel);
    return p ? p->szName : nullptr;
}

// Follows the same rules as HD_GetNameForModel: null for an unknown model, otherwise the record's
// own buffer.
const char* HD_GetPluralNameForModel(int nModel)
{
    HouseData_struct* p = HD_GetDataStructFromModel(nModel);
    return p ? p->szPluralName : nullptr;
}

// Replaces a model's built-in name by the text of its key. An empty text, or
// one too long for the name, leaves the built-in name: a name is never cut.
static void LocaliseName(const char* pKey, char (&name)[HOUSE_NAME_SIZE])
{
    // The default is null, so a missing key can be told from a found text. The array is passed by
    // reference, which lets sizeof below give the buffer's real size instead of a pointer's.
    const char* pText = GetVekInfoStringByID("string", pKey, "val", nullptr);
    if (!pText || !*pText)
        return;
    // Equal length is refused too, since the terminating zero needs a place: a buffer of N bytes
    // holds at most N - 1 characters, the number the log line reports.
    if (std::strlen(pText) >= sizeof(name))
    {
        Utils_LogTrace("the name %s is longer than %zu characters: %s stays\n", pKey,
                       sizeof(name) - 1, name);
        return;
    }
    // Copied in place, so the former name is gone afterwards. The length test above guarantees
    // that the text fits whole.
    Vek_StrCopy(name, sizeof(name), pText);
}

// Singular and plural are looked up separately, so one can be localised while the other keeps its
// built-in text. This writing is the reason the records are not const.
void HD_SetupStruct(HouseData_struct& data)
{
    LocaliseName(data.szNameKey, data.szName);
    LocaliseName(data.szPluralKey, data.szPluralName);
}

// Call it once the string lookup can answer, and before names are shown. Running it again is
// possible: each text found replaces the current one, and a text not found leaves whatever name is
// there at that moment.
void HD_Setup()
{
    // The models that get localised names, in no order that matters. Missing are 11, 13 to 17, 19,
    // 21 to 30 and 37 to 39, which keep the names written in their records. A new model has to be
    // added here as well as to s_apModels, and each entry must be a valid index because the loop
    // does not check it.
    static const int s_anLocalised[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  20, 18, 10,
                                        12, 31, 32, 44, 41, 40, 33, 34, 35, 36, 42, 43};
    for (int nModel : s_anLocalised)
        HD_SetupStruct(*s_apModels[nModel]);
}

// Packs model, level and option into one id: nine ids per house model, three per level, counted
// from 1 so that 0 can mean no upgrade. Model 3, level 1, option 2 gives 18 + 3 + 2 + 1 = 24;
// model 6, level 2, option 2 gives the highest, 54. The farm ids start at 55, so a further model,
// level or option here would run into them.
int HD_GetUpgradeID(int nModel, int nLevel, int nOption)
{
    if (nLevel < 0 || nLevel > 2 || nOption < 0 || nOption > 2)
        return 0;
    // Every model other than houses 2 to 6, even an invalid one, is treated as model 1 and gets
    // ids 1 to 9. A result above 0 therefore does not prove that the model can be upgraded; farms
    // must use HD_GetFarmUpgradeID.
    if (nModel < HOUSEMODEL_2BR || nModel > HOUSEMODEL_6BR)
        nModel = 1;
    return (nModel - 1) * 9 + nLevel * 3 + nOption + 1;
}

// Continues the numbering after the houses: the crop farm has 55 to 59 and the livestock farm 60
// to 64, one id per slot. Slot 3 of the livestock farm is 63. A bad slot or a model that is not a
// farm gives 0.
int HD_GetFarmUpgradeID(int nModel, int nSlot)
{
    if (nSlot < 0 || nSlot >= HOUSE_NUM_UPGRADES)
        return 0;
    // The five ids per farm fill the gap up to 60 exactly, so raising HOUSE_NUM_UPGRADES would
    // make the two farms' ids overlap.
    if (nModel == HOUSEMODEL_FARM_CROP)
        return 55 + nSlot;
    if (nModel == HOUSEMODEL_FARM_LIVESTOCK)
        return 60 + nSlot;
    return 0;
}

// Fills in all three outputs whatever the model is and returns true, so the result does not tell a
// listed model from one that got the defaults.
bool HD_GetModelRectInfo(int nModel, int& nWidth, int& nHeight, int& nOffset)
{
    struct Rect
    {
        int nModel, nWidth, nHeight, nOffset;
    };
    // Listed by model number rather than by position, so gaps are allowed: models 11 to 17 and 37
    // to 39 have no row.
    static const Rect s_aRects[] = {
        {0, 108, 78, 34},   {1, 84, 84, 26},    {2, 74, 106, 16},   {3, 115, 96, 20},
        {4, 144, 100, 18},  {5, 142, 106, 18},  {6, 144, 142, 5},   {7, 142, 116, 12},
        {8, 140, 100, 20},  {9, 140, 120, 16},  {10, 91, 74, 32},   {18, 132, 75, 30},
        {19, 144, 106, 17}, {20, 140, 100, 15}, {21, 140, 116, 15}, {22, 144, 131, 5},
        {23, 122, 118, 3},  {24, 126, 132, 10}, {25, 136, 104, 10}, {26, 144, 110, 15},
        {27, 130, 110, 16}, {28, 132, 112, 15}, {29, 133, 111, 18}, {30, 144, 132, 15},
        {31, 120, 94, 20},  {32, 130, 128, 10}, {33, 120, 104, 24}, {34, 142, 86, 25},
        {35, 128, 106, 12}, {36, 112, 120, 2},  {40, 132, 112, 15}, {41, 132, 112, 15},
        {42, 132, 96, 20},  {43, 132, 96, 20},  {44, 120, 100, 8},
    };
    // Defaults come first and a matching row replaces them. Model 12, for example, has no row and
    // ends with 132, 112, 15; model 6 ends with 144, 142, 5.
    nWidth = 132;
    nHeight = 112;
    nOffset = 15;
    // The search runs through the whole table, so with two rows for one model the later would win.
    // At present each model has at most one.
    for (const Rect& r : s_aRects)
    {
        if (r.nModel == nModel)
        {
            nWidth = r.nWidth;
            nHeight = r.nHeight;
            nOffset = r.nOffset;
        }
    }
    return true;
}

// Holds the appeal in the range the header gives for CHouse, -95 to 95. Used as 100 + appeal it
// yields a percentage from 5 to 195, so a rent can never be driven to zero or below by appeal
// alone.
static int ClampAppeal(int nAppeal)
{
    return nAppeal < -95 ? -95 : (nAppeal > 95 ? 95 : nAppeal);
}

// Rent of a model without upgrades on a given plot. The prime plot is applied first and the appeal
// to its result, so the two multiply: a base of 750 on a prime plot becomes 900, and an appeal of
// 50 then makes it 1350. An unknown model gives 0.
int HD_GetRentForModel(int nPlot, int nModel, int nAppeal)
{
    HouseData_struct* p = HD_GetDataStructFromModel(nModel);
    if (!p)
        return 0;
    int nRent = p->nRent;
    // A negative plot means no particular plot: the prime test is skipped and Town() is not asked.
    if (nPlot >= 0 && Town().IsPlotPrime(nPlot))
        nRent = Utils_GetPercentageInMultiple(nRent, 120, 100);
    // Clamped here because the caller may pass a sum of several appeals; 130 counts as 95.
    nAppeal = ClampAppeal(nAppeal);
    // With no appeal the figure skips the second step, and with it the multiple of 25 that step
    // works in; the prime step works in multiples of 100.
    if (nAppeal != 0)
        nRent = Utils_GetPercentageInMultiple(nRent, 100 + nAppeal, 25);
    return nRent;
}

// Base value of a model, raised to 120 percent on a prime plot. Appeal plays no part here, unlike
// in HD_GetRentForModel. A negative plot gives the plain figure and an unknown model 0.
int HD_GetValueForModel(int nPlot, int nModel)
{
    HouseData_struct* p = HD_GetDataStructFromModel(nModel);
    if (!p)
        return 0;
    if (nPlot >= 0 && Town().IsPlotPrime(nPlot))
        return Utils_GetPercentageInMultiple(p->nValue, 120, 100);
    return p->nValue;
}

// Builds the text key from the type and looks it up: type HOUSE in the plural asks for
// VIS_TYPE_NAME_HOUSE_PLURAL. The result is never null, but it lies in one static buffer that the
// next call overwrites, so copy it before asking for a second name.
const char* HD_GetHouseTypeName(int nType, bool bPlural)
{
    // Indexed by type, so the order must follow the HOUSETYPE constants. These words are parts of
    // the text keys, not texts to show; changing one breaks the lookup.
    static const char* const s_apTypes[HOUSETYPE_NUM] = {"LOT",  "HOUSE",   "BUILDING", "SHOP",
                                                         "PARK", "SERVICE", "HOTEL",    "FARM"};
    static char s_szName[60];
    // Emptied before the range test, so an invalid type returns an empty text and not the name
    // left by the previous call.
    s_szName[0] = 0;
    if (nType < 0 || nType >= HOUSETYPE_NUM)
        return s_szName;
    char key[64];
    std::snprintf(key, sizeof(key), "VIS_TYPE_NAME_%s%s", s_apTypes[nType],
                  bPlural ? "_PLURAL" : "");
    VekInfoLoadString(key, s_szName, sizeof(s_szName), nullptr);
    return s_szName;
}

// Lowest level on which a model may be built. 99 serves as locked: RD_IsModelAvailableOnLevel
// compares with it, so the model stays out on every level below 99.
int RD_ModelFirstAvailableLevel(int nModel, int nPlayMode, int nTrack)
{
    // Tested before the track, so the empty lot and invalid numbers answer 99 on every track.
    if (nModel <= HOUSEMODEL_LOT || nModel >= HOUSEMODEL_NUM)
        return 99;
    // Outside the career nothing is staged: each real model is open from level 0, including those
    // the switch below locks.
    if (nTrack != LEVELTRACK_CAREER)
        return 0;
    // Career unlock levels. The houses open at 0, 4, 9, 15, 23 and 36, with the other buildings in
    // between. A model added without a case falls to the default and stays locked in the career.
    switch (nModel)
    {
    case HOUSEMODEL_1BR:
    case HOUSEMODEL_MARKETPLACE: return 0;
    case HOUSEMODEL_2BR: return 4;
    case HOUSEMODEL_3BR: return 9;
    case HOUSEMODEL_4BR: return 15;
    case HOUSEMODEL_5BR: return 23;
    case HOUSEMODEL_6BR: return 36;
    case HOUSEMODEL_WORKSHOP: return 10;
    case HOUSEMODEL_QUARRY: return 16;
    case HOUSEMODEL_WINDMILL: return 8;
    case HOUSEMODEL_STONEMASON: return 12;
    case HOUSEMODEL_WELL: return 14;
    case HOUSEMODEL_APOTHECARY: return 20;
    case HOUSEMODEL_PUB: return 11;
    case HOUSEMODEL_GARDENSPACE: return 19;
    case HOUSEMODEL_THEATRE: return 32;
    case HOUSEMODEL_ABBEY: return 41;
    case HOUSEMODEL_TAXOFFICE: return 24;
    case HOUSEMODEL_BLACKSMITH: return 26;
    case HOUSEMODEL_FARM_CROP: return 7;
    case HOUSEMODEL_FARM_LIVESTOCK: return 17;
    case HOUSEMODEL_CARPENTER: return 35;
    // Same answer as the default, so these two are locked in the career but still open on other
    // tracks.
    case HOUSEMODEL_BANK:
    case HOUSEMODEL_REFINERY: return 99;
    default: return 99;
    }
}

// The first level itself counts: on career level 9 the townhome, which opens at 9, is available,
// while the workshop, which opens at 10, is not.
bool RD_IsModelAvailableOnLevel(int nModel, int nLevel, int nPlayMode, int nTrack)
{
    return nLevel >= RD_ModelFirstAvailableLevel(nModel, nPlayMode, nTrack);
}
