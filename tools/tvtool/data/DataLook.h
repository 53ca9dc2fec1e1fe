// tvtool data: drawing helpers the kinds share.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/tvtool/data/DataCanvas.h"
#include "tools/tvtool/data/DataKinds.h"

class CVekInfo;

namespace datagen
{

// Reads "textN=FONT SIZE COLOUR ALIGN L,T,R,B WORDS..." records (N from 1 to
// 39; ALIGN left, centre or right, centred from top to bottom, or top and
// topleft from the top) and draws each; big texts get a soft shadow of the
// shadow colour. With inks, each text's words and the box its ink covers.
struct TextInk
{
    std::string key, words;
    int l, t, r, b;
};
bool DrawTexts(const Record& r, Context& ctx, Canvas& c, Colour shadow, std::string& err,
               std::vector<TextInk>* inks = nullptr);

// The phrase of a text a player reads that speaks of how our data set was
// made rather than of the game (a sample, a copy, a font's name or file, a
// part still missing), or null. The build refuses such a drawn text and the
// data check such a text of the information files.
const char* NoteOfTheMaking(const std::string& text);

// Words a player must not read, with why: another name for a thing the
// game names otherwise (the house menu's GARDEN button), or a promise the
// game never keeps. The build refuses such a drawn text and the data check
// such a text of the information files.
struct WrongWord
{
    const char* pWords; // lower case; matched from the start of a word
    const char* pWhy;
};
const WrongWord* SaysWrongWord(const std::string& text);

// The names among the texts (the [string] records of lang-english.vkf).
std::vector<RunTogetherName> RunTogetherNames(CVekInfo& texts);
// The name a text writes run together as one word, or null. The build
// refuses such a drawn text and the data check such a line.
const RunTogetherName* SaysRunTogether(const std::string& text,
                                       const std::vector<RunTogetherName>& names);

// Reads "pictureN=PATH X,Y[,PERCENT]" records (N from 1 to 39): an item
// made earlier in the build, centred at (X, Y) and scaled to PERCENT (100
// unless given). Records with pictures are made after all others. A picture
// centred on one of the tiles must stay inside it.
bool DrawPictures(const Record& r, Context& ctx, Canvas& c, std::string& err,
                  const std::vector<Rect>& tiles = {});
bool HasPictures(const Record& r);

// A button's label: label=@KEY is the text of KEY as the copied language
// file has it, in capitals unless capitals is false; any other label as
// written.
bool LabelText(const std::string& label, Context& ctx, std::string* out, std::string& err,
               bool capitals = true);

// "size=W,H" with defaults and bounds.
bool RecordSize(const Record& r, int defW, int defH, int* w, int* h, std::string& err);

// A button's frame (1 normal, 2 pressed: darker and moved 2 pixels, 3
// disabled: a light grey face with dark ink, greyed out but still read (a
// blank face, which the game writes on in light text, a dark grey), 4
// hilited: a bright rim): its face, ink and rim colours and how far it is
// moved.
struct ButtonLook
{
    Colour face, ink, edge;
    int shift = 0;
};
ButtonLook FrameLook(Colour face, Colour ink, Colour bright, int frame, bool blank = false);

// A rounded frame: border colour, then the face inset by thick pixels.
void Panel(Canvas& c, int l, int t, int r, int b, int radius, int thick, Colour border,
           Colour face);

// A house standing on base, centred on x: walls, a pitched roof with a
// chimney, a door and a row of windows a floor; worn houses get patched walls,
// a missing roof tile and a boarded window.
void House(Canvas& c, double x, double base, double w, int floors, Colour walls, Colour roof,
           bool worn);

// Building model m as the town draws it, filling the canvas, in its owner's
// colours (0 the town's, 1 the player's); defined with the houses kind.
void DrawModel(Canvas& c, int m, int owner);

// What upgrade id adds to a building (a porch, a turret, a silo ...),
// standing on base centred on x, u pixels a unit (about 12 units wide and 10
// high); defined with the picture buttons.
void DrawUpgradePart(Canvas& c, int id, double x, double base, double u);

// A soft light of the colour over a cut-out background, brightest in the
// middle; scale shrinks or widens the disc.
void SoftGlow(Canvas& c, Colour col, double scale = 1.0);

// Copies the opaque pixels of w x h red, green, blue, alpha rows to (x, y);
// dim from 0 to 1 fades them towards a pale grey (a locked choice).
void Stamp(Canvas& c, int x, int y, const std::vector<uint8_t>& px, int w, int h, double dim = 0);
// The rows shrunk to nw x nh, each pixel the mean of the pixels it covers; a
// pixel most of whose source is transparent stays transparent.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& px, int w, int h, int nw, int nh);
// A padlock size pixels high centred on (x, y).
void Padlock(Canvas& c, double x, double y, double size);
// Reads "viewN=PATH L,T,R,B [dim] [lock]" records (N from 1 to 9): the
// picture an earlier record made at PATH (manifests run in name order),
// shrunk into the rectangle inside a thin frame, dimmed with a padlock when
// asked.
bool DrawViews(const Record& r, Context& ctx, Canvas& c, std::string& err);

// Writes the picture at its claimed archive path.
bool SavePicture(Canvas& c, Context& ctx, const std::string& path, std::string& err);

// "NN.png" for frame n of a folder.
std::string FramePath(const std::string& folder, int n);

} // namespace datagen
