// The seeds of the PNG, JPEG, JPEG 2000 and TGA fuzz targets get past the kit
// into surfaces: through the same code the targets run (KitFuzzRun.h), each
// named seed fills surfaces with pixels, and its alpha reaches the pixels or
// the mask where the format's loader puts it.
#include "tests/kel32/libs/DDrawMgr/Loaders/KitFuzzRun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace
{

std::vector<uint8_t> Seed(const std::string& name)
{
    std::ifstream in(std::string(TV_TEST_DATA) + "/../../../../fuzz/corpus/" + name,
                     std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                std::istreambuf_iterator<char>());
}

struct SeedCase
{
    const char* file;
    int format, type;
    // Surfaces filled: for each alpha switch the new one, its refill, a PNG
    // decoded on first use and the kit picture handed over (24-bit kit
    // pictures only), then the direct form.
    int surfaces;
    bool alphaPixels, alphaMask;
};

TEST(FuzzSeeds, KitFormatsReachTheSurfaces)
{
    const SeedCase cases[] = {
        {"png/rgb.png", VEKPIC_FORMAT_PNG, IMAGETYPE_PNG, 9, false, false},
        {"png/rgba.png", VEKPIC_FORMAT_PNG, IMAGETYPE_PNG, 9, true, false},
        // Kept at 8 bits by the kit: only the PNG loaders (which raise it) fill.
        {"png/palette_trns.png", VEKPIC_FORMAT_PNG, IMAGETYPE_PNG, 6, true, false},
        {"jpeg/jpeg.jpg", VEKPIC_FORMAT_JPG, IMAGETYPE_JPG, 7, false, false},
        {"jpeg/jpeg_progressive.jpg", VEKPIC_FORMAT_JPG, IMAGETYPE_JPG, 7, false, false},
        {"jp2/jp2_rgba.jp2", VEKPIC_FORMAT_JP2, IMAGETYPE_JP2, 7, true, true},
        // Grey: 8 bits through the palette, which only the new surface takes.
        {"jp2/jp2_grey.jp2", VEKPIC_FORMAT_JP2, IMAGETYPE_JP2, 2, false, false},
        {"tga/tga32.tga", VEKPIC_FORMAT_TGA, IMAGETYPE_TGA, 7, true, false},
        {"tga/tga24_rle.tga", VEKPIC_FORMAT_TGA, IMAGETYPE_TGA, 7, false, false},
    };
    for (const SeedCase& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> bytes = Seed(c.file);
        ASSERT_FALSE(bytes.empty());
        KitFuzzResult r = KitFuzzRun(bytes.data(), bytes.size(), c.format, c.type);
        EXPECT_TRUE(r.decoded);
        EXPECT_EQ(r.surfaces, c.surfaces);
        EXPECT_EQ(r.alphaPixels, c.alphaPixels);
        EXPECT_EQ(r.alphaMask, c.alphaMask);
    }
}

} // namespace
