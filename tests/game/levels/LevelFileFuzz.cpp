// A level file's text laid over a level: the first byte picks the track (2, 5,
// 7 or one without a table) and the level, the rest is the file. Whatever the
// text, the descriptor's names stay terminated and the getters stay in range.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "game/levels/LevelMgr.h"
#include "lib/VekInfo/VekInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const int kTracks[4] = {2, 5, 7, 3};
    CLevelMgr mgr;
    mgr.SetLevel(data[0] >> 2, data[0] & 1, kTracks[data[0] & 3]);
    CVekInfo info;
    if (info.LoadFromBuf(reinterpret_cast<const char*>(data + 1), (long)(size - 1)))
        mgr.LoadExternalLevelData_FromVekInfo(info);
    const LevelData_struct* d = mgr.GetLevelDesc();
    if (strnlen(d->MapImage, LEVEL_NAME_LEN) == LEVEL_NAME_LEN ||
        strnlen(d->InfoID, LEVEL_TEXTID_LEN) == LEVEL_TEXTID_LEN)
        std::abort();
    if (mgr.GetLevelTimer() > INT32_MAX || mgr.GetRowdyFirstTimeMillis() > INT32_MAX)
        std::abort();
    mgr.GetNextCityLevel();
    mgr.GetPrevCityLevel();
    mgr.IsLastCityLevel(-1);
    mgr.GetPersonName(true);
    mgr.GetCityName(d->CityID, true);
    return 0;
}
