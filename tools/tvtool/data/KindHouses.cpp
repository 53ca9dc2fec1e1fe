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
// (LandscapeGlow/00.png), a soft light over the front.
//
// paint: the paint images 1-8 of the upgradeable models, the walls in each
// colour, under GAME/IMAGES/HOUSES/MODELS/COMMON/HOUSE<m>/PAINT, with the
// paint's glows 1-8 (PaintGlow) and the upgrade's glow (Upgrade/00.png).
#include "tools/tvtool/data/DataLook.h"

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
// in the town's colours (frame 0) and the player's (frame 1):
//
//   path=GAME/IMAGES/BAR/HOUSES/MODELS  size=100,80  first=0  last=44
//
// makes GAME/IMAGES/BAR/HOUSES/MODELS/HOUSE<m>/00.png and 01.png.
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
            Canvas c(*ctx.draw, w, h);
            Building(c, m, owner, false, Look());
            if (!SavePicture(c, ctx, FramePath(root + "/HOUSE" + std::to_string(m), owner), err))
                return false;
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
            Canvas c(*ctx.draw, w, h);
            House(c, w / 2.0, h - 4, w * 0.7, Floors(type, w, h),
                  Named(kPaints[colour - 1], Look()), Named("roof", Look()), false);
            if (!SavePicture(c, ctx, FramePath(ModelFolder(root, m) + "/Paint", colour), err))
                return false;
            Canvas glow(*ctx.draw, w, h);
            SoftGlow(glow, Named(kPaints[colour - 1], Look()));
            if (!SavePicture(glow, ctx, FramePath(ModelFolder(root, m) + "/PaintGlow", colour),
                             err))
                return false;
        }
        Canvas glow(*ctx.draw, w, h);
        SoftGlow(glow, Named("gold", Look()));
        if (!SavePicture(glow, ctx, FramePath(ModelFolder(root, m) + "/Upgrade", 0), err))
            return false;
    }
    return true;
}

} // namespace

DATA_KIND(houses, RenderHouses);
DATA_KIND(paint, RenderPaint);
DATA_KIND(houseportraits, RenderHousePortraits);

} // namespace datagen
