// Talk records from bytes over a loaded library: the first byte picks the
// library's record, a line's, (2 modulo 4) an advisor's or (4 modulo 8) the
// tutorial manager's; what loads saves again to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/talk/Person.h"
#include "game/talk/TalkMgr.h"
#include "game/talk/TipMgr.h"
#include "lib/VekInfo/VekInfo.h"

namespace
{

const char kTalk[] = "[Intro]\ntext1=a\ntext2=b\nLoop=true\nRandomize=true\n"
                     "[Next]\ntext1=c\nBubbleSize=large\nFontColor=red\n";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const unsigned char* p = data + 1;
    const unsigned char* pEnd = data + size;
    if (data[0] % 4 == 2)
    {
        static CPerson s_Person;
        if (!s_Person.Load(p, pEnd))
            return 0;
        std::vector<unsigned char> saved(PERSON_RECORD_SIZE), again(PERSON_RECORD_SIZE);
        s_Person.Save(saved.data());
        if (s_Person.Load(saved.data(), saved.data() + saved.size()) !=
                saved.data() + saved.size() ||
            s_Person.Save(again.data()) != again.data() + again.size() || saved != again)
            std::abort();
        s_Person.Update();
        s_Person.EndTalking();
        return 0;
    }
    if (data[0] % 8 == 4)
    {
        static CTipMgr s_Tips;
        const unsigned char* q = s_Tips.LoadRecord(p, pEnd);
        if (!q)
            return 0;
        std::vector<unsigned char> again(TIPMGR_RECORD_SIZE);
        if (q != p + TIPMGR_RECORD_SIZE ||
            s_Tips.SaveRecord(again.data(), again.data() + again.size()) !=
                again.data() + again.size())
            std::abort();
        // The flag reads back as 0 or 1; every other word as it was.
        again[4] = p[4], again[5] = p[5], again[6] = p[6], again[7] = p[7];
        if (std::memcmp(again.data(), p, TIPMGR_RECORD_SIZE) != 0)
            std::abort();
        for (int n = -1; n <= TIPMGR_NUM_TIPS; ++n)
            s_Tips.IncLevelTip(n), s_Tips.IncGameTip(n);
        s_Tips.SkipTutorialInstructions();
        return 0;
    }
    if (data[0] % 2 == 1)
    {
        static CTalkItem s_Item;
        const unsigned char* q = s_Item.Load(p, pEnd);
        if (!q)
            return 0;
        std::vector<unsigned char> again(TALK_ITEM_RECORD_SIZE);
        s_Item.Save(again.data());
        if (std::memcmp(again.data(), p, TALK_TEXT_SIZE) != 0)
            std::abort();
        return 0;
    }
    // Three groups of the same file stand for the loaded talk files.
    g_TalkMgr.Term();
    for (const char* pName : {"General", "Worker", "Glober"})
    {
        CVekInfo info;
        info.LoadFromBuf(kTalk, (long)sizeof(kTalk) - 1);
        g_TalkMgr.AddGroupFromInfo(pName, info);
    }
    const unsigned char* q = g_TalkMgr.Load(p, pEnd);
    if (!q)
        return 0;
    std::vector<unsigned char> saved(g_TalkMgr.GetRecordSize());
    if (g_TalkMgr.Save(saved.data()) != saved.data() + saved.size())
        std::abort();
    // The restored state loads over itself unchanged.
    std::vector<unsigned char> again(saved.size());
    if (g_TalkMgr.Load(saved.data(), saved.data() + saved.size()) != saved.data() + saved.size() ||
        g_TalkMgr.Save(again.data()) != again.data() + again.size() || saved != again)
        std::abort();
    // Intro is drawn until a looping topic serves it. The serving topic is the
    // first group's with a line left, not always the one FindTopic names.
    while (CTalkItem* pItem = g_TalkMgr.FindTopicItem("Intro"))
    {
        CTalkTopic* pServing = nullptr;
        for (const char* pName : {"General", "Worker", "Glober"})
            if (CTalkTopic* t = g_TalkMgr.GetGroupTopic(pName, "Intro"))
                for (int i = 0; i < t->GetNumItems(); ++i)
                    if (t->GetItemAtIndex(i) == pItem)
                        pServing = t;
        if (!pServing)
            std::abort();
        if (pServing->IsLoop())
            break;
    }
    return 0;
}
