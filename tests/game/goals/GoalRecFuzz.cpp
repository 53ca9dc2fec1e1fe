// A goal's record as the goal manager keeps it: a type word, then the record.
// A record that loads saves, loads again and saves the same bytes, and labels.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "game/goals/GoalBase.h"
#include "game/goals/GoalMgr.h"
#include "game/town/TownRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 4)
        return 0;
    const unsigned char* p = data;
    std::unique_ptr<CGoalBase> goal(CGoalMgr::CreateGoalObjectFromType(Town_GetInt(p)));
    if (!goal)
        return 0;
    const unsigned char* pEnd = data + size;
    const unsigned char* pAfter = goal->Load(p, pEnd);
    if (!pAfter)
        return 0;
    if (pAfter < p || pAfter > pEnd || (size_t)(pAfter - p) != goal->GetRecordSize())
        std::abort();
    std::vector<unsigned char> saved(goal->GetRecordSize()), resaved(saved.size());
    if (goal->Save(saved.data()) != saved.data() + saved.size())
        std::abort();
    std::unique_ptr<CGoalBase> again(CGoalMgr::CreateGoalObjectFromType(goal->GetType()));
    if (!again ||
        again->Load(saved.data(), saved.data() + saved.size()) != saved.data() + saved.size() ||
        again->GetRecordSize() != saved.size() || again->Save(resaved.data()) == nullptr ||
        saved != resaved)
        std::abort();
    char szLabel[GOAL_LABEL_SIZE];
    goal->FormatLabelString(szLabel);
    goal->FormatMiniLabelString(szLabel);
    goal->Update(true);
    return 0;
}
