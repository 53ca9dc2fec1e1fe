#include "tools/tvtool/KelSigns.h"

#include <cstdlib>
#include <string>

#include "game/core/GameMgr.h"
#include "game/levels/LevelMgr.h"
#include "game/core/LivePlay.h"
#include "game/core/PlayNeighbours.h"
#include "game/talk/SignBase.h"
#include "game/talk/SignLogics.h"
#include "game/talk/SignMgr.h"
#include "game/talk/TalkMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInputScript.h"
#include "tools/tvtool/KelEffects.h"
#include "tools/tvtool/TvHeadlessRun.h"
#include "tools/tvtool/KelVerbs.h"

namespace tvtool
{

namespace
{

typedef plat::InputScript::Args VerbArgs;

// The play screen's GUI manager in this scene.
CVekGuiMgr s_Gui;
bool s_bTrace = false;
// The board as last traced.
int s_nLastY = 0x7fffffff;
int s_nLastAlpha = -1;
DWORD s_dwLastState = 0xffffffff;

// The talk library of the current track and level, loaded once.
void LoadTalk()
{
    KelEffects_LoadFonts();
    if (g_TalkMgr.GetNumGroups() == 0)
        g_TalkMgr.Init(g_Level.Chosen.nTrack, g_Level.Chosen.nLevel, g_LevelMgr.GetHoodID(),
                       g_LevelMgr.GetPersonID());
}

// sign KIND DELAY: a sign of the kind (1-7; others are refused and logged).
bool VerbSign(const VerbArgs& a, bool run, std::string* error, void*)
{
    long k, d;
    if (a.size() != 2 || !VerbNumber(a[0], -100, 100, &k) || !VerbNumber(a[1], 0, 100000, &d))
        return Refuse(error, "sign takes KIND DELAY");
    if (run)
    {
        LoadTalk();
        bool bOk = g_SignMgr.StartSign((int)k, (DWORD)d);
        TickLine("%u sign %ld %s", (unsigned)g_dwGameTime, k, bOk ? "started" : "refused");
    }
    return true;
}

// city N: the level's city (its confetti palette).
bool VerbCity(const VerbArgs& a, bool run, std::string* error, void*)
{
    long c;
    if (a.size() != 1 || !VerbNumber(a[0], 0, 100, &c))
        return Refuse(error, "city takes N (0-100)");
    if (run)
        g_LevelMgr.GetLevelDesc()->CityID = (int)c;
    return true;
}

// level N [MS]: the level of the current track and mode, and the time played.
bool VerbLevel(const VerbArgs& a, bool run, std::string* error, void*)
{
    long n, ms = 0;
    if (a.empty() || a.size() > 2 || !VerbNumber(a[0], 1, 99, &n) ||
        (a.size() == 2 && !VerbNumber(a[1], 0, 2000000000L, &ms)))
        return Refuse(error, "level takes N (1-99) [MS played]");
    if (run)
    {
        g_Level.Chosen.nLevel = (int)n;
        g_LevelMgr.Init((int)n, g_Level.Chosen.nMode, g_Level.Chosen.nTrack);
        g_LevelInPlay.dwLevelTime = (DWORD)ms;
        g_TalkMgr.Term();
        LoadTalk();
    }
    return true;
}

// signlog: each frame's change of the board's y, alpha and logic state.
bool VerbSignLog(const VerbArgs& a, bool run, std::string* error, void*)
{
    if (!a.empty())
        return Refuse(error, "signlog takes nothing");
    if (run)
        s_bTrace = true;
    return true;
}

} // namespace

void KelSigns_AddVerbs(plat::InputScript& script)
{
    script.AddVerb("sign", VerbSign, nullptr);
    script.AddVerb("city", VerbCity, nullptr);
    script.AddVerb("level", VerbLevel, nullptr);
    script.AddVerb("signlog", VerbSignLog, nullptr);
}

void KelSigns_Start()
{
    // The career track, unless a tool chose another.
    if (g_Level.Chosen.nTrack == 0)
        g_Level.Chosen.nTrack = LEVELTRACK_CAREER;
    s_Gui.Init(g_hWnd, nullptr);
    g_LivePlay.pOtherGui = &s_Gui;
    g_SignMgr.Init();
}

void KelSigns_AfterEngine()
{
    g_SignMgr.Update();
    s_Gui.Update();
    if (!s_bTrace)
        return;
    CSprite* p = g_Kel.GetDynamicMgr()->GetSpriteFromID(SIGN_BOARD_ID);
    if (!p || !p->GetLogic())
        return;
    int nAlpha = p->IsDrawFlagSet(DRAWFLAG_ALPHA) ? p->GetAlphaValue() : -1;
    DWORD dwState = p->GetLogic()->GetState();
    if (p->GetY() == s_nLastY && nAlpha == s_nLastAlpha && dwState == s_dwLastState)
        return;
    s_nLastY = p->GetY();
    s_nLastAlpha = nAlpha;
    s_dwLastState = dwState;
    TickLine("%u board y %d alpha %d state %u%s", (unsigned)g_dwGameTime, p->GetY(), nAlpha,
             (unsigned)dwState, p->IsDrawFlagSet(DRAWFLAG_HIDDEN) ? " hidden" : "");
}

bool KelSigns_OnCommand(unsigned nCommand)
{
    return g_SignMgr.OnCommand((int)nCommand);
}

void KelSigns_Term()
{
    g_SignMgr.Term();
    g_LivePlay.pOtherGui = nullptr;
    s_Gui.Term();
    g_TalkMgr.Term();
}

} // namespace tvtool
