/*
 * Holds a sprite's image set, index and image together, feeds time to its animation program and
 * works out which screen areas to refresh. Image changes go through ShowIndex, which sets index
 * and image as a pair. In a frame Erase comes first and turns the last drawn rectangle into the
 * erased one, drawing follows, and the swap methods then show both areas. Sets, images and sounds
 * are borrowed pointers, so their owners must have them forgotten before deleting them.
 */
#include "kel32/Sprite.h"

#include "kel32/Ani.h"
#include "kel32/AniMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/Page.h"
#include "kel32/SoundMgr.h"

#include <algorithm>
#include <climits>

CSprite::CSprite(CKel* engine, DWORD id, DWORD flags)
    : CDynamic(engine, id, flags), m_nSpare(-1), m_nImageIndex(-1), m_pImageSet(nullptr),
      m_pImage(nullptr), m_pSound(nullptr), m_AniProg(engine, id, flags)
{
}

BOOL CSprite::Init(int x, int y, int z, CLogic* logic)
{
    m_AniProg.Init(this);
    return CDynamic::Init(x, y, z, logic);
}

void CSprite::Term()
{
    ClearImage();
    CDynamic::Term();
}

BOOL CSprite::SetSound(const char* name)
{
    CSoundMgr* sounds = m_pKel ? m_pKel->GetSoundMgr() : nullptr;
    CSound* sound = sounds ? sounds->GetSound(name) : nullptr;
    if (!sound)
        return FALSE;
    m_pSound = sound;
    return TRUE;
}

void CSprite::Draw(CVirtPage* work)
{
    if (m_pImage)
        m_pImage->Draw(this, work);
}

// Without a set nothing changes. An index that has no image is still stored, with a null image,
// and the answer is TRUE; Draw then draws nothing.
BOOL CSprite::ShowIndex(long long index)
{
    if (!m_pImageSet)
        return FALSE;
    int i = index < INT_MIN ? INT_MIN : index > INT_MAX ? INT_MAX : (int)index;
    m_nImageIndex = i;
    m_pImage = m_pImageSet->GetImage(i);
    return TRUE;
}

BOOL CSprite::SetImage(const char* setName, unsigned long index)
{
    CImageMgr* images = m_pKel ? m_pKel->GetImageMgr() : nullptr;
    // A failed lookup leaves the sprite without a set but with its old image and index, so it goes
    // on being drawn while index changes answer FALSE.
    m_pImageSet = images ? images->GetImageSet(setName) : nullptr;
    return ShowIndex((int)index);
}

BOOL CSprite::SetImage(const char* setName)
{
    CImageMgr* images = m_pKel ? m_pKel->GetImageMgr() : nullptr;
    m_pImageSet = images ? images->GetImageSet(setName) : nullptr;
    return m_pImageSet ? ShowIndex(m_pImageSet->GetFirstImageIndex()) : FALSE;
}

BOOL CSprite::SetImage(CImageSet* set, unsigned long index)
{
    if (!set)
        return FALSE;
    m_pImageSet = set;
    return ShowIndex((int)index);
}

BOOL CSprite::SetImage(CImageSet* set)
{
    if (!set)
        return FALSE;
    m_pImageSet = set;
    return ShowIndex(set->GetFirstImageIndex());
}

BOOL CSprite::SetImage(unsigned long index)
{
    // The cast gives back a negative index that the int overload passed through unsigned long, so
    // -1 arrives as -1.
    return ShowIndex((int)index);
}

BOOL CSprite::SetFirstImage()
{
    return m_pImageSet ? ShowIndex(m_pImageSet->GetFirstImageIndex()) : FALSE;
}

BOOL CSprite::SetLastImage()
{
    return m_pImageSet ? ShowIndex(m_pImageSet->GetLastImageIndex()) : FALSE;
}

BOOL CSprite::IncImage()
{
    if (!m_pImageSet)
        return FALSE;
    // Widened so that adding 1 to INT_MAX cannot overflow. An index without an image counts as the
    // end: with images 1 to 4, going on from 4 finds nothing at 5 and returns to 1.
    long long next = (long long)m_nImageIndex + 1;
    if (next > INT_MAX || !m_pImageSet->GetImage((int)next))
        return SetFirstImage();
    return ShowIndex(next);
}

BOOL CSprite::DecImage()
{
    if (!m_pImageSet)
        return FALSE;
    // Only the first index wraps: with images 1 to 4, 1 goes to 4 and 3 goes to 2.
    if (m_nImageIndex == m_pImageSet->GetFirstImageIndex())
        return SetLastImage();
    return ShowIndex((long long)m_nImageIndex - 1);
}

BOOL CSprite::AddImage(int n)
{
    if (!m_pImageSet)
        return FALSE;
    // With images 1 to 4 at index 3, adding 5 lands on 8, where there is no image, so the last one
    // is shown.
    long long next = (long long)m_nImageIndex + n;
    if (next < INT_MIN || next > INT_MAX || !m_pImageSet->GetImage((int)next))
        return SetLastImage();
    return ShowIndex(next);
}

BOOL CSprite::SubImage(int n)
{
    if (!m_pImageSet)
        return FALSE;
    long long next = (long long)m_nImageIndex - n;
    if (next < INT_MIN || next > INT_MAX || !m_pImageSet->GetImage((int)next))
        return SetFirstImage();
    return ShowIndex(next);
}

void CSprite::ClearImage()
{
    m_nSpare = -1;
    m_nImageIndex = -1;
    m_pImage = nullptr;
    m_pImageSet = nullptr;
}

BOOL CSprite::GetRectFromImage(RECT* rect)
{
    if (!m_pImage || !rect)
        return FALSE;
    int hw = m_pImage->GetHalfWidth(), hh = m_pImage->GetHalfHeight();
    int ax = m_pImage->GetAdjX(), ay = m_pImage->GetAdjY();
    // Edges are inclusive, hence the -1 on the right and bottom: half width 16 with adjustment 4
    // gives -12 to 19, which is 32 pixels.
    rect->left = ax - hw;
    rect->top = ay - hh;
    rect->right = hw + ax - 1;
    rect->bottom = hh + ay - 1;
    return TRUE;
}

BOOL CSprite::IsImageRectVisible()
{
    if (!m_pImage)
        return FALSE;
    // Computed in 64 bits so that positions near the int limits do not wrap. With half width 16
    // and a view 640 wide, x from -16 to 655 passes the horizontal test.
    long long hw = m_pImage->GetHalfWidth(), hh = m_pImage->GetHalfHeight();
    long long left = (long long)m_nX - hw, right = (long long)m_nX + hw;
    long long top = (long long)m_nY - hh, bottom = (long long)m_nY + hh;
    // World positions are tested against the main plane's map; the world
    // has no planes, so nothing of it is seen.
    if (IsFlagSet(OBJFLAG_WORLD))
        return FALSE;
    int width = m_pKel ? m_pKel->GetViewWidth() : 0;
    int height = m_pKel ? m_pKel->GetViewHeight() : 0;
    return right >= 0 && left < width && bottom >= 0 && top < height;
}

BOOL CSprite::UnloadCurrentImage()
{
    if (!m_pImageSet || m_nImageIndex == -1)
        return FALSE;
    // Fetched before the removal, which deletes the image; afterwards the pointer is only
    // compared, not followed.
    CImage* gone = m_pImageSet->GetImage(m_nImageIndex);
    BOOL removed = m_pImageSet->RemoveImage(m_nImageIndex);
    if (removed && m_pImage == gone)
        m_pImage = nullptr;
    return removed;
}

void CSprite::ForgetImages(CImageSet* set, CImage* image, BOOL setGoes)
{
    // Asks the image for its owner, so this has to run while the image still exists. The set's
    // images are dropped even when the set itself stays.
    if (m_pImage && (m_pImage == image || (set && m_pImage->GetOwnerSet() == set)))
        m_pImage = nullptr;
    if (set && setGoes && m_pImageSet == set)
    {
        m_pImageSet = nullptr;
        m_nImageIndex = -1;
    }
}

BOOL CSprite::SetAni(const char* name, int runNow)
{
    CAniMgr* anis = m_pKel ? m_pKel->GetAniMgr() : nullptr;
    CAni* ani = anis ? anis->GetAni(name) : nullptr;
    if (!ani)
        return FALSE;
    // Reached only with a program found, so an unknown name leaves the running animation as it is.
    return SetAni(ani, runNow);
}

BOOL CSprite::SetAni(CAni* ani, int runNow)
{
    m_AniProg.SetAni(ani);
    if (runNow)
        UpdateAni();
    return TRUE;
}

int CSprite::UpdateAni()
{
    return m_AniProg.Update(CKelObj::s_timeDelta);
}

int CSprite::UpdateAni(unsigned long ms)
{
    return m_AniProg.Update((DWORD)ms);
}

void CSprite::ForgetAni(CAni* ani)
{
    // The comparison lets a sprite playing some other program carry on.
    if (ani && m_AniProg.GetAni() == ani)
        m_AniProg.ClearAni();
}

// ---------------------------------------------------------------------------
// Dirty-rectangle presentation

void CSprite::Erase(CVirtPage* work, CVirtPage* back)
{
    // Copied even when not valid, so that an area erased in an earlier frame is not shown again.
    m_EraseLoc = m_DrawLoc;
    if (!m_DrawLoc.IsValid())
        return;
    if (work && back)
    {
        // Only what lies on the page is copied back.
        const RECT& d = m_DrawLoc.m_rc;
        // The drawn rectangle has inclusive edges and the copy takes exclusive ones: 10 to 19
        // becomes 10 to 20. Clipping uses the smaller of the two pages, and a sprite wholly
        // outside ends up empty and is skipped.
        RECT rc = {std::max<LONG>(d.left, 0), std::max<LONG>(d.top, 0),
                   std::min<LONG>(d.right + 1, std::min(work->GetWidth(), back->GetWidth())),
                   std::min<LONG>(d.bottom + 1, std::min(work->GetHeight(), back->GetHeight()))};
        if (rc.left < rc.right && rc.top < rc.bottom)
            work->CopyRect(back, &rc);
    }
    // If the sprite is not drawn again this frame, only the erased area is left to show.
    m_DrawLoc.SetNotValid();
}

int CSprite::GetSwapRects(RECT out[2])
{
    const bool now = m_DrawLoc.IsValid(), before = m_EraseLoc.IsValid();
    const RECT& a = m_DrawLoc.m_rc;
    const RECT& b = m_EraseLoc.m_rc;
    if (now && before)
    {
        // Inclusive edges make a shared pixel column count: 0 to 9 and 9 to 20 on the same rows
        // merge into 0 to 20, while 0 to 9 and 10 to 20 stay two rectangles.
        if (a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom)
        {
            out[0] = RECT{std::min(a.left, b.left), std::min(a.top, b.top),
                          std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
            return 1;
        }
        out[0] = a;
        out[1] = b;
        return 2;
    }
    if (now)
        out[0] = a;
    else if (before)
        out[0] = b;
    return now || before ? 1 : 0;
}

void CSprite::Swap(CViewPage* view, CVirtPage* work, CVirtPage*)
{
    RECT rects[2];
    int n = GetSwapRects(rects);
    // The +1 turns inclusive edges into a width and height. A null view shows nothing.
    for (int i = 0; view && i < n; ++i)
        view->ShowRect(work, rects[i].left, rects[i].top, rects[i].right - rects[i].left + 1,
                       rects[i].bottom - rects[i].top + 1);
}

void CSprite::SwapSafe(CViewPage* view, CVirtPage* work, CVirtPage*)
{
    RECT rects[2];
    int n = GetSwapRects(rects);
    for (int i = 0; view && i < n; ++i)
        view->DisplaySafe(
            work, POINT{rects[i].left, rects[i].top},
            SIZE{rects[i].right - rects[i].left + 1, rects[i].bottom - rects[i].top + 1});
}
