/*
 * Puts the explode, fireworks and spotlight logics into the game's table itself and leaves the
 * signs' and the weather's to their own register calls.
 */
#include "game/talk/Effects.h"

#include "game/presentation/ExplodeImage.h"
#include "game/presentation/Fireworks.h"
#include "game/presentation/Logics.h"
#include "game/talk/SignLogics.h"
#include "game/presentation/Spotlights.h"
#include "game/presentation/Weather.h"

void Effects_Register()
{
    SetGameLogic("ExplodeImagePiecesLogic", ExplodeImagePiecesLogic);
    SetGameLogic("FireworksBallLogic", FireworksBallLogic);
    SetGameLogic("SpotlightLogic", SpotlightLogic);
    SignLogics_Register();
    Weather_Register();
}
