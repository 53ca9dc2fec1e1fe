// tvtool: what the headless runners share: the hand-driven start and end,
// lines that begin with the tick, and the engine's picture as a PNG.
#pragma once

class CKel;

namespace plat
{
class InputScript;
}

namespace tvtool
{

// Headless on the hand-driven clock from a fixed start, so runs repeat
// exactly: no window, no queued events, no held input.
void StartHandDriven(unsigned startMs);
// The real clock again; the queue and the input state emptied.
void EndHandDriven();

// The tick TickLine prints first (0 outside the ticks).
extern unsigned g_nLineTick;
// "TICK text" and a newline on stdout.
void TickLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Args;

// The script file (read as ReadInput reads it), else the text, parsed into
// script; neither leaves it as it is. The exit code: a failure said.
int ParseScriptInput(const Args& a, const char* pszFile, const char* pszText,
                     plat::InputScript& script);

// The engine's view page written as PNG ("-": stdout); false on failure.
bool WriteViewPage(CKel* kel, const char* path);

// Pictures and sounds added from now on are decoded when first drawn or
// played, as the game loads its shared ones.
void DecodeOnFirstUse(CKel* kel);

} // namespace tvtool
