// picturebuttons: the four frames of a bar button whose face is a picture
// with a short caption under it (1 normal, 2 pressed, 3 disabled, 4 hilited,
// as the buttons kind draws them): a building model as the town draws it
// (model=M) or what an upgrade adds to a building (part=NAME). locked=true
// dims the picture and puts a padlock on it. label=@KEY captions with the
// text of KEY as written, at up to 12 pixels, smaller only where it must fit.
//
//   path=GAME/IMAGES/BAR/BUTTONS/HOUSE01  model=1  label=@VIS_HOUSE_NAME_1BR
//   path=GAME/IMAGES/BAR/BUTTONS/FARMUPGRADE01/OPTION02  part=silo  label=SILO
//   size=76,44  colour=wood  ink=cream  locked=true
//
// upgradepictures: the bar plate's picture of every upgrade id, the same
// parts on a plain ground (frame = the id the model table gives).
//
//   path=GAME/IMAGES/BAR/MENUS/PICTURES/UPGRADES  size=100,80
#include "tools/tvtool/data/DataLook.h"

#include <cmath>
#include <cstring>

#include "game/town/HouseData.h"
#include "game/town/TownTypes.h"

namespace datagen
{

namespace
{

// The upgrade ids of the model table: nine a house model, five a farm, and
// the plain improvement.
const int kNumUpgradeIds = 65;

// What the upgrades add, in the order of the model table's ids: the houses'
// three levels of three options, then the crop farm's and the livestock
// farm's five, then the plain improvement.
const char* const kParts[] = {"porch",   "path",    "shutters",   "sunroom", "chimney",
                              "dormers", "storey",  "glasshouse", "turret",  "irrigation",
                              "silo",    "orchard", "greenhouse", "mill",    "henhouse",
                              "paddock", "dairy",   "sheepfold",  "stable",  "improvement"};
const int kNumParts = (int)(sizeof(kParts) / sizeof(kParts[0]));

int PartIndex(const std::string& name)
{
    for (int i = 0; i < kNumParts; ++i)
        if (name == kParts[i])
            return i;
    return -1;
}

// A gabled wall on base centred on x, w wide and h high to the eaves.
void Wall(Canvas& c, double x, double base, double w, double h, Colour wall, Colour roof)
{
    c.Polygon(
        {{x - w * 0.58, base - h + 1}, {x, base - h - w * 0.42}, {x + w * 0.58, base - h + 1}},
        Shade(roof, -30));
    c.Polygon({{x - w * 0.52, base - h}, {x, base - h - w * 0.38}, {x + w * 0.52, base - h}}, roof);
    c.Rect((int)(x - w / 2), (int)(base - h), (int)(x + w / 2), (int)base - 1, Shade(wall, -30));
    c.Rect((int)(x - w / 2) + 1, (int)(base - h) + 1, (int)(x + w / 2) - 1, (int)base - 1, wall);
}

void Window(Canvas& c, double x, double y, double s)
{
    c.Rect((int)(x - s / 2), (int)(y - s / 2), (int)(x + s / 2), (int)(y + s / 2), Pal("ink"));
    c.Rect((int)(x - s / 2) + 1, (int)(y - s / 2) + 1, (int)(x + s / 2) - 1, (int)(y + s / 2) - 1,
           Pal("sky"));
    c.Rect((int)x, (int)(y - s / 2), (int)x, (int)(y + s / 2), Pal("ink"));
}

// Glass panes in a white frame: a sun room, a greenhouse.
void Glass(Canvas& c, double l, double t, double r, double b, int panes, bool plants)
{
    c.Rect((int)l, (int)t, (int)r, (int)b, Pal("white"));
    const double pw = (r - l) / panes;
    for (int i = 0; i < panes; ++i)
    {
        c.Rect((int)(l + pw * i) + 1, (int)t + 1, (int)(l + pw * (i + 1)) - 1, (int)b - 1,
               Shade(Pal("sky"), i % 2 ? 10 : 25));
        if (plants)
            c.Ellipse(l + pw * (i + 0.5), b - (b - t) * 0.25, pw * 0.35, (b - t) * 0.22,
                      Pal("grass"));
    }
}

void Tree(Canvas& c, double x, double base, double u, bool fruit)
{
    c.Rect((int)(x - u * 0.3), (int)(base - u * 3), (int)(x + u * 0.3), (int)base - 1,
           Pal("darkwood"));
    c.Ellipse(x + u * 0.3, base - u * 3.6, u * 2, u * 1.7, Pal("forest"));
    c.Ellipse(x - u * 0.3, base - u * 4, u * 1.6, u * 1.4, Shade(Pal("forest"), 25));
    if (fruit)
        for (int k = 0; k < 4; ++k)
            c.Ellipse(x - u + u * 0.7 * k, base - u * (3.2 + (k % 2) * 1.1), u * 0.3 + 0.4,
                      u * 0.3 + 0.4, Pal("brick"));
}

void Fence(Canvas& c, double l, double r, double base, double u)
{
    for (double x = l; x <= r; x += u * 2.2)
        c.Rect((int)x, (int)(base - u * 3), (int)(x + u * 0.5), (int)base - 1, Pal("darkwood"));
    for (double y : {base - u * 2.5, base - u * 1.2})
        c.Rect((int)l, (int)y, (int)(r + u * 0.5), (int)(y + u * 0.45), Pal("wood"));
}

void Animal(Canvas& c, double x, double base, double u, Colour coat, Colour head)
{
    c.Rect((int)(x - u * 1.1), (int)(base - u * 1.2), (int)(x - u * 0.8), (int)base - 1,
           Pal("ink"));
    c.Rect((int)(x + u * 0.8), (int)(base - u * 1.2), (int)(x + u * 1.1), (int)base - 1,
           Pal("ink"));
    c.Ellipse(x, base - u * 1.6, u * 1.6, u * 0.9, coat);
    c.Ellipse(x + u * 1.7, base - u * 2.1, u * 0.6, u * 0.5, head);
}

// One part, u pixels a unit, standing on base centred on x (about 12 units
// wide and 10 high).
void Part(Canvas& c, int part, double x, double base, double u)
{
    const Colour cream = Pal("cream"), roof = Pal("roof"), wood = Pal("wood");
    switch (part)
    {
    case 0: // porch: a roof on posts before the door, steps up to it
        Wall(c, x, base, u * 10, u * 6.5, cream, roof);
        c.Rect((int)(x - u), (int)(base - u * 4.5), (int)(x + u), (int)base - 1, Pal("darkwood"));
        c.Polygon({{x - u * 4.6, base - u * 4.4},
                   {x + u * 4.6, base - u * 4.4},
                   {x + u * 3.6, base - u * 5.8},
                   {x - u * 3.6, base - u * 5.8}},
                  Shade(roof, 20));
        for (double px : {x - u * 4, x + u * 3.5})
            c.Rect((int)px, (int)(base - u * 4.4), (int)(px + u * 0.5), (int)base - 1,
                   Pal("white"));
        c.Rect((int)(x - u * 2), (int)(base - u * 0.8), (int)(x + u * 2), (int)base - 1,
               Pal("stone"));
        break;
    case 1: // garden path: stepping stones through a lawn, a hedge behind
        c.RoundRect((int)(x - u * 6), (int)(base - u * 8), (int)(x + u * 6), (int)(base - u * 5.5),
                    (int)u, Pal("forest"));
        c.RoundRect((int)(x - u * 6), (int)(base - u * 6), (int)(x + u * 6), (int)base - 1, (int)u,
                    Pal("grass"));
        for (int k = 0; k < 4; ++k)
            c.Ellipse(x - u * 3.6 + u * 2.4 * k, base - u * (1.8 + (k % 2) * 2), u * 1.2, u * 0.9,
                      Pal("sand"));
        for (int k = 0; k < 5; ++k)
            c.Ellipse(x - u * 5 + u * 2.5 * k, base - u * (k % 2 ? 4.8 : 5.2), u * 0.5 + 0.5,
                      u * 0.5 + 0.5, Pal(k % 2 ? "gold" : "brick"));
        break;
    case 2: // shutters: a window with a green shutter either side
        c.Rect((int)(x - u * 6), (int)(base - u * 9), (int)(x + u * 6), (int)base - 1, cream);
        Window(c, x, base - u * 4.5, u * 4.5);
        for (double sx : {x - u * 4.6, x + u * 2.4})
        {
            c.Rect((int)sx, (int)(base - u * 6.8), (int)(sx + u * 2.2), (int)(base - u * 2.2),
                   Pal("forest"));
            for (double y = base - u * 6.2; y < base - u * 2.4; y += u * 1.1)
                c.Rect((int)sx + 1, (int)y, (int)(sx + u * 2.2) - 1, (int)y, Pal("grass"));
        }
        break;
    case 3: // sun room: glass walls and a sloping glass roof on the house's side
        Wall(c, x - u * 2.5, base, u * 6, u * 6, cream, roof);
        Glass(c, x + u * 0.5, base - u * 4, x + u * 6, base - 1, 3, false);
        c.Polygon({{x + u * 0.5, base - u * 4},
                   {x + u * 0.5, base - u * 5.8},
                   {x + u * 6.2, base - u * 4}},
                  Shade(Pal("sky"), 35));
        break;
    case 4: // stone chimney: a chimney of stones on the roof, smoking
    {
        c.Polygon({{x - u * 6, base}, {x, base - u * 5}, {x + u * 6, base}}, roof);
        const double l = x + u * 1.4, r = x + u * 4.2, top = base - u * 7.5, foot = base - u * 1.6;
        c.Rect((int)l, (int)top, (int)r, (int)foot, Pal("stone"));
        for (int row = 1; row < 5; ++row)
        {
            const double y = top + (foot - top) * row / 5;
            c.Rect((int)l, (int)y, (int)r, (int)y, Shade(Pal("stone"), -30));
            const double jx = l + (r - l) * (row % 2 ? 0.35 : 0.65);
            c.Rect((int)jx, (int)(y - (foot - top) / 5), (int)jx, (int)y, Shade(Pal("stone"), -30));
        }
        c.Rect((int)l - 1, (int)top - 1, (int)r + 1, (int)top + 1, Shade(Pal("stone"), -20));
        c.Ellipse(x + u * 3.4, base - u * 8.8, u * 1.6, u * 1.1, Pal("ash"));
        c.Ellipse(x + u * 4.8, base - u * 9.9, u * 1, u * 0.7, Shade(Pal("ash"), 20));
        break;
    }
    case 5: // dormer windows: two small gables standing out of the roof
        c.Polygon({{x - u * 7, base}, {x, base - u * 8.5}, {x + u * 7, base}}, roof);
        // The gutter's shadow along the eaves.
        c.Rect((int)(x - u * 6), (int)(base - u * 2), (int)(x + u * 6), (int)base - 1,
               Shade(roof, -30));
        for (double dx : {x - u * 2.9, x + u * 2.9})
        {
            Wall(c, dx, base - u * 2.2, u * 3.4, u * 2.6, cream, Shade(roof, -25));
            Window(c, dx, base - u * 3.5, u * 1.6);
        }
        break;
    case 6: // second storey: the house a floor higher
        House(c, x, base, u * 7.5, 2, cream, roof, false);
        break;
    case 7: // conservatory: a glass hall under a round glass roof
        c.Ellipse(x, base - u * 4, u * 5.5, u * 3.2, Pal("white"));
        c.Ellipse(x, base - u * 4, u * 5, u * 2.8, Shade(Pal("sky"), 25));
        for (double rx : {-3.0, 0.0, 3.0})
            c.Line(x + u * rx * 0.6, base - u * 6.7, x + u * rx, base - u * 4, 1, Pal("white"));
        Glass(c, x - u * 5.5, base - u * 4, x + u * 5.5, base - 1, 4, true);
        break;
    case 8: // turret: a round tower with a pointed roof and a pennant
        Wall(c, x - u * 2, base, u * 6, u * 5, cream, roof);
        c.Rect((int)(x + u * 1.5), (int)(base - u * 7), (int)(x + u * 4.5), (int)base - 1,
               Shade(Pal("stone"), 20));
        c.Rect((int)(x + u * 1.5), (int)(base - u * 7), (int)(x + u * 2), (int)base - 1,
               Pal("stone"));
        c.Polygon({{x + u * 1.1, base - u * 7},
                   {x + u * 3, base - u * 10.5},
                   {x + u * 4.9, base - u * 7}},
                  Shade(roof, -10));
        c.Rect((int)(x + u * 2.6), (int)(base - u * 5.2), (int)(x + u * 3.4), (int)(base - u * 3.8),
               Pal("ink"));
        c.Polygon(
            {{x + u * 3, base - u * 10.5}, {x + u * 5, base - u * 10}, {x + u * 3, base - u * 9.5}},
            Pal("gold"));
        break;
    case 9: // irrigation: furrows with water running between them
        c.Rect((int)(x - u * 6), (int)(base - u * 8), (int)(x + u * 6), (int)base - 1,
               Pal("brown"));
        for (int k = 0; k < 3; ++k)
        {
            const double y = base - u * (7.5 - k * 2.6);
            c.Rect((int)(x - u * 4), (int)y, (int)(x + u * 6), (int)(y + u * 1.4), Pal("grass"));
            c.Rect((int)(x - u * 4), (int)(y + u * 1.6), (int)(x + u * 6), (int)(y + u * 2.4),
                   Pal("sky"));
        }
        c.Rect((int)(x - u * 6), (int)(base - u * 8), (int)(x - u * 4.4), (int)base - 1,
               Pal("lake"));
        break;
    case 10: // grain silo: a tall round silo beside a small barn
        Wall(c, x - u * 2.5, base, u * 5, u * 3.5, Pal("brick"), Pal("slate"));
        c.Rect((int)(x + u * 1), (int)(base - u * 8), (int)(x + u * 4.5), (int)base - 1,
               Pal("stone"));
        c.Ellipse(x + u * 2.75, base - u * 8, u * 1.75, u * 1.4, Shade(Pal("stone"), -25));
        for (int k = 1; k < 4; ++k)
            c.Rect((int)(x + u * 1), (int)(base - u * 2 * k), (int)(x + u * 4.5),
                   (int)(base - u * 2 * k), Shade(Pal("stone"), -30));
        break;
    case 11: // orchard: fruit trees in a row
        c.Rect((int)(x - u * 6), (int)(base - u * 1), (int)(x + u * 6), (int)base - 1,
               Pal("grass"));
        Tree(c, x - u * 3.5, base, u * 1.45, true);
        Tree(c, x + u * 3.5, base, u * 1.45, true);
        Tree(c, x, base, u * 1.7, true);
        break;
    case 12: // greenhouse: a glass house full of plants
        Glass(c, x - u * 5.5, base - u * 4.5, x + u * 5.5, base - 1, 4, true);
        c.Polygon(
            {{x - u * 5.8, base - u * 4.5}, {x, base - u * 7.5}, {x + u * 5.8, base - u * 4.5}},
            Pal("white"));
        c.Polygon({{x - u * 5, base - u * 4.7}, {x, base - u * 7}, {x + u * 5, base - u * 4.7}},
                  Shade(Pal("sky"), 30));
        break;
    case 13: // mill stream: a water wheel turning in a stream by the mill
    {
        Wall(c, x - u * 2.5, base - u * 1.5, u * 5.5, u * 4.5, Pal("stone"), Pal("slate"));
        c.Rect((int)(x - u * 6), (int)(base - u * 1.6), (int)(x + u * 6), (int)base - 1,
               Pal("lake"));
        const double wx = x + u * 3, wy = base - u * 3.2, wr = u * 2.8;
        c.Ellipse(wx, wy, wr, wr, Pal("darkwood"));
        c.Ellipse(wx, wy, wr - u * 0.6, wr - u * 0.6, kKey);
        for (int k = 0; k < 4; ++k)
        {
            const double a = k * 3.14159 / 4;
            c.Line(wx - wr * std::cos(a), wy - wr * std::sin(a), wx + wr * std::cos(a),
                   wy + wr * std::sin(a), u * 0.4, Pal("wood"));
        }
        c.Ellipse(wx, base - u * 1.2, u * 2, u * 0.5, Shade(Pal("lake"), 40));
        break;
    }
    case 14: // hen house: a coop on legs with a ramp and hens
        c.Rect((int)(x - u * 4.5), (int)(base - u * 3), (int)(x - u * 4), (int)base - 1,
               Pal("darkwood"));
        c.Rect((int)(x + u * 0.5), (int)(base - u * 3), (int)(x + u), (int)base - 1,
               Pal("darkwood"));
        Wall(c, x - u * 1.8, base - u * 2.5, u * 7, u * 4, wood, roof);
        c.Line(x + u * 1.2, base - u * 3, x + u * 3.4, base, u * 0.6, Pal("darkwood"));
        for (double hx : {x + u * 4.2, x - u * 2.6})
        {
            c.Ellipse(hx, base - u * 0.9, u * 0.9, u * 0.7, Pal("white"));
            c.Ellipse(hx + u * 0.7, base - u * 1.6, u * 0.4 + 0.3, u * 0.4 + 0.3, Pal("white"));
            c.Rect((int)(hx + u * 0.6), (int)(base - u * 2.2), (int)(hx + u * 0.9),
                   (int)(base - u * 1.9), Pal("brick"));
        }
        break;
    case 15: // paddock: a fenced meadow with a horse at grass
        c.Rect((int)(x - u * 6), (int)(base - u * 6), (int)(x + u * 6), (int)base - 1,
               Pal("grass"));
        Animal(c, x + u * 1.5, base - u * 2.5, u * 1.3, Pal("brown"), Pal("brown"));
        Fence(c, x - u * 6, x + u * 5.5, base, u * 1.3);
        break;
    case 16: // dairy barn: a red barn with a cow before it
        c.Polygon({{x - u * 5.5, base - u * 4.5},
                   {x - u * 4, base - u * 7.5},
                   {x, base - u * 9},
                   {x + u * 4, base - u * 7.5},
                   {x + u * 5.5, base - u * 4.5}},
                  Pal("slate"));
        c.Rect((int)(x - u * 5), (int)(base - u * 4.6), (int)(x + u * 5), (int)base - 1,
               Pal("brick"));
        c.Rect((int)(x - u * 1.5), (int)(base - u * 3.6), (int)(x + u * 1.5), (int)base - 1,
               Pal("white"));
        c.Line(x - u * 1.5, base - u * 3.6, x + u * 1.5, base, 1, Pal("brick"));
        Animal(c, x + u * 2.8, base, u * 0.9, Pal("white"), Pal("ink"));
        c.Ellipse(x + u * 2.4, base - u * 1.5, u * 0.5, u * 0.4, Pal("ink"));
        break;
    case 17: // sheep fold: sheep inside a low stone wall
        c.Rect((int)(x - u * 6), (int)(base - u * 6), (int)(x + u * 6), (int)base - 1,
               Pal("grass"));
        for (double sx : {x - u * 2.8, x + u * 2})
            Animal(c, sx, base - u * 1.6, u * 1.3, Pal("white"), Pal("slate"));
        for (int k = 0; k < 5; ++k)
            c.RoundRect((int)(x - u * 6 + u * 2.4 * k), (int)(base - u * 1.8),
                        (int)(x - u * 4 + u * 2.4 * k), (int)base - 1, 1, Pal("stone"));
        break;
    case 18: // stable: half doors, a horse looking out
        Wall(c, x, base, u * 11, u * 5, wood, Pal("slate"));
        for (double dx : {x - u * 3, x + u * 2})
        {
            c.Rect((int)(dx - u * 1.3), (int)(base - u * 4), (int)(dx + u * 1.3), (int)base - 1,
                   Pal("ink"));
            c.Rect((int)(dx - u * 1.3), (int)(base - u * 2), (int)(dx + u * 1.3), (int)base - 1,
                   Pal("darkwood"));
        }
        c.Ellipse(x - u * 3, base - u * 2.8, u * 0.8, u * 1.1, Pal("brown"));
        c.Ellipse(x - u * 2.8, base - u * 2.1, u * 0.6, u * 0.5, Shade(Pal("brown"), 20));
        break;
    default: // improvement: a gold star
    {
        std::vector<Point> star;
        for (int k = 0; k < 10; ++k)
        {
            const double a = -3.14159 / 2 + k * 3.14159 / 5, rr = (k % 2 ? 2.2 : 5) * u;
            star.push_back({x + rr * std::cos(a), base - u * 5 + rr * std::sin(a)});
        }
        c.Polygon(star, Pal("gold"));
        break;
    }
    }
}

// The picture of a record, drawn into a w x h canvas: a model or a part.
bool DrawSubject(const Record& r, Canvas& c, std::string& err)
{
    const std::string part = r.Str("part");
    int model = -1;
    if (!r.Int("model", -1, -1, HOUSEMODEL_NUM - 1, &model, err))
        return false;
    if ((model < 0) == part.empty())
    {
        err = "picturebuttons take model=M or part=NAME";
        return false;
    }
    if (model >= 0)
    {
        DrawModel(c, model, 1);
        return true;
    }
    const int index = PartIndex(part);
    if (index < 0)
    {
        err = "part=" + part + " is none of the upgrades' parts";
        return false;
    }
    const double u = std::min(c.W() / 12.0, c.H() / 10.5);
    Part(c, index, c.W() / 2.0, c.H() - 1, u);
    return true;
}

bool RenderPictureButtons(const Record& r, Context& ctx, std::string& err)
{
    std::string folder, label = r.Str("label");
    Colour face, ink, bright;
    int w = 0, h = 0;
    if (!RecordPath(r, false, &folder, err) || !RecordSize(r, 76, 44, &w, &h, err) ||
        !RecordColour(r, "colour", "wood", &face, err) ||
        !RecordColour(r, "ink", "cream", &ink, err) ||
        !RecordColour(r, "bright", "gold", &bright, err))
        return false;
    const bool locked = r.Str("locked") == "true";
    if (!LabelText(label, ctx, &label, err, false))
        return false;
    if (label.empty() || w < 40 || h < 30)
    {
        err = "picturebuttons need a label and at least 40 x 30";
        return false;
    }
    // The picture over the caption's line.
    const int capH = 13, picW = w - 11, picH = h - 6 - capH;
    Canvas pic(*ctx.draw, picW, picH);
    if (!DrawSubject(r, pic, err))
        return false;
    std::vector<uint8_t> px;
    if (!pic.Pixels(px))
    {
        err = "cannot read the picture";
        return false;
    }
    int size = 12;
    {
        Canvas probe(*ctx.draw, 8, 8);
        while (size > 6 && probe.TextWidth(*ctx.fonts, "Title", size, label) > w - 8)
            --size;
    }
    for (int frame = 1; frame <= 4; ++frame)
    {
        // Dark ink on a light face.
        const bool light = face.r * 3 + face.g * 6 + face.b > 1700;
        const ButtonLook look = FrameLook(face, light ? Pal("ink") : ink, bright, frame);
        const Colour f = look.face, text = look.ink, edge = look.edge;
        const int shift = look.shift;
        const double dim = frame == 3 ? std::max(locked ? 0.55 : 0, 0.45) : (locked ? 0.55 : 0);
        const int l = shift, t = shift, rr = w - 3 + shift, b = h - 3 + shift;
        Canvas c(*ctx.draw, w, h);
        Panel(c, l, t, rr, b, 8, frame == 4 ? 3 : 2, edge, f);
        // A lighter well behind the picture.
        c.RoundRect(l + 4, t + 3, rr - 4, t + 3 + picH, 4, Shade(f, frame == 3 ? 20 : 30));
        Stamp(c, l + 4, t + 3, px, picW, picH, dim);
        if (locked)
            Padlock(c, rr - 12, t + 3 + picH - 9, 15);
        const bool darkInk = text.r * 3 + text.g * 6 + text.b < 1000;
        const Colour shadow = darkInk ? Shade(f, 35) : Shade(f, -55);
        if (!c.Text(*ctx.fonts, "Title", size, text, label, l + 3, b - capH - 1, rr - 3, b - 2, 0,
                    frame == 3 ? nullptr : &shadow, 1, 1))
        {
            err = "cannot draw the caption";
            return false;
        }
        if (!SavePicture(c, ctx, FramePath(folder, frame), err))
            return false;
    }
    return true;
}

// The part an upgrade id of the model table adds.
int PartOfUpgrade(int id)
{
    for (int l = 0; l < 3; ++l)
        for (int o = 0; o < 3; ++o)
            for (int m = 1; m <= 6; ++m)
                if (id == HD_GetUpgradeID(m, l, o))
                    return l * 3 + o;
    for (int s = 0; s < HOUSE_NUM_UPGRADES; ++s)
    {
        if (id == HD_GetFarmUpgradeID(HOUSEMODEL_FARM_CROP, s))
            return 9 + s;
        if (id == HD_GetFarmUpgradeID(HOUSEMODEL_FARM_LIVESTOCK, s))
            return 14 + s;
    }
    return kNumParts - 1;
}

bool RenderUpgradePictures(const Record& r, Context& ctx, std::string& err)
{
    std::string folder;
    int w = 0, h = 0;
    if (!RecordPath(r, false, &folder, err) || !RecordSize(r, 100, 80, &w, &h, err))
        return false;
    for (int id = 1; id <= kNumUpgradeIds; ++id)
    {
        Canvas c(*ctx.draw, w, h);
        c.Ellipse(w / 2.0, h - 6, w * 0.46, 6, Shade(Pal("sand"), -15));
        const double u = std::min(w / 13.0, (h - 4) / 11.0);
        Part(c, PartOfUpgrade(id), w / 2.0, h - 5, u);
        if (!SavePicture(c, ctx, FramePath(folder, id), err))
            return false;
    }
    return true;
}

} // namespace

void DrawUpgradePart(Canvas& c, int id, double x, double base, double u)
{
    Part(c, PartOfUpgrade(id), x, base, u);
}

DATA_KIND(picturebuttons, RenderPictureButtons);
DATA_KIND(upgradepictures, RenderUpgradePictures);

} // namespace datagen
