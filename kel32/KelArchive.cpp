// The engine's object archive: the steps of CKel::Save and CKel::Load and
// the object manager's passes over the saved objects.
#include "kel32/Archiver.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/MultiSprite.h"
#include "kel32/WorldMgr.h"
#include "platform/PlatFile.h"

#include <algorithm>
#include <cstring>
#include <ctime>

// ---------------------------------------------------------------------------
// Object manager passes

std::vector<CDynamic*> CDynamicMgr::GetDynamicsToSave()
{
    // Listed objects come first, in list order. Each save pass below calls this again, so the
    // rules here decide what an archive holds.
    std::vector<CDynamic*> objs;
    for (KELPOS pos = m_List.GetHeadPosition(); pos;)
    {
        CDynamic* obj = m_List.GetNext(pos);
        // An object missing from the world map is left out, since ReadObjects finds its objects by
        // brand.
        if (!obj->m_bRemoving && !obj->IsFlagSet(OBJFLAG_NOSAVE) &&
            m_WorldMap.count(obj->GetBrand()))
            objs.push_back(obj);
    }
    // An object in the world map without a list position would be missed by the walk above.
    // Sorting by brand makes the order of these objects independent of the map's own order.
    std::vector<CDynamic*> parked;
    for (const auto& entry : m_WorldMap)
    {
        CDynamic* obj = entry.second;
        if (!obj->m_pos && !obj->m_bRemoving && !obj->IsFlagSet(OBJFLAG_NOSAVE))
            parked.push_back(obj);
    }
    std::sort(parked.begin(), parked.end(),
              [](CDynamic* a, CDynamic* b) { return a->GetBrand() < b->GetBrand(); });
    objs.insert(objs.end(), parked.begin(), parked.end());
    return objs;
}

// Gives 0 for an empty world map, so that Load, which adds 1, never takes less than 1 from it.
DWORD CDynamicMgr::GetHighestBrand() const
{
    DWORD highest = 0;
    for (const auto& entry : m_WorldMap)
        highest = std::max(highest, entry.first);
    return highest;
}

// Writes one header per object, in the order of GetDynamicsToSave. A failure leaves the loop by
// break, not by return, so that UnlockRemovals still runs.
BOOL CDynamicMgr::WriteObjectHeaders(CArchiver* archiver, DWORD flags)
{
    if (!archiver)
        return FALSE;
    LockRemovals();
    BOOL ok = TRUE;
    for (CDynamic* obj : GetDynamicsToSave())
        if (!obj->ArchiveObjectHeader(archiver, flags))
        {
            ok = FALSE;
            break;
        }
    UnlockRemovals();
    return ok;
}

// The objects' own results are not looked at: only a null archiver gives FALSE, so no single
// object ends a save or load in these steps. The vector is a snapshot, so an object added by a
// handler is not visited in the same pass.
BOOL CDynamicMgr::BroadcastArchive(CArchiver* archiver, int step, DWORD flags)
{
    if (!archiver)
        return FALSE;
    LockRemovals();
    for (CDynamic* obj : GetDynamicsToSave())
        obj->Archive(archiver, step, flags, (LONG)(intptr_t)obj);
    UnlockRemovals();
    return TRUE;
}

// Puts the brand in front of each object's data. ReadObjects finds the object by it, so the
// records need not come in the order of the headers.
BOOL CDynamicMgr::WriteObjects(CArchiver* archiver, DWORD flags)
{
    if (!archiver)
        return FALSE;
    LockRemovals();
    BOOL ok = TRUE;
    for (CDynamic* obj : GetDynamicsToSave())
        if (!archiver->WriteDWord(obj->GetBrand()) ||
            !obj->Archive(archiver, ARCHIVE_SAVE, flags, (LONG)(intptr_t)obj))
        {
            ok = FALSE;
            break;
        }
    UnlockRemovals();
    return ok;
}

// Recreates the objects from their headers alone. Their data follows in ReadObjects, when every
// object already exists and can be found by brand.
BOOL CDynamicMgr::ReadObjectHeaders(CArchiver* archiver, DWORD count, DWORD flags)
{
    if (!archiver)
        return FALSE;
    for (DWORD i = 0; i < count; ++i)
    {
        KelObjectHdr_struct h;
        // Brand 0 and a brand already in the world map are refused, because a brand has to name
        // exactly one object.
        if (!h.Read(archiver) || h.dwBrand == 0 || m_WorldMap.count(h.dwBrand))
            return FALSE;
        // The static counter is set to the saved brand while the object is made, then put back.
        // With the counter at 57 and a header brand of 12, the object gets 12 and the counter
        // returns to 57. The test after the switch confirms that the object took the brand.
        const DWORD next = CDynamic::GetStaticBrand();
        CDynamic::SetStaticBrand(h.dwBrand);
        CDynamic* obj = nullptr;
        switch (h.dwType)
        {
        case KELTYPE_PROG: obj = AddProg(h.dwID, h.nZ, h.szLogic, 0); break;
        case KELTYPE_MULTISPRITE:
            obj = AddMultiSprite(h.dwID, h.nX, h.nY, h.nZ, h.szLogic, 0);
            break;
        case KELTYPE_SPRITE: obj = AddSprite(h.dwID, h.nX, h.nY, h.nZ, h.szLogic, 0); break;
        case KELTYPE_CUSTOMSPRITE:
        {
            // The application makes this sprite while the counter still holds the saved brand.
            // Until AddCustomSprite succeeds the sprite belongs to this code, which deletes it on
            // failure.
            CCustomSprite* custom = nullptr;
            if (m_pKel &&
                m_pKel->CallAppArchive(archiver, ARCHIVE_MAKECUSTOM, (int)h.dwCustom, &custom) &&
                custom)
            {
                custom->SetID(h.dwID);
                if (AddCustomSprite(custom, h.nX, h.nY, h.nZ, h.szLogic, 0))
                    obj = custom;
                else
                    delete custom;
            }
            break;
        }
        // An unknown type leaves obj null, which fails the load below.
        default: break;
        }
        CDynamic::SetStaticBrand(next);
        if (!obj || !obj->GetLogic() || obj->GetBrand() != h.dwBrand)
            return FALSE;
        // The logic owns the user object from SetUserClass on and deletes it in CLogic::Term.
        if (h.dwUserClass != 0)
        {
            CUserBase* user = nullptr;
            if (!m_pKel ||
                !m_pKel->CallAppArchive(archiver, ARCHIVE_MAKEUSERCLASS, (int)h.dwUserClass,
                                        &user) ||
                !user)
                return FALSE;
            obj->GetLogic()->SetUserClass(user);
        }
    }
    return TRUE;
}

BOOL CDynamicMgr::ReadObjects(CArchiver* archiver, DWORD count, DWORD flags)
{
    if (!archiver)
        return FALSE;
    for (DWORD i = 0; i < count; ++i)
    {
        DWORD brand = 0;
        if (!archiver->ReadDWord(&brand) || brand == 0)
            return FALSE;
        CDynamic* obj = GetWorldDynamicFromBrand(brand);
        if (!obj || !obj->GetLogic())
            return FALSE;
        // The lock covers the object's own handler. It is released before the result is tested, so
        // a failed object leaves no lock behind.
        LockRemovals();
        BOOL ok = obj->Archive(archiver, ARCHIVE_LOAD, flags, (LONG)(intptr_t)obj);
        UnlockRemovals();
        if (!ok)
            return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// The engine's steps

BOOL CKel::Save(AppArchiveFunc callback, const char* path, const char* description, DWORD flags)
{
    if (!path || !*path)
        return FALSE;
    CFileArchiver archiver;
    archiver.Init(path, 0, flags);
    if (!archiver.Open())
        return FALSE;
    // A failed save is discarded, and a completed one still counts only if Close succeeds.
    if (!Save(callback, &archiver, description, flags))
    {
        archiver.Discard();
        return FALSE;
    }
    return archiver.Close();
}

BOOL CKel::Save(AppArchiveFunc callback, CArchiver* a, const char* description, DWORD flags)
{
    // Stored before the checks, so even a call refused below replaces the earlier callback.
    m_pfnAppArchive = callback;
    if (!a || !m_pDynamicMgr || !m_pWorldMgr)
        return FALSE;
    KelArchiveHdr_struct h;
    h.Clear();
    h.dwVersion = 1;
    std::time_t now = std::time(nullptr);
    std::tm date = {};
    if (localtime_r(&now, &date))
    {
        // tm_mon counts from 0 and tm_year from 1900, so 0 becomes month 1 and 100 becomes 2000.
        // Without a local time the three fields keep what Clear gave them.
        h.dwMonth = (DWORD)date.tm_mon + 1;
        h.dwDay = (DWORD)date.tm_mday;
        h.dwYear = (DWORD)date.tm_year + 1900;
    }
    if (description)
        std::strncpy(h.szDescription, description, sizeof(h.szDescription) - 1);
    // Load uses this count for both the headers and the object records, so it must match the
    // objects that the two write passes go through.
    h.dwNumObjects = (DWORD)m_pDynamicMgr->GetNumDynamicsToSave();
    h.dwNextBrand = CDynamic::GetStaticBrand();
    unsigned char bytes[KelArchiveHdr_struct::SIZE];
    h.Write(bytes);
    CDynamicMgr* dm = m_pDynamicMgr;
    CWorldMgr* wm = m_pWorldMgr;
    // The chain runs left to right and stops at the first failure. Its order is the layout of the
    // archive, so a step moved here has to move in Load too.
    return a->Write(bytes, sizeof(bytes)) &&
           CallAppArchive(a, ARCHIVE_WRITEHEADER, (int)flags, &h) &&
           dm->WriteObjectHeaders(a, flags) && CallAppArchive(a, ARCHIVE_PRESAVE, (int)flags, &h) &&
           dm->BroadcastArchive(a, ARCHIVE_PRESAVE, flags) &&
           wm->Archive(a, ARCHIVE_PRESAVE, 0, 0) &&
           CallAppArchive(a, ARCHIVE_SAVE, (int)flags, &h) && dm->WriteObjects(a, flags) &&
           wm->Archive(a, ARCHIVE_SAVE, 0, 0) &&
           CallAppArchive(a, ARCHIVE_POSTSAVE, (int)flags, &h) &&
           dm->BroadcastArchive(a, ARCHIVE_POSTSAVE, flags) &&
           wm->Archive(a, ARCHIVE_POSTSAVE, 0, 0);
}

BOOL CKel::Load(AppArchiveFunc callback, const char* path, DWORD flags)
{
    if (!path || !*path)
        return FALSE;
    CFileArchiver archiver;
    archiver.Init(path, 1, flags);
    if (!archiver.Open())
        return FALSE;
    BOOL ok = Load(callback, &archiver, flags);
    archiver.Close();
    return ok;
}

BOOL CKel::Load(AppArchiveFunc callback, CArchiver* a, DWORD flags)
{
    m_pfnAppArchive = callback;
    if (!a || !m_pDynamicMgr || !m_pWorldMgr)
        return FALSE;
    // A short header reads as zeros beyond what the file holds.
    unsigned char bytes[KelArchiveHdr_struct::SIZE] = {};
    // An empty archive skips the read and leaves an all-zero header.
    DWORD have = std::min<DWORD>(a->GetRemaining(), KelArchiveHdr_struct::SIZE);
    if (have > 0 && !a->Read(bytes, have))
        return FALSE;
    KelArchiveHdr_struct h;
    h.Read(bytes, have);
    CDynamicMgr* dm = m_pDynamicMgr;
    CWorldMgr* wm = m_pWorldMgr;
    if (!CallAppArchive(a, ARCHIVE_READHEADER, (int)flags, &h))
        return FALSE;
    CDynamic::SetStaticBrand(h.dwNextBrand);
    // The current objects go only after the application has accepted the header; a failure before
    // this point leaves them in place.
    dm->RemoveAll();
    BOOL ok = dm->ReadObjectHeaders(a, h.dwNumObjects, flags);
    // Brands are never given twice, whatever the header says.
    CDynamic::SetStaticBrand(std::max(CDynamic::GetStaticBrand(), dm->GetHighestBrand() + 1));
    // Mirrors the chain in Save: application, objects, then world manager within each step.
    ok = ok && CallAppArchive(a, ARCHIVE_PRELOAD, (int)flags, &h) &&
         dm->BroadcastArchive(a, ARCHIVE_PRELOAD, flags) && wm->Archive(a, ARCHIVE_PRELOAD, 0, 0) &&
         CallAppArchive(a, ARCHIVE_LOAD, (int)flags, &h) &&
         dm->ReadObjects(a, h.dwNumObjects, flags) && wm->Archive(a, ARCHIVE_LOAD, 0, 0) &&
         CallAppArchive(a, ARCHIVE_POSTLOAD, (int)flags, &h) &&
         dm->BroadcastArchive(a, ARCHIVE_POSTLOAD, flags) && wm->Archive(a, ARCHIVE_POSTLOAD, 0, 0);
    if (!ok)
        return FALSE;
    // Reached only when every step succeeded.
    DeactivateObjects();
    return TRUE;
}

BOOL CKel::LoadHeader(const char* path, KelArchiveHdr_struct* header, unsigned char* extra,
                      DWORD extraLength, DWORD)
{
    if (!path || !header)
        return FALSE;
    // The application's own bytes directly follow the header, so one read from the start of the
    // file gets both.
    const size_t want =
        KelArchiveHdr_struct::SIZE + (extra && extraLength ? (size_t)extraLength : 0);
    std::vector<unsigned char> head;
    if (!plat::ReadFileHead(path, &head, want))
        return FALSE;
    header->Read(head.data(), head.size());
    if (extra && extraLength)
    {
        // Bytes the file does not hold stay zero: with extraLength 16 and 10 bytes after the
        // header, 10 are copied and 6 remain 0.
        std::memset(extra, 0, extraLength);
        if (head.size() > KelArchiveHdr_struct::SIZE)
            std::memcpy(extra, head.data() + KelArchiveHdr_struct::SIZE,
                        head.size() - KelArchiveHdr_struct::SIZE);
    }
    return TRUE;
}
