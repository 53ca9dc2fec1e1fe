// Fixed objects: pictures stamped onto the pages once (with a back page) or
// in two frames (without one), queued by the fixed-object manager.
#pragma once

#include "kel32/Visual.h"

#include <list>

class CImage;
class CImageSet;
class CPixel;

// One image with its hot spot at (x, y).
class CTile : public CFixed
{
public:
    CTile(CKel* engine, DWORD id, DWORD flags);

    int GetType() override { return KELTYPE_TILE; }
    using CFixed::Init;
    // False without such an image.
    BOOL Init(int x, int y, const char* setName, int index);
    BOOL Init(int x, int y, CImageSet* set, int index);
    BOOL Init(int x, int y, CImage* image);
    void Draw(CVirtPage* work, CVirtPage* back) override;

    CImage* GetImage() const { return m_pImage; }
    // Drops the image when it is going, or belongs to a set that is.
    void ForgetImages(CImageSet* set, CImage* image);

protected:
    CImage* m_pImage;
};

class CFixedMgr : public CKelObj
{
public:
    CFixedMgr(CKel* engine, DWORD id, DWORD flags);
    ~CFixedMgr() override;

    void Term() override;
    int GetType() override { return KELTYPE_FIXEDMGR; }
    // Flag 0x1 queues the tile at the head (stamped before those queued).
    virtual CTile* AddTile(int x, int y, const char* setName, int index, DWORD flags);
    virtual CTile* AddTile(int x, int y, CImageSet* set, int index, DWORD flags);
    virtual CTile* AddTile(int x, int y, CImage* image, DWORD flags);
    // A one-pixel fixed object at the tail of the queue.
    virtual CPixel* AddPixel(int x, int y, BYTE value);
    // Stamps the queue; a stamped object leaves it when the back page took
    // it or after its second frame.
    virtual void Draw(CVirtPage* work, CVirtPage* back);

    void RemoveAll();
    // Queued tiles forget images that are being removed.
    void ForgetImages(CImageSet* set, CImage* image);
    void DumpAllToTrace() {}
    int GetNumFixed() const { return (int)m_Queue.size(); }
    // The queue, first stamped first.
    const std::list<CFixed*>& GetQueue() const { return m_Queue; }

protected:
    CTile* Queue(CTile* tile, BOOL ok, DWORD flags);

    std::list<CFixed*> m_Queue;
};
