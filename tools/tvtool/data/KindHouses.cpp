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
// (LandscapeGlow/00.png), a soft light over the front. The game holds a glow
// opaque over the building for a moment, so every glow shows the building
// standing in its light.
//
// paint: the paint images 1-8 of the upgradeable models, the walls in each
// colour, under GAME/IMAGES/HOUSES/MODELS/COMMON/HOUSE<m>/PAINT, with the
// paint's glows 1-8 (PaintGlow) and the upgrade's glow (Upgrade/00.png).
#include "tools/tvtool/data/DataLook.h"

#include <algorithm>
#include <strings.h>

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
            SoftGlow(c, Named("grass", look));
            Building(c, m, 1, false, look);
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
            SoftGlow(glow, Named(kPaints[colour - 1], Look()));
            painted(glow);
            if (!SavePicture(glow, ctx, FramePath(ModelFolder(root, m) + "/PaintGlow", colour),
                             err))
                return false;
        }
        Canvas glow(*ctx.draw, w, h);
        SoftGlow(glow, Named("gold", Look()));
        Building(glow, m, 1, false, Look());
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
