// A folder of a fuzz target's own for the files it writes: in memory where
// the system has a folder for it, else under /tmp. A target that cannot have
// one stops at once.
#pragma once

#include <cstdlib>
#include <string>

#include <stdlib.h>

namespace tvfuzz
{

inline std::string MakeTempFolder(const char* name)
{
    for (const char* base : {"/dev/shm", "/tmp"})
    {
        std::string templ = std::string(base) + "/tv-" + name + "-XXXXXX";
        if (mkdtemp(&templ[0]))
            return templ;
    }
    __builtin_trap();
}

} // namespace tvfuzz
