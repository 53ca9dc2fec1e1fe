/*
 * Parks world objects in three grids while they are away from a moving point and returns them to
 * the dynamic manager when it comes near. Each object belongs to one grid, chosen by its flags,
 * and each grid has its own activation size. ActivateObjects and DeactivateObjects are the two
 * directions of this traffic and use the same rectangles. An object's own CKelThing is what the
 * grids file, so it must point back to the object before it is inserted.
 */
#include "kel32/ObjMgr.h"

#include "kel32/DynamicMgr.h"

#include <new>

namespace
{

const int kFarX = 320;
const int kFarY = 220;
const LONG kNoPoint = -22222;

} // namespace

// Hands the object behind a thing back to the dynamic manager; a thing without an object is
// skipped.
void CObjMgr::TakeThing(CThingPoint* thing)
{
    CDynamic* obj = static_cast<CKelThing*>(thing)->GetDynamic();
    if (obj && m_pDynamicMgr)
        m_pDynamicMgr->Insert(obj, 1);
}

CSuperObjMgr::CSuperObjMgr()
    : m_pDynamicMgr(nullptr), m_pNormal(nullptr), m_pGroup2(nullptr),
      m_pGroup3(nullptr), m_rcNormal{0, 0, 0, 0}, m_rcGroup3{0, 0, 0, 0}, m_rcGroup2{0, 0, 0, 0},
      m_szNormalHalf{0, 0}, m_szGroup2Half{0, 0}, m_szGroup3Half{0, 0},
      m_rcBounds{0, 0, 0, 0}, m_ptLast{kNoPoint, kNoPoint}, m_pIterGrid(nullptr)
{
}

CSuperObjMgr::~CSuperObjMgr()
{
    Term();
}

// Starts with Term, so it can be called again with new bounds. If a grid fails, those already made
// stay until the next Term or the destructor frees them.
BOOL CSuperObjMgr::Init(CDynamicMgr* mgr, RECT* bounds, SIZE* normalSector, SIZE* group2Sector,
                        SIZE* group3Sector, SIZE* normalActivation, SIZE* group2Activation,
                        SIZE* group3Activation)
{
    Term();
    if (!mgr || !bounds || !normalSector || !group2Sector || !group3Sector || !normalActivation ||
        !group2Activation || !group3Activation)
        return FALSE;
    m_pNormal = new (std::nothrow) CObjMgr(mgr);
    m_pGroup2 = new (std::nothrow) CObjMgr(mgr);
    m_pGroup3 = new (std::nothrow) CObjMgr(mgr);
    if (!m_pNormal || !m_pGroup2 || !m_pGroup3 || !m_pNormal->Init(*bounds, *normalSector) ||
        !m_pGroup2->Init(*bounds, *group2Sector) || !m_pGroup3->Init(*bounds, *group3Sector))
        return FALSE;
    SetNormalActivationDimensions(normalActivation);
    SetBigActivationDimensions(group2Activation);
    SetSmallActivationDimensions(group3Activation);
    m_pDynamicMgr = mgr;
    m_rcBounds = *bounds;
    // Makes the first ActivateObjects call search, whatever its point.
    Reset();
    return TRUE;
}

void CSuperObjMgr::Term()
{
    delete m_pNormal;
    delete m_pGroup2;
    delete m_pGroup3;
    m_pNormal = m_pGroup2 = m_pGroup3 = nullptr;
    m_pIterGrid = nullptr;
    m_pDynamicMgr = nullptr;
}

// Sets a point that stands for no earlier search, so ActivateObjects does not skip its next call.
void CSuperObjMgr::Reset()
{
    m_ptLast.x = kNoPoint;
    m_ptLast.y = kNoPoint;
}

// A size of 800 by 600 gives an area of 0 to 799 by 0 to 599 and halves of 400 and 300. A null
// size leaves the old values.
void CSuperObjMgr::SetArea(SIZE* size, RECT& area, SIZE& half)
{
    if (!size)
        return;
    area.left = 0;
    area.top = 0;
    area.right = size->cx - 1;
    area.bottom = size->cy - 1;
    half.cx = size->cx / 2;
    half.cy = size->cy / 2;
}

void CSuperObjMgr::SetNormalActivationDimensions(SIZE* size)
{
    SetArea(size, m_rcNormal, m_szNormalHalf);
}

void CSuperObjMgr::SetBigActivationDimensions(SIZE* size)
{
    SetArea(size, m_rcGroup2, m_szGroup2Half);
}

void CSuperObjMgr::SetSmallActivationDimensions(SIZE* size)
{
    SetArea(size, m_rcGroup3, m_szGroup3Half);
}

// With x 1000 and a half width of 400, the rectangle runs from 600 to 1400.
RECT CSuperObjMgr::AreaAround(int x, int y, const SIZE& half)
{
    RECT rc;
    rc.left = x - half.cx;
    rc.top = y - half.cy;
    rc.right = x + half.cx;
    rc.bottom = y + half.cy;
    return rc;
}

// The group 2 flag wins when both group flags are set; an object with neither goes to the normal
// grid.
CObjMgr* CSuperObjMgr::GridOf(CDynamic* obj) const
{
    if (obj->IsFlagSet(OBJFLAG_GROUP2))
        return m_pGroup2;
    if (obj->IsFlagSet(OBJFLAG_GROUP3))
        return m_pGroup3;
    return m_pNormal;
}

// Files the object as parked straight away, without listing it. The world map entry is what lets
// CDynamicMgr::GetDynamicsToSave still find it.
BOOL CSuperObjMgr::AddObject(CDynamic* obj)
{
    if (!obj || !m_pNormal)
        return FALSE;
    CKelThing& thing = obj->GetThing();
    thing.SetDynamic(obj);
    if (!GridOf(obj)->Insert(&thing))
        return FALSE;
    m_pDynamicMgr->AddObjectToWorldMap(obj);
    return TRUE;
}

int CSuperObjMgr::ActivateObjects(int x, int y)
{
    if (!m_pNormal)
        return 0;
    // An unchanged point is not searched again. Objects parked since then wait until the point
    // moves or Reset is called.
    if (x == m_ptLast.x && y == m_ptLast.y)
        return 0;
    m_ptLast.x = x;
    m_ptLast.y = y;
    int n = m_pNormal->GetThings(AreaAround(x, y, m_szNormalHalf), 1);
    n += m_pGroup2->GetThings(AreaAround(x, y, m_szGroup2Half), 1);
    n += m_pGroup3->GetThings(AreaAround(x, y, m_szGroup3Half), 1);
    return n;
}

int CSuperObjMgr::DeactivateObjects(int x, int y)
{
    if (!m_pNormal || !m_pDynamicMgr)
        return 0;
    RECT normal = AreaAround(x, y, m_szNormalHalf);
    RECT group2 = AreaAround(x, y, m_szGroup2Half);
    RECT group3 = AreaAround(x, y, m_szGroup3Half);
    // This judges the given point, not the objects. With a right bound of 1000, x 1320 is not far
    // but 1321 is.
    bool far = x < m_rcBounds.left - kFarX || x > m_rcBounds.right + kFarX ||
               y < m_rcBounds.top - kFarY || y > m_rcBounds.bottom + kFarY;
    int moved = 0;
    // Logics run here (park and removal notices): deletions wait until the
    // walk is over, and the walk survives what they do to the list.
    m_pDynamicMgr->LockRemovals();
    {
        CDynamicWalk walk(m_pDynamicMgr);
        while (CDynamic* obj = walk.Next())
        {
            if (far && obj->IsFlagSet(OBJFLAG_DELETEFAR))
            {
                // These removals are not included in the returned count.
                m_pDynamicMgr->Remove(obj);
                continue;
            }
            if (!obj->IsFlagSet(OBJFLAG_WORLD) || obj->IsFlagSet(OBJFLAG_ALWAYSACTIVE))
                continue;
            CKelThing& thing = obj->GetThing();
            thing.SetDynamic(obj);
            int tx = obj->GetX(), ty = obj->GetY();
            // The filed position is held within the bounds, while the object keeps its own. With a
            // right bound of 1000, an object at 1200 is filed and tested at 1000.
            thing.m_nX = tx < m_rcBounds.left    ? (int)m_rcBounds.left
                         : tx > m_rcBounds.right ? (int)m_rcBounds.right
                                                 : tx;
            thing.m_nY = ty < m_rcBounds.top      ? (int)m_rcBounds.top
                         : ty > m_rcBounds.bottom ? (int)m_rcBounds.bottom
                                                  : ty;
            CObjMgr* grid = GridOf(obj);
            // The rectangle must be the one ActivateObjects uses for the same grid, or objects
            // would be parked and fetched by different limits.
            const RECT& area = grid == m_pGroup2 ? group2 : grid == m_pGroup3 ? group3 : normal;
            moved += DeactivateObject(obj, &thing, grid, area);
        }
    }
    m_pDynamicMgr->UnlockRemovals();
    return moved;
}

// Returns 1 when the object left the active list, by removal or by parking, and 0 when it stays or
// its logic has already dealt with it.
int CSuperObjMgr::DeactivateObject(CDynamic* obj, CKelThing* thing, CObjMgr* grid, const RECT& area)
{
    if (CThingMgr::ThingInRect(thing, &area))
        return 0;
    if (obj->IsFlagSet(OBJFLAG_DELETEOUTSIDE))
    {
        m_pDynamicMgr->Remove(obj);
        return 1;
    }
    if (obj->IsFlagSet(OBJFLAG_PARKNOTIFY))
        if (CLogic* logic = obj->GetLogic())
        {
            // The park state lasts for one call. If the logic leaves it alone, the earlier state
            // comes back; a state the logic chose itself is kept.
            DWORD before = logic->GetState();
            logic->SetState(LOGICSTATE_PARK);
            logic->Call(obj);
            if (logic->GetState() == LOGICSTATE_PARK)
                logic->SetState(before);
        }
    // Its logic may have removed it while being told.
    if (obj->IsBeingRemoved() || thing->IsFiled())
        return 0;
    // The object is given up by the dynamic manager before the grid takes it, the reverse of the
    // order in Activate.
    m_pDynamicMgr->GiveObjectToObjMgr(nullptr, obj);
    grid->Insert(thing);
    return 1;
}

// Moves every parked object that pred accepts back to the dynamic manager and counts them. The
// others stay filed.
template <class Pred>
int CSuperObjMgr::Activate(Pred pred)
{
    int n = 0;
    CObjMgr* grids[3] = {m_pNormal, m_pGroup2, m_pGroup3};
    for (CObjMgr* grid : grids)
    {
        if (!grid)
            continue;
        CThingIterator it;
        for (CThingPoint* thing = it.First(grid, 0); thing; thing = it.Next())
        {
            CDynamic* obj = static_cast<CKelThing*>(thing)->GetDynamic();
            if (!obj || !pred(obj))
                continue;
            // The thing leaves its grid before the object is listed. The walk then goes on, so it
            // relies on the iterator coping with the deletion of the current thing.
            grid->Delete(thing);
            m_pDynamicMgr->Insert(obj, 1);
            ++n;
        }
    }
    return n;
}

// The flag may sit on the object or on its logic; either is enough.
int CSuperObjMgr::ActivateAlwaysObjects()
{
    return Activate(
        [](CDynamic* obj)
        {
            CLogic* logic = obj->GetLogic();
            return obj->IsFlagSet(OBJFLAG_ALWAYSACTIVE) ||
                   (logic && logic->IsFlagSet(LOGICFLAG_ALWAYSACTIVE));
        });
}

int CSuperObjMgr::ActivateAllObjects()
{
    return Activate([](CDynamic*) { return true; });
}

// Visits parked objects only and leaves them filed.
int CSuperObjMgr::ProcessObjects(void (*fn)(CDynamic*))
{
    if (!fn)
        return 0;
    int n = 0;
    CObjMgr* grids[3] = {m_pNormal, m_pGroup2, m_pGroup3};
    for (CObjMgr* grid : grids)
    {
        if (!grid)
            continue;
        CThingIterator it;
        for (CThingPoint* thing = it.First(grid, 0); thing; thing = it.Next())
            if (CDynamic* obj = static_cast<CKelThing*>(thing)->GetDynamic())
            {
                fn(obj);
                ++n;
            }
    }
    return n;
}

// Starts a walk over the three grids in turn. Its place is kept in members, so a second walk
// started meanwhile takes over the first.
CDynamic* CSuperObjMgr::GetFirstDynamic()
{
    m_pIterGrid = m_pNormal;
    if (!m_pIterGrid)
        return nullptr;
    CThingPoint* thing = m_Iterator.First(m_pIterGrid, 0);
    if (thing)
        return static_cast<CKelThing*>(thing)->GetDynamic();
    return GetNextDynamic();
}

CDynamic* CSuperObjMgr::GetNextDynamic()
{
    while (m_pIterGrid)
    {
        if (CThingPoint* thing = m_Iterator.Next())
            return static_cast<CKelThing*>(thing)->GetDynamic();
        // When a grid runs out, the next is tried: normal, group 2, group 3, then the end. Empty
        // grids are passed over by the loop.
        m_pIterGrid = m_pIterGrid == m_pNormal   ? m_pGroup2
                      : m_pIterGrid == m_pGroup2 ? m_pGroup3
                                                 : nullptr;
        if (m_pIterGrid)
            if (CThingPoint* thing = m_Iterator.First(m_pIterGrid, 0))
                return static_cast<CKelThing*>(thing)->GetDynamic();
    }
    return nullptr;
}

int CSuperObjMgr::GetNumParked() const
{
    int n = 0;
    CObjMgr* grids[3] = {m_pNormal, m_pGroup2, m_pGroup3};
    for (CObjMgr* grid : grids)
        if (grid)
            n += grid->GetCount();
    return n;
}

int CSuperObjMgr::ReleaseObjects()
{
    int n = 0;
    CObjMgr* grids[3] = {m_pNormal, m_pGroup2, m_pGroup3};
    for (CObjMgr* grid : grids)
        if (grid)
            n += grid->RemoveAll();
    return n;
}

int CSuperObjMgr::RemoveObjects()
{
    // The grids are emptied first, because they file things that are part of the objects
    // RemoveAllInactive is about to deal with.
    int n = ReleaseObjects();
    if (m_pDynamicMgr)
        m_pDynamicMgr->RemoveAllInactive();
    return n;
}
