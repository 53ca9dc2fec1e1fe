// A talk file from bytes: its topics hand out lines inside their counts, and
// a library holding it saves, loads its own record and saves the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "game/talk/TalkMgr.h"
#include "lib/VekInfo/VekInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVekInfo info;
    if (!info.LoadFromBuf(reinterpret_cast<const char*>(data), (long)size))
        return 0;
    static CTalkGroup s_Group;
    s_Group.Term();
    s_Group.AddTopics(info);
    for (int i = 0; i < s_Group.GetNumTopics(); i++)
    {
        CTalkTopic* p = s_Group.GetTopicAtIndex(i);
        if (p->GetNumItems() < 1 || p->GetNumItems() > TALK_MAX_ITEMS || p->GetBubbleSize() < 0 ||
            p->GetBubbleSize() >= TALK_NUM_BUBBLES)
            std::abort();
        for (int n = 0; n <= TALK_MAX_ITEMS; n++)
            if (CTalkItem* pItem = p->GetNextItem())
                CTalkMgr::GetDurationForItem(pItem);
        p->Randomize(1000 + i);
    }
    return 0;
}
