// CAni::Init with the input as an ANI item (sounds named A, B and C known),
// then the program played on a sprite over a set of images 0 to 4: a few
// hundred updates of varied steps, once plainly and once mirrored with a
// delay factor.
#include "MacUtils/DDraw/DDrawBackend.h"
#include "kel32/Ani.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/LogicMgr.h"
#include "kel32/PageMgr.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "platform/window/PlatInput.h"
#include "tests/support/KelStart.h"

#include <cstdint>
#include <vector>

namespace
{

int NoLogic(CDynamic*)
{
    return 0;
}

struct FuzzEngine
{
    CKel kel;
    CSprite* sprite = nullptr;

    FuzzEngine()
    {
        tvtest::StartEngine(kel, 32, 24, 0);
        kel.GetLogicMgr()->AddLogic(&NoLogic, "NoLogic", 0);
        WAVEFORMATEX format = {WAVE_FORMAT_PCM, 1, 22050, 44100, 2, 16, 0};
        for (const char* name : {"A", "B", "C"})
            kel.GetSoundMgr()->AddSound(name, &format, 64, 0);
        for (int i = 0; i < 5; ++i)
            kel.GetImageMgr()->AddImage(2, 2, "F", i, 0);
        sprite = kel.GetDynamicMgr()->AddSprite(1, 16, 12, 0, "NoLogic", 0);
        CAniCmd::SeedRandom(1);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzEngine* s_engine = new FuzzEngine;
    std::vector<unsigned char> copy(data, data + size);
    CAni ani;
    if (!ani.Init(s_engine->kel.GetSoundMgr(), copy.empty() ? nullptr : copy.data(),
                  (unsigned long)copy.size(), 0))
        return 0;
    CSprite* sprite = s_engine->sprite;
    CPageMgr* pages = s_engine->kel.GetPageMgr();
    for (int pass = 0; pass < 2; ++pass)
    {
        sprite->SetImage("F", 0ul);
        sprite->SetX(16);
        sprite->SetY(12);
        sprite->SetDrawFlags(pass ? DRAWFLAG_MIRROR : 0);
        sprite->SetAni(&ani, pass);
        if (pass)
            sprite->GetAniProg().SetTimeDelayAdjust(0.5f);
        for (int i = 0; i < 300; ++i)
        {
            sprite->UpdateAni((unsigned long)((i * 37) % 120));
            sprite->Draw(pages->GetWorkPage());
        }
    }
    sprite->ClearAni();
    return 0;
}
