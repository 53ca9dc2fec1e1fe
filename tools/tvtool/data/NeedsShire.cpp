// The shire screen: its ground, caption box, play button, sheep and rain
// drop, the shire file and the decorations it places, the captions, the
// shire music and the guide's topics of track 2.
#include <string>
#include <vector>

#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

void BuildShireNeeds(NeedBuilder& add)
{
    add("image", "SHIRE_SCREENS", 1, 1);
    add("image", "SHIRE_BOXES", 0, 1);
    add("image", "SHIRE_BUTTONS_PLAY", 1, 4);
    add("image", "SHIRE_SPRITES_ANISHEEP", 0, 0);
    add("image", "GAME_SPECIALFX_RAIN", 0, 0);
    add("item", "SHIRE_PLOTS/SHIRE01.VKF", 0, 0);
    add("folder", "MAPS_IMAGES_DECOR_FOUNTAIN", 0, 3);
    add("folder", "MAPS_IMAGES_DECOR_FLAG", 0, 2);
    add("folder", "MAPS_IMAGES_DECOR_BOAT", 0, 3);
    add("font", "Comic", 0, 0);
    for (const char* p : {"COTTAGE", "FARMHOUSE", "MANOR", "TOWNHOUSE", "VILLA", "BARN", "SHOP",
                          "PARK", "HOTEL", "FOUNTAIN", "BOAT"})
        add("text", std::string("VIS_SHIRE_") + p, 0, 0);
    add("music", "MUSIC_SHIRE", 0, 0);
    const std::string kGlober = "TALKS/TRACKS/TRACK2/GLOBER.VKF [";
    for (const char* p : {"SHIRE_GameIntro_0", "SHIRE_GameIntro_1", "SHIRE_GameIntro_Last",
                          "SHIRE_GameIntro_Last_FromTitle"})
        add("talk", kGlober + p + "]", 0, 0);
    for (int n = 0; n <= 2; n++)
        for (int m = 0; m <= 2; m++)
            add("talk",
                kGlober + "SHIRE_Welcome_" + std::to_string(n) + "_" + std::to_string(m) + "]", 0,
                0);
    add("talk", "TALKS/GENERAL.VKF [ShireIntro]", 0, 0);
}

BuiltNeedsRegistrar s_shireNeeds("shire", BuildShireNeeds);

} // namespace

} // namespace datagen
