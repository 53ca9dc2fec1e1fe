// The play screen's neighbours in use: empty until the composition root
// (game/app) wires the game's own at load; the foreman as the menu buttons
// ask.
#include "game/core/PlayNeighbours.h"

#include "game/core/LivePlay.h"

namespace
{

PlayNeighbours s_Neighbours = {};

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

bool Worker_IsTalkingOrOnScreen()
{
    return PlayForeman().IsTalking() || PlayForeman().IsAppear();
}

bool Worker_IsOnScreen()
{
    return PlayForeman().IsAppear();
}
