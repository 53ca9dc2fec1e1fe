#include "tools/tvtool/GameFront.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cpp/UtilsSprites.h"
#include "game/GlobeMgr.h"
#include "game/GlobeState.h"
#include "game/LevelMgr.h"
#include "game/User.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInputScript.h"

namespace
{

typedef plat::InputScript::Args Args;
const unsigned* s_pTick = nullptr;

unsigned Tick()
{
    return s_pTick ? *s_pTick : 0;
}

bool Refuse(std::string* pError, const char* pUsage)
{
    *pError = pUsage;
    return false;
}

CSprite* Sprite(DWORD dwId)
{
    CDynamicMgr* pMgr = g_Kel.IsValid() ? g_Kel.GetDynamicMgr() : nullptr;
    return pMgr ? pMgr->GetSpriteFromID(dwId) : nullptr;
}

void PrintSprite(const char* pWhat, CSprite* p)
{
    const unsigned t = Tick(), ms = (unsigned)g_dwGameTime;
    if (!p)
    {
        std::printf("%u @%u globe %s none\n", t, ms, pWhat);
        return;
    }
    std::printf("%u @%u globe %s at %d,%d set %s frame %d%s\n", t, ms, pWhat, p->GetX(), p->GetY(),
                p->GetImageSet() ? p->GetImageSet()->GetName() : "-", p->GetImageIndex(),
                (p->GetDrawFlags() & DRAWFLAG_HIDDEN) ? " hidden" : "");
}

void PrintGlobe()
{
    const unsigned t = Tick(), ms = (unsigned)g_dwGameTime;
    CGlobeState* pState = CGlobeState::GetCurrent();
    if (!pState)
    {
        std::printf("%u @%u globe not up\n", t, ms);
        return;
    }
    std::printf("%u @%u globe substate %d step %d level %d current %d select %d drop %d "
                "reminder %d\n",
                t, ms, CGlobeState::GetSubState(), pState->GetStep(), g_nLevel,
                g_GlobeMgr.GetCurLevel(), g_GlobeMgr.IsSelectLevel() ? 1 : 0,
                g_GlobeMgr.GetDropPin() ? 1 : 0, pState->IsReminderOn() ? 1 : 0);
    CVekGuiMgr& gui = CGlobeState::GetGuiMgr();
    for (CVekGuiCtrl* p = gui.GetFirstControl(); p; p = gui.GetNextControl())
    {
        auto* pButton = dynamic_cast<CVekGuiKel32SpriteButtonCtrl*>(p);
        CImageSet* pSet = pButton ? pButton->GetImageSet() : nullptr;
        CDynamic* pSprite = pButton ? pButton->GetSprite() : nullptr;
        std::printf("%u @%u globe button %d at %d,%d set %s%s%s\n", t, ms, p->GetID(),
                    pSprite ? pSprite->GetX() : p->GetCenterX(),
                    pSprite ? pSprite->GetY() : p->GetCenterY(), pSet ? pSet->GetName() : "-",
                    p->IsDisabled() ? " disabled" : "", p->IsFlashing() ? " flashing" : "");
    }
    CDynamicMgr* pMgr = g_Kel.IsValid() ? g_Kel.GetDynamicMgr() : nullptr;
    for (int i = 0; pMgr && i < GLOBE_MAX_PINS; i++)
    {
        CSprite* p = g_GlobeMgr.GetPinBrand(i) ? pMgr->GetSpriteFromBrand(g_GlobeMgr.GetPinBrand(i))
                                               : nullptr;
        if (!p)
            continue;
        char szWhat[48];
        std::snprintf(szWhat, sizeof(szWhat), "pin %d drop %ld", i,
                      p->GetLogic() ? (long)p->GetLogic()->m_aData[0] : -1L);
        PrintSprite(szWhat, p);
    }
    PrintSprite("marker", Sprite(GLOBE_MARKER_ID));
    PrintSprite("data", Sprite(GLOBE_DATA_ID));
    PrintSprite("award", Sprite(GLOBE_AWARD_ID));
}

bool GlobeVerb(const Args& a, bool bRun, std::string* pError, void*)
{
    long n = 0;
    char* pEnd = nullptr;
    if (a.size() == 2 && a[0] == "substate")
        n = std::strtol(a[1].c_str(), &pEnd, 10);
    const bool bSub = a.size() == 2 && a[0] == "substate" && !a[1].empty() && !*pEnd && n >= 0 &&
                      n <= GLOBESUB_FINISHEDGAMEPERFECT;
    const bool bOne = a.size() == 1 && (a[0] == "print" || a[0] == "select");
    if (!bSub && !bOne)
        return Refuse(pError, "globe takes print|select|substate N (0 to 6)");
    if (!bRun)
        return true;
    if (bOne && a[0] == "select")
        g_User.SetGlobeSelectLevel(true);
    else if (!bSub)
        PrintGlobe();
    else if (CGlobeState::GetCurrent())
        CGlobeState::StartSubState((int)n);
    else
        std::printf("%u @%u globe not up\n", Tick(), (unsigned)g_dwGameTime);
    return true;
}

} // namespace

void GameFront_AddVerbs(plat::InputScript& script, const unsigned* pTick)
{
    s_pTick = pTick;
    script.AddVerb("globe", GlobeVerb, nullptr);
}
