#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/PlatEvents.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputScript.h"

// Input scripts come from files: any text must parse or be refused without
// fault, and what parses must post its events.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    plat::InputScript script;
    std::string error;
    if (!script.Parse(std::string(reinterpret_cast<const char*>(data), size), &error))
    {
        if (error.compare(0, 5, "line ") != 0)
            __builtin_trap();
        return 0;
    }
    for (unsigned tick = 1; tick <= script.GetLastTick() && tick < 64; tick++)
        script.PostTick(tick);
    plat::FlushAllEvents();
    plat::ResetInputState();
    return 0;
}
