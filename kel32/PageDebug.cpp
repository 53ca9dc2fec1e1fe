// Debug drawing onto a page: outlines, cross-hairs and short texts in a
// small built-in font. Nothing in the game draws them.
#include "kel32/Page.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace
{

// 3 x 5 glyphs, a row a nibble (bit 2 the left column).
struct Glyph
{
    char c;
    // Each row holds three bits, so 'L' as 4, 4, 4, 4, 7 is the left column four times and then a
    // full bottom line.
    unsigned char rows[5];
};

const Glyph s_aGlyphs[] = {
    {'0', {7, 5, 5, 5, 7}}, {'1', {2, 6, 2, 2, 7}}, {'2', {7, 1, 7, 4, 7}}, {'3', {7, 1, 7, 1, 7}},
    {'4', {5, 5, 7, 1, 1}}, {'5', {7, 4, 7, 1, 7}}, {'6', {7, 4, 7, 5, 7}}, {'7', {7, 1, 1, 1, 1}},
    {'8', {7, 5, 7, 5, 7}}, {'9', {7, 5, 7, 1, 7}}, {'-', {0, 0, 7, 0, 0}}, {'?', {7, 1, 3, 0, 2}},
    {'A', {2, 5, 7, 5, 5}}, {'B', {6, 5, 6, 5, 6}}, {'C', {7, 4, 4, 4, 7}}, {'D', {6, 5, 5, 5, 6}},
    {'E', {7, 4, 6, 4, 7}}, {'F', {7, 4, 6, 4, 4}}, {'G', {7, 4, 5, 5, 7}}, {'H', {5, 5, 7, 5, 5}},
    {'I', {7, 2, 2, 2, 7}}, {'J', {1, 1, 1, 5, 7}}, {'K', {5, 5, 6, 5, 5}}, {'L', {4, 4, 4, 4, 7}},
    {'M', {5, 7, 7, 5, 5}}, {'N', {6, 5, 5, 5, 5}}, {'O', {7, 5, 5, 5, 7}}, {'P', {7, 5, 7, 4, 4}},
    {'Q', {7, 5, 5, 7, 1}}, {'R', {7, 5, 6, 5, 5}}, {'S', {7, 4, 7, 1, 7}}, {'T', {7, 2, 2, 2, 2}},
    {'U', {5, 5, 5, 5, 7}}, {'V', {5, 5, 5, 5, 2}}, {'W', {5, 5, 7, 7, 5}}, {'X', {5, 5, 2, 5, 5}},
    {'Y', {5, 5, 2, 2, 2}}, {'Z', {7, 1, 2, 4, 7}},
};

const Glyph* FindGlyph(char c)
{
    // Lower case shares the capital glyphs. The cast is needed because toupper is undefined for
    // negative char values.
    c = (char)std::toupper((unsigned char)c);
    for (const Glyph& g : s_aGlyphs)
        if (g.c == c)
            return &g;
    // Characters not in the table, a space among them, give null; DrawString then leaves their
    // cell blank.
    return nullptr;
}

const int kGlyphW = 3;
const int kGlyphH = 5;
// The glyph width plus one empty column between characters.
const int kAdvance = 4;

} // namespace

BOOL CVirtPage::InPage(int x, int y) const
{
    // Page and surface sizes are both checked, since a pixel must lie inside the surface to be
    // written through the lock.
    return x >= 0 && y >= 0 && x < GetWidth() && y < GetHeight() && m_pSurface &&
           x < m_pSurface->GetWidth() && y < m_pSurface->GetHeight();
}

void CVirtPage::DrawRect(const RECT* rect, BYTE value)
{
    // Two opposite corners are enough: every outline pixel uses their coordinates or ones between
    // them.
    if (!rect || !InPage(rect->left, rect->top) || !InPage(rect->right, rect->bottom))
        return;
    unsigned char* p = m_pSurface->LockBytes(nullptr);
    if (!p)
        return;
    // Two bytes a pixel at 16 bits, the first byte of a pixel otherwise.
    const int bytes = m_pSurface->GetDepth() == 16 ? 2 : 1;
    auto put = [&](int x, int y)
    {
        unsigned char* q = p + m_pSurface->GetIndex(x, y);
        // At 16 bits both bytes get the same value, so 0x1F writes the pixel 0x1F1F.
        std::memset(q, value, bytes);
    };
    for (int x = rect->left; x <= rect->right; ++x)
    {
        put(x, rect->top);
        put(x, rect->bottom);
    }
    for (int y = rect->top; y <= rect->bottom; ++y)
    {
        put(rect->left, y);
        put(rect->right, y);
    }
    m_pSurface->Unlock();
}

void CVirtPage::DrawCrossHair(int x, int y)
{
    // Accepts x from 4 to width - 5, for example 4 to 635 on a page 640 wide, and y likewise, so
    // the arms of three stay inside.
    if (x - 4 < 0 || x + 4 >= GetWidth() || y - 4 < 0 || y + 4 >= GetHeight() || !m_pSurface)
        return;
    unsigned char* p = m_pSurface->LockBytes(nullptr);
    if (!p)
        return;
    unsigned char* at = p + m_pSurface->GetIndex(x, y);
    const long pitch = m_pSurface->GetPitch();
    for (int i = 1; i <= 3; ++i)
    {
        // Left and right move by bytes, not pixels, whereas a pitch moves by a whole row.
        at[-i] = 0;
        at[i] = 0;
        at[-i * pitch] = 255;
        at[i * pitch] = 255;
    }
    m_pSurface->Unlock();
}

BOOL CVirtPage::DrawString(const RECT* rect, const char* text)
{
    if (!rect || !text || !m_pSurface)
        return FALSE;
    unsigned char* p = m_pSurface->LockBytes(nullptr);
    if (!p)
        return FALSE;
    const int bytes = m_pSurface->GetDepth() / 8 < 1 ? 1 : m_pSurface->GetDepth() / 8;
    const int n = (int)std::strlen(text);
    // The last character needs no gap after it, so two characters are 7 pixels wide.
    const int width = n > 0 ? n * kAdvance - 1 : 0;
    // White, centred in the rectangle.
    const int x0 = (int)(rect->left + rect->right + 1 - width) / 2;
    const int y0 = (int)(rect->top + rect->bottom + 1 - kGlyphH) / 2;
    for (int i = 0; i < n; ++i)
    {
        const Glyph* g = FindGlyph(text[i]);
        for (int r = 0; g && r < kGlyphH; ++r)
            for (int c = 0; c < kGlyphW; ++c)
            {
                int x = x0 + i * kAdvance + c, y = y0 + r;
                // Column 0 tests bit 2, the leftmost. Pixels off the page are skipped one by one,
                // so long text is cut at the page edge, not at the rectangle.
                if ((g->rows[r] >> (kGlyphW - 1 - c) & 1) && InPage(x, y))
                    std::memset(p + m_pSurface->GetIndex(x, y), 0xFF, bytes);
            }
    }
    m_pSurface->Unlock();
    return TRUE;
}

BOOL CVirtPage::DrawValue(const RECT* rect, int n)
{
    // Large enough for a 32-bit int: -2147483648 takes 11 characters and the terminator.
    char text[16];
    std::snprintf(text, sizeof(text), "%i", n);
    return DrawString(rect, text);
}
