// tvtool level row|table|show|record: the built-in level tables in their
// column layout, a level's resolved descriptor with the manager's getters,
// switches and track functions, and the manager's saved record.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cpp/UtilsFormat.h"
#include "game/levels/LevelMgr.h"
#include "kel32/libs/rezmgr/RezDataDir.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekInfo/VekInfo.h"
#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvArgs.h"
#include "tools/tvtool/TvLevel.h"
#include "tools/tvtool/data/DataArchives.h"

namespace
{

// Four subcommands share two output paths. The row and table commands look entries up in the
// built-in tables and format them with RowText. The show and record commands instead fill the
// global g_LevelMgr, through SetUpLevel or, for a record given with --load, through Load, and
// print it with PrintDesc and PrintManager. Nothing can be printed on that second path until the
// manager holds a level. kTimings feeds both paths, so a timing added there appears in the table's
// timings column and in the descriptor listing.
struct Field
{
    const char* pName;
    // A pointer to member rather than an address, so one static table serves whichever descriptor
    // is passed: d.*pField reads the field from that d.
    int32_t LevelData_struct::*pField;
};

// The timings in descriptor order (the table's "other timings" come from these).
const Field kTimings[] = {
    {"SellFirstTimeSecs", &LevelData_struct::SellFirstTimeSecs},
    {"DamageFirstTimeSecs", &LevelData_struct::DamageFirstTimeSecs},
    {"DamageGameIntervalSecs", &LevelData_struct::DamageGameIntervalSecs},
    {"DamageHouseIntervalSecs", &LevelData_struct::DamageHouseIntervalSecs},
    {"TaxesFirstTimeSecs", &LevelData_struct::TaxesFirstTimeSecs},
    {"TaxesHouseIntervalSecs", &LevelData_struct::TaxesHouseIntervalSecs},
    {"TaxesCompoundIntervalSecs", &LevelData_struct::TaxesCompoundIntervalSecs},
    {"HelpWantedFirstTimeSecs", &LevelData_struct::HelpWantedFirstTimeSecs},
    {"HelpWantedIntervalSecs", &LevelData_struct::HelpWantedIntervalSecs},
    {"HelpWantedMaxEvents", &LevelData_struct::HelpWantedMaxEvents},
    {"ParkDirtyFirstTimeSecs", &LevelData_struct::ParkDirtyFirstTimeSecs},
    {"ParkDirtyIntervalSecs", &LevelData_struct::ParkDirtyIntervalSecs},
    {"RowdyFirstTimeSecs", &LevelData_struct::RowdyFirstTimeSecs},
    {"RowdyIntervalSecs", &LevelData_struct::RowdyIntervalSecs},
    {"SmokeFirstTimeSecs", &LevelData_struct::SmokeFirstTimeSecs},
    {"SmokeIntervalSecs", &LevelData_struct::SmokeIntervalSecs},
    {"SmokeSpreadIntervalSecs", &LevelData_struct::SmokeSpreadIntervalSecs},
    {"ExtraFirstTimeSecs", &LevelData_struct::ExtraFirstTimeSecs},
    {"ExtraIntervalSecs", &LevelData_struct::ExtraIntervalSecs},
    {"IllnessFirstTimeSecs", &LevelData_struct::IllnessFirstTimeSecs},
    {"IllnessIntervalSecs", &LevelData_struct::IllnessIntervalSecs},
    {"HarvestFirstTimeSecs", &LevelData_struct::HarvestFirstTimeSecs},
    {"HarvestIntervalSecs", &LevelData_struct::HarvestIntervalSecs},
};

// Returns null for a number without a name here, and GoalsText then falls back to the number
// itself: type 3 prints as "Type3".
const char* GoalName(int nType)
{
    switch (nType)
    {
    case 1: return "Money";
    case 2: return "House";
    case 4: return "Blueprint";
    case 6: return "Buy";
    case 7: return "Sell";
    case 8: return "Construct";
    case 9: return "Rent";
    case 10: return "Prime";
    case 11: return "Inspect";
    case 12: return "Permit";
    case 13: return "Premier";
    case 14: return "Donate";
    case 16: return "FourStar";
    case 17: return "Full";
    case 22: return "Appeal";
    case 102: return "Upgrade2";
    default: return nullptr;
    }
}

// "House 14, 1; Rent 200000": each slot's kind and its data up to the last
// non-zero value.
std::string GoalsText(const LevelData_struct& d)
{
    std::string s;
    char buf[64];
    for (const LevelGoal_struct& g : d.Goals)
    {
        // Type 0 marks an empty slot. It is skipped rather than ending the loop, so a filled slot
        // behind an empty one is still listed.
        if (g.Type == 0)
            continue;
        // The separator depends on the text so far, not on the slot index, so empty leading slots
        // leave no stray "; ".
        if (!s.empty())
            s += "; ";
        const char* pName = GoalName(g.Type);
        if (pName)
            s += pName;
        else
        {
            std::snprintf(buf, sizeof(buf), "Type%d", g.Type);
            s += buf;
        }
        const int32_t data[4] = {g.Data1, g.Data2, g.Data3, g.Data4};
        // Only trailing zeros are dropped. Data of 5, 0, 3, 0 leaves nLast at 3 and prints " 5, 0,
        // 3", keeping the inner zero in its position; four zeros leave the goal's name alone.
        int nLast = 4;
        while (nLast > 0 && data[nLast - 1] == 0)
            nLast--;
        for (int i = 0; i < nLast; i++)
        {
            std::snprintf(buf, sizeof(buf), "%s%d", i ? ", " : " ", data[i]);
            s += buf;
        }
    }
    // A level without goals yields "-", so its table cell is never blank.
    return s.empty() ? "-" : s;
}

// Builds one table line whose cells must stay in the order of the header printed by RunTable; a
// column added here has to be added there and to the separator line too. Cells of bounded length
// go through a fixed buffer, while timings and goals are joined as strings because their length
// varies.
std::string RowText(int nEntry, const LevelData_struct& d)
{
    char szMoney[32];
    Utils_FormatNumberStringWithCommas(szMoney, d.PlayerStartMoney, ",");
    std::string sOther;
    for (const Field& f : kTimings)
    {
        // A zero timing is left out of the row. PrintDesc, by contrast, prints the zeros as well.
        if (d.*f.pField == 0)
            continue;
        if (!sOther.empty())
            sOther += "; ";
        sOther += f.pName + std::string(" ") + std::to_string(d.*f.pField);
    }
    // The size covers the worst case: eleven numbers of up to 11 characters, 31 characters of
    // money and 38 of separators come to 190. Check this sum again when adding a column.
    char buf[256];
    std::snprintf(
        buf, sizeof(buf), "| %d | %d | %d | %d | %s | %d | %d | %d | %d | %d | %d | %d | ", nEntry,
        d.LevelTimeSecs, d.LevelExpertTimeSecs, d.LevelSeed, szMoney, d.PlayerStartWorkers,
        d.PlayerStartFarmers, d.PlayerStartMaterials, d.Stage, d.Person, d.CityID, d.HoodID);
    // The explicit std::string("-") gives both arms of the conditional the same type and makes the
    // leading plus a string concatenation instead of arithmetic on the buffer's address.
    return buf + (sOther.empty() ? std::string("-") : sOther) + " | " + GoalsText(d) + " |";
}

// Parses nothing itself: it runs after a.Parse and checks that the track has a table by looking it
// up without naming an entry. On null it reports the usage error, so callers need only return
// kExitUsage.
bool ParseTrack(tvtool::Args& a, int nTrack)
{
    if (CLevelMgr::GetCustomLevelData(0, nTrack))
        return true;
    a.UsageError("--track: %d has no built-in table (2, 5 or 7)", nTrack);
    return false;
}

int RunRow(tvtool::Args& a)
{
    int nTrack = 0, nLevel = -1;
    a.Int("--track", &nTrack, 0, 1000).Int("--level", &nLevel, 0, LEVEL_MAX);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    if (!ParseTrack(a, nTrack))
        return tvtool::kExitUsage;
    const LevelData_struct* p = CLevelMgr::GetCustomLevelData(0, nTrack, nLevel);
    // An entry missing from an existing table is a plain failure, not a usage error: the option's
    // range allows numbers up to LEVEL_MAX whatever the length of the track's table.
    if (!p)
        return a.Fail("track %d has no entry %d", nTrack, nLevel);
    std::printf("%s\n", RowText(nLevel, *p).c_str());
    return tvtool::kExitOk;
}
TV_COMMAND("level row", "--track T --level N",
           "print one entry of a built-in level table in the table's column layout", RunRow);

int RunTable(tvtool::Args& a)
{
    int nTrack = 0;
    a.Int("--track", &nTrack, 0, 1000);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    if (!ParseTrack(a, nTrack))
        return tvtool::kExitUsage;
    // These headings name RowText's cells from left to right, and the line below needs one dash
    // group for each of them.
    std::printf("| entry | time | expert | seed | money | workers | farmers | materials | stage | "
                "person | city | hood | other timings | goals |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    // Entries count from 1 and nLast is included. The lookup's result is dereferenced without a
    // test, so the loop relies on each entry from 1 to nLast being present.
    int nLast = CLevelMgr::GetLastCustomLevel(0, nTrack);
    for (int n = 1; n <= nLast; n++)
        std::printf("%s\n", RowText(n, *CLevelMgr::GetCustomLevelData(0, nTrack, n)).c_str());
    return tvtool::kExitOk;
}
TV_COMMAND("level table", "--track T",
           "print every entry of a built-in level table (2 career, 5 endless, 7 bonus)", RunTable);

// The archive as the game opens it, and its texts by key while pConfig lives.
bool OpenArchive(const tvtool::ArchiveOptions& o, std::unique_ptr<datagen::ProgramConfig>& pConfig)
{
    datagen::ArchiveOptions d;
    d.command = "level";
    if (o.rez)
        d.rez = o.rez;
    // The data directory is set before OpenArchives runs, so that call already works with the
    // chosen directory; the one it settles on comes back in sDataDir.
    if (o.data)
        RezData_SetDataDir(o.data);
    std::string sDataDir;
    if (!datagen::OpenArchives(g_RezMgr, d, &sDataDir))
        return false;
    // The caller owns the configuration. SetUpLevel passes the pointer inside LevelOptions, which
    // lives until the command returns, so the texts can still be looked up while PrintManager
    // runs.
    pConfig.reset(new datagen::ProgramConfig(g_RezMgr, sDataDir));
    return true;
}

// Prints one name and value per line, zeros included, so that two listings can be compared line by
// line. Strings are quoted to make an empty one visible.
void PrintDesc(const LevelData_struct& d)
{
    std::printf("Level %d\nLevelTimeSecs %d\nLevelExpertTimeSecs %d\nLevelSeed %d\n", d.Level,
                d.LevelTimeSecs, d.LevelExpertTimeSecs, d.LevelSeed);
    for (const Field& f : kTimings)
        std::printf("%s %d\n", f.pName, d.*f.pField);
    std::printf(
        "HarvestDurationSecs %d\nHarvestBaseRewardMoney %d\nHarvestBaseRewardMaterials %d\n",
        d.HarvestDurationSecs, d.HarvestBaseRewardMoney, d.HarvestBaseRewardMaterials);
    std::printf("Theme \"%s\"\nMapImage \"%s\"\nPlots \"%s\"\nLayout \"%s\"\n", d.Theme, d.MapImage,
                d.Plots, d.Layout);
    std::printf("PlayerStartMoney %d\nPlayerStartWorkers %d\nPlayerStartFarmers %d\n"
                "PlayerStartMaterials %d\nStage %d\nPerson %d\nCityID %d\nHoodID %d\n"
                "MaxProductivity %d\n",
                d.PlayerStartMoney, d.PlayerStartWorkers, d.PlayerStartFarmers,
                d.PlayerStartMaterials, d.Stage, d.Person, d.CityID, d.HoodID, d.MaxProductivity);
    // Every slot is printed, numbered from 1 and with all its data values, even when its type is
    // 0; GoalsText hides those slots.
    for (int g = 0; g < LEVEL_NUM_GOALS; g++)
        std::printf("Goal%d %d %d %d %d %d\n", g + 1, d.Goals[g].Type, d.Goals[g].Data1,
                    d.Goals[g].Data2, d.Goals[g].Data3, d.Goals[g].Data4);
    std::printf("DescriptionID \"%s\"\nInfoID \"%s\"\n", d.DescriptionID, d.InfoID);
}

// Reads everything from the manager passed in, apart from the static track functions, which get
// its mode and track. It therefore shows what the manager answers after loading, next to the raw
// descriptor values from PrintDesc.
void PrintManager(const CLevelMgr& m)
{
    std::printf("-- manager\nlevel %d mode %d track %d\n", m.GetLevel(), m.GetMode(), m.GetTrack());
    // A table of const member functions that share one signature, so a single loop can call them
    // by name. GetHelpWantedMaxEvents is a count rather than a time and is printed on its own
    // after the loop.
    const struct
    {
        const char* pName;
        DWORD (CLevelMgr::*pGet)() const;
    } kGetters[] = {
        {"GetLevelTimer", &CLevelMgr::GetLevelTimer},
        {"GetLevelExpertTimeInMillis", &CLevelMgr::GetLevelExpertTimeInMillis},
        {"GetSellFirstTimeMillis", &CLevelMgr::GetSellFirstTimeMillis},
        {"GetDamageFirstTimeMillis", &CLevelMgr::GetDamageFirstTimeMillis},
        {"GetDamageGameIntervalMillis", &CLevelMgr::GetDamageGameIntervalMillis},
        {"GetDamageHouseIntervalMillis", &CLevelMgr::GetDamageHouseIntervalMillis},
        {"GetTaxesFirstTimeMillis", &CLevelMgr::GetTaxesFirstTimeMillis},
        {"GetTaxesHouseIntervalMillis", &CLevelMgr::GetTaxesHouseIntervalMillis},
        {"GetTaxesCompoundIntervalMillis", &CLevelMgr::GetTaxesCompoundIntervalMillis},
        {"GetHelpWantedFirstTimeMillis", &CLevelMgr::GetHelpWantedFirstTimeMillis},
        {"GetHelpWantedIntervalMillis", &CLevelMgr::GetHelpWantedIntervalMillis},
        {"GetParkDirtyFirstTimeMillis", &CLevelMgr::GetParkDirtyFirstTimeMillis},
        {"GetParkDirtyIntervalMillis", &CLevelMgr::GetParkDirtyIntervalMillis},
        {"GetRowdyFirstTimeMillis", &CLevelMgr::GetRowdyFirstTimeMillis},
        {"GetRowdyIntervalMillis", &CLevelMgr::GetRowdyIntervalMillis},
        {"GetSmokeFirstTimeMillis", &CLevelMgr::GetSmokeFirstTimeMillis},
        {"GetSmokeIntervalMillis", &CLevelMgr::GetSmokeIntervalMillis},
        {"GetIllnessFirstTimeMillis", &CLevelMgr::GetIllnessFirstTimeMillis},
        {"GetHarvestFirstTimeMillis", &CLevelMgr::GetHarvestFirstTimeMillis},
        {"GetHarvestIntervalMillis", &CLevelMgr::GetHarvestIntervalMillis},
    };
    // The cast makes the argument match %u whatever integer type DWORD stands for on the platform.
    for (const auto& g : kGetters)
        std::printf("%s %u\n", g.pName, (unsigned)(m.*g.pGet)());
    std::printf("GetHelpWantedMaxEvents %d\n", m.GetHelpWantedMaxEvents());
    std::printf("-- switches\nLandscape %d Harvest %d Inspection %d Permit %d PrimeLots %d "
                "HelpWanted %d DirtyParks %d\n",
                m.IsLandscapeAvailable(), m.IsHarvestAvailable(), m.IsInspectionAvailable(),
                m.IsPermitAvailable(), m.IsPrimeLotsAvailable(), m.IsHelpWantedAvailable(),
                m.IsDirtyParksAvailable());
    int nTrack = m.GetTrack();
    std::printf("-- track\nIsTutorialLevel %d\nIsLastCityLevel %d\nGetNextCityLevel %d\n"
                "GetPrevCityLevel %d\nIsFirstHoodLevel %d\nGetCityIDFromLevel %d\n"
                "IsLastTrackLevel %d\nGetLastCustomLevel %d\nGetLastMainLevel %d\n",
                m.IsTutorialLevel(-1), m.IsLastCityLevel(-1), m.GetNextCityLevel(),
                m.GetPrevCityLevel(), m.IsFirstHoodLevel(-1), m.GetCityIDFromLevel(m.GetLevel()),
                m.IsLastTrackLevel(), CLevelMgr::GetLastCustomLevel(m.GetMode(), nTrack),
                CLevelMgr::GetLastMainLevel(nTrack));
    // The title may be null. It then prints as (none) without quotes, which keeps it apart from an
    // empty title, printed as "".
    const char* pTitle = m.GetLevelTitle(-1);
    std::printf("-- texts\ncity \"%s\"\n", m.GetCityName(m.GetCityID(), false));
    std::printf("title %s%s%s\n", pTitle ? "\"" : "", pTitle ? pTitle : "(none)",
                pTitle ? "\"" : "");
    std::printf("agent %s level %d\nperson \"%s\"\n", CLevelMgr::GetAgent(nTrack),
                CLevelMgr::GetAgentLevel(nTrack), m.GetPersonName(false));
}

int RunShow(tvtool::Args& a)
{
    LevelOptions o;
    DeclareLevel(a, o);
    a.Text("--file", &o.pFile);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    if (!SetUpLevel(a, o))
        return tvtool::kExitFail;
    PrintDesc(*g_LevelMgr.GetLevelDesc());
    PrintManager(g_LevelMgr);
    return tvtool::kExitOk;
}
TV_COMMAND("level show", "--track T --level N [--mode M] [--file F.vkf] [--rez PATH | --data DIR]",
           "print a level's resolved descriptor, the getters in ms, the switches and track "
           "functions\n"
           "The level is built from its table entry and the defaults, then its level file: the "
           "archive's\n"
           "(with --rez or --data, which also give the texts) or F.vkf.",
           RunShow);

// Fills rec in one of two ways, from a record read with --load or from a level built by
// SetUpLevel, and then shares the writing and printing. With --load the level options do not build
// anything.
int RunRecord(tvtool::Args& a)
{
    LevelOptions o;
    DeclareLevel(a, o);
    const char *pLoad = nullptr, *pOut = nullptr;
    a.Text("--load", &pLoad).Text("--out", &pOut).Text("--file", &o.pFile);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    std::vector<unsigned char> rec(LEVELMGR_RECORD_SIZE);
    if (pLoad)
    {
        std::vector<unsigned char> in;
        if (!tvtool::ReadInput(pLoad, in))
            return a.Fail("cannot read %s", pLoad);
        if (!g_LevelMgr.Load(in.data(), in.size()))
            return a.Fail("%s: not a level record (damaged or short)", pLoad);
        // Saving straight after loading tests both directions: a field that Load drops or Save
        // writes differently shows up in the comparison.
        g_LevelMgr.Save(rec.data());
        // The size test comes first so that memcmp never reads past a short input. Only the
        // record's length is compared, so extra bytes at the end of the input do not count as a
        // difference.
        bool bSame = in.size() >= rec.size() && std::memcmp(in.data(), rec.data(), rec.size()) == 0;
        std::printf("loaded %zu bytes; saved again %s\n", in.size(),
                    bSame ? "byte for byte" : "DIFFERENT");
        // Returns before the output is written, so --out never receives a record that failed the
        // comparison.
        if (!bSame)
            return a.Fail("the record does not round-trip");
    }
    else
    {
        if (!SetUpLevel(a, o))
            return tvtool::kExitFail;
        g_LevelMgr.Save(rec.data());
    }
    if (pOut && !tvtool::WriteOutput(pOut, rec.data(), rec.size()))
        return a.Fail("cannot write %s", pOut);
    // SetUpLevel has not run on the --load path, so the selection is taken over from the loaded
    // level here, before the printing functions use the manager.
    g_Level.Chosen = g_Level.Loaded;
    PrintDesc(*g_LevelMgr.GetLevelDesc());
    PrintManager(g_LevelMgr);
    return tvtool::kExitOk;
}
TV_COMMAND("level record",
           "--track T --level N [--mode M] [--file F.vkf] [--out REC]\n--load REC [--out REC]",
           "write a level manager's 824-byte record, or read one back (damaged ones refused)\n"
           "Prints the record's descriptor and manager; --load saves it again and compares "
           "byte for byte.",
           RunRecord);

} // namespace

// Declares the options that pick a level and must run before a.Parse. It stands outside the
// unnamed namespace, as SetUpLevel does, so both can be called from other source files. Callers
// add --file themselves.
void DeclareLevel(tvtool::Args& a, LevelOptions& o)
{
    a.Int("--track", &o.nTrack, -1000, 1000).Int("--level", &o.nLevel, -1000, 100000);
    a.Int("--mode", &o.nMode, -1, 9);
    o.archive.Declare(a);
}

// Leaves g_LevelMgr holding the requested level. Track and mode go into g_Level.Chosen first, then
// the archive is opened, then the level is built. Only a failing archive makes it return false.
bool SetUpLevel(const tvtool::Args& a, LevelOptions& o)
{
    g_Level.Chosen.nTrack = o.nTrack;
    g_Level.Chosen.nMode = o.nMode;
    // The archive has to be open before the level is built, because building through Init takes
    // the level file from it.
    if (o.archive.Given() && !OpenArchive(o.archive, o.pConfig))
        return false;
    if (o.pFile)
    {
        // With --file the level is set up first and the file's values are applied on top, so
        // SetLevel must come before the external data is loaded.
        g_LevelMgr.SetLevel(o.nLevel, o.nMode, o.nTrack);
        CVekInfo info;
        // An unreadable file is only a warning on stderr. The function still returns true, and the
        // command prints the level without the file's values.
        if (!info.LoadFromFile(o.pFile))
            std::fprintf(stderr, "tvtool %s: %s unreadable; the level stays as built\n", a.Name(),
                         o.pFile);
        else
            g_LevelMgr.LoadExternalLevelData_FromVekInfo(info);
    }
    else
        g_LevelMgr.Init(o.nLevel, o.nMode, o.nTrack);
    // Taken from the loaded level rather than from o.nLevel, so the selection follows the number
    // the manager actually settled on.
    g_Level.Chosen.nLevel = g_Level.Loaded.nLevel;
    return true;
}
