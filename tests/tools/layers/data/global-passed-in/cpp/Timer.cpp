// The countdown's library.
#include "cpp/Timer.h"
