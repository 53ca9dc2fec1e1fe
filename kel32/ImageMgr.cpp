/*
 * Keeps image sets in a map keyed by name and owns them: FindOrMakeSet puts each one in, and the
 * removal methods take it out and delete it. Adding a picture comes down to finding or making a
 * set and passing the request on to it. Loading, decoding ahead, restoring and re-creating a
 * folder tree share one recursive walk, WalkTree, so all of them derive the same set names from
 * the same folders. While a tree loads, m_pPrefetch points at pictures being decoded ahead, and
 * TakeDecodedAhead hands them out. The source colour key and the blit effects structure are
 * static, shared by all managers rather than held per object.
 */
#include "kel32/ImageMgr.h"

#include "MacUtils/DDraw/DDraw.h"
#include "kel32/DecodeAhead.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/TreeName.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"
#include "kel32/libs/DDrawMgr/Loaders/DirectSurfLoaders.h"
#include "kel32/libs/DDrawMgr/SourceColorKey.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/imagekit/VekPicture.h"

#include <algorithm>
#include <cstring>
#include <new>

_DDBLTFX CImageMgr::s_ddBltFx;

using kel::TreeName;

namespace
{

// An empty prefix matches every name, which the callers rely on when they turn a null prefix into
// "".
bool StartsWith(const std::string& name, const char* prefix)
{
    size_t n = std::strlen(prefix);
    return name.size() >= n && name.compare(0, n, prefix) == 0;
}

} // namespace

CImageMgr::CImageMgr(CKel* engine, DWORD id, DWORD flags) : CKelObj(engine, id, flags) {}

CImageMgr::~CImageMgr()
{
    // The call is qualified because virtual dispatch in a destructor no longer reaches overrides
    // in derived classes.
    CImageMgr::Term();
}

BOOL CImageMgr::Init()
{
    // DirectDraw structures carry their own size in dwSize, so it is set after the clearing, which
    // would otherwise wipe it.
    std::memset(&s_ddBltFx, 0, sizeof(s_ddBltFx));
    s_ddBltFx.dwSize = sizeof(s_ddBltFx);
    return TRUE;
}

void CImageMgr::Term()
{
    RemoveImageSets();
    SetSourceColorKey(0);
    CKelObj::Term();
}

// ---------------------------------------------------------------------------
// Sets by name

CImageSet* CImageMgr::GetImageSet(const char* name) const
{
    // The lookup builds a std::string from the name, which must not be done from a null pointer.
    if (!name)
        return nullptr;
    auto it = m_Sets.find(name);
    return it == m_Sets.end() ? nullptr : it->second;
}

std::vector<CImageSet*> CImageMgr::GetImageSets() const
{
    std::vector<CImageSet*> sets;
    for (const auto& entry : m_Sets)
        sets.push_back(entry.second);
    // The map has no useful order of its own, so the copied pointers are sorted by byte-wise,
    // case-sensitive name.
    std::sort(sets.begin(), sets.end(),
              [](CImageSet* a, CImageSet* b)
              { return std::strcmp(a->GetName(), b->GetName()) < 0; });
    return sets;
}

CImage* CImageMgr::GetImage(const char* setName, int index) const
{
    CImageSet* set = GetImageSet(setName);
    return set ? set->GetImage(index) : nullptr;
}

CImageSet* CImageMgr::FindOrMakeSet(const char* name)
{
    if (CImageSet* set = GetImageSet(name))
        return set;
    // A set keeps at most MAX_NAME characters of its name: a longer one
    // could not be removed by its own name, so it is refused.
    if (!name || std::strlen(name) > CImageSet::MAX_NAME)
        return nullptr;
    // The id is the number of sets held at this moment, so after a removal a later set can get an
    // id already in use. With three sets holding ids 0 to 2, removing the first makes the next one
    // 2 again. Look sets up by name, not by id.
    CImageSet* set = new (std::nothrow) CImageSet(m_pKel, (DWORD)m_Sets.size(), 0);
    if (!set)
        return nullptr;
    if (!set->Init(name))
    {
        delete set;
        return nullptr;
    }
    // Only a set whose Init succeeded is registered, so lookups never return a half-made one. From
    // here on the map owns it.
    m_Sets[name] = set;
    return set;
}

// The name is read from the set before it is deleted. The map entry goes only if it points at this
// very set, so another set registered under the same name keeps its entry; the set passed in is
// deleted either way.
void CImageMgr::Remove(CImageSet* set)
{
    if (!set)
        return;
    auto it = m_Sets.find(set->GetName());
    if (it != m_Sets.end() && it->second == set)
        m_Sets.erase(it);
    delete set;
}

void CImageMgr::RemoveImageSet(const char* name)
{
    if (CImageSet* set = GetImageSet(name))
        Remove(set);
}

void CImageMgr::RemoveImageSets()
{
    // The map is emptied by the swap before the first delete, so a lookup made while a set is
    // being destroyed finds nothing, and the loop runs over a local map that nothing else can
    // change.
    std::unordered_map<std::string, CImageSet*> sets;
    sets.swap(m_Sets);
    for (auto& entry : sets)
        delete entry.second;
}

int CImageMgr::RemoveImageSets(const char* prefix, const char* separator)
{
    // With prefix "A" and separator "_" the start is "A_": "A_B" goes, while "A" and "AB" stay. If
    // both are null or empty the start is empty and every set goes.
    std::string start = std::string(prefix ? prefix : "") + (separator ? separator : "");
    std::vector<CImageSet*> gone;
    for (auto it = m_Sets.begin(); it != m_Sets.end();)
    {
        // Matching sets are first unlinked and only deleted after the loop, so no destructor runs
        // while the map is being iterated.
        if (StartsWith(it->first, start.c_str()))
        {
            gone.push_back(it->second);
            it = m_Sets.erase(it);
        }
        else
            ++it;
    }
    for (CImageSet* set : gone)
        delete set;
    return (int)gone.size();
}

// Null or empty text matches any name, so the answer is then TRUE as soon as one set exists.
BOOL CImageMgr::ExistPrefix(const char* text) const
{
    for (const auto& entry : m_Sets)
        if (StartsWith(entry.first, text ? text : ""))
            return TRUE;
    return FALSE;
}

BOOL CImageMgr::GetImageInfo(CImage* image, char* nameOut, int* indexOut) const
{
    for (const auto& entry : m_Sets)
        if (entry.second->GetImageInfo(image, nameOut, indexOut))
            return TRUE;
    return FALSE;
}

int CImageMgr::GetImageMemory(const char* prefix, int leaveOutObjects) const
{
    // The sum is kept in 64 bits and capped at the largest int. Two sets of 1,500,000,000 bytes
    // give 2,147,483,647 instead of wrapping to a negative number.
    long long sum = 0;
    for (const auto& entry : m_Sets)
        if (StartsWith(entry.first, prefix ? prefix : ""))
            sum += entry.second->GetImageMemory(leaveOutObjects);
    return (int)std::min<long long>(sum, 0x7FFFFFFF);
}

// ---------------------------------------------------------------------------
// Adding single images

CImage* CImageMgr::AddImage(const char* path, const char* setName, int index, int useColorKey)
{
    // A set made here for a new name stays registered even when the image itself can't be added;
    // the other overloads by name behave the same.
    CImageSet* set = FindOrMakeSet(setName);
    return set ? set->AddImage(path, index, useColorKey) : nullptr;
}

CImage* CImageMgr::AddImage(const char* path, CImageSet* set, int index, int useColorKey)
{
    return set ? set->AddImage(path, index, useColorKey) : nullptr;
}

CImage* CImageMgr::AddImage(CRezItm* item, const char* setName, int index, int useColorKey)
{
    CImageSet* set = FindOrMakeSet(setName);
    return set ? set->AddImage(item, index, useColorKey) : nullptr;
}

CImage* CImageMgr::AddImage(CRezItm* item, CImageSet* set, int index, int useColorKey)
{
    return set ? set->AddImage(item, index, useColorKey) : nullptr;
}

CImage* CImageMgr::AddImage(unsigned char* data, int type, const char* setName, int index, int size)
{
    CImageSet* set = FindOrMakeSet(setName);
    return set ? set->AddImage(data, type, index, size) : nullptr;
}

CImage* CImageMgr::AddImageWithDataSize(unsigned char* data, int type, int size,
                                        const char* setName, int index, int useColorKey)
{
    CImageSet* set = FindOrMakeSet(setName);
    return set ? set->AddImageWithDataSize(data, type, size, index, useColorKey, 0) : nullptr;
}

CImage* CImageMgr::AddImage(unsigned char* data, int type, CImageSet* set, int index, int size)
{
    return set ? set->AddImage(data, type, index, size) : nullptr;
}

CImage* CImageMgr::AddImage(int width, int height, CImageSet* set, int index, int useColorKey)
{
    return set ? set->AddImage(width, height, index, useColorKey) : nullptr;
}

CImage* CImageMgr::AddImage(int width, int height, const char* setName, int index, int useColorKey)
{
    CImageSet* set = FindOrMakeSet(setName);
    return set ? set->AddImage(width, height, index, useColorKey) : nullptr;
}

// ---------------------------------------------------------------------------
// Folder trees

template <class Fn>
int CImageMgr::WalkTree(CRezDir* folder, const char* prefix, const char* separator, Fn fn)
{
    // Visits sub-folders before the folder itself and adds up what fn returns. For prefix "P",
    // separator "_" and a folder A holding B, the order is P_A_B, P_A, P; if fn returns 1 each
    // time the result is 3. A negative return from fn stops the whole walk and comes back as -1,
    // without undoing folders already visited.
    int n = 0;
    for (CRezDir* sub = folder->GetFirstSubDir(); sub; sub = folder->GetNextSubDir(sub))
    {
        std::string name = TreeName(prefix, separator, sub->GetDirName());
        int r = WalkTree(sub, name.c_str(), separator, fn);
        if (r < 0)
            return -1;
        n += r;
    }
    // A folder with an empty prefix has no set name, so its own items are skipped and only its
    // sub-folders count.
    if (!prefix || !*prefix)
        return n;
    int r = fn(folder, prefix);
    return r < 0 ? -1 : n + r;
}

std::unique_ptr<DirectSurfDecodedPng> CImageMgr::TakeDecodedAhead(CRezItm* item)
{
    return m_pPrefetch ? m_pPrefetch->Take(item) : nullptr;
}

std::unique_ptr<CImagePrefetch> CImageMgr::DecodeAhead(CRezDir* folder, const char* prefix,
                                                       const char* separator)
{
    const int workers = CImagePrefetch::DefaultWorkers();
    // Deferred decoding puts the pixel work off until a picture is needed, so decoding ahead would
    // defeat it.
    if (workers <= 0 || m_bDeferDecoding || (m_pKel && m_pKel->IsFlagSet(KELFLAG_FIRSTIMAGEONLY)))
        return nullptr;
    // The PNG items AddImages will load, in the walk's order.
    const bool noDelay = m_pKel && m_pKel->IsFlagSet(KELFLAG_NODELAYLOAD);
    std::vector<CRezItm*> items;
    WalkTree(folder, prefix, separator,
             [&](CRezDir* dir, const char*)
             {
                 for (CRezTyp* typ = dir->GetFirstType(); typ; typ = dir->GetNextType(typ))
                 {
                     if (CImage::ImageTypeFromRezType(typ->GetType()) != IMAGETYPE_PNG)
                         continue;
                     // Items with a delay-load name are left out unless delay loading is switched
                     // off, since the tree load would not take their pictures.
                     for (CRezItm* item = dir->GetFirstItem(typ); item;
                          item = dir->GetNextItem(item))
                         if (noDelay || !CImageSet::IsDelayLoadName(item->GetName()))
                             items.push_back(item);
                 }
                 return 0;
             });
    // A few pictures are not worth the threads.
    if (items.size() < 8)
        return nullptr;
    CDirectDrawMgr* mgr = m_pKel ? m_pKel->GetDirectDrawMgr() : nullptr;
    // The pixel form is worked out once here and captured by value, so the decoding function needs
    // neither this manager nor the engine.
    const DirectSurfPngForm form = DirectSurf_PngForm(mgr);
    return std::make_unique<CImagePrefetch>(
        items, workers,
        [form](CRezItm*, const unsigned char* data, size_t size)
        {
            // A failed allocation and a failed decode both end as a null picture.
            auto png =
                std::unique_ptr<DirectSurfDecodedPng>(new (std::nothrow) DirectSurfDecodedPng);
            if (png && !DirectSurf_DecodePngFor(data, size, form, *png))
                png.reset();
            else if (png && png->pixels.size() >= kDDrawPagedPixelBytes)
                png->bytes.assign(data, data + size); // may be freed and made again
            return png;
        });
}

int CImageMgr::AddImageSets(CRezDir* folder, const char* prefix, const char* separator)
{
    if (!folder)
        return 0;
    // The tree's pictures are decoded ahead while it loads (once, not again
    // for a tree loaded from inside it).
    std::unique_ptr<CImagePrefetch> ahead =
        m_pPrefetch ? nullptr : DecodeAhead(folder, prefix, separator);
    if (ahead)
        m_pPrefetch = ahead.get();
    // Clears m_pPrefetch on every way out. It is declared after ahead and so destroyed before it,
    // which means the pointer is never left aimed at a destroyed prefetch. In a nested call mine
    // is false and the outer load's pointer stays.
    struct Done
    {
        CImagePrefetch*& current;
        bool mine;
        ~Done()
        {
            if (mine)
                current = nullptr;
        }
    } done{m_pPrefetch, ahead != nullptr};
    return WalkTree(folder, prefix, separator,
                    [this](CRezDir* dir, const char* name)
                    {
                        int made = 0;
                        // A refused name counts as 0 and the walk goes on; this function never
                        // returns a negative number, so one bad folder doesn't stop the tree.
                        if (CImageSet* set = FindOrMakeSet(name))
                        {
                            set->AddImages(dir);
                            // A set is dropped only if it has neither images nor delay-load
                            // entries; one that was filled earlier survives a folder that adds
                            // nothing.
                            if (set->GetNumImages() == 0 && !set->HasDelayLoadImages())
                                Remove(set);
                            else
                                made = 1;
                        }
                        if (m_pKel)
                            m_pKel->UpdateLoadProgressFunc(nullptr);
                        return made;
                    });
}

int CImageMgr::AddImageSets(CRezMgr* rezMgr, const char* path)
{
    CRezDir* root = rezMgr ? rezMgr->GetRootDir() : nullptr;
    CRezDir* folder = root && path ? root->GetDir(path) : nullptr;
    return folder ? AddImageSets(folder, "", "_") : 0;
}

int CImageMgr::AddImageSet(CRezDir* folder, const char* name)
{
    if (!folder)
        return 0;
    CImageSet* set = FindOrMakeSet(name);
    if (!set)
        return 0;
    // Sub-folders are not visited. The count can be 0 while the set stays, because it may hold
    // earlier images or only delay-load entries.
    int added = set->AddImages(folder);
    if (set->GetNumImages() == 0 && !set->HasDelayLoadImages())
        Remove(set);
    return added;
}

CImage* CImageMgr::LoadImage(const char* setName, int index, CRezMgr* rezMgr, const char* path)
{
    if (!setName || !rezMgr || !path)
        return nullptr;
    // Unlike the adding methods, this never makes a set: an unknown name gives null.
    CImageSet* set = GetImageSet(setName);
    return set ? set->LoadImage(index, rezMgr, path) : nullptr;
}

int CImageMgr::RunOnSets(CRezDir* folder, const char* prefix, const char* separator,
                         int (CImageSet::*run)(CRezDir*))
{
    // Folders without a registered set are skipped, not created. A set that ran without failure
    // but holds no images adds 0 to the count.
    return WalkTree(folder, prefix, separator,
                    [this, run](CRezDir* dir, const char* name)
                    {
                        CImageSet* set = GetImageSet(name);
                        if (!set)
                            return 0;
                        if ((set->*run)(dir) < 0)
                            return -1;
                        return set->GetNumImages() > 0 ? 1 : 0;
                    });
}

int CImageMgr::RestoreImageSets(CRezDir* folder, const char* prefix, const char* separator)
{
    return folder ? RunOnSets(folder, prefix, separator, &CImageSet::RestoreImages) : 0;
}

int CImageMgr::ReCreateImageSets(CRezDir* folder, const char* prefix, const char* separator)
{
    // A null folder is a failure here, whereas RestoreImageSets returns 0 for it.
    if (!IsValid() || !folder)
        return -1;
    return RunOnSets(folder, prefix, separator, &CImageSet::ReCreateImages);
}

// ---------------------------------------------------------------------------
// Source colour key and custom format

void CImageMgr::SetSourceColorKey(DWORD key)
{
    DDrawMgr_SetSourceColorKey(key);
}

DWORD CImageMgr::GetSourceColorKey()
{
    return (DWORD)DDrawMgr_GetSourceColorKey();
}

void CImageMgr::SetSourceColorKeyForBitDepth(int red, int green, int blue)
{
    int depth = m_pKel ? m_pKel->GetViewDepth() : 0;
    if (!IsValid() || depth == 0)
        return;
    // Only the low 8 bits of each part count, so 300 becomes 44.
    DWORD r = (DWORD)red & 0xFF, g = (DWORD)green & 0xFF, b = (DWORD)blue & 0xFF;
    // Red goes in the top byte and the lowest byte stays zero: 255, 0, 128 gives 0xFF008000.
    if (depth >= 24)
        SetSourceColorKey(r << 24 | g << 16 | b << 8);
    else if (depth == 16)
        SetSourceColorKey(
            CDirectSurf::RgbToWord((unsigned char)r, (unsigned char)g, (unsigned char)b));
    // Depth 8 looks the colour up in the active palette; the engine keeps
    // none, so the key stays.
}

BOOL CImageMgr::AddCustomImageFormat(CDirectSurfCustomImageDecoderBase* decoder)
{
    if (!decoder)
        return FALSE;
    DirectSurf_SetCustomImageDecoder(decoder);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Users and forgetting

void CImageMgr::AddUser(CKel* engine)
{
    // Each engine is listed once, so it is told to forget only once and a single RemoveUser is
    // enough.
    if (engine && std::find(m_Users.begin(), m_Users.end(), engine) == m_Users.end())
        m_Users.push_back(engine);
}

void CImageMgr::RemoveUser(CKel* engine)
{
    // An engine must be taken out before it is destroyed, since ForgetImages calls through every
    // pointer in the list.
    m_Users.erase(std::remove(m_Users.begin(), m_Users.end(), engine), m_Users.end());
}

void CImageMgr::ForgetImages(CImageSet* set, CImage* image, BOOL setGoes)
{
    // The list must not change during this loop, because adding or removing a user would
    // invalidate the iteration. An engine lacking either manager is served by the other alone.
    for (CKel* engine : m_Users)
    {
        if (CDynamicMgr* dynamics = engine->GetDynamicMgr())
            dynamics->ForgetImages(set, image, setGoes);
        if (CFixedMgr* fixed = engine->GetFixedMgr())
            fixed->ForgetImages(set, image);
    }
}
