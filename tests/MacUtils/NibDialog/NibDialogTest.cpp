/*
 * Runs one small dialog through DialogBox and checks which messages its procedure gets, what code
 * comes back and how controls are read and set by id. The fixture registers the layout first; a
 * test then sets s_log or a script of hits, and DialogBox feeds those to a procedure that records
 * and answers them. Most tests run without a window system, and two switch TV_HEADLESS to "0" for
 * a real display and back afterwards. Scripts must be set before DialogBox is called, since it
 * returns only when the dialog has ended.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "MacUtils/NibDialog/NibDialog.h"
#include "platform/dialog/PlatDialog.h"
#include "platform/window/PlatInput.h"

namespace
{

// The tests address these controls by the first number. The two radio buttons share the group
// number 1 at the end of their rows, and selecting one clears the other. The check box alone
// carries a signature besides its id.
const plat::DialogControlLayout kControls[] = {
    {1, 0, plat::kDialogButton, 200, 120, 80, 24, "OK", 0},
    {2, 0, plat::kDialogButton, 110, 120, 80, 24, "Cancel", 0},
    {1002, 0, plat::kDialogRadio, 10, 10, 150, 20, "Full screen", 1},
    {1004, 0, plat::kDialogRadio, 10, 32, 150, 20, "Windowed", 1},
    {1010, 0x32323232, plat::kDialogCheckBox, 10, 54, 200, 20, "16-bit", 0},
    {1020, 0, plat::kDialogTextField, 10, 80, 120, 22, "", 0},
    {1021, 0, plat::kDialogLabel, 140, 80, 120, 22, "Label", 0},
    {1030, 0, plat::kDialogList, 10, 104, 120, 22, "", 0},
};
const plat::DialogLayout kLayout = {"TEST_DIALOG",
                                    "Test",
                                    300,
                                    160,
                                    kControls,
                                    (int)(sizeof(kControls) / sizeof(kControls[0])),
                                    1,
                                    2};

// Holds both the record of a run and the orders for Proc. An order id of 0 means off, as no test
// sends a command 0. checkValueAtOk stays -1 unless the endOn control was reached.
struct Log
{
    std::vector<std::string> calls;
    int endOn = 0; // id that calls EndDialog(code) and returns 1
    int endCode = 0;
    int keepOpenOn = 0; // id that calls EndDialog(keepCode) and returns 0
    int keepCode = 0;
    int quitWithoutEnd = 0;
    bool postClicks = false;
    bool postKeys = false;
    int checkValueAtOk = -1;
};
// Proc has no argument for test data, so it shares this object with the tests. It has to be reset
// before each run, or the calls of two dialogs would mix.
Log s_log;

int Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Each message is logged before anything can return, so the order in calls is complete. The
    // tests expect 272 for WM_INITDIALOG, 273 for WM_COMMAND and 2 for the closing message.
    s_log.calls.push_back(std::to_string(message) + ":" + std::to_string(wParam));
    if (message == WM_INITDIALOG && s_log.postClicks)
    {
        // Posting during WM_INITDIALOG is the last chance for the test to act before the dialog
        // waits for input. The events arrive after this call, as the expected log shows.
        EXPECT_TRUE(plat::PostDialogClick(static_cast<plat::DialogWindow*>(dialog), 1010));
        EXPECT_TRUE(plat::PostDialogClick(static_cast<plat::DialogWindow*>(dialog), 1));
    }
    if (message == WM_INITDIALOG && s_log.postKeys)
    {
        plat::DialogWindow* d = static_cast<plat::DialogWindow*>(dialog);
        // Control-O comes first, then O alone, then a click on OK. If plain O counted as an
        // equivalent, a second 40014 would appear in the log before the 1.
        EXPECT_TRUE(plat::PostDialogKey(d, plat::MacKeyCodeFromName("O"), plat::kModControl));
        EXPECT_TRUE(plat::PostDialogKey(d, plat::MacKeyCodeFromName("O"), 0));
        EXPECT_TRUE(plat::PostDialogClick(d, 1));
    }
    if (message != WM_COMMAND)
        return 0;
    int id = (int)wParam;
    if (id == s_log.keepOpenOn)
    {
        // EndDialog only records the code; the return value decides whether the dialog closes.
        // Returning 0 keeps it running with the code remembered.
        EndDialog(dialog, s_log.keepCode);
        return 0;
    }
    if (id == s_log.quitWithoutEnd)
        return 1;
    if (id == s_log.endOn)
    {
        // The box is read here because its value has to be taken while the dialog still exists.
        s_log.checkValueAtOk = GetDialogControlValue(dialog, 1010);
        EndDialog(dialog, s_log.endCode);
        return 1;
    }
    return 0;
}

// Tries to open a second dialog while one is running and expects -1. Ending the outer dialog with
// 7 afterwards shows that it kept its own state.
int Nested(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND)
    {
        EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, Proc), -1);
        EndDialog(dialog, 7);
        return 1;
    }
    return 0;
}

class NibDialogTest : public ::testing::Test
{
protected:
    // A fresh Log for every test keeps the orders and calls of an earlier test out of the next
    // one.
    void SetUp() override
    {
        plat::RegisterDialogLayout(&kLayout);
        s_log = Log();
    }
};

} // namespace

TEST_F(NibDialogTest, EndCodesOfTheDialog)
{
    // Closed by a control whose procedure returns non-zero without EndDialog.
    s_log.quitWithoutEnd = 2;
    // 1002 is answered with 0 and the dialog goes on, 2 is answered with 1 and closes it, and the
    // remaining hit on 1 is not delivered. No code was recorded, so the result is
    // DIALOG_NOT_ENDED.
    plat::SetHeadlessDialogHits({1002, 2, 1});
    EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, Proc), DIALOG_NOT_ENDED);
    EXPECT_EQ(s_log.calls, (std::vector<std::string>{"272:0", "273:1002", "273:2", "2:0"}));

    // EndDialog then 0 keeps it open; the recorded code comes back at the end.
    s_log = Log();
    s_log.keepOpenOn = 1010;
    s_log.keepCode = 5;
    s_log.quitWithoutEnd = 2;
    // 1010 records code 5 and stays open, 1004 does nothing, and 2 closes without a code of its
    // own, so 5 comes back. The five calls are the start, three commands and the end.
    plat::SetHeadlessDialogHits({1010, 1004, 2});
    EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, Proc), 5);
    EXPECT_EQ(s_log.calls.size(), 5u);

    // The script running out ends the dialog like a closed window.
    s_log = Log();
    plat::SetHeadlessDialogHits({1010});
    EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, Proc), DIALOG_NOT_ENDED);

    // A dialog without a procedure or with an unknown name does not start and returns -1.
    EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, nullptr), -1);
    EXPECT_EQ(DialogBox(nullptr, "NO_SUCH_DIALOG", nullptr, Proc), -1);

    // A dialog inside a dialog is refused; the running one is unharmed.
    plat::SetHeadlessDialogHits({1});
    EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, Nested), 7);
}

namespace
{

// Does all its checks in WM_INITDIALOG, when the controls exist and no hit has changed them yet.
int ItemsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    // Values outside 0 to 2 are adjusted: 5 becomes 2, and -3 becomes 1 rather than 0.
    SetCheckBoxValue(dialog, 1002, 5);
    EXPECT_EQ(GetDialogControlValue(dialog, 1002), 2);
    SetCheckBoxValue(dialog, 1002, -3);
    EXPECT_EQ(GetDialogControlValue(dialog, 1002), 1);
    SetCheckBoxValue(dialog, 1002, 0);
    EXPECT_EQ(GetDialogControlValue(dialog, 1002), 0);
    // Found by its number alone though it carries '2222'.
    EXPECT_NE(GetDlgItem(dialog, 1010), nullptr);
    // Here the signature is part of the search, and 0 does not match the one the check box
    // carries.
    EXPECT_EQ(GetDialogControlWithSig(dialog, 1010, 0), nullptr);
    EXPECT_EQ(GetDlgItem(dialog, 4242), nullptr);
    EXPECT_EQ(GetDialogControlValue(dialog, 4242), 0);
    // Setting an unknown id is ignored, just as reading one gives 0.
    SetCheckBoxValue(dialog, 4242, 1);

    // 9 is neither TRUE nor FALSE, so it reveals that reading the empty field leaves the flag
    // untouched.
    BOOL ok = 9;
    EXPECT_EQ(GetDlgItemInt(dialog, 1020, &ok, FALSE), 0u);
    EXPECT_EQ(ok, 9);
    SetDlgItemText(dialog, 1020, "-42");
    EXPECT_EQ((int)GetDlgItemInt(dialog, 1020, &ok, TRUE), -42);
    EXPECT_EQ(ok, 1);
    char buf[4];
    // The return value is the full length of "Label", 5, although only three characters and the
    // terminator fit into the buffer.
    EXPECT_EQ(GetDlgItemText(dialog, 1021, buf, sizeof(buf)), 5);
    EXPECT_STREQ(buf, "Lab");
    EXPECT_EQ(GetDlgItemText(dialog, 4242, buf, sizeof(buf)), 0);
    ToggleDialogItem(dialog, 1010);
    EXPECT_EQ(GetDialogControlValue(dialog, 1010), 1);
    return 0;
}

} // namespace

TEST_F(NibDialogTest, ItemsByControlId)
{
    // With an empty script the dialog ends right after WM_INITDIALOG, which is all ItemsProc
    // needs.
    plat::SetHeadlessDialogHits({});
    EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, ItemsProc), DIALOG_NOT_ENDED);
}

TEST_F(NibDialogTest, HitsToggleBoxesAndSelectRadios)
{
    // Works one level below DialogBox, without a procedure. Controls are addressed here by the
    // index FindDialogControl returns and not by id.
    plat::DialogWindow* d = plat::CreateDialogWindow("TEST_DIALOG");
    ASSERT_NE(d, nullptr);
    int full = plat::FindDialogControl(d, 1002), win = plat::FindDialogControl(d, 1004);
    int box = plat::FindDialogControl(d, 1010);
    // 1004 takes the selection from 1002, and three hits on the box take it from 0 to 1, to 0 and
    // to 1 again.
    plat::SetHeadlessDialogHits({1002, 1010, 1004, 1010, 1010});
    plat::RunDialogModal(d, nullptr, nullptr);
    EXPECT_EQ(plat::GetDialogControlValue(d, full), 0);
    EXPECT_EQ(plat::GetDialogControlValue(d, win), 1);
    EXPECT_EQ(plat::GetDialogControlValue(d, box), 1);
    // The window outlives RunDialogModal, which is what lets the values be read above; the caller
    // has to destroy it.
    plat::DestroyDialogWindow(d);
}

// Through the window system: a click on the check box, then on OK.
TEST_F(NibDialogTest, ClicksThroughTheDisplay)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
        GTEST_SKIP() << "no display";
    setenv("TV_HEADLESS", "0", 1);
    s_log.postClicks = true;
    s_log.endOn = 1;
    s_log.endCode = 1;
    EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, Proc), 1);
    EXPECT_EQ(s_log.checkValueAtOk, 1);
    EXPECT_EQ(s_log.calls, (std::vector<std::string>{"272:0", "273:1010", "273:1", "2:0"}));
    // The later tests count on headless mode. A failed EXPECT does not leave the function, so this
    // line is still reached.
    setenv("TV_HEADLESS", "1", 1);
}

// A menu command while the dialog runs reaches the procedure with the command
// and 0; even a non-zero answer leaves the dialog open.
TEST_F(NibDialogTest, MenuCommandsReachTheRunningDialog)
{
    s_log.endOn = 1;
    s_log.endCode = 3;
    s_log.quitWithoutEnd = 2;
    // The flag true marks a menu command. Command 1 makes Proc record code 3 and return 1, yet the
    // dialog stays open; the same answer to the hit on control 2 closes it, and the recorded 3 is
    // returned.
    plat::SetHeadlessDialogScript({{1, true}, {1002, false}, {40014, true}, {2, false}});
    EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, Proc), 3);
    EXPECT_EQ(s_log.calls, (std::vector<std::string>{"272:0", "273:1", "273:1002", "273:40014",
                                                     "273:2", "2:0"}));
}

// Through the window system: Control-O is a key equivalent, O alone is not.
TEST_F(NibDialogTest, KeyEquivalentsThroughTheDisplay)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
        GTEST_SKIP() << "no display";
    plat::KeyEquivalent keys[] = {{plat::MacKeyCodeFromName("O"), plat::kModControl, 40014}};
    plat::SetKeyEquivalents(keys, 1);
    setenv("TV_HEADLESS", "0", 1);
    s_log.postKeys = true;
    s_log.endOn = 1;
    s_log.endCode = 1;
    EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, Proc), 1);
    EXPECT_EQ(s_log.calls, (std::vector<std::string>{"272:0", "273:40014", "273:1", "2:0"}));
    setenv("TV_HEADLESS", "1", 1);
    // The key table is not part of the dialog, so it is cleared for the tests that follow.
    plat::SetKeyEquivalents(nullptr, 0);
}

namespace
{

// Keeps the label's handle past the end of its dialog, so that the test can try to use it
// afterwards.
HWND s_pLabel = nullptr;

int TitleProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return 0;
    char buf[32];
    EXPECT_EQ(GetWindowText(dialog, buf, sizeof(buf)), 4);
    EXPECT_STREQ(buf, "Test");
    EXPECT_TRUE(SetWindowText(dialog, "Options"));
    // Only three characters fit beside the terminator, but the return value is the full length of
    // "Options".
    EXPECT_EQ(GetWindowText(dialog, buf, 4), 7);
    EXPECT_STREQ(buf, "Opt");
    s_pLabel = GetDlgItem(dialog, 1021);
    EXPECT_TRUE(SetWindowText(s_pLabel, "New label"));
    EXPECT_EQ(GetDlgItemText(dialog, 1021, buf, sizeof(buf)), 9);
    EXPECT_STREQ(buf, "New label");
    // The address of a local variable serves as a handle that belongs to no dialog or control.
    // Setting its text fails, and reading it clears the buffer, which still held "New label".
    int other = 0;
    EXPECT_FALSE(SetWindowText(&other, "x"));
    EXPECT_FALSE(SetWindowText(nullptr, "x"));
    EXPECT_EQ(GetWindowText(&other, buf, sizeof(buf)), 0);
    EXPECT_STREQ(buf, "");
    return 0;
}

} // namespace

TEST_F(NibDialogTest, WindowTextOfTheDialogAndItsControls)
{
    plat::SetHeadlessDialogHits({});
    EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, TitleProc), DIALOG_NOT_ENDED);
    // Once the dialog has ended its controls are no longer reached.
    EXPECT_FALSE(SetWindowText(s_pLabel, "late"));
}

namespace
{

// SetUp does not reset this record, so the test clears it before the run.
std::vector<std::string> s_listLog;

int ListProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // No list entry has the value -99, so it would stand out in the log if reading the list
    // failed.
    int value = -99;
    if (message == WM_INITDIALOG)
    {
        const char* texts[] = {"One", "Two", "Five"};
        const int values[] = {1, 2, 5};
        EXPECT_FALSE(GetDialogListValue(dialog, 1030, &value));
        // The last argument is the value to select and not an index: 2 picks "Two". The same call
        // on 1020 fails because that is a text field.
        EXPECT_TRUE(SetDialogListEntries(dialog, 1030, 3, texts, values, 2));
        EXPECT_FALSE(SetDialogListEntries(dialog, 1020, 3, texts, values, 2));
        ShowDialogItem(dialog, 1010, false);
        EXPECT_FALSE(IsDialogItemShown(dialog, 1010));
        EXPECT_TRUE(IsDialogItemShown(dialog, 1020));
    }
    if (message != WM_COMMAND)
        return 0;
    GetDialogListValue(dialog, 1030, &value);
    char text[32];
    GetDlgItemText(dialog, 1020, text, sizeof(text));
    s_listLog.push_back(std::to_string(wParam) + " list " + std::to_string(value) + " field \"" +
                        text + "\" box " + std::to_string(GetDialogControlValue(dialog, 1010)));
    // The box is shown only after this command has been logged, so the first hit on 1010 is
    // skipped and the later one counts.
    if (wParam == 1004)
        ShowDialogItem(dialog, 1010, true);
    return wParam == 1 || wParam == 2;
}

} // namespace

// Lists select by value, a click moves to the next entry; hidden controls
// take neither hits nor scripted entries; a value no entry has is ignored.
TEST_F(NibDialogTest, ListsHiddenControlsAndScriptedEntries)
{
    std::vector<plat::DialogScriptStep> steps;
    std::string error;
    // Steps end at a semicolon or a line break, and empty ones are dropped, which leaves 11. Runs
    // of blanks inside a text shrink to one, and set without a text empties the field.
    ASSERT_TRUE(plat::ParseDialogScript(
        "hit 1002; set 1020 a  b\nset 1030 5; hit 1010; set 1010 x; hit 1030\n\n;"
        "set 1030 7; hit 1004; hit 1010; set 1020; ok",
        &steps, &error))
        << error;
    ASSERT_EQ(steps.size(), 11u);
    EXPECT_EQ(steps[1].text, "a b");
    EXPECT_TRUE(steps[9].set);
    EXPECT_EQ(steps[9].text, "");
    EXPECT_EQ(steps[10].id, 1);
    plat::SetHeadlessDialogScript(steps);
    s_listLog.clear();
    EXPECT_EQ(DialogBox(nullptr, "TEST_DIALOG", nullptr, ListProc), DIALOG_NOT_ENDED);
    // The list starts at 2, is set to 5, and the click moves it past the last entry round to 1;
    // the value 7 matches no entry and changes nothing. Neither set steps nor the list click reach
    // the procedure, and the hidden box is skipped until 1004 shows it.
    EXPECT_EQ(s_listLog, (std::vector<std::string>{
                             "1002 list 2 field \"\" box 0",
                             "1004 list 1 field \"a b\" box 0",
                             "1010 list 1 field \"a b\" box 1",
                             "1 list 1 field \"\" box 1",
                         }));

    const char* bad[] = {"hit", "hit x", "press 3", "ok 1", "set", "hit 99999999"};
    for (const char* b : bad)
    {
        // One placeholder step goes in before each bad script, so a size of 1 afterwards shows
        // that a failed parse leaves the output alone.
        steps.assign(1, plat::DialogScriptStep{4, false});
        EXPECT_FALSE(plat::ParseDialogScript(b, &steps, &error)) << b;
        EXPECT_EQ(steps.size(), 1u) << b;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(plat::ParseDialogScript("cancel", &steps, &error));
    // A successful parse replaces the old steps: the placeholder is gone and cancel has become a
    // hit on 2.
    EXPECT_EQ(steps.size(), 1u);
    EXPECT_EQ(steps[0].id, 2);
}
