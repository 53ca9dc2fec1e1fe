#include "game/Effects.h"

#include "game/ExplodeImage.h"
#include "game/Fireworks.h"
#include "game/Logics.h"
#include "game/SignMgr.h"
#include "game/Spotlights.h"

void Effects_Register()
{
    SetGameLogic("ExplodeImagePiecesLogic", ExplodeImagePiecesLogic);
    SetGameLogic("FireworksBallLogic", FireworksBallLogic);
    SetGameLogic("SpotlightLogic", SpotlightLogic);
    SetGameLogic("SignConfettiLogic", SignConfettiLogic);
    SetGameLogic("SignStarBurstLogic", SignStarBurstLogic);
}
