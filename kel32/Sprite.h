// A dynamic object drawn from an image set. Images, animations and sounds
// attach here; until then a sprite draws nothing.
#pragma once

#include "kel32/Dynamic.h"

class CSprite : public CDynamic
{
public:
    CSprite(CKel* engine, DWORD id, DWORD flags) : CDynamic(engine, id, flags) {}

    int GetType() override { return KELTYPE_SPRITE; }
    using CDynamic::Init;
    BOOL Init(int x, int y, int z, CLogic* logic) override
    {
        return CDynamic::Init(x, y, z, logic);
    }

    void Draw(CVirtPage* work) override {}
    void Erase(CVirtPage* work, CVirtPage* back) override {}
    void Swap(CViewPage* view, CVirtPage* work, CVirtPage* back) override {}
    void SwapSafe(CViewPage* view, CVirtPage* work, CVirtPage* back) override {}
};

// A caller-built sprite kind inserted with CDynamicMgr::AddCustomSprite.
class CCustomSprite : public CSprite
{
public:
    CCustomSprite(CKel* engine, DWORD id, DWORD flags) : CSprite(engine, id, flags) {}

    int GetType() override { return KELTYPE_CUSTOMSPRITE; }
};
