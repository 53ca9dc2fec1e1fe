// The globe screen: the globe pictures of the career and bonus tracks, the
// title, marker, glow, awards and buttons, the three pin sets in the frames
// the globe files use, the globe files (an open town's pin on its foot, each
// plot on its island), the globe music, and the guide's topics of track 2.
#include <cstdio>
#include <string>
#include <vector>

#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

void BuildGlobeNeeds(NeedBuilder& add)
{
    add("image", "GLOBE_SCREENS", 2, 2);
    add("image", "GLOBE_SCREENS", 7, 7);
    add("image", "GLOBE_TITLE", 1, 1);
    add("image", "GLOBE_MARKER_NORMAL", 0, 3);
    add("image", "GLOBE_GLOW_NORMAL", 0, 3);
    add("image", "GLOBE_AWARDS", 1, 2);
    for (const char* p : {"MENU", "PLAY", "JOURNAL", "SHIRE"})
        add("image", std::string("GLOBE_BUTTONS_") + p, 1, 4);
    add("folder", "VKM_GLOBESCREEN_PINS_UNLOCKED", 0, 1);
    add("folder", "VKM_GLOBESCREEN_PINS_NORMAL", 1, 4);
    add("folder", "VKM_GLOBESCREEN_PINS_EXPERT", 1, 4);
    add("item", "MAPS_TRACKS_TRACK2_GLOBE/GLOBE01.VKF", 0, 0);
    add("item", "MAPS_TRACKS_TRACK7_GLOBE/GLOBE01.VKF", 0, 0);
    // An open town's pin stands on its point, on the town's island.
    for (int track : {2, 7})
        add("foot",
            "MAPS_TRACKS_TRACK" + std::to_string(track) +
                "_GLOBE/GLOBE01.VKF VKM_GLOBESCREEN_PINS_UNLOCKED GLOBE_SCREENS " +
                std::to_string(track),
            0, 0);
    add("music", "MUSIC_GLOBE", 0, 0);
    const std::string kGlober = "TALKS/TRACKS/TRACK2/GLOBER.VKF [";
    for (int i = 0; i <= 2; i++)
        add("talk", kGlober + "MTVRMAP_NewGame_" + std::to_string(i) + "]", 0, 0);
    char sz[64];
    // A newly opened town: its pin drops at once (no first line to wait
    // through), then the guide names the town and its mayor.
    for (int n = 1; n <= 6; n++)
        for (int k = 2; k <= 3; k++)
        {
            std::snprintf(sz, sizeof(sz), "TVRMAP_Level_%02d_%d]", n, k);
            add("talk", kGlober + sz, 0, 0);
        }
    for (const char* p :
         {"Glober_SelectLevel_0", "Glober_ContinueLevel_1", "Glober_ClickPlayReminder"})
        add("talk", kGlober + p + "]", 0, 0);
}

BuiltNeedsRegistrar s_globeNeeds("globe", BuildGlobeNeeds);

} // namespace

} // namespace datagen
