/*
 * Turns an integer into a short text and places one fixed tile for each character that has an
 * image in the current set. SetNumber stores the value and calls Draw, which lays the erase image
 * first and then goes through FormatText and Place, or through DrawOldStyle when that flag is set.
 * AddDigitSplash shares FormatText and Place, so its sprites land where those tiles do. A new
 * object is hidden and has no set, so Init or Load has to come before anything shows. Save and
 * Load carry the state through a fixed little-endian record.
 */
#include "game/presentation/PatNum.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "game/core/GameMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/Sprite.h"
#include "cpp/UtilsSprites.h"
#include "platform/PlatBytes.h"

namespace
{
// The value Init leaves, so the first SetNumber always draws.
const int kUnset = 898989;
// Separate from m_nSuffixImage, so a record that loads another suffix index does not move the
// older style's blank.
const int kBlankImage = 10;
} // namespace

CPatNum::CPatNum() : m_nNumber(kUnset), m_pImageSet(nullptr), m_nDigitWidth(0)
{
    Clear();
}

CPatNum::~CPatNum()
{
    Term();
}

// Leaves the number, the image set and the digit width as they are; only the layout, flags, erase
// image and special image indexes go back to their defaults.
void CPatNum::Clear()
{
    m_x = m_y = 0;
    m_nDigits = 0;
    m_nSpacing = 0;
    m_nFlags = PATNUM_HIDDEN;
    m_xErase = m_yErase = 0;
    m_pEraseImage = nullptr;
    m_nCommaImage = 11;
    m_nSuffixImage = 10;
    m_nPrefixImage = 12;
}

void CPatNum::Term()
{
    Clear();
}

// Starts with Term, so spacing and erase image from earlier use are lost: call SetSpacing and
// SetEraseInfo after this. On failure the position, field and flags given are already stored.
// Nothing is drawn yet.
bool CPatNum::Init(const char* pImageSet, int x, int y, int nDigits, int nFlags)
{
    Term();
    m_nNumber = kUnset;
    m_x = x;
    m_y = y;
    m_nDigits = nDigits;
    m_nSpacing = 0;
    m_nFlags = nFlags;
    CImageMgr* pImages = Utils_KelImageMgr();
    m_pImageSet = pImages && pImageSet ? pImages->GetImageSet(pImageSet) : nullptr;
    CImage* pZero = Image(0);
    if (!pZero)
        return false;
    // Only the older style steps by this width; the newer one measures each image.
    m_nDigitWidth = pZero->GetWidth();
    return true;
}

bool CPatNum::SetNumber(int nValue, bool bForce)
{
    if (nValue == m_nNumber && !bForce)
        return true;
    // The value is stored before drawing, so if the draw fails or the number is hidden, the same
    // value draws later only with bForce.
    m_nNumber = nValue;
    return Draw();
}

bool CPatNum::SetEraseInfo(int x, int y, const char* pImageSet, int nIndex)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    CImageSet* pSet = pImages && pImageSet ? pImages->GetImageSet(pImageSet) : nullptr;
    CImage* pImage = pSet ? pSet->GetImage(nIndex) : nullptr;
    // A failed lookup drops the previous erase image too, while its old coordinates stay.
    m_pEraseImage = pImage;
    if (!pImage)
        return false;
    m_xErase = x;
    m_yErase = y;
    return true;
}

CImage* CPatNum::Image(int nIndex) const
{
    return m_pImageSet && nIndex >= 0 ? m_pImageSet->GetImage(nIndex) : nullptr;
}

// S and P are the markers FormatText adds. A space maps to image 0, which is how space padding
// becomes leading zeros: 42 in a field of 5 is formatted as three spaces and 42, and shows as
// 00042.
int CPatNum::ImageForChar(char c) const
{
    if (c == ' ')
        return 0;
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c == ',')
        return m_nCommaImage;
    if (c == 'S')
        return m_nSuffixImage;
    if (c == 'P')
        return m_nPrefixImage;
    return -1;
}

int CPatNum::CalcImageWidthForChar(char c) const
{
    if (!m_pImageSet)
        return 0;
    // A character without an image (a minus sign) is as wide as image 0.
    int nIndex = ImageForChar(c);
    CImage* pImage = Image(nIndex < 0 ? 0 : nIndex);
    return (pImage ? pImage->GetWidth() : 0) + m_nSpacing;
}

int CPatNum::CalcImageWidthForString(const char* pText) const
{
    int n = 0;
    for (const char* p = pText; p && *p; ++p)
        n += CalcImageWidthForChar(*p);
    return n;
}

void CPatNum::Tile(int x, int y, int nIndex) const
{
    if (CImage* pImage = Image(nIndex))
        g_Kel.GetFixedMgr()->AddTile(x, y, pImage, 0);
}

bool CPatNum::Draw()
{
    if (!m_pImageSet)
        return false;
    // Tested before the erase tile, so a hidden number puts down nothing at all and still reports
    // success.
    if (m_nFlags & PATNUM_HIDDEN)
        return true;
    if (m_pEraseImage)
        g_Kel.GetFixedMgr()->AddTile(m_xErase, m_yErase, m_pEraseImage, 0);
    if (m_nFlags & PATNUM_OLDSTYLE)
    {
        DrawOldStyle();
        return true;
    }
    char szText[80];
    const size_t nLen = FormatText(szText, sizeof(szText));
    Place(szText, nLen, [this](int x, int y, char c) { Tile(x, y, ImageForChar(c)); });
    return true;
}

size_t CPatNum::FormatText(char* pText, size_t nSize) const
{
    // Bounded whatever the field width.
    char szNum[64];
    // Commas win over zero padding when both flags are set. The padded form uses spaces, which
    // ImageForChar turns into zeros.
    if (m_nFlags & PATNUM_COMMAS)
        Utils_FormatNumberStringWithCommas(szNum, m_nNumber, ",");
    else if ((m_nFlags & PATNUM_ZEROS) && m_nDigits > 0)
        std::snprintf(szNum, sizeof(szNum), "%*i", m_nDigits, m_nNumber);
    else
        std::snprintf(szNum, sizeof(szNum), "%i", m_nNumber);
    // With commas, prefix and suffix, 1500 becomes P1,500S.
    std::snprintf(pText, nSize, "%s%s%s", (m_nFlags & PATNUM_PREFIX) ? "P" : "", szNum,
                  (m_nFlags & PATNUM_SUFFIX) ? "S" : "");
    // Measured from the buffer, because snprintf returns the length before any cut.
    return std::strlen(pText);
}

// Three characters 10 wide without spacing at m_x 100 are centred at 100, 110 and 120 from the
// left, at 90, 100 and 110 with the centre flag, and at 80, 90 and 100 with the right flag. Centre
// wins if both are set.
template <class F>
void CPatNum::Place(const char* pText, size_t nLen, F pfn) const
{
    if (!nLen)
        return;
    // Images are placed by their centres.
    int x = m_x;
    const int nTotal = CalcImageWidthForString(pText);
    if (m_nFlags & PATNUM_CENTRE)
        x = x - nTotal / 2 + CalcImageWidthForChar(pText[0]) / 2;
    else if (m_nFlags & PATNUM_RIGHT)
        x = x - nTotal + CalcImageWidthForChar(pText[nLen - 1]);
    for (size_t i = 0; i < nLen; ++i)
    {
        pfn(x, m_y, pText[i]);
        // Half of each neighbour's width, so a narrow comma sits close between wide digits. Each
        // half is rounded down: two widths of 11 step by 10.
        if (i + 1 < nLen)
            x += CalcImageWidthForChar(pText[i]) / 2 + CalcImageWidthForChar(pText[i + 1]) / 2;
    }
}

bool CPatNum::Erase()
{
    if (m_nFlags & PATNUM_NOBLANKS)
        return true;
    if (m_pEraseImage)
        g_Kel.GetFixedMgr()->AddTile(m_xErase, m_yErase, m_pEraseImage, 0);
    else if (m_nFlags & PATNUM_OLDSTYLE)
        for (int i = 0, x = m_x; i < m_nDigits; ++i, x += m_nDigitWidth)
            Tile(x, m_y, kBlankImage);
    return true;
}

// The text is only tested for null; the characters come from the stored number. A minus sign gets
// a splash too, though Draw has no image for it.
bool CPatNum::AddDigitSplash(const char* pText, int nDepth)
{
    if (!pText)
        return false;
    if (m_nFlags & PATNUM_HIDDEN)
        return true;
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!pMgr)
        return true;
    char szText[80];
    const size_t nLen = FormatText(szText, sizeof(szText));
    Place(szText, nLen,
          [pMgr, nDepth](int x, int y, char)
          {
              CSprite* p =
                  pMgr->AddSprite(PATNUM_SPLASH_ID, x, y, nDepth, "AniAlphaForwardLogic", 0);
              if (!p)
                  return;
              p->SetImage("GAME_SPLASH", 0);
              p->SetAni("GAME_FORWARD50", 0);
              Utils_UpdateSpriteLogicFunction(p);
          });
    return true;
}

bool CPatNum::SetImageSet(const char* pName)
{
    CImageMgr* pImages = Utils_KelImageMgr();
    CImageSet* pSet = pImages && pName ? pImages->GetImageSet(pName) : nullptr;
    // A missing set keeps the current one in use.
    if (!pSet)
        return false;
    m_pImageSet = pSet;
    return true;
}

unsigned char* CPatNum::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    // The order is the record's layout and must match the indexes in Load. The words fill bytes 0
    // to 47 and the name bytes 48 to 175.
    const int aWords[12] = {m_nFlags, m_nNumber,     m_nDigitWidth,  m_x,
                            m_y,      m_nDigits,     m_nSpacing,     m_xErase,
                            m_yErase, m_nCommaImage, m_nSuffixImage, m_nPrefixImage};
    for (int i = 0; i < 12; ++i)
        plat::SetLe32(p + 4 * i, (uint32_t)aWords[i]);
    unsigned char* pName = p + 48;
    std::memset(pName, 0, PATNUM_NAME_SIZE);
    if (m_pImageSet && m_pImageSet->GetName())
    {
        const size_t n = std::strlen(m_pImageSet->GetName());
        // At most 127 bytes are copied, so the zeros written above always leave an end mark.
        std::memcpy(pName, m_pImageSet->GetName(), n < PATNUM_NAME_SIZE ? n : PATNUM_NAME_SIZE - 1);
    }
    return p + PATNUM_RECORD_SIZE;
}

unsigned char* CPatNum::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    int a[12];
    for (int i = 0; i < 12; ++i)
        a[i] = (int)plat::GetLe32(p + 4 * i);
    const char* pName = reinterpret_cast<const char*>(p + 48);
    // Every check comes before the first assignment, so a refused record leaves the object
    // untouched. Word 5 is the field width.
    if (!std::memchr(pName, 0, PATNUM_NAME_SIZE) || a[5] < 0 || a[5] > PATNUM_MAX_DIGITS)
        return nullptr;
    m_nFlags = a[0];
    m_nNumber = a[1];
    m_nDigitWidth = a[2];
    m_x = a[3];
    m_y = a[4];
    m_nDigits = a[5];
    m_nSpacing = a[6];
    m_xErase = a[7];
    m_yErase = a[8];
    m_nCommaImage = a[9];
    m_nSuffixImage = a[10];
    m_nPrefixImage = a[11];
    CImageMgr* pImages = Utils_KelImageMgr();
    // A set that cannot be found still counts as loaded, but Draw then returns false. Nothing is
    // drawn here, and as the number is restored, SetNumber with that value needs bForce.
    m_pImageSet = pName[0] && pImages ? pImages->GetImageSet(pName) : nullptr;
    return p + PATNUM_RECORD_SIZE;
}

// Digits from the left edge; blank tiles (image 10) fill the field unless
// flag 1 or an erase image says otherwise; a number longer than its field
// shows only blanks.
void CPatNum::DrawOldStyle()
{
    char szText[16];
    std::snprintf(szText, sizeof(szText), "%i", m_nNumber);
    const int nLen = (int)std::strlen(szText);
    int nPad = 0, nShown = nLen;
    // In a field of 5, 42 gives 3 pads and 2 digits, while 123456 gives 5 pads and no digits.
    if (nLen < m_nDigits)
        nPad = m_nDigits - nLen;
    else if (nLen > m_nDigits)
    {
        nPad = m_nDigits;
        nShown = 0;
    }
    const bool bBlanks = !(m_nFlags & PATNUM_NOBLANKS) && !m_pEraseImage;
    const int nStep = m_nDigitWidth + m_nSpacing;
    int x = m_x;
    if (m_nFlags & PATNUM_RIGHT)
    {
        // x advances even when neither zeros nor blanks are drawn, which keeps the digits at the
        // right of the field.
        for (int i = 0; i < nPad; ++i, x += nStep)
            if (m_nFlags & PATNUM_ZEROS)
                Tile(x, m_y, 0);
            else if (bBlanks)
                Tile(x, m_y, kBlankImage);
    }
    else if (m_nFlags & PATNUM_CENTRE)
    {
        // The field's blank tiles all at its left edge.
        if (bBlanks)
            for (int i = 0; i < m_nDigits; ++i)
                Tile(m_x - m_nDigits * m_nDigitWidth / 2, m_y, kBlankImage);
        x -= nStep * nShown / 2;
    }
    for (int i = 0; i < nShown; ++i)
    {
        // A minus sign gives -3, for which Image returns null: no tile is placed and x moves by
        // the spacing alone.
        int nIndex = szText[i] - '0';
        CImage* pImage = Image(nIndex);
        Tile(x, m_y, nIndex);
        x += (pImage ? pImage->GetWidth() : 0) + m_nSpacing;
    }
    // Left-aligned blanks follow the digits, continuing from the x the digit loop reached.
    if (!(m_nFlags & (PATNUM_RIGHT | PATNUM_CENTRE)) && bBlanks)
        for (int i = 0; i < nPad; ++i, x += nStep)
            Tile(x, m_y, kBlankImage);
}
