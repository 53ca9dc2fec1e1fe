// The dialog controls: a button, a check or radio control and a slider that
// draw themselves straight into the back page through the dialog's box
// drawer. The button and the check control keep the pixels under them on a
// system-memory surface of the surface manager and put them back (an unkeyed
// copy) before each redraw; a dialog rebuild or a depth change makes them
// take the pixels again. Without a dialog's drawer they draw nothing.
#pragma once

#include "lib/VekGui/VekGuiKel32Ctrl.h"

class CDirectSurf;

class CMessageBoxButtonCtrl : public CVekGuiKel32ButtonCtrl
{
public:
    CMessageBoxButtonCtrl();
    ~CMessageBoxButtonCtrl() override;

    bool Init(int nID, int x, int y, int nCommand, CKel* pKel, CImageSet* pSet, int nSound,
              int nFlags) override;
    bool Init(int nID, int x, int y, int nCommand, CKel* pKel, const char* pszSet, int nSound,
              int nFlags) override;
    void Term() override;
    void Clear() override;
    bool Draw() override;
    virtual void ResetBackgroudSave();
    CDirectSurf* GetBackgroundSave() const { return m_pBackgroundSave; }

protected:
    CDirectSurf* m_pBackgroundSave;
};

class CMessageBoxRadioCtrl : public CVekGuiKel32RadioCtrl
{
public:
    CMessageBoxRadioCtrl();
    ~CMessageBoxRadioCtrl() override;

    bool Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CKel* pKel, CImageSet* pSet,
              int nSound, int nFlags) override;
    bool Init(int nID, int x, int y, int nOffCommand, int nOnCommand, CKel* pKel,
              const char* pszSet, int nSound, int nFlags) override;
    void Term() override;
    void Clear() override;
    // Checked 2, lit by flashing 4, else 1; disabled 3; no hover hilite.
    bool Draw() override;
    virtual void ResetBackgroudSave();

protected:
    CDirectSurf* m_pBackgroundSave;
};

// Keeps no background: the track (with bDrawTrack) and the thumb over it.
class CMessageBoxSliderCtrl : public CVekGuiKel32SliderCtrl
{
public:
    bool Draw() override;
};
