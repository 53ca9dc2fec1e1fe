// CKel::Load of an engine archive held in memory: the header, the
// application's data as tvtool kel writes it, the object headers that
// create objects by logic name, every record and the world's; then a frame
// of what loaded.
#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/Archiver.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

#include <cstdint>
#include <vector>

namespace
{

int NoLogic(CDynamic*)
{
    return 0;
}

// Skips what tvtool kel keeps after the header.
int SkipAppData(CKel*, void* archiver, int stage, int, void*)
{
    CArchiver* a = static_cast<CArchiver*>(archiver);
    if (stage == ARCHIVE_READHEADER)
    {
        unsigned char skip[56];
        return a->GetRemaining() >= sizeof(skip) ? a->Read(skip, sizeof(skip)) : 1;
    }
    return 1;
}

struct FuzzEngine
{
    CKel kel;

    FuzzEngine()
    {
        // A window of the engine's size: each frame's swap copies the page
        // as it is, not scaled up to a full screen.
        DDraw_SetMemoryScreenSize(64, 48);
        tvtest::StartEngine(kel, 64, 48, KELFLAG_NOSOUND);
        // The scene logics of tvtool kel, by name.
        for (const char* name : {"DriftLogic", "AniLogic", "CountLogic", "NoLogic"})
            kel.GetLogicMgr()->AddLogic(&NoLogic, name, 0);
        kel.GetImageMgr()->AddImage(12, 12, "GAME_BALL", 0, 0);
        kel.GetImageMgr()->AddImage(12, 12, "GAME_BALL", 1, 0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzEngine* s_engine = new FuzzEngine;
    CKel* kel = &s_engine->kel;
    CMemArchiver a;
    a.Init("fuzz", 1, 0);
    a.OpenMemory(data, size);
    if (kel->Load(&SkipAppData, &a, 0))
    {
        kel->UpdateObjects(0);
        kel->DrawDynamicObjects();
        kel->FullSwap();
    }
    kel->GetDynamicMgr()->RemoveAll();
    return 0;
}
