// tvtool game --monkey: the game driven by seeded random input (clicks over
// the whole picture, most on the screen's controls and the town's plots;
// moves; keys; Escape; the Control shortcuts; the screen-mode command), each tick's input written as lines of the script format, and
// after every tick the checks that the game lives and keeps its promises:
// a screen is up, a profile's level status never goes back, and in play the
// money is what the level's income less its spending says.
#pragma once

#include <cstdio>
#include <string>

namespace tvtool
{

struct MonkeyOptions
{
    unsigned nSeed = 1;
    // The screen-mode command among the inputs.
    bool bScreenMode = true;
    // The quit shortcut and the window's close request among the inputs.
    bool bQuit = true;
    // Every input line written here as it is posted (null: none).
    FILE* pLog = nullptr;
};

// Starts watching the screens' controls; the run's counters restart.
void Monkey_Start(const MonkeyOptions& options);
void Monkey_Stop();
// A new game in the same run (after a quit): its ticks count from 1 again.
void Monkey_NewLife();
// At the start of a tick: the checks of what the last tick left, then this
// tick's input posted. False once a check has failed (said on stdout, with
// the last inputs).
bool Monkey_Tick(unsigned nTick);
// After the last tick: its checks. False once a check has failed.
bool Monkey_After(unsigned nTick);
// "monkey seed S ticks T inputs I lives L failures F".
std::string Monkey_Summary();
bool Monkey_Failed();

} // namespace tvtool
