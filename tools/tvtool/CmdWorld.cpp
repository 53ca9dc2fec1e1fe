// world: world files of the sprite engine: dump prints the header, the
// planes and the attribute tiles; draw loads the world into a headless
// engine, scrolls it and writes the picture.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/ObjMgr.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/Plane.h"
#include "kel32/Trop.h"
#include "kel32/WorldMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/window/PlatInput.h"
#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvArgs.h"
#include "tools/tvtool/TvHeadlessRun.h"

namespace
{

// An engine on the memory device with nothing but the world loaded.
struct WorldEngine
{
    // The engine is owned here, and OpenWorld's callers reach the managers through it as long as
    // the WorldEngine lives.
    std::unique_ptr<CKel> kel;

    ~WorldEngine()
    {
        // The engine is destroyed by hand while the memory backend is still set. Members are
        // destroyed after the destructor's body, so without this line the backend would be gone
        // first.
        kel.reset();
        DDraw_SetBackend(nullptr);
    }
    bool Start(int width, int height)
    {
        // Screen size and backend are set before the engine is created and initialised on them. If
        // Init fails, the destructor still clears both the engine and the backend.
        DDraw_SetMemoryScreenSize(width, height);
        DDraw_SetBackend(DDraw_GetMemoryBackend());
        kel = std::make_unique<CKel>();
        if (!kel->Init(const_cast<void*>(plat::GetWindowlessTarget()), width, height, 32,
                       KELFLAG_WINDOWED | KELFLAG_NOSOUND))
            return false;
        // Magenta is made the transparent colour before OpenWorld adds image sets.
        kel->GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
        return true;
    }
};

void PrintPlane(int index, CPlane* p, bool isMain)
{
    std::printf("plane %d\t%s%s\n", index, p->GetName(), isMain ? "\tmain" : "");
    std::printf("  flags\t0x%lx\n", (unsigned long)p->GetFlags());
    std::printf("  tiles\t%dx%d of %dx%d\n", p->GetNumTilesWide(), p->GetNumTilesHigh(),
                p->GetTileWidth(), p->GetTileHeight());
    std::printf("  scroll\t%g %g\n", p->GetScrollFactorX(), p->GetScrollFactorY());
    std::printf("  z\t%d\n", p->GetZ());
    std::printf("  fill\t0x%08x\n", (unsigned)p->GetFillColor());
    // Slots without a set are skipped, so the printed set numbers may have gaps.
    for (int i = 0; i < 128; ++i)
        if (CImageSet* set = p->GetImageSet(i))
            std::printf("  set %d\t%s\n", i, set->GetName());
    std::printf("  position\t%d,%d\n", p->GetPositionX(), p->GetPositionY());
    // The tile map is cut at 64 rows and 64 columns without a note; the tiles line above gives the
    // full size.
    for (int r = 0; r < p->GetNumTilesHigh() && r < 64; ++r)
    {
        std::printf("  row %d\t", r);
        for (int c = 0; c < p->GetNumTilesWide() && c < 64; ++c)
        {
            DWORD v = p->GetValue(c, r);
            // Fill and empty are compared as whole values before the split into halves. An
            // ordinary value prints its high and low 16 bits: 0x00020005 comes out as 2:5.
            if (v == PLANETILE_FILL)
                std::printf(" fill");
            else if (v == PLANETILE_EMPTY)
                std::printf(" -");
            else
                std::printf(" %lu:%lu", (unsigned long)(v >> 16), (unsigned long)(v & 0xFFFF));
        }
        std::printf("\n");
    }
    // Objects are counted by walking the plane's list; a plane without an object manager reports
    // 0.
    int parked = 0;
    if (CSuperObjMgr* objs = p->GetObjMgr())
        for (CDynamic* d = objs->GetFirstDynamic(); d; d = objs->GetNextDynamic())
            ++parked;
    std::printf("  objects\t%d\n", parked);
}

// Both failures print their own message here, so callers just return the failing exit code.
bool LoadWorld(const tvtool::Args& a, CWorldMgr* world, const char* path)
{
    std::vector<unsigned char> bytes;
    if (!tvtool::ReadInput(path, bytes))
    {
        a.Fail("cannot read %s", path);
        return false;
    }
    if (!world->Load(bytes.data(), (DWORD)bytes.size()))
    {
        a.Fail("%s: not a world file the engine loads", path);
        return false;
    }
    return true;
}

// The archive (when given) with its GAME image sets in an engine of width x
// height, and the world file at path loaded; false once a failure is said.
bool OpenWorld(const tvtool::Args& a, const tvtool::ArchiveOptions& archive, CRezMgr& rez,
               WorldEngine& e, int width, int height, const char* path)
{
    // Without an archive the world still loads, but no image sets are added. An archive that was
    // asked for and does not open ends the command.
    if (archive.Given() && !archive.Open(a, rez))
        return false;
    if (!e.Start(width, height))
    {
        a.Fail("the engine did not start");
        return false;
    }
    // An archive without this folder is no failure: the sets are left out and the world is loaded
    // all the same.
    if (archive.Given())
        if (CRezDir* images = rez.GetDirFromPath("GAME/IMAGES"))
        {
            // Decoding on first use is switched on before the sets are added, and the sets are
            // added before the world loads, so that its planes can find them by then.
            tvtool::DecodeOnFirstUse(e.kel.get());
            e.kel->GetImageMgr()->AddImageSets(images, "GAME", "_");
        }
    return LoadWorld(a, e.kel->GetWorldMgr(), path);
}

int Dump(tvtool::Args& a)
{
    tvtool::ArchiveOptions archive;
    archive.Declare(a);
    if (!a.Parse(1, 1))
        return tvtool::kExitUsage;
    CRezMgr rez;
    // The engine is declared after the archive and so destroyed before it, while the archive that
    // its image sets came from is still open. Draw keeps the same order.
    WorldEngine e;
    // The page size has no bearing on the dump, as nothing is drawn; the engine just needs some
    // screen to start on.
    if (!OpenWorld(a, archive, rez, e, 320, 240, a[0]))
        return tvtool::kExitFail;
    CWorldMgr* world = e.kel->GetWorldMgr();
    const KEL_WORLD_FILE_HDR_struct& h = world->GetHeader();
    std::printf("name\t%s\n", world->GetName());
    std::printf("header size\t%lu\n", (unsigned long)h.GetSize());
    std::printf("flags\t0x%lx%s\n", (unsigned long)h.GetFlags(),
                (h.GetFlags() & WORLDFLAG_COMPRESSED) ? "\tcompressed" : "");
    std::printf("start\t%ld,%ld\n", (long)h.GetStartX(), (long)h.GetStartY());
    std::printf("data size\t%lu\n", (unsigned long)h.GetDataSize());
    std::printf("world value\t%ld\n", (long)world->GetWorldValue());
    std::printf("planes\t%d\n", world->GetNumPlanes());
    for (int i = 0; i < world->GetNumPlanes(); ++i)
        PrintPlane(i, world->GetPlane(i), i == world->GetMainPlaneIndex());
    std::printf("trops\t%d\n", world->GetNumTrops());
    for (int i = 0; i < world->GetNumTrops(); ++i)
    {
        CBaseTrop* t = world->GetTrop(i);
        const CDoubleTrop* d = static_cast<const CDoubleTrop*>(t);
        const RECT& rc = d->GetInnerRect();
        std::printf("trop %d\ttype %d\t%dx%d\touter %lu\tinner %lu\t%ld,%ld,%ld,%ld\n", i,
                    t->GetType(), t->GetWidth(), t->GetHeight(), (unsigned long)d->GetOuterAttrib(),
                    (unsigned long)d->GetInnerAttrib(), (long)rc.left, (long)rc.top, (long)rc.right,
                    (long)rc.bottom);
    }
    // The validator returns false when it has something to say, and its text is printed as it
    // stands. Bad tiles do not change the exit code, which stays kExitOk.
    char report[2048] = "";
    if (!world->ValidateMapTiles(report, sizeof(report)))
        std::printf("%s", report);
    return tvtool::kExitOk;
}

int Draw(tvtool::Args& a)
{
    tvtool::ArchiveOptions archive;
    archive.Declare(a);
    const char* pos = "0,0";
    const char* size = "160x120";
    const char* out = nullptr;
    a.Text("--pos", &pos).Text("--size", &size).Text("--out", &out);
    if (!a.Parse(1, 1))
        return tvtool::kExitUsage;
    int x = 0, y = 0, w = 0, h = 0;
    // The extra character catches trailing text: "10,20" converts two items and passes, "10" gives
    // one and "10,20z" gives three, so both are refused. Negative positions are accepted.
    char tail = 0;
    if (std::sscanf(pos, "%d,%d%c", &x, &y, &tail) != 2)
        return a.UsageError("--pos takes X,Y");
    // The limits are tested before the size reaches the engine, which creates its screen from it.
    // The default 160x120 passes, while 0x120 and 5000x10 are refused.
    if (std::sscanf(size, "%dx%d%c", &w, &h, &tail) != 2 || w < 1 || h < 1 || w > 4096 || h > 4096)
        return a.UsageError("--size takes WxH (1 to 4096)");
    if (!out)
        return a.UsageError("--out is needed");
    // The arguments are checked in full above, so a usage error costs no archive or engine start.
    CRezMgr rez;
    WorldEngine e;
    if (!OpenWorld(a, archive, rez, e, w, h, a[0]))
        return tvtool::kExitFail;
    CWorldMgr* world = e.kel->GetWorldMgr();
    // The position is set before drawing, since the planes are drawn for the scroll state they
    // have at that moment.
    world->SetPosition(x, y);
    CPageMgr* pages = e.kel->GetPageMgr();
    // The work page is cleared first, so pixels that no plane covers come out as 0.
    pages->GetWorkPage()->Fill(0);
    world->Draw(pages->GetWorkPage(), e.kel->GetDynamicMgr());
    // Drawing went to the work page, while WriteViewPage writes the view page. The swap has to
    // come between the two.
    e.kel->FullSwap();
    if (!tvtool::WriteViewPage(e.kel.get(), out))
        return a.Fail("cannot write %s", out);
    // The message goes to the stream picked for this output, so it does not mix with a PNG written
    // to stdout.
    std::fprintf(tvtool::ReportStream(out), "wrote %s (%dx%d at %d,%d)\n", out, w, h, x, y);
    return tvtool::kExitOk;
}

} // namespace

TV_COMMAND("world dump", "FILE [--data DIR]",
           "print a world file: header, planes with their tile maps, attribute tiles\n"
           "The world loads as the engine loads it (a compressed one is inflated); with --data\n"
           "(or --rez) the GAME image sets are there, so the planes name their sets and bad\n"
           "tile values are reported. FILE may be -.",
           Dump);
TV_COMMAND("world draw", "FILE --out F.png [--pos X,Y] [--size WxH] [--data DIR]",
           "draw a world file's planes around position X,Y onto a WxH page (160x120)\n"
           "The GAME image sets come from --data (or --rez); the main plane scrolls to X,Y\n"
           "and the others follow at their scroll factors.",
           Draw);
