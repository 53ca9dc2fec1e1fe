// tvtool kel's game scene: the effects the game never starts, as script
// verbs (splash, scoreitem, scorenumber, fontnum, fireworks, explode,
// spotlights, particles).
#pragma once

namespace plat
{
class InputScript;
}

namespace tvtool
{

void KelEffects_AddVerbs(plat::InputScript& script);
// Before the game's logics are registered: the effect logics, and the score
// logics the game leaves out.
void KelEffects_Start();
// At the start of each frame, before the engine pass: the fireworks show.
void KelEffects_Frame();
// The fonts of the archive's game information, once.
void KelEffects_LoadFonts();
// Before the engine ends.
void KelEffects_Term();

} // namespace tvtool
