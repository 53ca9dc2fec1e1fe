// CVekText: the font set from [font] records, line breaks, wrapping, layout,
// bounds, shadows, clipping and drawing by text id.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekStd/VekRezSource.h"
#include "tests/lib/VekFont/FontTestUtil.h"

namespace
{

// Lays out and draws short texts with CVekText and checks the bounds, the line count, the recorded
// lines and the pixels that come back. The fixture loads a set of fonts from an in-memory info
// store, and its helpers Bounds, Lines and InkWidth give the tests a layout without a target, the
// lines of a real draw, and a pixel width to build boxes from. Box widths come from measured text
// instead of fixed numbers, so wrapping cases follow the font in use. Handlers are kept by pointer
// in the fonts and the listener by the class, so a test that installs a local one removes it
// before it ends. Sizes are in 1/64 pixel: 20 * 64 is 20 pixels.
const int kSize = 20 * 64;
const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/";

// The records differ on purpose: Sans is the default though it comes second, with blanks and
// capitals around its value; Broken can load its alternate file alone; NoFile has nothing to load.
// The tests rely on these names and on Chars using the same font file as Sans.
std::string Records()
{
    std::string d = kDejaVu;
    return "[font]\nname=Bold\nfile=" + d +
           "DejaVuSans-Bold.ttf\n"
           "[font]\nname=Sans\nfile=" +
           d +
           "DejaVuSans.ttf\ndefault= TRUE \n"
           "[font]\nname=Chars\nfile=" +
           d +
           "DejaVuSans.ttf\nwrap_on_chars=true\n"
           "[font]\nname=Broken\nfile=/nonexistent.ttf\naltfile=" +
           d +
           "DejaVuSerif.ttf\naltname=Serif\n"
           "[font]\nname=NoFile\n"
           "[text]\nid=HELLO\nval=Hello there\n";
}

// Works on zero-terminated 32-bit text. The cast keeps the low byte alone, so the result is right
// for plain ASCII, which is what the tests record. A line stored as line feed, B comes out as
// "|B".
std::string ToUtf8(const uint32_t* s)
{
    std::string out;
    for (; *s; ++s)
        out += *s < 32 ? '|' : (char)*s; // breaks shown as '|'
    return out;
}

// Records the text of every line the font draws.
class LineRecorder : public CVekFontCustomCharHandler
{
public:
    // The handler is called per character, so index 0 picks the first call of a line and the line
    // is stored once. A text with a shadow goes through twice, which gives two entries for one
    // line.
    bool Draw(uint32_t& ch, int& index, int& penX, int& penY) override
    {
        if (index == 0)
        {
            lines.push_back(ToUtf8(m_pText));
            // The start position is kept beside the text, at the same index in both vectors, so
            // the shadow test can compare where the two passes begin.
            xs.push_back(m_nX);
        }
        return false;
    }
    std::vector<std::string> lines;
    std::vector<int> xs;
};

class TextTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string r = Records();
        // A fatal failure in SetUp makes the test framework skip the test body, so no test runs on
        // a set without fonts.
        ASSERT_TRUE(m_info.LoadFromBuf(r.c_str(), (long)r.size()));
        ASSERT_TRUE(m_text.Init(&m_info, nullptr, nullptr, true));
    }

    // Lays out only; returns the bounds in the rectangle.
    bool Bounds(const char* text, int rect[4], unsigned flags, int shadow = 0,
                const char* font = nullptr)
    {
        // Draw takes the rectangle by reference and writes the bounds over the box, so a caller
        // needs a fresh array for another layout of the same box. The shadow value serves as both
        // the horizontal and the vertical offset.
        return m_text.Draw(nullptr, nullptr, nullptr, text, rect[0], rect[1], rect[2], rect[3],
                           font, kSize, kSize, 0xFFFFFF, 255, shadow, shadow, 0, 255, 0,
                           flags | TEXTFLAG_BOUNDS, 0);
    }

    // Draws into a picture and records the lines drawn.
    std::vector<std::string> Lines(const char* text, int width, unsigned flags,
                                   const char* font = nullptr)
    {
        // The handler is set for all fonts by the null name, then taken out before this local
        // object dies; otherwise the fonts would go on calling a dead object in the next draw.
        LineRecorder rec;
        m_text.SetCustomCharHandler(&rec, nullptr);
        CVekPicture img;
        img.Init(300, 200, 24, 0);
        int l = 0, t = 0, r = width, b = 200;
        // The shadow offsets and shadow opacity are 0 here, and the tests count on one recorded
        // entry for a line.
        m_text.Draw(&img, text, l, t, r, b, font, kSize, kSize, 0xFFFFFF, 255, 0, 0, 0, 0, 0, flags,
                    0);
        m_text.SetCustomCharHandler(nullptr, nullptr);
        return rec.lines;
    }

    int InkWidth(const char* text)
    {
        // Measures with the default font at kSize, the font and size that Lines uses when no name
        // is given, so the result can serve as a box width there. EXPECT is used because the
        // ASSERT macros need a function that returns void.
        int l, t, r, b;
        EXPECT_TRUE(m_text.GetDefaultFont()->GetFont()->GetBoundingRect(
            text, l, t, r, b, kSize, kSize, 0, 0, FONTFLAG_TIGHT, 0));
        return r - l;
    }

    // The store is declared before the text object that holds a pointer to it. Members are
    // destroyed in reverse order, so the text object goes first and never outlives its store.
    CVekInfo m_info;
    CVekText m_text;
};

TEST_F(TextTest, BuildsTheSetFromFontRecords)
{
    // Stops the test here on null, since the next line calls through the pointer.
    ASSERT_NE(nullptr, m_text.GetDefaultFont());
    // The record says " TRUE " with blanks and capitals, so this also checks that the flag is read
    // without regard to either.
    EXPECT_STREQ("Sans", m_text.GetDefaultFont()->GetName());
    // The record's name is Bold; names are found whatever their case.
    EXPECT_NE(nullptr, m_text.GetFont("bold"));
    EXPECT_NE(nullptr, m_text.GetFont("SERIF")); // the alternate under its alternate name
    // The main file cannot be opened, so the entry was made from the alternate file and carries
    // the alternate name. Nothing is left under the record's own name.
    EXPECT_EQ(nullptr, m_text.GetFont("Broken"));
    EXPECT_EQ(nullptr, m_text.GetFont("NoFile"));
    EXPECT_EQ(nullptr, m_text.GetFont(nullptr));
    EXPECT_TRUE(m_text.GetFont("Chars")->WrapsOnChars());
    // Default records load first.
    EXPECT_STREQ("Sans", m_text.GetFirstFont()->GetName());
    // The set was filled by SetUp, and a second Init on it is refused.
    EXPECT_FALSE(m_text.Init(&m_info, nullptr, nullptr, true));

    // A missing font name falls back to the default font.
    int a[4] = {0, 0, 400, 0}, b[4] = {0, 0, 400, 0};
    ASSERT_TRUE(Bounds("Fallback", a, TEXTFLAG_TOP | TEXTFLAG_LEFT, 0, "NoSuchFont"));
    ASSERT_TRUE(Bounds("Fallback", b, TEXTFLAG_TOP | TEXTFLAG_LEFT, 0, "Sans"));
    // Both are local arrays, so sizeof covers all four integers of the bounds.
    EXPECT_EQ(0, std::memcmp(a, b, sizeof(a)));
    int c[4] = {0, 0, 400, 0};
    ASSERT_TRUE(Bounds("Fallback", c, TEXTFLAG_TOP | TEXTFLAG_LEFT, 0, "Bold"));
    // The counter-check: the name does change the result, so the equal bounds above come from the
    // fallback and not from a name that is ignored.
    EXPECT_GT(c[2], a[2]);
}

TEST(VekTextSet, DefaultRulesAndStores)
{
    std::string d = kDejaVu;
    // No default record: the first font loaded becomes the default.
    CVekInfo info;
    std::string r = "[font]\nname=One\nfile=" + d + "DejaVuSans.ttf\n[font]\nname=Two\nfile=" + d +
                    "DejaVuSans-Bold.ttf\n";
    ASSERT_TRUE(info.LoadFromBuf(r.c_str(), (long)r.size()));
    // The constructor takes the same arguments as Init. The last one, true, loads the fonts at
    // once; the sets below that pass false are filled by explicit calls.
    CVekText set(&info, nullptr, nullptr, true);
    ASSERT_NE(nullptr, set.GetDefaultFont());
    EXPECT_STREQ("One", set.GetDefaultFont()->GetName());

    // No store: nothing to load; a store without [font]: false; no font: draws fail.
    CVekText none;
    // Having no store is not an error for Init even when it is told to load.
    ASSERT_TRUE(none.Init(nullptr, nullptr, nullptr, true));
    EXPECT_TRUE(none.LoadFontsFromInfoFile(false));
    int rect[4] = {0, 0, 100, 100};
    // Text, size and box are all usable here, so the missing font is what makes the call fail.
    EXPECT_FALSE(none.Draw(nullptr, nullptr, nullptr, "x", rect[0], rect[1], rect[2], rect[3],
                           nullptr, kSize, kSize, 0, 255, 0, 0, 0, 0, 0, 0, 0));
    CVekInfo empty;
    // The length is given by hand: 7 for the section, 1 for its line feed, 3 for a=1 and 1 for the
    // last line feed make 12.
    ASSERT_TRUE(empty.LoadFromBuf("[other]\na=1\n", 12));
    // Loading is left out of the constructor so that the result of LoadFontsFromInfoFile can be
    // checked directly.
    CVekText noFonts(&empty, nullptr, nullptr, false);
    EXPECT_FALSE(noFonts.LoadFontsFromInfoFile(false));

    // System fonts come from the system folder; without a name the face names the entry.
    CVekText sys(nullptr, nullptr, "/usr/share/fonts/truetype/dejavu", false);
    // The third argument sends the bare file name to the system folder given to the constructor.
    // The null name lets the face's own family and style name the entry.
    CVekTextFont* e = sys.LoadFont("DejaVuSans-Bold.ttf", nullptr, true, 0, false, false, 3000);
    ASSERT_NE(nullptr, e);
    EXPECT_STREQ("DejaVu Sans Bold", e->GetName());
    // The same bare name without the system flag is not looked up in that folder, so no font is
    // found.
    EXPECT_EQ(nullptr, sys.LoadFont("DejaVuSans-Bold.ttf", nullptr, false, 0, true, false, 3000));
    EXPECT_EQ(nullptr, sys.LoadFont(nullptr, "x", false, 0, true, false, 3000));
    EXPECT_TRUE(sys.Term());
    // Term empties the set, so there is no first entry left to walk from.
    EXPECT_EQ(nullptr, sys.GetFirstFont());
}

// An archive over memory: one font item and one empty item.
class MemoryRez : public CVekRezSource
{
public:
    // Hands out a fresh malloc copy that belongs to the caller. Either output pointer may be null.
    // An empty item counts as found and gives null data with size 0, unlike an unknown name, which
    // returns false and leaves the outputs alone.
    bool Get(const char* name, void** data, long* size, char**, int*) override
    {
        const std::vector<unsigned char>* item = nullptr;
        if (std::strcmp(name, "fonts/sans.ttf") == 0)
            item = &m_font;
        else if (std::strcmp(name, "fonts/empty.ttf") == 0)
            item = &m_empty;
        if (!item)
            return false;
        // Counts found items, not misses, and counts before the outputs are looked at; the
        // expected totals of the test below depend on this.
        ++m_nGets;
        if (data)
        {
            *data = item->empty() ? nullptr : std::malloc(item->size());
            // Covers both an empty item and a failed allocation: nothing is copied into a null
            // pointer.
            if (*data)
                std::memcpy(*data, item->data(), item->size());
        }
        if (size)
            *size = (long)item->size();
        return true;
    }
    std::vector<unsigned char> m_font = tvtest::ReadBytes(TestFontPath());
    std::vector<unsigned char> m_empty;
    int m_nGets = 0;
};

TEST(VekTextSet, LoadsFontsThroughTheArchiveAccess)
{
    MemoryRez rez;
    // With no info store and no system folder, the archive is the source the fonts can come from
    // when the file flag is false.
    CVekText set(nullptr, &rez, nullptr, false);
    CVekTextFont* e = set.LoadFont("fonts/sans.ttf", "Arch", false, 0, false, false, 3000);
    ASSERT_NE(nullptr, e);
    // The entry keeps the item's bytes, because a font opened from memory goes on reading them
    // while it is in use.
    EXPECT_NE(nullptr, e->m_pFaceData);
    EXPECT_EQ(1, rez.m_nGets);
    // The item is found but has no bytes, so there is no font, yet the archive's count goes from 1
    // to 2.
    EXPECT_EQ(nullptr, set.LoadFont("fonts/empty.ttf", "Empty", false, 0, false, false, 3000));
    // A name the archive does not know fails without raising the count.
    EXPECT_EQ(nullptr, set.LoadFont("fonts/missing.ttf", "Missing", false, 0, false, false, 3000));
    // A font loaded from memory draws like the same font from its file.
    CVekText files(nullptr, nullptr, nullptr, false);
    // The fifth argument is true here: the font is opened from its path, and this set has no
    // archive to ask.
    ASSERT_NE(nullptr, files.LoadFont(TestFontPath(), "File", false, 0, true, false, 3000));
    int a[4] = {0, 0, 300, 100}, b[4] = {0, 0, 300, 100};
    // The entry was loaded as Arch and is asked for as arch, so the name's case is again ignored.
    ASSERT_TRUE(set.Draw(nullptr, nullptr, nullptr, "Same text", a[0], a[1], a[2], a[3], "arch",
                         kSize, kSize, 0, 255, 0, 0, 0, 0, 0, TEXTFLAG_BOUNDS, 0));
    ASSERT_TRUE(files.Draw(nullptr, nullptr, nullptr, "Same text", b[0], b[1], b[2], b[3], "file",
                           kSize, kSize, 0, 255, 0, 0, 0, 0, 0, TEXTFLAG_BOUNDS, 0));
    EXPECT_EQ(0, std::memcmp(a, b, sizeof(a)));
    // A second font of the same item shares its bytes, read once, and keeps
    // them when the first goes.
    CVekTextFont* twin = set.LoadFont("fonts/sans.ttf", "Twin", false, 0, false, false, 3000);
    ASSERT_NE(nullptr, twin);
    // One Get for the first font and one for the empty item make 2; the miss is not counted and
    // the twin added none.
    EXPECT_EQ(2, rez.m_nGets); // the font's item and the empty one
    EXPECT_EQ(e->m_pFaceData, twin->m_pFaceData);
    // Delete takes the entry out of the set and leaves the object to the caller, who must free it.
    // Without the first step the set would keep a pointer to a freed entry.
    set.Delete(e);
    delete e;
    int c[4] = {0, 0, 300, 100};
    // This layout reads the twin's font after the first entry is gone, so it shows that the shared
    // bytes outlive the entry that loaded them.
    ASSERT_TRUE(set.Draw(nullptr, nullptr, nullptr, "Same text", c[0], c[1], c[2], c[3], "twin",
                         kSize, kSize, 0, 255, 0, 0, 0, 0, 0, TEXTFLAG_BOUNDS, 0));
    EXPECT_EQ(0, std::memcmp(a, c, sizeof(a)));
}

TEST_F(TextTest, SplitsAtEachKindOfLineBreak)
{
    // CR LF and LF CR count as one break, two equal characters as two. The break belongs to the
    // line after it, so "A\r\n\r\nB" gives "A", "|" and "|B". A break at the very start opens no
    // extra line: "\nAB" is the single line "|AB". A break at the end does: "A\n" gives "A" and
    // "|".
    const struct
    {
        const char* text;
        int lines;
        const char* first;
        const char* last;
    } cases[] = {
        {"A\r\nB", 2, "A", "|B"},  {"A\n\rB", 2, "A", "|B"}, {"A\n\nB", 3, "A", "|B"},
        {"\nAB", 1, "|AB", "|AB"}, {"A\n", 2, "A", "|"},     {"A\r\n\r\nB", 3, "A", "|B"},
        {"A\rB\nC", 3, "A", "|C"}, {"\r\nA", 1, "|A", "|A"},
    };
    for (const auto& c : cases)
    {
        // The wide box and the no-wrap flag leave the breaks in the text as the one reason for a
        // new line.
        std::vector<std::string> lines =
            Lines(c.text, 300, TEXTFLAG_TOP | TEXTFLAG_LEFT | TEXTFLAG_NOWRAP);
        EXPECT_EQ(c.lines, m_text.GetLastNumLinesDrawn()) << c.text;
        // Must stop on a mismatch: front and back are undefined on an empty vector.
        ASSERT_EQ((size_t)c.lines, lines.size()) << c.text;
        EXPECT_EQ(c.first, lines.front()) << c.text;
        EXPECT_EQ(c.last, lines.back()) << c.text;
    }
    // A CR LF pair leaves the line feed as the break character.
    std::vector<CVekText::CLine> split;
    const uint32_t crlf[] = {'A', 13, 10, 'B', 0};
    // Calls the splitter without drawing, which shows the stored characters that ToUtf8 turns into
    // a bar.
    CVekText::SplitLines(crlf, split);
    ASSERT_EQ(2u, split.size());
    EXPECT_EQ(10u, split[1].m_Text[0]);
    // The length counts the break as well: line feed and B make 2, and the carriage return is
    // gone.
    EXPECT_EQ(2, split[1].m_nLength);
}

TEST_F(TextTest, TrailingBreakAddsAnEmptyLastLine)
{
    int one[4] = {0, 0, 300, 0}, two[4] = {0, 0, 300, 0};
    ASSERT_TRUE(Bounds("Ay", one, TEXTFLAG_TOP | TEXTFLAG_LEFT));
    ASSERT_TRUE(Bounds("Ay\n", two, TEXTFLAG_TOP | TEXTFLAG_LEFT));
    // The count belongs to the most recent layout, here the text with the break at its end.
    EXPECT_EQ(2, m_text.GetLastNumLinesDrawn());
    EXPECT_EQ(one[1], two[1]);
    EXPECT_EQ(one[0], two[0]);
    EXPECT_EQ(one[2], two[2]); // the empty line has no width
    // The line spacing is in 1/64 pixel while bounds are in pixels, hence the division by 64 in
    // the check below.
    CVekFont* f = m_text.GetDefaultFont()->GetFont();
    // The empty line counts with its whole line box below the first line.
    EXPECT_GE(two[3], one[3] + f->GetLineSpacing() / 64);

    // Drawing it works as well.
    CVekPicture img;
    img.Init(100, 100, 24, 0);
    int l = 0, t = 0, r = 100, b = 100;
    // The shadow is switched on so that both passes meet the line that has nothing in it but its
    // break.
    EXPECT_TRUE(m_text.Draw(&img, "Ay\n", l, t, r, b, nullptr, kSize, kSize, 0xFFFFFF, 255, 1, 1,
                            0x808080, 255, 0, 0, 0));
    EXPECT_GT(FindInk(img).count, 0);
}

TEST_F(TextTest, EmptyTextFailsWithBoundsAtTheirExtremes)
{
    int rect[4] = {0, 0, 100, 100};
    EXPECT_FALSE(Bounds("", rect, 0));
    // With no line to measure, the bounds come back inside out, left and top at the largest
    // integer, right and bottom at the smallest. A caller must look at the result before using
    // them, since right minus left would overflow.
    EXPECT_EQ(INT_MAX, rect[0]);
    EXPECT_EQ(INT_MAX, rect[1]);
    EXPECT_EQ(INT_MIN, rect[2]);
    EXPECT_EQ(INT_MIN, rect[3]);
    // A new box is needed, as the failed call above wrote its extremes into the old one.
    int r2[4] = {0, 0, 100, 100};
    EXPECT_FALSE(m_text.Draw(nullptr, nullptr, nullptr, nullptr, r2[0], r2[1], r2[2], r2[3],
                             nullptr, kSize, kSize, 0, 255, 0, 0, 0, 0, 0, 0, 0));
    // A zero size fails even though the text and the font are usable.
    EXPECT_FALSE(m_text.Draw(nullptr, nullptr, nullptr, "x", r2[0], r2[1], r2[2], r2[3], nullptr, 0,
                             0, 0, 255, 0, 0, 0, 0, 0, 0, 0));
    // The last byte announces a two-byte UTF-8 character, but the string ends there. The whole
    // text is refused, not just its damaged end.
    EXPECT_FALSE(m_text.Draw(nullptr, nullptr, nullptr, "bad \xC3", r2[0], r2[1], r2[2], r2[3],
                             nullptr, kSize, kSize, 0, 255, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(TextTest, WordWrapping)
{
    // A word wider than the box stays whole, runs past the edge and says so.
    int rect[4] = {0, 0, 20, 0};
    ASSERT_TRUE(Bounds("Supercalifragilistic", rect, TEXTFLAG_TOP | TEXTFLAG_LEFT));
    EXPECT_EQ(1, m_text.GetLastNumLinesDrawn());
    // The flag tells a caller that the text was laid out but is too wide; the call itself still
    // succeeds.
    EXPECT_TRUE(m_text.DidLastDrawExceedMaxX());
    EXPECT_GT(rect[2], 20);

    // Spaces at a cut are dropped; trailing spaces make no line of their own.
    int w = InkWidth("aaa") + 1;
    std::vector<std::string> lines = Lines("aaa   aaa   ", w, TEXTFLAG_TOP | TEXTFLAG_LEFT);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("aaa", lines[0]);
    EXPECT_EQ("aaa", lines[1]);
    // The blanks dropped at the cuts do not count as text past the edge either.
    EXPECT_FALSE(m_text.DidLastDrawExceedMaxX());

    // Without wrapping the line stays whole.
    lines = Lines("aaa bbb", w, TEXTFLAG_TOP | TEXTFLAG_LEFT | TEXTFLAG_NOWRAP);
    ASSERT_EQ(1u, lines.size());
    EXPECT_TRUE(m_text.DidLastDrawExceedMaxX());

    // A wide paragraph wraps at the last space that fits.
    lines = Lines("one two three four", InkWidth("one two") + 2, TEXTFLAG_TOP | TEXTFLAG_LEFT);
    // The box holds "one two" and 2 pixels more. The third word does not fit after it, and "three
    // four" is wider than the box, so the rest is cut once more and three lines result.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("one two", lines[0]);
    EXPECT_EQ("three", lines[1]);
    EXPECT_EQ("four", lines[2]);
}

// The words wrapping put on the last line, told by the text and its
// listener; a last line of the text's own, or cut by characters, counts 0.
TEST_F(TextTest, WordsOnAWrappedLastLine)
{
    struct Heard : CVekTextListener
    {
        // No layout gives -1, so this value means that the listener was not called.
        int words = -1;
        void OnTextDrawn(const VekTextDrawn& d) override { words = d.nWrappedLastWords; }
    } heard;
    // The listener is set on the class, not on one text object, so it stays in force for later
    // tests until it is set back to null.
    CVekText::SetListener(&heard);
    const unsigned kTopLeft = TEXTFLAG_TOP | TEXTFLAG_LEFT;
    // Worked cases: "aaa bbb ccc ddd" in a box for two words becomes "aaa bbb" and "ccc ddd",
    // which counts 2. "one two three\nfour" does wrap, but its last line comes from the text's own
    // break and counts 0.
    const struct
    {
        const char* text;
        int width;
        unsigned flags;
        int words;
    } cases[] = {
        {"one two three four", InkWidth("one two") + 2, kTopLeft, 1},
        {"one two three four", InkWidth("one two three") + 2, kTopLeft, 1},
        {"aaa bbb ccc ddd", InkWidth("aaa bbb") + 2, kTopLeft, 2},
        {"one", 280, kTopLeft, 0},
        {"one two\nthree", 280, kTopLeft, 0},
        {"one two three\nfour", InkWidth("one two") + 2, kTopLeft, 0},
        {"one two three", InkWidth("one") + 2, kTopLeft | TEXTFLAG_NOWRAP, 0},
        {"abcdefg", InkWidth("abcde"), kTopLeft | TEXTFLAG_WRAPCHARS, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // Reset before the draw, so a draw that reports nothing fails the check instead of passing
        // on the previous case's number.
        heard.words = -1;
        Lines(c.text, c.width, c.flags);
        EXPECT_EQ(c.words, m_text.GetLastWrappedLastWords());
        EXPECT_EQ(c.words, heard.words);
    }
    CVekText::SetListener(nullptr);
}

TEST_F(TextTest, CharacterWrappingLosesNoCharacter)
{
    int w = InkWidth("abcde");
    // Makes sure that the sixth letter really widens the text; if it did not, the cut after
    // "abcde" expected below would not be certain.
    ASSERT_LT(w, InkWidth("abcdef"));
    std::vector<std::string> lines =
        Lines("abcdefg", w, TEXTFLAG_TOP | TEXTFLAG_LEFT | TEXTFLAG_WRAPCHARS);
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("abcde", lines[0]);
    EXPECT_EQ("fg", lines[1]);
    // The font's own wrap-on-characters flag does the same.
    lines = Lines("abcdefg", w, TEXTFLAG_TOP | TEXTFLAG_LEFT, "Chars");
    // The width measured with the default font holds here too, because Chars and Sans name the
    // same font file.
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("fg", lines[1]);
    // Word mode leaves a run without spaces whole.
    lines = Lines("abcdefg", w, TEXTFLAG_TOP | TEXTFLAG_LEFT);
    // The box and the font file are unchanged, so the wrapping mode alone decides between one line
    // and two.
    ASSERT_EQ(1u, lines.size());
}

TEST_F(TextTest, ShadowWidensEveryLineAndDeepensTheBlock)
{
    int plain[4] = {0, 0, 300, 0}, shadow[4] = {0, 0, 300, 0};
    ASSERT_TRUE(Bounds("Hello\nWorld wide", plain, TEXTFLAG_TOP | TEXTFLAG_LEFT));
    // The same text and box with both shadow offsets at 2; the differences below are due to the
    // shadow.
    ASSERT_TRUE(Bounds("Hello\nWorld wide", shadow, TEXTFLAG_TOP | TEXTFLAG_LEFT, 2));
    EXPECT_EQ(plain[0], shadow[0]);
    EXPECT_EQ(plain[1], shadow[1]);
    EXPECT_EQ(plain[2] + 2, shadow[2]);
    // Two lines, but the height grows by 2 once: the shadow is added to the block, not to each
    // line's advance.
    EXPECT_EQ(plain[3] + 2, shadow[3]);

    // Right alignment moves each line left by the shadow.
    LineRecorder rec;
    m_text.SetCustomCharHandler(&rec, nullptr);
    CVekPicture img;
    img.Init(300, 100, 24, 0);
    int l = 0, t = 0, r = 200, b = 100;
    ASSERT_TRUE(m_text.Draw(&img, "Hi", l, t, r, b, nullptr, kSize, kSize, 0xFFFFFF, 255, 2, 2,
                            0x404040, 255, 0, TEXTFLAG_TOP | TEXTFLAG_RIGHT, 0));
    m_text.SetCustomCharHandler(nullptr, nullptr);
    ASSERT_EQ(2u, rec.xs.size()); // the shadow, then the text
    // The shadow's width is kept inside the box. If the ink of "Hi" were 20 pixels wide, the text
    // would start at 200 - 22 = 178 and its shadow at 180, so the shadow ends at the edge.
    EXPECT_EQ(200 - (InkWidth("Hi") + 2), rec.xs[1]);
    EXPECT_EQ(rec.xs[1] + 2, rec.xs[0]);
}

TEST_F(TextTest, VerticalAndHorizontalPlacement)
{
    // TEXTFLAG_TOP: the first ink row lies on the rectangle's top row.
    CVekPicture img;
    img.Init(300, 120, 24, 0);
    int l = 10, t = 12, r = 290, b = 110;
    ASSERT_TRUE(m_text.Draw(&img, "Hello", l, t, r, b, nullptr, kSize, kSize, 0xFFFFFF, 255, 0, 0,
                            0, 0, 0, TEXTFLAG_TOP | TEXTFLAG_LEFT, 0));
    Ink ink = FindInk(img);
    // The ink itself starts at row 12, with no gap for taller letters or accents above it.
    EXPECT_EQ(12, ink.top);
    EXPECT_EQ(10, ink.left);

    // Bounds without a target are the bounds drawing covers; nothing is drawn.
    int bounds[4] = {10, 12, 290, 110};
    ASSERT_TRUE(Bounds("Hello", bounds, TEXTFLAG_TOP | TEXTFLAG_LEFT));
    EXPECT_EQ(12, bounds[1]);
    EXPECT_EQ(10, bounds[0]);
    // The bounds may be slightly larger than the ink but not smaller, since anything drawn outside
    // them would be missed by a caller that sizes by them.
    EXPECT_GE(bounds[2], ink.right);
    EXPECT_GE(bounds[3], ink.bottom);
    EXPECT_LE(bounds[3], ink.bottom + 1);

    // A rectangle given backwards is used in order; bottom and centre placement.
    int fwd[4] = {0, 0, 200, 100}, back[4] = {200, 100, 0, 0};
    // Without placement flags the block is centred both ways, as the sums below check: a left and
    // right that add up to 200 have their middle at 100.
    ASSERT_TRUE(Bounds("Two\nlines", fwd, 0));
    ASSERT_TRUE(Bounds("Two\nlines", back, 0));
    EXPECT_EQ(0, std::memcmp(fwd, back, sizeof(fwd)));
    EXPECT_LE(std::abs((fwd[0] + fwd[2]) - 200), 1);
    // The small tolerances allow for halves lost when the free space is an odd number of pixels.
    EXPECT_LE(std::abs(fwd[1] + fwd[3] - 100), 2);
    int bottom[4] = {0, 0, 200, 100};
    ASSERT_TRUE(Bounds("Two\nlines", bottom, TEXTFLAG_BOTTOM | TEXTFLAG_RIGHT));
    EXPECT_EQ(100, bottom[3]);
    EXPECT_EQ(200, bottom[2]);

    // The block: (n - 1) line spacings from the first line's ink top to the
    // last line's ink bottom (the last line begins with its line feed).
    CVekFont* f = m_text.GetDefaultFont()->GetFont();
    int first[4], last[4];
    ASSERT_TRUE(f->GetBoundingRect("Two", first[0], first[1], first[2], first[3], kSize, kSize, 0,
                                   0, FONTFLAG_INKTOP | FONTFLAG_TIGHT, 0));
    // Measured with its line feed in front, because that is how the split hands the last line to
    // the font.
    ASSERT_TRUE(f->GetBoundingRect("\nlazy", last[0], last[1], last[2], last[3], kSize, kSize, 0, 0,
                                   FONTFLAG_INKTOP | FONTFLAG_TIGHT, 0));
    // The value 0 stands for centring. The block's height must be the same in all three
    // placements, while its position differs.
    for (unsigned vflag : {TEXTFLAG_TOP, TEXTFLAG_BOTTOM, 0u})
    {
        int block[4] = {0, 7, 200, 150};
        ASSERT_TRUE(m_text.Draw(nullptr, nullptr, nullptr, "Two\nx\nlazy", block[0], block[1],
                                block[2], block[3], nullptr, kSize, kSize, 0, 255, 0, 0, 0, 0, 30,
                                vflag | TEXTFLAG_BOUNDS, 0));
        EXPECT_EQ(3, m_text.GetLastNumLinesDrawn());
        // The spacing argument of 30 sets the advance: three lines make two steps, 60 pixels, plus
        // the last line's ink bottom less the first line's ink top.
        EXPECT_EQ(2 * 30 + last[3] - first[1], block[3] - block[1]) << vflag;
        if (vflag == TEXTFLAG_TOP)
            EXPECT_EQ(7, block[1]);
        else if (vflag == TEXTFLAG_BOTTOM)
            EXPECT_EQ(150, block[3]);
        else
            EXPECT_LE(std::abs(block[1] - 7 - (150 - block[3])), 1);
    }
}

TEST_F(TextTest, ExtremeRectanglesAndSpacingStayDefined)
{
    CVekPicture img;
    img.Init(40, 40, 24, 0);
    const unsigned flagSets[] = {0, TEXTFLAG_TOP | TEXTFLAG_RIGHT,
                                 TEXTFLAG_BOTTOM | TEXTFLAG_BOUNDS | TEXTFLAG_CLIP};
    for (unsigned flags : flagSets)
    {
        // The width of this box, INT_MAX - INT_MIN, does not fit in an int, and signed overflow is
        // undefined in C++. The layout therefore has to get through these values without plain int
        // arithmetic going over its range.
        int l = INT_MIN, t = INT_MIN, r = INT_MAX, b = INT_MAX;
        EXPECT_TRUE(m_text.Draw(&img, "Far\naway words", l, t, r, b, nullptr, kSize, kSize,
                                0xFFFFFF, 255, 64, 64, 0, 255, INT_MAX, flags, INT_MAX));
        // The second round turns the box round and takes the other sign for the shadow, the
        // spacing and the last argument.
        l = INT_MAX, t = INT_MAX, r = INT_MIN, b = INT_MIN;
        EXPECT_TRUE(m_text.Draw(&img, "Far\naway words", l, t, r, b, nullptr, kSize, kSize,
                                0xFFFFFF, 255, -64, -64, 0, 255, INT_MIN, flags, INT_MIN));
    }
}

TEST_F(TextTest, ClipsGlyphsToTheRectangle)
{
    CVekPicture img;
    img.Init(300, 60, 24, 0);
    int l = 5, t = 5, r = 60, b = 50;
    ASSERT_TRUE(m_text.Draw(&img, "Clipped at the edge", l, t, r, b, nullptr, kSize, kSize,
                            0xFFFFFF, 255, 0, 0, 0, 0, 0,
                            TEXTFLAG_TOP | TEXTFLAG_LEFT | TEXTFLAG_NOWRAP | TEXTFLAG_CLIP, 0));
    Ink ink = FindInk(img);
    // The ink reaches right up to the edge: the glyph that crosses it is cut there and not left
    // out as a whole.
    EXPECT_EQ(60, ink.right);
    // Clipping hides the rest of the line but does not change the report that it was too wide.
    EXPECT_TRUE(m_text.DidLastDrawExceedMaxX());
}

TEST_F(TextTest, DrawsByTextId)
{
    CVekPicture a, b;
    a.Init(200, 50, 24, 0);
    b.Init(200, 50, 24, 0);
    int r1[4] = {0, 0, 200, 50}, r2[4] = {0, 0, 200, 50};
    // The record's id is HELLO; blanks around the id and its case make no difference.
    ASSERT_TRUE(m_text.DrawByID(&a, "  hello ", r1[0], r1[1], r1[2], r1[3], nullptr, kSize, kSize,
                                0xFFFFFF, 255, 0, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(m_text.Draw(&b, "Hello there", r2[0], r2[1], r2[2], r2[3], nullptr, kSize, kSize,
                            0xFFFFFF, 255, 0, 0, 0, 0, 0, 0, 0));
    // Compares the whole pixel buffers, so the text found by its id must match the direct draw in
    // every byte. Both pictures have the same size and depth.
    EXPECT_EQ(0, std::memcmp(a.GetBits(), b.GetBits(), a.GetSize()));
    // An unknown id is a failure; the id itself is not drawn in place of the text.
    EXPECT_FALSE(m_text.DrawByID(&a, "NOSUCH", r1[0], r1[1], r1[2], r1[3], nullptr, kSize, kSize, 0,
                                 255, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_FALSE(m_text.DrawByID(&a, nullptr, r1[0], r1[1], r1[2], r1[3], nullptr, kSize, kSize, 0,
                                 255, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(TextTest, CustomCharHandlersPerFontOrForAll)
{
    CVekFontCustomCharHandler h;
    EXPECT_FALSE(m_text.SetCustomCharHandler(&h, "NoSuchFont"));
    EXPECT_TRUE(m_text.SetCustomCharHandler(&h, "bold"));
    EXPECT_EQ(&h, m_text.GetCustomCharHandler("Bold"));
    // Setting and asking treat a null name differently: set means all fonts, get means the first
    // entry. That entry is Sans, while the handler was put on Bold.
    EXPECT_EQ(nullptr, m_text.GetCustomCharHandler(nullptr)); // the first entry has none
    EXPECT_TRUE(m_text.SetCustomCharHandler(&h, nullptr));
    EXPECT_EQ(&h, m_text.GetCustomCharHandler(nullptr));
    EXPECT_EQ(nullptr, m_text.GetCustomCharHandler("NoSuchFont"));
    // The handler is a local of this test and the fixture's fonts outlive it, so it is taken out
    // here.
    m_text.SetCustomCharHandler(nullptr, nullptr);
}

} // namespace

// The listener hears each drawn text with its box and the extent of its ink;
// a layout without a target is not heard.
TEST_F(TextTest, ListenerHearsTheBoxAndTheInk)
{
    struct Heard : CVekTextListener
    {
        std::vector<VekTextDrawn> drawn;
        std::vector<std::string> texts;
        void OnTextDrawn(const VekTextDrawn& d) override
        {
            drawn.push_back(d);
            // Copies the characters into a string of its own, so the check after the loop does not
            // depend on how long the reported pointer stays valid.
            texts.push_back(d.pText);
        }
    } heard;
    CVekText::SetListener(&heard);
    int rect[4] = {0, 0, 300, 100};
    ASSERT_TRUE(Bounds("Hello", rect, TEXTFLAG_TOP));
    // Bounds passes no target, so the successful layout above must not have been reported.
    EXPECT_TRUE(heard.drawn.empty());
    const struct
    {
        const char* text;
        unsigned flags;
    } cases[] = {{"Hello", TEXTFLAG_TOP | TEXTFLAG_LEFT},
                 {"Wide text, two lines", TEXTFLAG_LINEBOX},
                 {"1", TEXTFLAG_RIGHT | TEXTFLAG_FACEBOX | TEXTFLAG_LINEBOX | TEXTFLAG_TOP}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // The records start afresh for each case, while the copied texts pile up; the last line of
        // the test reads the newest of them.
        heard.drawn.clear();
        CVekPicture img;
        img.Init(300, 120, 24, 0);
        int l = 20, t = 10, r = 120, b = 110;
        ASSERT_TRUE(m_text.Draw(&img, c.text, l, t, r, b, nullptr, kSize, kSize, 0xFFFFFF, 255, 0,
                                0, 0, 0, 0, c.flags, 0));
        // One report is expected for the whole call, not one for each line, and it must exist
        // before it is read below.
        ASSERT_EQ(1u, heard.drawn.size());
        const VekTextDrawn& d = heard.drawn[0];
        EXPECT_EQ(&img, d.pTarget);
        // The box is reported as it was given, apart from the extent of the ink, which is checked
        // next.
        EXPECT_EQ(20, d.nBoxLeft);
        EXPECT_EQ(110, d.nBoxBottom);
        // Within the glyphs' rounding (a face-box layout draws by faces).
        const Ink ink = FindInk(img);
        EXPECT_NEAR(ink.left, d.nLeft, 2);
        // The reported right and bottom lie one past the last inked pixel, hence the + 1.
        EXPECT_NEAR(ink.right + 1, d.nRight, 2);
        EXPECT_NEAR(ink.top, d.nTop, 2);
        EXPECT_NEAR(ink.bottom + 1, d.nBottom, 2);
    }
    CVekText::SetListener(nullptr);
    EXPECT_EQ("1", heard.texts.back());
}
