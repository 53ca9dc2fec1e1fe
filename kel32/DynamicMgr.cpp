/*
 * Keeps dynamic objects in one list ordered by ascending z, with lookup tables by brand beside it,
 * and runs, draws, collides and deletes them from there. Update calls the logics that are due,
 * then deletes what was queued and re-sorts what changed z. While m_nLock is above zero, removals
 * are only marked and queued; FlushRemoves notifies and frees the objects once the outermost
 * holder lets go, so a logic may remove objects, itself included, in the middle of a walk. Two
 * hints, for the insert point and for the last sprite id looked up, save repeated list searches.
 */
#include "kel32/DynamicMgr.h"

#include "kel32/Dot.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/MultiSprite.h"
#include "kel32/Plane.h"
#include "kel32/WorldMgr.h"

#include <algorithm>

namespace
{

// Custom sprites do not count here; ForEachSprite tests for their type separately.
bool IsSpriteType(int type)
{
    return type == KELTYPE_SPRITE || type == KELTYPE_MULTISPRITE;
}

// A walk asks for the next object and the node after it while it works on
// the current one: the objects lie far apart in memory. A hint only; the
// node may be one a removal left behind.
inline void PrefetchNext(const CDynamicNode* pos)
{
    if (!pos)
        return;
    __builtin_prefetch(pos->m_pNext);
    if (const CDynamic* obj = pos->m_pObj)
    {
        __builtin_prefetch(obj);
        // Asks for the bytes from offset 64 on, the object's second cache line where lines are 64
        // bytes long.
        __builtin_prefetch(reinterpret_cast<const char*>(obj) + 64);
    }
}

// More rounds than this of objects made by removal notifications are
// deleted without a further notification.
const int kMaxFreeRounds = 8;

} // namespace

CDynamicMgr::CDynamicMgr(CKel* engine, DWORD id, DWORD flags)
    : CKelObj(engine, id, flags), m_posDynamicWalk(nullptr), m_posSpriteWalk(nullptr), m_nLock(0),
      m_bInPass(false)
{
}

CDynamicMgr::~CDynamicMgr()
{
    Term();
}

// The objects go before the base class's Term, because FreeAll still reaches the world manager
// through m_pKel and runs logics for the removal notifications.
void CDynamicMgr::Term()
{
    FreeAll();
    CKelObj::Term();
}

BOOL CDynamicMgr::EngineValid() const
{
    return m_pKel != nullptr && m_pKel->IsValidFast();
}

CSprite* CDynamicMgr::AsSprite(CDynamic* obj)
{
    return dynamic_cast<CSprite*>(obj);
}

// ---------------------------------------------------------------------------
// The update pass

void CDynamicMgr::Update(int takeTimeStep)
{
    // Not re-entrant: a pass asked for from inside a logic is refused.
    if (m_bInPass || m_nLock > 0)
        return;
    // The flag refuses a nested pass, while the lock makes a Remove from inside a logic only queue
    // its object. Every object the walk meets therefore outlives the pass unless something deletes
    // it without going through the queue.
    m_bInPass = true;
    ++m_nLock;
    m_ZOrders.clear();

    if (takeTimeStep)
    {
        // The step is the time since the last reading: with s_timeCur at 1000 and the clock at
        // 1016, s_timeDelta becomes 16. When takeTimeStep is zero the clock is not read and the
        // delays below advance by the previous delta.
        DWORD now = CKelObj::ReadClock();
        CKelObj::s_timeDelta = now - CKelObj::s_timeCur;
        CKelObj::s_timeCur = now;
    }

    m_List.BeginWalk();
    KELPOS pos = m_List.GetHeadPosition();
    while ((pos = CDynamicList::Skip(pos)) != nullptr)
    {
        CDynamic* obj = pos->m_pObj;
        // The next node is saved before the logic runs. If the logic unlinks it, BeginWalk keeps
        // its memory and Skip moves on to a linked one. An object inserted between the current
        // node and the saved one waits for the next pass; one inserted further on still runs in
        // this pass.
        pos = pos->m_pNext;
        PrefetchNext(pos);
        if (obj->m_bRemoving)
            continue;
        // The logic is called only when UpdateDelays answers false for this step.
        CLogic* logic = obj->GetLogic();
        if (logic && !logic->UpdateDelays(CKelObj::s_timeDelta))
            logic->Call(obj);
        // Tested again because the logic may just have removed its own object, which then needs
        // neither queueing nor sorting.
        if (obj->m_bRemoving)
            continue;
        if (obj->IsFlagSet(OBJFLAG_REMOVE))
            QueueRemove(obj, true);
        else if (obj->IsFlagSet(OBJFLAG_ZCHANGED))
            m_ZOrders.push_back(obj);
    }

    // Runs before the re-sort because it also takes the removed objects out of m_ZOrders; the loop
    // below would otherwise touch deleted memory.
    FlushRemoves();
    m_List.EndWalk();

    for (size_t i = 0; i < m_ZOrders.size(); ++i)
    {
        CDynamic* obj = m_ZOrders[i];
        // Already re-sorted by an earlier entry or by UpdateZOrder.
        if (obj->IsFlagSet(OBJFLAG_ZCHANGED))
            UpdateZOrder(obj);
    }
    m_ZOrders.clear();

    --m_nLock;
    m_bInPass = false;
}

// ---------------------------------------------------------------------------
// Removal

void CDynamicMgr::QueueRemove(CDynamic* obj, bool notify)
{
    if (!obj || obj->m_bRemoving)
        return;
    // The mark lets an object into the queue only once, so it is deleted once. The first request
    // also settles the notification: an object queued with notify false stays silent even if a
    // later Remove asks for one.
    obj->m_bRemoving = true;
    obj->m_bNotifyOnRemove = notify;
    m_Removes.push_back(obj);
}

// Works in two stages, notifying the whole batch and then deleting it. A notified logic can thus
// still use the other objects of the batch, and whatever it removes joins the same batch.
void CDynamicMgr::FlushRemoves()
{
    if (m_Removes.empty())
        return;
    // Held so that removals asked for by the notifications join this batch.
    ++m_nLock;
    m_List.BeginWalk();

    // Every object hears of its removal before any is deleted; the list may
    // grow while it is read.
    for (size_t i = 0; i < m_Removes.size(); ++i)
    {
        // Read by index and copied out, because a notification may push onto m_Removes and move
        // its storage.
        CDynamic* obj = m_Removes[i];
        if (!obj->m_bNotifyOnRemove || !obj->IsFlagSet(OBJFLAG_REMOVENOTIFY))
            continue;
        CLogic* logic = obj->GetLogic();
        if (logic && logic->IsValid())
        {
            // The state is set before the call so that the logic can tell this last run from an
            // ordinary one.
            logic->SetState(LOGICSTATE_REMOVE);
            logic->Call(obj);
        }
    }

    if (!m_ZOrders.empty())
        m_ZOrders.erase(std::remove_if(m_ZOrders.begin(), m_ZOrders.end(),
                                       [](CDynamic* obj) { return obj->m_bRemoving; }),
                        m_ZOrders.end());

    std::vector<CDynamic*> removes;
    // The batch is moved to a local vector first. Anything queued while the objects are being
    // deleted lands in the emptied m_Removes and waits for a later flush instead of disturbing
    // this loop.
    removes.swap(m_Removes);
    for (CDynamic* obj : removes)
    {
        // Unlinking and erasing come before the delete, since both read the brand and position
        // from the object.
        Unlink(obj);
        m_ActiveMap.erase(obj->GetBrand());
        m_WorldMap.erase(obj->GetBrand());
        delete obj;
    }

    m_List.EndWalk();
    --m_nLock;
}

// Only the outermost unlock flushes, and it does so with the lock still held. FlushRemoves raises
// the count from 1 to 2, so a Remove inside a notification goes to 3 and back to 2 and never
// starts a second flush.
void CDynamicMgr::UnlockRemovals()
{
    if (m_nLock == 1 && !m_Removes.empty())
        FlushRemoves();
    if (m_nLock > 0)
        --m_nLock;
}

// Takes the object out of the list and m_Listed without deleting it or touching the active and
// world maps. An object with no position is left as it is.
void CDynamicMgr::Unlink(CDynamic* obj)
{
    KELPOS pos = obj->m_pos;
    if (!pos)
        return;
    // The two stepping cursors are not covered by BeginWalk, so they must leave this node before
    // RemoveAt, which may free it at once.
    if (m_posDynamicWalk == pos)
        m_posDynamicWalk = CDynamicList::Skip(pos->m_pNext);
    if (m_posSpriteWalk == pos)
        m_posSpriteWalk = CDynamicList::Skip(pos->m_pNext);
    m_Listed.erase(obj->GetBrand());
    m_List.RemoveAt(pos);
    // The id hint holds a bare pointer to this object. Unlinking a different object cannot change
    // which sprite is the first match, so the hint then stays.
    if (obj == m_IdHint.obj)
        m_IdHint.bValid = false;
    obj->m_pos = nullptr;
}

// With no lock held the object is notified and deleted before this returns, and the caller's
// pointer is dead. Under a lock it is only marked and queued.
void CDynamicMgr::Remove(CDynamic* obj)
{
    if (!obj)
        return;
    LockRemovals();
    QueueRemove(obj, true);
    UnlockRemovals();
}

void CDynamicMgr::FreeAll()
{
    // Every plane's parked objects go first, the main plane's and the others'.
    if (CWorldMgr* world = m_pKel ? m_pKel->GetWorldMgr() : nullptr)
        world->RemoveObjects();
    LockRemovals();
    // True when nobody else held the lock, so the flushes may run here. Otherwise the listed
    // objects are queued once and the outer holder deletes them.
    bool now = (m_nLock == 1);
    for (int round = 0; round < kMaxFreeRounds && !m_List.IsEmpty(); ++round)
    {
        // Notifications may create new objects, hence the rounds. With a limit of 8, rounds 0 to 6
        // notify and round 7 does not, so logics that keep creating objects on removal cannot keep
        // this going.
        bool notify = round + 1 < kMaxFreeRounds;
        for (KELPOS pos = m_List.GetHeadPosition(); pos;)
            QueueRemove(m_List.GetNext(pos), notify);
        if (!now)
            break;
        FlushRemoves();
    }
    if (now)
    {
        // Only the tables are emptied here; no object is deleted. When the flush is left to an
        // outer holder the entries stay, and FlushRemoves erases them one by one.
        m_ActiveMap.clear();
        m_WorldMap.clear();
    }
    UnlockRemovals();
}

void CDynamicMgr::RemoveAllFlagged()
{
    LockRemovals();
    // QueueRemove only marks objects, so no node is unlinked during this loop and it needs no
    // BeginWalk.
    for (KELPOS pos = m_List.GetHeadPosition(); pos;)
    {
        CDynamic* obj = m_List.GetNext(pos);
        if (obj->IsFlagSet(OBJFLAG_REMOVE))
            QueueRemove(obj, true);
    }
    UnlockRemovals();
}

// Removes everything that lacks OBJFLAG_KEEP. Passing false for notify means these objects get no
// final logic call.
void CDynamicMgr::RemoveAllNonFlagged()
{
    LockRemovals();
    for (KELPOS pos = m_List.GetHeadPosition(); pos;)
    {
        CDynamic* obj = m_List.GetNext(pos);
        if (!obj->IsFlagSet(OBJFLAG_KEEP))
            QueueRemove(obj, false);
    }
    UnlockRemovals();
}

int CDynamicMgr::RemoveAllInactive()
{
    // Collected first, because erasing from m_WorldMap inside the range loop would invalidate its
    // iterator.
    std::vector<CDynamic*> inactive;
    for (const auto& entry : m_WorldMap)
        if (m_ActiveMap.find(entry.first) == m_ActiveMap.end())
            inactive.push_back(entry.second);
    for (CDynamic* obj : inactive)
    {
        m_WorldMap.erase(obj->GetBrand());
        // Deleted directly, without the queue and without a notification. These are objects the
        // world map knows but the active map does not, such as those passed to GiveObjectToObjMgr.
        delete obj;
    }
    return (int)inactive.size();
}

// Drops the object from the list and all the maps without deleting it, so freeing it is now up to
// the caller. A null pos skips the position check.
void CDynamicMgr::RemoveObjectFromObjMgr(POSITION pos, CDynamic* obj)
{
    if (!obj)
        return;
    // Only the object's own place; a stale position changes nothing.
    if (pos && ToKelPos(pos) != obj->m_pos)
        return;
    Unlink(obj);
    m_ActiveMap.erase(obj->GetBrand());
    m_WorldMap.erase(obj->GetBrand());
}

// Parks the object: it leaves the list and the active map but stays in the world map, where
// GetWorldDynamicFromBrand still finds it and RemoveAllInactive deletes it.
void CDynamicMgr::GiveObjectToObjMgr(POSITION pos, CDynamic* obj)
{
    if (!obj)
        return;
    // Only the object's own place; a stale position changes nothing.
    if (pos && ToKelPos(pos) != obj->m_pos)
        return;
    Unlink(obj);
    m_ActiveMap.erase(obj->GetBrand());
}

void CDynamicMgr::AddObjectToWorldMap(CDynamic* obj)
{
    if (obj)
        m_WorldMap[obj->GetBrand()] = obj;
}

// ---------------------------------------------------------------------------
// Ordering

void CDynamicMgr::Insert(CDynamic* obj, int addToMaps)
{
    // An object already listed keeps its place.
    if (!obj || obj->m_pos)
        return;
    // An unlisted object enters neither the list nor the maps, so the update, the walks and the
    // lookups do not meet it.
    if (obj->IsFlagSet(OBJFLAG_UNLISTED))
    {
        obj->m_pos = nullptr;
        return;
    }
    // UpdateZOrder passes 0 because a re-sorted object has kept its map entries.
    if (addToMaps)
    {
        m_ActiveMap[obj->GetBrand()] = obj;
        m_WorldMap[obj->GetBrand()] = obj;
    }
    KELPOS before = GetInsertPoint(obj);
    obj->m_pos = before ? m_List.InsertBefore(before, obj) : m_List.AddTail(obj);
    // FindInsertPoint compares this copy instead of visiting the object, so it has to match the
    // object's z from the start.
    obj->m_pos->m_nZ = obj->GetZ();
    m_Listed[obj->GetBrand()] = obj;
    // The newcomer may stand before the remembered sprite, or be the match for an id remembered as
    // missing.
    if (obj->GetID() == m_IdHint.id)
        m_IdHint.bValid = false;
    // The new object's z is not above its own, so the point stands for the
    // next object of this z.
    if (m_InsertHint.bValid && m_InsertHint.nZ == obj->GetZ() && m_InsertHint.pos == before)
    {
        // Linking the object raised the change count, which would make the hint look outdated.
        // With z 10 and 30 listed, the point for z 20 is the node of 30, and it is still right for
        // a second 20.
        m_InsertHint.nListChanges = m_List.GetChanges();
        m_InsertHint.nZChanges = CDynamic::s_nZChanges;
    }
}

// Returns the node to insert before, or null for the tail. Objects of equal z are passed, so a
// newcomer goes behind them: inserting 20 into 10, 20, 30 gives the node of 30. Objects flagged as
// changed are passed too, because their place still reflects the old z. With bPlain the hint is
// neither used nor updated.
KELPOS CDynamicMgr::GetInsertPoint(const CDynamic* obj, bool bPlain) const
{
    // Before the first object above it whose z is settled.
    const int z = obj->GetZ();
    if (bPlain)
    {
        for (KELPOS pos = m_List.GetHeadPosition(); pos;)
        {
            KELPOS here = pos;
            CDynamic* other = m_List.GetNext(pos);
            if (other->GetZ() > z && !other->IsFlagSet(OBJFLAG_ZCHANGED))
                return here;
        }
        return nullptr;
    }
    // The method is const, but the hint is only a memory of the last search.
    InsertHint& h = const_cast<InsertHint&>(m_InsertHint);
    // The change count must be compared before h.pos is followed: after a removal the node may
    // already be freed.
    if (h.bValid && h.nZ == z && h.nListChanges == m_List.GetChanges() &&
        h.nZChanges == CDynamic::s_nZChanges &&
        (!h.pos || !h.pos->m_pObj->IsFlagSet(OBJFLAG_ZCHANGED)))
        return h.pos;
    bool bClean = true;
    KELPOS pos = FindInsertPoint(z, &bClean);
    // A search that stepped over an object awaiting its sort is not remembered, since that object
    // may become the right point once it is settled.
    h.bValid = bClean;
    h.nZ = z;
    h.pos = pos;
    h.nListChanges = m_List.GetChanges();
    h.nZChanges = CDynamic::s_nZChanges;
    return pos;
}

// The node's copy of z spares a visit to every object passed. pClean: no
// object of greater z passed for a z change not yet sorted.
KELPOS CDynamicMgr::FindInsertPoint(int z, bool* pClean) const
{
    for (KELPOS pos = m_List.GetHeadPosition(); pos; pos = CDynamicList::Skip(pos->m_pNext))
    {
        if (pos->m_nZ <= z)
            continue;
        if (!pos->m_pObj->IsFlagSet(OBJFLAG_ZCHANGED))
            return pos;
        *pClean = false;
    }
    return nullptr;
}

// Moves the object by unlinking and inserting it again. The flag is cleared even for objects that
// are not listed. One being removed stays put, as it is about to be deleted.
void CDynamicMgr::UpdateZOrder(CDynamic* obj)
{
    if (!obj)
        return;
    obj->ClearFlag(OBJFLAG_ZCHANGED);
    if (!obj->m_pos || obj->m_bRemoving)
        return;
    // Insert ignores an object that still has a position, so Unlink has to clear it first.
    Unlink(obj);
    Insert(obj, 0);
}

// ---------------------------------------------------------------------------
// Creating

BOOL CDynamicMgr::FinishCreate(CDynamic* obj, DWORD flags)
{
    Insert(obj, 1);
    if (!(flags & OBJFLAG_RUNATADD))
        return TRUE;
    // The lock keeps the object alive through its first run, even if the logic removes it.
    LockRemovals();
    if (CLogic* logic = obj->GetLogic())
        logic->Call(obj);
    // Must be read before the unlock, which may delete the object. Callers turn FALSE into a null
    // pointer, so none of them returns a sprite that is going away.
    bool removed = obj->m_bRemoving;
    UnlockRemovals();
    return removed ? FALSE : TRUE;
}

// Gives null when there is no logic, when Init fails or when the first run removes the sprite.
// After a failed Init the sprite is deleted here, as it was never listed.
template <class T>
T* CDynamicMgr::CreateSprite(DWORD id, int x, int y, int z, CLogic* logic, DWORD flags)
{
    if (!logic)
        return nullptr;
    T* sprite = new T(m_pKel, id, flags);
    if (!sprite->Init(x, y, z, logic))
    {
        delete sprite;
        return nullptr;
    }
    return FinishCreate(sprite, flags) ? sprite : nullptr;
}

CSprite* CDynamicMgr::AddSprite(DWORD id, int x, int y, int z, CLogic* logic, DWORD flags)
{
    return CreateSprite<CSprite>(id, x, y, z, logic, flags);
}

CSprite* CDynamicMgr::AddSprite(DWORD id, int x, int y, int z, const char* logicName, DWORD flags)
{
    return AddSprite(id, x, y, z, CLogicMgr::Find(m_pKel, logicName), flags);
}

CMultiSprite* CDynamicMgr::AddMultiSprite(DWORD id, int x, int y, int z, CLogic* logic, DWORD flags)
{
    return CreateSprite<CMultiSprite>(id, x, y, z, logic, flags);
}

CMultiSprite* CDynamicMgr::AddMultiSprite(DWORD id, int x, int y, int z, const char* logicName,
                                          DWORD flags)
{
    return AddMultiSprite(id, x, y, z, CLogicMgr::Find(m_pKel, logicName), flags);
}

// Takes a sprite the caller has made. One that already has a position or is being removed is
// refused, and its ownership does not change.
BOOL CDynamicMgr::AddSprite(CSprite* sprite)
{
    if (!sprite || sprite->GetPos() || sprite->IsBeingRemoved())
        return FALSE;
    Insert(sprite, 1);
    return TRUE;
}

CDot* CDynamicMgr::AddDot(DWORD id, int x, int y, int z, CLogic* logic, BYTE pixel, DWORD flags)
{
    if (!logic)
        return nullptr;
    CDot* dot = new CDot(m_pKel, id, flags);
    if (!dot->Init(x, y, z, logic, pixel))
    {
        delete dot;
        return nullptr;
    }
    return FinishCreate(dot, flags) ? dot : nullptr;
}

CDot* CDynamicMgr::AddDot(DWORD id, int x, int y, int z, const char* logicName, BYTE pixel,
                          DWORD flags)
{
    // A missing engine, logic manager or logic ends in null before anything is allocated.
    CLogicMgr* logics = m_pKel ? m_pKel->GetLogicMgr() : nullptr;
    CLogic* logic = logics ? logics->GetLogic(logicName) : nullptr;
    return logic ? AddDot(id, x, y, z, logic, pixel, flags) : nullptr;
}

CProg* CDynamicMgr::AddProg(DWORD id, int z, CLogic* logic, DWORD flags)
{
    if (!logic)
        return nullptr;
    CProg* prog = new CProg(m_pKel, id, flags);
    if (!prog->Init(z, logic))
    {
        delete prog;
        return nullptr;
    }
    return FinishCreate(prog, flags) ? prog : nullptr;
}

CProg* CDynamicMgr::AddProg(DWORD id, int z, const char* logicName, DWORD flags)
{
    CLogicMgr* logics = m_pKel ? m_pKel->GetLogicMgr() : nullptr;
    CLogic* logic = logics ? logics->GetLogic(logicName) : nullptr;
    if (!logic)
        return nullptr;
    return AddProg(id, z, logic, flags);
}

BOOL CDynamicMgr::AddCustomSprite(CCustomSprite* obj, int x, int y, int z, const char* logicName,
                                  DWORD flags)
{
    CLogicMgr* logics = m_pKel ? m_pKel->GetLogicMgr() : nullptr;
    CLogic* logic = logics ? logics->GetLogic(logicName) : nullptr;
    if (!obj || !logic)
        return FALSE;
    // The caller made this object, so a failed Init leaves it with the caller instead of deleting
    // it. Once it is listed, the manager deletes it on removal.
    obj->SetFlags(flags);
    if (!obj->Init(x, y, z, logic))
        return FALSE;
    // A custom sprite removed by its first run is deleted all the same; the
    // answer still says it was added.
    FinishCreate(obj, flags);
    return TRUE;
}

// ---------------------------------------------------------------------------
// Finding

BOOL CDynamicMgr::ExistSpriteID(DWORD id)
{
    auto is = [this, id](KELPOS pos)
    {
        // Objects waiting for deletion do not count, but multi-sprites do, unlike in
        // GetSpriteFromID, which accepts plain sprites only.
        CDynamic* obj = pos->m_pObj;
        return obj->GetID() == id && !obj->m_bRemoving && IsSpriteType(obj->GetType()) &&
               AsSprite(obj) != nullptr;
    };
    // Nothing runs during the look, so the links are read directly, from
    // both ends at once: the sprites asked about sit low (weather) or high
    // (signs), and the two chains are followed side by side.
    for (KELPOS a = m_List.GetHeadPosition(), b = m_List.GetTailPosition(); a;
         a = a->m_pNext, b = b->m_pPrev)
    {
        PrefetchNext(a->m_pNext);
        if (b->m_pPrev && b->m_pPrev->m_pObj)
            __builtin_prefetch(b->m_pPrev->m_pObj);
        if (is(a))
            return TRUE;
        // With an odd count both ends meet on one node, which has just been tested: five nodes are
        // read as 1 and 5, 2 and 4, then 3.
        if (a == b)
            break;
        if (is(b))
            return TRUE;
        // With an even count the ends become neighbours: four nodes are read as 1 and 4, then 2
        // and 3. Going on would cross over and test the nodes again.
        if (a->m_pNext == b)
            break;
    }
    return FALSE;
}

// Returns the first match of any type in list order, which is the one with the lowest z when the
// list is settled.
CDynamic* CDynamicMgr::GetDynamicFromID(DWORD id)
{
    if (!EngineValid())
        return nullptr;
    for (KELPOS pos = m_List.GetHeadPosition(); pos;)
    {
        CDynamic* obj = m_List.GetNext(pos);
        if (obj->GetID() == id && !obj->m_bRemoving)
            return obj;
    }
    return nullptr;
}

// The id, removal and type tests come first, so match sees only candidates that already qualify.
// The type must be exactly KELTYPE_SPRITE.
template <class Match>
CSprite* CDynamicMgr::FindSpriteByID(DWORD id, Match match)
{
    for (KELPOS pos = m_List.GetHeadPosition(); pos;)
    {
        CDynamic* obj = m_List.GetNext(pos);
        PrefetchNext(pos);
        if (obj->GetID() == id && !obj->m_bRemoving && obj->GetType() == KELTYPE_SPRITE &&
            match(obj))
            if (CSprite* sprite = AsSprite(obj))
                return sprite;
    }
    return nullptr;
}

CSprite* CDynamicMgr::GetSpriteFromID(DWORD id, bool bPlain)
{
    if (!EngineValid())
        return nullptr;
    IdHint& h = m_IdHint;
    if (bPlain)
        return FindSpriteByID(id, [](CDynamic*) { return true; });
    // The removal mark is checked separately because a queued object stays listed until the flush.
    // Following h.obj is sound because Unlink drops the hint before FlushRemoves deletes the
    // object.
    if (h.bValid && h.id == id && h.nIdChanges == CKelObj::s_nIdChanges &&
        (!h.obj || !h.obj->m_bRemoving))
        return h.sprite;
    CSprite* sprite = FindSpriteByID(id, [](CDynamic*) { return true; });
    h.bValid = true;
    h.id = id;
    // A null result is remembered too, so repeated questions about an absent id skip the search
    // until an insert with that id or an id change.
    h.sprite = sprite;
    h.obj = sprite;
    h.nIdChanges = CKelObj::s_nIdChanges;
    return sprite;
}

CSprite* CDynamicMgr::GetSpriteFromID(DWORD id, CLogic* logic)
{
    if (!logic || !EngineValid())
        return nullptr;
    // Compares the functions behind the logics, not the CLogic pointers, so a sprite holding a
    // different CLogic with the same function still matches.
    return FindSpriteByID(
        id, [logic](CDynamic* obj)
        { return obj->GetLogic() && obj->GetLogic()->GetFunction() == logic->GetFunction(); });
}

CSprite* CDynamicMgr::GetSpriteFromID(DWORD id, const char* logicName)
{
    CLogicMgr* logics = m_pKel ? m_pKel->GetLogicMgr() : nullptr;
    return GetSpriteFromID(id, logics ? logics->GetLogic(logicName) : nullptr);
}

CSprite* CDynamicMgr::GetSpriteFromID(DWORD id, DWORD hitType)
{
    if (!EngineValid())
        return nullptr;
    // The hit type must be equal, not merely share a bit: asking for 2 does not find a sprite
    // whose type is 6.
    return FindSpriteByID(id, [hitType](CDynamic* obj) { return obj->GetHitType() == hitType; });
}

CDynamic* CDynamicMgr::GetDynamicFromBrand(DWORD brand)
{
    if (!EngineValid())
        return nullptr;
    // m_Listed follows the list itself, through Insert and Unlink, so a parked object is not found
    // here.
    auto it = m_Listed.find(brand);
    if (it == m_Listed.end() || it->second->m_bRemoving)
        return nullptr;
    return it->second;
}

CSprite* CDynamicMgr::GetSpriteFromBrand(DWORD brand)
{
    CDynamic* obj = GetDynamicFromBrand(brand);
    if (!obj || obj->GetType() != KELTYPE_SPRITE)
        return nullptr;
    return AsSprite(obj);
}

CDynamic* CDynamicMgr::GetActiveDynamicFromBrand(DWORD brand)
{
    auto it = m_ActiveMap.find(brand);
    if (it == m_ActiveMap.end() || it->second->m_bRemoving)
        return nullptr;
    return it->second;
}

CDynamic* CDynamicMgr::GetWorldDynamicFromBrand(DWORD brand)
{
    // Also finds parked objects, which have left the list and the active map.
    auto it = m_WorldMap.find(brand);
    if (it == m_WorldMap.end() || it->second->m_bRemoving)
        return nullptr;
    return it->second;
}

BOOL CDynamicMgr::IsUniqueID(DWORD id)
{
    if (!EngineValid())
        return FALSE;
    // An id that nobody uses counts as unique as well; only two or more holders give FALSE.
    return GetNumIDs(id) <= 1;
}

int CDynamicMgr::GetNumIDs(DWORD id)
{
    if (!EngineValid())
        return 0;
    int count = 0;
    for (KELPOS pos = m_List.GetHeadPosition(); pos;)
    {
        CDynamic* obj = m_List.GetNext(pos);
        if (obj->GetID() == id && !obj->m_bRemoving)
            ++count;
    }
    return count;
}

// ---------------------------------------------------------------------------
// Walks

CDynamic* CDynamicMgr::GetFirstDynamic()
{
    // The manager has a single cursor for this walk, so starting a second one inside it restarts
    // the first. CDynamicWalk keeps its own position and can be nested.
    m_posDynamicWalk = m_List.GetHeadPosition();
    return GetNextDynamic();
}

CDynamic* CDynamicMgr::GetNextDynamic()
{
    while (m_posDynamicWalk)
    {
        // GetNext has already moved the cursor on, so the caller may remove the returned object.
        CDynamic* obj = m_List.GetNext(m_posDynamicWalk);
        if (!obj->m_bRemoving)
            return obj;
    }
    return nullptr;
}

CSprite* CDynamicMgr::GetFirstSprite()
{
    m_posSpriteWalk = m_List.GetHeadPosition();
    return GetNextSprite();
}

CSprite* CDynamicMgr::GetNextSprite()
{
    while (m_posSpriteWalk)
    {
        CDynamic* obj = m_List.GetNext(m_posSpriteWalk);
        if (!obj->m_bRemoving && IsSpriteType(obj->GetType()))
            if (CSprite* sprite = AsSprite(obj))
                return sprite;
    }
    return nullptr;
}

// Keeps unlinked nodes allocated for as long as the walk object lives. It protects nodes, not
// objects: without a removal lock, Remove still deletes its object immediately. A null manager
// gives an empty walk.
CDynamicWalk::CDynamicWalk(CDynamicMgr* mgr, bool spritesOnly)
    : m_pMgr(mgr), m_pos(nullptr), m_bSprites(spritesOnly)
{
    if (m_pMgr)
    {
        m_pMgr->m_List.BeginWalk();
        m_pos = m_pMgr->m_List.GetHeadPosition();
    }
}

CDynamicWalk::~CDynamicWalk()
{
    if (m_pMgr)
        m_pMgr->m_List.EndWalk();
}

CDynamic* CDynamicWalk::Next()
{
    while ((m_pos = CDynamicList::Skip(m_pos)) != nullptr)
    {
        CDynamic* obj = m_pos->m_pObj;
        // Steps on before returning, so the caller may unlink the object it receives.
        m_pos = m_pos->m_pNext;
        PrefetchNext(m_pos);
        if (obj->IsBeingRemoved())
            continue;
        if (m_bSprites && (!IsSpriteType(obj->GetType()) || !dynamic_cast<CSprite*>(obj)))
            continue;
        return obj;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Drawing seams and hit detection

void CDynamicMgr::Draw(CVirtPage* work)
{
    // List order runs from low z to high, so higher objects are drawn over lower ones.
    CDynamicWalk walk(this);
    while (CDynamic* obj = walk.Next())
        obj->Draw(work);
}

void CDynamicMgr::Erase(CVirtPage* work, CVirtPage* back)
{
    CDynamicWalk walk(this);
    while (CDynamic* obj = walk.Next())
        obj->Erase(work, back);
}

void CDynamicMgr::Swap(CViewPage* view, CVirtPage* work, CVirtPage* back)
{
    {
        // The block ends this walk before Erase begins its own; every object is swapped before any
        // is erased.
        CDynamicWalk walk(this);
        while (CDynamic* obj = walk.Next())
            obj->Swap(view, work, back);
    }
    Erase(work, back);
}

void CDynamicMgr::SwapSafe(CViewPage* view, CVirtPage* work, CVirtPage* back)
{
    {
        CDynamicWalk walk(this);
        while (CDynamic* obj = walk.Next())
            obj->SwapSafe(view, work, back);
    }
    Erase(work, back);
}

void CDynamicMgr::ClearEraseInfo()
{
    CDynamicWalk walk(this);
    while (CDynamic* obj = walk.Next())
        obj->ClearEraseInfo();
}

void CDynamicMgr::DetectHits()
{
    // Hit handlers may remove either object of a pair. The lock delays the deletion until all
    // pairs are done, so a and b stay valid.
    LockRemovals();
    {
        CDynamicWalk outer(this);
        while (CDynamic* a = outer.Next())
        {
            if (a->IsFlagSet(OBJFLAG_NOHIT))
                continue;
            // Starting behind a tests each pair once: for objects 1, 2 and 3 the pairs are 1-2,
            // 1-3 and 2-3. The inner loop stops as soon as a is marked for removal.
            KELPOS pos = a->m_pos ? a->m_pos->m_pNext : nullptr;
            while ((pos = CDynamicList::Skip(pos)) != nullptr && !a->m_bRemoving)
            {
                CDynamic* b = pos->m_pObj;
                pos = pos->m_pNext;
                if (!b->m_bRemoving && !b->IsFlagSet(OBJFLAG_NOHIT))
                    DetectHit(a, b);
            }
        }
    }
    UnlockRemovals();
}

BOOL CDynamicMgr::IsHit(CDynamic* target, CDynamic* hitter)
{
    const RECT& hitRect = target->GetHitRect();
    const RECT& attackRect = hitter->GetAttackRect();
    // KEL_UNSET in left marks a rectangle that was never set, and such an object cannot hit or be
    // hit.
    if (hitRect.left == KEL_UNSET || attackRect.left == KEL_UNSET)
        return FALSE;
    RECT a, b;
    target->PositionRect(hitRect, &a);
    hitter->PositionRect(attackRect, &b);
    // Edges that only touch count as a hit: a right edge of 10 against a left edge of 10 passes.
    if (a.left > b.right || a.right < b.left || a.top > b.bottom || a.bottom < b.top)
        return FALSE;
    return TRUE;
}

// Tests the pair in both directions, each object once as target, and only when both or neither
// carry OBJFLAG_WORLD.
void CDynamicMgr::DetectHit(CDynamic* a, CDynamic* b)
{
    if (a->IsFlagSet(OBJFLAG_WORLD) != b->IsFlagSet(OBJFLAG_WORLD))
        return;
    if (!a->IsFlagSet(OBJFLAG_NOTARGET) && !b->IsFlagSet(OBJFLAG_NOSTRIKE))
    {
        // The masks are checked before the costlier rectangles. If a has hit type 2 and b has
        // attack flags 6, then 6 & 2 is 2 and b attacks; if a has hit flags 1 and b has hit type
        // 4, the result is 0 and DoHit is not called.
        DWORD hit = a->GetHitTypeFlags() & b->GetHitType();
        DWORD attack = b->GetAttackTypeFlags() & a->GetHitType();
        if ((hit || attack) && IsHit(a, b))
        {
            // The attacker's handler runs before the target's.
            if (attack)
                b->DoAttack(a);
            if (hit)
                a->DoHit(b);
        }
    }
    if (!b->IsFlagSet(OBJFLAG_NOTARGET) && !a->IsFlagSet(OBJFLAG_NOSTRIKE))
    {
        DWORD hit = b->GetHitTypeFlags() & a->GetHitType();
        DWORD attack = a->GetAttackTypeFlags() & b->GetHitType();
        if ((hit || attack) && IsHit(b, a))
        {
            if (attack)
                a->DoAttack(b);
            if (hit)
                b->DoHit(a);
        }
    }
}

DWORD CDynamicMgr::CalcListCRC()
{
    DWORD crc = 0;
    DWORD i = 0;
    for (KELPOS pos = m_List.GetHeadPosition(); pos; ++i)
    {
        CDynamic* obj = m_List.GetNext(pos);
        // A sum weighted by position, wrapping at 32 bits, so order matters: objects summing to
        // 100 and 30 give 0*100 + 1*30 = 30, and in reverse order 100.
        crc += i * (obj->GetID() + (DWORD)obj->GetX() + (DWORD)obj->GetY() + (DWORD)obj->GetZ());
    }
    return crc;
}

// Goes through the list and then the world map, so that parked sprites are reached too. A sprite
// in both gets fn twice, so fn must bear repeating, and it must not add or remove objects while
// the map is being read.
template <class Fn>
void CDynamicMgr::ForEachSprite(Fn fn)
{
    auto one = [&](CDynamic* obj)
    {
        if (IsSpriteType(obj->GetType()) || obj->GetType() == KELTYPE_CUSTOMSPRITE)
            if (CSprite* sprite = dynamic_cast<CSprite*>(obj))
                fn(sprite);
    };
    for (KELPOS pos = CDynamicList::Skip(m_List.GetHeadPosition()); pos;)
        one(m_List.GetNext(pos));
    for (const auto& entry : m_WorldMap)
        one(entry.second);
}

void CDynamicMgr::ForgetImages(CImageSet* set, CImage* image, BOOL setGoes)
{
    ForEachSprite([&](CSprite* sprite) { sprite->ForgetImages(set, image, setGoes); });
}

void CDynamicMgr::ForgetSound(CSound* sound)
{
    ForEachSprite(
        [&](CSprite* sprite)
        {
            // A null sound clears the sound of every sprite reached.
            if (!sound || sprite->GetSound() == sound)
                sprite->SetSound((CSound*)nullptr);
        });
}

void CDynamicMgr::ForgetAni(CAni* ani)
{
    ForEachSprite([&](CSprite* sprite) { sprite->ForgetAni(ani); });
}
