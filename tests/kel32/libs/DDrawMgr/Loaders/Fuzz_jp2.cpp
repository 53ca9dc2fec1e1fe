// JPEG 2000 through the kit and on into surfaces the way the game loads it
// (see KitFuzzRun.h; KitFuzzSeedsTest shows the seeds reach the surfaces).
#include "tests/kel32/libs/DDrawMgr/Loaders/KitFuzzRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KitFuzzRun(data, size, VEKPIC_FORMAT_JP2, IMAGETYPE_JP2);
    return 0;
}
