// Every career level, bonus level and endless map with the game's texts: the
// goals its welcome sign lists (the words the sign pictures are drawn with),
// the goals the level holds at its start and the top bar's goal line are one
// set in one wording, goal by goal, and the short label says nothing the full
// one does not; no goal asks for what the level never offers. (The money tab
// lists the same goals: tests/game/bar/MoneyTabGoalsTest.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "cpp/UtilsText.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/GoalTypes.h"
#include "game/town/EventKinds.h"
#include "game/town/HouseData.h"
#include "game/town/MapMgr.h"
#include "game/town/MapPlot.h"
#include "game/town/Player.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "tests/game/goals/EachLevelGoals.h"

namespace
{

using Words = std::vector<std::string>;

std::vector<std::string> Split(const std::string& s, char c)
{
    std::vector<std::string> v;
    size_t b = 0;
    for (size_t e = s.find(c); e != std::string::npos; b = e + 1, e = s.find(c, b))
        v.push_back(s.substr(b, e - b));
    v.push_back(s.substr(b));
    return v;
}

// The welcome signs' goals by track and level: each goal's words, its
// picture's kind left off.
std::map<std::pair<int, int>, Words> SignGoals(const char* pManifest)
{
    std::map<std::pair<int, int>, Words> out;
    CVekInfo info;
    if (!info.LoadFromFile(pManifest))
        return out;
    CVekInfoType* t = info.GetType("frames");
    for (CVekInfoElem* e = t ? t->GetFirstElem() : nullptr; e; e = e->Next())
    {
        int nTrack = 0;
        const std::string path = e->GetVal("path", "");
        if (std::sscanf(path.c_str(), "GAME/IMAGES/SIGNS/GOALS/TRACK%d", &nTrack) != 1)
            continue;
        const std::vector<std::string> frames = Split(e->GetVal("goals", ""), '/');
        const int nFrom = e->GetValInt("from", 0), nCount = e->GetValInt("count", 1);
        for (int i = 0; i < nCount; i++)
        {
            Words& w = out[{nTrack, nFrom + i}];
            for (const std::string& g : Split(frames.size() == 1 ? frames[0] : frames[i], '+'))
                w.push_back(g.substr(g.find(':') + 1));
        }
    }
    return out;
}

class LevelGoalsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_VekInfo.LoadFromFile(TV_SOURCE_DIR "/data/rez/info/lang-english.vkf"));
        HD_Setup();
        ASSERT_TRUE(g_RezMgr.Open(TV_BINARY_DIR "/game/data/TOVARRA5.rez", true, false));
    }
    void TearDown() override
    {
        g_GoalMgr.Term();
        g_MapMgr.Term();
        g_RezMgr.Close();
    }
};

// A label's words, lower-case, split at blanks and hyphens, with the
// punctuation after them left off.
Words LabelWords(const std::string& s)
{
    Words v;
    std::string w;
    for (size_t i = 0; i <= s.size(); i++)
    {
        const char c = i < s.size() ? s[i] : ' ';
        if (c == ' ' || c == '-')
        {
            while (!w.empty() && (w.back() == ':' || w.back() == ',' || w.back() == '.'))
                w.pop_back();
            if (!w.empty())
                v.push_back(w);
            w.clear();
        }
        else
            w += (char)std::tolower((unsigned char)c);
    }
    return v;
}

// Every word of the short label stands in the full one, alone or with a
// plural's "s": the top bar names a goal as the money tab does.
bool ShortSaysWhatFullSays(const std::string& sShort, const std::string& sFull)
{
    const Words full = LabelWords(sFull);
    for (const std::string& w : LabelWords(sShort))
    {
        bool bFound = false;
        for (const std::string& f : full)
            bFound = bFound || f == w || f == w + "s";
        if (!bFound)
            return false;
    }
    return true;
}

// The top bar's line: "# " before each shown goal's mini label.
Words TopBar()
{
    char sz[GOAL_BAR_TEXT_SIZE];
    g_GoalMgr.FillBarGoalText(sz, sizeof(sz));
    Words v;
    std::vector<std::string> parts = Split(sz, '#');
    for (size_t i = 1; i < parts.size(); i++)
    {
        std::string s = parts[i];
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        v.push_back(s);
    }
    return v;
}

TEST_F(LevelGoalsTest, SignLevelAndTopBarAgree)
{
    const auto signs = SignGoals(TV_SOURCE_DIR "/data/gen/signs.vkf");
    ForEachLevelGoals(
        [&](int nTrack, int nMode, int nLevel)
        {
            // What the level holds at its start, goal by goal.
            const Words mini = ShownGoalLabels(true);
            EXPECT_EQ(mini, TopBar());
            const Words full = ShownGoalLabels(false);
            ASSERT_EQ(mini.size(), full.size());
            for (size_t i = 0; i < mini.size(); i++)
                EXPECT_TRUE(ShortSaysWhatFullSays(mini[i], full[i]))
                    << "\"" << mini[i] << "\" is not said by \"" << full[i] << "\"";
            auto s = signs.find({nTrack, nLevel});
            if (nMode != LEVELMODE_ENDLESS)
                EXPECT_EQ(mini, s == signs.end() ? Words{} : s->second);
            else
                EXPECT_TRUE(s == signs.end());
        });
}

// The money a player can reach in a level: the start money and, from half
// way through, the level's rent goal at each collection (every 15 s while the
// neighbourhood's appeal is not below 0).
int ReachableMoney(int nRentGoal)
{
    const int nCollections = static_cast<int>(g_LevelMgr.GetLevelTimer() / 15000 / 2);
    return g_LevelMgr.GetPlayerStartMoney() + nRentGoal * nCollections;
}

// A goal needs a service the level offers, and no more prime lots than its
// town has: a goal the player cannot meet fails the level however it is
// played.
TEST_F(LevelGoalsTest, NoGoalAsksForWhatTheLevelNeverOffers)
{
    const struct
    {
        int nType;
        const char* pszNeed;
        bool (*pOffered)();
    } services[] = {
        {GOALTYPE_PERMIT, "permits", [] { return g_LevelMgr.IsPermitAvailable(); }},
        {GOALTYPE_INSPECT, "inspections", [] { return g_LevelMgr.IsInspectionAvailable(); }},
        {GOALTYPE_LANDSCAPE, "landscaping", [] { return g_LevelMgr.IsLandscapeAvailable(); }},
        {GOALTYPE_LANDSCAPEFARMS, "landscaping", [] { return g_LevelMgr.IsLandscapeAvailable(); }},
        {GOALTYPE_DONATE, "a bank donation", [] { return CLevelMgr::IsDonationAvailable(); }},
    };
    ForEachLevelGoals(
        [&](int nTrack, int nMode, int nLevel)
        {
            ASSERT_TRUE(g_MapMgr.InitPlots(g_LevelMgr.GetMapPlotRezString()));
            ASSERT_TRUE(g_MapMgr.InitLayout(g_LevelMgr.GetMapLayoutRezString()));
            int nPrimeNeeded = 0;
            int nRentGoal = 0;
            for (int i = 0; i < 4; i++)
            {
                int nType = 0, n1 = 0, n2 = 0, n3 = 0, n4 = 0;
                ASSERT_TRUE(g_LevelMgr.GetPlayerGoalInfo(i, nType, n1, n2, n3, n4));
                nRentGoal = nType == GOALTYPE_RENT ? n1 : nRentGoal;
            }
            const int nReach = ReachableMoney(nRentGoal);
            g_Player.Clear();
            g_Player.AddMoney(nReach, false);
            for (int i = 0; i < 4; i++)
            {
                int nType = 0, n1 = 0, n2 = 0, n3 = 0, n4 = 0;
                ASSERT_TRUE(g_LevelMgr.GetPlayerGoalInfo(i, nType, n1, n2, n3, n4));
                for (const auto& s : services)
                    EXPECT_TRUE(nType != s.nType || s.pOffered())
                        << "goal " << i + 1 << " needs " << s.pszNeed;
                // A blueprint goal is met from the start: the model it names
                // is one the build menu offers on the level, or the ticked
                // goal says what the menu denies.
                if (nType == GOALTYPE_BLUEPRINT)
                {
                    EXPECT_TRUE(RD_ModelFirstAvailableLevel(n1, nMode, LEVELTRACK_CAREER) < 99 &&
                                RD_IsModelAvailableOnLevel(n1, nLevel, nMode, nTrack))
                        << "goal " << i + 1 << " gives the blueprint of model " << n1
                        << ", which the level does not build";
                }
                // Prime goals count prime lots; premier goals houses of a
                // model on them.
                if (nType == GOALTYPE_PRIME)
                    nPrimeNeeded += n1;
                else if (nType == GOALTYPE_PREMIER)
                    nPrimeNeeded += n2;
                // A house goal's model is built on the level (a model the
                // career track never builds is in no build menu), or the town
                // holds enough of it that come on the market, by the sell
                // event's own rule, at prices the player can reach.
                if (nType == GOALTYPE_HOUSE)
                {
                    const bool bBuilt =
                        RD_ModelFirstAvailableLevel(n1, nMode, LEVELTRACK_CAREER) < 99 &&
                        RD_IsModelAvailableOnLevel(n1, nLevel, nMode, nTrack);
                    // The player's own count; the town's come on the market
                    // one by one, so the cheapest of them together must be
                    // within reach.
                    int nOwned = 0;
                    std::vector<int> prices;
                    for (int p = 0; p < g_MapMgr.GetNumPlots(); p++)
                    {
                        const CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(p);
                        if (pPlot->GetHouseModel() != n1)
                            continue;
                        if (pPlot->GetOwner() == OWNER_PLAYER)
                            nOwned++;
                        else if (CEventSell::IsPlotOkToSell(pPlot, 0))
                            prices.push_back(pPlot->GetValue());
                    }
                    std::sort(prices.begin(), prices.end());
                    const size_t nToBuy = static_cast<size_t>(std::max(0, n2 - nOwned));
                    const long long llCost = std::accumulate(
                        prices.begin(), prices.begin() + std::min(nToBuy, prices.size()), 0LL);
                    EXPECT_TRUE(bBuilt || (prices.size() >= nToBuy && llCost <= nReach))
                        << "goal " << i + 1 << " asks for " << n2 << " of model " << n1
                        << ", which the level does not build; the player owns " << nOwned
                        << ", the town sells " << prices.size() << ", the cheapest " << nToBuy
                        << " for $" << llCost << " against $" << nReach;
                }
            }
            EXPECT_LE(nPrimeNeeded, g_MapMgr.GetNumPrimePlots()) << "prime lots";
            g_MapMgr.Term();
        });
}

} // namespace
