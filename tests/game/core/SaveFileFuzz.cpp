#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/core/SaveFile.h"

// A saved game's file is untrusted: any bytes are read without fault, and a
// snapshot read from them packs and reads back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<unsigned char> snap, image, again;
    SaveFileInfo info;
    if (SaveFile_Decode(data, size, &snap, &info) != SAVEFILE_OK)
        return 0;
    if (!SaveFile_Encode(snap.data(), snap.size(), info.nMode, &image) ||
        SaveFile_Decode(image.data(), image.size(), &again, &info) != SAVEFILE_OK || again != snap)
        __builtin_trap();
    return 0;
}
