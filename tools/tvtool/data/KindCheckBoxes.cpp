// checkboxes: the four frames of a dialog's check box in one folder: 1 empty,
// 2 ticked, 3 disabled (grey), 4 hilited (a bright outline). The picture is
// only the box; its words are part of the dialog's frame.
//
//   path=GAME/IMAGES/CHECKBOXES  size=28,28  colour=cream  ink=forest
#include "tools/tvtool/data/DataLook.h"

namespace datagen
{

namespace
{

bool RenderCheckBoxes(const Record& r, Context& ctx, std::string& err)
{
    std::string folder;
    Colour face, ink, bright, border;
    int w = 0, h = 0;
    if (!RecordPath(r, false, &folder, err) || !RecordSize(r, 28, 28, &w, &h, err) ||
        !RecordColour(r, "colour", "cream", &face, err) ||
        !RecordColour(r, "ink", "forest", &ink, err) ||
        !RecordColour(r, "bright", "gold", &bright, err) ||
        !RecordColour(r, "border", "darkwood", &border, err))
        return false;
    if (w < 12 || h < 12)
    {
        err = "check boxes are at least 12 x 12";
        return false;
    }
    for (int frame = 1; frame <= 4; ++frame)
    {
        Colour f = frame == 3 ? Grey(face) : face, edge = frame == 3 ? Grey(border) : border;
        if (frame == 4)
            edge = bright;
        Canvas c(*ctx.draw, w, h);
        Panel(c, 1, 1, w - 2, h - 2, 4, frame == 4 ? 3 : 2, edge, f);
        if (frame == 2)
        {
            // The tick: a short stroke down and a long one up.
            c.Line(w * 0.25, h * 0.52, w * 0.43, h * 0.72, w * 0.12, ink);
            c.Line(w * 0.43, h * 0.72, w * 0.78, h * 0.28, w * 0.12, ink);
        }
        if (!SavePicture(c, ctx, FramePath(folder, frame), err))
            return false;
    }
    return true;
}

} // namespace

DATA_KIND(checkboxes, RenderCheckBoxes);

} // namespace datagen
