// The bottom bar: the themes, the tab pictures with their clean and sick
// twins, the flash and splash, the menu plate, the meters, the requirement
// and house status icons, the bar's sounds and its texts.
#include <string>

#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Declares what the bar needs by calling the builder once per name, with a kind, a name and a
// first and last number. Names that share a pattern are joined from a prefix and a word in short
// loops, and those that break the pattern get their own call. The registrar at the end hands this
// function over under the name "bar"; nothing here calls it directly.
void BuildBarNeeds(NeedBuilder& add)
{
    struct Set
    {
        const char* name;
        int first, last;
    };
    for (const Set& s : {Set{"GAME_BAR_THEMES", 1, 2}, Set{"GAME_BAR_TABS_FLASH", 1, 1},
                         Set{"GAME_BAR_SPLASH_WHITE", 0, 3}, Set{"GAME_BAR_MENUS_PLATES", 1, 2},
                         Set{"GAME_BAR_METERS", 1, 2}, Set{"GAME_BAR_METERS_MONEY", 1, 2},
                         Set{"GAME_BAR_ICONS_UNIQUE", 1, 36}, Set{"GAME_BAR_ICONS_UPGRADES", 1, 5},
                         Set{"GAME_BAR_ICONS_GOALS", 1, 2}})
        add("image", s.name, s.first, s.last);
    // Same name and range as the goals row in the table above, under another kind, so a change of
    // range belongs in both places.
    add("met", "GAME_BAR_ICONS_GOALS", 1, 2);
    for (const char* p : {"MONEY", "WORKERS", "MATERIALS", "FARMERS", "PLOT"})
    {
        // The std::string is needed because two character pointers cannot be added; MONEY gives
        // GAME_BAR_TABS_MONEY, then GAME_BAR_TABS_MONEY_CLEAN.
        add("image", std::string("GAME_BAR_TABS_") + p, 1, 4);
        add("image", std::string("GAME_BAR_TABS_") + p + "_CLEAN", 1, 4);
    }
    // Only workers and farmers have a poison set, so these stay out of the loop.
    add("image", "GAME_BAR_TABS_WORKERS_POISON", 1, 4);
    add("image", "GAME_BAR_TABS_FARMERS_POISON", 1, 4);
    // The plates and headers carry the bar's white and cream texts.
    for (const char* p :
         {"MONEY", "WORKERS", "MATERIALS", "FARMERS", "WORKERS_POISON", "FARMERS_POISON"})
        add("plate", std::string("GAME_BAR_TABS_") + p, 1, 4);
    // Kept apart from the loop because its range stops at 1, though the PLOT images run to 4.
    add("plate", "GAME_BAR_TABS_PLOT", 1, 1);
    for (const char* p :
         {"PRIME", "LANDSCAPE", "PERMIT", "QUARRY", "STONEMASON", "CARPENTER", "WORKSHOP",
          "BLUEPRINTS", "HOUSES", "FARMERS", "WORKERS", "MATERIALS", "MONEY"})
        add("image", std::string("GAME_BAR_ICONS_") + p, 1, 3);
    for (const char* p : {"PRIME", "INSPECTED", "PERMIT", "DONATE", "LIGHTNING"})
        add("image", std::string("GAME_HOUSES_ICONS_") + p + "_BAR", 1, 1);
    for (const char* p :
         {"TABCLICK", "TABSLIDEUP", "GOALCHECK", "GOALUNCHECK", "ILLNESSEVENT", "HARVESTEVENT",
          "RESGETDONE", "TRAININGWORKERS", "HEALWORKERS", "TRAININGFARMERS", "HEALFARMERS",
          "DELIVERINGMATERIALS", "DRAFTINGBLUEPRINT", "COLLECTINGRENT"})
        add("sound", std::string("GAME_BAR_") + p, 0, 0);
    for (const char* p :
         {"VIS_BAR_TAB_MONEY_AND_GOALS", "VIS_BAR_TAB_WORKERS", "VIS_BAR_TAB_MATERIALS",
          "VIS_BAR_TAB_FARMERS", "VIS_BAR_RES_WORKERS_TEMPLATE", "VIS_BAR_RES_FARMERS_TEMPLATE",
          "VIS_BASE_OFFER", "VIS_HARVEST_MATERIALS", "VIS_HARVEST_MONEY"})
        add("text", p, 0, 0);
    // Number 18 is left out, so this asks for 22 texts.
    for (int i = 1; i <= 23; ++i)
        if (i != 18)
            add("text", "VIS_BASE_" + std::to_string(i), 0, 0);
}

BuiltNeedsRegistrar s_barNeeds("bar", BuildBarNeeds);

} // namespace

} // namespace datagen
