// A plane's world objects: parked in three sector grids while far from the
// view, handed to the dynamic-object manager while the activation point is
// near them.
#pragma once

#include "kel32/libs/ThingMgr/ThingMgr.h"

class CDynamic;
class CDynamicMgr;
class CKelThing;

// A sector grid whose found things become active objects.
class CObjMgr : public CThingMgr
{
public:
    explicit CObjMgr(CDynamicMgr* mgr) : m_pDynamicMgr(mgr) {}

protected:
    void TakeThing(CThingPoint* thing) override;

    CDynamicMgr* m_pDynamicMgr;
};

class CSuperObjMgr
{
public:
    CSuperObjMgr();
    ~CSuperObjMgr();

    BOOL Init(CDynamicMgr* mgr, RECT* bounds, SIZE* normalSector, SIZE* group2Sector,
              SIZE* group3Sector, SIZE* normalActivation, SIZE* group2Activation,
              SIZE* group3Activation);
    void Term();
    // The next ActivateObjects runs whatever its point.
    void Reset();

    void SetNormalActivationDimensions(SIZE* size);
    void SetBigActivationDimensions(SIZE* size);
    void SetSmallActivationDimensions(SIZE* size);

    // The object starts parked; false when its thing lies outside the bounds.
    BOOL AddObject(CDynamic* obj);
    int ActivateObjects(int x, int y);
    int DeactivateObjects(int x, int y);
    int ActivateAlwaysObjects();
    int ActivateAllObjects();
    int ProcessObjects(void (*fn)(CDynamic*));
    // The parked objects: normal grid, then group 2, then group 3.
    CDynamic* GetFirstDynamic();
    CDynamic* GetNextDynamic();
    int RemoveObjects();
    // Empties the grids without deleting: RemoveAllInactive deletes the objects
    // once every grid holding them has let go.
    int ReleaseObjects();

    const POINT& GetLastActivation() const { return m_ptLast; }
    int GetNumParked() const;

private:
    CObjMgr* GridOf(CDynamic* obj) const;
    int DeactivateObject(CDynamic* obj, CKelThing* thing, CObjMgr* grid, const RECT& area);
    template <class Pred>
    int Activate(Pred pred);
    static RECT AreaAround(int x, int y, const SIZE& half);
    static void SetArea(SIZE* size, RECT& area, SIZE& half);

    CDynamicMgr* m_pDynamicMgr;
    CObjMgr* m_pNormal;
    CObjMgr* m_pGroup2;
    CObjMgr* m_pGroup3;
    RECT m_rcNormal;
    RECT m_rcGroup3;
    RECT m_rcGroup2;
    SIZE m_szNormalHalf;
    SIZE m_szGroup2Half;
    SIZE m_szGroup3Half;
    RECT m_rcBounds;
    POINT m_ptLast;
    CThingIterator m_Iterator;
    CObjMgr* m_pIterGrid;
};
