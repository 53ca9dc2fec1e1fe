// Program entry. The game's start-up is not built yet: say what exists.
#include <cstdio>

int main(int argc, char** argv)
{
    std::printf("TOVARRA5\n"
                "The game's start-up and screens are not built yet.\n"
                "What exists can be tried with the developer tool: tvtool help\n");
    return 0;
}
