// houses: the building models' pictures of one theme, in the folders the
// house image manager reads (MAPS/HOUSES/<THEME>/HOUSE<m>, set name = path):
// per model images 0-3 (town, player, town rundown, player rundown), one
// landscaping frame for the player's and for other owners' buildings, and the
// upgrade parts numbered by the model's upgrade ids. The pictures are the
// model's size and drawn centred on the plot; what they show tells the owner
// (the player's in brighter colours) and a rundown building (worn).
//
//   theme=Snow  look=snow  first=0  last=44  landscapeglow=true
//
// With landscapeglow=true each model also gets its landscaping's glow
// (LandscapeGlow/00.png). The game holds a glow opaque over the building for
// a moment, so every glow is the building itself lit up inside a narrow rim
// of the light's colour.
//
// paint: the paint images 1-8 of the upgradeable models, the walls in each
// colour, under GAME/IMAGES/HOUSES/MODELS/COMMON/HOUSE<m>/PAINT, with the
// paint's glows 1-8 (PaintGlow) and the upgrade's glow (Upgrade/00.png).
#include "tools/tvtool/data/DataLook.h"

#include <algorithm>
#include <strings.h>

#include <algorithm>
#include <cmath>

#include "game/town/House.h"
#include "game/town/HouseData.h"
#include "lib/VekFont/VekText.h"

namespace datagen
{

namespace
{

const char* const kPaints[8] = {"brown", "sky", "brick", "orange", "roof", "gold", "grass", "lake"};

struct Look
{
    bool snow = false;
    bool night = false;
};

Colour Named(const char* name, const Look& look)
{
    Colour c;
    PaletteColour(name, &c);
    return look.night ? Shade(c, -45) : c;
}

std::string ModelFolder(const std::string& root, int m)
{
    return root + "/House" + std::to_string(m);
}

// How the model's type stands: floors, and whether it is a building at all.
int Floors(int type, int w, int h)
{
    const double houseW = w * 0.7;
    int fit = (int)((h - 6 - houseW * 0.45) / (houseW * 0.42));
    int want = type == HOUSETYPE_HOTEL ? 3 : (type == HOUSETYPE_BUILDING ? 2 : 1);
    return std::max(1, std::min(want, fit));
}

// The six house models, each of its own shape: a low wide bungalow, a
// farmhouse with its porch, a tall narrow townhome, a flat-roofed modern
// house, a mansion with two wings and a palace between two towers.
void HouseModel(Canvas& c, int m, double base, int owner, bool rundown, const Look& look)
{
    struct Style
    {
        double width;
        int floors;
        const char* walls;
        const char* roof;
    };
    static const Style s_styles[7] = {{0, 0, "", ""},
                                      {0.78, 1, "cream", "roof"},
                                      {0.66, 1, "sand", "brick"},
                                      {0.46, 2, "brick", "slate"},
                                      {0.6, 2, "white", "slate"},
                                      {0.5, 2, "cream", "slate"},
                                      {0.48, 2, "white", "roof"}};
    const Style& st = s_styles[m];
    const bool player = owner == OWNER_PLAYER;
    Colour walls = Named(player ? st.walls : "ash", look);
    Colour roof = Named(look.snow ? "white" : (player ? st.roof : "slate"), look);
    if (rundown)
    {
        walls = Shade(walls, -30);
        roof = look.snow ? roof : Shade(roof, -30);
    }
    const double w = c.W() * st.width, x = c.W() / 2.0;
    int floors = st.floors;
    const double roofH = m == 4 ? 6 : w * 0.45;
    while (floors > 1 && base - w * 0.42 * floors - roofH < 2)
        --floors;
    const Colour frame = Named("ink", look), glass = Named("sky", look);
    if (m == 5)
    {
        // The mansion's wings, a floor lower, either side.
        const double ww = c.W() * 0.2, wh = w * 0.42;
        for (double wx : {x - w / 2 - ww / 2 + 2, x + w / 2 + ww / 2 - 2})
        {
            c.Rect((int)(wx - ww / 2), (int)(base - wh), (int)(wx + ww / 2), (int)base - 1,
                   Shade(walls, -35));
            c.Rect((int)(wx - ww / 2) + 1, (int)(base - wh) + 1, (int)(wx + ww / 2) - 1,
                   (int)base - 1, Shade(walls, -8));
            c.Rect((int)(wx - ww / 2) - 1, (int)(base - wh) - 3, (int)(wx + ww / 2) + 1,
                   (int)(base - wh), roof);
            c.Rect((int)(wx - ww * 0.2), (int)(base - wh * 0.7), (int)(wx + ww * 0.2),
                   (int)(base - wh * 0.3), glass);
        }
    }
    if (m == 6)
    {
        // The palace's towers with their pointed roofs.
        const double tw = c.W() * 0.16, th = w * 0.42 * floors + w * 0.2;
        for (double tx : {x - w / 2 - tw / 2 + 2, x + w / 2 + tw / 2 - 2})
        {
            c.Rect((int)(tx - tw / 2), (int)(base - th), (int)(tx + tw / 2), (int)base - 1,
                   Shade(walls, -25));
            c.Rect((int)(tx - tw / 2) + 1, (int)(base - th) + 1, (int)(tx + tw / 2) - 1,
                   (int)base - 1, Shade(walls, -6));
            c.Polygon({{tx - tw / 2 - 2, base - th},
                       {tx, base - th - tw * 1.3},
                       {tx + tw / 2 + 2, base - th}},
                      roof);
            c.Rect((int)(tx - tw * 0.2), (int)(base - th * 0.6), (int)(tx + tw * 0.2),
                   (int)(base - th * 0.4), glass);
            c.Rect((int)tx, (int)(base - th - tw * 1.3 - 5), (int)tx, (int)(base - th - tw * 1.3),
                   frame);
            c.Polygon({{tx + 1, base - th - tw * 1.3 - 5},
                       {tx + 6, base - th - tw * 1.3 - 3.5},
                       {tx + 1, base - th - tw * 1.3 - 2}},
                      Named("gold", look));
        }
    }
    if (m == 4)
    {
        // The modern house: a flat roof and wide windows.
        const double h = w * 0.42 * floors, l = x - w / 2, r = x + w / 2, top = base - h;
        c.Rect((int)l, (int)top, (int)r, (int)base - 1, Shade(walls, -35));
        c.Rect((int)l + 1, (int)top + 1, (int)r - 1, (int)base - 1, walls);
        c.Rect((int)l - 3, (int)top - 4, (int)r + 3, (int)top, Shade(roof, -10));
        for (int f = 0; f < floors; ++f)
        {
            const double wy = base - w * 0.42 * (f + 0.75);
            c.Rect((int)(l + w * 0.1), (int)wy, (int)(r - w * (f ? 0.1 : 0.35)),
                   (int)(wy + w * 0.2), frame);
            c.Rect((int)(l + w * 0.1) + 1, (int)wy + 1, (int)(r - w * (f ? 0.1 : 0.35)) - 1,
                   (int)(wy + w * 0.2) - 1, glass);
        }
        c.Rect((int)(r - w * 0.25), (int)(base - w * 0.3), (int)(r - w * 0.1), (int)base - 1,
               Named("darkwood", look));
        return;
    }
    House(c, x, base, w, floors, walls, roof, rundown);
    if (m == 2)
    {
        // The farmhouse's porch along its front.
        const double l = x - w * 0.5, r = x + w * 0.5, ph = w * 0.2;
        c.Rect((int)(l - 2), (int)(base - ph - 3), (int)(r + 2), (int)(base - ph), roof);
        for (double px = l; px <= r; px += w / 4)
            c.Rect((int)px, (int)(base - ph), (int)px + 1, (int)base - 1, Named("white", look));
    }
}

// Models the town's rules never name, by their numbers in the model table.
enum
{
    kPlayPark = 23,
    kPicnicPark = 24,
    kZenPark = 25,
    kFormalPark = 26,
    kGarden = 34,
    kTheatre = 35,
    kAbbey = 36,
    kCarpenter = 44,
};

// The parks of the town and the services, buildings, parks and farms of the
// construct menus, each of its own shape, standing on base in a box 1.6 times
// as wide as high in the middle of the canvas: false for the other models.
bool Landmark(Canvas& c, int m, double base, int owner, bool rundown, const Look& look)
{
    const bool player = owner == OWNER_PLAYER;
    auto col = [&](const char* mine, const char* town = "ash")
    {
        Colour k = Named(player ? mine : town, look);
        return rundown ? Shade(k, -30) : k;
    };
    const Colour ink = Named("ink", look), glass = Named("sky", look);
    const Colour roof = look.snow ? Named("white", look) : col("roof", "slate");
    const Colour leaf = col("forest", "forest"), dark = Named("darkwood", look);
    const Colour stone = col("stone", "stone");
    const double w = std::min(c.W() * 0.9, (base - 2) * 1.6), h = w / 1.6;
    const double x0 = c.W() / 2.0 - w / 2;
    auto X = [&](double f) { return x0 + w * f; };
    auto Y = [&](double f) { return base - h * f; }; // f up from the ground
    auto box = [&](double l, double b, double r, double t, Colour k)
    { c.Rect((int)X(l), (int)Y(t), (int)X(r) - 1, (int)Y(b) - 1, k); };
    auto gable = [&](double l, double r, double b, double t, Colour k) {
        c.Polygon({{X(l), Y(b)}, {X((l + r) / 2), Y(t)}, {X(r), Y(b)}}, k);
    };
    auto tree = [&](double x, double size, Colour k)
    {
        box(x - 0.015, 0, x + 0.015, size * 0.5, dark);
        c.Ellipse(X(x), Y(size * 0.62), w * size * 0.2, h * size * 0.32, k);
        if (look.snow)
            c.Ellipse(X(x), Y(size * 0.85), w * size * 0.13, h * size * 0.1, Named("white", look));
    };
    const double line = std::max(1.0, w * 0.02);
    switch (m)
    {
    case HOUSEMODEL_WINDMILL:
        // A tapering tower under its cap, four sails round the hub.
        c.Polygon({{X(0.38), Y(0)}, {X(0.43), Y(0.58)}, {X(0.57), Y(0.58)}, {X(0.62), Y(0)}},
                  col("cream"));
        gable(0.4, 0.6, 0.58, 0.72, roof);
        box(0.47, 0, 0.53, 0.2, dark);
        for (int i = 0; i < 4; ++i)
        {
            const double a = 0.5 + i * 1.5708;
            c.Line(X(0.5), Y(0.62), X(0.5) + std::cos(a) * h * 0.36,
                   Y(0.62) - std::sin(a) * h * 0.36, std::max(1.5, w * 0.05), col("wood", "stone"));
        }
        c.Ellipse(X(0.5), Y(0.62), line * 1.5, line * 1.5, ink);
        return true;
    case HOUSEMODEL_WELL:
        // A round stone well under a little roof on two posts, a bucket.
        box(0.3, 0, 0.7, 0.32, stone);
        c.Ellipse(X(0.5), Y(0.32), w * 0.2, h * 0.07, Shade(stone, -25));
        box(0.32, 0.3, 0.35, 0.78, dark);
        box(0.65, 0.3, 0.68, 0.78, dark);
        gable(0.24, 0.76, 0.74, 0.98, roof);
        c.Line(X(0.5), Y(0.74), X(0.5), Y(0.5), 1, ink);
        box(0.46, 0.38, 0.54, 0.5, col("wood", "stone"));
        return true;
    case HOUSEMODEL_APOTHECARY:
        // A narrow shop with a big green cross over its door.
        box(0.25, 0, 0.75, 0.6, col("cream"));
        gable(0.2, 0.8, 0.58, 0.92, roof);
        box(0.43, 0, 0.57, 0.26, dark);
        box(0.31, 0.3, 0.69, 0.46, col("grass", "stone"));
        box(0.44, 0.22, 0.56, 0.54, col("grass", "stone"));
        return true;
    case HOUSEMODEL_BLACKSMITH:
        // A low forge glowing in its open front, a tall chimney, an anvil.
        box(0.1, 0, 0.72, 0.46, col("brick"));
        c.Polygon({{X(0.06), Y(0.44)}, {X(0.14), Y(0.62)}, {X(0.76), Y(0.62)}, {X(0.76), Y(0.44)}},
                  roof);
        box(0.58, 0.5, 0.7, 0.94, Shade(stone, -20));
        c.Ellipse(X(0.7), Y(0.98), w * 0.06, h * 0.05, Named("white", look));
        box(0.18, 0, 0.44, 0.32, ink);
        box(0.21, 0, 0.41, 0.2, col("orange", "stone"));
        box(0.8, 0.1, 0.95, 0.2, ink);
        box(0.85, 0, 0.9, 0.1, ink);
        return true;
    case kCarpenter:
        // A timber workshop and a stack of planks beside it.
        box(0.08, 0, 0.6, 0.5, col("wood"));
        gable(0.04, 0.64, 0.48, 0.8, roof);
        box(0.26, 0, 0.42, 0.32, dark);
        for (int i = 0; i < 4; ++i)
            box(0.64 + i * 0.015, i * 0.12, 0.96 - i * 0.015, i * 0.12 + 0.1,
                i % 2 ? col("sand") : Shade(col("sand"), -20));
        return true;
    case HOUSEMODEL_MARKETPLACE:
        // Three stalls under striped awnings.
        for (int i = 0; i < 3; ++i)
        {
            const double l = 0.04 + i * 0.32, r = l + 0.28;
            static const char* const kStripes[3] = {"brick", "grass", "lake"};
            box(l + 0.02, 0, l + 0.04, 0.6, dark);
            box(r - 0.04, 0, r - 0.02, 0.6, dark);
            box(l, 0, r, 0.28, col("sand"));
            for (int k = 0; k < 4; ++k)
                box(l + k * 0.07, 0.56, l + (k + 1) * 0.07, 0.76,
                    k % 2 ? col("cream", "white") : col(kStripes[i]));
        }
        return true;
    case HOUSEMODEL_WORKSHOP:
        // A hall under a saw-tooth roof, a row of windows, a chimney stack.
        box(0.08, 0, 0.88, 0.5, col("orange"));
        for (int i = 0; i < 4; ++i)
            c.Polygon({{X(0.08 + i * 0.2), Y(0.5)},
                       {X(0.08 + i * 0.2), Y(0.72)},
                       {X(0.28 + i * 0.2), Y(0.5)}},
                      roof);
        for (int i = 0; i < 4; ++i)
            box(0.13 + i * 0.19, 0.22, 0.23 + i * 0.19, 0.38, glass);
        box(0.88, 0, 0.95, 0.95, Shade(stone, -20));
        return true;
    case HOUSEMODEL_STONEMASON:
        // A hut and a pyramid of cut stone blocks.
        box(0.04, 0, 0.36, 0.42, col("sand"));
        gable(0.0, 0.4, 0.4, 0.66, roof);
        box(0.15, 0, 0.25, 0.26, dark);
        for (int row = 0; row < 3; ++row)
            for (int k = 0; k < 3 - row; ++k)
            {
                const double l = 0.44 + row * 0.085 + k * 0.17, b = row * 0.24;
                box(l, b, l + 0.16, b + 0.22, Shade(stone, -30));
                box(l + 0.01, b + 0.02, l + 0.15, b + 0.2, stone);
            }
        return true;
    case HOUSEMODEL_QUARRY:
        // A grey cliff cut in steps, a cart of stone at its foot.
        c.Polygon({{X(0.0), Y(0)},
                   {X(0.1), Y(0.7)},
                   {X(0.35), Y(0.9)},
                   {X(0.62), Y(0.68)},
                   {X(0.86), Y(0.82)},
                   {X(1.0), Y(0)}},
                  Shade(stone, -15));
        for (int i = 1; i <= 3; ++i)
            c.Line(X(0.1 + i * 0.08), Y(i * 0.2), X(0.9 - i * 0.06), Y(i * 0.2), line,
                   Shade(stone, -40));
        box(0.38, 0.06, 0.62, 0.22, col("wood", "darkwood"));
        c.Ellipse(X(0.43), Y(0.05), w * 0.03, w * 0.03, ink);
        c.Ellipse(X(0.57), Y(0.05), w * 0.03, w * 0.03, ink);
        return true;
    case HOUSEMODEL_TAXOFFICE:
    case HOUSEMODEL_BANK:
    {
        // A hall of columns under a pediment (the bank's with a gold coin).
        const Colour walls = col(m == HOUSEMODEL_BANK ? "cream" : "white");
        box(0.1, 0, 0.9, 0.08, Shade(walls, -25));
        box(0.16, 0.08, 0.84, 0.56, Shade(walls, -35));
        for (int i = 0; i < 5; ++i)
            box(0.18 + i * 0.14, 0.08, 0.24 + i * 0.14, 0.56, walls);
        box(0.12, 0.56, 0.88, 0.64, walls);
        gable(0.1, 0.9, 0.64, 0.92, m == HOUSEMODEL_BANK ? col("gold", "stone") : roof);
        if (m == HOUSEMODEL_BANK)
            c.Ellipse(X(0.5), Y(0.74), w * 0.05, w * 0.05, walls);
        return true;
    }
    case HOUSEMODEL_PUB:
        // A timbered inn with its sign on a bracket, a table under a shade.
        box(0.1, 0, 0.62, 0.56, col("cream"));
        for (double x : {0.1, 0.27, 0.44, 0.6})
            box(x, 0, x + 0.02, 0.56, dark);
        box(0.1, 0.28, 0.62, 0.31, dark);
        gable(0.06, 0.66, 0.54, 0.86, roof);
        box(0.3, 0, 0.42, 0.24, dark);
        box(0.62, 0.46, 0.74, 0.48, ink);
        box(0.66, 0.28, 0.76, 0.45, col("gold", "stone"));
        c.Polygon({{X(0.76), Y(0.42)}, {X(0.87), Y(0.56)}, {X(0.98), Y(0.42)}}, col("brick"));
        box(0.865, 0, 0.875, 0.42, ink);
        box(0.8, 0.16, 0.95, 0.2, col("wood", "stone"));
        return true;
    case kGarden:
        // Hedged beds of flowers either side of a rose arch.
        c.Ellipse(X(0.5), Y(0.03), w * 0.5, h * 0.06, col("grass", "grass"));
        for (double l : {0.02, 0.66})
        {
            c.RoundRect((int)X(l), (int)Y(0.34), (int)X(l + 0.32), (int)Y(0), (int)(h * 0.1), leaf);
            for (int k = 0; k < 4; ++k)
                c.Ellipse(X(l + 0.05 + k * 0.075), Y(0.3), w * 0.022, w * 0.022,
                          col(k % 2 ? "gold" : "brick", "stone"));
        }
        c.Line(X(0.38), Y(0), X(0.38), Y(0.6), line * 1.5, leaf);
        c.Line(X(0.62), Y(0), X(0.62), Y(0.6), line * 1.5, leaf);
        c.Ellipse(X(0.5), Y(0.6), w * 0.12, h * 0.16, leaf);
        c.Ellipse(X(0.5), Y(0.58), w * 0.09, h * 0.1, Named("grass", look));
        for (int k = 0; k < 3; ++k)
            c.Ellipse(X(0.42 + k * 0.08), Y(0.72), w * 0.02, w * 0.02, col("brick", "stone"));
        return true;
    case kTheatre:
        // A tall front with a round top, its stage's red curtain, gold masks.
        box(0.2, 0, 0.8, 0.66, col("cream"));
        c.Ellipse(X(0.5), Y(0.66), w * 0.3, h * 0.18, col("cream"));
        c.Ellipse(X(0.5), Y(0.4), w * 0.2, h * 0.3, Named("ink", look));
        box(0.3, 0, 0.7, 0.4, ink);
        box(0.32, 0, 0.49, 0.5, col("brick"));
        box(0.51, 0, 0.68, 0.5, col("brick"));
        c.Ellipse(X(0.42), Y(0.7), w * 0.035, w * 0.035, col("gold", "stone"));
        c.Ellipse(X(0.58), Y(0.7), w * 0.035, w * 0.035, col("gold", "stone"));
        return true;
    case kAbbey:
        // A stone church: a steep roof over the nave, a tower with its spire.
        box(0.1, 0, 0.6, 0.46, col("stone", "ash"));
        gable(0.06, 0.64, 0.44, 0.72, roof);
        box(0.6, 0, 0.8, 0.7, Shade(col("stone", "ash"), -12));
        gable(0.58, 0.82, 0.7, 1.0, roof);
        for (double x : {0.2, 0.35, 0.5})
        {
            box(x - 0.03, 0.12, x + 0.03, 0.32, glass);
            c.Ellipse(X(x), Y(0.32), w * 0.03, w * 0.03, glass);
        }
        box(0.66, 0, 0.74, 0.26, dark);
        c.Ellipse(X(0.7), Y(0.5), w * 0.04, w * 0.04, col("gold", "ink"));
        return true;
    case kPlayPark:
        // Trees round a swing.
        tree(0.15, 0.8, leaf);
        tree(0.85, 0.7, leaf);
        c.Line(X(0.35), Y(0), X(0.42), Y(0.6), line, col("brick"));
        c.Line(X(0.65), Y(0), X(0.58), Y(0.6), line, col("brick"));
        box(0.4, 0.58, 0.6, 0.62, col("brick"));
        c.Line(X(0.48), Y(0.58), X(0.48), Y(0.2), 1, ink);
        c.Line(X(0.54), Y(0.58), X(0.54), Y(0.2), 1, ink);
        box(0.46, 0.18, 0.56, 0.22, col("wood"));
        return true;
    case kPicnicPark:
        // Trees over a picnic table.
        tree(0.2, 0.95, leaf);
        tree(0.8, 0.85, leaf);
        box(0.36, 0.2, 0.64, 0.26, col("wood"));
        box(0.38, 0, 0.41, 0.2, dark);
        box(0.59, 0, 0.62, 0.2, dark);
        return true;
    case kZenPark:
        // A pond, round stones and one pine.
        c.Ellipse(X(0.38), Y(0.08), w * 0.3, h * 0.1, col("lake", "lake"));
        c.Ellipse(X(0.72), Y(0.1), w * 0.08, h * 0.1, stone);
        c.Ellipse(X(0.84), Y(0.06), w * 0.05, h * 0.06, Shade(stone, -20));
        c.Polygon({{X(0.6), Y(0.2)}, {X(0.7), Y(0.9)}, {X(0.8), Y(0.2)}}, leaf);
        return true;
    case kFormalPark:
        // A fountain between clipped cones.
        c.Ellipse(X(0.5), Y(0.08), w * 0.22, h * 0.08, stone);
        c.Ellipse(X(0.5), Y(0.1), w * 0.17, h * 0.05, col("lake", "lake"));
        box(0.48, 0.1, 0.52, 0.5, stone);
        c.Ellipse(X(0.5), Y(0.55), w * 0.05, h * 0.08, col("sky", "lake"));
        for (double x : {0.12, 0.88})
            c.Polygon({{X(x - 0.07), Y(0)}, {X(x), Y(0.85)}, {X(x + 0.07), Y(0)}}, leaf);
        return true;
    case HOUSEMODEL_FARM_CROP:
        // A small barn beside furrowed fields.
        for (int i = 0; i < 4; ++i)
            box(0.36, i * 0.1, 0.98, i * 0.1 + 0.06, col(i % 2 ? "grass" : "gold", "stone"));
        box(0.04, 0, 0.32, 0.48, col("brick"));
        gable(0.0, 0.36, 0.46, 0.72, roof);
        box(0.12, 0, 0.24, 0.3, dark);
        return true;
    case HOUSEMODEL_FARM_LIVESTOCK:
        // A red barn with its silo behind a paddock fence.
        box(0.6, 0, 0.72, 0.82, stone);
        c.Ellipse(X(0.66), Y(0.82), w * 0.06, h * 0.06, roof);
        box(0.12, 0, 0.58, 0.52, col("brick"));
        c.Polygon({{X(0.08), Y(0.5)}, {X(0.2), Y(0.76)}, {X(0.5), Y(0.76)}, {X(0.62), Y(0.5)}},
                  roof);
        box(0.27, 0, 0.43, 0.32, col("white"));
        for (double x = 0.74; x < 0.99; x += 0.08)
            box(x, 0, x + 0.02, 0.24, col("wood"));
        box(0.74, 0.16, 0.98, 0.19, col("wood"));
        return true;
    default: return false;
    }
}

// One standing building: its owner's colours, worn when rundown.
void Building(Canvas& c, int m, int owner, bool rundown, const Look& look)
{
    const int type = CHouse::GetType(m);
    const double base = c.H() - 4;
    Colour ground = Named(look.snow ? "white" : "sand", look);
    c.Ellipse(c.W() / 2.0, base, c.W() * 0.46, 5, Shade(ground, -15));
    if (type == HOUSETYPE_LOT)
    {
        // A fenced lot.
        Colour post = Named("wood", look);
        for (int x = 6; x < c.W() - 6; x += 10)
            c.Rect(x, (int)base - 14, x + 2, (int)base, post);
        c.Rect(6, (int)base - 10, c.W() - 7, (int)base - 9, post);
        return;
    }
    if (Landmark(c, m, base, owner, rundown, look))
        return;
    if (type == HOUSETYPE_PARK)
    {
        Colour leaf = Named(rundown ? "stone" : "forest", look);
        for (int i = 0; i < 3; ++i)
        {
            double x = c.W() * (0.25 + 0.25 * i), r = c.W() * 0.13;
            c.Rect((int)x - 2, (int)(base - r), (int)x + 2, (int)base, Named("darkwood", look));
            c.Ellipse(x, base - r * 1.6, r, r, leaf);
            if (look.snow)
                c.Ellipse(x, base - r * 2.2, r * 0.7, r * 0.35, Named("white", look));
        }
        return;
    }
    static const char* const s_walls[HOUSETYPE_NUM] = {"cream", "cream", "brick", "orange",
                                                       "grass", "stone", "sand",  "wood"};
    Colour walls = Named(owner == OWNER_PLAYER ? s_walls[type] : "ash", look);
    Colour roof = Named(look.snow ? "white" : (owner == OWNER_PLAYER ? "roof" : "slate"), look);
    if (rundown)
    {
        walls = Shade(walls, -30);
        roof = look.snow ? roof : Shade(roof, -30);
    }
    if (type == HOUSETYPE_HOUSE && m >= 1 && m <= 6)
    {
        HouseModel(c, m, base, owner, rundown, look);
        return;
    }
    House(c, c.W() / 2.0, base, c.W() * 0.7, Floors(type, c.W(), c.H()), walls, roof, rundown);
}

// The upgrade ids of a model: three levels of three options for the houses
// and hotels, five slots for the farms, none for the rest.
std::vector<int> UpgradeIds(int m)
{
    std::vector<int> ids;
    const int type = CHouse::GetType(m);
    if (type == HOUSETYPE_FARM)
        for (int s = 0; s < HOUSE_NUM_UPGRADES; ++s)
            ids.push_back(HD_GetFarmUpgradeID(m, s));
    else if (type == HOUSETYPE_HOUSE || type == HOUSETYPE_HOTEL)
        for (int l = 0; l < 3; ++l)
            for (int o = 0; o < 3; ++o)
                ids.push_back(HD_GetUpgradeID(m, l, o));
    return ids;
}

bool Size(int m, int* w, int* h)
{
    int offset = 0;
    HD_GetModelRectInfo(m, *w, *h, offset);
    return *w > 0 && *h > 0;
}

// A building lit up: drawn by draw, brightened towards the light's colour,
// inside a rim of that light a few pixels wide that follows its outline. The
// game draws a glow opaque at its height, so the light keeps to the
// building rather than filling the picture.
template <class DrawFn>
void Glowing(CDirectDrawMgr& mgr, Canvas& c, Colour light, DrawFn draw)
{
    const int w = c.W(), h = c.H();
    Canvas shape(mgr, w, h);
    draw(shape);
    std::vector<uint8_t> px;
    if (!shape.Pixels(px))
        return;
    const int rim = std::max(2, w / 40);
    const Colour halo = Shade(light, 45);
    std::vector<uint8_t> out(px.size(), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            uint8_t* o = &out[4 * (y * w + x)];
            const uint8_t* i = &px[4 * (y * w + x)];
            if (i[3])
            {
                // The building itself, a third of the way to the light.
                const uint8_t k[3] = {light.r, light.g, light.b};
                for (int ch = 0; ch < 3; ++ch)
                    o[ch] = (uint8_t)((i[ch] * 2 + k[ch]) / 3);
                o[3] = 255;
                continue;
            }
            bool near = false;
            for (int dy = -rim; dy <= rim && !near; ++dy)
                for (int dx = -rim; dx <= rim && !near; ++dx)
                {
                    const int xx = x + dx, yy = y + dy;
                    near = xx >= 0 && yy >= 0 && xx < w && yy < h &&
                           dx * dx + dy * dy <= rim * rim && px[4 * (yy * w + xx) + 3];
                }
            if (near)
            {
                o[0] = halo.r;
                o[1] = halo.g;
                o[2] = halo.b;
                o[3] = 255;
            }
        }
    Stamp(c, 0, 0, out, w, h);
}

bool RenderHouses(const Record& r, Context& ctx, std::string& err)
{
    std::string theme = r.Str("theme"), lookName = r.Str("look", "day");
    const bool bLandscapeGlow = !strcasecmp(r.Str("landscapeglow", "false").c_str(), "true");
    int first = 0, last = 0;
    if (!r.Int("first", 0, 0, HOUSEMODEL_NUM - 1, &first, err) ||
        !r.Int("last", HOUSEMODEL_NUM - 1, 0, HOUSEMODEL_NUM - 1, &last, err))
        return false;
    if (theme.empty() ||
        theme.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") !=
            std::string::npos)
    {
        err = "houses need theme=LETTERS";
        return false;
    }
    Look look;
    look.snow = !strcasecmp(lookName.c_str(), "snow");
    look.night = !strcasecmp(lookName.c_str(), "night");
    if (!look.snow && !look.night && strcasecmp(lookName.c_str(), "day"))
    {
        err = "look=" + lookName + " is not day, snow or night";
        return false;
    }
    const std::string root = "maps/houses/" + theme;
    for (int m = first; m <= last; ++m)
    {
        int w = 0, h = 0;
        if (!Size(m, &w, &h))
            continue;
        const std::string folder = ModelFolder(root, m);
        for (int i = 0; i < 4; ++i)
        {
            const int owner = i % 2;
            const bool rundown = i >= 2;
            Canvas c(*ctx.draw, w, h);
            Building(c, m, owner, rundown, look);
            if (!SavePicture(c, ctx, FramePath(folder, i), err))
                return false;
        }
        // Landscaping: a bed along the front, in flower for the player.
        for (int player = 1; player >= 0; --player)
        {
            Canvas c(*ctx.draw, w, h);
            for (double x = w * 0.12; x < w * 0.9; x += w * 0.13)
            {
                c.Ellipse(x, h - 6, w * 0.07, 5, Named(look.snow ? "ash" : "forest", look));
                if (player)
                    c.Ellipse(x, h - 9, 2, 2, Named("gold", look));
            }
            if (!SavePicture(c, ctx,
                             FramePath(folder + (player ? "/Landscape" : "/Landscape/None"), 0),
                             err))
                return false;
        }
        if (bLandscapeGlow)
        {
            Canvas c(*ctx.draw, w, h);
            Glowing(*ctx.draw, c, Named("grass", look),
                    [&](Canvas& s) { Building(s, m, 1, false, look); });
            if (!SavePicture(c, ctx, FramePath(folder + "/LandscapeGlow", 0), err))
                return false;
        }
        // Upgrade parts: a pennant on a pole, placed by the id.
        for (int id : UpgradeIds(m))
        {
            for (int player = 1; player >= 0; --player)
            {
                Canvas c(*ctx.draw, w, h);
                const double x = w * (0.2 + 0.3 * (id % 3)), top = 4 + 6 * (id / 3 % 3);
                c.Rect((int)x, (int)top, (int)x + 1, (int)top + 24, Named("darkwood", look));
                Colour flag = Named(player ? "gold" : "stone", look);
                c.Polygon({{x + 2, top}, {x + 20, top + 6}, {x + 2, top + 12}}, flag);
                const std::string parts = folder + (player ? "/UpgradePart" : "/UpgradePart/None");
                if (!SavePicture(c, ctx, FramePath(parts, id), err))
                    return false;
            }
        }
    }
    return true;
}

// houseportraits: the bar plate's picture of each model, the building itself
// in the town's colours (frame 0) and the player's (frame 1); a house with its
// third upgrade is shown with what that upgrade added beside it, framed by
// the upgrade's id, in the player's colours (Upgrades) and the town's
// (Upgrades/None):
//
//   path=GAME/IMAGES/BAR/HOUSES/MODELS  size=100,80  first=0  last=44
//
// makes GAME/IMAGES/BAR/HOUSES/MODELS/HOUSE<m>/00.png and 01.png, and for a
// house HOUSE<m>/Upgrades/<id>.png and HOUSE<m>/Upgrades/None/<id>.png.
bool RenderHousePortraits(const Record& r, Context& ctx, std::string& err)
{
    std::string root;
    int first = 0, last = 0, w = 0, h = 0;
    if (!RecordPath(r, false, &root, err) || !RecordSize(r, 100, 80, &w, &h, err) ||
        !r.Int("first", 0, 0, HOUSEMODEL_NUM - 1, &first, err) ||
        !r.Int("last", HOUSEMODEL_NUM - 1, 0, HOUSEMODEL_NUM - 1, &last, err))
        return false;
    for (int m = first; m <= last; ++m)
        for (int owner = 0; owner < 2; ++owner)
        {
            const std::string folder = root + "/HOUSE" + std::to_string(m);
            Canvas c(*ctx.draw, w, h);
            Building(c, m, owner, false, Look());
            if (!SavePicture(c, ctx, FramePath(folder, owner), err))
                return false;
            if (CHouse::GetType(m) != HOUSETYPE_HOUSE)
                continue;
            // The house a little smaller on the left, the third upgrade's
            // part on the right, standing on one ground.
            const int bw = w * 2 / 3, pw = w / 2, ph = h * 4 / 5;
            Canvas house(*ctx.draw, bw, h);
            Building(house, m, owner, false, Look());
            std::vector<uint8_t> housePx;
            if (!house.Pixels(housePx))
            {
                err = "cannot read the house's picture";
                return false;
            }
            for (int o = 0; o < 3; ++o)
            {
                const int id = HD_GetUpgradeID(m, 2, o);
                Canvas part(*ctx.draw, pw, ph);
                DrawUpgradePart(part, id, pw / 2.0, ph - 1, std::min(pw / 12.0, ph / 10.5));
                std::vector<uint8_t> partPx;
                if (!part.Pixels(partPx))
                {
                    err = "cannot read the upgrade's picture";
                    return false;
                }
                Canvas u(*ctx.draw, w, h);
                u.Ellipse(w / 2.0, h - 4, w * 0.48, 5, Shade(Named("sand", Look()), -15));
                Stamp(u, 0, 0, housePx, bw, h);
                // The town's houses are grey: so is what was added to them.
                Stamp(u, w - pw, h - 3 - ph, partPx, pw, ph, owner == OWNER_PLAYER ? 0 : 0.45);
                const std::string set =
                    folder + (owner == OWNER_PLAYER ? "/Upgrades" : "/Upgrades/None");
                if (!SavePicture(u, ctx, FramePath(set, id), err))
                    return false;
            }
        }
    return true;
}

bool RenderPaint(const Record& r, Context& ctx, std::string& err)
{
    const std::string root = "GAME/IMAGES/HOUSES/MODELS/COMMON";
    for (int m = 0; m < HOUSEMODEL_NUM; ++m)
    {
        const int type = CHouse::GetType(m);
        int w = 0, h = 0;
        if ((type != HOUSETYPE_HOUSE && type != HOUSETYPE_HOTEL) || !Size(m, &w, &h))
            continue;
        for (int colour = 1; colour <= 8; ++colour)
        {
            auto painted = [&](Canvas& c)
            {
                House(c, w / 2.0, h - 4, w * 0.7, Floors(type, w, h),
                      Named(kPaints[colour - 1], Look()), Named("roof", Look()), false);
            };
            Canvas c(*ctx.draw, w, h);
            painted(c);
            if (!SavePicture(c, ctx, FramePath(ModelFolder(root, m) + "/Paint", colour), err))
                return false;
            Canvas glow(*ctx.draw, w, h);
            Glowing(*ctx.draw, glow, Named(kPaints[colour - 1], Look()), painted);
            if (!SavePicture(glow, ctx, FramePath(ModelFolder(root, m) + "/PaintGlow", colour),
                             err))
                return false;
        }
        Canvas glow(*ctx.draw, w, h);
        Glowing(*ctx.draw, glow, Named("gold", Look()),
                [&](Canvas& s) { Building(s, m, 1, false, Look()); });
        if (!SavePicture(glow, ctx, FramePath(ModelFolder(root, m) + "/Upgrade", 0), err))
            return false;
    }
    return true;
}

} // namespace

void DrawModel(Canvas& c, int m, int owner)
{
    Building(c, m, owner, false, Look());
}

DATA_KIND(houses, RenderHouses);
DATA_KIND(paint, RenderPaint);
DATA_KIND(houseportraits, RenderHousePortraits);

} // namespace datagen
