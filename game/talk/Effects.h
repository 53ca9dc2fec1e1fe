// The effect logics the game registers by name: exploding picture pieces,
// firework balls, spotlights, the weather's drops and flakes and the signs'.
// (The score logics are left out.) Here, the lowest library that holds them
// all, so the game, tools and tests register the same.
#pragma once

// Installs them into the game's logic table (before AddLogics).
void Effects_Register();
