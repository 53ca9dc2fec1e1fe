// Program entry.
#include "game/GameEntry.h"

int main(int argc, char** argv)
{
    return Game_Main(argc, argv);
}
