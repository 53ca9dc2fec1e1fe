// The goals: their label, phrase, name and star texts, the check and reveal
// cues, the goal strip's image and the mayor's announcements of revealed
// goals.
#include <string>
#include <vector>

#include "tools/tvtool/data/DataNeeds.h"

namespace datagen
{

namespace
{

// Fills a list of goal entries on the first call and returns the same list afterwards. The keys
// are first built as strings in one static vector, and the entries in the other then point at
// their characters. Both vectors must therefore live as long as the entries are in use.
std::vector<Need>& GoalNeeds()
{
    static std::vector<std::string> s_keys;
    static std::vector<Need> s_needs;
    if (!s_needs.empty())
        return s_needs;
    auto numbered = [](const char* pPrefix, int nFirst, int nLast)
    {
        for (int i = nFirst; i <= nLast; i++)
            s_keys.push_back(std::string("VIS_GOAL_") + pPrefix + "_" + std::to_string(i));
    };
    for (const char* p : {"BUY", "CONSTRUCT", "COUNT", "DEMOLISH", "PRIME", "FOURSTAR", "WORKERS",
                          "FARMERS", "SELL", "INSPECT", "PERMIT", "REPAIR", "RESTORE", "DONATE",
                          "BUYTYPE", "HOUSE", "PREMIER"})
        numbered(p, 1, 4);
    for (const char* p : {"MONEY", "RENT", "EMPTY", "FULL", "BLUEPRINT", "LANDSCAPE",
                          "LANDSCAPEFARMS", "HOUSEAPPEAL", "BASE"})
        numbered(p, 1, 2);
    for (const char* p : {"NORUNDOWN", "NONNEGAPPEAL", "MINAPPEAL", "PAINT"})
        numbered(p, 1, 3);
    // OWNTYPE is asked for in two runs to leave out number 2.
    numbered("SICKNESS", 1, 6);
    numbered("OWNTYPE", 1, 1);
    numbered("OWNTYPE", 3, 4);
    numbered("OWNTYPE_STAR", 1, 10);
    numbered("UPGRADE", 1, 11);
    for (const char* p :
         {"VIS_GOAL_UPGRADE_1A", "VIS_GOAL_APPEAL_1", "VIS_GOAL_APPEAL_1_NEG", "VIS_GOAL_APPEAL_3",
          "VIS_GOAL_APPEAL_3_NEG", "VIS_GOAL_PAINT_PAINTED", "VIS_HOUSE", "VIS_HOUSES"})
        s_keys.push_back(p);
    // Runs after the last key is added, because a growing vector may move its strings and leave
    // earlier c_str pointers dangling. A new key must go in above this loop.
    for (const std::string& k : s_keys)
        s_needs.push_back(Need{"text", k.c_str()});
    s_needs.push_back(Need{"sound", "GAME_BAR_GOALCHECK"});
    s_needs.push_back(Need{"sound", "GAME_BAR_GOALUNCHECK"});
    s_needs.push_back(Need{"sound", "GAME_GOALREVEALED"});
    s_needs.push_back(Need{"image", "GAME_GOALS_MINI", 0, 1});
    // The mayor's announcements of a revealed goal, by slot.
    for (const char* p : {"TALKS/GENERAL.VKF [NewGoal1]", "TALKS/GENERAL.VKF [NewGoal2]",
                          "TALKS/GENERAL.VKF [NewGoal3]", "TALKS/GENERAL.VKF [NewGoal4]"})
        s_needs.push_back(Need{"talk", p});
    return s_needs;
}

// Calls the function twice, and whichever argument is evaluated first fills the list; the early
// return keeps the other from adding it all again.
NeedsRegistrar s_goalNeeds("goals", GoalNeeds().data(), GoalNeeds().size());

} // namespace

} // namespace datagen
