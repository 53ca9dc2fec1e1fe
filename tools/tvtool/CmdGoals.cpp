// tvtool goals: goals against the headless town (the town runner's options
// and script), and goal records.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "cpp/UtilsText.h"
#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/goals/GoalTown.h"
#include "game/town/FrameGlobals.h"
#include "game/town/HouseData.h"
#include "game/town/TownRecord.h"
#include "lib/VekInfo/VekInfo.h"
#include "tools/tvtool/TownRun.h"
#include "tools/tvtool/TvArgs.h"
#include "tools/tvtool/TvGoals.h"

namespace
{

// "TYPE,D1,D2,D3,D4": a type number or key word and up to four data words.
struct GoalSpec
{
    // Type -1 stands until ParseGoal has read a first item. Data words left out of the text keep
    // their 0, so "5,20" gives type 5 with the words 20, 0, 0 and 0.
    int nType = -1;
    int an[4] = {0, 0, 0, 0};
};

// Splits the text at commas, with i as the state: -1 while the type is awaited, then the index of
// the next data word. "5,20,3" takes i from -1 to 0, 1 and 2, which is in range. On failure the
// usage message has already been given, so callers just return their exit status.
bool ParseGoal(const tvtool::Args& a, const char* pOption, const char* pText, GoalSpec& g)
{
    std::stringstream ss(pText ? pText : "");
    std::string item;
    int i = -1;
    while (std::getline(ss, item, ','))
    {
        char* pEnd = nullptr;
        long n = std::strtol(item.c_str(), &pEnd, 10);
        // strtol stops at once on an empty item and leaves *pEnd at 0, which would pass for a
        // number; hence the test for empty. The limits of a thousand million either way keep the
        // value within int for the casts below.
        bool bNumber = !item.empty() && !*pEnd && n >= -1000000000 && n <= 1000000000;
        if (i < 0)
            g.nType = bNumber ? (int)n : CGoalMgr::GetGoalTypeFromString(item.c_str());
        else if (i >= 4 || !bNumber)
            i = 99;
        else
            g.an[i] = (int)n;
        i++;
    }
    // i is still -1 when there was no item at all, and above 4 after an error. Four data words end
    // at exactly 4, and a type alone ends at 0, which is accepted.
    if (i < 0 || i > 4 || !CGoalMgr::IsGoalType(g.nType))
    {
        a.UsageError("%s: '%s' is not TYPE,D1,D2,D3,D4 of a goal type", pOption, pText);
        return false;
    }
    return true;
}

// The goal of a --goal argument; null (with a message) when its kind refuses the words.
std::unique_ptr<CGoalBase> MakeGoal(const tvtool::Args& a, const GoalSpec& g)
{
    // ParseGoal has already checked the type. The unique_ptr owns the new goal from here, so a
    // refusal of the words below also frees it.
    std::unique_ptr<CGoalBase> p(CGoalMgr::CreateGoalObjectFromType(g.nType));
    if (!CGoalMgr::InitGoalObjectFromRawData(p.get(), g.nType, g.an[0], g.an[1], g.an[2], g.an[3]))
    {
        a.Fail("goal type %d refuses %d,%d,%d,%d", g.nType, g.an[0], g.an[1], g.an[2], g.an[3]);
        return nullptr;
    }
    return p;
}

// The game's answers, with the goals given as the level's list.
class CGoalTownTool : public CGoalTownGame
{
public:
    // Finds a goal by its address, not by its contents, so two goals with the same words keep
    // different indices. The index counts from 0, and a goal outside the list gives -1.
    int GetGoalIndex(const CGoalBase* pGoal) override
    {
        for (size_t i = 0; i < m_Goals.size(); i++)
        {
            if (m_Goals[i].get() == pGoal)
                return (int)i;
        }
        return -1;
    }
    // Owns the goals for the whole run. The order is that of the --goal options, and GoalLine's
    // slot numbers follow it.
    std::vector<std::unique_ptr<CGoalBase>> m_Goals;
};

// Builds the whole line as one string so that RunEval can find a change by comparing text: a new
// met flag or a new label both count. nSlot counts from 0 and is printed from 1.
std::string GoalLine(CGoalBase& g, int nSlot)
{
    // Both labels start empty, so one that the goal leaves unwritten prints as "".
    char szFull[GOAL_LABEL_SIZE] = "", szMini[GOAL_LABEL_SIZE] = "";
    g.FormatLabelString(szFull);
    g.FormatMiniLabelString(szMini);
    char szLine[3 * GOAL_LABEL_SIZE];
    std::snprintf(szLine, sizeof(szLine), "goal %d type %d %s \"%s\" mini \"%s\"", nSlot + 1,
                  g.GetType(), g.IsMet() ? "met" : "unmet", szFull, szMini);
    return szLine;
}

// goals eval TOWN-RUN-OPTIONS --goal TYPE,D1,D2,D3,D4 ... [--texts FILE]...
int RunEval(tvtool::Args& a)
{
    std::vector<const char*> goals, texts;
    CGoalTownTool town;
    std::vector<std::string> printed;
    // Goals are updated only in the play substate and before the level is done. After that they
    // keep their last met flags, whatever the rest of the script does.
    auto update = [&](bool bSound)
    {
        if (g_nPlaySubState != PLAYSUB_PLAY || g_LevelInPlay.bLevelDone)
            return;
        for (auto& p : town.m_Goals)
            p->Update(bSound);
    };
    // Prints a goal's line only when it differs from the one printed last for that goal. The old
    // lines are found by index, so printed must be as long as the goal list before the first call.
    auto print = [&](FILE* pOut)
    {
        for (size_t i = 0; i < town.m_Goals.size(); i++)
        {
            std::string line = GoalLine(*town.m_Goals[i], (int)i);
            if (line != printed[i])
                std::fprintf(pOut, "@%u %s\n", g_dwGameTime, line.c_str());
            printed[i] = line;
        }
    };
    // The first lambda declares this command's own options and the second sets up the goals,
    // reading what the options filled in. The hooks set there run after the second lambda has
    // returned, so they refer to RunEval's locals, which live until TownRun_Command is done.
    int rc = TownRun_Command(
        a, [&](tvtool::Args& args) { args.Texts("--goal", &goals).Texts("--texts", &texts); },
        [&](CTownRun& run)
        {
            if (goals.empty() || goals.size() > 4)
                return a.UsageError("give one to four --goal TYPE,D1,D2,D3,D4");
            for (const char* p : goals)
            {
                GoalSpec g;
                // The exit codes are cast to int because the lambda's return type is deduced, and
                // each return in it must have the same type as a.UsageError gives.
                if (!ParseGoal(a, "--goal", p, g))
                    return (int)tvtool::kExitUsage;
                std::unique_ptr<CGoalBase> pGoal = MakeGoal(a, g);
                if (!pGoal)
                    return (int)tvtool::kExitFail;
                town.m_Goals.push_back(std::move(pGoal));
            }
            if (!GoalsTool_LoadTexts(a, texts))
                return (int)tvtool::kExitFail;
            // The goals and the list must be complete here, since the first update follows at
            // once. The pointer is to a local, which is why it is taken back after the run.
            SetGoalTown(&town);
            // Empty strings match no goal line, so the first print shows each goal's starting
            // state.
            printed.assign(town.m_Goals.size(), std::string());
            update(false);
            print(run.m_pOut);
            // The frame hook updates but does not print. A goal that is met and lost again within
            // one verb, with its labels back as they were, therefore leaves no line.
            run.m_FrameGoals = [&]() { update(true); };
            run.m_AfterVerb = [&, pRun = &run]()
            {
                update(true);
                // Flushing the runner's calls before printing puts them ahead of the goal lines
                // that the same verb changed.
                pRun->FlushCalls();
                print(pRun->m_pOut);
            };
            return (int)tvtool::kExitOk;
        });
    // Reached on failed set-ups too, as those return through TownRun_Command. Without it the
    // global would point at a town that no longer exists.
    SetGoalTown(nullptr);
    return rc;
}

// Two lower-case digits a byte with no spaces, the form LoadRecordGoal reads back.
void PrintHex(const std::vector<unsigned char>& bytes)
{
    for (unsigned char c : bytes)
        std::printf("%02x", c);
    std::printf("\n");
}

// A goal made from its words, holding the trigger goal when one is given
// (and hidden then); an exit status.
int MakeRecordGoal(tvtool::Args& a, const char* pGoal, const char* pTrigger,
                   std::unique_ptr<CGoalBase>& p)
{
    GoalSpec g, t;
    // Both texts are parsed before a goal is made, so a usage error in the trigger is reported
    // ahead of a goal that refuses its words.
    if (!ParseGoal(a, "--goal", pGoal, g) || (pTrigger && !ParseGoal(a, "--trigger", pTrigger, t)))
        return tvtool::kExitUsage;
    p = MakeGoal(a, g);
    if (!p)
        return tvtool::kExitFail;
    if (pTrigger)
    {
        // The trigger goal is made anew on each call, since each goal of the command holds one of
        // its own.
        std::unique_ptr<CGoalBase> pT = MakeGoal(a, t);
        if (!pT)
            return tvtool::kExitFail;
        // release gives up this function's ownership: from here the trigger belongs to the goal
        // that holds it and must not be deleted here.
        p->SetTrigger(pT.release());
        p->SetHidden();
    }
    return tvtool::kExitOk;
}

// A goal read from its type word and record in hexadecimal; an exit status.
int LoadRecordGoal(tvtool::Args& a, const char* pLoad, std::unique_ptr<CGoalBase>& p)
{
    std::vector<unsigned char> bytes;
    size_t n = std::strlen(pLoad);
    // The condition amounts to i < n for a text of even length. An odd length skips the loop and
    // is refused by the check below it.
    for (size_t i = 0; i + 1 < n + 1 && n % 2 == 0; i += 2)
    {
        char sz[3] = {pLoad[i], pLoad[i + 1], 0};
        char* pEnd = nullptr;
        long v = std::strtol(sz, &pEnd, 16);
        // strtol takes a leading space or sign, so "+5" would read as 5; the test of the first
        // character refuses it. *pEnd catches a bad second character, as in "5g".
        if (*pEnd || !std::isxdigit((unsigned char)sz[0]))
            return a.UsageError("--load: not hexadecimal");
        bytes.push_back((unsigned char)v);
    }
    // The explicit n % 2 is needed for a single digit, where n / 2 is 0 and matches the empty
    // list. Four bytes are the least that can hold the type word.
    if (bytes.size() != n / 2 || n % 2 || bytes.size() < 4)
        return a.UsageError("--load: not a type word and a record in hexadecimal");
    const unsigned char* q = bytes.data();
    int nType = Town_GetInt(q);
    p.reset(CGoalMgr::CreateGoalObjectFromType(nType));
    if (!p)
        return a.Fail("type %d is no goal type", nType);
    // Clears what an earlier load may have left, so that the message below tells of this record.
    Town_ClearLoadError();
    const unsigned char* pEnd = p->Load(q, bytes.data() + bytes.size());
    if (!pEnd)
        return a.Fail("record refused: %s", Town_GetLoadError());
    // Load returns where it stopped reading. A record must use up its bytes exactly; anything left
    // over is refused, not ignored.
    if (pEnd != bytes.data() + bytes.size())
        return a.Fail("%zu bytes after the record", (size_t)(bytes.data() + bytes.size() - pEnd));
    return tvtool::kExitOk;
}

// goals record --goal TYPE,D1,D2,D3,D4 ... [--trigger TYPE,D1,D2,D3,D4] | --load HEX ...
int RunRecord(tvtool::Args& a)
{
    std::vector<const char*> goals, loads;
    const char* pTrigger = nullptr;
    a.Texts("--goal", &goals).Text("--trigger", &pTrigger).Texts("--load", &loads);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // The first comparison is true when both lists are given and also when neither is. A trigger
    // needs a --goal to hold it.
    if (goals.empty() == loads.empty() || (pTrigger && goals.empty()))
        return a.UsageError("give --goal (and perhaps --trigger), or --load");
    // One index runs over both lists, goals first. As one of them is empty, i - goals.size() is
    // simply i for the loads.
    for (size_t i = 0; i < goals.size() + loads.size(); ++i)
    {
        std::unique_ptr<CGoalBase> p;
        const int rc = i < goals.size() ? MakeRecordGoal(a, goals[i], pTrigger, p)
                                        : LoadRecordGoal(a, loads[i - goals.size()], p);
        // Stops at the first refusal; the lines printed before it stand.
        if (rc != tvtool::kExitOk)
            return rc;
        // Four bytes for the type word, then the goal's own record. Save is not told the size of
        // the buffer, so it relies on GetRecordSize for this same goal.
        std::vector<unsigned char> rec(4 + p->GetRecordSize());
        Town_PutInt(rec.data(), p->GetType());
        p->Save(rec.data() + 4);
        PrintHex(rec);
    }
    return tvtool::kExitOk;
}

} // namespace

// Shared by the goal commands. The files are read in the order given, which matters when two of
// them hold the same key. The first file that fails ends the reading with a message, and the texts
// read before it stay loaded.
bool GoalsTool_LoadTexts(const tvtool::Args& a, const std::vector<const char*>& texts)
{
    for (const char* p : texts)
    {
        if (!g_VekInfo.LoadFromFile(p))
        {
            a.Fail("cannot read %s", p);
            return false;
        }
    }
    // HD_Setup runs once, after the last file, when the texts are all in place. Without files it
    // is left out.
    if (!texts.empty())
        HD_Setup();
    return true;
}

// The synopsis and help of the town runner are joined on because TownRun_Command takes those
// options itself; RunEval declares just --goal and --texts.
TV_COMMAND("goals eval", "--goal TYPE,D1,D2,D3,D4 ... [--texts FILE]...\n" TOWN_RUN_SYNOPSIS,
           "evaluate goals against the headless town as a script plays\n"
           "The town runner (tvtool town run) with one to four goals, each a type number or\n"
           "key word and its data words (as trigger goals take them), as the level's goals.\n"
           "They are updated every frame and after each verb; each goal's line (met flag, full\n"
           "and mini label) is printed when it changes, cues as the runner prints them.\n"
           "--texts: information files of texts, read in order (the first text of a key "
           "wins).\n" TOWN_HELP,
           RunEval);
// A line printed for --goal can be given to --load as it stands, since both forms begin with the
// type word.
TV_COMMAND("goals record",
           "--goal TYPE,D1,D2,D3,D4 ... [--trigger TYPE,D1,D2,D3,D4] | --load HEX ...",
           "print a goal's record in hexadecimal: its type word, then its record\n"
           "A line for each --goal, in order. --trigger: a trigger goal each goal holds (the\n"
           "goal is then hidden); --load: read a type word and record and print them as saved\n"
           "again, a line for each (exit 1 at the first refused).",
           RunRecord);
