// The bottom bar: the themes, the tab pictures with their clean and sick
// twins, the flash and splash, the menu plate, the meters, the requirement
// and house status icons, the bar's sounds and its texts.
#include <string>
#include <vector>

#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

std::vector<Need>& BarNeeds()
{
    static std::vector<std::string> s_names;
    static std::vector<Need> s_needs;
    if (!s_needs.empty())
        return s_needs;
    struct Set
    {
        std::string name;
        int first, last;
    };
    std::vector<Set> sets = {{"GAME_BAR_THEMES", 1, 2},        {"GAME_BAR_TABS_FLASH", 1, 1},
                             {"GAME_BAR_SPLASH_WHITE", 0, 3},  {"GAME_BAR_MENUS_PLATES", 1, 2},
                             {"GAME_BAR_METERS", 1, 2},        {"GAME_BAR_METERS_MONEY", 1, 2},
                             {"GAME_BAR_ICONS_UNIQUE", 1, 36}, {"GAME_BAR_ICONS_UPGRADES", 1, 5},
                             {"GAME_BAR_ICONS_GOALS", 1, 2}};
    for (const char* p : {"MONEY", "WORKERS", "MATERIALS", "FARMERS", "PLOT"})
    {
        sets.push_back({std::string("GAME_BAR_TABS_") + p, 1, 4});
        sets.push_back({std::string("GAME_BAR_TABS_") + p + "_CLEAN", 1, 4});
    }
    sets.push_back({"GAME_BAR_TABS_WORKERS_POISON", 1, 4});
    sets.push_back({"GAME_BAR_TABS_FARMERS_POISON", 1, 4});
    for (const char* p :
         {"PRIME", "LANDSCAPE", "PERMIT", "QUARRY", "STONEMASON", "CARPENTER", "WORKSHOP",
          "BLUEPRINTS", "HOUSES", "FARMERS", "WORKERS", "MATERIALS", "MONEY"})
        sets.push_back({std::string("GAME_BAR_ICONS_") + p, 1, 3});
    for (const char* p : {"PRIME", "INSPECTED", "PERMIT", "DONATE", "LIGHTNING"})
        sets.push_back({std::string("GAME_HOUSES_ICONS_") + p + "_BAR", 1, 1});
    std::vector<std::string> sounds;
    for (const char* p :
         {"TABCLICK", "TABSLIDEUP", "GOALCHECK", "GOALUNCHECK", "ILLNESSEVENT", "HARVESTEVENT",
          "RESGETDONE", "TRAININGWORKERS", "HEALWORKERS", "TRAININGFARMERS", "HEALFARMERS",
          "DELIVERINGMATERIALS", "DRAFTINGBLUEPRINT", "COLLECTINGRENT"})
        sounds.push_back(std::string("GAME_BAR_") + p);
    std::vector<std::string> texts = {"VIS_BAR_TAB_MONEY_AND_GOALS",
                                      "VIS_BAR_TAB_WORKERS",
                                      "VIS_BAR_TAB_MATERIALS",
                                      "VIS_BAR_TAB_FARMERS",
                                      "VIS_BAR_RES_WORKERS_TEMPLATE",
                                      "VIS_BAR_RES_FARMERS_TEMPLATE",
                                      "VIS_BASE_OFFER",
                                      "VIS_HARVEST_MATERIALS",
                                      "VIS_HARVEST_MONEY"};
    for (int i = 1; i <= 23; ++i)
        if (i != 18)
            texts.push_back("VIS_BASE_" + std::to_string(i));
    // The names live as long as the table.
    s_names.reserve(sets.size() + sounds.size() + texts.size());
    for (const Set& s : sets)
    {
        s_names.push_back(s.name);
        s_needs.push_back(Need{"image", s_names.back().c_str(), s.first, s.last});
    }
    for (const std::string& s : sounds)
    {
        s_names.push_back(s);
        s_needs.push_back(Need{"sound", s_names.back().c_str()});
    }
    for (const std::string& s : texts)
    {
        s_names.push_back(s);
        s_needs.push_back(Need{"text", s_names.back().c_str()});
    }
    return s_needs;
}

NeedsRegistrar s_barNeeds("bar", BarNeeds().data(), BarNeeds().size());

} // namespace

} // namespace datagen
