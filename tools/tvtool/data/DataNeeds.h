// tvtool data check: what the program needs of its data, one table per
// capability, each in its own source file:
//
//     const Need kShellNeeds[] = {{"sound", "GAME_BUTTONCLICK"}, ...};
//     DATA_NEEDS(shell, kShellNeeds);
//
// Kinds and names:
//   image   image set NAME as the program names it (folder X/IMAGES/A/B is set
//           X_A_B), with every frame from first to last
//   face    as image, each frame a button's face that shows a picture, not
//           only a word
//   unlike  "SET FRAME L,T,R,B|SET FRAME L,T,R,B|...": rectangles of
//           pictures that differ from each other (a region like an earlier
//           one is reported by its number from 1)
//   number  as image, a number's characters (0-9, then the suffix, comma,
//           prefix and minus): the comma (11) sits on the digits' line
//   met     as image, frame `first` the mark of a goal not yet met and frame
//           `last` that of a met goal: the met mark is green, the other not
//   plate   as image, each frame a ground the game writes white and cream
//           texts on: its commonest colour reads 3:1 or better against cream
//           and is a colour, its channels 24 or more apart (a grey plate
//           reads as disabled)
//   aloft   as image, each frame a marker that rises off its point: its ink
//           centred in the frame both ways, within a pixel (a picture that
//           stands on a shadow at the frame's foot lifts its shadow with it)
//   below   "SET Y LIMIT" with frames first to last of image set SET: each
//           frame, drawn centred at row Y, has no ink above row LIMIT (a
//           picture that must stay clear of what lies above it)
//   mark    "SET GROUNDSET X Y": frames first to last of image set SET, drawn
//           centred at (X, Y) over frame 1 of image set GROUNDSET, stand on
//           it with no face of their own: the picture's rim opaque and the
//           colour of the ground under it (a name written on the ground)
//   foot    "GLOBEFILE PINSET GLOBESET FRAME": frames first to last of the
//           archive folder PINSET are pins whose point is the frame's foot
//           (ink within its last three rows: the game rests a pin's lower
//           edge on its plot's point), and every plot's point of the globe
//           file lies on land in frame FRAME of image set GLOBESET, no shore
//           (sand) or sea (the picture's corner colour) within 6 pixels;
//           each plot off the land is named on a line of its own
//   folder  image set NAME read from the archive folder of the same path ("_"
//           separates folders: MAPS_HOUSES_NORMAL_HOUSE3 is MAPS/HOUSES/NORMAL/
//           HOUSE3), with every frame from first to last
//   page    as folder, each frame a page of a picture book: 1024x768, with
//           body text, and the button row from y 690 down left plain
//   cutout  as folder, each frame with a cut-out background (its corners
//           transparent): a picture drawn with alpha over the town
//   slider  a dialog slider's pictures in the archive folder NAME (as folder):
//           its bar (frame 2) opaque, as high as its knob (frame 1) and as
//           wide as the knob and a track of `first` pixels
//   sound   sound NAME (X/SOUNDS/A/Item is X_A_ITEM)
//   ani     animation program NAME that loads (X/ANIS/A/Item is X_A_ITEM)
//   screen  "STATE/Name": the screen picture SCREENS/Name of the state's folder
//   centred as screen, a PNG whose ink (the pixels plainly unlike its top-left
//           corner) is centred across the picture within 4 pixels
//   text    a text key: a [string] record with that ID
//   info    "[TYPE] PARAM" of the information files loaded at start-up, or
//           "FILE [TYPE] PARAM" of a loose file of the data folder
//   font    a font of the font set
//   item    an archive item by the path the program reads it under
//           ("MAPS_PLOTS/LEVEL01.VKF")
//   talk    "FILE [TOPIC]": a talk topic with its first line in the talk file
//           item FILE ("TALKS/GENERAL.VKF [NewGoal1]")
//   music   a music or ambient track by the path it loads from: a WAV item,
//           else an OGG item ("MUSIC_TITLE")
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <vector>

namespace datagen
{

struct Need
{
    const char* kind;
    const char* name;
    int first = 0;
    int last = 0;
};

struct NeedsRegistrar
{
    NeedsRegistrar(const char* capability, const Need* needs, size_t count);
};

// A table of needs a function builds at start-up; the names it is given
// are kept with it.
class NeedBuilder
{
public:
    void operator()(const char* kind, const std::string& name, int first, int last)
    {
        m_names.push_back(name);
        m_needs.push_back(Need{kind, m_names.back().c_str(), first, last});
    }
    const std::vector<Need>& Needs() const { return m_needs; }

private:
    std::deque<std::string> m_names;
    std::vector<Need> m_needs;
};

// Registers the table the function builds.
struct BuiltNeedsRegistrar
{
    BuiltNeedsRegistrar(const char* capability, void (*pfnBuild)(NeedBuilder& add));
};

struct NeedTable
{
    const char* capability;
    const Need* needs;
    size_t count;
};
// Every registered table, in the order of their capability names.
const NeedTable* NeedTables(size_t* count);

} // namespace datagen

#define DATA_NEEDS(cap, table)                                                                     \
    static ::datagen::NeedsRegistrar s_dataNeeds_##cap(#cap, table,                                \
                                                       sizeof(table) / sizeof((table)[0]))
