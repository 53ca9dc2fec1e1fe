// Fuzz target: the image-script processor; the input is the script (see
// VkmFuzzRun.h; VkmFuzzSeedsTest shows the seeds get that far).
#include "tests/lib/VekImage/Vkm/VkmFuzzRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CVkmDependancyInformation deps;
    VkmFuzzRun(data, size, VkmFuzzDefaultText(), &deps);
    return 0;
}
