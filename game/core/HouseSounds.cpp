/*
 * Expands the header's cue list into function bodies, so declarations and definitions come from
 * the same rows and cannot drift apart.
 */
#include "game/core/HouseSounds.h"

#include "game/core/Sounds.h"

#define HOUSESOUNDS_DEFINE(fn, name)                                                               \
    int fn()                                                                                       \
    {                                                                                              \
        return Sounds_PlaySound(name);                                                             \
    }
HOUSESOUNDS_CUES(HOUSESOUNDS_DEFINE)

void HouseSounds_FireworkExplode()
{
    // Kept out of the list because it draws among variants and returns nothing.
    Sounds_PlayRandomBaseSound("GAME_HOUSE_FIREWORKEXPLODE", 3);
}
