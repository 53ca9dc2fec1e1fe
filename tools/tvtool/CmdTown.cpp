#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/HouseData.h"
#include "game/town/HouseJob.h"
#include "game/town/Player.h"
#include "cpp/UtilsText.h"
#include "lib/VekInfo/VekInfo.h"
#include "tools/tvtool/TownRun.h"
#include "tools/tvtool/TvTool.h"

namespace
{

const char* const kTypeNames[HOUSETYPE_NUM] = {"LOT",  "HOUSE",   "BUILDING", "SHOP",
                                               "PARK", "SERVICE", "HOTEL",    "FARM"};

// Options of the form --name VALUE or --flag, after the subcommand.
class Args
{
public:
    Args(int argc, char** argv) : m_argc(argc), m_argv(argv), m_bBad(false) {}

    bool Flag(const char* pName)
    {
        for (int i = 0; i < m_argc; i++)
        {
            if (m_argv[i] && !std::strcmp(m_argv[i], pName))
            {
                m_argv[i] = nullptr;
                return true;
            }
        }
        return false;
    }
    const char* Value(const char* pName)
    {
        for (int i = 0; i + 1 < m_argc; i++)
        {
            if (m_argv[i] && !std::strcmp(m_argv[i], pName) && m_argv[i + 1])
            {
                const char* p = m_argv[i + 1];
                m_argv[i] = m_argv[i + 1] = nullptr;
                return p;
            }
        }
        return nullptr;
    }
    int Int(const char* pName, int nDefault)
    {
        const char* p = Value(pName);
        int n = nDefault;
        if (p && !TownRun_Int(p, n))
            m_bBad = true;
        return n;
    }
    // Every word was taken and every number was one.
    bool AllUsed() const
    {
        for (int i = 0; i < m_argc; i++)
        {
            if (m_argv[i])
            {
                std::fprintf(stderr, "tvtool town: unexpected '%s'\n", m_argv[i]);
                return false;
            }
        }
        return !m_bBad;
    }

private:
    int m_argc;
    char** m_argv;
    bool m_bBad;
};

// Loads an information file of texts and localises the model names.
bool LoadTexts(const char* pPath)
{
    if (!pPath)
        return true;
    if (!g_VekInfo.LoadFromFile(pPath))
    {
        std::fprintf(stderr, "tvtool town: cannot read %s\n", pPath);
        return false;
    }
    HD_Setup();
    return true;
}

std::string Job(const HouseJobData_struct& j)
{
    return std::to_string(j.nWorkers) + "/" + std::to_string(j.nSeconds) + "/" +
           std::to_string(j.nMaterials);
}

std::string Five(const int* a)
{
    std::string s;
    for (int i = 0; i < HOUSE_NUM_UPGRADES; i++)
        s += (i ? " " : "") + std::to_string(a[i]);
    return s;
}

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
int RunModel(int argc, char** argv)
{
    Args args(argc - 1, argv + 1);
    const char* pTexts = args.Value("--texts");
    if (argc < 2 || !LoadTexts(pTexts))
        return tvtool::Usage("town");
    const char* pWhich = argv[1];
    argv[1] = nullptr;
    if (!args.AllUsed())
        return tvtool::Usage("town");
    if (!std::strcmp(pWhich, "all"))
    {
        for (int m = 0; m < HOUSEMODEL_NUM; m++)
            PrintModel(m);
        return 0;
    }
    int nModel = -1;
    if (!TownRun_Int(pWhich, nModel))
        return 2;
    if (!HD_GetDataStructFromModel(nModel))
    {
        int w = 0, h = 0, o = 0;
        HD_GetModelRectInfo(nModel, w, h, o);
        std::printf("model %d: no record; type %d picture %dx%d offset %d first career level "
                    "%d\n",
                    nModel, CHouse::GetType(nModel), w, h, o,
                    RD_ModelFirstAvailableLevel(nModel, 0, 2));
        return 1;
    }
    PrintModel(nModel);
    return 0;
}

// Splits "0,2,5" into numbers.
bool ParseList(const char* p, std::vector<int>& out)
{
    std::stringstream ss(p ? p : "");
    std::string item;
    while (std::getline(ss, item, ','))
    {
        int n = 0;
        if (!TownRun_Int(item.c_str(), n))
            return false;
        out.push_back(n);
    }
    return true;
}

// town house --model M [--owner O] [--slots 0,2] [--prime] [--rundown] [--appeal A]
//            [--compounds C] [--landscaped] [--texts FILE]
int RunHouse(int argc, char** argv)
{
    Args args(argc - 1, argv + 1);
    int nModel = args.Int("--model", -1);
    int nOwner = args.Int("--owner", OWNER_PLAYER);
    int nAppeal = args.Int("--appeal", 0);
    int nCompounds = args.Int("--compounds", 0);
    const char* pSlots = args.Value("--slots");
    bool bPrime = args.Flag("--prime");
    bool bRundown = args.Flag("--rundown");
    bool bLandscaped = args.Flag("--landscaped");
    const char* pTexts = args.Value("--texts");
    std::vector<int> slots;
    if (!args.AllUsed() || !ParseList(pSlots, slots) || !LoadTexts(pTexts))
        return tvtool::Usage("town");
    CTownRun run;
    int nPlot = run.m_Town.AddHouse(nModel, nOwner);
    CHouse* pHouse = run.m_Town.GetHouse(nPlot);
    if (!pHouse)
    {
        std::fprintf(stderr, "tvtool town house: model %d owner %d refused\n", nModel, nOwner);
        return 1;
    }
    run.m_Town.SetPrime(nPlot, bPrime);
    for (int nSlot : slots)
    {
        int nId = CHouse::GetType(nModel) == HOUSETYPE_FARM ? HD_GetFarmUpgradeID(nModel, nSlot)
                                                            : HD_GetUpgradeID(nModel, nSlot, 0);
        CHouseUpgrade* pSlot = pHouse->GetUpgrade(nSlot);
        if (!pSlot)
        {
            std::fprintf(stderr, "tvtool town house: no slot %d\n", nSlot);
            return 2;
        }
        pSlot->Init(nId ? nId : HOUSE_MAX_UPGRADE_ID);
        pSlot->SetActive(true);
    }
    pHouse->SetRundown(bRundown);
    pHouse->SetLandscaped(bLandscaped);
    pHouse->SetAppeal(nAppeal);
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
    default: return 0;
    }
}

// town job --type T --seconds S [--lightning] [--rain] [--snow] [--substate N]
//          [--delta MS] [--dev-key] [--save FILE]
int RunJob(int argc, char** argv)
{
    Args args(argc - 1, argv + 1);
    int nType = args.Int("--type", 0);
    int nSeconds = args.Int("--seconds", -1);
    int nSubState = args.Int("--substate", PLAYSUBSTATE_PLAYING);
    int nDelta = args.Int("--delta", 16);
    bool bLightning = args.Flag("--lightning");
    bool bRain = args.Flag("--rain");
    bool bSnow = args.Flag("--snow");
    bool bDevKey = args.Flag("--dev-key");
    const char* pSave = args.Value("--save");
    if (!args.AllUsed() || nSeconds < 0 || nSeconds > 100000 || nDelta < 0 || nDelta > 100)
        return tvtool::Usage("town");
    CTownRun run;
    run.m_Services.m_bRain = bRain;
    run.m_Services.m_bSnow = bSnow;
    if (bDevKey)
    {
        run.m_Services.m_bDevMode = true;
        run.m_Services.m_KeysDown.insert(TOWN_FASTFORWARD_KEY);
    }
    g_nPlaySubState = nSubState;
    g_dwDeltaTime = static_cast<DWORD>(nDelta);
    CHouseJob job;
    if (!job.Init(0, nType, DefaultJobData(nType), 0, static_cast<DWORD>(nSeconds) * 1000, 1,
                  bLightning))
    {
        std::fprintf(stderr, "tvtool town job: type %d refused\n", nType);
        return 1;
    }
    job.StartJob();
    std::printf("job type %d duration %u lightning %s\n", nType, job.GetDuration(),
                bLightning ? "yes" : "no");
    for (int nFrame = 1; nFrame <= 100000; nFrame++)
    {
        bool bDone = job.Update();
        std::printf("frame %d elapsed %u percent %d\n", nFrame, job.GetTime(),
                    job.GetPercentComplete());
        if (bDone)
        {
            unsigned char rec[HOUSEJOB_RECORD_SIZE];
            job.Save(rec);
            return pSave && !TownRun_WriteRecord(pSave, rec, sizeof(rec)) ? 1 : 0;
        }
        if (nFrame == 1 && job.GetTime() == 0)
        {
            std::printf("the job does not advance\n");
            return 1;
        }
    }
    return 1;
}

bool ReadFile(const char* pPath, std::string& text)
{
    std::ifstream in(pPath, std::ios::binary);
    if (!in)
        return false;
    std::stringstream ss;
    ss << in.rdbuf();
    text = ss.str();
    return true;
}

// town run [--money N] [--workers N] [--sick-workers N] [--farmers N] [--sick-farmers N]
//          [--materials N] [--owns MODEL,...] [--level N] [--track N] [--mode N]
//          [--delta MS] [--substate N] -e SCRIPT | --script FILE
int RunRun(int argc, char** argv)
{
    Args args(argc - 1, argv + 1);
    int nMoney = args.Int("--money", 0);
    int nWorkers = args.Int("--workers", 0);
    int nSickWorkers = args.Int("--sick-workers", 0);
    int nFarmers = args.Int("--farmers", 0);
    int nSickFarmers = args.Int("--sick-farmers", 0);
    int nMaterials = args.Int("--materials", 0);
    int nDelta = args.Int("--delta", 16);
    g_nLevel = args.Int("--level", 5);
    g_nTrack = args.Int("--track", 2);
    g_nPlayMode = args.Int("--mode", 0);
    g_nPlaySubState = args.Int("--substate", PLAYSUBSTATE_PLAYING);
    const char* pOwns = args.Value("--owns");
    const char* pScript = args.Value("-e");
    const char* pFile = args.Value("--script");
    std::vector<int> owns;
    std::string text;
    if (!args.AllUsed() || !ParseList(pOwns, owns) || (!pScript && !pFile) || nDelta < 0 ||
        nDelta > 100)
    {
        std::fprintf(stderr, "verbs:\n");
        TownRun_PrintVerbs(stderr);
        return tvtool::Usage("town");
    }
    if (pFile && !ReadFile(pFile, text))
    {
        std::fprintf(stderr, "tvtool town run: cannot read %s\n", pFile);
        return 1;
    }
    CTownRun run;
    run.m_dwDelta = static_cast<DWORD>(nDelta);
    for (int nModel : owns)
    {
        if (run.m_Town.AddHouse(nModel, OWNER_PLAYER) < 0)
        {
            std::fprintf(stderr, "tvtool town run: no model %d\n", nModel);
            return 2;
        }
    }
    g_GameStats.Init();
    g_LevelStats.Init();
    g_Player.Init();
    g_Player.m_nMoney = nMoney;
    g_Player.m_nTotalWorkers = nWorkers;
    g_Player.m_nSickWorkers = nSickWorkers;
    g_Player.m_nTotalFarmers = nFarmers;
    g_Player.m_nSickFarmers = nSickFarmers;
    g_Player.m_nMaterials = nMaterials;
    if (pScript)
        text = pScript + ("\n" + text);
    return run.RunScript(text.c_str());
}

int RunTown(int argc, char** argv)
{
    if (argc >= 2 && !std::strcmp(argv[1], "model"))
        return RunModel(argc - 1, argv + 1);
    if (argc >= 2 && !std::strcmp(argv[1], "house"))
        return RunHouse(argc - 1, argv + 1);
    if (argc >= 2 && !std::strcmp(argv[1], "job"))
        return RunJob(argc - 1, argv + 1);
    if (argc >= 2 && !std::strcmp(argv[1], "run"))
        return RunRun(argc - 1, argv + 1);
    return tvtool::Usage("town");
}

} // namespace

TV_COMMAND(town,
           "town model N|all [--texts FILE]\n"
           "        | town house --model M [--owner O] [--slots 0,2] [--prime] [--rundown] "
           "[--landscaped] [--appeal A] [--compounds C] [--texts FILE]\n"
           "        | town job --type T --seconds S [--lightning] [--rain] [--snow] "
           "[--substate N] [--delta MS] [--dev-key] [--save FILE]\n"
           "        | town run [--money N] [--workers N] [--sick-workers N] [--farmers N] "
           "[--sick-farmers N] [--materials N] [--owns MODEL,...] [--level N] [--track N] "
           "[--mode N] [--substate N] [--delta MS] -e SCRIPT | --script FILE",
           RunTown);
