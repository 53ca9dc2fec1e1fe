// Stand-in until the game's start-up exists: says what can be tried instead.
#include <cstdio>

#include "game/GameEntry.h"

int Game_RunApplication(int nStyle, int nWidth, int nHeight)
{
    std::printf("TOVARRA5\n"
                "The game's start-up and screens are not built yet.\n"
                "What exists can be tried with the developer tool: tvtool help\n");
    return 0;
}
