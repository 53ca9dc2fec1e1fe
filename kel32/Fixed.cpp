/*
 * Keeps a queue of pictures to stamp onto the pages and drops each one when it has been drawn
 * often enough. The AddTile forms create a CTile, narrow a set name or a set down to one image,
 * and pass the tile to Queue, which either lists or deletes it. Draw then stamps the queue from
 * head to tail. The queue owns its objects, so a pointer returned by an Add method goes stale once
 * Draw or RemoveAll deletes the object.
 */
#include "kel32/Fixed.h"

#include "kel32/Dot.h"

#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Page.h"

// ---------------------------------------------------------------------------
// CTile

CTile::CTile(CKel* engine, DWORD id, DWORD flags) : CFixed(engine, id, flags), m_pImage(nullptr) {}

// A missing name, set or image is passed down as null through the three forms, and the last one
// turns it into FALSE.
BOOL CTile::Init(int x, int y, const char* setName, int index)
{
    CImageMgr* images = m_pKel ? m_pKel->GetImageMgr() : nullptr;
    return Init(x, y, images && setName ? images->GetImageSet(setName) : nullptr, index);
}

BOOL CTile::Init(int x, int y, CImageSet* set, int index)
{
    return Init(x, y, set ? set->GetImage(index) : nullptr);
}

BOOL CTile::Init(int x, int y, CImage* image)
{
    if (!image)
        return FALSE;
    if (!CFixed::Init(x, y))
        return FALSE;
    m_pImage = image;
    return TRUE;
}

void CTile::Draw(CVirtPage* work, CVirtPage* back)
{
    if (!m_pImage)
        return;
    if (work)
        m_pImage->Draw(this, work);
    if (back && back->CanDrawFixedObjects())
        m_pImage->Draw(this, back);
}

void CTile::ForgetImages(CImageSet* set, CImage* image)
{
    // Testing set first keeps a tile whose image has no owner set from matching a null set.
    if (m_pImage && (m_pImage == image || (set && m_pImage->GetOwnerSet() == set)))
        m_pImage = nullptr;
}

// ---------------------------------------------------------------------------
// CFixedMgr

CFixedMgr::CFixedMgr(CKel* engine, DWORD id, DWORD flags) : CKelObj(engine, id, flags) {}

CFixedMgr::~CFixedMgr()
{
    CFixedMgr::Term();
}

void CFixedMgr::Term()
{
    RemoveAll();
    CKelObj::Term();
}

void CFixedMgr::RemoveAll()
{
    for (CFixed* f : m_Queue)
        delete f;
    m_Queue.clear();
}

CTile* CFixedMgr::Queue(CTile* tile, BOOL ok, DWORD flags)
{
    if (!ok)
    {
        delete tile;
        return nullptr;
    }
    if (flags & 0x1)
        m_Queue.push_front(tile);
    else
        m_Queue.push_back(tile);
    return tile;
}

CTile* CFixedMgr::AddTile(int x, int y, const char* setName, int index, DWORD flags)
{
    CTile* tile = new CTile(m_pKel, 0, 0);
    return Queue(tile, tile->Init(x, y, setName, index), flags);
}

CTile* CFixedMgr::AddTile(int x, int y, CImageSet* set, int index, DWORD flags)
{
    CTile* tile = new CTile(m_pKel, 0, 0);
    return Queue(tile, tile->Init(x, y, set, index), flags);
}

CTile* CFixedMgr::AddTile(int x, int y, CImage* image, DWORD flags)
{
    CTile* tile = new CTile(m_pKel, 0, 0);
    return Queue(tile, tile->Init(x, y, image), flags);
}

CPixel* CFixedMgr::AddPixel(int x, int y, BYTE value)
{
    CPixel* pixel = new CPixel(m_pKel, 0, 0);
    if (!pixel->Init(x, y, value))
    {
        delete pixel;
        return nullptr;
    }
    m_Queue.push_back(pixel);
    return pixel;
}

void CFixedMgr::Draw(CVirtPage* work, CVirtPage* back)
{
    // With a back page that takes fixed objects, one stamp ends an object's stay whatever its
    // count. Otherwise an object with a draw count of 2 stays queued for a second Draw.
    BOOL stamped = back && back->CanDrawFixedObjects();
    for (auto it = m_Queue.begin(); it != m_Queue.end();)
    {
        CFixed* f = *it;
        f->Draw(work, back);
        f->DecDrawCount();
        if (f->GetDrawCount() < 1 || stamped)
        {
            // The list gives back the next position before the object is deleted, so the loop can
            // go on from there.
            it = m_Queue.erase(it);
            delete f;
        }
        else
            ++it;
    }
}

void CFixedMgr::ForgetImages(CImageSet* set, CImage* image)
{
    for (CFixed* fixed : m_Queue)
        if (fixed && fixed->GetType() == KELTYPE_TILE)
            static_cast<CTile*>(fixed)->ForgetImages(set, image);
}
