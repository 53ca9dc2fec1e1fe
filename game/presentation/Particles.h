// A burst of particles from random points of an inner rectangle flying in
// straight lines out to random points of an outer one, all at one speed.
#pragma once

#include "MacUtils/Win32/WinTypes.h"

// Speed in pixels a second along |dx| + |dy|; each particle starts up to
// dwSpreadMs after now. The count given; nothing is released below speed 1.
int Particles_AddRandomInToOut(int nCount, int nSpeed, int z, RECT& rInner, RECT& rOuter,
                               unsigned long dwSpare, unsigned long dwSpreadMs,
                               const char* pSetName, int nIndex, bool bStepFrames, bool bFadeOut);
