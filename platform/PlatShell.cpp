/*
 * Provides a clipboard, opens links and folders through xdg-open, and fills buffers with random
 * bytes. Text goes to the SDL clipboard when a display and SDL video are up, else to a string held
 * in the process. An open request is checked, logged, then handed to a child process whose exit a
 * detached thread collects. That thread reports a quick failure through a flag that
 * TakeOpenFailure reads and clears. One mutex guards the clipboard string, the log and the flag.
 */
#include "platform/PlatShell.h"

#include <SDL.h>

#include <spawn.h>
#include <sys/random.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "platform/PlatAlert.h"
#include "platform/PlatDirs.h"

extern char** environ;

namespace plat
{

namespace
{

std::mutex s_lock;
bool s_hasClipboard = false;
std::string s_clipboard;
std::vector<std::string> s_requests;
bool s_openFailed = false;
// An opener that fails this soon found no program for the link; a later end
// is the browser's own.
const auto kOpenerVerdict = std::chrono::seconds(20);

bool UseSystemClipboard()
{
    return HasDisplay() && SDL_WasInit(SDL_INIT_VIDEO);
}

bool Spawn(const char* argument)
{
    char program[] = "xdg-open";
    std::string arg = argument;
    char* argv[] = {program, &arg[0], nullptr};
    pid_t pid = 0;
    // The argument reaches the program directly, with no shell to interpret characters such as &
    // in a link.
    if (posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) != 0)
        return false;
    // The opener ends on its own; its exit status is collected aside, and a
    // quick failure (no browser to start) is kept for TakeOpenFailure.
    const auto started = std::chrono::steady_clock::now();
    std::thread(
        [pid, started]
        {
            int status = 0;
            pid_t got = 0;
            while ((got = waitpid(pid, &status, 0)) < 0 && errno == EINTR)
            {
            }
            // Death by a signal counts as failure too. Exit code 3 after 2 seconds sets the flag;
            // after 25 seconds it does not.
            const bool failed = got == pid && !(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            if (failed && std::chrono::steady_clock::now() - started < kOpenerVerdict)
            {
                std::lock_guard<std::mutex> guard(s_lock);
                s_openFailed = true;
            }
        })
        .detach();
    return true;
}

bool Open(const std::string& request, const char* argument)
{
    {
        std::lock_guard<std::mutex> guard(s_lock);
        // Logged before the display check, so a request made without a display is still recorded
        // and reported as success.
        s_requests.push_back(request);
    }
    if (!HasDisplay())
        return true;
    return Spawn(argument);
}

} // namespace

bool SetClipboardText(const char* text)
{
    if (!text)
        return false;
    // When SDL refuses the text, it falls through to the process's own copy.
    if (UseSystemClipboard() && SDL_SetClipboardText(text) == 0)
        return true;
    std::lock_guard<std::mutex> guard(s_lock);
    s_clipboard = text;
    s_hasClipboard = true;
    return true;
}

bool GetClipboardText(std::string* out)
{
    if (!out)
        return false;
    if (UseSystemClipboard() && SDL_HasClipboardText())
    {
        char* text = SDL_GetClipboardText();
        if (text)
        {
            *out = text;
            SDL_free(text);
            return true;
        }
    }
    std::lock_guard<std::mutex> guard(s_lock);
    // The flag tells a clipboard never set from one set to empty text.
    if (!s_hasClipboard)
        return false;
    *out = s_clipboard;
    return true;
}

bool IsOpenableUrl(const char* url)
{
    if (!url)
        return false;
    size_t n = std::strlen(url);
    size_t scheme = 0;
    if (n > 7 && !SDL_strncasecmp(url, "http://", 7))
        scheme = 7;
    else if (n > 8 && !SDL_strncasecmp(url, "https://", 8))
        scheme = 8;
    if (!scheme || n > PLAT_URL_MAX)
        return false;
    for (size_t i = 0; i < n; ++i)
    {
        unsigned char c = (unsigned char)url[i];
        // Spaces and control characters are refused; the unsigned cast lets bytes above 127 pass.
        if (c <= 32 || c == 127)
            return false;
    }
    return true;
}

bool OpenUrl(const char* url)
{
    if (!IsOpenableUrl(url))
        return false;
    return Open(std::string("url:") + url, url);
}

bool OpenFolder(const char* path)
{
    if (!path || path[0] != '/' || !DirExists(path))
        return false;
    return Open(std::string("folder:") + path, path);
}

std::vector<std::string> GetOpenRequests()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_requests;
}

void ClearOpenRequests()
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_requests.clear();
}

bool TakeOpenFailure()
{
    std::lock_guard<std::mutex> guard(s_lock);
    const bool failed = s_openFailed;
    s_openFailed = false;
    return failed;
}

bool GetRandomBytes(void* buffer, size_t size)
{
    if (!buffer)
        return false;
    unsigned char* p = static_cast<unsigned char*>(buffer);
    while (size > 0)
    {
        ssize_t n = getrandom(p, size, 0);
        if (n < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        // getrandom may deliver less than asked: 256 bytes of 300 leave 44 for the next round.
        p += n;
        size -= (size_t)n;
    }
    return true;
}

} // namespace plat
