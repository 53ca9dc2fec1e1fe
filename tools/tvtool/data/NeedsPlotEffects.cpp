// The plots' effects: the selection marks, the particles and firework, the
// glows of upgrades, paint and landscaping, the icons that pop up over a
// plot, the trucks' icons and splash, rain and snow, and the game-over sign
// with its prompt and sounds.
#include <string>

#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

void BuildPlotEffectNeeds(NeedBuilder& add)
{
    for (int m = 0; m < HOUSEMODEL_NUM; m++)
        add("image", "GAME_HOUSES_MOUSE_SELECTED_HOUSE" + std::to_string(m), 0, 0);
    for (int i = 1; i <= 4; i++)
        add("image", "GAME_PARTICLES_FLOWERS_FLOWER" + std::to_string(i), 1, 4);
    add("image", "GAME_PARTICLES_STARS_STAR01", 1, 4);
    add("image", "GAME_PARTICLES_STARS_STAR02", 1, 4);
    for (const char* p : {"RED", "PURPLE", "YELLOW"})
        add("image", std::string("GAME_PARTICLES_FIREWORKS_") + p, 0, 5);
    for (const char* p : {"COMPOUND", "REJECTOFFER", "SOLD", "COLLECTRENT", "COLLECTRENT_GOLD"})
        add("image", std::string("GAME_HOUSES_ICONS_") + p, 1, 20);
    // The sold tag and the rent coins pop up over a plot and rise off it.
    for (const char* p : {"SOLD", "COLLECTRENT", "COLLECTRENT_GOLD"})
        add("aloft", std::string("GAME_HOUSES_ICONS_") + p, 1, 20);
    add("image", "GAME_HOUSES_ICONS_HARVESTMONEY", 1, 50);
    add("image", "GAME_HOUSES_ICONS_HARVESTMATERIALS", 1, 50);
    add("image", "GAME_HOUSES_ICONS_DRIVE", 1, 7);
    add("image", "GAME_HOUSES_SPLASH", 0, 0);
    for (int m = 0; m < HOUSEMODEL_NUM; m++)
    {
        const int type = CHouse::GetType(m);
        if (type != HOUSETYPE_HOUSE && type != HOUSETYPE_HOTEL)
            continue;
        const std::string set = "GAME_HOUSES_MODELS_COMMON_HOUSE" + std::to_string(m);
        add("image", set + "_UPGRADE", 0, 0);
        add("image", set + "_PAINTGLOW", 1, 8);
        // The glows fade in and out with alpha over the house.
        const std::string folder = "GAME_IMAGES_HOUSES_MODELS_COMMON_HOUSE" + std::to_string(m);
        add("cutout", folder + "_UPGRADE", 0, 0);
        add("cutout", folder + "_PAINTGLOW", 1, 8);
    }
    for (int m = 1; m < HOUSEMODEL_NUM; m++)
        add("cutout", "MAPS_HOUSES_SNOW_HOUSE" + std::to_string(m) + "_LANDSCAPEGLOW", 0, 0);
    add("image", "GAME_SPECIALFX_RAIN", 0, 0);
    add("image", "GAME_SPECIALFX_SNOWFLAKES", 0, 0);
    add("image", "GAME_GAMEOVER", 0, 2);
    for (const char* p : {"GAME_CYCLE100", "GAME_FORWARD100"})
        add("ani", p, 0, 0);
    for (const char* p :
         {"GAME_GAMEOVERSLIDEIN", "GAME_GAMEOVERSLIDEINSTOP", "GAME_GAMEOVERSLIDEOUT",
          "GAME_GAMEOVERFADEEOUT", "GAME_HOUSE_COLLECTRENT1", "GAME_HOUSE_COLLECTRENT2"})
        add("sound", p, 0, 0);
}

BuiltNeedsRegistrar s_plotEffectNeeds("ploteffects", BuildPlotEffectNeeds);

} // namespace

} // namespace datagen
