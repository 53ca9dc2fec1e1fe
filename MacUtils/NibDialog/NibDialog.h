// The Win32 dialog calls over the platform's small dialogs: a dialog procedure
// gets WM_INITDIALOG, WM_COMMAND for each control hit and WM_DESTROY; items are
// found by control id; menu commands pressed while it runs reach the procedure
// as WM_COMMAND with the command and 0. Dialog layouts are registered by name with the platform
// (plat::RegisterDialogLayout). One dialog at a time, main thread only.
#pragma once

#include <cstdint>

#include "MacUtils/Win32/WinTypes.h"

typedef int (*DLGPROC)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The code no EndDialog has set.
#define DIALOG_NOT_ENDED (-1234)

// Runs the named dialog modally: the code given to EndDialog, -1234 when it
// ended without one, -1 without a procedure, without a layout of that name,
// when no window could be made, or while another dialog runs. The instance and
// parent are not used.
int DialogBox(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc);
// Records the code DialogBox returns; the dialog ends when the procedure
// returns non-zero for a control hit.
BOOL EndDialog(HWND dialog, int code);

// The control, or null. Ids are tried with the signature 0, then '1111',
// '2222' and '3333'.
HWND GetDlgItem(HWND dialog, int id);
HWND GetDialogControlWithSig(HWND dialog, int id, uint32_t signature);
// A control's place in its dialog (from GetDlgItem); false for no control.
bool GetControlBounds(HWND control, RECT* bounds);
// Copies the item's text (terminated within size); its length, 0 for no item.
int GetDlgItemText(HWND dialog, int id, char* buffer, int size);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// The item's text as a decimal number; 0 with *ok untouched when it is empty.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
// Above 1: mixed (2); 0: off; any other value: on.
void SetCheckBoxValue(HWND dialog, int id, int value);
int16_t GetDialogControlValue(HWND dialog, int id);
void SetOtherValue(HWND dialog, int id, int value);
void ToggleDialogItem(HWND dialog, int id);
void EnableDialogControl(HWND dialog, int id, bool enabled);
// Shows or hides an item; a hidden item takes no hits.
void ShowDialogItem(HWND dialog, int id, bool show);
bool IsDialogItemShown(HWND dialog, int id);
// A list item's entries (count texts with their values), the entry with the
// value selected (none when no entry has it); false for no list.
bool SetDialogListEntries(HWND dialog, int id, int count, const char* const* texts,
                          const int* values, int selectedValue);
// The selected entry's value; false (value untouched) for no list or no selection.
bool GetDialogListValue(HWND dialog, int id, int* value);

// The title of the running dialog or of the game window, or the text of a
// control of the running dialog (a handle from GetDlgItem); false for any
// other handle.
BOOL SetWindowText(HWND window, const char* text);
// The same read into the buffer (terminated within size); its length, 0 for
// another handle.
int GetWindowText(HWND window, char* buffer, int size);
