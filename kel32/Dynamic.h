// An object of the dynamic-object manager: a visual with a z order, its own
// logic, a unique brand, a collision model and movement data.
#pragma once

#include "kel32/DynamicList.h"
#include "kel32/Logic.h"
#include "kel32/Visual.h"
#include "kel32/libs/ThingMgr/ThingMgr.h"

#include <string>

class CVirtPage;
class CViewPage;
class CDynamic;
class CArchiver;

// The object's entry in a plane's sector grids: where it is parked.
class CKelThing : public CThingPoint
{
public:
    CKelThing() : m_pObj(nullptr) {}
    CDynamic* GetDynamic() const { return m_pObj; }
    void SetDynamic(CDynamic* obj) { m_pObj = obj; }

    CDynamic* m_pObj;
};

class CDynamic : public CVisual
{
    friend class CDynamicMgr;

public:
    CDynamic(CKel* engine, DWORD id, DWORD flags);
    ~CDynamic() override;

    BOOL IsValid() override;
    void Term() override;
    using CVisual::Init;
    virtual BOOL Init(int x, int y, int z, CLogic* logic);
    virtual void Draw(CVirtPage* work) = 0;
    virtual void Erase(CVirtPage* work, CVirtPage* back) = 0;
    virtual void Swap(CViewPage* view, CVirtPage* work, CVirtPage* back) = 0;
    virtual void SwapSafe(CViewPage* view, CVirtPage* work, CVirtPage* back) = 0;
    // Object archive: the step's record, the logic told of it, then the
    // logic's own part.
    virtual BOOL Archive(CArchiver* archiver, int step, DWORD flags, LONG extra);
    BOOL PreSave(CArchiver* archiver);
    BOOL PostLoad(CArchiver* archiver);
    BOOL Save(CArchiver* archiver);
    BOOL Load(CArchiver* archiver);
    // The 160-byte header that lets a load create the object again.
    BOOL ArchiveObjectHeader(CArchiver* archiver, DWORD flags);

    int GetZ() const { return m_nZ; }
    void SetZ(int z);

    CLogic* GetLogic() const { return m_pLogic; }
    DWORD GetBrand() const { return m_dwBrand; }
    KELPOS GetPos() const { return m_pos; }
    void SetPos(POSITION pos) { m_pos = ToKelPos(pos); }

    // Flags the object for deletion after the update pass.
    CDynamic* Remove()
    {
        SetFlag(OBJFLAG_REMOVE);
        return this;
    }
    // True once the manager has taken the object out: it is deleted when
    // the running pass or removal ends and is no longer found.
    BOOL IsBeingRemoved() const { return m_bRemoving; }

    int UpdateLogic();
    BOOL CallLogicState(DWORD state);

    // Collision.
    DWORD GetHitType() const { return m_dwHitType; }
    void SetHitType(DWORD type) { m_dwHitType = type; }
    DWORD GetHitTypeFlags() const { return m_dwHitTypeFlags; }
    void SetHitTypeFlags(DWORD flags) { m_dwHitTypeFlags = flags; }
    DWORD GetAttackTypeFlags() const { return m_dwAttackTypeFlags; }
    void SetAttackTypeFlags(DWORD flags) { m_dwAttackTypeFlags = flags; }
    DWORD GetBumpTypeFlags() const { return m_dwBumpTypeFlags; }
    void SetBumpTypeFlags(DWORD flags) { m_dwBumpTypeFlags = flags; }
    LONG GetDamage() const { return m_aValues[3]; }
    void SetDamage(LONG damage) { m_aValues[3] = damage; }
    LONG GetHealth() const { return m_aValues[5]; }
    void SetHealth(LONG health) { m_aValues[5] = health; }
    LONG GetObjectValue(int i) const { return m_aValues[i]; }
    void SetObjectValue(int i, LONG value) { m_aValues[i] = value; }

    BOOL SetHitLogic(CLogic* templ) { return SetCollisionLogic(m_pHitLogic, templ); }
    BOOL SetAttackLogic(CLogic* templ) { return SetCollisionLogic(m_pAttackLogic, templ); }
    BOOL SetBumpLogic(CLogic* templ) { return SetCollisionLogic(m_pBumpLogic, templ); }
    BOOL SetHitLogic(const char* name);
    BOOL SetAttackLogic(const char* name);
    BOOL SetBumpLogic(const char* name);
    CLogic* GetHitLogic() const { return m_pHitLogic; }
    CLogic* GetAttackLogic() const { return m_pAttackLogic; }
    CLogic* GetBumpLogic() const { return m_pBumpLogic; }
    CDynamic* GetHitter() const { return m_pHitter; }
    CDynamic* GetAttacked() const { return m_pAttacked; }
    CDynamic* GetBumped() const { return m_pBumped; }

    void DoHit(CDynamic* hitter);
    void DoAttack(CDynamic* target);
    int DoBump(CDynamic* other);

    // Rectangles relative to the position; a left edge of KEL_UNSET is unset.
    RECT& GetHitRect() { return m_rcHit; }
    RECT& GetAttackRect() { return m_rcAttack; }
    RECT& GetBumpRect() { return m_rcBump; }
    void SetHitRect(const RECT& rc) { m_rcHit = rc; }
    void SetAttackRect(const RECT& rc) { m_rcAttack = rc; }
    void SetBumpRect(const RECT& rc) { m_rcBump = rc; }
    void PositionRect(const RECT& rect, RECT* out) const;

    // World movement data.
    int GetMoveState() const { return m_nMoveState; }
    void SetMoveState(int state) { m_nMoveState = state; }
    int GetMoveResX() const { return m_nMoveResX; }
    int GetMoveResY() const { return m_nMoveResY; }
    void SetMoveResX(int res) { m_nMoveResX = res; }
    void SetMoveResY(int res) { m_nMoveResY = res; }
    int GetSpeedX() const { return m_nSpeedX; }
    int GetSpeedY() const { return m_nSpeedY; }
    void SetSpeedX(int speed) { m_nSpeedX = speed; }
    void SetSpeedY(int speed) { m_nSpeedY = speed; }
    int GetDeltaY() const { return m_nDeltaY; }
    void SetDeltaY(int dy) { m_nDeltaY = dy; }
    CDynamic* GetElevator() const { return m_pElevator; }
    void SetElevator(CDynamic* elevator) { m_pElevator = elevator; }
    CKelThing& GetThing() { return m_Thing; }
    int GetStartX() const { return m_nStartX; }
    int GetStartY() const { return m_nStartY; }
    int GetStartZ() const { return m_nStartZ; }
    const std::string& GetName() const { return m_strName; }
    void SetName(const char* name) { m_strName = name ? name : ""; }

    CLocation& GetEraseLocation() { return m_EraseLoc; }
    void ClearEraseInfo() { m_EraseLoc.SetNotValid(); }

    static DWORD GetStaticBrand() { return s_dwBrand; }
    static void SetStaticBrand(DWORD brand) { s_dwBrand = brand; }

    // The next brand given; brands are never reused in a run.
    static DWORD s_dwBrand;
    // Counts every change of z of a listed object.
    static unsigned s_nZChanges;

protected:
    BOOL SetCollisionLogic(CLogic*& slot, CLogic* templ);
    static void UnsetRect(RECT& rc);
    // Every change of z goes through here: the list node keeps a copy.
    void StoreZ(int z);

    int m_nZ;
    KELPOS m_pos;
    CLogic* m_pLogic;
    CLogic* m_pHitLogic;
    CDynamic* m_pHitter;
    CLogic* m_pAttackLogic;
    CDynamic* m_pAttacked;
    CLogic* m_pBumpLogic;
    CDynamic* m_pBumped;
    CDynamic* m_pElevator;
    CKelThing m_Thing;
    CLocation m_EraseLoc;
    std::string m_strName;
    DWORD m_dwReserved1;
    int m_nMoveState;
    DWORD m_dwHitType;
    DWORD m_dwHitTypeFlags;
    DWORD m_dwAttackTypeFlags;
    DWORD m_dwBumpTypeFlags;
    int m_nMoveResX;
    int m_nMoveResY;
    DWORD m_dwReserved2;
    int m_nStartX;
    int m_nStartY;
    int m_nStartZ;
    DWORD m_dwReserved3;
    LONG m_aValues[8];
    RECT m_rcBump;
    RECT m_rcHit;
    RECT m_rcAttack;
    int m_nSpeedX;
    int m_nSpeedY;
    DWORD m_aReserved4[3];
    int m_nDeltaY;
    DWORD m_aReserved5[2];
    DWORD m_dwElevatorBrand;
    DWORD m_dwBrand;

private:
    // No hit, attack or bump logic, partner, type flags or rectangle.
    void ClearCollisions();
    void FreeCollisionLogics();

    // Set by the manager when the object is queued for deletion.
    bool m_bRemoving;
    bool m_bNotifyOnRemove;
};

// An invisible object that only runs its logic.
class CProg : public CDynamic
{
public:
    CProg(CKel* engine, DWORD id, DWORD flags) : CDynamic(engine, id, flags) {}

    int GetType() override { return KELTYPE_PROG; }
    using CDynamic::Init;
    virtual BOOL Init(int z, CLogic* logic) { return CDynamic::Init(0, 0, z, logic); }
    void Draw(CVirtPage*) override {}
    void Erase(CVirtPage*, CVirtPage*) override {}
    void Swap(CViewPage*, CVirtPage*, CVirtPage*) override {}
    void SwapSafe(CViewPage*, CVirtPage*, CVirtPage*) override {}
};
