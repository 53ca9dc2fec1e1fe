// Controls drawn by the sprite engine from one image set: 1 normal (slider:
// the thumb), 2 pressed or checked (slider: the track), 3 disabled, 4
// hilited. A control is the size of the set's first image, centred on the
// position given at Init; its sounds are the engine's "GAME_BUTTONCLICK" and
// "GAME_BUTTONGROW".
#pragma once

#include "lib/VekGui/VekGuiCtrl.h"

class CKel;
class CImageSet;
class CDynamic;

// Frames of a control's image set.
#define VEKGUI_FRAME_NORMAL 1
#define VEKGUI_FRAME_PRESSED 2
#define VEKGUI_FRAME_DISABLED 3
#define VEKGUI_FRAME_HILITED 4

class CVekGuiKel32ButtonCtrl : public CVekGuiButtonCtrl
{
public:
    CVekGuiKel32ButtonCtrl();

    using CVekGuiButtonCtrl::Init;
    virtual bool Init(int nID, int x, int y, int nCommand, CKel* pKel, CImageSet* pSet, int nSound,
                      int nFlags);
    virtual bool Init(int nID, int x, int y, int nCommand, CKel* pKel, const char* pszSet,
                      int nSound, int nFlags);
    void Term() override;
    void Clear() override;
    // A tile of the chosen frame at the centre.
    bool Draw() override;
    bool PlayGuiSound(int nKind) override;

    // The frame Draw shows now.
    int GetFrame() const;
    CImageSet* GetImageSet() const { return m_pImageSet; }

protected:
    CKel* m_pKel;
    CImageSet* m_pImageSet;
};

class CVekGuiKel32RadioCtrl : public CVekGuiRadioCtrl
{
public:
    CVekGuiKel32RadioCtrl();

    using CVekGuiRadioCtrl::Init;
    virtual bool Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CKel* pKel,
                      CImageSet* pSet, int nSound, int nFlags);
    virtual bool Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CKel* pKel,
                      const char* pszSet, int nSound, int nFlags);
    void Term() override;
    void Clear() override;
    bool Draw() override;
    bool PlayGuiSound(int nKind) override;

    int GetFrame() const;
    CImageSet* GetImageSet() const { return m_pImageSet; }

protected:
    CKel* m_pKel;
    CImageSet* m_pImageSet;
};

// The track is a tile (drawTrack) or left to the screen; the thumb a tile
// over it, or else a sprite of its own.
class CVekGuiKel32SliderCtrl : public CVekGuiSliderCtrl
{
public:
    CVekGuiKel32SliderCtrl();
    ~CVekGuiKel32SliderCtrl() override;

    using CVekGuiSliderCtrl::Init;
    virtual bool Init(int nID, int nPressCommand, int nChangeCommand, int nReleaseCommand,
                      CKel* pKel, CImageSet* pSet, int x1, int y1, int x2, int y2, int nMin,
                      int nMax, int nValue, int nTrackX, int nTrackY, bool bDrawTrack,
                      WindowRef hWnd, int nSound, int nFlags);
    virtual bool Init(int nID, int nPressCommand, int nChangeCommand, int nReleaseCommand,
                      CKel* pKel, const char* pszSet, int x1, int y1, int x2, int y2, int nMin,
                      int nMax, int nValue, int nTrackX, int nTrackY, bool bDrawTrack,
                      WindowRef hWnd, int nSound, int nFlags);
    // Removes the thumb sprite.
    void Term() override;
    void Clear() override;
    bool Draw() override;
    bool PlayGuiSound(int nKind) override;

    CImageSet* GetImageSet() const { return m_pImageSet; }
    // The thumb sprite, null when it has none or it is gone.
    CDynamic* GetThumbSprite() const;

protected:
    CKel* m_pKel;
    CImageSet* m_pImageSet;
    CDynamic* m_pThumbSprite;
    DWORD m_dwThumbBrand;
    int m_nTrackX;
    int m_nTrackY;
    bool m_bDrawTrack;
};

// A button shown as a sprite of its own that fades in (VEKGUI_FADEIN) and
// fades out and then leaves its manager (VEKGUI_FADEOUT), run by the sprite
// logic "VekGuiSpriteButtonLogic".
class CVekGuiKel32SpriteButtonCtrl : public CVekGuiButtonCtrl
{
public:
    CVekGuiKel32SpriteButtonCtrl();
    // Runs Term: the sprite's logic must never reach a deleted control.
    ~CVekGuiKel32SpriteButtonCtrl() override;

    using CVekGuiButtonCtrl::Init;
    virtual bool Init(int nID, int x, int y, int z, int nCommand, CKel* pKel, CImageSet* pSet,
                      int nFlags);
    virtual bool Init(int nID, int x, int y, int z, int nCommand, CKel* pKel, const char* pszSet,
                      int nFlags);
    // With the caller's logic: no registration and no hiding.
    virtual bool Init(int nID, int x, int y, int z, int nCommand, CKel* pKel, const char* pszSet,
                      char* pszLogic, int nFlags);
    // Removes the sprite and clears its logic's control.
    void Term() override;
    void Clear() override;
    // The chosen frame onto the sprite.
    bool Draw() override;
    bool PlayGuiSound(int nKind) override;

    int GetFrame() const;
    CImageSet* GetImageSet() const { return m_pImageSet; }
    void SetImageSet(CImageSet* pSet) { m_pImageSet = pSet; }
    // The sprite, null when there is none or it is gone.
    CDynamic* GetSprite() const;

protected:
    bool Create(int nID, int x, int y, int z, int nCommand, CKel* pKel, CImageSet* pSet,
                const char* pszLogic, int nFlags);

    CKel* m_pKel;
    CImageSet* m_pImageSet;
    DWORD m_dwSpriteBrand;
};

// from at t <= start, to at t >= end, linear between (integer arithmetic).
int VekGui_ScaleToRange(int nStart, int nEnd, int nFrom, int nTo, int t);
// The sprite button's logic: fades in over 650 ms, or waits 250 ms and fades
// out over 650 ms and flags its control for removal.
int VekGui_SpriteButtonLogic(CDynamic* pObj);

#define VEKGUI_SPRITEBUTTON_LOGIC "VekGuiSpriteButtonLogic"
