// The game's side of the town's services: what the game has built so far
// (the sound cues by name); the rest answers as the do-nothing services do.
#pragma once

#include "game/town/TownServices.h"

class CGameTownServices : public CTownServices
{
public:
    void PlayCue(const char* pName) override;
};

extern CGameTownServices g_GameTownServices;
