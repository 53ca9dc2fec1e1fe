#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "TvTool.h"
#include "game/GameEntry.h"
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

// startup-options [--prefs FILE] --hit ID...: runs the start-up options dialog
// headless, hitting the controls in order; prints each key written and the
// dialog's end code.
static int RunStartupOptions(int argc, char** argv)
{
    std::vector<int> hits;
    for (int i = 1; i < argc; ++i)
    {
        if (!std::strcmp(argv[i], "--prefs") && i + 1 < argc)
            plat::PrefsSetFilePath(argv[++i]);
        else if (!std::strcmp(argv[i], "--hit") && i + 1 < argc)
        {
            while (i + 1 < argc && argv[i + 1][0] != '-')
            {
                char* pEnd = nullptr;
                long n = std::strtol(argv[++i], &pEnd, 10);
                if (!pEnd || *pEnd)
                    return tvtool::Usage("startup-options");
                hits.push_back((int)n);
            }
        }
        else
            return tvtool::Usage("startup-options");
    }
    setenv("TV_HEADLESS", "1", 1);
    plat::SetHeadlessDialogHits(hits);
    g_pfnStartupOptionWritten = PrintWrite;
    int nCode = DoStartupDialog();
    g_pfnStartupOptionWritten = nullptr;
    for (const std::string& r : plat::GetOpenRequests())
        std::printf("opened %s\n", r.c_str());
    std::printf("end code %i\n", nCode);
    return plat::PrefsSync() ? 0 : 1;
}

static ::tvtool::Registrar s_startupOptions("startup-options",
                                            "startup-options [--prefs FILE] --hit ID...",
                                            RunStartupOptions);
