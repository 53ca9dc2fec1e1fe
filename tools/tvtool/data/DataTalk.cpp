// tvtool data check: the advisors' lines. Each talk file is said on some
// levels: a level's own file on that level, a mayor's or a neighbourhood's on
// every level with that mayor or neighbourhood, the common files on all of
// them (each endless hint on the endless maps the game says it on), the
// globe's level lines on the level they open. A line that names a control or an action of the play
// screen names one the player can reach on every level it is said on, and
// promises nothing it does not do; a line, or a level's passport text, names
// no town but the town of its levels, and a building as its button does; the
// passport names its level as the top bar's title does. Every line fits,
// measured with the game's fonts, inside the bubble of its topic or the sign
// it is written on, with its letters at least two pixels off the bubble's
// rim and no word left alone on a wrapped line's last row, and the welcome of
// a timed level says how many minutes it lasts and its deadline warning how
// many are left. A line said for any number of sick workers, or of damaged
// or run-down houses, holds for any number, and a refused hire, heal or
// order says why. The lines and plates of the OFFER and LOW BID buttons say
// the market's rule with its numbers, and what a refusal costs; a refusal
// says how many more plots for sale the bid lacked.
#include "tools/tvtool/data/DataTalk.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "game/levels/LevelMgr.h"
#include "game/talk/Person.h"
#include "game/talk/SignBase.h"
#include "game/talk/TalkMgr.h"
#include "game/talk/TipMgr.h"
#include "game/town/HouseData.h"
#include "game/town/HouseUpgrade.h"
#include "game/town/MapPlot.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/imagekit/VekPicture.h"
#include "tools/tvtool/data/DataLook.h"

namespace datagen
{

namespace
{

struct Level
{
    int track, mode, level;
    int person, hood;
    DWORD dwTimeMs; // the time limit; 0 on an untimed level
    std::string town;
    std::string textIds[2]; // the passport's description and info
};

// The controls and actions a line may name. A phrase ending in '*' names
// every word it begins; the others are whole words. A topic whose name holds
// `answers` answers a try of the action, so it is said only where the player
// reached it. `reach` says whether the player can reach it on a level (null:
// on every level); `never` are phrases a line naming it must not hold (what
// it does not do); `texts`: the bar's texts are read for it too.
struct Control
{
    const char* name;
    std::vector<const char*> phrases;
    const char* answers;
    std::function<bool(const Level&)> reach;
    std::vector<const char*> never;
    bool texts;
};

// The neighbourhood of the docks, the one harbour town.
const int kDocksHood = 9;

bool Reaches(const Level& l, bool (CLevelMgr::*pfn)() const)
{
    const int nTrack = g_Level.Chosen.nTrack;
    g_Level.Chosen.nTrack = l.track;
    CLevelMgr m;
    m.SetLevel(l.level, l.mode, l.track);
    const bool b = (m.*pfn)();
    g_Level.Chosen.nTrack = nTrack;
    return b;
}

// Whether a bank takes a donation on the level.
bool Donates(const Level& l)
{
    const LevelId chosen = g_Level.Chosen;
    g_Level.Chosen = LevelId{l.mode, l.track, l.level};
    const bool b = CLevelMgr::IsDonationAvailable();
    g_Level.Chosen = chosen;
    return b;
}

// The lowest level number an endless hint is said on; -1: not one.
int EndlessHintFrom(const char* topic)
{
    for (const TipEndlessIntro& t : kTipEndlessIntros)
        if (!std::strcmp(topic, t.pTopic))
            return t.nFromLevel;
    return -1;
}

const std::vector<Control>& Controls()
{
    static const std::vector<Control> s_controls = {
        {"the money tab",
         {"money tab"},
         nullptr,
         nullptr,
         {"to collect", "collect it", "collect your rent", "collect the rent"},
         false},
        {"a sale",
         {"sell", "selling", "sells"},
         nullptr,
         nullptr,
         {"at once", "quick money", "right away", "instantly"},
         false},
        // The house menu has no paint button.
        {"painting",
         {"paint*", "repaint*"},
         "paint",
         [](const Level&) { return false; },
         {},
         false},
        {"landscaping",
         {"landscap*"},
         "landscape",
         [](const Level& l) { return Reaches(l, &CLevelMgr::IsLandscapeAvailable); },
         {},
         false},
        {"an inspection",
         {"inspect*"},
         "inspect",
         [](const Level& l) { return Reaches(l, &CLevelMgr::IsInspectionAvailable); },
         {},
         false},
        // Every blueprint is the player's from the start.
        {"a blueprint",
         {"blueprint*"},
         nullptr,
         nullptr,
         {"get the blueprint", "get its blueprint", "buy the blueprint"},
         true},
        // A rent goal is met once a collection would pay its amount, before
        // one does.
        {"the rent goal",
         {"rent"},
         nullptr,
         nullptr,
         {"from one rent collection", "in one rent day", "rent day brought"},
         true},
        {"a permit",
         {"permit*"},
         "permit",
         [](const Level& l) { return Reaches(l, &CLevelMgr::IsPermitAvailable); },
         {},
         false},
        {"a donation", {"donat*"}, "donat", Donates, {}, false},
        // Farmers work the farms; the workers build and repair.
        {"the farmers", {"farmers"}, nullptr, nullptr, {"build", "repair"}, true},
        // Farms ripen only where the farm menu has its harvest button; a crop
        // farm's harvest is materials, and no farm pays rent.
        {"a harvest",
         {"harvest*", "yield*"},
         "harvest",
         [](const Level& l) { return Reaches(l, &CLevelMgr::IsHarvestAvailable); },
         {},
         false},
        {"a crop farm", {"crop farm*"}, nullptr, nullptr, {"money", "rent"}, true},
        // A workshop halves the price and the wait of a hire; the crews work
        // no faster for it.
        {"the workshop", {"workshop*"}, nullptr, nullptr, {"faster"}, true},
        // A level or a map opens once the one before it is passed, its goals
        // met: playing it is not enough.
        {"an opening", {"opens once", "open once"}, nullptr, nullptr, {"played"}, true},
        // The house and farm menus' UPGRADE button shows the next upgrade's
        // plate but opens the choice of upgrades: the same closing sentence
        // serves both, so it may not promise that a click starts one.
        {"an upgrade", {"upgrade"}, nullptr, nullptr, {"click to start"}, true},
        // A farm takes its fourth and fifth upgrades only with a garden.
        {"a farm's fifth upgrade",
         {"five upgrades", "five of"},
         nullptr,
         [](const Level& l) { return Reaches(l, &CLevelMgr::IsLandscapeAvailable); },
         {},
         false},
        // An order to give a farm its garden, where no garden can be given.
        {"a farm's garden",
         {"give this farm a garden", "give the farm a garden", "give it a garden"},
         nullptr,
         [](const Level& l) { return Reaches(l, &CLevelMgr::IsLandscapeAvailable); },
         {},
         false},
        // Words of the sea belong to the docks (hood 9), the one harbour town.
        {"the sea",
         {"crossing*", "voyage*", "sail*", "ashore", "harbour*"},
         nullptr,
         [](const Level& l) { return l.hood == kDocksHood; },
         {},
         false},
    };
    return s_controls;
}

// Topics said for one or more of what they name: their lines hold for any
// count, so none of these phrases (each fixing it at one, or at several).
const struct
{
    const char* topic;
    const char* what;
} kAnyCount[] = {
    {"HealWorker", "sick workers"},
    {"HealFarmer", "sick farmers"},
    {"EndlessIntro_FirstDamage", "damaged houses"},
    {"GoalMetWithDamage", "damaged houses"},
    {"ExplainRundownHouses", "run-down houses"},
};
// Topics said once for a trouble that comes again and again: each names the
// mark that shows the later ones, as no line tells of them.
const struct
{
    const char* topic;
    const char* mark;
} kOnceForMany[] = {
    {"HealWorker", "flashes"}, {"HealFarmer", "flashes"},    {"EndlessIntro_FirstDamage", "icon"},
    {"DamageIntro", "icon"},   {"FoodInfestation2", "icon"},
};
const char* const kOneOnly[] = {"one of your",     "a house of yours", "this house", "him",
                                "the sick worker", "the sick farmer",  "is damaged"};
const char* const kSeveralOnly[] = {"these", "those"};

// The plates' and the foreman's words when a hire, a heal or an order is
// refused: each says why, and money is what every one of them may lack.
const char* const kRefusalTexts[] = {"VIS_WORKERS_4",  "VIS_WORKERS_7",   "VIS_WORKERS_8",
                                     "VIS_WORKERS_17", "VIS_WORKERS_18",  "VIS_FARMERS_4",
                                     "VIS_FARMERS_7",  "VIS_FARMERS_8",   "VIS_FARMERS_17",
                                     "VIS_FARMERS_18", "VIS_MATERIALS_4", "VIS_MATERIALS_6"};
const char* const kRefusalTopics[] = {"Worker_CantBuyWorkers", "Worker_CantBuyFarmers",
                                      "Worker_CantBuyMaterials"};

// The time an endless pass sign is measured with: two digits each of hours,
// minutes and seconds, the widest its sentence gets in a sitting.
const DWORD kLongEndlessMs = ((10 * 60 + 58) * 60 + 58) * 1000;

// Phrases that put a town's name after them, or before.
const char* const kTownBefore[] = {"mayor of ", "town of ", "village of ", "welcome to ",
                                   "back to "};
const char* const kTownAfter[] = {" is next", " has plans", " has more work"};

std::string Lower(std::string s)
{
    for (char& c : s)
        c = (char)std::tolower((unsigned char)c);
    return s;
}

bool IsLetter(char c)
{
    return std::isalpha((unsigned char)c) != 0;
}

// Whether low (a lower-case line) names the phrase.
bool Names(const std::string& low, const char* phrase)
{
    std::string p = phrase;
    const bool prefix = !p.empty() && p.back() == '*';
    if (prefix)
        p.pop_back();
    for (size_t at = low.find(p); at != std::string::npos; at = low.find(p, at + 1))
    {
        const size_t end = at + p.size();
        if ((at == 0 || !IsLetter(low[at - 1])) &&
            (prefix || end == low.size() || !IsLetter(low[end])))
            return true;
    }
    return false;
}

bool NamesWhole(const std::string& text, const std::string& name)
{
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1))
    {
        const size_t end = at + name.size();
        if ((at == 0 || !IsLetter(text[at - 1])) && (end == text.size() || !IsLetter(text[end])))
            return true;
    }
    return false;
}

// The capitalised words (a name of one or more) that begin at or end before `at`.
std::string NameAfter(const std::string& s, size_t at)
{
    size_t e = at;
    while (e < s.size() && std::isupper((unsigned char)s[e]))
    {
        while (e < s.size() && IsLetter(s[e]))
            ++e;
        if (e + 1 < s.size() && s[e] == ' ' && std::isupper((unsigned char)s[e + 1]))
            ++e;
        else
            break;
    }
    return s.substr(at, e - at);
}

std::string NameBefore(const std::string& s, size_t end)
{
    size_t b = end;
    while (b > 0 && IsLetter(s[b - 1]))
        --b;
    return b < end && std::isupper((unsigned char)s[b]) ? s.substr(b, end - b) : std::string();
}

class TalkCheck
{
public:
    TalkCheck(CRezMgr& rez, CVekInfo& info, CVekText& fonts, const TalkPicture& picture)
        : m_rez(rez), m_info(info), m_fonts(fonts), m_picture(picture)
    {
        const struct
        {
            int track, mode;
        } tracks[] = {{2, 0}, {7, 0}, {5, 1}};
        for (const auto& t : tracks)
            for (int n = 1; n <= CLevelMgr::GetLastCustomLevel(t.mode, t.track); n++)
                m_levels.push_back(Describe(t.track, t.mode, n));
        for (int c = 1; c <= 30; c++)
            AddTown("VIS_LEVELMGR_CITY_", c);
        for (int c = 1; c <= 9; c++)
            AddTown("VIS_LEVELMGR_CASUAL_", c);
        // The buildings' names of more than one word, as their buttons say them.
        m_joinedNames = RunTogetherNames(m_info);
    }

    size_t Run()
    {
        File("Talks\\General.vkf", [](const char*, const Level&) { return true; });
        File("Talks\\Worker.vkf", [](const char*, const Level&) { return true; });
        for (int track : {2, 5, 7})
        {
            char path[96];
            std::snprintf(path, sizeof(path), "Talks\\Tracks\\Track%d\\Glober.vkf", track);
            File(path,
                 [track](const char* topic, const Level& l)
                 {
                     int n = 0, k = 0;
                     return std::sscanf(topic, "TVRMAP_Level_%d_%d", &n, &k) == 2 &&
                            l.track == track && l.level == n;
                 });
            for (int n = 1; n <= 45; n++)
            {
                std::snprintf(path, sizeof(path), "Talks\\Tracks\\Track%d\\Levels\\Level%d.vkf",
                              track, n);
                File(path, [track, n](const char*, const Level& l)
                     { return l.track == track && l.level == n; });
                for (const Level& l : m_levels)
                    if (l.track == track && l.level == n && l.mode == 0 && l.dwTimeMs)
                        Deadline(path, l);
            }
        }
        for (int n = 1; n <= 40; n++)
        {
            char path[64];
            std::snprintf(path, sizeof(path), "Talks\\Hoods\\Hood%d.vkf", n);
            File(path, [n](const char*, const Level& l) { return l.hood == n; });
            std::snprintf(path, sizeof(path), "Talks\\People\\Person%d.vkf", n);
            File(path, [n](const char*, const Level& l) { return l.person == n; });
        }
        for (const Level& l : m_levels)
        {
            for (const std::string& id : l.textIds)
                if (const char* text = String(id.c_str()))
                    Towns("text " + id, text, {&l});
            Passport(l);
        }
        Strings();
        ResourcePlates();
        FirstUpgrades();
        NoRentPlates();
        Refusals();
        MarketWords();
        OwnReasons();
        MoneyLabels();
        return m_count;
    }

private:
    Level Describe(int track, int mode, int n)
    {
        CLevelMgr m;
        m.SetLevel(n, mode, track);
        char path[80];
        std::snprintf(path, sizeof(path), "Maps\\Tracks\\Track%d\\Levels\\Level%02d.vkf", track, n);
        CVekInfo file;
        if (Load(path, file))
            m.LoadExternalLevelData_FromVekInfo(file);
        // The career's first three levels are its tutorial, and the endless
        // maps have no deadline.
        const bool bTimed = mode == 0 && (n > 3 || track != 2);
        Level l{track, mode, n, m.GetPersonID(), m.GetHoodID(), bTimed ? m.GetLevelTimer() : 0,
                "",    {}};
        char key[40];
        std::snprintf(key, sizeof(key), "%s%d",
                      mode ? "VIS_LEVELMGR_CASUAL_" : "VIS_LEVELMGR_CITY_", m.GetCityID());
        if (const char* town = String(key))
            l.town = town;
        l.textIds[0] = m.GetLevelDesc()->DescriptionID;
        l.textIds[1] = m.GetLevelDesc()->InfoID;
        return l;
    }

    // The passport names a career or bonus level as the top bar's title does
    // ("Tutorial 2" where the title says "BROOKLEY - Tutorial 2").
    void Passport(const Level& l)
    {
        const char* info = String(l.textIds[1].c_str());
        if (l.mode != 0 || !info || !*info)
            return;
        const LevelId chosen = g_Level.Chosen;
        g_Level.Chosen = LevelId{l.mode, l.track, l.level};
        CLevelMgr m;
        m.SetLevel(l.level, l.mode, l.track);
        const char* title = m.GetLevelTitle(l.level);
        const std::string top = title ? title : "";
        g_Level.Chosen = chosen;
        if (!top.empty() && !Names(Lower(top), Lower(info).c_str()))
            Report("text " + l.textIds[1],
                   "names " + Name(l) + " \"" + info + "\", the top bar \"" + top + "\"");
    }

    void AddTown(const char* prefix, int n)
    {
        std::string key = prefix + std::to_string(n);
        if (const char* town = String(key.c_str()))
            if (*town)
                m_towns.push_back(town);
    }

    const char* String(const char* id)
    {
        return m_info.GetVal("string", "ID", id, "val", nullptr, true);
    }

    bool Load(const char* path, CVekInfo& out)
    {
        CRezItm* item = m_rez.GetRezFromDosPath(path);
        const char* data = item ? static_cast<const char*>(item->Load()) : nullptr;
        if (!data)
            return false;
        out.LoadFromBuf(data, (long)item->GetSize());
        item->UnLoad();
        return true;
    }

    // Every line of a talk file, said on the levels `on` admits for its topic.
    void File(const char* path, const std::function<bool(const char*, const Level&)>& on)
    {
        CVekInfo info;
        if (!Load(path, info))
            return;
        for (CVekInfoType* t = info.GetFirstType(); t; t = t->Next())
        {
            const char* topic = t->GetTypeName();
            const int endlessFrom = EndlessHintFrom(topic);
            std::vector<const Level*> where;
            for (const Level& l : m_levels)
                if (on(topic, l) && (endlessFrom < 0 || (l.mode == 1 && l.level >= endlessFrom)))
                    where.push_back(&l);
            // An endless hint no endless map reaches is never said.
            if (endlessFrom >= 0 && where.empty())
                continue;
            for (CVekInfoElem* e = t->GetFirstElem(); e; e = e->Next())
                for (CVekInfoElemParam* p = e->GetFirstParam(); p; p = p->Next())
                    if (p->GetVal() && !std::strncmp(p->GetName(), "text", 4))
                    {
                        std::string line = std::string(path) + " [" + topic + "] " + p->GetName();
                        for (char& c : line)
                            c = c == '\\' ? '/' : c;
                        Towns(line, p->GetVal(), where);
                        Actions(line, topic, p->GetVal(), where, false);
                        AnyCount(line, topic, p->GetVal());
                        OnceForMany(line, topic, p->GetVal());
                        TimeLeft(line, topic, p->GetVal());
                    }
            Fits(path, info, t);
        }
    }

    // Each line of a topic inside the box it is written in: the sign's box
    // for the signs' topics, else its bubble's; and no line wrapped so that
    // one word stands alone on its last row.
    void Fits(const char* path, CVekInfo& info, CVekInfoType* t)
    {
        CTalkTopic topic;
        if (!topic.Init(&info, t))
            return;
        const int nSignLine = SignLineOf(topic.GetName());
        for (int i = 0; i < topic.GetNumItems(); ++i)
        {
            CTalkItem* item = topic.GetItemAtIndex(i);
            if (!item)
                continue;
            SignLineStyle style;
            if (nSignLine >= 0)
                style =
                    Sign_LineStyle((SignLine)nSignLine, item->GetFontAdjX(), item->GetFontAdjY());
            else if (Person_BubbleTextStyle(topic.GetBubbleSize(), item->GetFontAdjX(),
                                            item->GetFontAdjY(), topic.GetFontColor(), style.rc,
                                            style.font))
                style.nExtra = PERSON_BUBBLE_CHAR_EXTRA;
            else
                continue;
            const std::string where = Where(path, topic.GetName(), item->GetString(), t);
            const RECT& rc = style.rc;
            int l = rc.left, tp = rc.top, r = rc.right, b = rc.bottom;
            if (!Lay(item->GetString(), style, l, tp, r, b))
                continue;
            if (m_fonts.GetLastWrappedLastWords() == 1)
                Report(where, "wraps to " + std::to_string(m_fonts.GetLastNumLinesDrawn()) +
                                  " rows and leaves \"" + LastWord(item->GetString()) +
                                  "\" alone on the last");
            // The endless pass sign writes the time played under the line.
            if (nSignLine == SIGNLINE_BOARD)
            {
                char szTime[512];
                if (!Sign_EndlessTimeText(kLongEndlessMs, szTime, sizeof(szTime)))
                    szTime[0] = 0;
                const std::string text = std::string(item->GetString()) + "\n\n" + szTime;
                l = rc.left, tp = rc.top, r = rc.right, b = rc.bottom;
                if (!Lay(text.c_str(), style, l, tp, r, b))
                    continue;
            }
            if (l >= rc.left && r <= rc.right && tp >= rc.top && b <= rc.bottom)
            {
                if (nSignLine < 0 && !OnPaper(topic.GetBubbleSize(), rc, l, tp, r, b))
                    Report(where, std::to_string(m_fonts.GetLastNumLinesDrawn()) +
                                      " lines come within 2 pixels of the bubble's rim");
                continue;
            }
            char sz[160];
            std::snprintf(sz, sizeof(sz),
                          "%d lines reach %d,%d-%d,%d, past the %s's text box "
                          "%d,%d-%d,%d",
                          m_fonts.GetLastNumLinesDrawn(), l, tp, r, b,
                          nSignLine >= 0 ? "sign" : "bubble", (int)rc.left, (int)rc.top,
                          (int)rc.right, (int)rc.bottom);
            Report(where, sz);
        }
    }

    // Lays the text out as the game draws it; its bounds in l, t, r, b.
    bool Lay(const char* text, const SignLineStyle& s, int& l, int& t, int& r, int& b)
    {
        const VekFontInfo_struct& f = s.font;
        return m_fonts.Draw(nullptr, nullptr, nullptr, text, l, t, r, b, f.szFace, f.nWidth,
                            f.nHeight, f.dwColour, (unsigned char)f.nOpacity, f.nShadowX,
                            f.nShadowY, f.dwShadowColour, (unsigned char)f.nShadowOpacity, 0,
                            f.dwFlags | TEXTFLAG_BOUNDS, s.nExtra);
    }

    static std::string LastWord(const std::string& text)
    {
        const size_t end = text.find_last_not_of(" \n");
        if (end == std::string::npos)
            return std::string();
        const size_t begin = text.find_last_of(" \n", end);
        return text.substr(begin == std::string::npos ? 0 : begin + 1, end - begin);
    }

    // The workers', farmers' and materials' plates write their body text,
    // and while a building halves their price its sentence after it, in the
    // bar menus' body box (128,22-325,142, "PRIMARY" at 1000, top left,
    // letters 25 apart); the plate is 120 high, so what runs lower is cut.
    void ResourcePlates()
    {
        for (const char* kind : {"WORKERS", "FARMERS", "MATERIALS"})
        {
            const std::string key = std::string("VIS_") + kind + "_";
            const char* body = String((key + "1").c_str());
            const char* half = String((key + "2").c_str());
            if (!body || !half)
                continue;
            const std::string text = std::string(body) + " " + half;
            const RECT rc = {128, 22, 325, 142};
            const int nPlateBottom = 120;
            int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
            if (!m_fonts.Draw(nullptr, nullptr, nullptr, text.c_str(), l, t, r, b, "PRIMARY", 0,
                              1000, 0xFFFFFF, 255, 1, 1, 0, 164, 0, 0x805 | TEXTFLAG_BOUNDS, 25) ||
                b <= nPlateBottom)
                continue;
            char sz[128];
            std::snprintf(sz, sizeof(sz),
                          "with its half-price sentence %d lines reach down to %d, past the "
                          "plate's bottom at %d",
                          m_fonts.GetLastNumLinesDrawn(), b, nPlateBottom);
            Report("text " + key + "1", sz);
        }
    }

    // The mayor praises an upgrade the first time the profile finishes it,
    // and each model's upgrade has an id of its own (a Farmhouse's Second
    // Storey is not a Bungalow's): a first-upgrade line names both.
    void FirstUpgrades()
    {
        const char* path = "Talks\\General.vkf";
        CVekInfo general;
        if (!Load(path, general))
            return;
        auto check = [&](int nModel, int nId)
        {
            const HouseData_struct* d = HD_GetDataStructFromModel(nModel);
            const char* house = d ? String(d->szNameKey) : nullptr;
            CHouseUpgrade u;
            if (!house || !u.Init(nId))
                return;
            const std::string upgrade = u.GetName();
            const std::string topic = "FirstUpgrade_" + std::to_string(nId);
            CVekInfoType* t = general.GetType(topic.c_str());
            CVekInfoElem* e = t ? t->GetFirstElem() : nullptr;
            for (CVekInfoElemParam* p = e ? e->GetFirstParam() : nullptr; p; p = p->Next())
                if (p->GetVal() && !std::strncmp(p->GetName(), "text", 4) &&
                    !(NamesWhole(p->GetVal(), upgrade) && NamesWhole(p->GetVal(), house)))
                    Report(Where(path, topic.c_str(), p->GetVal(), t),
                           "is said for the " + upgrade + " of a " + house +
                               ", and names not both");
        };
        for (int m = HOUSEMODEL_1BR; m <= HOUSEMODEL_6BR; m++)
            for (int l = 0; l < 3; l++)
                for (int o = 0; o < 3; o++)
                    check(m, HD_GetUpgradeID(m, l, o));
        for (int m : {HOUSEMODEL_FARM_CROP, HOUSEMODEL_FARM_LIVESTOCK})
            for (int s = 0; s < HOUSE_NUM_UPGRADES; s++)
                check(m, HD_GetFarmUpgradeID(m, s));
    }

    // Plates that show a Rent line for a house the rent collection passes
    // over (damaged, listed, in trouble) say that it pays none.
    void NoRentPlates()
    {
        for (const char* key :
             {"VIS_HOUSE_1", "VIS_HOUSE_2", "VIS_RESPOND_WATER_CAN", "VIS_RESPOND_WATER_CANT",
              "VIS_RESPOND_WELL_CAN", "VIS_RESPOND_WELL_CANT", "VIS_RESPOND_MEDIC_CAN",
              "VIS_RESPOND_MEDIC_CANT"})
            if (const char* text = String(key))
                if (!Names(Lower(text), "no rent"))
                    Report(std::string("text ") + key,
                           "shows a house's rent while it pays none, and does not say so");
    }

    // A line said for any count of what it names fixes it neither at one nor
    // at several.
    void AnyCount(const std::string& where, const char* topic, const char* text)
    {
        const std::string low = Lower(text);
        for (const auto& t : kAnyCount)
        {
            if (std::strcmp(topic, t.topic))
                continue;
            std::vector<const char*> fixed(std::begin(kOneOnly), std::end(kOneOnly));
            fixed.insert(fixed.end(), std::begin(kSeveralOnly), std::end(kSeveralOnly));
            for (const char* phrase : fixed)
                if (Names(low, phrase))
                    Report(where, "says \"" + std::string(phrase) + "\", but is said for any " +
                                      "number of " + t.what);
        }
    }

    // A line said once for a trouble that comes again names its mark.
    void OnceForMany(const std::string& where, const char* topic, const char* text)
    {
        for (const auto& t : kOnceForMany)
            if (!std::strcmp(topic, t.topic) && !Names(Lower(text), t.mark))
                Report(where, std::string("is said once for a trouble that comes again, but ") +
                                  "does not name the mark (\"" + t.mark +
                                  "\") that shows the rest");
    }

    // The deadline warning comes with less than kTipDeadlineWarningMs of the
    // level left: each of its lines names that time, where "moments" or
    // "seconds" would hurry the player more than the clock does.
    void TimeLeft(const std::string& where, const char* topic, const char* text)
    {
        if (std::strcmp(topic, "DeadlineApproaching"))
            return;
        static const char* const kWords[] = {"one minute", "two minutes", "three minutes",
                                             "four minutes", "five minutes"};
        const uint32_t minutes = kTipDeadlineWarningMs / 60000;
        const std::string want = minutes >= 1 && minutes <= 5
                                     ? kWords[minutes - 1]
                                     : std::to_string(minutes) + " minutes";
        if (!Names(Lower(text), want.c_str()))
            Report(where, "is said with less than " + want + " left, but does not say so");
    }

    // A refused hire, heal or order says why.
    void Refusals()
    {
        auto check = [this](const std::string& where, const char* text)
        {
            if (text && !Names(Lower(text), "money"))
                Report(where, "says what cannot be done but not why: name the money it lacks");
        };
        for (const char* id : kRefusalTexts)
            check(std::string("text ") + id, String(id));
        CVekInfo info;
        if (!Load("Talks\\Worker.vkf", info))
            return;
        for (const char* topic : kRefusalTopics)
            if (CVekInfoType* t = info.GetType(topic))
                for (CVekInfoElem* e = t->GetFirstElem(); e; e = e->Next())
                    for (CVekInfoElemParam* p = e->GetFirstParam(); p; p = p->Next())
                        if (p->GetVal() && !std::strncmp(p->GetName(), "text", 4))
                            check(Where("Talks\\Worker.vkf", topic, p->GetVal(), t), p->GetVal());
    }

    // The market's words, held to its rule: counting the other plots for
    // sale (each of the plot's own kind double), the owner takes an OFFER
    // or a LOW BID at so many or more, and short of that takes his plot off
    // the market. The button's line and each refusal say it with the
    // numbers, a refusal WhyOfferLessFailed<k> or WhyLowBallFailed<k> (k:
    // the points short) how many more plots would have done, and the plates
    // of a bid that would be refused say what it costs.
    void MarketWords()
    {
        static_assert(PLOT_SALEPOINTS_OTHER == 1, "the words count each other plot once");
        const std::string count = "counting the other plots for sale, each of its kind as " +
                                  std::to_string(PLOT_SALEPOINTS_SAMEMODEL);
        const std::string offer =
            "an offer at " + std::to_string(PLOT_OFFERLESS_NEEDS) + " or more";
        const std::string low = "a low bid at " + std::to_string(PLOT_LOWBALL_NEEDS) + " or more";
        const std::string off = "off the market";
        const char* path = "Talks\\General.vkf";
        CVekInfo general;
        if (!Load(path, general))
            return;
        // Each line of the topic holds every phrase; a missing topic is
        // reported too.
        auto says = [&](const std::string& topic, const std::vector<std::string>& phrases)
        {
            CVekInfoType* t = general.GetType(topic.c_str());
            CVekInfoElem* e = t ? t->GetFirstElem() : nullptr;
            if (!e)
            {
                Report(Where(path, topic.c_str(), "", nullptr), "missing: a bid refused so");
                return;
            }
            // A refusal is explained each time, so its lines come round again.
            if (topic.rfind("Why", 0) == 0 && !e->GetValBool("Loop", false))
                Report(Where(path, topic.c_str(), "", nullptr),
                       "is said at every refusal, but its lines do not loop");
            for (CVekInfoElemParam* p = e->GetFirstParam(); p; p = p->Next())
                if (p->GetVal() && !std::strncmp(p->GetName(), "text", 4))
                    for (const std::string& phrase : phrases)
                        if (Lower(p->GetVal()).find(phrase) == std::string::npos)
                            Report(Where(path, topic.c_str(), p->GetVal(), t),
                                   "does not say \"" + phrase + "\" of the market");
        };
        says("OfferLessButton", {count, offer, low, off});
        // k points short: k more plots of another kind, or fewer of its own.
        auto more = [](int k)
        {
            const int nOwn = (k + PLOT_SALEPOINTS_SAMEMODEL - 1) / PLOT_SALEPOINTS_SAMEMODEL;
            std::string s =
                "with " + std::to_string(k) + " more plot" + (k == 1 ? "" : "s") + " for sale";
            return nOwn < k ? s + ", or " + std::to_string(nOwn) + " of its kind" : s;
        };
        for (int k = 1; k <= PLOT_OFFERLESS_NEEDS; k++)
            says("WhyOfferLessFailed" + std::to_string(k), {count, offer, off, more(k)});
        for (int k = 1; k <= PLOT_LOWBALL_NEEDS; k++)
            says("WhyLowBallFailed" + std::to_string(k), {count, low, off, more(k)});
        for (const char* id : {"VIS_PLOT_40", "VIS_HOUSE_70"})
            if (const char* text = String(id))
                if (Lower(text).find(off) == std::string::npos)
                    Report(std::string("text ") + id,
                           "is shown for a bid the owner would refuse, but does not say that he "
                           "would take his plot off the market");
    }

    // Each of the foreman's topics names its own reason: no line of one is
    // the line of another.
    void OwnReasons()
    {
        CVekInfo info;
        if (!Load("Talks\\Worker.vkf", info))
            return;
        std::map<std::string, std::string> said; // a line, the first topic with it
        for (CVekInfoType* t = info.GetFirstType(); t; t = t->Next())
            for (CVekInfoElem* e = t->GetFirstElem(); e; e = e->Next())
                for (CVekInfoElemParam* p = e->GetFirstParam(); p; p = p->Next())
                {
                    if (!p->GetVal() || std::strncmp(p->GetName(), "text", 4))
                        continue;
                    auto it = said.emplace(p->GetVal(), t->GetTypeName()).first;
                    if (it->second != t->GetTypeName())
                        Report(Where("Talks\\Worker.vkf", t->GetTypeName(), p->GetVal(), t),
                               "says what [" + it->second + "] says, for another reason");
                }
    }

    // The bar's plates put a money figure after these labels as they are
    // (no formatting): a label is words ending in a colon, with no '%' mark.
    void MoneyLabels()
    {
        for (const char* key : {"VIS_BUILDING_20",
                                "VIS_BUILDING_21",
                                "VIS_CONSTRUCT_FARM_14",
                                "VIS_CONSTRUCT_HOUSE_14",
                                "VIS_GENERAL_BUILDING_VALUE",
                                "VIS_GENERAL_FARM_VALUE",
                                "VIS_GENERAL_HOTEL_VALUE",
                                "VIS_GENERAL_HOUSE_VALUE",
                                "VIS_GENERAL_LANDSCAPED_INCOME",
                                "VIS_GENERAL_LANDSCAPED_VALUE",
                                "VIS_GENERAL_LOT_VALUE",
                                "VIS_GENERAL_PAINTED_INCOME",
                                "VIS_GENERAL_PAINTED_VALUE",
                                "VIS_GENERAL_PARK_VALUE",
                                "VIS_GENERAL_RENTAL_INCOME",
                                "VIS_GENERAL_RESTORED_INCOME",
                                "VIS_GENERAL_RESTORED_VALUE",
                                "VIS_GENERAL_SHOP_VALUE",
                                "VIS_GENERAL_UPGRADED_INCOME",
                                "VIS_GENERAL_UPGRADED_VALUE"})
            if (const char* text = String(key))
            {
                const std::string s = text;
                if (s.find('%') != std::string::npos || s.empty() || s.back() != ':')
                    Report(std::string("text ") + key,
                           "is a money figure's label, but is not words ending in a colon");
            }
    }

    // Whether the letters' box, 2 pixels wider each way, lies on the empty
    // bubble's paper (the colour at the middle of its text box).
    bool OnPaper(int nSize, const RECT& rc, int l, int t, int r, int b)
    {
        CVekPicture& pic = m_bubbles[nSize];
        if (!pic.GetWidth() && !m_picture(Person_BubbleSet(nSize), pic))
            return true;
        const int w = pic.GetWidth(), h = pic.GetHeight();
        // Rows are stored from the bottom.
        auto at = [&](int x, int y) { return pic.GetPixelColor(x, h - 1 - y) & 0xFFFFFF; };
        auto opaque = [&](int x, int y) { return pic.AlphaGet(x, h - 1 - y) >= 128; };
        const uint32_t paper = at((int)(rc.left + rc.right) / 2, (int)(rc.top + rc.bottom) / 2);
        for (int y = t - 2; y <= b + 2; ++y)
            for (int x = l - 2; x <= r + 2; ++x)
                if (x < 0 || y < 0 || x >= w || y >= h || !opaque(x, y) || at(x, y) != paper)
                    return false;
        return true;
    }

    // The box a mayor sign writes the topic's lines in; -1: a topic of the
    // bubbles.
    static int SignLineOf(const char* name)
    {
        if (!std::strcmp(name, "PassEndless"))
            return SIGNLINE_BOARD;
        if (!std::strcmp(name, "LevelPerfect"))
            return SIGNLINE_PERFECT;
        for (const char* p : {"Intro", "Pass", "Fail", "Rate", "ShireIntro"})
            if (!std::strcmp(name, p))
                return SIGNLINE_TOPIC;
        return !std::strncmp(name, "EndCampaign", 11) || !std::strncmp(name, "ShireGift", 9)
                   ? SIGNLINE_TOPIC
                   : -1;
    }

    // "FILE [TOPIC] textN" of the line with that text.
    static std::string Where(const char* path, const char* topic, const char* text, CVekInfoType* t)
    {
        std::string key = "text";
        if (CVekInfoElem* e = t ? t->GetFirstElem() : nullptr)
            for (CVekInfoElemParam* p = e->GetFirstParam(); p; p = p->Next())
                if (p->GetVal() && !std::strncmp(p->GetName(), "text", 4) &&
                    !std::strcmp(p->GetVal(), text))
                    key = p->GetName();
        std::string line = std::string(path) + " [" + topic + "] " + key;
        for (char& c : line)
            c = c == '\\' ? '/' : c;
        return line;
    }

    // A timed level's welcome says how long the level lasts: "N minutes".
    void Deadline(const char* path, const Level& l)
    {
        const DWORD minutes = l.dwTimeMs / 60000;
        const std::string want = std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
        CVekInfo info;
        CVekInfoType* t = Load(path, info) ? info.GetType("Intro") : nullptr;
        CVekInfoElem* e = t ? t->GetFirstElem() : nullptr;
        if (!e)
        {
            Report(Where(path, "Intro", "", nullptr), "missing: " + Name(l) + " lasts " + want);
            return;
        }
        for (CVekInfoElemParam* p = e->GetFirstParam(); p; p = p->Next())
            if (p->GetVal() && !std::strncmp(p->GetName(), "text", 4) &&
                std::string(p->GetVal()).find(want) == std::string::npos)
                Report(Where(path, "Intro", p->GetVal(), t),
                       "does not say that " + Name(l) + " lasts " + want);
    }

    // The bar's texts, said on every level.
    void Strings()
    {
        std::vector<const Level*> all;
        for (const Level& l : m_levels)
            all.push_back(&l);
        // The farm menu's own sentence, the farm upgrades' (with the garden
        // ones') and the farmers' plate stand on every level, whichever of
        // the farm's buttons and upgrades the level gives: they name none
        // that some level lacks, as a line said everywhere.
        const char* const everyLevel[] = {"VIS_FARM_3", "VIS_FARMERS_1",
                                          "VIS_FARM_CROPS_UPGRADE_DEFAULT", "VIS_FARM_70"};
        auto isEveryLevel = [&](const char* id)
        {
            for (const char* e : everyLevel)
                if (!std::strcmp(e, id))
                    return true;
            return false;
        };
        if (CVekInfoType* strings = m_info.GetType("string"))
            for (CVekInfoElem* e = strings->GetFirstElem(); e; e = e->Next())
                if (const char* val = e->GetVal("val", nullptr))
                    if (!isEveryLevel(e->GetVal("ID", "")))
                        Actions(std::string("text ") + e->GetVal("ID", ""), "", val, all, true);
        for (const char* id : everyLevel)
            if (const char* val = String(id))
                Actions(std::string("text ") + id, "", val, all, false);
    }

    void Towns(const std::string& where, const std::string& text,
               const std::vector<const Level*>& on)
    {
        std::vector<std::string> named;
        for (const std::string& t : m_towns)
            if (NamesWhole(text, t))
                named.push_back(t);
        for (const char* before : kTownBefore)
            for (size_t at = Lower(text).find(before); at != std::string::npos;
                 at = Lower(text).find(before, at + 1))
                Unknown(where, NameAfter(text, at + std::strlen(before)), named);
        for (const char* after : kTownAfter)
            for (size_t at = text.find(after); at != std::string::npos;
                 at = text.find(after, at + 1))
                Unknown(where, NameBefore(text, at), named);
        for (const std::string& t : named)
        {
            if (on.empty())
                Report(where, "names " + t + ", but is said in no town's level");
            for (const Level* l : on)
                if (l->town != t)
                {
                    Report(where, "names " + t + ", but " + Name(*l) + " is in " + l->town);
                    break;
                }
        }
    }

    void Unknown(const std::string& where, const std::string& name,
                 const std::vector<std::string>& named)
    {
        if (name.empty())
            return;
        for (const std::string& t : named)
            if (t == name)
                return;
        Report(where, "names " + name + ", which is no town of the game");
    }

    void Actions(const std::string& where, const char* topic, const std::string& text,
                 const std::vector<const Level*>& on, bool texts)
    {
        const std::string low = Lower(text), lowTopic = Lower(topic);
        // A building is named as its button names it.
        if (const RunTogetherName* n = SaysRunTogether(text, m_joinedNames))
            Report(where, "says \"" + n->joined + "\" for the " + n->name);
        for (const Control& c : Controls())
        {
            if (texts && !c.texts)
                continue;
            bool named = false;
            for (const char* p : c.phrases)
                named = named || Names(low, p);
            if (!named || (c.answers && lowTopic.find(c.answers) != std::string::npos))
                continue;
            for (const char* n : c.never)
                if (Names(low, n))
                    Report(where, "promises \"" + std::string(n) + "\" of " + c.name);
            if (on.empty())
                Report(where, "names " + std::string(c.name) + " off the play screen");
            for (const Level* l : on)
                if (c.reach && !c.reach(*l))
                {
                    Report(where, "names " + std::string(c.name) + ", which " + Name(*l) +
                                      " does not offer");
                    break;
                }
        }
    }

    static std::string Name(const Level& l)
    {
        const char* kind = l.mode ? "endless map" : l.track == 7 ? "bonus level" : "level";
        return std::string(kind) + " " + std::to_string(l.level);
    }

    void Report(const std::string& where, const std::string& what)
    {
        std::printf("talk %s: %s\n", where.c_str(), what.c_str());
        ++m_count;
    }

    CRezMgr& m_rez;
    CVekInfo& m_info;
    CVekText& m_fonts;
    const TalkPicture& m_picture;
    std::map<int, CVekPicture> m_bubbles; // the empty bubble of each size, once read
    std::vector<Level> m_levels;
    std::vector<std::string> m_towns;
    std::vector<RunTogetherName> m_joinedNames;
    size_t m_count = 0;
};

} // namespace

size_t CheckTalk(CRezMgr& rez, CVekInfo& info, CVekText& fonts, const TalkPicture& picture)
{
    return TalkCheck(rez, info, fonts, picture).Run();
}

} // namespace datagen
