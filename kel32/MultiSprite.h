// One dynamic object standing for a group of child sprites: listed once at
// its own z, it draws its children in insertion order and runs their
// logics when its own logic asks. The children are not listed with the
// manager, so its lookups never see them.
#pragma once

#include "kel32/Sprite.h"

class CMultiSprite : public CSprite
{
public:
    CMultiSprite(CKel* engine, DWORD id, DWORD flags);
    ~CMultiSprite() override;

    BOOL IsValid() override;
    void Term() override;
    int GetType() override { return KELTYPE_MULTISPRITE; }
    using CSprite::Init;
    // Deletes the children, then the dynamic object's start (no picture
    // and no animation of its own).
    BOOL Init(int x, int y, int z, CLogic* logic) override;
    void Draw(CVirtPage* work) override;
    void Erase(CVirtPage* work, CVirtPage* back) override;
    void Swap(CViewPage* view, CVirtPage* work, CVirtPage* back) override;
    void SwapSafe(CViewPage* view, CVirtPage* work, CVirtPage* back) override;

    // The multi-sprite owns the child from then on; false for null or a
    // sprite listed elsewhere.
    BOOL AddSprite(CSprite* child);
    CSprite* AddSprite(DWORD id, int x, int y, int z, CLogic* logic, DWORD flags);
    CSprite* AddSprite(DWORD id, int x, int y, int z, const char* logicName, DWORD flags);
    // Unlinks a child (not deleted; the caller owns it again) and clears
    // its position; false for one that is not a child.
    BOOL RemoveSprite(CSprite* child);
    void RemoveAllSprites();
    // Every child's logic once, in order; the number of children.
    int UpdateSpriteLogics();

    CSprite* GetFirstSprite();
    CSprite* GetNextSprite();
    int GetNumSprites() const { return m_Children.GetCount(); }

    void ForgetImages(CImageSet* set, CImage* image, BOOL setGoes) override;
    void ForgetAni(CAni* ani) override;

private:
    template <class Fn>
    void ForEachChild(Fn fn);

    CDynamicList m_Children;
    KELPOS m_posWalk;
};
