/*
 * Ties three effect logics to the names their sprites are added under, then has the sign and
 * weather code register their own.
 */
#include "game/Effects.h"

#include "game/ExplodeImage.h"
#include "game/Fireworks.h"
#include "game/Logics.h"
#include "game/SignLogics.h"
#include "game/Spotlights.h"
#include "game/Weather.h"

void Effects_Register()
{
    SetGameLogic("ExplodeImagePiecesLogic", ExplodeImagePiecesLogic);
    SetGameLogic("FireworksBallLogic", FireworksBallLogic);
    SetGameLogic("SpotlightLogic", SpotlightLogic);
    SignLogics_Register();
    Weather_Register();
}
