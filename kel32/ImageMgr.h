// The engine's image sets by name: folder trees named prefix + separator +
// folder, loading on demand, removal by name, pointer and prefix, restoring
// and re-creating, the source colour key and the custom image format.
//
// Sprites hold sets and images by pointer: whatever is removed is first
// forgotten by every sprite of every engine that shares the manager.
#pragma once

#include "MacUtils/DDraw/DDraw.h"
#include "kel32/DecodeAhead.h"
#include "kel32/KelObj.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class CImage;
class CImageSet;
class CRezDir;
class CRezItm;
class CRezMgr;
class CDirectSurfCustomImageDecoderBase;
class CVekPicture;
struct DirectSurfDecodedPng;

class CImageMgr : public CKelObj
{
public:
    CImageMgr(CKel* engine, DWORD id, DWORD flags);
    ~CImageMgr() override;

    BOOL Init() override;
    void Term() override;
    int GetType() override { return KELTYPE_IMAGEMGR; }

    CImageSet* GetImageSet(const char* name) const;
    CImage* GetImage(const char* setName, int index) const;
    BOOL ExistImageSet(const char* name) const { return GetImageSet(name) != nullptr; }
    int GetNumImageSets() const { return (int)m_Sets.size(); }
    // Every set, ordered by name.
    std::vector<CImageSet*> GetImageSets() const;

    // One image into a set given by pointer, or by name (made when absent).
    virtual CImage* AddImage(const char* path, const char* setName, int index, int useColorKey);
    virtual CImage* AddImage(const char* path, CImageSet* set, int index, int useColorKey);
    virtual CImage* AddImage(CRezItm* item, const char* setName, int index, int useColorKey);
    virtual CImage* AddImage(CRezItm* item, CImageSet* set, int index, int useColorKey);
    virtual CImage* AddImage(unsigned char* data, int type, const char* setName, int index,
                             int size);
    virtual CImage* AddImageWithDataSize(unsigned char* data, int type, int size,
                                         const char* setName, int index, int useColorKey);
    virtual CImage* AddImage(unsigned char* data, int type, CImageSet* set, int index, int size);
    virtual CImage* AddImage(int width, int height, CImageSet* set, int index, int useColorKey);
    virtual CImage* AddImage(int width, int height, const char* setName, int index,
                             int useColorKey);
    // A folder tree: sub-folders first, named prefix + separator + folder,
    // then the folder's own items into the set named prefix. The number of
    // sets made or filled.
    virtual int AddImageSets(CRezDir* folder, const char* prefix, const char* separator);
    // The root's sub-folder of that name with an empty prefix and "_".
    virtual int AddImageSets(CRezMgr* rezMgr, const char* path);
    // One folder's items into one set; the number of images added.
    virtual int AddImageSet(CRezDir* folder, const char* name);
    virtual CImage* LoadImage(const char* setName, int index, CRezMgr* rezMgr, const char* path);
    // The number of sets that hold images, or -1 at the first failure.
    virtual int RestoreImageSets(CRezDir* folder, const char* prefix, const char* separator);
    virtual int ReCreateImageSets(CRezDir* folder, const char* prefix, const char* separator);
    virtual void Remove(CImageSet* set);
    virtual void RemoveImageSet(const char* name);
    virtual void RemoveImageSets();
    // Every set named prefix + separator + more; the set named by the
    // prefix itself stays. The number removed.
    int RemoveImageSets(const char* prefix, const char* separator);

    BOOL ExistPrefix(const char* text) const;
    BOOL GetImageInfo(CImage* image, char* nameOut, int* indexOut) const;
    int GetImageMemory(const char* prefix, int leaveOutObjects) const;

    static void SetSourceColorKey(DWORD key);
    static DWORD GetSourceColorKey();
    // The key of a colour at the view page's depth.
    void SetSourceColorKeyForBitDepth(int red, int green, int blue);
    BOOL AddCustomImageFormat(CDirectSurfCustomImageDecoderBase* decoder);

    // Engines whose sprites show this manager's images.
    void AddUser(CKel* engine);
    void RemoveUser(CKel* engine);
    const std::vector<CKel*>& GetUsers() const { return m_Users; }
    // Every sprite of every user forgets the image, the images of the set,
    // and with setGoes the set itself.
    void ForgetImages(CImageSet* set, CImage* image, BOOL setGoes);

    // PNG items loaded from here on make their surfaces from the header and
    // decode the pixels when first drawn or read (see
    // CDirectDrawMgr::AddDeferredPngSurface); nothing is decoded ahead then.
    void SetDeferDecoding(BOOL on) { m_bDeferDecoding = on; }
    BOOL DefersDecoding() const { return m_bDeferDecoding; }

    // While AddImageSets loads a tree: the item's picture when it was
    // decoded ahead, else null (the image then decodes it itself).
    std::unique_ptr<DirectSurfDecodedPng> TakeDecodedAhead(CRezItm* item);

    // Shared by the mirrored and inverted draws.
    static _DDBLTFX s_ddBltFx;

protected:
    CImageSet* FindOrMakeSet(const char* name);
    // Starts decoding the tree's pictures ahead; null when not worth it.
    std::unique_ptr<CImagePrefetch> DecodeAhead(CRezDir* folder, const char* prefix,
                                                const char* separator);
    template <class Fn>
    int WalkTree(CRezDir* folder, const char* prefix, const char* separator, Fn fn);
    // Restores or re-creates the set of every folder of the tree.
    int RunOnSets(CRezDir* folder, const char* prefix, const char* separator,
                  int (CImageSet::*run)(CRezDir*));

    std::unordered_map<std::string, CImageSet*> m_Sets;
    std::vector<CKel*> m_Users;
    CImagePrefetch* m_pPrefetch = nullptr; // set while AddImageSets runs
    BOOL m_bDeferDecoding = FALSE;
};
