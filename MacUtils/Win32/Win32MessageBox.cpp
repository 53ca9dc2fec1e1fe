/*
 * Shows a Win32-style message box as a platform alert: the type bits choose buttons and icon, both
 * texts are shortened, and the number of the button hit is turned into a Win32 result.
 */
#include "MacUtils/Win32/Win32.h"

#include <string>

#include "platform/PlatAlert.h"

namespace
{

// Cuts a text to at most MESSAGEBOX_MAX_TEXT bytes without splitting a UTF-8
// character.
std::string Cut(LPCSTR text)
{
    std::string s = text ? text : "";
    if (s.size() <= MESSAGEBOX_MAX_TEXT)
        return s;
    size_t n = MESSAGEBOX_MAX_TEXT;
    // s[n] is the first byte to be dropped. While it is a UTF-8 continuation byte the cut moves
    // back, so a two-byte character at 254 and 255 is left out whole and 254 bytes remain.
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80)
        n--;
    return s.substr(0, n);
}

} // namespace

int MessageBox(HWND window, LPCSTR text, LPCSTR caption, UINT type)
{
    UINT buttonBits = type & 7;
    plat::AlertButtons buttons = buttonBits == 0          ? plat::kAlertOk
                                 : buttonBits == MB_YESNO ? plat::kAlertYesNo
                                                          : plat::kAlertOkCancel;
    plat::AlertKind kind;
    // This bit is tested first and wins over the other icon bits. With 0x10 and 0x20 both set, the
    // switch falls to its default.
    if (type & 0x40)
        kind = plat::kAlertPlain;
    else
    {
        switch (type & 0x30)
        {
        case 0x20: kind = plat::kAlertCaution; break;
        case 0x10: kind = plat::kAlertStop; break;
        default: kind = plat::kAlertNote; break;
        }
    }
    int hit = plat::ShowAlert(kind, buttons, Cut(caption).c_str(), Cut(text).c_str());
    // Yes and No are hits 1 and 2, which become 6 and 7; OK and Cancel already match their Win32
    // numbers.
    return buttonBits > 1 ? hit + 5 : hit;
}
