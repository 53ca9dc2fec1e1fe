// Fuzz target: reply items into the update queue, and lines read out of the
// bytes into small buffers; nothing is written past a buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/net/UpdateMgr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!data || size > 1 << 16)
        return 0;
    static CUpdateMgr s_mgr;
    s_mgr.Init();
    std::string text(reinterpret_cast<const char*>(data), size);
    s_mgr.AddUpdatesFromCmdString(text.c_str());
    for (const CVekBaseListElem* p = s_mgr.GetFirstUpdate(); p; p = p->Next())
        if (static_cast<const CVekUpdate*>(p)->GetID() < 0 ||
            !static_cast<const CVekUpdate*>(p)->GetAction())
            std::abort();
    s_mgr.ProcessUpdates();
    for (int room : {1, 3, 64})
    {
        int pos = 0;
        std::vector<char> out((size_t)room + 1, '#');
        while (CUpdateMgr::ReadStringFromBuffer(reinterpret_cast<const char*>(data), pos, (int)size,
                                                out.data(), room))
            if (out[(size_t)room] != '#' || pos > (int)size)
                std::abort();
    }
    return 0;
}
