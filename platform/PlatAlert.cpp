#include "platform/PlatAlert.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/PlatEnv.h"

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
    box.message = text;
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

} // namespace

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
    if (!HasDisplay() || !ShowNative(kind, buttons, title, text, &answer))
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
