// Names of the folders of an archive tree loaded under a prefix: prefix +
// separator + folder (the folder alone for an empty prefix), at most 255
// characters.
#pragma once

#include <string>

namespace kel
{

const size_t kMaxTreeName = 255;

inline std::string TreeName(const char* prefix, const char* separator, const char* folder)
{
    std::string name;
    if (prefix && *prefix)
    {
        name = prefix;
        name += separator ? separator : "";
    }
    name += folder ? folder : "";
    if (name.size() > kMaxTreeName)
        name.resize(kMaxTreeName);
    return name;
}

} // namespace kel
