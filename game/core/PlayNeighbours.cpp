#include "game/core/PlayNeighbours.h"

#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "game/bar/Bar.h"
#include "game/core/GameMgr.h"
#include "game/presentation/Logics.h"
#include "game/talk/Person.h"
#include "game/play/PlayState.h"
#include "game/presentation/RadiusMgr.h"
#include "game/talk/SignMgr.h"
#include "game/play/TopBar.h"
#include "game/talk/TalkTestMgr.h"
#include "game/talk/TipMgr.h"
#include "game/presentation/Weather.h"
#include "kel32/Dynamic.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Visual.h"
#include "game/town/FrameGlobals.h"

namespace
{

PlayNeighbours s_Neighbours = {&Bar_PlayBar(), &TopBar_PlayTopBar(), &g_Person,
                               &g_Worker,      &g_TalkMgr,           &g_TalkTestMgr,
                               &g_TipMgr,      &Sign_PlaySigns(),    &Weather_PlayEffects(),
                               &g_RadiusMgr};

template <class T>
void Keep(T*& pIn, T* pNew)
{
    if (pNew)
        pIn = pNew;
}

} // namespace

PlayNeighbours& Play_Neighbours()
{
    return s_Neighbours;
}

void Play_SetNeighbours(const PlayNeighbours& n)
{
    Keep(s_Neighbours.pBar, n.pBar);
    Keep(s_Neighbours.pTopBar, n.pTopBar);
    Keep(s_Neighbours.pMayor, n.pMayor);
    Keep(s_Neighbours.pForeman, n.pForeman);
    Keep(s_Neighbours.pTalk, n.pTalk);
    Keep(s_Neighbours.pTalkTester, n.pTalkTester);
    Keep(s_Neighbours.pTips, n.pTips);
    Keep(s_Neighbours.pSigns, n.pSigns);
    Keep(s_Neighbours.pEffects, n.pEffects);
    Keep(s_Neighbours.pRadius, n.pRadius);
}
