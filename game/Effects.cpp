/*
 * Puts the explosion, fireworks and spotlight functions into the game's logic table by name, then
 * registers the sign logics.
 */
#include "game/Effects.h"

#include "game/ExplodeImage.h"
#include "game/Fireworks.h"
#include "game/Logics.h"
#include "game/SignLogics.h"
#include "game/Spotlights.h"

void Effects_Register()
{
    SetGameLogic("ExplodeImagePiecesLogic", ExplodeImagePiecesLogic);
    SetGameLogic("FireworksBallLogic", FireworksBallLogic);
    SetGameLogic("SpotlightLogic", SpotlightLogic);
    SignLogics_Register();
}
