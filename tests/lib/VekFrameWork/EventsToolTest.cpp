// tvtool events: the framework's calls for scripted input, as printed.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace
{

// Runs the events command of tvtool as a child process on short scripts and compares its printed
// calls and exit status with fixed expectations. RunEvents writes the script to a temporary file,
// starts the tool through the shell and gathers its standard output. Calls then takes off the
// fixed first line, and the rest is compared as one text, so the order of the calls counts as much
// as their arguments. A new process serves each run, so no state passes between cases.
struct Result
{
    int status;
    std::string out;
};

// Runs tvtool events on a script file; stderr is dropped.
Result RunEvents(const std::string& script, const std::string& extra = "")
{
    // Must be a writable array, since mkstemp replaces the six X characters in place with the name
    // it chose.
    char path[] = "/tmp/tv_events_XXXXXX";
    int fd = mkstemp(path);
    EXPECT_GE(fd, 0);
    std::string text = script;
    EXPECT_EQ((ssize_t)text.size(), write(fd, text.data(), text.size()));
    close(fd);
    std::string cmd =
        std::string(TVTOOL) + " events --script " + path + " " + extra + " 2>/dev/null";
    // The status -1 stands for a tool that was not started or did not exit by itself, so it cannot
    // match the codes 0, 1 and 2 that the tests expect.
    Result r{-1, ""};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p)
        return r;
    char buf[512];
    // A line longer than the buffer arrives in pieces, which the appending joins again.
    while (std::fgets(buf, sizeof(buf), p))
        r.out += buf;
    int st = pclose(p);
    // pclose waits for the child and returns a wait status, not an exit code; the code has to be
    // taken out of it.
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // Removed after pclose, because the tool may read the script for as long as it runs.
    unlink(path);
    return r;
}

// The lines between the start and the end of the run.
std::string Calls(const std::string& out)
{
    std::string s = out;
    const std::string first = "0 mgr.Init -> 1\n";
    // If the first line is not the expected one, the output stays whole, so the comparison fails
    // and shows what was printed.
    if (s.compare(0, first.size(), first) == 0)
        s = s.substr(first.size());
    return s;
}

TEST(EventsToolTest, PrintsTheCallsOfScriptedInput)
{
    // The number that starts a script line is its tick, and the same number starts a printed line.
    // Ticks are 25 apart: in the inactive case two ticks without an update pass first, so the
    // third reports frame=75. The picture is 1024 by 768, so x = 1024, y = 768 and x = -1 are the
    // nearest points outside it.
    const struct
    {
        const char* name;
        const char* script;
        const char* want;
    } cases[] = {
        {"Control-click is a right click, mouse-ups carry no button",
         "1 ldown 10 20 ctrl\n1 lup 10 20 ctrl\n1 rup 11 21 shift\n",
         "1 mgr.OnRButtonDown keys=MK_RBUTTON|MK_CONTROL x=10 y=20\n"
         "1 mgr.OnRButtonUp keys=MK_CONTROL x=10 y=20\n"
         "1 mgr.OnRButtonUp keys=MK_SHIFT x=11 y=21\n"
         "1 mgr.OnUpdate frame=25 fps=0\n"
         "0 run ticks=1 closed=0\n"
         "0 app.OnDestroyGameManager\n"
         "0 app.OnDestroyGameWindow\n"},
        {"a declined double click arrives as a second down",
         "1 ldown 5 6\n1 lup 5 6\n1 ldown 5 6 clicks 2\n1 rdown 7 8 clicks 2\n",
         "1 mgr.OnLButtonDown keys=MK_LBUTTON x=5 y=6\n"
         "1 mgr.OnLButtonUp keys=0 x=5 y=6\n"
         "1 mgr.OnLButtonDblClk keys=MK_LBUTTON x=5 y=6\n"
         "1 mgr.OnLButtonDown keys=MK_LBUTTON x=5 y=6\n"
         "1 wnd.OnRButtonDblClick keys=MK_RBUTTON x=7 y=8\n"
         "1 mgr.OnRButtonDown keys=MK_RBUTTON x=7 y=8\n"
         "1 mgr.OnUpdate frame=25 fps=0\n"
         "0 run ticks=1 closed=0\n"
         "0 app.OnDestroyGameManager\n"
         "0 app.OnDestroyGameWindow\n"},
        {"only commands and activation while inactive",
         "1 activate 0\n2 move 3 4\n2 ldown 3 4\n2 key Return\n2 command 40001 7\n"
         "3 activate 1\n3 key Escape\n",
         "1 wnd.OnActivateApp active=0\n"
         "1 mgr.OnInactiveUpdate\n"
         "2 mgr.OnCommand code=0 id=40001 param=7\n"
         "2 mgr.OnInactiveUpdate\n"
         "3 wnd.OnActivateApp active=1\n"
         "3 mgr.OnKeyDown char=27 data=53\n"
         "3 mgr.OnChar char=27 data=0\n"
         "3 mgr.OnKeyUp char=27 data=0\n"
         "3 mgr.OnUpdate frame=75 fps=0\n"
         "0 run ticks=3 closed=0\n"
         "0 app.OnDestroyGameManager\n"
         "0 app.OnDestroyGameWindow\n"},
        {"a second close does nothing, commands still arrive",
         "1 move 1 1\n2 close\n2 close\n2 command 5\n",
         "1 mgr.OnMouseMove keys=0 x=1 y=1\n"
         "1 mgr.OnUpdate frame=25 fps=0\n"
         "2 wnd.OnClose closing=0\n"
         "2 wnd.OnDestroy\n"
         "2 app.OnDestroyGameManager\n"
         "0 run ticks=2 closed=1\n"
         "0 app.OnDestroyGameWindow\n"},
        {"points outside the picture are dropped, keys and F1 pass as they are",
         "1 ldown 10 768\n1 ldown -1 5\n1 move 1024 0\n1 key F1\n1 key a A shift\n",
         "1 mgr.OnKeyDown char=16 data=122\n"
         "1 mgr.OnChar char=16 data=0\n"
         "1 mgr.OnKeyUp char=16 data=0\n"
         "1 mgr.OnKeyDown char=65 data=0\n"
         "1 mgr.OnChar char=65 data=0\n"
         "1 mgr.OnKeyUp char=65 data=0\n"
         "1 mgr.OnUpdate frame=25 fps=0\n"
         "0 run ticks=1 closed=0\n"
         "0 app.OnDestroyGameManager\n"
         "0 app.OnDestroyGameWindow\n"},
    };
    for (const auto& c : cases)
    {
        Result r = RunEvents(c.script);
        EXPECT_EQ(0, r.status) << c.name;
        EXPECT_EQ(c.want, Calls(r.out)) << c.name;
    }
}

TEST(EventsToolTest, TicksAndRefusals)
{
    // An empty script with a tick count still runs: two updates of 25 each, then the ordinary end.
    Result r = RunEvents("", "--ticks 2");
    EXPECT_EQ(0, r.status);
    EXPECT_EQ("1 mgr.OnUpdate frame=25 fps=0\n"
              "2 mgr.OnUpdate frame=25 fps=0\n"
              "0 run ticks=2 closed=0\n"
              "0 app.OnDestroyGameManager\n"
              "0 app.OnDestroyGameWindow\n",
              Calls(r.out));
    // A script with an unknown word gives exit code 1, as does an event at tick 0 on the next
    // line; ticks count from 1.
    EXPECT_EQ(1, RunEvents("1 jump 3 4\n").status);
    EXPECT_EQ(1, RunEvents("0 move 3 4\n").status);
    // Mistakes on the command line give 2, which sets them apart from mistakes in the script.
    EXPECT_EQ(2, RunEvents("", "--ticks x").status);
    EXPECT_EQ(2, RunEvents("", "--nosuch").status);
}

} // namespace
