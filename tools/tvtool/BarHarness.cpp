/*
 * Runs the play screen's bar and its two advisors without a window, on a running engine or one it
 * starts. Start fills in the globals the bar reads and registers the harness as its watcher. Then
 * each frame is Frame, the caller's engine pass and AfterFrame, which drops the left clicks and
 * drains the command queue through Dispatch, Answer and Talks. Flags remember whether the engine
 * and the GUI manager are the harness's own, so End leaves a runner's alone. The advisor functions
 * at the end share the same engine start.
 */
#include "tools/tvtool/BarHarness.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "cpp/UtilsSprites.h"
#include "game/core/GameCommands.h"
#include "game/bar/BarLogics.h"
#include "game/core/GameMgr.h"
#include "game/presentation/GeneralLogics.h"
#include "game/levels/LevelMgr.h"
#include "game/presentation/Logics.h"
#include "game/talk/Person.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/PlayState.h"
#include "game/presentation/RadiusMgr.h"
#include "game/talk/TalkMgr.h"
#include "game/talk/TipMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/SoundMgr.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekInfo/VekInfo.h"
#include "platform/PlatBytes.h"
#include "platform/PlatEvents.h"
#include "platform/window/PlatInput.h"
#include "tools/tvtool/KelEffects.h"
#include "tools/tvtool/TvHeadlessRun.h"

namespace tvtool
{

void CBarHarness::Line(const char* pFormat, ...)
{
    // Calling an empty std::function would throw, so without a receiver the line is dropped.
    // Longer lines are cut to 255 characters.
    if (!m_Line)
        return;
    char sz[256];
    va_list args;
    va_start(args, pFormat);
    std::vsnprintf(sz, sizeof(sz), pFormat, args);
    va_end(args);
    m_Line(sz);
}

void CBarHarness::OnMenuShown(int nType)
{
    Line("menu %d", nType);
}

namespace
{

// The engine the bar and the advisors draw on: the game's, headless, with the
// archive's shared pictures and sounds when one is open. True in *pStarted
// when this call started it.
bool Harness_StartKel(bool* pStarted)
{
    *pStarted = false;
    // An engine that already runs gets only the bar's logics; *pStarted stays false, so the caller
    // will not end it.
    if (g_Kel.IsValid())
    {
        CBarHarness::AddBarLogics();
        return true;
    }
    if (!g_Kel.Init(const_cast<void*>(plat::GetWindowlessTarget()), 1024, 768, 32,
                    KELFLAG_WINDOWED | KELFLAG_CAPTIMESTEP | KELFLAG_NOSOUND))
        return false;
    *pStarted = true;
    g_Kel.GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
    tvtool::DecodeOnFirstUse(&g_Kel);
    // The directory lookup gives null when the path is not there, and the engine then runs without
    // the shared pictures; the sounds below work alike.
    if (CRezDir* pImages = g_RezMgr.GetDirFromPath("GAME/IMAGES"))
        g_Kel.GetImageMgr()->AddImageSets(pImages, "GAME", "_");
    if (CRezDir* pSounds = g_RezMgr.GetDirFromPath("GAME/SOUNDS"))
        g_Kel.GetSoundMgr()->AddSounds(pSounds, "GAME", "_");
    GeneralLogics_Register();
    Bar_Register();
    Person_Register();
    TipMgr_Register();
    AddLogics(&g_Kel);
    return true;
}

} // namespace

bool CBarHarness::StartKel()
{
    bool bStarted = false;
    if (!Harness_StartKel(&bStarted))
        return false;
    // Start may run again while the bar is up. The second call finds the engine running and
    // reports false, so the flag is or-ed: true, then false, stays true and End still ends the
    // engine.
    m_bOwnKel = m_bOwnKel || bStarted;
    return true;
}

bool CBarHarness::Start(int nTheme, std::string* pError)
{
    if (!StartKel())
    {
        *pError = "the engine did not start";
        return false;
    }
    // Done once until End; a later Start only changes the theme and the menu. m_bUp is set before
    // the theme is tried, so after a refused theme the caller can Start with another or call End.
    if (!m_bUp)
    {
        m_bOwnGui = !g_LivePlay.pOtherGui;
        m_pGui = m_bOwnGui ? &m_Gui : g_LivePlay.pOtherGui;
        if (m_bOwnGui)
        {
            m_Gui.Init(nullptr, nullptr);
            g_LivePlay.pOtherGui = &m_Gui;
        }
        // Set before the bar's Init and SetMenu below, so that a menu reported during them reaches
        // OnMenuShown.
        Bar_SetWatcher(this);
        BarPlate_SetObserver(&m_Plate);
        if (g_nPlaySubState == 0)
            g_nPlaySubState = PLAYSUB_PLAY;
        // The foreman as a level start sets him up (a library loaded by
        // the script stays).
        KelEffects_LoadFonts();
        if (g_TalkMgr.GetNumGroups() == 0)
            g_TalkMgr.Init(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, g_LevelMgr.GetHoodID(),
                           g_LevelMgr.GetPersonID());
        if (!g_Worker.GetID())
            g_Worker.Init(PERSON_ID_WORKER, true);
        // The present counts, radius and cursor become the baseline: Talks and Frame act only on
        // what changes from here on.
        m_nTalks = g_Worker.GetNumTalksStarted();
        m_nRadiusKind = g_RadiusMgr.GetRadiusType();
        m_nRadiusModel = g_RadiusMgr.GetHoverModel();
        m_xMouse = g_GameFrame.xCursor;
        m_yMouse = g_GameFrame.yCursor;
        m_bUp = true;
    }
    if (!g_Bar.Init(nTheme, nTheme))
    {
        *pError = "refused theme " + std::to_string(nTheme);
        return false;
    }
    g_Bar.SetMenu(g_LevelMgr.IsTutorialLevel(0) ? 0 : 1, false);
    // Answers what the setup itself queued, before the first frame.
    Dispatch();
    return true;
}

void CBarHarness::End()
{
    if (!m_bUp)
        return;
    g_Bar.Term();
    BarPlate_SetObserver(nullptr);
    Bar_SetWatcher(nullptr);
    // Clearing the global pointer matters for a restart: Start reads it to decide whether a runner
    // has a GUI manager of its own.
    if (m_bOwnGui)
    {
        m_Gui.Term();
        g_LivePlay.pOtherGui = nullptr;
    }
    m_bOwnGui = false;
    g_Worker.Term();
    g_TalkMgr.Term();
    // The engine goes last, after the bar, the GUI manager and the foreman that work on it.
    if (m_bOwnKel)
        g_Kel.Term();
    m_bOwnKel = false;
    m_bUp = false;
}

void CBarHarness::Frame()
{
    if (!m_bUp)
        return;
    // A runner may move the cursor by writing the globals alone; the move is then passed on here.
    // Moves made through Cursor already match and are not sent twice.
    if (g_GameFrame.xCursor != m_xMouse || g_GameFrame.yCursor != m_yMouse)
        Cursor(g_GameFrame.xCursor, g_GameFrame.yCursor);
    g_Bar.Update();
    // A runner's own GUI manager is left for the runner to update.
    if (m_bOwnGui)
        m_Gui.Update();
    if (m_bUpdateForeman)
        g_Worker.Update();
}

void CBarHarness::AfterFrame()
{
    if (!m_bUp)
        return;
    // A click lasts one frame: Press sets it, the frame's updates see it, and it ends here.
    g_FrameInput.bRawLeftClick = false;
    g_FrameInput.bLeftClick = false;
    Dispatch();
}

void CBarHarness::Answer(unsigned dwId, int nParam)
{
    // Printed before the command is carried out, so a "menu" line it causes comes after it.
    Line("cmd %u %d", dwId, nParam);
    if (dwId == PLAYCMD_SETBARMENU)
        g_Bar.SetMenu(nParam, false);
    else if (dwId == PLAYCMD_NEXTTHEME)
        g_Bar.SetNextTheme();
    else
        g_Bar.OnCommand((int)dwId);
}

void CBarHarness::Dispatch()
{
    // An answer may queue further commands, which the next round takes. Eight rounds at most keep
    // commands that queue each other from looping forever; what is left waits for the next
    // Dispatch.
    for (int nRound = 0; nRound < 8 && g_GameMgr.GetQueueSize(); ++nRound)
    {
        // Copied and cleared before answering, so that commands queued by an answer land in the
        // emptied queue and are not wiped with the old ones.
        std::vector<CGameMgr::_Command> cmds;
        for (size_t i = 0; i < g_GameMgr.GetQueueSize(); ++i)
            cmds.push_back(*g_GameMgr.GetQueuedCommand(i));
        g_GameMgr.ClearQueue();
        for (const CGameMgr::_Command& c : cmds)
            Answer(c.dwId, c.lParam);
    }
    Talks();
}

void CBarHarness::Talks()
{
    const int n = g_Worker.GetNumTalksStarted();
    // Two talks started between calls give one line, with the current topic; a talk already over
    // gives none, yet the baseline still moves.
    if (n != m_nTalks && g_Worker.IsTalking())
        Line("talk %s", g_Worker.GetTopicName());
    m_nTalks = n;
    const int nKind = g_RadiusMgr.GetRadiusType(), nModel = g_RadiusMgr.GetHoverModel();
    if (nKind != m_nRadiusKind || nModel != m_nRadiusModel)
        Line("radius %d %d", nKind, nModel);
    m_nRadiusKind = nKind;
    m_nRadiusModel = nModel;
}

void CBarHarness::Cursor(int x, int y)
{
    plat::PostMouseMove(x, y);
    plat::FlushAllEvents();
    g_GameFrame.xCursor = m_xMouse = x;
    g_GameFrame.yCursor = m_yMouse = y;
    m_pGui->OnMouseMove(0, x, y);
}

CVekGuiCtrl* CBarHarness::Control(int nId)
{
    CVekGuiCtrl* p = m_pGui->GetControlFromID(nId);
    if (!p)
        std::fprintf(stderr, "tvtool: no button %d on the bar\n", nId);
    return p;
}

// The button must not be null, so a result of Control is checked first.
void CBarHarness::Press(CVekGuiCtrl* p)
{
    Cursor(p->GetCenterX(), p->GetCenterY());
    g_FrameInput.bRawLeftClick = true;
    // A live, enabled button posts its command; the others take the click,
    // pressed as the play screen passes it on.
    if (!p->IsDisabled() && !p->IsFlagSet(BARMENU_INERT))
    {
        g_FrameInput.bGuiButtonClick = true;
        PostMessageTVR5(g_hWnd, 273, (WPARAM)p->GetID(), 0);
    }
    else
        m_pGui->OnLButtonDown(0, p->GetCenterX(), p->GetCenterY());
}

void CBarHarness::Plates(FILE* pOut)
{
    // The manager keeps the place of its own walk, and Frame may change the controls, so the ids
    // are collected first and each is looked up again.
    std::vector<int> ids;
    for (CVekGuiCtrl* p = m_pGui->GetFirstControl(); p; p = m_pGui->GetNextControl())
        ids.push_back(p->GetID());
    for (int nID : ids)
    {
        CVekGuiCtrl* p = m_pGui->GetControlFromID(nID);
        if (!p)
            continue;
        Cursor(p->GetCenterX(), p->GetCenterY());
        Frame();
        // Frame updates only the harness's own manager, so a runner's is updated here to let the
        // hover take effect.
        if (!m_bOwnGui)
            m_pGui->Update();
        std::fprintf(pOut, "plate %d\n", nID);
        for (const std::string& l : m_Plate.m_Lines)
            if (!l.compare(0, 4, "text"))
                std::fprintf(pOut, "  %s\n", l.c_str());
    }
}

bool CBarHarness::Print(FILE* pOut, const char* pWhat, const char* pTime)
{
    if (!std::strcmp(pWhat, "plate"))
    {
        for (const std::string& l : m_Plate.m_Lines)
            std::fprintf(pOut, "%s\n", l.c_str());
        return true;
    }
    if (std::strcmp(pWhat, "bar"))
        return false;
    std::vector<std::string> lines = Bar_Describe();
    // The time goes before the first line only; an empty description prints nothing.
    for (size_t i = 0; i < lines.size(); ++i)
        std::fprintf(pOut, "%s%s\n", i == 0 ? pTime : "", lines[i].c_str());
    return true;
}

// The tutorial flag as a saved game would restore it.
void CBarHarness::Script(bool bOn)
{
    // Saving, patching the 32-bit word at offset 4 and loading back leaves the rest of the tip
    // manager's state as it was.
    unsigned char rec[TIPMGR_RECORD_SIZE];
    g_TipMgr.Save(rec);
    plat::SetLe32(rec + 4, bOn ? 1u : 0u);
    g_TipMgr.Load(rec);
}

void CBarHarness::AddBarLogics()
{
    Bar_Register();
    CLogicMgr* pLogics = Utils_KelLogicMgr();
    if (!pLogics)
        return;
    static const struct
    {
        LogicFunction pfn;
        const char* pszName;
    } kLogics[] = {{BarTabHeaderLogic, "BarTabHeaderLogic"},
                   {BarMenuTabFlashLogic, "BarMenuTabFlashLogic"},
                   {BarMenuResGetMeterLogic, "BarMenuResGetMeterLogic"},
                   {BarMenuJobMeterLogic, "BarMenuJobMeterLogic"},
                   {BarMenuBankJobMeterLogic, "BarMenuBankJobMeterLogic"}};
    for (const auto& l : kLogics)
        if (!pLogics->GetLogic(l.pszName))
            pLogics->AddLogic(l.pfn, l.pszName, 0);
}

CBarHarness& BarHarness()
{
    static CBarHarness s_Harness;
    return s_Harness;
}

bool Person_HoldTestLine(CPerson& person, unsigned dwMs)
{
    static CTalkGroup s_Group;
    // Built on the first call and kept for later ones.
    if (s_Group.GetNumTopics() == 0)
    {
        const char kText[] = "[TestMayor]\ntext1=A test line of the runner.\n"
                             "[TestForeman]\ntext1=A test line of the runner.\nBubbleSize=worker\n";
        CVekInfo info;
        // The size less one leaves out the closing zero byte.
        info.LoadFromBuf(kText, (long)sizeof(kText) - 1);
        s_Group.InitFromInfo("Test", info);
    }
    CTalkTopic* pTopic = s_Group.GetTopic(&person == &g_Worker ? "TestForeman" : "TestMayor");
    if (!pTopic || !person.StartTalking(pTopic, pTopic->GetFirstItem(), 0, true))
        return false;
    // 1000 ms gives 750; at 250 or less the delay is 0, as the unsigned subtraction would wrap
    // round.
    person.EndTalkingDelay(dwMs > 250 ? dwMs - 250 : 0);
    return true;
}

namespace
{
bool s_bMayorOwnsKel = false;
}

bool Advisors_StartMayor(std::string* pError)
{
    if (!Harness_StartKel(&s_bMayorOwnsKel))
    {
        *pError = "the engine did not start";
        return false;
    }
    KelEffects_LoadFonts();
    if (g_TalkMgr.GetNumGroups() == 0)
        g_TalkMgr.Init(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, g_LevelMgr.GetHoodID(),
                       g_LevelMgr.GetPersonID());
    // A refusal leaves the engine and the talk library up; Advisors_EndMayor ends them.
    if (!g_Person.Init(g_LevelMgr.GetPersonID(), true))
    {
        *pError = "the mayor refused person " + std::to_string(g_LevelMgr.GetPersonID());
        return false;
    }
    return true;
}

void Advisors_EndMayor()
{
    // The bar goes first, while the engine is still there. When the mayor started the engine, the
    // harness found it running and does not own it, so it lives until the end of this function.
    BarHarness().End();
    g_Person.Term();
    g_TalkMgr.Term();
    if (s_bMayorOwnsKel)
        g_Kel.Term();
    s_bMayorOwnsKel = false;
}

} // namespace tvtool
