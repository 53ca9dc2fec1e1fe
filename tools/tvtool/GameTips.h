// tvtool game's lines for the popup tips: a request the runner then updates
// every tick, a request set for the commands that open a tip at once, and
// the watch of what the tips show.
#pragma once

namespace plat
{
class InputScript;
}

// "tiprequest TIP X Y DIR DELAY" (the play state's request; from then on
// UpdatePopupTip runs every tick) and "tipset TIP X Y DIR" (the request's
// values, for "command 44068" or "45102") and "tipdialog X Y DIR [W H]" (the
// dialog with tip 1's texts, its pointer in any direction); their lines
// begin with the tick (*pTick) and the game time.
void GameTips_AddVerbs(plat::InputScript& script, const unsigned* pTick);
// Each tick, once a tip line ran: UpdatePopupTip, then what changed of the
// sign, its buttons, the hint sprite, the pointer arrows, the dialog and the
// profile's marks ("TICK @T tip ...").
void GameTips_Tick();
// Forgets the run's state.
void GameTips_Reset();
