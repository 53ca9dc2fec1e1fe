// tvtool's entry: the commands register themselves; TvArgs.h gives the convention.
#include "tools/tvtool/TvArgs.h"

int main(int argc, char** argv)
{
    return tvtool::Main(argc, argv);
}
