/*
 * Runs one modal dialog at a time through a Win32-style procedure and maps the item calls onto the
 * platform's dialog functions. DialogBox publishes the window and the procedure in the static
 * variables, and two callbacks then turn control hits and menu commands into WM_COMMAND until the
 * platform loop returns. EndDialog only stores a code, which DialogBox hands back after teardown.
 * The item setters turn an id into an index and pass -1 on when nothing matches, leaving that case
 * to the platform. Control handles are pointers to layout records, which the window text calls
 * look up in the running dialog.
 */
#include "MacUtils/NibDialog/NibDialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/dialog/PlatDialog.h"
#include "platform/window/PlatWindow.h"

namespace
{

DLGPROC theDProc = nullptr;
int ModalDialogIsDone = DIALOG_NOT_ENDED;
// Set only once a window exists, so a DialogBox call that fails leaves the next one free to run.
bool s_bRunning = false;
plat::DialogWindow* s_pDialog = nullptr; // the running dialog

plat::DialogWindow* AsDialog(HWND dialog)
{
    return static_cast<plat::DialogWindow*>(dialog);
}

int Find(HWND dialog, int id)
{
    return dialog ? plat::FindDialogControl(AsDialog(dialog), id) : -1;
}

// Lives on DialogBox's stack; it stays valid for the callbacks because the modal loop returns
// before that function does.
struct HitContext
{
    HWND dialog;
};

bool ModalWndProc(void* context, int id, int part)
{
    HitContext* c = static_cast<HitContext*>(context);
    return theDProc && theDProc(c->dialog, WM_COMMAND, (WPARAM)id, (LPARAM)part) != 0;
}

// A menu command while the dialog runs: handled when there is a procedure;
// its result does not end the dialog.
bool ModalCommandProc(void* context, uint32_t command)
{
    HitContext* c = static_cast<HitContext*>(context);
    if (!theDProc || !c->dialog)
        return false;
    theDProc(c->dialog, WM_COMMAND, (WPARAM)command, 0);
    return true;
}

// The index of a control handle (from GetDlgItem) in the running dialog, -1.
int ControlOfRunningDialog(HWND control)
{
    // Handles are compared by address and not read through, so an unrelated window handle can be
    // tested here too. Without a running dialog the body is not entered.
    for (int i = 0; s_pDialog && i < plat::GetDialogControlCount(s_pDialog); i++)
        if (plat::GetDialogControlLayout(s_pDialog, i) == control)
            return i;
    return -1;
}

} // namespace

int DialogBox(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc)
{
    // A dialog inside a dialog would take over the running one's state.
    if (!proc || s_bRunning)
        return -1;
    // Drops the code of the previous dialog, which would otherwise be returned again when this one
    // ends without EndDialog.
    ModalDialogIsDone = DIALOG_NOT_ENDED;
    plat::DialogWindow* pDialog = plat::CreateDialogWindow(name);
    if (!pDialog)
        return -1;
    s_bRunning = true;
    s_pDialog = pDialog;
    theDProc = proc;
    HitContext context = {pDialog};
    // The static state has to be in place by now, since the procedure may already call
    // SetWindowText, which depends on s_pDialog.
    proc(pDialog, WM_INITDIALOG, 0, 0);
    plat::RunDialogModal(pDialog, ModalWndProc, &context, ModalCommandProc);
    // Sent while the window and s_pDialog are still valid, so the procedure can read its items one
    // last time. s_bRunning is also still set, so a DialogBox call made from here is refused.
    proc(pDialog, WM_DESTROY, 0, 0);
    s_pDialog = nullptr;
    plat::DestroyDialogWindow(pDialog);
    theDProc = nullptr;
    s_bRunning = false;
    return ModalDialogIsDone;
}

// The last code stored before DialogBox returns wins, even one set during WM_DESTROY.
BOOL EndDialog(HWND dialog, int code)
{
    ModalDialogIsDone = code;
    return TRUE;
}

// The handle is the address of the control's layout record, not a window. The const is cast away
// only to fit HWND.
HWND GetDlgItem(HWND dialog, int id)
{
    int i = Find(dialog, id);
    return i < 0 ? nullptr
                 : (HWND) const_cast<plat::DialogControlLayout*>(
                       plat::GetDialogControlLayout(AsDialog(dialog), i));
}

HWND GetDialogControlWithSig(HWND dialog, int id, uint32_t signature)
{
    int i = dialog ? plat::FindDialogControlWithSig(AsDialog(dialog), id, signature) : -1;
    return i < 0 ? nullptr
                 : (HWND) const_cast<plat::DialogControlLayout*>(
                       plat::GetDialogControlLayout(AsDialog(dialog), i));
}

// The handle is read as a layout record without a check, so it must come from GetDlgItem or
// GetDialogControlWithSig. An x of 10 with a width of 80 gives a right edge of 90.
bool GetControlBounds(HWND control, RECT* bounds)
{
    const plat::DialogControlLayout* ctl = static_cast<const plat::DialogControlLayout*>(control);
    if (!ctl || !bounds)
        return false;
    bounds->left = ctl->x;
    bounds->top = ctl->y;
    bounds->right = ctl->x + ctl->width;
    bounds->bottom = ctl->y + ctl->height;
    return true;
}

// Returns the full length even when the copy is cut: "Settings" with size 4 stores "Set" and
// returns 8. When there is no item the buffer stays untouched.
int GetDlgItemText(HWND dialog, int id, char* buffer, int size)
{
    std::string text;
    if (!plat::GetDialogControlText(AsDialog(dialog), Find(dialog, id), &text))
        return 0;
    if (buffer && size > 0)
    {
        size_t n = text.size() < (size_t)size - 1 ? text.size() : (size_t)size - 1;
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    return (int)text.size();
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text)
{
    return plat::SetDialogControlText(AsDialog(dialog), Find(dialog, id), text) ? TRUE : FALSE;
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned)
{
    // Starts empty because GetDlgItemText leaves the buffer alone for a missing item, which then
    // counts as empty text.
    char text[256] = "";
    GetDlgItemText(dialog, id, text, sizeof(text));
    if (!text[0])
        return 0;
    if (ok)
        *ok = 1;
    // A negative number wraps into the unsigned result: "-5" gives 4294967291, which is -5 again
    // when cast to int.
    return (UINT)std::strtol(text, nullptr, 10);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned)
{
    char text[32];
    // The same bits print differently: 0xFFFFFFFF becomes "-1" when signed and "4294967295" when
    // not.
    if (isSigned)
        std::snprintf(text, sizeof(text), "%i", (int)value);
    else
        std::snprintf(text, sizeof(text), "%u", value);
    return SetDlgItemText(dialog, id, text);
}

void SetCheckBoxValue(HWND dialog, int id, int value)
{
    plat::SetDialogControlValue(AsDialog(dialog), Find(dialog, id),
                                value > 1 ? 2 : (value == 0 ? 0 : 1));
}

int16_t GetDialogControlValue(HWND dialog, int id)
{
    return (int16_t)plat::GetDialogControlValue(AsDialog(dialog), Find(dialog, id));
}

void SetOtherValue(HWND dialog, int id, int value)
{
    plat::SetDialogControlValue(AsDialog(dialog), Find(dialog, id), value);
}

// Swaps 0 and 1 by subtraction, so it is meant for controls that hold just these two values.
void ToggleDialogItem(HWND dialog, int id)
{
    int i = Find(dialog, id);
    plat::SetDialogControlValue(AsDialog(dialog), i,
                                1 - plat::GetDialogControlValue(AsDialog(dialog), i));
}

void EnableDialogControl(HWND dialog, int id, bool enabled)
{
    plat::SetDialogControlEnabled(AsDialog(dialog), Find(dialog, id), enabled);
}

void ShowDialogItem(HWND dialog, int id, bool show)
{
    plat::SetDialogControlVisible(AsDialog(dialog), Find(dialog, id), show);
}

bool IsDialogItemShown(HWND dialog, int id)
{
    return plat::IsDialogControlVisible(AsDialog(dialog), Find(dialog, id));
}

// The platform wants the selection as an index, so the value is searched while the items are
// built, and the first match wins: values 3, 7, 7 with selectedValue 7 select index 1. A null text
// becomes an empty entry; a null array gives an empty list.
bool SetDialogListEntries(HWND dialog, int id, int count, const char* const* texts,
                          const int* values, int selectedValue)
{
    std::vector<plat::DialogListItem> items;
    int selected = -1;
    for (int i = 0; i < count && texts && values; i++)
    {
        if (selected < 0 && values[i] == selectedValue)
            selected = i;
        items.push_back({texts[i] ? texts[i] : "", values[i]});
    }
    return plat::SetDialogListItems(AsDialog(dialog), Find(dialog, id), items, selected);
}

// The selection is an index into the item list, so both must be read from the same control; a
// negative index is rejected before it is used.
bool GetDialogListValue(HWND dialog, int id, int* value)
{
    int i = Find(dialog, id);
    int sel = plat::GetDialogListSelection(AsDialog(dialog), i);
    std::vector<plat::DialogListItem> items;
    if (sel < 0 || !value || !plat::GetDialogListItems(AsDialog(dialog), i, &items))
        return false;
    *value = items[sel].value;
    return true;
}

BOOL SetWindowText(HWND window, const char* text)
{
    // Without this check a null window would equal s_pDialog whenever no dialog is running.
    if (!window)
        return FALSE;
    if (window == s_pDialog)
        return plat::SetDialogTitle(s_pDialog, text) ? TRUE : FALSE;
    if (window == plat::GetGameWindow())
    {
        plat::SetGameWindowTitle(text ? text : "");
        return TRUE;
    }
    int i = ControlOfRunningDialog(window);
    return i >= 0 && plat::SetDialogControlText(s_pDialog, i, text) ? TRUE : FALSE;
}

// An unknown handle still writes an empty string to the buffer, unlike GetDlgItemText for a
// missing item. Long text is cut to size - 1 bytes, but the full length is returned.
int GetWindowText(HWND window, char* buffer, int size)
{
    std::string text;
    int i = ControlOfRunningDialog(window);
    if (window && window == s_pDialog)
        plat::GetDialogTitle(s_pDialog, &text);
    else if (window && window == plat::GetGameWindow())
        text = plat::GetGameWindowTitle();
    else if (i < 0 || !plat::GetDialogControlText(s_pDialog, i, &text))
        text.clear();
    if (buffer && size > 0)
    {
        size_t n = text.size() < (size_t)size - 1 ? text.size() : (size_t)size - 1;
        std::memcpy(buffer, text.data(), n);
        buffer[n] = 0;
    }
    return (int)text.size();
}
