// Verbs of tvtool town run for the player, the clock and the statistics.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/levels/LevelIdentity.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/House.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/TownRecord.h"
#include "kel32/DynamicMgr.h"
#include "tools/tvtool/TownRun.h"

// A verb of one number argument: the action and its name in the output.
static int WithNumber(char** argv, int& n)
{
    // The result is an exit code, not a success flag: 0 when the number was read, 2 when not. That
    // is why callers treat a nonzero result as failure.
    return TownRun_Int(argv[1], n) ? 0 : 2;
}

// Prints the argument as it was typed. A refusal still returns 0, so a script of verbs can tell it
// from a malformed call, which returns 2.
static int Report(CTownRun& run, char** argv, bool bOk)
{
    std::fprintf(run.m_pOut, "%s %s: %s\n", argv[0], argv[1], bOk ? "started" : "refused");
    return 0;
}

// Purchases: hire, buyfarmers, buymaterials, heal, healfarmers.
static int VerbPurchase(CTownRun& run, int argc, char** argv)
{
    // Five verbs share this handler and are told apart by argv[0]. The number is a pack index for
    // the first three and a head count for the two healing verbs. Its range is not checked here
    // but left to the player's methods.
    int n = 0;
    if (WithNumber(argv, n))
        return 2;
    // Stays false for a name without a branch below, which would then print "refused".
    bool bOk = false;
    if (!std::strcmp(argv[0], "hire"))
        bOk = g_Player.StartGetWorkers(n);
    else if (!std::strcmp(argv[0], "buyfarmers"))
        bOk = g_Player.StartGetFarmers(n);
    else if (!std::strcmp(argv[0], "buymaterials"))
        bOk = g_Player.StartGetMaterials(n);
    else if (!std::strcmp(argv[0], "heal"))
        bOk = g_Player.StartHealWorkers(n);
    else if (!std::strcmp(argv[0], "healfarmers"))
        bOk = g_Player.StartHealFarmers(n);
    return Report(run, argv, bOk);
}
TOWN_VERB(hire, 1, 1, "hire PACK                 buy worker pack 0-2", VerbPurchase);
TOWN_VERB(buyfarmers, 1, 1, "buyfarmers PACK           buy farmer pack 0-2", VerbPurchase);
TOWN_VERB(buymaterials, 1, 1, "buymaterials PACK         buy material pack 0-5", VerbPurchase);
TOWN_VERB(heal, 1, 1, "heal N                    heal N sick workers", VerbPurchase);
TOWN_VERB(healfarmers, 1, 1, "healfarmers N             heal N sick farmers", VerbPurchase);

// Direct changes of the player's figures.
static int VerbChange(CTownRun& run, int argc, char** argv)
{
    // These verbs change the figures at once, with no purchase timer. Most are silent; only spend
    // and usematerials can be refused, so only they print a line through Report.
    int n = 0;
    if (WithNumber(argv, n))
        return 2;
    const char* p = argv[0];
    // earn and addmoney make the same call and differ only in its second argument, which decides
    // whether the money counts as career earnings.
    if (!std::strcmp(p, "earn"))
        g_Player.AddMoney(n, true);
    else if (!std::strcmp(p, "addmoney"))
        g_Player.AddMoney(n, false);
    else if (!std::strcmp(p, "lose"))
        g_Player.LoseMoney(n);
    else if (!std::strcmp(p, "spend"))
        return Report(run, argv, g_Player.SubMoney(n));
    else if (!std::strcmp(p, "addmaterials"))
        g_Player.AddMaterials(n);
    else if (!std::strcmp(p, "usematerials"))
        return Report(run, argv, g_Player.SubMaterials(n));
    else if (!std::strcmp(p, "addworkers"))
        g_Player.AddWorkers(n);
    else if (!std::strcmp(p, "subworkers"))
        g_Player.SubWorkers(n);
    else if (!std::strcmp(p, "addfarmers"))
        g_Player.AddFarmers(n);
    else if (!std::strcmp(p, "sick"))
        g_Player.AddSickWorkers(n);
    else if (!std::strcmp(p, "sickfarmers"))
        g_Player.AddSickFarmers(n);
    return 0;
}
TOWN_VERB(earn, 1, 1, "earn N                    add money counted as career earnings", VerbChange);
TOWN_VERB(addmoney, 1, 1, "addmoney N                add money (not earnings)", VerbChange);
TOWN_VERB(lose, 1, 1, "lose N                    take money, at most what there is", VerbChange);
TOWN_VERB(spend, 1, 1, "spend N                   pay money (refused when short)", VerbChange);
TOWN_VERB(addmaterials, 1, 1, "addmaterials N", VerbChange);
TOWN_VERB(usematerials, 1, 1, "usematerials N            take materials (refused when short)",
          VerbChange);
TOWN_VERB(addworkers, 1, 1, "addworkers N", VerbChange);
TOWN_VERB(subworkers, 1, 1, "subworkers N", VerbChange);
TOWN_VERB(addfarmers, 1, 1, "addfarmers N", VerbChange);
TOWN_VERB(sick, 1, 1, "sick N                    N free workers fall ill", VerbChange);
TOWN_VERB(sickfarmers, 1, 1, "sickfarmers N             N free farmers fall ill", VerbChange);

// The clock: run MS of frames, or a number of frames.
static int VerbRun(CTownRun& run, int argc, char** argv)
{
    int n = 0;
    if (WithNumber(argv, n))
        return 2;
    if (!std::strcmp(argv[0], "frames"))
    {
        // Zero or a negative count runs no frame.
        for (int i = 0; i < n; i++)
            run.RunFrame();
        return 0;
    }
    // Whole frames are run until at least MS has passed, so the total may overshoot: "run 100"
    // with a delta of 33 runs frames at 0, 33, 66 and 99, four frames or 132 ms. A delta of 0
    // would never advance the count, so it runs nothing. The sum is a long long, so it cannot
    // overflow when n is near the top of int.
    for (long long ms = 0; run.m_dwDelta > 0 && ms < n; ms += run.m_dwDelta)
        run.RunFrame();
    return 0;
}
TOWN_VERB(run, 1, 1, "run MS                    run frames until MS of game time passed", VerbRun);
TOWN_VERB(frames, 1, 1, "frames N                  run N frames", VerbRun);

// Settings of the frame, the play state and the services' answers.
static int VerbSet(CTownRun& run, int argc, char** argv)
{
    const char* p = argv[0];
    // Handled before the integer is read, because its argument may be a fraction such as 0.5.
    // strtof gives 0 for text that does not start with a number.
    if (!std::strcmp(p, "timemod"))
    {
        run.m_bTimeMod = true;
        run.m_fTimeMod = std::strtof(argv[1], nullptr);
        return 0;
    }
    int n = 0;
    if (WithNumber(argv, n))
        return 2;
    // Only the key verb uses a second number. It is read before any setting is changed, so a bad
    // one leaves things as they were.
    int n2 = 0;
    if (argc > 2 && !TownRun_Int(argv[2], n2))
        return 2;
    if (!std::strcmp(p, "delta"))
        run.m_dwDelta = static_cast<DWORD>(n);
    else if (!std::strcmp(p, "substate"))
        g_nPlaySubState = n;
    else if (!std::strcmp(p, "level") || !std::strcmp(p, "track") || !std::strcmp(p, "mode"))
    {
        (p[0] == 'l'   ? g_Level.Chosen.nLevel
         : p[0] == 't' ? g_Level.Chosen.nTrack
                       : g_Level.Chosen.nMode) = n;
        // The first letter of the verb chose the field: l for level, t for track, otherwise mode.
        // SetLevel() then gets all three, so changing one keeps the other two. Note the order:
        // level, mode, track.
        g_LevelMgr.SetLevel(g_Level.Chosen.nLevel, g_Level.Chosen.nMode, g_Level.Chosen.nTrack);
    }
    else if (!std::strcmp(p, "dev"))
        run.m_Services.m_bDevMode = n != 0;
    else if (!std::strcmp(p, "key"))
    {
        // "key 65 1" adds code 65 to the keys held and "key 65 0" removes it. A key stays down
        // over the following frames until it is let go this way.
        if (argc > 2 && n2)
            run.m_Services.m_KeysDown.insert(n);
        else
            run.m_Services.m_KeysDown.erase(n);
    }
    else if (!std::strcmp(p, "profile"))
        run.m_Services.m_llProfileCareerEarnings = n;
    // Settings print nothing; their effect shows in later frames and prints.
    return 0;
}
TOWN_VERB(timemod, 1, 1, "timemod F                 the rent timer's speed each frame (0.5, 1, 2)",
          VerbSet);
TOWN_VERB(delta, 1, 1, "delta MS                  the frame's delta time", VerbSet);
TOWN_VERB(substate, 1, 1, "substate N                play sub-state (2 playing, 5 level pass)",
          VerbSet);
TOWN_VERB(level, 1, 1, "level N", VerbSet);
TOWN_VERB(track, 1, 1, "track N", VerbSet);
TOWN_VERB(mode, 1, 1, "mode N                    0 career, 1 endless", VerbSet);
TOWN_VERB(dev, 1, 1, "dev 0|1                   developer mode", VerbSet);
TOWN_VERB(key, 2, 2, "key CODE 0|1              a key held or let go", VerbSet);
TOWN_VERB(profile, 1, 1, "profile N                 the profile's career earnings", VerbSet);

// Prints one of the player's timed purchases, with the name padded to 12 columns so that the lines
// align.
static void PrintTimer(FILE* pOut, const char* pName, const CPlrResGet& t)
{
    // A timer that is not valid has nothing under way, so its figures are not read.
    if (!t.IsValid())
    {
        std::fprintf(pOut, "%-12s idle\n", pName);
        return;
    }
    std::fprintf(pOut, "%-12s amount %d elapsed %u of %u (%d%%) modifier %g\n", pName,
                 t.GetAmount(), t.GetTime(), t.GetDuration(), t.GetPercentComplete(),
                 static_cast<double>(t.GetModifier()));
}

// Two lines for one set of counters, both starting with the name, so the game's and the level's
// figures can be told apart. The arguments must follow the order of the words in the format.
static void PrintStats(FILE* pOut, const char* pName, const CGameStats& s)
{
    std::fprintf(pOut,
                 "%s: buys %d sells %d constructs %d demolishes %d repairs %d upgrades %d "
                 "rent collections %d restarts %d inspections %d permits %d paints %d "
                 "landscapes %d cleans %d assigns %d royalty checks %d restores %d harvests %d\n",
                 pName, s.m_nNumBuys, s.m_nNumSells, s.m_nNumConstructs, s.m_nNumDemolishes,
                 s.m_nNumRepairs, s.m_nNumUpgrades, s.m_nNumRentCollections, s.m_nNumRestarts,
                 s.m_nNumInspections, s.m_nNumPermits, s.m_nNumPaints, s.m_nNumLandscapes,
                 s.m_nNumCleans, s.m_nNumAssigns, s.m_nNumRoyaltyChecks, s.m_nNumRestores,
                 s.m_nNumHarvests);
    // The two career figures are printed with %lld and must stay long long; the others on this
    // line are ints.
    std::fprintf(pOut,
                 "%s: workers %d farmers %d materials %d materials used %d income %d spent %d "
                 "career earnings %lld total %lld\n",
                 pName, s.m_nNumWorkers, s.m_nNumFarmers, s.m_nMaterials, s.m_nMaterialsUsed,
                 s.m_nMoneyIncome, s.m_nMoneySpent, s.GetCareerEarnings(),
                 s.GetTotalCareerEarnings());
}

// A macro rather than a constant, so that the compiler can join it to the "print " literal in the
// verb's help below. The list is kept by hand: a new word has to be added here as well as to its
// printer.
#define kPrintWhat "town|plots|player|timers|stats|events|eventtimers|bar|plate"

// Answers player, timers and stats itself and offers other words to the town, event and bar
// printers in turn. The first that returns true ends the search.
static int VerbPrint(CTownRun& run, int argc, char** argv)
{
    FILE* pOut = run.m_pOut;
    const char* p = argv[1];
    const CPlayer& pl = g_Player;
    if (!std::strcmp(p, "player"))
    {
        std::fprintf(pOut,
                     "@%u money %d materials %d workers %d (sick %d, on jobs %d, free %d) "
                     "farmers %d (sick %d, on jobs %d, free %d) flags %u\n",
                     g_dwGameTime, pl.GetMoney(), pl.GetMaterials(), pl.GetTotalWorkers(),
                     pl.GetNumSickWorkers(), pl.GetNumWorkersOnJobs(), pl.GetNumAvailableWorkers(),
                     pl.GetTotalFarmers(), pl.GetNumSickFarmers(), pl.GetNumFarmersOnJobs(),
                     pl.GetNumAvailableFarmers(), pl.m_dwPlayerFlags);
    }
    else if (!std::strcmp(p, "timers"))
    {
        PrintTimer(pOut, "rent", pl.m_MoneyResGet);
        PrintTimer(pOut, "workers", pl.m_WorkersResGet);
        PrintTimer(pOut, "healworkers", pl.m_HealWorkersResGet);
        PrintTimer(pOut, "materials", pl.m_MaterialsResGet);
        PrintTimer(pOut, "farmers", pl.m_FarmersResGet);
        PrintTimer(pOut, "healfarmers", pl.m_HealFarmersResGet);
    }
    else if (!std::strcmp(p, "stats"))
    {
        // The same counters twice: first for the whole game, then for the level.
        PrintStats(pOut, "game", g_GameStats);
        PrintStats(pOut, "level", g_LevelStats);
    }
    else if (!TownRun_PrintTown(pOut, p) && !TownRun_PrintEvents(run, p) &&
             !TownRun_PrintBar(pOut, p))
    {
        // Reached only when the three printers have all returned false, so the word is unknown to
        // each of them.
        std::fprintf(stderr, "tvtool town run: print %s\n", kPrintWhat);
        return 2;
    }
    return 0;
}
TOWN_VERB(print, 1, 1, "print " kPrintWhat, VerbPrint);

// Writes a record to a file; false with a message.
bool TownRun_WriteRecord(const char* pPath, const unsigned char* pRec, size_t nSize)
{
    // Opened in binary mode, so no byte of the record is translated on the way out.
    FILE* f = std::fopen(pPath, "wb");
    bool bOk = f && std::fwrite(pRec, 1, nSize, f) == nSize;
    // fclose() flushes what is still buffered, so a full disk may show up only here. It stands
    // before the && so that the file is closed even when the write has already failed.
    if (f)
        bOk = std::fclose(f) == 0 && bOk;
    if (!bOk)
        std::fprintf(stderr, "tvtool town: cannot write %s\n", pPath);
    return bOk;
}

// Records: save KIND FILE writes the record; load KIND FILE reads it back.
// Kinds: player, gamestats, levelstats, house N (the building of plot N).
static int VerbRecord(CTownRun& run, int argc, char** argv)
{
    // With a single argument, save takes a path and stores everything through TownRun_SaveAll. The
    // longer forms below deal with one record at a time.
    if (argc == 2 && !std::strcmp(argv[0], "save"))
    {
        // As in play, no snapshot while worker vehicles are out.
        if (run.m_Kel.GetDynamicMgr()->GetNumIDs(PLOT_VEHICLE_SPRITE_ID) > 0)
        {
            // Leaves before the path is touched, so an existing file keeps its contents.
            std::fprintf(run.m_pOut, "save: refused\n");
            return 0;
        }
        return TownRun_SaveAll(argv[1]) ? 0 : 1;
    }
    const char* pKind = argv[1];
    // The path is the last word in both forms: argv[2] in "save player FILE" and argv[3] in "save
    // house 5 FILE".
    const char* pPath = argv[argc - 1];
    // Zero means that no kind has been recognised. A wrong word, or a word with the wrong number
    // of arguments such as house without a plot, leaves it at 0 and ends in the message listing
    // the kinds.
    size_t nSize = 0;
    CGameStats* pStats = nullptr;
    CHouse* pHouse = nullptr;
    bool bTown = false;
    if (!std::strcmp(pKind, "house") && argc == 4)
    {
        int nPlot = 0;
        if (!TownRun_Int(argv[2], nPlot))
            return 2;
        CMapPlot* pPlot = g_MapMgr.GetPlotAtIndex(nPlot);
        // A missing plot and a plot without a house object are answered alike.
        pHouse = pPlot ? pPlot->GetHouse() : nullptr;
        if (!pHouse)
        {
            std::fprintf(stderr, "tvtool town run: no plot %d\n", nPlot);
            return 2;
        }
        nSize = HOUSE_RECORD_SIZE;
    }
    else if (argc != 3)
        nSize = 0;
    else if (!std::strcmp(pKind, "player"))
        nSize = PLAYER_RECORD_SIZE;
    else if (!std::strcmp(pKind, "town"))
    {
        nSize = MAPMGR_RECORD_SIZE;
        bTown = true;
    }
    else if (!std::strcmp(pKind, "gamestats") || !std::strcmp(pKind, "levelstats"))
    {
        nSize = GAMESTATS_RECORD_SIZE;
        // Both kinds have the same size and layout, so only the object differs. The first letter
        // is enough to choose it, as the full word was matched just above.
        pStats = pKind[0] == 'g' ? &g_GameStats : &g_LevelStats;
    }
    if (nSize == 0)
    {
        std::fprintf(stderr, "tvtool town run: record kinds: player, gamestats, levelstats, "
                             "town, house N\n");
        return 2;
    }
    // Exactly one record long and filled with zeros. The Save() and Load() calls get no length, so
    // nSize must match the kind chosen above.
    std::vector<unsigned char> buf(nSize);
    if (!std::strcmp(argv[0], "save"))
    {
        // At most one of bTown, pHouse and pStats is set; when none is, the kind is player. The
        // load below tests them in the same order.
        if (bTown)
            g_MapMgr.Save(buf.data());
        else if (pHouse)
            pHouse->Save(buf.data());
        else if (pStats)
            pStats->Save(buf.data());
        else
            g_Player.Save(buf.data());
        // A file that cannot be written returns 1, while wrong arguments return 2.
        return TownRun_WriteRecord(pPath, buf.data(), nSize) ? 0 : 1;
    }
    FILE* f = std::fopen(pPath, "rb");
    // A file that did not open counts as 0 bytes read, so the one size test below covers a missing
    // file as well as a short one.
    size_t nRead = f ? std::fread(buf.data(), 1, nSize, f) : 0;
    if (f)
        std::fclose(f);
    // Checked before any Load(), so a short file leaves the game as it was. Bytes after the record
    // are not read.
    if (nRead != nSize)
    {
        std::fprintf(stderr, "tvtool town run: %s: not a %zu-byte record\n", pPath, nSize);
        return 1;
    }
    // Load() returns a pointer, and null means that the record was refused; the reason is then
    // fetched with Town_GetLoadError().
    const unsigned char* pEnd = bTown    ? g_MapMgr.Load(buf.data())
                                : pHouse ? pHouse->Load(buf.data())
                                : pStats ? pStats->Load(buf.data())
                                         : g_Player.Load(buf.data());
    if (!pEnd)
    {
        // Unlike the refusals of the other verbs in this group, a refused load returns 1.
        std::fprintf(run.m_pOut, "load %s refused: %s\n", pKind, Town_GetLoadError());
        return 1;
    }
    return 0;
}
TOWN_VERB(save, 1, 3, "save FILE | save player|gamestats|levelstats|town|house N FILE", VerbRecord);
TOWN_VERB(load, 2, 3, "load player|gamestats|levelstats|town|house N FILE", VerbRecord);
