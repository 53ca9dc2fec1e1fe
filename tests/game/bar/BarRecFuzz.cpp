// The bar's record: a record the bar takes saves the same bytes back, at the
// size it was read with; one it refuses changes nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/bar/Bar.h"
#include "game/bar/BarMenuBase.h"
#include "game/bar/BarMenuMgr.h"

namespace
{

// A menu class for types 1 and 13, so saved menus load.
class CFuzzMenu : public CBarMenuBase
{
public:
    const char* GetRezDir() override { return "FUZZ"; }
};

CBarMenuBase* Make()
{
    return new CFuzzMenu();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BarMenu_SetMaker(BARMENU_MONEY, &Make);
    BarMenu_SetMaker(BARMENU_HOUSE, &Make);
    std::vector<unsigned char> in(data, data + size);
    std::vector<unsigned char> before(BAR_RECORD_MAX), after(BAR_RECORD_MAX);
    unsigned char* pBefore = g_Bar.Save(before.data());
    int nChecked = CBar::CheckRecord(in.data(), (int)in.size());
    unsigned char* pEnd = g_Bar.Load(in.data(), (int)in.size());
    if (!pEnd)
    {
        if (nChecked || g_Bar.Save(after.data()) - after.data() != pBefore - before.data() ||
            before != after)
            std::abort();
        return 0;
    }
    size_t nRead = (size_t)(pEnd - in.data());
    if ((int)nRead != nChecked || nRead > size)
        std::abort();
    std::vector<unsigned char> saved(BAR_RECORD_MAX);
    unsigned char* pSaved = g_Bar.Save(saved.data());
    // Flags come back as 0 or 1; the rest word for word.
    if ((size_t)(pSaved - saved.data()) != nRead)
        std::abort();
    std::vector<unsigned char> again(BAR_RECORD_MAX), resaved(BAR_RECORD_MAX);
    std::memcpy(again.data(), saved.data(), nRead);
    if (g_Bar.Load(again.data(), (int)nRead) != again.data() + nRead ||
        g_Bar.Save(resaved.data()) != resaved.data() + nRead || saved != resaved)
        std::abort();
    g_Bar.Term();
    return 0;
}
