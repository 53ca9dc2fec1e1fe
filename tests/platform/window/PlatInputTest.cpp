// Input without a window: key tables, held keys and the cursor, key
// equivalents, synthetic events and the input script.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "platform/PlatEvents.h"
#include "platform/PlatText.h"
#include "platform/PlatTime.h"
#include "platform/window/PlatInput.h"
#include "platform/window/PlatInputInternal.h"
#include "platform/window/PlatInputScript.h"
#include "platform/window/PlatWindow.h"
#include "platform/window/PlatWindow.h"

namespace
{

using namespace plat;

// Takes the queue apart in posting order. The zero timeout makes ReceiveNextEvent return false on
// an empty queue instead of waiting, so a second call yields only what was posted since the first.
std::vector<Event> TakeAll()
{
    std::vector<Event> v;
    Event e;
    while (ReceiveNextEvent(0, &e))
        v.push_back(e);
    return v;
}

// Held keys, the cursor, the key equivalents and the event queue are shared by the whole process,
// so each test clears them before and after itself and does not depend on the order of the tests.
class PlatInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetInputState();
        SetKeyEquivalents(nullptr, 0);
        // Puts the cursor at the origin, so that the first move of a test has a delta equal to its
        // position. The move itself posts an event and adds to the deltas, so the queue and the
        // deltas must be emptied after it, not before.
        PostMouseMove(0, 0);
        FlushAllEvents();
        // Null pointers throw the gathered deltas away.
        TakeCursorDeltas(nullptr, nullptr);
    }
    void TearDown() override
    {
        FlushAllEvents();
        ResetInputState();
        SetKeyEquivalents(nullptr, 0);
    }
};

TEST_F(PlatInputTest, KeyTables)
{
    const struct
    {
        const char* name;
        int code;
        // 0 marks a key that gives no character; in this table these are exactly the modifiers.
        int ch;
    } cases[] = {
        {"A", 0, 'a'},       {"s", 1, 's'},         {"Return", 36, 13}, {"Escape", 53, 27},
        {"Tab", 48, 9},      {"Space", 49, ' '},    {"Delete", 51, 8},  {"ForwardDelete", 117, 127},
        {"F1", 122, 16},     {"F12", 111, 16},      {"Left", 123, 28},  {"Right", 124, 29},
        {"Up", 126, 30},     {"Down", 125, 31},     {"Home", 115, 1},   {"End", 119, 4},
        {"PageUp", 116, 11}, {"PageDown", 121, 12}, {"Enter", 76, 3},   {"1", 18, '1'},
        {"0", 29, '0'},      {"shift", 56, 0},      {"Control", 59, 0}, {"Command", 55, 0},
        {"Minus", 27, '-'},  {"Keypad5", 87, '5'},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.code, MacKeyCodeFromName(c.name)) << c.name;
        EXPECT_EQ(c.ch, MacKeyDefaultChar(c.code)) << c.name;
        EXPECT_EQ(c.ch == 0, IsModifierKey(c.code)) << c.name;
    }
    // Numbers are codes; "1" names the key, "01"... is the code 1.
    EXPECT_EQ(1, MacKeyCodeFromName("01"));
    EXPECT_EQ(127, MacKeyCodeFromName("127"));
    // Codes end at 127. Failure is -1 and not 0, because 0 is the code of the A key.
    EXPECT_EQ(-1, MacKeyCodeFromName("128"));
    EXPECT_EQ(-1, MacKeyCodeFromName("NoSuchKey"));
    EXPECT_EQ(-1, MacKeyCodeFromName(""));
    EXPECT_EQ(-1, MacKeyCodeFromName(nullptr));
    EXPECT_STREQ("F1", MacKeyName(122));
    // A code without a name gives null, not an empty string.
    EXPECT_EQ(nullptr, MacKeyName(52));
}

TEST_F(PlatInputTest, ScancodesAndModifiersFromSdl)
{
    const struct
    {
        SDL_Scancode sc;
        int mac;
    } cases[] = {
        {SDL_SCANCODE_A, 0},         {SDL_SCANCODE_Q, 12},      {SDL_SCANCODE_1, 18},
        {SDL_SCANCODE_7, 26},        {SDL_SCANCODE_RETURN, 36}, {SDL_SCANCODE_ESCAPE, 53},
        {SDL_SCANCODE_LSHIFT, 56},   {SDL_SCANCODE_RSHIFT, 60}, {SDL_SCANCODE_LCTRL, 59},
        {SDL_SCANCODE_LALT, 58},     {SDL_SCANCODE_LGUI, 55},   {SDL_SCANCODE_F1, 122},
        {SDL_SCANCODE_F2, 120},      {SDL_SCANCODE_F15, 113},   {SDL_SCANCODE_LEFT, 123},
        {SDL_SCANCODE_KP_ENTER, 76}, {SDL_SCANCODE_SPACE, 49},  {SDL_SCANCODE_BACKSPACE, 51},
        {SDL_SCANCODE_UNKNOWN, -1},  {SDL_SCANCODE_F24, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.mac, MacKeyCodeFromScancode(c.sc)) << SDL_GetScancodeName(c.sc);
    // Left and right Shift keep separate key codes (56 and 60 above), but either side sets the
    // same modifier bit.
    EXPECT_EQ((uint32_t)(kModShift | kModControl), ModifiersFromSdl(KMOD_RSHIFT | KMOD_LCTRL));
    EXPECT_EQ((uint32_t)(kModOption | kModCommand | kModCapsLock),
              ModifiersFromSdl(KMOD_RALT | KMOD_LGUI | KMOD_CAPS));
    // Num Lock has no modifier bit and must not leak into the others.
    EXPECT_EQ(0u, ModifiersFromSdl(KMOD_NUM));
}

TEST_F(PlatInputTest, MacRomanText)
{
    const struct
    {
        const char* utf8;
        // Bytes the first character takes; 0 for text that is empty, cut short, starts with a
        // continuation byte or is overlong (C0 AF is a two-byte form of the slash).
        int len;
        int roman; // -1: none
    } cases[] = {
        {"a", 1, 'a'},
        {"\xC3\x89", 2, 0x83},
        {"\xE2\x82\xAC", 3, 0xDB},
        {"\xEF\xA3\xBF", 3, 0xF0},
        {"\xE4\xB8\x80", 3, -1},
        {"\xC3", 0, -1},
        {"\x80", 0, -1},
        {"\xC0\xAF", 0, -1},
        {"", 0, -1},
    };
    for (const auto& c : cases)
    {
        uint32_t cp = 0;
        EXPECT_EQ(c.len, DecodeUtf8(c.utf8, &cp)) << c.utf8;
        unsigned char r = 0;
        // The expected length guards the conversion, so a code point is only converted where
        // decoding should succeed. The row of length 3 with -1 decodes well but has no Mac Roman
        // character.
        bool ok = c.len > 0 && UnicodeToMacRoman(cp, &r);
        EXPECT_EQ(c.roman >= 0, ok) << c.utf8;
        if (ok)
        {
            EXPECT_EQ(c.roman, r);
            // The conversion must also lead back: C3 89 is U+00C9, which becomes 0x83 and then
            // U+00C9 again.
            EXPECT_EQ(cp, MacRomanToUnicode(r));
        }
    }
}

TEST_F(PlatInputTest, SyntheticInputKeepsTheStateAndDropsPointsOutsideThePicture)
{
    EXPECT_TRUE(PostMouseMove(100, 50));
    int x = 0, y = 0;
    GetCursorPosition(&x, &y);
    EXPECT_EQ(100, x);
    EXPECT_EQ(50, y);
    EXPECT_TRUE(PostMouseButton(true, 1, 100, 50, 2, kModShift));
    EXPECT_TRUE(PostMouseMove(110, 40)); // dragged
    // 768 is the first row below the picture. False means no event was posted, yet the cursor
    // still goes there, as the deltas at the end show.
    EXPECT_FALSE(PostMouseMove(110, 768));
    EXPECT_FALSE(PostMouseButton(false, 1, -1, 40, 1, 0));
    GetCursorPosition(&x, &y);
    // The refused button event moved the cursor too: x is the -1 it was given.
    EXPECT_EQ(-1, x);
    EXPECT_TRUE(PostKey(true, kKeyShift, 0, 0) == false); // modifier only: nothing posted
    EXPECT_TRUE(IsKeyDown(kKeyShift));
    EXPECT_EQ((uint32_t)kModShift, GetModifiers());
    EXPECT_TRUE(PostKey(true, 0, 'A', kModShift));
    EXPECT_TRUE(IsKeyDown(0));
    EXPECT_TRUE(PostKey(false, 0, 'A', kModShift));
    EXPECT_FALSE(IsKeyDown(0));
    // Codes outside 0 to 127 are refused when posted and read as not held when asked for.
    EXPECT_FALSE(PostKey(true, 128, 0, 0));
    EXPECT_FALSE(IsKeyDown(-1));

    std::vector<Event> got = TakeAll();
    // Move, press, drag, key down and key up. The two points outside the picture, the lone Shift
    // and code 128 posted nothing.
    ASSERT_EQ(5u, got.size());
    EXPECT_TRUE(got[0].Is(kClassMouse, kMouseMoved));
    double px, py;
    // Measured from the origin set in SetUp, hence the same numbers as the position.
    ASSERT_TRUE(got[0].GetPoint(kParamMouseDelta, &px, &py));
    EXPECT_EQ(100, px);
    EXPECT_EQ(50, py);
    EXPECT_TRUE(got[1].Is(kClassMouse, kMouseDown));
    int64_t v = 0;
    got[1].GetInt(kParamClickCount, &v);
    EXPECT_EQ(2, v);
    got[1].GetInt(kParamModifiers, &v);
    EXPECT_EQ(kModShift, v);
    EXPECT_TRUE(got[2].Is(kClassMouse, kMouseDragged));
    EXPECT_TRUE(got[3].Is(kClassKeyboard, kRawKeyDown));
    got[3].GetInt(kParamCharCode, &v);
    EXPECT_EQ('A', v);
    EXPECT_TRUE(got[4].Is(kClassKeyboard, kRawKeyUp));
    EXPECT_EQ(GetInputTarget(), got[0].GetTarget());
    // No window is open in this test, so input goes to the windowless target.
    EXPECT_EQ(WindowTarget(GetWindowlessTarget()), got[0].GetTarget());

    long dx = 0, dy = 0;
    TakeCursorDeltas(&dx, &dy);
    // The moves add up to 100 + 10 across. The refused button event at x = -1 changed the position
    // but not the deltas.
    EXPECT_EQ(110, dx);
    // Down 50, up 10 to y = 40, then 728 more to the refused y = 768.
    EXPECT_EQ(50 - 10 + 728, dy);
    // Deactivation lets go of every key.
    EXPECT_TRUE(PostActivation(false));
    EXPECT_FALSE(IsKeyDown(kKeyShift));
}

TEST_F(PlatInputTest, KeyEquivalentsPostCommandsInsteadOfKeyDowns)
{
    // Each entry is a key code, the modifiers it needs and the command it posts.
    const KeyEquivalent table[] = {{12, kModControl, 40002}, {3, kModControl | kModShift, 40009}};
    SetKeyEquivalents(table, 2);
    EXPECT_EQ(40002u, FindKeyEquivalent(12, kModControl));
    // Caps Lock is left out of the match, but an extra Shift is not: the next line finds nothing,
    // and 0 means no command.
    EXPECT_EQ(40002u, FindKeyEquivalent(12, kModControl | kModCapsLock));
    EXPECT_EQ(0u, FindKeyEquivalent(12, kModControl | kModShift));
    EXPECT_EQ(0u, FindKeyEquivalent(12, 0));
    EXPECT_EQ(40009u, FindKeyEquivalent(3, kModControl | kModShift));
    // The first press matches the table and posts a command in place of its key-down; the second,
    // without Control, stays an ordinary key-down.
    PostKey(true, 12, 'q', kModControl);
    PostKey(true, 12, 'q', 0);
    std::vector<Event> got = TakeAll();
    ASSERT_EQ(2u, got.size());
    ASSERT_TRUE(got[0].Is(kClassCommand, kCommandProcess));
    CommandRecord cmd;
    ASSERT_TRUE(got[0].GetCommand(kParamDirect, &cmd));
    EXPECT_EQ(40002u, cmd.commandID);
    EXPECT_TRUE(got[1].Is(kClassKeyboard, kRawKeyDown));
    SetKeyEquivalents(nullptr, 0);
    EXPECT_EQ(0u, FindKeyEquivalent(12, kModControl));
}

TEST_F(PlatInputTest, ScriptRefusesBadLinesWithTheirNumber)
{
    // Accepted rows show that ticks may come in any order and that a key goes by name or code. In
    // the refused ones, blank lines count towards the line number, and the first fault found is
    // the one reported.
    const struct
    {
        const char* text;
        const char* error; // empty: accepted
    } cases[] = {
        {"# nothing\n\n", ""},
        {"1 move 1 2 # a comment\n3 close\n2 activate 0\n", ""},
        {"1 ldown 1 2 shift ctrl clicks 2\n1 rup 3 4\n", ""},
        {"1 key Return\n1 key 36 13\n1 key A a shift\n1 key 7 ctrl\n1 key E \xC3\x89\n", ""},
        {"1 command 40001\n1 command 42023 -1\n", ""},
        {"at 0 move 1 2\nat 99 close\n", ""},
        {"move 1 2\n", "line 1: a line starts with its tick (1 or more) or at MS"},
        {"\n0 move 1 2\n", "line 2: a line starts with its tick (1 or more) or at MS"},
        {"at -1 close\n", "line 1: at takes a time in milliseconds (0 or more)"},
        {"at close\n", "line 1: at takes a time in milliseconds (0 or more)"},
        {"at 5\n", "line 1: no event"},
        {"1\n", "line 1: no event"},
        {"1 jump\n", "line 1: unknown event \"jump\""},
        {"1 move 1\n", "line 1: move takes X Y"},
        {"1 move 1 2 3\n", "line 1: move takes X Y"},
        {"1 ldown 1 2 clicks\n", "line 1: unexpected \"clicks\""},
        {"1 ldown 1 2 alt\n", "line 1: unexpected \"alt\""},
        {"1 key NoSuch\n", "line 1: unknown key \"NoSuch\""},
        {"1 key A 300\n", "line 1: bad character \"300\""},
        {"1 key\n", "line 1: key takes NAME|CODE [CHAR] [shift] [ctrl]"},
        {"1 activate 2\n", "line 1: activate takes 0 or 1"},
        {"1 close now\n", "line 1: close takes nothing"},
        {"1 command\n", "line 1: command takes ID [PARAM]"},
        {"1 command x\n", "line 1: command takes ID [PARAM]"},
    };
    for (const auto& c : cases)
    {
        InputScript s;
        std::string error;
        bool ok = s.Parse(c.text, &error);
        EXPECT_EQ(c.error[0] == 0, ok) << c.text;
        // The error text is compared only after a refusal; what Parse leaves in it on success is
        // not tested.
        EXPECT_EQ(c.error, ok ? std::string() : error) << c.text;
        if (!ok)
        {
            // A refused script keeps no events, not even from good lines before the bad one.
            EXPECT_EQ(0u, s.GetCount());
        }
    }
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.LoadFile("/nonexistent/script", &error));
    EXPECT_NE(std::string::npos, error.find("cannot read"));
}

TEST_F(PlatInputTest, ScriptCommandsTakeTheNamesTheRunnerKnows)
{
    // Turns a name into a command ID; returning false makes the parser report the name as unknown.
    auto find = [](const std::string& name, long* id)
    {
        if (name != "QUIT")
            return false;
        *id = 40002;
        return true;
    };
    InputScript plain;
    std::string error;
    // Without a lookup a name is simply a malformed ID, so the message is the usage line.
    EXPECT_FALSE(plain.Parse("1 command QUIT\n", &error));
    EXPECT_EQ("line 1: command takes ID [PARAM]", error);
    InputScript s;
    s.SetIdNames(find);
    EXPECT_FALSE(s.Parse("1 command 7\n2 command NOPE 1\n", &error));
    EXPECT_EQ("line 2: unknown command name \"NOPE\"", error);
    ASSERT_TRUE(s.Parse("1 command QUIT 5\n1 command 7\n", &error)) << error;
    EXPECT_EQ(2, s.PostTick(1));
    std::vector<Event> got = TakeAll();
    ASSERT_EQ(2u, got.size());
    CommandRecord cmd;
    ASSERT_TRUE(got[0].GetCommand(kParamDirect, &cmd));
    EXPECT_EQ(40002u, cmd.commandID);
    ASSERT_TRUE(got[1].GetCommand(kParamDirect, &cmd));
    EXPECT_EQ(7u, cmd.commandID);
}

TEST_F(PlatInputTest, ScriptPostsEachTicksLinesInOrder)
{
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("3 command 7 1\n1 key A\n1 ldown 5 5\n3 activate 1\n", &error)) << error;
    EXPECT_EQ(3u, s.GetLastTick());
    // PostTick counts script lines, not events: the key line posts both a key-down and a key-up,
    // so two lines make three events.
    EXPECT_EQ(2, s.PostTick(1));
    std::vector<Event> got = TakeAll();
    ASSERT_EQ(3u, got.size()); // key down, key up, mouse down
    EXPECT_TRUE(got[0].Is(kClassKeyboard, kRawKeyDown));
    EXPECT_TRUE(got[2].Is(kClassMouse, kMouseDown));
    EXPECT_EQ(0, s.PostTick(2));
    EXPECT_EQ(2, s.PostTick(3));
    got = TakeAll();
    ASSERT_EQ(2u, got.size());
    // Within a tick the order of the text holds, though the lines of tick 1 stand between these
    // two.
    EXPECT_TRUE(got[0].Is(kClassCommand, kCommandProcess));
    EXPECT_TRUE(got[1].Is(kClassApplication, kAppActivated));
    EXPECT_EQ(ApplicationTarget(), got[1].GetTarget());
}

TEST_F(PlatInputTest, TimesFallIntoTheTickWhoseSpanHoldsThem)
{
    InputScript s;
    // With 16 ms ticks a time falls into tick ms / 16 + 1, rounded down: 0 and 15 into tick 1, 16
    // into tick 2, 40 into tick 3.
    s.SetTickMs(16);
    std::string error;
    ASSERT_TRUE(
        s.Parse("at 15 command 1\nat 0 command 2\nat 16 command 3\nat 40 command 4\n", &error))
        << error;
    EXPECT_EQ(3u, s.GetLastTick());
    EXPECT_EQ(2, s.PostTick(1));
    EXPECT_EQ(1, s.PostTick(2));
    EXPECT_EQ(1, s.PostTick(3));
    TakeAll();
}

TEST_F(PlatInputTest, RunnerAddsVerbsAndTicksTheClock)
{
    InputScript s;
    // Static, because the lambda captures nothing and can still reach it; cleared because it would
    // outlast a repeated run of the test.
    static std::vector<std::string> s_ran;
    s_ran.clear();
    // Parse calls the verb with run false to check its arguments, and the tick calls it with run
    // true. Effects belong under run, or they would happen at parsing too. The arguments leave out
    // the verb itself.
    auto proc = [](const InputScript::Args& a, bool run, std::string* error, void*)
    {
        if (a.size() != 1)
        {
            *error = "post takes ID";
            return false;
        }
        if (run)
            s_ran.push_back(a[0]);
        return true;
    };
    EXPECT_TRUE(s.AddVerb("post", proc, nullptr));
    EXPECT_FALSE(s.AddVerb("post", proc, nullptr));
    // Built-in event words cannot be replaced, just as a verb cannot be added twice.
    EXPECT_FALSE(s.AddVerb("move", proc, nullptr));
    std::string error;
    EXPECT_FALSE(s.Parse("2 post\n", &error));
    EXPECT_EQ("line 1: post takes ID", error);
    ASSERT_TRUE(s.Parse("2 post 40002\n4 close\n", &error));

    SetManualClock(true, 5000);
    static std::vector<unsigned> s_ticks;
    s_ticks.clear();
    // Ticks count from 1 and the result is how many ran. The close at tick 4 lies beyond this run.
    EXPECT_EQ(3u, RunTicks(3, &s, [](unsigned t, void*) { s_ticks.push_back(t); }));
    EXPECT_EQ((std::vector<unsigned>{1, 2, 3}), s_ticks);
    // Each tick moves the manual clock on by kTickMs, so the time is exact however fast the test
    // runs.
    EXPECT_EQ(5000u + 3 * kTickMs, TickMs());
    EXPECT_EQ(std::vector<std::string>{"40002"}, s_ran);
    // The window's own input is held off for the run, and given back after it.
    RunTicks(1, nullptr, [](unsigned, void*) { EXPECT_TRUE(SetScriptedInput(true)); });
    // SetScriptedInput returns the setting it replaces: true inside the run, false again once
    // RunTicks has returned.
    EXPECT_FALSE(SetScriptedInput(false));
    // A quit of the loop ends the run early.
    InstallEventLoopTimer(
        0, 0, [](void*) { QuitApplicationEventLoop(); }, nullptr);
    // The timer is due at once, so the quit comes during the first of the five ticks, which still
    // counts.
    EXPECT_EQ(1u, RunTicks(5, nullptr));
    // TearDown does not reset the clock, so it must be given back here or later tests would run on
    // a standing one.
    SetManualClock(false);
}

} // namespace
