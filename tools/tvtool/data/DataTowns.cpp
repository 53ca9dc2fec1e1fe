// tvtool data check: the towns of every level the tracks can start. Each plot
// must hold the largest building picture (drawn centred on its point) inside
// the town's part of the screen, clear of every other plot, of the streets
// the plots file lists under [Roads] and of its decorations; its trucks must
// have a road and keep to the streets, and no decoration stands on a street
// or under the top bar or the bar.
// The cover sprites of a level number stay clear of every plot
// of the towns that use that number, of the top bar and of the bar.
#include "tools/tvtool/data/DataTowns.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/levels/LevelMgr.h"
#include "game/town/HouseData.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"

namespace datagen
{

namespace
{

// The strip the top bar covers and where the bar's tabs begin.
const int kTownTop = 34;
const int kTownBottom = 600;
const int kScreenW = 1024;

// Because the right and bottom edges are exclusive, boxes that only touch do not meet: a box
// ending at r = 10 and one starting at l = 10 fail the test 10 < 10.
struct Box
{
    int l, t, r, b; // right and bottom exclusive
    bool Meets(const Box& o) const { return l < o.r && o.l < r && t < o.b && o.t < b; }
};

// The right edge is counted from the left one, so an odd size keeps its full width: x = 10, w = 5
// gives l = 8, r = 13, where x + w / 2 would give 12.
Box Centred(int x, int y, int w, int h)
{
    return Box{x - w / 2, y - h / 2, x - w / 2 + w, y - h / 2 + h};
}

std::string Upper(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), ::toupper);
    return s;
}

// False stands alike for a missing item, one that gives no data and a text that does not parse;
// callers cannot tell these apart.
bool LoadInfo(CRezMgr& rez, const std::string& path, CVekInfo& info)
{
    CRezItm* item = rez.GetRezFromDosPath(path.c_str());
    const char* data = item ? static_cast<const char*>(item->Load()) : nullptr;
    if (!data)
        return false;
    const bool ok = info.LoadFromBuf(data, (long)item->GetSize());
    item->UnLoad();
    return ok;
}

// The size of the first picture of an image set's folder (PNG pictures).
bool PictureSize(CRezMgr& rez, const std::string& set, int* w, int* h)
{
    CRezDir* dir = rez.GetDirFromPath(set.c_str());
    for (CRezTyp* t = dir ? dir->GetFirstType() : nullptr; t; t = dir->GetNextType(t))
        for (CRezItm* i = dir->GetFirstItem(t); i; i = dir->GetNextItem(i))
        {
            // Items that are not PNG are passed over, whatever their type, until one yields a
            // size.
            const unsigned char* p = static_cast<const unsigned char*>(i->Load());
            // A PNG's header holds the width at byte 16 and the height at byte 20, highest byte
            // first, so 24 bytes are enough: 0, 0, 1, 44 reads as 300. The compare starts at p + 1
            // because the signature's first byte is not a letter.
            bool ok = p && i->GetSize() >= 24 && !std::memcmp(p + 1, "PNG", 3);
            if (ok)
            {
                *w = (p[16] << 24) | (p[17] << 16) | (p[18] << 8) | p[19];
                *h = (p[20] << 24) | (p[21] << 16) | (p[22] << 8) | p[23];
            }
            i->UnLoad();
            if (ok)
                return true;
        }
    return false;
}

// "x,y;x,y;..." as points; false when malformed.
bool Points(const char* text, std::vector<std::pair<int, int>>* out)
{
    out->clear();
    const char* p = text;
    while (*p)
    {
        char* end = nullptr;
        long x = std::strtol(p, &end, 10);
        // When strtol reads no digits it leaves end at p, so an empty number fails here just as a
        // missing comma does.
        if (end == p || *end != ',')
            return false;
        p = end + 1;
        long y = std::strtol(p, &end, 10);
        if (end == p || (*end && *end != ';'))
            return false;
        out->push_back({(int)x, (int)y});
        // Steps over the ';' or stays on the closing zero, which ends the loop. So "10,20;" with
        // its trailing ';' is accepted as one point, while an empty text gives no points and is
        // false.
        p = *end ? end + 1 : end;
    }
    return !out->empty();
}

// Checks towns and cover sprites against one building size, which the constructor must settle
// before Town() builds any box. Town() keeps the boxes of each plots file, Cover() asks it for
// them, and both count their faults in m_faults.
class TownCheck
{
public:
    explicit TownCheck(CRezMgr& rez) : m_rez(rez)
    {
        // Width and height are maximised apart, so the box can exceed every single model: 60 x 90
        // and 80 x 50 give 80 x 90. It then has room for whichever building is put on the plot.
        for (int m = 0; m < HOUSEMODEL_NUM; m++)
        {
            int w = 0, h = 0, off = 0;
            if (HD_GetModelRectInfo(m, w, h, off))
            {
                m_houseW = std::max(m_houseW, w);
                m_houseH = std::max(m_houseH, h);
            }
        }
    }

    // The plots of a plots file, checked once; their boxes.
    const std::vector<Box>& Town(const std::string& plots)
    {
        // Levels can share a plots file and Cover() asks again, so a known town is returned
        // without repeating its faults.
        auto it = m_towns.find(plots);
        if (it != m_towns.end())
            return it->second;
        // The entry is made before loading, so a file that cannot be read is remembered as a town
        // without plots. A map's references stay valid when more towns are added, which the
        // returned reference relies on.
        std::vector<Box>& boxes = m_towns[plots];
        CVekInfo info;
        const std::string name = "plots " + plots;
        if (!LoadInfo(m_rez, "MAPS_PLOTS/" + Upper(plots) + ".VKF", info))
            return boxes; // the needs table reports the missing file
        const int n = info.GetValInt("Plots", nullptr, nullptr, "NumPlots", 0, true);
        char sz[32];
        for (int i = 1; i <= n; i++)
        {
            std::snprintf(sz, sizeof(sz), "Plot %d", i);
            const int x = info.GetValInt(sz, nullptr, nullptr, "xMap", 0, true);
            const int y = info.GetValInt(sz, nullptr, nullptr, "yMap", 0, true);
            const Box b = Centred(x, y, m_houseW, m_houseH);
            if (b.l < 0 || b.r > kScreenW || b.t < kTownTop || b.b > kTownBottom)
                Fault(name, std::string(sz) + ": its largest building leaves the town");
            // Only the plots before this one are compared, so an overlapping pair is reported
            // once, under the later plot.
            for (size_t k = 0; k < boxes.size(); k++)
                if (b.Meets(boxes[k]))
                    Fault(name, std::string(sz) + ": its largest building overlaps plot " +
                                    std::to_string(k + 1) + "'s");
            // A missing key reads as 0, so 0 means no road here and a path must not start at x =
            // 0.
            if (info.GetValInt(sz, nullptr, nullptr, "xPath1", 0, true) == 0)
                Fault(name, std::string(sz) + ": no road for the trucks");
            // Kept even when the plot has faults, so that boxes[i - 1] is always plot i; the
            // messages below count on that.
            boxes.push_back(b);
        }
        if ((int)boxes.size() < 12)
            Fault(name, "fewer than twelve plots");
        // The streets the background draws.
        const int roads = info.GetValInt("Roads", nullptr, nullptr, "NumRoads", 0, true);
        const int half = info.GetValInt("Roads", nullptr, nullptr, "Width", 0, true) / 2;
        if (roads <= 0)
            Fault(name, "no streets under [Roads]");
        // One box for each stretch between two points, so a road with bends appears several times
        // under the same name.
        std::vector<std::pair<std::string, Box>> streets;
        for (int r = 1; r <= roads; r++)
        {
            std::snprintf(sz, sizeof(sz), "Road%d", r);
            std::vector<std::pair<int, int>> pts;
            // A road the count promises but the file lacks reads as "" and is reported here too.
            if (!Points(info.GetVal("Roads", nullptr, nullptr, sz, "", true), &pts))
            {
                Fault(name, std::string(sz) + " is not a list of points");
                continue;
            }
            for (size_t k = 1; k < pts.size(); k++)
            {
                // The stretch's bounding box, widened by half the street. From 100,200 to 300,200
                // with Width 30 it is l = 85, t = 185, r = 316, b = 216; the + 1 makes up for the
                // exclusive edges. A slanted stretch would claim its whole rectangle, so this fits
                // level and upright ones.
                const Box road{std::min(pts[k - 1].first, pts[k].first) - half,
                               std::min(pts[k - 1].second, pts[k].second) - half,
                               std::max(pts[k - 1].first, pts[k].first) + half + 1,
                               std::max(pts[k - 1].second, pts[k].second) + half + 1};
                streets.emplace_back(sz, road);
                for (size_t p = 0; p < boxes.size(); p++)
                    if (road.Meets(boxes[p]))
                        Fault(name, "plot " + std::to_string(p + 1) +
                                        "'s largest building overlaps " + sz);
            }
        }
        // The trucks drive along the streets; only the last step leaves
        // them, up to the plot's front.
        if (roads > 0)
            for (int i = 1; i <= n; i++)
            {
                std::snprintf(sz, sizeof(sz), "Plot %d", i);
                std::vector<std::pair<int, int>> way;
                char kx[24], ky[24];
                for (int k = 1; k <= 100; k++)
                {
                    std::snprintf(kx, sizeof(kx), "xPath%d", k);
                    std::snprintf(ky, sizeof(ky), "yPath%d", k);
                    // The text is tested, not the number, because GetValInt's default of 0 could
                    // not tell a missing key from a coordinate of 0. The first gap in the
                    // numbering ends the path.
                    if (!*info.GetVal(sz, nullptr, nullptr, kx, "", true))
                        break;
                    way.emplace_back(info.GetValInt(sz, nullptr, nullptr, kx, 0, true),
                                     info.GetValInt(sz, nullptr, nullptr, ky, 0, true));
                }
                // Written as k + 1 < size so that the last point is left out and an empty path
                // does not wrap round, as size() - 1 would.
                for (size_t k = 0; k + 1 < way.size(); k++)
                {
                    // A box of one pixel, so that Meets() answers whether the point lies on a
                    // street.
                    const Box at{way[k].first, way[k].second, way[k].first + 1, way[k].second + 1};
                    if (std::none_of(streets.begin(), streets.end(),
                                     [&](const std::pair<std::string, Box>& st)
                                     { return st.second.Meets(at); }))
                    {
                        Fault(name, std::string(sz) + ": its trucks leave the streets at point " +
                                        std::to_string(k + 1));
                        // One fault a plot is enough: the first point off the streets, numbered as
                        // in its xPath key.
                        break;
                    }
                }
            }
        // The decorations.
        const int sprites =
            std::min(24, info.GetValInt("Sprites", nullptr, nullptr, "NumSprites", 0, true));
        for (int s = 1; s <= sprites; s++)
        {
            std::snprintf(sz, sizeof(sz), "Sprite %d", s);
            const std::string image = info.GetVal(sz, nullptr, nullptr, "Image", "", true);
            int w = 0, h = 0;
            if (image.empty() || !PictureSize(m_rez, Upper(image), &w, &h))
            {
                Fault(name, std::string(sz) + ": no picture " + image);
                continue;
            }
            // A missing coordinate becomes -999, which puts the decoration off the screen so that
            // the next test reports it.
            const Box d = Centred(info.GetValInt(sz, nullptr, nullptr, "x", -999, true),
                                  info.GetValInt(sz, nullptr, nullptr, "y", -999, true), w, h);
            if (d.l < 0 || d.t < kTownTop || d.r > kScreenW || d.b > kTownBottom)
                Fault(name, std::string(sz) + " is not in the town's part of the screen");
            for (size_t p = 0; p < boxes.size(); p++)
                if (d.Meets(boxes[p]))
                    Fault(name,
                          "plot " + std::to_string(p + 1) + "'s largest building overlaps " + sz);
            // Stops at the first street met, since a decoration at a bend would otherwise be
            // reported for each stretch.
            for (const auto& st : streets)
                if (d.Meets(st.second))
                {
                    Fault(name, std::string(sz) + " stands on " + st.first);
                    break;
                }
        }
        return boxes;
    }

    // The cover sprites of a level number over the towns that use it.
    void Cover(int level, const std::vector<std::string>& towns)
    {
        char sz[64];
        std::snprintf(sz, sizeof(sz), "MAPS_IMAGES_CUTOUTS/LEVEL%02d.VKF", level);
        CVekInfo info;
        if (!LoadInfo(m_rez, sz, info))
            return; // a level without cover sprites has none
        std::snprintf(sz, sizeof(sz), "MAPS_IMAGES_CUTOUTS_LEVEL%02d", level);
        const std::string set = sz, name = "cover " + std::to_string(level);
        CVekInfoType* type = info.GetType("SPRITE");
        int n = 0;
        for (CVekInfoElem* e = type ? type->GetFirstElem() : nullptr; e; e = e->Next())
        {
            // Numbers the sprites from 1 in file order, for the messages only.
            ++n;
            int w = 0, h = 0;
            if (!PictureSize(m_rez, set, &w, &h))
            {
                Fault(name, "no picture " + set);
                // Every sprite of the level uses the same set, so going on would only repeat this
                // fault.
                return;
            }
            const Box c = Centred(e->GetValInt("xstart", 0), e->GetValInt("ystart", 0), w, h);
            const std::string which = "sprite " + std::to_string(n);
            // Only top and bottom are tested; a cover sprite may hang over the screen's sides.
            if (c.t < kTownTop || c.b > kTownBottom)
                Fault(name, which + " lies over the top bar or the bar");
            for (const std::string& t : towns)
            {
                // Comes from the towns already kept when CheckTowns() has gone through the levels;
                // a town that could not be read has no boxes and so no faults here.
                const std::vector<Box>& boxes = Town(t);
                for (size_t p = 0; p < boxes.size(); p++)
                    if (c.Meets(boxes[p]))
                        Fault(name, which + " covers plot " + std::to_string(p + 1) + " of " + t);
            }
        }
    }

    size_t Faults() const { return m_faults; }

private:
    // Reports and counts without stopping, so one run lists the faults of all towns.
    void Fault(const std::string& what, const std::string& why)
    {
        std::printf("town %s: %s\n", what.c_str(), why.c_str());
        ++m_faults;
    }

    // Held by reference, so the manager must outlive the check.
    CRezMgr& m_rez;
    int m_houseW = 0, m_houseH = 0;
    std::map<std::string, std::vector<Box>> m_towns;
    size_t m_faults = 0;
};

} // namespace

// Goes through the tracks first, checking each town and noting which towns share a level number,
// and only then checks the covers.
size_t CheckTowns(CRezMgr& rez)
{
    TownCheck check(rez);
    std::map<int, std::vector<std::string>> byNumber;
    for (int track : {LEVELTRACK_CAREER, LEVELTRACK_BONUS, LEVELTRACK_ENDLESS})
        for (int n = 1; n <= CLevelMgr::GetLastCustomLevel(0, track); n++)
        {
            const LevelData_struct* p = CLevelMgr::GetCustomLevelData(0, track, n);
            check.Town(p->Plots);
            // The cover file is named by number alone, so level 5 of each track adds its town to
            // the same list.
            byNumber[n].push_back(p->Plots);
        }
    // Has to wait until every track is read, or a cover would miss the towns of later tracks.
    for (auto& it : byNumber)
        check.Cover(it.first, it.second);
    return check.Faults();
}

} // namespace datagen
