/*
 * Adds three script verbs that raise popup tips and a watcher that prints what the tips show, one
 * line for each change. The script calls a verb with bRun false to check its words only, and with
 * bRun true to act. Running a verb sets s_bOn, and until then GameTips_Tick returns at once.
 * GameTips_Tick compares the sprites, the dialog and the profile's marks with the texts kept from
 * the last tick, and GameTips_Reset clears those texts and both switches.
 */
#include "tools/tvtool/GameTips.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cpp/UtilsSprites.h"
#include "game/core/MessageBoxState.h"
#include "game/play/PlayState.h"
#include "game/talk/PopupTipState.h"
#include "game/core/StateMgr.h"
#include "game/levels/User.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputScript.h"

namespace
{

// Borrowed from the caller, whose counter must outlive the verbs and the watcher; while it is null
// the lines say tick 0.
const unsigned* s_pTick = nullptr;
bool s_bOn = false;
// Set by tiprequest alone, so after a tipset or tipdialog the watcher prints but does not drive
// UpdatePopupTip.
bool s_bRequests = false;

// What a sprite showed last time, printed when it changes.
struct Seen
{
    // Starting at "none" keeps a sprite that has not appeared yet from printing a line.
    std::string text = "none";
};
Seen s_Sign, s_Hint, s_Arrow, s_Ok, s_Off, s_Dialog, s_Profile;

void Line(const char* pWhat, Seen& seen, const std::string& now)
{
    if (now == seen.text)
        return;
    seen.text = now;
    std::printf("%u @%u tip %s %s\n", s_pTick ? *s_pTick : 0, (unsigned)g_dwGameTime, pWhat,
                now.c_str());
}

// A missing manager and a missing sprite both read "none", so the watcher can run before the
// engine has any sprites.
std::string Describe(DWORD id)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* p = pMgr ? pMgr->GetSpriteFromID(id) : nullptr;
    if (!p)
        return "none";
    // The engine's alpha: 0 opaque, 255 gone.
    char sz[96], szAlpha[24] = "";
    const DWORD f = p->GetDrawFlags();
    // Alpha is added only while the sprite is drawn with it; otherwise a stale value could change
    // the text and print a needless line.
    if (f & DRAWFLAG_ALPHA)
        std::snprintf(szAlpha, sizeof(szAlpha), " alpha %d", (int)p->GetAlphaValue());
    std::snprintf(sz, sizeof(sz), "at %d,%d state %lu%s%s", p->GetX(), p->GetY(),
                  p->GetLogic() ? (unsigned long)p->GetLogic()->GetState() : 0ul,
                  (f & DRAWFLAG_HIDDEN) ? " hidden" : "", szAlpha);
    return sz;
}

bool Ints(const plat::InputScript::Args& args, long* p, size_t n)
{
    // The count must match exactly, which also keeps the loop inside the caller's array.
    if (args.size() != n)
        return false;
    for (size_t i = 0; i < n; i++)
    {
        char* pEnd = nullptr;
        p[i] = std::strtol(args[i].c_str(), &pEnd, 10);
        // strtol stops at once on an empty word with *pEnd zero, so emptiness needs its own test.
        // A number too large for long comes back clamped and then fails the range.
        if (args[i].empty() || *pEnd || p[i] < -100000 || p[i] > 10000000)
            return false;
    }
    return true;
}

bool TipRequestVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    long v[5];
    // The delay is cast to unsigned long below, where a negative one would turn into a huge wait.
    if (!Ints(args, v, 5) || v[4] < 0)
    {
        *pError = "tiprequest needs TIP X Y DIR DELAY";
        return false;
    }
    if (!bRun)
        return true;
    // Switched on before the request is made, so a refused request starts the watcher too.
    s_bOn = s_bRequests = true;
    const bool bOk = CPlayState::RequestPopupTip((int)v[0], (int)v[1], (int)v[2], (int)v[3],
                                                 (unsigned long)v[4]);
    std::printf("%u @%u tip request %ld %s\n", s_pTick ? *s_pTick : 0, (unsigned)g_dwGameTime, v[0],
                bOk ? "taken" : "refused");
    return true;
}

bool TipSetVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    long v[4];
    if (!Ints(args, v, 4))
    {
        *pError = "tipset needs TIP X Y DIR";
        return false;
    }
    if (!bRun)
        return true;
    s_bOn = true;
    // The delay is fixed at 0, as these values are for a command that opens the tip at once.
    if (g_pPlayState)
        g_pPlayState->SetTipRequestValues((int)v[0], (int)v[1], (int)v[2], (int)v[3], 0);
    else
        std::printf("%u tipset: no play state\n", s_pTick ? *s_pTick : 0);
    return true;
}

bool TipDialogVerb(const plat::InputScript::Args& args, bool bRun, std::string* pError, void*)
{
    long v[5] = {0, 0, 0, 0, 0};
    // Three words leave W and H at 0; any count other than three must be exactly five, so a width
    // without a height is refused.
    if (!(args.size() == 3 ? Ints(args, v, 3) : Ints(args, v, 5)) || v[3] < 0 || v[4] < 0)
    {
        *pError = "tipdialog needs X Y DIR [W H]";
        return false;
    }
    if (!bRun)
        return true;
    s_bOn = true;
    CPopupTipState::Do("VIS_PT_TITLE_HOW_TO_PLAY", "VIS_PT_BODY_HOW_TO_PLAY", (int)v[0], (int)v[1],
                       (int)v[2], (int)v[3], (int)v[4], false);
    return true;
}

} // namespace

void GameTips_AddVerbs(plat::InputScript& script, const unsigned* pTick)
{
    s_pTick = pTick;
    script.AddVerb("tiprequest", TipRequestVerb, nullptr);
    script.AddVerb("tipset", TipSetVerb, nullptr);
    script.AddVerb("tipdialog", TipDialogVerb, nullptr);
}

void GameTips_Reset()
{
    // s_pTick is kept, so the verbs stay usable for the next run without being added again.
    s_bOn = s_bRequests = false;
    s_Sign = s_Hint = s_Arrow = s_Ok = s_Off = s_Dialog = s_Profile = Seen();
}

void GameTips_Tick()
{
    if (!s_bOn)
        return;
    // The request switch can outlast the play state, hence the null test every tick.
    if (s_bRequests && g_pPlayState)
        g_pPlayState->UpdatePopupTip();
    Line("sign", s_Sign, Describe(POPUPTIP_SIGN_ID));
    CVekGuiMgr* pGui = g_pPlayState ? g_pPlayState->GetVekGui() : nullptr;
    // The sprite is described only while the GUI still has the control, so a sprite without its
    // control reads "none".
    Line("ok button", s_Ok,
         pGui && pGui->GetControlFromID(POPUPTIP_OK_ID) ? Describe(POPUPTIP_OK_ID) : "none");
    Line("disable button", s_Off,
         pGui && pGui->GetControlFromID(POPUPTIP_DISABLE_ID) ? Describe(POPUPTIP_DISABLE_ID)
                                                             : "none");
    Line("hint", s_Hint, Describe(POPUPTIP_HINT_ID));
    Line("arrow", s_Arrow, Describe(POPUPTIP_ARROW_ID));
    char sz[192];
    // Starts from the last text so that a closed dialog keeps its "closed by N" and prints it
    // once. Only a text beginning with "up" turns into "closed by"; before the first dialog it
    // stays "none".
    std::string dialog = s_Dialog.text;
    if (g_StateMgr.GetCurStateID() == POPUPTIP_STATE_ID)
    {
        std::snprintf(sz, sizeof(sz), "up dir %d point %d,%d title %s", CPopupTipState::s_nArrowDir,
                      CPopupTipState::s_xArrowTip, CPopupTipState::s_yArrowTip,
                      CPopupTipState::s_sTitleVkfID);
        dialog = sz;
    }
    else if (dialog.compare(0, 2, "up") == 0)
        dialog = "closed by " + std::to_string(CMessageBoxState::m_nButtonPressed);
    Line("dialog", s_Dialog, dialog);
    std::snprintf(sz, sizeof(sz), "tips off %d tip 1 shown %d", g_User.IsDisableTips() ? 1 : 0,
                  g_User.IsTipDisplayed(1) ? 1 : 0);
    Line("profile", s_Profile, sz);
}
