// A grid of equal sectors over a fixed world rectangle, each a list of
// positioned things, so that the things inside a rectangle are found by
// visiting only the sectors it touches. Sector sizes are powers of two.
#pragma once

#include "MacUtils/Mfc/Object.h"
#include "MacUtils/Win32/WinTypes.h"
#include "kel32/libs/Shared/BaseList.h"

class CThingList;
class CThingMgr;

class CThingBase : public CBaseListItem
{
public:
    CThingBase() : m_pList(nullptr) {}

    // The next thing of the list this one is filed in.
    CThingBase* Next() const { return static_cast<CThingBase*>(CBaseListItem::Next()); }
    CThingList* GetList() const { return m_pList; }
    BOOL IsFiled() const { return m_pList != nullptr; }

protected:
    friend class CThingMgr;
    friend class CThingIterator;
    CThingList* m_pList;
};

class CThingPoint : public CThingBase
{
public:
    CThingPoint() : m_nX(0), m_nY(0) {}

    int m_nX;
    int m_nY;
};

// One list of things; it does not own them.
class CThingList
{
public:
    CThingList() : m_pOwner(nullptr) {}
    CThingBase* GetFirst() const { return static_cast<CThingBase*>(m_List.GetFirst()); }

protected:
    friend class CThingMgr;
    friend class CThingIterator;
    CBaseList m_List;
    CThingMgr* m_pOwner;
};

class CThingSector : public CThingList
{
};

class CThingMgr : public CObject
{
public:
    CThingMgr();
    virtual ~CThingMgr();

    // Sectors of the largest powers of two not above the size; false for a
    // sector size below 1 or when the sectors cannot be made.
    BOOL Init(RECT world, SIZE sector);
    // Sectors of a tenth of the world's size.
    BOOL Init(RECT world);
    void Term();
    BOOL IsInit() const { return m_bInit; }

    // False for a thing outside the world rectangle: it has no sector.
    BOOL Insert(CThingPoint* thing);
    void Delete(CThingBase* thing);
    // Takes a thing out of whichever grid it is filed in.
    static void Unfile(CThingBase* thing);
    // Every thing inside the query (inclusive edges) is handed to TakeThing,
    // taken out of its sector first with remove; the number found.
    int GetThings(RECT query, int remove);
    int RemoveAll();

    static BOOL ThingInRect(const CThingPoint* thing, const RECT* rect)
    {
        return rect->left <= thing->m_nX && thing->m_nX <= rect->right &&
               rect->top <= thing->m_nY && thing->m_nY <= rect->bottom;
    }
    BOOL InWorld(int x, int y) const;
    int GetXSector(int x) const { return (x - m_rcWorld.left) >> m_nXShift; }
    int GetYSector(int y) const { return (y - m_rcWorld.top) >> m_nYShift; }

    int GetCount() const { return m_nCount; }
    int GetNumColumns() const { return m_nColumns; }
    int GetNumRows() const { return m_nRows; }
    int GetSectorWidth() const { return m_nSectorWidth; }
    int GetSectorHeight() const { return m_nSectorHeight; }
    const RECT& GetWorldRect() const { return m_rcWorld; }

protected:
    friend class CThingIterator;
    virtual void TakeThing(CThingPoint* thing) = 0;
    // Clips the query to the world; false without overlap.
    BOOL ClipQuery(RECT& query) const;

    BOOL m_bInit;
    int m_nCount;
    int m_nColumns;
    int m_nRows;
    int m_nXShift;
    int m_nYShift;
    int m_nSectors;
    int m_nWidth;
    int m_nHeight;
    RECT m_rcWorld;
    int m_nSectorWidth;
    int m_nSectorHeight;
    CThingSector* m_pSectors;

private:
    CThingMgr(const CThingMgr&) = delete;
    CThingMgr& operator=(const CThingMgr&) = delete;
};

// A walk over the things inside a rectangle, sector by sector; the thing
// handed out may be taken out of the grid before the next call.
class CThingIterator : public CObject
{
public:
    CThingIterator();

    CThingPoint* First(CThingMgr* mgr, RECT query, int remove);
    CThingPoint* First(CThingMgr* mgr, int remove);
    CThingPoint* Next();

private:
    CThingMgr* m_pMgr;
    CThingBase* m_pCurrent;
    CThingBase* m_pNext;
    RECT m_rcQuery;
    int m_nFirstColumn;
    int m_nFirstRow;
    int m_nLastColumn;
    int m_nLastRow;
    int m_nSector;
    int m_nColumn;
    int m_nRow;
    int m_nRowStart;
    int m_nRemove;
};
