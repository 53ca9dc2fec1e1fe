// The goal manager's record: a record that loads saves, loads again and saves
// the same bytes; a refused one leaves the manager as it was; the iteration
// stays inside the slots whatever position was saved.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CGoalMgr mgr;
    mgr.AddGoalFromRawData(GOALTYPE_MONEY, 500, 0, 0, 0);
    std::vector<unsigned char> before(mgr.GetRecordSize()), after;
    mgr.Save(before.data());
    const unsigned char* pAfter = mgr.Load(data, data + size);
    after.resize(mgr.GetRecordSize());
    mgr.Save(after.data());
    if (!pAfter)
    {
        if (before != after)
            std::abort();
        return 0;
    }
    if (pAfter < data || pAfter > data + size || (size_t)(pAfter - data) != after.size())
        std::abort();
    CGoalMgr again;
    std::vector<unsigned char> resaved(after.size());
    if (again.Load(after.data(), after.data() + after.size()) != after.data() + after.size() ||
        again.Save(resaved.data()) != resaved.data() + resaved.size() || resaved != after)
        std::abort();
    int n = 0;
    for (CGoalBase* p = mgr.GetNextGoal(); p; p = mgr.GetNextGoal())
        n++;
    if (n > mgr.GetNumGoals())
        std::abort();
    char szStrip[GOAL_BAR_TEXT_SIZE];
    mgr.FillBarGoalText(szStrip, sizeof(szStrip));
    mgr.AreAllGoalsMet();
    return 0;
}
