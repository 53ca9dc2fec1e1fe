/*
 * Runs an image script from memory into a picture. CreateImageFromVkmData starts an outermost run:
 * the header is checked, then Run cuts the text into command lines with GetCmd, looks up each name
 * and hands the line and a read position to a Cmd method, which takes its arguments with the Get
 * parsers. LoadPicture fetches archive items; an item that is itself a script runs in a new
 * processor linked to this one. Along that chain RunsAbove looks for repeated scripts, and the
 * outermost processor keeps the counters for nested runs and pixels. The load buffers are static
 * and shared by all runs.
 */
#include "lib/VekImage/VkmProcessor.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekStd/VekRezSource.h"

unsigned char g_bUsePNGAlphaMasksInVkms = 0;

namespace
{

// One load buffer per nesting depth: a buffer holds the item (or nested
// script) of its depth while deeper runs read into theirs.
unsigned char s_ImageLoadBuf[VKM_MAX_DEPTH + 1][VKM_LOAD_BUF_SIZE];

// A zero byte counts as a blank, so zeros inside the script data part words instead of ending the
// script. In a finished command line zero is also the terminator, so GetWord tests for it before
// skipping blanks.
inline bool IsSep(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0;
}

// These characters are a subset of those in IsSep, so SkipWhiteSpace also runs across line ends,
// while SkipLine stops on the first one and leaves pos there.
inline bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r' || c == 0;
}

bool EqualNoCase(const char* a, const char* b)
{
    return _stricmp(a, b) == 0;
}

// Compares the last three characters without looking for a dot, and needs at least one character
// before them: "a.vkm" matches "vkm", the bare name "vkm" does not. ext3 must be exactly three
// characters long.
bool EndsWithNoCase(const char* name, const char* ext3)
{
    size_t n = std::strlen(name);
    if (n <= 3)
        return false;
    return EqualNoCase(name + n - 3, ext3);
}

enum VkmCmd
{
    VC_NONE,
    VC_STARTSIZE,
    VC_STARTIMAGE,
    VC_DRAW,
    VC_DRAWTRANS,
    VC_DRAWALTMASK,
    VC_FILL,
    VC_SETIFCOLOR,
    VC_SETIFNOTCOLOR,
    VC_SETIFCOLORANDONEDGE,
    VC_SETIFCOLORANDNEARCOLOR,
    VC_RECOLORRANGE,
    VC_ROTATELEFT,
    VC_ROTATERIGHT,
    VC_ROTATE180,
    VC_FLIP,
    VC_MIRROR,
    VC_FLIPINREGION,
    VC_MIRRORINREGION,
    VC_TRANSLATE,
    VC_ROTATE,
    VC_RESAMPLE,
    VC_RESAMPLEPERCENT,
    VC_LIGHT,
    VC_GAMMA,
    VC_CREATEMASK,
    VC_FILLMASK,
    VC_SETMASKIFCOLOR,
    VC_COMPUTEMASKFROMCOLOR,
    VC_TEXT,
    VC_TEXTALLIMG,
    VC_TEXTRAW,
    VC_TEXTALLIMGRAW,
};

struct CmdName
{
    const char* pName;
    VkmCmd nCmd;
};

// A new command needs an entry here and a case in the switch of Run; without the case Run ends
// with VKM_ERR_UNKNOWN_CMD.
const CmdName s_aCmds[] = {
    {"startsize", VC_STARTSIZE},
    {"startimage", VC_STARTIMAGE},
    {"draw", VC_DRAW},
    {"drawtrans", VC_DRAWTRANS},
    {"drawaltmask", VC_DRAWALTMASK},
    {"fill", VC_FILL},
    {"setifcolor", VC_SETIFCOLOR},
    {"setifnotcolor", VC_SETIFNOTCOLOR},
    {"setifcolorandonedge", VC_SETIFCOLORANDONEDGE},
    {"setifcolorandnearcolor", VC_SETIFCOLORANDNEARCOLOR},
    {"recolorrange", VC_RECOLORRANGE},
    {"rotateleft", VC_ROTATELEFT},
    {"rotateright", VC_ROTATERIGHT},
    {"rotate180", VC_ROTATE180},
    {"flip", VC_FLIP},
    {"flipy", VC_FLIP},
    {"mirror", VC_MIRROR},
    {"flipx", VC_MIRROR},
    {"flipinregion", VC_FLIPINREGION},
    {"flipyinregion", VC_FLIPINREGION},
    {"mirrorinregion", VC_MIRRORINREGION},
    {"flipxinregion", VC_MIRRORINREGION},
    {"translate", VC_TRANSLATE},
    {"rotate", VC_ROTATE},
    {"resample", VC_RESAMPLE},
    {"resamplepercent", VC_RESAMPLEPERCENT},
    {"light", VC_LIGHT},
    {"gamma", VC_GAMMA},
    {"createmask", VC_CREATEMASK},
    {"fillmask", VC_FILLMASK},
    {"setmaskifcolor", VC_SETMASKIFCOLOR},
    {"computemaskfromcolor", VC_COMPUTEMASKFROMCOLOR},
    {"text", VC_TEXT},
    {"textallimg", VC_TEXTALLIMG},
    {"textraw", VC_TEXTRAW},
    {"textallimgraw", VC_TEXTALLIMGRAW},
};

VkmCmd LookUpCmd(const char* name)
{
    for (const CmdName& c : s_aCmds)
        if (EqualNoCase(name, c.pName))
            return c.nCmd;
    return VC_NONE;
}

} // namespace

// ---------------------------------------------------------------------------
// Dependency lists

CVkmDependancyInformation::CVkmDependancyInformation()
    : m_pTextCursor(nullptr), m_pImageCursor(nullptr)
{
}

const char* CVkmDependancyInformation::GetFirstTextID()
{
    m_pTextCursor = m_TextIDs.GetFirst();
    return m_pTextCursor ? m_pTextCursor->GetString() : nullptr;
}

const char* CVkmDependancyInformation::GetNextTextID()
{
    // A null cursor means that no walk has begun or that the last one ran off the end, so a call
    // after the null result starts over at the first id. Loops have to stop at the first null.
    m_pTextCursor = m_pTextCursor ? m_pTextCursor->Next() : m_TextIDs.GetFirst();
    return m_pTextCursor ? m_pTextCursor->GetString() : nullptr;
}

// Images have their own cursor, so this walk can be mixed with one over the text ids.
const char* CVkmDependancyInformation::GetFirstImage()
{
    m_pImageCursor = m_Images.GetFirst();
    return m_pImageCursor ? m_pImageCursor->GetString() : nullptr;
}

const char* CVkmDependancyInformation::GetNextImage()
{
    m_pImageCursor = m_pImageCursor ? m_pImageCursor->Next() : m_Images.GetFirst();
    return m_pImageCursor ? m_pImageCursor->GetString() : nullptr;
}

// True means the id is in the list afterwards, whether it was there before or went in now; false
// means a null id or an insert that reported failure.
bool CVkmDependancyInformation::AddTextID(const char* id)
{
    if (!id)
        return false;
    if (m_TextIDs.FindIgnoreCase(id))
        return true;
    return m_TextIDs.AllocAndInsert(id);
}

bool CVkmDependancyInformation::AddImage(const char* name)
{
    if (!name)
        return false;
    if (m_Images.FindIgnoreCase(name))
        return true;
    return m_Images.AllocAndInsert(name);
}

// ---------------------------------------------------------------------------
// Names

bool IsVKMExtension(const char* name)
{
    return name && EndsWithNoCase(name, "vkm");
}

// LoadPicture passes the name the archive reported, not the one asked for, and refuses the item
// when the result is VEKPIC_FORMAT_UNKNOWN.
int GetCXImageFormatFromName(const char* name)
{
    if (!name)
        return VEKPIC_FORMAT_UNKNOWN;
    if (EndsWithNoCase(name, "jpg"))
        return VEKPIC_FORMAT_JPG;
    if (EndsWithNoCase(name, "png"))
        return VEKPIC_FORMAT_PNG;
    if (EndsWithNoCase(name, "tga"))
        return VEKPIC_FORMAT_TGA;
    if (EndsWithNoCase(name, "jp2") || EndsWithNoCase(name, "2pj"))
        return VEKPIC_FORMAT_JP2;
    if (EndsWithNoCase(name, "pcx"))
        return VEKPIC_FORMAT_PCX;
    return VEKPIC_FORMAT_UNKNOWN;
}

void SwitchFileNameExtension(const char* name, char* out, int outSize, const char* ext)
{
    if (!name || !out || !ext || outSize <= 0)
        return;
    const char* dot = std::strrchr(name, '.');
    // For "ab.tga" and ".*" keep is 2 and extLen is 2, so the result "ab.*" needs an outSize of at
    // least 5 with its terminator.
    size_t keep = (dot && dot != name) ? (size_t)(dot - name) : std::strlen(name);
    size_t extLen = std::strlen(ext);
    // A name that does not fit is given up rather than cut, since a shortened name could match a
    // different item.
    if (keep + extLen > (size_t)outSize - 1)
    {
        out[0] = 0;
        return;
    }
    // memmove allows out and name to be the same buffer; ext has to lie outside out.
    std::memmove(out, name, keep);
    std::memcpy(out + keep, ext, extLen);
    out[keep + extLen] = 0;
}

bool RezGetAlsoCheckWild(CVekRezSource* rez, const char* name, void** data, long* size,
                         char** foundName, int* foundNameSize)
{
    if (!rez || !name)
        return false;
    // A caller's buffer and size survive the first attempt for the retry.
    void* pData = data ? *data : nullptr;
    long nSize = size ? *size : 0;
    if (rez->Get(name, data, size, foundName, foundNameSize))
        return true;
    char wild[VKM_NAME_MAX];
    SwitchFileNameExtension(name, wild, (int)sizeof(wild), ".*");
    // An empty result means the wildcard name did not fit, and then there is no second attempt.
    if (!wild[0])
        return false;
    if (data)
        *data = pData;
    if (size)
        *size = nSize;
    return rez->Get(wild, data, size, foundName, foundNameSize);
}

// ---------------------------------------------------------------------------
// Parsing

void CVkmProcessor::SkipWhiteSpace(const char* data, long size, long& pos)
{
    while (pos < size && IsSep(data[pos]))
        ++pos;
}

void CVkmProcessor::SkipLine(const char* data, long size, long& pos)
{
    while (pos < size && !IsLineEnd(data[pos]))
        ++pos;
}

// Copies the next line that holds a command into cmd, which needs room for VKM_CMD_MAX + 1
// characters. Blank and comment-only lines are passed over, and false means the data has run out.
// Quotes and backslashes are copied unchanged for GetWord to resolve.
bool CVkmProcessor::GetCmd(const char* data, long size, long& pos, char* cmd)
{
    int n = 0;
    cmd[0] = 0;
    for (;;)
    {
        SkipWhiteSpace(data, size, pos);
        if (OutOfData(size, pos))
            return false;
        // Once set, this holds to the end of the line: in "draw a\#b # c" both '#' characters stay
        // in the command. Each new line starts with it cleared.
        bool backslash = false;
        bool comment = false;
        while (pos < size && !IsLineEnd(data[pos]))
        {
            char c = data[pos];
            if (c == '#' && !backslash)
            {
                comment = true;
                break;
            }
            if (c == '\\')
                backslash = true;
            // Checked before the store, so cmd[VKM_CMD_MAX] stays free for the terminator.
            if (n == VKM_CMD_MAX)
            {
                // The rest of an over-long line is dropped.
                SkipLine(data, size, pos);
                break;
            }
            cmd[n++] = c;
            ++pos;
        }
        cmd[n] = 0;
        if (comment)
        {
            SkipLine(data, size, pos);
            SkipWhiteSpace(data, size, pos);
            // Text in front of the comment is a complete command; a line with nothing but a
            // comment leaves n at 0 and the search goes on.
            if (n > 0)
                return true;
            continue;
        }
        return n > 0;
    }
}

// A closing quote ends the word even without a blank after it: ab"c d"e gives "abc d" and leaves
// pos on the e, which begins the next word. An empty pair of quotes succeeds with an empty word;
// false means that just blanks were left.
bool CVkmProcessor::GetWord(const char* cmd, int& pos, char* out, int outSize)
{
    while (cmd[pos] && IsSep(cmd[pos]))
        ++pos;
    if (!cmd[pos])
    {
        if (out && outSize > 0)
            out[0] = 0;
        return false;
    }
    int n = 0;
    bool quoted = false;
    // Characters that do not fit are dropped while reading goes on, so pos still ends behind the
    // whole word and the next argument is found in the right place.
    auto put = [&](char c)
    {
        if (out && n < outSize - 1)
            out[n++] = c;
    };
    while (cmd[pos])
    {
        char c = cmd[pos];
        if (c == '"')
        {
            ++pos;
            if (quoted)
                break;
            quoted = true;
            continue;
        }
        // This also applies inside quotes, which is how a word can contain a quote character. A
        // backslash at the end of the line adds nothing and ends the word.
        if (c == '\\')
        {
            ++pos;
            if (!cmd[pos])
                break;
            put(cmd[pos++]);
            continue;
        }
        if (!quoted && IsSep(c))
            break;
        put(c);
        ++pos;
    }
    if (out && outSize > 0)
        out[n] = 0;
    return true;
}

// Any word counts as success: "12px" gives 12 and "abc" gives 0. When no word is left, value keeps
// what the caller put there, which is how optional arguments get their defaults.
bool CVkmProcessor::GetInt(const char* cmd, int& pos, int& value)
{
    char word[64];
    if (!GetWord(cmd, pos, word, (int)sizeof(word)))
        return false;
    const char* p = word;
    bool neg = false;
    if (*p == '+' || *p == '-')
        neg = *p++ == '-';
    long long v = 0;
    while (*p >= '0' && *p <= '9')
    {
        // Digits stop being added once v is past INT_MAX + 1. The largest v that is still
        // multiplied is 2147483648, giving at most 21474836489, so v cannot overflow and the clamp
        // below still sees that it is out of range.
        if (v <= (long long)INT_MAX + 1)
            v = v * 10 + (*p - '0');
        ++p;
    }
    if (neg)
        v = -v;
    value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : (int)v;
    return true;
}

// Values outside the byte range are clamped, not wrapped: 300 becomes 255 and -4 becomes 0.
bool CVkmProcessor::GetUnsignedChar(const char* cmd, int& pos, unsigned char& value)
{
    int v;
    if (!GetInt(cmd, pos, v))
        return false;
    value = (unsigned char)(v < 0 ? 0 : v > 255 ? 255 : v);
    return true;
}

// Any word other than TRUE or FALSE (case ignored) returns false and leaves value alone, but pos
// has already moved past that word.
bool CVkmProcessor::GetBool(const char* cmd, int& pos, bool& value)
{
    char word[16];
    if (!GetWord(cmd, pos, word, (int)sizeof(word)))
        return false;
    if (EqualNoCase(word, "TRUE"))
    {
        value = true;
        return true;
    }
    if (EqualNoCase(word, "FALSE"))
    {
        value = false;
        return true;
    }
    return false;
}

// The colour is stored when all three parts are present, so a partial one leaves rgb unchanged.
// "255 128 0" gives 0x0080FF.
bool CVkmProcessor::GetRGB(const char* cmd, int& pos, uint32_t& rgb)
{
    unsigned char r, g, b;
    if (!GetUnsignedChar(cmd, pos, r) || !GetUnsignedChar(cmd, pos, g) ||
        !GetUnsignedChar(cmd, pos, b))
        return false;
    rgb = (uint32_t)r | (uint32_t)g << 8 | (uint32_t)b << 16;
    return true;
}

bool CVkmProcessor::GetXYMinMax(const char* cmd, int& pos, int& xmin, int& ymin, int& xmax,
                                int& ymax, int loX, int loY, int hiX, int hiY)
{
    int v[4];
    for (int i = 0; i < 4; ++i)
        if (!GetInt(cmd, pos, v[i]))
            return false;
    int x0 = v[0], y0 = v[1], x1 = v[2], y1 = v[3];
    if (x0 > x1)
        std::swap(x0, x1);
    if (y0 > y1)
        std::swap(y0, y1);
    // The low ends are raised to lo and the high ends lowered to hi, nothing more. A rectangle
    // wholly outside therefore comes back empty with a true result: x from 150 to 200 on a canvas
    // 100 wide gives xmin 150 and xmax 99, which Area counts as 0 pixels.
    xmin = x0 < loX ? loX : x0;
    ymin = y0 < loY ? loY : y0;
    xmax = x1 > hiX ? hiX : x1;
    ymax = y1 > hiY ? hiY : y1;
    return true;
}

// A lookup result of 0 stands for an unknown name; method then keeps its value although the word
// has been consumed.
bool CVkmProcessor::GetCxImageInterpolationMethod(const char* cmd, int& pos, int& method)
{
    char word[32];
    if (!GetWord(cmd, pos, word, (int)sizeof(word)))
        return false;
    int m = VekPicture_InterpolationFromName(word);
    if (!m)
        return false;
    method = m;
    return true;
}

bool CVkmProcessor::GetCxImageOverflowMethod(const char* cmd, int& pos, int& method)
{
    char word[32];
    if (!GetWord(cmd, pos, word, (int)sizeof(word)))
        return false;
    int m = VekPicture_OverflowFromName(word);
    if (!m)
        return false;
    method = m;
    return true;
}

// ---------------------------------------------------------------------------
// The run

CVkmProcessor::CVkmProcessor()
    : m_pDeps(nullptr), m_dwImageType(0), m_dwBitsPerPixel(24), m_pText(nullptr), m_nDepth(0),
      m_pParent(nullptr), m_pData(nullptr), m_nSize(0), m_nNestedRuns(0), m_nWorkDone(0)
{
}

// Keeps the pointers to data and parent without copying, so both must outlive the run: nested runs
// read them through RunsAbove and Root. The two counters matter in the outermost processor alone.
void CVkmProcessor::Init(CVkmDependancyInformation* deps, unsigned long imageType,
                         unsigned long bitsPerPixel, CVekText* text, int depth,
                         const CVkmProcessor* parent, const char* data, long size)
{
    m_pDeps = deps;
    m_dwImageType = imageType;
    m_dwBitsPerPixel = bitsPerPixel;
    m_pText = text;
    m_nDepth = depth;
    m_pParent = parent;
    m_pData = data;
    m_nSize = size;
    m_nNestedRuns = 0;
    m_nWorkDone = 0;
}

// Compares contents rather than names, beginning with the script of this processor itself, so the
// same script stored under a second name is also recognised. The size test comes first and keeps
// memcmp within both buffers.
bool CVkmProcessor::RunsAbove(const char* data, long size) const
{
    for (const CVkmProcessor* p = this; p; p = p->m_pParent)
        if (p->m_pData && p->m_nSize == size && std::memcmp(p->m_pData, data, (size_t)size) == 0)
            return true;
    return false;
}

const CVkmProcessor& CVkmProcessor::Root() const
{
    const CVkmProcessor* root = this;
    while (root->m_pParent)
        root = root->m_pParent;
    return *root;
}

// The count is not given back when a nested run ends, so it limits the total number of runs, not
// just how many are active. The counters are mutable because the chain is linked by const
// pointers.
bool CVkmProcessor::TakeNestedRun() const
{
    const CVkmProcessor& root = Root();
    if (root.m_nNestedRuns >= VKM_MAX_NESTED_RUNS)
        return false;
    ++root.m_nNestedRuns;
    return true;
}

// Comparing with what is left, instead of adding first, keeps a huge pixel count from overflowing
// the sum. A count of 0 succeeds even when the budget is used up.
bool CVkmProcessor::TakeWork(int64_t pixels) const
{
    if (pixels < 0 || pixels > WorkLeft())
        return false;
    Root().m_nWorkDone += pixels;
    return true;
}

int64_t CVkmProcessor::WorkLeft() const
{
    return (int64_t)VKM_WORK_BUDGET - Root().m_nWorkDone;
}

namespace
{

// Shared by outermost and nested runs. The size test makes the seven header bytes readable and
// asks for at least one byte after them; the header comparison is case-sensitive.
int RunScript(CVekRezSource* rez, const char* data, long size, CVekPicture& image,
              unsigned long imageType, unsigned long bitsPerPixel, CVekText* text,
              CVkmDependancyInformation* deps, int depth, const CVkmProcessor* parent)
{
    if (!data || size <= 7 || std::memcmp(data, "VKM ", 4) != 0)
        return VKM_ERR_HEADER;
    if (std::memcmp(data + 4, "1.0", 3) != 0)
        return VKM_ERR_VERSION;
    CVkmProcessor proc;
    proc.Init(deps, imageType, bitsPerPixel, text, depth, parent, data, size);
    return proc.Run(rez, data, size, image);
}

} // namespace

// The null parent makes this processor the root of its chain, so each call from outside starts
// with a fresh work budget and nested run count.
int CreateImageFromVkmData(CVekRezSource* rez, const char* data, long size, CVekPicture& image,
                           unsigned long imageType, unsigned long bitsPerPixel, CVekText* text,
                           CVkmDependancyInformation* deps, int depth)
{
    return RunScript(rez, data, size, image, imageType, bitsPerPixel, text, deps, depth, nullptr);
}

int CVkmProcessor::Run(CVekRezSource* rez, const char* data, long size, CVekPicture& image)
{
    // Position 7 is just behind "VKM 1.0", which RunScript has checked; the rest of that line is
    // ignored. A script with nothing but line ends after it is a header error.
    long pos = 7;
    SkipLine(data, size, pos);
    while (pos < size && IsLineEnd(data[pos]))
        ++pos;
    if (OutOfData(size, pos))
        return VKM_ERR_HEADER;

    int count = 0;
    char cmd[VKM_CMD_MAX + 1];
    while (GetCmd(data, size, pos, cmd))
    {
        // GetCmd returns lines that hold at least one non-blank character, so there is a word to
        // read. A name cut to 31 characters cannot match, as the table entries are all shorter.
        int p = 0;
        char name[32];
        GetWord(cmd, p, name, (int)sizeof(name));
        VkmCmd c = LookUpCmd(name);
        if (c == VC_STARTSIZE || c == VC_STARTIMAGE)
        {
            // The start command must come first and appear once, because it sets up the canvas the
            // others work on.
            if (count > 0)
                return VKM_ERR_START_AGAIN;
            if (c == VC_STARTSIZE
                    ? !CmdStartSize(cmd, p, image, m_dwImageType, m_dwBitsPerPixel)
                    : !CmdStartImage(cmd, p, image, rez, m_dwImageType, m_dwBitsPerPixel))
                return c == VC_STARTSIZE ? VKM_ERR_STARTSIZE : VKM_ERR_STARTIMAGE;
            ++count;
            continue;
        }
        // Tested before the switch, so an unknown name in first place gives this error and not
        // VKM_ERR_UNKNOWN_CMD.
        if (count == 0)
            return VKM_ERR_NO_START;
        // The results of these commands are dropped: one that fails, for example over a missing
        // item, does not end the script and is still counted. An unknown name does end it, with
        // the earlier commands already applied to image.
        switch (c)
        {
        case VC_DRAW: CmdDraw(cmd, p, image, rez); break;
        case VC_DRAWTRANS: CmdDrawTrans(cmd, p, image, rez); break;
        case VC_DRAWALTMASK: CmdDrawAltMask(cmd, p, image, rez); break;
        case VC_FILL: CmdFill(cmd, p, image); break;
        case VC_SETIFCOLOR: CmdSetIfColor(cmd, p, image); break;
        case VC_SETIFNOTCOLOR: CmdSetIfNotColor(cmd, p, image); break;
        case VC_SETIFCOLORANDONEDGE: CmdSetIfColorAndOnEdge(cmd, p, image); break;
        case VC_SETIFCOLORANDNEARCOLOR: CmdSetIfColorAndNearColor(cmd, p, image); break;
        case VC_RECOLORRANGE: CmdRecolorRange(cmd, p, image); break;
        case VC_ROTATELEFT: CmdRotateLeft(cmd, p, image); break;
        case VC_ROTATERIGHT: CmdRotateRight(cmd, p, image); break;
        case VC_ROTATE180: CmdRotate180(cmd, p, image); break;
        case VC_FLIP: CmdFlip(cmd, p, image); break;
        case VC_MIRROR: CmdMirror(cmd, p, image); break;
        case VC_FLIPINREGION: CmdFlipInRegion(cmd, p, image); break;
        case VC_MIRRORINREGION: CmdMirrorInRegion(cmd, p, image); break;
        case VC_TRANSLATE: CmdTranslate(cmd, p, image); break;
        case VC_ROTATE: CmdRotate(cmd, p, image); break;
        case VC_RESAMPLE: CmdResample(cmd, p, image); break;
        case VC_RESAMPLEPERCENT: CmdResamplePercent(cmd, p, image); break;
        case VC_LIGHT: CmdLight(cmd, p, image); break;
        case VC_GAMMA: CmdGamma(cmd, p, image); break;
        case VC_CREATEMASK: CmdCreateMask(cmd, p, image); break;
        case VC_FILLMASK: CmdFillMask(cmd, p, image); break;
        case VC_SETMASKIFCOLOR: CmdSetMaskIfColor(cmd, p, image); break;
        case VC_COMPUTEMASKFROMCOLOR: CmdComputeMaskFromColor(cmd, p, image); break;
        case VC_TEXT: CmdText(cmd, p, image, m_pText, rez); break;
        case VC_TEXTALLIMG: CmdTextAllImg(cmd, p, image, m_pText, rez); break;
        case VC_TEXTRAW: CmdTextRaw(cmd, p, image, m_pText, rez); break;
        case VC_TEXTALLIMGRAW: CmdTextAllImgRaw(cmd, p, image, m_pText, rez); break;
        default: return VKM_ERR_UNKNOWN_CMD;
        }
        ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------
// Fetching pictures

bool CVkmProcessor::LoadPicture(CVekRezSource* rez, const char* name, CVekPicture& out,
                                bool allowScripts)
{
    if (!rez || !name || !name[0])
        return false;
    // The first fetch passes no buffer and just asks for the size, which decides where the item is
    // read to.
    long size = -1;
    if (!RezGetAlsoCheckWild(rez, name, nullptr, &size, nullptr, nullptr) || size <= 0 ||
        size > VKM_MAX_ITEM_SIZE)
        return false;

    unsigned char* own = nullptr;
    void* buf;
    // The range test on the depth guards the array index, since the depth comes from the caller of
    // CreateImageFromVkmData; other depths use the heap.
    if (size <= VKM_LOAD_BUF_SIZE && m_nDepth >= 0 && m_nDepth <= VKM_MAX_DEPTH)
        buf = s_ImageLoadBuf[m_nDepth];
    else
    {
        own = static_cast<unsigned char*>(std::malloc((size_t)size));
        if (!own)
            return false;
        buf = own;
    }
    char found[VKM_NAME_MAX];
    // Starts out as the requested name, so the format can still be told when the archive writes no
    // found name.
    std::strncpy(found, name, sizeof(found) - 1);
    found[sizeof(found) - 1] = 0;
    char* pFound = found;
    int foundSize = (int)sizeof(found);
    void* data = buf;
    long got = size;
    // The item has to be in the buffer passed in and no longer than the size reported before.
    bool ok = RezGetAlsoCheckWild(rez, name, &data, &got, &pFound, &foundSize) && data == buf &&
              got > 0 && got <= size;
    found[sizeof(found) - 1] = 0;
    if (ok)
    {
        // The found name decides, because the wildcard retry can turn a request for "a.tga" into
        // the item "a.vkm".
        if (IsVKMExtension(found))
        {
            ok = false;
            // TakeNestedRun stands last because it uses up a run; the tests before it have no side
            // effects.
            if (allowScripts && m_nDepth < VKM_MAX_DEPTH &&
                !RunsAbove(static_cast<const char*>(buf), got) && TakeNestedRun())
            {
                CVekPicture nested;
                int r = RunScript(rez, static_cast<const char*>(buf), got, nested, m_dwImageType,
                                  m_dwBitsPerPixel, m_pText, m_pDeps, m_nDepth + 1, this);
                // The nested canvas goes to out just when the script succeeded, so a script that
                // fails halfway leaves out as it was.
                if (r >= 0 && nested.IsValid())
                {
                    out.Swap(nested);
                    ok = true;
                }
            }
        }
        else
        {
            // A picture larger than the work left is refused from its header.
            int format = GetCXImageFormatFromName(found);
            ok = format != VEKPIC_FORMAT_UNKNOWN &&
                 out.Decode(static_cast<const unsigned char*>(buf), (size_t)got, format,
                            WorkLeft()) &&
                 out.IsValid() && TakeWork((int64_t)out.GetWidth() * out.GetHeight());
        }
    }
    // Freed after the nested run, which reads its script from this buffer and compares against it
    // in RunsAbove. own is null when the static buffer was used, and free accepts that.
    std::free(own);
    return ok;
}
