// tvtool kel's game scene: the advisors. Verbs that load the talk library
// (talkload), set up the mayor or foreman (person), start, end and stop
// their lines (talk, end, stop) and set a mood; the person log of what
// changes each frame (line, silent, appear, leave, portrait and bubble
// logic states).
#pragma once

namespace plat
{
class InputScript;
}

namespace tvtool
{

void KelPerson_AddVerbs(plat::InputScript& script);
// Before the game's logics are registered: the advisors' logics.
void KelPerson_Start(bool bLog);
// Before the engine pass: the advisors' Update.
void KelPerson_Frame();
// After it: the person log, then the frame's raw click used up.
void KelPerson_AfterFrame();
// The person log's lines of this frame's changes (when on).
void KelPerson_Log();
// Before the engine ends.
void KelPerson_Term();

} // namespace tvtool
