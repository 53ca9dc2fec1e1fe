// Verbs of tvtool town run for the town's picture (with archives): the whole
// picture composed and shown, one plot drawn again, the level's cover
// sprites, and the screen written as PNG.
#include <cstdio>

#include "game/levels/LevelIdentity.h"
#include "game/presentation/CoverSprites.h"
#include "game/town/FrameGlobals.h"
#include "game/town/MapMgr.h"
#include "kel32/Kel.h"
#include "tools/tvtool/TownRun.h"
#include "tools/tvtool/TvHeadlessRun.h"

namespace
{

// The engine's drawing pass, then the screen to the file.
int Shot(CTownRun& run, const char* pPath)
{
    run.m_Kel.DrawFixedObjects();
    run.m_Kel.DrawDynamicObjects();
    run.m_Kel.FullSwap();
    if (!tvtool::WriteViewPage(&run.m_Kel, pPath))
    {
        std::fprintf(stderr, "tvtool town run: cannot write %s\n", pPath);
        return 1;
    }
    return 0;
}

} // namespace

static int VerbPicture(CTownRun& run, int argc, char** argv)
{
    if (!g_MapMgr.Draw(true))
    {
        std::fprintf(stderr, "tvtool town run: the town has no picture (give --rez or --data)\n");
        return 1;
    }
    return Shot(run, argv[1]);
}
TOWN_VERB(picture, 1, 1,
          "picture FILE              compose the town's picture, show it, write the screen",
          VerbPicture);

static int VerbShot(CTownRun& run, int argc, char** argv)
{
    return Shot(run, argv[1]);
}
TOWN_VERB(shot, 1, 1, "shot FILE                 draw the sprites and write the screen", VerbShot);

static int VerbRedraw(CTownRun& run, int argc, char** argv)
{
    int n = 0;
    if (!TownRun_Int(argv[1], n))
        return 2;
    if (!g_MapMgr.DrawPlotToScreen(g_MapMgr.GetPlotAtIndex(n)))
        std::fprintf(run.m_pOut, "redraw %d: refused\n", n);
    return 0;
}
TOWN_VERB(redraw, 1, 1,
          "redraw I                  draw plot I again into the picture and the screen",
          VerbRedraw);

static int VerbCover(CTownRun& run, int argc, char** argv)
{
    int n = 0;
    if (!TownRun_Int(argv[1], n))
        return 2;
    if (!g_pCoverSpriteSet)
        CoverSprites_Create();
    CreateCoverSpritesForLevel(g_Level.Chosen.nTrack, n);
    std::fprintf(run.m_pOut, "cover %d: level %d\n", n, g_Level.nCoverLevel);
    return 0;
}
TOWN_VERB(cover, 1, 1, "cover LEVEL               the level's cover sprites (0: none)", VerbCover);
