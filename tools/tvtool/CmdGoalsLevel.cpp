// tvtool goals level: a level's goals set up as a level start does, their
// slots, and the goal manager's record.
#include <cstdio>
#include <vector>

#include "game/GoalBase.h"
#include "game/GoalMgr.h"
#include "game/LevelMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "tools/tvtool/TvArgs.h"
#include "tools/tvtool/TvLevel.h"

namespace
{

void PrintSlots()
{
    for (int i = 0; i < GOALMGR_MAX_GOALS; i++)
    {
        CGoalBase* p = g_GoalMgr.GetGoalAtIndex(i);
        if (!p)
        {
            std::printf("slot %d empty\n", i + 1);
            continue;
        }
        std::printf("slot %d type %d %s trigger %d timer %lu\n", i + 1, p->GetType(),
                    p->IsHidden() ? "hidden" : "visible", p->GetTriggerType(), p->GetRevealTimer());
    }
}

// goals level --track T --level N [--mode M] [--file F.vkf] [--save F | --load F]
int RunLevel(tvtool::Args& a)
{
    LevelOptions o;
    const char *pSave = nullptr, *pLoad = nullptr;
    DeclareLevel(a, o);
    a.Text("--file", &o.pFile).Text("--save", &pSave).Text("--load", &pLoad);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    if (pLoad)
    {
        std::vector<unsigned char> in;
        if (!tvtool::ReadInput(pLoad, in))
            return a.Fail("cannot read %s", pLoad);
        g_GoalMgr.Term();
        const unsigned char* pEnd = g_GoalMgr.Load(in.data(), in.data() + in.size());
        if (!pEnd)
            return a.Fail("%s: record refused", pLoad);
        if (pEnd != in.data() + in.size())
            return a.Fail("%s: %zu bytes after the record", pLoad,
                          (size_t)(in.data() + in.size() - pEnd));
    }
    else
    {
        if (!SetUpLevel(a, o))
            return tvtool::kExitFail;
        g_GoalMgr.Init();
        for (int i = 0; i < LEVEL_NUM_GOALS; i++)
        {
            int n[5] = {0, 0, 0, 0, 0};
            if (g_LevelMgr.GetPlayerGoalInfo(i, n[0], n[1], n[2], n[3], n[4]))
                g_GoalMgr.AddGoalFromRawData(n[0], n[1], n[2], n[3], n[4]);
        }
        if (o.pFile)
        {
            CVekInfo info;
            if (o.nMode == 0 && info.LoadFromFile(o.pFile))
                g_GoalMgr.ReadHiddenGoals_FromVekInfo(info);
        }
        else
            g_GoalMgr.ReadHiddenGoals();
    }
    PrintSlots();
    int rc = tvtool::kExitOk;
    if (pSave)
    {
        std::vector<unsigned char> rec(g_GoalMgr.GetRecordSize());
        g_GoalMgr.Save(rec.data());
        if (!tvtool::WriteOutput(pSave, rec.data(), rec.size()))
            rc = a.Fail("cannot write %s", pSave);
    }
    g_GoalMgr.Term();
    return rc;
}

} // namespace

TV_COMMAND("goals level",
           "--track T --level N [--mode M] [--file F.vkf] [--rez PATH | --data DIR]\n"
           "[--save F] | --load F",
           "set a level's goals up as a level start does and print the slots\n"
           "The level's four goal entries in order (type 0 adds nothing), then in career play\n"
           "the trigger goals of its level file: the archive's (with --rez or --data) or F.vkf.\n"
           "Each slot: type, hidden or visible, trigger goal type, reveal timer (ms).\n"
           "--save: write the goal manager's record; --load: read one instead of a level\n"
           "(exit 1 when refused).",
           RunLevel);
