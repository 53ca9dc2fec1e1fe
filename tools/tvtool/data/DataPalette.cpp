/*
 * Looks colours up by name in a fixed table and does the arithmetic on them: shades, greys and
 * contrast. The generator at the end is separate: its whole state is one 64-bit number made from
 * the seed, so the same seed and the same order of calls give the same values.
 */
#include "tools/tvtool/data/DataPalette.h"

#include <algorithm>
#include <cmath>
#include <strings.h>

namespace datagen
{

namespace
{

struct Entry
{
    const char* name;
    Colour c;
};

// Calm earth and sky tones; every picture of the set uses these and their shades.
const Entry kPalette[] = {
    {"ink", {48, 26, 10}},       {"brown", {78, 46, 1}},     {"wood", {150, 98, 52}},
    {"darkwood", {104, 64, 30}}, {"sand", {226, 206, 168}},  {"cream", {246, 236, 214}},
    {"white", {250, 250, 246}},  {"grass", {92, 150, 70}},   {"forest", {50, 100, 48}},
    {"sky", {120, 176, 220}},    {"lake", {62, 118, 170}},   {"night", {28, 44, 84}},
    {"deep", {18, 28, 56}},      {"brick", {176, 64, 48}},   {"roof", {140, 48, 38}},
    {"gold", {236, 184, 56}},    {"orange", {242, 101, 34}}, {"stone", {150, 150, 146}},
    {"ash", {205, 205, 200}},    {"slate", {90, 90, 88}},    {"ochre", {156, 108, 24}},
    {"paper", {255, 255, 255}},  {"plum", {150, 72, 160}},   {"rust", {150, 70, 30}},
};

} // namespace

bool PaletteColour(const std::string& name, Colour* out)
{
    for (const Entry& e : kPalette)
        if (strcasecmp(e.name, name.c_str()) == 0)
        {
            *out = e.c;
            return true;
        }
    return false;
}

std::string PaletteNames()
{
    std::string s;
    for (const Entry& e : kPalette)
        s += (s.empty() ? "" : " ") + std::string(e.name);
    return s;
}

Colour Pal(const char* name)
{
    // Starts black, and PaletteColour leaves it alone on a miss, so an unknown name gives black
    // without an error.
    Colour c;
    PaletteColour(name, &c);
    return c;
}

// Moves each channel percent of the way to 255 or to 0: 150 becomes 192 at 40 and 90 at -40. Keep
// percent from -100 to 100; beyond that the cast to a byte can wrap.
Colour Shade(Colour c, int percent)
{
    auto one = [percent](int v)
    {
        int t = percent > 0 ? 255 : 0;
        int p = percent > 0 ? percent : -percent;
        return (uint8_t)(v + (t - v) * p / 100);
    };
    Colour s = {one(c.r), one(c.g), one(c.b)};
    // Never the key colour by accident.
    if (s.r == kKey.r && s.g == kKey.g && s.b == kKey.b)
        s.g = 1;
    return s;
}

Colour Grey(Colour c)
{
    uint8_t y = (uint8_t)((c.r * 30 + c.g * 59 + c.b * 11) / 100);
    return Colour{y, y, y};
}

double Contrast(Colour a, Colour b)
{
    auto lum = [](Colour c)
    {
        auto lin = [](uint8_t v)
        {
            const double x = v / 255.0;
            return x <= 0.03928 ? x / 12.92 : std::pow((x + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
    };
    const double la = lum(a), lb = lum(b);
    // Larger over smaller makes the order of the arguments irrelevant; the 0.05 keeps black from
    // dividing by zero.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Random::Random(const std::string& seed) : m_state(0x243F6A8885A308D3ull)
{
    for (unsigned char ch : seed)
        m_state = (m_state ^ ch) * 0x100000001B3ull;
}

uint64_t Random::Next()
{
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

int Random::Range(int lo, int hi)
{
    // Needs hi >= lo. Range(3, 7) takes the remainder by 5, which is 0 to 4, and adds 3.
    return lo + (int)(Next() % (uint64_t)(hi - lo + 1));
}

double Random::Signed()
{
    // The top 53 bits fit a double exactly; over 2^52 they run from 0 to just under 2.
    return (double)(Next() >> 11) / (double)(1ull << 52) - 1.0;
}

} // namespace datagen
