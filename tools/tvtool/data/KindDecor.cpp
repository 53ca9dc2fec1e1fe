// decor: the pictures of what moves about the towns and of the towns'
// decorations, drawn as what they stand for, frames numbered from from=N:
//
//   look=vehicles  (1 the builders' truck, 2 the same in a rush, 3 the water
//                   tanker, 4 the utility van, 5 the ambulance, 6 the
//                   tractor, 7 the same in a rush; side views facing right)
//   look=workers   (frame n: the crew of n at work, up to three drawn and
//   look=farmers    the count beside them from four on; rush=true adds the
//                   rush's lightning bolt)
//   look=fountain  (a basin whose jet rises and falls over the frames)
//   look=flag      (a pennant on its pole waving over the frames)
//   look=boat      (a sailing boat rocking on its ripples)
//   look=treetops  (a clump of tree crowns seen from above, a different
//                   clump each frame)
//
//   path=GAME/IMAGES/HOUSES/ICONS/DRIVE  look=vehicles  from=1  count=7  size=28,20
#include "tools/tvtool/data/DataLook.h"

#include <cmath>
#include <strings.h>

#include "lib/VekFont/VekText.h"

namespace datagen
{

namespace
{

const double kPi = 3.14159265358979;

void Wheel(Canvas& c, double x, double y, double r)
{
    c.Ellipse(x, y, r, r, Pal("ink"));
    c.Ellipse(x, y, r * 0.45, r * 0.45, Pal("stone"));
}

void Bolt(Canvas& c, double x, double y, double s)
{
    c.Polygon({{x + s * 0.1, y},
               {x + s * 0.55, y},
               {x + s * 0.35, y + s * 0.4},
               {x + s * 0.6, y + s * 0.4},
               {x + s * 0.05, y + s},
               {x + s * 0.2, y + s * 0.5},
               {x, y + s * 0.5}},
              Pal("gold"));
}

// Speed lines behind a vehicle in a rush.
void Rush(Canvas& c, double h)
{
    for (int k = 0; k < 3; ++k)
        c.Rect(0, (int)(h * (0.3 + 0.2 * k)), 3 - k, (int)(h * (0.3 + 0.2 * k)), Pal("white"));
}

void Vehicle(Canvas& c, int kind)
{
    const double w = c.W(), h = c.H(), wheelR = h * 0.16, axle = h - wheelR - 1;
    const double l = kind == 2 || kind == 7 ? 4 : 1;
    // Cab at the front (right), a window in it.
    auto cab = [&](Colour col, double from)
    {
        c.RoundRect((int)from, (int)(h * 0.3), (int)(w - 2), (int)(axle), 2, Shade(col, -35));
        c.RoundRect((int)from + 1, (int)(h * 0.3) + 1, (int)(w - 3), (int)(axle)-1, 2, col);
        c.Rect((int)(from + (w - from) * 0.45), (int)(h * 0.3) + 2, (int)(w - 4), (int)(h * 0.5),
               Pal("sky"));
    };
    switch (kind)
    {
    case 1:
    case 2: // builders' truck: an orange cab and a load of planks and bricks
        c.Rect((int)l, (int)(axle - h * 0.2), (int)(w * 0.62), (int)axle, Pal("darkwood"));
        c.Rect((int)l + 1, (int)(axle - h * 0.42), (int)(w * 0.3), (int)(axle - h * 0.2),
               Pal("brick"));
        c.Rect((int)(w * 0.32), (int)(axle - h * 0.34), (int)(w * 0.6), (int)(axle - h * 0.2),
               Pal("sand"));
        cab(Pal("orange"), w * 0.64);
        break;
    case 3: // water tanker: a blue tank behind a white cab
        c.Rect((int)l, (int)(axle - h * 0.1), (int)(w * 0.62), (int)axle, Pal("slate"));
        c.RoundRect((int)l, (int)(h * 0.25), (int)(w * 0.62), (int)(axle - h * 0.08), 4,
                    Pal("lake"));
        c.Rect((int)l + 2, (int)(h * 0.32), (int)(w * 0.6), (int)(h * 0.36),
               Shade(Pal("lake"), 35));
        cab(Pal("white"), w * 0.64);
        break;
    case 4: // utility van: a green box van with a ladder on the roof
        c.RoundRect((int)l, (int)(h * 0.28), (int)(w - 2), (int)axle, 2, Shade(Pal("grass"), -35));
        c.RoundRect((int)l + 1, (int)(h * 0.28) + 1, (int)(w - 3), (int)axle - 1, 2, Pal("grass"));
        c.Rect((int)(w * 0.72), (int)(h * 0.28) + 2, (int)(w - 4), (int)(h * 0.5), Pal("sky"));
        c.Rect((int)(l + 2), (int)(h * 0.16), (int)(w * 0.66), (int)(h * 0.2), Pal("ash"));
        for (double x = l + 3; x < w * 0.66; x += 4)
            c.Rect((int)x, (int)(h * 0.12), (int)x, (int)(h * 0.24), Pal("ash"));
        break;
    case 5: // ambulance: a white van with a red cross and a blue lamp
        c.RoundRect((int)l, (int)(h * 0.22), (int)(w - 2), (int)axle, 2, Pal("stone"));
        c.RoundRect((int)l + 1, (int)(h * 0.22) + 1, (int)(w - 3), (int)axle - 1, 2, Pal("white"));
        c.Rect((int)(w * 0.72), (int)(h * 0.22) + 2, (int)(w - 4), (int)(h * 0.46), Pal("sky"));
        c.Rect((int)(w * 0.3), (int)(h * 0.3), (int)(w * 0.38), (int)(h * 0.62), Pal("brick"));
        c.Rect((int)(w * 0.2), (int)(h * 0.42), (int)(w * 0.48), (int)(h * 0.5), Pal("brick"));
        c.Rect((int)(w * 0.62), (int)(h * 0.1), (int)(w * 0.68), (int)(h * 0.22), Pal("lake"));
        break;
    default: // tractor: a big rear wheel, a small front one, a cab and its pipe
        c.Rect((int)(w * 0.2), (int)(h * 0.45), (int)(w * 0.85), (int)(axle - 1), Pal("grass"));
        c.Rect((int)(w * 0.2), (int)(h * 0.12), (int)(w * 0.5), (int)(h * 0.45),
               Shade(Pal("grass"), -30));
        c.Rect((int)(w * 0.25), (int)(h * 0.18), (int)(w * 0.45), (int)(h * 0.4), Pal("sky"));
        c.Rect((int)(w * 0.7), (int)(h * 0.15), (int)(w * 0.74), (int)(h * 0.45), Pal("slate"));
        Wheel(c, w * 0.3, h - h * 0.3 - 1, h * 0.3);
        Wheel(c, w * 0.8, axle, wheelR);
        if (kind == 7)
        {
            Rush(c, h);
            Bolt(c, w * 0.52, 0, h * 0.4);
        }
        return;
    }
    Wheel(c, w * 0.22, axle, wheelR);
    Wheel(c, w * 0.8, axle, wheelR);
    if (kind == 2)
    {
        Rush(c, h);
        Bolt(c, w * 0.5, 0, h * 0.35);
    }
}

// One worker or farmer, u pixels a unit, feet on base: a dark outline first
// so the figure reads on grass and on roads.
void Person(Canvas& c, double x, double base, double u, bool farmer)
{
    const Colour legs = farmer ? Pal("brown") : Pal("lake");
    const Colour shirt = farmer ? Pal("brick") : Pal("orange");
    const Colour hat = farmer ? Pal("sand") : Pal("gold");
    for (int pass = 0; pass < 2; ++pass)
    {
        const double o = pass ? 0 : 1;
        const Colour ink = Pal("ink");
        c.Rect((int)(x - u * 0.8 - o), (int)(base - u * 3), (int)(x + u * 0.8 + o), (int)base - 1,
               pass ? legs : ink);
        c.RoundRect((int)(x - u - o), (int)(base - u * 6 - o), (int)(x + u + o),
                    (int)(base - u * 2.8), 1, pass ? shirt : ink);
        c.Ellipse(x, base - u * 7, u * 0.95 + o, u * 0.95 + o, pass ? Pal("sand") : ink);
        // A straw hat's broad brim, a hard hat's dome.
        if (farmer)
            c.Rect((int)(x - u * 1.7 - o), (int)(base - u * 8.3 - o), (int)(x + u * 1.7 + o),
                   (int)(base - u * 7.9 + o), pass ? hat : ink);
        c.Ellipse(x, base - u * (farmer ? 8.7 : 7.9), u * (farmer ? 0.9 : 1.05) + o, u * 0.7 + o,
                  pass ? hat : ink);
    }
    if (!farmer)
        c.Rect((int)(x - u), (int)(base - u * 4.6), (int)(x + u), (int)(base - u * 4.2),
               Pal("white"));
}

bool Crew(Canvas& c, Context& ctx, int n, bool farmer, bool rush, std::string& err)
{
    const double w = c.W(), h = c.H();
    if (rush)
        Bolt(c, w * 0.6, 0, h * 0.55);
    const int shown = std::min(n, 3);
    const double u = h / 9.5;
    const bool count = n > 3;
    const double span = count ? w * 0.62 : w;
    for (int k = 0; k < shown; ++k)
        Person(c, span * (k + 0.5) / shown, h - 1, u * (shown == 1 ? 1.1 : 0.9), farmer);
    if (count)
    {
        // The count on a dark disc, so its edges blend into no background.
        const double r = h * 0.26;
        c.Ellipse(w - r - 0.5, h - r - 0.5, r, r, Pal("ink"));
        if (!c.Text(*ctx.fonts, "Title", (int)(r * 1.5), Pal("white"), std::to_string(n),
                    (int)(w - 2 * r - 1), (int)(h - 2 * r - 1), (int)w - 1, (int)h - 1, 0, nullptr))
        {
            err = "cannot draw the crew's count";
            return false;
        }
    }
    return true;
}

void Fountain(Canvas& c, int frame, int frames)
{
    const double w = c.W(), h = c.H(), base = h - 3;
    const double lift = 0.5 + 0.5 * std::sin(2 * kPi * frame / frames);
    // The basin: a stone rim round the water.
    c.Ellipse(w / 2, base - h * 0.08, w * 0.46, h * 0.14, Shade(Pal("stone"), -25));
    c.Ellipse(w / 2, base - h * 0.11, w * 0.42, h * 0.11, Pal("lake"));
    c.Ellipse(w / 2 + w * 0.1, base - h * 0.12, w * 0.12, h * 0.03, Shade(Pal("lake"), 35));
    // The column and its bowl.
    c.Rect((int)(w / 2 - w * 0.05), (int)(base - h * 0.45), (int)(w / 2 + w * 0.05),
           (int)(base - h * 0.12), Pal("stone"));
    c.Ellipse(w / 2, base - h * 0.45, w * 0.18, h * 0.05, Shade(Pal("stone"), 15));
    // The jet and the water falling off it.
    const double top = base - h * (0.62 + 0.3 * lift);
    c.Rect((int)(w / 2 - 1), (int)top, (int)(w / 2 + 1), (int)(base - h * 0.47),
           Shade(Pal("sky"), 45));
    for (int side = -1; side <= 1; side += 2)
        for (int k = 1; k <= 3; ++k)
        {
            const double t = k / 3.0;
            c.Ellipse(w / 2 + side * w * 0.15 * t, top + (base - h * 0.3 - top) * t * t, 1.2, 1.2,
                      Shade(Pal("sky"), 30));
        }
    c.Ellipse(w / 2, top, 1.8, 1.8, Pal("white"));
}

void Flag(Canvas& c, int frame, int frames)
{
    const double w = c.W(), h = c.H(), pole = w * 0.2;
    c.Rect((int)pole, (int)(h * 0.1), (int)pole + 1, (int)h - 2, Pal("darkwood"));
    c.Ellipse(pole + 0.5, h * 0.08, 2, 2, Pal("gold"));
    c.Ellipse(pole + 0.5, h - 2, w * 0.12, 1.5, Shade(Pal("grass"), -30));
    // A pennant whose edges ripple with the wind, a wave further each frame.
    std::vector<Point> top, bottom;
    const double len = w * 0.7, phase = 2 * kPi * frame / frames;
    for (int i = 0; i <= 10; ++i)
    {
        const double t = i / 10.0, x = pole + 2 + len * t;
        const double wave = std::sin(phase + t * 2 * kPi) * h * 0.05 * t;
        const double half = h * 0.17 * (1 - t * 0.8);
        top.push_back({x, h * 0.3 - half + wave});
        bottom.push_back({x, h * 0.3 + half + wave});
    }
    std::vector<Point> shape(top);
    shape.insert(shape.end(), bottom.rbegin(), bottom.rend());
    c.Polygon(shape, Pal("brick"));
    // A lighter band along the middle.
    for (size_t i = 0; i + 1 < top.size(); ++i)
        c.Line(top[i].x, (top[i].y + bottom[i].y) / 2, top[i + 1].x,
               (top[i + 1].y + bottom[i + 1].y) / 2, 1, Pal("gold"));
}

void Boat(Canvas& c, int frame, int frames)
{
    const double w = c.W(), h = c.H();
    const double tilt = std::sin(2 * kPi * frame / frames) * 0.08;
    const double cx = w / 2, water = h * 0.78;
    auto at = [&](double dx, double dy) {
        return Point{cx + dx - dy * tilt, water + dy + dx * tilt};
    };
    // Ripples round the waterline.
    for (int k = 0; k < 3; ++k)
        c.Rect((int)(w * (0.08 + 0.32 * k)), (int)(h - 3 - (k % 2)), (int)(w * (0.2 + 0.32 * k)),
               (int)(h - 3 - (k % 2)), Shade(Pal("lake"), 40));
    // The hull.
    c.Polygon({at(-w * 0.42, -h * 0.12), at(w * 0.44, -h * 0.16), at(w * 0.3, h * 0.1),
               at(-w * 0.32, h * 0.1)},
              Pal("darkwood"));
    c.Polygon({at(-w * 0.42, -h * 0.12), at(w * 0.44, -h * 0.16), at(w * 0.42, -h * 0.1),
               at(-w * 0.4, -h * 0.06)},
              Pal("wood"));
    // Mast and sails.
    const Point foot = at(-w * 0.02, -h * 0.12), head = at(-w * 0.02, -h * 0.72);
    c.Line(foot.x, foot.y, head.x, head.y, 1.5, Pal("ink"));
    c.Polygon({at(0, -h * 0.7), at(w * 0.3, -h * 0.16), at(0, -h * 0.16)}, Pal("cream"));
    c.Polygon({at(-w * 0.04, -h * 0.6), at(-w * 0.04, -h * 0.18), at(-w * 0.28, -h * 0.18)},
              Pal("white"));
    c.Polygon({head, at(w * 0.1, -h * 0.69), at(-w * 0.02, -h * 0.65)}, Pal("brick"));
}

void Treetops(Canvas& c, const std::string& seed, int frame)
{
    const double w = c.W(), h = c.H();
    Random rnd(seed + "#" + std::to_string(frame));
    const Colour dark = Pal("forest"), light = Pal("grass");
    struct Crown
    {
        double x, y, r;
    };
    std::vector<Crown> crowns;
    const int n = 4 + rnd.Range(0, 2);
    for (int k = 0; k < n; ++k)
    {
        const double a = 2 * kPi * k / n + rnd.Signed() * 0.4;
        const double d = k == 0 ? 0 : w * (0.2 + 0.04 * rnd.Signed());
        crowns.push_back(
            {w / 2 + std::cos(a) * d, h / 2 + std::sin(a) * d, w * (0.2 + 0.03 * rnd.Signed())});
    }
    // Shade under the crowns, then each crown dark below and lit above.
    for (const Crown& t : crowns)
        c.Ellipse(t.x + t.r * 0.15, t.y + t.r * 0.2, t.r, t.r, Shade(dark, -35));
    for (const Crown& t : crowns)
    {
        c.Ellipse(t.x, t.y, t.r, t.r, dark);
        c.Ellipse(t.x - t.r * 0.12, t.y - t.r * 0.12, t.r * 0.78, t.r * 0.78,
                  Shade(dark, frame % 2 ? 12 : 8));
        c.Ellipse(t.x - t.r * 0.3, t.y - t.r * 0.3, t.r * 0.4, t.r * 0.36, light);
        for (int k = 0; k < 3; ++k)
            c.Ellipse(t.x + t.r * 0.5 * rnd.Signed(), t.y + t.r * 0.5 * rnd.Signed(),
                      t.r * 0.16 + 1, t.r * 0.12 + 1, Shade(dark, 20));
    }
}

bool RenderDecor(const Record& r, Context& ctx, std::string& err)
{
    std::string folder, look = r.Str("look");
    int w = 0, h = 0, from = 0, count = 1;
    if (!RecordPath(r, false, &folder, err) || !RecordSize(r, 32, 32, &w, &h, err) ||
        !r.Int("from", 0, 0, 99, &from, err) || !r.Int("count", 1, 1, 99, &count, err))
        return false;
    const bool rush = r.Str("rush") == "true";
    static const char* const kLooks[] = {"vehicles", "workers", "farmers", "fountain",
                                         "flag",     "boat",    "treetops"};
    int kind = -1;
    for (int k = 0; k < 7; ++k)
        if (!strcasecmp(look.c_str(), kLooks[k]))
            kind = k;
    if (kind < 0)
    {
        err =
            "look=" + look + " is not vehicles, workers, farmers, fountain, flag, boat or treetops";
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        const int frame = from + i;
        Canvas c(*ctx.draw, w, h);
        switch (kind)
        {
        case 0: Vehicle(c, frame); break;
        case 1:
        case 2:
            if (!Crew(c, ctx, frame, kind == 2, rush, err))
                return false;
            break;
        case 3: Fountain(c, i, count); break;
        case 4: Flag(c, i, count); break;
        case 5: Boat(c, i, count); break;
        default: Treetops(c, folder, i); break;
        }
        if (!SavePicture(c, ctx, FramePath(folder, frame), err))
            return false;
    }
    return true;
}

} // namespace

DATA_KIND(decor, RenderDecor);

} // namespace datagen
