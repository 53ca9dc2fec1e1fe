// tvtool goals edit: the developer goal editor on a level, driven headless by
// a script of control steps; tvtool goals dump: the report of the career's
// goals.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/goals/GoalDlg.h"
#include "game/goals/GoalMgr.h"
#include "game/levels/LevelMgr.h"
#include "platform/PlatFile.h"
#include "platform/dialog/PlatDialog.h"
#include "tools/tvtool/TvArgs.h"
#include "tools/tvtool/TvGoals.h"
#include "tools/tvtool/TvLevel.h"

namespace
{

// goals edit --track T --level N [--file F.vkf] (-e STEPS | --script FILE)
int RunEdit(tvtool::Args& a)
{
    LevelOptions o;
    const char *pSteps = nullptr, *pScript = nullptr;
    // Parse writes through the pointers declared here and below, so o, pSteps and pScript hold
    // their values only after it has run.
    DeclareLevel(a, o);
    a.Text("--file", &o.pFile).Text("-e", &pSteps).Text("--script", &pScript);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // Equal when both sources are given or neither is; exactly one is wanted.
    if (!pSteps == !pScript)
        return a.UsageError("give the control steps with -e or --script");
    std::string sSteps = pSteps ? pSteps : "";
    if (pScript && !plat::ReadWholeFile(pScript, &sSteps, 1 << 20))
        return a.Fail("cannot read %s", pScript);
    std::vector<plat::DialogScriptStep> steps;
    std::string sError;
    // The steps are parsed before the level is set up, so a mistake in the script is reported with
    // no level loaded.
    if (!plat::ParseDialogScript(sSteps, &steps, &sError))
        return a.UsageError("%s", sError.c_str());
    // The editor runs without a window: the steps play its controls.
    setenv("TV_HEADLESS", "1", 1);
    if (!SetUpLevel(a, o))
        return tvtool::kExitFail;
    // The level must be in place first, since its goal entries are read from it. With --file the
    // trigger goals come from that file.
    GoalsTool_SetUpGoals(o.pFile);
    // The steps have to be handed over before DoDialog, which returns only when the dialog has its
    // result.
    plat::SetHeadlessDialogScript(steps);
    int nResult = g_GoalDlg.DoDialog();
    std::printf("result %d\n", nResult);
    int rc = tvtool::kExitOk;
    // Just these two results are expected to leave a level file. Any other result, such as a
    // cancel, prints its number and ends with success.
    if (nResult == GOALDLG_ID_OK || nResult == GOALDLG_ID_RELOAD)
    {
        char szPath[4096];
        std::string sText;
        // The path is asked for by the track and level that were loaded, and the file is read only
        // if a path was found. Either failure gives the same message and exit status.
        if (!CLevelMgr::GetLooseLevelFilePath(g_Level.Loaded.nTrack, g_Level.Loaded.nLevel, szPath,
                                              sizeof(szPath)) ||
            !plat::ReadWholeFile(szPath, &sText, 1 << 20))
            rc = a.Fail("no level file written");
        else
            std::printf("%s:\n%s", szPath, sText.c_str());
    }
    // Ends the goals set up above on each way out after the dialog, also when no file was found.
    g_GoalMgr.Term();
    return rc;
}

// goals dump --track T
int RunDump(tvtool::Args& a)
{
    LevelOptions o;
    DeclareLevel(a, o);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    if (!SetUpLevel(a, o))
        return tvtool::kExitFail;
    // The report needs the level set-up but no goals in the live goal manager, so there is no
    // GoalsTool_SetUpGoals here and nothing to end afterwards.
    std::string text = CGoalDlg::BuildGoalsReport(o.nTrack);
    // Written by length, not as a format, so a percent sign in a goal's text comes out unchanged.
    std::fwrite(text.data(), 1, text.size(), stdout);
    return tvtool::kExitOk;
}

} // namespace

// The level options are shared with goals dump through DeclareLevel; --file, -e and --script are
// added by RunEdit alone.
TV_COMMAND("goals edit",
           "--track T --level N [--mode M] [--file F.vkf] [--rez PATH | --data DIR]\n"
           "(-e STEPS | --script FILE)",
           "run the developer goal editor on a level headless and print the written level file\n"
           "The level and its goals are set up as tvtool goals level does; the steps, separated\n"
           "by ';' or new lines, play the editor's controls: hit ID, set ID TEXT (a field's\n"
           "text, or a list's entry by value), ok (hit 1), cancel (hit 2). Hidden controls\n"
           "take nothing. Prints the dialog's result; after OK (1) or OK and reload (3) the\n"
           "level file written under $XDG_DATA_HOME/TOVARRA5/dev/ (exit 1 when none was).\n"
           "Yes/No questions are answered Yes.",
           RunEdit);

TV_COMMAND("goals dump", "--track T [--rez PATH | --data DIR]",
           "print the goal editor's report of the track's 45 career levels (\"\\r\\n\" ends)\n"
           "Each level from its table entry and its level file in the archive, with its goals\n"
           "and trigger goals as the level sets them up; the live level stays as it was.",
           RunDump);
