// The composition root's wiring. The parts below reach what is above them
// through narrow interfaces; this sets the game's own form of each as the
// program loads (before main), so tests and tools that never start the game
// reach the same ones: the game manager's start-up, shut-down and screen
// switch, the play screen's neighbours, the bar's advisors and radius.
// Every program that links tv_game keeps this file (CMakeLists.txt).
#include "game/app/BarPlay.h"
#include "game/bar/Bar.h"
#include "game/bar/BarAdvisor.h"
#include "game/bar/BarRadius.h"
#include "game/core/GameMgr.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/TopBar.h"
#include "game/presentation/RadiusMgr.h"
#include "game/presentation/Weather.h"
#include "game/talk/Person.h"
#include "game/talk/SignMgr.h"
#include "game/talk/TalkMgr.h"
#include "game/talk/TalkTestMgr.h"
#include "game/talk/TipMgr.h"

namespace
{

bool Wire()
{
    CGameMgr::SetRoot(&CGameMgr::kAppRoot);
    Play_SetNeighbours({&Bar_PlayBar(), &TopBar_PlayTopBar(), &g_Person, &g_Worker, &g_TalkMgr,
                        &g_TalkTestMgr, &g_TipMgr, &Sign_PlaySigns(), &Weather_PlayEffects(),
                        &g_RadiusMgr});
    Bar_SetAdvisor(&BarPlay_Advisor());
    Bar_SetRadius(&Bar_AppealRadius());
    return true;
}

} // namespace

// Named in CMakeLists.txt: a static tv_game's users link it by this name.
extern bool g_bGameWired;
bool g_bGameWired = Wire();
