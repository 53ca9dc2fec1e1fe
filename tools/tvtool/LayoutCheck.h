// tvtool game --layout: while the game draws, the rectangle of every text,
// every picture put on a page and every control is recorded; at a shot the
// screen is checked for a text outside its own box, a text over another text
// or partly over a control, and a cover or map sprite over a control, the
// top bar or the bar.
#pragma once

#include <string>
#include <vector>

namespace tvtool
{

// Listens to the text, picture and control layers while on.
void LayoutCheck_Start();
void LayoutCheck_Stop();
// A picture was presented: what the next frame draws starts afresh.
void LayoutCheck_Presented();
// The findings on the screen as last presented, one line each.
std::vector<std::string> LayoutCheck_Findings();

} // namespace tvtool
