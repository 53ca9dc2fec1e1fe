/*
 * Drives the start-up options dialog from a list of control numbers and reports its effects on
 * stdout. The numbers are parsed in full before any state changes. The settings path, the headless
 * switch, the hits and the write hook are all global state, so they must be in place before
 * DoStartupDialog, which takes no arguments. PrintWrite is that hook, and it is removed once the
 * dialog returns. The exit status reflects whether the settings could be stored, not the dialog's
 * end code.
 */
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/tvtool/TvArgs.h"
#include "game/app/GameEntry.h"
#include "platform/PlatPrefs.h"
#include "platform/PlatShell.h"
#include "platform/dialog/PlatDialog.h"

namespace
{

void PrintWrite(const char* pSection, const char* pKey, int nValue)
{
    std::printf("[%s] %s = %i\n", pSection, pKey, nValue);
}

} // namespace

// startup-options [--prefs FILE] ID...: runs the start-up options dialog
// headless, hitting the controls in order; prints each key written and the
// dialog's end code.
static int RunStartupOptions(tvtool::Args& a)
{
    const char* pPrefs = nullptr;
    a.Text("--prefs", &pPrefs);
    if (!a.Parse(0, tvtool::kAny))
        return tvtool::kExitUsage;
    std::vector<int> hits(a.Count());
    for (size_t i = 0; i < a.Count(); ++i)
        if (!a.PosInt(i, &hits[i], -1000000, 1000000))
            return tvtool::kExitUsage;
    if (pPrefs)
        plat::PrefsSetFilePath(pPrefs);
    setenv("TV_HEADLESS", "1", 1);
    plat::SetHeadlessDialogHits(hits);
    g_pfnStartupOptionWritten = PrintWrite;
    int nCode = DoStartupDialog();
    g_pfnStartupOptionWritten = nullptr;
    for (const std::string& r : plat::GetOpenRequests())
        std::printf("opened %s\n", r.c_str());
    std::printf("end code %i\n", nCode);
    return plat::PrefsSync()
               ? tvtool::kExitOk
               : a.Fail("cannot store the settings: %s", plat::PrefsWriteError().c_str());
}

TV_COMMAND("startup-options", "[--prefs FILE] [ID...]",
           "run the start-up options dialog headless, hitting the controls ID... in order\n"
           "Prints each key written, the folders opened and the dialog's end code. --prefs:\n"
           "the settings file to use.",
           RunStartupOptions);
