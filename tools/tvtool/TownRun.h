// tvtool town run: the town, the player and the object core on a
// hand-driven clock, driven by a script of verbs separated by ';' or new
// lines. Each frame is the play frame's town share. Each verb
// lives in a table; a source file adds its own with TOWN_VERB:
//
//     static int VerbHire(CTownRun& run, int argc, char** argv);   // argv[0] is "hire"
//     TOWN_VERB(hire, 1, 1, "hire PACK", VerbHire);
//
// A verb returns 0, or non-zero to stop the script with that exit code.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "MacUtils/Win32/WinTypes.h"
#include "game/town/TownFrame.h"
#include "game/town/TownServices.h"
#include "kel32/Kel.h"

// The recorder, with the mail deck's answers.
class CTownRunServices : public CTownServicesRecorder
{
public:
    bool MailIsTriggeredCardReady(int nLevel) override;
    int MailGetCardSort(int nLevel, int nKind) override;
    // Records the command, then tells m_OnPost (when set).
    void PostCommand(int nCommand, int nParam) override;
    std::function<void(int, int)> m_OnPost;
};

class CTownRun : public CTownFrameHooks
{
public:
    // With bOwnTown false the run only prints what its verbs do to a town
    // someone else runs (tvtool game): no engine, services or clock of its
    // own, and the town is left as it is at the end.
    explicit CTownRun(bool bOwnTown = true);
    ~CTownRun() override;

    // Runs one frame of play: the game clock advances by the delta, then the
    // town's share of the play frame runs.
    void RunFrame();
    // Prints what the services and the town were asked since the last call.
    void FlushCalls();
    // Runs the script text; 0 or the failing verb's exit code.
    int RunScript(const char* pText);

    // A rent speed set by the script holds over the appeal's.
    void UpdateGoalsAndSigns() override;
    void ObjectPass() override;
    // The timed events while the script has them on; each firing is logged.
    void UpdateEvents() override;
    // The bar while the script has set it up.
    void UpdateBars() override;

    // Set by runners built on this one (tvtool goals eval): run in the
    // frame's goal step, and after each verb of the script.
    std::function<void()> m_FrameGoals;
    std::function<void()> m_AfterVerb;
    // Run at the end of each frame, before its calls are printed.
    std::function<void()> m_AfterFrame;
    // While it answers true, frames advance the clock but not the town.
    std::function<bool()> m_HoldTown;
    // Set by the bar verbs: the frame's bar step.
    std::function<void()> m_FrameBars;

    // Shows the town: the shared GAME images and animations of the archive
    // on the engine, then the town's picture of the map and theme. False
    // (with a message) when the picture cannot be set up.
    bool ShowTown(const char* pMap, const char* pTheme);
    // The shared GAME images and animations of the archive on the engine.
    void AddGameImages();

    CTownRunServices m_Services;
    // The game's primary engine, as in play.
    CKel& m_Kel;
    DWORD m_dwDelta;  // frame delta in ms
    bool m_bTimeMod;  // the script set the rent timer's speed
    float m_fTimeMod; // that speed
    FILE* m_pOut;
    // Timed events: stepped while on; armed (as at a level reset) the first
    // time they are turned on, unless a restored game brought them.
    bool m_bEvents;
    bool m_bEventsArmed;
    // Firings and clicks, a line each, for print events.
    std::vector<std::string> m_EventLog;

private:
    bool m_bOwnTown;
};

typedef int (*TownVerbFn)(CTownRun& run, int argc, char** argv);

struct TownVerbRegistrar
{
    TownVerbRegistrar(const char* pName, int nMinArgs, int nMaxArgs, const char* pUsage,
                      TownVerbFn fn);
};

// Runs one line's words (the verb first); 0 or the verb's exit code (2 for
// an unknown verb or a wrong count of arguments, with a message).
int TownRun_RunVerb(CTownRun& run, std::vector<std::string> words);
// The verbs that act on the town as the player or its events would (jobs,
// purchases, sales, money and people, buildings by hand), which other
// runners offer on the game's own town.
bool TownRun_IsActionVerb(const char* pName);
const char* const* TownRun_ActionVerbs();

// Prints every verb's usage line.
void TownRun_PrintVerbs(FILE* pOut);

// Writes a record to a file; false with a message.
bool TownRun_WriteRecord(const char* pPath, const unsigned char* pRec, size_t nSize);

// Numbers of a verb's arguments; false (with a message) when not a number.
bool TownRun_Int(const char* pText, int& n);

// The whole game in progress as a file: clocks, the town generator, the town,
// the player, the statistics and the timed events. Restore refuses a damaged file, changing
// nothing.
bool TownRun_SaveAll(const char* pPath);
bool TownRun_RestoreAll(FILE* pOut, const char* pPath);

// Prints the timed events: "events" the log of firings and clicks,
// "eventtimers" every kind's countdown and last firing; false for another word.
bool TownRun_PrintEvents(CTownRun& run, const char* pWhat);

// Prints the bar: "bar" its menu, buttons, tabs and counters, "plate" the
// last plate's texts and frames; false for another word.
bool TownRun_PrintBar(FILE* pOut, const char* pWhat);

// A record appended to the whole game file while set (the bar's): its bytes
// for save; for restore the size of a record it takes at p of n bytes (0:
// refused, then nothing changes), and the taking itself.
struct TownRunExtraRecord
{
    std::function<std::vector<unsigned char>()> save;
    std::function<size_t(const unsigned char* p, size_t n)> check;
    std::function<void(const unsigned char* p, size_t n)> restore;
};
void TownRun_SetExtraRecord(const TownRunExtraRecord* pExtra);

// Prints the town: "plots" a line per plot, "town" the order, selection,
// appeal, rents and net worths; false for another word.
bool TownRun_PrintTown(FILE* pOut, const char* pWhat);

namespace tvtool
{
class Args;
}
// The command body of tvtool town run, which other runners extend: pDeclare
// adds their options before the arguments are read, pStart runs once the
// town and the player are set up, before the script (an exit status; 0 to
// go on). Either may be empty.
int TownRun_Command(tvtool::Args& a, const std::function<void(tvtool::Args&)>& pDeclare,
                    const std::function<int(CTownRun&)>& pStart);

// The synopsis and help of the town runner's options.
#define TOWN_SYNOPSIS                                                                              \
    "[--plots NAME --layout NAME [--rez ARCHIVE|FOLDER] [--data DIR] |\n"                          \
    "--plots-file FILE --layout-file FILE | --owns MODEL,...] [--track T] [--level N]\n"           \
    "[--mode 0|1] [--seed S] [--map NAME] [--theme NAME]"
#define TOWN_HELP                                                                                  \
    "The town: a plots and a layout file by name (MAPS_PLOTS/NAME and\n"                           \
    "MAPS_TRACKS_TRACK<T>_LAYOUTS/NAME of the archive) or by path, or plots holding the\n"         \
    "player's models; --mode 0 career, 1 endless; --seed: the town's random numbers\n"             \
    "(default the level's seed). With archives the town's picture is set up from the\n"            \
    "background --map (default the level's) and the houses of --theme (the level's)."
#define TOWN_RUN_SYNOPSIS                                                                          \
    "(-e TEXT | --script FILE) " TOWN_SYNOPSIS "\n"                                                \
    "[--money N] [--workers N] [--sick-workers N] [--farmers N] [--sick-farmers N]\n"              \
    "[--materials N] [--substate N] [--step MS] [--goals-met] [--mail F.vkf] [--dialog]\n"         \
    "[--sprites] [--texts FILE]"

#define TOWN_VERB(name, minArgs, maxArgs, usage, fn)                                               \
    static TownVerbRegistrar s_townVerb_##name(#name, minArgs, maxArgs, usage, fn)
