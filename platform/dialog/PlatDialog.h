// Small modal dialogs: labels, check boxes, radio buttons, text fields and
// buttons laid out by a table in code, drawn in a window of their own with
// FreeType text. Without a display (or with TV_HEADLESS set) no window is
// shown: the dialog keeps its controls' state and plays the control hits set
// by SetHeadlessDialogHits. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat
{

enum DialogControlKind
{
    kDialogLabel,
    kDialogCheckBox,
    kDialogRadio,     // one of a group: selecting it clears the others of its group
    kDialogTextField, // one line of editable text
    kDialogButton,
    kDialogList, // a pop-up list of texts with values: a click selects the next entry
};

// Part codes a control hit reports.
enum
{
    kDialogPartButton = 10,
    kDialogPartCheckBox = 11,
};

struct DialogControlLayout
{
    int id;
    uint32_t signature; // 0, or a four-character code
    DialogControlKind kind;
    int x, y, width, height;
    const char* text;
    int group; // radio group
};

struct DialogLayout
{
    const char* name;
    const char* title;
    int width, height;
    const DialogControlLayout* controls;
    int count;
    int returnButton; // id hit by Return (0: none)
    int escapeButton; // id hit by Escape (0: none)
};

// The layouts by name (the table stands for an interface file). A layout of
// the same name is replaced. The layout must outlive its use.
void RegisterDialogLayout(const DialogLayout* layout);
const DialogLayout* FindDialogLayout(const char* name);

class DialogWindow;

// A dialog from its layout, not shown yet; null without a layout, or when a
// display exists but no window could be made.
DialogWindow* CreateDialogWindow(const char* name);
void DestroyDialogWindow(DialogWindow* dialog);
// True when the dialog has a window on the display.
bool IsDialogShown(const DialogWindow* dialog);

// Controls by id: the id with signature 0, then '1111', '2222' and '3333'; -1
// when none. With a signature given, only that one.
int FindDialogControl(const DialogWindow* dialog, int id);
int FindDialogControlWithSig(const DialogWindow* dialog, int id, uint32_t signature);
int GetDialogControlCount(const DialogWindow* dialog);
const DialogControlLayout* GetDialogControlLayout(const DialogWindow* dialog, int index);

bool GetDialogControlText(const DialogWindow* dialog, int index, std::string* out);
bool SetDialogControlText(DialogWindow* dialog, int index, const char* text);
// Check boxes and radio buttons: 0 off, 1 on, 2 mixed.
int GetDialogControlValue(const DialogWindow* dialog, int index);
bool SetDialogControlValue(DialogWindow* dialog, int index, int value);
bool SetDialogControlEnabled(DialogWindow* dialog, int index, bool enabled);
// A hidden control is not drawn and takes no hits (scripted ones neither).
bool SetDialogControlVisible(DialogWindow* dialog, int index, bool visible);
bool IsDialogControlVisible(const DialogWindow* dialog, int index);

// Lists: the entries and the selected one (-1: none).
struct DialogListItem
{
    std::string text;
    int value;
};
bool SetDialogListItems(DialogWindow* dialog, int index, const std::vector<DialogListItem>& items,
                        int selected);
bool GetDialogListItems(const DialogWindow* dialog, int index, std::vector<DialogListItem>* items);
// -1 for none or no list.
int GetDialogListSelection(const DialogWindow* dialog, int index);
// Selects the first entry with the value; false when there is none.
bool SelectDialogListValue(DialogWindow* dialog, int index, int value);
// The window's title (the layout's until set).
bool GetDialogTitle(const DialogWindow* dialog, std::string* out);
bool SetDialogTitle(DialogWindow* dialog, const char* title);

// Shows the dialog and runs its loop: every control hit (a release over the
// control that was pressed; Return and Escape hit the layout's buttons) first
// toggles a check box or selects a radio button, then calls onHit(context, id,
// part); a true result ends the loop, as does closing the window. Headless,
// the set hits are played in order and the loop ends after the last.
// Menu commands (the key equivalents of platform/window/PlatInput) pressed
// while the loop runs go to onCommand(context, command), when given; the loop
// goes on.
typedef bool (*DialogHitFn)(void* context, int id, int part);
typedef bool (*DialogCommandFn)(void* context, uint32_t command);
void RunDialogModal(DialogWindow* dialog, DialogHitFn onHit, void* context,
                    DialogCommandFn onCommand = nullptr);

// The dialog whose loop runs now (any thread may ask), or null.
DialogWindow* GetRunningDialog();

// What the next headless dialog plays, in order (then it is used up): control
// hits by id, and menu commands.
struct DialogScriptStep
{
    DialogScriptStep(int stepId = 0, bool isCommand = false) : id(stepId), command(isCommand) {}
    int id; // a control id, or the command
    bool command;
    // Instead of a hit: the control's text becomes this (a list selects
    // the entry whose value the text reads as). A hidden control is left.
    bool set = false;
    std::string text;
};
void SetHeadlessDialogScript(const std::vector<DialogScriptStep>& steps);
// Control hits alone.
void SetHeadlessDialogHits(const std::vector<int>& ids);
// A script of steps separated by ';' or new lines: "hit ID", "set ID TEXT"
// (TEXT may be empty), "ok" (hit 1), "cancel" (hit 2). False, with the error,
// for anything else.
bool ParseDialogScript(const std::string& text, std::vector<DialogScriptStep>* steps,
                       std::string* error);

// Posts a mouse click on a control through the window system's event queue, as
// a user's click would arrive (tests and tools; shown dialogs only).
bool PostDialogClick(DialogWindow* dialog, int id);
// Posts a key press with modifier bits (PlatInput's kMod...) to the dialog's
// window, as a user's key would arrive.
bool PostDialogKey(DialogWindow* dialog, int macKeyCode, uint32_t modifiers);

} // namespace plat
