// The title screen and its town: the ground, logos, buttons, headers, texts,
// the tip arrow, the plots and layout files, the cover sprites, the job
// pictures of the twenty models it builds, the icons, particles, truck and
// explosion of its animations, and its construction loop.
#include <string>
#include <vector>

#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

const int kTitleModels[] = {1, 2, 3, 4, 5, 6, 8, 9, 20, 31, 32, 33, 34, 35, 36, 40, 41, 42, 43, 44};

void BuildTitleNeeds(NeedBuilder& add)
{
    add("image", "TITLE_SCREENS", 1, 1);
    add("image", "TITLE_LOGO", 1, 2);
    add("image", "TITLE_LOGO2", 1, 1);
    for (const char* p :
         {"PLAYCAREER", "PLAYENDLESS", "PLAYENDLESS_LOCKED", "OPTIONS", "PREMIUMCONTENT", "EXIT",
          "CHANGEPROFILE", "VEKORRA", "MOSSCOVE", "TITLEMOREGAMES", "TITLETELLFRIEND"})
        add("image", std::string("TITLE_BUTTONS_") + p, 1, 4);
    // With the links off (the sample's build) the maker's and the studio's
    // buttons are plain pictures on the water: names, not buttons.
    add("mark", "TITLE_BUTTONS_VEKORRA TITLE_SCREENS 935 664", 1, 1);
    add("mark", "TITLE_BUTTONS_MOSSCOVE TITLE_SCREENS 935 712", 1, 1);
    add("image", "GAME_MESSAGEBOXHEADERS_CASUALLOCKED", 1, 1);
    add("image", "GAME_MESSAGEBOXHEADERS_DELETEPROFILE", 1, 1);
    add("image", "GAME_POPUPS_ARROWS_DIR3", 0, 0);
    for (const char* p : {"VIS_TITLE_WELCOME_USER", "VIS_ENDLESS_LOCKED_BODY",
                          "VIS_SAVE_GAME_WARNING_TITLE", "VIS_SAVE_GAME_WARNING_BODY",
                          "VIS_BODY_DELETE_USER", "VIS_USER_MGR_FULL", "VIS_USER_MGR_ONE"})
        add("text", p, 0, 0);
    for (const char* p : {"MAPS_PLOTS/TITLE.VKF", "MAPS_PLOTS/TITLEWITHBUTTONS.VKF",
                          "MAPS_TRACKS_TRACK6_LAYOUTS/TITLE.VKF",
                          "MAPS_TRACKS_TRACK6_LAYOUTS/TITLEWITHBUTTONS.VKF"})
        add("item", p, 0, 0);
    add("folder", "TITLE_IMAGES_CUTOUTS_NORMAL01", 0, 1);
    add("image", "GAME_DUMMY_MAPS", 0, 1);
    char sz[96];
    for (int m : kTitleModels)
    {
        const std::string set = "MAPS_HOUSES_NORMAL_HOUSE" + std::to_string(m);
        add("folder", set, 0, 1);
        add("folder", set + "_CONSTRUCT", 1, 8);
        add("folder", set + "_DEMOLISH", 1, 8);
        add("folder", set + "_ANI", 1, 4);
        add("cutout", set + "_UPGRADE", 0, 0);
        add("cutout", set + "_LANDSCAPEGLOW", 0, 0);
        std::snprintf(sz, sizeof(sz), "GAME_HOUSES_HOUSE%d", m);
        add("ani", sz, 0, 0);
    }
    for (const char* p : {"FORSALE_BLUE", "FORSALE_RED", "SOLD", "COLLECTRENT", "COLLECTRENT_GOLD"})
        add("image", std::string("GAME_HOUSES_ICONS_") + p, 1, 20);
    add("image", "GAME_HOUSES_ICONS_DRIVE", 1, 7);
    add("image", "GAME_HOUSES_EXPLO", 1, 8);
    add("image", "GAME_PARTICLES_STARS_STAR01", 1, 4);
    add("image", "GAME_PARTICLES_STARS_STAR02", 1, 4);
    for (int i = 1; i <= 4; i++)
        add("image", "GAME_PARTICLES_FLOWERS_FLOWER" + std::to_string(i), 1, 4);
    for (const char* p : {"RED", "PURPLE", "YELLOW"})
        add("image", std::string("GAME_PARTICLES_FIREWORKS_") + p, 0, 5);
    add("image", "GAME_PARTICLES_SPARKLE", 0, 3);
    for (const char* p : {"GAME_FORWARD100", "GAME_FORWARD125"})
        add("ani", p, 0, 0);
    for (const char* p :
         {"TITLE_CONSTRUCT", "TITLE_BELL", "TITLE_HOUSESTOP", "TITLE_JOBWORKERARRIVE",
          "TITLE_DEMOLISHEXPLO", "GAME_HOUSE_DEMOLISH", "GAME_BADCLICK"})
        add("sound", p, 0, 0);
    for (const char* p :
         {"MUSIC_TITLE", "AMBIENTS_BIRDSINPARK", "AMBIENTS_BURBBIRDS", "AMBIENTS_COUNTRYBIRDS"})
        add("music", p, 0, 0);
}

BuiltNeedsRegistrar s_titleNeeds("title", BuildTitleNeeds);

} // namespace

} // namespace datagen
