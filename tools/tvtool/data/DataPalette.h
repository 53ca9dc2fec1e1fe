// tvtool data: the one small palette of the sample data set, and the seeded
// generator every record draws its variations from.
#pragma once

#include <cstdint>
#include <string>

namespace datagen
{

struct Colour
{
    uint8_t r = 0, g = 0, b = 0;
};

// A palette entry by name (case ignored); false for an unknown name.
bool PaletteColour(const std::string& name, Colour* out);
// A palette entry the code names itself (black for a name not in it).
Colour Pal(const char* name);
// The names, for messages.
std::string PaletteNames();
// A shade of a colour: percent > 0 towards white, < 0 towards black.
Colour Shade(Colour c, int percent);
// The grey of the same brightness (disabled looks).
Colour Grey(Colour c);
// How far apart two colours read, 1 (the same) to 21 (black on white): the
// ratio of their relative luminances, each plus 0.05.
double Contrast(Colour a, Colour b);
// The transparent key: exactly (255, 0, 255), written with alpha 0.
const Colour kKey = {255, 0, 255};

// Our own generator (SplitMix64), seeded from a text such as an item's path,
// so every output depends only on its record.
class Random
{
public:
    explicit Random(const std::string& seed);
    uint64_t Next();
    // Uniform in [lo, hi].
    int Range(int lo, int hi);
    // Uniform in [-1, 1).
    double Signed();

private:
    uint64_t m_state;
};

} // namespace datagen
