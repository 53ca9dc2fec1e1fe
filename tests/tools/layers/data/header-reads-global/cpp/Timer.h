// A countdown that reads the frame's delta itself.
#pragma once

extern unsigned g_dwDelta;

inline bool Timer_Step(unsigned& dwTimer)
{
    if (g_dwDelta < dwTimer)
    {
        dwTimer -= g_dwDelta;
        return false;
    }
    return true;
}
