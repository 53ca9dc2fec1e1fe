// A dynamic object that shows one image of an image set.
#pragma once

#include "kel32/AniProg.h"
#include "kel32/Dynamic.h"

class CAni;
class CImage;
class CImageSet;
class CSound;

class CSprite : public CDynamic
{
public:
    CSprite(CKel* engine, DWORD id, DWORD flags);

    int GetType() override { return KELTYPE_SPRITE; }
    using CDynamic::Init;
    BOOL Init(int x, int y, int z, CLogic* logic) override;
    void Term() override;

    // The current image onto the page; nothing without one.
    void Draw(CVirtPage* work) override;
    // Dirty-rectangle presentation: the last drawn rectangle copied back
    // from the back page; the old and new rectangles shown, as their union
    // when they overlap.
    void Erase(CVirtPage* work, CVirtPage* back) override;
    void Swap(CViewPage* view, CVirtPage* work, CVirtPage* back) override;
    void SwapSafe(CViewPage* view, CVirtPage* work, CVirtPage* back) override;
    // The rectangles Swap shows (inclusive edges); 0 to 2.
    int GetSwapRects(RECT out[2]);

    CImage* GetImage() const { return m_pImage; }
    CImageSet* GetImageSet() const { return m_pImageSet; }
    // -1 when none.
    int GetImageIndex() const { return m_nImageIndex; }

    // By set name (case-sensitive): the set pointer takes the lookup's
    // result; only a found set changes the image and index.
    BOOL SetImage(const char* setName, unsigned long index);
    BOOL SetImage(const char* setName);
    // A null set changes nothing.
    BOOL SetImage(CImageSet* set, unsigned long index);
    BOOL SetImage(CImageSet* set);
    // Without a set nothing; else the set's image at the index (null
    // outside it) and the index.
    BOOL SetImage(unsigned long index);
    BOOL SetImage(int index) { return SetImage((unsigned long)index); }
    BOOL SetFirstImage();
    BOOL SetLastImage();
    // Wrap around the set's first and last index.
    BOOL IncImage();
    BOOL DecImage();
    // Clamp to the set's last and first image.
    BOOL AddImage(int n);
    BOOL SubImage(int n);
    void ClearImage();

    // The image's rectangle relative to the position (inclusive).
    BOOL GetRectFromImage(RECT* rect);
    BOOL IsImageRectVisible();
    // The set removes and deletes the current image.
    BOOL UnloadCurrentImage();

    // The engine's sound of that name (case-sensitive); false and nothing
    // changed when there is none.
    BOOL SetSound(const char* name);
    void SetSound(CSound* sound) { m_pSound = sound; }
    CSound* GetSound() const { return m_pSound; }

    // Animation: by name through the engine's animation manager (false and
    // nothing changed when it is not registered) or by pointer; runNow
    // executes the first command at once.
    BOOL SetAni(const char* name, int runNow);
    BOOL SetAni(CAni* ani, int runNow);
    // One step by the engine's frame time, or by ms; the user value, -1
    // without a program.
    int UpdateAni();
    int UpdateAni(unsigned long ms);
    BOOL HasAni() const { return m_AniProg.HasAni(); }
    BOOL IsAniFinished() const { return m_AniProg.IsFinished(); }
    void ClearAni() { m_AniProg.ClearAni(); }
    CAniProg& GetAniProg() { return m_AniProg; }
    // Object archive: the player's record, the sprite record, then the
    // dynamic object's.
    BOOL Archive(CArchiver* archiver, int step, DWORD flags, LONG extra) override;
    BOOL Save(CArchiver* archiver);
    BOOL Load(CArchiver* archiver);
    void SetSpare(int spare) { m_nSpare = spare; }
    int GetSpare() const { return m_nSpare; }

    // A program being removed: the player forgets it.
    virtual void ForgetAni(CAni* ani);

    // Forgets the image, the images of the set, and with setGoes the set:
    // they are being removed.
    virtual void ForgetImages(CImageSet* set, CImage* image, BOOL setGoes);

protected:
    // Index and image from the set; false without a set.
    BOOL ShowIndex(long long index);

    int m_nSpare;
    int m_nImageIndex;
    CImageSet* m_pImageSet;
    CImage* m_pImage;
    CSound* m_pSound;
    CAniProg m_AniProg;
};

// A caller-built sprite kind inserted with CDynamicMgr::AddCustomSprite.
class CCustomSprite : public CSprite
{
public:
    CCustomSprite(CKel* engine, DWORD id, DWORD flags) : CSprite(engine, id, flags) {}

    int GetType() override { return KELTYPE_CUSTOMSPRITE; }
    // The number an object archive keeps to have the application make the
    // kind again.
    virtual DWORD GetCustomNumber() { return 0; }
};
