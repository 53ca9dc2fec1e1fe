// Rain and snow over the town: a fixed number of particle sprites on the
// primary engine, each falling across the play area and starting again from
// the top until its weather is told to stop.
#pragma once

#include "game/core/PlayNeighbours.h"

class CDynamic;

#define WEATHER_RAIN_ID 6702
#define WEATHER_SNOW_ID 6701
#define WEATHER_RAIN_COUNT 320
#define WEATHER_SNOW_COUNT 250
#define WEATHER_Z 198

// While set, a drop (flake) that ends its fall is removed instead of
// starting again.
extern bool g_bStopRain;
extern bool g_bStopSnow;

// Clear the stop flag and add the particles at (0, 0); the count of
// attempts (a sprite that cannot be added is skipped). Adding does not test
// whether the weather already runs.
int Effects_AddRain();
int Effects_AddSnow();
// Set the stop flag: each particle goes when its current fall ends.
void Effects_StopRain();
void Effects_StopSnow();
// Mark every particle for removal after the frame's pass; their count.
int Effects_RemoveRain();
int Effects_RemoveSnow();
bool Effects_ExistRain();
bool Effects_ExistSnow();

int EffectRainDropLogic(CDynamic* pObj);
int EffectSnowFlakeLogic(CDynamic* pObj);

// Installs the two logics into the game's logic table (before AddLogics).
void Weather_Register();

// The play screen's weather and transition (its calls traced as the play
// screen's neighbours are).
class CPlayWeather : public CPlayEffects
{
public:
    void AddRain() override;
    void StopRain() override;
    void RemoveRain() override;
    bool ExistRain() override { return Effects_ExistRain(); }
    void AddSnow() override;
    void RemoveSnow() override;
    bool ExistSnow() override { return Effects_ExistSnow(); }
    // Holds the frame: the wait advances the clock.
    void DoRandomTransition(DWORD dwMs) override;
};
CPlayWeather& Weather_PlayEffects();
