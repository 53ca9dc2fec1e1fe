// The seeds of the image-script and text-record fuzz targets get as far as
// their targets mean them to: through the same code the targets run
// (VkmFuzzRun.h, TextFuzzRun.h), a script draws pictures of every format from
// the archive, and [font] and [text] records are loaded into the text set and
// their texts laid out and drawn.
#include "tests/lib/VekImage/Vkm/TextFuzzRun.h"

#include <gtest/gtest.h>

#include <set>

namespace
{

std::string Seed(const std::string& name)
{
    return VkmFuzzReadSource("tests/fuzz/corpus/" + name);
}

TEST(VkmFuzzSeeds, ScriptDrawsPicturesOfEveryFormat)
{
    std::string s = Seed("vkm/formats.vkm");
    ASSERT_FALSE(s.empty());
    for (int alpha = 0; alpha < 2; ++alpha)
    {
        // An odd length runs with the alpha switch on.
        std::string script = s + std::string((s.size() + alpha) % 2, '\n');
        CVkmDependancyInformation deps;
        CVekPicture img;
        EXPECT_EQ(VkmFuzzRun(reinterpret_cast<const uint8_t*>(script.data()), script.size(),
                             VkmFuzzDefaultText(), &deps, &img),
                  12);
        EXPECT_EQ(img.GetWidth(), 13);
        std::set<std::string> drawn;
        for (const char* p = deps.GetFirstImage(); p; p = deps.GetNextImage())
            drawn.insert(p);
        for (const char* name :
             {"p.png", "t.png", "p.jpg", "g.jpg", "p.jp2", "g.jp2", "p.pcx", "q.pcx", "k.tga"})
            EXPECT_EQ(drawn.count(name), 1u) << name << " alpha " << alpha;
    }
}

TEST(VkmFuzzSeeds, RecordsAreLaidOutAndDrawn)
{
    std::string s = Seed("text/records.vkf");
    ASSERT_FALSE(s.empty());
    TextFuzzResult r = TextFuzzRun(reinterpret_cast<const uint8_t*>(s.data()), s.size());
    EXPECT_EQ(r.fonts, 3); // Sans, Chars and Alt, the missing font's stand-in
    EXPECT_EQ(r.texts, 3);
    EXPECT_GE(r.drawn, 6);
    EXPECT_GE(r.lines, 3);
    EXPECT_EQ(r.scripts, 3);
}

} // namespace
