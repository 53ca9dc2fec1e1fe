// portrait: an advisor's face, frames 0-4 by mood (normal, looking aside,
// happy, concerned, surprised), head and shoulders in a coat of colour=C with
// hair=C and skin=C and a hat (hat=none/top/cap/helmet). With blink=true the
// frames hold only the closed eyelids, at the same places, over nothing.
//
//   path=GAME/IMAGES/PEOPLE/MAYOR01  size=140,180  colour=night  hair=ash  hat=top
//   path=GAME/IMAGES/PEOPLE/MAYOR01/BLINKS  size=140,180  skin=sand  blink=true
#include "tools/tvtool/data/DataLook.h"

#include <cmath>
#include <strings.h>

namespace datagen
{

namespace
{

const int kMoods = 5;

struct Face
{
    double cx, cy, rx, ry, eyeY, eyeDX, eyeR, mouthY, mouthW;
};

Face Measure(const Canvas& c)
{
    Face f;
    f.cx = c.W() / 2.0;
    // Low enough that a mayor's hat clears the top bar above his picture.
    f.cy = c.H() * 0.46;
    f.rx = c.W() * 0.27;
    f.ry = c.H() * 0.23;
    f.eyeY = f.cy - f.ry * 0.12;
    f.eyeDX = f.rx * 0.42;
    f.eyeR = f.rx * 0.17;
    f.mouthY = f.cy + f.ry * 0.5;
    f.mouthW = f.rx * 0.45;
    return f;
}

// A curve through the mouth's ends bent by bend pixels (down is a smile).
void Mouth(Canvas& c, const Face& f, double bend, Colour ink)
{
    const int steps = 12;
    for (int i = 0; i < steps; ++i)
    {
        double t0 = -1 + 2.0 * i / steps, t1 = -1 + 2.0 * (i + 1) / steps;
        c.Line(f.cx + t0 * f.mouthW, f.mouthY + bend * (1 - t0 * t0), f.cx + t1 * f.mouthW,
               f.mouthY + bend * (1 - t1 * t1), 2.5, ink);
    }
}

void Hat(Canvas& c, const Face& f, const std::string& hat, Colour col)
{
    const double top = f.cy - f.ry;
    if (!strcasecmp(hat.c_str(), "top"))
    {
        // A low crown: a mayor stands with the top of his picture under the
        // top bar, and the crown must stay clear of it.
        c.Rect((int)(f.cx - f.rx * 0.7), (int)(top - f.ry * 0.5), (int)(f.cx + f.rx * 0.7),
               (int)(top + f.ry * 0.15), Shade(col, -30));
        c.Rect((int)(f.cx - f.rx * 1.2), (int)(top + f.ry * 0.05), (int)(f.cx + f.rx * 1.2),
               (int)(top + f.ry * 0.2), Shade(col, -45));
        c.Rect((int)(f.cx - f.rx * 0.7), (int)(top - f.ry * 0.1), (int)(f.cx + f.rx * 0.7),
               (int)(top + f.ry * 0.02), Shade(col, 40));
    }
    else if (!strcasecmp(hat.c_str(), "cap"))
    {
        c.Ellipse(f.cx, top + f.ry * 0.2, f.rx * 0.95, f.ry * 0.45, Shade(col, -20));
        c.Rect((int)(f.cx - f.rx * 1.3), (int)(top + f.ry * 0.25), (int)(f.cx + f.rx * 0.2),
               (int)(top + f.ry * 0.35), Shade(col, -45));
    }
    else if (!strcasecmp(hat.c_str(), "helmet"))
    {
        Colour yellow;
        PaletteColour("gold", &yellow);
        c.Ellipse(f.cx, top + f.ry * 0.3, f.rx * 1.05, f.ry * 0.55, Shade(yellow, -25));
        c.Ellipse(f.cx, top + f.ry * 0.28, f.rx * 0.98, f.ry * 0.5, yellow);
        c.Rect((int)(f.cx - f.rx * 1.25), (int)(top + f.ry * 0.38), (int)(f.cx + f.rx * 1.25),
               (int)(top + f.ry * 0.5), Shade(yellow, -30));
    }
}

void Person(Canvas& c, const Face& f, int mood, Colour coat, Colour hair, Colour skin,
            const std::string& hat)
{
    Colour ink, white, shirt;
    PaletteColour("ink", &ink);
    PaletteColour("white", &white);
    PaletteColour("cream", &shirt);
    // Shoulders, collar and tie, then neck and head with ears and hair.
    c.Ellipse(f.cx, c.H() + f.ry * 0.35, c.W() * 0.48, c.H() * 0.36, Shade(coat, -35));
    c.Ellipse(f.cx, c.H() + f.ry * 0.35, c.W() * 0.46, c.H() * 0.34, coat);
    c.Polygon(
        {{f.cx - f.rx * 0.5, c.H() * 0.78}, {f.cx + f.rx * 0.5, c.H() * 0.78}, {f.cx, c.H() - 1.0}},
        shirt);
    c.Rect((int)(f.cx - f.rx * 0.3), (int)(f.cy + f.ry * 0.7), (int)(f.cx + f.rx * 0.3),
           (int)(c.H() * 0.8), Shade(skin, -15));
    c.Polygon({{f.cx - 4, c.H() * 0.8}, {f.cx + 4, c.H() * 0.8}, {f.cx, c.H() - 4.0}},
              Shade(coat, 45));
    c.Ellipse(f.cx - f.rx, f.cy, f.rx * 0.18, f.ry * 0.2, Shade(skin, -15));
    c.Ellipse(f.cx + f.rx, f.cy, f.rx * 0.18, f.ry * 0.2, Shade(skin, -15));
    c.Ellipse(f.cx, f.cy, f.rx + 1.5, f.ry + 1.5, Shade(skin, -40));
    c.Ellipse(f.cx, f.cy, f.rx, f.ry, skin);
    c.Ellipse(f.cx, f.cy - f.ry * 0.75, f.rx * 0.9, f.ry * 0.35, hair);
    // Eyes: pupils aside when looking, wide when surprised.
    const double look = mood == 1 ? -f.eyeR * 0.45 : 0;
    const double wide = mood == 4 ? 1.25 : 1.0;
    for (int side : {-1, 1})
    {
        const double ex = f.cx + side * f.eyeDX;
        c.Ellipse(ex, f.eyeY, f.eyeR * wide, f.eyeR * 0.8 * wide, white);
        c.Ellipse(ex + look, f.eyeY, f.eyeR * 0.5, f.eyeR * 0.5, ink);
        // Brows: raised when happy or surprised, slanted up in the middle
        // when concerned.
        const double by = f.eyeY - f.eyeR * (mood == 2 || mood == 4 ? 2.0 : 1.6);
        const double inner = mood == 3 ? -f.eyeR * 0.8 : 0;
        c.Line(ex - side * f.eyeR, by + inner, ex + side * f.eyeR, by, 3, hair);
    }
    c.Ellipse(f.cx, f.cy + f.ry * 0.15, f.rx * 0.12, f.ry * 0.14, Shade(skin, -20));
    switch (mood)
    {
    case 2: Mouth(c, f, f.ry * 0.18, ink); break;
    case 3: Mouth(c, f, -f.ry * 0.12, ink); break;
    case 4: c.Ellipse(f.cx, f.mouthY, f.mouthW * 0.35, f.ry * 0.12, ink); break;
    default: Mouth(c, f, f.ry * 0.04, ink); break;
    }
    Hat(c, f, hat, coat);
}

// The closed lids over the eyes of a mood.
void Lids(Canvas& c, const Face& f, int mood, Colour skin)
{
    Colour ink;
    PaletteColour("ink", &ink);
    const double wide = mood == 4 ? 1.25 : 1.0;
    for (int side : {-1, 1})
    {
        const double ex = f.cx + side * f.eyeDX;
        c.Ellipse(ex, f.eyeY, f.eyeR * wide + 1, f.eyeR * 0.8 * wide + 1, Shade(skin, -10));
        c.Line(ex - f.eyeR * wide, f.eyeY + 1, ex + f.eyeR * wide, f.eyeY + 1, 2, ink);
    }
}

bool RenderPortrait(const Record& r, Context& ctx, std::string& err)
{
    std::string folder, hat = r.Str("hat", "none");
    int w = 0, h = 0;
    Colour coat, hair, skin;
    const bool blink = !strcasecmp(r.Str("blink", "false").c_str(), "true");
    if (!RecordPath(r, false, &folder, err) || !RecordSize(r, 140, 180, &w, &h, err) ||
        !RecordColour(r, "colour", "night", &coat, err) ||
        !RecordColour(r, "hair", "darkwood", &hair, err) ||
        !RecordColour(r, "skin", "sand", &skin, err))
        return false;
    for (int mood = 0; mood < kMoods; ++mood)
    {
        Canvas c(*ctx.draw, w, h);
        const Face f = Measure(c);
        if (blink)
            Lids(c, f, mood, skin);
        else
            Person(c, f, mood, coat, hair, skin, hat);
        if (!SavePicture(c, ctx, FramePath(folder, mood), err))
            return false;
    }
    return true;
}

} // namespace

DATA_KIND(portrait, RenderPortrait);

} // namespace datagen
