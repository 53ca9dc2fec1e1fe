// housejobs: the job frames of a theme's building models, the model's size and
// drawn centred on the plot like its picture:
// Construct/01-08 (the building rising out of its scaffold), Demolish/01-08
// (rubble sinking), Restore/01-08 (a worn front mended from the left) and
// Ani/01-04 (smoke curling from the roof; clear for a lot or a park). Models in skip= are left out;
// sets= names the sets to make (all four when missing).
//
//   theme=Snow  look=day|snow  first=0  last=44  skip=1,2,3  sets=Restore
#include "tools/tvtool/data/DataLook.h"

#include <algorithm>
#include <cctype>
#include <strings.h>

#include "game/town/House.h"
#include "game/town/HouseData.h"

namespace datagen
{

namespace
{

const Colour kKey = {255, 0, 255};

int Floors(int type, int w, int h)
{
    const double houseW = w * 0.7;
    const int fit = (int)((h - 6 - houseW * 0.45) / (houseW * 0.42));
    const int want = type == HOUSETYPE_HOTEL ? 3 : (type == HOUSETYPE_BUILDING ? 2 : 1);
    return std::max(1, std::min(want, fit));
}

void Building(Canvas& c, int m, bool snow, bool worn)
{
    const int type = CHouse::GetType(m);
    House(c, c.W() / 2.0, c.H() - 4, c.W() * 0.7, Floors(type, c.W(), c.H()),
          Pal(type == HOUSETYPE_PARK ? "forest" : "cream"), Pal(snow ? "white" : "roof"), worn);
}

bool Construct(Canvas& c, int m, bool snow, int i)
{
    // The part above the rising line is still scaffold.
    Building(c, m, snow, false);
    const int top = c.H() - 4 - (c.H() - 8) * (i + 1) / 8;
    c.Rect(0, 0, c.W() - 1, top, kKey);
    for (int x = 4; x < c.W() - 4; x += 12)
        c.Rect(x, std::max(0, top - 10), x + 1, c.H() - 4, Pal("wood"));
    c.Rect(2, std::max(0, top - 10), c.W() - 3, std::max(1, top - 9), Pal("wood"));
    return true;
}

bool Demolish(Canvas& c, int, bool snow, int i)
{
    const double base = c.H() - 4, full = c.H() * 0.5;
    const double pile = full * (8 - i) / 8.0;
    c.Ellipse(c.W() / 2.0, base - pile / 2, c.W() * 0.4, std::max(2.0, pile / 2),
              Pal(snow ? "ash" : "stone"));
    for (int k = 0; k < 5; ++k)
        c.Rect((int)(c.W() * (0.15 + 0.15 * k)), (int)(base - pile * 0.6),
               (int)(c.W() * (0.2 + 0.15 * k)), (int)(base - pile * 0.4), Pal("brick"));
    return true;
}

bool Restore(Canvas& c, int m, bool snow, int i)
{
    Building(c, m, snow, true);
    // Mended from the left: the new front covers more each frame.
    const int edge = c.W() * (i + 1) / 8;
    c.Rect(0, c.H() - 12, edge, c.H() - 8, Pal("gold"));
    return true;
}

bool Ani(Canvas& c, int model, bool, int i)
{
    // An empty lot and a park have no roof to smoke from: their loop is clear.
    const HouseData_struct* data = HD_GetDataStructFromModel(model);
    if (model == HOUSEMODEL_LOT || !data || data->nType == HOUSETYPE_PARK)
        return true;
    const double x = c.W() * 0.62, y = c.H() * 0.25 - 5 * i;
    c.Ellipse(x + (i % 2 ? 3 : -3), y, 5 + i, 4 + i, Pal("ash"));
    return true;
}

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
}

struct Set
{
    const char* pFolder;
    int nCount;
    bool (*pfn)(Canvas&, int, bool, int);
};

const Set kSets[] = {
    {"Construct", 8, Construct},
    {"Demolish", 8, Demolish},
    {"Restore", 8, Restore},
    {"Ani", 4, Ani},
};

bool RenderHouseJobs(const Record& r, Context& ctx, std::string& err)
{
    std::string theme = r.Str("theme"), lookName = r.Str("look", "day");
    int first = 0, last = 0;
    std::vector<int> skip;
    if (!r.Int("first", 0, 0, HOUSEMODEL_NUM - 1, &first, err) ||
        !r.Int("last", HOUSEMODEL_NUM - 1, 0, HOUSEMODEL_NUM - 1, &last, err) ||
        !r.Ints("skip", 0, &skip, err))
        return false;
    if (theme.empty() ||
        theme.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") !=
            std::string::npos)
    {
        err = "housejobs need theme=LETTERS";
        return false;
    }
    std::string sets = "," + r.Str("sets", "Construct,Demolish,Restore,Ani") + ",";
    std::transform(sets.begin(), sets.end(), sets.begin(), ::toupper);
    const bool snow = !strcasecmp(lookName.c_str(), "snow");
    if (!snow && strcasecmp(lookName.c_str(), "day"))
    {
        err = "look=" + lookName + " is not day or snow";
        return false;
    }
    for (int m = first; m <= last; ++m)
    {
        int w = 0, h = 0, offset = 0;
        if (std::find(skip.begin(), skip.end(), m) != skip.end() ||
            !HD_GetModelRectInfo(m, w, h, offset) || w <= 0 || h <= 0)
            continue;
        const std::string folder = "maps/houses/" + theme + "/House" + std::to_string(m) + "/";
        for (const Set& s : kSets)
            if (sets.find(Upper("," + std::string(s.pFolder) + ",")) != std::string::npos)
                for (int i = 0; i < s.nCount; ++i)
                {
                    Canvas c(*ctx.draw, w, h);
                    s.pfn(c, m, snow, i);
                    if (!SavePicture(c, ctx, FramePath(folder + s.pFolder, i + 1), err))
                        return false;
                }
    }
    return true;
}

} // namespace

DATA_KIND(housejobs, RenderHouseJobs);

} // namespace datagen
