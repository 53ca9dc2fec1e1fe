/*
 * Turns script text into calls on a table of verbs and logs what the town asks of its services.
 * Source files fill the table during static initialisation; RunScript cuts the text into commands,
 * and TownRun_RunVerb looks each one up, checks its argument count and calls it. A verb may step
 * time through RunFrame, which moves g_dwGameTime before it plays the town, so the calls
 * FlushCalls prints afterwards carry the new time. A run that owns its town installs engine, clock
 * and services in its constructor and removes them in its destructor; a run that does not own it
 * skips both.
 */
#include "tools/tvtool/TownRun.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "game/play/MailMgr.h"
#include "game/town/EventMgr.h"
#include "game/town/FrameGlobals.h"
#include "game/town/GameStats.h"
#include "game/town/MapMgr.h"
#include "game/town/Player.h"
#include "game/town/PlotLogics.h"
#include "game/town/TownLink.h"
#include "game/presentation/CoverSprites.h"
#include "game/core/GameMgr.h"
#include "game/presentation/GeneralLogics.h"
#include "game/town/HouseImageMgr.h"
#include "kel32/AniMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/window/PlatInput.h"
#include "tools/tvtool/TvHeadlessRun.h"

namespace
{

struct Verb
{
    // Both limits count the words after the verb, so a verb with 1 and 1 is called with argc 2.
    int nMinArgs;
    int nMaxArgs;
    const char* pUsage;
    TownVerbFn fn;
};

std::map<std::string, Verb>& Verbs()
{
    // Built on first use, because registrars in other source files may run before this file's own
    // statics exist.
    static std::map<std::string, Verb> s_verbs;
    return s_verbs;
}

} // namespace

// The name is copied into the map's key, but pUsage is kept as a pointer and must outlive the
// table, as a string literal does.
TownVerbRegistrar::TownVerbRegistrar(const char* pName, int nMinArgs, int nMaxArgs,
                                     const char* pUsage, TownVerbFn fn)
{
    // Two verbs of one name would leave the script's meaning to link order.
    if (!Verbs().emplace(pName, Verb{nMinArgs, nMaxArgs, pUsage, fn}).second)
    {
        std::fprintf(stderr, "town runner: verb \"%s\" registered twice\n", pName);
        std::abort();
    }
}

void TownRun_PrintVerbs(FILE* pOut)
{
    // The map is ordered by key, so the list comes out sorted by verb name, whatever order the
    // files registered in.
    for (auto& v : Verbs())
        std::fprintf(pOut, "  %s\n", v.second.pUsage);
}

bool TownRun_Int(const char* pText, int& n)
{
    char* pEnd = nullptr;
    errno = 0;
    long l = std::strtol(pText, &pEnd, 10);
    // errno catches a value too large for long, and the INT limits one that fits a 64-bit long but
    // not an int. "12x" fails on the character left over and an empty text on pEnd not having
    // moved. On failure n keeps its old value, which callers use for defaults.
    if (errno || pEnd == pText || *pEnd || l < INT_MIN || l > INT_MAX)
    {
        std::fprintf(stderr, "tvtool town run: '%s' is not a number\n", pText);
        return false;
    }
    n = static_cast<int>(l);
    return true;
}

namespace
{
// The object core's clock is the game clock.
DWORD ReadGameClock()
{
    return g_dwGameTime;
}
} // namespace

bool CTownRunServices::MailIsTriggeredCardReady(int nLevel)
{
    return Mail_IsTriggeredCardReady(nLevel);
}

void CTownRunServices::PostCommand(int nCommand, int nParam)
{
    // Recorded first, so the command stands in the log ahead of anything m_OnPost causes.
    CTownServicesRecorder::PostCommand(nCommand, nParam);
    if (m_OnPost)
        m_OnPost(nCommand, nParam);
}

int CTownRunServices::MailGetCardSort(int nLevel, int nKind)
{
    return Mail_GetCardSort(nLevel, nKind);
}

CTownRun::CTownRun(bool bOwnTown) : m_Kel(g_Kel), m_bOwnTown(bOwnTown)
{
    m_dwDelta = 16;
    m_bTimeMod = false;
    m_fTimeMod = 1.0f;
    m_pOut = stdout;
    m_bEvents = false;
    m_bEventsArmed = false;
    // The plain fields above are set for both kinds of run; what follows changes globals and is
    // left to the owner of the town.
    if (!m_bOwnTown)
        return;
    SetTownServices(&m_Services);
    CKelObj::SetClock(&ReadGameClock);
    // The engine as the game starts it, headless and silent.
    m_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
               KELFLAG_WINDOWED | KELFLAG_CAPTIMESTEP | KELFLAG_NOSOUND);
    Town_RegisterPlotLogics(&m_Kel);
    m_Kel.GetLogicMgr()->AddLogic(&AniCycle, "AniCycle", 0);
    m_Kel.GetLogicMgr()->AddLogic(&DoNothing, "DoNothing", 0);
    m_Kel.GetLogicMgr()->AddLogic(&AlphaTrailLogic, "AlphaTrailLogic", 0);
    Town_SetEngine(&m_Kel);
    g_HouseImageMgr.Init();
}

void CTownRun::AddGameImages()
{
    m_Kel.GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
    tvtool::DecodeOnFirstUse(&m_Kel);
    // An archive that is not open, or lacks one of these directories, is passed over without a
    // message.
    if (CRezDir* pImages = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath("GAME_IMAGES") : nullptr)
        m_Kel.GetImageMgr()->AddImageSets(pImages, "GAME", "_");
    if (CRezDir* pAnis = g_RezMgr.IsOpen() ? g_RezMgr.GetDirFromPath("GAME_ANIS") : nullptr)
        m_Kel.GetAniMgr()->AddAnis(pAnis, "GAME", "_");
}

bool CTownRun::ShowTown(const char* pMap, const char* pTheme)
{
    AddGameImages();
    if (g_MapMgr.GetMapDisplay().Init(pMap, pTheme))
        return true;
    std::fprintf(stderr, "tvtool town run: no picture of map %s in theme %s\n", pMap, pTheme);
    return false;
}

CTownRun::~CTownRun()
{
    if (!m_bOwnTown)
        return;
    g_MapMgr.Term();
    g_HouseImageMgr.Term();
    CoverSprites_Delete();
    m_Kel.Term();
    Town_SetEngine(nullptr);
    CKelObj::SetClock(nullptr);
    g_MapMgr.Term();
    g_EventMgr.Term();
    g_MailMgr.Term();
    // m_Services is destroyed right after this body, so the global must let go of it here.
    SetTownServices(nullptr);
}

void CTownRun::RunFrame()
{
    // Time advances even while m_HoldTown holds the town. From 1000 with a delta of 16, the frame
    // plays at 1016 and its calls are printed as "@1016".
    g_dwDeltaTime = m_dwDelta;
    g_dwGameTime += m_dwDelta;
    // A dialog over the town holds the town's frame, as the game does.
    if (!m_HoldTown || !m_HoldTown())
        Town_PlayFrame(*this);
    if (m_AfterFrame)
        m_AfterFrame();
    FlushCalls();
}

void CTownRun::UpdateGoalsAndSigns()
{
    if (m_FrameGoals)
        m_FrameGoals();
    // Applied after the goal step, so the script's speed replaces one set there, and again on each
    // pass, since a later goal step could change it.
    if (m_bTimeMod)
        g_Player.TimeMod(m_fTimeMod);
}

void CTownRun::UpdateBars()
{
    if (m_FrameBars)
        m_FrameBars();
}

void CTownRun::ObjectPass()
{
    if (m_Kel.IsValidFast())
        m_Kel.UpdateObjects(1);
}

void CTownRun::FlushCalls()
{
    for (const std::string& line : m_Services.TakeCalls())
        std::fprintf(m_pOut, "@%u %s\n", g_dwGameTime, line.c_str());
}

int CTownRun::RunScript(const char* pText)
{
    std::string text(pText);
    size_t nStart = 0;
    // With <= an empty text still makes one pass, which finds no words; nStart then lies past the
    // end and the loop stops.
    while (nStart <= text.size())
    {
        size_t nEnd = text.find_first_of(";\n", nStart);
        if (nEnd == std::string::npos)
            nEnd = text.size();
        std::string cmd = text.substr(nStart, nEnd - nStart);
        nStart = nEnd + 1;
        // The text is already cut at ';', so a comment ends there too: in "tax 1 # note; hire 2"
        // the hire still runs.
        size_t nHash = cmd.find('#');
        if (nHash != std::string::npos)
            cmd.erase(nHash);
        std::vector<std::string> words;
        size_t i = 0;
        while ((i = cmd.find_first_not_of(" \t\r", i)) != std::string::npos)
        {
            size_t j = cmd.find_first_of(" \t\r", i);
            words.push_back(cmd.substr(i, j == std::string::npos ? std::string::npos : j - i));
            // After the last word j is npos, and searching from npos finds nothing, which ends the
            // loop.
            i = j;
        }
        if (words.empty())
            continue;
        int rc = TownRun_RunVerb(*this, words);
        // Printed before m_AfterVerb runs, so the verb's own calls come ahead of those the hook
        // makes. The hook runs after a failed verb too; rc is looked at only afterwards.
        FlushCalls();
        if (m_AfterVerb)
        {
            m_AfterVerb();
            FlushCalls();
        }
        if (rc)
            return rc;
    }
    return 0;
}

int TownRun_RunVerb(CTownRun& run, std::vector<std::string> words)
{
    if (words.empty())
        return 0;
    auto it = Verbs().find(words[0]);
    if (it == Verbs().end())
    {
        std::fprintf(stderr, "tvtool town run: unknown verb '%s'; verbs:\n", words[0].c_str());
        TownRun_PrintVerbs(stderr);
        return 2;
    }
    int nArgs = static_cast<int>(words.size()) - 1;
    if (nArgs < it->second.nMinArgs || nArgs > it->second.nMaxArgs)
    {
        std::fprintf(stderr, "tvtool town run: usage: %s\n", it->second.pUsage);
        return 2;
    }
    // The pointers lead into words, which is this function's own copy, so a verb may write to its
    // arguments but must not keep them after it returns. No null pointer follows the last
    // argument; verbs have to go by argc.
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(&w[0]);
    return it->second.fn(run, nArgs + 1, argv.data());
}

namespace
{
// The closing nullptr ends the walk in TownRun_IsActionVerb, so new names go before it. Nothing
// here checks that a name is also registered as a verb.
const char* const s_apActionVerbs[] = {
    "list",         "unlist",       "accept",     "reject",     "permit",     "tax",
    "demolish",     "repair",       "landscape",  "inspect",    "restorejob", "respond",
    "harvest",      "clean",        "assign",     "buy",        "construct",  "paint",
    "upgrade",      "state",        "damage",     "hire",       "buyfarmers", "buymaterials",
    "heal",         "healfarmers",  "earn",       "addmoney",   "lose",       "spend",
    "addmaterials", "usematerials", "addworkers", "subworkers", "addfarmers", "sick",
    "sickfarmers",  "build",        "sell",       "plot",       nullptr};
} // namespace

const char* const* TownRun_ActionVerbs()
{
    return s_apActionVerbs;
}

bool TownRun_IsActionVerb(const char* pName)
{
    // The whole name must match, case included.
    for (const char* const* p = s_apActionVerbs; *p; ++p)
        if (!std::strcmp(*p, pName))
            return true;
    return false;
}
