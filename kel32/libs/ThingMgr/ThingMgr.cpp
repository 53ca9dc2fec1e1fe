/*
 * Files points in a grid of sectors and finds those inside a rectangle by testing only the sectors
 * it touches. Init builds the grid and must succeed before anything can be inserted. Each filed
 * thing points back to its sector, and the sector to its manager, which lets Unfile work from the
 * thing alone and keep the count right. GetThings hands its finds to TakeThing in one go, while
 * CThingIterator returns them one per call over the same sectors.
 */
#include "kel32/libs/ThingMgr/ThingMgr.h"

#include <cstdlib>
#include <new>

namespace
{

// Halvings of the size down to 1: the largest power of two not above it.
int Log2Floor(long size)
{
    int shift = 0;
    // A size of 100 is halved six times, giving sectors of 64; a size of 1 gives shift 0.
    while (size > 1)
    {
        size >>= 1;
        ++shift;
    }
    return shift;
}

} // namespace

CThingMgr::CThingMgr()
    : m_bInit(FALSE), m_nCount(0), m_nColumns(0), m_nRows(0), m_nXShift(0), m_nYShift(0),
      m_nSectors(0), m_nWidth(0), m_nHeight(0), m_rcWorld{0, 0, 0, 0}, m_nSectorWidth(0),
      m_nSectorHeight(0), m_pSectors(nullptr)
{
}

CThingMgr::~CThingMgr()
{
    Term();
}

BOOL CThingMgr::Init(RECT world, SIZE sector)
{
    // Releases any earlier grid first, so Init can be called again.
    Term();
    if (sector.cx < 1 || sector.cy < 1)
        return FALSE;
    m_nCount = 0;
    m_rcWorld = world;
    // Worked out in 64 bits, since the difference of two extreme coordinates does not fit in 32.
    long long width = std::llabs((long long)world.right - world.left);
    long long height = std::llabs((long long)world.bottom - world.top);
    m_nXShift = Log2Floor(sector.cx);
    m_nYShift = Log2Floor(sector.cy);
    m_nSectorWidth = 1 << m_nXShift;
    m_nSectorHeight = 1 << m_nYShift;
    // The extra column holds the right edge, which belongs to the world. A width of 100 with
    // sectors of 32 has 100 >> 5 = 3 as its last column, so it needs 4.
    long long columns = width / m_nSectorWidth + 1;
    long long rows = height / m_nSectorHeight + 1;
    // A grid this big is a broken world rectangle, not a world.
    if (columns * rows > (1 << 24))
        return FALSE;
    m_nWidth = (int)width;
    m_nHeight = (int)height;
    m_nColumns = (int)columns;
    m_nRows = (int)rows;
    m_nSectors = m_nColumns * m_nRows;
    m_pSectors = new (std::nothrow) CThingSector[m_nSectors];
    if (!m_pSectors)
        return FALSE;
    // Unfile is static and finds the count to lower through this pointer.
    for (int i = 0; i < m_nSectors; ++i)
        m_pSectors[i].m_pOwner = this;
    m_bInit = TRUE;
    return TRUE;
}

BOOL CThingMgr::Init(RECT world)
{
    SIZE sector;
    // A world less than 10 units wide or high gives a sector size of 0, which the other Init
    // refuses.
    sector.cx = (LONG)(std::llabs((long long)world.right - world.left) / 10);
    sector.cy = (LONG)(std::llabs((long long)world.bottom - world.top) / 10);
    return Init(world, sector);
}

void CThingMgr::Term()
{
    // Clears the back pointers of the things still filed, which would otherwise point into the
    // sectors freed below.
    if (m_bInit)
        RemoveAll();
    delete[] m_pSectors;
    m_pSectors = nullptr;
    m_bInit = FALSE;
    m_nSectors = 0;
    m_nColumns = 0;
    m_nRows = 0;
    m_nCount = 0;
}

BOOL CThingMgr::InWorld(int x, int y) const
{
    return x >= m_rcWorld.left && x <= m_rcWorld.right && y >= m_rcWorld.top &&
           y <= m_rcWorld.bottom;
}

BOOL CThingMgr::Insert(CThingPoint* thing)
{
    // A thing can be in one grid at a time, so one that is already filed is refused.
    if (!m_bInit || !thing || thing->m_pList || !InWorld(thing->m_nX, thing->m_nY))
        return FALSE;
    // The sector comes from the coordinates at this moment. A thing that moves must be taken out
    // and inserted again, or queries may look for it in the wrong sector.
    int column = GetXSector(thing->m_nX);
    int row = GetYSector(thing->m_nY);
    if (column < 0 || column >= m_nColumns || row < 0 || row >= m_nRows)
        return FALSE;
    CThingSector* sector = &m_pSectors[row * m_nColumns + column];
    sector->m_List.Insert(thing);
    thing->m_pList = sector;
    ++m_nCount;
    return TRUE;
}

void CThingMgr::Unfile(CThingBase* thing)
{
    if (!thing || !thing->m_pList)
        return;
    CThingList* list = thing->m_pList;
    list->m_List.Delete(thing);
    thing->m_pList = nullptr;
    if (list->m_pOwner)
        --list->m_pOwner->m_nCount;
}

void CThingMgr::Delete(CThingBase* thing)
{
    if (thing && thing->m_pList)
        Unfile(thing);
}

// Once clipped, the query's corners give sector numbers inside the grid, so callers can index the
// sectors without further checks.
BOOL CThingMgr::ClipQuery(RECT& query) const
{
    if (query.left > m_rcWorld.right || query.right < m_rcWorld.left ||
        query.top > m_rcWorld.bottom || query.bottom < m_rcWorld.top)
        return FALSE;
    if (query.left < m_rcWorld.left)
        query.left = m_rcWorld.left;
    if (query.right > m_rcWorld.right)
        query.right = m_rcWorld.right;
    if (query.top < m_rcWorld.top)
        query.top = m_rcWorld.top;
    if (query.bottom > m_rcWorld.bottom)
        query.bottom = m_rcWorld.bottom;
    // A query with its edges swapped can pass the overlap test and is turned away here.
    return query.left <= query.right && query.top <= query.bottom;
}

int CThingMgr::GetThings(RECT query, int remove)
{
    if (!m_bInit || !ClipQuery(query))
        return 0;
    int found = 0;
    int c0 = GetXSector(query.left), c1 = GetXSector(query.right);
    int r0 = GetYSector(query.top), r1 = GetYSector(query.bottom);
    for (int row = r0; row <= r1; ++row)
        for (int column = c0; column <= c1; ++column)
        {
            CThingSector& sector = m_pSectors[row * m_nColumns + column];
            for (CThingBase* item = sector.GetFirst(); item;)
            {
                // Fetched first, because Unfile or TakeThing may take the thing out of this list.
                CThingBase* next = item->Next();
                CThingPoint* thing = static_cast<CThingPoint*>(item);
                // A sector on the query's border also holds things outside it, so each thing is
                // tested.
                if (ThingInRect(thing, &query))
                {
                    if (remove)
                        Unfile(thing);
                    TakeThing(thing);
                    ++found;
                }
                item = next;
            }
        }
    return found;
}

// Empties every sector without calling TakeThing. The things themselves are not freed.
int CThingMgr::RemoveAll()
{
    int removed = 0;
    for (int i = 0; m_pSectors && i < m_nSectors; ++i)
    {
        CThingSector& sector = m_pSectors[i];
        // Each pass unlinks the head, so the first thing is asked for again until none is left.
        while (CThingBase* thing = sector.GetFirst())
        {
            sector.m_List.Delete(thing);
            thing->m_pList = nullptr;
            ++removed;
        }
    }
    m_nCount = 0;
    return removed;
}

// ---------------------------------------------------------------------------

CThingIterator::CThingIterator()
    : m_pMgr(nullptr), m_pCurrent(nullptr), m_pNext(nullptr), m_rcQuery{0, 0, 0, 0},
      m_nFirstColumn(0), m_nFirstRow(0), m_nLastColumn(0), m_nLastRow(0), m_nSector(0),
      m_nColumn(0), m_nRow(0), m_nRowStart(0), m_nRemove(0)
{
}

CThingPoint* CThingIterator::First(CThingMgr* mgr, RECT query, int remove)
{
    m_pMgr = mgr;
    m_rcQuery = query;
    m_nRemove = remove;
    m_pCurrent = nullptr;
    m_pNext = nullptr;
    if (!mgr || !mgr->m_bInit || !mgr->ClipQuery(m_rcQuery))
    {
        // Without a manager, later calls to Next simply return null.
        m_pMgr = nullptr;
        return nullptr;
    }
    m_nFirstColumn = mgr->GetXSector(m_rcQuery.left);
    m_nLastColumn = mgr->GetXSector(m_rcQuery.right);
    m_nFirstRow = mgr->GetYSector(m_rcQuery.top);
    m_nLastRow = mgr->GetYSector(m_rcQuery.bottom);
    m_nColumn = m_nFirstColumn;
    m_nRow = m_nFirstRow;
    m_nRowStart = m_nSector = m_nRow * mgr->m_nColumns + m_nColumn;
    // Only the starting point is set here; Next does the search, so the first thing gets the same
    // tests as the rest.
    m_pNext = mgr->m_pSectors[m_nSector].GetFirst();
    return Next();
}

CThingPoint* CThingIterator::First(CThingMgr* mgr, int remove)
{
    if (!mgr)
        return nullptr;
    return First(mgr, mgr->GetWorldRect(), remove);
}

CThingPoint* CThingIterator::Next()
{
    if (!m_pMgr)
        return nullptr;
    for (;;)
    {
        m_pCurrent = m_pNext;
        // Passes over empty sectors, column by column and then row by row, until a thing turns up
        // or the last sector is done.
        while (!m_pCurrent)
        {
            if (m_nColumn < m_nLastColumn)
            {
                ++m_nColumn;
                ++m_nSector;
            }
            else if (m_nRow >= m_nLastRow)
            {
                m_pNext = nullptr;
                return nullptr;
            }
            else
            {
                ++m_nRow;
                m_nColumn = m_nFirstColumn;
                // Adding a full grid row leads to the first queried column of the next row. In a
                // grid 10 wide, a walk of columns 2 to 4 goes from sector 4 to sector 12.
                m_nRowStart += m_pMgr->m_nColumns;
                m_nSector = m_nRowStart;
            }
            m_pCurrent = m_pMgr->m_pSectors[m_nSector].GetFirst();
        }
        // Saved before the thing is returned, so the walk goes on even if that thing leaves the
        // grid. The saved thing itself must stay filed until the next call.
        m_pNext = m_pCurrent->Next();
        CThingPoint* thing = static_cast<CThingPoint*>(m_pCurrent);
        if (CThingMgr::ThingInRect(thing, &m_rcQuery))
        {
            if (m_nRemove)
                m_pMgr->Unfile(thing);
            return thing;
        }
    }
}
