// The frame's delta and its one reader.
#include "cpp/Timer.h"

unsigned g_dwDelta = 0;
