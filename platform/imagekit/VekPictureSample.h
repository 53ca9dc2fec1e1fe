// What one filtered sample of a turn or a resample costs.
#pragma once

#include <cstdint>

// The source pixels one sample of CVekPicture::Rotate (scale 1) or Resample
// (the source's size over the new one, each at least 1 with averaging, else
// 1) reads: the filter's reach in each direction.
int64_t VekPicture_SampleTaps(int interpolation, double scaleX, double scaleY);
