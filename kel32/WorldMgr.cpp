/*
 * Loads a world, owns its planes and trops, and draws them together with the moving objects.
 * Files, resource items and memory blocks all end in Load(data, length), which unpacks the image
 * if needed and hands it to LoadImage() to build planes, then trops, then the start position. The
 * view rectangle has to be set first, because new planes are initialised with it. The main plane
 * is the reference for position, coordinates, trop lookups and the archive; its pointer and its
 * index are kept in step whenever the plane list changes.
 */
#include "kel32/WorldMgr.h"

#include "kel32/Archiver.h"
#include "kel32/Dynamic.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/ObjMgr.h"
#include "kel32/Plane.h"
#include "kel32/Trop.h"
#include "kel32/libs/rezmgr/RezDir.h"
#include "platform/PlatBytes.h"
#include "platform/PlatFile.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>
#include <zlib.h>

// The header is kept as raw bytes and each getter decodes a little-endian field at a fixed offset,
// so neither host byte order nor structure padding matters.
DWORD KEL_WORLD_FILE_HDR_struct::GetSize() const
{
    return plat::GetLe32(aBytes);
}
DWORD KEL_WORLD_FILE_HDR_struct::GetFlags() const
{
    return plat::GetLe32(aBytes + 8);
}
LONG KEL_WORLD_FILE_HDR_struct::GetStartX() const
{
    return (LONG)plat::GetLe32(aBytes + 720);
}
LONG KEL_WORLD_FILE_HDR_struct::GetStartY() const
{
    return (LONG)plat::GetLe32(aBytes + 724);
}
DWORD KEL_WORLD_FILE_HDR_struct::GetNumPlanes() const
{
    return plat::GetLe32(aBytes + 732);
}
DWORD KEL_WORLD_FILE_HDR_struct::GetPlanesOffset() const
{
    return plat::GetLe32(aBytes + 736);
}
DWORD KEL_WORLD_FILE_HDR_struct::GetTropsOffset() const
{
    return plat::GetLe32(aBytes + 740);
}
DWORD KEL_WORLD_FILE_HDR_struct::GetDataSize() const
{
    return plat::GetLe32(aBytes + 744);
}
LONG KEL_WORLD_FILE_HDR_struct::GetWorldValue() const
{
    return (LONG)plat::GetLe32(aBytes + 748);
}

CWorldMgr::CWorldMgr(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_pMainPlane(nullptr), m_nMainPlane(-1), m_nStepX(64),
      m_nStepY(64), m_nWorldValue(0)
{
    // A left edge of KEL_UNSET marks the world as not initialised; IsValid() tests for it and
    // Term() restores it.
    m_rcView.left = KEL_UNSET;
    m_rcView.top = 0;
    m_rcView.right = 0;
    m_rcView.bottom = 0;
    m_szName[0] = 0;
    std::memset(&m_Header, 0, sizeof(m_Header));
    InitSizes();
}

CWorldMgr::~CWorldMgr()
{
    // Term() reaches the dynamic manager through m_pKel, so a non-null engine must still be alive
    // here.
    Term();
}

BOOL CWorldMgr::IsValid()
{
    return m_rcView.left != KEL_UNSET && CKelObj::IsValid();
}

void CWorldMgr::InitSizes()
{
    static const SIZE s_sizes[6] = {{500, 250},   {1000, 1000}, {250, 125},
                                    {1600, 1200}, {2560, 1920}, {768, 576}};
    // The length is that of m_aSizes, so the table must be at least as large as the member.
    std::memcpy(m_aSizes, s_sizes, sizeof(m_aSizes));
}

BOOL CWorldMgr::Init(int width, int height)
{
    // View edges are inclusive: 640 by 480 becomes right 639 and bottom 479.
    RECT rc = {0, 0, width - 1, height - 1};
    return Init(&rc);
}

BOOL CWorldMgr::Init(RECT* view)
{
    if (!view)
        return FALSE;
    m_rcView = *view;
    InitSizes();
    return TRUE;
}

BOOL CWorldMgr::Init(const char* path, RECT* view)
{
    // The view comes before the load, since AddPlane() passes m_rcView to each plane.
    if (!Init(view))
        return FALSE;
    if (Load(path))
        return TRUE;
    // A load can fail after some planes were added; Term() removes them and marks the view unset
    // again.
    Term();
    return FALSE;
}

BOOL CWorldMgr::Init(CRezItm* item, RECT* view)
{
    if (!Init(view))
        return FALSE;
    if (Load(item))
        return TRUE;
    Term();
    return FALSE;
}

BOOL CWorldMgr::Init(const unsigned char* data, DWORD length, RECT* view)
{
    if (!Init(view))
        return FALSE;
    if (Load(data, length))
        return TRUE;
    Term();
    return FALSE;
}

// Returns the number of objects released by the grids; the inactive ones removed from the dynamic
// manager are not added to it.
int CWorldMgr::RemoveObjects()
{
    // Every grid lets go first: the deletion takes every plane's parked objects.
    int n = 0;
    for (CPlane* plane : m_Planes)
        if (CSuperObjMgr* objects = plane->GetObjMgr())
            n += objects->ReleaseObjects();
    if (CDynamicMgr* mgr = m_pKel ? m_pKel->GetDynamicMgr() : nullptr)
        mgr->RemoveAllInactive();
    return n;
}

void CWorldMgr::Unload()
{
    // Must run while the planes still exist, as the object grids are reached through them.
    RemoveObjects();
    m_pMainPlane = nullptr;
    m_nMainPlane = -1;
    std::vector<CPlane*> planes;
    // The member list is already empty while the planes are being destroyed, so nothing called
    // from there can find a deleted plane in it.
    planes.swap(m_Planes);
    for (CPlane* plane : planes)
        delete plane;
    for (CBaseTrop* trop : m_Trops)
        delete trop;
    m_Trops.clear();
}

void CWorldMgr::Term()
{
    Unload();
    // Name, flags and world value are left as they were; the view and the header are what Term()
    // resets.
    m_rcView.left = KEL_UNSET;
    std::memset(&m_Header, 0, sizeof(m_Header));
}

// ---------------------------------------------------------------------------
// World files

BOOL CWorldMgr::Load(const char* path)
{
    std::vector<unsigned char> bytes;
    // The size limit applies to the file as stored, before unpacking.
    if (!path || !plat::ReadWholeFile(path, &bytes, MAX_DATA_SIZE))
        return FALSE;
    return Load(bytes.data(), (DWORD)bytes.size());
}

BOOL CWorldMgr::Load(CRezItm* item)
{
    if (!item)
        return FALSE;
    const unsigned char* data = (const unsigned char*)item->Load();
    if (!data)
        return FALSE;
    // The item's data is released right after this call, whether it worked or not, so planes and
    // trops must not keep pointers into it.
    BOOL ok = Load(data, item->GetSize());
    item->UnLoad();
    return ok;
}

BOOL CWorldMgr::Load(const unsigned char* data, DWORD length)
{
    // The old world goes first, so even a rejected buffer leaves no planes or trops behind.
    Unload();
    if (!data || length < 4)
        return FALSE;
    // The first word is the header's own size, which is also where the plane data starts in a
    // packed file.
    DWORD h = plat::GetLe32(data);
    if (h > KEL_WORLD_FILE_HDR_struct::SIZE || h > length)
        return FALSE;
    // A short header reads as zeros beyond its size.
    std::memset(&m_Header, 0, sizeof(m_Header));
    std::memcpy(m_Header.aBytes, data, std::min<DWORD>(length, KEL_WORLD_FILE_HDR_struct::SIZE));
    if (!(m_Header.GetFlags() & WORLDFLAG_COMPRESSED))
        return LoadImage(data, length);
    DWORD size = m_Header.GetDataSize();
    // Checked before the allocation, because the size comes straight from the file.
    if (size == 0 || size > MAX_DATA_SIZE)
        return FALSE;
    // The image is the header followed by the unpacked data, with spare room behind. For h = 752
    // and size = 1000 the buffer has 1816 bytes, Uncompress() may use 1784 and LoadImage() is told
    // 1752.
    std::vector<unsigned char> image((size_t)h + size + 64);
    if (!Uncompress(data, length, image.data(), h + size + 32))
        return FALSE;
    // The image is freed on return, so whatever a plane or trop needs later has to be copied while
    // loading.
    return LoadImage(image.data(), h + size);
}

BOOL CWorldMgr::LoadImage(const unsigned char* image, DWORD length)
{
    const char* name = m_Header.GetNameField();
    // Without a terminator inside the 64-byte field, SetName() would read on into the fields
    // behind it.
    if (!std::memchr(name, 0, 64))
        return FALSE;
    SetName(name);
    m_dwFlags = m_Header.GetFlags();
    m_nWorldValue = m_Header.GetWorldValue();
    DWORD count = m_Header.GetNumPlanes();
    DWORD offset = m_Header.GetPlanesOffset();
    // The offset is compared first so that the subtraction cannot wrap, and dividing the remaining
    // room avoids a product of count and record size that could overflow.
    if (offset > length || count > (length - offset) / KEL_PLANE_FILE_HDR_struct::SIZE)
        return FALSE;
    for (DWORD i = 0; i < count; ++i)
    {
        KEL_PLANE_FILE_HDR_struct header;
        header.Read(image + offset + KEL_PLANE_FILE_HDR_struct::SIZE * i);
        // Planes are added in file order, which is also their index and drawing order. A failure
        // leaves the earlier ones in the list until Unload().
        if (!AddPlane(&header, image, length))
            return FALSE;
    }
    DWORD trops = m_Header.GetTropsOffset();
    // Offset zero stands for a world without trops.
    if (trops != 0)
    {
        if (trops > length || length - trops < KEL_TROP_HDR_struct::SIZE)
            return FALSE;
        KEL_TROP_HDR_struct header;
        std::memset(&header, 0, sizeof(header));
        // The count is the one field taken from the trop header; the records follow directly
        // behind it.
        header.dwNumTrops = plat::GetLe32(image + trops + 8);
        if (AddTrops(&header, image + trops + KEL_TROP_HDR_struct::SIZE,
                     length - trops - KEL_TROP_HDR_struct::SIZE) == 0xFFFFFFFF)
            return FALSE;
    }
    // Done last, because the main plane and the planes that follow it must all exist to be
    // positioned.
    SetPosition(m_Header.GetStartX(), m_Header.GetStartY());
    return TRUE;
}

// Reads the header without loading a world. Unlike Load(), it needs a file at least as long as the
// full header, even if the stored size is smaller.
BOOL CWorldMgr::GetWorldHeader(const char* path, KEL_WORLD_FILE_HDR_struct* header)
{
    std::vector<unsigned char> head;
    if (!path || !header || !plat::ReadFileHead(path, &head, KEL_WORLD_FILE_HDR_struct::SIZE) ||
        head.size() < KEL_WORLD_FILE_HDR_struct::SIZE)
        return FALSE;
    std::memcpy(header->aBytes, head.data(), KEL_WORLD_FILE_HDR_struct::SIZE);
    return header->GetSize() <= KEL_WORLD_FILE_HDR_struct::SIZE;
}

BOOL CWorldMgr::GetWorldName(const char* path, char* out, size_t outSize)
{
    KEL_WORLD_FILE_HDR_struct header;
    if (!out || outSize == 0 || !GetWorldHeader(path, &header))
        return FALSE;
    const char* name = header.GetNameField();
    // The field need not be terminated here: at most 63 characters are taken and then cut to the
    // buffer. An outSize of 8 and a 20-character name give 7 characters and the null.
    size_t n = strnlen(name, 63);
    if (n >= outSize)
        n = outSize - 1;
    std::memcpy(out, name, n);
    out[n] = 0;
    return TRUE;
}

// Copies the header unchanged and unpacks the rest behind it, so offsets counted from the start of
// the image stay valid. Returns dst, or null on failure, when dst may already hold the header and
// part of the data.
unsigned char* CWorldMgr::Uncompress(const unsigned char* src, DWORD srcLength, unsigned char* dst,
                                     DWORD dstLength)
{
    if (!src || !dst || srcLength < 4)
        return nullptr;
    DWORD h = plat::GetLe32(src);
    // 748 bytes are needed to read the size field at offset 744. Checking h against both lengths
    // keeps the later subtractions from wrapping.
    if (h > KEL_WORLD_FILE_HDR_struct::SIZE || h > srcLength || h > dstLength || srcLength < 748)
        return nullptr;
    DWORD flags = plat::GetLe32(src + 8);
    DWORD size = plat::GetLe32(src + 744);
    if (!(flags & WORLDFLAG_COMPRESSED) || size == 0 || size > MAX_DATA_SIZE ||
        size > dstLength - h)
        return nullptr;
    std::memcpy(dst, src, h);
    // Holds the room behind the header on the way in and the number of bytes produced on the way
    // out.
    uLongf out = dstLength - h;
    // The compressed input is what the file holds behind the header.
    if (uncompress(dst + h, &out, src + h, srcLength - h) != Z_OK || out != size)
        return nullptr;
    return dst;
}

// Writes a bare zlib stream, without a world header. Returns its length, or 0 on failure,
// including a buffer that is too small.
int CWorldMgr::Compress(const unsigned char* data, DWORD length, unsigned char* buf,
                        DWORD bufLength)
{
    if (!data || !buf)
        return 0;
    uLongf out = bufLength;
    if (compress(buf, &out, data, length) != Z_OK)
        return 0;
    return (int)out;
}

// ---------------------------------------------------------------------------
// Planes

CPlane* CWorldMgr::GetPlane(int index) const
{
    // The main plane index of -1, meaning none, also ends here and gives null.
    if (index < 0 || index >= (int)m_Planes.size())
        return nullptr;
    return m_Planes[index];
}

CPlane* CWorldMgr::AddPlane(const KEL_PLANE_FILE_HDR_struct* header, const unsigned char* data,
                            DWORD dataLength)
{
    // The plane's id is its index at creation; RemovePlane() and ReorderPlane() do not renumber
    // it.
    CPlane* plane = new (std::nothrow) CPlane(m_pKel, (DWORD)m_Planes.size(), 0);
    return plane ? Append(plane, plane->Init(header, data, dataLength, &m_rcView)) : nullptr;
}

// Takes ownership of the plane: it is either stored in the list or deleted. The argument is the
// result of the plane's Init(), run by the caller just before.
CPlane* CWorldMgr::Append(CPlane* plane, BOOL ok)
{
    if (!ok)
    {
        delete plane;
        return nullptr;
    }
    m_Planes.push_back(plane);
    // If several planes carry the main flag, the one added last becomes the main plane.
    if (plane->IsMain())
    {
        m_pMainPlane = plane;
        m_nMainPlane = (int)m_Planes.size() - 1;
    }
    return plane;
}

CPlane* CWorldMgr::AddPlane(int tilesWide, int tilesHigh, int tileWidth, int tileHeight,
                            int percentX, int percentY, const char* name)
{
    CPlane* plane = new (std::nothrow) CPlane(m_pKel, (DWORD)m_Planes.size(), 0);
    return plane ? Append(plane, plane->Init(tilesWide, tilesHigh, tileWidth, tileHeight, percentX,
                                             percentY, &m_rcView, name))
                 : nullptr;
}

BOOL CWorldMgr::RemovePlane(int index)
{
    CPlane* plane = GetPlane(index);
    if (!plane)
        return FALSE;
    m_Planes.erase(m_Planes.begin() + index);
    // Compared before the deletion, while the pointer is still valid.
    bool wasMain = plane == m_pMainPlane;
    delete plane;
    if (wasMain)
    {
        m_pMainPlane = nullptr;
        m_nMainPlane = -1;
        // The last remaining plane takes over as main plane.
        if (!m_Planes.empty())
            SetMainPlane((int)m_Planes.size() - 1);
    }
    else if (m_nMainPlane > index)
        --m_nMainPlane;
    return TRUE;
}

BOOL CWorldMgr::ReorderPlane(int from, int to)
{
    if (!GetPlane(from) || !GetPlane(to))
        return FALSE;
    if (from == to)
        return TRUE;
    CPlane* plane = m_Planes[from];
    m_Planes.erase(m_Planes.begin() + from);
    // The target is the final index, counted after the removal: moving 0 to 2 turns A B C D into B
    // C A D.
    m_Planes.insert(m_Planes.begin() + to, plane);
    // The main plane itself stays the same, so its new index is found again by pointer.
    if (m_pMainPlane)
        m_nMainPlane =
            (int)(std::find(m_Planes.begin(), m_Planes.end(), m_pMainPlane) - m_Planes.begin());
    return TRUE;
}

CPlane* CWorldMgr::FindPlane(const char* name) const
{
    if (!name)
        return nullptr;
    // Compares without regard to case. The cast to unsigned char is needed because tolower() is
    // undefined for negative values other than EOF.
    auto same = [](const char* a, const char* b)
    {
        for (; *a && *b; ++a, ++b)
            if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b))
                return false;
        // Equal here only if both strings ended together, so "Sky" does not match "Skyline".
        return *a == *b;
    };
    for (CPlane* plane : m_Planes)
        if (same(plane->GetName(), name))
            return plane;
    return nullptr;
}

BOOL CWorldMgr::SetMainPlane(int index)
{
    CPlane* plane = GetPlane(index);
    if (!plane)
        return FALSE;
    // Takes the flag from all planes first, so that exactly one carries it afterwards. An invalid
    // index has returned before this and changes nothing.
    ClearMainPlane();
    m_pMainPlane = plane;
    m_nMainPlane = index;
    plane->SetFlag(PLANEFLAG_MAIN);
    return TRUE;
}

void CWorldMgr::ClearMainPlane()
{
    m_pMainPlane = nullptr;
    m_nMainPlane = -1;
    for (CPlane* plane : m_Planes)
        plane->ClearFlag(PLANEFLAG_MAIN);
}

void CWorldMgr::SetPosition(int x, int y)
{
    if (m_pMainPlane)
    {
        m_pMainPlane->SetPosition(x, y);
        // Read back because the main plane may settle on another position than the one asked for;
        // the other planes must follow the one it really has.
        x = m_pMainPlane->GetPositionX();
        y = m_pMainPlane->GetPositionY();
    }
    for (CPlane* plane : m_Planes)
        if (plane != m_pMainPlane)
            plane->SetPosition(x, y);
}

void CWorldMgr::DrawPrePlanes(CVirtPage* page)
{
    // The main plane belongs to this half: with five planes and main index 2, planes 0 to 2 are
    // drawn here and 3 and 4 by DrawPostPlanes(). Without a main plane all are drawn here and none
    // there.
    int last = m_pMainPlane ? m_nMainPlane : (int)m_Planes.size() - 1;
    for (int i = 0; i <= last; ++i)
        m_Planes[i]->Draw(page);
}

void CWorldMgr::DrawPostPlanes(CVirtPage* page)
{
    if (!m_pMainPlane)
        return;
    for (size_t i = m_nMainPlane + 1; i < m_Planes.size(); ++i)
        m_Planes[i]->Draw(page);
}

void CWorldMgr::Draw(CVirtPage* page, CDynamicMgr* mgr)
{
    // With this flag, objects are merged between the planes by Z; otherwise they all go between
    // the main plane and the planes after it.
    if (IsFlagSet(WORLDFLAG_DRAWBYPLANES) && mgr && !m_Planes.empty())
    {
        // The first plane is the background and is drawn before all objects, whatever its Z.
        m_Planes[0]->Draw(page);
        CDynamicWalk walk(mgr);
        CDynamic* obj = walk.Next();
        for (size_t i = 1; i < m_Planes.size(); ++i)
        {
            // One walk runs across all planes, so it relies on objects and planes both coming in
            // rising Z. Planes at 0, 10, 20 and objects at 5, 10, 30 draw as plane 0, object 5,
            // plane 10, object 10, plane 20, object 30: at equal Z the object lies on top.
            for (; obj && obj->GetZ() < m_Planes[i]->GetZ(); obj = walk.Next())
                obj->Draw(page);
            m_Planes[i]->Draw(page);
        }
        // What is left lies at or above the Z of the last plane.
        for (; obj; obj = walk.Next())
            obj->Draw(page);
        return;
    }
    DrawPrePlanes(page);
    if (mgr)
        mgr->Draw(page);
    DrawPostPlanes(page);
}

BOOL CWorldMgr::ValidateMapTiles(char* report, size_t reportSize)
{
    if (report && reportSize > 0)
        report[0] = 0;
    BOOL ok = TRUE;
    // Goes on after a failure, so each plane is checked and can use the shared report buffer.
    for (CPlane* plane : m_Planes)
        if (!plane->ValidateMapTiles(report, reportSize))
            ok = FALSE;
    return ok;
}

void CWorldMgr::UpdateFillColors()
{
    for (CPlane* plane : m_Planes)
        plane->UpdateFillColor();
}

// ---------------------------------------------------------------------------
// Trops

CBaseTrop* CWorldMgr::AddTrop(const unsigned char* record, DWORD length)
{
    // The order matters: four bytes must be present before the kind is read, and the full record
    // before Init() reads it.
    if (!record || length < 4 || plat::GetLe32(record) != TROPTYPE_DOUBLE ||
        length < CDoubleTrop::RECORD_SIZE)
        return nullptr;
    CDoubleTrop* trop = new (std::nothrow) CDoubleTrop;
    if (!trop)
        return nullptr;
    if (!trop->Init(record))
    {
        delete trop;
        return nullptr;
    }
    m_Trops.push_back(trop);
    return trop;
}

// Returns the number of trops, or 0xFFFFFFFF on failure; 0 is a valid result for an empty list.
// Trops added before a failure stay until Unload().
DWORD CWorldMgr::AddTrops(const KEL_TROP_HDR_struct* header, const unsigned char* records,
                          DWORD length)
{
    if (!header || !records)
        return 0xFFFFFFFF;
    DWORD pos = 0;
    for (DWORD i = 0; i < header->dwNumTrops; ++i)
    {
        // The remaining length cannot wrap, since AddTrop() accepts a record only if it fits. With
        // 100 bytes the calls see 100, 60 and 20, and the third fails.
        CBaseTrop* trop = AddTrop(records + pos, length - pos);
        if (!trop)
            return 0xFFFFFFFF;
        pos += (DWORD)trop->GetSizeOf();
    }
    return header->dwNumTrops;
}

CBaseTrop* CWorldMgr::GetTrop(int index) const
{
    if (index < 0 || index >= (int)m_Trops.size())
        return nullptr;
    return m_Trops[index];
}

// Attribute at a world position. 0 is also the answer when there is no valid main plane, no real
// tile or no trop for it.
DWORD CWorldMgr::GetTropAttribFromCoord(int x, int y)
{
    CPlane* plane = m_pMainPlane;
    if (!plane || !plane->IsValid())
        return 0;
    // Positions off the plane use its nearest edge pixel: with a width of 1000, x = 1200 becomes
    // 999 and x = -5 becomes 0.
    x = std::max(0, std::min(x, plane->GetWidth() - 1));
    y = std::max(0, std::min(y, plane->GetHeight() - 1));
    int column = plane->XToCol(x), row = plane->YToRow(y);
    DWORD value = plane->GetValue(column, row);
    // These two values mark cells without a tile of their own, so they must not be used as a trop
    // index.
    if (value == PLANETILE_FILL || value == PLANETILE_EMPTY)
        return 0;
    // The low 16 bits select the trop, so trops have to be stored in the order of the tile
    // numbers.
    CBaseTrop* trop = GetTrop((int)(value & 0xFFFF));
    if (!trop)
        return 0;
    // Trops work in tile coordinates: in a column starting at 128, x = 130 is asked as 2.
    return trop->GetAttrib(x - plane->ColToX(column), y - plane->RowToY(row));
}

// Gives the edges of the whole tile under the position, in plane coordinates and without asking
// its trop. Either output may be null.
BOOL CWorldMgr::GetTropLeftRightBorderFromCoord(int x, int y, int* left, int* right)
{
    CPlane* plane = m_pMainPlane;
    if (!plane || !plane->IsValid())
        return FALSE;
    x = std::max(0, std::min(x, plane->GetWidth() - 1));
    y = std::max(0, std::min(y, plane->GetHeight() - 1));
    int column = plane->XToCol(x);
    DWORD value = plane->GetValue(column, plane->YToRow(y));
    if (value == PLANETILE_FILL || value == PLANETILE_EMPTY)
        return FALSE;
    if (left)
        *left = plane->ColToX(column);
    if (right)
        *right = plane->ColToX(column) + plane->GetTileWidth() - 1;
    return TRUE;
}

// ---------------------------------------------------------------------------

void CWorldMgr::SetName(const char* name)
{
    std::strncpy(m_szName, name ? name : "", sizeof(m_szName) - 1);
    // strncpy() adds no terminator when the name fills the space, so a long name is cut and closed
    // here.
    m_szName[sizeof(m_szName) - 1] = 0;
}

void CWorldMgr::SetViewRect(RECT* view)
{
    if (!view)
        return;
    // Kept for planes added later, while the loop below updates the existing ones.
    m_rcView = *view;
    for (CPlane* plane : m_Planes)
        plane->SetViewRect(view);
}

BOOL CWorldMgr::SetResolution(int width, int height)
{
    if (width < 1 || height < 1)
        return FALSE;
    RECT rc = {0, 0, width - 1, height - 1};
    SetViewRect(&rc);
    return TRUE;
}

BOOL CWorldMgr::WorldToLocal(int* x, int* y)
{
    // FALSE leaves both coordinates unchanged.
    if (!m_pMainPlane)
        return FALSE;
    m_pMainPlane->WorldToLocal(x, y);
    return TRUE;
}

int CWorldMgr::DeactivateObjects()
{
    return m_pMainPlane ? m_pMainPlane->DeactivateObjects() : 0;
}

void CWorldMgr::UpdateSizes()
{
    if (m_pMainPlane)
        m_pMainPlane->UpdateSizes();
}

// ---------------------------------------------------------------------------
// Object archive

BOOL CWorldMgr::Archive(CArchiver* archiver, int step, DWORD flags, LONG extra)
{
    if (!archiver)
        return FALSE;
    // The name goes ahead of the main plane's data both when saving and when loading, so the two
    // must stay in the same order. Other steps skip the name and go straight to the plane.
    if (step == ARCHIVE_SAVE && !Save(archiver))
        return FALSE;
    if (step == ARCHIVE_LOAD && !Load(archiver))
        return FALSE;
    // A world without a main plane has nothing more to keep.
    if (!m_pMainPlane)
        return TRUE;
    return m_pMainPlane->Archive(archiver, step, flags, extra);
}

BOOL CWorldMgr::Save(CArchiver* archiver)
{
    // The length must equal the size of the buffer in Load(), or the data behind the name would be
    // read from the wrong place.
    return archiver && archiver->WriteName(m_szName, 128);
}

BOOL CWorldMgr::Load(CArchiver* archiver)
{
    char name[128];
    if (!archiver || !archiver->ReadName(name, sizeof(name)))
        return FALSE;
    // Replaces the world's name alone; no planes are loaded or removed here.
    SetName(name);
    return TRUE;
}
