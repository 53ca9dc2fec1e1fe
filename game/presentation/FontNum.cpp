/*
 * Keeps a number with its font, rectangle and flags and redraws it as text when it changes.
 * SetNumber stores the value and calls Draw, which stamps the erase picture, builds the string
 * with GetText and writes it to the pages. Init resets the rest of the state, so SetEraseInfo and
 * Load belong after it.
 */
#include "game/presentation/FontNum.h"

#include <cstdio>
#include <cstring>

#include "cpp/UtilsFormat.h"
#include "cpp/UtilsSprites.h"
#include "kel32/Fixed.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "platform/PlatBytes.h"

namespace
{

// A starting value meant to differ from real numbers, so the first SetNumber after Init draws even
// without bForce.
const int kInitNumber = 898989;

} // namespace

CFontNum::CFontNum() : m_nNumber(0), m_Font()
{
    Clear();
}

CFontNum::~CFontNum()
{
    Term();
}

bool CFontNum::Init(const VekFontInfo_struct& font, const RECT& rect, int nFlags)
{
    // Drops the old erase picture and affixes along with the flags.
    Term();
    m_nNumber = kInitNumber;
    m_dwFlags = (DWORD)nFlags;
    m_rcText = rect;
    m_Font = font;
    return true;
}

void CFontNum::Clear()
{
    // Leaves the number and the font as they are. The erase image is borrowed from its set, so it
    // is forgotten here and not deleted.
    m_rcText = RECT{0, 0, 0, 0};
    m_dwFlags = 0;
    m_nEraseX = m_nEraseY = 0;
    m_pEraseImage = nullptr;
    m_szSuffix[0] = m_szPrefix[0] = 0;
}

void CFontNum::Term()
{
    Clear();
}

bool CFontNum::SetNumber(int n, bool bForce)
{
    // An unchanged number counts as success.
    if (n == m_nNumber && !bForce)
        return true;
    m_nNumber = n;
    return Draw();
}

bool CFontNum::SetEraseInfo(int x, int y, const char* pSetName, int nIndex)
{
    CImageMgr* pImages = g_Kel.GetImageMgr();
    CImageSet* pSet = pImages && pSetName ? pImages->GetImageSet(pSetName) : nullptr;
    if (!pSet)
        return false;
    // An unknown set leaves the former erase picture in place, while a bad index clears it.
    m_pEraseImage = pSet->GetImage(nIndex);
    if (!m_pEraseImage)
        return false;
    m_nEraseX = x;
    m_nEraseY = y;
    return true;
}

bool CFontNum::Erase()
{
    CFixedMgr* pFixed = g_Kel.GetFixedMgr();
    // FONTNUM_NOERASE holds back this call; Draw does not test it.
    if (!IsFlagSet(FONTNUM_NOERASE) && m_pEraseImage && pFixed)
        pFixed->AddTile(m_nEraseX, m_nEraseY, m_pEraseImage, 0);
    return true;
}

void CFontNum::GetText(char* pDest, size_t nSize) const
{
    char szNumber[64];
    if (IsFlagSet(FONTNUM_COMMAS))
        Utils_FormatNumberStringWithCommas(szNumber, m_nNumber, nullptr);
    else
        std::snprintf(szNumber, sizeof(szNumber), "%i", m_nNumber);
    // The suffix goes in behind the digits before the prefix is put in front: 250 with prefix "x"
    // and suffix "m" gives "x250m". Text too long for pDest is cut to nSize.
    if (IsFlagSet(FONTNUM_SUFFIX))
        std::strncat(szNumber, m_szSuffix, sizeof(szNumber) - std::strlen(szNumber) - 1);
    if (IsFlagSet(FONTNUM_PREFIX))
        std::snprintf(pDest, nSize, "%s%s", m_szPrefix, szNumber);
    else
        std::snprintf(pDest, nSize, "%s", szNumber);
}

bool CFontNum::Draw()
{
    if (IsFlagSet(FONTNUM_NODRAW))
        return true;
    CFixedMgr* pFixed = g_Kel.GetFixedMgr();
    if (m_pEraseImage && pFixed)
    {
        // The tile is drawn at once, because one left in the queue would be stamped over the new
        // text at the next pass.
        pFixed->AddTile(m_nEraseX, m_nEraseY, m_pEraseImage, 0);
        g_Kel.DrawFixedObjects();
    }
    char szText[256];
    GetText(szText, sizeof(szText));
    return Utils_DrawVekTextToPages(szText, &m_rcText, &m_Font, 0);
}

unsigned char* CFontNum::Save(unsigned char* p) const
{
    if (!p)
        return nullptr;
    // Four little-endian 32-bit fields; negative values survive the trip through unsigned. Font,
    // rectangle, affixes and erase picture are not in the record.
    plat::SetLe32(p, m_dwFlags);
    plat::SetLe32(p + 4, (uint32_t)m_nNumber);
    plat::SetLe32(p + 8, (uint32_t)m_nEraseX);
    plat::SetLe32(p + 12, (uint32_t)m_nEraseY);
    return p + FONTNUM_RECORD_SIZE;
}

unsigned char* CFontNum::Load(unsigned char* p)
{
    if (!p)
        return nullptr;
    // Nothing is drawn here, and SetNumber with the loaded number needs bForce to show it.
    m_dwFlags = plat::GetLe32(p);
    m_nNumber = (int)plat::GetLe32(p + 4);
    m_nEraseX = (int)plat::GetLe32(p + 8);
    m_nEraseY = (int)plat::GetLe32(p + 12);
    return p + FONTNUM_RECORD_SIZE;
}
