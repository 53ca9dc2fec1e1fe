#include "platform/PlatAlert.h"

#include <SDL.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "platform/PlatEnv.h"
#include "platform/PlatEvents.h"

namespace plat
{

namespace
{

std::mutex s_lock;
int s_headlessAnswer = kAlertDefaultButton;
AlertRecord s_last = {kAlertNote, kAlertOk, std::string(), std::string(), 0, 0};

const char* KindName(AlertKind kind)
{
    switch (kind)
    {
    case kAlertStop: return "stop";
    case kAlertCaution: return "caution";
    case kAlertNote: return "note";
    default: return "alert";
    }
}

// The text in lines of at most `columns` characters, broken between words:
// SDL's boxes break lines only where the text does, so one long line would
// run off the screen.
std::string Wrapped(const char* text, size_t columns)
{
    std::string out, line;
    const std::string whole(text);
    size_t pos = 0;
    while (pos <= whole.size())
    {
        size_t end = whole.find_first_of(" \n", pos);
        if (end == std::string::npos)
            end = whole.size();
        const std::string word = whole.substr(pos, end - pos);
        if (!line.empty() && line.size() + 1 + word.size() > columns)
        {
            out += line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        if (end == whole.size() || whole[end] == '\n')
        {
            out += line;
            if (end < whole.size())
                out += "\n";
            line.clear();
        }
        pos = end + 1;
    }
    return out;
}

// A native message box; false when none could be shown.
bool ShowNative(AlertKind kind, AlertButtons buttons, const char* title, const char* text,
                int* answer)
{
    SDL_MessageBoxButtonData data[2];
    int count = 0;
    if (buttons == kAlertYesNo)
    {
        data[0] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAlertCancelButton, "No"};
        data[1] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAlertDefaultButton, "Yes"};
        count = 2;
    }
    else if (buttons == kAlertOkCancel)
    {
        data[0] = {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kAlertCancelButton, "Cancel"};
        data[1] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kAlertDefaultButton, "OK"};
        count = 2;
    }
    else
    {
        data[0] = {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT |
                       SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT,
                   kAlertDefaultButton, "OK"};
        count = 1;
    }
    Uint32 flags = kind == kAlertStop      ? SDL_MESSAGEBOX_ERROR
                   : kind == kAlertCaution ? SDL_MESSAGEBOX_WARNING
                                           : SDL_MESSAGEBOX_INFORMATION;
    // The caption is the main line and the text its explanation.
    SDL_MessageBoxData box = {};
    box.flags = flags;
    box.window = nullptr;
    box.title = title;
    const std::string lines = Wrapped(text, 72);
    box.message = lines.c_str();
    box.numbuttons = count;
    box.buttons = data;
    int hit = -1;
    if (SDL_ShowMessageBox(&box, &hit) != 0)
        return false;
    *answer = hit == kAlertCancelButton ? kAlertCancelButton : kAlertDefaultButton;
    if (hit < 0)
        *answer = buttons == kAlertOk ? kAlertDefaultButton : kAlertCancelButton;
    return true;
}

// The game window's display connection (its descriptor), -1 when none.
int s_nGameConnection = -1;

// In the box's processes: where the answer goes, and what closing the box
// answers.
int s_nReplyFd = -1;
int s_nCloseAnswer = kAlertCancelButton;

void* X11Function(const char* name)
{
    static void* s_pLib = SDL_LoadObject("libX11.so.6");
    return s_pLib ? SDL_LoadFunction(s_pLib, name) : nullptr;
}

typedef int (*ConnectionFn)(void*);
ConnectionFn s_pfnConnection = nullptr;

bool IsGameConnection(void* display)
{
    return s_nGameConnection >= 0 && s_pfnConnection &&
           s_pfnConnection(display) == s_nGameConnection;
}

// The box's window destroyed by another client (its drawing then fails) or
// its connection cut: answered as by the box's close button.
void EndGoneBox()
{
    const int reply[2] = {1, s_nCloseAnswer};
    const bool bSent = write(s_nReplyFd, reply, sizeof(reply)) == (ssize_t)sizeof(reply);
    _exit(bSent ? 0 : 1);
}

int OnBoxError(void* display, void*)
{
    if (!IsGameConnection(display))
        EndGoneBox();
    return 0;
}

int OnBoxConnectionLost(void* display)
{
    if (!IsGameConnection(display))
        EndGoneBox();
    return 0;
}

// In the box's process, which shares the game's display connection: SDL's
// requests on it (raising the game window after the box) would reach the X
// server among the game's own and break its stream. They go nowhere instead,
// and the box, on a connection of its own, ends as gone on an X error.
void LeaveGameConnection()
{
    typedef int (*ErrorFn)(void*, void*);
    typedef ErrorFn (*SetErrorFn)(ErrorFn);
    typedef int (*IOErrorFn)(void*);
    typedef IOErrorFn (*SetIOErrorFn)(IOErrorFn);
    s_pfnConnection = reinterpret_cast<ConnectionFn>(X11Function("XConnectionNumber"));
    if (const auto pfnSet = reinterpret_cast<SetErrorFn>(X11Function("XSetErrorHandler")))
        pfnSet(OnBoxError);
    if (const auto pfnSetIO = reinterpret_cast<SetIOErrorFn>(X11Function("XSetIOErrorHandler")))
        pfnSetIO(OnBoxConnectionLost);
    if (s_nGameConnection < 0)
        return;
    const int fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (fd < 0 || dup2(fd, s_nGameConnection) < 0)
        _exit(1);
    close(fd);
}

// Ends the box's process group (the box's process and SDL's own child that
// draws the box) on a quit signal, or when the game ends.
void OnBoxSignal(int)
{
    signal(SIGTERM, SIG_DFL);
    kill(0, SIGTERM);
}

// The box in a child process of its own process group, so that a quit
// signal can end it: the signal's request dismisses the box as its cancel
// button would (Cancel, No, or OK when it has no other) and the request stays
// for the caller's event loop. The box ends when the game does. False when no
// box could be shown.
bool ShowNativeEndable(AlertKind kind, AlertButtons buttons, const char* title, const char* text,
                       int* answer)
{
    int fds[2];
    if (pipe(fds) != 0)
        return ShowNative(kind, buttons, title, text, answer);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid < 0)
    {
        close(fds[0]);
        close(fds[1]);
        return ShowNative(kind, buttons, title, text, answer);
    }
    if (pid == 0)
    {
        setpgid(0, 0);
        signal(SIGINT, SIG_DFL);
        signal(SIGHUP, SIG_DFL);
        signal(SIGTERM, OnBoxSignal);
#if defined(__linux__)
        prctl(PR_SET_PDEATHSIG, SIGTERM);
#endif
        if (getppid() != parent)
            _exit(1);
        close(fds[0]);
        s_nReplyFd = fds[1];
        s_nCloseAnswer = buttons == kAlertOk ? kAlertDefaultButton : kAlertCancelButton;
        LeaveGameConnection();
        int reply[2] = {0, 0};
        reply[0] = ShowNative(kind, buttons, title, text, &reply[1]) ? 1 : 0;
        const bool bSent = write(fds[1], reply, sizeof(reply)) == (ssize_t)sizeof(reply);
        _exit(bSent ? 0 : 1);
    }
    setpgid(pid, pid);
    close(fds[1]);
    int reply[2] = {0, 0};
    size_t got = 0;
    bool bEnded = false;
    while (got < sizeof(reply))
    {
        if (QuitSignalPending())
        {
            bEnded = true;
            break;
        }
        pollfd pfd = {fds[0], POLLIN, 0};
        const int n = poll(&pfd, 1, 100);
        if (n < 0 && errno != EINTR)
            break;
        if (n <= 0)
            continue;
        const ssize_t r = read(fds[0], reinterpret_cast<char*>(reply) + got, sizeof(reply) - got);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        got += (size_t)r;
    }
    close(fds[0]);
    if (bEnded)
    {
        kill(-pid, SIGTERM);
        kill(pid, SIGTERM);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (bEnded)
    {
        *answer = buttons == kAlertOk ? kAlertDefaultButton : kAlertCancelButton;
        return true;
    }
    if (got < sizeof(reply) || !reply[0])
        return false;
    *answer = reply[1];
    return true;
}

} // namespace

void SetAlertDisplayConnection(int fd)
{
    s_nGameConnection = fd;
}

bool HasDisplay()
{
    return !IsHeadless() && HasNativeDisplay();
}

void SetHeadlessAlertAnswer(int button)
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_headlessAnswer = button == kAlertCancelButton ? kAlertCancelButton : kAlertDefaultButton;
}

int GetHeadlessAlertAnswer()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_headlessAnswer;
}

int ShowAlert(AlertKind kind, AlertButtons buttons, const char* title, const char* text)
{
    if (!title)
        title = "";
    if (!text)
        text = "";
    int answer = 0;
    // SDL's box now and then fails to come up on a loaded display (its own
    // child process gives up): it is tried again before the text goes to
    // the error stream instead.
    bool bShown = false;
    for (int attempt = 0; HasDisplay() && !bShown && attempt < 3; attempt++)
    {
        if (attempt > 0)
        {
            if (QuitSignalPending())
                break;
            SDL_Delay(250);
        }
        bShown = ShowNativeEndable(kind, buttons, title, text, &answer);
    }
    if (!bShown)
    {
        std::fprintf(stderr, "[%s] %s%s%s\n", KindName(kind), title,
                     title[0] && text[0] ? ": " : "", text);
        answer = buttons == kAlertOk ? kAlertDefaultButton : GetHeadlessAlertAnswer();
    }
    std::lock_guard<std::mutex> guard(s_lock);
    s_last.kind = kind;
    s_last.buttons = buttons;
    s_last.title = title;
    s_last.text = text;
    s_last.answer = answer;
    s_last.count++;
    return answer;
}

AlertRecord GetLastAlert()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_last;
}

} // namespace plat
