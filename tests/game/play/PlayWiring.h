// The play screen's neighbours for the play library's tests, which link no
// app: the game's own form of each, all held below the app.
#pragma once

#include "game/bar/Bar.h"
#include "game/core/PlayNeighbours.h"
#include "game/play/TopBar.h"
#include "game/presentation/RadiusMgr.h"
#include "game/presentation/Weather.h"
#include "game/talk/Person.h"
#include "game/talk/SignMgr.h"
#include "game/talk/TalkMgr.h"
#include "game/talk/TalkTestMgr.h"
#include "game/talk/TipMgr.h"

inline void PlayTest_WireNeighbours()
{
    Play_SetNeighbours({&Bar_PlayBar(), &TopBar_PlayTopBar(), &g_Person, &g_Worker, &g_TalkMgr,
                        &g_TalkTestMgr, &g_TipMgr, &Sign_PlaySigns(), &Weather_PlayEffects(),
                        &g_RadiusMgr});
}
