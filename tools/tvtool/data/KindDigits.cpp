// digits: a number image set, one picture a character, each as wide as its
// character (so digits differ in width): 0-9, then the suffix, comma,
// prefix and minus (images 10-13) and any further characters given, each
// ringed in the colour's dark shade or in ring.
//
//   path=GAME/IMAGES/NUMBERS/GOLD  colour=gold  textsize=18  chars=0123456789K,$-
//   ring=cream
#include "tools/tvtool/data/DataLook.h"

#include "lib/VekFont/VekText.h"

namespace datagen
{

namespace
{

bool RenderDigits(const Record& r, Context& ctx, std::string& err)
{
    std::string folder, chars = r.Str("chars", "0123456789K,$-");
    int size = 0;
    Colour col, ring;
    if (!RecordPath(r, false, &folder, err) || !r.Int("textsize", 18, 6, 120, &size, err) ||
        !RecordColour(r, "colour", "gold", &col, err))
        return false;
    if (r.Find("ring"))
    {
        if (!RecordColour(r, "ring", "", &ring, err))
            return false;
    }
    else
        ring = Shade(col, -80);
    if (chars.size() < 14)
    {
        err = "digits needs chars of 14 or more characters";
        return false;
    }
    for (size_t i = 0; i < chars.size(); ++i)
    {
        const std::string ch(1, chars[i]);
        Canvas probe(*ctx.draw, 1, 1);
        // A pixel of ring each side and one to spare: a number stays narrow
        // enough to stand beside the appeal badge's face.
        const int w = probe.TextWidth(*ctx.fonts, "Title", size, ch) + 3;
        Canvas c(*ctx.draw, w, size + 8);
        // Hard edges: a soft one would blend with the cut-out colour. Every
        // character stands on the line (a comma at its foot, not centred by
        // its own ink, and hung a little lower so that small it still reads
        // as a comma, not a dot or an apostrophe), ringed so that it reads on
        // any roof or lawn.
        const unsigned flags = TEXTFLAG_LEFT | TEXTFLAG_NOANTIALIAS | TEXTFLAG_LINEBOX;
        const int dy = ch == "," ? size / 8 : 0;
        for (int k = 0; k < 9; ++k)
            if (k != 4)
                c.Text(*ctx.fonts, "Title", size, ring, ch, k % 3, k / 3 - 1 + dy, w - 3 + k % 3,
                       size + 6 + k / 3 + dy, flags);
        c.Text(*ctx.fonts, "Title", size, col, ch, 1, dy, w - 2, size + 7 + dy, flags, &ring, 1, 1);
        if (!SavePicture(c, ctx, FramePath(folder, (int)i), err))
            return false;
    }
    return true;
}

} // namespace

DATA_KIND(digits, RenderDigits);

} // namespace datagen
