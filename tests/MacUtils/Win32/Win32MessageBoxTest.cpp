/*
 * Checks how MessageBox turns a Win32 type value into an alert's buttons and kind, and the alert's
 * answer back into a Win32 ID. A test sets the headless answer first, calls MessageBox, then reads
 * the record of the last alert. That answer and that record are global, so a record must be read
 * before the next call replaces it.
 */
#include <gtest/gtest.h>

#include <string>

#include "MacUtils/Win32/Win32.h"
#include "platform/PlatAlert.h"

TEST(MessageBox, TypeToButtonsKindAndResult)
{
    struct Case
    {
        // The low bits pick the buttons and the icon bits the kind, so 36 is MB_YESNO (4) plus
        // MB_ICONQUESTION (32).
        UINT type;
        plat::AlertButtons buttons;
        plat::AlertKind kind;
        int onDefault;
        int onCancel;
    };
    const Case cases[] = {
        {MB_OK, plat::kAlertOk, plat::kAlertNote, IDOK, IDOK},
        {MB_OK | MB_ICONSTOP, plat::kAlertOk, plat::kAlertStop, IDOK, IDOK}, // 16
        {MB_OKCANCEL, plat::kAlertOkCancel, plat::kAlertNote, IDOK, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, plat::kAlertYesNo, plat::kAlertCaution, IDYES, IDNO}, // 36
        {MB_YESNO | MB_ICONEXCLAMATION, plat::kAlertYesNo, plat::kAlertNote, IDYES,
         IDNO}, // 0x30 note
        {MB_YESNO | MB_ICONINFORMATION, plat::kAlertYesNo, plat::kAlertPlain, IDYES,
         IDNO}, // 0x40 plain
        {MB_ICONINFORMATION | MB_ICONSTOP, plat::kAlertOk, plat::kAlertPlain, IDOK,
         IDOK},                                            // 0x40 wins
        {2, plat::kAlertOkCancel, plat::kAlertNote, 6, 7}, // other values: OK/Cancel, plus 5
        {3, plat::kAlertOkCancel, plat::kAlertNote, 6, 7},
    };
    for (const Case& c : cases)
    {
        // MB_OK rows expect IDOK for both answers, as that box has no other result to give.
        for (int answer : {plat::kAlertDefaultButton, plat::kAlertCancelButton})
        {
            plat::SetHeadlessAlertAnswer(answer);
            int result = MessageBox(nullptr, "Body", "Caption", c.type);
            plat::AlertRecord last = plat::GetLastAlert();
            EXPECT_EQ(last.buttons, c.buttons) << c.type;
            EXPECT_EQ(last.kind, c.kind) << c.type;
            EXPECT_EQ(last.title, "Caption");
            EXPECT_EQ(last.text, "Body");
            EXPECT_EQ(result, answer == plat::kAlertDefaultButton ? c.onDefault : c.onCancel)
                << c.type << " " << answer;
        }
    }
    // The answer would outlive this test, so the default is put back for later ones.
    plat::SetHeadlessAlertAnswer(plat::kAlertDefaultButton);
}

TEST(MessageBox, LongTextsAreCutNotDropped)
{
    std::string text(300, 'a');
    // The count tells a newly shown alert from the record of an earlier one.
    int before = plat::GetLastAlert().count;
    EXPECT_EQ(MessageBox(nullptr, text.c_str(), text.c_str(), MB_OK | MB_ICONSTOP), IDOK);
    plat::AlertRecord last = plat::GetLastAlert();
    EXPECT_EQ(last.count, before + 1); // shown
    EXPECT_EQ(last.text, std::string(255, 'a'));
    EXPECT_EQ(last.title, std::string(255, 'a'));

    // A two-byte character across the limit is left out whole.
    std::string utf8 = std::string(254, 'b') + "\xC3\xA9" + "tail";
    MessageBox(nullptr, utf8.c_str(), nullptr, MB_OK);
    // Bytes 255 and 256 hold the character, so the cut falls back to 254 bytes.
    EXPECT_EQ(plat::GetLastAlert().text, std::string(254, 'b'));
    EXPECT_EQ(plat::GetLastAlert().title, "");
    std::string exact(255, 'c');
    MessageBox(nullptr, exact.c_str(), "", MB_OK);
    EXPECT_EQ(plat::GetLastAlert().text, exact);
}
