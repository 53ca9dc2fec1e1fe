// buttons: the four frames of an engine-drawn button in one folder: 1 normal,
// 2 pressed (darker, moved 2 pixels), 3 disabled (grey), 4 hilited (lighter,
// with a bright outline); the label centred on the face (none with
// blank=true: the game draws on it).
//
//   path=GAME/IMAGES/BUTTONS/OK  label=OK  size=128,44  colour=wood  ink=cream
#include "tools/tvtool/data/DataLook.h"

#include "lib/VekFont/VekText.h"

namespace datagen
{

namespace
{

bool RenderButtons(const Record& r, Context& ctx, std::string& err)
{
    std::string folder, label = r.Str("label");
    Colour face, ink, bright;
    int w = 0, h = 0, size = 0;
    if (!RecordPath(r, false, &folder, err) || !RecordSize(r, 128, 44, &w, &h, err) ||
        !RecordColour(r, "colour", "wood", &face, err) ||
        !RecordColour(r, "ink", "cream", &ink, err) ||
        !RecordColour(r, "bright", "gold", &bright, err) ||
        !r.Int("textsize", 18, 6, 100, &size, err))
        return false;
    const bool bBlank = r.Str("blank") == "true";
    if (label.empty() && !bBlank)
    {
        err = "buttons need a label";
        return false;
    }
    if (w < 16 || h < 12)
    {
        err = "buttons are at least 16 x 12";
        return false;
    }
    for (int frame = 1; frame <= 4; ++frame)
    {
        Colour f = face, text = ink, edge = Shade(face, -50);
        int shift = 0;
        if (frame == 2)
        {
            f = Shade(face, -22);
            edge = Shade(face, -60);
            shift = 2;
        }
        else if (frame == 3)
        {
            f = Grey(face);
            text = Shade(Grey(ink), -15);
            edge = Shade(f, -35);
        }
        else if (frame == 4)
        {
            f = Shade(face, 22);
            edge = bright;
        }
        // The face leaves 2 pixels right and below for the pressed look.
        const int l = shift, t = shift, rr = w - 3 + shift, b = h - 3 + shift;
        Canvas c(*ctx.draw, w, h);
        Panel(c, l, t, rr, b, 10, frame == 4 ? 3 : 2, edge, f);
        if (frame != 2)
            c.RoundRect(l + 6, t + 4, rr - 6, t + 6, 1, Shade(f, 18));
        const Colour shadow = Shade(f, -55);
        if (!bBlank && !c.Text(*ctx.fonts, "Title", size, text, label, l + 4, t + 2, rr - 4, b - 2,
                               0, frame == 3 ? nullptr : &shadow, 1, 1))
        {
            err = "cannot draw the label";
            return false;
        }
        if (!SavePicture(c, ctx, FramePath(folder, frame), err))
            return false;
    }
    return true;
}

} // namespace

DATA_KIND(buttons, RenderButtons);

} // namespace datagen
