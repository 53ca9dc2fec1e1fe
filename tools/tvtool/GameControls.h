// Names for `tvtool game` scripts: a command or control by the name its
// command table gives it, and the controls the screens showed in the last
// tick, so a script clicks a control where it stands.
#pragma once

#include <string>

namespace tvtool
{

// The id NAME or NAME+N stands for (N a member of a range from its first
// bound); digits are read as the id itself. False for an unknown name.
bool GameCommand_Find(const std::string& name, long* pId);

// Listens to the screens' controls while on (over any listener before).
void GameControls_Start();
void GameControls_Stop();
// A tick begins: the controls the last one updated are the ones on show.
void GameControls_Tick();
// The middle of the control on show that posts that command (a check box
// either of its two, a slider its press, at its thumb) or has that id (the last updated when several do);
// false when none shows.
bool GameControls_Find(long nId, int* pX, int* pY);
// The thumb of the slider on show with that press command or id; false when
// none shows.
bool GameControls_FindSlider(long nId, int* pX, int* pY);
// The point of that slider's track that sets nValue; false when none does or
// no such slider shows.
bool GameControls_FindSliderValue(long nId, int nValue, int* pX, int* pY);

} // namespace tvtool
