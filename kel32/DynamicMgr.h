// The dynamic-object manager: every object of one engine in ascending z
// order, the update pass that runs their logics, creation by logic name,
// lookups, walks and removal.
//
// While the update pass runs (and while a logic runs through CDynamic's
// calls), removal only takes objects out of play: they are no longer
// found, walked or updated, and are deleted once the pass or call ends,
// after every one of them was notified.
#pragma once

#include "kel32/Dynamic.h"
#include "kel32/DynamicList.h"
#include "kel32/Sprite.h"

#include <unordered_map>
#include <vector>

class CMultiSprite;
class CDot;
class CAni;
class CImage;
class CImageSet;
class CSound;
class CArchiver;

// The object manager's flags that choose its debug markers.
#define DEBUGFLAG_HITRECTS 0x10000
#define DEBUGFLAG_ATTACKRECTS 0x20000
#define DEBUGFLAG_BUMPRECTS 0x40000
#define DEBUGFLAG_CROSSHAIRS 0x100000
#define DEBUGFLAG_ZS 0x200000
#define DEBUGFLAG_IMAGEKINDS 0x1000000

class CDynamicMgr : public CKelObj
{
public:
    CDynamicMgr(CKel* engine, DWORD id, DWORD flags);
    ~CDynamicMgr() override;

    BOOL Init() override { return TRUE; }
    void Term() override;
    int GetType() override { return KELTYPE_DYNAMICMGR; }
    virtual void Update(int takeTimeStep);
    virtual void Draw(CVirtPage* work);
    virtual void Erase(CVirtPage* work, CVirtPage* back);
    virtual void Swap(CViewPage* view, CVirtPage* work, CVirtPage* back);
    virtual void SwapSafe(CViewPage* view, CVirtPage* work, CVirtPage* back);
    virtual void ClearEraseInfo();
    virtual void FreeAll();
    virtual void DetectHits();

    // Creating objects.
    CSprite* AddSprite(DWORD id, int x, int y, int z, CLogic* logic, DWORD flags);
    CSprite* AddSprite(DWORD id, int x, int y, int z, const char* logicName, DWORD flags);
    BOOL AddSprite(CSprite* sprite);
    CMultiSprite* AddMultiSprite(DWORD id, int x, int y, int z, CLogic* logic, DWORD flags);
    CMultiSprite* AddMultiSprite(DWORD id, int x, int y, int z, const char* logicName, DWORD flags);
    CDot* AddDot(DWORD id, int x, int y, int z, CLogic* logic, BYTE pixel, DWORD flags);
    CDot* AddDot(DWORD id, int x, int y, int z, const char* logicName, BYTE pixel, DWORD flags);
    CProg* AddProg(DWORD id, int z, CLogic* logic, DWORD flags);
    CProg* AddProg(DWORD id, int z, const char* logicName, DWORD flags);
    BOOL AddCustomSprite(CCustomSprite* obj, int x, int y, int z, const char* logicName,
                         DWORD flags);

    // Finding objects.
    CDynamic* GetDynamicFromID(DWORD id);
    // The first live sprite of the id in list order; bPlain: by the plain
    // scan of the list (the answer is otherwise kept for the next call).
    CSprite* GetSpriteFromID(DWORD id, bool bPlain = false);
    CSprite* GetSpriteFromID(DWORD id, CLogic* logic);
    CSprite* GetSpriteFromID(DWORD id, const char* logicName);
    CSprite* GetSpriteFromID(DWORD id, DWORD hitType);
    CDynamic* GetDynamicFromBrand(DWORD brand);
    CSprite* GetSpriteFromBrand(DWORD brand);
    CDynamic* GetActiveDynamicFromBrand(DWORD brand);
    BOOL IsDynamicActive(DWORD brand) { return GetActiveDynamicFromBrand(brand) != nullptr; }
    CDynamic* GetWorldDynamicFromBrand(DWORD brand);
    BOOL ExistDynamic(DWORD brand) { return GetWorldDynamicFromBrand(brand) != nullptr; }
    // Whether a live listed sprite has this id (as a sprites-only
    // CDynamicWalk finds them), ended by the first one found.
    BOOL ExistSpriteID(DWORD id);
    BOOL IsUniqueID(DWORD id);
    int GetNumIDs(DWORD id);
    CDynamicList& GetDynamics() { return m_List; }
    int GetNumDynamics() const { return m_List.GetCount(); }

    // Walks with the manager's own cursors: one walk of each kind at a
    // time. Code that walks inside a walk uses CDynamicWalk.
    CDynamic* GetFirstDynamic();
    CDynamic* GetNextDynamic();
    CSprite* GetFirstSprite();
    CSprite* GetNextSprite();

    // Removing objects.
    void Remove(CDynamic* obj);
    void RemoveAll() { FreeAll(); }
    void RemoveAllFlagged();
    void RemoveAllNonFlagged();
    int RemoveAllInactive();
    void RemoveObjectFromObjMgr(POSITION pos, CDynamic* obj);
    void GiveObjectToObjMgr(POSITION pos, CDynamic* obj);
    void AddObjectToWorldMap(CDynamic* obj);

    // Ordering.
    void Insert(CDynamic* obj, int addToMaps);
    // Where Insert lists obj: before the returned node, at the tail when
    // null. bPlain reads every object passed instead of the nodes' copies.
    KELPOS GetInsertPoint(const CDynamic* obj, bool bPlain = false) const;
    void UpdateZOrder(CDynamic* obj);

    // Every sprite held (listed, parked in the world or queued for
    // deletion) forgets the image, the images of the set, and with setGoes
    // the set itself.
    void ForgetImages(CImageSet* set, CImage* image, BOOL setGoes);
    // Every sprite showing the sound (every sprite for null) forgets it.
    void ForgetSound(CSound* sound);
    // Every sprite's player forgets the program.
    void ForgetAni(CAni* ani);

    // Object archive passes: the saved objects are the listed ones in list
    // order, then the parked ones by brand, all without OBJFLAG_NOSAVE.
    std::vector<CDynamic*> GetDynamicsToSave();
    int GetNumDynamicsToSave() { return (int)GetDynamicsToSave().size(); }
    BOOL WriteObjectHeaders(CArchiver* archiver, DWORD flags);
    BOOL BroadcastArchive(CArchiver* archiver, int step, DWORD flags);
    BOOL WriteObjects(CArchiver* archiver, DWORD flags);
    // Creates the objects of count headers, each with its saved brand.
    BOOL ReadObjectHeaders(CArchiver* archiver, DWORD count, DWORD flags);
    BOOL ReadObjects(CArchiver* archiver, DWORD count, DWORD flags);
    // The highest brand of the world map, 0 when empty.
    DWORD GetHighestBrand() const;

    // Debugging aids by the manager's flags (DEBUGFLAG_), on the work page.
    void DrawDebugRects();
    void DrawDebugZs();
    BOOL ValidateDynamicZs() { return TRUE; }
    DWORD CalcListCRC();

    // Holds back deletions until the matching unlock; the outermost unlock
    // notifies and deletes what was removed meanwhile.
    void LockRemovals() { ++m_nLock; }
    void UnlockRemovals();
    BOOL IsUpdating() const { return m_bInPass; }

private:
    template <class Fn>
    void ForEachSprite(Fn fn);

    friend class CDynamicWalk;

    BOOL EngineValid() const;
    CSprite* AsSprite(CDynamic* obj);
    // The first live sprite with this id for which match(obj) holds.
    template <class Match>
    CSprite* FindSpriteByID(DWORD id, Match match);
    BOOL FinishCreate(CDynamic* obj, DWORD flags);
    template <class T>
    T* CreateSprite(DWORD id, int x, int y, int z, CLogic* logic, DWORD flags);
    void QueueRemove(CDynamic* obj, bool notify);
    void FlushRemoves();
    void Unlink(CDynamic* obj);
    void DetectHit(CDynamic* a, CDynamic* b);
    KELPOS FindInsertPoint(int z, bool* pClean) const;
    static BOOL IsHit(CDynamic* target, CDynamic* hitter);

    CDynamicList m_List;
    std::unordered_map<DWORD, CDynamic*> m_ActiveMap;
    std::unordered_map<DWORD, CDynamic*> m_WorldMap;
    // Brand of every listed object, for lookups by brand.
    std::unordered_map<DWORD, CDynamic*> m_Listed;
    KELPOS m_posDynamicWalk;
    KELPOS m_posSpriteWalk;
    // Objects to delete and to re-sort, per manager.
    std::vector<CDynamic*> m_Removes;
    std::vector<CDynamic*> m_ZOrders;
    int m_nLock;
    bool m_bInPass;
    // The last insert point (before m_posInsert, null for the tail) for
    // m_nInsertZ, found with no object of greater z waiting to be re-sorted
    // ahead of it; good while neither the list nor any z has changed since.
    struct InsertHint
    {
        bool bValid = false;
        int nZ = 0;
        KELPOS pos = nullptr;
        unsigned nListChanges = 0;
        unsigned nZChanges = 0;
    } m_InsertHint;
    // The last answer of GetSpriteFromID(id) (null: none): still the first
    // live sprite of the id while no object of that id was listed, the
    // sprite was not taken off the list or out of play and no id changed.
    struct IdHint
    {
        bool bValid = false;
        DWORD id = 0;
        CDynamic* obj = nullptr;
        CSprite* sprite = nullptr;
        unsigned nIdChanges = 0;
    } m_IdHint;
};

// A walk over a manager's listed objects, lowest z first, that may be
// nested and survives removals: objects taken out of play are skipped.
class CDynamicWalk
{
public:
    explicit CDynamicWalk(CDynamicMgr* mgr, bool spritesOnly = false);
    ~CDynamicWalk();
    CDynamicWalk(const CDynamicWalk&) = delete;
    CDynamicWalk& operator=(const CDynamicWalk&) = delete;

    CDynamic* Next();

private:
    CDynamicMgr* m_pMgr;
    KELPOS m_pos;
    bool m_bSprites;
};
