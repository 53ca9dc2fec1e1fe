// Verbs of tvtool town run for the town: collect, select, restore, and the
// printing and snapshot helpers of print and save.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "game/levels/LevelIdentity.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/TownRandom.h"
#include "game/town/TownRecord.h"
#include "tools/tvtool/TownRun.h"

namespace
{

// The first word of a saved game. TownRun_RestoreAll refuses any other value, so a change of
// layout needs a new number, or an old file would be read by the wrong layout.
const uint32_t kSnapshotVersion = 2;
// Twelve 32-bit words, 48 bytes: the version, nine words of clocks, level choice and play state,
// and two for the 64-bit state of g_TownRandom.
const size_t kGlobalsSize = 12 * 4;
// The sum follows the order in which the records lie in the file; the two GAMESTATS records are
// g_GameStats, then g_LevelStats.
const size_t kSnapshotSize = kGlobalsSize + MAPMGR_RECORD_SIZE + PLAYER_RECORD_SIZE +
                             2 * GAMESTATS_RECORD_SIZE + EVENTMGR_RECORD_SIZE;

// Null until TownRun_SetExtraRecord is called. Without it no extra record is saved, and a file
// that carries one is refused.
const TownRunExtraRecord* s_pExtra = nullptr;

void PrintPlot(FILE* pOut, const CMapPlot& p)
{
    std::fprintf(pOut,
                 "plot %d at %d,%d path %d model %d owner %d state %d prime %d rundown %d "
                 "time %u job %d",
                 p.GetPlotIndex(), p.GetMapX(), p.GetMapY(), p.GetNumPathPoints(),
                 p.GetHouseModel(), p.GetOwner(), p.GetState(), p.GetPrime(),
                 p.GetHouse()->IsRundown() ? 1 : 0, p.GetStateTime(), p.GetJobType());
    // The job's details join the same line only while a job is in progress, so the line break has
    // to wait until after them.
    if (p.IsJobInProgress())
        std::fprintf(pOut, " data %d staff %d %s %u of %u arrived %d", p.GetJobData(),
                     p.m_Job.GetNumWorkers(), p.IsJobStarted() ? "started" : "waiting",
                     p.GetJobTime(), p.m_Job.GetDuration(), p.GetNumDisplayJobWorkers());
    std::fprintf(pOut, "\n");
}

} // namespace

// Returns false, with nothing printed, when pWhat is neither "plots" nor "town".
bool TownRun_PrintTown(FILE* pOut, const char* pWhat)
{
    const CMapMgr& t = g_MapMgr;
    if (!std::strcmp(pWhat, "plots"))
    {
        for (int i = 0; i < t.GetNumPlots(); i++)
            PrintPlot(pOut, *t.GetPlotAtIndex(i));
        return true;
    }
    if (std::strcmp(pWhat, "town"))
        return false;
    std::fprintf(pOut, "plots %d order", t.GetNumPlots());
    // The order ends at the first negative entry or after MAPMGR_MAX_PLOTS entries; the bound is
    // tested first so that a full array is not read past its end.
    for (int i = 0; i < MAPMGR_MAX_PLOTS && t.GetSequenceArray()[i] >= 0; i++)
        std::fprintf(pOut, " %d", t.GetSequenceArray()[i]);
    std::fprintf(pOut, "\nselected %d hover %d\n", t.GetSelectedPlotIndex(), t.GetHoverPlotIndex());
    // Sprites are printed counting from 1, so index 0 appears as "sprite 1".
    for (int i = 0; i < t.GetNumMapSprites(); i++)
    {
        const CMapSprite* s = t.GetMapSprite(i);
        std::fprintf(pOut, "sprite %d at %d,%d z %d image %s ani %s\n", i + 1, s->m_x, s->m_y,
                     s->m_z, s->m_szImage, s->m_szAni);
    }
    std::fprintf(pOut, "appeal %d\n", g_LevelInPlay.nAppeal);
    std::fprintf(pOut, "rent collectable %d potential %d\n",
                 t.GetCollectableRentForPlayer(&g_Player), t.GetPotentialRentForPlayer(&g_Player));
    std::fprintf(pOut, "net worth collectable %d potential %d\n",
                 t.CalculateCollectablePlayerNetWorth(), t.CalculatePotentialPlayerNetWorth());
    return true;
}

// Keeps the pointer and not a copy, so the record must live as long as games are saved or
// restored. Null takes it away again.
void TownRun_SetExtraRecord(const TownRunExtraRecord* pExtra)
{
    s_pExtra = pExtra;
}

bool TownRun_SaveAll(const char* pPath)
{
    std::vector<unsigned char> buf(kSnapshotSize);
    unsigned char* p = buf.data();
    // The position of each word is its index in aGlobals when the game is restored, so the two
    // lists must change together. The random state goes low half first: 0x0000000500000007 is
    // stored as 7, then 5, and comes back as 7 | 5 << 32.
    for (uint32_t v :
         {kSnapshotVersion, g_dwGameTime, g_LevelInPlay.dwLevelTime, g_LevelInPlay.dwLevelTimer,
          static_cast<uint32_t>(g_LevelInPlay.nAppeal),
          static_cast<uint32_t>(g_Level.Chosen.nLevel),
          static_cast<uint32_t>(g_Level.Chosen.nTrack), static_cast<uint32_t>(g_Level.Chosen.nMode),
          static_cast<uint32_t>(g_nPlaySubState), g_LevelInPlay.bLevelDone ? 1u : 0u,
          static_cast<uint32_t>(g_TownRandom.GetState()),
          static_cast<uint32_t>(g_TownRandom.GetState() >> 32)})
        p = Town_PutWord(p, v);
    p = g_MapMgr.Save(p);
    p = g_Player.Save(p);
    p = g_GameStats.Save(p);
    p = g_LevelStats.Save(p);
    p = g_EventMgr.Save(p);
    // The records together must fill the buffer exactly. If one writes a length other than its
    // size constant, those after it are displaced, and no file is written.
    if (p != buf.data() + kSnapshotSize)
        return false;
    if (s_pExtra)
    {
        std::vector<unsigned char> extra = s_pExtra->save();
        buf.insert(buf.end(), extra.begin(), extra.end());
    }
    return TownRun_WriteRecord(pPath, buf.data(), buf.size());
}

bool TownRun_RestoreAll(FILE* pOut, const char* pPath)
{
    // The game, then an appended record that must be taken whole.
    const size_t kExtraMax = 4096;
    std::vector<unsigned char> buf(kSnapshotSize + kExtraMax + 1);
    FILE* f = std::fopen(pPath, "rb");
    size_t nRead = f ? std::fread(buf.data(), 1, buf.size(), f) : 0;
    if (f)
        std::fclose(f);
    // Zero for a file that is short, missing or exactly one game long. Such a file passes the next
    // check, and the size check after it catches the first two.
    const size_t nExtra = nRead > kSnapshotSize ? nRead - kSnapshotSize : 0;
    // The tail is checked before anything is loaded, and check must account for its full length. A
    // file without a tail is accepted even when an extra record is set.
    if (nExtra && (!s_pExtra || s_pExtra->check(buf.data() + kSnapshotSize, nExtra) != nExtra))
    {
        std::fprintf(pOut, "restore refused: the record after the game is not taken\n");
        return false;
    }
    if (nRead < kSnapshotSize)
    {
        std::fprintf(stderr, "tvtool town run: %s: not a %zu-byte game\n", pPath, kSnapshotSize);
        return false;
    }
    const unsigned char* p = buf.data();
    uint32_t aGlobals[12];
    for (uint32_t& v : aGlobals)
        v = Town_GetWord(p);
    const unsigned char* pTown = p;
    // The town's record comes first in the file but is loaded last, so the reading of the others
    // starts just past it.
    const unsigned char* pRest = p + MAPMGR_RECORD_SIZE;
    std::unique_ptr<CPlayer> pPlayer(new CPlayer);
    CGameStats game, level;
    CEventMgr events;
    Town_ClearLoadError();
    // The player, statistics and events load into temporaries, each Load handing on where the next
    // record starts or null on failure. g_MapMgr loads in place, so it comes last: a wrong version
    // or a bad record among the others stops the chain before the live town is touched.
    bool bOk = aGlobals[0] == kSnapshotVersion && (pRest = pPlayer->Load(pRest)) &&
               (pRest = game.Load(pRest)) && (pRest = level.Load(pRest)) &&
               (pRest = events.Load(pRest)) && g_MapMgr.Load(pTown);
    if (!bOk)
    {
        std::fprintf(pOut, "restore refused: %s\n",
                     aGlobals[0] != kSnapshotVersion ? "unknown version" : Town_GetLoadError());
        return false;
    }
    // From here on nothing can refuse, so the globals and the loaded temporaries replace the
    // running game together.
    g_dwGameTime = aGlobals[1];
    g_LevelInPlay.dwLevelTime = aGlobals[2];
    g_LevelInPlay.dwLevelTimer = aGlobals[3];
    g_LevelInPlay.nAppeal = static_cast<int>(aGlobals[4]);
    g_Level.Chosen.nLevel = static_cast<int>(aGlobals[5]);
    g_Level.Chosen.nTrack = static_cast<int>(aGlobals[6]);
    g_Level.Chosen.nMode = static_cast<int>(aGlobals[7]);
    g_nPlaySubState = static_cast<int>(aGlobals[8]);
    g_LevelInPlay.bLevelDone = aGlobals[9] != 0;
    g_TownRandom.SetState(aGlobals[10] | static_cast<uint64_t>(aGlobals[11]) << 32);
    g_Player = *pPlayer;
    g_GameStats = game;
    g_LevelStats = level;
    g_EventMgr = events;
    if (nExtra)
        s_pExtra->restore(buf.data() + kSnapshotSize, nExtra);
    return true;
}

static int VerbRestore(CTownRun& run, int argc, char** argv)
{
    if (!TownRun_RestoreAll(run.m_pOut, argv[1]))
        return 1;
    // Set only after a restore that succeeded; a refused one returns 1 and leaves the flag as it
    // was.
    run.m_bEventsArmed = true;
    return 0;
}
TOWN_VERB(restore, 1, 1, "restore FILE              the game saved with save FILE", VerbRestore);

// Runs to the next rent collection and prints what it paid.
static int VerbCollect(CTownRun& run, int argc, char** argv)
{
    // The collection is recognised by a change in this count, not by the money, which may move for
    // other reasons.
    int nBefore = g_LevelStats.GetNumRentCollections();
    // A collection comes every 15 s of full speed; 10 minutes cover the slowest.
    for (DWORD t = 0; run.m_dwDelta > 0 && t < 600000; t += run.m_dwDelta)
    {
        // Read afresh before each frame, so the pay printed is the change within the collecting
        // frame alone: 500 before and 620 after gives "collect 120 money 620".
        int nMoney = g_Player.GetMoney();
        run.RunFrame();
        if (g_LevelStats.GetNumRentCollections() != nBefore)
        {
            std::fprintf(run.m_pOut, "@%u collect %d money %d\n", g_dwGameTime,
                         g_Player.GetMoney() - nMoney, g_Player.GetMoney());
            return 0;
        }
    }
    std::fprintf(run.m_pOut, "@%u no collection\n", g_dwGameTime);
    return 1;
}
TOWN_VERB(collect, 0, 0, "collect                   run to the next rent collection, print its pay",
          VerbCollect);

static int VerbSelect(CTownRun& run, int argc, char** argv)
{
    int n = 0;
    if (!TownRun_Int(argv[1], n))
        return 2;
    // A refused selection is reported in the run's own output and still returns 0; only text that
    // is not a number returns 2.
    if (!g_MapMgr.SetSelectedPlotIndex(n))
        std::fprintf(run.m_pOut, "select %d: refused\n", n);
    return 0;
}
TOWN_VERB(select, 1, 1, "select I                  select plot I (-1: none)", VerbSelect);
