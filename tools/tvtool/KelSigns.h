// tvtool kel's game scene: the mayor signs as script verbs (sign KIND DELAY,
// city N, level N [MS], signlog), the signs' buttons in a GUI manager
// standing in for the play screen's, and posted commands (the input verb
// command ID among them) given to the sign manager first, as play does.
#pragma once

namespace plat
{
class InputScript;
}

namespace tvtool
{

void KelSigns_AddVerbs(plat::InputScript& script);
void KelSigns_Start();
// After the engine pass: the sign manager's Update and the board's trace.
void KelSigns_AfterEngine();
// A posted command, before it is logged; true when the sign manager took it.
bool KelSigns_OnCommand(unsigned nCommand);
void KelSigns_Term();

} // namespace tvtool
