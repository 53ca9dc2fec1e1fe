// The plots' own sprites: the radius circle, the job meters, the state icons
// and badges, the workers, farmers and crews, the upgrade badge, the hover
// marks, smoke and harvest clouds, the explosion and sparkles, the numbers,
// the reminder and prime programs, and the job frames of every model in
// both themes.
#include <string>
#include <vector>

#include "game/town/HouseData.h"
#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Adds needs one by one to the builder it is given, each with a kind, a name and an inclusive
// first and last number. Names that share a prefix are made in loops over their endings, and
// per-model names from the model number, so a larger HOUSEMODEL_NUM widens the set by itself.
// Nothing is kept between calls, and the registrar at the end receives the function itself, not a
// finished list.
void BuildPlotNeeds(NeedBuilder& add)
{
    add("image", "GAME_RADIUS_CIRCLE", 0, 2);
    for (const char* p :
         {"REPAIR", "UPGRADE", "CONSTRUCT", "DEMOLISH", "INSPECT", "PAINT", "LANDSCAPE", "CLEAN",
          "ASSIGN", "RESTORE", "WATER", "UTILITYCO", "MEDIC", "HARVEST"})
        add("image", std::string("GAME_HOUSES_METERS_") + p, 1, 2);
    // Numbers start at 1 here but at 0 for the worker and farmer icons below, which makes 20
    // pictures against 21, so the two lists cannot be merged.
    for (const char* p : {"DAMAGED", "FORSALE_GOLD", "FORSALE_BLUE", "FORSALE_RED", "BUYOFFER",
                          "TAXES", "CHANCE", "HELPWANTED", "PARKDIRTY", "COMMUNITYCHEST", "SMOKE",
                          "MEDIC", "ROWDY", "ROYALTYCHECK", "HARVEST", "NOTHING"})
        add("image", std::string("GAME_HOUSES_ICONS_") + p, 1, 20);
    add("image", "GAME_HOUSES_ICONS_PRIME", 0, 3);
    for (const char* p : {"INSPECTED", "LIGHTNING", "DONATE", "PERMIT", "APPEAL_POS", "APPEAL_NEG"})
        add("image", std::string("GAME_HOUSES_ICONS_") + p, 0, 0);
    for (const char* p : {"WORKERS", "WORKERS_LIGHTNING", "FARMERS", "FARMERS_LIGHTNING"})
        add("image", std::string("GAME_HOUSES_ICONS_") + p, 0, 20);
    add("image", "GAME_HOUSES_ICONS_UPGRADES", 0, 5);
    add("image", "GAME_HOUSES_ICONS_DRIVE", 1, 7);
    for (int m = 0; m < HOUSEMODEL_NUM; m++)
        add("image", "GAME_HOUSES_MOUSE_HOVER_HOUSE" + std::to_string(m), 0, 3);
    add("image", "GAME_HOUSES_MODELS_COMMON_SMOKE", 1, 4);
    add("image", "GAME_HOUSES_MODELS_COMMON_HARVEST", 1, 4);
    add("image", "GAME_HOUSES_EXPLO", 1, 8);
    add("image", "GAME_PARTICLES_SPARKLE", 0, 3);
    for (const char* p :
         {"GAME_NUMBERS_GOLD", "GAME_NUMBERS_BLUE", "GAME_NUMBERS_RED", "GAME_EARNINGS_NUMBERS"})
        add("image", p, 0, 13);
    for (const char* p :
         {"GAME_PRIME", "GAME_DAMAGEREMINDER", "GAME_OFFERREMINDER", "GAME_TAXREMINDER",
          "GAME_MAILREMINDER", "GAME_HELPWANTEDREMINDER", "GAME_PARKDIRTYREMINDER",
          "GAME_SMOKEREMINDER", "GAME_MEDICREMINDER", "GAME_ROWDYREMINDER",
          "GAME_ROYALTYCHECKREMINDER", "GAME_HARVESTREMINDER", "GAME_CYCLE75", "GAME_FORWARD100"})
        add("ani", p, 0, 0);
    // Eight folder needs per model, four jobs in two themes. Model 0 under SNOW gives
    // MAPS_HOUSES_SNOW_HOUSE0_CONSTRUCT, _DEMOLISH and _RESTORE with 1 to 8, and _ANI with 1 to 4.
    for (const char* pTheme : {"NORMAL", "SNOW"})
        for (int m = 0; m < HOUSEMODEL_NUM; m++)
        {
            const std::string set =
                std::string("MAPS_HOUSES_") + pTheme + "_HOUSE" + std::to_string(m);
            add("folder", set + "_CONSTRUCT", 1, 8);
            add("folder", set + "_DEMOLISH", 1, 8);
            add("folder", set + "_RESTORE", 1, 8);
            add("folder", set + "_ANI", 1, 4);
        }
}

BuiltNeedsRegistrar s_plotNeeds("plots", BuildPlotNeeds);

} // namespace

} // namespace datagen
