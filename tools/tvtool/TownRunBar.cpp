// The bar in the town runner: set up as the level reset does, with a GUI
// manager standing in for the play screen's; commands go to the bar (the
// runner holds sub-state 2 unless the script changes it) and 45223 switches
// the menu as the play state does. The log adds "cmd ID P", "menu T" and
// "talk TOPIC".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/Bar.h"
#include "game/BarMenuBase.h"
#include "game/GameMgr.h"
#include "game/GameStandIns.h"
#include "game/GameTownServices.h"
#include "game/GeneralLogics.h"
#include "game/LevelMgr.h"
#include "game/Logics.h"
#include "game/PlayState.h"
#include "game/town/FrameGlobals.h"
#include "game/town/Player.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/SoundMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/PlatEvents.h"
#include "platform/window/PlatInput.h"
#include "tools/tvtool/TownRun.h"

namespace
{

struct BarRun : CBarWatcher
{
    CTownRun* pRun = nullptr;
    CVekGuiMgr gui;
    CBarPlateLines plate;
    bool bUp = false;
    bool bOwnKel = false;

    void OnMenuShown(int nType) override
    {
        if (pRun)
            std::fprintf(pRun->m_pOut, "@%u menu %d\n", g_dwGameTime, nType);
    }
    void Talks()
    {
        for (const std::string& t : g_BarAdvisorStandIn.TakeTalks())
            std::fprintf(pRun->m_pOut, "@%u talk %s\n", g_dwGameTime, t.c_str());
    }
    // The queued commands as the play state answers them.
    void Dispatch()
    {
        for (int nRound = 0; nRound < 8 && g_GameMgr.GetQueueSize(); ++nRound)
        {
            std::vector<CGameMgr::_Command> cmds;
            for (size_t i = 0; i < g_GameMgr.GetQueueSize(); ++i)
                cmds.push_back(*g_GameMgr.GetQueuedCommand(i));
            g_GameMgr.ClearQueue();
            for (const CGameMgr::_Command& c : cmds)
            {
                std::fprintf(pRun->m_pOut, "@%u cmd %u %d\n", g_dwGameTime, c.dwId, c.lParam);
                if (c.dwId == BAR_SETMENU_COMMAND)
                    g_Bar.SetMenu(c.lParam, false);
                else if (c.dwId == BAR_NEXTTHEME_COMMAND)
                    g_Bar.SetNextTheme();
                else
                    g_Bar.OnCommand((int)c.dwId);
            }
        }
        Talks();
    }
    void Frame()
    {
        if (!bUp)
            return;
        g_Bar.Update();
        gui.Update();
        if (g_Kel.IsValid())
            g_Kel.UpdateObjects(1);
        g_bRawLeftClick = false;
        g_bLeftClick = false;
        Dispatch();
    }
};

BarRun s_Bar;

// The bar's record after the game in save FILE and restore FILE.
const TownRunExtraRecord s_BarRecord = {[]
                                        {
                                            std::vector<unsigned char> v(BAR_RECORD_MAX);
                                            v.resize((size_t)(g_Bar.Save(v.data()) - v.data()));
                                            return v;
                                        },
                                        [](const unsigned char* p, size_t n)
                                        { return (size_t)CBar::CheckRecord(p, (int)n); },
                                        [](const unsigned char* p, size_t n)
                                        {
                                            std::vector<unsigned char> v(p, p + n);
                                            g_Bar.Load(v.data(), (int)n);
                                        }};

// Ends the bar before the statics go, the engine among them.
void EndBar()
{
    g_Bar.Term();
    BarPlate_SetObserver(nullptr);
    Bar_SetWatcher(nullptr);
    TownRun_SetExtraRecord(nullptr);
    s_Bar.gui.Term();
    g_pPlayVekGui = nullptr;
    if (s_Bar.bOwnKel)
        g_Kel.Term();
    s_Bar.bUp = false;
}

int NeedBar(const char* pVerb)
{
    if (s_Bar.bUp)
        return 0;
    std::fprintf(stderr, "tvtool town run: %s needs the bar (verb bar)\n", pVerb);
    return 2;
}

// The engine the bar draws on: the game's, headless, with the archive's
// shared pictures and sounds when one is open.
bool StartKel()
{
    if (g_Kel.IsValid())
        return true;
    if (!g_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                    KELFLAG_WINDOWED | KELFLAG_CAPTIMESTEP | KELFLAG_NOSOUND))
        return false;
    s_Bar.bOwnKel = true;
    g_Kel.GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
    if (CRezDir* pImages = g_RezMgr.GetDirFromPath("GAME/IMAGES"))
        g_Kel.GetImageMgr()->AddImageSets(pImages, "GAME", "_");
    if (CRezDir* pSounds = g_RezMgr.GetDirFromPath("GAME/SOUNDS"))
        g_Kel.GetSoundMgr()->AddSounds(pSounds, "GAME", "_");
    GeneralLogics_Register();
    Bar_Register();
    AddLogics(&g_Kel);
    return true;
}

void Cursor(int x, int y)
{
    plat::PostMouseMove(x, y);
    plat::FlushAllEvents();
    g_xCursor = x;
    g_yCursor = y;
    s_Bar.gui.OnMouseMove(0, x, y);
}

CVekGuiCtrl* Control(const char* pText)
{
    int nID = 0;
    if (!TownRun_Int(pText, nID))
        return nullptr;
    CVekGuiCtrl* p = s_Bar.gui.GetControlFromID(nID);
    if (!p)
        std::fprintf(stderr, "tvtool town run: no button %d on the bar\n", nID);
    return p;
}

int VerbBar(CTownRun& run, int argc, char** argv)
{
    int nTheme = g_Bar.GetTheme();
    if (argc > 1 && !TownRun_Int(argv[1], nTheme))
        return 2;
    if (!StartKel())
    {
        std::fprintf(stderr, "tvtool town run: the engine did not start\n");
        return 1;
    }
    s_Bar.pRun = &run;
    if (!s_Bar.bUp)
    {
        s_Bar.gui.Init(nullptr, nullptr);
        g_pPlayVekGui = &s_Bar.gui;
        Bar_SetWatcher(&s_Bar);
        BarPlate_SetObserver(&s_Bar.plate);
        run.m_Services.m_pBar = &g_GameTownServices;
        run.m_FrameBars = [] { s_Bar.Frame(); };
        TownRun_SetExtraRecord(&s_BarRecord);
        if (g_nPlaySubState == 0)
            g_nPlaySubState = PLAYSUBSTATE_PLAYING;
        s_Bar.bUp = true;
        std::atexit(EndBar);
    }
    if (!g_Bar.Init(nTheme, nTheme))
    {
        std::fprintf(run.m_pOut, "@%u bar refused theme %d\n", g_dwGameTime, nTheme);
        return 1;
    }
    g_Bar.SetMenu(g_LevelMgr.IsTutorialLevel(0) ? 0 : 1, false);
    s_Bar.Dispatch();
    return 0;
}

int VerbMenu(CTownRun& run, int argc, char** argv)
{
    int nType = 0;
    if (!TownRun_Int(argv[1], nType))
        return 2;
    bool bDefer = argc > 2 && !std::strcmp(argv[2], "defer");
    if (argc > 2 && !bDefer)
        return 2;
    // Without the bar: the menu the town is told is open.
    if (!s_Bar.bUp)
    {
        run.m_Services.m_nMenuType = nType;
        return 0;
    }
    if (!g_Bar.SetMenu(nType, bDefer))
        std::fprintf(run.m_pOut, "@%u menu %d refused\n", g_dwGameTime, nType);
    return 0;
}

int VerbHover(CTownRun& run, int argc, char** argv)
{
    if (int rc = NeedBar(argv[0]))
        return rc;
    int x = 0, y = 0;
    if (argc == 2)
    {
        CVekGuiCtrl* p = Control(argv[1]);
        if (!p)
            return 2;
        x = p->GetCenterX();
        y = p->GetCenterY();
    }
    else if (argc != 3 || !TownRun_Int(argv[1], x) || !TownRun_Int(argv[2], y))
        return 2;
    Cursor(x, y);
    run.RunFrame();
    return 0;
}

int VerbPress(CTownRun& run, int argc, char** argv)
{
    if (int rc = NeedBar(argv[0]))
        return rc;
    CVekGuiCtrl* p = Control(argv[1]);
    if (!p)
        return 2;
    Cursor(p->GetCenterX(), p->GetCenterY());
    g_bRawLeftClick = true;
    // A live, enabled button posts its command; the others take the click.
    if (!p->IsDisabled() && !p->IsFlagSet(BARMENU_INERT))
    {
        g_bGuiButtonClick = true;
        PostMessageTVR5(g_hWnd, 273, (WPARAM)p->GetID(), 0);
    }
    run.RunFrame();
    g_bGuiButtonClick = false;
    return 0;
}

int VerbCommand(CTownRun& run, int argc, char** argv)
{
    if (int rc = NeedBar(argv[0]))
        return rc;
    int nID = 0, nParam = 0;
    if (!TownRun_Int(argv[1], nID) || (argc > 2 && !TownRun_Int(argv[2], nParam)))
        return 2;
    PostMessageTVR5(g_hWnd, 273, (WPARAM)nID, nParam);
    s_Bar.Dispatch();
    return 0;
}

int VerbTutorial(CTownRun& run, int argc, char** argv)
{
    if (int rc = NeedBar(argv[0]))
        return rc;
    bool bArg = argc < 3 || std::strcmp(argv[2], "0");
    if (!g_Bar.TutorialStep(argv[1], bArg))
    {
        std::fprintf(stderr, "tvtool town run: no tutorial step %s\n", argv[1]);
        return 2;
    }
    return 0;
}

int VerbScript(CTownRun& run, int argc, char** argv)
{
    bool bOn = !std::strcmp(argv[1], "on");
    if (!bOn && std::strcmp(argv[1], "off"))
        return 2;
    g_BarAdvisorStandIn.m_bScript = bOn;
    run.m_Services.m_bTutorialActive = bOn;
    return 0;
}

int VerbPlates(CTownRun& run, int argc, char** argv)
{
    if (int rc = NeedBar(argv[0]))
        return rc;
    std::vector<int> ids;
    for (CVekGuiCtrl* p = s_Bar.gui.GetFirstControl(); p; p = s_Bar.gui.GetNextControl())
        ids.push_back(p->GetID());
    for (int nID : ids)
    {
        CVekGuiCtrl* p = s_Bar.gui.GetControlFromID(nID);
        if (!p)
            continue;
        Cursor(p->GetCenterX(), p->GetCenterY());
        s_Bar.Frame();
        std::fprintf(run.m_pOut, "plate %d\n", nID);
        for (const std::string& l : s_Bar.plate.m_Lines)
            if (!l.compare(0, 4, "text"))
                std::fprintf(run.m_pOut, "  %s\n", l.c_str());
    }
    return 0;
}

TOWN_VERB(bar, 0, 1, "bar [THEME]               the bar as a level reset sets it up", VerbBar);
TOWN_VERB(menu, 1, 2,
          "menu T [defer]            the bar's menu, at once or by command 45223 (without the bar: "
          "the open menu the town sees)",
          VerbMenu);
TOWN_VERB(hover, 1, 2, "hover ID|X Y              the cursor on a bar button or a point; a frame",
          VerbHover);
TOWN_VERB(press, 1, 1, "press ID                  a click at a bar button's centre; a frame",
          VerbPress);
TOWN_VERB(command, 1, 2, "command ID [P]            a command, answered as the play state does",
          VerbCommand);
TOWN_VERB(tutorial, 1, 2, "tutorial STEP [0|1]       a tutorial step on the bar's buttons",
          VerbTutorial);
TOWN_VERB(script, 1, 1, "script on|off             a tutorial script runs (tips, the bar's menus)",
          VerbScript);
TOWN_VERB(plates, 0, 0, "plates                    each button hovered: its plate's texts",
          VerbPlates);

} // namespace

bool TownRun_PrintBar(FILE* pOut, const char* pWhat)
{
    if (!std::strcmp(pWhat, "plate"))
    {
        for (const std::string& l : s_Bar.plate.m_Lines)
            std::fprintf(pOut, "%s\n", l.c_str());
        return true;
    }
    if (std::strcmp(pWhat, "bar"))
        return false;
    std::vector<std::string> lines = Bar_Describe();
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (i == 0)
            std::fprintf(pOut, "@%u ", g_dwGameTime);
        std::fprintf(pOut, "%s\n", lines[i].c_str());
    }
    return true;
}
