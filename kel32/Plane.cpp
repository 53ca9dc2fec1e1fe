/*
 * Keeps a scrolling layer of tiles, draws the part seen through a view rectangle and holds the
 * world objects placed on it. Init checks a plane's file data, then sets tile size, map, view and
 * position in an order where later steps use the earlier ones. A change of position or view goes
 * through UpdatePositionInfo, which derives m_rcMap, the visible span in plane pixels; Draw,
 * WorldToLocal and object activation work from it. Objects come from variable-length records and
 * pass to the object manager. Save and Load must keep the same field order.
 */
#include "kel32/Plane.h"

#include "kel32/Archiver.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/ObjMgr.h"
#include "kel32/Pal.h"
#include "kel32/Page.h"
#include "kel32/WorldMgr.h"
#include "kel32/libs/DDrawMgr/DirectPal.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "platform/PlatBytes.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace
{

// Gives a signed value, so a field of four 0xFF bytes reads as -1, which AddObject relies on for
// its image index.
LONG Le(const unsigned char* p, int offset)
{
    return (LONG)plat::GetLe32(p + offset);
}

// Bytes of the image-set names text that end a name: every byte that, read
// as a signed 8-bit number, is at most '/'.
bool IsSeparator(unsigned char c)
{
    // Zero, space, dot, slash and the bytes from 0x80 up therefore end a name, while digits,
    // letters and underscore belong to it.
    return (signed char)c <= 0x2F;
}

// Counts the halvings down to 1, so 64 gives 6. The result is exact only for powers of two, which
// SetTileSize insists on.
int ShiftOf(int size)
{
    int shift = 0;
    while (size > 1)
    {
        size >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

// Each field is read from a fixed byte offset as little-endian, so the struct's layout in memory
// does not matter. The buffer must hold at least 160 bytes, as the last word starts at 156; the
// size field is not checked here but in Init.
void KEL_PLANE_FILE_HDR_struct::Read(const unsigned char* p)
{
    dwSize = plat::GetLe32(p);
    dwReserved1 = plat::GetLe32(p + 4);
    dwFlags = plat::GetLe32(p + 8);
    dwReserved2 = plat::GetLe32(p + 12);
    std::memcpy(szName, p + NAME_OFFSET, NAME_FIELD);
    nTileWidth = Le(p, 88);
    nTileHeight = Le(p, 92);
    nTilesWide = Le(p, 96);
    nTilesHigh = Le(p, 100);
    nStartX = Le(p, 104);
    nStartY = Le(p, 108);
    nPercentX = Le(p, 112);
    nPercentY = Le(p, 116);
    nFillColor = Le(p, 120);
    dwNumImageSets = plat::GetLe32(p + 124);
    nNumObjects = Le(p, 128);
    dwMapOffset = plat::GetLe32(p + 132);
    dwImageSetsOffset = plat::GetLe32(p + 136);
    dwObjectsOffset = plat::GetLe32(p + 140);
    nZ = Le(p, 144);
    for (int i = 0; i < 3; ++i)
        adwReserved[i] = plat::GetLe32(p + 148 + 4 * i);
}

void KEL_PLANE_FILE_HDR_struct::Write(unsigned char* p) const
{
    const DWORD words[] = {dwSize, dwReserved1, dwFlags, dwReserved2};
    for (int i = 0; i < 4; ++i)
        plat::SetLe32(p + 4 * i, words[i]);
    std::memcpy(p + NAME_OFFSET, szName, NAME_FIELD);
    // The order of this list is the file layout and must match Read. Entry 11, for instance, lands
    // at 88 + 44 = 132, where Read expects dwMapOffset.
    const DWORD rest[] = {(DWORD)nTileWidth, (DWORD)nTileHeight, (DWORD)nTilesWide,
                          (DWORD)nTilesHigh, (DWORD)nStartX,     (DWORD)nStartY,
                          (DWORD)nPercentX,  (DWORD)nPercentY,   (DWORD)nFillColor,
                          dwNumImageSets,    (DWORD)nNumObjects, dwMapOffset,
                          dwImageSetsOffset, dwObjectsOffset,    (DWORD)nZ,
                          adwReserved[0],    adwReserved[1],     adwReserved[2]};
    for (int i = 0; i < 18; ++i)
        plat::SetLe32(p + 88 + 4 * i, rest[i]);
}

// The left edge of m_rcView starts at -1, which Draw takes to mean that no view has been set.
CPlane::CPlane(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_fPosX(0), m_fPosY(0), m_fFactorX(1.0f), m_fFactorY(1.0f),
      m_nTilesWide(0), m_nTilesHigh(0), m_nWidth(0), m_nHeight(0), m_nTileWidth(0),
      m_nTileHeight(0), m_rcMap{0, 0, 0, 0}, m_rcView{-1, 0, 0, 0}, m_rcTile{0, 0, 0, 0},
      m_nViewWidth(0), m_nViewHeight(0), m_nHalfViewWidth(0), m_nHalfViewHeight(0), m_nZ(0),
      m_nWholeX(0), m_nWholeY(0), m_nColShift(0), m_nRowShift(0), m_nPercentX(100),
      m_nPercentY(100), m_pObjMgr(nullptr)
{
    m_szName[0] = 0;
    std::memset(&m_Fx, 0, sizeof(m_Fx));
    // DirectDraw requires the structure's own size in dwSize before the structure is used in a
    // blit.
    m_Fx.dwSize = sizeof(m_Fx);
}

CPlane::~CPlane()
{
    Term();
}

void CPlane::Term()
{
    // The objects go before their manager is deleted. Image sets are only borrowed from the image
    // manager and are not deleted here.
    RemoveObjects();
    delete m_pObjMgr;
    m_pObjMgr = nullptr;
    m_Map.clear();
    m_Rows.clear();
}

BOOL CPlane::AllocMap(int tilesWide, int tilesHigh)
{
    // The product is formed in 64 bits so that it cannot wrap before the comparison: 65536 by
    // 65536 would give 0 in 32 bits.
    if (tilesWide < 1 || tilesHigh < 1 || (long long)tilesWide * tilesHigh > MAX_TILES)
        return FALSE;
    m_Map.assign((size_t)tilesWide * tilesHigh, PLANETILE_EMPTY);
    m_Rows.resize(tilesHigh);
    // Each entry is the index of a row's first cell. In a map 100 tiles wide, row 3 starts at 300
    // and its column 5 is cell 305.
    for (int row = 0; row < tilesHigh; ++row)
        m_Rows[row] = row * tilesWide;
    m_nTilesWide = tilesWide;
    m_nTilesHigh = tilesHigh;
    return TRUE;
}

BOOL CPlane::Init(const KEL_PLANE_FILE_HDR_struct* header, const unsigned char* data,
                  DWORD dataLength, RECT* view)
{
    if (!header || !data || header->dwSize != KEL_PLANE_FILE_HDR_struct::SIZE)
        return FALSE;
    // The name must end within NAME_SIZE bytes, since SetName later reads it as a C string.
    if (!std::memchr(header->szName, 0, NAME_SIZE))
        return FALSE;
    const int wide = header->nTilesWide, high = header->nTilesHigh;
    if (wide < 1 || high < 1 || (long long)wide * high > MAX_TILES)
        return FALSE;
    unsigned long long mapBytes = (unsigned long long)wide * high * 4;
    // Comparing the offset first keeps the subtraction from going below zero. With 1000 bytes of
    // data and a map at 900, only 100 remain, so a 10 by 10 map, which needs 400, is refused.
    if (header->dwMapOffset > dataLength || mapBytes > dataLength - header->dwMapOffset)
        return FALSE;
    if (header->dwObjectsOffset > dataLength)
        return FALSE;
    // With this flag the header's tile size is not checked, because the size comes from image set
    // 0 further down. That is why the set names are read before the tile size is set.
    const bool sizeFromImages = (header->dwFlags & PLANEFLAG_TILESIZEFROMIMAGES) != 0;
    if (!sizeFromImages &&
        (!IsPowerOfTwo(header->nTileWidth) || !IsPowerOfTwo(header->nTileHeight)))
        return FALSE;

    // Image-set names: numbers above 127 have no set.
    if (header->dwNumImageSets > 0)
    {
        if (header->dwImageSetsOffset > dataLength)
            return FALSE;
        DWORD pos = header->dwImageSetsOffset;
        DWORD count = header->dwNumImageSets < 128 ? header->dwNumImageSets : 128;
        for (DWORD number = 0; number < count; ++number)
        {
            // Names are numbered in the order they appear: text holding SKY, a zero byte and BACK
            // gives set 0 and set 1. When the text runs out, the remaining numbers are left
            // without a set.
            while (pos < dataLength && IsSeparator(data[pos]))
                ++pos;
            DWORD start = pos;
            while (pos < dataLength && !IsSeparator(data[pos]))
                ++pos;
            DWORD length = pos - start;
            if (length > MAX_SET_NAME)
                return FALSE;
            // A name the image manager does not know is no failure here; tiles that use that set
            // are simply not drawn.
            if (length > 0)
                SetImageSet((int)number, std::string((const char*)data + start, length).c_str());
        }
    }

    m_nPercentX = header->nPercentX;
    m_nPercentY = header->nPercentY;
    m_nZ = header->nZ;
    m_fPosX = 0.0f;
    m_fPosY = 0.0f;
    if (sizeFromImages)
    {
        if (!SetTileSize(GetImageSet(0)))
            return FALSE;
    }
    else if (!SetTileSize(header->nTileWidth, header->nTileHeight))
        return FALSE;
    if (!AllocMap(wide, high))
        return FALSE;
    // SetTileSize ran before the tile counts were known, so the pixel size has to be worked out
    // again here.
    m_nWidth = wide * m_nTileWidth;
    m_nHeight = high * m_nTileHeight;
    SetName(header->szName);
    SetFillColor(header->nFillColor);
    // The flags must be in place before the view and position are set, since both consult the wrap
    // flags.
    m_dwFlags = header->dwFlags;
    SetViewRect(view);
    m_fFactorX = (float)m_nPercentX / 100.0f;
    m_fFactorY = (float)m_nPercentY / 100.0f;
    for (size_t i = 0; i < m_Map.size(); ++i)
        m_Map[i] = plat::GetLe32(data + header->dwMapOffset + 4 * i);
    // Comes after the scroll factors, because a plane that is not the main one scales the start
    // position by them.
    SetPosition(header->nStartX, header->nStartY);
    // An offset of zero means the plane has no objects. The pixel size must be known by now, as it
    // gives the bounds objects are placed in.
    if (header->dwObjectsOffset != 0)
        return LoadObjects(data + header->dwObjectsOffset, dataLength - header->dwObjectsOffset,
                           header->nNumObjects);
    return TRUE;
}

BOOL CPlane::Init(int tilesWide, int tilesHigh, int tileWidth, int tileHeight, int percentX,
                  int percentY, RECT* view, const char* name)
{
    // AllocMap comes before SetTileSize here, so the pixel size comes out right at once. The cells
    // stay empty until SetValue fills them.
    if (!IsPowerOfTwo(tileWidth) || !IsPowerOfTwo(tileHeight) || !AllocMap(tilesWide, tilesHigh))
        return FALSE;
    m_nPercentX = percentX;
    m_nPercentY = percentY;
    SetTileSize(tileWidth, tileHeight);
    if (name)
        SetName(name);
    SetViewRect(view);
    m_fFactorX = (float)percentX / 100.0f;
    m_fFactorY = (float)percentY / 100.0f;
    SetPosition(0, 0);
    return TRUE;
}

BOOL CPlane::SetTileSize(int width, int height)
{
    // Both sides must be powers of two, because Draw turns pixels into tile numbers with shifts
    // instead of divisions.
    if (!IsPowerOfTwo(width) || !IsPowerOfTwo(height))
        return FALSE;
    m_nTileWidth = width;
    m_nTileHeight = height;
    m_rcTile.left = 0;
    m_rcTile.top = 0;
    m_rcTile.right = width;
    m_rcTile.bottom = height;
    m_nWidth = m_nTilesWide * width;
    m_nHeight = m_nTilesHigh * height;
    m_nColShift = ShiftOf(width);
    m_nRowShift = ShiftOf(height);
    return TRUE;
}

BOOL CPlane::SetTileSize(CImage* image)
{
    return image ? SetTileSize(image->GetWidth(), image->GetHeight()) : FALSE;
}

BOOL CPlane::SetTileSize(CImageSet* set)
{
    if (!set)
        return FALSE;
    // The first image present decides, and empty slots are passed over. If its size is not a power
    // of two the call fails without trying the next one.
    for (int i = 0; i < set->GetNumImages(); ++i)
        if (CImage* image = set->GetImage(i))
            return SetTileSize(image);
    return FALSE;
}

// The number is the one held in the upper 16 bits of a tile value. An unknown name stores null in
// that slot, replacing a set held there, and returns false.
BOOL CPlane::SetImageSet(int number, const char* name)
{
    if (number < 0 || number > 127)
        return FALSE;
    CImageMgr* images = m_pKel ? m_pKel->GetImageMgr() : nullptr;
    CImageSet* set = images && name ? images->GetImageSet(name) : nullptr;
    if ((size_t)number >= m_ImageSets.size())
        m_ImageSets.resize(number + 1, nullptr);
    m_ImageSets[number] = set;
    return set != nullptr;
}

CImageSet* CPlane::GetImageSet(int number) const
{
    if (number < 0 || (size_t)number >= m_ImageSets.size())
        return nullptr;
    return m_ImageSets[number];
}

void CPlane::SetName(const char* name)
{
    std::strncpy(m_szName, name ? name : "", NAME_SIZE - 1);
    m_szName[NAME_SIZE - 1] = 0;
}

// Turns a fill colour given as a palette index into the 16-bit pixel word of that palette entry.
// Other depths, values outside 0 to 255 and a missing palette leave it as it is.
void CPlane::UpdateFillColor()
{
    if (!m_pKel || m_pKel->GetViewDepth() != 16)
        return;
    int colour = GetFillColor();
    CPal* pal = m_pKel->GetActivePalette();
    PALETTEENTRY* colours = pal && pal->GetPalette() ? pal->GetPalette()->GetColors() : nullptr;
    if (colour < 0 || colour > 255 || !colours)
        return;
    const PALETTEENTRY& entry = colours[colour];
    SetFillColor((int)CDirectSurf::RgbToWord(entry.peRed, entry.peGreen, entry.peBlue));
}

// ---------------------------------------------------------------------------
// Position

void CPlane::SetViewRect(RECT* view)
{
    if (!view || view->left == KEL_UNSET)
        return;
    m_rcView = *view;
    // The right and bottom edges belong to the view, hence the added 1: edges 0 and 639 give a
    // width of 640 and a half width of 320.
    m_nViewWidth = view->right - view->left + 1;
    m_nViewHeight = view->bottom - view->top + 1;
    m_nHalfViewWidth = m_nViewWidth / 2;
    m_nHalfViewHeight = m_nViewHeight / 2;
    UpdatePositionInfo();
}

void CPlane::SetPosition(int x, int y)
{
    // The position is given in main plane pixels. Other planes scale it, so with a factor of 0.5 a
    // position of 300 becomes 150 and the plane scrolls at half speed.
    if (IsMain())
    {
        m_fPosX = (float)x;
        m_fPosY = (float)y;
    }
    else
    {
        m_fPosX = m_fFactorX * (float)x;
        m_fPosY = m_fFactorY * (float)y;
    }
    UpdatePositionInfo();
}

namespace
{

// Wrapped into 0 .. size - 1 by a remainder, or clamped into it.
float Settle(float v, int size, bool wrap)
{
    // Guards the remainder against a size of zero and the later conversion to int against values
    // that are not finite.
    if (size <= 0 || !std::isfinite(v))
        return 0.0f;
    if (wrap)
    {
        v = std::fmod(v, (float)size);
        // The remainder keeps the sign of v, so in a plane 640 wide -10 stays -10 and becomes 630
        // here.
        if (v < 0)
            v += (float)size;
        // Adding the size to a tiny negative value can round up to the size itself, which lies
        // outside the range.
        if (v >= (float)size)
            v = 0.0f;
        return v;
    }
    if (v < 0)
        return 0.0f;
    if (v > (float)(size - 1))
        return (float)(size - 1);
    return v;
}

// Places a span of viewSize pixels around the position, both ends included. Take a plane of 1000
// and a view of 640. Without wrapping, position 100 gives 0 to 639, and 900 gives 360 to 999 after
// a shift back by 220. With wrapping, position 100 gives 780 to 1419; the high end may pass the
// plane's size, and readers of the span must allow for that.
void MapSpan(int whole, int half, int viewSize, int size, bool wrap, LONG* lo, LONG* hi)
{
    long long left = (long long)whole - half;
    // A wrapping plane narrower than half the view needs more than one width.
    if (left < 0)
        left = wrap && size > 0 ? (left % size + size) % size : 0;
    long long right = left + viewSize - 1;
    if (!wrap && right >= size)
    {
        left -= right - (size - 1);
        right = size - 1;
        // A plane smaller than the view cannot fill the span, which then covers the plane from 0
        // to its last pixel.
        if (left < 0)
            left = 0;
    }
    *lo = (LONG)left;
    *hi = (LONG)right;
}

} // namespace

// Must run after each change to the position, the view or the wrap flags, or m_rcMap goes stale.
// The position is settled first, since the whole numbers and the span are both taken from it.
void CPlane::UpdatePositionInfo()
{
    m_fPosX = Settle(m_fPosX, m_nWidth, IsFlagSet(PLANEFLAG_WRAPX));
    m_fPosY = Settle(m_fPosY, m_nHeight, IsFlagSet(PLANEFLAG_WRAPY));
    m_nWholeX = (int)m_fPosX;
    m_nWholeY = (int)m_fPosY;
    MapSpan(m_nWholeX, m_nHalfViewWidth, m_nViewWidth, m_nWidth, IsFlagSet(PLANEFLAG_WRAPX),
            &m_rcMap.left, &m_rcMap.right);
    MapSpan(m_nWholeY, m_nHalfViewHeight, m_nViewHeight, m_nHeight, IsFlagSet(PLANEFLAG_WRAPY),
            &m_rcMap.top, &m_rcMap.bottom);
}

// Cells outside the map read as empty, even on a wrapping plane, so a caller may probe past the
// edge.
DWORD CPlane::GetValue(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_nTilesWide || row >= m_nTilesHigh)
        return PLANETILE_EMPTY;
    return m_Map[m_Rows[row] + column];
}

BOOL CPlane::SetValue(int column, int row, DWORD value)
{
    if (column < 0 || row < 0 || column >= m_nTilesWide || row >= m_nTilesHigh)
        return FALSE;
    m_Map[m_Rows[row] + column] = value;
    return TRUE;
}

namespace
{

LONG LocalOf(LONG v, int size, bool wrap, LONG mapLo, LONG mapHi)
{
    if (wrap)
    {
        // One step of the size is added or taken away, so v must lie within one plane size of the
        // valid range.
        if (v < 0)
            v += size;
        else if (v >= size)
            v -= size;
        // When the span runs past the plane's end, points at the start of the plane appear again
        // at its right. With size 1000 and span 780 to 1419, v = 100 becomes 1100 and lands at
        // 320.
        if (mapHi >= size && v < mapLo && v <= mapHi - size)
            v += size;
    }
    return v - mapLo;
}

} // namespace

void CPlane::WorldToLocal(int* x, int* y) const
{
    // Either pointer may be null, which converts just the other coordinate. The view's own corner
    // is added, so the result is in page pixels.
    if (x)
        *x = (int)(LocalOf(*x, m_nWidth, IsFlagSet(PLANEFLAG_WRAPX), m_rcMap.left, m_rcMap.right) +
                   m_rcView.left);
    if (y)
        *y = (int)(LocalOf(*y, m_nHeight, IsFlagSet(PLANEFLAG_WRAPY), m_rcMap.top, m_rcMap.bottom) +
                   m_rcView.top);
}

void CPlane::WorldToLocal(const RECT& world, RECT* local) const
{
    if (!local)
        return;
    int l = world.left, t = world.top, r = world.right, b = world.bottom;
    WorldToLocal(&l, &t);
    WorldToLocal(&r, &b);
    local->left = l;
    local->top = t;
    local->right = r;
    local->bottom = b;
}

// ---------------------------------------------------------------------------
// Drawing

void CPlane::DrawCell(CVirtPage* page, DWORD value, int x, int y, const RECT& cell)
{
    // The cell rectangle is the wanted part of the tile in tile pixels, with right and bottom
    // excluded; x and y say where that part goes on the page.
    if (value == PLANETILE_EMPTY)
        return;
    CDirectSurf* dest = page->GetSurface();
    // The part of the destination on the page; the source follows it.
    RECT src = cell;
    int dx = x, dy = y;
    // Clipping is done by hand because DirectDraw's BltFast does not clip. A cell from 0 to 64
    // placed at x = -10 becomes 10 to 64 drawn at 0.
    if (dx < 0)
    {
        src.left -= dx;
        dx = 0;
    }
    if (dy < 0)
    {
        src.top -= dy;
        dy = 0;
    }
    if (src.right - src.left > page->GetWidth() - dx)
        src.right = src.left + page->GetWidth() - dx;
    if (src.bottom - src.top > page->GetHeight() - dy)
        src.bottom = src.top + page->GetHeight() - dy;
    // Tested before the value is split below, since the fill marker does not name an image.
    if (value == PLANETILE_FILL)
    {
        // Clipping can leave nothing, or even a negative size, when the cell lies wholly off the
        // page.
        if (src.right <= src.left || src.bottom <= src.top)
            return;
        RECT rc = {dx, dy, dx + (src.right - src.left), dy + (src.bottom - src.top)};
        dest->Blt(&rc, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &m_Fx);
        return;
    }
    // The upper 16 bits are the set number and the lower 16 the image number, so 0x00020005 means
    // image 5 of set 2.
    CImageSet* set = GetImageSet((int)(value >> 16));
    CImage* image = set ? set->GetImage((int)(value & 0xFFFF)) : nullptr;
    if (!image || !image->GetSurface())
        return;
    // A smaller image than the tile gives what it holds.
    if (src.right > image->GetWidth())
        src.right = image->GetWidth();
    if (src.bottom > image->GetHeight())
        src.bottom = image->GetHeight();
    if (src.right <= src.left || src.bottom <= src.top)
        return;
    dest->BltFast(dx, dy, image->GetSurface(), &src, image->GetBltFastTrans());
}

// Walks the tiles that m_rcMap touches, trimming the outer ones to the visible part. With tiles 64
// wide and a span of 100 to 739, columns 1 to 11 are drawn: 28 pixels of the first, nine full
// tiles and 36 pixels of the last, 640 in all.
void CPlane::Draw(CVirtPage* page)
{
    if (IsFlagSet(PLANEFLAG_HIDDEN) || !IsValid() || !page || !page->GetSurface() ||
        m_rcView.left == -1)
        return;
    const int c0 = m_rcMap.left >> m_nColShift, c1 = m_rcMap.right >> m_nColShift;
    const int r0 = m_rcMap.top >> m_nRowShift, r1 = m_rcMap.bottom >> m_nRowShift;
    int y = m_rcView.top;
    for (int r = r0; r <= r1; ++r)
    {
        RECT cell;
        cell.top = r == r0 ? m_rcMap.top - (r0 << m_nRowShift) : 0;
        cell.bottom = r == r1 ? m_rcMap.bottom - (r1 << m_nRowShift) + 1 : m_nTileHeight;
        // On a wrapping plane the row number can pass the end of the map, and the remainder brings
        // it back to the top; columns are treated alike below.
        int row = r % m_nTilesHigh;
        int x = m_rcView.left;
        for (int c = c0; c <= c1; ++c)
        {
            cell.left = c == c0 ? m_rcMap.left - (c0 << m_nColShift) : 0;
            // The 1 turns the last visible pixel of m_rcMap into an excluded right edge.
            cell.right = c == c1 ? m_rcMap.right - (c1 << m_nColShift) + 1 : m_nTileWidth;
            DrawCell(page, m_Map[m_Rows[row] + c % m_nTilesWide], x, y, cell);
            // Moves on by the cell's visible width even if nothing was drawn, so empty or missing
            // tiles leave a gap and the grid stays aligned.
            x += cell.right - cell.left;
        }
        y += cell.bottom - cell.top;
    }
}

// Goes through the whole map even after a bad tile, so the report can name several. Lines are
// appended, so the report must already hold a terminated string, empty if need be.
BOOL CPlane::ValidateMapTiles(char* report, size_t reportSize)
{
    if (!IsValid())
        return FALSE;
    BOOL ok = TRUE;
    for (int row = 0; row < m_nTilesHigh; ++row)
        for (int column = 0; column < m_nTilesWide; ++column)
        {
            DWORD value = m_Map[m_Rows[row] + column];
            if (value == PLANETILE_EMPTY || value == PLANETILE_FILL)
                continue;
            char line[160];
            CImageSet* set = GetImageSet((int)(value >> 16));
            if (!set)
                std::snprintf(line, sizeof(line),
                              "Plane %s: Bad map image set value (%i) at %i,%i\n", m_szName,
                              (int)(value >> 16), column, row);
            else if (!set->GetImage((int)(value & 0xFFFF)))
                std::snprintf(line, sizeof(line), "Plane %s: Bad map tile value (%i) at %i,%i\n",
                              m_szName, (int)(value & 0xFFFF), column, row);
            else
                continue;
            ok = FALSE;
            if (report && reportSize > 0)
            {
                size_t used = std::strlen(report);
                // One byte is kept for the terminator that strncat adds; a line that does not fit
                // is cut, and later ones are dropped.
                if (used + 1 < reportSize)
                    std::strncat(report, line, reportSize - used - 1);
            }
        }
    return ok;
}

// ---------------------------------------------------------------------------
// World objects

BOOL CPlane::LoadObjects(const unsigned char* records, DWORD recordsLength, int count)
{
    if (!records)
        return FALSE;
    // A second load replaces the objects of the first.
    if (m_pObjMgr)
    {
        RemoveObjects();
        delete m_pObjMgr;
        m_pObjMgr = nullptr;
    }
    CDynamicMgr* mgr = m_pKel ? m_pKel->GetDynamicMgr() : nullptr;
    CWorldMgr* world = m_pKel ? m_pKel->GetWorldMgr() : nullptr;
    if (!mgr || !world)
        return FALSE;
    m_pObjMgr = new (std::nothrow) CSuperObjMgr;
    if (!m_pObjMgr)
        return FALSE;
    RECT bounds = {0, 0, m_nWidth - 1, m_nHeight - 1};
    // The order matters, as the entries are passed on by position: three sector sizes, then three
    // activation sizes, each normal, big and small.
    SIZE s[6] = {world->GetNormalSectorSize(),  world->GetBigSectorSize(),
                 world->GetSmallSectorSize(),   world->GetNormalActivationSize(),
                 world->GetBigActivationSize(), world->GetSmallActivationSize()};
    if (!m_pObjMgr->Init(mgr, &bounds, &s[0], &s[1], &s[2], &s[3], &s[4], &s[5]))
    {
        delete m_pObjMgr;
        m_pObjMgr = nullptr;
        return FALSE;
    }
    DWORD pos = 0;
    for (int i = 0; i < count; ++i)
    {
        // Records differ in length, so AddObject reports how many bytes it used. Zero means
        // failure and ends the load, leaving the objects added so far in the manager.
        DWORD used = AddObject(records + pos, recordsLength - pos);
        if (used == 0)
            return FALSE;
        pos += used;
    }
    return TRUE;
}

// Returns the record's full length both when a sprite was made and when the record is skipped, so
// that loading carries on behind it. Zero is kept for damaged records and failed creation. The
// fixed part must cover at least 284 bytes, since the last field read starts at 280.
DWORD CPlane::AddObject(const unsigned char* record, DWORD recordLength)
{
    if (!record || recordLength < OBJECT_RECORD || !m_pObjMgr || !m_pKel)
        return 0;
    LONG lengths[4];
    DWORD size = OBJECT_RECORD;
    for (int i = 0; i < 4; ++i)
    {
        lengths[i] = Le(record, 4 + 4 * i);
        // Each length is limited before it is added, which keeps the total from overflowing. Texts
        // of 4, 10, 0 and 0 bytes make a record of OBJECT_RECORD + 14 bytes.
        if (lengths[i] < 0 || lengths[i] > MAX_OBJECT_TEXT)
            return 0;
        size += (DWORD)lengths[i];
    }
    if (size > recordLength)
        return 0;
    std::string texts[4];
    DWORD at = OBJECT_RECORD;
    for (int i = 0; i < 4; ++i)
    {
        texts[i].assign((const char*)record + at, (size_t)lengths[i]);
        // A text holds no zero byte of its own.
        texts[i].resize(std::strlen(texts[i].c_str()));
        at += (DWORD)lengths[i];
    }
    const std::string& name = texts[0];
    const std::string& logicName = texts[1];
    const std::string& setName = texts[2];
    const std::string& aniName = texts[3];
    const int x = (int)Le(record, 20), y = (int)Le(record, 24), z = (int)Le(record, 28);
    // An object outside the plane or without a logic name is skipped rather than failing the load,
    // as is one whose logic is unknown.
    if (x < 0 || x >= m_nWidth || y < 0 || y >= m_nHeight || logicName.empty())
        return size;
    CLogicMgr* logics = m_pKel->GetLogicMgr();
    CLogic* templ = logics ? logics->GetLogic(logicName.c_str()) : nullptr;
    if (!templ)
        return size;
    CSprite* sprite = new (std::nothrow) CSprite(m_pKel, plat::GetLe32(record), 0);
    if (!sprite)
        return 0;
    // Until the object manager accepts the sprite it belongs to this method, so each failure from
    // here on deletes it.
    if (!sprite->Init(x, y, z, templ))
    {
        delete sprite;
        return 0;
    }
    sprite->SetFlag(OBJFLAG_WORLD);
    CLogic* logic = sprite->GetLogic();
    if (!logic)
    {
        delete sprite;
        return 0;
    }
    if (!setName.empty())
    {
        LONG index = Le(record, 32);
        // An index of -1 means the record names no particular image, and the set name alone is
        // passed.
        if (index == -1)
            sprite->SetImage(setName.c_str());
        else
            sprite->SetImage(setName.c_str(), (unsigned long)index);
    }
    if (!aniName.empty())
    {
        // The same text names both the animation and the sound.
        sprite->SetAni(aniName.c_str(), 0);
        sprite->SetSound(aniName.c_str());
    }
    if (!name.empty())
        sprite->SetName(name.c_str());

    sprite->SetFlag(plat::GetLe32(record + 40));
    sprite->SetDrawFlags(plat::GetLe32(record + 44));
    logic->m_aData[0] = Le(record, 48);
    for (int i = 0; i < 6; ++i)
        sprite->SetObjectValue(i, Le(record, 52 + 4 * i));
    RECT rects[4];
    for (int i = 0; i < 4; ++i)
    {
        const unsigned char* r = record + 76 + 16 * i;
        rects[i] = {Le(r, 0), Le(r, 4), Le(r, 8), Le(r, 12)};
        // A rectangle whose left and right are both zero counts as not given and gets the
        // KEL_UNSET mark, whatever its top and bottom say.
        if (rects[i].left == 0 && rects[i].right == 0)
            rects[i] = {KEL_UNSET, 0, 0, 0};
    }
    sprite->SetBumpRect(rects[0]);
    sprite->SetHitRect(rects[1]);
    sprite->SetAttackRect(rects[2]);
    sprite->SetClipRect(rects[3]);
    for (int i = 0; i < 8; ++i)
    {
        // Two runs of eight words lie one after the other in the record. For i = 3, the word at
        // 152 goes to index 53 and the one at 184 to index 18.
        logic->m_aData[50 + i] = Le(record, 140 + 4 * i);
        logic->m_aData[15 + i] = Le(record, 172 + 4 * i);
    }
    logic->m_aData[1] = Le(record, 204);
    // The record's order is not index order here: the word at 208 goes to index 3 and the one at
    // 212 to index 2.
    logic->m_aData[3] = Le(record, 208);
    logic->m_aData[2] = Le(record, 212);
    logic->m_aData[4] = Le(record, 216);
    sprite->SetSpeedX((int)Le(record, 220));
    sprite->SetSpeedY((int)Le(record, 224));
    logic->m_aData[7] = Le(record, 228);
    logic->m_aData[8] = Le(record, 232);
    logic->m_aData[36] = Le(record, 236);
    logic->m_aData[37] = Le(record, 240);
    logic->m_aData[40] = Le(record, 244);
    logic->m_aData[41] = Le(record, 248);
    // Object values 0 to 5 came from offset 52 onwards; the last two are stored apart from them.
    sprite->SetObjectValue(6, Le(record, 252));
    sprite->SetObjectValue(7, Le(record, 256));
    logic->SetTimeDelay(plat::GetLe32(record + 260));
    logic->SetFrameDelay(plat::GetLe32(record + 264));
    sprite->SetHitType(plat::GetLe32(record + 268));
    sprite->SetHitTypeFlags(plat::GetLe32(record + 272));
    // Zero means not given, and the sprite keeps the value it already has.
    if (LONG rx = Le(record, 276))
        sprite->SetMoveResX((int)rx);
    if (LONG ry = Le(record, 280))
        sprite->SetMoveResY((int)ry);
    if (!m_pObjMgr->AddObject(sprite))
    {
        delete sprite;
        return 0;
    }
    return size;
}

// On a plane that does not wrap, the centre is the middle of the visible span, which differs from
// the position near an edge: a span of 0 to 639 gives 320 even at position 100. When wrapping, a
// span of 780 to 1419 would give 1100, outside a plane 1000 wide, so the position is used instead.
void CPlane::ActivationCentre(int* x, int* y) const
{
    *x = IsFlagSet(PLANEFLAG_WRAPX) ? (int)m_fPosX : (m_rcMap.left + m_rcMap.right) / 2 + 1;
    *y = IsFlagSet(PLANEFLAG_WRAPY) ? (int)m_fPosY : (m_rcMap.top + m_rcMap.bottom) / 2 + 1;
}

int CPlane::ActivateObjects()
{
    if (!m_pObjMgr)
        return 0;
    int x, y;
    ActivationCentre(&x, &y);
    return m_pObjMgr->ActivateObjects(x, y);
}

// Uses the same centre as ActivateObjects, so both measure from one point.
int CPlane::DeactivateObjects()
{
    if (!m_pObjMgr)
        return 0;
    int x, y;
    ActivationCentre(&x, &y);
    return m_pObjMgr->DeactivateObjects(x, y);
}

int CPlane::ActivateAlwaysObjects()
{
    return m_pObjMgr ? m_pObjMgr->ActivateAlwaysObjects() : 0;
}

int CPlane::ActivateAllObjects()
{
    return m_pObjMgr ? m_pObjMgr->ActivateAllObjects() : 0;
}

// Empties the manager but keeps it; Term and LoadObjects delete it themselves afterwards.
int CPlane::RemoveObjects()
{
    return m_pObjMgr ? m_pObjMgr->RemoveObjects() : 0;
}

// Passes on changed activation sizes only; the sector sizes stay as LoadObjects set them. Reset
// comes after all three sizes are in place.
void CPlane::UpdateSizes()
{
    CWorldMgr* world = m_pKel ? m_pKel->GetWorldMgr() : nullptr;
    if (!m_pObjMgr || !world)
        return;
    SIZE normal = world->GetNormalActivationSize();
    SIZE big = world->GetBigActivationSize();
    SIZE small = world->GetSmallActivationSize();
    m_pObjMgr->SetNormalActivationDimensions(&normal);
    m_pObjMgr->SetBigActivationDimensions(&big);
    m_pObjMgr->SetSmallActivationDimensions(&small);
    m_pObjMgr->Reset();
}

// ---------------------------------------------------------------------------
// Object archive

BOOL CPlane::Archive(CArchiver* archiver, int step, DWORD, LONG)
{
    if (!archiver)
        return FALSE;
    if (step == ARCHIVE_SAVE)
        return Save(archiver);
    if (step == ARCHIVE_LOAD)
        return Load(archiver);
    // Steps other than saving and loading need nothing from a plane and count as done.
    return TRUE;
}

// Tile size, flags, image sets and objects are not written, so Load needs a plane already set up
// with the same map. The map's length in bytes goes ahead of the cells so that Load can check it.
BOOL CPlane::Save(CArchiver* a)
{
    if (!a)
        return FALSE;
    DWORD bytes = (DWORD)(m_Map.size() * 4);
    if (!(a->WriteFloat(m_fPosX) && a->WriteFloat(m_fPosY) && a->WriteFloat(m_fFactorX) &&
          a->WriteFloat(m_fFactorY) && a->WriteRect(m_rcMap) && a->WriteInt(m_nZ) &&
          a->WriteInt(m_nWholeX) && a->WriteInt(m_nWholeY) && a->WriteInt(m_nPercentX) &&
          a->WriteInt(m_nPercentY) && a->WriteDWord(bytes)))
        return FALSE;
    for (DWORD value : m_Map)
        if (!a->WriteDWord(value))
            return FALSE;
    return a->WriteName(m_szName, 128);
}

// Everything is read into locals first, and the members change only once the last read has worked,
// so a failed load leaves the plane as it was.
BOOL CPlane::Load(CArchiver* a)
{
    if (!a)
        return FALSE;
    float px, py, fx, fy;
    RECT map;
    int z, wx, wy, percentX, percentY;
    DWORD bytes = 0;
    if (!(a->ReadFloat(&px) && a->ReadFloat(&py) && a->ReadFloat(&fx) && a->ReadFloat(&fy) &&
          a->ReadRect(&map) && a->ReadInt(&z) && a->ReadInt(&wx) && a->ReadInt(&wy) &&
          a->ReadInt(&percentX) && a->ReadInt(&percentY) && a->ReadDWord(&bytes)))
        return FALSE;
    // The stored map must have this map's length: a plane of 100 by 50 tiles expects 20000 bytes.
    if (bytes != m_Map.size() * 4)
        return FALSE;
    std::vector<DWORD> map2(m_Map.size());
    for (DWORD& value : map2)
        if (!a->ReadDWord(&value))
            return FALSE;
    char name[128];
    // The length must equal the 128 that Save passes to WriteName; SetName then cuts the text to
    // NAME_SIZE.
    if (!a->ReadName(name, sizeof(name)))
        return FALSE;
    m_fPosX = px;
    m_fPosY = py;
    m_fFactorX = fx;
    m_fFactorY = fy;
    m_nZ = z;
    m_nPercentX = percentX;
    m_nPercentY = percentY;
    m_Map.swap(map2);
    SetName(name);
    // The stored map rectangle and whole position follow from the position.
    UpdatePositionInfo();
    return TRUE;
}
