// A named table of images by integer index, loaded from an archive folder
// (an item's index is the first number in its name), on demand, from
// files, memory or a blank size.
#pragma once

#include "kel32/KelObj.h"

#include <vector>

class CImage;
class CRezDir;
class CRezItm;
class CRezMgr;
class CColorLookup;

class CImageSet : public CKelObj
{
public:
    enum
    {
        // First index of an empty set; indexes are below it.
        EMPTY_FIRST = 99999,
        MAX_NAME = 63,
    };

    CImageSet(CKel* engine, DWORD id, DWORD flags);
    // Sprites showing the set or its images forget them.
    ~CImageSet() override;

    // Deletes every image; the bounds become empty.
    void Term() override;
    int GetType() override { return KELTYPE_IMAGESET; }
    using CKelObj::Init;
    // Keeps the first MAX_NAME characters of the name.
    virtual BOOL Init(const char* name);
    // The folder's items by their index; the number of images added.
    virtual int AddImages(CRezDir* folder);
    // The add forms answer the new image, or null when the index is taken
    // or out of range or the image fails.
    virtual CImage* AddImage(CRezItm* item, int index, int useColorKey);
    virtual CImage* AddImage(const char* path, int index, int useColorKey);
    virtual CImage* AddImage(unsigned char* data, int type, int index, int size);
    virtual CImage* AddImageWithDataSize(unsigned char* data, int type, int size, int index,
                                         int useColorKey, int systemMemory);
    virtual CImage* AddImage(int width, int height, int index, int useColorKey);
    // The image at the index, loaded from the folder at the path when it is
    // not yet there.
    virtual CImage* LoadImage(int index, CRezMgr* rezMgr, const char* path);
    virtual int RestoreImages(CRezDir* folder);
    virtual BOOL RestoreImage(CRezItm* item, int index, int useColorKey);
    virtual BOOL RestoreImage(const char* path, int index, int useColorKey);
    virtual int ReCreateImages(CRezDir* folder);
    virtual BOOL ReCreateImage(CRezItm* item, int index, int useColorKey);
    virtual BOOL ReCreateImage(const char* path, int index, int useColorKey);

    // Puts an image at a free index, widening the bounds.
    BOOL AddImage(CImage* image, int index);

    CImage* GetImage(int index) const;
    // Whether the table holds an image at the index, bounds aside.
    BOOL HasEntry(int index) const
    {
        return index >= 0 && index < (int)m_Images.size() && m_Images[(size_t)index];
    }
    CImage* GetFirstImage() const { return GetImage(m_nFirst); }
    CImage* GetLastImage() const { return GetImage(m_nLast); }
    int GetFirstImageIndex() const { return m_nFirst; }
    int GetLastImageIndex() const { return m_nLast; }
    // The table's size: the highest index ever used plus one.
    int GetNumImages() const { return (int)m_Images.size(); }
    int GetNumValidImages() const;
    const char* GetName() const { return m_szName; }
    BOOL HasDelayLoadImages() const { return m_bDelayLoad; }

    BOOL RemoveImage(int index);
    BOOL GetImageInfo(CImage* image, char* nameOut, int* indexOut) const;
    int GetImageMemory(int leaveOutObjects) const;

    int SetRleBlitType(int type);
    int SetRleSfxValue(int value);
    int SetRleClut(CColorLookup* lookup);
    int GetRleBlitType() const;
    int GetRleSfxValue() const;

    // Keeps the platform responsive during long restores.
    static void PumpPeekMessage();
    // The index of an item name: its first decimal number (0 without one),
    // saturated at INT_MAX.
    static int atoi(const char* name);
    static BOOL IsValidImageRezType(DWORD type);
    // The name carries the delay-load mark.
    static BOOL IsDelayLoadName(const char* name);
    static BOOL IsValidIndex(int index) { return index >= 0 && index < EMPTY_FIRST; }

protected:
    // Forgets an image everywhere it is shown, then deletes it.
    void FreeImage(CImage* image);
    template <class Fn>
    int ForEachImageItem(CRezDir* folder, Fn fn);
    // How many images from first to last fn answers true for.
    template <class Fn>
    int CountImages(Fn fn);

    std::vector<CImage*> m_Images;
    char m_szName[MAX_NAME + 1];
    int m_nFirst;
    int m_nLast;
    BOOL m_bDelayLoad;
};
