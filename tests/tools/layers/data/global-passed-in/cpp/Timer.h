// A countdown given the frame's delta; it names the global only in a comment
// (g_dwDelta) and a text.
#pragma once

inline const char* Timer_Name()
{
    return "g_dwDelta";
}

inline bool Timer_Step(unsigned& dwTimer, unsigned dwDelta)
{
    if (dwDelta < dwTimer)
    {
        dwTimer -= dwDelta;
        return false;
    }
    return true;
}
