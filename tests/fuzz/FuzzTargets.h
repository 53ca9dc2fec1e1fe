// The fuzz targets linked into the corpus runner: each target's
// LLVMFuzzerTestOneInput is compiled under the name tv_fuzz_<target>.
#pragma once

#include <cstddef>
#include <cstdint>

typedef int (*TvFuzzEntry)(const uint8_t* data, size_t size);

struct TvFuzzTarget
{
    const char* name;
    TvFuzzEntry entry;
};

extern const TvFuzzTarget g_tvFuzzTargets[];
extern const size_t g_tvFuzzTargetCount;
