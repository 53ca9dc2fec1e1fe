// tvtool kel's game scene: the bar (BarHarness) as script verbs: bar
// [THEME], menu T [defer], hover ID|X Y, press ID, tutorial STEP [0|1],
// script on|off, plates, print bar|plate; posted commands the signs leave
// go to it, as play answers them.
#pragma once

namespace plat
{
class InputScript;
}

namespace tvtool
{

void KelBar_AddVerbs(plat::InputScript& script);
// Before the engine pass: the bar's frame step.
void KelBar_Frame();
// A posted command the signs left: the bar answers it (when set up).
void KelBar_OnCommand(unsigned nCommand, int nParam);
// After the frame's commands: the foreman's new lines.
void KelBar_AfterFrame();
// Before the advisors and the engine end.
void KelBar_Term();

} // namespace tvtool
