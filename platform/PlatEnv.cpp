#include "platform/PlatEnv.h"

#include <cstdlib>
#include <cstring>

namespace plat
{

bool IsHeadless()
{
    const char* v = std::getenv("TV_HEADLESS");
    return v && v[0] && std::strcmp(v, "0") != 0;
}

bool HasNativeDisplay()
{
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && x[0]) || (w && w[0]);
}

} // namespace plat
