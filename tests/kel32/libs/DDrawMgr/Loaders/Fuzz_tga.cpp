// TGA through the kit and on into surfaces the way the game loads it
// (see FuzzKitLoad.h; FuzzSeedsTest shows the seeds reach the surfaces).
#include "tests/kel32/libs/DDrawMgr/Loaders/FuzzKitLoad.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzKitLoad(data, size, VEKPIC_FORMAT_TGA, IMAGETYPE_TGA);
    return 0;
}
