/*
 * Packs Win32 message arguments into platform events. PostMessage queues the event and SendMessage
 * delivers it to a target and returns the handler status. Both share MakeCommand for WM_COMMAND,
 * so a command looks the same to its handler whichever way it arrives; other messages differ in
 * event class and in how lParam is stored. Each event is stamped with the current tick before it
 * leaves.
 */
#include "MacUtils/Win32/Win32.h"

#include "platform/PlatEvents.h"
#include "platform/PlatTime.h"

namespace
{

// Only the low 32 bits of wParam and lParam survive in the command record. The window travels as a
// parameter; the target is chosen separately by SendMessage.
plat::Event MakeCommand(HWND window, WPARAM wParam, LPARAM lParam)
{
    plat::Event e(kEventClassCommand, kEventCommandProcess);
    plat::CommandRecord cmd;
    cmd.attributes = static_cast<uint32_t>(lParam);
    cmd.commandID = static_cast<uint32_t>(wParam);
    e.SetCommand(kEventParamDirectObject, cmd);
    e.SetPtr(kEventParamWindowRef, window);
    return e;
}

} // namespace

long PostMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    plat::Event e;
    if (msg == WM_COMMAND)
        e = MakeCommand(window, wParam, lParam);
    else if (msg == WM_KEYDOWN || msg == WM_KEYUP || msg == WM_CHAR)
    {
        e = plat::Event(kEventClassVKRA, msg);
        // Only the low byte of wParam is kept as the character. Key code and modifiers are stored
        // as 0, so a handler that asks for them finds a value.
        e.SetInt(kEventParamKeyMacCharCodes, static_cast<int64_t>(wParam & 0xFF));
        e.SetInt(kEventParamKeyCode, 0);
        e.SetInt(kEventParamKeyModifiers, 0);
    }
    else
    {
        e = plat::Event(kEventClassVKRA, msg);
        e.SetInt(kEventParamDirectObject, static_cast<int64_t>(static_cast<uint32_t>(wParam)));
        // lParam travels as a pointer under the window parameter here; the window argument itself
        // is not stored for these messages.
        e.SetPtr(kEventParamWindowRef, reinterpret_cast<void*>(lParam));
    }
    e.SetTime(plat::TickMs());
    return plat::PostEvent(e);
}

long SendMessage(HWND window, UINT msg, WPARAM wParam, LPARAM lParam)
{
    plat::Event e;
    if (msg == WM_COMMAND)
        e = MakeCommand(window, wParam, lParam);
    else
    {
        e = plat::Event(kEventClassOPFX, msg);
        e.SetInt(kEventParamDirectObject, static_cast<int64_t>(static_cast<uint32_t>(wParam)));
        // lParam keeps its sign while wParam is widened as unsigned: -1 arrives as -1 here, but as
        // 4294967295 in the direct object.
        e.SetInt(kEventParamCommandParam, static_cast<int64_t>(static_cast<int32_t>(lParam)));
    }
    e.SetTime(plat::TickMs());
    plat::EventTarget target = window ? plat::WindowTarget(window) : plat::ApplicationTarget();
    e.SetTarget(target);
    return plat::SendEventToTarget(e, target);
}
