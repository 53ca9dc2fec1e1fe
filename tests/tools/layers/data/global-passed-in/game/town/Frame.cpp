// The frame's delta and its one reader.
#include "cpp/Timer.h"

unsigned g_dwDelta = 0;

bool Frame_Step(unsigned& dwTimer)
{
    return Timer_Step(dwTimer, g_dwDelta);
}
