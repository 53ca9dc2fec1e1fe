#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "platform/PlatPrefs.h"

// The preferences file is read at every start: any content must parse
// without fault, and what it yields must survive a write and a read.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::map<std::string, std::string> values;
    if (!plat::PrefsParse(reinterpret_cast<const char*>(data), size, &values))
        return 0;
    std::string text = plat::PrefsFormat(values);
    std::map<std::string, std::string> again;
    if (!plat::PrefsParse(text.data(), text.size(), &again) || again != values)
        __builtin_trap();
    return 0;
}
