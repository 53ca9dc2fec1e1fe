// What the play screen's neighbours below it read of the play session, kept
// here so they link without the play screen: the click's place, the return
// to the map, the state's end, the tip clock, the living play state and its
// GUI manager.
#include "game/core/LivePlay.h"

PlayScreenValues g_PlayScreen;
LivePlayScreen g_LivePlay;

bool Play_StateLives()
{
    return g_LivePlay.pState != nullptr;
}

void Play_RemoveSkipTutorialButton()
{
    if (g_LivePlay.pState)
        g_LivePlay.pState->RemoveSkipTutorialButton();
}

bool Play_IsRainLevel()
{
    return false;
}

CVekGuiMgr* PlayState_GetVekGui()
{
    return g_LivePlay.pState ? g_LivePlay.pState->GetVekGui() : g_LivePlay.pOtherGui;
}
