/*
 * Keeps a sparse table of image pointers, numbered by the first decimal number in an item's name,
 * and owns the images in it. The loading overloads of AddImage go through MakeImage, which checks
 * the slot, builds and initialises the image, then stores it. m_nFirst and m_nLast bound the range
 * in use, and GetImage answers nothing outside them. Before a stored image is deleted, the image
 * manager, if there is one, is told to forget it. Restoring and re-creating walk an archive folder
 * again and match its items to loaded images by the same number.
 */
#include "kel32/ImageSet.h"

#include "kel32/DamagedItems.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/libs/RleSprite/RleSprite.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/PlatTime.h"

#include <climits>
#include <cstring>
#include <new>

namespace
{

// Finds a marker anywhere in the name, matching case exactly. Null entries are skipped, which lets
// a shorter list fill the fixed array of four.
bool HasMarker(const char* name, const char* const (&markers)[4])
{
    if (!name)
        return false;
    for (const char* m : markers)
        if (m && std::strstr(name, m))
            return true;
    return false;
}

// Both all-lower and all-upper spellings are listed, but no mixed ones: "tree_il05" and
// "tree_IL05" match, "tree_Il05" does not.
const char* const kDelayLoad[4] = {"-il", "-IL", "_il", "_IL"};
const char* const kNoKey[4] = {"-nt", "_nt", nullptr, nullptr};

} // namespace

// An empty set has its first bound above its last, 99999 and 0. Loops from first to last then run
// zero times, and the first image added pulls both bounds to its own index.
CImageSet::CImageSet(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_nFirst(EMPTY_FIRST), m_nLast(0), m_bDelayLoad(FALSE)
{
    m_szName[0] = 0;
}

CImageSet::~CImageSet()
{
    Term();
    // Term makes this call with FALSE and skips it when no image is held. Here it is made even for
    // an empty set, since the set itself is about to go.
    if (CImageMgr* mgr = m_pKel ? m_pKel->GetImageMgr() : nullptr)
        mgr->ForgetImages(this, nullptr, TRUE);
}

// The set can be filled again afterwards: its name and the delay-load mark survive.
void CImageSet::Term()
{
    bool any = false;
    for (CImage* image : m_Images)
        any = any || image;
    // References are dropped while the images still exist; deleting first would leave the
    // manager's users with dangling pointers.
    if (any)
        if (CImageMgr* mgr = m_pKel ? m_pKel->GetImageMgr() : nullptr)
            mgr->ForgetImages(this, nullptr, FALSE);
    for (CImage* image : m_Images)
        delete image;
    m_Images.clear();
    m_nFirst = EMPTY_FIRST;
    m_nLast = 0;
}

// Sets the name and clears the delay-load mark; images already in the table stay.
BOOL CImageSet::Init(const char* name)
{
    std::strncpy(m_szName, name ? name : "", MAX_NAME);
    // strncpy writes no terminator when the name has MAX_NAME characters or more.
    m_szName[MAX_NAME] = 0;
    m_bDelayLoad = FALSE;
    return TRUE;
}

int CImageSet::atoi(const char* name)
{
    // Everything before the first digit is skipped, a minus sign too, and the number ends at the
    // next non-digit: "hero-12b7" gives 12, "007" gives 7. A null name or one without digits gives
    // 0, which is also a valid index.
    if (!name)
        return 0;
    while (*name && (*name < '0' || *name > '9'))
        ++name;
    long long n = 0;
    for (; *name >= '0' && *name <= '9'; ++name)
    {
        n = n * 10 + (*name - '0');
        // Testing after each digit keeps n small enough that the next step cannot overflow long
        // long. "99999999999" stops at its tenth digit and gives INT_MAX, which IsValidIndex then
        // refuses.
        if (n > INT_MAX)
            return INT_MAX;
    }
    return (int)n;
}

BOOL CImageSet::IsValidImageRezType(DWORD type)
{
    return CImage::ImageTypeFromRezType(type) != 0;
}

BOOL CImageSet::IsDelayLoadName(const char* name)
{
    return HasMarker(name, kDelayLoad);
}

void CImageSet::PumpPeekMessage()
{
    static DWORD s_dwLast = 0;
    DWORD now = plat::TickMs();
    if (now - s_dwLast >= 500)
        s_dwLast = now;
}

// ---------------------------------------------------------------------------
// The table

CImage* CImageSet::GetImage(int index) const
{
    // The bounds are inclusive. On an empty set GetFirstImage asks for 99999, which is above
    // m_nLast, and gets null.
    if (index < m_nFirst || index > m_nLast || index < 0 || index >= (int)m_Images.size())
        return nullptr;
    return m_Images[(size_t)index];
}

int CImageSet::GetNumValidImages() const
{
    // Counts through GetImage, the same test ForEachImageItem applies, so that RestoreImages and
    // ReCreateImages can compare the two totals.
    int n = 0;
    for (int i = 0; i < (int)m_Images.size(); ++i)
        if (GetImage(i))
            ++n;
    return n;
}

// On success the set owns the image; on FALSE it stays with the caller.
BOOL CImageSet::AddImage(CImage* image, int index)
{
    if (!image || !IsValidIndex(index))
        return FALSE;
    if (index < (int)m_Images.size() && m_Images[(size_t)index])
        return FALSE;
    // Slots in between are filled with null. Adding at 7 to a new set makes a table of eight slots
    // with both bounds at 7.
    if (index >= (int)m_Images.size())
        m_Images.resize((size_t)index + 1, nullptr);
    m_Images[(size_t)index] = image;
    image->SetOwnerSet(this);
    if (index < m_nFirst)
        m_nFirst = index;
    if (index > m_nLast)
        m_nLast = index;
    return TRUE;
}

void CImageSet::FreeImage(CImage* image)
{
    if (CImageMgr* mgr = m_pKel ? m_pKel->GetImageMgr() : nullptr)
        mgr->ForgetImages(nullptr, image, FALSE);
    delete image;
}

BOOL CImageSet::RemoveImage(int index)
{
    CImage* image = index == -1 ? nullptr : GetImage(index);
    if (!image)
        return FALSE;
    // The slot is emptied before the image is freed, so a lookup made during the forget call
    // cannot return it. The table keeps its size, so GetNumImages does not drop.
    m_Images[(size_t)index] = nullptr;
    FreeImage(image);
    if (m_nFirst == m_nLast && m_nFirst == index)
    {
        m_nFirst = EMPTY_FIRST;
        m_nLast = 0;
    }
    else
    {
        if (index == m_nFirst)
            m_nFirst = index + 1;
        if (index == m_nLast && m_nLast > 1)
            m_nLast = m_nLast - 1;
    }
    return TRUE;
}

BOOL CImageSet::GetImageInfo(CImage* image, char* nameOut, int* indexOut) const
{
    // Needed before the search: empty slots hold null and would match a null image.
    if (!image)
        return FALSE;
    for (size_t i = 0; i < m_Images.size(); ++i)
    {
        if (m_Images[i] != image)
            continue;
        // Copies the whole array whatever the name's length, so nameOut must have room for
        // MAX_NAME + 1 bytes, 64. Either output may be null.
        if (nameOut)
            std::memcpy(nameOut, m_szName, sizeof(m_szName));
        if (indexOut)
            *indexOut = (int)i;
        return TRUE;
    }
    return FALSE;
}

int CImageSet::GetImageMemory(int leaveOutObjects) const
{
    // Summed in a wider type and capped: three images of 1,000,000,000 bytes answer INT_MAX rather
    // than a negative number.
    long long sum = 0;
    for (int i = m_nFirst; i <= m_nLast; ++i)
        if (CImage* image = GetImage(i))
            sum += image->GetImageMemory(leaveOutObjects);
    return sum > INT_MAX ? INT_MAX : (int)sum;
}

// ---------------------------------------------------------------------------
// Adding

namespace
{

// A new image at a free index made by init(image); null when the index is
// taken or out of range or the image fails.
template <class InitFn>
CImage* MakeImage(CImageSet* set, CKel* engine, int index, InitFn init)
{
    // Checked before anything is built, so a taken index costs no load.
    if (!CImageSet::IsValidIndex(index) || set->HasEntry(index))
        return nullptr;
    CImage* image = new (std::nothrow) CImage(engine, (DWORD)index, 0);
    if (!image)
        return nullptr;
    // The image enters the table after its init succeeded. On failure it was never stored, so a
    // plain delete is enough and the manager need not be told.
    if (!init(image) || !set->AddImage(image, index))
    {
        delete image;
        return nullptr;
    }
    return image;
}

} // namespace

CImage* CImageSet::AddImage(CRezItm* item, int index, int useColorKey)
{
    return MakeImage(this, m_pKel, index,
                     [&](CImage* image) { return image->Init(item, useColorKey); });
}

CImage* CImageSet::AddImage(const char* path, int index, int useColorKey)
{
    return MakeImage(this, m_pKel, index,
                     [&](CImage* image) { return image->Init(path, useColorKey); });
}

// Here index comes before size, while AddImageWithDataSize takes size before index. Both are ints,
// so swapped arguments compile. The colour key is on and system memory off.
CImage* CImageSet::AddImage(unsigned char* data, int type, int index, int size)
{
    return MakeImage(this, m_pKel, index,
                     [&](CImage* image) { return image->Init(data, type, size, 1, 0); });
}

CImage* CImageSet::AddImageWithDataSize(unsigned char* data, int type, int size, int index,
                                        int useColorKey, int systemMemory)
{
    return MakeImage(this, m_pKel, index,
                     [&](CImage* image)
                     { return image->Init(data, type, size, useColorKey, systemMemory); });
}

CImage* CImageSet::AddImage(int width, int height, int index, int useColorKey)
{
    return MakeImage(this, m_pKel, index,
                     [&](CImage* image) { return image->Init(width, height, useColorKey, 0); });
}

int CImageSet::AddImages(CRezDir* folder)
{
    if (!folder)
        return 0;
    const bool noDelay = m_pKel && m_pKel->IsFlagSet(KELFLAG_NODELAYLOAD);
    const bool firstOnly = m_pKel && m_pKel->IsFlagSet(KELFLAG_FIRSTIMAGEONLY);
    const bool progress = m_pKel && m_pKel->IsFlagSet(KELFLAG_LOADPROGRESS);
    int added = 0;
    for (CRezTyp* typ = folder->GetFirstType(); typ; typ = folder->GetNextType(typ))
    {
        for (CRezItm* item = folder->GetFirstItem(typ); item; item = folder->GetNextItem(item))
        {
            // Marked items are left for LoadImage to fetch by index later; m_bDelayLoad records
            // that some were passed over. KELFLAG_NODELAYLOAD loads them here with the rest.
            if (!noDelay && IsDelayLoadName(item->GetName()))
            {
                m_bDelayLoad = TRUE;
                continue;
            }
            // When two items share a number, such as "walk3" and "run3", the first one loaded
            // keeps the index; the second fails, and since the slot is taken it is not reported as
            // damaged.
            const int index = atoi(item->GetName());
            if (!AddImage(item, index, 1))
            {
                // A picture at a free index that would not load: its data.
                // Other items (a sprite set's information file) are no
                // pictures and fail without a word.
                if (IsValidImageRezType(item->GetType()) && IsValidIndex(index) && !HasEntry(index))
                    Kel_ReportDamagedItem(item);
                continue;
            }
            ++added;
            if (progress)
                m_pKel->UpdateLoadProgressFunc(item);
            // Stops after the first image that loaded, not the first item tried.
            if (firstOnly)
                return added;
        }
    }
    return added;
}

CImage* CImageSet::LoadImage(int index, CRezMgr* rezMgr, const char* path)
{
    if (!rezMgr || !path || !IsValidIndex(index))
        return nullptr;
    // An image already in the table is returned without looking at the archive.
    if (CImage* image = GetImage(index))
        return image;
    CRezDir* folder = rezMgr->GetDirFromPath(path);
    if (!folder)
        return nullptr;
    for (CRezTyp* typ = folder->GetFirstType(); typ; typ = folder->GetNextType(typ))
    {
        if (!IsValidImageRezType(typ->GetType()))
            continue;
        // The first item with the number decides: if it fails to load, the answer is null and the
        // search ends. A "-nt" or "_nt" in its name turns the colour key off.
        for (CRezItm* item = folder->GetFirstItem(typ); item; item = folder->GetNextItem(item))
            if (atoi(item->GetName()) == index)
                return AddImage(item, index, HasMarker(item->GetName(), kNoKey) ? 0 : 1);
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Restoring and re-creating

template <class Fn>
int CImageSet::ForEachImageItem(CRezDir* folder, Fn fn)
{
    // Callers check the folder for null first. The result is the number of items handled, or -1 at
    // the first failure, with the items after it left untouched.
    const bool pump = m_pKel && m_pKel->IsFlagSet(KELFLAG_PUMPONRESTORE);
    int done = 0;
    for (CRezTyp* typ = folder->GetFirstType(); typ; typ = folder->GetNextType(typ))
    {
        if (!IsValidImageRezType(typ->GetType()))
            continue;
        for (CRezItm* item = folder->GetFirstItem(typ); item; item = folder->GetNextItem(item))
        {
            int index = atoi(item->GetName());
            // Items with no loaded image are skipped without failing the pass, as with delay-load
            // items not yet fetched.
            if (!GetImage(index))
                continue;
            if (!fn(item, index))
                return -1;
            ++done;
            if (pump)
                PumpPeekMessage();
        }
    }
    return done;
}

int CImageSet::RestoreImages(CRezDir* folder)
{
    if (!folder)
        return -1;
    int n = GetNumValidImages();
    int done = ForEachImageItem(folder, [&](CRezItm* item, int index)
                                { return RestoreImage(item, index, 1); });
    // Fewer items handled than images held means some image had no source: 5 images with 4
    // matching items give -1. A -1 from the walk ends here too, since n is at least 0. An empty
    // set answers 0.
    return done < n ? -1 : done;
}

// Works on an image already in the table; an empty index answers FALSE and nothing is loaded into
// it.
BOOL CImageSet::RestoreImage(CRezItm* item, int index, int useColorKey)
{
    CImage* image = GetImage(index);
    return image ? image->Restore(item, useColorKey) : FALSE;
}

BOOL CImageSet::RestoreImage(const char* path, int index, int useColorKey)
{
    CImage* image = GetImage(index);
    return image ? image->Restore(path, useColorKey) : FALSE;
}

int CImageSet::ReCreateImages(CRezDir* folder)
{
    if (!folder)
        return -1;
    int n = GetNumValidImages();
    int done = ForEachImageItem(folder, [&](CRezItm* item, int index)
                                { return ReCreateImage(item, index, 1); });
    // Same rule as in RestoreImages: an image without a matching item makes the whole pass -1.
    return done < n ? -1 : done;
}

BOOL CImageSet::ReCreateImage(CRezItm* item, int index, int useColorKey)
{
    CImage* image = GetImage(index);
    return image ? image->ReCreate(item, useColorKey) : FALSE;
}

BOOL CImageSet::ReCreateImage(const char* path, int index, int useColorKey)
{
    CImage* image = GetImage(index);
    return image ? image->ReCreate(path, useColorKey) : FALSE;
}

// ---------------------------------------------------------------------------
// Run-length settings over the set

template <class Fn>
int CImageSet::CountImages(Fn fn)
{
    // A failure does not stop the loop, so the setters below may take effect on part of the set;
    // compare the count with GetNumValidImages to tell.
    int n = 0;
    for (int i = m_nFirst; i <= m_nLast; ++i)
        if (CImage* image = GetImage(i))
            n += fn(image) ? 1 : 0;
    return n;
}

int CImageSet::SetRleBlitType(int type)
{
    return CountImages([=](CImage* image) { return image->SetRleBlitType(type); });
}

int CImageSet::SetRleSfxValue(int value)
{
    return CountImages([=](CImage* image) { return image->SetRleSfxValue(value); });
}

int CImageSet::SetRleClut(CColorLookup* lookup)
{
    // A null table is refused, so this cannot be used to clear the one in use.
    if (!lookup)
        return 0;
    return CountImages([=](CImage* image) { return image->SetRleClut(lookup); });
}

int CImageSet::GetRleBlitType() const
{
    // The image at the first bound answers for the set, though images set one by one may differ.
    // Without one, the fallback is RLEBLT_NORMAL here and 1 for the effect value.
    CImage* image = GetFirstImage();
    return image ? image->GetRleBlitType() : RLEBLT_NORMAL;
}

int CImageSet::GetRleSfxValue() const
{
    CImage* image = GetFirstImage();
    return image ? image->GetRleSfxValue() : 1;
}
