/*
 * Keeps the state of a dynamic object and runs its logics. The constructor makes an empty main
 * logic, and Init fills it from the caller's template, so Init has to succeed before the logic has
 * a function to run. UpdateLogic, CallLogicState and the three Do methods call the logics with
 * removals locked. Hit, attack and bump logics are separate records made on demand by
 * SetCollisionLogic and freed by Init and Term.
 */
#include "kel32/Dynamic.h"

#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"

// Starts at 1 because the archive records use brand 0 for "no object".
DWORD CDynamic::s_dwBrand = 1;

namespace
{

// Holds back deletions by the engine's manager while a logic runs outside
// the update pass, so the object stays alive until the call returns.
class CRemovalLock
{
public:
    explicit CRemovalLock(CKel* engine) : m_pMgr(engine ? engine->GetDynamicMgr() : nullptr)
    {
        if (m_pMgr)
            m_pMgr->LockRemovals();
    }
    ~CRemovalLock()
    {
        if (m_pMgr)
            m_pMgr->UnlockRemovals();
    }

private:
    CDynamicMgr* m_pMgr;
};

} // namespace

CDynamic::CDynamic(CKel* engine, DWORD id, DWORD flags) : CVisual(engine, id, flags)
{
    m_nZ = 0;
    m_pos = nullptr;
    m_pLogic = new CLogic(engine, id, 0);
    ClearCollisions();
    m_pElevator = nullptr;
    m_dwReserved1 = 0;
    m_nMoveState = 0;
    m_nMoveResX = 10;
    m_nMoveResY = 10;
    m_dwReserved2 = 0;
    m_nStartX = 0;
    m_nStartY = 0;
    m_nStartZ = 0;
    m_dwReserved3 = 0;
    for (LONG& v : m_aValues)
        v = 0;
    m_nSpeedX = 0;
    m_nSpeedY = 0;
    for (DWORD& w : m_aReserved4)
        w = 0;
    m_nDeltaY = 0;
    for (DWORD& w : m_aReserved5)
        w = 0;
    m_dwElevatorBrand = 0;
    m_dwBrand = s_dwBrand++;
    m_bRemoving = false;
    m_bNotifyOnRemove = false;
}

CDynamic::~CDynamic()
{
    Term();
}

void CDynamic::UnsetRect(RECT& rc)
{
    rc.left = KEL_UNSET;
    rc.top = 0;
    rc.right = 0;
    rc.bottom = 0;
}

// The collision logics are the object's own records.
void CDynamic::FreeCollisionLogics()
{
    delete m_pHitLogic;
    m_pHitLogic = nullptr;
    delete m_pAttackLogic;
    m_pAttackLogic = nullptr;
    delete m_pBumpLogic;
    m_pBumpLogic = nullptr;
}

// Only forgets the pointers and deletes nothing, so where logics may exist FreeCollisionLogics has
// to run first, as in Init.
void CDynamic::ClearCollisions()
{
    m_pHitLogic = nullptr;
    m_pAttackLogic = nullptr;
    m_pBumpLogic = nullptr;
    m_pHitter = nullptr;
    m_pAttacked = nullptr;
    m_pBumped = nullptr;
    m_dwHitType = 0;
    m_dwHitTypeFlags = 0;
    m_dwAttackTypeFlags = 0;
    m_dwBumpTypeFlags = 0;
    UnsetRect(m_rcBump);
    UnsetRect(m_rcHit);
    UnsetRect(m_rcAttack);
}

BOOL CDynamic::IsValid()
{
    return m_pLogic != nullptr && CVisual::IsValid();
}

// The destructor calls this too, so it may run twice; the pointers are set to null after each
// delete to allow that. After it there is no main logic, and Init returns FALSE.
void CDynamic::Term()
{
    // A parked object that goes leaves its grid.
    CThingMgr::Unfile(&m_Thing);
    delete m_pLogic;
    m_pLogic = nullptr;
    FreeCollisionLogics();
    m_EraseLoc.Term();
    CVisual::Term();
}

BOOL CDynamic::Init(int x, int y, int z, CLogic* logic)
{
    CVisual::Init(x, y);
    StoreZ(z);
    m_nStartX = x;
    m_nStartY = y;
    m_nStartZ = z;
    m_nMoveResX = 10;
    m_nMoveResY = 10;
    for (LONG& v : m_aValues)
        v = 0;
    m_nSpeedX = 0;
    m_nSpeedY = 0;
    m_dwReserved1 = 0;
    m_aReserved5[1] = 0;
    // On failure the position, z, start values and cleared movement data are already in place,
    // while the collision logics are left as they were.
    if (!logic || !m_pLogic || !m_pLogic->Init(logic->GetFunction(), logic->GetFlags()))
        return FALSE;
    FreeCollisionLogics();
    ClearCollisions();
    m_Thing.m_pObj = this;
    m_Thing.m_nX = x;
    m_Thing.m_nY = y;
    if (m_pLogic->IsFlagSet(LOGICFLAG_GROUP2))
        SetFlag(OBJFLAG_GROUP2);
    else if (m_pLogic->IsFlagSet(LOGICFLAG_GROUP3))
        SetFlag(OBJFLAG_GROUP3);
    return TRUE;
}

void CDynamic::SetZ(int z)
{
    if (z == m_nZ)
        return;
    StoreZ(z);
    SetFlag(OBJFLAG_ZCHANGED);
}

unsigned CDynamic::s_nZChanges = 0;

void CDynamic::StoreZ(int z)
{
    m_nZ = z;
    // Only an object in a list has a node. The node's copy of z has to follow, and the counter
    // records that a listed z was set.
    if (m_pos)
    {
        m_pos->m_nZ = z;
        ++s_nZChanges;
    }
}

int CDynamic::UpdateLogic()
{
    if (!m_pLogic)
        return 0;
    CRemovalLock lock(m_pKel);
    return m_pLogic->Call(this);
}

BOOL CDynamic::CallLogicState(DWORD state)
{
    if (!m_pLogic)
        return FALSE;
    CRemovalLock lock(m_pKel);
    // The state is lent to the logic for one call. If the logic leaves it alone, the old state
    // returns; if it picks another state during the call, that choice stands. The pointer is
    // tested again because the call may have run Term.
    DWORD old = m_pLogic->GetState();
    m_pLogic->SetState(state);
    m_pLogic->Call(this);
    if (m_pLogic && m_pLogic->GetState() == state)
        m_pLogic->SetState(old);
    return TRUE;
}

BOOL CDynamic::SetCollisionLogic(CLogic*& slot, CLogic* templ)
{
    if (!templ)
        return FALSE;
    // A logic already in the slot is emptied and reused, so its address stays the same. Only the
    // template's function is taken; its flags are not.
    if (slot)
        slot->Term();
    else
        slot = new CLogic(m_pKel, m_dwID, 0);
    return slot->Init(templ->GetFunction(), 0);
}

static CLogic* LookUpLogic(CKel* engine, const char* name)
{
    CLogicMgr* mgr = engine ? engine->GetLogicMgr() : nullptr;
    return mgr ? mgr->GetLogic(name) : nullptr;
}

BOOL CDynamic::SetHitLogic(const char* name)
{
    return SetHitLogic(LookUpLogic(m_pKel, name));
}

BOOL CDynamic::SetAttackLogic(const char* name)
{
    return SetAttackLogic(LookUpLogic(m_pKel, name));
}

BOOL CDynamic::SetBumpLogic(const char* name)
{
    return SetBumpLogic(LookUpLogic(m_pKel, name));
}

void CDynamic::DoHit(CDynamic* hitter)
{
    // Health replaces the hit logic, which is not called here. With health 10, a hit of damage 4
    // leaves 6, and a second of damage 6 leaves 0 and sets the killed state. A null hitter takes
    // nothing off, but the test for 0 still runs.
    if (IsFlagSet(OBJFLAG_HEALTH))
    {
        if (hitter)
            m_aValues[5] -= hitter->GetDamage();
        if (m_aValues[5] <= 0 && m_pLogic)
            m_pLogic->SetState(LOGICSTATE_KILLED);
        return;
    }
    if (m_pHitLogic)
    {
        m_pHitter = hitter;
        CRemovalLock lock(m_pKel);
        m_pHitLogic->Call(this);
    }
}

void CDynamic::DoAttack(CDynamic* target)
{
    if (m_pAttackLogic)
    {
        m_pAttacked = target;
        CRemovalLock lock(m_pKel);
        m_pAttackLogic->Call(this);
    }
}

int CDynamic::DoBump(CDynamic* other)
{
    // With no bump logic the answer is 1; otherwise it is whatever the logic returns.
    if (!m_pBumpLogic)
        return 1;
    m_pBumped = other;
    CRemovalLock lock(m_pKel);
    return m_pBumpLogic->Call(this);
}

void CDynamic::PositionRect(const RECT& rect, RECT* out) const
{
    if (!out)
        return;
    out->left = rect.left + m_nX;
    out->top = rect.top + m_nY;
    out->right = rect.right + m_nX;
    out->bottom = rect.bottom + m_nY;
}
