/*
 * Draws the parts a record's picture is made of onto a Canvas: texts, pasted pictures, framed
 * views of pictures made earlier, panels, houses and padlocks. DrawTexts, DrawPictures and
 * DrawViews walk numbered keys of the record, skip missing numbers and stop at the first bad value
 * with the reason in `err`, leaving on the canvas what was drawn before it. Words go through three
 * checks before they are drawn. Pictures come from files already claimed in the Context, so the
 * order of the records matters. SavePicture claims the archive name and writes the finished
 * canvas.
 */
#include "tools/tvtool/data/DataLook.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <strings.h>

#include "MacUtils/DDraw/DDrawPng.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekInfo/VekInfo.h"

namespace datagen
{

// Gives the first note of the list that stands in the text as a word of its own, or null. The
// pointer is to a literal, so it outlives the call.
const char* NoteOfTheMaking(const std::string& text)
{
    // Entries must be in lower case, since they are compared with the lowered text.
    static const char* const kNotes[] = {"sample", "copied", "dejavu",     "placeholder",
                                         "todo",   ".txt",   "no captions"};
    std::string low = text;
    for (char& ch : low)
        ch = (char)std::tolower((unsigned char)ch);
    for (const char* note : kNotes)
    {
        const std::string n = note;
        // Goes on after a rejected hit, so in "samples of a sample" the second one is still found.
        for (size_t at = low.find(n); at != std::string::npos; at = low.find(n, at + 1))
        {
            const size_t end = at + n.size();
            // A letter on either side rejects the hit, while digits and signs do not: "samples"
            // passes, "sample 2" is caught. A note starting with a dot may follow a letter, so
            // "readme.txt" is caught too.
            if ((n[0] == '.' || at == 0 || !std::isalpha((unsigned char)low[at - 1])) &&
                (end == low.size() || !std::isalpha((unsigned char)low[end])))
                return note;
        }
    }
    return nullptr;
}

// Gives the first entry of the table whose words the text holds, with the reason to show, or null.
// The table is static, so the pointer stays good.
const WrongWord* SaysWrongWord(const std::string& text)
{
    static const char* const kCorner =
        "the mayor stays in his corner of the screen: no line puts him somewhere in the town";
    static const char* const kOffer =
        "an owner takes an offer below the price only while enough other plots are for sale: "
        "how long his has been listed does not count";
    static const char* const kWindmill =
        "a Windmill keeps the player's houses from flooding; it does nothing for the farms";
    // Phrases must be in lower case. They may stop in mid-word: "landscap" catches both
    // "landscape" and "landscaping".
    static const WrongWord kWords[] = {
        {"landscap", "the house menu's button says GARDEN"},
        {"world map", "the screen of the towns is the globe: its title and the mayor say so"},
        {"tenants leave", "no tenant ever leaves: a damaged house pays no rent until repaired"},
        {"full rent", "a damaged house pays no rent at all until repaired, not a part of it"},
        {"i shall be on", kCorner},
        {"i will be at", kCorner},
        {"i will be out", kCorner},
        {"i will be among", kCorner},
        {"gold part", "the deadline meter's bar is green: only its expert-time mark is gold"},
        {"smoking", "the house plate calls that trouble Flooded, and the water crew mends it"},
        {"pests", "the house plate calls that trouble Flooded, and the water crew mends it"},
        {"storm damaged this", "a house's damage is plumbing, electrical, structural or pest "
                               "trouble, as its plate names it, never a storm"},
        {"construct building button", "the lot menu's button says BUILDING"},
        {"the construct button",
         "the lot menu's buttons say HOUSE, FARM, BUILDING: name the one pointed at"},
        {"for sale a while", kOffer},
        {"more easily after some time", kOffer},
        {"patience makes", kOffer},
        {"patient seller", kOffer},
        {"keen to sell", kOffer},
        {"helps the farms", kWindmill},
        {"farms nearby will do better", kWindmill},
        {"grinds the farms", kWindmill},
        {"get well much sooner", "an Apothecary keeps workers and farmers from falling sick; "
                                 "it does not speed a healing"},
    };
    std::string low = text;
    for (char& ch : low)
        ch = (char)std::tolower((unsigned char)ch);
    for (const WrongWord& w : kWords)
    {
        const size_t at = low.find(w.pWords);
        // Just the front needs a word boundary; the end is left open for the cut-off phrases.
        if (at != std::string::npos && (at == 0 || !std::isalpha((unsigned char)low[at - 1])))
            return &w;
    }
    return nullptr;
}

// Collects the names SaysRunTogether looks for; DrawTexts reads such a list from the context's
// `runTogether`.
std::vector<RunTogetherName> RunTogetherNames(CVekInfo& info)
{
    std::vector<RunTogetherName> names;
    if (CVekInfoType* strings = info.GetType("string"))
        for (CVekInfoElem* e = strings->GetFirstElem(); e; e = e->Next())
        {
            const std::string id = e->GetVal("ID", ""), name = e->GetVal("val", "");
            // rfind from position 0 is a "starts with" test. A name without a space has no
            // run-together form to look for.
            if (id.rfind("VIS_HOUSE_NAME_", 0) != 0 || name.find(' ') == std::string::npos)
                continue;
            std::string joined;
            for (char ch : name)
                if (ch != ' ')
                    joined += (char)std::tolower((unsigned char)ch);
            names.push_back({joined, name});
        }
    return names;
}

// The result points into `names`, so it is good only while that vector is unchanged.
const RunTogetherName* SaysRunTogether(const std::string& text,
                                       const std::vector<RunTogetherName>& names)
{
    std::string low = text;
    for (char& ch : low)
        ch = (char)std::tolower((unsigned char)ch);
    for (const RunTogetherName& n : names)
        for (size_t at = low.find(n.joined); at != std::string::npos;
             at = low.find(n.joined, at + 1))
        {
            const size_t end = at + n.joined.size();
            // Both ends need a boundary: "stonemason" is caught, "stonemasons" is not.
            if ((at == 0 || !std::isalpha((unsigned char)low[at - 1])) &&
                (end == low.size() || !std::isalpha((unsigned char)low[end])))
                return &n;
        }
    return nullptr;
}

namespace
{

// The box of the pixels a text drawn alone on the blank canvas covers; the
// canvas is blank again after.
bool InkBox(Canvas& scratch, TextInk* ink)
{
    std::vector<uint8_t> px;
    if (!scratch.Pixels(px))
        return false;
    // Starts inside out, so the first inked pixel sets all four sides. With no ink the box stays
    // that way, its right side left of its left side.
    ink->l = scratch.W(), ink->t = scratch.H(), ink->r = -1, ink->b = -1;
    for (int y = 0; y < scratch.H(); ++y)
        for (int x = 0; x < scratch.W(); ++x)
            if (px[((size_t)y * scratch.W() + x) * 4 + 3])
            {
                // Any alpha above zero counts as ink, soft edges included; the sides are
                // inclusive.
                ink->l = std::min(ink->l, x), ink->r = std::max(ink->r, x);
                ink->t = std::min(ink->t, y), ink->b = std::max(ink->b, y);
            }
    // The next text is measured on the same canvas and must not find this one's pixels.
    scratch.Fill(kKey);
    return true;
}

} // namespace

bool DrawTexts(const Record& r, Context& ctx, Canvas& c, Colour shadow, std::string& err,
               std::vector<TextInk>* inks)
{
    std::unique_ptr<Canvas> scratch;
    // The same size as the real canvas, so boxes measured here hold there. Without `inks` none is
    // made.
    if (inks)
        scratch.reset(new Canvas(*ctx.draw, c.W(), c.H()));
    // Texts are drawn in the order of their numbers, so a later one lies over an earlier one.
    for (int n = 1; n <= 39; ++n)
    {
        std::string key = "text" + std::to_string(n);
        const char* v = r.Find(key.c_str());
        if (!v)
            continue;
        // For example "Title 24 ink centre 10,10,200,40 Welcome": five fields parted by blanks,
        // then the rest of the line as the words, which may hold spaces themselves.
        std::istringstream in(v);
        std::string font, colour, align, box, words;
        int size = 0;
        in >> font >> size >> colour >> align >> box;
        std::getline(in, words);
        size_t first = words.find_first_not_of(' ');
        words = first == std::string::npos ? std::string() : words.substr(first);
        Record one;
        // A record with this one entry lets Record::Rects read the box.
        one.params.push_back({"box", box});
        std::vector<Rect> rects;
        Colour ink;
        // 0 stands for centre, and ~0u marks an unknown word for the check below.
        unsigned flags = 0;
        if (!strcasecmp(align.c_str(), "left"))
            flags = TEXTFLAG_LEFT;
        else if (!strcasecmp(align.c_str(), "right"))
            flags = TEXTFLAG_RIGHT;
        else if (!strcasecmp(align.c_str(), "topleft"))
            flags = TEXTFLAG_TOP | TEXTFLAG_LEFT;
        else if (!strcasecmp(align.c_str(), "top"))
            flags = TEXTFLAG_TOP;
        else if (strcasecmp(align.c_str(), "centre") != 0)
            flags = ~0u;
        // A missing field or missing words leave the stream failed, so this catches short values
        // as well. The reason Rects may give is replaced by the full form of the value.
        if (in.fail() || size < 4 || size > 400 || words.empty() || flags == ~0u ||
            !PaletteColour(colour, &ink) || !one.Rects("box", &rects, err) || rects.size() != 1)
        {
            err = key + " takes FONT SIZE COLOUR left|centre|right|top|topleft L,T,R,B TEXT";
            return false;
        }
        // The three checks run before drawing, so refused words never reach the canvas.
        if (const char* note = NoteOfTheMaking(words))
        {
            err = key + " speaks of the making, not of the game: \"" + note + "\"";
            return false;
        }
        if (const WrongWord* w = SaysWrongWord(words))
        {
            err = key + " says \"" + w->pWords + "\": " + w->pWhy;
            return false;
        }
        if (const RunTogetherName* n = SaysRunTogether(words, ctx.runTogether))
        {
            err = key + " says \"" + n->joined + "\" for the " + n->name;
            return false;
        }
        const Rect& b = rects[0];
        // Offset of the shadow in pixels: size 48 gets 3, size 24 gets 1, and below 20 there is no
        // shadow.
        const int off = size >= 40 ? 3 : (size >= 20 ? 1 : 0);
        if (!c.Text(*ctx.fonts, font.c_str(), size, ink, words, b.l, b.t, b.r, b.b, flags,
                    off ? &shadow : nullptr, off, off))
        {
            err = key + ": cannot draw with the font " + font;
            return false;
        }
        // A text wrapped to end on one word alone reads unfinished.
        if (ctx.fonts->GetLastWrappedLastWords() == 1)
        {
            err = key + " ends on a lone word: \"" + words + "\"";
            return false;
        }
        if (inks)
        {
            TextInk box{key, words, 0, 0, 0, 0};
            // Drawn with the same font, box, flags and shadow as on the real canvas, so the
            // measured ink includes the shadow.
            if (!scratch->Ok() ||
                !scratch->Text(*ctx.fonts, font.c_str(), size, ink, words, b.l, b.t, b.r, b.b,
                               flags, off ? &shadow : nullptr, off, off) ||
                !InkBox(*scratch, &box))
            {
                err = key + ": cannot measure its ink";
                return false;
            }
            inks->push_back(box);
        }
    }
    return true;
}

// A prefix test in any case; what follows "picture" in the key is not looked at.
bool HasPictures(const Record& r)
{
    for (const auto& p : r.params)
        if (!strncasecmp(p.first.c_str(), "picture", 7))
            return true;
    return false;
}

namespace
{

// Where the opaque pixels of a picture pasted as Canvas::Paste does land.
Rect PastedBounds(double cx, double cy, const std::vector<uint8_t>& px, int w, int h, int percent)
{
    // Starts inside out, as in InkBox. A picture with no opaque pixel ends with its left side
    // beyond its right, which DrawPictures tests for.
    Rect o{w, h, -1, -1};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (px[((size_t)y * w + x) * 4 + 3] >= 128)
                o = Rect{std::min(o.l, x), std::min(o.t, y), std::max(o.r, x), std::max(o.b, y)};
    const double f = percent / 100.0;
    // The scaled size is rounded first and then centred on the point, which gives the top left
    // corner.
    const double x0 = std::lround(cx - std::lround(w * f) / 2.0);
    const double y0 = std::lround(cy - std::lround(h * f) / 2.0);
    // Sides are inclusive, hence the + 1 before scaling and the - 1 after. An opaque 10 by 10
    // picture at 100,100 and 200 percent starts at 90 and ends at 90 + 10 * 2 - 1 = 109.
    return Rect{(int)(x0 + o.l * f), (int)(y0 + o.t * f), (int)(x0 + (o.r + 1) * f) - 1,
                (int)(y0 + (o.b + 1) * f) - 1};
}

} // namespace

// Pastes picture1 to picture39 in that order, each centred on its point. `tiles` may be empty;
// then nothing is checked for reaching out.
bool DrawPictures(const Record& r, Context& ctx, Canvas& c, std::string& err,
                  const std::vector<Rect>& tiles)
{
    for (int n = 1; n <= 39; ++n)
    {
        std::string key = "picture" + std::to_string(n);
        const char* v = r.Find(key.c_str());
        if (!v)
            continue;
        std::istringstream in(v);
        std::string path, at, file;
        in >> path >> at;
        Record one;
        one.params.push_back({"at", at});
        std::vector<int> xy;
        // Two numbers are the centre; an optional third is the percent, with 100 used when it is
        // left out.
        if (path.empty() || !one.Ints("at", 0, &xy, err) || xy.size() < 2 || xy.size() > 3 ||
            (xy.size() == 3 && (xy[2] < 5 || xy[2] > 400)))
        {
            err = key + " takes PATH X,Y[,PERCENT 5-400]";
            return false;
        }
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        // FileOf knows only claimed paths, so the picture must come from an earlier step of this
        // build. It also finds the name with the delay-load mark.
        if (!ctx.FileOf(path, &file) || !DDraw_ReadPng(file.c_str(), px, &w, &h))
        {
            err = key + ": " + path + " is not a picture made by the build";
            return false;
        }
        const int percent = xy.size() == 3 ? xy[2] : 100;
        const Rect o = PastedBounds(xy[0], xy[1], px, w, h, percent);
        // The tile that holds the picture's centre must hold its opaque pixels too. With a tile
        // 0,0-99,99, an opaque picture 20 wide centred at 95 covers 85 to 104 and is refused. A
        // centre outside the tiles is not checked.
        for (const Rect& t : tiles)
            if (xy[0] >= t.l && xy[0] <= t.r && xy[1] >= t.t && xy[1] <= t.b && o.l <= o.r &&
                (o.l < t.l || o.t < t.t || o.r > t.r || o.b > t.b))
            {
                // Eight numbers of at most 11 characters and 33 of fixed text make 121, so the
                // message fits.
                char sz[128];
                std::snprintf(sz, sizeof(sz), " reaches %d,%d-%d,%d, out of its tile %d,%d-%d,%d",
                              o.l, o.t, o.r, o.b, t.l, t.t, t.r, t.b);
                err = key + ": " + path + sz;
                return false;
            }
        c.Paste(xy[0], xy[1], px, w, h, percent);
    }
    return true;
}

bool LabelText(const std::string& label, Context& ctx, std::string* out, std::string& err,
               bool capitals)
{
    *out = label;
    // Plain labels, and a lone "@", come back as they are, without capitals.
    if (label.size() < 2 || label[0] != '@')
        return true;
    CVekInfo texts;
    // Read anew at each call from the output folder, so the language file must be there before a
    // label with "@" is used.
    texts.LoadFromFile((ctx.out + "info/lang-english.vkf").c_str());
    const char* text = texts.GetVal("string", "ID", label.c_str() + 1, "val", nullptr, true);
    if (!text || !*text)
    {
        err = "no text " + label.substr(1);
        return false;
    }
    *out = text;
    // Works on the copy in `*out`, byte by byte.
    if (capitals)
        for (char& ch : *out)
            ch = (char)std::toupper((unsigned char)ch);
    return true;
}

// Reads "size" as two numbers or takes the defaults. The limits apply to the defaults as well.
bool RecordSize(const Record& r, int defW, int defH, int* w, int* h, std::string& err)
{
    std::vector<int> s;
    if (!r.Ints("size", 2, &s, err))
        return false;
    *w = s.empty() ? defW : s[0];
    *h = s.empty() ? defH : s[1];
    if (*w < 1 || *h < 1 || *w > 2048 || *h > 2048)
    {
        err = "size must lie between 1,1 and 2048,2048";
        return false;
    }
    return true;
}

// Builds the base look and changes it for frames 2, 3 and 4; other numbers, 1 among them, keep the
// base.
ButtonLook FrameLook(Colour face, Colour ink, Colour bright, int frame, bool blank)
{
    ButtonLook b{face, ink, Shade(face, -50)};
    if (frame == 2)
    {
        b.face = Shade(face, -22);
        b.edge = Shade(face, -60);
        b.shift = 2;
    }
    else if (frame == 3)
    {
        // A light grey face with dark ink: greyed out, still read. A blank
        // face gets the game's light text: its grey stays dark.
        b.face = blank ? Shade(Grey(face), -20) : Shade(Grey(face), 30);
        // Ink and edge come from the grey face set just above, so the caller's ink has no part in
        // this frame.
        b.ink = Shade(b.face, -70);
        b.edge = Shade(b.face, -35);
    }
    else if (frame == 4)
        b.edge = bright; // the face stays: a lighter one let light labels fade
    return b;
}

// Paints the whole shape in the border colour, then the face inset by `thick` on top, so what
// stays visible is the border.
void Panel(Canvas& c, int l, int t, int r, int b, int radius, int thick, Colour border, Colour face)
{
    c.RoundRect(l, t, r, b, radius, border);
    // The inner radius shrinks by the border's width to keep the band even round the corners:
    // radius 8 and thickness 2 give 6. It stops at 0.
    c.RoundRect(l + thick, t + thick, r - thick, b - thick, radius > thick ? radius - thick : 0,
                face);
}

// `x` is the middle of the house and `base` the line its walls stand on; the other measures follow
// from `w`. Parts are painted back to front, so their order matters.
void House(Canvas& c, double x, double base, double w, int floors, Colour walls, Colour roof,
           bool worn)
{
    // With w 100, two floors and base 200, a floor is 42 high, the walls 84, their top lies at 116
    // and the roof's peak at 71.
    const double floorH = w * 0.42, wallH = floorH * floors, l = x - w / 2, r = x + w / 2;
    const double top = base - wallH, roofH = w * 0.45;
    Colour frame, glass, door;
    PaletteColour("ink", &frame);
    PaletteColour("sky", &glass);
    PaletteColour("darkwood", &door);
    // Chimney behind the roof, then the roof with its eaves over the walls.
    c.Rect((int)(r - w * 0.3), (int)(top - roofH * 0.9), (int)(r - w * 0.18), (int)top,
           Shade(roof, -30));
    // A slightly larger, darker roof goes first and shows as an outline round the one painted over
    // it.
    c.Polygon({{l - w * 0.08, top + 1}, {x, top - roofH}, {r + w * 0.08, top + 1}},
              Shade(roof, -35));
    c.Polygon({{l - w * 0.04, top}, {x, top - roofH + 3}, {r + w * 0.04, top}}, roof);
    c.Rect((int)l, (int)top, (int)r - 1, (int)base - 1, Shade(walls, -35));
    c.Rect((int)l + 1, (int)top + 1, (int)r - 2, (int)base - 1, walls);
    // A window to each side of the door on the ground floor, two above.
    const double win = w * 0.2;
    for (int f = 0; f < floors; ++f)
    {
        // Centres the window 0.55 of a floor above that floor's bottom line.
        const double cy = base - floorH * (f + 0.55);
        for (double cx : {l + w * 0.22, r - w * 0.22})
        {
            // On a single floor the door stands right of the centre, where this window would
            // overlap it.
            if (f == 0 && floors == 1 && cx > x)
                continue;
            // A worn house has its left ground-floor window filled in the door's colour, with a
            // slanting plank in place of the bars.
            const bool boarded = worn && f == 0 && cx < x;
            c.Rect((int)(cx - win / 2), (int)(cy - win / 2), (int)(cx + win / 2),
                   (int)(cy + win / 2), frame);
            c.Rect((int)(cx - win / 2) + 1, (int)(cy - win / 2) + 1, (int)(cx + win / 2) - 1,
                   (int)(cy + win / 2) - 1, boarded ? door : glass);
            if (!boarded)
            {
                c.Rect((int)cx, (int)(cy - win / 2), (int)cx, (int)(cy + win / 2), frame);
                c.Rect((int)(cx - win / 2), (int)cy, (int)(cx + win / 2), (int)cy, frame);
            }
            else
                c.Line(cx - win / 2, cy - win / 4, cx + win / 2, cy + win / 4, 2, frame);
        }
    }
    // The door, right of the centre on one floor, in the middle on more.
    const double dw = w * 0.2, dh = floorH * 0.62, dx = floors == 1 ? x + w * 0.18 : x;
    c.Rect((int)(dx - dw / 2), (int)(base - dh), (int)(dx + dw / 2), (int)base - 1, frame);
    c.Rect((int)(dx - dw / 2) + 1, (int)(base - dh) + 1, (int)(dx + dw / 2) - 1, (int)base - 1,
           door);
    if (worn)
    {
        // The wear goes on last, over finished walls and roof: a darker patch on the wall and a
        // dark hole in the roof.
        c.Rect((int)(l + w * 0.55), (int)(top + wallH * 0.2), (int)(l + w * 0.75),
               (int)(top + wallH * 0.35), Shade(walls, -20));
        c.Polygon({{x - w * 0.1, top - roofH * 0.45},
                   {x + w * 0.05, top - roofH * 0.55},
                   {x + w * 0.08, top - roofH * 0.35}},
                  Shade(roof, -50));
    }
}

// Copies a picture pixel by pixel with its top left corner at x,y. `dim` runs from 0, colours
// unchanged, to 1, pale grey alone. `px` must hold w * h * 4 bytes.
void Stamp(Canvas& c, int x, int y, const std::vector<uint8_t>& px, int w, int h, double dim)
{
    const double keep = 1.0 - dim;
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
        {
            const uint8_t* s = &px[((size_t)j * w + i) * 4];
            // Pixels less than half opaque are skipped, so what lies on the canvas shows there.
            if (s[3] < 128)
                continue;
            const double grey = 0.3 * s[0] + 0.59 * s[1] + 0.11 * s[2];
            // Squeezes the brightness into about 150 to 239, so dimmed parts turn pale and lose
            // contrast. Pure red at dim 0.55 has grey 76.5 and pale 176.8, and comes out as
            // 211,97,97.
            const double pale = 150 + grey * 0.35;
            Colour col;
            col.r = (uint8_t)(s[0] * keep + pale * dim);
            col.g = (uint8_t)(s[1] * keep + pale * dim);
            col.b = (uint8_t)(s[2] * keep + pale * dim);
            c.Rect(x + i, y + j, x + i, y + j, col);
        }
}

// Averages a block of source pixels for each new one. The result is either fully opaque or fully
// clear, with no half-clear edge.
std::vector<uint8_t> Shrink(const std::vector<uint8_t>& px, int w, int h, int nw, int nh)
{
    // Zeroed, so a pixel skipped below stays clear.
    std::vector<uint8_t> out((size_t)nw * nh * 4, 0);
    for (int j = 0; j < nh; ++j)
        for (int i = 0; i < nw; ++i)
        {
            // Blocks meet without gaps: 10 pixels to 4 gives 0-2, 2-5, 5-7 and 7-10, ends not
            // included. The max keeps a block at least one pixel wide when the new size is larger
            // than the old.
            const int x0 = i * w / nw, x1 = std::max(x0 + 1, (i + 1) * w / nw);
            const int y0 = j * h / nh, y1 = std::max(y0 + 1, (j + 1) * h / nh);
            double sum[3] = {0, 0, 0};
            int opaque = 0, all = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = x0; x < x1; ++x, ++all)
                {
                    const uint8_t* s = &px[((size_t)y * w + x) * 4];
                    if (s[3] < 128)
                        continue;
                    // Only opaque pixels enter the sum, so colours stored under clear ones do not
                    // tint the edges.
                    ++opaque;
                    for (int k = 0; k < 3; ++k)
                        sum[k] += s[k];
                }
            uint8_t* d = &out[((size_t)j * nw + i) * 4];
            // Blocks less than half opaque stay clear. As `all` is at least 1, passing this also
            // means `opaque` is not 0 for the division below.
            if (opaque * 2 < all)
                continue;
            for (int k = 0; k < 3; ++k)
                d[k] = (uint8_t)(sum[k] / opaque + 0.5);
            d[3] = 255;
        }
    return out;
}

// Centred on x,y and scaled by `size`: at 40 the body is 32 wide and 22 high, from y - 2 down to y
// + 20, with the arch above it.
void Padlock(Canvas& c, double x, double y, double size)
{
    Colour body, dark, shackle;
    PaletteColour("gold", &body);
    PaletteColour("ink", &dark);
    PaletteColour("slate", &shackle);
    const double bw = size * 0.8, bh = size * 0.55, top = y + size / 2 - bh;
    // The shackle: an arch of short strokes whose feet the body hides.
    const double rx = bw * 0.3, ry = size * 0.32, thick = std::max(1.5, size * 0.12);
    for (int k = 0; k < 12; ++k)
    {
        // Twelve strokes of 15 degrees each run from the left foot over the top to the right foot.
        const double a0 = 3.14159265 * k / 12, a1 = 3.14159265 * (k + 1) / 12;
        c.Line(x - rx * std::cos(a0), top - ry * std::sin(a0), x - rx * std::cos(a1),
               top - ry * std::sin(a1), thick, shackle);
    }
    // One pixel larger on each side than the body painted next, which leaves a dark outline.
    c.RoundRect((int)(x - bw / 2) - 1, (int)top - 1, (int)(x + bw / 2) + 1, (int)(top + bh) + 1, 2,
                dark);
    c.RoundRect((int)(x - bw / 2), (int)top, (int)(x + bw / 2), (int)(top + bh), 2, body);
    c.Rect((int)(x - bw / 2) + 2, (int)top + 1, (int)(x + bw / 2) - 2, (int)top + 2,
           Shade(body, 35));
    // The keyhole.
    c.Ellipse(x, top + bh * 0.42, size * 0.07 + 0.5, size * 0.07 + 0.5, dark);
    c.Rect((int)x, (int)(top + bh * 0.42), (int)x, (int)(top + bh * 0.75), dark);
}

// Draws view1 to view9, each an earlier picture scaled to its box inside a thin frame, dimmed or
// under a padlock if asked.
bool DrawViews(const Record& r, Context& ctx, Canvas& c, std::string& err)
{
    for (int n = 1; n <= 9; ++n)
    {
        std::string key = "view" + std::to_string(n);
        const char* v = r.Find(key.c_str());
        if (!v)
            continue;
        std::istringstream in(v);
        std::string path, box, word;
        in >> path >> box;
        bool dim = false, lock = false, bad = in.fail();
        // The words after the box may come in any order or be repeated; an unknown one spoils the
        // value.
        while (in >> word)
        {
            dim = dim || word == "dim";
            lock = lock || word == "lock";
            bad = bad || (word != "dim" && word != "lock");
        }
        Record one;
        one.params.push_back({"box", box});
        std::vector<Rect> rects;
        // Sides are inclusive, so a box is at least 5 by 5 and leaves 3 by 3 or more inside the
        // frame.
        if (bad || !one.Rects("box", &rects, err) || rects.size() != 1 ||
            rects[0].r < rects[0].l + 4 || rects[0].b < rects[0].t + 4)
        {
            err = key + " takes PATH L,T,R,B [dim] [lock]";
            return false;
        }
        // `written` holds upper-case paths, so the lookup needs the same form.
        std::string upper = path;
        for (char& ch : upper)
            ch = (char)std::toupper((unsigned char)ch);
        std::vector<uint8_t> px;
        int w = 0, h = 0;
        if (!ctx.written.count(upper) || !DDraw_ReadPng((ctx.out + path).c_str(), px, &w, &h))
        {
            err = key + ": " + path + " is not made yet (a manifest of an earlier name makes it)";
            return false;
        }
        const Rect& b = rects[0];
        Colour frame;
        PaletteColour("ink", &frame);
        // Fills the whole box. The picture then covers all but a one-pixel rim, and its clear
        // pixels show this colour.
        c.Rect(b.l, b.t, b.r, b.b, frame);
        // The box 10,10,60,40 is 51 by 31 pixels with its frame, so the picture inside becomes 49
        // by 29. Its proportions follow the box, not the source.
        const int nw = b.r - b.l - 1, nh = b.b - b.t - 1;
        Stamp(c, b.l + 1, b.t + 1, Shrink(px, w, h, nw, nh), nw, nh, dim ? 0.55 : 0);
        if (lock)
            Padlock(c, (b.l + b.r) / 2.0, (b.t + b.b) / 2.0, std::min(nw, nh) * 0.6);
    }
    return true;
}

// Claims first, because Claim works out the final file name and makes its folders. If writing then
// fails, the name stays claimed.
bool SavePicture(Canvas& c, Context& ctx, const std::string& path, std::string& err)
{
    std::string file;
    if (!ctx.Claim(path, &file, err))
        return false;
    if (!c.Ok() || !c.Save(file))
    {
        err = "cannot write " + file;
        return false;
    }
    return true;
}

std::string FramePath(const std::string& folder, int n)
{
    char name[16];
    // Frame 3 gives "03.png". The buffer holds any int: at most 11 characters, ".png" and the
    // closing zero make 16.
    std::snprintf(name, sizeof(name), "%02d.png", n);
    return folder + "/" + name;
}

void SoftGlow(Canvas& c, Colour col, double scale)
{
    for (int k = 0; k < 6; ++k)
    {
        // Paints from the largest ellipse to the smallest, at 6/6 down to 1/6 of `scale`, each 10
        // steps further in shade, so the rings build up towards the middle. At scale 1 the outer
        // one stops a pixel short of the canvas edge.
        const double f = (1.0 - k / 6.0) * scale;
        c.Ellipse(c.W() / 2.0, c.H() / 2.0, (c.W() / 2.0 - 1) * f, (c.H() / 2.0 - 1) * f,
                  Shade(col, 10 * k));
    }
}

} // namespace datagen
