// tvtool game's lines for the globe and the shire: print what they show and
// start the globe's sequences that no entry path of the game chooses.
#pragma once

namespace plat
{
class InputScript;
}

// "globe print|select|substate N", "shire print|fromtitle"; their lines begin with
// the tick (*pTick) and the game time.
void GameFront_AddVerbs(plat::InputScript& script, const unsigned* pTick);
