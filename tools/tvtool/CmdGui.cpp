// gui: the GUI controls on the sprite engine, headless on the memory device
// and the hand-driven clock, driven by a script of input. The framework runs
// as in the game: the script's mouse lines reach the game window, which hands
// them to a frame manager holding one control manager; controls post their
// commands to the window, and they come back as command events.
#include "tools/tvtool/TvArgs.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MacUtils/DDraw/DDrawBackend.h"
#include "game/app/GameWnd.h"
#include "game/presentation/Logics.h"
#include "kel32/DynamicMgr.h"
#include "kel32/ImageMgr.h"
#include "kel32/Kel.h"
#include "kel32/PageMgr.h"
#include "kel32/SoundMgr.h"
#include "kel32/Sprite.h"
#include "kel32/libs/rezmgr/RezMgr.h"
#include "lib/VekFrameWork/VekGameApp.h"
#include "lib/VekFrameWork/VekGameMgr.h"
#include "lib/VekGui/VekGuiKel32Ctrl.h"
#include "lib/VekGui/VekGuiMgr.h"
#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputScript.h"
#include "tools/tvtool/TvArchive.h"
#include "tools/tvtool/TvHeadlessRun.h"

namespace
{

const int kWidth = 1024;
const int kHeight = 768;
// StartHandDriven gets this reading before the framework and the engine start, so times measured
// in a run count from the same point on each run.
const DWORD kClockStart = 100000;
const DWORD kBackground = 0x00406030;

using tvtool::TickLine;

// What was last reported of a control.
struct Seen
{
    // Only sliders use this. Added seeds it with the slider's starting value, so a value line
    // appears only once the value has moved from there.
    int value = 0;
    // -1 stands for a sprite whose DRAWFLAG_ALPHA is clear; ReportSprite then prints the line
    // without its alpha part.
    int alpha = -1;
    // Starting at -1 lets a sprite that shows image 0 still count as changed, so it gets a first
    // line.
    int image = -1;
    bool hidden = false;
};

// The run: the engine, the controls and what was reported of them.
class CGuiRun
{
public:
    // Both handles are borrowed: RunGui owns the engine and the framework owns the window. They
    // are filled in only after both have started, and the verbs pass them on to each control's
    // Init.
    CKel* m_pKel = nullptr;
    HWND m_hWnd = nullptr;
    CVekGuiMgr m_Gui;

    // After an event or a frame: focus, hover, values and sprites that changed.
    void Report()
    {
        // Runs after each routed mouse event and at the end of each frame, and compares with the
        // state last printed. Two changes made by two events in one tick therefore give two lines
        // in the order they happened, and an unchanged state prints nothing.
        ReportPointer("focus", m_Gui.GetFocus(), m_nFocus);
        ReportPointer("hover", m_Gui.GetHoverControl(), m_nHover);
        for (CVekGuiCtrl* c = m_Gui.GetFirstControl(); c; c = m_Gui.GetNextControl())
        {
            // Looking up an ID with no record creates one with the defaults. Added makes the
            // record first, because a slider that starts at 50 would otherwise be compared with 0
            // and print a value line without having moved.
            Seen& seen = m_Seen[c->GetID()];
            if (auto* s = dynamic_cast<CVekGuiSliderCtrl*>(c))
            {
                if (s->GetVal() != seen.value)
                    TickLine("value %d %d", c->GetID(), s->GetVal());
                seen.value = s->GetVal();
            }
            if (auto* b = dynamic_cast<CVekGuiKel32SpriteButtonCtrl*>(c))
                ReportSprite(c->GetID(), static_cast<CSprite*>(b->GetSprite()), seen);
        }
    }

    // One frame: the controls' update and draw, then the engine's pass.
    void Frame()
    {
        // The update comes first so that the loop below sees the controls as they stand after it.
        // A recorded ID that the manager no longer finds is printed as gone once and then
        // forgotten.
        m_Gui.Update();
        // The loop header has no step: the iterator moves on either by the increment or by the
        // iterator that erase returns. Stepping an erased iterator would be undefined.
        for (auto it = m_Seen.begin(); it != m_Seen.end();)
        {
            if (m_Gui.GetControlFromID(it->first))
            {
                ++it;
                continue;
            }
            TickLine("gone %d", it->first);
            it = m_Seen.erase(it);
        }
        // The dirty controls are noted before Draw, because the draw lines must tell which ones
        // went into it dirty, whatever Draw then does to the flag. Their lines are printed
        // afterwards, so frame and thumb position are the ones that Draw left.
        std::vector<CVekGuiCtrl*> dirty;
        for (CVekGuiCtrl* c = m_Gui.GetFirstControl(); c; c = m_Gui.GetNextControl())
            if (c->IsDirty())
                dirty.push_back(c);
        m_Gui.Draw(false);
        for (CVekGuiCtrl* c : dirty)
            ReportDraw(c);
        // Without a usable display the engine's pass is skipped, yet the controls have been
        // updated and are still reported below, so the log keeps going.
        if (m_pKel->IsValid() && m_pKel->IsDrawOK())
        {
            m_pKel->UpdateObjects(1);
            m_pKel->DrawFixedObjects();
            m_pKel->DrawDynamicObjects();
            m_pKel->FullSwap();
        }
        Report();
    }

    // Finishes a verb that creates a control. The ok passed in is the result of the control's own
    // Init, and AddControl is tried only if that succeeded. If either fails, the line is printed
    // as refused and the control is deleted here, so the caller must not touch it afterwards.
    void Added(CVekGuiCtrl* c, bool ok)
    {
        int id = c->GetID();
        if (ok)
            ok = m_Gui.AddControl(c, true);
        if (!ok)
        {
            TickLine("refused %s", m_szAdding);
            delete c;
            return;
        }
        // A fresh record replaces whatever was held for this ID, so a control that reuses an ID is
        // compared with the defaults and not with its predecessor.
        m_Seen[id] = Seen();
        if (auto* s = dynamic_cast<CVekGuiSliderCtrl*>(c))
            m_Seen[id].value = s->GetVal();
    }

    // Borrowed text for the refused line. It points into a string local to the verb that is
    // creating the control, so it is good only during that verb's call to Added.
    const char* m_szAdding = "";

private:
    // Compares IDs, not pointers, with -1 for no control. If focus passes from control 3 to none,
    // last goes from 3 to -1 and "focus none" is printed once. A new control that takes over the
    // same ID prints no line.
    void ReportPointer(const char* what, CVekGuiCtrl* c, int& last)
    {
        int id = c ? c->GetID() : -1;
        if (id == last)
            return;
        last = id;
        if (c)
            TickLine("%s %d", what, id);
        else
            TickLine("%s none", what);
    }

    // The kinds are tried in turn because each class has its own accessor for what it drew. A
    // control of another kind prints nothing, so a new kind needs its own branch here.
    void ReportDraw(CVekGuiCtrl* c)
    {
        if (auto* b = dynamic_cast<CVekGuiKel32ButtonCtrl*>(c))
            TickLine("draw %d frame %d", c->GetID(), b->GetFrame());
        else if (auto* r = dynamic_cast<CVekGuiKel32RadioCtrl*>(c))
            TickLine("draw %d frame %d", c->GetID(), r->GetFrame());
        else if (auto* s = dynamic_cast<CVekGuiKel32SpriteButtonCtrl*>(c))
            TickLine("draw %d frame %d", c->GetID(), s->GetFrame());
        else if (auto* t = dynamic_cast<CVekGuiKel32SliderCtrl*>(c))
            TickLine("draw %d thumb %d %d", c->GetID(), t->GetThumbX(), t->GetThumbY());
    }

    void ReportSprite(int id, CSprite* s, Seen& seen)
    {
        if (!s)
            return;
        bool hidden = s->IsDrawFlagSet(DRAWFLAG_HIDDEN);
        // The alpha value counts only while its flag is set. A change made with the flag clear
        // stays at -1 and is not reported until the flag goes on.
        int alpha = s->IsDrawFlagSet(DRAWFLAG_ALPHA) ? s->GetAlphaValue() : -1;
        // One line covers all three properties, so a change in any of them prints the whole state.
        // A new sprite that shows image 1 without alpha differs from the stored -1 and prints
        // "image 1 shown".
        if (hidden == seen.hidden && alpha == seen.alpha && s->GetImageIndex() == seen.image)
            return;
        seen.hidden = hidden;
        seen.alpha = alpha;
        seen.image = s->GetImageIndex();
        if (alpha < 0)
            TickLine("sprite %d image %d %s", id, seen.image, hidden ? "hidden" : "shown");
        else
            TickLine("sprite %d image %d %s alpha %d", id, seen.image, hidden ? "hidden" : "shown",
                     alpha);
    }

    int m_nFocus = -1;
    int m_nHover = -1;
    // Keyed by control ID. The map is ordered, so when several controls vanish in one frame their
    // gone lines come out in ascending ID.
    std::map<int, Seen> m_Seen;
};

// The way from the framework's callbacks and the script's verbs to the run. RunGui sets it just
// before the ticks and clears it before the controls are torn down. The callbacks test it for null
// but the verbs do not, so a verb may be called with run true only in between.
CGuiRun* s_pRun = nullptr;

// ---- The framework's side --------------------------------------------------------------

class CGuiFrameMgr : public CVekGameMgr
{
public:
    bool OnUpdate() override
    {
        // The base class does its own update before the controls get their frame. During teardown
        // s_pRun is null and only the base part runs.
        CVekGameMgr::OnUpdate();
        if (s_pRun)
            s_pRun->Frame();
        return true;
    }
    bool OnCommand(unsigned short wCode, unsigned long dwId, long lParam) override
    {
        // A command that a control posted to the window ends here. Printing it is its whole
        // effect, and true marks it as handled.
        TickLine("cmd %lu %ld", dwId, lParam);
        return true;
    }
    bool OnMouseMove(unsigned short k, int x, int y) override
    {
        return Route(&CVekGuiMgr::OnMouseMove, k, x, y);
    }
    bool OnLButtonDown(unsigned short k, int x, int y) override
    {
        return Route(&CVekGuiMgr::OnLButtonDown, k, x, y);
    }
    bool OnRButtonDown(unsigned short k, int x, int y) override
    {
        return Route(&CVekGuiMgr::OnRButtonDown, k, x, y);
    }
    bool OnLButtonUp(unsigned short k, int x, int y) override
    {
        return Route(&CVekGuiMgr::OnLButtonUp, k, x, y);
    }
    bool OnRButtonUp(unsigned short k, int x, int y) override
    {
        return Route(&CVekGuiMgr::OnRButtonUp, k, x, y);
    }
    bool OnLButtonDblClk(unsigned short k, int x, int y) override
    {
        return Route(&CVekGuiMgr::OnLButtonDblClick, k, x, y);
    }

private:
    // The six mouse handlers differ only in the manager method they pass, so the null test and the
    // report live here once. The manager's answer goes back to the framework, and reporting
    // straight after the event puts its effects ahead of those of the next one.
    bool Route(bool (CVekGuiMgr::*pfn)(unsigned short, int, int), unsigned short k, int x, int y)
    {
        if (!s_pRun)
            return false;
        bool bDone = (s_pRun->m_Gui.*pfn)(k, x, y);
        s_pRun->Report();
        return bDone;
    }
};

class CGuiApp : public CVekGameApp
{
public:
    // RunGui calls Term itself before this destructor runs, so Term has to stand a second call.
    ~CGuiApp() override { Term(); }
    CVekGameWnd* OnCreateGameWindow() override { return new CGameWnd; }
    CVekGameMgr* OnCreateGameManager() override { return new CGuiFrameMgr; }
};

// ---- Script verbs ----------------------------------------------------------------------

bool Fail(std::string* error, const char* usage)
{
    // Returning false lets a verb report its usage and refuse the line in one statement. The
    // caller may pass no error string.
    if (error)
        *error = usage;
    return false;
}

bool ToInt(const std::string& s, int* out)
{
    char* end = nullptr;
    long v = std::strtol(s.c_str(), &end, 0);
    // The empty test is needed because strtol on "" also stops at the terminator and yields 0.
    // Trailing text such as "12x" is caught by *end. The lower limit is written as a subtraction
    // because 2147483648 does not fit a 32-bit long. Base 0 means 0x10 reads as 16 and 010 as 8.
    if (s.empty() || *end || v < -2147483647L - 1 || v > 2147483647L)
        return false;
    *out = (int)v;
    return true;
}

// Reads words [from, from + n) as integers.
bool Ints(const plat::InputScript::Args& a, size_t from, size_t n, int* out)
{
    // A line that is too short is refused before any word is read. When a later word is bad, out
    // already holds the earlier numbers, so callers must drop the array on false.
    if (a.size() < from + n)
        return false;
    for (size_t i = 0; i < n; i++)
        if (!ToInt(a[from + i], &out[i]))
            return false;
    return true;
}

std::string Words(const plat::InputScript::Args& a)
{
    std::string s;
    for (const std::string& w : a)
        s += (s.empty() ? "" : " ") + w;
    return s;
}

// button ID X Y SET COMMAND [FLAGS]
bool DoButton(const plat::InputScript::Args& a, bool run, std::string* error, void*)
{
    // ID, X and Y land in v[0] to v[2], COMMAND in v[3] and FLAGS in v[4], which stays 0 when left
    // out. SET is a name and is passed on from a[3]. As in the other verbs, the words are checked
    // on every call but s_pRun is touched only when run is true, so a script can be parsed before
    // the run exists.
    int v[5] = {0, 0, 0, 0, 0};
    if (a.size() < 5 || a.size() > 6 || !Ints(a, 0, 3, v) || !ToInt(a[4], &v[3]) ||
        (a.size() == 6 && !ToInt(a[5], &v[4])))
        return Fail(error, "button takes ID X Y SET COMMAND [FLAGS]");
    if (run)
    {
        auto* c = new CVekGuiKel32ButtonCtrl;
        // The joined words must outlive the call to Added, which prints them if the control is
        // refused; m_szAdding only points at them.
        std::string all = Words(a);
        s_pRun->m_szAdding = all.c_str();
        s_pRun->Added(c, c->Init(v[0], v[1], v[2], v[3], s_pRun->m_pKel, a[3].c_str(), 0, v[4]));
    }
    return true;
}

// check ID X Y SET OFF ON [FLAGS]
bool DoCheck(const plat::InputScript::Args& a, bool run, std::string* error, void*)
{
    // SET sits between the numbers, so they are read in two pieces: ID X Y into v[0] to v[2], then
    // OFF ON into v[3] and v[4]. FLAGS, if given, goes to v[5].
    int v[6] = {0, 0, 0, 0, 0, 0};
    if (a.size() < 6 || a.size() > 7 || !Ints(a, 0, 3, v) || !Ints(a, 4, 2, v + 3) ||
        (a.size() == 7 && !ToInt(a[6], &v[5])))
        return Fail(error, "check takes ID X Y SET OFF ON [FLAGS]");
    if (run)
    {
        auto* c = new CVekGuiKel32RadioCtrl;
        std::string all = Words(a);
        s_pRun->m_szAdding = all.c_str();
        s_pRun->Added(c,
                      c->Init(v[0], v[1], v[2], v[3], v[4], s_pRun->m_pKel, a[3].c_str(), 0, v[5]));
    }
    return true;
}

// slider ID SET X1 Y1 X2 Y2 MIN MAX VALUE PRESS CHANGE RELEASE [FLAGS [TX TY]]
bool DoSlider(const plat::InputScript::Args& a, bool run, std::string* error, void*)
{
    // v holds every number after SET: the corners in v[0] to v[3], MIN MAX VALUE in v[4] to v[6],
    // the three commands in v[7] to v[9], FLAGS in v[10] and TX TY in v[11] and v[12]. Twelve
    // words fill v[0] to v[9] and leave the rest 0. Fourteen words are refused, as that would be
    // TX without TY.
    int id, v[13] = {0};
    if ((a.size() != 12 && a.size() != 13 && a.size() != 15) || !ToInt(a[0], &id) ||
        !Ints(a, 2, a.size() - 2, v))
        return Fail(
            error,
            "slider takes ID SET X1 Y1 X2 Y2 MIN MAX VALUE PRESS CHANGE RELEASE [FLAGS [TX TY]]");
    if (run)
    {
        bool track = a.size() == 15;
        auto* c = new CVekGuiKel32SliderCtrl;
        std::string all = Words(a);
        s_pRun->m_szAdding = all.c_str();
        s_pRun->Added(c, c->Init(id, v[7], v[8], v[9], s_pRun->m_pKel, a[1].c_str(), v[0], v[1],
                                 v[2], v[3], v[4], v[5], v[6], track ? v[11] : 0, track ? v[12] : 0,
                                 track, s_pRun->m_hWnd, 0, v[10]));
    }
    return true;
}

// sprite ID X Y Z SET COMMAND [FLAGS]
bool DoSprite(const plat::InputScript::Args& a, bool run, std::string* error, void*)
{
    int v[6] = {0, 0, 0, 0, 0, 0};
    if (a.size() < 6 || a.size() > 7 || !Ints(a, 0, 4, v) || !ToInt(a[5], &v[4]) ||
        (a.size() == 7 && !ToInt(a[6], &v[5])))
        return Fail(error, "sprite takes ID X Y Z SET COMMAND [FLAGS]");
    if (run)
    {
        auto* c = new CVekGuiKel32SpriteButtonCtrl;
        std::string all = Words(a);
        s_pRun->m_szAdding = all.c_str();
        s_pRun->Added(c, c->Init(v[0], v[1], v[2], v[3], v[4], s_pRun->m_pKel, a[4].c_str(), v[5]));
    }
    return true;
}

// The verbs on one control: remove ID, enable ID, disable ID, flag ID BITS,
// unflag ID BITS, value ID V, state ID S, flash ID TIME RATE.
enum ControlVerb
{
    // The order matters: DoControl takes the verbs up to kDisable as needing the ID alone. A new
    // verb with more numbers belongs after it.
    kRemove,
    kEnable,
    kDisable,
    kFlag,
    kUnflag,
    kValue,
    kState,
    kFlash,
};

bool DoControl(const plat::InputScript::Args& a, bool run, std::string* error, void* which)
{
    // One procedure serves eight verbs. The verb itself arrives as an integer carried in the user
    // pointer that AddVerbs registered.
    const int verb = (int)(intptr_t)which;
    const size_t n = verb <= kDisable ? 1 : verb == kFlash ? 3 : 2;
    int v[3] = {0, 0, 0};
    if (a.size() != n || !Ints(a, 0, n, v))
        return Fail(error, "a control line takes ID and its numbers");
    if (!run)
        return true;
    CVekGuiMgr& gui = s_pRun->m_Gui;
    CVekGuiCtrl* c = gui.GetControlFromID(v[0]);
    // Whether a control exists is known only when the line runs, so a missing one is printed to
    // the log and the verb still succeeds, unlike a malformed line.
    if (!c)
    {
        TickLine("no control %d", v[0]);
        return true;
    }
    switch (verb)
    {
    case kRemove: gui.RemoveControl(c); break;
    case kEnable: gui.EnableControl(v[0]); break;
    case kDisable: gui.DisableControl(v[0]); break;
    case kFlag: c->SetFlag(v[1]); break;
    case kUnflag: c->ClearFlag(v[1]); break;
    case kValue:
        if (auto* s = dynamic_cast<CVekGuiSliderCtrl*>(c))
        {
            // The new value shows up as a value line at the next Report, and marking the slider
            // dirty puts it on the next frame's draw list. On a control that is no slider the line
            // does nothing.
            s->SetVal(v[1]);
            s->SetDirty();
        }
        break;
    case kState:
        if (auto* r = dynamic_cast<CVekGuiRadioCtrl*>(c))
            r->SetState(v[1]);
        break;
    case kFlash: c->SetFlashing((DWORD)v[1], (DWORD)v[2]); break;
    }
    return true;
}

// hold 0|1: the left button's held state without an event.
bool DoHold(const plat::InputScript::Args& a, bool run, std::string* error, void*)
{
    // The word itself is compared, so other spellings of a number, such as 01 or 0x1, are refused
    // here.
    if (a.size() != 1 || (a[0] != "0" && a[0] != "1"))
        return Fail(error, "hold takes 0 or 1");
    if (run)
        plat::SetMouseButtonState(1, a[0] == "1");
    return true;
}

// wait MS: the clock moves on that much more in this tick.
bool DoWait(const plat::InputScript::Args& a, bool run, std::string* error, void*)
{
    int ms = 0;
    if (a.size() != 1 || !ToInt(a[0], &ms) || ms < 0 || ms > 600000)
        return Fail(error, "wait takes MS (0 to 600000)");
    if (run)
        plat::AdvanceManualClock((uint32_t)ms);
    return true;
}

bool AddVerbs(plat::InputScript& script)
{
    struct
    {
        const char* name;
        plat::InputScript::VerbProc proc;
        intptr_t data;
    } const verbs[] = {
        {"button", DoButton, 0},
        {"check", DoCheck, 0},
        {"slider", DoSlider, 0},
        {"sprite", DoSprite, 0},
        {"remove", DoControl, kRemove},
        {"enable", DoControl, kEnable},
        {"disable", DoControl, kDisable},
        {"flag", DoControl, kFlag},
        {"unflag", DoControl, kUnflag},
        {"value", DoControl, kValue},
        {"state", DoControl, kState},
        {"flash", DoControl, kFlash},
        {"hold", DoHold, 0},
        {"wait", DoWait, 0},
    };
    // Stops at the first verb the script will not take, and RunGui then gives up before it parses
    // anything.
    for (const auto& v : verbs)
        if (!script.AddVerb(v.name, v.proc, (void*)v.data))
            return false;
    return true;
}

void OnTick(unsigned nTick, void*)
{
    tvtool::g_nLineTick = nTick;
}

void OnSound(const char* pszName, void*)
{
    TickLine("sound %s", pszName);
}

// Starts the engine on the window's handle as the game does and loads the
// shared GAME image sets and sounds.
bool StartEngine(CKel& kel, HWND hWnd, CRezMgr* pRez)
{
    // The screen size and the backend must be in place before Init, which brings up the display
    // through them.
    DDraw_SetMemoryScreenSize(kWidth, kHeight);
    DDraw_SetBackend(DDraw_GetMemoryBackend());
    CKelObj::SetClock(nullptr); // the hand-driven clock through timeGetTime
    const DWORD flags =
        KELFLAG_DSPRIORITY | KELFLAG_SYSMEMCOPY | KELFLAG_CAPTIMESTEP | KELFLAG_WINDOWED;
    if (!kel.Init(hWnd, kWidth, kHeight, 32, flags))
        return false;
    // The key and the first-use decoding are set before any image set is added, so they apply to
    // all the sets loaded below.
    kel.GetImageMgr()->SetSourceColorKeyForBitDepth(255, 0, 255);
    AddLogics(&kel);
    if (pRez)
    {
        tvtool::DecodeOnFirstUse(&kel);
        // A folder that the archive lacks is passed over without an error.
        if (CRezDir* images = pRez->GetDirFromPath("GAME/IMAGES"))
            kel.GetImageMgr()->AddImageSets(images, "GAME", "_");
        if (CRezDir* sounds = pRez->GetDirFromPath("GAME/SOUNDS"))
            kel.GetSoundMgr()->AddSounds(sounds, "GAME", "_");
    }
    CPageMgr* pages = kel.GetPageMgr();
    pages->GetBackPage()->Fill(kBackground);
    pages->CopyBackPageToWorkPage();
    return true;
}

} // namespace

static int RunGui(tvtool::Args& a)
{
    const char* pszFile = nullptr;
    const char* pszText = nullptr;
    const char* pszOut = nullptr;
    int nTicks = -1;
    tvtool::ArchiveOptions archive;
    archive.Declare(a, true);
    a.Text("--script", &pszFile)
        .Text("-e", &pszText)
        .Text("--out", &pszOut)
        .Int("--ticks", &nTicks, 0, 1000000);
    if (!a.Parse(0, 0))
        return tvtool::kExitUsage;
    // Comparing the two null tests catches both wrong cases at once: neither option given, or
    // both.
    if ((pszFile != nullptr) == (pszText != nullptr))
        return a.UsageError("give one of --script and -e");
    plat::InputScript script;
    if (!AddVerbs(script))
        return a.Fail("the script's verbs cannot be added");
    if (int rc = tvtool::ParseScriptInput(a, pszFile, pszText, script))
        return rc;
    // Declared outside the block below so that the archive outlives the engine, which loads its
    // images and sounds from it.
    CRezMgr rez;
    if (archive.Given() && !archive.Open(a, rez))
        return tvtool::kExitFail;
    // -1 means --ticks was not given, and the run then lasts to the script's last tick. An
    // explicit 0 is kept as 0.
    unsigned nRun = nTicks >= 0 ? (unsigned)nTicks : script.GetLastTick();

    // Headless on the hand-driven clock from a fixed start: runs repeat exactly.
    tvtool::StartHandDriven(kClockStart);
    int rc = tvtool::kExitOk;
    {
        CGuiApp app;
        char szCommandLine[] = "";
        char szProgram[] = "tvtool";
        char* argv[] = {szProgram, nullptr};
        auto kel = std::make_unique<CKel>();
        CGuiRun run;
        if (!app.Init(argv, "tvtool gui", "TVGUI", szCommandLine, VEKGAMEAPP_WINDOWED, kWidth,
                      kHeight))
            rc = a.Fail("the framework did not start");
        else if (!StartEngine(*kel, app.GetGameWnd()->GetHandle(),
                              archive.Given() ? &rez : nullptr))
            rc = a.Fail("the engine did not start (%lu)", (unsigned long)kel->GetInitError());
        else
        {
            run.m_pKel = kel.get();
            run.m_hWnd = app.GetGameWnd()->GetHandle();
            run.m_Gui.Init(run.m_hWnd, nullptr);
            kel->GetSoundMgr()->SetPlayListener(&OnSound, nullptr);
            s_pRun = &run;
            app.SetActive(true);
            app.RunTicks(nRun, &script, OnTick, nullptr);
            tvtool::g_nLineTick = 0;
            // The picture is taken before the controls go, while their sprites are still in the
            // engine.
            if (pszOut && !tvtool::WriteViewPage(kel.get(), pszOut))
                rc = a.Fail("cannot write %s", pszOut);
            // Controls first: they take their sprites out of the engine.
            s_pRun = nullptr;
            run.m_Gui.Term();
            kel->GetSoundMgr()->SetPlayListener(nullptr, nullptr);
        }
        // The engine goes first, as it was started on the window's handle and draws through the
        // memory backend. Only then are the backend and the window let go.
        kel.reset();
        DDraw_SetBackend(nullptr);
        app.Term();
    }
    tvtool::EndHandDriven();
    return rc;
}

TV_COMMAND("gui",
           "(--script FILE | -e TEXT) [--data DIR] [--overlay PATH]... [--ticks N] [--out F.png]",
           "run GUI controls on the sprite engine headless from a script of input\n"
           "The framework and the engine run as in the game on the memory device (1024x768)\n"
           "and the hand-driven clock, one frame a 25 ms tick; the shared GAME image sets and\n"
           "sounds load from --data (and --overlay). Script lines, besides the framework's\n"
           "input lines, act at the start of their tick:\n"
           "  TICK button ID X Y SET COMMAND [FLAGS]\n"
           "  TICK check ID X Y SET OFF ON [FLAGS]\n"
           "  TICK slider ID SET X1 Y1 X2 Y2 MIN MAX VALUE PRESS CHANGE RELEASE [FLAGS [TX TY]]\n"
           "       (with TX TY the track is drawn there, else the thumb is a sprite)\n"
           "  TICK sprite ID X Y Z SET COMMAND [FLAGS]\n"
           "  TICK remove|enable|disable ID; flag|unflag ID BITS; value ID V; state ID S;\n"
           "       flash ID TIME RATE; hold 0|1 (the held button); wait MS (extra clock time)\n"
           "Each line printed starts with its tick: cmd ID PARAM, sound NAME, focus ID|none,\n"
           "hover ID|none, value ID V, draw ID frame F (draw ID thumb X Y), sprite ID image\n"
           "F shown|hidden [alpha A], gone ID, refused LINE. --out writes the last frame.",
           RunGui);
