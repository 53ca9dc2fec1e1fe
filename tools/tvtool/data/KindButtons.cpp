// buttons: the four frames of an engine-drawn button in one folder: 1 normal,
// 2 pressed (darker, moved 2 pixels), 3 disabled (grey), 4 hilited (a bright
// outline round the same face); the label centred on the face (none with
// blank=true: the game draws on it). label=@KEY writes the text of KEY in
// capitals, as the copied language file has it: a model's button shows the
// model's own name. "\n" breaks the label's line. The label is cream, or
// dark on a face cream does not read on, unless ink= says; it must read at
// least 3:1 against the face at rest, hilited and disabled, each line inside
// the face. With mark=true no face is drawn: the label stands alone as a mark
// (a maker's name) on ground of the colour, which fills the picture so that
// the letters' edges blend into it; its four frames are one picture.
//
//   path=GAME/IMAGES/BUTTONS/OK  label=OK  size=128,44  colour=wood  ink=cream
#include "tools/tvtool/data/DataLook.h"

#include "lib/VekFont/VekText.h"

namespace datagen
{

namespace
{

Colour Cream()
{
    Colour c;
    PaletteColour("cream", &c);
    return c;
}

// The face's colour as the record names it (wood when it names none or no
// colour of the palette: RecordColour then says why).
Colour Face(const Record& r)
{
    Colour c;
    if (!PaletteColour(r.Str("colour", "wood"), &c))
        PaletteColour("wood", &c);
    return c;
}

bool RenderButtons(const Record& r, Context& ctx, std::string& err)
{
    std::string folder, label = r.Str("label");
    Colour face, ink, bright;
    int w = 0, h = 0, size = 0;
    if (!RecordPath(r, false, &folder, err) || !RecordSize(r, 128, 44, &w, &h, err) ||
        !RecordColour(r, "colour", "wood", &face, err) ||
        !RecordColour(r, "ink", Contrast(Cream(), Face(r)) >= 3.0 ? "cream" : "ink", &ink, err) ||
        !RecordColour(r, "bright", "gold", &bright, err) ||
        !r.Int("textsize", 18, 6, 100, &size, err))
        return false;
    const bool bBlank = r.Str("blank") == "true";
    const bool bMark = r.Str("mark") == "true";
    if (!LabelText(label, ctx, &label, err))
        return false;
    if (label.empty() && !bBlank)
    {
        err = "buttons need a label";
        return false;
    }
    if (w < 10 || h < 10)
    {
        err = "buttons are at least 10 x 10";
        return false;
    }
    // "\n" in a label starts a new line.
    for (size_t at = label.find("\\n"); at != std::string::npos; at = label.find("\\n", at))
        label.replace(at, 2, "\n");
    // A word wider than the face makes the label smaller and words wrap; a
    // label of set lines, or on a face too low for two, is made smaller until
    // each line fits.
    {
        Canvas probe(*ctx.draw, 8, 8);
        // A small button (the play screen's close box) keeps only its thin
        // rim clear.
        const int room = w < 16 ? w - 4 : w - 11;
        // A face too low for two lines keeps the label on one.
        const bool oneLine = label.find('\n') == std::string::npos && h < size * 5 / 2;
        const char* breaks = label.find('\n') != std::string::npos ? "\n" : oneLine ? "" : " ";
        for (size_t at = 0; !bBlank && at < label.size();)
        {
            size_t end = label.find_first_of(breaks, at);
            if (end == std::string::npos)
                end = label.size();
            const std::string word = label.substr(at, end - at);
            const int width = probe.TextWidth(*ctx.fonts, "Title", size, word);
            if (size > 7 && width > w - 11)
            {
                --size;
                continue;
            }
            if (width > room)
            {
                err = "the label's \"" + word + "\" is wider than the face";
                return false;
            }
            at = end + 1;
        }
    }
    for (int frame = 1; frame <= 4; ++frame)
    {
        const ButtonLook look = FrameLook(face, ink, bright, bMark ? 1 : frame, bBlank);
        const Colour f = look.face, text = look.ink, edge = look.edge;
        const int shift = look.shift;
        if (!bBlank && frame != 2 && Contrast(text, f) < 3.0)
        {
            err = "the label reads under 3:1 on the face of frame " + std::to_string(frame) +
                  " (ink= a darker or lighter colour)";
            return false;
        }
        // The face leaves 2 pixels right and below for the pressed look.
        const int l = shift, t = shift, rr = w - 3 + shift, b = h - 3 + shift;
        Canvas c(*ctx.draw, w, h);
        // A small button (the play screen's close box) has a thin rim.
        const bool small = w < 16;
        if (bMark)
            c.Fill(f);
        else
            Panel(c, l, t, rr, b, small ? 3 : 10, (frame == 4 ? 3 : 2) - small, edge, f);
        if (frame != 2 && !small && !bMark)
            c.RoundRect(l + 6, t + 4, rr - 6, t + 6, 1, Shade(f, 18));
        const Colour shadow = Shade(f, -55);
        // A small button's label keeps its rim in sight all round.
        const int inset = small ? 2 : 4;
        if (!bBlank && !c.Text(*ctx.fonts, "Title", size, text, label, l + inset, t + 2, rr - inset,
                               b - 2, 0, frame == 3 && !bMark ? nullptr : &shadow, 1, 1))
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
