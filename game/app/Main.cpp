// Program entry.
#include "game/app/GameEntry.h"

// Hands both arguments to Game_Main and returns its exit code.
int main(int argc, char** argv)
{
    return Game_Main(argc, argv);
}
