// The text commands: defaults, [text] record settings, the whole-canvas forms,
// a record's image drawn instead of its text, and scale to fit.
#include <gtest/gtest.h>

#include <string>

#include "lib/VekFont/VekText.h"
#include "lib/VekImage/VkmProcessor.h"
#include "lib/VekInfo/VekInfo.h"
#include "tests/lib/VekImage/Vkm/VkmMemSource.h"

namespace
{

// Runs one text command at a time on a 120 x 40 canvas and compares the result, pixel by pixel,
// with the same text drawn straight through CVekText. Load must come first, since it fills the
// font set that both Run and Direct draw with. Expected rectangles, colours and sizes are worked
// out by hand and passed to Direct, so a mismatch points at how the command or its record was
// read. The font is read from this absolute path, so it has to be installed on the machine.
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Takes y from the top, while GetPixelColor counts rows from the bottom: on a 40-row canvas y = 0
// reads row 39.
uint32_t Px(const CVekPicture& img, int x, int y)
{
    return img.GetPixelColor(x, img.GetHeight() - 1 - y);
}

bool SamePixels(const CVekPicture& a, const CVekPicture& b)
{
    // Sizes must agree first, or the loops would read outside the smaller picture.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return false;
    for (int y = 0; y < a.GetHeight(); ++y)
        for (int x = 0; x < a.GetWidth(); ++x)
            if (a.GetPixelColor(x, y) != b.GetPixelColor(x, y))
                return false;
    return true;
}

// Counts pixels that are not black. The canvas starts black, so black text would count as nothing.
int Inked(const CVekPicture& img)
{
    int n = 0;
    for (int y = 0; y < img.GetHeight(); ++y)
        for (int x = 0; x < img.GetWidth(); ++x)
            n += img.GetPixelColor(x, y) != 0;
    return n;
}

class VkmText : public ::testing::Test
{
protected:
    // The extra records are appended after the [font] record, so they must open with their own
    // section header or their keys would join the font's. A failed ASSERT leaves only this helper,
    // and the calling test carries on.
    void Load(const std::string& extra)
    {
        std::string r =
            std::string("[font]\nname=Sans\nfile=") + kDejaVu + "\ndefault=true\n" + extra;
        ASSERT_TRUE(m_info.LoadFromBuf(r.c_str(), (long)r.size()));
        ASSERT_TRUE(m_text.Init(&m_info, nullptr, nullptr, true));
        ASSERT_NE(m_text.GetFont("Sans"), nullptr);
    }

    // The result counts commands: startsize is one and the body line the second, hence the 2
    // expected throughout. m_deps is kept between calls, so names recorded by earlier runs in the
    // same test stay in its lists.
    int Run(const std::string& body, CVekPicture& img, bool withText = true)
    {
        std::string s = "VKM 1.0\nstartsize 120 40\n" + body + "\n";
        return CreateImageFromVkmData(&m_src, s.data(), (long)s.size(), img, 8, 24,
                                      withText ? &m_text : nullptr, &m_deps, 0);
    }

    // The same text drawn directly.
    const CVekPicture& Direct(const char* text, bool byId, int l, int t, int r, int b, int sx,
                              int sy, uint32_t colour, int opacity, int shx, int shy,
                              uint32_t shColour, int shOpacity, int lineSp, unsigned flags,
                              int spacing)
    {
        // The returned reference is to this one shared picture, so the next Direct call overwrites
        // the previous result.
        CVekPicture& img = m_ref;
        // Must match the startsize in Run, or SamePixels fails on the size alone.
        img.Init(120, 40, 24, 8);
        if (byId)
            m_text.DrawByID(&img, text, l, t, r, b, "Sans", sx, sy, colour, (unsigned char)opacity,
                            shx, shy, shColour, (unsigned char)shOpacity, lineSp, flags, spacing);
        else
            m_text.Draw(&img, text, l, t, r, b, "Sans", sx, sy, colour, (unsigned char)opacity, shx,
                        shy, shColour, (unsigned char)shOpacity, lineSp, flags, spacing);
        return img;
    }

    CVekPicture m_ref;
    CVekInfo m_info;
    CVekText m_text;
    CVkmMemSource m_src;
    CVkmDependancyInformation m_deps;
};

} // namespace

TEST_F(VkmText, RawDefaultsAndOptions)
{
    Load("");
    CVekPicture img;
    // Defaults: white, opacity 85, no shadow, shadow opacity 127, centred, wrapped.
    EXPECT_EQ(Run("textraw \"Hi there\" 0 0 119 39 Sans 1280 1280", img), 2);
    EXPECT_GT(Inked(img), 20);
    EXPECT_TRUE(SamePixels(img, Direct("Hi there", false, 0, 0, 119, 39, 1280, 1280, 0xFFFFFF, 85,
                                       0, 0, 0, 127, 0, 0, 0)));

    // Every option, rectangle given reversed and partly outside.
    EXPECT_EQ(Run("textraw \"A\\\"b\" 200 30 5 -4 Sans 1000 900 255 0 10 200 2 1 0 0 255 30 3 LEFT "
                  "BOTTOM FALSE 64 "
                  "TRUE",
                  img),
              2);
    // X values 200 and 5 are ordered and clamped to 5..119, and y values 30 and -4 to 0..30. Red
    // is the low byte, so 255 0 10 becomes 0x0A00FF and the shadow's 0 0 255 becomes 0xFF0000.
    // FALSE turns wrapping off, 64 is the spacing and TRUE turns antialiasing off.
    EXPECT_TRUE(SamePixels(
        img, Direct("A\"b", false, 5, 0, 119, 30, 1000, 900, 0x0A00FF, 200, 2, 1, 0xFF0000, 30, 3,
                    TEXTFLAG_LEFT | TEXTFLAG_BOTTOM | TEXTFLAG_NOWRAP | TEXTFLAG_NOANTIALIAS, 64)));

    // The whole canvas moved by (DX, DY), not clamped.
    EXPECT_EQ(
        Run("textallimgraw Moved 30 -10 Sans 1280 1280 255 255 255 0 0 0 0 0 0 0 0 RIGHT TOP", img),
        2);
    // The canvas rectangle 0..119 by 0..39 moved by (30, -10) gives 30..149 by -10..29.
    EXPECT_TRUE(SamePixels(img, Direct("Moved", false, 30, -10, 149, 29, 1280, 1280, 0xFFFFFF, 0, 0,
                                       0, 0, 0, 0, TEXTFLAG_RIGHT | TEXTFLAG_TOP, 0)));
}

TEST_F(VkmText, Failures)
{
    Load("");
    CVekPicture img;
    // Four lines have too few words, and the last names an id that has no record.
    const char* bad[] = {
        "textraw",
        "textraw Hi 0 0 10",
        "textraw Hi 0 0 10 10 Sans 640",
        "textallimgraw Hi 3 Sans 640 640",
        "text NOSUCHID 0 0 119 39 Sans 640 640",
    };
    for (const char* b : bad)
    {
        // A failed command still counts, so the result is 2 as for a good one, and only the empty
        // canvas shows the failure.
        EXPECT_EQ(Run(b, img), 2) << b;
        EXPECT_EQ(Inked(img), 0) << b;
    }
    // The id is recorded even when nothing drew.
    EXPECT_STREQ(m_deps.GetFirstTextID(), "NOSUCHID");
    // Without a font set every text command fails.
    EXPECT_EQ(Run("textraw Hi 0 0 119 39 Sans 1280 1280", img, false), 2);
    EXPECT_EQ(Inked(img), 0);
}

TEST_F(VkmText, RecordSettings)
{
    Load("[text]\nid=GREET\nval=Hello\nfont_color_red=300\nfont_color_green=0\nfont_opacity=511\n"
         "font_size_x=900\nxmin_abs=10\nxmax_rel=-5\nymin_rel=2\nhoriz_center=left\nword_wrap="
         "false\n"
         "[text]\nid=PLAIN\nval=Plain\n");
    CVekPicture img;
    EXPECT_EQ(Run("text GREET 0 0 119 39 Sans 1280 1280 1 2 3 40", img), 2);
    // The record changes the command's values: left becomes 10, right 119 - 5 = 114, top 0 + 2 =
    // 2. Red 300 keeps its low byte, 44 (0x2C), green becomes 0 and blue stays 3, giving 0x03002C;
    // opacity 511 becomes 255. Only the x size is replaced, so y stays 1280.
    EXPECT_TRUE(SamePixels(img, Direct("GREET", true, 10, 2, 114, 39, 900, 1280, 0x03002C, 255, 0,
                                       0, 0, 127, 0, TEXTFLAG_LEFT | TEXTFLAG_NOWRAP, 0)));
    EXPECT_GT(Inked(img), 10);
    EXPECT_EQ(Run("textallimg PLAIN -3 4 Sans 1280 1280", img), 2);
    EXPECT_TRUE(SamePixels(img, Direct("PLAIN", true, -3, 4, 116, 43, 1280, 1280, 0xFFFFFF, 85, 0,
                                       0, 0, 127, 0, 0, 0)));
    // Ids come back most recent first, across both runs.
    EXPECT_STREQ(m_deps.GetFirstTextID(), "PLAIN");
    EXPECT_STREQ(m_deps.GetNextTextID(), "GREET");
}

TEST_F(VkmText, ImageInsteadOfText)
{
    Load("[text]\nid=PIC\nval=unused\nimage=p.tga\nimage_adj_x=1\nimage_adj_y=-1\n"
         "[text]\nid=PICMID\nval=unused\nimage=p.tga\n"
         "[text]\nid=BADPIC\nval=unused\nimage=missing.tga\n");
    std::vector<unsigned> pic(6);
    // Six different non-black values, so a misplaced pixel is noticed and Inked counts every one.
    for (int i = 0; i < 6; ++i)
        pic[i] = 0x010101u * (unsigned)(i + 1); // 3 x 2
    m_src.Add("p.tga", VkmMakeTga(3, 2, pic));
    CVekPicture img;
    EXPECT_EQ(Run("text PIC 10 5 50 30 Sans 640 640 255 255 255 85 0 0 0 0 0 127 0 LEFT TOP", img),
              2);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(Px(img, 11 + i % 3, 4 + i / 3), pic[i]);
    EXPECT_EQ(Inked(img), 6);
    EXPECT_STREQ(m_deps.GetFirstImage(), "p.tga");
    // When the image is drawn instead, its name is recorded and the text id is not.
    EXPECT_EQ(m_deps.GetFirstTextID(), nullptr);

    // Centred: x = 10 + 40 / 2 - 3 / 2 = 29, y = 5 + 25 / 2 - 2 / 2 = 16.
    EXPECT_EQ(Run("text PICMID 10 5 50 30 Sans 640 640", img), 2);
    EXPECT_EQ(Px(img, 29, 16), pic[0]);
    EXPECT_EQ(Px(img, 31, 17), pic[5]);
    // RIGHT BOTTOM at the canvas edge: the picture's bottom-left part.
    EXPECT_EQ(
        Run("text PICMID 0 0 119 39 Sans 640 640 255 255 255 85 0 0 0 0 0 127 0 RIGHT BOTTOM", img),
        2);
    // The picture starts at x = 119 - 3 = 116 and y = 39 - 2 = 37, so its last pixel is at (118,
    // 38).
    EXPECT_EQ(Px(img, 116, 37), pic[0]);
    EXPECT_EQ(Px(img, 118, 38), pic[5]);
    EXPECT_EQ(
        Run("textallimg PICMID 118 0 Sans 640 640 255 255 255 85 0 0 0 0 0 127 0 LEFT TOP", img),
        2);
    EXPECT_EQ(Px(img, 118, 0), pic[0]);
    EXPECT_EQ(Px(img, 119, 1), pic[4]);
    // Starting at x = 118, the third column would fall on 120, off the canvas, so two columns of
    // two rows remain.
    EXPECT_EQ(Inked(img), 4);
    EXPECT_EQ(Run("text BADPIC 0 0 119 39 Sans 640 640", img), 2);
    // A missing image leaves the canvas empty; the record's text is not drawn in its place.
    EXPECT_EQ(Inked(img), 0);
}

TEST_F(VkmText, ScaleToFit)
{
    // The two defaults records disagree, and the first one counts: the textraw run below has no
    // record of its own and still shrinks.
    Load("[text_defaults]\nscale_font_to_fit_rect_enabled=true\n"
         "[text_defaults]\nscale_font_to_fit_rect_enabled=false\n"
         "[text]\nid=OFF\nval=Wide text here\nscale_font_to_fit_rect_enabled=false\n"
         "[text]\nid=BIG\nval=Wide text here\nscale_font_to_fit_rect_increment=128\n"
         "scale_font_to_fit_rect_min_font_size=640\n");
    CVekPicture img;
    // Too small for any size: ends at the minimum (64) and draws past the rectangle.
    EXPECT_EQ(Run("textraw \"Wide text here\" 0 0 2 2 Sans 1280 1280 255 255 255 0 0 0 0 0 0 0 0 "
                  "LEFT TOP",
                  img),
              2);
    EXPECT_TRUE(SamePixels(img, Direct("Wide text here", false, 0, 0, 2, 2, 64, 64, 0xFFFFFF, 0, 0,
                                       0, 0, 0, 0, TEXTFLAG_LEFT | TEXTFLAG_TOP, 0)));
    // A record switches it off.
    EXPECT_EQ(Run("text OFF 0 0 2 2 Sans 1280 1280 255 255 255 0 0 0 0 0 0 0 0 LEFT TOP", img), 2);
    EXPECT_TRUE(SamePixels(img, Direct("OFF", true, 0, 0, 2, 2, 1280, 1280, 0xFFFFFF, 0, 0, 0, 0, 0,
                                       0, TEXTFLAG_LEFT | TEXTFLAG_TOP, 0)));
    // Shrinks by the record's step until it fits: the final size fits, one step more did not.
    EXPECT_EQ(Run("text BIG 0 0 70 39 Sans 1280 1280", img), 2);
    // Finds the expected size independently, trying 1280, 1152, 1024 and so on, down to 640 at the
    // latest.
    int size = 1280;
    for (;; size -= 128)
    {
        // Set again on each pass, because the measuring call writes the text's bounds back into
        // these variables.
        int l = 0, t = 0, r = 70, b = 39;
        // With TEXTFLAG_BOUNDS and no picture the call only measures.
        ASSERT_TRUE(m_text.DrawByID((CVekPicture*)nullptr, "BIG", l, t, r, b, "Sans", size, size,
                                    0xFFFFFF, 85, 0, 0, 0, 127, 0, TEXTFLAG_BOUNDS, 0));
        if ((l >= 0 && t >= 0 && r <= 70 && b <= 39) || size <= 640)
            break;
    }
    // Makes sure at least one step was taken; otherwise the comparison would also pass with
    // scaling off.
    EXPECT_LT(size, 1280);
    EXPECT_TRUE(SamePixels(
        img, Direct("BIG", true, 0, 0, 70, 39, size, size, 0xFFFFFF, 85, 0, 0, 0, 127, 0, 0, 0)));
}
