// Fuzz target: a WAVE item parsed, played as a sound and streamed (see
// WaveFuzzRun.h; WaveFuzzSeedsTest shows the seeds get that far).
#include "tests/kel32/libs/DSndMgr/WaveFuzzRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveFuzzRun(data, size);
    return 0;
}
