// One picture of the sprite engine: a surface or a run-length sprite with
// its size, hot spot and position adjustment, made from an archive item, a
// loose file, memory or a blank size, and drawn for a visual onto a page.
#pragma once

#include "kel32/KelObj.h"

class CDirectSurf;
class CRLESprite;
class CColorLookup;
class CRezItm;
class CVisual;
class CVirtPage;
class CImageSet;
class CVekPicture;
struct DirectSurfDecodedPng;
class CImage;

// Told of every picture drawn onto a page (none by default): the corner it
// was drawn at and the part of the page it covered (inclusive edges); and of
// a picture whose surface goes.
class CImageDrawListener
{
public:
    virtual ~CImageDrawListener() {}
    virtual void OnImageDrawn(CVisual* visual, CImage* image, CVirtPage* page, int x, int y,
                              const RECT& drawn) = 0;
    virtual void OnImageGone(CImage* image) = 0;
};

class CImage : public CKelObj
{
public:
    enum
    {
        // What GetImageMemory counts for the image object itself.
        OBJECT_MEMORY = 52
    };

    CImage(CKel* engine, DWORD id, DWORD flags);
    ~CImage() override;

    BOOL IsValid() override { return m_nWidth > 0; }
    void Term() override;
    int GetType() override { return KELTYPE_IMAGE; }
    using CKelObj::Init;
    virtual BOOL Init(const char* path, int useColorKey);
    virtual BOOL Init(CRezItm* item, int useColorKey);
    // type: 1 BMP .. 8 TGA, 9 the registered custom format.
    virtual BOOL Init(unsigned char* data, int type, int size, int useColorKey, int systemMemory);
    virtual BOOL Init(int width, int height, int useColorKey, int systemMemory);
    virtual void Clear();
    virtual BOOL Restore(CRezItm* item, int useColorKey);
    virtual BOOL ReCreate(CRezItm* item, int useColorKey);
    virtual BOOL Restore(const char* path, int useColorKey);
    virtual BOOL ReCreate(const char* path, int useColorKey);
    virtual BOOL Restore(unsigned char* data, int type, int size, int useColorKey);
    virtual BOOL ReCreate(unsigned char* data, int type, int size, int useColorKey);
    // Draws the image for the visual onto the page and records what it
    // covered in the visual's draw location.
    virtual void Draw(CVisual* visual, CVirtPage* page);
    virtual void Invert(int unused);
    virtual void Mirror(int unused) {}
    virtual void Mirvert(int unused);

    // Draws without a visual of one's own; a null clip means none.
    void Draw(CVirtPage* page, int x, int y, DWORD drawFlags);
    void Draw(CVirtPage* page, int x, int y, RECT* clip, DWORD drawFlags);

    BOOL Copy(CImage* source);

    int GetWidth() const { return m_nWidth; }
    int GetHeight() const { return m_nHeight; }
    CDirectSurf* GetSurface() const { return m_pSurface; }
    CRLESprite* GetRleSprite() const { return m_pRle; }
    BOOL IsRle() const { return m_pRle != nullptr; }
    int GetHalfWidth() const { return m_nHotX; }
    int GetHalfHeight() const { return m_nHotY; }
    int GetAdjX() const { return m_nAdjX; }
    int GetAdjY() const { return m_nAdjY; }
    void SetAdjX(int x) { m_nAdjX = x; }
    void SetAdjY(int y) { m_nAdjY = y; }
    DWORD GetBltFastTrans() const { return m_dwBltFastTrans; }
    // (0, 0, width - 1, height - 1).
    void GetRect(RECT* rect) const;

    BOOL SetRleBlitType(int type);
    int GetRleBlitType() const;
    BOOL SetRleSfxValue(int value);
    int GetRleSfxValue() const;
    BOOL SetRleClut(CColorLookup* lookup);

    // Bytes: the sprite's runs, or width x height x bytes per pixel; plus
    // OBJECT_MEMORY unless leaveOutObject.
    int GetImageMemory(int leaveOutObject);

    // The set that holds the image; null for an image of no set.
    CImageSet* GetOwnerSet() const { return m_pOwnerSet; }
    void SetOwnerSet(CImageSet* set) { m_pOwnerSet = set; }

    // The archive type code of an item ("BMP" .. "TGA", the custom type)
    // as an image type; 0 for others.
    static int ImageTypeFromRezType(DWORD type);

    static void SetDrawListener(CImageDrawListener* pListener) { s_pDrawListener = pListener; }

protected:
    // The run-length blit of the RLE draws (rectangles inclusive).
    virtual int BltRle(RECT* dest, CDirectSurf* page, RECT* src, int mirror, int invert);
    BOOL InitRle(unsigned char* data, int size);
    BOOL InitDecodedPng(DirectSurfDecodedPng& png, int useColorKey, BOOL systemMemory);
    BOOL InitDeferredPng(const unsigned char* data, int size, int useColorKey, BOOL systemMemory);
    BOOL TakeSurface(CDirectSurf* surface);
    DWORD GetKey(int useColorKey) const;

    int m_nWidth;
    int m_nHeight;
    int m_nHotX;
    int m_nHotY;
    int m_nAdjX;
    int m_nAdjY;
    DWORD m_dwBltFastTrans;
    CDirectSurf* m_pSurface;
    CRLESprite* m_pRle;
    CImageSet* m_pOwnerSet;
    static CImageDrawListener* s_pDrawListener;
};
