// The image-script commands that write text: text, textallimg, textraw and
// textallimgraw, with the settings of [text] and [text_defaults] records.
#include <cstdint>
#include <cstring>

#include "MacUtils/Win32/Win32.h"
#include "lib/VekFont/VekText.h"
#include "lib/VekImage/VkmProcessor.h"
#include "lib/VekInfo/VekInfo.h"

namespace
{

// Scale-to-fit loops at most this often (an increment of 1 on a huge size
// would otherwise lay the text out billions of times).
const int kMaxFitSteps = 1024;

// The settings of one text command. They are filled in layers, each overriding the one before:
// built-in defaults, command arguments, the fit values of [text_defaults], and the matching [text]
// record.
struct TextSettings
{
    char szFont[VKM_NAME_MAX];
    int nSizeX, nSizeY;
    uint32_t dwColour;
    int nOpacity;
    int nShadowX, nShadowY;
    uint32_t dwShadowColour;
    int nShadowOpacity;
    int nLineSpacing;
    char szHoriz[16];
    char szVert[16];
    bool bWrap;
    int nSpacing;
    bool bNoAntiAlias;
    // Scale to fit.
    bool bFit;
    // The increment and the minimum are in the same units as nSizeX and nSizeY. The borders are in
    // 64ths of a pixel, as the fit test divides them by 64.
    int nFitIncrement, nFitMin;
    int nFitTop, nFitBottom, nFitLeft, nFitRight;
};

// Each lookup uses the current value as its default, so keys that are absent change nothing. That
// lets TextCommand apply it twice, with the text's own record winning over the defaults.
void ApplyFit(const CVekInfoElem* e, TextSettings& s)
{
    if (!e)
        return;
    s.bFit = e->GetValBool("scale_font_to_fit_rect_enabled", s.bFit);
    s.nFitIncrement = e->GetValInt("scale_font_to_fit_rect_increment", s.nFitIncrement);
    s.nFitMin = e->GetValInt("scale_font_to_fit_rect_min_font_size", s.nFitMin);
    s.nFitTop = e->GetValInt("scale_font_to_fit_rect_top_border", s.nFitTop);
    s.nFitBottom = e->GetValInt("scale_font_to_fit_rect_bottom_border", s.nFitBottom);
    s.nFitLeft = e->GetValInt("scale_font_to_fit_rect_left_border", s.nFitLeft);
    s.nFitRight = e->GetValInt("scale_font_to_fit_rect_right_border", s.nFitRight);
}

// A missing component keeps that part of def. Values are masked here, unlike the command
// arguments, which are clamped: 300 becomes 44, not 255. e must not be null.
uint32_t RecordColour(const CVekInfoElem* e, const char* r, const char* g, const char* b,
                      uint32_t def)
{
    int cr = e->GetValInt(r, (int)(def & 0xFF)) & 0xFF;
    int cg = e->GetValInt(g, (int)((def >> 8) & 0xFF)) & 0xFF;
    int cb = e->GetValInt(b, (int)((def >> 16) & 0xFF)) & 0xFF;
    return (uint32_t)cr | (uint32_t)cg << 8 | (uint32_t)cb << 16;
}

// strncpy writes no terminator when the source fills the buffer, so the last byte is set by hand;
// longer values are cut.
void CopyWord(char* out, size_t size, const char* in)
{
    std::strncpy(out, in, size - 1);
    out[size - 1] = 0;
}

} // namespace

// Does the work of all four text commands. With byId the word is a text id whose record may
// override the arguments; otherwise it is the text to draw. With allImage two offsets take the
// place of the four rectangle values.
bool CVkmProcessor::TextCommand(const char* cmd, int& pos, CVekPicture& image, CVekText* text,
                                CVekRezSource* rez, bool byId, bool allImage)
{
    const int cw = image.GetWidth(), ch = image.GetHeight();
    if (!text || cw <= 0 || ch <= 0)
        return false;
    char word[VKM_CMD_MAX + 1];
    if (!GetWord(cmd, pos, word, (int)sizeof(word)))
        return false;
    int xmin, ymin, xmax, ymax;
    if (allImage)
    {
        int dx, dy;
        if (!GetInt(cmd, pos, dx) || !GetInt(cmd, pos, dy))
            return false;
        xmin = dx;
        ymin = dy;
        // The whole canvas is shifted, not clamped: with a width of 100 and dx 10 the rectangle
        // runs from 10 to 109. The sum is formed in 64 bits and limited to INT32_MAX; it cannot
        // fall below the int range because cw is at least 1.
        xmax = (int)((int64_t)cw - 1 + dx > INT32_MAX ? INT32_MAX : cw - 1 + (int64_t)dx);
        ymax = (int)((int64_t)ch - 1 + dy > INT32_MAX ? INT32_MAX : ch - 1 + (int64_t)dy);
    }
    else if (!GetXYMinMax(cmd, pos, xmin, ymin, xmax, ymax, 0, 0, cw - 1, ch - 1))
        return false;

    TextSettings s;
    // Font and both sizes are the last required arguments.
    if (!GetWord(cmd, pos, s.szFont, (int)sizeof(s.szFont)) || !GetInt(cmd, pos, s.nSizeX) ||
        !GetInt(cmd, pos, s.nSizeY))
        return false;
    s.dwColour = 0xFFFFFF;
    unsigned char opacity = 85, shadowOpacity = 127;
    s.nShadowX = s.nShadowY = 0;
    s.dwShadowColour = 0;
    s.nLineSpacing = 0;
    s.szHoriz[0] = s.szVert[0] = 0;
    s.bWrap = true;
    s.nSpacing = 0;
    s.bNoAntiAlias = false;
    // From here on arguments are optional but positional, so they can be left out just from the
    // end. Once the line runs out, each later call fails and its default stays; that is why the
    // results are not checked.
    GetRGB(cmd, pos, s.dwColour);
    GetUnsignedChar(cmd, pos, opacity);
    GetInt(cmd, pos, s.nShadowX);
    GetInt(cmd, pos, s.nShadowY);
    GetRGB(cmd, pos, s.dwShadowColour);
    GetUnsignedChar(cmd, pos, shadowOpacity);
    GetInt(cmd, pos, s.nLineSpacing);
    GetWord(cmd, pos, s.szHoriz, (int)sizeof(s.szHoriz));
    GetWord(cmd, pos, s.szVert, (int)sizeof(s.szVert));
    GetBool(cmd, pos, s.bWrap);
    GetInt(cmd, pos, s.nSpacing);
    GetBool(cmd, pos, s.bNoAntiAlias);
    s.nOpacity = opacity;
    s.nShadowOpacity = shadowOpacity;

    // Fitting has no command arguments; it can be switched on by the records alone.
    s.bFit = false;
    s.nFitIncrement = 64;
    s.nFitMin = 64;
    s.nFitTop = s.nFitBottom = s.nFitLeft = s.nFitRight = 0;

    CVekInfo* info = text->GetVekInfo();
    const char* pImage = nullptr;
    int imageAdjX = 0, imageAdjY = 0;
    if (info)
    {
        if (CVekInfoType* t = info->GetType("text_defaults"))
            ApplyFit(t->GetFirstElem(), s);
        // Raw text skips the record lookup but has already taken the fit values of
        // [text_defaults].
        const CVekInfoElem* e = byId ? info->GetElem("text", "id", word, true) : nullptr;
        if (e)
        {
            ApplyFit(e, s);
            if (const char* f = e->GetVal("font_name", nullptr))
                CopyWord(s.szFont, sizeof(s.szFont), f);
            s.nSizeX = e->GetValInt("font_size_x", s.nSizeX);
            s.nSizeY = e->GetValInt("font_size_y", s.nSizeY);
            s.dwColour = RecordColour(e, "font_color_red", "font_color_green", "font_color_blue",
                                      s.dwColour);
            s.nOpacity = e->GetValInt("font_opacity", s.nOpacity) & 0xFF;
            s.nShadowX = e->GetValInt("font_shadow_x", s.nShadowX);
            s.nShadowY = e->GetValInt("font_shadow_y", s.nShadowY);
            s.dwShadowColour = RecordColour(e, "font_shadow_color_red", "font_shadow_color_green",
                                            "font_shadow_color_blue", s.dwShadowColour);
            s.nShadowOpacity = e->GetValInt("font_shadow_opacity", s.nShadowOpacity) & 0xFF;
            s.nLineSpacing = e->GetValInt("line_spacing", s.nLineSpacing);
            if (const char* v = e->GetVal("horiz_center", nullptr))
                CopyWord(s.szHoriz, sizeof(s.szHoriz), v);
            if (const char* v = e->GetVal("vert_center", nullptr))
                CopyWord(s.szVert, sizeof(s.szVert), v);
            s.bWrap = e->GetValBool("word_wrap", s.bWrap);
            s.nSpacing = e->GetValInt("spacing_adj", s.nSpacing);
            s.bNoAntiAlias = e->GetValBool("disable_anti_aliasing", s.bNoAntiAlias);
            // The record's rectangle is not clamped.
            xmin = e->GetValInt("xmin_abs", xmin);
            ymin = e->GetValInt("ymin_abs", ymin);
            xmax = e->GetValInt("xmax_abs", xmax);
            ymax = e->GetValInt("ymax_abs", ymax);
            // The _abs keys replace an edge and the _rel keys then move it: an xmin of 10 with
            // xmin_abs 50 and xmin_rel -5 becomes 45, and without xmin_abs it becomes 5.
            xmin = (int)((int64_t)xmin + e->GetValInt("xmin_rel", 0));
            ymin = (int)((int64_t)ymin + e->GetValInt("ymin_rel", 0));
            xmax = (int)((int64_t)xmax + e->GetValInt("xmax_rel", 0));
            ymax = (int)((int64_t)ymax + e->GetValInt("ymax_rel", 0));
            pImage = e->GetVal("image", nullptr);
            imageAdjX = e->GetValInt("image_adj_x", 0);
            imageAdjY = e->GetValInt("image_adj_y", 0);
        }
    }

    // Any other word, or none, sets no flag for that direction; DrawImageInsteadOfText centres the
    // picture in that case.
    unsigned flags = 0;
    if (_stricmp(s.szHoriz, "LEFT") == 0)
        flags |= TEXTFLAG_LEFT;
    else if (_stricmp(s.szHoriz, "RIGHT") == 0)
        flags |= TEXTFLAG_RIGHT;
    if (_stricmp(s.szVert, "TOP") == 0)
        flags |= TEXTFLAG_TOP;
    else if (_stricmp(s.szVert, "BOTTOM") == 0)
        flags |= TEXTFLAG_BOTTOM;
    if (!s.bWrap)
        flags |= TEXTFLAG_NOWRAP;
    if (s.bNoAntiAlias)
        flags |= TEXTFLAG_NOANTIALIAS;

    // The picture takes the place of the text, so the fit loop, the drawing and the text id entry
    // below are not reached.
    if (pImage && pImage[0])
        return DrawImageInsteadOfText(pImage, image, rez, xmin, ymin, xmax, ymax, flags, imageAdjX,
                                      imageAdjY);

    const char* font = s.szFont;
    if (s.bFit)
    {
        // Each step measures the text with no target picture and TEXTFLAG_BOUNDS, starting again
        // from the full rectangle because the call hands the bounds back in the same four
        // variables.
        for (int step = 0; step < kMaxFitSteps; ++step)
        {
            int l = xmin, t = ymin, r = xmax, b = ymax;
            bool ok =
                byId ? text->DrawByID((CVekPicture*)nullptr, word, l, t, r, b, font, s.nSizeX,
                                      s.nSizeY, s.dwColour, (unsigned char)s.nOpacity, s.nShadowX,
                                      s.nShadowY, s.dwShadowColour, (unsigned char)s.nShadowOpacity,
                                      s.nLineSpacing, flags | TEXTFLAG_BOUNDS, s.nSpacing)
                     : text->Draw((CVekPicture*)nullptr, word, l, t, r, b, font, s.nSizeX, s.nSizeY,
                                  s.dwColour, (unsigned char)s.nOpacity, s.nShadowX, s.nShadowY,
                                  s.dwShadowColour, (unsigned char)s.nShadowOpacity, s.nLineSpacing,
                                  flags | TEXTFLAG_BOUNDS, s.nSpacing);
            if (!ok)
                break;
            // The measured bounds must keep the borders free on all four sides: an nFitLeft of 128
            // asks for 2 pixels to the right of xmin. The 64-bit sums cannot overflow, even with
            // the unclamped rectangle of a record.
            if ((int64_t)l >= (int64_t)xmin + s.nFitLeft / 64 &&
                (int64_t)t >= (int64_t)ymin + s.nFitTop / 64 &&
                (int64_t)r <= (int64_t)xmax - s.nFitRight / 64 &&
                (int64_t)b <= (int64_t)ymax - s.nFitBottom / 64)
                break;
            // Without a positive increment the size would not shrink, so one measurement is
            // enough.
            if (s.nFitIncrement <= 0)
                break;
            // The last step stops at the minimum instead of passing it: size 200 with increment 64
            // and minimum 100 goes to 136 and then to 100. A size of 0 or less is left alone.
            if (s.nSizeX > 0)
                s.nSizeX =
                    s.nSizeX - s.nFitIncrement < s.nFitMin ? s.nFitMin : s.nSizeX - s.nFitIncrement;
            if (s.nSizeY > 0)
                s.nSizeY =
                    s.nSizeY - s.nFitIncrement < s.nFitMin ? s.nFitMin : s.nSizeY - s.nFitIncrement;
            // At the minimum the loop ends without measuring again, so the text is drawn at that
            // size even if it still does not fit.
            if (s.nSizeX <= s.nFitMin && s.nSizeY <= s.nFitMin)
                break;
        }
    }

    // The work is the rectangle's part of the canvas.
    if (!TakeWork(Area(xmin < 0 ? 0 : xmin, ymin < 0 ? 0 : ymin, xmax < cw - 1 ? xmax : cw - 1,
                       ymax < ch - 1 ? ymax : ch - 1)))
        return false;
    // The call gets copies of the edges, as in the fit loop.
    int l = xmin, t = ymin, r = xmax, b = ymax;
    bool ok =
        byId ? text->DrawByID(&image, word, l, t, r, b, font, s.nSizeX, s.nSizeY, s.dwColour,
                              (unsigned char)s.nOpacity, s.nShadowX, s.nShadowY, s.dwShadowColour,
                              (unsigned char)s.nShadowOpacity, s.nLineSpacing, flags, s.nSpacing)
             : text->Draw(&image, word, l, t, r, b, font, s.nSizeX, s.nSizeY, s.dwColour,
                          (unsigned char)s.nOpacity, s.nShadowX, s.nShadowY, s.dwShadowColour,
                          (unsigned char)s.nShadowOpacity, s.nLineSpacing, flags, s.nSpacing);
    // The id is recorded whether or not drawing succeeded; raw text has no id to record.
    if (byId && m_pDeps)
        m_pDeps->AddTextID(word);
    return ok;
}

// Places the picture in the rectangle by the same flags as the text, then moves it by adjX and
// adjY. The rectangle sets the position but does not clip; the canvas does.
bool CVkmProcessor::DrawImageInsteadOfText(const char* name, CVekPicture& image, CVekRezSource* rez,
                                           int xmin, int ymin, int xmax, int ymax, unsigned flags,
                                           int adjX, int adjY)
{
    CVekPicture pic;
    // Scripts are not allowed here, so an item found as ".vkm" makes the command fail.
    if (!LoadPicture(rez, name, pic, false))
        return false;
    // Positions are kept in 64 bits because a record's rectangle and offsets can lie near the
    // limits of int. Centring a picture 20 wide between 0 and 99 gives x = 49 - 10 = 39.
    const int64_t pw = pic.GetWidth(), ph = pic.GetHeight();
    int64_t x, y;
    if (flags & TEXTFLAG_LEFT)
        x = xmin;
    else if (flags & TEXTFLAG_RIGHT)
        x = (int64_t)xmax - pw;
    else
        x = (int64_t)xmin + ((int64_t)xmax - xmin) / 2 - pw / 2;
    if (flags & TEXTFLAG_TOP)
        y = ymin;
    else if (flags & TEXTFLAG_BOTTOM)
        y = (int64_t)ymax - ph;
    else
        y = (int64_t)ymin + ((int64_t)ymax - ymin) / 2 - ph / 2;
    x += adjX;
    y += adjY;

    const int cw = image.GetWidth(), ch = image.GetHeight();
    const int64_t colEnd = x + pw - 1 < cw - 1 ? x + pw - 1 : cw - 1;
    const int64_t rowEnd = y + ph - 1 < ch - 1 ? y + ph - 1 : ch - 1;
    // This charge covers the visible part and comes on top of the decoded pixels that LoadPicture
    // has charged. A picture wholly off the canvas costs 0 and the loops below do not run.
    if (!TakeWork(Area(x < 0 ? 0 : x, y < 0 ? 0 : y, colEnd, rowEnd)))
        return false;
    for (int64_t cy = y < 0 ? 0 : y; cy <= rowEnd; ++cy)
    {
        // Rows matched from the bottom, as in draw.
        const int sy = (int)(rowEnd - cy);
        for (int64_t cx = x < 0 ? 0 : x; cx <= colEnd; ++cx)
            image.SetPixelColor((int)cx, ch - 1 - (int)cy, pic.GetPixelColor((int)(cx - x), sy));
    }
    // Records the name as the record gives it, not the one the archive found.
    if (m_pDeps)
        m_pDeps->AddImage(name);
    return true;
}

// Arguments: id, four rectangle values, font, two sizes, then the optional ones.
bool CVkmProcessor::CmdText(const char* cmd, int& pos, CVekPicture& image, CVekText* text,
                            CVekRezSource* rez)
{
    return TextCommand(cmd, pos, image, text, rez, true, false);
}

// Arguments as for text, but with dx and dy in place of the rectangle.
bool CVkmProcessor::CmdTextAllImg(const char* cmd, int& pos, CVekPicture& image, CVekText* text,
                                  CVekRezSource* rez)
{
    return TextCommand(cmd, pos, image, text, rez, true, true);
}

// As text, with the words themselves in place of the id; words with blanks need quotes.
bool CVkmProcessor::CmdTextRaw(const char* cmd, int& pos, CVekPicture& image, CVekText* text,
                               CVekRezSource* rez)
{
    return TextCommand(cmd, pos, image, text, rez, false, false);
}

// Combines the literal text of textraw with the shifted canvas rectangle of textallimg.
bool CVkmProcessor::CmdTextAllImgRaw(const char* cmd, int& pos, CVekPicture& image, CVekText* text,
                                     CVekRezSource* rez)
{
    return TextCommand(cmd, pos, image, text, rez, false, true);
}
