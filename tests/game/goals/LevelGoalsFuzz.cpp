// A level file's goal and trigger sections as the play state takes them: the
// first byte picks the track (2, 5, 7 or one without a table) and the level,
// the rest is the file. The level's goals go into a goal manager, the
// [Triggers] record attaches its trigger goals; every goal labels, updates,
// and the manager's record saves and loads again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "lib/VekInfo/VekInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int kTracks[4] = {2, 5, 7, 3};
    CLevelMgr level;
    level.SetLevel(data[0] >> 2, data[0] & 1, kTracks[data[0] & 3]);
    CVekInfo info;
    if (!info.LoadFromBuf(reinterpret_cast<const char*>(data + 1), (long)(size - 1)))
        return 0;
    level.LoadExternalLevelData_FromVekInfo(info);

    CGoalMgr goals;
    goals.Init();
    for (int i = 0; i < LEVEL_NUM_GOALS; i++)
    {
        int n[5] = {0, 0, 0, 0, 0};
        if (level.GetPlayerGoalInfo(i, n[0], n[1], n[2], n[3], n[4]))
            goals.AddGoalFromRawData(n[0], n[1], n[2], n[3], n[4]);
    }
    if (!goals.ReadHiddenGoals_FromVekInfo(info))
        std::abort();
    int nSeen = 0;
    for (CGoalBase* p = goals.GetFirstGoal(); p; p = goals.GetNextGoal(), ++nSeen)
    {
        char szLabel[GOAL_LABEL_SIZE];
        std::memset(szLabel, 'x', sizeof(szLabel));
        p->FormatLabelString(szLabel);
        if (strnlen(szLabel, sizeof(szLabel)) == sizeof(szLabel))
            std::abort();
        p->Update(true);
        if (CGoalBase* t = p->GetTriggerGoal())
        {
            if (!p->IsHidden())
                std::abort();
            t->FormatLabelString(szLabel);
            t->Update(true);
        }
    }
    if (nSeen > goals.GetNumGoals())
        std::abort();
    char szStrip[GOAL_BAR_TEXT_SIZE];
    goals.FillBarGoalText(szStrip, sizeof(szStrip));
    goals.AreAllGoalsMet();

    std::vector<unsigned char> saved(goals.GetRecordSize()), again(saved.size());
    if (goals.Save(saved.data()) != saved.data() + saved.size())
        std::abort();
    CGoalMgr loaded;
    if (loaded.Load(saved.data(), saved.data() + saved.size()) != saved.data() + saved.size() ||
        loaded.Save(again.data()) != again.data() + again.size() || saved != again)
        std::abort();
    return 0;
}
