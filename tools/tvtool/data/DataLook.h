// tvtool data: drawing helpers the kinds share.
#pragma once

#include <string>

#include "tools/tvtool/data/DataCanvas.h"
#include "tools/tvtool/data/DataKinds.h"

namespace datagen
{

// Reads "textN=FONT SIZE COLOUR ALIGN L,T,R,B WORDS..." records (N from 1 to
// 9) and draws each; big texts get a soft shadow of the shadow colour.
bool DrawTexts(const Record& r, Context& ctx, Canvas& c, Colour shadow, std::string& err);

// "size=W,H" with defaults and bounds.
bool RecordSize(const Record& r, int defW, int defH, int* w, int* h, std::string& err);

// A rounded frame: border colour, then the face inset by thick pixels.
void Panel(Canvas& c, int l, int t, int r, int b, int radius, int thick, Colour border,
           Colour face);

// A house standing on base, centred on x: walls, a pitched roof with a
// chimney, a door and a row of windows a floor; worn houses get patched walls,
// a missing roof tile and a boarded window.
void House(Canvas& c, double x, double base, double w, int floors, Colour walls, Colour roof,
           bool worn);

// A soft light of the colour over a cut-out background, brightest in the
// middle; scale shrinks or widens the disc.
void SoftGlow(Canvas& c, Colour col, double scale = 1.0);

// Writes the picture at its claimed archive path.
bool SavePicture(Canvas& c, Context& ctx, const std::string& path, std::string& err);

// "NN.png" for frame n of a folder.
std::string FramePath(const std::string& folder, int n);

} // namespace datagen
