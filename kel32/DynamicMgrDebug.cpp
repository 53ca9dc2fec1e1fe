// The object manager's debugging aids: collision rectangles, positions,
// image kinds and z values drawn onto the work page by the manager's flags.
#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/WorldMgr.h"
#include "kel32/libs/DDrawMgr/DirectSurf.h"

namespace
{

// A world rectangle onto the page through the main plane (both corners).
RECT ToLocal(CWorldMgr* world, RECT rc)
{
    // Without a world manager or a main plane the rectangle comes back unchanged. The corners are
    // converted one by one, so a rectangle of no size, which stands for a point, works too.
    if (world && world->GetMainPlane())
    {
        int l = rc.left, t = rc.top, r = rc.right, b = rc.bottom;
        world->WorldToLocal(&l, &t);
        world->WorldToLocal(&r, &b);
        rc = RECT{l, t, r, b};
    }
    return rc;
}

} // namespace

// Walks the live objects once and lets the flag of each marker decide whether it is drawn, so with
// none of the flags set the page stays as it is.
void CDynamicMgr::DrawDebugRects()
{
    CPageMgr* pages = m_pKel ? m_pKel->GetPageMgr() : nullptr;
    CVirtPage* work = pages ? pages->GetWorkPage() : nullptr;
    if (!work)
        return;
    CWorldMgr* world = m_pKel->GetWorldMgr();
    CDynamicWalk walk(this);
    while (CDynamic* obj = walk.Next())
    {
        const struct
        {
            DWORD flag;
            const RECT& rect;
        } kinds[] = {{DEBUGFLAG_HITRECTS, obj->GetHitRect()},
                     {DEBUGFLAG_ATTACKRECTS, obj->GetAttackRect()},
                     {DEBUGFLAG_BUMPRECTS, obj->GetBumpRect()}};
        for (const auto& k : kinds)
        {
            // KEL_UNSET in left marks a rectangle as not set; its other sides are not looked at.
            if (!IsFlagSet(k.flag) || k.rect.left == KEL_UNSET)
                continue;
            RECT rc;
            obj->PositionRect(k.rect, &rc);
            rc = ToLocal(world, rc);
            work->DrawRect(&rc, 255);
        }
        if (IsFlagSet(DEBUGFLAG_CROSSHAIRS) && obj->GetX() != KEL_UNSET)
        {
            RECT at = ToLocal(world, RECT{obj->GetX(), obj->GetY(), obj->GetX(), obj->GetY()});
            work->DrawCrossHair(at.left, at.top);
        }
        if (IsFlagSet(DEBUGFLAG_IMAGEKINDS) && obj->GetType() == KELTYPE_SPRITE)
        {
            CSprite* sprite = static_cast<CSprite*>(obj);
            CImage* image = sprite->GetImage();
            // This moves on to the next object, so a marker added below this block would be
            // skipped for sprites without an image.
            if (!image)
                continue;
            CDirectSurf* surf = image->GetSurface();
            // RLE is asked first because such an image holds no surface; the other kinds need
            // surf, which may be null.
            const char* label = image->IsRle()                   ? "RLE"
                                : surf && surf->IsVideoMemory()  ? "VID"
                                : surf && surf->IsSystemMemory() ? "SYS"
                                                                 : "???";
            RECT rc = ToLocal(
                world, RECT{obj->GetX() - 32, obj->GetY() + 8, obj->GetX() + 32, obj->GetY() + 32});
            work->DrawString(&rc, label);
        }
    }
}

void CDynamicMgr::DrawDebugZs()
{
    CPageMgr* pages = m_pKel ? m_pKel->GetPageMgr() : nullptr;
    CVirtPage* work = pages ? pages->GetWorkPage() : nullptr;
    if (!work || !IsFlagSet(DEBUGFLAG_ZS))
        return;
    CWorldMgr* world = m_pKel->GetWorldMgr();
    CDynamicWalk walk(this);
    while (CDynamic* obj = walk.Next())
    {
        // For an object at (100, 50) this box runs from (68, 42) to (132, 58). The image kind's
        // box in DrawDebugRects starts at 58, so both texts can be shown together.
        RECT rc = ToLocal(
            world, RECT{obj->GetX() - 32, obj->GetY() - 8, obj->GetX() + 32, obj->GetY() + 8});
        work->DrawValue(&rc, obj->GetZ());
    }
}
