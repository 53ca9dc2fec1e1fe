/*
 * Script verbs for the two advisors, g_Person as "mayor" and g_Worker as "foreman", and a log of
 * how they change. Each verb checks its arguments first and, with run false, does nothing more;
 * bad arguments refuse the verb, while a refusal by the game itself is only printed. The verbs
 * start or end things, and KelPerson_Frame then moves both advisors on once a frame. After the
 * engine pass the log takes a snapshot of each, prints what differs from the previous one and
 * keeps the new one.
 */
#include "tools/tvtool/KelPerson.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cpp/UtilsSprites.h"
#include "game/talk/Person.h"
#include "game/play/PlayState.h"
#include "game/talk/TalkMgr.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/Sprite.h"
#include "platform/window/PlatInputScript.h"
#include "tools/tvtool/BarHarness.h"
#include "tools/tvtool/KelEffects.h"
#include "tools/tvtool/TvHeadlessRun.h"
#include "tools/tvtool/KelVerbs.h"

namespace tvtool
{

namespace
{

typedef plat::InputScript::Args VerbArgs;

// What the person log compares from frame to frame.
struct Seen
{
    // The defaults describe an advisor who is away, silent and without sprites, so an idle one
    // prints nothing on the first frame.
    bool bAppear = false;
    bool bTalking = false;
    // Tells one line from the next when they follow each other with no silent frame between.
    DWORD dwStart = 0;
    long nPortrait = -1;
    long nBubble = -1;
};

bool s_bLog = false;
// The mayor's snapshot first, then the foreman's, as KelPerson_Log pairs them.
Seen s_aSeen[2];

// Null for any other word. The verbs test this while checking arguments, so they can use the
// result unchecked when they run.
CPerson* Who(const std::string& s)
{
    return s == "mayor" ? &g_Person : s == "foreman" ? &g_Worker : nullptr;
}

// The reverse of Who; whatever is not g_Person is named foreman, so it suits only these two
// objects.
const char* Name(const CPerson* p)
{
    return p == &g_Person ? "mayor" : "foreman";
}

// The logic state of the person's sprite with the id, -1 without one.
long StateOf(DWORD dwId)
{
    CDynamicMgr* pMgr = Utils_KelDynamicMgr();
    CSprite* p = pMgr ? pMgr->GetSpriteFromID(dwId) : nullptr;
    // A sprite without a logic gives -1 as well, so -1 does not prove that the sprite is missing.
    return p && p->GetLogic() ? (long)p->GetLogic()->GetState() : -1;
}

// talkload T L H P: the talk library of a track, level, neighbourhood and
// person.
bool VerbTalkLoad(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[4];
    // The count is tested ahead of a[i] on each turn, so a short argument list is refused before
    // it is read past its end.
    for (size_t i = 0; i < 4; ++i)
        if (a.size() != 4 || !VerbNumber(a[i], 0, 1000000, &v[i]))
            return Refuse(error, "talkload takes TRACK LEVEL HOOD PERSON");
    if (run)
    {
        bool ok = g_TalkMgr.Init((int)v[0], (int)v[1], (int)v[2], (int)v[3]);
        TickLine("%u talkload %s groups %d", (unsigned)g_dwGameTime, ok ? "ok" : "failed",
                 g_TalkMgr.GetNumGroups());
    }
    return true;
}

// person mayor|foreman ID [pin]
bool VerbPerson(const VerbArgs& a, bool run, std::string* error, void*)
{
    long n;
    // The wide range lets ids that the game does not know reach Init, whose refusal is then logged
    // instead of stopping the script.
    if (a.size() < 2 || a.size() > 3 || !Who(a[0]) || !VerbNumber(a[1], -1000, 1000, &n) ||
        (a.size() == 3 && a[2] != "pin"))
        return Refuse(error, "person takes mayor|foreman ID [pin]");
    if (!run)
        return true;
    // Loaded before Init so that the fonts are there when the advisor is set up.
    KelEffects_LoadFonts();
    CPerson* p = Who(a[0]);
    // The pin applies only after a successful Init; a refused advisor is left unpinned.
    if (!p->Init((int)n, true))
        TickLine("%u person %s %ld refused", (unsigned)g_dwGameTime, a[0].c_str(), n);
    else if (a.size() == 3)
        p->SetAlwaysAppear();
    return true;
}

// talk WHO TOPIC DELAY [hold], or talk WHO MS: a test line held that long
bool VerbTalk(const VerbArgs& a, bool run, std::string* error, void*)
{
    long n;
    // Two arguments mean the test line, so "talk mayor 500" holds one for 500 ms. Only its refusal
    // is printed here; a start shows in the person log. Two arguments with a bad number fall
    // through to the usage text below.
    if (a.size() == 2 && Who(a[0]) && VerbNumber(a[1], 0, 10000000, &n))
    {
        if (run && !Person_HoldTestLine(*Who(a[0]), (unsigned)n))
            TickLine("%u talk %s refused", (unsigned)g_dwGameTime, a[0].c_str());
        return true;
    }
    if (a.size() < 3 || a.size() > 4 || !Who(a[0]) || !VerbNumber(a[2], 0, 10000000, &n) ||
        (a.size() == 4 && a[3] != "hold"))
        return Refuse(error, "talk takes mayor|foreman TOPIC DELAY [hold] or mayor|foreman MS");
    if (!run)
        return true;
    CPerson* p = Who(a[0]);
    // The only fourth argument accepted is "hold", so the count alone decides the flag.
    bool ok = p->StartTalking(a[1].c_str(), (DWORD)n, a.size() == 4);
    TickLine("%u talk %s %s %s", (unsigned)g_dwGameTime, a[0].c_str(), a[1].c_str(),
             ok ? "started" : "refused");
    return true;
}

// end WHO [MS]
bool VerbEnd(const VerbArgs& a, bool run, std::string* error, void*)
{
    long n = 0;
    if (a.empty() || a.size() > 2 || !Who(a[0]) ||
        (a.size() == 2 && !VerbNumber(a[1], 0, 10000000, &n)))
        return Refuse(error, "end takes mayor|foreman [MS]");
    if (!run)
        return true;
    // An explicit 0 still takes the delayed path: "end mayor 0" calls EndTalkingDelay(0), not
    // EndTalking.
    if (a.size() == 2)
        Who(a[0])->EndTalkingDelay((DWORD)n);
    else
        Who(a[0])->EndTalking();
    return true;
}

// stop WHO
bool VerbStop(const VerbArgs& a, bool run, std::string* error, void*)
{
    if (a.size() != 1 || !Who(a[0]))
        return Refuse(error, "stop takes mayor|foreman");
    if (run)
        Who(a[0])->StopTalking();
    return true;
}

// mood WHO M
bool VerbMood(const VerbArgs& a, bool run, std::string* error, void*)
{
    long n;
    if (a.size() != 2 || !Who(a[0]) || !VerbNumber(a[1], -1000, 1000, &n))
        return Refuse(error, "mood takes mayor|foreman M");
    // run is tested first, so checking a script does not change the mood.
    if (run && !Who(a[0])->SetMood((int)n))
        TickLine("%u mood %s %ld refused", (unsigned)g_dwGameTime, a[0].c_str(), n);
    return true;
}

// Compares the advisor with the snapshot s, prints one line for each difference, then overwrites
// s.
void LogPerson(CPerson* p, Seen& s)
{
    const unsigned ms = (unsigned)g_dwGameTime;
    const char* who = Name(p);
    Seen now;
    now.bAppear = p->IsAppear();
    now.bTalking = p->IsTalking();
    now.dwStart = p->GetTalkStartTime();
    // Without a person id the sprites are not looked up, and both states read -1.
    now.nPortrait = p->GetID() ? StateOf(p->GetPortraitID()) : -1;
    now.nBubble = p->GetID() ? StateOf(p->GetBubbleID()) : -1;
    // A changed start time counts as a new line too: if one started at 1200 gives way to one
    // started at 1500 between two logs, the second is printed with no "silent" before it.
    if (now.bTalking && (!s.bTalking || now.dwStart != s.dwStart))
        TickLine("%u %s line %s start %u stop %u", ms, who, p->GetTopicName(),
                 (unsigned)p->GetTalkStartTime(), (unsigned)p->GetTalkStopTime());
    if (!now.bTalking && s.bTalking)
        TickLine("%u %s silent", ms, who);
    if (now.bAppear != s.bAppear)
        TickLine("%u %s %s", ms, who, now.bAppear ? "appear" : "leave");
    if (now.nPortrait != s.nPortrait)
        TickLine("%u %s portrait %ld", ms, who, now.nPortrait);
    if (now.nBubble != s.nBubble)
        TickLine("%u %s bubble %ld", ms, who, now.nBubble);
    // Must come last, as the tests above need the old values.
    s = now;
}

} // namespace

void KelPerson_AddVerbs(plat::InputScript& script)
{
    script.AddVerb("talkload", VerbTalkLoad, nullptr);
    script.AddVerb("person", VerbPerson, nullptr);
    script.AddVerb("talk", VerbTalk, nullptr);
    script.AddVerb("end", VerbEnd, nullptr);
    script.AddVerb("stop", VerbStop, nullptr);
    script.AddVerb("mood", VerbMood, nullptr);
}

// Both snapshots are reset, so a new run does not compare itself with the state left by the last
// one.
void KelPerson_Start(bool bLog)
{
    s_bLog = bLog;
    s_aSeen[0] = s_aSeen[1] = Seen();
    Person_Register();
}

void KelPerson_Frame()
{
    g_Person.Update();
    g_Worker.Update();
}

// Since each call stores what it saw, a second call in a frame prints only what changed after the
// first.
void KelPerson_Log()
{
    if (!s_bLog)
        return;
    LogPerson(&g_Person, s_aSeen[0]);
    LogPerson(&g_Worker, s_aSeen[1]);
}

void KelPerson_AfterFrame()
{
    KelPerson_Log();
    // Cleared at the end, so the click is there for the whole frame but does not count again in
    // the next one.
    g_FrameInput.bRawLeftClick = false;
}

// The advisors are ended before the talk library, so neither is still set up when the library
// goes.
void KelPerson_Term()
{
    g_Person.Term();
    g_Worker.Term();
    g_TalkMgr.Term();
}

} // namespace tvtool
