/*
 * Runs the town's house, job, map and player code without the game's window: it prints model
 * records, prices one house, steps one job, builds a town, and plays a script of verbs on it.
 * Options are parsed before game state is touched, and the work then goes through globals such as
 * g_MapMgr, g_Level, g_Player and g_TownRandom. TownSetup carries the town's options through
 * Declare, Check and Build, in that order, for both the load and the run command. TownRun_Command
 * is the shared runner, visible outside the unnamed namespace; its callbacks let a caller add
 * options before parsing and a step between building the town and running the script.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/levels/LevelIdentity.h"
#include "game/play/MailMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/HouseData.h"
#include "game/town/HouseJob.h"
#include "game/town/MapMgr.h"
#include "game/town/TownRandom.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "game/town/Player.h"
#include "cpp/UtilsText.h"
#include "lib/VekInfo/VekInfo.h"
#include "game/presentation/HouseLogics.h"
#include "game/presentation/PlotEffectLogics.h"
#include "tools/tvtool/TownRun.h"
#include "tools/tvtool/TownRunMail.h"
#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvArgs.h"

namespace
{

// Indexed by house type, so the order has to follow the HOUSETYPE values. If HOUSETYPE_NUM grows
// without a new name here, the extra entry is a null pointer that would reach printf's %s.
const char* const kTypeNames[HOUSETYPE_NUM] = {"LOT",  "HOUSE",   "BUILDING", "SHOP",
                                               "PARK", "SERVICE", "HOTEL",    "FARM"};

// Bound of either sign for options whose real range is left to the game code. It fits a 32-bit
// int, which is why ParseList can narrow a checked long without loss.
const int kBig = 1000000000;

// Loads an information file of texts and localises the model names.
bool LoadTexts(const tvtool::Args& a, const char* pPath)
{
    // No --texts option leaves the path null, which counts as success: the models then keep the
    // names they already have.
    if (!pPath)
        return true;
    if (!g_VekInfo.LoadFromFile(pPath))
    {
        a.Fail("cannot read %s", pPath);
        return false;
    }
    // Has to follow the load, since the names are localised from the texts just read into
    // g_VekInfo.
    HD_Setup();
    return true;
}

std::string Job(const HouseJobData_struct& j)
{
    // Workers, seconds, materials, in that order: 3 workers for 20 seconds with 100 materials
    // print as 3/20/100.
    return std::to_string(j.nWorkers) + "/" + std::to_string(j.nSeconds) + "/" +
           std::to_string(j.nMaterials);
}

// Joins the values of one per-slot table with single spaces. The pointer carries no length, so the
// array must hold at least HOUSE_NUM_UPGRADES ints.
std::string Five(const int* a)
{
    std::string s;
    for (int i = 0; i < HOUSE_NUM_UPGRADES; i++)
        s += (i ? " " : "") + std::to_string(a[i]);
    return s;
}

// The model must have a record, because the lookup's result is dereferenced without a test.
// RunModel tests a single number before calling; its "all" loop relies on the models from 0 up to
// HOUSEMODEL_NUM having one.
void PrintModel(int nModel)
{
    const HouseData_struct& d = *HD_GetDataStructFromModel(nModel);
    int w = 0, h = 0, o = 0;
    HD_GetModelRectInfo(nModel, w, h, o);
    std::printf("model %d type %d %s key %s name \"%s\" plural \"%s\"\n", nModel, d.nType,
                kTypeNames[d.nType], d.szNameKey, d.szName, d.szPluralName);
    std::printf("  value %d slots %s\n", d.nValue, Five(d.anUpgradeValue).c_str());
    std::printf("  rent %d slots %s\n", d.nRent, Five(d.anUpgradeRent).c_str());
    std::printf("  appeal %d slots %s\n", d.nAppeal, Five(d.anUpgradeAppeal).c_str());
    std::printf("  permit %d\n", d.nPermitPrice);
    std::printf("  upgrade jobs");
    for (const HouseJobData_struct& j : d.aUpgradeJob)
        std::printf(" %s", Job(j).c_str());
    std::printf("\n  variant workers %s materials %s\n", Five(d.anVariantWorkers).c_str(),
                Five(d.anVariantMaterials).c_str());
    std::printf("  minor repair %s major repair %s demolish %s construct %s\n",
                Job(d.MinorRepairJob).c_str(), Job(d.MajorRepairJob).c_str(),
                Job(d.DemolishJob).c_str(), Job(d.ConstructJob).c_str());
    std::printf("  inspect %s paint %s landscape %s restore %s harvest %s\n",
                Job(d.InspectJob).c_str(), Job(d.PaintJob).c_str(), Job(d.LandscapeJob).c_str(),
                Job(d.RestoreJob).c_str(), Job(d.HarvestJob).c_str());
    std::printf("  picture %dx%d offset %d first career level %d\n", w, h, o,
                RD_ModelFirstAvailableLevel(nModel, 0, 2));
}

// town model N|all [--texts FILE]
int RunModel(tvtool::Args& a)
{
    const char* pTexts = nullptr;
    a.Text("--texts", &pTexts);
    if (!a.Parse(1, 1))
        return tvtool::kExitUsage;
    int nModel = -1;
    // strcmp gives 0 for "all", so the argument is read as a number only when it is something
    // else. For "all" nModel stays -1 and is not used, as that branch returns first.
    if (std::strcmp(a[0], "all") && !a.PosInt(0, &nModel, -kBig, kBig))
        return tvtool::kExitUsage;
    if (!LoadTexts(a, pTexts))
        return tvtool::kExitFail;
    if (!std::strcmp(a[0], "all"))
    {
        for (int m = 0; m < HOUSEMODEL_NUM; m++)
            PrintModel(m);
        return tvtool::kExitOk;
    }
    // A number without a record still prints what the type, rectangle and level lookups answer for
    // it, then ends with the failure status so that a calling script can tell the two cases apart.
    if (!HD_GetDataStructFromModel(nModel))
    {
        int w = 0, h = 0, o = 0;
        HD_GetModelRectInfo(nModel, w, h, o);
        std::printf("model %d: no record; type %d picture %dx%d offset %d first career level "
                    "%d\n",
                    nModel, CHouse::GetType(nModel), w, h, o,
                    RD_ModelFirstAvailableLevel(nModel, 0, 2));
        return a.Fail("model %d has no record", nModel);
    }
    PrintModel(nModel);
    return tvtool::kExitOk;
}

// Splits the option's "0,2,5" into numbers; false after the usage error.
bool ParseList(const tvtool::Args& a, const char* pName, const char* p, std::vector<int>& out)
{
    // A null list, from an option not given, becomes an empty stream: the loop does not run and
    // the call succeeds with nothing added. A trailing comma is accepted ("0,2," gives 0 and 2),
    // but "0,,2" has an empty item and is refused.
    std::stringstream ss(p ? p : "");
    std::string item;
    while (std::getline(ss, item, ','))
    {
        char* pEnd = nullptr;
        // On overflow strtol returns the largest or smallest long, which lies outside kBig, so the
        // range test below also catches numbers too long to hold.
        long n = std::strtol(item.c_str(), &pEnd, 10);
        // The empty item needs its own test: strtol stops at once on the terminator and returns 0,
        // which would otherwise pass as a valid 0. A non-zero *pEnd means characters were left
        // over, as in "2x".
        if (item.empty() || *pEnd || n < -kBig || n > kBig)
        {
            a.UsageError("%s: '%s' is not a list of numbers", pName, p);
            return false;
        }
        out.push_back((int)n);
    }
    return true;
}

// town house --model M [--owner O] [--slots 0,2] [--prime] [--rundown] [--appeal A]
//            [--compounds C] [--landscaped] [--texts FILE]
int RunHouse(tvtool::Args& a)
{
    int nModel = -1, nOwner = OWNER_PLAYER, nAppeal = 0, nCompounds = 0;
    const char *pSlots = nullptr, *pTexts = nullptr;
    bool bPrime = false, bRundown = false, bLandscaped = false;
    a.Int("--model", &nModel, -kBig, kBig).Int("--owner", &nOwner, -kBig, kBig);
    a.Int("--appeal", &nAppeal, -kBig, kBig).Int("--compounds", &nCompounds, -kBig, kBig);
    a.Text("--slots", &pSlots).Text("--texts", &pTexts);
    a.Flag("--prime", &bPrime).Flag("--rundown", &bRundown).Flag("--landscaped", &bLandscaped);
    std::vector<int> slots;
    // Parse has to come first, as it fills pSlots; when it fails, the short circuit keeps the list
    // from being read.
    if (!a.Parse(0, 0) || !ParseList(a, "--slots", pSlots, slots))
        return tvtool::kExitUsage;
    if (!LoadTexts(a, pTexts))
        return tvtool::kExitFail;
    CTownRun run;
    CMapPlot* pPlot = g_MapMgr.AddPlot(100, 100, 0);
    // --model and --owner are bounded only by kBig when parsed, so a value that the map manager
    // does not accept surfaces here as a failure, not as a usage error.
    if (!pPlot || !g_MapMgr.InitPlotHouse(pPlot, nModel, nOwner, false, bPrime))
        return a.Fail("model %d owner %d refused", nModel, nOwner);
    CHouse* pHouse = pPlot->GetHouse();
    for (int nSlot : slots)
    {
        // Farms look up their upgrade IDs through a function of their own, so the model's type has
        // to be tested before the slot number is turned into an ID.
        int nId = CHouse::GetType(nModel) == HOUSETYPE_FARM ? HD_GetFarmUpgradeID(nModel, nSlot)
                                                            : HD_GetUpgradeID(nModel, nSlot, 0);
        CHouseUpgrade* pSlot = pHouse->GetUpgrade(nSlot);
        if (!pSlot)
            return a.UsageError("--slots: no slot %d", nSlot);
        // A lookup that returns 0 is replaced by HOUSE_MAX_UPGRADE_ID, so a slot named in --slots
        // is still initialised and activated when the model has no ID for it.
        pSlot->Init(nId ? nId : HOUSE_MAX_UPGRADE_ID);
        pSlot->SetActive(true);
    }
    // The house's state is complete before the first line is printed, because rent, value, tax and
    // the offers are read from the house as it stands. A setter moved below the prints would not
    // show in them.
    pHouse->SetRundown(bRundown);
    pHouse->SetLandscaped(bLandscaped);
    pHouse->SetAppeal(nAppeal);
    // Clamped to 0 to 5 by hand, since the field is written directly: --compounds 9 stores 5 and
    // -3 stores 0.
    pHouse->m_nTaxCompounds = nCompounds < 0 ? 0 : (nCompounds > 5 ? 5 : nCompounds);
    std::printf("model %d %s type %s owner %d level %d appeal %d prime %s rundown %s "
                "compounds %d\n",
                nModel, pHouse->GetName(), kTypeNames[pHouse->GetType()], pHouse->GetOwner(),
                pHouse->GetUpgradeLevel(), pHouse->GetAppeal(), bPrime ? "yes" : "no",
                bRundown ? "yes" : "no", pHouse->GetTaxCompounds());
    std::printf("rent %d\nvalue %d\ntax %d\nlow ball %d\noffer less %d\nappeal bonus %d\n",
                pHouse->GetRent(0), pHouse->GetValue(0), pHouse->GetTaxAmount(),
                pHouse->GetLowBallPrice(), pHouse->GetOfferLessPrice(),
                pHouse->GetAppealBonusForUpgrade());
    std::printf("at max %s, can upgrade again %s\n", pHouse->AreUpgradesAtMax() ? "yes" : "no",
                pHouse->CanUpgradeAgain() ? "yes" : "no");
    // Covers the slots already filled by --slots as well, so the output has the same number of
    // lines for any house.
    for (int s = 0; s < HOUSE_NUM_UPGRADES; s++)
        std::printf("next slot %d: rent %d value %d\n", s, pHouse->GetNextUpgradeRent(s, 0),
                    pHouse->GetNextUpgradeValue(s));
    return 0;
}

// The data word a job of the type needs to be a valid job.
int DefaultJobData(int nType)
{
    switch (nType)
    {
    case JOBTYPE_REPAIR:
    case JOBTYPE_CONSTRUCT:
    case JOBTYPE_PAINT: return 1;
    // A type without a case gets 0, and Init decides whether the type itself is acceptable.
    default: return 0;
    }
}

// town job --type T --seconds S [--lightning] [--rain] [--snow] [--substate N]
//          [--delta MS] [--dev-key] [--save FILE]
int RunJob(tvtool::Args& a)
{
    int nType = 0, nSeconds = -1, nSubState = PLAYSUB_PLAY, nDelta = 16;
    bool bLightning = false, bRain = false, bSnow = false, bDevKey = false;
    const char* pSave = nullptr;
    a.Int("--type", &nType, -kBig, kBig).Int("--seconds", &nSeconds, 0, 100000);
    a.Int("--substate", &nSubState, -kBig, kBig).Int("--delta", &nDelta, 0, 100);
    a.Flag("--lightning", &bLightning).Flag("--rain", &bRain).Flag("--snow", &bSnow);
    a.Flag("--dev-key", &bDevKey).Text("--save", &pSave);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // There is no usable default: the -1 in nSeconds would turn into a huge unsigned duration in
    // the cast below.
    if (!a.Given("--seconds"))
        return a.UsageError("--seconds is needed");
    CTownRun run;
    run.m_Services.m_bRain = bRain;
    run.m_Services.m_bSnow = bSnow;
    if (bDevKey)
    {
        run.m_Services.m_bDevMode = true;
        // The key counts as held for the whole run, as nothing below takes it out of the set
        // again.
        run.m_Services.m_KeysDown.insert(TOWN_FASTFORWARD_KEY);
    }
    g_nPlaySubState = nSubState;
    // Set once before the loop, so the frames all have the same length.
    g_dwDeltaTime = static_cast<DWORD>(nDelta);
    CHouseJob job;
    // Init takes milliseconds. --seconds is capped at 100000, which gives 100000000 and stays well
    // inside a DWORD.
    if (!job.Init(0, nType, DefaultJobData(nType), 0, static_cast<DWORD>(nSeconds) * 1000, 1,
                  bLightning))
    {
        return a.Fail("type %d refused", nType);
    }
    job.StartJob();
    std::printf("job type %d duration %u lightning %s\n", nType, job.GetDuration(),
                bLightning ? "yes" : "no");
    // The frame limit also limits the job's length. If elapsed time grows by the frame's delta,
    // 100000 frames of 16 ms cover 1600 seconds, so a longer job needs a larger --delta or it ends
    // in the failure after the loop.
    for (int nFrame = 1; nFrame <= 100000; nFrame++)
    {
        bool bDone = job.Update();
        std::printf("frame %d elapsed %u percent %d\n", nFrame, job.GetTime(),
                    job.GetPercentComplete());
        if (bDone)
        {
            unsigned char rec[HOUSEJOB_RECORD_SIZE];
            job.Save(rec);
            // The && binds before the ?:, so this fails only when a path was given and the record
            // could not be written. Without --save nothing is written and the status is success.
            return pSave && !TownRun_WriteRecord(pSave, rec, sizeof(rec)) ? tvtool::kExitFail
                                                                          : tvtool::kExitOk;
        }
        // Stops a job that stands still, such as one run with --delta 0, instead of printing the
        // same line for 100000 frames. The test follows the bDone branch, so a job that is already
        // finished is not reported as stuck.
        if (nFrame == 1 && job.GetTime() == 0)
            return a.Fail("the job does not advance");
    }
    return a.Fail("the job did not end in 100000 frames");
}

// The level's town as the level reset builds it: the town generator seeded,
// the plots and the layout read, the appeal counted.
struct TownSetup
{
    // pPlots and pLayout name resources in an archive, pPlotsFile and pLayoutFile name files on
    // disk. The strings are only pointed at here, not owned.
    const char* pPlots = nullptr;
    const char* pLayout = nullptr;
    const char* pPlotsFile = nullptr;
    const char* pLayoutFile = nullptr;
    const char* pOwns = nullptr;
    const char* pMap = nullptr;
    const char* pTheme = nullptr;
    tvtool::ArchiveOptions archives;
    int nLevel = 5;
    int nTrack = 2;
    int nMode = 0;
    // Only used when --seed was given; otherwise Build takes the level's own seed.
    int nSeed = 0;
    // The models of --owns as numbers, filled by Check and read by Build.
    std::vector<int> owns;

    // Declares the town's options.
    void Declare(tvtool::Args& a)
    {
        // The parser is handed the addresses of these members and writes to them in Parse, so the
        // object must not be moved or destroyed between Declare and Parse.
        a.Text("--plots", &pPlots).Text("--layout", &pLayout);
        a.Text("--plots-file", &pPlotsFile).Text("--layout-file", &pLayoutFile);
        a.Text("--owns", &pOwns).Text("--map", &pMap).Text("--theme", &pTheme);
        a.Int("--level", &nLevel, -kBig, kBig).Int("--track", &nTrack, -kBig, kBig);
        a.Int("--mode", &nMode, 0, 1).Int("--seed", &nSeed, -kBig, kBig);
        archives.Declare(a);
    }
    // After Parse: a usage error when the town's options do not fit together.
    bool Check(const tvtool::Args& a)
    {
        if (!ParseList(a, "--owns", pOwns, owns))
            return false;
        bool bPlots = pPlots || pPlotsFile;
        bool bLayout = pLayout || pLayoutFile;
        // Plots and layout come together or not at all, each from one source, and --owns excludes
        // both. Mixing sources is fine: --plots with --layout-file passes. Giving no town at all
        // passes too, and Build then leaves the map without plots.
        if (bPlots != bLayout || (pPlots && pPlotsFile) || (pLayout && pLayoutFile) ||
            (bPlots && !owns.empty()))
        {
            a.UsageError("a town is one plots and one layout (--plots/--plots-file, "
                         "--layout/--layout-file), or --owns");
            return false;
        }
        return true;
    }
    // Builds the town; an exit status. With archives its picture is set up
    // (the level's map and theme unless given) where they hold it.
    int Build(const tvtool::Args& a, CTownRun& run)
    {
        // The choice has to be stored before the branch below, as LoadChosen takes no arguments
        // and the SetLevel call reads its values from here.
        g_Level.Chosen.nLevel = nLevel;
        g_Level.Chosen.nTrack = nTrack;
        g_Level.Chosen.nMode = nMode;
        // A town from the archives brings the level's file too, as at a level reset.
        const bool bArchiveTown = pPlots || pLayout;
        // Opened when an archive option was given, and also when --plots or --layout names a
        // resource, which cannot be read without one. If Open fails, the build ends before the
        // level is set.
        if ((bArchiveTown || archives.Given()) && !archives.Open(a, g_RezMgr))
            return tvtool::kExitFail;
        if (bArchiveTown)
            g_Level.LoadChosen();
        else
            g_LevelMgr.SetLevel(g_Level.Chosen.nLevel, g_Level.Chosen.nMode, g_Level.Chosen.nTrack);
        // Seeding sits between two steps: GetLevelSeed needs the level set above, and the plots
        // built below should draw from the seeded generator to come out the same each time. Given
        // is asked instead of testing nSeed for 0, so --seed 0 is honoured as a seed.
        g_TownRandom.SRand(
            static_cast<unsigned int>(a.Given("--seed") ? nSeed : g_LevelMgr.GetLevelSeed()));
        g_MapMgr.Term();
        // The default map and theme come from g_LevelMgr, so this also depends on the level having
        // been set.
        if (archives.Given())
            run.ShowTown(pMap ? pMap : g_LevelMgr.GetMapImageRezString(),
                         pTheme ? pTheme : g_LevelMgr.GetMapThemeString());
        if (pPlots || pPlotsFile)
        {
            // Each store is filled only for its own file option. When the matching resource name
            // was given instead, the store stays empty and the ternaries below do not use it.
            CVekInfo plots, layout;
            if (pPlotsFile && !plots.LoadFromFile(pPlotsFile))
                return a.Fail("cannot read %s", pPlotsFile);
            if (pLayoutFile && !layout.LoadFromFile(pLayoutFile))
                return a.Fail("cannot read %s", pLayoutFile);
            bool bOk = pPlots ? g_MapMgr.InitPlots(pPlots) : g_MapMgr.InitPlotsFromInfo(plots);
            // The layout is skipped when the plots failed, so the plot count in the message tells
            // how far the build got.
            bOk = bOk &&
                  (pLayout ? g_MapMgr.InitLayout(pLayout) : g_MapMgr.InitLayoutFromInfo(layout));
            if (!bOk)
                return a.Fail("the town was not built (%d plots)", g_MapMgr.GetNumPlots());
        }
        for (int nModel : owns)
        {
            // Lines the plots up 40 apart, using the current count as the index: with none yet,
            // three models stand at x 100, 140 and 180, all at y 300. Each then gets a path point
            // 40 further along y.
            CMapPlot* pPlot = g_MapMgr.AddPlot(100 + 40 * g_MapMgr.GetNumPlots(), 300, 0);
            if (!pPlot || !g_MapMgr.InitPlotHouse(pPlot, nModel, OWNER_PLAYER, false, false))
                return a.UsageError("--owns: no model %d", nModel);
            pPlot->AddPathPoint(pPlot->GetMapX(), pPlot->GetMapY() + 40);
        }
        // Has to come after the last house is placed, since one added later would be missing from
        // the sum.
        g_LevelInPlay.nAppeal = g_MapMgr.CalculateNeighborhoodAppeal();
        return tvtool::kExitOk;
    }
};

// town load TOWN [--texts FILE]
int RunLoad(tvtool::Args& a)
{
    TownSetup town;
    const char* pTexts = nullptr;
    town.Declare(a);
    a.Text("--texts", &pTexts);
    if (!a.Parse(0, 0) || !town.Check(a))
        return tvtool::kExitUsage;
    // Check lets an empty town through, which suits a script run but leaves nothing to print here.
    // Testing the plots is enough, because Check has already tied the layout to them.
    if (!town.pPlots && !town.pPlotsFile)
        return a.UsageError("give --plots NAME or --plots-file FILE");
    if (!LoadTexts(a, pTexts))
        return tvtool::kExitFail;
    CTownRun run;
    g_Player.Init();
    int rc = town.Build(a, run);
    if (rc != tvtool::kExitOk)
        return rc;
    TownRun_PrintTown(stdout, "plots");
    TownRun_PrintTown(stdout, "town");
    return tvtool::kExitOk;
}

// town run [TOWN] [--money N] [--workers N] [--sick-workers N] [--farmers N]
//          [--sick-farmers N] [--materials N] [--step MS] [--substate N]
//          -e SCRIPT | --script FILE
// The texts are the town run's own option: goals eval takes several.
int RunRun(tvtool::Args& a)
{
    const char* pTexts = nullptr;
    // Both lambdas share pTexts by reference: the first registers its address before parsing, the
    // second reads the value once the town is built. This works because TownRun_Command calls them
    // before it returns.
    return TownRun_Command(
        a, [&](tvtool::Args& args) { args.Text("--texts", &pTexts); },
        [&](CTownRun&) { return LoadTexts(a, pTexts) ? tvtool::kExitOk : tvtool::kExitFail; });
}

} // namespace

// Order matters throughout: declare, parse, read the script, build the town, load the mail deck,
// open the dialog, set the player's figures, call pStart, run the script. Both callbacks may be
// empty. A pStart that returns anything but kExitOk ends the command with that status, before a
// verb has run.
int TownRun_Command(tvtool::Args& a, const std::function<void(tvtool::Args&)>& pDeclare,
                    const std::function<int(CTownRun&)>& pStart)
{
    int nMoney = 0, nWorkers = 0, nSickWorkers = 0, nFarmers = 0, nSickFarmers = 0;
    int nMaterials = 0, nDelta = 16, nSubState = PLAYSUB_PLAY;
    const char *pScript = nullptr, *pFile = nullptr, *pMail = nullptr;
    TownSetup town;
    town.Declare(a);
    a.Int("--money", &nMoney, -kBig, kBig).Int("--workers", &nWorkers, -kBig, kBig);
    a.Int("--sick-workers", &nSickWorkers, -kBig, kBig).Int("--farmers", &nFarmers, -kBig, kBig);
    a.Int("--sick-farmers", &nSickFarmers, -kBig, kBig);
    a.Int("--materials", &nMaterials, -kBig, kBig).Int("--step", &nDelta, 0, 100);
    a.Int("--delta", &nDelta, 0, 100).Int("--substate", &nSubState, -kBig, kBig);
    a.Text("-e", &pScript).Text("--script", &pFile).Text("--mail", &pMail);
    bool bGoalsMet = false, bDialog = false, bSprites = false;
    a.Flag("--goals-met", &bGoalsMet).Flag("--dialog", &bDialog).Flag("--sprites", &bSprites);
    if (pDeclare)
        pDeclare(a);
    bool bParsed = a.Parse(0, 0) && town.Check(a);
    // Tested only when parsing went well, so a bad option is not followed by a second complaint
    // about the script.
    if (bParsed && !pScript && !pFile)
    {
        a.UsageError("give -e TEXT or --script FILE");
        bParsed = false;
    }
    if (!bParsed)
    {
        // Goes to stderr, which leaves stdout to the run's own output.
        std::fprintf(stderr, "verbs:\n");
        TownRun_PrintVerbs(stderr);
        return tvtool::kExitUsage;
    }
    std::vector<unsigned char> file;
    // Read before the game's state is touched, so a wrong path fails without building a town
    // first.
    if (pFile && !tvtool::ReadInput(pFile, file))
        return a.Fail("cannot read %s", pFile);
    std::string text(file.begin(), file.end());
    g_nPlaySubState = nSubState;
    CTownRun run;
    run.m_dwDelta = static_cast<DWORD>(nDelta);
    run.m_Services.m_bGoalsMet = bGoalsMet;
    // The plots' sprites are made with the plots when their logics exist.
    if (bSprites)
    {
        HouseLogics_AddTo(&run.m_Kel);
        PlotEffectLogics_AddTo(&run.m_Kel);
    }
    g_GameStats.Init();
    g_LevelStats.Init();
    g_Player.Init();
    int rc = town.Build(a, run);
    if (rc != tvtool::kExitOk)
        return rc;
    if (pMail)
    {
        CVekInfo mail;
        g_MailMgr.Term();
        if (!mail.LoadFromFile(pMail) || !g_MailMgr.InitFromVekInfo(mail))
            return a.Fail("cannot load the mail deck %s", pMail);
    }
    // Declared after run, so it is destroyed before the run it was given by reference, and at
    // function scope, so the dialog is still there while the script plays.
    std::unique_ptr<CTownRunMail> pDialog;
    if (bDialog)
    {
        pDialog = std::make_unique<CTownRunMail>(run);
        if (!pDialog->IsOk())
            return a.Fail("the mail dialog's engine cannot start");
    }
    // The level reset's calls (the last level's loops stopped) are not the run's.
    run.m_Services.TakeCalls();
    // Set after g_Player.Init and the build, so that neither can overwrite the figures given on
    // the command line.
    g_Player.m_nMoney = nMoney;
    g_Player.m_nTotalWorkers = nWorkers;
    g_Player.m_nSickWorkers = nSickWorkers;
    g_Player.m_nTotalFarmers = nFarmers;
    g_Player.m_nSickFarmers = nSickFarmers;
    g_Player.m_nMaterials = nMaterials;
    if (pStart)
    {
        rc = pStart(run);
        if (rc != tvtool::kExitOk)
            return rc;
    }
    // The newline keeps the last verb of the -e text from merging with the first one in the file.
    // With no --script the file part is empty and the script merely ends in a blank line.
    if (pScript)
        text = pScript + ("\n" + text);
    // A script that stops at a verb's error is a failure.
    return run.RunScript(text.c_str()) == 0 ? tvtool::kExitOk : tvtool::kExitFail;
}

TV_COMMAND("town model", "N|all [--texts FILE]",
           "print a house model's record, or every model's (exit 1 when it has none)\n"
           "--texts: an information file of texts that names the models.",
           RunModel);
TV_COMMAND("town house",
           "--model M [--owner O] [--slots 0,2] [--prime] [--rundown] [--landscaped]\n"
           "[--appeal A] [--compounds C] [--texts FILE]",
           "make a house of a model and print its rent, value, tax and offers", RunHouse);
// The 0 to 100 range and the default of 16 repeat what RunJob declares, so a change there has to
// be made in this text too.
TV_COMMAND("town job",
           "--type T --seconds S [--lightning] [--rain] [--snow] [--substate N] [--delta MS]\n"
           "[--dev-key] [--save FILE]",
           "run a timed job frame by frame and print its progress\n"
           "--delta: the frame's milliseconds (0 to 100, default 16); --save: the finished\n"
           "job's record to a file.",
           RunJob);
// The frame range and default quoted here are set in TownRun_Command, as is the order of the two
// script sources; keep the text in step with it.
TV_COMMAND("town run", TOWN_RUN_SYNOPSIS,
           "run the town and the player headless on a script of verbs, printing what they ask\n"
           "Verbs are separated by ; or new lines (a usage error lists them); --script may be\n"
           "- (stdin); with both, the -e text runs first. Exit 1 when a verb fails. Each frame\n"
           "is --step ms (0 to 100, default 16; --delta is the same). --goals-met: every\n"
           "goal is met (the timed events stop in the career). --mail: the mail deck the mail\n"
           "event draws from (else none). --dialog: a card's command opens the mail dialog at\n"
           "the selected plot, OK is pressed when it can be read, and its sub-states,\n"
           "commands and closing print as \"@T dialog ...\" lines. --sprites: every plot\n"
           "carries its sprites (meters, icons, prices, badges, job frames) on the engine,\n"
           "with the markers and the effects over the plots (particles, glows, icon pops).\n"
           "--texts: an information file of texts (the bar's plates), the model names\n"
           "localised from it.\n" TOWN_HELP,
           RunRun);
TV_COMMAND(
    "town load", TOWN_SYNOPSIS " [--texts FILE]",
    "build a level's town and print its plots, order, appeal, rents and net worths\n" TOWN_HELP,
    RunLoad);
