// Fuzz target: [font] and [text] records through the text set (see
// TextFuzzRun.h; VkmFuzzSeedsTest shows the seeds get that far).
#include "tests/lib/VekImage/Vkm/TextFuzzRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TextFuzzRun(data, size);
    return 0;
}
