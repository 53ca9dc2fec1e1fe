/*
 * Lets script lines play sounds, change the music, add sprites and run screen transitions in the
 * engine, and logs what comes of them. AddVerbs hands the script each handler with a user pointer,
 * mostly the scene object; called with run unset, a handler only checks its words. Start sets up
 * the globals and the logics before the first frame. Then BeforeEngine and AfterEngine bracket
 * each engine pass: the first gathers input and moves the clocks, the second clears that input and
 * takes commands off the queue. Handlers and frame steps meet in globals such as g_FrameInput,
 * g_AmbientMgr and g_GameMgr.
 */
#include "tools/tvtool/KelGame.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/core/GameKel.h"
#include "game/core/GameMgr.h"
#include "MacUtils/Win32/Win32.h"
#include "game/presentation/Fades.h"
#include "game/core/GameOptions.h"
#include "game/presentation/GeneralLogics.h"
#include "game/presentation/Logics.h"
#include "game/core/MusicLoader.h"
#include "game/play/PlayState.h"
#include "game/core/Sounds.h"
#include "game/presentation/SpriteNum.h"
#include "game/front/TitleState.h"
#include "game/town/FrameGlobals.h"
#include "kel32/DynamicMgr.h"
#include "kel32/Kel.h"
#include "kel32/Logic.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "platform/PlatTime.h"
#include "platform/audio/PlatAudio.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputScript.h"
#include "tools/tvtool/KelBar.h"
#include "tools/tvtool/KelEffects.h"
#include "tools/tvtool/KelLevelEnd.h"
#include "tools/tvtool/KelSigns.h"
#include "tools/tvtool/KelPerson.h"
#include "tools/tvtool/TvHeadlessRun.h"
#include "tools/tvtool/KelVerbs.h"

namespace tvtool
{

namespace
{

// A capture peak above this counts as audible.
const int kAudiblePeak = 64;

typedef plat::InputScript::Args VerbArgs;

// Takes a string only if strtol reads it to its last character and the value lies in lo..hi, both
// included: "12" passes, "12x" stops at the x and fails. On failure *out keeps its old value,
// which lets callers preset a default.
bool ToInt(const std::string& s, long lo, long hi, long* out)
{
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 10);
    // An empty string needs its own test: strtol returns 0 for it with end on the terminator, so
    // it would otherwise pass as a 0.
    if (s.empty() || *end || v < lo || v > hi)
        return false;
    *out = v;
    return true;
}

// The 64-bit counterpart of ToInt for the values of numbers; it takes no range, and *out is
// likewise written only on success.
bool ToInt64(const std::string& s, long long* out)
{
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || *end)
        return false;
    *out = v;
    return true;
}

// The cast checks nothing, so this is only for verbs that AddVerbs registers with the scene itself
// as the user pointer. VerbClick must not use it, as its pointer is a flag.
CKelGame* Game(void* user)
{
    return static_cast<CKelGame*>(user);
}

bool IsCue(const std::string& name)
{
    // The cue table has no count here: indices run from 0 until Sounds_GetCueName returns null.
    // The match is exact, including case.
    for (int i = 0; const char* n = Sounds_GetCueName(i); ++i)
        if (name == n)
            return true;
    return false;
}

// cue NAME [ARG]
bool VerbCue(const VerbArgs& a, bool run, std::string* error, void*)
{
    // Stays 0 when the script gives no ARG. In the test below the check for no words comes first,
    // so a[0] is read only when it exists.
    long arg = 0;
    if (a.empty() || a.size() > 2 || !IsCue(a[0]) ||
        (a.size() == 2 && !ToInt(a[1], -1000000, 1000000, &arg)))
        return Refuse(error, "cue takes a cue's name (Sounds_... or HouseSounds_...) [ARG]");
    if (run)
        Sounds_PlayCue(a[0].c_str(), (int)arg);
    return true;
}

// n whole numbers, times in milliseconds never below 0.
bool Numbers(const VerbArgs& a, size_t n, long* v, std::string* error, const char* usage)
{
    // The count must match exactly, and v must have room for n values. On failure some entries of
    // v may already be filled, so callers return at once without using them.
    if (a.size() != n)
        return Refuse(error, usage);
    for (size_t i = 0; i < n; ++i)
        if (!ToInt(a[i], -1000000000L, 1000000000L, &v[i]))
            return Refuse(error, usage);
    return true;
}

// Clamps before the cast, because a negative long turned unsigned would become a huge time: -5
// gives 0 here. Numbers lets negatives through, so its callers pass their times through this.
unsigned long Ms(long v)
{
    return (unsigned long)std::max(0L, v);
}

// music TRACK MS, musicvol PERCENT MS
template <void (*Fn)(int, unsigned long)>
bool VerbMusicN(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[2];
    if (!Numbers(a, 2, v, error, "takes a track or a percentage, and MS"))
        return false;
    // Only the time is clamped; the first number goes to Fn as written, a track or a percentage
    // depending on the function the template was made with.
    if (run)
        Fn((int)v[0], Ms(v[1]));
    return true;
}

// stopmusic MS, nextmusic MS
template <void (*Fn)(unsigned long)>
bool VerbMusicMs(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v[1];
    if (!Numbers(a, 1, v, error, "takes MS"))
        return false;
    if (run)
        Fn(Ms(v[0]));
    return true;
}

// ambient PATH NAME MS
bool VerbAmbient(const VerbArgs& a, bool run, std::string* error, void*)
{
    long ms;
    if (a.size() != 3 || !ToInt(a[2], 0, 1000000000L, &ms))
        return Refuse(error, "ambient takes PATH NAME MS");
    if (run)
        g_AmbientMgr.PlayAmbientTrack(a[0].c_str(), a[1].c_str(), (unsigned long)ms);
    return true;
}

// ambient-theme THEME [MS]
bool VerbAmbientTheme(const VerbArgs& a, bool run, std::string* error, void* user)
{
    // The fade time when MS is left out; ToInt overwrites it only with a valid second word.
    long ms = 1000;
    if (a.empty() || a.size() > 2 || (a.size() == 2 && !ToInt(a[1], 0, 1000000000L, &ms)))
        return Refuse(error, "ambient-theme takes THEME [MS]");
    if (run)
        Game(user)->PlayTheme(a[0].c_str(), (unsigned long)ms);
    return true;
}

// One handler for the ambient verbs that take just a time: the member function is a template
// argument, so each verb registered with it gets its own instance. The BOOL that Fn returns is
// ignored, and the verb reports success either way.
template <BOOL (CAmbientMgr::*Fn)(unsigned long)>
bool VerbAmbientMs(const VerbArgs& a, bool run, std::string* error, void*)
{
    long ms;
    if (a.size() != 1 || !ToInt(a[0], 0, 1000000000L, &ms))
        return Refuse(error, "takes MS");
    if (run)
        (g_AmbientMgr.*Fn)((unsigned long)ms);
    return true;
}

// Counts what a transition copied.
class CFadeCount : public CFadesListener
{
public:
    void OnFadeCopy(const RECT& rc) override
    {
        m_nCopies++;
        // Widening the first factor makes the product 64-bit, and the sum over many copies is
        // 64-bit too. A rectangle of 640 by 480 adds 307200. Areas copied twice count twice.
        m_nPixels += (long long)(rc.right - rc.left) * (rc.bottom - rc.top);
    }
    void OnFadeStep() override { m_nSteps++; }
    int m_nSteps = 0;
    int m_nCopies = 0;
    long long m_nPixels = 0;
};

// fade NAME MS: a screen transition run to its end, its steps, copies,
// pixels copied and ticks taken logged.
bool VerbFade(const VerbArgs& a, bool run, std::string* error, void* user)
{
    // The names a script may use, beside their functions. The null entry marks checker, whose
    // function takes two more arguments and so doesn't fit the pointer type; the call below
    // handles it apart.
    static const struct
    {
        const char* name;
        int (*pfn)(DWORD);
    } kFades[] = {
        {"random", Fades_DoRandomTransition},        {"all-out", Fades_DoAllOutTransition},
        {"all-in", Fades_DoAllInTransition},         {"side-out", Fades_DoSideOutTransition},
        {"side-in", Fades_DoSideInTransition},       {"into-middle", Fades_DoIntoMiddleTransition},
        {"middle-out", Fades_DoMiddleOutTransition}, {"checker", nullptr}};
    long ms = 0;
    int n = (int)(sizeof(kFades) / sizeof(kFades[0]));
    int i = 0;
    // The size test inside the loop condition keeps a[0] from being read when there are no words.
    // The loop stops at the matching entry, so "side-out" leaves i at 3, while an unknown name
    // leaves i equal to n and is refused.
    while (a.size() == 2 && i < n && a[0] != kFades[i].name)
        i++;
    if (a.size() != 2 || i == n || !ToInt(a[1], 0, 100000, &ms))
        return Refuse(error, "fade takes NAME MS (random, all-out, all-in, side-out, side-in, "
                             "into-middle, middle-out, checker)");
    if (!run)
        return true;
    CFadeCount count;
    // The listener is a local object, so it must be taken off again before this function returns;
    // otherwise a later transition would call into a dead stack frame.
    Fades_SetListener(&count);
    DWORD t0 = GetTickCount();
    int nRet =
        kFades[i].pfn ? kFades[i].pfn((DWORD)ms) : Fades_DoCheckerTransition(40, 30, (DWORD)ms);
    // Unsigned subtraction keeps the difference right even if the tick counter wraps between the
    // two readings.
    DWORD dwTicks = GetTickCount() - t0;
    Fades_SetListener(nullptr);
    TickLine("%u fade %s %ld returned %d steps %d copies %d pixels %lld ticks %u", Game(user)->Ms(),
             kFades[i].name, ms, nRet, count.m_nSteps, count.m_nCopies, count.m_nPixels,
             (unsigned)dwTicks);
    return true;
}

// volume master|music N, volume off
bool VerbVolume(const VerbArgs& a, bool run, std::string* error, void*)
{
    long v = 0;
    // The one-word form is settled first, since the test below demands two words and would refuse
    // it.
    if (a.size() == 1 && a[0] == "off")
    {
        if (run)
            GameKel_SoundOff();
        return true;
    }
    if (a.size() != 2 || (a[0] != "master" && a[0] != "music") || !ToInt(a[1], 0, 100, &v))
        return Refuse(error, "volume takes master N, music N (0-100) or off");
    // Testing run together with the name means the second branch is reached with run set only for
    // music, the one other name let through above.
    if (run && a[0] == "master")
        GameKel_SetMasterVolume((int)v);
    else if (run)
    {
        // As the options change it: the music and the ambient track.
        g_Options.nMusicVolume = (int)v;
        g_AmbientMgr.SetVolume(g_Options.nMusicVolume);
    }
    return true;
}

// sounds STATE: the screen's own sounds.
bool VerbSounds(const VerbArgs& a, bool run, std::string* error, void* user)
{
    if (a.size() != 1)
        return Refuse(error, "sounds takes STATE");
    if (run)
        Game(user)->LoadStateSounds(a[0].c_str());
    return true;
}

bool VerbShow(const VerbArgs& a, bool run, std::string* error, void* user)
{
    if (!a.empty())
        return Refuse(error, "show takes nothing");
    if (run)
        Game(user)->Show();
    return true;
}

// sprite ID X Y Z LOGIC [set NAME IDX] [ani NAME] [slot N=V]... [state S] [delay MS]
bool VerbSprite(const VerbArgs& a, bool run, std::string* error, void*)
{
    const char* usage =
        "sprite takes ID X Y Z LOGIC [set NAME IDX] [ani NAME] [slot N=V]... [state S] [delay MS]";
    long v[4];
    if (a.size() < 5)
        return Refuse(error, usage);
    // The first word is an ID and may not be negative; the other three are positions and must lie
    // within 100000 either side of 0.
    for (int i = 0; i < 4; ++i)
        if (!ToInt(a[i], i ? -100000 : 0, i ? 100000 : 0x7FFFFFFF, &v[i]))
            return Refuse(error, usage);
    CSprite* p = nullptr;
    // The sprite is made before the options are read because each option is applied as soon as it
    // is parsed. With run unset p stays null, and the same loop then only checks the words.
    if (run)
    {
        p = g_Kel.GetDynamicMgr()->AddSprite((DWORD)v[0], (int)v[1], (int)v[2], (int)v[3],
                                             a[4].c_str(), 0);
        // When no sprite was made there is nothing to apply the options to; the verb still counts
        // as done, and the options aren't looked at.
        if (!p)
            return true;
    }
    for (size_t i = 5; i < a.size(); ++i)
    {
        long n = 0, m = 0;
        const std::string& w = a[i];
        const bool more = i + 1 < a.size();
        // Looks ahead for the "=" of a slot. For "slot 3=100" eq is 1, so the text before it gives
        // index 3 and the text after it gives 100. Without a next word it is npos, which rules the
        // slot branch out.
        const size_t eq = more ? a[i + 1].find('=') : std::string::npos;
        if (w == "set" && i + 2 < a.size() && ToInt(a[i + 2], 0, 100000, &n))
        {
            if (p)
                p->SetImage(a[i + 1].c_str(), (unsigned long)n);
            // Skips the two words used here; the loop's own step then moves past "set". With "set"
            // at 5, the next option is read at 8.
            i += 2;
        }
        else if (w == "ani" && more)
        {
            if (p)
                p->SetAni(a[i + 1].c_str(), 0);
            ++i;
        }
        else if (w == "slot" && eq != std::string::npos &&
                 ToInt(a[i + 1].substr(0, eq), 0, CLogic::NUM_DATA - 1, &n) &&
                 ToInt(a[i + 1].substr(eq + 1), -2147483647L, 2147483647L, &m))
        {
            // The index is within the array: the parse above accepts only 0 to NUM_DATA - 1.
            if (p)
                p->GetLogic()->m_aData[n] = (LONG)m;
            ++i;
        }
        else if ((w == "state" || w == "delay") && more && ToInt(a[i + 1], 0, 0x7FFFFFFF, &n))
        {
            // With a sprite, the second branch can only mean delay, since state was taken by the
            // first. Without one, neither branch does anything.
            if (p && w == "state")
                p->GetLogic()->SetState((DWORD)n);
            else if (p)
                p->GetLogic()->SetTimeDelay((DWORD)n);
            ++i;
        }
        else
            return Refuse(error, usage);
    }
    return true;
}

// number num|num64|time ID VALUE SET X Y Z PAD SPACING FLAGS
bool VerbNumber(const VerbArgs& a, bool run, std::string* error, void*)
{
    const char* usage = "number takes num|num64|time ID VALUE SET X Y Z PAD SPACING FLAGS";
    // Ten words with no optional ones, so each later index is fixed; the kind in a[0] picks the
    // class to create.
    if (a.size() != 10 || (a[0] != "num" && a[0] != "num64" && a[0] != "time"))
        return Refuse(error, usage);
    long id;
    long v[6]; // X Y Z PAD SPACING FLAGS
    long long value;
    if (!ToInt(a[1], 0, 0x7FFFFFFF, &id) || !ToInt64(a[2], &value))
        return Refuse(error, usage);
    // a[3] is the name of the set and not a number, so the six numbers start at a[4]: X comes from
    // a[4] and FLAGS from a[9].
    for (int i = 0; i < 6; ++i)
        if (!ToInt(a[4 + i], -2147483647L, 2147483647L, &v[i]))
            return Refuse(error, usage);
    if (!run)
        return true;
    // Points into the argument's own string, so it is good only while a lives.
    const char* set = a[3].c_str();
    // The value was parsed as 64 bits: num narrows it to an int, num64 passes it whole, and time
    // passes it as an unsigned long.
    if (a[0] == "num")
        CSpriteNum::CreateNew((int)id, (int)value, set, (int)v[0], (int)v[1], (int)v[2], (int)v[3],
                              (int)v[4], (int)v[5]);
    else if (a[0] == "num64")
        CSpriteNum64::CreateNew((int)id, value, set, (int)v[0], (int)v[1], (int)v[2], (int)v[3],
                                (int)v[4], (int)v[5]);
    else
        CSpriteTimeNum::CreateNew((int)id, (unsigned long)value, set, (int)v[0], (int)v[1],
                                  (int)v[2], (int)v[3], (int)v[4], (int)v[5]);
    return true;
}

// setnumber ID VALUE: the first number with the id shows the value.
bool VerbSetNumber(const VerbArgs& a, bool run, std::string* error, void*)
{
    long id;
    long long value;
    if (a.size() != 2 || !ToInt(a[0], 0, 0x7FFFFFFF, &id) || !ToInt64(a[1], &value))
        return Refuse(error, "setnumber takes ID VALUE");
    if (!run)
        return true;
    // The lookup gives only the base type, so the casts find out which kind of number it is. If
    // nothing has the id, p is null, every cast gives null and the verb succeeds without effect.
    CDynamic* p = CSpriteNum::GetByID(&g_Kel, (DWORD)id);
    if (CSpriteNum* n = dynamic_cast<CSpriteNum*>(p))
        n->SetNumber((int)value);
    else if (CSpriteNum64* n64 = dynamic_cast<CSpriteNum64*>(p))
        n64->SetNumber(value);
    else if (CSpriteTimeNum* t = dynamic_cast<CSpriteTimeNum*>(p))
        t->SetTime((unsigned long)value);
    return true;
}

// click, rclick: this frame's left or right click that the logics read.
bool VerbClick(const VerbArgs& a, bool run, std::string* error, void* right)
{
    // The user pointer serves as a flag here: null means a left click, anything else a right
    // click. It is never dereferenced.
    if (!a.empty())
        return Refuse(error, "click and rclick take nothing");
    if (run)
    {
        (right ? g_FrameInput.bRightClick : g_FrameInput.bLeftClick) = true;
        // A left click is also the frame's raw click the bubbles read.
        if (!right)
            g_FrameInput.bRawLeftClick = true;
    }
    return true;
}

// substate N: the play sub-state the logics read.
bool VerbSubstate(const VerbArgs& a, bool run, std::string* error, void*)
{
    long n;
    if (a.size() != 1 || !ToInt(a[0], 0, 100, &n))
        return Refuse(error, "substate takes N");
    if (run)
        g_nPlaySubState = (int)n;
    return true;
}

} // namespace

// A scene that was never started has nothing to shut down, so Start's flag decides. The scene is
// itself the sound listener and must be detached before it goes. That happens ahead of the last
// two Term calls, so sound events they cause no longer reach the log.
CKelGame::~CKelGame()
{
    if (!m_bStarted)
        return;
    KelBar_Term();
    KelPerson_Term();
    KelEffects_Term();
    KelSigns_Term();
    KelLevelEnd_Term();
    if (CSoundMgr* sounds = g_Kel.GetSoundMgr())
        sounds->SetListener(nullptr);
    g_AmbientMgr.Term();
    g_MusicLoader.Term();
}

// Keeps pRez for LoadStateSounds and gives the script this object's address, so both the scene and
// pRez must still exist whenever a verb runs.
void CKelGame::AddVerbs(plat::InputScript& script, CRezMgr* pRez)
{
    m_pRez = pRez;
    script.AddVerb("sprite", VerbSprite, this);
    script.AddVerb("substate", VerbSubstate, this);
    script.AddVerb("number", VerbNumber, this);
    script.AddVerb("setnumber", VerbSetNumber, this);
    // Both clicks share a handler and differ only in the pointer: null here for left, non-null
    // below for right. Passing the scene to both, as the other verbs do, would turn click into a
    // right click.
    script.AddVerb("click", VerbClick, nullptr);
    script.AddVerb("rclick", VerbClick, this);
    script.AddVerb("cue", VerbCue, this);
    script.AddVerb("music", VerbMusicN<Sounds_MusicTrack>, this);
    script.AddVerb("stopmusic", VerbMusicMs<Sounds_StopMusicTrack>, this);
    script.AddVerb("musicvol", VerbMusicN<Sounds_ScaleMusicTrackVolume>, this);
    script.AddVerb("nextmusic", VerbMusicMs<Sounds_NextMusicTrack>, this);
    script.AddVerb("ambient", VerbAmbient, this);
    script.AddVerb("ambient-theme", VerbAmbientTheme, this);
    script.AddVerb("ambient-stop", VerbAmbientMs<&CAmbientMgr::StopAmbientTrack>, this);
    script.AddVerb("ambient-toggle", VerbAmbientMs<&CAmbientMgr::ToggleAmbientTrack>, this);
    script.AddVerb("ambient-end", VerbAmbientMs<&CAmbientMgr::EndAmbientTrack>, this);
    script.AddVerb("ambient-resume", VerbAmbientMs<&CAmbientMgr::ResumeAmbientTrack>, this);
    script.AddVerb("volume", VerbVolume, this);
    script.AddVerb("sounds", VerbSounds, this);
    script.AddVerb("show", VerbShow, this);
    script.AddVerb("fade", VerbFade, this);
    KelEffects_AddVerbs(script);
    KelSigns_AddVerbs(script);
    KelLevelEnd_AddVerbs(script);
    KelPerson_AddVerbs(script);
    KelBar_AddVerbs(script);
}

// Needs the engine running, as it registers logics with g_Kel and uses its sound manager.
// KelEffects_Start has to stay ahead of AddLogics, since the effects must be registered before the
// game's own logics.
void CKelGame::Start(bool bSoundLog, bool bCommandLog, bool bCapture, bool bPersonLog)
{
    // From here on the destructor has something to shut down.
    m_bStarted = true;
    m_dwMs = 0;
    g_nPlaySubState = PLAYSUB_PLAY;
    g_dwGameTime = 0;
    g_dwDeltaTime = 0;
    g_MusicLoader.Init();
    g_AmbientMgr.Init(g_Options.nMusicVolume);
    GeneralLogics_Register();
    KelEffects_Start();
    KelPerson_Start(bPersonLog);
    KelLevelEnd_Start();
    // The title's own logics (the title state itself is not this scene's).
    SetGameLogic("TitleLogoLogic", TitleLogoLogic);
    SetGameLogic("TitleCloudLogic", TitleCloudLogic);
    SetGameLogic("TitleHouseLogic", TitleHouseLogic);
    SetGameLogic("TitlePersonLogic", TitlePersonLogic);
    AddLogics(&g_Kel);
    KelSigns_Start();
    // The engine clock stands at the start, not at 0.
    g_Kel.UpdateObjects(1);
    m_bCapture = bCapture;
    m_bCommandLog = bCommandLog;
    m_bSoundLog = bSoundLog;
    // Set last, so sound events raised during the setup above are not logged. Without the sound
    // log the listener stays unset, and OnSoundEvent isn't reached.
    if (bSoundLog)
        g_Kel.GetSoundMgr()->SetListener(this);
}

unsigned CKelGame::Ms() const
{
    return m_dwMs;
}

// The frame's posted input as the play state reads it: clicks, key presses,
// the cursor and commands.
void CKelGame::TakeInput()
{
    plat::Event e;
    // Drains the events waiting at this moment, so several clicks in one frame merge into one
    // flag, while each command is queued on its own.
    while (plat::ReceiveNextEvent(0, &e))
    {
        int64_t button = 0;
        // Button 2 is the right one; any other button counts as left.
        if (e.Is(plat::kClassMouse, plat::kMouseDown) && e.GetInt(plat::kParamMouseButton, &button))
            (button == 2 ? g_FrameInput.bRightClick : g_FrameInput.bLeftClick) = true;
        else if (e.Is(plat::kClassKeyboard, plat::kRawKeyDown))
            g_FrameInput.bKeyDown = true;
        else if (plat::CommandRecord cmd; e.Is(plat::kClassCommand, plat::kCommandProcess) &&
                                          e.GetCommand(plat::kParamDirect, &cmd))
            // A script's command as a button would post it.
            g_GameMgr.QueueCommand(cmd.commandID, (int32_t)cmd.attributes);
    }
    // Read each frame, even when no event came in.
    plat::GetCursorPosition(&g_GameFrame.xCursor, &g_GameFrame.yCursor);
}

// The order matters: input first, so the whole frame sees it, then the clocks, then the updates,
// so whatever reads the time below gets this frame's. The platform clock, the log's milliseconds
// and the game time all move by the same dwStep; with a step of 16, Ms() reads 16 in the first
// frame and 32 in the second.
void CKelGame::BeforeEngine(unsigned dwStep)
{
    TakeInput();
    plat::AdvanceManualClock(dwStep);
    m_dwMs += dwStep;
    g_dwDeltaTime = dwStep;
    g_dwGameTime += dwStep;
    g_MusicLoader.Update();
    g_AmbientMgr.Update();
    KelEffects_Frame();
    KelPerson_Frame();
    KelBar_Frame();
}

// The input is cleared only after the engine pass and KelPerson_AfterFrame, so a click lasts
// exactly one frame. LogCommands follows the sign and level end steps, so commands those queue are
// still taken in this frame.
void CKelGame::AfterEngine()
{
    if (CSoundMgr* sounds = g_Kel.GetSoundMgr())
        sounds->UpdateEffects();
    KelPerson_AfterFrame();
    // The frame's input is used up.
    g_FrameInput = {};
    KelSigns_AfterEngine();
    KelLevelEnd_AfterEngine();
    CheckCapture();
    LogCommands();
    KelBar_AfterFrame();
}

// An empty ambient or pending name prints as "-", so the line has a word in every place.
void CKelGame::Show()
{
    TickLine("%u music track %d last %d queued %d ambient %s pending %s vol %d", Ms(),
             g_Options.nMusicTrack, g_nLastMusicTrack, g_MusicLoader.GetNumQueued(),
             g_AmbientMgr.GetName()[0] ? g_AmbientMgr.GetName() : "-",
             g_AmbientMgr.GetPendingName()[0] ? g_AmbientMgr.GetPendingName() : "-",
             g_AmbientMgr.GetVolume());
}

void CKelGame::PlayTheme(const char* pTheme, unsigned long dwFadeMs)
{
    m_Picker.PlayDefault(g_AmbientMgr, pTheme, dwFadeMs);
}

// For the state "X" this looks up "X/SOUNDS". Without a resource manager, or if there is no such
// directory, nothing is added and nothing reported.
void CKelGame::LoadStateSounds(const char* pState)
{
    std::string path = std::string(pState) + "/SOUNDS";
    if (CRezDir* dir = m_pRez ? m_pRez->GetDirFromPath(path.c_str()) : nullptr)
        GameKel_AddSounds(dir, pState, "_");
}

// snprintf cuts text that doesn't fit and still ends it with a zero, as long as nSize isn't 0. A
// kind not listed here prints as "?" and the name.
void SoundEventText(const SoundEvent& e, char* pOut, size_t nSize)
{
    switch (e.kind)
    {
    case SoundEvent::Start:
        std::snprintf(pOut, nSize, "start %s vol %d pan %d loop %d", e.name, e.volume, e.pan,
                      e.loop);
        break;
    case SoundEvent::Drop: std::snprintf(pOut, nSize, "drop %s", e.name); break;
    case SoundEvent::Stop: std::snprintf(pOut, nSize, "stop %s", e.name); break;
    case SoundEvent::Volume:
        std::snprintf(pOut, nSize, "volume %s vol %d", e.name, e.volume);
        break;
    case SoundEvent::Fade:
        std::snprintf(pOut, nSize, "fade %s vol %d ms %d stop %d", e.name, e.volume, e.ms,
                      e.stopAtEnd);
        break;
    case SoundEvent::End: std::snprintf(pOut, nSize, "end %s", e.name); break;
    case SoundEvent::Unload: std::snprintf(pOut, nSize, "unload %s", e.name); break;
    default: std::snprintf(pOut, nSize, "? %s", e.name); break;
    }
}

void CKelGame::OnSoundEvent(const SoundEvent& e)
{
    // Room for one line; a very long sound name is cut rather than overrunning it.
    char szText[300];
    SoundEventText(e, szText, sizeof(szText));
    TickLine("%u %s", Ms(), szText);
}

// Logs when the mix turns audible or silent.
void CKelGame::CheckCapture()
{
    // Both flags are needed: the capture supplies the samples, and the result belongs to the sound
    // log.
    if (!m_bCapture || !m_bSoundLog)
        return;
    std::vector<int16_t> samples = plat::audio::CaptureSamples();
    // Emptied after each reading, so the next frame's peak covers only what was mixed since and
    // old sound can't keep the state audible.
    plat::audio::CaptureClear();
    int peak = 0;
    // Widened to int first because the lowest sample, -32768, has no positive counterpart in 16
    // bits. An empty capture leaves the peak at 0.
    for (int16_t v : samples)
        peak = std::max(peak, std::abs((int)v));
    // A peak of exactly 64 is still silent; 65 is audible.
    bool audible = peak > kAudiblePeak;
    // Logs changes only. The state starts as silent, so a run that begins in silence prints
    // nothing until the first sound.
    if (audible != m_bAudible)
    {
        m_bAudible = audible;
        TickLine("%u %s", Ms(), audible ? "audible" : "silent");
    }
}

// Commands posted this frame, taken off the queue, each given to the sign
// manager first; what it posts at once is taken in the same frame.
void CKelGame::LogCommands()
{
    // The held command is only logged here: it is neither removed nor passed to the signs or the
    // bar. An id of 0 means there is none.
    const auto& held = g_GameMgr.GetHeldCommand();
    if (held.dwId && m_bCommandLog)
        TickLine("%u command %u %d", Ms(), (unsigned)held.dwId, (int)held.lParam);
    // Sign commands post only commands outside their range, the bar's a
    // menu switch: a few rounds end it.
    for (int nRound = 0; nRound < 8 && g_GameMgr.GetQueueSize() > 0; ++nRound)
    {
        // Copied out, and the queue cleared, before any handler runs, because handlers may queue
        // more. Those wait for the next round: if one command makes a handler post another, round
        // one takes the first, round two the second, and the third finds the queue empty. Anything
        // left after eight rounds stays queued for the next frame.
        std::vector<std::pair<unsigned, int>> taken;
        for (size_t i = 0; i < g_GameMgr.GetQueueSize(); ++i)
            taken.emplace_back((unsigned)g_GameMgr.GetQueuedCommand(i)->dwId,
                               (int)g_GameMgr.GetQueuedCommand(i)->lParam);
        g_GameMgr.ClearQueue();
        for (const auto& c : taken)
        {
            if (m_bCommandLog)
                TickLine("%u command %u %d", Ms(), c.first, c.second);
            // The bar sees only commands the signs did not claim. This happens whether or not the
            // command log is on.
            if (!KelSigns_OnCommand(c.first))
                KelBar_OnCommand(c.first, c.second);
        }
    }
}

} // namespace tvtool
