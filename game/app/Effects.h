// The effect logics the game registers by name: exploding picture pieces,
// firework balls, spotlights and the weather's drops and flakes. (The score
// logics are left out.)
#pragma once

// Installs them into the game's logic table (before AddLogics).
void Effects_Register();
