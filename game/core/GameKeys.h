// The game's key codes. A key-down brings two: the character, which the
// screens' OnKeyDown and OnChar get first, and the Mac virtual key code
// (plat::kKey* in platform/window/PlatInput.h), which plat::IsKeyDown reads.
// The characters are named here; letters are written as themselves ('x').
#pragma once

#include "platform/window/PlatInput.h" // plat::kKey*: virtual key codes

constexpr int kCharBackspace = 8;
constexpr int kCharTab = 9;
constexpr int kCharReturn = 13;
constexpr int kCharPause = 19;
constexpr int kCharEscape = 27;
constexpr int kCharLeft = 28;
constexpr int kCharRight = 29;
constexpr int kCharUp = 30;
constexpr int kCharDown = 31;
constexpr int kCharSpace = 32;
