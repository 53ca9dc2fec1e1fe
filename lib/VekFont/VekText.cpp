// CVekText: the font set and text layout.
#include "lib/VekFont/VekText.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekInfo/VekInfo.h"
#include "lib/VekStd/VekRezSource.h"
#include "lib/VekStd/VekString.h"

// Starts empty through the default constructor. Fonts come with Init or LoadFont, and static
// destruction runs Term.
CVekText g_VekText;

namespace
{

inline bool IsBreak(uint32_t ch)
{
    return ch == 10 || ch == 13;
}

// Saturates instead of wrapping: layout sums are kept in long long, and 3000000000 comes back as
// 2147483647.
inline int ToInt(long long v)
{
    return (int)std::min<long long>(std::max<long long>(v, INT_MIN), INT_MAX);
}

// A side still at its starting value for the min/max search means that no glyph touched the box.
bool BoxIsEmpty(int l, int t, int r, int b)
{
    return l == INT_MAX || t == INT_MAX || r == INT_MIN || b == INT_MIN;
}

// Measures a line; a line of control characters only (an empty line) gets the
// line box of the current size with no width.
bool MeasureLine(CVekFont* font, const uint32_t* text, int sizeX, int sizeY, unsigned flags,
                 int spacing, int box[4])
{
    int l, t, r, b;
    if (!font->GetBoundingRect(text, l, t, r, b, sizeX, sizeY, 0, 0, flags, spacing, nullptr,
                               nullptr))
        return false;
    if (BoxIsEmpty(l, t, r, b))
    {
        // Replaces the INT_MAX and INT_MIN marks, which would spoil later width and height sums.
        // GetHeight is in 64ths of a pixel, so 1280 gives a box 20 high.
        l = r = t = 0;
        b = font->GetHeight() / 64;
    }
    box[0] = l;
    box[1] = t;
    box[2] = r;
    box[3] = b;
    return true;
}

void SetBox(CVekText::CLine& line, const int box[4])
{
    line.m_nLeft = box[0];
    line.m_nTop = box[1];
    line.m_nRight = box[2];
    line.m_nBottom = box[3];
}

// A width equal to the limit still fits: a box from 3 to 103 fits in 100. The subtraction is done
// in long long because the edges can lie further apart than an int holds.
bool Fits(const int box[4], long long width)
{
    return (long long)box[2] - box[0] <= width;
}

// Runs of characters between spaces, tabs and line breaks.
int CountWords(const uint32_t* text)
{
    int n = 0;
    bool inWord = false;
    for (; *text; ++text)
    {
        const bool gap = *text == ' ' || *text == '\t' || IsBreak(*text);
        // Adds one at the first character of a run, so repeated gaps count nothing: "ab  cd" gives
        // 2.
        n += !gap && !inWord;
        inWord = !gap;
    }
    return n;
}

} // namespace

CVekTextFont::CVekTextFont()
    : m_pFont(nullptr), m_pName(nullptr), m_bOwnsName(0), m_pFaceData(nullptr), m_bWrapOnChars(0),
      m_nFaceSize(0)
{
    // Not in a list yet: LoadFont links the entry once its face has loaded.
    m_pNext = m_pPrev = nullptr;
}

CVekTextFont::~CVekTextFont()
{
    delete m_pFont; // the face goes before the bytes behind it
    delete[] m_pName;
    // Gives up this entry's share; the block is freed when the last entry using the same archive
    // item lets go of it.
    m_pFaceBytes.reset();
}

CVekText::CVekText()
    : m_pInfo(nullptr), m_pRez(nullptr), m_pDefaultFont(nullptr), m_pSystemFolder(nullptr),
      m_bInit(0), m_nLastLines(0), m_nLastWrappedWords(0), m_bLastExceeded(0)
{
}

CVekText::CVekText(CVekInfo* info, CVekRezSource* rez, const char* systemFolder, bool loadFonts)
    : CVekText()
{
    // The delegated constructor has already cleared the members. Init needs that, as it tests
    // m_bInit and deletes m_pSystemFolder.
    Init(info, rez, systemFolder, loadFonts);
}

CVekText::~CVekText()
{
    Term();
}

// Refuses a second call until Term has run. info and rez are kept as plain pointers and not
// deleted here or in Term, so they must outlive their use by this object.
bool CVekText::Init(CVekInfo* info, CVekRezSource* rez, const char* systemFolder, bool loadFonts)
{
    if (m_bInit)
        return false;
    m_pInfo = info;
    m_pRez = rez;
    m_pDefaultFont = nullptr;
    delete[] m_pSystemFolder;
    m_pSystemFolder = nullptr;
    if (systemFolder && systemFolder[0])
    {
        // LoadFont joins folder and file by plain concatenation, so the separator is added here:
        // "fonts" becomes "fonts/". With a null or empty folder m_pSystemFolder stays null, and
        // fonts marked as system are then looked up like the others.
        std::string folder = systemFolder;
        if (folder.back() != '/' && folder.back() != '\\')
            folder += '/';
        m_pSystemFolder = Vek_NewStringCopy(folder.c_str());
    }
    if (loadFonts)
    {
        // Default records go first, so the second pass picks a default font only when none of them
        // loaded. The results are ignored: an info file without font records does not fail Init.
        LoadFontsFromInfoFile(true);
        LoadFontsFromInfoFile(false);
    }
    m_nLastLines = 0;
    m_nLastWrappedWords = 0;
    m_bLastExceeded = 0;
    m_bInit = 1;
    return true;
}

bool CVekText::Term()
{
    if (!m_bInit)
        return true;
    // Delete takes the entry out of the list, and delete then frees it. The order matters because
    // the loop asks for the list's first entry again each time.
    while (CVekTextFont* e = GetFirstFont())
    {
        Delete(e);
        delete e;
    }
    delete[] m_pSystemFolder;
    m_pSystemFolder = nullptr;
    // Pointed at one of the entries just freed, or was null; the list is the owner.
    m_pDefaultFont = nullptr;
    m_nLastLines = 0;
    m_nLastWrappedWords = 0;
    m_bLastExceeded = 0;
    m_bInit = 0;
    return true;
}

// Loads the font records whose "default" value equals the argument. A font that fails to load does
// not change the result; false means that the info has no "font" type at all.
bool CVekText::LoadFontsFromInfoFile(bool defaults)
{
    if (!m_pInfo)
        return true;
    CVekInfoType* type = m_pInfo->GetType("font");
    if (!type)
        return false;
    for (CVekInfoElem* rec = type->GetFirstElem(); rec; rec = rec->Next())
    {
        const char* name = rec->GetVal("name", nullptr);
        const char* file = rec->GetVal("file", nullptr);
        int index = rec->GetValInt("index", 0);
        int gamma = rec->GetValInt("gamma", 3000);
        bool system = rec->GetValBool("system", false);
        bool isDefault = rec->GetValBool("default", false);
        bool wrapOnChars = rec->GetValBool("wrap_on_chars", false);
        // Each record with a file belongs to exactly one of the two passes. Without "file" a
        // record is skipped, even if it names an "altfile".
        if (!file || isDefault != defaults)
            continue;
        CVekTextFont* e = LoadFont(file, name, system, index, false, wrapOnChars, gamma);
        if (e)
        {
            // Among default records the last one that loads wins. In the other pass the first font
            // that loads is taken, and only if there is no default yet.
            if (isDefault || !m_pDefaultFont)
                m_pDefaultFont = e;
        }
        else if (!defaults)
        {
            const char* altFile = rec->GetVal("altfile", nullptr);
            if (altFile)
            {
                // Falls back to the record's main name, so GetFont finds the substitute under the
                // name callers already use.
                const char* altName = rec->GetVal("altname", name);
                bool altSystem = rec->GetValBool("altsystem", false);
                // The substitute keeps the record's face index and wrapping mode but takes the
                // standard gamma of 3000, not the record's own value.
                e = LoadFont(altFile, altName, altSystem, index, false, wrapOnChars, 3000);
                if (e && !m_pDefaultFont)
                    m_pDefaultFont = e;
            }
        }
    }
    return true;
}

// Opens a font and appends it to the list, which then owns it. On failure it returns null and
// leaves the list as it was.
CVekTextFont* CVekText::LoadFont(const char* file, const char* name, bool system, int index,
                                 bool fromFileSystem, bool wrapOnChars, int gamma)
{
    if (!file)
        return nullptr;
    // The system flag has an effect only when Init was given a folder; otherwise the file name is
    // used as it stands.
    const bool useFolder = system && m_pSystemFolder;
    std::string path = useFolder ? std::string(m_pSystemFolder) + file : std::string(file);

    CVekTextFont* e = new (std::nothrow) CVekTextFont;
    if (!e)
        return nullptr;
    e->m_pFont = new (std::nothrow) CVekFont;
    if (!e->m_pFont)
    {
        delete e;
        return nullptr;
    }
    bool ok;
    // A path in the system folder is read from disk even when there is an archive source, since it
    // is no archive item name.
    if (fromFileSystem || !m_pRez || useFolder)
        ok = e->m_pFont->Load(path.c_str(), index, gamma);
    else
    {
        // Fonts of one archive item share its bytes (the faces only read them).
        const CVekTextFont* same = GetFirstFont();
        // Looks for an entry that already holds this item's bytes; the name must match exactly.
        // Fonts loaded from disk have no m_pFaceBytes and are passed over.
        while (same && !(same->m_pFaceBytes && same->m_sFaceItem == file))
            same = same->Next();
        long size = -1;
        if (same)
        {
            e->m_pFaceBytes = same->m_pFaceBytes;
            size = same->m_nFaceSize;
            ok = true;
        }
        else
        {
            void* data = nullptr;
            ok = m_pRez->Get(file, &data, &size, nullptr, nullptr);
            // Wrapped before the result is checked, so a block handed over by a failing Get is
            // released as well. The deleter is std::free, so the source must allocate with malloc.
            if (data)
                e->m_pFaceBytes.reset((unsigned char*)data, [](unsigned char* p) { std::free(p); });
            ok = ok && data && size > 0;
        }
        // The face reads from these bytes for as long as it is open, so the entry holds them
        // beside the font. Item name and size are what a later LoadFont of the same item matches
        // and reuses.
        e->m_pFaceData = e->m_pFaceBytes.get();
        e->m_sFaceItem = file;
        e->m_nFaceSize = size;
        ok = ok && e->m_pFont->Load(e->m_pFaceData, size, index, gamma);
    }
    // The entry is not linked yet and its destructor copes with null members, so deleting it
    // undoes everything, including its share of the bytes.
    if (!ok)
    {
        delete e;
        return nullptr;
    }

    // Without a given name the entry is called by family and style, such as "Sans Bold". If the
    // face has no family name either, m_pName stays null and GetFont cannot find the entry.
    if (name)
        e->m_pName = Vek_NewStringCopy(name);
    else if (const char* family = e->m_pFont->GetFamilyName())
    {
        std::string composed = family;
        const char* style = e->m_pFont->GetStyleName();
        if (style && style[0])
            composed += std::string(" ") + style;
        e->m_pName = Vek_NewStringCopy(composed.c_str());
    }
    e->m_bOwnsName = 1;
    e->m_bWrapOnChars = wrapOnChars ? 1 : 0;
    InsertLast(e);
    return e;
}

// Case does not matter, and of several fonts with one name the first loaded is returned.
CVekTextFont* CVekText::GetFont(const char* name)
{
    if (!name)
        return nullptr;
    for (CVekTextFont* e = GetFirstFont(); e; e = e->Next())
        if (e->m_pName && _stricmp(e->m_pName, name) == 0)
            return e;
    return nullptr;
}

// With a name, sets the handler on the first font of that name, or returns false and changes
// nothing. With null, every font gets the same handler. CVekFont::Draw writes the state of the
// current line into the handler, so a shared one describes the latest line drawn.
bool CVekText::SetCustomCharHandler(CVekFontCustomCharHandler* handler, const char* fontName)
{
    if (fontName)
    {
        CVekTextFont* e = GetFont(fontName);
        if (!e)
            return false;
        e->m_pFont->SetCustomCharHandler(handler);
        return true;
    }
    for (CVekTextFont* e = GetFirstFont(); e; e = e->Next())
        e->m_pFont->SetCustomCharHandler(handler);
    return true;
}

CVekFontCustomCharHandler* CVekText::GetCustomCharHandler(const char* fontName)
{
    // With no name the first font answers for all, which holds after SetCustomCharHandler was
    // called with a null name.
    CVekTextFont* e = fontName ? GetFont(fontName) : GetFirstFont();
    return e ? e->m_pFont->GetCustomCharHandler() : nullptr;
}

// Cuts the text at line breaks. The break character is kept as the first character of the line
// after it, where the font draws nothing for it: "A\n\nB" gives "A", "\n" and "\nB", the middle
// one being the empty line.
void CVekText::SplitLines(const uint32_t* text, std::vector<CLine>& lines)
{
    lines.clear();
    if (!text || !text[0])
        return;
    std::vector<uint32_t> cur;
    auto finish = [&]()
    {
        CLine line;
        // The length leaves out the closing zero, which the font's functions need to find the end
        // of the text.
        line.m_nLength = (int)cur.size();
        line.m_Text = cur;
        line.m_Text.push_back(0);
        lines.push_back(std::move(line));
        cur.clear();
    };
    for (int i = 0; text[i]; ++i)
    {
        uint32_t ch = text[i];
        if (IsBreak(ch))
        {
            // CR LF and LF CR make one break: the first of the pair is dropped
            // and the second, taken as the break, pairs with nothing further.
            uint32_t next = text[i + 1];
            if (IsBreak(next) && next != ch)
                ch = text[++i];
            // A break at the very start has no line before it to close, so "\nA" is a single line.
            if (!cur.empty())
                finish();
        }
        cur.push_back(ch);
    }
    // There is a last line to close here in every case, because each character, break or not, is
    // put into cur after any finish.
    finish();
}

// One listener for all CVekText objects; null means that nobody is told.
CVekTextListener* CVekText::s_pListener = nullptr;

// Splits the text into lines, wraps them to the box width, lays them out, tells the listener and
// draws. With all three targets null it only measures. With TEXTFLAG_BOUNDS the four edges are
// overwritten by the area of the text; without it they come back unchanged.
bool CVekText::Draw(CVekPicture* image, OpaqueGrafPtr port, CDirectSurf* surf, const char* text,
                    int& left, int& top, int& right, int& bottom, const char* fontName, int sizeX,
                    int sizeY, unsigned long colour, unsigned char opacity, int shadowX,
                    int shadowY, unsigned long shadowColour, unsigned char shadowOpacity,
                    int lineSpacing, unsigned flags, int spacing)
{
    if (!text || (sizeX == 0 && sizeY == 0))
        return false;
    // Working copies, since the caller's edges may be reset just below. From here on l, t, r and b
    // are the box asked for, later put in order.
    int l = left, t = top, r = right, b = bottom;
    if (flags & TEXTFLAG_BOUNDS)
    {
        left = top = INT_MAX;
        right = bottom = INT_MIN;
    }
    m_bLastExceeded = 0;
    CVekTextFont* entry = fontName ? GetFont(fontName) : nullptr;
    // An unknown name is treated like a null one: the default font is used.
    if (!entry)
        entry = m_pDefaultFont;
    if (!entry)
        return false;
    CVekFont* font = entry->m_pFont;
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    const long long width = (long long)r - l;
    m_nLastLines = 0;
    m_nLastWrappedWords = 0;

    uint32_t* wide = CVekFont::ConvertUTF8ToUTF32(text, nullptr);
    if (!wide)
        return false;
    std::vector<CLine> lines;
    SplitLines(wide, lines);
    delete[] wide;

    // Wrapping.
    const bool charMode = entry->m_bWrapOnChars || (flags & TEXTFLAG_WRAPCHARS);
    const unsigned measureFlags = (flags & TEXTFLAG_FACEBOX) ? 0u : FONTFLAG_TIGHT;
    std::vector<uint32_t> part;
    // The rest of a wrapped line is inserted right after it and handled by the next turn, so one
    // pass wraps everything. It ends because each cut leaves at least one character behind.
    for (size_t i = 0; i < lines.size(); ++i)
    {
        CLine& line = lines[i];
        int box[4] = {0, 0, 0, 0};
        bool measured =
            MeasureLine(font, line.m_Text.data(), sizeX, sizeY, measureFlags, spacing, box);
        if (measured)
            SetBox(line, box);
        // A line that cannot be measured is kept unwrapped.
        if (!measured || (flags & TEXTFLAG_NOWRAP) || Fits(box, width))
            continue;

        const std::vector<uint32_t>& s = line.m_Text;
        int end = line.m_nLength, cut = 0;
        int partBox[4] = {box[0], box[1], box[2], box[3]};
        // The line breaks at the longest prefix, cut at a break point, that
        // fits. A tight box is the union of the glyphs' boxes, so it only grows
        // with the prefix: halving finds that prefix with few measurements (a
        // long text in a narrow box would otherwise measure every prefix).
        bool searched = false;
        if (measureFlags & FONTFLAG_TIGHT)
        {
            std::vector<int> cuts; // longest first
            // Position 0 is left out so that a cut line keeps something, and the full length
            // because it is known not to fit. In word mode the prefix ends just before the space
            // at c.
            for (int c = line.m_nLength - 1; c > 0; --c)
                if (charMode || s[(size_t)c] == ' ')
                    cuts.push_back(c);
            size_t lo = 0, hi = cuts.size();
            searched = true;
            // Finds the first entry of cuts that fits. With cuts 20, 15, 9, 4 and room for 9, it
            // measures 9 (fits, hi = 2) and 15 (too wide, lo = 2), and stops at 9. partBox was
            // last written for the entry at hi, so it belongs to the cut chosen.
            while (lo < hi)
            {
                const size_t mid = lo + (hi - lo) / 2;
                part.assign(s.begin(), s.begin() + cuts[mid]);
                part.push_back(0);
                int pb[4];
                if (!MeasureLine(font, part.data(), sizeX, sizeY, measureFlags, spacing, pb))
                {
                    searched = false; // measured one by one below
                    break;
                }
                if (Fits(pb, width))
                {
                    hi = mid;
                    std::copy(pb, pb + 4, partBox);
                }
                else
                    lo = mid + 1;
            }
            if (searched)
                cut = lo < cuts.size() ? cuts[lo] : 0;
            else
                std::copy(box, box + 4, partBox);
        }
        // Used for face boxes and after a failed measurement: tries the break points from the end
        // backwards. For "aa bb cc" the prefixes are "aa bb", then "aa", and then cut reaches 0.
        for (; !searched;)
        {
            cut = end - 1;
            if (!charMode)
                while (cut > 0 && s[(size_t)cut] != ' ')
                    --cut;
            if (cut <= 0)
            {
                cut = 0;
                break;
            }
            part.assign(s.begin(), s.begin() + cut);
            part.push_back(0);
            int pb[4];
            if (!MeasureLine(font, part.data(), sizeX, sizeY, measureFlags, spacing, pb))
                break;
            std::copy(pb, pb + 4, partBox);
            if (Fits(partBox, width))
                break;
            end = cut;
        }
        // Not even the shortest prefix fits, so the line is left to run over the box.
        if (cut == 0)
            continue; // the whole line stays, with its own box

        int restStart = cut;
        if (!charMode)
        {
            // The space at the cut and those following it are dropped, so the next line starts
            // with a word. When wrapping on characters nothing is dropped and the rest starts at
            // the cut itself.
            restStart = cut + 1;
            while (restStart < line.m_nLength && s[(size_t)restStart] == ' ')
                ++restStart;
        }
        CLine rest;
        // Marks a line made by word wrapping; m_nLastWrappedWords depends on it after the loop.
        rest.m_bWrapped = !charMode;
        if (restStart < line.m_nLength)
        {
            // The rest is copied out before line.m_Text is shortened, because s refers to that
            // same vector.
            rest.m_Text.assign(s.begin() + restStart, s.begin() + line.m_nLength);
            rest.m_Text.push_back(0);
            rest.m_nLength = line.m_nLength - restStart;
        }
        line.m_Text.resize((size_t)cut);
        line.m_Text.push_back(0);
        line.m_nLength = cut;
        SetBox(line, partBox);
        // Must come last: the insertion can move the elements, after which line and s are no
        // longer valid. If only spaces followed the cut, there is no rest to insert.
        if (rest.m_nLength > 0)
            lines.insert(lines.begin() + (long)i + 1, std::move(rest));
    }
    m_nLastLines = (int)lines.size();
    // Counted only when the last line came from word wrapping, else it stays 0. A value of 1 means
    // a single word left alone on the last line.
    if (!lines.empty() && lines.back().m_bWrapped)
        m_nLastWrappedWords = CountWords(lines.back().m_Text.data());

    // lineSpacing is in whole pixels, and 0 asks for the font's own, which is in 64ths: 1536 gives
    // 24. These getters take no size, so they answer for the one the measuring above left in the
    // font.
    const int g = lineSpacing ? lineSpacing : font->GetLineSpacing() / 64;
    const int lineHeight = font->GetHeight() / 64;
    if (lines.empty())
        return false;

    // Flags for measuring the first and last line again. With TEXTFLAG_LINEBOX they equal
    // measureFlags, so the corrections taken from firstP and lastP below come to nothing.
    const unsigned primedFlags = ((flags & TEXTFLAG_LINEBOX) ? 0u : FONTFLAG_INKTOP) |
                                 ((flags & TEXTFLAG_FACEBOX) ? 0u : FONTFLAG_TIGHT);
    const CLine& first = lines.front();
    const CLine& last = lines.back();
    int firstP[4], lastP[4];
    if (!MeasureLine(font, first.m_Text.data(), sizeX, sizeY, primedFlags, spacing, firstP))
        return false;
    if (lines.size() == 1)
        std::copy(firstP, firstP + 4, lastP);
    else if (!MeasureLine(font, last.m_Text.data(), sizeX, sizeY, primedFlags, spacing, lastP))
        return false;

    // Vertical layout.
    const long long n = (long long)lines.size();
    const long long total =
        (n - 1) * g + lineHeight - ((long long)last.m_nBottom - lastP[3]) + shadowY;
    long long y0;
    // y0 is the y of the first line. TEXTFLAG_TOP wins over TEXTFLAG_BOTTOM, and without either
    // the block is centred with equal gaps. In a box 100 high, with total 40 and firstP[1] -
    // m_nTop = -6, y0 is t + 33, so the block runs from t + 27 to t + 73.
    if (flags & TEXTFLAG_TOP)
        y0 = (long long)t + first.m_nTop - firstP[1];
    else if (flags & TEXTFLAG_BOTTOM)
        y0 = (long long)b - total;
    else
        y0 = (long long)t + ((long long)b - t - total - ((long long)firstP[1] - first.m_nTop)) / 2;
    if (flags & TEXTFLAG_BOUNDS)
    {
        top = ToInt(y0 + firstP[1] - first.m_nTop);
        bottom = ToInt(y0 + total);
    }

    // Horizontal placement.
    std::vector<int> xs(lines.size()), ys(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        const CLine& line = lines[i];
        long long y = y0 + (long long)i * g;
        long long w = (long long)line.m_nRight - line.m_nLeft + shadowX;
        long long x;
        // The width includes the shadow offset. TEXTFLAG_LEFT wins over TEXTFLAG_RIGHT, and
        // neither means centred: a line of 60 in a box of 100 starts 20 from the left.
        if (flags & TEXTFLAG_LEFT)
            x = l;
        else if (flags & TEXTFLAG_RIGHT)
            x = r - w;
        else
            x = l + ((long long)r - l - w) / 2;
        if (flags & TEXTFLAG_BOUNDS)
        {
            left = std::min(left, ToInt(x));
            right = std::max(right, ToInt(x + w));
        }
        // One line past the right edge is enough. The left edge is not tested, so a right-aligned
        // line, which ends at r, does not count.
        if (x + w > r)
            m_bLastExceeded = 1;
        xs[i] = ToInt(x);
        ys[i] = ToInt(y);
    }

    // Calls that only measure are not reported. The listener is called before anything is drawn.
    if (s_pListener && (image || port || surf))
    {
        // The lines' ink, whatever box the layout used.
        const unsigned inkFlags = FONTFLAG_INKTOP | FONTFLAG_TIGHT;
        int firstI[4], lastI[4];
        if (!MeasureLine(font, first.m_Text.data(), sizeX, sizeY, inkFlags, spacing, firstI))
            std::copy(firstP, firstP + 4, firstI);
        if (!MeasureLine(font, last.m_Text.data(), sizeX, sizeY, inkFlags, spacing, lastI))
            std::copy(lastP, lastP + 4, lastI);
        // The same sum as total, but with the last line's ink bottom, so it also holds for
        // line-box and face-box layouts.
        const long long inkBottom =
            y0 + (n - 1) * g + lineHeight - ((long long)last.m_nBottom - lastI[3]) + shadowY;
        VekTextDrawn d = {surf    ? (const void*)surf
                          : image ? (const void*)image
                                  : (const void*)port,
                          text,
                          l,
                          t,
                          r,
                          b,
                          INT_MAX,
                          ToInt(y0 + firstI[1] - first.m_nTop),
                          INT_MIN,
                          ToInt(inkBottom),
                          flags,
                          colour,
                          opacity,
                          m_nLastWrappedWords};
        for (size_t i = 0; i < lines.size(); ++i)
        {
            // A face-box layout places lines by their faces; the ink is inside.
            const CLine& line = lines[i];
            const int face[4] = {line.m_nLeft, line.m_nTop, line.m_nRight, line.m_nBottom};
            int ink[4] = {face[0], face[1], face[2], face[3]};
            // Without TEXTFLAG_FACEBOX the line's own box is already the tight one and needs no
            // second measurement.
            if ((flags & TEXTFLAG_FACEBOX) &&
                !MeasureLine(font, line.m_Text.data(), sizeX, sizeY, FONTFLAG_TIGHT, spacing, ink))
                std::copy(face, face + 4, ink);
            // xs is where the left side of the layout box goes, so the ink is shifted by its
            // distance from that side: xs 50, box left -2 and ink left 1 give 53.
            d.nLeft = std::min(d.nLeft, ToInt((long long)xs[i] + ink[0] - line.m_nLeft));
            d.nRight =
                std::max(d.nRight, ToInt((long long)xs[i] + ink[2] - line.m_nLeft + shadowX));
        }
        s_pListener->OnTextDrawn(d);
    }
    if (image || port || surf)
    {
        // The full int range means no clipping. The font treats these edges as inclusive, so
        // column r and row b can still be drawn.
        int clip[4] = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        if (flags & TEXTFLAG_CLIP)
        {
            clip[0] = l;
            clip[1] = t;
            clip[2] = r;
            clip[3] = b;
        }
        // FONTFLAG_INKTOP is not passed, as the font would then move each line up by its own ink
        // top and undo the placement in ys.
        unsigned fontFlags = (flags & TEXTFLAG_FACEBOX) ? 0u : FONTFLAG_TIGHT;
        if (flags & TEXTFLAG_HINTED)
            fontFlags |= FONTFLAG_HINTED;
        if (flags & TEXTFLAG_SNAPBOTTOM)
            fontFlags |= FONTFLAG_SNAPBOTTOM;
        if (flags & TEXTFLAG_SNAPTOP)
            fontFlags |= FONTFLAG_SNAPTOP;
        if (flags & TEXTFLAG_NOANTIALIAS)
            fontFlags |= FONTFLAG_NOANTIALIAS;
        // The shadow goes first so that the line covers it. The font's results are ignored: a line
        // that fails to draw does not stop the others, and the call still returns true.
        for (size_t i = 0; i < lines.size(); ++i)
        {
            const uint32_t* s = lines[i].m_Text.data();
            if (shadowX || shadowY)
                font->Draw(image, port, surf, s, ToInt((long long)xs[i] + shadowX),
                           ToInt((long long)ys[i] + shadowY), sizeX, sizeY, shadowColour,
                           shadowOpacity, fontFlags, spacing, clip[0], clip[1], clip[2], clip[3]);
            font->Draw(image, port, surf, s, xs[i], ys[i], sizeX, sizeY, colour, opacity, fontFlags,
                       spacing, clip[0], clip[1], clip[2], clip[3]);
        }
    }
    return true;
}

bool CVekText::Draw(CDirectSurf* surf, const char* text, int& left, int& top, int& right,
                    int& bottom, const char* fontName, int sizeX, int sizeY, unsigned long colour,
                    unsigned char opacity, int shadowX, int shadowY, unsigned long shadowColour,
                    unsigned char shadowOpacity, int lineSpacing, unsigned flags, int spacing)
{
    // The single-target forms pass null for the other two targets and otherwise behave like the
    // full Draw.
    return Draw(nullptr, nullptr, surf, text, left, top, right, bottom, fontName, sizeX, sizeY,
                colour, opacity, shadowX, shadowY, shadowColour, shadowOpacity, lineSpacing, flags,
                spacing);
}

bool CVekText::Draw(CVekPicture* image, const char* text, int& left, int& top, int& right,
                    int& bottom, const char* fontName, int sizeX, int sizeY, unsigned long colour,
                    unsigned char opacity, int shadowX, int shadowY, unsigned long shadowColour,
                    unsigned char shadowOpacity, int lineSpacing, unsigned flags, int spacing)
{
    return Draw(image, nullptr, nullptr, text, left, top, right, bottom, fontName, sizeX, sizeY,
                colour, opacity, shadowX, shadowY, shadowColour, shadowOpacity, lineSpacing, flags,
                spacing);
}

bool CVekText::Draw(OpaqueGrafPtr port, const char* text, int& left, int& top, int& right,
                    int& bottom, const char* fontName, int sizeX, int sizeY, unsigned long colour,
                    unsigned char opacity, int shadowX, int shadowY, unsigned long shadowColour,
                    unsigned char shadowOpacity, int lineSpacing, unsigned flags, int spacing)
{
    return Draw(nullptr, port, nullptr, text, left, top, right, bottom, fontName, sizeX, sizeY,
                colour, opacity, shadowX, shadowY, shadowColour, shadowOpacity, lineSpacing, flags,
                spacing);
}

// Gives null without an info object, without an id, or when no such text is found; the DrawByID
// forms turn that into false.
const char* CVekText::LookUpText(const char* id) const
{
    if (!m_pInfo || !id)
        return nullptr;
    return m_pInfo->GetVal("text", "id", id, "val", nullptr, true);
}

bool CVekText::DrawByID(CDirectSurf* surf, const char* id, int& left, int& top, int& right,
                        int& bottom, const char* fontName, int sizeX, int sizeY,
                        unsigned long colour, unsigned char opacity, int shadowX, int shadowY,
                        unsigned long shadowColour, unsigned char shadowOpacity, int lineSpacing,
                        unsigned flags, int spacing)
{
    const char* text = LookUpText(id);
    // A missing text ends the call before Draw, so the rectangle and the results kept from the
    // last Draw, such as m_nLastLines, stay as they were.
    return text && Draw(nullptr, nullptr, surf, text, left, top, right, bottom, fontName, sizeX,
                        sizeY, colour, opacity, shadowX, shadowY, shadowColour, shadowOpacity,
                        lineSpacing, flags, spacing);
}

bool CVekText::DrawByID(CVekPicture* image, const char* id, int& left, int& top, int& right,
                        int& bottom, const char* fontName, int sizeX, int sizeY,
                        unsigned long colour, unsigned char opacity, int shadowX, int shadowY,
                        unsigned long shadowColour, unsigned char shadowOpacity, int lineSpacing,
                        unsigned flags, int spacing)
{
    const char* text = LookUpText(id);
    return text && Draw(image, nullptr, nullptr, text, left, top, right, bottom, fontName, sizeX,
                        sizeY, colour, opacity, shadowX, shadowY, shadowColour, shadowOpacity,
                        lineSpacing, flags, spacing);
}

bool CVekText::DrawByID(OpaqueGrafPtr port, const char* id, int& left, int& top, int& right,
                        int& bottom, const char* fontName, int sizeX, int sizeY,
                        unsigned long colour, unsigned char opacity, int shadowX, int shadowY,
                        unsigned long shadowColour, unsigned char shadowOpacity, int lineSpacing,
                        unsigned flags, int spacing)
{
    const char* text = LookUpText(id);
    return text && Draw(nullptr, port, nullptr, text, left, top, right, bottom, fontName, sizeX,
                        sizeY, colour, opacity, shadowX, shadowY, shadowColour, shadowOpacity,
                        lineSpacing, flags, spacing);
}
