/*
 * Handlers for script verbs that drive the end-of-level sprites, the pattern number, the seconds
 * timer, the mode manager and the top bar's appeal flow, logging results through TickLine. Each
 * handler first checks its arguments and refuses bad ones with a usage text; with run false it
 * stops there, so a script can be checked without touching the game. The verbs act at once, except
 * that sectimer and levellog also switch on work that KelLevelEnd_AfterEngine repeats each frame.
 * That work compares the current values with those remembered in the file's statics and prints
 * only differences. KelLevelEnd_Term ends the objects the verbs set up.
 */
#include "tools/tvtool/KelLevelEnd.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "cpp/UtilsSprites.h"
#include "game/presentation/LevelLogics.h"
#include "game/core/ModeMgr.h"
#include "game/presentation/PatNum.h"
#include "game/core/SecTimer.h"
#include "game/presentation/SpriteNum.h"
#include "game/play/TopBar.h"
#include "game/play/TopLogics.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Fixed.h"
#include "kel32/Image.h"
#include "kel32/ImageSet.h"
#include "kel32/Kel.h"
#include "kel32/KelDefs.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "platform/window/PlatInputScript.h"
#include "tools/tvtool/TvHeadlessRun.h"
#include "tools/tvtool/KelVerbs.h"

namespace tvtool
{

namespace
{

typedef plat::InputScript::Args VerbArgs;

// The scene's bonus sign (its creator picks the id).
const unsigned kBonusSignId = 605;

// These objects live as long as the program; the verbs set them up on demand, and KelLevelEnd_Term
// ends the mode manager and the pattern number.
CModeMgr s_ModeMgr;
CPatNum s_PatNum;
CSecTimer s_SecTimer;
// Set by sectimer and levellog and not cleared in this file, so the per-frame work goes on once
// started.
bool s_bTimer = false;
bool s_bTrace = false;

// What a traced sprite showed last, by brand.
struct Seen
{
    // The last line printed for the sprite, without its time; it is printed again after "gone"
    // when the sprite disappears.
    std::string text;
    // Cleared for all entries at the start of a trace and set again for each sprite met, so an
    // entry still false afterwards has no sprite left.
    bool bLive = true;
};
std::map<unsigned long, Seen> s_Seen;
// The three start values lie outside what is normally counted or shown, so the first look at each
// prints a line.
int s_nLastStars = -1;
int s_nLastSeconds = -1;
int s_nLastAppeal = 0x7fffffff;

// The scene's mode manager in use.
CModeMgr& ModeMgr()
{
    // Set on each call, so the global points at this manager from the first verb that needs it
    // until KelLevelEnd_Term clears it.
    g_pModeMgr = &s_ModeMgr;
    return s_ModeMgr;
}

// endlevel [fade]: the mode manager's sign, or the sign told to fade out.
bool VerbEndLevel(const VerbArgs& a, bool run, std::string* error, void*)
{
    if (a.size() > 1 || (a.size() == 1 && a[0] != "fade"))
        return Refuse(error, "endlevel takes [fade]");
    if (!run)
        return true;
    if (a.empty())
        ModeMgr().DoEndLevel();
    else
        Utils_SetStateForSpriteID(LEVELEND_SIGN_ID, LEVELEND_STATE_FADE);
    TickLine("%u endlevel%s signs %d", (unsigned)g_dwGameTime, a.empty() ? "" : " fade",
             Utils_GetNumSpritesWithID(LEVELEND_SIGN_ID));
    return true;
}

// stars N DELAY | stars stop
bool VerbStars(const VerbArgs& a, bool run, std::string* error, void*)
{
    long n = 0, d = 0;
    const bool bStop = a.size() == 1 && a[0] == "stop";
    // The stop form skips the number checks; otherwise the size test comes first, so a[0] and a[1]
    // are read only when both exist.
    if (!bStop &&
        (a.size() != 2 || !VerbNumber(a[0], 0, 500, &n) || !VerbNumber(a[1], 0, 100000, &d)))
        return Refuse(error, "stars takes N DELAY or stop");
    if (!run)
        return true;
    if (bStop)
        LevelStopStars();
    else
        TickLine("%u stars added %d", (unsigned)g_dwGameTime, LevelAddStars((int)n, (int)d));
    return true;
}

// serversign add | remove now|later
bool VerbServerSign(const VerbArgs& a, bool run, std::string* error, void*)
{
    const bool bAdd = a.size() == 1 && a[0] == "add";
    const bool bRemove = a.size() == 2 && a[0] == "remove" && (a[1] == "now" || a[1] == "later");
    if (!bAdd && !bRemove)
        return Refuse(error, "serversign takes add or remove now|later");
    if (!run)
        return true;
    // Only add reports here; the effect of a removal shows up in the levellog trace as the
    // sprite's changes.
    if (bAdd)
        TickLine("%u serversign add %s signs %d", (unsigned)g_dwGameTime,
                 LevelAddRequestServerDataSign() ? "ok" : "failed",
                 Utils_GetNumSpritesWithID(LEVELEND_SERVER_ID));
    else
        LevelRemoveRequestServerDataSign(a[1] == "now");
    return true;
}

// bonussign SET: the bonus sign showing the image set.
bool VerbBonusSign(const VerbArgs& a, bool run, std::string* error, void*)
{
    if (a.size() != 1)
        return Refuse(error, "bonussign takes SET");
    if (!run)
        return true;
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* p =
        pMgr ? pMgr->AddSprite(kBonusSignId, 0, 0, 3005, "LevelEndBonusSignLogic", 0) : nullptr;
    // "added" tells only that the sprite was created; a SET the engine does not know is not
    // reported by this verb.
    if (p)
        p->SetImage(a[0].c_str());
    TickLine("%u bonussign %s", (unsigned)g_dwGameTime, p ? "added" : "failed");
    return true;
}

// The tiles queued since the count given, as "image@x,y".
void PrintTiles(const char* pWhat, size_t nFrom)
{
    // Callers note the queue's length before they draw, so everything from nFrom on was queued by
    // the step being reported.
    std::string s;
    size_t i = 0;
    for (CFixed* f : g_Kel.GetFixedMgr()->GetQueue())
    {
        if (i++ < nFrom)
            continue;
        CImage* pImage = static_cast<CTile*>(f)->GetImage();
        // Stays -1 when the tile's image is not in the number's image set, or there is no set;
        // such a tile prints as "E". If an image stood in the set twice, the higher index would be
        // printed, as the search runs to the end.
        int n = -1;
        CImageSet* pSet = s_PatNum.GetImageSet();
        for (int k = 0; pSet && k <= pSet->GetLastImageIndex(); ++k)
            if (pSet->GetImage(k) == pImage)
                n = k;
        // A tile with the set's image 7 at 40,12 adds " 7@40,12"; the leading space separates it
        // from the word or tile before it.
        s += " " + (n < 0 ? std::string("E") : std::to_string(n)) + "@" +
             std::to_string(f->GetX()) + "," + std::to_string(f->GetY());
    }
    TickLine("%u patnum %s%s", (unsigned)g_dwGameTime, pWhat, s.c_str());
}

// patnum SET X Y DIGITS FLAGS VALUE [SPACING] | patnum erase | patnum
// splash DEPTH | patnum eraseimage SET INDEX X Y
bool VerbPatNum(const VerbArgs& a, bool run, std::string* error, void*)
{
    // The short forms are tried first, told apart by keyword and argument count. A short form with
    // a bad number, such as "splash x", falls through to the long form's size test and is refused
    // there with the full usage. Spacing starts at 0 because the seventh argument may be left out.
    long x, y, digits, flags, value, spacing = 0, depth, index;
    if (a.size() == 1 && a[0] == "erase")
    {
        if (run)
        {
            const size_t n = g_Kel.GetFixedMgr()->GetQueue().size();
            s_PatNum.Erase();
            PrintTiles("erase", n);
        }
        return true;
    }
    if (a.size() == 2 && a[0] == "splash" && VerbNumber(a[1], -100000, 100000, &depth))
    {
        if (run)
        {
            s_PatNum.AddDigitSplash("", (int)depth);
            TickLine("%u patnum splashes %d", (unsigned)g_dwGameTime,
                     Utils_GetNumSpritesWithID(PATNUM_SPLASH_ID));
        }
        return true;
    }
    if (a.size() == 5 && a[0] == "eraseimage" && VerbNumber(a[2], 0, 999, &index) &&
        VerbNumber(a[3], -2000, 2000, &x) && VerbNumber(a[4], -2000, 2000, &y))
    {
        if (run)
            TickLine("%u patnum eraseimage %s", (unsigned)g_dwGameTime,
                     s_PatNum.SetEraseInfo((int)x, (int)y, a[1].c_str(), (int)index) ? "ok"
                                                                                     : "refused");
        return true;
    }
    // The size test guards every index after it. VALUE's bounds are symmetric, leaving out
    // -2147483648, so an accepted value can also be negated within an int.
    if ((a.size() != 6 && a.size() != 7) || !VerbNumber(a[1], -2000, 2000, &x) ||
        !VerbNumber(a[2], -2000, 2000, &y) || !VerbNumber(a[3], 0, PATNUM_MAX_DIGITS, &digits) ||
        !VerbNumber(a[4], 0, 0xFFFF, &flags) ||
        !VerbNumber(a[5], -2147483647L, 2147483647L, &value) ||
        (a.size() == 7 && !VerbNumber(a[6], -100, 100, &spacing)))
        return Refuse(error, "patnum takes SET X Y DIGITS FLAGS VALUE [SPACING], erase, "
                             "splash DEPTH or eraseimage SET INDEX X Y");
    if (!run)
        return true;
    const bool bInit = s_PatNum.Init(a[0].c_str(), (int)x, (int)y, (int)digits, (int)flags);
    s_PatNum.SetSpacing((int)spacing);
    // Counted after Init and before SetNumber, so only the tiles SetNumber queues are listed. They
    // are listed even under "refused", which means that either call failed.
    const size_t n = g_Kel.GetFixedMgr()->GetQueue().size();
    const bool bDrawn = s_PatNum.SetNumber((int)value, false);
    PrintTiles(bInit && bDrawn ? "tiles" : "refused", n);
    return true;
}

// sectimer SECONDS LIMIT COMMAND [paused]: the seconds timer set and run
// each frame.
bool VerbSecTimer(const VerbArgs& a, bool run, std::string* error, void*)
{
    long s, limit, command;
    if ((a.size() != 3 && a.size() != 4) || !VerbNumber(a[0], 0, 100000, &s) ||
        !VerbNumber(a[1], 0, 100000, &limit) || !VerbNumber(a[2], 0, 99999, &command) ||
        (a.size() == 4 && a[3] != "paused"))
        return Refuse(error, "sectimer takes SECONDS LIMIT COMMAND [paused]");
    if (run)
    {
        // Only sets the timer; its Update runs in KelLevelEnd_AfterEngine. Using the verb again
        // replaces the running values.
        s_SecTimer.Set((int)s, (int)limit, (int)command, a.size() == 4);
        s_bTimer = true;
        // No seconds value remembered, so the next frame prints the timer even when the new value
        // equals the old one.
        s_nLastSeconds = -1;
    }
    return true;
}

// modemgr init MODE | endlevel | gameover | command N | restore
bool VerbModeMgr(const VerbArgs& a, bool run, std::string* error, void*)
{
    long n = 0;
    // The keyword is tested before VerbNumber writes n, so init and command can share it without
    // one disturbing the other.
    const bool bInit = a.size() == 2 && a[0] == "init" && VerbNumber(a[1], -10, 10, &n);
    const bool bCommand = a.size() == 2 && a[0] == "command" && VerbNumber(a[1], 0, 99999, &n);
    const bool bOther =
        a.size() == 1 && (a[0] == "endlevel" || a[0] == "gameover" || a[0] == "restore");
    if (!bInit && !bCommand && !bOther)
        return Refuse(error, "modemgr takes init MODE, endlevel, gameover, command N or restore");
    if (!run)
        return true;
    CModeMgr& m = ModeMgr();
    const unsigned t = (unsigned)g_dwGameTime;
    if (bInit)
    {
        // The queue is measured on both sides of Init, and the difference is what Init drew: 12
        // tiles before and 15 after print "tiles 3".
        const size_t nTiles = g_Kel.GetFixedMgr()->GetQueue().size();
        const bool bOk = m.Init((int)n);
        TickLine("%u modemgr init %ld %s mode %d tiles %zu", t, n, bOk ? "ok" : "refused",
                 m.GetMode(), g_Kel.GetFixedMgr()->GetQueue().size() - nTiles);
    }
    else if (bCommand)
        TickLine("%u modemgr command %ld %s", t, n,
                 m.OnGameCommand((int)n, 0, 0) ? "taken" : "declined");
    else if (a[0] == "endlevel")
    {
        m.DoEndLevel();
        TickLine("%u modemgr endlevel %d", t, m.IsDoingEndLevel() ? 1 : 0);
    }
    else if (a[0] == "gameover")
    {
        m.DoGameOver();
        TickLine("%u modemgr gameover %d", t, m.IsDoingGameOver() ? 1 : 0);
    }
    else
        TickLine("%u modemgr restore %d endlevel drawn %d", t, m.OnRestore() ? 1 : 0,
                 m.DrawEndLevel() ? 1 : 0);
    return true;
}

// appealflow X Y pos|neg DELAY: the top bar's appeal number in its flow
// mode and an icon flying to it.
bool VerbAppealFlow(const VerbArgs& a, bool run, std::string* error, void*)
{
    long x, y, d;
    if (a.size() != 4 || !VerbNumber(a[0], -2000, 2000, &x) || !VerbNumber(a[1], -2000, 2000, &y) ||
        (a[2] != "pos" && a[2] != "neg") || !VerbNumber(a[3], 0, 100000, &d))
        return Refuse(error, "appealflow takes X Y pos|neg DELAY");
    if (!run)
        return true;
    // The endless layout always has the appeal number.
    if (!g_TopBar.GetAppealNum())
        g_TopBar.Init(1);
    // The bar is set up only when it has no appeal number, so repeated verbs add icons to the same
    // bar. From then on KelLevelEnd_AfterEngine also updates it each frame.
    g_TopBar.SetAppealFlowActive(true);
    g_TopBar.AddAppealFlowSprite((int)x, (int)y, a[2] == "pos", (unsigned long)d);
    return true;
}

// Prints nothing itself; the first trace comes with the next KelLevelEnd_AfterEngine and lists all
// the traced sprites then present.
bool VerbLevelLog(const VerbArgs& a, bool run, std::string* error, void*)
{
    if (!a.empty())
        return Refuse(error, "levellog takes nothing");
    if (run)
        s_bTrace = true;
    return true;
}

// The ids followed sprite by sprite. Trace casts whatever passes here to CSprite, so an id added
// to the list must belong to sprites only. Stars are left out, as Trace reports just their number.
bool Traced(unsigned long id)
{
    switch (id)
    {
    case LEVELEND_SIGN_ID:
    case LEVELEND_SPARKLE_ID:
    case LEVELEND_RATING_ID:
    case LEVELEND_HINT_ID:
    case LEVELEND_SERVER_ID:
    case LEVELEND_LIGHTS_ID:
    case kBonusSignId:
    case MODEMGR_GAMEOVER_ID:
    case TOPBAR_APPEALFLOW_ID: return true;
    default: return false;
    }
}

// Marks all remembered sprites as not live, walks the dynamics to mark and compare those present,
// then reports and drops the ones still unmarked. A sprite seen in one frame and missing in the
// next thus gives its state line first and a "gone" line after.
void Trace()
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    if (!pMgr)
        return;
    const unsigned t = (unsigned)g_dwGameTime;
    for (auto& s : s_Seen)
        s.second.bLive = false;
    CDynamicWalk walk(pMgr);
    while (CDynamic* d = walk.Next())
    {
        // A sprite already flagged for removal counts as gone in this frame, though the manager
        // still holds it.
        if (!Traced(d->GetID()) || d->IsFlagSet(OBJFLAG_REMOVE))
            continue;
        CSprite* p = static_cast<CSprite*>(d);
        char szLine[200];
        std::snprintf(szLine, sizeof(szLine), "id %lu state %lu at %d,%d alpha %d frame %d%s%s",
                      (unsigned long)d->GetID(),
                      d->GetLogic() ? (unsigned long)d->GetLogic()->GetState() : 0ul, p->GetX(),
                      p->GetY(), p->IsDrawFlagSet(DRAWFLAG_ALPHA) ? (int)p->GetAlphaValue() : -1,
                      p->GetImage() ? p->GetImageIndex() : -1,
                      p->IsDrawFlagSet(DRAWFLAG_HIDDEN) ? " hidden" : "",
                      d->GetID() == LEVELEND_RATING_ID
                          ? (" rating " + std::to_string(Level_GetRating())).c_str()
                          : "");
        // Keyed by brand, not id, as several sprites may share an id. A new entry starts with
        // empty text, which differs from every line built above, so a new sprite is printed at
        // once.
        Seen& s = s_Seen[d->GetBrand()];
        s.bLive = true;
        if (s.text != szLine)
            TickLine("%u %s", t, szLine);
        s.text = szLine;
    }
    // Erasing returns the next entry, so the iterator is advanced by hand only for entries that
    // stay.
    for (auto it = s_Seen.begin(); it != s_Seen.end();)
    {
        if (it->second.bLive)
        {
            ++it;
            continue;
        }
        TickLine("%u gone %s", t, it->second.text.c_str());
        it = s_Seen.erase(it);
    }
    const int nStars = Utils_GetNumSpritesWithID(LEVELEND_STAR_ID);
    if (nStars != s_nLastStars)
        TickLine("%u stars %d", t, nStars);
    s_nLastStars = nStars;
    // There is no appeal number until the top bar has been set up with one, for instance by
    // appealflow.
    if (CSpriteNum* pNum = g_TopBar.GetAppealNum())
    {
        if (pNum->GetNumber() != s_nLastAppeal)
            TickLine("%u appeal number %d", t, pNum->GetNumber());
        s_nLastAppeal = pNum->GetNumber();
    }
}

} // namespace

// No handler uses its last parameter, so nullptr is passed for each.
void KelLevelEnd_AddVerbs(plat::InputScript& script)
{
    script.AddVerb("endlevel", VerbEndLevel, nullptr);
    script.AddVerb("stars", VerbStars, nullptr);
    script.AddVerb("serversign", VerbServerSign, nullptr);
    script.AddVerb("bonussign", VerbBonusSign, nullptr);
    script.AddVerb("patnum", VerbPatNum, nullptr);
    script.AddVerb("sectimer", VerbSecTimer, nullptr);
    script.AddVerb("modemgr", VerbModeMgr, nullptr);
    script.AddVerb("appealflow", VerbAppealFlow, nullptr);
    script.AddVerb("levellog", VerbLevelLog, nullptr);
}

// bonussign asks for a logic by name, so these registrations must come before the first verb runs.
void KelLevelEnd_Start()
{
    TopLogics_Register();
    LevelLogics_Register();
}

void KelLevelEnd_AfterEngine()
{
    if (s_bTimer)
    {
        s_SecTimer.Update();
        if (s_SecTimer.GetSeconds() != s_nLastSeconds)
            TickLine("%u sectimer seconds %d", (unsigned)g_dwGameTime, s_SecTimer.GetSeconds());
        s_nLastSeconds = s_SecTimer.GetSeconds();
    }
    // Traced before the top bar's Update below, so an appeal number changed by that Update is
    // printed a frame later.
    if (s_bTrace)
        Trace();
    if (g_TopBar.GetAppealNum())
        g_TopBar.Update();
}

void KelLevelEnd_Term()
{
    g_TopBar.Term();
    // The global is cleared before the manager it points at is ended, so it does not keep pointing
    // at an ended one.
    g_pModeMgr = nullptr;
    s_ModeMgr.Term();
    s_PatNum.Term();
}

} // namespace tvtool
