// Fuzz target: a font measured, drawn and used for text layout (see
// FontFuzzRun.h; FontFuzzSeedsTest shows the seeds get that far).
#include "tests/lib/VekFont/FontFuzzRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FontFuzzRun(data, size);
    return 0;
}
