// What the environment says about the machine. Read on every call.
#pragma once

namespace plat
{

// TV_HEADLESS set to anything but "" or "0": no window, no sound device and
// no alerts on a display, whatever the machine has.
bool IsHeadless();

// DISPLAY or WAYLAND_DISPLAY set (not empty).
bool HasNativeDisplay();

} // namespace plat

#include <string>

namespace plat
{

// The login account's full name: the passwd entry's comment up to its first
// comma (UTF-8 as stored). False when there is none or it is empty.
bool GetAccountFullName(std::string* out);

} // namespace plat
