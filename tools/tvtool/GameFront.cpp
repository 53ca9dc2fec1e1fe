/*
 * Adds the globe and shire verbs to an input script. Each handler checks its words first and acts
 * when bRun is set, so a script can be checked without touching the game. The printing verbs read
 * the current state object, the managers, the GUI and the sprites; the others set a flag or start
 * a substate. The printed lines begin with the tick, read through a pointer that
 * GameFront_AddVerbs stores, and the game time.
 */
#include "tools/tvtool/GameFront.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "cpp/UtilsSprites.h"
#include "game/front/GlobeMgr.h"
#include "game/front/GlobeState.h"
#include "game/levels/LevelMgr.h"
#include "game/front/ShireMgr.h"
#include "game/front/ShireState.h"
#include "game/talk/SignMgr.h"
#include "game/levels/User.h"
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
// Borrowed from the caller, so the counter must stay alive as long as the verbs can run.
const unsigned* s_pTick = nullptr;

unsigned Tick()
{
    // Lines show tick 0 while no counter has been set.
    return s_pTick ? *s_pTick : 0;
}

// Returns false in every case, so a handler can store the usage text and refuse in one statement.
bool Refuse(std::string* pError, const char* pUsage)
{
    *pError = pUsage;
    return false;
}

CSprite* Sprite(DWORD dwId)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    // No manager and no such sprite both give null, which PrintSprite reports as "none".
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
    // A sprite without an image set prints "-" as its set, so the line keeps its form.
    std::printf("%u @%u globe %s at %d,%d set %s frame %d%s\n", t, ms, pWhat, p->GetX(), p->GetY(),
                p->GetImageSet() ? p->GetImageSet()->GetName() : "-", p->GetImageIndex(),
                (p->GetDrawFlags() & DRAWFLAG_HIDDEN) ? " hidden" : "");
}

void PrintGlobe()
{
    const unsigned t = Tick(), ms = (unsigned)g_dwGameTime;
    // With no globe state current there is nothing to read, so one line says so and the rest is
    // skipped.
    CGlobeState* pState = CGlobeState::GetCurrent();
    if (!pState)
    {
        std::printf("%u @%u globe not up\n", t, ms);
        return;
    }
    std::printf("%u @%u globe substate %d step %d level %d current %d select %d drop %d "
                "reminder %d\n",
                t, ms, CGlobeState::GetSubState(), pState->GetStep(), g_Level.Chosen.nLevel,
                g_GlobeMgr.GetCurLevel(), g_GlobeMgr.IsSelectLevel() ? 1 : 0,
                g_GlobeMgr.GetDropPin() ? 1 : 0, pState->IsReminderOn() ? 1 : 0);
    CVekGuiMgr& gui = CGlobeState::GetGuiMgr();
    for (CVekGuiCtrl* p = gui.GetFirstControl(); p; p = gui.GetNextControl())
    {
        // Controls of other kinds are listed too: the cast gives null, the position falls back to
        // the control's centre and the set prints as "-".
        auto* pButton = dynamic_cast<CVekGuiKel32SpriteButtonCtrl*>(p);
        CImageSet* pSet = pButton ? pButton->GetImageSet() : nullptr;
        CDynamic* pSprite = pButton ? pButton->GetSprite() : nullptr;
        std::printf("%u @%u globe button %d at %d,%d set %s%s%s\n", t, ms, p->GetID(),
                    pSprite ? pSprite->GetX() : p->GetCenterX(),
                    pSprite ? pSprite->GetY() : p->GetCenterY(), pSet ? pSet->GetName() : "-",
                    p->IsDisabled() ? " disabled" : "", p->IsFlashing() ? " flashing" : "");
    }
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    // The manager is tested in the loop condition, so without one no pin is looked up.
    for (int i = 0; pMgr && i < GLOBE_MAX_PINS; i++)
    {
        // A pin brand of 0 counts as no pin. A brand whose sprite is gone gives null as well, and
        // both are skipped below.
        CSprite* p = g_GlobeMgr.GetPinBrand(i) ? pMgr->GetSpriteFromBrand(g_GlobeMgr.GetPinBrand(i))
                                               : nullptr;
        if (!p)
            continue;
        // Large enough for the longest text: 10 fixed characters, up to 11 for the int and 20 for
        // the long, with the closing zero 42 of the 48.
        char szWhat[48];
        // The drop number is the first data value of the sprite's logic, or -1 when the pin has no
        // logic.
        std::snprintf(szWhat, sizeof(szWhat), "pin %d drop %ld", i,
                      p->GetLogic() ? (long)p->GetLogic()->m_aData[0] : -1L);
        PrintSprite(szWhat, p);
    }
    // These three have fixed ids and are printed even when absent, as "none", unlike the pins.
    PrintSprite("marker", Sprite(GLOBE_MARKER_ID));
    PrintSprite("data", Sprite(GLOBE_DATA_ID));
    PrintSprite("award", Sprite(GLOBE_AWARD_ID));
}

bool GlobeVerb(const Args& a, bool bRun, std::string* pError, void*)
{
    long n = 0;
    // pEnd stays null unless the two-word substate form is given. The test below repeats those
    // conditions before it reads *pEnd, and that order must be kept.
    char* pEnd = nullptr;
    if (a.size() == 2 && a[0] == "substate")
        n = std::strtol(a[1].c_str(), &pEnd, 10);
    // "substate 4" passes; "substate 4x" fails at the leftover character, an empty word at its own
    // test, and numbers below 0 or above the last substate at the range check.
    const bool bSub = a.size() == 2 && a[0] == "substate" && !a[1].empty() && !*pEnd && n >= 0 &&
                      n <= GLOBESUB_FINISHEDGAMEPERFECT;
    const bool bOne = a.size() == 1 && (a[0] == "print" || a[0] == "select");
    if (!bSub && !bOne)
        return Refuse(pError, "globe takes print|select|substate N (0 to 6)");
    // A call without bRun ends here: the words were fine and nothing in the game has changed.
    if (!bRun)
        return true;
    // Select works on the user record, so it needs no globe on screen. Starting a substate needs a
    // current globe state, and without one the verb prints a line and still succeeds.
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

// Counts the sprites with the rain id. With bSheep false the sheep are included, so the sheep
// number PrintShire prints is a part of its drops number and not an addition to it.
int CountRain(bool bSheep)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!pMgr)
        return 0;
    int n = 0;
    CDynamicWalk walk(pMgr, true);
    while (CDynamic* p = walk.Next())
    {
        auto* pSprite = dynamic_cast<CSprite*>(p);
        // An object flagged for removal can still be in the list during the walk, so it is left
        // out of the count.
        if (!pSprite || p->GetID() != SHIRE_RAIN_ID || p->IsFlagSet(OBJFLAG_REMOVE))
            continue;
        // The image set is tested before its name is compared, as a sprite may have none.
        const bool bIsSheep =
            pSprite->GetImageSet() &&
            std::strcmp(pSprite->GetImageSet()->GetName(), "SHIRE_SPRITES_ANISHEEP") == 0;
        if (!bSheep || bIsSheep)
            n++;
    }
    return n;
}

void PrintShire()
{
    const unsigned t = Tick(), ms = (unsigned)g_dwGameTime;
    CShireState* pState = CShireState::GetCurrent();
    // The shire's figures come from its current state, so without one a single line is printed.
    if (!pState)
    {
        std::printf("%u @%u shire not up\n", t, ms);
        return;
    }
    std::printf("%u @%u shire substate %d step %d line %d reminder %d captions %d keys %d "
                "visit %d drops %d sheep %d sign %d\n",
                t, ms, CShireState::GetSubState(), pState->GetStep(), pState->GetIntroLine(),
                pState->IsReminderOn() ? 1 : 0, pState->IsCaptionsOn() ? 1 : 0,
                CShireState::GetKeysTyped(), g_User.GetLastShireVisit(), CountRain(false),
                CountRain(true), g_SignMgr.IsSignActive() ? 1 : 0);
    // Hidden comes from the state class and disabled from the control itself, so both words can
    // appear on the line. Without such a control the line is left out.
    if (CVekGuiCtrl* p = CShireState::GetVekGui().GetControlFromID(SHIRECMD_PLAY))
        std::printf("%u @%u shire button %d%s%s\n", t, ms, p->GetID(),
                    p->IsDisabled() ? " disabled" : "",
                    CShireState::IsPlayButtonHidden() ? " hidden" : "");
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    // A caption brand of 0 means no caption; the line below is printed when the brand still leads
    // to a sprite.
    CSprite* pBox = pMgr && pState->GetCaptionBrand()
                        ? pMgr->GetSpriteFromBrand(pState->GetCaptionBrand())
                        : nullptr;
    if (pBox)
        std::printf("%u @%u shire caption state %ld frame %d at %d,%d alpha %d\n", t, ms,
                    pBox->GetLogic() ? (long)pBox->GetLogic()->GetState() : -1L,
                    pBox->GetImageIndex(), pBox->GetX(), pBox->GetY(), pBox->GetAlphaValue());
}

bool ShireVerb(const Args& a, bool bRun, std::string* pError, void*)
{
    if (a.size() != 1 || (a[0] != "print" && a[0] != "fromtitle"))
        return Refuse(pError, "shire takes print|fromtitle");
    if (!bRun)
        return true;
    // This sets a flag and nothing more, so it can run before the shire is up.
    if (a[0] == "fromtitle")
        g_bShireCameFromTitle = true;
    else
        PrintShire();
    return true;
}

} // namespace

void GameFront_AddVerbs(plat::InputScript& script, const unsigned* pTick)
{
    // The address is kept and not the value, so each line shows the tick at which it is printed.
    s_pTick = pTick;
    script.AddVerb("globe", GlobeVerb, nullptr);
    script.AddVerb("shire", ShireVerb, nullptr);
}
