// CWorldMgr::Load of a world file held in memory, then what a loaded world
// offers: positions, drawing, attributes, object activation and a few moves.
#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/PageMgr.h"
#include "kel32/Plane.h"
#include "kel32/WorldMgr.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

#include <cstdint>
#include <vector>

namespace
{

// Does nothing and returns 0. FuzzEngine registers it as "NoLogic", the name the sprite below asks
// for.
int NoLogic(CDynamic*)
{
    return 0;
}

struct FuzzEngine
{
    CKel kel;

    FuzzEngine()
    {
        tvtest::StartEngine(kel, 64, 48, KELFLAG_NOSOUND);
        kel.GetLogicMgr()->AddLogic(&NoLogic, "NoLogic", 0);
        CImageMgr* images = kel.GetImageMgr();
        images->AddImage(16, 16, "GAME_TILES", 0, 0);
        images->AddImage(8, 8, "GAME_TILES", 1, 0);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built at the first input and kept for all later ones, so whatever one input leaves behind is
    // seen by the next. It is never deleted.
    static FuzzEngine* s_engine = new FuzzEngine;
    CKel* kel = &s_engine->kel;
    CWorldMgr* world = kel->GetWorldMgr();
    std::vector<unsigned char> bytes(data, data + size);
    if (world->Load(bytes.data(), (DWORD)bytes.size()))
    {
        CVirtPage* page = kel->GetPageMgr()->GetWorkPage();
        char report[512] = "";
        world->ValidateMapTiles(report, sizeof(report));
        // Far outside on either side, the origin and a small offset; y gets -35000, 0, 18 and
        // 524288.
        for (int p : {-70000, 0, 37, 1 << 20})
        {
            world->SetPosition(p, p / 2);
            world->Draw(page, kel->GetDynamicMgr());
            world->GetTropAttribFromCoord(p, p);
            // A file can load without marking a plane as main, so the pointer may be null.
            if (CPlane* main = world->GetMainPlane())
            {
                main->ActivateObjects();
                main->DeactivateObjects();
            }
        }
        if (CSprite* s = kel->GetDynamicMgr()->AddSprite(1, 10, 10, 0, "NoLogic", 0))
        {
            // The edges are inclusive: a box of 8 x 16 pixels.
            s->SetBumpRect(RECT{0, 0, 7, 15});
            for (int state : {1, 3, 4, 6, 8})
            {
                s->SetMoveState(state);
                world->MoveObject(s, 300, 200, 0x1b);
                world->MoveObject(s, -50, -80, 0x1b);
            }
        }
    }
    // Runs after a refused load too. Loading another world does not remove active objects, so they
    // have to go here, before the next input reuses the engine.
    kel->GetDynamicMgr()->RemoveAll();
    world->Unload();
    return 0;
}
