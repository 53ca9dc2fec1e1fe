// Fuzz target: an archive image opened from memory and from a file (see
// RezFuzzRun.h; RezFuzzSeedsTest shows the seeds get that far).
#include "tests/kel32/libs/rezmgr/RezFuzzRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    RezFuzzRun(data, size);
    return 0;
}
