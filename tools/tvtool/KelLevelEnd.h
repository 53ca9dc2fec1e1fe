// tvtool kel's game scene: the end-of-level sign's logics and the helpers
// play never creates, as script verbs (endlevel, stars, serversign,
// bonussign, patnum, sectimer, modemgr, appealflow, levellog);
// levellog traces each frame's change of those sprites (state, position,
// alpha, frame, shown) and of the seconds timer.
#pragma once

namespace plat
{
class InputScript;
}

namespace tvtool
{

void KelLevelEnd_AddVerbs(plat::InputScript& script);
// Before the game's logics are registered with the engine.
void KelLevelEnd_Start();
// After the engine pass: the seconds timer and the trace.
void KelLevelEnd_AfterEngine();
void KelLevelEnd_Term();

} // namespace tvtool
