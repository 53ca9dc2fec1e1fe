/*
 * Finds, drives, removes and creates sprites of one engine object that lives for the whole run.
 * Calls that act on an id hand a small test or action to ForSprites, which walks the dynamic
 * manager's sprites and counts those the action accepts. Logics run from here are called with
 * removals locked, and removal first marks sprites, then optionally sweeps out everything marked.
 * The makers of flying sprites pass their flight on through numbered data slots of the new
 * sprite's logic, or through a curve object handed to it.
 */
#include "cpp/UtilsSprites.h"

#include <new>

#include "kel32/DynamicMgr.h"
#include "kel32/Image.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Sprite.h"
#include "lib/VekFuncs/VekFuncSimpProjectileYFlip.h"

namespace
{

// The engine the game and its tools run, made in place before main and never
// destroyed.
union KelStore
{
    // A union neither builds nor destroys such a member by itself, so placement new builds the
    // engine here, and the empty destructor below leaves it intact while other static objects end.
    KelStore() { new (&kel) CKel; }
    ~KelStore() {}
    CKel kel;
};
KelStore s_KelStore;

} // namespace

CKel& g_Kel = s_KelStore.kel;

CPageMgr* Utils_KelPageMgr()
{
    return g_Kel.IsValid() ? g_Kel.GetPageMgr() : nullptr;
}

CDynamicMgr* Utils_KelDynamicMgr()
{
    return g_Kel.IsValid() ? g_Kel.GetDynamicMgr() : nullptr;
}

CFixedMgr* Utils_KelFixedMgr()
{
    return g_Kel.IsValid() ? g_Kel.GetFixedMgr() : nullptr;
}

CImageMgr* Utils_KelImageMgr()
{
    return g_Kel.IsValid() ? g_Kel.GetImageMgr() : nullptr;
}

CLogicMgr* Utils_KelLogicMgr()
{
    return g_Kel.IsValid() ? g_Kel.GetLogicMgr() : nullptr;
}

CSoundMgr* Utils_KelSoundMgr()
{
    return g_Kel.IsValid() ? g_Kel.GetSoundMgr() : nullptr;
}

CAniMgr* Utils_KelAniMgr()
{
    return g_Kel.IsValid() ? g_Kel.GetAniMgr() : nullptr;
}

CDirectDrawMgr* Utils_KelDirectDrawMgr()
{
    return g_Kel.IsValid() ? g_Kel.GetDirectDrawMgr() : nullptr;
}

namespace
{

// Unlike Utils_KelDynamicMgr this does not ask whether the engine is valid; callers here test the
// result for null or check IsValid themselves.
CDynamicMgr* Mgr()
{
    return g_Kel.GetDynamicMgr();
}

// A sprite without a logic is in no state, so this is false for it whatever state is asked for.
bool InState(CSprite* s, uint32_t state)
{
    return s->GetLogic() && s->GetLogic()->GetState() == state;
}

// Calls fn on every listed sprite with an id from low to high, in walk
// order; the walk survives whatever fn does. Returns how often fn was true.
template <class Fn>
int ForSprites(uint32_t low, uint32_t high, Fn fn)
{
    CDynamicMgr* mgr = Mgr();
    if (!mgr)
        return 0;
    int n = 0;
    CDynamicWalk walk(mgr, true);
    while (CDynamic* obj = walk.Next())
    {
        CSprite* s = static_cast<CSprite*>(obj);
        // Both ends of the range count. The id tests come first, so fn is not run on sprites
        // outside the range and may have side effects.
        if (s->GetID() >= low && s->GetID() <= high && fn(s))
            ++n;
    }
    return n;
}

template <class Fn>
int ForID(uint32_t id, Fn fn)
{
    return ForSprites(id, id, fn);
}

// The sweep takes out every flagged sprite, including ones flagged earlier by other code, while
// the returned count covers just the caller's own.
int FinishRemoval(int n, bool bNow)
{
    if (bNow && Mgr())
        Mgr()->RemoveAllFlagged();
    return n;
}

// A null name or a set the image manager does not hold leaves the sprite's image as it was instead
// of asking for a missing set.
void SetImage(CSprite* s, const char* pSetName, int nIndex)
{
    if (pSetName && g_Kel.GetImageMgr() && g_Kel.GetImageMgr()->GetImageSet(pSetName))
        s->SetImage(pSetName, (unsigned long)nIndex);
}

} // namespace

int Utils_GetNumSpritesWithID(uint32_t id)
{
    return ForID(id, [](CSprite*) { return true; });
}

int Utils_GetNumSpritesWithIDAndLogicState(uint32_t id, uint32_t state)
{
    return ForID(id, [state](CSprite* s) { return InState(s, state); });
}

bool Utils_ExistSpriteID(uint32_t id)
{
    return Mgr() && Mgr()->ExistSpriteID(id);
}

bool Utils_ExistSpriteIDRange(uint32_t low, uint32_t high)
{
    // A reversed range is answered without a walk.
    return low <= high && ForSprites(low, high, [](CSprite*) { return true; }) > 0;
}

bool Utils_ExistSpriteWithIDAndLogicState(uint32_t id, uint32_t state)
{
    return Utils_GetSpriteWithIDAndLogicState(id, state) != nullptr;
}

CSprite* Utils_GetSpriteWithIDAndLogicState(uint32_t id, uint32_t state)
{
    CSprite* found = nullptr;
    ForID(id,
          [&](CSprite* s)
          {
              // Returning false does not stop the walk, so the test on found is what keeps the
              // first match from being replaced by a later one.
              if (!found && InState(s, state))
                  found = s;
              return false;
          });
    return found;
}

// Lends the logic another state for a single call. The return value says that the logic was run,
// not what it answered.
int Utils_SendStateToSprite(CSprite* sprite, uint32_t state)
{
    if (!sprite || !sprite->GetLogic())
        return 0;
    CLogic* logic = sprite->GetLogic();
    DWORD saved = logic->GetState();
    logic->SetState(state);
    // Removals the logic makes wait until it returns.
    CDynamicMgr* mgr = Mgr();
    if (mgr)
        mgr->LockRemovals();
    logic->Call(sprite);
    // The old state goes back while removals are still locked, because the logic may be gone once
    // they are released. A state the logic set for itself during the call is overwritten here.
    logic->SetState(saved);
    if (mgr)
        mgr->UnlockRemovals();
    return 1;
}

int Utils_SendStateToSpriteID(uint32_t id, uint32_t state)
{
    return ForID(id, [state](CSprite* s) { return Utils_SendStateToSprite(s, state) > 0; });
}

CSprite* Utils_SendStateToSpriteBrand(uint32_t brand, uint32_t state)
{
    CSprite* s = Mgr() ? Mgr()->GetSpriteFromBrand(brand) : nullptr;
    if (s)
        Utils_SendStateToSprite(s, state);
    return s;
}

// Changes the state for good and does not run the logic, in contrast to Utils_SendStateToSpriteID.
// Sprites without a logic are skipped and not counted.
int Utils_SetStateForSpriteID(uint32_t id, uint32_t state)
{
    return ForID(id,
                 [state](CSprite* s)
                 {
                     if (!s->GetLogic())
                         return false;
                     s->GetLogic()->SetState(state);
                     return true;
                 });
}

int Utils_SetStateForSpriteIDIfNotState(uint32_t id, uint32_t state, uint32_t unlessState)
{
    return ForID(id,
                 [=](CSprite* s)
                 {
                     // A logic already in unlessState keeps it, which protects a state that must
                     // not be interrupted; such sprites are left out of the count.
                     if (!s->GetLogic() || s->GetLogic()->GetState() == unlessState)
                         return false;
                     s->GetLogic()->SetState(state);
                     return true;
                 });
}

// Runs the logic in its current state, with removals held back until the call has returned so that
// the sprite and its logic outlive it.
int Utils_UpdateSpriteLogicFunction(CSprite* sprite)
{
    if (!sprite || !sprite->GetLogic())
        return 0;
    CDynamicMgr* mgr = Mgr();
    if (mgr)
        mgr->LockRemovals();
    int r = sprite->GetLogic()->Call(sprite);
    if (mgr)
        mgr->UnlockRemovals();
    return r;
}

int Utils_UpdateSpriteLogicFunctionForID(uint32_t id)
{
    return ForID(id,
                 [](CSprite* s)
                 {
                     Utils_UpdateSpriteLogicFunction(s);
                     // True even for a sprite without a logic, so the result counts sprites and
                     // not logic calls.
                     return true;
                 });
}

int Utils_RemoveSpriteID(uint32_t id, bool bNow)
{
    if (!g_Kel.IsValid())
        return 0;
    // The argument is evaluated first, so the whole walk has marked its sprites before
    // FinishRemoval sweeps. A sprite whose Remove gives null is not counted.
    return FinishRemoval(ForID(id, [](CSprite* s) { return s->Remove() != nullptr; }), bNow);
}

int Utils_RemoveSpriteBrand(uint32_t brand, bool bNow)
{
    if (!g_Kel.IsValid())
        return 0;
    CSprite* s = Mgr()->GetSpriteFromBrand(brand);
    if (!s)
        return 0;
    s->Remove();
    return FinishRemoval(1, bNow);
}

int Utils_RemoveSpritesWithIDAndLogicState(uint32_t id, uint32_t state, bool bNow)
{
    if (!g_Kel.IsValid())
        return 0;
    return FinishRemoval(ForID(id,
                               [state](CSprite* s)
                               {
                                   if (!InState(s, state))
                                       return false;
                                   s->Remove();
                                   return true;
                               }),
                         bNow);
}

// Sprites without a logic are removed too, since InState is false for them.
int Utils_RemoveSpritesWithIDAndNotLogicState(uint32_t id, uint32_t state, bool bNow)
{
    if (!g_Kel.IsValid())
        return 0;
    return FinishRemoval(ForID(id,
                               [state](CSprite* s)
                               {
                                   if (InState(s, state))
                                       return false;
                                   s->Remove();
                                   return true;
                               }),
                         bNow);
}

bool Utils_IsPointInSprite(CSprite* sprite, int x, int y, int nMarginX, int nMarginY)
{
    CImage* image = sprite ? sprite->GetImage() : nullptr;
    if (!image)
        return false;
    RECT rc;
    image->GetRect(&rc);
    // Moves the image's rectangle so that the middle of the image falls on the sprite's position.
    // With an image 40 wide, a rectangle from 0 to 40, a sprite at x 100 and a margin of 5, dx is
    // 80 and x from 75 to 125 hits, both edges included.
    int dx = sprite->GetX() - image->GetWidth() / 2, dy = sprite->GetY() - image->GetHeight() / 2;
    rc.left += dx - nMarginX;
    rc.right += dx + nMarginX;
    rc.top += dy - nMarginY;
    rc.bottom += dy + nMarginY;
    return x >= rc.left && x <= rc.right && y >= rc.top && y <= rc.bottom;
}

CSprite* Utils_AddDirectFlyingAlphaSprite(int x, int y, int x2, int y2, int z, int nStart, int nEnd,
                                          const char* pSetName, int nIndex, int nAlpha, bool bStep,
                                          int nUser1, int nUser2)
{
    CSprite* s =
        Mgr() ? Mgr()->AddSprite(UTILS_FLYING_SPRITE_ID, x, y, z, "DirectFlyingObjectLogic", 0)
              : nullptr;
    // A sprite that came without a logic is still returned, with no flight data and no image set
    // by this call.
    if (!s || !s->GetLogic())
        return s;
    CLogic* l = s->GetLogic();
    l->m_aData[15] = nUser1;
    l->m_aData[16] = nUser2;
    l->m_aData[66] = nStart;
    l->m_aData[67] = nEnd;
    // The slots pair by axis: 1 and 2 hold the start and end x, 3 and 4 the start and end y.
    l->m_aData[1] = x;
    l->m_aData[3] = y;
    l->m_aData[2] = x2;
    l->m_aData[4] = y2;
    SetImage(s, pSetName, nIndex);
    // An alpha of 0 means no alpha drawing here, not an invisible sprite. Other values are cut to
    // a byte, so 300 would become 44.
    if (nAlpha)
    {
        s->SetDrawFlag(DRAWFLAG_ALPHA);
        s->SetAlphaValue((BYTE)nAlpha);
    }
    l->m_aData[28] = 0;
    l->m_aData[27] = bStep ? 1 : 0;
    return s;
}

namespace
{

// A sprite on a new projectile curve; the curve goes to the logic, which is
// told of the removal so that it can delete it.
CSprite* AddCurveSprite(int x, int y, int x2, int y2, int z, int nApexY, int nStartTime,
                        int nEndTime, const char* pSetName, int nIndex, int nUser1, int nUser2)
{
    if (!Mgr())
        return nullptr;
    CVekFuncSimpProjectileYFlip* curve = new CVekFuncSimpProjectileYFlip;
    // The curve's clock begins 50 after nStartTime, while its duration is the full nEndTime -
    // nStartTime.
    curve->Init_g(768, nStartTime + 50, x, y, x2, y2, nEndTime - nStartTime, nApexY, true, true);
    int px = x, py = y;
    // The sprite is created where the curve stands at nStartTime; px and py begin at the start
    // point.
    curve->GetPos(nStartTime, px, py);
    CSprite* s = Mgr()->AddSprite(UTILS_FLYING_SPRITE_ID, px, py, z, "FlyingObjectLogic",
                                  OBJFLAG_REMOVENOTIFY);
    // No logic has taken the curve yet, so it must be deleted here, and a sprite without a logic
    // is removed instead of being handed out.
    if (!s || !s->GetLogic())
    {
        delete curve;
        if (s)
            s->Remove();
        return nullptr;
    }
    CLogic* l = s->GetLogic();
    // From here the logic owns the curve, so this function must not delete it any more.
    l->m_pData1 = curve;
    l->m_aData[15] = nUser1;
    l->m_aData[16] = nUser2;
    SetImage(s, pSetName, nIndex);
    return s;
}

} // namespace

CSprite* Utils_AddFlyingAlphaSprite(int x, int y, int x2, int y2, int z, int nApexY, int nStartTime,
                                    int nEndTime, const char* pSetName, int nIndex, int nAlpha,
                                    int nUser1, int nUser2)
{
    CSprite* s = AddCurveSprite(x, y, x2, y2, z, nApexY, nStartTime, nEndTime, pSetName, nIndex,
                                nUser1, nUser2);
    if (s)
    {
        // The alpha flag is set even for an alpha of 0, unlike in
        // Utils_AddDirectFlyingAlphaSprite.
        s->SetDrawFlag(DRAWFLAG_ALPHA);
        s->SetAlphaValue((BYTE)nAlpha);
    }
    return s;
}

CSprite* Utils_AddFlyingSprite(int x, int y, int x2, int y2, int z, int nApexY, int nStartTime,
                               int nEndTime, const char* pSetName, int nIndex, int nUser1,
                               int nUser2, bool bFlag1, bool bFlag2, bool bFlag3)
{
    CSprite* s = AddCurveSprite(x, y, x2, y2, z, nApexY, nStartTime, nEndTime, pSetName, nIndex,
                                nUser1, nUser2);
    if (s)
    {
        // Needs no null test, because AddCurveSprite returns only sprites that have a logic.
        CLogic* l = s->GetLogic();
        l->m_aData[66] = nStartTime;
        l->m_aData[67] = nEndTime;
        l->m_aData[17] = bFlag1 ? 1 : 0;
        l->m_aData[18] = bFlag2 ? 1 : 0;
        l->m_aData[19] = bFlag3 ? 1 : 0;
    }
    return s;
}
