// Native alerts. With a display, a modal message box; with TV_HEADLESS set or
// without a display, the text goes to stderr and the answer is the one tests
// set (the default button unless told otherwise).
#pragma once

#include <string>

namespace plat
{

enum AlertKind
{
    kAlertPlain,
    kAlertNote,
    kAlertCaution,
    kAlertStop,
};

enum AlertButtons
{
    kAlertOk,       // OK
    kAlertOkCancel, // OK (default), Cancel
    kAlertYesNo,    // Yes (default), No (cancel)
};

enum
{
    kAlertDefaultButton = 1,
    kAlertCancelButton = 2,
};

// Shows the alert and returns the button: 1 default, 2 cancel. Null texts
// count as empty. A quit signal (InstallQuitSignals) ends a box on the display
// as its cancel button would, and its request stays pending.
int ShowAlert(AlertKind kind, AlertButtons buttons, const char* title, const char* text);

// The descriptor of the display connection the game's window speaks on (-1
// when none), which a box's process must leave alone.
void SetAlertDisplayConnection(int fd);

// True when alerts can be shown on a display (no TV_HEADLESS, a display set).
bool HasDisplay();

// The answer of headless alerts (1 or 2; an alert with only OK answers 1).
void SetHeadlessAlertAnswer(int button);
int GetHeadlessAlertAnswer();

// The last alert shown, for tests.
struct AlertRecord
{
    AlertKind kind;
    AlertButtons buttons;
    std::string title;
    std::string text;
    int answer;
    int count; // alerts shown so far
};
AlertRecord GetLastAlert();

} // namespace plat
