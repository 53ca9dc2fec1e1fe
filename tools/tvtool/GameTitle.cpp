/*
 * Adds script verbs that build the title town and start jobs or animations on its plots, and
 * offers a printout of the plots and a trace of their jobs. Each verb checks its words fully
 * before looking at bRun, so a bad line is refused without touching the town. The verbs then act
 * on the shared g_TitleMapMgr and print whether the action started. GameTitle_AddVerbs also stores
 * the tick pointer that the verbs and the trace print from.
 */
#include "tools/tvtool/GameTitle.h"

#include <cstdlib>
#include <string>

#include "game/front/TitleTown.h"
#include "game/town/FrameGlobals.h"
#include "platform/window/PlatInputScript.h"

namespace
{

typedef plat::InputScript::Args Args;
const unsigned* s_pTick = nullptr;

unsigned Tick()
{
    return s_pTick ? *s_pTick : 0;
}

// Takes the whole word or nothing: "12x" and an empty word fail, both bounds are allowed, and
// *pOut is left alone on failure.
bool ToInt(const std::string& s, long lo, long hi, long* pOut)
{
    char* pEnd = nullptr;
    const long v = std::strtol(s.c_str(), &pEnd, 10);
    if (s.empty() || *pEnd || v < lo || v > hi)
        return false;
    *pOut = v;
    return true;
}

// The result is always false, so a verb can set its usage text and refuse in one return.
bool Refuse(std::string* pError, const char* pUsage)
{
    *pError = pUsage;
    return false;
}

void Line(const char* pVerb, long nPlot, const char* pWhat, bool bDone)
{
    std::printf("%u @%u %s %ld %s %s\n", Tick(), (unsigned)g_dwGameTime, pVerb, nPlot, pWhat,
                bDone ? "started" : "refused");
}

bool TownVerb(const Args& a, bool bRun, std::string* pError, void*)
{
    if (a.size() > 1 || (a.size() == 1 && a[0] != "withbuttons"))
        return Refuse(pError, "titletown takes [withbuttons]");
    if (!bRun)
        return true;
    const bool bOk = g_TitleMapMgr.Init(!a.empty());
    g_TitleMapMgr.Draw(true);
    std::printf("%u @%u titletown %s plots %d\n", Tick(), (unsigned)g_dwGameTime,
                bOk ? "built" : "failed", g_TitleMapMgr.GetNumPlots());
    return true;
}

bool JobVerb(const Args& a, bool bRun, std::string* pError, void*)
{
    const char* pUsage = "titlejob takes PLOT construct MODEL|demolish|landscape|paint COLOUR";
    long nPlot = 0, nArg = 0;
    if (a.size() < 2 || !ToInt(a[0], 0, TITLE_MAX_PLOTS - 1, &nPlot))
        return Refuse(pError, pUsage);
    // Decides how many words the line needs: "3 paint 2" has three and "3 demolish" two, so a
    // missing or a spare argument is refused.
    const bool bWithArg = a[1] == "construct" || a[1] == "paint";
    if (a.size() != (bWithArg ? 3u : 2u) || (bWithArg && !ToInt(a[2], 0, TITLE_MAX_MODEL, &nArg)) ||
        (!bWithArg && a[1] != "demolish" && a[1] != "landscape"))
        return Refuse(pError, pUsage);
    if (!bRun)
        return true;
    // The check allows indexes up to TITLE_MAX_PLOTS - 1, but the town may have fewer plots; a
    // null plot leaves bDone false and prints "refused".
    CTitleMapPlot* p = g_TitleMapMgr.GetPlotAtIndex((int)nPlot);
    bool bDone = false;
    if (p && a[1] == "construct")
        bDone = p->StartConstructJob((int)nArg);
    else if (p && a[1] == "demolish")
        bDone = p->StartDemolishJob();
    else if (p && a[1] == "landscape")
        bDone = p->StartLandscapeJob();
    else if (p)
        bDone = p->StartPaintJob((int)nArg);
    Line("titlejob", nPlot, a[1].c_str(), bDone);
    return true;
}

bool AniVerb(const Args& a, bool bRun, std::string* pError, void*)
{
    long nPlot = 0;
    if (a.size() != 2 || !ToInt(a[0], 0, TITLE_MAX_PLOTS - 1, &nPlot) ||
        (a[1] != "sale" && a[1] != "buy" && a[1] != "rent" && a[1] != "glow"))
        return Refuse(pError, "titleani takes PLOT sale|buy|rent|glow");
    if (!bRun)
        return true;
    CTitleMapPlot* p = g_TitleMapMgr.GetPlotAtIndex((int)nPlot);
    // SetState gives no result, so "sale" reports "started" whenever the plot exists; the other
    // three overwrite this with their own answer.
    bool bDone = p != nullptr;
    if (p && a[1] == "sale")
        p->SetState(PLOTSTATE_FORSALE);
    else if (p && a[1] == "buy")
        bDone = p->DoBuy();
    else if (p && a[1] == "rent")
        bDone = p->DoCollectRentAni();
    else if (p)
        bDone = p->DoUpgradeAni();
    Line("titleani", nPlot, a[1].c_str(), bDone);
    return true;
}

// Has the signature of the title town's trace hook. It prints the tick through s_pTick, so it says
// 0 until GameTitle_AddVerbs has run.
void TraceLine(const char* pKind, int nPlot, int nType, int nData)
{
    std::printf("%u @%u titlejob %s %d %d %d\n", Tick(), (unsigned)g_dwGameTime, pKind, nPlot,
                nType, nData);
}

} // namespace

void GameTitle_AddVerbs(plat::InputScript& script, const unsigned* pTick)
{
    s_pTick = pTick;
    script.AddVerb("titletown", TownVerb, nullptr);
    script.AddVerb("titlejob", JobVerb, nullptr);
    script.AddVerb("titleani", AniVerb, nullptr);
}

// Uses the caller's nTick rather than s_pTick, so it works without the verbs. The index stays
// below GetNumPlots, which is why the plot is used without a null test.
void GameTitle_Print(unsigned nTick)
{
    for (int i = 0; i < g_TitleMapMgr.GetNumPlots(); i++)
    {
        CTitleMapPlot* p = g_TitleMapMgr.GetPlotAtIndex(i);
        std::printf("%u @%u titleplot %d at %d,%d path %d model %d owner %d state %d job %d "
                    "percent %d lightning %d started %d\n",
                    nTick, (unsigned)g_dwGameTime, i, p->GetMapX(), p->GetMapY(),
                    p->GetNumPathPoints(), p->GetHouseModel(), p->GetOwner(), p->GetState(),
                    p->GetJobType(), p->GetJobCompletionPercent(), p->IsJobLightning() ? 1 : 0,
                    p->IsJobStarted() ? 1 : 0);
    }
}

void GameTitle_Trace(bool bOn)
{
    // A null hook is the off state, so turning the trace on twice or off twice does no harm.
    g_pfnTitleTrace = bOn ? TraceLine : nullptr;
}
