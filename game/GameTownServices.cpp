/*
 * Plays the town's sound cues through the game's sound module.
 */
#include "game/GameTownServices.h"

#include "game/Sounds.h"

CGameTownServices g_GameTownServices;

void CGameTownServices::PlayCue(const char* pName)
{
    Sounds_PlayCue(pName);
}
