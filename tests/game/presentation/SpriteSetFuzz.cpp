// A sprite set's information item: the input is the item's text, read from
// the archive (a folder here) as the game reads its cover sprites. Every
// [SPRITE] record gives one element; the sprites made from them carry the
// set's id and go again when the set ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <stdlib.h>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/core/GameMgr.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/SpriteSet.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/window/PlatInput.h"
#include "tests/fuzz/FuzzTempFolder.h"
#include "tests/support/KelStart.h"

namespace
{

const int kSetId = 77;

// The archive folder: the set's item and nothing else.
const std::string& SetFolder()
{
    static std::string dir;
    if (dir.empty())
    {
        dir = tvfuzz::MakeTempFolder("spriteset");
        std::filesystem::create_directories(dir + "/sets");
    }
    return dir;
}

bool StartEngine()
{
    SetFolder(); // made before the handler below, so it is still there then
    tvtest::StartEngine(g_Kel, 64, 48, KELFLAG_NOSOUND);
    GeneralLogics_Register();
    std::atexit(
        []
        {
            g_RezMgr.Close();
            g_Kel.Term();
            std::error_code e;
            std::filesystem::remove_all(SetFolder(), e);
        });
    return true;
}

int SpritesOfTheSet()
{
    int n = 0;
    CDynamicWalk walk(g_Kel.GetDynamicMgr());
    while (CDynamic* p = walk.Next())
        if (p->GetID() == (DWORD)kSetId && !p->IsFlagSet(OBJFLAG_REMOVE))
            ++n;
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool s_bStarted = StartEngine();
    (void)s_bStarted;
    const std::string path = SetFolder() + "/sets/level01.vkf";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    const bool bWritten = !size || std::fwrite(data, 1, size, f) == size;
    if (std::fclose(f) != 0 || !bWritten)
        return 0;
    if (!g_RezMgr.Open(SetFolder().c_str(), true, false))
        return 0;

    CVekInfo info;
    int nRecords = 0;
    if (info.LoadFromBuf(reinterpret_cast<const char*>(data), (long)size))
        if (CVekInfoType* pType = info.GetType("SPRITE"))
            for (CVekInfoElem* p = pType->GetFirstElem(); p; p = p->Next())
                ++nRecords;
    {
        CSpriteSet set(&g_Kel, true);
        set.Init("sets", "level01", "FUZZSET", "sets/pictures", 5, kSetId, "DoNothing", true);
        int nElems = 0;
        for (CSpriteSetElem* p = set.GetFirstElem(); p; p = p->Next())
            ++nElems;
        if (nElems != nRecords || SpritesOfTheSet() > nElems)
            __builtin_trap();
    }
    if (SpritesOfTheSet() != 0)
        __builtin_trap();
    g_Kel.GetDynamicMgr()->RemoveAllFlagged();
    g_RezMgr.Close();
    return 0;
}
