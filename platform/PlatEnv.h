// What the environment says about the machine. Read on every call.
#pragma once

namespace plat
{

// TV_HEADLESS set to anything but "" or "0": no window, no sound device and
// no alerts on a display, whatever the machine has.
bool IsHeadless();

// DISPLAY or WAYLAND_DISPLAY set (not empty).
bool HasNativeDisplay();

// Reads value, the text of the environment variable name, as a whole number
// from lo to hi: decimal digits only (no sign, blank or anything after them).
// False when it is unset or empty; a value that is set but does not read or
// lies outside the range is ignored (false) with one line on the error
// stream, said once a process for each variable and value.
bool EnvInt(const char* name, const char* value, long lo, long hi, long* out);

} // namespace plat

#include <string>

namespace plat
{

// The login account's full name: the passwd entry's comment up to its first
// comma (UTF-8 as stored). False when there is none or it is empty.
bool GetAccountFullName(std::string* out);

} // namespace plat
