// glow: a light for additive drawing, a numbered series of soft discs on
// black (black adds nothing), brightest (35 % dark) in the middle, each frame a little
// wider (scales=PERCENT,...). With cutout=true the light is for drawing over
// the picture with alpha instead: the soft disc of the house glows on a
// cut-out background.
//
//   path=GAME/IMAGES/SPOTLIGHT  count=4  size=96,64  colour=sand  scales=90,95,100,95
#include <strings.h>

#include "tools/tvtool/data/DataLook.h"

namespace datagen
{

namespace
{

const int kRings = 12;

bool RenderGlow(const Record& r, Context& ctx, std::string& err)
{
    std::string folder;
    int count = 0, w = 0, h = 0;
    Colour col, black;
    std::vector<int> scales;
    if (!RecordPath(r, false, &folder, err) || !r.Int("count", 1, 1, 99, &count, err) ||
        !RecordSize(r, 96, 64, &w, &h, err) || !RecordColour(r, "colour", "cream", &col, err) ||
        !r.Ints("scales", 0, &scales, err))
        return false;
    const bool cutout = !strcasecmp(r.Str("cutout", "false").c_str(), "true");
    PaletteColour("ink", &black);
    black = Shade(black, -100);
    for (int i = 0; i < count; ++i)
    {
        Canvas c(*ctx.draw, w, h);
        const double scale = (scales.empty() ? 100 : scales[(size_t)i % scales.size()]) / 100.0;
        if (cutout)
            SoftGlow(c, col, scale);
        else
            c.Fill(black);
        for (int k = 0; !cutout && k < kRings; ++k)
        {
            const double f = 1.0 - (double)k / kRings;
            const int dark = -100 + 65 * (k + 1) / kRings;
            c.Ellipse(w / 2.0, h / 2.0, (w / 2.0 - 1) * f * scale, (h / 2.0 - 1) * f * scale,
                      Shade(col, dark));
        }
        if (!SavePicture(c, ctx, FramePath(folder, i), err))
            return false;
    }
    return true;
}

} // namespace

DATA_KIND(glow, RenderGlow);

} // namespace datagen
